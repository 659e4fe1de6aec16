#pragma once
// What the setup commands tell the screens that follow a game's players, reached through the
// object registry so that a command finds them on every machine by a fixed id:
//   CLobbyInterface  the game setup screen, registered under METASERVER_LOBBYHANDLER while it
//                    exists: players added, removed and given countries, the lobby's
//                    acceptance of a start, a reset of the game;
//   CIngameLobbyInterface  the in-game lobby of a running multiplayer game (the screen's
//                    CIngameLobby implements it): a player's machine came back or went away.
// A command calls them only when such an object is registered at that moment.

#include "engine/foundation/string.h"
#include "engine/lobby/lobbystartinterface.h"

class CHuman;

class CLobbyInterface : public CLobbyStartInterface
{
public:
  virtual void HumanAdded(CHuman& human) = 0;
  virtual void HumanRemoved(CHuman& human) = 0;
  virtual void ContollerSet(CHuman& human) = 0;
  // Resets the whole game; clear also removes every human player.
  virtual void ResetGame(bool clear) = 0;

  // The setup screen registered now, or null.
  static CLobbyInterface* Find();
};

class CIngameLobbyInterface
{
public:
  virtual ~CIngameLobbyInterface() = default;
  virtual void PlayerArrived(CString const& name, int machineId) = 0;
  virtual void PlayerLeft(CString const& name, int machineId) = 0;
};
