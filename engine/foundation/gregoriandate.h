#pragma once
// The calendar of the game over engine time.
//
// Years are exactly 365 days with the month lengths of a common year and no leap
// days; years before the zero point are negative and mirror the positive ones
// (s * (|year| * 365 + day) days from Z). Months and days of the month count from 0
// everywhere except in the display format, which adds 1 to the day. Month and
// weekday names come from the localisation tables ("January", "Mon", ...).
//
// In the text encoding a date is year, month and day (the time of day is dropped);
// in the binary encoding it is the count's two 32-bit halves, lower first, which
// restore it exactly.

#include <cstdint>

#include "engine/foundation/date.h"
#include "engine/foundation/text.h"

class CGregorianDate : public CDate
{
public:
    enum EMonthFormat
    {
        MONTHFORMAT_FULL = 0, // "January"; any other value is the short form "Jan"
        MONTHFORMAT_SHORT = 1
    };

    // Microseconds per day, despite the name.
    static constexpr long long nMySecondsInDay = 86400000000LL;
    // Microseconds per minute.
    static constexpr long long nMySecondsInMinute = 60000000LL;
    static constexpr int nDaysInYear = 365;
    static constexpr int nMonthsInYear = 12;

    // The zero point: year 0, month 0, day 0, 0:00.
    CGregorianDate() : CGregorianDate(nZeroPoint) {}
    explicit CGregorianDate(long long count) : CDate(count), m_nReadLower(0), m_nReadUpper(0) {}
    CGregorianDate(CGregorianDate const& other) = default;
    CGregorianDate& operator=(CGregorianDate const& other) = default;
    ~CGregorianDate() override = default;

    // The keyword id of "gregoriandat".
    virtual int GetType() const;

    void WriteMembers(CWriter& writer) override;
    void ReadMember(CReader& reader, int token) override;

    // Divisions truncate toward zero.
    // Wraps for counts far from the zero point rather than overflowing.
    long long GetJulianMinute() const
    {
        int64_t const elapsed =
            static_cast<int64_t>(static_cast<uint64_t>(m_nCount) - static_cast<uint64_t>(nZeroPoint));
        return elapsed / 1000 / 1000 / 60;
    }
    long long GetJulianHour() const;
    long long GetJulianDay() const { return GetJulianMinute() / 60 / 24; }
    int GetYear() const;
    int GetDayOfYear() const;   // 0 to 364; negative before the zero point's first day
    int GetMonthOfYear() const; // 0 to 11
    int GetDayOfMonth() const;  // from 0
    long long GetMicrosecondOfDay() const;
    int GetMinuteOfHour() const;
    int GetSecondOfMinute() const;
    int GetMilisecondOfSecond() const;
    int GetTotalMonths() const; // year * 12 + month
    int GetTotalDays() const;   // year * 365 + day of year

    // No setter checks its argument's range.
    void SetYear(int year);   // keeps day of year and time of day
    void SetMonth(int month); // keeps year, day of month and time of day
    void SetDay(int day);     // keeps year, month and time of day
    void AddMonths(int months);

    // Days of a month (0 to 11); the length of the month before the first month is 0.
    static int GetDaysInMonth(int month);

    CText GetMonthString(EMonthFormat format) const;
    // The weekday of day - 1 (0 Monday); day 0 and earlier give the empty key's text.
    CText GetDayString(EMonthFormat format) const;

    using CDate::GetString;
    // The date written by the space-separated codes of the format ("dw w d , w mw w y").
    CString GetString(CString const& format, STextFormatCondition condition) const;

private:
    // Days of the months before the month, 0 to 11.
    static long long GetDaysBefore(int month);
    // Z + s * (days * D + microsecond of day), s negative for a negative year.
    void SetFromParts(int year, long long dayOfYear);

    uint32_t m_nReadLower; // halves of the count while reading the binary encoding
    uint32_t m_nReadUpper;
};
