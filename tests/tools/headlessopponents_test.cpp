// The computer opponents run as the calendar machine runs them, each headless game its own
// process: two years of the armed generated world hire advisors, place generals, adopt ideas,
// raise regiments and ships within the force limits, declare wars and send spies, put up
// buildings, send colonists, missionaries and merchants out of their direct taxes, and a run
// that lets one opponent step a frame plays the same game as one that lets all step at once,
// to the digest and every report line, with no error line; and twenty years of the generated world a player starts
// on see the opponents build, recruit, trade, borrow and fight without an error line.
#include "opponentsreport.h"
#include "toolrun.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace
{
namespace fs = std::filesystem;

// The report without the frame count, which the slice changes by design.
std::vector<std::string> GameLines(std::string const& output)
{
  std::vector<std::string> kept;
  for (std::string const& line : Lines(output))
    if (line.rfind("days ", 0) != 0)
      kept.push_back(line);
  return kept;
}
} // namespace

TEST(HeadlessOpponents, TwoYearsOfTheArmedWorldAreAlikeInTwoProcessesWhateverTheSlice)
{
  fs::path const folder = fs::temp_directory_path() / ("armedworld_" + std::to_string(::getpid()));
  SRun const made = RunProgram("/tools/worldgen", "armed '" + folder.string() + "' 1 200");
  ASSERT_EQ(made.nStatus, 0) << made.Output;
  std::string const program = "'" + std::string(TEST_BINARY_DIR) + "/tools/headlessgame' --days 730 --report '" +
                              folder.string() + "'";
  // Both at once: separate processes, one of them one opponent a frame.
  FILE* whole = StartCommand(program);
  FILE* sliced = StartCommand(program + " --ai-slice 1");
  ASSERT_NE(whole, nullptr);
  ASSERT_NE(sliced, nullptr);
  SRun const first = FinishCommand(whole);
  SRun const second = FinishCommand(sliced);
  fs::remove_all(folder);
  ASSERT_EQ(first.nStatus, 0) << first.Output.substr(0, 2000);
  ASSERT_EQ(second.nStatus, 0) << second.Output.substr(0, 2000);
  EXPECT_EQ(GameLines(first.Output), GameLines(second.Output));
  std::string const opponents = " " + first.Line("opponents");
  EXPECT_GT(OpponentField(opponents, "advisors"), 0) << opponents;
  EXPECT_GT(OpponentField(opponents, "leaders_hired"), 0) << opponents;
  EXPECT_GT(OpponentField(opponents, "leaders_assigned"), 0) << opponents;
  // The opponents of one day do not race each other for one advisor: hardly an order is refused.
  EXPECT_LT(OpponentField(opponents, "refused") * 1000, OpponentField(opponents, "orders")) << opponents;
  EXPECT_GT(OpponentField(opponents, "ideas"), 0) << opponents;
  EXPECT_GE(OpponentField(opponents, "refused"), 0) << opponents;
  EXPECT_GT(OpponentField(opponents, "regiments"), 0) << opponents;
  EXPECT_GT(OpponentField(opponents, "ships"), 0) << opponents;
  // Foreign ministers declare wars on their targets and spy ministers send spies.
  EXPECT_GT(OpponentField(opponents, "wars_declared"), 0) << opponents;
  EXPECT_GT(OpponentField(opponents, "spies"), 0) << opponents;
  // The builder and the expansion, religion and financial ministers spend the direct taxes.
  for (char const* field : {"buildings", "colonists", "missionaries", "merchants"})
    EXPECT_GT(OpponentField(opponents, field), 0) << field << ": " << opponents;
  // Recruiting starts only at or below trunc(1.25 x the land force limit), and one pass adds
  // at most a fifth of the provinces plus one.
  std::map<std::string, SCountryForces> const forces = CountForces(first.Output);
  ASSERT_FALSE(forces.empty());
  for (auto const& [tag, country] : forces)
    EXPECT_LE(country.nRegiments, RegimentBound(country))
        << tag << " limit " << country.fLandForceLimit << " provinces " << country.nProvinces;
  // The sliced run took more frames than days.
  EXPECT_NE(first.Line("days"), second.Line("days"));
  // The world's data has what the rules ask: the start and both years log no error line (no
  // country without a default sub-unit, no advisor without a place to be born).
  std::vector<std::string> errors;
  for (std::string const& line : Lines(first.Output))
    if (line.rfind("65539 ", 0) == 0 && errors.size() < 20)
      errors.push_back(line);
  EXPECT_TRUE(errors.empty()) << ::testing::PrintToString(errors);
}

// The world a player starts on (worldgen world), twenty years with every country but the
// player's a computer's: the opponents build, recruit, trade, borrow and go to war, and the
// game logs no error line.
TEST(HeadlessOpponents, TwentyYearsOfTheGeneratedWorldBuildRecruitTradeBorrowAndFight)
{
  fs::path const folder = fs::temp_directory_path() / ("playedworld_" + std::to_string(::getpid()));
  SRun const made = RunProgram("/tools/worldgen", "world '" + folder.string() + "' 7");
  ASSERT_EQ(made.nStatus, 0) << made.Output;
  SRun const run = RunProgram("/tools/headlessgame", "--days 7300 --player AAA --log --report '" + folder.string() + "'");
  fs::remove_all(folder);
  ASSERT_EQ(run.nStatus, 0) << run.Output.substr(0, 2000);
  std::string const opponents = " " + run.Line("opponents");
  for (char const* field : {"buildings", "regiments", "merchants", "loans", "wars_declared"})
    EXPECT_GT(OpponentField(opponents, field), 0) << field << ": " << opponents;
  std::vector<std::string> errors;
  for (std::string const& line : Lines(run.Output))
    if (line.rfind("65539 ", 0) == 0 && errors.size() < 20)
      errors.push_back(line);
  EXPECT_TRUE(errors.empty()) << ::testing::PrintToString(errors);
}
