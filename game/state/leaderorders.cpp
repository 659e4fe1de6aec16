/*
 * Lets a country hire a leader, make its ruler a general, or give a unit's command to a leader or
 * to nobody. The two orders that create leaders share one block format, from which only kind and
 * name are kept; the skills are rolled at execution by MakeLeader. The assignment order carries
 * references to a unit and a leader instead, and takes its country from the unit. Each Execute
 * tests IsValid again, since the world may have changed after the order was given.
 */
#include "game/state/leaderorders.h"

#include "engine/foundation/keywords.h"
#include "engine/foundation/reader.h"
#include "engine/foundation/writer.h"
#include "engine/session/commandfactory.h"
#include "game/country/country.h"
#include "game/country/leader.h"
#include "game/country/monarch.h"
#include "game/map/province.h"
#include "game/military/unit.h"
#include "game/rules/defines.h"
#include "game/state/opponentstats.h"

namespace
{
// The template as read from a peer: an id in the block is skipped, so that no order registers
// an object or moves the leader counter.
class CTemplateLeader : public CLeader
{
public:
  void ReadMember(CReader& reader, int token) override
  {
    // The id's value has to be consumed along with its key, or the reader would take it for the
    // next key.
    if (token == KW_id)
      reader.SkipToken();
    else
      CLeader::ReadMember(reader, token);
  }
};

bool IsLeaderType(int type)
{
  // LEADER_TYPE_COUNT itself fails, and that is the value an order read without a usable kind is
  // left with.
  return type >= 0 && type < LEADER_TYPE_COUNT;
}

CString RulerName(CCountryTag const& tag)
{
  // Index 0 counts as no country, so an order built for such a tag carries an empty name.
  CCountry const* country = tag.GetIndex() != 0 ? tag.GetCountry() : nullptr;
  return country != nullptr ? country->GetCurrentMonarch()->GetName() : CString();
}
} // namespace

CLeaderOrder::CLeaderOrder(uint32_t token, CCountryTag const& country, LeaderType type, CString const& name)
    : CCountryOrder(token, country), m_eType(type), m_Name(name)
{
}

void CLeaderOrder::WriteMembers(CWriter& writer)
{
  CCountryOrder::WriteMembers(writer);
  CTemplateLeader leader;
  leader.SetType(m_eType);
  leader.SetName(m_Name);
  writer.Write(KW_leader, leader);
}

void CLeaderOrder::ReadMember(CReader& reader, int token)
{
  if (token != KW_leader)
  {
    CCountryOrder::ReadMember(reader, token);
    return;
  }
  // A kind the block does not name, or names unknown, stays no kind: the order is invalid,
  // not a general.
  CTemplateLeader leader;
  leader.SetType(LEADER_TYPE_COUNT);
  reader.Read(leader);
  // Any skills in the block are dropped with the template.
  m_eType = leader.GetType();
  m_Name = leader.GetName();
}

// Two objects are used: the lasting leader gets an id, while a template on the stack takes kind,
// name and rolled stats. These reach the leader only through CopyStats. The caller receives a bare
// pointer and must hand it to a country.
CLeader* CLeaderOrder::MakeLeader(CCountry& country, CFixedPoint strength, CString const& name) const
{
  CLeader* leader = new CLeader();
  leader->SetHistoricalID();
  CTemplateLeader rolled;
  rolled.SetType(m_eType);
  rolled.SetName(name);
  rolled.GenerateRandomStats(country.GetTag(), strength);
  leader->CopyStats(&rolled);
  return leader;
}

// --- create_leader

CCreateLeaderCommand::CCreateLeaderCommand(CCountryTag const& country, LeaderType type)
    : CLeaderOrder(KW_create_leader, country, type, CString())
{
}

bool CCreateLeaderCommand::IsValid()
{
  CCountry* country = GetCountry();
  // The range test comes first, so CanRecruit is not asked about a kind outside the enumeration.
  return country != nullptr && IsLeaderType(m_eType) && country->CanRecruit(m_eType);
}

void CCreateLeaderCommand::Execute()
{
  if (!IsValid())
    return;
  CCountry& country = *GetCountry();
  // Every kind other than these two draws on, and pays with, naval tradition.
  bool const army = m_eType == LEADER_GENERAL || m_eType == LEADER_CONQUISTADOR;
  CFixedPoint const tradition = army ? country.GetArmyTradition() : country.GetNavyTradition();
  // The name is chosen here, at execution; the constructor leaves the order's own name empty.
  CString const name = country.GetNewRepublicName(false);
  // Strength is tradition times 100, so 0.4 gives 40. It is taken before the cost below lowers the
  // tradition, so the new leader profits from the full value.
  CLeader* leader = MakeLeader(country, tradition * CFixedPoint(100), name);
  country.AddLeader(leader, CCountry::GetToday(), true);
  country.AdoptLeader(leader);
  if (COpponentStats::IsComputer(country.GetTag()))
    ++COpponentStats::Access().leadersHired;
  // Leaders who can explore use up a colonist, the others a diplomat.
  country.UseEnvoy(CLeader::CanExplore(m_eType) ? ENVOY_COLONIST : ENVOY_DIPLOMAT);
  // Priced from the counts of the last refresh, as the test before the execution saw them.
  country.AddExpense(EXPENSE_LEADERS, CLeader::GetRecruitPrice(m_eType, country.GetTag()));
  country.RefreshKnowledge();
  // The cost is a share of the present tradition, not a fixed amount: at a cost of 0.1 a tradition
  // of 0.4 falls to 0.36. The tradition is read again below, so a change made by the calls in
  // between is not overwritten.
  CFixedPoint const kept = CFixedPoint(1) - CDefines::AccessInstance()->GetValue(MILITARY_LEADER_TRADITION_COST);
  if (army)
    country.SetArmyTradition(country.GetArmyTradition() * kept);
  else
    country.SetNavyTradition(country.GetNavyTradition() * kept);
}

CCommand* CCreateLeaderCommand::Clone(CString sessionName)
{
  return CloneWithSession(*this, sessionName);
}

// --- convert_king

CConvertKingCommand::CConvertKingCommand(CCountryTag const& country)
    : CLeaderOrder(KW_convert_king, country, LEADER_GENERAL, RulerName(country))
{
}

bool CConvertKingCommand::IsValid()
{
  CCountry* country = GetCountry();
  return country != nullptr && country->CanConvertRuler();
}

// Unlike hiring, this method itself books no expense, uses no envoy and lowers no tradition.
void CConvertKingCommand::Execute()
{
  if (!IsValid())
    return;
  CCountry& country = *GetCountry();
  CMonarch* ruler = country.GetCurrentMonarch();
  CFixedPoint const half(0.5f);
  // Half of the strength is granted without tradition, the other half grows with it, and the
  // ruler's military skill scales the sum in ninths. Tradition 0.4 and skill 6 give 0.7 * 100 / 9
  // * 6, about 46.7; tradition 1 and skill 9 give about 100.
  CFixedPoint const strength = (half + half * country.GetArmyTradition()) * CFixedPoint(100) / CFixedPoint(9) *
                               CFixedPoint(ruler->GetMilitarySkill());
  // Reading may have put another kind here, and IsValid does not look at it for this order.
  m_eType = LEADER_GENERAL;
  CLeader* leader = MakeLeader(country, strength, m_Name);
  country.AddLeader(leader, CCountry::GetToday(), false);
  if (COpponentStats::IsComputer(country.GetTag()))
    ++COpponentStats::Access().leadersHired;
  // The ruler owns his general from now on.
  ruler->SetLeader(leader);
}

CCommand* CConvertKingCommand::Clone(CString sessionName)
{
  return CloneWithSession(*this, sessionName);
}

// --- assign_leader

CAssignLeaderCommand::CAssignLeaderCommand(CUnit const* unit, CLeader const* leader)
    : CPlayerOrder(KW_assign_leader), m_Leader(leader != nullptr && leader->IsValid() ? leader : nullptr), m_Unit(unit)
{
}

void CAssignLeaderCommand::WriteMembers(CWriter& writer)
{
  CCommand::WriteMembers(writer);
  // A missing leader key means no leader: the reading side keeps its empty reference, and the
  // order then relieves the unit of its commander.
  if (m_Leader.GetPtr() != nullptr)
    writer.Write(KW_leader, m_Leader);
  writer.Write(KW_unit, m_Unit);
}

void CAssignLeaderCommand::ReadMember(CReader& reader, int token)
{
  if (token == KW_leader)
    reader.Read(m_Leader);
  else if (token == KW_unit)
    reader.Read(m_Unit);
  else
    CCommand::ReadMember(reader, token);
}

// The order stores no country of its own; once the unit is gone the answer is an empty tag.
CCountryTag CAssignLeaderCommand::GetActingCountry() const
{
  CUnit const* unit = m_Unit.GetPtr();
  return unit != nullptr ? unit->GetCountry() : CCountryTag();
}

bool CAssignLeaderCommand::IsValid()
{
  CUnit const* unit = m_Unit.GetPtr();
  if (unit == nullptr)
    return false;
  if (!MayChangeLeader(*unit))
    return false;
  CLeader const* leader = m_Leader.GetPtr();
  // Taking the leader away needs only the unit's permission, so a unit whose tag is no country can
  // still lose its leader, though it cannot be given one.
  if (leader == nullptr)
    return true;
  // Only the unit's own country's leaders, of the unit's kind, as the panel lists them.
  CCountry const* country = unit->GetCountry().IsCountry() ? unit->GetCountry().GetCountry() : nullptr;
  // A general listed by two realms (a ruler shared by a union) is not taken from the other's unit.
  CUnit const* led = leader->GetUnit();
  return country != nullptr && country->GetActiveLeaders().Contains(const_cast<CLeader*>(leader)) &&
         leader->IsArmy() == unit->IsArmy() && (led == nullptr || led->GetCountry() == unit->GetCountry());
}

void CAssignLeaderCommand::Execute()
{
  if (!IsValid())
    return;
  CUnit* unit = m_Unit.GetPtr();
  CLeader* leader = m_Leader.GetPtr();
  if (leader == nullptr)
  {
    unit->SetLeader(nullptr);
    return;
  }
  // The former unit lets go first, so that the leader is not left commanding two units.
  if (CUnit* previous = leader->GetUnit(); previous != nullptr && previous != unit)
    previous->SetLeader(nullptr);
  // Only a leader who takes a command he did not hold is counted.
  bool const changed = unit->GetLeader() != leader;
  // The comparison above has to precede this call, after which the unit would already hold the
  // leader.
  unit->SetLeader(leader);
  if (changed && COpponentStats::IsComputer(unit->GetCountry()))
    ++COpponentStats::Access().leadersAssigned;
}

CCommand* CAssignLeaderCommand::Clone(CString sessionName)
{
  return CloneWithSession(*this, sessionName);
}

// Shared test of whether a unit's command may change at this moment, for giving as well as for
// removing a leader. Retreat, combat, being aboard ship and standing in a province controlled by
// an enemy all forbid it.
bool MayChangeLeader(CUnit const& unit)
{
  if (unit.IsRetreating() || unit.InCombat())
    return false;
  CProvince const* location = unit.GetLocation();
  // A fleet must lie in a land province, that is in port; at sea or without a location it is
  // refused.
  if (unit.IsNavy() && (location == nullptr || !location->IsLand()))
    return false;
  if (CArmy const* army = unit.GetArmy(); army != nullptr && army->IsLoaded())
    return false;
  // The conditional yields a temporary tag, which the const reference keeps alive until the
  // function returns.
  CCountryTag const& controller = location != nullptr ? location->GetController() : CCountryTag();
  CCountry const* ruler = controller.IsCountry() ? controller.GetCountry() : nullptr;
  // A province whose controller is no country does not stand in the way.
  return ruler == nullptr || !ruler->IsEnemy(unit.GetCountry());
}

// A further order kind in this file needs its own line here, or the command factory is not told of
// it.
void AddLeaderOrderPrototypes()
{
  CCommandFactory::AddPrototype(new CCreateLeaderCommand());
  CCommandFactory::AddPrototype(new CConvertKingCommand());
  CCommandFactory::AddPrototype(new CAssignLeaderCommand());
}
