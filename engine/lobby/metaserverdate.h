#pragma once
// The lobby's date and time of a game: year, month, day, hour and minute, no seconds, with the
// text form "2008-03-05 07:04" that the lobby's messages and the host's games tables carry.

#include <cstdint>

#include "engine/foundation/string.h"

class CMetaserverDate
{
public:
  CMetaserverDate() = default;
  CMetaserverDate(int32_t year, int32_t month, int32_t day, int32_t hour, int32_t minute)
    : m_nYear(year), m_nMonth(month), m_nDay(day), m_nHour(hour), m_nMinute(minute)
  {
  }
  // Parses the text form; what it does not find reads as 0, seconds after the minute are dropped.
  explicit CMetaserverDate(CString const& text);

  CString GetString() const;

  int32_t GetYear() const { return m_nYear; }
  int32_t GetMonth() const { return m_nMonth; }
  int32_t GetDay() const { return m_nDay; }
  int32_t GetHour() const { return m_nHour; }
  int32_t GetMinute() const { return m_nMinute; }

private:
  int32_t m_nYear = 0;
  int32_t m_nMonth = 0;
  int32_t m_nDay = 0;
  int32_t m_nHour = 0;
  int32_t m_nMinute = 0;
};
