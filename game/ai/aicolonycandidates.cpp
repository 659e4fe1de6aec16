/*
 * Answers from a record per country which provinces its colonists could go to, and walks the land
 * again only when something the list depends on has moved. A request compares the stored state,
 * owner version, province count and discovery version with the present ones; on a difference Read
 * merges the two land lists, and the ports and marks are rebuilt from the result. Debug builds
 * also read the list afresh on each request that has a record and abort if the kept one differs.
 */
#include "game/ai/aicolonycandidates.h"

#include <algorithm>
#include <cassert>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "engine/foundation/log.h"
#include "game/ai/aikeptbycountry.h"
#include "game/ai/ailandowners.h"
#include "game/country/countrytag.h"
#include "game/map/province.h"
#include "game/map/provincetemplate.h"
#include "game/rules/gamelog.h"
#include "game/state/gamestate.h"

namespace
{
struct SKept
{
  bool read = false;
  CCurrentGameState const* state = nullptr;
  int ownerVersion = 0;
  int provinces = -1;
  unsigned discovery = 0;
  std::vector<SAIColonyCandidate> candidates;
  std::vector<int> ports;             // the candidates' ids with a port
  std::vector<std::uint8_t> listed;   // by province id
};

// Nobody's land and ours merged by id, each discovered by the country.
void Read(CCurrentGameState const& state, CCountryTag const& tag, std::vector<SAIColonyCandidate>& candidates)
{
  candidates.clear();
  CAILandOwners const& owners = CAILandOwners::Of(state);
  std::vector<int> const& unowned = owners.GetUnownedLand();
  std::span<int const> const ours = owners.GetOwnedBy(tag.GetIndex());
  std::size_t u = 0;
  std::size_t o = 0;
  while (u < unowned.size() || o < ours.size())
  {
    // Both lists must be in ascending id order, as the smaller head is taken each time: nobody's 2
    // and 9 with our 3 give 2, 3, 9. When one list runs out, the other supplies the rest.
    bool const takeUnowned = o == ours.size() || (u < unowned.size() && unowned[u] < ours[o]);
    int const id = takeUnowned ? unowned[u++] : ours[o++];
    CProvince const* province = state.GetProvince(id);
    if (province == nullptr || !province->IsDiscoveredBy(tag))
      continue;
    candidates.push_back({id, province->GetTemplate() != nullptr && province->GetTemplate()->HasPort()});
  }
}

#ifndef NDEBUG
void CheckKept(CCurrentGameState const& state, CCountryTag const& tag, std::vector<SAIColonyCandidate> const& kept)
{
  std::vector<SAIColonyCandidate> fresh;
  Read(state, tag, fresh);
  // Unequal sizes end the comparison here, so the loop never indexes past the shorter list.
  bool same = fresh.size() == kept.size();
  for (std::size_t i = 0; same && i < fresh.size(); ++i)
    same = fresh[i].id == kept[i].id && fresh[i].port == kept[i].port;
  if (!same)
  {
    Log(__FILE__, __LINE__, LOG_ERROR) << "the kept colony candidates of " << tag.GetTag() << " differ from fresh ones"
                                       << std::endl;
    std::abort();
  }
}
#endif
} // namespace

SAIColonyCandidateList CAIColonyCandidates::Of(CCurrentGameState const& state, CCountryTag const& tag)
{
  static std::vector<SKept> s_Kept;  // by country index
  SKept* const record = KeptForCountry(s_Kept, tag);
  // A tag without a record gets empty spans, for which Lists answers false.
  if (record == nullptr)
    return {};
  SKept& kept = *record;
  int const ownerVersion = CProvince::GetOwnerVersion();
  unsigned const discovery = CProvince::GetDiscoveryVersion(tag);
  if (!kept.read || kept.state != &state || kept.ownerVersion != ownerVersion ||
      kept.provinces != state.GetMaxNumberOfProvinces() || kept.discovery != discovery)
  {
    kept.read = true;
    kept.state = &state;
    kept.ownerVersion = ownerVersion;
    kept.provinces = state.GetMaxNumberOfProvinces();
    kept.discovery = discovery;
    // The marks of the list read before are cleared one by one (the list is far shorter than
    // the world).
    if (auto const size = static_cast<std::size_t>(std::max(kept.provinces, 0)); kept.listed.size() != size)
      kept.listed.assign(size, std::uint8_t{0});
    else
      for (SAIColonyCandidate const& candidate : kept.candidates)
        kept.listed[static_cast<std::size_t>(candidate.id)] = 0;
    // The old marks have to be cleared before this call, because Read overwrites the candidates,
    // the only note of which marks were set.
    Read(state, tag, kept.candidates);
    kept.ports.clear();
    for (SAIColonyCandidate const& candidate : kept.candidates)
    {
      if (candidate.port)
        kept.ports.push_back(candidate.id);
      kept.listed[static_cast<std::size_t>(candidate.id)] = 1;
    }
  }
#ifndef NDEBUG
  CheckKept(state, tag, kept.candidates);
  auto const marked = std::count(kept.listed.begin(), kept.listed.end(), std::uint8_t{1});
  // A mark left from an earlier list would raise the count, and an id listed twice would lower it.
  assert(static_cast<std::size_t>(marked) == kept.candidates.size());
  std::vector<int> ports;
  for (SAIColonyCandidate const& candidate : kept.candidates)
    if (candidate.port)
      ports.push_back(candidate.id);
  assert(ports == kept.ports);
#endif
  // The spans point into the static record and copy nothing, so a later re-read for the same
  // country changes what they show.
  return {kept.candidates, kept.ports, kept.listed};
}
