// Runs the build's programs from the tools' tests, as a player or modder would start them, and
// reads what they print and write.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

struct SRun
{
  int nStatus = -1;   // exit status of the program, -1 when it did not exit normally
  std::string Output; // standard output and error together

  // The line that begins with the word, without it; empty when there is none.
  std::string Line(std::string const& word) const;
};

// A shell command started, its error stream joined to its output; null when it cannot start.
FILE* StartCommand(std::string const& command);
// Everything the started command prints, and how it ended.
SRun FinishCommand(FILE* pipe);
// A shell command, both of its streams read.
SRun RunCommand(std::string const& command);
// A program of the build, by its path below the build folder ("/tools/datacheck").
SRun RunProgram(std::string const& program, std::string const& arguments);
SRun Headless(std::string const& arguments);
SRun Devtool(std::string const& arguments);

// The bytes of a file; empty when it cannot be read.
std::string Contents(std::string const& path);
std::vector<std::string> Lines(std::string const& text);
// A saved game without the line that says whose game it is, as each machine of a network
// game writes it.
std::string UnplayedSave(std::string text);

// A UDP port of 127.0.0.1 that nothing holds now, as the system hands one out; 0 when none.
int FreeLoopbackPort();
