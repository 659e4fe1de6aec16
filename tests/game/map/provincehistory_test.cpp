// A province history as a history file or a saved game holds it: written, read and written
// again byte for byte whatever dated blocks the file had (empty ones, nested ones), and a date
// the calendar cannot hold refused with the file's name instead of turned into another date.
#include "game/map/provincehistory.h"

#include <gtest/gtest.h>

#include "tests/game/map/provinceworld.h"

namespace
{
class ProvinceHistoryTest : public ProvinceWorld
{
protected:
  static std::string Write(CProvinceHistory& history)
  {
    return WriteWith(false, [&](CWriter& writer) { writer.WriteTopLevelList(history); }, -1);
  }
  static void Read(CProvinceHistory& history, std::string const& text)
  {
    SScriptInput input(text);
    std::unique_ptr<CReader> reader = input.TextReader();
    reader->Read(history);
  }
  static std::vector<std::string> Dates(CProvinceHistory const& history)
  {
    std::vector<std::string> dates;
    for (CHistoryEntry const* entry : history.GetEntries())
      dates.push_back(entry->GetDate().GetQrvString().GetStdString() + (entry->HasEntries() ? "+" : ""));
    return dates;
  }
};
} // namespace

TEST_F(ProvinceHistoryTest, EmptyAndNestedBlocksKeepTheirDatesAndReadBackByteForByte)
{
  CProvinceHistory history(Province(1));
  Read(history,
       "owner = AAA\n"
       "1440.1.1 = { }\n"
       "1445.1.1 = { 1446.1.1 = { owner = BBB } }\n"
       "1450.1.1 = { owner = CCC }\n"
       "1420.1.1 = { }\n");
  // The nested block is no change of the history's: it goes, its date's block stays.
  EXPECT_EQ(Dates(history), (std::vector<std::string>{"1.1.1", "1420.1.1", "1440.1.1", "1445.1.1", "1450.1.1+"}));
  std::string const first = Write(history);
  EXPECT_NE(first.find("1440.1.1="), std::string::npos) << first;

  CProvinceHistory again(Province(1));
  Read(again, first);
  EXPECT_EQ(Write(again), first);
  EXPECT_EQ(Dates(again), Dates(history));
}

TEST_F(ProvinceHistoryTest, AYearTheDateCannotHoldIsRefusedWithTheFileName)
{
  struct SCase
  {
    char const* key;
    char const* written;  // null: refused
  };
  SCase const cases[] = {
      {"99999999999.1.1", nullptr}, {"2147483647.1.1", nullptr}, {"-99999999999.1.1", nullptr},
      {"300000.1.1", nullptr},      {"9999.12.31", "9999.12.31="}, {"1.1.1", "1.1.1="},
      {"-1.1.1", "-1.1.1="},        {"1460.jun.5", "1460.6.5="},
  };
  for (SCase const& c : cases)
  {
    m_pLog->m_Lines.clear();
    CProvinceHistory history(Province(1));
    Read(history, std::string(c.key) + " = { owner = BBB }\n1500.1.1 = { owner = CCC }\n");
    ASSERT_EQ(history.GetNumberOfEntries(), c.written != nullptr ? 2 : 1) << c.key;
    EXPECT_EQ(CountErrors("Date out of range ==>'" + std::string(c.key)), c.written != nullptr ? 0 : 1)
        << c.key << DumpLog();
    if (c.written != nullptr)
      EXPECT_NE(Write(history).find(c.written), std::string::npos) << c.key << Write(history);
  }
}

TEST_F(ProvinceHistoryTest, ACoreChangeOfNoCountryIsLoggedAndDropped)
{
  CProvinceHistory history(Province(1));
  Read(history, "add_core = ZZZ\nadd_core = AAA\n1450.1.1 = { remove_core = XXX add_core = BBB }\n");
  EXPECT_EQ(CountErrors("Unknown countrytag ZZZ for add-core"), 1) << DumpLog();
  EXPECT_EQ(CountErrors("Unknown countrytag XXX for remove-core"), 1) << DumpLog();
  std::string const text = Write(history);
  EXPECT_EQ(text.find("---"), std::string::npos) << text;
  EXPECT_EQ(text.find("XXX"), std::string::npos) << text;
  history.Execute(true);
  EXPECT_EQ(Province(1).GetCores().GetSize(), 2);
}
