// The tools' tests start the programs through the shell and read what they print: a run's
// output (both streams) and exit status, several runs side by side, the files they write,
// and a loopback port for network games.
#pragma once

#include <cstdio>
#include <string>

struct SToolRun
{
  int nStatus = -1;
  std::string Output;
};

// Starts the command line, its error stream joined to its output; null when it cannot start.
FILE* StartTool(std::string const& command);
// Everything the started command prints, and its exit status once it ends (-1 when it did not
// exit by itself).
SToolRun FinishTool(FILE* pipe);
SToolRun RunTool(std::string const& command);

std::string FileContents(std::string const& path);
// A saved game without the line that says whose game it is, as each machine of a network
// game writes it.
std::string UnplayedSave(std::string text);

// A UDP port of 127.0.0.1 that nothing holds now, as the system hands one out; 0 when none.
int FreeLoopbackPort();
