/*
 * Converts dates between the engine's 0-based months and days and the 1-based text forms. Reading
 * goes through SetFromString, which the text constructor, the range-checked reader and the marker
 * dates share; the writers add the 1 back that it takes off.
 */
#include "game/state/qrvdate.h"

#include <cerrno>
#include <climits>
#include <cstdlib>

#include "engine/foundation/array.h"

namespace
{
char const* const s_MonthTags[12] = {"jan", "feb", "mar", "apr", "may", "jun",
                                     "jul", "aug", "sep", "oct", "nov", "dec"};

CString TwoDigits(int value)
{
  CString text(value);
  return value >= 0 && value < 10 ? CString("0") + text : text;
}

CString MonthName(CQRVDate const& date)
{
  return date.GetMonthString(CGregorianDate::MONTHFORMAT_FULL).GetString(STextFormatCondition());
}
} // namespace

CQRVDate::CQRVDate(CString const& text) : CGregorianDate()
{
  SetFromString(text);
}

void CQRVDate::SetFromString(CString text)
{
  CArray<CString> const parts = text.Split('.');
  if (parts.GetSize() != 3)
    return;
  int const year = parts[0].GetInt();
  int const day = parts[2].GetInt() - 1;
  // "900.5.29" becomes year 900, month 4, day 28. A month that reads as 0 is looked up as a tag,
  // and one that matches none leaves the date untouched, because nothing is set before this check.
  int month = parts[1].GetInt();
  if (month != 0)
    --month;
  else
    month = MapMonth(parts[1]);
  if (month < 0)
    return;
  SetYear(year);
  SetMonth(month);
  SetDay(day);
}

bool CQRVDate::SetFromStringInRange(CString const& text)
{
  CArray<CString> const parts = text.Split('.');
  if (parts.GetSize() == 3)
  {
    char const* digits = parts[0].GetCharPtr();
    char* end = nullptr;
    // strtoll sets errno on overflow but does not clear it on success, so an old ERANGE would
    // otherwise reject a good year.
    errno = 0;
    long long const year = std::strtoll(digits, &end, 10);
    // A year without digits skips the range test. True therefore means only that no year was out
    // of range, not that the text was parsed.
    if (end != digits)
    {
      if (errno == ERANGE || year < INT_MIN || year > INT_MAX)
        return false;
      // The first and the last day of the year must both be dates of that year.
      CQRVDate first;
      first.SetYear(static_cast<int>(year));
      CQRVDate last(first);
      last.SetDay(364);
      if (first.GetYear() != year || last.GetYear() != year)
        return false;
    }
  }
  SetFromString(text);
  return true;
}

CString CQRVDate::GetQrvString() const
{
  return CString(GetYear()) + "." + CString(GetMonthOfYear() + 1) + "." + CString(GetDayOfMonth() + 1);
}

CString CQRVDate::GetDashQrvString() const
{
  return CString(GetYear()) + "_" + TwoDigits(GetMonthOfYear() + 1) + "_" + TwoDigits(GetDayOfMonth() + 1);
}

CString CQRVDate::GetLongQRVString() const
{
  return CString(GetDayOfMonth() + 1) + " " + MonthName(*this) + ", " + CString(GetYear());
}

CString CQRVDate::GetLongQRVStringYearFirst() const
{
  return CString(GetYear()) + " " + MonthName(*this) + " " + CString(GetDayOfMonth() + 1);
}

int CQRVDate::MapMonth(CString const& text)
{
  for (int month = 0; month < 12; ++month)
    if (text == CString(s_MonthTags[month]))
      return month;
  return -1;
}

CQRVDate const& CQRVDate::InitTime()
{
  static CQRVDate const date(CString("-1.1.1"));
  return date;
}

CQRVDate const& CQRVDate::StartOfTime()
{
  static CQRVDate const date(CString("2.1.1"));
  return date;
}

CQRVDate const& CQRVDate::EndOfTime()
{
  static CQRVDate const date(CString("9999.1.1"));
  return date;
}
