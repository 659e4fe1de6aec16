/*
 * Converts between an int and its roman text: the constructor appends letters to itself as a
 * string, while IsRoman and GetArabic read them back through LetterValue, whose 0 marks a foreign
 * character.
 */
#include "engine/foundation/roman.h"

namespace
{
int LetterValue(char c)
{
  switch (c)
  {
  case 'I': return 1;
  case 'V': return 5;
  case 'X': return 10;
  case 'L': return 50;
  default: return 0;
  }
}
} // namespace

CRomanNumeral::CRomanNumeral(int n)
{
  while (n > 0)
  {
    // 94 gives "L", then 44 gives "XL", then 4 gives "IV".
    if (n >= 50) { *this += "L"; n -= 50; }
    else if (n >= 40) { *this += "XL"; n -= 40; }
    else if (n >= 10) { *this += "X"; n -= 10; }
    else if (n == 9) { *this += "IX"; break; }
    else if (n >= 5) { *this += "V"; n -= 5; }
    else if (n == 4) { *this += "IV"; break; }
    else { *this += "I"; n -= 1; }
  }
}

bool CRomanNumeral::IsRoman() const
{
  for (int i = 0; i < GetSize(); ++i)
    if (LetterValue((*this)[i]) == 0)
      return false;
  return true;
}

int CRomanNumeral::GetArabic() const
{
  int total = 0;
  int previous = 0;
  for (int i = 0; i < GetSize(); ++i)
  {
    int value = LetterValue((*this)[i]);
    if (value == 0)
      break;
    total += value;
    // "XL" sums 10, then 60, less 20: 40.
    if (previous < value)
      total -= 2 * previous;
    previous = value;
  }
  return total;
}
