// A country's standing: its prestige, held between -1 and +1.
#include "game/country/country.h"

#include <algorithm>

#include "game/country/countrytext.h"

void CCountry::AddPrestige(CFixedPoint amount)
{
  m_Prestige = std::clamp(m_Prestige + amount, CFixedPoint(-1), CFixedPoint(1));
}

void CCountry::AddBadboy(CFixedPoint amount)
{
  SetBadboy(m_Badboy + amount);
}

CString CCountry::GetBadboyDescription()
{
  CFixedPoint const share = m_Badboy / GetBadboyLimit();
  int32_t const bounds[] = {10, 100, 200, 400, 600, 800, 1000, 1200, 1400};
  int digit = 0;
  while (digit < 9 && share >= CFixedPoint::FromRaw(bounds[digit]))
    ++digit;
  CString const key = (IsLocalPlayer() ? "BADBOY" : "BADBOYOTHER") + CString(digit);
  return GetLocalisedText(key);
}

CString CCountry::GetPrestigeDescription()
{
  int32_t const bounds[] = {900, 700, 500, 300, 100, -100, -300, -500, -700, -800};
  int key = 11;
  for (int32_t bound : bounds)
  {
    if (m_Prestige > CFixedPoint::FromRaw(bound))
      break;
    --key;
  }
  return GetLocalisedText("bg_prestige_" + CString(key));
}
