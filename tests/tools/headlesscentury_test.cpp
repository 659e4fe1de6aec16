// A century of the sample world with every country played by the computer, each run its own
// process: it ends on its day with no error the start did not already log (the capital's lost
// home area aside), every country within its force limits, the same game in a second process,
// and a game saved at its fiftieth year plays on alike in two processes.
#include "opponentsreport.h"
#include "toolrun.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <string>

namespace
{
namespace fs = std::filesystem;

std::string const kHeadless = "'" + std::string(TEST_BINARY_DIR) + "/tools/headlessgame'";
} // namespace

TEST(HeadlessCentury, TheSampleWorldsCenturyEndsCleanAndAlikeInTwoProcesses)
{
  SRun const start = RunCommand(kHeadless + " --days 0 --log");
  ASSERT_EQ(start.nStatus, 0) << start.Output;
  std::string const century = kHeadless + " --days " + std::to_string(kCenturyDays) + " --log --report";
  FILE* first = StartCommand(century);
  FILE* second = StartCommand(century);
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  SRun const one = FinishCommand(first);
  SRun const other = FinishCommand(second);
  ASSERT_EQ(one.nStatus, 0) << one.Output.substr(0, 4000);
  ASSERT_EQ(other.nStatus, 0) << other.Output.substr(0, 4000);
  EXPECT_EQ(one.Line("end").rfind("date 1553.5.30 ", 0), 0u) << one.Line("end");
  int homeAreas = 0;
  for (std::string const& error : NewErrors(start.Output, one.Output, homeAreas))
    ADD_FAILURE() << "an error the start did not log: " << error;
  RecordProperty("home_area_errors", homeAreas);
  auto const forces = CountForces(one.Output);
  ASSERT_FALSE(forces.empty());
  for (auto const& [tag, country] : forces)
    EXPECT_LE(country.nRegiments, RegimentBound(country)) << tag;
  // The same game: every line, the journal, the report and the end's digest.
  EXPECT_EQ(Lines(one.Output), Lines(other.Output));
}

TEST(HeadlessCentury, TheSampleWorldSavedInItsFiftiethYearPlaysOnAlikeInTwoProcesses)
{
  fs::path const folder = fs::temp_directory_path() / ("samplecentury_" + std::to_string(::getpid()));
  fs::create_directories(folder);
  fs::path const save = folder / "year50.qrv";
  SRun const half = RunCommand(kHeadless + " --days " + std::to_string(kHalfCenturyDays) + " --save '" + save.string() + "'");
  ASSERT_EQ(half.nStatus, 0) << half.Output;
  std::string const rest = kHeadless + " --load '" + save.string() + "' --days " +
                           std::to_string(kCenturyDays - kHalfCenturyDays) + " --report";
  FILE* first = StartCommand(rest);
  FILE* second = StartCommand(rest);
  SRun const one = FinishCommand(first);
  SRun const other = FinishCommand(second);
  fs::remove_all(folder);
  ASSERT_EQ(one.nStatus, 0) << one.Output.substr(0, 4000);
  ASSERT_EQ(other.nStatus, 0) << other.Output.substr(0, 4000);
  EXPECT_EQ(one.Line("end").rfind("date 1553.5.30 ", 0), 0u) << one.Line("end");
  EXPECT_EQ(Lines(one.Output), Lines(other.Output));
}
