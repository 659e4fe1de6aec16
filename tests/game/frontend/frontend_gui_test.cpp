// The game's program started without options on the virtual display, driven by real input
// (xdotool): it opens on the main menu over the map, the screenshot key writes numbered PNG
// files at the window's size with a cooldown, the credits page opens and its back button
// returns, and the exit button ends the program with status 0 and the settings written. On a
// generated world the menu stands over map colours and a single player's game started from
// the setup page reaches the running game.
#include <gtest/gtest.h>

#include "tests/game/app/gamerun.h"

namespace
{
using namespace gamerun;

struct SColour
{
  int r, g, b;
};
using SPlace = gamerun::x11::SPoint;
// The sample textures' flat colours: the menu's buttons (up), its panel and the pages' panel.
constexpr SColour kButton{200, 150, 40}, kMenuPanel{60, 30, 70}, kPage{30, 90, 60};
// The main menu's layout: the panel at (412, 180), its buttons 160 x 32 at x = 20.
constexpr int kMenuX = 412, kMenuY = 180, kButtonX = 20;
struct SButton
{
  char const* name;
  int y;
};
constexpr SButton kButtons[] = {{"single_player_button", 20}, {"multi_player_button", 64}, {"tutorial_button", 108},
                                {"settings_button", 152},     {"credits_button", 196},     {"nudge_button", 240},
                                {"exit_button", 284}};
// The pages' windows: 400 x 300 at (312, 184), the back button at (8, 268), the setup page's
// start button at (328, 268).
constexpr int kPageX = 312, kPageY = 184;

double Share(SScreenshot const& shot, int left, int top, int right, int bottom, SColour c)
{
  int inside = 0, total = 0;
  for (int y = top; y < bottom && y < shot.height; ++y)
    for (int x = left; x < right && x < shot.width; ++x)
    {
      int const* p = &shot.rgb[(size_t(y) * shot.width + x) * 3];
      ++total;
      inside += std::abs(p[0] - c.r) <= 12 && std::abs(p[1] - c.g) <= 12 && std::abs(p[2] - c.b) <= 12;
    }
  return total > 0 ? double(inside) / total : 0.0;
}

// Lit terrain and water.
int MapPixels(SScreenshot const& shot)
{
  int count = 0;
  for (size_t at = 0; at + 2 < shot.rgb.size(); at += 3)
  {
    int const r = shot.rgb[at], g = shot.rgb[at + 1], b = shot.rgb[at + 2];
    count += (b > 100 && b > r + 50 && b > g + 40) || (g > r + 30 && g > b + 30);
  }
  return count;
}

using gamerun::x11::WindowPlace;

using gamerun::x11::Window;

// Real input to the game's window: a click at a window point (press and release apart, so that
// a slow frame sees both), or keys.
void Click(int x, int y)
{
  std::string const command = "id=$(xdotool search --name '^QRV$' | head -n1) && xdotool mousemove --window $id " +
                              std::to_string(x) + " " + std::to_string(y) +
                              " && sleep 0.5 && xdotool mousedown 1 && sleep 0.3 && xdotool mouseup 1";
  ASSERT_EQ(std::system(command.c_str()), 0);
}

// Clicks until the game's output holds the text (a loaded machine may drop a click between
// frames); false after three tries.
bool ClickUntil(CGameRun& game, int x, int y, std::string const& text)
{
  for (int attempt = 0; attempt < 3; ++attempt)
  {
    Click(x, y);
    if (game.WaitFor(text, 30))
      return true;
  }
  return false;
}
void Keys(std::string const& keys)
{
  std::string const command = "id=$(xdotool search --name '^QRV$' | head -n1) && xdotool key --window $id " + keys;
  ASSERT_EQ(std::system(command.c_str()), 0);
}
// The mouse away from every widget, so that no button shows its mouse-over frame.
void MouseAway()
{
  ASSERT_EQ(std::system("id=$(xdotool search --name '^QRV$' | head -n1) && xdotool mousemove --window $id 900 60"), 0);
}

int Count(std::string const& text, std::string const& what)
{
  int count = 0;
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
    ++count;
  return count;
}

// The width and height of a PNG file's header; (0, 0) when it is none.
SPlace PngSize(fs::path const& file)
{
  std::string const bytes = ReadAll(file);
  if (bytes.size() < 24 || bytes.substr(1, 3) != "PNG")
    return {0, 0};
  return {int(BigEndian(bytes, 16)), int(BigEndian(bytes, 20))};
}

TEST(FrontEndProgram, OpensOnTheMenuTakesScreenshotsShowsTheCreditsAndExits)
{
  CGameRun game([](fs::path const&) {});
  game.Start("");
  ASSERT_TRUE(game.WaitFor("frontend: first frame")) << game.Output() << ReadAll(game.root / "stderr.txt");
  EXPECT_EQ(game.Output().find("ingame: first frame"), std::string::npos) << "no game without the menu";
  MouseAway();
  std::this_thread::sleep_for(std::chrono::milliseconds(800));
  SPlace const place = WindowPlace();
  SScreenshot const menu = Window(TakeScreenshot(game.root / "menu.xwd"), place);
  ASSERT_FALSE(menu.rgb.empty()) << "the window at " << place.x << ", " << place.y;
  // Every button but the nudge button in its up colour at its rectangle, on the panel.
  for (SButton const& button : kButtons)
  {
    int const left = kMenuX + kButtonX, top = kMenuY + button.y;
    double const share = Share(menu, left + 2, top + 2, left + 158, top + 30, kButton);
    if (std::string(button.name) == "nudge_button")
      EXPECT_LT(share, 0.01) << "the nudge button is never shown";
    else
      EXPECT_GT(share, 0.9) << button.name;
  }
  EXPECT_GT(Share(menu, kMenuX, kMenuY, kMenuX + 18, kMenuY + 336, kMenuPanel), 0.95) << "the panel beside the buttons";
  EXPECT_LT(Share(menu, 0, 0, 400, 700, kButton) + Share(menu, 0, 0, 400, 700, kMenuPanel), 0.01);

  // F11 on two frames in a row writes one file; once more well after the cooldown, the next.
  Keys("F11 F11");
  ASSERT_TRUE(game.WaitFor("frontend: screenshot Screenshots\\QRV_1.png", 60)) << game.Output();
  std::this_thread::sleep_for(std::chrono::seconds(3));
  Keys("F11");
  ASSERT_TRUE(game.WaitFor("frontend: screenshot Screenshots\\QRV_2.png", 60)) << game.Output();
  std::this_thread::sleep_for(std::chrono::milliseconds(500));
  EXPECT_EQ(Count(game.Output(), "frontend: screenshot "), 2) << game.Output();
  for (char const* file : {"QRV_1.png", "QRV_2.png"})
  {
    SPlace const size = PngSize(game.data / "Screenshots" / file);
    EXPECT_EQ(size.x, 1024) << file;
    EXPECT_EQ(size.y, 768) << file;
  }
  EXPECT_FALSE(fs::exists(game.data / "Screenshots" / "QRV_3.png"));

  // The credits page and back.
  ASSERT_TRUE(ClickUntil(game, kMenuX + kButtonX + 80, kMenuY + 196 + 16, "frontend: page 7")) << game.Output();
  MouseAway();
  std::this_thread::sleep_for(std::chrono::milliseconds(800));
  SScreenshot const credits = Window(TakeScreenshot(game.root / "credits.xwd"), place);
  EXPECT_GT(Share(credits, kPageX + 80, kPageY + 40, kPageX + 390, kPageY + 260, kPage), 0.95);
  EXPECT_LT(Share(credits, kMenuX, kMenuY, kMenuX + 200, kMenuY + 336, kMenuPanel), 0.01) << "the menu hidden";
  for (int attempt = 0; attempt < 3 && Count(game.Output(), "frontend: page 0") < 2; ++attempt)
  {
    Click(kPageX + 8 + 32, kPageY + 268 + 12);
    for (int i = 0; i < 300 && Count(game.Output(), "frontend: page 0") < 2; ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  EXPECT_EQ(Count(game.Output(), "frontend: page 0"), 2) << game.Output();

  // Exit: status 0, the settings written by the game (the hand-written comment gone).
  for (int attempt = 0; attempt < 3 && game.Wait(0) < 0; ++attempt)
  {
    Click(kMenuX + kButtonX + 80, kMenuY + 284 + 16);
    game.Wait(30);
  }
  ASSERT_EQ(game.Wait(), 0) << ReadAll(game.root / "stderr.txt");
  EXPECT_NE(game.Output().find("frontend: quit"), std::string::npos);
  std::string const settings = ReadAll(game.data / "settings.txt");
  EXPECT_FALSE(settings.empty());
  EXPECT_EQ(settings.find("# written by hand"), std::string::npos);
}

TEST(FrontEndProgram, OnAGeneratedWorldTheMenuStandsOverTheMapAndASinglePlayersGameStarts)
{
  char pattern[] = "/tmp/frontendworldXXXXXX";
  fs::path const world = fs::path(mkdtemp(pattern)) / "world";
  std::string const command = std::string("'") + TEST_BINARY_DIR + "/tools/worldgen' world '" + world.string() +
                              "' 7 > /dev/null";
  ASSERT_EQ(std::system(command.c_str()), 0);
  {
    CGameRun game([](fs::path const&) {}, world);
    game.Start("");
    ASSERT_TRUE(game.WaitFor("frontend: first frame")) << game.Output() << ReadAll(game.root / "stderr.txt");
    MouseAway();
    std::this_thread::sleep_for(std::chrono::milliseconds(800));
    SScreenshot const menu = Window(TakeScreenshot(game.root / "menu.xwd"), WindowPlace());
    ASSERT_FALSE(menu.rgb.empty());
    EXPECT_GT(MapPixels(menu), 100000) << "map colours around the menu";
    EXPECT_GT(Share(menu, kMenuX + kButtonX + 2, kMenuY + 22, kMenuX + 178, kMenuY + 50, kButton), 0.9);

    // Single player: the setup page; its start button launches the game alone.
    ASSERT_TRUE(ClickUntil(game, kMenuX + kButtonX + 80, kMenuY + 20 + 16, "frontend: page 3")) << game.Output();
    Click(kPageX + 328 + 32, kPageY + 268 + 12);
    ASSERT_TRUE(game.WaitFor("ingame: first frame", 120)) << game.Output() << ReadAll(game.root / "stderr.txt");
    EXPECT_NE(game.Log("game.log").find("[[ Launching SINGLEPLAYER-game ]]"), std::string::npos);
  }
  std::error_code error;
  fs::remove_all(world.parent_path(), error);
}
} // namespace
