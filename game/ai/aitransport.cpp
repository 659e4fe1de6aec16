/*
 * Carries a country's armies over the sea in one pass a day. NotifyTick drops the old move
 * records, then MainLoop takes in newly made units, checks routes, enters fleet capacity and army
 * demand at stops (one per sea zone), shifts spare fleets to stops that are short and boards the
 * armies. The order matters, because each step reads the stops and records filled by the earlier
 * ones. Orders go out as posted commands, so m_Moves and m_Copies hold what was ordered and are
 * asked before the unit itself. Armies that have arrived or cannot go on return to the king.
 */
#include "game/ai/aitransport.h"

#include <algorithm>

#include "engine/foundation/referenceobject.h"
#include "engine/foundation/stackedcopy.h"
#include "game/ai/aiking.h"
#include "game/ai/frontmap.h"
#include "game/country/country.h"
#include "game/country/countrydatabase.h"
#include "game/diplomacy/diplomacystatus.h"
#include "game/map/map.h"
#include "game/map/ownerarea.h"
#include "game/map/province.h"
#include "game/map/provincetemplate.h"
#include "game/military/subunit.h"
#include "game/military/transportorder.h"
#include "game/military/unit.h"
#include "game/military/unitorders.h"
#include "game/rules/subunitdefinition.h"
#include "game/state/gamestate.h"

using frontmap::Province;

namespace
{
// Without a map this is 0, which makes IsLandId false for every id.
int SeaStart()
{
  return CMap::_pMap != nullptr ? CMap::_pMap->GetSeaStart() : 0;
}

bool IsLandId(int id)
{
  return id > 0 && id < SeaStart();
}

// Id 0 stands for no province here, and IsLandId rejects it.
int IdOf(CProvince const* province)
{
  return province != nullptr ? province->GetID() : 0;
}

bool InPort(CUnit const& unit)
{
  return IsLandId(IdOf(unit.GetLocation()));
}

// Full capacity, including room already taken by troops; 0 marks a fleet that can carry nobody.
int Transports(CUnit const& fleet)
{
  int count = 0;
  for (CSubUnit const* ship : fleet.GetAISubUnits())
    count += ship->GetTPC();
  return count;
}

bool IsTransportShip(CSubUnit const* ship)
{
  CSubUnitDefinition const* type = ship->GetSubUnitType();
  return type != nullptr && type->GetType() == SUBUNIT_TRANSPORT;
}

bool IsAdjacent(int a, int b)
{
  CProvince const* province = Province(a);
  return province != nullptr && province->GetTemplate() != nullptr && province->GetTemplate()->IsAdjacent(b);
}

bool HasOwner(CProvince const& province)
{
  return province.GetOwner().IsCountry();
}
} // namespace

// Stops and move records belong to this minister and are deleted; armies, fleets and escorts are
// only listed here, so their lists are emptied without deleting the units.
CAITransportMinister::~CAITransportMinister()
{
  for (CTransportStop* stop : m_Stops)
    delete stop;
  m_Stops.RemoveAll();
  ClearRecords();
  m_Armies.RemoveAll();
  m_Fleets.RemoveAll();
  m_Escorts.RemoveAll();
}

CCountry* CAITransportMinister::Own() const
{
  return GetCountry().IsCountry() ? GetCountry().GetCountry() : nullptr;
}

// --- the army's crossing

CAITransportMinister::STransportCopy const* CAITransportMinister::CopyOf(CArmy const& army) const
{
  // At most one copy exists per army, because SetTransport erases the old one before it adds
  // another.
  for (STransportCopy const& copy : m_Copies)
    if (copy.army == army.GetID())
      return &copy;
  return nullptr;
}

// Sets an army's crossing. The copy is what TargetOf and IsInvasionOf answer from afterwards, and
// a command is posted only when the values differ from the last ones known.
void CAITransportMinister::SetTransport(CArmy& army, int target, bool invasion, int staging)
{
  STransportCopy const* known = CopyOf(army);
  // Compared before the erase below, since known points into m_Copies and would dangle after it.
  bool const same = known != nullptr ? known->target == target && known->invasion == invasion && known->staging == staging
                                     : army.GetTarget() == target && army.IsInvasion() == invasion &&
                                           army.GetStagingProvince() == staging;
  m_Copies.erase(std::remove_if(m_Copies.begin(), m_Copies.end(),
                                [&](STransportCopy const& copy) { return copy.army == army.GetID(); }),
                 m_Copies.end());
  // A cleared crossing (0, no invasion, 0) keeps no copy, so later reads fall back on the army's
  // own fields.
  if (target != 0 || invasion || staging != 0)
    m_Copies.push_back({army.GetID(), target, invasion, staging});
  if (!same)
    Post(new CSetTransportCommand(&army, target, invasion, staging));
}

// The copy wins over the army's own field, so a target set earlier in the same pass counts at
// once.
int CAITransportMinister::TargetOf(CArmy const& army) const
{
  STransportCopy const* copy = CopyOf(army);
  return copy != nullptr ? copy->target : army.GetTarget();
}

bool CAITransportMinister::IsInvasionOf(CArmy const& army) const
{
  STransportCopy const* copy = CopyOf(army);
  return copy != nullptr ? copy->invasion : army.IsInvasion();
}

// --- life cycle and units

void CAITransportMinister::Start()
{
  CAIPlan::Start();
  SetValue(50.0f);
  // The countdown of 1 makes the first pass run on the next daily update.
  Tick(1);
}

// Hands the escorts back to the king and frees the stops and records. Transport fleets and armies
// are not returned here; ReturnUnits does that.
void CAITransportMinister::Cleanup()
{
  if (CAIKing* king = GetKing())
  {
    CList<CUnit*> const escorts = m_Escorts;
    // Emptied before the hand-over, so that IsEscort no longer holds for these fleets while the
    // king takes them; the loop walks the copy.
    m_Escorts.RemoveAll();
    for (CUnit* unit : escorts)
      if (CNavy* navy = unit->GetNavy())
        king->AssignFleet(*navy);
  }
  m_Escorts.RemoveAll();
  for (CTransportStop* stop : m_Stops)
    delete stop;
  m_Stops.RemoveAll();
  ClearRecords();
  CAIAgent::Cleanup();
}

// Refuses every army before the minister is started. An army already listed is accepted again
// without being entered twice.
bool CAITransportMinister::AssignArmy(CArmy& army)
{
  if (!IsStarted())
    return false;
  if (!m_Armies.Contains(&army))
    AcceptUnit(army);
  return true;
}

bool CAITransportMinister::AssignFleet(CNavy& navy)
{
  if (!IsStarted())
    return false;
  return AcceptUnit(navy);
}

// Takes the army off the list, forgets its recorded move and clears its crossing, which posts a
// command if it had one.
void CAITransportMinister::DetachArmy(CArmy& army)
{
  m_Armies.Remove(&army);
  SetRecord(army, 0);
  SetTransport(army, 0, false, 0);
  m_Copies.erase(std::remove_if(m_Copies.begin(), m_Copies.end(),
                                [&](STransportCopy const& copy) { return copy.army == army.GetID(); }),
                 m_Copies.end());
}

void CAITransportMinister::DetachFleet(CNavy& navy)
{
  m_Fleets.Remove(&navy);
  m_Escorts.Remove(&navy);
  SetRecord(navy, 0);
}

// Drops the unit from the lists only: no command is posted, and its move record and transport copy
// are left as they are.
void CAITransportMinister::ForgetUnit(CUnit& unit)
{
  m_Armies.Remove(&unit);
  m_Fleets.Remove(&unit);
  m_Escorts.Remove(&unit);
}

void CAITransportMinister::ReturnUnits()
{
  CAIKing* king = GetKing();
  if (king == nullptr)
    return;
  // Copies: every unit handed over leaves the list it was read from.
  CUnitList const armies = m_Armies;
  GiveUnits(*king, &armies);
  CUnitList const fleets = m_Fleets;
  GiveUnits(*king, &fleets);
}

// Detaches first, so the king receives an army with no crossing from us. Without a king the army
// is only detached. It changes m_Armies, so loops that call it must walk a copy.
void CAITransportMinister::GiveBack(CArmy& army)
{
  DetachArmy(army);
  if (CAIKing* king = GetKing())
    king->AssignArmy(army);
}

// Armies aboard that another agent leads are left alone; a fleet may carry them too.
void CAITransportMinister::GiveBackOnBoard(CNavy& navy)
{
  CUnitList const aboard = navy.GetUnitsOnBoard();
  for (CUnit* unit : aboard)
    if (CArmy* army = unit->GetArmy(); army != nullptr && army->GetAgent() == this)
      GiveBack(*army);
}

// The test comes first, so a crossing that cannot be made changes nothing. The army keeps the
// staging province it had.
bool CAITransportMinister::Carry(CArmy& army, int target, bool invasion)
{
  if (!CanAccept(army, target))
    return false;
  SetTransport(army, target, invasion, army.GetStagingProvince());
  return AssignArmy(army);
}

// --- moving records

SUnitProv* CAITransportMinister::RecordOf(CUnit const& unit) const
{
  for (SUnitProv* record : m_Moves)
    if (record->m_Unit == unit.GetID())
      return record;
  return nullptr;
}

// Keeps one record per unit, found by unit id. Province 0 deletes the record, and any other value
// overwrites it or adds a new one owned by m_Moves.
void CAITransportMinister::SetRecord(CUnit const& unit, int province)
{
  if (SUnitProv* record = RecordOf(unit))
  {
    if (province == 0)
    {
      m_Moves.Remove(record);
      delete record;
    }
    else
      record->m_nProvince = province;
    return;
  }
  if (province != 0)
    m_Moves.Append(new SUnitProv(unit, province, 0));
}

void CAITransportMinister::ClearRecords()
{
  for (SUnitProv* record : m_Moves)
    delete record;
  m_Moves.RemoveAll();
}

// Where the unit is bound: the move posted in this pass if there is one, else its final
// destination while it moves, else 0 for a unit standing still. Later steps thus see a posted move
// before the unit has set off.
int CAITransportMinister::RecordedDestination(CUnit const& unit) const
{
  if (SUnitProv const* record = RecordOf(unit))
    return record->m_nProvince;
  if (unit.IsMoving())
    return IdOf(unit.GetFinalDestination());
  return 0;
}

int CAITransportMinister::MoveArmy(CArmy& army, int province)
{
  CProvince* target = Province(province);
  if (target == nullptr)
    return MOVE_UNREACHABLE;
  // Only a posted move is recorded; after any other result the army still counts as standing.
  int const result = MoveUnit(army, *target, 0);
  if (result == MOVE_POSTED)
    SetRecord(army, province);
  return result;
}

// A fleet that is unloading is refused and keeps its troops. Any other result but a posted move
// hands our armies aboard back to the king, so callers must expect m_Armies to shrink.
int CAITransportMinister::MoveFleetTo(CNavy& navy, int province)
{
  if (IsUnloading(navy))
    return MOVE_CANNOT_MOVE_NOW;
  CProvince* target = Province(province);
  int const result = target != nullptr ? MoveFleet(navy, *target, 0) : static_cast<int>(MOVE_UNREACHABLE);
  if (result == MOVE_POSTED)
    SetRecord(navy, province);
  else
    GiveBackOnBoard(navy);
  return result;
}

// --- terms

int CAITransportMinister::LoadZone(int province)
{
  // The sea where armies board for, or land at, this province; 0 for a sea id, an unknown province
  // or land without a sea beside it. A coast on two seas gives the same one each time, so armies
  // and fleets meet at one stop.
  CProvince const* land = Province(province);
  if (land == nullptr || !IsLandId(province) || land->GetTemplate() == nullptr)
    return 0;
  CProvinceTemplate const* shape = land->GetTemplate();
  // The first sea among the neighbours: the records are read in place, and only an id past
  // the land's is looked up.
  int const seaStart = SeaStart();
  for (int i = 0; i < shape->GetNumberOfAdjacencies(); ++i)
    if (int const neighbour = shape->GetAdjacency(i).neighbour; neighbour >= seaStart && Province(neighbour) != nullptr)
      return neighbour;
  return 0;
}

// A fleet in port counts as lying in its port's loading zone, one at sea in its own province, and
// one without a location gives 0.
int CAITransportMinister::ZoneOf(CUnit const& fleet) const
{
  int const at = IdOf(fleet.GetLocation());
  return IsLandId(at) ? LoadZone(at) : at;
}

bool CAITransportMinister::RouteOpen(int from, int to) const
{
  CProvince const* province = Province(from);
  CCountry* own = Own();
  if (province == nullptr || own == nullptr || !province->HasNavalAccessFrom(*own, to))
    return false;
  // Seas that no sea path joins (an inland sea, another ocean) are 0 apart, as a zone is from
  // itself: a crossing there would leave its army aboard for good.
  return from == to || province->GetNavalDistance(to) > CFixedPoint();
}

// Takes land or sea ids. Land is replaced by its loading zone, and an inland end, whose zone is 0,
// has no route.
bool CAITransportMinister::HasSeaRoute(int from, int to) const
{
  int const a = IsLandId(from) ? LoadZone(from) : from;
  int const b = IsLandId(to) ? LoadZone(to) : to;
  return a > 0 && b > 0 && RouteOpen(a, b);
}

// True while one of our armies is bound for the sea the fleet lies in. The early exit for 0 is
// needed, because standing armies have destination 0 as well and would match.
bool CAITransportMinister::IsLoading(CNavy const& navy) const
{
  int const at = IdOf(navy.GetLocation());
  if (at == 0 || IsLandId(at))
    return false;
  for (CUnit const* army : m_Armies)
    if (RecordedDestination(*army) == at)
      return true;
  return false;
}

// A fleet at sea is unloading once an army aboard has a move of its own or has its target beside
// this sea. MoveFleetTo then holds the fleet, so it does not sail off with troops about to land.
bool CAITransportMinister::IsUnloading(CNavy const& navy) const
{
  int const at = IdOf(navy.GetLocation());
  if (at == 0 || IsLandId(at))
    return false;
  for (CUnit const* unit : navy.GetUnitsOnBoard())
  {
    CArmy const* army = unit->GetArmy();
    if (army == nullptr)
      continue;
    if (RecordedDestination(*army) != 0 || IsAdjacent(at, TargetOf(*army)))
      return true;
  }
  return false;
}

// Finds the stop of this province or, if asked, makes one with no capacity and no demand. Stops
// are heap objects, so a pointer to one stays valid while others are added, until MainLoop deletes
// them all the next time.
CTransportStop* CAITransportMinister::StopAt(int province, bool make)
{
  for (CTransportStop* stop : m_Stops)
    if (stop->province == province)
      return stop;
  if (!make)
    return nullptr;
  auto* stop = new CTransportStop{province, 0, 0};
  m_Stops.Append(stop);
  return stop;
}

CTransportStop const* CAITransportMinister::GetStop(int province) const
{
  for (CTransportStop const* stop : m_Stops)
    if (stop->province == province)
      return stop;
  return nullptr;
}

// Whether the army could be carried at all: some listed fleet has capacity, the target lies on a
// coast, and a sea route joins that coast to where the army is. It does not ask whether the fleets
// have enough room for the whole army.
bool CAITransportMinister::CanAccept(CArmy& army, int target)
{
  int capacity = 0;
  for (CUnit const* fleet : m_Fleets)
    capacity += Transports(*fleet);
  int const zone = LoadZone(target);
  if (capacity <= 0 || zone <= 0)
    return false;
  // An army aboard stands in its fleet's sea zone: the fleet's route decides.
  if (CNavy const* carrier = army.GetLoadedOn())
    return RouteOpen(IdOf(carrier->GetLocation()), zone);
  if (CProvince const* at = army.GetLocation())
  {
    COwnerArea const* area = at->GetOwnerArea();
    if (area == nullptr)
      return false;
    // One coast in the army's own owner area with an open route is enough; HandleArmyOnLand later
    // picks the nearest and marches there.
    for (CProvince const* province : area->GetProvinces())
    {
      CProvinceTemplate const* shape = province->GetTemplate();
      if (shape == nullptr || !shape->IsCoastalLand())
        continue;
      int const from = LoadZone(province->GetID());
      if (from > 0 && RouteOpen(zone, from))
        return true;
    }
    return false;
  }
  return false;
}

// Counts targets, not armies: three armies invading two provinces make 2.
int CAITransportMinister::GetCurrentInvasions() const
{
  std::vector<int> targets;
  for (CUnit const* unit : m_Armies)
    if (CArmy const* army = unit->GetArmy(); army != nullptr && IsInvasionOf(*army))
      if (std::find(targets.begin(), targets.end(), TargetOf(*army)) == targets.end())
        targets.push_back(TargetOf(*army));
  return static_cast<int>(targets.size());
}

// Any crossing to the province counts, whether or not it is marked as an invasion.
bool CAITransportMinister::IsInvading(int province) const
{
  for (CUnit const* unit : m_Armies)
    if (CArmy const* army = unit->GetArmy(); army != nullptr && TargetOf(*army) == province)
      return true;
  return false;
}

bool CAITransportMinister::IsInvadingArea(COwnerArea const* area) const
{
  for (CUnit const* unit : m_Armies)
    if (CArmy const* army = unit->GetArmy(); army != nullptr && TargetOf(*army) > 0)
      if (CProvince const* target = Province(TargetOf(*army)); target != nullptr && target->GetOwnerArea() == area)
        return true;
  return false;
}

// --- fleets

int CAITransportMinister::GetBaseClosestTo(CNavy const& navy) const
{
  // Returns the id of a port for the fleet, or 0 when none is found.
  CCountry* own = Own();
  CProvince const* at = navy.GetLocation();
  if (own == nullptr || at == nullptr)
    return 0;
  // A fleet already in a port held by us or an ally stays there, without any search.
  if (InPort(navy))
  {
    CCountryTag const& controller = at->GetController();
    CDiplomacyStatus const* status = own->GetRelation(controller);
    if (controller == GetCountry() || (status != nullptr && status->HasAlliance()))
      return at->GetID();
  }
  int const zone = ZoneOf(navy);
  int best = 0;
  int bestDistance = 99999999;
  auto consider = [&](CCountry& country) {
    for (int id : country.GetControlledProvinces())
    {
      CProvince const* port = Province(id);
      if (port == nullptr || !port->HasPort())
        continue;
      int const from = LoadZone(id);
      if (from <= 0 || !RouteOpen(from, zone))
        continue;
      int const distance = at->GetNavalDistance(id).GetTruncated();
      // Distances are cut to whole numbers, and on a tie the port found first stays, so our own
      // ports win over allied ones.
      if (distance < bestDistance)
      {
        bestDistance = distance;
        best = id;
      }
    }
  };
  consider(*own);
  // Allied ports are considered only while we are at war.
  if (own->IsAtWar())
  {
    CCountryDataBase* countries = CCountryDataBase::AccessInstance();
    for (int index = 0; index < countries->GetNumberOfCountries(); ++index)
    {
      CCountry* other = countries->FindCountry(index);
      CDiplomacyStatus const* status = other != nullptr && other != own ? own->GetRelation(other->GetTag()) : nullptr;
      if (status != nullptr && status->HasAlliance())
        consider(*other);
    }
  }
  if (best != 0)
    return best;
  // With no port reachable by sea, the home area's best port is named without a check of the
  // route.
  COwnerArea* home = own->GetHomeArea();
  return home != nullptr ? home->GetBestPort() : 0;
}

// Whether the fleet should go home or, if in port, stay there. It is not a pure test: an invading
// army aboard whose morale is low is given back here, so m_Armies can change.
bool CAITransportMinister::ShouldReturnToBase(CNavy& navy)
{
  if (m_Armies.IsEmpty())
    return true;
  if (!navy.HasTroopsOn())
  {
    // An empty fleet goes home when no army is on its way to it and all armies are already aboard
    // some ship.
    if (!IsLoading(navy))
    {
      bool allLoaded = true;
      for (CUnit const* unit : m_Armies)
        allLoaded = allLoaded && unit->GetArmy() != nullptr && unit->GetArmy()->IsLoaded();
      if (allLoaded)
        return true;
    }
  }
  else
  {
    CUnitList const aboard = navy.GetUnitsOnBoard();
    // Troops fighting or already moving off the ship hold the fleet in place, so this is checked
    // for everyone aboard before any reason to return.
    for (CUnit const* unit : aboard)
      if (unit->InCombat() || RecordedDestination(*unit) != 0)
        return false;
    for (CUnit* unit : aboard)
    {
      CArmy* army = unit->GetArmy();
      if (army == nullptr)
        continue;
      // Troops that are not ours, or whose target has no coast, cannot be landed by this minister,
      // so the fleet turns back.
      if (army->GetAgent() != this || LoadZone(TargetOf(*army)) == 0)
        return true;
      if (IsInvasionOf(*army) && army->GetAverageMorale() < CFixedPoint(0.5f))
      {
        GiveBack(*army);
        return true;
      }
    }
    return false;
  }
  int const at = IdOf(navy.GetLocation());
  bool const inPort = InPort(navy);
  if (Transports(navy) > 0 && !inPort)
    for (CUnit const* army : m_Armies)
      if (RecordedDestination(*army) == at)
        return false;
  for (CSubUnit const* ship : navy.GetAISubUnits())
  {
    if (ship->GetStrength() < CFixedPoint(0.33f))
      return true;
    CFixedPoint const normal = ship->GetDefaultMorale();
    // The two limits differ so that fleets don't shuttle. With a default morale of 3, a ship at
    // sea turns home below about 1.98, but once in port it stays until it is back at 3.
    if (inPort ? ship->GetMorale() < normal : ship->GetMorale() < normal * 0.66f)
      return true;
  }
  if (inPort)
    return false;
  CCountry* own = Own();
  CProvince const* here = navy.GetLocation();
  if (own == nullptr || here == nullptr)
    return false;
  // An empty, sound fleet at sea leaves a coast where a country we are at war with holds land and
  // neither we nor a friend do.
  bool hostile = false;
  bool friendly = false;
  for (CProvince* neighbour : frontmap::Neighbours(*here))
  {
    if (!IsLandId(neighbour->GetID()) || !HasOwner(*neighbour))
      continue;
    CCountryTag const& controller = neighbour->GetController();
    if (controller.IsCountry() && controller != GetCountry())
      if (CDiplomacyStatus const* status = own->GetRelation(controller); status != nullptr && status->GetWar() != nullptr)
        hostile = true;
    if (controller == GetCountry() || own->IsFriend(controller))
      friendly = true;
  }
  return hostile && !friendly;
}

// An escort goes home as soon as we are at peace. In war it stays while it is sailing, while a
// transport unloads beside it, or while a loaded transport is on its way to its sea.
bool CAITransportMinister::ShouldReturnAttackFleet(CUnit const& escort) const
{
  CCountry const* own = Own();
  if (own == nullptr || !own->IsAtWar())
    return true;
  if (RecordedDestination(escort) != 0)
    return false;
  int const at = IdOf(escort.GetLocation());
  for (CUnit const* unit : m_Fleets)
  {
    CNavy const* fleet = unit->GetNavy();
    if (fleet == nullptr)
      continue;
    if (IdOf(fleet->GetLocation()) == at && IsUnloading(*fleet))
      return false;
    if (RecordedDestination(*fleet) == at && fleet->HasTroopsOn())
      return false;
  }
  return true;
}

// Joins idle fleets of ours in the same province into this one. Escorts and moving fleets stay
// apart, and nothing is merged during combat.
void CAITransportMinister::TryMergeInProv(CNavy& navy)
{
  CProvince* at = navy.GetLocation();
  if (at == nullptr || at->HasCombat() || IsEscort(navy) || RecordedDestination(navy) != 0)
    return;
  CUnitList taken;
  CStackedCopy<CUnit*> const fleets(m_Fleets);
  for (CUnit* unit : fleets)
  {
    CNavy* other = unit->GetNavy();
    if (other == nullptr || other == &navy || other->GetLocation() != at || RecordedDestination(*other) != 0 ||
        IsEscort(*other) || (other->HasTroopsOn() && navy.HasTroopsOn()))
      continue;
    // Fleets whose most damaged ships differ in strength are not joined, which keeps damaged
    // fleets apart from sound ones.
    CSubUnit const* mine = navy.GetMostDamagedSubUnitAI();
    CSubUnit const* theirs = other->GetMostDamagedSubUnitAI();
    if (mine != nullptr && theirs != nullptr && mine->GetStrength() != theirs->GetStrength())
      continue;
    taken.Append(other);
  }
  if (taken.IsEmpty())
    return;
  for (CUnit* unit : taken)
    m_Fleets.Remove(unit);
  CUnitList joining = taken;
  MergeTheseUnits(navy, &joining, false);
  // Listed again until the merge has run.
  for (CUnit* unit : taken)
    if (IdOf(unit->GetLocation()) != 0 && !m_Fleets.Contains(unit))
      m_Fleets.Append(unit);
}

// Gives the location of a standing fleet that has capacity, not the fleet itself, and 0 if there
// is none. CountCapacity sends fleets without transports there.
int CAITransportMinister::FindTransportFleet() const
{
  CUnit const* best = nullptr;
  int bestRatio = -10000;
  for (CUnit const* fleet : m_Fleets)
  {
    int const ships = fleet->GetNumAISubUnits();
    if (ships == 0 || Transports(*fleet) == 0 || RecordedDestination(*fleet) != 0)
      continue;
    int transports = 0;
    for (CSubUnit const* ship : fleet->GetAISubUnits())
      transports += IsTransportShip(ship) ? 1 : 0;
    int const ratio = transports / ships;
    if (ratio > bestRatio)
    {
      bestRatio = ratio;
      best = fleet;
    }
  }
  return best != nullptr ? IdOf(best->GetLocation()) : 0;
}

// Moves up to n transport ships into a new fleet at the same place, with a matching share of the
// escorts. The original fleet keeps its identity, so callers go on giving it orders.
void CAITransportMinister::SplitFleet(CNavy& navy, int n)
{
  CAIKing* king = GetKing();
  if (king == nullptr || n <= 0 || navy.GetLocation() == nullptr)
    return;
  CID const id = CReferenceObject::GetUniqueID();
  king->CreateFleetProperly(id, navy.GetLocation());
  // The new fleet is known only by its id for now; AdoptCreated takes it in once an object with
  // that id exists.
  m_FleetsBeingCreated.Append(id);
  // Saved because n is counted down to 0 below, while the sharing of escorts needs the full
  // number.
  int const asked = n;
  int const rest = navy.GetNumAISubUnits() - asked;
  std::vector<CSubUnit*> escorts;
  CList<CSubUnit*> const ships = navy.GetAISubUnits();
  for (CSubUnit* ship : ships)
  {
    if (n <= 0)
      break;
    if (IsTransportShip(ship))
    {
      king->AssignSubUnitProperly(id, ship);
      --n;
    }
    else
      escorts.push_back(ship);
  }
  // Escorts shared in proportion; with nothing left to weigh against, none moves.
  if (rest <= 0)
    return;
  // Each escort goes where the filled share is smaller, the old fleet first on a tie. With 10
  // ships and 4 asked, rest is 6: the first escort stays (0/6 against 0/4), the second moves (1/6
  // > 0/4), the third stays (1/6 < 1/4) and the fourth moves (2/6 > 1/4).
  int kept = 0;
  int moved = 0;
  for (CSubUnit* ship : escorts)
  {
    if (static_cast<float>(kept) / static_cast<float>(rest) > static_cast<float>(moved) / static_cast<float>(asked))
    {
      king->AssignSubUnitProperly(id, ship);
      ++moved;
    }
    else
      ++kept;
  }
}

// --- the day

void CAITransportMinister::NotifyTick()
{
  // Cleared before the pass, so that units that set off earlier are judged by their real movement
  // and not by an old order.
  ClearRecords();
  MainLoop();
  Tick(1);
}

void CAITransportMinister::AdoptCreated()
{
  // Most days nothing is being created: the lists are not copied for nothing.
  if (m_FleetsBeingCreated.IsEmpty() && m_ArmiesBeingCreated.IsEmpty())
    return;
  // Ids whose object does not exist yet stay listed and are tried again the next day. The loops
  // walk copies because entries are removed on the way.
  CList<CID> const fleets = m_FleetsBeingCreated;
  for (CID const& id : fleets)
    if (auto* navy = dynamic_cast<CNavy*>(CReferenceObject::GetObjectFromID(id)))
    {
      m_FleetsBeingCreated.Remove(id);
      if (!m_Fleets.Contains(navy))
        AssignFleet(*navy);
    }
  CList<SCreatingArmyStructure> const armies = m_ArmiesBeingCreated;
  for (SCreatingArmyStructure const& entry : armies)
    if (auto* army = dynamic_cast<CArmy*>(CReferenceObject::GetObjectFromID(entry.id)))
    {
      // The crossing is set before the army is listed, so later steps of this pass already find
      // its target.
      SetTransport(*army, entry.target, entry.invasion, army->GetStagingProvince());
      m_ArmiesBeingCreated.Remove(entry);
      AssignArmy(*army);
    }
}

void CAITransportMinister::MainLoop()
{
  AdoptCreated();
  // With no fleet left nothing can be carried, so all armies go back and the day ends here.
  if (m_Fleets.IsEmpty())
  {
    CStackedCopy<CUnit*> const armies(m_Armies);
    for (CUnit* unit : armies)
      if (CArmy* army = unit->GetArmy())
        GiveBack(*army);
    return;
  }
  // Capacity and demand are counted afresh every day; the old stops must go first, or the new sums
  // would be added to them.
  for (CTransportStop* stop : m_Stops)
    delete stop;
  m_Stops.RemoveAll();
  if (CAIKing* king = GetKing())
  {
    CList<CUnit*> const escorts = m_Escorts;
    for (CUnit* unit : escorts)
      if (CNavy* navy = unit->GetNavy(); navy != nullptr && ShouldReturnAttackFleet(*navy))
        king->AssignFleet(*navy);
  }
  if (!IsStarted())
    return;
  // The king lists an escort among the fleets too (its agent is this minister), so an escort
  // going home may have taken the last fleet with it: then there is nothing to merge.
  if (!m_Fleets.IsEmpty())
    if (CNavy* first = m_Fleets.GetHeadData()->GetNavy())
      TryMergeInProv(*first);
  CheckRoutes();
  CountCapacity();
  HandleArmies();
  SupplyStops();
  BoardArmies();
}

// Finds fleets whose way has closed, by lost access or for want of a sea path, and stops them.
// Loaded fleets standing in port are first sent out to the port's loading zone.
void CAITransportMinister::CheckRoutes()
{
  CStackedCopy<CUnit*> const fleets(m_Fleets);
  for (CUnit* unit : fleets)
  {
    CNavy* navy = unit->GetNavy();
    if (navy == nullptr || navy->GetLocation() == nullptr)
      continue;
    int b = IdOf(navy->GetLocation());
    if (InPort(*navy))
    {
      b = LoadZone(b);
      if (navy->HasTroopsOn() && RecordedDestination(*navy) == 0 && b > 0)
        MoveFleetTo(*navy, b);
    }
    // The recorded destination comes first; for a standing fleet the first army aboard with a
    // coastal target decides. A fleet sent out just above has its own zone recorded, so its way to
    // the target is examined on a later day.
    int c = RecordedDestination(*navy);
    if (c == 0)
      for (CUnit const* aboard : navy->GetUnitsOnBoard())
        if (CArmy const* army = aboard->GetArmy(); army != nullptr && LoadZone(TargetOf(*army)) > 0)
        {
          c = LoadZone(TargetOf(*army));
          break;
        }
    // A fleet already in the right zone needs no route. A destination in port is turned into its
    // sea zone, since routes are asked between seas.
    if (b > 0 && c > 0 && b != c)
    {
      if (IsLandId(c))
        c = LoadZone(c);
      if (!RouteOpen(b, c))
      {
        // The halted fleet stays listed, but our armies aboard return to the king, who may find
        // them other work.
        Post(new CCancelMovementCommand(navy));
        GiveBackOnBoard(*navy);
      }
    }
  }
}

// Enters each fleet's capacity at the sea where it can load, and sends home those that should not
// serve. Fleets in combat are left out for the day.
void CAITransportMinister::CountCapacity()
{
  CStackedCopy<CUnit*> const fleets(m_Fleets);
  for (CUnit* unit : fleets)
  {
    CNavy* navy = unit->GetNavy();
    if (navy == nullptr || navy->InCombat() || navy->GetLocation() == nullptr)
      continue;
    // A sailing fleet counts at its destination. If that is a port it gets a stop of its own,
    // which no army uses, because demand is entered under sea zones.
    int b = RecordedDestination(*navy);
    if (b == 0)
    {
      // Ships that carry nobody add nothing to any stop; they sail to a transport fleet, where
      // TryMergeInProv can join them.
      if (Transports(*navy) == 0)
      {
        if (int const best = FindTransportFleet(); best != 0 && best != IdOf(navy->GetLocation()))
          MoveFleetTo(*navy, best);
        continue;
      }
      if (InPort(*navy))
      {
        // For a fleet in port a true answer means staying there, so it gets no order and its
        // capacity is not counted.
        if (ShouldReturnToBase(*navy))
          continue;
        b = LoadZone(IdOf(navy->GetLocation()));
        if (b <= 0)
          continue;
        MoveFleetTo(*navy, b);
      }
      else
      {
        // At sea the same answer sends the fleet to a port, and it adds no capacity even if no
        // port is found.
        if (ShouldReturnToBase(*navy))
        {
          if (int const home = GetBaseClosestTo(*navy); home != 0 && home != IdOf(navy->GetLocation()))
            MoveFleetTo(*navy, home);
          continue;
        }
        b = IdOf(navy->GetLocation());
      }
    }
    StopAt(b, true)->capacity += Transports(*navy);
  }
}

// Sorts out armies whose crossing has lost its point and passes the rest on by whether they are at
// sea or on land.
void CAITransportMinister::HandleArmies()
{
  CCountry* own = Own();
  std::vector<CArmy*> giveBack;
  CStackedCopy<CUnit*> const armies(m_Armies);
  for (CUnit* unit : armies)
  {
    CArmy* army = unit->GetArmy();
    if (army == nullptr || own == nullptr)
      continue;
    int const target = TargetOf(*army);
    CProvince* goal = Province(target);
    bool wanted = goal != nullptr && own->HaveAccess(goal);
    // An invasion makes sense only while the target is under siege or held by an enemy; once it is
    // neither, the army is given back.
    if (wanted && IsInvasionOf(*army))
      wanted = goal->HasSiege() || (goal->GetController().IsCountry() && own->IsEnemy(goal->GetController()));
    if (!wanted)
    {
      giveBack.push_back(army);
      continue;
    }
    if (army->IsLoaded())
      HandleLoadedArmy(*army, target, giveBack);
    else if (army->IsRetreating())
      giveBack.push_back(army);
    else
      HandleArmyOnLand(*army, target, giveBack);
  }
  // Handed back after the loop. The list is asked again because a failed MoveFleetTo may already
  // have returned an army that is also noted here.
  for (CArmy* army : giveBack)
    if (m_Armies.Contains(army))
      GiveBack(*army);
}

// Brings an army aboard to its target: the fleet sails to the loading zone beside it, and once
// there the army lands. An army fighting or moving, or one on a sailing ship, is left until a
// later day.
void CAITransportMinister::HandleLoadedArmy(CArmy& army, int target, std::vector<CArmy*>& giveBack)
{
  if (army.InCombat() || RecordedDestination(army) != 0)
    return;
  int const zone = LoadZone(target);
  CNavy* ship = army.GetLoadedOn();
  if (zone <= 0 || ship == nullptr || RecordedDestination(*ship) != 0)
    return;
  int const at = IdOf(ship->GetLocation());
  CCountry* own = Own();
  // Any sea beside the target serves to land: a fleet there counts as unloading and would
  // otherwise wait forever for the first sea beside the target.
  if (at != zone && !IsAdjacent(at, target))
  {
    if (IsUnloading(*ship) || IsLoading(*ship))
      return;
    // Sailing waits for an army beside this sea with the same target if it fits with room to
    // spare. With capacity 10 and 4 used, 6 are free: an army of 5 is waited for, one of 6 is not.
    int const free = ship->GetTPC() - ship->GetUsedTPC();
    for (CUnit const* other : m_Armies)
      if (other != &army && other->GetArmy() != nullptr && TargetOf(*other->GetArmy()) == target &&
          other->GetLocation() != nullptr && IsAdjacent(at, IdOf(other->GetLocation())) &&
          free > other->GetNumAISubUnits())
        return;  // waits for the army beside it
    if (IsInvasionOf(army))
      if (CAIKing* king = GetKing())
        if (CNavy* escort = king->RequestAttackFleet(at); escort != nullptr && AcceptUnit(*escort))
        {
          // Accepting the escort put it among the transport fleets; it moves to m_Escorts so that
          // its ships are not counted or merged as transports.
          m_Fleets.Remove(escort);
          if (!m_Escorts.Contains(escort))
            m_Escorts.Append(escort);
          if (CProvince* sea = Province(zone))
            if (MoveUnit(*escort, *sea, 0) == MOVE_POSTED)
              SetRecord(*escort, zone);
        }
    MoveFleetTo(*ship, zone);
    return;
  }
  CProvince* goal = Province(target);
  // Beside the target but unable to land there, the army is given back rather than kept at sea.
  if (goal == nullptr || !ship->CanUnLoad(goal))
  {
    giveBack.push_back(&army);
    return;
  }
  // If no enemy holds the target, the army lands at once, without weighing strengths.
  CCountry const* holder = goal->GetController().IsCountry() ? goal->GetController().GetCountry() : nullptr;
  if (holder == nullptr || own == nullptr || !holder->IsEnemy(GetCountry()))
  {
    MoveArmy(army, target);
    return;
  }
  // The target itself is tried first, then land beside it that the ship can also unload to; the
  // first one weak enough is taken.
  std::vector<CProvince*> candidates{goal};
  for (CProvince* neighbour : frontmap::Neighbours(*Province(at)))
    if (neighbour != goal && IsLandId(neighbour->GetID()) && IsAdjacent(neighbour->GetID(), target) &&
        ship->CanUnLoad(neighbour))
      candidates.push_back(neighbour);
  for (CProvince* landing : candidates)
  {
    // Strengths are counts of units. Our own and allied armies standing at the landing place count
    // for us, and countries that are neither allied nor hostile count for nobody.
    int ownStrength = army.GetNumAISubUnits();
    int enemyStrength = 0;
    for (CUnit const* unit : landing->GetUnits())
    {
      if (!unit->IsArmy() || unit == &army)
        continue;
      CDiplomacyStatus const* status = own->GetRelation(unit->GetCountry());
      if (unit->GetCountry() == GetCountry() || (status != nullptr && status->HasAlliance()))
        ownStrength += unit->GetNumSubUnits();
      else if (own->IsEnemy(unit->GetCountry()))
        enemyStrength += unit->GetNumSubUnits();
    }
    // In an invasion, every other army of ours at sea with the same target is added, so a force
    // split over several ships is judged as a whole.
    if (IsInvasionOf(army))
      for (CUnit const* unit : m_Armies)
        if (unit != &army && unit->GetArmy() != nullptr && unit->GetArmy()->IsLoaded() &&
            TargetOf(*unit->GetArmy()) == target)
          ownStrength += unit->GetNumAISubUnits();
    // The enemy must be fewer than one and a half times our number: 8 of ours land against 11, but
    // not against 12.
    if (static_cast<float>(enemyStrength) < 1.5f * static_cast<float>(ownStrength))
    {
      MoveArmy(army, landing->GetID());
      return;
    }
  }
  giveBack.push_back(&army);
}

// Gets an army on land to a coast from which its target can be reached, and enters its size as
// demand at that coast's loading zone. It is counted while still marching, so ships can sail to
// meet it.
void CAITransportMinister::HandleArmyOnLand(CArmy& army, int target, std::vector<CArmy*>& giveBack)
{
  int const zone = LoadZone(target);
  CProvince* at = army.GetLocation();
  CProvince* goal = Province(target);
  // Land under the same owner area needs no ship: the army walks, and the move is recorded for the
  // test below.
  if (at != nullptr && RecordedDestination(army) == 0 && goal != nullptr && at->GetOwnerArea() != nullptr &&
      at->GetOwnerArea() == goal->GetOwnerArea())
    MoveArmy(army, target);
  int d = 0;
  if (int const recorded = RecordedDestination(army); recorded != 0)
  {
    // An army bound for a sea is already boarding, and one bound inland will not board where it is
    // going; neither asks for capacity.
    if (!IsLandId(recorded) || LoadZone(recorded) == 0)
      return;
    d = recorded;
  }
  else if (zone > 0 && (LoadZone(IdOf(at)) == 0 || !RouteOpen(zone, LoadZone(IdOf(at)))))
  {
    COwnerArea* area = at != nullptr ? at->GetOwnerArea() : nullptr;
    if (area == nullptr)
    {
      giveBack.push_back(&army);
      return;
    }
    // The search covers the army's own area and the neighbouring ones it may enter. Access is
    // tested on the first province of an area and taken to hold for the rest of it.
    std::vector<COwnerArea*> areas{area};
    for (SNeighbourArea const& next : area->GetNeighbours())
      if (next.pArea != nullptr && !next.pArea->GetProvinces().IsEmpty() &&
          army.HaveAccess(next.pArea->GetProvinces().GetHeadData()))
        areas.push_back(next.pArea);
    CProvince* nearest = nullptr;
    float best = 100000.0f;
    for (COwnerArea* candidate : areas)
      for (CProvince* province : candidate->GetProvinces())
      {
        int const from = LoadZone(province->GetID());
        if (from <= 0 || !RouteOpen(zone, from))
          continue;
        // Distance is measured from where the army stands, and only coasts with an open route from
        // the target's zone compete.
        float const distance = at->GetDistance(province).Get();
        if (distance < best)
        {
          best = distance;
          nearest = province;
        }
      }
    if (nearest != nullptr)
    {
      int const result = MoveArmy(army, nearest->GetID());
      // Already being there is fine; any other refusal means the coast is out of reach, and the
      // army goes back.
      if (result != MOVE_POSTED && result != MOVE_NOTHING_TO_DO)
      {
        giveBack.push_back(&army);
        return;
      }
      d = nearest->GetID();
    }
    else
      d = IdOf(at);
  }
  else
    d = IdOf(at);
  // One unit of demand for each subunit, so an army of 6 adds 6. An inland army that found no
  // coast has no zone and is given back.
  if (int const from = LoadZone(d); from > 0)
    StopAt(from, true)->demand += army.GetNumAISubUnits();
  else
    giveBack.push_back(&army);
}

// Sends each stop that lacks capacity one fleet from elsewhere. Only empty, standing fleets that
// no army is boarding are taken, and only out of what their own stop has to spare.
void CAITransportMinister::SupplyStops()
{
  CList<CTransportStop*> const stops = m_Stops;
  for (CTransportStop* stop : stops)
  {
    if (stop->capacity >= stop->demand)
      continue;
    int const need = stop->demand - stop->capacity;
    int const place = stop->province;
    CNavy* chosen = nullptr;
    CTransportStop* from = nullptr;
    int chosenSpare = 0;
    float best = 10000000.0f;
    CStackedCopy<CUnit*> const fleets(m_Fleets);
    for (CUnit* unit : fleets)
    {
      CNavy* navy = unit->GetNavy();
      if (navy == nullptr || navy->GetLocation() == nullptr || RecordedDestination(*navy) != 0 || IsLoading(*navy) ||
          navy->HasTroopsOn() || IdOf(navy->GetLocation()) == place)
        continue;
      // Asked without making a stop: a fleet that CountCapacity left out, for instance one going
      // home, may have none and then spares nothing.
      CTransportStop* own = StopAt(ZoneOf(*navy), false);
      int const spare = own != nullptr ? own->capacity - own->demand : 0;
      if (spare <= 0 || ShouldReturnToBase(*navy) || !RouteOpen(place, ZoneOf(*navy)))
        continue;
      float score = navy->GetLocation()->GetNavalDistance(place).Get();
      // Covering the whole need halves the distance. For a need of 6, a fleet sparing 8 at
      // distance 100 scores 50 and beats one sparing 3 at distance 60.
      if (spare >= need)
        score *= 0.5f;
      if (score < best)
      {
        best = score;
        chosen = navy;
        from = own;
        chosenSpare = spare;
      }
    }
    if (chosen == nullptr)
      continue;
    // With need 4, spare 6 and a fleet carrying 10, the share is 4: SplitFleet is asked to leave 6
    // behind, and 4 are booked as sailing.
    int const share = std::min(chosenSpare, need);
    int const carried = Transports(*chosen);
    if (carried > share)
      SplitFleet(*chosen, carried - share);
    int const sailing = std::min(carried, share);
    // Booked before the fleet arrives, so later stops in this loop no longer count what has just
    // been promised away.
    stop->capacity += sailing;
    from->capacity -= sailing;
    MoveFleetTo(*chosen, place);
  }
}

// Puts waiting armies aboard fleets in their zone. An army too large for the stop's capacity is
// divided, and one that cannot board yet simply waits for another day.
void CAITransportMinister::BoardArmies()
{
  CAIKing* king = GetKing();
  CStackedCopy<CUnit*> const armies(m_Armies);
  for (CUnit* unit : armies)
  {
    CArmy* army = unit->GetArmy();
    if (army == nullptr || !m_Armies.Contains(army) || RecordedDestination(*army) != 0 || army->IsLoaded() ||
        army->InCombat() || army->IsRetreating())
      continue;
    int const target = TargetOf(*army);
    int const at = IdOf(army->GetLocation());
    int const zone = LoadZone(at);
    // An army standing on its target has arrived, and one away from any coast cannot board; both
    // go back to the king.
    if (at == target || zone == 0)
    {
      GiveBack(*army);
      continue;
    }
    CTransportStop const* stop = GetStop(zone);
    int const room = stop != nullptr ? stop->capacity : 0;
    if (room > 0 && room < army->GetNumAISubUnits() && king != nullptr)
    {
      CID const id = CReferenceObject::GetUniqueID();
      king->CreateArmyProperly(id, army->GetLocation());
      // The part split off keeps the same target and purpose, and AdoptCreated sets them on the
      // new army once it exists.
      m_ArmiesBeingCreated.Append({id, target, IsInvasionOf(*army)});
      // With 9 subunits and room for 5, the last 4 move to the new army. The loop relies on each
      // call lowering the army's own count at once; otherwise it would not end.
      while (army->GetNumAISubUnits() > room)
        king->AssignSubUnitProperly(id, army->GetAISubUnits().GetTailData());
    }
    // Reached when the stop has no capacity at all or there is no king to divide the army.
    if (army->GetNumAISubUnits() > room)
      continue;
    for (CUnit* candidate : m_Fleets)
    {
      CNavy* navy = candidate->GetNavy();
      if (navy == nullptr || IdOf(navy->GetLocation()) != zone || RecordedDestination(*navy) != 0 || !navy->CanLoad(army))
        continue;
      // A fleet should serve one target at a time. It is passed over if an army with another
      // target is heading into this sea or is moving while loaded on it.
      bool claimed = false;
      for (CUnit const* other : m_Armies)
      {
        if (other == army || other->GetArmy() == nullptr || TargetOf(*other->GetArmy()) == target)
          continue;
        int const going = RecordedDestination(*other);
        if (going == zone || (going != 0 && other->GetArmy()->GetLoadedOn() == navy))
          claimed = true;
      }
      if (claimed)
        continue;
      // Boarding is a move into the sea zone. Once recorded, it makes IsLoading true for the
      // fleets there, which keeps them from being sent away.
      MoveArmy(*army, zone);
      break;
    }
  }
}

// --- what the minister hears of its own units

void CAITransportMinister::NotifyArmyMoved(CArmy& army)
{
  // Acts only on an army of ours that has finished its move; between two legs of a longer march
  // there is nothing to do.
  if (!IsStarted() || army.GetAgent() != this || RecordedDestination(army) != 0)
    return;
  int const target = TargetOf(army);
  int const zone = LoadZone(target);
  if (zone > 0 && IdOf(army.GetLocation()) != target)
  {
    CNavy* ship = army.GetLoadedOn();
    // Reaching a coast on land is only half the way: BoardArmies takes the army aboard during a
    // later daily pass.
    if (ship == nullptr)
      return;
    if (IdOf(ship->GetLocation()) != zone && !IsUnloading(*ship))
    {
      // The army has just boarded. Room it does not need is split off first, so that capacity
      // stays behind for other armies instead of sailing along.
      if (int const spare = ship->GetTPC() - ship->GetUsedTPC(); spare > 0)
        SplitFleet(*ship, spare);
      MoveFleetTo(*ship, zone);
    }
    return;
  }
  // Reached on arrival at the target, or when the target has no loading zone; in both cases the
  // minister's work is done.
  GiveBack(army);
}

// When a fleet of ours ends its voyage in port, sound ships are split from damaged ones, so
// repairs don't hold up the whole fleet. At sea or in port, idle fleets lying together are then
// merged.
void CAITransportMinister::NotifyFleetMoved(CNavy& navy)
{
  if (navy.GetAgent() != this || RecordedDestination(navy) != 0)
    return;
  if (InPort(navy) && navy.GetLocation() != nullptr)
  {
    CAIKing* king = GetKing();
    CID id;
    int left = navy.GetNumAISubUnits();
    CList<CSubUnit*> const ships = navy.GetAISubUnits();
    for (CSubUnit* ship : ships)
    {
      // One ship must remain, or the old fleet would be left empty. Of 5 sound ships 4 leave; with
      // 2 damaged among 5, the 3 sound ones leave.
      if (left <= 1 || king == nullptr)
        break;
      if (!(ship->GetStrength() > CFixedPoint(0.33f)))
        continue;
      // The new fleet is ordered only when a first ship qualifies, so a wholly damaged fleet
      // creates nothing.
      if (id.IsNull())
      {
        id = CReferenceObject::GetUniqueID();
        king->CreateFleetProperly(id, navy.GetLocation());
        m_FleetsBeingCreated.Append(id);
      }
      king->AssignSubUnitProperly(id, ship);
      --left;
    }
  }
  TryMergeInProv(navy);
}
