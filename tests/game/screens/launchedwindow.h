#pragma once
// A window of its own over a copy of the sample data, with the game's graphics, its interface
// from the layout files named and the application with its databases, for the screens' tests
// that launch a game on the local session: the pieces they share (the window's settings, a
// clock the test steps, the pointer as the test sets it) and the suite's opening and closing.
#include <SDL2/SDL.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <initializer_list>

#include "engine/foundation/blob.h"
#include "engine/foundation/lexer.h"
#include "engine/foundation/loggers.h"
#include "engine/foundation/reader.h"
#include "engine/foundation/system.h"
#include "engine/foundation/textdatabase.h"
#include "engine/foundation/textlexer.h"
#include "engine/frame/clock.h"
#include "engine/frame/directorysettings.h"
#include "engine/frame/graphicssettings.h"
#include "engine/frame/guisettings.h"
#include "engine/frame/mouse.h"
#include "engine/frame/platformsystem.h"
#include "engine/frame/settings.h"
#include "engine/frame/startupservices.h"
#include "engine/session/commandfactory.h"
#include "game/app/qrvapplication.h"
#include "game/ingame/qrvgui.h"
#include "game/rules/ruledatabases.h"
#include "game/state/commandinit.h"
#include "game/state/startupdata.h"
#include "game/worldmap/qrvgraphics.h"
#include "platform/d3d9/prefs.h"
#include "platform/shell/sdlbackend.h"
#include "platform/win32/debug.h"
#include "platform/win32/window.h"
#include "tests/game/screens/gamewindow.h"

namespace launchedwindow
{
namespace fs = std::filesystem;
constexpr int kWidth = 640, kHeight = 480;

class CTestSettings : public CGraphicsSettings
{
public:
  explicit CTestSettings(int width = kWidth, int height = kHeight)
  {
    SetFullscreen(false);
    SetSize(CPoint<int>(width, height));
    _nMultisampling = 0;
  }
};

using gamewindow::CSteppedClock;

// The pointer as the test's events left it.
class CTestMouse : public CNullMouse
{
public:
  bool IsPressedLeft() override { return left; }
  bool IsPressedRight() override { return right; }
  CPoint<int> GetAbsPos() override { return at; }
  CPoint<int> at{0, 0};
  bool left = false, right = false;
};

// What the suite opens once: the data copy (the change done to it first), the window, the
// graphics with the drawn types and the interface with the layouts of the files named.
struct SLaunchedWindow
{
  int width = kWidth, height = kHeight;  // set before Open for a window of another size
  bool graphicalCultures = false;        // set before Open to read them ahead of the databases
  fs::path folder, previous;
  Windows::HWND window = nullptr;
  CTestSettings* graphicsSettings = nullptr;
  CQRVGraphics* graphics = nullptr;
  CGUISettings guiSettings;
  CQRVGui* gui = nullptr;
  CSettings* settings = nullptr;
  CQRVApplication* application = nullptr;

  static Halvik::CSdlWindowBackend& Backend()
  {
    static Halvik::CSdlWindowBackend backend{std::function<void(const SDL_Event&)>()};
    return backend;
  }

  void Open(char const* name, std::function<void(fs::path const&)> const& change,
            std::initializer_list<char const*> drawn, std::initializer_list<char const*> layouts)
  {
    std::string pattern = std::string("/tmp/") + name + "XXXXXX";
    folder = mkdtemp(pattern.data());
    fs::copy(fs::path(PROJECT_SOURCE_DIR) / "data", folder / "data", fs::copy_options::recursive);
    change(folder / "data");
    previous = fs::current_path();
    fs::current_path(folder / "data");
    Halvik::setLayerLogPath((std::string(TEST_BINARY_DIR) + "/qldx-" + name + ".txt").c_str());
    ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError();
    Halvik::Prefs::me().setDefaultsFilename(PROJECT_SOURCE_DIR "/platform/d3d9/defaults.plist");
    Halvik::Prefs::me().setUserPreferencesFilename(TEST_BINARY_DIR "/no-such-preferences.plist");
    Halvik::InstallWindowBackend(&Backend());
    CSystem::Destroy();
    CSystem::SetInstance(new CMSWIN_DX_System);
    CLogger::SetInstance(new CNullLogger);
    CDirectorySettings::Init();
    CBlob tables;
    if (JoinLocalisationTables(tables) > 0)
      CTextDatabase::InitFromBlob(tables, STextFormatCondition::ENGLISH);
    InitOrders();
    window = Windows::CreateWindowExA(0, "test", name, Windows::WS_VISIBLE, 0, 0, width, height, nullptr, nullptr,
                                      nullptr, nullptr);
    ASSERT_NE(window, nullptr);
    graphicsSettings = new CTestSettings(width, height);
    graphics = new CQRVGraphics(window, *graphicsSettings);
    for (char const* file : drawn)
    {
      CReader reader(new CTextLexer(CString(file)), "UNNAMED_SESSION");
      graphics->Read(reader);
    }
    graphics->InitGraphics();
    gui = new CQRVGui(*graphics, guiSettings);
    for (char const* file : layouts)
    {
      CReader reader(new CTextLexer(CString(file)), "UNNAMED_SESSION");
      gui->Read(reader);
      ASSERT_TRUE(reader.IsOk()) << file << ": " << reader.GetErrors().GetStdString();
    }
    gui->InitGUI();
    settings = new CSettings;
    application = new CQRVApplication(nullptr, *settings);
    LoadDefines();
    if (graphicalCultures)
      LoadGraphicalCultureTypes();
    application->LoadDatabases();
  }

  void Close()
  {
    delete application;
    delete settings;
    delete gui;
    delete graphics;
    delete graphicsSettings;
    Windows::DestroyWindow(window);
    Halvik::InstallWindowBackend(nullptr);
    DeInitOrders();
    CDirectorySettings::Deinit();
    CLexer::DestroyTokens();
    CTextDatabase::SetInstance(nullptr);
    CLogger::SetInstance(nullptr);
    fs::current_path(previous);
    fs::remove_all(folder);
  }
};
} // namespace launchedwindow
