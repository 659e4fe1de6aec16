// Whole headless games in one process: the same seed and orders give the same days, draws,
// journal and state; another seed gives another state.

#include "tools/headless/headlessgame.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/foundation/system.h"

namespace
{
struct SOutcome
{
  std::string start;
  std::string end;
  std::vector<std::string> journal;
  int draws = 0;
  int scriptCommands = 0;
};

enum class EJournal
{
  KEPT,
  PASSED_ON,
  DROPPED
};

SOutcome Play(int seed, std::string const& script, EJournal journal = EJournal::KEPT)
{
  SHeadlessOptions options;
  options.generatedCountries = 30;
  options.generatedProvinces = 300;
  options.seed = seed;
  options.script = script;
  options.trace = true;
  CHeadlessGame game(options);
  EXPECT_TRUE(game.Start()) << game.Error();
  SOutcome outcome;
  outcome.start = game.Summary();
  outcome.scriptCommands = game.ScriptCommands();
  // The text database notes a key it lacks once per process, not once per game.
  auto const keep = [&outcome](std::string const& line) {
    if (line.find("Missing text-key") == std::string::npos)
      outcome.journal.push_back(line);
  };
  if (journal == EJournal::PASSED_ON)
    game.SendJournalTo(keep);
  else if (journal == EJournal::DROPPED)
    game.DropJournal();
  game.RunDays(400);
  EXPECT_EQ(game.DaysRun(), 400);
  outcome.end = game.Summary();
  if (journal != EJournal::KEPT)
  {
    EXPECT_TRUE(game.Journal().empty());
  }
  for (std::string const& line : game.Journal())
    keep(line);
  // The sink ends with the game.
  game.DropJournal();
  outcome.draws = CSystem::_nRandomCount;
  return outcome;
}

TEST(HeadlessGame, SameSeedAndOrdersGiveTheSameGame)
{
  std::filesystem::path const script = std::filesystem::temp_directory_path() /
                                       ("headless_orders_" + std::to_string(::getpid()) + ".txt");
  std::ofstream(script) << "decrease_game_speed = { }\nincrease_game_speed = { }\n";
  SOutcome const first = Play(99, script.string());
  SOutcome const second = Play(99, script.string());
  SOutcome const other = Play(100, script.string());
  std::filesystem::remove(script);

  EXPECT_EQ(first.scriptCommands, 2);
  // The lucky places draw once per country, then every landed country's ruler faces his
  // death draw each day.
  EXPECT_GT(first.draws, 30);
  EXPECT_EQ(first.end, second.end);
  EXPECT_EQ(first.journal, second.journal);
  EXPECT_EQ(first.draws, second.draws);
  EXPECT_NE(first.end, other.end);
  EXPECT_NE(first.end.find("date 1454.7.4 "), std::string::npos) << first.end;
}

// A journal passed on line by line holds none of its lines, yet the sink gets every line in
// order; a dropped one keeps nothing. Neither changes the game.
TEST(HeadlessGame, AJournalPassedOnOrDroppedLeavesTheGameAsItWas)
{
  SOutcome const kept = Play(99, std::string());
  SOutcome const passed = Play(99, std::string(), EJournal::PASSED_ON);
  SOutcome const dropped = Play(99, std::string(), EJournal::DROPPED);

  EXPECT_FALSE(kept.journal.empty());
  EXPECT_EQ(passed.journal, kept.journal);
  EXPECT_TRUE(dropped.journal.empty());
  EXPECT_EQ(passed.end, kept.end);
  EXPECT_EQ(dropped.end, kept.end);
  EXPECT_EQ(dropped.draws, kept.draws);
}
} // namespace
