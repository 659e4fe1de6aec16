/*
 * Compares countries and reads simple figures from them. Missing data still gives a definite
 * answer: an unset religion, culture, government or capital makes the comparison false. Most
 * questions need just the countries passed in, but HasCommonNeighbour and IsComputerControlled
 * also ask the current game state.
 */
#include "game/diplomacy/diplomaticrules.h"

#include "game/country/country.h"
#include "game/country/monarch.h"
#include "game/map/province.h"
#include "game/rules/culture.h"
#include "game/rules/religion.h"
#include "game/state/gamestate.h"

bool SameReligion(CCountry const& a, CCountry const& b)
{
  // One null test is enough: if only b has no religion the pointers differ, and if neither has one
  // the first test fails.
  return a.GetReligion() != nullptr && a.GetReligion() == b.GetReligion();
}

bool SameReligionGroup(CCountry const& a, CCountry const& b)
{
  // Both sides are tested because GetGroup is called on each.
  return a.GetReligion() != nullptr && b.GetReligion() != nullptr && a.GetReligion()->GetGroup() == b.GetReligion()->GetGroup();
}

bool SamePrimaryCulture(CCountry const& a, CCountry const& b)
{
  return a.GetPrimaryCulture() != nullptr && a.GetPrimaryCulture() == b.GetPrimaryCulture();
}

bool SameCultureGroup(CCountry const& a, CCountry const& b)
{
  return a.GetPrimaryCulture() != nullptr && b.GetPrimaryCulture() != nullptr &&
         a.GetPrimaryCulture()->GetGroup() == b.GetPrimaryCulture()->GetGroup();
}

bool SameGovernment(CCountry const& a, CCountry const& b)
{
  return a.GetGovernment() != nullptr && a.GetGovernment() == b.GetGovernment();
}

bool CapitalsOnDifferentContinents(CCountry const& a, CCountry const& b)
{
  CProvince const* one = a.GetCapitalLocation();
  CProvince const* two = b.GetCapitalLocation();
  return one != nullptr && two != nullptr && one->GetContinent() != two->GetContinent();
}

bool HasCommonNeighbour(CCountry const& a, CCountry const& b)
{
  CCurrentGameState const& state = CCurrentGameState::AccessInstance();
  // Index 0 is left out, empty slots are passed over, and the scan stops at the first match.
  for (int index = 1; index < state.GetMaxNumberOfCountries(); ++index)
    if (CCountry const* country = state.GetCountryAt(index))
      if (country->IsNeighbour(a.GetTag()) && country->IsNeighbour(b.GetTag()))
        return true;
  return false;
}

int OwnedCount(CCountry& country)
{
  return country.GetOwnedProvinces().GetSize();
}

bool IsComputerControlled(CCountryTag const& tag)
{
  return CCurrentGameState::AccessInstance().IsControllerAI(tag);
}

int DiplomaticSkill(CCountry const& country)
{
  return country.GetCurrentMonarch() != nullptr ? country.GetCurrentMonarch()->GetDiplomaticSkill() : 0;
}
