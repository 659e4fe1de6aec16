// Country flags drawn from a country's colour and tag: a field in the country's colour divided
// by tiers, a cross or a saltire, with a charge, the same pixels for the same tag and colour.
#pragma once

#include <array>
#include <cstdint>
#include <set>
#include <string_view>
#include <vector>

namespace flaggen
{
inline constexpr int SIZE = 32;

using Rgb = std::array<uint8_t, 3>;
// SIZE x SIZE texels, top row first, red, green, blue and alpha each.
using Pixels = std::vector<uint8_t>;

// The flag of a tag in a colour; a different salt draws another design for the same pair.
Pixels Draw(std::string_view tag, Rgb colour, uint32_t salt = 0);

// The pixels as a 32-bit true-colour TGA file, top row first, as the game's flag files are.
std::vector<uint8_t> Tga(Pixels const& pixels);

// Flags of one world: each one differs from every flag made before it, by trying the next salt
// until it does; the same sequence of calls gives the same flags.
class CFlagSet
{
public:
  Pixels Make(std::string_view tag, Rgb colour);

private:
  std::set<Pixels> m_made;
};
}
