#pragma once
// The levels that the land owners of each technology group hold in each table, counted once
// for all countries: a country's modifier gains for every level the land owners of its group
// are ahead of it, and each of the 200 countries asks every month. The count is made again
// after anything it counts changed; whatever changes a level, a country's group, whether a
// country owns land or which countries there are calls Touch.

#include <cstdint>

class CTechnologyGroup;

namespace ResearchSpread
{
void Touch();
// How many times Touch was called: unchanged while no group, land or country changed.
unsigned long long Touches();
// The sum of (L - level) over the land owners of the group whose level L in the table (by
// its position in the table list) is above `level`, wrapping in 32 bits.
uint32_t LevelsAhead(CTechnologyGroup const* group, int table, int level);
} // namespace ResearchSpread
