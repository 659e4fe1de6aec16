// The military chapter in the game's program on a new game of 1500.1.1 as Vardemark: page 14
// lists its one army and page 15 its one fleet, as the headless game's report lists its units,
// every printed text read back; page 16 its regiment under icon headers that answer tooltips,
// page 17 its ship, a click on whose row centres the map on the fleet and closes the ledger, which
// opens again on that page. On a saved game whose Eastmarch holds a settlement of 500, the
// colonies page lists it with its settlers, growth and the next colonist's cost, chance and days.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <thread>
#include <chrono>
#include <vector>

#include "tests/game/app/gamerun.h"
#include "tests/game/app/ocr.h"
#include "tests/game/ingame/gamewindow.h"
#include "tests/game/ingame/ledgerrun.h"

namespace
{
using namespace gamerun;
using namespace gamewindow;
using namespace ledgerrun;

TEST(LedgerMilitary, TheArmiesAndFleetsPagesListThePlayersUnits)
{
  CGameRun game([](fs::path const&) {});
  std::string const report = HeadlessOutput("--player VAR --start 1500.1.1 --days 0 --report '" + game.data.string() + "'");
  ASSERT_NE(report.find("unit VAR \"1st Army\" at 1"), std::string::npos) << report;
  ASSERT_NE(report.find("unit VAR \"1st Fleet\" at 6"), std::string::npos) << report;
  game.Start("", {"--new-game", "1500.1.1", "VAR", "--positions", "--trace"});
  ASSERT_TRUE(game.WaitFor("ingame: first frame", 180)) << game.Output() << ReadAll(game.root / "stderr.txt");
  ASSERT_TRUE(game.WaitFor("widget ledger_button ", 60)) << game.Output();
  SPoint const window = WindowPlace();
  ASSERT_GE(window.x, 0);
  CLedgerRun ledger(game);
  ASSERT_TRUE(ledger.Expect("ledger open page 0", [&] { ledger.Click("ledger_button"); })) << game.Output();
  size_t mark = game.Output().size();
  ledger.Click("ledger_military_statistics");
  ASSERT_TRUE(WaitPast(game, mark, "ledger page 14", 60)) << game.Output().substr(mark);
  ASSERT_TRUE(WaitPast(game, mark, "ledger: text", 30));
  SPrint const armies = LastPrint(game.Output().substr(mark));
  ASSERT_EQ(armies.rows.size(), 1u) << game.Output().substr(mark);
  SRow const army = armies.rows[0];
  EXPECT_EQ(Cell(armies, 0, army.y), "1st Army");
  EXPECT_EQ(Cell(armies, 1, army.y), "Vardholm");
  EXPECT_EQ(Cell(armies, 3, army.y), "1") << "one regiment of infantry";
  ExpectPrintRead(game, armies, window, "armies.xwd");
  std::vector<ocr::SWord> words = ReadWindow(game, window, "armywords.xwd");
  EXPECT_TRUE(ocr::RawKeys(words).empty()) << ocr::Text(words);

  mark = game.Output().size();
  ledger.Click("next_button");
  ASSERT_TRUE(WaitPast(game, mark, "ledger page 15", 60)) << game.Output().substr(mark);
  ASSERT_TRUE(WaitPast(game, mark, "ledger: text", 30));
  SPrint const fleets = LastPrint(game.Output().substr(mark));
  ASSERT_EQ(fleets.rows.size(), 1u) << game.Output().substr(mark);
  EXPECT_EQ(Cell(fleets, 0, fleets.rows[0].y), "1st Fleet");
  EXPECT_EQ(Cell(fleets, 1, fleets.rows[0].y), "Eastmarch");
  ExpectPrintRead(game, fleets, window, "fleets.xwd");
  words = ReadWindow(game, window, "fleetwords.xwd");
  EXPECT_TRUE(ocr::RawKeys(words).empty()) << ocr::Text(words);

  // The regiments: the army's one regiment; the header icons by their colours, one answering its
  // tooltip.
  mark = game.Output().size();
  ledger.Click("next_button");
  ASSERT_TRUE(WaitPast(game, mark, "ledger page 16", 60)) << game.Output().substr(mark);
  ASSERT_TRUE(WaitPast(game, mark, "ledger: text", 30));
  SPrint const regiments = LastPrint(game.Output().substr(mark));
  ASSERT_EQ(regiments.rows.size(), 1u) << game.Output().substr(mark);
  EXPECT_EQ(CellAt(regiments, regiments.rows[0], 210, 290), "1st Army");
  ExpectPrintRead(game, regiments, window, "regiments.xwd");
  std::string const output = game.Output().substr(mark);
  int x = 0, y = 0, w = 0, h = 0;
  size_t const header = output.rfind("ledger: header 4 ");
  ASSERT_NE(header, std::string::npos) << output;
  ASSERT_EQ(std::sscanf(output.c_str() + header, "ledger: header 4 %d %d %d %d", &x, &y, &w, &h), 4);
  SScreenshot const icons = TakeScreenshot(game.root / "icons.xwd");
  std::array<int, 3> const shock = Pixel(icons, window, x + 10, y + 10);
  EXPECT_TRUE(std::abs(shock[0] - 250) < 12 && std::abs(shock[1] - 120) < 12 && std::abs(shock[2] - 120) < 12)
      << "the offensive shock icon: " << shock[0] << " " << shock[1] << " " << shock[2];
  std::vector<ocr::SWord> const tip = RestOn(game, window, x + 10, y + 10, "shocktip.xwd");
  EXPECT_FALSE(tip.empty()) << "a tooltip on the icon";
  EXPECT_TRUE(ocr::RawKeys(tip).empty()) << ocr::Text(tip);

  // The ships; a click on the ship's row (its fleet away from the capital the camera starts on):
  // the camera to the fleet, the ledger closed; it opens again on this page.
  mark = game.Output().size();
  ledger.Click("next_button");
  ASSERT_TRUE(WaitPast(game, mark, "ledger page 17", 60)) << game.Output().substr(mark);
  ASSERT_TRUE(WaitPast(game, mark, "ledger: text", 30));
  SPrint const ships = LastPrint(game.Output().substr(mark));
  ASSERT_EQ(ships.rows.size(), 1u) << game.Output().substr(mark);
  EXPECT_EQ(CellAt(ships, ships.rows[0], 150, 250), "1st Fleet");
  ExpectPrintRead(game, ships, window, "ships.xwd");
  SRow const ship = ships.rows[0];
  mark = game.Output().size();
  ledger.ClickAt(ship.x + 60, ship.y + ship.h / 2);
  EXPECT_TRUE(WaitPast(game, mark, "ledger click 17 " + ship.key + " column 0", 30)) << game.Output().substr(mark);
  EXPECT_TRUE(WaitPast(game, mark, "ingame: camera", 30)) << game.Output().substr(mark);
  EXPECT_TRUE(WaitPast(game, mark, "ledger closed", 30)) << game.Output().substr(mark);
  EXPECT_TRUE(ledger.Expect("ledger open page 17", [&] { ledger.Click("ledger_button"); })) << "the page kept";
  EXPECT_EQ(game.Output().find("order ", mark), std::string::npos) << "no order";
}

// The value after "\n    key=" from the offset on replaced; false when the key is missing.
bool Replace(std::string& text, size_t from, std::string const& key, std::string const& value)
{
  size_t const at = text.find("\n    " + key + "=", from);
  if (at == std::string::npos)
    return false;
  size_t const begin = at + key.size() + 6;
  text.replace(begin, text.find('\n', begin) - begin, value);
  return true;
}

TEST(LedgerMilitary, TheColoniesPageListsASettlementOf500FromASave)
{
  CGameRun game([](fs::path const&) {});
  fs::path const save = game.data / "save games" / "colonies.qrv";
  HeadlessOutput("--player VAR --start 1500.1.1 --days 0 --save '" + save.string() + "' '" + game.data.string() + "'");
  std::string text = ReadAll(save);
  size_t const eastmarch = text.find("\n6={");
  ASSERT_NE(eastmarch, std::string::npos) << "no save written";
  ASSERT_TRUE(Replace(text, eastmarch, "citysize", "500.000"));
  std::ofstream(save, std::ios::binary) << text;

  game.Start("", {"--load", "save games/colonies.qrv", "VAR", "--positions", "--trace"});
  ASSERT_TRUE(game.WaitFor("ingame: first frame", 180)) << game.Output() << ReadAll(game.root / "stderr.txt");
  ASSERT_TRUE(game.WaitFor("widget ledger_button ", 60)) << game.Output();
  SPoint const window = WindowPlace();
  ASSERT_GE(window.x, 0);
  CLedgerRun ledger(game);
  ASSERT_TRUE(ledger.Expect("ledger open page 0", [&] { ledger.Click("ledger_button"); })) << game.Output();
  size_t mark = game.Output().size();
  ledger.Click("ledger_national_stastistics");
  ASSERT_TRUE(WaitPast(game, mark, "ledger page 7", 60)) << game.Output().substr(mark);
  for (int page = 8; page <= 11; ++page)
  {
    mark = game.Output().size();
    ledger.Click("next_button");
    ASSERT_TRUE(WaitPast(game, mark, "ledger page " + std::to_string(page), 60)) << game.Output().substr(mark);
  }
  ASSERT_TRUE(WaitPast(game, mark, "ledger: text", 30));
  SPrint const colonies = LastPrint(game.Output().substr(mark));
  ASSERT_EQ(colonies.rows.size(), 1u) << game.Output().substr(mark);
  SRow const colony = colonies.rows[0];
  EXPECT_EQ(colony.key, "Eastmarch");
  EXPECT_EQ(Cell(colonies, 0, colony.y), "Eastmarch");
  EXPECT_EQ(Cell(colonies, 1, colony.y), "500");
  // Growth, cost, chance and days printed (their values are the headless page's test's).
  for (int column = 2; column <= 5; ++column)
    EXPECT_FALSE(Cell(colonies, column, colony.y).empty()) << column;
  ExpectPrintRead(game, colonies, window, "colonies.xwd");
  std::vector<ocr::SWord> const words = ReadWindow(game, window, "colonywords.xwd");
  EXPECT_TRUE(ocr::RawKeys(words).empty()) << ocr::Text(words);
  // A colony's row does nothing on a click.
  mark = game.Output().size();
  ledger.ClickAt(colony.x + 40, colony.y + colony.h / 2);
  std::this_thread::sleep_for(std::chrono::seconds(2));
  EXPECT_EQ(game.Output().find("ledger closed", mark), std::string::npos) << game.Output().substr(mark);
}
}  // namespace
