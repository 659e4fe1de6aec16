// The condition and effect bases: an empty block holds, a block stops at the first failing
// child, a second block read into a condition appends, registered keywords make children that
// take their values, and unknown keywords are logged and skipped whole.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/foundation/lexer.h"
#include "game/rules/gamelog.h"
#include "game/script/effect.h"
#include "game/script/eventscope.h"
#include "game/script/trigger.h"
#include "tests/engine/foundation/capturelogger.h"
#include "tests/engine/foundation/scriptfixture.h"

namespace
{
// A leaf that holds when its number is not 0 and counts how often it was asked.
class CNumberTrigger : public CTrigger
{
public:
  explicit CNumberTrigger(int* asked) : m_pAsked(asked) {}
  void Assign(CToken const& token) override { m_nValue = token.GetInt(); }
  bool Evaluate(CEventScope&) const override
  {
    ++*m_pAsked;
    return m_nValue != 0;
  }
  CString GetToolTip(CEventScope&, bool, int) const override { return CString(m_nValue); }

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
  CString GetDesc(CEventScope&) override { return CString(m_nValue); }

private:
  std::vector<int>* m_pRuns;
  int m_nValue = 0;
};

class ScriptBaseTest : public ::testing::Test
{
protected:
  void SetUp() override
  {
    m_pLog = new CCaptureLogger();
    CLogger::SetInstance(m_pLog);
    m_nKeyword = CLexer::AddDynamicToken("sample_condition");
    CTrigger::AccessKeywords().Register(m_nKeyword, [this] { return new CNumberTrigger(&m_nAsked); });
    CEffect::AccessKeywords().Register(m_nKeyword, [this] { return new CRecordEffect(&m_Runs); });
  }
  void TearDown() override
  {
    CTrigger::AccessKeywords().Unregister(m_nKeyword);
    CEffect::AccessKeywords().Unregister(m_nKeyword);
    CLogger::SetInstance(nullptr);
    CLexer::DestroyTokens();
  }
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
  CEventScope m_Scope;
};
}

TEST_F(ScriptBaseTest, AnEmptyConditionHolds)
{
  CAndTrigger empty;
  EXPECT_TRUE(empty.Evaluate(m_Scope));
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
    int asked;
  };
  SCase const cases[] = {
      {"sample_condition = 1 sample_condition = 2 }", true, 2},
      {"sample_condition = 1 sample_condition = 0 sample_condition = 3 }", false, 2},
      {"sample_condition = 0 sample_condition = 1 }", false, 1},
      {"and = { sample_condition = 1 and = { } } sample_condition = 1 }", true, 2},
      {"and = { sample_condition = 0 } sample_condition = 1 }", false, 1},
  };
  for (SCase const& c : cases)
  {
    CAndTrigger condition;
    ReadInto(condition, c.text);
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
  EXPECT_FALSE(condition.Evaluate(m_Scope));
  EXPECT_EQ(condition.BuildToolTip(m_Scope, false, 0), CString("1\n0"));
}

TEST_F(ScriptBaseTest, AnUnknownKeywordIsLoggedAndItsBlockSkippedWhole)
{
  CAndTrigger condition;
  ReadInto(condition, "no_such_test = { sample_condition = 0 } sample_condition = 1 }");
  EXPECT_EQ(condition.GetSize(), 1);
  EXPECT_TRUE(condition.Evaluate(m_Scope));
  EXPECT_TRUE(m_pLog->Contains("unknown trigger 'no_such_test' in file", LOG_ERROR));

  CEffect effects;
  ReadInto(effects, "no_such_effect = { sample_condition = 5 } sample_condition = 2 sample_condition = 3 }");
  effects.Execute(m_Scope);
  EXPECT_EQ(m_Runs, (std::vector<int>{2, 3}));
  EXPECT_EQ(effects.GetCompleteDesc(m_Scope), CString("2\n3"));
  EXPECT_TRUE(m_pLog->Contains("unknown effect 'no_such_effect' in file", LOG_ERROR));
}
