// Where a country's missionaries may go: the chance, cost and working time of a missionary and
// the reasons shown when none can be sent.
#include <algorithm>

#include "engine/foundation/keywords.h"
#include "game/country/construction.h"
#include "game/country/country.h"
#include "game/country/countrytext.h"
#include "game/map/province.h"
#include "game/rules/defines.h"
#include "game/state/gameplaysettings.h"
#include "game/state/gamestate.h"

namespace
{
CFixedPoint const ONE(1);

CFixedPoint Define(EconomyDefines index)
{
  return CDefines::AccessInstance()->GetValue(index);
}

bool HoldsAsOwnerAndController(CProvince const* province, CCountryTag const& tag)
{
  // The IsCountry test matters when tag names no country: a province whose owner and controller
  // are both that same tag would otherwise count as held.
  return province->GetController() == tag && tag.IsCountry() && province->GetOwner() == province->GetController();
}
} // namespace

CFixedPoint CCountry::GetMissionaryChance(CProvince const* province) const
{
  // Global and local chances are added, not multiplied. A null province leaves the country's own
  // chance.
  CFixedPoint chance = m_GlobalModifier.GetValue(MT_missionary_placement_chance);
  if (province != nullptr)
    chance += province->GetModifier().GetValue(MT_local_missionary_placement_chance);
  // A unit is 1000 raw, so the result stays between 0.01 and 0.99: modifiers can make success
  // neither impossible nor certain.
  return std::min(std::max(chance, CFixedPoint::FromRaw(10)), CFixedPoint::FromRaw(990));
}

CFixedPoint CCountry::GetMissionaryCost(CProvince const* province) const
{
  CCurrentGameState const* state = CCurrentGameState::GetInstance();
  // A cost of zero does not settle the question of money: CanPlaceMissionary compares it with the
  // treasury, and a treasury below zero still fails.
  if (province == nullptr || (state != nullptr && state->GetGamePlaySettings().GetValue(CGamePlaySettings::MISSIONARIE) != 0))
    return CFixedPoint();
  // The two modifiers compound. With +0.5 from the country and -0.5 from the province the price is
  // 1.5 * 0.5 = 0.75 of the base, not the base itself.
  CFixedPoint const cost = Define(ECONOMY_MISSIONARY_COST) * (ONE + m_GlobalModifier.GetValue(MT_missionary_cost)) *
                           (ONE + province->GetModifier().GetValue(MT_local_missionary_cost));
  // A modifier below -1 would make a missionary pay the country that sends it.
  return std::max(cost, CFixedPoint());
}

int CCountry::GetMissionaryTime(CProvince const* province) const
{
  // Both parts lose their fractions before they are added, so 10.6 and 2.6 days make 12, not 13.
  return Define(ECONOMY_MISSIONARY_DAYS).GetTruncated() +
         (GetEffectiveDistanceFromCapital(province) * Define(ECONOMY_MISSIONARY_DAYS_PER_DISTANCE)).GetTruncated();
}

bool CCountry::IsPotentialMissionaryDestination(CProvince const* province) const
{
  // The null test has to stand first, as the other conditions read the province.
  // CanPlaceMissionary relies on this too.
  return province != nullptr && HoldsAsOwnerAndController(province, m_Tag) && !province->HasSiege() &&
         !province->HasNonMilitaryConstruction() && province->GetReligion() != m_pReligion && province->IsCity();
}

bool CCountry::CanPlaceMissionary(CProvince const* province) const
{
  return IsPotentialMissionaryDestination(province) && !(GetMissionaryCost(province) > m_Treasury) &&
         GetAmountOfEnvoys(ENVOY_MISSIONARY) >= ONE;
}

CString CCountry::GetNoMissionaryChance(CProvince const* province) const
{
  // The first matching reason is the one shown, so the order of the tests is the order of
  // importance: possession, construction, religion, colony, money, then envoys. A null province
  // gives an empty text.
  if (province == nullptr)
    return CString();
  if (province->GetController() != m_Tag || province->GetOwner() != province->GetController())
    return GetLocalisedText("NOTYOURS");
  if (province->HasNonMilitaryConstruction())
  {
    // A building among the constructions has a text of its own; other constructions that are not
    // military share the one after the loop.
    for (CConstruction const* construction : province->GetConstructions())
      if (construction->IsBuilding())
        return GetLocalisedText("MISS_BUILD");
    return GetLocalisedText("EXPENROUTE");
  }
  if (province->GetReligion() == m_pReligion)
    return GetLocalisedText("OURRELIGION");
  if (!province->IsCity())
    return GetLocalisedText("MISCOLONY");
  if (GetMissionaryCost(province) > m_Treasury)
    return GetLocalisedText("NOMONEY");
  if (GetAmountOfEnvoys(ENVOY_MISSIONARY) < ONE)
    return GetLocalisedText("NOMISS");
  return CString();
}
