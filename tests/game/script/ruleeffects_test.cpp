// Policy names and technology tables as effect keys, over the sample data's rules: they beat a
// block after the key, a policy moves within its bounds, and an investment gains at most one
// level a time.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "game/country/policy.h"
#include "game/rules/technology.h"
#include "game/rules/technologystatus.h"
#include "game/script/countrystandingeffects.h"
#include "game/script/effecttargets.h"
#include "game/script/eventscope.h"
#include "tests/game/country/ruleworld.h"

namespace
{
// Read parses effects from text and Scope names the country they run for, while the countries and
// rule databases come from RuleWorldTest.
class RuleEffectTest : public RuleWorldTest
{
protected:
  // The text is the inside of a block without its closing brace, which Read adds so that the
  // effect's own read finds its end. The blob and the reader are locals, gone once the effect is
  // returned.
  static std::unique_ptr<CEffect> Read(std::string const& text)
  {
    std::string const body = text + " }";
    CBlob blob;
    blob.Append(body.data(), static_cast<unsigned long>(body.size()));
    CReader reader(new CTextLexer(new CMemoryFile(&blob, false, FILE_TYPE_TEXT)), "effects.txt");
    auto effect = std::make_unique<CEffect>();
    reader.Read(*effect);
    return effect;
  }
  static CEventScope Scope(char const* letters)
  {
    CEventScope scope;
    scope.SetCountry(Tag(letters));
    return scope;
  }
};
} // namespace

TEST_F(RuleEffectTest, RuleNamesBeatABlockAndTakeWholeNumbers)
{
  // The third and fourth keys stand before a block yet still give a policy and an investment
  // effect. `land_techs` is one letter off a table's name, so its block becomes a plain
  // CContextEffect.
  auto effect = Read("centralization = 1 land_tech = 200 centralization = { } land_tech = { } land_techs = { }");
  ASSERT_EQ(effect->GetSize(), 5);
  auto position = effect->begin();
  auto const* policy = dynamic_cast<CPolicyEffect const*>(*position);
  ASSERT_NE(policy, nullptr);
  EXPECT_EQ(policy->GetPolicy(), CPolicyDataBase::AccessInstance()->GetPolicy(CString("centralization")));
  EXPECT_EQ(policy->GetValue(), CFixedPoint(1));
  auto const* investment = dynamic_cast<CTechnologyInvestmentEffect const*>(*++position);
  ASSERT_NE(investment, nullptr);
  EXPECT_EQ(investment->GetTable(), CTechnologyDataBase::AccessInstance()->GetTable(CString("land_tech")));
  EXPECT_EQ(investment->GetValue(), CFixedPoint(200));
  EXPECT_NE(dynamic_cast<CPolicyEffect const*>(*++position), nullptr);
  EXPECT_NE(dynamic_cast<CTechnologyInvestmentEffect const*>(*++position), nullptr);
  EXPECT_NE(dynamic_cast<CContextEffect const*>(*++position), nullptr);
}

TEST_F(RuleEffectTest, APolicyMovesByTheValueWithinItsBounds)
{
  CPolicyDefinition const* centralization = CPolicyDataBase::AccessInstance()->GetPolicy(CString("centralization"));
  ASSERT_NE(centralization, nullptr);
  int const index = centralization->GetIndex();
  struct SCase
  {
    int before;
    char const* effect;
    int after;
  } const cases[] = {
      {4, "centralization = 3", 5}, {-1, "centralization = -3", -4}, {-4, "centralization = -3", -5},
      {2, "centralization = this", 2}, {0, "centralization = 2 centralization = 2", 4},
  };
  // The case at 4 would reach 7 and stops at 5; the one at -4 would reach -7 and stops at -5.
  // `this` is no number and moves nothing, and two effects in one block add up: 0 + 2 + 2 = 4.
  for (SCase const& c : cases)
  {
    // The cases share one country, so each first puts the policy at its own starting position;
    // otherwise the last result would carry over.
    Country("AAA").ChangePolicy(index, c.before, false);
    CEventScope scope = Scope("AAA");
    Read(c.effect)->Execute(scope);
    EXPECT_EQ(Country("AAA").GetPolicy(index)->GetPosition(), c.after) << c.effect << " at " << c.before;
  }
}

TEST_F(RuleEffectTest, AnInvestmentWorthTwoLevelsRaisesOneAndKeepsTheRest)
{
  CTechnologyTable const* land = CTechnologyDataBase::AccessInstance()->GetTable(CString("land_tech"));
  ASSERT_NE(land, nullptr);
  CTechnologyStatus& status = *Country("AAA").GetTechnologyStatus();
  int const level = status.GetLevel(land);
  CFixedPoint const first = status.GetCost(land, level);
  CFixedPoint const second = status.GetCost(land, level + 1);
  ASSERT_GT(first, CFixedPoint());
  // Truncation drops less than 1, so adding 2 keeps the whole number above both costs together.
  // Costs of 100.5 and 120.25 would give 220 + 2 = 222.
  int const investment = (first + second).GetTruncated() + 2;
  CEventScope scope = Scope("AAA");
  Read("land_tech = " + std::to_string(investment))->Execute(scope);
  EXPECT_EQ(status.GetLevel(land), level + 1);
  // Just the first level's cost is taken. With 222 and 100.5, 121.5 stays as progress, which would
  // pay the next 120.25, yet the level has risen only once.
  EXPECT_EQ(status.GetProgress(land), CFixedPoint(investment) - first);
  // Other countries' research is untouched.
  EXPECT_EQ(Country("BBB").GetTechnologyStatus()->GetLevel(land), level);
}
