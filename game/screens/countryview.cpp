#include "game/screens/countryview.h"

#include "game/country/country.h"
#include "game/country/distributionsetting.h"
#include "game/ingame/ingameidler.h"

CCountryView::CCountryView(CString const& window, CInGameIdler& idler) : m_Idler(idler), m_Window(&idler, window) {}

float CEconomyView::GetSliderPosition(int index) const
{
  CCountry* player = GetIdler().GetPlayer().IsCountry() ? GetIdler().GetPlayer().GetCountry() : nullptr;
  if (player == nullptr || index < 0 || index >= player->GetDistribution().GetSize())
    return 0.0f;
  return player->GetDistribution()[index]->GetValue().Get() * player->GetEstimatedMonthlyIncome().Get();
}
