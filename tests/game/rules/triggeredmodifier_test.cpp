// Triggered modifiers: a set with a condition asked in a scope of the country alone; no
// condition holds for every country; the file replaces what an earlier read gave.
#include <gtest/gtest.h>

#include "engine/foundation/lexer.h"
#include "game/rules/gamelog.h"
#include "game/rules/triggeredmodifier.h"
#include "game/script/eventscope.h"
#include "tests/game/rules/rulestestsupport.h"

namespace
{
// Holds when the scope's country has the given index and no province.
class CCountryIndexTrigger : public CTrigger
{
public:
  // The number after the keyword in the script text becomes the index asked for:
  // sample_country_index = 3 gives 3.
  void Assign(CToken const& token) override { m_nIndex = token.GetInt(); }
  bool Evaluate(CEventScope& scope) const override
  {
    // Both halves matter: a scope of the right country that also carried a province would fail,
    // which is how the tests notice a scope wider than the country.
    return scope.GetCountry().GetIndex() == m_nIndex && scope.GetProvince() == 0;
  }
  CString GetToolTip(CEventScope&, bool, int) const override { return CString(); }

private:
  int m_nIndex = -1;
};

class TriggeredModifierTest : public RulesTest
{
protected:
  void SetUp() override
  {
    RulesTest::SetUp();
    m_nKeyword = CLexer::AddDynamicToken("sample_country_index");
    // The factory makes a new trigger on each call, so the two conditions of one modifier keep
    // their own index. The keyword has to be registered before a test reads text that uses it.
    CTrigger::AccessKeywords().Register(m_nKeyword, [] { return new CCountryIndexTrigger(); });
  }
  void TearDown() override
  {
    CTrigger::AccessKeywords().Unregister(m_nKeyword);
    // The database is one shared instance; dropping it here keeps what a test read from reaching
    // the next one.
    CTriggeredModifierDataBase::UninitialiseInstance();
    RulesTest::TearDown();
  }
  // Fills the shared instance and returns it; the caller does not own the pointer.
  CTriggeredModifierDataBase* ReadFile(std::string const& text)
  {
    CTriggeredModifierDataBase::AccessInstance()->InitFromFile(&ReaderOver(text));
    return CTriggeredModifierDataBase::AccessInstance();
  }

  int m_nKeyword = 0;
};
}

TEST_F(TriggeredModifierTest, TheConditionIsAskedForTheCountryAlone)
{
  CTriggeredModifierDataBase* base = ReadFile(
      "for_everyone = { tax_income = 1 }\n"
      "for_three = { trigger = { sample_country_index = 3 } land_morale = 0.5 }\n"
      "never = { trigger = { sample_country_index = 3 } trigger = { sample_country_index = 4 } }\n");
  ASSERT_EQ(base->GetTriggeredModifiers().GetSize(), 3);
  CCountryTag const three("ABC", 3);
  CCountryTag const four("DEF", 4);
  CTriggeredModifier* everyone = base->GetTriggeredModifier("for_everyone");
  EXPECT_TRUE(everyone->IsValid(three));
  // Even a default tag, given neither name nor index, passes when there is no condition to ask.
  EXPECT_TRUE(everyone->IsValid(CCountryTag()));
  EXPECT_EQ(everyone->GetValue(MT_tax_income), CFixedPoint(1));

  CTriggeredModifier* forThree = base->GetTriggeredModifier("for_three");
  EXPECT_TRUE(forThree->IsValid(three));
  EXPECT_FALSE(forThree->IsValid(four));
  // Raw values count thousandths, so 500 is the 0.5 of the text.
  EXPECT_EQ(forThree->GetValue(MT_land_morale), CFixedPoint::FromRaw(500));
  // A second trigger block adds to the first.
  EXPECT_FALSE(base->GetTriggeredModifier("never")->IsValid(three));
  // Country 3 meets the first condition and fails the second, so the false above shows that both
  // must hold.
  EXPECT_EQ(base->GetTriggeredModifier("never")->GetTrigger().GetSize(), 2);
  EXPECT_EQ(forThree->GetExplanation(), CString("desc_for_three"));
  // The third modifier is logged as #2: the numbers start at 0.
  EXPECT_EQ(CountLines("TriggeredModifier #2 tag = never name = never", LOG_SETUP), 1);
}

TEST_F(TriggeredModifierTest, ReadingAgainStartsFromAnEmptyDatabase)
{
  ReadFile("first = { }");
  CTriggeredModifierDataBase* base = ReadFile("second = { }");
  // Had the first read been kept, there would be two.
  ASSERT_EQ(base->GetTriggeredModifiers().GetSize(), 1);
  EXPECT_EQ(base->GetTriggeredModifier("first"), nullptr);
  EXPECT_NE(base->GetTriggeredModifier("second"), nullptr);
}
