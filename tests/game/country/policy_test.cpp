#include <gtest/gtest.h>

#include "game/country/policy.h"
#include "tests/game/rules/tablefixture.h"

namespace
{
class PolicyTest : public ::testing::Test
{
protected:
  void SetUp() override
  {
    CModifier::InitDefinitions();
    CTextSource source("mercantile = {\n"
                       "  tax_income = 0.1\n"
                       "  left_specific = { trade_efficiency = 0.05 }\n"
                       "  right_specific = { production_efficiency = 0.02 tax_income = 0.01 }\n"
                       "}\n"
                       "army = { land_morale = 0.2 left_specific = 3 }\n"
                       "army = { }\n");
    CPolicyDataBase::UninitialiseInstance();
    CPolicyDataBase::AccessInstance()->InitFromFile(source.Get());
  }
  void TearDown() override { CPolicyDataBase::UninitialiseInstance(); }

  CLogCapture m_Log;
};
} // namespace

TEST_F(PolicyTest, SliderValuesFollowThePosition)
{
  CPolicyDefinition const* mercantile = CPolicyDataBase::AccessInstance()->GetPolicy(CString("mercantile"));
  ASSERT_NE(mercantile, nullptr);
  struct Case
  {
    int position;
    int stored;
    float tax, trade, production;
  } const cases[] = {
      {-3, -3, -0.3f, 0.15f, 0},      // the general value scales with the position, the left one with -position
      {3, 3, 0.33f, 0, 0.06f},        // the right one adds to the general value of the same key
      {0, 0, 0, 0, 0},                // the middle contributes nothing
      {7, 5, 0.55f, 0, 0.1f},         // positions are clamped to -5..+5
      {-9, -5, -0.5f, 0.25f, 0},
  };
  CPolicy slider(mercantile, 0);
  for (Case const& c : cases)
  {
    slider.SetPosition(c.position);
    EXPECT_EQ(slider.GetPosition(), c.stored) << c.position;
    EXPECT_EQ(slider.GetValue(MT_tax_income), CFixedPoint(c.tax)) << c.position;
    EXPECT_EQ(slider.GetValue(MT_trade_efficiency), CFixedPoint(c.trade)) << c.position;
    EXPECT_EQ(slider.GetValue(MT_production_efficiency), CFixedPoint(c.production)) << c.position;
  }
  // The constructor sets the position the same way; the slider is named after its definition.
  CPolicy built(mercantile, -2);
  EXPECT_EQ(built.GetValue(MT_trade_efficiency), CFixedPoint(0.1f));
  EXPECT_EQ(built.GetName(), CString("mercantile"));
  EXPECT_EQ(built.GetPolicyDefinition(), mercantile);
}

TEST_F(PolicyTest, DatabaseIsNumberedFromZeroWithoutANullEntry)
{
  CPolicyDataBase* db = CPolicyDataBase::AccessInstance();
  ASSERT_EQ(db->GetSize(), 3);
  EXPECT_EQ(db->GetPolicy(0)->GetTag(), CString("mercantile"));
  EXPECT_EQ(db->GetPolicy(0)->GetIndex(), 0);
  // A name used twice: both are numbered, the lookup finds the later.
  EXPECT_EQ(db->GetPolicy(CString("army"))->GetIndex(), 2);
  EXPECT_EQ(db->GetPolicy(CString("nopolicy")), nullptr);
  EXPECT_EQ(db->GetPolicy(CString("unknown")), nullptr);
  EXPECT_EQ(db->GetPolicyChecked(3), nullptr);
  EXPECT_EQ(CLexer::GetString(db->GetPolicy(0)->GetToken()), CString("mercantile"));
  EXPECT_EQ(db->GetPolicy(0)->GetLeftName(), CString("mercantile_left"));
  EXPECT_EQ(db->GetPolicy(0)->GetRightName(), CString("mercantile_right"));

  CNullPolicy const* null = CNullPolicy::GetNullPolicy();
  EXPECT_FALSE(null->IsValid());
  EXPECT_EQ(null->GetIndex(), 0);
  EXPECT_EQ(null->GetTag(), CString("nopolicy"));
  // A slider of no definition holds the null policy and contributes nothing.
  CPolicy none(nullptr, 4);
  EXPECT_EQ(none.GetPolicyDefinition(), null);
  EXPECT_EQ(none.GetValue(MT_tax_income), CFixedPoint());

  // A side block that is no block is reported and the policy's later keys still read.
  EXPECT_EQ(db->GetPolicy(1)->GetGeneral().GetValue(MT_land_morale), CFixedPoint(0.2f));
  EXPECT_EQ(m_Log.Lines(ERROR_LINES), std::vector<std::string>{"expected a block after 'left_specific' in file Memfile"});
  std::vector<std::string> setup = m_Log.Lines(SETUP_LINES);
  ASSERT_EQ(setup.size(), 3u);
  EXPECT_EQ(setup[0], "Policy #0 tag = mercantile name = mercantile");
}

TEST_F(PolicyTest, SampleData)
{
  m_Log->m_Lines.clear();
  CPolicyDataBase::UninitialiseInstance();
  CPolicyDataBase* db = CPolicyDataBase::AccessInstance();
  db->InitFromFile(FileReader("data/common/policies.txt").get());
  EXPECT_EQ(db->GetSize(), 3);
  EXPECT_TRUE(m_Log.Lines(ERROR_LINES).empty());
}
