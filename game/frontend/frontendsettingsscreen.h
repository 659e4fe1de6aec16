#pragma once
// The settings screen of the front end, for now a stand-in: its own titled window
// "frontend_settings" with a back button to the main menu.

#include "game/frontend/standinpage.h"

class CFrontendSettingsScreen : public CStandInPage
{
public:
  explicit CFrontendSettingsScreen(CFrontEnd* frontEnd);
};
