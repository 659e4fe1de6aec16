// A country's armies and navies: the list it owns them in and their totals.
#include "game/country/country.h"

#include "engine/foundation/keywords.h"
#include "engine/foundation/writer.h"
#include "game/military/subunit.h"
#include "game/military/unit.h"
#include "game/state/gamestate.h"

void CCountry::AddUnit(CUnit* unit)
{
  if (unit == nullptr)
    return;
  m_pUnits->Append(unit);
  if (m_pGraphicsOwner != nullptr)
    unit->SetGraphicsOwner(m_pGraphicsOwner);
  unit->SetCountry(m_Tag);
}

void CCountry::RemoveUnit(CUnit* unit)
{
  m_pUnits->Remove(unit);
}

CFixedPoint CCountry::GetTotal(SubUnitType type)
{
  return m_pUnits->GetTotal(type);
}

void CCountry::DetachLeaderFromUnit(CUnit* unit)
{
  if (unit != nullptr)
    unit->ForgetLeader();
}

void CCountry::DeleteUnits(bool throughGameState)
{
  CCurrentGameState* state = throughGameState ? CCurrentGameState::GetInstance() : nullptr;
  while (!m_pUnits->IsEmpty())
  {
    CUnit* unit = m_pUnits->GetHeadData();
    if (state != nullptr)
    {
      state->DeleteUnit(unit);
      // A unit the game state could not take out of the list must not stop the loop.
      m_pUnits->Remove(unit);
      continue;
    }
    m_pUnits->RemoveHead();
    if (CArmy* army = unit->GetArmy(); army != nullptr && army->IsLoaded())
      army->GetLoadedOn()->UnLoad(army);
    delete unit;
  }
  m_pUnits->RemoveAll();
}

void CCountry::WriteUnits(CWriter& writer)
{
  for (CUnit* unit : *m_pUnits)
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
