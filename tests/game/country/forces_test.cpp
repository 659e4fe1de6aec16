// A country's forces: force limits, the upkeep of its army and navy within and above them,
// morale and discipline, its strength and capacity for war, recruiting and building prices and
// permissions, and what changes of its units' models do; nothing here draws.
#include "ruleworld.h"

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/foundation/referenceobject.h"
#include "engine/foundation/system.h"
#include "game/country/countryforces.h"
#include "game/country/monarch.h"
#include "game/diplomacy/war.h"
#include "game/military/subunit.h"
#include "game/military/unit.h"
#include "game/military/unitlist.h"
#include "game/rules/building.h"
#include "game/rules/defines.h"
#include "game/rules/subunitdefinition.h"
#include "game/rules/technology.h"
#include "game/rules/timedmodifier.h"

namespace
{
// Builds small forces for AAA and its neighbours and checks the country's figures exactly, in
// fixed point with three decimals: Thousandths(7500) is 7.5. The fixture empties the base values
// and gives AAA provinces 1 to 4, so a test's limits and costs come from the taxes, modifiers and
// units it sets itself. Two table-driven tests apply a chain of changes and compare what a country
// keeps, its sums and its ordered units, with a fresh walk of its unit list. Units belong to the
// game state and have to be disbanded before the reference objects are cleaned up.
CFixedPoint Thousandths(int raw)
{
  return CFixedPoint::FromRaw(raw);
}

// Provinces 5 and 6 stay outside AAA's hands, and tests use them for foreign armies or as land
// where AAA may not recruit.
class ForcesTest : public RuleWorldTest
{
protected:
  void SetUp() override
  {
    RuleWorldTest::SetUp();
    // Paired with TotalCleanup in TearDown, so each test starts and ends its own set of reference
    // objects.
    CReferenceObject::TotalInit(0, 0);
    // The sample base values give every country force limits of its own: none here, so each
    // test sets exactly the values it means.
    AddStaticModifiers("base_values = { }\n");
    for (int id = 1; id <= 4; ++id)
      Own(id, "AAA");
    Country("AAA").SetCapital(1);
  }

  // The order matters: units go first, while the reference objects and the game state they were
  // created in still exist, and the world of the base class goes last.
  void TearDown() override
  {
    for (char const* tag : {"AAA", "BBB", "CCC", "DDD"})
      Disband(tag);
    // Some tests hand AAA to a local player, which changes prices, so control goes back to the
    // computer.
    State().SetController(Tag("AAA"), CCurrentGameState::CONTROLLER_AI);
    CReferenceObject::TotalCleanup();
    RuleWorldTest::TearDown();
  }

  // Every unit of the country deleted through the game state.
  static void Disband(char const* tag)
  {
    // The head is fetched anew on each pass because deleting a unit also takes it off this list;
    // that is what ends the loop.
    CUnitList* units = Country(tag).GetUnits();
    while (!units->IsEmpty())
      State().DeleteUnit(units->GetHeadData());
  }

  // Ownership and control change together, and the capital is left alone.
  void Own(int id, char const* tag)
  {
    m_Provinces[id]->SetOwner(Tag(tag), State().GetDate(), false);
    m_Provinces[id]->SetController(Tag(tag), State().GetDate(), false);
  }

  // A modifier the country holds for a year, its sum rebuilt.
  void Give(CCountry& country, std::string const& name, std::string const& values)
  {
    // The modifier is defined first and then looked up by name. The country's sum does not show it
    // until CalculateModifier has run. Modifiers given earlier in the same test stay in force and
    // add up with the new one.
    AddStaticModifiers(name + " = { " + values + " }\n");
    country.AddTemporaryModifier(name.c_str(), 365);
    country.CalculateModifier();
  }

  static CSubUnitDefinition const* Type(char const* name)
  {
    CSubUnitDefinition const* type = CSubUnitDataBase::AccessInstance()->GetSubUnit(name);
    // EXPECT is used because ASSERT needs a function that returns nothing. An unknown name
    // therefore fails the test but still returns null to the caller.
    EXPECT_NE(type, nullptr) << name;
    return type;
  }

  // An army (or navy) of the country in the province with `count` full sub-units of the type.
  template <class Unit>
  Unit* Raise(char const* tag, int province, char const* type, int count, bool mercenary = false)
  {
    // The unit is listed with the country while it is still empty and receives its sub-units
    // afterwards, so raising an army also exercises the renewal of the country's kept sums. The
    // caller gets a plain pointer; the unit is deleted through the game state.
    Unit* unit = new Unit();
    unit->Create(CUnit::GetNextID(), "");
    Country(tag).AddUnit(unit);
    for (int i = 0; i < count; ++i)
    {
      // The definition decides between a regiment and a ship. The cast gives both branches the
      // common base type that the conditional expression needs.
      CSubUnit* subUnit = Type(type)->IsRegiment() ? static_cast<CSubUnit*>(new CRegiment()) : new CShip();
      subUnit->Create(CUnit::GetNextID(), "");
      subUnit->SetSubUnitType(Type(type));
      subUnit->SetMercenary(mercenary);
      unit->AddSubUnit(subUnit);
    }
    unit->SetLocation(m_Provinces[province]);
    return unit;
  }

  static void ReadInto(CPersistent& object, std::string const& text)
  {
    // The blob backs the memory file that the reader works on, so it has to live until Read
    // returns.
    CBlob blob;
    blob.Append(text.data(), static_cast<unsigned long>(text.size()));
    CReader reader(new CTextLexer(new CMemoryFile(&blob, false, FILE_TYPE_TEXT)), "UNNAMED_SESSION");
    object.Read(reader);
  }

  static CFixedPoint Define(MilitaryDefines define) { return CDefines::AccessInstance()->GetValue(define); }

  // One military define set; the others keep their values.
  static void SetMilitary(MilitaryDefines define, char const* value)
  {
    // The group is written out as a plain list whose values are told apart by position, so the
    // whole list is needed to change one of them. The others are written back as they stand.
    std::string list = "military = {";
    for (int i = 0; i < MILITARY_DEFINES_COUNT; ++i)
      list += " " + (i == define ? std::string(value) : Define(MilitaryDefines(i)).ToText().GetStdString());
    ReadInto(*CDefines::AccessInstance(), list + " }\n");
  }
};

// The base limit is a quarter of the base tax of the provinces the country both owns and controls.
TEST_F(ForcesTest, ForceLimitsFollowTheBaseTaxAndTheModifiers)
{
  CCountry& country = Country("BBB");
  country.CalculateModifier();
  country.CalcMaxManpower();
  // BBB has no province, so its limits and manpower come out at the minimum of 1 instead of 0.
  EXPECT_EQ(country.GetLandForceLimit(), CFixedPoint(1));
  EXPECT_EQ(country.GetNavalForceLimit(), CFixedPoint(1));
  EXPECT_EQ(country.GetMaxManpower(), CFixedPoint(1));

  CCountry& aaa = Country("AAA");
  for (int id = 1; id <= 3; ++id)
    m_Provinces[id]->SetBaseTax(CFixedPoint(10), false);
  // Leaves the three taxes of 10 as the whole base: 30 / 4 = 7.5.
  m_Provinces[4]->SetBaseTax(CFixedPoint(0), false);
  Give(aaa, "levies", "land_forcelimit = 2 land_forcelimit_modifier = 0.5 naval_forcelimit = 1");
  EXPECT_EQ(aaa.GetBaseForceLimit(), Thousandths(7500));
  // The flat bonus is added before the percentage: (7.5 + 2) x 1.5 = 14.25. The naval limit has
  // just its flat bonus: 7.5 + 1 = 8.5.
  EXPECT_EQ(aaa.GetLandForceLimit(), Thousandths(14250));
  EXPECT_EQ(aaa.GetNavalForceLimit(), Thousandths(8500));
  // A province held by another counts for neither.
  m_Provinces[3]->SetController(Tag("BBB"), State().GetDate(), false);
  // Occupation alone is enough to lose the share, although AAA still owns province 3: 20 / 4 = 5.
  EXPECT_EQ(aaa.GetBaseForceLimit(), CFixedPoint(5));
  std::string const text = aaa.GetLandForceLimitDescr().GetStdString();
  // rfind with position 0 tests the beginning of the text, so the base has to be the first line;
  // the text is printed on failure.
  EXPECT_EQ(text.rfind("BASE 5\n", 0), 0u) << text;
}

TEST_F(ForcesTest, UpkeepGrowsAboveTheLimitAndHalvesAtTheLowestSlider)
{
  CCountry& country = Country("AAA");
  for (int id = 1; id <= 4; ++id)
    m_Provinces[id]->SetBaseTax(CFixedPoint(10), false);
  country.CalculateModifier();
  // Four provinces with a tax of 10 give 40 / 4 = 10, the limit that the 20 regiments below exceed
  // twofold.
  ASSERT_EQ(country.GetLandForceLimit(), CFixedPoint(10));
  // Without an army the upkeep and the surcharge are both zero, even at the full slider.
  EXPECT_EQ(country.GetLandMaintenance(CFixedPoint(1)), CFixedPoint());
  EXPECT_EQ(country.GetLandMaintenanceExtraFactor(), CFixedPoint());

  Raise<CArmy>("AAA", 1, "militia", 12);
  Raise<CArmy>("AAA", 2, "militia", 8);
  Raise<CNavy>("AAA", 1, "carrack", 2);
  // A full militia regiment counts as 1, so the two armies of 12 and 8 make 20.
  EXPECT_EQ(country.GetTotalMen(), CFixedPoint(20));
  EXPECT_EQ(country.GetTotalShips(), CFixedPoint(2));
  CFixedPoint const core = country.GetLandMaintenanceCore();
  CFixedPoint const infantry = country.GetBuildCost(SUBUNIT_INFANTRY, false);
  // The expected value uses the same grouping as the upkeep itself, with the define divided by
  // twelve first. Fixed point drops digits at each division, so another order could miss an exact
  // match.
  EXPECT_EQ(core, CFixedPoint(20) * infantry *
                      (CDefines::AccessInstance()->GetValue(ECONOMY_LAND_UPKEEP) / CFixedPoint(12)));
  // At twice the limit the surcharge is half of the core, so the full slider costs 1.5 times the
  // core.
  EXPECT_EQ(country.GetLandMaintenanceExtraFactor(), Thousandths(500));
  EXPECT_EQ(country.GetLandMaintenance(CFixedPoint(1)), core + core * Thousandths(500));
  // The lowest slider halves the whole bill, surcharge included: 1.5 x 0.5 leaves 0.75 of the
  // core.
  EXPECT_EQ(country.GetLandMaintenance(CFixedPoint()), (core + core * Thousandths(500)) * Thousandths(500));
  // Two ships within the naval limit of 10.
  EXPECT_EQ(country.GetNavalMaintenanceExtraFactor(), CFixedPoint());
  EXPECT_GT(country.GetNavalMaintenanceCore(), CFixedPoint());
}

TEST_F(ForcesTest, AMercenaryRegimentWeighsTwoInTheUpkeep)
{
  CCountry& country = Country("AAA");
  country.CalculateModifier();
  // Ten hired regiments equal twenty regular ones just while this weight is 2, so the define is
  // checked first.
  ASSERT_EQ(Define(MILITARY_MERCENARY_UPKEEP), CFixedPoint(2));
  Raise<CArmy>("AAA", 1, "militia", 10, true);
  CFixedPoint const mercenaries = country.GetLandMaintenanceCore();
  // The hired army has to go, or its weight would be counted in the second figure as well.
  Disband("AAA");
  Raise<CArmy>("AAA", 1, "militia", 20);
  EXPECT_EQ(country.GetLandMaintenanceCore(), mercenaries);
  // Keeps the equality above from passing on two zeros.
  EXPECT_GT(mercenaries, CFixedPoint());
}

// The kept sums of two countries' forces against fresh walks of their units, after each change
// that must renew one, both or neither; every change is made just after the kept sums were read.
// Units keep sums of their own, so a row may prepare what a later one finds kept.
TEST_F(ForcesTest, TheKeptForcesFollowEveryChangeOfTheUnits)
{
  CCountry& country = Country("AAA");
  CCountry& rival = Country("BBB");
  CArmy* army = Raise<CArmy>("AAA", 1, "militia", 3);
  CArmy* second = Raise<CArmy>("AAA", 2, "militia", 2);
  CNavy* navy = Raise<CNavy>("AAA", 1, "carrack", 2);
  CArmy* other = Raise<CArmy>("BBB", 2, "militia", 2);
  // Filled by rows of the table and used by later ones. The rows therefore form one running story
  // and cannot be reordered or removed singly.
  CArmy* raised = nullptr;
  CArmy* empty = nullptr;
  CNavy* fleet = nullptr;
  // Lists an army without sub-units, which must not move any sum.
  auto listEmpty = [&country] {
    CArmy* unit = new CArmy();
    unit->Create(CUnit::GetNextID(), "");
    country.AddUnit(unit);
    return unit;
  };
  auto first = [](CUnit* unit) { return unit->GetSubUnits().GetHeadData(); };
  // Moves the last sub-unit in two separate steps, removal and addition, unlike TakeSubUnit, which
  // hands it over in one call. Both ways appear in the table.
  auto move = [](CUnit* from, CUnit* to) {
    CSubUnit* moved = from->GetSubUnits().GetTailData();
    from->RemoveSubUnit(moved);
    to->AddSubUnit(moved);
  };
  struct SChange
  {
    char const* name;
    // Tags are searched for as substrings: "AAA BBB" names both countries, and an empty string
    // says that neither sum moves.
    char const* renewed; // the tags whose sum the change moves
    std::function<void()> apply;
  };
  // The steps capture the locals by reference, so each one sees the pointers as earlier rows left
  // them. The army, for instance, starts with 3 regiments, goes to 4 and back to 3, and is down to
  // 1 after the two transfers to the second army.
  std::vector<SChange> const changes = {
      {"a regiment's strength", "AAA", [&] { first(army)->SetStrength(Thousandths(400)); }},
      {"a strength set as it was", "", [&] { first(army)->SetStrength(Thousandths(400)); }},
      {"a ship's damage applied", "AAA", [&] { first(navy)->TakeDamage(Thousandths(300), CFixedPoint());
                                                // Taking and applying the damage belong to one row.
                                                // The next row applies again with no damage pending
                                                // and must change nothing.
                                                first(navy)->ApplyDamage(); }},
      {"no damage applied", "", [&] { first(navy)->ApplyDamage(); }},
      {"a regiment hired", "AAA", [&] { first(army)->SetMercenary(true); }},
      {"the hire's weight", "AAA", [&] { SetMilitary(MILITARY_MERCENARY_UPKEEP, "3"); }},
      {"the hired regiment weakened", "AAA", [&] { first(army)->SetStrength(Thousandths(300)); }},
      {"a regiment's kind", "AAA", [&] { first(army)->SetSubUnitType(Type("knights")); }},
      {"a regiment raised", "AAA", [&] { CSubUnit* added = new CRegiment();
                                          added->SetSubUnitType(Type("militia"));
                                          army->AddSubUnit(added); }},
      {"a regiment disbanded", "AAA", [&] { CSubUnit* gone = army->GetSubUnits().GetTailData();
                                             // A removed sub-unit no longer belongs to the army,
                                             // so the step deletes it itself.
                                             army->RemoveSubUnit(gone);
                                             delete gone; }},
      {"a regiment read", "AAA", [&] { ReadInto(*first(army), "strength = 0.250\n"); }},
      {"a regiment moved to our other army", "", [&] { move(army, second); }},
      {"the moved regiment weakened", "AAA", [&] { second->GetSubUnits().GetTailData()->SetStrength(Thousandths(100)); }},
      // Takes between our units leave the kept sum as it is; what they touch renews it later.
      {"a regiment taken by our other army", "", [&] { second->TakeSubUnit(*army, army->GetSubUnits().GetTailData()); }},
      {"the taken regiment weakened", "AAA", [&] { second->GetSubUnits().GetTailData()->SetStrength(Thousandths(350)); }},
      {"the giving army weakened", "AAA", [&] { first(army)->SetStrength(Thousandths(450)); }},
      {"an empty army listed", "", [&] { empty = listEmpty(); }},
      {"a regiment taken into the empty army", "", [&] { empty->TakeSubUnit(*second, second->GetSubUnits().GetTailData()); }},
      {"its regiment weakened", "AAA", [&] { first(empty)->SetStrength(Thousandths(150)); }},
      {"the army merged into our other army", "", [&] { second->TakeAllSubUnits(*empty); }},
      {"the emptied army deleted", "", [&] { State().DeleteUnit(empty); }},
      {"an empty army taken off the list", "", [&] { empty = listEmpty();
                                                     // Taken off the list but not deleted: the next row
                                                     // fills this army while no country lists it, and the
                                                     // row after that lists it again.
                                                     country.RemoveUnit(empty); }},
      {"a regiment taken off the list", "AAA", [&] { empty->TakeSubUnit(*second, second->GetSubUnits().GetTailData()); }},
      {"the army back on the list", "AAA", [&] { country.AddUnit(empty); }},
      {"an empty army listed twice", "", [&] { CArmy* twice = listEmpty();
                                               // The same army now stands in the list twice, so
                                               // what it holds counts twice. A regiment it takes
                                               // from another of our armies therefore raises the
                                               // sum, and dropping one listing lowers it again.
                                               country.AddUnit(twice);
                                               raised = twice; }},
      {"a regiment taken into the army listed twice", "AAA", [&] { raised->TakeSubUnit(*second, first(second)); }},
      {"one of its listings taken off", "AAA", [&] { country.RemoveUnit(raised); }},
      {"an army listed twice and summed", "AAA", [&] { country.AddUnit(empty); }},
      {"a regiment taken from the army listed twice", "AAA", [&] { second->TakeSubUnit(*empty, first(empty)); }},
      {"an empty listing of the two taken off", "", [&] { country.RemoveUnit(empty); }},
      {"a regiment taken by the rival's army", "AAA BBB", [&] { other->TakeSubUnit(*second, first(second)); }},
      {"a ship moved into a fleet raised empty", "", [&] { fleet = new CNavy();
                                                            country.AddUnit(fleet);
                                                            move(navy, fleet); }},
      {"the fleet merged back ship by ship", "", [&] { navy->TakeAllSubUnits(*fleet); }},
      {"the emptied fleet deleted", "", [&] { State().DeleteUnit(fleet); }},
      {"an army raised", "AAA", [&] { raised = Raise<CArmy>("AAA", 3, "militia", 2, true); }},
      {"its regiment weakened off the list", "AAA", [&] { country.RemoveUnit(raised);
                                                           // The strength changes while no country lists the
                                                           // army, so adding it back has to bring in the new
                                                           // value, not the one it left with.
                                                           first(raised)->SetStrength(Thousandths(500));
                                                           country.AddUnit(raised); }},
      {"an army taken off the list", "AAA", [&] { country.RemoveUnit(raised); }},
      {"the army put back", "AAA", [&] { country.AddUnit(raised); }},
      {"a rival's regiment weakened", "BBB", [&] { first(other)->SetStrength(Thousandths(600)); }},
      {"a rival's army joins", "AAA BBB", [&] { rival.RemoveUnit(other);
                                                // The army leaves one list before it joins the
                                                // other, so it is counted by one country at a time.
                                                country.AddUnit(other); }},
      {"an army leaves for the rival", "AAA BBB", [&] { country.RemoveUnit(army);
                                                       rival.AddUnit(army); }},
      {"the army that left weakened", "BBB", [&] { first(army)->SetStrength(Thousandths(200)); }},
      {"a fleet deleted", "AAA", [&] { State().DeleteUnit(navy); }},
      {"every unit disbanded", "AAA", [&] { Disband("AAA"); }},
  };
  for (SChange const& change : changes)
  {
    // Holds copies of both sums from just before the change, in the order AAA, BBB that the checks
    // below count through.
    std::vector<SCountryForces> kept;
    for (CCountry* at : {&country, &rival})
    {
      // Reading the sum here makes the country compute and keep it, so a change that fails to
      // renew it shows up as a stale value afterwards.
      kept.push_back(at->GetForces());
      ASSERT_TRUE(kept.back() == SCountryForces::Sum(*at->GetUnits(), Define(MILITARY_MERCENARY_UPKEEP)))
          << "before " << change.name;
    }
    change.apply();
    // Read again after the change, because one row raises the weight of hired regiments to 3.
    CFixedPoint const weight = Define(MILITARY_MERCENARY_UPKEEP);
    std::size_t at = 0;
    for (CCountry* one : {&country, &rival})
    {
      SCountryForces const fresh = SCountryForces::Sum(*one->GetUnits(), weight);
      // Decides from the row's tags whether this country's sum was expected to move.
      bool const renewed = std::string(change.renewed).find(one->GetTag().GetTag()) != std::string::npos;
      // Checks the table itself: a fresh sum must differ from the copy exactly where the row says
      // so. A row whose change had no effect would otherwise prove nothing.
      EXPECT_EQ(!(fresh == kept[at++]), renewed) << change.name << " in " << one->GetTag().GetTag();
      // The check the test exists for: the country's kept sum matches a new walk of its units
      // after the change.
      EXPECT_TRUE(one->GetForces() == fresh) << change.name;
      EXPECT_EQ(one->GetTotalMen(), fresh.Men()) << change.name;
      EXPECT_EQ(one->GetTotalShips(), fresh.Ships()) << change.name;
      // The kept counts by kind against the plain count of the units' sub-units.
      CUnitList const& units = *one->GetUnits();
      for (int type = 0; type < SUBUNIT_TYPE_COUNT; ++type)
        EXPECT_EQ(one->GetForces().count[type], units.GetCount(static_cast<SubUnitType>(type)))
            << change.name << " kind " << type;
      // Land sub-units are the three regiment kinds; ships are left out.
      EXPECT_EQ(one->GetForces().LandSubUnits(),
                units.GetCount(SUBUNIT_INFANTRY) + units.GetCount(SUBUNIT_CAVALRY) + units.GetCount(SUBUNIT_ARTILLERY))
          << change.name;
    }
  }
}

// A country answers from an ordered list of units and a membership test of its own, and both have
// to agree with the unit list after each step. The steps build on one another: after the first
// five the list reads fleet, first, second.
TEST_F(ForcesTest, TheUnitsInOrderFollowTheListThroughEveryChange)
{
  CCountry& country = Country("AAA");
  CArmy* first = Raise<CArmy>("AAA", 1, "militia", 1);
  CArmy* second = Raise<CArmy>("AAA", 2, "militia", 1);
  CNavy* fleet = Raise<CNavy>("AAA", 1, "carrack", 1);
  // Starts on BBB's list, so that AAA can be asked to remove a unit it does not hold, which must
  // leave its list unchanged.
  CArmy* stranger = Raise<CArmy>("BBB", 3, "militia", 1);
  CUnitList& list = *country.GetUnits();
  struct SChange
  {
    char const* name;
    std::function<void()> apply;
  };
  std::vector<SChange> const changes = {
      {"a unit from the middle", [&] { country.RemoveUnit(second); }},
      {"a unit the list does not hold", [&] { country.RemoveUnit(stranger); }},
      {"a unit listed twice", [&] { country.AddUnit(first); }},
      {"the first of the two taken out", [&] { country.RemoveUnit(first); }},
      {"a unit back at the end", [&] { country.AddUnit(second); }},
      // The locked list keeps the node, marked, until Unlock purges it.
      {"a removal from the locked list", [&] { list.Lock();
                                               // The list stays locked over this row and the next,
                                               // so both checks run while it holds a marked node
                                               // that a walk must skip.
                                               country.RemoveUnit(fleet); }},
      {"an addition to the locked list", [&] { Country("BBB").RemoveUnit(stranger);
                                               // Taken off BBB's list first, so the army does not
                                               // end up with two countries.
                                               country.AddUnit(stranger); }},
      {"the list unlocked", [&] { list.Unlock(); }},
      {"a unit deleted by the game", [&] { State().DeleteUnit(second); }},
      {"every unit disbanded", [&] { Disband("AAA"); }},
      {"a unit raised afresh", [&] { Raise<CArmy>("AAA", 1, "militia", 1); }},
  };
  for (SChange const& change : changes)
  {
    change.apply();
    // A plain walk of the list is the reference, duplicates and order included.
    std::vector<CUnit*> listed;
    for (CUnit* unit : list)
      listed.push_back(unit);
    EXPECT_EQ(country.UnitsInOrder(), listed) << change.name;
    // The two answers are compared with each other and not with a fixed value. Some of these units
    // are deleted by the last rows, and a newly raised army may even receive the address of one of
    // them.
    for (CUnit* unit : {static_cast<CUnit*>(first), static_cast<CUnit*>(fleet), static_cast<CUnit*>(stranger)})
      EXPECT_EQ(country.ListsUnit(unit), list.Contains(unit)) << change.name;
  }
  // The fleet nobody lists goes with another country's units.
  Country("BBB").AddUnit(fleet);
}

TEST_F(ForcesTest, TheDailyWalkReachesEveryUnitOnceAndTakesOutTheEmptyArmies)
{
  // The walk fetches up to four units ahead while none was taken out, and searches the list
  // once one was: lists shorter and longer than that, with empty armies at every place.
  struct SCase
  {
    int units;
    // Positions, counted from 0, of the armies raised without a regiment.
    std::vector<int> empty;
  };
  std::vector<SCase> const cases = {
      {1, {}}, {1, {0}}, {4, {}}, {4, {3}}, {5, {0}}, {6, {5}}, {9, {1}}, {9, {4, 8}}, {9, {6}}, {12, {0, 1, 2}},
  };
  CCountry& country = Country("AAA");
  // The country's day walks its units last; a ruler crowned today neither dies nor draws.
  CMonarch ruler;
  // The ruler has to be in place before the first DailyUpdate, and the same one serves all cases.
  country.SetCurrentMonarch(&ruler, true);
  for (SCase const& c : cases)
  {
    std::vector<CUnit*> kept;
    // The armies are spread over provinces 1 to 4 in turn. For 9 units with 4 and 8 empty, the
    // seven at 0 to 3 and 5 to 7 go into the kept list, in that order.
    for (int i = 0; i < c.units; ++i)
    {
      bool const empty = std::find(c.empty.begin(), c.empty.end(), i) != c.empty.end();
      CArmy* army = Raise<CArmy>("AAA", 1 + i % 4, "militia", empty ? 0 : 1);
      // At home the daily update ends an exile: the mark of a unit it reached.
      army->SetExiled(true);
      if (!empty)
        kept.push_back(army);
    }
    country.DailyUpdate();
    std::string const what = std::to_string(c.units) + " units, " + std::to_string(c.empty.size()) + " empty";
    // Comparing whole vectors shows that the empty armies are gone, that no other army went with
    // them and that the order held.
    EXPECT_EQ(country.UnitsInOrder(), kept) << what;
    for (size_t i = 0; i < kept.size(); ++i)
      EXPECT_FALSE(kept[i]->IsExiled()) << what << ", unit " << i << " kept";
    // The survivors are cleared away so that the next case starts with an empty list and its
    // positions count from 0.
    Disband("AAA");
  }
  // Releases the local ruler before he goes out of scope.
  country.SetCurrentMonarch(nullptr, false);
}

// A second game in the process numbers its countries as the first did: the kept sums of the
// first are none of the second's.
TEST_F(ForcesTest, ANewGameSumsItsOwnForces)
{
  Raise<CArmy>("AAA", 1, "militia", 3);
  // Reading the total makes the first game compute and keep its sum; without that there would be
  // nothing to carry over by mistake.
  CFixedPoint const before = Country("AAA").GetTotalMen();
  ASSERT_EQ(before, CFixedPoint(3));
  // The fixture is torn down and set up by hand to get a second game within one test. The
  // framework's own TearDown then closes that second game.
  TearDown();
  m_Provinces.RemoveAll();
  SetUp();
  Raise<CArmy>("AAA", 1, "militia", 1);
  // One regiment in the new game: a sum left from the first would give 3.
  EXPECT_EQ(Country("AAA").GetTotalMen(), CFixedPoint(1));
}

TEST_F(ForcesTest, MoraleAndDisciplineHaveTheirFloors)
{
  CCountry& country = Country("AAA");
  Give(country, "rabble", "discipline = -1.5 land_morale = -5");
  // Discipline starts from 1, so -1.5 would make it -0.5; it is held at 0.01. Morale is held at
  // 0.1 in the same way.
  EXPECT_EQ(country.GetDiscipline(), Thousandths(10));
  EXPECT_EQ(country.GetLandMorale(), Thousandths(100));
  Give(country, "drill", "discipline = 2");
  // The floor applies to the result and not to the running sum, as both modifiers count in full: 1
  // - 1.5 + 2 = 1.5.
  EXPECT_EQ(country.GetDiscipline(), Thousandths(1500));
}

TEST_F(ForcesTest, CapacityForWarWeighsTheSidesTheCapitalAndExhaustion)
{
  CCountry& country = Country("AAA");
  // At peace, with its capital in hand and no exhaustion, a country has the full 100.
  EXPECT_EQ(country.CalcCapacityForWar(), 100);
  m_Provinces[1]->SetController(Tag("BBB"), State().GetDate(), false);
  // A capital held by someone else costs a quarter.
  EXPECT_EQ(country.CalcCapacityForWar(), 75);
  m_Provinces[1]->SetController(Tag("AAA"), State().GetDate(), false);
  country.AddWarExhaustion(Thousandths(4500));
  // The 78 agrees with five points lost for each point of exhaustion: 100 - 22.5 = 77.5, taken to
  // the even 78 just as the 34.5 further down is taken to 34.
  EXPECT_EQ(country.CalcCapacityForWar(), 78);
  // Brings exhaustion back to zero, so the war figures below depend on the sides alone.
  country.AddWarExhaustion(-country.GetWarExhaustion());

  // CCC fights at AAA's side in two wars, BBB against it in both; neither borders AAA, so each
  // counts a fifth of its power (10 regiments under a ruler of military skill 3, with the
  // sample infantry shock of 0.5: 19.5): the ally once (3.9), the enemy in each war (3.9 + 3.9).
  Raise<CArmy>("CCC", 5, "militia", 10);
  Raise<CArmy>("BBB", 6, "militia", 10);
  ASSERT_EQ(Country("CCC").GetMilitaryPower(), Thousandths(19500));
  // The game's running wars: (10 + 3.9) / (10 + 7.8) = 0.780, x 100.
  std::vector<std::unique_ptr<CWar>> wars;
  // The test owns the wars and the game's list holds plain pointers to them. Each war therefore
  // has to be disbanded, which takes it off that list, before the vector is cleared.
  auto declare = [&](std::initializer_list<char const*> attackers, std::initializer_list<char const*> defenders) {
    wars.push_back(std::make_unique<CWar>());
    State().GetCurrentWars().Append(wars.back().get());
    for (char const* tag : attackers)
      wars.back()->AddAttacker(Tag(tag), false, false);
    for (char const* tag : defenders)
      wars.back()->AddDefender(Tag(tag), false, false);
  };
  // AAA attacks in one war and defends in the other, so its side has to be found by membership and
  // not by role.
  declare({"AAA", "CCC"}, {"BBB"});
  declare({"BBB"}, {"AAA", "CCC"});
  EXPECT_EQ(country.CalcCapacityForWar(), 78);
  // A war AAA does not fight counts nothing.
  declare({"BBB"}, {"DDD"});
  EXPECT_EQ(country.CalcCapacityForWar(), 78);
  for (std::unique_ptr<CWar>& war : wars)
    war->Disband();
  wars.clear();
  EXPECT_TRUE(State().GetCurrentWars().IsEmpty());
  EXPECT_EQ(country.CalcCapacityForWar(), 100);
  // A fifth of 48.5 x 1.3 x 1.5 is 18.915; 10 / 28.915 = 0.345: 34.5 goes to the even 34.
  Disband("BBB");
  // 49 regiments with the last at half strength weigh 48.5, and 48.5 x 1.3 x 1.5 = 94.575.
  Raise<CArmy>("BBB", 6, "militia", 49)->GetSubUnits().GetTailData()->SetStrength(Thousandths(500));
  ASSERT_EQ(Country("BBB").GetMilitaryPower(), Thousandths(94575));
  // This form of the call takes the sides as an argument, so a war can be weighed without being
  // among the game's running wars.
  CCountry::SWarSides alone;
  alone.attackers.Append(Tag("AAA"));
  alone.defenders.Append(Tag("BBB"));
  EXPECT_EQ(country.CalcCapacityForWar({alone}), 34);
  // Without a province of its own a country has no capacity at all.
  EXPECT_EQ(Country("DDD").CalcCapacityForWar(), 0);
}

TEST_F(ForcesTest, RecruitingTakesAtLeastADayAndBuildingsCostTheComputerLess)
{
  CCountry& country = Country("AAA");
  // The define is a fixed-point number, while build times are whole days.
  int const days = Define(MILITARY_BUILD_TIME_FIRST).GetTruncated();
  EXPECT_EQ(country.GetBuildTime(SUBUNIT_INFANTRY, m_Provinces[1]), days);
  AddStaticModifiers("fast_drill = { regiment_recruit_speed = -1 }\n");
  m_Provinces[2]->AddTemporaryModifier(new CTimedModifier(
      CStaticModifierDataBase::AccessInstance()->GetStaticModifier("fast_drill"), CQRVDate(CString("1460.1.1"))));
  // The timed modifier does not enter the province's sum until that sum is rebuilt.
  m_Provinces[2]->CalculateModifier();
  ASSERT_EQ(m_Provinces[2]->GetModifier().GetValue(MT_regiment_recruit_speed), CFixedPoint(-1));
  // A speed modifier of -1 would cut the time to zero; at least one day remains.
  EXPECT_EQ(country.GetBuildTime(SUBUNIT_INFANTRY, m_Provinces[2]), 1);
  // The same province builds a big ship in its normal time, since the modifier concerns regiments
  // alone.
  EXPECT_EQ(country.GetBuildTime(SUBUNIT_BIG_SHIP, m_Provinces[2]),
            Define(static_cast<MilitaryDefines>(MILITARY_BUILD_TIME_FIRST + 3)).GetTruncated());

  // A regiment from the country's own manpower never pays the hiring surcharge.
  EXPECT_EQ(country.GetBuildCost(SUBUNIT_INFANTRY, false), Define(MILITARY_BUILD_COST_FIRST));
  Give(country, "dear_builders", "build_cost = 0.1");
  // A building made just for this test, with its cost and time read from text as the rules would
  // be.
  CBuilding hall(CString("test_hall"), 99);
  ReadInto(hall, "cost = 500 time = 6");
  // The modifier gives 500 x 1.1 = 550, and the computer pays 0.4 of that: 220.
  EXPECT_EQ(country.GetBuildCost(&hall), Thousandths(220000));
  EXPECT_EQ(country.GetBuildTimeInMonth(&hall), 6);
  State().SetController(Tag("AAA"), CCurrentGameState::CONTROLLER_LOCAL);
  // Under a local player the same building costs the full 550.
  EXPECT_EQ(country.GetBuildCost(&hall), Thousandths(550000));
}

TEST_F(ForcesTest, RecruitingNeedsTheProvinceMoneyAndManpowerForRegiments)
{
  CCountry& country = Country("AAA");
  CSubUnitDefinition const* militia = Type("militia");
  CSubUnitDefinition const* carrack = Type("carrack");
  // Money comes first, so the missing manpower is the one reason left for refusing the militia.
  // The carrack, which needs none, is allowed at once.
  country.ChangeTreasury(CFixedPoint(100));
  EXPECT_FALSE(country.CanBuild(m_Provinces[1], militia)) << "no manpower";
  EXPECT_TRUE(country.CanBuild(m_Provinces[1], carrack));
  country.SetManpower(CFixedPoint(1));
  EXPECT_TRUE(country.CanBuild(m_Provinces[1], militia));
  // Money and manpower are both there, so the refusal comes from the province.
  EXPECT_FALSE(country.CanBuild(m_Provinces[5], militia)) << "held by another";
  // Manpower stays at 1, so an empty treasury alone has to block the order.
  country.ChangeTreasury(-country.GetTreasury());
  EXPECT_FALSE(country.CanBuild(m_Provinces[1], militia)) << "no money";
}

TEST_F(ForcesTest, ANewInfantryModelRefitsHomeRegimentsOnly)
{
  CCountry& country = Country("AAA");
  CSubUnitDefinition const* militia = Type("militia");
  CSubUnitDefinition const* pikemen = Type("pikemen");
  // Set before any army exists, so the starting model refits nobody.
  country.SetSubunitTypePreferred(SUBUNIT_INFANTRY, militia);
  CArmy* home = Raise<CArmy>("AAA", 1, "militia", 2);
  CArmy* hired = Raise<CArmy>("AAA", 1, "militia", 1, true);
  // A morale of 2 serves as a marker: a refit resets it, so regiments that were left alone can be
  // recognised by it.
  for (CUnit* unit : {static_cast<CUnit*>(home), static_cast<CUnit*>(hired)})
    for (CSubUnit* subUnit : unit->GetSubUnits())
      subUnit->SetMorale(CFixedPoint(2));
  country.SetSubunitTypePreferred(SUBUNIT_INFANTRY, militia);
  EXPECT_EQ(home->GetSubUnits().GetHeadData()->GetMorale(), CFixedPoint(2)) << "the same model again changes nothing";
  country.SetSubunitTypePreferred(SUBUNIT_INFANTRY, pikemen);
  EXPECT_EQ(country.GetSubunitTypePreferred(SUBUNIT_INFANTRY), pikemen);
  for (CSubUnit const* subUnit : home->GetSubUnits())
  {
    EXPECT_EQ(subUnit->GetSubUnitType(), pikemen);
    // A refitted regiment starts over with no morale.
    EXPECT_EQ(subUnit->GetMorale(), CFixedPoint());
  }
  // The hired regiment stands in the same province, so it is its being hired that spares it both
  // the new model and the loss of morale.
  EXPECT_EQ(hired->GetSubUnits().GetHeadData()->GetSubUnitType(), militia);
  EXPECT_EQ(hired->GetSubUnits().GetHeadData()->GetMorale(), CFixedPoint(2));
}

TEST_F(ForcesTest, ShipsNeedATechnologyGroupOfAtLeastFourTenths)
{
  CCountry& country = Country("AAA");
  // The two groups lie one thousandth apart on either side of 0.4, which shows that the limit
  // itself is enough.
  CTechnologyGroup const low(CString("test_low"), 90, Thousandths(399));
  CTechnologyGroup const enough(CString("test_enough"), 91, Thousandths(400));
  country.SetTechnologyGroup(&low, false);
  EXPECT_FALSE(country.AllowedToBuildShips());
  country.SetTechnologyGroup(&enough, false);
  EXPECT_TRUE(country.AllowedToBuildShips());
  // The groups are local variables, so the country must stop pointing to them before the test
  // returns.
  country.SetTechnologyGroup(nullptr, false);
}

TEST_F(ForcesTest, UnitOrdersAskWhereTheUnitsStandAndWhatTheyAre)
{
  CCountry& country = Country("AAA");
  CArmy* first = Raise<CArmy>("AAA", 1, "militia", 1);
  CArmy* second = Raise<CArmy>("AAA", 1, "militia", 1);
  CArmy* away = Raise<CArmy>("AAA", 2, "militia", 1);
  CNavy* fleet = Raise<CNavy>("AAA", 1, "carrack", 1);
  CList<CUnit*> one;
  one.Append(first);
  // Merging takes at least two units, while a single one can already be reinforced.
  EXPECT_FALSE(country.CanMergeUnits(one));
  EXPECT_TRUE(country.CanReinforce(one));
  CList<CUnit*> pair = one;
  pair.Append(second);
  EXPECT_TRUE(country.CanMergeUnits(pair));
  // Both units still share a province, so the retreat alone forbids the merger.
  second->SetRetreat(true);
  EXPECT_FALSE(country.CanMergeUnits(pair));
  CList<CUnit*> apart = one;
  apart.Append(away);
  EXPECT_FALSE(country.CanMergeUnits(apart));
  CList<CUnit*> none;
  // An empty selection is refused.
  EXPECT_FALSE(country.CanReinforce(none));

  CSubUnit* regiment = first->GetSubUnits().GetHeadData();
  // Regiments do not go into fleets or ships into armies, even though all of these units stand in
  // province 1.
  EXPECT_FALSE(country.CanTransferSubunit(regiment, fleet));
  EXPECT_FALSE(country.CanTransferSubunit(fleet->GetSubUnits().GetHeadData(), second));
  // The second army is still marked as retreating; that bars a merger but not the transfer of a
  // single regiment.
  EXPECT_TRUE(country.CanTransferSubunit(regiment, second));
  EXPECT_FALSE(country.CanTransferSubunit(regiment, away)) << "another province";
  // A regiment that belongs to no unit has no place of its own, so the rule about standing in the
  // same province does not hold it back.
  CRegiment loose;
  loose.SetSubUnitType(Type("militia"));
  EXPECT_TRUE(country.CanTransferSubunit(&loose, away));
  EXPECT_TRUE(country.CanDisbandUnit(first));
}

TEST_F(ForcesTest, ABankruptcyDisbandsTheHiredRegimentsAndQueuesAnArmyLeftEmpty)
{
  CCountry& country = Country("AAA");
  CArmy* hired = Raise<CArmy>("AAA", 1, "militia", 3, true);
  CArmy* mixed = Raise<CArmy>("AAA", 2, "militia", 1, false);
  CArmy* extra = Raise<CArmy>("AAA", 2, "militia", 1, true);
  // The loop takes sub-units off the army's own list, so it walks a copy.
  CList<CSubUnit*> moved(extra->GetSubUnits());
  for (CSubUnit* subUnit : moved)
  {
    extra->RemoveSubUnit(subUnit);
    mixed->AddSubUnit(subUnit);
  }
  // The army emptied by the move is deleted here, so the queue count further down concerns the
  // hired army alone.
  State().DeleteUnit(extra);
  // The number of mercenaries comes from the country's stored knowledge, which is refreshed here
  // and again after the bankruptcy. Three hired regiments plus the one in the mixed army make 4.
  country.RefreshKnowledge();
  ASSERT_EQ(country.GetNumOfMercenaries(), 4);
  // The queue may already hold units, so the check is made on the difference.
  int const queued = State().GetUnitsToDeleteCount();

  country.GoBankrupt();
  country.RefreshKnowledge();
  EXPECT_EQ(country.GetNumOfMercenaries(), 0);
  EXPECT_EQ(hired->GetNumSubUnits(), 0);
  EXPECT_EQ(mixed->GetNumSubUnits(), 1) << "the regular regiment stays";
  EXPECT_FALSE(mixed->GetSubUnits().GetHeadData()->IsMercenary());
  EXPECT_EQ(State().GetUnitsToDeleteCount(), queued + 1) << "only the army left empty goes";
  // Deletion is queued, so the emptied army stays on the country's list until the queue is worked
  // through.
  EXPECT_TRUE(country.GetUnits()->Contains(hired)) << "not before the day's update ends";
}

TEST_F(ForcesTest, TheInterfaceReachesEveryUnitAndNoneKeepsItOnceCleared)
{
  // A second interface object that can be destroyed in the middle of the test, unlike m_Idler,
  // which belongs to the fixture.
  auto idler = std::make_unique<CMessageRecordingIdler>();
  idler->m_pSession = m_pSession.get();
  // Set before any unit exists, so the units raised below have to receive the interface when they
  // join their countries.
  State().SetGraphicsOwner(idler.get());
  CArmy* army = Raise<CArmy>("AAA", 1, "militia", 1);
  CNavy* fleet = Raise<CNavy>("AAA", 1, "carrack", 1);
  CArmy* other = Raise<CArmy>("BBB", 2, "militia", 1);
  for (CUnit const* unit : {static_cast<CUnit const*>(army), static_cast<CUnit const*>(fleet),
                            static_cast<CUnit const*>(other)})
    EXPECT_EQ(unit->GetGraphicsOwner(), idler.get());

  // The interface is withdrawn from the game before it is destroyed; in the other order the units
  // would hold a pointer to a deleted object.
  State().SetGraphicsOwner(nullptr);
  idler.reset();
  for (CUnit const* unit : {static_cast<CUnit const*>(army), static_cast<CUnit const*>(fleet),
                            static_cast<CUnit const*>(other)})
    EXPECT_EQ(unit->GetGraphicsOwner(), nullptr);
  // A right-click asks the interface for its session: with none it does nothing.
  army->PerformAction(m_Provinces[2], false);
  EXPECT_FALSE(army->IsMoving());
  // A unit handed to a country without an interface keeps none either.
  State().SetGraphicsOwner(&m_Idler);
  // Just AAA loses the interface, while BBB's army still has it. Joining AAA must therefore clear
  // the pointer and not merely leave it as it was.
  Country("AAA").SetGraphicsOwner(nullptr);
  Country("BBB").RemoveUnit(other);
  Country("AAA").AddUnit(other);
  EXPECT_EQ(other->GetGraphicsOwner(), nullptr);
  // Giving the country an interface passes it on to units already on its list.
  Country("AAA").SetGraphicsOwner(&m_Idler);
  EXPECT_EQ(other->GetGraphicsOwner(), &m_Idler);
}
} // namespace
