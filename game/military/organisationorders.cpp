#include "game/military/organisationorders.h"

#include <algorithm>
#include <cassert>
#include <span>
#include <typeinfo>

#include "engine/foundation/keywords.h"
#include "engine/foundation/random.h"
#include "engine/foundation/reader.h"
#include "engine/foundation/referenceobject.h"
#include "engine/foundation/writer.h"
#include "engine/session/commandfactory.h"
#include "game/country/country.h"
#include "game/country/countrydatabase.h"
#include "game/country/leader.h"
#include "game/map/province.h"
#include "game/messages/messagehandler.h"
#include "game/military/combatmanager.h"
#include "game/military/subunit.h"
#include "game/military/transportorder.h"
#include "game/military/unitnames.h"
#include "game/military/unit.h"
#include "game/state/airouter.h"
#include "game/state/countryorders.h"
#include "game/state/gamestate.h"
#include "game/state/qrvidler.h"

namespace
{
CCurrentGameState& State()
{
  return CCurrentGameState::AccessInstance();
}

CCountry* CountryIn(CCountryTag const& tag)
{
  CCurrentGameState const* state = CCurrentGameState::GetInstance();
  return state != nullptr && tag.IsCountry() && tag.GetIndex() < state->GetMaxNumberOfCountries() ? state->GetCountry(tag)
                                                                                                   : nullptr;
}

// Draws are forbidden while it lives; the flag's earlier value comes back after.
class CNoDraws
{
public:
  CNoDraws() : m_bWas(CRandom::IsForbidden()) { CRandom::SetForBidden(true); }
  ~CNoDraws() { CRandom::SetForBidden(m_bWas); }
  CNoDraws(CNoDraws const&) = delete;
  CNoDraws& operator=(CNoDraws const&) = delete;

private:
  bool m_bWas;
};

// The registry's lookups here name no session: one empty name serves them all, none is made
// and dropped for each.
CString const NO_SESSION;

// The object registered under the id as a T, or null. Nearly every one is of a leaf class
// named, which typeid settles at once; anything else takes dynamic_cast's search, so another
// derived class is still found and a wrong one refused.
template <class T, class... Leaves>
T* Registered(CID const& id)
{
  CReferenceObject* object = CReferenceObject::GetObjectFromID(id, NO_SESSION);
  if (object == nullptr)
    return nullptr;
  T* found = nullptr;
  if (((typeid(*object) == typeid(Leaves) && (found = static_cast<Leaves*>(object)) != nullptr) || ...))
    return found;
  return dynamic_cast<T*>(object);
}

CUnit* RegisteredUnit(CID const& id)
{
  return Registered<CUnit, CArmy, CNavy>(id);
}

CSubUnit* RegisteredSubUnit(CID const& id)
{
  return Registered<CSubUnit, CRegiment, CShip>(id);
}

// Takes a flag that is down and puts it back down when it goes; a flag already up is left.
class CInUse
{
public:
  explicit CInUse(bool& flag) : m_Flag(flag), m_bTook(!flag) { m_Flag = true; }
  ~CInUse()
  {
    if (m_bTook)
      m_Flag = false;
  }
  CInUse(CInUse const&) = delete;
  CInUse& operator=(CInUse const&) = delete;
  bool Took() const { return m_bTook; }

private:
  bool& m_Flag;
  bool m_bTook;
};

void ReadFlag(CReader& reader, bool& flag)
{
  reader.Read(flag);
}

void WriteFlag(CWriter& writer, int key, bool flag)
{
  if (flag)
    writer.Write(key, true);
}
} // namespace

// --- create_unit

CCreateUnitCommand::CCreateUnitCommand()
    : CPlayerOrder(KW_create_unit), m_nProvince(-1), m_bNavy(false), m_bClientOnly(false)
{
}

CCreateUnitCommand::CCreateUnitCommand(CCountryTag const& country, CID const& id, int province, bool navy,
                                       bool clientOnly)
    : CPlayerOrder(KW_create_unit), m_Country(country), m_nProvince(province), m_ID(id), m_bNavy(navy),
      m_bClientOnly(clientOnly)
{
}

void CCreateUnitCommand::WriteMembers(CWriter& writer)
{
  CCommand::WriteMembers(writer);
  writer.Write(KW_country, m_Country.GetTag());
  writer.Write(KW_province, m_nProvince);
  writer.Write(KW_id, m_ID);
  WriteFlag(writer, KW_navy, m_bNavy);
  WriteFlag(writer, KW_client_only, m_bClientOnly);
}

void CCreateUnitCommand::ReadMember(CReader& reader, int token)
{
  switch (token)
  {
  case KW_country:
  {
    CString letters;
    reader.Read(letters);
    m_Country = CCountryDataBase::AccessInstance()->GetTag(letters);
    // WriteMembers puts the province and the id right after: taken here, each spares a pass
    // of the statement loop.
    static constexpr SWrittenStatement REST[] = {{KW_province, TOKEN_NUMBER}, {KW_id, TOKEN_OPEN_BRACE}};
    static constexpr CWrittenRun RUN(REST);
    uint32_t values[3];
    if (reader.TakeWrittenRun(RUN, values))
    {
      m_nProvince = static_cast<int>(values[0]);
      m_ID = CID(values[2], values[1]);
    }
    break;
  }
  case KW_province:
    reader.Read(m_nProvince);
    break;
  case KW_id:
    reader.Read(m_ID);
    break;
  case KW_navy:
    ReadFlag(reader, m_bNavy);
    break;
  case KW_client_only:
    ReadFlag(reader, m_bClientOnly);
    break;
  default:
    CCommand::ReadMember(reader, token);
  }
}

bool CCreateUnitCommand::IsValid()
{
  CCountry* country = CountryIn(m_Country);
  CProvince* province = ProvinceInWorld(m_nProvince);
  if (country == nullptr || province == nullptr)
    return false;
  // A run-time id that names nothing yet: two objects under one id would make every later
  // reference to it ambiguous; ids below the run-time range belong to the data files' people.
  if (m_ID.IsNull() || m_ID.GetType() < CID::LAST_FIXED_TYPE || CReferenceObject::GetObjectFromID(m_ID, NO_SESSION) != nullptr)
    return false;
  // An army stands on land only.
  if (!m_bNavy && !province->IsLand())
    return false;
  // The panel splits a unit of the country standing there; the opponents make one beside any
  // unit of theirs to hand regiments or ships over.
  for (CUnit const* unit : province->GetUnits())
    if (unit->GetCountry() == m_Country && MaySplitUnit(*unit))
      return true;
  return false;
}

bool CCreateUnitCommand::AreNewIdsFrom(uint32_t machineId) const
{
  return IsNewIdOf(m_ID, machineId);
}

void CCreateUnitCommand::Execute()
{
  if (IsValid())
    Make();
}

void CCreateUnitCommand::ExecuteChecked()
{
  assert(IsValid());
  Make();
}

void CCreateUnitCommand::Make()
{
  if (m_bClientOnly && State().IsCalendarMachine())
    return;
  CNoDraws noDraws;
  CCountry& country = *CountryIn(m_Country);
  CUnit* unit = m_bNavy ? static_cast<CUnit*>(new CNavy()) : new CArmy();
  unit->Create(m_ID, CString());
  NameNewUnit(country, *unit, m_bNavy);
  country.AddUnit(unit);
  unit->SetLocation(ProvinceInWorld(m_nProvince));
  if (m_bNavy)
  {
    CAIRouter::NotifyFleetCreated(unit);
    CAIRouter::NotifyFleetMoved(unit);
  }
  else
  {
    CAIRouter::NotifyArmyCreated(unit);
    CAIRouter::NotifyArmyMoved(unit);
  }
}

bool CCreateUnitCommand::BecomeReadBack(CCommand const& prototype, CString const& sessionName)
{
  if (typeid(*this) != typeid(CCreateUnitCommand))
    return false;
  BecomeReadBackBase(prototype, sessionName);
  m_Country = CCountryDataBase::AccessInstance()->GetTag(m_Country.GetTag());
  return true;
}

CCommand* CCreateUnitCommand::Clone(CString sessionName)
{
  return CloneWithSession(*this, sessionName);
}

// --- CSubUnitOrder

CSubUnitOrder::CSubUnitOrder(uint32_t token, CSubUnit const* subUnit) : CPlayerOrder(token), m_SubUnit(subUnit) {}

void CSubUnitOrder::WriteMembers(CWriter& writer)
{
  WriteLeadingMembers(writer);
  writer.Write(KW_sub_unit, m_SubUnit);
  WriteOwnMembers(writer);
  CCommand::WriteMembers(writer);
}

void CSubUnitOrder::ReadMember(CReader& reader, int token)
{
  if (token == KW_sub_unit)
    reader.Read(m_SubUnit);
  else
    CCommand::ReadMember(reader, token);
}

CCountryTag CSubUnitOrder::GetActingCountry() const
{
  CSubUnit const* subUnit = RegisteredSubUnit(m_SubUnit.GetID());
  return subUnit != nullptr ? subUnit->GetCountry() : CCountryTag();
}

// --- transfer_subunit

CTransferSubUnitCommand::CTransferSubUnitCommand() : CSubUnitOrder(KW_transfer_subunit, nullptr), m_bClientOnly(false)
{
}

CTransferSubUnitCommand::CTransferSubUnitCommand(CID const& target, CSubUnit const* subUnit, bool clientOnly)
    : CSubUnitOrder(KW_transfer_subunit, subUnit), m_Target(target), m_bClientOnly(clientOnly)
{
}

void CTransferSubUnitCommand::WriteLeadingMembers(CWriter& writer)
{
  writer.Write(KW_unit, m_Target);
}

void CTransferSubUnitCommand::WriteOwnMembers(CWriter& writer)
{
  WriteFlag(writer, KW_client_only, m_bClientOnly);
}

void CTransferSubUnitCommand::ReadMember(CReader& reader, int token)
{
  if (token == KW_unit)
  {
    reader.Read(m_Target);
    // The sub-unit comes right after (WriteMembers), and without the flag the base members
    // after it: taken here, as CSubUnitOrder and CCommand read them.
    static constexpr SWrittenStatement SUB_UNIT_AND_BASE[] = {{KW_sub_unit, TOKEN_OPEN_BRACE},
                                                              {KW_tickstamp, TOKEN_NUMBER},
                                                              {KW_istargetasynchronous, TOKEN_BOOL},
                                                              {KW_identity, TOKEN_UNSIGNED}};
    static constexpr CWrittenRun WHOLE_RUN(SUB_UNIT_AND_BASE);
    uint32_t values[5];
    if (reader.TakeWrittenRun(WHOLE_RUN, values))
    {
      m_SubUnit = CRef<CSubUnit>(CID(values[1], values[0]), reader.GetName());
      SetBaseMembers(reader, values + 2);
      return;
    }
    static constexpr SWrittenStatement SUB_UNIT[] = {{KW_sub_unit, TOKEN_OPEN_BRACE}};
    static constexpr CWrittenRun RUN(SUB_UNIT);
    reader.TakeWrittenId(RUN, m_SubUnit);
  }
  else if (token == KW_client_only)
    ReadFlag(reader, m_bClientOnly);
  else
    CSubUnitOrder::ReadMember(reader, token);
}

CUnit* CTransferSubUnitCommand::GetTarget() const
{
  return RegisteredUnit(m_Target);
}

bool CTransferSubUnitCommand::IsValid()
{
  // Posted right after the create_unit that makes its target, before that runs: a session that
  // checks at posting would drop it, so the test is made when it executes.
  return true;
}

bool CTransferSubUnitCommand::CanTransfer(CUnit* target, CSubUnit* subUnit)
{
  if (target == nullptr || subUnit == nullptr || !(subUnit->GetCountry() == target->GetCountry()))
    return false;
  CCountry* country = CountryIn(target->GetCountry());
  return country != nullptr && country->CanTransferSubunit(subUnit, target);
}

void CTransferSubUnitCommand::Execute()
{
  if (m_bClientOnly && State().IsCalendarMachine())
    return;
  CNoDraws noDraws;
  CUnit* target = GetTarget();
  CSubUnit* subUnit = RegisteredSubUnit(m_SubUnit.GetID());
  if (!CanTransfer(target, subUnit))
    return;
  if (CUnit* from = subUnit->GetUnit())
    target->TakeSubUnit(*from, subUnit);
  else
    target->AddSubUnit(subUnit);
  // A unit just split off meets what waits in its province.
  if (!m_bClientOnly && !target->InSiege() && target->GetNumSubUnits() == 1)
    State().GetCombatManager().NewUnitArrived(target, target->GetLocation());
}

bool CTransferSubUnitCommand::BecomeReadBack(CCommand const& prototype, CString const& sessionName)
{
  if (typeid(*this) != typeid(CTransferSubUnitCommand))
    return false;
  BecomeReadBackBase(prototype, sessionName);
  m_SubUnit.Rebind(sessionName);
  return true;
}

CCommand* CTransferSubUnitCommand::Clone(CString sessionName)
{
  return CloneWithSession(*this, sessionName);
}

// --- disband_regiment

CDisbandRegimentCommand::CDisbandRegimentCommand(CSubUnit const* subUnit) : CSubUnitOrder(KW_disband_regiment, subUnit)
{
}

bool CDisbandRegimentCommand::IsValid()
{
  CSubUnit const* subUnit = m_SubUnit.GetPtr();
  CUnit const* unit = subUnit != nullptr ? subUnit->GetUnit() : nullptr;
  return unit != nullptr && !unit->InCombat() && !unit->InSiege();
}

void CDisbandRegimentCommand::Execute()
{
  if (!IsValid())
    return;
  CSubUnit* subUnit = m_SubUnit.GetPtr();
  subUnit->GetUnit()->RemoveSubUnit(subUnit);
  delete subUnit;
}

CCommand* CDisbandRegimentCommand::Clone(CString sessionName)
{
  return CloneWithSession(*this, sessionName);
}

namespace
{
// A name as the unit panel's edit box gives it: at most its 250 characters, and nothing the
// fonts read as a control, a colour, a flag or an icon. A peer's name beyond that is refused.
bool IsTypedUnitName(CString const& name)
{
  constexpr int MAX_TYPED = 250;
  if (name.GetSize() > MAX_TYPED)
    return false;
  // The boxes post their text trimmed, and nothing when it is blank.
  std::string const& text = name.GetStdString();
  auto const space = [](char c) { return c == ' ' || c == '\t'; };
  if (text.empty() || space(text.front()) || space(text.back()))
    return false;
  for (char const c : text)
  {
    unsigned char const byte = static_cast<unsigned char>(c);
    if (byte < 0x20 || byte == 0x7f || byte == 0xA7 || byte == 0xA4 || byte == '@')
      return false;
  }
  return true;
}
} // namespace

// --- rename_sub_unit

CRenameSubUnitCommand::CRenameSubUnitCommand(CSubUnit const* subUnit, CString const& name)
    : CSubUnitOrder(KW_rename_sub_unit, subUnit), m_Name(name)
{
}

void CRenameSubUnitCommand::WriteOwnMembers(CWriter& writer)
{
  writer.Write(KW_name, m_Name);
}

void CRenameSubUnitCommand::ReadMember(CReader& reader, int token)
{
  if (token == KW_name)
    reader.Read(m_Name);
  else
    CSubUnitOrder::ReadMember(reader, token);
}

bool CRenameSubUnitCommand::IsValid()
{
  return m_SubUnit.GetPtr() != nullptr && IsTypedUnitName(m_Name);
}

void CRenameSubUnitCommand::Execute()
{
  if (CSubUnit* subUnit = m_SubUnit.GetPtr())
    subUnit->SetName(m_Name);
}

CCommand* CRenameSubUnitCommand::Clone(CString sessionName)
{
  return CloneWithSession(*this, sessionName);
}

// --- CUnitListOrder

CUnitListOrder::CUnitListOrder(uint32_t token, CList<CUnit*> const& units) : CPlayerOrder(token)
{
  m_Units.reserve(static_cast<size_t>(units.GetSize()));
  for (CUnit* unit : units)
    m_Units.emplace_back(unit);
}

void CUnitListOrder::WriteMembers(CWriter& writer)
{
  for (CRef<CUnit> const& unit : m_Units)
    writer.Write(KW_unit, unit);
  CCommand::WriteMembers(writer);
}

void CUnitListOrder::ReadMember(CReader& reader, int token)
{
  if (token != KW_unit)
  {
    CCommand::ReadMember(reader, token);
    return;
  }
  // Most lists name two units. The reference is made in its place from the id, as reading it
  // whole would make it, without a second copy of the session name.
  if (m_Units.empty())
    m_Units.reserve(4);
  CID id;
  reader.Read(id);
  m_Units.emplace_back(id, reader.GetName());
  // The other units follow one another: taken here, each spares a pass of the statement loop.
  static constexpr SWrittenStatement UNIT[] = {{KW_unit, TOKEN_OPEN_BRACE}};
  static constexpr CWrittenRun RUN(UNIT);
  while (reader.TakeWrittenId(RUN, id))
    m_Units.emplace_back(id, reader.GetName());
  // The base members follow the list (WriteMembers).
  TakeBaseMembers(reader);
}

CCountryTag CUnitListOrder::GetActingCountry() const
{
  CUnit const* first = m_Units.empty() ? nullptr : RegisteredUnit(m_Units.front().GetID());
  return first != nullptr ? first->GetCountry() : CCountryTag();
}

bool CUnitListOrder::ResolveAll(std::vector<CUnit*>& units) const
{
  units.clear();
  for (CRef<CUnit> const& reference : m_Units)
  {
    CUnit* unit = RegisteredUnit(reference.GetID());
    if (unit == nullptr)
      return false;
    units.push_back(unit);
  }
  return !units.empty();
}

// --- merge_units

namespace
{
// What the last IsValid of a merge found: the units in order, and the merge they belong to
// (null when it refused, once its execution took them, or once it is gone). The session
// executes right after its check, so the units are used as they stand then.
struct SMergeCheck
{
  std::vector<CUnit*> units;
  CMergeCommand const* merge = nullptr;
};
SMergeCheck s_LastMergeCheck;
} // namespace

CMergeCommand::CMergeCommand(CList<CUnit*> const& units) : CUnitListOrder(KW_merge_units, units) {}

CMergeCommand::~CMergeCommand()
{
  if (s_LastMergeCheck.merge == this)
    s_LastMergeCheck.merge = nullptr;
}

bool CMergeCommand::IsValid()
{
  // The check executes nothing, so one array serves every call.
  s_LastMergeCheck.merge = nullptr;
  if (!ResolveMergeable(s_LastMergeCheck.units))
    return false;
  s_LastMergeCheck.merge = this;
  return true;
}

bool CMergeCommand::ResolveMergeable(std::vector<CUnit*>& units) const
{
  if (!ResolveAll(units))
    return false;
  // One country's armies, or one country's navies, each once: nothing of one kind pours into
  // the other, and no unit into itself. The first is of its own country and kind: its kind
  // is asked once.
  CUnit const* first = units.front();
  bool const army = first->IsArmy();
  for (auto i = units.begin(); i != units.end(); ++i)
  {
    CUnit const* unit = *i;
    if (i != units.begin() && (!(unit->GetCountry() == first->GetCountry()) || unit->IsArmy() != army))
      return false;
    if (std::find(i + 1, units.end(), unit) != units.end())
      return false;
  }
  CCountry* country = CountryIn(units.back()->GetCountry());
  return country != nullptr && country->CanMergeUnits(units);
}

void CMergeCommand::Execute()
{
  Pour(false);
}

void CMergeCommand::ExecuteChecked()
{
  Pour(true);
}

void CMergeCommand::Pour(bool checked)
{
  // Not IsValid's array: it holds the units while they are poured and deleted, and a deletion
  // may post (and so check) another merge. One kept array serves merge after merge; a merge
  // run while another pours takes its own. The units the check has just resolved change
  // places with what it holds.
  static std::vector<CUnit*> kept;
  static bool keptInUse = false;
  std::vector<CUnit*> own;
  CInUse const inUse(keptInUse);
  std::vector<CUnit*>& units = inUse.Took() ? kept : own;
  if (checked && s_LastMergeCheck.merge == this)
  {
    units.swap(s_LastMergeCheck.units);
    s_LastMergeCheck.merge = nullptr;
#ifndef NDEBUG
    std::vector<CUnit*> fresh;
    assert(ResolveMergeable(fresh) && fresh == units);
#endif
  }
  else if (!ResolveMergeable(units))
    return;
  CUnit* receiver = units.front();
  // The kind never changes: asked once. Only a fleet pouring into a fleet hands armies over.
  CNavy* const receivingNavy = receiver->GetNavy();
  for (CUnit* unit : std::span(units).subspan(1))
  {
    receiver->TakeAllSubUnits(*unit);
    if (CNavy* navy = receivingNavy != nullptr ? unit->GetNavy() : nullptr)
      while (navy->HasTroopsOn())
      {
        CUnit* army = navy->GetUnitsOnBoard().GetHeadData();
        navy->UnLoad(army);
        receivingNavy->Load(army);
      }
    CLeader* other = unit->AccessLeader();
    if (unit->HasLeader() &&
        (!receiver->HasLeader() || other->GetEvaluationScore() > receiver->GetLeader()->GetEvaluationScore()))
    {
      // The receiver's own leader, displaced, stays with the country unassigned.
      unit->SetLeader(nullptr);
      receiver->SetLeader(other);
    }
    State().DeleteUnit(unit);
  }
}

bool CMergeCommand::BecomeReadBack(CCommand const& prototype, CString const& sessionName)
{
  if (typeid(*this) != typeid(CMergeCommand))
    return false;
  // The check made when it was posted may still be the last one kept, but the session checks
  // it again right before it pours: only that check's units are ever used.
  BecomeReadBackBase(prototype, sessionName);
  for (CRef<CUnit>& unit : m_Units)
    unit.Rebind(sessionName);
  return true;
}

CCommand* CMergeCommand::Clone(CString sessionName)
{
  return CloneWithSession(*this, sessionName);
}

// --- reinforce

CReinforceCommand::CReinforceCommand(CList<CUnit*> const& units) : CUnitListOrder(KW_reinforce, units) {}

bool CReinforceCommand::IsValid()
{
  static std::vector<CUnit*> units;
  if (!ResolveAll(units))
    return false;
  CCountry* country = CountryIn(units.back()->GetCountry());
  return country != nullptr && country->CanReinforce(units);
}

CCommand* CReinforceCommand::Clone(CString sessionName)
{
  return CloneWithSession(*this, sessionName);
}

// --- consolidate

void ConsolidateSubUnits(CUnit& unit)
{
  CFixedPoint const full(1);
  bool restart = true;
  while (restart)
  {
    restart = false;
    for (CList<CSubUnit*>::Iterator taker = unit.GetHead(); taker.IsValid() && !restart; ++taker)
    {
      CSubUnit* receiving = *taker;
      if (!(receiving->GetStrength() < full))
        continue;
      CFixedPoint need = full - receiving->GetStrength();
      CList<CSubUnit*>::Iterator giver(taker.GetNode()->GetNext());
      while (giver.IsValid() && need > CFixedPoint())
      {
        CSubUnit* giving = *giver;
        ++giver;
        if (!(giving->GetStrength() < full) || giving->GetSubUnitType() != receiving->GetSubUnitType() ||
            giving->IsMercenary() != receiving->IsMercenary())
          continue;
        CFixedPoint const moved = giving->GetStrength() < need ? giving->GetStrength() : need;
        giving->SetStrength(giving->GetStrength() - moved);
        receiving->SetStrength(receiving->GetStrength() + moved);
        if (!(giving->GetStrength() > CFixedPoint()))
        {
          unit.RemoveSubUnit(giving);
          delete giving;
          // The list changed under the walk: start over with fresh needs.
          restart = true;
          break;
        }
        need = need - moved;
      }
    }
  }
}

CConsolidateCommand::CConsolidateCommand(CUnit const* unit) : CUnitOrder(KW_consolidate, unit) {}

bool CConsolidateCommand::IsValid()
{
  return m_Unit.GetPtr() != nullptr;
}

void CConsolidateCommand::Execute()
{
  if (CUnit* unit = m_Unit.GetPtr())
    ConsolidateSubUnits(*unit);
}

CCommand* CConsolidateCommand::Clone(CString sessionName)
{
  return CloneWithSession(*this, sessionName);
}

// --- disband_unit

CDisbandCommand::CDisbandCommand(CUnit const* unit) : CUnitOrder(KW_disband_unit, unit) {}

bool MayDisbandUnit(CUnit* unit)
{
  if (unit == nullptr)
    return false;
  if (CArmy const* army = unit->GetArmy(); army != nullptr && army->IsLoaded() && unit->GetNumSubUnits() > 0)
    return false;
  CCountry* country = CountryIn(unit->GetCountry());
  // Pseudo countries (rebels, natives) keep no record to ask: their units only leave battle.
  return country != nullptr ? country->CanDisbandUnit(unit) : !unit->InCombat();
}

bool MaySplitUnit(CUnit const& unit)
{
  if (CArmy const* army = unit.GetArmy(); army != nullptr && army->IsLoaded())
    return false;
  CNavy const* navy = unit.GetNavy();
  return navy == nullptr || !navy->HasTroopsOn();
}

bool CDisbandCommand::IsValid()
{
  return MayDisbandUnit(m_Unit.GetPtr());
}

void CDisbandCommand::Execute()
{
  if (!IsValid())
    return;
  CUnit* unit = m_Unit.GetPtr();
  CCountry* country = CountryIn(unit->GetCountry());
  CProvince* location = unit->GetLocation();
  if (country != nullptr && country->IsLocalPlayer())
  {
    CList<CMessageValue> values = country->GetStandardMessageList();
    values.Append(CMessageValue("UNIT", unit->GetName()));
    values.Append(CMessageValue(
        "MESSENGER", CMessageHandler::GetLocalizedTitle(unit->IsNavy() ? "MESSAGE_HEAD_MARS" : "MESSAGE_HEAD_ADM")));
    CMessageHandler* handler = CMessageHandler::AccessInstance();
    handler->DoMessage(CMessage(handler->GetMessageType("DISBAND"), values, unit->GetCountry(), location, CCountryTag()),
                       handler, &CMessageHandler::ZoomToProvince);
    if (CQRVIdler* idler = State().GetGraphicsOwner())
      idler->PlaySoundOnce("disband_unit");
  }
  // A leader goes down with a fleet at sea; on land he walks home to the country.
  if (location != nullptr && !location->IsLand() && unit->HasLeader())
  {
    CLeader* leader = unit->AccessLeader();
    unit->SetLeader(nullptr);
    if (country != nullptr)
      country->RemoveLeader(leader);
  }
  State().DeleteUnit(unit);
}

CCommand* CDisbandCommand::Clone(CString sessionName)
{
  return CloneWithSession(*this, sessionName);
}

// --- rename_unit

CRenameUnitCommand::CRenameUnitCommand(CUnit const* unit, CString const& name)
    : CUnitOrder(KW_rename_unit, unit), m_Name(name)
{
}

void CRenameUnitCommand::WriteOwnMembers(CWriter& writer)
{
  writer.Write(KW_name, m_Name);
}

void CRenameUnitCommand::ReadMember(CReader& reader, int token)
{
  if (token == KW_name)
    reader.Read(m_Name);
  else
    CUnitOrder::ReadMember(reader, token);
}

bool CRenameUnitCommand::IsValid()
{
  return m_Unit.GetPtr() != nullptr && IsTypedUnitName(m_Name);
}

void CRenameUnitCommand::Execute()
{
  if (CUnit* unit = m_Unit.GetPtr())
    unit->SetName(m_Name);
}

CCommand* CRenameUnitCommand::Clone(CString sessionName)
{
  return CloneWithSession(*this, sessionName);
}

void AddCreateUnitPrototype()
{
  CCommandFactory::AddPrototype(new CCreateUnitCommand());
}

void AddOrganisationOrderPrototypes()
{
  CCommandFactory::AddPrototype(new CDisbandCommand());
  CCommandFactory::AddPrototype(new CDisbandRegimentCommand());
  CCommandFactory::AddPrototype(new CMergeCommand());
  CCommandFactory::AddPrototype(new CReinforceCommand());
  CCommandFactory::AddPrototype(new CTransferSubUnitCommand());
  AddTransportOrderPrototype();
}

void AddUnitRenamingPrototypes()
{
  CCommandFactory::AddPrototype(new CRenameUnitCommand());
  CCommandFactory::AddPrototype(new CRenameSubUnitCommand());
  CCommandFactory::AddPrototype(new CConsolidateCommand());
}
