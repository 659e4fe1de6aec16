/*
 * Gives plans their names, order of priority, start date and place in a tree of plans. Each plan
 * knows the root of its tree, taken from the parent in Create, and the methods for rejected units
 * all go to that root, so the plans of one tree share a single record of refusals. A started plan
 * falls when one of its children is cancelled. The military plan adds a target province.
 */
#include "game/ai/aiplan.h"

#include "game/ai/aiking.h"
#include "game/map/province.h"
#include "game/military/unit.h"
#include "game/state/gamestate.h"

namespace
{
// The keys by kind. Their spelling is what the localisation tables and logs know them by.
constexpr char const* PLAN_KEYS[CAIPlan::PLAN_KINDS] = {
    "_CAI_PLAN_GATHERARMIES_", "_CAI_PLAN_GATHERFLEETS_", "_CAI_PLAN_LANDATTACK_", "_CAI_PLAN_NAVALATTACK_",
    "_CAI_PLAN_MOVEARMY_", "_CAI_PLAN_MOVEFLEET_", "_CAI_PLAN_TRANSPORT_", "_CAI_PLAN_BUILDARMY_",
    "_CAI_PLAN_BUILDFLEET_", "_CAI_PLAN_LANDCOMBAT_", "_CAI_PLAN_NAVALCOMBAT_", "_CAI_PLAN_CONQUER_",
    "_CAI_PLAN_DEFEND_", "_CAI_PLAN_NAVALDEFEND_", "_CAI_PLAN_BREAKBLOCKADE_", "_CAI_PLAN_BLOCKADE_",
    "_CAI_PLAN_INVASION_", "_CAI_PLAN_GARRISON_", "_CAI_PLAN_BOOST_STABILITY_", "_CAI_PLAN_BOOST_TRADE_",
    "_CAI_PLAN_BOOST_PRODUCTION_", "_CAI_PLAN_BOOST_LANDTECH_", "_CAI_PLAN_BOOST_NAVALTECH_",
    "_CAI_PLAN_SEND_COLONIST_", "_CAI_PLAN_SEND_MERCHANT_", "_CAI_PLAN_SEND_TRADER_",
    "_CAI_PLAN_BUILD_MANUFACTORY_", "_CAI_PLAN_DECLARE_WAR_", "_CAI_PLAN_OFFER_ROYAL_MARRIAGE_",
    "_CAI_PLAN_OFFER_VASSALIZATION_", "_CAI_PLAN_CANCEL_ROYAL_MARRIAGE_", "_CAI_PLAN_CANCEL_VASSALIZATION_",
    "_CAI_PLAN_OFFER_ANNEXATION_", "_CAI_PLAN_EXCHANGE_DISCOVERIES_", "_CAI_PLAN_REFUSE_TRADE_",
    "_CAI_PLAN_ALLOW_TRADE_", "_CAI_PLAN_ASK_FOR_LOAN_", "_CAI_PLAN_ASK_REFUSE_TRADE_",
    "_CAI_PLAN_ASK_OFFER_PEACE_", "_CAI_PLAN_ASK_LEAVE_NATION_", "_CAI_PLAN_ASK_DECLARE_WAR_",
    "_CAI_PLAN_INVITE_ALLIANCE_", "_CAI_PLAN_JOIN_ALLIANCE_", "_CAI_PLAN_LEAVE_ALLIANCE_",
    "_CAI_PLAN_BAN_ALLIANCE_", "_CAI_PLAN_ASK_LEAVE_AREA_", "_CAI_PLAN_ASK_HOLD_AREA_",
    "_CAI_PLAN_SEND_ECONOMIC_AID_", "_CAI_PLAN_OFFER_PEACE_", "_CAI_PLAN_ALLY_AGAINST_",
    "_CAI_PLAN_EXPLORE_SEAZONE_", "_CAI_PLAN_EXPLORE_PROVINCE_", "_CAI_PLAN_GENOCIDE_",
    "_CAI_PLAN_BUILD_BAILIFF_", "_CAI_PLAN_BUILD_CITYRIGHTS_", "_CAI_PLAN_BUILD_COURTHOUSE_",
    "_CAI_PLAN_BUILD_FORTRESS_", "_CAI_PLAN_BUILD_BARRACK_", "_CAI_PLAN_BUILD_SHIPYARD_", "_CAI_PLAN_INSULT_",
    "_CAI_PLAN_CLAIM_THRONE_", "_CAI_PLAN_OFFER_AGREEMENT_", "_CAI_PLAN_CANCEL_AGREEMENT_",
    "_CAI_PLAN_MILITARY_ACCESS_", "_CAI_PLAN_REVOKE_ACCESS_", "_CAI_PLAN_CANCEL_ACCESS_",
    "_CAI_PLAN_GUARANTEE_", "_CAI_PLAN_WARNING_", "_CAI_PLAN_AIR_IDLE_", "_CAI_PLAN_AIR_PEACETIME_REBASE_",
    "_CAI_PLAN_AIR_REORGANIZE_", "_CAI_PLAN_AIR_AIR_SUPREMACY_", "_CAI_PLAN_AIR_INTERDICTION_",
    "_CAI_PLAN_AIR_GROUND_ATTACK_", "_CAI_PLAN_AIR_LOGISTICAL_STRIKE_", "_CAI_PLAN_AIR_RUNWAY_CRATERING_",
    "_CAI_PLAN_AIR_STRATEGIC_STRIKE_", "_CAI_PLAN_AIR_NUKE_STRIKE_", "_CAI_PLAN_AIR_INSTALLATION_STRIKE_",
    "_CAI_PLAN_AIR_NAVAL_STRIKE_", "_CAI_PLAN_AIR_PORT_STRIKE_", "_CAI_PLAN_AIR_AIRBORNE_ASSULT_",
    "_CAI_PLAN_AIR_AIR_SUPPLY_", "_CAI_TRADE_RIVAL_"};

// Stands for kinds outside the table, and is the name a plan has from its construction.
constexpr char const* UNDEFINED_PLAN = "_CAI_PLAN_UNDEFINED_";
} // namespace

// A plan is its own root until Create finds a plan above it.
CAIPlan::CAIPlan(CAIKing& king) : CAIPeon(king), m_pRootPlan(this), m_Name(UNDEFINED_PLAN) {}

char const* CAIPlan::GetPlanKey(int kind)
{
  return kind >= 0 && kind < PLAN_KINDS ? PLAN_KEYS[kind] : UNDEFINED_PLAN;
}

// The table wins over m_Name, which shows only when GetPlanType is below 0 or not below
// PLAN_KINDS.
CString CAIPlan::GetName() const
{
  int const kind = GetPlanType();
  return kind >= 0 && kind < PLAN_KINDS ? CString(PLAN_KEYS[kind]) : m_Name;
}

// Strictly greater priority gives 1: 5 against 3 gives 1, while 3 against 3 gives 0 from either
// side.
float CAIPlan::Compare(CAIPlan& other)
{
  return other.GetPriority() < GetPriority() ? 1.0f : 0.0f;
}

void CAIPlan::Create(CAIAgent& parent)
{
  // Takes the parent's root, not the parent: if A has no plan above it, B is made under A and C
  // under B, then C's root is A. The pointer is copied once and not owned, so the root must
  // outlive the plans below it.
  if (CAIPlan* plan = parent.GetPlan())
    m_pRootPlan = plan->m_pRootPlan;
  CAIAgent::Create(parent);
}

void CAIPlan::Kill()
{
  // The requests are withdrawn while the plan can still be named to the king, before the base
  // Kill.
  if (CAIKing* king = GetKing())
    king->CancelMyRequests(*this);
  CAIAgent::Kill();
}

void CAIPlan::Start()
{
  // Without a game state the start date stays as it was.
  if (CCurrentGameState const* state = CCurrentGameState::GetInstance())
    m_StartDate = state->GetDate();
  CAIAgent::Start();
}

CUnit* CAIPlan::TrySplitUnit(CUnit& unit)
{
  if (CArmy* army = unit.GetArmy())
    return TrySplitArmy(*army);
  if (CNavy* navy = unit.GetNavy())
    return TrySplitFleet(*navy);
  // A unit that is neither army nor fleet cannot be split and comes back whole.
  return &unit;
}

void CAIPlan::NotifyAgentCanceled(CAIAgent& child)
{
  CAIAgent::NotifyAgentCanceled(child);
  // A plan not yet started survives the loss of a child; a started one is cancelled with it.
  if (IsStarted())
    Cancel();
}

// Below the root the call is passed up; at the root it reaches the agent's own handling. The five
// rejection methods must agree in this, or a unit rejected in one plan would be looked up in
// another's list.
void CAIPlan::RejectUnit(CUnit& unit)
{
  if (m_pRootPlan != this)
    m_pRootPlan->RejectUnit(unit);
  else
    CAIAgent::RejectUnit(unit);
}

void CAIPlan::ClearRejectionList()
{
  if (m_pRootPlan != this)
    m_pRootPlan->ClearRejectionList();
  else
    CAIAgent::ClearRejectionList();
}

bool CAIPlan::HasRejectedUnit(CUnit& unit)
{
  // A unit refused by one plan therefore counts as refused for its sibling plans under the same
  // root.
  return m_pRootPlan != this ? m_pRootPlan->HasRejectedUnit(unit) : CAIAgent::HasRejectedUnit(unit);
}

void CAIPlan::RemoveRejection(CUnit& unit)
{
  if (m_pRootPlan != this)
    m_pRootPlan->RemoveRejection(unit);
  else
    CAIAgent::RemoveRejection(unit);
}

void CAIPlan::AddRejection(CUnit& unit)
{
  if (m_pRootPlan != this)
    m_pRootPlan->AddRejection(unit);
  else
    CAIAgent::AddRejection(unit);
}

// Gives every province the same value of 1 and ignores the area. The target is kept as a plain
// pointer, so the province must outlive its use here.
void CAIMilitaryPlan::Evaluate(CProvince& province, COwnerArea*)
{
  m_fValue = 1.0f;
  m_pTarget = &province;
}

int CAIMilitaryPlan::GetProvinceID() const
{
  // Without a target the id is 0.
  return m_pTarget != nullptr ? m_pTarget->GetID() : 0;
}
