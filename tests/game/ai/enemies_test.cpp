// The king's enemies on the agents' world (AAA to EEE, then the rebels, pirates and natives),
// and the roster of countries every king of a day shares: handed out again only while the
// records and controllers it read still stand, trusted through a hold of the opponents' orders,
// dropped with a cleared game.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>

#include "game/ai/aicountryroster.h"
#include "game/ai/aiheldpower.h"
#include "game/military/subunit.h"
#include "game/military/unit.h"
#include "game/rules/subunitdefinition.h"
#include "game/diplomacy/diplomacystatus.h"
#include "game/diplomacy/war.h"
#include "game/state/qrvai.h"
#include "tests/game/ai/agents.h"
#include "tests/game/ai/aiworld.h"

namespace
{
std::string Letters(CCountryList const& list)
{
  std::string text;
  for (CCountryTag const& tag : list)
    text += std::string(text.empty() ? "" : " ") + tag.GetTag();
  return text;
}

class Enemies : public ::testing::Test
{
protected:
  void TearDown() override
  {
    CQRVAI::HoldOrders(false);
    CQRVAI::DiscardHeldOrders();
  }
  static CCurrentGameState& State() { return CAIWorld::State(); }
  std::string EnemiesNow()
  {
    m_King.RebuildEnemies();
    return Letters(m_King.GetEnemyList());
  }
  // EEE played by a player far beyond the badboy limit.
  static void MakeSuperBadboy(char const* letters)
  {
    State().SetController(CAIWorld::Tag(letters), CGameState::CONTROLLER_REMOTE);
    CAIWorld::Country(letters)->SetBadboy(CFixedPoint(1000));
  }

  CAIWorld m_World;
  CTestKing m_King{CAIWorld::Tag("AAA")};
};

TEST_F(Enemies, WarsTargetsSuperBadboysAndPseudoCountriesInDatabaseOrder)
{
  m_World.Hold("AA-BCD");
  EXPECT_EQ(EnemiesNow(), "REB PIR NAT") << "the pseudo-countries are everybody's enemies";
  CWar* war = CAIWorld::StartWar("AAA", "DDD");
  m_King.PrepareWar(CAIWorld::Tag("CCC"), 10.0f);
  MakeSuperBadboy("EEE");
  EXPECT_EQ(EnemiesNow(), "CCC DDD EEE REB PIR NAT");
  m_King.PrepareWar(CAIWorld::Tag("EEE"), 10.0f);
  EXPECT_EQ(EnemiesNow(), "CCC DDD EEE REB PIR NAT") << "a super-badboy we prepare war on, listed once";
  m_King.CancelPrepareWar(CAIWorld::Tag("EEE"));
  // A super-badboy played by the computer is none; wars are read as they stand.
  State().SetController(CAIWorld::Tag("EEE"), CGameState::CONTROLLER_AI);
  CAIWorld::EndWar(war);
  m_King.CancelPrepareWar(CAIWorld::Tag("CCC"));
  EXPECT_EQ(EnemiesNow(), "REB PIR NAT");
}

// AAA (province 1, its capital) borders BBB (2, on its continent) and CCC (6, on another),
// who field armies AAA has not. A neighbour worse than -50 in our relations on our continent
// and stronger is a threat and an enemy, at war with us or not, and listed once.
TEST_F(Enemies, HostileStrongerNeighboursOnOurContinentAreThreats)
{
  m_World.Hold("AB---C");
  CCountry& aaa = *CAIWorld::Country("AAA");
  aaa.SetCapital(1);
  CAIWorld::Country("BBB")->SetCapital(2);
  CAIWorld::Country("CCC")->SetCapital(6);
  aaa.RefreshKnowledge();
  ASSERT_TRUE(aaa.IsNeighbour(CAIWorld::Tag("BBB")));
  ASSERT_TRUE(aaa.IsNeighbour(CAIWorld::Tag("CCC")));
  ASSERT_NE(m_World.Province(1)->GetContinent(), m_World.Province(6)->GetContinent());
  m_World.NewUnit<CArmy>("BBB", 2, 3);
  m_World.NewUnit<CArmy>("CCC", 6, 3);
  struct SCase
  {
    int bbb;  // AAA's relation with them
    int ccc;
    char const* atWarWith;
    char const* enemies;
    char const* threats;
  };
  SCase const cases[] = {
      {0, 0, nullptr, "REB PIR NAT", ""},
      {-60, -60, nullptr, "BBB REB PIR NAT", "BBB"},
      {-50, -60, nullptr, "REB PIR NAT", ""},
      {-51, 0, nullptr, "BBB REB PIR NAT", "BBB"},
      {0, 0, "BBB", "BBB REB PIR NAT", ""},
      {-60, 0, "BBB", "BBB REB PIR NAT", "BBB"},
      {-60, -60, "CCC", "BBB CCC REB PIR NAT", "BBB"},
  };
  for (SCase const& c : cases)
  {
    for (auto [letters, value] : {std::pair{"BBB", c.bbb}, std::pair{"CCC", c.ccc}})
    {
      CCountryTag const tag = CAIWorld::Tag(letters);
      aaa.ChangeRelation(tag, CFixedPoint(value) - aaa.GetRelationCell(tag)->value);
      ASSERT_EQ(aaa.GetRelationCell(tag)->value, CFixedPoint(value)) << letters;
    }
    CWar* war = c.atWarWith != nullptr ? CAIWorld::StartWar("AAA", c.atWarWith) : nullptr;
    std::string const name = std::to_string(c.bbb) + " " + std::to_string(c.ccc) + " " + (war ? c.atWarWith : "");
    EXPECT_EQ(EnemiesNow(), c.enemies) << name;
    EXPECT_EQ(Letters(m_King.GetThreatList()), c.threats) << name;
    if (war != nullptr)
      CAIWorld::EndWar(war);
  }
}

// The king keeps the neighbours below -50 between days: every way of writing a value, across
// the bound or not, in either direction, is seen by the next weighing as the plain rule gives it.
TEST_F(Enemies, AKeptHostileNeighbourFollowsEveryWriteOfTheRelation)
{
  m_World.Hold("AB----");
  CCountry& aaa = *CAIWorld::Country("AAA");
  aaa.SetCapital(1);
  CAIWorld::Country("BBB")->SetCapital(2);
  aaa.RefreshKnowledge();
  ASSERT_TRUE(aaa.IsNeighbour(CAIWorld::Tag("BBB")));
  m_World.NewUnit<CArmy>("BBB", 2, 3);
  CCountryTag const bbb = CAIWorld::Tag("BBB");
  CDiplomacyStatus& status = *aaa.GetRelation(bbb);
  enum class EWrite { CHANGE, SET, THEIR_CHANGE, CLEAR };
  struct SCase
  {
    EWrite write;
    int raw;  // the value written, in thousandths (not read by CLEAR)
  };
  SCase const cases[] = {
      {EWrite::CHANGE, -60000}, {EWrite::CHANGE, -50001}, {EWrite::CHANGE, -50000}, {EWrite::SET, -50001},
      {EWrite::SET, -200000},   {EWrite::SET, 0},         {EWrite::THEIR_CHANGE, -70000},
      {EWrite::THEIR_CHANGE, -49000}, {EWrite::SET, -51000}, {EWrite::CLEAR, 0},   {EWrite::SET, -300000},
      {EWrite::SET, -49999},    {EWrite::SET, -50001},    {EWrite::CLEAR, 0},
  };
  EXPECT_EQ(EnemiesNow(), "REB PIR NAT");
  for (SCase const& c : cases)
  {
    CFixedPoint const value = CFixedPoint::FromRaw(c.raw);
    switch (c.write)
    {
    case EWrite::CHANGE:
      aaa.ChangeRelation(bbb, value - status.GetValue());
      break;
    case EWrite::SET:
      status.SetValue(value);
      break;
    case EWrite::THEIR_CHANGE:
      CAIWorld::Country("BBB")->ChangeRelation(CAIWorld::Tag("AAA"), value - status.GetValue());
      break;
    case EWrite::CLEAR:
      status.Clear();
      break;
    }
    bool const hostile = aaa.GetRelationCell(bbb)->value < CFixedPoint(-50);
    std::string const name = std::to_string(static_cast<int>(c.write)) + " " + std::to_string(c.raw);
    EXPECT_EQ(EnemiesNow(), hostile ? "BBB REB PIR NAT" : "REB PIR NAT") << name;
    EXPECT_EQ(Letters(m_King.GetThreatList()), hostile ? "BBB" : "") << name;
  }
}

TEST_F(Enemies, AHoldSharesOneRosterAndWarsAndBadboyAreReadLive)
{
  m_World.Hold("AA-BCD");
  CQRVAI::HoldOrders(true);
  std::shared_ptr<CAICountryRoster const> const first = CAICountryRoster::Current();
  EXPECT_EQ(CAICountryRoster::Current(), first);
  ASSERT_EQ(static_cast<int>(first->GetEntries().size()), CCountryDataBase::AccessInstance()->GetNumberOfCountries());
  EXPECT_TRUE(first->IsAligned());
  // Within the hold a war declared and ended, and a badboy that moves, are seen at once.
  EXPECT_EQ(EnemiesNow(), "REB PIR NAT");
  CWar* war = CAIWorld::StartWar("BBB", "AAA");
  EXPECT_EQ(EnemiesNow(), "BBB REB PIR NAT");
  CAIWorld::EndWar(war);
  EXPECT_EQ(EnemiesNow(), "REB PIR NAT");
  CQRVAI::HoldOrders(false);
  // Outside a hold, and in the next one, the unchanged roster is handed out again.
  EXPECT_EQ(CAICountryRoster::Current(), first);
  CQRVAI::HoldOrders(true);
  EXPECT_EQ(CAICountryRoster::Current(), first);
  CQRVAI::HoldOrders(false);
}

TEST_F(Enemies, AControllerOrRecordChangedBetweenHoldsIsReadAfresh)
{
  m_World.Hold("AA-BCD");
  CQRVAI::HoldOrders(true);
  std::shared_ptr<CAICountryRoster const> const first = CAICountryRoster::Current();
  CQRVAI::HoldOrders(false);
  // A player takes EEE (a command between two frames of a split day).
  MakeSuperBadboy("EEE");
  CQRVAI::HoldOrders(true);
  std::shared_ptr<CAICountryRoster const> const second = CAICountryRoster::Current();
  EXPECT_NE(second, first);
  EXPECT_EQ(EnemiesNow(), "EEE REB PIR NAT");
  CQRVAI::HoldOrders(false);
  // Another player takes EEE over: the controllers differ from those read, but no answer does.
  State().SetController(CAIWorld::Tag("EEE"), CGameState::CONTROLLER_LOCAL);
  CQRVAI::HoldOrders(true);
  EXPECT_EQ(CAICountryRoster::Current(), second);
  CQRVAI::HoldOrders(false);
  // The computer takes it back: seen although the roster's copy of the controllers is stale.
  State().SetController(CAIWorld::Tag("EEE"), CGameState::CONTROLLER_AI);
  CQRVAI::HoldOrders(true);
  std::shared_ptr<CAICountryRoster const> const retaken = CAICountryRoster::Current();
  EXPECT_NE(retaken, second);
  EXPECT_EQ(EnemiesNow(), "REB PIR NAT");
  CQRVAI::HoldOrders(false);
  // BBB and DDD exchange tags: the records trade indexes.
  State().ChangeTags(CAIWorld::Tag("BBB"), CAIWorld::Tag("DDD"));
  std::shared_ptr<CAICountryRoster const> const third = CAICountryRoster::Current();
  EXPECT_NE(third, retaken);
  CCountryDataBase const* countries = CCountryDataBase::AccessInstance();
  for (int index = 1; index < countries->GetNumberOfCountries(); ++index)
    EXPECT_EQ(third->GetEntries()[static_cast<std::size_t>(index)].country, countries->FindCountry(index)) << index;
}

// Each way the state gives a country another controller: the roster handed out next reads it.
TEST_F(Enemies, EveryWayOfChangingAControllerIsSeenByTheNextRoster)
{
  m_World.Hold("AA-BCD");
  CCountryTag const eee = CAIWorld::Tag("EEE");
  auto const played = [&] { State().SetController(eee, CGameState::CONTROLLER_REMOTE); };
  struct SStep
  {
    char const* name;
    std::function<void()> change;
    bool uncontrolled;
  } const steps[] = {
      {"a player takes it", played, true},
      {"the computer takes it after a drop", [&] { State().StartAIAfterDrop(eee); }, false},
      {"a player again", played, true},
      {"every controller cleared", [&] { State().ClearAllControllers(); }, false},
      {"a player again", played, true},
      {"the humans cleared", [&] { State().ClearHumans(); }, false},
      {"a player without a human", played, true},
      {"the controllers synchronised with the humans", [&] { State().SynchControllers(); }, false},
  };
  for (SStep const& step : steps)
  {
    CQRVAI::HoldOrders(true);
    ASSERT_NE(CAICountryRoster::Current(), nullptr);
    CQRVAI::HoldOrders(false);
    step.change();
    ASSERT_EQ(State().IsControllerAI(eee), !step.uncontrolled) << step.name;
    std::shared_ptr<CAICountryRoster const> const roster = CAICountryRoster::Current();
    EXPECT_EQ(roster->GetEntries()[static_cast<std::size_t>(eee.GetIndex())].uncontrolledByAI, step.uncontrolled)
        << step.name;
  }
}

// A country's military power read in a hold stands to the hold's end (only orders change it,
// and they wait for the end); outside a hold, and in the next one, it is read as it is.
TEST_F(Enemies, APowerReadInAHoldStandsToItsEndAndIsReadAgainInTheNext)
{
  m_World.Hold("AA-BCD");
  CCountry& bbb = *CAIWorld::Country("BBB");
  CProvince* home = m_World.Province(3);
  auto raise = [&] {
    auto* army = new CArmy();
    CSubUnit* regiment = new CRegiment();
    regiment->Create(CUnit::GetNextID(), "");
    regiment->SetSubUnitType(CSubUnitDataBase::AccessInstance()->GetSubUnit("militia"));
    regiment->SetHome(home);
    regiment->SetStrength(CFixedPoint(1000));
    army->AddSubUnit(regiment);
    army->Create(CUnit::GetNextID(), "");
    bbb.AddUnit(army);
    army->SetLocation(home);
  };
  CFixedPoint const before = bbb.GetMilitaryPower();
  CQRVAI::HoldOrders(true);
  EXPECT_EQ(HeldMilitaryPower(bbb), before);
  raise();
  CFixedPoint const after = bbb.GetMilitaryPower();
  ASSERT_NE(after, before);
  EXPECT_EQ(HeldMilitaryPower(bbb), before) << "read once in the hold";
  CQRVAI::HoldOrders(false);
  EXPECT_EQ(HeldMilitaryPower(bbb), after) << "live outside a hold";
  CQRVAI::HoldOrders(true);
  EXPECT_EQ(HeldMilitaryPower(bbb), after) << "read again in the next hold";
  raise();
  // A cleared game's held orders are dropped: what the hold read is read again.
  CQRVAI::DiscardHeldOrders();
  EXPECT_EQ(HeldMilitaryPower(bbb), bbb.GetMilitaryPower());
  EXPECT_NE(HeldMilitaryPower(bbb), after);
  CQRVAI::HoldOrders(false);
}

TEST_F(Enemies, AClearedGameDropsTheRoster)
{
  m_World.Hold("AA-BCD");
  CQRVAI::HoldOrders(true);
  std::shared_ptr<CAICountryRoster const> const first = CAICountryRoster::Current();
  // Trusted to the end of the hold, but not past a cleared game.
  State().Clear();
  MakeSuperBadboy("EEE");
  std::shared_ptr<CAICountryRoster const> const after = CAICountryRoster::Current();
  EXPECT_NE(after, first);
  EXPECT_TRUE(after->GetEntries()[static_cast<std::size_t>(CAIWorld::Tag("EEE").GetIndex())].uncontrolledByAI);
  EXPECT_FALSE(first->GetEntries()[static_cast<std::size_t>(CAIWorld::Tag("EEE").GetIndex())].uncontrolledByAI);
}
} // namespace
