#include "game/script/effectoperations.h"

#include "game/country/construction.h"
#include "game/country/country.h"
#include "game/map/province.h"
#include "game/map/provincetemplate.h"
#include "game/map/revolts.h"
#include "game/military/siegecombat.h"
#include "game/country/trademanagement.h"
#include "game/state/gamestate.h"

namespace
{
CEffectOperations* s_pInstalled = nullptr;
}

void CEffectOperations::CreateNativeUprising(CProvince& province, int strength)
{
  if (CCurrentGameState* state = CCurrentGameState::GetInstance())
    state->CreateNativeUprising(&province, true, strength);
}
void CEffectOperations::CreatePirate(CProvince& province)
{
  // The sea zone of the province's port, or the sea zone itself.
  CCurrentGameState* state = CCurrentGameState::GetInstance();
  if (state == nullptr)
    return;
  CProvince* sea = &province;
  if (province.IsLand())
    sea = province.GetTemplate() != nullptr && province.GetTemplate()->HasPort()
              ? state->GetProvince(province.GetTemplate()->GetSeaZoneForPort())
              : nullptr;
  state->CreatePirate(sea);
}
void CEffectOperations::CreateRevolt(CProvince& province, int size)
{
  CRevoltManager::AccessInstance()->CreateRevolt(&province, size);
}
void CEffectOperations::ChangeSiege(CProvince& province, int change)
{
  std::shared_ptr<CCombat> const combat = province.GetSiege();
  if (auto* siege = dynamic_cast<CSiegeCombat*>(combat.get()))
    siege->ChangeResults(change);
}
void CEffectOperations::CompleteColonist(CCountry& country, CProvince& colony)
{
  CColonyConstruction colonist;
  colonist.SetAutoWin();
  colonist.SetCountry(country.GetTag());
  colonist.SetFrom(country.GetCapitalLocation());
  colonist.SetLocation(&colony);
  colonist.OnFinish();
}
void CEffectOperations::AddCenterOfTrade(CProvince& province)
{
  if (CCurrentGameState* state = CCurrentGameState::GetInstance())
    state->GetTradeManagement().AddCenter(&province, true);
}
void CEffectOperations::RemoveCenterOfTrade(CProvince& province)
{
  if (CCurrentGameState* state = CCurrentGameState::GetInstance())
    state->GetTradeManagement().RemoveCenter(&province, true);
}
void CEffectOperations::AddElector(CCountry&) {}
void CEffectOperations::RemoveElector(CCountry&) {}
void CEffectOperations::Inherit(CCountry&, CCountryTag const&) {}
void CEffectOperations::ReleaseCountry(CCountryTag const&, CList<int> const&) {}
void CEffectOperations::ReleaseVassal(CCountry&, CCountryTag const&) {}
void CEffectOperations::ChangeTag(CCountry& country, CCountryTag const& tag)
{
  if (CCurrentGameState* state = CCurrentGameState::GetInstance())
    state->ChangeTags(country.GetTag(), tag);
}

CEffectOperations& CEffectOperations::Access()
{
  static CEffectOperations defaults;
  return s_pInstalled != nullptr ? *s_pInstalled : defaults;
}

void CEffectOperations::Install(CEffectOperations* operations)
{
  s_pInstalled = operations;
}
