// The economy chapter in the game's program on a new game of 1500.1.1 as Vardemark with cash: the loans
// page without loans shows its headers; the centres of trade page lists Ossgard's centre with its
// owner's shield and the player's priority picture; a click on its location sends a merchant,
// one on its priority cell steps the priority, whose picture follows; the check box switches
// the automatic sending off; the world market lists the goods with the base prices of the trade
// goods file; on the buildings overview a click on a buildable mark asks for the building and
// Agree orders it, the mark gone after the refresh. Every printed text is read back from the
// screen; no raw key shows.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <fstream>
#include <map>
#include <regex>
#include <sstream>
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

// The good's base price of the trade goods file, by its key.
std::map<std::string, std::string> BasePrices(fs::path const& file)
{
  std::ifstream in(file);
  std::map<std::string, std::string> prices;
  std::string key;
  std::smatch m;
  std::regex const open("^([a-z_]+) = \\{"), price("base_price = ([0-9.]+)");
  for (std::string line; std::getline(in, line);)
  {
    if (std::regex_search(line, m, open))
      key = m[1];
    else if (std::regex_search(line, m, price) && !key.empty())
      prices[key] = m[1];
  }
  return prices;
}

TEST(LedgerTrade, TheCentresOfTradePageSendsMerchantsAndStepsThePriority)
{
  CGameRun game([](fs::path const&) {});
  // Cash enough that some building is cheaper than the treasury.
  game.Start("", {"--new-game", "1500.1.1", "VAR", "--console", "cash", "--positions", "--trace"});
  ASSERT_TRUE(game.WaitFor("ingame: first frame", 180)) << game.Output() << ReadAll(game.root / "stderr.txt");
  ASSERT_TRUE(game.WaitFor("widget ledger_button ", 60)) << game.Output();
  SPoint const window = WindowPlace();
  ASSERT_GE(window.x, 0);
  CLedgerRun ledger(game);
  ASSERT_TRUE(ledger.Expect("ledger open page 0", [&] { ledger.Click("ledger_button"); })) << game.Output();
  ASSERT_TRUE(ledger.Expect("ledger page 18", [&] { ledger.Click("ledger_economics"); }));
  ASSERT_TRUE(ledger.Expect("ledger page 19", [&] { ledger.Click("next_button"); }));

  // No loans at the start: the headers alone.
  size_t mark = game.Output().size();
  ledger.Click("next_button");
  ASSERT_TRUE(WaitPast(game, mark, "ledger page 20", 60)) << game.Output().substr(mark);
  ASSERT_TRUE(WaitPast(game, mark, "ledger: text", 30));
  SPrint const loans = LastPrint(game.Output().substr(mark));
  EXPECT_TRUE(loans.rows.empty());
  ASSERT_EQ(loans.texts.size(), 6u);
  ExpectPrintRead(game, loans, window, "loans.xwd");

  // The centre in Ossgard.
  auto page21 = [&](size_t from) {
    EXPECT_TRUE(WaitPast(game, from, "ledger: text", 30));
    return LastPrint(game.Output().substr(from));
  };
  mark = game.Output().size();
  ledger.Click("next_button");
  ASSERT_TRUE(WaitPast(game, mark, "ledger page 21", 60)) << game.Output().substr(mark);
  SPrint centres = page21(mark);
  ASSERT_EQ(centres.rows.size(), 1u) << game.Output().substr(mark);
  SRow row = centres.rows[0];
  EXPECT_EQ(row.key, "2");
  EXPECT_EQ(CellAt(centres, row, 0, 150), "Ossgard");
  EXPECT_EQ(CellAt(centres, row, 655, 690), "0") << "none on the way";
  ExpectPrintRead(game, centres, window, "centres.xwd");
  std::vector<ocr::SWord> words = ReadWindow(game, window, "centrewords.xwd");
  EXPECT_TRUE(ocr::FindPhrase(words, "Centres of trade")) << ocr::Text(words);
  EXPECT_TRUE(ocr::RawKeys(words).empty()) << ocr::Text(words);
  auto near = [&](SScreenshot const& shot, int left, std::array<int, 3> colour) {
    return CountAround(shot, window, SPoint{row.x + left + 10, row.y + 12}, 3, [&](std::array<int, 3> p) {
             return std::abs(p[0] - colour[0]) < 12 && std::abs(p[1] - colour[1]) < 12 && std::abs(p[2] - colour[2]) < 12;
           }) > 0;
  };
  SScreenshot shot = TakeScreenshot(game.root / "priority.xwd");
  EXPECT_TRUE(near(shot, 365, {120, 60, 60})) << "the priority none's picture";
  int shield = 0;
  for (int y = row.y + 2; y < row.y + row.h - 2; ++y)
    for (int x = row.x + 150; x < row.x + 220; ++x)
    {
      std::array<int, 3> const p = Pixel(shot, window, x, y);
      shield += std::abs(p[0] - kBackground[0]) + std::abs(p[1] - kBackground[1]) + std::abs(p[2] - kBackground[2]) > 60;
    }
  EXPECT_GT(shield, 40) << "Ossmeria's shield in the owner cell";

  // The location cell sends a merchant: on the way after the refresh.
  mark = game.Output().size();
  ledger.ClickAt(row.x + 60, row.y + row.h / 2);
  ASSERT_TRUE(WaitPast(game, mark, "post send_merchant", 30)) << game.Output().substr(mark);
  ASSERT_TRUE(WaitPast(game, mark, "execute send_merchant", 30)) << game.Output().substr(mark);
  EXPECT_NE(game.Output().find("province 2", game.Output().find("post send_merchant", mark)), std::string::npos);
  ASSERT_TRUE(WaitPast(game, mark, "ledger: header 0 ", 30)) << "the page built again";
  centres = page21(game.Output().rfind("ledger: header 0 "));
  ASSERT_EQ(centres.rows.size(), 1u);
  row = centres.rows[0];
  EXPECT_EQ(CellAt(centres, row, 655, 690), "1") << "a merchant on the way";

  // The priority cell steps none to low; the low picture follows.
  mark = game.Output().size();
  ledger.ClickAt(row.x + 382, row.y + row.h / 2);
  ASSERT_TRUE(WaitPast(game, mark, "post change_cot_priority", 30)) << game.Output().substr(mark);
  EXPECT_NE(game.Output().find("priority 1", mark), std::string::npos) << game.Output().substr(mark);
  ASSERT_TRUE(WaitPast(game, mark, "execute change_cot_priority", 30)) << game.Output().substr(mark);
  ASSERT_TRUE(WaitPast(game, mark, "ledger: header 0 ", 30));
  std::this_thread::sleep_for(std::chrono::milliseconds(500));
  shot = TakeScreenshot(game.root / "priority1.xwd");
  EXPECT_TRUE(near(shot, 365, {220, 200, 60})) << "the priority low's picture";
  EXPECT_EQ(game.Output().find("order ", mark), std::string::npos) << "no stray order";

  // The check box: automatic sending off.
  ASSERT_TRUE(ledger.Expect("ledger autosend 0", [&] { ledger.Click("checkbox_autosend"); })) << game.Output();

  // The world market: the file's base prices.
  ASSERT_TRUE(ledger.Expect("ledger page 22", [&] { ledger.Click("next_button"); }));
  ASSERT_TRUE(ledger.Expect("ledger page 23", [&] { ledger.Click("next_button"); }));
  mark = game.Output().size();
  ledger.Click("next_button");
  ASSERT_TRUE(WaitPast(game, mark, "ledger page 24", 60)) << game.Output().substr(mark);
  ASSERT_TRUE(WaitPast(game, mark, "ledger: text", 30));
  SPrint const market = LastPrint(game.Output().substr(mark));
  std::map<std::string, std::string> const prices = BasePrices(game.data / "common" / "tradegoods.txt");
  ASSERT_FALSE(market.rows.empty());
  for (SRow const& good : market.rows)
  {
    std::string key = good.key;
    for (char& c : key)
      c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    ASSERT_TRUE(prices.count(key)) << good.key;
    std::string const shown = CellAt(market, good, 150, 300);
    EXPECT_EQ(std::stod(shown.substr(1)), std::stod(prices.at(key))) << good.key << " " << shown;
  }
  ExpectPrintRead(game, market, window, "market.xwd");
  words = ReadWindow(game, window, "marketwords.xwd");
  EXPECT_TRUE(ocr::RawKeys(words).empty()) << ocr::Text(words);

  // The buildings overview: Vardholm's first buildable mark asks, Agree orders that building.
  ASSERT_TRUE(ledger.Expect("ledger page 7", [&] { ledger.Click("ledger_national_stastistics"); }));
  ASSERT_TRUE(ledger.Expect("ledger page 8", [&] { ledger.Click("next_button"); }));
  ASSERT_TRUE(ledger.Expect("ledger page 9", [&] { ledger.Click("next_button"); }));
  mark = game.Output().size();
  ledger.Click("next_button");
  ASSERT_TRUE(WaitPast(game, mark, "ledger page 10", 60)) << game.Output().substr(mark);
  ASSERT_TRUE(WaitPast(game, mark, "ledger: text", 30));
  SPrint const overview = LastPrint(game.Output().substr(mark));
  auto vardholm = std::find_if(overview.rows.begin(), overview.rows.end(), [](SRow const& r) { return r.key == "1"; });
  ASSERT_NE(vardholm, overview.rows.end()) << game.Output().substr(mark);
  ExpectPrintRead(game, overview, window, "overview.xwd");
  words = ReadWindow(game, window, "overviewwords.xwd");
  EXPECT_TRUE(ocr::RawKeys(words).empty()) << ocr::Text(words);
  std::map<int, std::string> const slots = {
      {250, "temple"}, {280, "marketplace"}, {310, "dockyard"}, {400, "admiralty"}, {430, "royal_court"}};
  std::array<int, 3> const buildable{230, 220, 120}, built{60, 170, 90};
  row = *vardholm;
  shot = TakeScreenshot(game.root / "marks.xwd");
  int open = -1;
  for (auto const& [left, key] : slots)
    if (open < 0 && near(shot, left, buildable))
      open = left;
  ASSERT_GE(open, 0) << "a buildable mark in Vardholm's row";
  bool marked = false;
  for (auto const& [left, key] : slots)
    marked = marked || near(shot, left, built) || near(shot, left, buildable);
  EXPECT_TRUE(marked);
  mark = game.Output().size();
  ledger.ClickAt(row.x + open + 15, row.y + row.h / 2);
  ASSERT_TRUE(WaitPast(game, mark, "widget AgreeButton", 20)) << game.Output().substr(mark);
  std::this_thread::sleep_for(std::chrono::milliseconds(800));
  SScreenshot const asked = TakeScreenshot(game.root / "asked.xwd");
  std::vector<ocr::SWord> const dialog = ocr::ReadWords(asked, {window.x + 212, window.y + 184, window.x + 812, window.y + 584});
  EXPECT_TRUE(ocr::FindPhrase(dialog, "Vardholm")) << ocr::Text(dialog);
  EXPECT_TRUE(ocr::RawKeys(dialog).empty()) << ocr::Text(dialog);
  ledger.Click("AgreeButton");
  std::string const ordered = "constructbuilding province 1 " + slots.at(open);
  ASSERT_TRUE(WaitPast(game, mark, "post " + ordered, 30)) << game.Output().substr(mark);
  ASSERT_TRUE(WaitPast(game, mark, "execute " + ordered, 30)) << game.Output().substr(mark);
  ASSERT_TRUE(WaitPast(game, game.Output().find("execute " + ordered, mark), "ledger: header 0 ", 30)) << "rebuilt";
  std::this_thread::sleep_for(std::chrono::milliseconds(800));
  shot = TakeScreenshot(game.root / "ordered.xwd");
  EXPECT_FALSE(near(shot, open, buildable)) << "the mark gone once ordered";
}
}  // namespace
