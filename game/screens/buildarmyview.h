#pragma once
// The province panel's regiments page: the land types the province's cores offer, at most
// four, with their morale, fire and shock, each row enabled while the player may raise it now
// (CCountry::CanBuild: the province controlled, a regiment of manpower, the cost in the
// treasury, no battle there).
#include "game/screens/recruitview.h"

class CBuildArmyView : public CRecruitView
{
public:
  CBuildArmyView(CFixedWindow* window, CProvinceView* owner);

protected:
  std::vector<CSubUnitDefinition const*> TypesOf(CProvince const& province) const override;
  void FillRatings(CFixedWindow& row, CSubUnitDefinition const& type) const override;
  bool MayRecruit(CCountry& player, CSubUnitDefinition const& type) const override;
  bool RowToolTip(CGuiObject* widget, CFixedWindow& row, CSubUnitDefinition const& type, bool disabled,
                  CToolTip& tip) const override;
  char const* LabelKey(int label) const override;
};
