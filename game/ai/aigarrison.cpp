#include "game/ai/aigarrison.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/foundation/referenceobject.h"
#include "engine/foundation/sparenodes.h"
#include "engine/foundation/stackedcopy.h"
#include "game/ai/aiking.h"
#include "game/ai/aiministers.h"
#include "game/ai/aiwarzone.h"
#include "game/ai/aisnapshot.h"
#include "game/ai/front.h"
#include "game/ai/frontmap.h"
#include "game/country/controlserial.h"
#include "game/country/country.h"
#include "game/diplomacy/diplomacystatus.h"
#include "game/diplomacy/relationrow.h"
#include "game/map/alliedarea.h"
#include "game/map/ownerarea.h"
#include "game/map/pathfind.h"
#include "game/map/province.h"
#include "game/map/provincetemplate.h"
#include "game/map/steadypathfind.h"
#include "game/military/combatant.h"
#include "game/military/siegecombat.h"
#include "game/military/subunit.h"
#include "game/military/unit.h"
#include "game/military/unitorders.h"
#include "game/state/gamestate.h"
#include "game/state/qrvai.h"

using frontmap::Province;

namespace
{
// How many provinces ahead of a deployment's walk their lines are asked for.
constexpr std::size_t PROVINCES_AHEAD = 3;

bool HasOwner(CCountryTag const& tag)
{
  return tag.IsCountry();  // the letters compared in place, no text made
}

CCountry* CountryOfTag(CCountryTag const& tag)
{
  return tag.GetIndex() > 0 ? tag.GetCountry() : nullptr;
}

// Whether the country's status towards the other holds one of the bits. A row cell's bits
// follow its status in every setter, and a country's cells lie side by side (its statuses
// apart): the status is read only for a country past the row.
template <class FromStatus>
bool RelationHolds(CCountry const& country, CCountryTag const& other, uint16_t bits, FromStatus fromStatus)
{
  if (SRelationCell const* cell = country.GetRelationCell(other))
    return cell->Holds(bits);
  CDiplomacyStatus const* status = country.GetRelation(other);
  return status != nullptr && fromStatus(*status);
}

bool Allied(CCountry const& own, CCountryTag const& other)
{
  return RelationHolds(own, other, SRelationCell::ALLIANCE, [](CDiplomacyStatus const& status) { return status.HasAlliance(); });
}

bool HasClaimOn(CCountry const& country, CCountryTag const& target)
{
  return RelationHolds(country, target, SRelationCell::CASUS_BELLI | SRelationCell::PERMANENT_CASUS_BELLI,
                       [](CDiplomacyStatus const& status) { return status.HasCasusBelli(); });
}

// "Rounded to the nearest, halves to even".
int RoundShare(float value)
{
  return static_cast<int>(std::nearbyint(value));
}

int Regiments(CUnit const& unit)
{
  return unit.GetNumAISubUnits();
}

// The army's lost morale and strength, per regiment, as the least-needed choice weighs them.
float WearPerRegiment(CUnit const& unit)
{
  float wear = 0.0f;
  for (CSubUnit const* subUnit : unit.GetAISubUnits())
    wear += 100.0f * (subUnit->GetDefaultMorale().Get() - subUnit->GetMorale().Get()) +
            300.0f * (1.0f - subUnit->GetStrength().Get());
  return wear / static_cast<float>(Regiments(unit));
}

// Into the list before the first entry whose value is lower (equal values keep their order).
template <class T, class Value>
void InsertDescending(std::vector<T*>& list, T* entry, Value value)
{
  list.insert(std::find_if(list.begin(), list.end(), [&](T* kept) { return value(kept) < value(entry); }), entry);
}

// Whether a front of the area (fronts listed with their areas) holds the province.
bool FrontHolds(std::vector<std::pair<CFront const*, COwnerArea const*>> const& fronts, COwnerArea const* area,
                CProvince const& province)
{
  for (auto const& [front, frontArea] : fronts)
    if (frontArea == area && front->GetFrontProvince(province.GetID()) != nullptr)
      return true;
  return false;
}
} // namespace

CAIGarrisonMinister::~CAIGarrisonMinister()
{
  DeleteNeighbors();
  m_Armies.RemoveAll();
  m_Fleets.RemoveAll();
}

CCountry* CAIGarrisonMinister::OwnCountry() const
{
  return CountryOfTag(GetCountry());
}

void CAIGarrisonMinister::DeleteNeighbors()
{
  for (CNeighborInfo const& record : m_Neighbors)
    m_NeighborPlace[static_cast<std::size_t>(record.country.GetIndex())] = 0;
  m_Neighbors.clear();
  m_NeighborView.RemoveAll();
}

CNeighborInfo* CAIGarrisonMinister::FindNeighbor(CCountryTag const& country)
{
  int const index = country.GetIndex();
  if (index < 0 || index >= static_cast<int>(m_NeighborPlace.size()))
    return nullptr;
  int const place = m_NeighborPlace[static_cast<std::size_t>(index)];
  return place > 0 ? &m_Neighbors[static_cast<std::size_t>(place - 1)] : nullptr;
}

CList<CNeighborInfo const*> const& CAIGarrisonMinister::GetNeighbors() const
{
  m_NeighborView.RemoveAll();
  for (CNeighborInfo const& record : m_Neighbors)
    m_NeighborView.Append(&record);
  return m_NeighborView;
}

// --- life cycle and units

void CAIGarrisonMinister::Start()
{
  CAIPlan::Start();
  SetValue(100.0f);
  m_nTicks = 0;
  Tick(1);
}

void CAIGarrisonMinister::NotifyTick()
{
  if (IsStarted())
  {
    // Each id is looked up once: the orders of a day run before the next tick. The ids' nodes
    // go back to the shared spare ones, for the next armies made.
    CList<CID> pending;
    pending.MoveAllToTail(m_PendingArmies);
    for (CID const& id : pending)
    {
      auto* army = dynamic_cast<CArmy*>(CReferenceObject::GetObjectFromID(id));
      if (army != nullptr && army->GetCountry() == GetCountry() && !m_Armies.Contains(army))
        AssignArmy(*army);
    }
    CSpareNodes<CID>::Shared().RemoveAll(pending);
    if (m_nTicks % 2 != 0)
    {
      DeployArmies();
      CheckForAssaults();
    }
    else
      MergeArmies();
  }
  ++m_nTicks;
  Tick(CQRVAI::Rand() % 5 + 1);
}

bool CAIGarrisonMinister::AssignArmy(CArmy& army)
{
  if (army.IsMoving() && !army.IsRetreating())
    Post(new CCancelMovementCommand(&army));
  AcceptUnit(army);
  return true;
}

void CAIGarrisonMinister::DetachArmy(CArmy& army)
{
  m_Armies.Remove(static_cast<CUnit*>(&army));
}

void CAIGarrisonMinister::DetachFleet(CNavy& navy)
{
  m_Fleets.Remove(static_cast<CUnit*>(&navy));
}

bool CAIGarrisonMinister::AssignFleet(CNavy& navy)
{
  AcceptUnit(navy);
  return true;
}

CID CAIGarrisonMinister::CreateNewArmy(int province, CCountry*)
{
  CID const id = CReferenceObject::GetUniqueID();
  if (CAIKing* king = GetKing())
    king->CreateArmyProperly(id, Province(province));
  CSpareNodes<CID>::Shared().Append(m_PendingArmies, id);
  return id;
}

void CAIGarrisonMinister::SplitDownTo(CUnit& unit, int keep)
{
  CAIKing* king = GetKing();
  CProvince const* at = unit.GetLocation();
  if (king == nullptr || at == nullptr || Regiments(unit) <= std::max(keep, 1))
    return;
  CID const id = CreateNewArmy(at->GetID(), nullptr);
  while (Regiments(unit) > std::max(keep, 1))
    king->AssignSubUnitProperly(id, unit.GetAISubUnits().GetTailData());
}

void CAIGarrisonMinister::ReturnUnits(bool keepCapital)
{
  CAIKing* king = GetKing();
  if (king == nullptr)
    return;
  CUnitList const armies = m_Armies;
  if (!keepCapital)
  {
    GiveUnits(*king, &armies);
    return;
  }
  CCountry const* own = OwnCountry();
  int const capital = own != nullptr ? own->GetCapital() : 0;
  for (CUnit* unit : armies)
    if (CArmy* army = unit->GetArmy(); army != nullptr && (unit->GetLocation() == nullptr || unit->GetLocation()->GetID() != capital))
      king->AssignArmy(*army);
}

void CAIGarrisonMinister::FindProvinceArmies(CUnitList* out, CUnitList* candidates, int province, bool withMarching,
                                             bool ownInProvince)
{
  out->RemoveAll();
  CProvince const* target = Province(province);
  if (target == nullptr)
    return;
  if (ownInProvince && !withMarching)
  {
    for (CUnit* unit : target->GetUnits())
      if (!unit->IsRetreating() && !unit->IsMoving() && unit->GetAgent() == this)
        out->Append(unit);
    return;
  }
  if (candidates == nullptr)
    return;
  for (CUnit* unit : *candidates)
  {
    bool const standing = unit->GetLocation() == target && !unit->IsRetreating() && !unit->IsMoving();
    bool const marching = withMarching && unit->IsMoving() && unit->GetFinalDestination() == target;
    if (standing || marching)
      out->Append(unit);
  }
}

// --- merging and assaults

void CAIGarrisonMinister::MergeArmies()
{
  auto const armies = Snapshot(m_Armies);
  std::vector<CProvince const*> handled;
  // The group's nodes come from the shared spares and go back to them after each merge: a
  // day gathers many small groups.
  CSpareNodes<CUnit*>& spare = CSpareNodes<CUnit*>::Shared();
  CList<CUnit*> group;
  for (CUnit* unit : armies)
  {
    CProvince* at = unit->GetLocation();
    if (at == nullptr || unit->InCombat() || at->GetUnits().GetSize() <= 1 ||
        std::find(handled.begin(), handled.end(), at) != handled.end())
      continue;
    // Only the armies standing with the unit can join it: the group is gathered here, in
    // list order, rather than read out of every army of the list.
    spare.Append(group, unit);
    bool const moving = unit->IsMoving();
    CProvince const* destination = moving ? unit->GetFinalDestination() : nullptr;
    for (CUnit* other : armies)
    {
      if (other == unit || other->GetLocation() != at)
        continue;
      if (moving ? other->GetFinalDestination() == destination : !other->IsMoving())
        spare.Append(group, other);
    }
    if (handled.empty())
      handled.reserve(armies.size());
    handled.push_back(at);
    MergeGroup(group, false);
    spare.RemoveAll(group);
  }
}

void CAIGarrisonMinister::CheckForAssaults()
{
  CList<CProvince*> sieges;
  for (CUnit* unit : m_Armies)
    if (CProvince* at = unit->GetLocation(); at != nullptr && unit->InSiege() && !sieges.Contains(at))
      sieges.Append(at);
  for (CProvince* province : sieges)
  {
    std::shared_ptr<CCombat> const combat = province->GetSiege();
    auto const* siege = dynamic_cast<CSiegeCombat const*>(combat.get());
    if (siege == nullptr || siege->IsAssault())
      continue;
    CCombatant const* besiegers = siege->GetAttacker();
    if (besiegers == nullptr || besiegers->GetParticipatingCountries().IsEmpty() ||
        besiegers->GetParticipatingCountries().GetHeadData() != GetCountry() || besiegers->GetUnits().IsEmpty())
      continue;
    if (siege->GetAssaultOdds() >= CFixedPoint::FromRaw(1330))
      Post(new CAssaultCommand(besiegers->GetUnits().GetHeadData()));
  }
}

// --- threats and priorities

float CAIGarrisonMinister::GetThreatLevel(CCountry* country)
{
  if (country == nullptr || country->GetTag() == GetCountry())
    return 0.0f;
  float threat = country->IsAtWar() ? 50.0f : 0.0f;
  if (HasClaimOn(*country, GetCountry()))
    threat = std::max(threat, 100.0f);
  if (!country->IsAI())
    threat = std::max(threat, 200.0f);
  return threat;
}

bool CAIGarrisonMinister::AreBordersKnown(CCountry& own) const
{
  if (m_nBordersOwnerVersion != CProvince::GetOwnerVersion() ||
      m_nBordersAdjacencyVersion != CProvinceTemplate::GetAdjacencyVersion() ||
      static_cast<int>(m_BordersOwned.size()) != own.GetOwnedProvinces().GetSize())
    return false;
  std::size_t place = 0;
  for (int id : own.GetOwnedProvinces())
    if (m_BordersOwned[place++] != id)
      return false;
  return true;
}

void CAIGarrisonMinister::FindNeighborProvs()
{
  CCountry* own = OwnCountry();
  if (own == nullptr)
  {
    DeleteNeighbors();
    m_nBordersOwnerVersion = -1;
    return;
  }
  if (!AreBordersKnown(*own))
    CountBorders(*own);
  // A tag's country is the database's record at its index: kept while the serial stands.
  if (!m_bHoldersKnown || m_nHoldersSerial != ControlSerial::Get())
  {
    for (CNeighborInfo& record : m_Neighbors)
      record.holder = CountryOfTag(record.country);
    m_nHoldersSerial = ControlSerial::Get();
    m_bHoldersKnown = true;
  }
  // The threats once every neighbour is known (nothing here changes them); the reads start
  // again from none. The country records lie a few kilobytes apart and meet in the same cache
  // sets: each is read in one visit, its relation towards us asked of the memory a few
  // records ahead, rather than in a walk of its own that leaves them to be read again.
  constexpr std::size_t AHEAD = 2;
  std::size_t const count = m_Neighbors.size();
  auto const fetchCell = [this](CNeighborInfo const& record) {
    if (record.holder != nullptr)
      if (SRelationCell const* cell = record.holder->GetRelationCell(GetCountry()))
        __builtin_prefetch(cell);
  };
  for (std::size_t i = 0; i < std::min(AHEAD, count); ++i)
    fetchCell(m_Neighbors[i]);
  for (std::size_t i = 0; i < count; ++i)
  {
    if (i + AHEAD < count)
      fetchCell(m_Neighbors[i + AHEAD]);
    CNeighborInfo& record = m_Neighbors[i];
    record.uses = 0;
    record.threat = GetThreatLevel(record.holder);
  }
}

void CAIGarrisonMinister::CountBorders(CCountry& own)
{
  DeleteNeighbors();
  m_bHoldersKnown = false;
  m_nBordersOwnerVersion = CProvince::GetOwnerVersion();
  m_nBordersAdjacencyVersion = CProvinceTemplate::GetAdjacencyVersion();
  m_BordersOwned.clear();
  // A template lists each neighbour once: the province's kept list holds the same ones.
  for (int id : own.GetOwnedProvinces())
  {
    m_BordersOwned.push_back(id);
    CProvince const* province = Province(id);
    if (province == nullptr)
      continue;
    for (CProvince const* neighbour : frontmap::Neighbours(*province))
    {
      if (!HasOwner(neighbour->GetOwner()) || neighbour->GetOwner() == GetCountry())
        continue;
      CCountryTag const owner = neighbour->GetOwner();
      if (CNeighborInfo* found = FindNeighbor(owner))
        ++found->borders;
      else
      {
        auto const index = static_cast<std::size_t>(owner.GetIndex());
        if (index >= m_NeighborPlace.size())
          m_NeighborPlace.resize(index + 1, 0);
        m_Neighbors.push_back(CNeighborInfo{owner, 0.0f, 1, 0});
        m_NeighborPlace[index] = static_cast<int>(m_Neighbors.size());
      }
    }
  }
}

float CAIGarrisonMinister::CalcProvincePrio(CProvince* province)
{
  return Prioritise(province, false);
}

float CAIGarrisonMinister::Prioritise(CProvince* province, bool keep)
{
  CCountry* own = OwnCountry();
  CAIKing* king = GetKing();
  CProvinceTemplate const* shape = province != nullptr ? province->GetTemplate() : nullptr;
  if (own == nullptr || king == nullptr || shape == nullptr)
    return 0.0f;
  if (!province->HasPassableAdjacency())
    return 0.0f;
  if (!keep)
    ReadFrontAreas(*king);
  bool const atWar = own->IsAtWar();
  bool const frontHere = atWar && FrontHolds(m_FrontAreas, province->GetOwnerArea(), *province);
  SKeptPriority parts;
  parts.province = province->GetID();
  parts.firstThreat = static_cast<int>(m_KeptThreats.size());
  float score = province->GetID() == own->GetCapital() ? 100.0f : 0.0f;
  score += static_cast<float>(province->GetWarValue());
  score += 5.0f * province->GetBaseRevoltRisk().Get();
  if (province->HasSiege())
    score += 200.0f;
  if (province->HasCombat())
    score += 200.0f;
  parts.base = score;
  bool const anyFront = !king->GetFrontList().IsEmpty();
  bool const anyTarget = !king->GetWarTargets().IsEmpty();
  int topThreat = 0;
  // A template lists each neighbour once: the kept list holds the passable ones in its order.
  for (CProvince const* neighbour : frontmap::Neighbours(*province))
  {
    // Without fronts the neighbour's area is not read (a cold part of the province).
    if (anyFront && FrontHolds(m_FrontAreas, neighbour->GetOwnerArea(), *neighbour))
      parts.frontNext = true;
    CCountryTag const controller = neighbour->GetController();
    if (!HasOwner(neighbour->GetOwner()) || controller == GetCountry())
      continue;
    // Only a war in preparation or a threat counts below: the alliance and the overlord (the
    // records of other countries) are read for those alone.
    bool const preparing = anyTarget && king->IsPreparingWarWith(controller);
    CNeighborInfo* record = FindNeighbor(controller);
    bool const threatens = record != nullptr && record->threat > 0.0f;
    if (!preparing && !threatens)
      continue;
    CCountry const* holder = record != nullptr && m_bHoldersKnown && m_nHoldersSerial == ControlSerial::Get()
                                 ? record->holder
                                 : CountryOfTag(controller);
    if (Allied(*own, controller) || (holder != nullptr && holder->GetOverlord() == GetCountry()))
      continue;
    if (preparing)
      parts.warPrep = true;
    if (threatens && !(atWar && !own->IsEnemy(record->country)))
    {
      topThreat = std::max(topThreat, ReadThreat(*record));
      if (keep)
        m_KeptThreats.push_back(static_cast<int>(record - m_Neighbors.data()));
    }
  }
  parts.homeFront = frontHere && province->GetOwnerArea() == own->GetHomeArea();
  if (keep)
  {
    parts.threats = static_cast<int>(m_KeptThreats.size()) - parts.firstThreat;
    m_KeptPriorities.push_back(parts);
  }
  return FinishPriority(*province, parts, topThreat);
}

void CAIGarrisonMinister::ReadFrontAreas(CAIKing& king)
{
  m_FrontAreas.clear();
  for (CFront const* front : king.GetFrontList())
    m_FrontAreas.emplace_back(front, front->GetOwnerArea());
}

int CAIGarrisonMinister::ReadThreat(CNeighborInfo& record)
{
  ++record.uses;
  if (record.uses % 3 == 0 && record.threat < 50.0f)
    return static_cast<int>(2.0f * record.threat);
  return static_cast<int>(2.0f * static_cast<float>(record.borders) + record.threat);
}

float CAIGarrisonMinister::FinishPriority(CProvince& province, SKeptPriority const& parts, int topThreat)
{
  float score = parts.base;
  if (parts.homeFront)
    score = 0.0f;
  else
  {
    if (static_cast<float>(topThreat) > score)
      score += static_cast<float>(topThreat);
    if (parts.warPrep)
      score += 250.0f;
  }
  if (parts.frontNext)
    score += 50.0f;
  province.SetGarrisonPriority(std::floor((score + 0.0005f) * 1000.0f) / 1000.0f);
  return score;
}

float CAIGarrisonMinister::PriorityAgain(CProvince* province)
{
  int const id = province != nullptr ? province->GetID() : 0;
  auto const found = std::lower_bound(m_KeptPriorities.begin(), m_KeptPriorities.end(), id,
                                      [](SKeptPriority const& kept, int wanted) { return kept.province < wanted; });
  if (found == m_KeptPriorities.end() || found->province != id)
    return CalcProvincePrio(province);
  // The records read again as the walk would read them, in its order.
  int topThreat = 0;
  for (int i = found->firstThreat; i < found->firstThreat + found->threats; ++i)
    topThreat = std::max(topThreat, ReadThreat(m_Neighbors[static_cast<std::size_t>(m_KeptThreats[static_cast<std::size_t>(i)])]));
  return FinishPriority(*province, *found, topThreat);
}

template <class Excluded>
CUnit* CAIGarrisonMinister::LeastNeededArmy(COwnerArea* area, Excluded const& excluded, std::span<CUnit* const> const* standing)
{
  CUnit* best = nullptr;
  float bestScore = 0.0f;
  // Within a deployment the first army weighed is chosen if it stays alone (most areas hold
  // one): its wear, which only a rival needs, is added to its score when a second one comes.
  // The wear reads nothing a priority writes, so the sum is the one the plain walk makes.
  bool bestWorn = true;
  auto const weigh = [&](CUnit* unit) {
    CProvince* at = unit->GetLocation();
    if (unit->GetAgent() != this || at == nullptr || at->GetOwnerArea() != area || excluded(unit) ||
        Regiments(*unit) <= 0 || unit->IsMoving() || unit->InCombat() || unit->IsRetreating() || unit->InSiege() ||
        at->NeedWaitForGarrison(unit->GetCountry()))
      return;
    float const priority = standing != nullptr ? PriorityAgain(at) : CalcProvincePrio(at);
    if (standing != nullptr && best == nullptr)
    {
      best = unit;
      bestScore = priority;
      bestWorn = false;
      return;
    }
    if (!bestWorn)
    {
      bestScore += WearPerRegiment(*best);
      bestWorn = true;
    }
    float const score = priority + WearPerRegiment(*unit);
    if (best == nullptr || score < bestScore)
    {
      best = unit;
      bestScore = score;
    }
  };
  // Nothing here adds or removes an army.
  if (standing != nullptr)
    std::for_each(standing->begin(), standing->end(), weigh);
  else
    for (CUnit* unit : m_Armies)
      weigh(unit);
  return best;
}

CUnit* CAIGarrisonMinister::GetLeastNeededArmy(COwnerArea* area, CUnitList& exclude)
{
  return LeastNeededArmy(area, [&](CUnit* unit) { return exclude.Contains(unit); }, nullptr);
}

// --- deployment

namespace
{
// The provinces of an area with the garrison priority each was given, highest first.
struct SAreaPriorities
{
  std::vector<CProvince*>& provinces;
  float total = 0.001f;
};

float PriorityOf(CProvince* province)
{
  return province->GetGarrisonPriority();
}

int NeedOf(COwnerArea* area)
{
  return area->GetGarrisonNeed();
}

enum class EReach : unsigned char
{
  Unknown,
  Yes,
  No
};

// The sub-units of the armies standing in the province, or marching there (FindProvinceArmies
// with marching armies, summed without a list).
int SizeStandingOrBound(std::span<CUnit* const> armies, CProvince const* province)
{
  int size = 0;
  for (CUnit const* unit : armies)
  {
    bool const standing = unit->GetLocation() == province && !unit->IsRetreating() && !unit->IsMoving();
    bool const marching = unit->IsMoving() && unit->GetFinalDestination() == province;
    if (standing || marching)
      size += unit->GetNumSubUnits();
  }
  return size;
}

bool IsEnemyOwned(CCountry& own, COwnerArea const* area)
{
  if (area == nullptr)
    return false;
  CCountryTag const owner = area->GetOwner();
  return HasOwner(owner) && own.IsEnemy(owner);
}
} // namespace

void CAIGarrisonMinister::DeployArmies()
{
  CCountry* own = OwnCountry();
  CAIKing* king = GetKing();
  m_NeedList.clear();
  if (own == nullptr || king == nullptr)
    return;
  // The first node of our area list lies apart: it is asked for while the neighbours are read.
  if (auto const first = own->GetOwnerAreaList().GetHead(); first.IsValid())
    __builtin_prefetch(&first.GetData());
  FindNeighborProvs();
  bool const allyInNeed = king->FindAllyInNeed();
  bool const atWar = own->IsAtWar();
  bool warTargetBorder = false;
  bool onlyHome = true;
  COwnerArea* home = own->GetHomeArea();
  // Copied into a kept buffer (no allocation a deployment): the walk posts orders only.
  CStackedCopy<COwnerArea*> const areas(own->GetOwnerAreaList());
  std::vector<COwnerArea*>& warZones = m_WarZones;
  warZones.clear();
  // Whether each area (by its place in the list) is a war zone, asked once: the deployment
  // only posts orders, it changes no owner and no war.
  std::vector<char>& inWar = m_AreaInWar;
  inWar.assign(areas.size(), 0);
  bool const anyTarget = !king->GetWarTargets().IsEmpty();
  std::vector<COwnerArea*>& preparedNext = m_PreparedNext;
  preparedNext.assign(areas.size(), nullptr);
  bool const anyWar = HoldsAnyWar(*own);
  // The home area is one of ours as a rule: its answer is then taken from the walk.
  int homeInWar = -1;
  for (std::size_t place = 0; place < areas.size(); ++place)
  {
    COwnerArea* area = areas[place];
    // The area's provinces lie apart from its record: asked for now, for the deployment below.
    __builtin_prefetch(area->GetProvinceArray().data());
    // One war target's area beside any of ours is enough. Each area's first bordering area
    // that a country we prepare war on owns is found here once, for its need below: every
    // neighbour before it is asked alike there, and the owners stand while orders are posted.
    if (anyTarget)
      for (SNeighbourArea const& next : area->GetNeighbours())
      {
        if (next.pArea == nullptr)
          continue;
        CCountryTag const owner = next.pArea->GetOwner();
        if (!king->IsPreparingWarWith(owner))
          continue;
        warTargetBorder = true;
        if (HasOwner(owner))
        {
          preparedNext[place] = next.pArea;
          break;
        }
      }
    bool const zone = IsWarZoneOf(*area, *own, anyWar);
    if (area == home)
      homeInWar = zone ? 1 : 0;
    if (zone)
    {
      inWar[place] = 1;
      warZones.push_back(area);
      if (area != home)
        onlyHome = false;
    }
  }
  if (homeInWar < 0)
    homeInWar = home != nullptr && IsWarZoneOf(*home, *own, anyWar) ? 1 : 0;
  CProvince const* capital = Province(own->GetCapital());
  bool const calmBase = own->CalcDesperation() <= CFixedPoint::FromRaw(100) && capital != nullptr &&
                        capital->GetController() == GetCountry();
  CAITransportMinister* transport = king->GetTransportMinister();
  // The surplus list takes its nodes from the shared spare ones and gives them back at the end.
  CSpareNodes<CUnit*>& spareUnits = CSpareNodes<CUnit*>::Shared();
  CUnitList surplus;
  std::vector<EReach> reaches;
  // One search of each kind, kept from one deployment to the next so that their buffers are
  // made once: each search starts afresh. The deployment only posts orders, which wait for the
  // hold's end: the safe search keeps its failed searches until a split changes what a unit
  // weighs or a shipping request touches the world, and forgets them before each deployment.
  CPathFind& reachSearch = m_ReachSearch;
  CSteadySafePathFind& safeSearch = m_SafeSearch;
  safeSearch.Forget();
  // The area each army of the list stands in and each shipped army is bound for, found once: the
  // deployment only posts orders, so no army moves or changes hands while it runs. The list's
  // armies are laid out by area (counted, then placed in list order) so that each area reads
  // its own alone.
  std::size_t const areaCount = areas.size();
  if (m_StandingFrom.size() != areaCount + 2)
  {
    m_StandingFrom.resize(areaCount + 2);
    m_OwnFrom.resize(areaCount + 2);
  }
  std::fill(m_StandingFrom.begin(), m_StandingFrom.end(), 0);
  std::fill(m_OwnFrom.begin(), m_OwnFrom.end(), 0);
  m_StandingPlaces.clear();
  for (CUnit* unit : m_Armies)
    if (CProvince const* at = unit->GetLocation(); at != nullptr)
      if (auto const found = std::find(areas.begin(), areas.end(), at->GetOwnerArea()); found != areas.end())
      {
        auto const place = static_cast<std::size_t>(found - areas.begin());
        m_StandingPlaces.emplace_back(place, unit);
        ++m_StandingFrom[place + 2];
        if (unit->GetCountry() == GetCountry())
          ++m_OwnFrom[place + 2];
      }
  for (std::size_t place = 2; place < areaCount + 2; ++place)
  {
    m_StandingFrom[place] += m_StandingFrom[place - 1];
    m_OwnFrom[place] += m_OwnFrom[place - 1];
  }
  // Only ever grown: the areas read their ranges alone.
  if (m_Standing.size() < m_StandingFrom[areaCount + 1])
    m_Standing.resize(m_StandingFrom[areaCount + 1]);
  if (m_OwnStanding.size() < m_OwnFrom[areaCount + 1])
    m_OwnStanding.resize(m_OwnFrom[areaCount + 1]);
  // Each area's first free place is kept one ahead of it: once all are placed, an area's range
  // starts where the one before it ends.
  for (auto const& [place, unit] : m_StandingPlaces)
  {
    m_Standing[m_StandingFrom[place + 1]++] = unit;
    if (unit->GetCountry() == GetCountry())
      m_OwnStanding[m_OwnFrom[place + 1]++] = unit;
  }
  m_ShippedArmies.clear();
  if (transport != nullptr)
    for (CUnit* unit : *transport->GetArmyList())
      if (CArmy const* army = unit->GetArmy(); army != nullptr && army->GetTarget() >= 1)
        if (CProvince const* target = Province(army->GetTarget()); target != nullptr)
          m_ShippedArmies.emplace_back(target->GetOwnerArea(), unit);

  // The fronts' areas as every priority of the deployment reads them.
  ReadFrontAreas(*king);

  for (std::size_t place = 0; place < areas.size(); ++place)
  {
    COwnerArea* area = areas[place];
    bool const areaInWar = inWar[place] != 0;
    // The area's provinces side by side, in the list's order: the list's nodes lie scattered
    // and every province of the country is walked here several times.
    std::vector<CProvince*> const& provinces = area->GetProvinceArray();
    // An area of one province asks whether that is an island, a read of its map template, which
    // lies apart: the next area's is asked for while this one is deployed.
    if (place + 1 < areas.size())
      if (std::vector<CProvince*> const& next = areas[place + 1]->GetProvinceArray(); next.size() == 1)
        if (CProvinceTemplate const* shape = next.front()->GetTemplate(); shape != nullptr)
          shape->PrefetchKind();
    if (provinces.empty())
      continue;
    // The list's armies standing here, and ours of them.
    std::span<CUnit* const> const standing(m_Standing.data() + m_StandingFrom[place],
                                           m_StandingFrom[place + 1] - m_StandingFrom[place]);
    std::span<CUnit* const> const areaArmies(m_OwnStanding.data() + m_OwnFrom[place],
                                             m_OwnFrom[place + 1] - m_OwnFrom[place]);
    // Regiments present, those being shipped here included.
    int present = 0;
    for (CUnit const* unit : areaArmies)
      present += Regiments(*unit);
    for (auto const& [to, unit] : m_ShippedArmies)
      if (to == area)
        present += Regiments(*unit);

    // The provinces to defend.
    m_Defended.clear();
    SAreaPriorities list{m_Defended};
    m_KeptPriorities.clear();
    m_KeptThreats.clear();
    // The walk waits on each province's record: the lines its priority and garrison read are
    // asked a few provinces ahead (hints only: they change nothing the walk reads).
    std::vector<CProvince*> const& walked = provinces;
    auto const fetchAhead = [&](std::size_t at) {
      if (at < walked.size())
      {
        CProvince const* ahead = walked[at];
        ahead->PrefetchFrontLook();
        ahead->PrefetchStandingLook();
        ahead->PrefetchRecord();
      }
    };
    // Two provinces ahead, once its record has come: its neighbour list, which lies apart.
    auto const fetchNeighbourList = [&](std::size_t at) {
      if (at < walked.size())
        __builtin_prefetch(frontmap::Neighbours(*walked[at]).data());
    };
    // Then, a province ahead, once that list has come: the owners and controllers of its
    // neighbours, which its priority reads one by one.
    auto const fetchNeighbours = [&](std::size_t at) {
      if (at < walked.size())
        for (CProvince const* neighbour : frontmap::Neighbours(*walked[at]))
          neighbour->PrefetchAreaController();
    };
    for (std::size_t at = 0; at < PROVINCES_AHEAD; ++at)
      fetchAhead(at);
    fetchNeighbourList(0);
    fetchNeighbourList(1);
    fetchNeighbours(0);
    for (std::size_t at = 0; at < walked.size(); ++at)
    {
      fetchAhead(at + PROVINCES_AHEAD);
      fetchNeighbourList(at + 2);
      fetchNeighbours(at + 1);
      CProvince* province = walked[at];
      float const priority = Prioritise(province, true);
      province->SetGarrisonRegiments(0);
      if (static_cast<int>(priority) <= 0)
        continue;
      int regiments = 0;
      for (CUnit* unit : province->GetUnits())
        if (!unit->IsRetreating() && !unit->IsMoving() && unit->GetAgent() == this)
          regiments += Regiments(*unit);
      province->SetGarrisonRegiments(regiments);
      InsertDescending(list.provinces, province, PriorityOf);
      list.total += province->GetGarrisonPriority();
    }
    while (static_cast<int>(list.provinces.size()) > static_cast<int>(provinces.size()) / 7 + 1)
    {
      list.total -= list.provinces.back()->GetGarrisonPriority();
      list.provinces.pop_back();
    }
    if (list.provinces.empty())
      for (CProvince* province : provinces)
        if (!province->HasSiege())
        {
          province->SetGarrisonPriority(10.0f);
          list.provinces.push_back(province);
          list.total += 10.0f;
          break;
        }

    // The target.
    int lost = 0;
    for (CProvince const* province : provinces)
      if (province->GetController() != GetCountry() || province->HasSiege())
        ++lost;
    int const p2 = 2 * lost;
    bool const calm = calmBase && home != nullptr && home->GetGarrisonStrength() > 0;
    // The cores (a list in each province) are read only where they decide.
    auto const anyCore = [&] {
      for (CProvince const* province : provinces)
        if (province->IsCore(GetCountry()))
          return true;
      return false;
    };
    bool const skipArea = !calm && !((area == home || areaInWar) && anyCore());
    int target = 0;
    if (area == home)
      target = std::max(p2, 1);
    else
    {
      // A skipped area holds nothing whatever the island says: its shore (the neighbours'
      // templates) is not read for it.
      CProvince const* only = provinces.front();
      bool const island = !skipArea && !areaInWar && provinces.size() == 1 && only->GetTemplate() != nullptr &&
                          only->GetTemplate()->IsIsland() && king->CalcIslandValue(*only) < 40.0f;
      int const factor = island ? 0 : 1;
      target = p2 * factor;
      if (target == 0 && factor == 1)
        target = 1;
      if (skipArea)
        target = 0;
    }
    if (!warZones.empty() && target > 0 && !areaInWar)
      for (COwnerArea* zone : warZones)
      {
        if (zone->GetProvinces().IsEmpty() || (zone->IsLandlocked() && zone != home))
          continue;
        if (own->HaveAreaPath(provinces.front(), zone->GetProvinces().GetHeadData()))
          target /= 3;
        target = std::max(target, 1);
      }
    if (target > 1 && !atWar && !warZones.empty() && !areaInWar)
      target = 1;
    int need = target - present;

    // War zones ask for twice the enemy standing next to them.
    bool boosted = false;
    if (!warZones.empty() && areaInWar && (!area->IsLandlocked() || area == home) && (!skipArea || area == home))
    {
      for (CFront* front : king->GetFrontList())
        if (front->GetOwnerArea() == area)
          present += front->GetArmyList()->GetTotalSize();
      int enemy = 0;
      for (SNeighbourArea const& next : area->GetNeighbours())
      {
        if (!IsEnemyOwned(*own, next.pArea))
          continue;
        for (CProvince const* province : next.pArea->GetProvinceArray())
        {
          bool bordersUs = false;
          for (CProvince const* beside : frontmap::Neighbours(*province))
            bordersUs = bordersUs || beside->GetController() == GetCountry();
          if (!bordersUs)
            continue;
          for (CUnit const* unit : province->GetUnits())
            if (unit->IsArmy() && own->IsEnemy(unit->GetCountry()))
              enemy += unit->GetNumSubUnits();
        }
      }
      need = std::max(need, 2 * enemy - present);
      if (homeInWar == 0)
        need *= 4;
      boosted = true;
    }
    bool prepared = false;
    if (warTargetBorder && preparedNext[place] != nullptr)
    {
      need = std::max(need, king->CalcDoWDivNeed(preparedNext[place]));
      prepared = true;
    }
    if (!boosted && !prepared && (allyInNeed || warTargetBorder))
    {
      target /= 2;
      need = target - present;
    }
    area->SetGarrisonNeed(need);
    area->SetGarrisonTarget(target);
    area->SetGarrisonStrength(present);
    InsertDescending(m_NeedList, area, NeedOf);

    // Inside the area: each defended province gets its share of the area's sub-units.
    int size = 0;
    for (CUnit const* unit : areaArmies)
      size += unit->GetNumSubUnits();
    std::vector<CUnit*>& sent = m_Sent;
    sent.clear();
    for (CProvince* goal : list.provinces)
    {
      float const share = goal->GetGarrisonPriority() / list.total;
      int const have = SizeStandingOrBound(areaArmies, goal);
      int const want = RoundShare(share * static_cast<float>(size));
      int missing = std::max(want, goal->GetUnits().GetEnemyPower(GetCountry())) - have;
      float const ratio = missing <= 0 ? 0.0f : (have == 0 ? 4.0f : static_cast<float>(missing) / static_cast<float>(have));
      // Whether each army (by its place in the area's list) can reach the goal, found once:
      // within this goal's choices only the chosen armies move, and they are not weighed again.
      reaches.assign(areaArmies.size(), EReach::Unknown);
      while (missing > 0)
      {
        CUnit* chosen = nullptr;
        int chosenTake = 0;
        float chosenScore = 0.0f;
        std::size_t place = 0;
        for (CUnit* unit : areaArmies)
        {
          EReach& reach = reaches[place++];
          CProvince* at = unit->GetLocation();
          if (unit->IsMoving() || at == nullptr || at == goal || at->GetID() == 0 || unit->InCombat() || unit->InSiege() ||
              unit->IsRetreating() || std::find(sent.begin(), sent.end(), unit) != sent.end() || Regiments(*unit) <= 0 ||
              at->NeedWaitForGarrison(unit->GetCountry()))
            continue;
          int take = std::min(missing, Regiments(*unit));
          float fromRatio = 0.0f;
          if (std::find(list.provinces.begin(), list.provinces.end(), at) != list.provinces.end())
          {
            float const fromShare = at->GetGarrisonPriority() / list.total;
            int const fromWant = RoundShare(fromShare * static_cast<float>(size));
            int const standing = at->GetGarrisonRegiments();
            if (standing <= 0)
              continue;
            fromRatio = standing - 1 <= 0 ? 4.0f : static_cast<float>(fromWant - (standing - 1)) / static_cast<float>(standing - 1);
            if (fromRatio >= ratio)
              continue;
            if (fromWant > standing - Regiments(*unit))
              take = 1;
            if (Regiments(*unit) == 1 && fromShare == share && standing == have + 1)
              continue;
          }
          float const score = 10000.0f * fromRatio + at->GetGarrisonPriority() + 10.0f * at->GetDistance(goal).Get();
          // An army that would not be chosen needs no path yet (our own moves change no
          // army's way: only enemies and access do).
          if (chosen != nullptr && !(score < chosenScore))
            continue;
          if (reach == EReach::Unknown)
          {
            CPath path;
            reach = reachSearch.Find(unit, at, goal, &path) ? EReach::Yes : EReach::No;
          }
          if (reach == EReach::No)
            continue;
          chosen = unit;
          chosenTake = take;
          chosenScore = score;
        }
        if (chosen == nullptr)
          break;
        if (Regiments(*chosen) > chosenTake && missing < Regiments(*chosen))
          SplitDownTo(*chosen, chosenTake);
        CProvince* from = chosen->GetLocation();
        missing -= Regiments(*chosen);
        from->SetGarrisonRegiments(from->GetGarrisonRegiments() - Regiments(*chosen));
        MoveUnit(*chosen, *goal, 0);
        sent.push_back(chosen);
      }
    }

    // The surplus, cut down to what the area can spare. An army just sent inside the area is
    // not offered again.
    if (need < 0 && areas.size() > 1)
    {
      std::vector<CUnit*>& exclude = m_Excluded;
      exclude.clear();
      for (CUnit* unit : surplus)
        exclude.push_back(unit);
      for (CUnit* unit : sent)
        exclude.push_back(unit);
      auto const excluded = [&exclude](CUnit* unit) { return std::find(exclude.begin(), exclude.end(), unit) != exclude.end(); };
      // The area's priorities, found above, are asked again for its armies' places.
      std::sort(m_KeptPriorities.begin(), m_KeptPriorities.end(),
                [](SKeptPriority const& a, SKeptPriority const& b) { return a.province < b.province; });
      while (need < 0)
      {
        CUnit* unit = LeastNeededArmy(area, excluded, &standing);
        if (unit == nullptr)
          break;
        if (-need < Regiments(*unit) && Regiments(*unit) > 1)
          SplitDownTo(*unit, -need);
        spareUnits.Append(surplus, unit);
        need += Regiments(*unit);
        if (need < 0)
          exclude.push_back(unit);
      }
    }
  }

  if (onlyHome)
    for (COwnerArea* area : m_NeedList)
      if (area != home && area->GetGarrisonNeed() > 0)
        onlyHome = false;

  // The surplus goes to the areas in need, most needy first.
  for (COwnerArea* area : m_NeedList)
  {
    if (surplus.IsEmpty())
      break;
    int amount = area->GetGarrisonNeed();
    if (onlyHome && area == home && amount <= 9)
      amount = 10;
    else if (amount <= 0)
      continue;
    CProvince* destination = nullptr;
    CProvince* port = nullptr;
    for (CProvince* province : area->GetProvinceArray())
    {
      if (province->GetController() != GetCountry())
        continue;
      float const priority = province->GetGarrisonPriority();
      if (priority > -10.0f && (destination == nullptr || priority > destination->GetGarrisonPriority()))
        destination = province;
      if (province->HasPort() && priority > -10.0f && (port == nullptr || priority > port->GetGarrisonPriority()))
        port = province;
    }
    std::vector<CUnit*>& offered = m_Offered;
    offered.clear();
    for (CUnit* unit : surplus)
      offered.push_back(unit);
    for (CUnit* unit : offered)
    {
      if (amount <= 0)
        break;
      CProvince* at = unit->GetLocation();
      if (unit->GetAgent() != this)
      {
        spareUnits.Remove(surplus, unit);
        continue;
      }
      if (at != nullptr && at->GetOwnerArea() == area)
        continue;
      COwnerArea* from = at != nullptr ? at->GetOwnerArea() : nullptr;
      if (from == nullptr || std::find(m_NeedList.begin(), m_NeedList.end(), from) == m_NeedList.end() ||
          from->GetGarrisonNeed() >= 0)
      {
        spareUnits.Remove(surplus, unit);
        continue;
      }
      CArmy* army = unit->GetArmy();
      CPath path;
      bool const walk = destination != nullptr && safeSearch.FindRemembering(unit, at, destination, &path);
      bool const ship = port != nullptr && army != nullptr && transport != nullptr && transport->CanAccept(*army, port->GetID());
      if (!walk && !ship)
        continue;
      if (amount < Regiments(*unit) && Regiments(*unit) > 1)
      {
        SplitDownTo(*unit, amount);
        safeSearch.Forget();
      }
      int const regiments = Regiments(*unit);
      if (walk)
      {
        spareUnits.Remove(surplus, unit);
        amount -= regiments;
        from->SetGarrisonNeed(from->GetGarrisonNeed() + regiments);
        MoveUnit(*unit, *destination, 0);
      }
      else
      {
        bool const shipped = king->Transport(*army, port->GetID(), false) == 0;
        safeSearch.Forget();
        if (!shipped)
          break;
        spareUnits.Remove(surplus, unit);
        amount -= regiments;
        from->SetGarrisonNeed(from->GetGarrisonNeed() + regiments);
      }
    }
  }
  spareUnits.RemoveAll(surplus);
}

// --- what the king and the foreign minister ask

CUnit* CAIGarrisonMinister::GetClosestArmy(int province, CUnitList* exclude)
{
  CProvince* goal = Province(province);
  COwnerArea const* goalArea = goal != nullptr ? goal->GetOwnerArea() : nullptr;
  CAlliedArea const* allied = goalArea != nullptr ? goalArea->GetAlliedArea() : nullptr;
  if (allied == nullptr)
    return nullptr;
  CUnit* nearest = nullptr;
  CFixedPoint nearestDistance;
  for (CUnit* unit : m_Armies)
  {
    CProvince const* at = unit->GetLocation();
    if (at == nullptr || unit->InCombat() || unit->IsRetreating() || (exclude != nullptr && exclude->Contains(unit)) ||
        !allied->IsPart(at->GetOwnerArea()))
      continue;
    CFixedPoint const distance = at->GetDistance(goal);
    if (nearest == nullptr || distance < nearestDistance)
    {
      nearest = unit;
      nearestDistance = distance;
    }
  }
  if (nearest == nullptr || nearest->GetLocation() == goal)
    return nearest;
  CPath path;
  return CPathFind().Find(nearest, nearest->GetLocation(), goal, &path) ? nearest : nullptr;
}

void CAIGarrisonMinister::RequestForces(int regiments, int province, CUnitList* taken)
{
  CAIKing* king = GetKing();
  if (taken == nullptr || king == nullptr)
    return;
  while (regiments > 0)
  {
    CUnit* unit = GetClosestArmy(province, taken);
    if (unit == nullptr)
      return;
    if (regiments >= Regiments(*unit))
    {
      taken->Append(unit);
      regiments -= Regiments(*unit);
      continue;
    }
    // The army keeps what was asked; the head of its list stays behind in a new army.
    CID const id = CreateNewArmy(unit->GetLocation()->GetID(), nullptr);
    while (Regiments(*unit) > regiments)
      king->AssignSubUnitProperly(id, unit->GetAISubUnits().GetHeadData());
    taken->Append(unit);
    return;
  }
}

bool CAIGarrisonMinister::AreWeReadyForWarWith(CCountryTag const& tag)
{
  CCountry* own = OwnCountry();
  CAIKing* king = GetKing();
  CCurrentGameState const* state = CCurrentGameState::GetInstance();
  if (own == nullptr || king == nullptr || state == nullptr || own->IsDuringBankruptcy())
    return false;
  int bordering = 0;
  int manned = 0;
  // Only the counts are read: the country's list of the provinces it controls (each once, kept
  // by every change of controller) in place of a walk of the whole map.
  for (int id : own->GetControlledProvinces())
  {
    CProvince const* province = id > 0 && id < state->GetMaxNumberOfProvinces() ? state->GetProvince(id) : nullptr;
    if (province == nullptr || province->GetController() != GetCountry() || !province->IsAdjacentToOwnedOrControlled(tag))
      continue;
    ++bordering;
    if (province->GetUnits().GetTotalLandStrength() > CFixedPoint())
      ++manned;
  }
  if (bordering == 0)
    return true;
  if (manned == 0)
    return false;
  CProvince const* capital = Province(own->GetCapital());
  for (COwnerArea* area : own->GetOwnerAreaList())
  {
    if (area->GetProvinces().IsEmpty() || capital == nullptr ||
        area->GetProvinces().GetHeadData()->GetContinent() != capital->GetContinent())
      continue;
    int have = 0;
    for (CProvince const* province : area->GetProvinces())
      for (CUnit const* unit : province->GetUnits())
        if (unit->IsArmy() && unit->GetCountry() == GetCountry())
          have += Regiments(*unit);
    int need = 0;
    for (SNeighbourArea const& next : area->GetNeighbours())
      if (next.pArea != nullptr && next.pArea->GetOwner() == tag)
        need += king->CalcDoWDivNeed(next.pArea);
    if (have < need)
      return false;
  }
  return true;
}
