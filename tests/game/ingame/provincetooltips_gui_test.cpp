// The colony window and the province panel's tooltips in the real program, by real input
// (xdotool) at the places the program prints, every text read back by OCR: unowned land shows
// the colonist's terms and the natives, its button sends one colonist; resting on the
// capital's mark, on the centre-of-trade button and on a core shield reads their explanations.
#include <gtest/gtest.h>

#include "tests/game/ingame/provincepanelrun.h"

using namespace provincepanelrun;

namespace
{
// The panel and its colony window stand on the menu bar at the lower left of the window.
constexpr int PANEL_LEFT = 0, PANEL_RIGHT = 520, PANEL_BOTTOM = 640, COLONY_TOP = 450;
} // namespace

TEST(ProvinceTooltips, UnownedLandSendsAColonistFromItsWindow)
{
  CGameRun game([](fs::path const& data) {
    WithoutRandomPopUps(data);
    // Eastmarch nobody's land with its natives, still known to Vardemark.
    fs::path const history = data / "history" / "provinces" / "6 - Eastmarch.txt";
    std::string text = ReadAll(history);
    for (char const* line : {"\towner = SOL\n", "\tcontroller = SOL\n", "\tadd_core = SOL\n", "\towner = VAR\n",
                             "\tcontroller = VAR\n", "citysize = 5000\n"})
      text = Replaced(text, line, "");
    text = Replaced(text, "manpower = 2\n", "manpower = 2\nnative_size = 20\nnative_ferocity = 2\nnative_hostileness = 5\n");
    WriteAll(history, text);
  });
  fs::path const save = game.root / "end.qrv";
  game.Start("", {"--new-game", "1500.1.1", "VAR", "--positions", "--trace", "--console", "cash", "--save",
                  save.string(), "--frames", "4000"});
  ASSERT_TRUE(game.WaitFor("ingame: first frame")) << game.Output() << ReadAll(game.root / "stderr.txt");
  std::map<std::string, std::string> const english = English(game.data);
  std::map<int, SPoint> const provinces = Positions(game.Output(), "province");
  ASSERT_TRUE(provinces.count(6)) << game.Output();
  SPoint const window = WindowPlace();

  size_t mark = game.Output().size();
  ASSERT_TRUE(ClickProvince(game, provinces.at(6), 6)) << game.Output().substr(mark);
  ASSERT_TRUE(WaitPast(game, mark, "provinceview show 6 unowned page 0", 10)) << game.Output().substr(mark);
  ASSERT_TRUE(WaitPast(game, mark, "widget colonize_button", 10)) << game.Output().substr(mark);
  X("xdotool mousemove --window $id 900 300");
  std::this_thread::sleep_for(std::chrono::milliseconds(1000));
  SScreenshot const shown = TakeScreenshot(game.root / "colony.xwd");
  std::vector<ocr::SWord> const colony =
      ocr::ReadWords(shown, InWindow(window, PANEL_LEFT, COLONY_TOP, PANEL_RIGHT, PANEL_BOTTOM), ocr::Scaled(4));
  EXPECT_TRUE(ocr::RawKeys(colony).empty()) << ocr::Text(colony);
  std::map<std::string, std::string> const texts = PanelTexts(game.Output());
  for (char const* box : {"province_name", "label_basetax_value", "label_colony_time_value", "label_colony_chance_value",
                          "label_colony_cost_value", "label_natives_value", "label_natives_hostility_value",
                          "label_natives_ferocity_value"})
  {
    ASSERT_TRUE(texts.count(box)) << box << " took no text";
    // The number, without the unit OCR joins to it.
    std::string const number = texts.at(box).substr(0, texts.at(box).find(" %"));
    EXPECT_TRUE(ocr::FindPhrase(colony, number)) << box << " \"" << number << "\" in: " << ocr::Text(colony);
  }
  EXPECT_EQ(texts.at("province_name"), "Eastmarch");
  EXPECT_EQ(texts.at("label_natives_value"), "2000");
  EXPECT_EQ(texts.at("label_natives_hostility_value"), "5.0");
  EXPECT_EQ(texts.at("label_natives_ferocity_value"), "2.0");
  for (char const* label : {"COLONY_BASETAX", "COLONY_TIME", "COLONY_CHANCE", "COLONY_COST", "COLONY_NATIVES",
                            "COLONY_HOSTILITY", "COLONY_FEROCITY", "COLONY_SEND"})
    EXPECT_TRUE(ocr::FindPhrase(colony, english.at(label))) << label << " in: " << ocr::Text(colony);

  std::map<std::string, SWidgetPlace> const widgets = WidgetPlaces(game.Output());
  ASSERT_TRUE(widgets.count("colonize_button")) << game.Output();

  // A text box answers the pointer: resting on the chance shows its tooltip, the same chance,
  // and after the delay the base line of its terms.
  ASSERT_TRUE(widgets.count("label_colony_chance_value")) << game.Output();
  size_t const rested = game.Output().size();
  SRest const chance = RestOn(game, window, widgets.at("label_colony_chance_value"), "chance.xwd");
  std::string const chanceTip = TracedTooltip(game, rested);
  std::string const percent = texts.at("label_colony_chance_value").substr(0, texts.at("label_colony_chance_value").find(" %"));
  EXPECT_EQ(chanceTip, Replaced(english.at("COLONYCHANCE"), "$CHANCE$", percent)) << game.Output().substr(rested);
  EXPECT_TRUE(HasWord(chance.words, percent)) << ocr::Text(chance.words);
  EXPECT_TRUE(ocr::FindPhrase(chance.words, "Base")) << ocr::Text(chance.words);
  EXPECT_TRUE(ocr::RawKeys(chance.words).empty()) << ocr::Text(chance.words);

  // The button: one colonist order, carried out; Vardemark's one colonist under way leaves it off.
  SWidgetPlace const button = widgets.at("colonize_button");
  X("xdotool mousemove --window $id 900 300");
  std::this_thread::sleep_for(std::chrono::milliseconds(800));
  double const enabled = Brightness(TakeScreenshot(game.root / "enabled.xwd"), window, button);
  mark = game.Output().size();
  X("xdotool mousemove --window $id " + std::to_string(button.x + button.w / 2) + " " +
    std::to_string(button.y + button.h / 2) + " && sleep 0.3 && xdotool click 1 && sleep 0.2 && xdotool mousemove --window $id 900 300");
  ASSERT_TRUE(WaitPast(game, mark, "execute send_colonist VAR province 6", 30)) << game.Output().substr(mark);
  EXPECT_EQ(Count(game.Output().substr(mark), "post send_colonist VAR province 6"), 1u);
  std::this_thread::sleep_for(std::chrono::milliseconds(1000));
  double const disabled = Brightness(TakeScreenshot(game.root / "disabled.xwd"), window, button);
  EXPECT_GT(std::abs(enabled - disabled), 8.0) << "the button's frame: " << enabled << " then " << disabled;

  // The saved game has the colonist on its way to Eastmarch.
  ASSERT_EQ(game.Wait(900), 0) << ReadAll(game.root / "stderr.txt");
  std::string const report = HeadlessOutput("--load '" + save.string() + "' --days 0 --report");
  EXPECT_NE(report.find("construction 6 "), std::string::npos) << report;
}

TEST(ProvinceTooltips, RestingOnThePanelsWidgetsReadsTheirExplanations)
{
  CGameRun game([](fs::path const& data) { WithoutRandomPopUps(data); });
  game.Start("", {"--new-game", "1500.1.1", "VAR", "--positions", "--trace", "--console", "cash"});
  ASSERT_TRUE(game.WaitFor("ingame: first frame")) << game.Output() << ReadAll(game.root / "stderr.txt");
  std::map<std::string, std::string> const english = English(game.data);
  std::map<int, SPoint> const provinces = Positions(game.Output(), "province");
  SPoint const window = WindowPlace();

  size_t const mark = game.Output().size();
  ASSERT_TRUE(ClickProvince(game, provinces.at(1), 1)) << game.Output().substr(mark);
  ASSERT_TRUE(WaitPast(game, mark, "provinceview show 1 own page 0", 10)) << game.Output().substr(mark);
  ASSERT_TRUE(WaitPast(game, mark, "widget have_captial", 10)) << game.Output().substr(mark);
  std::map<std::string, SWidgetPlace> const widgets = WidgetPlaces(game.Output());

  SRest const capital = RestOn(game, window, widgets.at("have_captial"), "capital.xwd");
  EXPECT_TRUE(ocr::FindPhrase(capital.words, english.at("MOVE_CAPITAL_CURRENT"))) << ocr::Text(capital.words);
  EXPECT_TRUE(ocr::RawKeys(capital.words).empty()) << ocr::Text(capital.words);
  ExpectPlacedAgainst(capital, widgets.at("have_captial"), "the capital's box");

  // Vardholm's centre is Ossgard's: its button names the seat.
  ASSERT_TRUE(widgets.count("Center_of_trade_button")) << game.Output();
  SRest const centre = RestOn(game, window, widgets.at("Center_of_trade_button"), "centre.xwd");
  EXPECT_TRUE(ocr::FindPhrase(centre.words, "Ossgard")) << ocr::Text(centre.words);
  EXPECT_TRUE(ocr::RawKeys(centre.words).empty()) << ocr::Text(centre.words);
  ExpectPlacedAgainst(centre, widgets.at("Center_of_trade_button"), "the centre's box");

  // Founding a centre here needs Ossgard's worth the shipped 500 first: its value with one decimal.
  ASSERT_TRUE(widgets.count("create_cot")) << game.Output();
  size_t at = game.Output().size();
  SRest const found = RestOn(game, window, widgets.at("create_cot"), "create.xwd");
  std::string const foundTip = TracedTooltip(game, at);
  ASSERT_EQ(foundTip.rfind("The centre in Ossgard must be worth 500.0\xA4 first (now ", 0), 0u) << foundTip;
  size_t const now = foundTip.find("(now ") + 5;
  std::string const value = foundTip.substr(now, foundTip.find('\xA4', now) - now);
  EXPECT_EQ(value.size() - value.find('.'), 2u) << "one decimal: " << value;
  for (std::string const& word : {std::string("Ossgard"), std::string("500.0"), value})
    EXPECT_TRUE(HasWord(found.words, word)) << word << " in: " << ocr::Text(found.words);
  EXPECT_TRUE(ocr::RawKeys(found.words).empty()) << ocr::Text(found.words);
  ExpectPlacedAgainst(found, widgets.at("create_cot"), "the founding's box");

  ASSERT_TRUE(widgets.count("core_VAR")) << game.Output();
  SRest const core = RestOn(game, window, widgets.at("core_VAR"), "core.xwd");
  EXPECT_TRUE(ocr::FindPhrase(core.words, "Vardemark holds a core here.")) << ocr::Text(core.words);
  EXPECT_TRUE(ocr::FindPhrase(core.words, "It owns the province.")) << ocr::Text(core.words);
  EXPECT_TRUE(ocr::RawKeys(core.words).empty()) << ocr::Text(core.words);

  // Eastmarch, Vardemark's own core: moving the capital there is allowed; the shipped defines'
  // cost of 1000 and a fall of 4 in stability.
  at = game.Output().size();
  ASSERT_TRUE(ClickProvince(game, provinces.at(6), 6)) << game.Output().substr(at);
  ASSERT_TRUE(WaitPast(game, at, "provinceview show 6 own page 0", 10)) << game.Output().substr(at);
  ASSERT_TRUE(WaitPast(game, at, "widget move_captial", 10)) << game.Output().substr(at);
  SWidgetPlace const move = WidgetPlaces(game.Output()).at("move_captial");
  at = game.Output().size();
  SRest const moving = RestOn(game, window, move, "move.xwd");
  EXPECT_EQ(TracedTooltip(game, at), english.at("MOVE_CAPITAL_SHORT") + " It costs 1000\xA4 and -4 stability.");
  EXPECT_TRUE(ocr::FindPhrase(moving.words, english.at("MOVE_CAPITAL_SHORT"))) << ocr::Text(moving.words);
  for (char const* word : {"1000", "-4"})
    EXPECT_TRUE(HasWord(moving.words, word)) << word << " in: " << ocr::Text(moving.words);
  EXPECT_TRUE(ocr::RawKeys(moving.words).empty()) << ocr::Text(moving.words);
  ExpectPlacedAgainst(moving, move, "the move's box");

  // Ossgard, foreign, with its strait to Tirena across the Western Sea.
  at = game.Output().size();
  ASSERT_TRUE(ClickProvince(game, provinces.at(2), 2)) << game.Output().substr(at);
  ASSERT_TRUE(WaitPast(game, at, "provinceview show 2 foreign page 0", 10)) << game.Output().substr(at);
  std::this_thread::sleep_for(std::chrono::milliseconds(500));
  std::map<std::string, SWidgetPlace> const later = WidgetPlaces(game.Output());
  ASSERT_TRUE(later.count("strait_indicator")) << game.Output().substr(at);
  SRest strait = RestOn(game, window, later.at("strait_indicator"), "strait.xwd");
  // Read again enlarged while the box stays: the plain reading takes the name's capital for a sign.
  if (strait.right > strait.left)
    strait.words = ocr::ReadWords(TakeScreenshot(game.root / "strait.xwd"),
                                  InWindow(window, strait.left, strait.top, strait.right, strait.bottom), ocr::Scaled(4));
  for (char const* phrase : {"Tirena", "Western Sea"})
    EXPECT_TRUE(ocr::FindPhrase(strait.words, phrase)) << phrase << " in: " << ocr::Text(strait.words);
  EXPECT_TRUE(ocr::RawKeys(strait.words).empty()) << ocr::Text(strait.words);
  ExpectPlacedAgainst(strait, later.at("strait_indicator"), "the strait's box");
}
