// Forests on the map: trees placed once per quad from the forest pixels of the terrain, by
// the manager's own generator so every run shows the same forests, and drawn near the ground
// from a few vertex buffers that the quads in view fill in turn.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/graphics/texturehandler.h"
#include "game/map/map.h"
#include "game/map/maptree.h"
#include "game/map/province.h"
#include "game/map/provincetemplate.h"
#include "game/rules/gamelog.h"
#include "game/rules/terrain.h"
#include "game/worldmap/provinceinterface.h"
#include "game/worldmap/provincemanager.h"
#include "game/worldmap/qrvcamera.h"
#include "game/worldmap/qrvgraphics.h"
#include "game/worldmap/qrvmapcache.h"
#include "game/worldmap/borders.h"
#include "platform/d3d9/d3d9.h"
#include "platform/d3dxeffect/d3dx9effect.h"

using namespace Windows;

namespace
{
constexpr float TREE_FULL_HEIGHT = 30.0f, TREE_LAST_HEIGHT = 100.0f, TREE_FADE_DIVISOR = -80.0f;
constexpr float TREE_RADIUS = 1.2f;

// The layers of a tree, top to bottom: height, the u of its texture slice at C0 and C1, and how
// far from the slice's middle its texels of any cover reach (a share of the half width). Each
// layer's square stops there: the fragments beyond it would all be discarded, and they were most
// of the tree pass's cost.
struct SLayer
{
  float y, u0, u1, reach;
};
constexpr SLayer LAYERS[TREE_LAYERS] = {{0.5f, 0.5f, 0.375f, 0.58f}, {0.05f, 0.125f, 0.0f, 1.0f}};
}

int TreeAlpha(float cameraHeight)
{
  if (!(cameraHeight <= TREE_LAST_HEIGHT))
    return 0;
  if (cameraHeight <= TREE_FULL_HEIGHT)
    return 255;
  int const alpha = static_cast<int>(((cameraHeight - TREE_FULL_HEIGHT) / TREE_FADE_DIVISOR + 1.0f) * 255.0f);
  return std::clamp(alpha, 0, 255);
}

std::vector<SProvinceTreeVertex> MakeTreeTemplate(CSimpleRandom& random)
{
  std::vector<SProvinceTreeVertex> vertices;
  vertices.reserve(static_cast<std::size_t>(TREE_TEMPLATE_TREES) * TREE_VERTICES);
  for (int tree = 0; tree < TREE_TEMPLATE_TREES; ++tree)
  {
    float const a = random.GetNumber() * 2.0f * 3.1415927f;
    float const s = std::sin(a), c = std::cos(a);
    for (SLayer const& layer : LAYERS)
    {
      float const r = TREE_RADIUS * layer.reach;
      float const corners[4][2] = {{r * s, -r * c}, {-r * c, -r * s}, {-r * s, r * c}, {r * c, r * s}};
      float const middle = 0.5f * (layer.u0 + layer.u1), half = 0.5f * (layer.u0 - layer.u1) * layer.reach;
      float const u[4] = {middle + half, middle - half, middle - half, middle + half};
      float const v[4] = {0.125f * (1.0f - layer.reach), 0.125f * (1.0f - layer.reach),
                          0.125f * (1.0f + layer.reach), 0.125f * (1.0f + layer.reach)};
      for (int k = 0; k < 4; ++k)
        vertices.push_back(SProvinceTreeVertex{corners[k][0], layer.y, corners[k][1], u[k], v[k]});
    }
  }
  return vertices;
}

int PlaceQuadTrees(CMap const& map, CQRVMapCache const& cache, std::map<CString, int> const& treeIndexByName,
                   int quad, int quadsX, CSimpleRandom& random, SProvincesQuad& into, std::set<CTerrain const*>& logged)
{
  int const size = CProvinceManager::QUAD_SIZE;
  int const left = size * (quad % quadsX), top = size * (quad / quadsX);
  int const right = std::min(left + size, map.GetWidth()), bottom = std::min(top + size, map.GetHeight());
  int const cx = left + size / 2, cy = top + size / 2;
  std::size_t types = 0;
  for (auto const& [name, index] : treeIndexByName)
    types = std::max(types, static_cast<std::size_t>(index) + 1);
  // Per tree type, per local province: the kept pixels.
  std::vector<std::vector<std::vector<CPixel>>> pixels(types);
  std::map<int, int> localOf;  // province id -> local number
  for (int y = top; y < bottom; ++y)
    for (int x = left; x < right; ++x)
    {
      CPixel const pixel(x, y);
      CTerrain const* terrain = map.GetTerrain(pixel);
      if (terrain == nullptr || terrain->GetTree().IsEmpty() || map.GetTreeDensity(pixel) <= 0)
        continue;
      int const id = map.GetProvinceID(x, y);
      if (id < 0)
        continue;
      CTree const* tree = map.GetTree(terrain->GetTree());
      auto const type = tree != nullptr ? treeIndexByName.find(tree->GetName()) : treeIndexByName.end();
      if (type == treeIndexByName.end())
      {
        // The terrain names a tree type the definitions lack: its forest stays bare.
        if (logged.insert(terrain).second)
          Log(__FILE__, __LINE__, LOG_ERROR) << "Terrain \"" << terrain->GetTag() << "\" names the tree type \""
                                             << terrain->GetTree() << "\", which the tree definitions lack"
                                             << std::endl;
        continue;
      }
      if (!(tree->GetDensity() >= random.GetNumber()))
        continue;
      auto const found = localOf.find(id);
      int local = 0;
      if (found == localOf.end())
      {
        local = static_cast<int>(localOf.size());
        localOf.emplace(id, local);
        into.treeLookup[local] = id;
      }
      else
        local = found->second;
      auto& lists = pixels[static_cast<std::size_t>(type->second)];
      if (lists.size() <= static_cast<std::size_t>(local))
        lists.resize(static_cast<std::size_t>(local) + 1);
      lists[static_cast<std::size_t>(local)].push_back(pixel);
    }
  std::size_t const locals = localOf.size();
  into.treePositions.assign(types, std::vector<std::vector<CVector3<float>>>(locals));
  into.treeClasses.assign(types, std::vector<std::vector<int>>(locals));
  for (std::size_t t = 0; t < types; ++t)
    for (std::size_t local = 0; local < pixels[t].size(); ++local)
      for (CPixel const& p : pixels[t][local])
      {
        into.treePositions[t][local].push_back(CVector3<float>(
            static_cast<float>(p.x - cx), cache.GetTopology(static_cast<float>(p.x), static_cast<float>(p.y)),
            static_cast<float>(p.y - cy)));
        into.treeClasses[t][local].push_back(4 - map.GetTreeDensity(p));
        ++into.treeCount;
      }
  return into.treeCount;
}

int FillTreeBuffer(SProvincesQuad const& quad, int numTreeTypes, std::vector<SProvinceTreeVertex> const& treeTemplate,
                   std::function<bool(int)> const& hidden, std::function<bool(int)> const& winter, STreeQuad& buffer,
                   SProvinceTreeVertex* vertices)
{
  auto provinceOf = [&quad](std::size_t local) {
    auto const found = quad.treeLookup.find(static_cast<int>(local));
    return found != quad.treeLookup.end() ? found->second : 0;
  };
  auto shownTrees = [&](std::size_t local) {
    int const id = provinceOf(local);
    return id == 0 || !hidden(id);
  };
  buffer.firstVertex.assign(static_cast<std::size_t>(numTreeTypes), 0);
  buffer.vertexCount.assign(static_cast<std::size_t>(numTreeTypes), 0);
  int total = 0;
  for (std::size_t t = 0; t < static_cast<std::size_t>(numTreeTypes); ++t)
  {
    buffer.firstVertex[t] = total;
    if (t < quad.treePositions.size())
      for (std::size_t local = 0; local < quad.treePositions[t].size(); ++local)
        if (shownTrees(local))
          buffer.vertexCount[t] += TREE_VERTICES * static_cast<int>(quad.treePositions[t][local].size());
    total += buffer.vertexCount[t];
  }
  if (vertices == nullptr || treeTemplate.empty())
    return total;
  // Copies of the template's trees, whole while one fits, then the part left.
  std::size_t const copy = treeTemplate.size();
  for (std::size_t at = 0; at < static_cast<std::size_t>(total); at += copy)
    std::memcpy(vertices + at, treeTemplate.data(),
                std::min(copy, static_cast<std::size_t>(total) - at) * sizeof(SProvinceTreeVertex));
  SProvinceTreeVertex* out = vertices;
  for (std::size_t t = 0; t < static_cast<std::size_t>(numTreeTypes) && t < quad.treePositions.size(); ++t)
    for (std::size_t local = 0; local < quad.treePositions[t].size(); ++local)
    {
      if (!shownTrees(local))
        continue;
      int const id = provinceOf(local);
      float const winterU = id != 0 && winter(id) ? 0.5f : 0.0f;
      std::vector<CVector3<float>> const& positions = quad.treePositions[t][local];
      for (std::size_t n = 0; n < positions.size(); ++n)
      {
        float const classV = 0.25f * static_cast<float>(quad.treeClasses[t][local][n]);
        for (int k = 0; k < TREE_VERTICES; ++k, ++out)
        {
          out->x += positions[n].x;
          out->y += positions[n].y;
          out->z += positions[n].z;
          out->u += winterU;
          out->v += classV;
        }
      }
    }
  return total;
}

void CProvinceManager::CreateTrees(int quad)
{
  if (_pQuads == nullptr || _pMapCache == nullptr || quad < 0 || quad >= GetNumQuads())
    return;
  int const count = PlaceQuadTrees(_Map, *_pMapCache, _TreeIndexByName, quad, _nQuadsX, _Random,
                                   _pQuads[static_cast<std::size_t>(quad)], _LoggedTreeTerrains);
  _nMaxTreesPerQuad = std::max(_nMaxTreesPerQuad, count);
}

void CProvinceManager::CreateProvinceTrees()
{
  for (int q = 0; q < GetNumQuads(); ++q)
    CreateTrees(q);
  _TreeBuffers.clear();
  _TreeQuads.assign(TREE_BUFFERS, STreeQuad());
  for (int j = 0; j < TREE_BUFFERS; ++j)
  {
    _TreeBuffers.push_back(std::make_unique<CPrimitivesContainer>(false, CPrimitivesContainer::TRIANGLE_LIST));
    _TreeQuads[static_cast<std::size_t>(j)].firstVertex.assign(static_cast<std::size_t>(_nNumTreeTypes), 0);
    _TreeQuads[static_cast<std::size_t>(j)].vertexCount.assign(static_cast<std::size_t>(_nNumTreeTypes), 0);
  }
  CreateProvinceTreesGfxData();
  // One index list for every quad: each tree's four squares as two triangles each. A quad
  // holds at most 2,500 trees (40,000 vertices), so 16-bit indices reach them all.
  IDirect3DDevice9* device = _Graphics.GetDevice();
  _TreeIndices.Release();
  _TreeIndices.SetManaged(true);
  if (device != nullptr && _nMaxTreesPerQuad > 0 &&
      SUCCEEDED(_TreeIndices.CreateIndices(device, _nMaxTreesPerQuad * 6 * TREE_LAYERS, true)))
    if (auto* indices = static_cast<uint16_t*>(_TreeIndices.LockIndices()))
    {
      for (int k = 0; k < _nMaxTreesPerQuad; ++k)
        for (int q = 0; q < TREE_LAYERS; ++q)
        {
          int const b = TREE_VERTICES * k + 4 * q;
          uint16_t const six[6] = {static_cast<uint16_t>(b), static_cast<uint16_t>(b + 1),
                                   static_cast<uint16_t>(b + 2), static_cast<uint16_t>(b + 2),
                                   static_cast<uint16_t>(b + 3), static_cast<uint16_t>(b)};
          std::memcpy(indices + 6 * TREE_LAYERS * k + 6 * q, six, sizeof six);
        }
      _TreeIndices.UnlockIndices();
    }
  _TreeTemplate = MakeTreeTemplate(_Random);
}

void CProvinceManager::CreateProvinceTreesGfxData()
{
  IDirect3DDevice9* device = _Graphics.GetDevice();
  for (std::size_t j = 0; j < _TreeBuffers.size(); ++j)
  {
    if (device != nullptr && _nMaxTreesPerQuad > 0)
      _TreeBuffers[j]->CreateVertices(device, _nMaxTreesPerQuad * TREE_VERTICES,
                                      static_cast<int>(sizeof(SProvinceTreeVertex)), PROVINCE_TREE_VERTEX_FORMAT, true,
                                      false);
    _TreeQuads[j].quad = -1;
  }
}

void CProvinceManager::ReleaseProvinceTreesGfxData()
{
  for (std::size_t j = 0; j < _TreeBuffers.size(); ++j)
  {
    _TreeBuffers[j]->Release();
    _TreeQuads[j].quad = -1;
  }
}

void CProvinceManager::UpdateProvinceTrees()
{
  if (_pQuads == nullptr || _TreeBuffers.empty())
    return;
  std::vector<int> free;
  for (std::size_t j = 0; j < _TreeQuads.size(); ++j)
    if (_TreeQuads[j].quad < 0)
      free.push_back(static_cast<int>(j));
  for (std::size_t j = 0; j < _TreeQuads.size(); ++j)
  {
    int const q = _TreeQuads[j].quad;
    if (q >= 0 && (q >= GetNumQuads() || !_pQuads[static_cast<std::size_t>(q)].inFrustum))
      free.push_back(static_cast<int>(j));
  }
  auto hidden = [this](int id) {
    CProvinceInterface const* province = GetProvince(id);
    return province != nullptr && province->GetTemplate() != nullptr &&
           province->GetTemplate()->GetVisibility() == VISIBILITY_UNDISCOVERED;
  };
  auto winter = [this](int id) {
    CProvince const* province = _Map.GetProvince(id);
    return province != nullptr && province->IsWinter();
  };
  std::size_t next = 0;
  for (int q : _VisibleQuads)
  {
    if (next >= free.size())
      break;
    if (std::any_of(_TreeQuads.begin(), _TreeQuads.end(), [q](STreeQuad const& tree) { return tree.quad == q; }))
      continue;
    std::size_t const f = static_cast<std::size_t>(free[next++]);
    STreeQuad& buffer = _TreeQuads[f];
    buffer.quad = q;
    SProvincesQuad const& quad = _pQuads[static_cast<std::size_t>(q)];
    int const total = FillTreeBuffer(quad, _nNumTreeTypes, _TreeTemplate, hidden, winter, buffer, nullptr);
    if (total == 0)
      continue;
    if (auto* vertices = static_cast<SProvinceTreeVertex*>(_TreeBuffers[f]->LockVertices()))
    {
      FillTreeBuffer(quad, _nNumTreeTypes, _TreeTemplate, hidden, winter, buffer, vertices);
      _TreeBuffers[f]->UnlockVertices();
    }
  }
}

void CProvinceManager::RenderTree()
{
  _nTreesDrawn = -1;
  _nTreeAlphaDrawn = 0;
  ID3DXEffect* effect = _Effects.terrain;
  if (effect == nullptr || _Effects.tree == nullptr || _pCamera == nullptr || _pQRVCamera == nullptr)
    return;
  int const alpha = TreeAlpha(_pQRVCamera->GetHeight());
  if (alpha <= 0)
    return;
  _nTreeAlphaDrawn = alpha;
  _nTreesDrawn = 0;
  IDirect3DDevice9* device = _Graphics.GetDevice();
  device->SetRenderState(D3DRS_ALPHABLENDENABLE, 1);
  device->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
  device->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
  effect->SetTechnique(_Effects.tree);
  UINT passes = 0;
  effect->Begin(&passes, 0);
  effect->BeginPass(0);
  effect->SetFloat(effect->GetParameterByName(nullptr, "vAlpha"), static_cast<float>(alpha) / 255.0f);
  D3DXMATRIX view, projection;
  std::memcpy(static_cast<void*>(view.m), _pCamera->GetViewMatrix().m, sizeof view.m);
  std::memcpy(static_cast<void*>(projection.m), _pCamera->GetProjectionMatrix().m, sizeof projection.m);
  effect->SetMatrix(_Effects.view, &view);
  effect->SetMatrix(_Effects.projection, &projection);
  D3DXHANDLE const directions = effect->GetParameterByName(nullptr, "tex1");
  if (_pBorderManager != nullptr && directions != nullptr)
    effect->SetTexture(directions, _pBorderManager->GetDirectionsTexture());
  for (int t = 0; t < _nNumTreeTypes; ++t)
  {
    SetTextureByName(effect, "tex0", _TreeTextures[t]);
    for (std::size_t j = 0; j < _TreeQuads.size() && j < _TreeBuffers.size(); ++j)
    {
      STreeQuad const& buffer = _TreeQuads[j];
      if (buffer.quad < 0 || buffer.quad >= GetNumQuads() || static_cast<std::size_t>(t) >= buffer.vertexCount.size())
        continue;
      SProvincesQuad const& quad = _pQuads[static_cast<std::size_t>(buffer.quad)];
      int const count = buffer.vertexCount[static_cast<std::size_t>(t)];
      if (!quad.inFrustum || count == 0)
        continue;
      D3DXMATRIX world, absolute;
      std::memcpy(static_cast<void*>(world.m), quad.world.m, sizeof world.m);
      std::memcpy(static_cast<void*>(absolute.m), quad.absoluteWorld.m, sizeof absolute.m);
      effect->SetMatrix(_Effects.world, &world);
      effect->SetMatrix(effect->GetParameterByName(nullptr, "AbsoluteWorldMatrix"), &absolute);
      effect->CommitChanges();
      _TreeBuffers[j]->Render(device, buffer.firstVertex[static_cast<std::size_t>(t)], count, _TreeIndices);
      _nTreesDrawn += count / TREE_VERTICES;
      ++_nDrawCalls;
    }
  }
  effect->CommitChanges();
  effect->EndPass();
  effect->End();
}
