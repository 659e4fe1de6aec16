/*
 * Keeps one entry per pair of province and country, filled by Gather on the first Get, adjusted by
 * AddStrength and dropped by Forget.
 */
#include "game/military/attritiontally.h"

#include "game/country/country.h"
#include "game/map/province.h"
#include "game/military/unitlist.h"

CAttritionTally::STerms CAttritionTally::Gather(CProvince const* province, CCountryTag const& tag)
{
  STerms terms;
  terms.landStrength = province->GetUnits().GetTotalLandStrength();
  terms.attrition = province->GetAppliedAttrition(tag);
  CCountry const* country = tag.GetCountry();
  // A modifier of -0.25 gives 0.75; a tag without a country gives plain 1.
  terms.factor = CFixedPoint(1) + (country != nullptr ? country->GetGlobalModifier().GetValue(MT_land_attrition) : CFixedPoint());
  terms.supply = CFixedPoint(province->GetSupplyLimit(tag).GetTruncated());
  terms.maximum = CFixedPoint(province->GetMaxAttrition());
  return terms;
}

// The reference points into the vector, so a later Get that adds an entry, or a Forget, can
// invalidate it.
CAttritionTally::STerms const& CAttritionTally::Get(CProvince const* province, CCountryTag const& tag)
{
  for (SEntry const& entry : m_Entries)
    if (entry.province == province && entry.tag == tag)
      return entry.terms;
  m_Entries.push_back(SEntry{province, tag, Gather(province, tag)});
  return m_Entries.back().terms;
}

void CAttritionTally::AddStrength(CProvince const* province, CFixedPoint change)
{
  // Entries of other countries change too, since the strength counts every owner's armies.
  for (SEntry& entry : m_Entries)
    if (entry.province == province)
      entry.terms.landStrength += change;
}

void CAttritionTally::Forget(CProvince const* province)
{
  for (size_t i = 0; i < m_Entries.size();)
    if (m_Entries[i].province == province)
    {
      // The last entry fills the gap and i stays put, so the moved entry is tested as well.
      m_Entries[i] = m_Entries.back();
      m_Entries.pop_back();
    }
    else
      ++i;
}
