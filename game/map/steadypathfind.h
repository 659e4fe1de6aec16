#pragma once
// A safe search for a stretch in which the world stands still (the opponents' turn: their
// orders wait for the hold's end), for searches of the same units from the same places, one
// destination after another.
//  - A search that failed is remembered with every province it offered a step into: a later
//    search of the unit from the same place to a province outside them fails alike, so it is
//    not made. Only a failed search in which every accepted step was queued counts: a step of
//    negative cost closes a province that another way in might have opened.
//  - Step checks are not remembered: once a failure is, the unit's search from there is not
//    made again, so its steps are almost never asked twice.
// Forget() whenever something the checks read may have changed: the unit's own strength as the
// opponents count it, or anything in the world.

#include <cstdint>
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
  // A failed search: its unit and start, and the ids of the start and of every province it
  // offered a step into (a long list sorted, without repeats) in m_FailedIds. A stretch holds
  // a few of them, one per army at most as a rule: they are looked through in turn, and
  // forgetting them frees nothing.
  struct SFailure
  {
    CUnit const* unit;
    CProvince const* from;
    std::uint32_t first;
    std::uint32_t count;
  };

  std::vector<SFailure> m_Failed;
  std::vector<int> m_FailedIds;
  // Of the search under way.
  std::vector<int> m_Offered;
  int m_nAccepted = 0;
};
