/*
 * Carries out the model changes that effects ask for by passing them to the game state, the revolt
 * manager, the trade management, the diplomacy and the country classes. Effects reach the
 * functions through Access, which returns the installed set or a shared default. Most functions do
 * nothing when the game state, a country or a province they need is not there. Releasing a vassal
 * is the one long sequence, and its steps build on each other.
 */
#include "game/script/effectoperations.h"

#include "game/country/construction.h"
#include "game/country/country.h"
#include "game/country/countrydatabase.h"
#include "game/diplomacy/diplomacy.h"
#include "game/diplomacy/relation.h"
#include "game/rules/government.h"
#include "game/rules/religion.h"
#include "game/state/gameplaysettings.h"
#include "game/map/province.h"
#include "game/map/provincetemplate.h"
#include "game/map/revolts.h"
#include "game/military/siegecombat.h"
#include "game/country/trademanagement.h"
#include "game/state/gamestate.h"

namespace
{
// Not owned: this is the bare pointer given to Install, and null means the default set is in use.
CEffectOperations* s_pInstalled = nullptr;

CCountry* CountryOf(CCountryTag const& tag)
{
  return CCountryDataBase::AccessInstance()->FindCountry(tag.GetIndex());
}

// The province records of the ids the world holds, in order.
CList<CProvince*> ProvincesOf(CList<int> const& ids)
{
  CList<CProvince*> provinces;
  CCurrentGameState* state = CCurrentGameState::GetInstance();
  for (int id : ids)
    if (state != nullptr && id > 0 && id < state->GetMaxNumberOfProvinces())
      if (CProvince* province = state->GetProvince(id))
        provinces.Append(province);
  return provinces;
}
} // namespace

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
  // A sea province is used directly. A land province is replaced by the sea zone of its port, and
  // by null when it has no template or no port; that result is what the state's CreatePirate
  // receives.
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
  // The local shared pointer keeps the combat alive during the call. The cast lets just a real
  // siege through, so a province without one, or with another kind of combat, is left unchanged.
  std::shared_ptr<CCombat> const combat = province.GetSiege();
  if (auto* siege = dynamic_cast<CSiegeCombat*>(combat.get()))
    siege->ChangeResults(change);
}
void CEffectOperations::CompleteColonist(CCountry& country, CProvince& colony)
{
  // A temporary construction that lives for this call alone. Success, country, origin and location
  // must all be set before OnFinish, which completes it on the spot.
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
void CEffectOperations::AddElector(CCountry& country)
{
  if (CCurrentGameState* state = CCurrentGameState::GetInstance())
    state->GetEmpire().AddElector(country.GetTag(), true);
}
void CEffectOperations::RemoveElector(CCountry& country)
{
  if (CCurrentGameState* state = CCurrentGameState::GetInstance())
    state->GetEmpire().RemoveElector(country.GetTag(), true);
}
void CEffectOperations::Inherit(CCountry& heir, CCountryTag const& target)
{
  // A country cannot inherit itself, and the target must be a real tag with a country record;
  // otherwise nothing happens.
  if (target.IsCountry() && target.GetIndex() != heir.GetTag().GetIndex() && CountryOf(target) != nullptr)
    heir.Annex(target);
}
void CEffectOperations::ReleaseCountry(CCountryTag const& target, CList<int> const& provinces)
{
  CList<CProvince*> released = ProvincesOf(provinces);
  // Ids outside the world's range were dropped by ProvincesOf, so the test is on the provinces
  // actually found. If none is left, no country is created.
  if (!released.IsEmpty() && CountryOf(target) != nullptr)
    CRevoltManager::AccessInstance()->CreateCountry(target, released);
}
void CEffectOperations::ReleaseVassal(CCountry& country, CCountryTag const& vassal)
{
  CCurrentGameState* state = CCurrentGameState::GetInstance();
  CCountry* released = CountryOf(vassal);
  // A country cannot be released from itself, so that case ends here with the missing ones, before
  // anything is changed.
  if (state == nullptr || released == nullptr || released == &country)
    return;
  int const own = country.GetTag().GetIndex();
  CList<int> cores;
  for (int id : released->GetCoreProvinces())
  {
    // The range is checked before the lookup; 0 and negative ids count as no province.
    CProvince const* province = id > 0 && id < state->GetMaxNumberOfProvinces() ? state->GetProvince(id) : nullptr;
    // A core is handed over only if the country both owns and controls it and it is not the
    // capital. An occupied province, or one held by a third country, stays where it is.
    if (province != nullptr && id != country.GetCapital() && province->GetOwner().GetIndex() == own &&
        province->GetController().GetIndex() == own)
      cores.Append(id);
  }
  CReligion const* religion = released->GetReligion();
  // The change equals the number of provinces handed over: with four cores, badboy changes by -4.
  // A released country without a religion counts like one whose religion may not be annexed.
  if (religion == nullptr || !religion->CanBeAnnexed())
    country.AddBadboy(CFixedPoint(-cores.GetSize()));
  CList<CProvince*> provinces = ProvincesOf(cores);
  // The country is created with its provinces before the vassalage is set up, so that the relation
  // joins two countries that already stand.
  CRevoltManager::AccessInstance()->CreateCountry(vassal, provinces);

  // The relation is initialised before it is added to the diplomacy, and enabled after that. The
  // pointer is used again for OnEnable, so AddActive must leave the object alive.
  auto* vassalage = new CVassal();
  vassalage->Init(country.GetTag(), vassal, state->GetDate());
  state->GetDiplomacy().AddActive(vassalage, true);
  vassalage->OnEnable();
  country.ChangeRelation(vassal, CFixedPoint(500));
  CGovernment const* government = country.GetGovernment();
  CGovernment const* theirs = released->GetGovernment();
  // The government is replaced in one case: the released country's is religious and the overlord's
  // is not. If both are religious, or either is missing, it keeps its own.
  if (government != nullptr && theirs != nullptr && !government->IsReligious() && theirs->IsReligious())
    released->SetGovernment(government, true);
  // A new ruler is made only when the MONARCH setting is 0.
  if (state->GetGamePlaySettings().GetValue(CGamePlaySettings::MONARCH) == 0)
    released->CreateNewMonarch(nullptr);
  // Both refreshes come last, once provinces, relation and government have taken their final form.
  released->RefreshKnowledge();
  country.RefreshKnowledge();
}
void CEffectOperations::ChangeTag(CCountry& country, CCountryTag const& tag)
{
  if (CCurrentGameState* state = CCurrentGameState::GetInstance())
    state->ChangeTags(country.GetTag(), tag);
}

CEffectOperations& CEffectOperations::Access()
{
  // Built on the first call and kept until the program ends, so the returned reference stays valid
  // when no set is installed.
  static CEffectOperations defaults;
  return s_pInstalled != nullptr ? *s_pInstalled : defaults;
}

void CEffectOperations::Install(CEffectOperations* operations)
{
  // Just the pointer is stored, so the set must outlive its use. A later call replaces the earlier
  // set; sets do not stack.
  s_pInstalled = operations;
}
