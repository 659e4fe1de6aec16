// The map-object nudge tool in the real program on a generated world, driven by X events: a
// click picks the land province under the window's middle and shows the tool's window, two
// clicks on "nudge_x_plus" and one on "nudge_save" write the city 0.2 further east into the
// positions file, which keeps every other line as it was, and Escape ends the tool with status 0.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "tests/game/app/gamerun.h"

using namespace gamerun;

namespace
{
struct SWorld
{
  SWorld()
  {
    char pattern[] = "/tmp/nudgeworldXXXXXX";
    root = mkdtemp(pattern);
    std::string const command =
        std::string("'") + TEST_BINARY_DIR + "/tools/worldgen' world '" + (root / "world").string() + "' 7 > /dev/null";
    made = std::system(command.c_str()) == 0;
  }
  ~SWorld()
  {
    std::error_code error;
    fs::remove_all(root, error);
  }
  fs::path root;
  bool made = false;
};

void WindowPlace(int& x, int& y)
{
  FILE* pipe = popen("xdotool search --sync --name '^QRV$' getwindowgeometry --shell 2>/dev/null", "r");
  ASSERT_NE(pipe, nullptr);
  char line[128];
  while (std::fgets(line, sizeof line, pipe) != nullptr)
  {
    std::sscanf(line, "X=%d", &x);
    std::sscanf(line, "Y=%d", &y);
  }
  pclose(pipe);
}

void Click(int x, int y)
{
  std::string const command = "xdotool mousemove " + std::to_string(x) + " " + std::to_string(y) +
                              " sleep 0.3 mousedown 1 sleep 0.2 mouseup 1 sleep 0.3";
  ASSERT_EQ(std::system(command.c_str()), 0);
}

std::vector<std::string> Lines(std::string const& text)
{
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);)
    lines.push_back(line);
  return lines;
}

// The city's x of a province in the positions file as the tool writes it; NaN when absent.
float CityX(std::string const& text, int id)
{
  std::smatch match;
  std::regex const entry("\\n" + std::to_string(id) + " = \\{\\n\\tcity = \\{ x = ([0-9.]+) ");
  return std::regex_search(text, match, entry) ? std::stof(match[1]) : NAN;
}
}  // namespace

TEST(NudgeTool, APickedCityMovesEastAndIsSavedAndEscapeEndsTheTool)
{
  SWorld world;
  ASSERT_TRUE(world.made);
  CGameRun game([](fs::path const&) {}, world.root / "world");
  game.Start("", {"--nudge"});
  ASSERT_TRUE(game.WaitFor("nudge: started ")) << game.Output() << ReadAll(game.root / "stderr.txt");
  int wx = 0, wy = 0;
  ASSERT_NO_FATAL_FAILURE(WindowPlace(wx, wy));
  std::this_thread::sleep_for(std::chrono::seconds(2));
  // The tool's window, in the dialog panel's colour, shows only once a province is picked.
  SScreenshot const before = TakeScreenshot(game.root / "before.xwd");
  std::array<int, 3> const panel = PanelGround("ingame_dialog.tga");
  int const panelBefore = before.Count(panel[0], panel[1], panel[2]);

  ASSERT_NO_FATAL_FAILURE(Click(wx + 512, wy + 400));
  ASSERT_TRUE(game.WaitFor("nudge: widget nudge_save ", 60)) << game.Output();
  int id = 0;
  float x = 0.0f, z = 0.0f;
  std::vector<std::string> const selected = LinesAfter(game.Output(), "nudge: selected ");
  ASSERT_FALSE(selected.empty());
  ASSERT_EQ(std::sscanf(selected.front().c_str(), "%d kind 1 city %f %f", &id, &x, &z), 3)
      << "a land province with the city chosen: " << selected.front();
  std::this_thread::sleep_for(std::chrono::seconds(1));
  SScreenshot const shown = TakeScreenshot(game.root / "shown.xwd");
  EXPECT_EQ(panelBefore, 0);
  EXPECT_GT(shown.Count(panel[0], panel[1], panel[2]), 20000) << "the tool's window, 280 x 272, in the panel's colour";

  auto widget = [&](std::string const& name) {
    int bx = -1, by = -1, bw = 0, bh = 0;
    for (std::string const& line : LinesAfter(game.Output(), "nudge: widget " + name + " "))
      std::sscanf(line.c_str(), "%d %d %d %d", &bx, &by, &bw, &bh);
    return std::array<int, 2>{wx + bx + bw / 2, wy + by + bh / 2};
  };
  std::array<int, 2> const plus = widget("nudge_x_plus"), save = widget("nudge_save");
  ASSERT_NO_FATAL_FAILURE(Click(plus[0], plus[1]));
  ASSERT_NO_FATAL_FAILURE(Click(plus[0], plus[1]));
  ASSERT_NO_FATAL_FAILURE(Click(save[0], save[1]));
  ASSERT_TRUE(game.WaitFor("nudge: Positions saved!.", 60)) << game.Output();
  std::string const positions = ReadAll(game.data / "map" / "positions.txt");
  EXPECT_NEAR(CityX(positions, id), x + 0.2f, 0.001f) << positions.substr(0, 400);
  // The file keeps its lines: every one as the generator wrote it but the moved city's, which
  // reads its new place at one decimal.
  std::vector<std::string> const generated = Lines(ReadAll(world.root / "world" / "map" / "positions.txt"));
  std::vector<std::string> const after = Lines(positions);
  std::size_t first = 0;
  while (first < after.size() && first < generated.size() && after[first] == generated[first])
    ++first;
  ASSERT_EQ(after.size(), generated.size())
      << "from line " << first + 1 << ": " << (first < generated.size() ? generated[first] : "") << " | "
      << (first < after.size() ? after[first] : "");
  std::vector<std::string> changed;
  for (std::size_t i = 0; i < after.size(); ++i)
    if (after[i] != generated[i])
      changed.push_back(after[i]);
  ASSERT_EQ(changed.size(), 1u) << ::testing::PrintToString(changed);
  EXPECT_TRUE(std::regex_match(changed[0], std::regex("\\tcity = \\{ x = [0-9]+\\.[0-9] y = [0-9]+\\.[0-9] \\}")))
      << changed[0];

  ASSERT_EQ(std::system("xdotool key Escape"), 0);
  EXPECT_EQ(game.Wait(60), 0) << game.Output();
  EXPECT_NE(game.Output().find("nudge: quit"), std::string::npos);
  EXPECT_EQ(game.Output().find("nudge: unsaved"), std::string::npos) << "everything was saved";
}
