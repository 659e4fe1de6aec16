#include "game/screens/peaceview.h"

#include "engine/gui/guiobject.h"
#include "game/country/country.h"
#include "game/diplomacy/diplomacystatus.h"
#include "game/diplomacy/war.h"
#include "game/ingame/ingameidler.h"
#include "game/state/gamestate.h"

CPeaceView::CPeaceView(CInGameIdler* idler) : m_Window(idler, CString("peace_view")) {}

CToolTip CPeaceView::GetToolTip(CGuiObject* element) const
{
  CToolTip tooltip;
  if (element == nullptr || element->GetName().GetStdString() != "warscore")
    return tooltip;
  CCountryTag const player = CCurrentGameState::AccessInstance().GetPlayer();
  CCountry const* country = player.IsCountry() ? player.GetCountry() : nullptr;
  CDiplomacyStatus const* status = country != nullptr && m_Target.IsCountry() ? country->GetRelation(m_Target) : nullptr;
  if (CWar* war = status != nullptr ? status->GetWar() : nullptr)
    tooltip.m_Instant = war->GetWarScoreDesc(player, m_Target);
  return tooltip;
}
