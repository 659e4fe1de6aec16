// The texts of the effects on the scope's province: the keyed changes, the changes with a
// value in their own format, cores, buildings, goods, culture, the timed modifiers, and the
// effects that set armed trouble loose or hand the province on.
#include "game/country/country.h"
#include "game/country/countrydatabase.h"
#include "game/map/province.h"
#include "game/rules/building.h"
#include "game/rules/culture.h"
#include "game/rules/modifier.h"
#include "game/rules/staticmodifier.h"
#include "game/rules/tradegoods.h"
#include "game/script/effectdesc.h"
#include "game/script/eventscope.h"
#include "game/script/provinceattributeeffects.h"
#include "game/script/scriptworld.h"
#include "game/script/upheavaleffects.h"

namespace
{
// The shared way for this file's texts to name the scope's province, so that they agree on how it
// is written.
CString Where(CEventScope const& scope)
{
  return EffectProvinceName(scope.GetProvince());
}

// A text whose first named value is one looked-up name, WHERE the province after it.
CString NameInProvince(char const* key, CString const& name, CEventScope const& scope)
{
  return CEffectText(key).LookedUp("NAME", name).LookedUp("WHERE", Where(scope)).Render();
}

// WHERE the province, then SIZE a looked-up text.
CString SizeInProvince(char const* key, CString const& size, CEventScope const& scope)
{
  return CEffectText(key).LookedUp("WHERE", Where(scope)).LookedUp("SIZE", size).Render();
}

// A null duration means the text has no time span: LONG and EFFECT are then left unbound. Passing
// a pointer instead of a number keeps a duration of 0 distinct from having none. A null modifier
// does not suppress the text; its name and description are bound as empty strings.
CString ModifierText(char const* key, CStaticModifier const* modifier, CEventScope const& scope,
                     int const* duration)
{
  CEffectText text(key);
  text.LookedUp("WHERE", Where(scope)).LookedUp("WHAT", modifier != nullptr ? modifier->GetName() : CString());
  if (duration != nullptr)
    text.LookedUp("LONG", CString(*duration))
        .LookedUp("EFFECT", modifier != nullptr ? modifier->GetFullDescription() : CString());
  return text.Render();
}
} // namespace

// ---- keyed ----

CString CBaseTaxEffect::GetDesc(CEventScope& scope) { return GetActualDesc(scope, "BASE_TAX"); }
// The keyed effects pass just their key. VALUE, DIRECTION and WHERE are bound by GetActualDesc of
// the leaf base the class derives from, so the value's format follows from that base and not from
// this line.
CString CCitySizeEffect::GetDesc(CEventScope& scope) { return GetActualDesc(scope, "CITYSIZE"); }
CString CRevoltRiskEffect::GetDesc(CEventScope& scope) { return GetActualDesc(scope, "REVOLTRISK_EFFECT"); }
CString CNativeFerocityEffect::GetDesc(CEventScope& scope) { return GetActualDesc(scope, "NATIVE_FEROCITY"); }
CString CNativeHostilenessEffect::GetDesc(CEventScope& scope) { return GetActualDesc(scope, "NATIVE_HOSTILENESS"); }
CString CCoTEffect::GetDesc(CEventScope& scope) { return GetActualDesc(scope, "COT_CHANGE"); }
CString CDiscoverEffect::GetDesc(CEventScope& scope) { return GetActualDesc(scope, "DISCOVER"); }
CString CSetProvinceFlagEffect::GetDesc(CEventScope&) { return CString(); }
CString CClrProvinceFlagEffect::GetDesc(CEventScope&) { return CString(); }

// ---- changes with a value ----

CString CNativeSizeEffect::GetDesc(CEventScope& scope)
{
  // The direction comes from the sign of the value, and zero counts with the increases because the
  // comparison is >=. A value of -50 therefore takes the other direction.
  return CEffectText("NATIVE_SIZE")
      .LookedUp("VALUE", FormatEffectNumber(m_Value, EFFECT_HUNDREDTHS))
      .LookedUp("DIRECTION", CString(EffectDirection(m_Value >= CFixedPoint())))
      .LookedUp("WHERE", Where(scope))
      .Render();
}

CString CChangeManpowerEffect::GetDesc(CEventScope& scope)
{
  CProvince const* province = CScriptWorld::FindProvince(scope.GetProvince());
  // The script value is a multiple of the province's base factor: a value of 2 with a factor of
  // 1.5 gives 3, which is then formatted as men. Without a province the amount is 0. DIRECTION
  // below is taken from m_Value and not from this product, so it still follows the script's sign
  // in that case.
  CFixedPoint const men = province != nullptr ? m_Value * province->GetManpowerBaseFactor() : CFixedPoint();
  return CEffectText("PROV_MANPOWER")
      .Plain("VALUE", FormatEffectNumber(men, EFFECT_MEN))
      .LookedUp("DIRECTION", CString(EffectDirection(m_Value >= CFixedPoint())))
      .LookedUp("WHERE", Where(scope))
      .Render();
}

CString CHREEffect::GetDesc(CEventScope& scope)
{
  // DIRECTION is itself a key that gets looked up. If the flag was read by CBoolEffect, any word
  // other than `yes` leads to NOLONGER.
  return CEffectText("HRE_STATUS")
      .LookedUp("DIRECTION", CString(m_bValue ? "BECOME" : "NOLONGER"))
      .LookedUp("WHERE", Where(scope))
      .Render();
}

// ---- entries ----

CString CAddBuildingEffect::GetDesc(CEventScope& scope)
{
  // The building's key is bound and then looked up, so the text shows its translated name. With no
  // building the name is empty, yet the sentence is still produced. The removal and trade goods
  // texts below follow the same rule.
  return NameInProvince("ADD_BUILDING", m_pBuilding != nullptr ? m_pBuilding->GetKey() : CString(), scope);
}

CString CRemoveBuildingEffect::GetDesc(CEventScope& scope)
{
  return NameInProvince("REM_BUILDING", m_pBuilding != nullptr ? m_pBuilding->GetKey() : CString(), scope);
}

CString CTradeGoodsEffect::GetDesc(CEventScope& scope)
{
  return NameInProvince("GOODS_CHANGE", m_pGoods != nullptr ? m_pGoods->GetKey() : CString(), scope);
}

// The culture named; with `this` (or none found) the primary culture of the event's own
// country.
CString CProvinceCultureEffect::GetDesc(CEventScope& scope)
{
  CCulture const* culture = m_pCulture;
  if (culture == nullptr)
  {
    // The fallback uses the parent target's country, not the owner of the province. If that
    // country is not found either, the culture stays null and the name is bound as an empty
    // string.
    CCountryTag const own = scope.GetParentTargetCountry();
    if (CCountry const* country = CCountryDataBase::AccessInstance()->FindCountry(own.GetIndex()))
      culture = country->GetPrimaryCulture();
  }
  return NameInProvince("PCULTURE_CHANGE", culture != nullptr ? culture->GetKey() : CString(), scope);
}

CString CAddProvinceModifierEffect::GetDesc(CEventScope& scope)
{
  // The address of the duration is passed so that ModifierText also binds LONG and EFFECT; the
  // removal below passes null and gets neither.
  return ModifierText("MODIFIER_ADDED", m_pModifier, scope, &m_nDuration);
}

CString CRemoveProvinceModifierEffect::GetDesc(CEventScope& scope)
{
  return ModifierText("MODIFIER_REMOVED", m_pModifier, scope, nullptr);
}

// ---- cores ----

CString CAddCoreEffect::GetDesc(CEventScope& scope)
{
  // The emperor case is tested first and wins over the other marks. Its text has its own key and
  // names the scope's province alone, as the emperor is not bound as a value.
  if (m_bEmperor)
    return CEffectText("NEW_CORE_EFFECT_EMPEROR").LookedUp("NEW", Where(scope)).Render();
  // `this` goes before `from`, and the stored id counts only when neither is set. With `from` set
  // and a stored id of 12, the from-province is named and 12 is ignored.
  int const id = m_bThis ? scope.GetProvince() : m_bFrom ? scope.GetFromProvince() : m_nProvince;
  return CEffectText("NEW_CORE_EFFECT").LookedUp("NEW", EffectProvinceName(id)).Render();
}

CString CRemCoreEffect::GetDesc(CEventScope& scope)
{
  // The same order as for adding a core, but here the id is held as a fixed-point number and must
  // be truncated: 12.000 names province 12.
  int const id = m_bThis ? scope.GetProvince() : m_bFrom ? scope.GetFromProvince() : m_Value.GetTruncated();
  return CEffectText("LOSE_CORE_EFFECT").LookedUp("LOSE", EffectProvinceName(id)).Render();
}

// ---- upheavals ----

CString CCreateRevoltEffect::GetDesc(CEventScope& scope)
{
  CProvince const* province = CScriptWorld::FindProvince(scope.GetProvince());
  // The script value is multiplied by the province's manpower and the fraction dropped when shown:
  // a value of 2 with a manpower of 3.75 gives 7.5, shown as 7. Without a province the size is 0.
  CFixedPoint const rebels = province != nullptr ? m_Value * province->GetManpower() : CFixedPoint();
  return SizeInProvince("CREATE_REVOLT", CString(rebels.GetTruncated()), scope);
}

CString CCreatePirateEffect::GetDesc(CEventScope& scope)
{
  // Unlike the revolt size, this number is shown as the script gives it, with no scaling by the
  // province; the native and colony texts do the same.
  return SizeInProvince("CREATE_PIRATE", FormatEffectNumber(m_Value, EFFECT_PLAIN), scope);
}

CString CCreateNativeEffect::GetDesc(CEventScope& scope)
{
  return SizeInProvince("CREATE_NATIVE", FormatEffectNumber(m_Value, EFFECT_PLAIN), scope);
}

CString CCreateColonyEffect::GetDesc(CEventScope& scope)
{
  return SizeInProvince("CREATE_COLONY", FormatEffectNumber(m_Value, EFFECT_PLAIN), scope);
}

// Nothing without a siege; a progress of 4 or more leaves SIZE unbound.
CString CChangeSiegeEffect::GetDesc(CEventScope& scope)
{
  CProvince const* province = CScriptWorld::FindProvince(scope.GetProvince());
  if (province == nullptr || !province->IsUnderSiege())
    return CString();
  CEffectText text("CHANGE_SIEGE");
  text.LookedUp("WHERE", Where(scope));
  // Truncation comes before the steps, so fractions fall to the lower one: 1.9 becomes 1 and is
  // minor, 2.5 is average, 3.9 is major. Zero and negative values also end up as minor, since the
  // first test has no lower bound.
  int const value = m_Value.GetTruncated();
  if (value < 2)
    text.LookedUp("SIZE", CString("SIEGE_MINOR"));
  else if (value < 3)
    text.LookedUp("SIZE", CString("SIEGE_AVERAGE"));
  else if (value < 4)
    text.LookedUp("SIZE", CString("SIEGE_MAJOR"));
  return text.Render();
}

CString CChangeControllerEffect::GetDesc(CEventScope& scope)
{
  // The new controller's name is bound as it is, whereas the secession text below binds the
  // country's name as a looked-up value.
  return CEffectText("CHANGE_CONTROLLER_EFFECT")
      .LookedUp("WHERE", Where(scope))
      .Plain("WHO", EffectCountryName(GetTarget(scope)))
      .Render();
}

CString CSecedeProvinceEffect::GetDesc(CEventScope& scope)
{
  return CEffectText("SECEDE_PROVINCE")
      .LookedUp("WHERE", Where(scope))
      .LookedUp("WHO", EffectCountryName(GetTarget(scope)))
      .Render();
}
