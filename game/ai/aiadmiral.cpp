/*
 * Runs a computer-controlled country's navy: picks a home base port, ranks the sea zones worth
 * guarding, and shares the ships among base, attack, blockade and transport fleets. NotifyTick
 * drives it in a fixed order: adopt new fleets, find the base, clear closed ports, compute needs,
 * fill the fleets, then send them out. Each fleet sits in one role list at a time through
 * AssignFleet, and those lists, m_Bases and m_ProtectList are the state the steps share. Between
 * ticks it answers enemy fleet movements and requests for a fleet. Methods that may change a list
 * walk a copy of it.
 */
#include "game/ai/aiadmiral.h"

#include <algorithm>
#include <cmath>

#include "engine/foundation/referenceobject.h"
#include "game/ai/aiking.h"
#include "game/ai/ainavalplans.h"
#include "game/ai/aitransport.h"
#include "game/ai/frontmap.h"
#include "game/country/country.h"
#include "game/country/countrydatabase.h"
#include "game/diplomacy/diplomacystatus.h"
#include "game/map/map.h"
#include "game/map/ownerarea.h"
#include "game/map/port.h"
#include "game/map/province.h"
#include "game/map/provincetemplate.h"
#include "game/military/organisationorders.h"
#include "game/military/subunit.h"
#include "game/military/unit.h"
#include "game/rules/subunitdefinition.h"
#include "game/state/gamestate.h"
#include "game/state/qrvai.h"

using frontmap::Province;

namespace
{
// Strength is a fraction here: a ship at 0.74 is weak, one at exactly 0.75 is not.
constexpr float WEAK_SHIP = 0.75f;

// A ship without a definition is reported as infantry. It then counts as neither heavy nor light
// in CountKinds, yet still as a warship wherever the test is "not a transport", as in
// DetermineNeeds.
SubUnitType KindOf(CSubUnit const* ship)
{
  CSubUnitDefinition const* type = ship->GetSubUnitType();
  return type != nullptr ? type->GetType() : SUBUNIT_INFANTRY;
}

bool IsWeak(CSubUnit const* ship)
{
  return ship->GetStrength() < CFixedPoint(WEAK_SHIP);
}

// Heavy and light ships of the opponent's list (transports and galleys apart).
void CountKinds(CUnit const& fleet, int& heavy, int& light, int* galleys = nullptr)
{
  // Both counters are reset here, so callers need not clear them. Ships of other kinds are
  // dropped, so heavy plus light can be less than Ships(fleet).
  heavy = light = 0;
  if (galleys != nullptr)
    *galleys = 0;
  for (CSubUnit const* ship : fleet.GetAISubUnits())
  {
    SubUnitType const kind = KindOf(ship);
    if (kind == SUBUNIT_BIG_SHIP)
      ++heavy;
    else if (kind == SUBUNIT_LIGHT_SHIP)
      ++light;
    else if (kind == SUBUNIT_GALLEY && galleys != nullptr)
      ++*galleys;
  }
}

int Ships(CUnit const& fleet)
{
  return fleet.GetNumAISubUnits();
}

// Weighs fleet size by how balanced it is. Six ships, four heavy and two light, give 6 * 0.5 = 3,
// so a large but lopsided fleet ranks below a smaller balanced one. Ships counts transports and
// galleys too, although they do not enter the balance.
float FormedStrength(CUnit const& fleet)
{
  int heavy = 0, light = 0;
  CountKinds(fleet, heavy, light);
  return static_cast<float>(Ships(fleet)) * CAIAdmiral::WellFormedValue(heavy, light);
}

// The size wanted for a blockade: two to four ships. BuildBlockadeFleets works towards it and
// UpdateBlockades requires it.
bool IsTaskForce(CUnit const& fleet)
{
  int const ships = Ships(fleet);
  return ships >= 2 && ships <= 4;
}

// Goes by carrying capacity, whereas AssignFleet and BuildTransportFleets go by the ship's kind.
bool HasTransports(CUnit const& fleet)
{
  for (CSubUnit const* ship : fleet.GetAISubUnits())
    if (ship->GetTPC() > 0)
      return true;
  return false;
}

int Truncated(CFixedPoint value)
{
  return value.GetTruncated();
}

bool HasWar(CCountry const& one, CCountryTag const& other)
{
  CDiplomacyStatus const* status = one.GetRelation(other);
  return status != nullptr && status->GetWar() != nullptr;
}

bool IsOwnedByCountry(CProvince const& province)
{
  return frontmap::IsOwned(province);
}

// Province ids from this value upward are sea, lower ones are land. Without a map it is 0, so
// InPort then finds no fleet in port.
int SeaStart()
{
  return CMap::_pMap != nullptr ? CMap::_pMap->GetSeaStart() : 0;
}

// The countries at war with `own` that hold land, by index.
template <class Visit>
void ForEachWarEnemy(CCountry const& own, Visit visit)
{
  // The relation is read from the other country's side. Countries without provinces are passed
  // over, so their remaining fleets affect neither the needs nor the hunt for targets.
  CCountryDataBase* countries = CCountryDataBase::AccessInstance();
  for (int index = 0; index < countries->GetNumberOfCountries(); ++index)
  {
    CCountry* other = countries->FindCountry(index);
    if (other == nullptr || other == &own || other->GetOwnedProvinces().IsEmpty())
      continue;
    if (HasWar(*other, own.GetTag()))
      visit(*other);
  }
}
} // namespace

// Compares the sea zone only and ignores importance, so Contains in AddProtectArea finds a zone
// even if its rating has changed since. An area without a province counts as id 0.
bool CAIProtectArea::operator==(CAIProtectArea const& other) const
{
  int const mine = province != nullptr ? province->GetID() : 0;
  int const theirs = other.province != nullptr ? other.province->GetID() : 0;
  return mine == theirs;
}

CAIAdmiral::~CAIAdmiral()
{
  m_Fleets.RemoveAll();
  m_BaseFleets.RemoveAll();
  m_AttackFleets.RemoveAll();
  m_BlockadeFleets.RemoveAll();
  m_TransportFleets.RemoveAll();
}

CCountry* CAIAdmiral::Own() const
{
  return GetCountry().IsCountry() ? GetCountry().GetCountry() : nullptr;
}

// A fleet is in port when it stands in a land province. Several measures below return 0 for such a
// fleet, so this test decides who can attack at all.
bool CAIAdmiral::InPort(CUnit const& unit) const
{
  CProvince const* at = unit.GetLocation();
  return at != nullptr && at->GetID() < SeaStart();
}

// --- measures

float CAIAdmiral::ShipValue(CSubUnit const& ship, bool morale)
{
  // Guns plus hull, scaled by strength and, on request, by morale relative to the owner's naval
  // morale. With 20 guns, 30 hull, strength 0.8 and morale 3 of 6: 50 * 0.8 * 0.5 = 20. A missing
  // definition gives 0.
  CSubUnitDefinition const* type = ship.GetSubUnitType();
  float const size = type != nullptr ? static_cast<float>(type->GetBaseCannons() + type->GetHullSize()) : 0.0f;
  float value = size * ship.GetStrength().Get();
  if (morale)
  {
    CCountry const* owner = ship.GetCountry().IsCountry() ? ship.GetCountry().GetCountry() : nullptr;
    float const naval = owner != nullptr ? owner->GetNavalMorale().Get() : 0.0f;
    // With no owner or a naval morale of 0 the factor is 1, which avoids dividing by zero.
    value *= naval > 0.0f ? ship.GetMorale().Get() / naval : 1.0f;
  }
  return value;
}

bool CAIAdmiral::HasWeakShips(CUnit const& fleet)
{
  for (CSubUnit const* ship : fleet.GetAISubUnits())
    if (IsWeak(ship))
      return true;
  return false;
}

bool CAIAdmiral::HasManyWeakShips(CUnit const& fleet)
{
  int weak = 0;
  for (CSubUnit const* ship : fleet.GetAISubUnits())
    weak += IsWeak(ship) ? 1 : 0;
  return weak >= Ships(fleet) / 8;
}

// Rates the mix of heavy and light ships from 0 to 1. The best mix has as many light ships as
// heavy ones, or up to two more. Four heavy and two light give 0.5, four and five give 1, four and
// eight give 6/8 = 0.75. Heavy ships alone give 0.
float CAIAdmiral::WellFormedValue(int heavy, int light)
{
  if (heavy == 0 && light == 0)
    return 0.0f;
  // The division is sound because heavy cannot be 0 here: with light <= heavy that would make both
  // 0, which has already returned.
  if (light <= heavy)
    return static_cast<float>(light) / static_cast<float>(heavy);
  if (light < heavy + 2)
    return 1.0f;
  return static_cast<float>(heavy + 2) / static_cast<float>(light);
}

// Uses the AI ship list, so ships that MoveShip has reassigned count where that list puts them. A
// fleet in port has power 0, which keeps AttemptAttack and HuntMajorFleet from choosing a target
// for it.
float CAIAdmiral::OwnPower(CUnit const& fleet, bool morale) const
{
  if (!fleet.IsNavy() || InPort(fleet) || fleet.GetLocation() == nullptr)
    return 0.0f;
  float power = 0.0f;
  for (CSubUnit const* ship : fleet.GetAISubUnits())
  {
    // Morale measured against our own naval morale.
    float value = 0.0f;
    CSubUnitDefinition const* type = ship->GetSubUnitType();
    if (type != nullptr)
      value = static_cast<float>(type->GetBaseCannons() + type->GetHullSize()) * ship->GetStrength().Get();
    if (morale)
    {
      CCountry const* own = Own();
      float const naval = own != nullptr ? own->GetNavalMorale().Get() : 0.0f;
      value *= naval > 0.0f ? ship->GetMorale().Get() / naval : 1.0f;
    }
    power += value;
  }
  return power;
}

// Gives 0 for our own, neutral and land units and for fleets in port, so callers can pass the
// whole unit list of a province unfiltered. Enemy ships come from GetSubUnits, not from the AI
// list used for our own fleets.
float CAIAdmiral::EnemyPowerOf(CUnit const& fleet, bool morale) const
{
  CCountry const* own = Own();
  if (own == nullptr || !fleet.IsNavy() || fleet.GetLocation() == nullptr || InPort(fleet) ||
      !own->IsEnemy(fleet.GetCountry()))
    return 0.0f;
  float power = 0.0f;
  for (CSubUnit const* ship : fleet.GetSubUnits())
    power += ShipValue(*ship, morale);
  return power;
}

float CAIAdmiral::EnemyPower(CUnitList const& units, bool morale) const
{
  float power = 0.0f;
  for (CUnit const* unit : units)
    power += EnemyPowerOf(*unit, morale);
  return power;
}

// Rates a sea zone by its neighbours. On a strait, each neighbour owned by us or an enemy adds its
// tax plus 10. An enemy-controlled port adds its tax, and 50 more under siege. An enemy port with
// tax 8, besieged and on a strait, adds 18 + 8 + 50 = 76. Without such neighbours the result is 0
// and AddProtectArea drops the zone.
float CAIAdmiral::ImportanceOf(CProvince const& sea) const
{
  CCountry const* own = Own();
  CProvinceTemplate const* shape = sea.GetTemplate();
  if (own == nullptr || shape == nullptr)
    return 0.0f;
  float importance = 0.0f;
  bool const strait = shape->IsOnStrait();
  for (int i = 0; i < shape->GetNumberOfAdjacencies(); ++i)
  {
    CProvince const* neighbour = Province(shape->GetNeighbour(i));
    if (neighbour == nullptr)
      continue;
    float const tax = neighbour->GetBaseTax().Get();
    // The strait part asks for the owner, the port part for the controller. An occupied port
    // therefore counts by who holds it now.
    CCountryTag const& owner = neighbour->GetOwner();
    if (strait && owner.IsCountry() && (owner == GetCountry() || own->IsEnemy(owner)))
      importance += tax + 10.0f;
    CCountryTag const& controller = neighbour->GetController();
    if (neighbour->HasPort() && controller.IsCountry() && own->IsEnemy(controller))
    {
      importance += tax;
      if (neighbour->HasSiege())
        importance += 50.0f;
    }
  }
  return importance;
}

// --- places

CUnit* CAIAdmiral::BaseFleetAt(int province) const
{
  CUnit* first = nullptr;
  for (CUnit* fleet : m_BaseFleets)
  {
    if (fleet->GetLocation() == nullptr || fleet->GetLocation()->GetID() != province)
      continue;
    if (Ships(*fleet) > 0)
      return fleet;
    if (first == nullptr)
      first = fleet;
  }
  return first;
}

bool CAIAdmiral::HasBaseFleetAt(int province) const
{
  return BaseFleetAt(province) != nullptr;
}

// With several bases the distances are compared as whole numbers, and a tie keeps the earlier
// base. Returns 0 when there is no base, and callers rely on Province to turn that id into a null
// pointer.
int CAIAdmiral::ClosestBase(CUnit const& fleet) const
{
  if (m_Bases.GetSize() == 1)
    return m_Bases.GetHeadData();
  CProvince const* at = fleet.GetLocation();
  int best = m_Bases.IsEmpty() ? 0 : m_Bases.GetHeadData();
  int bestDistance = 999999;
  for (int base : m_Bases)
  {
    // Without a location each distance is 0, so the first base in the list wins.
    int const distance = at != nullptr ? Truncated(at->GetDistance(base)) : 0;
    if (distance < bestDistance)
    {
      bestDistance = distance;
      best = base;
    }
  }
  return best;
}

int CAIAdmiral::HomeBestPort() const
{
  CCountry* own = Own();
  COwnerArea* home = own != nullptr ? own->GetHomeArea() : nullptr;
  return home != nullptr ? home->GetBestPort() : 0;
}

// Finds a place of ours near the given province. If we control that province it is returned at
// once without asking for a port, which is the difference from ClosestPortTo. Otherwise the
// nearest controlled port is taken, then the best port of the home area, and 0 if there is none.
int CAIAdmiral::BaseClosestTo(int province) const
{
  CCountry* own = Own();
  CProvince const* target = Province(province);
  if (own == nullptr || target == nullptr)
    return HomeBestPort();
  if (target->GetController() == GetCountry())
    return province;
  int best = 0;
  int bestDistance = 99999999;
  for (int id : own->GetControlledProvinces())
  {
    CProvince const* candidate = Province(id);
    if (candidate == nullptr || !candidate->HasPort())
      continue;
    int const distance = Truncated(target->GetDistance(id));
    if (distance < bestDistance)
    {
      bestDistance = distance;
      best = id;
    }
  }
  return best != 0 ? best : HomeBestPort();
}

// Looks only at controlled provinces with a port, including the given one. UpdateAttack and
// MaintainFleets use it to find any near harbour, which need not be one of m_Bases.
int CAIAdmiral::ClosestPortTo(int province) const
{
  CCountry* own = Own();
  CProvince const* target = Province(province);
  if (own == nullptr || target == nullptr)
    return HomeBestPort();
  int best = 0;
  int bestDistance = 1000000000;
  for (int id : own->GetControlledProvinces())
  {
    CProvince const* candidate = Province(id);
    if (candidate == nullptr || !candidate->HasPort())
      continue;
    int const distance = Truncated(target->GetDistance(id));
    if (distance < bestDistance)
    {
      bestDistance = distance;
      best = id;
    }
  }
  return best != 0 ? best : HomeBestPort();
}

// Searches from the end of the fleet's list and returns the first ship that passes, or null. Null
// is an ordinary answer, and the loops that call this must stop on it, since asking again would
// give the same result.
CSubUnit* CAIAdmiral::BestShipToHandOver(CUnit const& fleet, bool allowLight, bool forAttack) const
{
  CNavy const* navy = fleet.GetNavy();
  // While troops are aboard the transports must stay, or the fleet would lose the ships that carry
  // them.
  bool const carrying = navy != nullptr && navy->HasTroopsOn();
  CList<CSubUnit*> const& ships = fleet.GetAISubUnits();
  for (auto it = ships.GetTail(); it.IsValid(); --it)
  {
    CSubUnit* ship = it.GetData();
    SubUnitType const kind = KindOf(ship);
    if (carrying && kind == SUBUNIT_TRANSPORT)
      continue;
    if (!allowLight && kind == SUBUNIT_LIGHT_SHIP)
      continue;
    // Attack fleets are not filled with weak ships, because one such ship is enough for
    // HasWeakShips to hold a fleet back.
    if (forAttack && IsWeak(ship))
      continue;
    return ship;
  }
  return nullptr;
}

// --- orders

void CAIAdmiral::MoveShip(CSubUnit* ship, CUnit& to)
{
  if (ship != nullptr && GetKing() != nullptr)
    GetKing()->AssignSubUnitProperly(to.GetID(), ship);
}

// Only orders a fleet and notes its id. The fleet has no role until AdoptCreatedFleets finds the
// object on a later tick, so code that runs right after this call must not expect it in a list.
void CAIAdmiral::CreateEmptyFleet(int province)
{
  CAIKing* king = GetKing();
  CProvince* at = Province(province);
  if (king == nullptr || at == nullptr)
    return;
  // A fleet is split off where the country has a unit; elsewhere the order would be refused.
  bool present = false;
  for (CUnit const* unit : at->GetUnits())
    present = present || unit->GetCountry() == GetCountry();
  if (!present)
    return;
  CID const id = CReferenceObject::GetUniqueID();
  king->CreateFleetProperly(id, Province(province));
  m_FleetsBeingCreated.Append(id);
}

// Takes the fleet out of the general list, the role lists and the merging pointer together. Any
// new list of fleets must be added here, or it would keep a pointer to a fleet that has left.
void CAIAdmiral::Forget(CUnit& fleet)
{
  m_Fleets.Remove(&fleet);
  m_BaseFleets.Remove(&fleet);
  m_AttackFleets.Remove(&fleet);
  m_BlockadeFleets.Remove(&fleet);
  m_TransportFleets.Remove(&fleet);
  if (m_pMergingFleet == &fleet)
    m_pMergingFleet = nullptr;
}

void CAIAdmiral::ForgetUnit(CUnit& unit)
{
  Forget(unit);
}

void CAIAdmiral::MergeIntoBaseFleet(CUnit& fleet, CUnit& baseFleet)
{
  // The fleet leaves the lists before the merge is ordered, so nothing later in the same tick
  // gives it another task. Forget also clears m_pMergingFleet if it was this fleet.
  Forget(fleet);
  fleet.SetAgent(nullptr);
  CUnitList joining;
  joining.Append(&fleet);
  MergeTheseUnits(baseFleet, &joining, false);
}

// The check applies only to a fleet leaving port, and looks at the sea zone in front of that port.
// A fleet already at sea goes straight to MoveFleet. Callers can tell a refusal by a result other
// than MOVE_POSTED.
int CAIAdmiral::MoveFleetSafely(CNavy& navy, CProvince& province)
{
  if (InPort(navy))
  {
    CPort const* port = navy.GetLocation()->GetPort();
    CProvince const* zone = port != nullptr ? Province(port->GetSeaZone()) : nullptr;
    if (zone != nullptr)
    {
      CUnitList enemies;
      CCountry const* own = Own();
      for (CUnit* unit : zone->GetUnits())
        if (unit->IsNavy() && own != nullptr && own->IsEnemy(unit->GetCountry()))
          enemies.Append(unit);
      float const enemy = EnemyPower(enemies, true);
      // Enemy power is tested before the division, since a list of enemies may still add up to 0.
      if (!enemies.IsEmpty() && enemy > 0.0f && OwnPower(navy, true) / enemy < 0.75f)
        return MOVE_CANNOT_MOVE_NOW;
    }
  }
  return MoveFleet(navy, province, 0);
}

// --- life cycle

void CAIAdmiral::Start()
{
  CAIAgent::Start();
  m_nAttackFleetsNeeded = m_nBlockadeFleetsNeeded = m_nSurplusShips = 0;
  m_nShipsPerAttackFleet = 1;
  m_pMergingFleet = nullptr;
  // The order matters: the needs depend on the length of the protect list, so that list has to be
  // built first.
  ComputeBase();
  BuildProtectList();
  DetermineNeeds();
  CAIAgent::Subscribe(CAIRouter::NOTIFY_FLEET_MOVED);
  Tick(1);
}

void CAIAdmiral::Cleanup()
{
  Unsubscribe(CAIRouter::NOTIFY_FLEET_MOVED);
  CAIAgent::Cleanup();
}

// Armies are of no use here and are passed on to the king. False means there was no king or he
// declined.
bool CAIAdmiral::AssignArmy(CArmy& army)
{
  CAIKing* king = GetKing();
  return king != nullptr && king->AssignArmy(army);
}

bool CAIAdmiral::AssignFleet(CNavy& navy)
{
  // Nothing is changed when the agent is not running or the unit is refused, so the fleet keeps
  // its earlier role.
  if (!IsStarted() || !AcceptUnit(navy))
    return false;
  // Leaving the old roles first is what keeps a fleet in a single list when it is assigned a
  // second time.
  m_BaseFleets.Remove(&navy);
  m_AttackFleets.Remove(&navy);
  m_BlockadeFleets.Remove(&navy);
  m_TransportFleets.Remove(&navy);
  int const at = navy.GetLocation() != nullptr ? navy.GetLocation()->GetID() : 0;
  bool const atBase = m_Bases.Contains(at);
  bool anyTransport = false;
  for (CSubUnit const* ship : navy.GetAISubUnits())
    anyTransport = anyTransport || KindOf(ship) == SUBUNIT_TRANSPORT;
  // One transport is enough to make a transport fleet. An empty fleet at a base that has no base
  // fleet becomes the base fleet. Anything else starts as an attack fleet, and BuildAttackFleets
  // may later turn it into a blockade fleet.
  if (anyTransport)
    m_TransportFleets.Append(&navy);
  else if (atBase && !HasBaseFleetAt(at) && Ships(navy) == 0)
    m_BaseFleets.Append(&navy);
  else
    m_AttackFleets.Append(&navy);
  return true;
}

void CAIAdmiral::DetachFleet(CNavy& navy)
{
  Forget(navy);
}

void CAIAdmiral::AdoptCreatedFleets()
{
  // The waiting list is copied and emptied first, so an id whose object is not there yet, or
  // belongs to another country, is not tried again. SortFleets orders a new base fleet later if
  // one is still lacking.
  CList<CID> const creating = m_FleetsBeingCreated;
  m_FleetsBeingCreated.RemoveAll();
  for (CID const& id : creating)
    if (auto* navy = dynamic_cast<CNavy*>(CReferenceObject::GetObjectFromID(id)))
      if (navy->GetCountry() == GetCountry() && !m_Fleets.Contains(navy))
        AssignFleet(*navy);
}

// --- the tick

void CAIAdmiral::NotifyTick()
{
  if (!IsStarted())
    return;
  AdoptCreatedFleets();
  CCountry* own = Own();
  bool const active = own != nullptr && own->GetNumOfTotalPorts() > 0 && own->GetTotalShips() > CFixedPoint() &&
                      m_Fleets.GetTotalSize() > 0;
  if (!active)
  {
    // An idle navy is looked at again after 30 instead of the usual 2 to 5. With no port left the
    // fleets are disbanded. With ports but no ships or fleets it just waits.
    Tick(30);
    if (own == nullptr || own->GetNumOfTotalPorts() == 0)
    {
      CUnitList const fleets = m_Fleets;
      for (CUnit* fleet : fleets)
        Post(new CDisbandCommand(fleet));
    }
    return;
  }
  ComputeBase();
  if (!m_Bases.IsEmpty())
  {
    EvacuatePorts();
    // The protect list is costly to build, as it visits the whole range of sea zones. It is
    // rebuilt when it has run empty and otherwise on about one tick in twenty, so ratings can be
    // several ticks old.
    if (m_ProtectList.IsEmpty() || CQRVAI::Rand() % 20 == 12)
      BuildProtectList();
    // The needs come before the steps that read them. SortFleets then computes the surplus and
    // fills the blockade fleets, so that UpdateBlockades finds complete ones to send out.
    DetermineNeeds();
    SortFleets();
    UpdateBlockades();
    MoveExtraFleetsToBase();
    BuildAttackFleets();
    UpdateAttack();
    MaintainFleets();
  }
  Tick(CQRVAI::Rand() % 4 + 2);
}

void CAIAdmiral::ComputeBase()
{
  CCountry* own = Own();
  if (own == nullptr || own->GetNumOfTotalPorts() == 0)
    return;
  // Cleared only after the check for ports. The new list holds one base at most, so the loops over
  // m_Bases run once or not at all.
  m_Bases.RemoveAll();
  // Picks the controlled port with the highest base tax. The tax is cut to a whole number and must
  // exceed 0, so a port with 0.9 is not chosen, and of equal ports the first is kept.
  auto bestOf = [&](auto const& provinces) {
    int best = 0;
    int bestTax = 0;
    for (CProvince const* province : provinces)
    {
      if (province == nullptr || province->GetController() != GetCountry() || !province->HasPort())
        continue;
      int const tax = Truncated(province->GetBaseTax());
      if (tax > bestTax)
      {
        bestTax = tax;
        best = province->GetID();
      }
    }
    return best;
  };
  int base = 0;
  if (COwnerArea* home = own->GetHomeArea())
    base = bestOf(home->GetProvinces());
  // Provinces outside the home area are considered only when the home area offers no port.
  if (base == 0)
  {
    std::vector<CProvince const*> owned;
    for (int id : own->GetOwnedProvinces())
      owned.push_back(Province(id));
    base = bestOf(owned);
  }
  if (base != 0)
    m_Bases.Append(base);
}

// Sends idle fleets out of ports in owned provinces that they no longer have access to, towards
// the closest base. Fleets at sea or on the move are left alone.
void CAIAdmiral::EvacuatePorts()
{
  if (m_Bases.IsEmpty())
    return;
  CUnitList const fleets = m_Fleets;
  for (CUnit* unit : fleets)
  {
    CNavy* navy = unit->GetNavy();
    CProvince* at = unit->GetLocation();
    if (navy == nullptr || at == nullptr || unit->IsMoving() || !InPort(*unit) || !IsOwnedByCountry(*at) ||
        navy->HaveAccess(at))
      continue;
    if (CProvince* base = Province(ClosestBase(*unit)))
      MoveFleetSafely(*navy, *base);
  }
}

void CAIAdmiral::AddProtectArea(CProvince& sea)
{
  float const importance = ImportanceOf(sea);
  // Written as a negated "greater than", so a value that is not a number is rejected too. The list
  // therefore holds positive ratings only, which CheckReassign builds on.
  if (!(importance > 0.0f))
    return;
  // A zone that a blockade plan already covers is left out, or a second fleet would be sent there.
  for (int i = 0; i < GetNumberOfChildren(); ++i)
  {
    auto* plan = dynamic_cast<CAINavalBlockadePlan*>(GetChild(i));
    if (plan != nullptr && plan->GetTarget() == &sea)
      return;
  }
  CAIProtectArea const area{&sea, importance};
  if (m_ProtectList.Contains(area))
    return;
  // Keeps the list sorted from most to least important. With 30 and 20 in it, 25 goes between
  // them, and an equal rating goes behind the older entry.
  for (auto it = m_ProtectList.GetHead(); it.IsValid(); ++it)
    if (it.GetData().importance < importance)
    {
      m_ProtectList.InsertBefore(area, it);
      return;
    }
  m_ProtectList.Append(area);
}

void CAIAdmiral::BuildProtectList()
{
  m_ProtectList.RemoveAll();
  CCountry* own = Own();
  CCurrentGameState const* state = CCurrentGameState::GetInstance();
  // In peace the list stays empty, so no blockade plans are made then.
  if (own == nullptr || state == nullptr || own->GetHomeArea() == nullptr || !own->IsAtWar())
    return;
  for (int id = SeaStart(); id < state->GetMaxNumberOfProvinces(); ++id)
  {
    CProvince* sea = Province(id);
    CProvinceTemplate const* shape = sea != nullptr ? sea->GetTemplate() : nullptr;
    if (shape != nullptr && shape->IsCoastalSea() && !shape->IsLake())
      AddProtectArea(*sea);
  }
}

// Sizes the fleets by the enemy. If the largest enemy fleet has 10 ships, an attack fleet should
// have 15. With 40 warships of ours against 30 enemy ships, min(40, 30) / 15 gives 2 attack
// fleets. Five zones to protect ask for 5 / 2 + 1 = 3 blockade fleets.
void CAIAdmiral::DetermineNeeds()
{
  m_nAttackFleetsNeeded = 1;
  m_nBlockadeFleetsNeeded = m_ProtectList.GetSize() / 2 + 1;
  int ownWarships = 0;
  for (CUnit const* fleet : m_Fleets)
    for (CSubUnit const* ship : fleet->GetAISubUnits())
      ownWarships += KindOf(ship) != SUBUNIT_TRANSPORT ? 1 : 0;
  int enemyShips = 0;
  int largest = 0;
  if (CCountry const* own = Own())
    ForEachWarEnemy(*own, [&](CCountry& enemy) {
      for (CUnit const* unit : *enemy.GetUnits())
        if (unit->IsNavy())
        {
          enemyShips += unit->GetNumSubUnits();
          largest = std::max(largest, unit->GetNumSubUnits());
        }
    });
  float const perFleet = 1.5f * static_cast<float>(largest);
  // nearbyint follows the rounding mode, by default halves to the even number: a largest fleet of
  // 3 gives 4.5 and so 4, one of 5 gives 7.5 and so 8.
  m_nShipsPerAttackFleet = static_cast<int>(std::nearbyint(perFleet));
  // The divisor is at least 1, which covers having no enemy ships at all. The result is then 0 and
  // is raised to one fleet below.
  float const wanted = static_cast<float>(std::min(ownWarships, enemyShips)) / std::max(1.0f, perFleet);
  m_nAttackFleetsNeeded = static_cast<int>(std::nearbyint(wanted));
  if (m_nAttackFleetsNeeded == 0)
    m_nAttackFleetsNeeded = 1;
  // No fleet can be asked to hold more warships than the country has. Without enemy ships the size
  // is 0, and SortFleets counts each ship of an attack fleet as surplus.
  m_nShipsPerAttackFleet = std::min(m_nShipsPerAttackFleet, ownWarships);
}

void CAIAdmiral::SortFleets()
{
  // Surplus is what attack fleets hold above their size plus whatever lies in base fleets. With a
  // size of 10, attack fleets of 14 and 8 and a base fleet of 3 give 4 + 3 = 7. It decides whether
  // further fleets are worth creating.
  m_nSurplusShips = 0;
  for (int base : m_Bases)
    if (!HasBaseFleetAt(base))
      CreateEmptyFleet(base);
  for (CUnit const* fleet : m_AttackFleets)
    if (Ships(*fleet) > m_nShipsPerAttackFleet)
      m_nSurplusShips += Ships(*fleet) - m_nShipsPerAttackFleet;
  for (CUnit const* fleet : m_BaseFleets)
    m_nSurplusShips += Ships(*fleet);
  BuildTransportFleets();
  BuildBlockadeFleets();
}

// Gives each transport fleet one escort for three transports and passes it to the transport
// minister. Seven transports get 7 / 3 = 2 escorts. Extra escorts go to the base fleet at the same
// place, and missing ones come from it.
void CAIAdmiral::BuildTransportFleets()
{
  CList<CUnit*> const transports = m_TransportFleets;
  for (CUnit* unit : transports)
  {
    CNavy* navy = unit->GetNavy();
    // Walks a copy because handing a fleet to the minister can change the list. A fleet that has
    // left it meanwhile is skipped.
    if (navy == nullptr || !m_TransportFleets.Contains(unit))
      continue;
    int const at = navy->GetLocation() != nullptr ? navy->GetLocation()->GetID() : 0;
    // A fleet with troops aboard keeps its ships as they are, but is still offered to the minister
    // below.
    if (!navy->HasTroopsOn())
    {
      int carriers = 0, others = 0;
      for (CSubUnit const* ship : navy->GetAISubUnits())
        (KindOf(ship) == SUBUNIT_TRANSPORT ? carriers : others) += 1;
      int const target = carriers / 3;
      if (others > target)
      {
        CUnit* baseFleet = BaseFleetAt(at);
        if (baseFleet == nullptr)
          CreateEmptyFleet(at);
        else if (baseFleet != navy)
        {
          int surplus = others - target;
          // A copy again, since MoveShip changes the list being walked.
          CList<CSubUnit*> const ships = navy->GetAISubUnits();
          for (CSubUnit* ship : ships)
            if (surplus > 0 && KindOf(ship) != SUBUNIT_TRANSPORT)
            {
              MoveShip(ship, *baseFleet);
              --surplus;
            }
        }
      }
      else if (others < target)
      {
        CUnit* baseFleet = BaseFleetAt(at);
        if (baseFleet != nullptr && baseFleet != navy)
        {
          // Until the target, or until the base fleet has no warship left.
          int missing = target - others;
          CList<CSubUnit*> const ships = baseFleet->GetAISubUnits();
          for (CSubUnit* ship : ships)
            if (missing > 0 && KindOf(ship) != SUBUNIT_TRANSPORT)
            {
              MoveShip(ship, *navy);
              --missing;
            }
        }
        else if (baseFleet == nullptr && !navy->IsMoving())
        {
          if (CProvince* base = Province(BaseClosestTo(at)))
            MoveFleetSafely(*navy, *base);
        }
      }
    }
    bool allTransports = true;
    for (CSubUnit const* ship : navy->GetAISubUnits())
      allTransports = allTransports && KindOf(ship) == SUBUNIT_TRANSPORT;
    CAITransportMinister* minister = GetKing() != nullptr ? GetKing()->GetTransportMinister() : nullptr;
    // The country's only fleet is kept here if it also has warships, so that the navy is not left
    // without any. A fleet of transports alone is always handed over.
    if (minister != nullptr && !(m_Fleets.GetSize() <= 1 && !allTransports))
      minister->AssignFleet(*navy);
  }
}

void CAIAdmiral::BuildBlockadeFleets()
{
  // Orders one more empty fleet at the base. Once adopted it becomes an attack fleet, because the
  // base already has its base fleet, and BuildAttackFleets can then move it to the blockade list.
  if (m_BlockadeFleets.GetSize() < m_nBlockadeFleetsNeeded && m_nSurplusShips > 0)
    for (int base : m_Bases)
      CreateEmptyFleet(base);
  CList<CUnit*> const blockades = m_BlockadeFleets;
  for (CUnit* fleet : blockades)
  {
    CNavy* navy = fleet->GetNavy();
    CUnit* baseFleet = BaseFleetAt(ClosestBase(*fleet));
    if (navy == nullptr || baseFleet == nullptr)
      continue;
    if (fleet->GetLocation() == baseFleet->GetLocation())
    {
      while (!IsTaskForce(*fleet) && Ships(*baseFleet) > 0)
      {
        // The loop runs only outside 2 to 4 ships, so "more than 3" means 5 or more here. A fleet
        // of 6 gives ships until it has 4, and one with a single ship takes one. It gives away no
        // light ships, and stops if only those are left.
        bool const giving = Ships(*fleet) > 3;
        CSubUnit* ship = giving ? BestShipToHandOver(*fleet, false, false) : BestShipToHandOver(*baseFleet, true, false);
        if (ship == nullptr)
          break;
        MoveShip(ship, giving ? *baseFleet : *fleet);
      }
    }
    else if (!IsTaskForce(*fleet) && !fleet->IsMoving() && !fleet->InCombat())
      MoveFleetSafely(*navy, *baseFleet->GetLocation());
  }
}

// Pairs complete, undamaged blockade fleets with the most important zones and starts a plan for
// each pair. Fleets at a zone's distance are compared anew for each zone, so the first zone in the
// list gets first choice.
void CAIAdmiral::UpdateBlockades()
{
  CList<CUnit*> candidates;
  for (CUnit* fleet : m_BlockadeFleets)
    if (IsTaskForce(*fleet) && !HasWeakShips(*fleet))
      candidates.Append(fleet);
  if (candidates.IsEmpty())
    return;
  CAIKing* king = GetKing();
  for (auto it = m_ProtectList.GetHead(); it.IsValid() && !candidates.IsEmpty();)
  {
    // The next position is saved before the current entry is removed, and the area is copied,
    // because both are needed after the entry is gone.
    auto next = it;
    ++next;
    CAIProtectArea const area = it.GetData();
    if (area.importance > 0.0f && area.province != nullptr && king != nullptr)
    {
      CUnit* nearest = nullptr;
      double bestDistance = 1e11;
      for (CUnit* fleet : candidates)
      {
        double const distance = fleet->GetLocation() != nullptr ? area.province->GetDistance(fleet->GetLocation()).Get() : 0.0;
        if (distance < bestDistance)
        {
          bestDistance = distance;
          nearest = fleet;
        }
      }
      if (nearest != nullptr && nearest->GetNavy() != nullptr)
      {
        auto* plan = new CAINavalBlockadePlan(*king);
        // The plan is created, given its zone and started before it joins the agents and receives
        // the fleet. AddProtectArea later recognises the zone as covered by finding the plan among
        // the children.
        plan->Create(*this);
        plan->Evaluate(*area.province, nullptr);
        plan->Start();
        AddAgent(*plan);
        plan->SetValue(area.importance);
        plan->AssignFleet(*nearest->GetNavy());
        candidates.Remove(nearest);
        // The need shrinks with each plan, so BuildAttackFleets does not supply another fleet for
        // the same zone in this tick.
        --m_nBlockadeFleetsNeeded;
      }
    }
    m_ProtectList.Remove(it);
    it = next;
  }
  // One unused blockade fleet is kept in reserve and the others go over to attack. With no
  // complete fleet the method has already returned, so this does not happen then.
  while (m_BlockadeFleets.GetSize() > 1)
  {
    CUnit* first = m_BlockadeFleets.GetHeadData();
    m_BlockadeFleets.RemoveHead();
    m_AttackFleets.Append(first);
  }
}

// Brings blockade fleets without a plan home. At a base they merge into the base fleet until a
// single one is left. Elsewhere they sail to the base, unless they are moving or fighting, and an
// empty one in that state is disbanded.
void CAIAdmiral::MoveExtraFleetsToBase()
{
  CList<CUnit*> const blockades = m_BlockadeFleets;
  for (CUnit* fleet : blockades)
  {
    CNavy* navy = fleet->GetNavy();
    if (navy == nullptr || !m_BlockadeFleets.Contains(fleet))
      continue;
    int const at = fleet->GetLocation() != nullptr ? fleet->GetLocation()->GetID() : 0;
    if (m_Bases.Contains(at))
    {
      if (m_BlockadeFleets.GetSize() == 1)
        continue;
      if (CUnit* baseFleet = BaseFleetAt(ClosestBase(*fleet)); baseFleet != nullptr && baseFleet != fleet)
        MergeIntoBaseFleet(*fleet, *baseFleet);
    }
    else if (fleet->IsMoving() || fleet->InCombat())
    {
      if (Ships(*fleet) == 0)
        Post(new CDisbandCommand(fleet));
    }
    else if (CProvince* base = Province(ClosestBase(*fleet)))
      MoveFleetSafely(*navy, *base);
  }
}

// Brings the number of attack fleets to the number needed, then fills or trims those lying at the
// base. Spare fleets first cover missing blockade fleets, and only what is left over is merged
// away.
void CAIAdmiral::BuildAttackFleets()
{
  if (m_AttackFleets.GetSize() < m_nAttackFleetsNeeded && m_nSurplusShips > 0)
    for (int base : m_Bases)
      CreateEmptyFleet(base);
  while (m_AttackFleets.GetSize() > m_nAttackFleetsNeeded && m_BlockadeFleets.GetSize() < m_nBlockadeFleetsNeeded)
  {
    CUnit* fewest = nullptr;
    // Chooses the fleet with the fewest ships, as a blockade needs no more than four. The search
    // runs from the end, so of equal fleets the one nearest the end goes.
    int least = 100;
    for (auto it = m_AttackFleets.GetTail(); it.IsValid(); --it)
      if (Ships(*it.GetData()) < least)
      {
        least = Ships(*it.GetData());
        fewest = it.GetData();
      }
    if (fewest == nullptr)
      break;
    m_AttackFleets.Remove(fewest);
    m_BlockadeFleets.Append(fewest);
  }
  while (m_AttackFleets.GetSize() > m_nAttackFleetsNeeded)
  {
    CUnit* weakest = nullptr;
    CUnit* weakestBase = nullptr;
    float lowest = 100.0f;
    for (auto it = m_AttackFleets.GetTail(); it.IsValid(); --it)
    {
      CUnit* fleet = it.GetData();
      CUnit* baseFleet = BaseFleetAt(ClosestBase(*fleet));
      if (baseFleet == nullptr || baseFleet == fleet)
        continue;
      // A fleet already on its way to the base fleet is passed over, or it would be ordered home
      // again each tick.
      if (fleet->IsMoving() && fleet->GetFinalDestination() == baseFleet->GetLocation())
        continue;
      float const formed = FormedStrength(*fleet);
      if (formed < lowest)
      {
        lowest = formed;
        weakest = fleet;
        weakestBase = baseFleet;
      }
    }
    if (weakest == nullptr)
      break;
    if (weakest->GetLocation() == weakestBase->GetLocation())
    {
      MergeIntoBaseFleet(*weakest, *weakestBase);
      continue;
    }
    if (CNavy* navy = weakest->GetNavy())
      MoveFleetSafely(*navy, *weakestBase->GetLocation());
    // Remembers the fleet until it arrives, when UpdateAttack merges it. The list is no shorter
    // after the move order, so the loop has to end here: at most one fleet per tick is sent home.
    m_pMergingFleet = weakest;
    break;
  }
  CList<CUnit*> const attackers = m_AttackFleets;
  for (CUnit* fleet : attackers)
  {
    CUnit* baseFleet = BaseFleetAt(ClosestBase(*fleet));
    if (baseFleet == nullptr || baseFleet == fleet || fleet->GetLocation() != baseFleet->GetLocation())
      continue;
    int heavy = 0, light = 0, galleys = 0;
    CountKinds(*fleet, heavy, light, &galleys);
    while (Ships(*fleet) < m_nShipsPerAttackFleet && Ships(*baseFleet) > 0)
    {
      // Light ships are accepted only while they do not outnumber the heavy ones. With two heavy
      // and three light, the next ship must be of another kind. This keeps WellFormedValue high
      // while the fleet grows.
      CSubUnit* ship = BestShipToHandOver(*baseFleet, heavy >= light, true);
      if (ship == nullptr)
        break;
      SubUnitType const kind = KindOf(ship);
      heavy += kind == SUBUNIT_BIG_SHIP ? 1 : 0;
      light += kind == SUBUNIT_LIGHT_SHIP ? 1 : 0;
      MoveShip(ship, *fleet);
    }
    // Caps the fleet by its heavy ships and galleys as well as by the wanted size. With a size of
    // 20, three heavy ships and one galley the limit is min(20, 6 + 1 + 1) = 8, and the excess
    // returns to the base fleet.
    int const limit = std::min(m_nShipsPerAttackFleet, 2 * heavy + galleys + 1);
    while (Ships(*fleet) > limit)
    {
      CSubUnit* ship = BestShipToHandOver(*fleet, heavy < light, false);
      if (ship == nullptr)
        break;
      SubUnitType const kind = KindOf(ship);
      heavy -= kind == SUBUNIT_BIG_SHIP ? 1 : 0;
      light -= kind == SUBUNIT_LIGHT_SHIP ? 1 : 0;
      MoveShip(ship, *baseFleet);
    }
    float const formed = FormedStrength(*fleet);
    if (Ships(*fleet) < m_nShipsPerAttackFleet && formed < static_cast<float>(m_nShipsPerAttackFleet) &&
        !HasWeakShips(*fleet))
    {
      // When the local base fleet could not fill it, the fleet goes to another that has the kind
      // it lacks, provided that one is close enough.
      CUnit* extra = ExtraShips(*fleet, heavy >= light);
      float const r = ExtraShipsRadius(formed);
      if (extra != nullptr && fleet->GetNavy() != nullptr &&
          fleet->GetLocation()->GetDistance(extra->GetLocation()).Get() < r * r)
        MoveFleetSafely(*fleet->GetNavy(), *extra->GetLocation());
    }
  }
}

// Finds the nearest base fleet with at least one ship of the wanted kind. It may lie at the
// fleet's own place, at distance 0, and UpdateAttack then takes the ships at once.
CUnit* CAIAdmiral::ExtraShips(CUnit const& fleet, bool wantLight) const
{
  SubUnitType const wanted = wantLight ? SUBUNIT_LIGHT_SHIP : SUBUNIT_BIG_SHIP;
  CUnit* nearest = nullptr;
  float best = 10000000.0f;
  for (CUnit* baseFleet : m_BaseFleets)
  {
    if (baseFleet->GetLocation() == nullptr || fleet.GetLocation() == nullptr)
      continue;
    bool holds = false;
    for (CSubUnit const* ship : baseFleet->GetAISubUnits())
      holds = holds || KindOf(ship) == wanted;
    if (!holds)
      continue;
    float const distance = fleet.GetLocation()->GetDistance(baseFleet->GetLocation()).Get();
    if (distance < best)
    {
      best = distance;
      nearest = baseFleet;
    }
  }
  return nearest;
}

// Callers square the result and compare it with the distance. In peace that allows 25 * 25 = 625.
// At war it depends on what is lacking: with a size of 10 and a formed strength of 4, (0.9 - 0.4)
// * 6 = 3, so a distance below 9. A more complete fleet goes less far for ships.
float CAIAdmiral::ExtraShipsRadius(float formedStrength) const
{
  CCountry const* own = Own();
  if (own == nullptr || !own->IsAtWar())
    return 25.0f;
  float const per = static_cast<float>(m_nShipsPerAttackFleet);
  return (0.9f - (per != 0.0f ? formedStrength / per : 0.0f)) * 6.0f;
}

// Takes over the base fleet's ships as far as the balance allows, then gives back what exceeds the
// limit. With four heavy ships and a size of 20 the limit is 9. Unlike the filling in
// BuildAttackFleets, weak ships are accepted.
void CAIAdmiral::ReinforceFrom(CUnit& fleet, CUnit& baseFleet)
{
  int heavy = 0, light = 0;
  CountKinds(fleet, heavy, light);
  while (Ships(baseFleet) > 0)
  {
    CSubUnit* ship = BestShipToHandOver(baseFleet, heavy >= light, false);
    if (ship == nullptr)
      break;
    SubUnitType const kind = KindOf(ship);
    heavy += kind == SUBUNIT_BIG_SHIP ? 1 : 0;
    light += kind == SUBUNIT_LIGHT_SHIP ? 1 : 0;
    MoveShip(ship, fleet);
  }
  int const limit = std::min(m_nShipsPerAttackFleet, 2 * heavy + 1);
  while (Ships(fleet) > limit)
  {
    CSubUnit* ship = BestShipToHandOver(fleet, heavy < light, false);
    if (ship == nullptr)
      break;
    SubUnitType const kind = KindOf(ship);
    heavy -= kind == SUBUNIT_BIG_SHIP ? 1 : 0;
    light -= kind == SUBUNIT_LIGHT_SHIP ? 1 : 0;
    MoveShip(ship, baseFleet);
  }
}

// Attacks when our power is more than half the enemy's: 60 against 100 goes, 50 does not. A list
// without enemy power is refused, so a fleet is not sent into empty water. The province comes from
// the first unit, so the units must stand in the same place.
bool CAIAdmiral::AttemptAttack(CNavy& fleet, CUnitList const& units, bool morale)
{
  if (units.IsEmpty())
    return false;
  float const own = OwnPower(fleet, morale);
  float const enemy = EnemyPower(units, morale);
  if (own > 0.5f * enemy && enemy > 0.0f)
  {
    CProvince* at = units.GetHeadData()->GetLocation();
    if (at == nullptr)
      return false;
    // Noted at once, so that fleets handled later in this tick see in HuntMajorFleet that the
    // place is taken.
    m_TargetProvinces.Append(at->GetID());
    MoveUnit(fleet, *at, 0);
    return true;
  }
  return false;
}

bool CAIAdmiral::AttackAdjacent(CNavy& fleet)
{
  for (CProvince* neighbour : frontmap::Neighbours(*fleet.GetLocation()))
    if (neighbour->GetID() >= SeaStart() && AttemptAttack(fleet, neighbour->GetUnits(), true))
      return true;
  return false;
}

// Looks two zones away, and only through a neighbour where our total strength exceeds the number
// of enemy units. Morale is left out of the comparison, unlike in AttackAdjacent.
bool CAIAdmiral::ProbeAdjacent(CNavy& fleet)
{
  for (CProvince* neighbour : frontmap::Neighbours(*fleet.GetLocation()))
  {
    if (neighbour->GetID() < SeaStart() ||
        !(fleet.GetTotalStrength() > CFixedPoint(neighbour->GetUnits().GetEnemyUnitSize(GetCountry()))))
      continue;
    for (CProvince* next : frontmap::Neighbours(*neighbour))
      if (next->GetID() >= SeaStart() && AttemptAttack(fleet, next->GetUnits(), false))
        return true;
  }
  return false;
}

// Finds the nearest enemy fleet at sea within a distance of 60 that our fleet can take on. Ships
// in port are no target.
bool CAIAdmiral::HuntMajorFleet(CNavy& fleet)
{
  CCountry const* own = Own();
  if (own == nullptr)
    return false;
  float const power = OwnPower(fleet, false);
  float bestDistance = 60.0f;
  CUnit* quarry = nullptr;
  ForEachWarEnemy(*own, [&](CCountry& enemy) {
    for (CUnit* unit : *enemy.GetUnits())
    {
      if (!unit->IsNavy() || unit->GetLocation() == nullptr || InPort(*unit))
        continue;
      int const at = unit->GetLocation()->GetID();
      // Our power counts half for a place that is already a target, which spreads the fleets out.
      // A power of 100 becomes 50 and then only suffices against an enemy below about 65 (50 /
      // 0.76). Two entries for a place rule it out.
      float halved = power;
      int matches = 0;
      for (int target : m_TargetProvinces)
        if (target == at)
        {
          halved *= 0.5f;
          ++matches;
        }
      if (matches >= 2)
        continue;
      float const distance = fleet.GetLocation()->GetDistance(at).Get();
      if (halved > 0.76f * EnemyPowerOf(*unit, false) && distance < bestDistance)
      {
        quarry = unit;
        bestDistance = distance;
      }
    }
  });
  if (quarry == nullptr)
    return false;
  MoveFleetSafely(fleet, *quarry->GetLocation());
  m_TargetProvinces.Append(quarry->GetLocation()->GetID());
  return true;
}

void CAIAdmiral::UpdateAttack()
{
  // Targets are collected anew each tick. The first pass enters where each attack fleet is or is
  // going, so the hunt in the second pass knows them before any new order is given.
  m_TargetProvinces.RemoveAll();
  CList<CUnit*> const attackers = m_AttackFleets;
  for (CUnit* fleet : attackers)
  {
    CProvince const* place = fleet->IsMoving() ? fleet->GetFinalDestination() : fleet->GetLocation();
    if (place != nullptr)
      m_TargetProvinces.Append(place->GetID());
    if (fleet == m_pMergingFleet)
      if (CUnit* baseFleet = BaseFleetAt(ClosestBase(*fleet));
          baseFleet != nullptr && baseFleet != fleet && baseFleet->GetLocation() == fleet->GetLocation())
        MergeIntoBaseFleet(*fleet, *baseFleet);  // clears the merging fleet
  }
  CCountry const* own = Own();
  // Copied after the first pass, so a fleet merged there is no longer included.
  CList<CUnit*> const idle = m_AttackFleets;
  for (CUnit* fleet : idle)
  {
    CNavy* navy = fleet->GetNavy();
    if (navy == nullptr || fleet->InCombat() || fleet->IsMoving() || fleet->GetLocation() == nullptr ||
        !m_AttackFleets.Contains(fleet))
      continue;
    int heavy = 0, light = 0;
    CountKinds(*fleet, heavy, light);
    float const formed = FormedStrength(*fleet);
    if (0.8f * static_cast<float>(m_nShipsPerAttackFleet) > formed && Ships(*fleet) < m_nShipsPerAttackFleet)
    {
      CUnit* extra = ExtraShips(*fleet, heavy >= light);
      float const r = ExtraShipsRadius(formed);
      if (extra != nullptr && fleet->GetLocation()->GetDistance(extra->GetLocation()).Get() < r * r)
      {
        if (extra->GetLocation() != fleet->GetLocation())
        {
          MoveFleetSafely(*navy, *extra->GetLocation());
          continue;
        }
        // Both fleets lie at the same place, so the ships change over directly and the fleet can
        // still be sent out in this tick.
        ReinforceFrom(*fleet, *extra);
      }
    }
    if (HasManyWeakShips(*fleet))
    {
      if (!InPort(*fleet))
        if (CProvince* base = Province(ClosestBase(*fleet)))
          MoveFleetSafely(*navy, *base);
      continue;
    }
    float const naval = own != nullptr ? own->GetNavalMorale().Get() : 0.0f;
    // Only a fleet with more than about a third of our naval morale goes looking for a fight. With
    // a naval morale of 6 that means above 1.98. Others make for the nearest port.
    if (fleet->GetAverageMorale().Get() > 0.33f * naval)
    {
      bool sent = false;
      // About half the time the neighbouring zones are tried first, near ones before those two
      // steps away. Otherwise, or if nothing is found there, the wider hunt follows.
      if (CQRVAI::Rand() % 100 < 50)
        sent = AttackAdjacent(*navy) || ProbeAdjacent(*navy);
      if (!sent)
        sent = HuntMajorFleet(*navy);
      if (!sent)
      {
        int const base = ClosestBase(*fleet);
        // With no target the fleet returns to base. If that move is not accepted, the nearest port
        // is tried instead.
        if (base != 0 && base != fleet->GetLocation()->GetID() && Province(base) != nullptr &&
            MoveFleetSafely(*navy, *Province(base)) != MOVE_POSTED)
          if (CProvince* port = Province(ClosestPortTo(fleet->GetLocation()->GetID())))
            MoveFleetSafely(*navy, *port);
      }
    }
    else if (!InPort(*fleet))
    {
      if (CProvince* port = Province(ClosestPortTo(fleet->GetLocation()->GetID())))
        MoveFleetSafely(*navy, *port);
    }
  }
}

// Calls in idle fleets at sea whatever their role, as it walks the general list. It runs last,
// after the other steps have given their orders, and the first reason that applies decides where
// the fleet goes.
void CAIAdmiral::MaintainFleets()
{
  CCountry const* own = Own();
  if (own == nullptr || own->GetNumOfTotalPorts() == 0)
    return;
  CUnitList const fleets = m_Fleets;
  for (CUnit* fleet : fleets)
  {
    CNavy* navy = fleet->GetNavy();
    if (navy == nullptr || fleet->IsMoving() || fleet->InCombat() || fleet->GetLocation() == nullptr || InPort(*fleet))
      continue;
    int const at = fleet->GetLocation()->GetID();
    if (HasWeakShips(*fleet))
    {
      if (CProvince* base = Province(ClosestBase(*fleet)))
        MoveFleetSafely(*navy, *base);
    }
    else if (fleet->GetTotalStrength() < CFixedPoint(0.4f) * CFixedPoint(Ships(*fleet)))
    {
      if (CProvince* port = Province(ClosestPortTo(at)))
        MoveFleetSafely(*navy, *port);
    }
    else if (HasTransports(*fleet) || navy->HasTroopsOn())
    {
      if (CProvince* base = Province(ClosestBase(*fleet)))
        MoveFleetSafely(*navy, *base);
    }
  }
}

// --- requests and reactions

namespace
{
// Chooses by naval distance, with 10 added for a fleet that has weak ships: a damaged fleet at 12
// scores 22 and loses to a sound one at 20. Empty fleets are passed over, and null means no fleet
// fits.
template <class Fleets>
CNavy* NearestFleet(Fleets const& fleets, int province)
{
  CNavy* best = nullptr;
  float bestScore = 1000000.0f;
  for (CUnit* fleet : fleets)
  {
    CNavy* navy = fleet->GetNavy();
    if (navy == nullptr || Ships(*fleet) == 0 || fleet->GetLocation() == nullptr)
      continue;
    CProvince const* from = Province(province);
    float score = from != nullptr ? from->GetNavalDistance(fleet->GetLocation()->GetID()).Get() : 0.0f;
    if (CAIAdmiral::HasWeakShips(*fleet))
      score += 10.0f;
    if (score < bestScore)
    {
      bestScore = score;
      best = navy;
    }
  }
  return best;
}
} // namespace

// Only looks the fleet up. It stays in the attack list, and its orders do not change here.
CNavy* CAIAdmiral::RequestAttackFleet(int province)
{
  return NearestFleet(m_AttackFleets, province);
}

// Blockade fleets are asked first, so attack fleets are drawn on only when no blockade fleet has
// ships.
CNavy* CAIAdmiral::RequestExploreFleet(int province)
{
  if (CNavy* navy = NearestFleet(m_BlockadeFleets, province))
    return navy;
  return RequestAttackFleet(province);
}

void CAIAdmiral::ScrambleAttackFleet(int provinceId, bool withBaseFleets)
{
  CProvince* province = Province(provinceId);
  if (province == nullptr)
    return;
  float const enemy = EnemyPower(province->GetUnits(), true);
  // The number of ships still wanted, one more than the enemy has there. Against 6 the need is 7:
  // a fleet of 4 leaves 3, a second of 5 makes it -2, and no more are sent.
  int need = province->GetUnits().GetEnemyUnitSize(GetCountry()) + 1;
  CList<CUnit*> const attackers = m_AttackFleets;
  for (CUnit* fleet : attackers)
  {
    if (need <= 0)
      break;
    CNavy* navy = fleet->GetNavy();
    if (navy == nullptr || fleet->InCombat() || fleet->GetLocation() == nullptr)
      continue;
    if (fleet->IsMoving())
    {
      CProvince const* destination = fleet->GetFinalDestination();
      // A fleet under way is diverted unless a stronger enemy waits at its destination than at
      // this province.
      if (destination != nullptr &&
          destination->GetUnits().GetEnemyPower(GetCountry()) > province->GetUnits().GetEnemyPower(GetCountry()))
        continue;
    }
    if (fleet->GetAverageMorale() < CFixedPoint(0.2f) || Truncated(fleet->GetLocation()->GetDistance(provinceId)) > 20)
      continue;
    // Each fleet must be able to face the enemy with 0.7 of his power by itself, as the fleets may
    // arrive at different times.
    if (OwnPower(*fleet, true) >= 0.7f * enemy)
    {
      MoveFleetSafely(*navy, *province);
      need -= Ships(*fleet);
    }
  }
  if (!withBaseFleets)
    return;
  CList<CUnit*> const bases = m_BaseFleets;
  for (CUnit* fleet : bases)
  {
    if (need <= 0)
      break;
    CNavy* navy = fleet->GetNavy();
    if (navy == nullptr || Ships(*fleet) == 0 || fleet->GetLocation() == nullptr)
      continue;
    if (fleet->GetAverageMorale() < CFixedPoint(30))
      continue;
    if (OwnPower(*fleet, true) >= 0.9f * enemy && Truncated(fleet->GetLocation()->GetDistance(provinceId)) < 20 &&
        fleet->GetLocation() != province)
    {
      MoveFleetSafely(*navy, *province);
      need -= Ships(*fleet);
    }
  }
}

// Reacts to an enemy fleet that enters a sea zone next to land we control. Start subscribes to
// this notice and Cleanup ends it.
void CAIAdmiral::NotifyFleetMoved(CNavy& navy)
{
  CCountry const* mover = navy.GetCountry().IsCountry() ? navy.GetCountry().GetCountry() : nullptr;
  CProvince* at = navy.GetLocation();
  if (!IsStarted() || at == nullptr || InPort(navy) || mover == nullptr || !mover->IsEnemy(GetCountry()) ||
      !at->IsAdjacentToControlled(GetCountry()))
    return;
  // Troops aboard mean a possible landing, so attack fleets and base fleets are called as well as
  // the neighbours below.
  if (navy.HasTroopsOn())
    ScrambleAttackFleet(at->GetID(), true);
  int const wanted = navy.GetNumAISubUnits() + 1;
  int sum = 0;
  for (CProvince* neighbour : frontmap::Neighbours(*at))
  {
    // The unit list is copied, since ordering a fleet to move could change the list it stands in.
    CUnitList const units = neighbour->GetUnits();
    for (CUnit* unit : units)
    {
      // Stops once the ships sent exceed the mover's own number: against 5 ships, fleets are sent
      // until at least 6 are on their way.
      if (sum >= wanted)
        return;
      CNavy* own = unit->GetNavy();
      if (own == nullptr || unit->GetCountry() != GetCountry() || unit->InCombat() || unit->IsRetreating() ||
          unit->IsMoving())
        continue;
      MoveFleetSafely(*own, *at);
      sum += Ships(*unit);
    }
  }
}

// Moves a running blockade to the top entry of the protect list if that is worth more than the
// present target. Entries are always above 0, so a target that has lost its importance is replaced
// whenever the list has any. Only with an empty list is the plan cancelled.
void CAIAdmiral::CheckReassign(CAINavalBlockadePlan* plan)
{
  if (plan == nullptr || plan->GetTarget() == nullptr)
    return;
  float const importance = ImportanceOf(*plan->GetTarget());
  if (!m_ProtectList.IsEmpty())
  {
    CAIProtectArea const& first = m_ProtectList.GetHeadData();
    if (first.importance > importance)
    {
      plan->SetTarget(first.province);
      plan->SetValue(first.importance);
    }
  }
  else if (importance == 0.0f)
    plan->Cancel();
}
