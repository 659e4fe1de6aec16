/*
 * Plays many lobby clients in one thread and measures how fast a host answers them. RunLobbyLoad
 * sets up the network library and the command prototypes, then lets CLoad::Run take the players
 * through login, channel joining and the steady phase. Each phase is a call of Pump, which
 * services the sockets until a condition holds or a deadline passes: Receive advances a player's
 * state and records latencies, Tick sends what is due. The accounts must exist first;
 * MakeLobbyLoadAccounts builds their names with the same format as Run, so prefix, password and
 * player count have to agree.
 */
#include "lobbyhost/lobbyload.h"

#include <enet/enet.h>
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <deque>
#include <memory>
#include <unordered_map>
#include <unordered_set>

#include "engine/foundation/blob.h"
#include "engine/foundation/exception.h"
#include "engine/lobby/chatmessages.h"
#include "engine/lobby/gamemessages.h"
#include "engine/lobby/lobbydatabase.h"
#include "engine/lobby/loginmessages.h"
#include "engine/lobby/lobbytables.h"
#include "engine/lobby/simplerequest.h"
#include "engine/session/chatmessage.h"
#include "engine/session/commandfactory.h"
#include "engine/session/enetinit.h"
#include "engine/session/server.h"
#include "lobbyhost/lobbyaccounts.h"
#include "lobbyhost/lobbyschema.h"

namespace
{
typedef std::chrono::steady_clock Clock;
constexpr int MAX_PLAYERS = 2000;
constexpr double MAX_SECONDS = 120;
constexpr char SESSION[] = "LOBBYLOAD";

double Ms(Clock::duration duration)
{
  return std::chrono::duration<double, std::milli>(duration).count();
}

// Takes its values by copy because it sorts them. A percentile is the value at index share times
// count, rounded down and capped at the last one: for 4 values P50 is index 2, P90 (3.6) and P99
// (3.96) are index 3. With no values all figures stay 0 and the count tells why.
SLobbyLatencies Summarise(std::vector<double> values)
{
  SLobbyLatencies summary;
  summary.m_nCount = static_cast<int>(values.size());
  if (values.empty())
    return summary;
  std::sort(values.begin(), values.end());
  auto at = [&](double share) { return values[std::min(values.size() - 1, static_cast<size_t>(share * values.size()))]; };
  summary.m_fP50 = at(0.50);
  summary.m_fP90 = at(0.90);
  summary.m_fP99 = at(0.99);
  summary.m_fMax = values.back();
  return summary;
}

// One simulated client. The host is freed by CLoad's destructor, not here, so copies of this
// struct share it; the peer belongs to the host and goes with it.
struct SPlayer
{
  ENetHost* m_pHost = nullptr;
  ENetPeer* m_pPeer = nullptr;
  CString m_Name;
  // Set by the first machine id from the host, so that a repeated one does not send a second
  // login.
  bool m_bAdmitted = false;
  bool m_bLoggedIn = false;
  // True from the arrival of the channel's user list; cleared when the player announces a game.
  // Tick writes lines only while it is set.
  bool m_bInChannel = false;
  bool m_bAnnounces = false;
  unsigned int m_nUserId = 0;
  int m_nChannel = 0;
  int m_nLines = 0;
  Clock::time_point m_LoginSent;
  Clock::time_point m_NextKeepAlive, m_NextLine, m_NextListing;
  // Send time by line number, erased when the writer's own line comes back. What is left at the
  // end counts as a missing echo.
  std::unordered_map<int, Clock::time_point> m_LinesPending;
  // Listings are matched by order, not by number: an answer is taken to belong to the oldest open
  // request.
  std::deque<Clock::time_point> m_ListingsPending;
};

class CLoad
{
public:
  // The options are copied, so the caller's struct need not outlive the constructor.
  CLoad(SLobbyLoadOptions const& options) : m_Options(options), m_Password(options.m_Password.c_str()) {}
  // Also runs after Run has given up early, when some players may have no host yet; hence the null
  // test.
  ~CLoad()
  {
    for (SPlayer& player : m_Players)
      if (player.m_pHost != nullptr)
        enet_host_destroy(player.m_pHost);
  }

  SLobbyLoadResult Run(void (*onSteady)(bool, void*), void* data)
  {
    // Out-of-range options are pulled in rather than refused: 0 players become 1, and 5000 become
    // 2000.
    int const count = std::clamp(m_Options.m_nPlayers, 1, MAX_PLAYERS);
    double const steady = std::clamp(m_Options.m_fSteadySeconds, 0.0, MAX_SECONDS);
    ENetAddress server{};
    enet_address_set_host(&server, "127.0.0.1");
    server.port = static_cast<enet_uint16>(m_Options.m_nPort);
    // Sized once, before any host is made, so references to players stay valid through the run.
    m_Players.resize(static_cast<size_t>(count));
    // Taken before the sockets are made, so the login time includes creating them and connecting.
    auto const start = Clock::now();
    for (int i = 0; i < count; ++i)
    {
      SPlayer& player = m_Players[static_cast<size_t>(i)];
      ENetAddress local{};
      enet_address_set_host(&local, "127.0.0.1");
      // Port 0 lets the system choose a free port, which gives each player an address and port of
      // its own.
      local.port = 0;
      player.m_pHost = enet_host_create(&local, 1, 2, 0, 0);
      if (player.m_pHost == nullptr)
      {
        m_Result.m_Error = "player " + std::to_string(i) + " has no socket";
        return m_Result;
      }
      // Only starts the connection; the handshake is completed while Pump services the host.
      player.m_pPeer = enet_host_connect(player.m_pHost, &server, 2, 0);
      char name[32];
      std::snprintf(name, sizeof(name), "%s%04d", m_Options.m_NamePrefix.c_str(), i);
      player.m_Name = CString(name);
      // Fills the channels in order: with a size of 50, player 49 is in room 0 and player 50 in
      // room 1. The lower bound of 1 avoids a division by zero.
      player.m_nChannel = i / std::max(1, m_Options.m_nChannelSize);
      player.m_bAnnounces = i < m_Options.m_nGames;
    }
    // Logins, as fast as they are answered.
    Pump([&] { return m_Result.m_nLoggedIn == count; }, start + std::chrono::seconds(100));
    m_Result.m_fLoginSeconds = std::chrono::duration<double>(Clock::now() - start).count();
    // A refused or unanswered login shows up only as a count that falls short when the deadline
    // ends the phase.
    if (m_Result.m_nLoggedIn < count)
    {
      m_Result.m_Error = std::to_string(m_Result.m_nLoggedIn) + " of " + std::to_string(count) + " logged in";
      return m_Result;
    }
    // Channels of the given size, each made by its first "/join".
    for (SPlayer& player : m_Players)
      Say(player, "/join room" + std::to_string(player.m_nChannel));
    // Assigned inside the condition below. Pump tests the condition before the deadline, so after
    // a timeout this still holds the count from the last round.
    int joined = 0;
    Pump([&] { return (joined = static_cast<int>(std::count_if(m_Players.begin(), m_Players.end(),
                                                                [](SPlayer const& p) { return p.m_bInChannel; }))) == count; },
         Clock::now() + std::chrono::seconds(30));
    if (joined < count)
    {
      m_Result.m_Error = std::to_string(joined) + " of " + std::to_string(count) + " joined their channel";
      return m_Result;
    }
    // The steady phase: each player's timers spread over their periods.
    if (onSteady != nullptr)
      onSteady(true, data);
    auto const steadyStart = Clock::now();
    for (size_t i = 0; i < m_Players.size(); ++i)
    {
      SPlayer& player = m_Players[i];
      // Runs from 0 to just under 1, so requests do not come in bursts. Listings lie half a period
      // after lines: of 100 players, number 25 writes at 7.5 s and asks at 22.5 s, number 75
      // writes at 22.5 s and asks at 7.5 s (37.5 less 30).
      double const share = static_cast<double>(i) / static_cast<double>(m_Players.size());
      player.m_NextKeepAlive = steadyStart + std::chrono::milliseconds(static_cast<int>(share * 10000));
      player.m_NextLine = steadyStart + std::chrono::milliseconds(static_cast<int>(share * 30000) % 30000);
      player.m_NextListing = steadyStart + std::chrono::milliseconds(static_cast<int>(share * 30000 + 15000) % 30000);
      if (player.m_bAnnounces)
      {
        CGameInfo game(CGameInfo::TYPE_ANNOUNCED, 0, 0, CString(("game of " + player.m_Name.GetStdString()).c_str()),
                       player.m_Name, false, CString(), CMetaserverDate());
        // No lines are sent or expected for this player until the confirmation has led to a new
        // "/join" and the user list has arrived.
        player.m_bInChannel = false; // the announce takes its creator out of his channel
        Send(player, CAnnounceGame(&game, player.m_Name, m_Password, true));
      }
    }
    auto const steadyEnd = steadyStart + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(steady));
    // The condition is never true, so this phase lasts until its deadline, with the timers
    // running.
    Pump([] { return false; }, steadyEnd, true);
    // What is still on its way may arrive.
    Pump([&] { return Pending() == 0; }, Clock::now() + std::chrono::seconds(5));
    if (onSteady != nullptr)
      onSteady(false, data);
    // Includes the wait for late answers, up to 5 s more, while the request count covers
    // keep-alives, lines and listings but not announcements or joins.
    double const seconds = std::chrono::duration<double>(Clock::now() - steadyStart).count();
    m_Result.m_fSteadyRequestsPerSecond = seconds > 0 ? m_nSteadyRequests / seconds : 0;
    for (SPlayer const& player : m_Players)
      m_Result.m_nEchoesMissing += static_cast<int>(player.m_LinesPending.size());
    m_Result.m_Login = Summarise(m_LoginMs);
    m_Result.m_Echo = Summarise(m_EchoMs);
    m_Result.m_Listing = Summarise(m_ListingMs);
    for (SPlayer& player : m_Players)
      enet_peer_disconnect(player.m_pPeer, 0);
    // A disconnect is only queued by ENet; the flush sends it out before the hosts are destroyed,
    // without waiting for an answer.
    for (SPlayer& player : m_Players)
      enet_host_flush(player.m_pHost);
    return m_Result;
  }

private:
  size_t Pending() const
  {
    size_t pending = 0;
    for (SPlayer const& player : m_Players)
      pending += player.m_LinesPending.size() + player.m_ListingsPending.size();
    return pending;
  }

  void Send(SPlayer& player, CCommand&& command)
  {
    CBlob bytes;
    if (!CServer::SerializeCommand(command, bytes))
      return;
    SendPacket(player.m_pPeer, COMMAND_CHANNEL, bytes.GetData(), static_cast<uint32_t>(bytes.GetSize()));
  }
  // Carries the user id from the login result, so it is of use only after login. Commands such as
  // "/join" travel the same way as ordinary lines.
  void Say(SPlayer& player, std::string const& text)
  {
    Send(player, CSendMessage(CString(text.c_str()), player.m_nUserId, player.m_Name, m_Password));
  }

  // Services every player in turn, with no wait, until done() or the deadline; steady: the
  // players' timers run.
  template <class TDone>
  void Pump(TDone done, Clock::time_point deadline, bool steady = false)
  {
    while (!done() && Clock::now() < deadline)
    {
      // Read once per round, so the timers of all players are judged by the same moment.
      auto const now = Clock::now();
      for (SPlayer& player : m_Players)
      {
        ENetEvent event;
        // Takes everything that waits for this player before going to the next; the timeout of 0
        // keeps a quiet player from delaying the rest.
        while (enet_host_service(player.m_pHost, &event, 0) > 0)
        {
          if (event.type == ENET_EVENT_TYPE_CONNECT)
            SendControlMessage(player.m_pPeer, CServer::MESSAGE_CONNECTION_REQUEST, 0);
          else if (event.type == ENET_EVENT_TYPE_RECEIVE)
          {
            Receive(player, event.channelID, event.packet->data, static_cast<uint32_t>(event.packet->dataLength));
            // A received packet belongs to the caller in ENet and would leak if not destroyed
            // here.
            enet_packet_destroy(event.packet);
          }
        }
        if (steady)
          Tick(player, now);
      }
    }
  }

  // Each timer moves on by its period from when it was due, not from now, so delays do not lower
  // the rate: a keep-alive due at 10.0 s and sent at 10.3 s is next due at 20.0 s.
  void Tick(SPlayer& player, Clock::time_point now)
  {
    if (now >= player.m_NextKeepAlive)
    {
      Send(player, CKeepAlive(player.m_Name, m_Password));
      player.m_NextKeepAlive += std::chrono::seconds(10);
      ++m_nSteadyRequests;
    }
    if (now >= player.m_NextLine)
    {
      // Moved on even when the player is outside a channel, so a skipped line is not made up for
      // later.
      player.m_NextLine += std::chrono::seconds(30);
      if (player.m_bInChannel)
      {
        int const line = ++player.m_nLines;
        Say(player, "L" + std::to_string(line));
        player.m_LinesPending[line] = now;
        ++m_Result.m_nLinesSent;
        // Counts the members at the moment of sending, the writer included, so a line into a full
        // channel of 50 adds 50.
        m_Result.m_nLinesExpected += static_cast<int>(std::count_if(
          m_Players.begin(), m_Players.end(),
          [&](SPlayer const& p) { return p.m_bInChannel && p.m_nChannel == player.m_nChannel; }));
        ++m_nSteadyRequests;
      }
    }
    if (now >= player.m_NextListing)
    {
      Send(player, CSimpleRequest(CSimpleRequest::REQUEST_OPEN_GAMES, player.m_Name, m_Password));
      player.m_ListingsPending.push_back(now);
      player.m_NextListing += std::chrono::seconds(30);
      ++m_Result.m_nListingsAsked;
      ++m_nSteadyRequests;
    }
  }

  void Receive(SPlayer& player, int channel, void const* data, uint32_t length)
  {
    // Control messages are not commands and must not reach ReadCommand. The machine id is the sign
    // that the host has admitted the client, and the login follows it.
    if (channel == CONTROL_CHANNEL)
    {
      SControlMessage message;
      if (ReadControlMessage(data, length, message) && message.m_nType == CServer::MESSAGE_MACHINE_ID &&
          !player.m_bAdmitted)
      {
        player.m_bAdmitted = true;
        player.m_LoginSent = Clock::now();
        Send(player, CRequestLogin(player.m_Name, m_Password, CRef<TLoginInterface>(LOGIN_HANDLER, CString(SESSION))));
      }
      return;
    }
    // If no command comes back, each cast below gives null and the message is passed over.
    std::unique_ptr<CCommand> command(CServer::ReadCommand(data, length, m_Context, CString(SESSION)));
    auto const now = Clock::now();
    if (auto* login = dynamic_cast<CLoginResult*>(command.get()))
    {
      // Counted once per player, because Run compares the total with the number of players to end
      // the phase.
      if (login->GetResult() == 1 && !player.m_bLoggedIn)
      {
        player.m_bLoggedIn = true;
        player.m_nUserId = login->GetUserId();
        ++m_Result.m_nLoggedIn;
        m_LoginMs.push_back(Ms(now - player.m_LoginSent));
      }
    }
    else if (dynamic_cast<CSendChannelUsers*>(command.get()) != nullptr)
      player.m_bInChannel = true;
    else if (auto* chat = dynamic_cast<CDistributeChatMessage*>(command.get()))
    {
      if (chat->IsNotice() || chat->GetChatMessage() == nullptr)
        return;
      // "§YNAME§W: L<n>"
      std::string const text = chat->GetChatMessage()->GetMsg().GetStdString();
      // For load0007 writing L12 the text is "\xA7Yload0007\xA7W: L12". The name starts at 2 and
      // the mark is found at 10, so the name is 8 long; the mark is 5 bytes, so the number starts
      // at 15. Text of another shape is ignored.
      size_t const nameEnd = text.find("\xA7W: L");
      if (text.rfind("\xA7Y", 0) != 0 || nameEnd == std::string::npos)
        return;
      std::string const writer = text.substr(2, nameEnd - 2);
      int const line = std::atoi(text.c_str() + nameEnd + 5);
      ++m_Result.m_nLinesReceived;
      // The key names writer, line and receiver, such as "load0007:12:load0031". A second copy
      // fails to insert and counts both as received and as duplicated.
      if (!m_Received.insert(writer + ":" + std::to_string(line) + ":" + player.m_Name.GetStdString()).second)
        ++m_Result.m_nLinesDuplicated;
      // Only the writer's own copy is timed. The entry goes with it, so a duplicate cannot add a
      // second latency.
      if (writer == player.m_Name.GetStdString())
        if (auto const found = player.m_LinesPending.find(line); found != player.m_LinesPending.end())
        {
          m_EchoMs.push_back(Ms(now - found->second));
          player.m_LinesPending.erase(found);
        }
    }
    else if (auto* listing = dynamic_cast<CSendGameListing*>(command.get()))
    {
      if (listing->GetKind() == CSendGameListing::LISTING_OPEN_GAMES && !player.m_ListingsPending.empty())
      {
        m_ListingMs.push_back(Ms(now - player.m_ListingsPending.front()));
        player.m_ListingsPending.pop_front();
        ++m_Result.m_nListingsReceived;
      }
    }
    else if (dynamic_cast<CGameAnnounced*>(command.get()) != nullptr)
    {
      ++m_Result.m_nAnnounced;
      // Returns the player to the same channel, after which the timer can write lines again.
      Say(player, "/join room" + std::to_string(player.m_nChannel));
    }
  }

  SLobbyLoadOptions const m_Options;
  CString const m_Password;
  std::vector<SPlayer> m_Players;
  SLobbyLoadResult m_Result;
  CValueAssociativeArray<CString, void const*> m_Context;
  std::vector<double> m_LoginMs, m_EchoMs, m_ListingMs;
  std::unordered_set<std::string> m_Received;
  long m_nSteadyRequests = 0;
};
}

std::string MakeLobbyLoadAccounts(std::string const& database, SLobbyLoadOptions const& options)
{
  try
  {
    ELobbyDialect dialect = ELobbyDialect::SQLITE;
    std::unique_ptr<CLobbyDatabase> opened = OpenLobbyDatabase(CString(database.c_str()), &dialect);
    // One transaction for all accounts, which spares a commit for each. A refusal or an exception
    // leaves before the COMMIT.
    opened->Query("BEGIN");
    for (int i = 0; i < std::min(options.m_nPlayers, MAX_PLAYERS); ++i)
    {
      char name[32];
      std::snprintf(name, sizeof(name), "%s%04d", options.m_NamePrefix.c_str(), i);
      std::string const refused = LobbyAccounts::AddUser(*opened, CString(LobbyTables::DEFAULT_GAME), CString(name),
                                                         CString(options.m_Password.c_str()), CString());
      if (!refused.empty())
        return refused;
    }
    opened->Query("COMMIT");
  }
  catch (CDatabaseException const& exception)
  {
    return exception.GetDescription().GetStdString();
  }
  return std::string();
}

SLobbyLoadResult RunLobbyLoad(SLobbyLoadOptions const& options, void (*onSteady)(bool, void*), void* data)
{
  if (enet_initialize() != 0)
  {
    SLobbyLoadResult failed;
    failed.m_Error = "the network library could not be initialised";
    return failed;
  }
  AddLobbyPrototypes();
  SLobbyLoadResult result;
  {
    // The inner block destroys the load, and with it the ENet hosts and the read context, before
    // the prototypes and the network library are shut down.
    CLoad load(options);
    result = load.Run(onSteady, data);
  }
  DeInitOrders();
  enet_deinitialize();
  return result;
}

std::string RaiseOpenFileLimit(int players)
{
  rlimit limit{};
  if (getrlimit(RLIMIT_NOFILE, &limit) != 0)
    return "the open-file limit cannot be read";
  // One socket per player plus 64 for everything else the process has open: 2000 players need
  // 2064.
  rlim_t const needed = static_cast<rlim_t>(players) + 64;
  if (limit.rlim_cur >= needed)
    return std::string();
  if (limit.rlim_max < needed)
    return "the open-file limit's hard limit " + std::to_string(limit.rlim_max) + " is below the " +
           std::to_string(needed) + " the players need";
  // Only the soft limit changes; the hard limit is written back as it was read, which needs no
  // special rights.
  limit.rlim_cur = needed;
  if (setrlimit(RLIMIT_NOFILE, &limit) != 0)
    return "the open-file limit could not be raised to " + std::to_string(needed);
  return std::string();
}
