#pragma once
// A number that moves on with every change of who stands where among the countries: which
// record the country database holds at each index, the tag each record carries, and which
// controller (a player or the computer) the game state gives each country. Whoever keeps what
// it read of these with the number it saw then knows that nothing of it changed while the
// number stands. Every database and game state share the one number.

#include <cstdint>

namespace ControlSerial
{
inline std::uint64_t g_nSerial = 0;

inline void Touch()
{
  ++g_nSerial;
}
inline std::uint64_t Get()
{
  return g_nSerial;
}
} // namespace ControlSerial
