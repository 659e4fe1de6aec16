// devtool chronicle over the sample world with the shipped English texts: Vardemark's two
// reigns by the bookmark of 1500 (the Border War, the Ossmeri accepted on Ingrid's first day
// told in Harald's reign, Eastmarch gained), Ossmeria's one idle reign, and Vardemark's one reign
// at the default start. No raw key shows.
#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

#include "tests/tools/toolrun.h"

namespace
{
// The lines after each "reign" line up to the next, by reign line.
std::vector<std::pair<std::string, std::string>> Reigns(std::string const& output)
{
  std::vector<std::pair<std::string, std::string>> reigns;
  for (std::string const& line : Lines(output))
  {
    if (line.rfind("reign ", 0) == 0)
      reigns.emplace_back(line, std::string());
    else if (!reigns.empty())
      reigns.back().second += line;
  }
  return reigns;
}

bool HasRawKey(std::string const& text)
{
  return std::regex_search(text, std::regex("bg_[a-z0-9_]+|[A-Z]+_[A-Z_]+|\\$"));
}
} // namespace

TEST(DevtoolChronicle, TheSampleReignsWithTheirParagraphs)
{
  SRun const bookmark = Devtool("chronicle VAR --start 1500.1.1");
  ASSERT_EQ(bookmark.nStatus, 0) << bookmark.Output;
  auto const reigns = Reigns(bookmark.Output);
  ASSERT_EQ(reigns.size(), 2u) << bookmark.Output;
  EXPECT_EQ(reigns[0].first, "reign \"Harald II\" 1400.3.1 1460.7.12");
  EXPECT_EQ(reigns[1].first, "reign \"Ingrid I\" 1460.7.12 1500.1.1");
  for (char const* part : {"The Border War", "Ossmeri", "Eastmarch"})
    EXPECT_NE(reigns[0].second.find(part), std::string::npos) << part << "\n" << bookmark.Output;
  EXPECT_NE(reigns[1].second.find("Ingrid I"), std::string::npos) << bookmark.Output;
  EXPECT_EQ(reigns[1].second.find("Border"), std::string::npos) << bookmark.Output;
  EXPECT_FALSE(HasRawKey(bookmark.Output)) << bookmark.Output;

  SRun const ossmeria = Devtool("chronicle OSS --start 1500.1.1");
  ASSERT_EQ(ossmeria.nStatus, 0) << ossmeria.Output;
  auto const oss = Reigns(ossmeria.Output);
  ASSERT_EQ(oss.size(), 1u) << ossmeria.Output;
  EXPECT_EQ(oss[0].first, "reign \"Berengar I\" 1420.1.1 1500.1.1");
  EXPECT_NE(oss[0].second.find("Berengar I"), std::string::npos) << ossmeria.Output;
  EXPECT_FALSE(HasRawKey(ossmeria.Output)) << ossmeria.Output;

  SRun const start = Devtool("chronicle VAR");
  ASSERT_EQ(start.nStatus, 0) << start.Output;
  auto const early = Reigns(start.Output);
  ASSERT_EQ(early.size(), 1u) << start.Output;
  EXPECT_EQ(early[0].first, "reign \"Harald II\" 1400.3.1 1453.5.30");
  EXPECT_NE(early[0].second.find("The Border War"), std::string::npos) << start.Output;
  EXPECT_NE(early[0].second.find("Eastmarch"), std::string::npos) << start.Output;
  EXPECT_EQ(early[0].second.find("Ossmeri"), std::string::npos) << start.Output;

  EXPECT_NE(Devtool("chronicle XYZ").nStatus, 0);
  EXPECT_EQ(Devtool("chronicle").nStatus, 2);
  EXPECT_EQ(Devtool("chronicle VAR --start 1500.1.1 --load x.eu2").nStatus, 2);
}
