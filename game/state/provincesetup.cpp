// The provinces at the start of play, as the in-game idler sets them up once the game stands.
#include "game/map/province.h"
#include "game/rules/religion.h"
#include "game/state/gamestate.h"

namespace
{
// A new game lets the monthly spread run this often at once, announcing nothing.
constexpr int START_SPREADS = 4;
} // namespace

void CGameState::SetUpProvinces(bool newGame)
{
  if (newGame && CReligionDataBase::HasInstance())
    for (CReligion* religion : CReligionDataBase::AccessInstance()->GetReligions())
      if (religion != nullptr && religion->IsValid() && religion->GetHistoricalDate() <= m_Date)
        religion->Enable();
  if (newGame)
    for (CProvince* province : m_Provinces)
      if (province != nullptr)
        for (int i = 0; i < START_SPREADS; ++i)
          province->SpreadDiscoveries(true);
  for (CProvince* province : m_Provinces)
    if (province != nullptr)
      province->CalculateModifier();
  for (CProvince* province : m_Provinces)
    if (province != nullptr)
      province->UpdateTerraIncognita();
}
