// Static and event modifiers: two files into one database, roles bound after each file (the
// later entry of a name wins), the numbered report, and timed modifiers with their save block.
#include <gtest/gtest.h>

#include "engine/foundation/keywords.h"
#include "game/rules/gamelog.h"
#include "game/rules/staticmodifier.h"
#include "game/rules/timedmodifier.h"
#include "tests/game/rules/rulestestsupport.h"

namespace
{
// All tests go through the one shared database, and ReadFile adds to what it already holds, so a
// test can read several files in a row.
class StaticModifierTest : public RulesTest
{
protected:
  void TearDown() override
  {
    // Without this the entries of one test would still stand in the next and shift its positions
    // and counts.
    CStaticModifierDataBase::UninitialiseInstance();
    RulesTest::TearDown();
  }
  CStaticModifierDataBase* ReadFile(std::string const& text)
  {
    CStaticModifierDataBase::AccessInstance()->InitFromFile(&ReaderOver(text));
    return CStaticModifierDataBase::AccessInstance();
  }
};
}

TEST_F(StaticModifierTest, TheSecondFileAddsToTheFirstAndRebindsItsRoles)
{
  CStaticModifierDataBase* base = ReadFile("war = { land_morale = 0.1 }\nbase_values = { tax_income = 2 icon = 4 }\n");
  EXPECT_EQ(base->GetRole(SM_war)->GetValue(MT_land_morale), CFixedPoint::FromRaw(100));
  EXPECT_EQ(base->GetRole(SM_base_values)->GetIcon(), 4);
  // A role only the second file names is unbound until that file is read.
  EXPECT_EQ(base->GetRole(SM_looted), nullptr);

  base = ReadFile("war = { land_morale = 0.3 }\nlooted = { tax_income = -1 }\nplague = { }\n");
  // Two entries from the first file and three from the second: war, base_values, war, looted,
  // plague. A repeated name is appended, not merged.
  ASSERT_EQ(base->GetStaticModifiers().GetSize(), 5);
  EXPECT_EQ(base->GetRole(SM_war)->GetValue(MT_land_morale), CFixedPoint::FromRaw(300));
  EXPECT_EQ(base->GetRole(SM_war), base->GetStaticModifiers()[2]);
  // The replaced entry keeps its place and its own value; only the role moves to the later one.
  EXPECT_EQ(base->GetStaticModifiers()[0]->GetValue(MT_land_morale), CFixedPoint::FromRaw(100));
  EXPECT_NE(base->GetRole(SM_looted), nullptr);
  // A name that is no role is still stored and can be found by name, though the letter case must
  // match.
  EXPECT_EQ(base->GetStaticModifier("plague"), base->GetStaticModifiers()[4]);
  EXPECT_EQ(base->GetStaticModifier("Plague"), nullptr);
  EXPECT_EQ(base->GetRole(SM_nationalism), nullptr);
  // SM_ROLE_COUNT lies one past the last role, and such a value gives null instead of reading
  // beyond the table.
  EXPECT_EQ(base->GetRole(static_cast<EStaticModifierRole>(SM_ROLE_COUNT)), nullptr);

  // Both files' entries are reported after the second file, numbered from 0.
  EXPECT_EQ(CountLines("StaticModifier #0 tag = war name = war", LOG_SETUP), 2);
  EXPECT_EQ(CountLines("StaticModifier #2 tag = war", LOG_SETUP), 1);
  EXPECT_EQ(CountLines("StaticModifier #4 tag = plague", LOG_SETUP), 1);
}

TEST_F(StaticModifierTest, EveryRoleHasItsName)
{
  EXPECT_STREQ(CStaticModifierDataBase::GetRoleName(SM_base_values), "base_values");
  EXPECT_STREQ(CStaticModifierDataBase::GetRoleName(SM_mild_winter), "mild_winter");
  EXPECT_STREQ(CStaticModifierDataBase::GetRoleName(SM_nationalism), "nationalism");
  // A role added or removed fails here, a reminder that the names must stay in step with the enum.
  EXPECT_EQ(SM_ROLE_COUNT, 65);
}

TEST_F(StaticModifierTest, ACopyIsScaledWithoutTouchingTheEntry)
{
  CStaticModifierDataBase* base = ReadFile("stability = { tax_income = 0.5 }");
  CStaticModifier copy;
  // Assignment carries over the key as well as the values, and the description key is built from
  // it as "desc_stability".
  copy = *base->GetRole(SM_stability);
  copy *= CFixedPoint(3);
  EXPECT_EQ(copy.GetKey(), CString("stability"));
  EXPECT_EQ(copy.GetValue(MT_tax_income), CFixedPoint::FromRaw(1500));
  // The copy went from 0.5 to 1.5 while the entry stays at 0.5. Scaling the entry itself would
  // change it for everyone who reads the role.
  EXPECT_EQ(base->GetRole(SM_stability)->GetValue(MT_tax_income), CFixedPoint::FromRaw(500));
  EXPECT_EQ(copy.GetHistoricalExplanationText(), CString("desc_stability"));
}

TEST_F(StaticModifierTest, ATimedModifierEndingTodayIsInForceTodayOnly)
{
  CStaticModifierDataBase* base = ReadFile("harvest = { tax_income = 1 }");
  CQRVDate today(CString("1460.3.10"));
  CQRVDate tomorrow(CString("1460.3.11"));
  CTimedModifier timed(base->GetStaticModifier("harvest"), today);
  // Only an end date is given, so an earlier day counts as in force, and the end date itself is
  // included.
  EXPECT_TRUE(timed.IsInForce(CQRVDate(CString("1460.1.1"))));
  EXPECT_TRUE(timed.IsInForce(today));
  EXPECT_FALSE(timed.IsInForce(tomorrow));
}

TEST_F(StaticModifierTest, ATimedModifierSavesItsNameAndDate)
{
  CStaticModifierDataBase* base = ReadFile("harvest = { tax_income = 1 }");
  CTimedModifier timed(base->GetStaticModifier("harvest"), CQRVDate(CString("1460.3.10")));
  std::string text = WriteWith(false, [&](CWriter& writer) { writer.Write(KW_modifier, timed); });
  CTimedModifier back;
  SScriptInput input(text);
  auto reader = input.TextReader();
  // This takes the "modifier =" head of the statement, leaving the reader at the block that Read
  // expects.
  reader->ReadSimpleStatement();
  reader->Read(back);
  // The same pointer comes back because the save holds only the name, which is looked up on
  // reading. The database must therefore be loaded before a save is read.
  EXPECT_EQ(back.GetModifier(), base->GetStaticModifier("harvest"));
  EXPECT_EQ(back.GetEndDate().GetQrvString(), CString("1460.3.10"));

  // An unknown name keeps no modifier and is written without one.
  CTimedModifier unknown;
  // The text starts inside the block, so it has a closing brace but no opening one.
  ReaderOver("modifier = \"no_such\" date = 1461.2.3 }").Read(unknown);
  EXPECT_EQ(unknown.GetModifier(), nullptr);
  // The unknown name does not stop the reading: the date after it is still taken.
  EXPECT_EQ(unknown.GetEndDate().GetQrvString(), CString("1461.2.3"));
  std::string written = WriteWith(false, [&](CWriter& writer) { unknown.WriteMembers(writer); });
  EXPECT_EQ(written.find("modifier"), std::string::npos) << written;
}
