#include "game/screens/ingamesettingsscreen.h"

#include "game/ingame/ingameidler.h"

CIngameSettingsScreen::CIngameSettingsScreen(CInGameIdler* idler) : CSettingsScreen(idler), m_pInGameIdler(idler) {}

void CIngameSettingsScreen::Back()
{
  RestoreVolumes();
  // Back is the in-game menu's close: the screen goes and the menu's main page comes back. The
  // close hides the screen itself and reopens the main page only while a page is shown, so the
  // screen must still be shown when it asks.
  if (m_pInGameIdler != nullptr)
    m_pInGameIdler->CloseIngameMenu();
  else
    Hide();
}
