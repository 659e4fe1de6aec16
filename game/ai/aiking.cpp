#include "game/ai/aiking.h"

#include <algorithm>
#include <cassert>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "engine/foundation/referenceobject.h"
#include "game/ai/aicountryroster.h"
#include "game/ai/aiheldpower.h"
#include "game/ai/aikingunitsieve.h"
#include "game/ai/aiministers.h"
#include "game/ai/ainavalplans.h"
#include "game/ai/front.h"
#include "game/country/country.h"
#include "game/country/countrydatabase.h"
#include "game/diplomacy/diplomacystatus.h"
#include "game/map/ownerarea.h"
#include "game/map/province.h"
#include "game/military/organisationorders.h"
#include "game/military/subunit.h"
#include "game/military/unit.h"
#include "game/state/gamestate.h"

namespace
{
CCountry* CountryOfTag(CCountryTag const& tag)
{
  return tag.GetIndex() > 0 ? tag.GetCountry() : nullptr;
}

// The list becomes the fresh one; left as it is when it already lists the same. `listed` holds
// what the list holds, in order (the list is written here only), so the daily comparison reads
// contiguous tags rather than the list's nodes; the fresh tags then become `listed`.
void KeepOrReplace(CCountryList& list, std::vector<CCountryTag>& listed, std::vector<CCountryTag>& fresh)
{
  bool same = listed.size() == fresh.size();
  for (std::size_t at = 0; same && at < fresh.size(); ++at)
    // The letters are padded with NULs to four bytes: comparing all four compares the text.
    same = listed[at] == fresh[at] && std::memcmp(listed[at].GetTag(), fresh[at].GetTag(), 4) == 0;
  if (same)
    return;
  list.RemoveAll();
  for (CCountryTag const& tag : fresh)
    list.Append(tag);
  listed.swap(fresh);
}
} // namespace

CAIKing::CAIKing(CCountryTag const& country)
{
  SetCountry(country);
}

CAIKing::~CAIKing()
{
  DeleteKilledAgents();
  delete m_pSpareExplorePlan;
  for (CAIRequestList& list : m_Requests)
  {
    for (CAIRequest* request : list)
      delete request;
    list.RemoveAll();
  }
  for (CCountryFloat* target : m_WarTargets)
    delete target;
  m_WarTargets.RemoveAll();
  // The units it held are let go of by the agent's destruction; its lists only point at them.
  m_Armies.RemoveAll();
  m_Fleets.RemoveAll();
}

template <class Minister>
Minister* CAIKing::Appoint()
{
  auto* minister = new Minister(*this);
  minister->Create(*this);
  AddAgent(*minister);
  minister->Start();
  return minister;
}

void CAIKing::Start()
{
  // Once: a second start would appoint every minister again.
  if (IsStarted())
    return;
  m_pTransport = Appoint<CAITransportMinister>();
  m_pAdmiral = Appoint<CAIAdmiral>();
  if (CCountry* country = CountryOfTag(GetCountry()))
  {
    CUnitList const units = *country->GetUnits();
    for (CUnit* unit : units)
      if (CArmy* army = unit->GetArmy())
        AssignArmy(*army);
      else if (CNavy* navy = unit->GetNavy())
        m_pAdmiral->AssignFleet(*navy);
    m_pExplorationPlan = nullptr;
    m_pOverlandPlan = nullptr;
    m_OwnedProvinces.RemoveAll();
    CCurrentGameState* state = CCurrentGameState::GetInstance();
    for (int id : country->GetOwnedProvinces())
      if (CProvince* province = state != nullptr ? state->GetProvince(id) : nullptr)
      {
        m_OwnedProvinces.Append(province);
        KeepProvince(*province);
      }
  }
  CAIAgent::Start();
  m_pForeign = Appoint<CAIForeignMinister>();
  m_pFinancial = Appoint<CAIFinancialMinister>();
  m_pExpansion = Appoint<CAIExpansionMinister>();
  m_pBuilder = Appoint<CAIBuilder>();
  m_pSpy = Appoint<CAISpyMinister>();
  m_pReligion = Appoint<CAIReligionMinister>();
  m_pRecruit = Appoint<CAIRecruitMinister>();
  m_pGarrison = Appoint<CAIGarrisonMinister>();
  for (CAIRouter::ENotification type :
       {CAIRouter::NOTIFY_WAR, CAIRouter::NOTIFY_PEACE, CAIRouter::NOTIFY_PROVINCE_OWNER_CHANGED, CAIRouter::NOTIFY_PROVINCE_CONTROLLER_CHANGED})
    Subscribe(type);
  Tick(1);
}

void CAIKing::Cleanup()
{
  for (CAIRouter::ENotification type :
       {CAIRouter::NOTIFY_WAR, CAIRouter::NOTIFY_PEACE, CAIRouter::NOTIFY_PROVINCE_OWNER_CHANGED, CAIRouter::NOTIFY_PROVINCE_CONTROLLER_CHANGED})
    Unsubscribe(type);
  CAIAgent::Cleanup();
  m_pForeign = nullptr;
  m_pGarrison = nullptr;
  m_pTransport = nullptr;
  m_pFinancial = nullptr;
  m_pSpy = nullptr;
  m_pExpansion = nullptr;
  m_pReligion = nullptr;
  m_pRecruit = nullptr;
  m_pBuilder = nullptr;
  m_pAdmiral = nullptr;
  m_pExplorationPlan = nullptr;
  m_pOverlandPlan = nullptr;
  if (CCountry* country = CountryOfTag(GetCountry()))
    for (CUnit* unit : *country->GetUnits())
      unit->SetAgent(nullptr);
  m_Armies.RemoveAll();
  m_Fleets.RemoveAll();
  m_fColonists = m_fManPower = m_fDiplomats = m_fMerchants = 0.0f;
  for (CCountryFloat* target : m_WarTargets)
    delete target;
  m_WarTargets.RemoveAll();
  // The fronts were cancelled with the other children; each left the list as it went.
  m_Fronts.RemoveAll();
}

void CAIKing::Update()
{
  if (IsStarted())
  {
    CAIAgent::Update();
    for (int type = 0; type < AI_RESOURCE_TYPES; ++type)
      if (m_bHandle[type])
        HandleRequest(static_cast<AIResourceType>(type));
  }
  DeleteKilledAgents();
}

void CAIKing::NotifyTick()
{
  if (IsStarted())
  {
    CList<CID> const creating = m_ArmiesBeingCreated;
    m_ArmiesBeingCreated.RemoveAll();
    for (CID const& id : creating)
    {
      auto* army = dynamic_cast<CArmy*>(CReferenceObject::GetObjectFromID(id));
      if (army != nullptr && !m_Armies.Contains(army))
        AssignArmy(*army);
    }
    RebuildEnemies();
    ReplaceTransportMinister();
    DropSettledWarTargets();
    // One scratch for every king's tick (ticks do not nest), emptied at its end.
    static CKingUnitSieve sieve;
    sieve.Start(GetCountry());
    UpdateUnitBuilds(&sieve);
    DisbandExiled(&sieve);
    for (int type = 0; type < AI_RESOURCE_TYPES; ++type)
      if (HasPendingRequests(static_cast<AIResourceType>(type)))
        m_bHandle[type] = true;
    UpdateFronts(&sieve);
    BalanceArmies();
    RetrieveArmies(&sieve);
    PlanInvasions();
    ManageExploration();
    ManageOverlandAttacks();
    CheckForRetreats(&sieve);
    sieve.Clear();
  }
  Tick(1);
  DeleteKilledAgents();
}

void CAIKing::ReplaceTransportMinister()
{
  if (m_pTransport != nullptr && m_pTransport->IsStarted())
    return;
  CAITransportMinister* old = m_pTransport;
  m_pTransport = Appoint<CAITransportMinister>();
  if (old != nullptr && !IsQueuedForDeletion(*old))
  {
    // It hands its units back first; then the kill list frees it.
    old->ReturnUnits();
    old->Kill();
  }
}

void CAIKing::DropSettledWarTargets()
{
  CCountry* own = CountryOfTag(GetCountry());
  for (auto it = m_WarTargets.GetHead(); it.IsValid();)
  {
    auto next = it;
    ++next;
    CCountryFloat* target = it.GetData();
    CCountry* other = CountryOfTag(target->tag);
    CDiplomacyStatus const* status = own != nullptr ? own->GetRelation(target->tag) : nullptr;
    bool const settled = other == nullptr || other->GetOwnedProvinces().IsEmpty() ||
                         (own != nullptr && own->IsEnemy(target->tag)) ||
                         (status != nullptr && (status->HasAlliance() || status->IsGuaranting()));
    if (settled)
    {
      m_WarTargets.Remove(it);
      delete target;
    }
    it = next;
  }
}

namespace
{
// The neighbours (of those indexes) that WeighEnemies weighs as threats, in their order: those
// from 1 to neighbourEnd - 1 whose cell is below the hostile bound or lies past the row's end.
void FindHostileNeighbours(std::vector<int32_t> const& indices, SRelationCell const* cells, int cellCount,
                           std::size_t neighbourEnd, std::vector<int>& hostile)
{
  hostile.clear();
  // Most neighbours lie within the row: one unsigned test each places an index in 1 ..
  // rowEnd - 1, and only their cell is read; the rest are the rare ones past the row's end.
  std::size_t const rowEnd = std::min(neighbourEnd, static_cast<std::size_t>(cellCount > 0 ? cellCount : 0));
  std::size_t const inRow = rowEnd > 0 ? rowEnd - 1 : 0;
  for (int32_t const index : indices)
  {
    std::size_t const at = static_cast<std::size_t>(static_cast<int64_t>(index));
    if (at - 1 < inRow)
    {
      if (cells[at].value.GetRaw() < SRelationCell::HOSTILE_RAW)
        hostile.push_back(index);
    }
    else if (index >= 1 && static_cast<std::size_t>(index) < neighbourEnd &&
             (index >= cellCount || cells[index].value.GetRaw() < SRelationCell::HOSTILE_RAW))
      hostile.push_back(index);
  }
}
} // namespace

void CAIKing::RebuildEnemies()
{
  m_FreshEnemies.clear();
  m_FreshThreats.clear();
  WeighEnemies();
  // Most days list the same countries: the kept lists then keep their nodes.
  KeepOrReplace(m_Enemies, m_ListedEnemies, m_FreshEnemies);
  KeepOrReplace(m_Threats, m_ListedThreats, m_FreshThreats);
}

void CAIKing::WeighEnemies()
{
  CCountry* own = CountryOfTag(GetCountry());
  if (own == nullptr)
    return;
  std::shared_ptr<CAICountryRoster const> const roster = CAICountryRoster::Current();
  std::vector<CAICountryRoster::SEntry> const& entries = roster->GetEntries();
  // Our wars and war targets marked by index, so that no country asks the lists. A tag outside
  // the marks (none comes from the database) asks them as before.
  constexpr uint8_t AT_WAR = 1;
  constexpr uint8_t TARGET = 2;
  std::vector<uint8_t>& marks = m_EnemyMarks;
  marks.assign(entries.size(), 0);
  // The indexes marked, each once, as it is first marked.
  std::vector<int>& marked = m_MarkedEnemies;
  marked.clear();
  auto markIndex = [&](int index, uint8_t bit) {
    if (index < 0 || index >= static_cast<int>(marks.size()))
      return;
    uint8_t& at = marks[static_cast<std::size_t>(index)];
    if (at == 0)
      marked.push_back(index);
    at |= bit;
  };
  auto mark = [&](CCountryTag const& tag, uint8_t bit) { markIndex(tag.GetIndex(), bit); };
  for (CCountryTag const& tag : own->GetCurrentAtWarWith())
    mark(tag, AT_WAR);
  for (CCountryFloat const* target : m_WarTargets)
    mark(target->tag, TARGET);
  // As CCountry::IsEnemy, then IsPreparingWarWith.
  CCountryTag const ownTag = own->GetTag();
  bool const ownPseudo = !ownTag.IsReal();
  auto isEnemyOrTarget = [&](CAICountryRoster::SEntry const& entry) {
    int const index = entry.tag.GetIndex();
    if (index < 0 || index >= static_cast<int>(marks.size()))
      return own->IsEnemy(entry.tag) || IsPreparingWarWith(entry.tag);
    uint8_t const marked = marks[static_cast<std::size_t>(index)];
    bool const enemy = entry.tag != ownTag && ((marked & AT_WAR) != 0 || entry.pseudo || ownPseudo);
    return enemy || (marked & TARGET) != 0;
  };
  CProvince const* capital = own->GetCapitalLocation();
  // Our own power too walks all our units: weighed once, when a hostile neighbour asks for it.
  CFixedPoint power;
  bool weighed = false;
  auto ownPower = [&] {
    if (!weighed)
      power = HeldMilitaryPower(*own);
    weighed = true;
    return power;
  };
  // A neighbour that is hostile, on our continent and stronger is a threat, and an enemy.
  auto weighThreat = [&](CCountryTag const& tag, CCountry& other) {
    // Few neighbours are hostile: the relation is read before their capital's continent, from
    // our row of relation values rather than the scattered status records.
    SRelationCell const* relation = own->GetRelationCell(tag);
    if (relation == nullptr || !(relation->value < CFixedPoint(-50)) || own->GetOverlord() == tag)
      return;
    CProvince const* theirs = other.GetCapitalLocation();
    if (theirs == nullptr || capital->GetContinent() != theirs->GetContinent())
      return;
    // The military power walks every unit of the other country: asked last, of a hostile one only.
    if (HeldMilitaryPower(other) > ownPower())
    {
      if (m_FreshEnemies.empty() || !(m_FreshEnemies.back() == tag))
        m_FreshEnemies.push_back(tag);
      m_FreshThreats.push_back(tag);
    }
  };
  // `neighbour`: we have a capital and the country is our neighbour.
  auto weigh = [&](CAICountryRoster::SEntry const& entry, bool neighbour) {
    CCountryTag const tag = entry.tag;
    CCountry* other = entry.country;
    if (other == nullptr || tag == GetCountry())
      return;
    if (isEnemyOrTarget(entry) || (entry.uncontrolledByAI && other->IsSuperBadboy()))
      m_FreshEnemies.push_back(tag);
    if (neighbour)
      weighThreat(tag, *other);
  };
  if (!roster->IsAligned() || ownPseudo)
  {
    for (std::size_t index = 1; index < entries.size(); ++index)
      weigh(entries[index], capital != nullptr && own->IsNeighbour(entries[index].tag));
    return;
  }
  // Each index is its tag's: only the countries that can be listed are weighed, in index
  // order. Those are our wars, our war targets, the pseudo-countries, those no computer
  // controls (a super-badboy) and, with a capital, our neighbours (a threat).
  // The neighbours are marked too, and the marked ones then walked beside the special ones; a
  // neighbour's mark answers IsNeighbour for those the threat would not turn away at once.
  constexpr uint8_t NEIGHBOUR = 4;
  constexpr uint8_t SPECIAL = 8;
  std::size_t const neighbourEnd = capital != nullptr ? std::min(own->GetNeighbourFlags().size(), entries.size()) : 0;
  // A neighbour is weighed only as a threat, which first asks for a relation worse than -50:
  // one we are not that hostile to is not marked. The neighbours' list names the countries
  // whose neighbour flags are set (both are filled and cleared together), a few of them all.
  int cellCount = 0;
  SRelationCell const* const cells = own->GetRelationCells(cellCount);
  CFixedPoint const hostile(-50);
  auto markNeighbour = [&](int index) {
    if (index >= 1 && static_cast<std::size_t>(index) < neighbourEnd && (index >= cellCount || cells[index].value < hostile))
      markIndex(index, NEIGHBOUR);
  };
  // The compact indexes spare the walk of the list's nodes; a list written from outside (its
  // size then differs) is walked itself.
  std::vector<int32_t> const& neighbourIndices = own->GetNeighbourIndices();
  if (static_cast<int>(neighbourIndices.size()) == own->GetNeighbours().GetSize())
  {
    // The cells of the neighbours lie scattered over the row: those below the bound are kept,
    // and read again only after a value crossed it, a cell moved or the neighbours changed.
    SHostileNeighbours& kept = m_HostileNeighbours;
    bool const stands = kept.hostileChanges == SRelationCell::s_nHostileChanges && kept.cells == cells &&
                        kept.cellCount == cellCount && kept.neighbourEnd == neighbourEnd &&
                        kept.neighbours == neighbourIndices;
    if (!stands)
    {
      FindHostileNeighbours(neighbourIndices, cells, cellCount, neighbourEnd, kept.hostile);
      kept.hostileChanges = SRelationCell::s_nHostileChanges;
      kept.cells = cells;
      kept.cellCount = cellCount;
      kept.neighbourEnd = neighbourEnd;
      kept.neighbours = neighbourIndices;
    }
#ifndef NDEBUG
    else
    {
      std::vector<int> fresh;
      FindHostileNeighbours(neighbourIndices, cells, cellCount, neighbourEnd, fresh);
      assert(fresh == kept.hostile);
    }
#endif
    for (int const index : kept.hostile)
      markIndex(index, NEIGHBOUR);
  }
  else
    for (CCountryTag const& tag : own->GetNeighbours())
      markNeighbour(tag.GetIndex());
  int const ownIndex = GetCountry().GetIndex();
  // Few are marked: they are walked in index order, index 0 left out. The special ones are the
  // roster's, the same for every king and ascending (each within the entries): rather than
  // marked here, they are merged into the walk, a special index then carrying SPECIAL too.
  std::sort(marked.begin(), marked.end());
  std::vector<int> const& special = roster->GetSpecial();
  auto nextMarked = marked.begin();
  auto nextSpecial = special.begin();
  while (nextMarked != marked.end() || nextSpecial != special.end())
  {
    int index = 0;
    uint8_t mark = 0;
    if (nextSpecial == special.end() || (nextMarked != marked.end() && *nextMarked < *nextSpecial))
    {
      index = *nextMarked++;
      mark = marks[static_cast<std::size_t>(index)];
    }
    else
    {
      index = *nextSpecial++;
      // Its own marks (0 for most) and SPECIAL.
      mark = static_cast<uint8_t>(marks[static_cast<std::size_t>(index)] | SPECIAL);
      if (nextMarked != marked.end() && *nextMarked == index)
        ++nextMarked;
    }
    if (index == 0)
      continue;
    CAICountryRoster::SEntry const& entry = entries[static_cast<std::size_t>(index)];
    // A neighbour only (not at war with us, no target, no pseudo-country and under a computer:
    // those are marked so) is no enemy but as a threat.
    if (mark != NEIGHBOUR)
      weigh(entry, (mark & NEIGHBOUR) != 0);
    else if (index < cellCount && cells[index].value < hostile && entry.country != nullptr && index != ownIndex)
      weighThreat(entry.tag, *entry.country);
  }
}

bool CAIKing::FindAllyInNeed()
{
  CCountry* own = CountryOfTag(GetCountry());
  if (own != nullptr && own->IsAtWar())
    return false;
  return false;
}

void CAIKing::Kill()
{
  ClearRejectionList();
}

void CAIKing::KillMe(CAIAgent& agent)
{
  if (&agent == this || m_KillList.Contains(&agent))
    return;
  m_KillList.Append(&agent);
}

bool CAIKing::IsQueuedForDeletion(CAIAgent const& agent) const
{
  return m_KillList.Contains(const_cast<CAIAgent*>(&agent));
}

void CAIKing::DeleteKilledAgents()
{
  // A destructor never queues another agent, but the list is taken whole all the same.
  while (!m_KillList.IsEmpty())
  {
    CAIAgent* agent = m_KillList.GetHeadData();
    m_KillList.RemoveHead();
    if (agent == m_pTransport)
      m_pTransport = nullptr;
    if (agent == m_pExplorationPlan)
      m_pExplorationPlan = nullptr;
    if (agent == m_pOverlandPlan)
      m_pOverlandPlan = nullptr;
    delete agent;
  }
}

void CAIKing::NotifyProvinceOwnerChanged(CCountry* previous, CProvince& province)
{
  if (!IsStarted())
    return;
  if (province.GetOwner() == GetCountry())
  {
    if (!m_OwnedProvinces.Contains(&province))
      m_OwnedProvinces.Append(&province);
    KeepProvince(province);
    NotifyAvailableProvince(province);
  }
  else if (previous != nullptr && previous->GetTag() == GetCountry())
    m_OwnedProvinces.Remove(&province);
}

// --- pools

void CAIKing::MarkHandling(AIResourceType type)
{
  if (IsStarted() && HasPendingRequests(type))
    m_bHandle[type] = true;
}

void CAIKing::AddManPower(float amount)
{
  m_fManPower += amount;
  if (CCountry* country = CountryOfTag(GetCountry()))
  {
    float const limit = country->GetManpower().Get();
    if (m_fManPower - limit > 0.0001f)
      m_fManPower = limit;
  }
  MarkHandling(AI_RESOURCE_MANPOWER);
}

void CAIKing::AddColonists(float amount)
{
  m_fColonists += amount;
  MarkHandling(AI_RESOURCE_COLONISTS);
}

void CAIKing::AddDiplomats(float amount)
{
  m_fDiplomats += amount;
  MarkHandling(AI_RESOURCE_DIPLOMATS);
}

void CAIKing::AddMerchants(float amount)
{
  m_fMerchants += amount;
  MarkHandling(AI_RESOURCE_MERCHANTS);
}

float& CAIKing::PoolOf(AIResourceType type)
{
  switch (type)
  {
  case AI_RESOURCE_MANPOWER: return m_fManPower;
  case AI_RESOURCE_COLONISTS: return m_fColonists;
  case AI_RESOURCE_DIPLOMATS: return m_fDiplomats;
  default: return m_fMerchants;
  }
}

// --- units and provinces

bool CAIKing::AssignArmy(CArmy& army)
{
  CAIAgent* former = army.GetAgent();
  AcceptUnit(army);
  // An army bound across the sea goes on with the transport minister; one it gave back keeps
  // its old fields until the order clearing them runs.
  if (m_pTransport != nullptr && m_pTransport->IsStarted() && former != m_pTransport &&
      m_pTransport->TargetOf(army) > 0)
    m_pTransport->AssignArmy(army);
  if (IsStarted())
    m_bHandle[AI_RESOURCE_ARMY] = true;
  return true;
}

void CAIKing::DetachArmy(CArmy& army)
{
  m_Armies.Remove(&army);
}

bool CAIKing::AssignFleet(CNavy& navy)
{
  return AcceptUnit(navy);
}

void CAIKing::DetachFleet(CNavy& navy)
{
  m_Fleets.Remove(&navy);
}

bool CAIKing::RemoveBarrack(CProvince& province)
{
  return province.GetAIKing() == this;
}

bool CAIKing::RemovePort(CProvince& province)
{
  return province.GetAIKing() == this;
}

void CAIKing::NotifyAvailableProvince(CProvince& province)
{
  if (!IsStarted() || province.GetAIKing() != this || !(province.GetController() == GetCountry()))
    return;
  if (HasPendingRequests(AI_RESOURCE_BARRACK))
    m_bHandle[AI_RESOURCE_BARRACK] = true;
  if (province.HasPort() && HasPendingRequests(AI_RESOURCE_PORT))
    m_bHandle[AI_RESOURCE_PORT] = true;
}

// --- war preparation

void CAIKing::PrepareWar(CCountryTag const& tag, float value)
{
  if (tag.GetIndex() == 0)
    return;
  if (CCountryFloat* target = GetWarTarget(tag))
  {
    target->value = value;
    return;
  }
  m_WarTargets.Append(new CCountryFloat{tag, value});
}

void CAIKing::CancelPrepareWar(CCountryTag const& tag)
{
  for (auto it = m_WarTargets.GetHead(); it.IsValid(); ++it)
    if (it.GetData()->tag.GetIndex() == tag.GetIndex())
    {
      CCountryFloat* target = it.GetData();
      m_WarTargets.Remove(it);
      delete target;
      return;
    }
}

// --- requests

void CAIKing::AddRequest(AIResourceType type, CAIRequest* request, bool handleNow)
{
  CAIRequestList& list = m_Requests[type];
  float const priority = request->GetPriority();
  auto it = list.GetHead();
  for (; it.IsValid(); ++it)
    if (it.GetData()->GetPlan() != nullptr && it.GetData()->GetPriority() < priority)
      break;
  if (it.IsValid())
    list.InsertBefore(request, it);
  else
    list.Append(request);
  if (handleNow)
    m_bHandle[type] = true;
}

void CAIKing::AddValueRequest(CAIPlan& plan, AIResourceType type, float amount, bool handleNow)
{
  CAIRequest* request = plan.GetRequest(type);
  if (request == nullptr)
  {
    request = CAIRequest::Construct(&plan, type);
    if (request == nullptr)
      return;
    plan.SetRequest(type, request);
    AddRequest(type, request, handleNow);
  }
  else if (handleNow)
    m_bHandle[type] = true;
  request->SetValue(request->GetValue() + amount);
}

void CAIKing::RequestDiplomats(CAIPlan& plan, float amount)
{
  AddValueRequest(plan, AI_RESOURCE_DIPLOMATS, amount, m_fDiplomats >= amount);
}

void CAIKing::RequestColonists(CAIPlan& plan, float amount)
{
  AddValueRequest(plan, AI_RESOURCE_COLONISTS, amount, m_fColonists >= amount);
}

void CAIKing::RequestManPower(CAIPlan& plan, float amount)
{
  AddValueRequest(plan, AI_RESOURCE_MANPOWER, amount, m_fManPower >= amount);
}

void CAIKing::RequestMerchants(CAIPlan& plan, float amount)
{
  AddValueRequest(plan, AI_RESOURCE_MERCHANTS, amount, m_fMerchants >= amount);
}

void CAIKing::RequestArmy(CAIPlan& plan, float value, CProvince* province, LeaderType leader)
{
  auto* request = static_cast<CAIUnitRequest*>(plan.GetRequest(AI_RESOURCE_ARMY));
  if (request == nullptr)
  {
    request = new CAIArmyRequest(&plan);
    plan.SetRequest(AI_RESOURCE_ARMY, request);
    AddRequest(AI_RESOURCE_ARMY, request, true);
  }
  else
    m_bHandle[AI_RESOURCE_ARMY] = true;
  request->SetValue(value);
  request->SetProvince(province);
  request->SetLeaderType(leader);
}

void CAIKing::RequestFleet(CAIPlan& plan, float value, int capacity, CProvince* province, LeaderType leader)
{
  auto* request = static_cast<CAIUnitRequest*>(plan.GetRequest(AI_RESOURCE_FLEET));
  if (request == nullptr)
  {
    request = new CAIFleetRequest(&plan);
    plan.SetRequest(AI_RESOURCE_FLEET, request);
    AddRequest(AI_RESOURCE_FLEET, request, true);
  }
  else
    m_bHandle[AI_RESOURCE_FLEET] = true;
  request->SetValue(value);
  request->SetTransportCapacity(capacity);
  request->SetProvince(province);
  request->SetLeaderType(leader);
}

void CAIKing::RequestBarrack(CAIPlan& plan, CProvince* province)
{
  CAIRequest* request = plan.GetRequest(AI_RESOURCE_BARRACK);
  if (request == nullptr)
  {
    request = CAIRequest::Construct(&plan, AI_RESOURCE_BARRACK);
    plan.SetRequest(AI_RESOURCE_BARRACK, request);
    AddRequest(AI_RESOURCE_BARRACK, request, true);
  }
  else
    m_bHandle[AI_RESOURCE_BARRACK] = true;
  request->SetValue(1.0f);
  request->SetProvince(province);
}

void CAIKing::RequestPort(CAIPlan& plan, CProvince* province)
{
  CAIRequest* request = plan.GetRequest(AI_RESOURCE_PORT);
  if (request == nullptr)
  {
    request = CAIRequest::Construct(&plan, AI_RESOURCE_PORT);
    plan.SetRequest(AI_RESOURCE_PORT, request);
    AddRequest(AI_RESOURCE_PORT, request, true);
  }
  else
    m_bHandle[AI_RESOURCE_PORT] = true;
  request->SetValue(1.0f);
  request->SetProvince(province);
}

void CAIKing::CancelMyRequests(CAIPlan& plan)
{
  if (!IsStarted())
    return;
  for (int type = 0; type < AI_RESOURCE_TYPES; ++type)
  {
    RemoveResourceOwner(static_cast<AIResourceType>(type), plan);
    if (CAIRequest* request = plan.GetRequest(type))
    {
      request->SetFullfilled();
      request->SetCanceled();
    }
  }
}

void CAIKing::AddResourceOwner(AIResourceType type, CAIPlan& plan)
{
  CList<CAIPlan*>& owners = m_Owners[type];
  if (owners.Contains(&plan))
    return;
  float const priority = plan.GetPriority();
  auto it = owners.GetHead();
  for (; it.IsValid(); ++it)
    if (it.GetData() != nullptr && it.GetData()->GetPriority() > priority)
      break;
  if (it.IsValid())
    owners.InsertBefore(&plan, it);
  else
    owners.Append(&plan);
}

void CAIKing::RemoveResourceOwner(AIResourceType type, CAIPlan& plan)
{
  CList<CAIPlan*>& owners = m_Owners[type];
  auto it = owners.Find(&plan);
  if (!it.IsValid())
    return;
  if (m_bOwnerWalk)
    it.GetData() = nullptr;
  else
    owners.Remove(it);
}

void CAIKing::HandleRequest(AIResourceType type)
{
  m_bHandle[type] = false;
  CAIRequestList& list = m_Requests[type];
  for (auto it = list.GetHead(); it.IsValid();)
  {
    CAIRequest* request = it.GetData();
    ++it;
    if (request->IsFullfilled() || request->GetPlan() == nullptr)
      continue;
    if (request->IsUnitRequest())
    {
      request->CollectUnits(*this);
      continue;
    }
    request->Collect(*this);
    if (request->IsFullfilled() || request->GetPlan() == nullptr)
      continue;
    CList<CAIPlan*>& owners = m_Owners[type];
    m_bOwnerWalk = true;
    for (auto owner = owners.GetHead(); owner.IsValid() && !request->IsFullfilled() && request->GetPlan() != nullptr;
         ++owner)
    {
      CAIPlan* plan = owner.GetData();
      if (plan == nullptr)
        continue;
      if (plan->GetPriority() + 0.1f >= request->GetPriority())
        break;
      request->Collect(*plan);
    }
    for (auto owner = owners.GetHead(); owner.IsValid();)
    {
      auto next = owner;
      ++next;
      if (owner.GetData() == nullptr)
        owners.Remove(owner);
      owner = next;
    }
    m_bOwnerWalk = false;
  }
  for (auto it = list.GetHead(); it.IsValid();)
  {
    auto next = it;
    ++next;
    CAIRequest* request = it.GetData();
    if (request->IsFullfilled() || request->GetPlan() == nullptr)
    {
      request->SetCanceled();
      list.Remove(it);
      delete request;
    }
    it = next;
  }
  if (type == AI_RESOURCE_FLEET)
    HandleFleetOverflow();
}

void CAIKing::HandleFleetOverflow()
{
  CUnitList const fleets = m_Fleets;
  for (CUnit* unit : fleets)
    if (CNavy* navy = unit->GetNavy())
      GiveToClosestAdmiral(*navy);
}

void CAIKing::GiveToClosestAdmiral(CNavy& navy)
{
  if (m_pAdmiral != nullptr && navy.CanMove())
    m_pAdmiral->AssignFleet(navy);
}

// --- unit services

void CAIKing::CreateArmyProperly(CID const& id, CProvince* province)
{
  if (province != nullptr)
    Post(new CCreateUnitCommand(GetCountry(), id, province->GetID(), false, false));
}

void CAIKing::CreateFleetProperly(CID const& id, CProvince* province)
{
  if (province != nullptr)
    Post(new CCreateUnitCommand(GetCountry(), id, province->GetID(), true, false));
}

CNavy* CAIKing::RequestAttackFleet(int province)
{
  return m_pAdmiral != nullptr ? m_pAdmiral->RequestAttackFleet(province) : nullptr;
}

CID CAIKing::CreateNewArmy(int province, CCountry*)
{
  CID const id = CReferenceObject::GetUniqueID();
  CCurrentGameState const* state = CCurrentGameState::GetInstance();
  bool const inWorld = state != nullptr && province > 0 && province < state->GetMaxNumberOfProvinces();
  CreateArmyProperly(id, inWorld ? state->GetProvince(province) : nullptr);
  m_ArmiesBeingCreated.Append(id);
  return id;
}

void CAIKing::AssignSubUnitProperly(CID const& id, CSubUnit* subUnit)
{
  if (subUnit == nullptr)
    return;
  if (CUnit* from = subUnit->GetAIUnit())
    from->RemoveAISubUnit(subUnit);
  if (auto* to = dynamic_cast<CUnit*>(CReferenceObject::GetObjectFromID(id)))
    to->AddAISubUnit(subUnit);
  Post(new CTransferSubUnitCommand(id, subUnit, false));
}

float CAIKing::CalcIslandValue(CProvince const& province) const
{
  return static_cast<float>(province.GetWarValue()) * 100.0f;
}

int CAIKing::CalcDoWDivNeed(COwnerArea const* area)
{
  if (area == nullptr)
    return 0;
  int regiments = 0;
  for (CProvince const* province : area->GetProvinces())
    for (CUnit const* unit : province->GetUnits())
      if (unit->IsArmy() && IsPreparingWarWith(unit->GetCountry()))
        regiments += unit->GetNumSubUnits();
  return std::max(regiments / 2, 1);
}

