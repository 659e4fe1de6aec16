// The day's losses a battle floats over its province for the player who fights in it: the text of
// a loss, which days and sides show one, and that showing them changes nothing in the game.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/state/qrvidler.h"
#include "tests/game/military/combatworld.h"

namespace
{
// The screen's side of the idler: records the loss texts it is asked to show.
class CLossIdler : public CQRVIdler
{
public:
  // One recorded call, with its values copied out so that a test can compare them after the battle
  // has moved on. The order of the records is the order of the calls.
  struct SText
  {
    int province;
    std::string text;
    float shift;
  };
  void Idle() override {}
  void InitInput(CMouse*, CKeyBoard*) override {}
  void RestoreDeviceObjects() override {}
  void FreeDeviceObjects() override {}
  CSession* GetSession() override { return nullptr; }
  void ShowInfoDialog(CString const&, CString const&, CString const&) override {}
  void AddCombatLossText(CProvince const* province, CString const& text, float shift) override
  {
    m_Texts.push_back({province->GetID(), text.GetStdString(), shift});
  }
  std::vector<SText> m_Texts;
};

// The player is part of the shared game state, so the fixture remembers who it was and puts it
// back after each test. The destructor body runs before m_World is destroyed.
class CombatLossesTest : public ::testing::Test
{
protected:
  CombatLossesTest() { m_Player = CCombatWorld::State().GetPlayer(); }
  ~CombatLossesTest() override { CCombatWorld::State().SetPlayer(m_Player); }

  // AAA's army attacks REB's in province 1; both stand long enough for the days looked at.
  std::shared_ptr<CCombat> LandBattle()
  {
    // Eight infantry and two cavalry regiments attack eight infantry regiments.
    CArmy* attacker = m_World.Army("AAA", 1, 8, 2);
    CArmy* defender = m_World.Army("REB", 1, 8);
    // The casts give both list elements the same type, which the braced list needs to be deduced.
    for (CUnit* unit : {static_cast<CUnit*>(attacker), static_cast<CUnit*>(defender)})
      for (CSubUnit* regiment : unit->GetSubUnits())
        regiment->SetMorale(CFixedPoint(20));
    return CCombatWorld::Manager().CreateCombat(m_World.Province(1), COMBAT_LAND, attacker, defender);
  }

  CCombatWorld m_World;
  CCountryTag m_Player;
};
} // namespace

TEST(CombatLossesText, TheWholePartOfTheLossWithAMinusAndNothingBelowOne)
{
  struct SCase
  {
    int raw;
    char const* text;
  };
  // Raw values are thousandths, and the fraction is cut off, not rounded: 999 is 0.999 and gives
  // no text, while 12700 is 12.7 and gives "-12". A negative loss gives no text either.
  for (SCase const c : {SCase{0, ""}, SCase{900, ""}, SCase{999, ""}, SCase{1000, "-1"}, SCase{12700, "-12"},
                        SCase{-3000, ""}})
    EXPECT_EQ(CCombatant::GetLossesText(CFixedPoint::FromRaw(c.raw)).GetStdString(), c.text) << c.raw;
}

TEST_F(CombatLossesTest, EachDayShowsBothSidesLossesAttackerFirstWhenThePlayerFightsOnEitherSide)
{
  for (char const* player : {"AAA", "REB"})
  {
    CCombatWorld::State().SetPlayer(CMilitaryWorld::Tag(player));
    std::shared_ptr<CCombat> battle = LandBattle();
    CLossIdler idler;
    for (int day = 1; day <= 4; ++day)
    {
      // GetLosses is a running total, so the day's loss is the difference between its values
      // before and after DailyUpdate.
      CFixedPoint const attackerBefore = battle->GetAttacker()->GetLosses();
      CFixedPoint const defenderBefore = battle->GetDefender()->GetLosses();
      idler.m_Texts.clear();
      ASSERT_FALSE(battle->DailyUpdate(&idler)) << player << " day " << day;
      std::string const a =
          CCombatant::GetLossesText(battle->GetAttacker()->GetLosses() - attackerBefore).GetStdString();
      std::string const d =
          CCombatant::GetLossesText(battle->GetDefender()->GetLosses() - defenderBefore).GetStdString();
      // Without this check, a day with no losses would expect no texts and pass without proving
      // anything.
      ASSERT_FALSE(a.empty() && d.empty()) << "a day of eight regiments a side loses something";
      std::vector<CLossIdler::SText> expected;
      // A side whose loss for the day is below one adds no entry, so a day may show one text or
      // two. The attacker's is shifted by -0.8 and the defender's by 0.8.
      if (!a.empty())
        expected.push_back({1, a, -0.8f});
      if (!d.empty())
        expected.push_back({1, d, 0.8f});
      // The sizes must match before the loop below indexes both lists.
      ASSERT_EQ(idler.m_Texts.size(), expected.size()) << player << " day " << day;
      for (std::size_t i = 0; i < expected.size(); ++i)
      {
        EXPECT_EQ(idler.m_Texts[i].province, expected[i].province);
        EXPECT_EQ(idler.m_Texts[i].text, expected[i].text) << player << " day " << day << " text " << i;
        EXPECT_FLOAT_EQ(idler.m_Texts[i].shift, expected[i].shift);
      }
    }
    CCombatWorld::Manager().Clear();
  }
}

TEST_F(CombatLossesTest, ABattleOfOthersAndANavalBattleShowNothing)
{
  CCombatWorld::State().SetPlayer(CMilitaryWorld::Tag("BBB"));
  std::shared_ptr<CCombat> land = LandBattle();
  CLossIdler idler;
  for (int day = 0; day < 3; ++day)
    land->DailyUpdate(&idler);
  EXPECT_TRUE(idler.m_Texts.empty()) << "the player fights on neither side";
  CCombatWorld::Manager().Clear();

  CCombatWorld::State().SetPlayer(CMilitaryWorld::Tag("AAA"));
  CNavy* fleet = m_World.NewUnit<CNavy>("AAA", 7, SUBUNIT_BIG_SHIP, 4);
  CNavy* pirates = m_World.NewUnit<CNavy>("PIR", 7, SUBUNIT_LIGHT_SHIP, 4);
  std::shared_ptr<CCombat> sea = CCombatWorld::Manager().CreateCombat(m_World.Province(7), COMBAT_NAVAL, fleet, pirates);
  bool over = false;
  // The battle may end early, so the loop stops at the first day that reports it over and runs for
  // at most 30 days.
  for (int day = 0; day < 30 && !over; ++day)
    over = sea->DailyUpdate(&idler);
  EXPECT_TRUE(idler.m_Texts.empty()) << "a sea battle counts ships, its daily loss is none";
}

TEST_F(CombatLossesTest, ShowingTheLossesDrawsNothingAndChangesNoOutcome)
{
  // The same battle from the same seed, with no idler and with the player's one.
  auto fight = [this](CQRVIdler* idler) {
    // Seed and draw count are reset before the armies are created, so that both runs start from
    // the same point in the random sequence.
    CSystem::_nSeed = 7;
    CSystem::_nRandomCount = 0;
    CRandom::SynchronisedSeed();
    std::shared_ptr<CCombat> battle = LandBattle();
    std::string record;
    for (int day = 1; day <= 8; ++day)
    {
      bool const over = battle->DailyUpdate(idler);
      // The draw count is recorded beside the losses, so one extra draw shows up even on a day
      // when the losses happen to agree.
      record += std::to_string(CSystem::_nRandomCount) + " " + battle->GetAttacker()->GetLosses().ToText().GetStdString() +
                " " + battle->GetDefender()->GetLosses().ToText().GetStdString() + (over ? " over\n" : "\n");
      if (over)
        break;
    }
    // The next run starts from the same world: these armies leave it.
    std::vector<CUnit*> units;
    // The units are copied to a separate list first, so that no side's own list is being walked
    // while the combat is cleared and the units are deleted.
    for (CCombatant const* side : {battle->GetAttacker(), battle->GetDefender()})
      for (CUnit* unit : side->GetUnits())
        units.push_back(unit);
    CCombatWorld::Manager().Clear();
    for (CUnit* unit : units)
      CCombatWorld::State().DeleteUnit(unit);
    CCombatWorld::State().DeleteQueuedUnits();
    return record;
  };
  CCombatWorld::State().SetPlayer(CMilitaryWorld::Tag("AAA"));
  std::string const headless = fight(nullptr);
  CLossIdler idler;
  EXPECT_EQ(fight(&idler), headless);
  // Equal records mean something only if the second run really showed texts.
  EXPECT_FALSE(idler.m_Texts.empty());
}
