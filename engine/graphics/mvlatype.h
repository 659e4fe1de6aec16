#pragma once
// The type record of a vertex-animated model (the "animatedType" definition; the small-avatar
// repository declares one per model file of its folder). It loads the model once per device
// initialisation, the binary cache first and the text form otherwise (then writing the cache),
// puts every frame into one vertex buffer and the first frame's triangles into one index
// buffer while at least one instance is active, picks the current frame from a time, and draws
// it with the specular effect ("specular"), its three-colour technique ("specular_color") or fixed
// function texturing. Changing frames only moves the stream offset. Instances copy their clock
// and absolute matrix into the shared record before each draw.
//
// A valid cache always wins over the text, even a newer one: delete the cache after editing.

#include "engine/foundation/random.h"
#include "engine/graphics/mvlareader.h"
#include "engine/graphics/objecttype.h"

namespace Windows {
struct IDirect3DIndexBuffer9;
struct IDirect3DVertexBuffer9;
struct ID3DXEffectPool;
struct D3DXVECTOR4;
}  // namespace Windows

class CEffectHandler;
class CLight;

// The record's load of a model file into the reader: the cache (the file name plus "b") when
// it reads, else the text form, after which the cache is written (when asked and allowed: a
// path that leaves the data folder, absolute or through "..", gets none). A model that cannot
// be drawn is logged and cleared. Answers whether frames were loaded.
bool LoadMvlaModel(CMvlaReader& reader, CString const& file, bool writeCache = true);
// The cache of the loaded model beside the file; false, logged, when the model does not fit
// the cache, and false when the path is outside the data folder or cannot be created.
bool WriteMvlaCache(CMvlaReader const& reader, CString const& file);

// The buffer's vertex: position, normal, one texture coordinate pair (FVF 0x112).
struct MODELVERTEX
{
  float x, y, z;
  float nx, ny, nz;
  float u, v;
};

class CMvlaType : public C3dObjectType
{
public:
  static constexpr unsigned long FVF = 0x112;

  CMvlaType(CGraphics& graphics, Windows::ID3DXEffectPool* pool, CEffectHandler* effects);
  ~CMvlaType() override;

  // xFile; every other key to the common ones.
  void ReadMember(CReader& reader, int token) override;
  void Write(CWriter&) override {}
  // Loads the model (cache, else text and a new cache) and registers the specular effect.
  // A model that cannot be drawn is refused with a log line and leaves the record empty.
  void InitForDevice(CGraphics& graphics) override;
  void DeInitForDevice(CGraphics& graphics) override;
  using CObjectType::DeInitForDevice;
  using CObjectType::InitForDevice;
  // The current frame with one texture; the matrix, float and state arguments are not used.
  void Render(CGraphics* graphics, Windows::IDirect3DDevice9* device, CMatrix4<float> const& matrix, float time,
              unsigned short state, Windows::IDirect3DTexture9* texture) override;
  // The current frame through "specular_color" with three colours, the texture and its mask.
  void RenderColor(CMatrix4<float> const& matrix, float time, unsigned short state,
                   Windows::D3DXVECTOR4 const colours[3], Windows::IDirect3DTexture9* texture,
                   Windows::IDirect3DTexture9* mask);
  // The current frame's geometry only: the caller has set the shadow shader.
  void RenderShadowPass(CGraphics* graphics, bool flag) override;
  // The first reference uploads the buffers; the last one released frees them.
  void IncreaseReferenceCounter() override;
  void DecreaseReferenceCounter() override;
  void OnLostDevice() override;
  void OnResetDevice() override;
  C3dVisibleObject* Instantiate() override;
  CArray<CRenderBlock*>* GetRenderBlocks() override { return nullptr; }
  void SetUsedRenderBlocks(CArray<CRenderBlock*>*) override {}
  // 1 when the ray meets the bounding box, else -1.
  float LineIntersect(CVector3<float> origin, CVector3<float> direction, CVector3<float>& hit, bool flag) override;
  float GetClosest(CVector2<float>) override { return -1.0f; }
  // Frame = floor(speed × t) modulo the frame count; frame 0 below 1 and for negative times.
  void SetTime(float time) override;
  bool IsInFrustum(CMatrix4<float> const&, CDisplayWindow*) override { return true; }
  bool IsTransparent() const { return m_bTransparent; }
  void SetTransparent(bool transparent) { m_bTransparent = transparent; }
  unsigned short GetEffectStartTime() const { return m_Reader.GetEffectStartTime(); }

  // Writes the cache beside the model file; false when it is not written (logged when the
  // model does not fit the cache or the file cannot be created).
  bool WriteBin();
  void LoadToVideoMemory();
  void DeleteFromVideoMemory();

  bool AtLastFrame() const { return m_nCurrentFrame == m_Reader.GetFrames().GetSize() - 1; }
  int GetLastFrameNumber() const { return m_nCurrentFrame; }
  bool HasLocatorForLastFrame(CString const& name) const;
  // The locator in the current frame, or the identity.
  CMatrix4<float> const& GetLocatorForLastFarme(CString const& name) const;
  CString GetTextureName() const { return m_Reader.GetTextureName(); }
  // The next number in [0, 1] of the record's own generator (seed 42; graphics only).
  float GetRandom() { return m_Random.GetNumber(); }

  void SetModelMatrix(CMatrix4<float> const& matrix) { m_ModelMatrix = matrix; }
  CMatrix4<float> const& GetModelMatrix() const { return m_ModelMatrix; }
  CString const& GetFileName() const { return m_FileName; }
  void SetFileName(CString const& file) { m_FileName = file; }
  CMvlaReader const& GetReader() const { return m_Reader; }
  int GetFrameCount() const { return m_nFrames; }
  float GetTimePosition() const { return m_fTimePosition; }
  bool HasBuffers() const { return m_pVertexBuffer != nullptr && m_pIndexBuffer != nullptr; }
  Windows::IDirect3DVertexBuffer9* GetVertexBuffer() const { return m_pVertexBuffer; }
  Windows::ID3DXEffect* GetSpecularEffect() const { return m_pSpecEffect; }

private:
  // Stream, format, indices and one indexed draw of the current frame; nothing without
  // buffers or frames.
  void DrawCurrentFrame(Windows::IDirect3DDevice9* device);
  // Technique, matrices, light and camera, then every pass of the effect.
  void DrawWithEffect(char const* technique);

  CMatrix4<float> m_FallbackLocator;
  CGraphics& m_Graphics;
  Windows::ID3DXEffectPool* m_pEffectPool;
  Windows::IDirect3DDevice9* m_pDevice = nullptr;
  CEffectHandler* m_pEffectHandler;
  bool m_bTransparent = false;
  CMvlaReader m_Reader;
  CString m_FileName;
  Windows::IDirect3DVertexBuffer9* m_pVertexBuffer = nullptr;
  Windows::IDirect3DIndexBuffer9* m_pIndexBuffer = nullptr;
  float m_fTimePosition = 0.0f;
  int m_nCurrentFrame = 0;
  float m_fTriangles = 0.0f;
  float m_fVerticesPerFrame = 0.0f;
  int m_nFrames = 0;  // frames in the buffer (0 while not uploaded)
  Windows::ID3DXEffect* m_pSpecEffect = nullptr;  // the effect handler's
  CMatrix4<float> m_ModelMatrix;
  CLight* m_pLight = nullptr;  // the graphics owner's
  CSimpleRandom m_Random;
};
