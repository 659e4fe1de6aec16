// The front end's pages whose contents come later.
#include "engine/gui/fixedwindow.h"
#include "engine/gui/gui.h"
#include "game/frontend/frontend.h"
#include "game/frontend/tutorialscreen.h"
#include "game/ingame/qrvgui.h"

CTutorialScreen::CTutorialScreen(CFrontEnd* frontEnd, CFixedWindow* window)
  : CStandInPage(frontEnd, window, false, VIEW_MAINMENU)
{
}
