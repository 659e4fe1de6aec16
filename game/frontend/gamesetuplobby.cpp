// The setup page of a game announced through the online lobby: the lobby is kept alive while the
// page is shown, hears of a joined player's arrival and leaving, withdraws the hosted game when
// its host goes back, and records the launch before the host's start reaches the players.
#include "engine/foundation/system.h"
#include "engine/lobby/gameinfo.h"
#include "engine/lobby/gamemessages.h"
#include "engine/lobby/launchmessages.h"
#include "engine/lobby/loginmessages.h"
#include "engine/session/session.h"
#include "game/app/qrvapplication.h"
#include "game/frontend/frontend.h"
#include "game/frontend/gamesetup.h"

CSession* CGameSetup::GetLobbySession() const
{
  // The lobby page may have closed its session since the page was entered.
  CSession* current = GetFrontEnd()->GetSuper()->GetMetaserverSession();
  return m_pMetaserverSession != nullptr && m_pMetaserverSession == current ? current : nullptr;
}

void CGameSetup::EnterLobby()
{
  // Only a game announced or joined through the lobby has a lobby game to speak of; a game
  // played alone while logged in leaves the lobby alone.
  CSession* lobby = GetFrontEnd()->GetSuper()->GetMetaserverSession();
  m_pMetaserverSession =
    GetState() != LOBBY_SINGLEPLAYER && lobby != nullptr && lobby->GetMetaserverGame() != nullptr ? lobby : nullptr;
  if (m_pKeepAliveClock == nullptr)
    m_pKeepAliveClock.reset(CSystem::AccessInstance()->CreateClock());
  if (m_pMetaserverSession == nullptr)
    return;
  m_pKeepAliveClock->Start();
  m_fLastKeepAlive = m_pKeepAliveClock->GetTime();
}

void CGameSetup::KeepLobbyAlive()
{
  CSession* lobby = GetLobbySession();
  if (lobby == nullptr || m_pKeepAliveClock == nullptr)
    return;
  double const now = m_pKeepAliveClock->GetTime();
  if (now - m_fLastKeepAlive <= KEEP_ALIVE_SECONDS)
    return;
  CQRVApplication const& application = *GetFrontEnd()->GetSuper();
  lobby->Post(new CKeepAlive(application.GetMetaserverUser(), application.GetMetaserverPass()));
  m_fLastKeepAlive = now;
}

void CGameSetup::PostLobbyJoin(bool join) const
{
  CSession* lobby = GetLobbySession();
  CGameInfo const* game = lobby != nullptr ? lobby->GetMetaserverGame() : nullptr;
  if (game == nullptr)
    return;
  CQRVApplication const& application = *GetFrontEnd()->GetSuper();
  lobby->Post(new CJoinGame(game->GetName(), application.GetMetaserverUser(), join, game->GetPassword(),
                            application.GetMetaserverPass()));
}

bool CGameSetup::LeaveLobby()
{
  if (m_pMetaserverSession == nullptr)
    return false;
  if (m_pKeepAliveClock != nullptr)
    m_pKeepAliveClock->Stop();
  CSession* lobby = GetLobbySession();
  CSession* session = GetSession();
  if (lobby != nullptr)
  {
    if (session != nullptr && session->IsHost())
    {
      // The host lists an open game under its creator's name.
      CQRVApplication const& application = *GetFrontEnd()->GetSuper();
      lobby->Post(new CRemoveGame(application.GetMetaserverUser(), application.GetMetaserverUser(),
                                  application.GetMetaserverPass()));
    }
    else
      PostLobbyJoin(false);
  }
  m_pMetaserverSession = nullptr;
  return true;
}
