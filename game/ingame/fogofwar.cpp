/*
 * Works out which provinces the player sees, when an autosave is due, and which tax texts rise
 * over the map. Compute only builds a table, one byte per province with 1 for fog, and Apply
 * writes it into the provinces. The tax texts read the fog flag the provinces hold at that moment,
 * so they reflect the last Apply. The autosave functions depend on their arguments alone and
 * change nothing.
 */
#include "game/ingame/fogofwar.h"

#include <cstdio>

#include "game/country/country.h"
#include "game/country/countrydatabase.h"
#include "game/diplomacy/diplomacystatus.h"
#include "game/map/province.h"
#include "game/map/provincetemplate.h"
#include "game/military/unit.h"
#include "game/rules/modifiertypes.h"
#include "game/state/gamestate.h"
#include "game/state/qrvdate.h"

namespace
{
// A direct tax at or below this is not worth a text.
constexpr float MIN_DIRECT_TAX = 0.0001f;
constexpr int MONTHS = 12;

void Clear(std::vector<uint8_t>& fog, int id)
{
  // Ids outside the table are ignored, so neighbour ids need no check by the caller. The sign is
  // tested before the cast, which would turn -1 into a huge index.
  if (id >= 0 && static_cast<size_t>(id) < fog.size())
    fog[static_cast<size_t>(id)] = 0;
}

void ClearWithNeighbours(std::vector<uint8_t>& fog, CProvinceTemplate const* place, int id)
{
  Clear(fog, id);
  // Reaches one step only: the neighbours' own neighbours stay as they are. Without a template
  // just the province itself is cleared.
  if (place != nullptr)
    for (int i = 0; i < place->GetNumberOfAdjacencies(); ++i)
      Clear(fog, place->GetNeighbour(i));
}

// The relations that let the player see a foreign province, in the order they are asked.
bool SeesInto(CCountry const& player, CProvince const& province)
{
  // Null when the owner is no country or the player has no relation with it, so the tests below
  // check the pointer first.
  CDiplomacyStatus const* owner = province.GetOwner().IsCountry() ? player.GetRelation(province.GetOwner()) : nullptr;
  CDiplomacyStatus const* controller =
      province.GetController().IsCountry() ? player.GetRelation(province.GetController()) : nullptr;
  if (owner != nullptr && owner->IsFightingWarTogether())
    return true;
  if (controller != nullptr && controller->IsFightingWarTogether())
    return true;
  // Alliance, union and vassalage count for the owner alone. A stranger's province held by an ally
  // is seen only if that ally fights a war together with the player.
  if (owner != nullptr && (owner->HasAlliance() || owner->HasUnion() || owner->IsLesserInVassal()))
    return true;
  CCountryTag const coloniser = province.GetCurrentColoniser();
  return coloniser.IsCountry() && coloniser == player.GetTag();
}

CString PlusOneDecimal(float value)
{
  // The largest float has 39 digits before the point, so even with signs, one decimal and the
  // terminator it fits in 48.
  char text[48];
  std::snprintf(text, sizeof text, "+%.1f", static_cast<double>(value));
  return CString(text);
}

CCountry* CountryOf(CCountryTag const& tag)
{
  return tag.IsCountry() && CCountryDataBase::AccessInstance() != nullptr
             ? CCountryDataBase::AccessInstance()->FindCountry(tag.GetIndex())
             : nullptr;
}

// The player's own provinces that it controls and does not see under fog.
template <class Text>
FogOfWar::TTaxTexts TaxTexts(CCountryTag const& player, Text text)
{
  FogOfWar::TTaxTexts texts;
  CCurrentGameState const* state = CCurrentGameState::GetInstance();
  CCountry* country = CountryOf(player);
  if (state == nullptr || country == nullptr)
    return texts;
  for (int id : country->GetOwnedProvinces())
  {
    CProvince const* province = state->GetProvince(id);
    // An occupied province is left out although the player still owns it.
    if (province == nullptr || province->HasFOW() || province->GetController() != player)
      continue;
    CString line;
    if (text(*province, line))
      texts.emplace_back(id, line);
  }
  return texts;
}
}  // namespace

std::vector<uint8_t> FogOfWar::Compute(CCountryTag const& player)
{
  CCurrentGameState const* state = CCurrentGameState::GetInstance();
  int const count = state != nullptr ? state->GetMaxNumberOfProvinces() : 0;
  // Everything starts under fog and the passes below only clear, so their order does not matter.
  // An unknown player country gets the table fully fogged.
  std::vector<uint8_t> fog(static_cast<size_t>(count), 1);
  CCountry const* country = CountryOf(player);
  if (country == nullptr)
    return fog;
  for (int id = 0; id < count; ++id)
  {
    CProvince const* province = state->GetProvince(id);
    if (province == nullptr)
      continue;
    // The player's own or controlled provinces clear their neighbours too; a province seen through
    // a relation clears only itself.
    if (province->GetOwner() == player || province->GetController() == player)
      ClearWithNeighbours(fog, province->GetTemplate(), id);
    else if (SeesInto(*country, *province))
      Clear(fog, id);
  }
  // The second pass goes by units. The database exists here, since the player's country was found
  // in it.
  CCountryDataBase const* countries = CCountryDataBase::AccessInstance();
  for (int index = 0; index < countries->GetNumberOfCountries(); ++index)
  {
    CCountryTag const tag = countries->IDToTag(index);
    CCountry const* other = CountryOf(tag);
    if (other == nullptr)
      continue;
    // The player's own units skip the relation test; for other countries only an alliance counts,
    // not a shared war or a union.
    if (tag != player)
    {
      CDiplomacyStatus const* relation = other->GetRelation(player);
      if (relation == nullptr || !relation->HasAlliance())
        continue;
    }
    for (CUnit const* unit : *other->GetUnits())
      if (CProvince const* location = unit != nullptr ? unit->GetLocation() : nullptr)
        ClearWithNeighbours(fog, location->GetTemplate(), location->GetID());
  }
  return fog;
}

void FogOfWar::Apply(CCountryTag const& player)
{
  CCurrentGameState const* state = CCurrentGameState::GetInstance();
  if (state == nullptr)
    return;
  int const count = state->GetMaxNumberOfProvinces();
  // With fog switched off every province is cleared, discovered or not.
  if (!CProvince::s_bFOW)
  {
    for (int id = 0; id < count; ++id)
      if (CProvince* province = state->GetProvince(id))
        province->FOW(false);
    return;
  }
  std::vector<uint8_t> const fog = Compute(player);
  for (int id = 0; id < count; ++id)
  {
    CProvince* province = state->GetProvince(id);
    // Undiscovered provinces are skipped and keep the flag they had.
    if (province == nullptr || !province->IsDiscovered(player))
      continue;
    bool const fogged = fog[static_cast<size_t>(id)] != 0;
    if (province->HasFOW() != fogged)
      province->FOW(fogged);
  }
}

bool FogOfWar::IsAutosaveDue(CSettings::AUTOSAVE interval, CQRVDate const& date)
{
  // Months count from 0, so 0 and 6 are the two half-year turns. The date is tested by month and
  // not by day, so the caller must ask once a month, as OnMonthlyUpdate does.
  int const month = date.GetMonthOfYear();
  switch (interval)
  {
  case CSettings::MONTHLY:
    return true;
  case CSettings::HALFYEAR:
    return month == 0 || month == 6;
  case CSettings::YEARLY:
    return month == 0;
  case CSettings::FIVE_YEAR:
    // Whole years are counted as 365 days: day 511000 gives 1400, divisible by 5, and a save is
    // due; day 511365 gives 1401 and none is.
    return month == 0 && (date.GetJulianDay() / 365) % 5 == 0;
  default:
    return false;
  }
}

FogOfWar::EAutosave FogOfWar::AutosaveAction(bool due, bool tutorial, bool multiplayer, bool hosting)
{
  if (!due || tutorial)
    return EAutosave::NONE;
  // Only the host acts in multiplayer, because its command reaches every machine; a client that
  // acted too would double the request.
  if (multiplayer)
    return hosting ? EAutosave::POST_COMMAND : EAutosave::NONE;
  return EAutosave::SET_FLAG;
}

FogOfWar::TTaxTexts FogOfWar::MonthlyTaxTexts(CCountryTag const& player)
{
  return TaxTexts(player, [](CProvince const& province, CString& text) {
    // The yearly income is split over the months: 6.0 becomes "+0.5". No province is dropped for a
    // small amount, so 0 shows as "+0.0".
    text = PlusOneDecimal(province.GetCurrentTaxIncome().Get() / static_cast<float>(MONTHS));
    return true;
  });
}

FogOfWar::TTaxTexts FogOfWar::YearlyTaxTexts(CCountryTag const& player)
{
  return TaxTexts(player, [](CProvince const& province, CString& text) {
    float const value = province.GetCurrentTaxIncome().Get() *
                        province.GetModifier().GetValue(MT_direct_tax_percentage).Get();
    // Written as a negated comparison so that a NaN is dropped as well. An income of 12 at a
    // modifier of 0.25 gives 3 and the text "+3.0".
    if (!(value > MIN_DIRECT_TAX))
      return false;
    text = PlusOneDecimal(value);
    return true;
  });
}
