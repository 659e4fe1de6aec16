// CMeshType: loading the .x model into render blocks, its bounds, frustum culling, drawing,
// ray tests and the nearest-vertex height.
#include "engine/graphics/meshtype.h"

#include <cstring>

#include "engine/foundation/keywords.h"
#include "engine/foundation/log.h"
#include "engine/foundation/logcategories.h"
#include "engine/foundation/reader.h"
#include "engine/graphics/camera.h"
#include "engine/graphics/displaywindow.h"
#include "engine/graphics/effecthandler.h"
#include "engine/graphics/graphics.h"
#include "engine/graphics/renderblock.h"
#include "engine/graphics/texturehandler.h"
#include "platform/d3d9/d3d9.h"
#include "platform/d3d9/errortexts.h"
#include "platform/d3d9/primitives.h"
#include "platform/d3dxmath/d3dxmath.h"
#include "platform/d3dxmesh/d3dxmesh.h"

using namespace Windows;

namespace
{
// Vertex and index buffers both go in the managed pool, so Direct3D restores them after a device
// reset without the file being loaded again.
constexpr DWORD kMeshManaged = 0x220;

// Copies the sixteen floats as they lie, which needs both matrix types to have the same element
// order.
D3DXMATRIX ToD3dx(CMatrix4<float> const& m)
{
  D3DXMATRIX result;
  std::memcpy(result.m, m.m, sizeof result.m);
  return result;
}

// Treats v as a point: its own w is ignored and 1 used, so translation applies. The result is not
// divided by w, so m must be affine, as a world matrix is, and not a projection.
D3DXVECTOR3 Transformed(CVector4<float> const& v, D3DXMATRIX const& m)
{
  D3DXVECTOR4 point(v.x, v.y, v.z, 1.0f), out;
  D3DXVec4Transform(&out, &point, &m);
  return D3DXVECTOR3(out.x, out.y, out.z);
}

// The signed distance of v from the plane when the plane is normalised, as D3DXPlaneFromPoints
// leaves it: positive on the side the normal points to.
float Evaluate(D3DXPLANE const& p, D3DXVECTOR3 const& v)
{
  return p.a * v.x + p.b * v.y + p.c * v.z + p.d;
}

// The folder of a file name: up to the last "\", else the last "/", else nothing.
CString FolderOf(CString const& file)
{
  std::string const& text = file.GetStdString();
  size_t cut = text.rfind('\\');
  if (cut == std::string::npos)
    cut = text.rfind('/');
  // The separator stays on the end: "models\tree.x" gives "models\", and a bare "tree.x" gives an
  // empty string.
  return cut == std::string::npos ? CString() : CString(text.substr(0, cut + 1));
}
} // namespace

CMeshType::CMeshType(ID3DXEffectPool* pool, CEffectHandler* effects) : m_pEffectPool(pool), m_pEffectHandler(effects)
{
}

CMeshType::CMeshType(CString const& file, CString const& effectFile, ID3DXEffectPool*, CEffectHandler* effects)
    : m_XFile(file), m_EffectFile(effectFile), m_EffectName(effectFile), m_pEffectHandler(effects)
{
}

CMeshType::~CMeshType()
{
  // The blocks were built on m_pMesh, so they go before the mesh reference is dropped.
  for (int i = 0; i < m_RenderBlocks.GetSize(); ++i)
    delete m_RenderBlocks[i];
  m_RenderBlocks.RemoveAll();
  ReleaseMesh();
}

void CMeshType::ReadMember(CReader& reader, int token)
{
  switch (token)
  {
  case KW_xFile:
    reader.Read(m_XFile);
    break;
  case KW_textureFile:
  {
    CString name;
    reader.Read(name);
    m_TextureFiles.Add(name);
    break;
  }
  case KW_effect:
    reader.Read(m_EffectName);
    break;
  case KW_effectFile:
    reader.Read(m_EffectFile);
    break;
  default:
    CObjectType::ReadMember(reader, token);
  }
}

// Clearing the pointer makes a second call harmless; reloading, DeInitForDevice and the destructor
// all come through here.
void CMeshType::ReleaseMesh()
{
  if (m_pMesh != nullptr)
    m_pMesh->Release();
  m_pMesh = nullptr;
}

// Must be paired with DeInitForDevice before it is called again, because blocks and texture
// numbers are appended to what is already there.
void CMeshType::InitForDevice(CGraphics& graphics)
{
  m_pDevice = graphics.GetDevice();
  m_pTextureHandler = &graphics.GetTextureHandler();
  // Runs after the texture handler is set, since the new blocks are given it, and before the
  // texture loop, which needs the blocks to exist. If loading fails there are no blocks, but the
  // textures are still added and their numbers recorded for release.
  ReadXFile(m_pDevice, m_XFile);
  for (int k = 0; k < m_TextureFiles.GetSize(); ++k)
  {
    int id = m_pTextureHandler->AddTexture(m_TextureFiles[k], true);
    m_TextureNumbers.Add(id);
    for (int i = 0; i < m_RenderBlocks.GetSize(); ++i)
      m_RenderBlocks[i]->SetTexture(k, id);
  }
}

void CMeshType::DeInitForDevice(CGraphics&)
{
  for (int i = 0; i < m_RenderBlocks.GetSize(); ++i)
    delete m_RenderBlocks[i];
  m_RenderBlocks.RemoveAll();
  ReleaseMesh();
  // Lowered together with the blocks, so that those made by the next InitForDevice are handed out
  // again.
  m_bBlocksHandedOut = false;
  // The holds of the record's own textures (the blocks only borrow them).
  if (m_pTextureHandler != nullptr)
    for (int i = 0; i < m_TextureNumbers.GetSize(); ++i)
      m_pTextureHandler->RemoveTexture(m_TextureNumbers[i]);
  m_TextureNumbers.RemoveAll();
}

// Loads the mesh, makes one render block for each material in the file, then measures the bounds
// that IsCulled relies on. A failed load is logged and leaves no mesh, which the drawing, ray and
// bounds methods check for.
void CMeshType::ReadXFile(IDirect3DDevice9* device, CString const& file)
{
  // The load overwrites m_pMesh, so the reference held until now has to be given up first.
  ReleaseMesh();
  ID3DXBuffer* adjacency = nullptr;
  ID3DXBuffer* materials = nullptr;
  DWORD count = 0;
  HRESULT result =
    D3DXLoadMeshFromXA(file.GetCharPtr(), kMeshManaged, device, &adjacency, &materials, nullptr, &count, &m_pMesh);
  if (FAILED(result))
  {
    m_pMesh = nullptr;
    Log("SourceCode/keldane/keldanelib/meshtype", __LINE__, LogCategory::KELDANE_ERROR)
      << "Error opeing file: " << file << " [" << DXGetErrorDescription9A(result) << "]";
    return;
  }
  CString folder = FolderOf(file);
  D3DXMATERIAL const* list = materials != nullptr ? static_cast<D3DXMATERIAL const*>(materials->GetBufferPointer()) : nullptr;
  // Without a material buffer no block is made, yet the mesh stays and still gets its bounds and
  // answers LineIntersect.
  if (list == nullptr)
    count = 0;
  if (!m_EffectFile.IsEmpty())
  {
    // With no name given, the file name serves as the effect's name, with forward slashes:
    // "fx\water.fx" becomes "fx/water.fx".
    if (m_EffectName.IsEmpty())
    {
      std::string name = m_EffectFile.GetStdString();
      for (char& c : name)
        if (c == '\\')
          c = '/';
      m_EffectName = CString(name);
    }
    // The effect is requested once and shared by all blocks of this model. Without a handler they
    // get a null effect and number 0.
    int id = m_pEffectHandler != nullptr ? m_pEffectHandler->AddEffect(m_EffectFile, m_EffectName, device) : 0;
    ID3DXEffect* effect = m_pEffectHandler != nullptr ? m_pEffectHandler->GetEffect(id) : nullptr;
    for (DWORD i = 0; i < count; ++i)
      m_RenderBlocks.Add(
        new CRenderBlock(device, m_pMesh, static_cast<int>(i), list[i], m_pTextureHandler, effect, id, folder));
  }
  else
  {
    for (DWORD i = 0; i < count; ++i)
      m_RenderBlocks.Add(new CRenderBlock(device, m_pMesh, static_cast<int>(i), list[i], m_pTextureHandler,
                                          static_cast<ID3DXBuffer*>(nullptr), m_pEffectPool, folder));
  }
  ComputeBoundingBox();
  ComputeBoundingSphere();
  // Released only now because the blocks above are constructed from entries inside this buffer.
  if (materials != nullptr)
    materials->Release();
  if (adjacency != nullptr)
    adjacency->Release();
}

// Locks the vertex buffer, passes it to compute and unlocks it again, so compute must not keep the
// pointer. Reading the data as positions works because an FVF vertex begins with its position; the
// stride leads from one to the next. The result 0 equals S_OK, so a missing mesh or failed lock
// reads as success and leaves the bounds unchanged.
template <class Compute>
int CMeshType::WithVertices(Compute compute)
{
  if (m_pMesh == nullptr)
    return 0;
  void* data = nullptr;
  if (FAILED(m_pMesh->LockVertexBuffer(D3DLOCK_READONLY, &data)) || data == nullptr)
    return 0;
  HRESULT result = compute(static_cast<D3DXVECTOR3 const*>(data), m_pMesh->GetNumVertices(),
                           D3DXGetFVFVertexSize(m_pMesh->GetFVF()));
  m_pMesh->UnlockVertexBuffer();
  return result;
}

// The box is in model space; IsCulled takes its two extreme corners to world space.
int CMeshType::ComputeBoundingBox()
{
  return WithVertices([this](D3DXVECTOR3 const* points, DWORD count, DWORD stride) {
    D3DXVECTOR3 minimum, maximum;
    HRESULT result = D3DXComputeBoundingBox(points, count, stride, &minimum, &maximum);
    m_MinBox.x = minimum.x, m_MinBox.y = minimum.y, m_MinBox.z = minimum.z;
    m_MaxBox.x = maximum.x, m_MaxBox.y = maximum.y, m_MaxBox.z = maximum.z;
    return result;
  });
}

int CMeshType::ComputeBoundingSphere()
{
  return WithVertices([this](D3DXVECTOR3 const* points, DWORD count, DWORD stride) {
    D3DXVECTOR3 centre;
    float radius = 0.0f;
    HRESULT result = D3DXComputeBoundingSphere(points, count, stride, &centre, &radius);
    m_SphereCentre.x = centre.x, m_SphereCentre.y = centre.y, m_SphereCentre.z = centre.z;
    m_fSphereRadius = radius;
    return result;
  });
}

void CMeshType::SetUsedRenderBlocks(CArray<CRenderBlock*>* list)
{
  if (m_bBlocksHandedOut || list == nullptr)
    return;
  // Each block at the index of its number, so the renderer finds it by number.
  for (int i = 0; i < m_RenderBlocks.GetSize(); ++i)
  {
    int number = m_RenderBlocks[i]->GetNr();
    if (number < 0)
      continue;
    // For example, block number 5 and a list of 3 entries: the list grows to 6, entries 3 and 4
    // stay null and the block goes to entry 5.
    if (list->GetSize() <= number)
      list->SetSize(number + 1, nullptr);
    (*list)[number] = m_RenderBlocks[i];
  }
  m_bBlocksHandedOut = true;
}

// Rebuilds the view volume in world space by sending the corners of the clip volume back through
// the inverse of view × projection, then tests the sphere and after it the box against the six
// planes. Either test alone can cull.
bool CMeshType::IsCulled(CMatrix4<float> const& world, D3DXMATRIX const& view, D3DXMATRIX const& projection) const
{
  D3DXMATRIX viewProjection, clipToWorld;
  D3DXMatrixMultiply(&viewProjection, &view, &projection);
  D3DXMatrixInverse(&clipToWorld, nullptr, &viewProjection);
  D3DXMATRIX w = ToD3dx(world);
  D3DXVECTOR3 centre = Transformed(m_SphereCentre, w);
  D3DXVECTOR3 low = Transformed(m_MinBox, w);
  D3DXVECTOR3 high = Transformed(m_MaxBox, w);

  D3DXVECTOR3 corners[8];
  for (int i = 0; i < 8; ++i)
  {
    // The bits of i choose the corner: bit 0 is x, bit 1 is y, bit 2 is depth, which runs from 0
    // to 1 in Direct3D. Corner 0 is (-1, -1, 0) and corner 5 is (1, -1, 1).
    D3DXVECTOR3 clip((i & 1) ? 1.0f : -1.0f, (i & 2) ? 1.0f : -1.0f, (i & 4) ? 1.0f : 0.0f);
    D3DXVec3TransformCoord(&corners[i], &clip, &clipToWorld);
  }
  // Three corners for each plane, in the order near, far, left, right, top, bottom. The order
  // inside a triple decides which way the normal points, and the tests below need it to point into
  // the volume; swapping two entries would turn that plane round.
  static int const kPlanes[6][3] = {{0, 1, 2}, {6, 7, 5}, {2, 6, 4}, {7, 3, 5}, {2, 3, 6}, {1, 0, 4}};
  D3DXPLANE planes[6];
  for (int i = 0; i < 6; ++i)
    D3DXPlaneFromPoints(&planes[i], &corners[kPlanes[i][0]], &corners[kPlanes[i][1]], &corners[kPlanes[i][2]]);

  // The sphere is out once it lies wholly behind one plane: with radius 2, a centre at distance -3
  // is culled and one at -1 is not.
  for (D3DXPLANE const& plane : planes)
    if (Evaluate(plane, centre) < -m_fSphereRadius)
      return true;
  for (D3DXPLANE const& plane : planes)
  {
    // All eight corners must be on or behind the same plane; corners behind different planes do
    // not add up. The inner loop stops at the first corner in front.
    bool allOutside = true;
    for (int i = 0; i < 8 && allOutside; ++i)
    {
      D3DXVECTOR3 point((i & 1) ? high.x : low.x, (i & 2) ? high.y : low.y, (i & 4) ? high.z : low.z);
      allOutside = Evaluate(plane, point) <= 0.0f;
    }
    if (allOutside)
      return true;
  }
  return false;
}

bool CMeshType::IsInFrustum(CMatrix4<float> const& world, CDisplayWindow* window)
{
  // With no window there is no camera to test against, so the object counts as visible.
  if (window == nullptr)
    return true;
  CCamera const& camera = window->GetCamera();
  return !IsCulled(world, ToD3dx(camera.GetViewMatrix()), ToD3dx(camera.GetProjectionMatrix()));
}

void CMeshType::Render(CGraphics* graphics, IDirect3DDevice9* device, CMatrix4<float> const& world, float,
                       unsigned short, IDirect3DTexture9* texture)
{
  if (m_pMesh == nullptr || device == nullptr)
    return;
  // View and projection are read back from the device, so they must be set before this call. The
  // world matrix serves only the culling here and is not passed to the device.
  D3DXMATRIX view, projection;
  device->GetTransform(D3DTS_VIEW, &view);
  device->GetTransform(D3DTS_PROJECTION, &projection);
  if (IsCulled(world, view, projection))
    return;
  if (texture == nullptr && m_pTextureHandler != nullptr)
    texture = m_pTextureHandler->GetTexture(1);
  device->SetTexture(0, texture);
  for (int i = 0; i < m_RenderBlocks.GetSize(); ++i)
    m_RenderBlocks[i]->Render(graphics, device, m_pTextureHandler);
}

// The ray is tested against the untransformed mesh, so origin and direction must be in model
// space. The hit point argument is left untouched; callers get only the distance.
float CMeshType::LineIntersect(CVector3<float> origin, CVector3<float> direction, CVector3<float>&, bool)
{
  if (m_pMesh == nullptr)
    return -1.0f;
  D3DXVECTOR3 from(origin.x, origin.y, origin.z), towards(direction.x, direction.y, direction.z);
  BOOL hit = 0;
  DWORD face = 0;
  float u = 0.0f, v = 0.0f, distance = 0.0f;
  if (FAILED(D3DXIntersect(m_pMesh, &from, &towards, &hit, &face, &u, &v, &distance, nullptr, nullptr)) || !hit)
    return -1.0f;
  return distance;
}

float CMeshType::GetClosest(CVector2<float> point)
{
  // Distances are compared squared, so this start value limits the search to vertices within about
  // 65536 units of the point.
  double best = 4294967295.0;
  double result = -1.0;
  for (int b = 0; b < m_RenderBlocks.GetSize(); ++b)
  {
    ID3DXMesh* mesh = m_RenderBlocks[b]->GetMeshPointer();
    if (mesh == nullptr)
      continue;
    void* data = nullptr;
    if (FAILED(mesh->LockVertexBuffer(D3DLOCK_READONLY, &data)) || data == nullptr)
      continue;
    // Rounded down to a multiple of four, the size of a float.
    DWORD stride = mesh->GetNumBytesPerVertex() & ~3u;
    DWORD count = mesh->GetNumVertices();
    unsigned char const* bytes = static_cast<unsigned char const*>(data);
    // A vertex shorter than 12 bytes cannot hold three floats, so such a mesh is passed over.
    for (DWORD i = 0; i < count && stride >= 12; ++i)
    {
      float v[3];
      std::memcpy(v, bytes + i * stride, sizeof v);
      // The point's y is matched against the vertex's z, since height is the y axis. For point (3,
      // 4) and vertex (0, 7, 0) the squared distance is 25 and the candidate height 7.
      float dx = point.x - v[0], dz = point.y - v[2];
      float d = dx * dx + dz * dz;
      if (best >= d)
      {
        best = d;
        result = v[1];
      }
    }
    mesh->UnlockVertexBuffer();
  }
  return static_cast<float>(result);
}
