#include "toolrun.h"

#include <sys/wait.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <sstream>

std::string SRun::Line(std::string const& word) const
{
  std::istringstream in(Output);
  for (std::string line; std::getline(in, line);)
    if (line.rfind(word + " ", 0) == 0)
      return line.substr(word.size() + 1);
  return std::string();
}

SRun RunCommand(std::string const& command)
{
  SRun run;
  FILE* pipe = popen((command + " 2>&1").c_str(), "r");
  if (pipe == nullptr)
    return run;
  char buffer[4096];
  while (size_t const count = std::fread(buffer, 1, sizeof buffer, pipe))
    run.Output.append(buffer, count);
  int const status = pclose(pipe);
  run.nStatus = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return run;
}

SRun RunProgram(std::string const& program, std::string const& arguments)
{
  return RunCommand("'" + std::string(TEST_BINARY_DIR) + program + "' " + arguments);
}

SRun Headless(std::string const& arguments) { return RunProgram("/tools/headlessgame", arguments); }

SRun Devtool(std::string const& arguments) { return RunProgram("/tools/devtool/devtool", arguments); }

std::string Contents(std::string const& path)
{
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::vector<std::string> Lines(std::string const& text)
{
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);)
    lines.push_back(line);
  return lines;
}
