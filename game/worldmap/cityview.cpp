#include "game/worldmap/cityview.h"

#include "game/country/country.h"
#include "game/map/graphicalculture.h"
#include "game/state/gamestate.h"

CCityView::CCityView(CGraphics* graphics) : m_pGraphics(graphics) {}

CCityView::~CCityView() = default;

void CCityView::LoadViews() {}

bool CCityView::HasCulture(int culture) const
{
  CCountryTag const player = CCurrentGameState::AccessInstance().GetPlayer();
  CCountry const* country = player.IsCountry() ? player.GetCountry() : nullptr;
  CGraphicalCultureType const* own = country != nullptr ? country->GetGraphicalCulture() : nullptr;
  return own != nullptr && own->IsValid() && own->GetIndex() == culture;
}

int CCityView::IsBuildingActive(CString const& name) const
{
  auto const at = m_Buildings.find(name.GetStdString());
  return at == m_Buildings.end() ? -1 : (at->second ? 1 : 0);
}
