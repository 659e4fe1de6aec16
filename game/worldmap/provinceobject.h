#pragma once
// Every province has one object on the map: a CProvinceObject for land, a CProvinceWaterObject
// for sea. They are not drawn with the terrain. They are the parent every object of the
// province hangs under (city, port, flags, units, texts), what mouse picking hits, and what a
// projection draws plainly to mark a province. The object's origin is the province's position
// pixel at (x, 0, y).
//
// A land object carries a mesh of two triangles per pixel over the map's corner heights: its
// own pixels plus a one-pixel rim into the adjoining water, so that a click on the coastline
// finds the land. Its bounding sphere is made with the object; the mesh itself only when a ray
// first meets the sphere or the object is drawn plainly, from the pixels the object keeps. The rim wraps across the seam in x; beyond the top or bottom row there is
// none. Sea objects have no mesh and are never hit.
//
// The type records read no keys of their own; the terrain build asks for the land type
// "Provinces" and the sea type "ProvinceWater".

#include <span>
#include <vector>

#include "engine/foundation/array.h"
#include "engine/graphics/object3d.h"
#include "engine/graphics/objecttype.h"
#include "engine/graphics/primitivescontainer.h"
#include "game/map/pixel.h"
#include "game/worldmap/provincemeshindex.h"

namespace Windows {
struct ID3DXMesh;
}

class CQRVGraphics;
class CQRVMapCache;

// The pixels a land province's mesh covers, relative to its position pixel: first the rim
// (water neighbours right, left, below, above of every pixel, then the diagonals between two
// water sides; repeats kept), then the province's own pixels.
std::vector<CPixel> ProvinceMeshPixels(CArray<CPixel> const& pixels, CPixel const& position,
                                       CQRVMapCache const& cache);

// What a land object derives from its pixels and the cache alone: its mesh pixels and its
// bounding sphere (object space). Making one only reads the cache, so the load makes the
// shapes of many provinces at once, on its workers.
struct SProvinceShape
{
  std::vector<CPixel> meshPixels;  // ProvinceMeshPixels of the object's pixels
  std::size_t rimPixels = 0;       // how many of them lead as the rim
  CVector3<float> sphereCentre;
  float sphereRadius = 0.0f;
};
SProvinceShape MakeProvinceShape(CArray<CPixel> const& pixels, CPixel const& position, CQRVMapCache const& cache);

class CProvinceCollisionObject : public C3dVisibleObject
{
public:
  CProvinceCollisionObject(C3dObjectType* type, CQRVGraphics* graphics, CPixel const& position, int id);

  int GetProvinceID() const { return m_nProvinceID; }
  CPixel const& GetPosition() const { return m_Position; }

  // Draws the object with whatever device state is set; nothing here.
  virtual void RenderPlain() {}
  virtual bool IsLand() const = 0;

protected:
  CQRVGraphics* m_pGraphics;  // not owned
  CPixel m_Position;          // absolute map pixel: the mean pixel of land, the centre of sea
  int m_nProvinceID;
};

class CProvinceObject : public CProvinceCollisionObject
{
public:
  // Pixels are relative to the position pixel; heights come from the cache, which must outlive
  // the object.
  CProvinceObject(C3dObjectType* type, CQRVGraphics* graphics, CArray<CPixel> const& pixels,
                  CPixel const& position, CQRVMapCache const& cache, int id);
  // The same object from the shape MakeProvinceShape gave for its pixels.
  CProvinceObject(C3dObjectType* type, CQRVGraphics* graphics, SProvinceShape&& shape, CPixel const& position,
                  CQRVMapCache const& cache, int id);
  ~CProvinceObject() override;
  CProvinceObject(CProvinceObject const&) = delete;
  CProvinceObject& operator=(CProvinceObject const&) = delete;

  // -1 outside the view frustum (as last tested) or on a miss; else the ray's distance.
  float IntersectDistance(CVector2<float> point, CMatrix4<float> const& view, CVector3<float> direction,
                          CVector3<float>& hit, bool vertical) override;
  // The mesh against a ray in object space: the nearest hit's distance (negative behind the
  // origin), or -1. Only the triangles of the tiles the line passes through are tried, which
  // gives what trying every triangle of the mesh would.
  float LineIntersect(CVector3<float> origin, CVector3<float> direction, CVector3<float>& hit, bool vertical);
  // Whether the ray from origin along direction comes within radius of centre: a ray that
  // misses the mesh's bounding sphere misses every triangle, so the triangles are not tried.
  static bool RayMeetsSphere(CVector3<float> const& origin, CVector3<float> const& direction,
                             CVector3<float> const& centre, float radius);
  // The bounding sphere moved by the absolute matrix against the window's frustum; stored.
  bool IsInFrustum(CDisplayWindow* window) override;
  void RenderPlain() override;
  bool IsLand() const override { return true; }

  CPixel const& GetOrigo() const { return m_Position; }
  // The mesh, made on first call; null when it has no pixels or could not be made.
  Windows::ID3DXMesh* GetMesh() const;
  bool IsMeshMade() const { return m_pMesh != nullptr; }
  // The pixels the object was made with (relative to its position): its mesh pixels after the rim.
  std::span<CPixel const> GetOwnPixels() const
  {
    return {m_MeshPixels.data() + m_nRimPixels, m_MeshPixels.size() - m_nRimPixels};
  }
  // Gives the mesh back; the next need makes it again, the same.
  void ReleaseMesh();
  CVector3<float> const& GetSphereCentre() const { return m_SphereCentre; }
  float GetSphereRadius() const { return m_fSphereRadius; }
  CProvinceMeshIndex const& GetMeshIndex() const
  {
    GetMesh();
    return m_Index;
  }

  static int _nNumber;  // live land objects

private:
  // The two triangles of every mesh pixel, six corners each.
  std::vector<Windows::D3DXVECTOR3> MeshPoints() const;
  void CreateMesh() const;

  CQRVMapCache const* m_pCache;   // not owned
  std::vector<CPixel> m_MeshPixels;  // ProvinceMeshPixels of the object's pixels
  std::size_t m_nRimPixels = 0;      // how many of them lead as the rim
  mutable Windows::ID3DXMesh* m_pMesh = nullptr;  // owned; made on first need
  mutable bool m_bMeshTried = false;
  CVector3<float> m_SphereCentre;         // object space
  float m_fSphereRadius = 0.0f;
  mutable CProvinceMeshIndex m_Index;  // the mesh's pixels by tile, made with the mesh
};

class CProvinceWaterObject : public CProvinceCollisionObject
{
public:
  CProvinceWaterObject(C3dObjectType* type, CQRVGraphics* graphics, CPixel const& position, int id);
  ~CProvinceWaterObject() override;
  CProvinceWaterObject(CProvinceWaterObject const&) = delete;
  CProvinceWaterObject& operator=(CProvinceWaterObject const&) = delete;

  // The flag as set by the visibility pass.
  bool IsInFrustum(CDisplayWindow*) override { return m_bInFrustum; }
  // The type's marker quad with an identity matrix.
  void RenderPlain() override;
  bool IsLand() const override { return false; }

  static int _nNumber;  // live sea objects
};

class CProvinceType : public C3dObjectType
{
public:
  explicit CProvinceType(CQRVGraphics& graphics) : m_pGraphics(&graphics) {}

  CProvinceObject* Instantiate(CArray<CPixel> const& pixels, CPixel const& position, CQRVMapCache const& cache,
                               int id, bool);
  CProvinceObject* Instantiate(SProvinceShape&& shape, CPixel const& position, CQRVMapCache const& cache, int id);
  using C3dObjectType::Instantiate;
  void InitForDevice(CGraphics&) override {}
  void DeInitForDevice(CGraphics&) override {}
  void SetUsedRenderBlocks(CArray<CRenderBlock*>*) override {}

private:
  CQRVGraphics* m_pGraphics;  // not owned
};

class CProvinceWaterType : public C3dObjectType
{
public:
  explicit CProvinceWaterType(CQRVGraphics& graphics);

  CProvinceWaterObject* Instantiate(CPixel const& position, int id);
  using C3dObjectType::Instantiate;
  // The marker quad: 20 x 20 at height 0.35 around the origin, in the managed pool.
  void InitForDevice(CGraphics& graphics) override;
  void DeInitForDevice(CGraphics& graphics) override;
  void Render(CGraphics* graphics, Windows::IDirect3DDevice9* device, CMatrix4<float> const& matrix, float time,
              unsigned short state, Windows::IDirect3DTexture9* texture) override;
  void SetUsedRenderBlocks(CArray<CRenderBlock*>*) override {}

private:
  CQRVGraphics* m_pGraphics;  // not owned
  CPrimitivesContainer m_Quad;
};
