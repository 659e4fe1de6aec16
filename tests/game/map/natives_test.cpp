/*
 * Feeds native type scripts to the type database and checks which type the province templates of a
 * loaded map then point at. The scripts refer to sub-units and graphical cultures by key, so the
 * fixture fills those two databases before a test calls Read. The databases are singletons that
 * outlast a test, and teardown releases them so that the next test starts afresh.
 */
#include <gtest/gtest.h>

#include "game/map/graphicalculture.h"
#include "game/map/map.h"
#include "game/map/natives.h"
#include "game/map/provincetemplate.h"
#include "game/rules/gamelog.h"
#include "game/rules/subunitdefinition.h"
#include "tests/engine/foundation/scriptfixture.h"
#include "tests/game/rules/tablefixture.h"

namespace
{
class NativeTypes : public ::testing::Test
{
protected:
  void SetUp() override
  {
    m_pMap = CMap::CreateFromFile(CString(PROJECT_SOURCE_DIR "/data/map"), false);
    SScriptInput cultures("latingfx northgfx\n");
    CGraphicalCultureTypeDataBase::AccessInstance()->InitFromFile(cultures.TextReader().release());
    CSubUnitDataBase* units = CSubUnitDataBase::AccessInstance();
    units->AddSubUnit(new CSubUnitDefinition("militia", units->GetNextIndex()));
  }
  void TearDown() override
  {
    // The reverse of the order in SetUp: the native types go first because they refer to units and
    // cultures.
    CNativeTypeDataBase::UninitialiseInstance();
    CSubUnitDataBase::UninitialiseInstance();
    CGraphicalCultureTypeDataBase::UninitialiseInstance();
    m_pMap.reset();
  }
  void Read(std::string const& text)
  {
    SScriptInput input(text);
    CNativeTypeDataBase::AccessInstance()->InitFromFile(input.TextReader().get());
  }
  CNativeType const* TypeOf(int id) const { return m_pMap->GetProvinceTemplate(id)->GetNativeType(); }

  std::unique_ptr<CMap> m_pMap;
};
}

TEST_F(NativeTypes, TypesClaimTheirProvincesTheLaterWinning)
{
  EXPECT_EQ(TypeOf(3), CNullNativeType::GetNullNativeType()) << "before any reading";
  CLogCapture log;
  Read("forest_folk = { provinces = { 1 2 10 -1 } unit = militia graphics = northgfx colour = 7 }\n"
       "hill_folk = { provinces = { 2 } unit = no_such_unit provinces = { 4 } }\n");
  CNativeTypeDataBase const& database = *CNativeTypeDataBase::AccessInstance();
  // Two script blocks give three entries, since index 0 belongs to the null type and the types
  // read start at 1.
  ASSERT_EQ(database.GetSize(), 3);
  CNativeType const& forest = *database.GetNativeType(1);
  CNativeType const& hill = *database.GetNativeType(2);

  EXPECT_EQ(TypeOf(1), &forest);
  EXPECT_EQ(TypeOf(2), &hill) << "the later type wins a province";
  EXPECT_EQ(TypeOf(4), &hill) << "a second provinces key adds its ids";
  EXPECT_EQ(TypeOf(3)->GetIndex(), 0);
  EXPECT_FALSE(TypeOf(3)->IsValid());
  EXPECT_EQ(forest.GetUnit()->GetKey(), "militia");
  EXPECT_EQ(forest.GetGraphicsType()->GetKey(), "northgfx");
  EXPECT_FALSE(hill.GetUnit()->IsValid()) << "an unknown unit keeps the null unit";
  EXPECT_FALSE(hill.GetGraphicsType()->IsValid());

  std::vector<std::string> const lines = log.Lines(LOG_SETUP);
  std::vector<std::string> natives;
  // Cuts out what lies between the name and provinces fields, so the expected lines need not list
  // it.
  for (std::string const& line : lines)
    if (line.rfind("NativeType #", 0) == 0)
      natives.push_back(line.substr(0, line.find(" name = ")) + line.substr(line.find(" provinces = ")));
  // The count is of ids listed, not of provinces held: forest_folk shows 4 for 1, 2, 10 and -1
  // although hill_folk has taken 2.
  EXPECT_EQ(natives, (std::vector<std::string>{"NativeType #0 tag = noNativeType provinces = 0",
                                               "NativeType #1 tag = forest_folk provinces = 4",
                                               "NativeType #2 tag = hill_folk provinces = 2"}));
}

TEST_F(NativeTypes, ASecondReadingLeavesNoTemplateWithAnOldType)
{
  // Province 5 stands in the first script only, so after the second it has to fall back to the
  // null type.
  Read("forest_folk = { provinces = { 1 5 } }\n");
  Read("hill_folk = { provinces = { 1 } }\n");
  EXPECT_EQ(TypeOf(1)->GetName(), "hill_folk");
  EXPECT_EQ(TypeOf(5), CNullNativeType::GetNullNativeType());
}
