#pragma once
// What the window tests of the running game share: the positions the program prints with
// --positions, real X input through xdotool on the game's window, its place on the display,
// its pixels out of a screenshot and waits on its output.
#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <cstdio>
#include <map>
#include <string>
#include <thread>

#include "tests/game/app/gamerun.h"

namespace gamewindow
{
using namespace gamerun;

struct SPoint
{
  int x = -1, y = -1;
};

// "unit ID X Y" / "province ID X Y" lines of --positions.
inline std::map<int, SPoint> Positions(std::string const& output, std::string const& kind)
{
  std::map<int, SPoint> positions;
  for (std::string const& line : LinesAfter(output, kind + " "))
  {
    int id = 0;
    SPoint at;
    if (std::sscanf(line.c_str(), "%d %d %d", &id, &at.x, &at.y) == 3)
      positions[id] = at;
  }
  return positions;
}

inline std::string At(SPoint at)
{
  return std::to_string(at.x) + " " + std::to_string(at.y);
}

// Runs xdotool commands over the game's window ($id).
inline void X(std::string const& commands)
{
  std::string const line = kGameWindowId + commands + " && sleep 0.4";
  ASSERT_EQ(std::system(line.c_str()), 0) << line;
}

// Runs xdotool commands over the window of the game's process ($id), raised over the others.
inline void XOn(CGameRun& game, std::string const& commands)
{
  std::string const line = "id=$(xdotool search --pid " + std::to_string(game.pid) +
                           " | tail -n1) && xdotool windowraise $id && xdotool windowfocus $id && sleep 0.5 && " + commands + " && sleep 0.4";
  ASSERT_EQ(std::system(line.c_str()), 0) << line;
}

inline SPoint WindowPlace()
{
  SPoint place;
  FILE* pipe = popen("xdotool search --sync --name '^QRV$' getwindowgeometry --shell 2>/dev/null", "r");
  if (pipe == nullptr)
    return place;
  char line[128];
  while (std::fgets(line, sizeof line, pipe) != nullptr)
  {
    std::sscanf(line, "X=%d", &place.x);
    std::sscanf(line, "Y=%d", &place.y);
  }
  pclose(pipe);
  return place;
}

// A pixel of the game window out of the display's screenshot.
inline std::array<int, 3> Pixel(SScreenshot const& shot, SPoint window, int x, int y)
{
  int const* p = &shot.rgb[(size_t(y + window.y) * shot.width + x + window.x) * 3];
  return {p[0], p[1], p[2]};
}

// Pixels of the 1024 x 768 game window within `radius` of the point (a square) that pass the test.
template <class F>
int CountAround(SScreenshot const& shot, SPoint window, SPoint at, int radius, F const& holds)
{
  int count = 0;
  for (int y = at.y - radius; y <= at.y + radius; ++y)
    for (int x = at.x - radius; x <= at.x + radius; ++x)
      if (x >= 0 && y >= 0 && x < 1024 && y < 768)
        count += holds(Pixel(shot, window, x, y)) ? 1 : 0;
  return count;
}

// Waits until the output past the mark holds the text.
inline bool WaitPast(CGameRun& game, size_t mark, std::string const& text, int seconds = 60)
{
  return game.WaitPast(mark, text, seconds);
}

inline size_t Count(std::string const& text, std::string const& line)
{
  size_t count = 0;
  for (size_t at = text.find(line); at != std::string::npos; at = text.find(line, at + 1))
    ++count;
  return count;
}
} // namespace gamewindow
