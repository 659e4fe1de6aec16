// Mean time to happen: the chance of a base time over n days (bit for bit), the base-time
// keys, conditional factors, the computer opponents' weight, and unknown keys.
#include <gtest/gtest.h>

#include <cstring>

#include "game/rules/gamelog.h"
#include "game/rules/meantimetohappen.h"
#include "game/script/eventscope.h"
#include "tests/game/rules/rulestestsupport.h"

namespace
{
// A condition that holds when its value is not 0.
class CSwitchTrigger : public CTrigger
{
public:
  void Assign(CToken const& token) override { m_bOn = token.GetInt() != 0; }
  bool Evaluate(CEventScope&) const override { return m_bOn; }
  CString GetToolTip(CEventScope&, bool, int) const override { return CString(); }

private:
  bool m_bOn = false;
};

uint32_t Bits(float value)
{
  uint32_t bits;
  std::memcpy(&bits, &value, sizeof bits);
  return bits;
}

class MeanTimeToHappenTest : public RulesTest
{
protected:
  void SetUp() override
  {
    RulesTest::SetUp();
    m_nSwitch = CLexer::AddDynamicToken("sample_switch");
    CTrigger::AccessKeywords().Register(m_nSwitch, [] { return new CSwitchTrigger(); });
  }
  void TearDown() override
  {
    CTrigger::AccessKeywords().Unregister(m_nSwitch);
    RulesTest::TearDown();
  }
  float Chance(char const* text, int days)
  {
    CMeanTimeToHappen mtth;
    ReaderOver(text).Read(mtth);
    return mtth.GetChance(m_Scope, days);
  }

  int m_nSwitch = 0;
  CEventScope m_Scope;
};
}

// The chance per day is rounded to single precision and so is 1 minus it, which moves the
// half-life result off 0.5 by a few units in the last place: those bits are the rule, since
// every machine compares them with the same random draw.
TEST_F(MeanTimeToHappenTest, TheChanceOfABaseTimeIsFixedToTheBit)
{
  struct SCase
  {
    char const* text;
    int days;
    uint32_t bits;
    float about;
  };
  SCase const cases[] = {
      {"days = 365 }", 365, 0x3effffa1, 0.5f},
      {"days = 365 }", 2, 0x3b786f9d, 0.0038f},
      {"days = 365 }", 1, 0x3af8ac00, 0.0019f},
      {"months = 6 }", 180, 0x3f000015, 0.5f},
      {"years = 1 }", 365, 0x3effffa1, 0.5f},
      {"days = 10 months = 2 }", 60, 0x3f000007, 0.5f},
      {"factor = 30 }", 30, 0x3efffffc, 0.5f},
      {"days = 1 }", 2, 0x3f400000, 0.75f},
      {"}", 2, 0x3f800000, 1.0f},
      {"days = -5 }", 2, 0x3f800000, 1.0f},
  };
  for (SCase const& c : cases)
  {
    float chance = Chance(c.text, c.days);
    EXPECT_EQ(Bits(chance), c.bits) << c.text << " over " << c.days << " days: " << chance;
    EXPECT_NEAR(chance, c.about, 0.0001f) << c.text;
  }
}

TEST_F(MeanTimeToHappenTest, FactorsWhoseConditionsHoldMultiplyTheBaseTime)
{
  struct SCase
  {
    char const* rule;
    char const* text;
    int days;
    uint32_t bits;
  };
  // 0x3f000018 is the half-life chance of 200 days, 0x3f00000f that of 100 days.
  SCase const cases[] = {
      {"a factor of 2 doubles the time", "days = 100 modifier = { factor = 2 sample_switch = 1 } }", 200, 0x3f000018},
      {"two halves quarter it", "days = 400 modifier = { factor = 0.5 } modifier = { factor = 0.5 sample_switch = 1 } }", 100, 0x3f00000f},
      {"a condition that fails leaves it", "days = 100 modifier = { factor = 2 sample_switch = 0 } }", 100, 0x3f00000f},
      {"a factor of 0 makes it happen at once", "days = 100 modifier = { factor = 0 } }", 2, 0x3f800000},
      {"a block without a factor multiplies by 1", "days = 100 modifier = { sample_switch = 1 } }", 100, 0x3f00000f},
  };
  for (SCase const& c : cases)
    EXPECT_EQ(Bits(Chance(c.text, c.days)), c.bits) << c.rule;
}

TEST_F(MeanTimeToHappenTest, TheComputerOpponentsWeightScalesTheChance)
{
  CAIMTTHChance chance;
  ReaderOver("factor = 0.25 }").Read(chance);
  EXPECT_EQ(chance.GetDays(), 0);
  EXPECT_EQ(chance.GetChance(m_Scope, 1), 0.25f);

  CAIMTTHChance weighted;
  ReaderOver("factor = 2 days = 1 }").Read(weighted);
  EXPECT_EQ(weighted.GetChance(m_Scope, 2), 1.5f);
}

TEST_F(MeanTimeToHappenTest, UnknownKeysAreLoggedAndSkippedWhole)
{
  CMeanTimeToHappen mtth;
  ReaderOver("weeks = 3 oops = { days = 7 } days = 20 modifier = 4 }").Read(mtth);
  EXPECT_EQ(mtth.GetDays(), 20);
  EXPECT_TRUE(mtth.GetModifiers().IsEmpty());
  EXPECT_EQ(CountLines("unknown command 'weeks' for MTTH in file", LOG_ERROR), 1);
  EXPECT_EQ(CountLines("unknown command 'oops'", LOG_ERROR), 1);
  EXPECT_EQ(CountLines("unknown command 'modifier'", LOG_ERROR), 1);

  // A base time beyond the range of a day count is held at its largest value.
  CMeanTimeToHappen large;
  ReaderOver("years = 99999999 }").Read(large);
  EXPECT_EQ(large.GetDays(), 2147483647);
}
