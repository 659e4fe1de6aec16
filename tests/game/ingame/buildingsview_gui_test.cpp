// The province panel's buildings page in the real program, by real clicks (xdotool) at the
// places the program prints, read back by pixels and OCR: the overview's building button opens
// the page with a picture per building in the owner's culture and the built ones marked, resting
// on a button tells its state, the fort's button asks first and orders the fortress on Agree
// and the page returns to the overview.
#include <gtest/gtest.h>

#include <array>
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
constexpr int PANEL_LEFT = 0, PANEL_TOP = 80, PANEL_RIGHT = 520, PANEL_BOTTOM = 640;
constexpr int DIALOG_LEFT = 352, DIALOG_TOP = 324, DIALOG_RIGHT = 672, DIALOG_BOTTOM = 444;
// The overlay's marks as the sample texture paints them: built, under way.
constexpr std::array<int, 3> BUILT{40, 220, 60}, UNDER_WAY{240, 210, 30};

bool Near(std::array<int, 3> const& a, std::array<int, 3> const& b, int tolerance = 16)
{
  for (int c = 0; c < 3; ++c)
    if (std::abs(a[c] - b[c]) > tolerance)
      return false;
  return true;
}

// The picture of a building index inside the culture's rim, as the sample texture paints it.
std::array<int, 3> Picture(int index)
{
  int const frame = index - 1;
  return {70 + (frame * 61) % 170, 70 + (frame * 89) % 170, 70 + (frame * 37) % 170};
}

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

void ClickWidget(SWidgetPlace const& place)
{
  X("xdotool mousemove --window $id " + std::to_string(place.x + place.w / 2) + " " +
    std::to_string(place.y + place.h / 2) + " && sleep 0.3 && xdotool click 1 && sleep 0.2 && xdotool mousemove --window $id 900 300");
}

ocr::SRegion InWindow(SPoint window, int left, int top, int right, int bottom)
{
  return {window.x + left, window.y + top, window.x + right, window.y + bottom};
}

// Rests on the widget for the delayed text and reads the tooltip's backdrop around it.
std::vector<ocr::SWord> RestOn(CGameRun& game, SPoint window, SWidgetPlace const& place, char const* name)
{
  int const mx = place.x + place.w / 2, my = place.y + place.h / 2;
  X("xdotool mousemove --window $id " + std::to_string(mx) + " " + std::to_string(my));
  std::this_thread::sleep_for(std::chrono::milliseconds(2500));
  SScreenshot const shot = TakeScreenshot(game.root / name);
  int left = 1024, top = 768, right = -1, bottom = -1;
  for (int y = std::max(0, my - 300); y < std::min(768, my + 300); ++y)
    for (int x = std::max(0, mx - 500); x < std::min(1024, mx + 500); ++x)
      if (Near(Pixel(shot, window, x, y), {30, 30, 45}, 4))
      {
        left = std::min(left, x);
        top = std::min(top, y);
        right = std::max(right, x + 1);
        bottom = std::max(bottom, y + 1);
      }
  if (right <= left || bottom <= top)
    return {};
  return ocr::ReadWords(shot, InWindow(window, left, top, right, bottom));
}

bool HasWord(std::vector<ocr::SWord> const& words, std::string const& text)
{
  for (ocr::SWord const& word : words)
    if (word.text.find(text) != std::string::npos)
      return true;
  return false;
}

// Opens Vardholm's panel and its buildings page.
std::map<std::string, SWidgetPlace> OpenBuildings(CGameRun& game, std::map<int, SPoint> const& provinces)
{
  size_t mark = game.Output().size();
  EXPECT_TRUE(ClickProvince(game, provinces.at(1), 1)) << game.Output().substr(mark);
  EXPECT_TRUE(WaitPast(game, mark, "provinceview show 1 own page 0", 10)) << game.Output().substr(mark);
  EXPECT_TRUE(WaitPast(game, 0, "widget build_building_button ", 10)) << game.Output().substr(mark);
  mark = game.Output().size();
  ClickWidget(WidgetPlaces(game.Output()).at("build_building_button"));
  EXPECT_TRUE(WaitPast(game, mark, "provinceview page 2 province 1", 10)) << game.Output().substr(mark);
  EXPECT_TRUE(WaitPast(game, 0, "widget build_building_button_fort", 10)) << game.Output().substr(mark);
  std::this_thread::sleep_for(std::chrono::milliseconds(800));
  return WidgetPlaces(game.Output());
}
} // namespace

TEST(BuildingsView, ThePageShowsEveryBuildingAndTheFortAsksFirst)
{
  CGameRun game([](fs::path const& data) { WithoutRandomPopUps(data); });
  fs::path const save = game.root / "end.qrv";
  game.Start("", {"--new-game", "1500.1.1", "VAR", "--positions", "--trace", "--console", "cash", "--save",
                  save.string(), "--frames", "5000"});
  ASSERT_TRUE(game.WaitFor("ingame: first frame")) << game.Output() << ReadAll(game.root / "stderr.txt");
  std::map<std::string, std::string> const english = English(game.data);
  std::map<int, SPoint> const provinces = Positions(game.Output(), "province");
  ASSERT_TRUE(provinces.count(1)) << game.Output();
  SPoint const window = WindowPlace();
  std::map<std::string, SWidgetPlace> const widgets = OpenBuildings(game, provinces);

  // A picture per building at its printed place; the temple and marketplace marked built.
  struct SButton
  {
    char const* name;
    int index;
    bool built;
  } const buttons[] = {{"build_building_button_1", 1, true},         {"build_building_button_2", 2, true},
                       {"build_building_button_5", 5, false},        {"build_building_button_6", 6, false},
                       {"build_building_button_7", 7, false},        {"build_building_button_fort", 3, false},
                       {"build_building_button_manifacture8", 8, false}, {"build_building_button_manifacture9", 9, false}};
  SScreenshot const page = TakeScreenshot(game.root / "page.xwd");
  for (SButton const& button : buttons)
  {
    ASSERT_TRUE(widgets.count(button.name)) << button.name << ": " << game.Output();
    SWidgetPlace const& at = widgets.at(button.name);
    // In colour while it may be built, in grey (its luminance) while it may not, under the
    // overlay's veil (a third of it through) while it is not known yet.
    std::array<int, 3> const colour = Picture(button.index), seen = Pixel(page, window, at.x + at.w / 2, at.y + at.h / 2);
    int const grey = (30 * colour[0] + 59 * colour[1] + 11 * colour[2]) / 100, veiled = grey / 3 + 27;
    EXPECT_TRUE(Near(seen, colour) || Near(seen, {grey, grey, grey}) || Near(seen, {veiled, veiled, veiled}, 6))
        << button.name << "'s picture: " << seen[0] << "," << seen[1] << "," << seen[2];
    EXPECT_EQ(Near(Pixel(page, window, at.x + 1, at.y + 1), BUILT), button.built) << button.name << "'s mark";
  }
  std::vector<ocr::SWord> const words = ocr::ReadWords(page, InWindow(window, PANEL_LEFT, PANEL_TOP, PANEL_RIGHT, PANEL_BOTTOM));
  EXPECT_TRUE(ocr::RawKeys(words).empty()) << ocr::Text(words);
  EXPECT_FALSE(HasWord(words, "royal_court")) << ocr::Text(words);

  // Resting on the temple: built already; on the fort's button: the fortress and its cost.
  std::vector<ocr::SWord> const temple = RestOn(game, window, widgets.at("build_building_button_1"), "temple.xwd");
  EXPECT_TRUE(ocr::FindPhrase(temple, "Temple")) << ocr::Text(temple);
  EXPECT_TRUE(ocr::FindPhrase(temple, english.at("ALLREADYTHERE"))) << ocr::Text(temple);
  EXPECT_TRUE(ocr::RawKeys(temple).empty()) << "the description's effects are texts: " << ocr::Text(temple);
  size_t mark = game.Output().size();
  std::vector<ocr::SWord> const fort = RestOn(game, window, widgets.at("build_building_button_fort"), "fort.xwd");
  std::vector<std::string> const tips = LinesAfter(game.Output().substr(mark), "tooltip ");
  ASSERT_FALSE(tips.empty()) << game.Output().substr(mark);
  EXPECT_TRUE(ocr::FindPhrase(fort, tips.back())) << tips.back() << " in: " << ocr::Text(fort);
  // The cost line follows the name in the trace: "It costs A¤ and takes M months."
  std::string const output = game.Output().substr(mark);
  size_t const costs = output.find("It costs ");
  ASSERT_NE(costs, std::string::npos) << output;
  std::string const amount = output.substr(costs + 9, output.find('\xA4', costs) - costs - 9);
  size_t const takes = output.find("takes ", costs) + 6;
  std::string const months = output.substr(takes, output.find(' ', takes) - takes);
  EXPECT_TRUE(HasWord(fort, amount)) << amount << " in: " << ocr::Text(fort);

  // The fort's button: the confirmation in the centre; Decline posts nothing.
  mark = game.Output().size();
  ClickWidget(widgets.at("build_building_button_fort"));
  ASSERT_TRUE(WaitPast(game, mark, "widget DeclineButton", 20) || game.Output().find("widget DeclineButton") != std::string::npos)
      << game.Output().substr(mark);
  std::this_thread::sleep_for(std::chrono::milliseconds(800));
  SScreenshot const asked = TakeScreenshot(game.root / "asked.xwd");
  std::vector<ocr::SWord> const dialog = ocr::ReadWords(asked, InWindow(window, DIALOG_LEFT, DIALOG_TOP, DIALOG_RIGHT, DIALOG_BOTTOM));
  EXPECT_TRUE(ocr::FindPhrase(dialog, english.at("CONFIRMBUILDTITLE"))) << ocr::Text(dialog);
  EXPECT_TRUE(ocr::FindPhrase(dialog, "Vardholm")) << ocr::Text(dialog);
  EXPECT_TRUE(HasWord(dialog, amount)) << amount << " in: " << ocr::Text(dialog);
  EXPECT_TRUE(HasWord(dialog, months)) << months << " in: " << ocr::Text(dialog);
  std::map<std::string, SWidgetPlace> const answers = WidgetPlaces(game.Output());
  ASSERT_TRUE(answers.count("DeclineButton") && answers.count("AgreeButton")) << game.Output();
  ClickWidget(answers.at("DeclineButton"));
  std::this_thread::sleep_for(std::chrono::milliseconds(1500));
  EXPECT_EQ(game.Output().find("post constructbuilding", mark), std::string::npos) << game.Output().substr(mark);

  // Again, and Agree: the fortress ordered and begun; the button then marked under way.
  mark = game.Output().size();
  ClickWidget(widgets.at("build_building_button_fort"));
  std::this_thread::sleep_for(std::chrono::milliseconds(1500));
  ClickWidget(answers.at("AgreeButton"));
  ASSERT_TRUE(WaitPast(game, mark, "execute constructbuilding province 1 fortress", 30)) << game.Output().substr(mark);
  EXPECT_EQ(Count(game.Output().substr(mark), "post constructbuilding province 1 fortress"), 1u);
  std::this_thread::sleep_for(std::chrono::milliseconds(1000));
  SScreenshot const ordered = TakeScreenshot(game.root / "ordered.xwd");
  SWidgetPlace const& fortButton = widgets.at("build_building_button_fort");
  EXPECT_TRUE(Near(Pixel(ordered, window, fortButton.x + 1, fortButton.y + 1), UNDER_WAY)) << "the fortress under way";
  std::array<int, 3> const fortress = Picture(3);
  int const grey = (30 * fortress[0] + 59 * fortress[1] + 11 * fortress[2]) / 100;
  EXPECT_TRUE(Near(Pixel(ordered, window, fortButton.x + fortButton.w / 2, fortButton.y + fortButton.h / 2), {grey, grey, grey}))
      << "the fort's button disabled, drawn grey";

  // Back to the overview.
  ASSERT_TRUE(widgets.count("Back_Button")) << game.Output();
  mark = game.Output().size();
  ClickWidget(widgets.at("Back_Button"));
  ASSERT_TRUE(WaitPast(game, mark, "provinceview page 0 province 1", 10)) << game.Output().substr(mark);

  ASSERT_EQ(game.Wait(900), 0) << ReadAll(game.root / "stderr.txt");
  std::string const report = HeadlessOutput("--load '" + save.string() + "' --days 0 --report");
  size_t const line = report.find("construction 1 ");
  ASSERT_NE(line, std::string::npos) << report;
  EXPECT_NE(report.substr(line, report.find('\n', line) - line).find("fortress"), std::string::npos) << report;
}

// A finished building's message: a click on its line in the log selects the province and opens
// its buildings page.
TEST(BuildingsView, ABuildingMessagesLogLineOpensTheBuildingsPage)
{
  CGameRun game([](fs::path const& data) { WithoutRandomPopUps(data); });
  game.Start("", {"--new-game", "1500.1.1", "VAR", "--positions", "--trace", "--message", "BUILDING_DONE",
                  "--frames", "100000"});
  ASSERT_TRUE(WaitPast(game, 0, "widget messagelog_window_bg ", 60)) << game.Output();
  ASSERT_TRUE(WaitPast(game, 0, "widget messagelogbutton ", 60)) << game.Output();
  std::this_thread::sleep_for(std::chrono::seconds(1));
  SWidgetPlace const log = WidgetPlaces(game.Output()).at("messagelog_window_bg");
  ASSERT_GT(log.w, 0);
  // The message is the log's newest: its line is the lowest row of text.
  size_t const mark = game.Output().size();
  ClickWidget({log.x + 24, log.y + 4 + 16 * 4, 16, 16});
  ASSERT_TRUE(WaitPast(game, mark, "log click BUILDING_DONE", 10)) << game.Output().substr(mark);
  EXPECT_TRUE(WaitPast(game, mark, "message action BUILDING_DONE", 10)) << game.Output().substr(mark);
  EXPECT_TRUE(WaitPast(game, mark, "provinceview page 2 province 1", 10)) << game.Output().substr(mark);
  kill(game.pid, SIGTERM);
  game.Wait(60);
}
