// The alert bar over a window of its own, on a copy of the sample data with a game launched
// for Vardemark and a system clock the test steps: alerts enter the row in the order they
// appear and a removed one closes its gap; loans and truces are listed exactly up to their
// limits; icon and banner share the alert's tooltip and a click names the alert to the idler;
// evaluations come every three seconds, draw nothing and leave the game state as it was.
#include <SDL2/SDL.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/foundation/blob.h"
#include "engine/foundation/lexer.h"
#include "engine/foundation/loggers.h"
#include "engine/foundation/random.h"
#include "engine/foundation/reader.h"
#include "engine/foundation/system.h"
#include "engine/foundation/textdatabase.h"
#include "engine/foundation/textlexer.h"
#include "engine/frame/directorysettings.h"
#include "engine/session/commandfactory.h"
#include "engine/frame/graphicssettings.h"
#include "engine/frame/guisettings.h"
#include "engine/frame/platformsystem.h"
#include "engine/frame/settings.h"
#include "engine/frame/startupservices.h"
#include "engine/graphics/displaywindow.h"
#include "engine/gui/fixedwindow.h"
#include "engine/gui/icon.h"
#include "game/app/launchgame.h"
#include "game/app/qrvapplication.h"
#include "game/country/country.h"
#include "game/country/countrydatabase.h"
#include "game/country/leadertype.h"
#include "game/country/ledger.h"
#include "game/country/loan.h"
#include "game/diplomacy/diplomacystatus.h"
#include "game/diplomacy/war.h"
#include "game/ingame/qrvgui.h"
#include "game/ingame/qrvwindowidler.h"
#include "game/rules/ruledatabases.h"
#include "game/screens/alertmanager.h"
#include "game/state/commandinit.h"
#include "game/state/gamestate.h"
#include "game/state/statedigest.h"
#include "game/worldmap/qrvgraphics.h"
#include "platform/d3d9/prefs.h"
#include "platform/shell/sdlbackend.h"
#include "platform/win32/debug.h"
#include "platform/win32/window.h"

namespace
{
namespace fs = std::filesystem;
constexpr int kWidth = 640, kHeight = 480;
using A = CAlertManager;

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

// The window idler over the launched game's session; it records the alert actions.
class CTestIdler : public CQRVWindowIdler
{
public:
  CTestIdler(CQRVGui& gui, CGraphics& graphics, CQRVApplication& application)
    : CQRVWindowIdler(gui), m_Graphics(graphics), m_Application(application)
  {
  }
  CSession* GetSession() override { return m_Application.GetSession(); }
  CGraphicsSet& GetSet() override { return m_Set; }
  CGraphics* GetGraphics() override { return &m_Graphics; }
  CToolTip GetCurrentTooltip() override { return CToolTip(); }
  CClock* GetClock() override { return nullptr; }
  CDisplayWindow* GetDisplayWindow() override { return &window; }
  CToolTip GetInterfaceToolTip(CGuiObject*) override { return CToolTip(); }
  void OnAlertAction(CString const& name) override { actions.push_back(name.GetStdString()); }

  CDisplayWindow window{CVector2<int>(kWidth, kHeight)};
  std::vector<std::string> actions;

private:
  CGraphics& m_Graphics;
  CQRVApplication& m_Application;
  CGraphicsSet m_Set;
};

class AlertBar : public ::testing::Test
{
protected:
  static void SetUpTestSuite()
  {
    char pattern[] = "/tmp/alertbarXXXXXX";
    sFolder = mkdtemp(pattern);
    fs::copy(fs::path(PROJECT_SOURCE_DIR) / "data", sFolder / "data", fs::copy_options::recursive);
    sPrevious = fs::current_path();
    fs::current_path(sFolder / "data");
    Halvik::setLayerLogPath(TEST_BINARY_DIR "/qldx-alertbar.txt");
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
    sWindow = Windows::CreateWindowExA(0, "test", "Alert bar test", Windows::WS_VISIBLE, 0, 0, kWidth, kHeight,
                                       nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(sWindow, nullptr);
    sGraphicsSettings = new CTestSettings();
    sGraphics = new CQRVGraphics(sWindow, *sGraphicsSettings);
    for (char const* file : {"interface/bitmapfonts.gfx", "interface/gallery.gfx", "interface/messages.gfx"})
    {
      CReader reader(new CTextLexer(CString(file)), "UNNAMED_SESSION");
      sGraphics->Read(reader);
    }
    sGraphics->InitGraphics();
    sGui = new CQRVGui(*sGraphics, sGuiSettings);
    for (char const* file : {"interface/gallery.gui", "interface/messages.gui"})
    {
      CReader reader(new CTextLexer(CString(file)), "UNNAMED_SESSION");
      sGui->Read(reader);
      ASSERT_TRUE(reader.IsOk()) << file << ": " << reader.GetErrors().GetStdString();
    }
    sGui->InitGUI();
    sSettings = new CSettings;
    sApplication = new CQRVApplication(nullptr, *sSettings);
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
    CString error;
    ASSERT_TRUE(LaunchGame(*sApplication, CQRVDate(CString("1453.6.1")), Tag("VAR"), 1, error)) << error.GetStdString();
    m_pIdler = std::make_unique<CTestIdler>(*sGui, *sGraphics, *sApplication);
    m_pSystemClock = CSystem::_pClock;
    CSystem::_pClock = &m_Clock;
    m_pAlerts = std::make_unique<CAlertManager>(m_pIdler.get(), *sGui, *sGraphics);
  }
  void TearDown() override
  {
    m_pAlerts.reset();
    CSystem::_pClock = m_pSystemClock;
    m_pIdler->Deinitialize();
    m_pIdler.reset();
    CRandom::SetForBidden(true);
  }

  static CCountryTag Tag(char const* tag) { return CCountryDataBase::AccessInstance()->GetTag(CString(tag)); }
  static CCountry& Player() { return *Tag("VAR").GetCountry(); }
  static CQRVDate Today() { return CCurrentGameState::AccessInstance().GetDate(); }
  // The next evaluation: three seconds on.
  void Evaluate()
  {
    m_pAlerts->Update();
    m_Clock.now += A::EVALUATION_PERIOD;
  }
  std::string Delayed(A::ALERT alert) const { return m_pAlerts->GetAlert(alert).tooltip.m_Delayed.GetStdString(); }

  inline static fs::path sFolder, sPrevious;
  inline static Windows::HWND sWindow = nullptr;
  inline static CTestSettings* sGraphicsSettings = nullptr;
  inline static CQRVGraphics* sGraphics = nullptr;
  inline static CGUISettings sGuiSettings;
  inline static CQRVGui* sGui = nullptr;
  inline static CSettings* sSettings = nullptr;
  inline static CQRVApplication* sApplication = nullptr;
  CSteppedClock m_Clock;
  CClock* m_pSystemClock = nullptr;
  std::unique_ptr<CTestIdler> m_pIdler;
  std::unique_ptr<CAlertManager> m_pAlerts;
};

TEST_F(AlertBar, AlertsJoinTheRowInTheOrderTheyAppearAndARemovedOneClosesItsGap)
{
  CCountry& var = Player();
  ASSERT_EQ(var.GetNumOfLeaders(LEADER_GENERAL), 0);
  ASSERT_EQ(var.GetNumOfLeaders(LEADER_ADMIRAL), 0);
  var.SetArmyTradition(CFixedPoint(0));
  var.SetNavyTradition(CFixedPoint(0));
  Evaluate();
  int const end = m_pAlerts->GetNextX(), step = m_pAlerts->GetStep();
  ASSERT_GT(step, 0);
  EXPECT_FALSE(m_pAlerts->IsShown(A::ALERT_ARMY_TRADITION_HIGH_NO_GENERAL));

  // Exactly 0.900 is not above the threshold; 0.901 is. Navy first, then army.
  var.SetNavyTradition(CFixedPoint::FromRaw(900));
  Evaluate();
  EXPECT_FALSE(m_pAlerts->IsShown(A::ALERT_NAVY_TRADITION_HIGH_NO_ADMIRAL));
  var.SetNavyTradition(CFixedPoint::FromRaw(901));
  Evaluate();
  var.SetArmyTradition(CFixedPoint::FromRaw(950));
  Evaluate();
  A::SAlert const& navy = m_pAlerts->GetAlert(A::ALERT_NAVY_TRADITION_HIGH_NO_ADMIRAL);
  A::SAlert const& army = m_pAlerts->GetAlert(A::ALERT_ARMY_TRADITION_HIGH_NO_GENERAL);
  ASSERT_NE(navy.window, nullptr);
  ASSERT_NE(army.window, nullptr);
  EXPECT_EQ(navy.x, end);
  EXPECT_EQ(army.x, end + step);
  EXPECT_EQ(army.window->GetPosition().x, end + step);
  EXPECT_EQ(army.window->GetIcon(CString("alerticon"))->GetFrame(), A::ALERT_ARMY_TRADITION_HIGH_NO_GENERAL + 1);

  // The first goes: the second moves back one step, and the next new one follows it.
  var.SetNavyTradition(CFixedPoint(0));
  Evaluate();
  EXPECT_FALSE(m_pAlerts->IsShown(A::ALERT_NAVY_TRADITION_HIGH_NO_ADMIRAL));
  EXPECT_EQ(army.x, end);
  EXPECT_EQ(army.window->GetPosition().x, end);
  var.SetNavyTradition(CFixedPoint(1));
  Evaluate();
  EXPECT_EQ(navy.x, end + step);
  EXPECT_EQ(m_pAlerts->GetNextX(), end + 2 * step);

  // Gone with the manager: no window of the bar is left in the interface.
  CFixedWindow* window = army.window;
  m_pAlerts.reset();
  EXPECT_TRUE(window->IsKilled());
}

TEST_F(AlertBar, LoansAreListedUpToTwoYearsAheadAndTrucesFromFourYearsNineMonthsBack)
{
  CCountry& var = Player();
  CQRVDate horizon = Today();
  horizon.AddMonths(24);
  CQRVDate after = horizon;
  after.AddDay();
  struct SCase
  {
    CQRVDate due;
    bool listed;
  } const loans[] = {{horizon, true}, {after, false}};
  for (SCase const& c : loans)
  {
    auto loan = std::make_unique<CLoan>(CCountryTag(), CID(), 5, 120, 0, false);
    loan->SetExpiryDate(c.due);
    var.GetLoans().Append(loan.get());
    Evaluate();
    var.GetLoans().Remove(loan.get());
    EXPECT_EQ(m_pAlerts->IsShown(A::ALERT_LOAN_DUE), c.listed) << c.due.GetQrvString().GetStdString();
    EXPECT_EQ(Delayed(A::ALERT_LOAN_DUE).find(c.due.GetLongQRVString().GetStdString() + "\xA7YBank\xA7W 120$") !=
                  std::string::npos,
              c.listed)
        << Delayed(A::ALERT_LOAN_DUE);
  }

  // A relation with a country on the map, at peace: its last war ended exactly at the limit
  // (not listed) or a day before it (listed).
  CDiplomacyStatus* peace = nullptr;
  for (CDiplomacyStatus* status : var.GetDiplomacy())
    if (status != nullptr && status->GetTarget().IsCountry() && status->GetWar() == nullptr &&
        !status->GetTarget().GetCountry()->GetOwnedProvinces().IsEmpty())
    {
      peace = status;
      break;
    }
  ASSERT_NE(peace, nullptr);
  CQRVDate const lastWar = peace->GetLastWar();
  CQRVDate limit = Today();
  limit -= 4LL * 365 * CQRVDate::nMySecondsInDay;
  limit.AddMonths(-9);
  CQRVDate dayBefore = limit;
  dayBefore -= CQRVDate::nMySecondsInDay;
  for (auto [ended, listed] : {std::pair{limit, false}, std::pair{dayBefore, true}})
  {
    peace->SetLastWar(ended);
    Evaluate();
    EXPECT_EQ(m_pAlerts->IsShown(A::ALERT_TRUCE_WILL_EXPIRE), listed) << ended.GetQrvString().GetStdString();
  }
  EXPECT_NE(Delayed(A::ALERT_TRUCE_WILL_EXPIRE).find(peace->GetTarget().GetName().GetStdString()), std::string::npos)
      << Delayed(A::ALERT_TRUCE_WILL_EXPIRE);
  peace->SetLastWar(lastWar);
}

// On 1 June a treasury lasting 5 months runs dry in the same year, one lasting 8 the next.
TEST_F(AlertBar, ADeficitWarnsOnlyWhenTheTreasuryRunsDryThisYear)
{
  CCountry& var = Player();
  CLedger& ledger = var.GetLedger();
  ledger.Clear();
  ledger.UpdateMonth();
  float const base = var.CalcEstimatedMonthlyBalance();
  struct SCase
  {
    float balance;
    int treasury;
    bool shown;
  } const cases[] = {{-0.04f, 50, false}, {-10.0f, 50, true}, {-10.0f, 80, false}, {-10.0f, 50, true}};
  for (SCase const& c : cases)
  {
    ledger.Clear();
    float const spent = base - c.balance;
    if (spent > 0)
      ledger.AddExpense(EXPENSE_INTEREST, CFixedPoint(spent));
    else
      ledger.AddIncome(INCOME_TAX, CFixedPoint(-spent));
    ledger.UpdateMonth();
    var.ChangeTreasury(CFixedPoint(c.treasury) - var.GetTreasury());
    ASSERT_NEAR(var.CalcEstimatedMonthlyBalance(), c.balance, 0.002f);
    Evaluate();
    EXPECT_EQ(m_pAlerts->IsShown(A::ALERT_DEFICITS), c.shown) << c.balance << " " << c.treasury;
    if (c.shown)
      EXPECT_NE(Delayed(A::ALERT_DEFICITS).find("10.0 ducats a month. The treasury runs dry on "), std::string::npos)
          << Delayed(A::ALERT_DEFICITS);
  }
}

TEST_F(AlertBar, AtWarEveryMaintenanceSliderBelowFullIsALine)
{
  CCountry& var = Player();
  CDiplomacyStatus* status = nullptr;
  for (CDiplomacyStatus* candidate : var.GetDiplomacy())
    if (candidate != nullptr && candidate->GetTarget().IsCountry() && candidate->GetWar() == nullptr)
    {
      status = candidate;
      break;
    }
  ASSERT_NE(status, nullptr);
  // Below full while at peace: no alert.
  var.SetMaintenanceSlidersFromCommand(CFixedPoint::FromRaw(500), CFixedPoint(1));
  Evaluate();
  EXPECT_FALSE(m_pAlerts->IsShown(A::ALERT_LOW_MAINTENANCE));

  CWar war;
  status->SetWar(&war);
  var.UpdateWarStatus();
  ASSERT_TRUE(var.IsAtWar());
  struct SCase
  {
    int land, naval;  // thousandths
    char const* lines;
  } const cases[] = {{500, 1000, "Land maintenance: \xA7Y50\xA7W%\n"},
                     {1000, 250, "Naval maintenance: \xA7Y25\xA7W%"},
                     {1000, 1000, ""}};
  for (SCase const& c : cases)
  {
    var.SetMaintenanceSlidersFromCommand(CFixedPoint::FromRaw(c.land), CFixedPoint::FromRaw(c.naval));
    Evaluate();
    EXPECT_EQ(m_pAlerts->IsShown(A::ALERT_LOW_MAINTENANCE), *c.lines != '\0') << c.land << " " << c.naval;
    EXPECT_EQ(Delayed(A::ALERT_LOW_MAINTENANCE), c.lines);
  }
  // The war itself: the enemy is named in the tooltip.
  EXPECT_TRUE(m_pAlerts->IsShown(A::ALERT_COUNTRY_AT_WAR));
  EXPECT_NE(Delayed(A::ALERT_COUNTRY_AT_WAR).find(status->GetTarget().GetName().GetStdString()), std::string::npos)
      << Delayed(A::ALERT_COUNTRY_AT_WAR);
  status->SetWar(nullptr);
  var.UpdateWarStatus();
  Evaluate();
  EXPECT_FALSE(m_pAlerts->IsShown(A::ALERT_COUNTRY_AT_WAR));
}

TEST_F(AlertBar, IconAndBannerShareTheTooltipAndAClickNamesTheAlert)
{
  Player().SetArmyTradition(CFixedPoint(1));
  Evaluate();
  A::SAlert const& army = m_pAlerts->GetAlert(A::ALERT_ARMY_TRADITION_HIGH_NO_GENERAL);
  ASSERT_NE(army.window, nullptr);
  CQRIcon* icon = army.window->GetIcon(CString("alerticon"));
  CQRIcon* banner = army.window->GetIcon(CString("alerticon_banner"));
  ASSERT_NE(icon, nullptr);
  ASSERT_NE(banner, nullptr);
  EXPECT_EQ(icon->GetScope(), CString("alert_scope"));
  CToolTip const fromIcon = m_pAlerts->GetToolTip(icon), fromBanner = m_pAlerts->GetToolTip(banner);
  EXPECT_EQ(fromIcon.m_Instant, CString("No general"));
  EXPECT_EQ(fromBanner.m_Instant, fromIcon.m_Instant);
  EXPECT_EQ(fromBanner.m_Delayed, fromIcon.m_Delayed);
  // A banner (frame 0) of no shown alert gets an empty tooltip and no action; matching goes
  // by frame, so only the banners of shown alerts count.
  CFixedWindow* other = sGui->CreateFixedWindow(CString("alerticon_window"));
  ASSERT_NE(other, nullptr);
  other->GetIcon(CString("alerticon_banner"))->SetFrame(0);
  EXPECT_TRUE(m_pAlerts->GetToolTip(other->GetIcon(CString("alerticon_banner"))).m_Instant.IsEmpty());
  m_pAlerts->Click(other->GetIcon(CString("alerticon_banner")));
  other->KillWindow();

  m_pAlerts->Click(icon);
  m_pAlerts->Click(banner);
  EXPECT_EQ(m_pIdler->actions,
            (std::vector<std::string>{"alert_army_tradition_high_no_general", "alert_army_tradition_high_no_general"}));
}

TEST_F(AlertBar, EvaluationsComeEveryThreeSecondsDrawNothingAndKeepTheState)
{
  CCurrentGameState& state = CCurrentGameState::AccessInstance();
  Player().SetArmyTradition(CFixedPoint(0));
  m_pAlerts->Update();
  EXPECT_FALSE(m_pAlerts->IsShown(A::ALERT_ARMY_TRADITION_HIGH_NO_GENERAL));
  // Before three seconds have passed nothing is evaluated again.
  Player().SetArmyTradition(CFixedPoint(1));
  m_Clock.now = 2.9;
  m_pAlerts->Update();
  EXPECT_FALSE(m_pAlerts->IsShown(A::ALERT_ARMY_TRADITION_HIGH_NO_GENERAL));
  m_Clock.now = 3.0;
  m_pAlerts->Update();
  EXPECT_TRUE(m_pAlerts->IsShown(A::ALERT_ARMY_TRADITION_HIGH_NO_GENERAL));

  // A minute of frames with draws allowed around them: no draw counted, the digest kept.
  CRandom::SetForBidden(false);
  int32_t const draws = CSystem::_nRandomCount;
  uint32_t const digest = GameStateDigest(state);
  for (int frame = 0; frame < 60 * 10; ++frame)
  {
    m_Clock.now += 0.1;
    m_pAlerts->Update();
  }
  EXPECT_FALSE(CRandom::IsForbidden()) << "the flag comes back as it was";
  EXPECT_EQ(CSystem::_nRandomCount, draws);
  EXPECT_EQ(GameStateDigest(state), digest);
}
}  // namespace
