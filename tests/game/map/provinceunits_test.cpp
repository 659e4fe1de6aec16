// The units standing in a province and shown on it, its port and blockade, its battle and siege
// links, and the unit types it offers, on the sample map of the military tests (ports of 5 and 6
// on the sea 8, the port of 2 on 7), with a naval technology that allows blockades.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "game/country/construction.h"
#include "game/diplomacy/diplomacystatus.h"
#include "game/diplomacy/peaceoffer.h"
#include "game/diplomacy/waractions.h"
#include "game/map/landoffer.h"
#include "game/map/port.h"
#include "game/messages/message.h"
#include "game/map/revolts.h"
#include "game/military/combat.h"
#include "game/military/combatmanager.h"
#include "game/rules/technology.h"
#include "game/rules/tradegoods.h"
#include "game/rules/technologystatus.h"
#include "game/state/qrvidler.h"
#include "tests/game/military/militaryworld.h"

namespace
{
// An idler with empty bodies: it lets a test give units and provinces a graphics owner without a
// screen. GetSession answers null, so nothing run under it may rely on a session.
class CPlayerIdler : public CQRVIdler
{
public:
  void Idle() override {}
  void InitInput(CMouse*, CKeyBoard*) override {}
  void RestoreDeviceObjects() override {}
  void FreeDeviceObjects() override {}
  CSession* GetSession() override { return nullptr; }
  void ShowInfoDialog(CString const&, CString const&, CString const&) override {}
};

class ProvinceUnitsTest : public ::testing::Test
{
protected:
  // The order matters: technology tables, then the world with its countries, then the levels.
  void SetUp() override
  {
    // The technology comes before the countries: their status is sized from its tables.
    SScriptInput input("tables = { naval_tech = { technology = { } technology = { blockade = yes } } }\n");
    CTechnologyDataBase::AccessInstance()->InitFromFile(input.TextReader().get());
    // The world sits in an optional so that it is built here, after the tables were read, and not
    // together with the fixture.
    m_World.emplace();
    for (char const* tag : {"AAA", "BBB"})
    {
      CTechnologyStatus* status = Country(tag)->GetTechnologyStatus();
      status->SetLevel(CTechnologyDataBase::AccessInstance()->GetTable("naval_tech"), 1, false);
      // Follows the new level, so that the blockade technology is in force for both countries
      // before a test places its first fleet.
      status->ApplyAllTechnologies();
    }
    // A plain pointer lets the const Province() reach the world's non-const methods, which the
    // optional would not allow. It is valid until TearDown resets the world.
    m_pWorld = &*m_World;
  }
  void TearDown() override
  {
    // The graphics owner and the player are cleared while the world still exists, as an idler set
    // here is a local of the test body. The technology tables go last, because the countries'
    // status was sized from them.
    State().SetGraphicsOwner(nullptr);
    State().SetPlayer(CCountryTag());
    m_World.reset();
    CTechnologyDataBase::UninitialiseInstance();
  }

  static CCurrentGameState& State() { return CMilitaryWorld::State(); }
  static CCountryTag Tag(char const* tag) { return CMilitaryWorld::Tag(tag); }
  static CCountry* Country(char const* tag) { return CMilitaryWorld::Country(tag); }
  CProvince* Province(int id) const { return m_pWorld->Province(id); }
  template <class Unit>
  Unit* NewUnit(char const* tag, int province, SubUnitType kind, int count = 1)
  {
    return m_pWorld->NewUnit<Unit>(tag, province, kind, count);
  }
  // Fills the two at-war lists and nothing else; no war object is set on the relation. Tests that
  // need one execute CDeclareWarAction instead.
  static void War(char const* a, char const* b)
  {
    Country(a)->GetCurrentAtWarWith().Append(Tag(b));
    Country(b)->GetCurrentAtWarWith().Append(Tag(a));
  }
  // Joins the names in list order, so comparing one string checks both which units are there and
  // how they are sorted.
  static std::string Names(CUnitList const& units)
  {
    std::string names;
    for (CUnit const* unit : units)
      names += std::string(names.empty() ? "" : ",") + unit->GetName().GetCharPtr();
    return names;
  }
  // A template because the same check serves the returned list of types and the in-place
  // CLandOffer.
  template <class Types>
  static std::string Keys(Types const& types)
  {
    std::string keys;
    for (CSubUnitDefinition const* type : types)
      keys += std::string(keys.empty() ? "" : ",") + type->GetKey().GetCharPtr();
    return keys;
  }

  std::optional<CMilitaryWorld> m_World;
  CMilitaryWorld* m_pWorld = nullptr;
};
} // namespace

TEST_F(ProvinceUnitsTest, AFleetBlockadesThePortsOfItsSeaZoneOnlyWhileItLiesThere)
{
  War("AAA", "BBB");
  Country("BBB")->SetCapital(5);
  ASSERT_EQ(Province(5)->GetPort()->GetSeaZone(), 8);
  ASSERT_EQ(Province(6)->GetPort()->GetSeaZone(), 8);
  CNavy* fleet = NewUnit<CNavy>("AAA", 2, SUBUNIT_BIG_SHIP, 3);
  EXPECT_TRUE(Province(2)->GetPort()->Contains(fleet)) << "a fleet in a land province lies in its port";
  EXPECT_TRUE(Province(2)->HasShipsInPort());
  EXPECT_FALSE(Province(5)->IsBlockaded());
  EXPECT_FALSE(Province(6)->IsBlockaded());

  // The move alone has to update everything: the test calls no blockade update, yet the port of 2
  // empties and the ports of 5 and 6 close.
  fleet->SetLocation(Province(8));
  EXPECT_FALSE(Province(2)->GetPort()->Contains(fleet)) << "leaving the province leaves its port";
  EXPECT_FALSE(Province(2)->HasShipsInPort());
  EXPECT_TRUE(Province(5)->IsBlockaded());
  EXPECT_TRUE(Province(6)->IsBlockaded());
  EXPECT_EQ(Country("BBB")->GetBlockadedPercent(), CFixedPoint(1)) << "both ports of BBB are shut";
  EXPECT_FALSE(Province(2)->IsBlockaded()) << "an own fleet elsewhere blockades nothing";

  // The fleet leaves sea zone 8 for the port of 6, so the blockade of both ports must be lifted,
  // even in the province it enters.
  fleet->SetLocation(Province(6));
  EXPECT_FALSE(Province(5)->IsBlockaded());
  EXPECT_FALSE(Province(6)->IsBlockaded()) << "a fleet entering a port changes no blockade";
  EXPECT_EQ(Country("BBB")->GetBlockadedPercent(), CFixedPoint());
}

TEST_F(ProvinceUnitsTest, AFleetOffThePortsBlockadesThemTheDayWarIsDeclaredUntilPeace)
{
  Country("BBB")->SetCapital(5);
  // The fleet is in place before the war, so no later move can trigger the blockade: the
  // declaration itself has to check the ports again.
  NewUnit<CNavy>("AAA", 8, SUBUNIT_BIG_SHIP, 3);
  ASSERT_FALSE(Province(5)->IsBlockaded());
  CDeclareWarAction(Tag("AAA"), Tag("BBB"), true, State().GetDate()).Execute();
  ASSERT_NE(Country("AAA")->GetRelation(Tag("BBB"))->GetWar(), nullptr);
  EXPECT_TRUE(Province(5)->IsBlockaded());
  EXPECT_TRUE(Province(6)->IsBlockaded());
  EXPECT_EQ(Country("BBB")->GetBlockadedPercent(), CFixedPoint(1));

  CPeaceOffer whitePeace;
  // A demand without any terms is the white peace; marking the action ACCEPTED makes Execute
  // conclude it.
  whitePeace.SetIsDemanding(true);
  CRequestPeaceAction peace(Tag("AAA"), Tag("BBB"), whitePeace, State().GetDate());
  peace.SetType(CDiplomaticAction::ACCEPTED);
  peace.Execute();
  ASSERT_EQ(Country("AAA")->GetRelation(Tag("BBB"))->GetWar(), nullptr);
  // Here too the fleet has not moved. Peace alone must open both ports and bring the blockaded
  // share from 1 back to 0.
  EXPECT_FALSE(Province(5)->IsBlockaded());
  EXPECT_FALSE(Province(6)->IsBlockaded());
  EXPECT_EQ(Country("BBB")->GetBlockadedPercent(), CFixedPoint());
}

TEST_F(ProvinceUnitsTest, BlockadersShareTheMonthsSpoilsBySubUnit)
{
  SScriptInput goods("fish = { base_price = 12 }\n");
  CTradeGoodsDataBase::AccessInstance()->InitFromFile(goods.TextReader().get());
  Province(5)->SetTradeGoods(CTradeGoodsDataBase::AccessInstance()->GetTradeGoods("fish"), false);
  Province(5)->CalculateModifier();
  ASSERT_EQ(Province(5)->GetTradeValue(), CFixedPoint(12));
  War("AAA", "BBB");
  // Two fleets of unequal size show that the share goes by ship: split by fleet, each would get
  // 0.375. Both belong to AAA, so its ledger collects the sum.
  NewUnit<CNavy>("AAA", 8, SUBUNIT_BIG_SHIP, 4);
  NewUnit<CNavy>("AAA", 8, SUBUNIT_BIG_SHIP, 6);
  ASSERT_TRUE(Province(5)->IsBlockaded());
  // The income is measured as a difference, so spoils already booked this month do not disturb the
  // result.
  CFixedPoint const before = Country("AAA")->GetLedger().GetThisMonthsIncome(INCOME_SPOILS);
  Province(5)->MonthlyUpdate();
  // 12 x 0.75 / 12 = 0.75 among 10 ships: 0.075 a ship, 0.3 and 0.45 for the two fleets.
  EXPECT_EQ(Country("AAA")->GetLedger().GetThisMonthsIncome(INCOME_SPOILS) - before, CFixedPoint::FromRaw(750));
  // The province must let go of the goods before the database that holds them is taken down.
  Province(5)->SetTradeGoods(nullptr, false);
  CTradeGoodsDataBase::UninitialiseInstance();
}

TEST_F(ProvinceUnitsTest, AnOwnerlessHarbourIsNeverBlockaded)
{
  War("AAA", "BBB");
  // Only the owner is cleared; BBB, the enemy of AAA, keeps control. This separates the two: being
  // at war with the controller is not enough to close a harbour without an owner.
  Province(5)->SetOwner(CCountryTag(), State().GetDate(), false);
  ASSERT_EQ(Province(5)->GetController(), Tag("BBB"));
  NewUnit<CNavy>("AAA", 8, SUBUNIT_BIG_SHIP);
  EXPECT_FALSE(Province(5)->IsBlockaded());
  EXPECT_TRUE(Province(6)->IsBlockaded());
  // The flag is cleared by hand so that the update has something to restore; otherwise the check
  // after it would pass even if the update did nothing.
  Province(6)->SetBlockaded(false);
  CProvince::UpdateAllBlockade(Tag("BBB"));
  EXPECT_TRUE(Province(6)->IsBlockaded()) << "every province BBB controls checks again";
  EXPECT_FALSE(Province(5)->IsBlockaded());
}

TEST_F(ProvinceUnitsTest, ThePlayersUnitsAreShownFirstAndOthersInOrderOfArrival)
{
  CPlayerIdler idler;
  State().SetPlayer(Tag("BBB"));
  // Set before the first unit arrives, so that every arrival below passes through the list of
  // shown units.
  Province(1)->SetGraphicsOwner(&idler);
  CArmy* first = NewUnit<CArmy>("AAA", 1, SUBUNIT_INFANTRY);
  CArmy* second = NewUnit<CArmy>("AAA", 1, SUBUNIT_INFANTRY);
  CArmy* third = NewUnit<CArmy>("AAA", 1, SUBUNIT_INFANTRY);
  CArmy* own = NewUnit<CArmy>("BBB", 1, SUBUNIT_INFANTRY);
  CArmy* late = NewUnit<CArmy>("AAA", 1, SUBUNIT_INFANTRY);
  auto name = [](CUnit* unit) { return std::string(unit->GetName().GetCharPtr()); };
  // Two orders are kept: GetUnits holds all units as they arrived, while the shown list puts the
  // player's unit at the head. The late foreign unit joins the end of both.
  EXPECT_EQ(Names(Province(1)->GetUnits()),
            name(first) + "," + name(second) + "," + name(third) + "," + name(own) + "," + name(late));
  EXPECT_EQ(Names(Province(1)->GetVisibleUnits()),
            name(own) + "," + name(first) + "," + name(second) + "," + name(third) + "," + name(late));
  // Toggling brings a unit to the head even before the player's own.
  Province(1)->ToggleInStack(third);
  EXPECT_EQ(Province(1)->GetVisibleUnits().GetHeadData(), third);
  // The new army stands in province 2, so province 1 has no entry for it to bring forward.
  Province(1)->ToggleFriendlyInStack(NewUnit<CArmy>("AAA", 2, SUBUNIT_INFANTRY));
  EXPECT_EQ(Province(1)->GetVisibleUnits().GetHeadData(), third) << "a unit shown elsewhere changes nothing";

  std::string const before = Names(Province(1)->GetVisibleUnits());
  Province(1)->RemoveUnit(NewUnit<CArmy>("AAA", 3, SUBUNIT_INFANTRY));
  EXPECT_EQ(Names(Province(1)->GetVisibleUnits()), before) << "removing a unit not listed";
  // The idler is a local of this test, so the province must drop it before the test returns.
  Province(1)->SetGraphicsOwner(nullptr);
}

// The kept owner of the units standing in a province answers as a walk of the list does, after
// every kind of change: arrivals, departures, a unit changing country where it stands or
// elsewhere, a fleet in port, the list forgotten.
TEST_F(ProvinceUnitsTest, TheKeptOwnerOfTheUnitsAnswersAsAWalkOfTheList)
{
  // The reference answer: walk the list and compare each unit. An empty list gives true for every
  // index, and the kept owner has to agree with that as well.
  auto const plain = [](CProvince const* province, int index) {
    for (CUnit const* unit : province->GetUnits())
      if (unit->GetCountry().GetIndex() != index)
        return false;
    return true;
  };
  int const a = Tag("AAA").GetIndex();
  int const b = Tag("BBB").GetIndex();
  CArmy* first = nullptr;
  CArmy* second = nullptr;
  CArmy* stranger = nullptr;
  CNavy* fleet = nullptr;
  struct SStep
  {
    char const* what;
    std::function<void()> act;
  };
  // The steps build on one another and must keep this order: a step uses the armies earlier steps
  // created, and the lambdas reach them through the references captured above.
  std::vector<SStep> const steps = {
      {"nobody there", [] {}},
      {"an army arrives", [&] { first = NewUnit<CArmy>("AAA", 2, SUBUNIT_INFANTRY); }},
      {"a second of the same country", [&] { second = NewUnit<CArmy>("AAA", 2, SUBUNIT_INFANTRY); }},
      {"another country's army arrives", [&] { stranger = NewUnit<CArmy>("BBB", 2, SUBUNIT_INFANTRY); }},
      {"it marches on", [&] { stranger->SetLocation(Province(3)); }},
      {"one changes country where it stands", [&] { second->SetCountry(Tag("BBB")); }},
      {"and back", [&] { second->SetCountry(Tag("AAA")); }},
      {"a unit elsewhere changes country", [&] { stranger->SetCountry(Tag("AAA")); }},
      {"it comes back", [&] { stranger->SetLocation(Province(2)); }},
      {"a foreign fleet in port", [&] { fleet = NewUnit<CNavy>("BBB", 2, SUBUNIT_BIG_SHIP); }},
      {"the fleet sails", [&] { fleet->SetLocation(Province(7)); }},
      {"both changed at once", [&] {
         // All three armies stand in province 2 by now. Two pass from AAA to BBB one after the
         // other, and so does the third, which takes the list from one plain owner through mixed
         // states to another.
         first->SetCountry(Tag("BBB"));
         second->SetCountry(Tag("BBB"));
         stranger->SetCountry(Tag("BBB"));
       }},
      {"one leaves the map", [&] { first->SetLocation(nullptr); }},
      {"the list is forgotten", [&] { Province(2)->ForgetUnits(); }},
      {"an army arrives after", [&] { NewUnit<CArmy>("AAA", 2, SUBUNIT_INFANTRY); }},
  };
  for (SStep const& step : steps)
  {
    step.act();
    // After each step all three provinces are asked, also those the step did not touch, so an
    // answer kept too long shows up at once. The step's text in the message tells which change
    // broke it.
    for (CProvince const* province : {Province(2), Province(3), Province(7)})
      for (int index : {a, b, 0})
        EXPECT_EQ(province->AllUnitsOf(index), plain(province, index))
            << step.what << ": province " << province->GetID() << ", country index " << index;
  }
}

// Records what the province asks the map to select.
class CSelectingIdler : public CPlayerIdler
{
public:
  // Keeps the last object asked for and does not own it. Null after a call means that nothing was
  // selected, provided the test cleared it before.
  void Select(CSelectable* object) override { m_pSelected = object; }
  CSelectable* m_pSelected = nullptr;
};

TEST_F(ProvinceUnitsTest, ABattleMessageSelectsThePlayersUnitOnItsSideElseOnTheOther)
{
  CSelectingIdler idler;
  // The selection goes to the game state's graphics owner; the two armies get the same idler
  // below.
  State().SetGraphicsOwner(&idler);
  War("AAA", "BBB");
  CArmy* defender = NewUnit<CArmy>("BBB", 4, SUBUNIT_INFANTRY, 3);
  CArmy* attacker = NewUnit<CArmy>("AAA", 4, SUBUNIT_INFANTRY, 3);
  defender->SetGraphicsOwner(&idler);
  attacker->SetGraphicsOwner(&idler);
  // The arrival is reported by hand, with the defender already in the province, and that starts
  // the battle.
  State().GetCombatManager().NewUnitArrived(attacker, Province(4));
  ASSERT_TRUE(Province(4)->HasCombat());
  // "one" goes into the message as the attacking side and "two" as the defending side. In the
  // second row AAA is named as defender, but only BBB stands there, so the search moves on to the
  // attackers.
  struct SCase
  {
    char const* player;
    char const* one;
    char const* two;
    CUnit* selected;
  } const cases[] = {
      {"BBB", "AAA", "BBB", defender},  // the player defends: his first defender
      {"AAA", "BBB", "AAA", attacker},  // defending with nothing left there: his first attacker
      {"AAA", "AAA", "BBB", attacker},  // the player attacks
  };
  for (SCase const& c : cases)
  {
    State().SetPlayer(Tag(c.player));
    // Cleared each round, or a selection left over from the previous case could pass for this one.
    idler.m_pSelected = nullptr;
    CMessage const message(nullptr, CList<CMessageValue>(), Tag(c.one), Province(4), Tag(c.two));
    // The method answers false even when it has selected a unit, so the result says nothing about
    // success; the recorded pointer does.
    EXPECT_FALSE(Province(4)->MessageSelectCombat(message));
    EXPECT_EQ(idler.m_pSelected, c.selected) << c.player << " as " << c.two;
  }
  // PIR is on neither side of the message, so both armies are left alone.
  State().SetPlayer(Tag("PIR"));
  idler.m_pSelected = nullptr;
  Province(4)->MessageSelectCombat(CMessage(nullptr, CList<CMessageValue>(), Tag("AAA"), Province(4), Tag("BBB")));
  EXPECT_EQ(idler.m_pSelected, nullptr) << "a message of others' battle selects nothing";
  // The battle ends here, while the armies in it and the world still exist.
  State().GetCombatManager().Clear();
}

TEST_F(ProvinceUnitsTest, BattleAndSiegeLinksAreWeak)
{
  // These shared pointers are the only owners. The province must not keep a battle alive, so
  // resetting the pointer here is enough to end its link.
  auto battle = std::make_shared<CLandCombat>();
  auto other = std::make_shared<CLandCombat>();
  Province(1)->SetCombat(battle);
  Province(1)->SetCombat(other);
  EXPECT_EQ(Province(1)->GetCombat(), battle) << "a second battle never replaces the first";
  battle.reset();
  EXPECT_FALSE(Province(1)->HasCombat()) << "the manager deleted the battle";
  // The place counts as free once the first battle is gone, so the battle refused earlier is
  // accepted now.
  Province(1)->SetCombat(other);
  EXPECT_EQ(Province(1)->GetCombat(), other);

  auto siege = std::make_shared<CLandCombat>();
  Province(1)->SetSiege(siege);
  EXPECT_TRUE(Province(1)->HasSiege());
  siege.reset();
  EXPECT_FALSE(Province(1)->HasSiege());
  EXPECT_EQ(Province(1)->GetAreaController(), Tag("AAA")) << "no siege: the controller";
}

TEST_F(ProvinceUnitsTest, TheOfferTakesTheCoresPreferredTypesStrongestFirst)
{
  // The maneuver values 10, 9, 8 and 7 fix the ranking, so the expected order follows from them
  // and not from the order of creation.
  CSubUnitDefinition* foot = CMilitaryWorld::AddType("pikemen", "type = infantry\nmaneuver = 10\n");
  CSubUnitDefinition* horse = CMilitaryWorld::AddType("lancers", "type = cavalry\nmaneuver = 9\n");
  CSubUnitDefinition* foot2 = CMilitaryWorld::AddType("archers", "type = infantry\nmaneuver = 8\n");
  CSubUnitDefinition* horse2 = CMilitaryWorld::AddType("hussars", "type = cavalry\nmaneuver = 7\n");
  CSubUnitDefinition const* guns = CMilitaryWorld::Type(SUBUNIT_ARTILLERY);
  EXPECT_EQ(Keys(Province(1)->GetBuildableUnits()), "") << "no cores: nothing, whatever the owner";

  Country("AAA")->SetSubunitTypePreferred(SUBUNIT_INFANTRY, foot);
  Country("AAA")->SetSubunitTypePreferred(SUBUNIT_CAVALRY, horse);
  Country("AAA")->SetSubunitTypePreferred(SUBUNIT_ARTILLERY, guns);
  Country("BBB")->SetSubunitTypePreferred(SUBUNIT_INFANTRY, foot);
  Country("BBB")->SetSubunitTypePreferred(SUBUNIT_CAVALRY, horse2);
  Province(1)->AddAsCore(Tag("AAA"), false);
  Province(1)->AddAsCore(Tag("BBB"), false);
  // AAA offers pikemen, lancers and bombard, BBB pikemen and hussars. With the double removed four
  // types are left, which all fit.
  EXPECT_EQ(Keys(Province(1)->GetBuildableUnits()), "pikemen,lancers,hussars,bombard")
      << "the infantry both prefer is offered once";

  Country("BBB")->SetSubunitTypePreferred(SUBUNIT_INFANTRY, foot2);
  // Now five types compete for four places. Ranked, the fourth would be the hussars with 7, but
  // then no artillery would be offered, so the bombard takes that place.
  EXPECT_EQ(Keys(Province(1)->GetBuildableUnits()), "pikemen,lancers,archers,bombard")
      << "five collected: the fourth place goes to the artillery still missing";
  EXPECT_TRUE(Province(1)->IsUnitBuildable(foot2));
  EXPECT_FALSE(Province(1)->IsUnitBuildable(CMilitaryWorld::Type(SUBUNIT_BIG_SHIP)));

  Country("AAA")->SetSubunitTypePreferred(SUBUNIT_BIG_SHIP, CMilitaryWorld::Type(SUBUNIT_BIG_SHIP));
  EXPECT_EQ(Keys(Province(1)->GetBuildableShips()), "") << "a landlocked province builds no ships";
  // Province 2 has no core here and still offers the ship AAA prefers, so ships do not depend on
  // cores as land types do.
  EXPECT_EQ(Keys(Province(2)->GetBuildableShips()), "carrack");
}

// The in-place offer is filled afresh by every call: one reused after a richer province, and
// the ranking after five collected types, give what a first call gives.
TEST_F(ProvinceUnitsTest, TheOfferInPlaceIsTheListedOfferAfterAnyCallBefore)
{
  CSubUnitDefinition* foot = CMilitaryWorld::AddType("pikemen", "type = infantry\nmaneuver = 10\n");
  CSubUnitDefinition* horse = CMilitaryWorld::AddType("lancers", "type = cavalry\nmaneuver = 9\n");
  CSubUnitDefinition* foot2 = CMilitaryWorld::AddType("archers", "type = infantry\nmaneuver = 8\n");
  CSubUnitDefinition* horse2 = CMilitaryWorld::AddType("hussars", "type = cavalry\nmaneuver = 7\n");
  Country("AAA")->SetSubunitTypePreferred(SUBUNIT_INFANTRY, foot);
  Country("AAA")->SetSubunitTypePreferred(SUBUNIT_CAVALRY, horse);
  Country("AAA")->SetSubunitTypePreferred(SUBUNIT_ARTILLERY, CMilitaryWorld::Type(SUBUNIT_ARTILLERY));
  Country("BBB")->SetSubunitTypePreferred(SUBUNIT_INFANTRY, foot2);
  Country("BBB")->SetSubunitTypePreferred(SUBUNIT_CAVALRY, horse2);
  // Cores stay once added, so a later row sees those of earlier rows: the last one has both
  // countries in province 2 and gives the same four types as province 1.
  struct SStep
  {
    int province;
    char const* core;  // added before the call, none for null
    char const* expected;
  } const steps[] = {
      {1, "AAA", "pikemen,lancers,bombard"},
      {2, nullptr, ""},
      {1, "BBB", "pikemen,lancers,archers,bombard"},
      {2, "BBB", "archers,hussars"},
      {3, nullptr, ""},
      {1, nullptr, "pikemen,lancers,archers,bombard"},
      {2, "AAA", "pikemen,lancers,archers,bombard"},
  };
  // One object serves all calls on purpose. The second step finds no cores, so any type left from
  // the first would show as a wrong entry.
  CLandOffer offer;
  for (SStep const& step : steps)
  {
    if (step.core != nullptr)
      Province(step.province)->AddAsCore(Tag(step.core), false);
    Province(step.province)->GetBuildableUnits(offer);
    EXPECT_EQ(Keys(offer), step.expected) << "province " << step.province;
    // The list version is asked right after for the same province, so both ways of getting the
    // offer are held to one expected string.
    EXPECT_EQ(Keys(Province(step.province)->GetBuildableUnits()), step.expected) << "province " << step.province;
  }
}

TEST_F(ProvinceUnitsTest, TheFirstColonyUnderWayNamesTheColoniser)
{
  // The empty tag stands for no colony under way.
  EXPECT_EQ(Province(1)->GetCurrentColoniser(), CCountryTag());
  EXPECT_FALSE(Province(1)->HasConstruction());
  auto* colony = new CColonyConstruction();
  colony->SetCountry(Tag("BBB"));
  Province(1)->AddConstruction(colony);
  // The same construction is added twice; the province must list it once, or one colony would be
  // counted as two.
  Province(1)->AddConstruction(colony);
  EXPECT_EQ(Province(1)->GetConstructions().GetSize(), 1);
  EXPECT_EQ(Province(1)->GetCurrentColoniser(), Tag("BBB"));
  // A colony is a construction but not a military one, so this stays false although the list is no
  // longer empty.
  EXPECT_FALSE(Province(1)->HasMilitaryConstruction());
}

TEST_F(ProvinceUnitsTest, ARevoltRaisesCavalryInTheShareItsCostLeaves)
{
  CSubUnitDefinition const* foot = CMilitaryWorld::Type(SUBUNIT_INFANTRY);
  CSubUnitDefinition const* horse = CMilitaryWorld::Type(SUBUNIT_CAVALRY);
  Country("AAA")->SetSubunitTypePreferred(SUBUNIT_INFANTRY, foot);
  Country("AAA")->SetSubunitTypePreferred(SUBUNIT_CAVALRY, horse);
  Province(1)->AddAsCore(Tag("AAA"), false);
  int const infantry = Country("AAA")->GetBuildCost(SUBUNIT_INFANTRY, false).GetTruncated();
  // The costs are added first and cut afterwards. Cutting each one alone could lose a whole unit:
  // 10.5 and 20.5 make 31, not 30.
  int const both = (Country("AAA")->GetBuildCost(SUBUNIT_INFANTRY, false) +
                    Country("AAA")->GetBuildCost(SUBUNIT_CAVALRY, false)).GetTruncated();
  // Starting the index at 1 makes the count readable: one id for the army and seven for its
  // regiments lead to 9.
  CRevoltManager::SetRebelIDIndex(1);
  CRevoltManager::AccessInstance()->CreateRevolt(Province(1), 7);
  EXPECT_EQ(CRevoltManager::GetRebelIDIndex(), 9) << "the army and its seven regiments";
  CUnit const* rebels = nullptr;
  for (CUnit const* unit : Province(1)->GetUnits())
    if (unit->GetCountry() == Tag("REB"))
      rebels = unit;
  ASSERT_NE(rebels, nullptr);
  EXPECT_EQ(rebels->GetID().GetType(), CRevoltManager::REBEL_ID_TYPE);
  ASSERT_EQ(rebels->GetNumSubUnits(), 7);
  int mounted = 0;
  for (CSubUnit const* regiment : rebels->GetSubUnits())
    mounted += regiment->GetSubUnitType() == horse ? 1 : 0;
  int expected = 0;
  for (int i = 0; i < 7; ++i)
    expected += 7 * infantry > i * both ? 1 : 0;
  EXPECT_EQ(mounted, expected);
  // A size of 0 still raises an army with one regiment; these two ids take the index from 9 to 11.
  CRevoltManager::AccessInstance()->CreateRevolt(Province(1), 0);
  EXPECT_EQ(CRevoltManager::GetRebelIDIndex(), 11) << "a size below 1 raises one regiment";
  // Province 4 has no cores and so offers no types. The revolt has to stop before it takes an id,
  // which the unchanged index proves.
  CRevoltManager::AccessInstance()->CreateRevolt(Province(4), 3);
  EXPECT_EQ(CRevoltManager::GetRebelIDIndex(), 11) << "no cores, no unit types: no revolt";
}

TEST_F(ProvinceUnitsTest, APlayersCountryWithRevoltRisk1000RevoltsAtEveryCheck)
{
  Country("AAA")->SetSubunitTypePreferred(SUBUNIT_INFANTRY, CMilitaryWorld::Type(SUBUNIT_INFANTRY));
  // Without cores there would be no unit types and no revolt, whatever the risk.
  for (int id = 1; id <= 3; ++id)
    Province(id)->AddAsCore(Tag("AAA"), false);
  State().SetController(Tag("AAA"), CGameState::CONTROLLER_LOCAL);
  Province(2)->SetBaseRevoltRisk(CFixedPoint(1000), false);
  // The base risk works through the modifier, so it is recalculated before the check runs.
  Province(2)->CalculateModifier();
  // The size comes out as 2. The fractions are not pooled: 2.9 and 0.9 added first would make 3.8
  // and raise three regiments.
  Province(2)->SetBaseTax(CFixedPoint::FromRaw(2900), false);
  Province(2)->SetManpower(CFixedPoint::FromRaw(900), false);
  // The revolt takes the fortless province from the list being walked: every province of the
  // list as it stood still draws once.
  int const draws = m_pWorld->m_pLogger->Draws(27);
  CRevoltManager::AccessInstance()->DoRevoltCheck(Country("AAA"), 0);
  // Province 2 changes hands in the middle of the walk. A walk over the live list could skip the
  // province after it and draw twice instead of three times.
  EXPECT_EQ(m_pWorld->m_pLogger->Draws(27) - draws, 3) << "one draw per controlled province";
  int rebels = 0;
  for (CUnit const* unit : Province(2)->GetUnits())
    if (unit->GetCountry() == Tag("REB"))
    {
      ++rebels;
      EXPECT_EQ(unit->GetNumSubUnits(), 2) << "base tax 2.9 and manpower 0.9 make size 2";
    }
  EXPECT_EQ(rebels, 1);
  EXPECT_EQ(Province(2)->GetController(), Tag("REB")) << "an unfortified province falls at once";
  CRevoltManager::AccessInstance()->DoRevoltCheck(Country("AAA"), 0);
  // Province 2 now belongs to the rebels' control and is no longer walked, so provinces 1 and 3
  // add two draws to the first three.
  EXPECT_EQ(m_pWorld->m_pLogger->Draws(27) - draws, 5) << "the next check walks the two left";
}
