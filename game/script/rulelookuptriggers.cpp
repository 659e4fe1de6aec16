/*
 * Tests the scope's country against entries of the rule databases and words the matching tooltip
 * lines. Keyword conditions resolve their entry's name in Assign; name-keyed ones are created by
 * an installed lookup that has already found the entry, so their Assign only fills the threshold
 * kept in the base class. GetToolTip returns bare text, to which CTrigger::BuildToolTip adds
 * indent and marker. A slot's lookup has to be installed before scripts using its names are read,
 * because the names are resolved during reading.
 */
#include "game/script/rulelookuptriggers.h"

#include "engine/foundation/keywords.h"
#include "game/country/country.h"
#include "game/country/policy.h"
#include "game/rules/advisor.h"
#include "game/rules/advisortype.h"
#include "game/rules/building.h"
#include "game/rules/ideas.h"
#include "game/rules/religion.h"
#include "game/rules/technology.h"
#include "game/rules/technologystatus.h"
#include "game/rules/tradegoods.h"
#include "game/script/eventscope.h"
#include "game/script/triggerfamilies.h"
#include "game/script/triggertext.h"

namespace
{
CString TokenText(CToken const& token)
{
  return CString(token.GetString(), token.GetLength());
}

// The item always comes last, so this suits only texts that end where the name or number belongs.
// Texts with the item inside go through TriggerTextWith instead.
CString Line(bool negated, char const* negative, char const* positive, CString const& item)
{
  return TriggerText(negated ? negative : positive) + item + TRIGGER_LINE_END;
}

// A new condition for the entry, or null when the database holds no entry of the name.
template <class Trigger, class Entry>
CTrigger* MakeFor(Entry const* entry)
{
  // Null tells CTrigger::ReadOtherMember to ask the next slot. It also means that a condition made
  // here has a non-null m_pEntry, which is why the Evaluate and GetToolTip methods below use it
  // unchecked.
  return entry == nullptr ? nullptr : new Trigger(entry);
}

// Whether the scope country's court holds an advisor of the type with at least the skill.
bool CourtHolds(CEventScope const& scope, CAdvisorType const* type, int skill)
{
  CCountry* country = CTrigger::GetScopeCountry(scope);
  // The type can be null because CAdvisorTypeTrigger keeps null for a name it could not find.
  if (country == nullptr || type == nullptr)
    return false;
  for (CAdvisor const* advisor : country->GetCourt())
    if (advisor->GetType() == type && advisor->GetSkill() >= skill)
      return true;
  return false;
}
}

// Each lambda asks for its database when a key is looked up, not at installation, so no database
// pointer is stored here. The slot number sets the search order; the order of the install calls
// does not matter. Installing again replaces the earlier lookup.
void InstallRuleNameLookup(CTrigger::ENameLookup slot)
{
  CTrigger::NameLookup lookup;
  switch (slot)
  {
  case CTrigger::LOOKUP_POLICY:
    lookup = [](CString const& name) {
      return MakeFor<CPoliciesTrigger>(CPolicyDataBase::AccessInstance()->GetPolicy(name));
    };
    break;
  case CTrigger::LOOKUP_TECHNOLOGY:
    lookup = [](CString const& name) {
      return MakeFor<CTechnologyTrigger>(CTechnologyDataBase::AccessInstance()->GetTable(name));
    };
    break;
  case CTrigger::LOOKUP_BUILDING:
    lookup = [](CString const& name) {
      return MakeFor<CBuildingCountTrigger>(CBuildingDataBase::AccessInstance()->GetBuilding(name));
    };
    break;
  case CTrigger::LOOKUP_TRADE_GOODS:
    lookup = [](CString const& name) {
      return MakeFor<CTradeGoodsCountTrigger>(CTradeGoodsDataBase::AccessInstance()->GetTradeGoods(name));
    };
    break;
  case CTrigger::LOOKUP_RELIGION:
    lookup = [](CString const& name) {
      return MakeFor<CToleranceTrigger>(CReligionDataBase::AccessInstance()->GetReligion(name));
    };
    break;
  case CTrigger::LOOKUP_ADVISOR_TYPE:
    lookup = [](CString const& name) {
      return MakeFor<CAdvisorSkillTrigger>(CAdvisorTypeDataBase::AccessInstance()->GetAdvisorType(name));
    };
    break;
  // A slot without a rule database in this list keeps whatever it holds instead of being
  // overwritten with an empty lookup.
  default:
    return;
  }
  CTrigger::SetNameLookup(slot, std::move(lookup));
}

void RemoveRuleNameLookup(CTrigger::ENameLookup slot)
{
  // An empty lookup marks the slot as free, and CTrigger::ReadOtherMember passes over it.
  // Conditions already created keep their entry pointers; only the resolving of further keys
  // stops.
  CTrigger::SetNameLookup(slot, {});
}

// ---- by keyword ----

void CAdvisorTypeTrigger::Assign(CToken const& token)
{
  // The instance is tested first, so a name read while there is no advisor type database simply
  // leaves the condition unbound.
  m_pType = CAdvisorTypeDataBase::HasInstance()
                ? CAdvisorTypeDataBase::AccessInstance()->GetAdvisorType(TokenText(token))
                : nullptr;
}

bool CAdvisorTypeTrigger::Evaluate(CEventScope& scope) const
{
  // The lowest possible int as minimum lets every skill pass, so the type alone decides.
  return CourtHolds(scope, m_pType, INT32_MIN);
}

CString CAdvisorTypeTrigger::GetToolTip(CEventScope&, bool negated, int) const
{
  return m_pType == nullptr ? CString() : Line(negated, "DO_NOT_HAVE_A", "HAVE_A", m_pType->GetName());
}

bool CHasAdvisorTrigger::Evaluate(CEventScope& scope) const
{
  CCountry* country = GetScopeCountry(scope);
  // With no country the answer is false, which a surrounding `not` turns into true.
  return country != nullptr && !country->GetCourt().IsEmpty();
}

CString CHasAdvisorTrigger::GetToolTip(CEventScope&, bool negated, int) const
{
  return TriggerText(negated ? "DO_NOT_HAVE_ADVISOR" : "HAVE_ADVISOR") + TRIGGER_LINE_END;
}

void CTechnologyGroupTrigger::Assign(CToken const& token)
{
  m_pGroup = CTechnologyDataBase::AccessInstance()->GetGroup(TokenText(token));
}

bool CTechnologyGroupTrigger::Evaluate(CEventScope& scope) const
{
  CCountry const* country = GetScopeCountry(scope);
  // Groups are compared by address, not by name. The null test on m_pGroup matters: without it, an
  // unbound condition would match a country whose group is null.
  return m_pGroup != nullptr && country != nullptr && country->GetTechnologyGroup() == m_pGroup;
}

CString CTechnologyGroupTrigger::GetToolTip(CEventScope&, bool negated, int) const
{
  return m_pGroup == nullptr ? CString()
                             : Line(negated, "HAVENT_TECHNOLOGY_GROUP", "HAVE_TECHNOLOGY_GROUP", m_pGroup->GetName());
}

void CIdeaTrigger::Assign(CToken const& token)
{
  m_pIdea = CIdeaDataBase::AccessInstance()->GetIdea(TokenText(token));
}

bool CIdeaTrigger::Evaluate(CEventScope& scope) const
{
  CCountry const* country = GetScopeCountry(scope);
  return m_pIdea != nullptr && country != nullptr && country->HasIdea(m_pIdea);
}

CString CIdeaTrigger::GetToolTip(CEventScope&, bool negated, int) const
{
  return m_pIdea == nullptr ? CString() : Line(negated, "HAVE_NOT", "HAVE", m_pIdea->GetName());
}

// ---- by an entry's name ----

bool CPoliciesTrigger::Evaluate(CEventScope& scope) const
{
  CCountry const* country = GetScopeCountry(scope);
  // The country finds its slider by the definition's index. Without a slider the condition is
  // false whatever the threshold, even for a negative one such as -5.
  CPolicy const* slider = country == nullptr ? nullptr : country->GetPolicy(m_pEntry->GetIndex());
  return slider != nullptr && slider->GetPosition() >= m_nValue;
}

CString CPoliciesTrigger::GetToolTip(CEventScope&, bool negated, int) const
{
  return m_pEntry->GetName() + TriggerText(negated ? "POLICIESTRIGGER_LESS_THAN" : "POLICIESTRIGGER_GREATER_THAN") +
         CString(m_nValue) + TRIGGER_LINE_END;
}

bool CTechnologyTrigger::Evaluate(CEventScope& scope) const
{
  CCountry const* country = GetScopeCountry(scope);
  CTechnologyStatus const* status = country == nullptr ? nullptr : country->GetTechnologyStatus();
  // A missing status is not treated as level 0: even a threshold of 0 fails then.
  return status != nullptr && status->GetLevel(m_pEntry) >= m_nValue;
}

CString CTechnologyTrigger::GetToolTip(CEventScope&, bool negated, int) const
{
  return m_pEntry->GetName() + TriggerText(negated ? "TECHNOLOGY_LOWER_THAN" : "TECHNOLOGY_HIGHER_THAN") +
         CString(m_nValue) + TRIGGER_LINE_END;
}

bool CBuildingCountTrigger::Evaluate(CEventScope& scope) const
{
  CCountry const* country = GetScopeCountry(scope);
  // A missing country counts as zero buildings instead of failing outright, so a threshold of 0
  // holds and a threshold of 1 does not.
  return (country == nullptr ? 0 : country->GetNumOfBuildings(m_pEntry)) >= m_nValue;
}

CString CBuildingCountTrigger::GetToolTip(CEventScope&, bool negated, int) const
{
  return Line(negated, "HAVE_LESS_BULDINGS_THEN", "HAVE_MORE_BULDINGS_THEN", CString(m_nValue));
}

bool CTradeGoodsCountTrigger::Evaluate(CEventScope& scope) const
{
  CCountry const* country = GetScopeCountry(scope);
  // Same rule as for buildings: no country means zero provinces, which still meets a threshold of
  // 0.
  return (country == nullptr ? 0 : country->GetNumOfTradeGoodsProducingProvinces(m_pEntry->GetIndex())) >= m_nValue;
}

CString CTradeGoodsCountTrigger::GetToolTip(CEventScope&, bool negated, int) const
{
  return TriggerTextWith(negated ? "HAVE_LESS_PROVINCE_THAT_PRODUCES_THEN" : "HAVE_MORE_PROVINCE_THAT_PRODUCES_THEN",
                         {{"GOODS", m_pEntry->GetName()}}) +
         CString(m_nValue) + TRIGGER_LINE_END;
}

bool CToleranceTrigger::Evaluate(CEventScope& scope) const
{
  CCountry const* country = GetScopeCountry(scope);
  // The threshold is a fixed-point value in thousandths, so 1.5 is held as raw 1500, and a
  // tolerance exactly equal to it passes.
  return country != nullptr && country->GetTolerance(m_pEntry) >= m_Value;
}

CString CToleranceTrigger::GetToolTip(CEventScope&, bool negated, int) const
{
  return TriggerTextWith(negated ? "TOLERANCE_TOWARDS_LOWER_THAN" : "TOLERANCE_TOWARDS_AT_LEAST",
                         {{"RELIGION", m_pEntry->GetName()}}) +
         FormatTriggerValue(m_Value, TRIGGER_FORMAT_ONE_DECIMAL) + TRIGGER_LINE_END;
}

bool CAdvisorSkillTrigger::Evaluate(CEventScope& scope) const
{
  return CourtHolds(scope, m_pEntry, m_nValue);
}

CString CAdvisorSkillTrigger::GetToolTip(CEventScope&, bool negated, int) const
{
  return TriggerTextWith(negated ? "ADVISOR_HAVE_LOWER_SKILL_THAN" : "ADVISOR_HAVE_HIGHER_SKILL_THAN",
                         {{"ADVISORTYPE", m_pEntry->GetName()}}) +
         CString(m_nValue) + TRIGGER_LINE_END;
}

// Only the conditions with a fixed keyword belong in the table; those keyed by an entry's name
// come in through InstallRuleNameLookup. Each factory returns a new object, which the reading code
// appends to a parent condition that deletes it in its destructor.
void RegisterRuleLookupTriggers(CScriptKeywordTable<CTrigger>& table)
{
  table.Register(KW_advisor, [] { return new CAdvisorTypeTrigger(); });
  table.Register(KW_has_advisor, [] { return new CHasAdvisorTrigger(); });
  table.Register(KW_technology_group, [] { return new CTechnologyGroupTrigger(); });
  table.Register(KW_idea, [] { return new CIdeaTrigger(); });
}
