// The terrain decoration of the province manager: the decoration models scattered over the
// terrain by the terrains' densities, and the surface over the pixels left off the map.
#include <cstring>
#include <vector>

#include "engine/foundation/exception.h"
#include "engine/graphics/graphics.h"
#include "engine/graphics/mvlareader.h"
#include "game/map/map.h"
#include "game/rules/gamelog.h"
#include "game/rules/terrain.h"
#include "game/worldmap/provincemanager.h"
#include "game/worldmap/qrvgraphics.h"
#include "game/worldmap/qrvmapcache.h"
#include "game/worldmap/trianglemesh.h"
#include "platform/d3dxmath/d3dxmath.h"
#include "platform/d3dxmesh/d3dxmesh.h"

using namespace Windows;

namespace
{
// Vertex and index buffers of the temporary mesh in system memory, 16-bit indices.
constexpr DWORD PTI_MESH_OPTIONS = 0x110;
// The placement river value: pixels below it (the rivers) carry no decoration.
constexpr int FIRST_DRY_RIVER_VALUE = 100;
// A pixel left off the map whose corners lie this low is lifted to one flat layer.
constexpr double PTI_LOWEST_HEIGHT = 0.1;
constexpr float PTI_LIFTED_HEIGHT = 1.0f;

// The bytes are copied as they stand, so both matrix types must hold their sixteen floats in the
// same order; the assertion catches only a difference in size.
CMatrix4<float> ToMatrix(D3DXMATRIX const& matrix)
{
  CMatrix4<float> result;
  static_assert(sizeof result.m == sizeof(D3DXMATRIX));
  std::memcpy(result.m, &matrix, sizeof result.m);
  return result;
}
} // namespace

// Meshes are appended in the order of _MapObjectNames, one per name: a model that cannot be read
// or drawn throws instead of being skipped, so no gap can shift the later ones. All models share
// the one texture.
void CProvinceManager::LoadMapObjectModels(SFolders const& folders)
{
  _nMapObjectTexture =
      _Graphics.GetTextureHandler().AddTexture(GetMapFile(folders, "/terrain/mapobjects/map_objects.tga"), true);
  IDirect3DDevice9* device = _Graphics.GetDevice();
  for (CString const& name : _MapObjectNames.GetVector())
  {
    CString const path = GetMapFile(folders, CString("/terrain/mapobjects/") + name + ".mvla");
    CMvlaReader model;
    if (!model.ReadTextFile(path))
      KELDANE_THROW(CFileException, CString("The decoration model \"") + path + "\" could not be read");
    // The check comes before the first frame is taken and before any buffer is made for the model.
    CString const why = model.CheckDrawable();
    if (!why.IsEmpty())
      KELDANE_THROW(CFileException, CString("The decoration model \"") + path + "\" cannot be drawn: " + why);
    CMvlaFrame const& frame = *model.GetFrames()[0];
    auto* mesh = new CPrimitivesContainer(true, CPrimitivesContainer::TRIANGLE_LIST);
    _MapObjectMeshes.Add(mesh);
    int const vertexCount = frame.GetNoOfVertices();
    int const indexCount = frame.GetIndices().GetSize();
    mesh->CreateVertices(device, vertexCount, static_cast<int>(sizeof(SShoreVertex)), SHORE_VERTEX_FORMAT, false,
                         false);
    mesh->CreateIndices(device, indexCount, true);
    if (auto* out = static_cast<SShoreVertex*>(mesh->LockVertices()))
    {
      float const* s = frame.GetVertices().GetVector().data();
      // A source vertex is nine floats, of which s[3] is not read. The x of both vectors is
      // negated, which mirrors the model, and the last coordinate is turned over: 0.25 becomes
      // 0.75.
      for (int i = 0; i < vertexCount; ++i, s += 9)
        out[i] = SShoreVertex{-s[0], s[1], s[2], -s[4], s[5], s[6], s[7], 1.0f - s[8]};
      mesh->UnlockVertices();
    }
    if (void* out = mesh->LockIndices())
    {
      std::memcpy(out, frame.GetIndices().GetVector().data(), static_cast<std::size_t>(indexCount) * 2);
      mesh->UnlockIndices();
    }
  }
}

// Gathers what a quad needs from the map and the height cache without touching the device or the
// random numbers; CreateMapObjects and CreatePTI take the result from there. Decoration pixels are
// appended, so the scan must come in empty.
void CProvinceManager::ScanQuadDecorations(int quad, SQuadScan& scan) const
{
  int left, top, right, bottom, cx, cy;
  QuadRectangle(quad, left, top, right, bottom, cx, cy);
  CArray<CPixel> const pixels = _Map.GetPTI(CPoint<int>(left, top), CPoint<int>(right, bottom));
  scan.pixelsOffMap = pixels.GetSize();
  if (!pixels.IsEmpty())
  {
    CArray<SQuad> squares;
    for (CPixel const& p : pixels.GetVector())
    {
      // The pixel's square reaches from (x - 1, y - 1) to (x, y), and its heights go round the
      // corners in that order. Positions are relative to cx and cy, the same origin
      // CreateMapObjects subtracts, so the surface and the models share one local frame.
      SQuad square{CPixel(p.x - cx, p.y - cy),
                   {_pMapCache->GetHeight(p.x - 1, p.y - 1), _pMapCache->GetHeight(p.x - 1, p.y),
                    _pMapCache->GetHeight(p.x, p.y), _pMapCache->GetHeight(p.x, p.y - 1)}};
      // Each corner is judged alone: heights 0.05 and 3 become 1 and 3, so a square on a slope is
      // lifted only at its low end.
      for (float& height : square.heights)
        if (static_cast<double>(height) < PTI_LOWEST_HEIGHT)
          height = PTI_LIFTED_HEIGHT;
      squares.Add(square);
    }
    // Filled only when the quad has pixels off the map; CreatePTI takes an empty optional as
    // nothing to build.
    scan.surfaceOffMap.emplace(squares);
    scan.surfaceOffMap->Optimize();
  }
  // Right and bottom are exclusive. The column by column order is also the order in which
  // CreateMapObjects draws its random numbers, so changing it changes the scattered result.
  for (int x = left; x < right; ++x)
    for (int y = top; y < bottom; ++y)
    {
      CTerrain const* terrain = _Map.GetTerrain(CPixel(x, y));
      if (terrain != nullptr && !terrain->GetMapObjects().IsEmpty() && _Map.GetRiver(CPixel(x, y)) >= FIRST_DRY_RIVER_VALUE)
        scan.decorationPixels.push_back(CPixel(x, y));
    }
}

// Every pixel in the scan has a terrain with at least one object, so the terrain is used here
// without a null test. The scan must come from the same quad and an unchanged map.
void CProvinceManager::CreateMapObjects(int quad, SQuadScan const& scan)
{
  int left, top, right, bottom, cx, cy;
  QuadRectangle(quad, left, top, right, bottom, cx, cy);
  SProvincesQuad& q = _pQuads[static_cast<std::size_t>(quad)];
  for (CPixel const& pixel : scan.decorationPixels)
  {
    int const x = pixel.x, y = pixel.y;
    for (CTerrain::SMapObject const& object : _Map.GetTerrain(pixel)->GetMapObjects().GetVector())
    {
      // One number is drawn per object until one is placed: a chance of 0.3 is met by a draw of
      // 0.25 and missed by 0.4. Objects earlier in the terrain's list therefore get the first try.
      if (!(object.chance >= _Random.GetNumber()))
        continue;
      D3DXMATRIX rotation, translation, placement;
      D3DXMatrixRotationY(&rotation, _Random.GetNumber() * 2.0f * 3.1415927f);
      D3DXMatrixTranslation(&translation, static_cast<float>(x - cx), _pMapCache->GetHeight(x, y),
                            static_cast<float>(y - cy));
      // The turn comes first, so the model spins about its own axis and is then moved to its
      // pixel; the other order would swing it around the quad's origin.
      D3DXMatrixMultiply(&placement, &rotation, &translation);
      q.mapObjects.push_back(SOneMapObject{_MapObjectIndexByName[object.name], ToMatrix(placement)});
      // A pixel carries at most one model.
      break;
    }
  }
}

// Builds the surface in a temporary mesh, merges its near-equal vertices there and copies the
// smaller result into the quad's own buffers.
void CProvinceManager::CreatePTI(int quad, SQuadScan const& scan)
{
  if (!scan.surfaceOffMap)
    return;
  CArray<int> const& indices = scan.surfaceOffMap->GetIndices();
  CArray<CVector3<float>> const& vertices = scan.surfaceOffMap->GetVertices();
  if (indices.IsEmpty())
    return;

  IDirect3DDevice9* device = _Graphics.GetDevice();
  ID3DXMesh* mesh = nullptr;
  DWORD const faces = static_cast<DWORD>(indices.GetSize() / 3);
  if (D3DXCreateMeshFVF(faces, static_cast<DWORD>(vertices.GetSize()), PTI_MESH_OPTIONS, PTI_VERTEX_FORMAT, device,
                        &mesh) != 0 ||
      mesh == nullptr)
  {
    // A failure costs only this quad's surface: it is logged and the quad's buffers are not
    // created.
    Log(__FILE__, __LINE__, LOG_ERROR) << "Quad " << quad << ": the surface of its " << scan.pixelsOffMap
                                       << " pixels off the map could not be made" << std::endl;
    return;
  }
  void* data = nullptr;
  if (mesh->LockVertexBuffer(0, &data) == 0 && data != nullptr)
  {
    std::memcpy(data, vertices.GetVector().data(), static_cast<std::size_t>(vertices.GetSize()) * PTI_VERTEX_SIZE);
    mesh->UnlockVertexBuffer();
  }
  if (mesh->LockIndexBuffer(0, &data) == 0 && data != nullptr)
  {
    auto* out = static_cast<uint16_t*>(data);
    // Indices are narrowed to 16 bits, so the surface must stay within 65,536 vertices.
    for (int i = 0; i < indices.GetSize(); ++i)
      out[i] = static_cast<uint16_t>(indices[i]);
    mesh->UnlockIndexBuffer();
  }
  std::vector<DWORD> adjacency(3 * static_cast<std::size_t>(faces));
  // The weld reads this adjacency, three entries a face, so it has to be generated first; the weld
  // then writes the new adjacency over it.
  mesh->GenerateAdjacency(0.01f, adjacency.data());
  D3DXWELDEPSILONS epsilons{};
  epsilons.Position = 0.1f;
  epsilons.Normal = 0.001f;
  D3DXWeldVertices(mesh, D3DXWELDEPSILONS_WELDPARTIALMATCHES, &epsilons, adjacency.data(), adjacency.data(), nullptr,
                   nullptr);

  SProvincesQuad& q = _pQuads[static_cast<std::size_t>(quad)];
  // The counts are read after the weld, which can leave fewer vertices than the scan delivered.
  int const vertexCount = static_cast<int>(mesh->GetNumVertices());
  int const indexCount = 3 * static_cast<int>(mesh->GetNumFaces());
  q.pti.CreateVertices(device, vertexCount, PTI_VERTEX_SIZE, PTI_VERTEX_FORMAT, false, false);
  q.pti.CreateIndices(device, indexCount, true);
  void* out = q.pti.LockVertices();
  if (out != nullptr && mesh->LockVertexBuffer(0, &data) == 0 && data != nullptr)
  {
    std::memcpy(out, data, static_cast<std::size_t>(vertexCount) * PTI_VERTEX_SIZE);
    mesh->UnlockVertexBuffer();
  }
  // The quad's buffer is unlocked whenever its own lock succeeded, even if the mesh could not be
  // locked for the copy.
  if (out != nullptr)
    q.pti.UnlockVertices();
  out = q.pti.LockIndices();
  if (out != nullptr && mesh->LockIndexBuffer(0, &data) == 0 && data != nullptr)
  {
    std::memcpy(out, data, static_cast<std::size_t>(indexCount) * 2);
    mesh->UnlockIndexBuffer();
  }
  if (out != nullptr)
    q.pti.UnlockIndices();
  mesh->Release();
}
