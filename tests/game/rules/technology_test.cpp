// Technology definitions: phase 1 (tables with their modifier kinds, groups after the null
// group), level blocks with their defaults, the buildings and governments a level enables,
// unit types read from their files, and file names that would leave the common folder.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "game/rules/building.h"
#include "engine/foundation/system.h"
#include "engine/frame/directorysettings.h"
#include "engine/frame/platformsystem.h"
#include "game/rules/gamelog.h"
#include "game/rules/ruledatabases.h"
#include "game/rules/government.h"
#include "game/rules/subunitdefinition.h"
#include "game/rules/technology.h"
#include "platform/win32/path.h"
#include "tests/game/rules/rulestestsupport.h"

namespace
{
class TechnologyTest : public RulesTest
{
protected:
  void SetUp() override
  {
    RulesTest::SetUp();
    // Unit type files are read from the sample data folder.
    Halvik::setDataFolderPath(PROJECT_SOURCE_DIR "/data");
  }
  void TearDown() override
  {
    CTechnologyDataBase::UninitialiseInstance();
    CSubUnitDataBase::UninitialiseInstance();
    CBuildingDataBase::UninitialiseInstance();
    CGovernmentDataBase::UninitialiseInstance();
    RulesTest::TearDown();
  }
  CTechnologyDataBase* Phase1(std::string const& text)
  {
    CTechnologyDataBase::AccessInstance()->InitFromFile(&ReaderOver(text));
    return CTechnologyDataBase::AccessInstance();
  }
  // A table of the given level blocks, read after the buildings and governments.
  CTechnologyTable* TableOf(std::string const& levels)
  {
    CBuildingDataBase::AccessInstance()->InitFromFile(&ReaderOver("fortress = { } citadel = { }"));
    CGovernmentDataBase::AccessInstance()->InitFromFile(&ReaderOver("monarchy = { } republic = { }"));
    CTechnologyTable* table = Phase1("tables = { land_tech = { " + levels + " } }")->GetTable("land_tech");
    return table;
  }
};
}

TEST_F(TechnologyTest, PhaseOneRegistersTablesWithTwoKindsEachAndGroupsAfterTheNullGroup)
{
  int const before = CModifier::GetNumberOfDefinitions();
  CTechnologyDataBase* base = Phase1("tables = { first_tech = \"technologies\\first.txt\" second_tech = \"second.txt\" }\n"
                                     "groups = { western = 1 eastern = 0.8 steppe = 0.6 }\n");
  ASSERT_EQ(base->GetNumberOfTechnologies(), 2);
  CTechnologyTable* first = base->GetTable("first_tech");
  CTechnologyTable* second = base->GetTable("second_tech");
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(first->GetIndex(), 0);
  EXPECT_EQ(second->GetIndex(), 1);
  // With the built-in kinds only, the first table's kinds are 91 and 92, the second's 93 and 94.
  EXPECT_EQ(first->GetSpeedModifier(), before);
  EXPECT_EQ(first->GetCostModifier(), before + 1);
  EXPECT_EQ(second->GetSpeedModifier(), before + 2);
  EXPECT_EQ(second->GetCostModifier(), before + 3);
  EXPECT_EQ(CModifier::GetDefinition(first->GetCostModifier())->GetKey(), CString("first_tech_cost_modifier"));
  ASSERT_EQ(base->GetLevelFiles().GetSize(), 2);
  EXPECT_NE(base->GetLevelFiles()[0].Find("first.txt"), -1);

  ASSERT_EQ(base->GetNumberOfGroups(), 4);
  CTechnologyGroup* null = base->GetGroup(0);
  EXPECT_EQ(null, CNullTechnologyGroup::GetNullTechnologyGroup());
  EXPECT_FALSE(null->IsValid());
  EXPECT_EQ(null->GetKey(), CString("notechgroup"));
  EXPECT_EQ(null->GetModifier(), CFixedPoint::FromRaw(10));
  EXPECT_EQ(base->GetGroup("notechgroup"), null);
  EXPECT_EQ(base->GetGroup("western")->GetIndex(), 1);
  EXPECT_EQ(base->GetGroup("eastern")->GetModifier(), CFixedPoint::FromRaw(800));
  // Tables and groups are looked up in their own registries only.
  EXPECT_EQ(base->GetTable("western"), nullptr);
  EXPECT_EQ(base->GetGroup("first_tech"), nullptr);
  EXPECT_EQ(CountLines("Technology Group #2 tag = eastern name = eastern modifier = 0.8", LOG_SETUP), 1);

  // Read again, the same tables keep their kinds.
  Phase1("tables = { first_tech = \"first.txt\" }");
  EXPECT_EQ(CTechnologyDataBase::AccessInstance()->GetTable("first_tech")->GetSpeedModifier(), before);
  EXPECT_EQ(CModifier::GetNumberOfDefinitions(), before + 4);
}

TEST_F(TechnologyTest, AnUnknownTopKeyIsLoggedAndItsBlockSkippedWhole)
{
  CTechnologyDataBase* base = Phase1("mystery = { tables = { hidden_tech = \"x.txt\" } }\n"
                                     "tables = { seen_tech = \"y.txt\" }\n");
  EXPECT_EQ(base->GetNumberOfTechnologies(), 1);
  EXPECT_EQ(base->GetTable("hidden_tech"), nullptr);
  EXPECT_EQ(CountLines("Unknown top object <mystery> in technology database.", LOG_ERROR), 1);
}

TEST_F(TechnologyTest, ALevelBlockTakesItsKeysAndDefaults)
{
  CTechnologyTable* table = TableOf(
      "technology = { id = 0 average_year = 1450 allowed_ideas = 2 sprite_level = 3 infantry_fire = 0.5 "
      "transport_shock = 0.25 range = 100 supply_limit = 2 land_morale = 1.5 monopoly = no merchants = yes "
      "blockade = maybe reduced_naval_attrition = yes } "
      "technology = { id = 4 bogus = 3 } "
      "technology = { }");
  ASSERT_EQ(table->GetNumberOfLevels(), 3);
  CTechnology const* first = table->GetTech(0);
  EXPECT_EQ(first->GetAverageYear(), 1450);
  EXPECT_EQ(first->GetAllowedIdeas(), 2);
  EXPECT_EQ(first->GetSpriteLevel(), 3);
  EXPECT_EQ(first->GetInfantryFire(), CFixedPoint::FromRaw(500));
  EXPECT_EQ(first->GetTransportShock(), CFixedPoint::FromRaw(250));
  EXPECT_EQ(first->GetColonialRange(), CFixedPoint(100));
  EXPECT_EQ(first->GetSupplyLimit(), CFixedPoint(2));
  EXPECT_EQ(first->GetLandMorale(), CFixedPoint::FromRaw(1500));
  // Only the word yes sets a permission.
  EXPECT_FALSE(first->MayHaveMonopoly());
  EXPECT_TRUE(first->MayPlaceMerchants());
  EXPECT_FALSE(first->MayBlockade());
  EXPECT_TRUE(first->HasReducedNavalAttrition());
  // A mismatched id is logged and the level keeps its place; an unknown key is logged.
  EXPECT_EQ(table->GetTech(1)->GetId(), 1);
  EXPECT_EQ(CountLines("Mismatch in technology id's ", LOG_ERROR), 1);
  EXPECT_EQ(CountLines("unknown technology command 'bogus' in file", LOG_ERROR), 1);
  CTechnology const* empty = table->GetTech(2);
  EXPECT_EQ(empty->GetAverageYear(), 1);
  EXPECT_EQ(empty->GetSpriteLevel(), 1);
  EXPECT_EQ(empty->GetAllowedIdeas(), 0);
  EXPECT_EQ(empty->GetTradeEfficiency(), CFixedPoint());
  EXPECT_FALSE(empty->MayPlaceMerchants());
}

TEST_F(TechnologyTest, ALevelEnablesBuildingsAndGovernmentsAndDatesTheBuildings)
{
  CTechnologyTable* table = TableOf("technology = { average_year = 1450 fortress = yes citadel = no monarchy = yes } "
                                    "technology = { citadel = yes average_year = 1500 fortress = yes republic = no }");
  CBuildingDataBase* buildings = CBuildingDataBase::AccessInstance();
  CGovernmentDataBase* governments = CGovernmentDataBase::AccessInstance();
  CBuilding* fortress = buildings->GetBuilding("fortress");
  CBuilding* citadel = buildings->GetBuilding("citadel");
  EXPECT_TRUE(table->GetTech(0)->IsBuildingAvailable(fortress));
  EXPECT_FALSE(table->GetTech(0)->IsBuildingAvailable(citadel));
  EXPECT_TRUE(table->GetTech(1)->IsBuildingAvailable(citadel));
  EXPECT_TRUE(table->GetTech(0)->IsGovernmentAvailable(governments->GetGovernment("monarchy")));
  EXPECT_FALSE(table->GetTech(1)->IsGovernmentAvailable(governments->GetGovernment("republic")));
  EXPECT_FALSE(table->GetTech(0)->IsBuildingAvailable(nullptr));
  // The level read last sets the year, with the year it had read when it met the building.
  EXPECT_EQ(fortress->GetTechnologyYear(), 1500);
  EXPECT_EQ(citadel->GetTechnologyYear(), 1);
}

TEST_F(TechnologyTest, AnInlineTableReadBeforeTheBuildingsEnablesNone)
{
  // Read in phase 1, before any building exists: the names are unknown commands, and a
  // building that exists later lies outside the level's flags.
  CTechnologyTable* table = Phase1("tables = { early_tech = { technology = { fortress = yes } } }")->GetTable("early_tech");
  EXPECT_EQ(CountLines("unknown technology command 'fortress'", LOG_ERROR), 1);
  CBuildingDataBase::AccessInstance()->InitFromFile(&ReaderOver("fortress = { }"));
  EXPECT_FALSE(table->GetTech(0)->IsBuildingAvailable(CBuildingDataBase::AccessInstance()->GetBuilding("fortress")));
}

TEST_F(TechnologyTest, EachEnableReadsANewUnitTypeFromItsFile)
{
  CTechnologyTable* table = TableOf("technology = { enable = militia enable = knights } "
                                    "technology = { enable = militia enable = \"..\\secret\" enable = \"/etc/x\" }");
  CSubUnitDataBase* units = CSubUnitDataBase::AccessInstance();
  ASSERT_EQ(units->GetSubUnits().GetSize(), 3);
  CSubUnitDefinition const* militia = units->GetSubUnits()[0];
  EXPECT_EQ(militia->GetIndex(), 1);
  EXPECT_EQ(militia->GetType(), SUBUNIT_INFANTRY);
  EXPECT_EQ(units->GetSubUnits()[1]->GetType(), SUBUNIT_CAVALRY);
  EXPECT_TRUE(units->GetSubUnits()[1]->IsRegiment());
  // The same name again is a new definition with its own index, and the lookup finds it.
  CSubUnitDefinition const* again = units->GetSubUnits()[2];
  EXPECT_EQ(again->GetIndex(), 3);
  EXPECT_EQ(units->GetSubUnit("militia"), again);
  EXPECT_EQ(table->GetTech(0)->GetAvailableSubUnits().GetSize(), 2);
  EXPECT_EQ(table->GetTech(1)->GetAvailableSubUnits().GetSize(), 1);
  EXPECT_FALSE(militia->GetTechnologyGroup()->IsValid());
  EXPECT_EQ(CountLines("refused file name '..\\secret'", LOG_ERROR), 1);
  EXPECT_EQ(CountLines("refused file name '/etc/x'", LOG_ERROR), 1);
}

TEST_F(TechnologyTest, AModThatExtendsTheCommonFolderGivesTheLevelFilesItHolds)
{
  // A data folder of its own: the base game has both level files, the mod only one.
  namespace fs = std::filesystem;
  fs::path const root = fs::path(TEST_BINARY_DIR) / "technologymod";
  fs::remove_all(root);
  auto write = [&](fs::path const& file, std::string const& text) {
    fs::create_directories((root / file).parent_path());
    std::ofstream(root / file, std::ios::binary) << text;
  };
  write("common/technology.txt", "tables = { a_tech = \"technologies\\a.txt\" b_tech = \"technologies\\b.txt\" }");
  write("common/technologies/a.txt", "technology = { average_year = 1400 }");
  write("common/technologies/b.txt", "technology = { average_year = 1400 }");
  write("mod/ext/common/technologies/b.txt", "technology = { average_year = 1555 }");
  write("mod/ext.mod", "name = \"EXT\"\nextend = \"common\"\n");
  OpenRuleFile("defines.txt");  // the first file access enters the data folder
  fs::path const before = fs::current_path();
  fs::current_path(root);
  CSystem::Destroy();  // the stand-in system made on first use
  CSystem::SetInstance(new CMSWIN_DX_System());
  CDirectorySettings::Init();
  bool const loaded = CDirectorySettings::AccessInstance()->LoadMod("ext");
  CTechnologyDataBase* base = CTechnologyDataBase::AccessInstance();
  base->InitFromFile(OpenRuleFile("technology.txt").get());
  base->ReadTables();
  fs::current_path(before);
  CDirectorySettings::Deinit();
  CSystem::Destroy();
  ASSERT_TRUE(loaded);
  EXPECT_EQ(base->GetTable("a_tech")->GetTech(0)->GetAverageYear(), 1400);
  EXPECT_EQ(base->GetTable("b_tech")->GetTech(0)->GetAverageYear(), 1555);
}
