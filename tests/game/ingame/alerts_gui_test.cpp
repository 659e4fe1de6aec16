// The alert bar in the game's program: the alerts of the player's country at the start stand
// in one row, one offset apart from the start position, each drawn with its own frame; a real
// click on an icon with a screen opens that screen.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/game/app/gamerun.h"

namespace
{
using namespace gamerun;

// The layout's start position of the row (the icon lies 2, 4 into its window), the offset,
// and the icon frames' colour: red 40 + 14 k, green 200, blue 240 - 14 k for alert k.
constexpr int kStartX = 300 + 2, kStartY = 44 + 4, kStep = 30, kIcon = 24;

// The screens a click opens, by alert (the alerts without one are left out).
std::map<int, std::string> const kScreens = {
  {0, "domesticpanel_economy"},  {1, "domesticpanel_military"}, {2, "domesticpanel_policies"},
  {3, "domesticpanel_policies"}, {4, "domesticpanel_court"},    {5, "domesticpanel_economy"},
  {9, "domesticpanel_leaders"},  {10, "domesticpanel_leaders"}, {12, "statistics_ledger"}};

struct SPlace
{
  int x = 0, y = 0;
};

SPlace WindowPlace()
{
  SPlace place;
  FILE* pipe = popen("xdotool search --sync --name '^QRV$' getwindowgeometry --shell 2>/dev/null", "r");
  if (pipe == nullptr)
    return place;
  char line[128];
  while (std::fgets(line, sizeof line, pipe) != nullptr)
  {
    std::sscanf(line, "X=%d", &place.x);
    std::sscanf(line, "Y=%d", &place.y);
  }
  pclose(pipe);
  return place;
}

// The alert whose frame colour the icon at the place shows; -1 for none.
int AlertAt(SScreenshot const& shot, SPlace window, int x, int y)
{
  int const sx = window.x + x, sy = window.y + y;
  if (sx < 0 || sy < 0 || sx >= shot.width || sy >= shot.height)
    return -1;
  int const* p = &shot.rgb[(size_t(sy) * shot.width + sx) * 3];
  if (std::abs(p[1] - 200) > 6)
    return -1;
  for (int k = 0; k < 15; ++k)
    if (std::abs(p[0] - (40 + 14 * k)) <= 5 && std::abs(p[2] - (240 - 14 * k)) <= 5)
      return k;
  return -1;
}

TEST(AlertBar, IconsStandInTheRowAndAClickOpensTheAlertsScreen)
{
  CGameRun game([](fs::path const&) {});
  game.Start("", {"--new-game", "1453.6.1", "VAR", "--positions"});
  ASSERT_TRUE(game.WaitFor("widget alerticon ", 120)) << game.Output() << ReadAll(game.root / "stderr.txt");
  std::this_thread::sleep_for(std::chrono::seconds(1));

  // Every icon at the start position plus a whole number of offsets, on the row.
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
  ASSERT_FALSE(columns.empty());

  // Each icon drawn in its alert's frame; the first one with a screen is clicked.
  SPlace const window = WindowPlace();
  SScreenshot shot;
  std::vector<int> alerts;
  for (int i = 0; i < 240 && alerts.size() != columns.size(); ++i)
  {
    shot = TakeScreenshot(fs::path(TEST_BINARY_DIR) / "alerts-row.xwd");
    alerts.clear();
    for (int column : columns)
      if (int const alert = AlertAt(shot, window, kStartX + column * kStep + kIcon / 2, kStartY + kIcon / 2); alert >= 0)
        alerts.push_back(alert);
    std::this_thread::sleep_for(std::chrono::milliseconds(250));
  }
  ASSERT_EQ(alerts.size(), columns.size()) << "icons drawn in an alert frame";
  int clicked = -1, column = -1;
  for (size_t i = 0; i < alerts.size() && clicked < 0; ++i)
    if (kScreens.count(alerts[i]) != 0)
    {
      clicked = alerts[i];
      column = columns[i];
    }
  ASSERT_GE(clicked, 0) << "no alert with a screen at the start";
  std::printf("alerts at the start:");
  for (int alert : alerts)
    std::printf(" %d", alert);
  std::printf("; clicked %d\n", clicked);
  size_t const mark = game.Output().size();
  std::string const command = "id=$(xdotool search --name '^QRV$' | head -n1) && xdotool mousemove --window $id " +
                              std::to_string(kStartX + column * kStep + kIcon / 2) + " " +
                              std::to_string(kStartY + kIcon / 2) + " && sleep 0.4 && xdotool click 1";
  ASSERT_EQ(std::system(command.c_str()), 0);
  std::string const opened = "widget " + kScreens.at(clicked) + " ";
  bool seen = false;
  for (int i = 0; i < 240 && !seen; ++i)
  {
    std::string const output = game.Output();
    seen = output.size() > mark && output.find(opened, mark) != std::string::npos;
    std::this_thread::sleep_for(std::chrono::milliseconds(250));
  }
  EXPECT_TRUE(seen) << opened << "\n" << game.Output().substr(mark);
}
}  // namespace
