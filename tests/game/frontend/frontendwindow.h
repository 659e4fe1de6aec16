/*
 * Sets up everything a front-end page needs in order to run inside a test: a scratch copy of the
 * data, a window, the graphics and interface read from the data files, and an application with its
 * databases loaded. These long-lived objects are static and are built bottom up, because each
 * layer takes the one below it in its constructor, and taken down in reverse. Around each test the
 * game state is reset and a front end is built on the shared objects, then destroyed while they
 * stay. Derived fixtures fetch their page from that front end.
 */
#pragma once
// The front end over a window of its own (320 x 240) on a copy of the sample data, for the tests
// of the front end and its pages: one window, interface and application per test program, a
// fresh front end (restored, main menu shown) per test.
#include <SDL2/SDL.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/foundation/lexer.h"
#include "engine/foundation/loggers.h"
#include "engine/foundation/random.h"
#include "engine/foundation/reader.h"
#include "engine/foundation/system.h"
#include "engine/foundation/textdatabase.h"
#include "engine/foundation/textlexer.h"
#include "engine/frame/directorysettings.h"
#include "engine/frame/graphicssettings.h"
#include "engine/frame/guisettings.h"
#include "engine/frame/mouse.h"
#include "engine/frame/platformsystem.h"
#include "engine/frame/settings.h"
#include "engine/frame/startupservices.h"
#include "engine/frame/version.h"
#include "engine/gui/button.h"
#include "engine/gui/fixedwindow.h"
#include "engine/gui/instanttextbox.h"
#include "game/app/qrvapplication.h"
#include "game/frontend/creditsscreen.h"
#include "game/frontend/frontend.h"
#include "game/frontend/frontendsettingsscreen.h"
#include "game/frontend/frontendstate.h"
#include "game/frontend/gamesetup.h"
#include "game/frontend/metaserverinterface.h"
#include "game/frontend/multiplayermenuview.h"
#include "game/frontend/tutorialscreen.h"
#include "game/ingame/ingameidler.h"
#include "game/ingame/qrvgui.h"
#include "game/ingame/screenshot.h"
#include "game/messages/messagehandler.h"
#include "game/state/commandinit.h"
#include "game/rules/ruledatabases.h"
#include "engine/session/commandfactory.h"
#include "game/state/gamestate.h"
#include "game/worldmap/qrvcamera.h"
#include "game/worldmap/qrvgraphics.h"
#include "platform/d3d9/prefs.h"
#include "platform/shell/sdlbackend.h"
#include "platform/win32/debug.h"
#include "platform/win32/messagequeue.h"
#include "platform/win32/window.h"
#include "game/state/bookmark.h"
#include "game/map/province.h"
#include "engine/foundation/blob.h"
#include "engine/gui/buttonobserver.h"
#include "game/frontend/standinpage.h"
#include "engine/gui/standardlistbox.h"

namespace
{
namespace fs = std::filesystem;
// Used for both the window and the graphics settings, so that the two agree on the size.
constexpr int kWidth = 320, kHeight = 240;

class CTestSettings : public CGraphicsSettings
{
public:
  CTestSettings()
  {
    SetFullscreen(false);
    SetSize(CPoint<int>(kWidth, kHeight));
    _nMultisampling = 0;
  }
};

// The application whose idler to come the test can see.
class CTestApplication : public CQRVApplication
{
public:
  using CQRVApplication::CQRVApplication;
  CIdler* GetPendingIdler() const { return m_pPendingIdler; }
};

class FrontEnd : public ::testing::Test
{
protected:
  static void SetUpTestSuite()
  {
    // mkdtemp writes the chosen name over the X's, so this has to be a writable array and not a
    // pointer to a literal.
    char pattern[] = "/tmp/frontendpagesXXXXXX";
    sFolder = mkdtemp(pattern);
    // Without the recursive option only the files directly in the data folder would be copied, not
    // interface and the other subfolders.
    fs::copy(fs::path(PROJECT_SOURCE_DIR) / "data", sFolder / "data", fs::copy_options::recursive);
    sPrevious = fs::current_path();
    // File names such as "interface/map.gfx" and "Screenshots" are relative, so from here on they
    // mean the copy and the source tree stays untouched.
    fs::current_path(sFolder / "data");
    Halvik::setLayerLogPath(TEST_BINARY_DIR "/qldx-frontend.txt");
    ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError();
    Halvik::Prefs::me().setDefaultsFilename(PROJECT_SOURCE_DIR "/platform/d3d9/defaults.plist");
    Halvik::Prefs::me().setUserPreferencesFilename(TEST_BINARY_DIR "/no-such-preferences.plist");
    // Comes before the window is created, and is undone only after the window has been destroyed.
    Halvik::InstallWindowBackend(&Backend());
    CSystem::Destroy();
    CSystem::SetInstance(new CMSWIN_DX_System);
    CLogger::SetInstance(new CNullLogger);
    CDirectorySettings::Init();
    CBlob tables;
    // With no localisation table found the text database is left uninitialised.
    if (JoinLocalisationTables(tables) > 0)
      CTextDatabase::InitFromBlob(tables, STextFormatCondition::ENGLISH);
    InitOrders();
    sWindow = Windows::CreateWindowExA(0, "test", "Front-end test", Windows::WS_VISIBLE, 0, 0, kWidth, kHeight,
                                       nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(sWindow, nullptr);
    sGraphicsSettings = new CTestSettings();
    sGraphics = new CQRVGraphics(sWindow, *sGraphicsSettings);
    // The graphics definitions are read before InitGraphics, and the interface is built on the
    // graphics only after that call.
    for (char const* file : {"interface/bitmapfonts.gfx", "interface/gallery.gfx", "interface/ingame.gfx",
                             "interface/frontend.gfx", "interface/map.gfx"})
    {
      CReader reader(new CTextLexer(CString(file)), "UNNAMED_SESSION");
      sGraphics->Read(reader);
    }
    sGraphics->InitGraphics();
    sGui = new CQRVGui(*sGraphics, sGuiSettings);
    for (char const* file : {"interface/dialogs.gui", "interface/ingame.gui", "interface/frontend.gui", "interface/outliner.gui"})
    {
      CReader reader(new CTextLexer(CString(file)), "UNNAMED_SESSION");
      sGui->Read(reader);
      // A definition file that fails to parse stops the setup here, with the file's name and the
      // reader's own messages.
      ASSERT_TRUE(reader.IsOk()) << file << ": " << reader.GetErrors().GetStdString();
    }
    sGui->InitGUI();
    sSettings = new CSettings;
    sApplication = new CTestApplication(nullptr, *sSettings);
    LoadDefines();
    sApplication->LoadDatabases();
  }
  // Users go before what they use: the application before its settings, the interface before the
  // graphics, the graphics before their settings and the window. The working directory is put back
  // before the scratch folder, which it lies in, is removed.
  static void TearDownTestSuite()
  {
    delete sApplication;
    delete sSettings;
    delete sGui;
    delete sGraphics;
    delete sGraphicsSettings;
    Windows::DestroyWindow(sWindow);
    Halvik::InstallWindowBackend(nullptr);
    DeInitOrders();
    CDirectorySettings::Deinit();
    CLexer::DestroyTokens();
    CTextDatabase::SetInstance(nullptr);
    CLogger::SetInstance(nullptr);
    fs::current_path(sPrevious);
    fs::remove_all(sFolder);
  }
  // The function's static is built at the first call and lives until the program ends, so the
  // pointer handed to InstallWindowBackend stays valid. Its event callback is an empty
  // std::function.
  static Halvik::CSdlWindowBackend& Backend()
  {
    static Halvik::CSdlWindowBackend backend{std::function<void(const SDL_Event&)>()};
    return backend;
  }
  void SetUp() override
  {
    sApplication->ResetGame(true);
    CRandom::SetForBidden(true);
    CFrontEnd::ResetScreenshotCounters();
    // The lobby state is static and may be left over from an earlier test, so it is set before the
    // new front end is built.
    CFrontEndView::SetState(CFrontEndView::LOBBY_SINGLEPLAYER);
    fs::remove_all("Screenshots");
    frontEnd = std::make_unique<CFrontEnd>(*sGraphics, *sGui, *sApplication);
    frontEnd->InitInput(&mouse, nullptr);
    frontEnd->RestoreDeviceObjects();
  }
  void TearDown() override
  {
    // The counterpart of RestoreDeviceObjects in SetUp; it has to run while the front end still
    // exists.
    frontEnd->FreeDeviceObjects();
    frontEnd.reset();
    sApplication->SetIdler(nullptr);
    CList<CInputEvent> none;
    sGui->HandelInput(&mouse, nullptr, none);
    CMessageHandler::AccessInstance()->Enable();
    fs::remove_all("Screenshots");
  }

  CFixedWindow* MainMenu() const { return frontEnd->GetMainMenu(); }
  // Valid while frontEnd exists and the main menu's slot holds a CFrontEndState.
  CFrontEndState& Menu() const
  {
    return *dynamic_cast<CFrontEndState*>(frontEnd->GetPage(CFrontEndView::VIEW_MAINMENU));
  }
  // Which pages show their windows, by slot.
  std::string Shown() const
  {
    // One character per slot, in slot order: '-' for no page, 'S' for shown, 'h' for hidden. "-Sh"
    // would mean that slot 0 is empty, slot 1 shows and slot 2 is hidden.
    std::string shown;
    for (int slot = 0; slot < CFrontEndView::VIEW_COUNT; ++slot)
    {
      auto* page = frontEnd->GetPage(static_cast<CFrontEndView::EViewState>(slot));
      // Stays false for a page of none of the types below, which then reads as 'h'. A null page
      // fails each cast too and gets its '-' at the end.
      bool visible = false;
      if (auto* standIn = dynamic_cast<CStandInPage*>(page))
        visible = standIn->IsShown();
      else if (auto* tutorial = dynamic_cast<CTutorialScreen*>(page))
        visible = tutorial->IsShown();
      else if (auto* settings = dynamic_cast<CSettingsScreen*>(page))
        visible = settings->IsShown();
      else if (auto* setup = dynamic_cast<CGameSetup*>(page))
        visible = setup->IsShown();
      else if (auto* multiplayer = dynamic_cast<CMultiplayerMenuView*>(page))
        visible = multiplayer->IsShown();
      else if (auto* menu = dynamic_cast<CFrontEndState*>(page))
        visible = menu->GetWindow() != nullptr && menu->GetWindow()->IsVisible();
      else if (auto* credits = dynamic_cast<CCreditsScreen*>(page))
        visible = credits->GetWindow() != nullptr && credits->GetWindow()->IsVisible();
      shown += page == nullptr ? '-' : visible ? 'S' : 'h';
    }
    return shown;
  }

  // Filled by SetUpTestSuite and released by TearDownTestSuite, which own the raw pointers. As
  // inline statics they can be defined in the header.
  inline static fs::path sFolder, sPrevious;
  inline static Windows::HWND sWindow = nullptr;
  inline static CTestSettings* sGraphicsSettings = nullptr;
  inline static CQRVGraphics* sGraphics = nullptr;
  inline static CGUISettings sGuiSettings;
  inline static CQRVGui* sGui = nullptr;
  inline static CSettings* sSettings = nullptr;
  inline static CTestApplication* sApplication = nullptr;
  // Declared before frontEnd, which is given its address, so that it is also destroyed after it.
  CNullMouse mouse;
  std::unique_ptr<CFrontEnd> frontEnd;
};
}  // namespace
