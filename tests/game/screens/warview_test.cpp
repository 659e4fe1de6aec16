// The rules of the war overview, the war subsidy dialog and the spy rows that need no window:
// the colour bands at their thresholds, the score marker's place, the duration ring, the
// subsidy's share of the income and the spy rows' number formats.
#include <gtest/gtest.h>

#include <string>

#include "game/screens/spyview.h"
#include "game/screens/waroverview.h"
#include "game/screens/warsubsidydialog.h"

namespace
{
std::string Colour(CString const& coded)
{
  std::string const text = coded.GetStdString();
  return text.size() >= 2 && static_cast<unsigned char>(text[0]) == 0xA7 ? text.substr(1, 1) : "?";
}
} // namespace

// Higher is better for war capacity (red below 30, green above 70) and stability (red below -1,
// green above 1); lower is better for exhaustion (red above 5, green below 3) and blockade
// (red above 50, green below 25). The thresholds themselves are yellow.
TEST(WarOverviewColours, EachBandAtItsThreshold)
{
  struct
  {
    bool low;
    float red, green, value;
    char const* colour;
  } const cases[] = {
    {false, 30, 70, 29, "R"},       {false, 30, 70, 30, "Y"},      {false, 30, 70, 70, "Y"},
    {false, 30, 70, 71, "G"},       {true, 5, 3, 5.01f, "R"},      {true, 5, 3, 5.00f, "Y"},
    {true, 5, 3, 3.00f, "Y"},       {true, 5, 3, 2.99f, "G"},      {false, -1, 1, -2, "R"},
    {false, -1, 1, -1, "Y"},        {false, -1, 1, 0, "Y"},        {false, -1, 1, 1, "Y"},
    {false, -1, 1, 2, "G"},         {true, 50, 25, 50.5f, "R"},    {true, 50, 25, 50, "Y"},
    {true, 50, 25, 25, "Y"},        {true, 50, 25, 24.9f, "G"},
  };
  for (auto const& c : cases)
  {
    CString const coded = c.low ? MakeColorCodedLow(CString("12"), c.red, c.green, c.value)
                                : MakeColorCoded(CString("12"), c.red, c.green, c.value);
    EXPECT_EQ(Colour(coded), c.colour) << c.low << " " << c.value;
    EXPECT_EQ(coded.GetStdString().substr(2), "12") << "the text follows the code";
  }
}

TEST(WarOverviewMarker, ScoreAlongTheBar)
{
  struct
  {
    int score, x;
  } const cases[] = {{0, 225}, {100, 450}, {-100, 0}, {1, 227}, {-1, 222}, {33, 299}};
  for (auto const& c : cases)
    EXPECT_EQ(WarScoreMarkerX(c.score), c.x) << c.score;
}

TEST(WarSubsidyTerms, DurationWrapsAndSumIsCut)
{
  EXPECT_EQ(CWarSubsidyDialog::NextDuration(60), 6);
  EXPECT_EQ(CWarSubsidyDialog::NextDuration(12), 18);
  EXPECT_EQ(CWarSubsidyDialog::PreviousDuration(6), 60);
  EXPECT_EQ(CWarSubsidyDialog::PreviousDuration(CWarSubsidyDialog::PreviousDuration(12)), 60);
  EXPECT_EQ(CWarSubsidyDialog::SumOf(50.0f, 7.9f), 3);   // 3.95
  EXPECT_EQ(CWarSubsidyDialog::SumOf(0.0f, 7.9f), 0);
  EXPECT_EQ(CWarSubsidyDialog::SumOf(100.0f, 20.0f), 20);
  EXPECT_EQ(CWarSubsidyDialog::SumOf(50.0f, -10.0f), -5);  // towards zero
}

TEST(SpyRowTexts, CostWithOneDecimalAndMoneySignChanceWhole)
{
  EXPECT_EQ(SpyCostText(12.0f).GetStdString(), std::string("12.0") + static_cast<char>(0xA4));
  EXPECT_EQ(SpyCostText(0.0f).GetStdString(), std::string("0.0") + static_cast<char>(0xA4));
  EXPECT_EQ(SpyChanceText(33.7f).GetStdString(), "34%");
  EXPECT_EQ(SpyChanceText(34.0f).GetStdString(), "34%");
}
