// netpeer: a headless machine of a network game on 127.0.0.1, for tests and benchmarks that need
// the host and the joining machines as separate processes. It plays a small command set over
// the real session pipeline and prints one line "RESULT key=value ..." when it ends.
//
//   netpeer host --port P [--clients K] [--orders N] [--per-frame B] [--blob-bytes S]
//                [--blob-repetitive] [--ban-first] [--serve-seconds T] [--name NAME] [--data-version V]
//                [--game-host]   (answers as a hosted game of the game's menu, session type 6)
//   netpeer join --port P [--orders N] [--per-frame B] [--expect-file] [--leave-after M]
//                [--data-version V] [--save-folder DIR] [--wait-seconds T]
//   netpeer garbage --port P [--seed S]
//   (every mode: [--log FILE] every log line; [--timing FILE] the session's timestamps only)
//   netpeer scan --port P [--network 127.0.0.] [--sweep]
//
// The game: once K joining machines have reported ready (each sends an order of value 0 after
// its synch, and after the host's saved game arrived when one is sent), the host starts the
// game; then every machine posts N orders for its own country (country = machine id) and the
// host a tick every frame. When every machine still present has N orders executed, the host
// stops the game. Each machine folds every order and tick it executed after the start into a
// digest, so equal digests mean equal commands in equal order.

#include <algorithm>
#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <random>
#include <set>
#include <string>
#include <vector>

#include <enet/enet.h>

#include "engine/foundation/blob.h"
#include "engine/foundation/keywords.h"
#include "engine/foundation/log.h"
#include "engine/foundation/logcategories.h"
#include "engine/foundation/reader.h"
#include "engine/foundation/referenceobject.h"
#include "engine/foundation/writer.h"
#include "engine/frame/version.h"
#include "engine/session/clientproxy.h"
#include "engine/session/command.h"
#include "engine/session/commandfactory.h"
#include "engine/session/enetinit.h"
#include "engine/session/host.h"
#include "engine/session/savegametransfer.h"
#include "engine/session/session.h"
#include "engine/session/sessiontiming.h"
#include "engine/session/transfercommands.h"
#include "platform/win32/time.h"
#include "engine/foundation/programusage.h"

namespace
{
constexpr uint32_t HOST_MACHINE = 1;
constexpr double RUN_LIMIT_SECONDS = 240.0;
constexpr char const* TRANSFER_NAME = "transfer.sav";

// --- what every machine keeps of the game

struct SGame
{
  bool m_bStarted = false;
  bool m_bStopped = false;
  uint64_t m_nDigest = 1469598103934665603ull;
  int m_nExecuted = 0;
  std::map<int, int> m_Orders;  // orders executed after the start, by country
  std::set<int> m_Ready;        // countries that reported ready before the start
  int m_nTicks = 0;
};
SGame g_Game;

void Fold(uint64_t value)
{
  for (int i = 0; i < 8; ++i)
  {
    g_Game.m_nDigest ^= (value >> (8 * i)) & 0xFF;
    g_Game.m_nDigest *= 1099511628211ull;
  }
}

double Now()
{
  Windows::LARGE_INTEGER count;
  Windows::QueryPerformanceCounter(&count);
  return static_cast<double>(count.QuadPart) / 1e6;
}

// An order for a country: the machine whose id is the country's may give it.
class CNetOrder : public CCommand
{
public:
  CNetOrder() : CCommand(KW_dummy) {}
  CNetOrder(int country, int value) : CCommand(KW_dummy), m_nCountry(country), m_nValue(value) {}
  void WriteMembers(CWriter& writer) override
  {
    CCommand::WriteMembers(writer);
    writer.Write(KW_country, m_nCountry);
    writer.Write(KW_value, m_nValue);
  }
  void ReadMember(CReader& reader, int token) override
  {
    if (token == KW_country)
      reader.Read(m_nCountry);
    else if (token == KW_value)
      reader.Read(m_nValue);
    else
      CCommand::ReadMember(reader, token);
  }
  void Execute() override
  {
    if (!g_Game.m_bStarted)
    {
      if (m_nValue == 0)
        g_Game.m_Ready.insert(m_nCountry);
      return;
    }
    ++g_Game.m_Orders[m_nCountry];
    ++g_Game.m_nExecuted;
    Fold(KW_dummy);
    Fold(GetIdentity());
    Fold(static_cast<uint32_t>(m_nCountry));
    Fold(static_cast<uint32_t>(m_nValue));
  }
  int GetSpecificTokenType() override { return KW_dummy; }
  bool MustSynch() override { return true; }
  CCommand* Clone(CString name) override
  {
    CNetOrder* copy = new CNetOrder(*this);
    copy->SetSessionName(name);
    return copy;
  }
  bool IsValid() override { return m_nCountry >= 1; }
  bool IsAllowedFrom(uint32_t machine) override { return m_nCountry >= 1 && static_cast<uint32_t>(m_nCountry) == machine; }
  int GetCountry() const { return m_nCountry; }
  int GetValue() const { return m_nValue; }

private:
  int m_nCountry = 0;
  int m_nValue = 0;
};

// The host's commands: the daily tick, the start and the stop of the game.
class CNetHostCommand : public CCommand
{
public:
  explicit CNetHostCommand(int token = KW_date, int value = 0) : CCommand(static_cast<uint32_t>(token)), m_nValue(value) {}
  void WriteMembers(CWriter& writer) override
  {
    CCommand::WriteMembers(writer);
    writer.Write(KW_value, m_nValue);
  }
  void ReadMember(CReader& reader, int token) override
  {
    if (token == KW_value)
      reader.Read(m_nValue);
    else
      CCommand::ReadMember(reader, token);
  }
  void Execute() override
  {
    if (GetTokenType() == KW_stop)
    {
      g_Game.m_bStarted = true;
      return;
    }
    if (!g_Game.m_bStarted)
      return;
    if (GetTokenType() == KW_quit)
      g_Game.m_bStopped = true;
    else
      ++g_Game.m_nTicks;
    ++g_Game.m_nExecuted;
    Fold(GetTokenType());
    Fold(GetIdentity());
    Fold(static_cast<uint32_t>(m_nValue));
  }
  int GetSpecificTokenType() override { return static_cast<int>(GetTokenType()); }
  bool MustSynch() override { return false; }
  CCommand* Clone(CString name) override
  {
    CNetHostCommand* copy = new CNetHostCommand(*this);
    copy->SetSessionName(name);
    return copy;
  }
  bool IsValid() override { return true; }
  bool IsAllowedFrom(uint32_t machine) override { return machine == HOST_MACHINE; }

private:
  int m_nValue = 0;
};
// KW_stop starts the game (it stops the setup), KW_quit ends it, KW_date is the tick.
constexpr int START_TOKEN = KW_stop;
constexpr int STOP_TOKEN = KW_quit;
constexpr int TICK_TOKEN = KW_date;

void RegisterCommands()
{
  CCommandFactory::AddPrototype(new CNetOrder());
  CCommandFactory::AddPrototype(new CNetHostCommand(TICK_TOKEN));
  CCommandFactory::AddPrototype(new CNetHostCommand(START_TOKEN));
  CCommandFactory::AddPrototype(new CNetHostCommand(STOP_TOKEN));
  AddTransferPrototypes();
}

// Counts the host's refusals and, with --log, writes every line to a file; with --timing, the
// session's timestamps to another.
class CPeerLogger : public CLogger
{
public:
  using CLogger::Log;
  CPeerLogger(char const* path, char const* timingPath)
    : m_pFile(path != nullptr ? std::fopen(path, "w") : nullptr),
      m_pTimingFile(timingPath != nullptr ? std::fopen(timingPath, "w") : nullptr)
  {
  }
  ~CPeerLogger() override
  {
    if (m_pFile != nullptr)
      std::fclose(m_pFile);
    if (m_pTimingFile != nullptr)
      std::fclose(m_pTimingFile);
  }
  void Log(int category, CString const&, int, CString const& text) override
  {
    if (category == LogCategory::SESSION_TIMING)
    {
      if (m_pTimingFile != nullptr)
        std::fputs(text.GetCharPtr(), m_pTimingFile);
      return;
    }
    std::string const line = text.GetString();
    if (line.find(" refused from machine ") != std::string::npos)
      ++m_nRefused;
    if (line.find("Out of order message") != std::string::npos)
      ++m_nOutOfOrder;
    if (m_pFile != nullptr)
    {
      std::fputs(line.c_str(), m_pFile);
      std::fflush(m_pFile);
    }
  }
  int m_nRefused = 0;
  int m_nOutOfOrder = 0;

private:
  FILE* m_pFile;
  FILE* m_pTimingFile;
};
CPeerLogger* g_pLogger = nullptr;

// --- options

struct SOptions
{
  std::string m_Mode;
  int m_nPort = GAME_PORT;
  int m_nClients = 0;
  int m_nOrders = 20;
  int m_nPerFrame = 1;
  long m_nBlobBytes = 0;
  bool m_bRepetitive = false;
  bool m_bBanFirst = false;
  bool m_bGameHost = false;
  double m_fServeSeconds = 0.0;
  std::string m_Name = "netpeer game";
  int m_nDataVersion = 1;
  bool m_bExpectFile = false;
  int m_nLeaveAfter = -1;
  double m_fWaitSeconds = 0.0;
  std::string m_SaveFolder = "/nonexistent-netpeer-folder";
  unsigned m_nSeed = 1;
  std::string m_Network = "127.0.0.";
  bool m_bSweep = false;
  std::string m_Log;
  std::string m_Timing;
};

bool ParseOptions(int argc, char** argv, SOptions& options)
{
  if (argc < 2)
    return false;
  options.m_Mode = argv[1];
  for (int i = 2; i < argc; ++i)
  {
    std::string const key = argv[i];
    auto next = [&](void) -> char const* { return i + 1 < argc ? argv[++i] : ""; };
    if (key == "--port")
      options.m_nPort = std::atoi(next());
    else if (key == "--clients")
      options.m_nClients = std::atoi(next());
    else if (key == "--orders")
      options.m_nOrders = std::atoi(next());
    else if (key == "--per-frame")
      options.m_nPerFrame = std::atoi(next());
    else if (key == "--blob-bytes")
      options.m_nBlobBytes = std::atol(next());
    else if (key == "--blob-repetitive")
      options.m_bRepetitive = true;
    else if (key == "--ban-first")
      options.m_bBanFirst = true;
    else if (key == "--game-host")
      options.m_bGameHost = true;
    else if (key == "--serve-seconds")
      options.m_fServeSeconds = std::atof(next());
    else if (key == "--name")
      options.m_Name = next();
    else if (key == "--data-version")
      options.m_nDataVersion = std::atoi(next());
    else if (key == "--expect-file")
      options.m_bExpectFile = true;
    else if (key == "--leave-after")
      options.m_nLeaveAfter = std::atoi(next());
    else if (key == "--wait-seconds")
      options.m_fWaitSeconds = std::atof(next());
    else if (key == "--save-folder")
      options.m_SaveFolder = next();
    else if (key == "--seed")
      options.m_nSeed = static_cast<unsigned>(std::atoi(next()));
    else if (key == "--network")
      options.m_Network = next();
    else if (key == "--sweep")
      options.m_bSweep = true;
    else if (key == "--log")
      options.m_Log = next();
    else if (key == "--timing")
      options.m_Timing = next();
    else
      return false;
  }
  return true;
}

CVersion MakeVersion(SOptions const& options)
{
  CVersion version(CString("netpeer"));
  version.SetExecutableValue(1);
  version.SetDataValue(options.m_nDataVersion);
  return version;
}

// A saved-game-like text of the given size: repetitive statements with varying numbers, so it
// compresses about as a real saved game does; repetitive, the numbers repeat every few lines
// and the text compresses to a small fraction.
CBlob MakeSaveGame(long bytes, bool repetitive)
{
  std::string text;
  text.reserve(static_cast<size_t>(bytes) + 256);
  std::mt19937 draw(12345);
  if (repetitive)
    draw = std::mt19937(1);
  int province = 1;
  while (static_cast<long>(text.size()) < bytes)
  {
    unsigned v[11];
    unsigned const limits[11] = {60, 12, 1000, 8, 1000, 40, 8, 12, 28, 60, 1};
    for (int i = 0; i < 11; ++i)
      v[i] = static_cast<unsigned>(draw() % limits[i]);
    char line[256];
    std::snprintf(line, sizeof(line),
                  "%d={\n\tname=\"Province %d\"\n\towner=\"C%02u\"\n\tbase_tax=%u.%03u\n\tmanpower=%u.%03u\n"
                  "\tculture=culture%u\n\treligion=religion%u\n\thistory={ 1453.%u.%u={ owner=\"C%02u\" } }\n}\n",
                  province, province, v[0], v[1], v[2], v[3], v[4], v[5], v[6], 1 + v[7], 1 + v[8], v[9]);
    text += line;
    ++province;
    if (repetitive && province % 16 == 0)
      draw = std::mt19937(1);
  }
  text.resize(static_cast<size_t>(bytes));
  CBlob blob;
  blob.Append(text.data(), static_cast<unsigned long>(text.size()));
  return blob;
}

void PrintResult(std::string const& fields)
{
  std::printf("RESULT %s digest=%016" PRIx64 " executed=%d ticks=%d refused=%d outoforder=%d", fields.c_str(),
              g_Game.m_nDigest, g_Game.m_nExecuted, g_Game.m_nTicks, g_pLogger ? g_pLogger->m_nRefused : 0,
              g_pLogger ? g_pLogger->m_nOutOfOrder : 0);
  for (auto const& [country, count] : g_Game.m_Orders)
    std::printf(" orders%d=%d", country, count);
  std::printf("\n");
  std::fflush(stdout);
}

class CJoinWatcher : public CSessionInfoObserver
{
public:
  explicit CJoinWatcher(CSession& session) : m_Session(session) {}
  void OnSessionChange(ESessionInfoType type) override
  {
    if (type == INFO_MACHINE_JOINED && !m_Session.GetConnectionList().IsEmpty())
      m_Joined.push_back(m_Session.GetConnectionList().GetTailData());
    if (type == INFO_SERVER_LOST)
      m_bServerLost = true;
  }
  CSession& m_Session;
  std::vector<uint32_t> m_Joined;
  bool m_bServerLost = false;
};

// --- host

int RunHost(SOptions const& options)
{
  std::unique_ptr<CSession> owned =
      options.m_bGameHost
          ? std::make_unique<CSession>(CSessionConfiguration(CString("LobbySession"), CString("127.0.0.1"), options.m_nPort,
                                                             CString(options.m_Name.c_str()), 0, SESSION_TYPE_GAME_HOST,
                                                             SESSION_BASIC_HOST, GAME_STATUS_OPEN, MakeVersion(options), false))
          : std::make_unique<CSession>(CString("game"), CString("127.0.0.1"), SESSION_BASIC_HOST, options.m_nPort,
                                       HOST_PEER_LIMIT, 0, 0, MakeVersion(options));
  CSession& session = *owned;
  CNetworkServer* server = dynamic_cast<CNetworkServer*>(session.GetServer());
  if (server == nullptr || !server->IsListening())
  {
    PrintResult("role=host listening=0");
    return 3;
  }
  CSessionConfiguration const& own = session.GetSessionConfiguration();
  session.GetSessionConfiguration() =
    CSessionConfiguration(own.GetSessionName(), own.GetAddressAsString(), own.GetPort(), CString(options.m_Name.c_str()),
                          own.GetAddress(), own.GetType(), own.GetBasicType(), GAME_STATUS_OPEN, own.GetVersion(), false);
  CSaveGameTransfer transfer(&session, CString(options.m_SaveFolder.c_str()));
  CJoinWatcher watcher(session);
  session.Attach(&watcher);
  CBlob saveGame;
  if (options.m_nBlobBytes > 0)
    saveGame = MakeSaveGame(options.m_nBlobBytes, options.m_bRepetitive);

  double const begin = Now();
  double startTime = 0.0;
  double stopTime = 0.0;
  bool startPosted = false;
  bool stopPosted = false;
  bool bannedOne = false;
  int posted = 0;
  int joins = 0;
  for (;;)
  {
    session.Update();
    std::vector<uint32_t> joined;
    joined.swap(watcher.m_Joined);
    for (uint32_t machine : joined)
    {
      ++joins;
      if (options.m_bBanFirst && !bannedOne)
      {
        bannedOne = true;
        session.BanUser(machine);
        session.KickUser(machine);
      }
      else if (saveGame.GetSize() > 0)
        transfer.SendFile(machine, CString(TRANSFER_NAME), saveGame);
    }
    double const now = Now();
    if (options.m_fServeSeconds > 0.0)
    {
      if (now - begin > options.m_fServeSeconds)
        break;
      continue;
    }
    if (now - begin > RUN_LIMIT_SECONDS)
    {
      PrintResult("role=host timeout=1");
      return 2;
    }
    if (!startPosted && static_cast<int>(g_Game.m_Ready.size()) >= options.m_nClients)
    {
      session.Post(new CNetHostCommand(START_TOKEN));
      startPosted = true;
    }
    if (g_Game.m_bStarted && !stopPosted)
    {
      if (startTime == 0.0)
        startTime = now;
      for (int i = 0; i < options.m_nPerFrame && posted < options.m_nOrders; ++i, ++posted)
        session.Post(new CNetOrder(HOST_MACHINE, 100000 + posted + 1));
      session.Post(new CNetHostCommand(TICK_TOKEN, session.GetTick()));
      bool complete = g_Game.m_Orders[HOST_MACHINE] >= options.m_nOrders;
      for (uint32_t machine : session.GetConnectionList())
        if (machine != HOST_MACHINE && g_Game.m_Orders[static_cast<int>(machine)] < options.m_nOrders)
          complete = false;
      if (complete)
      {
        session.Post(new CNetHostCommand(STOP_TOKEN));
        stopPosted = true;
      }
    }
    if (g_Game.m_bStopped)
    {
      if (stopTime == 0.0)
        stopTime = now;
      // The clients leave once they executed the stop.
      if (session.GetConnectionList().GetSize() <= 1 || now - stopTime > 5.0)
        break;
    }
  }
  session.Detach(&watcher);
  double const playSeconds = stopTime > startTime ? stopTime - startTime : 0.0;
  char fields[512];
  std::snprintf(fields, sizeof(fields),
                "role=host listening=1 joins=%d machines=%d play_seconds=%.3f rate=%.1f file_sum=%d file_bytes=%lu "
                "complete2=%d",
                joins, session.GetConnectionList().GetSize(), playSeconds,
                playSeconds > 0.0 ? g_Game.m_nExecuted / playSeconds : 0.0, CLargefileHandler::GetChecksum(saveGame),
                saveGame.GetSize(), transfer.IsComplete(2) ? 1 : 0);
  PrintResult(fields);
  session.Disconnect(0);
  return 0;
}

// --- joining machine

int RunJoin(SOptions const& options)
{
  if (options.m_fWaitSeconds > 0.0)
    Windows::Sleep(static_cast<Windows::DWORD>(options.m_fWaitSeconds * 1000.0));
  double const begin = Now();
  CSession session(CString("game"), CString("127.0.0.1"), SESSION_BASIC_CLIENT, options.m_nPort, 0, 0, 0,
                   MakeVersion(options));
  CSaveGameTransfer transfer(&session, CString(options.m_SaveFolder.c_str()));
  CJoinWatcher watcher(session);
  session.Attach(&watcher);
  auto finish = [&](char const* fields, int code) {
    session.Detach(&watcher);
    char line[512];
    std::snprintf(line, sizeof(line), "role=join machine=%u state=%d %s", session.GetInternalSessionID(),
                  static_cast<int>(session.GetState()), fields);
    PrintResult(line);
    return code;
  };

  int const type = session.CheckSessionType();
  if (session.GetState() == SESSION_BAD_VERSION)
    return finish("reason=version", 0);
  if (type == 0)
    return finish("reason=notype", 1);
  bool const connected = session.Connect(0);
  if (session.GetState() == SESSION_BANNED || session.GetState() == SESSION_BAD_VERSION)
    return finish("reason=refused", 0);
  if (session.GetState() == SESSION_KICKED)
    return finish("reason=kicked", 0);
  if (!connected)
    return finish("reason=connect", 1);
  session.RequestSynch();
  double const synched = Now();
  double joinedAt = options.m_bExpectFile ? 0.0 : synched;

  bool ready = false;
  bool fileOk = false;
  int32_t fileSum = 0;
  unsigned long fileBytes = 0;
  int posted = 0;
  int const machine = static_cast<int>(session.GetInternalSessionID());
  for (;;)
  {
    session.Update();
    if (session.GetState() == SESSION_KICKED)
      return finish("reason=kicked", 0);
    if (watcher.m_bServerLost)
      return finish("reason=lost", 1);
    if (Now() - begin > RUN_LIMIT_SECONDS)
      return finish("reason=timeout", 2);
    if (options.m_bExpectFile && joinedAt == 0.0 && transfer.IsReceived())
    {
      CBlob file;
      fileOk = transfer.GetReceivedFile(file);
      fileSum = CLargefileHandler::GetChecksum(file);
      fileBytes = file.GetSize();
      joinedAt = Now();
    }
    if (!ready && joinedAt != 0.0)
    {
      session.Post(new CNetOrder(machine, 0));
      ready = true;
    }
    int const toPost = options.m_nLeaveAfter >= 0 ? std::min(options.m_nOrders, options.m_nLeaveAfter) : options.m_nOrders;
    if (g_Game.m_bStarted && !g_Game.m_bStopped)
      for (int i = 0; i < options.m_nPerFrame && posted < toPost; ++i, ++posted)
        session.Post(new CNetOrder(machine, machine * 100000 + posted + 1));
    if (options.m_nLeaveAfter >= 0 && g_Game.m_bStarted && posted >= options.m_nLeaveAfter &&
        g_Game.m_Orders[machine] >= options.m_nLeaveAfter)
    {
      session.Disconnect(DISCONNECT_WAIT_MS);
      return finish("reason=left", 0);
    }
    if (g_Game.m_bStopped)
      break;
  }
  char fields[256];
  std::snprintf(fields, sizeof(fields), "reason=stopped join_seconds=%.3f synch_seconds=%.3f file_ok=%d file_sum=%d file_bytes=%lu",
                joinedAt - begin, synched - begin, fileOk ? 1 : 0, fileSum, fileBytes);
  int const code = finish(fields, 0);
  session.Disconnect(DISCONNECT_WAIT_MS);
  return code;
}

// --- a machine that sends garbage

// Waits up to the seconds for an event of the type from the peer; packets are handed to the
// callback (or dropped).
template <class F>
bool WaitFor(ENetHost* host, ENetPeer* peer, ENetEventType type, double seconds, F onPacket)
{
  double const until = Now() + seconds;
  ENetEvent event;
  while (Now() < until)
    while (enet_host_service(host, &event, 20) > 0)
    {
      if (event.type == ENET_EVENT_TYPE_RECEIVE)
      {
        onPacket(event);
        enet_packet_destroy(event.packet);
      }
      if (event.type == type && event.peer == peer)
        return true;
    }
  return false;
}

std::vector<unsigned char> RandomBytes(std::mt19937& draw, size_t size)
{
  std::vector<unsigned char> bytes(size);
  for (unsigned char& byte : bytes)
    byte = static_cast<unsigned char>(draw());
  return bytes;
}

int RunGarbage(SOptions const& options)
{
  std::mt19937 draw(options.m_nSeed);
  ENetHost* host = enet_host_create(nullptr, 4, 2, 0, 0);
  ENetAddress address;
  enet_address_set_host(&address, "127.0.0.1");
  address.port = static_cast<enet_uint16>(options.m_nPort);
  auto ignore = [](ENetEvent const&) {};
  auto connect = [&]() -> ENetPeer* {
    ENetPeer* peer = enet_host_connect(host, &address, 2, 0);
    return WaitFor(host, peer, ENET_EVENT_TYPE_CONNECT, 3.0, ignore) ? peer : nullptr;
  };

  // Commands from a machine never admitted: the host drops them and disconnects it.
  int refusedUnadmitted = 0;
  if (ENetPeer* peer = connect())
  {
    std::vector<unsigned char> const bytes = RandomBytes(draw, 64);
    SendPacket(peer, COMMAND_CHANNEL, bytes.data(), static_cast<uint32_t>(bytes.size()));
    refusedUnadmitted = WaitFor(host, peer, ENET_EVENT_TYPE_DISCONNECT, 3.0, ignore) ? 1 : 0;
  }
  // A truncated control message from a machine never admitted.
  int refusedShort = 0;
  if (ENetPeer* peer = connect())
  {
    unsigned char const truncated[3] = {8, 0, 0};
    SendPacket(peer, CONTROL_CHANNEL, truncated, sizeof(truncated));
    refusedShort = WaitFor(host, peer, ENET_EVENT_TYPE_DISCONNECT, 3.0, ignore) ? 1 : 0;
  }

  // Admitted, then garbage and commands this machine may not give.
  ENetPeer* peer = connect();
  if (peer == nullptr)
  {
    PrintResult("role=garbage admitted=0");
    return 1;
  }
  int machine = 0;
  bool gameState = false;
  int forgedEcho = 0;
  int ownEcho = 0;
  auto onPacket = [&](ENetEvent const& event) {
    SControlMessage message;
    if (event.channelID == CONTROL_CHANNEL &&
        ReadControlMessage(event.packet->data, static_cast<uint32_t>(event.packet->dataLength), message))
    {
      if (message.m_nType == CServer::MESSAGE_MACHINE_ID)
        machine = message.m_nValue;
      if (message.m_nType == CServer::MESSAGE_GAME_STATE)
        gameState = true;
    }
    if (event.channelID == COMMAND_CHANNEL)
    {
      CValueAssociativeArray<CString, void const*> context;
      CCommand* command = CServer::ReadCommand(event.packet->data, static_cast<uint32_t>(event.packet->dataLength),
                                               context, CString("game"));
      if (CNetOrder* order = dynamic_cast<CNetOrder*>(command))
      {
        if (order->GetValue() == 666)
          ++forgedEcho;
        if (order->GetValue() == 777 && order->GetCountry() == machine)
          ++ownEcho;
      }
      else if (dynamic_cast<CChunkReceived*>(command) != nullptr)
        ++forgedEcho;
      delete command;
    }
  };
  SendControlMessage(peer, CServer::MESSAGE_CONNECTION_REQUEST, 0);
  double const until = Now() + 5.0;
  while (!gameState && Now() < until)
    WaitFor(host, peer, ENET_EVENT_TYPE_NONE, 0.05, onPacket);

  // Random and truncated packets on both channels.
  for (int i = 0; i < 40; ++i)
  {
    std::vector<unsigned char> const bytes = RandomBytes(draw, 1 + draw() % 96);
    SendPacket(peer, i % 2 == 0 ? COMMAND_CHANNEL : CONTROL_CHANNEL, bytes.data(), static_cast<uint32_t>(bytes.size()));
  }
  unsigned char const truncated[5] = {2, 0, 0, 0, 9};
  SendPacket(peer, CONTROL_CHANNEL, truncated, sizeof(truncated));
  // A well-formed command cut short.
  {
    CNetOrder order(machine, 5);
    order.SetIdentity(2);
    CBlob* blob = CServer::SerializeCommand(order);
    SendPacket(peer, COMMAND_CHANNEL, blob->GetData(), static_cast<uint32_t>(blob->GetSize() / 2));
    delete blob;
  }
  // Commands for the host's country, the host's tick and stop, another machine's acknowledgement.
  uint32_t identity = 2;
  std::vector<CCommand*> forged;
  forged.push_back(new CNetOrder(static_cast<int>(HOST_MACHINE), 666));
  forged.push_back(new CNetHostCommand(TICK_TOKEN, 666));
  forged.push_back(new CNetHostCommand(STOP_TOKEN, 666));
  forged.push_back(new CChunkReceived(static_cast<int>(HOST_MACHINE), 1.0f, true));
  forged.push_back(new CNetOrder(machine, 777));
  for (CCommand* command : forged)
  {
    command->SetIdentity(identity++);
    CBlob* blob = CServer::SerializeCommand(*command);
    SendPacket(peer, COMMAND_CHANNEL, blob->GetData(), static_cast<uint32_t>(blob->GetSize()));
    delete blob;
    delete command;
  }
  double const echoUntil = Now() + 3.0;
  while (ownEcho == 0 && Now() < echoUntil)
    WaitFor(host, peer, ENET_EVENT_TYPE_NONE, 0.05, onPacket);
  WaitFor(host, peer, ENET_EVENT_TYPE_NONE, 0.3, onPacket);

  enet_peer_disconnect(peer, 0);
  WaitFor(host, peer, ENET_EVENT_TYPE_DISCONNECT, 3.0, ignore);
  enet_host_destroy(host);
  char fields[256];
  std::snprintf(fields, sizeof(fields),
                "role=garbage admitted=%d machine=%d refused_unadmitted=%d refused_short=%d own_echo=%d forged_echo=%d",
                gameState ? 1 : 0, machine, refusedUnadmitted, refusedShort, ownEcho, forgedEcho);
  PrintResult(fields);
  return 0;
}

// --- scanning machine

int RunScan(SOptions const& options)
{
  SetLocalGamesNetwork(CString(options.m_Network.c_str()));
  CSession session(CString("scan"), CString("127.0.0.1"), SESSION_BASIC_CLIENT, options.m_nPort, 0, 0, 0,
                   MakeVersion(options));
  std::string names;
  int found = 0;
  int status = 0;
  if (options.m_bSweep)
  {
    CArray<CSessionConfiguration> games = session.GetServer()->GetLocalGames();
    found = games.GetSize();
    for (int i = 0; i < games.GetSize(); ++i)
    {
      names += std::string(names.empty() ? "" : ",") + games[i].GetName().GetString();
      status = games[i].GetStatus();
    }
  }
  else
  {
    session.StartLocalGamesCheck(SESSION_TYPE_HOST);
    double const until = Now() + 15.0;
    CList<CSessionConfiguration> games;
    while (Now() < until && games.IsEmpty())
      games = session.CheckLocalGames();
    found = games.GetSize();
    for (CSessionConfiguration const& game : games)
    {
      names += std::string(names.empty() ? "" : ",") + game.GetName().GetString() + "@" +
               game.GetAddressAsString().GetString();
      status = game.GetStatus();
    }
    session.StopLocalGamesCheck();
  }
  for (char& c : names)
    if (c == ' ')
      c = '_';
  char fields[512];
  std::snprintf(fields, sizeof(fields), "role=scan found=%d status=%d games=%s", found, status,
                names.empty() ? "-" : names.c_str());
  PrintResult(fields);
  return 0;
}
}

namespace
{
SProgramUsage const kUsage{
    "netpeer",
    {"netpeer host|join|garbage|scan --port P [options]"},
    {{"--port", "P", "the session's port on 127.0.0.1"},
     {"--clients", "K", "host: the joining machines it waits for"},
     {"--orders", "N", "the orders each machine posts"},
     {"--per-frame", "B", "orders posted a frame"},
     {"--blob-bytes", "S", "host: a large transfer of S bytes to every machine"},
     {"--blob-repetitive", "", "host: the transfer's bytes repeat"},
     {"--ban-first", "", "host: ban the first machine that joins"},
     {"--game-host", "", "host: answer as a hosted game of the game's menu"},
     {"--serve-seconds", "T", "host: serve the session T seconds"},
     {"--name", "NAME", "the machine's name"},
     {"--data-version", "V", "the data version it announces"},
     {"--expect-file", "", "join: wait for the host's file"},
     {"--leave-after", "M", "join: leave after M orders"},
     {"--wait-seconds", "T", "join: wait T seconds before joining"},
     {"--save-folder", "DIR", "join: where received saved games go"},
     {"--seed", "S", "garbage: the generator's seed"},
     {"--network", "PREFIX", "scan: the network probed (127.0.0. by default)"},
     {"--sweep", "", "scan: probe every address of the network"},
     {"--log", "FILE", "every log line to the file"},
     {"--timing", "FILE", "the session's timestamps to the file"},
     {"--help", "", "print this and exit"}}};
} // namespace

int main(int argc, char** argv)
{
  if (int const status = CheckProgramOptions(argc, argv, kUsage); status >= 0)
    return status;
  SOptions options;
  if (!ParseOptions(argc, argv, options))
  {
    std::fprintf(stderr, "usage: netpeer host|join|garbage|scan --port P [options]\n");
    return 64;
  }
  g_pLogger = new CPeerLogger(options.m_Log.empty() ? nullptr : options.m_Log.c_str(),
                              options.m_Timing.empty() ? nullptr : options.m_Timing.c_str());
  SetSessionTiming(!options.m_Timing.empty());
  CLogger::SetInstance(g_pLogger);
  CReferenceObject::TotalInit(0, 1);
  RegisterCommands();
  RegisterNetworkTransports();
  int code = 64;
  if (options.m_Mode == "host")
    code = RunHost(options);
  else if (options.m_Mode == "join")
    code = RunJoin(options);
  else if (options.m_Mode == "garbage")
    code = RunGarbage(options);
  else if (options.m_Mode == "scan")
    code = RunScan(options);
  DeInitOrders();
  CLogger::SetInstance(nullptr);
  return code;
}
