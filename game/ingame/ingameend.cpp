// The in-game idler's end of a game, at the end of its frame: the resign (asked for, or the
// player's country without a province) hands the screen to the end-of-game chronicle; the
// return to the menu (the tutorial's end) resets the game for the main menu; the quit ends the
// program. A network game leaves its session first, for a local one of its own.
#include <memory>

#include "engine/frame/music.h"
#include "engine/frame/version.h"
#include "engine/session/session.h"
#include "engine/frame/mouse.h"
#include "game/app/qrvapplication.h"
#include "game/ingame/consolewindow.h"
#include "game/country/mercenarypool.h"
#include "game/frontend/frontend.h"
#include "game/ingame/backendidler.h"
#include "game/ingame/ingameidler.h"
#include "game/ingame/multiplayerhandler.h"
#include "engine/gui/fixedwindow.h"
#include "game/ingame/qrvgui.h"
#include "game/screens/alertmanager.h"
#include "game/screens/diplomessagehandler.h"
#include "game/screens/countryview.h"
#include "game/screens/statisticsledger.h"
#include "platform/win32/messagequeue.h"

namespace
{
// How long the network session is given to say goodbye, milliseconds.
constexpr int DISCONNECT_WAIT = 3000;
} // namespace

void CInGameIdler::LeaveSession()
{
  if (!IsMultiplayer())
    return;
  if (CSession* session = GetSession())
  {
    session->Disconnect(DISCONNECT_WAIT);
    session->Update();
  }
  ChangeSession(new CSession(CString("InitialSession"), CString("NoAdress"), SESSION_BASIC_LOCAL, 666, 32, 0, 0,
                             CVersion(), false));
}

void CInGameIdler::DropInterface()
{
  // The lobby and the game's handler let go of the session they observe before it goes.
  FreeLobby();
  if (m_pMultiplayerHandler != nullptr)
  {
    CFixedWindow* lost = m_pMultiplayerHandler->GetWindow();
    m_pMultiplayerHandler.reset();
    if (lost != nullptr)
      lost->KillObject();
  }
  LeaveSession();
  m_pAlertManager.reset();
  CMusic::AccessInstance()->Stop();
  m_pDiplomessageHandler.reset();
  m_pConsole.reset();
  // The panels (the outliner takes its rows out of its list) go before the interface.
  FreePanels();
  ForgetMenuScreens();
  GetGui().KillAll();
  // Killed with the rest of the interface; the frame that frees this idler finds none.
  m_pTopBar = m_pMenuBar = m_pDomesticPanel = m_pMenu = nullptr;
  m_pMinimap = m_pMinimapBackground = m_pPauseText = m_pPauseText2 = m_pPauseBackground = nullptr;
  m_pEndgameDialog = m_pRequestIconsWindow = m_pMultiUnitPanel = m_pRightClickMenu = nullptr;
}

bool CInGameIdler::HandleEndOfGame()
{
  if (m_bResignRequested)
  {
    m_bResignRequested = false;
    DropInterface();
    CMercenaryGenerator::AccessInstance()->Clear();
    m_Application.SetIdler(std::make_unique<CBackEndIdler>(m_Graphics, GetGui(), &m_Application));
    return true;
  }
  if (m_bReturnToMenuRequested)
  {
    m_bReturnToMenuRequested = false;
    DropInterface();
    CMouse* mouse = m_Application.AccessMouse();
    if (mouse != nullptr)
      mouse->SetCursor(CMouse::CURSOR_BUSY);
    m_Application.ResetGame(true);
    if (mouse != nullptr)
      mouse->SetCursor(CMouse::CURSOR_NORMAL);
    CMercenaryGenerator::AccessInstance()->Clear();
    // The main menu takes over at the end of the frame.
    m_Application.SetIdler(std::make_unique<CFrontEnd>(m_Graphics, GetGui(), m_Application));
    return true;
  }
  if (m_bQuitRequested)
  {
    m_bQuitRequested = false;
    LeaveSession();
    CMercenaryGenerator::AccessInstance()->Clear();
    CMusic::AccessInstance()->Stop();
    Windows::PostQuitMessage(0);
  }
  return false;
}
