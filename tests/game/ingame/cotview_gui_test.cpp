// The centre-of-trade page in the real program, by real input (xdotool) at the places the
// program prints, its texts read back by OCR: Vardholm's centre button opens Ossgard's centre
// with the two countries' flags in the rows of their merchant levels, resting on a flag names
// its country, the send button sends a merchant that the saved game keeps on its way, the
// priority steps and posts, the ledger shortcut and the way back.
#include <gtest/gtest.h>

#include "tests/game/ingame/provincepanelrun.h"

using namespace provincepanelrun;

namespace
{
// The page's background, as the interface's sample texture draws it.
bool IsBackground(int const* p)
{
  return std::abs(p[0] - 40) <= 12 && std::abs(p[1] - 32) <= 12 && std::abs(p[2] - 26) <= 12;
}

// The share of a shield's pixels (48 x 40 at its place) that are not the page's background.
double Drawn(SScreenshot const& shot, SPoint window, SWidgetPlace const& place)
{
  int drawn = 0, all = 0;
  for (int y = place.y + 4; y < place.y + 36; ++y)
    for (int x = place.x + 4; x < place.x + 44; ++x, ++all)
      drawn += IsBackground(&shot.rgb[(size_t(y + window.y) * shot.width + x + window.x) * 3]) ? 0 : 1;
  return all > 0 ? static_cast<double>(drawn) / all : 0.0;
}

void Click(SWidgetPlace const& place)
{
  int const x = place.w > 0 ? place.x + place.w / 2 : place.x + 10, y = place.h > 0 ? place.y + place.h / 2 : place.y + 10;
  X("xdotool mousemove --window $id " + std::to_string(x) + " " + std::to_string(y) +
    " && sleep 0.3 && xdotool click 1 && sleep 0.2 && xdotool mousemove --window $id 900 300");
}
} // namespace

TEST(CentreOfTradePage, APlayerReadsTheCentreAndSendsAMerchantFromIt)
{
  CGameRun game([](fs::path const& data) { WithoutRandomPopUps(data); });
  fs::path const save = game.root / "end.qrv";
  game.Start("", {"--new-game", "1500.1.1", "VAR", "--positions", "--trace", "--console", "cash", "--console",
                  "merchant", "--save", save.string(), "--frames", "5000"});
  ASSERT_TRUE(game.WaitFor("ingame: first frame")) << game.Output() << ReadAll(game.root / "stderr.txt");
  std::map<std::string, std::string> const english = English(game.data);
  std::map<int, SPoint> const provinces = Positions(game.Output(), "province");
  SPoint const window = WindowPlace();

  size_t mark = game.Output().size();
  ASSERT_TRUE(ClickProvince(game, provinces.at(1), 1)) << game.Output().substr(mark);
  ASSERT_TRUE(WaitPast(game, mark, "widget Center_of_trade_button", 10)) << game.Output().substr(mark);
  mark = game.Output().size();
  Click(WidgetPlaces(game.Output()).at("Center_of_trade_button"));
  ASSERT_TRUE(WaitPast(game, mark, "provinceview page 1 province 2", 10)) << game.Output().substr(mark);
  ASSERT_TRUE(WaitPast(game, mark, "widget merchants_1_0", 10)) << game.Output().substr(mark);
  std::this_thread::sleep_for(std::chrono::milliseconds(800));
  std::map<std::string, SWidgetPlace> widgets = WidgetPlaces(game.Output());
  std::string const shown = game.Output().substr(mark);
  // Only the two countries' shields are shown: OSS at level 3, VAR at level 1.
  for (char const* name : {"merchants_level_0_0", "merchants_4_0", "merchants_3_1", "merchants_2_0", "merchants_1_1"})
    EXPECT_EQ(shown.find(std::string("widget ") + name + " "), std::string::npos) << name;
  ASSERT_TRUE(widgets.count("merchants_3_0")) << shown;
  SScreenshot const page = TakeScreenshot(game.root / "page.xwd");
  SWidgetPlace const oss = widgets.at("merchants_3_0"), var = widgets.at("merchants_1_0");
  EXPECT_GT(Drawn(page, window, oss), 0.5) << "OSS's flag";
  EXPECT_GT(Drawn(page, window, var), 0.5) << "VAR's flag";
  SWidgetPlace const empty{var.x + 60, var.y, 0, 0};
  EXPECT_LT(Drawn(page, window, empty), 0.1) << "no flag beside VAR's";

  // The numbers as the page wrote them, on the screen; no raw key anywhere on the page.
  std::map<std::string, std::string> const texts = PanelTexts(game.Output());
  std::vector<ocr::SWord> const words = ocr::ReadWords(page, InWindow(window, 0, oss.y - 200, 520, 640), ocr::Scaled(4));
  EXPECT_TRUE(ocr::RawKeys(words).empty()) << ocr::Text(words);
  for (char const* box : {"totalvalueoftrade_value", "valueofourtrade_value", "merchant_cost", "merchant_successchance"})
  {
    ASSERT_TRUE(texts.count(box)) << box << " took no text";
    EXPECT_TRUE(HasWord(words, texts.at(box))) << box << " \"" << texts.at(box) << "\" in: " << ocr::Text(words);
  }
  EXPECT_NE(texts.at("merchant_successchance").find('%'), std::string::npos);
  EXPECT_EQ(texts.at("free_slots"), Replaced(english.at("COT_FREE_SLOT"), "$NUM$", "16"));
  EXPECT_TRUE(HasWord(words, "16")) << ocr::Text(words);

  // Resting on the flags: the player's own names Vardemark and its earnings; the rival's the
  // chance to push it out after the delay.
  SRest const ours = RestOn(game, window, var, "ours.xwd");
  EXPECT_TRUE(ocr::FindPhrase(ours.words, "Vardemark")) << ocr::Text(ours.words);
  EXPECT_TRUE(ocr::FindPhrase(ours.words, "Their merchants draw")) << ocr::Text(ours.words);
  SRest const rival = RestOn(game, window, oss, "rival.xwd");
  EXPECT_TRUE(ocr::FindPhrase(rival.words, "Ossmeria")) << ocr::Text(rival.words);
  EXPECT_TRUE(ocr::FindPhrase(rival.words, "Our chance to push out")) << ocr::Text(rival.words);
  EXPECT_TRUE(HasWord(rival.words, "%")) << ocr::Text(rival.words);
  EXPECT_TRUE(ocr::RawKeys(rival.words).empty()) << ocr::Text(rival.words);

  // The send button: one order, carried out; the merchant on the way shows with its label.
  ASSERT_TRUE(widgets.count("send_merchant_button")) << shown;
  mark = game.Output().size();
  Click(widgets.at("send_merchant_button"));
  ASSERT_TRUE(WaitPast(game, mark, "execute send_merchant VAR province 2", 30)) << game.Output().substr(mark);
  EXPECT_EQ(Count(game.Output().substr(mark), "post send_merchant VAR province 2"), 1u);
  ASSERT_TRUE(WaitPast(game, mark, "widget enroute_0", 10)) << game.Output().substr(mark);
  std::this_thread::sleep_for(std::chrono::milliseconds(800));
  widgets = WidgetPlaces(game.Output());
  SScreenshot const sent = TakeScreenshot(game.root / "sent.xwd");
  std::vector<ocr::SWord> const label = ocr::ReadWords(sent, InWindow(window, widgets.at("enroute_0").x - 108, widgets.at("enroute_0").y - 6,
                                                                        widgets.at("enroute_0").x, widgets.at("enroute_0").y + 30), ocr::Scaled(4));
  EXPECT_TRUE(ocr::FindPhrase(label, "the way")) << ocr::Text(label);
  size_t at = game.Output().size();
  SRest const arrival = RestOn(game, window, widgets.at("enroute_0"), "arrival.xwd");
  std::string const arrivalTip = TracedTooltip(game, at);
  EXPECT_EQ(arrivalTip.rfind("This merchant arrives on ", 0), 0u) << arrivalTip;
  EXPECT_TRUE(ocr::FindPhrase(arrival.words, "This merchant arrives on")) << ocr::Text(arrival.words);
  EXPECT_TRUE(HasWord(arrival.words, "150")) << "the year: " << ocr::Text(arrival.words);

  // The priority twice: each click posts the priority its new frame shows.
  ASSERT_TRUE(widgets.count("autosend_priorities")) << shown;
  for (int click = 0; click < 2; ++click)
  {
    mark = game.Output().size();
    Click(widgets.at("autosend_priorities"));
    ASSERT_TRUE(WaitPast(game, mark, "post change_cot_priority VAR province 2", 10)) << game.Output().substr(mark);
  }
  std::this_thread::sleep_for(std::chrono::milliseconds(800));

  // The ledger on its centres page; the panel goes, and comes back on Vardholm.
  mark = game.Output().size();
  Click(widgets.at("ledger_shortcut"));
  ASSERT_TRUE(WaitPast(game, mark, "ledger open page 21", 10)) << game.Output().substr(mark);
  EXPECT_TRUE(WaitPast(game, mark, "provinceview hidden", 10)) << game.Output().substr(mark);
  ASSERT_TRUE(WaitPast(game, mark, "widget close_button", 10)) << game.Output().substr(mark);
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  size_t const opened = mark;
  mark = game.Output().size();
  Click(WidgetPlaces(game.Output().substr(opened)).at("close_button"));
  ASSERT_TRUE(WaitPast(game, mark, "ledger closed", 10)) << game.Output().substr(mark);
  std::this_thread::sleep_for(std::chrono::milliseconds(500));
  // Vardholm again, beside its army (the first click on it may pick the army).
  mark = game.Output().size();
  bool panel = false;
  for (SPoint const offset : {SPoint{29, -24}, SPoint{-21, -8}, SPoint{15, -12}, SPoint{-10, -20}})
  {
    X("xdotool mousemove --window $id " + At(SPoint{provinces.at(1).x + offset.x, provinces.at(1).y + offset.y}) +
      " && sleep 0.3 && xdotool click 1");
    if ((panel = WaitPast(game, mark, "provinceview show 1 own", 3)))
      break;
  }
  ASSERT_TRUE(panel) << game.Output().substr(mark);
  std::this_thread::sleep_for(std::chrono::milliseconds(500));
  mark = game.Output().size();
  Click(WidgetPlaces(game.Output()).at("Center_of_trade_button"));
  ASSERT_TRUE(WaitPast(game, mark, "provinceview page 1 province 2", 10)) << game.Output().substr(mark);
  std::this_thread::sleep_for(std::chrono::milliseconds(500));
  mark = game.Output().size();
  Click(WidgetPlaces(game.Output()).at("Back_Button"));
  ASSERT_TRUE(WaitPast(game, mark, "provinceview page 0 province 1", 10)) << game.Output().substr(mark);

  // The saved game keeps Vardemark's merchant on its way to Ossgard's centre.
  ASSERT_EQ(game.Wait(900), 0) << ReadAll(game.root / "stderr.txt");
  std::string const report = HeadlessOutput("--load '" + save.string() + "' --days 0 --report");
  std::vector<std::string> const centres = LinesAfter(report, "cot 2 ");
  ASSERT_FALSE(centres.empty()) << report;
  EXPECT_NE(centres.front().find("VAR:1/1/"), std::string::npos) << centres.front();
}

// A merchant's message: a click on its line in the log opens the page on the centre.
TEST(CentreOfTradePage, AMerchantMessagesLogLineOpensThePage)
{
  CGameRun game([](fs::path const& data) { WithoutRandomPopUps(data); });
  game.Start("", {"--new-game", "1500.1.1", "VAR", "--positions", "--trace", "--message", "MERCHANTSUCCESS",
                  "--frames", "100000"});
  ASSERT_TRUE(WaitPast(game, 0, "widget messagelog_window_bg ", 60)) << game.Output();
  ASSERT_TRUE(WaitPast(game, 0, "widget messagelogbutton ", 60)) << game.Output();
  std::this_thread::sleep_for(std::chrono::seconds(1));
  SWidgetPlace const log = WidgetPlaces(game.Output()).at("messagelog_window_bg");
  ASSERT_GT(log.w, 0);
  // The message is the log's newest: its line is the lowest row of text.
  size_t const mark = game.Output().size();
  Click({log.x + 24, log.y + 4 + 16 * 4, 16, 16});
  ASSERT_TRUE(WaitPast(game, mark, "log click MERCHANTSUCCESS", 10)) << game.Output().substr(mark);
  EXPECT_TRUE(WaitPast(game, mark, "provinceview page 1 province 2", 10)) << game.Output().substr(mark);
  EXPECT_TRUE(WaitPast(game, mark, "widget merchants_3_0", 10)) << game.Output().substr(mark);
  kill(game.pid, SIGTERM);
  game.Wait(60);
}
