#pragma once
// The owner areas' layout as flat arrays, for the access searches that cross most of the world
// many times a year: each area by a dense index, its first province and whether that is land,
// and its neighbours' indices side by side in the order of its neighbour list. The layout moves
// only when provinces change area controller (COwnerArea::GetLayoutSerial), far more rarely than
// the searches run, so the copy is kept across searches and taken again only once it moved.
// What the steady access rule reads of a first province (owner, controller, in-empire) is kept
// too, as the rule's slot for it, and read again once some province changed hands
// (CProvince::GetHandsVersion): a few dozen times a year, against hundreds of searches that
// would each read most first provinces where they lie.
// A working copy of the hosting machine: never saved nor in the state digest, and let go of
// when every area goes.

#include <cstdint>
#include <vector>

#include "game/map/dynamicheap.h"
#include "game/map/ownerarea.h"

class CProvince;

// A node of an area search: the area, its path's cost and the node it was offered by.
template <class Node>
struct SAreaSearchNode
{
  Node area;
  float cost;
  int parent;  // the node index; -1 for a neighbour of the start
};

// The working room of an area search: its nodes, its heap of node indices by cost and the areas
// a node offers first. Emptied by each search as it starts; the room stays.
template <class Node>
struct SAreaSearchRoom
{
  std::vector<SAreaSearchNode<Node>> nodes;
  CKeyedHeap<float, int> heap;
  std::vector<Node> fresh;
};

class CAreaGraph
{
public:
  struct SArea
  {
    std::uint32_t begin;  // its neighbours: indices [begin, begin + count)
    std::uint32_t count : 31;
    std::uint32_t land : 1;  // of the first province
    // CSteadyMilAccessAreaCostCallback::HeldSlotOf the first province.
    std::uint32_t held;
  };
  // The search marks of an area: the number of the search that settled it, or wants it.
  struct SMarks
  {
    std::uint32_t settled;
    std::uint32_t wanted;
  };

  // The copy of the live layout, taken again when it moved; null while a search holds it (a
  // search within a search) or when some neighbour list names an area not among the live ones.
  static CAreaGraph* Take();
  // The copy free for the next search.
  void Release() { m_bTaken = false; }

  // The area's index, or -1 when the copy does not hold it.
  int IndexOf(COwnerArea const* area) const
  {
    int const index = area->AccessGraphIndex();
    return index >= 0 && static_cast<std::size_t>(index) < m_Pointers.size() && m_Pointers[static_cast<std::size_t>(index)] == area
               ? index
               : -1;
  }
  std::size_t GetSize() const { return m_Pointers.size(); }
  COwnerArea* AreaAt(std::uint32_t index) const { return m_Pointers[index]; }
  SArea const& At(std::uint32_t index) const { return m_Areas[index]; }
  // The area's first province; null for an empty area.
  CProvince const* FirstAt(std::uint32_t index) const { return m_Firsts[index]; }
  // The part of the world's areas the area lies in: two areas in different parts are joined by
  // no chain of neighbours, so no search from one meets the other.
  std::uint32_t PartAt(std::uint32_t index) const { return m_Parts[index]; }
  SArea const* Areas() const { return m_Areas.data(); }
  std::uint32_t const* Neighbours() const { return m_Neighbours.data(); }
  // Fresh marks for a search: no area settled nor wanted by it.
  SMarks* StartSearch();
  std::uint32_t GetSearch() const { return m_nSearch; }
  // Kept from search to search, so that the room is found once.
  SAreaSearchRoom<std::uint32_t>& Room() { return m_Room; }

private:
  // Copies the layout; false when a neighbour is not a live area.
  bool Build();
  // The first provinces' slots read again.
  void ReadHeldSlots();
  // Each area's part: the areas joined to it by neighbours either way.
  void FindParts();
  static void Forget();

  unsigned long long m_nLayout = 0;
  unsigned m_nHands = 0;
  bool m_bBuilt = false;
  bool m_bComplete = false;
  bool m_bTaken = false;
  std::vector<SArea> m_Areas;
  std::vector<CProvince const*> m_Firsts;  // by index: apart, since a search reads them rarely
  std::vector<COwnerArea*> m_Pointers;
  std::vector<std::uint32_t> m_Neighbours;
  std::vector<std::uint32_t> m_Parts;  // by index: the least index of the part
  std::vector<SMarks> m_Marks;
  std::uint32_t m_nSearch = 0;
  SAreaSearchRoom<std::uint32_t> m_Room;
};
