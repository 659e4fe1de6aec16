/*
 * Builds peace offers and checks what follows from them: their price in war score, who gives and
 * who takes, which provinces may be asked for, whether the terms count as better, their wording
 * and their saved form. The fixture holds a small world that the tests fill with owners, occupiers
 * and wars through static helpers. The sides and the better flag are derived by calls that name
 * the two countries, made after the demanding flag is set.
 */
#include <gtest/gtest.h>

#include "game/diplomacy/peaceoffer.h"
#include "game/map/province.h"
#include "warworld.h"

namespace
{
class PeaceOfferTest : public ::testing::Test
{
protected:
  static CCountryTag Tag(char const* letters) { return CWarWorld::Tag(letters); }
  static std::string Letters(CCountryList const& list)
  {
    std::string text;
    for (CCountryTag const& tag : list)
      text += std::string(text.empty() ? "" : " ") + tag.GetTag();
    return text;
  }
  static std::vector<int> Ids(CList<CProvince*> const& provinces)
  {
    std::vector<int> ids;
    for (CProvince const* province : provinces)
      ids.push_back(province->GetID());
    return ids;
  }

  CWarWorld m_World;
};
} // namespace

TEST_F(PeaceOfferTest, TermsArePricedTermByTerm)
{
  CWarWorld::Own(5, "BBB", 5);
  CWarWorld::Own(6, "BBB", 5, "AAA");
  CWarWorld::Own(7, "CCC", 3);
  // An annexation scores 0 and yet is no white peace, so a score of 0 does not settle the last
  // column. The gold rows fit one point for each 25, rounded down but at least 1 for a positive
  // sum: 60 gives 2 and 10 gives 1. An occupied province costs half of one its owner still holds,
  // 10 against 20 for the same value.
  struct
  {
    char const* name;
    void (*fill)(CPeaceOffer&);
    int score;
    bool white;
  } const cases[] = {
      {"nothing", [](CPeaceOffer&) {}, 0, true},
      {"annexation", [](CPeaceOffer& offer) { offer.SetIsAnnex(true); }, 0, false},
      {"gold 10", [](CPeaceOffer& offer) { offer.SetGold(10); }, 1, false},
      {"gold 60", [](CPeaceOffer& offer) { offer.SetGold(60); }, 2, false},
      {"negative gold", [](CPeaceOffer& offer) { offer.SetGold(-100); }, 0, true},
      {"a province its owner holds", [](CPeaceOffer& offer) { offer.AddProvince(CWarWorld::Province(5)); }, 20, false},
      {"an occupied province", [](CPeaceOffer& offer) { offer.AddProvince(CWarWorld::Province(6)); }, 10, false},
      {"a core of value 3", [](CPeaceOffer& offer) { offer.AddCoreClaim(CWarWorld::Province(7)); }, 1, false},
      {"a vassal freed", [](CPeaceOffer& offer) { offer.AddVassalToCancel(CWarWorld::Tag("DDD")); }, 20, false},
      {"conversion and union", [](CPeaceOffer& offer) {
         offer.SetForceReligiousConversion(true);
         offer.SetUnion(true);
       }, 90, false},
  };
  for (auto const& test : cases)
  {
    CPeaceOffer offer;
    test.fill(offer);
    EXPECT_EQ(offer.GetPeaceScore(), test.score) << test.name;
    EXPECT_EQ(offer.IsWhitePeace(), test.white) << test.name;
  }
}

TEST_F(PeaceOfferTest, AWarLeaderGivesAndTakesForItsSide)
{
  CWarWorld::War({"AAA", "CCC"}, {"BBB", "DDD"});
  CPeaceOffer offer;
  // Offered by the attackers' leader: the defenders take.
  offer.SetGiversAndTakers(Tag("AAA"), Tag("BBB"));
  EXPECT_EQ(Letters(offer.GetTakers()), "BBB DDD");
  EXPECT_EQ(Letters(offer.GetGivers()), "AAA CCC");
  offer.SetIsDemanding(true);
  // CCC does not lead its side, so it takes for itself alone, while BBB as leader still gives for
  // DDD too. The demanding flag swaps the roles, and the sides are derived anew after it is set.
  offer.SetGiversAndTakers(Tag("CCC"), Tag("BBB"));
  EXPECT_EQ(Letters(offer.GetTakers()), "CCC");
  EXPECT_EQ(Letters(offer.GetGivers()), "BBB DDD");
  // No war between the two: nobody.
  offer.SetGiversAndTakers(Tag("AAA"), Tag("EEE"));
  // The call before filled both lists, so they have to be emptied when no war is found.
  EXPECT_TRUE(offer.GetTakers().IsEmpty());
  EXPECT_TRUE(offer.GetGivers().IsEmpty());
}

TEST_F(PeaceOfferTest, NoCapitalIsEligibleAndProvincesGoToTheirOccupier)
{
  CWarWorld::Own(1, "AAA", 10);
  CWarWorld::Own(2, "BBB", 10, "AAA");
  CWarWorld::Own(3, "BBB", 10, "CCC");
  CWarWorld::Own(4, "BBB", 10);
  CWarWorld::Own(5, "BBB", 10);
  CWarWorld::Province(5)->AddAsCore(Tag("CCC"), false);
  CWarWorld::Country("BBB")->SetCapital(2);
  CWarWorld::War({"AAA", "CCC"}, {"BBB"});
  CWarWorld::Refresh();
  CPeaceOffer offer;
  offer.SetIsDemanding(true);
  CList<CProvince*> eligible;
  offer.BuildEligibleProvinces(Tag("AAA"), Tag("BBB"), eligible);
  // 2 is the capital; 4 is nobody's core nor held; 5 is a core of a taker held by its owner.
  EXPECT_EQ(Ids(eligible), (std::vector<int>{3, 5}));
  // CCC occupies 3 and has a core on 5. Province 4 has neither occupier nor core and falls to AAA,
  // the country making the demand.
  EXPECT_EQ(offer.GetProvinceTaker(CWarWorld::Province(3)), Tag("CCC"));
  EXPECT_EQ(offer.GetProvinceTaker(CWarWorld::Province(5)), Tag("CCC"));
  EXPECT_EQ(offer.GetProvinceTaker(CWarWorld::Province(4)), Tag("AAA"));
}

TEST_F(PeaceOfferTest, BetterTermsLeaveMoreThanFortyPointsOfTheWarScore)
{
  CWarWorld::Own(1, "AAA", 50);
  CWarWorld::Own(2, "BBB", 40);
  CWarWorld::Own(4, "BBB", 60, "AAA");
  CWar* war = CWarWorld::War({"AAA"}, {"BBB"});
  CWarWorld::Refresh();
  // AAA holds 60 of BBB's 40 + 60 in value, hence 60. The cases below are worked out from this
  // number, so the test stops if it is off.
  ASSERT_EQ(war->GetWarScore(Tag("AAA"), Tag("BBB")), 60);
  // 475 gold costs 19 points and leaves 60 - 19 = 41, just above 40; 500 costs 20 and leaves
  // exactly 40, which is not enough. A demand for nothing and terms that are offered instead of
  // demanded are not better either.
  struct { int gold; bool demanding; bool better; } const cases[] = {
      {19 * 25, true, true}, {20 * 25, true, false}, {0, true, false}, {19 * 25, false, false}};
  for (auto const& test : cases)
  {
    CPeaceOffer offer;
    offer.SetIsDemanding(test.demanding);
    offer.SetGold(test.gold);
    offer.DetermineBetter(Tag("AAA"), Tag("BBB"));
    EXPECT_EQ(offer.IsBetter(), test.better) << test.gold << " " << test.demanding;
  }
  // At 40 no terms are better.
  CWarWorld::Own(2, "BBB", 60);
  CWarWorld::Own(4, "BBB", 40, "AAA");
  CWarWorld::Refresh();
  ASSERT_EQ(war->GetWarScore(Tag("AAA"), Tag("BBB")), 40);
  CPeaceOffer offer;
  offer.SetIsDemanding(true);
  offer.SetGold(1);
  offer.DetermineBetter(Tag("AAA"), Tag("BBB"));
  EXPECT_FALSE(offer.IsBetter());
}

TEST_F(PeaceOfferTest, TheDescriptionNamesEachTermInOrder)
{
  CWarWorld::Texts("WHITE_PEACE;white peace\nWEANNEX;we annex\nANNEX;they annex us\nOTHERANNEX;annexed\n"
                   "BECOME_VASSAL;$WHO$ serves\nPAY_CASH;$WHO$ pays $WHAT$\nSECEDE_PROVINCES;$WHO$ cedes $WHAT$\n");
  CWarWorld::War({"AAA"}, {"BBB"});
  CWarWorld::State().SetPlayer(Tag("AAA"));
  CPeaceOffer offer;
  EXPECT_EQ(offer.CreateDescription(Tag("AAA"), Tag("BBB")).GetStdString(), "white peace");
  offer.SetIsAnnex(true);
  // AAA is the player, so the three texts follow from whether the player is the first country
  // named, the second or neither.
  EXPECT_EQ(offer.CreateDescription(Tag("AAA"), Tag("BBB")).GetStdString(), "we annex");
  EXPECT_EQ(offer.CreateDescription(Tag("BBB"), Tag("AAA")).GetStdString(), "they annex us");
  EXPECT_EQ(offer.CreateDescription(Tag("BBB"), Tag("CCC")).GetStdString(), "annexed");
  offer.SetIsAnnex(false);
  offer.SetBecomeVassal(true);
  offer.SetGold(120);
  std::string const who = CWarWorld::Country("BBB")->GetName().GetStdString();
  // $WHO$ becomes BBB's name in both texts, and a single space joins the terms.
  EXPECT_EQ(offer.CreateDescription(Tag("AAA"), Tag("BBB")).GetStdString(), who + " serves " + who + " pays 120");
}

TEST_F(PeaceOfferTest, TermsFromAPeerOrSaveNamingNothingAreDropped)
{
  CWarWorld::Own(3, "BBB", 10);
  CPeaceOffer offer;
  offer.SetIsDemanding(true);
  offer.AddProvince(CWarWorld::Province(3));
  offer.AddVassalToCancel(Tag("DDD"));
  offer.SetGold(77);
  std::string const text = CWarWorld::Written(offer);
  // Flags and gold are written even when unset, while a list gives one line for each entry: with
  // no core claimed there is no core line.
  EXPECT_EQ(text, "demand=yes\nannex=no\nbetter=no\nreligion=no\nvassal=no\nunion=no\ntreasury=77\nprovince=3\n"
                  "releasevassal=\"DDD\"\n");
  CPeaceOffer copy;
  CWarWorld::ReadInto(copy, text);
  EXPECT_EQ(CWarWorld::Written(copy), text);
  CPeaceOffer hostile;
  // The negative sum reads as 0, and the two ids that name no province are dropped without
  // stopping the reader: the valid 3 after them is still taken.
  CWarWorld::ReadInto(hostile, "treasury = -500\nprovince = 9999\ncore = -3\nprovince = 3\n");
  EXPECT_EQ(hostile.GetGold(), 0);
  EXPECT_EQ(Ids(hostile.GetProvinces()), (std::vector<int>{3}));
  EXPECT_TRUE(hostile.GetCoreClaims().IsEmpty());
  EXPECT_TRUE(m_World.m_pLogger->Contains("Peace terms name no province 9999"));
  // A copy takes the terms, not the derived sides.
  CPeaceOffer assigned;
  assigned = offer;
  EXPECT_EQ(CWarWorld::Written(assigned), text);
}
