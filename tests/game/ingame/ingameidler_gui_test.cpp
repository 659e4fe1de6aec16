// The running game's idlers over a window of their own, on a copy of the sample data: the map
// refresh mask and its province queue, the short-lived objects' pass and the player's incoming
// requests, the tooltip's clock and placement against a stepped clock, the tooltip box and a
// notice dialog found at their places in the frame, and the in-game idler's construction on a
// new and on a saved game, and its start against the headless game's.
#include <SDL2/SDL.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <functional>
#include <cstdio>
#include <deque>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "engine/foundation/lexer.h"
#include "engine/foundation/log.h"
#include "engine/foundation/loggers.h"
#include "engine/foundation/random.h"
#include "engine/foundation/reader.h"
#include "engine/foundation/system.h"
#include "engine/foundation/textdatabase.h"
#include "game/worldmap/cityview.h"
#include "game/ingame/ingamepanels.h"
#include "game/screens/provinceview.h"
#include "engine/foundation/textlexer.h"
#include "engine/frame/directorysettings.h"
#include "engine/frame/graphicssettings.h"
#include "engine/frame/guisettings.h"
#include "engine/frame/mouse.h"
#include "engine/frame/music.h"
#include "engine/frame/platformsystem.h"
#include "engine/frame/sound.h"
#include "engine/frame/settings.h"
#include "engine/frame/startupservices.h"
#include "engine/graphics/displaywindow.h"
#include "engine/gui/fixedwindow.h"
#include "engine/gui/textbox.h"
#include "engine/session/commandfactory.h"
#include "game/app/launchgame.h"
#include "game/app/qrvapplication.h"
#include "engine/gui/button.h"
#include "engine/session/session.h"
#include "engine/session/sessiontiming.h"
#include "engine/frame/keyboard.h"
#include "game/military/combat.h"
#include "game/military/unit.h"
#include "game/map/provincetemplate.h"
#include "game/worldmap/qrvcamera.h"
#include "engine/frame/version.h"
#include "game/messages/message.h"
#include "game/messages/messagehandler.h"
#include "game/messages/messagetype.h"
#include "game/state/savegame.h"
#include "game/country/country.h"
#include "game/country/countrydatabase.h"
#include "game/diplomacy/diplomacystatus.h"
#include "game/diplomacy/diplomaticaction.h"
#include "game/ingame/backendidler.h"
#include "game/frontend/frontend.h"
#include "game/rules/religion.h"
#include "game/rules/continent.h"
#include "engine/gui/icon.h"
#include "game/country/empire.h"
#include "game/ingame/consolewindow.h"
#include "game/ingame/statisticsoverlay.h"
#include "engine/graphics/font.h"
#include "game/ingame/ingameidler.h"
#include "game/ingame/multiplayerhandler.h"
#include "game/app/ordertrace.h"
#include "engine/gui/instanttextbox.h"
#include "engine/session/sessioninfoobserver.h"
#include "engine/session/chatmessage.h"
#include "engine/gui/positiontype.h"
#include "engine/gui/icon.h"
#include "engine/session/chatbuffer.h"
#include <tuple>
#include "game/ingame/ingamepanels.h"
#include "game/ingame/messagerows.h"
#include "game/ingame/screenshot.h"
#include "engine/gui/checkbox.h"
#include "engine/gui/editbox.h"
#include "engine/gui/scrollbar.h"
#include "engine/gui/standardlistbox.h"
#include "game/screens/confirmsave.h"
#include "game/ingame/qrvgui.h"
#include "game/ingame/qrvwindowidler.h"
#include "game/ingame/updateable.h"
#include "game/map/map.h"
#include "game/map/province.h"
#include "game/map/provincehistoryrecorder.h"
#include "game/screens/alertmanager.h"
#include "game/screens/combatview.h"
#include "game/screens/countryview.h"
#include "game/screens/leadersview.h"
#include "game/screens/overviewview.h"
#include "game/screens/hreview.h"
#include "game/screens/ingamelobby.h"
#include "game/screens/ingamesettingsscreen.h"
#include "game/screens/papacyview.h"
#include "game/screens/peaceview.h"
#include "game/screens/provinceview.h"
#include "game/screens/reorgpanel.h"
#include "game/screens/rightclickitems.h"
#include "game/country/mercenarypool.h"
#include "game/state/console.h"
#include "game/state/constructionorders.h"
#include "game/rules/subunitdefinition.h"
#include "game/rules/technology.h"
#include "game/rules/technologystatus.h"
#include "game/screens/siegeview.h"
#include "game/screens/singleunitpanel.h"
#include "game/screens/statisticsledger.h"
#include "game/screens/gotobox.h"
#include "game/screens/qrvdialog.h"
#include "game/screens/waroverview.h"
#include "game/screens/tutorial.h"
#include "game/script/eventmanager.h"
#include "game/state/commandinit.h"
#include "game/state/controlcommands.h"
#include "game/state/gamestate.h"
#include "game/state/historydatabase.h"
#include "game/map/provincehistory.h"
#include "game/rules/ruledatabases.h"
#include "game/state/statedigest.h"
#include "game/worldmap/qrvgraphics.h"
#include "platform/d3d9/prefs.h"
#include "platform/shell/sdlbackend.h"
#include "platform/win32/debug.h"
#include "platform/win32/window.h"
#include "tools/gfxview/framepixels.h"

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

// A clock the test steps by hand.
class CSteppedClock : public CClock
{
public:
  void Start() override {}
  void Stop() override {}
  void Pause() override {}
  void Resume() override {}
  double GetTime() override { return now; }
  bool IsRunning() override { return true; }
  double now = 0.0;
};

class CTestMouse : public CNullMouse
{
public:
  CPoint<int> GetAbsPos() override { return at; }
  CPoint<int> at{0, 0};
};

// A window idler whose tooltip, clock and display window the test sets.
class CTestIdler : public CQRVWindowIdler
{
public:
  CTestIdler(CQRVGui& gui, CGraphics& graphics) : CQRVWindowIdler(gui), m_Graphics(graphics) {}
  CSession* GetSession() override { return nullptr; }
  CGraphicsSet& GetSet() override { return m_Set; }
  CGraphics* GetGraphics() override { return &m_Graphics; }
  CToolTip GetCurrentTooltip() override { return tooltip; }
  CClock* GetClock() override { return &clock; }
  CDisplayWindow* GetDisplayWindow() override { return &window; }
  CToolTip GetInterfaceToolTip(CGuiObject*) override { return CToolTip(); }

  CToolTip tooltip;
  CSteppedClock clock;
  CDisplayWindow window{CVector2<int>(1024, 768)};

private:
  CGraphics& m_Graphics;
  CGraphicsSet m_Set;
};

// Counts its updates, answers as told, and tells when it is deleted.
class CCountingUpdateable : public CUpdateable
{
public:
  CCountingUpdateable(bool answer, std::vector<std::string>& journal, std::string name)
    : m_bAnswer(answer), m_Journal(journal), m_Name(std::move(name))
  {
  }
  ~CCountingUpdateable() override { m_Journal.push_back(m_Name + " deleted"); }
  bool Update() override
  {
    m_Journal.push_back(m_Name + " updated");
    return m_bAnswer;
  }

private:
  bool m_bAnswer;
  std::vector<std::string>& m_Journal;
  std::string m_Name;
};

// A request whose dialog is a plain one of the request layout.
class CTestRequest : public CDiplomaticAction
{
public:
  CTestRequest(CCountryTag const& actor, CCountryTag const& recipient)
    : CDiplomaticAction(actor, recipient, CQRVDate(), REQUEST, true)
  {
  }
  void Execute() override {}
  bool IsValid() override { return true; }
  int GetToken() const override { return 0; }
  CDiplomaticAction* Clone() const override { return new CTestRequest(*this); }
  CString GetTag() const override { return CString("test_request"); }
  void CreateDiplomaticDialog(CQRVIdler& idler) override
  {
    dynamic_cast<CQRVWindowIdler&>(idler).AddUpdateable(new CQRVDialog(&idler, CString("DefaultDialog")));
  }
};

class InGame : public ::testing::Test
{
protected:
  static void SetUpTestSuite()
  {
    char pattern[] = "/tmp/ingameidlerXXXXXX";
    sFolder = mkdtemp(pattern);
    fs::copy(fs::path(PROJECT_SOURCE_DIR) / "data", sFolder / "data", fs::copy_options::recursive);
    sPrevious = fs::current_path();
    fs::current_path(sFolder / "data");
    Halvik::setLayerLogPath(TEST_BINARY_DIR "/qldx-ingame.txt");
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
    sWindow = Windows::CreateWindowExA(0, "test", "In-game test", Windows::WS_VISIBLE, 0, 0, kWidth, kHeight, nullptr,
                                       nullptr, nullptr, nullptr);
    ASSERT_NE(sWindow, nullptr);
    sGraphicsSettings = new CTestSettings();
    sGraphics = new CQRVGraphics(sWindow, *sGraphicsSettings);
    for (char const* file : {"interface/bitmapfonts.gfx", "interface/gallery.gfx", "interface/ingame.gfx",
                             "interface/military.gfx",
                             "interface/ledger.gfx", "interface/realm.gfx"})
    {
      CReader reader(new CTextLexer(CString(file)), "UNNAMED_SESSION");
      sGraphics->Read(reader);
    }
    sGraphics->InitGraphics();
    sGui = new CQRVGui(*sGraphics, sGuiSettings);
    for (char const* file : {"interface/gallery.gui", "interface/dialogs.gui", "interface/ingame.gui", "interface/backend.gui",
                             "interface/frontend.gui", "interface/outliner.gui", "interface/military.gui",
                             "interface/ledger.gui", "interface/realm.gui"})
    {
      CReader reader(new CTextLexer(CString(file)), "UNNAMED_SESSION");
      sGui->Read(reader);
      ASSERT_TRUE(reader.IsOk()) << file << ": " << reader.GetErrors().GetStdString();
    }
    sGui->InitGUI();
    sSettings = new CSettings;
    sApplication = new CQRVApplication(nullptr, *sSettings);
    // The game's constants first, as the start-up reads them (the garrisons count on them).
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
  }
  void TearDown() override
  {
    // The interface's widgets go with their pass; nothing is left for the next case.
    CList<CInputEvent> none;
    sGui->HandelInput(&mouse, nullptr, none);
    CRandom::SetForBidden(true);
  }

  // The frame's 2D objects drawn into the back buffer, read back at a point.
  unsigned int Drawn(CPoint<int> at)
  {
    sGraphics->BeginScene(true);
    sGraphics->Render2dObjectsToScreen(false);
    sGraphics->RenderAlwaysInFrontObjectsToScreen(false);
    sGraphics->EndScene();
    return PixelAt(sGraphics->GetDevice(), CPoint<int>(kWidth, kHeight), at);
  }

  inline static fs::path sFolder, sPrevious;
  inline static Windows::HWND sWindow = nullptr;
  inline static CTestSettings* sGraphicsSettings = nullptr;
  inline static CQRVGraphics* sGraphics = nullptr;
  inline static CGUISettings sGuiSettings;
  inline static CQRVGui* sGui = nullptr;
  inline static CSettings* sSettings = nullptr;
  inline static CQRVApplication* sApplication = nullptr;
  CTestMouse mouse;
};

TEST_F(InGame, TheMaskGathersKindsAndTheQueueFallsBackToEveryProvince)
{
  CTestIdler idler(*sGui, *sGraphics);
  idler.SetNeedsUpdate(0x2, 0);
  EXPECT_EQ(idler.NeedsUpdate(), 0x2u);
  EXPECT_TRUE(idler.GetNeedsUpdateProvinces().empty()) << "id 0 names no province";
  idler.SetNeedsUpdate(0x1, 7);
  idler.SetNeedsUpdate(0x1, 7);
  EXPECT_EQ(idler.GetNeedsUpdateProvinces(), (std::deque<int>{7, 7})) << "an id may stand twice";
  for (int id = 1; idler.GetNeedsUpdateProvinces().size() < CQRVWindowIdler::MAX_QUEUED_PROVINCES; ++id)
    idler.SetNeedsUpdate(0x4, id);
  EXPECT_EQ(idler.GetNeedsUpdateProvinces().size(), 110u);
  idler.SetNeedsUpdate(0x10, 500);
  EXPECT_EQ(idler.GetNeedsUpdateProvinces(), (std::deque<int>{-1})) << "one more: every province";
  EXPECT_EQ(idler.NeedsUpdate(), 0x17u);
  idler.SetNeedsUpdate(0x8, 3);
  EXPECT_EQ(idler.GetNeedsUpdateProvinces(), (std::deque<int>{-1})) << "every province covers any other";
  EXPECT_EQ(idler.NeedsUpdate(), 0x1fu);
  idler.ResetNeedsUpdate();
  EXPECT_EQ(idler.NeedsUpdate(), 0u);
  EXPECT_TRUE(idler.GetNeedsUpdateProvinces().empty());
}

TEST_F(InGame, FinishedObjectsGoAfterEveryObjectWasUpdatedAndRequestsOpenOnce)
{
  CTestIdler idler(*sGui, *sGraphics);
  std::vector<std::string> journal;
  auto* a = new CCountingUpdateable(false, journal, "A");
  idler.AddUpdateable(a);
  idler.AddUpdateable(new CCountingUpdateable(true, journal, "B"));
  idler.Idle();
  EXPECT_EQ(journal, (std::vector<std::string>{"A updated", "B updated", "A deleted"}));
  journal.clear();
  idler.Idle();
  EXPECT_EQ(journal, (std::vector<std::string>{"B updated"}));
  // An object registered twice is listed once: updated once and deleted once.
  auto* twice = new CCountingUpdateable(false, journal, "C");
  idler.AddUpdateable(twice);
  idler.AddUpdateable(twice);
  EXPECT_EQ(idler.GetUpdateables().GetSize(), 2);
  journal.clear();
  idler.Idle();
  EXPECT_EQ(journal, (std::vector<std::string>{"B updated", "C updated", "C deleted"}));
  EXPECT_EQ(idler.GetUpdateables().GetSize(), 1);

  // The player's two incoming requests open two dialogs in that frame, none in the next.
  CCurrentGameState& state = CCurrentGameState::AccessInstance();
  CCountry* player = state.GetCountryAt(1);
  CCountry* sender = state.GetCountryAt(2);
  ASSERT_NE(player, nullptr);
  ASSERT_NE(sender, nullptr);
  state.SetPlayer(player->GetTag());
  player->GetIncommingActions().Append(new CTestRequest(sender->GetTag(), player->GetTag()));
  player->GetIncommingActions().Append(new CTestRequest(sender->GetTag(), player->GetTag()));
  idler.Idle();
  EXPECT_EQ(idler.GetUpdateables().GetSize(), 3);
  EXPECT_TRUE(player->GetIncommingActions().IsEmpty());
  idler.Idle();
  EXPECT_EQ(idler.GetUpdateables().GetSize(), 3);
  state.SetPlayer(CCountryTag());
  idler.Deinitialize();
  EXPECT_EQ(idler.GetUpdateables().GetSize(), 0);
  EXPECT_EQ(journal.back(), "B deleted");
}

TEST_F(InGame, TheTooltipShowsItsDelayedTextOnceTheMouseRestsAndStaysInsideTheWindow)
{
  CTestIdler idler(*sGui, *sGraphics);
  idler.InitInput(&mouse, nullptr);
  idler.RestoreDeviceObjects();
  CTextBox* box = idler.GetTooltipBox();
  ASSERT_NE(box, nullptr);
  EXPECT_FALSE(box->IsVisible()) << "hidden until there is a text";

  idler.tooltip.m_Instant = CString("Instant");
  idler.tooltip.m_Delayed = CString("Later");
  mouse.at = CPoint<int>(5, 5);
  idler.clock.now = 10.4;  // the mouse moved: the rest counts from second 10
  idler.UpdateTooltip();
  EXPECT_EQ(idler.GetLastTooltipText(), CString("Instant"));
  EXPECT_TRUE(box->IsVisible());
  idler.clock.now = 11.0;
  idler.UpdateTooltip();
  EXPECT_EQ(idler.GetLastTooltipText(), CString("Instant")) << "a second of rest is not more than one";
  idler.clock.now = 11.5;
  idler.UpdateTooltip();
  EXPECT_EQ(idler.GetLastTooltipText(), CString("Instant\n--------------\nLater"));
  int const changes = box->GetChangeCount();
  idler.UpdateTooltip();
  EXPECT_EQ(box->GetChangeCount(), changes) << "the same text is not put in again";
  mouse.at = CPoint<int>(6, 5);
  idler.UpdateTooltip();
  EXPECT_EQ(idler.GetLastTooltipText(), CString("Instant")) << "a move starts the rest again";
  idler.tooltip.m_Delayed = CString();
  idler.clock.now = 20.0;
  idler.UpdateTooltip();
  EXPECT_EQ(idler.GetLastTooltipText(), CString("Instant")) << "no delayed text, no dashes";

  // Placement against the 1024 x 768 window, the box's own size wherever it is.
  CVector2<short> const size = box->GetSize();
  ASSERT_GT(size.x, 0);
  ASSERT_GT(size.y, 0);
  struct
  {
    int x, y, flags;
    int expectX, expectY;
  } const cases[] = {
      {100, 200, 1, 100, 200},
      {1000, 760, 1, 1024 - size.x, 768 - size.y},
      {10, 10, 0, 10, 10 - size.y},  // upwards past the top: not pushed back
      {-30, 300, 1, -30, 300},       // nor from the left
      {500, 768, 0, 500, 768 - size.y},
  };
  for (auto const& c : cases)
  {
    idler.tooltip.m_nX = static_cast<int16_t>(c.x);
    idler.tooltip.m_nY = static_cast<int16_t>(c.y);
    idler.tooltip.m_nFlags = c.flags;
    int const before = box->GetChangeCount();
    idler.UpdateTooltip();
    EXPECT_EQ(box->GetPosition().x, c.expectX) << c.x << "," << c.y;
    EXPECT_EQ(box->GetPosition().y, c.expectY) << c.x << "," << c.y;
    EXPECT_EQ(box->GetChangeCount(), before) << "moved, not refilled";
  }

  idler.tooltip.m_Instant = CString();
  idler.UpdateTooltip();
  EXPECT_FALSE(box->IsVisible()) << "no text hides the box";
  idler.FreeDeviceObjects();
  EXPECT_EQ(idler.GetTooltipBox(), nullptr);
}

TEST_F(InGame, TheTooltipBoxAndANoticeAreDrawnAtTheirPlaces)
{
  CTestIdler idler(*sGui, *sGraphics);
  idler.window = CDisplayWindow(CVector2<int>(kWidth, kHeight));
  idler.InitInput(&mouse, nullptr);
  idler.RestoreDeviceObjects();
  unsigned int const empty = Drawn(CPoint<int>(kWidth / 2, kHeight / 2));

  // A notice of the info layout, centred on the screen: its blue background at the centre.
  idler.ShowInfoDialog(CString("DefaultInfoDialog"), CString("Title"), CString("Description"));
  ASSERT_EQ(idler.GetUpdateables().GetSize(), 1);
  auto* dialog = dynamic_cast<CQRVDialog*>(idler.GetUpdateables().GetHeadData());
  ASSERT_NE(dialog, nullptr);
  ASSERT_NE(dialog->GetWindow(), nullptr);
  EXPECT_TRUE(dialog->GetWindow()->IsVisible());
  CVector2<short> const at = dialog->GetPosition();
  EXPECT_EQ(at.x, kWidth / 2 - 190);
  EXPECT_EQ(at.y, kHeight / 2 - 60);
  EXPECT_EQ(Drawn(CPoint<int>(at.x + 30, at.y + 12)), 0x2850A0u) << "the dialog's background";
  EXPECT_NE(empty, 0x2850A0u);

  // The tooltip box asked for the bottom-right corner is pulled inside: its text's white
  // pixels lie in the corner's box, none outside the screen's.
  idler.tooltip.m_Instant = CString("Tooltip text");
  idler.tooltip.m_nX = static_cast<int16_t>(kWidth - 4);
  idler.tooltip.m_nY = static_cast<int16_t>(kHeight - 4);
  idler.UpdateTooltip();
  CTextBox* box = idler.GetTooltipBox();
  CVector2<short> const size = box->GetSize();
  EXPECT_EQ(box->GetPosition().x, kWidth - size.x);
  EXPECT_EQ(box->GetPosition().y, kHeight - size.y);
  int bright = 0;
  sGraphics->BeginScene(true);
  sGraphics->Render2dObjectsToScreen(false);
  sGraphics->RenderAlwaysInFrontObjectsToScreen(false);
  sGraphics->EndScene();
  // Every other pixel each way: each read copies the whole frame.
  for (int y = kHeight - size.y; y < kHeight; y += 2)
    for (int x = kWidth - size.x; x < kWidth; x += 2)
      if (PixelAt(sGraphics->GetDevice(), CPoint<int>(kWidth, kHeight), CPoint<int>(x, y)) == 0xFFFFFFu)
        ++bright;
  EXPECT_GT(bright, 5) << "the tooltip's text in the corner";

  // The agree button answers the notice; the next frame deletes it and kills its window.
  dialog->OnAccept();
  idler.Idle();
  EXPECT_EQ(idler.GetUpdateables().GetSize(), 0);
  idler.FreeDeviceObjects();
}

TEST_F(InGame, ANewGameIsPreparedAndTheIdlerBecomesTheGraphicsOwner)
{
  CCurrentGameState& state = CCurrentGameState::AccessInstance();
  int const draws = CSystem::_nRandomCount;
  CMultiplayerConfiguration configuration(CString("player"), CSessionConfiguration(), true);
  {
    CInGameIdler idler(*sGraphics, *sGui, *sApplication, false, configuration);
    EXPECT_EQ(state.GetGraphicsOwner(), &idler);
    CMap* map = sApplication->GetMapModel();
    for (CProvince* province : map->GetProvinces())
      EXPECT_EQ(province->GetGraphicsOwner(), &idler);
    EXPECT_FALSE(CRandom::IsForbidden()) << "the start may draw until the interface is built";
    EXPECT_GT(CSystem::_nRandomCount, draws) << "lucky countries are drawn";
    int lucky = 0;
    for (int i = 0; i < state.GetMaxNumberOfCountries(); ++i)
      if (CCountry* country = state.GetCountryAt(i); country != nullptr && country->IsLucky())
        ++lucky;
    EXPECT_GT(lucky, 0);
    EXPECT_LE(lucky, 8);
    EXPECT_EQ(idler.GetMultiplayerConfiguration().GetPlayerName(), CString("player"));
    EXPECT_TRUE(idler.GetMultiplayerConfiguration().IsGameOwner());
    ASSERT_NE(idler.GetRightClickMenu(), nullptr);
    EXPECT_FALSE(idler.GetRightClickMenu()->IsVisible());
    ASSERT_NE(idler.GetGotoBox(), nullptr);
    EXPECT_FALSE(idler.GetGotoBox()->IsShown());
    ASSERT_NE(idler.GetWarOverview(), nullptr);
    EXPECT_FALSE(idler.GetWarOverview()->IsShown());

    // The map refresh the provinces ask for reaches this idler.
    idler.ResetNeedsUpdate();
    CProvince* province = map->GetProvinces()[1];
    province->SetOwner(province->GetOwner() == CCountryTag() ? state.GetCountryAt(1)->GetTag() : CCountryTag(),
                       state.GetDate(), false);
    EXPECT_NE(idler.NeedsUpdate() & 0x1u, 0u);

    state.SetGameStarted(true);
    idler.FreeDeviceObjects();
    EXPECT_FALSE(state.HasGameStarted()) << "freed: the game is no longer started";
  }
  EXPECT_EQ(state.GetGraphicsOwner(), nullptr) << "no pointer to an idler that is gone";
  EXPECT_TRUE(fs::exists("settings.txt")) << "the settings are saved as the idler goes";
}

// Each screen still to come is its own window of the layout files, made hidden; shown and
// hidden with the screen.
template <class T>
void ExpectStandIn(T& screen, char const* name)
{
  EXPECT_FALSE(screen.IsShown()) << name;
  screen.Show();
  EXPECT_TRUE(screen.IsShown()) << name << ": its layout record is missing";
  screen.Hide();
  EXPECT_FALSE(screen.IsShown()) << name;
}

TEST_F(InGame, TheScreensStillToComeAreTheirWindows)
{
  CMultiplayerConfiguration configuration;
  CInGameIdler idler(*sGraphics, *sGui, *sApplication, false, configuration);
  CSingleUnitPanel single(&idler);
  ExpectStandIn(single, "single unit");
  CReorgPanel reorg(&idler);
  ExpectStandIn(reorg, "reorganise");
  CPeaceView peace(&idler);
  ExpectStandIn(peace, "peace");
  CHREView empire(idler);
  ExpectStandIn(empire, "empire");
  CPapacyView papacy(idler);
  ExpectStandIn(papacy, "papacy");
  CStatisticsLedger ledger(sGui, sGraphics, &idler.GetSet(), &idler, 2);
  ExpectStandIn(ledger, "ledger");
  EXPECT_EQ(ledger.GetPage(), 2);
  CIngameSettingsScreen settings(&idler);
  ExpectStandIn(settings, "settings");
  ExpectStandIn(*idler.GetGotoBox(), "go to");
  COverviewView overview(CString("domesticpanel_overview"), idler);
  ExpectStandIn(overview, "overview");
  CLeadersView leaders(CString("domesticpanel_leaders"), idler);
  ExpectStandIn(leaders, "leaders");
  // The views of one battle or siege open as they are made.
  CCombatView combat(nullptr, &idler);
  EXPECT_TRUE(combat.GetWindow() != nullptr && combat.GetWindow()->IsVisible());
  CSiegeView siege(nullptr, &idler);
  EXPECT_TRUE(siege.GetWindow() != nullptr && siege.GetWindow()->IsVisible());
}

// The window's start and the headless game's are one: the idler built on the start date with
// seed 1 leaves the state the headless game leaves with the same seed and no day run.
TEST_F(InGame, TheWindowStartAndTheHeadlessStartGiveOneDigest)
{
  CCurrentGameState& state = CCurrentGameState::AccessInstance();
  CSystem::_nSeed = 1;
  CSystem::_nRandomCount = 0;
  CRandom::SynchronisedSeed();
  state.ClearSynchChecks();
  state.SetGamespeed(CGameState::MAX_SPEED);
  CMultiplayerConfiguration configuration;
  CInGameIdler idler(*sGraphics, *sGui, *sApplication, false, configuration);
  char window[96];
  std::snprintf(window, sizeof window, "seed 1 draws %d digest %08x", static_cast<int>(CSystem::_nRandomCount),
                GameStateDigest(state));

  std::string const command = std::string(TEST_BINARY_DIR) + "/tools/headlessgame --seed 1 --days 0 '" +
                              (sFolder / "data").string() + "' 2>/dev/null";
  FILE* pipe = popen(command.c_str(), "r");
  ASSERT_NE(pipe, nullptr);
  std::string output;
  char buffer[512];
  while (std::fgets(buffer, sizeof buffer, pipe) != nullptr)
    output += buffer;
  ASSERT_EQ(pclose(pipe), 0) << output;
  std::string const start = "start date " + std::string(state.GetDate().GetQrvString().GetCharPtr()) + " " + window;
  EXPECT_NE(output.find(start), std::string::npos) << start << "\n" << output;
}

TEST_F(InGame, ASavedGameKeepsItsLuckyCountries)
{
  CCurrentGameState& state = CCurrentGameState::AccessInstance();
  ASSERT_TRUE(state.Load(CString("save games/forces.qrv")));
  ASSERT_TRUE(state.IsSaveGame());
  auto const lucky = [&state] {
    std::vector<std::string> tags;
    for (int i = 0; i < state.GetMaxNumberOfCountries(); ++i)
      if (CCountry* country = state.GetCountryAt(i); country != nullptr && country->IsLucky())
        tags.push_back(country->GetTag().GetTag());
    return tags;
  };
  std::vector<std::string> const saved = lucky();
  ASSERT_EQ(saved.size(), 5u) << "the save's lucky countries leave three of the eight places free";
  int const draws = CSystem::_nRandomCount;
  CMultiplayerConfiguration configuration;
  CInGameIdler idler(*sGraphics, *sGui, *sApplication, false, configuration);
  EXPECT_EQ(lucky(), saved) << "none drawn for the free places";
  EXPECT_EQ(CSystem::_nRandomCount, draws);
  EXPECT_EQ(idler.GetMultiplayerConfiguration().GetPlayerName(), CString()) << "a default configuration";
  EXPECT_EQ(state.GetGraphicsOwner(), &idler);
}
} // namespace

namespace
{
// The running game's idler with a clock the test steps and the message log's lines kept.
// Keeps every logged line.
class CRecordingLogger : public CLogger
{
public:
  void Log(int, CString const&, int, CString const& line) override { text += line.GetStdString() + "\n"; }
  std::string text;
};

class CSteppedInGameIdler : public CInGameIdler
{
public:
  using CInGameIdler::CInGameIdler;
  void RestoreDeviceObjects() override
  {
    CInGameIdler::RestoreDeviceObjects();
    clock = new CSteppedClock;
    SetClock(clock);
  }
  void LogMessage(CMessage const& message) override
  {
    std::string line = message.GetType()->GetName().GetStdString();
    for (CMessageValue const& value : message.GetValues())
      line += " " + value.GetName().GetStdString() + "=" + value.GetValue().GetStdString();
    logged.push_back(line);
  }
  CSteppedClock* clock = nullptr;  // the idler's
  std::vector<std::string> logged;
};

// A game launched on the date as the country, its running game built and its first frame
// played; null (the failure reported) when the launch fails.
std::unique_ptr<CSteppedInGameIdler> LaunchAndPlay(CQRVApplication& application, CQRVGraphics& graphics, CQRVGui& gui,
                                                   CMouse& mouse, char const* date, char const* tag)
{
  CString error;
  if (!LaunchGame(application, CQRVDate(CString(date)), CCountryDataBase::AccessInstance()->GetTag(CString(tag)), 1,
                  error))
  {
    ADD_FAILURE() << error.GetStdString();
    return nullptr;
  }
  CMultiplayerConfiguration configuration;
  auto idler = std::make_unique<CSteppedInGameIdler>(graphics, gui, application, false, configuration);
  idler->InitInput(&mouse, nullptr);
  idler->RestoreDeviceObjects();
  idler->clock->now = 1.0;
  idler->Idle();
  return idler;
}

std::string ReadFile(fs::path const& path)
{
  std::ifstream file(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
}
} // namespace

// A game launched by its setup orders on the local session starts as the headless game set up
// by the same orders.
TEST_F(InGame, TheLaunchedGameAndTheHeadlessPlayerStartGiveOneDigest)
{
  CCurrentGameState& state = CCurrentGameState::AccessInstance();
  CString error;
  ASSERT_TRUE(LaunchGame(*sApplication, CQRVDate(CString("1500.1.1")),
                         CCountryDataBase::AccessInstance()->GetTag(CString("VAR")), 1, error))
      << error.GetStdString();
  EXPECT_EQ(sApplication->GetSession()->GetName(), CString("Launch"));
  EXPECT_EQ(state.GetPlayer(), CCountryDataBase::AccessInstance()->GetTag(CString("VAR")));
  CMultiplayerConfiguration configuration;
  auto idler = std::make_unique<CInGameIdler>(*sGraphics, *sGui, *sApplication, false, configuration);
  char window[96];
  std::snprintf(window, sizeof window, "start date %s seed 1 draws %d digest %08x",
                state.GetDate().GetQrvString().GetCharPtr(), static_cast<int>(CSystem::_nRandomCount),
                GameStateDigest(state));
  std::string const command = std::string(TEST_BINARY_DIR) +
                              "/tools/headlessgame --player VAR --start 1500.1.1 --seed 1 --days 0 '" +
                              (sFolder / "data").string() + "' 2>/dev/null";
  FILE* pipe = popen(command.c_str(), "r");
  ASSERT_NE(pipe, nullptr);
  std::string output;
  char buffer[512];
  while (std::fgets(buffer, sizeof buffer, pipe) != nullptr)
    output += buffer;
  ASSERT_EQ(pclose(pipe), 0) << output;
  EXPECT_NE(output.find(window), std::string::npos) << window << "\n" << output;

  // A second launch on the same date in this process starts as the first, not from what the
  // first game left (a day played, a second human).
  idler.reset();
  state.SetGameStarted(true);  // as the first frame marks it
  CRandom::SetForBidden(false);
  state.HandleDailyTick(state.GetStoredSeed(), state.GetStoredRandomCount());
  CRandom::SetForBidden(true);
  ASSERT_TRUE(LaunchGame(*sApplication, CQRVDate(CString("1500.1.1")),
                         CCountryDataBase::AccessInstance()->GetTag(CString("VAR")), 1, error))
      << error.GetStdString();
  idler = std::make_unique<CInGameIdler>(*sGraphics, *sGui, *sApplication, false, configuration);
  char again[96];
  std::snprintf(again, sizeof again, "start date %s seed 1 draws %d digest %08x",
                state.GetDate().GetQrvString().GetCharPtr(), static_cast<int>(CSystem::_nRandomCount),
                GameStateDigest(state));
  EXPECT_STREQ(again, window);

  // An unknown country launches nothing.
  idler.reset();
  EXPECT_FALSE(LaunchGame(*sApplication, CQRVDate(CString("1500.1.1")), CCountryTag(), 1, error));
  sApplication->SetNewSession(new CSession(CString("InitialSession"), CString("NoAdress"), SESSION_BASIC_LOCAL, 666, 32,
                                           0, 0, CVersion()));
}

// The first frame finds the game paused with the whole map to redraw; the calendar runs only
// unpaused and banks no time while paused; after the calendar's last year the end of time
// dialog shows and the game stays paused.
TEST_F(InGame, TheFramesRunTheCalendarOnlyUnpausedAndNotPastItsLastYear)
{
  CCurrentGameState& state = CCurrentGameState::AccessInstance();
  CMultiplayerConfiguration configuration;
  CSteppedInGameIdler idler(*sGraphics, *sGui, *sApplication, false, configuration);
  idler.InitInput(&mouse, nullptr);
  idler.RestoreDeviceObjects();
  EXPECT_TRUE(idler.IsPaused());
  EXPECT_TRUE(state.HasGameStarted());
  EXPECT_EQ(idler.NeedsUpdate(), 0x17u);
  EXPECT_EQ(idler.GetNeedsUpdateProvinces(), std::deque<int>{-1});
  ASSERT_NE(idler.GetTopBar(), nullptr);
  ASSERT_NE(idler.GetMenuBar(), nullptr);
  EXPECT_TRUE(idler.GetTopBar()->IsVisible());
  EXPECT_TRUE(idler.GetMenuBar()->IsVisible());
  ASSERT_NE(idler.GetMenuBar()->GetSubWindow(CString("messagelog_window")), nullptr);
  EXPECT_TRUE(idler.GetMenuBar()->GetSubWindow(CString("messagelog_window"))->IsVisible()) << "the log is open";
  EXPECT_FALSE(idler.GetMenuBar()->GetSubWindow(CString("chat_window"))->IsVisible());
  ASSERT_NE(idler.GetEndgameDialog(), nullptr);
  EXPECT_FALSE(idler.GetEndgameDialog()->IsVisible());
  // Alone, the speed buttons work.
  EXPECT_NE(idler.GetTopBar()->GetButton(CString("button_speedup"))->GetState(), BUTTON_DISABLED);

  CQRVDate const start = state.GetDate();
  idler.clock->now = 5.0;
  idler.Idle();
  EXPECT_EQ(idler.NeedsUpdate(), 0u) << "the first frame's refresh empties the mask";
  EXPECT_TRUE(idler.GetNeedsUpdateProvinces().empty());
  EXPECT_EQ(state.GetDate(), start) << "paused: no tick";
  EXPECT_EQ(idler.GetPreviousTickTime(), 5.0f) << "the tick time follows the clock while paused";

  idler.PauseGameSpeed();
  state.SetGamespeed(CGameState::MAX_SPEED);
  for (int frame = 0; frame < 20; ++frame)
  {
    idler.clock->now += 0.5;
    idler.Idle();
  }
  EXPECT_GT(state.GetDate().GetJulianDay(), start.GetJulianDay()) << "unpaused, the days go by";
  EXPECT_LT(state.GetDayAccumulator(), CGameState::GetSecondsPerDay(CGameState::MAX_SPEED) + 0.5f) << "no banked time";

  state.SetDate(CQRVDate(CString("1822.1.1")));
  idler.clock->now += 0.5;
  idler.Idle();
  EXPECT_TRUE(idler.GetEndgameDialog()->IsVisible());
  EXPECT_TRUE(idler.IsPaused());
  idler.PauseGameSpeed();
  idler.clock->now += 5.0;
  idler.Idle();
  EXPECT_TRUE(idler.IsPaused()) << "nothing resumes after the last year";
  EXPECT_EQ(state.GetDate(), CQRVDate(CString("1822.1.1")));
  idler.FreeDeviceObjects();
}

// The city view is loaded behind its own loading text before the province view, which holds
// it, and goes with the device objects.
TEST_F(InGame, TheCityViewLoadsWithTheInterfaceAndGoesWithIt)
{
  CMultiplayerConfiguration configuration;
  CSteppedInGameIdler idler(*sGraphics, *sGui, *sApplication, false, configuration);
  idler.InitInput(&mouse, nullptr);
  idler.RestoreDeviceObjects();
  CString expected("LOAD_CITY");
  if (CTextDatabase* texts = CTextDatabase::AccessInstance())
    expected = texts->CreateText(CString("LOAD_CITY")).GetString(CSettings::AccessInstance()->GetTextFormatCondition());
  EXPECT_EQ(sGraphics->GetLastLoadText().GetStdString(), expected.GetStdString());
  CCityView* view = sGraphics->GetCityView();
  ASSERT_NE(view, nullptr);
  EXPECT_FALSE(view->IsShown());
  ASSERT_NE(idler.GetPanels(), nullptr);
  EXPECT_EQ(idler.GetPanels()->provinceView->GetCityView(), view);
  idler.FreeDeviceObjects();
  EXPECT_EQ(sGraphics->GetCityView(), nullptr);
}

// An autosave arms in one frame and is written in the next; the old file becomes the backup
// only once the new one stands; a failed write keeps both files and tells the player.
TEST_F(InGame, AnAutosaveIsWrittenTheFrameAfterItsRequestAndKeepsTheOldOneUntilTheNewStands)
{
  CMultiplayerConfiguration configuration;
  CSteppedInGameIdler idler(*sGraphics, *sGui, *sApplication, false, configuration);
  idler.InitInput(&mouse, nullptr);
  idler.RestoreDeviceObjects();
  fs::path const folder = sFolder / "data" / "save games";
  fs::remove(folder / "autosave.qrv");
  fs::remove(folder / "oldautosave.qrv");

  idler.Autosave(true);
  idler.Idle();
  EXPECT_TRUE(idler.IsAutosaveArmed());
  EXPECT_FALSE(fs::exists(folder / "autosave.qrv")) << "the request only arms";
  auto* recorder = new CRecordingLogger;
  CLogger::SetInstance(recorder);
  idler.Idle();
  EXPECT_NE(recorder->text.find("Can not find an old autosave "), std::string::npos);
  CLogger::SetInstance(new CNullLogger);
  EXPECT_FALSE(idler.IsAutosaveRequested());
  ASSERT_TRUE(fs::exists(folder / "autosave.qrv")) << "written without an old autosave";
  EXPECT_FALSE(fs::exists(folder / "oldautosave.qrv"));
  std::string const first = ReadFile(folder / "autosave.qrv");
  EXPECT_NE(first.find("date"), std::string::npos);

  // The second autosave keeps the first as the backup.
  CCurrentGameState::AccessInstance().SetDate(CQRVDate(CString("1501.2.3")));
  ASSERT_TRUE(CInGameIdler::WriteAutosave(CSaveGame::GetSaveFolder()));
  EXPECT_EQ(ReadFile(folder / "oldautosave.qrv"), first);
  std::string const second = ReadFile(folder / "autosave.qrv");
  EXPECT_NE(second, first);

  // A write that cannot complete leaves both files as they were and opens the notice.
  fs::create_directories(folder / "autosave.qrv.tmp");
  size_t const dialogs = idler.GetUpdateables().GetSize();
  idler.Autosave(true);
  idler.Idle();
  idler.Idle();
  EXPECT_EQ(ReadFile(folder / "autosave.qrv"), second);
  EXPECT_EQ(ReadFile(folder / "oldautosave.qrv"), first);
  EXPECT_EQ(idler.GetUpdateables().GetSize(), dialogs + 1) << "SAVE_FAILED";
  fs::remove_all(folder / "autosave.qrv.tmp");
  idler.FreeDeviceObjects();
}

// A client's speed buttons are disabled and it never writes an autosave: it only arms it.
TEST_F(InGame, AClientNeitherStepsTheSpeedNorWritesTheAutosave)
{
  sApplication->SetNewSession(new CSession(CString("client"), CString("127.0.0.1"), SESSION_BASIC_CLIENT, 1632, 0, 0,
                                           0, CVersion()));
  ASSERT_FALSE(sApplication->GetSession()->IsHost());
  fs::path const folder = sFolder / "data" / "save games";
  fs::remove(folder / "autosave.qrv");
  {
    CMultiplayerConfiguration configuration;
    CSteppedInGameIdler idler(*sGraphics, *sGui, *sApplication, true, configuration);
    idler.InitInput(&mouse, nullptr);
    idler.RestoreDeviceObjects();
    for (char const* name : {"button_speedup", "button_speeddown"})
      EXPECT_EQ(idler.GetTopBar()->GetButton(CString(name))->GetState(), BUTTON_DISABLED) << name;
    idler.Autosave(true);
    for (int frame = 0; frame < 3; ++frame)
      idler.Idle();
    EXPECT_TRUE(idler.IsAutosaveArmed());
    EXPECT_FALSE(fs::exists(folder / "autosave.qrv"));
    idler.FreeDeviceObjects();
  }
  sApplication->SetNewSession(new CSession(CString("InitialSession"), CString("NoAdress"), SESSION_BASIC_LOCAL, 666, 32,
                                           0, 0, CVersion()));
}

// A keyboard whose Control key the test holds.
class CControlKeyBoard : public CNullKeyBoard
{
public:
  bool IsControlDown() override { return control; }
  bool control = false;
};

int sPosted = 0;
void CountPosts(char const* stage, CCommand&)
{
  sPosted += std::string(stage) == "post";
}

// Forces: Vardemark's army in Vardholm (1) and squadron in Eastmarch (6) beside the unknown
// Eastern Sea (8); the rebels stand in Tirena (4).
struct SForces
{
  CUnit* army = nullptr;
  CUnit* navy = nullptr;
  CUnit* rebels = nullptr;
};

SForces LoadForces()
{
  CCurrentGameState& state = CCurrentGameState::AccessInstance();
  SForces forces;
  if (!state.Load(CString("save games/forces.qrv")))
    return forces;
  CCountryTag const var = CCountryDataBase::AccessInstance()->GetTag(CString("VAR"));
  state.SetPlayer(var);
  for (CUnit* unit : *var.GetCountry()->GetUnits())
    (unit->IsArmy() ? forces.army : forces.navy) = unit;
  CCountryTag const reb = CCountryDataBase::AccessInstance()->GetTag(CString("REB"));
  for (CUnit* unit : *reb.GetCountry()->GetUnits())
    forces.rebels = unit;
  return forces;
}

// The cursor tells what a click would do, by the selection and what the mouse is over.
TEST_F(InGame, TheCursorFollowsTheSelectionAndWhatTheMouseIsOver)
{
  SForces const forces = LoadForces();
  ASSERT_TRUE(forces.army && forces.navy && forces.rebels);
  CCurrentGameState& state = CCurrentGameState::AccessInstance();
  CMultiplayerConfiguration configuration;
  CInGameIdler idler(*sGraphics, *sGui, *sApplication, false, configuration);
  CVector3<float> far(30.0f, 0.0f, 20.0f), near(0.5f, 0.0f, 0.5f), origin(0.0f, 0.0f, 0.0f);
  using M = CMouse;
  struct
  {
    char const* what;
    CSelectable* selected;
    CSelectable* hovered;
    bool widget;
    CVector3<float> const* dragTo;  // null: no drag
    M::MOUSE_CURSOR cursor;
  } const cases[] = {
      {"nothing selected", nullptr, state.GetProvince(6), false, nullptr, M::CURSOR_NORMAL},
      {"a drag a map unit long", forces.army, nullptr, false, &far, M::CURSOR_DRAGSELECT},
      {"a press not yet a drag", forces.army, state.GetProvince(6), false, &near, M::CURSOR_NORMAL},
      {"a province selected", state.GetProvince(1), state.GetProvince(6), false, nullptr, M::CURSOR_NORMAL},
      {"army over a widget", forces.army, state.GetProvince(6), true, nullptr, M::CURSOR_SELECTED},
      {"army over nothing", forces.army, nullptr, false, nullptr, M::CURSOR_SELECTED},
      {"army over its own fleet", forces.army, forces.navy, false, nullptr, M::CURSOR_SELECTED},
      {"army over rebels", forces.army, forces.rebels, false, nullptr, M::CURSOR_ATTACK_MOVE},
      {"fleet over rebels on land", forces.navy, forces.rebels, false, nullptr, M::CURSOR_NO_MOVE},
      {"army over its own province", forces.army, state.GetProvince(6), false, nullptr, M::CURSOR_FRIENDLY_MOVE},
      {"fleet over unknown sea", forces.navy, state.GetProvince(8), false, nullptr, M::CURSOR_EXPLORATION},
      {"fleet over its own port", forces.navy, state.GetProvince(6), false, nullptr, M::CURSOR_FRIENDLY_MOVE},
  };
  for (auto const& c : cases)
  {
    idler.DeselectAll();
    if (c.selected != nullptr)
      idler.Select(c.selected);
    idler.SetMouseMapPointForTest(c.dragTo);
    if (c.dragTo != nullptr)
      idler.StartDrag(origin);
    EXPECT_EQ(idler.ChooseCursor(c.hovered, c.widget), c.cursor) << c.what;
    idler.SetMouseMapPointForTest(nullptr);
    idler.StartDrag(origin);
    idler.SelectInBox(origin, false);
  }
  idler.DeselectAll();
}

// Clicks and boxes select the player's units; groups keep them; the speed keys post nothing on
// a client.
TEST_F(InGame, ClicksBoxesAndGroupsSelectThePlayersUnits)
{
  SForces const forces = LoadForces();
  ASSERT_TRUE(forces.army && forces.navy);
  CCurrentGameState& state = CCurrentGameState::AccessInstance();
  CMultiplayerConfiguration configuration;
  CInGameIdler idler(*sGraphics, *sGui, *sApplication, false, configuration);
  CControlKeyBoard keyboard;
  idler.InitInput(&mouse, &keyboard);
  // The groups keep the units of the open unit windows: the interface is built.
  idler.RestoreDeviceObjects();

  // A click selects; Shift+click on it deselects; Shift+click on a fleet beside an army changes
  // nothing; a foreign unit is never selected.
  idler.SelectByClick(forces.army, false);
  EXPECT_EQ(idler.GetAmountSelected(), 1);
  idler.SelectByClick(forces.army, true);
  EXPECT_EQ(idler.GetAmountSelected(), 0);
  idler.SelectByClick(forces.army, false);
  idler.SelectByClick(forces.navy, true);
  ASSERT_EQ(idler.GetAmountSelected(), 1);
  EXPECT_EQ(*idler.GetSelection().GetHead(), forces.army);
  idler.SelectByClick(forces.rebels, false);
  EXPECT_EQ(idler.GetAmountSelected(), 0);

  // The drag: 0.9 map units is a click, 1.0 a box, and a length that is not a number a box.
  CVector3<float> const start(10.0f, 0.0f, 10.0f);
  struct
  {
    CVector3<float> end;
    bool box;
  } const drags[] = {{{10.9f, 0.0f, 10.0f}, false}, {{10.0f, 0.0f, 11.0f}, true}, {{NAN, 0.0f, 10.0f}, true}};
  for (auto const& drag : drags)
  {
    idler.StartDrag(start);
    idler.SetMouseMapPointForTest(&drag.end);
    EXPECT_EQ(idler.IsTrulyDragBoxing(), drag.box) << drag.end.x << " " << drag.end.z;
  }
  idler.SetMouseMapPointForTest(nullptr);

  // A box over the army and the fleet takes the army; over the fleet alone, the fleet.
  CVector3<float> const army = forces.army->GetPositionFor(forces.army->GetLocation());
  CVector3<float> const navy = forces.navy->GetPositionFor(forces.navy->GetLocation());
  idler.StartDrag(CVector3<float>(std::min(army.x, navy.x), 0.0f, std::min(army.z, navy.z)));
  idler.SelectInBox(CVector3<float>(std::max(army.x, navy.x), 0.0f, std::max(army.z, navy.z)), false);
  ASSERT_EQ(idler.GetAmountSelected(), 1);
  EXPECT_EQ(*idler.GetSelection().GetHead(), forces.army);
  idler.StartDrag(CVector3<float>(navy.x - 0.5f, 0.0f, navy.z - 0.5f));
  idler.SelectInBox(CVector3<float>(navy.x + 0.5f, 0.0f, navy.z + 0.5f), false);
  ASSERT_EQ(idler.GetAmountSelected(), 1);
  EXPECT_EQ(*idler.GetSelection().GetHead(), forces.navy);
  EXPECT_EQ(idler.GetLastGroup(), -1);

  // Ctrl+1 with nothing selected keeps the group; Ctrl+1 on the fleet stores it; Escape, then 1
  // selects it again and a second 1 centres the map on it.
  idler.DeselectAll();
  keyboard.control = true;
  idler.PerformGroupAction(1);
  EXPECT_TRUE(idler.GetGroupIds(1).IsEmpty());
  idler.Select(forces.navy);
  idler.PerformGroupAction(1);
  EXPECT_EQ(idler.GetGroupIds(1).GetSize(), 1);
  EXPECT_EQ(idler.GetGroup(forces.navy), 1);
  EXPECT_EQ(idler.GetGroup(forces.army), -1);
  keyboard.control = false;
  idler.DeselectAll();
  idler.PerformGroupAction(1);
  ASSERT_EQ(idler.GetAmountSelected(), 1);
  EXPECT_EQ(*idler.GetSelection().GetHead(), forces.navy);
  idler.GetCamera().Set2dPosition(CVector2<float>(0.0f, 0.0f));
  idler.PerformGroupAction(1);
  EXPECT_EQ(idler.GetAmountSelected(), 1);
  CPixel const& centre = forces.navy->GetLocation()->GetTemplate()->GetCenter();
  CVector2<float> const& camera = idler.GetCamera().Get2dPosition();
  EXPECT_EQ(camera.x, float(centre.x));
  EXPECT_EQ(camera.y, float(centre.y) - 20.0f) << "the camera looks at the fleet's province";

  // Deferred deselection waits for the frame.
  idler.DeselectAsSoonAsPossible(nullptr);
  EXPECT_EQ(idler.GetAmountSelected(), 1);
  idler.DeselectAll();

  // A box, a group recalled and a click close the open country screen before they select.
  struct
  {
    char const* how;
    std::function<void()> select;
  } const selections[] = {
      {"box",
       [&] {
         idler.StartDrag(CVector3<float>(navy.x - 0.5f, 0.0f, navy.z - 0.5f));
         idler.SelectInBox(CVector3<float>(navy.x + 0.5f, 0.0f, navy.z + 0.5f), false);
       }},
      {"group", [&] { idler.PerformGroupAction(1); }},
      {"click", [&] { idler.SelectByClick(forces.army, false); }},
  };
  for (auto const& selection : selections)
  {
    idler.DeselectAll();
    idler.ToggleCountry();
    ASSERT_TRUE(idler.IsCountryViewOpen()) << selection.how;
    selection.select();
    EXPECT_FALSE(idler.IsCountryViewOpen()) << selection.how;
    EXPECT_EQ(idler.GetAmountSelected(), 1) << selection.how;
  }
  idler.DeselectAll();
  idler.FreeDeviceObjects();
  (void)state;
}

// The orders posted: what each build order names, and the count of all.
struct SPostedRecruit
{
  std::string type;
  int province;
  int mercenary;
};
std::vector<SPostedRecruit> sRecruits;
int sPostedOrders = 0;
void RecordRecruits(char const* stage, CCommand& command)
{
  if (std::string(stage) != "post")
    return;
  ++sPostedOrders;
  if (auto* build = dynamic_cast<CConstructUnitCommand*>(&command))
    sRecruits.push_back({build->GetType()->GetKey().GetStdString(), build->GetProvinceId(), build->GetMercenaryProvince()});
}

// The kinds of the menu's rows, in order: blank, land, ship, merc(enary), colonist, close.
std::string MenuRows(CStandardlistbox const& options)
{
  std::string rows;
  for (CStandardlistboxItem* row : options.GetItems())
  {
    char const* kind = "blank";
    if (auto* build = dynamic_cast<CRightClickBuildUnitsItem*>(row))
      kind = build->GetType()->IsShip() ? "ship" : "land";
    else if (dynamic_cast<CRightClickMercenaryItem*>(row) != nullptr)
      kind = "merc";
    else if (dynamic_cast<CRightClickSendColonistItem*>(row) != nullptr)
      kind = "colonist";
    else if (dynamic_cast<CRightClickCloseItem*>(row) != nullptr)
      kind = "close";
    rows += rows.empty() ? kind : std::string(" ") + kind;
  }
  return rows;
}

// The province menu offers what the province allows, in its order, sized by its first row and
// placed beside the mouse; its rows post their orders and close it.
TEST_F(InGame, TheProvinceMenuOffersTheProvincesOrdersAndItsRowsPostThem)
{
  SForces const forces = LoadForces();
  ASSERT_TRUE(forces.army);
  CCurrentGameState& state = CCurrentGameState::AccessInstance();
  CMultiplayerConfiguration configuration;
  CInGameIdler idler(*sGraphics, *sGui, *sApplication, false, configuration);
  // Vardemark with its unit types, money, and Eastmarch (a port) as a core of its own.
  CCountry* var = state.GetPlayer().GetCountry();
  // The western levy makes Vardemark's lands the western group's mercenary offers.
  for (char const* name : {"western_levy", "knights", "galley", "cog"})
  {
    CSubUnitDefinition const* type = CSubUnitDataBase::AccessInstance()->GetSubUnit(CString(name));
    ASSERT_NE(type, nullptr) << name;
    var->SetSubunitTypePreferred(type->GetType(), type);
  }
  var->ChangeTreasury(CFixedPoint(1000));
  var->SetManpower(CFixedPoint(10));
  CProvince* eastmarch = state.GetProvince(6);
  ASSERT_TRUE(eastmarch->HasPort());
  eastmarch->AddAsCore(state.GetPlayer(), false);
  CProvince* kelwood = state.GetProvince(3);
  kelwood->SetOwner(CCountryTag(), state.GetDate(), false);
  CMercenaryGenerator* pool = CMercenaryGenerator::AccessInstance();
  pool->Clear();
  CStandardlistbox* options = idler.GetRightClickOptions();
  ASSERT_NE(options, nullptr);
  int const rowHeight = 20, rowWidth = 140;

  struct
  {
    char const* what;
    int province;
    bool mercenaries;
    char const* rows;  // empty: no menu
    int height;
  } const cases[] = {
      {"own core with a port, no offers", 6, false, "blank land land ship ship close", rowHeight * 7 + 7},
      {"own core with a port", 6, true, "blank land land ship ship merc merc close", rowHeight * 9 + 7},
      {"own core without a port", 1, true, "blank land land merc merc close", rowHeight * 7 + 7},
      {"two orders", 1, false, "blank land land close", rowHeight * 5 + 7},
      {"a land without owner", 3, false, "blank colonist close", rowHeight * 4 + 14},
      {"the sea", 8, true, "", 0},
      {"a foreign province", 2, true, "", 0},
  };
  for (auto const& c : cases)
  {
    // The pool fills a little a day; a few days give Vardemark's group its offers.
    pool->Clear();
    for (int day = 0; c.mercenaries && day < 60 && pool->GetNoAvailableSubunit(var->GetTechnologyGroup()) == 0; ++day)
      pool->Update();
    idler.FillRightClickMenu(state.GetProvince(c.province));
    if (*c.rows == 0)
    {
      EXPECT_FALSE(idler.GetRightClickMenu()->IsVisible()) << c.what;
      EXPECT_EQ(options->GetNumberOfItems(), 1) << c.what;
      continue;
    }
    EXPECT_TRUE(idler.GetRightClickMenu()->IsVisible()) << c.what;
    EXPECT_EQ(MenuRows(*options), c.rows) << c.what;
    EXPECT_EQ(options->GetAreaSize().x, rowWidth + 20) << c.what;
    EXPECT_EQ(options->GetAreaSize().y, c.height) << c.what;
  }

  // Vardholm held by Solmarine's host offers nothing to its owner.
  CProvince* vardholm = state.GetProvince(1);
  vardholm->SetController(CCountryDataBase::AccessInstance()->GetTag(CString("SOL")), state.GetDate(), false);
  idler.FillRightClickMenu(vardholm);
  EXPECT_FALSE(idler.GetRightClickMenu()->IsVisible()) << MenuRows(*options);
  vardholm->SetController(state.GetPlayer(), state.GetDate(), false);
  // Nor does it besieged (a siege the test holds, with no one besieging).
  auto const siege = std::make_shared<CLandCombat>();
  vardholm->SetSiege(siege);
  idler.FillRightClickMenu(vardholm);
  EXPECT_FALSE(idler.GetRightClickMenu()->IsVisible()) << MenuRows(*options);
  vardholm->ResetSiege();
  idler.FillRightClickMenu(vardholm);
  EXPECT_TRUE(idler.GetRightClickMenu()->IsVisible());

  // Placed at the mouse, or left and above it by the rows' size and 10 pixels near the edges.
  idler.FillRightClickMenu(eastmarch);
  int const rows = options->GetNumberOfItems();
  struct
  {
    CPoint<int> mouse;
    CVector2<short> place;
  } const places[] = {
      {{20, 10}, {20, 10}},
      {{250, 10}, {static_cast<short>(250 - rowWidth - 10), 10}},
      {{20, 200}, {20, static_cast<short>(200 - rowHeight * rows - 10)}},
  };
  for (auto const& place : places)
  {
    idler.PlaceRightClickMenu(place.mouse);
    EXPECT_EQ(idler.GetRightClickMenu()->GetPosition().x, place.place.x) << place.mouse.x << " " << place.mouse.y;
    EXPECT_EQ(idler.GetRightClickMenu()->GetPosition().y, place.place.y) << place.mouse.x << " " << place.mouse.y;
  }

  // The first land row recruits in Eastmarch, a mercenary row hires from the group's first
  // offer, the close row posts nothing; any of them closes the menu at the next frame.
  auto row = [&](int index) {
    auto it = options->GetItems().GetHead();
    for (int i = 0; i < index; ++i)
      ++it;
    return *it;
  };
  SetCommandStageTrace(&RecordRecruits);
  sRecruits.clear();
  sPostedOrders = 0;
  auto* land = dynamic_cast<CRightClickBuildUnitsItem*>(row(1));
  auto* merc = dynamic_cast<CRightClickMercenaryItem*>(row(5));
  ASSERT_TRUE(land && merc) << MenuRows(*options);
  idler.RefreshRightClickMenu();
  EXPECT_TRUE(idler.GetRightClickMenu()->IsVisible());
  EXPECT_NE(land->GetButton()->GetState(), BUTTON_DISABLED);
  land->Select();
  merc->Select();
  ASSERT_EQ(sRecruits.size(), 2u);
  EXPECT_EQ(sRecruits[0].type, land->GetType()->GetKey().GetStdString());
  EXPECT_EQ(sRecruits[0].province, 6);
  EXPECT_EQ(sRecruits[0].mercenary, -1);
  EXPECT_EQ(sRecruits[1].province, 6);
  EXPECT_EQ(sRecruits[1].mercenary, pool->GetProvince(var->GetTechnologyGroup())->GetID());
  EXPECT_TRUE(pool->IsRecruiting(var->GetTag()));
  idler.RefreshRightClickMenu();
  EXPECT_FALSE(idler.GetRightClickMenu()->IsVisible());
  idler.FillRightClickMenu(eastmarch);
  row(options->GetNumberOfItems() - 1)->Select();
  EXPECT_EQ(sPostedOrders, 2) << "closing posts nothing";
  idler.RefreshRightClickMenu();
  EXPECT_FALSE(idler.GetRightClickMenu()->IsVisible());

  // Without the money a row's button is disabled, and choosing it posts nothing.
  idler.FillRightClickMenu(eastmarch);
  var->ChangeTreasury(CFixedPoint(0) - var->GetTreasury() - CFixedPoint(1));
  idler.RefreshRightClickMenu();
  land = dynamic_cast<CRightClickBuildUnitsItem*>(row(1));
  ASSERT_NE(land, nullptr);
  EXPECT_EQ(land->GetButton()->GetState(), BUTTON_DISABLED);
  land->Select();
  EXPECT_EQ(sPostedOrders, 2);
  SetCommandStageTrace(nullptr);

  // A right click over no province leaves the open menu's rows and place as they were.
  var->ChangeTreasury(CFixedPoint(1000));
  idler.FillRightClickMenu(eastmarch);
  idler.PlaceRightClickMenu(CPoint<int>(20, 10));
  std::string const open = MenuRows(*options);
  CStandardlistboxItem const* first = options->GetItems().GetHeadData();
  idler.OpenRightClickMenu(nullptr, CPoint<int>(250, 200));
  EXPECT_TRUE(idler.GetRightClickMenu()->IsVisible());
  EXPECT_EQ(MenuRows(*options), open);
  EXPECT_EQ(options->GetItems().GetHeadData(), first) << "the same rows, not new ones";
  EXPECT_EQ(idler.GetRightClickMenu()->GetPosition().x, 20);
  EXPECT_EQ(idler.GetRightClickMenu()->GetPosition().y, 10);

  // The pool emptied under the open menu: its mercenary rows are off from the next frame.
  ASSERT_EQ(open, "blank land land ship ship merc merc close");
  pool->Clear();
  idler.RefreshRightClickMenu();
  EXPECT_EQ(dynamic_cast<CRightClickMercenaryItem*>(row(5))->GetButton()->GetState(), BUTTON_DISABLED);
  EXPECT_EQ(dynamic_cast<CRightClickMercenaryItem*>(row(6))->GetButton()->GetState(), BUTTON_DISABLED);
  EXPECT_NE(dynamic_cast<CRightClickBuildUnitsItem*>(row(1))->GetButton()->GetState(), BUTTON_DISABLED);

  // Away from the capital's continent and outside the home area: no mercenary rows; with no
  // horse in the pool's owner, no horse row.
  for (int day = 0; day < 60 && pool->GetNoAvailableSubunit(var->GetTechnologyGroup()) == 0; ++day)
    pool->Update();
  CContinent away(CString("away"));
  CContinent* continent = eastmarch->GetContinent();
  COwnerArea* area = eastmarch->GetOwnerArea();
  eastmarch->SetContinent(&away);
  eastmarch->SetOwnerArea(nullptr);
  idler.FillRightClickMenu(eastmarch);
  EXPECT_EQ(MenuRows(*options), "blank land land ship ship close");
  eastmarch->SetContinent(continent);
  eastmarch->SetOwnerArea(area);
  var->SetSubunitTypePreferred(SUBUNIT_CAVALRY, CNullSubUnitDefinition::GetNullSubUnitDefinition());
  idler.FillRightClickMenu(eastmarch);
  EXPECT_EQ(MenuRows(*options), "blank land ship ship merc close");
  options->DeleteAndRemoveAll();
  pool->Clear();
}

// The map reads only what no widget took: a wheel turn a scroll bar took zooms nothing, one
// over the map asks for a zoom; the console key shows the console and hides it again.
TEST_F(InGame, TheMapReadsTheWheelNoWidgetTookAndTheConsoleKeyTogglesTheConsole)
{
  CMultiplayerConfiguration configuration;
  CInGameIdler idler(*sGraphics, *sGui, *sApplication, false, configuration);
  CControlKeyBoard keyboard;
  idler.InitInput(&mouse, &keyboard);
  CInputEvent wheel(&mouse, CInputEvent::MOUSE_BUTTON_INPUT, CInputEvent::MOUSE_WHEEL);
  wheel.Take();
  idler.GetInputQueue().Append(wheel);
  idler.HandleMapInput();
  idler.GetInputQueue().RemoveAll();
  EXPECT_FALSE(idler.GetCamera().IsZoomRequested());
  idler.GetInputQueue().Append(CInputEvent(&mouse, CInputEvent::MOUSE_BUTTON_INPUT, CInputEvent::MOUSE_WHEEL));
  idler.HandleMapInput();
  idler.GetInputQueue().RemoveAll();
  EXPECT_TRUE(idler.GetCamera().IsZoomRequested());

  // The console window comes with the interface.
  idler.RestoreDeviceObjects();
  ASSERT_NE(idler.GetConsole(), nullptr);
  for (bool shown : {true, false})
  {
    idler.GetInputQueue().Append(CInputEvent(CKeyEvent(163, CKeyEvent::CHAR_MESSAGE)));
    idler.HandleMapInput();
    idler.GetInputQueue().RemoveAll();
    EXPECT_EQ(idler.GetConsole()->IsShown(), shown);
  }
  idler.FreeDeviceObjects();
}

// Reorganising takes exactly two selected units: with one the panel stays closed. Merging and
// reinforcing post one order each for the selection.
TEST_F(InGame, ReorganiseWantsTwoUnitsAndMergeAndReinforcePostAnOrderEach)
{
  SForces const forces = LoadForces();
  ASSERT_TRUE(forces.army);
  CMultiplayerConfiguration configuration;
  CInGameIdler idler(*sGraphics, *sGui, *sApplication, false, configuration);
  idler.InitInput(&mouse, nullptr);
  idler.RestoreDeviceObjects();
  idler.Select(forces.army);
  idler.Reorg();
  EXPECT_FALSE(idler.GetPanels()->reorgPanel->IsShown());
  SetCommandStageTrace(&RecordRecruits);
  sPostedOrders = 0;
  idler.Merge();
  idler.Reinforce();
  EXPECT_EQ(sPostedOrders, 2);
  SetCommandStageTrace(nullptr);
  idler.DeselectAll();
  idler.FreeDeviceObjects();
}

// Merge and reorganise are offered only for units the country can merge: two armies of one
// province, not two of different provinces.
TEST_F(InGame, MergeAndReorganiseAreEnabledOnlyForUnitsTheCountryCanMerge)
{
  CCurrentGameState& state = CCurrentGameState::AccessInstance();
  ASSERT_TRUE(state.Load(CString("save games/mapinput.qrv")));
  CCountryTag const var = CCountryDataBase::AccessInstance()->GetTag(CString("VAR"));
  state.SetPlayer(var);
  std::vector<CUnit*> armies;
  for (CUnit* unit : *var.GetCountry()->GetUnits())
    if (unit->IsArmy() && unit->GetLocation() != nullptr && unit->GetLocation()->GetID() == 1)
      armies.push_back(unit);
  ASSERT_EQ(armies.size(), 2u);
  CProvince* const vardholm = armies[1]->GetLocation();
  CMultiplayerConfiguration configuration;
  CSteppedInGameIdler idler(*sGraphics, *sGui, *sApplication, false, configuration);
  idler.InitInput(&mouse, nullptr);
  idler.RestoreDeviceObjects();
  for (bool const together : {true, false})
  {
    idler.DeselectAll();
    armies[1]->SetLocation(together ? vardholm : state.GetProvince(6));
    idler.Select(armies[0]);
    idler.Select(armies[1]);
    ASSERT_EQ(idler.GetAmountSelected(), 2);
    idler.Idle();
    // The panel the two selected units opened (an earlier test's interface may linger hidden).
    CFixedWindow* panel = nullptr;
    for (CGuiObject* object : sGui->GetObjects())
      if (auto* window = dynamic_cast<CFixedWindow*>(object);
          window != nullptr && window->IsVisible() && window->GetName() == CString("multi_unitpanel"))
        panel = window;
    ASSERT_NE(panel, nullptr) << together;
    for (char const* name : {"mergebutton", "reorganizebutton"})
      EXPECT_EQ(panel->GetButton(CString(name))->GetState() != BUTTON_DISABLED, together) << name << " " << together;
  }
  armies[1]->SetLocation(vardholm);
  idler.DeselectAll();
  idler.FreeDeviceObjects();
}

// The six map modes set the buttons, the name and the render options.
TEST_F(InGame, EachMapModeSetsItsButtonsNameAndRenderOptions)
{
  CMultiplayerConfiguration configuration;
  CInGameIdler idler(*sGraphics, *sGui, *sApplication, false, configuration);
  idler.InitInput(&mouse, nullptr);
  idler.RestoreDeviceObjects();
  struct
  {
    void (CInGameIdler::*operation)();
    char const* key;
    uint32_t mask;
    CMapRenderingOptions::MODE mode;
  } const modes[] = {
      {&CInGameIdler::MapModeTerrain, "MAPMODE_TER", 0xffff, CMapRenderingOptions::MODE_TERRAIN},
      {&CInGameIdler::MapModePolitical, "MAPMODE_POL", 0xffbe, CMapRenderingOptions::MODE_POLITICAL},
      {&CInGameIdler::MapModeReligion, "MAPMODE_REL", 0xffba, CMapRenderingOptions::MODE_RELIGION},
      {&CInGameIdler::MapModeEmpire, "MAPMODE_EMP", 0xffba, CMapRenderingOptions::MODE_EMPIRE},
      {&CInGameIdler::MapModeTrade, "MAPMODE_TRA", 0xffba, CMapRenderingOptions::MODE_TRADE},
      {&CInGameIdler::MapModeDiplomacy, "MAPMODE_DIP", 0xffba, CMapRenderingOptions::MODE_DIPLOMACY},
  };
  CMapRenderingOptions* options = CSettings::AccessInstance()->GetMapRenderOptions();
  for (int mode = 0; mode < 6; ++mode)
  {
    (idler.*modes[mode].operation)();
    EXPECT_EQ(idler.GetMapMode(), mode);
    for (int button = 1; button <= 6; ++button)
      EXPECT_EQ(idler.GetMenuBar()->GetButton(CString(("mapmode_" + std::to_string(button)).c_str()))->GetFrame(),
                button == mode + 1 ? 2 : 1)
          << mode << " " << button;
    CString const name = CTextDatabase::AccessInstance()->CreateText(CString(modes[mode].key)).GetString(CSettings::AccessInstance()->GetTextFormatCondition());
    EXPECT_EQ(idler.GetMenuBar()->GetTextBox(CString("mapmode_name"))->GetText(), name) << mode;
    EXPECT_EQ(options->GetOptions(), options->GetUserOptions() & modes[mode].mask) << mode;
    EXPECT_EQ(options->GetMode(), modes[mode].mode) << mode;
  }
  idler.MapModeTerrain();
  idler.FreeDeviceObjects();
}

// On a machine that joined a network game neither the speed buttons nor the keys post an order;
// alone every step is posted.
TEST_F(InGame, OnlyTheHostOrTheGameAlonePostsSpeedOrders)
{
  SetCommandStageTrace(&CountPosts);
  {
    CMultiplayerConfiguration configuration;
    CInGameIdler alone(*sGraphics, *sGui, *sApplication, false, configuration);
    sPosted = 0;
    alone.IncreaseGameSpeed();
    alone.DecreaseGameSpeed();
    EXPECT_EQ(sPosted, 2);
  }
  sApplication->SetNewSession(new CSession(CString("client"), CString("127.0.0.1"), SESSION_BASIC_CLIENT, 1632, 0, 0,
                                           0, CVersion()));
  {
    CMultiplayerConfiguration configuration;
    CInGameIdler client(*sGraphics, *sGui, *sApplication, true, configuration);
    sPosted = 0;
    client.IncreaseGameSpeed();
    client.DecreaseGameSpeed();
    EXPECT_EQ(sPosted, 0);
    // The pause of a started network game goes to every machine; before the start it is local.
    bool const paused = client.IsPaused();
    client.PauseGameSpeed();
    EXPECT_NE(client.IsPaused(), paused);
    client.SetLobbyGameStarted(true);
    client.PauseGameSpeed();
    EXPECT_EQ(sPosted, 1);
    EXPECT_NE(client.IsPaused(), paused) << "the pause order decides, not the key";
  }
  SetCommandStageTrace(nullptr);
  sApplication->SetNewSession(new CSession(CString("InitialSession"), CString("NoAdress"), SESSION_BASIC_LOCAL, 666, 32,
                                           0, 0, CVersion()));
}

// A network game launched from the setup page, on its host: Alice (VAR) hosts, Bob (OSS) and
// Carl (no country) are expected. The lobby's session is local, so the host's own commands run
// in the frames and the other machines' arrivals are told to the lobby as their commands would.
class CLobbyGame
{
public:
  explicit CLobbyGame(CQRVApplication& application, bool alone = false)
  {
    CCurrentGameState& state = CCurrentGameState::AccessInstance();
    CCountryDataBase const* countries = CCountryDataBase::AccessInstance();
    Seat(state, "Alice", 1, countries->GetTag("VAR"));
    if (!alone)
    {
      Seat(state, "Bob", 2, countries->GetTag("OSS"));
      Seat(state, "Carl", 3, CCountryTag());
    }
    configuration = CMultiplayerConfiguration(
        CString("Alice"),
        CSessionConfiguration(CString("LobbySession"), CString("127.0.0.1"), 1632, CString("test"), 0,
                              SESSION_TYPE_GAME_HOST, SESSION_BASIC_LOCAL, GAME_STATUS_OPEN,
                              application.AccessVersion(), true),
        true);
  }
  static void Seat(CCurrentGameState& state, char const* name, int machine, CCountryTag const& country)
  {
    CHuman human{CString(name), machine};
    human.SetCountry(country);
    state.AddHuman(human);
  }
  static EButtonState Shield(CIngameLobby& lobby, char const* name)
  {
    return lobby.FindRow(CString(name))->GetRowButton("player_shield")->GetState();
  }
  static bool Says(CIngameLobby& lobby, std::string const& text)
  {
    for (CString const& line : lobby.GetChatLines())
      if (line.GetStdString() == text)
        return true;
    return false;
  }
  static int Count(CIngameLobby& lobby, std::string const& text)
  {
    int count = 0;
    for (CString const& line : lobby.GetChatLines())
      count += line.GetStdString() == text;
    return count;
  }
  CMultiplayerConfiguration configuration;
};

TEST_F(InGame, TheHostsLobbyLightsArrivalsBansASecondNameKicksAndStartsOnceNobodyIsAwaited)
{
  CLobbyGame game(*sApplication);
  CInGameIdler idler(*sGraphics, *sGui, *sApplication, true, game.configuration);
  idler.InitInput(&mouse, nullptr);
  idler.RestoreDeviceObjects();
  CIngameLobby* lobby = idler.GetLobby();
  ASSERT_NE(lobby, nullptr);
  EXPECT_TRUE(lobby->IsShown());
  EXPECT_TRUE(idler.IsPaused());
  EXPECT_EQ(idler.GetMultiplayerHandler(), nullptr) << "the handler comes with the start";
  EXPECT_EQ(idler.GetMultiplayerConfiguration().GetPlayerName(), CString("Alice"));
  CSessionConfiguration& session = const_cast<CMultiplayerConfiguration&>(idler.GetMultiplayerConfiguration()).GetConfiguration();
  EXPECT_EQ(session.GetPort(), 1633);
  EXPECT_EQ(session.GetSessionName(), CString("ingame_session"));
  EXPECT_EQ(sApplication->GetSession(), lobby->GetLobbySession()) << "the host's lobby session is the game's";
  EXPECT_TRUE(CLobbyGame::Says(*lobby, "Waiting for players"));

  // The rows: every shield dim, kick on every row but the host's own, "REB" for no country.
  for (char const* name : {"Alice", "Bob", "Carl"})
  {
    ASSERT_NE(lobby->FindRow(CString(name)), nullptr) << name;
    EXPECT_EQ(CLobbyGame::Shield(*lobby, name), BUTTON_DISABLED) << name;
    EXPECT_EQ(lobby->FindRow(CString(name))->GetRowButton("button_kick")->IsVisible(), std::string(name) != "Alice")
        << name;
  }
  int const rebels = CCountryDataBase::AccessInstance()->GetTag("REB").GetIndex();
  EXPECT_EQ(lobby->FindRow(CString("Carl"))->GetRowButton("player_shield")->GetCustomValue(), rebels);
  EXPECT_NE(lobby->FindRow(CString("Bob"))->GetRowButton("player_shield")->GetCustomValue(), rebels);

  // The host arrives by its own command; Bob's machine comes as 4.
  idler.Idle();
  EXPECT_EQ(CLobbyGame::Shield(*lobby, "Alice"), BUTTON_UP);
  TButton* start = lobby->GetWindow()->GetButton(CString("start_button"));
  EXPECT_EQ(start->GetState(), BUTTON_DISABLED);
  lobby->PlayerArrived(CString("Bob"), 4);
  CCurrentGameState& state = CCurrentGameState::AccessInstance();
  EXPECT_EQ(CLobbyGame::Shield(*lobby, "Bob"), BUTTON_UP);
  EXPECT_EQ(state.GetHuman(4).GetName(), CString("Bob"));
  EXPECT_EQ(lobby->GetAwaited().GetSize(), 1);
  // A second machine under Bob's name changes nothing (the session bans and kicks it).
  lobby->PlayerArrived(CString("Bob"), 5);
  EXPECT_EQ(state.GetHuman(4).GetName(), CString("Bob"));
  EXPECT_EQ(state.GetHuman(5).GetSessionID(), -1);
  EXPECT_EQ(lobby->GetAwaited().GetSize(), 1);
  // Bob goes and comes back: dim, then lit; a departure without a row changes nothing.
  lobby->PlayerLeft(CString("Bob"), 4);
  EXPECT_EQ(CLobbyGame::Shield(*lobby, "Bob"), BUTTON_DISABLED);
  EXPECT_EQ(lobby->GetAwaited().GetSize(), 2);
  lobby->PlayerLeft(CString("Nobody"), 9);
  EXPECT_EQ(lobby->GetAwaited().GetSize(), 2);
  lobby->PlayerArrived(CString("Bob"), 4);
  EXPECT_EQ(CLobbyGame::Shield(*lobby, "Bob"), BUTTON_UP);
  EXPECT_FALSE(CLobbyGame::Says(*lobby, "All players are here"));

  // The kick of Carl, the last one awaited: the row goes at once, everyone is here, the start
  // is enabled by the next update; Carl leaves the game on every machine.
  lobby->OnPlayerKick(lobby->FindRow(CString("Carl"))->GetRowButton("button_kick"));
  EXPECT_EQ(lobby->FindRow(CString("Carl")), nullptr);
  EXPECT_TRUE(lobby->GetAwaited().IsEmpty());
  EXPECT_EQ(CLobbyGame::Count(*lobby, "All players are here"), 1);
  idler.Idle();
  EXPECT_EQ(start->GetState(), BUTTON_UP);
  EXPECT_EQ(state.GetHuman(3).GetSessionID(), -1) << "Carl removed";
  lobby->OnPlayerKick(nullptr);  // no row's button: nothing
  EXPECT_EQ(state.GetHumans().GetSize(), 2);

  // The start runs on this machine: the handler takes over, the pause goes to every machine,
  // the lobby hides and no longer shows the chat.
  lobby->Start();
  idler.Idle();
  EXPECT_TRUE(lobby->GameStarted());
  EXPECT_TRUE(idler.IsLobbyGameStarted());
  EXPECT_NE(idler.GetMultiplayerHandler(), nullptr);
  idler.Idle();
  EXPECT_FALSE(lobby->IsShown());
  size_t const lines = lobby->GetChatLines().GetSize();
  CStandardChatMessage late(CString("after the start"), CString("Alice"));
  idler.GetChatBuffer()->AddNewMessage(&late);
  EXPECT_EQ(lobby->GetChatLines().GetSize(), lines);
  // Lost machines are the game's handler's now: the lobby leaves the list to it.
  CSession* running = lobby->GetLobbySession();
  running->AddToConnectionList(2);
  running->RemoveFromConnectionList(2);
  lobby->OnSessionChange(INFO_MACHINES_LOST);
  EXPECT_EQ(running->ReadLostClients().GetSize(), 1);
  idler.FreeDeviceObjects();
  EXPECT_EQ(idler.GetLobby(), nullptr);
  sApplication->SetNewSession(new CSession(CString("InitialSession"), CString("NoAdress"), SESSION_BASIC_LOCAL, 666, 32,
                                           0, 0, CVersion()));
}

TEST_F(InGame, TheLobbysChatLostPlayersAndRemovedHumans)
{
  CLobbyGame game(*sApplication);
  CInGameIdler idler(*sGraphics, *sGui, *sApplication, true, game.configuration);
  idler.InitInput(&mouse, nullptr);
  idler.RestoreDeviceObjects();
  CIngameLobby* lobby = idler.GetLobby();
  ASSERT_NE(lobby, nullptr);
  idler.Idle();
  lobby->PlayerArrived(CString("Bob"), 2);
  CEditBox* edit = lobby->GetWindow()->GetEditBox(CString("lobby_chat_edit"));
  ASSERT_NE(edit, nullptr);

  // Spaces only: nothing sent, the box keeps them. A long line: several rows, each within the
  // row's width less its margin, the sender's name as it is.
  size_t const before = lobby->GetChatLines().GetSize();
  edit->SetString(CString("   "));
  lobby->SendChatMessage();
  idler.Idle();
  EXPECT_EQ(edit->GetString(), CString("   "));
  EXPECT_EQ(lobby->GetChatLines().GetSize(), before);
  std::string text;
  for (int word = 0; word < 30; ++word)
    text += "word" + std::to_string(word) + " ";
  edit->SetString(CString(text.c_str()));
  lobby->SendChatMessage();
  EXPECT_TRUE(edit->GetString().IsEmpty());
  idler.Idle();
  CList<CString> const lines = lobby->GetChatLines();
  ASSERT_GT(lines.GetSize(), before + 1);
  auto first = lines.GetHead();
  for (size_t skip = 0; skip < before; ++skip)
    ++first;
  EXPECT_EQ((*first).GetStdString().rfind("Alice: word0 ", 0), 0u) << (*first).GetStdString();
  CFont* font = sGraphics->GetFont(CString("Sample_BitmapFont"));
  ASSERT_NE(font, nullptr);
  for (auto it = first; it.IsValid(); ++it)
    EXPECT_LE(font->GetWidthOfString(*it), 470 - 10) << (*it).GetStdString();

  // Bob's machine lost: one notice, his row awaited again, his country to the computer; a lost
  // machine no human holds says nothing.
  CSession* session = lobby->GetLobbySession();
  SetCommandStageTrace(&CountPosts);
  sPosted = 0;
  for (uint32_t id : {2u, 7u})
  {
    session->AddToConnectionList(id);
    session->RemoveFromConnectionList(id);
  }
  lobby->OnSessionChange(INFO_MACHINES_LOST);
  EXPECT_EQ(CLobbyGame::Count(*lobby, "A player has lost the connection."), 1);
  EXPECT_EQ(sPosted, 2) << "the departure and the computer's country";
  idler.Idle();
  SetCommandStageTrace(nullptr);
  EXPECT_EQ(CLobbyGame::Shield(*lobby, "Bob"), BUTTON_DISABLED);
  EXPECT_EQ(lobby->GetAwaited().GetSize(), 2);

  // A human the game removes leaves the lobby on every machine, not only on the kicking host.
  sApplication->GetSession()->Post(new CAddPlayer(CString("Bob"), 2, false));
  idler.Idle();
  EXPECT_EQ(lobby->FindRow(CString("Bob")), nullptr);
  EXPECT_EQ(lobby->GetAwaited().GetSize(), 1);

  // The host lost: nothing awaited any more.
  lobby->OnSessionChange(INFO_SERVER_LOST);
  EXPECT_TRUE(lobby->GetAwaited().IsEmpty());
  EXPECT_TRUE(CLobbyGame::Says(*lobby, "The connection to the host is lost."));
  idler.FreeDeviceObjects();
  sApplication->SetNewSession(new CSession(CString("InitialSession"), CString("NoAdress"), SESSION_BASIC_LOCAL, 666, 32,
                                           0, 0, CVersion()));
}

// The host as the game's only player: its own arrival empties the awaited list, the next update
// enables the start.
TEST_F(InGame, AHostAloneInItsLobbyMayStartAfterItsOwnArrival)
{
  CLobbyGame game(*sApplication, true);
  CInGameIdler idler(*sGraphics, *sGui, *sApplication, true, game.configuration);
  idler.InitInput(&mouse, nullptr);
  idler.RestoreDeviceObjects();
  CIngameLobby* lobby = idler.GetLobby();
  ASSERT_NE(lobby, nullptr);
  TButton* start = lobby->GetWindow()->GetButton(CString("start_button"));
  EXPECT_FALSE(CLobbyGame::Says(*lobby, "All players are here"));
  idler.Idle();
  EXPECT_TRUE(lobby->GetAwaited().IsEmpty());
  EXPECT_EQ(CLobbyGame::Count(*lobby, "All players are here"), 1);
  idler.Idle();
  EXPECT_EQ(start->GetState(), BUTTON_UP);
  // Back resigns: the frame's end leaves the session and hands the screen to the chronicle,
  // the lobby letting go of its session first.
  lobby->Back();
  EXPECT_TRUE(idler.IsResignRequested());
  idler.Idle();
  EXPECT_EQ(idler.GetLobby(), nullptr);
  EXPECT_NE(dynamic_cast<CBackEndIdler*>(CCurrentGameState::AccessInstance().GetGraphicsOwner()), nullptr);
  idler.FreeDeviceObjects();
  sApplication->SetIdler(CIdler::CreateNull());
  sApplication->SetNewSession(new CSession(CString("InitialSession"), CString("NoAdress"), SESSION_BASIC_LOCAL, 666, 32,
                                           0, 0, CVersion()));
}

// A network game started by --host/--join has no lobby: its configuration carries no session,
// its game counts as started, its pause goes to every machine.
TEST_F(InGame, AGameStartedWithoutTheSetupPageHasNoLobby)
{
  sApplication->SetNewSession(new CSession(CString("client"), CString("127.0.0.1"), SESSION_BASIC_CLIENT, 1632, 0, 0,
                                           0, CVersion()));
  {
    CMultiplayerConfiguration configuration(CString("Bob"), CSessionConfiguration(), false);
    CInGameIdler idler(*sGraphics, *sGui, *sApplication, true, configuration);
    idler.InitInput(&mouse, nullptr);
    idler.RestoreDeviceObjects();
    EXPECT_EQ(idler.GetLobby(), nullptr);
    EXPECT_TRUE(idler.IsLobbyGameStarted());
    EXPECT_NE(idler.GetMultiplayerHandler(), nullptr);
    SetCommandStageTrace(&CountPosts);
    sPosted = 0;
    bool const paused = idler.IsPaused();
    idler.PauseGameSpeed();
    EXPECT_EQ(sPosted, 1);
    EXPECT_EQ(idler.IsPaused(), paused);
    SetCommandStageTrace(nullptr);
    // A resign leaves the session after the game's handler let go of it.
    idler.DoResign();
    idler.Idle();
    EXPECT_EQ(idler.GetMultiplayerHandler(), nullptr);
    idler.FreeDeviceObjects();
    sApplication->SetIdler(CIdler::CreateNull());
  }
  sApplication->SetNewSession(new CSession(CString("InitialSession"), CString("NoAdress"), SESSION_BASIC_LOCAL, 666, 32,
                                           0, 0, CVersion()));
}

// After a device reset no input reaches the game for ten frames; a discovery of 25 provinces
// is one message naming the first 20.
TEST_F(InGame, AResetSilencesTenFramesAndADiscoveryIsOneMessage)
{
  CMultiplayerConfiguration configuration;
  CSteppedInGameIdler idler(*sGraphics, *sGui, *sApplication, false, configuration);
  idler.InitInput(&mouse, nullptr);
  idler.RestoreDeviceObjects();
  sGraphics->SetResetOccured(true);
  std::vector<int> countdown;
  for (int frame = 0; frame < 11; ++frame)
  {
    idler.Idle();
    countdown.push_back(CInGameIdler::GetResetCountdown());
  }
  EXPECT_EQ(countdown, (std::vector<int>{9, 8, 7, 6, 5, 4, 3, 2, 1, 0, 0}));
  EXPECT_FALSE(sGraphics->HasResetOccured());

  CCurrentGameState& state = CCurrentGameState::AccessInstance();
  std::vector<int> ids;
  for (int id = 1; id < state.GetMaxNumberOfProvinces() && ids.size() < 25; ++id)
    if (state.GetProvince(id) != nullptr)
      ids.push_back(id);
  for (int i = 0; i < 25; ++i)
    idler.AddDiscoveredProvince(state.GetProvince(ids[static_cast<size_t>(i) % ids.size()]));
  idler.logged.clear();
  idler.Idle();
  EXPECT_TRUE(idler.GetDiscoverySpread().IsEmpty());
  int announced = 0;
  for (std::string const& line : idler.logged)
    if (line.rfind("DISCOVERY_SPREAD", 0) == 0)
    {
      ++announced;
      CList<CProvince*> twenty;
      for (int i = 0; i < 20; ++i)
        twenty.Append(state.GetProvince(ids[static_cast<size_t>(i) % ids.size()]));
      EXPECT_NE(line.find("PROV=" + CCountry::GetProvinceList(twenty).GetStdString()), std::string::npos) << line;
    }
  EXPECT_EQ(announced, 1);
  idler.FreeDeviceObjects();
}

TEST(Music, TheNextTrackIsNeverThePreviousNorOneThatFailed)
{
  struct
  {
    long long seconds;
    int previous;
    uint32_t failed;
    int next;
  } const cases[] = {
      {5, -2, 0, 5},           {5, 5, 0, 6},         {20, 20, 0, 0},       {26, -2, 0, 5},
      {5, 4, 1u << 5, 6},      {-1, -2, 0, 20},      {7, 7, 0x1fffff & ~(1u << 7), -1},
      {3, -2, 0x1fffff, -1},
  };
  for (auto const& c : cases)
    EXPECT_EQ(CInGameIdler::NextTrack(c.seconds, c.previous, c.failed), c.next) << c.seconds << " " << c.previous;
  EXPECT_STREQ(CInGameIdler::GetTrackFile(6), CInGameIdler::GetTrackFile(8));
  EXPECT_STREQ(CInGameIdler::GetTrackFile(14), CInGameIdler::GetTrackFile(16));
  EXPECT_STREQ(CInGameIdler::GetTrackFile(20), "music\\somewhere.mp3");
  // The sample data ships every track, so that a start logs no missing song.
  for (int track = 0; track < 21; ++track)
  {
    std::string file = CInGameIdler::GetTrackFile(track);
    std::replace(file.begin(), file.end(), '\\', '/');
    EXPECT_TRUE(std::filesystem::is_regular_file(std::string(PROJECT_SOURCE_DIR) + "/data/" + file)) << file;
  }
}

// A new game in the sample world's union and war (1458): the lesser partner takes the senior's
// ruler, the enemies embargo each other, every country knows the capitals of the owners whose
// land it knows, and rebels holding a province hold it from the start date; a rebel-held
// province with no change to the rebels in its history keeps every date.
TEST_F(InGame, ANewGameSeatsUnionRulersEmbargoesEnemiesAndDatesTheRebelsHold)
{
  CQRVDate const start(CString("1458.1.1"));
  sApplication->ResetGame(true, start);
  CCurrentGameState& state = CCurrentGameState::AccessInstance();
  CCountryDataBase* countries = CCountryDataBase::AccessInstance();
  CCountry& tirenza = *countries->GetTag(CString("TIR")).GetCountry();
  CCountry& solmarine = *countries->GetTag(CString("SOL")).GetCountry();
  CCountry& kelvar = *countries->GetTag(CString("KEL")).GetCountry();
  ASSERT_TRUE(tirenza.GetRelation(solmarine.GetTag())->IsLeadingUnion());
  ASSERT_NE(solmarine.GetCurrentMonarch(), tirenza.GetCurrentMonarch());
  ASSERT_FALSE(solmarine.GetRelation(kelvar.GetTag())->IsEmbargoing());
  CCountryTag const rebels = countries->GetTag(CString("REB"));
  CProvince* heldSince = state.GetProvince(solmarine.GetCapital());
  CProvince* neverRecorded = state.GetProvince(kelvar.GetCapital());
  ASSERT_NE(heldSince, nullptr);
  ASSERT_NE(neverRecorded, nullptr);
  heldSince->SetController(rebels, CQRVDate(CString("1457.6.1")), true);
  neverRecorded->SetController(rebels, CQRVDate(CString("1457.6.1")), false);
  // The history the start lends the province, with its dates as the history files give them.
  std::vector<std::string> lent;
  for (CHistoryEntry* block : CHistoryDataBase::AccessInstance()->GetProvince(neverRecorded->GetID())->GetEntries())
    if (block->GetDate() < start)
      lent.push_back(block->GetDate().GetQrvString().GetStdString());

  CMultiplayerConfiguration configuration;
  {
    CInGameIdler idler(*sGraphics, *sGui, *sApplication, false, configuration);
    EXPECT_EQ(solmarine.GetCurrentMonarch(), tirenza.GetCurrentMonarch());
    EXPECT_TRUE(solmarine.GetRelation(kelvar.GetTag())->IsEmbargoing());
    EXPECT_TRUE(kelvar.GetRelation(solmarine.GetTag())->IsEmbargoing());
    EXPECT_FALSE(tirenza.GetRelation(kelvar.GetTag())->IsEmbargoing()) << "not at war";
    for (int i = 1; i < state.GetMaxNumberOfCountries(); ++i)
    {
      CCountry* country = state.GetCountryAt(i);
      if (country == nullptr)
        continue;
      for (int id = 1; id < state.GetMaxNumberOfProvinces(); ++id)
      {
        CProvince* province = state.GetProvince(id);
        if (province == nullptr || !province->GetOwner().IsCountry() || !province->IsDiscoveredBy(country->GetTag()))
          continue;
        CProvince* capital = state.GetProvince(province->GetOwner().GetCountry()->GetCapital());
        if (capital != nullptr)
        {
          EXPECT_TRUE(capital->IsDiscoveredBy(country->GetTag()))
              << country->GetTag().GetTag() << " knows province " << id << " but not its owner's capital";
        }
      }
    }
    EXPECT_EQ(heldSince->FindLastControllerChange(&heldSince->GetHistory(), rebels), start);
    // The other keeps the history's dates: what the start recorded comes after them.
    std::vector<std::string> kept;
    TProvinceHistoryNode const& history = neverRecorded->GetHistory();
    for (int i = 0; i < history.GetNumberOfEntries(); ++i)
      if (history.GetEntry(i)->GetDate() < start)
        kept.push_back(history.GetEntry(i)->GetDate().GetQrvString().GetStdString());
    EXPECT_FALSE(lent.empty());
    EXPECT_EQ(kept, lent);
    EXPECT_TRUE(neverRecorded->FindLastControllerChange(&history, rebels) < start);
    idler.FreeDeviceObjects();
  }
  sApplication->ResetGame(true);
}

// The player's country without a province: the frame that finds it hands the screen to the
// end-of-game chronicle at its end, which the model reaches from then on, with game messages
// off; the running game's windows go with the interface. Installed as the application installs
// it (the running game freed and gone first), the chronicle shows the player's country, and its
// frames leave the calendar standing.
TEST_F(InGame, TheLastProvinceLostEndsTheGameWithTheChronicleAtTheEndOfThatFrame)
{
  std::unique_ptr<CSteppedInGameIdler> idler = LaunchAndPlay(*sApplication, *sGraphics, *sGui, mouse, "1500.1.1", "VAR");
  ASSERT_NE(idler, nullptr);
  CCurrentGameState& state = CCurrentGameState::AccessInstance();
  EXPECT_EQ(state.GetGraphicsOwner(), idler.get()) << "a country with land plays on";

  CCountry& player = *state.GetPlayer().GetCountry();
  CCountryTag const other = CCountryDataBase::AccessInstance()->GetTag(CString("TIR"));
  for (int id : CList<int>(player.GetOwnedProvinces()))
    state.GetProvince(id)->SetOwner(other, state.GetDate(), false);
  ASSERT_TRUE(player.GetOwnedProvinces().IsEmpty());
  idler->clock->now = 2.0;
  idler->Idle();
  auto* chronicle = dynamic_cast<CBackEndIdler*>(state.GetGraphicsOwner());
  ASSERT_NE(chronicle, nullptr) << "the chronicle is built in that frame";
  EXPECT_EQ(chronicle->GetSuper(), sApplication);
  EXPECT_EQ(sApplication->GetMapModel()->GetProvinces()[1]->GetGraphicsOwner(), chronicle);
  EXPECT_FALSE(CMessageHandler::AccessInstance()->IsEnabled());
  EXPECT_EQ(idler->GetTopBar(), nullptr) << "the running game's windows went with the interface";
  idler->FreeDeviceObjects();
  idler.reset();
  EXPECT_EQ(state.GetGraphicsOwner(), chronicle);

  chronicle->InitInput(&mouse, nullptr);
  chronicle->RestoreDeviceObjects();
  ASSERT_NE(chronicle->GetWindow(), nullptr);
  EXPECT_TRUE(chronicle->GetWindow()->IsVisible());
  ASSERT_NE(chronicle->GetWindow()->GetInstantTextBox(CString("country_value")), nullptr);
  EXPECT_EQ(chronicle->GetWindow()->GetInstantTextBox(CString("country_value"))->GetString(), player.GetName());
  CQRVDate const date = state.GetDate();
  for (int frame = 0; frame < 3; ++frame)
    chronicle->Idle();
  EXPECT_EQ(state.GetDate(), date) << "the calendar stands still";
  EXPECT_TRUE(chronicle->GetWindow()->IsVisible()) << "the interface's sweep leaves the chronicle's window";

  sApplication->SetIdler(CIdler::CreateNull());
  EXPECT_EQ(state.GetGraphicsOwner(), nullptr) << "the chronicle gone, the model keeps no pointer to it";
  sApplication->SetNewSession(new CSession(CString("InitialSession"), CString("NoAdress"), SESSION_BASIC_LOCAL, 666, 32,
                                           0, 0, CVersion()));
}

namespace
{
// A message of the type whose value "N" counts it, about the province.
CMessage Numbered(char const* type, int n, CProvince const* province = nullptr, CString const& padding = CString())
{
  CList<CMessageValue> values;
  values.Append(CMessageValue(CString("N"), CString(n)));
  values.Append(CMessageValue(CString("PROV"), padding));
  return CMessage(CMessageHandler::AccessInstance()->GetMessageType(CString(type)), values, CCountryTag(), province,
                  CCountryTag());
}

std::vector<CStandardlistboxItem*> Rows(CStandardlistbox* list)
{
  std::vector<CStandardlistboxItem*> rows;
  for (auto it = list->GetItems().GetHead(); it.IsValid(); ++it)
    rows.push_back(*it);
  return rows;
}

// A land province of the sample world.
CProvince* SomeProvince()
{
  CCurrentGameState& state = CCurrentGameState::AccessInstance();
  for (int id = 1; id < state.GetMaxNumberOfProvinces(); ++id)
    if (CProvince* province = state.GetProvince(id))
      return province;
  return nullptr;
}

int NumberOf(CStandardlistboxItem* row)
{
  auto* line = dynamic_cast<CMessageListboxItem*>(row);
  if (line == nullptr || line->GetMessage() == nullptr)
    return -1;
  for (CMessageValue const& value : line->GetMessage()->GetValues())
    if (value.GetName() == CString("N"))
      return std::atoi(value.GetValue().GetCharPtr());
  return -1;
}
} // namespace

// A message wraps into lines that each act on it; the log keeps a hundred lines, the oldest
// going one a call; a view scrolled up stays, one at the end follows.
TEST_F(InGame, TheLogWrapsMessagesKeepsAHundredLinesAndItsLinesActOnTheirMessage)
{
  LoadMessageTypes();
  CMultiplayerConfiguration configuration;
  CInGameIdler idler(*sGraphics, *sGui, *sApplication, false, configuration);
  idler.InitInput(&mouse, nullptr);
  idler.RestoreDeviceObjects();
  CStandardlistbox* log = idler.GetMessageLog();
  ASSERT_NE(log, nullptr);
  log->DeleteAndRemoveAll();
  for (int n = 0; n < CInGameIdler::LOG_CAPACITY; ++n)
    idler.LogMessage(Numbered("REVOLT", n));
  ASSERT_EQ(log->GetNumberOfItems(), 100) << "one line each";
  CScrollbar* bar = log->GetScrollbar();
  ASSERT_NE(bar, nullptr);
  EXPECT_EQ(bar->GetValue(), bar->GetMax()) << "at the end";

  // A long message wraps; each of its lines runs its action, which selects the province.
  CProvince* province = SomeProvince();
  ASSERT_NE(province, nullptr);
  CString const padding("a long text for a province name that takes the log line to a second and a third row");
  CFunctionMessage<CMessageHandler> const acting(CMessageHandler::AccessInstance(), &CMessageHandler::SelectProvince,
                                                 Numbered("COLSUCCESS", 500, province, padding));
  idler.LogMessage(acting);
  // Its own MaintainLog took one line.
  int const lines = log->GetNumberOfItems() - 99;
  EXPECT_GE(lines, 3) << "wrapped";
  for (int frame = 0; frame < lines - 1; ++frame)
    idler.MaintainLog();
  EXPECT_EQ(log->GetNumberOfItems(), 100);
  EXPECT_EQ(NumberOf(log->GetItems().GetHeadData()), lines) << "the oldest went first";
  std::vector<CStandardlistboxItem*> const rows = Rows(log);
  for (int row = 100 - lines; row < 100; ++row)
  {
    idler.DeselectAll();
    idler.OnLogMessageClick(dynamic_cast<CMessageListboxItem*>(rows[row])->GetButton());
    ASSERT_EQ(idler.GetSelection().GetSize(), 1) << row;
    EXPECT_EQ(idler.GetSelection().GetHeadData(), province);
  }
  idler.DeselectAll();
  idler.OnLogMessageClick(idler.GetMenuBar()->GetButton(CString("menu_button")));
  EXPECT_EQ(idler.GetSelection().GetSize(), 0) << "no line's button";

  // Scrolled up, the view stays on its lines as they move; at the end it follows.
  bar->SetValue(10.0f, true);
  idler.LogMessage(Numbered("REVOLT", 600));
  EXPECT_EQ(bar->GetValue(), 9.0f) << "one line more, the oldest gone: the same lines in view";
  bar->SetValue(bar->GetMax(), true);
  idler.LogMessage(Numbered("REVOLT", 601));
  EXPECT_EQ(bar->GetValue(), float(log->GetNumberOfItems() - log->GetVisibleCount())) << "the last lines in view";

  // The log opens and closes once a frame at most.
  EXPECT_TRUE(idler.IsLogOpen());
  idler.OpenLog();
  idler.OpenLog();
  EXPECT_FALSE(idler.IsLogOpen()) << "the second call of the frame does nothing";
  idler.FreeDeviceObjects();
}

// A cardinal's message for a player of another faith only empties the selection; for one of the
// papacy's faith it opens the papacy too.
TEST_F(InGame, AClickedMessageEmptiesTheSelectionFirst)
{
  LoadMessageTypes();
  CMultiplayerConfiguration configuration;
  CInGameIdler idler(*sGraphics, *sGui, *sApplication, false, configuration);
  idler.InitInput(&mouse, nullptr);
  idler.RestoreDeviceObjects();
  CProvince* province = SomeProvince();
  ASSERT_NE(province, nullptr);
  idler.Select(province);
  ASSERT_EQ(idler.GetSelection().GetSize(), 1);
  EXPECT_TRUE(idler.OnMessageAction(Numbered("CARDINALBRIBE", 1, province)));
  EXPECT_EQ(idler.GetSelection().GetSize(), 0);
  // A finished building selects its province.
  EXPECT_TRUE(idler.OnMessageAction(Numbered("BUILDING_DONE", 1, province)));
  EXPECT_EQ(idler.GetSelection().GetSize(), 1);
  // A player of the papacy's faith (the one religion the rules give it) sees the college.
  CCurrentGameState& state = CCurrentGameState::AccessInstance();
  CCountryTag const before = state.GetPlayer();
  CCountry* papal = nullptr;
  for (int i = 0; i < state.GetMaxNumberOfCountries() && papal == nullptr; ++i)
    if (CCountry* country = state.GetCountryAt(i);
        country != nullptr && country->GetReligion() != nullptr && country->GetReligion()->CanPlayWithPapacy())
      papal = country;
  ASSERT_NE(papal, nullptr);
  state.SetPlayer(papal->GetTag());
  ASSERT_FALSE(idler.GetPanels()->papacy->IsShown());
  EXPECT_TRUE(idler.OnMessageAction(Numbered("CARDINALBRIBE", 1, province)));
  EXPECT_TRUE(idler.GetPanels()->papacy->IsShown());
  idler.HidePapacy();
  state.SetPlayer(before);
  idler.FreeDeviceObjects();
}

// The save page lists the folder's saves in one order that ignores case; a name that leaves
// the folder writes nothing; an existing name asks first; a failed write keeps the old file,
// tells the player and keeps the page.
TEST_F(InGame, TheSavePageListsSavesAndSavesOnlyWhatItMay)
{
  CMultiplayerConfiguration configuration;
  CInGameIdler idler(*sGraphics, *sGui, *sApplication, false, configuration);
  idler.InitInput(&mouse, nullptr);
  idler.RestoreDeviceObjects();
  fs::path const folder = sFolder / "data" / "save games";
  fs::remove_all(folder);
  fs::create_directories(folder / "x.qrv");
  for (char const* name : {"b.qrv.qrv", "B.qrv", "a.qrv"})
    std::ofstream(folder / name) << "old";
  idler.OpenSaveWindow();
  CFixedWindow* page = idler.GetMenu()->GetSubWindow(CString("menu_save"));
  ASSERT_NE(page, nullptr);
  EXPECT_TRUE(page->IsVisible());
  std::vector<std::string> captions;
  for (CStandardlistboxItem* row : Rows(page->GetListbox(CString("games"))))
    captions.push_back(row->GetWindow()->GetCheckbox(CString("game"))->GetText().GetStdString());
  EXPECT_EQ(captions, (std::vector<std::string>{"a", "B", "b"}));
  CEditBox* name = page->GetEditBox(CString("game_name"));
  ASSERT_NE(name, nullptr);
  std::string const proposal = name->GetString().GetStdString(),
                    date = CCurrentGameState::AccessInstance().GetDate().GetDashQrvString().GetStdString();
  EXPECT_EQ(proposal.substr(proposal.size() - std::min(proposal.size(), date.size())), date) << proposal;

  // Picking a row takes its name.
  CCheckBox* second = Rows(page->GetListbox(CString("games")))[1]->GetWindow()->GetCheckbox(CString("game"));
  idler.SaveGameSelect(second);
  EXPECT_EQ(name->GetString(), CString("B"));

  size_t dialogs = idler.GetUpdateables().GetSize();
  for (char const* refused : {"../x", "a\\b"})
  {
    name->SetString(CString(refused));
    idler.SaveGame();
    EXPECT_EQ(idler.GetUpdateables().GetSize(), ++dialogs) << "SAVE_BAD_NAME for " << refused;
  }
  EXPECT_FALSE(fs::exists(sFolder / "data" / "x.qrv"));
  name->SetString(CString("   "));
  idler.SaveGame();
  EXPECT_EQ(idler.GetUpdateables().GetSize(), dialogs) << "a blank name does nothing";

  // An existing name: the question, the old file as it was until the answer.
  name->SetString(CString("a"));
  idler.SaveGame();
  ASSERT_EQ(idler.GetUpdateables().GetSize(), ++dialogs);
  auto* confirm = dynamic_cast<CConfirmSave*>(idler.GetUpdateables().GetTailData());
  ASSERT_NE(confirm, nullptr);
  EXPECT_EQ(confirm->GetSaveName(), CString("a.qrv"));
  confirm->OnDecline();
  EXPECT_EQ(ReadFile(folder / "a.qrv"), "old");

  // The write fails: the file stays, a notice, the page still open.
  fs::create_directories(folder / "a.qrv.tmp");
  EXPECT_FALSE(idler.DoSave(CSaveGame::GetSavePath(CString("a.qrv"))));
  EXPECT_EQ(ReadFile(folder / "a.qrv"), "old");
  EXPECT_EQ(idler.GetUpdateables().GetSize(), ++dialogs) << "SAVE_FAILED";
  EXPECT_TRUE(page->IsVisible());
  fs::remove_all(folder / "a.qrv.tmp");
  EXPECT_TRUE(idler.DoSave(CSaveGame::GetSavePath(CString("a.qrv"))));
  EXPECT_NE(ReadFile(folder / "a.qrv").find("date"), std::string::npos);
  EXPECT_FALSE(page->IsVisible()) << "back on the main page";
  EXPECT_TRUE(idler.GetMenu()->GetSubWindow(CString("menu_panel"))->IsVisible());
  idler.FreeDeviceObjects();
  fs::remove_all(folder);
}

// Alone the menu pauses the game and its close leaves it paused; a network game runs on. The
// close of a page goes back to the main page, the main page's close hides the menu.
TEST_F(InGame, TheMenuPausesAGameAloneAndClosesPageByPage)
{
  CMultiplayerConfiguration configuration;
  CInGameIdler idler(*sGraphics, *sGui, *sApplication, false, configuration);
  idler.InitInput(&mouse, nullptr);
  idler.RestoreDeviceObjects();
  idler.PauseGameSpeed();
  ASSERT_FALSE(idler.IsPaused());
  idler.OpenIngameMenu();
  EXPECT_TRUE(idler.IsPaused());
  EXPECT_TRUE(idler.GetMenu()->IsVisible());
  idler.OpenSaveWindow();
  idler.CloseIngameMenu();
  EXPECT_TRUE(idler.GetMenu()->IsVisible()) << "the main page again";
  EXPECT_TRUE(idler.GetMenu()->GetSubWindow(CString("menu_panel"))->IsVisible());
  idler.CloseIngameMenu();
  EXPECT_FALSE(idler.GetMenu()->IsVisible());
  EXPECT_TRUE(idler.IsPaused()) << "closing does not resume";
  // The settings screen is a page too: its Back (also the end of an Apply) leads to the main page.
  idler.OpenIngameMenu();
  idler.OpenSettings();
  ASSERT_NE(idler.GetIngameSettings(), nullptr);
  ASSERT_TRUE(idler.GetIngameSettings()->IsShown());
  idler.GetIngameSettings()->Back();
  EXPECT_FALSE(idler.GetIngameSettings()->IsShown());
  EXPECT_TRUE(idler.GetMenu()->IsVisible()) << "the in-game menu, not the map";
  EXPECT_TRUE(idler.GetMenu()->GetSubWindow(CString("menu_panel"))->IsVisible());
  idler.CloseIngameMenu();

  idler.PauseGameSpeed();
  idler.SetMultiplayerStatus(true);
  idler.OpenIngameMenu();
  EXPECT_FALSE(idler.IsPaused()) << "a network game runs on";
  idler.SetMultiplayerStatus(false);

  // Quit and resign ask first; only the answer sets the request.
  idler.Quit();
  auto* quit = dynamic_cast<CQRVDialog*>(idler.GetUpdateables().GetTailData());
  ASSERT_NE(quit, nullptr);
  EXPECT_FALSE(idler.IsQuitRequested());
  quit->OnDecline();
  EXPECT_FALSE(idler.IsQuitRequested());
  idler.Resign();
  dynamic_cast<CQRVDialog*>(idler.GetUpdateables().GetTailData())->OnAccept();
  EXPECT_TRUE(idler.IsResignRequested());
  EXPECT_FALSE(idler.IsQuitRequested());
  idler.FreeDeviceObjects();
}

// The pause switch of the pause command: a plain pause is lifted only by its player while its
// countdown runs and by anybody after; a forced pause only by a forced request.
TEST_F(InGame, ThePauseFollowsItsPlayerItsCountdownAndTheForcedRequest)
{
  CLobbyGame game(*sApplication);
  CInGameIdler idler(*sGraphics, *sGui, *sApplication, true, game.configuration);
  idler.InitInput(&mouse, nullptr);
  idler.RestoreDeviceObjects();
  idler.PauseGameSpeed();  // the lobby's game not started: the local switch
  ASSERT_FALSE(idler.IsPaused());
  struct SStep
  {
    bool forced;
    char const* who;
    bool countDown;  // the countdown run out before the request
    bool paused, forcedPause;
  };
  SStep const steps[] = {
      {false, "Anna", false, true, false},  // a running game: Anna pauses
      {false, "Bert", false, true, false},  // another player during the countdown: nothing
      {false, "Bert", true, false, false},  // after it: resumes
      {false, "Bert", false, true, false},
      {false, "Bert", false, false, false},  // the pausing player resumes at once
      {true, "", false, true, true},         // forced
      {false, "Anna", true, true, true},     // plain requests do not lift it
      {true, "", false, false, false},       // the next forced request does
  };
  for (size_t n = 0; n < sizeof steps / sizeof *steps; ++n)
  {
    SStep const& step = steps[n];
    if (step.countDown)
      for (int second = 0; second < 31; ++second)
        idler.CountDownPause(CSystem::AccessInstance()->GetTime() + 100.0);
    idler.Pause(step.forced, CString(step.who));
    EXPECT_EQ(idler.IsPaused(), step.paused) << n;
    EXPECT_EQ(idler.IsForcedPause(), step.forcedPause) << n;
  }
  idler.FreeDeviceObjects();
  sApplication->SetNewSession(new CSession(CString("InitialSession"), CString("NoAdress"), SESSION_BASIC_LOCAL, 666, 32,
                                           0, 0, CVersion()));
}

// With numbers 1 to 3 taken the picture is number 4; a second request three frames later is
// dropped; the reset deletes the player's message settings and asks for a restart.
TEST_F(InGame, TheScreenshotTakesTheNextNumberOnceInTenFramesAndTheResetAsksForARestart)
{
  CMultiplayerConfiguration configuration;
  CInGameIdler idler(*sGraphics, *sGui, *sApplication, false, configuration);
  idler.InitInput(&mouse, nullptr);
  idler.RestoreDeviceObjects();
  fs::remove_all("Screenshots");
  fs::create_directories("Screenshots");
  for (int n = 1; n <= 3; ++n)
    std::ofstream("Screenshots/QRV_" + std::to_string(n) + ".tga") << "x";
  ForgetScreenshotNumbers();
  CInGameIdler::ResetScreenshotCooldown();
  idler.RequestScreenshot();
  idler.HandleScreenshot();
  ASSERT_TRUE(fs::exists("Screenshots/QRV_4.tga"));
  std::string const tga = ReadFile("Screenshots/QRV_4.tga");
  ASSERT_GE(tga.size(), 18u);
  EXPECT_EQ(uint8_t(tga[12]) | uint8_t(tga[13]) << 8, kWidth);
  EXPECT_EQ(uint8_t(tga[14]) | uint8_t(tga[15]) << 8, kHeight);
  EXPECT_TRUE(idler.WasScreenshotTaken());
  idler.HandleScreenshot();
  idler.HandleScreenshot();
  idler.RequestScreenshot();
  idler.HandleScreenshot();
  EXPECT_FALSE(fs::exists("Screenshots/QRV_5.tga")) << "three frames later";
  EXPECT_FALSE(idler.IsScreenshotRequested()) << "dropped, not kept";
  fs::remove_all("Screenshots");

  fs::path const custom = sFolder / "data" / "interface" / "messagetypes_custom.txt";
  std::ofstream(custom) << "# the player's";
  size_t const dialogs = idler.GetUpdateables().GetSize();
  idler.ResetMessageSettings();
  EXPECT_FALSE(fs::exists(custom));
  EXPECT_EQ(idler.GetUpdateables().GetSize(), dialogs + 1) << "RESTART_REQ";
  idler.FreeDeviceObjects();
}

// The settings page: a row per message type whose boxes show and set its switches, with their
// tooltips; a row's button opens the type's window, and closing the page saves the types.
TEST_F(InGame, TheSettingsPageHasARowPerTypeWhoseBoxesSetItsSwitches)
{
  LoadMessageTypes();
  CMultiplayerConfiguration configuration;
  CInGameIdler idler(*sGraphics, *sGui, *sApplication, false, configuration);
  idler.InitInput(&mouse, nullptr);
  idler.RestoreDeviceObjects();
  idler.OpenIngameMenu();
  idler.OpenMessageSettings();
  CFixedWindow* page = idler.GetMenu()->GetSubWindow(CString("menu_message_settings"));
  ASSERT_NE(page, nullptr);
  EXPECT_TRUE(page->IsVisible());
  CStandardlistbox* list = page->GetListbox(CString("settings"));
  ASSERT_NE(list, nullptr);
  CList<CMessageType*> const types = CMessageHandler::AccessInstance()->GetTypes();
  ASSERT_EQ(list->GetNumberOfItems(), types.GetSize());
  auto* row = dynamic_cast<CMessageSettingsItem*>(list->GetItems().GetHeadData());
  ASSERT_NE(row, nullptr);
  CMessageType* type = row->GetType();
  EXPECT_EQ(type, types.GetHeadData()) << "in the handler's order";
  EXPECT_EQ(row->GetWindow()->GetCheckbox(CString("messageicon_map"))->GetScope(), CString("message_setting_item"));
  bool const log = type->IsLog(), popup = type->IsPopup();
  CCheckBox* logBox = row->GetWindow()->GetCheckbox(CString("messageicon_log"));
  CCheckBox* pauseBox = row->GetWindow()->GetCheckbox(CString("messageicon_pause"));
  ASSERT_NE(logBox, nullptr);
  ASSERT_NE(pauseBox, nullptr);
  EXPECT_EQ(logBox->IsDown(), log) << "ticked while on";
  std::string const tip = row->GetTooltip(logBox).m_Instant.GetStdString();
  EXPECT_NE(tip.find(log ? "yes" : "no"), std::string::npos) << tip;
  EXPECT_TRUE(row->GetTooltip(pauseBox).m_Instant.IsEmpty()) << "the pause box has none";
  EXPECT_EQ(idler.GetInterfaceToolTip(logBox).m_Instant, row->GetTooltip(logBox).m_Instant)
      << "the interface's tooltips ask the row";
  EXPECT_TRUE(idler.GetInterfaceToolTip(pauseBox).m_Instant.IsEmpty());
  EXPECT_FALSE(row->HasGuiObject(pauseBox));
  log ? logBox->SetUp() : logBox->SetDown();
  EXPECT_EQ(type->IsLog(), !log) << "the switch follows the box at once";
  EXPECT_EQ(type->IsPopup(), popup);
  pauseBox->SetDown();
  EXPECT_TRUE(type->IsPausePopup()) << "the pause box drives its switch";

  // The row's window, then the page closed: the window among the updateables, the types saved.
  fs::path const custom = sFolder / "data" / "interface" / "messagetypes_custom.txt";
  fs::remove(custom);
  size_t const dialogs = idler.GetUpdateables().GetSize();
  idler.OnMessageSelect(row->GetButton());
  idler.CloseMessageSettings();
  EXPECT_EQ(idler.GetUpdateables().GetSize(), dialogs + 1);
  EXPECT_TRUE(fs::exists(custom));
  EXPECT_FALSE(page->IsVisible());
  EXPECT_TRUE(idler.GetMenu()->GetSubWindow(CString("menu_panel"))->IsVisible()) << "back on the main page";
  type->SetSwitches(log, type->IsOnMap(), popup, false);
  fs::remove(custom);
  idler.FreeDeviceObjects();
}

namespace
{
std::vector<std::string> OutputLines(CConsoleWindow const& console)
{
  std::vector<std::string> lines;
  for (CConsoleMemberOption* line : console.GetOutputList()->GetItems())
    lines.push_back(line->GetText().GetStdString());
  return lines;
}
} // namespace

// The console's key shows its input line with the keyboard focus; typed letters go into the
// line, Return runs it and empties it, and the output list keeps the last sixteen lines; the
// key does not type itself and closes the console again. A window the console opens replaces
// the one it opened before.
TEST_F(InGame, TheConsoleKeyOpensTheLineWhoseTypedCommandRunsOnReturn)
{
  CMultiplayerConfiguration configuration;
  CSteppedInGameIdler idler(*sGraphics, *sGui, *sApplication, false, configuration);
  idler.InitInput(&mouse, nullptr);
  idler.RestoreDeviceObjects();
  CConsoleWindow* console = idler.GetConsole();
  ASSERT_NE(console, nullptr);
  ASSERT_NE(console->GetInputLine(), nullptr);
  ASSERT_NE(console->GetOutputList(), nullptr);
  EXPECT_FALSE(console->IsShown());
  EXPECT_FALSE(console->GetInputLine()->IsShown());
  auto type = [&](std::string const& text) {
    for (char c : text)
      idler.QueueInput(CInputEvent(CKeyEvent(static_cast<unsigned char>(c), CKeyEvent::CHAR_MESSAGE)));
    idler.clock->now += 0.1;
    idler.Idle();
  };
  type("\xa3");
  ASSERT_TRUE(console->IsShown());
  EXPECT_TRUE(console->GetInputLine()->IsShown());
  EXPECT_EQ(sGui->GetFocus(), console->GetInputLine());

  type("window");
  EXPECT_EQ(console->GetInputLine()->GetString(), CString("window"));
  EXPECT_TRUE(OutputLines(*console).empty());
  type("\r");
  EXPECT_EQ(console->GetInputLine()->GetString(), CString()) << "Return empties the line";
  EXPECT_EQ(OutputLines(*console), std::vector<std::string>{"Valid commands are: open  close"});
  EXPECT_EQ(console->GetConsole().GetHistory().GetSize(), 1);

  for (int n = 0; n < 17; ++n)
    console->AddLine(CString(n));
  std::vector<std::string> const lines = OutputLines(*console);
  ASSERT_EQ(lines.size(), 16u);
  EXPECT_EQ(lines.front(), "1") << "the 17th line pushes the oldest two out";
  EXPECT_EQ(lines.back(), "16");

  std::vector<CGuiObject*> const before = sGui->GetObjects();
  console->Run(CString("window open endgame_dialog"));
  CFixedWindow* first = nullptr;
  for (CGuiObject* object : sGui->GetObjects())
    if (std::find(before.begin(), before.end(), object) == before.end())
      if (auto* window = dynamic_cast<CFixedWindow*>(object); window != nullptr)
        first = window;
  ASSERT_NE(first, nullptr);
  EXPECT_TRUE(first->IsVisible());
  console->Run(CString("window open menu"));
  EXPECT_TRUE(first->IsKilled()) << "only the second window stays open";
  console->Run(CString("window open no_such_window"));
  EXPECT_EQ(OutputLines(*console).back(), "Couldn't find that window.");
  console->Run(CString("window close"));

  type("\xa3");
  EXPECT_FALSE(console->IsShown());
  EXPECT_FALSE(console->GetInputLine()->IsShown());
  EXPECT_EQ(console->GetInputLine()->GetString(), CString()) << "the key is not typed into the line";
  idler.FreeDeviceObjects();
}

// The statistics overlay's text: each time in tenths of milliseconds beside the average of its
// 29 older samples, then the counts and the widget under the mouse, between dashed lines; drawn
// in its font.
TEST_F(InGame, TheStatisticsOverlayAveragesTheOlderSamplesAndIsDrawnAtTheTopLeft)
{
  CStatisticsOverlay overlay;
  CStatisticsOverlay::SCounts counts;
  counts.quads = 12;
  counts.renderedObjects = 3;
  counts.rendered2dObjects = 40;
  counts.graphicsObjects = 55;
  counts.interfaceObjects = 9;
  counts.objectUnderMouse = CString("topbar");
  CString text;
  // 29 frames of 2 ms outside the drawing, then one of 5 ms: its average is of the 29 before.
  for (int frame = 0; frame < 29; ++frame)
    text = overlay.Sample(2.0, 1.5, 0.25, 0.04, counts);
  text = overlay.Sample(5.0, 1.5, 0.25, 0.04, counts);
  std::string const dashes(50, '-');
  EXPECT_EQ(text.GetStdString(), "                    DEBUG INFO\n" + dashes +
                                     "\n"
                                     "  Other Time:                  50   Average: 20\n"
                                     "  GraphicalMapUpdate:  15   Average: 15\n"
                                     "  3D Render Time:               2   Average: 2\n"
                                     "  2D Render Time:               0   Average: 0\n"
                                     "\n"
                                     "  Quads rendered:      12\n"
                                     "  Rendered Objects:    3\n"
                                     "  Rendered 2d Objects: 40\n\n"
                                     "  GFX Objects: 55\n"
                                     "  GUI Objects: 9\n"
                                     "  GUI Object under mouse: topbar\n" +
                                     dashes + "\n");
  // The samples roll: 29 more frames of 5 ms leave an average of 5 ms.
  for (int frame = 0; frame < 29; ++frame)
    text = overlay.Sample(5.0, 1.5, 0.25, 0.04, counts);
  EXPECT_NE(text.GetStdString().find("Other Time:                  50   Average: 50\n"), std::string::npos);
  EXPECT_FALSE(CStatisticsOverlay::IsWanted(0xFFFF)) << "off by default";
  EXPECT_TRUE(CStatisticsOverlay::IsWanted(0xFFFFu | 1u << 25));

  CFont* font = sGraphics->GetFont(CString("FPS_Font"));
  ASSERT_NE(font, nullptr);
  // As the frame draws it, after the interface: the pixels it changes, by rows.
  auto frame = [&](bool overlay) {
    sGraphics->BeginScene(true);
    sGraphics->Render2dObjectsToScreen(false);
    sGraphics->RenderAlwaysInFrontObjectsToScreen(false);
    if (overlay)
      CStatisticsOverlay::Draw(*font, text);
    sGraphics->EndScene();
    std::vector<unsigned int> pixels;
    for (int y = 0; y < kHeight; y += 2)
      for (int x = 0; x < kWidth; x += 4)
        pixels.push_back(PixelAt(sGraphics->GetDevice(), CPoint<int>(kWidth, kHeight), CPoint<int>(x, y)));
    return pixels;
  };
  // Pixels that other widgets' animations change from frame to frame are left out.
  std::vector<unsigned int> const without = frame(false), with = frame(true), again = frame(false);
  int changed = 0;
  for (size_t at = 0; at < with.size(); ++at)
    changed += with[at] != without[at] && without[at] == again[at];
  EXPECT_GT(changed, 20) << "the text in its font";
}

// The return to the menu (the tutorial's end) takes effect at the end of the frame that asks
// for it: the running game's windows go, the game is reset, and the main menu becomes the
// model's idler.
TEST_F(InGame, TheReturnToTheMenuResetsTheGameForTheMainMenuAtTheEndOfThatFrame)
{
  std::unique_ptr<CSteppedInGameIdler> idler = LaunchAndPlay(*sApplication, *sGraphics, *sGui, mouse, "1500.1.1", "VAR");
  ASSERT_NE(idler, nullptr);
  CCurrentGameState& state = CCurrentGameState::AccessInstance();
  ASSERT_EQ(state.GetGraphicsOwner(), idler.get());
  idler->ReturnToMenu();
  idler->clock->now = 2.0;
  idler->Idle();
  EXPECT_FALSE(idler->IsReturnToMenuRequested());
  EXPECT_NE(dynamic_cast<CFrontEnd*>(state.GetGraphicsOwner()), nullptr) << "the main menu is built in that frame";
  EXPECT_EQ(idler->GetTopBar(), nullptr) << "the running game's windows went with the interface";
  EXPECT_EQ(idler->GetConsole(), nullptr);
  EXPECT_FALSE(state.GetPlayer().IsCountry()) << "the game is reset";
  idler->FreeDeviceObjects();
  idler.reset();
  sApplication->SetIdler(CIdler::CreateNull());
  sApplication->SetNewSession(new CSession(CString("InitialSession"), CString("NoAdress"), SESSION_BASIC_LOCAL, 666, 32,
                                           0, 0, CVersion()));
}

// The built interface turns game messages on, except in a tutorial game.
TEST_F(InGame, ATutorialGameLeavesTheMessageHandlerOff)
{
  CCurrentGameState& state = CCurrentGameState::AccessInstance();
  for (bool const tutorial : {true, false})
  {
    CMessageHandler::AccessInstance()->Disable();
    state.SetTutorial(tutorial);
    CMultiplayerConfiguration configuration;
    CSteppedInGameIdler idler(*sGraphics, *sGui, *sApplication, false, configuration);
    idler.InitInput(&mouse, nullptr);
    idler.RestoreDeviceObjects();
    EXPECT_EQ(CMessageHandler::AccessInstance()->IsEnabled(), !tutorial) << "tutorial " << tutorial;
    idler.FreeDeviceObjects();
  }
  state.SetTutorial(false);
}

// A tutorial game's first frame starts its tutorial at the game's chapter; while its reading
// page is shown the pause button of a game alone changes nothing (the page holds the pause).
TEST_F(InGame, ATutorialGameStartsItsTutorialOnTheFirstFrameAndItsPageRulesThePause)
{
  CCurrentGameState& state = CCurrentGameState::AccessInstance();
  state.SetTutorial(true);
  state.SetTutorialChapter(2);
  {
    CMultiplayerConfiguration configuration;
    CSteppedInGameIdler idler(*sGraphics, *sGui, *sApplication, false, configuration);
    idler.InitInput(&mouse, nullptr);
    idler.RestoreDeviceObjects();
    EXPECT_FALSE(idler.InTutorial());
    idler.Idle();
    ASSERT_TRUE(idler.InTutorial());
    EXPECT_EQ(idler.GetTutorial()->GetCurrentChapter(), 1);
    EXPECT_FALSE(idler.IsReturnToMenuRequested()) << "the tutorial has not ended";
    ASSERT_FALSE(idler.GetTutorial()->CanPause());
    bool const paused = idler.IsPaused();
    idler.PauseGameSpeed();
    EXPECT_EQ(idler.IsPaused(), paused);
    idler.FreeDeviceObjects();
  }
  state.SetTutorial(false);
  state.SetTutorialChapter(0);
}

// Players that count what the idler asks of them.
class CCountingMusic : public CNullMusic
{
public:
  bool Play() override { return ++plays > 0; }
  int plays = 0;
};
class CCountingSound : public CNullSound
{
public:
  using CNullSound::Play;
  void Play(int, EPlayType type, int, int) override { loops += type == PLAY_LOOP; }
  int loops = 0;
};

// The device lost and reset (the screen mode switched): the music plays again, the sound is
// used again and the ambience's loops start again.
TEST_F(InGame, ADeviceResetPlaysTheMusicTheSoundAndTheAmbienceAgain)
{
  CMultiplayerConfiguration configuration;
  CSteppedInGameIdler idler(*sGraphics, *sGui, *sApplication, false, configuration);
  idler.InitInput(&mouse, nullptr);
  idler.RestoreDeviceObjects();
  auto* music = new CCountingMusic;
  auto* sound = new CCountingSound;
  CMusic::SetInstance(music);
  CSound::SetInstance(sound);
  sound->UseSound(false);
  idler.OnLostDevice();
  idler.OnResetDevice();
  EXPECT_EQ(music->plays, 1);
  EXPECT_TRUE(sound->IsUsingSound());
  EXPECT_GT(sound->loops, 0) << "the ambience's loops";
  CMusic::SetInstance(nullptr);
  CSound::SetInstance(nullptr);
  idler.FreeDeviceObjects();
}

// After a frame the menu bar shows a shield for each war leader the player fights, whose click
// opens that war's overview; the papacy's button works for a religion that has one, the
// empire's while its emperor's capital is known and it has electors.
TEST_F(InGame, TheMenuBarShowsTheWarLeadersShieldsAndEnablesItsRealmButtons)
{
  std::unique_ptr<CSteppedInGameIdler> idler = LaunchAndPlay(*sApplication, *sGraphics, *sGui, mouse, "1458.1.1", "SOL");
  ASSERT_NE(idler, nullptr);
  CCurrentGameState& state = CCurrentGameState::AccessInstance();
  CCountry& player = *state.GetPlayer().GetCountry();
  ASSERT_FALSE(player.GetCurrentAtWarWith().IsEmpty()) << "the bookmark's war";
  CStandardlistbox* wars = idler->GetMenuBar()->GetListbox(CString("WarOverviewButtonList"));
  ASSERT_NE(wars, nullptr);
  std::vector<CStandardlistboxItem*> const rows = Rows(wars);
  ASSERT_FALSE(rows.empty());
  EXPECT_LE(rows.size(), static_cast<size_t>(player.GetCurrentAtWarWith().GetSize()));
  // The row's button names the enemy by its index (the shield shows it where the map's sprites
  // are read).
  ASSERT_NE(rows.front()->GetWindow()->GetIcon(CString("waroverview_icon")), nullptr);
  TButton* shield = rows.front()->GetWindow()->GetButton(CString("button_war_overview_item"));
  std::string const scope = shield->GetScope().GetStdString();
  ASSERT_EQ(scope.rfind("waroverview_", 0), 0u) << scope;
  int const enemy = std::atoi(scope.c_str() + 12);
  EXPECT_TRUE(player.GetCurrentAtWarWith().Contains(CCountryDataBase::AccessInstance()->IDToTag(enemy))) << scope;
  idler->WarOverviewButton(shield);
  EXPECT_TRUE(idler->GetWarOverview()->IsShown());

  CReligion const* religion = player.GetReligion();
  ASSERT_NE(religion, nullptr);
  EXPECT_EQ(idler->GetMenuBar()->GetButton(CString("vatican_button"))->GetState() != BUTTON_DISABLED,
            religion->CanPlayWithPapacy());
  // An empire without electors cannot be opened.
  CList<CCountryTag> const electors = state.GetEmpire().GetElectors();
  for (CCountryTag const& elector : electors)
    state.GetEmpire().RemoveElector(elector, false);
  idler->clock->now = 2.0;
  idler->Idle();
  EXPECT_EQ(idler->GetMenuBar()->GetButton(CString("hre_button"))->GetState(), BUTTON_DISABLED);
  idler->FreeDeviceObjects();
  idler.reset();
  sApplication->SetNewSession(new CSession(CString("InitialSession"), CString("NoAdress"), SESSION_BASIC_LOCAL, 666, 32,
                                           0, 0, CVersion()));
}
// The alert icons open their tabs; the war alert leaves everything as it is for an enemy
// without a capital; the tutorial starts at its first chapter for 0 and 1 and its province
// steps take only numbers of the world; an event added twice and removed once is still shown.
TEST_F(InGame, AlertsOpenTheirTabsAndTheTutorialAndEventRecordKeepTheirRules)
{
  CMultiplayerConfiguration configuration;
  CInGameIdler idler(*sGraphics, *sGui, *sApplication, false, configuration);
  idler.InitInput(&mouse, nullptr);
  idler.RestoreDeviceObjects();
  struct SAlert
  {
    char const* name;
    int tab;
  } const alerts[] = {{"alert_idea_slot", 1}, {"alert_can_change_slider", 1}, {"alert_loan_due", 2},
                      {"alert_deficits", 2}};
  for (SAlert const& alert : alerts)
  {
    idler.OnAlertAction(CString(alert.name));
    EXPECT_TRUE(idler.IsCountryViewOpen()) << alert.name;
    EXPECT_EQ(idler.GetCurrentTab(), alert.tab) << alert.name;
  }

  CCurrentGameState& state = CCurrentGameState::AccessInstance();
  CCountry* player = state.GetPlayer().GetCountry();
  ASSERT_NE(player, nullptr);
  CProvince* province = SomeProvince();
  ASSERT_NE(province, nullptr);
  // At war with a country whose capital is gone: the selection empties, the camera stays.
  CCountryTag enemy;
  for (int index = 1; index < CCountryDataBase::AccessInstance()->GetNumberOfCountries() && !enemy.IsCountry(); ++index)
  {
    CCountryTag const tag = CCountryDataBase::AccessInstance()->IDToTag(index);
    if (tag.IsCountry() && tag != state.GetPlayer() && player->GetRelation(tag) != nullptr)
      enemy = tag;
  }
  ASSERT_TRUE(enemy.IsCountry());
  alignas(8) char war[8] = {};
  int const capital = enemy.GetCountry()->GetCapital();
  enemy.GetCountry()->SetCapital(0);
  player->GetRelation(enemy)->SetWar(reinterpret_cast<CWar*>(war));
  player->GetCurrentAtWarWith().Append(enemy);
  idler.Select(province);
  CVector2<float> const camera = idler.GetCamera().Get2dPosition();
  idler.OnAlertAction(CString("alert_country_at_war"));
  EXPECT_TRUE(idler.GetSelection().IsEmpty());
  EXPECT_EQ(idler.GetCamera().Get2dPosition().x, camera.x);
  EXPECT_EQ(idler.GetCamera().Get2dPosition().y, camera.y);
  player->GetRelation(enemy)->SetWar(nullptr);
  player->GetCurrentAtWarWith().RemoveAll();
  enemy.GetCountry()->SetCapital(capital);

  // The sample data's two chapters: a number past them starts the last.
  for (auto [chapter, index] : {std::pair{0, 0}, {1, 0}, {2, 1}, {9, 1}})
  {
    idler.SetTutorial(true, chapter);
    ASSERT_TRUE(idler.InTutorial());
    EXPECT_EQ(idler.GetTutorial()->GetCurrentChapter(), index) << chapter;
  }
  idler.SetTutorial(false, 2);
  EXPECT_FALSE(idler.InTutorial());
  idler.TutorialAction(CString("province"), CString("open"), CString(), province->GetID());
  EXPECT_EQ(idler.GetSelection().GetSize(), 1);
  idler.TutorialAction(CString("province"), CString("open"), CString(), 100000);
  EXPECT_TRUE(idler.GetSelection().IsEmpty());
  idler.TutorialAction(CString("zoom"), CString(), CString(), 60);
  EXPECT_EQ(idler.GetCamera().GetHeight(), 60.0f);
  idler.TutorialAction(CString("no_such_step"), CString(), CString(), 0);

  ASSERT_TRUE(CEventManager::HasInstance());
  ASSERT_FALSE(CEventManager::AccessInstance()->GetCountryEvents().IsEmpty());
  CEvent* event = *CEventManager::AccessInstance()->GetCountryEvents().GetHead();
  idler.AddEventInWindow(event);
  idler.AddEventInWindow(event);
  idler.RemoveEventInWindow(event);
  EXPECT_TRUE(idler.IsEventInWindow(event));
  idler.RemoveEventInWindow(event);
  EXPECT_FALSE(idler.IsEventInWindow(event));
  idler.FreeDeviceObjects();
}

// A network game's lost players and host on the launched game's session, with three players:
// the window names a dropped player as he is called (a name that is also a text key stays the
// name), and his orders go out in their order; "continue_button" resumes and hides the window;
// after a second drop "AI" hands both countries to the computer in the order they were lost.
// A lost host forces the pause, without a continue button, and a plain request cannot lift it.
TEST_F(InGame, ALostPlayerPausesTheGameAndAIHandsTheLostCountriesToTheComputer)
{
  CCurrentGameState& state = CCurrentGameState::AccessInstance();
  CCountryDataBase* countries = CCountryDataBase::AccessInstance();
  CString error;
  ASSERT_TRUE(LaunchGame(*sApplication, CQRVDate(CString("1500.1.1")), countries->GetTag(CString("VAR")), 1, error))
      << error.GetStdString();
  CSession* session = sApplication->GetSession();
  for (auto [name, machine, tag] : {std::tuple{"CLOSE", 7, "OSS"}, std::tuple{"third", 8, "KEL"}})
  {
    CHuman human{CString(name), machine};
    human.SetCountry(countries->GetTag(CString(tag)));
    state.AddHuman(human);
    session->AddToConnectionList(static_cast<uint32_t>(machine));
  }
  CMultiplayerConfiguration configuration(CString("MrHuman"), CSessionConfiguration(), true);
  CInGameIdler idler(*sGraphics, *sGui, *sApplication, true, configuration);
  idler.InitInput(&mouse, nullptr);
  idler.RestoreDeviceObjects();
  idler.Idle();
  CMultiplayerHandler* handler = idler.GetMultiplayerHandler();
  ASSERT_NE(handler, nullptr);
  CFixedWindow* window = handler->GetWindow();
  ASSERT_NE(window, nullptr);
  EXPECT_FALSE(window->IsVisible());
  ASSERT_NE(idler.GetChatBuffer(), nullptr) << "the chat the report tells";
  if (idler.IsPaused())
    idler.Pause(false, CString("MrHuman"));
  ASSERT_FALSE(idler.IsPaused());
  int const keys = CTextDatabase::AccessInstance()->GetNoOfKeys();

  auto drop = [&](uint32_t machine) {
    TraceOrders(true);
    testing::internal::CaptureStdout();
    session->RemoveFromConnectionList(machine);
    session->NotifySessionChange(INFO_MACHINES_LOST);
    std::string const posted = testing::internal::GetCapturedStdout();
    TraceOrders(false);
    return posted;
  };
  std::string const posted = drop(7);
  size_t at = 0;
  for (char const* order : {"post addplayer", "post set_controller", "post pausegame", "post "})
  {
    at = posted.find(order, at);
    ASSERT_NE(at, std::string::npos) << order << " in order:\n" << posted;
    ++at;
  }
  EXPECT_EQ(posted.find("post ai_will_do"), std::string::npos) << "only the AI button hands it over";
  EXPECT_TRUE(window->IsVisible());
  std::string const description = window->GetInstantTextBox(CString("Description"))->GetString().GetStdString();
  EXPECT_NE(description.find("CLOSE"), std::string::npos) << description;
  EXPECT_EQ(description.find("Close"), std::string::npos) << "the name is no text key: " << description;
  EXPECT_EQ(CTextDatabase::AccessInstance()->GetNoOfKeys(), keys);
  EXPECT_EQ(window->GetInstantTextBox(CString("Title"))->GetString(),
            CTextDatabase::AccessInstance()->CreateText(CString("PLAYER_LOST_TITLE")).GetString(
                CSettings::AccessInstance()->GetTextFormatCondition()));
  // The orders executed: the player gone, the game paused, the line in the chat to all.
  sApplication->Update();
  EXPECT_EQ(state.FindHuman(7), nullptr);
  EXPECT_TRUE(idler.IsPaused());

  handler->Continue();
  sApplication->Update();
  EXPECT_FALSE(idler.IsPaused()) << "resumed";
  EXPECT_FALSE(window->IsVisible());

  drop(8);
  testing::internal::CaptureStdout();
  TraceOrders(true);
  handler->Quit();
  TraceOrders(false);
  std::string const handed = testing::internal::GetCapturedStdout();
  size_t const first = handed.find("post ai_will_do"), second = handed.find("post ai_will_do", first + 1);
  EXPECT_NE(second, std::string::npos) << handed;
  EXPECT_TRUE(handler->GetLostCountries().IsEmpty());
  EXPECT_FALSE(window->IsVisible());

  // The host lost: paused for good.
  session->NotifySessionChange(INFO_SERVER_LOST);
  EXPECT_TRUE(window->IsVisible());
  EXPECT_FALSE(window->GetButton(CString("continue_button"))->IsVisible());
  EXPECT_TRUE(idler.IsForcedPause());
  idler.Pause(false, CString("MrHuman"));
  EXPECT_TRUE(idler.IsPaused()) << "a plain request cannot lift it";
  idler.FreeDeviceObjects();
  state.ClearHumans();
}

namespace
{
// Players at machines 10, 11, ... playing the database's first real countries after the
// launched player's.
void AddChatPlayers(CSession* session, int count)
{
  CCurrentGameState& state = CCurrentGameState::AccessInstance();
  CCountryDataBase* countries = CCountryDataBase::AccessInstance();
  int index = 1;
  for (int n = 0; n < count; ++n)
  {
    CCountryTag tag;
    for (; index < countries->GetNumberOfCountries() && !tag.IsCountry(); ++index)
      if (CCountry* country = countries->FindCountry(index);
          country != nullptr && country->GetTag().IsReal() && country->GetTag() != state.GetPlayer())
        tag = country->GetTag();
    CHuman human{CString(("p" + std::to_string(n)).c_str()), 10 + n};
    human.SetCountry(tag);
    state.AddHuman(human);
    session->AddToConnectionList(static_cast<uint32_t>(10 + n));
  }
}

CCountryChatMessage* ChatLine(char const* text, char const* sender, int index, bool toAll,
                              std::vector<char const*> const& recipients = {})
{
  CList<CString> names;
  for (char const* name : recipients)
    names.Append(CString(name));
  return new CCountryChatMessage(CString(text), CString(sender), toAll, names, index, CString("Land"));
}
} // namespace

// The chat of a network game: the recipient entries by the number of players, the line's
// recipients and its mark, what each player sees, the shield of a peer's line (an index out
// of the countries takes the sender's player's country), the wrap, the fade and the tooltip.
TEST_F(InGame, TheChatChoosesItsRecipientsShowsWhatReachesThePlayerAndFadesOut)
{
  CCurrentGameState& state = CCurrentGameState::AccessInstance();
  CString error;
  ASSERT_TRUE(LaunchGame(*sApplication, CQRVDate(CString("1500.1.1")),
                         CCountryDataBase::AccessInstance()->GetTag(CString("VAR")), 1, error))
      << error.GetStdString();
  CSession* session = sApplication->GetSession();
  CStandardlistbox* list = nullptr;
  {
    // Alone, Tab opens nothing.
    CMultiplayerConfiguration alone;
    CInGameIdler single(*sGraphics, *sGui, *sApplication, false, alone);
    single.InitInput(&mouse, nullptr);
    single.RestoreDeviceObjects();
    single.OpenChat();
    EXPECT_FALSE(single.IsChatOpen());
    single.FreeDeviceObjects();
  }
  struct SEntries
  {
    int others;
    char const* layout;
    char const* step;
  };
  for (SEntries const& kind : {SEntries{4, "short_player_entry", "chat_shield_offset"},
                               SEntries{3, "player_entry", "chat_shield_offset_long"}})
  {
    state.ClearHumans();
    LaunchGame(*sApplication, CQRVDate(CString("1500.1.1")), CCountryDataBase::AccessInstance()->GetTag(CString("VAR")),
               1, error);
    session = sApplication->GetSession();
    AddChatPlayers(session, kind.others);
    CMultiplayerConfiguration configuration(CString("MrHuman"), CSessionConfiguration(), true);
    CSteppedInGameIdler idler(*sGraphics, *sGui, *sApplication, true, configuration);
    idler.InitInput(&mouse, nullptr);
    idler.RestoreDeviceObjects();
    idler.ConnectChat();
    idler.OpenChat();
    ASSERT_TRUE(idler.IsChatOpen());
    CList<CFixedWindow*> const& entries = idler.GetChatEntries();
    ASSERT_EQ(entries.GetSize(), kind.others + 1) << kind.layout;
    auto* step = dynamic_cast<CPositionType*>(sGui->GetGuiType(CString(kind.step)));
    ASSERT_NE(step, nullptr);
    CFixedWindow* first = *entries.GetHead();
    CFixedWindow* second = *(++entries.GetHead());
    EXPECT_EQ(first->GetName(), CString(kind.layout));
    EXPECT_EQ(second->GetPosition().x - first->GetPosition().x, step->GetPosition().x) << kind.layout;
    EXPECT_EQ(first->GetButton(CString("name")) != nullptr, kind.others + 1 <= 4) << kind.layout;
    idler.FreeDeviceObjects();
  }

  // Four players: the launched one (VAR) and p0 .. p2.
  CMultiplayerConfiguration configuration(CString("MrHuman"), CSessionConfiguration(), true);
  CSteppedInGameIdler idler(*sGraphics, *sGui, *sApplication, true, configuration);
  idler.InitInput(&mouse, nullptr);
  idler.RestoreDeviceObjects();
  idler.ConnectChat();
  list = idler.GetMenuBar()->GetListbox(CString("chat_list"));
  ASSERT_NE(list, nullptr);
  // The chat's rows scroll by their pixels; its buffer writes its plain lines to a text buffer.
  EXPECT_TRUE(list->IsVariableSize());
  EXPECT_NE(idler.GetChatBuffer()->GetWidget(), nullptr);
  idler.OpenChat();
  CEditBox* edit = idler.GetMenuBar()->GetSubWindow(CString("chat_window"))->GetEditBox(CString("chat_message"));
  ASSERT_NE(edit, nullptr);
  auto sent = [&](char const* text) {
    edit->SetString(CString(text));
    TraceOrders(true);
    testing::internal::CaptureStdout();
    idler.SendChatMessage();
    std::string const posted = testing::internal::GetCapturedStdout();
    TraceOrders(false);
    sApplication->Update();
    return posted.find("post chatmessage") != std::string::npos;
  };
  // Blanks alone are not sent; a word between blanks is sent with them; to all: ": ".
  EXPECT_FALSE(sent("   "));
  EXPECT_EQ(edit->GetString(), CString("   ")) << "left as typed";
  idler.OnChatAll();
  ASSERT_TRUE(sent(" hi "));
  ASSERT_EQ(list->GetNumberOfItems(), 1);
  CFixedWindow* shown = (*list->GetItems().GetHead())->GetWindow();
  EXPECT_EQ(shown->GetInstantTextBox(CString("text"))->GetString().GetStdString().rfind(
                (CString("MrHuman(") + state.GetPlayer().GetName() + CString("):  hi")).GetStdString(), 0),
            0u);
  EXPECT_EQ((*idler.GetChatBuffer()->GetMessages().GetTail())->GetMessageText(), CString(" hi ")) << "its blanks kept";
  EXPECT_EQ(shown->GetButton(CString("shield"))->GetCustomValue(), state.GetPlayer().GetIndex());
  EXPECT_TRUE(edit->GetString().IsEmpty());
  // "enemies" at war with nobody keeps the own country only: the line is marked "*: ".
  idler.OnChatEnemies();
  EXPECT_TRUE(state.GetLocalHuman().IsActiveInchat());
  ASSERT_TRUE(sent("to me"));
  ASSERT_EQ(list->GetNumberOfItems(), 2);
  CFixedWindow* marked = (*(++list->GetItems().GetHead()))->GetWindow();
  EXPECT_NE(marked->GetInstantTextBox(CString("text"))->GetString().GetStdString().find("*: to me"), std::string::npos);
  // Each row below the one before by that row's height.
  EXPECT_EQ(marked->GetPosition().y - shown->GetPosition().y, shown->GetSize().y);
  // The tooltip of the first box.
  CCheckBox* box = (*idler.GetChatEntries().GetHead())->GetCheckbox(CString("shield"));
  CToolTip const tip = idler.GetChatTooltip(box);
  EXPECT_EQ(tip.m_Instant, CString("MrHuman(") + state.GetPlayer().GetName() + CString(")"));
  EXPECT_EQ(tip.m_nY, box->GetPositionAtScreen().y - 40);
  EXPECT_EQ(tip.m_nFlags, CToolTip().m_nFlags) << "unplaced";

  // What reaches this player of the other players' lines, and the shield a peer's index gives.
  struct SLine
  {
    int index;
    bool toAll;
    std::vector<char const*> recipients;
    bool shown;
    int shield;  // -2: the sender's player's country
  };
  int const p0 = state.FindHuman(10)->GetCountry().GetIndex();
  SLine const lines[] = {
      {p0, true, {}, true, p0},
      {p0, false, {"p1"}, false, 0},
      {p0, false, {"MrHuman"}, true, p0},
      {500, true, {}, true, p0},
      {-1, true, {}, true, p0},
  };
  for (SLine const& line : lines)
  {
    int const before = list->GetNumberOfItems();
    std::unique_ptr<CCountryChatMessage> message(ChatLine("word", "p0", line.index, line.toAll, line.recipients));
    idler.OnChatMessage(message.get());
    ASSERT_EQ(list->GetNumberOfItems(), before + (line.shown ? 1 : 0)) << line.index;
    if (line.shown)
    {
      EXPECT_EQ((*list->GetItems().GetTail())->GetWindow()->GetButton(CString("shield"))->GetCustomValue(), line.shield)
          << line.index;
    }
  }

  // A long line wraps into several, each with the shield; the message is raised once.
  idler.logged.clear();
  int const before = list->GetNumberOfItems();
  std::unique_ptr<CCountryChatMessage> longLine(ChatLine(
      "a long line of many words that will not fit in one row of the chat list however wide the font may be at all",
      "p0", p0, true));
  idler.OnChatMessage(longLine.get());
  EXPECT_GT(list->GetNumberOfItems(), before + 1);
  int chatMessages = 0;
  for (std::string const& logged : idler.logged)
    chatMessages += logged.rfind("CHATMESSAGE", 0) == 0;
  EXPECT_EQ(chatMessages, 1);
  // Its rows and the next message's stand one under the other, each a row's height below the
  // one before, so the wrapped message takes as many rows' heights as it has lines.
  std::unique_ptr<CCountryChatMessage> nextLine(ChatLine("next", "p0", p0, true));
  idler.OnChatMessage(nextLine.get());
  ASSERT_GT(before, 0);
  ASSERT_LE(list->GetNumberOfItems(), 10) << "all shown in the list's 200 pixels";
  CFixedWindow* above = nullptr;
  int index = 0;
  for (CStandardlistboxItem* item : list->GetItems())
  {
    CFixedWindow* row = item->GetWindow();
    if (index++ >= before)
    {
      EXPECT_TRUE(item->IsShown()) << index;
      EXPECT_EQ(row->GetButton(CString("shield"))->GetCustomValue(), p0) << index;
      EXPECT_EQ(row->GetPosition().y - above->GetPosition().y, above->GetSize().y) << index;
    }
    above = row;
  }
  EXPECT_NE(above->GetInstantTextBox(CString("text"))->GetString().GetStdString().find("next"), std::string::npos);

  // Twelve at once: ten after two frames; then quiet, one line goes every 11 seconds.
  while (list->GetNumberOfItems() < 12)
  {
    std::unique_ptr<CCountryChatMessage> message(ChatLine("x", "p0", p0, true));
    idler.OnChatMessage(message.get());
  }
  idler.MaintainChat();
  idler.MaintainChat();
  EXPECT_EQ(list->GetNumberOfItems(), 10);
  idler.clock->now += 10.5;
  idler.MaintainChat();
  EXPECT_EQ(list->GetNumberOfItems(), 10) << "ten whole seconds are not more than ten";
  idler.clock->now += 0.6;
  idler.MaintainChat();
  EXPECT_EQ(list->GetNumberOfItems(), 9);
  idler.clock->now += 10.9;
  idler.MaintainChat();
  EXPECT_EQ(list->GetNumberOfItems(), 9);
  idler.clock->now += 0.2;
  idler.MaintainChat();
  EXPECT_EQ(list->GetNumberOfItems(), 8);
  idler.FreeDeviceObjects();
  state.ClearHumans();
}
