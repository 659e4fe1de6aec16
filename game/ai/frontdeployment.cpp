// A front's deployment, planned afresh on each of its ticks: the records of its provinces and
// the enemy provinces next to them, reserves rested behind the lines, armies split and merged
// inside each province, divisions asked of the king when outnumbered, idle armies sent where
// the enemy presses, divisions moved along the front from provinces that hold more than their
// share, and whether the offensive waits this tick.
#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/foundation/referenceobject.h"
#include "game/ai/aiking.h"
#include "game/ai/front.h"
#include "game/ai/frontmap.h"
#include "game/ai/frontprovince.h"
#include "game/country/country.h"
#include "game/map/alliedarea.h"
#include "game/map/ownerarea.h"
#include "game/map/province.h"
#include "game/military/subunit.h"
#include "game/military/unit.h"
#include "game/military/unitorders.h"

using frontmap::IsOwned;
using frontmap::Neighbours;
using frontmap::Province;

namespace
{
// The average morale of the sub-units the opponent counts for the unit.
float PlannedMorale(CUnit const& unit)
{
  CList<CSubUnit*> const& subUnits = unit.GetAISubUnits();
  // A unit with no planned sub-units would give a division by zero below, so its own average
  // morale stands in.
  if (subUnits.IsEmpty())
    return unit.GetAverageMorale().Get();
  float total = 0.0f;
  for (CSubUnit const* subUnit : subUnits)
    total += subUnit->GetMorale().Get();
  return total / static_cast<float>(subUnits.GetSize());
}

// Gives current morale as a share of the sub-unit's default: 1.5 out of 3.0 gives 0.5. A default
// of zero counts as fully rested, which avoids the division and lets such a sub-unit pass the
// return-to-duty test in AllocateReserves.
float MoraleShare(CSubUnit const& subUnit)
{
  float const full = subUnit.GetDefaultMorale().Get();
  return full > 0.0f ? subUnit.GetMorale().Get() / full : 1.0f;
}
} // namespace

// The steps depend on their order. Reserves are settled first, so that the free list leaves them
// out. The records are then filled, and the requests, the placing of idle armies and the sharing
// out read those records. LaunchOffensive later uses the targets, defenders and isolation marks
// left here.
void CFront::PlanDeployment()
{
  CCountry* own = OwnCountry();
  CAIKing* king = GetKing();
  if (own == nullptr || king == nullptr)
    return;
  // Armies standing on another front's ground go back to the king.
  CUnitList const armies = m_Armies;
  // The loop walks a copy, so m_Armies may change while armies are handed over.
  for (CUnit* unit : armies)
  {
    CArmy* army = unit->GetArmy();
    CProvince const* at = unit->GetLocation();
    if (army != nullptr && at != nullptr && at->GetFront() != nullptr && at->GetFront() != this &&
        GetFinalDestination(*unit) == nullptr && IsFrontProvince(at->GetID()))
      king->AssignArmy(*army);
  }
  m_bBusy = true;
  m_bHoldOffensive = false;
  m_nEnemyDivs = 0;
  m_bFacingHuman = false;
  if (m_Provinces.IsEmpty())
    return;
  // m_Targets still holds the previous tick's enemy provinces here, as DeleteTargets runs further
  // down. If a plan has already been made and there were no targets, the reserves are dissolved
  // and their armies count as free again.
  if (m_Targets.IsEmpty() && m_bPlannedOnce)
    m_Reserves.RemoveAll();
  else
    AllocateReserves();

  // Built after the reserves are settled, so a rested army released this tick is already free, and
  // one just sent to rest is not.
  CUnitList free;
  for (CUnit* unit : m_Armies)
    if (unit->GetCountry() == GetCountry() && !IsReserve(*unit))
      free.Append(unit);
  DeleteTargets();

  // Every record is reset before any is filled: an army heading to a province later in the
  // list counts there.
  for (CFrontProvince* record : m_Provinces)
    record->Reset();
  float totalEnemyStrength = 0.0f;
  for (CFrontProvince* record : m_Provinces)
  {
    CProvince* province = record->GetProvince();
    if (province == nullptr)
      continue;
    // A copy is walked, so orders given meanwhile cannot disturb the loop.
    CUnitList const units = province->GetUnits();
    for (CUnit* unit : units)
    {
      CCountryTag const tag = unit->GetCountry();
      bool const ours = tag == GetCountry();
      bool const allied = !ours && IsAllied(tag);
      if (unit->GetAgent() == this && ours && unit->IsArmy())
      {
        if (IsReserve(*unit))
          continue;
        // An army's strength counts where it stands, but its divisions count where it is heading.
        // One of 4 divisions marching from A to B adds its strength to A and 4 divisions to B. If
        // its destination has no record on this front, it is nobody's defender and only its
        // strength is counted.
        record->m_fStrength += CalcStrengthFactor(unit->GetAISubUnits(), false, true, province, false);
        CProvince const* destination = GetFinalDestination(*unit);
        CFrontProvince* heading = destination == nullptr ? record : GetFrontProvince(destination->GetID());
        if (heading != nullptr)
        {
          heading->m_Defenders.Append(unit);
          heading->m_nDivisions += unit->GetNumAISubUnits();
        }
      }
      else if (unit->IsArmy() && IsEnemyTag(tag))
        m_nEnemyDivs += unit->GetNumSubUnits();
      else if (allied && !unit->IsMoving() && !unit->IsRetreating())
        record->m_fStrength += unit->GetStrengthFactor(true, false, province, false).Get();
      // Allied sub-units are not counted by this opponent: their regiments stand for them.
      if ((ours || allied) && !IsReserve(*unit) && !unit->IsRetreating() && GetFinalDestination(*unit) == nullptr)
        record->m_nFriendlyDivisions += ours ? unit->GetNumAISubUnits() : unit->GetNumSubUnits();
    }

    int friendlyNeighbours = 0;
    bool rear = false;
    bool enemyNeighbour = false;
    std::vector<CProvince*> handled;
    for (CProvince* neighbour : Neighbours(*province))
    {
      // Neighbours without a real owner are left out of both the friendly and the enemy counts.
      // Those held by a country that is neither ours, allied nor an enemy drop out just below.
      if (!IsOwned(*neighbour))
        continue;
      CCountryTag const controller = neighbour->GetAreaController();
      if (!IsEnemyTag(controller))
      {
        if (controller != GetCountry() && !IsAllied(controller))
          continue;
        ++friendlyNeighbours;
        // These links are the graph that CalcFromProvinces later walks to find divisions to move,
        // so a province with no links gets no reinforcement from the rest of the front.
        if (CFrontProvince* next = GetFrontProvince(neighbour->GetID());
            next != nullptr && !record->m_FrontNeighbours.Contains(next))
          record->m_FrontNeighbours.Append(next);
        rear = true;
        for (CProvince const* beyond : Neighbours(*neighbour))
          if (IsOwned(*beyond) && IsEnemyTag(beyond->GetAreaController()))
            rear = false;
        continue;
      }
      if (std::find(handled.begin(), handled.end(), neighbour) != handled.end())
        continue;
      handled.push_back(neighbour);
      enemyNeighbour = true;
      // An enemy province may border several front provinces, but it gets one target record. The
      // first visit makes it, fills its defenders and adds its regiments to m_nEnemyDivs; later
      // visits add only to the bordering record's adjacent strength.
      CFrontProvince* target = FindTarget(neighbour->GetID());
      bool const made = target == nullptr;
      if (made)
        target = new CFrontProvince(neighbour->GetID());
      float strength = 0.0f;
      int regiments = 0;
      for (CUnit* enemy : neighbour->GetUnits())
      {
        if (!enemy->IsArmy() || !IsEnemyTag(enemy->GetCountry()))
          continue;
        // Counted for each bordering front province. An enemy of strength 10 next to two of them
        // adds 10 to each and so 20 to totalEnemyStrength, which is therefore a sum over borders
        // and not the enemy's real total.
        float const value = enemy->GetStrengthFactor(false, false, neighbour, true).Get();
        record->m_fAdjacentEnemyStrength += value;
        strength += value;
        regiments += enemy->GetNumSubUnits();
        if (made)
          target->m_Defenders.Append(enemy);
      }
      if (made)
      {
        target->m_fStrength = strength;
        target->m_nDivisions = regiments;
        m_Targets.Append(target);
        m_nEnemyDivs += regiments;
      }
      // One human-controlled neighbour is enough for the whole front. It lowers the ratio at which
      // divisions are asked for and removes the wait before asking.
      if (CCountry const* enemy = controller.GetCountry(); enemy != nullptr && !enemy->IsAI())
        m_bFacingHuman = true;
    }
    record->m_bIsolated = friendlyNeighbours < 2 && !rear;
    record->m_bQuiet = !enemyNeighbour;
    record->m_fFortValue = 2.0f * static_cast<float>(province->GetFortLevel());
    // Forts lower the threat slightly: level 3 gives a fort value of 6, so an adjacent strength of
    // 10.6 becomes a threat of 10. The undivided strength is kept in its own field, since
    // PlaceIdleArmy and Reinforce read that one.
    record->m_fThreat = record->m_fAdjacentEnemyStrength / (1.0f + record->m_fFortValue / 100.0f);
    totalEnemyStrength += record->m_fAdjacentEnemyStrength;
    // Comes after this province's armies have been entered as defenders, because the splitting and
    // merging works on that list.
    BalanceArmies(*record);
  }

  // Isolated neighbours in a large allied area double a province's threat.
  COwnerArea const* const made = MadeForArea();  // a walk of every area: asked once
  COwnerArea const* area = made != nullptr ? made : GetOwnerArea();
  CAlliedArea const* allied = area != nullptr ? area->GetAlliedArea() : nullptr;
  // The doubling is applied once for each isolated neighbour, so two of them make the threat four
  // times as large. It must follow the loop above, because a neighbour's isolation is known only
  // once its own record has been filled.
  if (allied != nullptr && allied->GetSize() > 3)
    for (CFrontProvince* record : m_Provinces)
      for (CFrontProvince const* next : record->m_FrontNeighbours)
        if (next->m_bIsolated)
          record->m_fThreat *= 2.0f;

  // Divisions asked of the king when outnumbered.
  int const provinces = m_Provinces.GetSize();
  // The first ten ticks never ask. After that a front asks if it has completed a plan before, or
  // at once if it faces a human.
  if (m_nTicks > 10 && (m_bPlannedOnce || m_bFacingHuman))
  {
    // Against AI countries the enemy needs one and a half times our divisions, against a human
    // equal numbers will do: 30 enemy divisions against our 20 reach 1.5 and lead to a request.
    // Having no divisions at all also counts as outnumbered, and testing that first avoids
    // dividing by zero.
    float const needed = m_bFacingHuman ? 1.0f : 1.5f;
    int const divisions = CalcTotalDivs();
    if (divisions == 0 || static_cast<float>(m_nEnemyDivs) / static_cast<float>(divisions) >= needed)
    {
      int const asked = DivisionsToAsk(divisions, provinces);
      // Against AI countries the first outnumbered tick only raises the counter and the next one
      // asks. Asking, or a tick that is not outnumbered, sets it back to zero, so a brief dip does
      // not bring a request.
      if (m_nRequestDelay < 1 && !m_bFacingHuman)
        ++m_nRequestDelay;
      else
      {
        CFrontProvince const* best = nullptr;
        CFixedPoint bestLimit;
        // The new divisions are sent to the province with the highest supply limit for our
        // country. On a tie the earlier record wins, and the null test lets the first province in
        // whatever its limit.
        for (CFrontProvince const* record : m_Provinces)
          if (CProvince const* province = record->GetProvince())
            if (CFixedPoint const limit = province->GetSupplyLimit(GetCountry()); best == nullptr || limit > bestLimit)
            {
              best = record;
              bestLimit = limit;
            }
        if (best != nullptr)
          king->RequestDivisions(asked, *this, best->GetID());
        m_nRequestDelay = 0;
      }
    }
    else
      m_nRequestDelay = 0;
  }

  // Must run before the capital guard and Reinforce, since it adds to the defender lists and
  // division counts they read.
  for (CUnit* unit : free)
    PlaceIdleArmy(*unit);

  int const freeDivisions = free.GetTotalSize();
  // The capital on the front is guarded by one army when the front is thin.
  CProvince* capital = own->GetCapitalLocation();
  // The first free army that is idle, out of combat and not besieging is sent, and the break keeps
  // it to one. Being thin means fewer free divisions than front provinces.
  if (CFrontProvince* record = capital != nullptr ? GetFrontProvince(capital->GetID()) : nullptr;
      record != nullptr && record->m_Defenders.IsEmpty() && freeDivisions < provinces)
    for (CUnit* unit : free)
    {
      CProvince const* at = unit->GetLocation();
      CArmy* army = unit->GetArmy();
      if (army == nullptr || at == nullptr || unit->IsRetreating() || GetFinalDestination(*unit) != nullptr ||
          unit->InCombat() || EnemiesPresent(at->GetID()) || unit->InSiege())
        continue;
      MoveArmy(*army, capital->GetID(), 0);
      break;
    }

  // With no enemy next to the front there is nothing to share out.
  if ((!m_bPlannedOnce || m_nOffensives > 0) && freeDivisions > 0 && totalEnemyStrength > 0.0f)
    for (CFrontProvince* target : m_Provinces)
    {
      CProvince const* province = target->GetProvince();
      if (!target->m_bQuiet && province != nullptr && !province->HasSiege())
        Reinforce(*target, freeDivisions, totalEnemyStrength);
    }

  // The offensive waits when there are plenty of divisions but they have not arrived yet: at least
  // two free armies on the march and more than 15% of the front provinces without an army. With 20
  // provinces, 4 empty ones are enough. From the seventh offensive on, this no longer applies.
  if (!free.IsEmpty() && m_Targets.GetSize() > 3 && freeDivisions > provinces + 5 && m_nOffensives < 7)
  {
    int heading = 0;
    for (CUnit const* unit : free)
      if (!IsReserve(*unit) && GetFinalDestination(*unit) != nullptr)
        ++heading;
    if (heading > 1)
    {
      int empty = 0;
      for (CFrontProvince const* record : m_Provinces)
        if (GetNrOfArmies(record->GetID()) == 0)
          ++empty;
      if (static_cast<float>(empty) > 0.15f * static_cast<float>(provinces))
        m_bHoldOffensive = true;
    }
  }
  m_bPlannedOnce = true;
  m_bBusy = false;
}

// Handles one free army and leaves it alone if it is fighting, besieging, retreating or not rested
// enough. On success it updates the chosen record at once, so that later steps of the same tick
// count the army there.
void CFront::PlaceIdleArmy(CUnit& unit)
{
  CArmy* army = unit.GetArmy();
  CProvince* at = unit.GetLocation();
  if (army == nullptr || at == nullptr || unit.IsRetreating() || at->HasCombat() || unit.InCombat() || unit.InSiege() ||
      !IsRested(unit, 0.5f))
    return;
  CProvince const* destination = GetFinalDestination(unit);
  // Two cases qualify: an army standing idle off the front, and one marching to a place that is
  // neither on the front nor held by the enemy. A march into an enemy-held province is an attack
  // and is not recalled.
  bool const place =
      (destination == nullptr && !IsFrontProvince(at->GetID())) ||
      (destination != nullptr && GetFrontProvince(destination->GetID()) == nullptr &&
       !(IsOwned(*destination) && IsEnemyTag(destination->GetAreaController())));
  if (!place)
    return;
  std::vector<CFrontProvince*> candidates;
  for (CProvince const* neighbour : Neighbours(*at))
    if (CFrontProvince* record = GetFrontProvince(neighbour->GetID()))
      candidates.push_back(record);
  if (CFrontProvince* here = GetFrontProvince(at->GetID()))
    candidates.push_back(here);
  // An army that neither stands on the front nor next to it has no nearby choice, so the whole
  // front is considered.
  if (candidates.empty())
    for (CFrontProvince* record : m_Provinces)
      candidates.push_back(record);
  CFrontProvince* chosen = nullptr;
  // Starts far below any expected pressure, so a province where we are stronger, with a negative
  // value, can still be chosen. Equal pressures keep the earlier candidate. If nothing beats the
  // start value, the head of m_Provinces is used, which PlanDeployment has made sure exists.
  float best = -100000.0f;
  for (CFrontProvince* record : candidates)
    if (float const pressure = record->m_fAdjacentEnemyStrength - record->m_fStrength; pressure > best)
    {
      best = pressure;
      chosen = record;
    }
  if (chosen == nullptr)
    chosen = m_Provinces.GetHeadData();
  // The army already stands in the chosen province but is leaving it, so the march is cancelled
  // instead of ordering a move to where it is.
  if (chosen->GetID() == at->GetID() && destination != nullptr && !unit.IsRetreating())
  {
    SetMoving(unit, 0, 0);
    Post(new CCancelMovementCommand(&unit));
  }
  else
    MoveArmy(*army, chosen->GetID(), 0);
  chosen->m_nDivisions += unit.GetNumAISubUnits();
  if (!chosen->m_Defenders.Contains(&unit))
    chosen->m_Defenders.Append(&unit);
}

// Works out how many divisions the target lacks, gathers front provinces that can spare some,
// nearest first, and moves their fittest idle sub-units. Source and target records are updated
// with each move, so the following calls in this tick see the new counts. The caller must pass a
// positive free count and enemy strength.
void CFront::Reinforce(CFrontProvince& target, int free, float totalEnemyStrength)
{
  CCountryTag const tag = GetCountry();
  CAIKing* king = GetKing();
  float const freeFloat = static_cast<float>(free);
  float const wanted = 1.0f - target.m_fAdjacentEnemyStrength / totalEnemyStrength;
  float const held = static_cast<float>(target.m_nDivisions) / freeFloat;
  if (!(wanted > held))
    return;
  // The gap between the two shares is turned back into divisions and rounded down: wanted 0.5,
  // held 0.25 and 20 free divisions give 5. A gap worth less than one division moves nothing.
  int need = static_cast<int>((wanted - held) * freeFloat);
  if (need == 0)
    return;
  int const maximum = target.GetMaximum(tag);
  // Fills the target to its maximum at most: with 8 divisions, a maximum of 10 and a need of 5,
  // the need becomes 2. If the target is already over its maximum the need turns negative, and the
  // source loop stops at once.
  if (target.m_nDivisions + need > maximum)
    need = maximum - target.m_nDivisions;
  CList<CFrontProvince*> sources;
  CList<CFrontProvince*> visited;
  // Marking the target as visited keeps the search from coming back to it and offering it as its
  // own source.
  visited.Append(&target);
  CList<CFrontProvince*> const neighbours = target.m_FrontNeighbours;
  for (CFrontProvince* next : neighbours)
    CalcFromProvinces(*next, sources, visited, totalEnemyStrength, free, 1);
  // With 20 front provinces the line lies at 33 free divisions. Above it a source gives 80% of its
  // spare divisions, so 10 become 8.
  bool const large = freeFloat > 1.4f * static_cast<float>(m_Provinces.GetSize()) + 5.0f;
  for (CFrontProvince* source : sources)
  {
    if (need <= 0)
      break;
    CProvince* province = source->GetProvince();
    if (province == nullptr || province->HasCombat())
      continue;
    float const share = 1.0f - source->m_fThreat / totalEnemyStrength;
    int const spare = std::min(GetNrOfDivs(source->GetID()), source->m_nFriendlyDivisions);
    int n = static_cast<int>((static_cast<float>(spare) / freeFloat - share) * freeFloat);
    if (large)
      n = static_cast<int>(static_cast<float>(n) * 0.8f);
    int const sourceMaximum = source->GetMaximum(tag);
    // A source over its own maximum gives the surplus instead of the figure worked out above: 14
    // divisions with a maximum of 10 give 4. This comes after the 80% cut, which therefore does
    // not reduce it.
    if (source->m_nDivisions > sourceMaximum)
      n = source->m_nDivisions - sourceMaximum;
    // The fittest sub-units first.
    std::vector<CSubUnit*> chosen;
    // One sub-unit is taken per pass, the highest morale share among those not yet chosen, until
    // the source's surplus or the target's need is used up. Only armies standing idle in the
    // source province are considered, since marching ones are already counted elsewhere.
    while (n > 0 && static_cast<int>(chosen.size()) < need)
    {
      CSubUnit* best = nullptr;
      float bestMorale = -1.0f;
      for (CUnit const* unit : source->m_Defenders)
      {
        if (GetFinalDestination(*unit) != nullptr || unit->InCombat() || unit->IsRetreating() || unit->InSiege() ||
            unit->GetLocation() != province)
          continue;
        for (CSubUnit* subUnit : unit->GetAISubUnits())
          if (float const morale = 100.0f * MoraleShare(*subUnit);
              morale > bestMorale && std::find(chosen.begin(), chosen.end(), subUnit) == chosen.end())
          {
            best = subUnit;
            bestMorale = morale;
          }
      }
      if (best == nullptr)
        break;
      chosen.push_back(best);
      --n;
    }
    // The source keeps at least one division.
    if (!chosen.empty() && GetNrOfDivs(source->GetID()) <= static_cast<int>(chosen.size()))
      chosen.pop_back();
    if (chosen.empty())
      continue;
    CUnitList moving;
    CUnitList const defenders = source->m_Defenders;
    for (CUnit* unit : defenders)
    {
      // A copy, because the reassignment below changes the army's planned sub-units while they are
      // being walked.
      CList<CSubUnit*> const planned = unit->GetAISubUnits();
      int picked = 0;
      for (CSubUnit* subUnit : planned)
        if (std::find(chosen.begin(), chosen.end(), subUnit) != chosen.end())
          ++picked;
      if (picked == 0 || unit->GetArmy() == nullptr)
        continue;
      if (picked < planned.GetSize())
      {
        // The army keeps the chosen sub-units and moves; the rest stay in a new army.
        CID const id = CreateNewArmy(source->GetID(), nullptr);
        for (CSubUnit* subUnit : planned)
          if (std::find(chosen.begin(), chosen.end(), subUnit) == chosen.end())
            king->AssignSubUnitProperly(id, subUnit);
      }
      moving.Append(unit);
    }
    for (CUnit* unit : moving)
    {
      // Read after the split, so it covers just the chosen sub-units. The strength is worked out
      // twice, for the source's province and for the target's, because the province is one of its
      // inputs.
      int const divisions = unit->GetNumAISubUnits();
      source->m_nDivisions -= divisions;
      source->m_nFriendlyDivisions -= divisions;
      need -= divisions;
      source->m_fStrength -= CalcStrengthFactor(unit->GetAISubUnits(), false, true, province, false);
      source->m_Defenders.Remove(unit);
      target.m_nDivisions += divisions;
      target.m_fStrength += CalcStrengthFactor(unit->GetAISubUnits(), false, true, target.GetProvince(), false);
      MoveArmy(*unit->GetArmy(), target.GetID(), 0);
      target.m_Defenders.Append(unit);
    }
  }
}

// Walks the front's neighbour links depth first and collects provinces with divisions to spare,
// sorted by their distance in steps from the target. The figure worked out here only decides
// whether a province is listed; Reinforce works it out again when its turn comes, as earlier moves
// may have changed the counts.
void CFront::CalcFromProvinces(CFrontProvince& record, CList<CFrontProvince*>& sources, CList<CFrontProvince*>& visited,
                               float totalEnemyStrength, int free, int depth)
{
  if (totalEnemyStrength <= 0.0f || free <= 0)
    return;
  // A depth-first walk can reach a source by a long way round first. If it was listed at depth 4
  // and is now reached at depth 2, it is taken out and handled again at 2, and its neighbours are
  // walked again. An equal or longer route ends here.
  if (sources.Contains(&record))
  {
    if (record.m_nDepth <= depth)
      return;
    sources.Remove(&record);
    visited.Remove(&record);
  }
  else if (visited.Contains(&record))
    return;
  float const freeFloat = static_cast<float>(free);
  float const share = 1.0f - record.m_fThreat / totalEnemyStrength;
  int const spare = std::min(GetNrOfDivs(record.GetID()), record.m_nFriendlyDivisions);
  float const excess = static_cast<float>(spare) / freeFloat - share;
  if (excess > 0.0f && record.m_nDivisions > 0)
  {
    int n = static_cast<int>(freeFloat * excess);
    int const maximum = record.GetMaximum(GetCountry());
    if (record.m_nDivisions > maximum)
      n = record.m_nDivisions - maximum;
    if (n > 0)
    {
      record.m_nDepth = depth;
      // Finds the first source farther away than this one. A new source of depth 2 among depths 1,
      // 1, 3 goes in before the 3, and sources of equal depth keep the order in which they were
      // found.
      auto it = sources.GetHead();
      while (it.IsValid() && it.GetData()->m_nDepth <= depth)
        ++it;
      if (it.IsValid())
        sources.InsertBefore(&record, it);
      else
        sources.Append(&record);
    }
  }
  // Must come before the recursion: the links can lead back here, and without the mark the walk
  // would not end.
  visited.Append(&record);
  CList<CFrontProvince*> const neighbours = record.m_FrontNeighbours;
  for (CFrontProvince* next : neighbours)
    CalcFromProvinces(*next, sources, visited, totalEnemyStrength, free, depth + 1);
}

// Tidies the idle armies of one province. Worn sub-units are split off first; then armies are
// merged if the front has more armies than provinces, or small ones are topped up if not. Nothing
// is done while enemies are in the province.
void CFront::BalanceArmies(CFrontProvince& record)
{
  CProvince* province = record.GetProvince();
  CAIKing* king = GetKing();
  if (province == nullptr || king == nullptr || EnemiesPresent(record.GetID()))
    return;
  // A running count: a split raises it and a merge lowers it, so merging stops as soon as there
  // are no more armies than front provinces.
  int armies = m_Armies.GetSize();
  int const provinces = m_Provinces.GetSize();
  int const maximum = record.GetMaximum(GetCountry());
  CUnitList const defenders = record.m_Defenders;
  for (CUnit* unit : defenders)
  {
    // The loop walks a copy, so an army merged into an earlier one still turns up; the Contains
    // test skips it.
    if (!record.m_Defenders.Contains(unit) || unit->InCombat() || GetFinalDestination(*unit) != nullptr ||
        unit->IsRetreating())
      continue;
    float morale = PlannedMorale(*unit);
    // Worn sub-units go into armies of their own.
    if (!unit->InSiege())
    {
      CList<CSubUnit*> const planned = unit->GetAISubUnits();
      for (CSubUnit* subUnit : planned)
      {
        if (unit->GetNumAISubUnits() < 2)
          break;
        // Below half the army's average means worn: with an average of 2.0, a sub-unit at 0.9
        // leaves. The average is taken again after each removal, so later sub-units are measured
        // against those that remain.
        if (subUnit->GetMorale().Get() >= morale / 2.0f)
          continue;
        CID const id = CreateNewArmy(record.GetID(), nullptr);
        king->AssignSubUnitProperly(id, subUnit);
        morale = PlannedMorale(*unit);
        // An army split from a reserve is a reserve too, or it would be treated as free and sent
        // to the front.
        if (IsReserve(*unit))
          m_Reserves.Append(id);
        ++armies;
      }
    }
    int room = maximum - unit->GetNumAISubUnits();
    if (armies > provinces)
    {
      CUnitList gathered;
      for (CUnit* other : record.m_Defenders)
      {
        if (armies <= provinces || room <= 0)
          break;
        // Partners must fit whole into the remaining room and be close in speed and morale, so
        // that a merge neither slows a fast army nor mixes fresh sub-units with worn ones.
        if (other == unit || !other->IsArmy() || GetFinalDestination(*other) != nullptr || other->InCombat() ||
            other->GetNumAISubUnits() > room ||
            std::fabs(other->GetMovementSpeed().Get() - unit->GetMovementSpeed().Get()) > 1.0f ||
            !(std::fabs(PlannedMorale(*other) - morale) < 0.25f))
          continue;
        // Partners are collected first and taken off the defender list after the loop, because
        // removing them here would change the list being walked.
        gathered.Append(other);
        --armies;
        room -= other->GetNumAISubUnits();
      }
      if (!gathered.IsEmpty())
      {
        for (CUnit* other : gathered)
          record.m_Defenders.Remove(other);
        MergeTheseUnits(*unit, &gathered, false);
      }
    }
    else
      for (CUnit* other : record.m_Defenders)
      {
        if (other == unit || !other->IsArmy() || GetFinalDestination(*other) != nullptr || other->InCombat())
          continue;
        // Small armies are topped up, the giving army keeping one sub-unit.
        while (other->GetNumAISubUnits() <= 3 && unit->GetNumAISubUnits() > 1)
        {
          // An army of 2 beside one of 5 receives two sub-units and ends with 4, leaving the giver
          // 3. The loop relies on AssignSubUnitProperly changing the planned counts at once.
          CSubUnit* spare = unit->GetLeastNeededSubUnitAI();
          if (spare == nullptr)
            break;
          king->AssignSubUnitProperly(other->GetID(), spare);
        }
      }
  }
}

// Chooses a limited set of rear provinces, fills the reserves up to about a fifth of the divisions
// with the most tired armies, releases the rested ones and marches the others back. It runs before
// PlanDeployment builds its free list, which depends on m_Reserves.
void CFront::AllocateReserves()
{
  CCountry* own = OwnCountry();
  if (own == nullptr)
    return;
  m_Rear.RemoveAll();
  for (CFrontProvince const* record : m_Provinces)
    if (CProvince const* province = record->GetProvince())
      for (CProvince const* neighbour : Neighbours(*province))
      {
        CCountryTag const controller = neighbour->GetAreaController();
        if (neighbour->IsLand() && IsOwned(*neighbour) && (controller == GetCountry() || IsAllied(controller)) &&
            !IsFrontProvince(neighbour->GetID()) && !m_Rear.Contains(neighbour->GetID()))
          m_Rear.Append(neighbour->GetID());
      }
  if (m_Rear.IsEmpty())
  {
    m_Reserves.RemoveAll();
    return;
  }
  // Half the number of front provinces, rounded down, but at least one: 9 front provinces keep 4
  // rear ones.
  int const keep = std::max(1, m_Provinces.GetSize() / 2);
  CProvince const* capital = own->GetCapitalLocation();
  int const capitalId = capital != nullptr ? capital->GetID() : 0;
  auto rearNeighbours = [this](int id, int* last) {
    int count = 0;
    if (CProvince const* province = Province(id))
      for (CProvince const* neighbour : Neighbours(*province))
        if (m_Rear.Contains(neighbour->GetID()))
        {
          ++count;
          if (last != nullptr)
            *last = neighbour->GetID();
        }
    return count;
  };
  // Dead ends go first, each sparing its one rear neighbour for the pass.
  CList<int> spared;
  CList<int> const rear = m_Rear;
  for (int id : rear)
  {
    if (m_Rear.GetSize() <= keep)
      break;
    int neighbour = 0;
    // A dead end has exactly one rear neighbour, so the last neighbour found is that one. Sparing
    // it stops a chain of rear provinces from being eaten up link by link.
    if (spared.Contains(id) || id == capitalId || rearNeighbours(id, &neighbour) != 1)
      continue;
    m_Rear.Remove(id);
    spared.Append(neighbour);
  }
  while (m_Rear.GetSize() > keep)
  {
    int worst = 0;
    int worstScore = 0;
    for (int id : m_Rear)
    {
      // The score is the number of front neighbours minus the number of rear neighbours, plus 5
      // for the capital. One front and two rear neighbours give -1, or 4 for the capital. The
      // lowest score goes first, and scores are taken again after each removal because the rear
      // neighbours have changed.
      int score = -rearNeighbours(id, nullptr) + (id == capitalId ? 5 : 0);
      if (CProvince const* province = Province(id))
        for (CProvince const* neighbour : Neighbours(*province))
          if (IsFrontProvince(neighbour->GetID()))
            ++score;
      if (worst == 0 || score < worstScore)
      {
        worst = id;
        worstScore = score;
      }
    }
    m_Rear.Remove(worst);
  }

  int const divisions = CalcTotalDivs();
  // A fifth of the divisions, rounded down: 23 give a target of 4. The loop below is content with
  // one less than the target, and fronts of five divisions or fewer pick no new reserves.
  int const target = static_cast<int>(static_cast<float>(divisions) * 0.2f);
  CUnitList reserves;
  CList<CID> const ids = m_Reserves;
  m_Reserves.RemoveAll();
  for (CID const& id : ids)
  {
    auto* unit = dynamic_cast<CUnit*>(CReferenceObject::GetObjectFromID(id));
    // Armies still being made stay reserves until they exist.
    if (unit == nullptr)
    {
      if (m_PendingArmies.Contains(id))
        m_Reserves.Append(id);
      continue;
    }
    if (!m_Armies.Contains(unit))
      continue;
    m_Reserves.Append(id);
    reserves.Append(unit);
  }
  int reserved = 0;
  for (CUnit const* unit : reserves)
    reserved += unit->GetNumAISubUnits();
  if (divisions > 5)
    while (reserved < target - 1)
    {
      CUnit* tired = nullptr;
      float bestValue = -50.0f;
      for (CUnit* unit : m_Armies)
      {
        CProvince const* at = unit->GetLocation();
        // The only army in a front province is never taken, so resting does not empty the line.
        if (at == nullptr || at->HasCombat() || unit->InCombat() || unit->IsRetreating() ||
            GetFinalDestination(*unit) != nullptr || IsReserve(*unit) ||
            (IsFrontProvince(at->GetID()) && GetNrOfArmies(at->GetID()) < 2))
          continue;
        // Grows with tiredness: a morale ratio of 0.6 gives 41. The limit of 20 means that armies
        // above roughly 81% are not sent to rest.
        float const value = (1.0f - MoraleRatio(*unit)) * 100.0f + 1.0f;
        if (value > 20.0f && value > bestValue)
        {
          tired = unit;
          bestValue = value;
        }
      }
      if (tired == nullptr)
        break;
      int const planned = tired->GetNumAISubUnits();
      // Taking the whole army would overshoot the target, so it is split. With a target of 6, 4
      // already reserved and an army of 5, two sub-units go. The army always keeps at least one.
      if (planned + reserved > target && planned > 1 && tired->GetMostDamagedSubUnitAI() != nullptr)
      {
        // Only the most worn sub-units rest; the moved ones count at once.
        CID const id = CreateNewArmy(tired->GetLocation()->GetID(), nullptr);
        int moved = 0;
        while (tired->GetNumAISubUnits() >= 2 && moved + 1 + reserved <= target)
        {
          CSubUnit* worn = tired->GetMostDamagedSubUnitAI();
          if (worn == nullptr)
            break;
          GetKing()->AssignSubUnitProperly(id, worn);
          ++moved;
        }
        m_Reserves.Append(id);
        // With nothing moved the reserved count would not grow and the same army would be picked
        // again without end.
        if (moved == 0)
          break;
        reserved += moved;
      }
      else
      {
        m_Reserves.Append(tired->GetID());
        reserves.Append(tired);
        reserved += planned;
      }
    }

  // Rested reserves return to duty.
  CUnitList const resting = reserves;
  for (CUnit* unit : resting)
  {
    CSubUnit const* worn = unit->GetMostDamagedSubUnitAI();
    if (worn != nullptr && MoraleShare(*worn) >= 0.95f)
    {
      reserves.Remove(unit);
      m_Reserves.Remove(unit->GetID());
    }
  }
  // The others go to the nearest rear province.
  for (CUnit* unit : reserves)
  {
    CArmy* army = unit->GetArmy();
    CProvince const* at = unit->GetLocation();
    if (army == nullptr || at == nullptr || unit->InCombat() || unit->IsRetreating() || unit->InSiege())
      continue;
    CProvince const* destination = GetFinalDestination(*unit);
    CProvince const* standing = destination != nullptr ? destination : at;
    // An army already marching off the front is judged by where it will end up, so it is not given
    // a second order.
    if (!IsFrontProvince(standing->GetID()))
      continue;
    // The last army in a front province stays until another arrives, even if it is a reserve.
    if (IsFrontProvince(at->GetID()) && GetNrOfArmies(at->GetID()) < 2 && destination == nullptr)
      continue;
    int nearest = 0;
    CFixedPoint nearestDistance;
    for (int id : m_Rear)
    {
      CProvince const* rear = Province(id);
      if (rear == nullptr || id == standing->GetID() || rear->GetGarrisonPriority() >= 1.0f)
        continue;
      CFixedPoint const distance = at->GetDistance(id);
      if (nearest == 0 || distance < nearestDistance)
      {
        nearest = id;
        nearestDistance = distance;
      }
    }
    if (nearest != 0)
      MoveArmy(*army, nearest, 0);
  }
}
