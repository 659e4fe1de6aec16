#pragma once
// What the war front's files read of the map: provinces by id and their passable neighbours.

#include <vector>

class CProvince;

namespace frontmap
{
// The province of an id inside the world; null otherwise.
CProvince* Province(int id);
// The neighbours across adjacencies that are not impassable, in adjacency order, once each
// (the province keeps the list).
std::vector<CProvince*> const& Neighbours(CProvince const& province);
// The land ones among them, in the same order.
std::vector<CProvince*> const& LandNeighbours(CProvince const& province);
// Owned by a real country: an owner whose tag is neither the null tag nor "XXX".
bool IsOwned(CProvince const& province);
} // namespace frontmap
