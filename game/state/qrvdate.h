#pragma once
// The game's calendar date: the engine's Gregorian date (365-day years, months and days
// counted from 0) with the text forms that saves, history files, commands and the interface
// use. The save form is year.month.day with month and day counted from 1 and no leading
// zeros ("900.5.29"); reading also takes a lower-case month tag in the middle ("900.may.29").
//
// Three marker dates stand for "before all time" (an unset date), the start and the end of
// time; each is built from its text on first use.

#include "engine/foundation/gregoriandate.h"
#include "engine/foundation/string.h"

class CQRVDate : public CGregorianDate
{
public:
  // 1 January of year 1, written "1.1.1": one year of days after the zero point. The passes
  // compare dates with a default one every day.
  CQRVDate() : CGregorianDate(nZeroPoint + nDaysInYear * nMySecondsInDay) {}
  // The date of an engine time value (microseconds).
  explicit CQRVDate(long long count) : CGregorianDate(count) {}
  // The zero point (0.1.1) moved to the date the text names; a text that does not parse
  // leaves 0.1.1.
  explicit CQRVDate(CString const& text);
  CQRVDate(CQRVDate const& other) = default;
  CQRVDate& operator=(CQRVDate const& other) = default;
  ~CQRVDate() override = default;

  // Three parts split at "."; the month a number from 1 or a lower-case tag ("jan" .. "dec").
  // Anything else leaves the date as it was. Day and month ranges are not checked.
  void SetFromString(CString text) override;
  // SetFromString, but false (the date as it was) when the text's year is a number the date
  // cannot hold: such a year would come back as another date.
  bool SetFromStringInRange(CString const& text);

  // "900.5.29"
  CString GetQrvString() const;
  // "900_05_29": for file names.
  CString GetDashQrvString() const;
  // "29 May, 900", with the month's name in the user's language.
  CString GetLongQRVString() const;
  // "900 May 29"
  CString GetLongQRVStringYearFirst() const;

  // 0 to 11 for the month tag equal to the text (case included), -1 for any other text.
  static int MapMonth(CString const& text);

  // "-1.1.1", "2.1.1", "9999.1.1".
  static CQRVDate const& InitTime();
  static CQRVDate const& StartOfTime();
  static CQRVDate const& EndOfTime();

  // One day later.
  void AddDay() { *this += nMySecondsInDay; }
};
