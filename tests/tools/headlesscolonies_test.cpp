// Colonists and missionaries in the headless game on the sample world: Vardemark settles an
// emptied Eastmarch and sends a missionary into Vardholm of the second faith; both outcomes
// reach the journal, the colony the report, two runs print alike, and a game saved while the
// colonist walks loads and saves byte for byte. devtool colonise lists what both envoys meet.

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

// The value after "\n<indent>key=" from the offset on replaced; false when the key is missing.
bool Replace(std::string& text, std::size_t from, std::string const& key, std::string const& value)
{
  std::size_t const at = text.find("\n    " + key + "=", from);
  if (at == std::string::npos)
    return false;
  std::size_t const begin = at + key.size() + 6;
  text.replace(begin, text.find('\n', begin) - begin, value);
  return true;
}

class HeadlessColonies : public ::testing::Test
{
protected:
  void SetUp() override
  {
    m_Folder = std::filesystem::temp_directory_path() / ("headless_colonies_" + std::to_string(::getpid()));
    std::filesystem::create_directories(m_Folder);
    m_Start = (m_Folder / "start.qrv").string();
    // Eastmarch left empty, Vardholm of the second faith, Vardemark with money and envoys.
    ASSERT_EQ(Headless("--days 0 --save '" + m_Start + "'").nStatus, 0);
    std::string game = Contents(m_Start);
    std::size_t const eastmarch = game.find("\n6={");
    ASSERT_NE(eastmarch, std::string::npos);
    for (char const* key : {"owner", "controller"})
    {
      std::size_t const at = game.find(std::string("\n    ") + key + "=\"VAR\"", eastmarch);
      ASSERT_NE(at, std::string::npos) << key;
      game.erase(at, game.find('\n', at + 1) - at);
    }
    ASSERT_TRUE(Replace(game, eastmarch, "citysize", "0.000"));
    std::size_t const vardholm = game.find("\n1={");
    ASSERT_NE(vardholm, std::string::npos);
    ASSERT_TRUE(Replace(game, vardholm, "religion", "duskfaith"));
    std::size_t const var = game.find("\nVAR={");
    ASSERT_NE(var, std::string::npos);
    for (auto const& [key, value] : {std::pair<std::string, std::string>{"treasury", "500.000"},
                                     {"colonists", "1.000"},
                                     {"missionaries", "1.000"}})
      ASSERT_TRUE(Replace(game, var, key, value)) << key;
    std::ofstream(m_Start, std::ios::binary) << game;
  }
  void TearDown() override { std::filesystem::remove_all(m_Folder); }

  std::string Script() const
  {
    return " --script '" + std::string(TEST_SOURCE_DIR) + "/../../data/scripts/colonies.txt'";
  }

  std::filesystem::path m_Folder;
  std::string m_Start;
};

TEST_F(HeadlessColonies, AColonySettlesAMissionaryFinishesAndASaveMidWalkLoadsAlike)
{
  std::string const game = "--player VAR --log --report --load '" + m_Start + "'" + Script();
  // Without Eastmarch Vardemark's territory is Vardholm alone, which has no port: the coast
  // counts unreachable (2000), and the colonist walks 2000 x 0.6 + 1 days.
  SRun const run = Headless("--days 1300 --seed 7 " + game);
  SRun const twin = Headless("--days 1300 --seed 7 " + game);
  ASSERT_EQ(run.nStatus, 0) << run.Output;
  EXPECT_EQ(run.Output, twin.Output);
  bool const settled = run.Output.find("message COLSUCCESS VAR") != std::string::npos;
  bool const failed = run.Output.find("message COLFAIL VAR") != std::string::npos;
  EXPECT_NE(settled, failed) << run.Output;
  EXPECT_TRUE(run.Output.find("message MISSSUCC VAR") != std::string::npos ||
              run.Output.find("message MISSFAIL VAR") != std::string::npos)
      << run.Output;
  // Settled, Eastmarch is Vardemark's colony of its culture and faith (its size by the option).
  std::size_t const colony = run.Output.find("colony 6 VAR size ");
  EXPECT_EQ(colony != std::string::npos, settled) << run.Output;
  if (settled && colony != std::string::npos)
  {
    EXPECT_NE(run.Output.find(" culture vardic religion dawnfaith", colony), std::string::npos) << run.Output;
  }

  // Saved a few days into the walk: the colonist is written with its source, and reads back.
  std::string const mid = (m_Folder / "mid.qrv").string();
  std::string const again = (m_Folder / "again.qrv").string();
  ASSERT_EQ(Headless("--days 3 --load '" + m_Start + "' --save '" + mid + "'" + Script()).nStatus, 0);
  EXPECT_NE(Contents(mid).find("colony_construction={"), std::string::npos);
  EXPECT_NE(Contents(mid).find("from=1"), std::string::npos);
  EXPECT_NE(Contents(mid).find("missionary_construction={"), std::string::npos);
  ASSERT_EQ(Headless("--days 0 --load '" + mid + "' --save '" + again + "'").nStatus, 0);
  EXPECT_EQ(Contents(mid), Contents(again));
}

TEST(DevtoolColonise, ListsEveryProvinceForBothEnvoys)
{
  SRun const run = Devtool(std::string("colonise VAR '") + TEST_SOURCE_DIR +
                       "/../../data'");
  ASSERT_EQ(run.nStatus, 0) << run.Output;
  EXPECT_NE(run.Output.find("country VAR capital 1"), std::string::npos) << run.Output;
  // Eastmarch is Vardemark's own city: no colonist, and no missionary of the same faith.
  EXPECT_NE(run.Output.find("colonist 6 "), std::string::npos) << run.Output;
  EXPECT_NE(run.Output.find("missionary 6 "), std::string::npos) << run.Output;
  EXPECT_NE(run.Output.find("reason \"The province already follows our religion.\""), std::string::npos) << run.Output;
  EXPECT_EQ(Devtool(std::string("colonise")).nStatus, 2);
}
} // namespace
