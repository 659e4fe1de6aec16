/*
 * Tests who the scope's country or province is: its culture, religion, government and its place in
 * the empire, the faith and the revolution. Assign either looks a name up in its database at once
 * or sets a `this` or `from` mark, which is resolved against the parent scope only when the
 * condition is evaluated or, for cultures, shown. Database entries are compared by pointer, with
 * null checks first so that two missing entries do not count as a match. The yes/no conditions
 * share a macro that compares a computed state with the wanted one.
 */
#include "game/script/identitytriggers.h"

#include <cstdlib>

#include "engine/foundation/keywords.h"
#include "engine/foundation/reader.h"
#include "game/country/country.h"
#include "game/country/countrydatabase.h"
#include "game/country/empire.h"
#include "game/map/province.h"
#include "game/rules/culture.h"
#include "game/rules/government.h"
#include "game/rules/religion.h"
#include "game/script/eventscope.h"
#include "game/script/scriptworld.h"
#include "game/script/triggerfamilies.h"
#include "game/script/triggertext.h"

namespace
{
// Looks the country up by the tag's index. Callers treat a null result as a side without a
// country.
CCountry* CountryOf(CCountryTag const& tag)
{
  return CCountryDataBase::AccessInstance()->FindCountry(tag.GetIndex());
}

// What the marks name: the parent target's country and province (`this`), or its from-country
// and from-province (`from`); the province is null where that side has none.
struct SMarkedSide
{
  CCountry* country;
  CProvince* province;
};

// The trigger must be marked and the scope must have a parent, which is dereferenced directly;
// callers check IsMarked first. A trigger that is not `this` is read as `from`, so an unmarked one
// would silently get the from-side.
SMarkedSide MarkedSide(CTrigger const& trigger, CEventScope const& scope)
{
  CEventScope const& parent = *scope.GetParent();
  CCountryTag const tag = trigger.IsThis() ? parent.GetCountry() : parent.GetFromCountry();
  int32_t const id = trigger.IsThis() ? parent.GetProvince() : parent.GetFromProvince();
  // Province id 0 stands for no province and is never looked up. The country is resolved on its
  // own, so a side can have either, both or neither.
  return {CountryOf(tag), id != 0 ? CScriptWorld::FindProvince(id) : nullptr};
}

// Tells a value resolved at evaluation time from one fixed by Assign. It has to guard each use of
// MarkedSide.
bool IsMarked(CTrigger const& trigger)
{
  return trigger.IsThis() || trigger.IsFrom();
}

// The scope's own province; null when it has none.
CProvince* ScopeProvince(CEventScope const& scope)
{
  return scope.GetProvince() == 0 ? nullptr : CScriptWorld::FindProvinceOrPlaceholder(scope.GetProvince());
}

// The religion compared: the scope's province's where it has one, else the country's.
CReligion const* ScopeReligion(CEventScope const& scope)
{
  if (CProvince const* province = ScopeProvince(scope))
    return province->GetReligion();
  // Reached only when the scope has no province. The result may be null, so both religion
  // conditions have to allow for it.
  CCountry const* country = CTrigger::GetScopeCountry(scope);
  return country == nullptr ? nullptr : country->GetReligion();
}

// Passes the token's length along with its text, so the name looked up has exactly the token's
// extent.
CString TokenText(CToken const& token)
{
  return CString(token.GetString(), token.GetLength());
}

// The negative line when negated, else the positive; nothing when there is no name to show.
template <class Entry>
CString NamedLine(Entry const* entry, bool negated, char const* negative, char const* positive)
{
  // A null entry gives an empty line instead of a sentence with a gap where the name belongs.
  if (entry == nullptr)
    return CString();
  return TriggerText(negated ? negative : positive) + entry->GetName() + TRIGGER_LINE_END;
}

char const* StateKey(bool value, bool negated, char const* negative, char const* positive)
{
  // The wanted value and the negation cancel each other out. Wanted yes, not negated: true ==
  // false fails, so the positive text. Wanted no, not negated: false == false, so the negative
  // text. Wanted no and negated: false == true fails, so the positive text again.
  return value == negated ? negative : positive;
}
}

// ---- cultures ----

void CCultureTrigger::Assign(CToken const& token)
{
  // Cleared first, so a marked trigger holds no fixed culture. The marks are tested before the
  // database lookup, which means a culture called "this" or "from" could not be named here.
  m_pCulture = nullptr;
  if (token.Match(KW_this))
    m_bThis = true;
  else if (token.Match(KW_from))
    m_bFrom = true;
  else
    m_pCulture = CCultureDataBase::AccessInstance()->GetCulture(TokenText(token));
}

// Gives the culture to compare with. For a mark the province comes first: if the parent target has
// both a province and a country, the province's culture is used and the country's primary culture
// is not consulted.
CCulture const* CCultureTrigger::GetReference(CEventScope const& scope) const
{
  if (!IsMarked(*this))
    return m_pCulture;
  SMarkedSide const side = MarkedSide(*this, scope);
  if (side.province != nullptr)
    return side.province->GetCulture();
  return side.country == nullptr ? nullptr : side.country->GetPrimaryCulture();
}

// Gives the culture the tooltip names. For a mark this is the marked country's primary culture;
// the province plays no part.
CCulture const* CCultureTrigger::GetShown(CEventScope const& scope) const
{
  if (!IsMarked(*this))
    return m_pCulture;
  SMarkedSide const side = MarkedSide(*this, scope);
  return side.country == nullptr ? nullptr : side.country->GetPrimaryCulture();
}

bool CIsPrimaryCultureTrigger::Evaluate(CEventScope& scope) const
{
  CCulture const* reference = GetReference(scope);
  CCountry const* country = GetScopeCountry(scope);
  // The null test on the reference matters: a mark with neither province nor country yields null,
  // and that must fail instead of being compared.
  return reference != nullptr && country != nullptr && country->GetPrimaryCulture() == reference;
}

CString CIsPrimaryCultureTrigger::GetToolTip(CEventScope& scope, bool negated, int) const
{
  return NamedLine(GetShown(scope), negated, "IS_NOT_PRIMARY_CULTURE", "IS_PRIMARY_CULTURE");
}

bool CIsAcceptedCultureTrigger::Evaluate(CEventScope& scope) const
{
  CCulture const* reference = GetReference(scope);
  CCountry const* country = GetScopeCountry(scope);
  // Resolves the reference as the primary culture condition does, but leaves the decision to the
  // country, so what counts as accepted is defined there.
  return reference != nullptr && country != nullptr && country->IsAcceptedCulture(reference);
}

CString CIsAcceptedCultureTrigger::GetToolTip(CEventScope& scope, bool negated, int) const
{
  return NamedLine(GetShown(scope), negated, "IS_NOT_ACCEPTED_CULTURE", "IS_ACCEPTED_CULTURE");
}

void CCultureGroupTrigger::Assign(CToken const& token)
{
  m_pGroup = nullptr;
  if (token.Match(KW_this))
    m_bThis = true;
  else if (token.Match(KW_from))
    m_bFrom = true;
  else
    m_pGroup = CCultureDataBase::AccessInstance()->GetCultureGroup(TokenText(token));
}

bool CCultureGroupTrigger::Evaluate(CEventScope& scope) const
{
  CCountry const* country = GetScopeCountry(scope);
  CCultureGroup const* own = country == nullptr ? nullptr : country->GetPrimaryCulture()->GetGroup();
  // A named group is judged by the country's primary culture alone; the province rule below
  // applies only to marks. Without the null test, an unset group would equal the null `own` of a
  // scope without a country.
  if (!IsMarked(*this))
    return m_pGroup != nullptr && own == m_pGroup;
  SMarkedSide const side = MarkedSide(*this, scope);
  // Same order as GetReference for single cultures: province first, then the country's primary
  // culture, else null.
  CCulture const* reference = side.province != nullptr ? side.province->GetCulture()
                              : side.country != nullptr ? side.country->GetPrimaryCulture()
                                                        : nullptr;
  if (reference == nullptr)
    return false;
  // A scope without a country of its own is judged by its province's culture.
  if (CProvince const* province = ScopeProvince(scope); province != nullptr && !scope.GetCountry().IsCountry())
    own = province->GetCulture()->GetGroup();
  // For a country scope `own` is still the group of its primary culture, even when the scope also
  // has a province. Two different cultures of one group match here, though they would not under
  // the primary culture condition.
  return own == reference->GetGroup();
}

CString CCultureGroupTrigger::GetToolTip(CEventScope& scope, bool negated, int) const
{
  CCultureGroup const* shown = m_pGroup;
  if (IsMarked(*this))
  {
    SMarkedSide const side = MarkedSide(*this, scope);
    // Takes the group from the marked country's primary culture, as GetShown does for single
    // cultures.
    shown = side.country == nullptr ? nullptr : side.country->GetPrimaryCulture()->GetGroup();
  }
  return NamedLine(shown, negated, "HAVE_NOT_CULTURE_GROUP", "HAVE_CULTURE_GROUP");
}

// ---- religions ----

void CReligionTrigger::Assign(CToken const& token)
{
  // Follows the pattern of the culture conditions: clear, test the marks, and only then look the
  // name up.
  m_pReligion = nullptr;
  if (token.Match(KW_this))
    m_bThis = true;
  else if (token.Match(KW_from))
    m_bFrom = true;
  else
    m_pReligion = CReligionDataBase::AccessInstance()->GetReligion(TokenText(token));
}

// Marked sides prefer the province's religion to the country's, the same order ScopeReligion uses
// for the scope itself, so both sides of the comparison are chosen alike.
CReligion const* CReligionTrigger::GetReference(CEventScope const& scope) const
{
  if (!IsMarked(*this))
    return m_pReligion;
  SMarkedSide const side = MarkedSide(*this, scope);
  if (side.province != nullptr)
    return side.province->GetReligion();
  return side.country == nullptr ? nullptr : side.country->GetReligion();
}

bool CReligionTrigger::Evaluate(CEventScope& scope) const
{
  CReligion const* reference = GetReference(scope);
  // A country scope that also carries a province is judged by that province's religion, so the
  // result can differ from the country's own faith.
  return reference != nullptr && ScopeReligion(scope) == reference;
}

CString CReligionTrigger::GetToolTip(CEventScope&, bool negated, int) const
{
  // A mark leaves m_pReligion null, so NamedLine returns an empty line for `this` and `from`.
  return NamedLine(m_pReligion, negated, "HAVE_NOT_RELIGION", "HAVE_RELIGION");
}

void CReligionGroupTrigger::Assign(CToken const& token)
{
  m_pGroup = nullptr;
  if (token.Match(KW_this))
    m_bThis = true;
  else if (token.Match(KW_from))
    m_bFrom = true;
  else
    m_pGroup = CReligionDataBase::AccessInstance()->GetGroup(TokenText(token));
}

bool CReligionGroupTrigger::Evaluate(CEventScope& scope) const
{
  CReligionGroup const* reference = m_pGroup;
  if (IsMarked(*this))
  {
    SMarkedSide const side = MarkedSide(*this, scope);
    CReligion const* religion = side.province != nullptr ? side.province->GetReligion()
                                : side.country != nullptr ? side.country->GetReligion()
                                                          : nullptr;
    // The marked side's religion is reduced to its group, so from here on marks and named groups
    // go through the same comparison.
    reference = religion == nullptr ? nullptr : religion->GetGroup();
  }
  CReligion const* own = ScopeReligion(scope);
  // Both sides are checked before use: `own` is dereferenced for its group, and a null reference
  // must not match.
  return reference != nullptr && own != nullptr && own->GetGroup() == reference;
}

CString CReligionGroupTrigger::GetToolTip(CEventScope&, bool negated, int) const
{
  return NamedLine(m_pGroup, negated, "IS_NOT", "IS");
}

void CReligionEnabledTrigger::Assign(CToken const& token)
{
  // No marks are recognised here; every value, including "this", is looked up as a religion name.
  m_pReligion = CReligionDataBase::AccessInstance()->GetReligion(TokenText(token));
}

bool CReligionEnabledTrigger::Evaluate(CEventScope&) const
{
  // Asks the religion itself, so the answer does not depend on the scope.
  return m_pReligion != nullptr && m_pReligion->IsEnabled();
}

CString CReligionEnabledTrigger::GetToolTip(CEventScope&, bool negated, int) const
{
  if (m_pReligion == nullptr)
    return CString();
  // The name leads the sentence here, so NamedLine, which puts it after the text, does not fit.
  return m_pReligion->GetName() + TriggerText(negated ? "IS_DISABLED" : "IS_ENABLED") + TRIGGER_LINE_END;
}

// Starts with the null religion, so a block without a religion member still has an object to ask
// for its amount.
CNumOfReligionTrigger::CNumOfReligionTrigger() : m_pReligion(CNullReligion::GetNullReligion())
{
}

// Called per member of the block, which may list religion and value in either order. The value is
// parsed with atoi, so text that does not begin with a number gives 0.
void CNumOfReligionTrigger::ReadMember(CReader& reader, int token)
{
  CToken const& value = reader.GetValue();
  if (token == KW_religion)
    m_pReligion = CReligionDataBase::AccessInstance()->GetReligion(TokenText(value));
  else if (token == KW_value)
    m_nValue = std::atoi(value.GetString());
  // Runs for unknown members too, so the reader always moves past the value. It comes last because
  // `value` is a reference obtained from the reader and is used above.
  reader.SkipToken();
}

bool CNumOfReligionTrigger::Evaluate(CEventScope&) const
{
  // Compares the religion's own amount, so every scope gets the same answer; equality is enough.
  return m_pReligion != nullptr && m_pReligion->GetAmount() >= m_nValue;
}

CString CNumOfReligionTrigger::GetToolTip(CEventScope&, bool negated, int) const
{
  if (m_pReligion == nullptr)
    return CString();
  return TriggerText(negated ? "HAVE_LESS_RELIGIONS_THAN" : "HAVE_MORE_RELIGIONS_THAN") + CString(m_nValue) +
         TRIGGER_LINE_END;
}

// ---- government ----

void CGovernmentTrigger::Assign(CToken const& token)
{
  m_pGovernment = CGovernmentDataBase::AccessInstance()->GetGovernment(TokenText(token));
}

bool CGovernmentTrigger::Evaluate(CEventScope& scope) const
{
  CCountry const* country = GetScopeCountry(scope);
  // Compares database entries by pointer. An unset government or a missing country fails.
  return m_pGovernment != nullptr && country != nullptr && country->GetGovernment() == m_pGovernment;
}

CString CGovernmentTrigger::GetToolTip(CEventScope&, bool negated, int) const
{
  return NamedLine(m_pGovernment, negated, "HAVE_NOT", "HAVE");
}

// ---- the faith, the empire and the revolution ----

#define REALM_STATE_LEAF(Class, Model, Negative, Positive)                                  \
  bool Class::Evaluate(CEventScope& scope) const                                            \
  {                                                                                          \
    [[maybe_unused]] CCountry const* country = GetScopeCountry(scope);                     \
    [[maybe_unused]] CEmpire const* empire = CScriptWorld::FindEmpire();                   \
    [[maybe_unused]] int const index = scope.GetCountry().GetIndex();                      \
    return (Model) == m_bValue;                                                             \
  }                                                                                          \
  CString Class::GetToolTip(CEventScope&, bool negated, int) const                           \
  {                                                                                          \
    return TriggerText(StateKey(m_bValue, negated, Negative, Positive)) + TRIGGER_LINE_END; \
  }

// Each state is compared with m_bValue instead of being returned, so a wanted "no" holds wherever
// the state is false. Without an empire, for example, the elector state is false: "yes" fails and
// "no" holds. The same goes for a scope without a country in the defender test, which asks the
// country's own religion for its defender. Not every state uses all three locals, hence the
// maybe_unused marks.
REALM_STATE_LEAF(CDefenderOfFaithTrigger, country != nullptr && country->GetReligion()->GetDefender().GetIndex() == index,
                 "IS_NOT_DEFENDER_OF_FAITH", "IS_DEFENDER_OF_FAITH")
REALM_STATE_LEAF(CEmperorTrigger, empire != nullptr && empire->GetEmperor().GetIndex() == index, "ISNT_EMPEROR",
                 "IS_EMPEROR")
REALM_STATE_LEAF(CElectorTrigger, empire != nullptr && empire->IsElector(scope.GetCountry()), "ISNT_ELECTOR",
                 "IS_ELECTOR")
REALM_STATE_LEAF(CRevolutionTargetTrigger, CScriptWorld::GetRevolutionTarget().GetIndex() == index,
                 "IS_NOT_REVOLUTIONARY_TARGET", "REVOLUTIONARY_TARGET")
REALM_STATE_LEAF(CRevolutionTargetExistsTrigger, CScriptWorld::GetRevolutionTarget().IsCountry(),
                 "THERE_IS_NOT_A_REVOLUTIONARY_TARGET_IN_THE_WORLD", "THERE_IS_A_REVOLUTIONARY_TARGET_IN_THE_WORLD")
#undef REALM_STATE_LEAF

bool CNumOfElectorsTrigger::Evaluate(CEventScope&) const
{
  CEmpire const* empire = CScriptWorld::FindEmpire();
  // Without an empire the count is 0, so a value of 0 still holds. The scope has no influence on
  // the result.
  return (empire == nullptr ? 0 : empire->GetElectors().GetSize()) >= m_nValue;
}

CString CNumOfElectorsTrigger::GetToolTip(CEventScope&, bool negated, int) const
{
  return TriggerText(negated ? "HAVE_LESS_ELECTORS_THAN" : "HAVE_MORE_ELECTORS_THAN") + CString(m_nValue) +
         TRIGGER_LINE_END;
}

void RegisterIdentityTriggers(CScriptKeywordTable<CTrigger>& table)
{
  table.Register(KW_primary_culture, [] { return new CIsPrimaryCultureTrigger(); });
  table.Register(KW_accepted_culture, [] { return new CIsAcceptedCultureTrigger(); });
  table.Register(KW_culture_group, [] { return new CCultureGroupTrigger(); });
  table.Register(KW_religion, [] { return new CReligionTrigger(); });
  table.Register(KW_religion_group, [] { return new CReligionGroupTrigger(); });
  table.Register(KW_is_religion_enabled, [] { return new CReligionEnabledTrigger(); });
  // The only entry with the extra `true`, and the only class here that reads its value member by
  // member through ReadMember; the others take a single value.
  table.Register(KW_num_of_religion, [] { return new CNumOfReligionTrigger(); }, true);
  table.Register(KW_government, [] { return new CGovernmentTrigger(); });
  table.Register(KW_defender_of_faith, [] { return new CDefenderOfFaithTrigger(); });
  table.Register(KW_is_emperor, [] { return new CEmperorTrigger(); });
  table.Register(KW_elector, [] { return new CElectorTrigger(); });
  table.Register(KW_num_of_electors, [] { return new CNumOfElectorsTrigger(); });
  table.Register(KW_is_revolution_target, [] { return new CRevolutionTargetTrigger(); });
  table.Register(KW_revolution_target_exists, [] { return new CRevolutionTargetExistsTrigger(); });
}
