#pragma once
// The province panel's shipyard page: the owner's preferred ship types when the province has a
// port, with their hull, cannons and speed, each row enabled while the province is the
// player's and the treasury holds more than the cost. A ship needs no manpower; a battle in
// the province leaves the rows enabled (the order is refused when it runs then).
#include "game/screens/recruitview.h"

class CBuildNavyView : public CRecruitView
{
public:
  CBuildNavyView(CFixedWindow* window, CProvinceView* owner);

protected:
  std::vector<CSubUnitDefinition const*> TypesOf(CProvince const& province) const override;
  void FillRatings(CFixedWindow& row, CSubUnitDefinition const& type) const override;
  bool MayRecruit(CCountry& player, CSubUnitDefinition const& type) const override;
  bool RowToolTip(CGuiObject* widget, CFixedWindow& row, CSubUnitDefinition const& type, bool disabled,
                  CToolTip& tip) const override;
  char const* LabelKey(int label) const override;
};
