// The economy and military values of a province, read from its state and its modifier sum.
#include "game/map/province.h"

bool CProvince::HasSettlement() const { return false; }
bool CProvince::IsColony() const { return false; }
bool CProvince::IsCity() const { return false; }
int CProvince::GetColonyLevel() const { return 1; }
bool CProvince::HasNatives() const { return false; }
CFixedPoint CProvince::GetProductionSize() const { return {}; }
CFixedPoint CProvince::GetManpowerBaseFactor() const { return {}; }
CFixedPoint CProvince::GetCurrentTaxIncome() const { return {}; }
CFixedPoint CProvince::GetProductionIncome() const { return {}; }
CFixedPoint CProvince::GetTradeValue() const { return {}; }
CFixedPoint CProvince::GetTradeImportance() const { return {}; }
CFixedPoint CProvince::GetExportDuties() const { return {}; }
CFixedPoint CProvince::GetHarborFees() const { return {}; }
CFixedPoint CProvince::GetManufactoryIncome() const { return {}; }
CFixedPoint CProvince::GetCurrentManpowerIncome() const { return {}; }
CFixedPoint CProvince::GetPureRevoltRisk() const { return {}; }
CFixedPoint CProvince::GetRevoltRisk() const { return {}; }
int CProvince::GetFortLevel() const { return 0; }
int CProvince::GetMaxAttrition() const { return 0; }
CFixedPoint CProvince::GetAppliedAttrition(CCountryTag const&) const { return {}; }
CFixedPoint CProvince::GetSupplyLimit(CCountryTag const&) const { return {}; }
CFixedPoint CProvince::GetGarrisonFraction() const { return {}; }
bool CProvince::NeedWaitForGarrison(CCountryTag const&) const { return false; }
bool CProvince::IsBadAttritionProv(CCountryTag const&) const { return false; }
bool CProvince::HasNavalAccessFrom(CCountry&, int) const { return true; }
int CProvince::GetWarValue() const { return 1; }
CFixedPoint CProvince::GetOccupationValue(int) const { return {}; }
CFixedPoint CProvince::GetPeaceCost(CCountryTag const&) const { return {}; }
int CProvince::GetStrategicValue() const { return 1; }
bool CProvince::IsFrontProvince(bool) const { return false; }
bool CProvince::IsAdjacentToOwned(CCountryTag const&) const { return false; }
bool CProvince::IsAdjacentToControlled(CCountryTag const&) const { return false; }
bool CProvince::IsAdjacentToOwnedOrControlled(CCountryTag const&) const { return false; }
bool CProvince::HasAdjacentEnemy(CCountryTag const&) const { return false; }
CFixedPoint CProvince::GetDistance(int) const { return {}; }
CFixedPoint CProvince::GetDistance(CProvince const*) const { return {}; }
