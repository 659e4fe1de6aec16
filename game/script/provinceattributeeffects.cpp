/*
 * Carries out script effects that change one province, from its cores and numbers to who has
 * discovered it. Trade goods and buildings are resolved by name when a line is read, while the
 * province is looked up from its id at execution, so no effect stores a province pointer. A
 * province that is not found, or an entry left null, makes the effect do nothing. Core changes
 * meet in ChangeCore, and centres of trade go through CEffectOperations instead of the province's
 * own methods. RegisterProvinceAttributeEffects links the keywords to these types.
 */
#include "game/script/provinceattributeeffects.h"

#include "engine/foundation/keywords.h"
#include "game/country/country.h"
#include "game/country/countrydatabase.h"
#include "game/map/province.h"
#include "game/rules/building.h"
#include "game/rules/culture.h"
#include "game/rules/tradegoods.h"
#include "game/script/effectfamilies.h"
#include "game/script/effectoperations.h"
#include "game/script/eventscope.h"
#include "game/script/scriptworld.h"
#include "game/state/gamestate.h"

namespace
{
CString Text(CToken const& token)
{
  // Built from the token's pointer and length together, so the text ends where the token does.
  return CString(token.GetString(), token.GetLength());
}

CProvince* Province(CEventScope const& scope)
{
  // Null when the scope's id names no province, so callers test the result before they write.
  return CScriptWorld::FindProvince(scope.GetProvince());
}

CCountry* CountryOf(CCountryTag const& tag)
{
  // The tag is checked before its index is used; a tag that stands for no country gives null
  // without a lookup.
  return tag.IsCountry() ? CCountryDataBase::AccessInstance()->FindCountry(tag.GetIndex()) : nullptr;
}

CQRVDate Today()
{
  CCurrentGameState const* state = CCurrentGameState::GetInstance();
  // Without a game state the result is a default-constructed date, so callers need no check of
  // their own.
  return state != nullptr ? state->GetDate() : CQRVDate();
}

// The core goes on (or off) the province for a country of the world only; the country's
// knowledge follows its cores.
void ChangeCore(int id, CCountryTag const& tag, bool add)
{
  CProvince* province = CScriptWorld::FindProvince(id);
  CCountry* country = CountryOf(tag);
  // Both must be found before anything changes; a tag without a country leaves the province as it
  // was.
  if (province == nullptr || country == nullptr)
    return;
  if (add)
  {
    province->AddAsCore(tag, true);
    // Runs after AddAsCore, so the refresh already finds the new core in place.
    country->RefreshKnowledge();
  }
  else
    province->RemoveAsCore(tag, true);
}
} // namespace

// ---- cores ----

void CAddCoreEffect::Assign(CToken const& token)
{
  // The flags are assigned afresh at each reading and at most one of them ends up true, tested in
  // the order `this`, `from`, `emperor`.
  m_bThis = token.Match(KW_this);
  m_bFrom = !m_bThis && token.Match(KW_from);
  m_bEmperor = !m_bThis && !m_bFrom && token.Match(KW_emperor);
  m_nProvince = token.GetInt();
}

void CAddCoreEffect::Execute(CEventScope& scope)
{
  // Starts from the scope's country and the stored id, then lets a mark replace one of the two:
  // `emperor` and `this` change the country, `from` the province. With 151 and no mark, the
  // scope's country gets a core on province 151.
  CCountryTag country = scope.GetCountry();
  int id = m_nProvince != 0 ? m_nProvince : scope.GetProvince();
  if (m_bEmperor)
    country = CScriptWorld::GetEmperor();
  else if (m_bThis)
    country = scope.GetParentTargetCountry();
  else if (m_bFrom)
    id = scope.GetFromProvince();
  ChangeCore(id, country, true);
}

void CRemCoreEffect::Execute(CEventScope& scope)
{
  // `this` settles both country and province, so the value is not read. Otherwise the country is
  // the scope's and only the province varies; a plain value is cut to a whole number and used as
  // the id.
  if (m_bThis)
    ChangeCore(scope.GetProvince(), scope.GetParentTargetCountry(), false);
  else
    ChangeCore(m_bFrom ? scope.GetFromProvince() : m_Value.GetTruncated(), scope.GetCountry(), false);
}

// ---- numbers ----

void CBaseTaxEffect::Execute(CEventScope& scope)
{
  // The value is a change, not a new total: a base tax of 5 and a value of -2 ask the province for
  // 3.
  if (CProvince* province = Province(scope))
    province->SetBaseTax(province->GetBaseTax() + m_Value, true);
}

void CCitySizeEffect::Execute(CEventScope& scope)
{
  if (CProvince* province = Province(scope))
    province->SetCitySize(province->GetCitySize() + m_Value, true, false);
}

void CRevoltRiskEffect::Execute(CEventScope& scope)
{
  // Reads and writes the base figure, so repeated effects add up on that figure.
  if (CProvince* province = Province(scope))
    province->SetBaseRevoltRisk(province->GetBaseRevoltRisk() + m_Value, true);
}

void CChangeManpowerEffect::Execute(CEventScope& scope)
{
  if (CProvince* province = Province(scope))
    province->SetManpower(province->GetManpower() + m_Value, true);
}

void CNativeSizeEffect::Execute(CEventScope& scope)
{
  if (CProvince* province = Province(scope))
    province->SetNativeSize(province->GetNativeSize() + m_Value, true);
}

void CNativeFerocityEffect::Execute(CEventScope& scope)
{
  // The fraction is dropped before adding, so a value of 2.7 would add 2; native size above takes
  // its value uncut.
  if (CProvince* province = Province(scope))
    province->SetNativeFerocity(province->GetNativeFerocity() + m_Value.GetTruncated(), true);
}

void CNativeHostilenessEffect::Execute(CEventScope& scope)
{
  if (CProvince* province = Province(scope))
    province->SetNativeHostileness(province->GetNativeHostileness() + m_Value.GetTruncated(), true);
}

// ---- culture, goods, buildings ----

void CProvinceCultureEffect::Execute(CEventScope& scope)
{
  CProvince* province = Province(scope);
  if (province == nullptr)
    return;
  CCulture* culture = m_pCulture;
  if (m_bThis)
  {
    // The mark is resolved at execution, so the province gets the culture the country has at that
    // moment. If the country is not found, the culture becomes null and the province keeps its
    // own.
    CCountry const* country = CountryOf(scope.GetParentTargetCountry());
    // The cast only fits the pointer to SetCulture's parameter; the culture itself is not changed
    // here.
    culture = country != nullptr ? const_cast<CCulture*>(country->GetPrimaryCulture()) : nullptr;
  }
  if (culture != nullptr)
    province->SetCulture(culture, true);
}

void CTradeGoodsEffect::Assign(CToken const& token)
{
  // Only a pointer to the database's entry is kept, so that entry must outlive the effect.
  m_pGoods = CTradeGoodsDataBase::AccessInstance()->GetTradeGoods(Text(token));
}

void CTradeGoodsEffect::Execute(CEventScope& scope)
{
  CProvince* province = Province(scope);
  if (province != nullptr && m_pGoods != nullptr)
    province->SetTradeGoods(m_pGoods, true);
}

void CBuildingEffect::Assign(CToken const& token)
{
  // Adding and removing share this reading; the two derived effects differ in what Execute does
  // with the building.
  m_pBuilding = CBuildingDataBase::AccessInstance()->GetBuilding(Text(token));
}

void CAddBuildingEffect::Execute(CEventScope& scope)
{
  CProvince* province = Province(scope);
  if (province != nullptr && m_pBuilding != nullptr)
    province->AddBuilding(m_pBuilding, true);
}

void CRemoveBuildingEffect::Execute(CEventScope& scope)
{
  CProvince* province = Province(scope);
  if (province != nullptr && m_pBuilding != nullptr)
    province->RemoveBuilding(m_pBuilding, true);
}

// ---- flags and timed modifiers ----

void CSetProvinceFlagEffect::Execute(CEventScope& scope)
{
  // Here the value is the flag itself, not an amount, and it goes to the province's flag set.
  if (CProvince* province = Province(scope))
    province->GetFlags().SetFlag(m_Value);
}

void CClrProvinceFlagEffect::Execute(CEventScope& scope)
{
  if (CProvince* province = Province(scope))
    province->GetFlags().ClearFlag(m_Value);
}

void CAddProvinceModifierEffect::Execute(CEventScope& scope)
{
  CProvince* province = Province(scope);
  // The duration is handed over as a length of time, not as an end date.
  if (province != nullptr && m_pModifier != nullptr)
    province->AddTemporaryModifier(m_pModifier, m_nDuration);
}

void CRemoveProvinceModifierEffect::Execute(CEventScope& scope)
{
  CProvince* province = Province(scope);
  // Removal goes by the modifier alone; no duration is involved.
  if (province != nullptr && m_pModifier != nullptr)
    province->RemoveTemporaryModifier(m_pModifier);
}

// ---- empire, trade and discovery ----

void CHREEffect::Execute(CEventScope& scope)
{
  CProvince* province = Province(scope);
  if (province == nullptr)
    return;
  // The value chooses the direction, so `no` is an action in its own right and not a line without
  // effect.
  if (m_bValue)
    province->AddToEmpire(true);
  else
    province->RemoveFromEmpire(true);
}

void CCoTEffect::Execute(CEventScope& scope)
{
  CProvince* province = Province(scope);
  if (province == nullptr)
    return;
  // Both operations take the province by reference, which is why the null test has to come first.
  if (m_bValue)
    CEffectOperations::Access().AddCenterOfTrade(*province);
  else
    CEffectOperations::Access().RemoveCenterOfTrade(*province);
}

void CDiscoverEffect::Execute(CEventScope& scope)
{
  CProvince* province = Province(scope);
  if (province == nullptr || scope.GetParent() == nullptr)
    return;
  // The country comes from the parent scope while the province comes from the current one, so
  // without a parent nothing happens.
  CCountryTag const country = scope.GetParent()->GetCountry();
  if (m_bValue)
  {
    CCurrentGameState const* state = CCurrentGameState::GetInstance();
    // False only when a game state exists and is a tutorial. The null test must stand first,
    // because IsTutorial is called through the pointer; without a state the result is true.
    bool const show = state == nullptr || !state->IsTutorial();
    province->Discover(country, Today(), true, show);
  }
  else
    province->UnDiscover(country);
}

// ---- registration ----

void RegisterProvinceAttributeEffects(CScriptKeywordTable<CEffect>& table)
{
  // Each factory returns a new effect, so two lines with the same keyword keep separate values.
  table.Register(KW_add_core, [] { return new CAddCoreEffect(); });
  table.Register(KW_remove_core, [] { return new CRemCoreEffect(); });
  table.Register(KW_base_tax, [] { return new CBaseTaxEffect(); });
  table.Register(KW_citysize, [] { return new CCitySizeEffect(); });
  table.Register(KW_revolt_risk, [] { return new CRevoltRiskEffect(); });
  table.Register(KW_change_manpower, [] { return new CChangeManpowerEffect(); });
  table.Register(KW_native_size, [] { return new CNativeSizeEffect(); });
  table.Register(KW_native_ferocity, [] { return new CNativeFerocityEffect(); });
  table.Register(KW_native_hostileness, [] { return new CNativeHostilenessEffect(); });
  table.Register(KW_culture, [] { return new CProvinceCultureEffect(); });
  table.Register(KW_trade_goods, [] { return new CTradeGoodsEffect(); });
  table.Register(KW_add_building, [] { return new CAddBuildingEffect(); });
  table.Register(KW_remove_building, [] { return new CRemoveBuildingEffect(); });
  table.Register(KW_set_province_flag, [] { return new CSetProvinceFlagEffect(); });
  table.Register(KW_clr_province_flag, [] { return new CClrProvinceFlagEffect(); });
  // The only entry that passes a further true; its effect carries both a modifier and a duration
  // instead of a single value.
  table.Register(KW_add_province_modifier, [] { return new CAddProvinceModifierEffect(); }, true);
  table.Register(KW_remove_province_modifier, [] { return new CRemoveProvinceModifierEffect(); });
  table.Register(KW_hre, [] { return new CHREEffect(); });
  table.Register(KW_cot, [] { return new CCoTEffect(); });
  table.Register(KW_discover, [] { return new CDiscoverEffect(); });
}
