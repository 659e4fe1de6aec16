// headlessgame: runs the game with no window. It loads a data folder (or generates a world),
// starts at a date with every country played by the computer, posts the commands of a script
// before the first day (those after a line "at_day = N" once N days have run), runs days at the fastest speed through a local session and prints the
// date, the synchronised generator's seed and draw count and a digest of the game state. Two
// runs with the same options print the same lines.
//
//   headlessgame [--days N] [--start Y.M.D] [--seed S] [--script FILE] [--mod NAME]
//                [--provinces N] [--generate COUNTRIES PROVINCES] [--load FILE] [--save FILE]
//                [--log] [--trace] [--report] [--console LINE]... [data folder]
//   headlessgame --host PORT --players N [--name NAME] [--country TAG] [options] [data folder]
//   headlessgame --join PORT --name NAME --country TAG [--forge] [options] [data folder]
//   headlessgame --player TAG [options] [data folder]
//
// --host and --join play a network game on 127.0.0.1, set up by commands as the setup screen
// does it: every machine posts its player and country; once N players (the host included) chose
// a country (the host prints each as it does: "joined NAME machine N"), the host posts the
// --start date, or else the first bookmark (whose date every machine's setup posts in answer),
// the game-play options, the seed and the start. Every machine prints the setup it started with
// ("setup ..."), then runs the days the host's calendar gives; the host also prints how many
// commands it refused from the others ("refused N"). --forge makes a joining machine also post
// what only the host or another machine may give. --player plays a country in a game alone, set
// up by the same commands. Exit status 4 when the game did not start (or the player's name is
// taken: "NAME_TAKEN"). After the last day every machine prints its humans and which of their
// countries the computer plays ("humans ..."): a machine lost in the game hands its country to
// the computer. Test seams: --setup-pause MS (a joining machine serves nothing that long once
// its country is chosen), --crash-at-day N (the process kills itself), --peer-timeout MS (a
// silent peer is dropped after MS to 2 x MS), --rand-draws N (the process-wide rand() drawn N
// times a frame, as a window's sounds would), --ai-slice N (at most N computer opponents take
// their daily step in a frame, however fast the game runs), --idle-opponents (the computer
// countries only answer requests: for tests of other parts), --speed 0..3 (a network game's days
// come at that game speed by the wall clock, as a window's do, and the journal is written out
// line by line: a window test plays along with a host).
//
// --load starts from a saved game instead of the history at the start date; --save writes the
// game as a saved game after the last day. A save that cannot be loaded ends the run with
// "LOAD_GAME_FAILED" and status 1; one that cannot be written with status 3.
//
// --report prints a line per country that owns land after the run (money, inflation,
// stability, manpower, technology levels and progress, traditions, ships, merchants, last
// year's ledger), then an "opponents" line of what the computer countries did (advisors,
// leaders, ideas and the rest, and their orders refused at execution); with --days 0 a new game shows what its start generated. --log prints the journal (the daily, monthly and yearly passes in order, notices, errors);
// --trace adds every line the game logs. --console types a line into the developer console
// before the first day (repeatable, in order; its output joins the journal). The data folder defaults to the sample data folder
// of the source tree. Exit status 1 when the world cannot be loaded, 2 for a bad command line.

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "engine/foundation/programusage.h"
#include "game/state/gamestate.h"
#include "tools/headless/headlessgame.h"

#ifndef HEADLESSGAME_DEFAULT_FOLDER
#define HEADLESSGAME_DEFAULT_FOLDER "data"
#endif

namespace
{
SProgramUsage const kUsage{
    "headlessgame",
    {"headlessgame [options] [data folder]"},
    {{"--days", "N", "days to play (800 by default)"},
     {"--start", "Y.M.D", "the start date (the first bookmark's by default)"},
     {"--seed", "S", "the synchronised generator's seed"},
     {"--script", "FILE", "dated orders posted on their days"},
     {"--console", "LINE", "a developer console line typed before the first day (repeatable)"},
     {"--load", "FILE", "start from a saved game"},
     {"--save", "FILE", "write a saved game after the run"},
     {"--mod", "NAME", "play with the mod"},
     {"--provinces", "N", "N placeholder provinces in place of the world map"},
     {"--generate", "COUNTRIES PROVINCES", "deal a generated map's provinces out to the countries"},
     {"--host", "PORT", "host a network game on 127.0.0.1"},
     {"--players", "N", "the players the host waits for, itself included"},
     {"--join", "PORT", "join the network game at the port on 127.0.0.1"},
     {"--name", "NAME", "the player's name in a network game"},
     {"--country", "TAG", "the country the player chooses"},
     {"--player", "TAG", "play the country (the same as --country)"},
     {"--forge", "", "a joined machine also posts orders only others may give (a test of the host)"},
     {"--setup-pause", "MS", "a joined machine serves nothing that long once its country is chosen"},
     {"--crash-at-day", "N", "the process kills itself on the day"},
     {"--peer-timeout", "MS", "a silent peer is dropped after MS to twice that"},
     {"--idle-opponents", "", "the computer countries only answer requests"},
     {"--speed", "S", "the game speed 0-3 (the fastest by default)"},
     {"--ai-slice", "N", "at most N computer opponents step a frame"},
     {"--rand-draws", "N", "draw the process-wide rand() N times a frame"},
     {"--log", "", "print each event fired and option taken, each diplomatic action"},
     {"--report", "", "print a report of every country, centre of trade, construction and unit at the end"},
     {"--trace", "", "print every order posted and executed (implies --log)"},
     {"--help", "", "print this and exit"}}};

int Usage()
{
  PrintProgramUsage(stderr, kUsage);
  return 2;
}

bool Number(char const* text, int& value)
{
  char* end = nullptr;
  long const parsed = std::strtol(text, &end, 10);
  if (end == text || *end != 0 || parsed < 0 || parsed > 100000000)
    return false;
  value = static_cast<int>(parsed);
  return true;
}
} // namespace

int main(int argc, char** argv)
{
  SHeadlessOptions options;
  options.dataFolder = HEADLESSGAME_DEFAULT_FOLDER;
  int days = 800;
  bool log = false;
  bool report = false;
  std::string save;
  if (int const status = CheckProgramOptions(argc, argv, kUsage); status >= 0)
    return status;
  for (int i = 1; i < argc; ++i)
  {
    std::string const arg = argv[i];
    bool const hasValue = i + 1 < argc;
    if (arg == "--days" && hasValue)
    {
      if (!Number(argv[++i], days))
        return Usage();
    }
    else if (arg == "--start" && hasValue)
    {
      options.startDate = argv[++i];
      options.startGiven = true;
    }
    else if (arg == "--seed" && hasValue)
    {
      if (!Number(argv[++i], options.seed))
        return Usage();
    }
    else if (arg == "--script" && hasValue)
      options.script = argv[++i];
    else if (arg == "--console" && hasValue)
      options.console.emplace_back(argv[++i]);
    else if (arg == "--load" && hasValue)
      options.load = argv[++i];
    else if (arg == "--save" && hasValue)
      save = argv[++i];
    else if (arg == "--mod" && hasValue)
      options.mod = argv[++i];
    else if (arg == "--provinces" && hasValue)
    {
      if (!Number(argv[++i], options.provinces))
        return Usage();
    }
    else if (arg == "--generate" && i + 2 < argc)
    {
      if (!Number(argv[i + 1], options.generatedCountries) || !Number(argv[i + 2], options.generatedProvinces))
        return Usage();
      i += 2;
    }
    else if (arg == "--host" && hasValue)
    {
      if (!Number(argv[++i], options.hostPort) || options.hostPort < 1 || options.hostPort > 65535)
        return Usage();
    }
    else if (arg == "--join" && hasValue)
    {
      if (!Number(argv[++i], options.joinPort) || options.joinPort < 1 || options.joinPort > 65535)
        return Usage();
    }
    else if (arg == "--players" && hasValue)
    {
      if (!Number(argv[++i], options.players) || options.players < 1)
        return Usage();
    }
    else if (arg == "--name" && hasValue)
      options.name = argv[++i];
    else if ((arg == "--country" || arg == "--player") && hasValue)
      options.country = argv[++i];
    else if (arg == "--forge")
      options.forge = true;
    else if (arg == "--setup-pause" && hasValue)
    {
      if (!Number(argv[++i], options.setupPauseMs))
        return Usage();
    }
    else if (arg == "--crash-at-day" && hasValue)
    {
      if (!Number(argv[++i], options.crashAtDay))
        return Usage();
    }
    else if (arg == "--peer-timeout" && hasValue)
    {
      if (!Number(argv[++i], options.peerTimeoutMs))
        return Usage();
    }
    else if (arg == "--idle-opponents")
      options.idleOpponents = true;
    else if (arg == "--speed" && hasValue)
    {
      if (!Number(argv[++i], options.speed) || options.speed > 3)
        return Usage();
    }
    else if (arg == "--ai-slice" && hasValue)
    {
      int steps = 0;
      if (!Number(argv[++i], steps))
        return Usage();
      CGameState::SetAIStepsPerFrame(steps);
    }
    else if (arg == "--rand-draws" && hasValue)
    {
      if (!Number(argv[++i], options.randDrawsPerFrame))
        return Usage();
    }
    else if (arg == "--log")
      log = true;
    else if (arg == "--report")
      report = options.recruitBounds = true;
    else if (arg == "--trace")
      log = options.trace = true;
    else if (!arg.empty() && arg[0] != '-')
      options.dataFolder = arg;
    else
      return Usage();
  }
  if (options.hostPort > 0 && options.joinPort > 0)
    return Usage();
  // The script is named from where the program was started, not from the data folder.
  if (!options.script.empty())
    options.script = std::filesystem::absolute(options.script).string();
  if (!options.load.empty())
    options.load = std::filesystem::absolute(options.load).string();
  if (!save.empty())
    save = std::filesystem::absolute(save).string();

  CHeadlessGame game(options);
  if (!game.Start())
  {
    std::fprintf(stderr, "headlessgame: %s\n", game.Error().c_str());
    return 1;
  }
  if (game.IsSetUpByCommands())
  {
    // Printed at once: whoever starts the machines can see who has joined the host.
    if (options.hostPort > 0)
      game.ShowPlayersTo([](std::string const& player) {
        std::printf("joined %s\n", player.c_str());
        std::fflush(stdout);
      });
    if (!game.RunSetup())
    {
      std::fprintf(stderr, "headlessgame: %s\n", game.Error().c_str());
      return 4;
    }
    std::printf("setup %s\n", game.SetupLine().c_str());
  }
  std::printf("start %s\n", game.IsSetUpByCommands() ? game.StartSummary().c_str() : game.Summary().c_str());
  std::fflush(stdout);
  if (game.ScriptCommands() > 0)
    std::printf("script %d commands\n", game.ScriptCommands());
  // The journal is printed as the days run, so a long game holds none in memory.
  if (log)
    game.SendJournalTo([paced = options.speed >= 0](std::string const& line) {
      std::printf("%s\n", line.c_str());
      // A paced game is watched as it runs.
      if (paced)
        std::fflush(stdout);
    });
  else
    game.DropJournal();
  // Days since the start: a joined machine may have run the first ones with the start.
  game.RunDays(days - game.DaysRun());
  game.Finish();
  // The journal ends with the last day: what the report and the save log is not printed.
  game.DropJournal();
  std::printf("days %d frames %d\n", game.DaysRun(), game.Frames());
  std::printf("end %s\n", game.Summary().c_str());
  if (options.hostPort > 0 || options.joinPort > 0)
    std::printf("humans %s\n", game.HumansLine().c_str());
  if (options.hostPort > 0)
    std::printf("refused %d\n", game.Refusals());
  if (report)
    for (std::string const& line : game.Report())
      std::printf("%s\n", line.c_str());
  if (!save.empty())
  {
    if (!game.Save(save))
    {
      std::fprintf(stderr, "headlessgame: cannot write the save %s\n", save.c_str());
      return 3;
    }
    std::printf("saved %s\n", save.c_str());
  }
  return 0;
}
