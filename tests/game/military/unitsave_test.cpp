// The saved form of armies and navies: what an idle unit writes, armies on board inside their
// fleet, the same bytes after a read, the unit counter after a load, and saved ids that name
// nothing.
#include <gtest/gtest.h>

#include "engine/foundation/keywords.h"
#include "tests/game/military/militaryworld.h"

namespace
{
class UnitSaveTest : public ::testing::Test
{
protected:
  CMilitaryWorld m_World;

  static std::string Written(CUnit& unit)
  {
    return WriteWith(false, [&](CWriter& writer) { writer.Write(unit.IsArmy() ? KW_army : KW_navy, unit); });
  }

  // The block's contents (the text between the outer braces) read into a new unit of AAA;
  // null when the unit was dropped.
  template <class Unit>
  static Unit* ReadBack(std::string const& block)
  {
    std::string const contents = block.substr(block.find('{') + 1, block.rfind('}') - block.find('{') - 1);
    SScriptInput input(contents);
    std::unique_ptr<CReader> reader = input.TextReader();
    Unit* unit = new Unit();
    unit->SetCountry(CMilitaryWorld::Tag("AAA"));
    if (!ReadUnitBlock(*unit, *reader))
      return nullptr;
    CMilitaryWorld::Country("AAA")->AddUnit(unit);
    return unit;
  }

  static void DeleteAll(char const* tag)
  {
    CUnitList* units = CMilitaryWorld::Country(tag)->GetUnits();
    while (!units->IsEmpty())
      CMilitaryWorld::State().DeleteUnit(units->GetHeadData());
  }
};
} // namespace

TEST_F(UnitSaveTest, AnIdleUnitWritesAnEmptyPathAndNothingItDoesNotHave)
{
  CArmy* army = m_World.NewUnit<CArmy>("AAA", 1, SUBUNIT_INFANTRY, 1);
  std::string const text = Written(*army);
  EXPECT_NE(text.find("path={\n"), std::string::npos) << text;
  EXPECT_NE(text.find("location=1"), std::string::npos) << text;
  EXPECT_NE(text.find("movement_progress"), std::string::npos) << text;
  for (char const* absent : {"retreat", "arrow_state", "leader", "previous", "invasion", "mercenary"})
    EXPECT_EQ(text.find(absent), std::string::npos) << absent << " in " << text;
  EXPECT_NE(text.find("target=0"), std::string::npos) << text;
  EXPECT_NE(text.find("staging_province=0"), std::string::npos) << text;
}

TEST_F(UnitSaveTest, AFleetCarriesItsArmiesInItsBlockAndReadsBackTheSameBytes)
{
  CNavy* fleet = m_World.NewUnit<CNavy>("AAA", 7, SUBUNIT_TRANSPORT, 3);
  CArmy* army = m_World.NewUnit<CArmy>("AAA", 7, SUBUNIT_CAVALRY, 2);
  fleet->Load(army);
  fleet->SetMonthsAtSea(2);
  army->SetRetreat(true);
  army->SetInvasion(true);
  army->SetTarget(4);
  army->GetSubUnits().GetHeadData()->SetMercenary(true);
  army->GetSubUnits().GetHeadData()->SetStrength(CFixedPoint(0.25f));
  std::string const text = Written(*fleet);
  EXPECT_NE(text.find("army={"), std::string::npos) << text;
  EXPECT_NE(text.find("at_sea=2"), std::string::npos) << text;
  int const highest = CCountry::_nStartUnitIndex - 1;

  DeleteAll("AAA");
  CCountry::_nStartUnitIndex = 1;
  CNavy* read = ReadBack<CNavy>(text);
  ASSERT_NE(read, nullptr);
  CUnitList const& units = *CMilitaryWorld::Country("AAA")->GetUnits();
  ASSERT_EQ(units.GetSize(), 2) << "the army once, the fleet once";
  ASSERT_TRUE(read->HasTroopsOn());
  CArmy* aboard = read->GetUnitsOnBoard().GetHeadData()->GetArmy();
  EXPECT_EQ(aboard->GetLoadedOn(), read);
  EXPECT_TRUE(aboard->IsRetreating());
  EXPECT_EQ(aboard->GetLocation(), m_World.Province(7));
  EXPECT_EQ(m_World.Province(7)->GetUnits().GetSize(), 2);
  EXPECT_EQ(Written(*read), text) << "write, read, write";
  EXPECT_GT(CCountry::_nStartUnitIndex, highest) << "new ids come above every loaded one";
  EXPECT_EQ(CReferenceObject::GetObjectFromID(read->GetID()), read);
  EXPECT_EQ(CReferenceObject::GetObjectFromID(aboard->GetSubUnits().GetHeadData()->GetID()),
            aboard->GetSubUnits().GetHeadData());
}

TEST_F(UnitSaveTest, SavedProvinceIdsThatNameNothingAreNoneAndAUnitWithoutALocationIsDropped)
{
  CArmy* army = ReadBack<CArmy>("army = { id = { type = 43 id = 7 } name = \"Lost\" location = 4000 "
                                "regiment = { id = { type = 43 id = 8 } name = \"R\" type = militia home = 1 } }");
  EXPECT_EQ(army, nullptr);
  EXPECT_TRUE(m_World.m_pLogger->Contains("names no province as its location"));
  EXPECT_EQ(CReferenceObject::GetObjectFromID(CID(43, 7)), nullptr);
  EXPECT_EQ(CReferenceObject::GetObjectFromID(CID(43, 8)), nullptr);

  army = ReadBack<CArmy>("army = { name = \"Wanderer\" previous = -3 path = { 2 9999 4 } location = 2 "
                         "regiment = { name = \"R\" type = militia home = 123456 } }");
  ASSERT_NE(army, nullptr);
  EXPECT_EQ(army->GetPrevious(), nullptr);
  EXPECT_TRUE(army->GetPath().IsEmpty()) << "a path through no province is dropped";
  EXPECT_EQ(army->GetSubUnits().GetHeadData()->GetHome(), nullptr);
  EXPECT_EQ(army->GetLocation(), m_World.Province(2));

  army = ReadBack<CArmy>("army = { name = \"Marching\" previous = 1 path = { 3 4 } location = 2 }");
  ASSERT_NE(army, nullptr);
  EXPECT_EQ(army->GetPrevious(), m_World.Province(1));
  EXPECT_EQ(army->GetPath().GetSize(), 2);
  EXPECT_EQ(army->GetFinalDestination(), m_World.Province(4));
}
