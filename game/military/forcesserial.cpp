#include "game/military/forcesserial.h"

namespace
{
// Far above any country list: an index past it is no country's and moves every serial on.
constexpr int MAX_COUNTRY_INDEX = 1 << 16;
} // namespace

void CForcesSerial::AdvanceOther(int countryIndex)
{
  ++_nLast;
  if (countryIndex < 0 || countryIndex > MAX_COUNTRY_INDEX)
  {
    _nAll = _nLast;
    return;
  }
  auto const at = static_cast<std::size_t>(countryIndex);
  if (at >= _Changed.size())
    _Changed.resize(at + 1, 0);
  _Changed[at] = _nLast;
}
