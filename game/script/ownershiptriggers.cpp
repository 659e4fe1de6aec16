/*
 * Tests the conditions that tie a country to a province and writes their tooltip lines. A
 * condition is filled in once when read and is evaluated later against a scope, which supplies the
 * country, the province and the countries behind the `this` and `from` marks. Apart from the papal
 * one, the conditions look a province up by id and are false when none is found. Negation is not
 * applied in Evaluate; GetToolTip takes it as a flag and picks between two text keys. The
 * neighbour block works on a copy of the scope, and unit conditions share helpers that walk the
 * province's unit list. RegisterOwnershipTriggers links the keywords to these types.
 */
#include "game/script/ownershiptriggers.h"

#include <cstdlib>
#include <cstring>

#include "engine/foundation/keywords.h"
#include "game/country/countrydatabase.h"
#include "game/map/province.h"
#include "game/map/provincetemplate.h"
#include "game/military/subunit.h"
#include "game/military/unit.h"
#include "game/rules/subunitdefinition.h"
#include "game/script/eventscope.h"
#include "game/script/scriptworld.h"
#include "game/script/triggerfamilies.h"
#include "game/script/triggertext.h"

namespace
{
CString ProvinceName(int32_t id)
{
  // An id that finds no province gives an empty name, so the tooltip line still gets its text and
  // its line end.
  CProvince const* province = CScriptWorld::FindProvinceOrPlaceholder(id);
  return province == nullptr ? CString() : province->GetName();
}

CString Line(bool negated, char const* negative, char const* positive, CString const& item)
{
  // The negative key comes before the positive one in the parameters. Both are plain strings, so
  // swapping them at a call would compile and turn the tooltip's meaning round.
  return TriggerText(negated ? negative : positive) + item + TRIGGER_LINE_END;
}

// The country `this` or `from` names, else the given one.
CCountryTag MarkedCountry(CTrigger const& trigger, CEventScope const& scope, CCountryTag const& otherwise)
{
  // `this` is tested before `from`, and the last argument counts only when neither mark is set.
  // Callers pass what an unmarked condition means to them: the stored tag for owned_by, the
  // scope's country for has_discovered.
  if (trigger.IsThis())
    return scope.GetParentTargetCountry();
  if (trigger.IsFrom())
    return scope.GetFromCountry();
  return otherwise;
}

// Sub-units of the type on the units of one kind in the list, one per regiment or ship.
int CountSubUnits(CUnitList const& units, bool navies, SubUnitType type)
{
  int count = 0;
  for (CUnit const* unit : units)
  {
    // The flag selects the one test applied: with true, a unit that is no navy is skipped; with
    // false, a unit that is no army. Two armies with 3 and 2 matching regiments therefore count as
    // 5, not 2.
    if (navies ? !unit->IsNavy() : !unit->IsArmy())
      continue;
    // A sub-unit without a type is passed over before its type is read.
    for (CSubUnit const* subUnit : unit->GetSubUnits())
      if (subUnit->GetSubUnitType() != nullptr && subUnit->GetSubUnitType()->GetType() == type)
        ++count;
  }
  return count;
}

// Stops at the first unit that passes the test; a missing province or an empty unit list gives
// false. The province is handed to the test too, so that a condition can relate the unit to the
// province's owner.
template <class Test>
bool AnyUnit(CEventScope const& scope, Test test)
{
  CProvince const* province = CScriptWorld::FindProvinceOrPlaceholder(scope.GetProvince());
  if (province == nullptr)
    return false;
  for (CUnit const* unit : province->GetUnits())
    if (test(*unit, *province))
      return true;
  return false;
}
}

// ---- owner and controller ----

bool COwnsTrigger::Evaluate(CEventScope& scope) const
{
  // The value gives the province and the scope gives the country, the reverse of owned_by, where
  // the scope gives the province.
  CProvince const* province = CScriptWorld::FindProvinceOrPlaceholder(m_nValue);
  return province != nullptr && province->GetOwner().GetIndex() == scope.GetCountry().GetIndex();
}

CString COwnsTrigger::GetToolTip(CEventScope&, bool negated, int) const
{
  return Line(negated, "DO_NOT_OWN", "OWNS", ProvinceName(m_nValue));
}

bool CControlsTrigger::Evaluate(CEventScope& scope) const
{
  // Asks for the controller instead of the owner, so owns and controls can differ for the same
  // province and country.
  CProvince const* province = CScriptWorld::FindProvinceOrPlaceholder(m_nValue);
  return province != nullptr && province->GetController().GetIndex() == scope.GetCountry().GetIndex();
}

CString CControlsTrigger::GetToolTip(CEventScope&, bool negated, int) const
{
  return Line(negated, "HAVENT_CONTROL_OVER", "HAVE_CONTROL_OVER", ProvinceName(m_nValue));
}

void COwnedByTrigger::Assign(CToken const& token)
{
  // A mark sets only its flag, because the country behind it depends on the scope and is worked
  // out by GetCompared at evaluation. Any other word is looked up as a tag here, once.
  // CControlledByTrigger inherits this reading.
  if (token.Match(KW_this))
    m_bThis = true;
  else if (token.Match(KW_from))
    m_bFrom = true;
  else
    m_Tag = CCountryDataBase::AccessInstance()->GetTag(token.GetString());
}

CCountryTag COwnedByTrigger::GetCompared(CEventScope const& scope) const
{
  return MarkedCountry(*this, scope, m_Tag);
}

bool COwnedByTrigger::Evaluate(CEventScope& scope) const
{
  // Id 0 is refused before the lookup; otherwise a placeholder could be compared as if it were the
  // scope's province.
  if (scope.GetProvince() == 0)
    return false;
  CProvince const* province = CScriptWorld::FindProvinceOrPlaceholder(scope.GetProvince());
  return province != nullptr && province->GetOwner().GetIndex() == GetCompared(scope).GetIndex();
}

CString COwnedByTrigger::GetToolTip(CEventScope&, bool negated, int) const
{
  return Line(negated, "DO_NOT_OWN", "OWNS", m_Tag.GetName());
}

bool CControlledByTrigger::Evaluate(CEventScope& scope) const
{
  // The same guard as in the base class; only the controller replaces the owner in the comparison,
  // while GetCompared is shared.
  if (scope.GetProvince() == 0)
    return false;
  CProvince const* province = CScriptWorld::FindProvinceOrPlaceholder(scope.GetProvince());
  return province != nullptr && province->GetController().GetIndex() == GetCompared(scope).GetIndex();
}

CString CControlledByTrigger::GetToolTip(CEventScope&, bool negated, int) const
{
  return Line(negated, "DO_NOT_CONTROL", "CONTROLS", m_Tag.GetName());
}

// ---- cores and discovery ----

void CIsCoreTrigger::Assign(CToken const& token)
{
  // Cleared first because GetExaminedId takes 0 to mean that no number was given, so a mark or a
  // tag has to leave it at 0. atoi returns 0 for text that does not begin with a number: 151 is
  // kept as a province id, while FRA goes on to the tag lookup. A written 0 takes the tag path as
  // well.
  m_nValue = 0;
  if (token.Match(KW_this))
    m_bThis = true;
  else if (token.Match(KW_from))
    m_bFrom = true;
  else if (int const id = std::atoi(token.GetString()); id != 0)
    m_nValue = id;
  else
    m_Tag = CCountryDataBase::AccessInstance()->GetTag(token.GetString());
}

int32_t CIsCoreTrigger::GetExaminedId(CEventScope const& scope) const
{
  // A stored number wins over the scope's province. The tooltip uses the same choice, so its line
  // names the province that Evaluate examines.
  return m_nValue != 0 ? m_nValue : scope.GetProvince();
}

bool CIsCoreTrigger::Evaluate(CEventScope& scope) const
{
  CProvince const* province = CScriptWorld::FindProvinceOrPlaceholder(GetExaminedId(scope));
  if (province == nullptr)
    return false;
  // The stored tag counts only if it names a country, and MarkedCountry then lets a mark override
  // the result. The precedence is mark, then tag, then the scope's country.
  CCountryTag const named = m_Tag.IsCountry() ? m_Tag : scope.GetCountry();
  return province->IsCore(MarkedCountry(*this, scope, named));
}

CString CIsCoreTrigger::GetToolTip(CEventScope& scope, bool negated, int) const
{
  return Line(negated, "HAVENT_CORE", "HAVE_CORE_IN", ProvinceName(GetExaminedId(scope)));
}

namespace
{
int32_t DiscoveredId(CTrigger const& trigger, CEventScope const& scope, int value)
{
  // With a mark the value carries no province id, so the scope's province is used. Evaluate and
  // the tooltip both go through here and so stay on the same province.
  return trigger.IsThis() || trigger.IsFrom() ? scope.GetProvince() : value;
}
}

bool CHasDiscoveredTrigger::Evaluate(CEventScope& scope) const
{
  CProvince const* province = CScriptWorld::FindProvinceOrPlaceholder(DiscoveredId(*this, scope, m_nValue));
  return province != nullptr && province->IsDiscovered(MarkedCountry(*this, scope, scope.GetCountry()));
}

CString CHasDiscoveredTrigger::GetToolTip(CEventScope& scope, bool negated, int) const
{
  return Line(negated, "HAVENT_DISCOVERED", "HAVE_DISCOVERED", ProvinceName(DiscoveredId(*this, scope, m_nValue)));
}

bool CIsPapalControllerTrigger::Evaluate(CEventScope& scope) const
{
  // Depends on the scope's country alone; the scope's province plays no part.
  return CScriptWorld::GetCuriaController().GetIndex() == scope.GetCountry().GetIndex();
}

CString CIsPapalControllerTrigger::GetToolTip(CEventScope&, bool negated, int) const
{
  return TriggerText(negated ? "ARE_NOT_PAPAL_CONTROLLER" : "ARE_PAPAL_CONTROLLER") + TRIGGER_LINE_END;
}

// ---- neighbours ----

bool CAnyNeighborProvinceTrigger::Evaluate(CEventScope& scope) const
{
  CProvince const* province = CScriptWorld::FindProvinceOrPlaceholder(scope.GetProvince());
  // The adjacencies belong to the map template, so both the province and its template must be
  // found before the loop can run.
  CProvinceTemplate const* map = province == nullptr ? nullptr : province->GetTemplate();
  if (map == nullptr)
    return false;
  // A copy, so that stepping through the neighbours leaves the caller's province untouched. One
  // copy serves the whole loop, since SetProvince replaces the previous id.
  CEventScope neighbour = scope;
  for (int index = 0; index < map->GetNumberOfAdjacencies(); ++index)
  {
    int const id = map->GetNeighbour(index);
    CProvince const* other = CScriptWorld::FindProvince(id);
    // Missing and unowned neighbours are dropped before the block is tried, which is why even an
    // empty block needs an owned neighbour.
    if (other == nullptr || !other->GetOwner().IsCountry())
      continue;
    neighbour.SetProvince(id);
    // The qualified call runs the block's own conditions on the neighbour. An unqualified Evaluate
    // would come back to this override and recurse from neighbour to neighbour.
    if (CAndTrigger::Evaluate(neighbour))
      return true;
  }
  return false;
}

CString CAnyNeighborProvinceTrigger::GetToolTip(CEventScope&, bool negated, int) const
{
  return TriggerText(negated ? "HAVE_NO_OWNED_NEIGHBORING_PROVINCE" : "HAVE_AT_LEST_ONE_OWNED_NEIGHBORING_PROVINCE") +
         TRIGGER_LINE_END;
}

bool CHasEmptyAdjacentProvinceTrigger::Evaluate(CEventScope& scope) const
{
  // Ids of 0 and below are turned away here because the template is looked up straight from the
  // id, without finding a province first.
  if (scope.GetProvince() <= 0)
    return false;
  CProvinceTemplate const* map = CScriptWorld::FindTemplate(scope.GetProvince());
  if (map == nullptr)
    return false;
  // The natives never own land here: their provinces are land without an owner.
  for (int index = 0; index < map->GetNumberOfAdjacencies(); ++index)
    if (CProvince const* other = CScriptWorld::FindProvince(map->GetNeighbour(index)); other != nullptr)
    {
      CCountryTag const& owner = other->GetOwner();
      // The tag NAT is enough by itself. Otherwise the neighbour must have no owner and also be
      // land, so an unowned sea province does not count as empty.
      if (std::strcmp(owner.GetTag(), "NAT") == 0 || (!owner.IsCountry() && other->IsLand()))
        return true;
    }
  return false;
}

CString CHasEmptyAdjacentProvinceTrigger::GetToolTip(CEventScope&, bool negated, int) const
{
  return TriggerText(negated ? "HAVE_NO_EMPTY_ADJACENT_PROVINCE" : "HAVE_EMPTY_ADJACENT_PROVINCE") + TRIGGER_LINE_END;
}

// ---- units in the province ----

bool CUnitsInProvinceTrigger::Evaluate(CEventScope& scope) const
{
  CProvince const* province = CScriptWorld::FindProvinceOrPlaceholder(scope.GetProvince());
  // Counts whole units, armies and navies alike. The value is an inclusive minimum: with 3, three
  // units are enough, and with 0 the condition holds wherever a province is found, even one
  // without units.
  return province != nullptr && province->GetUnits().GetSize() >= m_nValue;
}

CString CUnitsInProvinceTrigger::GetToolTip(CEventScope& scope, bool negated, int) const
{
  // The number is appended after the text here, whereas the galley and infantry lines pass it into
  // the text as UNITS.
  return TriggerTextWith(negated ? "HAVE_LESS_UNITS_IN_THAN" : "HAVE_MORE_UNITS_IN_THAN",
                         {{"PROVINCE", ProvinceName(scope.GetProvince())}}) +
         CString(m_nValue) + TRIGGER_LINE_END;
}

bool CGalleysInProvinceTrigger::Evaluate(CEventScope& scope) const
{
  CProvince const* province = CScriptWorld::FindProvinceOrPlaceholder(scope.GetProvince());
  // True restricts the count to navies, and ships are counted, not fleets: a single navy with 6
  // galleys meets a value of 5.
  return province != nullptr && CountSubUnits(province->GetUnits(), true, SUBUNIT_GALLEY) >= m_nValue;
}

CString CGalleysInProvinceTrigger::GetToolTip(CEventScope& scope, bool negated, int) const
{
  return TriggerTextWith(negated ? "HAVE_LESS_THAN_GALLEYS_IN" : "HAVE_MORE_THAN_GALLEYS_IN",
                         {{"PROVINCE", ProvinceName(scope.GetProvince())}, {"UNITS", CString(m_nValue)}}) +
         TRIGGER_LINE_END;
}

bool CInfantryInProvinceTrigger::Evaluate(CEventScope& scope) const
{
  CProvince const* province = CScriptWorld::FindProvinceOrPlaceholder(scope.GetProvince());
  // False restricts the count to armies; the regiments of several armies add up, whichever country
  // they belong to.
  return province != nullptr && CountSubUnits(province->GetUnits(), false, SUBUNIT_INFANTRY) >= m_nValue;
}

CString CInfantryInProvinceTrigger::GetToolTip(CEventScope& scope, bool negated, int) const
{
  return TriggerTextWith(negated ? "HAVE_LESS_THAN_INFANTRY_IN" : "HAVE_MORE_THAN_INFANTRY_IN",
                         {{"PROVINCE", ProvinceName(scope.GetProvince())}, {"UNITS", CString(m_nValue)}}) +
         TRIGGER_LINE_END;
}

bool CUnitInBattleTrigger::Evaluate(CEventScope& scope) const
{
  return AnyUnit(scope, [](CUnit const& unit, CProvince const& province) {
    // Both parts must hold for the same unit, so a foreign unit fighting here does not count, nor
    // does an idle unit of the owner.
    return unit.InCombat() && unit.GetCountry().GetIndex() == province.GetOwner().GetIndex();
  });
}

CString CUnitInBattleTrigger::GetToolTip(CEventScope&, bool negated, int) const
{
  return TriggerText(negated ? "HAVE_NO_UNITS_IN_BATTLE" : "HAVE_UNITS_IN_BATTLE") + TRIGGER_LINE_END;
}

bool CUnitInSiegeTrigger::Evaluate(CEventScope& scope) const
{
  // The province argument is ignored, so a unit of any country counts, unlike in the battle
  // condition.
  return AnyUnit(scope, [](CUnit const& unit, CProvince const&) { return unit.InSiege(); });
}

CString CUnitInSiegeTrigger::GetToolTip(CEventScope&, bool negated, int) const
{
  return TriggerText(negated ? "HAVE_NO_UNITS_IN_SIEGE" : "HAVE_UNITS_IN_SIEGE") + TRIGGER_LINE_END;
}

bool CUnitHasLeaderTrigger::Evaluate(CEventScope& scope) const
{
  // Looks at armies and navies of whatever country; one unit with a leader is enough.
  return AnyUnit(scope, [](CUnit const& unit, CProvince const&) { return unit.HasLeader(); });
}

CString CUnitHasLeaderTrigger::GetToolTip(CEventScope&, bool negated, int) const
{
  return TriggerText(negated ? "HAVE_NO_UNITS_WITH_A_LEADER" : "HAVE_A_UNITS_WITH_A_LEADER") + TRIGGER_LINE_END;
}

void RegisterOwnershipTriggers(CScriptKeywordTable<CTrigger>& table)
{
  // Each entry pairs a keyword with a factory that makes a new condition on every call, so
  // conditions read from different lines share no state.
  table.Register(KW_owns, [] { return new COwnsTrigger(); });
  table.Register(KW_controls, [] { return new CControlsTrigger(); });
  table.Register(KW_owned_by, [] { return new COwnedByTrigger(); });
  table.Register(KW_controlled_by, [] { return new CControlledByTrigger(); });
  table.Register(KW_is_core, [] { return new CIsCoreTrigger(); });
  table.Register(KW_has_discovered, [] { return new CHasDiscoveredTrigger(); });
  table.Register(KW_is_papal_controller, [] { return new CIsPapalControllerTrigger(); });
  // The one entry that passes a further true; its condition derives from CAndTrigger and holds a
  // block instead of a single value.
  table.Register(KW_any_neighbor_province, [] { return new CAnyNeighborProvinceTrigger(); }, true);
  table.Register(KW_has_empty_adjacent_province, [] { return new CHasEmptyAdjacentProvinceTrigger(); });
  table.Register(KW_units_in_province, [] { return new CUnitsInProvinceTrigger(); });
  table.Register(KW_galleys_in_province, [] { return new CGalleysInProvinceTrigger(); });
  table.Register(KW_infantry_in_province, [] { return new CInfantryInProvinceTrigger(); });
  table.Register(KW_unit_in_battle, [] { return new CUnitInBattleTrigger(); });
  table.Register(KW_unit_in_siege, [] { return new CUnitInSiegeTrigger(); });
  table.Register(KW_unit_has_leader, [] { return new CUnitHasLeaderTrigger(); });
}
