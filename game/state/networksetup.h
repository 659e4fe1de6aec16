#pragma once
// A game set up by commands, as the setup screen does it, on 127.0.0.1 only: every machine
// posts its player and country, the host the history date (or its first bookmark), the
// options, the seed and the start. The headless game and the game program both set up their
// network games through it; the caller runs its own frames, so that what the setup commands
// ask of the screen in front reaches that screen.

#include <functional>
#include <memory>
#include <string>

#include "engine/foundation/string.h"

class CSession;
class CVersion;

struct SNetworkSetupOptions
{
  int hostPort = 0;      // > 0: host a network game on 127.0.0.1 at this port
  int players = 1;       // the host starts once this many humans (itself included) chose a country
  int joinPort = 0;      // > 0: join the game hosted on 127.0.0.1 at this port
  std::string name;      // the player's name; empty: "host" or "player"
  std::string country;   // the country the player takes; empty: none
  std::string date;      // "Y.M.D": the host posts this history date; empty: its first bookmark
  int seed = 1;          // the synchronised generator's seed the host posts
  int peerTimeoutMs = 0; // > 0: a peer that stops answering is dropped after this long to twice it
  // Test seams of the headless game, each off at their defaults:
  bool forge = false;    // a joining machine also posts what only others may give
  int setupPauseMs = 0;  // a joining machine stops serving its session this long once its
                         // country is chosen, so the start and the first days come at once

  bool IsNetwork() const { return hostPort > 0 || joinPort > 0; }
  bool IsHost() const { return joinPort <= 0; }
  // The name this machine plays under.
  std::string PlayerName() const;
};

class CNetworkSetup
{
public:
  // frame: one frame of the caller's setup (the session's Update at least); started: whether
  // the start command has executed on this machine.
  CNetworkSetup(SNetworkSetupOptions const& options, std::function<void()> frame, std::function<bool()> started);

  // The session of the mode: local, hosting (listening) or joining (not yet connected);
  // nullptr (with the reason) when the port cannot be listened on.
  std::unique_ptr<CSession> OpenSession(CString const& name, CVersion const& version, std::string& error) const;
  // A joining machine connects and replays the host's setup; false (with the reason) when
  // not. A host or a game alone has nothing to do.
  bool Join(CSession& session, std::string& error) const;
  // Posts this machine's setup commands and runs frames until the start has executed; false
  // (with the reason, "NAME_TAKEN" for a name another machine plays under) when not in time
  // or the session ended.
  bool Run(CSession& session, std::string& error);
  // Frames until the condition holds or the seconds have passed; false when they passed or
  // the session ended.
  bool FramesUntil(CSession& session, std::function<bool()> const& condition, double seconds) const;

  // While the host waits for its players, each one that has chosen a country goes to the sink
  // as "NAME machine N", in the order they chose.
  void ShowPlayersTo(std::function<void(std::string const&)> sink) { m_PlayerSink = std::move(sink); }

  // Seconds the setup waits for each of its steps: players that have not all chosen by then
  // never will.
  static constexpr double SETUP_SECONDS = 90.0;

private:
  SNetworkSetupOptions m_Options;
  std::function<void()> m_Frame;
  std::function<bool()> m_Started;
  std::function<void(std::string const&)> m_PlayerSink;
};
