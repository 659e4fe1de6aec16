#pragma once
// What the lobby's launch confirmation calls on a client: the game setup screen registered
// under METASERVER_LOBBYHANDLER starts the game it asked the lobby to launch.

class CLobbyStartInterface
{
public:
  virtual ~CLobbyStartInterface() = default;
  virtual void OnStartAccepted() {}
};
