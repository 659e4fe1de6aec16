#pragma once
// The started or pending child plans of one kind, copied out of the child list: a plan that
// finishes or cancels while they are looked at leaves the list at once.

#include <vector>

#include "game/ai/aiplan.h"

template <class Plan>
std::vector<Plan*> ChildPlansOfKind(CAIAgent const& parent, int kind)
{
  std::vector<Plan*> plans;
  for (int i = 0; i < parent.GetNumberOfChildren(); ++i)
    if (CAIAgent* child = parent.GetChild(i))
      if (CAIPlan* plan = child->GetPlan(); plan != nullptr && plan->GetPlanType() == kind)
        plans.push_back(static_cast<Plan*>(plan));
  return plans;
}
