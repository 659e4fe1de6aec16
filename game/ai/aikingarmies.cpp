// The king's care of single armies: new units adopted, exiles brought home or disbanded,
// armies standing in a neutral or allied country's land brought back, armies pulled out of
// battles they cannot win, divisions sent to a front that asks, and armies handed to the
// transport minister. Every change is an order; each is checked again when it runs.
#include <algorithm>
#include <cassert>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "engine/foundation/stackedcopy.h"
#include "game/ai/aiadmiral.h"
#include "game/ai/aigarrison.h"
#include "game/ai/aiking.h"
#include "game/ai/aikingunitsieve.h"
#include "game/ai/aitransport.h"
#include "game/ai/front.h"
#include "game/ai/frontmap.h"
#include "game/ai/frontprovince.h"
#include "game/country/country.h"
#include "game/diplomacy/diplomacystatus.h"
#include "game/map/ownerarea.h"
#include "game/map/pathfind.h"
#include "game/map/province.h"
#include "game/military/combat.h"
#include "game/military/combatant.h"
#include "game/military/organisationorders.h"
#include "game/military/unit.h"
#include "game/military/unitorders.h"
#include "game/state/qrvai.h"

namespace
{
// Index 0 or below stands for no country and gives null, which the king's steps below take as
// nothing to do.
CCountry* CountryOfTag(CCountryTag const& tag)
{
  return tag.GetIndex() > 0 ? tag.GetCountry() : nullptr;
}

int Regiments(CUnit const& unit)
{
  return unit.GetNumAISubUnits();
}

bool IsAlliedWith(CCountry& own, CCountryTag const& tag)
{
  CDiplomacyStatus const* status = own.GetRelation(tag);
  return status != nullptr && status->HasAlliance();
}

// Only whether a way exists matters here: the path found is thrown away. A unit without a location
// or a null goal answers false before any search is made.
bool HasPath(CUnit const& unit, CProvince const* to)
{
  CPath path;
  return unit.GetLocation() != nullptr && to != nullptr && CPathFind().Find(&unit, unit.GetLocation(), to, &path);
}

// The units a step of the tick walks, in the country's order: those the sieve kept for the
// step when the tick's first walk sifted them (none of the others passes the step's first
// tests), read in place; else a copy of all of the country's. Most days a step is kept none:
// it then reads nothing more.
class CWalkedUnits
{
public:
  using Kept = std::vector<CUnit*> const& (CKingUnitSieve::*)() const;
  // Inline, and the copy not: a kept list asks only two tests.
  [[gnu::always_inline]] CWalkedUnits(CCountry& own, CKingUnitSieve const* sieve, Kept kept)
  {
    // A sieve handed in before its sifting is complete is treated like none: the walk falls back
    // to all units, and the step's own tests do the choosing.
    if (sieve == nullptr || !sieve->IsSifted())
      Copy(own);
    else
    {
      // The kept lists stand only for the roster they were sifted from, so the country's units
      // must still be the same ones when a later step reads them.
      assert(sieve->Matches(own.UnitsInOrder()));
      // The span reads the sieve's own vector in place, so the sieve must outlive the walk and
      // that list must not change during it.
      m_Units = (sieve->*kept)();
    }
  }
  std::size_t size() const { return m_Units.size(); }
  bool empty() const { return m_Units.empty(); }
  CUnit* operator[](std::size_t nth) const { return m_Units[nth]; }

private:
  [[gnu::noinline]] void Copy(CCountry& own)
  {
    // The copy is a member because the span points into it; a local one would be gone before the
    // caller's loop starts.
    m_Copy.emplace(own.UnitsInOrder());
    m_Units = std::span<CUnit* const>(m_Copy->begin(), m_Copy->end());
  }

  std::optional<CStackedCopy<CUnit*>> m_Copy;
  std::span<CUnit* const> m_Units;
};
} // namespace

// Each unit is shown to the sieve first and adopted after, so one walk serves both the adoption
// and the later steps. An army is adopted only when it has no agent; fleets held by the king
// himself are passed on too.
void CAIKing::UpdateUnitBuilds(CKingUnitSieve* sieve)
{
  CCountry* own = CountryOfTag(GetCountry());
  if (own == nullptr)
    return;
  CStackedCopy<CUnit*> const units(own->UnitsInOrder());
  for (std::size_t nth = 0; nth < units.size(); ++nth)
  {
    CUnit* unit = units[nth];
    CAIAgent* agent = unit->GetAgent();
    // An army is no fleet: its kind is asked once.
    CArmy* army = unit->GetArmy();
    // Take runs before the adoption below and TakeListing after it, so an army's listing is taken
    // with the agent it has just been given.
    if (sieve != nullptr)
      sieve->Take(*unit, army);
    if (army != nullptr)
    {
      if (agent == nullptr)
      {
        AssignArmy(*army);
        if (sieve != nullptr)
          sieve->ListsChanged();
      }
      if (sieve != nullptr)
        sieve->TakeListing(*unit);
      continue;
    }
    // A fleet without an agent or still held by the king goes to the admiral, if there is one. The
    // other branch mends a mismatch: a fleet that names the transport minister as its agent but is
    // missing from his list is assigned to him again. All other fleets are left as they are and
    // the sieve is not told of a change.
    if (CNavy* navy = unit->GetNavy(); navy != nullptr && (agent == nullptr || agent == this) && m_pAdmiral != nullptr)
      m_pAdmiral->AssignFleet(*navy);
    else if (navy != nullptr && agent != nullptr && agent == m_pTransport &&
             !m_pTransport->GetFleetList()->Contains(static_cast<CUnit*>(navy)))
      m_pTransport->AssignFleet(*navy);
    else
      continue;
    if (sieve != nullptr)
      sieve->ListsChanged();
  }
  if (sieve != nullptr)
    sieve->Close();
}

void CAIKing::DisbandExiled(CKingUnitSieve const* sieve)
{
  CCountry* own = CountryOfTag(GetCountry());
  // At war nothing is disbanded or sent home by this step.
  if (own == nullptr || own->IsAtWar())
    return;
  // Asked of our provinces only for a fleet standing still: most countries without a port
  // have none.
  int port = -1;
  // The answer is worked out at the first question and kept for the rest of the call: -1 is not
  // asked yet, 0 no port, 1 a port.
  auto hasPort = [&] {
    if (port < 0)
    {
      port = 0;
      for (CProvince const* province : m_OwnedProvinces)
        if (province->HasPort())
        {
          port = 1;
          break;
        }
    }
    return port == 1;
  };
  CWalkedUnits const units(*own, sieve, &CKingUnitSieve::MayDisband);
  if (units.empty())
    return;
  CProvince* capital = own->GetCapitalLocation();
  for (std::size_t nth = 0; nth < units.size(); ++nth)
  {
    CUnit* unit = units[nth];
    // Without a capital an exile is left where it is, since there is no goal to measure a way to.
    if (unit->IsExiled() && !unit->IsMoving() && capital != nullptr)
    {
      CPath path;
      // An exile that cannot reach the capital is disbanded, and the return ends the whole walk;
      // the remaining units wait for a later call. An exile with a way gets a move order and the
      // walk goes on.
      if (unit->GetLocation() == nullptr || !CPathFind().Find(unit, unit->GetLocation(), capital, &path))
      {
        Post(new CDisbandCommand(unit));
        return;
      }
      Post(new CMoveOrderCommand(unit, capital->GetID(), true));
    }
    if (unit->IsNavy() && !unit->IsMoving() && !hasPort())
    {
      Post(new CDisbandCommand(unit));
      return;
    }
  }
}

void CAIKing::RetrieveArmies(CKingUnitSieve const* sieve)
{
  CCountry* own = CountryOfTag(GetCountry());
  if (own == nullptr)
    return;
  CWalkedUnits const units(*own, sieve, &CKingUnitSieve::Abroad);
  if (units.empty())
    return;
  for (std::size_t nth = 0; nth < units.size(); ++nth)
  {
    CUnit* unit = units[nth];
    CArmy* army = unit->GetArmy();
    CProvince* at = unit->GetLocation();
    // Most armies stand in our own land: that is asked before whether the land is anybody's.
    if (army == nullptr || at == nullptr || at->GetID() <= 0 || at->GetOwner() == GetCountry() || !frontmap::IsOwned(*at))
      continue;
    // Armies held by a front, the transport minister or a plan are on business of their own and
    // stay out of this.
    CAIAgent const* agent = unit->GetAgent();
    if (agent != this && agent != m_pGarrison)
      continue;
    if (unit->IsMoving() || unit->IsRetreating() || unit->InCombat() || unit->InSiege())
      continue;
    // Standing in an enemy's land is not straying, so such an army is not called back.
    if (own->IsEnemy(at->GetOwner()))
      continue;
    COwnerArea const* from = at->GetOwnerArea();
    CProvince* goal = nullptr;
    CProvince* portGoal = nullptr;
    float best = 1000000.0f;
    float bestPort = 1000000.0f;
    for (COwnerArea* area : own->GetOwnerAreaList())
      for (CProvince* province : area->GetProvinces())
      {
        float score = at->GetDistance(province).Get();
        // The bonus lets provinces of an area bordering the army's win over merely nearer ones: at
        // distance 300 next door the score is -700, which beats 50 elsewhere. On equal scores the
        // first province met is kept.
        if (from != nullptr && area->IsAdjacent(*from))
          score -= 1000.0f;
        if (score < best)
        {
          best = score;
          goal = province;
        }
        if (province->HasPort() && score < bestPort)
        {
          bestPort = score;
          portGoal = province;
        }
      }
    if (goal == nullptr)
      continue;
    // A non-zero answer means the march was not ordered; the army is then offered for shipping to
    // the best-scored port. If that is refused as well, the army simply stays.
    if (MoveUnit(*unit, *goal, 0) != 0 && portGoal != nullptr)
      Transport(*army, portGoal->GetID(), false);
  }
}

// Weighs a battle by regiments first and by strength, dice and modifiers second, counting units
// marching in from neighbouring land on both sides. When the odds are too bad, our armies in it
// move out and those on their way are stopped.
void CAIKing::CheckForRetreats(CKingUnitSieve const* sieve)
{
  CCountry* own = CountryOfTag(GetCountry());
  if (own == nullptr)
    return;
  CWalkedUnits const units(*own, sieve, &CKingUnitSieve::InBattle);
  if (units.empty())
    return;
  CCountryTag const us = GetCountry();
  // Once a battle's strengths are weighed, every unit on our side is listed here, those marching
  // in included, so the next army of the same battle does not weigh it and post its orders again.
  CUnitList handled;
  for (std::size_t nth = 0; nth < units.size(); ++nth)
  {
    CUnit* unit = units[nth];
    CArmy* army = unit->GetArmy();
    if (army == nullptr || !unit->InCombat() || unit->GetLocation() == nullptr || army->IsLoaded() ||
        handled.Contains(unit))
      continue;
    // The shared pointer keeps the combat alive while its two sides are read through references
    // below.
    std::shared_ptr<CCombat> const combat = unit->GetCombat();
    if (combat == nullptr || combat->GetAttacker() == nullptr || combat->GetDefender() == nullptr)
      continue;
    CProvince* battle = combat->GetLocation() != nullptr ? combat->GetLocation() : unit->GetLocation();
    // The side that lists our country (or holds the army while its countries are not listed yet).
    bool const weAttack = !combat->GetDefender()->HasParticipant(us) && !combat->GetDefender()->GetUnits().Contains(unit);
    CCombatant const& ourSide = weAttack ? *combat->GetAttacker() : *combat->GetDefender();
    CCombatant const& theirSide = weAttack ? *combat->GetDefender() : *combat->GetAttacker();
    CUnitList ours = ourSide.GetUnits();
    CUnitList theirs = theirSide.GetUnits();
    int const ourRoll = ourSide.GetDiceRoll() + ourSide.GetTotalModifiers();
    int const theirRoll = theirSide.GetDiceRoll() + theirSide.GetTotalModifiers();
    for (CProvince* neighbour : frontmap::Neighbours(*battle))
    {
      if (!neighbour->IsLand())
        continue;
      for (CUnit* coming : neighbour->GetUnits())
      {
        // Only a unit whose march ends in the battle counts; one passing through does not.
        if (coming->GetFinalDestination() != battle)
          continue;
        if (coming->GetCountry() == us || IsAlliedWith(*own, coming->GetCountry()))
          ours.Append(coming);
        else if (own->IsEnemy(coming->GetCountry()))
          theirs.Append(coming);
      }
    }
    // Enemy regiments per regiment of ours; the floor of 1 keeps the division defined.
    float const ratio = static_cast<float>(theirs.GetTotalNumOfRegiments()) /
                        static_cast<float>(std::max(ours.GetTotalNumOfRegiments(), 1));
    // Below three enemies to four of ours the battle is not weighed further: 5 against 8 is 0.625
    // and stays.
    if (ratio < 0.75f)
      continue;
    float ourStrength = 0.0f;
    for (CUnit* side : ours)
    {
      ourStrength += side->GetStrengthFactor(weAttack, true, nullptr, false).Get();
      handled.Append(side);
    }
    float theirStrength = 0.0f;
    bool rebels = false;
    for (CUnit const* side : theirs)
    {
      theirStrength += side->GetStrengthFactor(!weAttack, true, nullptr, false).Get();
      rebels = rebels || std::string(side->GetCountry().GetTag()) == "REB";
    }
    // Our strength is a divisor below, so zero is replaced by a tiny value that makes the odds
    // look hopeless.
    if (ourStrength == 0.0f)
      ourStrength = 0.01f;
    // A lead in dice and modifiers raises the strength of the side that has it, ours four times as
    // steeply: an enemy lead of 9 gives them 1.5 times their strength, while a lead of 9 for us
    // gives us 3 times ours.
    float const diff = static_cast<float>(theirRoll - ourRoll);
    if (diff > 0.0f)
      theirStrength *= 1.0f + diff / 18.0f;
    else if (diff < 0.0f)
      ourStrength *= 1.0f + diff / -4.5f;
    // One rebel unit among them is enough to discount the whole side.
    if (rebels)
      theirStrength *= 0.7f;
    // Numbers and strength multiply. With 20 regiments against 10 the ratio is 2, so strengths of
    // 240 to 100 give 4.8 and we stay, while 260 to 100 give 5.2 and we leave.
    if (ratio * theirStrength / ourStrength <= 5.0f)
      continue;
    CProvince* retreat = nullptr;
    // A neighbour must score above -1 to be chosen. An empty foreign province we may enter scores
    // 0 and will do; with one enemy regiment in it, it scores -1 and will not. Our own province
    // under our control starts at 4, so it is refused from five enemy regiments on, if no friends
    // stand there.
    float best = -1.0f;
    for (CProvince* neighbour : frontmap::Neighbours(*battle))
    {
      if (!neighbour->IsLand() || !own->HaveAccess(neighbour))
        continue;
      float score = 2.0f * (neighbour->GetOwner() == us ? 1.0f : 0.0f) + 2.0f * (neighbour->GetController() == us ? 1.0f : 0.0f);
      for (CUnit const* there : neighbour->GetUnits())
      {
        float const regiments = static_cast<float>(there->GetNumSubUnits());
        if (there->GetCountry() == us)
          score += regiments;
        else if (IsAlliedWith(*own, there->GetCountry()))
          score += 0.5f * regiments;
        else if (own->IsEnemy(there->GetCountry()))
          score -= regiments;
      }
      if (score > best)
      {
        best = score;
        retreat = neighbour;
      }
    }
    // Allies were counted but take no orders from us. Our units in the battle province stay and
    // fight on if no retreat was found, while those still marching in are stopped either way,
    // unless they are retreating.
    for (CUnit* side : ours)
    {
      if (side->GetCountry() != us)
        continue;
      if (side->GetLocation() == battle)
      {
        if (retreat != nullptr)
          MoveUnit(*side, *retreat, 0);
      }
      else if (!side->IsRetreating())
        Post(new CCancelMovementCommand(side));
    }
  }
}

// Picks one army per round, the lowest score first, and hands it to the front with a march to the
// province. The province fixes the area searched and the goal of the march; a random province of
// the front serves only to measure distance.
int CAIKing::RequestDivisions(int count, CFront& front, int province)
{
  CCountry* own = CountryOfTag(GetCountry());
  CProvince* goal = frontmap::Province(province);
  COwnerArea* area = goal != nullptr ? goal->GetOwnerArea() : nullptr;
  if (own == nullptr || area == nullptr || count <= 0)
    return 0;
  // The candidates and both sums are gathered once, before the first round. Held is the part of
  // the area's regiments that the garrison minister has.
  std::vector<CUnit*> inArea;
  int total = 0;
  int held = 0;
  for (CProvince* at : area->GetProvinces())
    if (at->GetID() > 0)
      for (CUnit* unit : at->GetUnits())
        if (unit->IsArmy() && unit->GetCountry() == GetCountry())
        {
          inArea.push_back(unit);
          total += Regiments(*unit);
          if (unit->GetAgent() != nullptr && unit->GetAgent() == m_pGarrison)
            held += Regiments(*unit);
        }
  if (total == 0)
    return 0;
  // Stands in for a zero divisor: enemies facing no regiments give a huge ratio, and no enemies
  // still give 0.
  auto ratioDivisor = [](int regiments) { return regiments == 0 ? 0.00001f : static_cast<float>(regiments); };
  int sent = 0;
  CUnitList considered;
  // The test for provinces also guards the remainder below against a division by zero.
  while (sent < count && front.GetNumberOfProvinces() > 0)
  {
    int const index = CQRVAI::Rand() % front.GetNumberOfProvinces();
    CProvince* aim = nullptr;
    int position = 0;
    for (CFrontProvince* record : front.GetProvinces())
      if (position++ == index)
        aim = record->GetProvince();
    // Read anew each round, because every army assigned makes the front stronger and so tightens
    // the tests for the next one.
    int const ownRegiments = front.GetArmyList()->GetTotalSize();
    int const ownProvinces = front.GetNumberOfProvinces();
    CUnit* chosen = nullptr;
    float chosenScore = 0.0f;
    for (CUnit* unit : inArea)
    {
      CAIAgent* agent = unit->GetAgent();
      int const regiments = Regiments(*unit);
      // An army is never split, so one that would overshoot is passed over: with 5 asked and 3
      // sent, an army of 4 is skipped and one of 2 fits.
      if (considered.Contains(unit) || unit->InCombat() || unit->IsRetreating() || agent == &front ||
          sent + regiments > count || unit->GetLocation() == nullptr)
        continue;
      float score = aim != nullptr ? unit->GetLocation()->GetDistance(aim).Get() : 0.0f;
      if (agent != nullptr && agent == m_pTransport)
        score += 20.0f;
      if (agent != nullptr && agent == m_pGarrison)
      {
        // The garrison yields while it has more than a quarter of the area's regiments, 4 of 12
        // but not 3 of 12, or whenever the asking front has fewer than two regiments per province.
        if (!(static_cast<float>(held) / static_cast<float>(total) > 0.25f || ownRegiments < 2 * ownProvinces))
          continue;
      }
      else if (agent != nullptr && agent->IsFront())
      {
        auto* other = static_cast<CFront*>(agent);
        score += 100.0f;
        int const left = other->GetArmyList()->GetTotalSize() - unit->GetNumSubUnits();
        // Another front gives only after 120 ticks, when the asking front's force ratio is at
        // least 1.25 times its own, and when it keeps a regiment per province: with 10 regiments
        // and 7 provinces it cannot spare an army of 4.
        if (other->GetTickCount() < 120 || other->GetCurrentForceRatio() * 1.25f > front.GetCurrentForceRatio() ||
            left < other->GetNumberOfProvinces())
          continue;
        // The only army of that front in one of its provinces is not taken, which would leave the
        // province bare.
        CProvince const* at = unit->GetLocation();
        if (at->IsFrontProvince(false) && other->GetFrontProvince(at->GetID()) != nullptr &&
            other->GetNrOfArmies(at->GetID()) < 2)
          continue;
        // Once the asking front has a regiment per province, the giver must not end up worse
        // pressed than it. With 12 enemies against 6 left the giver stands at 2.0, the asker with
        // 10 against 8 at 1.25, so the army stays.
        if (ownRegiments >= ownProvinces &&
            static_cast<float>(other->GetEnemyDivisions()) / ratioDivisor(left) >
                static_cast<float>(front.GetEnemyDivisions()) / ratioDivisor(ownRegiments))
          continue;
      }
      // The score is compared before the path is searched, so a search is made only for a unit
      // that would become the choice. Equal scores keep the earlier unit.
      if (chosen != nullptr && !(score < chosenScore))
        continue;
      if (!HasPath(*unit, goal))
        continue;
      chosen = unit;
      chosenScore = score;
    }
    if (chosen == nullptr)
      break;
    considered.Append(chosen);
    int const regiments = Regiments(*chosen);
    CArmy* army = chosen->GetArmy();
    // The transport minister's work is cancelled before the front takes the army over, but not
    // once he is queued for deletion.
    if (chosen->GetAgent() != nullptr && chosen->GetAgent() == m_pTransport && !IsQueuedForDeletion(*m_pTransport))
      m_pTransport->Cancel();
    front.AssignArmy(*army);
    MoveUnit(*chosen, *goal, 0);
    // An army without countable regiments would not bring the sum any nearer to the count, so the
    // rounds end here.
    if (regiments == 0)
      break;
    sent += regiments;
  }
  return sent;
}

int CAIKing::Transport(CArmy& army, int province, bool invasion)
{
  if (m_pTransport == nullptr || !m_pTransport->IsStarted())
    return 3;
  // Asked before whether the army can move, so one that is pinned at its goal already still
  // answers 1.
  if (army.GetLocation() != nullptr && army.GetLocation()->GetID() == province)
    return 1;
  if (!army.CanMove())
    return 3;
  if (!m_pTransport->CanAccept(army, province))
    return 2;
  // Passing CanAccept does not settle it: Carry may still refuse, and that gives the same answer
  // as a refusal there.
  return m_pTransport->Carry(army, province, invasion) ? 0 : 2;
}
