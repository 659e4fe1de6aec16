#pragma once
// The started or pending child plans of one kind, copied out of the child list: a plan that
// finishes or cancels while they are looked at leaves the list at once. The copy lies on the
// shared stacked buffer of its plan type, so the daily walks allocate nothing.

#include "engine/foundation/stackedcopy.h"
#include "game/ai/aiplan.h"

template <class Plan>
CStackedCopy<Plan*> ChildPlansOfKind(CAIAgent const& parent, int kind)
{
  return CStackedCopy<Plan*>(parent.GetNumberOfChildren(), [&parent, kind](int index) -> Plan* {
    CAIAgent* child = parent.GetChild(index);
    CAIPlan* plan = child != nullptr ? child->GetPlan() : nullptr;
    return plan != nullptr && plan->GetPlanType() == kind ? static_cast<Plan*>(plan) : nullptr;
  });
}
