// The advisor order: hiring from the pools for a place of the court (the replaced advisor back
// in a pool, the new one at the end), dismissing a place (the empty advisor at the end), the
// purchase by age and by who plays the country, and the orders that are refused.
#include "tests/game/rules/advisorworld.h"

#include "game/state/courtorders.h"
#include "tests/engine/foundation/scriptfixture.h"

namespace
{
class CourtOrderTest : public AdvisorWorldTest
{
protected:
  void SetUp() override
  {
    AdvisorWorldTest::SetUp();
    Give(1, "AAA");
    SetGroup("AAA", "western");
    Country("AAA").ChangeTreasury(CFixedPoint(1000));
    for (char const* name : {"A", "B", "C", "D", "E"})
    {
      CAdvisor* advisor = MakeAdvisor(1, "1440.1.1");
      advisor->SetName(CString(name));
      Pools().AddAdvisor(advisor);
    }
  }
  void TearDown() override
  {
    State().SetController(Tag("AAA"), CCurrentGameState::CONTROLLER_AI);
    Country("AAA").GetCourt().RemoveAll();
    AdvisorWorldTest::TearDown();
  }

  CAdvisor* Named(char const* name) const
  {
    for (auto const& advisor : m_Advisors)
      if (advisor->GetName() == CString(name))
        return advisor.get();
    return nullptr;
  }
  // The court by names, "-" for an empty place.
  static std::string Court()
  {
    std::string names;
    for (CAdvisor* advisor : Country("AAA").GetCourt())
      names += advisor->IsValid() ? advisor->GetName().GetStdString() : std::string("-");
    return names;
  }
  // Runs the order when valid; its validity.
  static bool Run(CAdvisor* advisor, int index)
  {
    CChangeAdvisorCommand order(Tag("AAA"), advisor, index);
    if (!order.IsValid())
      return false;
    order.Execute();
    return true;
  }
};

TEST_F(CourtOrderTest, HiringAppendsAndTheReplacedGoesBackDismissingLeavesAnEmptyPlace)
{
  struct SStep
  {
    char const* hire;  // null: a dismissal
    int index;
    bool valid;
    char const* court;
  };
  SStep const steps[] = {
      {"A", 0, true, "A"},  {"B", 1, true, "AB"},   {"C", 5, true, "ABC"},   // after the last: appended
      {"D", 0, true, "BCD"},                                                // A back in a pool
      {"A", 3, false, "BCD"},                                               // a full court has no place 3
      {nullptr, 1, true, "BD-"}, {nullptr, 2, true, "BD-"},                 // an empty place: nothing
      {nullptr, 7, true, "BD-"},                                            // beyond the court: nothing
      {"E", 2, true, "BDE"},      {"E", 0, false, "BDE"},                   // E left the pools
      {"A", -1, false, "BDE"},                                              // before the court: refused
  };
  for (SStep const& step : steps)
  {
    EXPECT_EQ(Run(step.hire != nullptr ? Named(step.hire) : nullptr, step.index), step.valid)
        << (step.hire != nullptr ? step.hire : "dismiss") << " " << step.index;
    EXPECT_EQ(Court(), step.court) << (step.hire != nullptr ? step.hire : "dismiss") << " " << step.index;
  }
  EXPECT_TRUE(Pools().IsAvailable(Named("A")));
  EXPECT_TRUE(Pools().IsAvailable(Named("C")));
  EXPECT_FALSE(Pools().IsAvailable(Named("D")));
}

TEST_F(CourtOrderTest, AHumanPaysByTheAdvisorsAgeAComputerNothing)
{
  CAdvisor* old = Named("A");
  old->SetDate(CQRVDate(CString("1432.1.1")));  // 21 years ago
  CAdvisor* young = Named("B");
  young->SetDate(CQRVDate(CString("1453.1.1")));
  CFixedPoint const treasury = Country("AAA").GetTreasury();
  ASSERT_TRUE(Run(old, 0));
  EXPECT_EQ(Country("AAA").GetTreasury(), treasury);  // the computer plays AAA

  State().SetController(Tag("AAA"), CCurrentGameState::CONTROLLER_LOCAL);
  CFixedPoint const monthly = young->GetMonthlyCost(Tag("AAA"));
  ASSERT_GT(monthly, CFixedPoint());
  ASSERT_TRUE(Run(young, 1));
  EXPECT_EQ(Country("AAA").GetTreasury(), treasury - monthly * CFixedPoint(30));
  Run(nullptr, 0);
  ASSERT_TRUE(Run(old, 5));
  EXPECT_EQ(Country("AAA").GetTreasury(), treasury - monthly * CFixedPoint(40));

  // A hiring the treasury cannot pay any more is refused, as its makers check.
  Country("AAA").ChangeTreasury(CFixedPoint() - Country("AAA").GetTreasury());
  EXPECT_FALSE(Run(Named("C"), 0));
}

TEST_F(CourtOrderTest, AnAdvisorThatNoLongerExistsDismissesItsPlace)
{
  ASSERT_TRUE(Run(Named("A"), 0));
  ASSERT_TRUE(Run(Named("B"), 1));
  CChangeAdvisorCommand order;
  SScriptInput text("country = AAA index = 0 advisor = { id = 99999 type = 39 }");
  order.Read(*text.TextReader());
  ASSERT_TRUE(order.IsValid());
  order.Execute();
  EXPECT_EQ(Court(), "B-");

  CChangeAdvisorCommand hire(Tag("AAA"), Named("C"), 1);
  std::string const written = Written(hire);
  CChangeAdvisorCommand copy;
  ReadText(copy, written);
  EXPECT_EQ(Written(copy), written);
  CChangeAdvisorCommand dismissal(Tag("AAA"), CNullAdvisor::GetNullAdvisor(), 1);
  EXPECT_EQ(Written(dismissal).find("advisor"), std::string::npos);
}
} // namespace
