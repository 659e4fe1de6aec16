// Modifier definitions and modifier value sets: the built-in list, reading a block, the
// arithmetic and source bookkeeping, and the description texts.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "engine/foundation/lexer.h"
#include "game/rules/gamelog.h"
#include "game/rules/modifier.h"
#include "tests/game/rules/rulestestsupport.h"

namespace
{
// Adds nothing to RulesTest; it only groups the tests. Tests that add definitions do not take them
// out again themselves, so counts and the last kind are read from GetNumberOfDefinitions and not
// written as constants.
class ModifierTest : public RulesTest
{
};

// Builds a value from its stored integer, which counts thousandths: Raw(500) is the 0.5 a script
// would write, and Raw(-250) is -0.25.
CFixedPoint Raw(int raw)
{
  return CFixedPoint::FromRaw(raw);
}

// A set with a fixed name, to see its own lines in the descriptions.
class CNamedSet : public CModifier
{
public:
  explicit CNamedSet(char const* name) : m_Name(name) {}
  CString GetName() const override { return m_Name; }

private:
  CString m_Name;
};

// A set that answers as a province. Its base name "computed" must not show in a description,
// because the province name takes its place.
class CProvinceSet : public CNamedSet
{
public:
  CProvinceSet() : CNamedSet("computed") {}
  bool IsProvinceModifier() const override { return true; }
  CString GetProvinceName() const override { return "Harrowmere"; }
};
}

TEST_F(ModifierTest, BuiltInDefinitionsKeepTheirOrderKeysAndFlags)
{
  // More definitions than the built-in ones are allowed, since technology tables add theirs. The
  // assertion stops the test before a list that is too short is indexed.
  ASSERT_GE(CModifier::GetNumberOfDefinitions(), MT_NUMBER_OF_BUILTIN);
  struct SRow
  {
    ModifierType type;
    char const* keyword;
    char const* key;
    bool percent;
    bool good;
  };
  // The kinds are given as numbers, so that moving an enumerator fails here even if its definition
  // moves with it. The text key is listed apart from the keyword because it does not follow from
  // it: inflation_reduction_local has the key INFLATION_REDUCTION. Both are compared letter for
  // letter.
  SRow const rows[] = {
      {static_cast<ModifierType>(0), "build_cost", "BUILD_COST", true, false},
      {static_cast<ModifierType>(13), "inflation_reduction_local", "INFLATION_REDUCTION", true, true},
      {static_cast<ModifierType>(36), "global_manpower", "MANPOWER", false, true},
      {static_cast<ModifierType>(65), "leader_naval_manuever", "LEADER_MANEUEVER", false, true},
      {static_cast<ModifierType>(72), "tolerance", "TOLERANCE", false, true},
      {static_cast<ModifierType>(84), "direct_tax_percentage", "MODIFIER_DIRECT_TAX_PERCENTAGE", true, true},
      {static_cast<ModifierType>(90), "range", "MODIFIER_COLONIAL_RANGE", true, true},
  };
  for (SRow const& row : rows)
  {
    CModifierDefinition const* definition = CModifier::GetDefinition(row.type);
    EXPECT_EQ(definition->GetType(), row.type);
    EXPECT_EQ(CLexer::GetString(definition->GetKeyword()), CString(row.keyword)) << row.keyword;
    EXPECT_EQ(definition->GetKey(), CString(row.key)) << row.keyword;
    EXPECT_EQ(definition->IsPercent(), row.percent) << row.keyword;
    EXPECT_EQ(definition->IsPositiveGood(), row.good) << row.keyword;
    EXPECT_TRUE(definition->IsValid());
  }
  // Every built-in keyword is a fixed keyword of the script format, so files meet it as one.
  for (int type = 0; type < MT_NUMBER_OF_BUILTIN; ++type)
  {
    EXPECT_LE(CModifier::GetDefinition(type)->GetKeyword(), KEYWORD_LAST_FIXED) << type;
    // A definition's place in the list and its own type must agree, because GetDefinition finds it
    // by place while values are set and read by type.
    EXPECT_EQ(CModifier::GetDefinition(type)->GetType(), type);
  }
}

TEST_F(ModifierTest, DefinitionsAreBuiltOnceAndTheNullDefinitionIsNotValid)
{
  int before = CModifier::GetNumberOfDefinitions();
  // Initialising again must not append: a second copy of the list would raise the count and give a
  // kind two places.
  CModifier::InitDefinitions();
  EXPECT_EQ(CModifier::GetNumberOfDefinitions(), before);
  CNullModifier const* null = CNullModifier::GetNullModifier();
  EXPECT_FALSE(null->IsValid());
  EXPECT_EQ(null->GetKeyword(), KW_none);
  EXPECT_EQ(null->GetKey(), CString("NONE"));
  // An index off either end gives the one shared null definition, compared here by address. A
  // caller can therefore use the result without testing for nullptr, and tells it apart with
  // IsValid.
  EXPECT_EQ(CModifier::GetDefinition(-1), null);
  EXPECT_EQ(CModifier::GetDefinition(100000), null);
  EXPECT_EQ(CModifierEntry().GetDefinition(), null);
}

TEST_F(ModifierTest, ABlockReplacesValuesReadsTheIconAndLogsUnknownKeys)
{
  CModifier set;
  // The text starts inside the block, so only the closing brace is given. The second tax_income
  // replaces the first, leaving 2 and not 3, and the 5 after the misspelt key is dropped with it.
  ReaderOver("tax_income = 1 tax_income = 2 icon = 3 tax_incme = 5 land_morale = 0.5 }").Read(set);
  EXPECT_EQ(set.GetValue(MT_tax_income), CFixedPoint(2));
  EXPECT_EQ(set.GetIcon(), 3);
  EXPECT_EQ(set.GetValue(MT_land_morale), Raw(500));
  EXPECT_EQ(CountLines("unknown modifier 'tax_incme' in file", LOG_ERROR), 1);
  // Looks at the remaining kinds as well, so the value of the unknown key cannot have landed on
  // another one unnoticed.
  for (int type = 0; type < set.GetNumberOfEntries(); ++type)
  {
    if (type != MT_tax_income && type != MT_land_morale)
    {
      EXPECT_EQ(set.GetValue(static_cast<ModifierType>(type)), CFixedPoint()) << type;
    }
  }
}

TEST_F(ModifierTest, AnUnknownKeyWithABlockIsSkippedWholeAndReadingGoesOn)
{
  // The lines inside the mistyped block must not become values of the set.
  CModifier set;
  // The skip has to count nested braces. If it ended at the first closing brace, after x = 1, the
  // next one would end the whole set and spies = 2 would never be read.
  ReaderOver("tax_incme = { land_morale = 9 sub = { x = 1 } } spies = 2 }").Read(set);
  EXPECT_EQ(set.GetValue(MT_land_morale), CFixedPoint());
  EXPECT_EQ(set.GetValue(MT_spies), CFixedPoint(2));
  // One line for the outer key only: sub and x lie inside the skipped block and must not be
  // reported on their own.
  EXPECT_EQ(CountLines("unknown modifier", LOG_ERROR), 1);
  EXPECT_TRUE(m_pReader->IsOk());
}

TEST_F(ModifierTest, AddingTwiceAndSubtractingOnceListsTheSourceOnce)
{
  CModifier a, b;
  a.SetValue(MT_spies, CFixedPoint(1));
  b.SetValue(MT_spies, CFixedPoint(2));
  b.SetValue(MT_badboy, Raw(-250));
  // Spies goes 1, 3, 5 and back to 3. Badboy starts at 0 and goes -0.25, -0.5 and back to -0.25.
  a += b;
  a += b;
  a -= b;
  EXPECT_EQ(a.GetValue(MT_spies), CFixedPoint(3));
  EXPECT_EQ(a.GetValue(MT_badboy), Raw(-250));
  ASSERT_EQ(a.GetSources().size(), 1u);
  // The list holds the address of the added set, not a copy, so a set must outlive any use of the
  // sources of the sets it was added to.
  EXPECT_EQ(a.GetSources().front(), &b);

  // Multiplying by a number touches the values only, 3 x 2 = 6, and lists no source.
  a *= CFixedPoint(2);
  EXPECT_EQ(a.GetValue(MT_spies), CFixedPoint(6));
  EXPECT_EQ(a.GetSources().size(), 1u);

  CModifier scale;
  scale.SetValue(MT_spies, Raw(500));
  // Multiplying by a set works kind by kind. Spies becomes 6 x 0.5 = 3, while badboy, which scale
  // does not hold, is multiplied by 0 and vanishes. Unlike a number, the scaling set joins the
  // sources, which makes two.
  a *= scale;
  EXPECT_EQ(a.GetValue(MT_spies), CFixedPoint(3));
  EXPECT_EQ(a.GetValue(MT_badboy), CFixedPoint());
  EXPECT_EQ(a.GetSources().size(), 2u);

  // A single entry adds to its one kind, 3 + 4 = 7. There is no set behind it to point to, so the
  // sources stay at two.
  a += CModifierEntry(CFixedPoint(4), CModifier::GetDefinition(MT_spies));
  EXPECT_EQ(a.GetValue(MT_spies), CFixedPoint(7));
  EXPECT_EQ(a.GetSources().size(), 2u);

  // EraseAdded forgets where the values came from but keeps them; Clear below drops both. Adding b
  // in between gives Clear a source to remove.
  a.EraseAdded();
  EXPECT_TRUE(a.GetSources().empty());
  EXPECT_EQ(a.GetValue(MT_spies), CFixedPoint(7));
  a += b;
  a.Clear();
  EXPECT_TRUE(a.GetSources().empty());
  EXPECT_EQ(a.GetValue(MT_spies), CFixedPoint());
}

// Sums are taken a block of values at a time: every value of a full set, the last one
// wrapping as fixed-point addition does, and a set added to itself doubles.
TEST_F(ModifierTest, AddingSumsEveryValueWrapsAndAddingASetToItselfDoublesIt)
{
  int const count = CModifier::GetNumberOfDefinitions();
  // Kind 64 is read by number further down, so the list must reach past it.
  ASSERT_GT(count, 64);
  CModifier a, b;
  for (int type = 0; type < count; ++type)
  {
    // Each kind gets a different sum, so a value added in the wrong place shows. For kind 3 it is
    // 4 - 3000 = -2996 thousandths.
    a.SetValue(static_cast<ModifierType>(type), Raw(type + 1));
    b.SetValue(static_cast<ModifierType>(type), Raw(-1000 * type));
  }
  ModifierType const last = static_cast<ModifierType>(count - 1);
  // The last kind replaces what the loop gave it: the largest integer plus 1 must come out as the
  // smallest, without being held at the limit.
  a.SetValue(last, Raw(INT32_MAX));
  b.SetValue(last, Raw(1));
  a += b;
  for (int type = 0; type < count - 1; ++type)
    EXPECT_EQ(a.GetValue(static_cast<ModifierType>(type)), Raw(type + 1 - 1000 * type)) << type;
  EXPECT_EQ(a.GetValue(last), Raw(INT32_MIN));

  // Source and target are the same object, so each value must be read before it is overwritten:
  // kind 64 goes from -64000 to -128000. The set then lists itself as its source.
  b += b;
  EXPECT_EQ(b.GetValue(static_cast<ModifierType>(64)), Raw(-128000));
  EXPECT_EQ(b.GetValue(last), Raw(2));
  ASSERT_EQ(b.GetSources().size(), 1u);
  EXPECT_EQ(b.GetSources().front(), &b);
}

TEST_F(ModifierTest, AssignmentCopiesValuesButCopyConstructionCopiesEverything)
{
  CModifier source, other;
  source.SetValue(MT_prestige, CFixedPoint(1));
  source.SetIcon(7);
  // The added set holds no values; it only gives source an entry in its list, so that the two ways
  // of copying can be told apart.
  source += other;

  CModifier target;
  target.SetIcon(2);
  CModifier kept;
  target += kept;
  // Assignment takes over the values alone. The target keeps its icon 2 and its source kept, so
  // code that needs the icon or the sources as well has to copy-construct.
  target = source;
  EXPECT_EQ(target.GetValue(MT_prestige), CFixedPoint(1));
  EXPECT_EQ(target.GetIcon(), 2);
  ASSERT_EQ(target.GetSources().size(), 1u);
  EXPECT_EQ(target.GetSources().front(), &kept);

  CModifier copy(source);
  EXPECT_EQ(copy.GetIcon(), 7);
  ASSERT_EQ(copy.GetSources().size(), 1u);
  EXPECT_EQ(copy.GetSources().front(), &other);
}

TEST_F(ModifierTest, ASetBuiltBeforeLaterDefinitionsCombinesSafely)
{
  // Null entries are made before the technology tables add their kinds: their sets are shorter.
  CModifier early;
  early.SetValue(MT_spies, CFixedPoint(1));
  // The new kind's number is the count before the call, which is the next free place. Each
  // argument is evaluated before the definition is added, so late below is the count minus one.
  CModifier::AddDefinition(new CModifierDefinition(CLexer::AddDynamicToken("testtable_investment"),
                                                   static_cast<ModifierType>(CModifier::GetNumberOfDefinitions()),
                                                   "testtable_investment", false, true));
  ModifierType late = static_cast<ModifierType>(CModifier::GetNumberOfDefinitions() - 1);
  CModifier full;
  full.SetValue(late, CFixedPoint(5));
  // Reading a kind beyond the end of a shorter set gives 0; the read must not run past its values.
  EXPECT_EQ(early.GetValue(late), CFixedPoint());
  // The shorter set has to grow to take the new kind in. The next addition goes the other way,
  // giving 5 + 5 = 10 and bringing the 1 of spies along.
  early += full;
  EXPECT_EQ(early.GetValue(late), CFixedPoint(5));
  full += early;
  EXPECT_EQ(full.GetValue(late), CFixedPoint(10));
  EXPECT_EQ(full.GetValue(MT_spies), CFixedPoint(1));
}

TEST_F(ModifierTest, EachTechnologyTableAddsTwoKindsOnceAndFilesMeetThemAsKeywords)
{
  int before = CModifier::GetNumberOfDefinitions();
  ModifierType investment, cost;
  // The two types are handed back through the reference arguments and take the next two places,
  // investment first. The keywords are the table name with the endings _investment and
  // _cost_modifier.
  CModifier::AddTableDefinitions("seafaring", investment, cost);
  EXPECT_EQ(investment, before);
  EXPECT_EQ(cost, before + 1);
  CModifierDefinition const* first = CModifier::GetDefinition(investment);
  CModifierDefinition const* second = CModifier::GetDefinition(cost);
  EXPECT_EQ(first->GetKey(), CString("seafaring_investment"));
  EXPECT_FALSE(first->IsPercent());
  EXPECT_TRUE(first->IsPositiveGood());
  EXPECT_EQ(second->GetKey(), CString("seafaring_cost_modifier"));
  EXPECT_TRUE(second->IsPercent());
  EXPECT_FALSE(second->IsPositiveGood());

  // Reading the rules again gives the same kinds, not two more.
  ModifierType again, againCost;
  // The table is recognised by its name, so the variables get the earlier types back. Types
  // already stored elsewhere stay valid when the rules are read again.
  CModifier::AddTableDefinitions("seafaring", again, againCost);
  EXPECT_EQ(again, investment);
  EXPECT_EQ(againCost, cost);
  EXPECT_EQ(CModifier::GetNumberOfDefinitions(), before + 2);

  CModifier set;
  // The keywords made a moment ago are already known to the lexer, so a block can use them like
  // built-in ones; -0.2 is stored as -200.
  ReaderOver("seafaring_cost_modifier = -0.2 seafaring_investment = 3 }").Read(set);
  EXPECT_EQ(set.GetValue(cost), Raw(-200));
  EXPECT_EQ(set.GetValue(investment), CFixedPoint(3));
}

TEST_F(ModifierTest, DescriptionsColourSignAndFormatEachValue)
{
  struct SCase
  {
    char const* rule;
    ModifierType type;
    int raw;
    char const* shown;
  };
  // The colour depends on the sign together with the kind's good direction: a lower build cost
  // gets the G mark, a lower morale the R mark, and zero gets Y. A percent kind shows the value
  // times 100 with one decimal, so raw 5, which is 0.005, reads 0.5%. A plain kind shows two
  // decimals.
  SCase const cases[] = {
      {"percent, positive is bad, negative value is good", MT_build_cost, -100, "\xA7G-10.0%\xA7W"},
      {"plain, positive is bad, positive value is bad", MT_local_revolt_risk, 2000, "\xA7R+2.00\xA7W"},
      {"percent, positive is good", MT_trade_efficiency, 100, "\xA7G+10.0%\xA7W"},
      {"plain, positive is good, negative value is bad", MT_land_morale, -500, "\xA7R-0.50\xA7W"},
      {"zero is neutral and unsigned", MT_land_morale, 0, "\xA7Y" "0.00\xA7W"},
      {"small percent keeps one decimal", MT_interest, 5, "\xA7R+0.5%\xA7W"},
  };
  for (SCase const& c : cases)
    EXPECT_EQ(CModifier::FormatValue(*CModifier::GetDefinition(c.type), Raw(c.raw)), CString(c.shown)) << c.rule;

  CModifier set;
  EXPECT_EQ(set.GetFullDescription(), CString());
  set.SetValue(MT_local_revolt_risk, CFixedPoint(2));
  set.SetValue(MT_build_cost, Raw(-100));
  // The lines follow the order of the kinds, not the order in which they were set: build cost is
  // kind 0 and comes first though it was set last. Kinds at 0 get no line, and no line break
  // follows the last one.
  EXPECT_EQ(set.GetFullDescription(), CString("BUILD_COST: \xA7G-10.0%\xA7W\nLOCAL_REVOLT_RISK: \xA7R+2.00\xA7W"));

  CNamedSet named("Harbour");
  named.SetValue(MT_trade_efficiency, Raw(100));
  // The second argument multiplies the value before it is formatted: 0.1 x 3 shows as 30.0%. Asked
  // for a kind it does not hold, the set still gives a line, with a neutral zero.
  EXPECT_EQ(named.GetActualDescription(MT_trade_efficiency, CFixedPoint(3)), CString("Harbour: \xA7G+30.0%\xA7W"));
  EXPECT_EQ(named.GetActualDescription(MT_spies, CFixedPoint(1)), CString("Harbour: \xA7Y" "0.00\xA7W"));
}

TEST_F(ModifierTest, DescriptionForAValueExplainsItBySources)
{
  CNamedSet harbour("Harbour"), empty("Empty"), fort("Fort");
  harbour.SetValue(MT_tax_income, CFixedPoint(1));
  fort.SetValue(MT_tax_income, CFixedPoint(2));

  // A set without sources describes its own value; with sources, only theirs.
  EXPECT_EQ(harbour.GetDescriptionFor(MT_tax_income, CFixedPoint(1)), CString("Harbour: \xA7G+1.00\xA7W"));
  // A set with neither a value of this kind nor a source gives no text at all, not a line with a
  // zero.
  EXPECT_EQ(empty.GetDescriptionFor(MT_tax_income, CFixedPoint(1)), CString());

  CNamedSet sum("Sum");
  // This 9 must not appear in the text. The set's value ends as 9 + 1 + 2 = 12, yet only the 1 and
  // the 2 of its sources are described.
  sum.SetValue(MT_tax_income, CFixedPoint(9));
  sum += harbour;
  sum += empty;
  // An empty set in the middle, even added twice, puts no blank line between Harbour and Fort.
  sum += empty;
  sum += fort;
  EXPECT_EQ(sum.GetDescriptionFor(MT_tax_income, CFixedPoint(1)),
            CString("Harbour: \xA7G+1.00\xA7W\nFort: \xA7G+2.00\xA7W"));

  CNamedSet trailing("Trailing");
  trailing += harbour;
  trailing += empty;
  // When the last source has nothing to say, the line break after the one before it remains. The
  // comparison is exact, so code that joins such texts has to expect it.
  EXPECT_EQ(trailing.GetDescriptionFor(MT_tax_income, CFixedPoint(1)), CString("Harbour: \xA7G+1.00\xA7W\n"));

  // A province set is named by its province, and explained recursively.
  CProvinceSet province;
  province += fort;
  CNamedSet country("Country");
  country += province;
  // Country describes its source, the province; the province in turn describes its own source, the
  // fort. The names are put in front on the way out, and neither Country nor "computed" appears.
  EXPECT_EQ(country.GetDescriptionFor(MT_tax_income, CFixedPoint(1)), CString("Harrowmere: Fort: \xA7G+2.00\xA7W"));
}

// Sets that hold values far apart, combined in every way a set changes: each result is checked
// value by value against plain arrays, so that no value outside the span a set walks is lost.
TEST_F(ModifierTest, SparseSetsCombineAsPlainArraysWould)
{
  int const count = CModifier::GetNumberOfDefinitions();
  // The three kinds lie far apart and the top one is the last there is, so combining them forces a
  // set to widen its span downwards, upwards or both.
  ModifierType const low = static_cast<ModifierType>(2);
  ModifierType const middle = static_cast<ModifierType>(40);
  ModifierType const high = static_cast<ModifierType>(count - 1);
  using Values = std::vector<int32_t>;
  // Reads each kind through GetValue, so a stale value left outside the span would show as well as
  // a missing one.
  auto const valuesOf = [count](CModifier const& set) {
    Values values(static_cast<size_t>(count));
    for (int type = 0; type < count; ++type)
      values[static_cast<size_t>(type)] = set.GetValue(static_cast<ModifierType>(type)).GetRaw();
    return values;
  };
  auto const plain = [count](std::initializer_list<std::pair<ModifierType, int32_t>> entries) {
    Values values(static_cast<size_t>(count));
    for (auto const& [type, raw] : entries)
      values[static_cast<size_t>(type)] = raw;
    return values;
  };
  // Each case starts from middle 5000, and the other sets hold 3000 and 7. Scaled values, for
  // example, add 3000 x 3 = 9000 and 7 x 1 = 7 and leave the 5000 alone. The cases that assign a
  // set to itself would give zeros if the target were cleared before the source was read.
  struct SCase
  {
    char const* change;
    std::function<void(CModifier&, CModifier&, CModifier&)> apply;  // the set, the high set, the low set
    Values expected;
  } const cases[] = {
      {"+= a set far above", [](CModifier& t, CModifier& h, CModifier&) { t += h; },
       plain({{middle, 5000}, {high, 3000}})},
      {"+= sets on both sides", [](CModifier& t, CModifier& h, CModifier& l) { t += h; t += l; },
       plain({{low, 7}, {middle, 5000}, {high, 3000}})},
      {"-= a set far above", [](CModifier& t, CModifier& h, CModifier&) { t -= h; },
       plain({{middle, 5000}, {high, -3000}})},
      {"*= after adding", [](CModifier& t, CModifier& h, CModifier& l) { t += h; t += l; t *= CFixedPoint(2); },
       plain({{low, 14}, {middle, 10000}, {high, 6000}})},
      {"= a set elsewhere", [](CModifier& t, CModifier& h, CModifier&) { t = h; }, plain({{high, 3000}})},
      {"= after a wider sum", [](CModifier& t, CModifier& h, CModifier& l) { t += h; t += l; t = l; },
       plain({{low, 7}})},
      {"Clear, then +=", [](CModifier& t, CModifier& h, CModifier&) { t += h; t.Clear(); t += h; },
       plain({{high, 3000}})},
      {"a value set to 0 and added again", [](CModifier& t, CModifier& h, CModifier&) { t.SetValue(middle, CFixedPoint()); t += h; },
       plain({{high, 3000}})},
      {"scaled values", [](CModifier& t, CModifier& h, CModifier& l) { t.AddScaledValues(h, CFixedPoint(3)); t.AddScaledValues(l, CFixedPoint(1)); },
       plain({{low, 7}, {middle, 5000}, {high, 9000}})},
      {"scaled assignment over a wider set", [](CModifier& t, CModifier& h, CModifier& l) { t += l; t.AssignScaled(h, CFixedPoint(3)); },
       plain({{high, 9000}})},
      {"scaled assignment of itself", [](CModifier& t, CModifier& h, CModifier&) { t += h; t.AssignScaled(t, CFixedPoint(2)); },
       plain({{middle, 10000}, {high, 6000}})},
      {"compact scaled assignment over a wider set", [](CModifier& t, CModifier& h, CModifier& l) { t += l; t.AssignScaledCompact(h, CFixedPoint(3)); },
       plain({{high, 9000}})},
      {"compact assignment of a low set, then +=", [](CModifier& t, CModifier& h, CModifier& l) { t.AssignScaledCompact(l, CFixedPoint(2)); t += h; },
       plain({{low, 14}, {high, 3000}})},
      {"compact assignment of itself", [](CModifier& t, CModifier& h, CModifier&) { t += h; t.AssignScaledCompact(t, CFixedPoint(2)); },
       plain({{middle, 10000}, {high, 6000}})},
      {"compact assignment, again from a lower set", [](CModifier& t, CModifier& h, CModifier& l) { t.AssignScaledCompact(h, CFixedPoint(1)); t.AssignScaledCompact(l, CFixedPoint(1)); },
       plain({{low, 7}})},
      {"values cleared, then +=", [](CModifier& t, CModifier& h, CModifier& l) { t += h; t.ClearValues(); t += l; },
       plain({{low, 7}})},
      {"the sources of a sum", [](CModifier& t, CModifier& h, CModifier& l) { CModifier sum; sum += h; sum += l; t.AddSourcesOf(sum); },
       plain({{low, 7}, {middle, 5000}, {high, 3000}})},
  };
  for (SCase const& test : cases)
  {
    // Fresh sets for each case, so no span carries over. They also outlive the change: the local
    // sum in the last case is gone by the time of the check, but the target was given the sources
    // of that sum, which are these two.
    CModifier target, highSet, lowSet;
    target.SetValue(middle, Raw(5000));
    highSet.SetValue(high, Raw(3000));
    lowSet.SetValue(low, Raw(7));
    test.apply(target, highSet, lowSet);
    EXPECT_EQ(valuesOf(target), test.expected) << test.change;
  }
}

TEST_F(ModifierTest, SettingTheFirstValuesAtOnceLeavesWhatSettingEachWould)
{
  int const count = CModifier::GetNumberOfDefinitions();
  ModifierType const high = static_cast<ModifierType>(count - 1);
  auto const valuesOf = [count](CModifier const& set) {
    std::vector<int32_t> values(static_cast<size_t>(count));
    for (int type = 0; type < count; ++type)
      values[static_cast<size_t>(type)] = set.GetValue(static_cast<ModifierType>(type)).GetRaw();
    return values;
  };
  // The counts cover no kind, one, a part and the whole list. The raw value 0 tests that writing
  // zeros still replaces what was there. With the whole list the 3 at the top is overwritten; with
  // a shorter count it must stay.
  for (int first : {0, 1, 41, count})
    for (int32_t raw : {0, 1000})
      for (bool startsWithHigh : {false, true})
      {
        CModifier atOnce, each;
        if (startsWithHigh)
        {
          atOnce.SetValue(high, Raw(3));
          each.SetValue(high, Raw(3));
        }
        atOnce.SetFirstValues(first, Raw(raw));
        for (int type = 0; type < first; ++type)
          each.SetValue(static_cast<ModifierType>(type), Raw(raw));
        std::string const label = std::to_string(first) + " " + std::to_string(raw) + " " + std::to_string(startsWithHigh);
        EXPECT_EQ(valuesOf(atOnce), valuesOf(each)) << label;
        // The span shows in what a sum takes over and in what clearing leaves.
        CModifier sumOfAtOnce, sumOfEach;
        // Adding to an empty set copies only what the span covers, so a value stored without
        // widening the span would read correctly above and be missing here.
        sumOfAtOnce += atOnce;
        sumOfEach += each;
        EXPECT_EQ(valuesOf(sumOfAtOnce), valuesOf(sumOfEach)) << label;
        // A value left outside the span would survive the clearing and make the two sets differ.
        atOnce.ClearValues();
        each.ClearValues();
        EXPECT_EQ(valuesOf(atOnce), valuesOf(each)) << label;
      }
}

TEST_F(ModifierTest, ASumAddedByItsSourcesListsThemInItsPlace)
{
  CModifier a, b, sum, target, before;
  a.SetValue(MT_prestige, CFixedPoint(1));
  b.SetValue(MT_badboy, CFixedPoint(2));
  sum += a;
  sum += b;
  // An empty set that only takes the first place in the list, to show that AddSourcesOf appends
  // behind it.
  target += before;
  // The target lists a and b and not sum itself, so sum need not outlive it and a description
  // shows no extra level. The values come over as usual.
  target.AddSourcesOf(sum);
  std::vector<CModifier const*> const expected = {&before, &a, &b};
  EXPECT_EQ(target.GetSources(), expected);
  EXPECT_EQ(target.GetValue(MT_prestige), CFixedPoint(1));
  EXPECT_EQ(target.GetValue(MT_badboy), CFixedPoint(2));
  // Scaled values list nothing.
  target.AddScaledValues(a, CFixedPoint(2));
  EXPECT_EQ(target.GetSources(), expected);
  // The scaled set adds 1 x 2 to the 1 already there, though the list above stayed the same: such
  // a share has no line of its own in an explanation by sources.
  EXPECT_EQ(target.GetValue(MT_prestige), CFixedPoint(3));
}

TEST_F(ModifierTest, AScaledAssignmentLeavesWhatAssigningAndScalingWouldAndKeepsTheSources)
{
  CModifier source;
  // Values that do not all scale evenly: 1.234 x 1.5 is exactly 1.851, but -0.999 x 1.5 falls
  // between two thousandths. The test demands the same rounding as assigning and multiplying,
  // whichever way that goes.
  source.SetValue(MT_prestige, Raw(1234));
  source.SetValue(MT_badboy, Raw(-999));
  source.SetValue(MT_spies, Raw(1));
  CModifier kept;
  for (CFixedPoint const factor : {Raw(1500), Raw(-333), CFixedPoint(1), CFixedPoint()})
  {
    CModifier expected;
    expected = source;
    expected *= factor;
    CModifier target;
    // The source holds no diplomats, so this 4 must be gone afterwards: the assignment replaces
    // the whole set and does not merge.
    target.SetValue(MT_diplomats, CFixedPoint(4));
    target.SetIcon(2);
    target += kept;
    target.AssignScaled(source, factor);
    for (int type = 0; type < CModifier::GetNumberOfDefinitions(); ++type)
      EXPECT_EQ(target.GetValue(static_cast<ModifierType>(type)), expected.GetValue(static_cast<ModifierType>(type)))
          << "type " << type << " factor " << factor.GetRaw();
    EXPECT_EQ(target.GetIcon(), 2);
    EXPECT_EQ(target.GetSources(), std::vector<CModifier const*>{&kept});
    // Clearing the values keeps the sources too.
    target.ClearValues();
    EXPECT_EQ(target.GetValue(MT_prestige), CFixedPoint());
    EXPECT_EQ(target.GetSources(), std::vector<CModifier const*>{&kept});
  }

  // Sets of different lengths (one built before a later definition) come out the same.
  CModifier early;
  // Set before the new definition exists. The 5 must fall to 0 when the longer set is assigned,
  // while the new kind becomes 2 x 3 = 6.
  early.SetValue(MT_spies, CFixedPoint(5));
  CModifier::AddDefinition(new CModifierDefinition(CLexer::AddDynamicToken("scaledtable_investment"),
                                                   static_cast<ModifierType>(CModifier::GetNumberOfDefinitions()),
                                                   "scaledtable_investment", false, true));
  ModifierType const late = static_cast<ModifierType>(CModifier::GetNumberOfDefinitions() - 1);
  CModifier full;
  full.SetValue(late, CFixedPoint(2));
  early.AssignScaled(full, CFixedPoint(3));
  EXPECT_EQ(early.GetValue(late), CFixedPoint(6));
  EXPECT_EQ(early.GetValue(MT_spies), CFixedPoint());
  full.AssignScaled(early, CFixedPoint(1));
  EXPECT_EQ(full.GetValue(late), CFixedPoint(6));
  EXPECT_EQ(full.GetValue(MT_spies), CFixedPoint());
}

TEST_F(ModifierTest, ACompactSetReadsDescribesAndAddsAsTheFullSetWould)
{
  CModifier source;
  source.SetValue(MT_prestige, Raw(1234));
  source.SetValue(MT_badboy, Raw(-999));
  for (CFixedPoint const factor : {Raw(1500), CFixedPoint(1), CFixedPoint()})
  {
    CModifier full;
    full.AssignScaled(source, factor);
    CModifier compact;
    compact.SetIcon(3);
    compact.AssignScaledCompact(source, factor);
    for (int type = 0; type < CModifier::GetNumberOfDefinitions(); ++type)
      EXPECT_EQ(compact.GetValue(static_cast<ModifierType>(type)), full.GetValue(static_cast<ModifierType>(type)))
          << "type " << type << " factor " << factor.GetRaw();
    EXPECT_EQ(compact.GetFullDescription(), full.GetFullDescription());
    EXPECT_EQ(compact.GetIcon(), 3);
    EXPECT_TRUE(compact.GetSources().empty());
    // Added into a full set, and a full set added into it, as the full one would be.
    CModifier sumOfFull;
    sumOfFull.SetValue(MT_spies, CFixedPoint(1));
    // Copied before anything is added, so both sums start from spies 1 with no sources; a later
    // copy would carry the address of full along.
    CModifier sumOfCompact(sumOfFull);
    sumOfFull += full;
    sumOfCompact += compact;
    // The addition goes to a copy, because compact itself must stay unchanged for the checks. For
    // factor 1.5 the prestige is 1851 from the copy plus 1851 from the sum, 3702 in all.
    CModifier grown(compact);
    grown += sumOfFull;
    for (int type = 0; type < CModifier::GetNumberOfDefinitions(); ++type)
    {
      ModifierType const kind = static_cast<ModifierType>(type);
      EXPECT_EQ(sumOfCompact.GetValue(kind), sumOfFull.GetValue(kind)) << "type " << type;
      EXPECT_EQ(grown.GetValue(kind), sumOfFull.GetValue(kind) + full.GetValue(kind)) << "type " << type;
    }
    // A compact set is listed by its address like a full one, so it too has to outlive the sums it
    // was added to.
    EXPECT_EQ(sumOfCompact.GetSources(), std::vector<CModifier const*>{&compact});
  }
}
