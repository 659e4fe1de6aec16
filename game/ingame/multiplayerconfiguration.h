#pragma once
// What the front end hands the running game of a network game: the local player's name, the
// session to host or join and whether this machine made the game. A default one has an empty
// name and a default session; its owner flag is read only after a full one was assigned.

#include "engine/foundation/string.h"
#include "engine/frame/sessionconfiguration.h"

class CMultiplayerConfiguration
{
public:
  CMultiplayerConfiguration() = default;
  CMultiplayerConfiguration(CString const& playerName, CSessionConfiguration const& configuration, bool gameOwner)
    : m_PlayerName(playerName), m_Configuration(configuration), m_bGameOwner(gameOwner)
  {
  }

  CString const& GetPlayerName() const { return m_PlayerName; }
  CSessionConfiguration& GetConfiguration() { return m_Configuration; }
  bool IsGameOwner() const { return m_bGameOwner; }

private:
  CString m_PlayerName;
  CSessionConfiguration m_Configuration;
  bool m_bGameOwner = false;
};
