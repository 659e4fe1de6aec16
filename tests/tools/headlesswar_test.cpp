// Ten wars on the armed generated world, declared by script before the first day: after a
// year the computer countries have fought battles, won sieges, taken provinces and landed
// armies from the sea, and two processes play the same year to the digest and every report
// line.
#include "toolrun.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

namespace
{
namespace fs = std::filesystem;

int Field(std::string const& line, std::string const& name)
{
  std::size_t const at = line.find(" " + name + "=");
  return at == std::string::npos ? -1 : std::stoi(line.substr(at + name.size() + 2));
}
} // namespace

TEST(HeadlessWar, AYearOfTenWarsFightsBesiegesAndTakesProvincesAlikeInTwoProcesses)
{
  fs::path const folder = fs::temp_directory_path() / ("warworld_" + std::to_string(::getpid()));
  SRun const made = RunProgram("/tools/worldgen", "armed '" + folder.string() + "' 1 200");
  ASSERT_EQ(made.nStatus, 0) << made.Output;
  std::string const program = "'" + std::string(TEST_BINARY_DIR) + "/tools/headlessgame' --days 365 --report --script '" +
                              PROJECT_SOURCE_DIR "/data/scripts/armedwars.txt' '" + folder.string() + "'";
  FILE* first = StartCommand(program);
  FILE* second = StartCommand(program);
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  SRun const one = FinishCommand(first);
  SRun const two = FinishCommand(second);
  fs::remove_all(folder);
  ASSERT_EQ(one.nStatus, 0) << one.Output.substr(0, 2000);
  ASSERT_EQ(two.nStatus, 0) << two.Output.substr(0, 2000);
  EXPECT_EQ(Lines(one.Output), Lines(two.Output));
  EXPECT_NE(one.Line("end"), "");
  std::string const opponents = " " + one.Line("opponents");
  EXPECT_GT(Field(opponents, "battles"), 0) << opponents;
  EXPECT_GT(Field(opponents, "sieges_won"), 0) << opponents;
  EXPECT_GT(Field(opponents, "provinces_taken"), 0) << opponents;
  // The three wars across the sea land their armies.
  EXPECT_GT(Field(opponents, "armies_shipped"), 0) << opponents;
}
