// Request dialogs in the running game (grandstrategy --dialog), driven by real clicks
// (xdotool) and read back from screenshots of the display: both countries' flags show in the
// dialog's shields, Decline and Agree each answer once and close their dialog, whose pixels go.
#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <cstdio>
#include <map>
#include <sstream>
#include <string>
#include <thread>

#include "tests/game/app/gamerun.h"

namespace
{
using namespace gamerun;

struct SPlace
{
  int x = -1, y = -1, w = 0, h = 0;
};

// The places the program printed: "dialog: TAG widget NAME X Y W H" and "dialog: TAG shield NAME X Y".
std::map<std::string, SPlace> Places(std::string const& output)
{
  std::map<std::string, SPlace> places;
  for (std::string const& line : LinesAfter(output, "dialog: "))
  {
    std::istringstream in(line);
    std::string tag, kind, name;
    SPlace place;
    in >> tag >> kind >> name >> place.x >> place.y;
    if (kind == "widget")
      in >> place.w >> place.h;
    if (kind == "widget" || kind == "shield")
      places[tag + " " + name] = place;
  }
  return places;
}

// The colour in the middle of a flag file.
std::array<int, 3> FlagColour(fs::path const& data, std::string const& tag)
{
  std::string const bytes = ReadAll(data / "gfx" / "flags" / (tag + ".tga"));
  if (bytes.size() < 18)
    return {-1, -1, -1};
  auto byte = [&](size_t at) { return int(uint8_t(bytes[at])); };
  int const width = byte(12) | byte(13) << 8, height = byte(14) | byte(15) << 8;
  size_t const at = 18 + (size_t(height / 2) * width + width / 2) * 4;
  return {byte(at + 2), byte(at + 1), byte(at)};
}

// Whether the display shows the colour (within 12) in the middle of a shield's flag.
bool ShowsFlag(SScreenshot const& shot, int wx, int wy, SPlace const& shield, std::array<int, 3> const& colour)
{
  int const x = wx + shield.x + 32, y = wy + shield.y + 30;
  if (x < 0 || y < 0 || x >= shot.width || y >= shot.height)
    return false;
  int const* p = &shot.rgb[(size_t(y) * shot.width + x) * 3];
  return std::abs(p[0] - colour[0]) <= 12 && std::abs(p[1] - colour[1]) <= 12 && std::abs(p[2] - colour[2]) <= 12;
}

void Click(int x, int y)
{
  std::string const command = kGameWindowId + "xdotool mousemove --window $id " +
                              std::to_string(x) + " " + std::to_string(y) + " && sleep 0.3 && xdotool click 1";
  ASSERT_EQ(std::system(command.c_str()), 0);
}

int Count(std::string const& text, std::string const& part)
{
  int count = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
    ++count;
  return count;
}

TEST(RequestDialogs, ShowBothFlagsAndEachAnswersOnceAndCloses)
{
  CGameRun game([](fs::path const&) {});
  game.Start("", {"--new-game", "1500.1.1", "VAR", "--dialog", "OSS", "--dialog", "KEL"});
  ASSERT_TRUE(game.WaitFor("dialog: KEL open")) << game.Output() << ReadAll(game.root / "stderr.txt");
  std::map<std::string, SPlace> places = Places(game.Output());
  for (char const* key : {"OSS AgreeButton", "KEL DeclineButton", "OSS LeftShield", "OSS RightShield",
                          "KEL LeftShield", "KEL RightShield"})
    ASSERT_EQ(places.count(key), 1u) << key << "\n" << game.Output();
  auto const var = FlagColour(game.data, "VAR"), oss = FlagColour(game.data, "OSS"), kel = FlagColour(game.data, "KEL");
  auto const [wx, wy] = GameWindowAt();
  ASSERT_GE(wx, 0);

  // Both dialogs: the player's flag on the left, the other country's on the right; the later
  // one (KEL), 40 pixels right and down, lies over the middle of the earlier one's shields.
  SScreenshot const opened = ScreenshotWhen(fs::path(TEST_BINARY_DIR) / "requestdialogs-opened.xwd", [&](SScreenshot const& shot) {
    return ShowsFlag(shot, wx, wy, places["KEL RightShield"], kel);
  });
  EXPECT_TRUE(ShowsFlag(opened, wx, wy, places["KEL LeftShield"], var));
  EXPECT_TRUE(ShowsFlag(opened, wx, wy, places["KEL RightShield"], kel));
  EXPECT_FALSE(ShowsFlag(opened, wx, wy, places["OSS LeftShield"], var)) << "under the later dialog";
  EXPECT_FALSE(ShowsFlag(opened, wx, wy, places["OSS RightShield"], oss)) << "under the later dialog";

  // Decline on the upper one: one answer, it closes and the earlier one shows whole.
  SPlace const decline = places["KEL DeclineButton"];
  ASSERT_NO_FATAL_FAILURE(Click(decline.x + decline.w / 2, decline.y + decline.h / 2));
  ASSERT_TRUE(game.WaitFor("dialog: KEL closed", 90)) << game.Output();
  SScreenshot const declined = ScreenshotWhen(fs::path(TEST_BINARY_DIR) / "requestdialogs-declined.xwd", [&](SScreenshot const& shot) {
    return ShowsFlag(shot, wx, wy, places["OSS RightShield"], oss);
  });
  EXPECT_TRUE(ShowsFlag(declined, wx, wy, places["OSS LeftShield"], var));
  EXPECT_TRUE(ShowsFlag(declined, wx, wy, places["OSS RightShield"], oss));
  EXPECT_FALSE(ShowsFlag(declined, wx, wy, places["KEL RightShield"], kel));

  // Agree on the other, clicked twice: one answer, then it closes.
  SPlace const agree = places["OSS AgreeButton"];
  std::string const twice = kGameWindowId + "xdotool mousemove --window $id " +
                            std::to_string(agree.x + agree.w / 2) + " " + std::to_string(agree.y + agree.h / 2) +
                            " && sleep 0.3 && xdotool click --repeat 2 --delay 30 1";
  ASSERT_EQ(std::system(twice.c_str()), 0);
  ASSERT_TRUE(game.WaitFor("dialog: OSS closed", 90)) << game.Output();
  SScreenshot const agreed = ScreenshotWhen(fs::path(TEST_BINARY_DIR) / "requestdialogs-agreed.xwd", [&](SScreenshot const& shot) {
    return !ShowsFlag(shot, wx, wy, places["OSS LeftShield"], var);
  });
  EXPECT_FALSE(ShowsFlag(agreed, wx, wy, places["OSS LeftShield"], var));
  EXPECT_FALSE(ShowsFlag(agreed, wx, wy, places["OSS RightShield"], oss));

  std::string const output = game.Output();
  EXPECT_EQ(Count(output, "dialog: KEL declined"), 1) << output;
  EXPECT_EQ(Count(output, "dialog: KEL accepted"), 0) << output;
  EXPECT_EQ(Count(output, "dialog: OSS accepted"), 1) << output;
  EXPECT_EQ(Count(output, "dialog: OSS declined"), 0) << output;
  EXPECT_EQ(Count(output, "closed"), 2) << output;
}
} // namespace
