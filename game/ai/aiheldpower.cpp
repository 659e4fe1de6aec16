/*
 * Answers from a table by country index in which each power carries the serial of the hold it was
 * read in; a later hold's serial no longer matches, so stale entries are replaced on demand and
 * never cleared.
 */
#include "game/ai/aiheldpower.h"

#include <cstdint>
#include <vector>

#include "game/country/country.h"
#include "game/state/qrvai.h"

namespace
{
struct SHeldPowers
{
  std::vector<uint64_t> holds; // per country index: the hold its power was read in, 0 none
  std::vector<CFixedPoint> powers;
};
} // namespace

CFixedPoint HeldMilitaryPower(CCountry& country)
{
  int const index = country.GetTag().GetIndex();
  // A negative index has no slot in the table, so it is read live too.
  if (!CQRVAI::IsHoldingOrders() || index < 0)
    return country.GetMilitaryPower();
  static SHeldPowers held;
  auto const at = static_cast<std::size_t>(index);
  if (at >= held.holds.size())
  {
    held.holds.resize(at + 1, 0);
    held.powers.resize(at + 1);
  }
  uint64_t const hold = CQRVAI::GetHoldSerial();
  if (held.holds[at] != hold)
  {
    held.powers[at] = country.GetMilitaryPower();
    held.holds[at] = hold;
  }
  return held.powers[at];
}
