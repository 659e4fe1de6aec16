// The drawn world map on a real window over the generated world: the graphical map built from
// its data cache, seen through the map camera at height 60 over a known land province. Its mean
// pixel shows its terrain's texture colour under the map light, a sea province's centre shows
// water, a camera moved by whole map widths draws the same frame, the decoration models are
// drawn near and dropped at height 150, an object attached to a province hangs under its
// province object, and a model near the camera shadows the ground in the light's direction.
// Screenshots are saved beside the test.
#include <gtest/gtest.h>

#include <algorithm>

#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/frame/settings.h"
#include "engine/graphics/displaywindow.h"
#include "engine/graphics/graphicsset.h"
#include "engine/graphics/light.h"
#include "game/map/map.h"
#include "game/map/provincetemplate.h"
#include "game/rules/terrain.h"
#include "game/worldmap/graphicalmap.h"
#include "engine/graphics/graphicalobject.h"
#include "game/worldmap/provinceinterface.h"
#include "game/worldmap/provinceobject.h"
#include "game/worldmap/provincemanager.h"
#include "game/worldmap/qrvcamera.h"
#include "game/worldmap/qrvgraphics.h"
#include "game/worldmap/qrvmapcache.h"
#include "game/worldmap/viewstexture.h"
#include "game/state/gamestate.h"
#include "game/map/province.h"
#include "tests/engine/foundation/capturelogger.h"
#include "platform/d3d9/d3d9.h"
#include "tools/gfxview/framepixels.h"
#include "tests/game/worldmap/worldmapwindow.h"

using namespace Windows;

namespace
{

// The sample terrain textures' colours.
std::map<std::string, unsigned int> const kTerrainColour = {
    {"plains", 0x78B446},    {"farmlands", 0xC8B450}, {"forest", 0x1E6E28}, {"hills", 0x967846},
    {"mountains", 0x8C8C8C}, {"desert", 0xE6D28C},    {"marsh", 0x50786E}};

int Channel(unsigned int colour, int shift) { return static_cast<int>(colour >> shift & 0xFF); }

// The colour darkened by a factor of 0.7 to 1 (the map light), within 6 a channel.
bool IsLit(unsigned int seen, unsigned int colour)
{
  double const k = (Channel(seen, 16) + Channel(seen, 8) + Channel(seen, 0)) /
                   static_cast<double>(Channel(colour, 16) + Channel(colour, 8) + Channel(colour, 0));
  if (k < 0.7 || k > 1.02)
    return false;
  for (int shift : {16, 8, 0})
    if (std::abs(Channel(seen, shift) - k * Channel(colour, shift)) > 6)
      return false;
  return true;
}

class WorldMapOnScreen : public WorldMapWindowTest
{
protected:
  static void SetUpTestSuite()
  {
    ASSERT_NO_FATAL_FAILURE(MakeWorld("/tmp/worldmapXXXXXX"));
    ASSERT_NO_FATAL_FAILURE(OpenWindow("World map test", true));
    ASSERT_NO_FATAL_FAILURE(LoadMap());
  }
  static void TearDownTestSuite()
  {
    CloseWindow();
    RemoveWorld();
  }

  void Draw(CQRVCamera& camera, unsigned int options)
  {
    WorldMapWindowTest::Draw(camera, CMapRenderingOptions::MODE_TERRAIN, true, options, 0.0);
  }
  unsigned int ColourAt(CQRVCamera& camera, CPixel const& pixel)
  {
    CVector3<float> const point(static_cast<float>(pixel.x) + 0.5f - camera.Get2dPosition().x,
                                sCache->GetHeight(pixel.x, pixel.y),
                                static_cast<float>(pixel.y) + 0.5f - camera.Get2dPosition().y);
    return ColourOf(point);
  }
  std::vector<unsigned int> Grid()
  {
    std::vector<unsigned int> grid;
    for (int y = 40; y < kHeight; y += 80)
      for (int x = 40; x < kWidth; x += 80)
        grid.push_back(PixelAt(sGraphics->GetDevice(), CPoint<int>(kWidth, kHeight), CPoint<int>(x, y)));
    return grid;
  }
  // The screen point of a map pixel's centre (x may lie off the map: it wraps).
  CVector2<float> ScreenPoint(CQRVCamera& camera, int x, int y)
  {
    int const wrapped = (x % sMap->GetWidth() + sMap->GetWidth()) % sMap->GetWidth();
    CVector3<float> const point(static_cast<float>(x) + 0.5f - camera.Get2dPosition().x,
                                y >= 0 && y < sMap->GetHeight() ? sCache->GetHeight(wrapped, y) : 0.0f,
                                static_cast<float>(y) + 0.5f - camera.Get2dPosition().y);
    CPoint<int> const at = ScreenOf(m_Window, CPoint<int>(kWidth, kHeight), point);
    return CVector2<float>(static_cast<float>(at.x) + 0.5f, static_cast<float>(at.y) + 0.5f);
  }
  // The screen point of a map pixel's centre on the ground as the meshes lay it (their two
  // triangles a pixel meet on the diagonal from the north-east corner to the south-west one;
  // x may lie off the map: it wraps). On a slope a corner's height alone puts the point above
  // or below the ground, and the line through it meets the ground of a pixel further on.
  CVector2<float> CentreOnScreen(CQRVCamera& camera, int x, int y)
  {
    int const w = sMap->GetWidth();
    auto corner = [&](int cx, int cy) { return sCache->GetHeight((cx % w + w) % w, cy); };
    float const height = 0.5f * (corner(x + 1, y) + corner(x, y + 1));
    CVector3<float> const point(static_cast<float>(x) + 0.5f - camera.Get2dPosition().x, height,
                                static_cast<float>(y) + 0.5f - camera.Get2dPosition().y);
    CPoint<int> const at = ScreenOf(m_Window, CPoint<int>(kWidth, kHeight), point);
    return CVector2<float>(static_cast<float>(at.x) + 0.5f, static_cast<float>(at.y) + 0.5f);
  }
  // One whole frame as the game draws it, the shadow map first; read back.
  std::vector<unsigned int> FrameWithShadowMap(CQRVCamera& camera, unsigned int options)
  {
    CMapRenderingOptions* rendering = CSettings::AccessInstance()->GetMapRenderOptions();
    rendering->SetMode(CMapRenderingOptions::MODE_TERRAIN);
    rendering->SetOnmapObjects(true);
    rendering->SetMapOptions(options);
    m_Window.SetCamera(camera.GetCamera());
    m_Window.UpdateFrustum();
    sGraphicalMap->Update(camera, &m_Window);
    sGraphicalMap->PreRender(camera, &m_Window);
    sGraphics->BeginScene(true);
    sGraphicalMap->Render(camera, &m_Window, 0.0);
    sGraphics->EndScene();
    return Frame();
  }
  // A large land province well inside the map's rows whose mean pixel lies in it.
  static CProvinceTemplate const* LargeLandProvince()
  {
    for (int id = 1; id < sMap->GetMaxNumberOfProvinces(); ++id)
      if (CProvinceTemplate const* t = sMap->GetProvinceTemplate(id);
          t != nullptr && t->IsLand() && t->GetPixels().GetSize() >= 1500 && t->GetMeanPixel().y > 150 &&
          t->GetMeanPixel().y < sMap->GetHeight() - 150 &&
          sMap->GetProvinceID(t->GetMeanPixel().x, t->GetMeanPixel().y) == id)
        return t;
    return nullptr;
  }
  // The texels of a 256 x 16 map-mode texture, row 0 first.
  static std::vector<unsigned int> Texels(IDirect3DTexture9* texture)
  {
    std::vector<unsigned int> texels;
    D3DLOCKED_RECT locked{};
    if (texture == nullptr || FAILED(texture->LockRect(0, &locked, nullptr, D3DLOCK_READONLY)))
      return texels;
    for (int y = 0; y < 16; ++y)
      for (int x = 0; x < 256; ++x)
        texels.push_back(static_cast<unsigned int const*>(locked.pBits)[y * locked.Pitch / 4 + x]);
    texture->UnlockRect(0);
    return texels;
  }

};
}  // namespace

TEST(WaterPass, TimeAndOpacity)
{
  EXPECT_EQ(WaterTime(0.0), 0.0f);
  EXPECT_FLOAT_EQ(WaterTime(250.0), -50.0f);
  for (double seconds : {99.999, 1e9, 1e9 + 0.5, 1e300}) {
    float const t = WaterTime(seconds);
    EXPECT_TRUE(t > -100.0f && t <= 0.0f) << seconds << " gives " << t;
  }
  struct
  {
    float height, alpha;
  } const cases[] = {{0.0f, 0.6f}, {300.0f, 0.9f}, {5.0f, 0.6f}, {20.0f, 0.6733333f}, {30.0f, 0.81f}, {1000.0f, 0.9f}};
  for (auto const& c : cases)
    EXPECT_NEAR(WaterAlpha(c.height), c.alpha, 1e-5f) << c.height;
}

TEST_F(WorldMapOnScreen, TerrainWaterWrapAndDecorationsThroughTheCamera)
{
  CProvinceManager& manager = sGraphicalMap->GetProvinceManager();
  ASSERT_TRUE(manager.HasEffects());
  EXPECT_EQ(sGraphicalMap->GetWidth(), 1536);
  // The provinces read the ground from the drawn map.
  CPixel const& ground = sMap->GetProvinceTemplate(1)->GetMeanPixel();
  EXPECT_EQ(TTemplateGraphics::AccessInstance()->GetExactTopology(static_cast<float>(ground.x), static_cast<float>(ground.y)),
            sMap->GetTopology(ground));
  // A land province in the middle band whose mean pixel is its own, of a textured terrain.
  CProvinceTemplate const* land = nullptr;
  CProvinceTemplate const* sea = nullptr;
  for (int id = 1; id < sMap->GetMaxNumberOfProvinces() && (land == nullptr || sea == nullptr); ++id) {
    CProvinceTemplate const* province = sMap->GetProvinceTemplate(id);
    if (province == nullptr || province->GetPixels().GetSize() < 400)
      continue;
    CPixel const& mean = province->GetMeanPixel();
    if (mean.y < 250 || mean.y > 500 || sMap->GetProvinceID(mean.x, mean.y) != id)
      continue;
    if (province->IsLand() && land == nullptr && sMap->GetTerrain(mean) != nullptr &&
        kTerrainColour.count(sMap->GetTerrain(mean)->GetTag().GetStdString()) != 0)
      land = province;
    else if (!province->IsLand() && sea == nullptr && sMap->GetProvinceID(province->GetCenter().x, province->GetCenter().y) == id)
      sea = province;
  }
  ASSERT_NE(land, nullptr);

  CQRVCamera camera(*sGraphics);
  camera.SetHeight(60.0f);
  CPixel const& mean = land->GetMeanPixel();
  camera.Set2dFocus(CVector2<float>(static_cast<float>(mean.x), static_cast<float>(mean.y)));
  // Without decorations the mean pixel is its terrain's colour under the light.
  Draw(camera, 0u);
  int const plainCalls = manager.GetDrawCalls();
  std::string const tag = sMap->GetTerrain(mean)->GetTag().GetStdString();
  unsigned int const seen = ColourAt(camera, mean);
  EXPECT_TRUE(IsLit(seen, kTerrainColour.at(tag))) << "province " << land->GetID() << " (" << tag << ") shows "
                                                   << std::hex << seen;
  EXPECT_GT(manager.GetVisibleQuads().size(), 4u);
  std::vector<unsigned int> const frame = Grid();
  // Whole map widths east and west: the same frame (the blended surf may round a unit apart).
  for (float widths : {1.0f, -2.0f}) {
    camera.Set2dPosition(CVector2<float>(camera.Get2dPosition().x + widths * 1536.0f, camera.Get2dPosition().y));
    Draw(camera, 0u);
    std::vector<unsigned int> const shifted = Grid();
    ASSERT_EQ(shifted.size(), frame.size());
    for (std::size_t i = 0; i < frame.size(); ++i)
      for (int shift : {16, 8, 0})
        EXPECT_LE(std::abs(Channel(shifted[i], shift) - Channel(frame[i], shift)), 2)
            << widths << " at " << i << ": " << std::hex << shifted[i] << " and " << frame[i];
  }
  camera.Set2dFocus(CVector2<float>(static_cast<float>(mean.x), static_cast<float>(mean.y)));

  // Near, the decoration models are drawn; at 150 they are not, and the far set is drawn.
  Draw(camera, ~0u);
  EXPECT_GT(manager.GetDrawCalls(), plainCalls) << "decorations near";
  EXPECT_EQ(sGraphicalMap->GetSetsDrawn() & 8u, 0u);
  Screenshot("worldmap-near.xwd");
  camera.SetHeight(150.0f);
  Draw(camera, ~CProvinceManager::MAP_OBJECTS_OPTION);
  int const farPlain = manager.GetDrawCalls();
  Draw(camera, ~0u);
  EXPECT_EQ(manager.GetDrawCalls(), farPlain) << "no decorations at 150";
  EXPECT_EQ(sGraphicalMap->GetSetsDrawn(), 8u) << "only the far set";
  Screenshot("worldmap-far.xwd");

  // The highlight: nothing for province 0, the province drawn again when it is on screen.
  camera.SetHeight(60.0f);
  Draw(camera, 0u);
  EXPECT_FALSE(manager.RenderOneProvince(0, true));
  EXPECT_TRUE(manager.RenderOneProvince(land->GetID(), true));

  // Attached without placing: the height kept, hung under the province object, the next
  // object pass forced; the walk then places it with the province.
  struct CMarker : CGraphicalObject
  {
    CMarker() { m_RelativeMatrix.m[3][0] = 2.0f, m_RelativeMatrix.m[3][1] = 3.0f, m_RelativeMatrix.m[3][2] = 1.0f; }
  } marker;
  CGraphicalObject* const provinceObject = sGraphicalMap->GetProvince(land->GetID())->GetProvinceObject();
  sGraphicalMap->AttachToProvince(land->GetID(), &marker, false);
  EXPECT_EQ(marker.GetRelativeMatrix().m[3][1], 3.0f);
  EXPECT_EQ(provinceObject->GetChildLink(), &marker);
  EXPECT_TRUE(sGraphicalMap->IsUpdateForced());
  EXPECT_EQ(marker.GetAbsoluteMatrix().m[3][0], provinceObject->GetAbsoluteMatrix().m[3][0] + 2.0f);
  sGraphicalMap->Update(camera, &m_Window);
  EXPECT_FALSE(sGraphicalMap->IsUpdateForced());
  sGraphicalMap->AttachToProvince(0, &marker, false);
  EXPECT_EQ(provinceObject->GetChildLink(), &marker) << "no province 0: nothing moves";
  marker.Detach();

  // The coast: a land pixel with open water east of it shows the shore strip's colour just
  // past its edge, where the strip has not yet gone under the water.
  CPixel coast(-1, -1);
  for (int y = 250; y < 500 && coast.x < 0; ++y)
    for (int x = 10; x < sMap->GetWidth() - 10 && coast.x < 0; ++x) {
      bool straight = true;
      for (int dy = -3; dy <= 3 && straight; ++dy)
        straight = !sCache->IsWater(x, y + dy) && !sCache->IsWater(x - 1, y + dy) && sCache->IsWater(x + 1, y + dy) &&
                   sCache->IsWater(x + 2, y + dy) && sCache->IsWater(x + 3, y + dy);
      if (straight)
        coast = CPixel(x, y);
    }
  ASSERT_GE(coast.x, 0);
  camera.Set2dFocus(CVector2<float>(static_cast<float>(coast.x), static_cast<float>(coast.y)));
  Draw(camera, 0u);
  {
    float const edge = sCache->GetHeight(coast.x + 1, coast.y);
    CVector3<float> const point(static_cast<float>(coast.x) + 1.15f - camera.Get2dPosition().x, edge * 0.9f,
                                static_cast<float>(coast.y) + 0.5f - camera.Get2dPosition().y);
    unsigned int const shore = PixelAt(sGraphics->GetDevice(), CPoint<int>(kWidth, kHeight),
                                       ScreenOf(m_Window, CPoint<int>(kWidth, kHeight), point));
    for (int shift : {16, 8, 0})
      EXPECT_NEAR(Channel(shore, shift), Channel(0xDCC896u, shift), 12) << std::hex << shore << " at the coast";
  }
  Screenshot("worldmap-coast.xwd");
  // The patch left off the map shows the off-map surface's colour.
  CPixel patch(-1, -1);
  for (int y = 0; y < sMap->GetHeight() && patch.x < 0; ++y)
    for (int x = 0; x < sMap->GetWidth() && patch.x < 0; ++x) {
      CTerrain const* terrain = sMap->GetTerrain(CPixel(x, y));
      if (terrain != nullptr && terrain->GetColors().GetSize() > 0 && terrain->GetColors()[0] == 255)
        patch = CPixel(x + 3, y + 3);
    }
  ASSERT_GE(patch.x, 0);
  camera.Set2dFocus(CVector2<float>(static_cast<float>(patch.x), static_cast<float>(patch.y)));
  Draw(camera, 0u);
  {
    // The patch's south half: the surface lies 1 over the ground there, and the ground's
    // rim hides its north half from the camera.
    CVector3<float> const point(static_cast<float>(patch.x) + 1.5f - camera.Get2dPosition().x, 1.0f,
                                static_cast<float>(patch.y) + 2.5f - camera.Get2dPosition().y);
    unsigned int const off = PixelAt(sGraphics->GetDevice(), CPoint<int>(kWidth, kHeight),
                                     ScreenOf(m_Window, CPoint<int>(kWidth, kHeight), point));
    for (int shift : {16, 8, 0})
      EXPECT_NEAR(Channel(off, shift), Channel(0x403326u, shift), 8) << std::hex << off << " off the map";
  }

  if (sea != nullptr) {
    camera.Set2dFocus(CVector2<float>(static_cast<float>(sea->GetCenter().x), static_cast<float>(sea->GetCenter().y)));
    Draw(camera, 0u);
    unsigned int const water = ColourAt(camera, sea->GetCenter());
    EXPECT_GT(Channel(water, 0), Channel(water, 16) + 50) << std::hex << water;
    EXPECT_GT(Channel(water, 0), Channel(water, 8) + 40) << std::hex << water;
    Screenshot("worldmap-sea.xwd");
  }
}

TEST_F(WorldMapOnScreen, MapModeTexturesHoldOneTexelPerProvince)
{
  CViewsTextureManager views(*sGraphics, &sGraphicalMap->GetProvinceManager());
  // Before anything is drawn every texel is 0.
  EXPECT_EQ(Texels(views.GetTexture()), std::vector<unsigned int>(4096, 0u));
  std::vector<std::unique_ptr<CProvinceInterface>> owned;
  std::vector<CProvinceInterface*> list(1, nullptr);
  for (int id = 1; id < 4096; ++id) {
    owned.push_back(std::make_unique<CProvinceInterface>(nullptr, nullptr));
    owned.back()->SetPrimaryColor(0xFF000000u | static_cast<unsigned int>(id));
    owned.back()->SetSecondaryColor(0x80000000u | static_cast<unsigned int>(id) << 8);
    list.push_back(owned.back().get());
  }
  list[7] = nullptr;
  views.Update(list);
  EXPECT_EQ(views.GetLastDrawCalls(), 2) << "one draw a texture";
  std::vector<unsigned int> const first = Texels(views.GetTexture()), second = Texels(views.GetTexture2());
  ASSERT_EQ(first.size(), 4096u);
  struct
  {
    int id, column, row;
  } const cases[] = {{1, 1, 0}, {255, 255, 0}, {256, 0, 1}, {4095, 255, 15}};
  for (auto const& c : cases) {
    EXPECT_EQ(first[static_cast<std::size_t>(c.row * 256 + c.column)], 0xFF000000u | static_cast<unsigned int>(c.id))
        << c.id;
    EXPECT_EQ(second[static_cast<std::size_t>(c.row * 256 + c.column)], 0x80000000u | static_cast<unsigned int>(c.id) << 8)
        << c.id;
  }
  EXPECT_EQ(first[0], 0u) << "id 0 is never written";
  EXPECT_EQ(first[7], 0u) << "a null entry stays 0";

  // Winter before the game starts: all zero.
  ASSERT_FALSE(CCurrentGameState::AccessInstance().HasGameStarted());
  views.UpdateWinter();
  EXPECT_EQ(Texels(views.GetWinterTexture()), std::vector<unsigned int>(4096, 0u));
  EXPECT_EQ(CViewsTextureManager::WinterTexel(true, 3), 0xFFFFFFFFu);
  EXPECT_EQ(CViewsTextureManager::WinterTexel(true, 1), 0x55555555u);
  EXPECT_EQ(CViewsTextureManager::WinterTexel(false, 2), 0u);

  // After a reset the textures come back empty and are drawn again on the fifth frame.
  views.OnLostDevice();
  EXPECT_EQ(views.GetTexture(), nullptr);
  views.OnResetDevice();
  for (int frame = 1; frame <= 4; ++frame) {
    views.Update();
    EXPECT_TRUE(views.IsRefreshPending()) << frame;
  }
  views.Update();
  EXPECT_FALSE(views.IsRefreshPending());
  EXPECT_EQ(Texels(views.GetTexture())[256], 0xFF000000u | 256u);
}

TEST_F(WorldMapOnScreen, RefreshAreasTreesVisibilityAndBadIds)
{
  CProvinceManager& manager = sGraphicalMap->GetProvinceManager();
  int const width = sMap->GetWidth(), height = sMap->GetHeight();
  SMapArea const whole{1, 1, width - 2, height - 2};
  std::vector<int> land;
  for (int id = 1; id < sMap->GetMaxNumberOfProvinces(); ++id)
    if (sMap->GetProvinceTemplate(id) != nullptr)
      land.push_back(id);
  ASSERT_GE(land.size(), 101u);

  std::deque<int> hundred(land.begin(), land.begin() + 100);
  manager.UpdateMap(1u, hundred);
  CProvinceManager::SBorderRefresh refresh = manager.GetLastBorderRefresh();
  ASSERT_EQ(refresh.areas.size(), 100u);
  EXPECT_FALSE(refresh.wholeMap);
  // One area: the province's box grown by 2 and kept off the map's outer pixels.
  CProvinceTemplate const* firstProvince = sMap->GetProvinceTemplate(hundred.front());
  int const left = std::max(firstProvince->GetBoundingBoxTopLeft().x - 2, 1);
  int const right = std::min(firstProvince->GetBoundingBoxBottomRight().x + 2, width - 1);
  EXPECT_EQ(refresh.areas.front().left, left);
  EXPECT_EQ(refresh.areas.front().width, right - left);
  for (SMapArea const& area : refresh.areas) {
    EXPECT_GE(area.left, 1);
    EXPECT_GE(area.top, 1);
    EXPECT_LE(area.left + area.width, width - 1);
    EXPECT_LE(area.top + area.height, height - 1);
  }

  std::deque<int> hundredOne(land.begin(), land.begin() + 101);
  manager.UpdateMap(2u, hundredOne);
  refresh = manager.GetLastBorderRefresh();
  EXPECT_EQ(refresh.areas, std::vector<SMapArea>{whole});
  EXPECT_FALSE(refresh.wholeMap) << "101 ids: the whole map, not the whole-map request";

  // Led by -1 with bit 8: every tree buffer freed, then refilled from the quads in view once the
  // provinces' visibility is set; the whole-map flag for the borders.
  std::vector<STreeQuad>& trees = manager.AccessTreeQuads();
  auto inView = [&](int q) {
    std::deque<int> const& view = manager.GetVisibleQuads();
    return std::find(view.begin(), view.end(), q) != view.end();
  };
  int const last = manager.GetNumQuads() - 1;
  trees.assign({{0, {}, {}}, {5, {}, {}}, {last, {}, {}}});
  manager.UpdateMap(8u | 1u, std::deque<int>{-1, land[0]});
  for (STreeQuad const& tree : trees)
    EXPECT_TRUE(tree.quad == -1 || inView(tree.quad)) << tree.quad;
  EXPECT_TRUE(manager.GetLastBorderRefresh().wholeMap);

  // Two provinces far apart: the quads under both give up their buffers and the buffers refill
  // from the quads in view; a buffer over a quad in view away from both keeps it.
  auto quadOf = [&](int id) {
    CPixel const& mean = sMap->GetProvinceTemplate(id)->GetMeanPixel();
    return mean.y / CProvinceManager::QUAD_SIZE * manager.GetQuadsX() + mean.x / CProvinceManager::QUAD_SIZE;
  };
  int const a = land[1], b = land[land.size() / 2];
  ASSERT_NE(quadOf(a), quadOf(b));
  auto away = [&](int q, int id) {
    int const qx = q % manager.GetQuadsX(), qy = q / manager.GetQuadsX();
    return std::abs(qx - quadOf(id) % manager.GetQuadsX()) > 8 || std::abs(qy - quadOf(id) / manager.GetQuadsX()) > 8;
  };
  int kept = -1;
  for (int q : manager.GetVisibleQuads())
    if (kept < 0 && away(q, a) && away(q, b))
      kept = q;
  trees.assign({{quadOf(a), {}, {}}, {quadOf(b), {}, {}}, {-1, {}, {}}, {kept, {}, {}}});
  manager.UpdateMap(8u, std::deque<int>{a, b});
  for (STreeQuad const& tree : trees)
    EXPECT_TRUE(tree.quad == -1 || inView(tree.quad)) << tree.quad;
  EXPECT_TRUE(trees[0].quad != quadOf(a) || inView(quadOf(a)));
  EXPECT_TRUE(trees[1].quad != quadOf(b) || inView(quadOf(b))) << "the second listed province's quads too";
  if (kept >= 0)
  {
    EXPECT_EQ(trees[3].quad, kept);
  }
  trees.clear();

  // Bit 16 alone: the winter texture and nothing else.
  int const borderRefreshes = manager.GetLastBorderRefresh().count;
  manager.UpdateMap(16u, std::deque<int>{land[0]});
  EXPECT_EQ(manager.GetLastBorderRefresh().count, borderRefreshes);

  // Ids of no province are passed over and told once each.
  CCaptureLogger* log = new CCaptureLogger();
  CLogger::SetInstance(log);
  std::deque<int> const bad{land[0], -5, 100000, 0x7FFFFFFF, 100000};
  manager.UpdateMap(1u, bad);
  manager.UpdateMap(1u, bad);
  EXPECT_EQ(manager.GetLastBorderRefresh().areas.size(), 1u);
  int told = 0;
  for (auto const& line : log->m_Lines)
    told += line.second.find("Map refresh of province") != std::string::npos;
  EXPECT_EQ(told, 3);
  CLogger::SetInstance(nullptr);
}

TEST(ObjectPass, AnchorsWrapOnceIntoTheBand)
{
  float const width = 1536.0f;
  struct
  {
    float dx, x;
  } const cases[] = {{10.0f, 10.0f},        {-400.0f, -400.0f}, {-401.0f, width - 401.0f},
                     {width - 400.0f, -400.0f}, {width * 3 + 5.0f, 5.0f}, {-width * 2 - 20.0f, -20.0f}};
  for (auto const& c : cases)
    EXPECT_FLOAT_EQ(CProvinceManager::WrapObjectX(c.dx, width), c.x) << c.dx;
  for (float far : {1e30f, -1e30f, 3.4e38f}) {
    float const x = CProvinceManager::WrapObjectX(far, width);
    EXPECT_TRUE(x >= -400.0f && x < width - 400.0f) << far << " gives " << x;
  }
  // A map narrower than 800 wraps into half its width either side of the camera.
  struct
  {
    float dx, x;
  } const narrow[] = {{0.0f, 0.0f}, {-20.0f, -20.0f}, {-21.0f, 19.0f}, {20.0f, -20.0f}, {19.0f, 19.0f}, {95.0f, 15.0f}};
  for (auto const& c : narrow)
    EXPECT_FLOAT_EQ(CProvinceManager::WrapObjectX(c.dx, 40.0f), c.x) << c.dx;
}

TEST_F(WorldMapOnScreen, ObjectPassFollowsDiscoveryAndFog)
{
  CProvinceManager& manager = sGraphicalMap->GetProvinceManager();
  CProvinceTemplate* land = nullptr;
  for (int id = 1; id < sMap->GetMaxNumberOfProvinces() && land == nullptr; ++id) {
    CProvinceTemplate* province = sMap->GetProvinceTemplate(id);
    if (province != nullptr && province->IsLand() && province->GetPixels().GetSize() > 400 &&
        province->GetMeanPixel().y > 250 && province->GetMeanPixel().y < 500 &&
        sGraphicalMap->GetProvince(id) != nullptr && sGraphicalMap->GetProvince(id)->GetProvinceObject() != nullptr)
      land = province;
  }
  ASSERT_NE(land, nullptr);
  struct CMarker : CGraphicalObject
  {
    explicit CMarker(unsigned int mask) { SetRenderMask(mask); }
  } fogged(1u), plain(2u);
  CGraphicsSet& set = sGraphicalMap->GetObjectSet();
  fogged.SetGraphicsSet(&set);
  plain.SetGraphicsSet(&set);
  sGraphicalMap->AttachToProvince(land->GetID(), &plain, false);
  sGraphicalMap->AttachToProvince(land->GetID(), &fogged, false);
  CQRVCamera camera(*sGraphics);
  camera.SetHeight(60.0f);
  camera.Set2dFocus(CVector2<float>(static_cast<float>(land->GetMeanPixel().x), static_cast<float>(land->GetMeanPixel().y)));
  auto listed = [&](CGraphicalObject const* object) {
    std::deque<CGraphicalObject*> const& visible = set.GetVisible3dObjects();
    return std::find(visible.begin(), visible.end(), object) != visible.end();
  };
  struct
  {
    VISIBILITY visibility;
    bool fogged, plain;
  } const cases[] = {{VISIBILITY_VISIBLE, true, true},
                     {VISIBILITY_FOG_OF_WAR, true, false},
                     {VISIBILITY_UNDISCOVERED, false, false}};
  Draw(camera, 0u);
  int const updates = manager.GetInterfaceUpdates();
  for (auto const& c : cases) {
    land->SetVisibility(c.visibility);
    manager.Update(camera, &m_Window, true);
    EXPECT_TRUE(manager.DidObjectPass());
    EXPECT_EQ(listed(&fogged), c.fogged) << c.visibility;
    EXPECT_EQ(listed(&plain), c.plain) << c.visibility;
    EXPECT_EQ(manager.GetInterfaceUpdates(), updates - (c.visibility == VISIBILITY_UNDISCOVERED ? 1 : 0)) << c.visibility;
  }
  land->SetVisibility(VISIBILITY_VISIBLE);
  // A still camera: no object pass unless forced.
  manager.Update(camera, &m_Window, false);
  EXPECT_FALSE(manager.DidObjectPass());

  // An anchor far off the map: the pass ends, wraps it once and tells of it once.
  CGraphicalObject* object = sGraphicalMap->GetProvince(land->GetID())->GetProvinceObject();
  CMatrix4<float> const kept = object->GetRelativeMatrix();
  CMatrix4<float> moved = kept;
  moved.m[3][0] = 1e30f;
  object->SetWorldMatrix(moved);
  CCaptureLogger* log = new CCaptureLogger();
  CLogger::SetInstance(log);
  manager.Update(camera, &m_Window, true);
  manager.Update(camera, &m_Window, true);
  int told = 0;
  for (auto const& line : log->m_Lines)
    told += line.second.find("anchored outside the map") != std::string::npos;
  EXPECT_EQ(told, 1);
  float const x = object->GetAbsoluteMatrix().m[3][0];
  EXPECT_TRUE(x >= -400.0f && x < 1536.0f - 400.0f) << x;
  CLogger::SetInstance(nullptr);
  object->SetWorldMatrix(kept);
  plain.Detach();
  fogged.Detach();
  manager.Update(camera, &m_Window, true);
}

TEST_F(WorldMapOnScreen, PickingMeshesGroundSeamAndOffMap)
{
  CProvinceManager& manager = sGraphicalMap->GetProvinceManager();
  int const width = sMap->GetWidth();
  CQRVCamera camera(*sGraphics);
  camera.SetHeight(60.0f);
  sGraphicalMap->SetQRVCamera(&camera);
  auto pick = [&](CVector2<float> const& point, bool& offMap) -> int {
    CProvinceInterface* found = manager.GetProvince(point, &m_Window, offMap);
    return found != nullptr && found->GetTemplate() != nullptr ? found->GetTemplate()->GetID() : 0;
  };
  auto lookAt = [&](int x, int y) {
    camera.Set2dFocus(CVector2<float>(static_cast<float>(x), static_cast<float>(y)));
    Draw(camera, 0u);
  };
  // Land: a province's own pixel in its middle; sea: the open sea by the ground test.
  int landId = 0, seaId = 0;
  CPixel landPixel(-1, -1), seaPixel(-1, -1), offPixel(-1, -1);
  for (int id = 1; id < sMap->GetMaxNumberOfProvinces(); ++id) {
    CProvinceTemplate const* province = sMap->GetProvinceTemplate(id);
    if (province == nullptr || province->GetPixels().GetSize() < 400 || province->GetMeanPixel().y < 200 ||
        province->GetMeanPixel().y > 600)
      continue;
    CPixel const& centre = province->GetCenter();
    if (sMap->GetProvinceID(centre.x, centre.y) != id)
      continue;
    if (province->IsLand() && landId == 0)
      landId = id, landPixel = centre;
    // Open sea: no land mesh's rim reaches a pixel with only its own sea around it.
    auto open = [&](CPixel const& p) {
      for (int dy = -3; dy <= 3; ++dy)
        for (int dx = -3; dx <= 3; ++dx)
          if (sMap->GetProvinceID(p.x + dx, p.y + dy) != id)
            return false;
      return true;
    };
    if (!province->IsLand() && seaId == 0 && open(centre))
      seaId = id, seaPixel = centre;
  }
  for (int y = 0; y < sMap->GetHeight() && offPixel.x < 0; ++y)
    for (int x = 0; x < width && offPixel.x < 0; ++x) {
      CTerrain const* terrain = sMap->GetTerrain(CPixel(x, y));
      // The patch's middle, so that no pixel around it belongs to the patch's rim.
      if (terrain != nullptr && terrain->GetColors().GetSize() > 0 && terrain->GetColors()[0] == 255)
        offPixel = CPixel(x + 3, y + 3);
    }
  ASSERT_NE(landId, 0);
  ASSERT_NE(seaId, 0);
  ASSERT_GE(offPixel.x, 0) << "the generated world's left-out patch";

  bool offMap = false;
  lookAt(landPixel.x, landPixel.y);
  EXPECT_EQ(pick(ScreenPoint(camera, landPixel.x, landPixel.y), offMap), landId);
  EXPECT_FALSE(offMap);
  // The cache answers while the mesh is still hit; then another province replaces it.
  CProvinceInterface* over = sGraphicalMap->MouseOverProvince(ScreenPoint(camera, landPixel.x, landPixel.y), &m_Window, offMap);
  ASSERT_NE(over, nullptr);
  EXPECT_EQ(sGraphicalMap->MouseOverProvince(ScreenPoint(camera, landPixel.x, landPixel.y), &m_Window, offMap), over);

  lookAt(seaPixel.x, seaPixel.y);
  EXPECT_EQ(pick(ScreenPoint(camera, seaPixel.x, seaPixel.y), offMap), seaId);
  EXPECT_NE(sGraphicalMap->MouseOverProvince(ScreenPoint(camera, seaPixel.x, seaPixel.y), &m_Window, offMap), over);
  EXPECT_FALSE(offMap);

  lookAt(offPixel.x, offPixel.y);
  EXPECT_EQ(pick(ScreenPoint(camera, offPixel.x, offPixel.y), offMap), 0);
  EXPECT_TRUE(offMap) << "pixel " << offPixel.x << "," << offPixel.y;

  // West of x = 0 the ground wraps to the east edge.
  // A pixel 15 west of the seam well inside its province, so that no rim or hill in front
  // of it answers instead.
  int y = -1;
  for (int row = sMap->GetHeight() / 3; row < sMap->GetHeight() * 2 / 3 && y < 0; ++row) {
    int const id = sMap->GetProvinceID(width - 15, row);
    bool inside = id > 0;
    for (int dy = -4; dy <= 4 && inside; ++dy)
      for (int dx = -4; dx <= 4 && inside; ++dx)
        inside = sMap->GetProvinceID(width - 15 + dx, row + dy) == id;
    if (inside)
      y = row;
  }
  ASSERT_GE(y, 0);
  lookAt(10, y);
  offMap = false;
  int const west = pick(ScreenPoint(camera, -15, y), offMap);
  EXPECT_EQ(west, sMap->GetProvinceID(width - 15, y));
  EXPECT_NE(west, 0);
  // Above the map's top row: nothing, and offMap untouched.
  lookAt(width / 2, 5);
  EXPECT_EQ(pick(ScreenPoint(camera, width / 2, -25), offMap), 0);
  EXPECT_FALSE(offMap);
  // Without a camera nothing is found.
  sGraphicalMap->SetQRVCamera(nullptr);
  EXPECT_EQ(pick(ScreenPoint(camera, width / 2, 5), offMap), 0);
}

// In the rows of land across the seam, either side of it and from two heights, the camera a
// few pixels off the seam: every pixel in view well inside its province (either side of
// x = 0) is picked as that province, unless a nearer hill of another hides it (then the hill's
// province, the nearest mesh the line meets). A province's mesh a map width off, or its
// neighbour's across the seam, would fail hundreds of these.
TEST_F(WorldMapOnScreen, SeamProvincesArePickedWhereTheirGroundShows)
{
  CProvinceManager& manager = sGraphicalMap->GetProvinceManager();
  int const width = sMap->GetWidth();
  CQRVCamera camera(*sGraphics);
  camera.SetHeight(60.0f);
  sGraphicalMap->SetQRVCamera(&camera);
  bool offMap = false;
  auto pick = [&](CVector2<float> const& point, bool& offMap) -> int {
    CProvinceInterface* found = manager.GetProvince(point, &m_Window, offMap);
    return found != nullptr && found->GetTemplate() != nullptr ? found->GetTemplate()->GetID() : 0;
  };
  auto lookAt = [&](int x, int y) {
    camera.Set2dFocus(CVector2<float>(static_cast<float>(x), static_cast<float>(y)));
    Draw(camera, 0u);
  };
  // In the rows of land across the seam, either side of it, the camera a few pixels off it:
  // every pixel in view well inside its province (either side of x = 0) is picked as that
  // province, not as a neighbour.
  int wrong = 0, checked = 0, hidden = 0;
  std::string first;
  std::vector<int> rows;
  for (int row = 0; row < sMap->GetHeight(); row += 8)
    if (CProvinceTemplate const* across = sMap->GetTemplateAt(0, row))
      if (across->IsLand() && sMap->GetProvinceID(width - 1, row) == across->GetID())
        rows.push_back(row);
  for (int const row : rows)
  for (float const height : {60.0f, 110.0f})
  for (int cameraX : {8, 30, width - 8, width - 30})
  {
    camera.SetHeight(height);
    lookAt(cameraX, row);
    for (int py = row - 20; py <= row + 20; py += 4)
      for (int px = cameraX - 100; px <= cameraX + 100; px += 3)
      {
        CVector2<float> const at = CentreOnScreen(camera, px, py);
        if (at.x < 2.0f || at.y < 2.0f || at.x > kWidth - 2.0f || at.y > kHeight - 2.0f)
          continue;
        int const id = sMap->GetProvinceID((px + width) % width, py);
        bool inside = id > 0;
        for (int dy = -3; dy <= 3 && inside; ++dy)
          for (int dx = -3; dx <= 3 && inside; ++dx)
            inside = sMap->GetProvinceID((px + dx + width) % width, py + dy) == id;
        if (!inside)
          continue;
        ++checked;
        int const picked = pick(at, offMap);
        if (picked == id)
          continue;
        auto distance = [&](int province) {
          return sGraphicalMap->GetProvince(province) == nullptr ? -1.0f
                 : sGraphics->IntersectDistanceOfObject(sGraphicalMap->GetProvince(province)->GetProvinceObject(), at, &m_Window);
        };
        float const own = distance(id), other = picked > 0 ? distance(picked) : -1.0f;
        if (own > 0.0f && other > 0.0f && other < own)
        {
          ++hidden;
          continue;
        }
        if (wrong++ == 0)
          first = "height " + std::to_string(height) + ", camera " + std::to_string(cameraX) + ", pixel " + std::to_string(px) + "," + std::to_string(py) +
                  ": " + std::to_string(picked) + " for " + std::to_string(id);
      }
  }
  EXPECT_GT(rows.size(), 3u) << "rows of land across the seam";
  EXPECT_GT(checked, 10000);
  EXPECT_LT(hidden, checked / 100) << "pixels behind nearer hills";
  // A line that grazes a steep slope may pass over its pixel's ground by a rounding: two at most.
  EXPECT_LE(wrong, 2) << first << " (" << wrong << " of " << checked << ")";
  camera.SetHeight(60.0f);
}

// The shadow pass of the near map: it draws the visible quads' ground once more through the
// graphics' shadow receiver, which multiplies the frame by one minus the shadow map; with no
// caster in the map nothing grows brighter and next to nothing darker. Zoomed out (height
// exactly 100) or with shadows off in the graphics settings it does not run.
TEST_F(WorldMapOnScreen, TheShadowPassRunsNearOverTheVisibleQuadsAndLeavesUnshadedGroundAlone)
{
  sSettings->UseShadows(true);
  sGraphics->CreateShadowTextures();
  ASSERT_TRUE(sGraphics->AreShadowsAvailable()) << "the device offers no shadow map";
  CQRVCamera camera(*sGraphics);
  sGraphicalMap->SetQRVCamera(&camera);
  CProvinceTemplate const* land = LargeLandProvince();
  ASSERT_NE(land, nullptr);
  camera.SetHeight(40.0f);
  camera.Set2dFocus(CVector2<float>(static_cast<float>(land->GetMeanPixel().x), static_cast<float>(land->GetMeanPixel().y)));
  unsigned int const objects = CQRVGraphicalMap::OPTION_OBJECTS;
  auto frame = [&](unsigned int options) { return FrameWithShadowMap(camera, options); };
  std::vector<unsigned int> const plain = frame(objects);
  EXPECT_EQ(sGraphicalMap->GetProvinceManager().GetShadowQuadsDrawn(), -1) << "option bit 4 off";
  std::vector<unsigned int> const shaded = frame(objects | CQRVGraphicalMap::OPTION_SHADOWS);
  EXPECT_EQ(sGraphicalMap->GetProvinceManager().GetShadowQuadsDrawn(),
            static_cast<int>(sGraphicalMap->GetProvinceManager().GetVisibleQuads().size()));
  EXPECT_GT(sGraphicalMap->GetProvinceManager().GetShadowQuadsDrawn(), 0);
  Screenshot("worldmap-shadows.xwd");
  ASSERT_EQ(plain.size(), static_cast<std::size_t>(kWidth) * kHeight);
  ASSERT_EQ(shaded.size(), plain.size());
  // The receivers only multiply: nothing grows brighter, and with nothing casting, next to
  // nothing grows darker (a few hundred pixels at the shore after the other cases here).
  int darker = 0, brighter = 0;
  for (std::size_t i = 0; i < plain.size(); ++i)
  {
    bool down = false, up = false;
    for (int shift : {16, 8, 0})
    {
      int const d = Channel(shaded[i], shift) - Channel(plain[i], shift);
      down = down || d < -2;
      up = up || d > 2;
    }
    darker += down;
    brighter += up;
  }
  EXPECT_EQ(brighter, 0);
  EXPECT_LT(darker, static_cast<int>(plain.size() / 100));

  camera.SetHeight(100.0f);
  frame(objects | CQRVGraphicalMap::OPTION_SHADOWS);
  EXPECT_EQ(sGraphicalMap->GetProvinceManager().GetShadowQuadsDrawn(), -1) << "zoomed out";
  camera.SetHeight(40.0f);
  sSettings->UseShadows(false);
  frame(objects | CQRVGraphicalMap::OPTION_SHADOWS);
  EXPECT_EQ(sGraphicalMap->GetProvinceManager().GetShadowQuadsDrawn(), -1) << "shadows off in the settings";
  sGraphics->ReleaseShadowTextures();
  sGraphicalMap->SetQRVCamera(nullptr);
}

// A model hung above a province near the camera, under the map light: it is drawn into the
// shadow map, and the ground where the light's ray through the model's centre meets it turns
// darker, beside the ground under the model in the light's direction, which stays as lit as
// before. With shadows off in the map's options or the graphics settings, and
// zoomed out, the frame is the one without shadows.
TEST_F(WorldMapOnScreen, AModelNearTheCameraShadowsTheGroundInTheLightsDirection)
{
  ASSERT_NO_FATAL_FAILURE(ReadTypes("objectTypes = {\n" + CubeType("ShadowCaster") + "}\n", {"ShadowCaster"}));
  sSettings->UseShadows(true);
  sGraphics->CreateShadowTextures();
  ASSERT_TRUE(sGraphics->AreShadowsAvailable()) << "the device offers no shadow map";
  // The casting light: the first of the object set, the sample data's map light.
  CGraphicsSet& set = sGraphicalMap->GetObjectSet();
  ASSERT_GT(set.GetLightList().GetSize(), 0);
  CVector3<float> const direction = set.GetLightList()[0]->GetDirection();
  ASSERT_LT(direction.y, 0.0f);
  ASSERT_GT(direction.x, 0.0f);
  ASSERT_GT(direction.z, 0.0f);

  CProvinceTemplate const* land = LargeLandProvince();
  ASSERT_NE(land, nullptr);
  CPixel const mean = land->GetMeanPixel();
  // A slab 4 wide and deep, 1 high, 10 above the ground at the province's mean pixel (the
  // sample cube's model lies 10 east of its origin, 2 on each side).
  constexpr float kHalf = 2.0f, kLift = 10.0f;
  CGraphicalObject* caster = sGraphics->CreateVisible3dObj(CString("ShadowCaster"), set);
  ASSERT_NE(caster, nullptr);
  float const ground = sGraphicalMap->GetTopology(static_cast<float>(mean.x), static_cast<float>(mean.y));
  CMatrix4<float> placed;
  placed.m[0][0] = kHalf;
  placed.m[1][1] = 0.5f;
  placed.m[2][2] = kHalf;
  placed.SetTranslation(CVector3<float>(-10.0f * kHalf, ground + kLift, 0.0f));
  caster->SetWorldMatrix(placed);
  caster->Activate();
  sGraphicalMap->AttachToProvince(land->GetID(), caster, false);

  CQRVCamera camera(*sGraphics);
  sGraphicalMap->SetQRVCamera(&camera);
  camera.SetHeight(40.0f);
  camera.Set2dFocus(CVector2<float>(static_cast<float>(mean.x), static_cast<float>(mean.y)));
  unsigned int const objects = CQRVGraphicalMap::OPTION_OBJECTS, shadows = CQRVGraphicalMap::OPTION_SHADOWS;
  // The first frame over new ground differs from the next in a few pixels at the coast: it
  // is left out.
  FrameWithShadowMap(camera, objects);
  std::vector<unsigned int> const plain = FrameWithShadowMap(camera, objects);
  std::vector<unsigned int> const shaded = FrameWithShadowMap(camera, objects | shadows);
  Screenshot("worldmap-shadow-cast.xwd");
  ASSERT_EQ(plain.size(), static_cast<std::size_t>(kWidth) * kHeight);
  ASSERT_EQ(shaded.size(), plain.size());

  // The shadow map holds the slab: texels darker than its white.
  IDirect3DTexture9* map = sGraphics->GetShadowTexture();
  ASSERT_NE(map, nullptr);
  D3DSURFACE_DESC desc{};
  ASSERT_EQ(map->GetLevelDesc(0, &desc), 0);
  ASSERT_EQ(desc.Format, D3DFMT_X1R5G5B5) << "the first format the device offers";
  D3DLOCKED_RECT locked{};
  ASSERT_EQ(map->LockRect(0, &locked, nullptr, D3DLOCK_READONLY), 0);
  int casting = 0;
  for (UINT y = 0; y < desc.Height; ++y)
    for (UINT x = 0; x < desc.Width; ++x)
      casting += (static_cast<unsigned short const*>(locked.pBits)[y * static_cast<UINT>(locked.Pitch) / 2 + x] &
                  0x7FFF) != 0x7FFF;
  map->UnlockRect(0);
  EXPECT_GT(casting, 100);

  // Where the light's ray through the slab's centre meets the ground, and the ground under it
  // (relative to the camera's 2D position).
  CMatrix4<float> const& at = caster->GetAbsoluteMatrix();
  CVector3<float> const centre(10.0f * at.m[0][0] + at.m[3][0], at.m[3][1], at.m[3][2]);
  CVector2<float> const position = camera.Get2dPosition();
  auto groundAt = [&](float x, float z) {
    return sCache->GetHeight(static_cast<int>(x + position.x), static_cast<int>(z + position.y));
  };
  CVector3<float> const foot(centre.x, groundAt(centre.x, centre.z), centre.z);
  CVector3<float> shadow = foot;
  for (int step = 0; step < 3; ++step)
  {
    float const along = (centre.y - shadow.y) / -direction.y;
    shadow = CVector3<float>(centre.x + direction.x * along, 0.0f, centre.z + direction.z * along);
    shadow.y = groundAt(shadow.x, shadow.z);
  }
  CPoint<int> const size(kWidth, kHeight), shadowAt = ScreenOf(m_Window, size, shadow),
                    footAt = ScreenOf(m_Window, size, foot);
  ASSERT_TRUE(shadowAt.x >= 0 && shadowAt.x < kWidth && shadowAt.y >= 0 && shadowAt.y < kHeight);
  // East and north on the map: right of and above the foot on the screen.
  EXPECT_GT(shadowAt.x, footAt.x + 20);
  EXPECT_LT(shadowAt.y, footAt.y - 20);

  auto index = [](CPoint<int> p) { return static_cast<std::size_t>(p.y) * kWidth + static_cast<std::size_t>(p.x); };
  // At most 0.7 of the lit colour in every channel (the shadow's strength is 0.5).
  auto isDarker = [&](std::size_t i) {
    for (int shift : {16, 8, 0})
      if (Channel(shaded[i], shift) > Channel(plain[i], shift) * 7 / 10 + 1)
        return false;
    return Channel(plain[i], 16) + Channel(plain[i], 8) + Channel(plain[i], 0) > 60;
  };
  EXPECT_TRUE(isDarker(index(shadowAt))) << std::hex << plain[index(shadowAt)] << " " << shaded[index(shadowAt)];
  EXPECT_EQ(shaded[index(footAt)], plain[index(footAt)]) << "the ground under the slab is lit";
  // The darker pixels make one patch around the shadow's point; nothing grows brighter.
  int near = 0, far = 0, brighter = 0;
  double sumX = 0.0, sumY = 0.0;
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x)
    {
      std::size_t const i = index(CPoint<int>(x, y));
      for (int shift : {16, 8, 0})
        if (Channel(shaded[i], shift) > Channel(plain[i], shift) + 2)
        {
          ++brighter;
          break;
        }
      if (!isDarker(i))
        continue;
      if (std::abs(x - shadowAt.x) <= 80 && std::abs(y - shadowAt.y) <= 80)
      {
        ++near;
        sumX += x;
        sumY += y;
      }
      else
        ++far;
    }
  EXPECT_EQ(brighter, 0);
  ASSERT_GT(near, 1000) << "the patch";
  EXPECT_NEAR(sumX / near, shadowAt.x, 25.0);
  EXPECT_NEAR(sumY / near, shadowAt.y, 25.0);
  EXPECT_LT(far, near / 10);

  // Off in the map's options or in the settings, and zoomed out: no shadow.
  EXPECT_EQ(FrameWithShadowMap(camera, objects), plain);
  sSettings->UseShadows(false);
  EXPECT_EQ(FrameWithShadowMap(camera, objects | shadows), plain) << "shadows off in the settings";
  sSettings->UseShadows(true);
  camera.SetHeight(100.0f);
  std::vector<unsigned int> const far100 = FrameWithShadowMap(camera, objects);
  EXPECT_EQ(FrameWithShadowMap(camera, objects | shadows), far100) << "zoomed out";
  EXPECT_EQ(sGraphicalMap->GetProvinceManager().GetShadowQuadsDrawn(), -1);

  set.DeleteObject(caster);
  delete caster;
  sSettings->UseShadows(false);
  sGraphics->ReleaseShadowTextures();
  sGraphicalMap->SetQRVCamera(nullptr);
  sGraphicalMap->ClearVisibleLists();
}
