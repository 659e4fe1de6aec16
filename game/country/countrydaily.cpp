// The country's share of the daily tick. The steps stand in their order; those whose records
// come later (union expiry, advisors, loans falling due, leaders, the ruler's death and
// succession, unanswered requests, automatic merchants) join them as they are built.
#include "game/country/country.h"
#include "game/country/empire.h"
#include "game/country/monarch.h"
#include "game/military/unit.h"
#include "game/rules/government.h"
#include "game/state/gamestate.h"

void CCountry::DailyUpdate()
{
  ValidateCapital();
  CheckAdvisorDeaths();
  CCurrentGameState* state = CCurrentGameState::GetInstance();
  if (state == nullptr)
    return;
  CEmpire& empire = state->GetEmpire();
  bool const emperor = m_Tag.GetIndex() != 0 && empire.GetEmperor().GetIndex() == m_Tag.GetIndex();
  // The throne is open when the emperor's ruler changed, a regency runs, the emperor rules a
  // republic or is landless; the revolution's target is elected against every day.
  bool rulerChanged = m_OwnedProvinces.IsEmpty() ? emperor : m_pCurrentMonarch->IsRegent();
  if (m_pGovernment->IsRepublicanName())
    rulerChanged = true;
  bool const revolutionTarget =
      m_Tag.GetIndex() != 0 && state->GetRevolutionTarget().GetIndex() == m_Tag.GetIndex();
  if (emperor && (revolutionTarget || rulerChanged))
    empire.ElectNewEmperor();
  UpdateUnitsDaily();
}

void CCountry::UpdateUnitsDaily()
{
  CCurrentGameState* state = CCurrentGameState::GetInstance();
  bool const computer = state != nullptr && state->IsControllerAI(m_Tag);
  // A copy: a unit's day (a battle, a retreat) may take other units away at once.
  CList<CUnit*> units;
  for (CUnit* unit : m_Units)
    units.Append(unit);
  for (CUnit* unit : units)
  {
    if (!m_Units.Contains(unit))
      continue;
    unit->DailyUpdate();
    // Empty navies, and the empty armies of human players, stay.
    if (computer && unit->GetNumSubUnits() == 0 && unit->IsArmy())
      state->DeleteUnit(unit);
  }
}
