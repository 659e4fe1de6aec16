#pragma once
// The numbers by which a country knows whether a friendship answer it kept (CCountry::IsFriend)
// still stands. Every change of what such an answer reads takes the next number and marks it
// where it reaches: a status's alliance, dependency, military access or fighting together
// reaches every answer its target gives and every answer about its target; a country's being
// at war the answers it gives; its overlord the answers about it; a status cleared or its cell
// moved, a country cleared or its table of statuses grown, every answer. An answer found under
// a number stands while no mark it falls under is above that number. Every game state shares
// the numbers.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace FriendSerial
{
inline std::uint64_t g_nLast = 1;        // the last number given out
inline std::uint64_t g_nEverything = 1;  // the last change that reached every answer
inline std::vector<std::uint64_t> g_Giving;  // by country index: the last change reaching its answers
inline std::vector<std::uint64_t> g_About;   // by country index: the last change reaching answers about it

inline std::uint64_t Get()
{
  return g_nLast;
}
inline void Touch()
{
  g_nEverything = ++g_nLast;
}

namespace Detail
{
inline void Mark(std::vector<std::uint64_t>& marks, int index)
{
  if (index < 0)
  {
    Touch();
    return;
  }
  auto const at = static_cast<std::size_t>(index);
  if (at >= marks.size())
    marks.resize(at + 64, 0);
  marks[at] = ++g_nLast;
}
inline std::uint64_t MarkOf(std::vector<std::uint64_t> const& marks, int index)
{
  auto const at = static_cast<std::size_t>(index);
  return at < marks.size() ? marks[at] : 0;
}
} // namespace Detail

// The answers the country of the index gives.
inline void TouchGiving(int index)
{
  Detail::Mark(g_Giving, index);
}
// The answers about the country of the index.
inline void TouchAbout(int index)
{
  Detail::Mark(g_About, index);
}
// A status towards the country of the index changed.
inline void TouchTowards(int index)
{
  TouchGiving(index);
  TouchAbout(index);
}
// Whether the answer the first country found about the second under the number still stands
// (both indexes not negative).
inline bool Stands(std::uint64_t found, int giving, int about)
{
  return found >= g_nEverything && found >= Detail::MarkOf(g_Giving, giving) && found >= Detail::MarkOf(g_About, about);
}
} // namespace FriendSerial
