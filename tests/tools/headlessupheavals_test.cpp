// The upheavals mod in the headless game: Kelwood, Vardemark's colony of 450 among natives of
// hostileness 9 and ferocity 3, and Eastmarch, its rich port across the sea. Played by a human,
// the colony's natives rise in the monthly pass, alike in two runs; over the network two
// machines draw for the natives alike and end on one digest.

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

namespace
{
struct SRun
{
  int nStatus = -1;
  std::string Output;
  // The line that begins with the word, without it; empty when there is none.
  std::string Line(std::string const& word) const
  {
    std::istringstream in(Output);
    for (std::string line; std::getline(in, line);)
      if (line.rfind(word + " ", 0) == 0)
        return line.substr(word.size() + 1);
    return std::string();
  }
};

std::string ToolCommand(std::string const& arguments)
{
  return "timeout 200 '" + std::string(TEST_BINARY_DIR) + "/tools/headlessgame' --mod upheavals " + arguments + " 2>&1";
}

// Starts the commands a moment apart (the host listens first) and collects their output.
std::vector<SRun> RunAll(std::vector<std::string> const& commands)
{
  std::vector<FILE*> pipes;
  for (std::string const& command : commands)
  {
    pipes.push_back(popen(command.c_str(), "r"));
    usleep(300000);
  }
  std::vector<SRun> runs(commands.size());
  for (size_t i = pipes.size(); i-- > 0;)
  {
    if (pipes[i] == nullptr)
      continue;
    char buffer[4096];
    while (size_t const count = std::fread(buffer, 1, sizeof buffer, pipes[i]))
      runs[i].Output.append(buffer, count);
    int const status = pclose(pipes[i]);
    runs[i].nStatus = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  return runs;
}

// A UDP port of 127.0.0.1 that nothing holds now, as the system hands one out.
int FreePort()
{
  int const fd = socket(AF_INET, SOCK_DGRAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof address;
  int port = 0;
  if (bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
      getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) == 0)
    port = ntohs(address.sin_port);
  close(fd);
  return port;
}
} // namespace

TEST(HeadlessUpheavals, TheColonysNativesRiseAgainstTheirHumanMasterAlikeInTwoRuns)
{
  std::string const game = "--player VAR --days 730 --seed 3 --log --report";
  std::vector<SRun> const runs = RunAll({ToolCommand(game), ToolCommand(game)});
  SRun const& run = runs[0];
  ASSERT_EQ(run.nStatus, 0) << run.Output;
  EXPECT_EQ(runs[1].Output, run.Output);
  // The monthly pass on the first of a month; Vardemark controls Kelwood, so it is told.
  EXPECT_NE(run.Output.find("\nmessage NATIVERISING VAR 1 August, 1454 "), std::string::npos) << run.Output;
  EXPECT_EQ(run.Output.find("\nmessage NATIVERISING ", run.Output.find("\nmessage NATIVERISING ") + 1),
            std::string::npos)
      << "the risen natives are gone from the colony";
  EXPECT_NE(run.Output.find("\nmessage COLONYDAMAGED VAR 1 August, 1454 Natives have damaged our colony in PROV3."),
            std::string::npos)
      << run.Output;
  // Eastmarch's natives, of hostileness 2 and ferocity 1, never rise; the colony lives on.
  EXPECT_EQ(run.Line("colony").rfind("3 VAR size ", 0), 0u) << run.Output;
}

TEST(HeadlessUpheavals, TwoMachinesOverTheNetworkEndOnOneDigest)
{
  int const port = FreePort();
  ASSERT_GT(port, 0);
  std::string const p = std::to_string(port);
  std::vector<SRun> const runs = RunAll({
      ToolCommand("--host " + p + " --players 2 --country VAR --seed 4 --days 730 --log"),
      ToolCommand("--join " + p + " --name second --country OSS --days 730 --log"),
  });
  ASSERT_EQ(runs[0].nStatus, 0) << runs[0].Output;
  ASSERT_EQ(runs[1].nStatus, 0) << runs[1].Output;
  EXPECT_EQ(runs[0].Line("end").rfind("date 1502.1.1 seed 4 ", 0), 0u) << runs[0].Output;
  EXPECT_EQ(runs[1].Line("setup"), runs[0].Line("setup"));
  EXPECT_EQ(runs[1].Line("end"), runs[0].Line("end"));
}
