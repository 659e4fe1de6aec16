// Scopes and targets: the scope's own generator and its copies, "this" through nested
// switches, the persistent form, and what each kind of target resolves to.
#include <gtest/gtest.h>

#include "engine/foundation/keywords.h"
#include "engine/foundation/writer.h"
#include "game/script/eventscope.h"
#include "game/script/eventtarget.h"
#include "tests/engine/foundation/scriptfixture.h"
#include "tests/game/script/conditionworld.h"

namespace
{
class EventScopeTest : public ::testing::Test
{
protected:
  CConditionWorld m_World;
};

// Builds a token from its text alone, as used for tags and unknown words; the keyword targets
// below are given their kind through Keyword.
CToken Word(char const* text)
{
  return CToken(CString(text));
}

CToken Keyword(int kind, char const* text)
{
  return CToken(kind, CString(text));
}

std::string Written(CEventScope& scope)
{
  return WriteWith(false, [&](CWriter& writer) { scope.WriteMembers(writer); });
}
}

TEST_F(EventScopeTest, ADefaultScopeDrawsFromSeed41AndACopyContinuesWithoutMovingItsSource)
{
  CEventScope scope;
  scope.ResetRandom();
  EXPECT_EQ(scope.GetSeed(), 41);
  EXPECT_EQ(scope.GetRandom().GetInteger(), 172);
  // The copy is made after one draw and takes over the generator's position, so its next number is
  // the source's second. The source then draws the same number, which shows that the copy's draw
  // did not move it.
  CEventScope copy(scope);
  int const next = copy.GetRandom().GetInteger();
  EXPECT_EQ(scope.GetRandom().GetInteger(), next);
  // The copy points at its source as the outermost scope, so the source has to live as long as
  // that pointer is used.
  EXPECT_EQ(copy.GetParent(), &scope);
  EXPECT_EQ(scope.GetParent(), &scope);
}

TEST_F(EventScopeTest, ThisNamesTheOutermostScopeThroughNestedSwitches)
{
  CEventScope outer = CConditionWorld::Scope("AAA", 2);
  CEventScope inner = CEventTarget(Word("BBB")).GetScope(outer);
  // The outermost scope is handed down unchanged: innermost still points at outer, not at inner,
  // so this leads back to AAA and province 2 and not to BBB.
  CEventScope innermost = CEventTarget(Word("CCC")).GetScope(inner);
  CEventScope self = CEventTarget(Keyword(KW_this, "this")).GetScope(innermost);
  EXPECT_EQ(self.GetCountry(), CConditionWorld::Tag("AAA"));
  EXPECT_EQ(self.GetProvince(), 2);
  EXPECT_EQ(inner.GetProvince(), 2);  // a tag target keeps the province
}

TEST_F(EventScopeTest, TargetsResolveByTheirKind)
{
  CEventScope scope = CConditionWorld::Scope("AAA");
  scope.SetFromCountry(CConditionWorld::Tag("CCC"));
  scope.SetFromProvince(4);

  CEventScope from = CEventTarget(Keyword(KW_from, "from")).GetScope(scope);
  EXPECT_EQ(from.GetCountry(), CConditionWorld::Tag("CCC"));
  EXPECT_EQ(from.GetProvince(), 4);

  // A number names a province and clears the country. Even 0 gives a valid scope.
  CEventScope province = CEventTarget(CToken(TOKEN_NUMBER, CString("0"))).GetScope(scope);
  EXPECT_TRUE(province.IsValid());
  EXPECT_EQ(province.GetCountry().GetIndex(), 0);
  EXPECT_EQ(province.GetProvince(), 0);

  CEventScope provinceScope = CConditionWorld::Scope("---", 3);
  // The reverse of a number target: the owner scope is valid and gives up the province, so 3
  // becomes 0.
  CEventScope owner = CEventTarget(Keyword(KW_owner, "owner")).GetScope(provinceScope);
  EXPECT_TRUE(owner.IsValid());
  EXPECT_EQ(owner.GetProvince(), 0);

  CEventScope capital = CEventTarget(Keyword(KW_capital_scope, "capital_scope")).GetScope(scope);
  EXPECT_EQ(capital.GetCountry().GetIndex(), 0);

  // No allies: not valid, and nothing drawn from the scope's generator.
  CEventScope before(scope);
  CEventScope ally = CEventTarget(Keyword(KW_ally, "ally")).GetScope(scope);
  EXPECT_FALSE(ally.IsValid());
  // Two failures are kept apart: a known target that finds nobody is merely not valid, while a
  // word that names no target is also marked unknown.
  EXPECT_FALSE(ally.IsUnknownTarget());
  EXPECT_EQ(scope.GetRandom().GetInteger(), before.GetRandom().GetInteger());

  for (char const* word : {"XXX", "nobody"})
  {
    CEventScope unknown = CEventTarget(Word(word)).GetScope(scope);
    EXPECT_FALSE(unknown.IsValid()) << word;
    EXPECT_TRUE(unknown.IsUnknownTarget()) << word;
    EXPECT_FALSE(CEventTarget::NamesTarget(Word(word))) << word;
  }
  EXPECT_TRUE(CEventTarget::NamesTarget(Word("BBB")));
  EXPECT_TRUE(CEventTarget::NamesTarget(CToken(TOKEN_NUMBER, CString("-5"))));
  EXPECT_TRUE(CEventTarget::NamesTarget(Keyword(KW_local_enemy, "local_enemy")));
  // Being a keyword is not enough: luck is one too, but it names no target.
  EXPECT_FALSE(CEventTarget::NamesTarget(Keyword(KW_luck, "luck")));
}

TEST_F(EventScopeTest, TheScopeBlockWritesWhatIsSetAndReadsBackAsItsOwnOutermostScope)
{
  CEventScope empty;
  EXPECT_EQ(Written(empty), "seed=41\n");

  CEventScope scope = CConditionWorld::Scope("AAA", 3);
  scope.SetFromCountry(CConditionWorld::Tag("BBB"));
  scope.SetSeed(977);
  std::string const text = Written(scope);
  // The members come in a fixed order, and from_province is left out because it was not set.
  EXPECT_EQ(text, "country=\"AAA\"\nprovince=3\nfrom_country=\"BBB\"\nseed=977\n");

  CEventScope read;
  // The added text has a key the scope does not know, which is skipped without harm to the values
  // before it, and the brace that ends the block.
  CConditionWorld::ReadObject(read, text + "unknown_key = 5 }");
  EXPECT_EQ(read.GetCountry(), CConditionWorld::Tag("AAA"));
  EXPECT_EQ(read.GetProvince(), 3);
  EXPECT_EQ(read.GetFromCountry(), CConditionWorld::Tag("BBB"));
  EXPECT_EQ(read.GetSeed(), 977);
  // Nothing about the outermost scope is written, so a scope that was read stands as its own.
  EXPECT_EQ(read.GetParent(), &read);
  EXPECT_EQ(read.GetParentTargetCountry(), CConditionWorld::Tag("AAA"));
}
