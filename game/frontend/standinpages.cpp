// The front end's pages whose contents come later.
#include <ctime>

#include "engine/foundation/log.h"
#include "engine/gui/fixedwindow.h"
#include "engine/gui/gui.h"
#include "game/app/launchgame.h"
#include "game/app/qrvapplication.h"
#include "game/country/countrytag.h"
#include "game/frontend/creditsscreen.h"
#include "game/frontend/frontend.h"
#include "game/frontend/gamesetup.h"
#include "game/frontend/metaserverinterface.h"
#include "game/frontend/multiplayermenuview.h"
#include "game/frontend/tutorialscreen.h"
#include "game/ingame/qrvgui.h"
#include "game/rules/gamelog.h"
#include "game/state/bookmark.h"
#include "game/state/qrvdate.h"

namespace
{
CFixedWindow* OwnWindow(CFrontEnd* frontEnd, char const* name)
{
  return frontEnd->GetGui().CreateFixedWindow(CString(name), frontEnd->GetSet());
}
} // namespace

CGameSetup::CGameSetup(CFrontEnd* frontEnd, CFixedWindow* lobby)
  : CStandInPage(frontEnd, lobby, false, VIEW_MAINMENU, "start_button")
{
}

void CGameSetup::OnBookMarkSelected(CBookmark const& bookmark)
{
  m_Bookmark = bookmark.GetName();
}

void CGameSetup::ResetScreen()
{
  ++m_nResets;
  m_pClicked = nullptr;
  m_Bookmark = CString();
}

void CGameSetup::Action()
{
  // The game the program starts without the menu: the first bookmark, or the first real
  // country at the start date.
  CQRVDate date{CString(CQRVApplication::START_DATE)};
  CCountryTag country;
  GetFrontEnd()->GetSuper()->ChooseLaunch(date, country);
  // The seed of a game alone; the setup log names it, so that the game can be replayed headless.
  int const seed = static_cast<int>(std::time(nullptr) & 0x7fffffff);
  Log(__FILE__, __LINE__, LOG_SETUP) << "Launching " << date.GetQrvString() << " " << country.GetTag() << " seed "
                                     << seed << std::endl;
  CString error;
  if (!::LaunchGame(*GetFrontEnd()->GetSuper(), date, country, seed, error))
  {
    Log(__FILE__, __LINE__, LOG_ERROR) << "The game cannot start: " << error << std::endl;
    return;
  }
  GetFrontEnd()->LaunchGame();
}

CMultiplayerMenuView::CMultiplayerMenuView(CFrontEnd* frontEnd, CFixedWindow* menu, CFixedWindow* connect)
  : CStandInPage(frontEnd, menu, false, VIEW_MAINMENU), m_pConnect(connect)
{
}

void CMultiplayerMenuView::Show()
{
  CStandInPage::Show();
  if (m_pConnect != nullptr)
    m_pConnect->Hide();
}

void CMultiplayerMenuView::Hide()
{
  CStandInPage::Hide();
  if (m_pConnect != nullptr)
    m_pConnect->Hide();
}

CMetaserverInterface::CMetaserverInterface(CFrontEnd* frontEnd)
  : CStandInPage(frontEnd, OwnWindow(frontEnd, "metaserver_window"), true, VIEW_MULTIPLAYER)
{
}

CTutorialScreen::CTutorialScreen(CFrontEnd* frontEnd, CFixedWindow* window)
  : CStandInPage(frontEnd, window, false, VIEW_MAINMENU)
{
}

CCreditsScreen::CCreditsScreen(CGui& gui, CGraphics&, CFrontEnd* frontEnd, CGraphicsSet& set)
  : CStandInPage(frontEnd, gui.CreateFixedWindow(CString("credits_window"), set), true, VIEW_MAINMENU)
{
}
