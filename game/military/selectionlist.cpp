/*
 * Keeps the flag on an object and its place in the list in step; both are changed before the
 * object is told.
 */
#include "game/military/selectable.h"

bool CSelectionList::CanSelect(CSelectable const* object) const
{
  if (object == nullptr || Contains(const_cast<CSelectable*>(object)) || !object->IsSelectable())
    return false;
  return IsEmpty() || object->GetType() == GetHeadData()->GetType();
}

void CSelectionList::Select(CSelectable* object)
{
  object->SetSelected(true);
  Append(object);
  object->OnSelect(this);
}

void CSelectionList::DeSelect(CSelectable* object)
{
  Remove(object);
  object->SetSelected(false);
  object->OnDeSelect();
}

void CSelectionList::DeselectAll()
{
  while (!IsEmpty())
    DeSelect(GetHeadData());
}

void CSelectionList::PerformAction(CProvince* province, bool shift)
{
  for (Iterator it = GetHead(); it.IsValid();)
  {
    CSelectable* object = *it;
    // Steps on before the call, since an object that leaves the selection takes its own node with
    // it.
    ++it;
    object->PerformAction(province, shift);
  }
}
