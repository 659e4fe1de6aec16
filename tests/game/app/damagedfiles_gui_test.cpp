// The game's program over a copy of the sample data whose files a mod or a player damaged: a
// sprite's texture file that names a folder, a texture of garbage bytes, a cursor cut short, a
// font of an absurd height, a localisation table holding a zero byte (and a folder among the
// tables). The game starts, writes a line naming each, and draws the running game.
#include <gtest/gtest.h>

#include "tests/game/app/gamerun.h"

namespace
{
using namespace gamerun;

TEST(DamagedFiles, TheGameStartsLogsEachDamagedFileAndDrawsTheRest)
{
  CGameRun game([](fs::path const& data) {
    std::string const sprites = ReadAll(data / "interface" / "frontend.gfx");
    WriteAll(data / "interface" / "frontend.gfx",
             Replaced(sprites, "\"gfx/interface/frontend_menu.tga\"", "\"gfx/interface\""));
    WriteAll(data / "gfx" / "interface" / "frontend_page.tga", "no picture at all");
    WriteAll(data / "gfx" / "cursors" / "normal.cur", std::string("\0\0\2\0\1\0", 6));
    std::string const fonts = ReadAll(data / "interface" / "fonts.gfx");
    WriteAll(data / "interface" / "fonts.gfx", Replaced(fonts, "height = 24", "height = 2147483647"));
    // A folder among the tables is no table: the listing passes it by.
    fs::create_directories(data / "localisation" / "folder.csv");
    WriteAll(data / "localisation" / "zz_damaged.csv", std::string("DAMAGED_KEY;x\0after the zero;\n", 31));
  });
  game.Start("", {"--frames", "60"});
  ASSERT_TRUE(game.WaitFor("ingame: first frame")) << game.Output() << ReadAll(game.root / "stderr.txt");
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  SScreenshot const running = TakeScreenshot(game.root / "running.xwd");
  ASSERT_GT(running.width, 0);
  // The sample world's sea and land fill a good part of the window.
  int blue = 0;
  for (size_t at = 0; at + 2 < running.rgb.size(); at += 3)
    blue += running.rgb[at + 2] > 100 && running.rgb[at + 2] > running.rgb[at] + 50;
  EXPECT_GT(blue, 20000) << "the map is drawn";
  EXPECT_EQ(game.Wait(), 0) << ReadAll(game.root / "stderr.txt");

  std::string logs;
  for (char const* name : {"game.log", "error.log", "system.log", "system_error.log", "setup.log"})
    logs += game.Log(name);
  struct SLine
  {
    char const* what;
    char const* part;
  } const lines[] = {
      {"the folder named as a texture", "failed for file: gfx/interface"},
      {"the garbage texture", "frontend_page.tga"},
      {"the cut cursor", "Error loading cursor"},
      {"the font's height", "The font height 2147483647 is beyond what a texture holds and reads as 1024"},
      {"the zero byte", "zz_damaged.csv holds a zero byte at 13"},
  };
  for (SLine const& line : lines)
    EXPECT_NE(logs.find(line.part), std::string::npos) << line.what;
}
}  // namespace
