#pragma once
// Simulated lobby players for load runs against a real lobby host: each player is a plain ENet
// host of its own (the lobby host tells players apart by address and port), serviced in turn
// with no wait, its messages written and read as the lobby's commands. Phases: every player
// logs in as fast as answers come; the players join channels of a fixed size with "/join"; then,
// for the steady phase, each sends a keep-alive every 10 s, writes a line into its channel every
// 30 s and asks for the open games every 30 s, while some announce a game (and join their
// channel again once it is confirmed). Bounded in players and time; loopback only.

#include <string>
#include <vector>

struct SLobbyLoadOptions
{
  int m_nPort = 0;              // the lobby host on 127.0.0.1
  int m_nPlayers = 100;         // at most 2,000
  int m_nChannelSize = 50;      // members per channel
  int m_nGames = 0;             // players who announce a game in the steady phase
  double m_fSteadySeconds = 5;  // at most 120
  std::string m_NamePrefix = "load";
  std::string m_Password = "load pw";
};

struct SLobbyLatencies
{
  int m_nCount = 0;
  double m_fP50 = 0, m_fP90 = 0, m_fP99 = 0, m_fMax = 0; // ms
};

struct SLobbyLoadResult
{
  std::string m_Error;          // empty when the run went through
  int m_nLoggedIn = 0;
  double m_fLoginSeconds = 0;   // from the first login sent to the last answer
  double m_fSteadyRequestsPerSecond = 0;
  int m_nLinesSent = 0;
  int m_nLinesExpected = 0;     // lines times the members of their channel when sent
  int m_nLinesReceived = 0;
  int m_nLinesDuplicated = 0;   // a line that reached a member twice
  int m_nEchoesMissing = 0;     // a line whose writer never saw it come back
  int m_nListingsAsked = 0;
  int m_nListingsReceived = 0;
  int m_nAnnounced = 0;         // confirmations received
  SLobbyLatencies m_Login, m_Echo, m_Listing;
  // Called at the start and at the end of the steady phase (the bench reads the host's memory).
  double m_fSteadyStart = 0, m_fSteadyEnd = 0;
};

// The accounts the players log in with: NAMEPREFIX0000 ... in the host's database, all with the
// one password (stored as the operator's tool stores it).
std::string MakeLobbyLoadAccounts(std::string const& database, SLobbyLoadOptions const& options);

// Runs the phases; onSteady is called as the steady phase starts and as it ends.
SLobbyLoadResult RunLobbyLoad(SLobbyLoadOptions const& options, void (*onSteady)(bool start, void* data) = nullptr,
                              void* data = nullptr);

// Raises the open-file limit to what the players need, up to the hard limit; "" when enough.
std::string RaiseOpenFileLimit(int players);
