// The headless game over the network, as separate processes on 127.0.0.1: a host and joining
// machines set a game up by commands and play it in step; a machine that gives what only
// others may give is refused. A game alone can be set up by the same commands.

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

namespace
{
// A UDP port of 127.0.0.1 that nothing holds now, as the system hands one out.
int FreePort()
{
  int const fd = socket(AF_INET, SOCK_DGRAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  address.sin_port = 0;
  socklen_t length = sizeof address;
  int port = 0;
  if (bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
      getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) == 0)
    port = ntohs(address.sin_port);
  close(fd);
  return port;
}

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

std::string ToolCommand(std::string const& arguments, double delaySeconds = 0.0)
{
  std::string command = "timeout 150 '" + std::string(TEST_BINARY_DIR) + "/tools/headlessgame' " + arguments + " 2>&1";
  if (delaySeconds > 0.0)
    command = "sleep " + std::to_string(delaySeconds) + "; " + command;
  return command;
}

// Starts every command at once (each a moment after the one before, so that the host listens
// first) and collects each one's output and exit status.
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

TEST(HeadlessNetworkGame, MachinesSetUpByCommandsPlayInStepAndForgedCommandsAreRefused)
{
  int const port = FreePort();
  ASSERT_GT(port, 0);
  std::string const p = std::to_string(port);
  std::vector<SRun> const runs = RunAll({
      ToolCommand("--host " + p + " --players 4 --country VAR --seed 77 --days 40 --log"),
      ToolCommand("--join " + p + " --name second --country OSS --days 40"),
      // It also tries to give its country to the host, to remove the host and to start, and
      // once the game runs to guarantee in another country's name, to accept what nobody
      // proposed and to accept in the host's name what it proposed to the host.
      ToolCommand("--join " + p + " --name third --country KEL --forge --days 40"),
      // The last one joins once the others have chosen, and replays their choices.
      ToolCommand("--join " + p + " --name fourth --country TIR --days 40", 2.0),
  });
  SRun const& host = runs[0];
  ASSERT_EQ(host.nStatus, 0) << host.Output;
  std::string const setup = host.Line("setup");
  // The bookmark's date, the seed, and every player on the country it chose, the host's
  // untouched by the forged commands.
  EXPECT_EQ(setup.rfind("date 1500.1.1 seed 77 ", 0), 0u) << setup;
  EXPECT_NE(setup.find("humans host/1/VAR/primary "), std::string::npos) << setup;
  for (char const* player : {"second", "third", "fourth"})
    EXPECT_NE(setup.find(player), std::string::npos) << setup;
  EXPECT_NE(setup.find("/TIR/primary"), std::string::npos) << setup;
  // The five forged commands sent for others, and no line for the joined machines' copies of
  // the date. The forged acceptance of its own answers nothing and is dropped as invalid; its
  // acceptance in the host's name of the trade agreement it proposed is refused, so the only
  // diplomatic action executed is the request.
  EXPECT_EQ(host.Line("refused"), "5");
  EXPECT_NE(host.Line("diplomacy").find(" tradeagreementaction KEL VAR type 0 "), std::string::npos) << host.Output;
  EXPECT_EQ(host.Output.find("\ndiplomacy ", host.Output.find("\ndiplomacy ") + 1), std::string::npos) << host.Output;
  EXPECT_EQ(host.Line("days").rfind("40 frames ", 0), 0u) << host.Output;
  EXPECT_EQ(host.Line("end").rfind("date 1500.2.10 seed 77 ", 0), 0u) << host.Output;
  // Every machine ends in the same state, the request no machine answers dropped from each
  // one's copy of Vardemark's incoming list alike.
  for (size_t i = 1; i < runs.size(); ++i)
  {
    ASSERT_EQ(runs[i].nStatus, 0) << runs[i].Output;
    EXPECT_EQ(runs[i].Line("setup"), setup) << i;
    EXPECT_EQ(runs[i].Line("start"), host.Line("start")) << i;
    EXPECT_EQ(runs[i].Line("end"), host.Line("end")) << i;
  }
}

// Two years in, the computer's spies and an advisor hired and dismissed by orders the host
// gives: both machines play them alike and each hears of the spy in its own land.
TEST(HeadlessNetworkGame, SpiesAndAdvisorsOrderedOnTheHostPlayAlikeOnBothMachines)
{
  int const port = FreePort();
  ASSERT_GT(port, 0);
  std::string const p = std::to_string(port);
  std::string const folder =
      (std::filesystem::temp_directory_path() / ("headless_spies_" + std::to_string(::getpid()))).string();
  std::filesystem::create_directories(folder);
  std::string const script = " --script '" PROJECT_SOURCE_DIR "/data/scripts/spiesnetwork.txt'";
  std::vector<SRun> const runs = RunAll({
      ToolCommand("--host " + p + " --players 2 --country VAR --seed 7 --days 975 --log" + script + " --save '" + folder +
                  "/host.qrv'"),
      ToolCommand("--join " + p + " --name second --country OSS --days 975 --log --save '" + folder + "/joined.qrv'"),
  });
  SRun const& host = runs[0];
  SRun const& joined = runs[1];
  ASSERT_EQ(host.nStatus, 0) << host.Output;
  ASSERT_EQ(joined.nStatus, 0) << joined.Output;
  EXPECT_EQ(host.Line("end").rfind("date 1502.9.3 ", 0), 0u) << host.Output;
  EXPECT_EQ(joined.Line("end"), host.Line("end"));
  // Solmarine's spy in Vardholm is told to the host, Tirenza's in Ossgard to the joined machine.
  EXPECT_NE(host.Output.find("\nmessage SPY_FOUND "), std::string::npos) << host.Output;
  EXPECT_NE(joined.Output.find("\nmessage SPY_FOUND "), std::string::npos) << joined.Output;

  // The saves differ only in whose game each is.
  auto contents = [&](char const* name) {
    std::ifstream in(folder + "/" + name, std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::size_t const player = text.find("\nplayer=");
    if (player != std::string::npos)
      text.erase(player, text.find('\n', player + 1) - player);
    return text;
  };
  std::string const saved = contents("host.qrv");
  EXPECT_EQ(contents("joined.qrv"), saved);
  // Kelwood's court, empty at the start, keeps the place its dismissed advisor left.
  std::size_t const kelwood = saved.find("\nKEL={");
  ASSERT_NE(kelwood, std::string::npos);
  std::string const court = saved.substr(kelwood, saved.find("\n}", kelwood) - kelwood);
  EXPECT_NE(court.find("\n    advisor={\n        id=0\n"), std::string::npos) << court;
  std::filesystem::remove_all(folder);
}

TEST(HeadlessNetworkGame, AGameAloneSetUpByCommandsPlaysTheCountry)
{
  std::vector<SRun> const runs = RunAll({ToolCommand("--player OSS --days 20 --seed 5")});
  ASSERT_EQ(runs[0].nStatus, 0) << runs[0].Output;
  EXPECT_EQ(runs[0].Line("setup").rfind("date 1453.5.30 seed 5 draws ", 0), 0u) << runs[0].Output;
  EXPECT_NE(runs[0].Line("setup").find("humans player/1/OSS/primary"), std::string::npos) << runs[0].Output;
  EXPECT_EQ(runs[0].Line("end").rfind("date 1453.6.19 ", 0), 0u) << runs[0].Output;
  std::vector<SRun> const unknown = RunAll({ToolCommand("--player QQQ --days 1")});
  EXPECT_EQ(unknown[0].nStatus, 4) << unknown[0].Output;
}

// The upheavals mod: Kelwood, Vardemark's colony of 450 among natives of hostileness 9 and
// ferocity 3, and Eastmarch, its rich port across the sea. Played by a human, the colony's
// natives rise in the monthly pass, alike in two runs; over the network two machines draw for
// the natives alike and end on one digest.
TEST(HeadlessNetworkGame, TheUpheavalColonysNativesRiseAgainstTheirHumanMasterAlikeInTwoRuns)
{
  std::string const game = "--player VAR --days 730 --seed 3 --log --report";
  std::vector<SRun> const runs = RunAll({ToolCommand(game + " --mod upheavals"), ToolCommand(game + " --mod upheavals")});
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

TEST(HeadlessNetworkGame, TwoMachinesPlayingTheUpheavalsModEndOnOneDigest)
{
  int const port = FreePort();
  ASSERT_GT(port, 0);
  std::string const p = std::to_string(port);
  std::vector<SRun> const runs = RunAll({
      ToolCommand("--host " + p + " --players 2 --country VAR --seed 4 --days 730 --log --mod upheavals"),
      ToolCommand("--join " + p + " --name second --country OSS --days 730 --log --mod upheavals"),
  });
  ASSERT_EQ(runs[0].nStatus, 0) << runs[0].Output;
  ASSERT_EQ(runs[1].nStatus, 0) << runs[1].Output;
  EXPECT_EQ(runs[0].Line("end").rfind("date 1502.1.1 seed 4 ", 0), 0u) << runs[0].Output;
  EXPECT_EQ(runs[1].Line("setup"), runs[0].Line("setup"));
  EXPECT_EQ(runs[1].Line("end"), runs[0].Line("end"));
}
} // namespace
