#pragma once
// A walk over a list of province ids that asks the memory ahead for what the monthly sums
// read. The provinces lie scattered over the heap and the monthly pass meets each first in
// such a walk: without the hints every province waits for its record, then for its values.
// The record of the province two ahead and (when asked) the values of the one ahead are
// asked for while the present one is visited. The hints change nothing; the provinces are visited in the
// list's order, and ids that name no province are skipped, as CCountry::FindProvince gives
// none for them. The visit must leave the list as it is: the walk holds its next nodes.
#include <cstring>

#include "engine/foundation/list.h"
#include "game/map/province.h"
#include "game/state/gamestate.h"

// What a walk asks for ahead: a walk that reads no modifier values, or one that follows a
// walk over the same provinces that asked for them already, needs the records only.
enum class EProvinceHints
{
  RECORDS,
  RECORDS_AND_VALUES
};

template <class Visit>
void WalkProvincesAhead(CList<int> const& ids, EProvinceHints hints, Visit visit)
{
  bool const values = hints == EProvinceHints::RECORDS_AND_VALUES;
  CCurrentGameState const* state = CCurrentGameState::GetInstance();
  if (state == nullptr)
    return;
  int const provinces = state->GetMaxNumberOfProvinces();
  auto lead = ids.begin();
  auto const end = ids.end();
  // The next province of the list whose record has not been asked for yet, or null.
  auto fetch = [state, provinces, &lead, &end]() -> CProvince* {
    for (; lead != end; ++lead)
      if (CProvince* province = *lead >= 0 && *lead < provinces ? state->GetProvince(*lead) : nullptr)
      {
        ++lead;
        province->PrefetchRecord();
        return province;
      }
    return nullptr;
  };
  CProvince* present = fetch();
  CProvince* next = fetch();
  if (values && present != nullptr)
    present->PrefetchValues();
  while (present != nullptr)
  {
    CProvince* const afterNext = fetch();
    if (values && next != nullptr)
      next->PrefetchValues();
    visit(present);
    present = next;
    next = afterNext;
  }
}

// The records of the owners and controllers met in a walk over one country's provinces: the
// country's own, looked up once, for its tag; CProvince::CountryOf's for any other.
class CHolderRecords
{
public:
  explicit CHolderRecords(CCountryTag const& tag) : m_Tag(tag), m_pCountry(CProvince::CountryOf(tag)) {}

  CCountry* Of(CCountryTag const& tag) const
  {
    // The letters count too: whether a tag names a country depends on them.
    bool const own = tag.GetIndex() == m_Tag.GetIndex() && std::memcmp(tag.GetTag(), m_Tag.GetTag(), 4) == 0;
    return own ? m_pCountry : CProvince::CountryOf(tag);
  }

private:
  CCountryTag m_Tag;
  CCountry* m_pCountry;
};
