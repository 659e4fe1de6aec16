/*
 * Pins how a calendar date is built, printed and parsed, and how its sentinel dates are ordered.
 * Two helpers carry the tests: one builds a date from zero-based month and day, the other prints
 * it in the one-based save form, so expected values are plain strings. Parsing is checked from a
 * known starting date, which shows whether a text was taken or refused.
 */
#include "game/state/qrvdate.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
// Month and day count from 0: Date(900, 4, 28) prints as 900.5.29.
CQRVDate Date(int year, int month, int day)
{
  CQRVDate date;
  date.SetYear(year);
  date.SetMonth(month);
  date.SetDay(day);
  return date;
}

std::string Qrv(CQRVDate const& date)
{
  return date.GetQrvString().GetStdString();
}

TEST(QRVDate, FixedDatesPrintInTheSaveForm)
{
  EXPECT_EQ(Qrv(CQRVDate()), "1.1.1");
  // The default date is the calendar's year 1, to the microsecond.
  CGregorianDate yearOne;
  yearOne.SetYear(1);
  EXPECT_EQ(CQRVDate().GetCount(), yearOne.GetCount());
  // A text that does not parse gives year 0, which tells it apart from the default date's year 1.
  EXPECT_EQ(Qrv(CQRVDate(CString("not a date"))), "0.1.1");
  EXPECT_EQ(Qrv(CQRVDate::InitTime()), "-1.1.1");
  EXPECT_EQ(Qrv(CQRVDate::StartOfTime()), "2.1.1");
  EXPECT_EQ(Qrv(CQRVDate::EndOfTime()), "9999.1.1");
  EXPECT_LT(CQRVDate::InitTime(), CQRVDate::StartOfTime());
  EXPECT_LT(CQRVDate::StartOfTime(), CQRVDate::EndOfTime());
}

TEST(QRVDate, TextForms)
{
  CQRVDate const date = Date(900, 4, 28);
  EXPECT_EQ(Qrv(date), "900.5.29");
  EXPECT_EQ(date.GetDashQrvString().GetStdString(), "900_05_29");
  // The dash form pads month and day to two digits, the save form does not.
  EXPECT_EQ(Date(700, 2, 4).GetDashQrvString().GetStdString(), "700_03_05");
  EXPECT_EQ(Date(700, 11, 24).GetDashQrvString().GetStdString(), "700_12_25");
  // The month's name comes from the text database: here only its place is pinned.
  std::string const longForm = date.GetLongQRVString().GetStdString();
  EXPECT_EQ(longForm.substr(0, 3), "29 ");
  EXPECT_EQ(longForm.substr(longForm.size() - 5), ", 900");
  std::string const yearFirst = date.GetLongQRVStringYearFirst().GetStdString();
  EXPECT_EQ(yearFirst.substr(0, 4), "900 ");
  EXPECT_EQ(yearFirst.substr(yearFirst.size() - 3), " 29");
}

struct SParseCase
{
  char const* text;
  char const* expected; // the date after parsing onto 1453.5.30
};

TEST(QRVDate, SetFromStringTakesNumbersAndLowerCaseMonthTags)
{
  SParseCase const cases[] = {
      {"900.1.1", "900.1.1"},
      {"900.jan.1", "900.1.1"},
      {"900.01.01", "900.1.1"},
      {"900.dec.31", "900.12.31"},
      {"900.Jan.1", "1453.5.30"}, // month tags are lower case
      {"900.0.1", "1453.5.30"},   // month 0 is no month
      {"900.13", "1453.5.30"},    // two parts
      {"", "1453.5.30"},
      {"600.2", "1453.5.30"},
      {"1.2.3.4", "1453.5.30"},
  };
  for (SParseCase const& c : cases)
  {
    // A refused text leaves the date untouched, so an expected 1453.5.30 means refusal.
    CQRVDate date = Date(1453, 4, 29);
    date.SetFromString(c.text);
    EXPECT_EQ(Qrv(date), c.expected) << c.text;
  }
}

TEST(QRVDate, SetFromStringDoesNotCheckRanges)
{
  CQRVDate date;
  date.SetFromString("600.feb.30");
  // January's 31 days plus the zero-based day 29 make 60.
  EXPECT_EQ(date.GetYear(), 600);
  // Day 29 of February: the calendar carries it on into March.
  EXPECT_EQ(date.GetDayOfYear(), 31 + 29);
}

TEST(QRVDate, SaveFormRoundTripsEveryDayOfAYear)
{
  CQRVDate date = Date(1453, 0, 0);
  for (int day = 0; day < 365; ++day, date.AddDay())
  {
    // Starts away from every date in the loop, so a parse that did nothing would fail the
    // comparison.
    CQRVDate copy(CString("1.1.1"));
    copy.SetFromString(date.GetQrvString());
    ASSERT_EQ(copy, date) << Qrv(date);
  }
  // 1453 has 365 days, so the last AddDay lands on New Year.
  EXPECT_EQ(Qrv(date), "1454.1.1");
}

TEST(QRVDate, MapMonth)
{
  EXPECT_EQ(CQRVDate::MapMonth("jan"), 0);
  EXPECT_EQ(CQRVDate::MapMonth("dec"), 11);
  // 0 is January, so no match has to be -1.
  EXPECT_EQ(CQRVDate::MapMonth("Dec"), -1);
  EXPECT_EQ(CQRVDate::MapMonth("december"), -1);
  EXPECT_EQ(CQRVDate::MapMonth(""), -1);
}
} // namespace
