#pragma once
// The type record of a static model read from a DirectX .x file (the "meshType" definition,
// and the pieces of the city view's scene): one mesh, one render block per material subset,
// the bounding box and sphere of its vertices. Drawing culls the bounds against the view
// frustum, then lets every block draw its subset; the record also answers ray tests and the
// height of the vertex nearest to a ground point.
//
// The effect comes either from the record's own effect file, compiled once by the graphics
// owner's effect handler, or from the effect instances the model file names.

#include "engine/foundation/array.h"
#include "engine/graphics/objecttype.h"

namespace Windows {
struct ID3DXEffectPool;
struct ID3DXMesh;
struct D3DXMATRIX;
}  // namespace Windows

class CEffectHandler;

class CMeshType : public C3dObjectType
{
public:
  // The definition factory's record: names come from the block.
  CMeshType(Windows::ID3DXEffectPool* pool, CEffectHandler* effects);
  // A record made in code: the effect file also names the effect; no effect pool.
  CMeshType(CString const& file, CString const& effectFile, Windows::ID3DXEffectPool* pool, CEffectHandler* effects);
  ~CMeshType() override;

  // xFile, textureFile (repeatable, in order), effect, effectFile; the rest to the base.
  void ReadMember(CReader& reader, int token) override;
  void Write(CWriter&) override {}
  // Loads the model and sets the record's textures into slots 0, 1, ... of every block.
  void InitForDevice(CGraphics& graphics) override;
  void DeInitForDevice(CGraphics& graphics) override;
  using CObjectType::DeInitForDevice;
  using CObjectType::InitForDevice;
  // Culled with the device's view and projection; then the texture (or texture 1) on stage
  // 0 and every block's fixed-pipeline draw.
  void Render(CGraphics* graphics, Windows::IDirect3DDevice9* device, CMatrix4<float> const& world, float alpha,
              unsigned short state, Windows::IDirect3DTexture9* texture) override;
  int ComputeBoundingBox() override;
  int ComputeBoundingSphere() override;
  CArray<CRenderBlock*>* GetRenderBlocks() override { return &m_RenderBlocks; }
  // Hands the blocks out once until the next DeInitForDevice: each goes to the index of its
  // number, the array growing with empty entries.
  void SetUsedRenderBlocks(CArray<CRenderBlock*>* list) override;
  // The distance along the ray to the mesh, -1 for a miss or no mesh.
  float LineIntersect(CVector3<float> origin, CVector3<float> direction, CVector3<float>& hit, bool flag) override;
  // The height of the vertex nearest in the ground plane (x, z); the later of equals; -1
  // when there is no vertex.
  float GetClosest(CVector2<float> point) override;
  // Not culled by the window camera's frustum.
  bool IsInFrustum(CMatrix4<float> const& world, CDisplayWindow* window) override;
  bool IsTransparent() const { return m_bTransparent; }
  void SetTransparent(bool transparent) { m_bTransparent = transparent; }

  CString const& GetXFile() const { return m_XFile; }
  CString const& GetEffectFile() const { return m_EffectFile; }
  CString const& GetEffectName() const { return m_EffectName; }
  Windows::ID3DXMesh* GetMesh() const { return m_pMesh; }
  // The culling test of the bounds in world space against the clip volume of view × projection.
  bool IsCulled(CMatrix4<float> const& world, Windows::D3DXMATRIX const& view,
                Windows::D3DXMATRIX const& projection) const;

private:
  void ReadXFile(Windows::IDirect3DDevice9* device, CString const& file);
  // compute(positions, count, stride) over the mesh's vertex buffer locked read-only; 0
  // without a mesh.
  template <class Compute>
  int WithVertices(Compute compute);
  void ReleaseMesh();

  CString m_XFile;
  CString m_EffectFile;
  CString m_EffectName;
  Windows::ID3DXMesh* m_pMesh = nullptr;  // one reference held
  CArray<CRenderBlock*> m_RenderBlocks;   // owned, in material order
  Windows::ID3DXEffectPool* m_pEffectPool = nullptr;
  Windows::IDirect3DDevice9* m_pDevice = nullptr;
  CEffectHandler* m_pEffectHandler = nullptr;
  bool m_bTransparent = false;
  bool m_bBlocksHandedOut = false;
};
