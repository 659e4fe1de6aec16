// Forests on the map: trees placed once per quad from the forest pixels of the terrain, by
// the manager's own generator so every run shows the same forests, and drawn near the ground
// from a few vertex buffers that the quads in view fill in turn.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/graphics/texturehandler.h"
#include "game/map/loadworkers.h"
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
constexpr int TREE_INDICES = 3 * TREE_SIDES;

// A tree is a cone of six triangles: its tip at the crown's height and its rim at the foot's,
// a hexagon of the same area as the foot's disc of opaque texels in the shipped textures (7.6
// texels of a cell's 8). The colour runs from the crown's at the tip to the foot's in shade at
// the rim (STreeColours): no texture read and no discarded fragment, so the rasteriser's work a
// tree is little more than its cover, and the trees can be drawn before the ground.
struct SLayer
{
  float y, u;
};
constexpr SLayer CROWN = {0.5f, 0.4375f}, FOOT = {0.05f, 0.0625f};
constexpr float HEXAGON_OF_DISC = 1.0996f;  // sqrt(2 pi / (3 sqrt 3))
constexpr float TREE_RIM = TREE_RADIUS * 0.95f * HEXAGON_OF_DISC;
// The slice of a season's half (of four) that each layer's colour is read from, in the order of
// STreeColours: the foot's, then the crown's.
constexpr int COLOUR_SLICES[2] = {0, 3};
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
    vertices.push_back(SProvinceTreeVertex{0.0f, CROWN.y, 0.0f, CROWN.u, 0.125f, 0.0f, 0.0f});
    for (int k = 0; k < TREE_SIDES; ++k)
    {
      float const b = a + static_cast<float>(k) * (2.0f * 3.1415927f / TREE_SIDES);
      float const dx = TREE_RIM * std::sin(b), dz = -TREE_RIM * std::cos(b);
      vertices.push_back(SProvinceTreeVertex{dx, FOOT.y, dz, FOOT.u, 0.125f, dx, dz});
    }
  }
  return vertices;
}

STreeColours TreeColours(unsigned char const* bgra, int width, int height, int pitch)
{
  STreeColours colours{};
  int const slice = width / 8;
  for (int season = 0; season < 2; ++season)
  {
    // Sums of b, g, r and the count: per layer, and over the whole half.
    double sums[3][4] = {};
    for (int y = 0; bgra != nullptr && y < height; ++y)
      for (int x = season * width / 2; x < (season + 1) * width / 2; ++x)
      {
        unsigned char const* texel = bgra + static_cast<std::ptrdiff_t>(y) * pitch + 4 * x;
        if (texel[3] < 128)
          continue;
        int const at = slice > 0 ? x % (width / 2) / slice : -1;
        for (int s = 0; s < 3; ++s)
          if (s == 2 || at == COLOUR_SLICES[s])
          {
            for (int c = 0; c < 3; ++c)
              sums[s][c] += texel[c];
            sums[s][3] += 1.0;
          }
      }
    for (int layer = 0; layer < 2; ++layer)
    {
      double const* sum = sums[layer][3] > 0 ? sums[layer] : sums[2];
      float* out = colours.rgba[2 * season + layer];
      if (sum[3] > 0)
        for (int c = 0; c < 3; ++c)
          out[c] = static_cast<float>(sum[2 - c] / sum[3] / 255.0);
      else
        out[0] = 0.3f, out[1] = 0.5f, out[2] = 0.2f;
      out[3] = 1.0f;
    }
  }
  return colours;
}

namespace
{
// A pixel of a quad's forests that may grow a tree, in the order the quad's pixels are read.
// A null tree: the terrain names a tree type the definitions lack.
struct SForestPixel
{
  CPixel pixel;
  int province = 0;
  int treeDensity = 0;
  int type = 0;
  CTree const* tree = nullptr;
  CTerrain const* terrain = nullptr;
};

// The forest pixels of a quad. Reads only the map, so quads are scanned on the load workers.
std::vector<SForestPixel> QuadForestPixels(CMap const& map, std::map<CString, int> const& treeIndexByName, int quad,
                                           int quadsX)
{
  int const size = CProvinceManager::QUAD_SIZE;
  int const left = size * (quad % quadsX), top = size * (quad / quadsX);
  int const right = std::min(left + size, map.GetWidth()), bottom = std::min(top + size, map.GetHeight());
  std::vector<SForestPixel> forest;
  // Neighbouring pixels mostly share a terrain: its tree type is looked up when it changes.
  CTerrain const* lastTerrain = nullptr;
  CTree const* tree = nullptr;
  int type = -1;
  // A pixel's terrain and density depend on its slot byte alone, its province on its colour
  // alone: each slot is looked up once, and a colour the pixel before had is not searched again.
  struct SSlot
  {
    bool known = false;
    CTerrain const* forest = nullptr;  // null: no tree grows on the slot
    int density = 0;
  } slots[256];
  CTerrainSet const& terrains = map.GetTerrains();
  unsigned char lastColour[3] = {0, 0, 0};
  int lastId = 0;
  bool haveLast = false;
  for (int y = top; y < bottom; ++y)
  {
    unsigned char const* const terrainRow = map.GetTerrainRow(y);
    if (terrainRow == nullptr)
      continue;
    unsigned char const* const provinceRow = map.GetProvinceRow(y);
    for (int x = left; x < right; ++x)
    {
      SSlot& slot = slots[terrainRow[x]];
      if (!slot.known)
      {
        slot.known = true;
        CTerrain const* terrain = terrains.GetTerrain(terrainRow[x]);
        if (terrain != nullptr && !terrain->GetTree().IsEmpty())
        {
          slot.forest = terrain;
          slot.density = terrains.GetTreeDensity(terrainRow[x]);
        }
      }
      CTerrain const* terrain = slot.forest;
      if (terrain == nullptr)
        continue;
      int const density = slot.density;
      if (density <= 0)
        continue;
      int id = 0;
      if (provinceRow == nullptr)
        id = map.GetProvinceID(x, y);
      else
      {
        unsigned char const* colour = provinceRow + 3 * x;
        if (!haveLast || colour[0] != lastColour[0] || colour[1] != lastColour[1] || colour[2] != lastColour[2])
        {
          std::copy(colour, colour + 3, lastColour);
          lastId = map.GetProvinceID(x, y);
          haveLast = true;
        }
        id = lastId;
      }
      if (id < 0)
        continue;
      if (terrain != lastTerrain)
      {
        lastTerrain = terrain;
        tree = map.GetTree(terrain->GetTree());
        auto const found = tree != nullptr ? treeIndexByName.find(tree->GetName()) : treeIndexByName.end();
        type = found != treeIndexByName.end() ? found->second : -1;
      }
      forest.push_back(SForestPixel{CPixel(x, y), id, density, type, type >= 0 ? tree : nullptr, terrain});
    }
  }
  return forest;
}

// Which forest pixels of a quad keep a tree: one draw of the generator for each pixel of a known
// tree type, in order. A terrain naming a type the definitions lack is logged once.
std::vector<char> DrawQuadTrees(std::vector<SForestPixel> const& forest, CSimpleRandom& random,
                                std::set<CTerrain const*>& logged)
{
  std::vector<char> kept(forest.size(), 0);
  for (std::size_t n = 0; n < forest.size(); ++n)
  {
    SForestPixel const& f = forest[n];
    if (f.tree == nullptr)
    {
      // The terrain names a tree type the definitions lack: its forest stays bare.
      if (logged.insert(f.terrain).second)
        Log(__FILE__, __LINE__, LOG_ERROR) << "Terrain \"" << f.terrain->GetTag() << "\" names the tree type \""
                                           << f.terrain->GetTree() << "\", which the tree definitions lack"
                                           << std::endl;
      continue;
    }
    kept[n] = f.tree->GetDensity() >= random.GetNumber() ? 1 : 0;
  }
  return kept;
}

// Puts the kept forest pixels' trees into the quad's lists, per type and local province.
int PlantQuadTrees(CQRVMapCache const& cache, std::vector<SForestPixel> const& forest, std::vector<char> const& kept,
                   std::size_t types, int quad, int quadsX, SProvincesQuad& into)
{
  int const size = CProvinceManager::QUAD_SIZE;
  int const cx = size * (quad % quadsX) + size / 2, cy = size * (quad / quadsX) + size / 2;
  // Per tree type, per local province: the kept pixels.
  std::vector<std::vector<std::vector<SForestPixel const*>>> pixels(types);
  std::map<int, int> localOf;  // province id -> local number
  int lastProvince = 0, lastLocal = -1;
  for (std::size_t n = 0; n < forest.size(); ++n)
  {
    if (!kept[n])
      continue;
    SForestPixel const& f = forest[n];
    // Pixels of one province mostly follow each other: its local number is kept.
    if (f.province != lastProvince || lastLocal < 0)
    {
      auto const found = localOf.find(f.province);
      if (found == localOf.end())
      {
        lastLocal = static_cast<int>(localOf.size());
        localOf.emplace(f.province, lastLocal);
        into.treeLookup[lastLocal] = f.province;
      }
      else
        lastLocal = found->second;
      lastProvince = f.province;
    }
    int const local = lastLocal;
    auto& lists = pixels[static_cast<std::size_t>(f.type)];
    if (lists.size() <= static_cast<std::size_t>(local))
      lists.resize(static_cast<std::size_t>(local) + 1);
    lists[static_cast<std::size_t>(local)].push_back(&f);
  }
  std::size_t const locals = localOf.size();
  into.treePositions.assign(types, std::vector<std::vector<CVector3<float>>>(locals));
  into.treeClasses.assign(types, std::vector<std::vector<int>>(locals));
  for (std::size_t t = 0; t < types; ++t)
    for (std::size_t local = 0; local < pixels[t].size(); ++local)
      for (SForestPixel const* f : pixels[t][local])
      {
        CPixel const& p = f->pixel;
        into.treePositions[t][local].push_back(CVector3<float>(
            static_cast<float>(p.x - cx), cache.GetTopology(static_cast<float>(p.x), static_cast<float>(p.y)),
            static_cast<float>(p.y - cy)));
        into.treeClasses[t][local].push_back(4 - f->treeDensity);
        ++into.treeCount;
      }
  return into.treeCount;
}

std::size_t TreeTypes(std::map<CString, int> const& treeIndexByName)
{
  std::size_t types = 0;
  for (auto const& [name, index] : treeIndexByName)
    types = std::max(types, static_cast<std::size_t>(index) + 1);
  return types;
}
}  // namespace

int PlaceQuadTrees(CMap const& map, CQRVMapCache const& cache, std::map<CString, int> const& treeIndexByName,
                   int quad, int quadsX, CSimpleRandom& random, SProvincesQuad& into, std::set<CTerrain const*>& logged)
{
  std::vector<SForestPixel> const forest = QuadForestPixels(map, treeIndexByName, quad, quadsX);
  return PlantQuadTrees(cache, forest, DrawQuadTrees(forest, random, logged), TreeTypes(treeIndexByName), quad, quadsX,
                        into);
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

void CProvinceManager::CreateProvinceTrees()
{
  // A batch of quads at a time: their forests are read and their trees put in place on the load
  // workers; only the generator's draws run in quad order, so they fall as with one thread.
  // Three batches are in flight: while one worker makes the draws of a batch, the others read
  // the next batch's forests and plant the trees of the one before.
  if (_pQuads != nullptr && _pMapCache != nullptr)
  {
    constexpr int BATCH = 128, IN_FLIGHT = 3;
    int const quads = GetNumQuads();
    int const batches = (quads + BATCH - 1) / BATCH;
    std::size_t const types = TreeTypes(_TreeIndexByName);
    LoadWorkers::CPool pool(LoadWorkers::GetWorkers(quads));
    std::vector<std::vector<SForestPixel>> forests(static_cast<std::size_t>(IN_FLIGHT * BATCH));
    std::vector<std::vector<char>> kept(forests.size());
    auto quadsOf = [&](int batch) { return batch >= 0 && batch < batches ? std::min(BATCH, quads - batch * BATCH) : 0; };
    auto slot = [](int batch, int i) { return static_cast<std::size_t>(batch % IN_FLIGHT * BATCH + i); };
    for (int step = -1; step <= batches; ++step)
    {
      int const draws = quadsOf(step) > 0 ? 1 : 0, read = quadsOf(step + 1), planted = quadsOf(step - 1);
      pool.Run(draws + read + planted, [&](int, int task) {
        if (task < draws)
        {
          for (int i = 0; i < quadsOf(step); ++i)
            kept[slot(step, i)] = DrawQuadTrees(forests[slot(step, i)], _Random, _LoggedTreeTerrains);
        }
        else if (task < draws + read)
        {
          int const i = task - draws;
          forests[slot(step + 1, i)] = QuadForestPixels(_Map, _TreeIndexByName, (step + 1) * BATCH + i, _nQuadsX);
        }
        else
        {
          int const i = task - draws - read, q = (step - 1) * BATCH + i;
          PlantQuadTrees(*_pMapCache, forests[slot(step - 1, i)], kept[slot(step - 1, i)], types, q, _nQuadsX,
                         _pQuads[static_cast<std::size_t>(q)]);
        }
      });
      for (int i = 0; i < planted; ++i)
        _nMaxTreesPerQuad =
            std::max(_nMaxTreesPerQuad, _pQuads[static_cast<std::size_t>((step - 1) * BATCH + i)].treeCount);
    }
  }
  _TreeBuffers.clear();
  _TreeQuads.assign(TREE_BUFFERS, STreeQuad());
  for (int j = 0; j < TREE_BUFFERS; ++j)
  {
    _TreeBuffers.push_back(std::make_unique<CPrimitivesContainer>(false, CPrimitivesContainer::TRIANGLE_LIST));
    _TreeQuads[static_cast<std::size_t>(j)].firstVertex.assign(static_cast<std::size_t>(_nNumTreeTypes), 0);
    _TreeQuads[static_cast<std::size_t>(j)].vertexCount.assign(static_cast<std::size_t>(_nNumTreeTypes), 0);
  }
  CreateProvinceTreesGfxData();
  // One index list for every quad: each tree's cone as a fan of six triangles about its tip. A
  // quad holds at most 2,500 trees (17,500 vertices), so 16-bit indices reach them all.
  IDirect3DDevice9* device = _Graphics.GetDevice();
  _TreeIndices.Release();
  _TreeIndices.SetManaged(true);
  if (device != nullptr && _nMaxTreesPerQuad > 0 &&
      SUCCEEDED(_TreeIndices.CreateIndices(device, _nMaxTreesPerQuad * TREE_INDICES, true)))
    if (auto* indices = static_cast<uint16_t*>(_TreeIndices.LockIndices()))
    {
      for (int k = 0; k < _nMaxTreesPerQuad; ++k)
        for (int f = 0; f < TREE_SIDES; ++f)
        {
          int const tip = TREE_VERTICES * k;
          uint16_t const three[3] = {static_cast<uint16_t>(tip), static_cast<uint16_t>(tip + 1 + f),
                                     static_cast<uint16_t>(tip + 1 + (f + 1) % TREE_SIDES)};
          std::memcpy(indices + TREE_INDICES * k + 3 * f, three, sizeof three);
        }
      _TreeIndices.UnlockIndices();
    }
  _TreeTemplate = MakeTreeTemplate(_Random);
  _TreeColours.clear();
  for (int t = 0; t < _nNumTreeTypes; ++t)
  {
    IDirect3DTexture9* texture = t < _TreeTextures.GetSize() ? _Graphics.GetTextureHandler().GetTexture(_TreeTextures[t]) : nullptr;
    D3DSURFACE_DESC description{};
    D3DLOCKED_RECT locked{};
    if (texture != nullptr && SUCCEEDED(texture->GetLevelDesc(0, &description)) &&
        description.Format == D3DFMT_A8R8G8B8 && SUCCEEDED(texture->LockRect(0, &locked, nullptr, D3DLOCK_READONLY)) && locked.pBits != nullptr)
    {
      _TreeColours.push_back(TreeColours(static_cast<unsigned char const*>(locked.pBits),
                                         static_cast<int>(description.Width), static_cast<int>(description.Height),
                                         locked.Pitch));
      texture->UnlockRect(0);
    }
    else
      _TreeColours.push_back(TreeColours(nullptr, 0, 0, 0));
  }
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
  device->SetRenderState(D3DRS_ALPHABLENDENABLE, 0);
  effect->SetTechnique(_Effects.tree);
  UINT passes = 0;
  effect->Begin(&passes, 0);
  effect->BeginPass(0);
  // Opaque trees fade by their cover: a tree's area goes as the fade.
  effect->SetFloat(effect->GetParameterByName(nullptr, "vScale"), std::sqrt(static_cast<float>(alpha) / 255.0f));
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
    if (static_cast<std::size_t>(t) < _TreeColours.size())
      for (int c = 0; c < 4; ++c)
      {
        static char const* const names[4] = {"vSummerFoot", "vSummerCrown", "vWinterFoot", "vWinterCrown"};
        float const* rgba = _TreeColours[static_cast<std::size_t>(t)].rgba[c];
        D3DXVECTOR4 const colour(rgba[0], rgba[1], rgba[2], rgba[3]);
        if (D3DXHANDLE handle = effect->GetParameterByName(nullptr, names[c]))
          effect->SetVector(handle, &colour);
      }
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
      _TreeBuffers[j]->Render(device, buffer.firstVertex[static_cast<std::size_t>(t)], count, _TreeIndices,
                              count / TREE_VERTICES * TREE_INDICES / 3);
      _nTreesDrawn += count / TREE_VERTICES;
      ++_nDrawCalls;
    }
  }
  effect->CommitChanges();
  effect->EndPass();
  effect->End();
}
