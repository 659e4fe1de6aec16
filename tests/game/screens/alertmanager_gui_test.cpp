// The alert bar over a window of its own, on a copy of the sample data with a game launched
// for Vardemark and a system clock the test steps: alerts enter the row in the order they
// appear and a removed one closes its gap; loans and truces are listed exactly up to their
// limits; a deficit warns by when the treasury runs dry; low maintenance at war; a vassal by
// its acceptance and the realm's stability; a building's provinces named or summed up; troops
// abroad but not in an ally's or an enemy's land; icon and banner share the alert's tooltip
// and a click names the alert to the idler; evaluations come every three seconds, draw
// nothing and leave the game state as it was.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/foundation/random.h"
#include "engine/foundation/system.h"
#include "engine/gui/fixedwindow.h"
#include "engine/gui/icon.h"
#include "game/country/country.h"
#include "game/country/leadertype.h"
#include "game/country/ledger.h"
#include "game/country/loan.h"
#include "game/country/monarch.h"
#include "game/diplomacy/diplomacy.h"
#include "game/diplomacy/diplomacystatus.h"
#include "game/diplomacy/relation.h"
#include "game/diplomacy/subjectactions.h"
#include "game/diplomacy/war.h"
#include "game/map/province.h"
#include "game/military/unit.h"
#include "game/military/unitlist.h"
#include "game/rules/building.h"
#include "game/state/colonyorders.h"
#include "game/screens/alertmanager.h"
#include "game/state/gamestate.h"
#include "game/state/statedigest.h"
#include "tests/game/screens/alertbar.h"

namespace
{
namespace fs = std::filesystem;
using A = CAlertManager;

// The sample world as it is, launched for Vardemark on its first day.
struct SSampleWorld
{
  static char const* Name() { return "alertbar"; }
  static void Change(fs::path const&) {}
  static char const* Date() { return "1453.6.1"; }
  static char const* Player() { return "VAR"; }
};
using AlertBar = alertbar::TAlertBar<SSampleWorld>;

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

// A treasury of 50 at 10 a month lasts 5 months: from 1 March it runs dry on 1 August, from 1
// September in the next year; 80 from 1 June (8 months) also in the next. A balance of -0.04 is
// no deficit and leaves the tooltip as it was.
TEST_F(AlertBar, ADeficitWarnsOnlyWhenTheTreasuryRunsDryThisYear)
{
  CCountry& var = Player();
  CLedger& ledger = var.GetLedger();
  ledger.Clear();
  ledger.UpdateMonth();
  float const base = var.CalcEstimatedMonthlyBalance();
  std::string const fixed = Delayed(A::ALERT_DEFICITS);
  struct SCase
  {
    float balance;
    int treasury;
    char const *today, *runOut;  // no run-out date: not shown
  } const cases[] = {{-0.04f, 50, "1454.3.1", nullptr},
                     {-10.0f, 50, "1454.3.1", "1454.8.1"},
                     {-10.0f, 50, "1454.9.1", nullptr},
                     {-10.0f, 80, "1454.6.1", nullptr},
                     {-10.0f, 50, "1454.6.1", "1454.11.1"}};
  for (SCase const& c : cases)
  {
    State().SetDate(CQRVDate(CString(c.today)));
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
    EXPECT_EQ(m_pAlerts->IsShown(A::ALERT_DEFICITS), c.runOut != nullptr) << c.balance << " " << c.treasury << " " << c.today;
    if (c.balance > -0.05f)
    {
      EXPECT_EQ(Delayed(A::ALERT_DEFICITS), fixed);
    }
    if (c.runOut != nullptr)
    {
      std::string const when = CQRVDate(CString(c.runOut)).GetLongQRVString().GetStdString();
      EXPECT_NE(Delayed(A::ALERT_DEFICITS).find("10.0 ducats a month. The treasury runs dry on " + when), std::string::npos)
          << when << "\n" << Delayed(A::ALERT_DEFICITS);
    }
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

void SetStability(CCountry& country, int value)
{
  country.IncreaseStability(CFixedPoint(value) - country.GetStability());
}

// Tirenza as Vardemark's vassal, devoted to it, under a ruler of great diplomatic skill: its
// acceptance of annexation is steered to the threshold by Vardemark's infamy, which counts
// whole points against it.
TEST_F(AlertBar, AVassalIsListedAboveHalfAcceptanceWhileStabilityIsAboveZero)
{
  CCountry& var = Player();
  CCountryTag const tir = Tag("TIR");
  ASSERT_FALSE(tir.GetCountry()->GetOwnedProvinces().IsEmpty());
  ASSERT_FALSE(var.IsEnemy(tir));
  auto* vassal = new CVassal();
  vassal->Init(var.GetTag(), tir, Today());
  State().GetDiplomacy().AddActive(vassal);
  vassal->OnEnable();
  var.GetRelation(tir)->SetValue(CFixedPoint(200));
  ASSERT_NE(var.GetCurrentMonarch(), nullptr);
  var.GetCurrentMonarch()->SetDiplomaticSkill(20);
  var.SetBadboy(CFixedPoint(0));
  int const acceptance = CDemandAnnexationAction(var.GetTag(), tir, Today()).GetAIAcceptance();
  ASSERT_GT(acceptance, 51);

  struct SCase
  {
    int acceptance, stability;
    bool listed;
  } const cases[] = {{51, 1, true}, {50, 1, false}, {51, 0, false}, {51, 1, true}};
  for (SCase const& c : cases)
  {
    var.SetBadboy(CFixedPoint(acceptance - c.acceptance));
    SetStability(var, c.stability);
    ASSERT_EQ(CDemandAnnexationAction(var.GetTag(), tir, Today()).GetAIAcceptance(), c.acceptance);
    Evaluate();
    EXPECT_EQ(m_pAlerts->IsShown(A::ALERT_DIPLO_ANNEXING), c.listed) << c.acceptance << " " << c.stability;
  }
  EXPECT_NE(Delayed(A::ALERT_DIPLO_ANNEXING).find(tir.GetName().GetStdString()), std::string::npos)
      << Delayed(A::ALERT_DIPLO_ANNEXING);
  // A new game does not end it: the next test would find Tirenza a vassal still.
  State().GetDiplomacy().EndRelation(vassal);
}

// Vardemark takes Ossgard and Kelwood (four provinces then) and can afford everything: a
// building open to all four shows the many-provinces text; built in the last, it names the
// other three.
TEST_F(AlertBar, ABuildingPossibleInThreeProvincesNamesThemAndInFourSaysMore)
{
  CCountry& var = Player();
  for (int province : {2, 3})
    CConquerProvinceCommand(province, var.GetTag()).Execute();
  var.ChangeTreasury(CFixedPoint(100000));
  std::vector<CProvince*> owned;
  for (auto it = var.GetOwnedProvinces().GetHead(); it.IsValid(); ++it)
    owned.push_back(State().GetProvince(*it));
  ASSERT_EQ(owned.size(), 4u);
  CBuilding* building = nullptr;
  CBuildingDataBase& buildings = *CBuildingDataBase::AccessInstance();
  for (int b = 0; b < buildings.GetSize() && building == nullptr; ++b)
    if (std::all_of(owned.begin(), owned.end(), [&](CProvince* p) { return var.IsBuildingAllowed(buildings.GetBuilding(b), p); }))
      building = buildings.GetBuilding(b);
  ASSERT_NE(building, nullptr) << "a building every province may have";
  std::string const line = "\xA7Y" + building->GetName().GetStdString() + "\xA7W in ";

  Evaluate();
  ASSERT_TRUE(m_pAlerts->IsShown(A::ALERT_BUILD_PROVINCE_IMPROVEMENT));
  EXPECT_NE(Delayed(A::ALERT_BUILD_PROVINCE_IMPROVEMENT).find(line + "more than three provinces"), std::string::npos)
      << Delayed(A::ALERT_BUILD_PROVINCE_IMPROVEMENT);

  owned.back()->AddBuilding(building, false);
  Evaluate();
  std::string const three = line + owned[0]->GetName().GetStdString() + ", " + owned[1]->GetName().GetStdString() +
                            " and " + owned[2]->GetName().GetStdString() + ".";
  EXPECT_NE(Delayed(A::ALERT_BUILD_PROVINCE_IMPROVEMENT).find(three), std::string::npos)
      << three << "\n" << Delayed(A::ALERT_BUILD_PROVINCE_IMPROVEMENT);
}

// An army of Vardemark's raised at home and marched into Ossgard (its ally's), Solmara (its enemy's once at war with
// Solmarine) and Tirena (a neutral's): only the last is foreign territory.
TEST_F(AlertBar, TroopsInAnAllysOrAnEnemysProvinceAreNotInForeignTerritory)
{
  CCountry& var = Player();
  CProvince* const home = State().GetProvince(var.GetOwnedProvinces().GetHeadData());
  ASSERT_NE(home, nullptr);
  CUnit* army = new CArmy();
  army->Create(CID(CID::LAST_FIXED_TYPE + 1, 500000), CString());
  var.AddUnit(army);
  army->SetLocation(home);
  ASSERT_TRUE(var.GetRelation(Tag("OSS"))->HasAlliance());
  CWar war;
  var.GetRelation(Tag("SOL"))->SetWar(&war);
  var.UpdateWarStatus();
  ASSERT_TRUE(var.IsEnemy(Tag("SOL")));

  struct SCase
  {
    int province;
    bool foreign;
  } const cases[] = {{home->GetID(), false}, {2, false}, {5, false}, {4, true}, {home->GetID(), false}};
  for (SCase const& c : cases)
  {
    army->SetLocation(State().GetProvince(c.province));
    Evaluate();
    EXPECT_EQ(m_pAlerts->IsShown(A::ALERT_TROOPS_IN_FOREIGN_TERRITORY), c.foreign) << c.province;
    if (c.foreign)
    {
      EXPECT_NE(Delayed(A::ALERT_TROOPS_IN_FOREIGN_TERRITORY).find(State().GetProvince(4)->GetName().GetStdString()),
                std::string::npos)
          << Delayed(A::ALERT_TROOPS_IN_FOREIGN_TERRITORY);
    }
  }
  var.GetRelation(Tag("SOL"))->SetWar(nullptr);
  var.UpdateWarStatus();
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
  CFixedWindow* other = sWin.gui->CreateFixedWindow(CString("alerticon_window"));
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
