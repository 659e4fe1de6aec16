// A unit's daily and monthly update, called by its country for every unit of its list.
#include <cstdlib>
#include <cstring>
#include <optional>

#include "engine/foundation/log.h"
#include "game/country/country.h"
#include "game/map/province.h"
#include "game/map/provincetemplate.h"
#include "game/military/combatcalls.h"
#include "game/military/quietarrival.h"
#include "game/military/unit.h"
#include "game/military/unitmonthterms.h"
#include "game/military/unitorders.h"
#include "game/rules/gamelog.h"
#include "game/rules/technologystatus.h"
#include "game/state/gamecommand.h"
#include "game/state/gamestate.h"

namespace
{
// A rebel army this weak breaks up.
constexpr int32_t REBEL_BREAK_UP_RAW = 100;

// Terms kept for the pass that differ from fresh ones would change the month in silence.
void CheckMonthTerms([[maybe_unused]] SUnitMonthTerms const& kept, [[maybe_unused]] CCountryTag const& tag)
{
#ifndef NDEBUG
  if (!(SUnitMonthTerms::Gather(tag) == kept))
  {
    Log(__FILE__, __LINE__, LOG_ERROR) << "the unit pass's terms of " << tag.GetTag() << " differ from fresh ones"
                                       << std::endl;
    std::abort();
  }
#endif
}
} // namespace

void CUnit::DailyUpdate()
{
  // The march, the combats and the unit's kind are this class's own: read in place, not
  // through the virtual calls (no kind of unit answers them otherwise).
  // Most units stand: a unit without a path has no march to make, and the call is spared.
  if (!m_Path.IsEmpty())
    ProgressMovementOneDay();
  if (m_bExiled)
    if (CCountry* owner = m_Country.GetCountry(); owner != nullptr && owner->HaveAccess(m_pLocation))
      SetExiled(false);
  if (m_bAvatarRefresh && !CUnit::InCombat() && m_Path.IsEmpty() && !(InSiege() && CombatIsAssault(this)))
  {
    m_bAvatarRefresh = false;
    InitialiseAvatar();
    SetLocation(m_pLocation);
  }
  // A standing unit looks every day for a battle to join, an enemy to fight or a fort to besiege.
  // The manager passes over the province without an id and the quiet arrival (nearly every day
  // of nearly every unit): the call is spared for both.
  if (m_Path.IsEmpty() && !m_bRetreating && !InSiege() && !CUnit::InCombat() && m_pLocation != nullptr &&
      m_pLocation->GetID() != 0 && !QuietArrivalOutOfCombat(*this, *m_pLocation))
    CombatNewUnitArrived(this, m_pLocation);
  if (m_bRetreating && m_Path.IsEmpty())
    m_bRetreating = false;

  // A unit's kind never changes: asked once; only a fleet has a navy.
  CNavy* const navy = GetNavy();
  bool const fleet = navy != nullptr;
  // What follows touches only fleets and rebels: the other armies, most units, stop here.
  if (!fleet && std::memcmp(m_Country.GetTag(), "REB", 4) != 0)
    return;
  CCurrentGameState* state = CCurrentGameState::GetInstance();
  if (state == nullptr)
    return;
  // A fleet in a port it may no longer use is sent out to the port's sea zone, by the host alone.
  if (fleet && m_pLocation != nullptr && m_pLocation->IsLand() && m_Path.IsEmpty() && m_pLocation->HasPort() &&
      !HaveAccess(m_pLocation))
  {
    if (IsEmpty())
      state->DeleteUnitNextUpdate(this);
    else if (state->IsCalendarMachine() && m_pLocation->GetTemplate() != nullptr)
    {
      CRuleDrivenOrders const rules; // the game's order, whoever plays the fleet
      PostMoveOrder(state->GetSession(), this, m_pLocation->GetTemplate()->GetSeaZoneForPort(), true);
    }
  }
  // The tag's letters end in their NUL within its four bytes: one word compare tells rebels.
  if (std::memcmp(m_Country.GetTag(), "REB", 4) == 0 && !CUnit::InCombat() && !InSiege() &&
      GetTotalStrength() < CFixedPoint::FromRaw(REBEL_BREAK_UP_RAW))
    state->DeleteUnitNextUpdate(this);
  if (navy != nullptr)
    navy->RemoveOverload();
  // An empty fleet at sea is disbanded: the player's unless he has it selected, the computer's
  // by the host.
  if (fleet && IsEmpty() && m_pLocation != nullptr && !m_pLocation->IsLand())
  {
    bool const player = m_Country.IsCountry() && state->GetPlayer() == m_Country;
    if ((player && !IsSelected()) || (state->IsCalendarMachine() && state->IsControllerAI(m_Country)))
      PostDisband(state->GetSession(), this);
  }
}

void CUnit::MonthlyUpdate(CAttritionTally* tally, SUnitMonthTerms const* terms)
{
  std::optional<SUnitMonthTerms> gathered;
  if (terms == nullptr || !terms->Fits(m_Country))
    terms = &gathered.emplace(SUnitMonthTerms::Gather(m_Country));
  else
    CheckMonthTerms(*terms, m_Country);
  // An army's month changes only its own strength: the tally takes the difference. A navy may
  // throw regiments of the armies on board overboard, so its province is summed again.
  CProvince* const location = m_pLocation;
  CArmy* const army = GetArmy();
  CNavy* const navy = GetNavy();
  CFixedPoint const before = tally != nullptr && army != nullptr ? GetTotalStrength() : CFixedPoint();
  if (!InCombat())
  {
    if (terms->started)
    {
      ApplyAttrition(tally, *terms);
      if (navy != nullptr)
        navy->RemoveOverload();
      if (army != nullptr && !m_bRetreating && !army->IsLoaded())
        army->Reinforce(true, *terms);
      else if (army == nullptr && !m_bRetreating)
        ReinforceAndRepair(true);
    }
    if (!(InSiege() && CombatIsAssault(this)))
      AdjustMorale(*terms);
  }
  if (tally != nullptr && location != nullptr)
  {
    if (army != nullptr)
      tally->AddStrength(location, GetTotalStrength() - before);
    else
      tally->Forget(location);
  }
  // Months at sea away from the own coasts count towards a fleet's attrition.
  CCountry const* owner = terms->owner;
  if (navy != nullptr && m_pLocation != nullptr && !m_pLocation->IsLand() &&
      !m_pLocation->IsAdjacentToOwnedOrControlled(m_Country) &&
      (owner == nullptr || owner->GetTechnologyStatus() == nullptr ||
       !owner->GetTechnologyStatus()->HasReducedNavalAttrition()))
    navy->SetMonthsAtSea(navy->GetMonthsAtSea() + 1);
}
