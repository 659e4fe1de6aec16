#pragma once
// The land a country's colonists may be sent to at most: the provinces nobody else owns
// (nobody's land and its own, as CAILandOwners lists them) that it has discovered, in id order,
// each with whether its template has a port. Kept for each country while no province's owner
// changes (which a new game moves too) and no discovery mark of the country moves
// (CProvince::GetDiscoveryVersion), so the list is always the one a walk over the land finds
// now; the marks that change by the day (sieges, constructions, cities) are the caller's.

#include <span>

class CCountryTag;
class CCurrentGameState;

struct SAIColonyCandidate
{
  int id;
  bool port;  // the province's template has a port
};

class CAIColonyCandidates
{
public:
  // The list of the state and country as they are now; holds until the next call.
  static std::span<SAIColonyCandidate const> Of(CCurrentGameState const& state, CCountryTag const& tag);
};
