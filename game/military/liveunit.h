#pragma once
// A unit held by reference is live while the reference still resolves and its id is not the
// one a destroyed object is left with; screens that keep a unit past a frame ask this before
// every use.

#include "engine/foundation/ref.h"
#include "game/military/unit.h"

// The id part a destroyed persistent object is left with.
constexpr uint32_t DESTROYED_ID_MARK = 0xfffe;

inline CUnit* ResolveLiveUnit(CRef<CUnit> const& reference)
{
  if (reference.GetID().GetType() == DESTROYED_ID_MARK)
    return nullptr;
  return reference.GetPtr();
}
