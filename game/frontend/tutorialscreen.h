#pragma once
// The tutorial chapters, for now a stand-in on the background's sub-window "tutorial_panel":
// its title and a back button to the main menu.

#include "game/frontend/standinpage.h"

class CTutorialScreen : public CStandInPage
{
public:
  CTutorialScreen(CFrontEnd* frontEnd, CFixedWindow* window);
};
