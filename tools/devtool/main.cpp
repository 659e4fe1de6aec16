// devtool: the project's developer tool. Prints the usage with every subcommand registered.
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "engine/foundation/programusage.h"
#include "tools/devtool/devcommand.h"

namespace {

// Filled by the static DevCommand objects before main runs; a function-local static so the
// order in which the files' statics are made does not matter.
std::vector<DevCommand const*>& Commands()
{
  static std::vector<DevCommand const*> commands;
  return commands;
}

// The subcommands take the place of options in the shared usage text.
SProgramUsage MakeUsage()
{
  SProgramUsage usage{"devtool", {"devtool <subcommand> [arguments]", "devtool --help"}, {}};
  for (DevCommand const* command : Commands())
    usage.options.push_back({command->m_Name, "", command->m_Summary});
  usage.options.push_back({"--help", "", "print this and exit"});
  return usage;
}

int Usage()
{
  PrintProgramUsage(stderr, MakeUsage());
  return 2;
}

}  // namespace

DevCommand::DevCommand(char const* name, char const* summary, DevCommandFunction run)
  : m_Name(name), m_Summary(summary), m_Run(run)
{
  Commands().push_back(this);
}

char const* DevDefaultDataFolder()
{
#ifdef DEVTOOL_DEFAULT_FOLDER
  return DEVTOOL_DEFAULT_FOLDER;
#else
  return "data";
#endif
}

int main(int argc, char** argv)
{
  if (argc < 2)
    return Usage();
  if (IsProgramHelp(argv[1]))
  {
    PrintProgramUsage(stdout, MakeUsage());
    return 0;
  }
  if (argv[1][0] == '-')
    return ProgramUsageError(MakeUsage(), std::string("unknown option ") + argv[1]);
  for (DevCommand const* command : Commands())
  {
    if (std::strcmp(command->m_Name, argv[1]) == 0)
      return command->m_Run(std::vector<std::string>(argv + 2, argv + argc));
  }
  std::fprintf(stderr, "devtool: unknown subcommand '%s'\n", argv[1]);
  return Usage();
}
