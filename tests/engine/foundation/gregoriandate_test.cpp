/*
 * Checks a calendar date kept as one count of microseconds around a zero point, with years of 365
 * days and months and days numbered from 0. Most tests build a date through the setters or
 * straight from a count, then compare the getters or the formatted text with hand-worked numbers.
 * Weekday and month names come from a text database that a fixture installs for the tests needing
 * it. The persistence tests send a date through a writer into a blob and back through a lexer and
 * reader, in binary and in text form.
 */
#include "engine/foundation/gregoriandate.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/foundation/binlexer.h"
#include "engine/foundation/blob.h"
#include "engine/foundation/file.h"
#include "engine/foundation/keywords.h"
#include "engine/foundation/localisationtable.h"
#include "engine/foundation/reader.h"
#include "engine/foundation/textdatabase.h"
#include "engine/foundation/textlexer.h"
#include "engine/foundation/writer.h"

namespace
{
constexpr long long D = CGregorianDate::nMySecondsInDay;
constexpr long long Z = CDate::nZeroPoint;
constexpr long long HOUR = 3600000000LL;

// Composes a date from zero-based parts. The time of day goes in through the count and survives
// the setters, which move whole days.
CGregorianDate Date(int year, int month, int day, long long microsecondOfDay = 0)
{
    CGregorianDate date(Z + microsecondOfDay);
    // The month is set while the day is still 0, so it lands on that month's first day. With the
    // day set first, a day 30 would spill out of February.
    date.SetYear(year);
    date.SetMonth(month);
    date.SetDay(day);
    return date;
}

TEST(GregorianDate, DefaultDateIsTheZeroPoint)
{
    CGregorianDate const date;
    EXPECT_EQ(date.GetCount(), Z);
    EXPECT_EQ(date.GetYear(), 0);
    EXPECT_EQ(date.GetMonthOfYear(), 0);
    EXPECT_EQ(date.GetDayOfMonth(), 0);
    EXPECT_EQ(date.GetMicrosecondOfDay(), 0);
    EXPECT_EQ(date.GetType(), 118);
}

TEST(GregorianDate, SettersComposeAndReadBack)
{
    CGregorianDate const date = Date(1444, 10, 10);
    // 304 is the number of days in the ten months before month 10, so the day of the year is 304 +
    // 10 = 314.
    EXPECT_EQ(date.GetJulianDay(), 1444LL * 365 + 304 + 10);
    EXPECT_EQ(date.GetYear(), 1444);
    EXPECT_EQ(date.GetMonthOfYear(), 10);
    EXPECT_EQ(date.GetDayOfMonth(), 10);
    EXPECT_EQ(date.GetTotalDays(), 1444 * 365 + 314);
    EXPECT_EQ(date.GetTotalMonths(), 1444 * 12 + 10);
}

struct SDayCase
{
    int dayOfYear;
    int month;
    int dayOfMonth;
};

TEST(GregorianDate, MonthsOfTheYear)
{
    // Picks first and last days around month ends: day 58 is 31 + 27, the last of February, and
    // day 59 already opens March, as there is no leap day.
    SDayCase const cases[] = {{0, 0, 0},   {30, 0, 30}, {31, 1, 0},  {58, 1, 27},
                              {59, 2, 0},  {304, 10, 0}, {333, 10, 29}, {334, 11, 0}, {364, 11, 30}};
    for (SDayCase const& c : cases)
    {
        CGregorianDate const date(Z + (1500LL * 365 + c.dayOfYear) * D);
        EXPECT_EQ(date.GetMonthOfYear(), c.month) << c.dayOfYear;
        EXPECT_EQ(date.GetDayOfMonth(), c.dayOfMonth) << c.dayOfYear;
    }
    CGregorianDate next(Z + (1500LL * 365 + 364) * D);
    next += D;
    EXPECT_EQ(next.GetYear(), 1501);
    EXPECT_EQ(next.GetMonthOfYear(), 0);
    EXPECT_EQ(next.GetDayOfMonth(), 0);
}

TEST(GregorianDate, BeforeTheZeroPoint)
{
    CGregorianDate date;
    date.SetYear(-1);
    // One year back is exactly 365 days below the zero point, so the day of the year stays 0. The
    // text gives the year without its sign and leaves the era to "e".
    EXPECT_EQ(date.GetCount(), Z - 365 * D);
    EXPECT_EQ(date.GetYear(), -1);
    EXPECT_EQ(date.GetDayOfYear(), 0);
    EXPECT_EQ(date.GetString("e", STextFormatCondition()), CString("BC"));
    EXPECT_EQ(date.GetString("y", STextFormatCondition()), CString("1"));

    // Division rounds towards zero: one microsecond before the zero point is still day 0 of year
    // 0, and its time of day is the distance 1, not a day less 1.
    CGregorianDate const justBefore(Z - 1);
    EXPECT_EQ(justBefore.GetJulianDay(), 0);
    EXPECT_EQ(justBefore.GetYear(), 0);
    EXPECT_EQ(justBefore.GetDayOfYear(), 0);
    EXPECT_EQ(justBefore.GetMicrosecondOfDay(), 1);
}

TEST(GregorianDate, TimeOfDay)
{
    CGregorianDate const date(Z + 13 * HOUR + 45 * 60000000LL + 7 * 1000000LL + 123456);
    EXPECT_EQ(date.GetMinuteOfHour(), 45);
    EXPECT_EQ(date.GetSecondOfMinute(), 7);
    EXPECT_EQ(date.GetMilisecondOfSecond(), 123);
    // Blanks only separate the codes; a blank in the result comes from "w". The fraction 123456 is
    // split into 123 milliseconds and 456 microseconds.
    EXPECT_EQ(date.GetString("h w min w sec w mil w mic w p", STextFormatCondition()), CString("13 45 7 123 456 PM"));
    EXPECT_EQ(CGregorianDate(Z + 12 * HOUR + 30 * 60000000LL).GetString("P", STextFormatCondition()), CString("AM"));
    EXPECT_EQ(CGregorianDate(Z + 5 * D + 2 * HOUR).GetJulianHour(), 5 * 24 + 2);
}

TEST(GregorianDate, AddMonths)
{
    struct SCase
    {
        // Backward steps must borrow whole years: year 10, month 0 is month 120 in total, less 25
        // gives 95, which is 7 * 12 + 11. Day 14 exists in every month, so no case spills over.
        int year, month, add, year2, month2;
    } const cases[] = {
        {1444, 3, 12, 1445, 3}, {1444, 0, -1, 1443, 11}, {1444, 0, -13, 1442, 11},
        {10, 0, -25, 7, 11},    {1444, 11, 1, 1445, 0},  {1444, 5, 3, 1444, 8},
    };
    for (SCase const& c : cases)
    {
        CGregorianDate date = Date(c.year, c.month, 14, 3 * HOUR);
        date.AddMonths(c.add);
        EXPECT_EQ(date.GetYear(), c.year2) << c.year << "." << c.month << " + " << c.add;
        EXPECT_EQ(date.GetMonthOfYear(), c.month2) << c.year << "." << c.month << " + " << c.add;
        EXPECT_EQ(date.GetDayOfMonth(), 14);
        EXPECT_EQ(date.GetMicrosecondOfDay(), 3 * HOUR);
    }
}

TEST(GregorianDate, SetMonthDoesNotCheckTheDay)
{
    CGregorianDate date = Date(1444, 0, 30);
    // January's day 30 is carried over unchanged: 31 + 30 = 61, and 61 - 59 leaves day 2 of month
    // 2.
    date.SetMonth(1);
    EXPECT_EQ(date.GetDayOfYear(), 61);
    EXPECT_EQ(date.GetMonthOfYear(), 2);
    EXPECT_EQ(date.GetDayOfMonth(), 2);
}

TEST(GregorianDate, OutOfRangeValuesFromFilesStayDefined)
{
    // Months beyond December run on into the next years; huge years wrap, never trap.
    CGregorianDate date = Date(1444, 0, 0);
    date.SetMonth(14);
    EXPECT_EQ(date.GetYear(), 1445);
    EXPECT_EQ(date.GetMonthOfYear(), 2);
    // From here on no result is compared; the calls only have to return. Sums and products on this
    // path must therefore not overflow a signed type.
    date.SetYear(2000000000);
    date.SetMonth(-5);
    date.SetDay(2000000000);
    date.AddMonths(2147483647);
    // A month number whose years' days pass the int range (a damaged save's "1.444444410.1").
    date.SetMonth(444444410);
    date.SetMonth(2147483647);
    SUCCEED();
}

class GregorianTexts : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Lines of key and text. Names are looked up through the database instance, so it must
        // stand before a test formats a weekday or month.
        std::string const table = "January;January\nMarch;March\nMar;Mar\nMonday;Monday\nMon;Mon\nTuesday;Tuesday\n";
        CTextDatabase::SetInstance(new CTextDatabase(CTable(table, 1), 1));
    }
    // Takes the instance away again, so that later tests don't find this table.
    void TearDown() override { CTextDatabase::SetInstance(nullptr); }

    STextFormatCondition const m_English{STextFormatCondition::SINGULAR, STextFormatCondition::SUBJECT,
                                         STextFormatCondition::MASCULINE, STextFormatCondition::ENGLISH};
};

TEST_F(GregorianTexts, FormatCodes)
{
    // Day number 1 is a Monday, so day 1 + 7k is one too.
    CGregorianDate date = Date(1444, 2, 11);
    // The inner remainder can be negative, hence the + 7 and the second % 7. Day number 527130
    // leaves 2 when divided by 7, so -527129 % 7 is -1 and the step is 6 days, to the 17th counted
    // from 0.
    long long const toMonday = ((1 - date.GetJulianDay()) % 7 + 7) % 7;
    date += toMonday * D;
    ASSERT_EQ(date.GetDayString(CGregorianDate::MONTHFORMAT_FULL).GetString(m_English), CString("Monday"));
    // The text counts days from 1, while the getter counts from 0.
    std::string const day = std::to_string(date.GetDayOfMonth() + 1);
    EXPECT_EQ(date.GetString("dw w d , w mw w y", m_English).GetString(), "Monday " + day + ", March 1444");
    // Codes work in capitals too. "M" writes the month number from 0, so March is 2, and the
    // unknown "x" is copied as it stands.
    EXPECT_EQ(date.GetString("DWS W MWS W M W E x", m_English).GetString(), "Mon Mar 2 ADx");
    EXPECT_EQ(date.GetString("  y   Y  ", m_English), CString("14441444"));
    // A code in mixed case is not recognised and comes out as plain text.
    EXPECT_EQ(date.GetString("Mw", m_English), CString("Mw"));

    CGregorianDate tuesday(date);
    tuesday += D;
    EXPECT_EQ(tuesday.GetDayString(CGregorianDate::MONTHFORMAT_FULL).GetString(m_English), CString("Tuesday"));
}

TEST_F(GregorianTexts, DefaultDate)
{
    CGregorianDate const date;
    EXPECT_EQ(date.GetString("d", m_English), CString("1"));
    EXPECT_EQ(date.GetString("dw", m_English), CString());
    EXPECT_EQ(date.GetMonthString(CGregorianDate::MONTHFORMAT_FULL).GetString(m_English), CString("January"));
}

// Writes the date under a key and reads it back into a date holding another value.
CGregorianDate RoundTrip(CGregorianDate date, bool binary, std::string* text = nullptr)
{
    CBlob blob;
    {
        // The inner scope destroys the writer before the blob is read.
        CWriter writer(new CMemoryFile(&blob, true, binary ? FILE_TYPE_BINARY : FILE_TYPE_TEXT));
        writer.Write(KW_date, date);
    }
    if (text != nullptr)
        *text = std::string(blob.GetData(), blob.GetSize());
    CFile* file = new CMemoryFile(&blob, false, binary ? FILE_TYPE_BINARY : FILE_TYPE_TEXT);
    CLexer* lexer = binary ? static_cast<CLexer*>(new CBinLexer(file)) : new CTextLexer(file);
    CReader reader(lexer, "UNNAMED_SESSION");
    // Takes in the key, so that the reader stands at the date when Read is called.
    reader.ReadSimpleStatement();
    // Starts from a value none of the tests write, so a Read that left the date untouched would
    // show up in the comparison.
    CGregorianDate read(Z + 77 * D);
    reader.Read(read);
    EXPECT_TRUE(reader.IsOk()) << reader.GetErrors();
    return read;
}

TEST(GregorianDatePersistence, BinaryRestoresTheCountExactly)
{
    CGregorianDate const date(Z + (1444LL * 365 + 314) * D + 5 * HOUR + 17);
    EXPECT_EQ(RoundTrip(date, true).GetCount(), date.GetCount());
    // A count below the zero point with an odd 99 microseconds shows that the binary form neither
    // rounds nor loses the sign.
    CGregorianDate const early(Z - 3 * 365 * D - 99);
    EXPECT_EQ(RoundTrip(early, true).GetCount(), early.GetCount());
}

TEST(GregorianDatePersistence, TextDropsTheTimeOfDay)
{
    CGregorianDate const date = Date(1444, 10, 10, 5 * HOUR);
    std::string text;
    CGregorianDate const read = RoundTrip(date, false, &text);
    EXPECT_NE(text.find("year=1444\n"), std::string::npos) << text;
    EXPECT_NE(text.find("month=10\n"), std::string::npos) << text;
    EXPECT_NE(text.find("day=10\n"), std::string::npos) << text;
    // The text holds only year, month and day, numbered from 0 as in the getters, so the five
    // hours are lost and the date comes back at the start of its day.
    EXPECT_EQ(read.GetCount(), Date(1444, 10, 10).GetCount());
}
} // namespace
