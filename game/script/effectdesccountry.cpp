// The texts of the effects on the scope's country: the keyed changes, the changes with a
// value in their own format, the changes naming one rule entry, the timed modifiers, the
// policy sliders and the technology investments.
#include "engine/foundation/keywords.h"
#include "game/country/country.h"
#include "game/country/policy.h"
#include "game/map/province.h"
#include "game/rules/culture.h"
#include "game/rules/government.h"
#include "game/rules/ideas.h"
#include "game/rules/modifier.h"
#include "game/rules/religion.h"
#include "game/rules/staticmodifier.h"
#include "game/rules/technology.h"
#include "game/script/countryidentityeffects.h"
#include "game/script/countrystandingeffects.h"
#include "game/script/effectdesc.h"
#include "game/script/eventscope.h"
#include "game/script/scriptworld.h"

namespace
{
// A change in hundredths (prestige and the traditions).
CString HundredthsChange(CEventScope& scope, char const* key, CFixedPoint value)
{
  // A stored 0.05 shows as 5.00 with "GAIN", and -0.1 as 10.00 with "LOSE"; the number has no sign
  // of its own, so the direction must be bound with it.
  return CEffectText(key)
      .LookedUp("VALUE", FormatEffectNumber(value, EFFECT_HUNDREDTHS))
      .LookedUp("DIRECTION", CString(EffectDirection(value >= CFixedPoint())))
      .LookedUp("WHERE", EffectProvinceName(scope.GetProvince()))
      .Render();
}

// For texts with a single named value. `lookedUp` decides whether the value passes through the key
// lookup, which suits keys, or is inserted as it stands, which suits finished numbers.
CString NamedEntry(char const* key, char const* name, CString const& value, bool lookedUp)
{
  CEffectText text(key);
  return (lookedUp ? text.LookedUp(name, value) : text.Plain(name, value)).Render();
}

// A missing rule entry gives an empty name, so the sentence still renders with a gap where the
// name would be.
template <class T>
CString NameOf(T const* entry)
{
  return entry != nullptr ? entry->GetName() : CString();
}

// Gives the entry's key rather than its name; it becomes readable text only if the caller has it
// looked up.
template <class T>
CString KeyOf(T const* entry)
{
  return entry != nullptr ? CString(entry->GetKey()) : CString();
}

CString ModifierName(CStaticModifier const* modifier)
{
  return modifier != nullptr ? modifier->GetName() : CString();
}
} // namespace

// These five differ only in the text key. Number format, direction and province name come from the
// leaf base's GetActualDesc.
CString CTreasuryEffect::GetDesc(CEventScope& scope) { return GetActualDesc(scope, "TREASURY_EFFECT"); }
CString CStabilityEffect::GetDesc(CEventScope& scope) { return GetActualDesc(scope, "STABILITY_EFFECT"); }
CString CInflationEffect::GetDesc(CEventScope& scope) { return GetActualDesc(scope, "INFLATION_EFFECT"); }
CString CBadboyEffect::GetDesc(CEventScope& scope) { return GetActualDesc(scope, "BADBOY_EFFECT"); }
CString CWarexhaustionEffect::GetDesc(CEventScope& scope) { return GetActualDesc(scope, "WAREXHAUSTION_EFFECT"); }

CString CPrestigeEffect::GetDesc(CEventScope& scope) { return HundredthsChange(scope, "PRESTIGE_EFFECT", m_Value); }
CString CArmyTraditionEffect::GetDesc(CEventScope& scope)
{
  return HundredthsChange(scope, "ARMYTRADITION_EFFECT", m_Value);
}
CString CNavyTraditionEffect::GetDesc(CEventScope& scope)
{
  return HundredthsChange(scope, "NAVYTRADITION_EFFECT", m_Value);
}

// Uses the regiment strength format, so a value of 1 shows as 1,000 men. That format keeps the
// sign, and the direction word is bound as well. No province is named.
CString CManpowerEffect::GetDesc(CEventScope&)
{
  return CEffectText("MANPOWER_EFFECT")
      .Plain("VALUE", FormatEffectNumber(m_Value, EFFECT_MEN))
      .LookedUp("DIRECTION", CString(EffectDirection(m_Value >= CFixedPoint())))
      .Render();
}

CString CLoanSizeEffect::GetDesc(CEventScope&)
{
  return NamedEntry("LOAN_SIZE", "SIZE", FormatEffectNumber(m_Value, EFFECT_PLAIN), false);
}

// The envoy type picks only the text key; a type without its own case is described as a diplomat.
CString CEnvoyEffect::GetDesc(CEventScope& scope)
{
  switch (m_eType)
  {
  case ENVOY_COLONIST: return GetActualDesc(scope, "COLONISTS");
  case ENVOY_MERCHANT: return GetActualDesc(scope, "MERCHANTS");
  case ENVOY_MISSIONARY: return GetActualDesc(scope, "MISSIONARIES");
  case ENVOY_SPY: return GetActualDesc(scope, "SPIES");
  case ENVOY_DIPLOMAT:
  default: return GetActualDesc(scope, "DIPLOMATS");
  }
}

// The sign of the value selects the end of the slider and is then removed from the number. A value
// of -2 names the left end with 2 steps, 3 names the right end with 3, and 0 counts as the right
// end with 0.
CString CPolicyEffect::GetDesc(CEventScope&)
{
  // Always a gain towards one end, by a number of steps that is never negative.
  bool const left = m_Value < CFixedPoint();
  // Stays empty when no policy is set; the other values are still bound.
  CString end;
  if (m_pPolicy != nullptr)
    end = left ? m_pPolicy->GetLeftName() : m_pPolicy->GetRightName();
  return CEffectText("POLICY_CHANGE")
      .LookedUp("SLIDER", end)
      .LookedUp("DIRECTION", CString(EffectDirection(true)))
      .LookedUp("VALUE", FormatEffectNumber(left ? CFixedPoint() - m_Value : m_Value, EFFECT_PLAIN))
      .Render();
}

// The direction follows the sign, and the plain format leaves that sign on the number too.
CString CTechnologyInvestmentEffect::GetDesc(CEventScope&)
{
  return CEffectText("TECH_INVEST")
      .LookedUp("TECH", NameOf(m_pTable))
      .LookedUp("DIRECTION", CString(EffectDirection(m_Value >= CFixedPoint())))
      .LookedUp("VALUE", FormatEffectNumber(m_Value, EFFECT_PLAIN))
      .Render();
}

CString CCapitalEffect::GetDesc(CEventScope&)
{
  // The province id is stored as a fixed-point number and is truncated before the lookup; an id
  // outside the game's range gives an empty name.
  return NamedEntry("CAPITAL_CHANGE", "NEW", EffectProvinceName(m_Value.GetTruncated()), true);
}

CString CEnableReligionEffect::GetDesc(CEventScope&)
{
  return NamedEntry("RELIGION_ENABLED", "NEW", KeyOf(m_pReligion), true);
}

CString CPrimaryCultureEffect::GetDesc(CEventScope&)
{
  return NamedEntry("CULTURE_CHANGE", "NEW", KeyOf(m_pCulture), false);
}

CString CAddAcceptedCultureEffect::GetDesc(CEventScope&)
{
  return NamedEntry("ADD_ACCEPTED_CULTURE", "NEW", KeyOf(m_pCulture), false);
}

// The removal texts bind their entry as "LOSE", where the texts for additions use "NEW". The name
// must match the one in the localised text, so the two cannot be exchanged.
CString CRemAcceptedCultureEffect::GetDesc(CEventScope&)
{
  return NamedEntry("REM_ACCEPTED_CULTURE", "LOSE", KeyOf(m_pCulture), false);
}

CString CAddIdeaEffect::GetDesc(CEventScope&) { return NamedEntry("ADD_IDEA", "NEW", NameOf(m_pIdea), true); }
CString CRemIdeaEffect::GetDesc(CEventScope&) { return NamedEntry("REM_IDEA", "LOSE", NameOf(m_pIdea), true); }

CString CGovernmentEffect::GetDesc(CEventScope&)
{
  return NamedEntry("GOV_CHANGE", "GOV", NameOf(m_pGovernment), true);
}

CString CTechnologyGroupEffect::GetDesc(CEventScope&)
{
  return NamedEntry("GROUP_CHANGE", "GROUP", NameOf(m_pGroup), true);
}

CString CElectorEffect::GetDesc(CEventScope&)
{
  // Gaining and losing the title are two separate texts, so no direction word or other value is
  // bound.
  return CEffectText(m_bValue ? "BECOME_ELECTOR" : "LOSE_ELECTOR").Render();
}

// WHERE is the scope's country here, not its province as in the keyed changes, and is inserted
// without a lookup. The duration is bound as the bare number. Without a modifier, both its name
// and its description are empty.
CString CAddCountryModifierEffect::GetDesc(CEventScope& scope)
{
  CEffectText text("MODIFIER_ADDED");
  text.Plain("WHERE", EffectCountryName(scope.GetCountry()))
      .LookedUp("WHAT", ModifierName(m_pModifier))
      .LookedUp("LONG", CString(m_nDuration))
      .LookedUp("EFFECT", m_pModifier != nullptr ? m_pModifier->GetFullDescription() : CString());
  return text.Render();
}

CString CRemoveCountryModifierEffect::GetDesc(CEventScope& scope)
{
  return CEffectText("MODIFIER_REMOVED")
      .Plain("WHERE", EffectCountryName(scope.GetCountry()))
      .LookedUp("WHAT", ModifierName(m_pModifier))
      .Render();
}

// In a country scope the country's religion; in a province the province's, the heretic pick
// made as the execution makes it (one draw from the scope's generator).
CString CReligionEffect::GetDesc(CEventScope& scope)
{
  // Province id 0 marks a scope without a province, so the country text is used and m_bHeretic
  // plays no part.
  if (scope.GetProvince() == 0)
    return NamedEntry("RELIGION_CHANGE", "NEW", KeyOf(m_pReligion), true);
  // A local copy of the pointer, so the heretic pick changes this text only and the stored
  // religion remains as it was read.
  CReligion* shown = m_pReligion;
  if (m_bHeretic)
  {
    CProvince const* province = CScriptWorld::FindProvince(scope.GetProvince());
    // The pick starts from the province's present religion, or from null if the province is not
    // found. It draws from the scope's own generator, so describing the effect twice on one scope
    // can show two different religions.
    shown = PickHereticReligion(province != nullptr ? province->GetReligion() : nullptr, scope.GetRandom());
  }
  return CEffectText("RELIGION_CHANGE_PROV")
      .LookedUp("NEW", KeyOf(shown))
      .LookedUp("WHERE", EffectProvinceName(scope.GetProvince()))
      .Render();
}
