// The developer tool's subcommands. Each subcommand lives in a file of its own and registers
// itself at start-up with a static DevCommand, so adding one touches no other file:
//
//   static DevCommand s_Rules("rules", "load the rule files and print them", &RunRules);
//
// A subcommand gets the arguments after its name and returns the process's exit status
// (0 done, 1 failed, 2 bad command line).
#pragma once

#include <string>
#include <vector>

using DevCommandFunction = int (*)(std::vector<std::string> const& arguments);

struct DevCommand
{
  DevCommand(char const* name, char const* summary, DevCommandFunction run);

  char const* m_Name;     // the word after "devtool"
  char const* m_Summary;  // one line for the usage text
  DevCommandFunction m_Run;
};

// The data folder of the source tree, for subcommands given no folder.
char const* DevDefaultDataFolder();
