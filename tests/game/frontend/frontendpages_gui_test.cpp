// The front end over a window of its own (320 x 240) on a copy of the sample data: what the
// start-up leaves (the main menu, the version, the map's front-end look, the camera), the page
// table and the lobby state over the pages to come, the screenshot's numbering, cooldown and
// notice, the hand-over when a launch is asked, the tooltip placement and the exit.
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

namespace
{
namespace fs = std::filesystem;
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
    char pattern[] = "/tmp/frontendpagesXXXXXX";
    sFolder = mkdtemp(pattern);
    fs::copy(fs::path(PROJECT_SOURCE_DIR) / "data", sFolder / "data", fs::copy_options::recursive);
    sPrevious = fs::current_path();
    fs::current_path(sFolder / "data");
    Halvik::setLayerLogPath(TEST_BINARY_DIR "/qldx-frontend.txt");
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
    sWindow = Windows::CreateWindowExA(0, "test", "Front-end test", Windows::WS_VISIBLE, 0, 0, kWidth, kHeight,
                                       nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(sWindow, nullptr);
    sGraphicsSettings = new CTestSettings();
    sGraphics = new CQRVGraphics(sWindow, *sGraphicsSettings);
    for (char const* file : {"interface/bitmapfonts.gfx", "interface/gallery.gfx", "interface/ingame.gfx",
                             "interface/frontend.gfx"})
    {
      CReader reader(new CTextLexer(CString(file)), "UNNAMED_SESSION");
      sGraphics->Read(reader);
    }
    sGraphics->InitGraphics();
    sGui = new CQRVGui(*sGraphics, sGuiSettings);
    for (char const* file : {"interface/dialogs.gui", "interface/ingame.gui", "interface/frontend.gui"})
    {
      CReader reader(new CTextLexer(CString(file)), "UNNAMED_SESSION");
      sGui->Read(reader);
      ASSERT_TRUE(reader.IsOk()) << file << ": " << reader.GetErrors().GetStdString();
    }
    sGui->InitGUI();
    sSettings = new CSettings;
    sApplication = new CTestApplication(nullptr, *sSettings);
    LoadDefines();
    sApplication->LoadDatabases();
  }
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
    CFrontEndView::SetState(CFrontEndView::LOBBY_SINGLEPLAYER);
    fs::remove_all("Screenshots");
    ForgetScreenshotNumbers();
    frontEnd = std::make_unique<CFrontEnd>(*sGraphics, *sGui, *sApplication);
    frontEnd->InitInput(&mouse, nullptr);
    frontEnd->RestoreDeviceObjects();
  }
  void TearDown() override
  {
    frontEnd->FreeDeviceObjects();
    frontEnd.reset();
    sApplication->SetIdler(nullptr);
    CList<CInputEvent> none;
    sGui->HandelInput(&mouse, nullptr, none);
    CMessageHandler::AccessInstance()->Enable();
    fs::remove_all("Screenshots");
  }

  CFixedWindow* MainMenu() const { return frontEnd->GetMainMenu(); }
  CFrontEndState& Menu() const
  {
    return *dynamic_cast<CFrontEndState*>(frontEnd->GetPage(CFrontEndView::VIEW_MAINMENU));
  }
  // Which pages show their windows, by slot.
  std::string Shown() const
  {
    std::string shown;
    for (int slot = 0; slot < CFrontEndView::VIEW_COUNT; ++slot)
    {
      auto* page = frontEnd->GetPage(static_cast<CFrontEndView::EViewState>(slot));
      bool visible = false;
      if (auto* standIn = dynamic_cast<CStandInPage*>(page))
        visible = standIn->IsShown();
      else if (auto* menu = dynamic_cast<CFrontEndState*>(page))
        visible = menu->GetWindow() != nullptr && menu->GetWindow()->IsVisible();
      shown += page == nullptr ? '-' : visible ? 'S' : 'h';
    }
    return shown;
  }

  inline static fs::path sFolder, sPrevious;
  inline static Windows::HWND sWindow = nullptr;
  inline static CTestSettings* sGraphicsSettings = nullptr;
  inline static CQRVGraphics* sGraphics = nullptr;
  inline static CGUISettings sGuiSettings;
  inline static CQRVGui* sGui = nullptr;
  inline static CSettings* sSettings = nullptr;
  inline static CTestApplication* sApplication = nullptr;
  CNullMouse mouse;
  std::unique_ptr<CFrontEnd> frontEnd;
};

TEST_F(FrontEnd, StartsOnTheMainMenuOverTheMapInItsColoursWithNoPlayer)
{
  CCurrentGameState& state = CCurrentGameState::AccessInstance();
  EXPECT_EQ(frontEnd->GetViewState(), CFrontEndView::VIEW_MAINMENU);
  EXPECT_EQ(Shown(), "S-hhhhhh") << "only the main menu shows; slot 1 stays empty";
  ASSERT_NE(MainMenu(), nullptr);
  EXPECT_FALSE(MainMenu()->GetButton(CString("nudge_button"))->IsVisible());
  EXPECT_TRUE(MainMenu()->GetButton(CString("exit_button"))->IsVisible());
  CInstantTextBox* version = frontEnd->GetBackground()->GetInstantTextBox(CString("version_label"));
  ASSERT_NE(version, nullptr);
  EXPECT_EQ(version->GetString(), sApplication->AccessVersion().GetDisplay()) << "no mod: the version alone";

  EXPECT_FALSE(CMessageHandler::AccessInstance()->IsEnabled());
  EXPECT_TRUE(state.GetHumans().IsEmpty());
  EXPECT_EQ(state.GetGraphicsOwner(), frontEnd.get());
  EXPECT_TRUE(frontEnd->IsFrontend());
  EXPECT_FALSE(frontEnd->GetPlayer().IsCountry());
  CMapRenderingOptions* options = CSettings::AccessInstance()->GetMapRenderOptions();
  EXPECT_EQ(options->GetOptions(), options->GetUserOptions() & 0xFF9Au);
  EXPECT_EQ(static_cast<int>(options->GetMode()), 2);
  EXPECT_FLOAT_EQ(frontEnd->GetCamera().Get2dPosition().x, 1000.0f);
  EXPECT_FLOAT_EQ(frontEnd->GetCamera().Get2dPosition().y, 600.0f);
  EXPECT_FLOAT_EQ(frontEnd->GetCamera().GetHeight(), 187.0f);
  EXPECT_TRUE(frontEnd->GetCamera().IsZoomLocked());

  // The nudge button is hidden again by every frame, even when something showed it.
  MainMenu()->GetButton(CString("nudge_button"))->Show();
  frontEnd->Idle();
  EXPECT_FALSE(MainMenu()->GetButton(CString("nudge_button"))->IsVisible());
}

TEST_F(FrontEnd, UnderAModTheVersionNamesTheMod)
{
  CSettings::AccessInstance()->SetActiveModName(CString("mymod"));
  frontEnd->FreeDeviceObjects();
  frontEnd->RestoreDeviceObjects();
  CSettings::AccessInstance()->SetActiveModName(CString());
  CString const text = frontEnd->GetBackground()->GetInstantTextBox(CString("version_label"))->GetString();
  std::string const expected = sApplication->AccessVersion().GetDisplay().GetStdString() + "    Mod: ";
  EXPECT_EQ(text.GetStdString().substr(0, expected.size()), expected);
}

TEST_F(FrontEnd, TheMenuButtonsSwitchPagesAndSetTheLobbyState)
{
  auto* setup = dynamic_cast<CGameSetup*>(frontEnd->GetPage(CFrontEndView::VIEW_GAMESETUP));
  ASSERT_NE(setup, nullptr);
  EXPECT_NE(dynamic_cast<CMultiplayerMenuView*>(frontEnd->GetPage(CFrontEndView::VIEW_MULTIPLAYER)), nullptr);
  EXPECT_NE(dynamic_cast<CFrontendSettingsScreen*>(frontEnd->GetPage(CFrontEndView::VIEW_SETTINGS)), nullptr);
  EXPECT_NE(dynamic_cast<CMetaserverInterface*>(frontEnd->GetPage(CFrontEndView::VIEW_METASERVER)), nullptr);
  EXPECT_NE(dynamic_cast<CTutorialScreen*>(frontEnd->GetPage(CFrontEndView::VIEW_TUTORIAL)), nullptr);
  EXPECT_NE(dynamic_cast<CCreditsScreen*>(frontEnd->GetPage(CFrontEndView::VIEW_CREDITS)), nullptr);

  // Each menu button shows its page alone; the page's back button returns to the menu.
  struct SCase
  {
    void (CFrontEndState::*button)();
    CFrontEndView::EViewState page;
    char const* shown;
  };
  SCase const cases[] = {{&CFrontEndState::OpenSettings, CFrontEndView::VIEW_SETTINGS, "h-Shhhhh"},
                         {&CFrontEndState::Credits, CFrontEndView::VIEW_CREDITS, "h-hhhhhS"},
                         {&CFrontEndState::Tutorial, CFrontEndView::VIEW_TUTORIAL, "h-hhhhSh"},
                         {&CFrontEndState::MultiPlayer, CFrontEndView::VIEW_MULTIPLAYER, "h-hhShhh"}};
  for (SCase const& c : cases)
  {
    (Menu().*c.button)();
    EXPECT_EQ(frontEnd->GetViewState(), c.page);
    EXPECT_EQ(Shown(), c.shown) << "page " << c.page;
    dynamic_cast<CStandInPage*>(frontEnd->GetPage(c.page))->Back();
    EXPECT_EQ(frontEnd->GetViewState(), CFrontEndView::VIEW_MAINMENU);
    EXPECT_EQ(Shown(), "S-hhhhhh");
    EXPECT_FALSE(MainMenu()->GetButton(CString("nudge_button"))->IsVisible()) << "hidden each time the menu shows";
  }
  EXPECT_EQ(CFrontEndView::GetState(), CFrontEndView::LOBBY_HOST) << "the multiplayer button hosts";

  // Single player after the multiplayer menu: alone again, the setup page reset, then shown.
  frontEnd->ApplyBookmark(CBookmark());
  EXPECT_EQ(setup->GetResets(), 0);
  Menu().SinglePlayer();
  EXPECT_EQ(CFrontEndView::GetState(), CFrontEndView::LOBBY_SINGLEPLAYER);
  EXPECT_EQ(setup->GetResets(), 1);
  EXPECT_EQ(frontEnd->GetViewState(), CFrontEndView::VIEW_GAMESETUP);
  EXPECT_EQ(Shown(), "h-hShhhh");
  EXPECT_FALSE(frontEnd->GetCamera().IsPanLocked()) << "the setup page's map pans";

  // No page lives in slot 1: nothing switches to it.
  frontEnd->ChangeState(CFrontEndView::VIEW_EMPTY);
  EXPECT_EQ(frontEnd->GetViewState(), CFrontEndView::VIEW_GAMESETUP);
}

TEST_F(FrontEnd, OnlyTheSetupPageTakesProvinceClicksAndBookmarks)
{
  CProvince const* province = CCurrentGameState::AccessInstance().GetProvince(1);
  ASSERT_NE(province, nullptr);
  // The main menu ignores them; the setup page keeps them.
  frontEnd->GetPage(CFrontEndView::VIEW_MAINMENU)->OnProvinceClicked(province);
  auto* setup = dynamic_cast<CGameSetup*>(frontEnd->GetPage(CFrontEndView::VIEW_GAMESETUP));
  EXPECT_EQ(setup->GetClickedProvince(), nullptr);
  setup->OnProvinceClicked(province);
  EXPECT_EQ(setup->GetClickedProvince(), province);
  // The same bookmark again leaves the cursor alone; it is still passed on.
  frontEnd->ApplyBookmark(CBookmark());
  EXPECT_EQ(setup->GetBookMarkNameSelected(), CString());
  frontEnd->ClearBookmark();
  frontEnd->AddSave(new CBlob());
  EXPECT_EQ(frontEnd->GetPage(CFrontEndView::VIEW_CREDITS)->GetBookMarkNameSelected(), CString());
}

TEST(ScreenshotNumber, TheFirstFreeNumberIsTaken)
{
  char pattern[] = "/tmp/screenshotnumberXXXXXX";
  fs::path const folder = mkdtemp(pattern);
  CSystem::Destroy();
  CSystem::SetInstance(new CMSWIN_DX_System);
  CString const prefix((folder / "QRV_").c_str());
  struct SCase
  {
    std::vector<int> present;
    int next;
  };
  SCase const cases[] = {{{}, 1}, {{1, 2, 3}, 4}, {{1, 3}, 2}, {{2}, 1}};
  for (SCase const& c : cases)
  {
    for (auto const& entry : fs::directory_iterator(folder))
      fs::remove(entry.path());
    ForgetScreenshotNumbers();
    for (int n : c.present)
      std::ofstream(folder / ("QRV_" + std::to_string(n) + ".png")) << "x";
    EXPECT_EQ(NextFreeNumber(prefix, CString(".png")), c.next);
    EXPECT_EQ(NextFreeNumber(prefix, CString(".tga")), 1) << "the extension is part of the name";
  }
  ForgetScreenshotNumbers();
  for (int n = 1; n <= MAX_SCREENSHOT_NUMBER; ++n)
    std::ofstream(folder / ("QRV_" + std::to_string(n) + ".png")) << "x";
  EXPECT_EQ(NextFreeNumber(prefix, CString(".png")), 0) << "every number taken";
  // The search is not run again: a file freed below the kept number is not looked for.
  fs::remove(folder / "QRV_5.png");
  EXPECT_EQ(NextFreeNumber(prefix, CString(".png")), 0) << "the kept number";
  fs::remove_all(folder);
}

TEST_F(FrontEnd, AScreenshotRequestWritesOneFileThenCoolsDownAndTheNoticeStaysFifteenFrames)
{
  frontEnd->RequestScreenshot();
  frontEnd->HandleScreenshot();
  EXPECT_EQ(frontEnd->GetLastScreenshot(), CString("Screenshots\\QRV_1.png"));
  ASSERT_TRUE(fs::exists("Screenshots/QRV_1.png"));
  // A PNG of the display's size.
  std::ifstream png("Screenshots/QRV_1.png", std::ios::binary);
  std::string header(24, '\0');
  png.read(header.data(), 24);
  EXPECT_EQ(header.substr(1, 3), "PNG");
  auto big = [&](size_t at) {
    return int(uint8_t(header[at])) << 24 | int(uint8_t(header[at + 1])) << 16 | int(uint8_t(header[at + 2])) << 8 |
           int(uint8_t(header[at + 3]));
  };
  EXPECT_EQ(big(16), kWidth);
  EXPECT_EQ(big(20), kHeight);
  EXPECT_EQ(CFrontEnd::GetScreenshotCooldown(), 9);

  // The next frame's request is dropped while the cooldown runs.
  frontEnd->RequestScreenshot();
  frontEnd->HandleScreenshot();
  EXPECT_FALSE(frontEnd->IsScreenshotRequested());
  EXPECT_FALSE(fs::exists("Screenshots/QRV_2.png"));
  EXPECT_EQ(CFrontEnd::GetScreenshotCooldown(), 8);

  // The notice: set to 15 by the frame after the attempt, one less each frame drawn.
  frontEnd->RequestScreenshot();
  for (int frame = 0; frame < 8; ++frame)
    frontEnd->HandleScreenshot();
  EXPECT_FALSE(fs::exists("Screenshots/QRV_2.png"));
  frontEnd->RequestScreenshot();
  frontEnd->HandleScreenshot();
  EXPECT_TRUE(fs::exists("Screenshots/QRV_2.png")) << "after the cooldown";
  frontEnd->Render();
  EXPECT_EQ(CFrontEnd::GetScreenshotNoticeFrames(), 14);
  for (int frame = 0; frame < 20; ++frame)
    frontEnd->Render();
  EXPECT_EQ(CFrontEnd::GetScreenshotNoticeFrames(), 0);
}

TEST_F(FrontEnd, WithEveryNumberTakenTheRequestIsDropped)
{
  fs::create_directories("Screenshots");
  for (int n = 1; n <= MAX_SCREENSHOT_NUMBER; ++n)
    std::ofstream("Screenshots/QRV_" + std::to_string(n) + ".png") << "x";
  frontEnd->RequestScreenshot();
  frontEnd->HandleScreenshot();
  EXPECT_FALSE(frontEnd->IsScreenshotRequested());
  EXPECT_EQ(frontEnd->GetLastScreenshot(), CString());
  EXPECT_EQ(CFrontEnd::GetScreenshotCooldown(), 0);
  EXPECT_FALSE(fs::exists("Screenshots/QRV_10000.png"));
}

TEST_F(FrontEnd, ALaunchWinsOverTheNudgeToolAndHandsOverToTheRunningGame)
{
  frontEnd->Nudge();
  frontEnd->LaunchGame();
  frontEnd->UpdateStuff();
  EXPECT_NE(dynamic_cast<CInGameIdler*>(sApplication->GetPendingIdler()), nullptr);
  EXPECT_EQ(Shown(), "h-hhhhhh") << "the current page hidden";
  // While the launch is pending nothing is drawn.
  int const drawn = frontEnd->GetFramesDrawn();
  frontEnd->Render();
  EXPECT_EQ(frontEnd->GetFramesDrawn(), drawn);
  sApplication->SetIdler(nullptr);
  // The nudge alone hands over to nothing yet: the page is not updated, nothing is pending.
  frontEnd->FreeDeviceObjects();
  frontEnd.reset();
  frontEnd = std::make_unique<CFrontEnd>(*sGraphics, *sGui, *sApplication);
  frontEnd->InitInput(&mouse, nullptr);
  frontEnd->RestoreDeviceObjects();
  frontEnd->Nudge();
  frontEnd->UpdateStuff();
  EXPECT_EQ(sApplication->GetPendingIdler(), nullptr);
}

TEST_F(FrontEnd, AnElementsTooltipGoesBelowItUnlessItIsLowOnTheScreen)
{
  CFixedWindow* credits = dynamic_cast<CStandInPage*>(frontEnd->GetPage(CFrontEndView::VIEW_CREDITS))->GetWindow();
  ASSERT_NE(credits, nullptr);
  short const limit = static_cast<short>(0.8 * kHeight);
  struct SCase
  {
    short y;
    int tooltipY;
    int flags;
  };
  SCase const cases[] = {{limit, limit + 64, 1}, {static_cast<short>(limit + 1), limit + 1, 0}, {0, 64, 1}};
  for (SCase const& c : cases)
  {
    credits->MoveTo(CVector2<short>(30, c.y));
    CToolTip const tooltip = frontEnd->GetInterfaceToolTip(credits);
    EXPECT_EQ(tooltip.m_nX, 30) << c.y;
    EXPECT_EQ(tooltip.m_nY, c.tooltipY) << c.y;
    EXPECT_EQ(tooltip.m_nFlags, c.flags) << c.y;
    EXPECT_TRUE(tooltip.m_Instant.IsEmpty()) << "not an element of the setup page";
  }
}

TEST_F(FrontEnd, TheExitButtonDisablesTheMenuAndQuits)
{
  Menu().EndGame();
  EXPECT_TRUE(frontEnd->IsQuitting());
  for (char const* name : {"exit_button", "settings_button", "single_player_button", "multi_player_button",
                           "credits_button", "tutorial_button"})
    EXPECT_EQ(MainMenu()->GetButton(CString(name))->GetState(), BUTTON_DISABLED) << name;
  EXPECT_NE(MainMenu()->GetButton(CString("nudge_button"))->GetState(), BUTTON_DISABLED);
  // The quit message left for the main loop is taken out of the queue.
  Windows::MSG message{};
  while (Windows::PeekMessageA(&message, nullptr, 0, 0, Windows::PM_REMOVE))
  {
  }
}
} // namespace
