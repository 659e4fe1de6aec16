// A province history as a history file or a saved game holds it: written, read and written
// again byte for byte whatever dated blocks the file had (empty ones, nested ones), and a date
// the calendar cannot hold refused with the file's name instead of turned into another date.
#include "game/map/provincehistory.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>

#include "engine/foundation/keywords.h"
#include "game/map/citysizeseries.h"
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
    {
      EXPECT_NE(Write(history).find(c.written), std::string::npos) << c.key << Write(history);
    }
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

namespace
{
// Provinces keeping their own history, as in a game: a year of monthly updates files a city's
// size only when it is news.
class ProvinceCitySizeHistoryTest : public ProvinceHistoryTest
{
protected:
  void SetUp() override
  {
    ProvinceHistoryTest::SetUp();
    InstallProvinceHistory();
  }

  static int CitySizes(CProvince& province)
  {
    int count = GetOwnProvinceHistory(province)->GetCitySizes().GetSize();
    for (CHistoryEntry const* block : GetOwnProvinceHistory(province)->GetEntries())
    {
      if (!block->HasEntries())
        count += block->GetToken() == KW_citysize ? 1 : 0;
      for (CHistoryEntry const* change : block->GetEntries())
        count += change->GetToken() == KW_citysize ? 1 : 0;
    }
    return count;
  }

  // The first of every month from the date on, each with the province's monthly update.
  void AYearOfMonths(CProvince& province, char const* year)
  {
    for (int month = 1; month <= 12; ++month)
    {
      State().SetDate(CQRVDate(CString((std::string(year) + "." + std::to_string(month) + ".1").c_str())));
      province.MonthlyUpdate();
    }
  }
};
} // namespace

TEST_F(ProvinceCitySizeHistoryTest, AYearOfMonthsFilesACitySizeOnlyWhenItIsNews)
{
  struct SCase
  {
    char const* what;
    char const* owner;    // empty: none
    int size;
    char const* history;  // the province's history before the year
    char const* year;
    int filed;
  };
  SCase const cases[] = {
      {"an ownerless city stays at 1000", "", 1000, "", "1501", 0},
      {"an ownerless city of the size its history holds", "", 1000, "1490.1.1 = { citysize = 1000 }\n", "1501", 0},
      {"an ownerless city shrinks to 1000 once", "", 5000, "", "1501", 1},
      {"an ownerless city whose history holds another size", "", 1000, "1490.1.1 = { citysize = 4000 }\n", "1501",
       1},
      {"an owned city in a year of no decade", "AAA", 2000, "", "1501", 0},
      {"an owned city that grew, at the decade", "AAA", 2000, "1490.1.1 = { citysize = 2000 }\n", "1510", 1},
      {"an owned city of no earlier size, at the decade", "AAA", 2000, "", "1510", 1},
  };
  for (SCase const& c : cases)
  {
    CProvince& province = Fresh(1);
    if (*c.owner != 0)
    {
      province.SetOwner(Tag(c.owner), CQRVDate(), false);
      province.SetController(Tag(c.owner), CQRVDate(), false);
    }
    province.SetCitySize(CFixedPoint(c.size), false, false);
    Read(*GetOwnProvinceHistory(province), c.history);
    int const before = CitySizes(province);
    AYearOfMonths(province, c.year);
    EXPECT_EQ(CitySizes(province) - before, c.filed) << c.what;
  }
}

// A saved history of the same size month after month reads back whole: nothing is dropped.
TEST_F(ProvinceCitySizeHistoryTest, AnOlderHistoryOfRepeatedSizesIsKeptAsRead)
{
  CProvince& province = Fresh(1);
  Read(*GetOwnProvinceHistory(province),
       "1500.1.1 = { citysize = 1000 }\n1500.2.1 = { citysize = 1000 }\n1500.3.1 = { citysize = 1000 }\n");
  EXPECT_EQ(CitySizes(province), 3);
  province.SetCitySize(CFixedPoint(1000), true, false);
  EXPECT_EQ(CitySizes(province), 3);
}

// A city size recorded in play stands alone at the top under its date (a point of the series),
// beside the blocks of the other changes: it is written as a dated block of one change, reads
// back byte for byte, and replays forwards and backwards like one.
TEST_F(ProvinceCitySizeHistoryTest, ARecordedCitySizeIsWrittenAsItsDatedBlockAndReplaysBothWays)
{
  CProvince& province = Fresh(1);
  province.SetCitySize(CFixedPoint(1000), false, false);
  province.SetManpower(CFixedPoint(3), false);
  TProvinceHistoryRecorder& recorder = province.AccessHistory();
  recorder.RecordCitySize(CFixedPoint(2000), CQRVDate(CString("1510.1.1")));
  recorder.RecordManpower(CFixedPoint(4), CQRVDate(CString("1510.1.1")));
  recorder.RecordCitySize(CFixedPoint(2000), CQRVDate(CString("1520.1.1")));  // no news
  recorder.RecordCitySize(CFixedPoint(3000), CQRVDate(CString("1520.1.1")));
  CProvinceHistory& history = *GetOwnProvinceHistory(province);
  EXPECT_EQ(Dates(history), (std::vector<std::string>{"1510.1.1+"})) << "the sizes are points, not nodes";
  EXPECT_EQ(CitySizes(province), 2);

  std::string const text = Write(history);
  CProvinceHistory asBlocks(Province(2));
  Read(asBlocks, "1510.1.1 = { citysize = 2000 }\n1510.1.1 = { manpower = 4 }\n1520.1.1 = { citysize = 3000 }\n");
  EXPECT_EQ(text, Write(asBlocks));
  CProvinceHistory again(Province(1));
  Read(again, text);
  EXPECT_EQ(Write(again), text);

  history.Execute(CQRVDate(CString("1500.1.1")), CQRVDate(CString("1530.1.1")));
  EXPECT_EQ(province.GetCitySize(), CFixedPoint(3000));
  EXPECT_EQ(province.GetManpower(), CFixedPoint(4));
  history.Execute(CQRVDate(CString("1530.1.1")), CQRVDate(CString("1515.1.1")));
  EXPECT_EQ(province.GetCitySize(), CFixedPoint(2000));
  EXPECT_EQ(province.GetManpower(), CFixedPoint(4));
  history.Execute(CQRVDate(CString("1515.1.1")), CQRVDate(CString("1505.1.1")));
  EXPECT_EQ(province.GetCitySize(), CFixedPoint(1000));
  EXPECT_EQ(province.GetManpower(), CFixedPoint(3));
}

// A quantity change finds its province through the node that files it: run before any node
// files it, it has no province to act on and changes nothing.
TEST_F(ProvinceCitySizeHistoryTest, AQuantityChangeNotYetFiledChangesNothing)
{
  CProvince& province = Fresh(1);
  province.SetCitySize(CFixedPoint(1000), false, false);
  CCitySizeChange change;
  change.AssignMember(CFixedPoint(5000));
  EXPECT_FALSE(change.IsFiled());
  change.Execute(true);
  change.Execute(false);
  EXPECT_EQ(province.GetCitySize(), CFixedPoint(1000));
}

// The points stand where nodes filed on their dates would: after the children of their date
// filed before them, before those filed after, and in place again once the children lent by the
// history files are forgotten. The text is what the same changes read as blocks write; the
// newest size (a point or a lent block, whichever stands later) decides whether a size is news.
TEST_F(ProvinceCitySizeHistoryTest, CitySizePointsKeepTheirPlaceAmongTheChildren)
{
  CQRVDate const d1(CString("1510.1.1"));
  CQRVDate const d2(CString("1520.1.1"));
  CQRVDate const d3(CString("1530.1.1"));
  struct SCase
  {
    char const* what;
    std::function<void(CProvince&, TProvinceHistoryRecorder&, CProvinceHistory& lender)> play;
    char const* expected;  // the same history as blocks
  };
  SCase const cases[] = {
      {"one day: manpower, two sizes around a base tax, then a later size",
       [&](CProvince&, TProvinceHistoryRecorder& recorder, CProvinceHistory&) {
         recorder.RecordManpower(CFixedPoint(4), d1);
         recorder.RecordCitySize(CFixedPoint(2000), d1);
         recorder.RecordBaseTax(CFixedPoint(5), d1);
         recorder.RecordCitySize(CFixedPoint(2500), d1);
         recorder.RecordCitySize(CFixedPoint(3000), d2);
       },
       "1510.1.1 = { manpower = 4 }\n1510.1.1 = { citysize = 2000 }\n1510.1.1 = { base_tax = 5 }\n"
       "1510.1.1 = { citysize = 2500 }\n1520.1.1 = { citysize = 3000 }\n"},
      {"a size dated before the last point is filed as a node in date order",
       [&](CProvince&, TProvinceHistoryRecorder& recorder, CProvinceHistory&) {
         recorder.RecordCitySize(CFixedPoint(3000), d2);
         recorder.RecordCitySize(CFixedPoint(2000), d1);
       },
       "1510.1.1 = { citysize = 2000 }\n1520.1.1 = { citysize = 3000 }\n"},
      {"a lent block of the day before the point, forgotten afterwards",
       [&](CProvince& province, TProvinceHistoryRecorder& recorder, CProvinceHistory& lender) {
         CProvinceHistory& own = *GetOwnProvinceHistory(province);
         own.SetDate(d1);
         own.AddHistory(lender.GetEntries()[0]);
         recorder.RecordCitySize(CFixedPoint(2000), d1);
         recorder.RecordManpower(CFixedPoint(4), d1);
         own.ForgetBorrowed();
         recorder.RecordBaseTax(CFixedPoint(5), d1);
       },
       "1510.1.1 = { citysize = 2000 }\n1510.1.1 = { manpower = 4 }\n1510.1.1 = { base_tax = 5 }\n"},
      {"a lent size standing after the point is the newest",
       [&](CProvince& province, TProvinceHistoryRecorder& recorder, CProvinceHistory& lender) {
         CProvinceHistory& own = *GetOwnProvinceHistory(province);
         recorder.RecordCitySize(CFixedPoint(2000), d1);
         own.SetDate(d2);
         own.AddHistory(lender.GetEntries()[1]);
         recorder.RecordCitySize(CFixedPoint(3000), d3);  // no news: the lent size
         recorder.RecordCitySize(CFixedPoint(2000), d3);
         own.ForgetBorrowed();
       },
       "1510.1.1 = { citysize = 2000 }\n1530.1.1 = { citysize = 2000 }\n"},
  };
  for (SCase const& c : cases)
  {
    CProvince& province = Fresh(1);
    CProvinceHistory lender(province);
    Read(lender, "1510.1.1 = { owner = AAA }\n1520.1.1 = { citysize = 3000 }\n");
    TProvinceHistoryRecorder& recorder = province.AccessHistory();
    c.play(province, recorder, lender);
    CProvinceHistory asBlocks(Province(2));
    Read(asBlocks, c.expected);
    EXPECT_EQ(Write(*GetOwnProvinceHistory(province)), Write(asBlocks)) << c.what;
    EXPECT_FALSE(recorder.IsEmpty()) << c.what;
    EXPECT_TRUE(recorder.HasChangeOf(KW_citysize)) << c.what;
    recorder.Clear();
    EXPECT_TRUE(recorder.IsEmpty()) << c.what;
    EXPECT_FALSE(recorder.HasChangeOf(KW_citysize)) << c.what;
  }
}

TEST(CitySizeSeries, CountsFarFromTheZeroPointFitNoPoint)
{
  // A damaged year gives a count whose distance to the zero point leaves 64 bits.
  int64_t const day = CGregorianDate::nMySecondsInDay;
  struct SCase
  {
    int64_t count;
    bool fits;
  } const cases[] = {
    {CDate::nZeroPoint, true},
    {CDate::nZeroPoint + 10 * day, true},
    {CDate::nZeroPoint - day, false},
    {CDate::nZeroPoint + 1, false},
    {INT64_MAX, false},
    {INT64_MIN, false},
    {-CDate::nZeroPoint, false},
  };
  for (SCase const& c : cases)
    EXPECT_EQ(CCitySizeSeries::Fits(c.count, 0), c.fits) << c.count;
}
