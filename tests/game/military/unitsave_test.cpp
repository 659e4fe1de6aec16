// The saved form of armies and navies: what an idle unit writes, armies on board inside their
// fleet, the same bytes after a read, the unit counter after a load, and saved ids that name
// nothing.
#include <gtest/gtest.h>

#include "engine/foundation/keywords.h"
#include "tests/game/military/militaryworld.h"

namespace
{
// Every test builds its own sample world. The helpers turn a unit into text and text into a unit,
// so a test can follow a block in both directions and compare the two.
class UnitSaveTest : public ::testing::Test
{
protected:
  CMilitaryWorld m_World;

  // The key is chosen by the kind of unit, so the text has the form army={ ... } or navy={ ... }.
  // ReadBack depends on those outer braces to find the contents.
  static std::string Written(CUnit& unit)
  {
    return WriteWith(false, [&](CWriter& writer) { writer.Write(unit.IsArmy() ? KW_army : KW_navy, unit); });
  }

  // The block's contents (the text between the outer braces) read into a new unit of AAA;
  // null when the unit was dropped.
  template <class Unit>
  static Unit* ReadBack(std::string const& block)
  {
    // From the first opening brace to the last closing one, both left out. For "army={ x }" the
    // braces are at 5 and 9, so 3 characters from position 6 are taken. Searching from the back
    // keeps the nested regiment, ship and path blocks whole.
    std::string const contents = block.substr(block.find('{') + 1, block.rfind('}') - block.find('{') - 1);
    SScriptInput input(contents);
    std::unique_ptr<CReader> reader = input.TextReader();
    Unit* unit = new Unit();
    // The country is set before the block is read, but the unit joins that country's list only
    // after the read succeeded, so a dropped unit never shows up there.
    unit->SetCountry(CMilitaryWorld::Tag("AAA"));
    if (!ReadUnitBlock(*unit, *reader))
      return nullptr;
    CMilitaryWorld::Country("AAA")->AddUnit(unit);
    return unit;
  }

  static void DeleteAll(char const* tag)
  {
    CUnitList* units = CMilitaryWorld::Country(tag)->GetUnits();
    // The head is fetched afresh each round and no iterator is kept, so it does not matter if
    // deleting one unit takes others off the list. The loop ends only because DeleteUnit removes
    // the unit from its country's list.
    while (!units->IsEmpty())
      CMilitaryWorld::State().DeleteUnit(units->GetHeadData());
  }
};
} // namespace

TEST_F(UnitSaveTest, AnIdleUnitWritesAnEmptyPathAndNothingItDoesNotHave)
{
  CArmy* army = m_World.NewUnit<CArmy>("AAA", 1, SUBUNIT_INFANTRY, 1);
  std::string const text = Written(*army);
  // The path block is written even when it holds no province; the newline straight after the brace
  // shows that it is empty.
  EXPECT_NE(text.find("path={\n"), std::string::npos) << text;
  EXPECT_NE(text.find("location=1"), std::string::npos) << text;
  EXPECT_NE(text.find("movement_progress"), std::string::npos) << text;
  // These keys appear only when there is something to say. The search covers the whole block,
  // sub-units included, so it also catches the mercenary mark, which belongs to the regiment.
  for (char const* absent : {"retreat", "arrow_state", "leader", "previous", "invasion", "mercenary"})
    EXPECT_EQ(text.find(absent), std::string::npos) << absent << " in " << text;
  // Unlike the keys above, an unset target or staging province is still written, as 0.
  EXPECT_NE(text.find("target=0"), std::string::npos) << text;
  EXPECT_NE(text.find("staging_province=0"), std::string::npos) << text;
}

TEST_F(UnitSaveTest, AFleetCarriesItsArmiesInItsBlockAndReadsBackTheSameBytes)
{
  CNavy* fleet = m_World.NewUnit<CNavy>("AAA", 7, SUBUNIT_TRANSPORT, 3);
  CArmy* army = m_World.NewUnit<CArmy>("AAA", 7, SUBUNIT_CAVALRY, 2);
  fleet->Load(army);
  // From here on the units get values an idle one does not have, on the fleet, on the army aboard
  // and on its regiment, so the byte comparison below covers the optional keys at every level.
  fleet->SetMonthsAtSea(2);
  army->SetRetreat(true);
  army->SetInvasion(true);
  army->SetTarget(4);
  army->GetSubUnits().GetHeadData()->SetMercenary(true);
  army->GetSubUnits().GetHeadData()->SetStrength(CFixedPoint(0.25f));
  std::string const text = Written(*fleet);
  EXPECT_NE(text.find("army={"), std::string::npos) << text;
  EXPECT_NE(text.find("at_sea=2"), std::string::npos) << text;
  // The counter holds the next number to give, so the highest one in the saved text is at most one
  // below it.
  int const highest = CCountry::_nStartUnitIndex - 1;

  // The originals must go before the read, since an id still in use would be refused. Setting the
  // counter back to 1 makes sure that only the load can have raised it again.
  DeleteAll("AAA");
  CCountry::_nStartUnitIndex = 1;
  CNavy* read = ReadBack<CNavy>(text);
  ASSERT_NE(read, nullptr);
  CUnitList const& units = *CMilitaryWorld::Country("AAA")->GetUnits();
  // ReadBack adds only the fleet itself; the army aboard has to reach the country's list by way of
  // the fleet's block, and just once.
  ASSERT_EQ(units.GetSize(), 2) << "the army once, the fleet once";
  ASSERT_TRUE(read->HasTroopsOn());
  CArmy* aboard = read->GetUnitsOnBoard().GetHeadData()->GetArmy();
  EXPECT_EQ(aboard->GetLoadedOn(), read);
  EXPECT_TRUE(aboard->IsRetreating());
  EXPECT_EQ(aboard->GetLocation(), m_World.Province(7));
  // Both stand in the sea zone, the army too although it is on board, and neither is entered
  // twice.
  EXPECT_EQ(m_World.Province(7)->GetUnits().GetSize(), 2);
  EXPECT_EQ(Written(*read), text) << "write, read, write";
  EXPECT_GT(CCountry::_nStartUnitIndex, highest) << "new ids come above every loaded one";
  EXPECT_EQ(CReferenceObject::GetObjectFromID(read->GetID()), read);
  EXPECT_EQ(CReferenceObject::GetObjectFromID(aboard->GetSubUnits().GetHeadData()->GetID()),
            aboard->GetSubUnits().GetHeadData());
}

TEST_F(UnitSaveTest, SavedProvinceIdsThatNameNothingAreNoneAndAUnitWithoutALocationIsDropped)
{
  // A location is the one reference a unit cannot do without: 4000 is no province here, so the
  // whole army goes.
  CArmy* army = ReadBack<CArmy>("army = { id = { type = 43 id = 7 } name = \"Lost\" location = 4000 "
                                "regiment = { id = { type = 43 id = 8 } name = \"R\" type = militia home = 1 } }");
  EXPECT_EQ(army, nullptr);
  EXPECT_TRUE(m_World.m_pLogger->Contains("names no province as its location"));
  // Neither the dropped army nor the regiment read with it may still be found by its id.
  EXPECT_EQ(CReferenceObject::GetObjectFromID(CID(43, 7)), nullptr);
  EXPECT_EQ(CReferenceObject::GetObjectFromID(CID(43, 8)), nullptr);

  // Below the range, in the middle of the path and far above the range: each bad reference is lost
  // by itself while the army, whose location is good, is kept.
  army = ReadBack<CArmy>("army = { id = { type = 43 id = 9 } name = \"Wanderer\" previous = -3 path = { 2 9999 4 } "
                         "location = 2 regiment = { id = { type = 43 id = 10 } name = \"R\" type = militia "
                         "home = 123456 } }");
  ASSERT_NE(army, nullptr);
  EXPECT_EQ(army->GetPrevious(), nullptr);
  // The path goes as a whole. Leaving out just 9999 would keep 2 and 4 and give the army a march
  // that was never ordered.
  EXPECT_TRUE(army->GetPath().IsEmpty()) << "a path through no province is dropped";
  EXPECT_EQ(army->GetSubUnits().GetHeadData()->GetHome(), nullptr);
  EXPECT_EQ(army->GetLocation(), m_World.Province(2));

  // The same keys with good ids are kept, which shows that the checks above do not throw away too
  // much. An army without any regiment is accepted as well.
  army = ReadBack<CArmy>("army = { id = { type = 43 id = 11 } name = \"Marching\" previous = 1 path = { 3 4 } "
                         "location = 2 }");
  ASSERT_NE(army, nullptr);
  EXPECT_EQ(army->GetPrevious(), m_World.Province(1));
  EXPECT_EQ(army->GetPath().GetSize(), 2);
  EXPECT_EQ(army->GetFinalDestination(), m_World.Province(4));
}

// Damaged forms of a unit's block, one a row: a unit or sub-unit not read whole is dropped before
// anything uses it (the reader then fails, so the load does), one without an id or under an id
// already read is refused and the reader stays sound.
TEST_F(UnitSaveTest, DamagedSubUnitsAreDroppedOrRefusedBeforeAnythingUsesThem)
{
  struct
  {
    char const* name;
    bool navy;
    char const* contents;
    bool unitKept;
    // Compared only for rows whose unit is kept.
    int subUnits;
    bool readerOk;
    // Null where no log line is expected to be checked.
    char const* logged;
  } const rows[] = {
      {"ship=5", true, "location=7 ship=5 ship={ id={ id=71 idtype=43 } type=carrack }", false, 0, false,
       "A ship that could not be read whole"},
      {"regiment=5", false, "location=1 regiment=5", false, 0, false, "A regiment that could not be read whole"},
      {"unknown key", false, "location=1 regiment={ id={ id=72 idtype=43 } type=militia bogus=1 }", false, 0, false,
       "A regiment that could not be read whole"},
      {"ship={ }", true, "location=7 ship={ } ship={ id={ id=73 idtype=43 } type=carrack }", true, 1, true,
       "A ship without an id is refused"},
      {"regiment={ }", false, "location=1 regiment={ type=militia }", true, 0, true,
       "A regiment without an id is refused"},
      {"twin sub-units", false,
       "location=1 regiment={ id={ id=74 idtype=43 } type=militia } regiment={ id={ id=74 idtype=43 } type=militia }",
       true, 1, true, "A regiment under an id already read is refused"},
      {"no type", true, "location=7 ship={ id={ id=75 idtype=43 } }", true, 1, true, nullptr},
      {"unknown ship type", true, "location=7 ship={ id={ id=76 idtype=43 } name=\"Ghost\" type=\"nosuchship\" }", true,
       1, true, "Sub-unit 'Ghost' of unknown type 'nosuchship' has no type"},
      {"unknown regiment type", false, "location=1 regiment={ id={ id=77 idtype=43 } type=\"nosuchfoot\" }", true, 1,
       true, "of unknown type 'nosuchfoot' has no type and is written back as \"---\", in "},
  };
  // Kept units stay alive until the end of the loop, so each row needs its own unit id. The nine
  // rows take 80 to 88, clear of the sub-unit ids 71 to 77.
  int id = 80;
  for (auto const& row : rows)
  {
    // The text is already the inside of a block, without the outer braces ReadBack would strip.
    std::string const contents = std::string("id={ id=") + std::to_string(id++) + " idtype=43 } " + row.contents;
    SScriptInput input(contents);
    std::unique_ptr<CReader> reader = input.TextReader();
    CUnit* unit = row.navy ? static_cast<CUnit*>(new CNavy()) : new CArmy();
    unit->SetCountry(CMilitaryWorld::Tag("AAA"));
    bool const kept = ReadUnitBlock(*unit, *reader);
    EXPECT_EQ(kept, row.unitKept) << row.name;
    EXPECT_EQ(reader->IsOk(), row.readerOk) << row.name;
    if (row.logged != nullptr)
    {
      EXPECT_TRUE(m_World.m_pLogger->Contains(row.logged)) << row.name;
    }
    // A dropped unit must not be touched through this pointer any more.
    if (!kept)
      continue;
    CMilitaryWorld::Country("AAA")->AddUnit(unit);
    EXPECT_EQ(unit->GetSubUnits().GetSize(), row.subUnits) << row.name;
    for (CSubUnit* subUnit : unit->GetSubUnits())
      ASSERT_NE(subUnit->GetSubUnitType(), nullptr) << row.name << ": the null definition, never none";
    // Only the call matters: finding the category must cope with ships that have no type of their
    // own.
    if (unit->IsNavy())
      unit->GetShipCategoryName();
    EXPECT_EQ(Written(*unit).find("id=0\n"), std::string::npos) << row.name;
  }
  DeleteAll("AAA");
}

TEST_F(UnitSaveTest, TheSecondUnitUnderAnIdAlreadyReadIsRefused)
{
  CArmy* first = ReadBack<CArmy>("army = { id = { type = 43 id = 90 } name = \"First\" location = 1 }");
  ASSERT_NE(first, nullptr);
  // Name and location are good, so the repeated id is the only reason for the refusal.
  EXPECT_EQ(ReadBack<CArmy>("army = { id = { type = 43 id = 90 } name = \"Second\" location = 2 }"), nullptr);
  EXPECT_TRUE(m_World.m_pLogger->Contains("An army under an id already read is refused"));
  EXPECT_EQ(CReferenceObject::GetObjectFromID(CID(43, 90)), first) << "the first keeps its id";
  EXPECT_EQ(CMilitaryWorld::Country("AAA")->GetUnits()->GetSize(), 1);
  // With no id block at all the army is refused too, not given a fresh number.
  EXPECT_EQ(ReadBack<CArmy>("army = { name = \"Nobody\" location = 2 }"), nullptr);
  EXPECT_TRUE(m_World.m_pLogger->Contains("An army without an id is refused"));
  DeleteAll("AAA");
}
