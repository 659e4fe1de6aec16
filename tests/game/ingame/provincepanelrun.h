#pragma once
// What the program tests of the province panel share: the keys' English, the texts the panel
// traced, a click at a point and one that selects a province, resting on a widget and reading its tooltip's box,
// and where the idler lays that box.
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

namespace provincepanelrun
{
using namespace gamerun;
using namespace gamewindow;

inline std::map<std::string, std::string> English(fs::path const& data)
{
  std::map<std::string, std::string> texts;
  std::ifstream provinceview(data / "localisation" / "provinceview.csv");
  std::ifstream tooltips(data / "localisation" / "tooltips.csv");
  std::string line;
  while (std::getline(provinceview, line) || std::getline(tooltips, line))
  {
    size_t const first = line.find(';');
    if (line.empty() || line[0] == '#' || first == std::string::npos)
      continue;
    texts[line.substr(0, first)] = line.substr(first + 1, line.find(';', first + 1) - first - 1);
  }
  return texts;
}

inline std::map<std::string, std::string> PanelTexts(std::string const& output)
{
  std::map<std::string, std::string> texts;
  for (std::string const& line : LinesAfter(output, "provinceview text "))
  {
    size_t const space = line.find(' ');
    texts[line.substr(0, space)] = space == std::string::npos ? std::string() : line.substr(space + 1);
  }
  return texts;
}

inline bool ClickProvince(CGameRun& game, SPoint at, int id)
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

// A left click at a point of the game window.
inline void ClickAt(int x, int y)
{
  X("xdotool mousemove --window $id " + std::to_string(x) + " " + std::to_string(y) + " && sleep 0.3 && xdotool click 1");
}

inline ocr::SRegion InWindow(SPoint window, int left, int top, int right, int bottom)
{
  return {window.x + left, window.y + top, window.x + right, window.y + bottom};
}

// The last tooltip the program traced after the mark: the one shown where the mouse came to rest.
inline std::string TracedTooltip(CGameRun& game, size_t mark)
{
  std::vector<std::string> const tips = LinesAfter(game.Output().substr(mark), "tooltip ");
  return tips.empty() ? std::string() : tips.back();
}

// The diplomacy sub-window on the panel (panel top 80, the sub-window 350 below it, 210 high)
// and its action list: three rows from 26 below the sub-window's top, the Send buttons 236 into
// a row.
constexpr int DIPLO_TOP = 430, DIPLO_BOTTOM = 640;
constexpr int DIPLO_LIST_LEFT = 198, DIPLO_LIST_TOP = DIPLO_TOP + 26, DIPLO_LIST_RIGHT = 498,
              DIPLO_LIST_BOTTOM = DIPLO_TOP + 101, DIPLO_SEND_X = DIPLO_LIST_LEFT + 236 + 32;

// The action row of the title, scrolled into the list by the wheel first when it lies below it.
inline bool FindActionRow(CGameRun& game, SPoint window, std::string const& title, ocr::SWord& row)
{
  ocr::SRegion const list = InWindow(window, DIPLO_LIST_LEFT, DIPLO_LIST_TOP, DIPLO_LIST_RIGHT, DIPLO_LIST_BOTTOM);
  for (int turn = 0; turn < 10; ++turn)
  {
    std::vector<ocr::SWord> const words = ocr::ReadWords(TakeScreenshot(game.root / "rows.xwd"), list);
    if (ocr::FindPhrase(words, title, &row))
      return true;
    X("xdotool mousemove --window $id " + std::to_string(DIPLO_LIST_LEFT + 100) + " " +
      std::to_string(DIPLO_LIST_TOP + 36) + " && xdotool click 5");
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
  }
  return false;
}

// A word read that holds the text (OCR joins signs such as the currency's to numbers).
inline bool HasWord(std::vector<ocr::SWord> const& words, std::string const& text)
{
  return std::any_of(words.begin(), words.end(), [&](ocr::SWord const& word) { return word.text.find(text) != std::string::npos; });
}

// What resting on a widget showed: the tooltip's box in window pixels and its words.
struct SRest
{
  int left = 0, top = 0, right = 0, bottom = 0;
  std::vector<ocr::SWord> words;
};

// Rests the mouse on the widget long enough for the delayed text, and reads the tooltip's box:
// the rectangle of the tooltip's backdrop around the mouse.
inline SRest RestOn(CGameRun& game, SPoint window, SWidgetPlace const& place, char const* name)
{
  // The trace gives no size but a button's: a little way into the others.
  int const mx = place.w > 0 ? place.x + place.w / 2 : place.x + 6, my = place.h > 0 ? place.y + place.h / 2 : place.y + 6;
  X("xdotool mousemove --window $id " + std::to_string(mx) + " " + std::to_string(my));
  std::this_thread::sleep_for(std::chrono::milliseconds(2500));
  SScreenshot const shot = TakeScreenshot(game.root / name);
  SRest rest{1024, 768, -1, -1, {}};
  for (int y = std::max(0, my - 300); y < std::min(768, my + 300); ++y)
    for (int x = std::max(0, mx - 500); x < std::min(1024, mx + 500); ++x)
    {
      int const* p = &shot.rgb[(size_t(y + window.y) * shot.width + x + window.x) * 3];
      if (std::abs(p[0] - 30) <= 4 && std::abs(p[1] - 30) <= 4 && std::abs(p[2] - 45) <= 4)
      {
        rest.left = std::min(rest.left, x);
        rest.top = std::min(rest.top, y);
        rest.right = std::max(rest.right, x + 1);
        rest.bottom = std::max(rest.bottom, y + 1);
      }
    }
  if (rest.right <= rest.left || rest.bottom <= rest.top)
    return SRest{};
  rest.words = ocr::ReadWords(shot, InWindow(window, rest.left, rest.top, rest.right, rest.bottom));
  return rest;
}

// The idler lays a widget's box at the widget's left, 64 pixels below its top, or with its
// bottom on the widget's top in the window's lowest fifth; the window's right edge holds it in.
inline void ExpectPlacedAgainst(SRest const& rest, SWidgetPlace const& place, char const* what)
{
  int const width = rest.right - rest.left;
  EXPECT_NEAR(rest.left, std::min(place.x, 1024 - width), 3) << what;
  if (place.y > 768 * 4 / 5)
    EXPECT_NEAR(rest.bottom, place.y, 3) << what;
  else
    EXPECT_NEAR(rest.top, place.y + 64, 3) << what;
}

// The mean brightness of a widget's place in a shot.
inline double Brightness(SScreenshot const& shot, SPoint window, SWidgetPlace const& place)
{
  double sum = 0;
  int count = 0;
  for (int y = place.y; y < place.y + place.h; ++y)
    for (int x = place.x; x < place.x + place.w; ++x, ++count)
      for (int c = 0; c < 3; ++c)
        sum += shot.rgb[(size_t(y + window.y) * shot.width + x + window.x) * 3 + c];
  return count > 0 ? sum / (3.0 * count) : 0.0;
}
} // namespace provincepanelrun
