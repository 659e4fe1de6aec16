// A country's own history records changes, not days: a setter that gives a key the value the
// key's newest entry already holds (or, with none, the value it had) files nothing, so a year of
// daily capital checks files one capital, and a lost capital moves once and stays.
#include "ruleworld.h"

#include <algorithm>
#include <functional>

#include "engine/foundation/keywords.h"
#include "game/country/countryhistory.h"
#include "game/rules/government.h"
#include "game/rules/religion.h"
#include "game/rules/technology.h"
#include "game/rules/technologystatus.h"
#include "tests/engine/foundation/scriptfixture.h"

namespace
{
class CountryHistoryRecordTest : public RuleWorldTest
{
protected:
  void Give(int id, char const* tag)
  {
    CProvince* province = m_Provinces[id];
    province->SetOwner(Tag(tag), State().GetDate(), false);
    province->SetController(Tag(tag), State().GetDate(), false);
    if (!province->IsCore(Tag(tag)))
      province->AddAsCore(Tag(tag), false);
  }

  // The changes of the key in the country's own history, dated blocks and top level alike.
  static int Entries(char const* tag, int token)
  {
    int count = 0;
    for (CHistoryEntry const* entry : Country(tag).GetHistory()->GetEntries())
    {
      if (!entry->HasEntries())
        count += entry->GetToken() == token ? 1 : 0;
      for (CHistoryEntry const* change : entry->GetEntries())
        count += change->GetToken() == token ? 1 : 0;
    }
    return count;
  }

  static void DailyCapitalChecks(char const* tag, int days)
  {
    for (int day = 0; day < days; ++day)
    {
      Country(tag).ValidateCapital();
      CQRVDate date = State().GetDate();
      date.AddDay();
      State().SetDate(date);
    }
  }

  static CGovernment const* Government(char const* name)
  {
    return CGovernmentDataBase::AccessInstance()->GetGovernment(name);
  }
};
} // namespace

TEST_F(CountryHistoryRecordTest, AYearOfDailyCapitalChecksFilesOneCapitalAndALostOneMovesOnce)
{
  Give(1, "AAA");
  Give(2, "AAA");
  m_Provinces[2]->SetBaseTax(CFixedPoint(5), false);
  DailyCapitalChecks("AAA", 365);
  EXPECT_EQ(Country("AAA").GetCapital(), 2);
  EXPECT_EQ(Entries("AAA", KW_capital), 1);

  // The capital falls to another country: it moves once, to the land left, and stays there.
  Give(2, "BBB");
  DailyCapitalChecks("AAA", 365);
  EXPECT_EQ(Country("AAA").GetCapital(), 1);
  EXPECT_EQ(Entries("AAA", KW_capital), 2);
}

// Each row sets a value with the history flag and says how many entries of its key it files.
TEST_F(CountryHistoryRecordTest, ASetterFilesOnlyAValueTheKeysNewestEntryDoesNotHold)
{
  CCountry& country = Country("AAA");
  CTechnologyTable const* table = CTechnologyDataBase::AccessInstance()->GetTable(0);
  CTechnologyStatus* technology = country.GetTechnologyStatus();
  ASSERT_NE(table, nullptr);
  ASSERT_NE(technology, nullptr);
  ASSERT_GT(table->GetNumberOfLevels(), 1);
  country.SetCapital(3, false);
  country.SetGovernment(Government("monarchy"), false);
  technology->SetLevel(table, 0, false);
  struct SCase
  {
    char const* what;
    std::function<void()> set;
    int token;
    int filed;
  };
  SCase const cases[] = {
      {"the capital it has", [&] { country.SetCapital(3, true); }, KW_capital, 0},
      {"another capital", [&] { country.SetCapital(4, true); }, KW_capital, 1},
      {"that capital again", [&] { country.SetCapital(4, true); }, KW_capital, 0},
      {"the government it has", [&] { country.SetGovernment(Government("monarchy"), true); }, KW_government, 0},
      {"another government", [&] { country.SetGovernment(Government("republic"), true); }, KW_government, 1},
      // Changed unrecorded and back: the newest entry already says so.
      {"back to the recorded one",
       [&] {
         country.SetGovernment(Government("monarchy"), false);
         country.SetGovernment(Government("republic"), true);
       },
       KW_government, 0},
      {"away from the recorded one", [&] { country.SetGovernment(Government("monarchy"), true); }, KW_government, 1},
      {"the religion it has", [&] { country.SetReligion(country.GetReligion(), true); }, KW_religion, 0},
      {"the technology level it has", [&] { technology->SetLevel(table, 0, true); }, KW_technology, 0},
      {"the next technology level", [&] { technology->SetLevel(table, 1, true); }, KW_technology, 1},
  };
  for (SCase const& c : cases)
  {
    int const before = Entries("AAA", c.token);
    c.set();
    EXPECT_EQ(Entries("AAA", c.token) - before, c.filed) << c.what;
  }
}

// A history written before the setters compared (the same capital filed day after day) is kept
// entry for entry, and the next same capital adds nothing to it.
TEST_F(CountryHistoryRecordTest, AnOlderHistoryOfRepeatedEntriesIsKeptAsRead)
{
  std::string const text = "1453.5.28 = { capital = 1 }\n1453.5.29 = { capital = 1 }\n";
  CBlob blob;
  blob.Append(text.data(), static_cast<unsigned long>(text.size()));
  CReader reader(new CTextLexer(new CMemoryFile(&blob, false, FILE_TYPE_TEXT)), "UNNAMED_SESSION");
  reader.Read(*Country("AAA").GetHistory());
  ASSERT_EQ(Entries("AAA", KW_capital), 2);
  Country("AAA").SetCapital(1, false);
  Country("AAA").SetCapital(1, true);
  EXPECT_EQ(Entries("AAA", KW_capital), 2);
  Country("AAA").SetCapital(2, true);
  EXPECT_EQ(Entries("AAA", KW_capital), 3);
}

// A change alone on its date is kept without a block; a second change of that date joins it in
// one block. Either way the history is written as dated blocks, the same as it reads back.
TEST_F(CountryHistoryRecordTest, AChangeAloneOnItsDateKeepsNoBlockAndIsWrittenAsOne)
{
  CCountry& country = Country("AAA");
  country.SetCapital(1, false);
  country.SetGovernment(Government("monarchy"), false);
  auto nextDay = [] {
    CQRVDate date = State().GetDate();
    date.AddDay();
    State().SetDate(date);
  };
  country.SetCapital(2, true);  // alone
  nextDay();
  country.SetCapital(3, true);  // then joined by the government
  country.SetGovernment(Government("republic"), true);
  country.SetCapital(4, true);  // a third change of the day
  nextDay();
  country.SetGovernment(Government("monarchy"), true);  // alone again

  CHistoryEntry::EntryList const& top = country.GetHistory()->GetEntries();
  ASSERT_EQ(top.GetSize(), 3);
  EXPECT_FALSE(top[0]->HasEntries());
  EXPECT_EQ(top[0]->GetToken(), KW_capital);
  ASSERT_EQ(top[1]->GetNumberOfEntries(), 3);
  EXPECT_EQ(top[1]->GetEntries()[0]->GetToken(), KW_capital);
  EXPECT_EQ(top[1]->GetEntries()[1]->GetToken(), KW_government);
  EXPECT_EQ(top[1]->GetDate(), top[1]->GetEntries()[2]->GetDate());
  EXPECT_FALSE(top[2]->HasEntries());
  EXPECT_EQ(top[2]->GetToken(), KW_government);
  EXPECT_LT(top[0]->GetDate(), top[1]->GetDate());
  EXPECT_LT(top[1]->GetDate(), top[2]->GetDate());

  for (bool binary : {false, true})
  {
    std::string const written = WriteWith(binary, [&](CWriter& writer) { country.GetHistory()->WriteMembers(writer); });
    // Three dated blocks, the first and last of one change each.
    if (!binary)
    {
      EXPECT_EQ(std::count(written.begin(), written.end(), '{'), 3) << written;
    }
    // Read back as blocks, the history writes the same.
    CCountry& other = Country("BBB");
    other.GetHistory()->ReleaseEntries();
    std::string const block = WriteWith(binary, [&](CWriter& writer) { writer.Write(KW_history, *country.GetHistory()); });
    SScriptInput input(block);
    std::unique_ptr<CReader> reader = binary ? input.BinaryReader() : input.TextReader();
    ASSERT_TRUE(reader->ReadListStatement());
    other.GetHistory()->Read(*reader);
    EXPECT_EQ(other.GetHistory()->GetNumberOfEntries(), 3);
    EXPECT_EQ(WriteWith(binary, [&](CWriter& writer) { other.GetHistory()->WriteMembers(writer); }), written);
  }
}
