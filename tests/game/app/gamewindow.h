#pragma once
// Real input to the game's window on the virtual display (xdotool) and its pixels: where the
// window stands, the window's part of a screenshot, clicks, drags and colour shares. Shared by
// the window tests of the program.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>

#include "tests/game/app/gamerun.h"

namespace gamerun
{
struct SColour
{
  int r, g, b;
};
struct SPlace
{
  int x, y;
};

// A panel's ground as its sprite file draws it (inside the panel's 4-pixel frame).
inline SColour PanelColour(std::string const& sprite)
{
  std::array<int, 3> const c = PanelGround(sprite);
  return {c[0], c[1], c[2]};
}

// The share of the rectangle's pixels within 12 of the colour in every channel.
inline double Share(SScreenshot const& shot, int left, int top, int right, int bottom, SColour c)
{
  int inside = 0, total = 0;
  for (int y = top; y < bottom && y < shot.height; ++y)
    for (int x = left; x < right && x < shot.width; ++x)
    {
      int const* p = &shot.rgb[(size_t(y) * shot.width + x) * 3];
      ++total;
      inside += std::abs(p[0] - c.r) <= 12 && std::abs(p[1] - c.g) <= 12 && std::abs(p[2] - c.b) <= 12;
    }
  return total > 0 ? double(inside) / total : 0.0;
}

// The game window's top-left corner on the display; (-1, -1) when there is none.
inline SPlace WindowPlace()
{
  SPlace place{-1, -1};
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

// The window's part of a screenshot of the display; empty when the window is not inside it.
inline SScreenshot Window(SScreenshot const& display, SPlace at, int width = 1024, int height = 768)
{
  SScreenshot window;
  window.width = width;
  window.height = height;
  if (at.x < 0 || display.width < at.x + width || display.height < at.y + height)
    return window;
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
      for (int c = 0; c < 3; ++c)
        window.rgb.push_back(display.rgb[(size_t(y + at.y) * display.width + x + at.x) * 3 + c]);
  return window;
}

// A click at a window point (press and release apart, so that a slow frame sees both).
inline bool Click(int x, int y)
{
  std::string const command = kGameWindowId + "xdotool mousemove --window $id " +
                              std::to_string(x) + " " + std::to_string(y) +
                              " && sleep 0.5 && xdotool mousedown 1 && sleep 0.3 && xdotool mouseup 1";
  return std::system(command.c_str()) == 0;
}

// Clicks until the game's output holds the text (a loaded machine may drop a click between
// frames); false after three tries.
inline bool ClickUntil(CGameRun& game, int x, int y, std::string const& text)
{
  for (int attempt = 0; attempt < 3; ++attempt)
  {
    Click(x, y);
    if (game.WaitFor(text, 30))
      return true;
  }
  return false;
}

// The left button pressed at one window point, the mouse moved to the other in steps, released.
inline bool Drag(int fromX, int fromY, int toX, int toY)
{
  std::string command = kGameWindowId + "xdotool mousemove --window $id " +
                        std::to_string(fromX) + " " + std::to_string(fromY) + " && sleep 0.5 && xdotool mousedown 1";
  for (int step = 1; step <= 8; ++step)
    command += " && sleep 0.15 && xdotool mousemove --window $id " +
               std::to_string(fromX + (toX - fromX) * step / 8) + " " +
               std::to_string(fromY + (toY - fromY) * step / 8);
  command += " && sleep 0.5 && xdotool mouseup 1";
  return std::system(command.c_str()) == 0;
}

inline bool Keys(std::string const& keys)
{
  std::string const command = kGameWindowId + "xdotool key --window $id " + keys;
  return std::system(command.c_str()) == 0;
}

// The mouse away from every widget, so that no button shows its mouse-over frame.
inline bool MouseAway()
{
  return std::system((kGameWindowId + "xdotool mousemove --window $id 900 60").c_str()) == 0;
}

inline int Count(std::string const& text, std::string const& what)
{
  int count = 0;
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
    ++count;
  return count;
}
} // namespace gamerun
