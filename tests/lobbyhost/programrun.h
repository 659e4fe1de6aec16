#pragma once
// Running the lobby's programs from a test: their paths in the build, a free UDP port of
// 127.0.0.1, a process started in a folder with its input and output in files, its status.

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

inline std::string Program(char const* name)
{
  std::string const folder = std::string(name) == "lobbypeer" ? "/tools/" : "/lobbyhost/";
  return std::string(TEST_BINARY_DIR) + folder + name;
}

inline std::string ReadFile(fs::path const& path)
{
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// A UDP port of 127.0.0.1 that nothing holds now.
inline int FreePort()
{
  int const fd = socket(AF_INET, SOCK_DGRAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address));
  socklen_t length = sizeof(address);
  getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
  close(fd);
  return ntohs(address.sin_port);
}

// Starts the program in the folder with the input on its standard input and both output
// streams into the file; the process id.
inline pid_t Start(fs::path const& folder, std::vector<std::string> const& arguments, std::string const& input,
            fs::path const& output)
{
  static int started = 0;
  fs::path const inputFile = folder / ("input-" + std::to_string(++started) + ".txt");
  std::ofstream(inputFile, std::ios::binary) << input;
  pid_t const pid = fork();
  if (pid == 0)
  {
    if (chdir(folder.c_str()) != 0)
      _exit(127);
    int const in = open(inputFile.c_str(), O_RDONLY);
    int const out = open(output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    dup2(in, 0);
    dup2(out, 1);
    dup2(out, 2);
    std::vector<char*> argv;
    for (std::string const& argument : arguments)
      argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    execv(argv[0], argv.data());
    _exit(127);
  }
  return pid;
}

inline int Wait(pid_t pid)
{
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

struct SRun
{
  int m_nStatus;
  std::string m_Output;
};

inline SRun RunProgram(fs::path const& folder, std::vector<std::string> const& arguments, std::string const& input = std::string())
{
  fs::path const output = folder / "run-output.txt";
  int const status = Wait(Start(folder, arguments, input, output));
  return {status, ReadFile(output)};
}

