#pragma once
// Roman numerals for the ordinal numbers of rulers. Only the letters L, X, V and I are used:
// there is no letter for 100 or 500, so 90 is written "LXL" and 100 "LL".

#include "engine/foundation/string.h"

class CRomanNumeral : public CString
{
public:
  // The numeral of n; n <= 0 gives the empty text.
  explicit CRomanNumeral(int n);
  // A numeral given as text, as read from a name.
  explicit CRomanNumeral(CString const& text) : CString(text) {}

  // Every character is one of I, V, X and L (the empty text counts as roman).
  bool IsRoman() const;
  // The value of the numeral, read up to the first character that is no numeral letter: a
  // letter following a smaller one subtracts that one twice ("IV" is 4, "LXL" 90). 0 when the
  // first character is no numeral letter.
  int GetArabic() const;
};
