// A country's technology status: the research cost and size factor tables, one level per
// research step, the best of every level kept, and the `technology` save block with levels
// from outside held to the table.
#include <gtest/gtest.h>

#include "engine/foundation/writer.h"
#include "game/rules/gamelog.h"
#include "game/rules/technology.h"
#include "game/rules/technologystatus.h"
#include "game/state/gamestate.h"
#include "engine/foundation/localisationtable.h"
#include "engine/foundation/textdatabase.h"
#include "tests/game/rules/rulestestsupport.h"

namespace
{
// Builds a value from thousandths: Raw(300) is 0.3, and Raw(12500) is the 12.500 that the save
// block prints.
CFixedPoint Raw(int raw)
{
  return CFixedPoint::FromRaw(raw);
}

// Each test starts from two small tables written inline, so no level files are read, and from a
// fixed date. The table pointers belong to the technology database and must not be used after
// TearDown.
class TechnologyStatusTest : public RulesTest
{
protected:
  void SetUp() override
  {
    RulesTest::SetUp();
    // The land levels do not simply improve. Trade efficiency peaks at level 1 with 0.3 and falls
    // back to 0.1 at level 2, and allowed ideas go from 2 to 1, so a status that copied the newest
    // level would fail the tests on kept effects. The ten-year steps feed the cost cases.
    CTechnologyDataBase::AccessInstance()->InitFromFile(&ReaderOver(
        "tables = {\n"
        "  land_tech = {\n"
        "    technology = { average_year = 1480 trade_efficiency = 0.1 land_morale = -1 }\n"
        "    technology = { average_year = 1490 trade_efficiency = 0.3 allowed_ideas = 2 blockade = yes }\n"
        "    technology = { average_year = 1500 trade_efficiency = 0.1 land_morale = -0.5 allowed_ideas = 1 }\n"
        "    technology = { average_year = 1510 }\n"
        "  }\n"
        "  naval_tech = { technology = { average_year = 1400 } technology = { average_year = 1450 } }\n"
        "}\n"));
    m_pLand = CTechnologyDataBase::AccessInstance()->GetTable("land_tech");
    m_pNaval = CTechnologyDataBase::AccessInstance()->GetTable("naval_tech");
    CCurrentGameState::AccessInstance().SetDate(CQRVDate(CString("1495.1.1")));
  }
  void TearDown() override
  {
    CTechnologyDataBase::UninitialiseInstance();
    RulesTest::TearDown();
  }

  CTechnologyTable* m_pLand = nullptr;
  CTechnologyTable* m_pNaval = nullptr;
};
}

// The count of years in the formula moves with the next level's average year: 47 for 1500 and 37
// for 1490, so level 0 costs 2500 x (1 + 0.006 x 37) = 3055. The factor for being early looks at
// the level below the held one. In 1477 level 0 (1480) is 3 years ahead, and 3205 x 1.6 = 5128.
TEST_F(TechnologyStatusTest, TheResearchCostFollowsYearsGroupSizeModifiersAndTheTimeAhead)
{
  CTechnologyStatus status(nullptr);
  struct SCase
  {
    char const* rule;
    int level;
    // Divisor, modifier and cost are in thousandths, as Raw takes them.
    int divisor;
    int cities;
    int modifier;
    int year;
    int cost;
  };
  // Level 1 (1490) to level 2 (1500): 250 x 10 x (1 + 0.006 x 47) = 3205.
  SCase const cases[] = {
      {"the base case", 1, 1000, 8, 0, 1495, 3205000},
      {"a group divisor of 0.5 doubles it", 1, 500, 8, 0, 1495, 6410000},
      {"3 cities take 0.7 of it", 1, 1000, 3, 0, 1495, 2243500},
      {"a cost modifier of 0.1 adds a tenth", 1, 1000, 8, 100, 1495, 3525500},
      {"the level below 3 years ahead: x 1.6", 1, 1000, 8, 0, 1477, 5128000},
      {"only the held level ahead: no factor", 1, 1000, 8, 0, 1485, 3205000},
      {"level 0 has no level below", 0, 1000, 8, 0, 1400, 3055000},
      {"the last level has no cost", 3, 1000, 8, 0, 1495, 0},
  };
  for (SCase const& c : cases)
  {
    // Fresh facts for each case, so that no value set for one row carries over to the next.
    STechnologyCostFacts facts;
    facts.groupDivisor = Raw(c.divisor);
    facts.cities = c.cities;
    facts.costModifier = Raw(c.modifier);
    facts.currentYear = c.year;
    EXPECT_EQ(status.GetCost(m_pLand, c.level, facts), Raw(c.cost)) << c.rule;
  }
}

// Up to 8 cities the factor climbs in uneven steps to 1. Beyond that it grows by 1/80 per city: 16
// cities give 1 + 8/80 = 1.1 and 88 give 2. For 200 cities the sum would be 3.4, which the upper
// bound holds at 2, and a negative count gets the lower bound.
TEST_F(TechnologyStatusTest, TheSizeFactorRunsFromAHalfToTwo)
{
  struct SCase
  {
    int cities;
    int factor;
  };
  SCase const cases[] = {{0, 500}, {1, 500}, {2, 600}, {3, 700}, {4, 750}, {5, 800}, {6, 900}, {7, 950},
                         {8, 1000}, {16, 1100}, {48, 1500}, {88, 2000}, {200, 2000}, {-3, 500}};
  for (SCase const& c : cases)
    EXPECT_EQ(GetTechnologySizeFactor(c.cities), Raw(c.factor)) << c.cities << " cities";
}

TEST_F(TechnologyStatusTest, ResearchGainsOneLevelPerStepAndKeepsTheRest)
{
  CTechnologyStatus status(nullptr);
  // A level of -1 asks for the cost from the level the status holds, here level 0.
  CFixedPoint const first = status.GetCost(m_pLand, -1);
  ASSERT_GT(first, CFixedPoint());
  // Points for three times the first level still buy one level. The step takes the price once and
  // leaves 2 x first as progress.
  EXPECT_TRUE(status.UpdateResearch(m_pLand, first * CFixedPoint(3)));
  EXPECT_EQ(status.GetLevel(m_pLand), 1);
  EXPECT_EQ(status.GetProgress(m_pLand), first * CFixedPoint(2));
  // The gained level's effects are there at once, with no call to ApplyAllTechnologies.
  EXPECT_EQ(status.GetTradeEfficiency(), Raw(300));
  // The points left over buy the next level on a later step.
  EXPECT_TRUE(status.UpdateResearch(m_pLand, CFixedPoint()));
  EXPECT_EQ(status.GetLevel(m_pLand), 2);

  // A maxed table only gathers points.
  status.SetLevel(m_pNaval, 1, false);
  EXPECT_TRUE(status.IsMaxed(m_pNaval));
  EXPECT_EQ(status.GetCost(m_pNaval, -1), CFixedPoint());
  // The cost of 0 on a maxed table means that nothing is left to buy, not that the next level is
  // free, so the step gains nothing and the 5 points stay.
  EXPECT_FALSE(status.UpdateResearch(m_pNaval, CFixedPoint(5)));
  EXPECT_EQ(status.GetProgress(m_pNaval), CFixedPoint(5));

  // The factor scales the gathered points, 5 x 0.5 = 2.5, while ResetLevels below clears points
  // and levels alike.
  status.ResetResearch(Raw(500));
  EXPECT_EQ(status.GetProgress(m_pNaval), Raw(2500));
  status.ResetLevels();
  EXPECT_EQ(status.GetLevel(m_pLand), 0);
  EXPECT_EQ(status.GetProgress(m_pNaval), CFixedPoint());
}

TEST_F(TechnologyStatusTest, TheEffectsKeepTheBestOfEveryLevelReached)
{
  CTechnologyStatus status(nullptr);
  // Level 2 itself has trade efficiency 0.1, one idea and no blockade. The 0.3, the two ideas and
  // the permission expected below come from level 1, so the rebuild has to go through the lower
  // levels too.
  status.SetLevel(m_pLand, 2, false);
  status.ApplyAllTechnologies();
  EXPECT_EQ(status.GetTradeEfficiency(), Raw(300));
  EXPECT_EQ(status.GetAllowedIdeas(), 2);
  EXPECT_TRUE(status.MayBlockade());
  // Negative morale in every level leaves the floor of 0.
  EXPECT_EQ(status.GetLandMorale(), CFixedPoint());
  // No level in the fixture sets a sprite level, so this is the default of 1.
  EXPECT_EQ(status.GetSpriteLevel(), 1);
  status.ClearEffects();
  EXPECT_FALSE(status.MayBlockade());
  EXPECT_EQ(status.GetTradeEfficiency(), CFixedPoint());
}

TEST_F(TechnologyStatusTest, TheSaveBlockRoundTripsAndHoldsLevelsToTheTable)
{
  CTechnologyStatus status(nullptr);
  status.SetLevel(m_pLand, 3, false);
  status.SetProgress(m_pLand, Raw(12500));
  std::string const text = WriteWith(false, [&](CWriter& writer) { writer.Write(KW_technology, status); });
  // Each table is written as its level and then its progress with three decimals. A table still at
  // level 0 with no points is written as well.
  EXPECT_NE(text.find("land_tech={3 12.500}"), std::string::npos) << text;
  EXPECT_NE(text.find("naval_tech={0 0.000}"), std::string::npos) << text;

  CTechnologyStatus back(nullptr);
  SScriptInput input(text);
  auto reader = input.TextReader();
  // Takes the statement's key first, so that Read is left with the body of the block.
  reader->ReadSimpleStatement();
  reader->Read(back);
  EXPECT_EQ(back.GetLevel(m_pLand), 3);
  EXPECT_EQ(back.GetProgress(m_pLand), Raw(12500));
  // The effects wait for the owner's rebuild.
  EXPECT_EQ(back.GetTradeEfficiency(), CFixedPoint());

  // A level from a save or a peer beyond the table is held to its last level.
  CTechnologyStatus clamped(nullptr);
  // The text begins inside the block, hence a closing brace without an opening one. Level 99
  // becomes 3, the last of four, and -4 becomes 0, with one log line for each.
  ReaderOver("land_tech = { 99 1.5 } naval_tech = { -4 0 } }").Read(clamped);
  EXPECT_EQ(clamped.GetLevel(m_pLand), 3);
  EXPECT_EQ(clamped.GetLevel(m_pNaval), 0);
  EXPECT_EQ(CountLines("is outside the table", LOG_ERROR), 2);
}

TEST_F(TechnologyStatusTest, TheEffectTextNamesWhatTheLevelAddsForTheCountry)
{
  // The text database is a global instance. The test installs its own records here and takes them
  // out again at the end, so that later tests do not see them.
  CTextDatabase::SetInstance(new CTextDatabase(
      CTable(CString("TRADE_EFF;trade $VALUE$\nLAND_MORALE_INCREASED;morale $VALUE$\nNEW_IDEA;idea \n"
                     "MAY_BLOCKADE;blockade \nLEDGER_COLONIAL_RANGE;range\n"),
             1),
      1));
  CTechnologyDataBase::AccessInstance()->InitFromFile(&ReaderOver(
      "tables = { sample_tech = { technology = { trade_efficiency = 0.35 land_morale = 0.5 allowed_ideas = 1 "
      "blockade = yes range = 120.6 } technology = { } } }"));
  // The table is looked up after the second read. The pointers taken in SetUp belong to the
  // earlier read and are not used here.
  CTechnologyTable const* table = CTechnologyDataBase::AccessInstance()->GetTable("sample_tech");
  // A tag with no record is compared with a country that has nothing yet.
  CString const text = table->GetTech(0)->GetEffectDesc(CCountryTag());
  // Ideas, permissions and range come first, then a line break and the signed values. The range is
  // rounded to a whole number (120.6 to 121), efficiency is shown in percent and morale with two
  // decimals. The gaps after idea and blockade come from the records themselves.
  EXPECT_EQ(text, CString("idea blockade range: 121\ntrade +35%morale +0.50")) << text.GetCharPtr();
  // A level without keys adds nothing, so its text is empty and not a list of zeros.
  EXPECT_EQ(table->GetTech(1)->GetEffectDesc(CCountryTag()), CString());
  CTextDatabase::SetInstance(nullptr);
}
