#pragma once
// The completion that the records of widget groups share (radio button groups, slider
// groups): the records nested in the group's block are completed against the group's own
// registry, then a priority left at 0 is taken from the record that `parent` names, a record
// of the same kind. The climb goes on through that record's reported parent while the
// priority is still missing, and stops at this record's own name; a group record reports no
// parent, so in practice it is one step. A parent name that names no record of the kind is
// logged and leaves the priority at 0.

#include <vector>

#include "engine/foundation/log.h"
#include "engine/foundation/logcategories.h"
#include "engine/foundation/string.h"
#include "engine/gui/guitype.h"

namespace GroupTypePostRead
{
// Group needs ElementLeft(), GetParentName(), GetPriority() and SetPriority().
template <class Group>
void Complete(Group& record, CGuiType::Registry& nested, CGuiType::Registry* registry)
{
  std::vector<CGuiType*> children;
  nested.ForEach([&children](CGuiType* child) { children.push_back(child); });
  {
    CGuiType::CEnclosingRegistry const around(registry);
    for (CGuiType* child : children)
      child->InitPostRead(&nested);
  }
  if (!record.ElementLeft() || record.GetParentName().IsEmpty() || registry == nullptr)
    return;
  auto* parent = dynamic_cast<Group*>(registry->Get(record.GetParentName()));
  if (parent == nullptr)
  {
    Log(__FILE__, __LINE__, LogCategory::KELDANE_ERROR)
        << "Group record \"" << record.GetName() << "\": no group record \"" << record.GetParentName()
        << "\" to take the priority from." << std::endl;
    return;
  }
  std::vector<Group*> visited;
  while (parent != nullptr && parent != &record)
  {
    visited.push_back(parent);
    if (record.GetPriority() == 0)
      record.SetPriority(parent->GetPriority());
    if (!record.ElementLeft())
      return;
    CString const next = parent->GetParent();
    if (next.IsEmpty() || next == record.GetName())
      return;
    parent = dynamic_cast<Group*>(registry->Get(next));
    for (Group* seen : visited)
      if (seen == parent)
        return;
  }
}
} // namespace GroupTypePostRead
