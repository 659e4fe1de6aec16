// The siege window in the running game (grandstrategy --load "save games/siege.qrv" VAR, where
// Vardemark's army 36 besieges Tirena), read from the screen by OCR: the army selected through
// the outliner's siege row opens the window with the siege's name, its walls and garrison; the
// assault button posts the storm for army 36, which runs: the assault mark shows and the button
// stays disabled;
// the close button deselects the army and the window goes.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "tests/game/app/ocr.h"
#include "tests/game/ingame/requestrun.h"

namespace
{
using namespace requestrun;

// The places of a widget's "widget NAME X Y W H" lines, top first.
std::vector<SPlace> PlacesOf(std::string const& output, std::string const& name)
{
  std::vector<SPlace> places;
  for (std::string const& line : LinesAfter(output, "widget " + name + " "))
  {
    SPlace place;
    if (std::sscanf(line.c_str(), "%d %d %d %d", &place.x, &place.y, &place.w, &place.h) == 4)
      places.push_back(place);
  }
  std::stable_sort(places.begin(), places.end(), [](SPlace const& a, SPlace const& b) { return a.y < b.y; });
  return places;
}

void Start(CGameRun& game, fs::path const& save)
{
  game.Start("", {"--load", "save games/siege.qrv", "VAR", "--positions", "--trace", "--save", save.string(),
                  "--frames", "2500"});
}

void NoPopUpsAndTheOutliner(fs::path const& data)
{
  WithoutRandomPopUps(data);
  std::ofstream(data / "settings.txt", std::ios::app) << "outliner={ 2 3 4 15 }\n";
}

TEST(BattleWindows, TheSiegeWindowShowsTheSiegeStormsTheWallsAndCloses)
{
  CGameRun game(NoPopUpsAndTheOutliner);
  fs::path const save = game.root / "end.qrv";
  Start(game, save);
  ASSERT_TRUE(game.WaitFor("widget outliner_siege_entry ", 90)) << game.Output() << ReadAll(game.root / "stderr.txt");
  auto const [wx, wy] = GameWindowAt();
  ASSERT_GE(wx, 0);
  std::this_thread::sleep_for(std::chrono::milliseconds(800));
  std::vector<SPlace> const rows = PlacesOf(game.Output(), "outliner_siege_entry");
  ASSERT_FALSE(rows.empty());

  // 1. The own siege's row selects army 36: the window of the siege of Tirena.
  size_t mark = game.Output().size();
  ASSERT_NO_FATAL_FAILURE(ClickAt(SPlace{rows[0].x, rows[0].y, 40, 24}, 1));
  ASSERT_TRUE(game.WaitPast(mark, "siegeview province 4", 30)) << game.Output().substr(mark);
  ASSERT_TRUE(game.WaitPast(mark, "widget siege_bg ", 30)) << game.Output().substr(mark);
  SPlace const bg = WidgetPlaces(game.Output())["siege_bg"];
  // The window's own close button: the first printed with it (other windows have one too).
  SPlace close;
  for (std::string const& line : LinesAfter(game.Output().substr(mark), "widget closebutton "))
    if (close.w == 0)
      std::sscanf(line.c_str(), "%d %d %d %d", &close.x, &close.y, &close.w, &close.h);
  ASSERT_GT(close.w, 0) << game.Output().substr(mark);
  std::this_thread::sleep_for(std::chrono::milliseconds(700));
  SScreenshot const open = TakeScreenshot(fs::path(TEST_BINARY_DIR) / "siege-open.xwd");
  std::vector<ocr::SWord> const words = ocr::ReadWords(open, {wx + bg.x, wy + bg.y, wx + bg.x + 420, wy + bg.y + 300});
  std::string const text = ocr::Text(words);
  for (char const* phrase : {"Siege of Tirena", "Walls", "Garrison", "Morale", "Assault", "Close"})
    EXPECT_TRUE(ocr::FindPhrase(words, phrase)) << phrase << " in: " << text;
  EXPECT_TRUE(ocr::RawKeys(words).empty()) << text;
  std::string const walls =
      ocr::ReadLine(open, {wx + bg.x + 336, wy + bg.y + 96, wx + bg.x + 410, wy + bg.y + 120}, "0123456789");
  EXPECT_FALSE(walls.empty()) << text;
  std::string const garrison =
      ocr::ReadLine(open, {wx + bg.x + 336, wy + bg.y + 120, wx + bg.x + 410, wy + bg.y + 144}, "0123456789,K");
  EXPECT_FALSE(garrison.empty()) << text;

  // 2. The storm: one order for army 36, run; the button disabled from then on.
  SPlace const assault = WidgetPlaces(game.Output())["assault_button"];
  mark = game.Output().size();
  ASSERT_NO_FATAL_FAILURE(ClickAt(assault, 1));
  ASSERT_TRUE(game.WaitPast(mark, "execute assault unit 36", 30)) << game.Output().substr(mark);
  EXPECT_EQ(Count(game.Output().substr(mark), "post assault unit 36"), 1) << game.Output().substr(mark);
  // The assault mark (flat red, 24 x 24 at 340, 150 of the window) shows, not before.
  std::array<int, 3> const assaultRed{220, 30, 30};
  EXPECT_FALSE(ShowsIn(open, wx + bg.x + 340, wy + bg.y + 150, 24, 24, assaultRed)) << "no assault yet";
  std::this_thread::sleep_for(std::chrono::milliseconds(700));
  SScreenshot const stormed = TakeScreenshot(fs::path(TEST_BINARY_DIR) / "siege-stormed.xwd");
  EXPECT_TRUE(ShowsIn(stormed, wx + bg.x + 340, wy + bg.y + 150, 24, 24, assaultRed));
  mark = game.Output().size();
  ASSERT_NO_FATAL_FAILURE(ClickAt(assault, 1));
  std::this_thread::sleep_for(std::chrono::milliseconds(800));
  EXPECT_EQ(Count(game.Output().substr(mark), "post assault"), 0) << "disabled once stormed";

  // 3. The close button: the army deselected, the window gone.
  mark = game.Output().size();
  ASSERT_NO_FATAL_FAILURE(ClickAt(close, 1));
  ASSERT_TRUE(game.WaitPast(mark, "deselect unit 36", 30)) << game.Output().substr(mark);
  std::this_thread::sleep_for(std::chrono::milliseconds(800));
  SScreenshot const closed = TakeScreenshot(fs::path(TEST_BINARY_DIR) / "siege-closed.xwd");
  std::vector<ocr::SWord> const after =
      ocr::ReadWords(closed, {wx + bg.x, wy + bg.y, wx + bg.x + 420, wy + bg.y + 40});
  EXPECT_FALSE(ocr::FindPhrase(after, "Siege of Tirena")) << ocr::Text(after);
  ASSERT_EQ(game.Wait(300), 0) << ReadAll(game.root / "stderr.txt");

  // 4. The saved game holds the storm: the siege of 4 with its assault dice.
  ASSERT_TRUE(fs::exists(save));
  fs::path const report = game.root / "siege.txt";
  std::string const command = "timeout 150 '" + std::string(TEST_BINARY_DIR) + "/tools/devtool/devtool' siege '" +
                              game.data.string() + "' --load '" + save.string() + "' --province 4 --days 0 > '" +
                              report.string() + "' 2>&1";
  EXPECT_EQ(std::system(command.c_str()), 0) << ReadAll(report);
  std::string const printed = ReadAll(report);
  EXPECT_NE(printed.find("siege of 4 by VAR"), std::string::npos) << printed;
  EXPECT_NE(printed.find(" assault dice "), std::string::npos) << printed;
}

// Army 5 attacks in Ossgard: the battle window with its name, the phase, the morale label, both
// commanders or "No commander", a filled front slot in Vardemark's colour and an empty one faint
// white; its close button deselects the army and the window goes. Then the sea battle's ships.
TEST(BattleWindows, TheBattleWindowShowsBothSidesAndTheShipsAndCloses)
{
  CGameRun game(NoPopUpsAndTheOutliner);
  fs::path const save = game.root / "end.qrv";
  Start(game, save);
  ASSERT_TRUE(game.WaitFor("widget outliner_combat_entry ", 90)) << game.Output() << ReadAll(game.root / "stderr.txt");
  auto const [wx, wy] = GameWindowAt();
  ASSERT_GE(wx, 0);
  std::this_thread::sleep_for(std::chrono::milliseconds(800));
  std::vector<SPlace> const battles = PlacesOf(game.Output(), "outliner_combat_entry");
  ASSERT_EQ(battles.size(), 2u) << "the land battle, then the sea battle";

  size_t mark = game.Output().size();
  ASSERT_NO_FATAL_FAILURE(ClickAt(SPlace{battles[0].x, battles[0].y, 40, 24}, 1));
  ASSERT_TRUE(game.WaitPast(mark, "combatview province 2", 30)) << game.Output().substr(mark);
  ASSERT_TRUE(game.WaitPast(mark, "widget combat_window_bg ", 30)) << game.Output().substr(mark);
  SPlace const bg = WidgetPlaces(game.Output())["combat_window_bg"];
  SPlace close;
  for (std::string const& line : LinesAfter(game.Output().substr(mark), "widget closebutton "))
    if (close.w == 0)
      std::sscanf(line.c_str(), "%d %d %d %d", &close.x, &close.y, &close.w, &close.h);
  std::this_thread::sleep_for(std::chrono::milliseconds(700));
  SScreenshot const open = TakeScreenshot(fs::path(TEST_BINARY_DIR) / "battle-open.xwd");
  std::vector<ocr::SWord> const words = ocr::ReadWords(open, {wx + bg.x, wy + bg.y, wx + bg.x + 600, wy + bg.y + 330});
  std::string const text = ocr::Text(words);
  for (char const* phrase : {"Battle of Ossgard", "Morale", "Close"})
    EXPECT_TRUE(ocr::FindPhrase(words, phrase)) << phrase << " in: " << text;
  EXPECT_TRUE(ocr::RawKeys(words).empty()) << text;
  EXPECT_TRUE(text.find("No commander") != std::string::npos || text.find("Stone") != std::string::npos) << text;
  // The attacker's rows (from 50, 160 of the window, 30 markers 8 apart, the back row 16
  // below): the filled slots in Vardemark's map colour (30, 70, 160, blended by strength over
  // the window), so bluish pixels; no marker there is drawn solid white.
  int bluish = 0, white = 0;
  for (int y = wy + bg.y + 160; y < wy + bg.y + 186; ++y)
    for (int x = wx + bg.x + 50; x < wx + bg.x + 290; ++x)
    {
      int const* p = &open.rgb[(size_t(y) * open.width + x) * 3];
      bluish += p[2] > p[0] + 60;
      white += p[0] > 240 && p[1] > 240 && p[2] > 240;
    }
  EXPECT_GT(bluish, 20) << "Vardemark's regiments in line";
  EXPECT_EQ(white, 0) << "an empty slot is faint, not white";

  mark = game.Output().size();
  ASSERT_GT(close.w, 0);
  ASSERT_NO_FATAL_FAILURE(ClickAt(close, 1));
  ASSERT_TRUE(game.WaitPast(mark, "deselect unit 5", 30)) << game.Output().substr(mark);
  EXPECT_EQ(Count(game.Output().substr(mark), "deselect unit 5"), 1) << game.Output().substr(mark);
  std::this_thread::sleep_for(std::chrono::milliseconds(800));
  SScreenshot const closed = TakeScreenshot(fs::path(TEST_BINARY_DIR) / "battle-closed.xwd");
  std::vector<ocr::SWord> const after = ocr::ReadWords(closed, {wx + bg.x, wy + bg.y, wx + bg.x + 420, wy + bg.y + 30});
  EXPECT_FALSE(ocr::FindPhrase(after, "Battle of Ossgard")) << ocr::Text(after);

  // The sea battle: both sides' ships by name.
  mark = game.Output().size();
  ASSERT_NO_FATAL_FAILURE(ClickAt(SPlace{battles[1].x, battles[1].y, 40, 24}, 1));
  ASSERT_TRUE(game.WaitPast(mark, "combatview province", 30)) << game.Output().substr(mark);
  ASSERT_TRUE(game.WaitPast(mark, "widget ship_name ", 30)) << game.Output().substr(mark);
  std::this_thread::sleep_for(std::chrono::milliseconds(700));
  SScreenshot const sea = TakeScreenshot(fs::path(TEST_BINARY_DIR) / "battle-sea.xwd");
  std::vector<ocr::SWord> const ships = ocr::ReadWords(sea, {wx + bg.x, wy + bg.y + 110, wx + bg.x + 600, wy + bg.y + 300});
  EXPECT_FALSE(ships.empty());
  EXPECT_TRUE(ocr::RawKeys(ships).empty()) << ocr::Text(ships);
  std::printf("sea: %s\n", ocr::Text(ships).c_str());
  ASSERT_EQ(game.Wait(300), 0) << ReadAll(game.root / "stderr.txt");
}
} // namespace
