// The town in the province panel in the real program, by real mouse input (xdotool) at the
// places the program prints: an own province's panel draws its town in the viewport, the
// temple under the pointer glows and names itself in the tooltip, a click flies the camera to
// it and opens its window, a second click flies back to the overview page. A culture without a
// scene shows the panel without its town.
#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <cstdio>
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
// The sky of the sample towns, drawn unlit.
constexpr std::array<int, 3> SKY{41, 51, 82};

bool Near(std::array<int, 3> const& a, std::array<int, 3> const& b, int tolerance)
{
  for (int c = 0; c < 3; ++c)
    if (std::abs(a[c] - b[c]) > tolerance)
      return false;
  return true;
}

// The temple's red: lit or glowing, red well above green and blue.
bool IsTemple(std::array<int, 3> const& p)
{
  return p[0] > p[1] + 50 && p[0] > p[2] + 50;
}

std::string Colour(std::array<int, 3> const& p)
{
  return std::to_string(p[0]) + "," + std::to_string(p[1]) + "," + std::to_string(p[2]);
}

// The last "city NAME X Y" line of each name past the mark.
std::map<std::string, SPoint> CityPoints(std::string const& output)
{
  std::map<std::string, SPoint> points;
  for (std::string const& line : LinesAfter(output, "city "))
  {
    char name[128] = {};
    SPoint at;
    if (std::sscanf(line.c_str(), "%127s %d %d", name, &at.x, &at.y) == 3)
      points[name] = at;
  }
  return points;
}

struct SViewport
{
  int x = 0, y = 0, w = 0, h = 0;
};

SViewport Viewport(std::string const& output)
{
  SViewport view;
  for (std::string const& line : LinesAfter(output, "cityview viewport "))
    std::sscanf(line.c_str(), "%d %d %d %d", &view.x, &view.y, &view.w, &view.h);
  return view;
}

std::map<std::string, std::string> English(fs::path const& data, char const* file)
{
  std::map<std::string, std::string> texts;
  std::ifstream in(data / "localisation" / file);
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
    X("xdotool mousemove --window $id " + At(SPoint{at.x + offset.x, at.y + offset.y}) +
      " && sleep 0.3 && xdotool click 1");
    if (WaitPast(game, mark, "select province " + std::to_string(id) + "\n", 3))
      return true;
  }
  return false;
}

ocr::SRegion InWindow(SPoint window, int left, int top, int right, int bottom)
{
  return {window.x + left, window.y + top, window.x + right, window.y + bottom};
}

// The tooltip's dark backdrop near the point, read.
std::vector<ocr::SWord> Tooltip(SScreenshot const& shot, SPoint window, SPoint at)
{
  int left = 1024, top = 768, right = -1, bottom = -1;
  for (int y = std::max(0, at.y - 300); y < std::min(768, at.y + 300); ++y)
    for (int x = std::max(0, at.x - 500); x < std::min(1024, at.x + 500); ++x)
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
} // namespace

TEST(CityView, TheOwnTownGlowsNamesItselfAndFliesToTheClickedBuilding)
{
  CGameRun game([](fs::path const& data) {
    WithoutRandomPopUps(data);
    fs::path const history = data / "history" / "provinces" / "1 - Vardholm.txt";
    WriteAll(history, ReadAll(history) + "\n1480.1.1 = { temple = yes }\n");
  });
  game.Start("", {"--new-game", "1500.1.1", "VAR", "--positions", "--trace", "--frames", "4000"});
  ASSERT_TRUE(game.WaitFor("ingame: first frame")) << game.Output() << ReadAll(game.root / "stderr.txt");
  std::map<std::string, std::string> const texts = English(game.data, "provinceview.csv");
  std::map<int, SPoint> const provinces = Positions(game.Output(), "province");
  ASSERT_TRUE(provinces.count(1)) << game.Output();
  SPoint const window = WindowPlace();

  // The town drawn: sky in the corners, the temple at its printed point, five of eight houses.
  size_t mark = game.Output().size();
  ASSERT_TRUE(ClickProvince(game, provinces.at(1), 1)) << game.Output().substr(mark);
  ASSERT_TRUE(WaitPast(game, mark, "city temple_0 ", 10)) << game.Output().substr(mark);
  X("xdotool mousemove --window $id 900 300");
  std::this_thread::sleep_for(std::chrono::milliseconds(800));
  SViewport const view = Viewport(game.Output().substr(mark));
  ASSERT_EQ(view.w, 480) << game.Output().substr(mark);
  ASSERT_EQ(view.h, 320);
  std::map<std::string, SPoint> const town = CityPoints(game.Output().substr(mark));
  SScreenshot const shown = TakeScreenshot(game.root / "town.xwd");
  // The top corners below the panel's name and close button, which stand over the town.
  for (SPoint const corner : {SPoint{view.x + 2, view.y + 14}, SPoint{view.x + view.w - 3, view.y + 14},
                              SPoint{view.x + 2, view.y + view.h - 3}, SPoint{view.x + view.w - 3, view.y + view.h - 3}})
    EXPECT_TRUE(Near(Pixel(shown, window, corner.x, corner.y), SKY, 8))
        << corner.x << "," << corner.y << ": " << Colour(Pixel(shown, window, corner.x, corner.y));
  ASSERT_TRUE(town.count("temple_0")) << game.Output().substr(mark);
  SPoint const temple = town.at("temple_0");
  std::array<int, 3> const plain = Pixel(shown, window, temple.x, temple.y);
  EXPECT_TRUE(IsTemple(plain)) << Colour(plain);
  int houses = 0;
  for (auto const& [name, at] : town)
    houses += name.rfind("generichouse_", 0) == 0 ? 1 : 0;
  EXPECT_EQ(houses, 5) << "city size 5000 shows 5 of the 8 houses";

  // The pointer on the temple, below the page's widgets over the town: it glows and its name and
  // description are the tooltip.
  SPoint const on{temple.x, temple.y + 25};
  EXPECT_TRUE(IsTemple(Pixel(shown, window, on.x, on.y))) << Colour(Pixel(shown, window, on.x, on.y));
  mark = game.Output().size();
  X("xdotool mousemove --window $id " + At(on));
  EXPECT_TRUE(WaitPast(game, mark, "cityview hover temple", 10)) << game.Output().substr(mark);
  std::this_thread::sleep_for(std::chrono::milliseconds(2500));
  SScreenshot const hovered = TakeScreenshot(game.root / "hover.xwd");
  // A few pixels off the pointer's arrow.
  std::array<int, 3> const glow = Pixel(hovered, window, on.x - 6, on.y + 6),
                           before = Pixel(shown, window, on.x - 6, on.y + 6);
  for (int c = 0; c < 3; ++c)
    EXPECT_GE(glow[c], before[c] + 30) << Colour(before) << " -> " << Colour(glow);
  std::vector<ocr::SWord> const tip = Tooltip(hovered, window, on);
  EXPECT_TRUE(ocr::FindPhrase(tip, "Temple")) << ocr::Text(tip);
  EXPECT_TRUE(ocr::RawKeys(tip).empty()) << ocr::Text(tip);

  // A click: the building's window with its year, the camera flying to the temple.
  mark = game.Output().size();
  X("xdotool click 1");
  EXPECT_TRUE(WaitPast(game, mark, "cityview click temple", 10)) << game.Output().substr(mark);
  EXPECT_TRUE(WaitPast(game, mark, "cityview camera temple\n", 10)) << game.Output().substr(mark);
  ASSERT_TRUE(WaitPast(game, mark, "cityview camera temple arrived", 10)) << game.Output().substr(mark);
  X("xdotool mousemove --window $id 900 300");
  std::this_thread::sleep_for(std::chrono::milliseconds(800));
  SScreenshot const there = TakeScreenshot(game.root / "there.xwd");
  std::array<int, 3> const centre = Pixel(there, window, view.x + view.w / 2, view.y + view.h / 2);
  EXPECT_TRUE(IsTemple(centre)) << Colour(centre);
  std::vector<ocr::SWord> const info = ocr::ReadWords(there, InWindow(window, 0, 60, 540, 700));
  EXPECT_TRUE(ocr::FindPhrase(info, "Temple")) << ocr::Text(info);
  EXPECT_TRUE(HasWord(info, "1480")) << ocr::Text(info);
  EXPECT_TRUE(ocr::RawKeys(info).empty()) << ocr::Text(info);

  // A second click in the town flies back and the overview page returns.
  mark = game.Output().size();
  X("xdotool mousemove --window $id " + At(on) + " && sleep 0.3 && xdotool click 1");
  EXPECT_TRUE(WaitPast(game, mark, "cityview camera main\n", 10)) << game.Output().substr(mark);
  ASSERT_TRUE(WaitPast(game, mark, "cityview camera main arrived", 10)) << game.Output().substr(mark);
  X("xdotool mousemove --window $id 900 300");
  std::this_thread::sleep_for(std::chrono::milliseconds(800));
  SScreenshot const back = TakeScreenshot(game.root / "back.xwd");
  std::vector<ocr::SWord> const page = ocr::ReadWords(back, InWindow(window, 0, 100, 540, 340));
  EXPECT_FALSE(HasWord(page, "1480")) << "the building's window is gone: " << ocr::Text(page);
  for (char const* label : {"Population", "Price", "Garrison", "Manpower"})
    EXPECT_TRUE(HasWord(page, label)) << label << " in: " << ocr::Text(page);
  std::map<std::string, SPoint> const again = CityPoints(game.Output().substr(mark));
  ASSERT_TRUE(again.count("marketplace_0")) << game.Output().substr(mark);

  // The marketplace stood before the game began. The page's widgets over the town take the
  // pointer in places: a few points of the low building are tried.
  SPoint const market = again.at("marketplace_0");
  mark = game.Output().size();
  bool clicked = false;
  for (SPoint const offset : {SPoint{0, 6}, SPoint{-30, 8}, SPoint{30, 8}, SPoint{0, 12}, SPoint{-50, 4}})
  {
    X("xdotool mousemove --window $id " + At(SPoint{market.x + offset.x, market.y + offset.y}) +
      " && sleep 0.5 && xdotool click 1");
    if ((clicked = WaitPast(game, mark, "cityview click marketplace", 2)))
      break;
  }
  EXPECT_TRUE(clicked) << game.Output().substr(mark);
  ASSERT_TRUE(WaitPast(game, mark, "cityview camera marketplace arrived", 10)) << game.Output().substr(mark);
  X("xdotool mousemove --window $id 900 300");
  std::this_thread::sleep_for(std::chrono::milliseconds(800));
  SScreenshot const old = TakeScreenshot(game.root / "market.xwd");
  std::vector<ocr::SWord> const built = ocr::ReadWords(old, InWindow(window, 0, 100, 540, 340));
  EXPECT_TRUE(ocr::FindPhrase(built, texts.at("BEFORE_START"))) << ocr::Text(built);

  ASSERT_EQ(game.Wait(900), 0) << ReadAll(game.root / "stderr.txt");
  EXPECT_NE(game.Log("setup.log").find("Loading cityscene northgfx"), std::string::npos) << game.Log("setup.log");
}

// Tirenza's look has no town: its panel shows without one and stays.
TEST(CityView, ACultureWithoutASceneShowsThePanelWithoutATown)
{
  CGameRun game([](fs::path const& data) { WithoutRandomPopUps(data); });
  game.Start("", {"--new-game", "1500.1.1", "TIR", "--positions", "--trace", "--frames", "1500"});
  ASSERT_TRUE(game.WaitFor("ingame: first frame")) << game.Output() << ReadAll(game.root / "stderr.txt");
  std::map<int, SPoint> const provinces = Positions(game.Output(), "province");
  ASSERT_TRUE(provinces.count(4)) << game.Output();
  size_t const mark = game.Output().size();
  ASSERT_TRUE(ClickProvince(game, provinces.at(4), 4)) << game.Output().substr(mark);
  ASSERT_TRUE(WaitPast(game, mark, "provinceview show 4 own", 10)) << game.Output().substr(mark);
  X("xdotool mousemove --window $id 900 300");
  std::this_thread::sleep_for(std::chrono::milliseconds(1000));
  std::string const output = game.Output();
  std::string const after = output.substr(output.find("provinceview show 4 own", mark));
  EXPECT_EQ(after.find("cityview viewport"), std::string::npos) << after;
  EXPECT_EQ(after.find("city "), std::string::npos) << after;
  EXPECT_EQ(after.find("deselect"), std::string::npos) << after;
  SScreenshot const shot = TakeScreenshot(game.root / "tirena.xwd");
  std::vector<ocr::SWord> const words = ocr::ReadWords(shot, InWindow(WindowPlace(), 0, 60, 540, 340));
  EXPECT_TRUE(HasWord(words, "Tirena")) << ocr::Text(words);
  ASSERT_EQ(game.Wait(900), 0) << ReadAll(game.root / "stderr.txt");
  // The scene was looked for (its failure is an error line, which the program keeps to itself).
  EXPECT_NE(game.Log("setup.log").find("Loading cityscene southgfx"), std::string::npos) << game.Log("setup.log");
}
