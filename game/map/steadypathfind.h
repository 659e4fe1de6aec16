#pragma once
// A safe search for a stretch in which the world stands still (the opponents' turn: their
// orders wait for the hold's end), for searches of the same units from the same places, one
// destination after another.
//  - Each step check for a unit is made once and remembered. A step into the destination is
//    checked afresh every time, since the destination is exempt from the enemy test.
//  - A search that failed is remembered with every province it offered a step into: a later
//    search of the unit from the same place to a province outside them fails alike, so it is
//    not made. Only a failed search in which every accepted step was queued counts: a step of
//    negative cost closes a province that another way in might have opened.
// Forget() whenever something the checks read may have changed: the unit's own strength as the
// opponents count it, or anything in the world.

#include <unordered_map>
#include <vector>

#include "game/map/pathfind.h"

class CSteadySafePathFind : public CSafePathFind
{
public:
  // As Find for the unit, but false at once where a remembered failure answers.
  bool FindRemembering(CUnit const* unit, CProvince const* from, CProvince const* to, CPath* path);
  bool IsValidTarget(CUnit const* unit, CProvince const* to, CProvince const* current, CProvince const* next,
                     SAdjacency const& adjacency) override;
  void Forget();

private:
  template <class Key>
  struct SPairHash
  {
    std::size_t operator()(Key const& key) const;
  };
  struct SStep
  {
    CUnit const* unit;
    SAdjacency const* adjacency; // a province's own adjacency: the step's from and to
    bool operator==(SStep const& other) const { return unit == other.unit && adjacency == other.adjacency; }
  };
  struct SStart
  {
    CUnit const* unit;
    CProvince const* from;
    bool operator==(SStart const& other) const { return unit == other.unit && from == other.from; }
  };

  std::unordered_map<SStep, bool, SPairHash<SStep>> m_Checked;
  // Sorted ids of the start and of every province a failed search offered a step into.
  std::unordered_map<SStart, std::vector<int>, SPairHash<SStart>> m_Failed;
  // Of the search under way.
  std::vector<int> m_Offered;
  int m_nAccepted = 0;
};
