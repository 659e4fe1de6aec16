#include "game/screens/ingamesettingsscreen.h"

#include "game/ingame/ingameidler.h"

CIngameSettingsScreen::CIngameSettingsScreen(CInGameIdler* idler) : CSettingsScreen(idler), m_pInGameIdler(idler) {}

void CIngameSettingsScreen::Back()
{
  RestoreVolumes();
  // Back is the in-game menu's close: the screen goes and the menu's main page comes back.
  Hide();
  if (m_pInGameIdler != nullptr)
    m_pInGameIdler->CloseIngameMenu();
}
