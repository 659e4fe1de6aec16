// The province panel in the real program, by real clicks (xdotool) at the places the program
// prints, every text read back from the screenshot by OCR: a click on the player's capital
// opens the panel on its overview with the province's numbers as the trace says they are, the
// missionary dialog stands in the screen's centre and posts nothing on Decline and one order on
// Agree, the capital moves to another own province after its confirmation, and the close button
// hides the panel; a foreign province whose owner's capital the player does not know posts one
// discover order and none once it has run.
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/game/app/gamerun.h"
#include "tests/game/app/ocr.h"
#include "tests/game/ingame/gamewindow.h"

using namespace gamerun;
using namespace gamewindow;

namespace
{
// The panel's background, its pages' and the capital mark, as the sample textures paint them.
std::array<int, 3> const PANEL = PanelGround("provincepanel.tga"), PAGE = PanelGround("provincepanel_page.tga");
constexpr std::array<int, 3> CAPITAL{240, 200, 40}, BUTTON_UP{40, 80, 160};
// The panel stands on the menu bar at the lower left of the 1024 x 768 window.
constexpr int PANEL_LEFT = 0, PANEL_TOP = 80, PANEL_RIGHT = 520, PANEL_BOTTOM = 640;
// A confirmation of 320 x 120 in the window's centre.
constexpr int DIALOG_LEFT = 352, DIALOG_TOP = 324, DIALOG_RIGHT = 672, DIALOG_BOTTOM = 444;

bool Near(std::array<int, 3> const& a, std::array<int, 3> const& b, int tolerance = 12)
{
  for (int c = 0; c < 3; ++c)
    if (std::abs(a[c] - b[c]) > tolerance)
      return false;
  return true;
}

int CountIn(SScreenshot const& shot, SPoint window, int left, int top, int right, int bottom, std::array<int, 3> colour)
{
  int count = 0;
  for (int y = top; y < bottom; ++y)
    for (int x = left; x < right; ++x)
      count += Near(Pixel(shot, window, x, y), colour) ? 1 : 0;
  return count;
}

// The panel's own pixels: its background and its pages'.
int PanelPixels(SScreenshot const& shot, SPoint window)
{
  return CountIn(shot, window, PANEL_LEFT, PANEL_TOP, PANEL_RIGHT, PANEL_BOTTOM, PANEL) +
         CountIn(shot, window, PANEL_LEFT, PANEL_TOP, PANEL_RIGHT, PANEL_BOTTOM, PAGE);
}

// The English column of the localisation tables named.
std::map<std::string, std::string> English(fs::path const& data, std::vector<char const*> tables)
{
  std::map<std::string, std::string> texts;
  for (char const* table : tables)
  {
    std::ifstream in(data / "localisation" / table);
    std::string line;
    while (std::getline(in, line))
    {
      size_t const first = line.find(';');
      if (line.empty() || line[0] == '#' || first == std::string::npos)
        continue;
      size_t const second = line.find(';', first + 1);
      texts[line.substr(0, first)] = line.substr(first + 1, second - first - 1);
    }
  }
  return texts;
}

// The last text each box of the panel took, from the trace.
std::map<std::string, std::string> PanelTexts(std::string const& output)
{
  std::map<std::string, std::string> texts;
  for (std::string const& line : LinesAfter(output, "provinceview text "))
  {
    size_t const space = line.find(' ');
    texts[line.substr(0, space)] = space == std::string::npos ? std::string() : line.substr(space + 1);
  }
  return texts;
}

// Clicks near the province's printed centre until it is selected: the printed point is its
// template's centre, which the drawn ground may leave to a neighbour.
bool ClickProvince(CGameRun& game, SPoint at, int id)
{
  SPoint const tries[] = {{0, 0}, {29, -24}, {-21, -8}, {15, -12}, {-10, -20}, {40, -30}};
  for (SPoint const& offset : tries)
  {
    size_t const mark = game.Output().size();
    X("xdotool mousemove --window $id " + At(SPoint{at.x + offset.x, at.y + offset.y}) + " && sleep 0.3 && xdotool click 1");
    if (WaitPast(game, mark, "select province " + std::to_string(id) + "\n", 3))
      return true;
  }
  return false;
}

void ClickAt(int x, int y)
{
  X("xdotool mousemove --window $id " + std::to_string(x) + " " + std::to_string(y) + " && sleep 0.3 && xdotool click 1");
}

void ClickWidget(SWidgetPlace const& place)
{
  ClickAt(place.x + place.w / 2, place.y + place.h / 2);
}

// Screenshots until one satisfies the test (frames come slowly on a loaded machine); the last.
template <class F>
SScreenshot ShotWhen(CGameRun& game, char const* name, F const& holds)
{
  SScreenshot shot;
  for (int i = 0; i < 20; ++i)
  {
    shot = TakeScreenshot(game.root / name);
    if (holds(shot))
      break;
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
  }
  return shot;
}

ocr::SRegion InWindow(SPoint window, int left, int top, int right, int bottom)
{
  return {window.x + left, window.y + top, window.x + right, window.y + bottom};
}

// The number the trace gave a box, as OCR reads numbers: the words of the text, one by one.
void ExpectRead(std::vector<ocr::SWord> const& words, std::string const& text, std::string const& what)
{
  EXPECT_TRUE(ocr::FindPhrase(words, text)) << what << " \"" << text << "\" in: " << ocr::Text(words);
}
} // namespace

TEST(ProvinceView, TheCapitalsPanelSendsAMissionaryAndTheCapitalMovesAfterItsConfirmation)
{
  CGameRun game([](fs::path const& data) {
    WithoutRandomPopUps(data);
    // Vardholm of another faith, so that a missionary may go there.
    fs::path const history = data / "history" / "provinces" / "1 - Vardholm.txt";
    WriteAll(history, Replaced(ReadAll(history), "religion = dawnfaith", "religion = starwatch"));
  });
  fs::path const save = game.root / "end.qrv";
  game.Start("", {"--new-game", "1500.1.1", "VAR", "--positions", "--trace", "--console", "cash", "--save",
                  save.string(), "--frames", "7000"});
  ASSERT_TRUE(game.WaitFor("ingame: first frame")) << game.Output() << ReadAll(game.root / "stderr.txt");
  std::map<std::string, std::string> const english = English(game.data, {"provinceview.csv", "captions.csv", "outliner.csv"});
  std::map<int, SPoint> const provinces = Positions(game.Output(), "province");
  ASSERT_TRUE(provinces.count(1) && provinces.count(6)) << game.Output();
  SPoint const window = WindowPlace();

  // Vardholm: the panel on its overview.
  size_t mark = game.Output().size();
  ASSERT_TRUE(ClickProvince(game, provinces.at(1), 1)) << game.Output().substr(mark);
  ASSERT_TRUE(WaitPast(game, mark, "provinceview show 1 own page 0", 10)) << game.Output().substr(mark);
  ASSERT_TRUE(WaitPast(game, mark, "widget send_envoy_button", 10)) << game.Output().substr(mark);
  X("xdotool mousemove --window $id 900 300");
  // An own province's overview shows its town through the page (480 x 320 of the panel drawn by
  // the town, not in the panel's colours).
  SScreenshot const opened = ShotWhen(game, "opened.xwd", [&](SScreenshot const& shot) {
    return PanelPixels(shot, window) > 100000;
  });
  EXPECT_GT(PanelPixels(opened, window), 100000) << "the panel";
  std::map<std::string, SWidgetPlace> const widgets = WidgetPlaces(game.Output());
  std::vector<ocr::SWord> const panel = ocr::ReadWords(opened, InWindow(window, PANEL_LEFT, PANEL_TOP, PANEL_RIGHT, PANEL_BOTTOM));
  EXPECT_TRUE(ocr::RawKeys(panel).empty()) << ocr::Text(panel);
  std::vector<ocr::SWord> const name = ocr::ReadWords(opened, InWindow(window, 0, 80, 290, 110));
  EXPECT_TRUE(ocr::FindPhrase(name, "Vardholm")) << ocr::Text(name);
  for (char const* label : {"PV_PRICE", "PV_TRADE_VALUE", "PV_PRODUCTION_SIZE", "PV_SUPPLY_LIMIT", "PV_MAX_ATTRITION",
                            "PV_REVOLT_RISK", "PV_CULTURE", "PV_MANPOWER", "PV_CAPITAL", "PV_GARRISON",
                            "PV_FORTIFICATION", "PV_TAX", "PV_PRODUCTION", "PV_TOTAL_INCOME", "PV_MISSIONARY",
                            "PV_MISSIONARY_COST", "PV_MISSIONARY_CHANCE", "PV_MISSIONARY_DAYS", "PV_SEND_MISSIONARY",
                            "PV_BUILD_BUILDINGS", "PV_BUILD_ARMY", "CAPTION_CLOSE"})
    ExpectRead(panel, english.at(label), label);
  std::map<std::string, std::string> const texts = PanelTexts(game.Output());
  for (char const* box : {"provincetext_generalinfo", "provincetext_growth", "provincetext_resource_price_value",
                          "provincetext_resource_trade_value", "provincetext_resource_units",
                          "provincetext_supplylimit_value", "provincetext_maxattrition_value",
                          "provincetext_revoltrisk_value", "provincetext_culture_value", "provincetext_manpower_value",
                          "provincetext_capital_value", "provincetext_garrison_value",
                          "provincetext_fortification_value", "provincetext_tax_value",
                          "provincetext_production_value", "provincetext_totalincome_value", "missionary_cost",
                          "missionary_successchance", "missionary_days"})
  {
    ASSERT_TRUE(texts.count(box)) << box << " took no text: " << game.Output().substr(mark);
    ExpectRead(panel, texts.at(box), box);
  }
  EXPECT_EQ(texts.at("missionary_days").substr(texts.at("missionary_days").find(' ') + 1), english.at("DAYS"));
  // The capital's mark in place of the move button.
  ASSERT_TRUE(widgets.count("have_captial")) << game.Output();
  SWidgetPlace const have = widgets.at("have_captial");
  EXPECT_GT(CountIn(opened, window, have.x, have.y, have.x + have.w, have.y + have.h, CAPITAL), have.w * have.h / 2);
  EXPECT_FALSE(ocr::FindPhrase(panel, english.at("PV_MOVE_CAPITAL"))) << ocr::Text(panel);

  // The missionary: the dialog in the centre names the province, its cost and its days.
  ASSERT_TRUE(widgets.count("send_envoy_button")) << game.Output();
  SWidgetPlace const envoy = widgets.at("send_envoy_button");
  mark = game.Output().size();
  ClickWidget(envoy);
  ASSERT_TRUE(WaitPast(game, mark, "widget DeclineButton", 20) || game.Output().find("widget DeclineButton") != std::string::npos)
      << game.Output().substr(mark);
  X("xdotool mousemove --window $id 900 300");
  auto dialogShown = [&](SScreenshot const& shot) {
    return CountIn(shot, window, DIALOG_LEFT, DIALOG_TOP, DIALOG_RIGHT, DIALOG_BOTTOM, BUTTON_UP) > 20000;
  };
  SScreenshot const asked = ShotWhen(game, "asked.xwd", dialogShown);
  std::vector<ocr::SWord> const dialog = ocr::ReadWords(asked, InWindow(window, DIALOG_LEFT, DIALOG_TOP, DIALOG_RIGHT, DIALOG_BOTTOM));
  EXPECT_TRUE(ocr::FindPhrase(dialog, english.at("CONFIRMMISSIONTITLE"))) << ocr::Text(dialog);
  EXPECT_TRUE(ocr::FindPhrase(dialog, "Vardholm")) << ocr::Text(dialog);
  EXPECT_TRUE(ocr::FindPhrase(dialog, texts.at("missionary_cost"))) << ocr::Text(dialog);
  EXPECT_TRUE(ocr::FindPhrase(dialog, texts.at("missionary_days").substr(0, texts.at("missionary_days").find(' '))))
      << ocr::Text(dialog);
  std::map<std::string, SWidgetPlace> const answers = WidgetPlaces(game.Output());
  ASSERT_TRUE(answers.count("DeclineButton") && answers.count("AgreeButton")) << game.Output();
  EXPECT_GE(answers.at("DeclineButton").x, DIALOG_LEFT);
  EXPECT_LT(answers.at("DeclineButton").x, DIALOG_RIGHT);
  EXPECT_GE(answers.at("DeclineButton").y, DIALOG_TOP);
  EXPECT_LT(answers.at("DeclineButton").y, DIALOG_BOTTOM);

  // Decline: nothing posted, the button free again.
  mark = game.Output().size();
  ClickWidget(answers.at("DeclineButton"));
  X("xdotool mousemove --window $id 900 300");
  SScreenshot const declined = ShotWhen(game, "declined.xwd", [&](SScreenshot const& shot) {
    return !dialogShown(shot) &&
           CountIn(shot, window, envoy.x, envoy.y, envoy.x + envoy.w, envoy.y + envoy.h, BUTTON_UP) > envoy.w * envoy.h / 3;
  });
  EXPECT_FALSE(dialogShown(declined)) << "the dialog is gone";
  EXPECT_GT(CountIn(declined, window, envoy.x, envoy.y, envoy.x + envoy.w, envoy.y + envoy.h, BUTTON_UP),
            envoy.w * envoy.h / 3)
      << "the missionary button is enabled again";
  EXPECT_EQ(game.Output().find("post send_missionary", mark), std::string::npos) << game.Output().substr(mark);

  // Agree: one order, for Vardemark and Vardholm, carried out.
  mark = game.Output().size();
  ClickWidget(envoy);
  X("xdotool mousemove --window $id 900 300");
  ShotWhen(game, "asked-again.xwd", dialogShown);
  ClickWidget(answers.at("AgreeButton"));
  ASSERT_TRUE(WaitPast(game, mark, "execute send_missionary VAR province 1", 30)) << game.Output().substr(mark);
  EXPECT_EQ(Count(game.Output().substr(mark), "post send_missionary VAR province 1"), 1u) << game.Output().substr(mark);

  // Eastmarch: its move button, then the capital there after the confirmation.
  mark = game.Output().size();
  ASSERT_TRUE(ClickProvince(game, provinces.at(6), 6)) << game.Output().substr(mark);
  ASSERT_TRUE(WaitPast(game, mark, "provinceview show 6 own page 0", 10)) << game.Output().substr(mark);
  ASSERT_TRUE(WaitPast(game, 0, "widget move_captial", 10)) << game.Output().substr(mark);
  SWidgetPlace const move = WidgetPlaces(game.Output()).at("move_captial");
  X("xdotool mousemove --window $id 900 300");
  SScreenshot const eastmarch = ShotWhen(game, "eastmarch.xwd", [&](SScreenshot const& shot) {
    return CountIn(shot, window, move.x, move.y, move.x + move.w, move.y + move.h, BUTTON_UP) > move.w * move.h / 3;
  });
  std::vector<ocr::SWord> const top = ocr::ReadWords(eastmarch, InWindow(window, 0, 80, 520, 110));
  EXPECT_TRUE(ocr::FindPhrase(top, "Eastmarch")) << ocr::Text(top);
  EXPECT_TRUE(ocr::FindPhrase(top, english.at("PV_MOVE_CAPITAL"))) << ocr::Text(top);
  ClickWidget(move);
  X("xdotool mousemove --window $id 900 300");
  SScreenshot const capitalAsked = ShotWhen(game, "capital-asked.xwd", dialogShown);
  std::vector<ocr::SWord> const capitalDialog =
      ocr::ReadWords(capitalAsked, InWindow(window, DIALOG_LEFT, DIALOG_TOP, DIALOG_RIGHT, DIALOG_BOTTOM));
  EXPECT_TRUE(ocr::FindPhrase(capitalDialog, english.at("CONFIRMOVECAPITALTITLE"))) << ocr::Text(capitalDialog);
  EXPECT_TRUE(ocr::FindPhrase(capitalDialog, "1000.0")) << ocr::Text(capitalDialog);
  ClickWidget(answers.at("AgreeButton"));
  ASSERT_TRUE(WaitPast(game, mark, "execute move_capital VAR province 6", 30)) << game.Output().substr(mark);
  EXPECT_EQ(Count(game.Output().substr(mark), "post move_capital VAR province 6"), 1u);
  SScreenshot const moved = ShotWhen(game, "moved.xwd", [&](SScreenshot const& shot) {
    return CountIn(shot, window, have.x, have.y, have.x + have.w, have.y + have.h, CAPITAL) > have.w * have.h / 2;
  });
  EXPECT_GT(CountIn(moved, window, have.x, have.y, have.x + have.w, have.y + have.h, CAPITAL), have.w * have.h / 2)
      << "the capital's mark in Eastmarch's panel";

  // The close button hides the panel.
  mark = game.Output().size();
  ClickAt(PANEL_LEFT + 440 + 32, PANEL_TOP + 4 + 12);
  ASSERT_TRUE(WaitPast(game, mark, "provinceview hidden", 10)) << game.Output().substr(mark);

  ASSERT_EQ(game.Wait(900), 0) << ReadAll(game.root / "stderr.txt");
  std::string const report = HeadlessOutput("--load '" + save.string() + "' --days 0 --report");
  std::string const country = report.substr(report.find("country VAR "), report.find('\n', report.find("country VAR ")) -
                                                                                report.find("country VAR "));
  EXPECT_NE(country.find(" capital 6 "), std::string::npos) << country;
  EXPECT_NE(report.find("construction 1 "), std::string::npos) << report;
}

TEST(ProvinceView, AForeignOwnersUnknownCapitalIsDiscoveredOnce)
{
  CGameRun game([](fs::path const& data) {
    WithoutRandomPopUps(data);
    // Eastmarch stays Solmarine's and still known to Vardemark.
    fs::path const history = data / "history" / "provinces" / "6 - Eastmarch.txt";
    WriteAll(history, Replaced(ReadAll(history), "\towner = VAR\n\tcontroller = VAR\n", ""));
  });
  game.Start("", {"--new-game", "1500.1.1", "VAR", "--positions", "--trace", "--console", "undiscover 5"});
  ASSERT_TRUE(game.WaitFor("ingame: first frame")) << game.Output() << ReadAll(game.root / "stderr.txt");
  std::map<std::string, std::string> const english = English(game.data, {"provinceview.csv"});
  std::map<int, SPoint> const provinces = Positions(game.Output(), "province");
  ASSERT_TRUE(provinces.count(1) && provinces.count(6)) << game.Output();
  SPoint const window = WindowPlace();
  std::this_thread::sleep_for(std::chrono::milliseconds(1000));

  size_t mark = game.Output().size();
  ASSERT_TRUE(ClickProvince(game, provinces.at(6), 6)) << game.Output().substr(mark);
  ASSERT_TRUE(WaitPast(game, mark, "provinceview show 6 foreign page 0", 10)) << game.Output().substr(mark);
  ASSERT_TRUE(WaitPast(game, mark, "execute discovercommand VAR province 5", 30)) << game.Output().substr(mark);
  EXPECT_EQ(Count(game.Output().substr(mark), "post discovercommand VAR province 5"), 1u) << game.Output().substr(mark);
  X("xdotool mousemove --window $id 900 300");
  auto readable = [&](SScreenshot const& shot) {
    return PanelPixels(shot, window) > 150000;
  };
  SScreenshot const foreign = ShotWhen(game, "foreign.xwd", readable);
  std::vector<ocr::SWord> const words = ocr::ReadWords(foreign, InWindow(window, PANEL_LEFT, PANEL_TOP, PANEL_RIGHT, PANEL_BOTTOM));
  EXPECT_TRUE(ocr::FindPhrase(words, "Eastmarch")) << ocr::Text(words);
  EXPECT_TRUE(ocr::FindPhrase(words, english.at("PV_DIPLOMACY_TITLE"))) << ocr::Text(words);
  for (char const* key : {"PV_BUILD_BUILDINGS", "PV_BUILD_ARMY", "PV_BUILD_MERC", "PV_BUILD_NAVY", "PV_MISSIONARY",
                          "PV_MISSIONARY_COST", "PV_MOVE_CAPITAL"})
    EXPECT_FALSE(ocr::FindPhrase(words, english.at(key))) << key << " in: " << ocr::Text(words);
  EXPECT_TRUE(ocr::RawKeys(words).empty()) << ocr::Text(words);

  // Known now: Vardholm and Eastmarch again post nothing, and the diplomacy panel is there.
  mark = game.Output().size();
  ASSERT_TRUE(ClickProvince(game, provinces.at(1), 1)) << game.Output().substr(mark);
  ASSERT_TRUE(WaitPast(game, mark, "provinceview show 1 own page 0", 10)) << game.Output().substr(mark);
  ASSERT_TRUE(ClickProvince(game, provinces.at(6), 6)) << game.Output().substr(mark);
  ASSERT_TRUE(WaitPast(game, mark, "provinceview show 6 foreign page 0", 10)) << game.Output().substr(mark);
  X("xdotool mousemove --window $id 900 300");
  std::this_thread::sleep_for(std::chrono::milliseconds(1500));
  EXPECT_EQ(game.Output().find("post discovercommand", mark), std::string::npos) << game.Output().substr(mark);
  // The diplomacy sub-window stands 350 below the panel's top.
  SScreenshot const again = ShotWhen(game, "again.xwd", readable);
  std::vector<ocr::SWord> const later = ocr::ReadWords(again, InWindow(window, PANEL_LEFT, PANEL_TOP + 346, PANEL_RIGHT, PANEL_BOTTOM));
  EXPECT_TRUE(ocr::FindPhrase(later, english.at("PV_DIPLOMACY_TITLE"))) << ocr::Text(later);
}
