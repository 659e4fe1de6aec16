#include "tools/flaggen/flaggen.h"

#include <algorithm>
#include <cstdlib>

namespace flaggen
{
namespace
{
uint32_t Hash(std::string_view tag, Rgb colour, uint32_t salt)
{
  uint32_t h = 2166136261u ^ salt * 0x9E3779B9u;
  for (char c : tag)
    h = (h ^ uint8_t(c)) * 16777619u;
  for (uint8_t c : colour)
    h = (h ^ c) * 16777619u;
  // A final mix so that neighbouring tags reach different designs.
  h ^= h >> 15, h *= 0x2C1B3C6Du, h ^= h >> 12, h *= 0x297A2D39u, h ^= h >> 15;
  return h;
}

// The heraldic tinctures a flag's other colours come from.
constexpr Rgb TINCTURES[] = {{245, 245, 240}, {235, 190, 40}, {25, 25, 30},  {190, 30, 40},
                             {30, 60, 160},   {20, 120, 50},  {120, 30, 110}, {230, 120, 20}};
constexpr int TINCTURE_COUNT = int(sizeof(TINCTURES) / sizeof(TINCTURES[0]));

int Distance(Rgb a, Rgb b)
{
  return std::abs(a[0] - b[0]) + std::abs(a[1] - b[1]) + std::abs(a[2] - b[2]);
}

// The first tincture from `start` on that stands out from every colour already on the flag.
Rgb Contrasting(uint32_t start, std::vector<Rgb> const& used)
{
  Rgb best = TINCTURES[start % TINCTURE_COUNT];
  int bestDistance = -1;
  for (int i = 0; i < TINCTURE_COUNT; ++i)
  {
    Rgb const candidate = TINCTURES[(start + uint32_t(i)) % TINCTURE_COUNT];
    int nearest = 1 << 30;
    for (Rgb const& u : used)
      nearest = std::min(nearest, Distance(candidate, u));
    if (nearest >= 180)
      return candidate;
    if (nearest > bestDistance)
      best = candidate, bestDistance = nearest;
  }
  return best;
}

enum class EDivision { HorizontalTiers, VerticalTiers, Cross, Saltire, Canton, Bordure, Count };
enum class ECharge { None, Disc, Lozenge, Star, Count };

// Which colour the division gives texel (x, y): 0 the country's, 1 the second. Every division
// keeps the middle of the flag in the country's colour, where small shields show it.
int Division(EDivision division, int x, int y)
{
  int const half = 3;
  switch (division)
  {
  case EDivision::HorizontalTiers: return y * 3 / SIZE != 1;
  case EDivision::VerticalTiers: return x * 3 / SIZE != 1;
  case EDivision::Cross: return std::abs(2 * x + 1 - SIZE) <= 2 * half || std::abs(2 * y + 1 - SIZE) <= 2 * half;
  case EDivision::Saltire: return std::abs(x - y) <= half || std::abs(x + y + 1 - SIZE) <= half;
  case EDivision::Canton: return x < SIZE * 7 / 16 && y < SIZE * 7 / 16;
  case EDivision::Bordure: return x < 4 || y < 4 || x >= SIZE - 4 || y >= SIZE - 4;
  case EDivision::Count: break;
  }
  return 0;
}

// Whether texel (x, y) lies on the charge centred at (cx, cy) with radius r.
bool OnCharge(ECharge charge, int x, int y, int cx, int cy, int r)
{
  int const dx = 2 * x + 1 - 2 * cx, dy = 2 * y + 1 - 2 * cy, r2 = 2 * r;
  switch (charge)
  {
  case ECharge::Disc: return dx * dx + dy * dy <= r2 * r2;
  case ECharge::Lozenge: return std::abs(dx) + std::abs(dy) <= r2;
  case ECharge::Star:
  {
    // Four points: a thin lozenge along each axis over a small disc.
    int const ax = std::abs(dx), ay = std::abs(dy);
    return ax * 3 + ay * 3 / 4 <= r2 * 3 / 2 || ay * 3 + ax * 3 / 4 <= r2 * 3 / 2 || ax * ax + ay * ay <= r2 * r2 / 4;
  }
  case ECharge::None:
  case ECharge::Count: break;
  }
  return false;
}
}

Pixels Draw(std::string_view tag, Rgb colour, uint32_t salt)
{
  uint32_t const h = Hash(tag, colour, salt);
  auto const division = EDivision(h % uint32_t(EDivision::Count));
  auto const charge = ECharge((h >> 4) % uint32_t(ECharge::Count));
  Rgb const second = Contrasting(h >> 12, {colour});
  Rgb const third = Contrasting(h >> 20, {colour, second});
  // On a cross or a saltire the charge covers the crossing in the country's colour; on the
  // other divisions it sits in the upper hoist in the third colour.
  bool const onCrossing = division == EDivision::Cross || division == EDivision::Saltire;
  int const at = division == EDivision::Bordure ? 10 : 7;
  int const cx = onCrossing ? SIZE / 2 : at, cy = onCrossing ? SIZE / 2 : at, radius = onCrossing ? 7 : 4;
  Rgb const chargeColour = onCrossing ? colour : third;
  Pixels pixels;
  pixels.reserve(SIZE * SIZE * 4);
  for (int y = 0; y < SIZE; ++y)
    for (int x = 0; x < SIZE; ++x)
    {
      Rgb texel = Division(division, x, y) ? second : colour;
      if (OnCharge(charge, x, y, cx, cy, radius))
        texel = chargeColour;
      pixels.insert(pixels.end(), {texel[0], texel[1], texel[2], 255});
    }
  return pixels;
}

std::vector<uint8_t> Tga(Pixels const& pixels)
{
  std::vector<uint8_t> out = {0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, uint8_t(SIZE), 0, uint8_t(SIZE), 0, 32, 0x28};
  for (std::size_t i = 0; i + 3 < pixels.size(); i += 4)
    out.insert(out.end(), {pixels[i + 2], pixels[i + 1], pixels[i], pixels[i + 3]});
  return out;
}

Pixels CFlagSet::Make(std::string_view tag, Rgb colour)
{
  for (uint32_t salt = 0;; ++salt)
  {
    Pixels pixels = Draw(tag, colour, salt);
    if (m_made.insert(pixels).second)
      return pixels;
  }
}
}
