/*
 * Keeps a date as one 64-bit count of microseconds and derives year, month, day and time from it
 * on request. The calendar has 365 days in each year and no leap days; months and days of the
 * month count from 0. Each setter reads the parts it keeps from the old count, then SetFromParts
 * rebuilds the whole count. Text persistence goes through those setters, while binary persistence
 * stores the count itself.
 */
#include "engine/foundation/gregoriandate.h"

#include <cstdint>
#include <cctype>
#include <cstdlib>
#include <string>

#include "engine/foundation/keywords.h"
#include "engine/foundation/reader.h"
#include "engine/foundation/writer.h"

namespace
{
// Indexed from 0 for January; the lengths add up to 365, which GetMonthOfYear and GetDaysBefore
// rely on.
constexpr int s_MonthLengths[CGregorianDate::nMonthsInYear] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
constexpr long long D = CGregorianDate::nMySecondsInDay;

char const* const s_MonthKeys[] = {"January", "February", "March",     "April",   "May",      "June",
                                   "July",    "August",   "September", "October", "November", "December"};
char const* const s_MonthShortKeys[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                        "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
// Monday stands at index 0 to match the remainder GetDayString computes.
char const* const s_DayKeys[] = {"Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday", "Sunday"};
char const* const s_DayShortKeys[] = {"Mon", "Tue", "Wed", "Thu", "Fri", "Sat", "Sun"};

// Years read from data files can be anything; the arithmetic wraps instead of overflowing.
int64_t WrapAdd(int64_t a, int64_t b)
{
    return static_cast<int64_t>(static_cast<uint64_t>(a) + static_cast<uint64_t>(b));
}

int64_t WrapMul(int64_t a, int64_t b)
{
    return static_cast<int64_t>(static_cast<uint64_t>(a) * static_cast<uint64_t>(b));
}

int FloorDiv(int a, int b)
{
    int q = a / b;
    // C++ division truncates toward zero, so a quotient with a remainder and unlike signs is one
    // too high: -3 / 12 gives 0 and becomes -1.
    if ((a % b != 0) && ((a < 0) != (b < 0)))
        --q;
    return q;
}

CString Number(long long value)
{
    return CString(std::to_string(value));
}
} // namespace

int CGregorianDate::GetType() const
{
    return KW_gregoriandat;
}

//
// Reading
//

long long CGregorianDate::GetJulianHour() const
{
    return GetJulianMinute() / 60;
}

int CGregorianDate::GetYear() const
{
    // The cast truncates toward zero, so days -364 to 364 all fall in year 0, and in negative
    // years GetDayOfYear is zero or negative.
    return static_cast<int>(static_cast<double>(GetJulianDay()) / 365.0);
}

int CGregorianDate::GetDayOfYear() const
{
    return static_cast<int>(GetJulianDay() - static_cast<long long>(GetYear()) * nDaysInYear);
}

int CGregorianDate::GetMonthOfYear() const
{
    int rest = GetDayOfYear();
    if (rest < 0)
        return 0;
    int subtractions = 0;
    // Takes off month lengths until the rest turns negative. Day 31 goes to 0, then to -28 after
    // two subtractions, which gives month 1, February. The bound on the count keeps the index
    // inside the table.
    while (rest >= 0 && subtractions < nMonthsInYear)
    {
        rest -= s_MonthLengths[subtractions];
        ++subtractions;
    }
    return subtractions - 1;
}

int CGregorianDate::GetDayOfMonth() const
{
    // Day of year 31 lies in month 1, which has 31 days before it, so the result is 0, the first
    // of February.
    return GetDayOfYear() - static_cast<int>(GetDaysBefore(GetMonthOfYear()));
}

long long CGregorianDate::GetMicrosecondOfDay() const
{
    int64_t const elapsed = static_cast<int64_t>(static_cast<uint64_t>(m_nCount) - static_cast<uint64_t>(nZeroPoint));
    // Before the zero point the remainder is negative; its absolute value is the time counted
    // backwards from there, which SetFromParts puts back with the same sign.
    return std::llabs(elapsed % D);
}

int CGregorianDate::GetMinuteOfHour() const
{
    // At 01:02:03 the count is 3,723,000,000; taking off the full hour leaves 123,000,000, which
    // is 2 whole minutes.
    return static_cast<int>((GetMicrosecondOfDay() % 3600000000LL) / 60000000LL);
}

int CGregorianDate::GetSecondOfMinute() const
{
    return static_cast<int>((GetMicrosecondOfDay() % 60000000LL) / 1000000LL);
}

int CGregorianDate::GetMilisecondOfSecond() const
{
    return static_cast<int>((GetMicrosecondOfDay() % 1000000LL) / 1000LL);
}

int CGregorianDate::GetTotalMonths() const
{
    return GetYear() * nMonthsInYear + GetMonthOfYear();
}

int CGregorianDate::GetTotalDays() const
{
    return GetYear() * nDaysInYear + GetDayOfYear();
}

int CGregorianDate::GetDaysInMonth(int month)
{
    if (month < 0 || month >= nMonthsInYear)
        return 0;
    return s_MonthLengths[month];
}

// Months beyond December go on into the following years, so a month read from a file
// never reads outside the table; counted in 64 bits, so no month number overflows.
long long CGregorianDate::GetDaysBefore(int month)
{
    if (month <= 0)
        return 0;
    // Month 14 gives one whole year plus 31 + 28 days, the start of March in the following year.
    long long days = static_cast<long long>(month / nMonthsInYear) * nDaysInYear;
    for (int i = 0; i < month % nMonthsInYear; ++i)
        days += s_MonthLengths[i];
    return days;
}

//
// Setting
//

void CGregorianDate::SetFromParts(int year, long long days)
{
    // The sign applies to the whole offset, so in a negative year the days and the time also run
    // backwards: year -2 with 10 days lies 740 days before the zero point.
    int64_t const sign = year < 0 ? -1 : 1;
    // Widened before negating, because the lowest int has no positive counterpart in 32 bits.
    int64_t const magnitude = year < 0 ? -static_cast<int64_t>(year) : static_cast<int64_t>(year);
    int64_t const allDays = WrapAdd(WrapMul(magnitude, nDaysInYear), days);
    // Must be worked out before m_nCount is assigned, since the time of day comes from the old
    // count; this is how every setter keeps the time.
    int64_t const offset = WrapAdd(WrapMul(allDays, D), GetMicrosecondOfDay());
    m_nCount = WrapAdd(nZeroPoint, WrapMul(sign, offset));
}

void CGregorianDate::SetYear(int year)
{
    SetFromParts(year, GetDayOfYear());
}

void CGregorianDate::SetMonth(int month)
{
    // The day of the month is carried over unclamped: 31 January (day 30) set to month 1 becomes
    // day of year 61, which is 3 March.
    SetFromParts(GetYear(), GetDaysBefore(month) + GetDayOfMonth());
}

void CGregorianDate::SetDay(int day)
{
    SetFromParts(GetYear(), GetDaysBefore(GetMonthOfYear()) + day);
}

void CGregorianDate::AddMonths(int months)
{
    long long const wide = static_cast<long long>(GetMonthOfYear()) + months;
    // Clamped so that the month sum stays an int; such dates lie far beyond any calendar use.
    int const a = static_cast<int>(wide < -2000000000LL ? -2000000000LL : (wide > 2000000000LL ? 2000000000LL : wide));
    // Flooring keeps the month within 0 to 11: month 10 plus 3 is 13, so one year on and month 1;
    // month 2 minus 5 is -3, so one year back and month 9.
    int const years = FloorDiv(a, nMonthsInYear);
    int const month = a - nMonthsInYear * years;
    if (a >= -11 && a <= -1)
        m_nCount = WrapAdd(m_nCount, -nDaysInYear * D);
    else if (a < 0 || a >= nMonthsInYear)
        SetYear(GetYear() + years);
    // Comes after the year step, because SetMonth rebuilds the date from the year it finds in the
    // count.
    SetMonth(month);
}

//
// Names and text
//

CText CGregorianDate::GetMonthString(EMonthFormat format) const
{
    // GetMonthOfYear stays within 0 to 11, even for a negative day of year, so the tables need no
    // check here.
    int const month = GetMonthOfYear();
    char const* key = format == MONTHFORMAT_FULL ? s_MonthKeys[month] : s_MonthShortKeys[month];
    return CCreateText(__FILE__, __LINE__)(key);
}

CText CGregorianDate::GetDayString(EMonthFormat format) const
{
    // Day 1 gives 0, Monday, and day 7 gives 6, Sunday. Day 0 gives -1, which would index before
    // the table and so answers an empty text.
    long long const weekday = (GetJulianDay() - 1) % 7;
    if (weekday < 0)
        return CCreateText(__FILE__, __LINE__)(CString());
    char const* key = format == MONTHFORMAT_FULL ? s_DayKeys[weekday] : s_DayShortKeys[weekday];
    return CCreateText(__FILE__, __LINE__)(key);
}

CString CGregorianDate::GetString(CString const& format, STextFormatCondition condition) const
{
    std::string const codes = format.GetString();
    std::string result;
    std::size_t i = 0;
    while (i < codes.size())
    {
        // White space only separates codes and is not copied; the code "w" puts a space into the
        // result. "h : min" at five past nine gives "9:5", as numbers are not padded.
        while (i < codes.size() && std::isspace(static_cast<unsigned char>(codes[i])))
            ++i;
        std::size_t const start = i;
        while (i < codes.size() && !std::isspace(static_cast<unsigned char>(codes[i])))
            ++i;
        // Reached when only white space was left, so no empty word is handled.
        if (i == start)
            break;
        std::string const word = codes.substr(start, i - start);
        // Each code in lower case or in upper case.
        auto is = [&word](char const* lower) {
            std::string upper(lower);
            for (char& c : upper)
                c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
            // Mixed case does not match: "Min" is no code and is copied as it stands.
            return word == lower || word == upper;
        };
        long long const hour = GetMicrosecondOfDay() / 3600000000LL;
        if (is("y"))
            result += Number(std::llabs(static_cast<long long>(GetYear()))).GetString();
        else if (is("m"))
            result += Number(GetMonthOfYear()).GetString();
        else if (is("mw"))
            result += GetMonthString(MONTHFORMAT_FULL).GetString(condition).GetString();
        else if (is("mws"))
            result += GetMonthString(MONTHFORMAT_SHORT).GetString(condition).GetString();
        else if (is("d"))
            result += Number(GetDayOfMonth() + 1).GetString();
        else if (is("dw"))
            result += GetDayString(MONTHFORMAT_FULL).GetString(condition).GetString();
        else if (is("dws"))
            result += GetDayString(MONTHFORMAT_SHORT).GetString(condition).GetString();
        else if (is("e"))
            result += GetYear() < 0 ? "BC" : "AD";
        else if (is("h"))
            result += Number(hour).GetString();
        else if (is("min"))
            result += Number(GetMinuteOfHour()).GetString();
        else if (is("sec"))
            result += Number(GetSecondOfMinute()).GetString();
        else if (is("mil"))
            result += Number(GetMilisecondOfSecond()).GetString();
        else if (is("mic"))
            result += Number(GetMicrosecondOfDay() % 1000).GetString();
        else if (is("p"))
            result += hour <= 12 ? "AM" : "PM";
        else if (is("w"))
            result += " ";
        else
            result += word;
    }
    return CString(result);
}

//
// Persistence
//

void CGregorianDate::WriteMembers(CWriter& writer)
{
    if (writer.IsBinary())
    {
        // The unsigned copy splits into two halves without sign extension; a count of -1 writes
        // 0xFFFFFFFF twice. The lower half goes first because ReadMember builds the count when the
        // upper one arrives.
        uint64_t const count = static_cast<uint64_t>(m_nCount);
        writer.Write(KW_lower, static_cast<unsigned int>(count & 0xFFFFFFFFu));
        writer.Write(KW_upper, static_cast<unsigned int>(count >> 32));
        return;
    }
    // The text form holds the date alone, without the time of day.
    writer.Write(KW_year, GetYear());
    writer.Write(KW_month, GetMonthOfYear());
    writer.Write(KW_day, GetDayOfMonth());
}

void CGregorianDate::ReadMember(CReader& reader, int token)
{
    // A value that does not convert keeps the date's own.
    switch (token)
    {
    // The year, month and day keys each change the date at once, so a later key works on the
    // result of the earlier ones.
    case KW_year:
    {
        int year = GetYear();
        reader.Read(year);
        SetYear(year);
        break;
    }
    case KW_month:
    {
        int month = GetMonthOfYear();
        reader.Read(month);
        SetMonth(month);
        break;
    }
    case KW_day:
    {
        int day = GetDayOfMonth();
        reader.Read(day);
        SetDay(day);
        break;
    }
    case KW_lower:
    {
        // Only held here; the date does not change until the upper half is read.
        unsigned int lower = m_nReadLower;
        reader.Read(lower);
        m_nReadLower = lower;
        break;
    }
    case KW_upper:
    {
        unsigned int upper = m_nReadUpper;
        reader.Read(upper);
        m_nReadUpper = upper;
        // Widened before the shift, since shifting a 32-bit value by 32 is undefined.
        m_nCount = static_cast<int64_t>((static_cast<uint64_t>(m_nReadUpper) << 32) | m_nReadLower);
        break;
    }
    default:
        // Other keys are ignored; a block value is skipped so reading stays in step.
        reader.SkipToken();
        break;
    }
}
