#pragma once
// The serials of the armed forces, one per country: a country's moves on whenever one of its
// sub-units changes strength, kind or hire, a sub-unit joins or leaves one of its units, or a
// unit joins or leaves its list. A total of a country's forces worked out under one value still
// holds while the value stands, whatever the other countries' forces do meanwhile.

#include <cstdint>
#include <vector>

class CForcesSerial
{
public:
  // The serial of the country with the index; never 0, which marks a total never worked out.
  static uint64_t Get(int countryIndex)
  {
    auto const at = static_cast<std::size_t>(countryIndex);
    uint64_t const own = countryIndex >= 0 && at < _Changed.size() ? _Changed[at] : 0;
    return own > _nAll ? own : _nAll;
  }
  // The forces of the country with the index changed; an index that names no country moves
  // every country's serial on.
  static void Advance(int countryIndex)
  {
    auto const at = static_cast<std::size_t>(countryIndex);
    if (countryIndex >= 0 && at < _Changed.size())
      _Changed[at] = ++_nLast;
    else
      AdvanceOther(countryIndex);
  }

private:
  // An index without a place yet, or none.
  static void AdvanceOther(int countryIndex);

  static inline uint64_t _nLast = 1;           // the last serial handed out
  static inline uint64_t _nAll = 1;            // every country's serial is at least this
  static inline std::vector<uint64_t> _Changed; // by country index: its last change, 0 none
};
