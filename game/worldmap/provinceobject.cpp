/*
 * Makes the objects that stand for provinces in picking, and finds where a line meets a land
 * province's ground. MakeProvinceShape works out the pixel list and bounding sphere from the map
 * cache, and CProvinceObject takes them over. The D3DX mesh and its tile index are made together
 * on the first GetMesh and dropped together by ReleaseMesh. A pick narrows from the sphere to
 * tiles to triangles, and through IntersectDistance it depends on the flag left by the last
 * IsInFrustum. The object keeps a pointer to the cache, which must outlive it. Water provinces
 * have no such mesh and draw a shared quad.
 */
#include "game/worldmap/provinceobject.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "engine/graphics/displaywindow.h"
#include "engine/graphics/graphics.h"
#include "game/rules/gamelog.h"
#include "game/worldmap/qrvgraphics.h"
#include "game/worldmap/qrvmapcache.h"
#include "platform/d3d9/primitives.h"
#include "platform/d3dxmath/d3dxmath.h"
#include "platform/d3dxmesh/d3dxmesh.h"

using namespace Windows;

namespace
{
// At six vertices a pixel, 10922 pixels make 65532 vertices and keep 16-bit indices; 10923 make
// 65538 and need 32-bit ones.
constexpr DWORD MAX_16BIT_VERTICES = 65535;

// Whether the pixel at an absolute position lies on the map in y and is water there.
bool IsRimWater(CQRVMapCache const& cache, int x, int y)
{
  // The height grid has one row of corners more than there are rows of pixels: 5 grid rows leave y
  // from 0 to 3. Only y is bounded here; x is handed on as it is.
  int const height = cache.GetGridHeight() - 1;
  return y >= 0 && y < height && cache.IsWater(x, y);
}
}  // namespace

// Returns the rim of water pixels around the province first and the province's own pixels after
// it, relative to position. MakeProvinceShape counts on the own pixels being there in full. A
// water pixel beside two land pixels is listed once for each of them.
std::vector<CPixel> ProvinceMeshPixels(CArray<CPixel> const& pixels, CPixel const& position,
                                       CQRVMapCache const& cache)
{
  std::vector<CPixel> result;
  static CPixel const sides[4] = {CPixel(1, 0), CPixel(-1, 0), CPixel(0, 1), CPixel(0, -1)};
  for (int i = 0; i < pixels.GetSize(); ++i) {
    CPixel const p = pixels[i];
    CPixel const a = p + position;
    // One bit per entry of sides: 1 for +x, 2 for -x, 4 for +y, 8 for -y. Water at +x and +y gives
    // 5, which adds the corner pixel (1, 1); the order of sides and the masks below belong
    // together.
    unsigned int water = 0;
    for (int side = 0; side < 4; ++side) {
      CPixel const n = a + sides[side];
      if (IsRimWater(cache, n.x, n.y)) {
        result.push_back(p + sides[side]);
        water |= 1u << side;
      }
    }
    // A diagonal lies on the map whenever both of its sides do.
    if ((water & 5u) == 5u)
      result.push_back(p + CPixel(1, 1));
    if ((water & 6u) == 6u)
      result.push_back(p + CPixel(-1, 1));
    if ((water & 9u) == 9u)
      result.push_back(p + CPixel(1, -1));
    if ((water & 10u) == 10u)
      result.push_back(p + CPixel(-1, -1));
  }
  // The object keeps the list: room for exactly the rim and the pixels, grown once.
  result.reserve(result.size() + static_cast<std::size_t>(pixels.GetSize()));
  result.insert(result.end(), pixels.GetVector().begin(), pixels.GetVector().end());
  return result;
}

CProvinceCollisionObject::CProvinceCollisionObject(C3dObjectType* type, CQRVGraphics* graphics,
                                                   CPixel const& position, int id)
    : C3dVisibleObject(type), m_pGraphics(graphics), m_Position(position), m_nProvinceID(id)
{
}

// Counts of the objects alive: constructors add one and destructors take it off.
int CProvinceObject::_nNumber = 0;
int CProvinceWaterObject::_nNumber = 0;

namespace
{
// Calls f with the corners of the two triangles of every mesh pixel, six a pixel, over the
// cache's corner heights.
template <class F>
void ForEachMeshPoint(std::vector<CPixel> const& meshPixels, CPixel const& position, CQRVMapCache const& cache,
                      F const& f)
{
  // Mesh pixels are relative to the province while the cache is addressed by map position, hence
  // the sum.
  auto h = [&cache, &position](int x, int y) { return cache.GetHeight(position.x + x, position.y + y); };
  for (CPixel const& q : meshPixels) {
    float const x0 = static_cast<float>(q.x), x1 = static_cast<float>(q.x + 1);
    float const z0 = static_cast<float>(q.y), z1 = static_cast<float>(q.y + 1);
    // Each pixel has to start with its low x, low z corner, since the tile index files a pixel by
    // its first point: pixel (9, 2) goes to tile (1, 0). MeshSphere repeats this order of corners,
    // so a change here must be made there too.
    f(D3DXVECTOR3(x0, h(q.x, q.y), z0));
    f(D3DXVECTOR3(x1, h(q.x + 1, q.y), z0));
    f(D3DXVECTOR3(x0, h(q.x, q.y + 1), z1));
    f(D3DXVECTOR3(x1, h(q.x + 1, q.y), z0));
    f(D3DXVECTOR3(x1, h(q.x + 1, q.y + 1), z1));
    f(D3DXVECTOR3(x0, h(q.x, q.y + 1), z1));
  }
}

std::vector<D3DXVECTOR3> MeshPointsOf(std::vector<CPixel> const& meshPixels, CPixel const& position,
                                      CQRVMapCache const& cache)
{
  std::vector<D3DXVECTOR3> points;
  points.reserve(6 * meshPixels.size());
  ForEachMeshPoint(meshPixels, position, cache, [&points](D3DXVECTOR3 const& p) { points.push_back(p); });
  return points;
}

// What D3DXComputeBoundingSphere gives for MeshPointsOf's points, without keeping them: the
// mean from the same sums in the same order, and the radius as the root of the largest squared
// distance (the root never falls as its argument rises, so that is the largest root). A pixel's
// six corners are four points: the largest distance needs only those.
void MeshSphere(std::vector<CPixel> const& meshPixels, CPixel const& position, CQRVMapCache const& cache,
                D3DXVECTOR3& centre, float& radius)
{
  auto corners = [&cache, &position](CPixel const& q, D3DXVECTOR3 (&out)[4]) {
    float const x0 = static_cast<float>(q.x), x1 = static_cast<float>(q.x + 1);
    float const z0 = static_cast<float>(q.y), z1 = static_cast<float>(q.y + 1);
    out[0] = D3DXVECTOR3(x0, cache.GetHeight(position.x + q.x, position.y + q.y), z0);
    out[1] = D3DXVECTOR3(x1, cache.GetHeight(position.x + q.x + 1, position.y + q.y), z0);
    out[2] = D3DXVECTOR3(x0, cache.GetHeight(position.x + q.x, position.y + q.y + 1), z1);
    out[3] = D3DXVECTOR3(x1, cache.GetHeight(position.x + q.x + 1, position.y + q.y + 1), z1);
  };
  D3DXVECTOR3 sum;
  D3DXVECTOR3 p[4];
  // The triangles' order: upper left, upper right, lower left, then upper right, lower right,
  // lower left.
  for (CPixel const& q : meshPixels) {
    corners(q, p);
    // The two corners on the shared diagonal are added twice, as they occur twice among the six
    // points. Adding a doubled corner once instead could round differently, because float sums
    // depend on their order.
    sum += p[0];
    sum += p[1];
    sum += p[2];
    sum += p[1];
    sum += p[3];
    sum += p[2];
  }
  std::size_t const count = 6 * meshPixels.size();
  // The divisor is six a pixel, matching the six sums above. An empty list skips the division by
  // zero.
  D3DXVECTOR3 const mean = count ? sum / float(count) : D3DXVECTOR3();
  float largest = 0;
  for (CPixel const& q : meshPixels) {
    corners(q, p);
    for (D3DXVECTOR3 const& point : p) {
      D3DXVECTOR3 const d = point - mean;
      largest = std::max(largest, D3DXVec3LengthSq(&d));
    }
  }
  centre = mean;
  radius = std::sqrt(largest);
}
}  // namespace

// Needs no device and makes no mesh, only reads the pixels and the cache. With 100 own pixels and
// 130 in the mesh list, rimPixels is 30. For an empty list the sphere keeps its initial values.
SProvinceShape MakeProvinceShape(CArray<CPixel> const& pixels, CPixel const& position, CQRVMapCache const& cache)
{
  SProvinceShape shape;
  shape.meshPixels = ProvinceMeshPixels(pixels, position, cache);
  shape.rimPixels = shape.meshPixels.size() - static_cast<std::size_t>(pixels.GetSize());
  if (!shape.meshPixels.empty()) {
    D3DXVECTOR3 centre;
    MeshSphere(shape.meshPixels, position, cache, centre, shape.sphereRadius);
    shape.sphereCentre = CVector3<float>(centre.x, centre.y, centre.z);
  }
  return shape;
}

CProvinceObject::CProvinceObject(C3dObjectType* type, CQRVGraphics* graphics, CArray<CPixel> const& pixels,
                                 CPixel const& position, CQRVMapCache const& cache, int id)
    : CProvinceObject(type, graphics, MakeProvinceShape(pixels, position, cache), position, cache, id)
{
}

// Moves the pixel list out of the shape, so the caller should not use that list afterwards. An
// object without pixels is logged but still made; LineIntersect answers -1 for it.
CProvinceObject::CProvinceObject(C3dObjectType* type, CQRVGraphics* graphics, SProvinceShape&& shape,
                                 CPixel const& position, CQRVMapCache const& cache, int id)
    : CProvinceCollisionObject(type, graphics, position, id), m_pCache(&cache),
      m_MeshPixels(std::move(shape.meshPixels)), m_nRimPixels(shape.rimPixels), m_SphereCentre(shape.sphereCentre),
      m_fSphereRadius(shape.sphereRadius)
{
  if (m_MeshPixels.empty())
    Log(__FILE__, __LINE__, LOG_ERROR) << "Province " << m_nProvinceID << ": its picking mesh has no pixels"
                                       << std::endl;
  // The mesh holds x and z relative to the province but heights as the cache gives them, so the
  // object moves in x and z and stays at height 0.
  Move(CVector3<float>(static_cast<float>(position.x), 0.0f, static_cast<float>(position.y)));
  ++_nNumber;
}

CProvinceObject::~CProvinceObject()
{
  if (m_pMesh)
    m_pMesh->Release();
  --_nNumber;
}

std::vector<D3DXVECTOR3> CProvinceObject::MeshPoints() const
{
  return MeshPointsOf(m_MeshPixels, m_Position, *m_pCache);
}

// Makes the mesh on first need. The flag is set before the attempt, so a failed one is not
// repeated, nor its error logged, on every pick; only ReleaseMesh allows another try. Callers must
// expect null.
ID3DXMesh* CProvinceObject::GetMesh() const
{
  if (!m_bMeshTried)
  {
    m_bMeshTried = true;
    CreateMesh();
  }
  return m_pMesh;
}

// The index is emptied with the mesh because it describes that mesh's vertices. The pixel list and
// the sphere stay, so the next GetMesh can rebuild both.
void CProvinceObject::ReleaseMesh()
{
  if (m_pMesh)
    m_pMesh->Release();
  m_pMesh = nullptr;
  m_bMeshTried = false;
  m_Index = CProvinceMeshIndex();
}

void CProvinceObject::CreateMesh() const
{
  DWORD const count = static_cast<DWORD>(m_MeshPixels.size());
  DWORD const vertices = 6 * count;
  // Past 65,535 vertices 16-bit indices would wrap.
  bool const wide = vertices > MAX_16BIT_VERTICES;
  IDirect3DDevice9* device = m_pGraphics ? m_pGraphics->GetDevice() : nullptr;
  if (count == 0)
    return;
  if (D3DXCreateMeshFVF(2 * count, vertices, wide ? D3DXMESH_32BIT : 0, D3DFVF_XYZ, device, &m_pMesh) < 0 ||
      m_pMesh == nullptr) {
    m_pMesh = nullptr;
    Log(__FILE__, __LINE__, LOG_ERROR) << "Province " << m_nProvinceID << ": its picking mesh of " << count
                                       << " pixels could not be made" << std::endl;
    return;
  }
  std::vector<D3DXVECTOR3> const points = MeshPoints();
  void* data = nullptr;
  if (m_pMesh->LockVertexBuffer(0, &data) >= 0 && data) {
    // A D3DFVF_XYZ vertex is three floats, just like D3DXVECTOR3, so the points can be copied in
    // one block.
    std::memcpy(data, points.data(), points.size() * sizeof(D3DXVECTOR3));
    m_pMesh->UnlockVertexBuffer();
  }
  // Built from the same array as the vertex buffer, so pixel n of the index is the six vertices
  // from 6 * n on. LineIntersect relies on this.
  m_Index.Build(points.data(), count);
  if (m_pMesh->LockIndexBuffer(0, &data) >= 0 && data) {
    if (wide) {
      // Vertices are not shared: index i is simply i, and three vertices in a row form a face.
      // That is why picking can read the vertex buffer without the index buffer.
      auto* indices = static_cast<uint32_t*>(data);
      for (DWORD i = 0; i < vertices; ++i)
        indices[i] = i;
    } else {
      auto* indices = static_cast<uint16_t*>(data);
      for (DWORD i = 0; i < vertices; ++i)
        indices[i] = static_cast<uint16_t>(i);
    }
    m_pMesh->UnlockIndexBuffer();
  }
}

bool CProvinceObject::RayMeetsSphere(CVector3<float> const& origin, CVector3<float> const& direction,
                                     CVector3<float> const& centre, float radius)
{
  // The ray's point nearest the centre, not behind the origin.
  float const cx = centre.x - origin.x, cy = centre.y - origin.y, cz = centre.z - origin.z;
  // This is the squared length, so the direction need not be a unit vector. Origin (0, 0, 0),
  // direction (0, 0, 2) and centre (3, 0, 10) give t = 20 / 4 = 5 and a nearest distance of 3.
  // With radius 3 the reach is 3.013, so the sphere is met. A zero direction tests the origin
  // itself.
  float const length = direction.x * direction.x + direction.y * direction.y + direction.z * direction.z;
  float t = length > 0.0f ? (cx * direction.x + cy * direction.y + cz * direction.z) / length : 0.0f;
  t = t > 0.0f ? t : 0.0f;
  float const dx = cx - t * direction.x, dy = cy - t * direction.y, dz = cz - t * direction.z;
  // A margin for the rounding of the sphere and of the ray.
  float const reach = radius * 1.001f + 0.01f;
  return dx * dx + dy * dy + dz * dz <= reach * reach;
}

// Takes a direction in view space and carries it into the object's own space, where the mesh
// points are. The answer depends on the last IsInFrustum call: a province found outside the view
// gives -1 without further work.
float CProvinceObject::IntersectDistance(CVector2<float>, CMatrix4<float> const& view, CVector3<float> direction,
                                         CVector3<float>& hit, bool vertical)
{
  if (!m_bInFrustum)
    return -1.0f;
  // The inverse leads from view space to object space. The eye is the view's zero point, so its
  // place is the inverse's translation; w = 0 keeps that translation out of the direction.
  CMatrix4<float> inverse = m_AbsoluteMatrix * view;
  inverse.Invert();
  CVector3<float> const origin = inverse.GetTranslation();
  CVector4<float> const turned = CVector4<float>(direction.x, direction.y, direction.z, 0.0f) * inverse;
  return LineIntersect(origin, CVector3<float>(turned.x, turned.y, turned.z), hit, vertical);
}

// Returns the distance in lengths of direction, or -1 without touching hit when nothing is met.
// The hit point is in object space.
float CProvinceObject::LineIntersect(CVector3<float> origin, CVector3<float> direction, CVector3<float>& hit, bool)
{
  // The order matters: GetMesh comes last, so a province whose sphere no pick has met does not get
  // a mesh built for it.
  if (m_MeshPixels.empty() || !RayMeetsSphere(origin, direction, m_SphereCentre, m_fSphereRadius) ||
      GetMesh() == nullptr)
    return -1.0f;
  D3DXVECTOR3 const from(origin.x, origin.y, origin.z);
  D3DXVECTOR3 const ray(direction.x, direction.y, direction.z);
  // The vertex buffer is read only once a tile is met, which on most tries none is.
  D3DXVECTOR3 const* points = nullptr;
  bool locked = false, failed = false, isHit = false;
  float distance = 0.0f;
  m_Index.VisitPixelsNear(origin, direction, [&](uint32_t pixel) {
    if (!locked && !failed)
    {
      void* data = nullptr;
      // A lock that failed is not tried again for the remaining pixels, and the pick then ends as
      // a miss.
      locked = m_pMesh->LockVertexBuffer(D3DLOCK_READONLY, &data) >= 0 && data != nullptr;
      failed = !locked;
      points = static_cast<D3DXVECTOR3 const*>(data);
    }
    if (failed)
      return;
    D3DXVECTOR3 const* p = points + 6 * static_cast<std::size_t>(pixel);
    for (int face = 0; face < 2; ++face, p += 3)
    {
      float u = 0.0f, v = 0.0f, d = 0.0f;
      // Tiles come in no order of distance, so every face offered is tested and the smallest
      // distance wins. The first hit is taken whatever its distance.
      if (D3DXIntersectTri(&p[0], &p[1], &p[2], &from, &ray, &u, &v, &d) && (!isHit || distance > d))
      {
        isHit = true;
        distance = d;
      }
    }
  });
  if (locked)
    m_pMesh->UnlockVertexBuffer();
  if (!isHit)
    return -1.0f;
  hit = CVector3<float>(origin.x + direction.x * distance, origin.y + direction.y * distance,
                        origin.z + direction.z * distance);
  return distance;
}

// Leaves its result in m_bInFrustum for IntersectDistance, so it has to run after the camera or
// the object moved and before the pick. Without a window, a province that has pixels counts as
// visible.
bool CProvinceObject::IsInFrustum(CDisplayWindow* window)
{
  if (window == nullptr || m_MeshPixels.empty()) {
    m_bInFrustum = !m_MeshPixels.empty();
    return m_bInFrustum;
  }
  D3DXVECTOR3 const centre(m_SphereCentre.x, m_SphereCentre.y, m_SphereCentre.z);
  D3DXMATRIX world;
  std::memcpy(world.m, m_AbsoluteMatrix.m, sizeof world.m);
  D3DXVECTOR3 moved;
  D3DXVec3TransformCoord(&moved, &centre, &world);
  // Only the centre goes through the object's matrix; the radius is used as it is, which holds as
  // long as the matrix does not scale.
  m_bInFrustum = window->InFrustum(moved, m_fSphereRadius);
  return m_bInFrustum;
}

void CProvinceObject::RenderPlain()
{
  // Drawing can be what first creates the mesh; if that failed, nothing is drawn.
  if (ID3DXMesh* mesh = GetMesh())
    mesh->DrawSubset(0);
}

CProvinceWaterObject::CProvinceWaterObject(C3dObjectType* type, CQRVGraphics* graphics, CPixel const& position,
                                           int id)
    : CProvinceCollisionObject(type, graphics, position, id)
{
  Move(CVector3<float>(static_cast<float>(position.x), 0.3f, static_cast<float>(position.y)));
  ++_nNumber;
}

CProvinceWaterObject::~CProvinceWaterObject()
{
  --_nNumber;
}

void CProvinceWaterObject::RenderPlain()
{
  // The type's Render does not use the matrix passed here, so the quad appears where the device's
  // current world transform puts it.
  if (m_p3dType && m_pGraphics)
    m_p3dType->Render(m_pGraphics, m_pGraphics->GetDevice(), CMatrix4<float>(), 0.0f, 0, nullptr);
}

CProvinceObject* CProvinceType::Instantiate(CArray<CPixel> const& pixels, CPixel const& position,
                                            CQRVMapCache const& cache, int id, bool)
{
  return new CProvinceObject(this, m_pGraphics, pixels, position, cache, id);
}

// Takes a shape worked out beforehand, which spares the scan of the pixels and the sphere. Like
// the other overload it returns a plain pointer from new, and the type keeps no record of it.
CProvinceObject* CProvinceType::Instantiate(SProvinceShape&& shape, CPixel const& position, CQRVMapCache const& cache,
                                            int id)
{
  return new CProvinceObject(this, m_pGraphics, std::move(shape), position, cache, id);
}

CProvinceWaterType::CProvinceWaterType(CQRVGraphics& graphics)
    : m_pGraphics(&graphics), m_Quad(true, CPrimitivesContainer::TRIANGLE_LIST)
{
}

CProvinceWaterObject* CProvinceWaterType::Instantiate(CPixel const& position, int id)
{
  return new CProvinceWaterObject(this, m_pGraphics, position, id);
}

void CProvinceWaterType::InitForDevice(CGraphics& graphics)
{
  IDirect3DDevice9* device = graphics.GetDevice();
  if (device == nullptr)
    return;
  // Buffers from an earlier call go first, so this can run again for a new device.
  m_Quad.Release();
  // A level square of 20 by 20 units around the object's origin. The triangles 0, 1, 2 and 2, 3, 0
  // share the diagonal from corner 0 to corner 2.
  static D3DXVECTOR3 const corners[4] = {
    D3DXVECTOR3(-10.0f, 0.35f, -10.0f), D3DXVECTOR3(-10.0f, 0.35f, 10.0f),
    D3DXVECTOR3(10.0f, 0.35f, 10.0f), D3DXVECTOR3(10.0f, 0.35f, -10.0f)};
  static uint16_t const indices[6] = {0, 1, 2, 2, 3, 0};
  if (m_Quad.CreateVertices(device, 4, sizeof(D3DXVECTOR3), D3DFVF_XYZ, false, false) < 0 ||
      m_Quad.CreateIndices(device, 6, true) < 0)
    return;
  if (void* data = m_Quad.LockVertices()) {
    std::memcpy(data, corners, sizeof corners);
    m_Quad.UnlockVertices();
  }
  if (void* data = m_Quad.LockIndices()) {
    std::memcpy(data, indices, sizeof indices);
    m_Quad.UnlockIndices();
  }
}

void CProvinceWaterType::DeInitForDevice(CGraphics&)
{
  m_Quad.Release();
}

void CProvinceWaterType::Render(CGraphics*, IDirect3DDevice9* device, CMatrix4<float> const&, float, unsigned short,
                                IDirect3DTexture9*)
{
  // Before InitForDevice and after DeInitForDevice the quad is empty, and drawing is skipped.
  if (device && !m_Quad.IsEmpty())
    m_Quad.Render(device);
}
