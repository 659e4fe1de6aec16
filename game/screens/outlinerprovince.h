#pragma once
// The outliner's rows of the player's own provinces: one per province that is not a colony
// (CProvinceMember) and one per colony (CColonyMember). Both show the name and, while another
// country controls the province, that country's flag; the province row shows a siege icon
// while the province is besieged, the colony row its level while it is free. A click centres
// the map on the province (the colony row also makes it the only selection). The tooltips give
// culture, religion, manpower and income, the occupier, and the siege.

#include "game/screens/outlinermember.h"

class CProvinceRowBase : public CProvinceKeyedMember
{
public:
  bool HasGuiObject(CGuiObject* object) const override;

protected:
  // The row on "outliner_province_entry", named after the province.
  explicit CProvinceRowBase(CProvince* province);
  // Another country controls the province.
  bool IsOccupied() const;
  // The controller's flag into "occupied" when the controller changed since it was written.
  void FollowOccupier();
  // The four lines of culture, religion, manpower and income.
  CString ProvinceTooltip() const;
  CString OccupierTooltip() const;
  void CenterOnProvince() const;

  CCountryTag m_Occupier;  // whose flag "occupied" shows; the null tag for none
};

class CProvinceMember : public CProvinceRowBase
{
public:
  explicit CProvinceMember(CProvince* province);

  void Update() override;
  void Show() override;
  EOutLinerMemberType GetType() const override { return OUTLINER_PROVINCE; }
  CToolTip GetTooltip(CGuiObject* object) const override;
  void OnClick() override;

  // The siege's lines: "UNDER_SIEGE", then the siege's name, status, breach and result.
  CString SiegeTooltip() const;

private:
  // The occupier's flag and the siege icon, as the province stands now.
  void ShowState();
};

class CColonyMember : public CProvinceRowBase
{
public:
  explicit CColonyMember(CProvince* province);

  void Update() override;
  void Show() override;
  EOutLinerMemberType GetType() const override { return OUTLINER_COLONY; }
  CToolTip GetTooltip(CGuiObject* object) const override;
  void OnClick() override;
};

// The siege tooltip's last line for a siege result.
char const* SiegeResultKey(int result);
