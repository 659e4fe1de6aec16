// The rule files of the sample data folder, loaded in the start-up order: every role bound,
// the event file's entry taking the static file's role, the constants the defines file sets,
// no data errors (but those the faulty sample events file is made of), and a second load in
// the same process giving the same rules.
#include <gtest/gtest.h>

#include <fstream>
#include <filesystem>
#include <sstream>

#include "engine/frame/directorysettings.h"
#include "game/rules/defines.h"
#include "game/rules/gamelog.h"
#include "game/rules/building.h"
#include "game/rules/religion.h"
#include "game/rules/ruledatabases.h"
#include "game/rules/subunitdefinition.h"
#include "game/rules/technology.h"
#include "game/rules/staticmodifier.h"
#include "game/rules/triggeredmodifier.h"
#include "platform/win32/path.h"
#include "tests/game/rules/rulestestsupport.h"

namespace
{
class SampleRulesTest : public RulesTest
{
protected:
  void SetUp() override
  {
    RulesTest::SetUp();
    Halvik::setDataFolderPath(PROJECT_SOURCE_DIR "/data");
    CDirectorySettings::Init();
  }
  void TearDown() override
  {
    UnloadRuleDataBases();
    CDirectorySettings::Deinit();
    RulesTest::TearDown();
  }
  void LoadAll()
  {
    LoadDefines();
    LoadRuleDataBases();
    LoadRuleDataBasesAfterMap();
  }
  // Data errors, leaving out the five of the sample events file that holds mistakes on purpose.
  int Errors() const
  {
    int errors = 0;
    for (auto const& line : m_pLog->m_Lines)
      if ((line.first == LOG_ERROR || line.first == KeldaneError.GetKey()) &&
          line.second.find("Faulty.txt") == std::string::npos)
        ++errors;
    return errors;
  }
};
}

TEST_F(SampleRulesTest, TheSampleRulesLoadCleanlyWithEveryRoleBound)
{
  LoadAll();
  EXPECT_EQ(Errors(), 0);
  CStaticModifierDataBase* statics = CStaticModifierDataBase::AccessInstance();
  for (int role = 0; role < SM_ROLE_COUNT; ++role)
    EXPECT_NE(statics->GetRole(static_cast<EStaticModifierRole>(role)), nullptr)
        << CStaticModifierDataBase::GetRoleName(static_cast<EStaticModifierRole>(role));
  // "war" stands in both files; the event file's, read later, takes the role.
  CStaticModifier* war = statics->GetRole(SM_war);
  EXPECT_EQ(war, statics->GetStaticModifiers().GetTailData());
  EXPECT_EQ(war->GetValue(MT_global_revolt_risk), CFixedPoint(2));
  // The defines file sets some values and leaves the rest.
  EXPECT_EQ(CDefines::AccessInstance()->GetValue(COUNTRY_ADVISOR_SERVICE_YEARS), CFixedPoint(18));
  EXPECT_EQ(CDefines::AccessInstance()->GetValue(COUNTRY_CULTURE_LOSS_SHARE), CFixedPoint::FromRaw(100));
  EXPECT_GE(CTriggeredModifierDataBase::AccessInstance()->GetTriggeredModifiers().GetSize(), 1);
  EXPECT_EQ(CountLines("Static Modifiers Initialized", LOG_SETUP), 1);
  EXPECT_EQ(CountLines("Triggered Modifiers Initialized", LOG_SETUP), 1);
}

TEST_F(SampleRulesTest, TheSampleTechnologyLoadsInTwoPhases)
{
  LoadAll();
  CTechnologyDataBase* technology = CTechnologyDataBase::AccessInstance();
  char const* const tables[] = {"land_tech", "naval_tech", "trade_tech", "production_tech", "government_tech"};
  for (int i = 0; i < 5; ++i)
  {
    CTechnologyTable* table = technology->GetTable(tables[i]);
    ASSERT_NE(table, nullptr) << tables[i];
    EXPECT_EQ(table->GetIndex(), i);
    EXPECT_EQ(table->GetSpeedModifier(), MT_NUMBER_OF_BUILTIN + 2 * i) << tables[i];
    EXPECT_EQ(table->GetNumberOfLevels(), 3) << tables[i];
  }
  EXPECT_EQ(technology->GetNumberOfGroups(), 4);
  // The building's year is that of the level that enables it.
  EXPECT_EQ(CBuildingDataBase::AccessInstance()->GetBuilding("fortress")->GetTechnologyYear(), 1450);
  EXPECT_EQ(CSubUnitDataBase::AccessInstance()->GetSubUnits().GetSize(), 11);
  EXPECT_TRUE(CSubUnitDataBase::AccessInstance()->GetSubUnit("eastern_horse_archers")->GetTechnologyGroup()->IsValid());
  EXPECT_EQ(CReligionDataBase::AccessInstance()->GetNumberOfReligions(), 4);
  EXPECT_EQ(CountLines("TechnologyDatabase Phase #2 Initialized", LOG_SETUP), 1);
  EXPECT_EQ(Errors(), 0);
}

TEST_F(SampleRulesTest, TheRulesLoadTwiceInOneProcess)
{
  LoadAll();
  int const definitions = CModifier::GetNumberOfDefinitions();
  int const statics = CStaticModifierDataBase::AccessInstance()->GetStaticModifiers().GetSize();
  int const units = CSubUnitDataBase::AccessInstance()->GetSubUnits().GetSize();
  UnloadRuleDataBases();
  LoadAll();
  EXPECT_EQ(CModifier::GetNumberOfDefinitions(), definitions);
  EXPECT_EQ(CStaticModifierDataBase::AccessInstance()->GetStaticModifiers().GetSize(), statics);
  // Loading again without tearing down first gives the same rules too.
  LoadAll();
  EXPECT_EQ(CModifier::GetNumberOfDefinitions(), definitions);
  EXPECT_EQ(CStaticModifierDataBase::AccessInstance()->GetStaticModifiers().GetSize(), statics);
  EXPECT_EQ(CSubUnitDataBase::AccessInstance()->GetSubUnits().GetSize(), units);
  EXPECT_EQ(CSubUnitDataBase::AccessInstance()->GetSubUnits()[0]->GetIndex(), 1);
  EXPECT_EQ(Errors(), 0);
}

TEST_F(SampleRulesTest, ARoleLeftOutOfTheFilesStaysUnbound)
{
  std::ifstream file(PROJECT_SOURCE_DIR "/data/common/static_modifiers.txt", std::ios::binary);
  std::stringstream text;
  text << file.rdbuf();
  std::string without = text.str();
  size_t const start = without.find("\nlooted = {");
  ASSERT_NE(start, std::string::npos);
  without.erase(start, without.find('}', start) + 1 - start);
  CStaticModifierDataBase::AccessInstance()->InitFromFile(&ReaderOver(without));
  EXPECT_EQ(CStaticModifierDataBase::AccessInstance()->GetRole(SM_looted), nullptr);
  EXPECT_NE(CStaticModifierDataBase::AccessInstance()->GetRole(SM_occupied), nullptr);
}

TEST_F(SampleRulesTest, AMissingRuleFileIsAFileException)
{
  // The file layer enters the data folder once; a folder without rule files stands in for it.
  std::filesystem::path const empty = std::filesystem::path(TEST_BINARY_DIR) / "norules";
  std::filesystem::create_directories(empty / "common");
  OpenRuleFile("defines.txt");  // the first file access enters the data folder
  std::filesystem::path const before = std::filesystem::current_path();
  std::filesystem::current_path(empty);
  EXPECT_THROW(LoadRuleDataBases(), CFileException);
  std::filesystem::current_path(before);
  EXPECT_EQ(CountLines("File exception:\n", LOG_ERROR), 1);
}
