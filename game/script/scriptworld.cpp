#include "game/script/scriptworld.h"

#include "game/map/map.h"
#include "game/map/province.h"
#include "game/map/provincetemplate.h"
#include "game/state/gamestate.h"

namespace
{
CProvinceTemplate* FindTemplate(int32_t id)
{
  if (CMap::_pMap == nullptr || id <= 0 || id >= CMap::_pMap->GetMaxNumberOfProvinces())
    return nullptr;
  return CMap::_pMap->GetProvinceTemplate(id);
}
}

CProvince* CScriptWorld::FindProvince(int32_t id)
{
  CCurrentGameState* state = CCurrentGameState::GetInstance();
  if (state == nullptr || id <= 0 || id >= state->GetMaxNumberOfProvinces())
    return nullptr;
  return state->GetProvince(id);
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
  return province == nullptr ? 0 : province->GetSeaZoneForPort();
}

std::optional<int> CScriptWorld::GetPlacedMerchants(int32_t, CCountryTag const&)
{
  // Provinces are not attached to centres of trade yet.
  return std::nullopt;
}
