#pragma once
// A safe search for a stretch in which the world stands still (the opponents' turn: their
// orders wait for the hold's end). Each step check for a unit is made once and remembered, so
// that searches for the same unit from the same place, one destination after another, do not
// ask the access rules again. A step into the destination is checked afresh every time, since
// the destination is exempt from the enemy test. Forget() whenever something the checks read
// may have changed: the unit's own strength as the opponents count it, or anything in the world.

#include <unordered_map>

#include "game/map/pathfind.h"

class CSteadySafePathFind : public CSafePathFind
{
public:
  bool IsValidTarget(CUnit const* unit, CProvince const* to, CProvince const* current, CProvince const* next,
                     SAdjacency const& adjacency) override;
  void Forget() { m_Checked.clear(); }

private:
  struct SStep
  {
    CUnit const* unit;
    SAdjacency const* adjacency; // a province's own adjacency: the step's from and to
    bool operator==(SStep const& other) const { return unit == other.unit && adjacency == other.adjacency; }
  };
  struct SStepHash
  {
    std::size_t operator()(SStep const& step) const;
  };
  std::unordered_map<SStep, bool, SStepHash> m_Checked;
};
