// A front's attacks, after its deployment: assaults on the sieges its country leads when the
// odds are good, and an offensive that ranks the enemy provinces next to the front, gathers
// attackers for each from the front provinces beside it and sends them when the force is
// strong enough, timed so that they arrive together.
#include <algorithm>
#include <vector>

#include "game/ai/front.h"
#include "game/ai/frontmap.h"
#include "game/ai/frontprovince.h"
#include "game/country/country.h"
#include "game/diplomacy/diplomacystatus.h"
#include "game/diplomacy/relationrow.h"
#include "game/map/alliedarea.h"
#include "game/map/ownerarea.h"
#include "game/map/province.h"
#include "game/map/provincetemplate.h"
#include "game/military/combatant.h"
#include "game/military/siegecombat.h"
#include "game/military/unit.h"
#include "game/military/unitorders.h"

using frontmap::IsOwned;
using frontmap::Neighbours;
using frontmap::Province;

namespace
{
// The days an army needs to reach the province; -1 when that is not known.
int TimeTo(CUnit const& unit, CProvince* province)
{
  // Zero means already there, and an estimate of zero or less is reported as -1. Callers must keep
  // the two apart: GetBestArmyForAttack rejects -1, while an army with 0 days is valid.
  CProvince* at = unit.GetLocation();
  if (at == nullptr || province == nullptr)
    return -1;
  if (at == province)
    return 0;
  int const days = unit.GetEstimatedMovementTime(at, province);
  return days > 0 ? days : -1;
}

// A tag of index 0 is allied with nobody, and testing that first keeps GetCountry from being asked
// for it. Equal tags are not handled here, so the caller compares them before asking.
bool Allied(CCountryTag const& a, CCountryTag const& b)
{
  if (a.GetIndex() == 0 || b.GetIndex() == 0)
    return false;
  CCountry const* first = a.GetCountry();
  // The row's alliance bit, bound to the status and side by side for every tag: the marks ask
  // this of every neighbour of every target.
  if (SRelationCell const* cell = first->GetRelationCell(b))
    return cell->Holds(SRelationCell::ALLIANCE);
  CDiplomacyStatus const* status = first->GetRelation(b);
  return status != nullptr && status->HasAlliance();
}
} // namespace

void CFront::CheckForAssaults()
{
  std::vector<CProvince*> sieges;
  for (CUnit* unit : m_Armies)
    if (CProvince* at = unit->GetLocation();
        at != nullptr && unit->InSiege() && std::find(sieges.begin(), sieges.end(), at) == sieges.end())
      sieges.push_back(at);
  for (CProvince* province : sieges)
  {
    // The shared pointer is held for the whole pass, so the combat stays alive while the raw siege
    // pointer taken from it is in use.
    std::shared_ptr<CCombat> const combat = province->GetSiege();
    auto const* siege = dynamic_cast<CSiegeCombat const*>(combat.get());
    if (siege == nullptr || siege->IsAssault())
      continue;
    CCombatant const* besiegers = siege->GetAttacker();
    // The first participating country is taken as the leader, so a siege in which we merely help
    // an ally is left to that ally.
    if (besiegers == nullptr || besiegers->GetParticipatingCountries().IsEmpty() ||
        besiegers->GetParticipatingCountries().GetHeadData() != GetCountry() || besiegers->GetUnits().IsEmpty())
      continue;
    if (siege->GetAssaultOdds() >= CFixedPoint::FromRaw(1330))
      Post(new CAssaultCommand(besiegers->GetUnits().GetHeadData()));
  }
}

// Runs on the targets and records left by PlanDeployment. It marks the targets, ranks them by
// value, and then gathers and sends attackers for one target after another, so the most valuable
// has first call on the armies.
void CFront::LaunchOffensive()
{
  CCountry* own = OwnCountry();
  if (m_Provinces.IsEmpty() || own == nullptr)
    return;
  // Marks: isolated targets, and targets another front of ours borders too.
  for (CFrontProvince* target : m_Targets)
  {
    CProvince const* province = target->GetProvince();
    if (province == nullptr)
      continue;
    CCountryTag const holder = province->GetAreaController();
    int friendly = 0;
    for (CProvince const* neighbour : Neighbours(*province))
    {
      if (!neighbour->IsLand() || !IsOwned(*neighbour))
        continue;
      CCountryTag const controller = neighbour->GetAreaController();
      // Counts the neighbours that could support the holder, its own and its allies'. With fewer
      // than two the target is isolated.
      if (controller == holder || Allied(controller, holder))
        ++friendly;
      CFront const* other = neighbour->GetFront();
      // Another front of ours with provinces of its own touches this target, so taking it would
      // help join the two fronts. The mark adds to the target's value and is also passed to
      // NeededRatio.
      if ((controller == GetCountry() || IsAllied(controller)) && other != nullptr && other != this &&
          other->GetCountry() == GetCountry() && other->GetNumberOfProvinces() > 0)
        target->m_bShared = true;
    }
    target->m_bIsolated = friendly < 2;
  }
  // Values, and the ranking.
  std::vector<CFrontProvince*> ranking;
  for (CFrontProvince* target : m_Targets)
  {
    CProvince* province = target->GetProvince();
    if (province == nullptr || !own->HaveAccess(province))
      continue;
    CCountryTag const holder = province->GetAreaController();
    CCountry* holderCountry = holder.GetIndex() > 0 ? holder.GetCountry() : nullptr;
    // Against a holder we are passive towards, a target is dropped unless another front shares it
    // or it is an undefended area of a single province.
    if (holderCountry != nullptr && holder.IsReal() && IsPassiveAgainst(holder) && !target->m_bShared)
    {
      COwnerArea const* area = province->GetOwnerArea();
      if (!(area != nullptr && area->GetSize() == 1 && target->m_Defenders.IsEmpty()))
        continue;
    }
    if (holderCountry != nullptr)
      for (CUnit* unit : *holderCountry->GetUnits())
      {
        if (!unit->IsArmy() || !unit->IsMoving() || !unit->GetPath().Contains(province->GetID()) ||
            target->m_Defenders.Contains(unit))
          continue;
        if (unit->GetEstimatedMovementTime(unit->GetLocation(), province) > 30)
        {
          target->m_Defenders.Append(unit);
          target->m_fStrength += unit->GetStrengthFactor(false, false, province, false).Get();
        }
      }
    int bonus = 0;
    for (CProvince const* neighbour : Neighbours(*province))
    {
      CFrontProvince const* next = FindTarget(neighbour->GetID());
      COwnerArea const* area = neighbour->GetOwnerArea();
      // Reads the isolation marks of other targets, which is why the marking loop had to finish
      // for the whole list first.
      if (next != nullptr && next->m_bIsolated && area != nullptr && area->GetSize() > 3)
        target->m_bNextToIsolated = true;
      if (neighbour->GetAreaController() == GetCountry())
        bonus += 100;
    }
    // The additions set the order: a war value of 50 with two neighbours under our control gives
    // 250, and 200250 if the target is shared. A shared target's bonus is larger than a capital's.
    int value = province->GetWarValue() + bonus;
    if (holderCountry != nullptr && holderCountry->GetCapitalLocation() == province)
      value += 100100;
    if (target->m_bShared)
      value += 200000;
    if (target->m_bNextToIsolated)
      value += 1000;
    target->m_nValue = value;
    // Inserts before the first lower value, so the ranking falls from highest to lowest and equal
    // values keep the order of m_Targets.
    auto at = std::find_if(ranking.begin(), ranking.end(), [&](CFrontProvince const* other) { return other->m_nValue < value; });
    ranking.insert(at, target);
  }

  // Shared by the whole ranking, so that an army picked for one target is not offered to the next.
  CUnitList committed;
  COwnerArea const* const made = MadeForArea();  // a walk of every area: asked once
  COwnerArea const* ownArea = made != nullptr ? made : GetOwnerArea();
  CAlliedArea const* allied = ownArea != nullptr ? ownArea->GetAlliedArea() : nullptr;
  for (CFrontProvince* target : ranking)
  {
    CProvince* province = target->GetProvince();
    CCountryTag const holder = province->GetAreaController();
    float const needed = NeededRatio(m_nOffensives, target->m_bShared || std::string(holder.GetTag()) == "REB");
    // Sources: the front provinces an army can step from, the quietest first.
    std::vector<CFrontProvince*> sources;
    for (CFrontProvince* record : m_Provinces)
    {
      CProvince const* from = record->GetProvince();
      if (from == nullptr || from->GetTemplate() == nullptr || !from->GetTemplate()->IsMoveAdjacent(province->GetID()))
        continue;
      // On our own records this field holds the number of enemy neighbours and serves as the sort
      // key below. The sort is stable, so equally quiet provinces keep their front order.
      record->m_nValue = 0;
      for (CProvince const* neighbour : Neighbours(*from))
        if (IsEnemyTag(neighbour->GetAreaController()))
          ++record->m_nValue;
      sources.push_back(record);
    }
    std::stable_sort(sources.begin(), sources.end(),
                     [](CFrontProvince const* a, CFrontProvince const* b) { return a->m_nValue < b->m_nValue; });
    // Armies already on their way count towards the force, whichever front they belong to. If they
    // alone reach three to one, nothing more is sent.
    for (CUnit* unit : *own->GetUnits())
      if (unit->IsArmy() && GetFinalDestination(*unit) == province && !target->m_Attackers.Contains(unit))
        target->m_Attackers.Append(unit);
    if (!target->m_Attackers.IsEmpty() && target->GetForceRatio() >= 3.0f)
      continue;
    for (CFrontProvince* source : sources)
    {
      if (target->m_bEnough)
        break;
      CArmy* best = GetBestArmyForAttack(*source, *target, committed);
      if (best == nullptr)
        continue;
      if (source->m_bIsolated && allied != nullptr)
      {
        CProvince const* from = source->GetProvince();
        bool const byPort = from->HasPort() && !allied->IsPart(own->GetHomeArea());
        // An isolated source without the port exception, in an allied area larger than 2, may
        // attack only where the target touches at least two provinces that are ours, allied or
        // open to our troops. Otherwise the army could end up cut off.
        if (!byPort && allied->GetSize() > 2)
        {
          int backed = 0;
          for (CProvince const* neighbour : Neighbours(*province))
          {
            CCountryTag const controller = neighbour->GetAreaController();
            CDiplomacyStatus const* status = own->GetRelation(controller);
            if (controller == GetCountry() ||
                (controller.IsCountry() && controller.IsReal() && status != nullptr &&
                 (status->HasAlliance() || status->HasMilitaryAccess())))
              ++backed;
          }
          if (backed < 2)
            continue;
        }
      }
      // Adds one army at a time, strongest first, until the ratio reaches three to one. Adding
      // each to committed is what makes the next call return a different army and lets the loop
      // end.
      while (best != nullptr && !target->m_bEnough)
      {
        target->m_Attackers.Append(best);
        committed.Append(best);
        if (target->GetForceRatio() >= 3.0f)
          target->m_bEnough = true;
        best = GetBestArmyForAttack(*source, *target, committed);
      }
    }
    if (!(target->m_bEnough || target->GetForceRatio() >= needed))
    {
      target->m_Attackers.RemoveAll();
      continue;
    }
    // The farthest sets the pace: the nearer ones wait so that all arrive together.
    int longest = 0;
    // With armies 12 and 7 days away the longest is 12, so the first leaves at once and the second
    // waits 5 days. Armies already marching also set the pace, but they get no new order below.
    for (CUnit const* unit : target->m_Attackers)
      longest = std::max(longest, TimeTo(*unit, province));
    CUnitList const attackers = target->m_Attackers;
    for (CUnit* unit : attackers)
    {
      if (!committed.Contains(unit))
        committed.Append(unit);
      // An attacking army must stop being a reserve, or the next AllocateReserves could send it
      // back to the rear.
      m_Reserves.Remove(unit->GetID());
      int const days = TimeTo(*unit, province);
      if (unit->GetArmy() != nullptr && days >= 0 && GetFinalDestination(*unit) == nullptr && !unit->InSiege())
        MoveArmy(*unit->GetArmy(), province->GetID(), longest - days);
    }
  }
  ++m_nOffensives;
}

// Returns the strongest idle army of the source that is rested enough and can reach the target, or
// null if there is none. Strength is worked out for the target's province, not for the one the
// army stands in, and a tie keeps the earlier defender.
CArmy* CFront::GetBestArmyForAttack(CFrontProvince& source, CFrontProvince& target, CUnitList const& committed)
{
  CProvince* from = source.GetProvince();
  CProvince* to = target.GetProvince();
  if (from == nullptr || to == nullptr || from->HasCombat())
    return nullptr;
  // An undefended target can be taken by a tired army, so the morale asked for drops from 0.5 to
  // 0.2.
  float const share = target.GetDefendingPower(false) == 0.0f ? 0.2f : 0.5f;
  CArmy* best = nullptr;
  float bestStrength = 0.0f;
  for (CUnit* unit : source.m_Defenders)
  {
    CArmy* army = unit->GetArmy();
    if (army == nullptr || GetFinalDestination(*unit) != nullptr || unit->IsRetreating() || unit->InSiege() ||
        unit->GetLocation() != from || unit->GetNumAISubUnits() < 1 || committed.Contains(unit) ||
        target.m_Attackers.Contains(unit) || !IsRested(*unit, share) || TimeTo(*unit, to) < 0)
      continue;
    float const strength = CalcStrengthFactor(unit->GetAISubUnits(), false, true, to, false);
    if (best == nullptr || strength > bestStrength)
    {
      best = army;
      bestStrength = strength;
    }
  }
  return best;
}
