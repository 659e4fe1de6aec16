// The texts of the effects that name another country, move merchants, fire further events, or
// give or take regiments, ships, leaders, rulers and advisors. The random picks come from the
// same choice the execution makes, so a description names what the execution then takes.
#include "game/country/country.h"
#include "game/country/countrydatabase.h"
#include "game/country/monarch.h"
#include "game/map/province.h"
#include "game/rules/advisor.h"
#include "game/rules/advisortype.h"
#include "game/script/diplomaticeffects.h"
#include "game/script/effectdesc.h"
#include "game/script/event.h"
#include "game/script/eventmanager.h"
#include "game/script/eventscope.h"
#include "game/script/eventtext.h"
#include "game/script/forceeffects.h"

namespace
{
// True when a text can name the tag as a country. The tag XXX is turned away as well, even where
// IsCountry accepts it, so callers treat it like no country at all.
bool HasCountry(CCountryTag const& tag)
{
  return tag.IsCountry() && tag != CCountryDataBase::AccessInstance()->GetTag("XXX");
}

CCountry* CountryOf(CCountryTag const& tag)
{
  return CCountryDataBase::AccessInstance()->FindCountry(tag.GetIndex());
}

// Binds WHO and nothing else. The flag picks between LookedUp and Plain for the country's name:
// casus belli, inherit and release pass true, while war, marriage and alliance pass false. The tag
// is not tested with HasCountry here, so whatever EffectCountryName returns for it goes into the
// text.
CString Who(char const* key, CCountryTag const& target, bool lookedUp)
{
  CEffectText text(key);
  if (lookedUp)
    text.LookedUp("WHO", EffectCountryName(target));
  else
    text.Plain("WHO", EffectCountryName(target));
  return text.Render();
}

CString MerchantText(char const* key, CCountryTag const& target, CEventScope const& scope)
{
  // Without a country to name the whole text is empty, rather than a sentence with a gap in it.
  if (!HasCountry(target))
    return CString();
  return CEffectText(key)
      .Plain("WHO", EffectCountryName(target))
      .Plain("WHERE", EffectProvinceName(scope.GetProvince()))
      .Render();
}

CString SpawnText(CEventScope const& scope, int id)
{
  CEffectText text("SPAWN_EVENT");
  // The manager is accessed only once HasInstance confirms there is one. With no manager, or with
  // an id it does not know, the SPAWN_EVENT text is still rendered, but WHICH stays unbound.
  CEventManager const* manager = CEventManager::HasInstance() ? CEventManager::AccessInstance() : nullptr;
  if (CEvent const* event = manager != nullptr ? manager->FindEvent(id) : nullptr)
  {
    // The event's title is resolved against this local copy of the scope, not against the caller's
    // object.
    CEventScope const copy(scope);
    text.Plain("WHICH", GetEventString(copy, event->GetTitle()));
  }
  return text.Render();
}

// m_eKind indexes this table and the next one directly, so the entries must stay in the order of
// the leader type values, and the kind must be below LEADER_TYPE_COUNT. If the count grows without
// a new entry, the language fills the gap with a null key.
char const* const CREATE_KEYS[LEADER_TYPE_COUNT] = {"CREATE_GENERAL_EFFECT", "CREATE_ADMIRAL_EFFECT",
                                                     "CREATE_CONQUISTADOR_EFFECT", "CREATE_EXPLORER_EFFECT"};
char const* const DEFINE_KEYS[LEADER_TYPE_COUNT] = {"DEFINE_GENERAL_EFFECT", "DEFINE_ADMIRAL_EFFECT",
                                                     "DEFINE_CONQUISTADOR_EFFECT", "DEFINE_EXPLORER_EFFECT"};
} // namespace

// ---- diplomatic ----

CString CCasusBelliEffect::GetDesc(CEventScope& scope) { return Who("GAIN_CB", GetTarget(scope), true); }
CString CInheritEffect::GetDesc(CEventScope& scope) { return Who("INHERIT", GetTarget(scope), true); }
CString CReleaseEffect::GetDesc(CEventScope& scope) { return Who("RELEASE", GetTarget(scope), true); }
CString CWarEffect::GetDesc(CEventScope& scope) { return Who("WAR_EFFECT", GetTarget(scope), false); }
CString CChangeTagEffect::GetDesc(CEventScope&)
{
  return CEffectText("TAG_CHANGE").Plain("NEW", EffectCountryName(m_Tag)).Render();
}
CString CCreateMarriageEffect::GetDesc(CEventScope& scope)
{
  return Who("ROYAL_MARRIAGE_EFFECT", GetTarget(scope), false);
}
CString CCreateAllianceEffect::GetDesc(CEventScope& scope) { return Who("ALLIANCE_EFFECT", GetTarget(scope), false); }

// The roles are swapped: the target is the ACTIVE side and the scope's country the PASSIVE one.
// The relation text below binds them the other way round.
CString CReversedCasusBelliEffect::GetDesc(CEventScope& scope)
{
  return CEffectText("REV_GAIN_CB")
      .LookedUp("ACTIVE", EffectCountryName(GetTarget(scope)))
      .LookedUp("PASSIVE", EffectCountryName(scope.GetCountry()))
      .Render();
}

CString CRelationEffect::GetDesc(CEventScope& scope)
{
  return CEffectText("RELATION_CHANGE")
      .LookedUp("PASSIVE", EffectCountryName(GetTarget(scope)))
      .LookedUp("ACTIVE", EffectCountryName(scope.GetCountry()))
      .LookedUp("MUCH", FormatEffectNumber(m_Value, EFFECT_NO_DECIMALS))
      .Render();
}

CString CSetRevolutionTargetEffect::GetDesc(CEventScope& scope)
{
  CCountryTag const target = GetTarget(scope);
  // A missing target is a valid case here, so WHO falls back to the rendered NONE text instead of
  // dropping the sentence as the merchant texts do.
  CString const who = HasCountry(target) ? EffectCountryName(target) : CEffectText("NONE").Render();
  return CEffectText("SETREVOLUTIONTARGET_EFFECT").Plain("WHO", who).Render();
}

CString CReleaseVassalEffect::GetDesc(CEventScope& scope)
{
  CEffectText text("RELEASE_VASSAL_EFFECT");
  // Describing this effect writes the resolved country into m_Tag. While a mark is set,
  // CDiplomaticEffect::GetTarget does not read m_Tag, so a later call resolves the target afresh;
  // without a mark the same tag is written back.
  m_Tag = GetTarget(scope);
  if (!HasCountry(m_Tag))
    return CString();
  return text.Plain("TARGET", EffectCountryName(m_Tag)).Render();
}

CString CSendMerchantEffect::GetDesc(CEventScope& scope)
{
  return MerchantText("SEND_MERCHANT_EFFECT", GetTarget(scope), scope);
}

CString CRemoveMerchantEffect::GetDesc(CEventScope& scope)
{
  return MerchantText("REMOVE_MERCHANT_EFFECT", GetTarget(scope), scope);
}

// The event id is held as a fixed-point number, so it is truncated to a whole number before the
// lookup: 1234.000 becomes 1234.
CString CCountryEventEffect::GetDesc(CEventScope& scope) { return SpawnText(scope, m_Value.GetTruncated()); }
CString CProvinceEventEffect::GetDesc(CEventScope& scope) { return SpawnText(scope, m_Value.GetTruncated()); }

// ---- regiments, ships, leaders, rulers and advisors ----

CString CAddSubUnitEffect::GetDesc(CEventScope& scope)
{
  CSubUnitDefinition const* type = GetType(scope);
  // An invalid unit type gives an empty text. GetType must return an object in any case, as it is
  // dereferenced at once. A null location is tolerated and described by the name that
  // EffectProvinceName gives for province 0.
  if (!type->IsValid())
    return CString();
  CProvince const* location = GetLocation(scope);
  return CEffectText("ADD_SUB_UNIT_EFFECT")
      .LookedUp("WHERE", location != nullptr ? location->GetName() : EffectProvinceName(0))
      .Plain("UNIT", type->GetName())
      .Render();
}

CString CCreateLeaderEffect::GetDesc(CEventScope&)
{
  return CEffectText(CREATE_KEYS[m_eKind]).Whole("POWER", m_Value.GetTruncated()).Render();
}

CString CLeaderEffect::GetDesc(CEventScope&)
{
  return CEffectText(DEFINE_KEYS[m_eKind]).Plain("NAME", m_Name).Render();
}

CString CDefineRulerEffect::GetDesc(CEventScope&)
{
  return CEffectText("DEFINE_RULER_EFFECT").Plain("NAME", m_Name).Render();
}

CString CKillLeaderEffect::GetDesc(CEventScope&)
{
  return CEffectText("KILL_LEADER_EFFECT").Plain("NAME", m_Value).Render();
}

// With `this` the ruler is that of the parent target's country, and the name is shown whatever
// m_Value holds. Otherwise it is the ruler of the scope's country, named only when the current
// monarch's name equals m_Value. If the names differ, or the country is not found, the text is
// rendered with NAME unbound.
CString CKillRulerEffect::GetDesc(CEventScope& scope)
{
  CEffectText text("KILL_RULER_EFFECT");
  CCountry const* country = CountryOf(m_bThis ? scope.GetParentTargetCountry() : scope.GetCountry());
  if (country == nullptr)
    return text.Render();
  CString const& name = country->GetCurrentMonarch()->GetName();
  if (m_bThis || name == m_Value)
    text.Plain("NAME", name);
  return text.Render();
}

CString CRemoveAdvisorEffect::GetDesc(CEventScope& scope)
{
  CAdvisor const* advisor = Choose(scope);
  // No advisor chosen, an invalid one or one without a type all give an empty text; the type must
  // be checked because its name is read below.
  if (advisor == nullptr || !advisor->IsValid() || advisor->GetType() == nullptr)
    return CString();
  return CEffectText("ADVISOR_DEAD")
      .LookedUp("TYPE", advisor->GetType()->GetName())
      .LookedUp("WHO", advisor->GetName())
      .Render();
}
