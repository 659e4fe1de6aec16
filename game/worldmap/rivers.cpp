/*
 * Turns the river bitmap into textured ribbons and draws them with the river effect. FindRivers
 * fills _Rivers with pixel paths, CreateRivers turns each path into vertices and a rectangle, and
 * Render draws the stored meshes, so the three have to run in that order. The constructor does the
 * first two, and when graphics is given it also loads the textures and the effect and drops the
 * paths, as drawing reads just _Meshes and _Boxes. Those two vectors share one index per river and
 * must grow together.
 */
#include "game/worldmap/rivers.h"

#include <cmath>
#include <cstring>

#include "engine/graphics/displaywindow.h"
#include "engine/graphics/effecthandler.h"
#include "engine/graphics/primitivescontainer.h"
#include "engine/graphics/texturehandler.h"
#include "game/map/map.h"
#include "game/rules/terrain.h"
#include "game/worldmap/borders.h"
#include "game/worldmap/qrvcamera.h"
#include "game/worldmap/qrvgraphics.h"
#include "game/worldmap/qrvmapcache.h"
#include "platform/d3d9/d3d9.h"
#include "platform/d3dxeffect/d3dx9effect.h"
#include "platform/d3dxmath/d3dxmath.h"

using namespace Windows;

namespace
{
constexpr float EXTRA_HEIGHT = 0.2f, X_OFFSET = -1.0f, Z_OFFSET = -1.0f;
constexpr float TENSION = -0.4f;
// Slightly above WATER_HEIGHT (0.15), so a vertex set to water level passes the <= test despite
// float rounding.
constexpr float FLAT_THRESHOLD = 0.151f;
// Samples sit at u = 0, 1/6 and so on up to 1, so both ends of a segment are included and its last
// sample falls on the same point as the first of the next segment.
constexpr int SAMPLES = 7;
constexpr int RIVER_START = 0, JUNCTION = 1, FIRST_WIDTH = 2, LAST_WIDTH = 12;

struct SPoint
{
  float x = 0.0f, z = 0.0f;
};
SPoint operator-(SPoint a, SPoint b) { return {a.x - b.x, a.z - b.z}; }
SPoint operator+(SPoint a, SPoint b) { return {a.x + b.x, a.z + b.z}; }

// The cardinal spline's weights at u for the points A, B, C, D.
void Weights(float u, float w[4])
{
  // With TENSION at -0.4, s is 0.7. The weights sum to 1 for any u and are (0, 1, 0, 0) at u = 0
  // and (0, 0, 1, 0) at u = 1, so the curve passes through B and C while A and D just bend it.
  float const s = (1.0f - TENSION) / 2.0f;
  float const u2 = u * u, u3 = u2 * u;
  w[0] = -s * u3 + 2.0f * s * u2 - s * u;
  w[1] = (2.0f - s) * u3 + (s - 3.0f) * u2 + 1.0f;
  w[2] = (s - 2.0f) * u3 + (3.0f - 2.0f * s) * u2 + s * u;
  w[3] = s * u3 - s * u2;
}

D3DXMATRIX ToD3D(CMatrix4<float> const& matrix)
{
  D3DXMATRIX out;
  // Copies the 16 floats as they lie, so both types must keep the same layout, with the
  // translation in the fourth row.
  std::memcpy(static_cast<void*>(out.m), matrix.m, sizeof out.m);
  return out;
}
}  // namespace

std::vector<int> RiverWrapShifts(CRect<int> const& view, CRect<int> const& box, int mapWidth)
{
  std::vector<int> shifts;
  // On a map 100 wide, a view from -5 to 5 misses a box from 97 to 99 as it stands, but shift -100
  // moves the box to -3 to -1 and is kept. The vertical test ignores the shift because the map
  // does not wrap north-south. An empty result means the river is out of view.
  for (int shift : {0, mapWidth, -mapWidth})
    if (view.GetLeft() <= box.GetRight() + shift && box.GetLeft() + shift <= view.GetRight() &&
        view.GetTop() <= box.GetBottom() && box.GetTop() <= view.GetBottom())
      shifts.push_back(shift);
  return shifts;
}

CRiverManager::CRiverManager(CQRVGraphics* graphics, CMap const& map, CQRVMapCache const& cache,
                             CBorderManager const* borders)
    : _pGraphics(graphics), _Map(map), _Cache(cache), _pBorders(borders), _pRandom(std::make_unique<CSimpleRandom>())
{
  // Must come before CreateRivers, which draws one number per spline sample; a different seed or
  // drawing order changes the ribbons' widths.
  _pRandom->Seed(42);
  FindRivers();
  CreateRivers();
  if (_pGraphics == nullptr)
    return;
  _nRiverBodyTexture = AddMapDataTexture(*_pGraphics, map, "/terrain/river_body.tga");
  _nRiverMovementTexture = AddMapDataTexture(*_pGraphics, map, "/terrain/river_movement.tga");
  _nWaterColourTexture = AddMapDataTexture(*_pGraphics, map, "/terrain/colormap_water.dds");
  // The ribbons are built by now. A later CreateRivers call would find no paths unless FindRivers
  // has run again.
  _Rivers.clear();
  CEffectHandler& effects = _pGraphics->GetEffectHandler();
  CEffectHandler const& lookup = effects;
  _pEffect = lookup.GetEffect(effects.AddEffect(GraphicsDataFile("\\FX\\river.fx"), CString("RiverShader"),
                                                _pGraphics->GetDevice()));
}

CRiverManager::~CRiverManager()
{
  _Meshes.clear();
  _Rivers.clear();
  if (_pGraphics == nullptr)
    return;
  CTextureHandler& textures = _pGraphics->GetTextureHandler();
  for (int id : {_nRiverBodyTexture, _nRiverMovementTexture, _nWaterColourTexture})
    if (id >= 0)
      textures.RemoveTexture(id);
}

std::size_t CRiverManager::Bit(int x, int y) const
{
  // Numbers pixels row by row: on a map 100 wide, (3, 2) is bit 203. There is no range check, so
  // callers test the bounds first.
  return static_cast<std::size_t>(y) * static_cast<std::size_t>(_Map.GetWidth()) + static_cast<std::size_t>(x);
}

int CRiverManager::RiverAt(int x, int y) const
{
  // 255 is no start, junction or width value, so the tests in FindOneRiver reject an outside pixel
  // before they index the used bits with it.
  if (x < 0 || y < 0 || x >= _Map.GetWidth() || y >= _Map.GetHeight())
    return 255;
  return _Map.GetRiver(CPixel(x, y));
}

bool CRiverManager::IsWater(int x, int y) const
{
  CTerrain const* terrain = _Map.GetTerrain(CPixel(x, y));
  // A pixel without terrain counts as land here, whereas waterAt in CreateOneRiver counts it as
  // water.
  return terrain != nullptr && terrain->IsWater();
}

void CRiverManager::FindRivers()
{
  _Rivers.clear();
  // Shared by all rivers of this pass, so a pixel taken by one river is closed to those traced
  // after it, and the order of the starts matters.
  std::vector<bool> used(static_cast<std::size_t>(_Map.GetWidth()) * static_cast<std::size_t>(_Map.GetHeight()));
  for (CPixel const& start : _Cache.GetRiverStarts())
  {
    if (RiverAt(start.x, start.y) != RIVER_START)
      continue;
    used[Bit(start.x, start.y)] = true;
    // A start's bitmap value carries no width, so it gets code 1.
    std::deque<SRiverPixel> river{SRiverPixel{start, 1}};
    FindOneRiver(river, used);
    _Rivers.push_back(std::move(river));
  }
}

// Walks pixel by pixel until it enters water or has no open neighbour. If it did not reach water
// it then looks for a junction beside its last pixel, and a path that ends without one is
// lengthened by a pixel. The caller must have put the start in the river and marked it used.
void CRiverManager::FindOneRiver(std::deque<SRiverPixel>& river, std::vector<bool>& used) const
{
  enum EMove { NONE, EAST, WEST, SOUTH, NORTH };
  int x = river.back().pixel.x, y = river.back().pixel.y;
  EMove d = NONE;
  bool horizontal = false;
  auto inside = [&](int px, int py) { return px >= 0 && py >= 0 && px < _Map.GetWidth() && py < _Map.GetHeight(); };
  // A river pixel not yet used by any river.
  auto open = [&](int px, int py) {
    int const v = RiverAt(px, py);
    return v >= FIRST_WIDTH && v <= LAST_WIDTH && !used[Bit(px, py)];
  };
  auto junction = [&](int px, int py) { return RiverAt(px, py) == JUNCTION && !used[Bit(px, py)]; };
  auto append = [&](int px, int py, int width) {
    river.push_back(SRiverPixel{CPixel(px, py), width});
    if (inside(px, py))
      used[Bit(px, py)] = true;
  };
  bool stopped = false;
  for (;;)
  {
    EMove moved = NONE;
    // Directions are tried in a fixed order, so at a fork the first open one wins and this river
    // leaves the other branch alone.
    if (d != WEST && open(x + 1, y))
      moved = EAST;
    else if (d != EAST && open(x - 1, y))
      moved = WEST;
    else if (d != NORTH && open(x, y + 1))
      moved = SOUTH;
    else if (d != SOUTH && open(x, y - 1))
      moved = NORTH;
    if (moved == NONE)
      break;
    int const nx = x + (moved == EAST) - (moved == WEST), ny = y + (moved == SOUTH) - (moved == NORTH);
    bool const water = IsWater(nx, ny);
    // Going (5,5), (6,5), (6,6) drops (6,5), so the spline sees a diagonal instead of a stair. The
    // dropped pixel stays marked as used. The size test keeps the start from being removed, and a
    // step into water keeps its corner.
    if ((moved == SOUTH || moved == NORTH) && horizontal && !water && river.size() > 1)
      river.pop_back();  // the corner of a step
    append(nx, ny, RiverAt(nx, ny) - FIRST_WIDTH);
    x = nx, y = ny, d = moved;
    horizontal = moved == EAST || moved == WEST;
    if (water)
    {
      stopped = true;
      break;
    }
  }
  if (!stopped)
  {
    auto width = [&] { return river.back().width; };
    // The pixel beyond a junction is only taken inside the map.
    auto beyond = [&](int px, int py, int w) {
      // Not marked as used, so another river can still be traced through this pixel.
      if (inside(px, py))
        river.push_back(SRiverPixel{CPixel(px, py), w});
    };
    // A junction's value carries no width, so it takes the code of the pixel before it. Setting d
    // to NONE records that the path already has its ending.
    if (junction(x + 1, y))
    {
      int const w = width();
      append(x + 1, y, w);
      beyond(x + 2, y, w);
      d = NONE;
    }
    if (junction(x - 1, y))
    {
      int const w = width();
      x -= 1;
      append(x, y, w);
      beyond(x - 1, y, w);
      d = NONE;
    }
    if (junction(x, y + 1))
    {
      int const w = width();
      y += 1;
      append(x, y, w);
      beyond(x, y + 1, w);
      d = NONE;
    }
    if (junction(x, y - 1))
    {
      int const w = width();
      y -= 1;
      append(x, y, w);
      beyond(x, y - 1, w);
      return;
    }
    // Also taken by a start with no open neighbour, whose path stays a single pixel and yields no
    // vertices.
    if (d == NONE)
      return;
  }
  // Carries the path one pixel further in its last direction with the same width, so a river
  // reaching (0,7) westward ends at (-1,7). This point may lie off the map, and it is neither
  // looked up nor marked here.
  SRiverPixel end = river.back();
  end.pixel.x += (d == EAST) - (d == WEST);
  end.pixel.y += (d == SOUTH) - (d == NORTH);
  river.push_back(end);
}

int CRiverManager::CreateRivers()
{
  _Meshes.clear();
  _Vertices.clear();
  _Boxes.clear();
  for (int i = 0; i < static_cast<int>(_Rivers.size()); ++i)
    CreateOneRiver(i);
  return static_cast<int>(_Rivers.size());
}

void CRiverManager::CreateOneRiver(int index)
{
  std::deque<SRiverPixel> const& river = _Rivers[static_cast<std::size_t>(index)];
  int const n = static_cast<int>(river.size());
  // The path must not be empty; FindRivers ensures this by putting the start in first.
  CRect<int> box(river.front().pixel.x, river.front().pixel.y, 1, 1);
  for (int k = 1; k < n; ++k)
  {
    CPixel const& p = river[static_cast<std::size_t>(k)].pixel;
    if (p.x < box.GetLeft())
      box.SetLeft(p.x);
    if (p.x > box.GetRight())
      box.SetRight(p.x);
    if (p.y < box.GetTop())
      box.SetTop(p.y);
    if (p.y > box.GetBottom())
      box.SetBottom(p.y);
  }

  std::vector<SRiverVertex> vertices;
  vertices.reserve(static_cast<std::size_t>(6 * n) * 2);
  auto point = [&](int k) {
    CPixel const& p = river[static_cast<std::size_t>(k)].pixel;
    return SPoint{static_cast<float>(p.x), static_cast<float>(p.y)};
  };
  auto widthOf = [&](int k) { return static_cast<float>(river[static_cast<std::size_t>(k)].width); };
  auto topology = [&](float x, float z) { return _Cache.GetTopology(x + X_OFFSET, z + Z_OFFSET) + EXTRA_HEIGHT; };
  auto waterAt = [&](float x, float z) {
    // Adding 0.5 before the cast picks the nearest pixel, so 4.6 becomes 5.
    CTerrain const* terrain = _Map.GetTerrain(CPixel(static_cast<int>(x + 0.5f), static_cast<int>(z + 0.5f)));
    return terrain == nullptr || terrain->IsWater();
  };
  if (n >= 2)
  {
    // The spline needs a neighbour on each side of a segment, so the first one gets a point
    // mirrored from the second pixel: (5,5), (6,5) gives A = (4,5). The last segment extends D the
    // same way.
    SPoint A = point(0) - (point(1) - point(0));
    float wA = 1.0f;
    bool leftWater = false, rightWater = false;
    int m = 0;
    SPoint direction{1.0f, 0.0f};
    for (int k = 1; k < n; ++k)
    {
      SPoint const B = point(k - 1), C = point(k);
      float const wB = widthOf(k - 1), wC = widthOf(k);
      SPoint D;
      float wD;
      if (k + 1 < n)
        D = point(k + 1), wD = widthOf(k + 1);
      else
        D = C + (C - B), wD = wC + (wC - wB);
      auto value = [&](float u) {
        float w[4];
        Weights(u, w);
        return SPoint{w[0] * A.x + w[1] * B.x + w[2] * C.x + w[3] * D.x, w[0] * A.z + w[1] * B.z + w[2] * C.z + w[3] * D.z};
      };
      bool const first = k == 1;
      for (int j = 0; j < SAMPLES; ++j)
      {
        float const u = static_cast<float>(j) / 6.0f;
        // At the last sample N lies at u = 7/6, past the segment's end; it serves just to give a
        // direction there.
        SPoint const M = value(u), N = value(static_cast<float>(j + 1) / 6.0f);
        SPoint const delta = N - M;
        float const length = std::sqrt(delta.x * delta.x + delta.z * delta.z);
        // Two equal samples keep the direction before them.
        if (length > 0.0f)
          direction = {delta.x / length, delta.z / length};
        // A quarter turn of the direction: heading along +x, the side is +z, so L lies at larger z
        // than R.
        SPoint const side{-direction.z, direction.x};
        float weights[4];
        Weights(u, weights);
        float const code = weights[0] * wA + weights[1] * wB + weights[2] * wC + weights[3] * wD;
        // Drawn before the shortcut below, so the copied pair uses up a number too; moving this
        // line would change the widths that follow.
        float const r = _pRandom->GetNumber();
        // Code 3 with r = 0.5 gives 0.3 + 0.2 + 0 = 0.5 map pixels.
        float const width = (code * 0.1f + 0.2f) + (r * 0.1f - 0.05f);
        // Later segments begin where the one before ended, so its last pair is repeated with new
        // first texture coordinates instead of being computed again. That keeps the edges joined,
        // without a jump from a fresh random width.
        if (j == 0 && vertices.size() > 2)
        {
          SRiverVertex left = vertices[vertices.size() - 2], right = vertices[vertices.size() - 1];
          left.u0 = 1.0f, left.v0 = 0.5f;
          right.u0 = 0.0f, right.v0 = 0.5f;
          vertices.push_back(left);
          vertices.push_back(right);
          continue;
        }
        SPoint const L{M.x + side.x * width / 2.0f, M.z + side.z * width / 2.0f};
        SPoint const R{M.x - side.x * width / 2.0f, M.z - side.z * width / 2.0f};
        float hL = topology(L.x, L.z), hM = topology(M.x, M.z), hR = topology(R.x, R.z);
        bool const tL = waterAt(L.x, L.z), tR = waterAt(R.x, R.z);
        // The water flags last for the whole river: once a bank has touched water, its own height
        // stays at water level from there on.
        hL = leftWater || tL ? WATER_HEIGHT : std::max(hL, WATER_HEIGHT);
        hR = rightWater || tR ? WATER_HEIGHT : std::max(hR, WATER_HEIGHT);
        // Until both banks have met water, neither may lie below the centre's height. The flags
        // still hold the state before this sample, so the sample where the second bank first
        // touches water is raised too, and the ribbon drops to water level from the next one.
        if (!(leftWater && rightWater))
        {
          hL = std::max(hM, hL);
          hR = std::max(hM, hR);
        }
        leftWater = leftWater || tL;
        rightWater = rightWater || tR;
        auto add = [&](SPoint const& at, float h, float u0, float v1) {
          SRiverVertex vertex{at.x, h, at.z, u0, first ? static_cast<float>(j) / 14.0f : 0.5f, u0, v1};
          // Vertices alternate left and right, so the second last is the previous one on the same
          // bank. When both are at water level the new one is put on top of it, which shrinks the
          // strip to zero area and ends the visible ribbon at the shore.
          if (vertices.size() >= 2 && vertices[vertices.size() - 2].y <= FLAT_THRESHOLD && h <= FLAT_THRESHOLD)
          {
            SRiverVertex const& before = vertices[vertices.size() - 2];
            vertex.x = before.x, vertex.y = before.y, vertex.z = before.z;
          }
          vertices.push_back(vertex);
        };
        // m runs on across segments and skips repeated pairs, so the second texture coordinate
        // keeps growing along the river: 0/7 and 1/7 for the first pair, 2/7 and 3/7 for the next.
        add(L, hL, 1.0f, static_cast<float>(m) / 7.0f);
        add(R, hR, 0.0f, static_cast<float>(m + 1) / 7.0f);
        m += 2;
      }
      A = B, wA = wB;
    }
  }

  // Every path through the rest of the method adds exactly one entry to _Meshes, a null one
  // without a device, so the indexes stay aligned.
  _Boxes.push_back(box);
  if (_pGraphics == nullptr || _pGraphics->GetDevice() == nullptr)
  {
    _Vertices.push_back(std::move(vertices));
    _Meshes.push_back(nullptr);
    return;
  }
  auto mesh = std::make_unique<CPrimitivesContainer>(true, CPrimitivesContainer::TRIANGLE_STRIP);
  if (vertices.size() >= 3 &&
      mesh->CreateVertices(_pGraphics->GetDevice(), static_cast<int>(vertices.size()), sizeof(SRiverVertex),
                           RIVER_VERTEX_FORMAT, false, false) == 0)
    if (void* data = mesh->LockVertices())
    {
      std::memcpy(data, vertices.data(), vertices.size() * sizeof(SRiverVertex));
      mesh->UnlockVertices();
    }
  _Meshes.push_back(std::move(mesh));
}

void CRiverManager::Render(CQRVCamera const* camera, CDisplayWindow* window, float time)
{
  // Reset before the early return, so a frame that cannot draw reports 0.
  _nDrawn = 0;
  if (_pGraphics == nullptr || _pEffect == nullptr || camera == nullptr || window == nullptr)
    return;
  IDirect3DDevice9* device = _pGraphics->GetDevice();
  ID3DXEffect* effect = _pEffect;
  // Ribbons leave the depth buffer unchanged while they are drawn; writing is switched on again at
  // the end.
  device->SetRenderState(D3DRS_ZWRITEENABLE, 0);
  CCamera const& view = window->GetCamera();
  float const px = camera->Get2dPosition().x, py = camera->Get2dPosition().y;
  CMatrix4<float> world;
  // Moves the world so that the camera's map position is the origin: with the camera at (100, 40),
  // a vertex at x 103, z 41 lands at 3, 1.
  world.m[3][0] = -px;
  world.m[3][2] = -py;
  effect->SetTechnique(effect->GetTechniqueByName("RiverShader"));
  UINT passes = 0;
  effect->Begin(&passes, 0);
  effect->BeginPass(0);
  auto matrix = [&](char const* name, CMatrix4<float> const& m) {
    if (D3DXHANDLE handle = effect->GetParameterByName(nullptr, name))
    {
      D3DXMATRIX const d = ToD3D(m);
      effect->SetMatrix(handle, &d);
    }
  };
  auto texture = [&](char const* name, IDirect3DBaseTexture9* t) {
    if (D3DXHANDLE handle = effect->GetParameterByName(nullptr, name))
      effect->SetTexture(handle, t);
  };
  CTextureHandler& textures = _pGraphics->GetTextureHandler();
  auto byId = [&](int id) -> IDirect3DBaseTexture9* { return id >= 0 ? textures.GetTexture(id) : nullptr; };
  matrix("WorldMatrix", world);
  matrix("ViewMatrix", view.GetViewMatrix());
  matrix("ProjectionMatrix", view.GetProjectionMatrix());
  texture("tex0", byId(_nRiverBodyTexture));
  texture("tex1", byId(_nRiverMovementTexture));
  texture("tex2", _pBorders != nullptr ? _pBorders->GetDirectionsTexture() : nullptr);
  texture("tex3", byId(_nWaterColourTexture));
  matrix("AbsoluteWorldMatrix", CMatrix4<float>());
  if (D3DXHANDLE handle = effect->GetParameterByName(nullptr, "vTime"))
    effect->SetFloat(handle, time);
  if (D3DXHANDLE handle = effect->GetParameterByName(nullptr, "vTextureSize"); handle != nullptr && _pBorders != nullptr)
  {
    D3DXVECTOR4 const size(static_cast<float>(_pBorders->GetTextureWidth()),
                           static_cast<float>(_pBorders->GetTextureHeight()), 0.0f, 0.0f);
    effect->SetVector(handle, &size);
  }
  effect->CommitChanges();
  int const cw = camera->GetCullingWidth(), ch = camera->GetCullingHeight();
  // Centred on the camera in map pixels: at x 100 with a culling width of 50, the left edge is 75.
  CRect<int> const view2d(static_cast<int>(px - static_cast<float>(cw / 2)), static_cast<int>(py - static_cast<float>(ch / 2)),
                          cw, ch);
  // The shift the effect's WorldMatrix currently holds. It carries over from river to river, so
  // the matrix is set again just when the shift changes, including back to 0.
  int placedShift = 0;
  for (std::size_t i = 0; i < _Meshes.size(); ++i)
  {
    if (_Meshes[i] == nullptr || _Meshes[i]->IsEmpty())
      continue;
    for (int shift : RiverWrapShifts(view2d, _Boxes[i], _Map.GetWidth()))
    {
      if (shift != placedShift)
      {
        CMatrix4<float> placed = world;
        placed.m[3][0] += static_cast<float>(shift);
        matrix("WorldMatrix", placed);
        // Inside an open pass, changed parameters reach the device only through this call; without
        // it the copy would be drawn at the previous place.
        effect->CommitChanges();
        placedShift = shift;
      }
      _Meshes[i]->Render(device);
      ++_nDrawn;
    }
  }
  effect->EndPass();
  effect->End();
  device->SetRenderState(D3DRS_ZENABLE, 1);
  device->SetRenderState(D3DRS_ZWRITEENABLE, 1);
}
