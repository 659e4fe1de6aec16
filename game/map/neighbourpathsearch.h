#pragma once
// CNeighbourPathSearch is the pixel search behind a province's neighbour paths: a best-first
// search over the map's pixels from the province's anchor to each neighbour's. One object
// serves every search of one thread: its visited bits, its node store and its queue keep
// their room from search to search, so a search allocates nothing once the store has grown.
// It reads the map only through its pixel table, so searches of different provinces may run
// on different threads at once.
//
// NeighbourPaths::CalculateAll is the load's pass: every province's paths read from its cache
// or searched (on the load's worker threads), then installed, cached and costed in province
// order, with every log line in that order too.

#include <cstddef>
#include <memory>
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
  CVisiblePathNode* NewNode(CPixel const& pixel, float key, CVisiblePathNode* parent);

  static constexpr std::size_t CHUNK = 16384;

  TMapGeometry const& m_Map;
  CPixelTable const& m_Table;
  CVisitedGrid m_Visited;
  std::vector<std::unique_ptr<CVisiblePathNode[]>> m_Chunks; // nodes never move while queued
  std::size_t m_nUsed = 0;
  CDynamicHeap<CVisiblePathNode> m_Queue;
  float m_StepCost[256];   // movement cost of each terrain slot
  bool m_HasTerrain[256];
};

namespace NeighbourPaths
{
// The paths and costs of every province but 0: read from each province's cache unless told to
// recompute (or the cache is refused), else searched and the cache written.
void CalculateAll(TMapGeometry const& map, bool recompute);
}
