// The loading screen on a real device: the pictures of gfx/loadingscreens in turn, one step
// per switch and staying on the last, a released picture passed over, and an empty folder
// still giving a presented frame. The colour of each frame is read back from the screen.
#include "game/worldmap/qrvgraphics.h"

#include <SDL2/SDL.h>
#include <epoxy/gl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/foundation/system.h"
#include "engine/graphics/graphicsset.h"
#include "game/worldmap/cityview.h"
#include "tests/engine/foundation/textlogcapture.h"
#include "engine/frame/graphicssettings.h"
#include "engine/frame/platformsystem.h"
#include "engine/graphics/graphicsprobe.h"
#include "platform/d3d9/device.h"
#include "platform/d3d9/prefs.h"
#include "platform/shell/sdlbackend.h"
#include "platform/win32/window.h"

namespace
{
namespace fs = std::filesystem;
constexpr int kWidth = 320, kHeight = 240;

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

// The colours of the sample pictures away from their lighter middle band, in file order.
struct SColour
{
  int r, g, b;
};
SColour const kPictures[] = {{160, 40, 30}, {40, 150, 50}, {30, 60, 170}};

class LoadingScreen : public ::testing::Test
{
protected:
  static void SetUpTestSuite()
  {
    ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError();
    Halvik::Prefs::me().setDefaultsFilename(PROJECT_SOURCE_DIR "/platform/d3d9/defaults.plist");
    Halvik::InstallWindowBackend(&Backend());
    CSystem::SetInstance(new CMSWIN_DX_System);
    char pattern[] = "/tmp/loadingscreenXXXXXX";
    sFolder = mkdtemp(pattern);
    sPrevious = fs::current_path();
    fs::current_path(sFolder);
    sWindow = Windows::CreateWindowExA(0, "test", "Loading screen test", Windows::WS_VISIBLE, 0, 0, kWidth, kHeight,
                                       nullptr, nullptr, nullptr, nullptr);
    CD3dGraphicsProbe probe;
    CGraphicsSettings::SetProbe(&probe);
    sSettings = new CWindowedSettings();
    sSettings->Init();
    CGraphicsSettings::SetProbe(nullptr);
  }
  static void TearDownTestSuite()
  {
    delete sSettings;
    Windows::DestroyWindow(sWindow);
    Halvik::InstallWindowBackend(nullptr);
    CSystem::Destroy();
    fs::current_path(sPrevious);
    fs::remove_all(sFolder);
  }
  static Halvik::CSdlWindowBackend& Backend()
  {
    static Halvik::CSdlWindowBackend backend{std::function<void(const SDL_Event&)>()};
    return backend;
  }
  // The folder holds the first `pictures` sample pictures, then the graphics object is made.
  std::unique_ptr<CQRVGraphics> Make(int pictures)
  {
    fs::remove_all("gfx");
    fs::create_directories("gfx/loadingscreens");
    for (int i = 0; i < pictures; ++i)
    {
      std::string const name = "load_" + std::to_string(i + 1) + ".dds";
      fs::copy_file(fs::path(PROJECT_SOURCE_DIR) / "data/gfx/loadingscreens" / name, fs::path("gfx/loadingscreens") / name);
    }
    return std::make_unique<CQRVGraphics>(sWindow, *sSettings);
  }
  // The colour a quarter down the frame just presented (clear of the pictures' band); the
  // software renderer keeps the presented frame in the back buffer.
  static SColour Shown(CQRVGraphics& graphics)
  {
    auto* device = static_cast<Halvik::IDirect3DDeviceImp*>(graphics.GetDevice());
    Halvik::EnsureCurrentContext(device->Context());
    glFinish();
    uint8_t rgba[4] = {};
    glReadPixels(kWidth / 2, kHeight * 3 / 4, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    return {rgba[0], rgba[1], rgba[2]};
  }
  static bool Near(SColour a, SColour b)
  {
    return std::abs(a.r - b.r) <= 8 && std::abs(a.g - b.g) <= 8 && std::abs(a.b - b.b) <= 8;
  }

  static inline Windows::HWND sWindow = nullptr;
  static inline CWindowedSettings* sSettings = nullptr;
  static inline fs::path sFolder, sPrevious;
};
} // namespace

TEST_F(LoadingScreen, EachSwitchShowsTheNextPictureAndTheLastOneStays)
{
  std::unique_ptr<CQRVGraphics> graphics = Make(3);
  EXPECT_EQ(CQRVGraphics::_pQRVGraphics, graphics.get());
  ASSERT_EQ(graphics->GetLoadingScreenNames().GetSize(), 3);
  graphics->ShowLoadText(CString("first"), true, false);
  EXPECT_EQ(graphics->GetShownLoadingScreen(), 0);
  EXPECT_TRUE(Near(Shown(*graphics), kPictures[0]));
  std::vector<int> shown;
  for (int i = 0; i < 5; ++i)
  {
    graphics->ShowLoadText(CString("next"), true, true);
    shown.push_back(graphics->GetShownLoadingScreen());
    SColour const colour = Shown(*graphics);
    EXPECT_TRUE(Near(colour, kPictures[shown.back()])) << i << ": " << colour.r << " " << colour.g << " " << colour.b;
  }
  EXPECT_EQ(shown, (std::vector<int>{1, 2, 2, 2, 2}));

  // Text over the caller's frame: no frame of its own, the picture stays chosen.
  int const frames = graphics->GetFrameNumber();
  graphics->ShowLoadText(CString("over the frame"), false, true);
  EXPECT_EQ(graphics->GetFrameNumber(), frames);
  EXPECT_EQ(graphics->GetLoadingScreenIndex(), 2);
  EXPECT_EQ(graphics->GetLastLoadText(), CString("over the frame"));
}

TEST_F(LoadingScreen, AfterTheReleaseOnlyTheFirstPictureIsLeftAndIsShownInstead)
{
  std::unique_ptr<CQRVGraphics> graphics = Make(3);
  graphics->ShowLoadText(CString("a"), true, true);
  graphics->ShowLoadText(CString("b"), true, true);
  graphics->DeleteLoadingScreens();
  EXPECT_TRUE(graphics->HasLoadingScreen(0));
  EXPECT_FALSE(graphics->HasLoadingScreen(1));
  EXPECT_FALSE(graphics->HasLoadingScreen(2));
  graphics->ShowLoadText(CString("c"), true, false);
  EXPECT_EQ(graphics->GetShownLoadingScreen(), 0);
  EXPECT_TRUE(Near(Shown(*graphics), kPictures[0]));
  graphics.reset();
  EXPECT_EQ(CQRVGraphics::_pQRVGraphics, nullptr);
}

TEST_F(LoadingScreen, APictureLargerThanTheWindowIsShownWithItsLevels)
{
  // The sample picture's header with the sides of a picture larger than the window, of one
  // colour: a picture that would be drawn smaller than it is keeps its lower levels.
  std::unique_ptr<CQRVGraphics> graphics = Make(1);
  std::ifstream in(fs::path(PROJECT_SOURCE_DIR) / "data/gfx/loadingscreens/load_1.dds", std::ios::binary);
  std::string file(128, '\0');
  ASSERT_TRUE(in.read(file.data(), 128));
  uint32_t const side = 512, pitch = side * 4, colour = 0xFF2080C0u;
  std::memcpy(file.data() + 12, &side, 4);
  std::memcpy(file.data() + 16, &side, 4);
  std::memcpy(file.data() + 20, &pitch, 4);
  for (uint32_t i = 0; i < side * side; ++i)
    file.append(reinterpret_cast<char const*>(&colour), 4);
  std::ofstream(fs::path("gfx/loadingscreens/load_1.dds"), std::ios::binary) << file;
  graphics = nullptr;
  graphics = std::make_unique<CQRVGraphics>(sWindow, *sSettings);
  ASSERT_TRUE(graphics->HasLoadingScreen(0));
  graphics->ShowLoadText(CString("large"), true, false);
  SColour const shown = Shown(*graphics);
  EXPECT_TRUE(Near(shown, {0x20, 0x80, 0xC0})) << shown.r << " " << shown.g << " " << shown.b;
}

TEST_F(LoadingScreen, WithNoPictureTheFrameIsStillDrawnAndPresented)
{
  std::unique_ptr<CQRVGraphics> graphics = Make(0);
  EXPECT_EQ(graphics->GetLoadingScreenNames().GetSize(), 0);
  int const frames = graphics->GetFrameNumber();
  graphics->ShowLoadText(CString("nothing to show"), true, true);
  EXPECT_EQ(graphics->GetFrameNumber(), frames + 1);
  EXPECT_EQ(graphics->GetShownLoadingScreen(), -1);
}

TEST_F(LoadingScreen, AMissingProjectionTypeIsReportedOncePerName)
{
  std::unique_ptr<CQRVGraphics> graphics = Make(1);
  auto* log = new CTextLogCapture;
  CLogger::SetInstance(log);
  CGraphicsSet set;
  for (char const* name : {"NoSuch", "NoSuch", "NoSuch", "NorThis"})
    EXPECT_EQ(graphics->CreateProjectionObject(set, CString(name), nullptr), nullptr) << name;
  int noSuch = 0, norThis = 0;
  for (auto const& line : log->m_Lines)
  {
    noSuch += line.second.find("\"NoSuch\"") != std::string::npos;
    norThis += line.second.find("\"NorThis\"") != std::string::npos;
  }
  CLogger::SetInstance(nullptr);
  EXPECT_EQ(noSuch, 1);
  EXPECT_EQ(norThis, 1);
}

TEST_F(LoadingScreen, TheCityViewIsMadeHiddenAndFreedAgain)
{
  std::unique_ptr<CQRVGraphics> graphics = Make(1);
  EXPECT_EQ(graphics->GetCityView(), nullptr);
  graphics->LoadCityView();
  CCityView* view = graphics->GetCityView();
  ASSERT_NE(view, nullptr);
  EXPECT_FALSE(view->IsShown());
  EXPECT_EQ(view->GetGraphics(), graphics.get());
  // A second load (the device objects restored again) replaces the view.
  graphics->LoadCityView();
  ASSERT_NE(graphics->GetCityView(), nullptr);
  EXPECT_FALSE(graphics->GetCityView()->IsShown());
  graphics->UnloadCityView();
  EXPECT_EQ(graphics->GetCityView(), nullptr);
  graphics->UnloadCityView();
  // Left loaded, the view goes with the graphics.
  graphics->LoadCityView();
  graphics.reset();
}
