/*
 * Adds up the strength of the units on each side of one province and turns the two sums into a
 * ratio. The province is kept as an id and looked up in the game state on each use. Both sums hand
 * the result to the units, and the attackers' sum also works out how each unit would enter.
 */
#include "game/ai/frontprovince.h"

#include "game/map/province.h"
#include "game/map/provincetemplate.h"
#include "game/military/unit.h"
#include "game/state/gamestate.h"

CFrontProvince::CFrontProvince(int province) : m_nProvince(province)
{
  Reset();
}

void CFrontProvince::Reset()
{
  m_Defenders.RemoveAll();
  m_Attackers.RemoveAll();
  m_FrontNeighbours.RemoveAll();
  m_nDivisions = m_nFriendlyDivisions = m_nValue = m_nDepth = 0;
  m_fStrength = m_fAdjacentEnemyStrength = m_fFortValue = m_fThreat = 0.0f;
  m_bIsolated = m_bNextToIsolated = m_bEnough = m_bShared = m_bQuiet = false;
}

CProvince* CFrontProvince::GetProvince() const
{
  CCurrentGameState const* state = CCurrentGameState::GetInstance();
  // Id 0, the default, counts as no province: valid ids run from 1 to the maximum less one.
  return state != nullptr && m_nProvince > 0 && m_nProvince < state->GetMaxNumberOfProvinces()
             ? state->GetProvince(m_nProvince)
             : nullptr;
}

int CFrontProvince::GetMaximum(CCountryTag const& country) const
{
  CProvince const* province = GetProvince();
  // A supply limit of 7 gives 8.75 and so 8.
  return province != nullptr ? static_cast<int>(province->GetSupplyLimit(country).Get() * 1.25f) : 0;
}

float CFrontProvince::GetDefendingPower(bool morale) const
{
  CProvince* province = GetProvince();
  float power = 0.0f;
  for (CUnit const* unit : m_Defenders)
    if (!unit->IsRetreating())
      power += unit->GetStrengthFactor(morale, false, province, false).Get();
  return power;
}

float CFrontProvince::GetAttackingPower(bool morale) const
{
  CProvince* province = GetProvince();
  float power = 0.0f;
  for (CUnit const* unit : m_Attackers)
  {
    if (unit->IsRetreating())
      continue;
    // Stays false for a unit without a location or not bordering the province; otherwise the first
    // passable adjacency decides.
    bool crossing = false;
    if (CProvince const* at = unit->GetLocation(); at != nullptr && at->GetTemplate() != nullptr)
    {
      CProvinceTemplate const* shape = at->GetTemplate();
      for (int i = 0; i < shape->GetNumberOfAdjacencies(); ++i)
      {
        SAdjacency const& adjacency = shape->GetAdjacency(i);
        if (adjacency.neighbour != m_nProvince || adjacency.type == ADJACENCY_IMPASSABLE)
          continue;
        crossing = adjacency.type == ADJACENCY_SEA || adjacency.type == ADJACENCY_RIVER;
        break;
      }
    }
    power += unit->GetStrengthFactor(morale, false, province, crossing).Get();
  }
  return power;
}

float CFrontProvince::GetForceRatio() const
{
  // The morale flag is on for the attack and off for the defence: 30 against 20 gives 1.5.
  float const attack = GetAttackingPower(true);
  // Nothing to weigh the defence against.
  if (attack == 0.0f)
    return 0.0f;
  float const defence = GetDefendingPower(false);
  return defence == 0.0f ? 1000000.0f : attack / defence;
}
