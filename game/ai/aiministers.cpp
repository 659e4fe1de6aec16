#include "game/ai/aiministers.h"

#include "game/ai/aiking.h"
#include "game/military/unit.h"

bool CAIAdmiral::AssignFleet(CNavy& navy)
{
  return AcceptUnit(navy);
}

void CAIAdmiral::DetachFleet(CNavy& navy)
{
  m_Fleets.Remove(&navy);
}

void CAITransportMinister::ReturnUnits()
{
  CAIKing* king = GetKing();
  if (king == nullptr)
    return;
  // Copies: every unit handed over leaves the list it was read from.
  CUnitList const armies = m_Armies;
  GiveUnits(*king, &armies);
  CUnitList const fleets = m_Fleets;
  GiveUnits(*king, &fleets);
}

bool CAITransportMinister::CanAccept(CArmy&, int)
{
  return false;
}
