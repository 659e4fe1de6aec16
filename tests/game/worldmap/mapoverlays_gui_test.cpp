// Borders, rivers and surf on a real window over the generated world. The direction texture
// read back holds the border cells; where two owners' provinces meet the country border's
// colour shows between the provinces' own, where one owner's two provinces meet the province
// border's; a river's middle shows the river's blue with the ground 5 pixels beside it; two
// frames half a second apart differ along a coast and not inland; rivers laid at the seam show
// on both sides of it; undiscovered and fogged land is shaded once a game has started. Also
// the wave buffers, the refill after a device reset and the border textures by camera height.
// Screenshots are saved beside the test.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/frame/settings.h"
#include "engine/graphics/displaywindow.h"
#include "game/country/countrytag.h"
#include "game/map/map.h"
#include "game/map/province.h"
#include "game/map/provincetemplate.h"
#include "game/rules/terrain.h"
#include "game/state/gamestate.h"
#include "game/state/qrvdate.h"
#include "game/worldmap/borders.h"
#include "game/worldmap/graphicalmap.h"
#include "game/worldmap/provincemanager.h"
#include "game/worldmap/qrvcamera.h"
#include "game/worldmap/qrvgraphics.h"
#include "game/worldmap/qrvmapcache.h"
#include "game/worldmap/rivers.h"
#include "platform/d3d9/d3d9.h"
#include "platform/d3d9/standardtexture.h"
#include "platform/d3d9/surface.h"
#include "tools/gfxview/framepixels.h"
#include "tests/game/worldmap/worldmapwindow.h"

using namespace Windows;

namespace
{
constexpr unsigned int BORDERS = CProvinceManager::BORDERS_OPTION, RIVERS = CProvinceManager::RIVERS_OPTION;

int Channel(unsigned int colour, int shift) { return static_cast<int>(colour >> shift & 0xFF); }
bool Near(unsigned int colour, int r, int g, int b, int tolerance)
{
  return std::abs(Channel(colour, 16) - r) <= tolerance && std::abs(Channel(colour, 8) - g) <= tolerance &&
         std::abs(Channel(colour, 0) - b) <= tolerance;
}

// Two rivers laid at the map's seam on land (the generated world keeps its own rivers away
// from the edges): one from a start 12 pixels east of the seam running west off the map's
// west edge, one from a start 12 pixels west of the east edge running east off it.
constexpr int SEAM_WEST_ROW = 390, SEAM_EAST_ROW = 380, SEAM_RUN = 12, SEAM_WIDTH_CODE = 3;

// Sets pixels of the 8-bit bottom-up river bitmap of the world.
void LaySeamRivers(std::filesystem::path const& bitmap)
{
  std::fstream file(bitmap, std::ios::in | std::ios::out | std::ios::binary);
  ASSERT_TRUE(file.good()) << bitmap;
  unsigned char header[26] = {};
  file.read(reinterpret_cast<char*>(header), sizeof header);
  auto word = [&](int at) {
    return static_cast<int32_t>(header[at] | header[at + 1] << 8 | header[at + 2] << 16 | header[at + 3] << 24);
  };
  int const offset = word(10), width = word(18), height = word(22), row = (width + 3) & ~3;
  auto set = [&](int x, int y, int value) {
    file.seekp(offset + static_cast<std::streamoff>(height - 1 - y) * row + x);
    char const c = static_cast<char>(value);
    file.write(&c, 1);
  };
  for (int i = 0; i <= SEAM_RUN; ++i)
  {
    set(i, SEAM_WEST_ROW, i == SEAM_RUN ? 0 : 2 + SEAM_WIDTH_CODE);
    set(width - 1 - i, SEAM_EAST_ROW, i == SEAM_RUN ? 0 : 2 + SEAM_WIDTH_CODE);
  }
  ASSERT_TRUE(file.good());
}

class MapOverlaysOnScreen : public WorldMapWindowTest
{
protected:
  static void SetUpTestSuite()
  {
    ASSERT_NO_FATAL_FAILURE(MakeWorld("/tmp/mapoverlaysXXXXXX"));
    ASSERT_NO_FATAL_FAILURE(LaySeamRivers(sRoot / "world" / "map" / "rivers.bmp"));
    ASSERT_NO_FATAL_FAILURE(OpenWindow("Map overlays test", true));
    ASSERT_NO_FATAL_FAILURE(LoadMap());
  }
  static void TearDownTestSuite()
  {
    CloseWindow();
    RemoveWorld();
  }

  CProvinceManager& Manager() { return sGraphicalMap->GetProvinceManager(); }
  CBorderManager& Borders() { return *Manager().GetBorderManager(); }
  void Draw(CQRVCamera& camera, unsigned int options, double seconds = 0.0)
  {
    WorldMapWindowTest::Draw(camera, CMapRenderingOptions::MODE_TERRAIN, false, options, seconds);
  }
  // The frame's colour at a map point on the ground.
  unsigned int ColourAt(CQRVCamera& camera, float x, float y)
  {
    return PixelAt(sGraphics->GetDevice(), CPoint<int>(kWidth, kHeight), ScreenAt(camera, x, y));
  }
  CPoint<int> ScreenAt(CQRVCamera& camera, float x, float y)
  {
    CVector3<float> const point(x - camera.Get2dPosition().x, sCache->GetTopology(x, y),
                                y - camera.Get2dPosition().y);
    return ScreenOf(m_Window, CPoint<int>(kWidth, kHeight), point);
  }
  // The direction texture read back through a lockable copy, ARGB by cell.
  std::vector<uint32_t> ReadDirections() { return ReadDirections(Borders()); }
  std::vector<uint32_t> ReadDirections(CBorderManager const& borders)
  {
    std::vector<uint32_t> texels;
    IDirect3DTexture9* directions = borders.GetDirectionsTexture();
    int const w = borders.GetTextureWidth(), h = borders.GetTextureHeight();
    IDirect3DTexture9* copy = nullptr;
    if (directions == nullptr ||
        sGraphics->GetDevice()->CreateTexture(static_cast<UINT>(w), static_cast<UINT>(h), 1, 0, D3DFMT_A8R8G8B8,
                                              D3DPOOL_DEFAULT, &copy, nullptr) != 0 ||
        copy == nullptr)
      return texels;
    IDirect3DSurface9 *from = nullptr, *to = nullptr;
    directions->GetSurfaceLevel(0, &from);
    copy->GetSurfaceLevel(0, &to);
    D3DXLoadSurfaceFromSurface(to, nullptr, nullptr, from, nullptr, nullptr, D3DX_DEFAULT, 0);
    to->Release();
    from->Release();
    D3DLOCKED_RECT locked{};
    if (copy->LockRect(0, &locked, nullptr, D3DLOCK_READONLY) == 0)
    {
      texels.resize(static_cast<std::size_t>(w) * h);
      for (int y = 0; y < h; ++y)
        std::memcpy(&texels[static_cast<std::size_t>(y) * w],
                    static_cast<uint8_t const*>(locked.pBits) + y * locked.Pitch, static_cast<std::size_t>(w) * 4);
      copy->UnlockRect(0);
    }
    copy->Release();
    return texels;
  }
  // What a cell's texel holds after the fill and an update of every cell.
  uint32_t Expected(int x, int y)
  {
    return (Borders().UpdateColour(x, y) & 0xFFFFFF00u) | (Borders().FillColour(x, y) & 0xFFu);
  }
  CProvinceTemplate const* At(int x, int y) const { return sMap->GetTemplateAt(x, y); }
  bool Land(int x, int y) const { return At(x, y) != nullptr && At(x, y)->IsLand(); }
  bool Sea(int x, int y) const { return At(x, y) != nullptr && !At(x, y)->IsLand(); }
  bool Inland(int x, int y, int margin) const
  {
    for (int dy = -margin; dy <= margin; ++dy)
      for (int dx = -margin; dx <= margin; ++dx)
        if (At(x + dx, y + dy) == nullptr || !At(x + dx, y + dy)->IsLand() || sCache->GetFlags(x + dx, y + dy) != 0)
          return false;
    return true;
  }
  // A land pixel whose province holds every pixel within the margin, none on a border.
  bool Deep(int x, int y, int margin) const
  {
    if (!Inland(x, y, margin))
      return false;
    for (int dy = -margin; dy <= margin; ++dy)
      for (int dx = -margin; dx <= margin; ++dx)
        if (At(x + dx, y + dy) != At(x, y))
          return false;
    return true;
  }
};
}  // namespace

TEST_F(MapOverlaysOnScreen, DirectionTextureBordersAndRefill)
{
  CBorderManager& borders = Borders();
  EXPECT_EQ(borders.GetTextureWidth(), 2048);
  EXPECT_EQ(borders.GetTextureHeight(), 1024);
  EXPECT_LE(borders.GetFillDrawCalls() + borders.GetUpdateDrawCalls(), 600) << "the first build, batched";

  // Two land provinces side by side, of other owners, and one of the first owner's below the
  // first: a horizontal pair and a vertical pair of pixels, well inland.
  int ax = -1, ay = -1, cx = -1, cy = -1;
  for (int y = 200; y < 600 && ax < 0; ++y)
    for (int x = 100; x < 1400 && ax < 0; ++x)
      if (Inland(x, y, 3) && Inland(x + 1, y, 3) && At(x, y) != At(x + 1, y) && At(x, y) == At(x, y - 2) &&
          At(x + 1, y) == At(x + 1, y - 2) && At(x, y) == At(x - 2, y) && At(x + 1, y) == At(x + 3, y))
        ax = x, ay = y;
  ASSERT_GE(ax, 0);
  CProvinceTemplate const* a = At(ax, ay);
  CProvinceTemplate const* b = At(ax + 1, ay);
  // Two more land provinces one above the other, given one owner of their own.
  for (int y = 200; y < 600 && cx < 0; ++y)
    for (int x = 100; x < 1400 && cx < 0; ++x)
      if (Inland(x, y, 3) && Inland(x, y + 1, 3) && At(x, y) != At(x, y + 1) && At(x, y) != a && At(x, y) != b &&
          At(x, y + 1) != a && At(x, y + 1) != b && At(x - 2, y) == At(x, y) && At(x + 2, y) == At(x, y) &&
          At(x, y - 2) == At(x, y) && At(x, y + 3) == At(x, y + 1))
        cx = x, cy = y;
  ASSERT_GE(cx, 0);
  CProvinceTemplate const* c = At(cx, cy);
  CProvinceTemplate const* d = At(cx, cy + 1);
  CCountryTag const first("AAA", 1), second("BBB", 2), third("CCC", 3);
  sMap->GetProvince(a->GetID())->SetOwner(first, CQRVDate(), false);
  sMap->GetProvince(b->GetID())->SetOwner(second, CQRVDate(), false);
  sMap->GetProvince(c->GetID())->SetOwner(third, CQRVDate(), false);
  sMap->GetProvince(d->GetID())->SetOwner(third, CQRVDate(), false);
  borders.UpdateBorders(CBorderManager::UPDATE_COUNTRY,
                        {CRect<int>(1, 1, borders.GetWidth() - 2, borders.GetHeight() - 2)}, true);
  EXPECT_EQ(borders.GetByte(ax, ay, CBorderManager::COUNTRY) & 1, 1);
  EXPECT_EQ(borders.GetByte(cx, cy, CBorderManager::PROVINCE) & 4, 4);
  EXPECT_EQ(borders.GetByte(cx, cy, CBorderManager::COUNTRY) & 4, 0);

  // The texture read back holds the cells: 20 sampled border cells and the pairs.
  std::vector<uint32_t> texels = ReadDirections();
  ASSERT_FALSE(texels.empty());
  int const w = borders.GetTextureWidth();
  int sampled = 0;
  for (int y = 5; y < borders.GetHeight() - 5 && sampled < 20; y += 37)
    for (int x = 5; x < borders.GetWidth() - 5 && sampled < 20; x += 53)
      if (borders.GetByte(x, y, CBorderManager::PROVINCE) != 0)
      {
        EXPECT_EQ(texels[static_cast<std::size_t>(y) * w + x], Expected(x, y)) << std::hex << x << "," << y;
        ++sampled;
      }
  EXPECT_EQ(sampled, 20);
  for (auto [x, y] : {std::pair{ax, ay}, std::pair{ax + 1, ay}, std::pair{cx, cy}, std::pair{cx, cy + 1}})
    EXPECT_EQ(texels[static_cast<std::size_t>(y) * w + x], Expected(x, y)) << std::hex << x << "," << y;

  // On screen, near: the country border's colour on the owners' seam, the province border's on
  // the one owner's, each province's own colour a pixel away.
  CQRVCamera camera(*sGraphics);
  camera.SetHeight(40.0f);
  camera.Set2dFocus(CVector2<float>(static_cast<float>(ax), static_cast<float>(ay)));
  Draw(camera, BORDERS);
  EXPECT_EQ(Manager().GetBorderTextureSet(), 2) << "hard textures at 40";
  float const fy = static_cast<float>(ay) + 0.5f;
  unsigned int const seam = ColourAt(camera, static_cast<float>(ax + 1), fy);
  unsigned int const left = ColourAt(camera, static_cast<float>(ax) - 0.5f, fy);
  unsigned int const right = ColourAt(camera, static_cast<float>(ax) + 2.5f, fy);
  EXPECT_TRUE(Near(seam, 150, 20, 20, 30)) << std::hex << seam;
  EXPECT_FALSE(Near(left, 150, 20, 20, 60)) << std::hex << left;
  EXPECT_FALSE(Near(right, 150, 20, 20, 60)) << std::hex << right;
  Screenshot("mapoverlays-country.xwd");
  camera.Set2dFocus(CVector2<float>(static_cast<float>(cx), static_cast<float>(cy)));
  Draw(camera, BORDERS);
  float const fx = static_cast<float>(cx) + 0.5f;
  unsigned int const line = ColourAt(camera, fx, static_cast<float>(cy + 1));
  EXPECT_TRUE(Near(line, 40, 30, 20, 30)) << std::hex << line;
  EXPECT_FALSE(Near(ColourAt(camera, fx, static_cast<float>(cy) - 1.5f), 40, 30, 20, 40));
  unsigned int const plain = [&] {
    Draw(camera, 0u);
    return ColourAt(camera, fx, static_cast<float>(cy + 1));
  }();
  EXPECT_FALSE(Near(plain, 40, 30, 20, 30)) << "no border without the option: " << std::hex << plain;
  camera.SetHeight(61.0f);
  Draw(camera, BORDERS);
  EXPECT_EQ(Manager().GetBorderTextureSet(), 1) << "soft textures above 60";
  camera.SetHeight(60.0f);
  Draw(camera, BORDERS);
  EXPECT_EQ(Manager().GetBorderTextureSet(), 2);

  // A device reset: the texture comes back empty, the first frame update refills it, the second
  // does nothing.
  borders.OnLostDevice();
  EXPECT_EQ(borders.GetDirectionsTexture(), nullptr);
  int const refills = borders.GetRefills();
  borders.OnResetDevice();
  EXPECT_TRUE(borders.IsRefillPending());
  EXPECT_EQ(borders.GetRefills(), refills);
  borders.Update();
  EXPECT_EQ(borders.GetRefills(), refills + 1);
  EXPECT_FALSE(borders.IsRefillPending());
  borders.Update();
  EXPECT_EQ(borders.GetRefills(), refills + 1);
  texels = ReadDirections();
  ASSERT_FALSE(texels.empty());
  EXPECT_EQ(texels[static_cast<std::size_t>(ay) * w + ax], Expected(ax, ay));
  EXPECT_EQ(texels[static_cast<std::size_t>(cy) * w + cx], Expected(cx, cy));
}

TEST_F(MapOverlaysOnScreen, RiverShowsItsBlue)
{
  // A north-south stretch of river on land, no other river within 7 pixels across it.
  int rx = -1, ry = -1;
  auto river = [](int x, int y) {
    int const v = sMap->GetRiver(CPixel(x, y));
    return v >= 2 && v <= 12;
  };
  for (int y = 50; y < sMap->GetHeight() - 50 && rx < 0; ++y)
    for (int x = 50; x < sMap->GetWidth() - 50 && rx < 0; ++x)
    {
      bool fits = Inland(x, y, 6);
      for (int d = -3; d <= 3 && fits; ++d)
        fits = river(x, y + d);
      for (int d = 1; d <= 7 && fits; ++d)
        fits = !river(x - d, y) && !river(x + d, y) && !river(x - d, y + 2) && !river(x + d, y - 2);
      if (fits)
        rx = x, ry = y;
    }
  ASSERT_GE(rx, 0) << "the generated world has straight rivers";
  CRiverManager const& rivers = *Manager().GetRiverManager();
  EXPECT_GT(rivers.GetNumRivers(), 5);
  CQRVCamera camera(*sGraphics);
  camera.SetHeight(40.0f);
  camera.Set2dFocus(CVector2<float>(static_cast<float>(rx), static_cast<float>(ry)));
  Draw(camera, RIVERS);
  EXPECT_GT(rivers.GetRiversDrawn(), 0);
  // The ribbon runs through the pixels' corners (map point x, y).
  CPoint<int> const middle = ScreenAt(camera, static_cast<float>(rx), static_cast<float>(ry) + 0.5f);
  unsigned int const water = PixelAt(sGraphics->GetDevice(), CPoint<int>(kWidth, kHeight), middle);
  EXPECT_GT(Channel(water, 0), Channel(water, 16) + 80) << std::hex << water;
  EXPECT_GT(Channel(water, 0), Channel(water, 8) + 40) << std::hex << water;
  // Five pixels beside it, the ground.
  for (float side : {-5.0f, 5.0f})
  {
    unsigned int const ground = ColourAt(camera, static_cast<float>(rx) + side, static_cast<float>(ry) + 0.5f);
    EXPECT_LT(Channel(ground, 0), Channel(ground, 8)) << "ground " << side << ": " << std::hex << ground;
  }
  Screenshot("mapoverlays-river.xwd");
  int const withRivers = Manager().GetDrawCalls();
  Draw(camera, 0u);
  EXPECT_EQ(Manager().GetDrawCalls(), withRivers - rivers.GetRiversDrawn()) << "no rivers without the option";
}

TEST_F(MapOverlaysOnScreen, RiversAtTheSeamShowOnBothSides)
{
  int const W = sMap->GetWidth();
  for (int i = -2; i <= SEAM_RUN + 2; ++i)
  {
    ASSERT_TRUE(Land((i + W) % W, SEAM_WEST_ROW)) << i;
    ASSERT_TRUE(Land((W - 1 - i + W) % W, SEAM_EAST_ROW)) << i;
  }
  CRiverManager const& rivers = *Manager().GetRiverManager();
  CQRVCamera camera(*sGraphics);
  camera.SetHeight(40.0f);
  // The frame's colour at the map point (x, y) seen dx east of the camera, at the height the
  // river pass lays its ribbon there (the topology a pixel west and north, 0.2 above it): the
  // seam's land slopes, and on a slope the ground's own height would look past the ribbon.
  auto seen = [&](float dx, float x, float y) {
    CVector3<float> const point(dx, sCache->GetTopology(x - 1.0f, y - 1.0f) + 0.2f, y - camera.Get2dPosition().y);
    return PixelAt(sGraphics->GetDevice(), CPoint<int>(kWidth, kHeight), ScreenOf(m_Window, CPoint<int>(kWidth, kHeight), point));
  };
  // The seam's land is mountains of bluish greys: the river shows as a change from the frame
  // without rivers.
  auto difference = [](unsigned int a, unsigned int b) {
    return std::abs(Channel(a, 16) - Channel(b, 16)) + std::abs(Channel(a, 8) - Channel(b, 8)) +
           std::abs(Channel(a, 0) - Channel(b, 0));
  };
  float const west = static_cast<float>(SEAM_WEST_ROW), east = static_cast<float>(SEAM_EAST_ROW);
  // Each camera a few pixels from the seam sees the river on its side of it and the one across
  // it: at the ribbon's middle, and unchanged 4 pixels north and south of it.
  struct
  {
    float cameraX;
    float riverX;  // a point on the river, in map pixels
    float row;
  } const cases[] = {
      {static_cast<float>(W) - 4.0f, 5.5f, west},                          // across the seam, east of the camera
      {static_cast<float>(W) - 4.0f, static_cast<float>(W) - 5.5f, east},  // on the camera's side
      {4.0f, static_cast<float>(W) - 5.5f, east},                          // across the seam, west of the camera
      {4.0f, 0.5f, west},
  };
  for (auto const& c : cases)
  {
    // The focus lies at the frame's far edge: the river 10 pixels nearer is in the middle.
    camera.Set2dFocus(CVector2<float>(c.cameraX, c.row + 10.0f));
    float dx = c.riverX - camera.Get2dPosition().x;
    if (dx > static_cast<float>(W) / 2)
      dx -= static_cast<float>(W);
    if (dx < -static_cast<float>(W) / 2)
      dx += static_cast<float>(W);
    float const x = c.riverX < 0.0f ? c.riverX + static_cast<float>(W) : c.riverX;
    auto frame = [&](unsigned int options) {
      Draw(camera, options);
      return std::vector<unsigned int>{seen(dx, x, c.row), seen(dx, x, c.row - 4.0f), seen(dx, x, c.row + 4.0f)};
    };
    std::vector<unsigned int> const without = frame(0u), with = frame(RIVERS);
    EXPECT_EQ(rivers.GetRiversDrawn(), 2) << "both seam rivers once, at " << c.cameraX;
    EXPECT_GT(difference(with[0], without[0]), 60)
        << c.cameraX << " " << c.riverX << ": " << std::hex << without[0] << " " << with[0];
    EXPECT_GT(Channel(with[0], 0), Channel(with[0], 16) + 80) << std::hex << with[0];
    EXPECT_EQ(with[1], without[1]) << c.cameraX << " " << c.riverX << " north";
    EXPECT_EQ(with[2], without[2]) << c.cameraX << " " << c.riverX << " south";
  }
  Screenshot("mapoverlays-seam.xwd");
}

TEST(RiverWrap, ShiftsOfARiverAcrossTheSeam)
{
  int const W = 1000;
  struct
  {
    CRect<int> view, box;
    std::vector<int> shifts;
  } const cases[] = {
      {CRect<int>(400, 100, 200, 100), CRect<int>(450, 150, 10, 5), {0}},
      {CRect<int>(400, 100, 200, 100), CRect<int>(700, 150, 10, 5), {}},
      {CRect<int>(400, 100, 200, 100), CRect<int>(450, 300, 10, 5), {}},        // below the view
      {CRect<int>(900, 100, 200, 100), CRect<int>(0, 150, 12, 1), {W}},         // view past the east edge
      {CRect<int>(900, 100, 200, 100), CRect<int>(950, 150, 12, 1), {0}},
      {CRect<int>(-100, 100, 200, 100), CRect<int>(988, 150, 12, 1), {-W}},     // past the west edge
      {CRect<int>(-100, 100, 200, 100), CRect<int>(-1, 150, 13, 1), {0}},       // the ribbon's end off the map
      {CRect<int>(900, 100, 200, 100), CRect<int>(-1, 150, 1, 1), {W}},
      {CRect<int>(100, 100, 200, 100), CRect<int>(1200, 150, 10, 1), {-W}},     // a box beyond the map
      {CRect<int>(-600, 100, 2200, 100), CRect<int>(450, 150, 10, 5), {0, W, -W}},  // wider than the map
      {CRect<int>(900, 100, 100, 100), CRect<int>(0, 150, 12, 1), {W}},         // edges touching
  };
  for (auto const& c : cases)
    EXPECT_EQ(RiverWrapShifts(c.view, c.box, W), c.shifts) << c.view.GetLeft() << " " << c.box.GetLeft();
}

TEST_F(MapOverlaysOnScreen, SurfMovesAlongTheCoast)
{
  CBeachManager& beach = *Manager().GetBeachManager();
  // A coast: a land pixel with the sea right of it and land further inland left of it.
  int sx = -1, sy = -1;
  for (int y = 200; y < 600 && sx < 0; ++y)
    for (int x = 100; x < 1400 && sx < 0; ++x)
      if (Inland(x - 12, y, 3) && Land(x, y) && Sea(x + 1, y) && Sea(x + 3, y) && Sea(x + 1, y - 1) && Sea(x + 1, y + 1))
        sx = x, sy = y;
  ASSERT_GE(sx, 0);
  CQRVCamera camera(*sGraphics);
  camera.SetHeight(40.0f);
  camera.Set2dFocus(CVector2<float>(static_cast<float>(sx - 4), static_cast<float>(sy)));
  auto frame = [&](double seconds) {
    Draw(camera, 0u, seconds);
    std::vector<unsigned int> pixels;
    for (float dx : {0.6f, 1.0f, 1.4f, 1.8f})
      for (float dy : {-0.6f, -0.2f, 0.2f, 0.6f})
        pixels.push_back(ColourAt(camera, static_cast<float>(sx + 1) + dx, static_cast<float>(sy) + 0.5f + dy));
    pixels.push_back(ColourAt(camera, static_cast<float>(sx - 12) + 0.5f, static_cast<float>(sy) + 0.5f));
    return pixels;
  };
  std::vector<unsigned int> const first = frame(0.0);
  EXPECT_GT(beach.GetDrawCalls(), 0);
  Screenshot("mapoverlays-surf.xwd");
  std::vector<unsigned int> const later = frame(0.5);
  int differ = 0;
  for (std::size_t i = 0; i + 1 < first.size(); ++i)
    differ += first[i] != later[i];
  EXPECT_GT(differ, 0) << "the surf moved";
  EXPECT_EQ(first.back(), later.back()) << "inland stays";

  // The buffers: more than 16 quads with waves in view, 16 show, all in one update; another
  // gains waves once one leaves; a quad without pieces takes none; a lost device frees all.
  std::deque<int> coastal;
  int empty = -1;
  for (int q = 0; q < Manager().GetNumQuads(); ++q)
    if (!beach.GetWaves(q).empty())
      coastal.push_back(q);
    else if (empty < 0)
      empty = q;
  ASSERT_GT(coastal.size(), 20u);
  coastal.resize(20);
  beach.OnLostDevice();
  for (int b = 0; b < CBeachManager::NUM_BUFFERS; ++b)
    EXPECT_EQ(beach.GetBufferQuad(b), -1);
  std::deque<int> visible = coastal;
  visible.push_front(empty);
  beach.Update(visible);
  std::vector<int> held;
  for (int b = 0; b < CBeachManager::NUM_BUFFERS; ++b)
  {
    held.push_back(beach.GetBufferQuad(b));
    EXPECT_EQ(beach.GetBufferVertices(b), 4 * static_cast<int>(beach.GetWaves(held.back()).size()));
  }
  EXPECT_EQ(held, std::vector<int>(coastal.begin(), coastal.begin() + 16));
  visible.erase(visible.begin() + 1);  // the first coastal quad leaves the view
  beach.Update(visible);
  EXPECT_EQ(beach.GetBufferQuad(0), coastal[16]);
  for (int b = 1; b < CBeachManager::NUM_BUFFERS; ++b)
    EXPECT_EQ(beach.GetBufferQuad(b), held[static_cast<std::size_t>(b)]);
  int largest = 0;
  for (int q = 0; q < Manager().GetNumQuads(); ++q)
    largest = std::max(largest, static_cast<int>(beach.GetWaves(q).size()));
  EXPECT_GE(beach.GetCapacity(), largest);
}

TEST_F(MapOverlaysOnScreen, UndiscoveredAndFoggedLandIsShaded)
{
  // Three provinces deep inland, each seen at a pixel 7 from its border: one left undiscovered,
  // one under fog, one plain.
  std::vector<std::pair<int, int>> points;
  std::vector<CProvinceTemplate const*> seen;
  for (int y = 150; y < sMap->GetHeight() - 150 && points.size() < 3; y += 3)
    for (int x = 100; x < sMap->GetWidth() - 100 && points.size() < 3; x += 3)
      if (Deep(x, y, 7) && std::find(seen.begin(), seen.end(), At(x, y)) == seen.end())
      {
        points.emplace_back(x, y);
        seen.push_back(At(x, y));
      }
  ASSERT_EQ(points.size(), 3u);
  CProvinceTemplate* const unknown = sMap->GetProvinceTemplate(seen[0]->GetID());
  CProvinceTemplate* const fogged = sMap->GetProvinceTemplate(seen[1]->GetID());
  CQRVCamera camera(*sGraphics);
  camera.SetHeight(40.0f);
  CBorderManager& borders = Borders();
  std::deque<CRect<int>> const whole{CRect<int>(1, 1, borders.GetWidth() - 2, borders.GetHeight() - 2)};
  auto colours = [&](CMapRenderingOptions::MODE mode) {
    std::vector<unsigned int> out;
    for (auto [x, y] : points)
    {
      camera.Set2dFocus(CVector2<float>(static_cast<float>(x), static_cast<float>(y)));
      WorldMapWindowTest::Draw(camera, mode, false, 0u, 0.0);
      out.push_back(ColourAt(camera, static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f));
    }
    return out;
  };
  auto sum = [](unsigned int c) { return Channel(c, 16) + Channel(c, 8) + Channel(c, 0); };
  auto spread = [](unsigned int c) {
    int const r = Channel(c, 16), g = Channel(c, 8), b = Channel(c, 0);
    return std::max({r, g, b}) - std::min({r, g, b});
  };

  // Before a game has started nothing is shaded, whatever the provinces' flags.
  std::vector<std::pair<bool, bool>> flags;
  for (int id = 1; id < sMap->GetMaxNumberOfProvinces(); ++id)
    if (CProvinceTemplate* province = sMap->GetProvinceTemplate(id))
    {
      flags.emplace_back(province->IsTerraIncognita(), province->HasFogOfWar());
      province->SetTerraIncognita(province == unknown);
      province->SetFogOfWar(province == fogged);
    }
  borders.UpdateBorders(CBorderManager::UPDATE_SHADE, whole, true);
  std::vector<unsigned int> const terrain = colours(CMapRenderingOptions::MODE_TERRAIN);
  std::vector<unsigned int> const political = colours(CMapRenderingOptions::MODE_POLITICAL);

  CCurrentGameState& state = CCurrentGameState::AccessInstance();
  state.SetGameStarted(true);
  borders.UpdateBorders(CBorderManager::UPDATE_SHADE, whole, true);
  auto [ux, uy] = points[0];
  auto [fx, fy] = points[1];
  EXPECT_EQ(borders.GetByte(ux, uy, CBorderManager::SHADE), 255);
  EXPECT_EQ(borders.GetByte(fx, fy, CBorderManager::SHADE), 0);
  EXPECT_EQ(borders.GetByte(points[2].first, points[2].second, CBorderManager::SHADE), 64);
  std::vector<unsigned int> const after = colours(CMapRenderingOptions::MODE_TERRAIN);
  Screenshot("mapoverlays-fog.xwd");
  // Terra incognita: one dark ground, whatever lies there, in every map mode.
  EXPECT_TRUE(Near(after[0], 61, 56, 48, 6)) << std::hex << terrain[0] << " " << after[0];
  EXPECT_GT(sum(terrain[0]), sum(after[0]) + 60) << std::hex << terrain[0];
  unsigned int const politicalUnknown = colours(CMapRenderingOptions::MODE_POLITICAL)[0];
  EXPECT_TRUE(Near(politicalUnknown, 61, 56, 48, 6)) << std::hex << political[0] << " " << politicalUnknown;
  // Fog: dimmed and greyer than before.
  EXPECT_LT(sum(after[1]) * 4, sum(terrain[1]) * 3) << std::hex << terrain[1] << " " << after[1];
  EXPECT_LT(spread(after[1]), spread(terrain[1])) << std::hex << terrain[1] << " " << after[1];
  // Plain land keeps its colour.
  EXPECT_TRUE(Near(after[2], Channel(terrain[2], 16), Channel(terrain[2], 8), Channel(terrain[2], 0), 2))
      << std::hex << terrain[2] << " " << after[2];

  // The flags as they were, the game not started: plain again.
  state.SetGameStarted(false);
  std::size_t i = 0;
  for (int id = 1; id < sMap->GetMaxNumberOfProvinces(); ++id)
    if (CProvinceTemplate* province = sMap->GetProvinceTemplate(id))
    {
      province->SetTerraIncognita(flags[i].first);
      province->SetFogOfWar(flags[i].second);
      ++i;
    }
  borders.UpdateBorders(CBorderManager::UPDATE_SHADE, whole, true);
  EXPECT_EQ(colours(CMapRenderingOptions::MODE_TERRAIN), terrain);
}

TEST_F(MapOverlaysOnScreen, BuildDrawnWithTheFirstUpdateLeavesTheSameTexture)
{
  // Each first update given to a fresh manager whose build waits, and to one whose build was
  // drawn first: the same texels, bytes and marks after it. A whole-map update is drawn with
  // the build; the others draw the build first. A third manager has the front end's first
  // refresh worked out ahead: taken by that refresh, put back for any other first update.
  int const w = sMap->GetWidth(), h = sMap->GetHeight();
  CRect<int> const whole(1, 1, w - 2, h - 2);
  CCurrentGameState& state = CCurrentGameState::AccessInstance();
  CProvinceTemplate* const unknown = sMap->GetProvinceTemplate(sMap->GetTemplateAt(w / 2, h / 2)->GetID());
  // Two owners by turns, for country borders all over the map.
  std::vector<std::pair<CProvince*, CCountryTag>> owners;
  CCountryTag const tags[2] = {CCountryTag("BAA", 1), CCountryTag("BAB", 2)};
  for (int id = 1; id < sMap->GetMaxNumberOfProvinces(); ++id)
    if (CProvince* province = sMap->GetProvince(id))
    {
      owners.emplace_back(province, province->GetOwner());
      province->SetOwner(tags[id % 2], CQRVDate(), false);
    }
  struct SCase
  {
    char const* name;
    unsigned int flags;
    std::deque<CRect<int>> rects;
    bool full, together, startedAtBuild, startedAtUpdate;
  };
  std::vector<SCase> const cases = {
      {"the front end's first refresh", CBorderManager::UPDATE_COUNTRY | 2u, {whole}, true, true, false, false},
      {"every kind over the bitmap", 31u, {CRect<int>(1, 1, w - 1, h - 1)}, true, true, false, false},
      {"shade only, the game started since the build", CBorderManager::UPDATE_SHADE, {whole}, true, true, false,
       true},
      {"a game under way", CBorderManager::UPDATE_COUNTRY | 2u, {whole}, true, true, true, true},
      {"the whole map, not full", CBorderManager::UPDATE_COUNTRY, {whole}, false, false, false, false},
      {"a small area, full", CBorderManager::UPDATE_COUNTRY, {CRect<int>(200, 200, 40, 30)}, true, false, false,
       false},
      {"two areas", CBorderManager::UPDATE_COUNTRY, {CRect<int>(200, 200, 40, 30), whole}, true, false, false,
       false},
  };
  for (SCase const& c : cases)
  {
    SCOPED_TRACE(c.name);
    unknown->SetTerraIncognita(c.startedAtUpdate);
    state.SetGameStarted(c.startedAtBuild);
    CBorderManager apart(sGraphics, *sMap, *sCache);
    CBorderManager together(sGraphics, *sMap, *sCache);
    CBorderManager ahead(sGraphics, *sMap, *sCache);
    ahead.PrepareBuildUpdate(CBorderManager::UPDATE_COUNTRY | 2u, whole);
    EXPECT_TRUE(together.IsBuildDrawPending());
    ASSERT_NE(apart.GetDirectionsTexture(), nullptr);
    EXPECT_FALSE(apart.IsBuildDrawPending());
    state.SetGameStarted(c.startedAtUpdate);
    apart.UpdateBorders(c.flags, c.rects, c.full);
    int const drawn = together.GetFillDrawCalls();
    together.UpdateBorders(c.flags, c.rects, c.full);
    ahead.UpdateBorders(c.flags, c.rects, c.full);
    bool const frontEnds = c.flags == (CBorderManager::UPDATE_COUNTRY | 2u) && c.full && c.rects.size() == 1 &&
                           c.rects.front() == whole;
    EXPECT_EQ(ahead.GetPreparedUpdatesTaken(), frontEnds ? 1 : 0);
    state.SetGameStarted(false);
    EXPECT_FALSE(together.IsBuildDrawPending());
    EXPECT_EQ(together.GetFillDrawCalls() != drawn && together.GetUpdateDrawCalls() == 0, c.together);
    EXPECT_EQ(together.GetUpdateCellsDrawn(), apart.GetUpdateCellsDrawn());

    std::vector<uint32_t> const expected = ReadDirections(apart);
    ASSERT_FALSE(expected.empty());
    for (CBorderManager const* other : {&together, &ahead})
    {
      SCOPED_TRACE(other == &ahead ? "worked out ahead" : "drawn with the build");
      std::vector<uint32_t> const texels = ReadDirections(*other);
      ASSERT_EQ(texels.size(), expected.size());
      std::size_t differ = 0, updated = 0;
      for (std::size_t i = 0; i < texels.size(); ++i)
      {
        updated += (expected[i] >> 20 & 15u) != 0 || (expected[i] >> 8 & 0xFFu) != CBorderManager::PLAIN_SHADE ? 1 : 0;
        if (texels[i] != expected[i] && differ++ == 0)
          ADD_FAILURE() << "texel " << i % static_cast<std::size_t>(apart.GetTextureWidth()) << ", "
                        << i / static_cast<std::size_t>(apart.GetTextureWidth()) << ": " << std::hex << texels[i]
                        << " against " << expected[i];
      }
      EXPECT_EQ(differ, 0u);
      EXPECT_GT(updated, 0u) << "country borders or shades to compare";
      std::size_t bytesDiffer = 0, marksDiffer = 0;
      for (int y = 0; y < apart.GetHeight(); ++y)
        for (int x = 0; x < apart.GetWidth(); ++x)
        {
          for (int byte = 0; byte < 4; ++byte)
            bytesDiffer += other->GetByte(x, y, byte) != apart.GetByte(x, y, byte) ? 1 : 0;
          marksDiffer += other->IsChanged(x, y) != apart.IsChanged(x, y) ? 1 : 0;
        }
      EXPECT_EQ(bytesDiffer, 0u);
      EXPECT_EQ(marksDiffer, 0u);
    }
  }
  unknown->SetTerraIncognita(false);
  for (auto& [province, owner] : owners)
    province->SetOwner(owner, CQRVDate(), false);
}
