// The drawn world map on a real window over the generated world: the graphical map built from
// its data cache, seen through the map camera at height 60 over a known land province. Its mean
// pixel shows its terrain's texture colour under the map light, a sea province's centre shows
// water, a camera moved by whole map widths draws the same frame, the decoration models are
// drawn near and dropped at height 150, and an object attached to a province hangs under its
// province object. Screenshots are saved beside the test.
#include <SDL2/SDL.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/foundation/blob.h"
#include "engine/foundation/file.h"
#include "engine/foundation/lexer.h"
#include "engine/foundation/reader.h"
#include "engine/foundation/system.h"
#include "engine/foundation/textlexer.h"
#include "engine/frame/graphicssettings.h"
#include "engine/frame/platformsystem.h"
#include "engine/frame/settings.h"
#include "engine/graphics/displaywindow.h"
#include "engine/graphics/graphicsprobe.h"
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
#include "platform/d3d9/d3d9.h"
#include "platform/d3d9/prefs.h"
#include "platform/shell/sdlbackend.h"
#include "platform/win32/window.h"
#include "tools/gfxview/framepixels.h"

using namespace Windows;

namespace
{
namespace fs = std::filesystem;
constexpr int kWidth = 1024, kHeight = 768;

class CWindowedSettings : public CGraphicsSettings
{
public:
  CWindowedSettings()
  {
    SetFullscreen(false);
    SetSize(CPoint<int>(kWidth, kHeight));
    _nMultisampling = 0;
  }
};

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

class WorldMapOnScreen : public ::testing::Test
{
protected:
  static void SetUpTestSuite()
  {
    char pattern[] = "/tmp/worldmapXXXXXX";
    sRoot = mkdtemp(pattern);
    std::string const command = std::string("'") + TEST_BINARY_DIR + "/tools/worldgen' world '" +
                                (sRoot / "world").string() + "' 7 > /dev/null";
    ASSERT_EQ(std::system(command.c_str()), 0);
    // The effects are read from the world's graphics folder.
    sOldFolder = fs::current_path();
    fs::current_path(sRoot / "world");
    ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError();
    Halvik::Prefs::me().setDefaultsFilename(PROJECT_SOURCE_DIR "/platform/d3d9/defaults.plist");
    Halvik::InstallWindowBackend(&Backend());
    CSystem::SetInstance(new CMSWIN_DX_System);
    sWindow = CreateWindowExA(0, "test", "World map test", WS_VISIBLE, 0, 0, kWidth, kHeight, nullptr, nullptr,
                              nullptr, nullptr);
    CD3dGraphicsProbe probe;
    CGraphicsSettings::SetProbe(&probe);
    sSettings = new CWindowedSettings();
    sSettings->Init();
    CGraphicsSettings::SetProbe(nullptr);
    sGraphics = new CQRVGraphics(sWindow, *sSettings);
    CBlob blob;
    std::string const types = "objectTypes = { provinceType = { name = \"Provinces\" } "
                              "provinceWaterType = { name = \"ProvinceWater\" } }\n"
                              "lightTypes = { lightType = { name = \"MapSetLight\" light = \"DirectionalLight\" } }\n";
    blob.Append(types.data(), static_cast<unsigned long>(types.size()));
    CReader reader(new CTextLexer(new CMemoryFile(&blob, false, FILE_TYPE_TEXT)), "UNNAMED_SESSION");
    sGraphics->Read(reader);
    sGraphics->InitGraphics();
    setenv("XDG_CACHE_HOME", (sRoot / "cache").c_str(), 1);
    sMap = CMap::CreateFromFile(CString((sRoot / "world" / "map").string()), false).release();
    ASSERT_NE(sMap, nullptr);
    fs::create_directories(sRoot / "cache");
    sCache = new CQRVMapCache(*sMap, CString((sRoot / "cache" / "map.bin").string()));
    sGraphicalMap = new CQRVGraphicalMap(*sGraphics, *sMap, sCache);
  }
  static void TearDownTestSuite()
  {
    delete sGraphicalMap;
    delete sCache;
    delete sMap;
    delete sGraphics;
    delete sSettings;
    DestroyWindow(sWindow);
    Halvik::InstallWindowBackend(nullptr);
    CSystem::Destroy();
    CLexer::DestroyTokens();
    fs::current_path(sOldFolder);
    std::error_code error;
    fs::remove_all(sRoot, error);
  }
  static Halvik::CSdlWindowBackend& Backend()
  {
    static Halvik::CSdlWindowBackend backend{std::function<void(const SDL_Event&)>()};
    return backend;
  }

  // One frame of the map through the camera; the frame stays in the back buffer to be read.
  void Draw(CQRVCamera& camera, unsigned int options)
  {
    CMapRenderingOptions* rendering = CSettings::AccessInstance()->GetMapRenderOptions();
    rendering->SetMode(CMapRenderingOptions::MODE_TERRAIN);
    rendering->SetOnmapObjects(true);
    rendering->SetMapOptions(options);
    m_Window.SetCamera(camera.GetCamera());
    m_Window.UpdateFrustum();
    sGraphicalMap->Update(camera, &m_Window);
    sGraphics->BeginScene(true);
    sGraphicalMap->Render(camera, &m_Window, 0.0);
    sGraphics->EndScene();
  }
  unsigned int ColourAt(CQRVCamera& camera, CPixel const& pixel)
  {
    CVector3<float> const point(static_cast<float>(pixel.x) + 0.5f - camera.Get2dPosition().x,
                                sCache->GetHeight(pixel.x, pixel.y),
                                static_cast<float>(pixel.y) + 0.5f - camera.Get2dPosition().y);
    return PixelAt(sGraphics->GetDevice(), CPoint<int>(kWidth, kHeight),
                   ScreenOf(m_Window, CPoint<int>(kWidth, kHeight), point));
  }
  std::vector<unsigned int> Grid()
  {
    std::vector<unsigned int> grid;
    for (int y = 40; y < kHeight; y += 80)
      for (int x = 40; x < kWidth; x += 80)
        grid.push_back(PixelAt(sGraphics->GetDevice(), CPoint<int>(kWidth, kHeight), CPoint<int>(x, y)));
    return grid;
  }
  static void Screenshot(char const* name)
  {
    sGraphics->PresentScene();
    std::system(("xwd -root -silent > '" + std::string(TEST_BINARY_DIR) + "/" + name + "'").c_str());
  }

  static inline HWND sWindow = nullptr;
  static inline CWindowedSettings* sSettings = nullptr;
  static inline CQRVGraphics* sGraphics = nullptr;
  static inline CMap* sMap = nullptr;
  static inline CQRVMapCache* sCache = nullptr;
  static inline CQRVGraphicalMap* sGraphicalMap = nullptr;
  static inline fs::path sRoot, sOldFolder;
  CDisplayWindow m_Window{CVector2<int>(kWidth, kHeight)};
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

  if (sea != nullptr) {
    camera.Set2dFocus(CVector2<float>(static_cast<float>(sea->GetCenter().x), static_cast<float>(sea->GetCenter().y)));
    Draw(camera, 0u);
    unsigned int const water = ColourAt(camera, sea->GetCenter());
    EXPECT_GT(Channel(water, 0), Channel(water, 16) + 50) << std::hex << water;
    EXPECT_GT(Channel(water, 0), Channel(water, 8) + 40) << std::hex << water;
    Screenshot("worldmap-sea.xwd");
  }
}
