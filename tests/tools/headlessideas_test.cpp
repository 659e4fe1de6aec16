// The idea order in the headless game, Vardemark played from the 1453.5.30 start (government
// technology level 0: one idea slot, holding bureaucracy; stability 2): an idea for slot 5 and
// the idea it holds are refused; of two replacements on the same day the first is taken and
// costs 3 stability, the second, at -1, is refused. A republic, which needs level 2, is refused.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <string>

#include "toolrun.h"

namespace
{
// Vardemark's ideas in a report: "bureaucracy".
std::string Ideas(std::string const& output)
{
  std::smatch match;
  std::regex const line("country VAR .* ideas ([a-z_ ]*) policies");
  return std::regex_search(output, match, line) ? match[1].str() : "-";
}

// Vardemark's government in a report.
std::string Government(std::string const& output)
{
  std::smatch match;
  std::regex const line("country VAR .* government ([a-z_]*) ");
  return std::regex_search(output, match, line) ? match[1].str() : "-";
}

class HeadlessIdeas : public ::testing::Test
{
protected:
  void SetUp() override
  {
    m_Folder = std::filesystem::temp_directory_path() / ("headless_ideas_" + std::to_string(::getpid()));
    std::filesystem::create_directories(m_Folder);
  }
  void TearDown() override { std::filesystem::remove_all(m_Folder); }

  std::string After(std::string const& orders) { return Ideas(Report(orders)); }

  std::string Report(std::string const& orders)
  {
    std::string const script = (m_Folder / "orders.txt").string();
    std::ofstream(script) << "at_day = 1\n" << orders;
    SRun const run = Headless("--start 1453.5.30 --player VAR --days 2 --report --script '" + script + "'");
    EXPECT_EQ(run.nStatus, 0) << run.Output;
    return run.Output;
  }

  std::filesystem::path m_Folder;
};

TEST_F(HeadlessIdeas, ASlotPastTheAllowedOnesAHeldIdeaAndAReplacementWhileUnstableAreRefused)
{
  EXPECT_EQ(After(""), "bureaucracy");
  EXPECT_EQ(After("changeidea = { country = \"VAR\" value = 5 idea = \"sea_charts\" }\n"), "bureaucracy");
  EXPECT_EQ(After("changeidea = { country = \"VAR\" value = 0 idea = \"bureaucracy\" }\n"), "bureaucracy");
  EXPECT_EQ(After("changeidea = { country = \"VAR\" value = 0 idea = \"sea_charts\" }\n"
                  "changeidea = { country = \"VAR\" value = 0 idea = \"divine_mandate\" }\n"),
            "sea_charts");
}
} // namespace

namespace
{
// The republic needs government technology 2; the theocracy is open at 0.
TEST_F(HeadlessIdeas, AGovernmentTheTechnologyDoesNotOpenIsRefused)
{
  EXPECT_EQ(Government(Report("")), "monarchy");
  EXPECT_EQ(Government(Report("changefog = { country = \"VAR\" government = \"republic\" }\n")), "monarchy");
  EXPECT_EQ(Government(Report("changefog = { country = \"VAR\" government = \"theocracy\" }\n")), "theocracy");
}
} // namespace
