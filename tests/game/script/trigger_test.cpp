// The condition and effect bases: an empty block holds, a block stops at the first failing
// child, a second block read into a condition appends, registered keywords make children that
// take their values, unknown condition keywords are logged and skipped whole, and an unknown
// effect key is a dead scope switch before a block and logged before a value.
#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "engine/foundation/lexer.h"
#include "game/rules/gamelog.h"
#include "game/script/effect.h"
#include "game/script/eventscope.h"
#include "game/script/countryvaluetriggers.h"
#include "game/script/trigger.h"
#include "tests/engine/foundation/capturelogger.h"
#include "tests/engine/foundation/scriptfixture.h"
#include "tests/game/script/conditionworld.h"

namespace
{
// A leaf that holds when its number is not 0 and counts how often it was asked.
class CNumberTrigger : public CTrigger
{
public:
  // The counter belongs to the fixture and is only borrowed, so the trigger must not outlive the
  // test that made it.
  explicit CNumberTrigger(int* asked) : m_pAsked(asked) {}
  void Assign(CToken const& token) override { m_nValue = token.GetInt(); }
  // Evaluate is const, but the count sits behind a pointer and can still grow. That is how a test
  // sees which children a block really asked.
  bool Evaluate(CEventScope&) const override
  {
    ++*m_pAsked;
    return m_nValue != 0;
  }
  // Gives the bare number and a line end, whatever the negation or level; the marker in front of
  // it comes from BuildToolTip.
  CString GetToolTip(CEventScope&, bool, int) const override { return CString(m_nValue) + "\n"; }

private:
  int* m_pAsked;
  int m_nValue = 0;
};

// An effect that records its value when run.
class CRecordEffect : public CEffect
{
public:
  explicit CRecordEffect(std::vector<int>* runs) : m_pRuns(runs) {}
  void Assign(CToken const& token) override { m_nValue = token.GetInt(); }
  void Execute(CEventScope&) override { m_pRuns->push_back(m_nValue); }
  // No separator follows the number, so descriptions of several effects run together as digits.
  CString GetDesc(CEventScope&) override { return CString(m_nValue); }

private:
  std::vector<int>* m_pRuns;
  int m_nValue = 0;
};

// One made-up keyword is registered for conditions and for effects alike, so the same text can be
// read as either, and the leaves report back through the fixture's members.
class ScriptBaseTest : public ::testing::Test
{
protected:
  void SetUp() override
  {
    m_pLog = new CCaptureLogger();
    CLogger::SetInstance(m_pLog);
    // The token must exist before the two registrations below, which use its number as their key.
    m_nKeyword = CLexer::AddDynamicToken("sample_condition");
    // The factory captures the fixture and hands its counter to each new trigger, so it must not
    // stay registered after the test.
    CTrigger::AccessKeywords().Register(m_nKeyword, [this] { return new CNumberTrigger(&m_nAsked); });
    CEffect::AccessKeywords().Register(m_nKeyword, [this] { return new CRecordEffect(&m_Runs); });
  }
  void TearDown() override
  {
    // The keyword tables outlast the fixture. Both factories hold its address and have to go
    // before it does, and before the tokens they are keyed by are destroyed.
    CTrigger::AccessKeywords().Unregister(m_nKeyword);
    CEffect::AccessKeywords().Unregister(m_nKeyword);
    CLogger::SetInstance(nullptr);
    CLexer::DestroyTokens();
  }
  // Reads the inside of a block into an existing object. Here the caller's text must carry the
  // closing brace itself, and reading twice into one object is allowed.
  template <class T>
  void ReadInto(T& object, std::string const& text)
  {
    SScriptInput input(text);
    input.TextReader()->Read(object);
  }

  CCaptureLogger* m_pLog = nullptr;
  int m_nKeyword = 0;
  int m_nAsked = 0;
  std::vector<int> m_Runs;
  // No country is set, which is enough because the sample leaves ignore their scope.
  CEventScope m_Scope;
};
}

TEST_F(ScriptBaseTest, AnEmptyConditionHolds)
{
  CAndTrigger empty;
  EXPECT_TRUE(empty.Evaluate(m_Scope));
  // A lone closing brace is an empty block: the read ends at once and adds no child.
  ReadInto(empty, "}");
  EXPECT_TRUE(empty.Evaluate(m_Scope));
  EXPECT_TRUE(empty.IsEmpty());
}

TEST_F(ScriptBaseTest, ABlockHoldsWhenEveryChildHoldsAndStopsAtTheFirstFailure)
{
  struct SCase
  {
    char const* text;
    bool holds;
    // How many leaves are asked in one evaluation, which shows where the block stopped.
    int asked;
  };
  SCase const cases[] = {
      {"sample_condition = 1 sample_condition = 2 }", true, 2},
      {"sample_condition = 1 sample_condition = 0 sample_condition = 3 }", false, 2},
      {"sample_condition = 0 sample_condition = 1 }", false, 1},
      {"and = { sample_condition = 1 and = { } } sample_condition = 1 }", true, 2},
      {"and = { sample_condition = 0 } sample_condition = 1 }", false, 1},
  };
  // In the second case the 0 ends the block, so 3 is never asked and the count is 2. In the
  // fourth, the inner empty `and` holds without asking a leaf, so the count is 2 as well: one leaf
  // inside and one after.
  for (SCase const& c : cases)
  {
    CAndTrigger condition;
    ReadInto(condition, c.text);
    // The counter is shared by all cases, so it starts again from 0 just before the evaluation it
    // measures.
    m_nAsked = 0;
    EXPECT_EQ(condition.Evaluate(m_Scope), c.holds) << c.text;
    EXPECT_EQ(m_nAsked, c.asked) << c.text;
  }
}

TEST_F(ScriptBaseTest, ASecondBlockAppendsToTheFirst)
{
  CAndTrigger condition;
  ReadInto(condition, "sample_condition = 1 }");
  ReadInto(condition, "sample_condition = 0 }");
  EXPECT_EQ(condition.GetSize(), 2);
  // The first block alone would hold; the 0 from the second makes the whole fail, so both reads
  // count as one list.
  EXPECT_FALSE(condition.Evaluate(m_Scope));
  EXPECT_EQ(condition.BuildToolTip(m_Scope, false, 0), CString("(\xA7G*\xA7W)1\n(\xA7R*\xA7W)0\n"));
}

TEST_F(ScriptBaseTest, AnUnknownKeywordIsLoggedAndItsBlockSkippedWhole)
{
  CAndTrigger condition;
  ReadInto(condition, "no_such_test = { sample_condition = 0 } sample_condition = 1 }");
  // Had the skipped block leaked its inside, there would be a second child with value 0 and the
  // condition would fail.
  EXPECT_EQ(condition.GetSize(), 1);
  EXPECT_TRUE(condition.Evaluate(m_Scope));
  EXPECT_TRUE(m_pLog->Contains("Unknown trigger-type no_such_test in ", LOG_ERROR));

}

TEST_F(ScriptBaseTest, AnUnknownEffectKeyBeforeABlockIsASilentDeadSwitchAndBeforeAValueIsLogged)
{
  CEffect effects;
  ReadInto(effects, "no_such_effect = { sample_condition = 5 } sample_condition = 2 no_such_effect = 4 "
                    "sample_condition = 3 }");
  // The three are the dead switch, the 2 and the 3. The unknown key before a value leaves no
  // effect behind.
  ASSERT_EQ(effects.GetSize(), 3);
  effects.Execute(m_Scope);
  // The switch to a target that names nothing never runs its block.
  EXPECT_EQ(m_Runs, (std::vector<int>{2, 3}));
  // A complete description is each piece after the other, nested blocks included.
  EXPECT_EQ(effects.GetCompleteDesc(m_Scope), CString("523"));
  EXPECT_TRUE(m_pLog->Contains("Unknown effect-type 'no_such_effect' in ", LOG_ERROR));
  // Counts the log lines that name the key. It is written twice in the text, so a count of 1 shows
  // that the form with a block was read without a line.
  auto const lines = std::count_if(m_pLog->m_Lines.begin(), m_pLog->m_Lines.end(),
                                   [](auto const& line) { return line.second.find("no_such_effect") != std::string::npos; });
  EXPECT_EQ(lines, 1);
}

namespace
{
// The reader over a world of countries, for the keys that name scope targets and the values.
class TriggerReaderTest : public ::testing::Test
{
protected:
  CConditionWorld m_World;
};

// Copies the child pointers into a vector so that tests can index them. The condition still owns
// the children, so it must stay alive while the vector is used.
std::vector<CTrigger const*> Children(CTrigger const& trigger)
{
  std::vector<CTrigger const*> children;
  for (CTrigger const* child : trigger)
    children.push_back(child);
  return children;
}

// Reads the number as the value of a `treasury` leaf. It returns a copy, since the condition and
// its leaf are destroyed on return. The cast is unchecked and relies on that key making a
// CValueTrigger.
CFixedPoint ReadValue(char const* text)
{
  auto condition = CConditionWorld::Condition(std::string("treasury = ") + text);
  return static_cast<CValueTrigger const*>(condition->GetHeadData())->GetValue();
}
}

TEST_F(TriggerReaderTest, NumbersRoundToThreeDecimalsHalvesUpInSinglePrecision)
{
  struct SCase
  {
    char const* text;
    // The stored value in thousandths, so 0.25 is 250.
    int32_t raw;
  };
  SCase const cases[] = {
      {"0.0004", 0}, {"0.0005", 1}, {"12.3456", 12346}, {"-0.25", -250}, {"-0.5", -500},
      {"1.0005", 1000}, {"0.25", 250}, {"abc", 0}, {"this", 0},
  };
  // 0.0005 is half a thousandth and goes up to 1, and 12.3456 goes from 12345.6 to 12346. 1.0005
  // gives 1000 because the nearest single-precision number is about 1.00049996, just below the
  // half. Words such as `abc` read as 0.
  for (SCase const& c : cases)
    EXPECT_EQ(ReadValue(c.text).GetRaw(), c.raw) << c.text;
}

TEST_F(TriggerReaderTest, NumbersBeyondTheRangeSaturateWithALineNamingFileAndKey)
{
  // In thousandths 3e9 would need 3e12, far above the 32-bit limit of 2147483647, so the value
  // stays at that limit instead of wrapping round.
  EXPECT_EQ(ReadValue("3e9").GetRaw(), std::numeric_limits<int32_t>::max());
  EXPECT_TRUE(m_World.m_pLogger->Contains("at key 'treasury' in file", LOG_ERROR));
  EXPECT_EQ(ReadValue("-1e30").GetRaw(), std::numeric_limits<int32_t>::min());
  // A value that is not a number has no nearer limit to go to and becomes 0.
  EXPECT_EQ(ReadValue("nan").GetRaw(), 0);
  // The largest value that fits still converts exactly.
  EXPECT_EQ(ReadValue("2000000").GetRaw(), 2000000000);
}

TEST_F(TriggerReaderTest, ValuesOfTheLeafBases)
{
  auto condition = CConditionWorld::Condition(
      "year = 1500.9 year = from year = word luck = yes luck = no luck = \"yes\" has_ruler = \"A b  c\" "
      "has_country_flag = this tag = from tag = BBB tag = QQQ");
  std::vector<CTrigger const*> children = Children(*condition);
  ASSERT_EQ(children.size(), 11u);
  // Whole-number leaves drop the fraction, so 1500.9 is 1500 and not 1501.
  EXPECT_EQ(static_cast<CIntTrigger const*>(children[0])->GetValue(), 1500);
  EXPECT_EQ(static_cast<CIntTrigger const*>(children[1])->GetValue(), 0);
  // `from` is kept as a flag beside a value of 0, so a 0 alone does not tell it from a plain word
  // such as the next one.
  EXPECT_TRUE(children[1]->IsFrom());
  EXPECT_EQ(static_cast<CIntTrigger const*>(children[2])->GetValue(), 0);
  EXPECT_TRUE(static_cast<CBoolTrigger const*>(children[3])->GetValue());
  EXPECT_FALSE(static_cast<CBoolTrigger const*>(children[4])->GetValue());
  // Only the bare word counts as yes: the same word in quotes reads as false.
  EXPECT_FALSE(static_cast<CBoolTrigger const*>(children[5])->GetValue());
  EXPECT_EQ(static_cast<CStringTrigger const*>(children[6])->GetValue(), CString("A b  c"));
  // A flag name is text, so `this` is taken as the name and does not refer to the scope.
  EXPECT_FALSE(children[7]->IsThis());
  EXPECT_TRUE(children[8]->IsFrom());
  EXPECT_EQ(static_cast<CTagTrigger const*>(children[8])->GetTag().GetIndex(), 0);
  EXPECT_EQ(static_cast<CTagTrigger const*>(children[9])->GetTag(), CConditionWorld::Tag("BBB"));
  // A tag that names no country gives index 0, the same as `from` two leaves earlier; only IsFrom
  // tells them apart.
  EXPECT_EQ(static_cast<CTagTrigger const*>(children[10])->GetTag().GetIndex(), 0);
}

TEST_F(TriggerReaderTest, ScopeKeysOpenBlocksAndOtherKeysAreLoggedAndSkippedWhole)
{
  auto condition = CConditionWorld::Condition(
      "BBB = { stability = 1 } 123 = { tag = this } -5 = { } 0 = { } owner = { } "
      "FRA = { not = { luck = yes } } XXX = { luck = yes } \"and\" = { } luck = yes");
  std::vector<CTrigger const*> children = Children(*condition);
  // Nine keys give six children: four switches by tag or number, `owner`, and the final `luck`.
  // FRA, XXX and the quoted "and" leave nothing, blocks included.
  ASSERT_EQ(children.size(), 6u);
  auto const* country = dynamic_cast<CContextTrigger const*>(children[0]);
  ASSERT_NE(country, nullptr);
  EXPECT_EQ(country->GetTarget().GetTag(), CConditionWorld::Tag("BBB"));
  EXPECT_EQ(country->GetSize(), 1);
  auto const* province = dynamic_cast<CContextTrigger const*>(children[1]);
  ASSERT_NE(province, nullptr);
  EXPECT_EQ(province->GetTarget().GetProvince(), 123);
  EXPECT_TRUE((province->GetHeadData())->IsThis());
  EXPECT_NE(dynamic_cast<CContextTrigger const*>(children[2]), nullptr);
  EXPECT_NE(dynamic_cast<CContextTrigger const*>(children[3]), nullptr);
  EXPECT_NE(dynamic_cast<CContextTrigger const*>(children[4]), nullptr);
  // The sixth child is the plain `luck` leaf after the skipped blocks, which shows that reading
  // went on at the right place.
  EXPECT_EQ(dynamic_cast<CContextTrigger const*>(children[5]), nullptr);
  for (char const* key : {"FRA", "XXX", "and"})
    EXPECT_TRUE(m_World.m_pLogger->Contains(std::string("Unknown trigger-type ") + key + " in ", LOG_ERROR)) << key;
}

TEST_F(TriggerReaderTest, RuleNamesAsKeysAreLookedUpInTheirOrder)
{
  std::vector<std::string> asked;
  auto install = [&](CTrigger::ENameLookup slot, char const* known) {
    // Each lookup notes its slot and the name before it answers, so misses are recorded too. A
    // null answer passes the name on to the next slot.
    CTrigger::SetNameLookup(slot, [&asked, slot, known](CString const& name) -> CTrigger* {
      asked.push_back(std::to_string(slot) + ":" + name.GetStdString());
      return name == CString(known) ? new CYearTrigger() : nullptr;
    });
  };
  install(CTrigger::LOOKUP_TECHNOLOGY, "shared");
  install(CTrigger::LOOKUP_POLICY, "shared");
  install(CTrigger::LOOKUP_RELIGION, "catholic");
  auto condition = CConditionWorld::Condition("shared = 4 catholic = 1453");
  // The lookups are static and hold a reference to the local list, so they are cleared before the
  // test ends and before a failing assertion below could leave early.
  for (int slot = 0; slot < CTrigger::LOOKUP_COUNT; ++slot)
    CTrigger::SetNameLookup(static_cast<CTrigger::ENameLookup>(slot), {});
  // `shared` is found in slot 0, so the policy lookup is not asked although it knows the name.
  // `catholic` misses in slots 0 and 1 and is found in 4.
  EXPECT_EQ(asked, (std::vector<std::string>{"0:shared", "0:catholic", "1:catholic", "4:catholic"}));
  ASSERT_EQ(condition->GetSize(), 2);
  // The trigger a lookup returns takes the value after the key as a registered one would.
  EXPECT_EQ(static_cast<CIntTrigger const*>(condition->GetHeadData())->GetValue(), 4);
  CEventScope scope = CConditionWorld::Scope("AAA");
  EXPECT_TRUE(condition->Evaluate(scope));
}

TEST_F(TriggerReaderTest, NestedBlocksKeepFileOrderAndBlocksTooDeepAreSkipped)
{
  auto condition = CConditionWorld::Condition("not = { or = { owner = { and = { luck = yes war = no } } } } luck = yes");
  ASSERT_EQ(condition->GetSize(), 2);
  CTrigger const* level = condition->GetHeadData();
  // Three steps lead from `not` through `or` and `owner` to the inner `and`, each with a single
  // child. That `and` then holds the two leaves.
  for (int depth = 0; depth < 3; ++depth)
  {
    ASSERT_EQ(level->GetSize(), 1) << depth;
    level = level->GetHeadData();
  }
  ASSERT_EQ(level->GetSize(), 2);

  std::string deep;
  for (int i = 0; i < 300; ++i)
    deep += "and = { ";
  for (int i = 0; i < 300; ++i)
    deep += "} ";
  auto guarded = CConditionWorld::Condition(deep + "luck = yes");
  // The outermost `and` and the `luck` after it are the two children. The second one lands in the
  // root block only if the skipping kept count of all 300 closing braces.
  EXPECT_EQ(guarded->GetSize(), 2);
  EXPECT_TRUE(m_World.m_pLogger->Contains("nested too deep", LOG_ERROR));
}
