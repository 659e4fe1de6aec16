// A country's standing: its prestige, held between -1 and +1.
#include "game/country/country.h"

#include <algorithm>

void CCountry::AddPrestige(CFixedPoint amount)
{
  m_Prestige = std::clamp(m_Prestige + amount, CFixedPoint(-1), CFixedPoint(1));
}
