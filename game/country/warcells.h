#pragma once
// Finding the wars in a country's relation row. The daily war status and the opponents' "any
// war at all" walk every cell of the row, and few cells hold a war: the cells are read as
// whole words, sixteen at a time, and only a block whose words carry the war bit is looked at
// cell by cell.

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "game/diplomacy/relationrow.h"

namespace WarCells
{
static_assert(sizeof(SRelationCell) == sizeof(std::uint64_t) && std::endian::native == std::endian::little,
              "a cell reads as one little-endian word");

// The war bit where it lies in a cell's word (the bytes past the bits are masked off).
inline constexpr std::uint64_t WAR_IN_WORD = std::uint64_t(SRelationCell::WAR)
                                             << (8 * offsetof(SRelationCell, holdings));
inline constexpr int BLOCK = 16;

// Two cells' words side by side, as one vector register holds them.
typedef std::uint64_t WordPair __attribute__((vector_size(16)));

// The words of BLOCK cells or'ed together.
inline std::uint64_t WordsOf(SRelationCell const* cells)
{
  WordPair any = {0, 0};
  for (int pair = 0; pair < BLOCK / 2; ++pair)
  {
    WordPair words;
    std::memcpy(&words, cells + 2 * pair, sizeof(words));
    any |= words;
  }
  return any[0] | any[1];
}

// The first index from `index` on, below `end`, whose cell holds a war; `end` when none does.
inline int Next(SRelationCell const* cells, int index, int end)
{
  for (; index + BLOCK <= end; index += BLOCK)
    if ((WordsOf(cells + index) & WAR_IN_WORD) != 0)
      break;
  while (index < end && !cells[index].Holds(SRelationCell::WAR))
    ++index;
  return index;
}
} // namespace WarCells
