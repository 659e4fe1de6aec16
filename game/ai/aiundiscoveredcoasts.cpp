/*
 * Answers from a per-country record while its saved inputs all still match, and otherwise rescans
 * the range and overwrites that record, so callers get a view into static storage.
 */
#include "game/ai/aiundiscoveredcoasts.h"

#include <cstddef>
#include <vector>

#include "game/ai/aikeptbycountry.h"
#include "game/ai/aiseacoasts.h"
#include "game/country/countrytag.h"
#include "game/map/province.h"

namespace
{
struct SKept
{
  bool read = false;
  CAISeaCoasts const* coasts = nullptr;
  unsigned coastsRead = 0;
  unsigned discovery = 0;
  bool terraIncognita = false;
  int first = 0;
  int end = 0;
  std::vector<int> seas;
};
} // namespace

std::span<int const> CAIUndiscoveredCoasts::Of(CCountryTag const& tag, CAISeaCoasts const& coasts, int first, int end)
{
  static std::vector<SKept> s_Kept;  // by country index
  SKept* const record = KeptForCountry(s_Kept, tag);
  if (record == nullptr)
    return {};
  SKept& kept = *record;
  unsigned const discovery = CProvince::GetDiscoveryVersion(tag);
  // The address alone would miss the same coasts object being read again, so its read count is
  // compared too. A range differing at either end also forces a rescan.
  if (kept.read && kept.coasts == &coasts && kept.coastsRead == coasts.GetReadCount() && kept.discovery == discovery &&
      kept.terraIncognita == CProvince::s_bTI && kept.first == first && kept.end == end)
    return kept.seas;
  kept.read = true;
  kept.coasts = &coasts;
  kept.coastsRead = coasts.GetReadCount();
  kept.discovery = discovery;
  kept.terraIncognita = CProvince::s_bTI;
  kept.first = first;
  kept.end = end;
  kept.seas.clear();
  for (int id = first; id < end; ++id)
    for (CProvince const* land : coasts.GetLand(id))
      if (!land->IsDiscovered(tag))
      {
        kept.seas.push_back(id);
        // One undiscovered province is enough; stopping here lists each sea once, however many
        // such provinces it touches.
        break;
      }
  return kept.seas;
}
