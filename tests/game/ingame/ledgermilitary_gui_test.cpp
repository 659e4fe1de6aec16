// The military chapter in the game's program on a new game of 1500.1.1 as Vardemark: page 14
// lists its one army and page 15 its one fleet, as the headless game's report lists its units,
// every printed text read back; a click on the fleet's row centres the map on it and closes the
// ledger, and the ledger opens again on that page.
#include <gtest/gtest.h>

#include <string>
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

  // A click on the fleet's row (away from the capital the camera starts on): the camera to it,
  // the ledger closed; it opens again on this page.
  SRow const fleet = fleets.rows[0];
  mark = game.Output().size();
  ledger.ClickAt(fleet.x + 60, fleet.y + fleet.h / 2);
  EXPECT_TRUE(WaitPast(game, mark, "ledger click 15 " + fleet.key + " column 0", 30)) << game.Output().substr(mark);
  EXPECT_TRUE(WaitPast(game, mark, "ingame: camera", 30)) << game.Output().substr(mark);
  EXPECT_TRUE(WaitPast(game, mark, "ledger closed", 30)) << game.Output().substr(mark);
  EXPECT_TRUE(ledger.Expect("ledger open page 15", [&] { ledger.Click("ledger_button"); })) << "the page kept";
  EXPECT_EQ(game.Output().find("order ", mark), std::string::npos) << "no order";
}
}  // namespace
