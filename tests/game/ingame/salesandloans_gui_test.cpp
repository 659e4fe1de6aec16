// The province sale and the loan offer in the real program, by real clicks and drags
// (xdotool), read back by OCR: from Ossgard's diplomacy panel the sale's row opens its dialog
// with Vardemark's one province besides the capital; the slider dragged to its middle asks half
// the highest price, the ticked province makes the offer, and Agree sends it to Ossmeria, whose
// computer answers it. The loan's row opens its terms, stepped by their buttons, and Agree
// sends them. The save the run leaves shows the answers: the provinces each country holds and
// the loan Ossmeria took, if it did.
#include <gtest/gtest.h>

#include <chrono>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include "tests/game/app/gamerun.h"
#include "tests/game/app/ocr.h"
#include "tests/game/ingame/gamewindow.h"
#include "tests/game/ingame/provincepanelrun.h"

using namespace gamerun;
using namespace gamewindow;
using namespace provincepanelrun;

namespace
{
// The dialogs laid over the province panel from its top left corner.
constexpr int SEND_X = DIPLO_SEND_X;
constexpr int DIALOG_LEFT = 0, DIALOG_TOP = 80, DIALOG_RIGHT = 420;

// OCR of a region, read again on fresh screenshots until the phrase shows; the last reading.
std::vector<ocr::SWord> ReadUntil(CGameRun& game, ocr::SRegion region, std::string const& phrase)
{
  std::vector<ocr::SWord> words;
  for (int i = 0; i < 8; ++i)
  {
    words = ocr::ReadWords(TakeScreenshot(game.root / "shot.xwd"), region);
    if (ocr::FindPhrase(words, phrase))
      break;
    std::this_thread::sleep_for(std::chrono::milliseconds(400));
  }
  return words;
}

bool AnyBand(std::vector<ocr::SWord> const& words)
{
  for (char const* band : {"They will refuse", "Very unlikely", "Unlikely to accept", "They may accept",
                           "Likely to accept", "Very likely"})
    if (ocr::FindPhrase(words, band))
      return true;
  return false;
}

// A percentage as drawn, "11 %": OCR may take the blank away.
bool ShowsPercent(std::vector<ocr::SWord> const& words, int percent)
{
  return ocr::FindPhrase(words, std::to_string(percent) + " %") || ocr::FindPhrase(words, std::to_string(percent) + "%");
}

std::string Debug(CGameRun& game, size_t mark)
{
  return game.Output().substr(mark);
}
} // namespace

TEST(SalesAndLoans, TheSaleAndTheLoanAreOfferedFromTheDiplomacyPanel)
{
  CGameRun game([](fs::path const& data) { WithoutRandomPopUps(data); });
  std::string const data = "'" + game.data.string() + "'";
  fs::path const save = game.root / "end.qrv";
  game.Start("", {"--new-game", "1500.1.1", "VAR", "--speed", "3", "--console", "cash", "--positions", "--trace", "--save", save.string(),
                  "--frames", "5000"});
  ASSERT_TRUE(game.WaitFor("ingame: first frame")) << game.Output() << ReadAll(game.root / "stderr.txt");
  std::map<int, SPoint> const provinces = Positions(game.Output(), "province");
  ASSERT_TRUE(provinces.count(2)) << game.Output();
  SPoint const window = WindowPlace();
  std::this_thread::sleep_for(std::chrono::milliseconds(1000));
  auto dialog = [&](int bottom) { return InWindow(window, DIALOG_LEFT, DIALOG_TOP, DIALOG_RIGHT, DIALOG_TOP + bottom); };
  auto away = [] { X("xdotool mousemove --window $id 900 300"); };

  // 1. Ossgard's panel, the sale's row, its dialog: Eastmarch alone, a price of 0, the shields
  // in Vardemark's red and Ossmeria's blue.
  size_t mark = game.Output().size();
  ASSERT_TRUE(ClickProvince(game, provinces.at(2), 2)) << Debug(game, mark);
  ASSERT_TRUE(WaitPast(game, mark, "provinceview show 2 foreign", 10)) << Debug(game, mark);
  away();
  ocr::SWord row;
  ASSERT_TRUE(FindActionRow(game, window, "Sell a province", row));
  mark = game.Output().size();
  ClickAt(SEND_X, row.CentreY() - window.y);
  ASSERT_TRUE(WaitPast(game, mark, "widget sellslider_SliderButton", 10)) << Debug(game, mark);
  away();
  std::map<std::string, SWidgetPlace> places = WidgetPlaces(Debug(game, mark));
  std::vector<ocr::SWord> const opened = ReadUntil(game, dialog(342), "Eastmarch");
  EXPECT_TRUE(HasWord(opened, "Sell") && HasWord(opened, "province")) << ocr::Text(opened);
  EXPECT_TRUE(ocr::FindPhrase(opened, "Eastmarch")) << ocr::Text(opened);
  EXPECT_FALSE(ocr::FindPhrase(opened, "Vardholm")) << "the capital: " << ocr::Text(opened);
  EXPECT_TRUE(ocr::RawKeys(opened).empty()) << ocr::Text(opened);
  SScreenshot const shields = TakeScreenshot(game.root / "shields.xwd");
  SWidgetPlace const left = places["LeftShield"], right = places["RightShield"];
  int const red = CountAround(shields, window, {left.x + 32, left.y + 32}, 20, [](std::array<int, 3> p) {
    return p[0] > 150 && p[1] < 90 && p[2] < 90;
  });
  int const blue = CountAround(shields, window, {right.x + 32, right.y + 32}, 20, [](std::array<int, 3> p) {
    return p[2] > 150 && p[0] < 90 && p[1] < 130;
  });
  EXPECT_GT(red, 100) << "Vardemark's shield";
  EXPECT_GT(blue, 100) << "Ossmeria's shield";

  // 2. The slider dragged to its middle: half of the highest price, 1000; the box ticked: the
  // offer and the buyer's likely answer.
  SWidgetPlace const thumb = places["sellslider_SliderButton"], track = places["sellslider_TrackButton"];
  int const y = thumb.y + thumb.h / 2, middle = track.x + track.w / 2;
  X("xdotool mousemove --window $id " + std::to_string(thumb.x + thumb.w / 2) + " " + std::to_string(y) +
    " && sleep 0.3 && xdotool mousedown 1 && sleep 0.2 && xdotool mousemove --window $id " +
    std::to_string(middle - 20) + " " + std::to_string(y) + " && sleep 0.2 && xdotool mousemove --window $id " +
    std::to_string(middle) + " " + std::to_string(y) + " && sleep 0.3 && xdotool mouseup 1");
  away();
  // The grab lands within a few steps of the middle: the bar's end buttons step it there.
  SWidgetPlace const value = places["money_value"], lower = places["sellslider_downButton"], higher = places["sellslider_upButton"];
  std::string price;
  for (int i = 0; i < 16; ++i)
  {
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    price = ocr::ReadLine(TakeScreenshot(game.root / "price.xwd"),
                          InWindow(window, value.x - 2, value.y - 2, value.x + 60, value.y + 18), "0123456789");
    if (price == "500" || price.empty())
      break;
    SWidgetPlace const& end = std::stoi(price) > 500 ? lower : higher;
    ClickAt(end.x + end.w / 2, end.y + end.h / 2);
    away();
  }
  ASSERT_EQ(price, "500");
  SWidgetPlace const box = places["sell_prov_button"];
  ClickAt(box.x + 12, box.y + 12);
  away();
  std::vector<ocr::SWord> const offer = ReadUntil(game, dialog(342), "ducats");
  EXPECT_TRUE(ocr::FindPhrase(offer, "We offer Eastmarch to Ossmeria for 500 ducats")) << ocr::Text(offer);
  EXPECT_TRUE(AnyBand(offer)) << ocr::Text(offer);
  EXPECT_TRUE(ocr::RawKeys(offer).empty()) << ocr::Text(offer);

  // 3. Agree: the offer goes to Ossmeria, whose computer answers it.
  mark = game.Output().size();
  SWidgetPlace const agree = places["AgreeButton"];
  ClickAt(agree.x + agree.w / 2, agree.y + agree.h / 2);
  away();
  ASSERT_TRUE(WaitPast(game, mark, "post diplomaticactioncommand sellprov type 0 VAR OSS price 500 province 6\n", 10))
    << Debug(game, mark);
  EXPECT_EQ(Count(Debug(game, mark), "post diplomaticactioncommand sellprov type 0"), 1u) << Debug(game, mark);
  std::regex const answered("execute diplomaticactioncommand sellprov type ([12]) [A-Z]{3} [A-Z]{3}");
  for (int i = 0; i < 120 && !std::regex_search(Debug(game, mark), answered); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
  std::smatch answer;
  std::string const afterSale = Debug(game, mark);
  ASSERT_TRUE(std::regex_search(afterSale, answer, answered)) << afterSale;
  bool const sold = answer[1] == "2";

  // 4. The loan's row, once the diplomat is back: ten percent for six months; one percent
  // more and six months less make eleven percent for 25 months, and Agree sends them.
  mark = game.Output().size();
  ASSERT_TRUE(FindActionRow(game, window, "Offer a loan", row));
  for (int i = 0; i < 30 && game.Output().find("widget increase_intrest_button", mark) == std::string::npos; ++i)
  {
    ClickAt(SEND_X, row.CentreY() - window.y);
    std::this_thread::sleep_for(std::chrono::milliseconds(1000));
  }
  ASSERT_TRUE(WaitPast(game, mark, "widget increase_intrest_button", 10)) << Debug(game, mark);
  away();
  places = WidgetPlaces(Debug(game, mark));
  std::vector<ocr::SWord> const terms = ReadUntil(game, dialog(272), "months");
  EXPECT_TRUE(ocr::FindPhrase(terms, "Offer a loan")) << ocr::Text(terms);
  EXPECT_TRUE(ShowsPercent(terms, 10)) << ocr::Text(terms);
  EXPECT_TRUE(ocr::FindPhrase(terms, "6 months")) << ocr::Text(terms);
  EXPECT_TRUE(AnyBand(terms)) << ocr::Text(terms);
  EXPECT_TRUE(ocr::RawKeys(terms).empty()) << ocr::Text(terms);
  SWidgetPlace const more = places["increase_intrest_button"], shorter = places["decrease_duration_button"];
  ClickAt(more.x + more.w / 2, more.y + more.h / 2);
  for (int i = 0; i < 6; ++i)
    ClickAt(shorter.x + shorter.w / 2, shorter.y + shorter.h / 2);
  away();
  std::vector<ocr::SWord> const stepped = ReadUntil(game, dialog(272), "25 months");
  EXPECT_TRUE(ShowsPercent(stepped, 11)) << ocr::Text(stepped);
  EXPECT_TRUE(ocr::FindPhrase(stepped, "25 months")) << ocr::Text(stepped);
  mark = game.Output().size();
  SWidgetPlace const lend = places["AgreeButton"];
  ClickAt(lend.x + lend.w / 2, lend.y + lend.h / 2);
  away();
  std::regex const lent("post diplomaticactioncommand offerloan type 0 VAR OSS amount ([0-9]+) interest 11 duration 25\n");
  for (int i = 0; i < 20 && !std::regex_search(Debug(game, mark), lent); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
  std::string const afterLoan = Debug(game, mark);
  std::smatch amount;
  ASSERT_TRUE(std::regex_search(afterLoan, amount, lent)) << afterLoan;
  EXPECT_GT(std::stoi(amount[1]), 0);
  EXPECT_EQ(Count(afterLoan, "post diplomaticactioncommand offerloan type 0"), 1u) << afterLoan;
  std::regex const taken("execute diplomaticactioncommand offerloan type ([12]) [A-Z]{3} [A-Z]{3}");
  for (int i = 0; i < 120 && !std::regex_search(Debug(game, mark), taken); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
  std::smatch loanAnswer;
  std::string const answeredLoan = Debug(game, mark);
  bool const borrowed = std::regex_search(answeredLoan, loanAnswer, taken) && loanAnswer[1] == "2";
  ASSERT_EQ(game.Wait(300), 0) << ReadAll(game.root / "stderr.txt");

  // 5. The save: the provinces as the answer left them, and the loan when it was taken.
  std::string const report = HeadlessOutput("--load '" + save.string() + "' --player VAR --days 0 --report " + data);
  std::smatch var, oss;
  ASSERT_TRUE(std::regex_search(report, var, std::regex("country VAR [^\n]*"))) << report;
  ASSERT_TRUE(std::regex_search(report, oss, std::regex("country OSS [^\n]*"))) << report;
  auto const holds = [](std::string const& line, int count) {
    return std::regex_search(line, std::regex(" provinces " + std::to_string(count) + "( |$)"));
  };
  EXPECT_TRUE(holds(var.str(), sold ? 1 : 2)) << var.str();
  EXPECT_TRUE(holds(oss.str(), sold ? 2 : 1)) << oss.str();
  std::string const saved = ReadAll(save);
  bool const held = std::regex_search(saved, std::regex("loan\\s*=\\s*\\{[^}]*lender\\s*=\\s*\"VAR\"[^}]*interest\\s*=\\s*11"));
  EXPECT_EQ(held, borrowed) << answeredLoan;
  std::printf("sale %s, loan %s\n", sold ? "accepted" : "refused", borrowed ? "taken" : "refused");
}
