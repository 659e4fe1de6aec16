// Whether a country is at war with another: the countries it is at war with are listed in its
// at-war list (the war status update keeps it).
#include "game/country/country.h"

bool CCountry::HasWarWith(CCountryTag const& tag) const
{
  return m_AtWarWith.Contains(tag);
}
