#pragma once
// The outliner's rows of the player's armies (CArmyMember) and navies (CNavyMember). A row
// holds its unit by reference and checks it on every use: once the unit is gone the row shows
// nothing new, ignores clicks and gives no tooltip, and the panel drops it at its next pass.
// It shows the name with the unit's selection group, the army's men or the navy's ships, and
// a movement icon while the unit moves; it rewrites its texts only when they changed. A click
// makes the unit the only selection and centres the map on it.

#include "engine/foundation/ref.h"
#include "engine/gui/buttonobserver.h"
#include "game/screens/outlinermember.h"

class CUnitRowBase : public COutLinerMember
{
public:
  // The unit while it is live, else none.
  CUnit* GetUnit() const override;
  // The name and, for a unit in a selection group, "(§Y<group>§W) " after it.
  void SetName();
  virtual void OnClick() = 0;

protected:
  explicit CUnitRowBase(CUnit* unit);
  ~CUnitRowBase() override;
  // Writes the entry text again when the name or the group changed.
  void FollowName(CUnit const& unit);
  void ShowMovement(CUnit const& unit) const;
  // The commander and the place, and the destination while the unit moves.
  CString UnitTooltip(CUnit const& unit, char const* key, char const* moveKey) const;
  // Deselects the unit, then either hides the side views before clearing the selection
  // (hideFirst) or after, selects it alone and centres the map on it.
  void SelectAlone(bool hideFirst) const;

  CRef<CUnit> m_Unit;
  CString m_NameShown;
  int m_nGroup = -1;

private:
  CButtonObserverGlue<CUnitRowBase> m_ClickGlue;
};

class CArmyMember : public CUnitRowBase
{
public:
  explicit CArmyMember(CUnit* unit);

  void Update() override;
  void Show() override;
  EOutLinerMemberType GetType() const override { return OUTLINER_ARMY; }
  CToolTip GetTooltip(CGuiObject* object) const override;
  bool HasGuiObject(CGuiObject* object) const override;
  void OnClick() override { SelectAlone(true); }

private:
  float m_fStrengthShown = 0.0f;
};

class CNavyMember : public CUnitRowBase
{
public:
  explicit CNavyMember(CUnit* unit);

  void Update() override;
  void Show() override;
  EOutLinerMemberType GetType() const override { return OUTLINER_NAVY; }
  CToolTip GetTooltip(CGuiObject* object) const override;
  bool HasGuiObject(CGuiObject* object) const override;
  void OnClick() override { SelectAlone(false); }

private:
  int m_nShipsShown = 0;
};
