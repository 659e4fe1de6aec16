// The country's statuses towards every other country: looked up by the other's index, and
// saved inside the country block, one block per country that owns land, under its letters.
#include "engine/foundation/reader.h"
#include "engine/foundation/writer.h"
#include "game/country/country.h"
#include "game/country/countrydatabase.h"
#include "game/diplomacy/diplomacystatus.h"

void CCountry::WriteDiplomacyBlocks(CWriter& writer)
{
  CCountryDataBase const* database = CCountryDataBase::AccessInstance();
  for (int index = 1; index < m_Diplomacy.GetSize(); ++index)
  {
    CCountry* other = database->FindCountry(index);
    if (other == nullptr || index == m_Tag.GetIndex() || other->GetOwnedProvinces().IsEmpty())
      continue;
    writer.Write(CString(other->GetTag().GetTag()), m_Diplomacy[index]);
  }
}

void CCountry::ReadDiplomacyStatus(CReader& reader, CCountryTag const& tag)
{
  if (CDiplomacyStatus* status = GetRelation(tag))
    reader.Read(*status);
  else
    reader.SkipToken();
}
