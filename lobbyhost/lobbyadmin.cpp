// lobbyadmin: the operator's accounts of a lobby host's database.
//
//   lobbyadmin --config FILE add-user NAME [--type administrator|staff]
//   lobbyadmin --config FILE set-password NAME
//   lobbyadmin --config FILE release-host NAME
//
// The password is read as one line on standard input and never printed; only its digest forms
// are stored.

#include <cstdio>
#include <cstring>
#include <iostream>
#include <string>

#include <termios.h>
#include <unistd.h>

#include "engine/foundation/exception.h"
#include "engine/foundation/programusage.h"
#include "engine/lobby/lobbydatabase.h"
#include "engine/lobby/lobbytables.h"
#include "engine/lobby/metaserverapplication.h"
#include "engine/lobby/metaserverconfiguration.h"
#include "lobbyhost/hostconfiguration.h"
#include "lobbyhost/lobbyaccounts.h"
#include "lobbyhost/lobbyschema.h"

namespace
{
SProgramUsage const kUsage{
  "lobbyadmin",
  {"lobbyadmin --config FILE add-user NAME [--type administrator|staff]",
   "lobbyadmin --config FILE set-password NAME", "lobbyadmin --config FILE release-host NAME"},
  {{"--config", "FILE", "the lobby host's configuration (its database and game)"},
   {"--type", "TYPE", "add-user: administrator or staff (default: an ordinary account)"},
   {"--help", "", "print this and exit"}}};

// One line of standard input, without echo when it is a terminal.
bool ReadPassword(std::string& password)
{
  // With piped input nothing is prompted and no terminal mode is touched, so a script can feed the
  // password.
  bool const terminal = isatty(STDIN_FILENO) != 0;
  termios saved{};
  if (terminal)
  {
    std::fprintf(stderr, "password: ");
    tcgetattr(STDIN_FILENO, &saved);
    termios quiet = saved;
    // Only the echo bit is cleared; the other modes stay as they were, so line editing still works
    // while typing.
    quiet.c_lflag &= static_cast<tcflag_t>(~ECHO);
    tcsetattr(STDIN_FILENO, TCSANOW, &quiet);
  }
  // An empty line reads as an empty password, and a last line without a newline is still taken.
  // The read fails when the input ends before its first character.
  bool const read = static_cast<bool>(std::getline(std::cin, password));
  if (terminal)
  {
    // Done whether or not the read worked, because the mode belongs to the terminal and would
    // outlast the program. The newline replaces the Enter that was not echoed.
    tcsetattr(STDIN_FILENO, TCSANOW, &saved);
    std::fprintf(stderr, "\n");
  }
  // getline drops only the '\n', so a line "secret\r\n" arrives as "secret\r". Left in, the '\r'
  // would become part of the digest and the typed password would not match it.
  if (!password.empty() && password.back() == '\r')
    password.pop_back();
  return read;
}

int Fail(std::string const& message)
{
  std::fprintf(stderr, "lobbyadmin: %s\n", message.c_str());
  return 1;
}

int Main(int argc, char** argv)
{
  // The first bare word becomes the command and the second the name, wherever the options stand; a
  // third is refused. An option that lacks its value at the end of the line falls through to the
  // same usage error.
  std::string configPath, command, name, type;
  bool typeGiven = false;
  for (int i = 1; i < argc; ++i)
  {
    std::string const argument = argv[i];
    if (argument == "--config" && i + 1 < argc)
      configPath = argv[++i];
    else if (argument == "--type" && i + 1 < argc)
    {
      type = argv[++i];
      // Kept apart from the text, so that an empty TYPE is refused below instead of passing as no
      // type at all.
      typeGiven = true;
    }
    else if (command.empty() && argument.rfind("--", 0) != 0)
      command = argument;
    else if (name.empty() && argument.rfind("--", 0) != 0)
      name = argument;
    else
      return ProgramUsageError(kUsage, "unexpected argument " + argument);
  }
  if (configPath.empty())
    return ProgramUsageError(kUsage, "--config FILE is needed");
  if (command != "add-user" && command != "set-password" && command != "release-host")
    return ProgramUsageError(kUsage, command.empty() ? "a command is needed" : "unknown command " + command);
  if (name.empty())
    return ProgramUsageError(kUsage, "a NAME is needed");
  if (typeGiven && (command != "add-user" || (type != "administrator" && type != "staff")))
    return ProgramUsageError(kUsage, "--type is administrator or staff, for add-user");

  CMetaserverConfiguration& config = *CMetaServerApplication::GetConfig();
  std::string error;
  if (!LoadHostConfiguration(configPath, config, error))
    return Fail(error);
  try
  {
    std::unique_ptr<CLobbyDatabase> database = OpenLobbyDatabase(config.GetDatabase());
    // Checked before the password is asked for, so a database without its tables is reported at
    // once.
    CString const missing = LobbySchema::FindMissingTable(*database, config.GetGame());
    if (!missing.IsEmpty())
      return Fail("table " + missing.GetStdString() + " missing (run lobbyhost --init-db)");
    // NAME is a lobby host here, not an account, and this branch leaves before any password is
    // read.
    if (command == "release-host")
    {
      CMetaServerApplication::ReleaseHost(*database, config.GetGame(), CString(name));
      std::printf("lobbyadmin: accounts of host %s released\n", name.c_str());
      return 0;
    }
    std::string password;
    if (!ReadPassword(password))
      return Fail("no password on standard input");
    // Without --type the text is empty. The administrator text is a constant, while the staff text
    // comes from the configuration, so the same option can store different texts under different
    // configurations.
    CString const typeText = !typeGiven ? CString()
                             : type == "administrator" ? CString(LobbyTables::ADMINISTRATOR_TYPE)
                                                       : config.GetStaffType();
    std::string const refused = command == "add-user"
                                  ? LobbyAccounts::AddUser(*database, config.GetGame(), CString(name),
                                                           CString(password), typeText)
                                  : LobbyAccounts::SetPassword(*database, config.GetGame(), CString(name),
                                                               CString(password));
    if (!refused.empty())
      return Fail(name + " refused: " + refused);
    std::printf("lobbyadmin: %s %s\n", name.c_str(), command == "add-user" ? "added" : "has a new password");
    return 0;
  }
  catch (CDatabaseException const& exception)
  {
    return Fail(exception.GetDescription().GetStdString());
  }
}
}

int main(int argc, char** argv)
{
  // A negative status means carry on; 0 or more is the exit code of a run that ends here.
  if (int const status = CheckProgramOptions(argc, argv, kUsage); status >= 0)
    return status;
  int const status = Main(argc, argv);
  // Main has returned by now, so its database is already closed when the configuration goes.
  ReleaseHostConfiguration(*CMetaServerApplication::GetConfig());
  return status;
}
