// The colony window and the province panel's tooltips in the real program, by real input
// (xdotool) at the places the program prints, every text read back by OCR: unowned land shows
// the colonist's terms and the natives, its button sends one colonist; resting on the
// capital's mark, on the centre-of-trade button and on a core shield reads their explanations.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <map>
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
// The panel and its colony window stand on the menu bar at the lower left of the window.
constexpr int PANEL_LEFT = 0, PANEL_RIGHT = 520, PANEL_BOTTOM = 640, COLONY_TOP = 450;

std::map<std::string, std::string> English(fs::path const& data)
{
  std::map<std::string, std::string> texts;
  std::ifstream in(data / "localisation" / "provinceview.csv");
  std::string line;
  while (std::getline(in, line))
  {
    size_t const first = line.find(';');
    if (line.empty() || line[0] == '#' || first == std::string::npos)
      continue;
    texts[line.substr(0, first)] = line.substr(first + 1, line.find(';', first + 1) - first - 1);
  }
  return texts;
}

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

ocr::SRegion InWindow(SPoint window, int left, int top, int right, int bottom)
{
  return {window.x + left, window.y + top, window.x + right, window.y + bottom};
}

// Rests the mouse on the widget long enough for the delayed text, and reads the tooltip's box:
// the rectangle of the tooltip's backdrop around the mouse.
std::vector<ocr::SWord> RestOn(CGameRun& game, SPoint window, SWidgetPlace const& place, char const* name)
{
  int const mx = place.x + place.w / 2, my = place.y + place.h / 2;
  X("xdotool mousemove --window $id " + std::to_string(mx) + " " + std::to_string(my));
  std::this_thread::sleep_for(std::chrono::milliseconds(2500));
  SScreenshot const shot = TakeScreenshot(game.root / name);
  int left = 1024, top = 768, right = -1, bottom = -1;
  for (int y = std::max(0, my - 200); y < std::min(768, my + 250); ++y)
    for (int x = std::max(0, mx - 500); x < std::min(1024, mx + 500); ++x)
    {
      int const* p = &shot.rgb[(size_t(y + window.y) * shot.width + x + window.x) * 3];
      if (std::abs(p[0] - 30) <= 4 && std::abs(p[1] - 30) <= 4 && std::abs(p[2] - 45) <= 4)
      {
        left = std::min(left, x);
        top = std::min(top, y);
        right = std::max(right, x + 1);
        bottom = std::max(bottom, y + 1);
      }
    }
  if (right <= left || bottom <= top)
    return {};
  return ocr::ReadWords(shot, InWindow(window, left, top, right, bottom));
}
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
  game.Start("", {"--new-game", "1500.1.1", "VAR", "--positions", "--trace", "--console", "cash"});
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
      ocr::ReadWords(shown, InWindow(window, PANEL_LEFT, COLONY_TOP, PANEL_RIGHT, PANEL_BOTTOM), ocr::SOptions{4});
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

  // The button: one colonist order, carried out.
  SWidgetPlace const button = WidgetPlaces(game.Output()).at("colonize_button");
  mark = game.Output().size();
  X("xdotool mousemove --window $id " + std::to_string(button.x + button.w / 2) + " " +
    std::to_string(button.y + button.h / 2) + " && sleep 0.3 && xdotool click 1");
  ASSERT_TRUE(WaitPast(game, mark, "execute send_colonist VAR province 6", 30)) << game.Output().substr(mark);
  EXPECT_EQ(Count(game.Output().substr(mark), "post send_colonist VAR province 6"), 1u);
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

  std::vector<ocr::SWord> const capital = RestOn(game, window, widgets.at("have_captial"), "capital.xwd");
  EXPECT_TRUE(ocr::FindPhrase(capital, english.at("MOVE_CAPITAL_CURRENT"))) << ocr::Text(capital);
  EXPECT_TRUE(ocr::RawKeys(capital).empty()) << ocr::Text(capital);

  // Vardholm's centre is Ossgard's: founding one here needs that centre worth more first.
  ASSERT_TRUE(widgets.count("Center_of_trade_button")) << game.Output();
  std::vector<ocr::SWord> const centre = RestOn(game, window, widgets.at("Center_of_trade_button"), "centre.xwd");
  EXPECT_TRUE(ocr::FindPhrase(centre, "Ossgard")) << ocr::Text(centre);
  EXPECT_TRUE(ocr::RawKeys(centre).empty()) << ocr::Text(centre);

  ASSERT_TRUE(widgets.count("core_VAR")) << game.Output();
  std::vector<ocr::SWord> const core = RestOn(game, window, widgets.at("core_VAR"), "core.xwd");
  EXPECT_TRUE(ocr::FindPhrase(core, "Vardemark holds a core here.")) << ocr::Text(core);
  EXPECT_TRUE(ocr::FindPhrase(core, "It owns the province.")) << ocr::Text(core);
  EXPECT_TRUE(ocr::RawKeys(core).empty()) << ocr::Text(core);
}
