// lobbypeer: a headless client of a lobby host, for tests and for operators.
//
//   lobbypeer probe --address A --port P [--data-version V] [--data-folder D]
//
// probe asks the host for its version and type as the game's menu does and prints one line
// "RESULT type T version NAME state S": the type the host answered (4 for a lobby host), the
// host's version name when it differs from this client's (else this client's), and the
// session state (10 when the versions differ). The client's version is the game's over the data
// folder, its data value replaced by V when given.

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/foundation/programusage.h"
#include "engine/foundation/referenceobject.h"
#include "engine/foundation/system.h"
#include "engine/frame/directorysettings.h"
#include "engine/frame/platformsystem.h"
#include "engine/frame/version.h"
#include "engine/session/enetinit.h"
#include "engine/session/session.h"
#include "game/state/gameversion.h"

namespace
{
SProgramUsage const kUsage{"lobbypeer",
                           {"lobbypeer probe --address A --port P [--data-version V] [--data-folder D]"},
                           {{"--address", "A", "the lobby host's address"},
                            {"--port", "P", "its port (the game connects to 1636)"},
                            {"--data-version", "V", "announce this data value instead of the data folder's"},
                            {"--data-folder", "D", "the game's data folder (default: the tree's data)"},
                            {"--help", "", "print this and exit"}}};

CVersion ClientVersion(std::string const& folder)
{
  CVersion version{CString(GAME_VERSION_NAME)};
  std::error_code failure;
  std::filesystem::path const here = std::filesystem::current_path(failure);
  std::filesystem::current_path(folder, failure);
  if (failure)
    return version;
  if (dynamic_cast<CMSWIN_DX_System*>(CSystem::AccessInstance()) == nullptr)
  {
    CSystem::Destroy();
    CSystem::SetInstance(new CMSWIN_DX_System);
  }
  if (CDirectorySettings::AccessInstance() == nullptr)
    CDirectorySettings::Init();
  AddGameDataChecksum(version);
  CDirectorySettings::Deinit();
  CSystem::Destroy();
  std::filesystem::current_path(here, failure);
  return version;
}
}

int main(int argc, char** argv)
{
  if (int const status = CheckProgramOptions(argc, argv, kUsage); status >= 0)
    return status;
  if (argc < 2 || std::string(argv[1]) != "probe")
    return ProgramUsageError(kUsage, "a mode is needed: probe");
  std::string address = "127.0.0.1", folder = LOBBYPEER_DEFAULT_FOLDER;
  int port = LOBBY_PORT;
  bool dataGiven = false;
  long dataValue = 0;
  for (int i = 2; i < argc; ++i)
  {
    std::string const argument = argv[i];
    if (i + 1 >= argc)
      return ProgramUsageError(kUsage, "option " + argument + " needs a value");
    std::string const value = argv[++i];
    if (argument == "--address")
      address = value;
    else if (argument == "--port")
      port = std::atoi(value.c_str());
    else if (argument == "--data-version")
    {
      dataGiven = true;
      dataValue = std::strtol(value.c_str(), nullptr, 10);
    }
    else if (argument == "--data-folder")
      folder = value;
    else
      return ProgramUsageError(kUsage, "unknown option " + argument);
  }
  if (port < 1 || port > 65535)
    return ProgramUsageError(kUsage, "--port is 1 to 65535");

  CVersion version = ClientVersion(folder);
  if (dataGiven)
    version.SetDataValue(static_cast<int32_t>(dataValue));
  CReferenceObject::TotalInit(0, 1);
  RegisterNetworkTransports();
  int type = 0;
  CString name;
  int state = 0;
  {
    CSession session(CString("lobbyprobe"), CString(address.c_str()), SESSION_BASIC_CLIENT, port, 0, 0, 0, version);
    type = session.CheckSessionType();
    state = session.GetState();
    name = state == SESSION_BAD_VERSION ? session.GetBadVersion().GetName() : version.GetName();
  }
  CSystem::Destroy();
  std::printf("RESULT type %d version %s state %d\n", type, name.GetCharPtr(), state);
  return type == 0 ? 1 : 0;
}
