// The front end over a window of its own (320 x 240) on a copy of the sample data: what the
// start-up leaves (the main menu, the version, the map's front-end look, the camera), the page
// table and the lobby state over the pages to come, the screenshot's numbering, cooldown and
// notice, the hand-over when a launch is asked, the tooltip placement and the exit.
#include "tests/game/frontend/frontendwindow.h"
#include "game/app/nudgeidler.h"
#include "game/map/map.h"
#include "game/worldmap/provinceinterface.h"

namespace
{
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
  // The sample map is far smaller than the menu's view at (1000, 600), height 187: the camera
  // comes down over its middle.
  EXPECT_FLOAT_EQ(frontEnd->GetCamera().Get2dPosition().x, sApplication->GetMapModel()->GetWidth() / 2.0f);
  EXPECT_LT(frontEnd->GetCamera().Get2dPosition().y, float(sApplication->GetMapModel()->GetHeight()));
  EXPECT_LT(frontEnd->GetCamera().GetHeight(), 187.0f);
  EXPECT_GE(frontEnd->GetCamera().GetHeight(), float(frontEnd->GetCamera().GetMinHeight()));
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
    if (auto* settings = dynamic_cast<CSettingsScreen*>(frontEnd->GetPage(c.page)))
      settings->Back();
    else if (auto* multiplayer = dynamic_cast<CMultiplayerMenuView*>(frontEnd->GetPage(c.page)))
      multiplayer->Back();
    else if (auto* credits = dynamic_cast<CCreditsScreen*>(frontEnd->GetPage(c.page)))
      credits->Back();
    else
      dynamic_cast<CTutorialScreen*>(frontEnd->GetPage(c.page))->Back();
    EXPECT_EQ(frontEnd->GetViewState(), CFrontEndView::VIEW_MAINMENU);
    EXPECT_EQ(Shown(), "S-hhhhhh");
    EXPECT_FALSE(MainMenu()->GetButton(CString("nudge_button"))->IsVisible()) << "hidden each time the menu shows";
  }
  EXPECT_EQ(CFrontEndView::GetState(), CFrontEndView::LOBBY_HOST) << "the multiplayer button hosts";

  // Single player after the multiplayer menu: alone again, the setup page reset (a row per
  // bookmark), then shown.
  Menu().SinglePlayer();
  EXPECT_EQ(CFrontEndView::GetState(), CFrontEndView::LOBBY_SINGLEPLAYER);
  EXPECT_EQ(setup->GetWindow()->GetSubWindow(CString("bookmarks"))->GetListbox(CString("bookmarks_list"))->GetNumberOfItems(),
            CBookmarkDatabase::AccessInstance()->GetBookmarks().GetSize());
  EXPECT_EQ(frontEnd->GetViewState(), CFrontEndView::VIEW_GAMESETUP);
  EXPECT_EQ(Shown(), "h-hShhhh");
  EXPECT_FALSE(frontEnd->GetCamera().IsPanLocked()) << "the setup page's map pans";

  // No page lives in slot 1: nothing switches to it.
  frontEnd->ChangeState(CFrontEndView::VIEW_EMPTY);
  EXPECT_EQ(frontEnd->GetViewState(), CFrontEndView::VIEW_GAMESETUP);
}

TEST_F(FrontEnd, OnlyTheSetupPageTakesBookmarks)
{
  // The same bookmark again leaves the cursor alone; it is still passed on.
  auto* setup = dynamic_cast<CGameSetup*>(frontEnd->GetPage(CFrontEndView::VIEW_GAMESETUP));
  CBookmark const& first = CBookmarkDatabase::AccessInstance()->GetBookmarks().GetHeadData();
  frontEnd->ApplyBookmark(first);
  EXPECT_EQ(setup->GetBookMarkNameSelected(), first.GetName());
  frontEnd->ApplyBookmark(first);
  EXPECT_EQ(setup->GetBookMarkNameSelected(), first.GetName());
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
  // The nudge alone hands over to the nudge tool.
  frontEnd->FreeDeviceObjects();
  frontEnd.reset();
  frontEnd = std::make_unique<CFrontEnd>(*sGraphics, *sGui, *sApplication);
  frontEnd->InitInput(&mouse, nullptr);
  frontEnd->RestoreDeviceObjects();
  frontEnd->Nudge();
  frontEnd->UpdateStuff();
  EXPECT_NE(dynamic_cast<CNudgeIdler*>(sApplication->GetPendingIdler()), nullptr);
  EXPECT_TRUE(bNudgeNudge);
  sApplication->SetIdler(nullptr);
  EXPECT_FALSE(bNudgeNudge) << "only while the tool exists";
}

TEST_F(FrontEnd, AnElementsTooltipGoesBelowItUnlessItIsLowOnTheScreen)
{
  CFixedWindow* page = dynamic_cast<CMetaserverInterface*>(frontEnd->GetPage(CFrontEndView::VIEW_METASERVER))->GetLoginWindow();
  ASSERT_NE(page, nullptr);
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
    page->MoveTo(CVector2<short>(30, c.y));
    CToolTip const tooltip = frontEnd->GetInterfaceToolTip(page);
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
