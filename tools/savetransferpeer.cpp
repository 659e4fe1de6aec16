// A headless machine of the setup page's saved-game transfer on 127.0.0.1: the sample world is
// loaded as the game's program loads it, then the machine hosts or joins a session and moves a
// saved game the way the setup page does (game/state/savetransfersteps.h).
//
//   savetransferpeer --host PORT --players N --save-folder DIR --send NAME
//                    [--announce NAME] [--flip-byte K] [--seconds S] [world] [data folder]
//   savetransferpeer --join PORT --save-folder DIR [--seconds S] [world] [data folder]
// world: --generate COUNTRIES PROVINCES loads a generated world in place of the data folder's.
//
// The host waits until N machines have joined, reads NAME from its save folder, sends it to
// every joined machine (under the name --announce gives, if any; --flip-byte changes byte K of
// the compressed stream, a test seam), and loads it once each has reported done. A joining
// machine loads what arrives, or its own identical copy, and keeps serving its session until
// the host leaves. Each machine prints what it showed and its result:
//   message KEY            a text the setup page would show
//   chunks N               chunks this machine received (joined machine)
//   result STEP digest D   STEP is LOADED, LOADED_LOCAL, FAILED or TIMEOUT; D the state digest
//   timing pack P send S peak_kb K   the host: seconds to compress, seconds from the send to
//                          its own load, and the process's peak memory
// Exit status 0 after a result, 1 when the world cannot be loaded, 2 for a bad command line.

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>

#include <sys/resource.h>

#include "engine/foundation/blob.h"
#include "engine/foundation/random.h"
#include "engine/frame/version.h"
#include "engine/session/enetinit.h"
#include "engine/session/savegametransfer.h"
#include "engine/session/session.h"
#include "game/state/gamestate.h"
#include "game/state/savetransfersteps.h"
#include "game/state/statedigest.h"
#include "tools/headless/headlessgame.h"
#include "engine/foundation/programusage.h"

#ifndef SAVETRANSFERPEER_DEFAULT_FOLDER
#define SAVETRANSFERPEER_DEFAULT_FOLDER "data"
#endif

namespace
{
double g_fRunLimit = 60.0;

struct SPeerOptions
{
  int hostPort = 0;
  int joinPort = 0;
  int players = 1;
  int flipByte = -1;
  std::string folder;
  std::string send;
  std::string announce;
};

double Now()
{
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

void Print(std::string const& line)
{
  std::printf("%s\n", line.c_str());
  std::fflush(stdout);
}

char const* StepName(ESaveStep step)
{
  switch (step)
  {
  case ESaveStep::LOADED:
    return "LOADED";
  case ESaveStep::LOADED_LOCAL:
    return "LOADED_LOCAL";
  case ESaveStep::FAILED:
    return "FAILED";
  default:
    return "WAITING";
  }
}

void Result(char const* step)
{
  char digest[16];
  std::snprintf(digest, sizeof digest, "%08x", GameStateDigest(CCurrentGameState::AccessInstance()));
  Print(std::string("result ") + step + " digest " + digest);
}

// One pass of the session, with the generator allowed as the game's frame allows it.
void Serve(CSession& session)
{
  CRandom::SetForBidden(false);
  session.Update();
  CRandom::SetForBidden(true);
  std::this_thread::sleep_for(std::chrono::milliseconds(2));
}

int RunHost(SPeerOptions const& options)
{
  CSession session(CString("LobbySession"), CString("127.0.0.1"), SESSION_BASIC_HOST, options.hostPort, 16, 0, 0,
                   CVersion(""));
  CSaveGameTransfer transfer(&session, CString(options.folder.c_str()));
  double const begin = Now();
  CList<int> machines;
  while (machines.GetSize() < options.players)
  {
    Serve(session);
    machines.RemoveAll();
    for (uint32_t machine : session.GetConnectionList())
      if (machine != session.GetInternalSessionID())
        machines.Append(static_cast<int>(machine));
    if (Now() - begin > g_fRunLimit)
    {
      Result("TIMEOUT");
      return 0;
    }
  }
  CBlob save;
  if (!CSaveGameTransfer::ReadFile(transfer.GetPath(CString(options.send.c_str())), save))
  {
    Print("message LOAD_GAME_FAILED");
    Result("FAILED");
    return 0;
  }
  CString const name(options.announce.empty() ? options.send.c_str() : options.announce.c_str());
  double const sendBegin = Now();
  double packSeconds = 0.0;
  {
    CBlob packed;
    CSaveGameTransfer::Pack(save, packed);
    packSeconds = Now() - sendBegin;
  }
  double const sendStart = Now();
  bool sent = false;
  if (options.flipByte >= 0)
  {
    CBlob packed;
    sent = CSaveGameTransfer::Pack(save, packed) && static_cast<unsigned long>(options.flipByte) < packed.GetSize();
    if (sent)
    {
      packed.GetData()[options.flipByte] ^= 0x10;
      for (int machine : machines)
        transfer.SendPacked(static_cast<uint32_t>(machine), name, CLargefileHandler::GetChecksum(save), packed);
    }
  }
  else
    sent = SendSave(transfer, name, save, machines);
  if (!sent)
  {
    Print("message COMPRESS_ERROR");
    Result("FAILED");
    return 0;
  }
  Print("message TRANSERING_SAVE");
  for (;;)
  {
    Serve(session);
    ESaveStep const step = HostSaveStep(transfer, machines, save);
    if (step != ESaveStep::WAITING)
    {
      for (int machine : machines)
        Print("progress " + std::to_string(machine) + " " + SaveProgressText(transfer, machine).GetStdString());
      if (step == ESaveStep::LOADED)
      {
        Print("message SAVE_TRANSFER_DONE");
        Print("message SAVE_LOADED");
      }
      rusage usage{};
      getrusage(RUSAGE_SELF, &usage);
      char timing[128];
      std::snprintf(timing, sizeof timing, "timing pack %.3f send %.3f peak_kb %ld", packSeconds, Now() - sendStart,
                    usage.ru_maxrss);
      Print(timing);
      Result(StepName(step));
      break;
    }
    if (Now() - begin > g_fRunLimit)
    {
      for (int machine : machines)
        Print("progress " + std::to_string(machine) + " " + SaveProgressText(transfer, machine).GetStdString());
      Result("TIMEOUT");
      break;
    }
  }
  session.Disconnect(3000);
  return 0;
}

int RunJoin(SPeerOptions const& options)
{
  CSession session(CString("LobbySession"), CString("127.0.0.1"), SESSION_BASIC_CLIENT, options.joinPort, 0, 0, 0,
                   CVersion(""));
  CSaveGameTransfer transfer(&session, CString(options.folder.c_str()));
  double const begin = Now();
  // The host may still be loading its world: asked again until it answers.
  int type = session.CheckSessionType();
  while (type == 0 && Now() - begin < g_fRunLimit)
  {
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    type = session.CheckSessionType();
  }
  if (type == 0 || !session.Connect(0))
  {
    Result("TIMEOUT");
    return 0;
  }
  session.RequestSynch();
  bool told = false;
  bool done = false;
  double doneAt = 0.0;
  int chunks = 0;
  while (Now() - begin < g_fRunLimit)
  {
    Serve(session);
    // Once loaded, the machine serves until the host has left (its report must reach it).
    if (done && ((session.GetState() != SESSION_RUNNING && session.GetState() != SESSION_CONNECTED) ||
                 Now() - doneAt > 3.0))
      break;
    if (CLargefileHandler const* handler = transfer.GetReceiver())
    {
      chunks = handler->GetHandledChunks() > chunks && !transfer.IsLocalCopy() ? handler->GetHandledChunks() : chunks;
      if (!told)
        Print(transfer.IsLocalCopy() ? "message LOADING_LOCAL_SAVE" : "message TRANSERING_SAVE");
      told = true;
    }
    if (done)
      continue;
    ESaveStep const step = JoinedSaveStep(transfer);
    if (step == ESaveStep::WAITING)
      continue;
    Print("chunks " + std::to_string(chunks));
    Print(step == ESaveStep::LOADED ? "message SAVE_TRANSFER_DONE"
                                    : step == ESaveStep::FAILED ? "message LOAD_GAME_FAILED" : "message SAVE_LOADED");
    Result(StepName(step));
    done = true;
    doneAt = Now();
  }
  if (!done)
  {
    Print("chunks " + std::to_string(chunks));
    Result("TIMEOUT");
  }
  session.Disconnect(3000);
  return 0;
}

bool Number(char const* text, int& value)
{
  char* end = nullptr;
  long const read = std::strtol(text, &end, 10);
  if (end == text || *end != '\0')
    return false;
  value = static_cast<int>(read);
  return true;
}
} // namespace

namespace
{
SProgramUsage const kUsage{
    "savetransferpeer",
    {"savetransferpeer --host PORT --players N --save-folder DIR --send NAME [--announce NAME] [--flip-byte K] "
     "[--seconds S] [--generate COUNTRIES PROVINCES] [data folder]",
     "savetransferpeer --join PORT --save-folder DIR [--seconds S] [--generate COUNTRIES PROVINCES] [data folder]"},
    {{"--host", "PORT", "host the session on 127.0.0.1"},
     {"--join", "PORT", "join the session at the port"},
     {"--players", "N", "host: the machines it waits for"},
     {"--save-folder", "DIR", "the folder saved games are read from and written to"},
     {"--send", "NAME", "host: the saved game sent"},
     {"--announce", "NAME", "host: the name the saved game is sent under"},
     {"--flip-byte", "K", "host: change byte K of the compressed stream (a test seam)"},
     {"--seconds", "S", "end with TIMEOUT after S seconds"},
     {"--generate", "COUNTRIES PROVINCES", "a generated world in place of the data folder's"},
     {"--help", "", "print this and exit"}}};
} // namespace

int main(int argc, char** argv)
{
  if (int const status = CheckProgramOptions(argc, argv, kUsage); status >= 0)
    return status;
  SPeerOptions options;
  SHeadlessOptions world;
  world.dataFolder = SAVETRANSFERPEER_DEFAULT_FOLDER;
  for (int i = 1; i < argc; ++i)
  {
    std::string const arg = argv[i];
    bool const hasValue = i + 1 < argc;
    bool ok = true;
    if (arg == "--host" && hasValue)
      ok = Number(argv[++i], options.hostPort);
    else if (arg == "--join" && hasValue)
      ok = Number(argv[++i], options.joinPort);
    else if (arg == "--players" && hasValue)
      ok = Number(argv[++i], options.players);
    else if (arg == "--flip-byte" && hasValue)
      ok = Number(argv[++i], options.flipByte);
    else if (arg == "--seconds" && hasValue)
    {
      int seconds = 0;
      ok = Number(argv[++i], seconds) && seconds > 0;
      g_fRunLimit = seconds;
    }
    else if (arg == "--generate" && i + 2 < argc)
      ok = Number(argv[++i], world.generatedCountries) && Number(argv[++i], world.generatedProvinces);
    else if (arg == "--save-folder" && hasValue)
      options.folder = argv[++i];
    else if (arg == "--send" && hasValue)
      options.send = argv[++i];
    else if (arg == "--announce" && hasValue)
      options.announce = argv[++i];
    else if (!arg.empty() && arg[0] != '-')
      world.dataFolder = arg;
    else
      ok = false;
    if (!ok)
    {
      return ProgramUsageError(kUsage, std::string("a bad or incomplete option ") + arg);
    }
  }
  if ((options.hostPort > 0) == (options.joinPort > 0) || options.folder.empty() ||
      (options.hostPort > 0 && options.send.empty()))
  {
    std::fprintf(stderr, "savetransferpeer: one of --host and --join, with a save folder\n");
    return 2;
  }
  CHeadlessGame game(world);
  if (!game.Start())
  {
    std::fprintf(stderr, "savetransferpeer: %s\n", game.Error().c_str());
    return 1;
  }
  RegisterNetworkTransports();
  return options.hostPort > 0 ? RunHost(options) : RunJoin(options);
}
