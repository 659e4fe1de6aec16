/*
 * Carries four player orders from the wire to the game state: put up a building, recruit or hire a
 * unit, cancel a recruitment, and choose a preferred unit type. WriteMembers sends indices, keys
 * and ids, and ReadMember turns them back into pointers, leaving null where a name or index is
 * unknown. IsValid tests that result against the current world, and Execute calls it again before
 * it changes provinces, treasuries or manpower. Recruitments wait in the province's construction
 * list, where the cancel order later finds them by position. The helpers at the top look up
 * provinces and countries from untested numbers and pick the ledger entry for each cost.
 */
#include "game/state/constructionorders.h"

#include "engine/foundation/keywords.h"
#include "engine/foundation/reader.h"
#include "engine/foundation/referenceobject.h"
#include "engine/foundation/writer.h"
#include "engine/session/commandfactory.h"
#include "game/country/construction.h"
#include "game/country/country.h"
#include "game/country/mercenarypool.h"
#include "game/map/province.h"
#include "game/rules/building.h"
#include "game/rules/defines.h"
#include "game/rules/subunitdefinition.h"
#include "game/rules/technologystatus.h"
#include "game/state/gamestate.h"
#include "game/state/opponentstats.h"
#include "game/state/qrvidler.h"

namespace
{
CCurrentGameState& State()
{
  return CCurrentGameState::AccessInstance();
}

// The province of an id read from an order: none for an id outside the world (no log line:
// a peer's order is only refused).
CProvince* ProvinceOf(int id)
{
  CCurrentGameState const* state = CCurrentGameState::GetInstance();
  return state != nullptr && id >= 0 && id < state->GetMaxNumberOfProvinces() ? state->GetProvince(id) : nullptr;
}

// Null for a tag that is no country or whose index lies beyond the country table, so a caller
// tests one pointer instead of the tag and the range.
CCountry* CountryOf(CCountryTag const& tag)
{
  return tag.IsCountry() && tag.GetIndex() < State().GetMaxNumberOfCountries() ? State().GetCountry(tag) : nullptr;
}

// Compares the tag's letters, not its index, so the answer does not depend on the order in which
// countries were loaded.
bool IsPseudo(CCountryTag const& tag)
{
  CString const letters(tag.GetTag());
  return letters == "PIR" || letters == "NAT";
}

// Reads the type by its key. An unknown key, an invalid type or an absent database all give null,
// which the orders below treat as a reason to do nothing.
CSubUnitDefinition const* ReadType(CReader& reader)
{
  CString name;
  reader.Read(name);
  CSubUnitDefinition const* type =
      CSubUnitDataBase::HasInstance() ? CSubUnitDataBase::AccessInstance()->GetSubUnit(name) : nullptr;
  return type != nullptr && type->IsValid() ? type : nullptr;
}

// The recruits' manpower price, military define 4.
CFixedPoint RegimentManpower()
{
  return CDefines::AccessInstance()->GetValue(MILITARY_REGIMENT_MANPOWER);
}

// Charge and refund share this choice: recruiting books a positive amount under the entry and
// cancelling books a negative one under the same entry, so the two offset each other.
ExpenseType UnitExpense(CSubUnitDefinition const* type)
{
  return type->IsShip() ? EXPENSE_SHIP_REFUND : EXPENSE_UNIT_CONSTRUCTION;
}

// Buildings below "fort1" in the database are booked as the capital's and manufactories'
// kind, the rest as forts.
ExpenseType BuildingExpense(CBuilding const* building)
{
  CBuilding const* fort = CBuildingDataBase::AccessInstance()->GetBuilding(CString("fort1"));
  // Without a "fort1" entry the limit lies above ordinary indices, so buildings fall into the
  // first kind. With "fort1" at index 12, a building of index 5 is booked as EXPENSE_MOVE_CAPITAL
  // and one of index 12 or more as EXPENSE_BUILDINGS.
  int const limit = fort != nullptr ? fort->GetIndex() : 100000000;
  return building->GetIndex() < limit ? EXPENSE_MOVE_CAPITAL : EXPENSE_BUILDINGS;
}
} // namespace

// --- constructbuilding

CConstructBuildingCommand::CConstructBuildingCommand(CBuilding* building, int province)
    : CGameCommand(KW_constructbuilding), m_pBuilding(building), m_nProvince(province)
{
}

void CConstructBuildingCommand::WriteMembers(CWriter& writer)
{
  CCommand::WriteMembers(writer);
  // The building travels as its database index, with -1 for none, so the machines must have loaded
  // the same buildings in the same order.
  writer.Write(KW_building, m_pBuilding != nullptr ? m_pBuilding->GetIndex() : -1);
  writer.Write(KW_province, m_nProvince);
}

void CConstructBuildingCommand::ReadMember(CReader& reader, int token)
{
  if (token == KW_building)
  {
    int index = -1;
    reader.Read(index);
    // The index comes from the message, so it goes through the checked lookup. What is stored is
    // either a valid building or null, and IsValid can rely on that.
    CBuilding* building =
        CBuildingDataBase::HasInstance() ? CBuildingDataBase::AccessInstance()->GetBuildingChecked(index) : nullptr;
    m_pBuilding = building != nullptr && building->IsValid() ? building : nullptr;
  }
  else if (token == KW_province)
    reader.Read(m_nProvince);
  else
    CCommand::ReadMember(reader, token);
}

CProvince* CConstructBuildingCommand::GetProvince() const
{
  return ProvinceOf(m_nProvince);
}

// Worked out from the province at the moment of the call, not stored in the order: if the province
// changes hands before execution, the new owner acts and pays. An unknown province gives an empty
// tag.
CCountryTag CConstructBuildingCommand::GetActingCountry() const
{
  CProvince const* province = GetProvince();
  return province != nullptr ? province->GetOwner() : CCountryTag();
}

bool CConstructBuildingCommand::IsValid()
{
  CProvince* province = GetProvince();
  // Recruitments do not count here, so a building may be started while units are queued in the
  // same province.
  if (m_pBuilding == nullptr || province == nullptr || province->HasNonMilitaryConstruction())
    return false;
  CCountry* owner = CountryOf(province->GetOwner());
  if (owner == nullptr || !owner->IsBuildingAllowed(m_pBuilding, province))
    return false;
  // A human owner must cover the full price, and exactly enough will do: a cost of 50 passes with
  // a treasury of 50. A computer owner skips this test because Execute lowers its price to what it
  // has.
  return State().IsControllerAI(owner->GetTag()) || !(owner->GetBuildCost(m_pBuilding) > owner->GetTreasury());
}

void CConstructBuildingCommand::Execute()
{
  if (!IsValid())
    return;
  CProvince* province = GetProvince();
  // The dereference relies on the IsValid call above, which has just found both the province and
  // its owner.
  CCountry& payer = *CountryOf(province->GetOwner());
  auto* construction = new CBuildingConstruction();
  construction->SetBuilding(m_pBuilding);
  CQRVDate const today = State().GetDate();
  // The finish date starts as a copy of today and moves on by whole months, so the construction
  // keeps both ends of its term.
  CQRVDate finish = today;
  finish.AddMonths(payer.GetBuildTimeInMonth(m_pBuilding));
  construction->SetDates(today, finish);
  // The province's list holds the construction from here on; this method does not delete it.
  province->AddConstruction(construction);
  // With a cost of 80 and a treasury of 50, a human's order would have been refused above, while a
  // computer's goes through and books 50.
  CFixedPoint cost = payer.GetBuildCost(m_pBuilding);
  // A computer pays what it has.
  if (State().IsControllerAI(payer.GetTag()) && cost > payer.GetTreasury())
    cost = payer.GetTreasury();
  payer.AddExpense(BuildingExpense(m_pBuilding), cost);
  payer.RefreshKnowledge();
  if (COpponentStats::IsComputer(payer.GetTag()))
    ++COpponentStats::Access().buildings;
  // The statistics ledger shows the building under way when a human plays the owner.
  else if (!State().IsControllerAI(payer.GetTag()))
    if (CQRVIdler* idler = State().GetGraphicsOwner())
      idler->UpdateStatisticsLedger();
}

CCommand* CConstructBuildingCommand::Clone(CString sessionName)
{
  return CloneWithSession(*this, sessionName);
}

// --- buildunit

CConstructUnitCommand::CConstructUnitCommand()
    : CCountryOrder(KW_buildunit, CCountryTag()), m_pType(nullptr), m_nProvince(-1), m_nMercenary(-1)
{
}

CConstructUnitCommand::CConstructUnitCommand(CCountryTag const& country, CSubUnitDefinition const* type, CID const& unit,
                                             CID const& regiment, int province, int mercenaryProvince)
    : CCountryOrder(KW_buildunit, country), m_pType(type), m_UnitID(unit), m_RegimentID(regiment),
      m_nProvince(province), m_nMercenary(mercenaryProvince > 0 ? mercenaryProvince : -1)
{
}

void CConstructUnitCommand::WriteMembers(CWriter& writer)
{
  CCountryOrder::WriteMembers(writer);
  // The type is written only when there is one. A message without it leaves the reader's m_pType
  // null, and IsValid then refuses the order.
  writer.Write(KW_province, m_nProvince);
  if (m_pType != nullptr)
    writer.Write(KW_unit, m_pType->GetKey());
  writer.Write(KW_id, m_UnitID);
  writer.Write(KW_regiment, m_RegimentID);
  writer.Write(KW_mercenary, m_nMercenary);
}

void CConstructUnitCommand::ReadMember(CReader& reader, int token)
{
  switch (token)
  {
  case KW_province: reader.Read(m_nProvince); return;
  case KW_unit: m_pType = ReadType(reader); return;
  case KW_id: reader.Read(m_UnitID); return;
  case KW_regiment: reader.Read(m_RegimentID); return;
  case KW_mercenary:
  {
    int id = -1;
    reader.Read(id);
    // Folds 0 and negative numbers into -1, as the constructor does, so that an order reads the
    // same whether it was built here or received.
    m_nMercenary = id > 0 ? id : -1;
    return;
  }
  default: CCountryOrder::ReadMember(reader, token); return;
  }
}

bool CConstructUnitCommand::AreNewIdsFrom(uint32_t machineId) const
{
  return IsNewIdOf(m_UnitID, machineId) && IsNewIdOf(m_RegimentID, machineId);
}

// Both ids must be non-null, in the run-time range, unused by a living object, different from each
// other and not reserved by a queued recruitment. The cheap tests come first because the last one
// may visit the whole world.
bool CConstructUnitCommand::AreIdsFree() const
{
  // Two objects under one id would be named alike on every machine; ids below the run-time
  // range belong to the data files' people.
  for (CID const& id : {m_UnitID, m_RegimentID})
    if (id.IsNull() || id.GetType() < CID::LAST_FIXED_TYPE || CReferenceObject::GetObjectFromID(id) != nullptr)
      return false;
  // The unit and its regiment or ship become separate objects, so one id cannot serve for both.
  if (m_UnitID == m_RegimentID)
    return false;
  // Nor may a recruitment under way have reserved them: the world is walked only when one
  // may have.
  if (!CProvince::MayListRecruitmentId(m_UnitID) && !CProvince::MayListRecruitmentId(m_RegimentID))
    return true;
  // A queued recruitment carries its ids before the unit stands on the map, so the object lookup
  // above is not enough and the construction lists have to be searched.
  auto const& state = State();
  for (int id = 0; id < state.GetMaxNumberOfProvinces(); ++id)
    if (CProvince const* province = state.GetProvince(id))
      for (CConstruction const* construction : province->GetConstructions())
        if (construction->IsMilitary())
        {
          // The cast is valid only because IsMilitary was tested first; the list also holds other
          // kinds of construction.
          auto const* recruitment = static_cast<CMilitaryConstruction const*>(construction);
          for (CID const& taken : {recruitment->GetUnitID(), recruitment->GetSubUnitID()})
            if (taken == m_UnitID || taken == m_RegimentID)
              return false;
        }
  return true;
}

// Tests run from the order's own data to the rules of the game. Ids and province are checked for
// everyone, pirates and natives included, since a clash of ids would harm the world whoever raised
// the unit.
bool CConstructUnitCommand::IsValid()
{
  CProvince* province = ProvinceOf(m_nProvince);
  CCountry* country = GetCountry();
  if (m_pType == nullptr || province == nullptr || country == nullptr || !AreIdsFree())
    return false;
  // The mercenary province is dereferenced by nobody until Execute hands it to the construction,
  // so it has to be proven to exist here.
  if (IsHire() && ProvinceOf(m_nMercenary) == nullptr)
    return false;
  if (IsPseudo(m_Country))
    return true;
  // The order's country raises the unit, so it must hold the province.
  if (province->GetController() != m_Country)
    return false;
  CCountry* payer = CountryOf(province->GetOwner());
  if (payer == nullptr || payer->GetTreasury() < payer->GetBuildCost(m_pType->GetType(), IsHire()))
    return false;
  // A hire has its own rule in place of CanBuild and IsUnitBuildable: it must be a regiment, and
  // the pool must still hold at least one for the technology group.
  if (IsHire())
    return m_pType->IsRegiment() &&
           CMercenaryGenerator::AccessInstance()->GetNoAvailableSubunit(payer->GetTechnologyGroup()) > 0;
  // An ordinary recruitment has to satisfy both sides: the country may build the type there, and
  // the province can produce it.
  return payer->CanBuild(province, m_pType) && province->IsUnitBuildable(m_pType);
}

// A hire is finished on the spot, while an ordinary recruitment is dated and queued. Both then
// meet again at the end, where the price is booked and the computer's statistics are counted.
void CConstructUnitCommand::Execute()
{
  if (!IsValid())
    return;
  CProvince* province = ProvinceOf(m_nProvince);
  CCountry& country = *GetCountry();
  // The price shown and checked, before a hire counts among the country's mercenaries.
  CFixedPoint const price = country.GetBuildCost(m_pType->GetType(), IsHire());
  auto* construction = new CMilitaryConstruction();
  construction->SetUnit(m_pType);
  construction->SetID(m_UnitID, m_RegimentID);
  construction->SetCountry(m_Country);
  if (IsHire())
  {
    // A hire uses the construction only as a carrier: it is filled in, finished at once and
    // deleted below. It never enters the province's list, so nothing else is left pointing to it.
    construction->SetMercenary(ProvinceOf(m_nMercenary));
    construction->SetLocation(province);
    construction->OnFinish();
    country.RefreshKnowledge();
    if (!IsPseudo(m_Country))
      CMercenaryGenerator::AccessInstance()->CreateMerc(m_Country);
    delete construction;
  }
  else
  {
    CQRVDate const today = State().GetDate();
    CQRVDate finish = today;
    // GetBuildTime is scaled by the seconds in a day. Widening it to long long before the
    // multiplication keeps a long build time from overflowing an int.
    finish += static_cast<long long>(country.GetBuildTime(m_pType->GetType(), province)) * CQRVDate::nMySecondsInDay;
    construction->SetDates(today, finish);
    if (m_pType->IsRegiment())
    {
      // Manpower is taken when the regiment is queued, not when it is finished; the cancel order
      // gives the same amount back. Ships take none.
      CFixedPoint const manpower = RegimentManpower();
      country.AddManpower(-manpower);
      CFixedPoint const maximum = country.GetMaxManpower();
      // War exhaustion grows by the regiment's share of the country's maximum manpower. For a
      // price of 1 and a maximum of 20 that is 0.05. The divisor is never below 1, so a country
      // with a maximum of 0 gets 1 / 1 = 1 and not a division by zero.
      country.AddWarExhaustion(manpower / (maximum < CFixedPoint(1) ? CFixedPoint(1) : maximum));
    }
    province->AddConstruction(construction);
  }
  // Uses the price taken before the branches, since either branch may have changed what
  // GetBuildCost would now answer.
  country.AddExpense(UnitExpense(m_pType), price);
  if (COpponentStats::IsComputer(m_Country))
    ++(m_pType->IsRegiment() ? COpponentStats::Access().regiments : COpponentStats::Access().ships);
}

CCommand* CConstructUnitCommand::Clone(CString sessionName)
{
  return CloneWithSession(*this, sessionName);
}

// --- cancel_unit

CCancelUnitConstructionCommand::CCancelUnitConstructionCommand()
    : CCountryOrder(KW_cancel_unit, CCountryTag()), m_pType(nullptr), m_nProvince(0), m_nPosition(0)
{
}

CCancelUnitConstructionCommand::CCancelUnitConstructionCommand(CCountryTag const& country, CSubUnitDefinition const* type,
                                                               int province, int position)
    : CCountryOrder(KW_cancel_unit, country), m_pType(type), m_nProvince(province), m_nPosition(position)
{
}

void CCancelUnitConstructionCommand::WriteMembers(CWriter& writer)
{
  CCountryOrder::WriteMembers(writer);
  writer.Write(KW_province, m_nProvince);
  if (m_pType != nullptr)
    writer.Write(KW_unit, m_pType->GetKey());
  // The position is sent under the count keyword; ReadMember reads it back from the same one.
  writer.Write(KW_count, m_nPosition);
}

void CCancelUnitConstructionCommand::ReadMember(CReader& reader, int token)
{
  switch (token)
  {
  case KW_province: reader.Read(m_nProvince); return;
  case KW_unit: m_pType = ReadType(reader); return;
  case KW_count: reader.Read(m_nPosition); return;
  default: CCountryOrder::ReadMember(reader, token); return;
  }
}

// Proves only that province and country exist. Type and position are compared with the queue in
// Execute, because the queue can change until then.
bool CCancelUnitConstructionCommand::IsValid()
{
  return ProvinceOf(m_nProvince) != nullptr && GetCountry() != nullptr;
}

// Walks the province's constructions, counts the military ones and cancels the one at m_nPosition.
// A position past the end finds nothing and changes nothing.
void CCancelUnitConstructionCommand::Execute()
{
  if (!IsValid() || m_pType == nullptr)
    return;
  CProvince* province = ProvinceOf(m_nProvince);
  CCountry& country = *GetCountry();
  int position = 0;
  for (CConstruction* construction : province->GetConstructions())
  {
    if (!construction->IsMilitary())
      continue;
    // Counts from 0 over the recruitments of every country in the province, skipping buildings. In
    // a list of building, regiment, ship, position 0 is the regiment and position 1 the ship.
    if (position++ != m_nPosition)
      continue;
    // If another entry has moved into this position since the order was given, a differing type or
    // country ends the order here. It does not go on to look for a similar one.
    auto* recruitment = static_cast<CMilitaryConstruction*>(construction);
    // Only the country's own recruitments, the ones its queue shows.
    if (recruitment->GetSubUnit() != m_pType || recruitment->GetCountry() != m_Country)
      return;
    // A negative expense is the refund: at a price of 10 today, -5 is booked. Manpower comes back
    // whole, and only for regiments, as only they paid it.
    country.AddExpense(UnitExpense(m_pType), -(country.GetBuildCost(m_pType->GetType(), false) / CFixedPoint(2)));
    if (m_pType->IsRegiment())
      country.AddManpower(RegimentManpower());
    // The entry leaves the list before it is deleted, so the province keeps no dangling pointer.
    // The return has to follow at once, because removing an entry may spoil the loop's iterator.
    province->RemoveConstruction(recruitment);
    delete recruitment;
    return;
  }
}

CCommand* CCancelUnitConstructionCommand::Clone(CString sessionName)
{
  return CloneWithSession(*this, sessionName);
}

// --- change_prefered_unit

CChangePreferedUnit::CChangePreferedUnit(CSubUnitDefinition const* type, CCountryTag const& country)
    : CCountryOrder(KW_change_prefered_unit, country), m_pType(type)
{
}

void CChangePreferedUnit::WriteMembers(CWriter& writer)
{
  CCountryOrder::WriteMembers(writer);
  if (m_pType != nullptr)
    writer.Write(KW_unit, m_pType->GetKey());
}

void CChangePreferedUnit::ReadMember(CReader& reader, int token)
{
  if (token == KW_unit)
    m_pType = ReadType(reader);
  else
    CCountryOrder::ReadMember(reader, token);
}

// The type must be among those the country's technology has made available; a country without a
// technology status can prefer none.
bool CChangePreferedUnit::IsValid()
{
  CCountry* country = GetCountry();
  if (country == nullptr || m_pType == nullptr || country->GetTechnologyStatus() == nullptr ||
      !country->GetTechnologyStatus()->GetAvailableSubUnits().Contains(m_pType))
    return false;
  // As the military page lists them: a type of another technology group is not the country's.
  CTechnologyGroup const* group = m_pType->GetTechnologyGroup();
  // A type with no valid technology group is open to every country; otherwise the groups must be
  // the same object.
  return group == nullptr || !group->IsValid() || group == country->GetTechnologyGroup();
}

void CChangePreferedUnit::Execute()
{
  // The preference is stored under the type's own GetType value, so the caller has no separate
  // category to supply.
  if (IsValid())
    GetCountry()->SetSubunitTypePreferred(m_pType->GetType(), m_pType);
}

CCommand* CChangePreferedUnit::Clone(CString sessionName)
{
  return CloneWithSession(*this, sessionName);
}

// The prototypes are built with a null building or type, and each Execute above does nothing in
// that case. A message that lacks the field therefore has no effect.
void AddConstructionOrderPrototypes()
{
  CCommandFactory::AddPrototype(new CConstructBuildingCommand());
  CCommandFactory::AddPrototype(new CConstructUnitCommand());
  CCommandFactory::AddPrototype(new CCancelUnitConstructionCommand());
  CCommandFactory::AddPrototype(new CChangePreferedUnit());
}
