/*
 * Answers script conditions about the province a scope points at and builds the text line that
 * shows each one. A trigger is made from its keyword through the table at the end, takes its value
 * once when the script is read, and is then asked by Evaluate and GetToolTip, which change nothing
 * in the trigger. Yes/no, size and risk conditions look up their province through OwnProvince and
 * fail without one; flags and named entries go through ExaminedProvince and may judge the
 * placeholder. Both lookups can give null, so a model call comes after a null test.
 */
#include "game/script/provincetriggers.h"

#include "engine/foundation/keywords.h"
#include "game/map/map.h"
#include "game/map/province.h"
#include "game/rules/building.h"
#include "game/rules/continent.h"
#include "game/rules/gamelog.h"
#include "game/rules/staticmodifier.h"
#include "game/rules/timedmodifier.h"
#include "game/rules/tradegoods.h"
#include "game/script/eventscope.h"
#include "game/script/scriptworld.h"
#include "game/script/triggerfamilies.h"
#include "game/script/triggertext.h"

namespace
{
// The scope's province for the conditions that fail without one; null then.
CProvince* OwnProvince(CEventScope const& scope)
{
  // Id 0 means the scope has no province. It must be caught before the lookup, which would answer
  // it with the placeholder and let a condition such as `is_colony = no` hold for a scope without
  // a province.
  return scope.GetProvince() == 0 ? nullptr : CScriptWorld::FindProvinceOrPlaceholder(scope.GetProvince());
}

// The scope's province, or the placeholder for a scope without one; null without a world.
CProvince* ExaminedProvince(CEventScope const& scope)
{
  // Id 0 is passed on as it is, so a caller's null test catches a missing world but not a scope
  // without a province; the placeholder's own flags, modifiers or continent then decide the
  // answer.
  return CScriptWorld::FindProvinceOrPlaceholder(scope.GetProvince());
}

CString ProvinceName(int32_t id)
{
  // Id 0 gives the placeholder's name. Without a world the name is empty, so a line can still be
  // built.
  CProvince const* province = CScriptWorld::FindProvinceOrPlaceholder(id);
  return province == nullptr ? CString() : province->GetName();
}

// A yes/no leaf takes its negative key when its value equals the negation.
char const* StateKey(bool value, bool negated, char const* negative, char const* positive)
{
  // Value yes, not negated: true == false fails, so the positive key is taken. Value no, not
  // negated: false == false, so the negative key. Value no under a negation: false == true fails,
  // which gives the positive key again, as "not no" reads as yes.
  return value == negated ? negative : positive;
}

CString TokenText(CToken const& token)
{
  // The text is taken by the token's own length, without looking for a terminating zero.
  return CString(token.GetString(), token.GetLength());
}
}

// Yes/no leaves: the province's state equals the value; the line by value and negation,
// with the province's name before (Before) or after the text.
#define PROVINCE_STATE_LEAF(Class, Model, Negative, Positive, Before)                              \
  bool Class::Evaluate(CEventScope& scope) const                                                  \
  {                                                                                                \
    CProvince const* province = OwnProvince(scope);                                               \
    return province != nullptr && (Model) == m_bValue;                                            \
  }                                                                                                \
  CString Class::GetToolTip(CEventScope& scope, bool negated, int) const                           \
  {                                                                                                \
    CString const text = TriggerText(StateKey(m_bValue, negated, Negative, Positive));            \
    CString const name = ProvinceName(scope.GetProvince());                                       \
    return ((Before) ? name + text : text + name) + TRIGGER_LINE_END;                             \
  }

// The model expression is pasted into Evaluate and relies on the macro's local being called
// `province`. Without a province both `= yes` and `= no` are false, so the two are not opposites
// there. For the centre of trade the null test comes first and skips the seat question for a
// province that has no centre.
PROVINCE_STATE_LEAF(CIsColonyTrigger, province->IsColony(), "IS_NOT_A_COLONY", "IS_A_COLONY", true)
PROVINCE_STATE_LEAF(CHasSiegeTrigger, province->IsUnderSiege(), "HAVE_NOT_SIEGE_IN", "HAVE_SIEGE_IN", false)
PROVINCE_STATE_LEAF(CHasCotTrigger, province->GetCenterOfTrade() != nullptr && province->IsCenterOfTradeLocation(),
                    "HAVE_NOT_A_COT_IN", "HAVE_A_COT_IN", false)
PROVINCE_STATE_LEAF(CPortTrigger, province->HasPort(), "HAVE_NOT_A_IN", "HAVE_A_PORT_IN", false)
#undef PROVINCE_STATE_LEAF

bool CHRETrigger::Evaluate(CEventScope& scope) const
{
  // Follows the same rule as the state leaves above: no province fails for either value. Only its
  // line differs, as it names no province.
  CProvince const* province = OwnProvince(scope);
  return province != nullptr && province->IsInEmpire() == m_bValue;
}

CString CHRETrigger::GetToolTip(CEventScope&, bool negated, int) const
{
  return TriggerText(StateKey(m_bValue, negated, "IS_NOT_PART_OF_HRE", "IS_PART_OF_HRE")) + TRIGGER_LINE_END;
}

// Size and risk leaves: strictly more than the value; the line shows the value.
#define PROVINCE_SIZE_LEAF(Class, Model, Value, Negative, Positive)                               \
  bool Class::Evaluate(CEventScope& scope) const                                                  \
  {                                                                                                \
    CProvince const* province = OwnProvince(scope);                                               \
    return province != nullptr && (Model) > (Value);                                              \
  }                                                                                                \
  CString Class::GetToolTip(CEventScope&, bool negated, int) const                                 \
  {                                                                                                \
    return TriggerText(negated ? Negative : Positive) + CString(m_nValue) + TRIGGER_LINE_END;     \
  }

// The value must be in the unit of the getter it is compared with: m_FixedValue for native size,
// city size and the two risks, the plain m_nValue for ferocity and hostileness. The line prints
// m_nValue in either case. As the comparison is strict, a ferocity of 5 fails `native_ferocity =
// 5`, and a negated condition holds at exactly 5.
PROVINCE_SIZE_LEAF(CNativeSizeTrigger, province->GetNativeSize(), m_FixedValue, "NATIVE_SIZE_SMALLER_THAN",
                   "NATIVE_SIZE_LARGER_THAN")
PROVINCE_SIZE_LEAF(CNativeFerocityTrigger, province->GetNativeFerocity(), m_nValue, "NATIVE_FEROCITY_SMALLER_THAN",
                   "NATIVE_FEROCITY_LARGER_THAN")
PROVINCE_SIZE_LEAF(CNativeHostilenessTrigger, province->GetNativeHostileness(), m_nValue,
                   "NATIVE_HOSTILENESS_SMALLER_THAN", "NATIVE_HOSTILENESS_LARGER_THAN")
PROVINCE_SIZE_LEAF(CCitySizeTrigger, province->GetCitySize(), m_FixedValue, "CITY_SMALLER_THAN", "CITY_LARGER_THAN")
PROVINCE_SIZE_LEAF(CPureRevoltRiskTrigger, province->GetPureRevoltRisk(), m_FixedValue, "PURE_REVOLT_RISK_LOWER_THAN",
                   "PURE_REVOLT_RISK_HIGHER_THAN")
PROVINCE_SIZE_LEAF(CRevoltRiskTrigger, province->GetRevoltRisk(), m_FixedValue, "REVOLT_RISK_LOWER_THAN",
                   "REVOLT_RISK_HIGHER_THAN")
#undef PROVINCE_SIZE_LEAF

bool CProvinceIdTrigger::Evaluate(CEventScope& scope) const
{
  // Compares ids without any lookup, so it needs neither a world nor an existing province. A value
  // of 0 holds just where the scope has no province.
  return scope.GetProvince() == m_nValue;
}

CString CProvinceIdTrigger::GetToolTip(CEventScope&, bool negated, int) const
{
  // Names the province asked for, not the one in the scope.
  return TriggerText(negated ? "PROVINCE_IS_NOT" : "PROVINCE_IS") + ProvinceName(m_nValue) + TRIGGER_LINE_END;
}

// ---- flags ----

void CHasProvinceFlagTrigger::Assign(CToken const& token)
{
  // The flag stays plain text and is looked up at each evaluation, unlike the named entries below,
  // which keep a pointer to what they found.
  m_Flag = TokenText(token);
}

bool CHasProvinceFlagTrigger::Evaluate(CEventScope& scope) const
{
  CProvince* province = ExaminedProvince(scope);
  return province != nullptr && province->GetFlags().IsFlagSet(m_Flag);
}

CString CHasProvinceFlagTrigger::GetToolTip(CEventScope&, bool negated, int) const
{
  return TriggerText(negated ? "HAVE_NOT_PROVINCE_FLAG" : "HAVE_PROVINCE_FLAG") + m_Flag + TRIGGER_LINE_END;
}

// ---- named entries ----

void CHasProvinceModifierTrigger::Assign(CToken const& token)
{
  m_Name = TokenText(token);
  // The name is looked up only here, so the database must hold its entries before scripts are
  // read; an entry added later is not picked up.
  m_pModifier = CStaticModifierDataBase::AccessInstance()->GetStaticModifier(m_Name);
  // Reports the name and carries on: the trigger stays usable, with a null modifier that Evaluate
  // and GetToolTip each check for.
  if (m_pModifier == nullptr)
    Log(__FILE__, __LINE__, LOG_ERROR) << "Unknown modifier '" << m_Name
                                       << "' referred to in has_province_modifier trigger." << std::endl;
}

bool CHasProvinceModifierTrigger::Evaluate(CEventScope& scope) const
{
  CProvince const* province = ExaminedProvince(scope);
  // An unbound modifier has to leave here, or the loop would compare entries with null. The answer
  // is a plain false, so a negation around it holds.
  if (m_pModifier == nullptr || province == nullptr)
    return false;
  // Entries match by pointer, so both sides must refer to the same database object. Just the
  // presence of an entry counts; its remaining time is not looked at.
  for (CTimedModifier const* modifier : province->GetTemporaryModifiers())
    if (modifier->GetModifier() == m_pModifier)
      return true;
  return false;
}

CString CHasProvinceModifierTrigger::GetToolTip(CEventScope&, bool negated, int) const
{
  CString const name = m_pModifier != nullptr ? m_pModifier->GetName() : m_Name;
  return TriggerText(negated ? "DONT_HAVE_THE_PROVICEN_MODIFIER" : "HAVE_THE_PROVINCE_MODIFIER") + name +
         TRIGGER_LINE_END;
}

void CHasBuildingTrigger::Assign(CToken const& token)
{
  m_Name = TokenText(token);
  // An unknown name is not logged here, unlike an unknown modifier; it shows only in the line,
  // which falls back to m_Name.
  m_pBuilding = CBuildingDataBase::AccessInstance()->GetBuilding(m_Name);
}

bool CHasBuildingTrigger::Evaluate(CEventScope& scope) const
{
  CProvince const* province = ExaminedProvince(scope);
  // The building is tested first, so HasBuilding is not called with null.
  return m_pBuilding != nullptr && province != nullptr && province->HasBuilding(m_pBuilding);
}

CString CHasBuildingTrigger::GetToolTip(CEventScope& scope, bool negated, int) const
{
  CString const name = m_pBuilding != nullptr ? m_pBuilding->GetName() : m_Name;
  // The building's name is filled in under GOODS, the same key that the trade goods line uses;
  // changing it here means changing the text as well.
  return TriggerTextWith(negated ? "DONT_HAVE_A_X_INY" : "HAVE_A_X_INY",
                         {{"GOODS", name}, {"PROVINCE", ProvinceName(scope.GetProvince())}}) +
         TRIGGER_LINE_END;
}

void CTradeGoodsTrigger::Assign(CToken const& token)
{
  m_Name = TokenText(token);
  m_pGoods = CTradeGoodsDataBase::AccessInstance()->GetTradeGoods(m_Name);
}

bool CTradeGoodsTrigger::Evaluate(CEventScope& scope) const
{
  CProvince const* province = ExaminedProvince(scope);
  // Compares pointers rather than names, so the province must refer to the same database entry
  // that Assign found.
  return province != nullptr && province->GetTradeGoods() == m_pGoods;
}

CString CTradeGoodsTrigger::GetToolTip(CEventScope& scope, bool negated, int) const
{
  CString const name = m_pGoods != nullptr ? m_pGoods->GetName() : m_Name;
  return TriggerTextWith(negated ? "PROVINCE_DONT_PRODUCE" : "PROVINCE_PRODUCE",
                         {{"GOODS", name}, {"PROVINCE", ProvinceName(scope.GetProvince())}}) +
         TRIGGER_LINE_END;
}

void CContinentTrigger::Assign(CToken const& token)
{
  m_Name = TokenText(token);
  // Continents come from the map, so the map must be loaded before the condition is read. Without
  // one the name stays unbound, even if a map appears later.
  m_pContinent = CMap::_pMap == nullptr ? nullptr : CMap::_pMap->GetContinent(m_Name);
}

bool CContinentTrigger::Evaluate(CEventScope& scope) const
{
  CProvince const* province = ExaminedProvince(scope);
  // There is no null test on m_pContinent, unlike in has_building: null equals null is what lets
  // an unbound tag match a province without a continent. Adding the test would change that answer.
  return province != nullptr && province->GetContinent() == m_pContinent;
}

CString CContinentTrigger::GetToolTip(CEventScope& scope, bool negated, int) const
{
  CString const name = m_pContinent != nullptr ? m_pContinent->GetName() : m_Name;
  return ProvinceName(scope.GetProvince()) + TriggerText(negated ? "IS_NOT_ON_THE_CONTINET" : "IS_ON_THE_CONTINET") +
         name + TRIGGER_LINE_END;
}

void RegisterProvinceStateTriggers(CScriptKeywordTable<CTrigger>& table)
{
  // Each factory returns a new object and keeps no pointer to it, so whoever calls it has to take
  // charge of it. A condition class is out of reach of scripts until it has a line here.
  table.Register(KW_is_colony, [] { return new CIsColonyTrigger(); });
  table.Register(KW_has_siege, [] { return new CHasSiegeTrigger(); });
  table.Register(KW_cot, [] { return new CHasCotTrigger(); });
  table.Register(KW_port, [] { return new CPortTrigger(); });
  table.Register(KW_hre, [] { return new CHRETrigger(); });
  table.Register(KW_has_province_flag, [] { return new CHasProvinceFlagTrigger(); });
  table.Register(KW_has_province_modifier, [] { return new CHasProvinceModifierTrigger(); });
  table.Register(KW_has_building, [] { return new CHasBuildingTrigger(); });
  table.Register(KW_trade_goods, [] { return new CTradeGoodsTrigger(); });
  table.Register(KW_continent, [] { return new CContinentTrigger(); });
  table.Register(KW_native_size, [] { return new CNativeSizeTrigger(); });
  table.Register(KW_native_ferocity, [] { return new CNativeFerocityTrigger(); });
  table.Register(KW_native_hostileness, [] { return new CNativeHostilenessTrigger(); });
  table.Register(KW_citysize, [] { return new CCitySizeTrigger(); });
  table.Register(KW_pure_revolt_risk, [] { return new CPureRevoltRiskTrigger(); });
  table.Register(KW_revolt_risk, [] { return new CRevoltRiskTrigger(); });
  table.Register(KW_province_id, [] { return new CProvinceIdTrigger(); });
}
