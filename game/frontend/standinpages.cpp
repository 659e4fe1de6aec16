// The front end's pages whose contents come later.
#include "engine/gui/fixedwindow.h"
#include "engine/gui/gui.h"
#include "game/frontend/frontend.h"
#include "game/frontend/metaserverinterface.h"
#include "game/frontend/tutorialscreen.h"
#include "game/ingame/qrvgui.h"

namespace
{
CFixedWindow* OwnWindow(CFrontEnd* frontEnd, char const* name)
{
  return frontEnd->GetGui().CreateFixedWindow(CString(name), frontEnd->GetSet());
}
} // namespace

CMetaserverInterface::CMetaserverInterface(CFrontEnd* frontEnd)
  : CStandInPage(frontEnd, OwnWindow(frontEnd, "metaserver_window"), true, VIEW_MULTIPLAYER)
{
}

CTutorialScreen::CTutorialScreen(CFrontEnd* frontEnd, CFixedWindow* window)
  : CStandInPage(frontEnd, window, false, VIEW_MAINMENU)
{
}
