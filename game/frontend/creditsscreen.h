#pragma once
// The credits, for now a stand-in: its own titled window "credits_window" in the front end's
// graphics set, with a back button to the main menu.

#include "game/frontend/standinpage.h"

class CGraphics;
class CGraphicsSet;
class CGui;

class CCreditsScreen : public CStandInPage
{
public:
  CCreditsScreen(CGui& gui, CGraphics& graphics, CFrontEnd* frontEnd, CGraphicsSet& set);
};
