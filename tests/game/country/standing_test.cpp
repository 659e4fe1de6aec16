// A country's standing among the others: its set-up ratings and rank, the lines that sum up its
// diplomatic situation, and whether a beaten enemy may be annexed.
#include <gtest/gtest.h>

#include <string>

#include "game/diplomacy/diplomacy.h"
#include "game/diplomacy/relation.h"
#include "game/rules/technology.h"
#include "tests/game/diplomacy/warworld.h"

namespace
{
char const* const kFive[] = {"AAA", "BBB", "CCC", "DDD", "EEE"};

// Countries "QAA", "QAB", ... in index order after the null country.
std::string ManyCountries(int count)
{
  std::string text;
  for (int i = 0; i < count; ++i)
    text += std::string("Q") + char('A' + i / 26) + char('A' + i % 26) + " = { }\n";
  return text;
}

CCountryTag Nth(int i)
{
  std::string const letters = std::string("Q") + char('A' + i / 26) + char('A' + i % 26);
  return CCountryDataBase::AccessInstance()->GetTag(letters.c_str());
}

// A relation of the kind between the two, put in force as the game does.
template <class R>
R* Start(char const* first, char const* second)
{
  R* relation = new R();
  relation->Init(CStateWorld::Tag(first), CStateWorld::Tag(second), CStateWorld::State().GetDate());
  CStateWorld::State().GetDiplomacy().AddActive(relation, false);
  relation->OnEnable();
  return relation;
}

char const kColour = static_cast<char>(0xA7);
} // namespace

// 81 landed countries, country i holding one province of i thousand men, and one landless
// country that would beat them all.
TEST(Standing, RatingsCountOnlyStrictlyStrongerLandedCountries)
{
  int const landed = 81;
  std::string const countries = ManyCountries(landed + 1);
  CStateWorld world(countries.c_str(), landed + 2);
  CTechnologyGroup group("standing_group", 1, CFixedPoint(1));
  for (int i = 0; i < landed + 1; ++i)
  {
    CCountry* country = CStateWorld::State().GetCountry(Nth(i));
    country->SetTechnologyGroup(&group, false);
    CProvince* province = CStateWorld::State().GetProvince(i + 1);
    province->SetManpower(CFixedPoint(i == landed ? 1000 : i), false);
    if (i == landed)
      continue; // its one province is held but not owned: it stays landless
    province->SetOwner(Nth(i), CQRVDate(), false);
    province->SetController(Nth(i), CQRVDate(), false);
  }
  CStateWorld::State().GetProvince(landed + 1)->SetOwner(Nth(0), CQRVDate(), false);
  CStateWorld::State().GetProvince(landed + 1)->SetController(Nth(landed), CQRVDate(), false);
  // Country 79 as strong as country 80: neither pushes the other down.
  CStateWorld::State().GetProvince(landed - 1)->SetManpower(CFixedPoint(landed - 1), false);

  // Country k below 79 has 80 - k stronger ones; the difficulty weighs the military rating with
  // economy and diplomacy, where all are alike (rating 6).
  struct SCase
  {
    int country;
    int stronger;
    int military;
    int difficulty;
  } const cases[] = {
      {80, 0, 6, 1},  {79, 0, 6, 1},  {76, 4, 6, 1},  {75, 5, 5, 2},  {61, 19, 4, 2},
      {60, 20, 3, 2}, {31, 49, 3, 2}, {30, 50, 2, 5}, {11, 69, 2, 5}, {10, 70, 1, 5},
  };
  for (SCase const& test : cases)
  {
    CCountry* country = CStateWorld::State().GetCountry(Nth(test.country));
    EXPECT_EQ(country->GetMilitaryRating(), test.military) << test.stronger << " stronger";
    EXPECT_EQ(country->GetDifficultyRating(), test.difficulty) << test.stronger << " stronger";
  }
  // No landless country counts, nor a province held but not owned.
  CCountry* landless = CStateWorld::State().GetCountry(Nth(landed));
  EXPECT_EQ(landless->CalcMilitaryRatingValue(), 0);
  EXPECT_EQ(CStateWorld::State().GetCountry(Nth(landed - 2))->CalcMilitaryRatingValue(), landed - 1);
  // Every country has the same economy and diplomacy: all are the strongest.
  EXPECT_EQ(CStateWorld::State().GetCountry(Nth(0))->GetEconomyRating(), 6);
  EXPECT_EQ(CStateWorld::State().GetCountry(Nth(0))->GetDiplomacyRating(), 6);
  for (int i = 0; i < landed + 1; ++i)
    CStateWorld::State().GetCountry(Nth(i))->SetTechnologyGroup(nullptr, false);
}

TEST(Standing, RankCountsLandedCountriesOfHigherPrestige)
{
  CWarWorld world;
  for (int id = 1; id <= 4; ++id)
    CWarWorld::Own(id, kFive[id - 1], 2);
  CWarWorld::Country("AAA")->AddPrestige(CFixedPoint(0.5f));
  CWarWorld::Country("BBB")->AddPrestige(CFixedPoint(0.5f));
  CWarWorld::Country("CCC")->AddPrestige(CFixedPoint(0.2f));
  CWarWorld::Country("EEE")->AddPrestige(CFixedPoint(0.9f)); // landless: not counted
  EXPECT_EQ(CWarWorld::Country("AAA")->CalculateCurrentRank(), 1);
  EXPECT_EQ(CWarWorld::Country("BBB")->CalculateCurrentRank(), 1);
  EXPECT_EQ(CWarWorld::Country("CCC")->CalculateCurrentRank(), 3);
  EXPECT_EQ(CWarWorld::Country("DDD")->CalculateCurrentRank(), 4);
}

TEST(Standing, EachWarIsOneRowWithEveryEnemyLeaderMarked)
{
  CWarWorld world;
  CWarWorld::Texts("ATWARWITH;war: $LIST$\nALLIEDWITH;allies: $LIST$\nAND;and \n");
  for (int id = 1; id <= 5; ++id)
    CWarWorld::Own(id, kFive[id - 1], 2);
  CWarWorld::War({"BBB", "CCC"}, {"AAA"}, "First");
  CWarWorld::War({"AAA", "EEE"}, {"DDD"}, "Second");
  CArray<CString> const lines = CWarWorld::Country("AAA")->GetDiplomaticDescriptionArray();
  ASSERT_EQ(lines.GetSize(), 2);
  EXPECT_EQ(lines[0].GetStdString(), "war: BBB* and CCC");
  EXPECT_EQ(lines[1].GetStdString(), "war: DDD*");
  // Seen from an ally in the second war: one war, and its ally is no enemy.
  CArray<CString> const ally = CWarWorld::Country("EEE")->GetDiplomaticDescriptionArray();
  ASSERT_EQ(ally.GetSize(), 1);
  EXPECT_EQ(ally[0].GetStdString(), "war: DDD*");
}

TEST(Standing, DescriptionRowsInTheirOrderAlternatingWhiteAndYellow)
{
  CWarWorld world;
  CWarWorld::Texts("TRUCEWITH;truce $LIST$\nALLIEDWITH;allied $LIST$\nOPENEDMARKET;market $LIST$\n"
                   "CD_ISEMBARGOED;embargoed by $LIST$\nCD_ISEMBARGOING;embargoing $LIST$\n"
                   "CD_GIVESACCESS;gives access $LIST$\nCD_HASACCESS;has access $LIST$\nAND;and \n");
  for (int id = 1; id <= 5; ++id)
    CWarWorld::Own(id, kFive[id - 1], 2);
  Start<CAlliance>("AAA", "CCC");
  Start<CAlliance>("AAA", "BBB");
  Start<COpenMarket>("AAA", "DDD");
  CWarWorld::Status("BBB", "AAA").SetEmbargoing(true);   // BBB embargoes AAA
  CWarWorld::Status("AAA", "DDD").SetEmbargoing(true);   // AAA embargoes DDD
  CWarWorld::Status("EEE", "AAA").SetMilitaryAccess(true); // EEE may pass through AAA
  CQRVDate lastWar = CWarWorld::State().GetDate();
  lastWar -= 365LL * CQRVDate::nMySecondsInDay;
  CWarWorld::Status("AAA", "EEE").SetLastWar(lastWar);

  CArray<CString> const lines = CWarWorld::Country("AAA")->GetDiplomaticDescriptionArray();
  std::vector<std::string> got;
  for (int i = 0; i < lines.GetSize(); ++i)
    got.push_back(lines[i].GetStdString());
  std::vector<std::string> const expected = {"truce EEE", "allied BBB and CCC", "market DDD", "embargoed by BBB",
                                             "embargoing DDD", "gives access EEE"};
  EXPECT_EQ(got, expected);

  std::string const joined = CWarWorld::Country("AAA")->GetDiplomaticDescription().GetStdString();
  std::string const white = std::string(1, kColour) + "W";
  std::string const yellow = std::string(1, kColour) + "Y";
  EXPECT_EQ(joined, white + "truce EEE\n" + yellow + "allied BBB and CCC\n" + white + "market DDD\n" + yellow +
                        "embargoed by BBB\n" + white + "embargoing DDD\n" + yellow + "gives access EEE\n");
  // A country with nothing to tell has no lines.
  EXPECT_TRUE(CWarWorld::Country("CCC")->GetDiplomaticDescription().GetStdString().find("market") ==
              std::string::npos);
  CWarWorld::State().GetDiplomacy().Clear();
}

TEST(Standing, AnnexFromWarOnlyOnceTheEnemyHoldsNothingAndItsCapitalIsOurs)
{
  CWarWorld world;
  CWarWorld::Own(1, "AAA", 2);
  CWarWorld::Own(2, "BBB", 2, "AAA");
  CWarWorld::Own(3, "BBB", 2);
  CWarWorld::Country("BBB")->SetCapital(2);
  CWarWorld::Refresh();
  CCountry* a = CWarWorld::Country("AAA");
  EXPECT_FALSE(a->CanAnnexFromWar(CWarWorld::Tag("BBB"))) << "no war";
  CWarWorld::War({"AAA"}, {"BBB"});
  EXPECT_FALSE(a->CanAnnexFromWar(CWarWorld::Tag("BBB"))) << "the enemy still holds a province";
  CWarWorld::Occupy(3, "AAA");
  CWarWorld::Refresh();
  // Two provinces, and a religion that says nothing of annexation: not yet.
  EXPECT_FALSE(a->CanAnnexFromWar(CWarWorld::Tag("BBB"))) << "two provinces";
  CWarWorld::Own(3, "AAA", 2);
  CWarWorld::Refresh();
  EXPECT_TRUE(a->CanAnnexFromWar(CWarWorld::Tag("BBB"))) << "one province left";
  EXPECT_FALSE(a->CanAnnexFromWar(CWarWorld::Tag("CCC"))) << "not an enemy";
  EXPECT_FALSE(a->CanAnnexFromWar(CCountryTag())) << "no country";
}
