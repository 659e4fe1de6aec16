#pragma once
// The settings screen as the front end's page of the settings slot, entered from the main menu;
// its Back returns to the main menu.

#include "game/frontend/frontendview.h"
#include "game/screens/settingsscreen.h"

class CFrontendSettingsScreen : public CSettingsScreen, public CFrontEndView
{
public:
  explicit CFrontendSettingsScreen(CFrontEnd* frontEnd);

  // The screen's operations through both interfaces.
  void Show() override { CSettingsScreen::Show(); }
  void Hide() override { CSettingsScreen::Hide(); }
  void Update() override { CSettingsScreen::Update(); }
  void Initialize() override {}
  // Hidden, the volumes of the last Show or Apply back, the main menu current.
  void Back() override;

private:
  CFrontEnd* m_pFrontEnd;
};
