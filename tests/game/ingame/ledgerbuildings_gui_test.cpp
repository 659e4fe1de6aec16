// The structure building page in the game's program on a new game of 1500.1.1 as Vardemark: the
// header names the selected building, the table's headers read back from the screen, no raw
// key shows, and the next page builds over it.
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

TEST(LedgerBuildings, TheStructureBuildingPageNamesTheSelectedBuilding)
{
  CGameRun game([](fs::path const&) {});
  game.Start("", {"--new-game", "1500.1.1", "VAR", "--positions", "--trace"});
  ASSERT_TRUE(game.WaitFor("ingame: first frame", 180)) << game.Output() << ReadAll(game.root / "stderr.txt");
  ASSERT_TRUE(game.WaitFor("widget ledger_button ", 60)) << game.Output();
  SPoint const window = WindowPlace();
  ASSERT_GE(window.x, 0);
  CLedgerRun ledger(game);
  ASSERT_TRUE(ledger.Expect("ledger open page 0", [&] { ledger.Click("ledger_button"); })) << game.Output();
  ASSERT_TRUE(ledger.Expect("ledger page 7", [&] { ledger.Click("ledger_national_stastistics"); }));
  ASSERT_TRUE(ledger.Expect("ledger page 8", [&] { ledger.Click("next_button"); }));
  size_t const mark = game.Output().size();
  ledger.Click("next_button");
  ASSERT_TRUE(WaitPast(game, mark, "ledger page 9", 60)) << game.Output().substr(mark);
  ASSERT_TRUE(WaitPast(game, mark, "ledger: text", 30)) << game.Output().substr(mark);
  SPrint const page = LastPrint(game.Output().substr(mark));
  // The first building of the rules is selected: the other buildings' layout.
  ASSERT_GE(page.texts.size(), 5u) << game.Output().substr(mark);
  std::vector<std::string> headers;
  for (size_t i = 0; i < 5; ++i)
    headers.push_back(page.texts[i].text);
  EXPECT_EQ(headers, (std::vector<std::string>{"Province", "Tax", "Men", "Culture", "Religion"}));
  ExpectPrintRead(game, page, window, "structures.xwd");
  std::vector<ocr::SWord> const words = ReadWindow(game, window, "structurewords.xwd");
  EXPECT_TRUE(ocr::FindPhrase(words, "Temple")) << "the selected building in the header: " << ocr::Text(words);
  EXPECT_TRUE(ocr::RawKeys(words).empty()) << ocr::Text(words);
  EXPECT_TRUE(ledger.Expect("ledger page 10", [&] { ledger.Click("next_button"); }));
}
}  // namespace
