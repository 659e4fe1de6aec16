// The units standing in a province and shown on it, its battle and siege, and the selection
// entry points that jump to the province, its battle or its siege.
#include <algorithm>
#include <cstdlib>

#include "engine/foundation/log.h"
#include "engine/foundation/sparenodes.h"
#include "game/map/ownerarea.h"
#include "game/map/port.h"
#include "game/map/province.h"
#include "game/map/provincetemplate.h"
#include "game/messages/message.h"
#include "game/military/combat.h"
#include "game/military/combatant.h"
#include "game/military/unit.h"
#include "game/rules/gamelog.h"
#include "game/state/airouter.h"
#include "game/state/gamestate.h"
#include "game/state/qrvidler.h"

namespace
{
CQRVIdler* Idler()
{
  CCurrentGameState const* state = CCurrentGameState::GetInstance();
  return state != nullptr ? state->GetGraphicsOwner() : nullptr;
}

CCountryTag Player()
{
  CCurrentGameState const* state = CCurrentGameState::GetInstance();
  return state != nullptr ? state->GetPlayer() : CCountryTag();
}

// The first unit of the tag's country on the side; null when none.
CUnit* FirstOf(CCombatant const* side, CCountryTag const& tag)
{
  if (side == nullptr)
    return nullptr;
  for (CUnit* unit : side->GetUnits())
    if (unit->GetCountry().GetIndex() == tag.GetIndex())
      return unit;
  return nullptr;
}
} // namespace

// ---- units

void CProvince::AddUnit(CUnit* unit)
{
  if (unit == nullptr || m_Units.Contains(unit))
    return;
  m_nSoleOwner = UNCOUNTED;
  bool const land = IsLand();
  // Units come and go all day: the list nodes go round too.
  CSpareNodes<CUnit*>& spare = CSpareNodes<CUnit*>::Shared();
  // The kind by its flag: every unit is an army or a fleet.
  bool const fleet = unit->IsFleet();
  if (fleet && land)
  {
    // A fleet in a land province lies in its harbour and blockades nothing.
    if (m_pPort != nullptr)
      m_pPort->Enter(unit);
    spare.Append(m_Units, unit);
    spare.Append(m_VisibleUnits, unit);
    return;
  }
  if (!fleet && !land)
  {
    // An army at sea is carried by its fleet.
    spare.Append(m_Units, unit);
    spare.Append(m_VisibleUnits, unit);
    return;
  }
  spare.Append(m_Units, unit);
  if (m_pGraphicsOwner != nullptr && unit->GetCountry().GetIndex() == m_pGraphicsOwner->GetPlayer().GetIndex())
    m_VisibleUnits.Insert(unit);
  else
    spare.Append(m_VisibleUnits, unit);
  UpdateAdjacentBlockades();
}

void CProvince::RemoveUnit(CUnit* unit)
{
  if (unit == nullptr)
    return;
  if (unit->IsFleet() && IsLand() && m_pPort != nullptr)
    m_pPort->Leave(unit);
  CSpareNodes<CUnit*>& spare = CSpareNodes<CUnit*>::Shared();
  spare.Remove(m_Units, unit);
  m_nSoleOwner = UNCOUNTED;
  spare.Remove(m_VisibleUnits, unit);
  UpdateAdjacentBlockades();
}

void CProvince::ForgetUnits()
{
  // The units belong to their countries; they only stop pointing here.
  for (CUnit* unit : m_Units)
    unit->LeaveProvince(this);
  m_Units.RemoveAll();
  m_nSoleOwner = UNCOUNTED;
  m_VisibleUnits.RemoveAll();
  if (m_pPort != nullptr)
    m_pPort->RemoveAll();
}

void CProvince::CountSoleOwner() const
{
  int64_t owner = NO_UNITS;
  for (CUnit const* unit : m_Units)
  {
    if (unit == nullptr)
      continue;
    int64_t const index = unit->GetCountry().GetIndex();
    if (owner == NO_UNITS)
      owner = index;
    else if (owner != index)
    {
      owner = MIXED_OWNERS;
      break;
    }
  }
  m_nSoleOwner = owner;
}

void CProvince::CheckSoleOwner() const
{
  int64_t const kept = m_nSoleOwner;
  CountSoleOwner();
  if (m_nSoleOwner != kept)
  {
    Log(__FILE__, __LINE__, LOG_ERROR) << "the kept owner of the units in province " << m_nID
                                       << " differs from a fresh count" << std::endl;
    std::abort();
  }
}

void CProvince::ToggleInStack(CUnit* unit)
{
  if (unit == nullptr)
    return;
  m_VisibleUnits.Remove(unit);
  m_VisibleUnits.Insert(unit);
}

void CProvince::ToggleFriendlyInStack(CUnit* unit)
{
  if (m_VisibleUnits.Contains(unit))
    ToggleInStack(unit);
}

CList<std::pair<int, int>> const& CProvince::GetStraits()
{
  m_Straits.RemoveAll();
  if (m_pTemplate != nullptr)
    for (int index = 0; index < m_pTemplate->GetNumberOfAdjacencies(); ++index)
    {
      SAdjacency const& adjacency = m_pTemplate->GetAdjacency(index);
      if (adjacency.type == ADJACENCY_SEA)
        m_Straits.Append(std::make_pair(static_cast<int>(adjacency.neighbour), static_cast<int>(adjacency.through)));
    }
  return m_Straits;
}

bool CProvince::HasShipsInPort() const
{
  return HasPort() && m_pPort->GetTotalSize() > 0;
}

// ---- battle and siege

CCountryTag CProvince::GetBesiegedAreaController() const
{
  // The first country besieging the province counts as holding it for the connected areas.
  if (std::shared_ptr<CCombat> const siege = m_Siege.lock(); siege != nullptr && siege->GetAttacker() != nullptr)
  {
    CCountryList const& besiegers = siege->GetAttacker()->GetParticipatingCountries();
    if (!besiegers.IsEmpty())
      return besiegers.GetHeadData();
  }
  return m_Controller;
}

void CProvince::SetSiege(std::weak_ptr<CCombat> siege)
{
  CCountryTag const before = GetAreaController();
  m_Siege = std::move(siege);
  CalculateModifier();
  CCountryTag const after = GetAreaController();
  if (after != before)
  {
    COwnerArea::NotifyControllerChanged(this, after, before);
    CAlliedArea::RebuildAlliedAreas();
  }
}

void CProvince::ResetSiege()
{
  CCountryTag const before = GetAreaController();
  m_Siege.reset();
  CCountryTag const after = GetAreaController();
  if (after != before)
  {
    COwnerArea::NotifyControllerChanged(this, after, before);
    CAlliedArea::RebuildAlliedAreas();
  }
}

// ---- selection

void CProvince::OnSelect(CSelectionList*)
{
  if (IsLand() && m_pGraphicsOwner != nullptr)
    m_pGraphicsOwner->SetCityView(this);
  else if (CQRVIdler* idler = Idler())
    idler->DeselectAll();
}

namespace
{
// No battle or siege to show: the map goes to the province and selects it.
void ShowProvince(CQRVIdler& idler, CProvince& province)
{
  idler.DeselectAll();
  idler.CenterToProvince(&province);
  if (!province.IsSelected())
    idler.Select(&province);
}
} // namespace

void CProvince::SelectCombat(CCountryTag const& tag, bool attackerSide)
{
  CQRVIdler* idler = Idler();
  if (idler == nullptr)
    return;
  std::shared_ptr<CCombat> const combat = m_Combat.lock();
  if (combat == nullptr)
  {
    ShowProvince(*idler, *this);
    return;
  }
  CCombatant const* asked = attackerSide ? combat->GetAttacker() : combat->GetDefender();
  CCombatant const* other = attackerSide ? combat->GetDefender() : combat->GetAttacker();
  CUnit* unit = FirstOf(asked, tag);
  if (unit == nullptr)
    unit = FirstOf(other, tag);
  if (unit == nullptr || !unit->IsSelectable())
    return;
  idler->DeselectAll();
  idler->Select(unit);
  if (CProvince const* location = unit->GetLocation())
    if (CCurrentGameState* state = CCurrentGameState::GetInstance())
      idler->CenterToProvince(state->GetProvince(location->GetID()));
}

void CProvince::SelectSiege(CCountryTag const& tag, bool attackerSide)
{
  (void)tag;
  CQRVIdler* idler = Idler();
  if (idler == nullptr)
    return;
  std::shared_ptr<CCombat> const siege = m_Siege.lock();
  if (siege == nullptr || !attackerSide)
  {
    ShowProvince(*idler, *this);
    return;
  }
  // The besiegers' side shows the player's own first unit.
  CUnit* unit = FirstOf(siege->GetAttacker(), Player());
  if (unit == nullptr || !unit->IsSelectable() || unit->IsSelected())
    return;
  idler->DeselectAll();
  idler->Select(unit);
}

bool CProvince::MessageSelectCombat(CMessage const& message)
{
  CCountryTag const player = Player();
  if (!player.IsCountry())
    return false;
  if (message.GetTagOne() == player)
    SelectCombat(player, true);
  else if (message.GetTagTwo() == player)
    SelectCombat(player, false);
  return false;
}

bool CProvince::MessageSelectSiege(CMessage const& message)
{
  CCountryTag const player = Player();
  if (!player.IsCountry())
    return false;
  if (message.GetTagOne() == player)
    SelectSiege(player, true);
  else if (message.GetTagTwo() == player)
    SelectSiege(player, false);
  return false;
}
