#include "game/screens/ingamesettingsscreen.h"

#include "game/ingame/ingameidler.h"

CIngameSettingsScreen::CIngameSettingsScreen(CInGameIdler* idler) : CSettingsScreen(idler), m_pInGameIdler(idler) {}

void CIngameSettingsScreen::Back()
{
  RestoreVolumes();
  // The in-game menu has no page of its own to return to yet: closing the screen is its Back.
  Hide();
}
