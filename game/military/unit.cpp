// Units: construction and destruction, sub-units and their totals, the leader, the owner,
// placement in a province, and armies on fleets.
#include "game/military/unit.h"

#include <cassert>

#include "engine/foundation/log.h"
#include "engine/foundation/logcategories.h"
#include "engine/foundation/prefetch.h"
#include "engine/foundation/sparenodes.h"
#include "game/ai/aiagent.h"
#include "game/country/country.h"
#include "game/country/leader.h"
#include "game/map/province.h"
#include "game/map/provincetemplate.h"
#include "game/military/combat.h"
#include "game/military/combatant.h"
#include "game/military/combatcalls.h"
#include "game/military/subunit.h"
#include "game/military/unitgraphics.h"
#include "game/rules/subunitdefinition.h"

namespace
{
// Every unit starts under this name until it is given its own: one copy of a kept text, not a
// text made afresh for each unit.
CString const& UnnamedName()
{
  static CString const name("NoNameDefined");
  return name;
}
} // namespace

CUnit::CUnit()
    : m_pLocation(nullptr), m_bRetreating(false), m_bExiled(false), m_bAvatarRefresh(false),
      m_bAIViewShared(false), m_pAgent(nullptr), m_pLeader(CNullLeader::GetNullLeader()), m_pPrevious(nullptr),
      m_nLegPercentage(0), m_nArrowAdvance(0), m_nArrowState(0), m_fAvatarRotation(0.0f),
      m_fAvatarTargetRotation(0.0f), m_pGraphicsOwner(nullptr), m_pAvatar(nullptr), m_pSelectionMarker(nullptr),
      m_pMovementArrow(nullptr), m_BattlePosition{0.0f, 0.0f, 0.0f}, m_Name(UnnamedName()), m_nReadLocation(0)
{
}

CUnit::~CUnit()
{
  if (IsLogged(LogCategory::RANDOM))
    Log(__FILE__, __LINE__, LogCategory::RANDOM) << "Deleting unit " << GetID().GetNumber() << std::endl;
  DestroyArrows();
  if (m_pSelectionMarker != nullptr)
    TUnitGraphics::AccessInstance()->DeleteMarker(*this, m_pSelectionMarker);
  m_pSelectionMarker = nullptr;
  if (m_pAvatar != nullptr)
    TUnitGraphics::AccessInstance()->DeleteFigure(*this, m_pAvatar);
  m_pAvatar = nullptr;
  m_bAIViewShared = false;
  for (CSubUnit* subUnit : m_AISubUnits)
    if (subUnit->GetAIUnit() == this)
      subUnit->SetAIUnit(nullptr);
  m_AISubUnits.RemoveAll();
  ForcesChanged();
  while (!IsEmpty())
  {
    CSubUnit* subUnit = GetHeadData();
    RemoveHead();
    delete subUnit;
  }
  // The agents that refused the unit, and the one that holds it, forget it.
  for (CAIAgent* agent : m_RejectingAgents)
    agent->ForgetRejectedUnit(*this);
  m_RejectingAgents.RemoveAll();
  if (m_pAgent != nullptr)
    m_pAgent->ForgetUnit(*this);
  m_pAgent = nullptr;
  // A leader never points to a unit that is gone.
  if (m_pLeader != nullptr && m_pLeader->IsValid() && m_pLeader->GetUnit() == this)
    m_pLeader->SetUnit(nullptr);
  if (m_pLocation != nullptr)
  {
    m_pLocation->RemoveUnit(this);
    if (m_pLocation->GetTemplate() != nullptr)
      m_pLocation->GetTemplate()->RemoveFromStack(this);
  }
}

CString CUnit::GetLogName() const
{
  return CString(m_Country.GetTag()) + (IsArmy() ? " army " : " navy ") + CString(static_cast<int>(GetID().GetNumber()));
}

bool CUnit::HasLeader() const
{
  return m_pLeader != nullptr && m_pLeader->IsValid();
}

CProvince* CUnit::GetNextTarget() const
{
  return m_Path.IsEmpty() ? nullptr : FindSavedProvince(m_Path.GetHeadData());
}

CProvince* CUnit::GetFinalDestination() const
{
  return m_Path.IsEmpty() ? nullptr : FindSavedProvince(m_Path.GetTailData());
}

void CUnit::SetExiled(bool exiled)
{
  m_bExiled = exiled && m_Country.IsReal() && m_Country.IsCountry();
}

bool CUnit::IsAttacker() const
{
  std::shared_ptr<CCombat> const combat = GetCombat();
  CCombatant const* attackers = combat != nullptr ? combat->GetAttacker() : nullptr;
  return attackers != nullptr && attackers->GetUnits().Contains(const_cast<CUnit*>(this));
}

CProvinceTemplate const* CUnit::GetLocationTemplate() const
{
  return m_pLocation != nullptr ? m_pLocation->GetTemplate() : nullptr;
}

// ---- sub-unit queries

int CUnit::GetCount(SubUnitType type) const
{
  int count = 0;
  for (CSubUnit const* subUnit : *this)
    if (subUnit->GetSubUnitType()->GetType() == type)
      ++count;
  return count;
}

CFixedPoint CUnit::GetTotal(SubUnitType type) const
{
  CFixedPoint total;
  for (CSubUnit const* subUnit : *this)
    if (subUnit->GetSubUnitType()->GetType() == type)
      total += subUnit->GetStrength();
  return total;
}

namespace
{
CFixedPoint SumStrength(CUnit const& unit)
{
  CFixedPoint total;
  for (CSubUnit const* subUnit : unit)
    total += subUnit->GetStrength();
  return total;
}

int SumTPC(CUnit const& unit)
{
  int capacity = 0;
  for (CSubUnit const* subUnit : unit)
    capacity += subUnit->GetTPC();
  return capacity;
}

// A unit's kept sum, taken when forgotten; a debug build checks it against a fresh one.
template <class Value, class Sum>
Value KeptOrSummed(bool& kept, Value& value, Sum sum)
{
  if (!kept)
  {
    value = sum();
    kept = true;
  }
  assert(value == sum());
  return value;
}
} // namespace

CFixedPoint CUnit::GetTotalStrength() const
{
  return KeptOrSummed(m_bStrengthKept, m_KeptStrength, [this] { return SumStrength(*this); });
}

int CUnit::GetTPC() const
{
  return KeptOrSummed(m_bTPCKept, m_nKeptTPC, [this] { return SumTPC(*this); });
}

CFixedPoint CUnit::GetAverageMorale() const
{
  if (IsEmpty())
    return CFixedPoint();
  CFixedPoint total;
  for (CSubUnit const* subUnit : *this)
    total += subUnit->GetMorale();
  return total / CFixedPoint(GetSize());
}

CFixedPoint CUnit::GetAverageSailSpeed() const
{
  if (IsEmpty())
    return CFixedPoint();
  CFixedPoint total;
  for (CSubUnit const* subUnit : *this)
    total += CFixedPoint(subUnit->GetSubUnitType()->GetSailSpeed());
  return total / CFixedPoint(GetSize());
}

CFixedPoint CUnit::GetMercenaryFraction() const
{
  if (IsEmpty())
    return CFixedPoint();
  int mercenaries = 0;
  for (CSubUnit const* subUnit : *this)
    if (subUnit->IsMercenary())
      ++mercenaries;
  return CFixedPoint(mercenaries) / CFixedPoint(GetSize());
}

CFixedPoint CUnit::ApplyDamage(SubUnitType type)
{
  CFixedPoint casualties;
  for (CSubUnit* subUnit : *this)
    if (subUnit->GetSubUnitType()->GetType() == type)
      casualties += subUnit->ApplyDamage();
  return casualties;
}

CFixedPoint CUnit::ApplyDamage()
{
  CFixedPoint casualties;
  for (CSubUnit* subUnit : *this)
    casualties += subUnit->ApplyDamage();
  return casualties;
}

CFixedPoint CUnit::GetTotalAIStrength() const
{
  CFixedPoint total;
  for (CSubUnit const* subUnit : GetAISubUnits())
    total += subUnit->GetStrength();
  return total;
}

namespace
{
// The nodes of the views dropped, for the next copies: a day's views are made and dropped again
// for every opponent. Their own, so what other lists drop does not crowd them out, and room for
// the views of a large country's every unit.
CSpareNodes<CSubUnit*>& ViewNodes()
{
  static CSpareNodes<CSubUnit*> spare(1 << 16);
  return spare;
}
} // namespace

void CUnit::AddAISubUnit(CSubUnit* subUnit)
{
  // Both views the move touches are real copies first: the sub-unit's own unit's as well.
  CopyAIView();
  if (CUnit* home = subUnit->GetUnit())
    home->CopyAIView();
  ViewNodes().Append(m_AISubUnits, subUnit);
  subUnit->SetAIUnit(this);
}

void CUnit::RemoveAISubUnit(CSubUnit* subUnit)
{
  CopyAIView();
  if (CUnit* home = subUnit->GetUnit())
    home->CopyAIView();
  subUnit->SetAIUnit(nullptr);
  ViewNodes().Remove(m_AISubUnits, subUnit);
}

void CUnit::ClearAICounts()
{
  // A shared view names no sub-unit: nothing to undo; nor does an empty one (most units).
  m_bAIViewShared = false;
  if (m_AISubUnits.IsEmpty())
    return;
  for (CSubUnit* subUnit : m_AISubUnits)
    if (subUnit->GetAIUnit() == this)
      subUnit->SetAIUnit(nullptr);
  ViewNodes().RemoveAll(m_AISubUnits);
}

void CUnit::SetAICounts()
{
  // Sharing gives what the copy would only while the copy would start empty and no sub-unit
  // anywhere names a unit (a named one would be renamed by the copy).
  if (!m_bAIViewShared && m_AISubUnits.IsEmpty() && CSubUnit::CountAILinks() == 0)
  {
    m_bAIViewShared = true;
    return;
  }
  CopyAIView();
  CountOwnSubUnits();
}

namespace
{
// How far ahead of its turn a unit's view is fetched.
constexpr std::size_t VIEW_FETCH_AHEAD = 4;
} // namespace

template <class Step>
void CUnit::EachViewFetchedAhead(std::vector<CUnit*> const& units, Step step)
{
  std::size_t const count = units.size();
  for (std::size_t i = 0; i < count; ++i)
  {
    if (i + VIEW_FETCH_AHEAD < count)
      units[i + VIEW_FETCH_AHEAD]->PrefetchAIView();
    step(*units[i]);
  }
}

void CUnit::ClearAICounts(std::vector<CUnit*> const& units)
{
  EachViewFetchedAhead(units, [](CUnit& unit) { unit.ClearAICounts(); });
}

void CUnit::SetAICounts(std::vector<CUnit*> const& units)
{
  EachViewFetchedAhead(units, [](CUnit& unit) { unit.SetAICounts(); });
}

void CUnit::PrefetchAIView() const
{
  PrefetchMember(m_AISubUnits);
  PrefetchMember(m_bAIViewShared);
}

void CUnit::CopyAIView()
{
  if (!m_bAIViewShared)
    return;
  m_bAIViewShared = false;
  CountOwnSubUnits();
}

void CUnit::CountOwnSubUnits()
{
  CSpareNodes<CSubUnit*>& spare = ViewNodes();
  for (CSubUnit* subUnit : *this)
  {
    spare.Append(m_AISubUnits, subUnit);
    subUnit->SetAIUnit(this);
  }
}

// ---- membership

void CUnit::ForcesChanged()
{
  // The unit's own sums are taken again on their next read.
  m_bStrengthKept = false;
  m_bTPCKept = false;
  // Only a country's sum counts its units: one not counted has changed, joined the list or
  // changed country since that sum, which moved the country's serial on then (or it joined
  // empty, see CCountry::AddUnit). A merge moves it once for all the sub-units it hands over.
  m_bForcesKept = false;
  if (m_nForcesCounted == 0)
    return;
  m_nForcesCounted = 0;
  CForcesSerial::Advance(m_Country.GetIndex());
}

void CUnit::ForcesMoved()
{
  m_bStrengthKept = false;
  m_bTPCKept = false;
  m_bForcesKept = false;
}

SCountryForces const& CUnit::GetForces(CFixedPoint mercenaryWeight)
{
  if (!m_bForcesKept || m_ForcesWeight != mercenaryWeight)
  {
    m_Forces = SCountryForces::OfUnit(*this, mercenaryWeight);
    m_ForcesWeight = mercenaryWeight;
    m_bForcesKept = true;
  }
  return m_Forces;
}

void CUnit::AddSubUnit(CSubUnit* subUnit)
{
  // A sub-unit without a type has the null one: every member call on its type stays valid.
  if (subUnit->GetSubUnitType() == nullptr)
    subUnit->SetSubUnitType(CNullSubUnitDefinition::GetNullSubUnitDefinition());
  // The opponent's view keeps the sub-units it started with.
  CopyAIView();
  ForcesChanged();
  Append(subUnit);
  subUnit->SetCountry(m_Country);
  subUnit->SetUnit(this);
  OnShipsChanged();
}

void CUnit::RemoveSubUnit(CSubUnit* subUnit)
{
  CopyAIView();
  ForcesChanged();
  Remove(subUnit);
  subUnit->SetUnit(nullptr);
  OnShipsChanged();
}

namespace
{
// A sub-unit's node in a unit's list, sought from both ends at once: a split hands over the
// tail and a merge the head. A unit holds a sub-unit once (it deletes what it holds), so the
// node met first from either end is the one a walk from the head finds.
CUnit::Iterator FindFromBothEnds(CUnit const& unit, CSubUnit const* subUnit)
{
  using Node = CList<CSubUnit*>::Node;
  Node* front = unit.GetHead().GetNode();
  Node* back = unit.GetTail().GetNode();
  while (front != nullptr)
  {
    if (front->GetData() == subUnit)
      return CUnit::Iterator(front);
    if (back->GetData() == subUnit)
      return CUnit::Iterator(back);
    if (front == back || front->GetNext() == back)
      break;
    front = front->GetNext();
    back = back->GetPrev();
  }
  return CUnit::Iterator();
}
} // namespace

bool CUnit::InCountrySum() const
{
  // A serial is never 0 nor the twice-counted mark.
  return m_nForcesCounted == CForcesSerial::Get(m_Country.GetIndex());
}

void CUnit::MovedFrom(CUnit& from)
{
  // Between two units of one country that its current sum counts once each, the country's
  // total stays: the garrisons split and merge every day. Only between units of one kind: an
  // army's land regiments weigh in the upkeep, a fleet's would not.
  // The kind by its flag: every unit is an army or a fleet.
  if (from.m_Country.GetIndex() == m_Country.GetIndex() && from.m_nForcesCounted == m_nForcesCounted &&
      from.m_bFleet == m_bFleet && InCountrySum())
  {
    from.ForcesMoved();
    ForcesMoved();
    return;
  }
  from.ForcesChanged();
  ForcesChanged();
}

void CUnit::TakeSubUnit(CUnit& from, CSubUnit* subUnit)
{
  Iterator const node = FindFromBothEnds(from, subUnit);
  assert(node == from.Find(subUnit));
  if (!node.IsValid() || &from == this)
  {
    from.RemoveSubUnit(subUnit);
    AddSubUnit(subUnit);
    return;
  }
  if (subUnit->GetSubUnitType() == nullptr)
    subUnit->SetSubUnitType(CNullSubUnitDefinition::GetNullSubUnitDefinition());
  // Each view is copied first, as in the two calls: neither copy reads the other unit's list.
  from.CopyAIView();
  CopyAIView();
  MovedFrom(from);
  MoveToTail(from, node);
  subUnit->SetCountry(m_Country);
  subUnit->SetUnit(this);
  from.OnShipsChanged();
  OnShipsChanged();
}

void CUnit::TakeAllSubUnits(CUnit& from)
{
  // A unit holds its own sub-units already.
  if (&from == this)
    return;
  // A fleet hears of every ship that comes or goes (its look may move it in the province's
  // list): fleets take them one by one.
  if (from.m_bFleet || m_bFleet)
  {
    while (!from.IsEmpty())
      TakeSubUnit(from, from.GetHeadData());
    return;
  }
  if (from.IsEmpty())
    return;
  // As the first take would: both views copied and both sums dropped before anything moves;
  // the takes after it find them so already.
  from.CopyAIView();
  CopyAIView();
  MovedFrom(from);
  for (CSubUnit* subUnit : from)
  {
    if (subUnit->GetSubUnitType() == nullptr)
      subUnit->SetSubUnitType(CNullSubUnitDefinition::GetNullSubUnitDefinition());
    subUnit->SetCountry(m_Country);
    subUnit->SetUnit(this);
  }
  // The nodes go over in their order, as taking from the head one at a time moves them.
  MoveAllToTail(from);
}

void CUnit::DeleteEmptySubUnits(bool inBattle)
{
  // Armies keep their spent regiments while a battle is fought; fleets lose spent ships.
  if (IsArmy() && inBattle)
    return;
  for (Iterator it = GetHead(); it.IsValid();)
  {
    CSubUnit* subUnit = *it;
    ++it;
    if (subUnit->CanFight())
      continue;
    if (std::shared_ptr<CCombat> const combat = GetCombat())
      combat->OnDelete(subUnit);
    RemoveSubUnit(subUnit);
    delete subUnit;
  }
}

// ---- leader

bool CUnit::CanSetLeader(CLeader const* leader) const
{
  if (leader == nullptr)
    return false;
  if (IsArmy() && !leader->IsArmy())
    return false;
  if (IsNavy() && !leader->IsNavy())
    return false;
  return leader->GetUnit() == nullptr || leader->GetUnit() == this;
}

void CUnit::SetLeader(CLeader* leader)
{
  CLeader* const none = CNullLeader::GetNullLeader();
  if (leader == nullptr)
    leader = none;
  // No leader for one that has none (most units a merge or a deletion takes): nothing changes.
  if (leader == none && m_pLeader == none)
    return;
  if (HasLeader())
    m_pLeader->SetUnit(nullptr);
  if (leader->IsValid())
    leader->SetUnit(this);
  m_pLeader = leader;
}

void CUnit::ForgetLeader()
{
  m_pLeader = CNullLeader::GetNullLeader();
}

// ---- owner

void CUnit::SetCountry(CCountryTag const& tag)
{
  for (CSubUnit* subUnit : *this)
    subUnit->SetCountry(tag);
  bool const changed = tag.GetIndex() != m_Country.GetIndex();
  // The sub-units now count in the other country's forces; an empty unit adds nothing to
  // either. The count was the other country's.
  if (changed && !IsEmpty())
  {
    CForcesSerial::Advance(m_Country.GetIndex());
    CForcesSerial::Advance(tag.GetIndex());
  }
  if (changed)
    m_nForcesCounted = 0;
  m_Country = tag;
  if (changed && m_pLocation != nullptr)
    m_pLocation->UnitOwnerChanged();
  if (changed && m_pGraphicsOwner != nullptr)
    InitialiseAvatar();
}

// ---- placement

void CUnit::SetLocation(CProvince* province)
{
  if (m_pLocation != nullptr)
  {
    m_pLocation->RemoveUnit(this);
    if (m_pLocation->GetTemplate() != nullptr)
      m_pLocation->GetTemplate()->RemoveFromStack(this);
  }
  m_pLocation = province;
  if (province == nullptr)
    return;
  province->AddUnit(this);
  if (m_pGraphicsOwner != nullptr && province->GetTemplate() != nullptr)
  {
    province->GetTemplate()->AddToStack(this);
    PlaceAvatar(*province);
  }
  OnPlaced(province);
}

void CUnit::LeaveProvince(CProvince const* province)
{
  if (m_pLocation == province)
    m_pLocation = nullptr;
  if (m_pPrevious == province)
    m_pPrevious = nullptr;
}

// ---- armies

CArmy::CArmy() : m_nStagingProvince(0), m_nTarget(0), m_bInvasion(false), m_pLoadedOn(nullptr) {}

// ---- navies

CNavy::CNavy() : m_fAvatarClock(0.0f), m_nMonthsAtSea(0)
{
  m_bFleet = true;
}

CNavy::~CNavy()
{
  for (CUnit* unit : m_UnitsOnBoard)
    if (CArmy* army = unit->GetArmy(); army != nullptr && army->GetLoadedOn() == this)
      army->SetLoadedOn(nullptr);
  m_UnitsOnBoard.RemoveAll();
}

void CNavy::SetGraphicsOwner(CQRVIdler* owner)
{
  CUnit::SetGraphicsOwner(owner);
  for (CUnit* army : m_UnitsOnBoard)
    army->SetGraphicsOwner(owner);
}

void CNavy::OnPlaced(CProvince* province)
{
  // The armies on board travel with the fleet; a fleet that has reached a port lands them.
  bool const landing = province->IsLand() && !IsMoving();
  for (CUnitList::Iterator it = m_UnitsOnBoard.GetHead(); it.IsValid();)
  {
    CUnit* army = *it;
    ++it;
    if (landing)
      UnLoad(army);
    army->SetLocation(province);
    if (landing)
    {
      Log(__FILE__, __LINE__, LogCategory::UNITS) << army->GetLogName() << " lands in " << province->GetID() << " "
                                                  << province->GetName() << std::endl;
      CombatNewUnitArrived(army, province);
    }
  }
}

void CNavy::Load(CUnit* army)
{
  if (CArmy* loaded = army->GetArmy())
    loaded->SetLoadedOn(this);
  m_UnitsOnBoard.Append(army);
}

void CNavy::UnLoad(CUnit* army)
{
  if (CArmy* loaded = army->GetArmy())
    loaded->SetLoadedOn(nullptr);
  m_UnitsOnBoard.Remove(army);
}

bool CNavy::CanLoad(CUnit const* army) const
{
  if (army == nullptr || army->GetCountry().GetIndex() != GetCountry().GetIndex() || InCombat())
    return false;
  return GetTPC() >= m_UnitsOnBoard.GetTotalNumOfRegiments() + army->GetNumSubUnits();
}

bool CNavy::CanUnLoad(CProvince* province) const
{
  CCountry* owner = GetCountry().GetCountry();
  if (owner == nullptr || province == nullptr)
    return false;
  if (owner->IsFriend(province->GetOwner()))
    return true;
  return owner->IsEnemy(province->GetOwner()) && owner->HaveAccess(province);
}

void CNavy::OnShipsChanged()
{
  CString const category = GetShipCategoryName();
  if (category != m_ShipCategory)
  {
    m_ShipCategory = category;
    if (m_pGraphicsOwner != nullptr)
      InitialiseAvatar();
  }
  if (m_pAvatar != nullptr)
    SetLocation(m_pLocation);
}

CString CUnit::GetShipCategoryName() const
{
  CSubUnit const* best = nullptr;
  for (CSubUnit const* subUnit : *this)
    if (subUnit->IsShip() && (best == nullptr || subUnit->GetSubUnitType()->GetBaseCannons() >
                                                     best->GetSubUnitType()->GetBaseCannons()))
      best = subUnit;
  if (best == nullptr || best->GetSubUnitType()->GetBaseCannons() <= 0)
    return "cog";
  return best->GetSubUnitType()->GetKey();
}
