#pragma once
// A self-contained swarm (a `particleType` block): 100 small textured triangles that drift
// with the first 100 of the type's point sprites, their texture turning as they go. The
// type's instances are plain visible objects drawn through it.

#include <vector>

#include "engine/graphics/flaretype.h"
#include "engine/graphics/lostdeviceinterface.h"
#include "engine/graphics/objecttype.h"

class CParticle
{
public:
  struct SVertex
  {
    float x, y, z;
    uint32_t colour;
    float u, v;
  };
  static constexpr unsigned int FVF = 322;  // position, diffuse colour, one coordinate pair

  CParticle() = default;
  void Update() {}
  // The triangle round the centre, its texture coordinates turned a little further each time.
  void Render(Windows::IDirect3DDevice9* device);

  SVertex m_Vertices[3] = {};
  float m_fWidth = 0.0f, m_fHeight = 0.0f;  // half-extents
  float m_fCentreX = 0.0f, m_fCentreY = 0.0f, m_fCentreZ = 0.0f;
  double m_dAngle = 0.0;  // texture rotation, radians
};

class CParticleType : public C3dObjectType, public CLostDeviceInterface
{
public:
  static constexpr int PARTICLES = 100;
  static constexpr int SPRITES = 10000;

  // Registers with the current graphics owner as a device-loss listener.
  CParticleType();
  ~CParticleType() override;

  void Write(CWriter&) override {}
  // textureFile; the rest to the object type.
  void ReadMember(CReader& reader, int token) override;
  void InitForDevice(CGraphics& graphics) override;
  void DeInitForDevice(CGraphics& graphics) override;
  // Moves the swarm one step and draws its 100 triangles; only the device is used.
  void Render(CGraphics* graphics, Windows::IDirect3DDevice9* device, CMatrix4<float> const& matrix, float time,
              unsigned short state, Windows::IDirect3DTexture9* texture) override;
  void OnLostDevice() override;
  void OnResetDevice() override;
  float LineIntersect(CVector3<float>, CVector3<float>, CVector3<float>&, bool) override { return -1.0f; }
  void SetUsedRenderBlocks(CArray<CRenderBlock*>*) override {}
  // Moves the first 100 sprites and the particles with them.
  void UpdateParticles();

  CString const& GetTextureFile() const { return m_TextureFile; }
  Windows::IDirect3DTexture9* GetTexture() const { return m_pTexture; }
  CParticle const& GetParticle(int i) const { return m_Particles[i]; }
  POINTSPRITE const& GetSprite(int i) const { return m_Sprites[static_cast<size_t>(i)]; }

private:
  void CreatePointBuffer(Windows::IDirect3DDevice9* device);

  CString m_TextureFile;
  Windows::IDirect3DTexture9* m_pTexture = nullptr;
  CParticle m_Particles[PARTICLES];
  Windows::IDirect3DVertexBuffer9* m_pPointBuffer = nullptr;  // made with the device; not drawn
  std::vector<POINTSPRITE> m_Sprites;
};
