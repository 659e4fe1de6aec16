#include "game/country/controlledsum.h"

#include <memory>
#include <unordered_map>

#include "game/country/country.h"
#include "game/map/province.h"
#include "game/rules/modifier.h"
#include "game/state/gamestate.h"

namespace
{
// One country's sum. A sum forgotten keeps its set, summed again into the same room: the
// provinces' monthly rebuild forgets every sum each month.
struct SKnown
{
  std::unique_ptr<CModifier> sum;
  bool valid = false;
};

struct SSums
{
  // Sums, by country.
  std::unordered_map<CCountry const*, SKnown> known;
  // The country whose known sum holds the province, by province; none when absent or null (an
  // entry is kept once made, so the monthly rebuild allocates nothing).
  std::unordered_map<CProvince const*, CCountry const*> heldBy;
};

// Never destroyed: provinces and countries left at exit still tell it they are gone.
SSums& Sums()
{
  static SSums& s_Sums = *new SSums;
  return s_Sums;
}

void Forget(SSums& sums, CCountry const* country)
{
  auto const found = sums.known.find(country);
  if (found != sums.known.end())
    found->second.valid = false;
}

// Every controlled province found, in the order of the list.
template <typename TVisit>
void ForEachControlled(CCountry& country, TVisit visit)
{
  CCurrentGameState const* state = CCurrentGameState::GetInstance();
  if (state == nullptr)
    return;
  for (int id : country.GetControlledProvinces())
    if (CProvince const* province = id >= 0 && id < state->GetMaxNumberOfProvinces() ? state->GetProvince(id) : nullptr)
      visit(*province);
}
} // namespace

CModifier const& ControlledSum::Of(CCountry& country)
{
  SSums& sums = Sums();
  SKnown& known = sums.known[&country];
  if (known.valid)
    return *known.sum;
  if (known.sum == nullptr)
    known.sum = std::make_unique<CModifier>();
  CModifier& sum = *known.sum;
  sum.Clear();
  ForEachControlled(country, [&](CProvince const& province) {
    sum += province.GetModifier();
    // A province listed by two countries (the lists disagree for a while) is held by one
    // known sum at a time: the other is summed again when asked.
    CCountry const*& holder = sums.heldBy[&province];
    if (holder != nullptr && holder != &country)
      Forget(sums, holder);
    holder = &country;
  });
  known.valid = true;
  return sum;
}

CModifier ControlledSum::Fresh(CCountry& country)
{
  CModifier sum;
  ForEachControlled(country, [&](CProvince const& province) { sum += province.GetModifier(); });
  return sum;
}

void ControlledSum::ProvinceChanged(CProvince const& province)
{
  SSums& sums = Sums();
  auto const held = sums.heldBy.find(&province);
  if (held == sums.heldBy.end() || held->second == nullptr)
    return;
  Forget(sums, held->second);
  held->second = nullptr;
}

void ControlledSum::ListChanged(CCountry const& country)
{
  Forget(Sums(), &country);
}

void ControlledSum::ForgetAll()
{
  SSums& sums = Sums();
  sums.known.clear();
  sums.heldBy.clear();
}
