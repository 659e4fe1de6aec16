#pragma once
// What the window tests of the unit screens share in the running game: clicks on the stack of a
// province until a unit is selected, the widgets' printed places, a click in a place's middle,
// the OCR of a region of the game's window and a colour's likeness.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "tests/game/app/gamerun.h"
#include "tests/game/app/ocr.h"
#include "tests/game/ingame/gamewindow.h"

namespace unitclicks
{
using namespace gamerun;
using namespace gamewindow;

inline bool Near(std::array<int, 3> const& a, std::array<int, 3> const& b, int tolerance = 12)
{
  for (int c = 0; c < 3; ++c)
    if (std::abs(a[c] - b[c]) > tolerance)
      return false;
  return true;
}

// Clicks the stack at the place until the unit is selected.
inline bool SelectInStack(CGameRun& game, SPoint at, int unit)
{
  for (int attempt = 0; attempt < 4; ++attempt)
  {
    size_t const mark = game.Output().size();
    X("xdotool mousemove --window $id " + At(at) + " && sleep 0.3 && xdotool click 1");
    if (!WaitForAfter(game, mark, "\nselect unit", 10))
      continue;
    std::this_thread::sleep_for(std::chrono::milliseconds(400));
    if (game.Output().find("select unit " + std::to_string(unit) + "\n", mark) != std::string::npos)
      return true;
  }
  return false;
}

// "1st " and the rest: the sample font's "1" reads as "l" or "I" to the OCR at this size.
inline bool FindFirst(std::vector<ocr::SWord> const& words, std::string const& rest)
{
  for (char const* first : {"1st ", "lst ", "Ist "})
    if (ocr::FindPhrase(words, first + rest))
      return true;
  return false;
}

// The first "widget NAME X Y W H" printed after the mark.
inline bool FirstAfter(CGameRun& game, size_t mark, std::string const& name, SWidgetPlace& place)
{
  for (std::string const& line : LinesAfter(game.Output().substr(mark), "widget " + name + " "))
  {
    std::istringstream in(line);
    if (in >> place.x >> place.y >> place.w >> place.h)
      return true;
  }
  return false;
}

// The last "widget NAME X Y W H" printed after the mark.
inline bool WidgetAfter(CGameRun& game, size_t mark, std::string const& name, SWidgetPlace& place)
{
  bool found = false;
  for (std::string const& line : LinesAfter(game.Output().substr(mark), "widget " + name + " "))
  {
    std::istringstream in(line);
    SWidgetPlace at;
    if (in >> at.x >> at.y >> at.w >> at.h)
    {
      place = at;
      found = true;
    }
  }
  return found;
}

// Every "widget NAME X Y W H" printed after the mark, by its place, top first.
inline std::vector<SWidgetPlace> AllAfter(CGameRun& game, size_t mark, std::string const& name)
{
  std::vector<SWidgetPlace> places;
  for (std::string const& line : LinesAfter(game.Output().substr(mark), "widget " + name + " "))
  {
    SWidgetPlace place;
    if (std::sscanf(line.c_str(), "%d %d %d %d", &place.x, &place.y, &place.w, &place.h) == 4 &&
        std::none_of(places.begin(), places.end(), [&](SWidgetPlace const& p) { return p.x == place.x && p.y == place.y; }))
      places.push_back(place);
  }
  std::sort(places.begin(), places.end(), [](SWidgetPlace const& a, SWidgetPlace const& b) { return a.y < b.y; });
  return places;
}

inline void ClickAt(SWidgetPlace const& place)
{
  X("xdotool mousemove --window $id " + std::to_string(place.x + std::max(place.w, 8) / 2) + " " +
    std::to_string(place.y + std::max(place.h, 8) / 2) + " && sleep 0.3 && xdotool click 1");
}

inline std::vector<ocr::SWord> ReadRegion(CGameRun& game, char const* name, int left, int top, int right, int bottom)
{
  SScreenshot const shot = x11::WindowShot(game.root / (std::string(name) + ".xwd"), 1024, 768);
  return ocr::ReadWords(shot, {left, top, right, bottom});
}
// The frames a run is given before it saves and quits: more than the steps of either test take
// on a loaded machine, which draws slowly, so the quit comes after the last click.
constexpr int FRAMES_BEFORE_SAVE = 6000;

// Waits for the run to quit after its frames, with its save written, and gives the headless
// game's report of that save.
inline std::string SavedReport(CGameRun& game, fs::path const& save)
{
  EXPECT_EQ(game.Wait(900), 0) << ReadAll(game.root / "stderr.txt");
  EXPECT_TRUE(game.WaitFor("ingame: save written", 5)) << game.Output().substr(game.Output().size() > 2000 ? game.Output().size() - 2000 : 0);
  return HeadlessOutput("--load '" + save.string() + "' --days 0 --report");
}

// A unit's lines in a report, by its name: "unit TAG "NAME" at P: ..." and the lines indented
// under it; empty when no unit has the name.
inline std::string ReportedUnit(std::string const& report, std::string const& tag, std::string const& name)
{
  std::string const head = "\nunit " + tag + " \"" + name + "\" at ";
  size_t const at = report.find(head);
  if (at == std::string::npos)
    return std::string();
  size_t end = report.find('\n', at + 1);
  while (end != std::string::npos && report.compare(end + 1, 2, "  ") == 0)
    end = report.find('\n', end + 1);
  return report.substr(at + 1, end == std::string::npos ? std::string::npos : end - at - 1);
}
} // namespace unitclicks
