/*
 * Runs the script effects that act between the scope's country and a second one, and registers the
 * factory for each keyword. Reading stores either a fixed tag or a mark such as `this`, `from` or
 * `random`; Execute turns it into a country through GetTarget and then calls the country, the
 * centre of trade, CEffectOperations or the event manager. Treaties and wars are built as action
 * objects on the stack, executed at once and then reported through NotifyExecuted. Where a target
 * is random, GetTarget draws from the scope's generator, so Execute calls it once and keeps the
 * answer.
 */
#include "game/script/diplomaticeffects.h"

#include <type_traits>

#include "engine/foundation/keywords.h"
#include "engine/foundation/random.h"
#include "engine/foundation/reader.h"
#include "game/country/centeroftrade.h"
#include "game/country/country.h"
#include "game/country/countrydatabase.h"
#include "game/diplomacy/diplomacystatus.h"
#include "game/diplomacy/diplomaticactioncommand.h"
#include "game/diplomacy/treatyactions.h"
#include "game/diplomacy/waractions.h"
#include "game/map/province.h"
#include "game/script/effectfamilies.h"
#include "game/script/effectoperations.h"
#include "game/script/eventmanager.h"
#include "game/script/eventscope.h"
#include "game/script/scriptnumber.h"
#include "game/script/scriptreading.h"
#include "game/script/scriptworld.h"
#include "game/state/gamestate.h"

namespace
{
// The result can be null, so callers test it before use; an effect whose acting country is not
// found does nothing.
CCountry* CountryOf(CCountryTag const& tag)
{
  return CCountryDataBase::AccessInstance()->FindCountry(tag.GetIndex());
}

CCountryTag TagOf(CToken const& token)
{
  return CCountryDataBase::AccessInstance()->GetTag(CString(token.GetString(), token.GetLength()));
}

// Two cases count as none: a tag for which IsCountry is false, and the tag registered as "XXX",
// which is refused even if IsCountry accepts it.
bool IsNoCountry(CCountryTag const& tag)
{
  return !tag.IsCountry() || tag == CCountryDataBase::AccessInstance()->GetTag("XXX");
}

// Takes one step to GetParent, and a scope without a parent stands for itself. The result refers
// to the caller's scope or its parent, so it must not be kept beyond them.
CEventScope const& Outermost(CEventScope const& scope)
{
  return scope.GetParent() != nullptr ? *scope.GetParent() : scope;
}

// `this` (else `from`) read through the outermost scope: its country, else the owner of its
// province; its from-country, else the owner of its from-province.
CCountryTag MarkedCountry(CEventScope const& scope, bool isThis)
{
  CEventScope const& outer = Outermost(scope);
  CCountryTag const country = isThis ? outer.GetCountry() : outer.GetFromCountry();
  return IsNoCountry(country) ? CScriptWorld::GetOwner(isThis ? outer.GetProvince() : outer.GetFromProvince()) : country;
}

// Without a running game state this yields a default date instead of failing.
CQRVDate Today()
{
  CCurrentGameState* state = CCurrentGameState::GetInstance();
  return state != nullptr ? state->GetDate() : CQRVDate();
}

// A treaty or a war needs two countries: one with itself or with none would leave a relation
// no rule expects.
bool AreTwoCountries(CCountryTag const& one, CCountryTag const& two)
{
  return !IsNoCountry(one) && !IsNoCountry(two) && one.GetIndex() != two.GetIndex();
}

// Reads the relation held by the first country only. A missing country or a missing relation
// counts as peace.
bool AreAtWar(CCountryTag const& one, CCountryTag const& two)
{
  CCountry const* country = CountryOf(one);
  CDiplomacyStatus const* status = country != nullptr ? country->GetRelation(two) : nullptr;
  return status != nullptr && status->GetWar() != nullptr;
}

// An accepted proposal of the treaty, built for the two countries, executed and gone.
template <class Action>
void RunAcceptedTreaty(CEventScope& scope, CCountryTag const& target)
{
  if (!AreTwoCountries(scope.GetCountry(), target))
    return;
  // The branch is chosen at compile time because the marriage action's constructor takes a fourth
  // argument; with an ordinary `if`, both constructor calls would have to compile for every action
  // type.
  if constexpr (std::is_same_v<Action, CRoyalMarriageAction>)
  {
    CRoyalMarriageAction action(scope.GetCountry(), target, Today(), true);
    // The type is set before Execute, so the action already counts as accepted when it runs, and
    // the notification follows once it has been carried out.
    action.SetType(CDiplomaticAction::ACCEPTED);
    action.Execute();
    CDiplomaticActionCommand::NotifyExecuted(action);
  }
  else
  {
    Action action(scope.GetCountry(), target, Today());
    action.SetType(CDiplomaticAction::ACCEPTED);
    action.Execute();
    CDiplomaticActionCommand::NotifyExecuted(action);
  }
}

// The candidate at position r modulo the count, r one draw from the scope's generator; "---"
// without candidates and then nothing is drawn.
CCountryTag PickOne(CList<CCountryTag> const& candidates, CEventScope& scope)
{
  // Must come before the modulo below, which would divide by zero on an empty list.
  if (candidates.IsEmpty())
    return CCountryTag();
  // Taken as unsigned because a negative draw would give a negative remainder and match no
  // candidate. With a draw of 7 and three candidates, 7 % 3 = 1, so the loop passes the first and
  // returns the second.
  unsigned int const r = static_cast<unsigned int>(scope.GetRandom().GetInteger());
  int position = static_cast<int>(r % static_cast<unsigned int>(candidates.GetSize()));
  for (CCountryTag const& candidate : candidates)
    if (position-- == 0)
      return candidate;
  return CCountryTag();
}

bool Holds(CList<CCountryTag> const& list, CCountryTag const& tag)
{
  for (CCountryTag const& entry : list)
    if (entry.GetIndex() == tag.GetIndex())
      return true;
  return false;
}

// The new scope of a further event.
CEventScope FurtherScope(CEventScope& scope, bool province)
{
  // The receiver comes from the scope itself, the "from" side from the scope above it. If an event
  // of country A switches to country B and fires a country event there, B receives it with A as
  // its from-country.
  CEventScope next;
  if (province)
    next.SetProvince(scope.GetProvince());
  else
    next.SetCountry(scope.GetCountry());
  CEventScope const& outer = Outermost(scope);
  if (IsNoCountry(outer.GetCountry()))
    next.SetFromProvince(outer.GetProvince());
  else
    next.SetFromCountry(outer.GetCountry());
  next.SetDate(Today());
  return next;
}

void FireFurther(CEventScope& scope, int id, bool province)
{
  CEventManager* manager = CEventManager::AccessInstance();
  CEvent* event = manager->FindEvent(id);
  // An id without an event is dropped silently.
  if (event == nullptr)
    return;
  CEventScope next = FurtherScope(scope, province);
  manager->TriggerEvent(event, next);
}
}

// ---- targets ----

void CCountryTargetEffect::Assign(CToken const& token)
{
  // The two words are tested before the tag lookup, so neither is ever looked up as a tag. With a
  // mark set, m_Tag keeps its default and GetTarget ignores it.
  if (token.Match(KW_this))
    m_bThis = true;
  else if (token.Match(KW_from))
    m_bFrom = true;
  else
    m_Tag = TagOf(token);
}

// Marks are resolved anew on each call, since one effect object may run in many scopes; only a
// written tag is fixed at reading.
CCountryTag CCountryTargetEffect::GetTarget(CEventScope& scope) const
{
  return m_bThis || m_bFrom ? MarkedCountry(scope, m_bThis) : m_Tag;
}

// ---- casus belli, opinion ----

void CCasusBelliEffect::Execute(CEventScope& scope)
{
  if (CCountry* country = CountryOf(scope.GetCountry()))
    country->AddCasusBelli(GetTarget(scope));
}

// The mirror of the effect above: here the target must exist, because it is the one that receives
// the casus belli.
void CReversedCasusBelliEffect::Execute(CEventScope& scope)
{
  if (CCountry* target = CountryOf(GetTarget(scope)))
    target->AddCasusBelli(scope.GetCountry());
}

// Called once for each statement in the block, so `who` and `value` may come in either order.
// Other keys change nothing, but their value is still skipped so that reading goes on at the next
// statement.
void CRelationEffect::ReadMember(CReader& reader, int token)
{
  CToken const value = reader.GetValue();
  if (token == KW_who)
    Assign(value);
  else if (token == KW_value)
  {
    CScriptStatement statement(reader);
    m_Value = ScriptNumberToFixed(value.GetFloat());
  }
  reader.SkipToken();
}

void CRelationEffect::Execute(CEventScope& scope)
{
  // ChangeRelation is called on the target, with the scope's country as the argument.
  if (CCountry* target = CountryOf(GetTarget(scope)))
    target->ChangeRelation(scope.GetCountry(), m_Value);
}

// ---- treaties and war ----

void CWarEffect::Execute(CEventScope& scope)
{
  CCountryTag const target = GetTarget(scope);
  if (!AreTwoCountries(scope.GetCountry(), target))
    return;
  // Must be taken before Execute: afterwards a war just begun cannot be told from one that was
  // already running.
  bool const atWarBefore = AreAtWar(scope.GetCountry(), target);
  CDeclareWarAction action(scope.GetCountry(), target, true, Today());
  action.Execute();
  // Told only of a war begun: a declaration on an enemy of old does nothing.
  if (!atWarBefore && AreAtWar(scope.GetCountry(), target))
    CDiplomaticActionCommand::NotifyExecuted(action);
}

void CCreateAllianceEffect::Execute(CEventScope& scope)
{
  RunAcceptedTreaty<CAllianceAction>(scope, GetTarget(scope));
}

void CCreateMarriageEffect::Execute(CEventScope& scope)
{
  RunAcceptedTreaty<CRoyalMarriageAction>(scope, GetTarget(scope));
}

void CSetRevolutionTargetEffect::Execute(CEventScope& scope)
{
  if (CCurrentGameState* state = CCurrentGameState::GetInstance())
    state->SetRevolutionTarget(GetTarget(scope), true);
}

// ---- countries passing on or coming back ----

void CInheritEffect::Execute(CEventScope& scope)
{
  if (CCountry* heir = CountryOf(scope.GetCountry()))
    CEffectOperations::Access().Inherit(*heir, GetTarget(scope));
}

void CReleaseEffect::Execute(CEventScope& scope)
{
  CCountry* country = CountryOf(scope.GetCountry());
  CCountryTag const target = GetTarget(scope);
  CCountry* released = CountryOf(target);
  if (country == nullptr || released == nullptr)
    return;
  // The list is complete before ReleaseCountry runs, so changes of ownership cannot disturb the
  // loop. With cores 10, 11 and 12, of which 11 belongs to someone else, it holds 10 and 12; with
  // no core left, nothing is released.
  CList<int> provinces;
  for (int id : released->GetCoreProvinces())
    if (CScriptWorld::GetOwner(id).GetIndex() == country->GetTag().GetIndex())
      provinces.Append(id);
  if (!provinces.IsEmpty())
    CEffectOperations::Access().ReleaseCountry(target, provinces);
}

// A word that names no country, "XXX" included, falls through to the last branch and acts as
// `random`.
void CReleaseVassalEffect::Assign(CToken const& token)
{
  if (token.Match(KW_this))
    m_bThis = true;
  else if (token.Match(KW_from))
    m_bFrom = true;
  else if (token.Match(KW_random))
    m_bRandom = true;
  else if (CCountryTag const tag = TagOf(token); !IsNoCountry(tag))
    m_Tag = tag;
  else
    m_bRandom = true;
}

// Each call in the random case makes a new draw if there are candidates, so two calls on one scope
// may name different countries.
CCountryTag CReleaseVassalEffect::GetTarget(CEventScope& scope) const
{
  if (m_bThis || m_bFrom)
    return MarkedCountry(scope, m_bThis);
  if (m_bRandom)
  {
    CCountry const* country = CountryOf(scope.GetCountry());
    return country == nullptr ? CCountryTag() : PickOne(country->GetPossibleVassals(), scope);
  }
  return m_Tag;
}

void CReleaseVassalEffect::Execute(CEventScope& scope)
{
  CCountry* country = CountryOf(scope.GetCountry());
  if (country == nullptr)
    return;
  CCountryTag const target = GetTarget(scope);
  // Keeps the resolved country where GetTag can show it. Later runs with `this` or `from` still
  // resolve afresh, because GetTarget tests the marks before m_Tag.
  if (!m_bRandom)
    m_Tag = target;
  // Covers written tags, marks and the random case alike: when there are no possible vassals the
  // draw gives no country, and nothing can match in an empty list.
  if (!Holds(country->GetPossibleVassals(), target))
    return;
  CEffectOperations::Access().ReleaseVassal(*country, target);
}

// Every word is looked up as a tag here; `this` and `from` have no special meaning for this
// effect.
void CChangeTagEffect::Assign(CToken const& token)
{
  m_Tag = TagOf(token);
}

void CChangeTagEffect::Execute(CEventScope& scope)
{
  if (CCountry* country = CountryOf(scope.GetCountry()))
    CEffectOperations::Access().ChangeTag(*country, m_Tag);
}

// ---- merchants ----

void CMerchantEffect::Assign(CToken const& token)
{
  // All three marks are set anew and at most one ends up true. Any other word leaves them all
  // false, and GetTarget then returns no country.
  m_bThis = token.Match(KW_this);
  m_bFrom = !m_bThis && token.Match(KW_from);
  m_bRandom = !m_bThis && !m_bFrom && token.Match(KW_random);
}

// Unlike MarkedCountry, this reads the marks from the given scope itself and does not fall back to
// the owner of a province.
CCountryTag CMerchantEffect::GetTarget(CEventScope& scope) const
{
  if (m_bThis)
    return scope.GetParentTargetCountry();
  if (m_bFrom)
    return scope.GetFromCountry();
  if (!m_bRandom)
    return CCountryTag();
  CProvince const* province = CScriptWorld::FindProvince(scope.GetProvince());
  CCenterOfTrade const* center = province == nullptr ? nullptr : province->GetCenterOfTrade();
  if (center == nullptr)
    return CCountryTag();
  // Compared by index below. If the parent target is 5, the from-country 8 and merchants of 5, 6,
  // 8 and 9 are placed, the draw is between 6 and 9; a record at level 0 is left out.
  int const parent = scope.GetParentTargetCountry().GetIndex();
  int const from = scope.GetFromCountry().GetIndex();
  CList<CCountryTag> candidates;
  for (auto const& [index, merchant] : center->GetMerchants())
    if (merchant.GetLevel() != 0 && merchant.GetCountry().GetIndex() != parent && merchant.GetCountry().GetIndex() != from)
      candidates.Append(merchant.GetCountry());
  return PickOne(candidates, scope);
}

namespace
{
// The scope province's centre of trade when the target is a country, or null.
CCenterOfTrade* TargetCentre(CEventScope const& scope, CCountryTag const& target)
{
  CProvince const* province = CScriptWorld::FindProvince(scope.GetProvince());
  return province == nullptr || !target.IsCountry() ? nullptr : province->GetCenterOfTrade();
}
}

void CSendMerchantEffect::Execute(CEventScope& scope)
{
  // Resolved once and passed on, since a second call with `random` would draw again and might look
  // up the record of another country.
  CCountryTag const target = GetTarget(scope);
  if (CCenterOfTrade* center = TargetCentre(scope, target))
    if (CCoTMerchant* record = center->AccessMerchant(target))
      record->AddEnroute(Today());
}

void CRemoveMerchantEffect::Execute(CEventScope& scope)
{
  // A country without a record has no merchant to lose.
  CCountryTag const target = GetTarget(scope);
  // The level test stops the count at zero: level 2 becomes 1, level 0 stays 0.
  if (CCenterOfTrade* center = TargetCentre(scope, target))
    if (CCoTMerchant* record = center->FindMerchant(target); record != nullptr && record->GetLevel() > 0)
      record->SetLevel(record->GetLevel() - 1);
}

// ---- further events ----

void CCountryEventEffect::Execute(CEventScope& scope)
{
  // The id is stored as a fixed-point number, so it is truncated to a whole number; `false` makes
  // the scope's country the receiver, while the effect below passes `true` for its province.
  FireFurther(scope, m_Value.GetTruncated(), false);
}

void CProvinceEventEffect::Execute(CEventScope& scope)
{
  FireFurther(scope, m_Value.GetTruncated(), true);
}

// Every factory returns a new object, which the effect tree later owns and deletes. Only
// `relation` passes the extra `true`; it is also the only class here that reads its members from a
// block through ReadMember.
void RegisterDiplomaticEffects(CScriptKeywordTable<CEffect>& table)
{
  table.Register(KW_casus_belli, [] { return new CCasusBelliEffect(); });
  table.Register(KW_add_casus_belli, [] { return new CReversedCasusBelliEffect(); });
  table.Register(KW_inherit, [] { return new CInheritEffect(); });
  table.Register(KW_release, [] { return new CReleaseEffect(); });
  table.Register(KW_relation, [] { return new CRelationEffect(); }, true);
  table.Register(KW_war, [] { return new CWarEffect(); });
  table.Register(KW_create_alliance, [] { return new CCreateAllianceEffect(); });
  table.Register(KW_create_marriage, [] { return new CCreateMarriageEffect(); });
  table.Register(KW_set_revolution_target, [] { return new CSetRevolutionTargetEffect(); });
  table.Register(KW_release_vassal, [] { return new CReleaseVassalEffect(); });
  table.Register(KW_change_tag, [] { return new CChangeTagEffect(); });
  table.Register(KW_send_merchant, [] { return new CSendMerchantEffect(); });
  table.Register(KW_remove_merchant, [] { return new CRemoveMerchantEffect(); });
  table.Register(KW_country_event, [] { return new CCountryEventEffect(); });
  table.Register(KW_province_event, [] { return new CProvinceEventEffect(); });
}
