#pragma once
// CPathFind finds routes over the province graph: for a unit by its own rules, for a country's
// units clear of its enemies' provinces, over land only, and over open sea. Every search is the
// same greedy best-first walk: a node's key is the sum, over its steps, of the step's path cost
// and 1.25 times the straight distance (an integer square root) from that step's province to
// the destination; the smallest key is expanded first, neighbours in the order of their
// adjacency list, and a province is closed the first time a valid step is offered into it, so
// a negative step cost makes it unreachable. Only integer and fixed-point arithmetic and the
// fixed orders of the lists and of the queue decide, so every machine finds the same route.
//
// CSafePathFind keeps armies out of provinces that hold more enemy strength than their own,
// the destination excepted.

#include <cstdint>
#include <vector>

#include "engine/foundation/fixedpoint.h"
#include "game/map/dynamicheap.h"

class CCountryTag;
class CPath;
class CProvince;
class CUnit;
struct SAdjacency;

class CProvincePathNode
{
public:
  CProvincePathNode(CProvince const* province, CFixedPoint key, CProvincePathNode const* parent)
      : m_pProvince(province), m_Key(key), m_pParent(parent)
  {
  }

  CFixedPoint GetKey() const { return m_Key; }
  CProvince const* GetProvince() const { return m_pProvince; }
  CProvincePathNode const* GetParent() const { return m_pParent; }
  // Puts the route from the start to this node at the head of the path.
  void BuildPath(CPath* path) const;

private:
  CProvince const* m_pProvince;
  CFixedPoint m_Key;
  CProvincePathNode const* m_pParent; // null for the start
};

class CPathFind
{
public:
  virtual ~CPathFind() = default;

  // Each search gives true with the route in the path (without the start; empty from a
  // province to itself), or false with the path unchanged.
  bool Find(CUnit const* unit, CProvince const* from, CProvince const* to, CPath* path);
  bool Find(CCountryTag const& country, CProvince const* from, CProvince const* to, CPath* path);
  bool FindThroughLandOnly(CCountryTag const& country, CProvince const* from, CProvince const* to, CPath* path);
  bool FindSeaPath(CProvince const* from, CProvince const* to, CPath* path);

  // Whether a non-retreating enemy fleet with ships in a sea crossing's sea zone closes it.
  static bool IsStraitBlocked(CUnit const* unit, SAdjacency const& adjacency);

  virtual bool IsValidArgument(CUnit const* unit, CProvince const* from, CProvince const* to);
  virtual bool IsValidTarget(CUnit const* unit, CProvince const* to, CProvince const* current,
                             CProvince const* next, SAdjacency const& adjacency);
  virtual bool IsTargetReached(CUnit const* unit, CProvince const* to, CProvince const* current);

  // Nodes the last search expanded (taken from the queue), for measurements.
  int GetLastExpanded() const { return m_nExpanded; }

private:
  // The walk every search shares. valid(current, next, adjacency) decides a step; the step
  // cost is the path cost, tripled when tripleUndiscovered(next).
  template <class Reached, class Valid, class Triple>
  bool Search(CProvince const* from, CProvince const* to, CPath* path, Reached reached, Valid valid,
              Triple triple);

  CDynamicHeap<CProvincePathNode> m_Queue;
  // A province is closed in the search under way when its mark is that search's number: each
  // search takes the next number in place of clearing a mark per province, and the marks are
  // cleared only when the numbers run out. Bytes, so that a new search object clears as few.
  std::vector<uint8_t> m_Closed;
  uint8_t m_nSearch = 0;
  std::vector<CProvincePathNode> m_Nodes;
  int m_nExpanded = 0;
};

class CSafePathFind : public CPathFind
{
public:
  bool IsValidTarget(CUnit const* unit, CProvince const* to, CProvince const* current, CProvince const* next,
                     SAdjacency const& adjacency) override;
};
