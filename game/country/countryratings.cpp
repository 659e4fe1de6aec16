// The set-up screen's four ratings of a country (1 to 6, by how many landed countries beat its
// raw value) and its rank by prestige. All of it only reads.
#include "game/country/country.h"

#include <vector>

#include "game/country/countrydatabase.h"
#include "game/map/province.h"
#include "game/rules/religion.h"
#include "game/rules/technology.h"
#include "game/state/gamestate.h"

namespace
{
CFixedPoint GroupModifier(CTechnologyGroup const* group)
{
  return group != nullptr ? group->GetModifier() : CFixedPoint();
}

// How many countries below the game's country count own land and have a raw value strictly
// above `own`.
template <typename Value>
int CountStronger(int own, Value value)
{
  CCountryDataBase const* database = CCountryDataBase::AccessInstance();
  int const count = CCurrentGameState::AccessInstance().GetMaxNumberOfCountries();
  int stronger = 0;
  for (int index = 0; index < count; ++index)
  {
    CCountry* other = database->FindCountry(index);
    if (other != nullptr && !other->GetOwnedProvinces().IsEmpty() && value(*other) > own)
      ++stronger;
  }
  return stronger;
}

struct SRawValues
{
  int military;
  int diplomacy;
  int economy;
};

// The raw values of every country below the game's country count that owns land.
std::vector<SRawValues> LandedRawValues()
{
  CCountryDataBase const* database = CCountryDataBase::AccessInstance();
  int const count = CCurrentGameState::AccessInstance().GetMaxNumberOfCountries();
  std::vector<SRawValues> values;
  for (int index = 0; index < count; ++index)
  {
    CCountry* other = database->FindCountry(index);
    if (other != nullptr && !other->GetOwnedProvinces().IsEmpty())
      values.push_back({other->CalcMilitaryRatingValue(), other->CalcDiplomacyRatingValue(),
                        other->CalcEconomyRatingValue()});
  }
  return values;
}

int DifficultyValue(int economy, int military, int diplomacy)
{
  return (3 * economy + 2 * military + diplomacy) / 6;
}

int RatingFor(int stronger)
{
  int const bands[] = {5, 10, 20, 50, 70};
  int rating = 6;
  for (int band : bands)
  {
    if (stronger < band)
      break;
    --rating;
  }
  return rating;
}
} // namespace

int CCountry::CalcMilitaryRatingValue()
{
  CGameState const& state = CCurrentGameState::AccessInstance();
  CFixedPoint manpower;
  for (int id : m_ControlledProvinces)
  {
    CProvince const* province = state.GetProvince(id);
    if (province != nullptr && m_OwnedProvinces.Contains(id))
      manpower += province->GetManpower();
  }
  return (manpower * GroupModifier(m_pTechnologyGroup)).GetTruncated();
}

int CCountry::CalcDiplomacyRatingValue()
{
  int const value = m_OwnedProvinces.GetSize() / 10 + m_nRoyalMarriages + m_nVassals;
  return m_pReligion != nullptr && m_pReligion->CanBeAnnexed() ? value / 3 : value;
}

int CCountry::CalcEconomyRatingValue()
{
  CFixedPoint const income = GetTaxIncome() + CFixedPoint(40 * m_nCots);
  return (income * GroupModifier(m_pTechnologyGroup)).GetTruncated();
}

int CCountry::CalcDifficultyRatingValue()
{
  return DifficultyValue(GetEconomyRating(), GetMilitaryRating(), GetDiplomacyRating());
}

int CCountry::GetMilitaryRating()
{
  return RatingFor(CountStronger(CalcMilitaryRatingValue(), [](CCountry& c) { return c.CalcMilitaryRatingValue(); }));
}

int CCountry::GetDiplomacyRating()
{
  return RatingFor(
      CountStronger(CalcDiplomacyRatingValue(), [](CCountry& c) { return c.CalcDiplomacyRatingValue(); }));
}

int CCountry::GetEconomyRating()
{
  return RatingFor(CountStronger(CalcEconomyRatingValue(), [](CCountry& c) { return c.CalcEconomyRatingValue(); }));
}

int CCountry::GetDifficultyRating()
{
  // Every landed country's difficulty value needs its three ratings against all the others:
  // their raw values are taken once here, which answers as asking each country would.
  std::vector<SRawValues> const landed = LandedRawValues();
  auto valueOf = [&landed](SRawValues const& own) {
    auto rating = [&landed](int SRawValues::*kind, int value) {
      int stronger = 0;
      for (SRawValues const& other : landed)
        if (other.*kind > value)
          ++stronger;
      return RatingFor(stronger);
    };
    return DifficultyValue(rating(&SRawValues::economy, own.economy), rating(&SRawValues::military, own.military),
                           rating(&SRawValues::diplomacy, own.diplomacy));
  };
  int const own = valueOf(SRawValues{CalcMilitaryRatingValue(), CalcDiplomacyRatingValue(), CalcEconomyRatingValue()});
  int stronger = 0;
  for (SRawValues const& other : landed)
    if (valueOf(other) > own)
      ++stronger;
  // The more countries are stronger, the harder the country is to play.
  return 7 - RatingFor(stronger);
}

int CCountry::CalculateCurrentRank()
{
  CCountryDataBase const* database = CCountryDataBase::AccessInstance();
  int rank = 1;
  for (int index = 0; index < database->GetNumberOfCountries(); ++index)
  {
    CCountry const* other = database->FindCountry(index);
    if (other != nullptr && !other->m_OwnedProvinces.IsEmpty() && other->m_Prestige > m_Prestige)
      ++rank;
  }
  return rank;
}
