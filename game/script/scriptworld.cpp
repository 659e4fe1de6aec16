/*
 * Answers script questions about provinces and the game without keeping state of its own. Fixed
 * map facts come from the map geometry, everything else from the current game state. FindTemplate
 * and FindProvince check the id's range, and the other queries by id build on them, turning a null
 * into a neutral answer.
 */
#include "game/script/scriptworld.h"

#include "game/country/centeroftrade.h"
#include "game/country/trademanagement.h"
#include "game/map/mapgeometry.h"
#include "game/map/province.h"
#include "game/map/provincetemplate.h"
#include "game/rules/papacy.h"
#include "game/state/gamestate.h"

CProvinceTemplate* CScriptWorld::FindTemplate(int32_t id)
{
  TMapGeometry const* map = TMapGeometry::AccessInstance();
  // The upper bound is exclusive: with a maximum of 100, the ids 1 to 99 pass.
  if (map == nullptr || id <= 0 || id >= map->GetMaxNumberOfProvinces())
    return nullptr;
  return map->GetProvinceTemplate(id);
}

CProvince* CScriptWorld::FindProvince(int32_t id)
{
  CCurrentGameState* state = CCurrentGameState::GetInstance();
  // The bound is the game state's own count, not the map's, because the state is what gets indexed
  // next.
  if (state == nullptr || id <= 0 || id >= state->GetMaxNumberOfProvinces())
    return nullptr;
  return state->GetProvince(id);
}

CProvince* CScriptWorld::FindProvinceOrPlaceholder(int32_t id)
{
  if (CProvince* province = FindProvince(id))
    return province;
  CCurrentGameState* state = CCurrentGameState::GetInstance();
  // Province 0 is fetched from the state directly, since FindProvince refuses 0. The size test
  // keeps an empty world from being indexed.
  return state == nullptr || state->GetMaxNumberOfProvinces() == 0 ? nullptr : state->GetProvince(0);
}

CCountryTag CScriptWorld::GetOwner(int32_t id)
{
  CProvince const* province = FindProvince(id);
  return province == nullptr ? CCountryTag() : province->GetOwner();
}

CCountryTag CScriptWorld::GetController(int32_t id)
{
  CProvince const* province = FindProvince(id);
  return province == nullptr ? CCountryTag() : province->GetController();
}

CString CScriptWorld::GetProvinceName(int32_t id)
{
  CProvince const* province = FindProvince(id);
  return province == nullptr ? CString() : province->GetName();
}

int32_t CScriptWorld::GetSeaZoneForPort(int32_t id)
{
  CProvinceTemplate const* province = FindTemplate(id);
  // This reads the map template, so it needs the map geometry but no running game.
  return province == nullptr ? 0 : province->GetSeaZoneForPort();
}

CList<int> CScriptWorld::GetNeighbours(int32_t id)
{
  CList<int> neighbours;
  if (CProvinceTemplate const* province = FindTemplate(id))
    for (int index = 0; index < province->GetNumberOfAdjacencies(); ++index)
      neighbours.Append(province->GetNeighbour(index));
  return neighbours;
}

bool CScriptWorld::IsLand(int32_t id)
{
  // FindTemplate has to be asked first: it establishes that the map exists and the id is in range
  // before the sea start is read. With a sea start of 80, id 79 is land and id 80 is not.
  return FindTemplate(id) != nullptr && id < TMapGeometry::AccessInstance()->GetSeaStart();
}

bool CScriptWorld::IsDiscovered(int32_t id, CCountryTag const& country)
{
  CProvince const* province = FindProvince(id);
  return province != nullptr && province->IsDiscovered(country);
}

CCountryTag CScriptWorld::GetEmperor()
{
  // The empire of princes keeps its emperor in the game state.
  return CCurrentGameState::AccessInstance().GetEmperor();
}

CEmpire const* CScriptWorld::FindEmpire()
{
  CCurrentGameState const* state = CCurrentGameState::GetInstance();
  return state == nullptr ? nullptr : &state->GetEmpire();
}

CCountryTag CScriptWorld::GetRevolutionTarget()
{
  CCurrentGameState const* state = CCurrentGameState::GetInstance();
  return state == nullptr ? CCountryTag() : state->GetRevolutionTarget();
}

CCountryTag CScriptWorld::GetCuriaController()
{
  CCurrentGameState* state = CCurrentGameState::GetInstance();
  return state == nullptr ? CCountryTag() : state->GetPapacy().GetCuriaController();
}

CList<int> CScriptWorld::GetCentersOfTrade()
{
  CList<int> seats;
  CCurrentGameState* state = CCurrentGameState::GetInstance();
  if (state == nullptr)
    return seats;
  for (CCenterOfTrade const* center : state->GetTradeManagement().GetCenters())
    if (center->GetLocation() != nullptr)
      seats.Append(center->GetLocation()->GetID());
  return seats;
}

std::optional<int> CScriptWorld::GetPlacedMerchants(int32_t id, CCountryTag const& country)
{
  CProvince const* province = FindProvince(id);
  CCenterOfTrade const* center = province != nullptr ? province->GetCenterOfTrade() : nullptr;
  // The pointer is still null here for an unknown province, and the code below relies on this test
  // to stop before using it.
  if (!IsRealCenter(center))
    return std::nullopt;
  CCoTMerchant const* merchant = center->GetMerchant(country);
  // A real centre where the country has no merchant record gives 0, which callers can tell apart
  // from the empty result above. Otherwise the record's level is the number of merchants.
  return merchant != nullptr ? merchant->GetLevel() : 0;
}
