/*
 * Feeds building rules to the building database, from text written in the tests or from files, and
 * checks what the getters return and which lines the log receives. The databases are singletons:
 * Read replaces the building database, ReadWithGoods then reads goods into a new one of their own,
 * and TearDown drops both so that nothing reaches the next test. Modifier definitions have to
 * exist before the first read. The last two tests open files by relative path, so they must run
 * from the folder that holds tests and data.
 */
#include <gtest/gtest.h>

#include "game/rules/building.h"
#include "game/rules/tradegoods.h"
#include "game/state/gamestate.h"
#include "tablefixture.h"

namespace
{
// A building obtained after one Read must not be used after the next, because Read throws the
// whole database away.
class BuildingTest : public ::testing::Test
{
protected:
  // A key in a building's block that is not one of its own settings is looked up as a modifier by
  // name, so the definitions come first.
  void SetUp() override { CModifier::InitDefinitions(); }
  void TearDown() override
  {
    CTradeGoodsDataBase::UninitialiseInstance();
    CBuildingDataBase::UninitialiseInstance();
  }

  // Starts from a new database each time, so numbering begins again: 0 is the null building and
  // the first one in the text gets 1.
  CBuildingDataBase& Read(std::string const& text)
  {
    CTextSource source(text);
    CBuildingDataBase::UninitialiseInstance();
    CBuildingDataBase::AccessInstance()->InitFromFile(source.Get());
    return *CBuildingDataBase::AccessInstance();
  }
  // Buildings, then goods, so that the buildings' bonus goods resolve.
  void ReadWithGoods(std::string const& buildings, std::string const& goods)
  {
    Read(buildings);
    CTextSource source(goods);
    CTradeGoodsDataBase::UninitialiseInstance();
    CTradeGoodsDataBase::AccessInstance()->InitFromFile(source.Get());
  }
  CBuilding const& Get(char const* name) { return *CBuildingDataBase::AccessInstance()->GetBuilding(name); }

  CLogCapture m_Log;
};

std::vector<std::string> Tags(CList<CBuilding const*> const& buildings)
{
  std::vector<std::string> tags;
  for (CBuilding const* building : buildings)
    tags.push_back(building->GetTag().GetStdString());
  return tags;
}
} // namespace

// fort_level = 0.021 passes the 0.02 threshold and makes the building military as well as a fort.
// With onmap = yes the fort class stays, but the military and economical ones are refused.
// tax_income = 5 counts for none of the three.
TEST_F(BuildingTest, Classification)
{
  struct Case
  {
    char const* block;
    bool fort, military, economical;
  } const cases[] = {
      {"fort_level = 0.02", false, false, false},            // the fort threshold is exclusive
      {"fort_level = 0.021", true, true, false},
      {"onmap = yes fort_level = 1", true, false, false},    // a manufactory is a fort but never military
      {"onmap = yes local_tax_modifier = 1", false, false, false},  // nor economical
      {"local_revolt_risk = -1", false, false, true},        // any revolt risk but 0
      {"army_tradition = 0.001", false, false, false},       // the other thresholds are 0.001, exclusive
      {"army_tradition = 0.002", false, true, false},
      {"navy_tradition = 0.5", false, true, false},
      {"local_manpower_modifier = 0.1", false, true, false},
      {"regiment_recruit_speed = 0.1", false, true, false},
      {"ship_recruit_speed = 0.1", false, true, false},
      {"local_tax_modifier = 0.002", false, false, true},
      {"population_growth = 0.01", false, false, true},
      {"direct_tax_percentage = 0.1", false, false, true},
      {"tax_income = 5", false, false, false},
  };
  for (Case const& c : cases)
  {
    CBuildingDataBase& db = Read(std::string("b = { ") + c.block + " }\n");
    CBuilding const* b = db.GetBuilding("b");
    // Stops the test here on null, as the checks below dereference the building; the block is
    // printed to tell which case failed.
    ASSERT_NE(b, nullptr) << c.block;
    EXPECT_EQ(b->IsFort(), c.fort) << c.block;
    EXPECT_EQ(b->IsMilitary(), c.military) << c.block;
    EXPECT_EQ(b->IsEconomical(), c.economical) << c.block;
  }
}

TEST_F(BuildingTest, KeysAndDefaults)
{
  CBuildingDataBase& db = Read("plain = { }\n"
                               "keep = { capital = yes capital = no port = yes port = maybe onmap = yes onmap = no\n"
                               "         cost = 10 cost = 25.5 time = 3 time = 12 confirm = yes confirm = no }\n"
                               "ask = { confirm = yes icon = 4 tax_income = 1 }\n");
  CBuilding const* plain = db.GetBuilding("plain");
  EXPECT_EQ(plain->GetIndex(), 1);
  EXPECT_EQ(plain->GetBaseCost(), CFixedPoint());
  EXPECT_EQ(plain->GetBaseTimeInMonths(), 0);
  EXPECT_FALSE(plain->IsOnlyInCapital() || plain->IsOnlyInPort() || plain->IsManufactory() || plain->Confirm());
  EXPECT_EQ(plain->GetTechnologyYear(), 9999);
  EXPECT_EQ(plain->GetTotalCountInWorld(), 0);

  // A flag once set stays set; cost, time and confirm keep the last value.
  CBuilding const* keep = db.GetBuilding("keep");
  EXPECT_TRUE(keep->IsOnlyInCapital());
  // The unknown word maybe neither clears the flag nor logs an error.
  EXPECT_TRUE(keep->IsOnlyInPort());
  EXPECT_TRUE(keep->IsManufactory());
  EXPECT_TRUE(keep->ShowOnMap());
  EXPECT_EQ(keep->GetBaseCost(), CFixedPoint(25.5f));
  EXPECT_EQ(keep->GetBaseTimeInMonths(), 12);
  EXPECT_FALSE(keep->Confirm());

  CBuilding const* ask = db.GetBuilding("ask");
  EXPECT_TRUE(ask->Confirm());
  EXPECT_EQ(ask->GetIcon(), 4);
  EXPECT_EQ(ask->GetValue(MT_tax_income), CFixedPoint(1));
  EXPECT_TRUE(m_Log.Lines(ERROR_LINES).empty());

  // The null building is logged as number 0 ahead of the file's own. Names equal tags here, as
  // this test installs no texts.
  EXPECT_EQ(m_Log.Lines(SETUP_LINES), (std::vector<std::string>{
                                          "Building #0 tag = nobuilding name = nobuilding",
                                          "Building #1 tag = plain name = plain",
                                          "Building #2 tag = keep name = keep",
                                          "Building #3 tag = ask name = ask",
                                      }));
  EXPECT_EQ(db.GetBuilding(0), CNullBuilding::GetNullBuilding());
  EXPECT_EQ(db.GetBuilding("nobuilding"), CNullBuilding::GetNullBuilding());
  EXPECT_FALSE(db.GetBuilding(0)->IsValid());
  // Four entries take the indexes 0 to 3, so 4 is the first one past the end.
  EXPECT_EQ(db.GetBuildingChecked(4), nullptr);
  EXPECT_EQ(db.GetBuildingChecked(-1), nullptr);
}

TEST_F(BuildingTest, PrerequisitesAndBlockers)
{
  Read("base = { }\n"
       "twice = { prerequisites = { base base } }\n"
       "later = { prerequisites = { after } not_if_x_exists = { base } }\n"
       "self = { prerequisites = { self missing base } not_if_x_exists = { self gone } }\n"
       "after = { }\n");
  // A repeated name is kept twice; the list is not made unique.
  EXPECT_EQ(Tags(Get("twice").GetPreRequisites()), (std::vector<std::string>{"base", "base"}));
  // Names resolve after the whole file, so a building read later can be named.
  EXPECT_EQ(Tags(Get("later").GetPreRequisites()), std::vector<std::string>{"after"});
  EXPECT_EQ(Tags(Get("later").GetBlockers()), std::vector<std::string>{"base"});
  // A bad name costs only itself: of self, missing and base the last one stays.
  EXPECT_EQ(Tags(Get("self").GetPreRequisites()), std::vector<std::string>{"base"});
  EXPECT_TRUE(Get("self").GetBlockers().GetSize() == 0);
  EXPECT_EQ(m_Log.Lines(ERROR_LINES), (std::vector<std::string>{
                                          "Building 'self' defined as its own prerequisit.",
                                          "Unknown building 'missing' referred to in prerequisited list.",
                                          "Building 'self' defined as its own not-if.",
                                          "Unknown building 'gone' referred to in not-if list.",
                                      }));
}

TEST_F(BuildingTest, BonusGoodsAndManufactoryDescription)
{
  // The texts must be in place before a description is asked for. Without bonus goods MANU_INCOME
  // is used, with them MANU_INCOME_D, where $GOODS$ takes the list of names.
  CTextsInstalled texts("MANU_INCOME;Yields $VALUE$\n"
                        "MANU_INCOME_D;Yields $VALUE$, twice for $GOODS$\n"
                        "OR;or\n"
                        "BUILD_COST;Build cost\n");
  ReadWithGoods("none = { onmap = yes }\n"
                "one = { onmap = yes manufactory = { cloth } }\n"
                "two = { onmap = yes manufactory = { cloth wine } build_cost = -0.1 }\n"
                "three = { onmap = yes manufactory = { cloth wine salt spice } }\n"
                "plain = { manufactory = { cloth } }\n",
                "cloth = { }\nwine = { }\nsalt = { }\n");
  CString const y = "\xA7Y", w = "\xA7W";
  EXPECT_EQ(Get("none").GetFullDescription(), CString("Yields 6\n"));
  EXPECT_EQ(Get("one").GetFullDescription(), CString("Yields 6, twice for ") + y + "cloth" + w + "\n");
  // The build_cost modifier adds a line of its own after the income: -0.1 is shown as -10.0%.
  EXPECT_EQ(Get("two").GetFullDescription(), CString("Yields 6, twice for ") + y + "cloth" + w + " or " + y + "wine" + w +
                                                 "\nBuild cost: \xA7G-10.0%" + w);
  // spice is not among the goods and is dropped, so three names remain, joined by a comma and then
  // the text of OR before the last: cloth, wine or salt.
  EXPECT_EQ(Get("three").GetFullDescription(), CString("Yields 6, twice for ") + y + "cloth" + w + ", " + y + "wine" + w +
                                                   " or " + y + "salt" + w + "\n");
  // Only a manufactory describes its income.
  EXPECT_EQ(Get("plain").GetFullDescription(), CString());

  CTradeGoodsDataBase* goods = CTradeGoodsDataBase::AccessInstance();
  EXPECT_TRUE(Get("one").IsBonus(goods->GetTradeGoods("cloth")));
  EXPECT_FALSE(Get("one").IsBonus(goods->GetTradeGoods("wine")));
  EXPECT_FALSE(Get("none").IsBonus(goods->GetTradeGoods("cloth")));
  EXPECT_EQ(m_Log.Lines(ERROR_LINES), std::vector<std::string>{"Unknown tradegoods for buildingdatabase spice"});
}

TEST_F(BuildingTest, QualityWithoutAPlayerCapitalIsZero)
{
  CBuildingDataBase& db = Read("temple = { local_revolt_risk = -1 }\n");
  // No player country (an observer, a host that plays no country), then a player tag that
  // names no country of the world: the quality is 0 and nothing is dereferenced.
  CCountryTag const tags[] = {CCountryTag(), CCountryTag("ABC", 7)};
  for (CCountryTag const& tag : tags)
  {
    CCurrentGameState::AccessInstance().SetPlayer(tag);
    for (CBuilding* building : db.GetBuildings())
    {
      building->CalculateAIQuality();
      EXPECT_EQ(building->GetAIQuality(), 0.0f) << tag.GetTag();
    }
  }
  // The player tag belongs to the shared game state and outlives the test, so it is set back to
  // empty here.
  CCurrentGameState::AccessInstance().SetPlayer(CCountryTag());
}

TEST_F(BuildingTest, DamagedFileKeepsTheRest)
{
  CBuildingDataBase::UninitialiseInstance();
  CBuildingDataBase& db = *CBuildingDataBase::AccessInstance();
  db.InitFromFile(FileReader("tests/game/rules/fixtures/buildings_broken.txt").get());
  ASSERT_EQ(db.GetSize(), 4);
  CBuilding const* temple = db.GetBuilding("temple");
  EXPECT_EQ(temple->GetValue(MT_local_revolt_risk), CFixedPoint(-1));
  EXPECT_EQ(temple->GetBaseCost(), CFixedPoint(50));
  CBuilding const* harbour = db.GetBuilding("harbour");
  EXPECT_TRUE(harbour->IsOnlyInPort());
  EXPECT_EQ(Tags(harbour->GetPreRequisites()), std::vector<std::string>{"temple"});
  EXPECT_EQ(db.GetBuilding("wall")->GetValue(MT_fort_level), CFixedPoint(1));
  std::vector<std::string> errors = m_Log.Lines(ERROR_LINES);
  std::string all;
  // Joining the lines lets each message be looked for by a piece of it, wherever it stands and
  // whatever else its line says, and prints the whole error log on a failure.
  for (std::string const& line : errors)
    all += line + "|";
  EXPECT_NE(all.find("expected a block after 'stray'"), std::string::npos) << all;
  EXPECT_NE(all.find("unknown modifier 'colour'"), std::string::npos) << all;
  EXPECT_NE(all.find("unknown modifier 'nested'"), std::string::npos) << all;
  EXPECT_NE(all.find("Unknown building 'shrine' referred to in prerequisited list."), std::string::npos) << all;
}

TEST_F(BuildingTest, SampleData)
{
  CBuildingDataBase::UninitialiseInstance();
  CBuildingDataBase& db = *CBuildingDataBase::AccessInstance();
  db.InitFromFile(FileReader("data/common/buildings.txt").get());
  int forts = 0, capital = 0, port = 0, manufactories = 0, withPrerequisite = 0;
  for (CBuilding const* b : db.GetBuildings())
  {
    // A bool adds 0 or 1, so each sum counts the buildings of one kind. A building can raise
    // several sums.
    forts += b->IsFort();
    capital += b->IsOnlyInCapital();
    port += b->IsOnlyInPort();
    manufactories += b->IsManufactory();
    // Only a building bound to the capital or a port counts here, and only if it also has a
    // prerequisite.
    withPrerequisite += (b->IsOnlyInCapital() || b->IsOnlyInPort()) && b->GetPreRequisites().GetSize() > 0;
  }
  // Lower bounds rather than exact counts, so the data file can grow without a change here.
  EXPECT_GE(forts, 1);
  EXPECT_GE(capital, 1);
  EXPECT_GE(port, 1);
  EXPECT_GE(manufactories, 1);
  EXPECT_GE(withPrerequisite, 2);
  // One unknown modifier or building name in the data file is enough to fail this.
  EXPECT_TRUE(m_Log.Lines(ERROR_LINES).empty());
}
