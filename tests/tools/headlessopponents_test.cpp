// The computer opponents run as the calendar machine runs them, each headless game its own
// process: two years of the armed generated world hire advisors, place generals, adopt ideas,
// raise regiments and ships within the force limits, declare wars and send spies, put up
// buildings, send colonists, missionaries and merchants out of their direct taxes, and a run
// that lets one opponent step a frame plays the same game as one that lets all step at once,
// to the digest and every report line.
#include "toolrun.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <map>
#include <sstream>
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

// Regiments by country from the report's unit lines, and each country's land force limit.
void CountForces(std::string const& output, std::map<std::string, int>& regiments, std::map<std::string, float>& limits)
{
  for (std::string const& line : Lines(output))
  {
    std::istringstream words(line);
    std::string kind;
    std::string tag;
    words >> kind >> tag;
    if (kind == "country")
    {
      std::size_t const at = line.find(" forcelimits ");
      if (at != std::string::npos)
        limits[tag] = std::stof(line.substr(at + 13));
    }
    else if (kind == "unit")
      for (std::size_t at = line.find("Regiment\""); at != std::string::npos; at = line.find("Regiment\"", at + 1))
        ++regiments[tag];
  }
}

int Field(std::string const& line, std::string const& name)
{
  std::size_t const at = line.find(" " + name + "=");
  return at == std::string::npos ? -1 : std::stoi(line.substr(at + name.size() + 2));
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
  EXPECT_GT(Field(opponents, "advisors"), 0) << opponents;
  EXPECT_GT(Field(opponents, "leaders"), 0) << opponents;
  EXPECT_GT(Field(opponents, "ideas"), 0) << opponents;
  EXPECT_GE(Field(opponents, "refused"), 0) << opponents;
  EXPECT_GT(Field(opponents, "regiments"), 0) << opponents;
  EXPECT_GT(Field(opponents, "ships"), 0) << opponents;
  // Foreign ministers declare wars on their targets and spy ministers send spies.
  EXPECT_GT(Field(opponents, "wars_declared"), 0) << opponents;
  EXPECT_GT(Field(opponents, "spies"), 0) << opponents;
  // The builder and the expansion, religion and financial ministers spend the direct taxes.
  for (char const* field : {"buildings", "colonists", "missionaries", "merchants"})
    EXPECT_GT(Field(opponents, field), 0) << field << ": " << opponents;
  // Recruiting starts only at or below trunc(1.25 x the land force limit), and one pass adds
  // at most a fifth of the provinces plus one (a few on this world).
  std::map<std::string, int> regiments;
  std::map<std::string, float> limits;
  CountForces(first.Output, regiments, limits);
  ASSERT_FALSE(limits.empty());
  for (auto const& [tag, limit] : limits)
    EXPECT_LE(regiments[tag], static_cast<int>(1.25f * limit) + 3) << tag << " limit " << limit;
  // The sliced run took more frames than days.
  EXPECT_NE(first.Line("days"), second.Line("days"));
}
