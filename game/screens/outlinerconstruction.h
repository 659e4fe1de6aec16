#pragma once
// The outliner's rows of the work under way in the player's country, one per province: the
// recruitment of soldiers (CArmyConstructionMember) or of ships (CNavyConstructionMember), a
// colonist on the way (CColonyConstructionMember), a building under construction
// (CBuildingConstructionMember) and a missionary at work (CMissionaryConstructionMember).
//
// A row shows a name and the days left until the work completes ("37d"; an overdue work shows
// a negative count), refreshed once a day as the count changes; a click centres the map on the
// province. The row keeps no pointer to its work, which completes while the row lives: every
// use finds the first entry of the row's kind in the province's construction list again, and
// while there is none the row changes nothing and gives no tooltip until the panel drops it.

#include "game/screens/outlinermember.h"

class CConstruction;
class CMilitaryConstruction;

class CConstructionRowBase : public CProvinceKeyedMember
{
public:
  void Update() override;
  bool HasGuiObject(CGuiObject* object) const override;
  // The map centres on the province; nothing is selected.
  void OnClick() override;

  // Days from today to the work's finished date, not clamped.
  static int DaysLeft(CConstruction const& work);
  // The count and "d".
  static CString DaysText(int days);

protected:
  // A row for the works saved under the keyword token.
  CConstructionRowBase(CString const& layout, CProvince* province, int token);
  // The first entry of the province's list the row stands for, or none.
  CConstruction* Find() const;
  // Whether an entry is of the row's kind: by default, of its token.
  virtual bool Matches(CConstruction const& work) const;
  // What a refresh does beside the count, with the work found.
  virtual void Refresh(CConstruction const&) {}
  // The day count from the work found, into "info_text".
  void ShowDays(CConstruction const* work);
  // Whether the row has a "unit_type" icon.
  virtual bool HasUnitIcon() const { return false; }

  int m_nDays = 0;

private:
  int m_nToken;
};

// The army and navy rows: the first military construction of the province, whichever the
// panel decided it is.
class CMilitaryRowBase : public CConstructionRowBase
{
public:
  // The icon's frame for the work's sub-unit type: 1 infantry .. 7 transport.
  void ShowUnitType(CMilitaryConstruction const& work) const;

protected:
  CMilitaryRowBase(CString const& layout, CProvince* province);
  bool Matches(CConstruction const& work) const override;
  bool HasUnitIcon() const override { return true; }
  // The text of the key naming the sub-unit and the place.
  static CString BuildLine(char const* key, CMilitaryConstruction const& work);
};

class CArmyConstructionMember : public CMilitaryRowBase
{
public:
  explicit CArmyConstructionMember(CProvince* province);
  EOutLinerMemberType GetType() const override { return OUTLINER_ARMY_CONSTRUCTION; }
  CToolTip GetTooltip(CGuiObject* object) const override;

protected:
  // The icon follows the work at every refresh.
  void Refresh(CConstruction const& work) override;
};

class CNavyConstructionMember : public CMilitaryRowBase
{
public:
  explicit CNavyConstructionMember(CProvince* province);
  EOutLinerMemberType GetType() const override { return OUTLINER_NAVY_CONSTRUCTION; }
  // Also sets the icon from the work: a navy row's icon follows only here and when made.
  CToolTip GetTooltip(CGuiObject* object) const override;
};

class CColonyConstructionMember : public CConstructionRowBase
{
public:
  explicit CColonyConstructionMember(CProvince* province);
  EOutLinerMemberType GetType() const override { return OUTLINER_COLONY_CONSTRUCTION; }
  CToolTip GetTooltip(CGuiObject* object) const override;
};

class CBuildingConstructionMember : public CConstructionRowBase
{
public:
  // Named after the building, not the province.
  explicit CBuildingConstructionMember(CProvince* province);
  EOutLinerMemberType GetType() const override { return OUTLINER_BUILDING_CONSTRUCTION; }
  CToolTip GetTooltip(CGuiObject* object) const override;
};

class CMissionaryConstructionMember : public CConstructionRowBase
{
public:
  explicit CMissionaryConstructionMember(CProvince* province);
  EOutLinerMemberType GetType() const override { return OUTLINER_MISSIONARY_CONSTRUCTION; }
  CToolTip GetTooltip(CGuiObject* object) const override;
};
