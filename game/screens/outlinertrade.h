#pragma once
// The outliner's rows of the centres of trade where the player's country has merchants placed
// or on their way (CCenterOfTradeMember): the province's name and the merchants, "2(+1)" for
// two placed and one coming. A click centres the map on the province, selects it when it is
// not selected yet and turns the province view to its centre-of-trade page. The tooltip gives
// the centre's value, the player's merchants and their income, and those on the way with the
// first arrival.

#include "game/screens/outlinermember.h"

class CCoTMerchant;

class CCenterOfTradeMember : public CProvinceKeyedMember
{
public:
  explicit CCenterOfTradeMember(CProvince* province);

  void Update() override;
  EOutLinerMemberType GetType() const override { return OUTLINER_CENTER_OF_TRADE; }
  CToolTip GetTooltip(CGuiObject* object) const override;
  bool HasGuiObject(CGuiObject* object) const override;
  void OnClick() override;

  // The merchants placed and, when some are on their way, "(+n)" after them.
  static CString MerchantText(int level, int enroute);

private:
  // The player's entry at the province's centre; none without a centre.
  CCoTMerchant const* PlayerMerchant() const;

  int m_nLevel = 0;
  int m_nEnroute = 0;
};
