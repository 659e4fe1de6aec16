/*
 * Leaving the page hides it, restores the volumes and then makes the main menu the current page.
 */
#include "game/frontend/frontendsettingsscreen.h"

#include "game/frontend/frontend.h"

CFrontendSettingsScreen::CFrontendSettingsScreen(CFrontEnd* frontEnd)
  : CSettingsScreen(frontEnd), CFrontEndView(frontEnd), m_pFrontEnd(frontEnd)
{
}

void CFrontendSettingsScreen::Back()
{
  Hide();
  RestoreVolumes();
  if (m_pFrontEnd != nullptr)
    m_pFrontEnd->ChangeState(VIEW_MAINMENU);
}
