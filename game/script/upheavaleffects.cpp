/*
 * Runs the script effects that stir up or hand over a province. Each Execute first resolves the
 * scope's province, then passes the work to CEffectOperations or calls the province itself for a
 * change of controller or owner. Assign stores only what the script says; `this` and `from` are
 * resolved anew at each Execute, so one effect object can yield a different country per scope.
 */
#include "game/script/upheavaleffects.h"

#include <algorithm>

#include "engine/foundation/keywords.h"
#include "game/country/country.h"
#include "game/country/countrydatabase.h"
#include "game/map/province.h"
#include "game/script/effectfamilies.h"
#include "game/script/effectoperations.h"
#include "game/script/eventscope.h"
#include "game/script/scriptworld.h"
#include "game/state/gamestate.h"

namespace
{
CProvince* Province(CEventScope const& scope)
{
  return CScriptWorld::FindProvince(scope.GetProvince());
}

CQRVDate Today()
{
  CCurrentGameState const* state = CCurrentGameState::GetInstance();
  // Without a running game state the date is a default-constructed one.
  return state != nullptr ? state->GetDate() : CQRVDate();
}

// The country, or the owner of the province when the country is none.
CCountryTag CountryOrOwner(CCountryTag const& country, int province)
{
  // The owner is asked only when the country is none, so a scope that carries both yields its
  // country.
  return country.IsCountry() ? country : CScriptWorld::GetOwner(province);
}
} // namespace

void CCreateNativeEffect::Execute(CEventScope& scope)
{
  if (CProvince* province = Province(scope))
    CEffectOperations::Access().CreateNativeUprising(*province, m_Value.GetTruncated());
}

void CCreatePirateEffect::Execute(CEventScope& scope)
{
  if (CProvince* province = Province(scope))
    CEffectOperations::Access().CreatePirate(*province);
}

void CCreateRevoltEffect::Execute(CEventScope& scope)
{
  CProvince* province = Province(scope);
  if (province == nullptr)
    return;
  // Truncation comes after the multiplication: value 2 with manpower 1.75 gives 3.5, so 3
  // regiments. Value 1 with manpower 0.4 gives 0, which the max below raises to 1; a zero or
  // negative value ends at 1 as well.
  int const regiments = (m_Value * province->GetManpower()).GetTruncated();
  CEffectOperations::Access().CreateRevolt(*province, std::max(regiments, 1));
}

void CChangeSiegeEffect::Execute(CEventScope& scope)
{
  CProvince* province = Province(scope);
  // The siege is checked here, before the operation is called, so a province at peace is left
  // alone.
  if (province != nullptr && province->IsUnderSiege())
    CEffectOperations::Access().ChangeSiege(*province, m_Value.GetTruncated());
}

void CChangeControllerEffect::Assign(CToken const& token)
{
  // The two marks exclude each other, and with either one set m_Tag is left as it was, since
  // GetTarget then never reads it.
  m_bThis = token.Match(KW_this);
  m_bFrom = !m_bThis && token.Match(KW_from);
  if (!m_bThis && !m_bFrom)
    m_Tag = CCountryDataBase::AccessInstance()->GetTag(CString(token.GetString(), token.GetLength()));
}

CCountryTag CChangeControllerEffect::GetTarget(CEventScope& scope) const
{
  // A scope without a parent stands in for its own parent, so `this` and `from` still resolve at
  // the outermost level.
  CEventScope const& parent = scope.GetParent() != nullptr ? *scope.GetParent() : scope;
  if (m_bThis)
    return CountryOrOwner(parent.GetCountry(), parent.GetProvince());
  if (m_bFrom)
    return CountryOrOwner(parent.GetFromCountry(), parent.GetFromProvince());
  return m_Tag;
}

void CChangeControllerEffect::Execute(CEventScope& scope)
{
  if (CProvince* province = Province(scope))
    province->SetController(GetTarget(scope), Today(), true);
}

void CSecedeProvinceEffect::Execute(CEventScope& scope)
{
  // GetTarget comes from the CDiplomaticEffect base here, not from CChangeControllerEffect above.
  if (CProvince* province = Province(scope))
    province->Conquer(GetTarget(scope), Today(), true);
}

void CCreateColonyEffect::Execute(CEventScope& scope)
{
  CProvince* colony = Province(scope);
  // The parent is required, with no falling back to the scope itself as in GetTarget: the
  // colonising country is found only through the parent's province.
  if (colony == nullptr || scope.GetParent() == nullptr)
    return;
  CCountryTag const owner = CScriptWorld::GetOwner(scope.GetParent()->GetProvince());
  CCountry* country = owner.IsCountry() ? CCountryDataBase::AccessInstance()->FindCountry(owner.GetIndex()) : nullptr;
  if (country == nullptr)
    return;
  int const colonists = m_Value.GetTruncated();
  // One call per colonist; a value that truncates to zero or less makes no call.
  for (int i = 0; i < colonists; ++i)
    CEffectOperations::Access().CompleteColonist(*country, *colony);
}

void RegisterUpheavalEffects(CScriptKeywordTable<CEffect>& table)
{
  // No entry sets the block flag, so each of these keywords takes a single value token.
  table.Register(KW_create_native, [] { return new CCreateNativeEffect(); });
  table.Register(KW_create_pirate, [] { return new CCreatePirateEffect(); });
  table.Register(KW_create_revolt, [] { return new CCreateRevoltEffect(); });
  table.Register(KW_change_siege, [] { return new CChangeSiegeEffect(); });
  table.Register(KW_change_controller, [] { return new CChangeControllerEffect(); });
  table.Register(KW_secede_province, [] { return new CSecedeProvinceEffect(); });
  table.Register(KW_create_colony, [] { return new CCreateColonyEffect(); });
}
