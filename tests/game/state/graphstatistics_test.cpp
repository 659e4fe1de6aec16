#include "game/state/graphstatistics.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/foundation/keywords.h"
#include "engine/foundation/lexer.h"
#include "tests/engine/foundation/scriptfixture.h"

namespace
{
std::vector<int> Values(CArray<int> const& array)
{
  std::vector<int> out;
  for (int i = 0; i < array.GetSize(); ++i)
    out.push_back(array[i]);
  return out;
}

std::string Written(CGraphStatistics& series, bool binary = false)
{
  return WriteWith(binary, [&](CWriter& writer) { writer.Write(KW_income_statistics, series); });
}

// A series block as the game state reads it, from after the key's "=".
void ReadInto(CGraphStatistics& series, std::string const& text, bool binary = false)
{
  SScriptInput input(text);
  std::unique_ptr<CReader> reader = binary ? input.BinaryReader() : input.TextReader();
  ASSERT_TRUE(reader->ReadListStatement());
  series.Read(*reader);
}

TEST(GraphStatistics, PointsGoToTheFirstItemOfTheirKey)
{
  CGraphStatistics series;
  EXPECT_FALSE(series.HasData());
  series.AddDataByKey("AAA", 10, 1453);
  series.AddDataByKey("BBB", 20, 1453);
  series.AddDataByKey("AAA", 11, 1454);
  ASSERT_EQ(series.GetNumberOfItems(), 2);
  EXPECT_EQ(Values(series.GetValueByKey("AAA")), (std::vector<int>{10, 11}));
  EXPECT_EQ(Values(series.GetDateByKey("AAA")), (std::vector<int>{1453, 1454}));
  EXPECT_EQ(Values(series.GetValueByKey("BBB")), (std::vector<int>{20}));
  // A key no item holds answers with the first item; keys are exact text.
  EXPECT_EQ(Values(series.GetValueByKey("aaa")), (std::vector<int>{10, 11}));
  EXPECT_EQ(Values(series.GetDateByKey("CCC")), (std::vector<int>{1453, 1454}));
  series.Clear();
  EXPECT_FALSE(series.HasData());
}

// Four centuries of yearly points, on either side of every step the lists grow by, also after
// the series was read back: every point in order, and the written form as read.
TEST(GraphStatistics, CenturiesOfPointsKeepEveryPointInOrder)
{
  CGraphStatistics series;
  std::vector<int> values;
  std::vector<int> years;
  for (int year = 1453; year < 1853; ++year)
  {
    series.AddDataByKey("AAA", year * 3 - 7, year);
    series.AddDataByKey("BBB", -year, year);
    values.push_back(year * 3 - 7);
    years.push_back(year);
  }
  EXPECT_EQ(Values(series.GetValueByKey("AAA")), values);
  EXPECT_EQ(Values(series.GetDateByKey("AAA")), years);
  EXPECT_EQ(series.GetValueByKey("BBB").GetSize(), 400);

  CGraphStatistics again;
  std::string const text = Written(series);
  ReadInto(again, text);
  EXPECT_EQ(Written(again), text);
  again.AddDataByKey("AAA", 5, 1853);
  values.push_back(5);
  EXPECT_EQ(Values(again.GetValueByKey("AAA")), values);
  EXPECT_EQ(again.GetDateByKey("AAA")[400], 1853);
}

TEST(GraphStatistics, SavedFormWritesEmptyListsNotAtAllAndAnEmptySeriesAsAnEmptyBlock)
{
  CGraphStatistics series;
  std::string const empty = Written(series);
  EXPECT_EQ(empty.find("ledger_data"), std::string::npos);
  EXPECT_NE(empty.find("income_statistics"), std::string::npos);

  series.AddDataByKey("AAA", 7, 1454);
  series.AddDataByKey("AAA", -3, 1455);
  std::string const text = Written(series);
  size_t const y = text.find("ledger_data_y");
  size_t const x = text.find("ledger_data_x");
  size_t const name = text.find("name");
  ASSERT_NE(y, std::string::npos);
  EXPECT_LT(y, x);
  EXPECT_LT(x, name);
  EXPECT_NE(text.find("{7 -3 }"), std::string::npos) << text;
  EXPECT_NE(text.find("{1454 1455 }"), std::string::npos) << text;
  EXPECT_NE(text.find("\"AAA\""), std::string::npos) << text;

  // An item without points keeps only its name.
  CGraphStatistics bare;
  ReadInto(bare, "s = { ledger_data = { name = \"BBB\" } }");
  ASSERT_EQ(bare.GetNumberOfItems(), 1);
  std::string const only = Written(bare);
  EXPECT_EQ(only.find("ledger_data_"), std::string::npos) << only;
  EXPECT_NE(only.find("\"BBB\""), std::string::npos) << only;
}

TEST(GraphStatistics, ReadingKeepsEveryItemAsItStands)
{
  CGraphStatistics series;
  ReadInto(series,
           "s = {\n"
           "  unknown = 5\n"
           "  ledger_data = { ledger_data_y = { 1 2 3 } ledger_data_x = { 1460 } name = \"AAA\" other = { 9 } }\n"
           "  ledger_data = { ledger_data_y = { 40 } ledger_data_x = { 1460 } name = \"AAA\" }\n"
           "  ledger_data = 12\n"
           "}\n");
  ASSERT_EQ(series.GetNumberOfItems(), 2);
  // Lists of unequal length are cut to the shorter; the second item of the name is kept but
  // never found.
  EXPECT_EQ(Values(series.GetValueByKey("AAA")), (std::vector<int>{1}));
  EXPECT_EQ(Values(series.GetDateByKey("AAA")), (std::vector<int>{1460}));
  EXPECT_EQ(Values(series.GetItem(1).m_Values.ToArray()), (std::vector<int>{40}));
  EXPECT_TRUE(series.HasKey("AAA"));
  EXPECT_FALSE(series.HasKey("BBB"));
  series.AddDataByKey("AAA", 4, 1461);
  EXPECT_EQ(Values(series.GetValueByKey("AAA")), (std::vector<int>{1, 4}));
  EXPECT_EQ(Values(series.GetItem(1).m_Values.ToArray()), (std::vector<int>{40}));
}

TEST(GraphStatistics, AnItemOfMoreYearsThanValuesIsReadAsItsPoints)
{
  CGraphStatistics series;
  ReadInto(series, "s = { ledger_data = { ledger_data_y = { 5 6 } ledger_data_x = { 1453 1454 1455 } name = \"VAR\" } }");
  EXPECT_EQ(Values(series.GetValueByKey("VAR")), (std::vector<int>{5, 6}));
  EXPECT_EQ(Values(series.GetDateByKey("VAR")), (std::vector<int>{1453, 1454}));
}

TEST(GraphStatistics, TextAndBinaryFormsReadBackToTheSameSeries)
{
  CGraphStatistics series;
  series.AddDataByKey("AAA", 120, 1454);
  series.AddDataByKey("BBB", -2147483647 - 1, 1454);
  series.AddDataByKey("AAA", 2147483647, 1455);
  for (bool binary : {false, true})
  {
    std::string const bytes = Written(series, binary);
    CGraphStatistics copy;
    ReadInto(copy, bytes, binary);
    EXPECT_EQ(Written(copy, binary), bytes) << (binary ? "binary" : "text");
  }
}

TEST(GraphStatistics, DummyDataStartsItsGeneratorAfreshOnEveryCall)
{
  CGraphStatistics series;
  CArray<CString> keys;
  keys.Add("AAA");
  series.CreateDummyData(3, keys);
  series.CreateDummyData(3, keys);
  ASSERT_EQ(series.GetNumberOfItems(), 2);
  EXPECT_EQ(Values(series.GetItem(0).m_Dates.ToArray()), (std::vector<int>{0, 1, 2}));
  EXPECT_EQ(Values(series.GetItem(0).m_Values.ToArray()), Values(series.GetItem(1).m_Values.ToArray()));
  for (int value : Values(series.GetItem(0).m_Values.ToArray()))
  {
    EXPECT_GE(value, 0);
    EXPECT_LE(value, 9);
  }
}
} // namespace

// The years are kept as a run while they follow each other: a gap, a year repeated or one going
// back keeps every x as added, written and read back alike, and points added after reading go
// on from what was read.
TEST(GraphStatistics, DatesThatBreakTheirRunAreKeptAsAdded)
{
  struct SCase
  {
    char const* name;
    std::vector<int> years;
  };
  std::vector<SCase> const cases = {
      {"following", {1453, 1454, 1455}},
      {"gap", {1453, 1454, 1460, 1461}},
      {"repeated", {1453, 1453, 1454}},
      {"backwards", {1455, 1454}},
      {"first alone", {-5}},
  };
  for (SCase const& test : cases)
  {
    CGraphStatistics series;
    std::string expected;
    for (size_t i = 0; i < test.years.size(); ++i)
    {
      series.AddDataByKey("AAA", static_cast<int>(i), test.years[i]);
      expected += std::to_string(test.years[i]) + " ";
    }
    EXPECT_EQ(Values(series.GetDateByKey("AAA")), test.years) << test.name;
    std::string const text = Written(series);
    EXPECT_NE(text.find("{" + expected + "}"), std::string::npos) << test.name << ": " << text;

    for (bool binary : {false, true})
    {
      CGraphStatistics again;
      ReadInto(again, Written(series, binary), binary);
      EXPECT_EQ(Written(again), text) << test.name;
      again.AddDataByKey("AAA", 9, test.years.back() + 1);
      std::vector<int> more = test.years;
      more.push_back(test.years.back() + 1);
      EXPECT_EQ(Values(again.GetDateByKey("AAA")), more) << test.name;
      EXPECT_EQ(again.GetItem(0).m_Dates.GetSize(), static_cast<int>(more.size())) << test.name;
      EXPECT_EQ(again.GetItem(0).m_Dates[static_cast<int>(more.size()) - 1], more.back()) << test.name;
    }
  }
}

// Values are kept as their differences from the one before: steps of every size, either sign,
// across the ends of the integers and over the byte lengths of a difference, come back exactly,
// one by one and as a list, also after more are added to what was read.
TEST(GraphStatistics, ValuesOfEveryStepComeBackExactly)
{
  int const lowest = -2147483647 - 1;
  int const highest = 2147483647;
  std::vector<int> const values = {0,      0,       -1,        63,      64,     -64,       -65,        8191,
                                   8192,   -8192,   1048575,   -1048576, highest, lowest, highest, 0,
                                   lowest, -1,      268435455, -268435456, 5,     5,      5};
  CStatisticsValues kept;
  for (int value : values)
    kept.Add(value);
  ASSERT_EQ(kept.GetSize(), static_cast<int>(values.size()));
  EXPECT_EQ(Values(kept.ToArray()), values);
  for (size_t i = 0; i < values.size(); ++i)
    EXPECT_EQ(kept[static_cast<int>(i)], values[i]) << i;

  CGraphStatistics series;
  for (size_t i = 0; i < values.size(); ++i)
    series.AddDataByKey("AAA", values[i], 1453 + static_cast<int>(i));
  for (bool binary : {false, true})
  {
    CGraphStatistics again;
    ReadInto(again, Written(series, binary), binary);
    EXPECT_EQ(Values(again.GetValueByKey("AAA")), values);
    again.AddDataByKey("AAA", -7, 1500);
    std::vector<int> more = values;
    more.push_back(-7);
    EXPECT_EQ(Values(again.GetValueByKey("AAA")), more);
    CStatisticsValues assigned(again.GetValueByKey("AAA"));
    EXPECT_EQ(Values(assigned.ToArray()), more);
  }
}
