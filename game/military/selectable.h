#pragma once
// What the player can select on the map (armies, navies, provinces, ports, centres of trade,
// works under construction) and the selection itself. The selection owns nothing; it passes
// a right-click on a province to each selected object in the order they were selected, and
// keeps one kind of object at a time.

#include "engine/foundation/list.h"
#include "engine/foundation/string.h"
#include "game/state/tooltip.h"

class CProvince;
class CSelectionList;

class CSelectable
{
public:
  enum SelectableType
  {
    SELECTABLE_ARMY = 0,
    SELECTABLE_NAVY = 1,
    SELECTABLE_PROVINCE = 2,
    SELECTABLE_PORT = 3,
    SELECTABLE_CENTER_OF_TRADE = 4,
    SELECTABLE_CONSTRUCTION = 5
  };

  virtual ~CSelectable() = default;

  virtual int GetType() const = 0;
  virtual bool IsSelectable() const = 0;
  virtual CToolTip GetTooltip(CProvince* province) = 0;
  // Called after the object joined the selection, and after it left it.
  virtual void OnSelect(CSelectionList* selection) = 0;
  virtual void OnDeSelect() = 0;
  // A right-click on the province; `shift` while the Shift key is held.
  virtual void PerformAction(CProvince* province, bool shift) = 0;
  virtual CString GetName() const = 0;

  bool IsSelected() const { return m_bSelected; }
  void SetSelected(bool selected) { m_bSelected = selected; }

private:
  bool m_bSelected = false;
};

class CSelectionList : public CList<CSelectable*>
{
public:
  // Not selected yet, selectable now, and of the kind of the first selected object.
  bool CanSelect(CSelectable const* object) const;
  // Marks, appends, then tells the object; callers ask CanSelect first.
  void Select(CSelectable* object);
  // Removes, unmarks, then tells the object.
  void DeSelect(CSelectable* object);
  // First selected first.
  void DeselectAll();
  // Each selected object in order; an object may leave the selection during its own call.
  void PerformAction(CProvince* province, bool shift);
};
