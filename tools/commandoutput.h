#pragma once
// What a shell command writes to its standard output, read whole: empty when it cannot start.
// For the tools and tests that ask the display's helpers (xdotool) about a window.
#include <cstdio>
#include <string>

inline std::string CommandOutput(std::string const& command)
{
  std::string out;
  if (std::FILE* pipe = popen(command.c_str(), "r"))
  {
    char buffer[256];
    while (std::fgets(buffer, sizeof buffer, pipe))
      out += buffer;
    pclose(pipe);
  }
  return out;
}
