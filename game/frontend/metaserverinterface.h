#pragma once
// The online lobby, for now a stand-in: its own titled window "metaserver_window" with a back
// button to the multiplayer menu. It keeps the game its game list last asked to join.

#include <memory>

#include "engine/lobby/gameinfo.h"
#include "game/frontend/standinpage.h"

class CMetaserverInterface : public CStandInPage
{
public:
  explicit CMetaserverInterface(CFrontEnd* frontEnd);

  // The game list's join: the page's own copy of the record, or none (offline).
  void OnGameJoin(std::unique_ptr<CGameInfo> game) { m_pJoinGame = std::move(game); }
  CGameInfo const* GetJoinGame() const { return m_pJoinGame.get(); }

private:
  std::unique_ptr<CGameInfo> m_pJoinGame;
};
