// A country's armies and navies: the list it owns them in, their totals, what the unit orders
// may do with them, the model it recruits of each kind, and the unit a message points to.
#include "game/country/country.h"

#include <algorithm>
#include <cstdlib>

#include "engine/foundation/keywords.h"
#include "engine/foundation/log.h"
#include "engine/foundation/sparenodes.h"
#include "engine/foundation/writer.h"
#include "game/country/construction.h"
#include "game/map/province.h"
#include "game/messages/message.h"
#include "game/military/attritiontally.h"
#include "game/military/subunit.h"
#include "game/military/unit.h"
#include "game/military/unitmonthterms.h"
#include "game/rules/gamelog.h"
#include "game/rules/technology.h"
#include "game/state/gamestate.h"
#include "game/state/qrvidler.h"

namespace
{
// A block that differs from the list would walk other units, or the same in another order.
void CheckUnitBlock([[maybe_unused]] std::vector<CUnit*> const& block, [[maybe_unused]] CUnitList const& list,
                    [[maybe_unused]] CCountryTag const& tag)
{
#ifndef NDEBUG
  auto listed = list.begin();
  bool same = static_cast<std::size_t>(list.GetSize()) == block.size();
  for (std::size_t i = 0; same && i < block.size(); ++i, ++listed)
    same = *listed == block[i];
  if (!same)
  {
    Log(__FILE__, __LINE__, LOG_ERROR) << "the unit block of " << tag.GetTag() << " differs from its list" << std::endl;
    std::abort();
  }
#endif
}
} // namespace

void CCountry::AddUnit(CUnit* unit)
{
  if (unit == nullptr)
    return;
  // An empty unit adds nothing to the total: the kept sum counts it as it stands.
  bool const empty = unit->IsEmpty();
  if (!empty)
    CForcesSerial::Advance(m_Tag.GetIndex());
  CSpareNodes<CUnit*>::Shared().Append(m_Units, unit);
  if (!m_bUnitBlockStale)
    m_UnitBlock.push_back(unit);
  // Also when there is none: a unit from another country must not keep that one's interface.
  unit->SetGraphicsOwner(m_pGraphicsOwner);
  unit->SetCountry(m_Tag);
  if (empty)
    CountEmptyUnit(*unit);
}

void CCountry::CountEmptyUnit(CUnit& unit)
{
  int const index = m_Tag.GetIndex();
  uint64_t const serial = CForcesSerial::Get(index);
  if (m_ForcesMemo.serial != serial || m_ForcesMemo.countryIndex != index)
    return;
  // Listed twice, the unit counts twice from its first sub-unit on.
  unit.SetForcesCounted(unit.GetForcesCounted() == serial ? CUnit::FORCES_COUNTED_TWICE : serial);
}

void CCountry::RemoveUnit(CUnit* unit)
{
  ++m_nUnitRemovals;
  if (!unit->IsEmpty())
    CForcesSerial::Advance(m_Tag.GetIndex());
  else if (unit->GetCountry().GetIndex() == m_Tag.GetIndex() &&
           unit->GetForcesCounted() == CForcesSerial::Get(m_Tag.GetIndex()))
    unit->SetForcesCounted(0); // counted once, it is now out of the list and the sum
  // The list takes out the first node holding the unit, and so does the block.
  if (m_Units.IsLocked())
    m_bUnitBlockStale = true;
  else if (auto const at = std::find(m_UnitBlock.begin(), m_UnitBlock.end(), unit); at != m_UnitBlock.end())
    m_UnitBlock.erase(at);
  CSpareNodes<CUnit*>::Shared().Remove(m_Units, unit);
}

std::vector<CUnit*> const& CCountry::RenewUnitsInOrder()
{
  if (m_bUnitBlockStale)
  {
    m_UnitBlock.clear();
    for (CUnit* unit : m_Units)
      m_UnitBlock.push_back(unit);
    // Still locked, the list purges its marked nodes later.
    m_bUnitBlockStale = m_Units.IsLocked();
  }
  CheckUnitBlock(m_UnitBlock, m_Units, m_Tag);
  return m_UnitBlock;
}

bool CCountry::ListsUnit(CUnit const* unit)
{
  std::vector<CUnit*> const& units = UnitsInOrder();
  return std::find(units.begin(), units.end(), unit) != units.end();
}

void CCountry::DisbandMercenaries()
{
  CCurrentGameState* state = CCurrentGameState::GetInstance();
  for (CUnit* unit : m_Units)
  {
    bool removed = false;
    if (!unit->InCombat())
    {
      CList<CSubUnit*> hired;
      for (CSubUnit* subUnit : unit->GetSubUnits())
        if (subUnit->IsMercenary())
          hired.Append(subUnit);
      for (CSubUnit* subUnit : hired)
      {
        unit->RemoveSubUnit(subUnit);
        delete subUnit;
      }
      removed = !hired.IsEmpty();
    }
    unit->AdjustMorale();
    // The unit goes after the day's update: the list is still being walked.
    if (removed && unit->GetNumSubUnits() == 0 && state != nullptr)
      state->DeleteUnitNextUpdate(unit);
  }
}

void CCountry::UpdateUnitsMonthly()
{
  // A unit's month only queues units for deletion: the list stays as it is. The armies that
  // stand together weigh their province from one tally, and all take the country's terms
  // looked up once.
  CAttritionTally tally;
  SUnitMonthTerms const terms = SUnitMonthTerms::Gather(m_Tag);
  for (CUnit* unit : m_Units)
    unit->MonthlyUpdate(&tally, &terms);
}

CFixedPoint CCountry::GetTotal(SubUnitType type)
{
  return m_Units.GetTotal(type);
}

void CCountry::DetachLeaderFromUnit(CUnit* unit)
{
  if (unit != nullptr)
    unit->ForgetLeader();
}

void CCountry::DeleteUnits(bool throughGameState)
{
  CCurrentGameState* state = throughGameState ? CCurrentGameState::GetInstance() : nullptr;
  ++m_nUnitRemovals;
  CForcesSerial::Advance(m_Tag.GetIndex());
  while (!m_Units.IsEmpty())
  {
    CUnit* unit = m_Units.GetHeadData();
    if (state != nullptr)
    {
      state->DeleteUnit(unit);
      // A unit the game state could not take out of the list must not stop the loop.
      m_Units.Remove(unit);
      continue;
    }
    m_Units.RemoveHead();
    if (CArmy* army = unit->GetArmy(); army != nullptr && army->IsLoaded())
      army->GetLoadedOn()->UnLoad(army);
    delete unit;
  }
  m_Units.RemoveAll();
  m_UnitBlock.clear();
  m_bUnitBlockStale = false;
}

void CCountry::WriteUnits(CWriter& writer)
{
  for (CUnit* unit : m_Units)
  {
    if (unit->IsNavy())
      writer.Write(KW_navy, *unit);
    else if (CArmy* army = unit->GetArmy(); army != nullptr && !army->IsLoaded())
      writer.Write(KW_army, *unit);
  }
}

bool CCountry::ReadUnit(CReader& reader, int token)
{
  if (token != KW_army && token != KW_navy)
    return false;
  CUnit* unit = token == KW_army ? static_cast<CUnit*>(new CArmy()) : new CNavy();
  unit->SetGraphicsOwner(m_pGraphicsOwner);
  unit->SetCountry(m_Tag);
  if (ReadUnitBlock(*unit, reader))
    AddUnit(unit);
  return true;
}

bool CCountry::CanDisbandUnit(CUnit* unit)
{
  return unit != nullptr && !unit->InCombat();
}

bool CCountry::CanTransferSubunit(CSubUnit* subUnit, CUnit* target)
{
  if (subUnit == nullptr || target == nullptr || target->CUnit::InCombat())
    return false;
  if (subUnit->IsRegiment() != target->IsArmy())
    return false;
  CUnit const* from = subUnit->GetUnit();
  if (from == nullptr)
    return true;
  return !from->CUnit::InCombat() && from->GetLocation() == target->GetLocation();
}

namespace
{
// The same rules for a list of units and for units held in an array. The combat and the
// retreat are the unit class's own, read in place (no kind of unit answers them otherwise).
template <class Units>
bool MergeableTogether(Units const& units, int count)
{
  if (count < 2)
    return false;
  CProvince const* location = (*units.begin())->GetLocation();
  for (CUnit const* unit : units)
    if (unit->CUnit::InCombat() || unit->CUnit::IsRetreating() || unit->GetLocation() != location)
      return false;
  return true;
}

template <class Units>
bool ReinforceableTogether(Units const& units, int count)
{
  if (count == 0)
    return false;
  for (CUnit const* unit : units)
    if (unit->CUnit::InCombat())
      return false;
  return true;
}
} // namespace

bool CCountry::CanMergeUnits(CList<CUnit*>& units)
{
  return MergeableTogether(units, units.GetSize());
}

bool CCountry::CanMergeUnits(std::span<CUnit* const> units)
{
  return MergeableTogether(units, static_cast<int>(units.size()));
}

bool CCountry::CanReinforce(CList<CUnit*>& units)
{
  return ReinforceableTogether(units, units.GetSize());
}

bool CCountry::CanReinforce(std::span<CUnit* const> units)
{
  return ReinforceableTogether(units, static_cast<int>(units.size()));
}

void CCountry::SetSubunitTypePreferred(SubUnitType type, CSubUnitDefinition const* definition)
{
  int const kind = static_cast<int>(type);
  if (kind < 0 || kind >= m_PreferredUnitTypes.GetSize())
    return;
  if (definition == nullptr)
    definition = CNullSubUnitDefinition::GetNullSubUnitDefinition();
  CSubUnitDefinition const* old = m_PreferredUnitTypes[kind];
  if (definition == old)
    return;
  // Regiments of the old model refit to the new one and start again from no morale; hired
  // mercenaries keep what they came with, and ships keep their build.
  if (definition->IsRegiment())
    for (CUnit* unit : m_Units)
      for (CSubUnit* subUnit : unit->GetSubUnits())
        if (subUnit->IsRegiment() && subUnit->GetSubUnitType() == old && !subUnit->IsMercenary())
        {
          subUnit->SetSubUnitType(definition);
          subUnit->SetMorale(CFixedPoint());
        }
  // Recruitments of the old model in its provinces switch as well.
  if (definition->IsRegiment())
    for (int id : m_OwnedProvinces)
      if (CProvince* province = FindProvince(id))
        for (CConstruction* construction : province->GetConstructions())
          if (construction->IsMilitary())
          {
            auto* recruitment = static_cast<CMilitaryConstruction*>(construction);
            if (recruitment->GetSubUnit() == old)
              recruitment->SetUnit(definition);
          }
  m_PreferredUnitTypes[kind] = definition;
}

bool CCountry::AllowedToBuildShips()
{
  return m_pTechnologyGroup != nullptr && m_pTechnologyGroup->GetModifier() >= CFixedPoint::FromRaw(400);
}

bool CCountry::SelectUnitFromMessage(CMessage const& message)
{
  CProvince const* province = message.GetProvince();
  if (province == nullptr)
    return true;
  CUnit* found = nullptr;
  for (CUnit* unit : m_Units)
    if (unit->GetLocation() == province)
    {
      found = unit;
      break;
    }
  if (found == nullptr || !found->IsSelectable() || m_pGraphicsOwner == nullptr)
    return true;
  m_pGraphicsOwner->DeselectAll();
  m_pGraphicsOwner->Deselect(found);
  m_pGraphicsOwner->Select(found);
  m_pGraphicsOwner->CenterToProvince(province);
  return false;
}
