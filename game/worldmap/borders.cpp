/*
 * Works out the map's borders as four bytes per cell (province borders, shade, country borders,
 * corner code) and packs them into the colours of one render-target texture that shaders read.
 * FillBitmap derives the bytes from the map, UpdateBitmapBytes refreshes shade and country and
 * marks changed cells, and FillTexture and DrawUpdate paint them. The first painting is put off so
 * that a full update can be merged with it, and that update may even run ahead on another thread.
 * Code that touches the bytes, marks or texture must therefore settle this pending work first,
 * through DrawBuild or DropPrepared.
 */
#include "game/worldmap/borders.h"

#include <algorithm>
#include <cstring>
#include <future>
#include <limits>
#include <system_error>

#include "engine/foundation/exception.h"
#include "engine/foundation/system.h"
#include "engine/frame/directorysettings.h"
#include "engine/graphics/displaywindow.h"
#include "engine/graphics/effecthandler.h"
#include "engine/graphics/texturehandler.h"
#include "game/country/countrytag.h"
#include "game/map/loadworkers.h"
#include "game/map/map.h"
#include "game/map/province.h"
#include "game/map/provincetemplate.h"
#include "game/state/gamestate.h"
#include "game/worldmap/qrvcamera.h"
#include "game/worldmap/qrvgraphics.h"
#include "game/worldmap/qrvmapcache.h"
#include "platform/d3d9/d3d9.h"
#include "platform/d3dxeffect/d3dx9effect.h"
#include "platform/d3dxmath/d3dxmath.h"

using namespace Windows;

// Both switches are shared by all managers and read when UpdateBitmapBytes works out the shade:
// off, terra incognita or fog no longer counts there. FillBitmap does not consult them.
bool CBorderManager::s_bTI = true;
bool CBorderManager::s_bFOW = true;

namespace
{
constexpr float OFFSET_X = 0.3f;
constexpr float WATER_BORDER_Y = 0.31f;
constexpr float V_EXTRA = 0.0293f, U_EXTRA = 0.0f;
constexpr unsigned int TEXEL_FORMAT = 0x42, SCREEN_FORMAT = 0x102;
constexpr int UNKNOWN_OWNER = std::numeric_limits<int>::min();

// A neighbour of the border passes: its offset, its bit and the corner-cut flags of its own
// pixel that forbid a border on that side.
struct SNeighbour
{
  int dx, dy;
  uint8_t bit, mask;
};
// East, west, next row, previous row. One border is bit 1 in the left cell and bit 2 in the right
// one, or 4 in the upper and 8 in the lower. ApplyDiagonals and the carrying steps use these
// numbers directly, so the bits cannot be changed here alone.
constexpr SNeighbour NEIGHBOURS[4] = {{1, 0, 1, 0x0E}, {-1, 0, 2, 0x0B}, {0, 1, 4, 0x0A}, {0, -1, 8, 0x0F}};

// The smallest power of two that is at least n, and 1 for n up to 1: 5616 gives 8192.
int PowerOfTwo(int n)
{
  int p = 1;
  while (p < n)
    p *= 2;
  return p;
}

// The next multiple of 16, leaving exact ones alone: 5617 gives 5632, and 5632 stays.
int RoundUp16(int n) { return (n + 15) / 16 * 16; }

// Calls rows(band, from, to) over the rows top .. bottom - 1 in bands: on the load workers when
// the area is large, else at once on this thread as band 0. Returns the number of bands.
constexpr int BAND_ROWS = 64, PARALLEL_CELLS = 1 << 18;

// Bands may run at the same time, so a callback must write to nothing another band uses. 130 rows
// make bands of 64, 64 and 2. A caller with one list per band must also accept the whole range
// arriving as band 0.
template <class F>
int ForRowBands(int top, int bottom, int width, F const& rows)
{
  int const bands = (bottom - top + BAND_ROWS - 1) / BAND_ROWS;
  // Widened before multiplying, so that a large area cannot overflow an int.
  if (static_cast<long long>(bottom - top) * width < PARALLEL_CELLS || LoadWorkers::GetWorkers(bands) < 2)
  {
    rows(0, top, bottom);
    return 1;
  }
  // The worker's number is ignored: results are filed by band, which makes them independent of
  // which thread ran what.
  LoadWorkers::Run(bands, [&](int, int band) {
    int const from = top + band * BAND_ROWS;
    rows(band, from, std::min(from + BAND_ROWS, bottom));
  });
  return bands;
}

D3DXMATRIX ToD3D(CMatrix4<float> const& matrix)
{
  D3DXMATRIX out;
  std::memcpy(static_cast<void*>(out.m), matrix.m, sizeof out.m);
  return out;
}

// The columns reach one beyond the rectangle on each side and include the right end, unlike the
// rows: left 10 and right 20 give columns 9 to 20, where the passes visit 10 to 19.
SDrawnArea DrawnArea(CRect<int> const& r, int width, int height)
{
  return {std::max(r.GetTop(), 0), std::min(r.GetBottom(), height), std::max(r.GetLeft() - 1, 0),
          std::min(r.GetRight(), width - 1)};
}

// The colour the fill clears the texture to.
constexpr uint32_t CLEAR_COLOUR = 0x4000u;

// A template without a province counts as owner 0, the same value the owner table in
// UpdateBitmapBytes gives it.
int OwnerOf(CMap const& map, CProvinceTemplate const* province)
{
  CProvince const* p = map.GetProvince(province->GetID());
  return p != nullptr ? p->GetOwner().GetIndex() : 0;
}
}  // namespace

// Joins neighbouring cells of one colour into a single quad: cells 5, 6 and 7 of a row become one
// quad from 5 to 8. This works for cells that come left to right; in another order the picture is
// the same but takes more quads.
void CTexelBatch::Add(int x, int y, uint32_t colour)
{
  if (y == m_nRunY && x == m_nRunEnd && colour == m_nRunColour)
  {
    ++m_nRunEnd;
    return;
  }
  CloseRun();
  m_nRunX = x, m_nRunEnd = x + 1, m_nRunY = y, m_nRunColour = colour;
}

void CTexelBatch::AddBlock(int x, int end, int y, int rows, uint32_t colour)
{
  // An open run is written out first, so the quads keep the order of the calls.
  CloseRun();
  Quad(x, end, y, rows, colour);
}

void CTexelBatch::CloseRun()
{
  if (m_nRunY < 0)
    return;
  int const y = m_nRunY;
  // Cleared before Quad is called, because Quad may Flush and Flush calls CloseRun again; with the
  // run still open it would be added once more.
  m_nRunY = -1;
  Quad(m_nRunX, m_nRunEnd, y, 1, m_nRunColour);
}

void CTexelBatch::Quad(int x, int end, int y, int rows, uint32_t c)
{
  // Row y lies between flipY - y and one above; the rows below it go down from there.
  float const left = static_cast<float>(x) + OFFSET_X, right = static_cast<float>(end) + OFFSET_X;
  // The projection's y points up, so rows are turned over here. With flipY 2047, row 10 and three
  // rows, the quad spans 2035 to 2038, and row 0 ends at 2048, the top of the texture.
  float const top = m_vFlipY - static_cast<float>(y + rows - 1), bottom = m_vFlipY - static_cast<float>(y) + 1.0f;
  STexelVertex const quad[6] = {{left, top, 0, c},  {right, top, 0, c},    {right, bottom, 0, c},
                                {left, top, 0, c},  {right, bottom, 0, c}, {left, bottom, 0, c}};
  m_Vertices.insert(m_Vertices.end(), std::begin(quad), std::end(quad));
  // Keeps a single draw within MAX_QUADS quads; drawing goes on with an empty list.
  if (m_Vertices.size() >= static_cast<std::size_t>(MAX_QUADS) * 6)
    Flush();
}

// Has to be called after the last cell, or the open run and the collected quads are lost. Without
// a device the vertices go to m_Drawn and still count as a draw call.
void CTexelBatch::Flush()
{
  CloseRun();
  // Also true when CloseRun has just filled the list to its limit and the nested Flush has drawn
  // it.
  if (m_Vertices.empty())
    return;
  if (m_pDevice != nullptr)
  {
    m_pDevice->SetFVF(TEXEL_FORMAT);
    m_pDevice->DrawPrimitiveUP(D3DPT_TRIANGLELIST, static_cast<UINT>(m_Vertices.size() / 3), m_Vertices.data(),
                               sizeof(STexelVertex));
  }
  else
    m_Drawn.insert(m_Drawn.end(), m_Vertices.begin(), m_Vertices.end());
  ++m_nDrawCalls;
  m_Vertices.clear();
}

// Builds the rectangle around the camera, cut off at the map's edge, and a second one in vertices
// 6 to 11 for the part across the seam. With width 1000, a culling width of 200 and px = 950, the
// first spans x from -100 to 50 and the second 50 to 100, starting again at u = 0.
SWaterBorderQuad MakeWaterBorderQuad(float px, float py, int cullingWidth, int cullingHeight, int width,
                                     int textureWidth, int textureHeight)
{
  SWaterBorderQuad quad;
  int const halfW = cullingWidth / 2, halfH = cullingHeight / 2;
  float const tw = static_cast<float>(textureWidth), th = static_cast<float>(textureHeight);
  float right = static_cast<float>(halfW), left = static_cast<float>(halfW);
  if (static_cast<float>(halfW) + px >= static_cast<float>(width))
  {
    quad.wrap = EBorderWrap::EAST;
    right = static_cast<float>(static_cast<int>(static_cast<float>(width) - px));
  }
  if (px - static_cast<float>(halfW) <= 0.0f)
  {
    quad.wrap = EBorderWrap::WEST;
    left = static_cast<float>(static_cast<int>(px));
  }
  float const y = WATER_BORDER_Y;
  float const zNear = static_cast<float>(30 - halfH), zFar = static_cast<float>(halfH + 30);
  // Half a texel is added so that the coordinates refer to the middle of a texel.
  float const vTop = (py + 0.5f) / th - static_cast<float>(halfH) / th + V_EXTRA;
  float const vBottom = vTop + static_cast<float>(cullingHeight) / th;
  float const uLeft = (px + 0.5f) / tw - left / tw + U_EXTRA;
  float const uRight = uLeft + (left + right) / tw;
  SScreenVertex* v = quad.vertices;
  v[0] = {-left, y, zNear, uLeft, vTop};
  v[1] = {-left, y, zFar, uLeft, vBottom};
  v[2] = {right, y, zFar, uRight, vBottom};
  v[3] = v[0];
  v[4] = v[2];
  v[5] = {right, y, zNear, uRight, vTop};
  float const hw = static_cast<float>(halfW);
  if (quad.wrap == EBorderWrap::EAST)
  {
    float const u1 = (hw - right) / tw;
    v[6] = {right, y, zNear, 0.0f, vTop};
    v[7] = {right, y, zFar, 0.0f, vBottom};
    v[8] = {hw, y, zFar, u1, vBottom};
    v[9] = v[6];
    v[10] = v[8];
    v[11] = {hw, y, zNear, u1, vTop};
  }
  else if (quad.wrap == EBorderWrap::WEST)
  {
    // The map's right edge lies at width / tw, short of u = 1 when the texture is wider: 5617
    // cells in 8192 texels end near 0.686. Texture wrapping would show the empty part, hence the
    // separate rectangle ending at uw.
    float const uw = static_cast<float>(width) / tw, u0 = uw - (hw - left) / tw;
    v[6] = {-hw, y, zNear, u0, vTop};
    v[7] = {-hw, y, zFar, u0, vBottom};
    v[8] = {-left, y, zFar, uw, vBottom};
    v[9] = v[6];
    v[10] = v[8];
    v[11] = {-left, y, zNear, uw, vTop};
  }
  return quad;
}

// A map with its own folder, or a run without directory settings, takes the file from that folder
// or from "map". Otherwise the mod's action decides between the mod's and the original directory.
int AddMapDataTexture(CQRVGraphics& graphics, CMap const& map, CString const& name)
{
  CTextureHandler& textures = graphics.GetTextureHandler();
  CDirectorySettings const* directories = CDirectorySettings::AccessInstance();
  if (!map.GetFolder().IsEmpty() || directories == nullptr)
    return textures.AddTexture((map.GetFolder().IsEmpty() ? CString("map") : map.GetFolder()) + name, true);
  CString const base = directories->GetOriginalDirectory(CDirectorySettings::MAP);
  CString const mod = directories->GetModDirectory(CDirectorySettings::MAP);
  int const action = directories->GetModAction(CDirectorySettings::MAP);
  // A replacing mod is taken at its word: the path is used without looking whether the file is
  // there.
  if (action == CDirectorySettings::REPLACE)
    return textures.AddTexture(mod + name, true);
  if (action == CDirectorySettings::EXTEND)
  {
    // An extending mod may supply some of the files; those it lacks come from the original
    // directory below.
    CSystem* system = CSystem::AccessInstance();
    if (system != nullptr && system->FileExists(mod + name))
      return textures.AddTexture(mod + name, true);
  }
  return textures.AddTexture(base + name, true);
}

// The name must begin with its own separator, since without directory settings it is simply
// appended to "gfx".
CString GraphicsDataFile(char const* name)
{
  CDirectorySettings const* directories = CDirectorySettings::AccessInstance();
  CString const part(name);
  if (directories == nullptr)
    return CString("gfx") + part;
  return CDirectorySettings::GetCorrectFileName(directories->GetModDirectory(CDirectorySettings::GFX),
                                                directories->GetOriginalDirectory(CDirectorySettings::GFX), part);
}

CBorderManager::CBorderManager(CQRVGraphics* graphics, CMap const& map, CQRVMapCache const& cache, EFill fill)
    : _pGraphics(graphics), _Map(map), _Cache(cache)
{
  // The bitmap has one column and one row more than the map, whereas the texture below is sized
  // from the map itself.
  _nWidth = map.GetWidth() + 1;
  _nHeight = map.GetHeight() + 1;
  // The padding cells count in Index, so a cell's position is recovered by dividing by the stride,
  // not by the width.
  _nStride = RoundUp16(_nWidth);
  _nRows = RoundUp16(_nHeight);
  _nTextureWidth = PowerOfTwo(std::max(map.GetWidth(), 1));
  _nTextureHeight = PowerOfTwo(std::max(map.GetHeight(), 1));
  std::size_t const cells = static_cast<std::size_t>(_nStride) * static_cast<std::size_t>(_nRows);
  // Left uninitialised on purpose of the flow here: FillBitmap zeroes all rows before it sets any
  // byte.
  _Bitmap.reset(new uint8_t[cells * 4]);
  _ChangedCells.assign(cells, false);
  _VisitedCells.assign(cells, false);
  if (_pGraphics == nullptr)
  {
    FillBitmap();
    return;
  }
  // The bytes are filled on another thread (and the load workers) while this one makes the
  // texture and reads the effect and the border pictures, and the load goes on until
  // WaitForFill: those touch no byte of the bitmap. Leaving early, the future's end waits.
  try
  {
    // If no thread can be started, std::async throws and the future stays invalid, which the check
    // below turns into a fill on this thread.
    if (LoadWorkers::GetThreadCount() > 1)
      _Fill = std::async(std::launch::async, [this] { FillBitmap(); });
  }
  catch (std::system_error const&)
  {
  }
  if (!_Fill.valid())
    FillBitmap(); // one worker, or no thread: filled here
  _pGraphics->AddLostDeviceInterface(this);
  try
  {
    CreateTexture();
  }
  catch (...)
  {
    // The destructor does not run for a constructor that throws, so the registration is taken back
    // here or the graphics object would keep a dangling pointer.
    _pGraphics->RemoveLostDeviceInterface(this);
    throw;
  }
  CEffectHandler& effects = _pGraphics->GetEffectHandler();
  CEffectHandler const& lookup = effects;
  _pEffect = lookup.GetEffect(effects.AddEffect(GraphicsDataFile("\\FX\\borders_2_0.fx"), CString("Borders"),
                                                _pGraphics->GetDevice()));
  if (_pEffect != nullptr)
    _hTechnique = _pEffect->GetTechniqueByName("ProvinceBorderShader");
  _nCountryBorderHard = AddMapDataTexture(*_pGraphics, map, "/terrain/country_border_hard.tga");
  _nProvinceBorderHard = AddMapDataTexture(*_pGraphics, map, "/terrain/province_border_hard.tga");
  _nProvinceBorder = AddMapDataTexture(*_pGraphics, map, "/terrain/province_border.tga");
  _nCountryBorder = AddMapDataTexture(*_pGraphics, map, "/terrain/country_border.tga");
  _nDiagBorder = AddMapDataTexture(*_pGraphics, map, "/terrain/diag_border.tga");
  _nWaterColorMap = AddMapDataTexture(*_pGraphics, map, "/terrain/colormap_water.tga");
  // With another mode the caller goes on loading and has to call WaitForFill before it uses the
  // bitmap.
  if (fill == FILLED)
    WaitForFill();
}

// Calling it again is harmless: get leaves the future invalid, and the flag keeps the build from
// being armed twice. An exception from the fill thread comes out here.
void CBorderManager::WaitForFill()
{
  if (_Fill.valid())
    _Fill.get();
  if (_pGraphics == nullptr || _bFillAwaited)
    return;
  _bFillAwaited = true;
  // The fill and the first update of every cell are drawn at the texture's first use (armed
  // only now: the fill draws a pending build first).
  _bBuildDrawPending = true;
  // Remembered because the build may be drawn much later, and its colours depend on whether the
  // game had started at this point.
  _bBuildStarted = GameStarted();
}

CBorderManager::~CBorderManager()
{
  // Both threads use this object's members, so they must end before anything is released. Waiting,
  // unlike get, does not rethrow their exceptions out of the destructor.
  if (_Fill.valid())
    _Fill.wait();
  if (_pPrepared != nullptr && _pPrepared->done.valid())
    _pPrepared->done.wait();
  if (_pGraphics == nullptr)
    return;
  _pGraphics->RemoveLostDeviceInterface(this);
  OnLostDevice();
  CTextureHandler& textures = _pGraphics->GetTextureHandler();
  for (int id : {_nCountryBorderHard, _nProvinceBorderHard, _nProvinceBorder, _nCountryBorder, _nDiagBorder,
                 _nWaterColorMap})
    if (id >= 0)
      textures.RemoveTexture(id);
}

CProvinceTemplate const* CBorderManager::ProvinceAt(int x, int y) const
{
  // Rows outside the province map hold no province; x wraps across the seam.
  return _Map.GetTemplateAt(x, y);
}

uint8_t CBorderManager::Flags(int x, int y) const { return _Cache.GetFlags(x, y); }

bool CBorderManager::GameStarted() const
{
  CCurrentGameState const* state = CCurrentGameState::GetInstance();
  return state != nullptr && state->HasGameStarted();
}

void CBorderManager::MarkAll(bool value) { std::fill(_ChangedCells.begin(), _ChangedCells.end(), value); }

// For each cut corner with a border on one of its two sides, records a diagonal and drops those
// side borders that the neighbour does not face. With flag 1 and byte 5 the code becomes 2; bit 4
// stays only if the cell below has bit 8, and bit 1 only if the right one has bit 2. As it reads
// neighbours' bytes, the order of the cells matters.
void CBorderManager::ApplyDiagonals(int x, int y, int byte, bool country)
{
  uint8_t const d = Flags(x, y);
  if ((d & 0x0F) == 0)
    return;
  auto has = [&](int nx, int ny, uint8_t bit) { return (GetByte(nx, ny, byte) & bit) != 0; };
  auto clearUnless = [&](bool keep, uint8_t bit) {
    if (!keep)
      SetByte(x, y, byte, static_cast<uint8_t>(GetByte(x, y, byte) & ~bit));
  };
  auto code = [&](uint8_t value) {
    uint8_t const b3 = GetByte(x, y, DIAGONAL);
    // In the country pass the code 1 or 2 from the province pass is kept and bit 8 added: a
    // country border follows the diagonal. So 2 becomes 10.
    SetByte(x, y, DIAGONAL, country ? static_cast<uint8_t>(b3 | 8) : value);
  };
  // The masks pair the two sides at a corner: 5 is east and next row, 10 west and previous row, 9
  // east and previous row, 6 west and next row. Each test sees the byte as the tests before it
  // left it.
  if ((GetByte(x, y, byte) & 5) != 0 && (d & 1) != 0)
  {
    code(2);
    clearUnless(has(x, y + 1, 8), 4);
    clearUnless(has(x + 1, y, 2), 1);
  }
  if ((GetByte(x, y, byte) & 10) != 0 && (d & 2) != 0)
  {
    code(2);
    clearUnless(has(x, y - 1, 4), 8);
    clearUnless(has(x - 1, y, 1), 2);
  }
  if ((GetByte(x, y, byte) & 9) != 0 && (d & 8) != 0)
  {
    code(1);
    clearUnless(has(x, y - 1, 4), 8);
    clearUnless(has(x + 1, y, 2), 1);
  }
  if ((GetByte(x, y, byte) & 6) != 0 && (d & 4) != 0)
  {
    code(1);
    clearUnless(has(x, y + 1, 8), 4);
    clearUnless(has(x - 1, y, 1), 2);
  }
}

IDirect3DTexture9* CBorderManager::GetDirectionsTexture() const
{
  // Whoever reads the texture sees the build in it.
  const_cast<CBorderManager*>(this)->DrawBuild();
  return _pDirectionsTexture;
}

// Rebuilds all bytes in an order that matters: borders and shade from the map, then cut corners,
// then the codes of the cells beside them, then the borders carried to neighbours, and last the
// outer columns.
void CBorderManager::FillBitmap()
{
  // A pending build has to be painted from the old bytes before they go. During construction
  // nothing is pending yet.
  DrawBuild();
  int player = 0;
  if (GameStarted())
    player = CCurrentGameState::GetInstance()->GetPlayer().GetIndex();
  std::size_t const rowBytes = static_cast<std::size_t>(_nStride) * 4;
  ForRowBands(0, _nRows, _nStride, [&](int, int from, int to) {
    std::fill_n(&_Bitmap[static_cast<std::size_t>(from) * rowBytes], static_cast<std::size_t>(to - from) * rowBytes,
                uint8_t{0});
  });
  MarkAll(true);
  int const W = _nWidth, H = _nHeight;
  // The passes and edge copies need columns such as 3 and W - 4; a smaller map keeps zero bytes.
  if (W < 5 || H < 4)
    return;

  for (int y = 1; y <= H - 2; ++y)
  {
    SetByte(0, y, PROVINCE, GetByte(0, y, PROVINCE) | 1);
    SetByte(1, y, PROVINCE, GetByte(1, y, PROVINCE) | 2);
    // The main pass covers columns 1 to W - 3, so the borders between rows in these two outer
    // columns are set here. A border needs two different provinces that are both land or both
    // water.
    for (int c : {0, W - 2})
    {
      CProvinceTemplate const *a = ProvinceAt(c, y - 1), *b = ProvinceAt(c, y);
      if (a != nullptr && b != nullptr && a != b && a->IsLand() == b->IsLand())
      {
        SetByte(c, y - 1, PROVINCE, GetByte(c, y - 1, PROVINCE) | 4);
        SetByte(c, y, PROVINCE, GetByte(c, y, PROVINCE) | 8);
      }
    }
  }

  // Each cell's bytes from the map alone: bands of rows on the load workers. A band reads the
  // provinces of its rows and of the rows beside it once, into three rolling rows.
  ForRowBands(1, H - 2, W - 3, [&](int, int from, int to) {
    // Each band has its own three rows, previous, current and next, so bands share nothing they
    // write. W - 1 entries are enough for the cell right of the last one visited.
    std::vector<CProvinceTemplate const*> rows[3];
    auto read = [&](std::vector<CProvinceTemplate const*>& row, int y) {
      row.resize(static_cast<std::size_t>(W - 1));
      for (int x = 0; x <= W - 2; ++x)
        row[static_cast<std::size_t>(x)] = ProvinceAt(x, y);
    };
    read(rows[0], from - 1);
    read(rows[1], from);
    for (int y = from; y < to; ++y)
    {
      read(rows[2], y + 1);
      for (int x = 1; x <= W - 3; ++x)
      {
        SetByte(x, y, SHADE, PLAIN_SHADE);
        CProvinceTemplate const* centre = rows[1][static_cast<std::size_t>(x)];
        CProvinceTemplate const* around[4];
        int empty = centre == nullptr ? 1 : 0;
        for (int n = 0; n < 4; ++n)
        {
          around[n] = rows[1 + NEIGHBOURS[n].dy][static_cast<std::size_t>(x + NEIGHBOURS[n].dx)];
          empty += around[n] == nullptr ? 1 : 0;
        }
        // Of the cell and its four neighbours at least three have no province: it takes the empty
        // shade and gets no borders.
        if (empty >= 3)
        {
          SetByte(x, y, SHADE, EMPTY_SHADE);
          continue;
        }
        uint8_t b0 = 0;
        if (centre != nullptr && centre->GetID() != 0)
          for (int n = 0; n < 4; ++n)
          {
            // A bit is set where the ids differ, neither is 0 and both sides are land or both
            // water, so a coast is not a province border. The neighbour's cut corners can forbid
            // it as well.
            CProvinceTemplate const* other = around[n];
            if (other != nullptr && other->GetID() != 0 && other->IsLand() == centre->IsLand() &&
                other->GetID() != centre->GetID() &&
                (Flags(x + NEIGHBOURS[n].dx, y + NEIGHBOURS[n].dy) & NEIGHBOURS[n].mask) == 0)
              b0 |= NEIGHBOURS[n].bit;
          }
        SetByte(x, y, PROVINCE, b0);
        if (player != 0)
        {
          // Terra incognita brightens: 128 or 64 for the cell, plus 32 for each such neighbour. If
          // none is near, fog darkens: 40 or 64, less 10 for each fogged neighbour. A clear cell
          // beside one fogged neighbour gets 54, a wholly fogged one 0.
          int s = centre != nullptr && centre->IsTerraIncognita() ? 128 : 64;
          for (CProvinceTemplate const* other : around)
            if (other != nullptr && other->IsTerraIncognita())
              s += 32;
          if (s == 64)
          {
            s = centre != nullptr && centre->HasFogOfWar() ? 40 : 64;
            for (CProvinceTemplate const* other : around)
              if (other != nullptr && other->HasFogOfWar())
                s -= 10;
          }
          // A cell of terra incognita among four others reaches 256, which would become 0 in a
          // byte; it is held to 255.
          SetByte(x, y, SHADE, static_cast<uint8_t>(std::clamp(s, 0, 255)));
        }
        SetByte(x, y, COUNTRY, 0);
      }
      // The two swaps move the current and next rows up by one and leave the old previous row to
      // be overwritten, so each new line costs one read.
      std::swap(rows[0], rows[1]);
      std::swap(rows[1], rows[2]);
    }
  });

  // A cell's cut corners read the province bytes its west and north neighbours' cuts may have
  // changed, so they are applied in the map's order; only the search for the cells that have
  // any runs in bands on the load workers.
  std::vector<std::vector<std::size_t>> cornered(static_cast<std::size_t>((H - 3 + BAND_ROWS - 1) / BAND_ROWS));
  ForRowBands(1, H - 2, W - 3, [&](int band, int from, int to) {
    std::vector<std::size_t>& own = cornered[static_cast<std::size_t>(band)];
    for (int y = from; y < to; ++y)
      for (int x = 1; x <= W - 3; ++x)
        if (GetByte(x, y, PROVINCE) != 0)
        {
          SetByte(x, y, DIAGONAL, 0);
          if ((Flags(x, y) & 0x0F) != 0)
            own.push_back(Index(x, y));
        }
  });
  // Bands in order, each listing its cells row by row, give the same sequence as a plain walk over
  // the map.
  for (std::vector<std::size_t> const& own : cornered)
    for (std::size_t i : own)
      ApplyDiagonals(static_cast<int>(i % static_cast<std::size_t>(_nStride)),
                     static_cast<int>(i / static_cast<std::size_t>(_nStride)), PROVINCE, false);

  // A cell without a cut diagonal takes the code its neighbours' corner cuts give: its own
  // byte alone, so in bands on the load workers. A cut cell carries its province borders on to
  // its neighbours, which a later cut cell may read: those run after, in the map's order.
  std::vector<std::vector<std::size_t>> cut(static_cast<std::size_t>((H - 3 + BAND_ROWS - 1) / BAND_ROWS));
  ForRowBands(1, H - 2, W - 3, [&](int band, int from, int to) {
    std::vector<std::size_t>& own = cut[static_cast<std::size_t>(band)];
    for (int y = from; y < to; ++y)
      for (int x = 1; x <= W - 3; ++x)
      {
        uint8_t const b3 = GetByte(x, y, DIAGONAL);
        if ((b3 & 7) == 1 || (b3 & 7) == 2)
          own.push_back(Index(x, y));
        else if (b3 == 0)
        {
          uint8_t const above = Flags(x, y - 1), right = Flags(x + 1, y), left = Flags(x - 1, y),
                        below = Flags(x, y + 1);
          // The first neighbour with a cut corner decides, in the order above, right, left, below.
          // Codes 3 to 6 tell the country pass, through PAIRS, which two neighbours' diagonals
          // this cell has to watch.
          uint8_t code = 0;
          if (above & 3)
            code = 4;
          else if (above & 12)
            code = 5;
          else if (right & 3)
            code = 6;
          else if (right & 12)
            code = 5;
          else if (left & 3)
            code = 4;
          else if (left & 12)
            code = 3;
          else if (below & 3)
            code = 6;
          else if (below & 12)
            code = 3;
          SetByte(x, y, DIAGONAL, code);
        }
      }
  });
  for (std::vector<std::size_t> const& own : cut)
    for (std::size_t i : own)
    {
      int const x = static_cast<int>(i % static_cast<std::size_t>(_nStride)),
                y = static_cast<int>(i / static_cast<std::size_t>(_nStride));
      uint8_t const b0 = GetByte(x, y, PROVINCE);
      // Both cells at a side must show the border: bit 2 at (10, 5) puts bit 1 on (9, 5).
      if (b0 & 2)
        SetByte(x - 1, y, PROVINCE, GetByte(x - 1, y, PROVINCE) | 1);
      if (b0 & 1)
        SetByte(x + 1, y, PROVINCE, GetByte(x + 1, y, PROVINCE) | 2);
      if (b0 & 4)
        SetByte(x, y + 1, PROVINCE, GetByte(x, y + 1, PROVINCE) | 8);
      if (b0 & 8)
        SetByte(x, y - 1, PROVINCE, GetByte(x, y - 1, PROVINCE) | 4);
    }

  for (int y = 1; y <= H - 2; ++y)
  {
    // The outer two columns on each side take the shade of the column next to them that the copy
    // leaves alone or, in the west, of column 3.
    uint8_t const west = GetByte(3, y, SHADE), east = GetByte(W - 4, y, SHADE);
    SetByte(0, y, SHADE, west);
    SetByte(1, y, SHADE, west);
    SetByte(W - 2, y, SHADE, east);
    SetByte(W - 3, y, SHADE, east);
  }
}

// Overlapping rectangles are handled with marks in _VisitedCells, which must be all false on
// entry; visit may therefore not start another walk of this kind.
template <class F>
void CBorderManager::ForEachCell(std::deque<CRect<int>> const& rects, F const& visit)
{
  // Cells whose neighbours all lie inside the bitmap; each cell of the union once.
  auto each = [&](auto const& body) {
    for (CRect<int> const& r : rects)
    {
      int const top = std::max(r.GetTop(), 1), bottom = std::min(r.GetBottom(), _nHeight - 1);
      int const left = std::max(r.GetLeft(), 1), right = std::min(r.GetRight(), _nWidth - 1);
      for (int y = top; y < bottom; ++y)
        for (int x = left; x < right; ++x)
          body(x, y);
    }
  };
  if (rects.size() == 1)
  {
    // One rectangle visits each cell once: no marks to keep.
    each(visit);
    return;
  }
  each([&](int x, int y) {
    if (_VisitedCells[Index(x, y)])
      return;
    _VisitedCells[Index(x, y)] = true;
    visit(x, y);
  });
  // A second sweep over the same cells clears the marks, at the cost of the rectangles rather than
  // of the whole map.
  each([&](int x, int y) { _VisitedCells[Index(x, y)] = false; });
}

// The case of SplitPassOnRows in which no cell depends on another: none is ever left waiting.
template <class F>
void CBorderManager::FirstPassOnRows(CRect<int> const& r, F const& visit, bool keepMarks)
{
  SplitPassOnRows(
      r,
      [&](int x, int y, auto const& mark) {
        visit(x, y, mark);
        return false;
      },
      [](int, int) {}, keepMarks);
}

// Runs banded over the rectangle, possibly in parallel; where it returns true the cell is handed
// to serial afterwards, in the map's order. Such a cell must not have been changed by banded. With
// keepMarks false the bands' marks are dropped, for a full update that marks everything anyway.
template <class F, class G>
void CBorderManager::SplitPassOnRows(CRect<int> const& r, F const& banded, G const& serial, bool keepMarks)
{
  int const top = std::max(r.GetTop(), 1), bottom = std::min(r.GetBottom(), _nHeight - 1);
  int const left = std::max(r.GetLeft(), 1), right = std::min(r.GetRight(), _nWidth - 1);
  // Also keeps a negative height from becoming a huge vector size below.
  if (bottom <= top || right <= left)
    return;
  // Marks share words of the bit vector: each band lists its own, set after the run.
  struct SBand
  {
    std::vector<std::size_t> marks, waiting;
  };
  std::vector<SBand> bands(static_cast<std::size_t>((bottom - top + BAND_ROWS - 1) / BAND_ROWS));
  ForRowBands(top, bottom, right - left, [&](int band, int from, int to) {
    SBand& own = bands[static_cast<std::size_t>(band)];
    auto mark = [&](int mx, int my) {
      if (keepMarks)
        own.marks.push_back(Index(mx, my));
    };
    for (int y = from; y < to; ++y)
      for (int x = left; x < right; ++x)
        if (banded(x, y, mark))
          own.waiting.push_back(Index(x, y));
  });
  // Set before the serial cells run, on this thread, where writing neighbouring bits cannot
  // collide.
  for (SBand const& own : bands)
    for (std::size_t i : own.marks)
      _ChangedCells[i] = true;
  for (SBand const& own : bands)
    for (std::size_t i : own.waiting)
      serial(static_cast<int>(i % static_cast<std::size_t>(_nStride)), static_cast<int>(i / static_cast<std::size_t>(_nStride)));
}

void CBorderManager::UpdateBitmap(unsigned int flags, std::deque<CRect<int>> const& rects, bool full)
{
  // The bytes are about to change, so a build still waiting is painted first. UpdateBitmapBytes
  // leaves this out for callers that have already saved the build's colours.
  DrawBuild();
  UpdateBitmapBytes(flags, rects, full);
}

// Recomputes shade and country bytes in the rectangles in three passes: from the map, then the
// country borders at cut corners, then the carrying to neighbours and the flag on cells beside a
// diagonal. Province bytes stay as they are, and of the diagonal byte only bit 8 changes.
void CBorderManager::UpdateBitmapBytes(unsigned int flags, std::deque<CRect<int>> const& rects, bool full)
{
  // Marks left by an earlier update outside its rectangles stay until a later one draws them.
  bool const shade = (flags & UPDATE_SHADE) != 0, country = (flags & UPDATE_COUNTRY) != 0;
  int const W = _nWidth, H = _nHeight;
  if (W < 5 || H < 4)
    return;
  // A full update marks every cell at its end: the passes' own marks would change nothing.
  auto mark = [&](int x, int y) {
    if (!full)
      _ChangedCells[Index(x, y)] = true;
  };
  // Owners do not change during the pass: each province's is read once, before it.
  std::vector<int> owners;
  // False when some template's id lies outside the owner table. ownerOf then asks the map for it,
  // and the first pass stays on this thread.
  bool ownersKnown = true;
  if (country)
  {
    int const provinces = _Map.GetProvinces().GetSize();
    owners.resize(static_cast<std::size_t>(provinces));
    for (int id = 0; id < provinces; ++id)
    {
      CProvince const* p = _Map.GetProvince(id);
      owners[static_cast<std::size_t>(id)] = p != nullptr ? p->GetOwner().GetIndex() : 0;
    }
    for (int id = 0; CProvinceTemplate const* t = _Map.GetProvinceTemplate(id); ++id)
      ownersKnown = ownersKnown && t->GetID() >= 0 && t->GetID() < provinces;
  }
  auto ownerOf = [&](CProvinceTemplate const* province) {
    int const id = province->GetID();
    return id >= 0 && static_cast<std::size_t>(id) < owners.size() ? owners[static_cast<std::size_t>(id)]
                                                                     : OwnerOf(_Map, province);
  };

  // The first pass reads the map and writes only its own cell's bytes.
  auto firstPass = [&](int x, int y, auto const& mark) {
    // The old bytes are kept so that a cell is marked, and later drawn, when its result differs.
    uint8_t const old1 = GetByte(x, y, SHADE), old2 = GetByte(x, y, COUNTRY);
    if (shade)
      SetByte(x, y, SHADE, PLAIN_SHADE);
    CProvinceTemplate const* centre = ProvinceAt(x, y);
    CProvinceTemplate const* around[4];
    int empty = centre == nullptr ? 1 : 0;
    for (int n = 0; n < 4; ++n)
    {
      around[n] = ProvinceAt(x + NEIGHBOURS[n].dx, y + NEIGHBOURS[n].dy);
      empty += around[n] == nullptr ? 1 : 0;
    }
    // The country byte is left alone here; a cell already empty is not marked again.
    if (empty >= 3)
    {
      if (shade)
        SetByte(x, y, SHADE, EMPTY_SHADE);
      if (old1 != EMPTY_SHADE)
        mark(x, y);
      return;
    }
    if (shade)
    {
      int s = 64;
      if (s_bTI)
      {
        s = centre != nullptr && centre->IsTerraIncognita() ? 128 : 64;
        for (CProvinceTemplate const* other : around)
          if (other != nullptr && other->IsTerraIncognita())
            s += 32;
      }
      if (s == 64 && s_bFOW)
      {
        // Unlike in FillBitmap, a place without a province counts as fogged, both for the cell and
        // for its neighbours.
        s = centre == nullptr || centre->HasFogOfWar() ? 40 : 64;
        for (CProvinceTemplate const* other : around)
          if (other == nullptr || other->HasFogOfWar())
            s -= 10;
      }
      s = std::clamp(s, 0, 255);
      SetByte(x, y, SHADE, static_cast<uint8_t>(s));
      if (s != old1)
        mark(x, y);
      // 255 is reached only when the cell and all four neighbours are terra incognita (128 + 4 *
      // 32, held to 255). Its country byte then keeps its old value.
      if (s == 255)
        return;
    }
    if (country)
    {
      uint8_t b2 = 0;
      // Country borders lie between land cells of different owners. Owner 0 counts like any other,
      // so owned land is bordered against unowned land too.
      if (centre != nullptr && centre->GetID() != 0 && centre->IsLand())
      {
        int const owner = ownerOf(centre);
        for (int n = 0; n < 4; ++n)
        {
          CProvinceTemplate const* other = around[n];
          if (other != nullptr && other->GetID() != 0 && other->IsLand() && ownerOf(other) != owner &&
              (Flags(x + NEIGHBOURS[n].dx, y + NEIGHBOURS[n].dy) & NEIGHBOURS[n].mask) == 0)
            b2 |= NEIGHBOURS[n].bit;
        }
      }
      SetByte(x, y, COUNTRY, b2);
    }
    uint8_t const b1 = GetByte(x, y, SHADE);
    if (b1 != old1 || (b1 != EMPTY_SHADE && GetByte(x, y, COUNTRY) != old2))
      mark(x, y);
  };
  if (rects.size() == 1 && ownersKnown)
    FirstPassOnRows(rects.front(), firstPass, !full);
  else
    ForEachCell(rects, [&](int x, int y) { firstPass(x, y, mark); });

  // The later passes in bands too: a cell that waits (waits(x, y)) may read or write other
  // cells' bytes that the pass changes, so those run after the bands, in the map's order; the
  // others write and read only bytes that no cell of the pass changes but their own.
  auto split = [&](auto const& waits, auto const& body) {
    // A single rectangle can be cut into bands; several may overlap and go through ForEachCell on
    // this thread.
    if (rects.size() == 1)
      SplitPassOnRows(
          rects.front(),
          [&](int x, int y, auto const& bandMark) {
            if (waits(x, y))
              return true;
            body(x, y, bandMark);
            return false;
          },
          [&](int x, int y) { body(x, y, mark); }, !full);
    else
      ForEachCell(rects, [&](int x, int y) { body(x, y, mark); });
  };
  if (country)
  {
    // Only a cut cell with a border and a diagonal changes a country byte (its own), and only
    // those read their neighbours' country bytes.
    split([&](int x, int y) {
      // The same condition as the first branch of the body below; the two must stay alike, or a
      // cell that reads its neighbours would run inside a band.
      return GetByte(x, y, COUNTRY) != 0 && GetByte(x, y, DIAGONAL) != 0 && (Flags(x, y) & 0x0F) != 0;
    },
          [&](int x, int y, auto const& mark) {
      uint8_t const old2 = GetByte(x, y, COUNTRY), old3 = GetByte(x, y, DIAGONAL);
      if (old2 != 0 && old3 != 0 && (Flags(x, y) & 0x0F) != 0)
      {
        // The flag is worked out again: a border that left the diagonal drops it.
        SetByte(x, y, DIAGONAL, static_cast<uint8_t>(old3 & ~8));
        ApplyDiagonals(x, y, COUNTRY, true);
      }
      else if (old3 != 0)
        SetByte(x, y, DIAGONAL, static_cast<uint8_t>(old3 & ~8));
      if (GetByte(x, y, COUNTRY) != old2 || GetByte(x, y, DIAGONAL) != old3)
        mark(x, y);
    });
    // Codes 1 and 2 carry their country bits on to their neighbours (read by later cells of
    // those codes) and keep their diagonal byte; the others change only their own diagonal
    // byte, from neighbours' diagonal bytes of codes 1 and 2 (9, 10), which the pass keeps.
    split([&](int x, int y) {
      // The low three bits are the code; bit 8 is the country flag and must not hide it, so 9
      // still counts as code 1.
      int const c = GetByte(x, y, DIAGONAL) & 7;
      return c == 1 || c == 2;
    },
          [&](int x, int y, auto const& mark) {
      uint8_t const old3 = GetByte(x, y, DIAGONAL);
      int const c = old3 & 7;
      uint8_t const b2 = GetByte(x, y, COUNTRY);
      if (c == 1 || c == 2)
      {
        if (b2 & 2)
          SetByte(x - 1, y, COUNTRY, GetByte(x - 1, y, COUNTRY) | 1);
        if (b2 & 1)
          SetByte(x + 1, y, COUNTRY, GetByte(x + 1, y, COUNTRY) | 2);
        if (b2 & 4)
          SetByte(x, y + 1, COUNTRY, GetByte(x, y + 1, COUNTRY) | 8);
        if (b2 & 8)
          SetByte(x, y - 1, COUNTRY, GetByte(x, y - 1, COUNTRY) | 4);
      }
      else if (c >= 3 && c <= 6)
      {
        // For codes 3 to 6: the offsets of two neighbours and the diagonal byte to look for, 9
        // being code 1 with the country flag and 10 code 2 with it. Code 3 looks west and at the
        // next row for a 9; if either has it, 3 becomes 11, otherwise the flag is removed.
        static constexpr int PAIRS[4][5] = {{-1, 0, 0, 1, 9}, {-1, 0, 0, -1, 10}, {1, 0, 0, -1, 9}, {1, 0, 0, 1, 10}};
        int const* p = PAIRS[c - 3];
        bool const follows = GetByte(x + p[0], y + p[1], DIAGONAL) == p[4] || GetByte(x + p[2], y + p[3], DIAGONAL) == p[4];
        SetByte(x, y, DIAGONAL, static_cast<uint8_t>(follows ? old3 | 8 : old3 & ~8));
      }
      if (GetByte(x, y, DIAGONAL) != old3)
        mark(x, y);
    });
  }

  for (int y = 1; y <= H - 2; ++y)
  {
    uint8_t const west = GetByte(3, y, SHADE), east = GetByte(W - 4, y, SHADE);
    // The outer columns follow the inner shade as in FillBitmap, and are marked here because the
    // passes do not mark them for this change.
    if (GetByte(0, y, SHADE) != west)
    {
      SetByte(0, y, SHADE, west);
      SetByte(1, y, SHADE, west);
      mark(0, y);
      mark(1, y);
    }
    if (GetByte(W - 2, y, SHADE) != east)
    {
      SetByte(W - 2, y, SHADE, east);
      SetByte(W - 3, y, SHADE, east);
      mark(W - 2, y);
      mark(W - 3, y);
    }
  }
  // Marks the whole bitmap whatever the rectangles cover, so a draw takes all cells of its area.
  if (full)
    MarkAll(true);
}

uint32_t CBorderManager::FillColour(int x, int y) const
{
  // Green is fixed at 64, province bits go to the upper half of blue and the diagonal byte to the
  // upper half of alpha. Province 5 with diagonal 2 gives 0x20004050.
  return 0x4000u | (GetByte(x, y, PROVINCE) & 15u) << 4 | (GetByte(x, y, DIAGONAL) & 15u) << 28;
}

uint32_t CBorderManager::UpdateColour(int x, int y) const { return UpdateColour(x, y, GameStarted()); }

uint32_t CBorderManager::UpdateColour(int x, int y, bool started) const
{
  // Shade is green, country bits the upper half of red, the diagonal byte the upper half of alpha:
  // shade 64, country 3 and diagonal 9 give 0x90304000. Before the game starts the plain shade
  // replaces the stored one.
  uint32_t const green = started ? GetByte(x, y, SHADE) : PLAIN_SHADE;
  return green << 8 | (GetByte(x, y, COUNTRY) & 15u) << 20 | (GetByte(x, y, DIAGONAL) & 15u) << 28;
}

// The texel as a fill followed by an update leaves it: the update's colour with the fill's blue.
// The fill stops at column W - 3 and row H - 3; beyond them blue is 0.
uint32_t CBorderManager::BuildUpdateColour(int x, int y, bool started) const
{
  uint32_t const blue = x <= _nWidth - 3 && y <= _nHeight - 3 ? FillColour(x, y) & 0xFFu : 0u;
  return (UpdateColour(x, y, started) & 0xFFFFFF00u) | blue;
}

// The texture lies in the default pool and is lost with the device, so OnLostDevice has to release
// it before this makes another. Failure throws, with the pointer left null.
void CBorderManager::CreateTexture()
{
  if (_pGraphics == nullptr)
    return;
  IDirect3DDevice9* device = _pGraphics->GetDevice();
  if (device == nullptr ||
      device->CreateTexture(static_cast<UINT>(_nTextureWidth), static_cast<UINT>(_nTextureHeight), 1,
                            D3DUSAGE_RENDERTARGET, D3DFMT_A8R8G8B8, D3DPOOL_DEFAULT, &_pDirectionsTexture,
                            nullptr) != 0 ||
      _pDirectionsTexture == nullptr)
  {
    _pDirectionsTexture = nullptr;
    KELDANE_THROW(CD3DException, CString("The map's border texture (") + CString(_nTextureWidth) + " x " +
                                     CString(_nTextureHeight) + ") cannot be created");
  }
}

void CBorderManager::OnLostDevice()
{
  // Waits for the update thread and undoes its work, so the marks cleared below are those of the
  // build.
  DropPrepared();
  if (_bBuildDrawPending)
  {
    // The texture goes and the reset refills it: only the marks the build's update would take.
    _bBuildDrawPending = false;
    SDrawnArea const build = DrawnArea(CRect<int>(1, 1, _nWidth - 2, _nHeight - 2), _nWidth, _nHeight);
    for (int y = build.top; y < build.bottom; ++y)
      for (int x = build.left; x <= build.right; ++x)
        _ChangedCells[Index(x, y)] = false;
  }
  if (_pDirectionsTexture != nullptr)
    _pDirectionsTexture->Release();
  _pDirectionsTexture = nullptr;
}

void CBorderManager::OnResetDevice()
{
  CreateTexture();
  _bRefillPending = true;
  // The Update call right below brings this to 1 and returns; the next one reaches 0 and refills
  // the texture.
  _nRefillCountdown = 2;
  Update();
}

void CBorderManager::Update()
{
  DropPrepared();
  // The countdown runs only while a refill is pending, as the test stops at its first half
  // otherwise.
  if (!_bRefillPending || --_nRefillCountdown > 0)
    return;
  FillTexture();
  // The new texture holds nothing, so all cells are marked and not just those that changed since
  // the last draw.
  MarkAll(true);
  UpdateTexture(31, {CRect<int>(1, 1, _nWidth - 2, _nHeight - 2)});
  _bRefillPending = false;
  ++_nRefills;
}

void CBorderManager::UpdateBorders(unsigned int flags, std::deque<CRect<int>> const& rects, bool full)
{
  // A full update of one rectangle can be merged with the waiting build, which saves painting the
  // texture twice. If the merge declines, the build is drawn first by UpdateBitmap and the update
  // follows separately.
  if (_bBuildDrawPending && full && rects.size() == 1 && DrawBuildWithUpdate(flags, rects.front()))
    return;
  UpdateBitmap(flags, rects, full);
  UpdateTexture(flags, rects);
}

void CBorderManager::DrawBuild()
{
  DropPrepared();
  if (!_bBuildDrawPending)
    return;
  // Cleared first because FillTexture calls DrawBuild itself and would otherwise recurse without
  // end.
  _bBuildDrawPending = false;
  FillTexture();
  // Uses the start state saved with the build, not today's, so the delayed picture equals one
  // drawn at once.
  DrawUpdate({CRect<int>(1, 1, _nWidth - 2, _nHeight - 2)}, _bBuildStarted);
}

// Gives the texture the result of fill, build update and this update in one go. Colours the update
// will not overwrite are saved first, then the bytes are updated, then all texels are written or,
// failing that, drawn as blocks. On false the build is still pending and the bytes are unchanged.
bool CBorderManager::DrawBuildWithUpdate(unsigned int flags, CRect<int> const& rect)
{
  int const W = _nWidth, H = _nHeight;
  if (W < 5 || H < 4)
    return false;
  // What the build's draws leave in a texel: the fill writes every channel of the cells it
  // draws, the update all but blue (the fill's province bits) of the cells in its area.
  SDrawnArea const update = DrawnArea(rect, W, H);
  std::vector<std::pair<std::size_t, uint32_t>> kept;
  bool const prepared = TakePrepared(flags, &rect, &kept);
  // Must come before UpdateBitmapBytes, which changes the bytes these colours are made from.
  if (!prepared && !KeepBuildColours(update, kept))
    return false;

  _bBuildDrawPending = false;
  // A prepared update has already changed the bytes on its thread; running it again would be
  // wasted.
  if (!prepared)
    UpdateBitmapBytes(flags, {rect}, true);
  bool const started = GameStarted();
  // Every texel's colour is known here: the texture is written whole rather than drawn as
  // some 400,000 quads, which the driver takes one vertex at a time.
  if (WriteBuildTexels(update, kept, started))
  {
    MarkUpdateDrawn(update);
    return true;
  }
  // The runs of equal cells of each row, in bands of rows on the load workers; drawn in the
  // map's order, they make the draws one thread would.
  struct SRun
  {
    int x, end, y;
    uint32_t colour;
  };
  std::vector<std::vector<SRun>> runs(static_cast<std::size_t>((H + BAND_ROWS - 1) / BAND_ROWS));
  ForRowBands(0, H, W, [&](int band, int from, int to) {
    std::vector<SRun>& own = runs[static_cast<std::size_t>(band)];
    // kept is sorted by cell index, so each band can find its first entry by itself and then
    // simply step forward.
    auto next = std::lower_bound(kept.begin(), kept.end(), Index(0, from),
                                 [](std::pair<std::size_t, uint32_t> const& k, std::size_t i) { return k.first < i; });
    for (int y = from; y < to; ++y)
      for (int x = 0; x < W; ++x)
      {
        uint32_t colour = CLEAR_COLOUR;
        if (update.Holds(x, y))
          colour = BuildUpdateColour(x, y, started);
        else if (next != kept.end() && next->first == Index(x, y))
          colour = (next++)->second;
        // Cells of this colour need no quad, as the clear has already given it to them.
        if (colour == CLEAR_COLOUR)
          continue;
        if (!own.empty() && own.back().y == y && own.back().end == x && own.back().colour == colour)
          ++own.back().end;
        else
          own.push_back({x, x + 1, y, colour});
      }
  });
  // A run the next row repeats (a border running north-south) grows into a block of rows:
  // the fill writes whole texels, so the quads' order does not matter, only what they cover.
  DrawIntoTexture(true, [&](CTexelBatch& batch) {
    std::vector<SRun> open, next;  // the blocks reaching the last row, left to right (y: their top)
    int row = -1, last = -2;
    std::size_t o = 0;
    // A block ends with the last completed row: a run in rows 4, 5 and 6 is emitted with top 4 and
    // 6 - 4 + 1 = 3 rows.
    auto emit = [&](SRun const& b) { batch.AddBlock(b.x, b.end, b.y, last - b.y + 1, b.colour); };
    auto endRow = [&] {
      // Blocks the finished row did not continue end before it; those it continued or began become
      // the open ones for the next row.
      while (o < open.size())
        emit(open[o++]);
      open.swap(next);
      next.clear();
      o = 0;
      last = row;
    };
    for (std::vector<SRun> const& own : runs)
      for (SRun const& r : own)
      {
        if (r.y != row)
        {
          if (row >= 0)
            endRow();
          // A row without runs lies between, so no open block can go on across it.
          if (r.y != last + 1)
          {
            for (SRun const& b : open)
              emit(b);
            open.clear();
          }
          row = r.y;
        }
        // Both lists run left to right: an open block further left than this run can no longer be
        // matched.
        while (o < open.size() && open[o].x < r.x)
          emit(open[o++]);
        // Continues only with the same columns and colour, and the entry keeps its top row. Any
        // other run starts a block of its own.
        if (o < open.size() && open[o].x == r.x && open[o].end == r.end && open[o].colour == r.colour)
          next.push_back(open[o++]);
        else
          next.push_back({r.x, r.end, row, r.colour});
      }
    if (row >= 0)
      endRow();
    for (SRun const& b : open)
      emit(b);
  });
  MarkUpdateDrawn(update);
  return true;
}

// Lists, by ascending index, the cells outside the update's area whose build colour differs from
// the clear colour. Gives up with false when there are more than 8 * (W + H), 12000 for a bitmap
// of 1000 by 500.
bool CBorderManager::KeepBuildColours(SDrawnArea const& update, std::vector<std::pair<std::size_t, uint32_t>>& kept) const
{
  int const W = _nWidth, H = _nHeight;
  SDrawnArea const build = DrawnArea(CRect<int>(1, 1, W - 2, H - 2), W, H);
  // The update redraws every cell of its area (it marks them all); the others keep the
  // build's colours, taken before the update changes their bytes. Few unless the update's
  // area is small: then the draws are made one after the other.
  kept.clear();
  std::size_t const most = 8 * static_cast<std::size_t>(W + H);
  for (int y = 0; y < H; ++y)
    for (int x = 0; x < W; ++x)
    {
      if (update.Holds(x, y))
      {
        // Jumps over the update's part of the row; the loop's increment then moves to the first
        // cell after it.
        x = update.right;
        continue;
      }
      uint32_t colour = CLEAR_COLOUR;
      // Cells in the build's area were painted by fill and update together, those outside it by
      // the fill alone and only if they have province bits.
      if (build.Holds(x, y))
        colour = BuildUpdateColour(x, y, _bBuildStarted);
      else if (x <= W - 3 && y <= H - 3 && GetByte(x, y, PROVINCE) != 0)
        colour = FillColour(x, y);
      if (colour == CLEAR_COLOUR)
        continue;
      if (kept.size() == most)
        return false;
      kept.emplace_back(Index(x, y), colour);
    }
  return true;
}

// Runs the first full update ahead of time. A later UpdateBorders with the same flags and
// rectangle takes the result; other use of the bytes waits for the thread and puts them back.
// Until then the thread reads the map and writes bytes and marks.
void CBorderManager::PrepareBuildUpdate(unsigned int flags, CRect<int> const& rect)
{
  DropPrepared();
  if (!_bBuildDrawPending || _nWidth < 5 || _nHeight < 4 || LoadWorkers::GetThreadCount() <= 1)
    return;
  auto prepared = std::make_unique<SPreparedUpdate>();
  prepared->flags = flags;
  prepared->rect = rect;
  // Stays valid when the unique_ptr is moved into the member, since the object itself does not
  // move.
  SPreparedUpdate* p = prepared.get();
  try
  {
    p->done = std::async(std::launch::async, [this, p] {
      p->fits = KeepBuildColours(DrawnArea(p->rect, _nWidth, _nHeight), p->kept);
      // Nothing has been changed or copied at this point, so TakePrepared has nothing to restore.
      if (!p->fits)
        return;
      // The bytes and marks as they were, for a use the update was not made for; copied in
      // bands, so that the copy's new pages are taken in on the workers.
      std::size_t const rowBytes = static_cast<std::size_t>(_nStride) * 4;
      p->bitmap.reset(new uint8_t[_ChangedCells.size() * 4]);
      ForRowBands(0, _nRows, _nStride, [&](int, int from, int to) {
        std::size_t const at = static_cast<std::size_t>(from) * rowBytes;
        std::memcpy(p->bitmap.get() + at, _Bitmap.get() + at, static_cast<std::size_t>(to - from) * rowBytes);
      });
      p->changed = _ChangedCells;
      UpdateBitmapBytes(p->flags, {p->rect}, true);
    });
  }
  catch (std::system_error const&)
  {
    // Nothing is stored, and UpdateBorders will do the work itself.
    return;
  }
  _pPrepared = std::move(prepared);
}

// Waits for the prepared update and either hands over its saved colours, leaving its bytes in
// place, or puts back the bytes and marks from before it. True means the caller must not update
// the bytes again.
bool CBorderManager::TakePrepared(unsigned int flags, CRect<int> const* rect,
                                  std::vector<std::pair<std::size_t, uint32_t>>* kept)
{
  if (_pPrepared == nullptr)
    return false;
  // Taken out of the member first, so later calls find nothing prepared.
  std::unique_ptr<SPreparedUpdate> const p = std::move(_pPrepared);
  bool failed = false;
  try
  {
    p->done.get();
  }
  catch (...)
  {
    // An exception on the thread counts as an unusable result and is not passed on; the ordinary
    // path is taken instead.
    failed = true;
  }
  if (!failed && p->fits && rect != nullptr && kept != nullptr && flags == p->flags && *rect == p->rect)
  {
    *kept = std::move(p->kept);
    ++_nPreparedTaken;
    return true;
  }
  if (p->bitmap != nullptr)
  {
    std::memcpy(_Bitmap.get(), p->bitmap.get(), _ChangedCells.size() * 4);
    _ChangedCells = std::move(p->changed);
  }
  return false;
}

// Without a rectangle no request can match, so this waits and undoes.
void CBorderManager::DropPrepared() { TakePrepared(0, nullptr, nullptr); }

void CBorderManager::MarkUpdateDrawn(SDrawnArea const& update)
{
  // The marks as the update's draw leaves them.
  _nUpdateDrawCalls = 0;
  _nUpdateCellsDrawn = 0;
  // An area with no columns would give the fill below an end before its start.
  if (update.left > update.right)
    return;
  // A row's marks are cleared whole words at a time: a bit at a time takes milliseconds of
  // the first whole-map update on a large map.
  for (int y = update.top; y < update.bottom; ++y)
  {
    auto const row = _ChangedCells.begin() + static_cast<std::ptrdiff_t>(Index(update.left, y));
    std::fill(row, row + (update.right - update.left + 1), false);
    _nUpdateCellsDrawn += update.right - update.left + 1;
  }
}

// Writes the merged colours straight into the locked texture. False, for want of a device, texture
// or lock, sends the caller to drawing quads.
bool CBorderManager::WriteBuildTexels(SDrawnArea const& update, std::vector<std::pair<std::size_t, uint32_t>> const& kept,
                                      bool started)
{
  IDirect3DDevice9* device = _pGraphics != nullptr ? _pGraphics->GetDevice() : nullptr;
  if (device == nullptr || _pDirectionsTexture == nullptr)
    return false;
  // The frame of a fill with nothing drawn: the device's states are left as a drawn fill
  // leaves them, and the texture exists in the driver before it is written.
  DrawIntoTexture(true, [](CTexelBatch&) {}, false);
  D3DLOCKED_RECT locked{};
  if (_pDirectionsTexture->LockRect(0, &locked, nullptr, D3DLOCK_DISCARD) != 0 || locked.pBits == nullptr)
    return false;
  int const W = _nWidth, H = _nHeight, TW = _nTextureWidth, TH = _nTextureHeight;
  // Texture row y holds the cells of row y (texels beyond the map keep the fill's clear colour).
  ForRowBands(0, TH, TW, [&](int, int from, int to) {
    // Rows from H on hold no cells, so the search starts no later than there.
    auto next = std::lower_bound(kept.begin(), kept.end(), Index(0, std::min(from, H)),
                                 [](std::pair<std::size_t, uint32_t> const& k, std::size_t i) { return k.first < i; });
    for (int y = from; y < to; ++y)
    {
      // Rows are Pitch bytes apart, which can be more than the texture's width times four.
      auto* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(locked.pBits) +
                                              static_cast<std::ptrdiff_t>(y) * locked.Pitch);
      std::fill(row, row + TW, CLEAR_COLOUR);
      if (y >= H)
        continue;
      // The bitmap is a column wider than the map, so a map of 2048 has 2049 columns but 2048
      // texels in a row.
      int const end = std::min(W, TW);
      for (int x = 0; x < end; ++x)
        if (update.Holds(x, y))
          row[x] = BuildUpdateColour(x, y, started);
      for (; next != kept.end() && next->first < Index(0, y + 1); ++next)
      {
        int const x = static_cast<int>(next->first - Index(0, y));
        if (x < end)
          row[x] = next->second;
      }
    }
  });
  _pDirectionsTexture->UnlockRect(0);
  // The written texture counts as the fill's one draw.
  _nFillDrawCalls = 1;
  return true;
}

// Points the device at the border texture, lets addCells fill a batch and sets the device back. A
// fill replaces whole texels, an update leaves blue alone.
template <class F>
void CBorderManager::DrawIntoTexture(bool fill, F const& addCells, bool clear)
{
  IDirect3DDevice9* device = _pGraphics != nullptr ? _pGraphics->GetDevice() : nullptr;
  float const flipY = static_cast<float>(_nTextureHeight - 1);
  if (device == nullptr || _pDirectionsTexture == nullptr)
  {
    // Without a device the marks are still consumed.
    CTexelBatch batch(nullptr, flipY);
    addCells(batch);
    batch.Flush();
    (fill ? _nFillDrawCalls : _nUpdateDrawCalls) = batch.GetDrawCalls();
    _HeadlessDrawn = batch.GetDrawn();
    return;
  }
  IDirect3DSurface9* oldTarget = nullptr;
  device->GetRenderTarget(0, &oldTarget);
  IDirect3DSurface9* target = nullptr;
  _pDirectionsTexture->GetSurfaceLevel(0, &target);
  device->SetRenderTarget(0, target);
  // No depth is needed here, and Direct3D 9 wants a bound depth surface to be at least as large as
  // the target.
  device->SetDepthStencilSurface(nullptr);
  bool const began = device->BeginScene() == 0;
  D3DXMATRIX identity, projection;
  D3DXMatrixIdentity(&identity);
  // One unit is one texel, so the batch can work in cell coordinates.
  D3DXMatrixOrthoOffCenterLH(&projection, 0.0f, static_cast<float>(_nTextureWidth), 0.0f,
                             static_cast<float>(_nTextureHeight), 0.0f, 1.0f);
  device->SetTransform(D3DTS_WORLD, &identity);
  device->SetTransform(D3DTS_VIEW, &identity);
  device->SetTransform(D3DTS_PROJECTION, &projection);
  device->SetRenderState(D3DRS_LIGHTING, 0);
  device->SetRenderState(D3DRS_ZWRITEENABLE, 0);
  device->SetRenderState(D3DRS_ZENABLE, 0);
  // Alpha carries the diagonal code and is often 0; an alpha test could throw such texels away.
  device->SetRenderState(D3DRS_ALPHATESTENABLE, 0);
  device->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_ONE);
  device->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_ZERO);
  // The vertex colour passes through untouched. Its bits are data, and blending it with a texture
  // would destroy them.
  device->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG1);
  device->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_DIFFUSE);
  device->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_SELECTARG1);
  device->SetTextureStageState(0, D3DTSS_ALPHAARG1, D3DTA_DIFFUSE);
  device->SetTextureStageState(1, D3DTSS_COLOROP, D3DTOP_DISABLE);
  device->SetTextureStageState(1, D3DTSS_ALPHAOP, D3DTOP_DISABLE);
  device->SetTexture(0, nullptr);
  if (fill)
  {
    if (clear)
      device->Clear(0, nullptr, D3DCLEAR_TARGET, CLEAR_COLOUR, 1.0f, 0);
    device->SetRenderState(D3DRS_ALPHABLENDENABLE, 0);
  }
  else
  {
    // Red, green and alpha (1 + 2 + 8): the province bits the fill put in blue must survive the
    // update.
    device->SetRenderState(D3DRS_COLORWRITEENABLE, 11);
    device->SetRenderState(D3DRS_ALPHABLENDENABLE, 1);
  }
  CTexelBatch batch(device, flipY);
  if (began || !fill)
  {
    addCells(batch);
    batch.Flush();
  }
  (fill ? _nFillDrawCalls : _nUpdateDrawCalls) = batch.GetDrawCalls();
  device->EndScene();
  device->SetRenderTarget(0, oldTarget);
  device->SetDepthStencilSurface(_pGraphics->GetDepthStencilSurface());
  // GetSurfaceLevel and GetRenderTarget each added a reference; kept, they would hold the surfaces
  // beyond their time.
  if (target != nullptr)
    target->Release();
  if (oldTarget != nullptr)
    oldTarget->Release();
  // These are fixed values, not the states found on entry, so code drawing afterwards gets this
  // set whatever was there before.
  device->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
  device->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
  device->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_MODULATE);
  device->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_MODULATE);
  device->SetRenderState(D3DRS_ZWRITEENABLE, 1);
  device->SetRenderState(D3DRS_ZENABLE, 1);
  device->SetRenderState(D3DRS_ALPHABLENDENABLE, 0);
  device->SetRenderState(D3DRS_ALPHATESTENABLE, 1);
  if (!fill)
  {
    device->SetRenderState(D3DRS_COLORWRITEENABLE, 15);
    device->SetTextureStageState(0, D3DTSS_COLORARG2, D3DTA_CURRENT);
    device->SetTextureStageState(0, D3DTSS_ALPHAARG2, D3DTA_CURRENT);
  }
}

void CBorderManager::FillTexture()
{
  // Otherwise a build still waiting would be painted later, over this fill.
  DrawBuild();
  DrawIntoTexture(true, [&](CTexelBatch& batch) {
    for (int y = 0; y <= _nHeight - 3; ++y)
      for (int x = 0; x <= _nWidth - 3; ++x)
        if (GetByte(x, y, PROVINCE) != 0)
          batch.Add(x, y, FillColour(x, y));
  });
}

void CBorderManager::UpdateTexture(unsigned int, std::deque<CRect<int>> const& rects)
{
  // The flags are not used: the marks alone decide which cells are drawn.
  DrawBuild();
  DrawUpdate(rects, GameStarted());
}

// The start state is passed in because a delayed build has to be drawn with the one saved for it.
void CBorderManager::DrawUpdate(std::deque<CRect<int>> const& rects, bool started)
{
  _nUpdateCellsDrawn = 0;
  DrawIntoTexture(false, [&](CTexelBatch& batch) {
    for (CRect<int> const& r : rects)
    {
      SDrawnArea const area = DrawnArea(r, _nWidth, _nHeight);
      for (int y = area.top; y < area.bottom; ++y)
        for (int x = area.left; x <= area.right; ++x)
        {
          std::size_t const i = Index(x, y);
          if (!_ChangedCells[i])
            continue;
          // Clearing the mark at once means a cell in two rectangles is drawn once. Marks outside
          // the rectangles stay for a later draw.
          _ChangedCells[i] = false;
          batch.Add(x, y, UpdateColour(x, y, started));
          ++_nUpdateCellsDrawn;
        }
    }
  });
}

void CBorderManager::RenderWaterBorders(CQRVCamera const* camera, CDisplayWindow* window)
{
  Render(camera, window, "ProvinceBorderShader", _nProvinceBorder, true);
}

void CBorderManager::Render(CQRVCamera const* camera, CDisplayWindow* window, char const* technique, int textureId,
                            bool depth)
{
  if (camera == nullptr || window == nullptr)
    return;
  // Done before any state is set below, since painting the build switches the render target and
  // resets render states.
  DrawBuild();
  // Worked out ahead of the device check, so the rectangle is up to date even when nothing can be
  // drawn.
  _LastWaterQuad = MakeWaterBorderQuad(camera->Get2dPosition().x, camera->Get2dPosition().y,
                                       camera->GetCullingWidth(), camera->GetCullingHeight(), _nWidth,
                                       _nTextureWidth, _nTextureHeight);
  if (_pGraphics == nullptr || _pEffect == nullptr || _pGraphics->GetDevice() == nullptr)
    return;
  IDirect3DDevice9* device = _pGraphics->GetDevice();
  device->SetRenderState(D3DRS_ZWRITEENABLE, depth ? 1 : 0);
  device->SetRenderState(D3DRS_ZENABLE, depth ? 1 : 0);
  device->SetRenderState(D3DRS_ALPHABLENDENABLE, 1);
  ID3DXEffect* effect = _pEffect;
  D3DXHANDLE const chosen = effect->GetTechniqueByName(technique);
  // An unknown technique name falls back to the one looked up in the constructor.
  effect->SetTechnique(chosen != nullptr ? chosen : _hTechnique);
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
  CCamera const& view = window->GetCamera();
  matrix("WorldMatrix", CMatrix4<float>());
  matrix("ViewMatrix", view.GetViewMatrix());
  matrix("ProjectionMatrix", view.GetProjectionMatrix());
  CTextureHandler& textures = _pGraphics->GetTextureHandler();
  auto texture = [&](char const* name, IDirect3DBaseTexture9* t) {
    if (D3DXHANDLE handle = effect->GetParameterByName(nullptr, name))
      effect->SetTexture(handle, t);
  };
  auto byId = [&](int id) -> IDirect3DBaseTexture9* { return id >= 0 ? textures.GetTexture(id) : nullptr; };
  texture("tex0", _pDirectionsTexture);
  texture("tex1", byId(textureId));
  texture("tex2", _pDirectionsTexture);
  texture("tex3", byId(_nDiagBorder));
  texture("tex4", byId(_nWaterColorMap));
  if (D3DXHANDLE handle = effect->GetParameterByName(nullptr, "vTextureSize"))
  {
    D3DXVECTOR4 const size(static_cast<float>(_nTextureWidth), static_cast<float>(_nTextureHeight), 0.0f, 0.0f);
    effect->SetVector(handle, &size);
  }
  // The parameters were set inside the pass and would not reach the shader without this.
  effect->CommitChanges();
  device->SetFVF(SCREEN_FORMAT);
  // Four triangles in either case: two for the main rectangle and two for the part across the
  // seam.
  device->DrawPrimitiveUP(D3DPT_TRIANGLELIST, 4, _LastWaterQuad.vertices, sizeof(SScreenVertex));
  effect->EndPass();
  effect->End();
  device->SetRenderState(D3DRS_ZWRITEENABLE, 1);
  device->SetRenderState(D3DRS_ZENABLE, 1);
  device->SetRenderState(D3DRS_ALPHABLENDENABLE, 0);
}
