// The cardinal bribe order over a small papacy: the strict chance by the draw, the price paid
// either way with the prestige of each outcome, the report on each machine, the cardinal that
// changes sides and the order that is refused.
#include "tests/game/rules/advisorworld.h"

#include "game/rules/defines.h"
#include "game/state/papacyorders.h"
#include "tests/engine/foundation/scriptfixture.h"

namespace
{
class BribeOrderTest : public AdvisorWorldTest
{
protected:
  void SetUp() override
  {
    AdvisorWorldTest::SetUp();
    CReligion* faith = Faith("dawnfaith");
    for (char const* tag : {"AAA", "BBB", "CCC"})
      Country(tag).SetReligion(faith, false);
    for (int id = 1; id <= 3; ++id)
      m_Provinces[id]->SetReligion(faith, false);
    Give(1, "AAA");
    Give(2, "BBB");
    Give(3, "CCC");
    m_pCardinal = new CCardinal(CString("Severin"), State().GetProvince(1));
    m_pCardinal->SetNewController(Tag("AAA"));
    m_pCardinal->SetHistoricalID();
    const_cast<CList<CCardinal*>&>(Papacy().GetCardinals()).Append(m_pCardinal);
    Country("BBB").ChangeTreasury(CFixedPoint(1000));
  }
  void TearDown() override
  {
    State().SetPlayer(CCountryTag());
    AdvisorWorldTest::TearDown();
  }

  // A bribe by BBB after the next draw gives the value.
  void Bribe(int draw)
  {
    CBribeCardinalCommand order(Tag("BBB"), m_pCardinal);
    ASSERT_TRUE(order.IsValid());
    NextDrawIs(draw);
    int const draws = Draws();
    order.Execute();
    EXPECT_EQ(Draws() - draws, 1);
  }

  CCardinal* m_pCardinal = nullptr;
};

TEST_F(BribeOrderTest, TheDrawDecidesStrictlyAndThePriceIsPaidEitherWay)
{
  int const chance = m_pCardinal->GetBribeChance(Tag("BBB"));
  ASSERT_GE(chance, 1);
  ASSERT_LT(chance, 95);
  CFixedPoint const price = m_pCardinal->GetBribePrice(Tag("BBB"));
  CFixedPoint const treasury = Country("BBB").GetTreasury();
  CFixedPoint const prestige = Country("BBB").GetPrestige();
  CDefines const* defines = CDefines::AccessInstance();

  // chance mod 100 is not below the chance: a failure, paid in full.
  State().SetPlayer(Tag("AAA"));
  Bribe(chance);
  EXPECT_EQ(m_pCardinal->GetController(), Tag("AAA"));
  EXPECT_EQ(Country("BBB").GetTreasury(), treasury - price);
  EXPECT_EQ(Country("BBB").GetPrestige(), prestige + defines->GetValue(DIPLOMACY_BRIBE_FAILED_PRESTIGE));
  EXPECT_EQ(m_Idler.m_Messages, std::vector<std::string>{"FCARDINABRIBE BBB"});

  // One below: the cardinal is won, counted as a change of controller.
  m_Idler.m_Messages.clear();
  State().SetPlayer(Tag("BBB"));
  Bribe(100 + chance - 1);
  EXPECT_EQ(m_pCardinal->GetController(), Tag("BBB"));
  EXPECT_EQ(m_pCardinal->GetControllerChanges(), 1);
  EXPECT_EQ(Country("BBB").GetTreasury(), treasury - price - price);
  EXPECT_EQ(m_Idler.m_Messages.front(), "WECARDINALBRIBE BBB");
  EXPECT_EQ(Papacy().GetCuriaController(), Papacy().GetHighestAmount());

  // Its own cardinal, and one that no longer exists, are refused.
  EXPECT_FALSE(CBribeCardinalCommand(Tag("BBB"), m_pCardinal).IsValid());
  CBribeCardinalCommand lost(Tag("CCC"), nullptr);
  SScriptInput text("country = CCC cardinal = { id = 99999 type = 42 }");
  lost.Read(*text.TextReader());
  EXPECT_FALSE(lost.IsValid());
  lost.Execute();
}

TEST_F(BribeOrderTest, AMachineWhosePlayerIsNotConcernedShowsNothing)
{
  State().SetPlayer(Tag("CCC"));
  m_Provinces[2]->SetDiscoveredBy(Tag("CCC"), false);
  Bribe(99);  // a failure: never told to a third country
  EXPECT_TRUE(m_Idler.m_Messages.empty());
}
} // namespace
