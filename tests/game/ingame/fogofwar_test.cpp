// The running game's calendar hooks and actions on the sample world, without a window: who
// sees which province under the fog of war, the months the autosave intervals choose and what
// a due autosave does on each machine, the tax texts of the player's provinces, the war
// alert's walk through the enemies, the tutorial's selection steps and the record of open
// event windows.
//
// The sample world: Vardemark (VAR) owns 1 and 6 with armies in both, its ally Ossgard (OSS)
// owns 2 with two armies there, Kelmark 3, Tirenza 4 and Solvane 5 one province each; 0, 7, 8
// and 9 are nobody's.
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "game/country/country.h"
#include "game/country/countrydatabase.h"
#include "game/diplomacy/diplomacystatus.h"
#include "game/ingame/alertaction.h"
#include "game/ingame/fogofwar.h"
#include "game/ingame/tutorialsteps.h"
#include "game/map/province.h"
#include "game/map/provincetemplate.h"
#include "game/military/unit.h"
#include "game/rules/building.h"
#include "game/script/eventmanager.h"
#include "game/script/eventscope.h"
#include "game/script/eventwindow.h"
#include "game/state/gamestate.h"
#include "game/state/qrvdate.h"
#include "game/state/qrvidler.h"
#include "game/state/statedigest.h"
#include "engine/foundation/system.h"
#include "tools/headless/headlessgame.h"

namespace
{
// An idler whose selection the tutorial's steps fill.
class CSelectingIdler : public CQRVIdler
{
public:
  void Idle() override {}
  void InitInput(CMouse*, CKeyBoard*) override {}
  void RestoreDeviceObjects() override {}
  void FreeDeviceObjects() override {}
  CSession* GetSession() override { return nullptr; }
  void ShowInfoDialog(CString const&, CString const&, CString const&) override {}
};

class SampleWorld : public ::testing::Test
{
protected:
  void SetUp() override
  {
    SHeadlessOptions options;
    options.idleOpponents = true;
    options.dataFolder = PROJECT_SOURCE_DIR "/data";
    options.startDate = "1500.1.1";
    m_pGame = std::make_unique<CHeadlessGame>(options);
    ASSERT_TRUE(m_pGame->Start()) << m_pGame->Error();
    State().SetPlayer(Tag("VAR"));
  }
  void TearDown() override
  {
    CProvince::s_bFOW = true;
    m_pGame.reset();
  }

  static CCurrentGameState& State() { return CCurrentGameState::AccessInstance(); }
  static CCountryTag Tag(char const* letters) { return CCountryDataBase::AccessInstance()->GetTag(letters); }
  static CCountry& Country(char const* letters) { return *Tag(letters).GetCountry(); }
  static CProvince& Province(int id) { return *State().GetProvince(id); }
  static CUnit* Army(char const* letters, int index)
  {
    auto it = Country(letters).GetUnits()->GetHead();
    for (int i = 0; i < index; ++i)
      ++it;
    return *it;
  }
  static std::set<int> Fogged(std::vector<uint8_t> const& fog)
  {
    std::set<int> ids;
    for (size_t id = 0; id < fog.size(); ++id)
      if (fog[id] != 0)
        ids.insert(static_cast<int>(id));
    return ids;
  }
  // The provinces whose fog flag is up, as the map reads it.
  static std::set<int> Flagged()
  {
    std::set<int> ids;
    for (int id = 0; id < State().GetMaxNumberOfProvinces(); ++id)
      if (Province(id).GetTemplate()->HasFogOfWar())
        ids.insert(id);
    return ids;
  }

  std::unique_ptr<CHeadlessGame> m_pGame;
};

TEST_F(SampleWorld, TheFogLiftsOverOwnAlliedAndOccupiedLandAndNextToArmies)
{
  ASSERT_EQ(Army("VAR", 1)->GetLocation()->GetID(), 6);
  struct SStep
  {
    char const* what;
    char const* player;
    std::function<void()> change;
    std::set<int> fogged;
  };
  CQRVDate const today = State().GetDate();
  SStep const steps[] = {
      {"the sample as it starts", "OSS", [] {}, {0, 9}},
      // The ally's 6 stays clear; its neighbours 5 and 8 lose their army.
      {"the ally's army leaves 6", "OSS", [] { Army("VAR", 1)->SetLocation(&Province(1)); }, {0, 5, 8, 9}},
      {"an own army stands next to them", "OSS", [] { Army("OSS", 0)->SetLocation(&Province(8)); }, {0, 9}},
      {"the own army goes home", "OSS", [] { Army("OSS", 0)->SetLocation(&Province(2)); }, {0, 5, 8, 9}},
      // A partner in war shows its province alone: 9 beside it stays fogged.
      {"Solvane fights beside Ossgard", "OSS",
       [] { Country("OSS").GetRelation(Tag("SOL"))->SetFightingWarTogether(true); }, {0, 8, 9}},
      {"Vardemark sees what its ally's armies see", "VAR",
       [] { Country("OSS").GetRelation(Tag("SOL"))->SetFightingWarTogether(false); }, {0, 9}},
      // Occupied land shows its neighbours, as owned land does.
      {"Vardemark occupies Solvane's 5", "VAR", [&today] { Province(5).SetController(Tag("VAR"), today, false); },
       {0}},
  };
  for (SStep const& step : steps)
  {
    step.change();
    EXPECT_EQ(Fogged(FogOfWar::Compute(Tag(step.player))), step.fogged) << step.what;
  }
}

TEST_F(SampleWorld, OnlyDiscoveredProvincesTakeTheFogAndTheSwitchClearsEveryOne)
{
  CCountryTag const var = Tag("VAR");
  Army("VAR", 1)->SetLocation(&Province(1));
  std::set<int> discovered;
  for (int id = 0; id < State().GetMaxNumberOfProvinces(); ++id)
  {
    Province(id).FOW(id == 1);
    if (Province(id).IsDiscovered(var))
      discovered.insert(id);
  }
  ASSERT_EQ(discovered, (std::set<int>{1, 2, 4, 6}));
  // 5 and 8 lie under fog but are not known to the player; the own 1 clears.
  FogOfWar::Apply(var);
  EXPECT_EQ(Flagged(), std::set<int>{});
  // 0 and 9 are fogged too, but the player has never seen them: their flags stay down.
  EXPECT_EQ(Fogged(FogOfWar::Compute(var)), (std::set<int>{0, 9}));
  // Ossgard's armies leave for 9: Tirenza's 4 is seen from nowhere now.
  Army("OSS", 0)->SetLocation(&Province(9));
  Army("OSS", 1)->SetLocation(&Province(9));
  FogOfWar::Apply(var);
  EXPECT_EQ(Flagged(), std::set<int>{4});
  for (int id : {0, 3, 9})
    Province(id).FOW(true);
  CProvince::s_bFOW = false;
  FogOfWar::Apply(var);
  EXPECT_EQ(Flagged(), std::set<int>{});
}

TEST_F(SampleWorld, APlayWithTheFogAndTheTaxTextsEndsAsOneWithout)
{
  // A year and a half with the player's fog and texts worked out after every day, then the same
  // in a fresh game without them: one state and one count of draws.
  CCountryTag const var = Tag("VAR");
  auto const play = [&](bool hooks) {
    for (int day = 0; day < 540; ++day)
    {
      m_pGame->RunDays(1);
      if (hooks)
      {
        FogOfWar::Apply(var);
        FogOfWar::MonthlyTaxTexts(var);
        FogOfWar::YearlyTaxTexts(var);
      }
    }
    return std::pair{GameStateDigest(State()), CSystem::_nRandomCount};
  };
  auto const withHooks = play(true);
  TearDown();
  SetUp();
  auto const without = play(false);
  EXPECT_EQ(withHooks.first, without.first);
  EXPECT_EQ(withHooks.second, without.second);
  EXPECT_GT(without.second, 0);
}

TEST(Autosave, TheIntervalsChooseTheirMonths)
{
  struct SCase
  {
    CSettings::AUTOSAVE interval;
    std::vector<std::string> due;
  } const cases[] = {
      {CSettings::NEVER, {}},
      {CSettings::HALFYEAR, {"1499.7.1", "1500.1.1", "1500.7.1", "1501.1.1", "1501.7.1", "1502.1.1"}},
      {CSettings::YEARLY, {"1500.1.1", "1501.1.1", "1502.1.1"}},
  };
  for (SCase const& c : cases)
  {
    std::vector<std::string> due;
    CQRVDate date(CString("1499.6.15"));
    for (int day = 0; day < 3 * 365; ++day)
    {
      int const month = date.GetMonthOfYear();
      date.AddDay();
      if (date.GetMonthOfYear() != month && FogOfWar::IsAutosaveDue(c.interval, date))
        due.push_back(date.GetQrvString().GetStdString());
    }
    EXPECT_EQ(due, c.due) << CSettings::GetAutosaveString(c.interval).GetStdString();
  }
  // Every month's turn, and the five-year interval on the day count's years.
  int months = 0;
  std::vector<std::string> fiveYears;
  CQRVDate date(CString("1489.12.31"));
  for (int day = 0; day < 20 * 365; ++day)
  {
    int const month = date.GetMonthOfYear();
    date.AddDay();
    if (date.GetMonthOfYear() == month)
      continue;
    months += FogOfWar::IsAutosaveDue(CSettings::MONTHLY, date) ? 1 : 0;
    if (FogOfWar::IsAutosaveDue(CSettings::FIVE_YEAR, date))
    {
      fiveYears.push_back(date.GetQrvString().GetStdString());
      EXPECT_EQ(date.GetJulianDay() / 365 % 5, 0);
    }
  }
  EXPECT_EQ(months, 240);
  EXPECT_EQ(fiveYears, (std::vector<std::string>{"1490.1.1", "1495.1.1", "1500.1.1", "1505.1.1"}));
}

TEST(Autosave, ADueAutosaveIsTheHostsCommandOrTheGameAlonesFlag)
{
  using FogOfWar::EAutosave;
  struct SCase
  {
    char const* what;
    bool due, tutorial, multiplayer, hosting;
    EAutosave action;
  } const cases[] = {
      {"not due", false, false, false, false, EAutosave::NONE},
      {"alone", true, false, false, false, EAutosave::SET_FLAG},
      {"tutorial", true, true, false, false, EAutosave::NONE},
      {"hosting", true, false, true, true, EAutosave::POST_COMMAND},
      {"joined", true, false, true, false, EAutosave::NONE},
      {"hosting, not due", false, false, true, true, EAutosave::NONE},
  };
  for (SCase const& c : cases)
    EXPECT_EQ(FogOfWar::AutosaveAction(c.due, c.tutorial, c.multiplayer, c.hosting), c.action) << c.what;
}

TEST_F(SampleWorld, TaxTextsRiseFromProvincesThePlayerHoldsAndSees)
{
  using TTexts = FogOfWar::TTaxTexts;
  CCountryTag const var = Tag("VAR");
  FogOfWar::Apply(var);
  ASSERT_EQ(Province(1).GetCurrentTaxIncome().GetRaw(), 1520);
  EXPECT_EQ(FogOfWar::MonthlyTaxTexts(var), (TTexts{{1, CString("+0.1")}, {6, CString("+0.1")}}));
  // No direct tax anywhere yet.
  EXPECT_EQ(FogOfWar::YearlyTaxTexts(var), TTexts{});
  CBuilding* court = CBuildingDataBase::AccessInstance()->GetBuilding(CString("royal_court"));
  ASSERT_NE(court, nullptr);
  // The court stands only in the capital, Vardholm.
  Province(1).AddBuilding(court, true);
  CFixedPoint const share = Province(1).GetModifier().GetValue(MT_direct_tax_percentage);
  ASSERT_GT(share.GetRaw(), 0);
  char expected[32];
  std::snprintf(expected, sizeof expected, "+%.1f", Province(1).GetCurrentTaxIncome().Get() * share.Get());
  EXPECT_EQ(FogOfWar::YearlyTaxTexts(var), (TTexts{{1, CString(expected)}}));
  // Held by an enemy, or under fog: nothing rises from it.
  Province(1).SetController(Tag("TIR"), State().GetDate(), false);
  Province(6).FOW(true);
  EXPECT_EQ(FogOfWar::MonthlyTaxTexts(var), TTexts{});
  EXPECT_EQ(FogOfWar::YearlyTaxTexts(var), TTexts{});
}

TEST_F(SampleWorld, TheWarAlertWalksFromTheShownEnemyToTheNextOne)
{
  CCountry& var = Country("VAR");
  CCountryTag const none;
  EXPECT_EQ(AlertAction::NextEnemy(var, none), none) << "at war with nobody";
  EXPECT_EQ(AlertAction::NextEnemy(var, Tag("TIR")), none) << "a shown country at peace";
  // At war with Kelmark, Tirenza and Solvane, in that order; the war itself is never read.
  alignas(8) char war[8] = {};
  for (char const* enemy : {"KEL", "TIR", "SOL"})
  {
    var.GetRelation(Tag(enemy))->SetWar(reinterpret_cast<CWar*>(war));
    var.GetCurrentAtWarWith().Append(Tag(enemy));
  }
  struct SCase
  {
    char const* shown;
    char const* next;
  } const cases[] = {{nullptr, "KEL"}, {"KEL", "TIR"}, {"TIR", "SOL"}, {"SOL", "KEL"}, {"OSS", "KEL"}};
  for (SCase const& c : cases)
    EXPECT_EQ(AlertAction::NextEnemy(var, c.shown != nullptr ? Tag(c.shown) : none), Tag(c.next))
        << (c.shown != nullptr ? c.shown : "none shown");
  for (char const* enemy : {"KEL", "TIR", "SOL"})
    var.GetRelation(Tag(enemy))->SetWar(nullptr);
  var.GetCurrentAtWarWith().RemoveAll();
}

TEST_F(SampleWorld, TheTutorialSelectsOnlyOwnUnitsAndOnlyProvincesOfTheWorld)
{
  CSelectingIdler idler;
  CUnit* own = Army("VAR", 1);
  own->SetLocation(&Province(2));
  TutorialSteps::SelectOwnUnits(idler, 2);
  ASSERT_EQ(idler.GetSelection().GetSize(), 1);
  EXPECT_EQ(*idler.GetSelection().GetHead(), own);
  TutorialSteps::SelectProvince(idler, 4);
  ASSERT_EQ(idler.GetSelection().GetSize(), 1);
  EXPECT_EQ(*idler.GetSelection().GetHead(), &Province(4));
  // Numbers of the tutorial's file that name no province of the world empty the selection.
  for (int number : {0, -1, State().GetMaxNumberOfProvinces(), 100000})
  {
    TutorialSteps::SelectProvince(idler, 4);
    TutorialSteps::SelectOwnUnits(idler, number);
    EXPECT_TRUE(idler.GetSelection().IsEmpty()) << number;
    TutorialSteps::SelectProvince(idler, 4);
    TutorialSteps::SelectProvince(idler, number);
    EXPECT_TRUE(idler.GetSelection().IsEmpty()) << number;
  }
  // Chapters counted from 1; 0 or less is the first.
  for (auto [chapter, index] : {std::pair{-2, 0}, {0, 0}, {1, 0}, {2, 1}, {7, 6}})
    EXPECT_EQ(TutorialSteps::ChapterIndex(chapter), index) << chapter;
}

TEST_F(SampleWorld, AnEventAddedTwiceAndRemovedOnceStaysInItsWindow)
{
  CEventManager& events = *CEventManager::AccessInstance();
  ASSERT_FALSE(events.GetCountryEvents().IsEmpty());
  CEvent* event = *events.GetCountryEvents().GetHead();
  CEventScope scope;
  scope.SetCountry(Tag("VAR"));
  for (int i = 0; i < 2; ++i)
    events.KeepEventWindow(std::make_unique<CEventWindow>(event, scope, State().GetDate()));
  EXPECT_TRUE(events.DropEventWindow(event));
  EXPECT_TRUE(events.IsEventInWindow(event));
  // Firing it for the player while it is shown opens no second window.
  events.TriggerEvent(event, scope);
  EXPECT_EQ(events.GetEventWindows().size(), 1U);
  EXPECT_TRUE(events.DropEventWindow(event));
  EXPECT_FALSE(events.IsEventInWindow(event));
  EXPECT_FALSE(events.DropEventWindow(event));
}
}  // namespace
