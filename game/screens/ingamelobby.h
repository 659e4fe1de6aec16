#pragma once
// The lobby of a network game before it starts: the players and the chat.
// Until its contents exist it is its titled, empty window "ingame_lobby", hidden.

#include "engine/foundation/string.h"
#include "game/screens/standinwindow.h"
#include "game/state/lobbyinterface.h"

class CChatBuffer;
class CMultiplayerConfiguration;
class CQRVIdler;

class CIngameLobby : public CIngameLobbyInterface
{
public:
  CIngameLobby(CMultiplayerConfiguration& configuration, CChatBuffer* chat);

  // The player rows come with the lobby's contents.
  void PlayerArrived(CString const&, int) override {}
  void PlayerLeft(CString const&, int) override {}

  bool IsShown() const { return m_Window.IsShown(); }
  void Show() { m_Window.Show(); }
  void Hide() { m_Window.Hide(); }
  void Update() {}
  bool GameStarted() const { return m_bStarted; }
  // Marks the game started; whether the lobby was observing the chat.
  bool OnGameStart()
  {
    m_bStarted = true;
    return false;
  }

private:
  bool m_bStarted = false;
  CStandInWindow m_Window;
};
