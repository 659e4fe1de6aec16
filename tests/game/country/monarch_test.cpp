/*
 * Checks how rulers get their skills, ids and names, and how a ruler is written and read back. The
 * name tests build a country ABC from script text, hand it earlier rulers and ask it for a new
 * name. Two static counters run through the tests: the historical monarch index, which SetUp puts
 * back to 1, and the count of random draws, which is compared only as a difference. A test that
 * needs a second country calls TearDown and SetUp itself first.
 */
#include "countryfixture.h"
#include "engine/foundation/random.h"
#include "engine/foundation/system.h"
#include "engine/foundation/writer.h"
#include "game/country/monarch.h"

namespace
{
class MonarchTest : public CountryDataBaseTest
{
protected:
  void SetUp() override
  {
    CountryDataBaseTest::SetUp();
    CReferenceObject::TotalInit(0, 0);
    // The index is static and would carry over from an earlier test; the id test counts on the
    // first id being 1.
    CMonarch::SetHistoricalMonarchIndex(1);
  }

  // A country whose ruler-name table is the given block.
  CCountry* CountryWithNames(std::string const& names)
  {
    // The names go into the script as they stand, so callers pass whole entries, quotes and value
    // included. The single leader name makes the family name the same whatever is drawn.
    Build("ABC = { monarch_names = { " + names + " } leader_names = { \"Varn\" } }\n");
    return CCountryDataBase::AccessInstance()->GetTag("ABC").GetCountry();
  }

  // A previous ruler of the country with the name.
  void Reigned(CCountry* country, char const* name)
  {
    CMonarch* ruler = new CMonarch();
    ruler->SetName(name);
    m_Rulers.emplace_back(ruler);
    country->AddPreviousMonarch(ruler);
  }

  // Owns the rulers; the country is given plain pointers. They live as long as the fixture object,
  // so also through a TearDown and SetUp made inside a test.
  std::vector<std::unique_ptr<CMonarch>> m_Rulers;
};
} // namespace

TEST_F(MonarchTest, RandomSkillsStayWithinThreeAndNine)
{
  struct Case
  {
    int bonus;
    int low;
    int high;
  };
  // The limits fit a draw of 3 to 8 plus the bonus, held within 3 and 9: bonus 2 would reach 10
  // and stops at 9, bonus -1 would start at 2 and is raised to 3. Both ends must turn up within
  // the 600 draws.
  for (Case const& c : {Case{0, 3, 8}, Case{2, 5, 9}, Case{-1, 3, 7}, Case{1, 4, 9}})
  {
    int low = 99, high = -99;
    for (int i = 0; i < 600; ++i)
    {
      int const stat = CMonarch::GetRandomStat(c.bonus);
      low = std::min(low, stat);
      high = std::max(high, stat);
    }
    EXPECT_EQ(low, c.low) << "bonus " << c.bonus;
    EXPECT_EQ(high, c.high) << "bonus " << c.bonus;
  }
  // Taken before the ruler is constructed, so a draw made by the constructor would count too.
  int const before = CSystem::_nRandomCount;
  CMonarch ruler;
  ruler.GenerateStats("Orvan I", 0);
  EXPECT_EQ(CSystem::_nRandomCount - before, 3) << "DIP, ADM, MIL: three draws";
  EXPECT_EQ(ruler.GetName(), CString("Orvan I"));
}

TEST_F(MonarchTest, IdsComeFromTheCounterAndAReadIdRaisesIt)
{
  CMonarch fresh;
  fresh.SetHistoricalID();
  EXPECT_EQ(fresh.GetID(), CID(CMonarch::ID_TYPE, 1));
  EXPECT_EQ(CMonarch::GetHistoricalMonarchIndex(), 2);
  CMonarch::SetHistoricalMonarchIndex(12);
  struct Case
  {
    int number;
    int counter;
  };
  // The cases build on each other: 57 lifts the counter from 12 to 58, then 5 lies below it and
  // leaves 58.
  for (Case const& c : {Case{57, 58}, Case{5, 58}})
  {
    CMonarch read;
    CBlob blob;
    std::unique_ptr<CReader> reader(ReaderOver("name = \"Orvan\" id = { id = " + std::to_string(c.number) + " idtype = 37 }\n}\n", blob));
    reader->Read(read);
    EXPECT_EQ(CMonarch::GetHistoricalMonarchIndex(), c.counter) << c.number;
    EXPECT_EQ(CReferenceObject::GetObjectFromID(CID(37, c.number)), &read);
  }
}

TEST_F(MonarchTest, ARulerWritesTheFlagsOnlyWhenSetAndReadsBackTheSame)
{
  CMonarch plain;
  plain.SetName("Orvan III");
  plain.SetDiplomaticSkill(7);
  plain.SetHistoricalID();
  CBlob blob;
  {
    CWriter writer(new CMemoryFile(&blob, true, FILE_TYPE_TEXT));
    plain.WriteMembers(writer);
  }
  std::string const text(blob.GetData(), blob.GetSize());
  EXPECT_EQ(text.find("female"), std::string::npos);
  EXPECT_EQ(text.find("regent"), std::string::npos);

  CMonarch copy;
  CBlob in;
  // The written members come without a closing brace, so one is added here, after a flag the first
  // ruler did not have.
  std::unique_ptr<CReader> reader(ReaderOver(text + "female = yes\n}\n", in));
  reader->Read(copy);
  EXPECT_EQ(copy.GetName(), CString("Orvan III"));
  EXPECT_EQ(copy.GetDiplomaticSkill(), 7);
  // Not set on the first ruler: 3 is what a new ruler starts with.
  EXPECT_EQ(copy.GetMilitarySkill(), 3);
  EXPECT_TRUE(copy.IsFemale());
  EXPECT_FALSE(copy.IsRegent());
  EXPECT_FALSE(CNullMonarch::GetNullMonarch()->IsValid());
  EXPECT_EQ(CNullMonarch::GetNullMonarch()->GetName(), CString("No Ruler"));
}

TEST_F(MonarchTest, AKingTakesTheNextRegnalNumberOfHisName)
{
  struct Case
  {
    char const* entry;
    std::vector<char const*> earlier;
    char const* name;
    char const* rule;
  };
  // The next number is one above the highest found, in the entry or among the earlier rulers: 7,
  // VIII and IX give 9, so the new king is X.
  Case const cases[] = {
      {"\"Orvan #7\" = 10", {"Orvan VIII", "Orvan IX"}, "Orvan X", "earlier rulers raise the number"},
      {"\"Orvan #7\" = 10", {}, "Orvan VIII", "the number after # is the highest used"},
      {"\"Orvan #0\" = 10", {}, "Orvan I", "no earlier Orvan"},
      {"\"Orvan #\" = 10", {"Orvan II"}, "Orvan III", "no digits count as 0"},
      {"\"Orvan the Bold\" = 10", {"Orvan the Bold II"}, "Orvan the Bold", "an entry without # is used unchanged"},
      {"\"Orvan #2\" = 10", {"Orvan Great", "Orvan XX Old"}, "Orvan XXI", "an epithet is no numeral; later words do not matter"},
      {"\"Orvan Lesk #1\" = 10", {"Orvan V", "Orvan Lesk IV"}, "Orvan Lesk V", "all words before the number must match"},
  };
  for (Case const& c : cases)
  {
    CCountry* country = CountryWithNames(c.entry);
    for (char const* name : c.earlier)
      Reigned(country, name);
    CMonarch ruler;
    EXPECT_EQ(country->GetNewMonarchName(&ruler), CString(c.name)) << c.rule;
    EXPECT_FALSE(ruler.IsFemale());
    TearDown();
    SetUp();
  }
}

TEST_F(MonarchTest, AMarkedNameMakesAQueenAndAnEmptyTableGivesNoName)
{
  // The negative value is what marks the name as a woman's; the number after # is counted as for
  // kings.
  CCountry* country = CountryWithNames("\"Ysolde #0\" = -5");
  CMonarch ruler;
  EXPECT_EQ(country->GetNewMonarchName(&ruler), CString("Ysolde I"));
  EXPECT_TRUE(ruler.IsFemale());
  TearDown();
  SetUp();
  country = CountryWithNames("");
  int const before = CSystem::_nRandomCount;
  EXPECT_EQ(country->GetNewMonarchName(&ruler), CString());
  EXPECT_EQ(CSystem::_nRandomCount - before, 1) << "a king's name makes exactly one draw";
}

TEST_F(MonarchTest, APresidentTakesAFirstNameAndAFamilyName)
{
  CCountry* country = CountryWithNames("\"Orvan #2\" = 10 \"Ysolde\" = -5");
  // Women's names not allowed: the draws go on until an unmarked entry comes up.
  EXPECT_EQ(country->GetNewRepublicName(false), CString("Orvan Varn"));
  TearDown();
  SetUp();
  Build("ABC = { monarch_names = { \"Orvan #2\" = 10 } }\n");
  country = CCountryDataBase::AccessInstance()->GetTag("ABC").GetCountry();
  EXPECT_EQ(country->GetNewRepublicName(false), CString("Orvan ")) << "without leader names the name ends with a space";
  TearDown();
  SetUp();
  country = CountryWithNames("\"Ysolde\" = -5");
  EXPECT_EQ(country->GetNewRepublicName(false), CString()) << "only women's names: the drawing ends, with no name";
  EXPECT_EQ(country->GetNewRepublicName(true), CString("Ysolde Varn"));
}
