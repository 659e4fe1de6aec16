// The headless game over the network, as separate processes on 127.0.0.1: a host and joining
// machines set a game up by commands and play it in step; a machine that gives what only
// others may give is refused. A game alone can be set up by the same commands.

#include "toolrun.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace
{

std::string ToolCommand(std::string const& arguments)
{
  return "timeout 150 '" + std::string(TEST_BINARY_DIR) + "/tools/headlessgame' " + arguments + " --idle-opponents 2>&1";
}

// The command, its output also written to the file as it comes, so that another command can
// wait for a line of it.
std::string Teeing(std::string const& file, std::string const& command)
{
  return "(" + command + ") > '" + file + "' 2>&1; status=$?; cat '" + file + "'; exit $status";
}

// The command started once the file holds a line that begins with the text (within two
// minutes): a host numbers machines in the order they join, and how long a joining machine
// takes to load the world depends on how busy the computer is.
std::string After(std::string const& file, std::string const& line, std::string const& command)
{
  return "for i in $(seq 1200); do grep -q '^" + line + "' '" + file + "' 2>/dev/null && break; sleep 0.1; done; " +
         command;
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

// A folder of its own for a test's saves, removed at the end.
struct STemporaryFolder
{
  explicit STemporaryFolder(std::string const& name)
      : Path((std::filesystem::temp_directory_path() / (name + "_" + std::to_string(::getpid()))).string())
  {
    std::filesystem::create_directories(Path);
  }
  ~STemporaryFolder() { std::filesystem::remove_all(Path); }
  std::string File(char const* name) const { return Path + "/" + name; }
  std::string Path;
};

// The sample world's start saved with the treasury and manpower given to each country: its
// countries earn too little in a few months to raise armies. The countries' saved modifiers
// were built from the values before the change, so the block goes and the load rebuilds them.
bool WriteArmedStart(std::string const& path, std::vector<std::pair<std::string, std::string>> const& countries)
{
  if (RunAll({ToolCommand("--days 0 --save '" + path + "'")})[0].nStatus != 0)
    return false;
  std::string game = Contents(path);
  std::size_t const modifiers = game.find("\nmonthly_modifiers={");
  std::size_t const after = game.find("\n}\n", modifiers);
  if (modifiers == std::string::npos || after == std::string::npos)
    return false;
  game.erase(modifiers, after + 2 - modifiers);
  for (auto const& [tag, money] : countries)
  {
    std::size_t const block = game.find("\n" + tag + "={");
    if (block == std::string::npos)
      return false;
    for (auto const& [key, value] : {std::pair<std::string, std::string>{"treasury", money}, {"manpower", "10.000"}})
    {
      std::size_t const at = game.find("\n    " + key + "=", block);
      if (at == std::string::npos)
        return false;
      std::size_t const begin = at + key.size() + 6;
      game.replace(begin, game.find('\n', begin) - begin, value);
    }
  }
  std::ofstream(path, std::ios::binary) << game;
  return true;
}

std::string Script(char const* name)
{
  return " --script '" PROJECT_SOURCE_DIR "/data/scripts/" + std::string(name) + "'";
}

TEST(HeadlessNetworkGame, MachinesSetUpByCommandsPlayInStepAndForgedCommandsAreRefused)
{
  STemporaryFolder const folder("headless_setup");
  std::string const hostLog = folder.File("host.txt");
  int const port = FreeLoopbackPort();
  ASSERT_GT(port, 0);
  std::string const p = std::to_string(port);
  std::vector<SRun> const runs = RunAll({
      Teeing(hostLog, ToolCommand("--host " + p + " --players 4 --country VAR --seed 77 --days 40 --log")),
      ToolCommand("--join " + p + " --name second --country OSS --days 40"),
      // It also tries to give its country to the host, to remove the host and to start, and
      // once the game runs to guarantee in another country's name, to accept what nobody
      // proposed and to accept in the host's name what it proposed to the host.
      ToolCommand("--join " + p + " --name third --country KEL --forge --days 40"),
      // The last one joins once the others have chosen, and replays their choices.
      After(hostLog, "joined second machine",
            After(hostLog, "joined third machine", ToolCommand("--join " + p + " --name fourth --country TIR --days 40"))),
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
  // the date. The forged acceptance of its own answers nothing and is refused on arrival as
  // invalid (a refusal too); its acceptance in the host's name of the trade agreement it
  // proposed is refused, so the only diplomatic action executed is the request.
  EXPECT_EQ(host.Line("refused"), "6");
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
  int const port = FreeLoopbackPort();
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

std::string const FORCES = " --load '" PROJECT_SOURCE_DIR "/data/save games/forces.qrv'";

// A joined machine plays only its own country. After the start it cannot take the host's
// country; it cannot borrow for it, nor borrow or recruit under ids that are not its own
// (the host's, a game alone's, or one already taken). The host refuses each with a line that
// names the sender; both machines end alike with the players where they were.
TEST(HeadlessNetworkGame, AJoinedMachineTakesNoOtherCountryAndCreatesNothingUnderOthersIds)
{
  STemporaryFolder const folder("headless_takeover");
  std::string const script = folder.File("takeover.txt");
  std::ofstream(script) << "at_day = 1\n"
                           "set_controller = { machineid = 2 country = \"VAR\" }\n"
                           "at_day = 3\n"
                           "take_bank_loan = { country = \"VAR\" id = { id = 5 type = 4714 } }\n"
                           "take_bank_loan = { country = \"OSS\" id = { id = 6 type = 4713 } }\n"
                           "take_bank_loan = { country = \"OSS\" id = { id = 7 type = 4712 } }\n"
                           "buildunit = { country = \"OSS\" province = 2 unit = \"western_levy\" "
                           "id = { id = 8 type = 4713 } regiment = { id = 9 type = 4713 } }\n"
                           "take_bank_loan = { country = \"OSS\" id = { id = 10 type = 4714 } }\n"
                           "at_day = 6\n"
                           "take_bank_loan = { country = \"OSS\" id = { id = 10 type = 4714 } }\n";
  int const port = FreeLoopbackPort();
  ASSERT_GT(port, 0);
  std::string const p = std::to_string(port);
  std::vector<SRun> const runs = RunAll({
      ToolCommand("--host " + p + " --players 2 --country VAR --days 20 --trace" + FORCES + " --save '" +
                  folder.File("host.qrv") + "'"),
      ToolCommand("--join " + p + " --name second --country OSS --days 20 --script '" + script + "'" + FORCES +
                  " --save '" + folder.File("joined.qrv") + "'"),
  });
  SRun const& host = runs[0];
  ASSERT_EQ(host.nStatus, 0) << host.Output;
  ASSERT_EQ(runs[1].nStatus, 0) << runs[1].Output;
  EXPECT_EQ(host.Line("refused"), "6") << host.Output;
  for (char const* refusal : {"refused from machine 2 (set_controller VAR)", "refused from machine 2 (take_bank_loan VAR)",
                              "refused from machine 2 (buildunit OSS)"})
    EXPECT_NE(host.Output.find(refusal), std::string::npos) << refusal;
  // Three loans of OSS are refused: two under ids of other machines' types, one under an id its
  // own first loan took. That one is refused on receipt when the first loan has run on the host
  // by then, and at its execution when it has not (the lag decides): either line counts.
  int loanRefusals = 0;
  std::istringstream lines(host.Output);
  for (std::string line; std::getline(lines, line);)
    if (line.find("refused from machine 2") != std::string::npos && line.find("take_bank_loan OSS") != std::string::npos)
      ++loanRefusals;
  EXPECT_EQ(loanRefusals, 3) << host.Output;
  EXPECT_EQ(host.Output.find("Remote player will control Vardemark"), std::string::npos);
  EXPECT_EQ(host.Line("humans"), "host/1/VAR second/2/OSS computer");
  EXPECT_EQ(runs[1].Line("humans"), host.Line("humans"));
  EXPECT_EQ(runs[1].Line("end"), host.Line("end"));
  // Its loan under its own fresh id is made on both machines.
  std::string const saved = UnplayedSave(Contents(folder.File("host.qrv")));
  EXPECT_EQ(UnplayedSave(Contents(folder.File("joined.qrv"))), saved);
  bool made = false;
  for (std::size_t at = saved.find(" id=10\n"); at != std::string::npos && !made; at = saved.find(" id=10\n", at + 1))
  {
    std::size_t const next = at + 7;
    made = saved.substr(next, saved.find('\n', next) - next).find("idtype=4714") != std::string::npos;
  }
  EXPECT_TRUE(made);
}

// The last player's machine stops serving its session once its country is chosen, so that it
// receives the start and the first days in one batch: it runs every day with the game started
// and stays in step. A machine under a name already in the game is refused (NAME_TAKEN), and
// one that asks to join once the game runs is refused; the game goes on in step.
TEST(HeadlessNetworkGame, ASlowJoinerStaysInStepAndATakenNameAndALateMachineAreRefused)
{
  STemporaryFolder const folder("headless_admission");
  std::string const hostLog = folder.File("host.txt");
  std::string const game = " --days 800" + FORCES;
  int const port = FreeLoopbackPort();
  ASSERT_GT(port, 0);
  std::string const p = std::to_string(port);
  std::vector<SRun> const runs = RunAll({
      Teeing(hostLog, ToolCommand("--host " + p + " --players 3 --country VAR" + game)),
      ToolCommand("--join " + p + " --name second --country OSS" + game),
      // The taken name first, then the third player once that machine has given up.
      After(hostLog, "joined second machine",
            "(" + ToolCommand("--join " + p + " --name second --country KEL" + game) + ") > '" + folder.File("taken.txt") +
                "'; echo \"taken $?\"; " +
                ToolCommand("--join " + p + " --name third --country KEL --setup-pause 800 --log" + game)),
      After(hostLog, "setup", ToolCommand("--join " + p + " --name late --country TIR" + game)),
  });
  SRun const& host = runs[0];
  ASSERT_EQ(host.nStatus, 0) << host.Output;
  EXPECT_EQ(runs[2].Line("taken"), "4") << runs[2].Output;
  EXPECT_NE(Contents(folder.File("taken.txt")).find("NAME_TAKEN"), std::string::npos) << Contents(folder.File("taken.txt"));
  EXPECT_NE(runs[3].nStatus, 0) << runs[3].Output;
  EXPECT_NE(runs[3].Output.find("the host refused this machine, its game has started"), std::string::npos)
      << runs[3].Output;
  // The refused machine had number 3.
  EXPECT_EQ(host.Line("humans"), "host/1/VAR second/2/OSS third/4/KEL computer") << host.Output;
  for (size_t i = 1; i < 3; ++i)
  {
    ASSERT_EQ(runs[i].nStatus, 0) << runs[i].Output;
    EXPECT_EQ(runs[i].Line("setup"), host.Line("setup")) << i;
    EXPECT_EQ(runs[i].Line("end"), host.Line("end")) << i << runs[i].Output;
  }
  EXPECT_EQ(runs[2].Output.find("Games out of synch"), std::string::npos) << runs[2].Output;
}

// A joined machine dies a year into a two-year game: once the host's session reports it lost,
// its country is the computer's on every machine, and the host and the other joined machine
// end alike.
TEST(HeadlessNetworkGame, ALostMachinesCountryGoesToTheComputer)
{
  int const port = FreeLoopbackPort();
  ASSERT_GT(port, 0);
  std::string const p = std::to_string(port);
  std::string const game = " --seed 5 --days 730";
  STemporaryFolder const folder("headless_lost");
  std::string const hostLog = folder.File("host.txt");
  std::vector<SRun> const runs = RunAll({
      Teeing(hostLog, ToolCommand("--host " + p + " --players 3 --country VAR --peer-timeout 2000" + game)),
      ToolCommand("--join " + p + " --name second --country OSS --crash-at-day 365" + game),
      After(hostLog, "joined second machine", ToolCommand("--join " + p + " --name third --country KEL" + game)),
  });
  SRun const& host = runs[0];
  ASSERT_EQ(host.nStatus, 0) << host.Output;
  EXPECT_NE(runs[1].nStatus, 0) << runs[1].Output;
  EXPECT_EQ(runs[1].Line("end"), "") << "it never ends its game";
  ASSERT_EQ(runs[2].nStatus, 0) << runs[2].Output;
  EXPECT_EQ(host.Line("humans"), "host/1/VAR second/2/--- third/3/KEL computer OSS") << host.Output;
  EXPECT_EQ(runs[2].Line("humans"), host.Line("humans"));
  EXPECT_EQ(runs[2].Line("end"), host.Line("end"));
  EXPECT_EQ(host.Line("days").rfind("730 frames ", 0), 0u) << host.Output;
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

// The upheavals mod from the 1500 bookmark: Kelwood, Ossmeria's colony of 450 among natives of
// hostileness 9 and ferocity 3, and Eastmarch, its rich port across the sea, restless under a
// star-watching crown. Played by Ossmeria: pirates put to sea off Eastmarch, its people rise
// and, once they hold it, march on a neighbour; the colony's natives rise in the monthly pass.
// Two runs alike.
TEST(HeadlessNetworkGame, TheUpheavalsModsPiratesRebelsAndNativesAlikeInTwoRuns)
{
  std::string const game = "--player OSS --start 1500.1.1 --days 730 --seed 42 --log --report --mod upheavals";
  std::vector<SRun> const runs = RunAll({ToolCommand(game), ToolCommand(game)});
  SRun const& run = runs[0];
  ASSERT_EQ(run.nStatus, 0) << run.Output;
  EXPECT_EQ(runs[1].Output, run.Output);
  // In order: a pirate ship off Eastmarch (told to the owner of a coast of its sea), the
  // revolt, the rebels' siege won and their march, decided on the calendar machine and sent as
  // a move order, then the natives of the colony on the first of a month.
  std::size_t at = 0;
  for (char const* line : {"\nmessage PIRATES PIR 3 January, 1500 ", "\nmessage REVOLT REB 1 August, 1500 Revolt in Eastmarch!",
                           "\nmessage SIEGEOVER REB 30 December, 1500 ", "\n65542 move_order REB unit 1 to 1 replace\n",
                           "\n65542 REB army 1 enters 1 Vardholm, its destination",
                           "\nmessage COLONYDAMAGED OSS 1 April, 1501 Natives have damaged our colony in Kelwood.",
                           "\nmessage NATIVERISING OSS 1 April, 1501 "})
  {
    std::size_t const next = run.Output.find(line, at);
    ASSERT_NE(next, std::string::npos) << line << "\n" << run.Output;
    at = next;
  }
  EXPECT_EQ(run.Output.find("\nmessage NATIVERISING ", run.Output.find("\nmessage NATIVERISING ") + 1), std::string::npos)
      << "the risen natives are gone from the colony";
  // One ship: the pirates' limit for so few ports. Eastmarch's natives, of hostileness 2 and
  // ferocity 1, never rise; the colony lives on.
  EXPECT_NE(run.Output.find("\nunit PIR \"1st Fleet\" at 8: "), std::string::npos) << run.Output;
  EXPECT_EQ(run.Output.find("\nunit PIR \"2nd Fleet\""), std::string::npos) << run.Output;
  EXPECT_EQ(run.Line("colony").rfind("3 OSS size ", 0), 0u) << run.Output;
}

// Over the network the host decides the pirates and tells the joined machine's Ossmeria of
// them through the build order; both machines end on one digest.
TEST(HeadlessNetworkGame, TwoMachinesPlayingTheUpheavalsModEndOnOneDigest)
{
  int const port = FreeLoopbackPort();
  ASSERT_GT(port, 0);
  std::string const p = std::to_string(port);
  std::vector<SRun> const runs = RunAll({
      ToolCommand("--host " + p + " --players 2 --country VAR --seed 4 --days 730 --log --report --mod upheavals"),
      ToolCommand("--join " + p + " --name second --country OSS --days 730 --log --report --mod upheavals"),
  });
  ASSERT_EQ(runs[0].nStatus, 0) << runs[0].Output;
  ASSERT_EQ(runs[1].nStatus, 0) << runs[1].Output;
  EXPECT_EQ(runs[0].Line("end").rfind("date 1502.1.1 seed 4 ", 0), 0u) << runs[0].Output;
  EXPECT_EQ(runs[1].Line("setup"), runs[0].Line("setup"));
  EXPECT_EQ(runs[1].Line("end"), runs[0].Line("end"));
  EXPECT_NE(runs[1].Output.find("\nmessage PIRATES PIR "), std::string::npos) << runs[1].Output;
  for (SRun const& run : runs)
    EXPECT_NE(run.Output.find("\nunit PIR \"1st Fleet\" at 8: "), std::string::npos) << run.Output;
}

// The rebels of that show, once they hold Eastmarch, are saved standing there with no march
// ordered; from that save over the network the host decides their march and posts it (its own
// generator, seeded 6, sends them to the neighbour 5), and both machines see them enter it and
// end on one digest.
TEST(HeadlessNetworkGame, TwoMachinesFollowTheRebelsTheHostSendsMarching)
{
  STemporaryFolder const folder("headless_rebels");
  std::string const start = folder.File("rebels.qrv");
  std::vector<SRun> const alone = RunAll(
      {ToolCommand("--player OSS --start 1500.1.1 --days 364 --seed 42 --log --mod upheavals --save '" + start + "'")});
  ASSERT_EQ(alone[0].nStatus, 0) << alone[0].Output;
  ASSERT_NE(alone[0].Output.find("\nmessage SIEGEOVER REB 30 December, 1500 "), std::string::npos) << alone[0].Output;
  std::string game = Contents(start);
  ASSERT_NE(game.find("\n    controller=\"REB\"\n", game.find("\n6={")), std::string::npos);
  std::string const marching = "movement_progress=1.000\n        path={\n            1 \n        }\n        location=6\n";
  std::size_t const march = game.find(marching, game.find("\nREB={"));
  ASSERT_NE(march, std::string::npos) << "the rebels' army on its way to Vardholm";
  game.replace(march, marching.size(), "movement_progress=0.000\n        path={\n        }\n        location=6\n");
  std::ofstream(start, std::ios::binary) << game;

  int const port = FreeLoopbackPort();
  ASSERT_GT(port, 0);
  std::string const p = std::to_string(port);
  std::string const load = " --days 60 --log --mod upheavals --load '" + start + "'";
  // The joined machine draws the process-wide rand() a thousand times a frame, as a window's
  // sounds and particles would: nothing that every machine runs depends on it.
  std::vector<SRun> const runs = RunAll({
      ToolCommand("--host " + p + " --players 2 --country VAR --seed 6" + load),
      ToolCommand("--join " + p + " --name second --country OSS --rand-draws 1000" + load),
  });
  ASSERT_EQ(runs[0].nStatus, 0) << runs[0].Output;
  ASSERT_EQ(runs[1].nStatus, 0) << runs[1].Output;
  EXPECT_EQ(runs[0].Line("refused"), "0");
  EXPECT_EQ(runs[1].Line("end"), runs[0].Line("end"));
  for (SRun const& run : runs)
    EXPECT_EQ(run.Output.find("Games out of synch"), std::string::npos) << run.Output;
  EXPECT_NE(runs[0].Output.find("\n65542 move_order REB unit 1 to 5 replace\n"), std::string::npos) << runs[0].Output;
  EXPECT_EQ(runs[1].Output.find("move_order REB"), std::string::npos) << "decided on the calendar machine only";
  for (SRun const& run : runs)
    EXPECT_NE(run.Output.find("\n65542 REB army 1 enters 5 Solmara, its destination"), std::string::npos) << run.Output;
}

// The colony orders of data/scripts/upheavals.txt, played by Solmarine on the upheavals mod:
// its army lands in Ossmeria's colony Kelwood (whose natives rise and lose), seizes it, the
// host's conquest hands it back, the army holds it again and burns it, then attacks the
// natives left in the razed land. The journal tells the player each step; the saved province
// keeps each change of hands in its history; two runs alike.
TEST(HeadlessNetworkGame, TheColonyOrdersSeizeBurnAndFightNativesAlikeInTwoRuns)
{
  STemporaryFolder const folder("headless_upheavals");
  std::string const game =
      "--mod upheavals --player SOL --start 1500.1.1 --seed 14 --days 140 --log" + Script("upheavals.txt") + " --save '";
  std::vector<SRun> const runs =
      RunAll({ToolCommand(game + folder.File("first.qrv") + "'"), ToolCommand(game + folder.File("second.qrv") + "'")});
  SRun const& run = runs[0];
  ASSERT_EQ(run.nStatus, 0) << run.Output;
  ASSERT_EQ(runs[1].nStatus, 0) << runs[1].Output;
  EXPECT_EQ(runs[1].Line("end"), run.Line("end"));
  std::string const saved = Contents(folder.File("first.qrv"));
  EXPECT_EQ(Contents(folder.File("second.qrv")), saved);
  EXPECT_EQ(run.Line("script"), "9 commands");

  std::size_t at = 0;
  for (char const* line : {"\nmessage NATIVERISING OSS 23 March, 1500 ", "\nmessage COLONYTAKENUS SOL 11 April, 1500 ",
                           "\nmessage COLONYBURNEDUS SOL 21 April, 1500 ", "\nmessage ATTACKUS NAT 22 April, 1500 ",
                           "\nmessage LANDBATTLEOVER SOL 28 April, 1500 The Battle of Kelwood is over: Victory."})
  {
    std::size_t const next = run.Output.find(line, at);
    ASSERT_NE(next, std::string::npos) << line << "\n" << run.Output;
    at = next;
  }

  std::size_t const kelwood = saved.find("\n3={");
  ASSERT_NE(kelwood, std::string::npos);
  std::string const province = saved.substr(kelwood, saved.find("\n    discovery_dates=", kelwood) - kelwood);
  // Razed and left without owner or controller.
  for (char const* gone : {"\n    owner=", "\n    controller=", "\n    citysize="})
    EXPECT_EQ(province.find(gone), std::string::npos) << gone << "\n" << province;
  // Seized (Solmarine already held it), conquered back, held again, burnt.
  at = 0;
  for (char const* entry : {"1500.4.11={\n            owner=\"SOL\"", "1500.4.12={\n            controller=\"OSS\"",
                            "1500.4.12={\n            owner=\"OSS\"", "1500.4.13={\n            controller=\"SOL\"",
                            "1500.4.21={\n            citysize=0.000", "1500.4.21={\n            owner=\"---\"",
                            "1500.4.21={\n            controller=\"---\""})
  {
    std::size_t const next = province.find(entry, at);
    ASSERT_NE(next, std::string::npos) << entry << "\n" << province;
    at = next;
  }
  // The human actor pays for both: a colony of 450 under an annexable faith, 0.08 each.
  std::size_t const solmarine = saved.find("\nSOL={");
  ASSERT_NE(solmarine, std::string::npos);
  EXPECT_NE(saved.find("\n    badboy=0.160\n", solmarine), std::string::npos);
  EXPECT_LT(saved.find("\n    badboy=0.160\n", solmarine), saved.find("\n}", solmarine));
}
} // namespace

// Vardemark's regiments recruited, gathered into a new army by a split and three transfers,
// merged, consolidated, sent off and back, given a general, stopped, and an emptied army
// disbanded (data/scripts/units.txt): twice alone with one digest, and as the host's orders
// over a save that both machines of a network game load, with equal digests and saves. There
// Vardemark is its player's, and a human recruits a general only with a diplomat to spare,
// which the start's yearly envoys give it: the army marches with the general there too.
TEST(HeadlessNetworkGame, TheUnitOrdersPlayAlikeAloneAndOnBothMachinesOfANetworkGame)
{
  STemporaryFolder const folder("headless_units");
  std::string const start = folder.File("start.qrv");
  ASSERT_TRUE(WriteArmedStart(start, {{"VAR", "500.000"}}));
  std::string const load = " --load '" + start + "'";
  // Five days after the march began: under way to Eastmarch, with its way back appended.
  std::vector<SRun> const alone = RunAll({ToolCommand("--days 196 --report" + load + Script("units.txt") + " --save '" +
                                                      folder.File("alone.qrv") + "'"),
                                          ToolCommand("--days 196 --report" + load + Script("units.txt"))});
  ASSERT_EQ(alone[0].nStatus, 0) << alone[0].Output;
  EXPECT_EQ(alone[1].Line("end"), alone[0].Line("end"));
  // The starting army is the first and holds Vardholm's first regiment.
  EXPECT_NE(alone[0].Output.find("\nunit VAR \"5th Army\" at 1: \"2nd Vardholm Regiment\" \"3rd Vardholm Regiment\" "
                                 "\"4th Vardholm Regiment\"\n"),
            std::string::npos)
      << alone[0].Output;
  EXPECT_NE(alone[0].Output.find("\n  strength 3,000\n"), std::string::npos) << alone[0].Output;
  std::string const saved = Contents(folder.File("alone.qrv"));
  std::size_t const army = saved.find("name=\"5th Army\"");
  ASSERT_NE(army, std::string::npos);
  std::string const unit = saved.substr(army, saved.find("\n        regiment=", army) - army);
  for (char const* part : {"leader={\n            id=3\n", "path={\n            6 1 \n", "location=1"})
    EXPECT_NE(unit.find(part), std::string::npos) << part << "\n" << unit;
  std::size_t const vardemark = saved.find("\nVAR={");
  ASSERT_NE(vardemark, std::string::npos);
  std::string const armies = saved.substr(vardemark, saved.find("\n}", vardemark) - vardemark);
  EXPECT_NE(armies.find("name=\"1st Army\""), std::string::npos) << "the starting army";
  EXPECT_EQ(armies.find("name=\"2nd Army\""), std::string::npos) << "merged into the new army";
  EXPECT_EQ(armies.find("name=\"3rd Army\""), std::string::npos) << "disbanded";

  int const port = FreeLoopbackPort();
  ASSERT_GT(port, 0);
  std::string const p = std::to_string(port);
  std::vector<SRun> const network = RunAll({
      ToolCommand("--host " + p + " --players 2 --country VAR --days 196" + load + Script("units.txt") + " --save '" +
                  folder.File("host.qrv") + "'"),
      ToolCommand("--join " + p + " --name second --country OSS --days 196" + load + " --save '" + folder.File("joined.qrv") +
                  "'"),
  });
  ASSERT_EQ(network[0].nStatus, 0) << network[0].Output;
  ASSERT_EQ(network[1].nStatus, 0) << network[1].Output;
  EXPECT_EQ(network[0].Line("refused"), "0");
  EXPECT_EQ(network[1].Line("end"), network[0].Line("end"));
  std::string const hosted = UnplayedSave(Contents(folder.File("host.qrv")));
  EXPECT_EQ(UnplayedSave(Contents(folder.File("joined.qrv"))), hosted);
  EXPECT_NE(hosted.find("name=\"5th Army\"\n        leader={\n            id=3\n            idtype=38\n        }\n"
                        "        movement_progress=5.000\n        path={\n            6 1 \n"),
            std::string::npos);
}

// The campaign of data/scripts/campaign.txt: Vardemark raises armies and a fleet, splits an
// army off and marches on Tirena, held by Tirenza's levy, raised in July with its new ruler;
// the army beats the levy in October and besieges the fort, the reinforcements make up part of
// its losses. Its player reads the battle in each phase, the report's values in their order
// and the siege's messages, and the report ends with each unit's strength and tooltip; two
// runs alike. Over three machines of a network game every machine ends alike, and only
// Vardemark's machine hears of the battle: the players of Ossmeria and Kelvar fought on neither
// side.
TEST(HeadlessNetworkGame, ACampaignSpeaksToItsPlayerAlikeAloneAndOverThreeMachines)
{
  STemporaryFolder const folder("headless_campaign");
  std::string const start = folder.File("start.qrv");
  ASSERT_TRUE(WriteArmedStart(start, {{"VAR", "1000.000"}, {"TIR", "300.000"}}));
  std::string const game = " --days 200 --log --load '" + start + "'";
  std::string const alone = "--player VAR --report" + game + Script("campaign.txt");
  std::vector<SRun> const runs = RunAll({ToolCommand(alone), ToolCommand(alone)});
  SRun const& run = runs[0];
  ASSERT_EQ(run.nStatus, 0) << run.Output;
  EXPECT_EQ(runs[1].Output, run.Output) << "two runs alike";
  // The starting army keeps the first name and Vardholm's first regiment, and the galley is
  // the second fleet beside the starting one.
  for (char const* line : {"\nsiege \"Siege of Tirena\" 1453.10.", "\nmessage SIEGETHEM VAR ",
                           "\nbattle \"Battle of Tirena\": Shock phase 1453.9.", "\nbattle \"Battle of Tirena\": Fire phase 1453.10.",
                           "\nunit VAR \"4th Army\" at 4: \"Jorund 1st Foot\" (hired) \"2nd Vardholm Regiment\"\n  strength 1,877\n"
                           "  tooltip @VAR(Vardemark) - 4th Army (No leader)\n  tooltip  (Men: 0 / 1,877 / 0)\n",
                           "\nunit VAR \"1st Army\" at 1: \"1st Vardholm Regiment\"\n",
                           "\nunit VAR \"2nd Fleet\" at 6: ", "\n  tooltip  (Ships: 0 / 0 / 1 / 0)\n"})
    EXPECT_NE(run.Output.find(line), std::string::npos) << line << "\n" << run.Output;
  // The report as its window reads it, from our side.
  std::size_t const report = run.Output.find("\nmessage LANDBATTLEOVER VAR ");
  ASSERT_NE(report, std::string::npos) << run.Output;
  std::size_t at = report;
  for (char const* value : {"  OURINFSTART = 2000\n", "  WINORLOSE = We have won the battle!\n", "  ENEMYINFSTART = 1000\n",
                            "  USNUM = 2000\n", "  OTHER = Tirenza\n", "  RESULT = Victory\n", "  OTHERRESULT = Defeat\n"})
  {
    std::size_t const next = run.Output.find(value, at);
    ASSERT_NE(next, std::string::npos) << value << "\n" << run.Output.substr(report, 2000);
    at = next;
  }

  int const port = FreeLoopbackPort();
  ASSERT_GT(port, 0);
  std::string const p = std::to_string(port);
  std::vector<SRun> const machines = RunAll({
      ToolCommand("--host " + p + " --players 3 --country VAR" + game + Script("campaign.txt")),
      ToolCommand("--join " + p + " --name second --country OSS" + game),
      ToolCommand("--join " + p + " --name third --country KEL" + game),
  });
  SRun const& host = machines[0];
  ASSERT_EQ(host.nStatus, 0) << host.Output;
  EXPECT_EQ(host.Line("refused"), "0");
  EXPECT_NE(host.Output.find("\nmessage LANDBATTLEOVER VAR "), std::string::npos) << host.Output;
  EXPECT_NE(host.Output.find("\nsiege \"Siege of Tirena\" "), std::string::npos) << host.Output;
  for (size_t i = 1; i < machines.size(); ++i)
  {
    ASSERT_EQ(machines[i].nStatus, 0) << machines[i].Output;
    EXPECT_EQ(machines[i].Line("end"), host.Line("end")) << i;
    EXPECT_EQ(machines[i].Output.find("LANDBATTLEOVER"), std::string::npos) << i << "\n" << machines[i].Output;
  }
}

// Three machines: the host (Vardemark), Ossmeria's player on machine 2 running
// data/scripts/unitsjoined.txt, Kelvar's on machine 3. Machine 2 raises a regiment and splits a
// new army off under its own id; its splits under the host's and machine 3's ids are refused
// by the host and exist nowhere. Every machine ends alike.
TEST(HeadlessNetworkGame, APeerSplitsUnitsOnlyUnderIdsOfItsOwnMachine)
{
  STemporaryFolder const folder("headless_unitids");
  std::string const start = folder.File("start.qrv");
  ASSERT_TRUE(WriteArmedStart(start, {{"OSS", "500.000"}}));
  std::string const game = " --days 140 --load '" + start + "'";
  std::string const hostLog = folder.File("host.txt");
  int const port = FreeLoopbackPort();
  ASSERT_GT(port, 0);
  std::string const p = std::to_string(port);
  std::vector<SRun> const machines = RunAll({
      Teeing(hostLog, ToolCommand("--host " + p + " --players 3 --country VAR --log" + game + " --save '" +
                                  folder.File("host.qrv") + "'")),
      ToolCommand("--join " + p + " --name second --country OSS" + game + Script("unitsjoined.txt") + " --save '" +
                  folder.File("second.qrv") + "'"),
      // Joins once the second has, so that the host numbers the machines in this order.
      After(hostLog, "joined second machine", ToolCommand("--join " + p + " --name third --country KEL" + game)),
  });
  SRun const& host = machines[0];
  ASSERT_EQ(host.nStatus, 0) << host.Output;
  EXPECT_EQ(host.Line("refused"), "2") << host.Output;
  for (size_t i = 1; i < machines.size(); ++i)
  {
    ASSERT_EQ(machines[i].nStatus, 0) << machines[i].Output;
    EXPECT_EQ(machines[i].Line("end"), host.Line("end")) << i;
  }
  std::string const saved = UnplayedSave(Contents(folder.File("host.qrv")));
  EXPECT_EQ(UnplayedSave(Contents(folder.File("second.qrv"))), saved);
  // The new army under machine 2's id, holding the raised regiment.
  std::size_t const army = saved.find("id=940100\n            idtype=4714\n");
  ASSERT_NE(army, std::string::npos) << saved;
  std::size_t const next = saved.find("\n    }", army);
  EXPECT_NE(saved.substr(army, next - army).find("id=940002\n"), std::string::npos) << saved.substr(army, next - army);
  for (char const* refused : {"id=940101\n", "id=940102\n"})
    EXPECT_EQ(saved.find(refused), std::string::npos) << refused;
}

// A save with unanswered event windows of Vardemark and of Ossmeria and Tirenza's alliance
// waiting for Vardemark, loaded by the host (Vardemark) and the machine that joins it
// (Ossmeria): each machine opens only its own player's window again and answers it at its old
// deadline. The host refuses every answer given in another player's name: its own for
// Ossmeria's firing, and machine 2's for Vardemark's firing and Tirenza's alliance.
TEST(HeadlessNetworkGame, UnansweredWindowsComeBackOnTheirPlayersMachineAndOnlyThatPlayerAnswers)
{
  STemporaryFolder const folder("headless_reload");
  std::string const save = folder.File("windows.qrv");
  ASSERT_EQ(RunAll({ToolCommand("--player VAR --start 1453.5.30" + Script("requests.txt") +
                                " --console 'event 1001' --days 5 --save '" + save + "'")})[0]
                .nStatus,
            0);
  // Ossmeria's window, as its player's machine would have kept it, with a seed of its own.
  std::string game = Contents(save);
  std::size_t const firing = game.find("    select_event_option={\n        id=1001\n        country=\"VAR\"");
  ASSERT_NE(firing, std::string::npos) << game.substr(game.size() - 2000);
  std::size_t const end = game.find("\n    }\n", firing) + 7;
  std::string oss = game.substr(firing, end - firing);
  for (auto const& [from, to] : {std::pair<std::string, std::string>{"country=\"VAR\"", "country=\"OSS\""},
                                 {"country=\"VAR\"", "country=\"OSS\""}, {"seed=41", "seed=77"}})
    oss.replace(oss.find(from), from.size(), to);
  game.insert(end, oss);
  std::ofstream(save, std::ios::binary) << game;

  std::string const hostScript = folder.File("host.txt");
  std::string const clientScript = folder.File("client.txt");
  std::ofstream(hostScript) << "1453.6.10 = {\n"
                               "  select_event_option = { event = { id = 1001 idtype = 41 } option = 1 "
                               "scope = { country = \"OSS\" seed = 77 } }\n}\n";
  std::ofstream(clientScript) << "1453.6.10 = {\n"
                                 "  select_event_option = { event = { id = 1001 idtype = 41 } option = 1 "
                                 "scope = { country = \"VAR\" seed = 41 } }\n"
                                 "  diplomaticactioncommand = { allianceaction = { type = 2 actor = \"TIR\" recipient = "
                                 "\"VAR\" date = { year = 1453 month = 5 day = 0 } } }\n}\n";
  int const port = FreeLoopbackPort();
  ASSERT_GT(port, 0);
  std::string const p = std::to_string(port);
  std::string const play = " --days 130 --log --load '" + save + "'";
  std::vector<SRun> const runs = RunAll({
      ToolCommand("--host " + p + " --players 2 --country VAR --trace" + play + " --script '" + hostScript + "'"),
      ToolCommand("--join " + p + " --name second --country OSS" + play + " --script '" + clientScript + "'"),
  });
  SRun const& host = runs[0];
  SRun const& client = runs[1];
  ASSERT_EQ(host.nStatus, 0) << host.Output;
  ASSERT_EQ(client.nStatus, 0) << client.Output;
  EXPECT_EQ(host.Line("refused"), "3") << host.Output;
  for (char const* refusal : {"refused from machine 1 (select_event_option OSS)",
                              "refused from machine 2 (select_event_option VAR)",
                              "refused from machine 2 (diplomaticactioncommand VAR)"})
    EXPECT_NE(host.Output.find(refusal), std::string::npos) << refusal << "\n" << host.Output;
  // Both firings waited for their own windows, which chose option 0 at the deadline, on every
  // machine alike; the alliance still waits for Vardemark.
  for (SRun const* run : {&host, &client})
  {
    // (Ossmeria's answer travels from its machine: it runs a day or two later.)
    for (char const* answer : {"\nevent 1001 VAR/0 option 0 1453.10.1", "\nevent 1001 OSS/0 option 0 1453.10."})
      EXPECT_NE(run->Output.find(answer), std::string::npos) << answer << "\n" << run->Output;
    EXPECT_EQ(run->Output.find("option 1 1453.6."), std::string::npos) << run->Output;
    EXPECT_EQ(run->Output.find("allianceaction TIR VAR type 2"), std::string::npos) << run->Output;
  }
  EXPECT_EQ(client.Line("end"), host.Line("end"));
  // The requests to Vardemark come back on its player's machine only.
  EXPECT_NE(host.Output.find("\nreply dialog 3 allianceaction from TIR "), std::string::npos) << host.Output;
  EXPECT_EQ(client.Output.find("\nreply dialog "), std::string::npos) << client.Output;
}

namespace
{
// The report's line of one country.
std::string ReportLine(std::string const& output, std::string const& tag)
{
  for (std::string const& line : Lines(output))
    if (line.rfind("country " + tag + " ", 0) == 0)
      return line;
  return std::string();
}

// The sample forces with the country's treasury at the amount given.
std::string ForcesWithTreasury(STemporaryFolder const& folder, char const* tag, char const* money)
{
  std::string game = Contents(PROJECT_SOURCE_DIR "/data/save games/forces.qrv");
  std::size_t const block = game.find("\n" + std::string(tag) + "={");
  std::size_t const at = block == std::string::npos ? block : game.find("\n    treasury=", block);
  if (at == std::string::npos)
    return std::string();
  std::size_t const begin = at + 14;
  game.replace(begin, game.find('\n', begin) - begin, money);
  std::string const path = folder.File("start.qrv");
  std::ofstream(path, std::ios::binary) << game;
  return path;
}

// The treasury a "country" report line gives, as a number of thousandths.
long long Treasury(SRun const& run, char const* tag)
{
  std::string const line = ReportLine(run.Output, tag);
  std::size_t const at = line.find(" treasury ");
  if (at == std::string::npos)
    return -1;
  return std::llround(std::atof(line.c_str() + at + 10) * 1000.0);
}
} // namespace

// A joined machine (Ossmeria, 500 ducats) posts every hostile case at once: subsidies and
// loans beyond what a treasury holds or Ossmeria has, actions with the rebels, natives and
// pirates, a boost of a slider nobody has, a leader of no kind, unit names the panel could not
// give. The host refuses each one; the treasuries are those of the same game without them.
// Its two true subsidies of 10 a month, to Tirenza at war and to Kelvar at peace (whose
// subsidies end at the first monthly pass, in the pass of the first of the two countries),
// are paid by Ossmeria and received by each: 2 months and 1.
TEST(HeadlessNetworkGame, AJoinedMachinesHostileOrdersMoveNoMoneyAndTrueSubsidiesPayBothSides)
{
  STemporaryFolder const folder("headless_hostile");
  std::string const start = ForcesWithTreasury(folder, "OSS", "500.000");
  ASSERT_FALSE(start.empty());
  std::string const hostScript = folder.File("host.txt");
  std::ofstream(hostScript) << "at_day = 1\n"
                               "diplomaticactioncommand = { declarewar = { actor = \"VAR\" recipient = \"TIR\" } }\n";
  std::string const today = "date = { year = 1453 month = 5 day = 0 } ";
  std::string const hostile =
      "at_day = 2\n"
      "diplomaticactioncommand = { warsubsidy = { actor = \"OSS\" recipient = \"TIR\" " + today +
      "amount = 3294968 duration = 12 } }\n"
      "diplomaticactioncommand = { warsubsidy = { actor = \"OSS\" recipient = \"VAR\" " + today +
      "amount = 2147483 duration = 12 } }\n"
      "diplomaticactioncommand = { warsubsidy = { actor = \"OSS\" recipient = \"KEL\" " + today +
      "amount = 2147483647 duration = 12 } }\n"
      "diplomaticactioncommand = { offerloan = { actor = \"OSS\" recipient = \"TIR\" amount = 3294968 interest = 0 "
      "duration = 12 loan = { id = 960001 type = 4714 } } }\n"
      "diplomaticactioncommand = { offerloan = { actor = \"OSS\" recipient = \"VAR\" amount = 2147483 interest = 0 "
      "duration = 12 loan = { id = 960002 type = 4714 } } }\n"
      "diplomaticactioncommand = { offerloan = { actor = \"OSS\" recipient = \"SOL\" amount = 2147483647 interest = 0 "
      "duration = 12 loan = { id = 960003 type = 4714 } } }\n"
      "diplomaticactioncommand = { declarewar = { actor = \"OSS\" recipient = \"REB\" } }\n"
      "diplomaticactioncommand = { declarewar = { actor = \"OSS\" recipient = \"PIR\" } }\n"
      "diplomaticactioncommand = { allianceaction = { actor = \"OSS\" recipient = \"REB\" } }\n"
      "diplomaticactioncommand = { royal_marriage = { actor = \"OSS\" recipient = \"NAT\" } }\n"
      "boost = { country = \"OSS\" tag = \"nonsense\" }\n"
      "create_leader = { country = \"OSS\" leader = { type = wizard } }\n"
      "rename_unit = { unit = { id = 39 type = 43 } name = \"" + std::string(300, 'x') + "\" }\n"
      "rename_unit = { unit = { id = 39 type = 43 } name = \"\xA7RRed @VAR\" }\n";
  std::string const paying = "diplomaticactioncommand = { warsubsidy = { actor = \"OSS\" recipient = \"TIR\" " + today +
                             "amount = 10 duration = 12 } }\n"
                             "diplomaticactioncommand = { warsubsidy = { actor = \"OSS\" recipient = \"KEL\" " + today +
                             "amount = 10 duration = 12 } }\n";
  struct SGame
  {
    SRun host, joined;
  };
  auto play = [&](std::string const& name, std::string const& script) {
    std::string const file = folder.File(name.c_str());
    std::ofstream(file, std::ios::binary) << script;
    int const port = FreeLoopbackPort();
    std::string const p = std::to_string(port);
    std::string const game = " --days 70 --report --load '" + start + "'";
    std::vector<SRun> runs = RunAll({
        ToolCommand("--host " + p + " --players 2 --country VAR --log --script '" + hostScript + "'" + game +
                    " --save '" + folder.File((name + ".host.qrv").c_str()) + "'"),
        ToolCommand("--join " + p + " --name second --country OSS --script '" + file + "'" + game + " --save '" +
                    folder.File((name + ".joined.qrv").c_str()) + "'"),
    });
    return SGame{runs[0], runs[1]};
  };
  SGame const hostileOnly = play("hostile", hostile);
  SGame const withSubsidies = play("paying", hostile + paying);
  for (SGame const* game : {&hostileOnly, &withSubsidies})
  {
    ASSERT_EQ(game->host.nStatus, 0) << game->host.Output;
    ASSERT_EQ(game->joined.nStatus, 0) << game->joined.Output;
    EXPECT_EQ(game->host.Line("refused"), "14") << game->host.Output;
    EXPECT_EQ(game->joined.Line("end"), game->host.Line("end"));
    for (char const* tag : {"VAR", "OSS", "KEL", "TIR", "SOL"})
      EXPECT_EQ(ReportLine(game->joined.Output, tag), ReportLine(game->host.Output, tag)) << tag;
    // Of Ossmeria's own actions only the two subsidies of the second game ran.
    std::istringstream lines(game->host.Output);
    for (std::string line; std::getline(lines, line);)
    {
      std::istringstream words(line);
      std::string kind, date, keyword, actor;
      words >> kind >> date >> keyword >> actor;
      if (kind == "diplomacy" && actor == "OSS")
      {
        EXPECT_EQ(keyword, "warsubsidy") << line;
      }
    }
    EXPECT_EQ(game->host.Output.find(" REB type"), std::string::npos) << game->host.Output;
  }
  std::string const saved = UnplayedSave(Contents(folder.File("paying.host.qrv")));
  EXPECT_EQ(UnplayedSave(Contents(folder.File("paying.joined.qrv"))), saved);
  EXPECT_EQ(saved.find(std::string(251, 'x')), std::string::npos);
  EXPECT_EQ(saved.find("Red @VAR"), std::string::npos);
  EXPECT_NE(saved.find("name=\"Ossgard Guard\""), std::string::npos);
  // What the subsidies moved, and nothing else: the hostile orders moved nothing at all.
  EXPECT_EQ(Treasury(hostileOnly.host, "OSS") - Treasury(withSubsidies.host, "OSS"), 30000) << withSubsidies.host.Output;
  EXPECT_EQ(Treasury(withSubsidies.host, "TIR") - Treasury(hostileOnly.host, "TIR"), 20000);
  EXPECT_EQ(Treasury(withSubsidies.host, "KEL") - Treasury(hostileOnly.host, "KEL"), 10000);
  for (char const* tag : {"VAR", "SOL"})
    EXPECT_EQ(Treasury(withSubsidies.host, tag), Treasury(hostileOnly.host, tag)) << tag;
  EXPECT_LT(Treasury(hostileOnly.host, "OSS"), 500000) << "nothing lent or granted to Ossmeria";
  EXPECT_GE(Treasury(hostileOnly.host, "TIR"), 0) << "nothing taken from Tirenza";
}

// Vardemark is the joined machine's country. Solmarine's host beats its army in Eastmarch;
// the host, which runs the battle's end, orders the retreat to Vardholm, and every machine
// executes it: the rule is the game's, not a player's.
TEST(HeadlessNetworkGame, AJoinedPlayersBeatenArmyRetreatsOnEveryMachine)
{
  STemporaryFolder const folder("headless_retreat");
  std::string const hostScript = folder.File("host.txt");
  std::ofstream(hostScript) << "at_day = 1\n"
                               "diplomaticactioncommand = { declarewar = { actor = \"SOL\" recipient = \"VAR\" } }\n"
                               "at_day = 2\n"
                               "move_order = { unit = { id = 69 type = 43 } province = 6 clear = yes }\n";
  int const port = FreeLoopbackPort();
  ASSERT_GT(port, 0);
  std::string const p = std::to_string(port);
  // The host's traced lines go to a file first: read from a full pipe later, they would hold
  // the host, and the game, up.
  std::vector<SRun> const runs = RunAll({
      Teeing(folder.File("host.log"), ToolCommand("--host " + p + " --players 2 --country OSS --days 120 --log --trace "
                                                  "--script '" + hostScript + "'" + FORCES)),
      ToolCommand("--join " + p + " --name second --country VAR --days 120 --log" + FORCES),
  });
  SRun const& host = runs[0];
  ASSERT_EQ(host.nStatus, 0) << host.Output;
  ASSERT_EQ(runs[1].nStatus, 0) << runs[1].Output;
  EXPECT_EQ(host.Line("refused"), "0") << host.Output;
  EXPECT_EQ(host.Output.find("refused from machine 1 (move_order VAR)"), std::string::npos) << host.Output;
  std::size_t const battle = host.Output.find(" SOL army 69 enters 6 Eastmarch");
  std::size_t const order = host.Output.find(" move_order VAR unit 24 to 1 replace", battle);
  ASSERT_NE(order, std::string::npos) << host.Output;
  for (SRun const& run : runs)
    EXPECT_NE(run.Output.find(" VAR army 24 enters 1 Vardholm, its destination"), std::string::npos) << run.Output;
  EXPECT_EQ(runs[1].Line("end"), host.Line("end"));
}

// Two joined machines choose Ossmeria at once, often in one batch of the host: one of them
// plays it, the other none, alike on every machine, and the game starts with the first. Then
// that player leaves the running game with an addplayer of his own: the host lets his machine
// go and Ossmeria goes to the computer, as a lost machine's country does.
TEST(HeadlessNetworkGame, OneCountryForOnePlayerAndALeavingPlayersCountryGoesToTheComputer)
{
  // The machine left without a country may wait for one until its time-out: 30 seconds here,
  // the others end within a few.
  auto joining = [](std::string const& arguments) { return "timeout 30 " + ToolCommand(arguments); };
  for (int round = 0; round < 2; ++round)
  {
    int const port = FreeLoopbackPort();
    ASSERT_GT(port, 0);
    std::string const p = std::to_string(port);
    std::vector<SRun> const runs = RunAll({
        ToolCommand("--host " + p + " --players 2 --country VAR --days 20"),
        "(" + joining("--join " + p + " --name second --country OSS --days 20") + ") & " +
            joining("--join " + p + " --name third --country OSS --days 20") + "; wait",
    });
    SRun const& host = runs[0];
    ASSERT_EQ(host.nStatus, 0) << host.Output;
    std::string const humans = host.Line("humans");
    std::size_t const first = humans.find("/OSS");
    EXPECT_NE(first, std::string::npos) << humans;
    EXPECT_EQ(humans.find("/OSS", first + 1), std::string::npos) << humans;
    // Every machine that started prints the host's end and players.
    std::istringstream lines(runs[1].Output);
    for (std::string line; std::getline(lines, line);)
    {
      if (line.rfind("end ", 0) == 0)
      {
        EXPECT_EQ(line, "end " + host.Line("end")) << round;
      }
      else if (line.rfind("humans ", 0) == 0)
      {
        EXPECT_EQ(line, "humans " + humans) << round;
      }
    }
  }

  STemporaryFolder const folder("headless_leaving");
  std::string const script = folder.File("leave.txt");
  std::ofstream(script) << "at_day = 5\naddplayer = { name = \"second\" machineid = 2 value = no }\n";
  int const port = FreeLoopbackPort();
  ASSERT_GT(port, 0);
  std::string const p = std::to_string(port);
  std::vector<SRun> const runs = RunAll({
      ToolCommand("--host " + p + " --players 2 --country VAR --days 40 --peer-timeout 2000" + FORCES),
      ToolCommand("--join " + p + " --name second --country OSS --days 40 --script '" + script + "'" + FORCES),
  });
  ASSERT_EQ(runs[0].nStatus, 0) << runs[0].Output;
  EXPECT_EQ(runs[0].Line("humans"), "host/1/VAR second/2/--- computer OSS") << runs[0].Output;
  EXPECT_EQ(runs[0].Line("refused"), "1");
}
