/*
 * Runs the tree of computer-player agents: each update counts an agent down and then walks its
 * children, which may end or add agents as they run. Agents end through Finish or Cancel, which
 * first empty the subtree and then tell the parent, while Kill returns what the agent holds to the
 * king and queues it there for deletion. Units, provinces and amounts move between agents by Give
 * methods that call the receiver's Assign or Add methods. A unit names its agent and a province
 * its keeper, so these back links must be cleared or redirected before an agent disappears. Orders
 * leave through Post.
 */
#include "game/ai/aiagent.h"

#include <algorithm>
#include <cassert>

#include "engine/session/command.h"
#include "engine/session/session.h"
#include "game/ai/aiking.h"
#include "game/country/country.h"
#include "game/map/province.h"
#include "game/military/unit.h"
#include "game/state/gamestate.h"
#include "game/state/qrvai.h"

namespace
{
// Shared by all agents: the first rises in the constructor and falls in the destructor, the second
// only grows.
int g_nAgentsAlive = 0;
int g_nAgentsDeleted = 0;
CAIAgent::OrderWatch g_OrderWatch = nullptr;

CCurrentGameState* State()
{
  return CCurrentGameState::GetInstance();
}

// Null when there is no game state, when the tag is not a country, or when its index is at or
// beyond the number of countries.
CCountry* CountryOf(CCountryTag const& tag)
{
  CCurrentGameState const* state = State();
  return state != nullptr && tag.IsCountry() && tag.GetIndex() < state->GetMaxNumberOfCountries()
             ? state->GetCountryAt(tag.GetIndex())
             : nullptr;
}
} // namespace

CAIAgent::CAIAgent()
{
  ++g_nAgentsAlive;
}

CAIAgent::~CAIAgent()
{
  --g_nAgentsAlive;
  ++g_nAgentsDeleted;
  while (CAIAgent* child = FirstChild())
  {
    // Both links are cut before the delete, so the child's own destructor does not reach back into
    // this half-destroyed parent.
    UnlinkChild(*child);
    child->m_pParent = nullptr;
    delete child;
  }
  m_Children.clear();
  m_nChildHoles = 0;
  if (m_pParent != nullptr)
    m_pParent->UnlinkChild(*this);
  // Units outlive their agent, so those still naming it are set to no agent.
  HandUnitsTo(nullptr);
  ForgetRejections();
  // A province may still name the agent as its barrack's or port's keeper.
  if (CCurrentGameState const* state = State(); state != nullptr && m_bKeptProvince)
    for (int id = 0; id < state->GetMaxNumberOfProvinces(); ++id)
      if (CProvince* province = state->GetProvince(id); province != nullptr && province->GetAIKing() == this)
        province->SetAIKing(nullptr);
}

int CAIAgent::GetAliveCount()
{
  return g_nAgentsAlive;
}

int CAIAgent::GetDeletedCount()
{
  return g_nAgentsDeleted;
}

void CAIAgent::Update()
{
  if (m_bStarted)
    CountDown();
  if (!m_Children.empty())
    UpdateChildren();
}

void CAIAgent::UpdateChildren()
{
  // Children cancelled meanwhile stay, as holes, until the walk ends; children added are
  // appended and reached (read by index: the array may grow). Only the outermost walk of the
  // children unlocks them. No child is a king, the one agent with an update of its own: a
  // child's update is this class's, taken in line (most children have none of their own).
  // The array is read again only after a call, the one thing that may change it.
  bool const outermost = !m_bChildrenLocked;
  m_bChildrenLocked = true;
  CAIAgent* const* children = m_Children.data();
  std::size_t count = m_Children.size();
  for (std::size_t at = 0; at < count; ++at)
    if (CAIAgent* child = children[at])
    {
      // The child is read again after its countdown, so an agent must not be deleted within its
      // own update. Kill respects this by leaving the deletion to the king.
      bool called = child->m_bStarted && child->CountDown();
      if (!child->m_Children.empty())
      {
        child->UpdateChildren();
        called = true;
      }
      if (called)
      {
        children = m_Children.data();
        count = m_Children.size();
      }
    }
  if (!outermost)
    return;
  m_bChildrenLocked = false;
  if (m_nChildHoles > 0)
  {
    // Closing the holes shifts later children down, which would make an enclosing walk skip some;
    // hence only the outermost walk gets here.
    std::erase(m_Children, nullptr);
    m_nChildHoles = 0;
  }
}

int CAIAgent::GetNumberOfChildren() const
{
  return static_cast<int>(m_Children.size()) - m_nChildHoles;
}

CAIAgent* CAIAgent::GetChild(int index) const
{
  if (index < 0)
    return nullptr;
  if (m_nChildHoles == 0)
    return static_cast<std::size_t>(index) < m_Children.size() ? m_Children[static_cast<std::size_t>(index)] : nullptr;
  // The index counts living children only. With A, a hole and B, index 1 steps past A, ignores the
  // hole without counting it, and returns B.
  for (CAIAgent* child : m_Children)
    if (child != nullptr && index-- == 0)
      return child;
  return nullptr;
}

CAIAgent* CAIAgent::FirstChild() const
{
  return GetChild(0);
}

bool CAIAgent::UnlinkChild(CAIAgent& child)
{
  auto const at = std::find(m_Children.begin(), m_Children.end(), &child);
  if (at == m_Children.end())
    return false;
  // During a walk the slot is nulled instead of erased, so the positions of the other children
  // stay put. Outside a walk the array holds no holes.
  if (m_bChildrenLocked)
  {
    *at = nullptr;
    ++m_nChildHoles;
  }
  else
    m_Children.erase(at);
  return true;
}

void CAIAgent::Subscribe(CAIRouter::ENotification type)
{
  CAISubscriber::Subscribe(type, IsPlan());
}

// --- the tree and its life cycle

void CAIAgent::Create(CAIAgent& parent)
{
  m_pParent = &parent;
}

void CAIAgent::AddAgent(CAIAgent& child)
{
  // The walk of the children takes each one's update in line: a king's own would be missed.
  assert(!child.IsKing());
  // Only the list entry is made here; the link upwards is set by Create. Duplicates are not
  // checked, and UnlinkChild removes just the first match.
  m_Children.push_back(&child);
}

void CAIAgent::RemoveAgent(CAIAgent& child)
{
  UnlinkChild(child);
}

void CAIAgent::DestroySubAgent(CAIAgent& child)
{
  RemoveAgent(child);
  // A listed child whose parent link points elsewhere is only unlinked, not killed.
  if (child.m_pParent == this)
    child.Kill();
}

void CAIAgent::Cleanup()
{
  m_bStarted = false;
  while (CAIAgent* child = FirstChild())
  {
    // A started child is cancelled so that it clears its own subtree and notifies this agent; one
    // that never started is simply destroyed.
    if (child->IsStarted())
      child->Cancel();
    else
      DestroySubAgent(*child);
    // A parent that kept a cancelled child would hold this loop forever.
    if (FirstChild() == child)
      DestroySubAgent(*child);
  }
}

void CAIAgent::Finish()
{
  // The flag goes up before Cleanup so that AcceptUnit already refuses units while the children
  // are being ended.
  m_bFinished = true;
  Cleanup();
  if (m_pParent != nullptr)
    m_pParent->NotifyAgentFinished(*this);
}

void CAIAgent::Cancel()
{
  m_bCancelled = true;
  Cleanup();
  // With a parent, what happens next is left to its notification; an agent without one has nobody
  // to dispose of it and kills itself.
  if (m_pParent != nullptr)
    m_pParent->NotifyAgentCanceled(*this);
  else
    Kill();
}

void CAIAgent::Kill()
{
  CAIKing* king = GetKing();
  // Holdings go back only to a started king, since GiveUnit refuses a receiver that has not
  // started. The king is fetched once, before the parent link is cut, and used again at the end.
  if (king != nullptr && king != this && king->IsStarted())
  {
    if (float const amount = GetManPower(); amount != 0.0f)
      king->AddManPower(amount);
    if (float const amount = GetMerchants(); amount != 0.0f)
      king->AddMerchants(amount);
    if (float const amount = GetColonists(); amount != 0.0f)
      king->AddColonists(amount);
    if (float const amount = GetDiplomats(); amount != 0.0f)
      king->AddDiplomats(amount);
    // Copies: every unit or province handed over leaves the list it was read from.
    if (CUnitList* armies = GetArmyList())
    {
      CUnitList const units = *armies;
      GiveUnits(*king, &units);
    }
    if (CUnitList* fleets = GetFleetList())
    {
      CUnitList const units = *fleets;
      GiveUnits(*king, &units);
    }
    if (CProvinceList* barracks = GetBarrackList())
    {
      CProvinceList const provinces = *barracks;
      GiveBarracks(*king, &provinces);
    }
    if (CProvinceList* ports = GetPortList())
    {
      CProvinceList const provinces = *ports;
      GivePorts(*king, &provinces);
    }
    // Catches units that still name this agent after the lists were handed over, such as those in
    // no list or left behind when GiveUnits stopped at a refusal.
    HandUnitsTo(king);
  }
  ClearRejectionList();
  // A killed agent is nobody's child any more: only the kill list deletes it.
  if (m_pParent != nullptr)
  {
    m_pParent->UnlinkChild(*this);
    m_pParent = nullptr;
  }
  if (king != nullptr && king != this)
    king->KillMe(*this);
}

void CAIAgent::ForgetUnit(CUnit& unit)
{
  if (CUnitList* armies = GetArmyList())
    armies->Remove(&unit);
  if (CUnitList* fleets = GetFleetList())
    fleets->Remove(&unit);
}

void CAIAgent::HandUnitsTo(CAIAgent* receiver)
{
  CCountry* country = CountryOf(m_Country);
  if (country == nullptr)
    return;
  // Changes only the unit's agent pointer; no agent's army or fleet list is touched.
  for (CUnit* unit : country->UnitsInOrder())
    if (unit->GetAgent() == this)
      unit->SetAgent(receiver);
}

int CAIAgent::ChargeUnit(CUnit& unit, CProvince& province, int stopShort)
{
  // The path is scratch space for callers that do not need the route.
  CPath path;
  return MoveUnit(unit, province, path, stopShort);
}

// --- rejections

void CAIAgent::RejectUnit(CUnit& unit)
{
  // A rejection is recorded on both sides: the agent lists the unit and the unit lists the agent.
  // AddRejection and RemoveRejection change the agent's side alone, while ForgetRejections clears
  // both, so that no unit keeps a pointer to a dead agent.
  AddRejection(unit);
  unit.AddRejectingAgent(this);
}

void CAIAgent::AddRejection(CUnit& unit)
{
  m_RejectedUnits.Insert(&unit);
}

bool CAIAgent::HasRejectedUnit(CUnit& unit)
{
  return m_RejectedUnits.Contains(&unit);
}

void CAIAgent::RemoveRejection(CUnit& unit)
{
  m_RejectedUnits.Remove(&unit);
}

void CAIAgent::ClearRejectionList()
{
  ForgetRejections();
}

void CAIAgent::ForgetRejections()
{
  for (CUnit* unit : m_RejectedUnits)
    unit->RemoveRejectingAgent(this);
  m_RejectedUnits.RemoveAll();
}

// --- units, barracks, ports and resources

bool CAIAgent::AcceptUnit(CUnit& unit)
{
  CAIAgent* former = unit.GetAgent();
  CArmy* army = unit.GetArmy();
  CNavy* navy = unit.GetNavy();
  if (former != nullptr && former != this)
  {
    if (army != nullptr)
      former->DetachArmy(*army);
    else if (navy != nullptr)
      former->DetachFleet(*navy);
  }
  if (m_bCancelled || m_bFinished)
    return false;
  unit.SetAgent(this);
  CUnitList* list = army != nullptr ? GetArmyList() : GetFleetList();
  // The check keeps a unit accepted twice from being listed twice. An agent without a list still
  // becomes the unit's agent.
  if (list != nullptr && !list->Contains(&unit))
    list->Insert(&unit);
  return true;
}

bool CAIAgent::GiveUnit(CAIAgent& receiver, CUnit& unit)
{
  if (!receiver.IsStarted())
    return false;
  if (CArmy* army = unit.GetArmy())
    return receiver.AssignArmy(*army);
  if (CNavy* navy = unit.GetNavy())
    return receiver.AssignFleet(*navy);
  return false;
}

bool CAIAgent::GiveUnits(CAIAgent& receiver, CUnitList const* units)
{
  // No list counts as success. The first refusal ends the loop, and units given before it stay
  // with the receiver: if the third of five is refused, two have moved and the last two were not
  // tried.
  if (units == nullptr)
    return true;
  for (CUnit* unit : *units)
    if (!GiveUnit(receiver, *unit))
      return false;
  return true;
}

void CAIAgent::KeepProvince(CProvince& province)
{
  province.SetAIKing(this);
  // Lets the destructor skip its search through all provinces for agents that never kept one.
  m_bKeptProvince = true;
}

void CAIAgent::AssignBarrack(CProvince& province)
{
  KeepProvince(province);
  AddBarrack(province);
  // Only a plan that is still the province's keeper after AddBarrack is registered with the king
  // as owner of the resource.
  if (IsPlan() && province.GetAIKing() == this)
    if (CAIKing* king = GetKing())
      king->AddResourceOwner(CAIKing::RESOURCE_BARRACK, *GetPlan());
}

void CAIAgent::AssignPort(CProvince& province)
{
  KeepProvince(province);
  AddPortA(province);
  if (IsPlan() && province.GetAIKing() == this)
    if (CAIKing* king = GetKing())
      king->AddResourceOwner(CAIKing::RESOURCE_PORT, *GetPlan());
}

void CAIAgent::GiveBarrack(CAIAgent& receiver, CProvince& province)
{
  RemoveBarrack(province);
  receiver.AssignBarrack(province);
}

void CAIAgent::GivePort(CAIAgent& receiver, CProvince& province)
{
  RemovePort(province);
  receiver.AssignPort(province);
}

void CAIAgent::GiveBarracks(CAIAgent& receiver, CProvinceList const* provinces)
{
  // Each handover takes the province out of this agent's own list, so the caller passes a copy, as
  // Kill does.
  if (provinces != nullptr)
    for (CProvince* province : *provinces)
      GiveBarrack(receiver, *province);
}

void CAIAgent::GivePorts(CAIAgent& receiver, CProvinceList const* provinces)
{
  if (provinces != nullptr)
    for (CProvince* province : *provinces)
      GivePort(receiver, *province);
}

void CAIAgent::GiveManPower(CAIAgent& receiver, float amount)
{
  // The receiver gets the full amount whatever was removed here, so the total is preserved only if
  // this agent holds at least that much.
  RemoveManPower(amount);
  receiver.AddManPower(amount);
}

void CAIAgent::GiveColonists(CAIAgent& receiver, float amount)
{
  RemoveColonists(amount);
  receiver.AddColonists(amount);
}

void CAIAgent::GiveDiplomats(CAIAgent& receiver, float amount)
{
  RemoveDiplomats(amount);
  receiver.AddDiplomats(amount);
}

void CAIAgent::GiveMerchants(CAIAgent& receiver, float amount)
{
  RemoveMerchants(amount);
  receiver.AddMerchants(amount);
}

void CAIAgent::Post(CCommand* order)
{
  // The watch sees the order before it is posted, while it is still in this agent's hands. A null
  // order skips the watch but is still passed on.
  if (g_OrderWatch != nullptr && order != nullptr)
    g_OrderWatch(*order);
  CQRVAI::PostOrder(order);
}

void CAIAgent::SetOrderWatch(OrderWatch watch)
{
  g_OrderWatch = watch;
}

// --- peons

CAIPeon::CAIPeon(CAIKing& king) : m_pKing(&king)
{
  // The country is read once, at construction, so the king must already have his own set.
  SetCountry(king.GetCountry());
}
