// The spy, bribe and advisor orders and the developer console in the headless game on the
// sample world: console lines typed before the first day change the player's country in the
// save; the spies script reports to both sides, bribes a cardinal and hires and dismisses an
// advisor, alike in two runs.

#include "toolrun.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace
{

// The country's block of a save.
std::string Block(std::string const& save, std::string const& tag)
{
  std::size_t const begin = save.find("\n" + tag + "={");
  if (begin == std::string::npos)
    return std::string();
  return save.substr(begin, save.find("\n}", begin) - begin);
}

// The value after "\n    key=" in the country's block replaced; false when missing.
bool Replace(std::string& save, std::string const& tag, std::string const& key, std::string const& value)
{
  std::size_t const block = save.find("\n" + tag + "={");
  std::size_t const at = block == std::string::npos ? block : save.find("\n    " + key + "=", block);
  if (at == std::string::npos)
    return false;
  std::size_t const begin = at + key.size() + 6;
  save.replace(begin, save.find('\n', begin) - begin, value);
  return true;
}

class HeadlessConsoleTest : public ::testing::Test
{
protected:
  void SetUp() override
  {
    m_Folder = std::filesystem::temp_directory_path() / ("headless_console_" + std::to_string(::getpid()));
    std::filesystem::create_directories(m_Folder);
  }
  void TearDown() override { std::filesystem::remove_all(m_Folder); }
  std::string Path(char const* name) const { return (m_Folder / name).string(); }

  std::filesystem::path m_Folder;
};

TEST_F(HeadlessConsoleTest, ConsoleLinesBeforeTheFirstDayGiveCashAndStability)
{
  SRun const run = Headless("--player VAR --days 1 --log --console cash --console stability --console Cash --save '" +
                            Path("cheat.qrv") + "'");
  ASSERT_EQ(run.nStatus, 0) << run.Output;
  EXPECT_NE(run.Output.find("console Now we have cash!\n"), std::string::npos) << run.Output;
  EXPECT_NE(run.Output.find("console Stability for the people!\n"), std::string::npos);
  std::string const country = Block(Contents(Path("cheat.qrv")), "VAR");
  // The cheat's 5000 on the 49.632 that the start's 50 left after its first month's pass.
  EXPECT_NE(country.find("\n    treasury=5049.632\n"), std::string::npos) << country;
  EXPECT_NE(country.find("\n    stability=3.000\n"), std::string::npos);
}

TEST_F(HeadlessConsoleTest, TheSpiesScriptReportsBothSidesBribesAndHiresAlikeInTwoRuns)
{
  ASSERT_EQ(Headless("--player VAR --days 0 --save '" + Path("start.qrv") + "'").nStatus, 0);
  std::string start = Contents(Path("start.qrv"));
  ASSERT_TRUE(Replace(start, "VAR", "treasury", "1000.000"));
  ASSERT_TRUE(Replace(start, "VAR", "spies", "2.000"));
  ASSERT_TRUE(Replace(start, "OSS", "spies", "1.000"));
  std::ofstream(Path("start.qrv"), std::ios::binary) << start;

  std::string const script =
      " --player VAR --seed 5 --log --load '" + Path("start.qrv") + "' --script '" PROJECT_SOURCE_DIR "/data/scripts/spies.txt'";
  SRun const hired = Headless("--days 30" + script + " --save '" + Path("hired.qrv") + "'");
  SRun const run = Headless("--days 90" + script + " --save '" + Path("after.qrv") + "'");
  SRun const twin = Headless("--days 90" + script + " --save '" + Path("twin.qrv") + "'");
  ASSERT_EQ(run.nStatus, 0) << run.Output;
  EXPECT_EQ(run.Output.substr(0, run.Output.rfind("saved ")), twin.Output.substr(0, twin.Output.rfind("saved ")));
  EXPECT_EQ(Contents(Path("after.qrv")), Contents(Path("twin.qrv")));
  // Vardemark is told of its own spy; of Ossmeria's only as an unknown sender.
  EXPECT_NE(run.Output.find("message SPY_DONE VAR"), std::string::npos) << run.Output;
  EXPECT_NE(run.Output.find("message SPY_FOUND REB"), std::string::npos);
  EXPECT_NE(run.Output.find("CARDINALBRIBE VAR"), std::string::npos);
  EXPECT_EQ(run.Output.find("Atempted to execute invalid order"), std::string::npos);

  std::string const court = "\n    advisor={\n        id=200\n        idtype=39\n    }\n";
  EXPECT_NE(Block(Contents(Path("hired.qrv")), "VAR").find(court), std::string::npos);
  std::string const after = Contents(Path("after.qrv"));
  EXPECT_EQ(Block(after, "VAR").find(court), std::string::npos);
  EXPECT_NE(Block(after, "VAR").find("\n    advisor={\n        id=0\n"), std::string::npos);
  std::size_t const papacy = after.find("\npapacy={");
  ASSERT_NE(papacy, std::string::npos);
  std::string const cardinals = after.substr(papacy, after.find("\n}", papacy) - papacy);
  if (run.Output.find("message WECARDINALBRIBE VAR") != std::string::npos)
  {
    EXPECT_NE(cardinals.find("controller=\"VAR\""), std::string::npos) << cardinals;
  }
}
} // namespace
