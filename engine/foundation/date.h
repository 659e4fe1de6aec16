#pragma once
// A point in engine time: one signed 64-bit count of microseconds.
//
// The count's zero point Z lies in the middle of the 64-bit range so that dates
// long before and after it are representable; a date's elapsed time is count - Z.
// Calendars (CGregorianDate) lay years, months and days over the count.

#include <cstdint>

#include "engine/foundation/persistent.h"
#include "engine/foundation/string.h"

class CDate : public CPersistent
{
public:
    // Year 0, day 0, 0:00 of every calendar laid over the count.
    static constexpr int64_t nZeroPoint = 0x3FFFFFFFFFFFFFFFLL;

    // Dates are made, moved and dropped by the thousand every day: the plain members are
    // defined here, so that they compile away.
    explicit CDate(long long count) : m_nCount(count) {}
    CDate(CDate const& other) = default;
    CDate& operator=(CDate const& other) = default;
    ~CDate() override = default;

    // A text form of the date; none here.
    virtual CString GetString(CString format);
    // Sets the date from its text form; nothing here.
    virtual void SetFromString(CString text);

    // Microseconds, Z being the calendar's zero point.
    long long GetCount() const { return m_nCount; }
    void SetCount(long long count) { m_nCount = count; }
    // count - Z: negative before the zero point.
    long long GetElapsed() const { return m_nCount - nZeroPoint; }

    // Moves the date by a number of microseconds (a day is CGregorianDate::nMySecondsInDay).
    // Counts come from saves and peers; moving one past the ends wraps rather than overflows.
    CDate& operator+=(long long microseconds)
    {
        m_nCount = static_cast<int64_t>(static_cast<uint64_t>(m_nCount) + static_cast<uint64_t>(microseconds));
        return *this;
    }
    CDate& operator-=(long long microseconds)
    {
        m_nCount = static_cast<int64_t>(static_cast<uint64_t>(m_nCount) - static_cast<uint64_t>(microseconds));
        return *this;
    }

    bool operator==(CDate const& other) const { return m_nCount == other.m_nCount; }
    bool operator!=(CDate const& other) const { return m_nCount != other.m_nCount; }
    bool operator<(CDate const& other) const { return m_nCount < other.m_nCount; }
    bool operator<=(CDate const& other) const { return m_nCount <= other.m_nCount; }
    bool operator>(CDate const& other) const { return m_nCount > other.m_nCount; }
    bool operator>=(CDate const& other) const { return m_nCount >= other.m_nCount; }

protected:
    int64_t m_nCount; // microseconds
};
