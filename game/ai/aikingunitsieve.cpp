/*
 * Sifts the given units afresh and compares three lists element by element, so order counts;
 * m_Mislisted is not compared.
 */
#include "game/ai/aikingunitsieve.h"

bool CKingUnitSieve::Matches(std::vector<CUnit*> const& units) const
{
  CKingUnitSieve fresh;
  fresh.Start(m_Country);
  for (CUnit* unit : units)
    fresh.Take(*unit, unit->GetArmy());
  fresh.Close();
  return fresh.m_MayDisband == m_MayDisband && fresh.m_Abroad == m_Abroad && fresh.m_InBattle == m_InBattle;
}

