// Setting the countries up at the start of a game, new or loaded.
#include "game/country/country.h"
#include "game/state/gamestate.h"

void CGameState::SetUpCountries(bool newGame)
{
  for (CCountry* country : m_Countries)
  {
    if (country == nullptr)
      continue;
    if (newGame)
      country->CutOffOldLeaders(m_Date);
    else if (!IsControllerAI(country->GetTag()))
      country->SetLucky(false);
    country->UpdateCores(true);
    country->ValidateCapital();
    country->MaintainTriggeredModifiers();
    country->CalculateModifier();
    country->CalcMaxManpower();
  }
  if (newGame)
    for (CCountry* country : m_Countries)
      if (country != nullptr)
        country->GenerateNonHistoricalAttributes();
}
