// The budget split order in the headless game: a "change_investment" for Vardemark of six shares
// (it has seven budget categories) and one whose shares add up to 1.2 are both refused when they
// run, and Vardemark's split stays; a split of seven shares adding up to the whole is taken.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "toolrun.h"

namespace
{
// The values line of Vardemark's "distribution" list in a save.
std::string Distribution(std::string const& save)
{
  std::size_t const country = save.find("\nVAR={\n");
  std::string const head = "\n    distribution={\n";
  std::size_t const at = country == std::string::npos ? country : save.find(head, country);
  if (at == std::string::npos)
    return "-";
  std::size_t const begin = at + head.size();
  return save.substr(begin, save.find('\n', begin) - begin);
}

class HeadlessInvestment : public ::testing::Test
{
protected:
  void SetUp() override
  {
    m_Folder = std::filesystem::temp_directory_path() / ("headless_investment_" + std::to_string(::getpid()));
    std::filesystem::create_directories(m_Folder);
    ASSERT_EQ(Headless("--days 0 --save '" + File("start.qrv") + "'").nStatus, 0);
  }
  void TearDown() override { std::filesystem::remove_all(m_Folder); }

  std::string File(char const* name) const { return (m_Folder / name).string(); }

  // The split Vardemark has after a day of the script's orders, played by the player.
  std::string SplitAfter(std::string const& orders)
  {
    std::ofstream(File("orders.txt")) << "at_day = 1\n" << orders;
    SRun const run = Headless("--load '" + File("start.qrv") + "' --player VAR --days 2 --script '" + File("orders.txt") +
                              "' --save '" + File("end.qrv") + "'");
    EXPECT_EQ(run.nStatus, 0) << run.Output;
    return Distribution(Contents(File("end.qrv")));
  }

  std::filesystem::path m_Folder;
};

TEST_F(HeadlessInvestment, ASplitOfTheWrongLengthOrAboveTheWholeIsRefusedAndAWholeOneTaken)
{
  // Without orders (Vardemark's stability is at its most, so its share goes to the treasury).
  std::string const before = SplitAfter("");
  ASSERT_NE(before, "-");
  EXPECT_EQ(SplitAfter("change_investment = { country = \"VAR\" data = { 0.1 0.1 0.1 0.1 0.1 0.5 } }\n"
                       "change_investment = { country = \"VAR\" data = { 0.3 0.15 0.15 0.15 0.15 0.15 0.15 } }\n"),
            before);
  EXPECT_EQ(SplitAfter("change_investment = { country = \"VAR\" data = { 0.4 0 0.12 0.12 0.12 0.12 0.12 } }\n"),
            "0.400 0.000 0.120 0.120 0.120 0.120 0.120 ");
}
} // namespace
