/*
 * Keeps one front's books: which provinces name it, which armies and reserves it holds, which
 * moves it has planned, and how strong the enemy across its border is. Provinces enter through
 * AddProvince, which ties a record to the province's own front field, and the paths that let a
 * province go undo both. NotifyTick drives the rest through MainLoop: stored moves are settled
 * first, then armies ordered earlier are taken in, then deployment, assaults, offensives and siege
 * merging run in that order. The enemy count is a stored number that the queries read back, so it
 * is as fresh as the last walk over the borders. Lists that a call might change are walked through
 * copies.
 */
#include "game/ai/front.h"

#include <algorithm>

#include "engine/foundation/referenceobject.h"
#include "game/ai/aiking.h"
#include "game/ai/frontmap.h"
#include "game/ai/frontprovince.h"
#include "game/country/country.h"
#include "game/diplomacy/diplomacystatus.h"
#include "game/map/ownerarea.h"
#include "game/map/province.h"
#include "game/map/provincetemplate.h"
#include "game/military/subunit.h"
#include "game/military/unit.h"
#include "game/military/unitorders.h"
#include "game/state/gamestate.h"
#include "game/state/qrvai.h"

using frontmap::IsOwned;
using frontmap::Neighbours;
using frontmap::Province;

namespace frontmap
{
// Null without a game state and for ids below 1 or past the province range, so 0 can stand for "no
// province" and callers need just one null test.
CProvince* Province(int id)
{
  CCurrentGameState const* state = CCurrentGameState::GetInstance();
  return state != nullptr && id > 0 && id < state->GetMaxNumberOfProvinces() ? state->GetProvince(id) : nullptr;
}

std::vector<CProvince*> const& Neighbours(CProvince const& province)
{
  return province.GetPassableNeighbours();
}

std::vector<CProvince*> const& LandNeighbours(CProvince const& province)
{
  return province.GetPassableLandNeighbours();
}

bool IsOwned(CProvince const& province)
{
  return province.GetOwner().IsCountry();
}
} // namespace frontmap

namespace
{
// Shared by all fronts and raised in AddProvince when a new record is made. It does not fall when
// a province leaves, so two equal readings mean that no province was given to a front in between.
std::uint64_t s_nNamings = 0;
} // namespace

CFront::CFront(CAIKing& king) : CAIPlan(king) {}

CFront::~CFront()
{
  // The field is cleared just where it still names this front: another front's AddProvince may
  // have pointed it at itself since, and clearing it then would cut that front off from its
  // province.
  for (CFrontProvince* record : m_Provinces)
  {
    if (CProvince* province = record->GetProvince(); province != nullptr && province->GetFront() == this)
      province->SetFront(nullptr);
    delete record;
  }
  m_Provinces.RemoveAll();
  DeleteTargets();
  for (SUnitProv* move : m_Moves)
    delete move;
  m_Moves.RemoveAll();
}

// The front comes back without provinces or armies. MainLoop skips its planning while the province
// list is empty, so the caller can fill it at leisure before the first tick.
CFront* CFront::Open(CAIKing& king, COwnerArea* area)
{
  auto* front = new CFront(king);
  front->Create(king);
  king.AddAgent(*front);
  front->Start();
  front->SetOwnerArea(area);
  king.GetFrontList().Append(front);
  return front;
}

// --- life cycle

void CFront::Start()
{
  CAIPlan::Start();
  SetValue(1000.0f);
  Tick(1);
}

void CFront::NotifyTick()
{
  // The flag spans the scheduling of the next tick as well, so code called from within either step
  // sees the front as busy.
  m_bBusy = true;
  int const days = MainLoop();
  Tick(days);
  m_bBusy = false;
}

void CFront::Cleanup()
{
  if (CAIKing* king = GetKing())
    king->GetFrontList().Remove(this);
  // Each record leaves the list before its province is touched and before it is deleted, so the
  // list does not hold a deleted record at any point.
  while (!m_Provinces.IsEmpty())
  {
    CFrontProvince* record = m_Provinces.GetHeadData();
    m_Provinces.RemoveHead();
    if (CProvince* province = record->GetProvince(); province != nullptr && province->GetFront() == this)
      province->SetFront(nullptr);
    delete record;
  }
  DeleteTargets();
  for (SUnitProv* move : m_Moves)
    delete move;
  m_Moves.RemoveAll();
  m_Reserves.RemoveAll();
  CAIAgent::Cleanup();
}

void CFront::Kill()
{
  if (CAIKing* king = GetKing())
    king->GetFrontList().Remove(this);
  CAIPlan::Kill();
}

void CFront::JoinFront(CFront& other)
{
  // Joining a front to itself must stop here: the loop below takes records off one list while
  // AddProvince appends to the other, and with a single list it would never run empty.
  if (&other == this || other.GetCountry() != GetCountry())
    return;
  // Records are not moved but made anew by AddProvince, so strengths and defenders noted in the
  // old ones are lost. Provinces go first because AssignArmy tests an army's destination against
  // this front's provinces: an army marching to a province just taken over may march on.
  while (!other.m_Provinces.IsEmpty())
  {
    CFrontProvince* record = other.m_Provinces.GetHeadData();
    other.m_Provinces.RemoveHead();
    if (CProvince* province = record->GetProvince())
    {
      province->SetFront(nullptr);
      AddProvince(*province);
    }
    delete record;
  }
  // Ids whose object no longer exists are left behind, and an id already held is not added twice.
  for (CID const& id : other.m_Reserves)
    if (CReferenceObject::GetObjectFromID(id) != nullptr && !m_Reserves.Contains(id))
      m_Reserves.Append(id);
  // Walked as a copy, because handing an army over may take it off the other front's list during
  // the loop.
  CUnitList const armies = other.m_Armies;
  for (CUnit* unit : armies)
    if (CArmy* army = unit->GetArmy())
      AssignArmy(*army);
  // Cancelled last, once its provinces, reserves and armies have been handed on.
  other.Cancel();
  if (!m_Provinces.IsEmpty())
    if (CProvince* first = m_Provinces.GetHeadData()->GetProvince())
      SetOwnerArea(first->GetOwnerArea());
}

void CFront::SetOwnerArea(COwnerArea* area)
{
  // The serial is noted now, while the area exists. Later the pointer may outlive the area, and
  // MadeForArea hands both to IsLive instead of reading through the pointer.
  m_pOwnerArea = area;
  m_nOwnerAreaSerial = area != nullptr ? area->GetSerial() : 0;
}

COwnerArea const* CFront::MadeForArea() const
{
  return m_pOwnerArea != nullptr && COwnerArea::IsLive(m_pOwnerArea, m_nOwnerAreaSerial) ? m_pOwnerArea : nullptr;
}

// --- provinces

CFrontProvince* CFront::AddProvince(CProvince& province)
{
  // Adding a province twice is harmless: the first record stays with its contents and the naming
  // count does not move.
  if (CFrontProvince* record = GetFrontProvince(province.GetID()))
    return record;
  auto* record = new CFrontProvince(province.GetID());
  m_Provinces.Append(record);
  province.SetFront(this);
  ++s_nNamings;
  return record;
}

std::uint64_t CFront::GetNamings()
{
  return s_nNamings;
}

bool CFront::RemoveProvince(int id)
{
  for (auto it = m_Provinces.GetHead(); it.IsValid(); ++it)
    if (it.GetData()->GetID() == id)
    {
      // The record is fetched before its list entry goes, and the method returns at once, as the
      // iterator cannot be used after the removal.
      CFrontProvince* record = it.GetData();
      m_Provinces.Remove(it);
      if (CProvince* province = record->GetProvince(); province != nullptr && province->GetFront() == this)
        province->SetFront(nullptr);
      delete record;
      return true;
    }
  return false;
}

// --- armies

bool CFront::AssignArmy(CArmy& army)
{
  // A missing destination counts as one outside the front. A retreating army is left to finish its
  // retreat.
  if (army.IsMoving() && !army.IsRetreating())
  {
    CProvince const* destination = army.GetFinalDestination();
    if (destination == nullptr || GetFrontProvince(destination->GetID()) == nullptr)
      Post(new CCancelMovementCommand(&army));
  }
  AcceptUnit(army);
  return true;
}

void CFront::DetachArmy(CArmy& army)
{
  // Province 0 erases the army's stored move. Together with the defender lists below, this clears
  // the references the front and its province records keep to the army, which matters if the army
  // is about to be deleted.
  SetMoving(army, 0, 0);
  m_Armies.Remove(&army);
  m_Reserves.Remove(army.GetID());
  for (CFrontProvince* record : m_Provinces)
    record->m_Defenders.Remove(&army);
}

CID CFront::CreateNewArmy(int province, CCountry*)
{
  // The id is fixed before the army exists, so the front can remember it and look the army up in
  // MainLoop. Without a king nothing is ordered, and the id is dropped there when no army answers
  // to it.
  CID const id = CReferenceObject::GetUniqueID();
  if (CAIKing* king = GetKing())
    king->CreateArmyProperly(id, Province(province));
  m_PendingArmies.Append(id);
  return id;
}

int CFront::MoveArmy(CArmy& army, int province, int days)
{
  // A deferred move is stored without checking the province; UpdateMoves looks it up when the day
  // comes.
  if (days >= 1)
  {
    SetMoving(army, province, days);
    return MOVE_POSTED;
  }
  CProvince* target = Province(province);
  if (target == nullptr)
    return MOVE_UNREACHABLE;
  int const result = MoveUnit(army, *target, 0);
  // A posted order has not run yet, so the unit does not count as moving. The record lets
  // GetFinalDestination report the target meanwhile, and keeps the army from being counted as
  // standing here.
  if (result == MOVE_POSTED)
    SetMoving(army, province, days);
  return result;
}

void CFront::SetMoving(CUnit& unit, int province, int days)
{
  // One record per unit: a second call redirects the existing one and leaves its date alone, so
  // `days` matters just for a new record. Province 0 deletes the record, or does nothing if there
  // is none.
  for (auto it = m_Moves.GetHead(); it.IsValid(); ++it)
    if (it.GetData()->m_Unit == unit.GetID())
    {
      if (province != 0)
        it.GetData()->m_nProvince = province;
      else
      {
        delete it.GetData();
        m_Moves.Remove(it);
      }
      return;
    }
  if (province != 0)
    m_Moves.Append(new SUnitProv(unit, province, days));
}

CProvince* CFront::GetFinalDestination(CUnit const& unit) const
{
  // A stored move outranks the unit's actual march. If its province cannot be found the answer is
  // null, even while the unit is moving.
  for (SUnitProv const* move : m_Moves)
    if (move->m_Unit == unit.GetID())
      return Province(move->m_nProvince);
  return unit.IsMoving() ? unit.GetFinalDestination() : nullptr;
}

bool CFront::IsReserve(CUnit const& unit) const
{
  return m_Reserves.Contains(unit.GetID());
}

// --- queries

CCountry* CFront::OwnCountry() const
{
  return GetCountry().GetIndex() > 0 ? GetCountry().GetCountry() : nullptr;
}

bool CFront::IsEnemyTag(CCountryTag const& tag) const
{
  CCountry const* own = OwnCountry();
  return own != nullptr && tag.GetIndex() > 0 && own->IsEnemy(tag);
}

bool CFront::IsAllied(CCountryTag const& tag) const
{
  CCountry const* own = OwnCountry();
  // The country is not its own ally, and the null tag is nobody's.
  if (own == nullptr || tag.GetIndex() == 0 || tag == GetCountry())
    return false;
  SRelationCell const* relation = own->GetRelationCell(tag);
  return relation != nullptr && relation->Holds(SRelationCell::ALLIANCE);
}

float CFront::MoraleRatio(CUnit const& unit) const
{
  CCountry const* own = OwnCountry();
  float const land = own != nullptr ? own->GetLandMorale().Get() : 0.0f;
  // An average of 30 against a land morale of 40 gives 0.75, so IsRested holds for a share of 0.7
  // and fails for 0.8. The 1.0 fallback also avoids dividing by zero.
  return land > 0.0f ? unit.GetAverageMorale().Get() / land : 1.0f;
}

bool CFront::IsRested(CUnit const& unit, float share) const
{
  return MoraleRatio(unit) >= share;
}

CFrontProvince* CFront::GetFrontProvince(int province) const
{
  for (CFrontProvince* record : m_Provinces)
    if (record->GetID() == province)
      return record;
  return nullptr;
}

CFrontProvince* CFront::FindTarget(int province) const
{
  for (CFrontProvince* record : m_Targets)
    if (record->GetID() == province)
      return record;
  return nullptr;
}

bool CFront::IsFrontProvince(int id) const
{
  CProvince const* province = Province(id);
  CCountry* own = OwnCountry();
  if (province == nullptr || own == nullptr)
    return false;
  for (CProvince const* neighbour : Neighbours(*province))
    if (neighbour->IsLand() && IsOwned(*neighbour) && IsEnemyTag(neighbour->GetAreaController()) &&
        own->HaveAccess(neighbour))
      return true;
  return false;
}

bool CFront::EnemiesPresent(int id) const
{
  CProvince const* province = Province(id);
  if (province == nullptr)
    return false;
  for (CUnit const* unit : province->GetUnits())
    if (unit->IsArmy() && IsEnemyTag(unit->GetCountry()))
      return true;
  return false;
}

bool CFront::IsPassiveAgainst(CCountryTag const& tag) const
{
  // A country that can already be annexed from the war is one the front may be passive against.
  CCountry* own = OwnCountry();
  return own != nullptr && own->CanAnnexFromWar(tag);
}

int CFront::GetNrOfArmies(int province) const
{
  int count = 0;
  // Counts armies that stand and will stay: one with a stored move is treated as gone although it
  // has not left yet. GetNrOfDivs uses the same test and must be kept in step.
  for (CUnit const* unit : m_Armies)
    if (unit->GetLocation() != nullptr && unit->GetLocation()->GetID() == province && GetFinalDestination(*unit) == nullptr &&
        !unit->IsRetreating())
      ++count;
  return count;
}

int CFront::GetNrOfDivs(int province) const
{
  int count = 0;
  for (CUnit const* unit : m_Armies)
    if (unit->GetLocation() != nullptr && unit->GetLocation()->GetID() == province && GetFinalDestination(*unit) == nullptr &&
        !unit->IsRetreating())
      count += unit->GetNumAISubUnits();
  return count;
}

int CFront::CalcTotalDivs() const
{
  return m_Armies.GetTotalSize();
}

int CFront::CalcTotalDivsHere() const
{
  int count = 0;
  // Stricter than CalcTotalDivs: the unit must still answer to this front and stand in one of its
  // provinces or rear provinces, so armies on their way in are left out.
  for (CUnit const* unit : m_Armies)
  {
    CProvince const* at = unit->GetLocation();
    if (unit->GetAgent() == this && at != nullptr &&
        (GetFrontProvince(at->GetID()) != nullptr || m_Rear.Contains(at->GetID())))
      count += unit->GetNumAISubUnits();
  }
  return count;
}

float CFront::GetCurrentForceRatio() const
{
  int const divisions = CalcTotalDivs();
  // Above 1 the enemy is stronger: 30 enemy divisions against 20 give 1.5. The enemy number is the
  // stored one, so CalcTotalEnemyDivs or CalcEnemyDivsAndMainEnemy has to run first for a current
  // ratio.
  return divisions == 0 ? NO_DIVISIONS_RATIO : static_cast<float>(m_nEnemyDivs) / static_cast<float>(divisions);
}

namespace
{
// Each controller met, counted; the first of the most met wins, the null tag for none.
void CountController(std::vector<CCountryValue>& counts, CCountryTag const& controller)
{
  auto it = std::find_if(counts.begin(), counts.end(), [&](CCountryValue const& value) { return value.tag == controller; });
  if (it == counts.end())
    counts.push_back(CCountryValue{controller, 1});
  else
    ++it->count;
}

// The counts of one walk, emptied: their room is kept from one walk to the next.
std::vector<CCountryValue>& EmptiedCounts()
{
  // One buffer serves all fronts, so a second call empties what the first caller holds. Both walks
  // finish with MostCounted before returning and do not nest; a new user must do the same.
  static std::vector<CCountryValue> counts;
  counts.clear();
  return counts;
}

CCountryTag MostCounted(std::vector<CCountryValue> const& counts)
{
  CCountryValue best;
  // The strict comparison keeps the earlier of equals: counts of 2, 3 and 3 give the second entry.
  for (CCountryValue const& value : counts)
    if (value.count > best.count)
      best = value;
  return best.tag;
}
} // namespace

int CFront::CalcTotalEnemyDivs()
{
  CalcEnemyDivsAndMainEnemy();
  return m_nEnemyDivs;
}

CCountryTag CFront::CalcEnemyDivsAndMainEnemy()
{
  // Counts the sub-units of enemy armies standing in the province, whoever controls it.
  auto enemyRegiments = [this](CProvince const& province) {
    int regiments = 0;
    for (CUnit const* unit : province.GetUnits())
      if (unit->IsArmy() && IsEnemyTag(unit->GetCountry()))
        regiments += unit->GetNumSubUnits();
    return regiments;
  };
  std::vector<CCountryValue>& counts = EmptiedCounts();
  m_nEnemyDivs = 0;
  for (CFrontProvince const* record : m_Provinces)
  {
    CProvince const* province = record->GetProvince();
    if (province == nullptr)
      continue;
    m_nEnemyDivs += enemyRegiments(*province);
    // Counting goes by border, not by province: an enemy province with 4 regiments that touches
    // three front provinces adds 12 and gives its controller three points.
    for (CProvince const* neighbour : Neighbours(*province))
    {
      CCountryTag const controller = neighbour->GetAreaController();
      if (!IsOwned(*neighbour) || !IsEnemyTag(controller))
        continue;
      CountController(counts, controller);
      m_nEnemyDivs += enemyRegiments(*neighbour);
    }
  }
  return MostCounted(counts);
}

CCountryTag CFront::CalcMainEnemy() const
{
  // Must pick neighbours by the same test as CalcEnemyDivsAndMainEnemy, so that both name the same
  // enemy. This one leaves the stored enemy count as it is.
  std::vector<CCountryValue>& counts = EmptiedCounts();
  for (CFrontProvince const* record : m_Provinces)
  {
    CProvince const* province = record->GetProvince();
    if (province == nullptr)
      continue;
    for (CProvince const* neighbour : Neighbours(*province))
    {
      CCountryTag const controller = neighbour->GetAreaController();
      if (IsOwned(*neighbour) && IsEnemyTag(controller))
        CountController(counts, controller);
    }
  }
  return MostCounted(counts);
}

CUnit* CFront::GetLeastNeededArmy() const
{
  CUnit* best = nullptr;
  float bestNeed = 0.0f;
  for (CUnit* unit : m_Armies)
  {
    CProvince* at = unit->GetLocation();
    // Armies that are fighting for something are not offered: those beside enemies, in a siege,
    // retreating or on enemy-controlled ground.
    if (at == nullptr || EnemiesPresent(at->GetID()) || unit->IsRetreating() || unit->InSiege() ||
        IsEnemyTag(at->GetAreaController()))
      continue;
    // The need is what the province would lack without this army. With 10 enemy strength next door
    // and 30 of its own, 8 of it from this army, that is 10 - 30 + 8 = -12, and the lowest need
    // wins. An army outside the front's provinces keeps -1000 and so normally goes first.
    float need = -1000.0f;
    if (CFrontProvince const* record = GetFrontProvince(at->GetID()))
      need = record->m_fAdjacentEnemyStrength - record->m_fStrength +
             CalcStrengthFactor(unit->GetAISubUnits(), false, false, at, false);
    // Low morale makes an army easier to give up: an average of 0.6 takes 10 off its need.
    need -= 25.0f * (1.0f - unit->GetAverageMorale().Get());
    if (best == nullptr || need < bestNeed)
    {
      best = unit;
      bestNeed = need;
    }
  }
  return best;
}

COwnerArea* CFront::GetOwnerArea() const
{
  // Read from the provinces as they are now, so it can differ from the area stored by
  // SetOwnerArea.
  for (CFrontProvince const* record : m_Provinces)
    if (CProvince const* province = record->GetProvince(); province != nullptr && province->GetOwnerArea() != nullptr)
      return province->GetOwnerArea();
  return nullptr;
}

bool CFront::IsInOwnerArea(COwnerArea const* area) const
{
  for (CFrontProvince const* record : m_Provinces)
    if (CProvince const* province = record->GetProvince(); province != nullptr && province->GetOwnerArea() == area)
      return true;
  return false;
}

std::string CFront::GetFrontName() const
{
  std::string name;
  for (CFrontProvince const* record : m_Provinces)
  {
    CProvince const* province = record->GetProvince();
    if (province == nullptr || province->GetTemplate() == nullptr)
      continue;
    if (!name.empty())
      name += "-";
    name += province->GetTemplate()->GetName().GetCharPtr();
  }
  return name;
}

// --- numbers

int CFront::DivisionsToAsk(int subUnits, int provinces)
{
  // A quarter of the present strength, at least 2, and enough for one per province. Halves round
  // to even in the default rounding mode, so 10 sub-units give 2 and 14 give 4. With 10 sub-units
  // over 15 provinces, 12 would not cover them, so 5 are asked for.
  int asked = static_cast<int>(std::nearbyint(static_cast<float>(subUnits) * 0.25f));
  asked = std::max(asked, 2);
  if (subUnits + asked < provinces)
    asked = provinces - subUnits;
  return asked;
}

float CFront::NeededRatio(int offensives, bool sharedOrRebel)
{
  // The demand falls by 0.15 per offensive down to a floor: 1.5, 1.35, then 1.25 instead of 1.2.
  // With the lower floor it goes on falling to 0.75, reached at the fifth.
  float const ratio = 1.5f - 0.15f * static_cast<float>(offensives);
  return std::max(ratio, sharedOrRebel ? 0.75f : 1.25f);
}

float CFront::CalcStrengthFactor(CList<CSubUnit*> const& subUnits, bool unused, bool morale, CProvince* province,
                                 bool crossing)
{
  float strength = 0.0f;
  for (CSubUnit const* subUnit : subUnits)
    strength += subUnit->CalcStrengthFactor(unused, morale, province, crossing).Get();
  return strength;
}

// --- the tick

int CFront::MainLoop()
{
  UpdateMoves();
  // Each id gets one try: the list is emptied before the lookup, and an id without an army, or
  // with one of another country or already held, is not put back.
  CList<CID> const pending = m_PendingArmies;
  m_PendingArmies.RemoveAll();
  for (CID const& id : pending)
  {
    auto* army = dynamic_cast<CArmy*>(CReferenceObject::GetObjectFromID(id));
    if (army == nullptr || army->GetCountry() != GetCountry() || m_Armies.Contains(army))
      continue;
    AssignArmy(*army);
    // The newcomer joins the province's defenders at once, before PlanDeployment runs.
    if (CProvince const* at = army->GetLocation())
      if (CFrontProvince* record = GetFrontProvince(at->GetID()))
        record->m_Defenders.Append(army);
  }
  // Gives 1 or 2. The draw is made even when there is nothing to plan, and before the planning
  // steps; moving it would shift the order in which random numbers are handed out.
  int const days = CQRVAI::Rand() % 2 + 1;
  if (IsStarted() && !IsCancelled() && !m_Provinces.IsEmpty())
  {
    ++m_nTicks;
    PlanDeployment();
    CheckForAssaults();
    // The counter also rises on ticks whose offensive is held back, so it is not a count of
    // attacks made.
    if (!m_bHoldOffensive)
      LaunchOffensive();
    else
      ++m_nOffensives;
    JoinSieges();
  }
  return days;
}

void CFront::UpdateMoves()
{
  CCurrentGameState const* state = CCurrentGameState::GetInstance();
  if (state == nullptr)
    return;
  long long const today = state->GetDate().GetJulianDay();
  CList<SUnitProv*> dropped;
  CList<SUnitProv*> const moves = m_Moves;
  for (SUnitProv* move : moves)
  {
    CUnit* unit = move->GetUnit();
    long long const due = move->m_Date.GetJulianDay();
    // With today as day 100, a move due on 99 is dropped, one due on 100 is ordered and one due on
    // 101 waits. An ordered move stays stored until a later tick finds the unit moving or the day
    // past. A unit that is already moving, fighting or retreating loses its move whatever the
    // date.
    if (unit == nullptr || unit->IsMoving() || unit->InCombat() || unit->IsRetreating() || due < today)
      dropped.Append(move);
    else if (due == today)
      if (CProvince* target = Province(move->m_nProvince))
        MoveUnit(*unit, *target, 0);
  }
  // Deleted after the walk, since the copied list still points at these moves.
  for (SUnitProv* move : dropped)
  {
    m_Moves.Remove(move);
    delete move;
  }
}

void CFront::JoinSieges()
{
  // Provinces already handled, so that where several armies besiege one province the first in the
  // list gathers the others and the rest do not start merges of their own.
  std::vector<int> done;
  CUnitList const armies = m_Armies;
  for (CUnit* unit : armies)
  {
    CProvince* at = unit->GetLocation();
    if (!unit->InSiege() || at == nullptr || std::find(done.begin(), done.end(), at->GetID()) != done.end())
      continue;
    done.push_back(at->GetID());
    if (at->GetUnits().GetSize() <= 1)
      continue;
    CUnitList gathered;
    // Candidates come from the whole front, wherever they stand; an army with a stored or actual
    // destination is left out so that its move is not disturbed.
    for (CUnit* other : m_Armies)
      if (other != unit && GetFinalDestination(*other) == nullptr)
        gathered.Append(other);
    if (!gathered.IsEmpty())
      MergeTheseUnits(*unit, &gathered, true);
  }
}

void CFront::DeleteTargets()
{
  // Targets have records of their own, apart from those in m_Provinces, and deleting them leaves
  // the provinces' front field untouched.
  for (CFrontProvince* target : m_Targets)
    delete target;
  m_Targets.RemoveAll();
}
