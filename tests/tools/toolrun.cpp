/*
 * Commands run through a shell pipe, and their output and exit status are collected in an SRun.
 * The program helpers all narrow down to RunCommand, which starts the command and then drains it;
 * a caller that needs both at once calls the two halves itself. The rest are text, file and port
 * helpers.
 */
#include "toolrun.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <sstream>

std::string SRun::Line(std::string const& word) const
{
  // The space after the word must match too: "days 12" answers "days" with "12", but not "day".
  std::istringstream in(Output);
  for (std::string line; std::getline(in, line);)
    if (line.rfind(word + " ", 0) == 0)
      return line.substr(word.size() + 1);
  return std::string();
}

FILE* StartCommand(std::string const& command)
{
  return popen((command + " 2>&1").c_str(), "r");
}

SRun FinishCommand(FILE* pipe)
{
  SRun run;
  if (pipe == nullptr)
    return run;
  char buffer[4096];
  // Reading to the end comes before pclose, since a child blocked on a full pipe would never exit.
  while (size_t const count = std::fread(buffer, 1, sizeof buffer, pipe))
    run.Output.append(buffer, count);
  int const status = pclose(pipe);
  run.nStatus = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return run;
}

SRun RunCommand(std::string const& command)
{
  return FinishCommand(StartCommand(command));
}

SRun RunProgram(std::string const& program, std::string const& arguments)
{
  // Only the path is quoted; the shell splits the arguments, so callers quote their own.
  return RunCommand("'" + std::string(TEST_BINARY_DIR) + program + "' " + arguments);
}

// The tests of the other parts keep the computer countries to answering requests, so that what
// they check is that part's doing alone; the opponents' own tests start the program themselves.
SRun Headless(std::string const& arguments) { return RunProgram("/tools/headlessgame", arguments + " --idle-opponents"); }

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

std::string UnplayedSave(std::string text)
{
  // The erased span starts at the newline before the entry and stops before the next:
  // "a\nplayer=X\nb" becomes "a\nb".
  std::size_t const player = text.find("\nplayer=");
  if (player != std::string::npos)
    text.erase(player, text.find('\n', player + 1) - player);
  return text;
}

int FreeLoopbackPort()
{
  int const fd = socket(AF_INET, SOCK_DGRAM, 0);
  if (fd < 0)
    return 0;
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof address;
  // The zeroed address asks for port 0, so bind picks a free one and getsockname reads it back.
  int port = 0;
  if (bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
      getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) == 0)
    port = ntohs(address.sin_port);
  close(fd);
  return port;
}
