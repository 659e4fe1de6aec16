#pragma once
// The land a country's colonists may be sent to at most: the provinces nobody else owns
// (nobody's land and its own, as CAILandOwners lists them) that it has discovered, in id order,
// each with whether its template has a port. Kept for each country while no province's owner
// changes (which a new game moves too) and no discovery mark of the country moves
// (CProvince::GetDiscoveryVersion), so the list is always the one a walk over the land finds
// now; the marks that change by the day (sieges, constructions, cities) are the caller's.

#include <cstddef>
#include <cstdint>
#include <span>

class CCountryTag;
class CCurrentGameState;

struct SAIColonyCandidate
{
  int id;
  bool port;  // the province's template has a port
};

// One country's list, with the ids of its candidates that have a port (in id order) and the
// list's marks by province id (1 for a candidate), for the callers that start from a few ids.
struct SAIColonyCandidateList
{
  std::span<SAIColonyCandidate const> all;
  std::span<int const> ports;
  std::span<std::uint8_t const> listed;

  bool Lists(int id) const
  {
    return id >= 0 && static_cast<std::size_t>(id) < listed.size() && listed[static_cast<std::size_t>(id)] != 0;
  }
};

class CAIColonyCandidates
{
public:
  // The list of the state and country as they are now; holds until the next call.
  static SAIColonyCandidateList Of(CCurrentGameState const& state, CCountryTag const& tag);
};
