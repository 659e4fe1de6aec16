#pragma once
// The started or pending child plans of one kind, copied out of the child list: a plan that
// finishes or cancels while they are looked at leaves the list at once. The copy lies on the
// shared stacked buffer of its plan type, so the daily walks allocate nothing.

#include <cstddef>

#include "engine/foundation/stackedcopy.h"
#include "game/ai/aiplan.h"

template <class Plan>
class CChildPlansOfKind
{
public:
  CChildPlansOfKind(CAIAgent const& parent, int kind) : m_Copy(SMatching{parent, kind, parent.GetNumberOfChildren()}) {}
  CChildPlansOfKind(CChildPlansOfKind const&) = delete;
  CChildPlansOfKind& operator=(CChildPlansOfKind const&) = delete;

  std::size_t size() const { return m_Copy.size(); }
  Plan* operator[](std::size_t index) const { return m_Copy[index]; }

  // By index, as a walk nested in the loop may move the buffer.
  struct SIterator
  {
    CChildPlansOfKind const* plans;
    std::size_t index;
    Plan* operator*() const { return (*plans)[index]; }
    SIterator& operator++()
    {
      ++index;
      return *this;
    }
    bool operator!=(SIterator const& other) const { return index != other.index; }
  };
  SIterator begin() const { return {this, 0}; }
  SIterator end() const { return {this, size()}; }

private:
  // The parent's children of the kind, in order, as a list the copy walks once.
  struct SMatching
  {
    CAIAgent const& parent;
    int kind;
    int children;  // counted once: nothing changes while the copy is taken

    Plan* At(int index) const
    {
      CAIAgent* child = parent.GetChild(index);
      CAIPlan* plan = child != nullptr ? child->GetPlan() : nullptr;
      return plan != nullptr && plan->GetPlanType() == kind ? static_cast<Plan*>(plan) : nullptr;
    }
    struct SIterator
    {
      SMatching const* list;
      int index;
      Plan* plan = nullptr;
      // On to the next child of the kind, from this index.
      void Skip()
      {
        for (plan = nullptr; index < list->children && (plan = list->At(index)) == nullptr;)
          ++index;
      }
      Plan* operator*() const { return plan; }
      SIterator& operator++()
      {
        ++index;
        Skip();
        return *this;
      }
      bool operator!=(SIterator const& other) const { return index != other.index; }
    };
    SIterator begin() const
    {
      SIterator first{this, 0};
      first.Skip();
      return first;
    }
    SIterator end() const { return {this, children}; }
  };

  CStackedCopy<Plan*> m_Copy;
};

template <class Plan>
CChildPlansOfKind<Plan> ChildPlansOfKind(CAIAgent const& parent, int kind)
{
  return CChildPlansOfKind<Plan>(parent, kind);
}
