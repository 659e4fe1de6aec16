/*
 * Runs the script effects that change a country's forces and people: regiments, ships, leaders,
 * rulers and advisors. RegisterForceEffects ties the keywords to factories; an effect takes its
 * single value through Assign or its block through ReadMember, and Execute later applies it to a
 * country found through the scope, doing nothing when there is none. CDefineRulerEffect holds a
 * CLeaderEffect and calls its Create for the ruler's general, so a change there reaches both kinds
 * of leader.
 */
#include "game/script/forceeffects.h"

#include <cstdint>

#include "engine/foundation/keywords.h"
#include "engine/foundation/random.h"
#include "engine/foundation/reader.h"
#include "game/country/country.h"
#include "game/country/countrydatabase.h"
#include "game/country/leader.h"
#include "game/country/monarch.h"
#include "game/map/province.h"
#include "game/military/combatcalls.h"
#include "game/military/subunit.h"
#include "game/military/unit.h"
#include "game/rules/advisor.h"
#include "game/rules/advisortype.h"
#include "game/script/effectfamilies.h"
#include "game/script/eventscope.h"
#include "game/script/scriptreading.h"
#include "game/script/scriptworld.h"

namespace
{
// Goes by the index alone and may give null, which the callers test before using the country.
CCountry* CountryOf(CCountryTag const& tag)
{
  return CCountryDataBase::AccessInstance()->FindCountry(tag.GetIndex());
}

CEventScope const& Outermost(CEventScope const& scope)
{
  return scope.GetParent() != nullptr ? *scope.GetParent() : scope;
}

// A whole number of a block: "5" and "5.9" read 5; beyond the int range it saturates.
int ReadWhole(CReader& reader)
{
  double const value = reader.GetValue().GetFloat();
  reader.SkipToken();
  // The negated comparison also catches NaN, for which every ordering test is false: NaN gives 0,
  // while -3000000000 gives INT32_MIN. Casting either to int directly would be undefined.
  if (!(value > -2147483648.0))
    return value < 0 ? INT32_MIN : 0;
  return value >= 2147483647.0 ? INT32_MAX : static_cast<int>(value);
}

CString ReadText(CReader& reader)
{
  // The text is copied with its length before SkipToken moves the reader on.
  CToken const token = reader.GetValue();
  CString const text(token.GetString(), token.GetLength());
  reader.SkipToken();
  return text;
}
} // namespace

// ---- regiments and ships ----

void CAddSubUnitEffect::Assign(CToken const& token)
{
  m_bThis = token.Match(KW_this);
  m_bFrom = token.Match(KW_from);
  m_bCurrent = token.Match(KW_current);
  // Cleared so that a word leaves 0 here, which is what sends GetLocation on to the three flags.
  m_Value = CFixedPoint();
  if (!m_bThis && !m_bFrom && !m_bCurrent)
    CIntEffect::Assign(token);
}

CProvince* CAddSubUnitEffect::GetLocation(CEventScope const& scope) const
{
  // A number other than 0 wins over the words. With the outermost scope at province 4 and the
  // current one switched to 7, "this" gives 4 and "current" gives 7; "from" is read from the
  // outermost scope as well.
  int id = m_Value.GetTruncated();
  if (id == 0 && m_bThis)
    id = Outermost(scope).GetProvince();
  else if (id == 0 && m_bFrom)
    id = Outermost(scope).GetFromProvince();
  else if (id == 0 && m_bCurrent)
    id = scope.GetProvince();
  return CScriptWorld::FindProvince(id);
}

CSubUnitDefinition const* CAddSubUnitEffect::GetType(CEventScope const& scope) const
{
  CCountry const* country = CountryOf(scope.GetCountry());
  CSubUnitDefinition const* type = country != nullptr ? country->GetSubunitTypePreferred(m_eKind) : nullptr;
  // The null definition stands in for a missing type, because Execute calls IsValid on the result
  // without a null test.
  return type != nullptr ? type : CNullSubUnitDefinition::GetNullSubUnitDefinition();
}

void CAddSubUnitEffect::Execute(CEventScope& scope)
{
  CCountry* country = CountryOf(scope.GetCountry());
  CProvince* location = GetLocation(scope);
  CSubUnitDefinition const* type = GetType(scope);
  // All lookups are checked before the first object is made, so a failure leaves nothing half
  // built and takes no id.
  if (country == nullptr || location == nullptr || !type->IsValid())
    return;
  // The definition found decides, not m_eKind: this one flag picks the sub-unit class, the unit
  // class, the morale and the kind of name, so that a regiment always lands in an army and a ship
  // in a navy.
  bool const regiment = type->IsRegiment();
  CSubUnit* subUnit = regiment ? static_cast<CSubUnit*>(new CRegiment()) : new CShip();
  subUnit->Create(CUnit::GetNextID(), CString());
  subUnit->SetName(country->GenerateName(type, location, false));
  subUnit->SetSubUnitType(type);
  subUnit->SetHome(location);
  subUnit->SetMorale(regiment ? country->GetLandMorale() : country->GetNavalMorale());

  CUnit* unit = regiment ? static_cast<CUnit*>(new CArmy()) : new CNavy();
  unit->Create(CUnit::GetNextID(), CString());
  unit->SetName(country->GenerateUnitName(!regiment));
  // The order matters: by the time CombatNewUnitArrived is called the unit has its country, its
  // location and its sub-unit.
  country->AddUnit(unit);
  unit->SetLocation(location);
  unit->AddSubUnit(subUnit);
  CombatNewUnitArrived(unit, location);
}

// ---- leaders ----

void CCreateLeaderEffect::Execute(CEventScope& scope)
{
  CCountry* country = CountryOf(scope.GetCountry());
  if (country == nullptr)
    return;
  auto* leader = new CLeader();
  leader->SetHistoricalID();
  leader->SetName(country->GetNewRepublicName(false));
  leader->GenerateRandomStats(country->GetTag(), m_Value);
  leader->SetType(m_eKind);
  // Two separate steps: AddLeader lists the leader among the country's active ones, AdoptLeader
  // makes the country his owner.
  country->AddLeader(leader, CCountry::GetToday(), true);
  country->AdoptLeader(leader);
}

void CLeaderEffect::ReadMember(CReader& reader, int token)
{
  // Each case has to use up its value, through a helper or SkipToken; otherwise the reader would
  // take the value for the next key.
  switch (token)
  {
  case KW_name: m_Name = ReadText(reader); break;
  case KW_shock: m_nShock = ReadWhole(reader); break;
  case KW_fire: m_nFire = ReadWhole(reader); break;
  case KW_siege: m_nSiege = ReadWhole(reader); break;
  case KW_manuever: m_nManuever = ReadWhole(reader); break;
  default: reader.SkipToken(); break;
  }
}

// The flag says who owns the new leader. With true the country adopts him; with false it only
// lists him, and the caller must give the returned pointer an owner, as CDefineRulerEffect does
// with SetLeader. Null means the scope has no country and nothing was made.
CLeader* CLeaderEffect::Create(CEventScope const& scope, bool adopt) const
{
  CCountry* country = CountryOf(scope.GetCountry());
  if (country == nullptr)
    return nullptr;
  auto* leader = new CLeader();
  leader->SetHistoricalID();
  leader->SetType(m_eKind);
  leader->SetName(m_Name);
  leader->SetFire(m_nFire);
  leader->SetShock(m_nShock);
  leader->SetManuever(m_nManuever);
  leader->SetSiege(m_nSiege);
  country->AddLeader(leader, CCountry::GetToday(), true);
  if (adopt)
    country->AdoptLeader(leader);
  return leader;
}

void CLeaderEffect::Execute(CEventScope& scope)
{
  Create(scope, true);
}

// ---- rulers ----

void CDefineRulerEffect::ReadMember(CReader& reader, int token)
{
  switch (token)
  {
  case KW_name: m_Name = ReadText(reader); break;
  case KW_DIP: m_nDIP = ReadWhole(reader); break;
  case KW_MIL: m_nMIL = ReadWhole(reader); break;
  case KW_ADM: m_nADM = ReadWhole(reader); break;
  case KW_regency:
    // Only "yes" sets the flag; any other word clears it, even after an earlier "yes" in the same
    // block.
    m_bRegency = reader.GetValue().Match(KW_yes);
    reader.SkipToken();
    break;
  case KW_female:
    m_bFemale = reader.GetValue().Match(KW_yes);
    reader.SkipToken();
    break;
  case KW_leader:
    // Set whatever the value is: when no block follows, the ruler still gets a general, made from
    // what m_Leader holds at that point.
    m_bLeader = true;
    if (IsScriptBlockValue(reader))
      m_Leader.Read(reader);
    else
      reader.SkipToken();
    break;
  default: reader.SkipToken(); break;
  }
}

void CDefineRulerEffect::Execute(CEventScope& scope)
{
  CCountry* country = CountryOf(scope.GetCountry());
  if (country == nullptr)
    return;
  auto* ruler = new CMonarch();
  // The country adopts the ruler while he is still blank, but CreateNewMonarch comes last, so he
  // takes the throne with name, skills and general already set.
  country->AdoptRuler(ruler);
  ruler->SetHistoricalID();
  ruler->SetName(m_Name);
  ruler->SetRegent(m_bRegency);
  ruler->SetFemale(m_bFemale);
  ruler->SetDiplomaticSkill(m_nDIP);
  ruler->SetMilitarySkill(m_nMIL);
  ruler->SetAdministrativeSkill(m_nADM);
  // The ruler owns his general; the country only lists it among its active leaders.
  if (m_bLeader)
    ruler->SetLeader(m_Leader.Create(scope, false));
  country->CreateNewMonarch(ruler);
  // A ruler who leads in person is among the active leaders of every country he rules, as a
  // loaded game has it: the lesser countries of a personal union too.
  CLeader* own = ruler->GetLeader();
  CCountryDataBase* countries = CCountryDataBase::AccessInstance();
  // Runs only when the ruler has a general. The scope's own country is passed over because Create
  // has listed him there already, and the Contains test keeps any other country from listing him
  // twice.
  for (int index = 0; own != nullptr && index < countries->GetNumberOfCountries(); ++index)
  {
    CCountry* other = countries->FindCountry(index);
    if (other != nullptr && other != country && other->GetCurrentMonarch() == ruler &&
        !other->GetActiveLeaders().Contains(own))
      other->AddLeader(own, CCountry::GetToday(), false);
  }
}

void CKillLeaderEffect::Execute(CEventScope& scope)
{
  CCountry* country = CountryOf(scope.GetCountry());
  if (country == nullptr)
    return;
  // A copy: removing from the list walked would skip the leader after each one removed.
  CList<CLeader*> const leaders = country->GetActiveLeaders();
  // There is no stop at the first match: every active leader bearing the name is removed.
  for (CLeader* leader : leaders)
  {
    if (leader->GetName() != m_Value)
      continue;
    // The unit gets the null leader first, as it would otherwise go on pointing at a leader the
    // country has dropped.
    if (CUnit* unit = leader->GetUnit())
      unit->SetLeader(CNullLeader::GetNullLeader());
    country->RemoveLeader(leader);
  }
}

void CKillRulerEffect::Assign(CToken const& token)
{
  // With "this" m_Value is left alone; Execute does not look at the name in that case.
  m_bThis = token.Match(KW_this);
  if (!m_bThis)
    CStringEffect::Assign(token);
}

void CKillRulerEffect::Execute(CEventScope& scope)
{
  // "this" means the outermost scope's country, or the owner of its province, and needs no name. A
  // name is held against the ruler of the current scope's country, and a different ruler is
  // spared.
  CCountry* country = CountryOf(m_bThis ? scope.GetParentTargetCountry() : scope.GetCountry());
  if (country == nullptr || !country->GetCurrentMonarch()->IsValid())
    return;
  // Null is passed because no successor has been prepared here, unlike in CDefineRulerEffect.
  if (m_bThis || country->GetCurrentMonarch()->GetName() == m_Value)
    country->CreateNewMonarch(nullptr);
}

// ---- advisors ----

void CRemoveAdvisorEffect::Assign(CToken const& token)
{
  // An unknown type, or no type database at all, ends as the null type, which Choose takes as a
  // request for a random advisor.
  CAdvisorType const* type = CAdvisorTypeDataBase::HasInstance()
                                 ? CAdvisorTypeDataBase::AccessInstance()->GetAdvisorType(
                                       CString(token.GetString(), token.GetLength()))
                                 : nullptr;
  m_pType = type != nullptr ? type : CNullAdvisorType::GetNullAdvisorType();
}

CAdvisor* CRemoveAdvisorEffect::Choose(CEventScope& scope) const
{
  CCountry* country = CountryOf(scope.GetCountry());
  if (country == nullptr)
    return nullptr;
  CList<CAdvisor*>& court = country->GetCourt();
  // A valid type takes the first advisor of that type and draws no number. When nobody at court
  // has it the result is null; it does not turn to the random pick.
  if (m_pType != nullptr && m_pType->IsValid())
  {
    for (CAdvisor* advisor : court)
      if (advisor != nullptr && advisor->GetType() == m_pType)
        return advisor;
    return nullptr;
  }
  if (court.IsEmpty())
    return nullptr;
  // Taken as unsigned so that the remainder stays between 0 and size - 1. A draw of -7 becomes
  // 4294967289, and % 4 gives 1, the second place; signed, it would give -3 and match no place.
  unsigned int const r = static_cast<unsigned int>(scope.GetRandom().GetInteger());
  int position = static_cast<int>(r % static_cast<unsigned int>(court.GetSize()));
  for (CAdvisor* advisor : court)
    if (position-- == 0)
      return advisor;
  return nullptr;
}

void CRemoveAdvisorEffect::Execute(CEventScope& scope)
{
  // Called once and its result kept, since a second call could draw another number and name
  // someone else.
  CAdvisor* advisor = Choose(scope);
  // An empty place of the court is nobody to remove.
  if (advisor == nullptr || !advisor->IsValid())
    return;
  CCountry* country = CountryOf(scope.GetCountry());
  // The advisor leaves the court before OnDeath runs, and he is still used after RemoveAdvisor, so
  // that call must not delete him.
  country->RemoveAdvisor(advisor);
  advisor->OnDeath(country->GetTag());
}

// The final argument true goes with the define_ keywords, whose effects read a block through
// ReadMember; the other effects take a single value. Each factory call gives a new effect.
void RegisterForceEffects(CScriptKeywordTable<CEffect>& table)
{
  table.Register(KW_infantry, [] { return new CAddSubUnitEffect(SUBUNIT_INFANTRY); });
  table.Register(KW_cavalry, [] { return new CAddSubUnitEffect(SUBUNIT_CAVALRY); });
  table.Register(KW_artillery, [] { return new CAddSubUnitEffect(SUBUNIT_ARTILLERY); });
  table.Register(KW_big_ship, [] { return new CAddSubUnitEffect(SUBUNIT_BIG_SHIP); });
  table.Register(KW_light_ship, [] { return new CAddSubUnitEffect(SUBUNIT_LIGHT_SHIP); });
  table.Register(KW_galley, [] { return new CAddSubUnitEffect(SUBUNIT_GALLEY); });
  table.Register(KW_transport, [] { return new CAddSubUnitEffect(SUBUNIT_TRANSPORT); });
  table.Register(KW_create_general, [] { return new CCreateLeaderEffect(LEADER_GENERAL); });
  table.Register(KW_create_admiral, [] { return new CCreateLeaderEffect(LEADER_ADMIRAL); });
  table.Register(KW_create_conquistador, [] { return new CCreateLeaderEffect(LEADER_CONQUISTADOR); });
  table.Register(KW_create_explorer, [] { return new CCreateLeaderEffect(LEADER_EXPLORER); });
  table.Register(KW_define_general, [] { return new CLeaderEffect(LEADER_GENERAL); }, true);
  table.Register(KW_define_admiral, [] { return new CLeaderEffect(LEADER_ADMIRAL); }, true);
  table.Register(KW_define_conquistador, [] { return new CLeaderEffect(LEADER_CONQUISTADOR); }, true);
  table.Register(KW_define_explorer, [] { return new CLeaderEffect(LEADER_EXPLORER); }, true);
  table.Register(KW_define_ruler, [] { return new CDefineRulerEffect(); }, true);
  table.Register(KW_kill_leader, [] { return new CKillLeaderEffect(); });
  table.Register(KW_kill_ruler, [] { return new CKillRulerEffect(); });
  table.Register(KW_remove_advisor, [] { return new CRemoveAdvisorEffect(); });
}
