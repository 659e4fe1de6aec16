// The alert bar in the game's program, over the sample save of a bank loan falling due and a
// war (data/scripts/alerts.txt): the alerts of the player's country stand in one row without a
// gap, one offset apart from the start position, each drawn with its own frame, the loan and
// the war among them; the pointer over the loan's icon shows its tooltip and a real click on it
// opens the country screen's economy page; one on the war's icon selects the enemy's capital.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "tests/game/app/gamerun.h"
#include "tests/game/ingame/gamewindow.h"

namespace
{
using namespace gamerun;
using namespace gamewindow;

// The layout's start position of the row (the icon lies 2, 4 into its window), the offset,
// and the icon frames' colour: red 40 + 14 k, green 200, blue 240 - 14 k for alert k.
constexpr int kStartX = 300 + 2, kStartY = 44 + 4, kStep = 30, kIcon = 24;
constexpr int kLoanDue = 5, kAtWar = 6;
// Solmara, the capital of Solmarine, with whom Vardemark is at war in the save.
constexpr int kEnemyCapital = 5;
// The sample button's selected frame (a tab's "down" frame).
constexpr int kSelectedTab[3] = {200, 60, 40};

// The alert whose frame colour the icon at the place shows; -1 for none.
int AlertAt(SScreenshot const& shot, SPoint window, int x, int y)
{
  if (window.x + x < 0 || window.y + y < 0 || window.x + x >= shot.width || window.y + y >= shot.height)
    return -1;
  std::array<int, 3> const p = Pixel(shot, window, x, y);
  if (std::abs(p[1] - 200) > 6)
    return -1;
  for (int k = 0; k < 15; ++k)
    if (std::abs(p[0] - (40 + 14 * k)) <= 5 && std::abs(p[2] - (240 - 14 * k)) <= 5)
      return k;
  return -1;
}

std::string Centre(int column)
{
  return std::to_string(kStartX + column * kStep + kIcon / 2) + " " + std::to_string(kStartY + kIcon / 2);
}

TEST(AlertBar, TheLoanAndTheWarStandInTheRowAndTheirClicksOpenTheEconomyAndTheEnemy)
{
  CGameRun game([](fs::path const&) {});
  game.Start("", {"--load", "save games/alerts.qrv", "VAR", "--positions", "--trace"});
  ASSERT_TRUE(game.WaitFor("widget alerticon ", 120)) << game.Output() << ReadAll(game.root / "stderr.txt");
  // The first evaluation adds every icon in one frame; their lines follow together.
  ASSERT_TRUE(game.WaitFor("ingame: first frame", 60)) << game.Output();

  // Every icon at the start position plus a whole number of offsets, on the row, the row
  // without a gap.
  std::vector<int> columns;
  for (std::string const& line : LinesAfter(game.Output(), "widget alerticon "))
  {
    std::istringstream in(line);
    int x = 0, y = 0;
    in >> x >> y;
    EXPECT_EQ(y, kStartY) << line;
    EXPECT_EQ((x - kStartX) % kStep, 0) << line;
    columns.push_back((x - kStartX) / kStep);
  }
  std::vector<int> sorted = columns;
  std::sort(sorted.begin(), sorted.end());
  for (size_t i = 0; i < sorted.size(); ++i)
    EXPECT_EQ(sorted[i], int(i)) << "the row has no gap";

  // Each icon drawn in its alert's frame.
  SPoint const window = WindowPlace();
  ASSERT_GE(window.x, 0);
  std::vector<int> alerts;
  ScreenshotWhen(game.root / "row.xwd", [&](SScreenshot const& shot) {
    alerts.clear();
    for (int column : columns)
      if (int const alert = AlertAt(shot, window, kStartX + column * kStep + kIcon / 2, kStartY + kIcon / 2); alert >= 0)
        alerts.push_back(alert);
    return alerts.size() == columns.size();
  });
  ASSERT_EQ(alerts.size(), columns.size()) << "icons drawn in an alert frame";
  std::printf("alerts of the save:");
  for (int alert : alerts)
    std::printf(" %d", alert);
  std::printf("\n");
  auto const columnOf = [&](int alert) {
    auto const at = std::find(alerts.begin(), alerts.end(), alert);
    return at == alerts.end() ? -1 : columns[size_t(at - alerts.begin())];
  };
  int const loan = columnOf(kLoanDue), war = columnOf(kAtWar);
  ASSERT_GE(loan, 0) << "the loan falls due within two years";
  ASSERT_GE(war, 0) << "the player is at war";
  // Both held from the first evaluation: they entered the row in the evaluation's order.
  EXPECT_LT(loan, war);

  // The pointer over the loan's icon shows its tooltip; a click opens the economy page of the
  // country screen, its tab selected.
  size_t mark = game.Output().size();
  X("xdotool mousemove --window $id " + Centre(loan));
  EXPECT_TRUE(WaitPast(game, mark, "tooltip Loans due\n", 30)) << game.Output().substr(mark);
  mark = game.Output().size();
  X("xdotool click 1");
  ASSERT_TRUE(WaitPast(game, mark, "countryview tab 2", 60)) << game.Output().substr(mark);
  // The pointer leaves the icon, so that its tooltip's backdrop hides nothing of the page.
  X("xdotool mousemove --window $id 900 500");
  ASSERT_TRUE(WaitPast(game, mark, "widget tab_economy ", 30)) << game.Output().substr(mark);
  SWidgetPlace const tab = WidgetPlaces(game.Output().substr(mark)).at("tab_economy");
  auto const selected = [&](SScreenshot const& shot) {
    // Its corner: the caption covers the middle.
    std::array<int, 3> const p = Pixel(shot, window, tab.x + 2, tab.y + 1);
    for (int c = 0; c < 3; ++c)
      if (std::abs(p[c] - kSelectedTab[c]) > 12)
        return false;
    return true;
  };
  EXPECT_TRUE(selected(ScreenshotWhen(game.root / "economy.xwd", selected, 30))) << "the economy tab selected";

  // The war's icon centres on and selects the capital of the enemy.
  mark = game.Output().size();
  X("xdotool mousemove --window $id " + Centre(war) + " && sleep 0.4 && xdotool click 1");
  EXPECT_TRUE(WaitPast(game, mark, "select province " + std::to_string(kEnemyCapital) + "\n", 60))
      << game.Output().substr(mark);
}
}  // namespace
