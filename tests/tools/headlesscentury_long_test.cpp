// The generated world (worldgen armed, 200 countries) played by the computer for decades, each
// run its own process: a century inside the plausible ranges of wars, battles, sieges, fleets,
// colonies and faith, the same in a second process; its fiftieth-year save ends alike in two
// processes; two years over the network end alike on host and joined machine; twenty years end
// clean (in the sanitizer build: no report, no leak); ten years declare and end wars and send
// spies, and twenty show every kind of activity, each alike in two processes at once. Label
// "long": scripts/test -L long.
#include "opponentsreport.h"
#include "toolrun.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <future>
#include <string>

namespace
{
namespace fs = std::filesystem;

std::string const kHeadless = "'" + std::string(TEST_BINARY_DIR) + "/tools/headlessgame'";

// The generated world, made once for the process's cases.
fs::path const& ArmedWorld()
{
  static fs::path const folder = [] {
    fs::path made = fs::temp_directory_path() / ("centuryworld_" + std::to_string(::getpid()));
    if (RunProgram("/tools/worldgen", "armed '" + made.string() + "' 1 200").nStatus != 0)
      made.clear();
    return made;
  }();
  return folder;
}

struct SRemoveWorld : ::testing::Environment
{
  void TearDown() override
  {
    if (!ArmedWorld().empty())
      fs::remove_all(ArmedWorld());
  }
};
::testing::Environment* const kRemoveWorld = ::testing::AddGlobalTestEnvironment(new SRemoveWorld);

std::string Game(std::string const& arguments)
{
  return kHeadless + " " + arguments + " '" + ArmedWorld().string() + "'";
}

// Two processes of one command at once. Both outputs are read as they come: a journal fills
// its pipe long before the end, and the second process would wait on it until the first ended.
std::pair<SRun, SRun> Twice(std::string const& command)
{
  FILE* first = StartCommand(command);
  FILE* second = StartCommand(command);
  std::future<SRun> secondRun = std::async(std::launch::async, FinishCommand, second);
  SRun firstRun = FinishCommand(first);
  return {std::move(firstRun), secondRun.get()};
}

// Two processes of some years of the generated world at once, with no script: both end on the
// date, their lines alike (the end line's digest among them). The first's opponents line, or
// empty when a run failed.
std::string OpponentsOfTwoRuns(int years, std::string const& endDate)
{
  auto const [one, other] = Twice(Game("--days " + std::to_string(years * 365) + " --report"));
  if (one.nStatus != 0 || other.nStatus != 0)
  {
    ADD_FAILURE() << "status " << one.Output.substr(0, 4000) << "\n" << other.Output.substr(0, 4000);
    return "";
  }
  std::string const end = one.Line("end");
  EXPECT_EQ(end.rfind("date " + endDate + " ", 0), 0u) << end;
  EXPECT_NE(end.find(" digest "), std::string::npos) << end;
  EXPECT_EQ(end, other.Line("end"));
  EXPECT_EQ(Lines(one.Output), Lines(other.Output));
  return one.Line("opponents");
}
} // namespace

// The foreign ministers declare wars and end them at peace, and the spy ministers send spies.
TEST(HeadlessCenturyLong, TenYearsOfTheGeneratedWorldDeclareAndEndWarsAndSendSpiesAlikeInTwoProcesses)
{
  ASSERT_FALSE(ArmedWorld().empty());
  std::string const opponents = OpponentsOfTwoRuns(10, "1463.5.30");
  for (char const* name : {"wars_declared", "wars_ended", "spies"})
    EXPECT_GT(OpponentField(opponents, name), 0) << name << ": " << opponents;
}

// Every kind of the opponents' activity shows within twenty years.
TEST(HeadlessCenturyLong, TwentyYearsOfTheGeneratedWorldShowEveryOpponentActivityAlikeInTwoProcesses)
{
  ASSERT_FALSE(ArmedWorld().empty());
  std::string const opponents = OpponentsOfTwoRuns(20, "1473.5.30");
  for (char const* name : {"wars_declared", "wars_ended", "battles", "sieges_won", "provinces_taken", "armies_shipped",
                           "buildings", "colonists", "missionaries", "merchants"})
    EXPECT_GT(OpponentField(opponents, name), 0) << name << ": " << opponents;
}

TEST(HeadlessCenturyLong, TheGeneratedWorldsCenturyStaysInItsRangesAndAlikeInTwoProcesses)
{
  ASSERT_FALSE(ArmedWorld().empty());
  SRun const start = RunCommand(Game("--days 0 --log"));
  ASSERT_EQ(start.nStatus, 0) << start.Output.substr(0, 4000);
  auto const [one, other] = Twice(Game("--days " + std::to_string(kCenturyDays) + " --log --report"));
  ASSERT_EQ(one.nStatus, 0) << one.Output.substr(0, 4000);
  ASSERT_EQ(other.nStatus, 0) << other.Output.substr(0, 4000);
  EXPECT_EQ(one.Line("end").rfind("date 1553.5.30 ", 0), 0u) << one.Line("end");
  int homeAreas = 0;
  for (std::string const& error : NewErrors(start.Output, one.Output, homeAreas))
    ADD_FAILURE() << "an error the start did not log: " << error;
  RecordProperty("home_area_errors", homeAreas);
  std::string const opponents = one.Line("opponents");
  auto field = [&](char const* name) { return OpponentField(opponents, name); };
  int const declared = field("wars_declared");
  EXPECT_GE(declared, 20) << opponents;
  EXPECT_LE(declared, 3000) << opponents;
  EXPECT_GE(field("wars_ended"), declared - 60) << opponents;
  EXPECT_GE(field("battles"), declared) << opponents;
  EXPECT_GE(field("sieges_won"), 10) << opponents;
  EXPECT_GE(field("provinces_taken"), 10) << opponents;
  for (auto const& [name, least] : {std::pair<char const*, int>{"armies_shipped", 1}, {"buildings", 200},
                                    {"colonists", 10}, {"missionaries", 20}, {"merchants", 100}})
    EXPECT_GE(field(name), least) << name << ": " << opponents;
  // Under one in a hundred of the computer's orders fails its check when it executes.
  EXPECT_LT(100 * field("refused"), field("orders")) << opponents;
  auto const forces = CountForces(one.Output);
  EXPECT_GE(forces.size(), 10u);
  EXPECT_LE(forces.size(), 200u);
  for (auto const& [tag, country] : forces)
    EXPECT_LE(country.nRegiments, RegimentBound(country)) << tag;
  EXPECT_EQ(Lines(one.Output), Lines(other.Output));
}

TEST(HeadlessCenturyLong, TheGeneratedWorldSavedInItsFiftiethYearEndsAlikeInTwoProcesses)
{
  ASSERT_FALSE(ArmedWorld().empty());
  fs::path const save = ArmedWorld() / "year50.qrv";
  SRun const half = RunCommand(Game("--days " + std::to_string(kHalfCenturyDays) + " --save '" + save.string() + "'"));
  ASSERT_EQ(half.nStatus, 0) << half.Output.substr(0, 4000);
  auto const [one, other] = Twice(Game("--load '" + save.string() + "' --days " +
                                       std::to_string(kCenturyDays - kHalfCenturyDays) + " --report"));
  ASSERT_EQ(one.nStatus, 0) << one.Output.substr(0, 4000);
  ASSERT_EQ(other.nStatus, 0) << other.Output.substr(0, 4000);
  EXPECT_EQ(one.Line("end").rfind("date 1553.5.30 ", 0), 0u) << one.Line("end");
  EXPECT_EQ(Lines(one.Output), Lines(other.Output));
}

TEST(HeadlessCenturyLong, AHostAndAJoinedMachinePlayTwoYearsOfTheGeneratedWorldAlike)
{
  ASSERT_FALSE(ArmedWorld().empty());
  int const port = FreeLoopbackPort();
  ASSERT_GT(port, 0);
  std::string const p = std::to_string(port);
  fs::path const hostSave = ArmedWorld() / "host.qrv", joinedSave = ArmedWorld() / "joined.qrv";
  // The computer's opponents run on the host; the joined machine follows its orders.
  FILE* host = StartCommand(Game("--host " + p + " --players 2 --country AAA --days 730 --save '" + hostSave.string() + "'"));
  usleep(300000);
  FILE* joined =
      StartCommand(Game("--join " + p + " --name second --country AAB --days 730 --save '" + joinedSave.string() + "'"));
  SRun const joinedRun = FinishCommand(joined);
  SRun const hostRun = FinishCommand(host);
  ASSERT_EQ(hostRun.nStatus, 0) << hostRun.Output.substr(0, 4000);
  ASSERT_EQ(joinedRun.nStatus, 0) << joinedRun.Output.substr(0, 4000);
  EXPECT_EQ(hostRun.Line("end"), joinedRun.Line("end"));
  EXPECT_EQ(hostRun.Line("refused"), "0");
  std::string const hostText = Contents(hostSave.string()), joinedText = Contents(joinedSave.string());
  ASSERT_FALSE(hostText.empty());
  EXPECT_TRUE(UnplayedSave(hostText) == UnplayedSave(joinedText)) << "the two machines' saves differ";
}

TEST(HeadlessCenturyLong, TwentyYearsOfTheGeneratedWorldEndClean)
{
  ASSERT_FALSE(ArmedWorld().empty());
  SRun const run = RunCommand(Game("--days " + std::to_string(20 * 365) + " --report"));
  // A sanitizer's report or a leak ends the program with another status.
  ASSERT_EQ(run.nStatus, 0) << run.Output.substr(0, 4000);
  EXPECT_EQ(run.Line("end").rfind("date 1473.5.30 ", 0), 0u) << run.Line("end");
}
