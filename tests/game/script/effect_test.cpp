// The effect reader and the effects that run blocks elsewhere: which statement makes which
// effect, scope switches, the candidates of the nine multiple-target kinds, which generator
// each draws from, and what the country standing and treasury effects change.
#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "engine/foundation/keywords.h"
#include "engine/foundation/lexer.h"
#include "engine/foundation/system.h"
#include "game/country/country.h"
#include "game/country/countrydatabase.h"
#include "game/map/province.h"
#include "game/rules/gamelog.h"
#include "game/script/countrystandingeffects.h"
#include "game/script/effect.h"
#include "game/script/effecttargets.h"
#include "game/script/eventscope.h"
#include "tests/game/map/testmap.h"
#include "tests/game/script/conditionworld.h"

namespace
{
// What the recording effect saw: the scope's country and province, and with `draw` the
// number it drew from the scope's generator.
struct SVisit
{
  std::string country;
  int province = 0;
  // The default of -1 stands for no draw, so an expected visit written as {"BBB", 0} matches only
  // an effect that recorded the scope without drawing.
  int drawn = -1;
  bool operator==(SVisit const& other) const
  {
    return country == other.country && province == other.province && drawn == other.drawn;
  }
};

// GoogleTest prints visits through this operator when a comparison fails, as
// country/province/drawn, for example BBB/0/-1.
std::ostream& operator<<(std::ostream& out, SVisit const& visit)
{
  return out << visit.country << "/" << visit.province << "/" << visit.drawn;
}

// `visit = yes` records the scope; `visit = draw` also draws one number from its generator.
class CVisitEffect : public CEffect
{
public:
  explicit CVisitEffect(std::vector<SVisit>* visits) : m_pVisits(visits) {}
  // Any value other than draw leaves the flag false, so the effect only records the scope and the
  // generator stays where it was.
  void Assign(CToken const& token) override { m_bDraw = CString(token.GetString()) == CString("draw"); }
  void Execute(CEventScope& scope) override
  {
    SVisit visit{scope.GetCountry().GetTag(), scope.GetProvince(), -1};
    // Drawing advances the generator of the very scope object passed in. Visits that share one
    // scope therefore see successive numbers, while visits on fresh copies all see the same one.
    // The tests tell copies from reuse by this.
    if (m_bDraw)
      visit.drawn = scope.GetRandom().GetInteger();
    m_pVisits->push_back(visit);
  }

private:
  // Not owned. It points at the fixture's list, which outlives the effect trees that Run builds
  // and destroys.
  std::vector<SVisit>* m_pVisits;
  bool m_bDraw = false;
};

// The numbers a generator seeded as a default scope gives, from the first.
std::vector<int> SeededDraws(int count)
{
  // Gives the reference sequence for the draw tests: index 0 is what a scope yields first after it
  // is built or after ResetRandom, index 1 what it yields next. It holds only while scopes start
  // from DEFAULT_SEED.
  CSimpleRandom random;
  random.Seed(CEventScope::DEFAULT_SEED);
  std::vector<int> draws;
  for (int i = 0; i < count; ++i)
    draws.push_back(random.GetInteger());
  return draws;
}

//   map:  .2.      1, 2, 3 and 4 are land, 5 the sea; 1 touches every other
//         314
//         .5.
// AAA owns 1, BBB owns 2; 3 and 4 are free; AAA has discovered every province but 4.
class EffectTest : public ::testing::Test
{
protected:
  EffectTest() : m_Map({".2.", "314", ".5."}, "012345", 5)
  {
    // The word needs a token and a registered factory before any text is read, since the reader
    // picks the effect class by keyword while it builds the tree.
    m_nVisit = CLexer::AddDynamicToken("visit");
    // The factory captures this fixture and hands its visit list to each new effect, so the
    // registration must not outlive the fixture.
    CEffect::AccessKeywords().Register(m_nVisit, [this] { return new CVisitEffect(&m_Visits); });
    CCountryTag const aaa = CConditionWorld::Tag("AAA");
    Province(1).SetOwner(aaa, m_World.State().GetDate(), false);
    Province(2).SetOwner(CConditionWorld::Tag("BBB"), m_World.State().GetDate(), false);
    for (int id = 1; id <= 5; ++id)
      Province(id).SetDiscoveredBy(aaa, id != 4);
    // Taken last, so that whatever the set-up above draws from the synchronised generator is not
    // counted against the effects.
    m_nDraws = CSystem::_nRandomCount;
  }
  ~EffectTest() override
  {
    // Effects draw from the scope's generator only.
    EXPECT_EQ(CSystem::_nRandomCount, m_nDraws);
    // Removes the factory that captured this fixture. Left in place, a later read of the word
    // would use a dangling pointer.
    CEffect::AccessKeywords().Unregister(m_nVisit);
  }

  static CProvince& Province(int id) { return *CConditionWorld::State().GetProvince(id); }

  static std::unique_ptr<CEffect> Read(std::string const& text)
  {
    // The text is the inside of a block without its opening brace. The closing brace is appended
    // below because the reader stops there, so callers must not write it themselves.
    auto effect = std::make_unique<CEffect>();
    CConditionWorld::ReadObject(*effect, text + " }");
    return effect;
  }

  // Runs the text in the scope and answers what the visits saw.
  std::vector<SVisit> Run(std::string const& text, CEventScope& scope)
  {
    // Each run answers only its own visits. The scope is taken by reference and is not reset, so
    // draws made on it carry over to the next run unless the test calls ResetRandom.
    m_Visits.clear();
    Read(text)->Execute(scope);
    return m_Visits;
  }

  // Declared before the map, so the world is built first and destroyed last.
  CConditionWorld m_World;
  CTestMap m_Map;
  int m_nVisit = 0;
  int m_nDraws = 0;
  std::vector<SVisit> m_Visits;
};

template <class T>
T const* Child(CEffect const& effect, int index)
{
  // Answers null both when the index is past the end and when the effect there has another type. A
  // test that goes on to use the result should assert on it first.
  auto position = effect.begin();
  for (int i = 0; i < index && position != effect.end(); ++i)
    ++position;
  return position == effect.end() ? nullptr : dynamic_cast<T const*>(*position);
}
} // namespace

TEST_F(EffectTest, StatementsMakeTheirEffectsInFileOrder)
{
  auto effect = Read("treasury = 50 treasury = this stability = from stability = -2 BBB = { prestige = 0.1 } "
                     "123 = { } owner = { treasury = 1 } tresury = { treasury = 5 } tresury = 5 BBB = 5 "
                     "any_country = { limit = { tag = BBB } treasury = 1 } limit = { treasury = 1 } "
                     "diplomats = 2 loan_size = 4");
  // Fourteen statements give twelve effects: the two unknown keys before a plain value, tresury =
  // 5 and BBB = 5, add none. Every index after 7 is therefore two lower than the statement's
  // position, and any_country is child 8.
  ASSERT_EQ(effect->GetSize(), 12);
  auto const* treasury = Child<CTreasuryEffect>(*effect, 0);
  ASSERT_NE(treasury, nullptr);
  EXPECT_EQ(treasury->GetValue(), CFixedPoint(50));
  EXPECT_FALSE(treasury->IsThis());
  auto const* marked = Child<CTreasuryEffect>(*effect, 1);
  ASSERT_NE(marked, nullptr);
  EXPECT_TRUE(marked->IsThis());
  // A marker such as this leaves the number at zero. Executing treasury = this therefore adds
  // nothing, as the standing table further down also expects.
  EXPECT_EQ(marked->GetValue(), CFixedPoint());
  ASSERT_NE(Child<CStabilityEffect>(*effect, 2), nullptr);
  EXPECT_TRUE(Child<CStabilityEffect>(*effect, 2)->IsFrom());
  EXPECT_EQ(Child<CStabilityEffect>(*effect, 3)->GetValue(), CFixedPoint(-2));

  auto const* country = Child<CContextEffect>(*effect, 4);
  ASSERT_NE(country, nullptr);
  EXPECT_EQ(country->GetTarget().GetTag(), CConditionWorld::Tag("BBB"));
  EXPECT_NE(Child<CPrestigeEffect>(*country, 0), nullptr);
  // A number as the key is a province target, and an empty block still makes a switch.
  EXPECT_EQ(Child<CContextEffect>(*effect, 5)->GetTarget().GetProvince(), 123);
  EXPECT_EQ(Child<CContextEffect>(*effect, 6)->GetTarget().GetToken().GetKind(), KW_owner);
  // A misspelt key before a block is a switch whose target names nothing: read, silent.
  auto const* misspelt = Child<CContextEffect>(*effect, 7);
  ASSERT_NE(misspelt, nullptr);
  EXPECT_EQ(misspelt->GetSize(), 1);
  // Before a value it is logged, as a tag is.
  for (char const* key : {"tresury", "BBB"})
    EXPECT_TRUE(m_World.m_pLogger->Contains(std::string("Unknown effect-type '") + key + "' in ",
                                            LOG_ERROR))
        << key;

  auto const* any = Child<CAnyCountryEffect>(*effect, 8);
  ASSERT_NE(any, nullptr);
  // The limit is kept apart from the block: its one condition counts here, and the size below
  // counts only the treasury effect.
  EXPECT_EQ(any->GetLimit().GetSize(), 1);
  EXPECT_EQ(any->GetSize(), 1);
  // "limit" in a plain block is no keyword: a dead switch.
  EXPECT_NE(Child<CContextEffect>(*effect, 9), nullptr);
  EXPECT_EQ(Child<CDiplomatsEffect>(*effect, 10)->GetType(), ENVOY_DIPLOMAT);
  EXPECT_NE(Child<CLoanSizeEffect>(*effect, 11), nullptr);
}

TEST_F(EffectTest, WholeNumbersBeyondTheRangeSaturateWithALine)
{
  auto effect = Read("stability = 2147483 stability = 2147484 stability = -3000000 treasury = 2.5");
  // Values are stored in thousandths in 32 bits. 2147483 becomes 2147483000 and still fits below
  // 2147483647, while 2147484 would need 2147484000 and is held at the maximum. In the same way
  // -3000000 is held at the minimum.
  EXPECT_EQ(Child<CStabilityEffect>(*effect, 0)->GetValue().GetRaw(), 2147483000);
  EXPECT_EQ(Child<CStabilityEffect>(*effect, 1)->GetValue().GetRaw(), std::numeric_limits<int32_t>::max());
  EXPECT_EQ(Child<CStabilityEffect>(*effect, 2)->GetValue().GetRaw(), std::numeric_limits<int32_t>::min());
  EXPECT_TRUE(m_World.m_pLogger->Contains("at key 'stability' in file ", LOG_ERROR));
  EXPECT_EQ(Child<CTreasuryEffect>(*effect, 3)->GetValue(), CFixedPoint(2.5f));
}

TEST_F(EffectTest, ScopeSwitchesRunTheirBlockOnTheTargetAndThisNamesTheOutermostScope)
{
  CEventScope scope = CConditionWorld::Scope("AAA");
  // CCC records itself after its inner switch to this has come back, which shows that a nested
  // switch leaves the outer scope intact. Going from province 1 to its owner drops the province to
  // 0, while naming BBB inside province 1 keeps it. The blocks under tresury and XXX never run, so
  // five visits remain.
  EXPECT_EQ(Run("BBB = { visit = yes CCC = { this = { visit = yes } visit = yes } } 1 = { owner = { visit = yes } } "
                "tresury = { visit = yes } XXX = { visit = yes } 1 = { BBB = { visit = yes } }",
                scope),
            (std::vector<SVisit>{{"BBB", 0}, {"AAA", 0}, {"CCC", 0}, {"AAA", 0}, {"BBB", 1}}));
  // The emperor is the game state's.
  CEventScope province = CConditionWorld::Scope("---", 2);
  // With no emperor set the block still runs, on the null country, and the scope's province 2 is
  // not carried along.
  EXPECT_EQ(Run("emperor = { visit = yes }", province), (std::vector<SVisit>{{"---", 0}}));
  CConditionWorld::State().SetEmperor(CConditionWorld::Tag("CCC"), false);
  EXPECT_EQ(Run("emperor = { visit = yes }", province), (std::vector<SVisit>{{"CCC", 0}}));
  // Puts back the null tag that the first check of this emperor found.
  CConditionWorld::State().SetEmperor(CCountryTag(), false);
}

TEST_F(EffectTest, AnyCountryVisitsEveryIndexButItsOwnAndTheLimitChooses)
{
  CEventScope scope = CConditionWorld::Scope("AAA");
  // Index 0, the null country, is visited like any other. Only the scope's own country is left
  // out, and the order is that of the indices.
  EXPECT_EQ(Run("any_country = { visit = yes }", scope),
            (std::vector<SVisit>{{"---", 0}, {"BBB", 0}, {"CCC", 0}}));
  EXPECT_EQ(Run("any_country = { limit = { not = { tag = BBB } } visit = yes }", scope),
            (std::vector<SVisit>{{"---", 0}, {"CCC", 0}}));
  CConditionWorld::Country("AAA")->GetNeighbours().Append(CConditionWorld::Tag("CCC"));
  CConditionWorld::Country("AAA")->GetNeighbours().Append(CConditionWorld::Tag("AAA"));
  CConditionWorld::Country("AAA")->GetNeighbours().Append(CConditionWorld::Tag("BBB"));
  // The order follows the neighbour list, CCC before BBB, and not the country index. AAA was put
  // in its own list on purpose and is still skipped.
  EXPECT_EQ(Run("any_neighbor_country = { visit = yes }", scope), (std::vector<SVisit>{{"CCC", 0}, {"BBB", 0}}));
}

TEST_F(EffectTest, ProvinceKindsTakeOwnedOrEmptyDiscoveredLandNeighbours)
{
  // The scope has a province but no country, so the candidates must come from province 1 and the
  // discovery test from its owner AAA. The visits keep the null country.
  CEventScope scope = CConditionWorld::Scope("---", 1);
  EXPECT_EQ(Run("any_neighbor_province = { visit = yes }", scope), (std::vector<SVisit>{{"---", 2}}));
  // 3 is the only neighbour of 1 that is land, unowned and discovered by 1's owner.
  for (int i = 0; i < 4; ++i)
    EXPECT_EQ(Run("random_empty_neighbor_province = { visit = yes }", scope), (std::vector<SVisit>{{"---", 3}}));
  EXPECT_EQ(Run("random_neighbor_province = { visit = yes }", scope), (std::vector<SVisit>{{"---", 2}}));
  // These two changes swap the roles: 4 becomes discovered and 3 becomes owned, which leaves 4 as
  // the only candidate. With a single candidate the result does not depend on the draw.
  Province(4).SetDiscoveredBy(CConditionWorld::Tag("AAA"), true);
  Province(3).SetOwner(CConditionWorld::Tag("CCC"), CConditionWorld::State().GetDate(), false);
  EXPECT_EQ(Run("random_empty_neighbor_province = { visit = yes }", scope), (std::vector<SVisit>{{"---", 4}}));
  // No centres of trade exist yet: nothing runs.
  EXPECT_TRUE(Run("random_center_of_trade = { visit = yes }", scope).empty());
}

TEST_F(EffectTest, AnyOwnedGivesEveryProvinceAFreshCopyAndAnyCountryReusesOne)
{
  CConditionWorld::Country("AAA")->AddOwnedProvince(3);
  CConditionWorld::Country("AAA")->AddOwnedProvince(4);
  CEventScope scope = CConditionWorld::Scope("AAA");
  std::vector<int> const draws = SeededDraws(3);
  // Equal numbers show a separate copy for each province. The successive numbers of any_country
  // below show one copy passed from country to country, and it starts again at the first draw
  // because the given scope has not moved.
  EXPECT_EQ(Run("any_owned = { visit = draw }", scope),
            (std::vector<SVisit>{{"AAA", 1, draws[0]}, {"AAA", 3, draws[0]}, {"AAA", 4, draws[0]}}));
  EXPECT_EQ(Run("any_country = { visit = draw }", scope),
            (std::vector<SVisit>{{"---", 0, draws[0]}, {"BBB", 0, draws[1]}, {"CCC", 0, draws[2]}}));
  // Neither moved the given scope's generator.
  EXPECT_EQ(scope.GetRandom().GetInteger(), draws[0]);
}

TEST_F(EffectTest, ARandomKindDrawsOnceWithCandidatesAndNeverWithout)
{
  CConditionWorld::Country("AAA")->AddOwnedProvince(3);
  CConditionWorld::Country("AAA")->AddOwnedProvince(4);
  std::vector<int> const draws = SeededDraws(3);
  // Must stand in the order in which the country lists its provinces, because the pick is an index
  // into that list.
  int const owned[] = {1, 3, 4};

  CEventScope scope = CConditionWorld::Scope("AAA");
  // The pick is the first draw modulo the count; the block runs on a copy made after it.
  EXPECT_EQ(Run("random_owned = { visit = draw }", scope),
            (std::vector<SVisit>{{"AAA", owned[draws[0] % 3], draws[1]}}));
  // The block also drew the second number, but on its copy. The given scope has spent only the
  // pick, so it yields that same number now.
  EXPECT_EQ(scope.GetRandom().GetInteger(), draws[1]);

  // Without a candidate nothing runs and nothing is drawn; with one, one number is drawn.
  scope.ResetRandom();
  EXPECT_TRUE(Run("random_owned = { limit = { tag = BBB } visit = yes }", scope).empty());
  // Even a lone candidate costs one draw, so the block sees the second number. Had the empty run
  // above drawn as well, it would see the third.
  EXPECT_EQ(Run("random_country = { limit = { tag = BBB } visit = draw }", scope),
            (std::vector<SVisit>{{"BBB", 0, draws[1]}}));
  EXPECT_EQ(scope.GetRandom().GetInteger(), draws[1]);

  // random_country never picks the scope's own country.
  scope.ResetRandom();
  EXPECT_TRUE(Run("random_country = { limit = { tag = AAA } visit = yes }", scope).empty());
  EXPECT_EQ(scope.GetRandom().GetInteger(), draws[0]);

  // Two random kinds in one block draw one after the other from the same generator.
  scope.ResetRandom();
  // The candidates of random_country for AAA in index order, with AAA itself left out.
  char const* countries[] = {"---", "BBB", "CCC"};
  // The province pick uses the first draw and the country pick the second, each modulo 3.
  EXPECT_EQ(Run("random_owned = { visit = yes } random_country = { visit = yes }", scope),
            (std::vector<SVisit>{{"AAA", owned[draws[0] % 3]}, {countries[draws[1] % 3], 0}}));
}

namespace
{
// One row of the table: read the save block into a country, run the effect on it, then compare one
// value.
struct SStandingCase
{
  char const* effect;
  char const* before;  // a save block of the country
  // A plain function pointer, so a row can name any of the small readers below. They give every
  // value the same signature and type.
  CFixedPoint (*read)(CCountry const&);
  CFixedPoint expected;
};

CFixedPoint Treasury(CCountry const& country) { return country.GetTreasury(); }
// A negative treasury effect is booked here by its size, so -50 adds an expense of 50. A positive
// one goes to the event income instead.
CFixedPoint EventExpense(CCountry const& country) { return country.GetLedger().GetExpense(EXPENSE_EVENTS); }
CFixedPoint EventIncome(CCountry const& country) { return country.GetLedger().GetIncome(INCOME_EVENT); }
CFixedPoint Prestige(CCountry const& country) { return country.GetPrestige(); }
CFixedPoint Manpower(CCountry const& country) { return country.GetManpower(); }
CFixedPoint ArmyTradition(CCountry const& country) { return country.GetArmyTradition(); }
CFixedPoint WarExhaustion(CCountry const& country) { return country.GetWarExhaustion(); }
CFixedPoint Diplomats(CCountry const& country) { return country.GetAmountOfEnvoys(ENVOY_DIPLOMAT); }
CFixedPoint Spies(CCountry const& country) { return country.GetAmountOfEnvoys(ENVOY_SPY); }
CFixedPoint Colonists(CCountry const& country) { return country.GetAmountOfEnvoys(ENVOY_COLONIST); }
CFixedPoint LoanSize(CCountry const& country) { return CFixedPoint(country.GetLoanSizeFactor()); }
CFixedPoint Stability(CCountry const& country) { return country.GetStability(); }
CFixedPoint Inflation(CCountry const& country) { return country.GetInflation(); }
CFixedPoint Badboy(CCountry const& country) { return country.GetBadboy(); }
} // namespace

TEST_F(EffectTest, CountryStandingEffectsChangeTheScopeCountryWithinItsBounds)
{
  // Where a sum passes a bound, it stops there: prestige 0.8 + 0.5 gives 1, six diplomats give 5,
  // stability 0 - 5 gives -3, and manpower 10 - 20 gives 0. Treasury may go negative, 20 - 50
  // being -30, and the loan size takes -2 as it is.
  SStandingCase const cases[] = {
      {"treasury = -50", "treasury = 20", &Treasury, CFixedPoint(-30)},
      {"treasury = -50", "treasury = 20", &EventExpense, CFixedPoint(50)},
      {"treasury = 0", "treasury = 20", &Treasury, CFixedPoint(20)},
      {"treasury = 0", "treasury = 20", &EventIncome, CFixedPoint(0)},
      {"treasury = 12.5", "treasury = 20", &EventIncome, CFixedPoint(12.5f)},
      {"treasury = 12.5", "treasury = 20", &Treasury, CFixedPoint(32.5f)},
      {"treasury = this", "treasury = 20", &Treasury, CFixedPoint(20)},
      {"prestige = 0.5", "prestige = 0.8", &Prestige, CFixedPoint(1)},
      {"prestige = -0.3", "prestige = 0.8", &Prestige, CFixedPoint(0.5f)},
      {"manpower = -20", "manpower = 10", &Manpower, CFixedPoint(0)},
      {"army_tradition = 0.7", "army_tradition = 0.5", &ArmyTradition, CFixedPoint(1)},
      {"war_exhaustion = -10", "war_exhaustion = 4", &WarExhaustion, CFixedPoint(0)},
      {"diplomats = 3", "", &Diplomats, CFixedPoint(3)},
      {"diplomats = 3 diplomats = 3", "", &Diplomats, CFixedPoint(5)},
      {"spies = 1 spies = -2", "", &Spies, CFixedPoint(0)},
      {"colonists = 2 colonists = -1", "", &Colonists, CFixedPoint(1)},
      {"loan_size = 3", "", &LoanSize, CFixedPoint(3)},
      {"loan_size = -2", "", &LoanSize, CFixedPoint(-2)},
      {"stability = 1", "stability = 1", &Stability, CFixedPoint(2)},
      {"stability = 2", "stability = 2", &Stability, CFixedPoint(3)},
      {"stability = -5", "stability = 0", &Stability, CFixedPoint(-3)},
      {"inflation = 2.5", "inflation = 1", &Inflation, CFixedPoint(3.5f)},
      {"inflation = -4", "inflation = 1", &Inflation, CFixedPoint(0)},
      {"badboy = 3", "badboy = 1", &Badboy, CFixedPoint(4)},
  };
  for (SStandingCase const& c : cases)
  {
    CCountry* country = CConditionWorld::Country("CCC");
    // An empty save text becomes just the closing brace, an empty block, so those rows start from
    // a cleared country.
    CConditionWorld::ReadObject(*country, std::string(c.before) + " }");
    CEventScope scope = CConditionWorld::Scope("CCC");
    Read(c.effect)->Execute(scope);
    EXPECT_EQ(c.read(*country), c.expected) << c.effect << " on " << c.before;
    // All rows share this one country. Without clearing it, the expense of 50 booked by the first
    // row would still be there when the second row checks the ledger.
    country->Clear();
  }
}

TEST_F(EffectTest, AnEffectOnNoCountryChangesOnlyTheNullCountry)
{
  // No country in the scope does not mean that nothing happens: the effects land on the null
  // country, which is the database entry at index 0.
  CEventScope scope = CConditionWorld::Scope("---", 2);
  Read("treasury = 10 diplomats = 1")->Execute(scope);
  CCountry* null = CCountryDataBase::AccessInstance()->FindCountry(0);
  EXPECT_EQ(null->GetTreasury(), CFixedPoint(10));
  for (char const* letters : {"AAA", "BBB", "CCC"})
    EXPECT_EQ(CConditionWorld::Country(letters)->GetAmountOfEnvoys(ENVOY_DIPLOMAT), CFixedPoint()) << letters;
  // The null country is shared through the database, so the treasury and diplomat it gained here
  // are cleared before the test ends.
  null->Clear();
}
