#include "game/country/controlledsum.h"

#include <memory>
#include <unordered_map>

#include "game/country/country.h"
#include "game/map/province.h"
#include "game/rules/modifier.h"
#include "game/state/gamestate.h"

namespace
{
struct SSums
{
  // Known sums, by country.
  std::unordered_map<CCountry const*, std::unique_ptr<CModifier>> known;
  // The country whose known sum holds the province, by province; none when absent.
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
  sums.known.erase(country);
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
  std::unique_ptr<CModifier>& sum = sums.known[&country];
  if (sum != nullptr)
    return *sum;
  auto made = std::make_unique<CModifier>();
  ForEachControlled(country, [&](CProvince const& province) {
    *made += province.GetModifier();
    // A province listed by two countries (the lists disagree for a while) is held by one
    // known sum at a time: the other is summed again when asked.
    CCountry const*& holder = sums.heldBy[&province];
    if (holder != nullptr && holder != &country)
      Forget(sums, holder);
    holder = &country;
  });
  // Forgetting other countries left this entry where it was.
  sum = std::move(made);
  return *sum;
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
  if (held == sums.heldBy.end())
    return;
  Forget(sums, held->second);
  sums.heldBy.erase(held);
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
