// The papacy over a small game: filling the college, the weighted choice of a cardinal's home,
// deaths and their replacements in the day's walk, the curia controller, bribes, the save
// block and the conversion that hands cardinals to the papacy.
#include "tests/game/rules/advisorworld.h"

#include <algorithm>

#include "game/rules/continent.h"
#include "game/rules/defines.h"
#include "game/rules/modifiertypes.h"

namespace
{
// Sets up a small map in which provinces 1 to 4 and the three countries share a faith that can
// play with the papacy. The tests then bend one condition at a time: an owner's faith, a
// continent, a forced draw.
class PapacyTest : public AdvisorWorldTest
{
protected:
  void SetUp() override
  {
    AdvisorWorldTest::SetUp();
    CReligion* faith = Faith("dawnfaith");
    // A fatal failure here makes gtest skip the test body, so no test runs with a faith that has
    // no papacy.
    ASSERT_TRUE(faith->CanPlayWithPapacy());
    for (char const* tag : {"AAA", "BBB", "CCC"})
      Country(tag).SetReligion(faith, false);
    for (int id = 1; id <= 4; ++id)
      m_Provinces[id]->SetReligion(faith, false);
    // AAA owns two of the four homes, provinces 1 and 4; BBB and CCC own one each.
    Give(1, "AAA");
    Give(2, "BBB");
    Give(3, "CCC");
    Give(4, "AAA");
  }

  // A cardinal of the province controlled by the tag, appended to the college.
  static CCardinal* Appoint(int id, char const* tag)
  {
    // Building the cardinal by hand uses neither MakeNewCardinal nor its draw for a home, so a
    // test can pair a home with a controller who does not own it.
    CCardinal* cardinal = new CCardinal(CString("C"), State().GetProvince(id));
    cardinal->SetNewController(Tag(tag));
    cardinal->SetHistoricalID();
    // The getter gives a const list, so the cast is what lets a test add to it. Nothing is
    // recounted here: a test that needs a curia controller calls DetermineController afterwards.
    const_cast<CList<CCardinal*>&>(Papacy().GetCardinals()).Append(cardinal);
    return cardinal;
  }
};
} // namespace

TEST_F(PapacyTest, WithoutAControllerTheCollegeFillsToSevenAndTheCuriaIsChosenSilently)
{
  // Draws are compared as a difference, so those made before this point do not matter.
  int const before = Draws();
  Papacy().DailyUpdate();
  EXPECT_EQ(Papacy().GetCardinals().GetSize(), CPapacy::COLLEGE_SIZE);
  EXPECT_EQ(Draws() - before, CPapacy::COLLEGE_SIZE);  // a home each; no country has names
  for (CCardinal const* cardinal : Papacy().GetCardinals())
  {
    ASSERT_NE(cardinal->GetHome(), nullptr);
    EXPECT_GE(cardinal->GetHome()->GetID(), 1);
    EXPECT_LE(cardinal->GetHome()->GetID(), 4);
    // The owner controls the cardinal because every owner here follows the papal faith; the next
    // test shows PAP taking the place of an owner who does not.
    EXPECT_EQ(cardinal->GetController(), cardinal->GetHome()->GetOwner());
    // The first controller replaces no country and so is not counted as a change.
    EXPECT_EQ(cardinal->GetControllerChanges(), 0);
    EXPECT_TRUE(cardinal->IsCreated());
  }
  EXPECT_TRUE(Papacy().GetCuriaController().IsCountry());
  EXPECT_EQ(Papacy().GetCuriaController(), Papacy().GetHighestAmount());
  EXPECT_TRUE(m_Idler.m_Messages.empty());
}

TEST_F(PapacyTest, AProvinceWeighsOnePlusBaseTaxTimesMissionariesUnderAPapacyOwner)
{
  // Only province 1 (base tax 6) qualifies; its owner's "missionaries" is 1.5: 10 entries.
  for (int id = 2; id <= 4; ++id)
    m_Provinces[id]->SetReligion(Faith("starwatch"), false);
  // Province 1 weighs 1 + 6 * 1.5 = 10, so it fills entries 0 to 9 of the draw. Province 5, whose
  // owner leaves the papacy below, weighs 1 and becomes entry 10.
  m_Provinces[1]->SetBaseTax(CFixedPoint(6), false);
  m_Provinces[5]->SetReligion(Faith("dawnfaith"), false);
  Give(5, "BBB", 3);
  Country("BBB").SetReligion(Faith("starwatch"), false);  // its province counts once
  Country("AAA").CalculateModifier();
  CModifier& modifier = const_cast<CModifier&>(Country("AAA").GetGlobalModifier());
  // Written after CalculateModifier, so that the weight rests on this value and not on the
  // calculated one.
  modifier.SetValue(MT_missionaries, CFixedPoint(1.5f));
  struct SCase
  {
    int draw;
    int province;
  } const cases[] = {{0, 1}, {9, 1}, {10, 5}, {11, 1}};
  for (SCase const& test : cases)
  {
    NextDrawIs(test.draw);
    ASSERT_TRUE(Papacy().MakeNewCardinal());
    // A new cardinal joins at the tail, so the tail is the one just made.
    CCardinal const* made = Papacy().GetCardinals().GetTailData();
    EXPECT_EQ(made->GetHome()->GetID(), test.province) << test.draw;
    EXPECT_EQ(std::string(made->GetController().GetTag()), test.province == 5 ? "PAP" : "AAA") << test.draw;
  }
  // A province on another continent than its owner's capital never qualifies.
  CContinent elsewhere(CString("elsewhere"));
  // With province 5 out, 10 entries are left, and the draw of 10 that chose it before now wraps to
  // entry 0, province 1.
  m_Provinces[5]->SetContinent(&elsewhere);
  NextDrawIs(10);
  ASSERT_TRUE(Papacy().MakeNewCardinal());
  EXPECT_EQ(Papacy().GetCardinals().GetTailData()->GetHome()->GetID(), 1);
  // The continent is a local of this test and is destroyed before TearDown runs, so the province
  // must let go of it first.
  m_Provinces[5]->SetContinent(nullptr);
}

TEST_F(PapacyTest, ACardinalDiesOnARemainderOfZeroOrOneWhenAReplacementCanBeMade)
{
  struct SCase
  {
    int draw;
    bool dies;
  } const cases[] = {{3000, true}, {3001, true}, {2, false}};
  for (SCase const& test : cases)
  {
    Papacy().Clear();
    CCardinal* first = Appoint(1, "AAA");
    Appoint(2, "BBB");
    // The curia needs a controller before the update. Without one, DailyUpdate fills the college
    // to seven, as in the first test, and the forced draw would not serve as the head's death
    // roll.
    Papacy().DetermineController();
    ASSERT_TRUE(Papacy().GetCuriaController().IsCountry());
    NextDrawIs(test.draw);
    Papacy().DailyUpdate();
    // Holds however the second cardinal's own roll falls, since a death is made good within the
    // same walk.
    EXPECT_EQ(Papacy().GetCardinals().GetSize(), 2) << test.draw;  // the college keeps its size
    EXPECT_EQ(Papacy().GetCardinals().GetHeadData() != first, test.dies) << test.draw;
  }
  // Nobody to replace it: the cardinal stays.
  Papacy().Clear();
  CCardinal* first = Appoint(1, "AAA");
  Papacy().DetermineController();
  // With no province left in the papal faith no home can be found, so even a roll that kills
  // leaves the cardinal in place. The controller was settled beforehand and stays.
  for (int id = 1; id <= 4; ++id)
    m_Provinces[id]->SetReligion(Faith("starwatch"), false);
  NextDrawIs(3000);
  Papacy().DailyUpdate();
  EXPECT_EQ(Papacy().GetCardinals().GetHeadData(), first);
}

TEST_F(PapacyTest, TheWalkReachesReplacementsExceptThatOfTheLastCardinal)
{
  struct SCase
  {
    int cardinals;
    int draws;  // the death roll, the replacement's home, then a roll per cardinal still ahead
  } const cases[] = {{1, 2}, {2, 4}};
  for (SCase const& test : cases)
  {
    Papacy().Clear();
    for (int i = 0; i < test.cardinals; ++i)
      Appoint(1 + i, i == 0 ? "AAA" : "BBB");
    Papacy().DetermineController();
    NextDrawIs(0);  // the first cardinal dies
    // Taken after the college is set up, so that the count covers the daily walk alone.
    int const before = Draws();
    Papacy().DailyUpdate();
    EXPECT_EQ(Draws() - before, test.draws) << test.cardinals;
    EXPECT_EQ(Papacy().GetCardinals().GetSize(), test.cardinals);
  }
}

TEST_F(PapacyTest, TheMostCardinalsTakeTheCuriaTheHolderWinningTies)
{
  // Three cardinals each for BBB and CCC. The homes belong to AAA and CCC, which shows that the
  // count goes by controller and not by the owner of the home.
  for (int i = 0; i < 3; ++i)
  {
    Appoint(1, "BBB");
    Appoint(3, "CCC");
  }
  Papacy().DetermineController();
  EXPECT_EQ(std::string(Papacy().GetCuriaController().GetTag()), "BBB");  // no holder: the lower index
  EXPECT_EQ(Papacy().GetCuriaController(), Tag("BBB"));
  Appoint(2, "CCC");
  // Appoint does not move the curia by itself; CCC takes it with 4 against 3 when the controller
  // is determined again.
  Papacy().DetermineController();
  EXPECT_EQ(std::string(Papacy().GetCuriaController().GetTag()), "CCC");
  EXPECT_NE(Papacy().GetCuriaController(), Tag("BBB"));
  Appoint(2, "BBB");  // 4 and 4: the holder keeps it
  Papacy().DetermineController();
  EXPECT_EQ(std::string(Papacy().GetCuriaController().GetTag()), "CCC");
  // The country's own count is read after a refresh; it must agree with the four cardinals CCC has
  // in the college.
  Country("CCC").RefreshKnowledge();
  EXPECT_EQ(Country("CCC").GetNumOfCardinals(), 4);
}

TEST_F(PapacyTest, ControllerChangesCountBetweenCountriesOnly)
{
  CCardinal cardinal;
  cardinal.SetNewController(Tag("AAA"));  // from "---"
  EXPECT_EQ(cardinal.GetControllerChanges(), 0);
  cardinal.SetNewController(Tag("AAA"));  // the same country counts
  cardinal.SetNewController(Tag("BBB"));
  EXPECT_EQ(cardinal.GetControllerChanges(), 2);
  // The two steps through XXX add one change between them, taking the count from 2 to 3.
  cardinal.SetNewController(CCountryDataBase::AccessInstance()->GetTag("XXX"));
  cardinal.SetNewController(Tag("CCC"));
  EXPECT_EQ(cardinal.GetControllerChanges(), 3);
}

TEST_F(PapacyTest, BribesAreSurerAndCheaperAgainstAControllerOutsideThePapacy)
{
  CCardinal* cardinal = Appoint(1, "AAA");
  for (char const* tag : {"AAA", "BBB", "CCC"})
    Country(tag).CalculateModifier();
  // Read from the buyer instead of written as a number, so the expected prices hold whatever the
  // modifier comes to.
  CFixedPoint const cost = Country("BBB").GetGlobalModifier().GetValue(MT_missionary_cost);
  EXPECT_EQ(cardinal->GetBribePrice(Tag("BBB")), CFixedPoint(50) * (CFixedPoint(1) + cost));
  int const chance = cardinal->GetBribeChance(Tag("BBB"));
  EXPECT_GE(chance, 1);
  EXPECT_LE(chance, 95);
  // The owner of the home pays 10 less and gains 20 points.
  Give(1, "BBB");
  // The discount comes off before the factor is applied: (50 - 10) * (1 + cost), not 50 * (1 +
  // cost) - 10.
  EXPECT_EQ(cardinal->GetBribePrice(Tag("BBB")), CFixedPoint(40) * (CFixedPoint(1) + cost));
  // The bounds of 1 and 95 apply after the 20 points are added, so a chance already near the top
  // gains less than 20.
  EXPECT_EQ(cardinal->GetBribeChance(Tag("BBB")), std::min(95, std::max(1, chance + 20)));
  Give(1, "AAA");
  // A controller of another faith: +99, a twenty-fifth of the price.
  Country("AAA").SetReligion(Faith("starwatch"), false);
  EXPECT_EQ(cardinal->GetBribeChance(Tag("BBB")), 95);
  EXPECT_EQ(cardinal->GetBribePrice(Tag("BBB")), CFixedPoint(50) * (CFixedPoint(1) + cost) / CFixedPoint(25));
  EXPECT_FALSE(cardinal->CanBeBribedBy(Tag("AAA")));  // its own
  // Adds the difference, which leaves the treasury at exactly 2. That equals the price when the
  // cost modifier is zero, and a treasury equal to the price is enough.
  Country("BBB").ChangeTreasury(CFixedPoint(2) - Country("BBB").GetTreasury());
  EXPECT_EQ(cardinal->CanBeBribedBy(Tag("BBB")), !(CFixedPoint(2) < cardinal->GetBribePrice(Tag("BBB"))));
}

TEST_F(PapacyTest, PricesFromTermsReadOnceFollowEveryChangeOfTheCardinal)
{
  CCardinal* cardinal = Appoint(1, "AAA");
  for (char const* tag : {"AAA", "BBB", "CCC"})
    Country(tag).CalculateModifier();
  CCountry& buyer = Country("BBB");
  // Must come before the terms are read, since they carry the buyer's factor, here 1 + 0.35.
  const_cast<CModifier&>(buyer.GetGlobalModifier()).SetValue(MT_missionary_cost, CFixedPoint(0.35f));
  // The terms hold the buyer's side of the price and are read once. Home, controller and changes
  // belong to the cardinal and are looked up at each pricing.
  CCardinal::SBribeTerms const terms = CCardinal::GetBribeTerms(Tag("BBB"));
  CDefines const* defines = CDefines::AccessInstance();
  // The price reckoned in full from the defines and the buyer, as at the start of each walk.
  auto plain = [&] {
    CFixedPoint price = defines->GetValue(DIPLOMACY_BRIBE_BASE_PRICE);
    if (cardinal->GetHome()->GetOwner() == Tag("BBB"))
      price -= defines->GetValue(DIPLOMACY_BRIBE_HOME_DISCOUNT);
    price += defines->GetValue(DIPLOMACY_BRIBE_PRICE_PER_CHANGE) * CFixedPoint(cardinal->GetControllerChanges());
    price = price * (CFixedPoint(1) + buyer.GetGlobalModifier().GetValue(MT_missionary_cost));
    CCountry const* holder = State().GetCountry(cardinal->GetController());
    if (holder == nullptr || !holder->GetReligion()->CanPlayWithPapacy())
      price = price / CFixedPoint(25);
    return price;
  };
  struct Case
  {
    char const* owner;       // of the home
    char const* controller;  // set anew: counts a change
    char const* faith;       // of the controller
  } const cases[] = {
      {"AAA", "AAA", "dawnfaith"}, {"BBB", "AAA", "dawnfaith"}, {"BBB", "CCC", "starwatch"},
      {"CCC", "CCC", "starwatch"}, {"AAA", "BBB", "dawnfaith"}, {"BBB", "BBB", "starwatch"},
  };
  EXPECT_EQ(cardinal->GetBribePrice(terms), plain());  // no change yet
  // The rows build on each other: the change count runs from 1 to 6, and a faith stays as set
  // until a later row sets it again. In the last row the buyer is itself the controller, outside
  // the papacy.
  for (Case const& c : cases)
  {
    Give(1, c.owner);
    cardinal->SetNewController(Tag(c.controller));
    Country(c.controller).SetReligion(Faith(c.faith), false);
    SCOPED_TRACE(testing::Message() << c.owner << " " << c.controller << " " << c.faith);
    EXPECT_EQ(cardinal->GetBribePrice(terms), plain());
    EXPECT_EQ(cardinal->GetBribePrice(Tag("BBB")), plain());
  }
  // One for each row, even the first, where AAA follows AAA.
  EXPECT_EQ(cardinal->GetControllerChanges(), 6);
  // With a factor of 1 the comparisons above would pass even if the terms lost it.
  EXPECT_NE(terms.factor, CFixedPoint(1));
}

TEST_F(PapacyTest, TheSaveBlockReadsBackAlikeAndDropsACardinalWithoutAProvince)
{
  Papacy().DailyUpdate();
  // Two moves between countries make the count 2, which the save block writes as badboy.
  Papacy().GetCardinals().GetHeadData()->SetNewController(Tag("CCC"));
  Papacy().GetCardinals().GetHeadData()->SetNewController(Tag("BBB"));
  std::string const saved = Written(Papacy());
  EXPECT_NE(saved.find("badboy=2"), std::string::npos) << saved;
  Papacy().Clear();
  ReadText(Papacy(), saved);
  // Comparing the two texts covers every field that is written, without naming each one.
  EXPECT_EQ(Written(Papacy()), saved);
  // Reading the controller back must not count as a change, or this would be more than the saved
  // 2.
  EXPECT_EQ(Papacy().GetCardinals().GetHeadData()->GetControllerChanges(), 2);

  Papacy().Clear();
  // No province answers to 77, so the first cardinal is dropped with a log line while reading goes
  // on to the second. The unknown tag ZZZ leaves the curia without a controller.
  ReadText(Papacy(), "controller = \"ZZZ\"\ncardinal = { name = \"Lost\" location = 77 controller = \"AAA\" }\n"
                     "cardinal = { name = \"Kept\" location = 2 controller = \"BBB\" }");
  EXPECT_FALSE(Papacy().GetCuriaController().IsCountry());
  ASSERT_EQ(Papacy().GetCardinals().GetSize(), 1);
  EXPECT_EQ(Papacy().GetCardinals().GetHeadData()->GetName(), CString("Kept"));
  EXPECT_EQ(CountLines("Cardinal Lost has no province for its location; dropped"), 1);
}

TEST_F(PapacyTest, ACountryLeavingThePapacyHandsItsCardinalsToPap)
{
  Appoint(1, "AAA");
  Appoint(4, "AAA");
  Appoint(2, "BBB");
  Papacy().DetermineController();
  ASSERT_EQ(std::string(Papacy().GetCuriaController().GetTag()), "AAA");
  // AAA holds the curia by 2 to 1. PAP takes over both cardinals and the curia with them, without
  // a further call of DetermineController here.
  Papacy().TransferCardinals(Tag("AAA"), Tag("PAP"));
  int pap = 0;
  for (CCardinal const* cardinal : Papacy().GetCardinals())
    pap += std::string(cardinal->GetController().GetTag()) == "PAP";
  EXPECT_EQ(pap, 2);
  EXPECT_EQ(std::string(Papacy().GetCuriaController().GetTag()), "PAP");
}
