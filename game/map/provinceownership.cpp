// Owner, controller, cores and conquest of a province, and the queries over its history.
#include "game/map/province.h"

void CProvince::SetOwner(CCountryTag const&, CQRVDate const&, bool, bool) {}
void CProvince::SetController(CCountryTag const&, CQRVDate const&, bool) {}
CCountryTag CProvince::GetAreaController() const { return m_Controller; }
void CProvince::Conquer(CCountryTag const&, CQRVDate const&, bool) {}
void CProvince::SetBestOccupier(CCountryTag const&) {}
void CProvince::AddAsCore(CCountryTag const&, bool) {}
void CProvince::RemoveAsCore(CCountryTag const&, bool) {}
bool CProvince::IsCore(CCountryTag const& tag) const { return m_Cores.Contains(tag); }
CQRVDate CProvince::FindWhenCoreAdded(TProvinceHistoryNode const*, CCountryTag const&) const { return {}; }
CQRVDate CProvince::FindLastOwnerChange(TProvinceHistoryNode const*, CCountryTag const&) const { return {}; }
CQRVDate CProvince::FindLastControllerChange(TProvinceHistoryNode const*, CCountryTag const&) const { return {}; }
CQRVDate CProvince::FindBuildingYear(TProvinceHistoryNode const*, CBuilding const*) const { return {}; }
int CProvince::GetAmountOfRecentOwnerChanges(TProvinceHistoryNode const*) const { return 0; }
int CProvince::GetNationalism() const { return 0; }
