// What a new game gives a country over the sample rules: inflation by the start month,
// stability at war, the treasury, research by the years since 1453, and the starting fleet in
// the home area's best port, whose ship names are the only draws.
#include "ruleworld.h"

#include <functional>

#include "engine/foundation/random.h"
#include "engine/foundation/system.h"
#include "game/diplomacy/war.h"
#include "game/map/ownerarea.h"
#include "game/diplomacy/diplomacystatus.h"
#include "game/military/subunit.h"
#include "game/military/unit.h"
#include "game/rules/defines.h"
#include "game/rules/subunitdefinition.h"
#include "game/rules/technology.h"
#include "game/rules/technologystatus.h"

namespace
{
// SGenerationCase holds functions that take a Generation&, while Generation derives from a
// template over SGenerationCase; declaring the class first breaks that circle.
class Generation;

struct SGenerationCase
{
  char const* name;
  char const* date;
  // Sets the world up and acts; the generation itself unless the case does something else.
  std::function<void(Generation&)> act;
  std::function<void(Generation&)> check;
};

// The using declarations make inherited helpers public, because the cases' act and check are
// lambdas outside the class and reach the fixture only through its public members.
class Generation : public RuleWorldTest, public ::testing::WithParamInterface<SGenerationCase>
{
public:
  using RuleWorldTest::Country;
  using RuleWorldTest::State;
  using RuleWorldTest::Tag;

  // AAA gets a pool of exactly one ship name, so the fleet case can predict the first ship's name
  // and force the later ships past an empty choice.
  std::string Countries() const override
  {
    return "AAA = { ship_names = { \"Gull\" } }\nBBB = { }\nCCC = { }\nDDD = { }\nREB = { }\n";
  }

  // The date is set before Own, which stamps ownership and control with the current date, and
  // province 1 belongs to AAA before it becomes the capital.
  void SetUp() override
  {
    RuleWorldTest::SetUp();
    State().SetDate(CQRVDate(CString(GetParam().date)));
    Country("AAA").SetTechnologyGroup(CTechnologyDataBase::AccessInstance()->GetGroup("western"), false);
    Own(1, "AAA", 4);
    Country("AAA").SetCapital(1, false);
  }

  // The province may still point at m_Area, a member of this fixture, so the link is cut before
  // the base class takes the world down.
  void TearDown() override
  {
    Province(1)->SetOwnerArea(nullptr);
    RuleWorldTest::TearDown();
  }

  CProvince* Province(int id) { return m_Provinces[id]; }
  // Owner and controller are both set to the same country; a case that wants a revolt overrides
  // the controller afterwards.
  void Own(int id, char const* tag, int baseTax)
  {
    CQRVDate const today = State().GetDate();
    Province(id)->SetOwner(Tag(tag), today, false);
    Province(id)->SetController(Tag(tag), today, false);
    Province(id)->SetBaseTax(CFixedPoint(baseTax), false);
    Province(id)->SetCitySize(CFixedPoint(5000), false, true);
  }
  // The treasury and the draw counter are recorded right before the generation, so the checks
  // measure what it added and not what the setup left behind.
  void Generate()
  {
    m_Treasury = Country("AAA").GetTreasury();
    m_Draws = CSystem::_nRandomCount;
    Country("AAA").GenerateNonHistoricalAttributes();
  }
  void Ships(char const* bigShip)
  {
    CSubUnitDataBase* units = CSubUnitDataBase::AccessInstance();
    Country("AAA").SetSubunitTypePreferred(SUBUNIT_BIG_SHIP, units->GetSubUnit(bigShip));
    Country("AAA").SetSubunitTypePreferred(SUBUNIT_LIGHT_SHIP, units->GetSubUnit("caravel"));
    Country("AAA").SetSubunitTypePreferred(SUBUNIT_TRANSPORT, units->GetSubUnit("cog"));
  }
  // The ships of the country's units.
  int ShipsAfloat()
  {
    int ships = 0;
    // Units of every kind are walked but only subunits of a ship type count, so a land regiment
    // would not raise the number.
    for (CUnit* unit : *Country("AAA").GetUnits())
      for (CSubUnit* subUnit : unit->GetSubUnits())
        ships += subUnit->GetSubUnitType()->IsShip() ? 1 : 0;
    return ships;
  }
  // Meaningful only once m_Draws has been recorded, either by Generate or by an act that calls
  // CreateStartingFleet directly.
  long long DrawsSince() const { return CSystem::_nRandomCount - m_Draws; }
  CTechnologyTable* Land() const { return CTechnologyDataBase::AccessInstance()->GetTable(CString("land_tech")); }

  COwnerArea m_Area;
  CFixedPoint m_Treasury;
  long long m_Draws = 0;
};

// GoogleTest finds this overload by argument lookup and prints the case's name in failure messages
// instead of the raw bytes of the struct.
void PrintTo(SGenerationCase const& c, std::ostream* out)
{
  *out << c.name;
}

// The expected value is computed from the loaded define, so a changed rate does not break the
// cases; a negative elapsed time gives negative inflation.
CFixedPoint StartInflation(CFixedPoint elapsed)
{
  return elapsed * CDefines::AccessInstance()->GetValue(COUNTRY_START_INFLATION_PER_YEAR);
}

SGenerationCase const CASES[] = {
    {"JanuaryStartIsAMonthBefore1453", "1453.1.15", &Generation::Generate,
     [](Generation& g) {
       // The same fixed-point division as the expected result needs, so the rounding of -0.083...
       // is not spelled out by hand.
       CFixedPoint const elapsed = CFixedPoint(-1) / CFixedPoint(12);
       EXPECT_EQ(CCountry::GetStartElapsedYears(g.State().GetDate()), elapsed);
       EXPECT_EQ(g.Country("AAA").GetInflation(), StartInflation(elapsed));
       EXPECT_LT(g.Country("AAA").GetInflation(), CFixedPoint());
       EXPECT_EQ(g.DrawsSince(), 0) << "no fleet without a home area, so nothing is drawn";
     }},
    {"MayStartIsAQuarterYear", "1453.5.30", &Generation::Generate,
     [](Generation& g) {
       // Three months out of twelve, 0.250, which is 250 in raw thousandths. With January at -1/12
       // this makes February the zero point, and the day of the month adds nothing.
       EXPECT_EQ(CCountry::GetStartElapsedYears(g.State().GetDate()), CFixedPoint::FromRaw(250));
       EXPECT_EQ(g.Country("AAA").GetInflation(), StartInflation(CFixedPoint::FromRaw(250)));
       EXPECT_EQ(g.Country("AAA").GetStability(), CFixedPoint(1)) << "at peace without revolts";
     }},
    {"AtWarWithRevoltsStartsAtMinusOne", "1453.5.30",
     [](Generation& g) {
       g.Own(2, "AAA", 2);
       g.Province(2)->SetController(g.Tag("REB"), g.State().GetDate(), false);
       CWar* war = new CWar();
       war->SetName("War");
       g.State().GetCurrentWars().Append(war);
       war->AddAttacker(g.Tag("BBB"), false, false);
       war->AddDefender(g.Tag("AAA"), false, false);
       // The war and the rebel-held province are only raw facts until these two calls derive the
       // country's revolt count and war status from them, so both run before Generate.
       g.Country("AAA").RefreshKnowledge();
       g.Country("AAA").UpdateWarStatus();
       ASSERT_TRUE(g.Country("AAA").IsAtWar());
       ASSERT_EQ(g.Country("AAA").GetNumOfRevolts(), 1);
       g.Generate();
     },
     [](Generation& g) {
       // The same start date gives 1 in the peaceful case above; the war and the single revolt
       // bring it down to -1.
       EXPECT_EQ(g.Country("AAA").GetStability(), CFixedPoint(-1));
       EXPECT_EQ(g.Country("AAA").GetRelation(g.Tag("BBB"))->GetLastWar(), g.State().GetDate());
       EXPECT_EQ(g.Country("AAA").GetArmyTradition(), CFixedPoint::FromRaw(200));
     }},
    {"SmallTaxIncomeGivesFifty", "1453.5.30", &Generation::Generate,
     [](Generation& g) {
       // The income has to stay below 25 for the fixed sum of 50 to be what is tested; the single
       // province with a base tax of 4 ensures it.
       ASSERT_LT(g.Country("AAA").GetTaxIncome(), CFixedPoint(25));
       EXPECT_EQ(g.Country("AAA").GetTreasury() - g.m_Treasury, CFixedPoint(50));
     }},
    {"HalfWayBetweenTheAverageYearsOfLevelsOneAndTwo", "1475.2.15", &Generation::Generate,
     [](Generation& g) {
       // Western research runs at the calendar's pace: 1475 lies half way from 1450 to 1500.
       CTechnologyStatus const* status = g.Country("AAA").GetTechnologyStatus();
       EXPECT_EQ(status->GetLevel(g.Land()), 1);
       // (1475 - 1450) / (1500 - 1450) = 0.5, raw 500, of the cost. The next check rules out a
       // cost of zero, with which this equality would hold for no progress at all.
       EXPECT_EQ(status->GetProgress(g.Land()), CFixedPoint::FromRaw(500) * status->GetCost(g.Land(), 1));
       EXPECT_GT(status->GetProgress(g.Land()), CFixedPoint());
     }},
    {"BeforeTheFirstAverageYearTheTableIsUntouched", "1390.2.15", &Generation::Generate,
     [](Generation& g) {
       CTechnologyStatus const* status = g.Country("AAA").GetTechnologyStatus();
       EXPECT_EQ(status->GetLevel(g.Land()), 0);
       EXPECT_EQ(status->GetProgress(g.Land()), CFixedPoint());
     }},
    {"HomeAreaWithoutAPortGetsNoFleet", "1453.5.30",
     [](Generation& g) {
       g.Ships("carrack");
       g.m_Area.AddProvince(g.Province(1));
       g.Province(1)->SetOwnerArea(&g.m_Area);
       // This act bypasses Generate, so it records the counter itself, after the setup and just
       // before the fleet is made.
       g.m_Draws = CSystem::_nRandomCount;
       g.Country("AAA").CreateStartingFleet(g.Country("AAA").GetHomeArea());
     },
     [](Generation& g) {
       EXPECT_EQ(g.Country("AAA").GetUnits()->GetSize(), 0);
       EXPECT_EQ(g.DrawsSince(), 0);
     }},
    {"AFleetNeverExceedsTheNavalForceLimitAndEachShipNameDrawsOnce", "1453.5.30",
     [](Generation& g) {
       g.Ships("carrack");
       // The port facing sea zone 5 is what sets this case apart from the one above, where the
       // same home area yields no fleet.
       g.Province(1)->SetPortFor(5);
       g.Province(1)->SetBaseTax(CFixedPoint(20), false);
       g.Province(1)->SetManpower(CFixedPoint(10), false);
       g.m_Area.AddProvince(g.Province(1));
       g.Province(1)->SetOwnerArea(&g.m_Area);
       // The modifiers are recalculated after the province has its new tax and manpower and before
       // the fleet is built against the force limit.
       g.Country("AAA").CalculateModifier();
       g.m_Draws = CSystem::_nRandomCount;
       g.Country("AAA").CreateStartingFleet(g.Country("AAA").GetHomeArea());
     },
     [](Generation& g) {
       // 20 x 10 / 7 of port weight plans 19 ships; the limit (a quarter of the tax and the
       // rules' own modifiers) is below that.
       int const limit = g.Country("AAA").GetNavalForceLimit().GetTruncated();
       // The limit must lie from 1 to 18: at 0 there would be no unit to inspect below, and at 19
       // or more the plan, not the limit, would decide the fleet's size.
       ASSERT_GE(limit, 1);
       ASSERT_LT(limit, 19);
       EXPECT_EQ(g.ShipsAfloat(), limit);
       ASSERT_EQ(g.Country("AAA").GetUnits()->GetSize(), 1);
       CUnit const* navy = g.Country("AAA").GetUnits()->GetHeadData();
       EXPECT_EQ(navy->GetLocation(), g.Province(1));
       EXPECT_EQ(navy->GetSubUnits().GetHeadData()->GetName(), CString("Gull"));
       // A pool of one name: each ship draws once and the later ones fall back to other names.
       EXPECT_EQ(g.DrawsSince(), limit);
     }},
};

TEST_P(Generation, Case)
{
  // Both run on the same fixture, in this order. A failed ASSERT inside act leaves only that
  // lambda, so check still runs.
  GetParam().act(*this);
  GetParam().check(*this);
}

// GoogleTest builds the test names from these strings, so each case's name must be unique and hold
// only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(NewGame, Generation, ::testing::ValuesIn(CASES),
                         [](::testing::TestParamInfo<SGenerationCase> const& info) { return std::string(info.param.name); });
} // namespace
