/*
 * Reaches the country database for whatever a tag does not hold itself: its record, cached name
 * and adjective. The enemy test resolves one tag and walks the list against it.
 */
#include "game/country/countrytag.h"

#include <cstring>

#include "game/country/country.h"
#include "game/country/countrydatabase.h"

CCountryTag::CCountryTag() : m_Letters{'-', '-', '-', '\0'}, m_nIndex(0) {}

CCountryTag::CCountryTag(char const* text, int index) : m_nIndex(index)
{
  // A shorter text (none comes from the database) is padded with NULs rather than overrun.
  int n = 0;
  for (; n < 3 && text != nullptr && text[n] != '\0'; ++n)
    m_Letters[n] = text[n];
  for (; n < 4; ++n)
    m_Letters[n] = '\0';
}

std::vector<CCountry*> const* CCountryTag::s_pRecords = nullptr;

CCountry* CCountryTag::GetCountryCreating() const
{
  return CCountryDataBase::AccessInstance()->GetCountry(*this);
}

CString CCountryTag::GetName() const
{
  return CCountryDataBase::GetName(*this);
}

CString CCountryTag::GetAdjective() const
{
  return CCountryDataBase::GetAdjective(*this);
}

bool CCountryList::IsEnemy(CCountryTag const& tag) const
{
  // Resolved once for the whole walk and used without a null check, so the tag must lead to a
  // record.
  CCountry* country = tag.GetCountry();
  for (CCountryTag const& listed : *this)
    if (country->IsEnemy(listed))
      return true;
  return false;
}
