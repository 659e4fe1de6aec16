#pragma once
// What the window tests of the request icons and reply dialogs share: the icons' places as
// --positions prints them, pixels of textures and flags to look for on a screenshot, and real
// clicks (xdotool) on the game's window.
#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <map>
#include <sstream>
#include <string>

#include "tests/game/app/gamerun.h"

namespace requestrun
{
using namespace gamerun;

using SPlace = SWidgetPlace;

// "request icon KIND TAG X Y W H" lines of --positions, the latest place of each "KIND TAG".
inline std::map<std::string, SPlace> Icons(std::string const& output)
{
  std::map<std::string, SPlace> icons;
  for (std::string const& line : LinesAfter(output, "request icon "))
  {
    std::istringstream in(line);
    std::string kind, tag;
    SPlace place;
    in >> kind >> tag >> place.x >> place.y >> place.w >> place.h;
    icons[kind + " " + tag] = place;
  }
  return icons;
}

// A 32-bit top-down TGA's pixel.
inline std::array<int, 3> TexturePixel(fs::path const& file, int x, int y)
{
  std::string const bytes = ReadAll(file);
  if (bytes.size() < 18)
    return {-1, -1, -1};
  auto byte = [&](size_t at) { return int(uint8_t(bytes[at])); };
  int const width = byte(12) | byte(13) << 8, step = byte(16) / 8;
  size_t const at = 18 + byte(0) + (size_t(y) * width + x) * step;
  return at + 2 < bytes.size() ? std::array<int, 3>{byte(at + 2), byte(at + 1), byte(at)} : std::array<int, 3>{-1, -1, -1};
}

inline std::array<int, 3> FlagColour(fs::path const& data, std::string const& tag)
{
  fs::path const file = data / "gfx" / "flags" / (tag + ".tga");
  std::string const bytes = ReadAll(file);
  if (bytes.size() < 18)
    return {-1, -1, -1};
  int const width = uint8_t(bytes[12]) | uint8_t(bytes[13]) << 8, height = uint8_t(bytes[14]) | uint8_t(bytes[15]) << 8;
  return TexturePixel(file, width / 2, height / 2);
}

inline bool Near(SScreenshot const& shot, int x, int y, std::array<int, 3> const& colour)
{
  if (x < 0 || y < 0 || x >= shot.width || y >= shot.height)
    return false;
  int const* p = &shot.rgb[(size_t(y) * shot.width + x) * 3];
  return std::abs(p[0] - colour[0]) <= 12 && std::abs(p[1] - colour[1]) <= 12 && std::abs(p[2] - colour[2]) <= 12;
}

// Whether any pixel of the box shows the colour.
inline bool ShowsIn(SScreenshot const& shot, int left, int top, int width, int height, std::array<int, 3> const& colour)
{
  for (int y = top; y < top + height; ++y)
    for (int x = left; x < left + width; ++x)
      if (Near(shot, x, y, colour))
        return true;
  return false;
}

inline void X(std::string const& commands)
{
  std::string const line = kGameWindowId + commands;
  ASSERT_EQ(std::system(line.c_str()), 0) << line;
}

inline void ClickAt(SPlace const& place, int button)
{
  X("xdotool mousemove --window $id " + std::to_string(place.x + place.w / 2) + " " +
    std::to_string(place.y + place.h / 2) + " && sleep 0.3 && xdotool click " + std::to_string(button) +
    " && sleep 0.3 && xdotool mousemove --window $id 900 40");
}

inline int Count(std::string const& text, std::string const& part)
{
  int count = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
    ++count;
  return count;
}
} // namespace requestrun
