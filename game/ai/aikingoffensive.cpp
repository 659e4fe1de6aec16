// The king's offensives: seaborne invasions of enemy ports that the transport minister
// carries out, an explorer fleet kept at sea, and overland attacks on enemies that a land path
// reaches but no front does. Chance comes from the opponent's own generator only.
#include <algorithm>
#include <cassert>
#include <cmath>
#include <cstring>
#include <span>
#include <vector>

#include "game/ai/aiadmiral.h"
#include "game/ai/aiking.h"
#include "game/ai/aikingsearange.h"
#include "game/ai/ailandattack.h"
#include "game/ai/ainavalplans.h"
#include "game/ai/aiseacoasts.h"
#include "game/ai/aiundiscoveredcoasts.h"
#include "game/ai/aitransport.h"
#include "game/ai/front.h"
#include "game/ai/frontmap.h"
#include "game/country/country.h"
#include "game/country/leader.h"
#include "game/diplomacy/diplomacystatus.h"
#include "game/map/map.h"
#include "game/map/ownerarea.h"
#include "game/map/pathfind.h"
#include "game/map/province.h"
#include "game/map/provincetemplate.h"
#include "game/military/unit.h"
#include "game/military/unitorders.h"
#include "game/rules/gamelog.h"
#include "game/state/gamestate.h"
#include "game/state/leaderorders.h"
#include "game/state/qrvai.h"

namespace
{
CCountry* CountryOfTag(CCountryTag const& tag)
{
  return tag.GetIndex() > 0 ? tag.GetCountry() : nullptr;
}

int Regiments(CUnit const& unit)
{
  return unit.GetNumAISubUnits();
}

bool IsRebel(CCountryTag const& tag)
{
  // The letters end in their NUL within the four bytes: comparing all four compares the text.
  return std::memcmp(tag.GetTag(), "REB", 4) == 0;
}

bool HasBestPort(COwnerArea const* area)
{
  if (area == nullptr || area->IsLandlocked())
    return false;
  CProvince const* port = frontmap::Province(area->GetBestPort());
  return port != nullptr && port->HasPort();
}

// Ours, free of battles, sieges, retreats, fronts and shipping, on an id, off the front line.
bool IsFreeArmy(CAIKing const& king, CUnit const& unit)
{
  CAIAgent const* agent = unit.GetAgent();
  CProvince const* at = unit.GetLocation();
  // A true result means the location is not null, and ManageOverlandAttacks reads GetLocation()
  // relying on it. No siege is asked about here: PlanInvasions tests InSiege itself.
  return unit.IsArmy() && !unit.InCombat() && !unit.IsRetreating() &&
         !(agent != nullptr && (agent->IsFront() || agent == king.GetTransportMinister())) && at != nullptr &&
         at->GetID() > 0 && !at->IsFrontProvince(false);
}

float EnemyDefence(CAIKing const& king, CCountry& own, CProvince const& province)
{
  float total = 0.0f;
  for (CUnit const* unit : province.GetUnits())
    if (CArmy const* army = unit->GetArmy(); army != nullptr && own.IsEnemy(unit->GetCountry()))
      total += king.CalcInvasionDefenseVal(army, false);
  return total;
}
} // namespace

float CAIKing::CalcInvasionDefenseVal(CArmy const* army, bool) const
{
  return army != nullptr ? army->GetTotalStrength().Get() : 0.0f;
}

float CAIKing::CalcInvasionDistanceModifier(CProvince const& a, CProvince const& b)
{
  // Up to distance 5 the weight stays 1, so closeness adds nothing beyond that; at 20 it is 5 / 20
  // = 0.25.
  float const distance = a.GetDistance(&b).Get();
  return distance >= 5.0f ? 5.0f / distance : 1.0f;
}

// Weighs enemy strength against help nearby to get the regiments a landing needs. Defence counts
// double in the port itself, once in adjacent provinces and a third, thinned by distance,
// elsewhere in the area. Say the port holds 3, an adjacent province 2 and one at distance 10 holds
// 6: threat is 6 + 2 + 6 * 0.5 / 3 = 9 and local is 8. Support of 2 leaves 7, but local is the
// floor, so the need is 8. Without our country or the area the result is 0.
int CAIKing::CalcInvasionAreaDivNeed(CProvince& province)
{
  CCountry* own = CountryOfTag(GetCountry());
  COwnerArea* area = province.GetOwnerArea();
  if (own == nullptr || area == nullptr)
    return 0;
  float threat = 0.0f;
  float local = 0.0f;
  float support = 0.0f;
  CProvinceTemplate const* shape = province.GetTemplate();
  for (CProvince* other : area->GetProvinces())
  {
    float const defence = EnemyDefence(*this, *own, *other);
    if (other == &province)
    {
      threat += 2.0f * defence;
      local += 2.0f * defence;
    }
    else if (shape != nullptr && shape->IsMoveAdjacent(other->GetID()))
    {
      threat += defence;
      local += defence;
    }
    else
      threat += defence * CalcInvasionDistanceModifier(province, *other) / 3.0f;
  }
  CCountry const* holder = CountryOfTag(province.GetController());
  for (SNeighbourArea const& near : area->GetNeighbours())
  {
    COwnerArea* next = near.pArea;
    CCountry* owner = next != nullptr ? CountryOfTag(next->GetOwner()) : nullptr;
    if (owner == nullptr || owner->GetOwnedProvinces().IsEmpty())
      continue;
    // Neighbouring land of ours, or of an enemy of the port's holder, is a source of support; land
    // of our other enemies adds to the threat instead, and the remaining owners are left out.
    bool const ours = owner->GetTag() == GetCountry();
    bool const againstHolder = holder != nullptr && owner->IsEnemy(holder->GetTag());
    if (!ours && !againstHolder)
    {
      if (owner->IsEnemy(GetCountry()))
        for (CProvince* there : next->GetProvinces())
        {
          float defence = 0.0f;
          for (CUnit const* unit : there->GetUnits())
            if (CArmy const* army = unit->GetArmy())
              defence += CalcInvasionDefenseVal(army, false);
          threat += 0.25f * CalcInvasionDistanceModifier(province, *there) * defence;
        }
      continue;
    }
    for (CProvince* there : next->GetProvinces())
    {
      // Only provinces that border the target's area lend support, while the threat above is taken
      // from the whole neighbouring area.
      bool touches = false;
      for (CProvince const* neighbour : frontmap::Neighbours(*there))
        touches = touches || neighbour->GetOwnerArea() == area;
      if (!touches)
        continue;
      int regiments = 0;
      for (CUnit const* unit : there->GetUnits())
        if (unit->IsArmy() && !own->IsEnemy(unit->GetCountry()))
          regiments += unit->GetNumSubUnits();
      support += 0.5f * CalcInvasionDistanceModifier(province, *there) * static_cast<float>(regiments);
    }
  }
  int const need = std::max(static_cast<int>(std::nearbyint(threat - support)), static_cast<int>(std::nearbyint(local)));
  // 1 and 2 are raised to 3, while 0 or less ends as 1: an undefended port asks for one regiment,
  // a weakly held one for three.
  if (need == 1 || need == 2)
    return 3;
  return std::max(need, 1);
}

int CAIKing::MaxInvasions(int capacity)
{
  return capacity >= 41 ? 4 : capacity >= 21 ? 3 : capacity >= 11 ? 2 : capacity > 0 ? 1 : 0;
}

// Takes the regiment count as something to call, so that PlanInvasions can put off walking its
// armies until a port has passed the cheaper tests. Of the ports left the highest score wins; on a
// tie the first found stays.
template <class Regiments>
CProvince* CAIKing::FindInvasionTargetAsked(Regiments&& candidateRegiments, int capacity, int current, int homePort)
{
  CCountry* own = CountryOfTag(GetCountry());
  if (own == nullptr)
    return nullptr;
  // Without a started minister the tests for running invasions and for a sea route are skipped,
  // not failed.
  CAITransportMinister const* minister = m_pTransport != nullptr && m_pTransport->IsStarted() ? m_pTransport : nullptr;
  CProvince* target = nullptr;
  float bestScore = -100000.0f;
  for (CCountryTag const& tag : m_Enemies)
  {
    CCountry* enemy = CountryOfTag(tag);
    if (enemy == nullptr || !own->IsEnemy(tag))
      continue;
    for (COwnerArea* area : enemy->GetOwnerAreaList())
    {
      if (area->GetProvinces().IsEmpty() || (minister != nullptr && minister->IsInvadingArea(area)))
        continue;
      for (CProvince* province : area->GetProvinces())
      {
        // A port first: whether the land is an island reads every adjacency of its shape.
        if (!province->HasPort())
          continue;
        CProvinceTemplate const* shape = province->GetTemplate();
        bool const island = shape != nullptr && shape->IsIsland();
        if ((island && CalcIslandValue(*province) < 50.0f) || (minister != nullptr && minister->IsInvading(province->GetID())))
          continue;
        if (IsRebel(province->GetController()) && !(province->GetOwner() == GetCountry()))
          continue;
        // A port on a sea that no sea path reaches from the home port is out of the fleets'
        // reach; its naval distance of 0 would otherwise make it the nearest of all.
        if (minister != nullptr && homePort > 0 && !minister->HasSeaRoute(homePort, province->GetID()))
          continue;
        int const need = CalcInvasionAreaDivNeed(*province);
        // Half the need must fit into the capacity shared among the running invasions and this
        // one. With capacity 12 and one running the share is 6, so a need of 13 passes (13 / 2 =
        // 6) and 14 does not.
        if (need > candidateRegiments() || need / 2 > capacity / (current + 1))
          continue;
        CUnitList const& there = province->GetUnits();
        // The random part is 1 to 10 and one step of naval distance costs 10: at distance 3 a draw
        // of 5 gives 5 - 30 = -25. Only a port that passed the tests above uses up a draw, so
        // moving a test below this line changes the later draws.
        float score = static_cast<float>(CQRVAI::Rand() % 10 + 1) - 10.0f * province->GetNavalDistance(homePort).Get();
        if (there.GetTotalStrength() > CFixedPoint())
          score -= 100.0f;
        if (island)
          score += 1000.0f;
        if (area->GetSize() == 1)
          score += 1000.0f;
        score -= static_cast<float>(there.GetTotalSize());
        bool dropped = false;
        for (CProvince* neighbour : frontmap::Neighbours(*province))
        {
          if (!neighbour->IsLand() || !frontmap::IsOwned(*neighbour))
            continue;
          CCountryTag const holder = neighbour->GetController();
          // A land neighbour held by us or by an ally rules the port out, however high its score.
          if (!own->IsEnemy(holder))
          {
            CDiplomacyStatus const* status = own->GetRelation(holder);
            if (holder == GetCountry() || (status != nullptr && status->HasAlliance()))
              dropped = true;
          }
          else
            score -= 20.0f * static_cast<float>(there.GetTotalSize());
        }
        if (!dropped && score > bestScore)
        {
          bestScore = score;
          target = province;
        }
      }
    }
  }
  return target;
}

CProvince* CAIKing::FindInvasionTarget(int candidateRegiments, int capacity, int current, int homePort)
{
  return FindInvasionTargetAsked([candidateRegiments] { return candidateRegiments; }, capacity, current, homePort);
}

// Works in four steps: find a target port, settle how many regiments it needs, choose the staging
// area and port, then hand over armies one at a time. Orders are given only in the last loop, so
// an early return leaves the armies as they were.
void CAIKing::PlanInvasions()
{
  CCountry* own = CountryOfTag(GetCountry());
  if (own == nullptr || m_pTransport == nullptr || m_pAdmiral == nullptr || !m_pTransport->IsStarted())
    return;
  int const capacity = m_pTransport->GetFleetList()->GetTPC() + m_pAdmiral->GetFleetList()->GetTPC();
  int const most = MaxInvasions(capacity);
  int const current = m_pTransport->GetCurrentInvasions();
  if (current >= most)
    return;
  // Port 0 stands for having no home area: the search then goes on, but without its sea route
  // test. A home area whose best port is missing ends the planning instead.
  int homePort = 0;
  COwnerArea* home = own->GetHomeArea();
  if (home == nullptr)
    Log(__FILE__, __LINE__, LOG_ERROR) << "No home area set for " << own->GetName().GetCharPtr();
  else
  {
    homePort = home->GetBestPort();
    CProvince const* port = frontmap::Province(homePort);
    if (port == nullptr || !port->HasPort())
      return;
  }
  // Our free armies by a port. The walk only reads: it waits for the first enemy port whose
  // need is weighed against their regiments, which most days none is.
  std::vector<CUnit*> candidates;
  int candidateRegiments = 0;
  bool walked = false;
  auto regiments = [&] {
    if (!walked)
    {
      // The port is asked first: IsFreeArmy reads every neighbour of the army's province.
      for (CUnit* unit : own->UnitsInOrder())
        if (unit->GetLocation() != nullptr && HasBestPort(unit->GetLocation()->GetOwnerArea()) &&
            IsFreeArmy(*this, *unit) && !unit->InSiege())
          candidates.push_back(unit);
      for (CUnit const* unit : candidates)
        candidateRegiments += unit->GetNumSubUnits();
      walked = true;
    }
    return candidateRegiments;
  };
  CProvince* target = FindInvasionTargetAsked(regiments, capacity, current, homePort);
  if (target == nullptr)
    return;
  // A target was weighed against the regiments: the walk is done.
  assert(walked);
  int need = CalcInvasionAreaDivNeed(*target);
  // This lifts an undefended port's need from 1 to 3 in an area of four or more provinces, if
  // three regiments and the capacity for them exist.
  if (need < 3 && target->GetOwnerArea() != nullptr && target->GetOwnerArea()->GetSize() > 3 && candidateRegiments > 2 &&
      capacity >= 3)
    need = 3;
  need = std::min(need, own->GetUnits()->GetTPC());
  // Staging: the area, then the port province, where the free regiments stand.
  auto regimentsIn = [&](CProvince const* province) {
    int regiments = 0;
    for (CUnit const* unit : candidates)
      if (unit->GetLocation() == province)
        regiments += Regiments(*unit);
    return regiments;
  };
  COwnerArea* staging = nullptr;
  float bestArea = 0.0f;
  for (COwnerArea* area : own->GetOwnerAreaList())
  {
    if (!HasBestPort(area))
      continue;
    // Each point of garrison need costs four regiments. An area with 10 free ones and a need of 2
    // scores 10 - 8 = 2, or 4 if it is home. The best starts at 0, so an area with nothing to
    // spare is not used.
    float score = -4.0f * static_cast<float>(area->GetGarrisonNeed());
    for (CUnit const* unit : candidates)
      if (unit->GetLocation()->GetOwnerArea() == area)
        score += static_cast<float>(Regiments(*unit));
    if (score > 0.0f && area == home)
      score *= 2.0f;
    if (score > bestArea)
    {
      bestArea = score;
      staging = area;
    }
  }
  if (staging == nullptr)
    return;
  CProvince* stagingProvince = nullptr;
  float bestProvince = 0.0f;
  for (CProvince* province : staging->GetProvinces())
  {
    if (!province->HasPort())
      continue;
    // The 1 lets a port with no free regiments in or beside it still beat the starting 0, so the
    // staging area's port is found even then.
    float score = 1.0f + static_cast<float>(regimentsIn(province));
    for (CProvince const* neighbour : frontmap::Neighbours(*province))
      score += 0.5f * static_cast<float>(regimentsIn(neighbour));
    if (score > bestProvince)
    {
      bestProvince = score;
      stagingProvince = province;
    }
  }
  if (stagingProvince == nullptr)
    return;
  std::vector<CProvince*> const around = frontmap::Neighbours(*stagingProvince);
  int assigned = 0;
  while (assigned < need)
  {
    CUnit* chosen = nullptr;
    // The start lies below the -999 given to armies outside the staging area, so these are taken
    // too once the area has none left.
    float best = -2000.0f;
    for (CUnit* unit : candidates)
    {
      CProvince* at = unit->GetLocation();
      float score = at->GetOwnerArea() == staging ? 1.0f : -999.0f;
      if (at == stagingProvince)
        score += static_cast<float>(Regiments(*unit));
      else if (std::find(around.begin(), around.end(), at) != around.end())
        score += 0.5f * static_cast<float>(Regiments(*unit));
      if (score > best)
      {
        best = score;
        chosen = unit;
      }
    }
    if (chosen == nullptr)
      break;
    // Taken out at once, so each pass shortens the list and the loop ends even if an army adds no
    // regiments.
    candidates.erase(std::find(candidates.begin(), candidates.end(), chosen));
    if (chosen->IsMoving())
      Post(new CCancelMovementCommand(chosen));
    int const room = need - assigned;
    // An army larger than the room sheds regiments, each into an army made for it in the same
    // province. With a need of 8, 5 assigned and an army of 6, the room is 3 and three regiments
    // leave. The loop also stops when a split does not lower the count, as it could otherwise run
    // without end.
    while (Regiments(*chosen) > room)
    {
      CSubUnit* spare = chosen->GetLeastNeededSubUnitAI();
      if (spare == nullptr)
        break;
      int const before = Regiments(*chosen);
      AssignSubUnitProperly(CreateNewArmy(chosen->GetLocation()->GetID(), own), spare);
      if (Regiments(*chosen) >= before)
        break;
    }
    assigned += Regiments(*chosen);
    if (CArmy* army = chosen->GetArmy())
      Transport(*army, target->GetID(), true);
  }
}

// Having no plan is fine. The member is emptied before Cancel runs, so nothing called from there
// reaches the old plan through it, and the two checks keep a plan from being cancelled or killed
// twice.
void CAIKing::EndExplorationPlan()
{
  CAIPlan* plan = m_pExplorationPlan;
  m_pExplorationPlan = nullptr;
  if (plan == nullptr)
    return;
  if (!plan->IsCancelled())
    plan->Cancel();
  if (!IsQueuedForDeletion(*plan))
    plan->Kill();
}

void CAIKing::ManageExploration()
{
  CCountry* own = CountryOfTag(GetCountry());
  if (own == nullptr)
    return;
  // A countdown of 45 lets 44 calls go by and acts on the 45th. It is then held at 0, so later
  // calls act each time until it is set again.
  if (--m_nExploreCountdown > 0)
    return;
  m_nExploreCountdown = 0;
  if (own->GetNumOfLeaders(LEADER_EXPLORER) == 0)
  {
    if (!own->CanRecruit(LEADER_EXPLORER))
    {
      EndExplorationPlan();
      return;
    }
    // The order the country's own hiring posts, held with the opponent's other orders.
    Post(new CCreateLeaderCommand(GetCountry(), LEADER_EXPLORER));
    return;
  }
  if (m_pExplorationPlan == nullptr)
  {
    CCurrentGameState* state = CCurrentGameState::GetInstance();
    if (state == nullptr || m_pAdmiral == nullptr)
      return;
    // An evaluation that finds no target or no fleet keeps its plan for the next one (it is
    // never started; Evaluate sets all it holds): freeing an agent walks every province.
    CAIExploreSeaZonePlan* plan = m_pSpareExplorePlan != nullptr ? m_pSpareExplorePlan : new CAIExploreSeaZonePlan(*this);
    // The spare has left its member from here on, so each path that does not start the plan has to
    // put it back.
    m_pSpareExplorePlan = nullptr;
    int const first = CMap::_pMap != nullptr ? CMap::_pMap->GetSeaStart() : state->GetMaxNumberOfProvinces();
    // 0 can stand for no choice because begin is at least 1.
    int chosen = 0;
    float best = 0.0f;
    // Evaluating changes none of what the range reads.
    CSeaRange const range(*own, CFixedPoint::FromRaw(1250));
    // Only the seas beside undiscovered land are weighed. One without weighs 0 and draws
    // nothing: the first of those after the last sea weighed that is no lake and in range is
    // weighed last, whose worth the plan keeps.
    CAISeaCoasts const& coasts = CAISeaCoasts::Of(*state);
    int const begin = std::max(first, 1);
    int const end = state->GetMaxNumberOfProvinces();
    auto candidate = [&](int id) {
      CProvince* sea = state->GetProvince(id);
      return id != m_nLastExploreTarget && sea != nullptr && sea->GetTemplate() != nullptr && !sea->GetTemplate()->IsLake()
                 ? sea
                 : nullptr;
    };
    std::span<int const> const beside = CAIUndiscoveredCoasts::Of(GetCountry(), coasts, begin, end);
    int weighed = begin - 1;  // the last sea weighed
    for (int id : beside)
    {
      CProvince* sea = candidate(id);
      if (sea == nullptr || !range.Holds(sea))
        continue;
      weighed = id;
      plan->EvaluateBesideUndiscoveredLand(*sea);
      if (plan->GetPriority() > best)
      {
        best = plan->GetPriority();
        chosen = id;
      }
    }
    // The ids in beside have to ascend, as upper_bound and the single steps of next depend on it.
    // With 100, 120 and 140 in it and 120 the last weighed, next starts at 140 and the walk at
    // 121; 140 is stepped over because the loop above has already refused it.
    auto next = std::upper_bound(beside.begin(), beside.end(), weighed);
    for (int id = weighed + 1; id < end; ++id)
    {
      if (next != beside.end() && *next == id)
      {
        ++next;
        continue;
      }
      if (CProvince* sea = candidate(id); sea != nullptr && range.Holds(sea))
      {
        plan->Evaluate(*sea);
        break;
      }
    }
    if (chosen == 0)
    {
      m_pSpareExplorePlan = plan;
      m_nExploreCountdown = 45;
      return;
    }
    m_nLastExploreTarget = chosen;
    CNavy* fleet = m_pAdmiral->RequestExploreFleet(chosen);
    // The countdown stays at 0 here, so the next call may search again, and as the target is
    // already noted it passes this sea over.
    if (fleet == nullptr)
    {
      m_pSpareExplorePlan = plan;
      return;
    }
    plan->Create(*this, chosen);
    AddAgent(*plan);
    plan->Start();
    plan->AssignFleet(*fleet);
    // Set before the explorer is looked for, because EndExplorationPlan works on this member.
    m_pExplorationPlan = plan;
    if (fleet->GetLeader() != nullptr && fleet->GetLeader()->CanExplore())
      return;
    CLeader const* explorer = nullptr;
    int manoeuvre = -1;
    for (CLeader const* leader : own->GetActiveLeaders())
      if (leader != nullptr && leader->GetType() == LEADER_EXPLORER && leader->GetManuever() > manoeuvre)
      {
        manoeuvre = leader->GetManuever();
        explorer = leader;
      }
    if (explorer == nullptr)
      EndExplorationPlan();
    else
      Post(new CAssignLeaderCommand(fleet, explorer));
    return;
  }
  auto* plan = static_cast<CAIExploreSeaZonePlan*>(m_pExplorationPlan);
  CUnitList const* fleets = plan->GetFleetList();
  CUnit const* first = fleets->IsEmpty() ? nullptr : fleets->GetHeadData();
  // The voyage ends once the plan is cancelled, its ships are gone, it has arrived or its first
  // fleet has no leader able to explore. The explorer ordered at the start must therefore be
  // aboard when this is asked.
  bool const goesOn = !plan->IsCancelled() && fleets->GetTotalNumOfShips() > 0 && !plan->AtDestination() &&
                      first != nullptr && first->GetLeader() != nullptr && first->GetLeader()->CanExplore();
  if (!goesOn)
    EndExplorationPlan();
}

void CAIKing::ManageOverlandAttacks()
{
  CCountry* own = CountryOfTag(GetCountry());
  if (own == nullptr)
    return;
  COwnerArea* home = own->GetHomeArea();
  // A front in the home area against anyone but rebels holds up everything below, the countdown
  // and the check on a running plan included. So does peace.
  for (CFront* front : m_Fronts)
    if (home != nullptr && front->IsInOwnerArea(home) && !IsRebel(front->CalcMainEnemy()))
      return;
  if (!own->IsAtWar())
    return;
  if (--m_nOverlandCountdown >= 1)
    return;
  m_nOverlandCountdown = 0;
  // Whether the plan goes on or is ended, the countdown starts again at 7, so a new attack does
  // not follow in the same call.
  if (m_pOverlandPlan != nullptr)
  {
    auto* plan = static_cast<CAILandAttackPlan*>(m_pOverlandPlan);
    if (plan->IsCancelled() || !plan->ShouldGoOn())
    {
      m_pOverlandPlan = nullptr;
      if (!plan->IsCancelled())
        plan->Cancel();
      if (!IsQueuedForDeletion(*plan))
        plan->Kill();
    }
    m_nOverlandCountdown = 7;
    return;
  }
  CProvince* capital = own->GetCapitalLocation();
  CProvince* target = nullptr;
  float lowest = 1000000.0f;
  if (capital != nullptr)
  {
    CCountryList const enemies = own->GetCurrentAtWarWith();
    for (CCountryTag const& tag : enemies)
    {
      CCountry* enemy = CountryOfTag(tag);
      if (enemy == nullptr)
        continue;
      for (COwnerArea* area : enemy->GetOwnerAreaList())
      {
        if (area->GetProvinces().IsEmpty())
          continue;
        CPath path;
        // One path from the capital to the area's first province speaks for the whole area; just
        // its success is used, not the route.
        if (!CPathFind().FindThroughLandOnly(GetCountry(), capital, area->GetProvinces().GetHeadData(), &path))
          continue;
        for (CProvince* province : area->GetProvinces())
        {
          // The lowest score wins, and a regiment weighs as much as one step of distance: distance
          // 15 with 1 regiment (16) beats distance 12 with 5 (17).
          float const score =
              capital->GetDistance(province).Get() + static_cast<float>(province->GetUnits().GetTotalNumOfRegiments());
          if (score < lowest)
          {
            lowest = score;
            target = province;
          }
        }
      }
    }
  }
  if (target == nullptr)
  {
    m_nOverlandCountdown = CQRVAI::Rand() % 30 + 30;
    return;
  }
  int const want = target->GetUnits().GetTotalNumOfRegiments() + 2;
  std::vector<CUnit*> picked;
  int regiments = 0;
  while (regiments < want)
  {
    CUnit* chosen = nullptr;
    float best = -100000.0f;
    for (CUnit* unit : own->UnitsInOrder())
    {
      // IsFreeArmy has to come first: it rules out a null location, which the next test reads.
      if (!IsFreeArmy(*this, *unit) || unit->GetLocation()->NeedWaitForGarrison(GetCountry()) ||
          std::find(picked.begin(), picked.end(), unit) != picked.end())
        continue;
      COwnerArea const* area = unit->GetLocation()->GetOwnerArea();
      float score = 0.0f;
      if (area != nullptr)
      {
        // The cost is multiplied by the army's size, so of two armies in one province the smaller
        // is picked first. With a garrison need of 1 and distance 8, 4 regiments score (-10 - 8) *
        // 4 = -72 and 1 scores -18; at home 150 is added.
        score = (-10.0f * static_cast<float>(area->GetGarrisonNeed()) - unit->GetLocation()->GetDistance(target).Get()) *
                static_cast<float>(Regiments(*unit));
        if (area == home)
          score += 150.0f;
      }
      if (score > best)
      {
        best = score;
        chosen = unit;
      }
    }
    // The armies picked so far are only noted, not yet assigned, so giving up here changes nothing
    // for them.
    if (chosen == nullptr)
    {
      m_nOverlandCountdown = CQRVAI::Rand() % 30 + 30;
      return;
    }
    picked.push_back(chosen);
    regiments += Regiments(*chosen);
  }
  // Made only once the force is complete. Armies join whole, so it may exceed what was wanted: 4
  // and 5 regiments for a want of 7 give 9.
  auto* plan = new CAILandAttackPlan(*this);
  plan->Create(*this, target->GetID());
  AddAgent(*plan);
  plan->Start();
  for (CUnit* unit : picked)
    if (CArmy* army = unit->GetArmy())
      plan->AssignArmy(*army);
  m_pOverlandPlan = plan;
  m_nOverlandCountdown = 7;
}
