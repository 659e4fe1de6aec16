/*
 * Answers script conditions on how the scope's country stands toward other countries: treaties,
 * unions, war, vassalage, borders, opinion and counts of such ties. Most of them first settle a
 * target, either a tag fixed when the script was read or `this` and `from`, which are resolved
 * through the parent scope at each evaluation. They then ask the country object or its diplomatic
 * status toward that target. A country or status that cannot be found makes a condition false,
 * except in the counts, where it stands for zero. The lines are built separately from the tests,
 * mostly through one shared helper.
 */
#include "game/script/relationtriggers.h"

#include <cstdlib>

#include "engine/foundation/keywords.h"
#include "engine/foundation/reader.h"
#include "game/country/country.h"
#include "game/country/countrydatabase.h"
#include "game/diplomacy/diplomacystatus.h"
#include "game/map/province.h"
#include "game/script/eventscope.h"
#include "game/script/scriptnumber.h"
#include "game/script/scriptworld.h"
#include "game/script/triggerfamilies.h"
#include "game/script/triggertext.h"

namespace
{
// The result is null for a tag without a country object, and callers test for that before using
// it.
CCountry* CountryOf(CCountryTag const& tag)
{
  return CCountryDataBase::AccessInstance()->FindCountry(tag.GetIndex());
}

CString Line(bool negated, char const* negative, char const* positive, CString const& item, char const* suffix)
{
  // Joins the three parts as they are and adds no space, so any gap must come from the text or the
  // suffix.
  return TriggerText(negated ? negative : positive) + item + suffix;
}

// The scope's country's status toward the other; null where either is unknown.
CDiplomacyStatus const* StatusToward(CEventScope const& scope, CCountryTag const& other)
{
  // The status is read from the scope's country toward the other one, not the reverse. That
  // direction matters for one-sided states such as being the lesser partner of a union.
  CCountry const* country = CTrigger::GetScopeCountry(scope);
  return country == nullptr ? nullptr : country->GetRelation(other);
}

// `this` and `from` set their mark and give "---"; any other text is looked up as a tag.
CCountryTag ReadCountry(CToken const& token, bool& isThis, bool& isFrom)
{
  // The marks are only ever set here, never cleared, so the caller must hand them in as false.
  // With `this` or `from` the returned tag is blank and must not be stored as the target.
  if (token.Match(KW_this))
    isThis = true;
  else if (token.Match(KW_from))
    isFrom = true;
  else
    return CCountryDataBase::AccessInstance()->GetTag(token.GetString());
  return CCountryTag();
}

// A country of another religion than the scope's country's, in the list.
bool AnyOfOtherReligion(CCountry const& country, CCountryList const& list)
{
  // Tags without a country object are skipped rather than counted as another religion. An empty
  // list gives false, and the first match ends the search.
  for (CCountryTag const& tag : list)
    if (CCountry const* other = CountryOf(tag); other != nullptr && other->GetReligion() != country.GetReligion())
      return true;
  return false;
}
}

// Tag conditions on the status toward the target.
#define STATUS_LEAF(Class, Test, Negative, Positive)                                       \
  bool Class::Evaluate(CEventScope& scope) const                                          \
  {                                                                                        \
    CDiplomacyStatus const* status = StatusToward(scope, GetTarget(scope));               \
    return status != nullptr && status->Test();                                           \
  }                                                                                        \
  CString Class::GetToolTip(CEventScope& scope, bool negated, int) const                   \
  {                                                                                        \
    return Line(negated, Negative, Positive, GetTarget(scope).GetName(), TRIGGER_LINE_END); \
  }

// Test is the name of a status method, pasted in as a call. A missing status gives false for all
// of these, so under a negation each holds toward an unknown country. The line names the target
// resolved for the current scope, so it can differ from one evaluation to the next.
STATUS_LEAF(CAllianceWithTrigger, HasAlliance, "HAVE_N0T_ALLIANCE_WITH", "HAVE_ALLIANCE_WITH")
STATUS_LEAF(CMarriageWithTrigger, HasRoyalMarriage, "HAVE_N0T_ROYAL_MARRIAGE_WITH", "HAVE_ROYAL_MARRIAGE_WITH")
STATUS_LEAF(CTradeAgreementWithTrigger, HasTradeAgreement, "HAVE_NO_TRADE_AGREEMENT_WITH", "HAVE_TRADE_AGREEMENT_WITH")
STATUS_LEAF(CTradeEmbargoByTrigger, IsEmbargoing, "HAVE_N0_TRADE_EMBARGO_BY", "HAVE_TRADE_EMBARGO_BY")
STATUS_LEAF(CJuniorUnionWithTrigger, IsLesserInUnion, "HAVE_NOT_JUNIOR_UNION_WITH", "HAVE_JUNIOR_UNION_WITH")
STATUS_LEAF(CSeniorUnionWithTrigger, IsLeadingUnion, "HAVE_NOT_SENIOR_UNION_WITH", "HAVE_SENIOR_UNION_WITH")
STATUS_LEAF(CTruceWithTrigger, HasTruce, "HAS_NO_TRUCE_WITH", "HAS_TRUCE_WITH")
#undef STATUS_LEAF

bool CWarWithTrigger::Evaluate(CEventScope& scope) const
{
  // No country (an unknown tag, "---", "XXX") is anybody's enemy, and has none.
  CCountryTag const target = GetTarget(scope);
  // Both the country object and the scope's own tag are tested: a scope whose tag is not a country
  // fails even if GetScopeCountry found an object for it.
  CCountry const* country = GetScopeCountry(scope);
  return country != nullptr && scope.GetCountry().IsCountry() && target.IsCountry() && country->IsEnemy(target);
}

CString CWarWithTrigger::GetToolTip(CEventScope& scope, bool negated, int) const
{
  return Line(negated, "IS_AT_PEACE_WITH", "IS_AT_WAR_WITH", GetTarget(scope).GetName(), TRIGGER_LINE_END);
}

bool CVassalOfTrigger::Evaluate(CEventScope& scope) const
{
  CCountry const* country = GetScopeCountry(scope);
  // IsVassal is asked before the overlord is read. Without it, a blank overlord tag of an
  // independent country could equal a blank target and pass as vassalage.
  return country != nullptr && country->IsVassal() && country->GetOverlord().GetIndex() == GetTarget(scope).GetIndex();
}

CString CVassalOfTrigger::GetToolTip(CEventScope&, bool negated, int) const
{
  return Line(negated, "IS_NOT_VASSAL_OF", "IS_VASSAL_OF", m_Tag.GetName(), TRIGGER_LINE_END);
}

bool CIsPossibleVassalTrigger::Evaluate(CEventScope& scope) const
{
  CCountry const* country = GetScopeCountry(scope);
  // A tag that is not a country is refused before the list is walked, so it cannot match an entry
  // by its index alone.
  if (country == nullptr || !m_Tag.IsCountry())
    return false;
  for (CCountryTag const& tag : country->GetPossibleVassals())
    if (tag.GetIndex() == m_Tag.GetIndex())
      return true;
  return false;
}

CString CIsPossibleVassalTrigger::GetToolTip(CEventScope&, bool negated, int) const
{
  return m_Tag.GetName() + TriggerText(negated ? "IS_NOT_A_POSSIBLE_VASSAL" : "IS_A_POSSIBLE_VASSAL") + TRIGGER_LINE_END;
}

// ---- the direct conditions ----

void CDirectCountryTrigger::Assign(CToken const& token)
{
  // The tag is stored only when neither mark is set, so the blank result for `this` and `from`
  // does not replace m_Tag. The marks stay set, so the object is good for one Assign: a literal
  // tag given after `this` would be dropped.
  CCountryTag const tag = ReadCountry(token, m_bThis, m_bFrom);
  if (!m_bThis && !m_bFrom)
    m_Tag = tag;
}

CCountryTag CDirectCountryTrigger::GetTarget(CEventScope const& scope) const
{
  // `this` and `from` mean the countries of the parent scope, not of the scope under test, so
  // marked conditions need a scope that has a parent. Inside any_neighbor_country the scope's
  // country is the neighbour being tried, and `neighbour = this` asks whether that one borders the
  // parent's country.
  if (m_bThis)
    return scope.GetParent()->GetCountry();
  if (m_bFrom)
    return scope.GetParent()->GetFromCountry();
  return m_Tag;
}

bool CNeighbourTrigger::Evaluate(CEventScope& scope) const
{
  // The question is put to the target, with the scope's tag as argument, so it is the target that
  // must have a country object.
  CCountry const* target = CountryOf(GetTarget(scope));
  return target != nullptr && target->IsNeighbour(scope.GetCountry());
}

CString CNeighbourTrigger::GetToolTip(CEventScope&, bool negated, int) const
{
  return Line(negated, "IS_NOT_NEIGHBOUR_WITH", "IS_NEIGHBOUR_WITH", m_Tag.GetName(), TRIGGER_LINE_END);
}

bool CKnowsCountryTrigger::Evaluate(CEventScope& scope) const
{
  CCountry const* target = CountryOf(GetTarget(scope));
  // Knowing a country means having discovered the province its capital lies in. Other discovered
  // provinces of the target do not count, and a target without a capital is unknown to everyone.
  CProvince const* capital = target == nullptr ? nullptr : target->GetCapitalLocation();
  return capital != nullptr && capital->IsDiscovered(scope.GetCountry());
}

CString CKnowsCountryTrigger::GetToolTip(CEventScope&, bool negated, int) const
{
  return Line(negated, "HAVE_NOT_KNOWLEDGE_OF", "HAVE_KNOWLEDGE_OF", m_Tag.GetName(), TRIGGER_LINE_END);
}

bool CCasusBelliTrigger::Evaluate(CEventScope& scope) const
{
  // Takes the same path as the status leaves: an unknown country on either side means no casus
  // belli.
  CDiplomacyStatus const* status = StatusToward(scope, GetTarget(scope));
  return status != nullptr && status->HasCasusBelli();
}

CString CCasusBelliTrigger::GetToolTip(CEventScope&, bool negated, int) const
{
  return Line(negated, "HAVE_NOT_CASUS_BELLI_AGAINST", "HAVE_CASUS_BELLI_AGAINST", m_Tag.GetName(), TRIGGER_LINE_END);
}

void CExistsTrigger::Assign(CToken const& token)
{
  // `this` and `from` have no special meaning here; whatever is written goes to the tag lookup.
  m_Tag = CCountryDataBase::AccessInstance()->GetTag(token.GetString());
}

bool CExistsTrigger::Evaluate(CEventScope&) const
{
  // Index 0 is kept away from the lookup. Having a country object is not enough to exist: a
  // country that owns no province fails, and one province is enough. The scope plays no part.
  CCountry* country = m_Tag.GetIndex() == 0 ? nullptr : CountryOf(m_Tag);
  return country != nullptr && !country->GetOwnedProvinces().IsEmpty();
}

CString CExistsTrigger::GetToolTip(CEventScope&, bool negated, int) const
{
  return m_Tag.GetName() + TriggerText(negated ? "DOSNT_EXISTS" : "EXISTS") + TRIGGER_LINE_END;
}

// ---- opinion ----

void CRelationTrigger::ReadMember(CReader& reader, int token)
{
  // `who` and `value` fill separate fields, so they may come in either order.
  CToken const& value = reader.GetValue();
  if (token == KW_who)
  {
    CCountryTag const tag = ReadCountry(value, m_bThis, m_bFrom);
    // Looks at this very token rather than at the marks, so a literal tag is stored even after an
    // earlier `who = this`. GetTarget would still prefer the mark.
    if (!value.Match(KW_this) && !value.Match(KW_from))
      m_Tag = tag;
  }
  else if (token == KW_value)
  {
    CScriptStatement statement(reader);
    // Text that does not start with a number reads as 0, and reading stops at the first character
    // that does not fit: "50.5" gives 50. The fixed form is kept beside it because Evaluate
    // compares in that unit.
    m_nValue = std::atoi(value.GetString());
    m_FixedValue = ScriptIntegerToFixed(m_nValue);
  }
  // Comes after the last use of `value`, which was obtained from the reader. It also runs for a
  // member of another name, which is passed over without effect.
  reader.SkipToken();
}

CCountryTag CRelationTrigger::GetTarget(CEventScope const& scope) const
{
  // The parent is taken before the marks are looked at, so this needs a scope with a parent even
  // for a literal tag.
  CEventScope const& parent = *scope.GetParent();
  // A parent without a country falls back on its province: with province 12 and no country, `this`
  // is whoever controls province 12. The direct conditions above have no such fallback and take
  // the parent's country tag as it is.
  if (m_bThis)
    return parent.GetCountry().IsCountry() ? parent.GetCountry() : CScriptWorld::GetController(parent.GetProvince());
  if (m_bFrom)
    return parent.GetFromCountry().IsCountry() ? parent.GetFromCountry()
                                               : CScriptWorld::GetController(parent.GetFromProvince());
  return m_Tag;
}

bool CRelationTrigger::Evaluate(CEventScope& scope) const
{
  CDiplomacyStatus const* status = StatusToward(scope, GetTarget(scope));
  // Reaching the value is enough: with `value = 50`, an opinion of 50 holds and 49 does not.
  // Without a status it is false even for a negative value that any opinion might reach.
  return status != nullptr && status->GetValue() >= m_FixedValue;
}

CString CRelationTrigger::GetToolTip(CEventScope& scope, bool negated, int) const
{
  return Line(negated, "HAVE_NO_DIPLOMATIC_RELATION_WITH", "HAVE_DIPLOMATIC_RELATION_WITH", scope.GetCountry().GetName(),
              TRIGGER_LINE_END);
}

// ---- neighbouring countries ----

bool CAnyNeighborCountryTrigger::Evaluate(CEventScope& scope) const
{
  CCountry* country = GetScopeCountry(scope);
  if (country == nullptr)
    return false;
  // Works on a copy, so the caller's scope keeps its own country. The one copy serves the whole
  // loop, with SetCountry replacing the country on each pass.
  CEventScope neighbour = scope;
  for (CCountryTag const& tag : country->GetNeighbours())
  {
    neighbour.SetCountry(tag);
    // The call is qualified because a plain Evaluate would enter this method again. All inner
    // conditions must hold for the same neighbour: if one neighbour meets only the first and
    // another only the second, the answer is false. With no neighbours it is false whatever the
    // block contains.
    if (CAndTrigger::Evaluate(neighbour))
      return true;
  }
  return false;
}

CString CAnyNeighborCountryTrigger::BuildToolTip(CEventScope& scope, bool negated, int indent) const
{
  // The mark shows whether the condition is met as written: a true result under a negation
  // compares true with true and is marked as not met.
  CString text = MarkedLine(TriggerText("NEIGHBOR_COUNTRY_STARTS") + TRIGGER_LINE_END, Evaluate(scope) != negated, indent);
  // Qualified as well, since a plain call would return here. The inner lines sit one level deeper
  // and receive the unchanged scope, so they are built for the scope's own country and not for a
  // neighbour.
  text += CTrigger::BuildToolTip(scope, negated, indent + 1);
  text += TriggerIndent(indent) + TriggerText("NEIGHBOR_COUNTRY_ENDS") + TRIGGER_LINE_END;
  return text;
}

// ---- vassals and religious enemies ----

bool CCanCreateVassalsTrigger::Evaluate(CEventScope& scope) const
{
  CCountry const* country = GetScopeCountry(scope);
  // One entry in the list is enough; is_possible_vassal searches the same list for a particular
  // tag.
  return country != nullptr && !country->GetPossibleVassals().IsEmpty();
}

CString CCanCreateVassalsTrigger::GetToolTip(CEventScope&, bool negated, int) const
{
  return TriggerText(negated ? "CANT_CREATE_VASSAL" : "CAN_CREATE_VASSAL") + TRIGGER_LINE_END;
}

bool CAtWarWithReligiousEnemyTrigger::Evaluate(CEventScope& scope) const
{
  CCountry* country = GetScopeCountry(scope);
  // Shares its test with the border condition below; only the list differs, current war opponents
  // here and neighbours there. At peace the list has nobody to match, so the answer is false.
  return country != nullptr && AnyOfOtherReligion(*country, country->GetCurrentAtWarWith());
}

CString CAtWarWithReligiousEnemyTrigger::GetToolTip(CEventScope&, bool negated, int) const
{
  return TriggerText(negated ? "AT_PEACE_WITH_RELIGIOUS_ENEMY" : "AT_WAR_WITH_RELIGIOUS_ENEMY") + TRIGGER_PERCENT;
}

bool CHasBorderWithReligiousEnemyTrigger::Evaluate(CEventScope& scope) const
{
  CCountry* country = GetScopeCountry(scope);
  return country != nullptr && AnyOfOtherReligion(*country, country->GetNeighbours());
}

CString CHasBorderWithReligiousEnemyTrigger::GetToolTip(CEventScope&, bool negated, int) const
{
  return TriggerText(negated ? "HAVE_NO_BORDER_WITH_RELIGIOUS_ENEMY" : "HAVE_BORDER_WITH_RELIGIOUS_ENEMY") +
         TRIGGER_PERCENT;
}

// ---- counts ----

#define RELATION_COUNT_LEAF(Class, Count, Negative, Positive)                           \
  bool Class::Evaluate(CEventScope& scope) const                                       \
  {                                                                                     \
    CCountry const* country = GetScopeCountry(scope);                                  \
    return (country == nullptr ? 0 : country->Count()) >= m_nValue;                    \
  }                                                                                     \
  CString Class::GetToolTip(CEventScope&, bool negated, int) const                      \
  {                                                                                     \
    return Line(negated, Negative, Positive, CString(m_nValue), TRIGGER_LINE_END);     \
  }

// Count is the name of a country method. The comparison includes the value: two allies satisfy
// `num_of_allies = 2`, and its negation needs one or none. A missing country counts as 0, so a
// value of 0 holds without a country while 1 fails, unlike the other conditions here, which are
// false without one.
RELATION_COUNT_LEAF(CNumOfUnionsTrigger, GetNumOfUnions, "HAVE_LESS_UNIONS_THAN", "HAVE_MORE_UNIONS_THAN")
RELATION_COUNT_LEAF(CNumOfVassalsTrigger, GetNumOfVassals, "HAVE_LESS_VASSALS_THAN", "HAVE_MORE_VASSALS_THAN")
RELATION_COUNT_LEAF(CNumOfRoyalMarriagesTrigger, GetNumOfRoyalMarriages, "HAVE_LESS_ROYAL_MARRIGES_THAN",
                    "HAVE_MORE_ROYAL_MARRIGES_THAN")
RELATION_COUNT_LEAF(CNumOfAlliesTrigger, GetNumOfAllies, "HAVE_LESS_ALLIES_THAN", "HAVE_MORE_ALLIES_THAN")
RELATION_COUNT_LEAF(CNumOfTradeRefusalsTrigger, GetNumOfTradeEmbargoes, "HAVE_LESS_TRADE_REFUSALS_THAN",
                    "HAVE_MORE_TRADE_REFUSALS_THAN")
RELATION_COUNT_LEAF(CNumOfTradeAgreementsTrigger, GetNumOfTradeAgreements, "HAVE_NOT_MORE_TRADE_ARGEEMENTS_THAN",
                    "HAVE_MORE_TRADE_ARGEEMENTS_THAN")
#undef RELATION_COUNT_LEAF

void RegisterRelationTriggers(CScriptKeywordTable<CTrigger>& table)
{
  // The keyword alone links a script to a class, and the names need not agree:
  // `num_of_trade_embargos` makes CNumOfTradeRefusalsTrigger, which reads GetNumOfTradeEmbargoes.
  table.Register(KW_alliance_with, [] { return new CAllianceWithTrigger(); });
  table.Register(KW_marriage_with, [] { return new CMarriageWithTrigger(); });
  table.Register(KW_trade_agreement_with, [] { return new CTradeAgreementWithTrigger(); });
  table.Register(KW_trade_embargo_by, [] { return new CTradeEmbargoByTrigger(); });
  table.Register(KW_junior_union_with, [] { return new CJuniorUnionWithTrigger(); });
  table.Register(KW_senior_union_with, [] { return new CSeniorUnionWithTrigger(); });
  table.Register(KW_truce_with, [] { return new CTruceWithTrigger(); });
  table.Register(KW_war_with, [] { return new CWarWithTrigger(); });
  table.Register(KW_vassal_of, [] { return new CVassalOfTrigger(); });
  table.Register(KW_is_possible_vassal, [] { return new CIsPossibleVassalTrigger(); });
  table.Register(KW_neighbour, [] { return new CNeighbourTrigger(); });
  table.Register(KW_knows_country, [] { return new CKnowsCountryTrigger(); });
  table.Register(KW_casus_belli, [] { return new CCasusBelliTrigger(); });
  table.Register(KW_exists, [] { return new CExistsTrigger(); });
  // The extra `true` goes with the two conditions that have contents of their own: members for
  // `relation`, inner conditions for `any_neighbor_country`. The others take a single value and
  // leave it out.
  table.Register(KW_relation, [] { return new CRelationTrigger(); }, true);
  table.Register(KW_any_neighbor_country, [] { return new CAnyNeighborCountryTrigger(); }, true);
  table.Register(KW_can_create_vassals, [] { return new CCanCreateVassalsTrigger(); });
  table.Register(KW_at_war_with_religious_enemy, [] { return new CAtWarWithReligiousEnemyTrigger(); });
  table.Register(KW_has_border_with_religious_enemy, [] { return new CHasBorderWithReligiousEnemyTrigger(); });
  table.Register(KW_num_of_unions, [] { return new CNumOfUnionsTrigger(); });
  table.Register(KW_num_of_vassals, [] { return new CNumOfVassalsTrigger(); });
  table.Register(KW_num_of_royal_marriages, [] { return new CNumOfRoyalMarriagesTrigger(); });
  table.Register(KW_num_of_allies, [] { return new CNumOfAlliesTrigger(); });
  table.Register(KW_num_of_trade_embargos, [] { return new CNumOfTradeRefusalsTrigger(); });
  table.Register(KW_num_of_trade_agreements, [] { return new CNumOfTradeAgreementsTrigger(); });
}
