#include "engine/lobby/metaserverdate.h"

#include <sstream>
#include <string>

namespace
{
// The leading decimal integer of the characters from first to last (exclusive; -1: the end), as
// a formatted stream reads it; 0 when there is none.
int32_t LeadingInteger(std::string const& text, int first, int last)
{
  if (first < 0)
    first = 0;
  if (first > static_cast<int>(text.size()))
    return 0;
  std::string const part =
    last < 0 || last < first ? text.substr(static_cast<size_t>(first)) : text.substr(static_cast<size_t>(first), static_cast<size_t>(last - first));
  std::istringstream stream(part);
  int32_t value = 0;
  if (!(stream >> value))
    return 0;
  return value;
}

int FindFrom(std::string const& text, char c, int from)
{
  size_t const at = text.find(c, from < 0 ? 0 : static_cast<size_t>(from));
  return at == std::string::npos ? -1 : static_cast<int>(at);
}

std::string TwoDigits(int32_t value)
{
  return (value <= 9 ? "0" : "") + std::to_string(value);
}
}

CMetaserverDate::CMetaserverDate(CString const& text)
{
  std::string const& s = text.GetStdString();
  // A separator not found stands at -1: the field before it runs to the end, the one after it
  // starts at the first character.
  int const p1 = FindFrom(s, '-', 0);
  int const p2 = FindFrom(s, '-', p1 + 1);
  int const p3 = FindFrom(s, ' ', 0);
  int const p4 = FindFrom(s, ':', 0);
  int const p5 = FindFrom(s, ':', p4 + 1);
  m_nYear = LeadingInteger(s, 0, p1);
  m_nMonth = LeadingInteger(s, p1 + 1, p2);
  m_nDay = LeadingInteger(s, p2 + 1, p3);
  m_nHour = LeadingInteger(s, p3 + 1, p4);
  m_nMinute = LeadingInteger(s, p4 + 1, p5);
}

CString CMetaserverDate::GetString() const
{
  return CString(std::to_string(m_nYear) + "-" + TwoDigits(m_nMonth) + "-" + TwoDigits(m_nDay) + " " +
                 TwoDigits(m_nHour) + ":" + TwoDigits(m_nMinute));
}
