#pragma once
// Points of the setup page's map to click: each inside a patch of one land colour, so inside one
// country's province, found from a screenshot of the game's window.
#include <algorithm>
#include <cstdlib>
#include <map>
#include <utility>
#include <vector>

#include "tests/game/app/gamerun.h"

namespace landpatches
{
using gamerun::SScreenshot;

struct SPatch
{
  int x = -1, y = -1;
};

// The setup page covers the window right of this column.
constexpr int kSetupLeft = 612;

// A point of the window's map left of the setup page inside a patch of one land colour (no
// water blue, no border), for each of the patch colours found, the largest first.
inline std::vector<SPatch> LandPatches(SScreenshot const& shot)
{
  std::map<int, std::pair<int, SPatch>> found;  // colour: pixels, a point
  constexpr int kStep = 8, kRadius = 12;
  for (int y = 60; y + kRadius < 560; y += kStep)
    for (int x = kRadius; x + kRadius < kSetupLeft; x += kStep)
    {
      int const* p = &shot.rgb[(size_t(y) * shot.width + x) * 3];
      bool const water = p[2] > p[0] + 40 && p[2] > p[1] + 20;
      if ((p[0] <= 24 && p[1] <= 24 && p[2] <= 24) || water)
        continue;
      bool uniform = true;
      for (int dy = -kRadius; dy <= kRadius && uniform; dy += 4)
        for (int dx = -kRadius; dx <= kRadius && uniform; dx += 4)
        {
          int const* q = &shot.rgb[(size_t(y + dy) * shot.width + x + dx) * 3];
          uniform = std::abs(q[0] - p[0]) <= 10 && std::abs(q[1] - p[1]) <= 10 && std::abs(q[2] - p[2]) <= 10;
        }
      if (!uniform)
        continue;
      auto& entry = found[(p[0] / 16) * 256 + (p[1] / 16) * 16 + p[2] / 16];
      if (entry.first++ == 0)
        entry.second = {x, y};
    }
  std::vector<std::pair<int, SPatch>> patches;
  for (auto const& [colour, entry] : found)
    patches.push_back(entry);
  std::sort(patches.begin(), patches.end(), [](auto const& a, auto const& b) { return a.first > b.first; });
  std::vector<SPatch> points;
  for (auto const& patch : patches)
    points.push_back(patch.second);
  return points;
}
} // namespace landpatches
