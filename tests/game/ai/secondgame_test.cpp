// A save loaded by a process that played another game first, its interface drawing from the
// machine's own generator meanwhile, plays the year after the load as a fresh process plays it:
// the same digest and the same count of every kind of the opponents' orders.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <sstream>
#include <string>

#include "game/state/opponentstats.h"
#include "game/state/qrvai.h"
#include "tools/headless/headlessgame.h"

namespace
{
namespace fs = std::filesystem;

SHeadlessOptions World(fs::path const& load = fs::path())
{
  SHeadlessOptions options;
  options.dataFolder = PROJECT_SOURCE_DIR "/data";
  options.load = load.string();
  return options;
}

// The first line of the output that starts with the prefix, without it; empty when none does.
std::string LineAfter(std::string const& output, std::string const& prefix)
{
  std::istringstream lines(output);
  for (std::string line; std::getline(lines, line);)
    if (line.rfind(prefix, 0) == 0)
      return line.substr(prefix.size());
  return std::string();
}
} // namespace

TEST(SecondGame, AYearAfterALoadIsTheSameAsInAFreshProcess)
{
  constexpr int DAYS = 365;
  fs::path const scratch = fs::temp_directory_path() / ("secondgame_" + std::to_string(::getpid()));
  fs::create_directories(scratch);
  fs::path const save = scratch / "month.qrv";
  {
    CHeadlessGame game(World());
    ASSERT_TRUE(game.Start()) << game.Error();
    game.RunDays(30);
    ASSERT_TRUE(game.Save(save.string()));
  }

  std::string const command = std::string("'") + TEST_BINARY_DIR "/tools/headlessgame' --days " + std::to_string(DAYS) +
                              " --report --load '" + save.string() + "' '" + PROJECT_SOURCE_DIR "/data' 2>/dev/null";
  std::string fresh;
  {
    FILE* pipe = ::popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    char buffer[4096];
    for (std::size_t read; (read = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;)
      fresh.append(buffer, read);
    ASSERT_EQ(::pclose(pipe), 0) << command;
  }

  // Another game first, quit half-way, with the screens' chance drawn between the two.
  {
    CHeadlessGame other(World());
    ASSERT_TRUE(other.Start()) << other.Error();
    other.RunDays(45);
  }
  for (int i = 0; i < 1000; ++i)
    CQRVAI::Rand();
  std::string summary, opponents;
  {
    CHeadlessGame game(World(save));
    ASSERT_TRUE(game.Start()) << game.Error();
    game.RunDays(DAYS);
    summary = game.Summary();
    opponents = COpponentStats::Line();
  }
  fs::remove_all(scratch);
  EXPECT_EQ(LineAfter(fresh, "end "), summary);
  EXPECT_EQ(LineAfter(fresh, "opponents "), opponents.substr(std::string("opponents ").size()));
  EXPECT_EQ(CAIRandomScope::GetStrayDraws(), 0);
}
