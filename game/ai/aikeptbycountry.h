#pragma once
// The records the opponents keep one per country, by the tag's index: the table grows as a
// higher index asks for its record.

#include <cstddef>
#include <vector>

#include "game/country/countrytag.h"

// The tag's record; null for a tag without an index.
template <class Record>
Record* KeptForCountry(std::vector<Record>& records, CCountryTag const& tag)
{
  int const index = tag.GetIndex();
  if (index < 0)
    return nullptr;
  auto const at = static_cast<std::size_t>(index);
  if (at >= records.size())
    records.resize(at + 1);
  return &records[at];
}
