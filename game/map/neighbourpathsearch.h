#pragma once
// CNeighbourPathSearch is the pixel search behind a province's neighbour paths: a best-first
// search over the map's pixels from the province's anchor to each neighbour's. One object
// serves every search of one thread: its visited bits, its node store and its queue keep
// their room from search to search, so a search allocates nothing once they have grown. Nodes
// are small records named by their index in the store, and the queue holds each node's key
// beside its index, so a step of the search reads only a few cache lines.
// It reads the map only through its pixel table, so searches of different provinces may run
// on different threads at once.
//
// NeighbourPaths::CalculateAll is the load's pass: every province's paths read from its cache
// or searched (each adjacency's search a task of the load's worker threads), then installed,
// cached and costed in province order, with every log line in that order too.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/foundation/array.h"
#include "game/map/dynamicheap.h"
#include "game/map/pixeltable.h"
#include "game/map/visiblepath.h"
#include "game/map/visitedgrid.h"

class CProvinceTemplate;
class TMapGeometry;

class CNeighbourPathSearch
{
public:
  // The table must be the map's (its size, owners and terrains); both must outlive the search.
  // With clearWhole the visited bits are cleared whole before each search (for comparison).
  CNeighbourPathSearch(TMapGeometry const& map, CPixelTable const& table, bool clearWhole = false);
  CNeighbourPathSearch(CNeighbourPathSearch const&) = delete;
  CNeighbourPathSearch& operator=(CNeighbourPathSearch const&) = delete;

  // The path of the province's adjacency at that index into path (left empty when the
  // neighbour is unknown or cannot be reached). Bad anchors and pixels without terrain are
  // logged.
  void Search(CProvinceTemplate const& from, int index, CVisiblePath& path);
  // One new path per adjacency, in order (owned by the caller).
  CArray<CVisiblePath*> SearchAll(CProvinceTemplate const& from);

private:
  // A pixel reached: what its children add their step to (its key), and the node it was
  // reached from.
  struct SNode
  {
    int32_t x;
    int32_t y;
    float cost;
    uint32_t parent;
  };
  static constexpr uint32_t NO_PARENT = 0xFFFFFFFFu;

  // A terrain slot's step cost and whether the slot names a terrain at all.
  struct SStep
  {
    float cost;
    bool terrain;
  };

  // The pixels from the start node to that node into path.
  void BuildPath(uint32_t node, CVisiblePath& path) const;

  TMapGeometry const& m_Map;
  CPixelTable const& m_Table;
  CVisitedGrid m_Visited;
  std::vector<SNode> m_Nodes;
  CKeyedHeap<float, uint32_t> m_Queue;
  SStep m_Steps[256];
};

namespace NeighbourPaths
{
// The paths and costs of every province but 0: read from each province's cache unless told to
// recompute (or the cache is refused), else searched and the cache written.
void CalculateAll(TMapGeometry const& map, bool recompute);
}
