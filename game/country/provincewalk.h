#pragma once
// A walk over a list of province ids that asks the memory ahead for what the monthly sums
// read. The provinces lie scattered over the heap and the monthly pass meets each first in
// such a walk: visited one by one, every province would wait for its record, then for its
// values. The walk takes the provinces a stretch at a time: it finds them all and asks for
// their records, then (when asked) for their values, so that the lines arrive together, and
// then visits them. The hints change nothing; the provinces are visited in the list's order,
// and ids that name no province are skipped, as CCountry::FindProvince gives none for them.
// The visit must leave the list as it is: the walk holds its place in it.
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
  CCurrentGameState const* state = CCurrentGameState::GetInstance();
  if (state == nullptr)
    return;
  int const provinces = state->GetMaxNumberOfProvinces();
  // A country's lists are short: most fit one stretch. The line fill buffers of a core take
  // about this many misses at once.
  constexpr int STRETCH = 16;
  CProvince* stretch[STRETCH];
  auto lead = ids.begin();
  auto const end = ids.end();
  while (lead != end)
  {
    int found = 0;
    for (; lead != end && found < STRETCH; ++lead)
      if (CProvince* province = *lead >= 0 && *lead < provinces ? state->GetProvince(*lead) : nullptr)
      {
        province->PrefetchRecord();
        stretch[found++] = province;
      }
    if (hints == EProvinceHints::RECORDS_AND_VALUES)
      for (int i = 0; i < found; ++i)
        stretch[i]->PrefetchValues();
    for (int i = 0; i < found; ++i)
      visit(stretch[i]);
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
