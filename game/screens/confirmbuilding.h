#pragma once
// The confirmation of one building order: names the building, the province, the player's cost
// and months; Agree posts the order, Decline nothing. It stands in the middle of the screen.

#include "game/screens/qrvdialog.h"

class CBuilding;
class CCountry;
class CProvince;

class CConfirmBuilding : public CQRVDialog
{
public:
  CConfirmBuilding(CQRVIdler* idler, CBuilding* building, CProvince* province);
  void OnAccept() override;
  // A building and a province are set: the dialog holds.
  bool IsValid() override { return m_pBuilding != nullptr && m_pProvince != nullptr; }
  CBuilding* GetBuilding() const { return m_pBuilding; }
  CProvince* GetProvince() const { return m_pProvince; }

private:
  CBuilding* m_pBuilding;
  CProvince* m_pProvince;
};

namespace ConfirmBuildingTexts
{
// The country's cost of the building ("%.2f") and its months, in the cost text.
CString CostMonths(CCountry& country, CBuilding* building);
} // namespace ConfirmBuildingTexts
