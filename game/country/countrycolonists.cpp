// Where a country's colonists may go and what sending one costs: the chance, cost and travel
// time, the colonial range and the effective distance (also the missionaries' and merchants'),
// the reasons shown when no colonist can go, the tests of a unit's actions against colonies
// and natives, the colonial power score and the overseas income factor.
#include <algorithm>

#include "engine/foundation/keywords.h"
#include "engine/foundation/text.h"
#include "game/country/construction.h"
#include "game/country/country.h"
#include "game/country/countrytext.h"
#include "game/map/ownerarea.h"
#include "game/map/province.h"
#include "game/map/provincetemplate.h"
#include "game/military/unit.h"
#include "game/rules/culture.h"
#include "game/rules/defines.h"
#include "game/rules/religion.h"
#include "game/rules/technologystatus.h"
#include "game/state/gameplaysettings.h"
#include "game/state/gamestate.h"

namespace
{
// An ordinary number, not a special mark: cost and travel time reckon with it like any distance,
// and a range of 2000 or more would reach it.
CFixedPoint const UNREACHABLE(2000);
CFixedPoint const ONE(1);

CProvince* ProvinceOf(int id)
{
  CCurrentGameState const* state = CCurrentGameState::GetInstance();
  // Every id is checked against the state's province count, so callers may pass an id that names
  // nothing and need only test for null.
  return state != nullptr && id >= 0 && id < state->GetMaxNumberOfProvinces() ? state->GetProvince(id) : nullptr;
}

CCountry* CountryOf(CCountryTag const& tag)
{
  CCurrentGameState const* state = CCurrentGameState::GetInstance();
  return state != nullptr && tag.IsCountry() && tag.GetIndex() < state->GetMaxNumberOfCountries() ? state->GetCountry(tag)
                                                                                                   : nullptr;
}

CFixedPoint Define(EconomyDefines index)
{
  return CDefines::AccessInstance()->GetValue(index);
}

bool HasNavalIndex(CProvince const* province)
{
  return province->GetTemplate() != nullptr && province->GetTemplate()->GetNavalIndex() >= 0;
}

bool HasPortSeaZone(CProvince const* province)
{
  return province->GetTemplate() != nullptr && province->GetTemplate()->HasPort();
}

CProvince* BestPortOf(COwnerArea const* area)
{
  // No area, or a best port id that names no province, both come out as null.
  return area != nullptr ? ProvinceOf(area->GetBestPort()) : nullptr;
}

// The province's neighbours in adjacency order (ids that name no province are left out). The
// colonists' tests walk them for every candidate: the state is looked up once per walk.
template <class Visit>
bool AnyNeighbour(CProvince const* province, Visit visit)
{
  // The walk ends at the first neighbour for which visit returns true, so a visitor can also
  // record what it found, as GetEffectiveDistance does with its landing port.
  CProvinceTemplate const* shape = province->GetTemplate();
  CCurrentGameState const* state = CCurrentGameState::GetInstance();
  if (shape == nullptr || state == nullptr)
    return false;
  int const provinces = state->GetMaxNumberOfProvinces();
  for (int i = 0; i < shape->GetNumberOfAdjacencies(); ++i)
  {
    int const id = shape->GetAdjacency(i).neighbour;
    if (id < 0 || id >= provinces)
      continue;
    if (CProvince const* neighbour = state->GetProvince(id))
      if (visit(neighbour))
        return true;
  }
  return false;
}

int GameOption(int option)
{
  CCurrentGameState const* state = CCurrentGameState::GetInstance();
  // Without a game state each option reads as 0, which for the colonist option means that
  // colonists cost money.
  return state != nullptr ? state->GetGamePlaySettings().GetValue(option) : 0;
}
} // namespace

CFixedPoint CCountry::GetColonistChance(CProvince const* province) const
{
  if (province == nullptr)
    return CFixedPoint::FromRaw(10);
  // The base and both modifiers are summed, not multiplied. If they come to 0.40, a province of
  // our religion and primary culture reaches 0.55 through the three bonuses below.
  CFixedPoint chance = Define(ECONOMY_COLONISATION_CHANCE) + m_GlobalModifier.GetValue(MT_colonist_placement_chance) +
                       province->GetModifier().GetValue(MT_local_colonist_placement_chance);
  CFixedPoint const bonus = CFixedPoint::FromRaw(50);
  if (province->GetReligion() == m_pReligion)
    chance += bonus;
  CCulture const* culture = province->GetCulture();
  if (culture == m_pPrimaryCulture)
    chance += bonus;
  // The primary culture belongs to its own group, so it earns this bonus on top of the one above,
  // 0.10 together; a merely related culture gets 0.05.
  if (culture != nullptr && m_pPrimaryCulture != nullptr && culture->GetGroup() != nullptr &&
      culture->GetGroup() == m_pPrimaryCulture->GetGroup())
    chance += bonus;
  // The chance is held between 0.01 and 0.99: no attempt is hopeless and none is certain.
  return std::min(std::max(chance, CFixedPoint::FromRaw(10)), CFixedPoint::FromRaw(990));
}

CFixedPoint CCountry::GetColonistCost(CProvince const* province) const
{
  if (GameOption(CGamePlaySettings::COLONIST) != 0 || province == nullptr)
    return CFixedPoint();
  CFixedPoint cost = Define(ECONOMY_COLONIST_COST) * (ONE + m_GlobalModifier.GetValue(MT_colonist_cost)) *
                     (ONE + province->GetModifier().GetValue(MT_local_colonist_cost));
  // Distance works as a factor between 1 and 3. With a unit of 200, a distance of 500 gives 2.5,
  // anything up to 200 gives 1 and anything from 600 on gives 3, so even UNREACHABLE at most
  // triples the cost.
  CFixedPoint const distance = GetEffectiveDistanceFromCapital(province) / Define(ECONOMY_COLONIST_DISTANCE_UNIT);
  cost = cost * std::min(std::max(distance, ONE), CFixedPoint(3));
  // The floor of 5 comes last, so discounts can't undercut it; only the free cases at the top
  // return 0.
  return std::max(cost, CFixedPoint(5));
}

int CCountry::GetColonistTime(CProvince const* province) const
{
  // The fraction is dropped and one day added: 12.5 gives 13, and a distance of 0 still takes 1
  // day.
  return (GetEffectiveDistanceFromCapital(province) * Define(ECONOMY_COLONIST_DAYS_PER_DISTANCE)).GetTruncated() + 1;
}

CFixedPoint CCountry::GetColonialRange() const
{
  // Without a technology status the range is 0, whatever the modifier says.
  CFixedPoint const range = m_pTechnology != nullptr ? m_pTechnology->GetColonialRange() : CFixedPoint();
  return range * (ONE + m_GlobalModifier.GetValue(MT_range));
}

CFixedPoint CCountry::GetEffectiveDistance(CProvince const* from, CProvince const* to) const
{
  if (from == nullptr || to == nullptr)
    return UNREACHABLE;
  // Within one connected area the way is by land alone and no port is needed. All the cases below
  // go by sea.
  if (from->GetOwnerArea() == to->GetOwnerArea())
    return from->GetDistance(to);
  // The way over land to the port of departure; it stays 0 when the start has a naval index of its
  // own.
  CFixedPoint walked;
  if (!HasNavalIndex(from))
  {
    if (CProvince const* port = BestPortOf(from->GetOwnerArea()))
    {
      walked = from->GetDistance(port);
      // From here on the port stands in for the start, so the naval distances and the comparison
      // with the landing port below are measured from it. If the area names no best port, the
      // start itself must have one.
      from = port;
    }
    if (!from->HasPort())
      return UNREACHABLE;
  }
  if (to->GetOwner().IsCountry() && !HasNavalIndex(to))
  {
    CProvince const* landing = BestPortOf(to->GetOwnerArea());
    if (landing == nullptr || !landing->HasPort())
      return UNREACHABLE;
    // For an owned inland target the distance ends at its area's best port; the land stretch
    // beyond is not added, unlike for the empty land further down.
    return walked + from->GetNavalDistance(landing->GetID());
  }
  if (HasNavalIndex(to))
    return walked + from->GetNavalDistance(to->GetID());
  // An empty coast: landed from the port of the first neighbouring area of ours that has one.
  CProvince const* landing = nullptr;
  AnyNeighbour(to, [&](CProvince const* neighbour) {
    // The IsCountry test matters when m_Tag is no country: an unowned neighbour could then carry
    // an equal tag and pass for ours.
    if (neighbour->GetOwner() != m_Tag || !m_Tag.IsCountry())
      return false;
    CProvince const* port = BestPortOf(neighbour->GetOwnerArea());
    if (port == nullptr || !port->HasPort())
      return false;
    // The first port in adjacency order is taken, which need not be the nearest.
    landing = port;
    return true;
  });
  if (landing == nullptr)
    return UNREACHABLE;
  // Already at the landing port: there is nothing to sail, only the land stretch remains.
  if (landing == from)
    return walked + from->GetDistance(to);
  // Three legs: 30 to our port, 200 by sea and 15 from the landing port to the target make 245.
  return walked + from->GetNavalDistance(landing->GetID()) + landing->GetDistance(to);
}

CFixedPoint CCountry::GetEffectiveDistanceFromCapital(CProvince const* province) const
{
  // A missing capital comes through as a null start and gives UNREACHABLE.
  return GetEffectiveDistance(GetCapitalLocation(), province);
}

bool CCountry::IsInRange(CProvince const* province, CFixedPoint factor) const
{
  // In range when some open port city of ours is near enough: the walk stops at the first one,
  // and tests the inline port and blockade marks before the city's.
  CCurrentGameState const* state = CCurrentGameState::GetInstance();
  // The factor stretches or shrinks the range for this test alone; the colonists' tests pass 1.
  CFixedPoint const range = GetColonialRange() * factor;
  if (state == nullptr)
    return CFixedPoint(99999) <= range;
  int const provinces = state->GetMaxNumberOfProvinces();
  for (int id : m_OwnedProvinces)
  {
    CProvince const* base = id >= 0 && id < provinces ? state->GetProvince(id) : nullptr;
    if (base != nullptr && base->HasPort() && !base->IsBlockaded() && base->IsCity() &&
        GetEffectiveDistance(base, province) <= range)
      return true;
  }
  // No base was near enough. 99999 then stands for the distance, so only a range at least that
  // large still succeeds.
  return CFixedPoint(99999) <= range;
}

bool CCountry::IsPotentialColonistDestination(CProvince const* province) const
{
  if (province == nullptr || !province->IsLand() || !province->IsDiscoveredBy(m_Tag) || province->HasSiege())
    return false;
  CCountryTag const& owner = province->GetOwner();
  // What passes is land without an owner, or a colony of our own that is not yet a city and can
  // still take settlers.
  if (owner.IsCountry() && (province->IsCity() || owner != m_Tag))
    return false;
  if (province->GetController().IsCountry() && province->GetController() != m_Tag)
    return false;
  if (province->HasNonMilitaryConstruction())
    return false;
  // Without a sea zone at the target or a port of our own nobody can land, so the colonists must
  // be able to walk over from a neighbouring city of ours.
  if (!HasPortSeaZone(province) || m_nPorts == 0)
  {
    bool const nextToCity = AnyNeighbour(province, [this](CProvince const* neighbour) {
      return neighbour->GetOwner() == m_Tag && neighbour->IsCity();
    });
    if (!nextToCity)
      return false;
  }
  // Beside the capital's own territory a colonist needs no range; a capital without an area
  // (held by nobody) has no such territory.
  CProvince const* capital = GetCapitalLocation();
  COwnerArea const* home = capital != nullptr ? capital->GetOwnerArea() : nullptr;
  if (home != nullptr &&
      AnyNeighbour(province, [home](CProvince const* neighbour) { return neighbour->GetOwnerArea() == home; }))
    return true;
  return IsInRange(province, ONE);
}

bool CCountry::CanPlaceColonist(CProvince const* province) const
{
  // A treasury exactly equal to the cost is enough. At least one whole colonist is needed; a
  // fraction still growing doesn't count.
  return IsPotentialColonistDestination(province) && !(GetColonistCost(province) > m_Treasury) &&
         GetAmountOfEnvoys(ENVOY_COLONIST) >= ONE;
}

// The first reason that applies is shown, so the order of the tests is the order of importance to
// the player. An empty string only means that none of these applies: a siege or undiscovered land,
// which IsPotentialColonistDestination refuses, has no text here.
CString CCountry::GetNoColonistReason(CProvince const* province) const
{
  if (province == nullptr)
    return CString();
  if (province->GetOwner().IsCountry() && province->GetOwner() != m_Tag)
    return GetLocalisedText("NOTOWN");
  if (province->HasNonMilitaryConstruction())
  {
    // A colony already under way explains itself with its own tooltip; any other work gets the
    // general text after the loop.
    for (CConstruction* construction : province->GetConstructions())
      if (construction->GetToken() == KW_colony_construction)
        return construction->GetTooltip(const_cast<CProvince*>(province)).m_Instant;
    return GetLocalisedText("UNDERCONSTR");
  }
  if (GetColonistCost(province) > m_Treasury)
    return GetLocalisedText("NOMONEY");
  if (GetAmountOfEnvoys(ENVOY_COLONIST) < ONE)
    return GetLocalisedText("NOCOLONISTS");
  if ((!HasPortSeaZone(province) || m_nPorts == 0) &&
      !AnyNeighbour(province, [this](CProvince const* neighbour) { return neighbour->GetOwner() == m_Tag; }))
    return GetLocalisedText("NOPORTOTHERCONTINENT");
  if (!IsInRange(province, ONE))
  {
    CText text = CCreateText(__FILE__, __LINE__)("TOFARAWAYTOCOLONISE");
    text.Set("MAX", CString(GetColonialRange(), 0));
    return FinishText(text);
  }
  return CString();
}

bool CCountry::CanBurnColony(CUnit* unit)
{
  CProvince const* location = unit != nullptr ? unit->GetLocation() : nullptr;
  // An enemy's colony must first be under our control; standing in it with a unit is not enough.
  return location != nullptr && !unit->InCombat() && location->IsColony() && IsEnemy(location->GetOwner()) &&
         location->GetController() == m_Tag;
}

bool CCountry::CanSeizeColony(CUnit* unit)
{
  CProvince const* location = unit != nullptr ? unit->GetLocation() : nullptr;
  if (location == nullptr || unit->InCombat())
    return false;
  CCountry const* owner = location->GetOwner().IsCountry() ? CountryOf(location->GetOwner()) : nullptr;
  // A colony can be seized whoever owns it. Any other province needs an owner whose religion
  // allows annexing, so one without an owner is refused here.
  if (!location->IsColony() &&
      (owner == nullptr || owner->GetReligion() == nullptr || !owner->GetReligion()->CanBeAnnexed()))
    return false;
  // An owner's capital is never seized this way, even if it is still a colony.
  if (owner != nullptr && owner->GetCapital() == location->GetID())
    return false;
  return IsEnemy(location->GetOwner()) && location->GetController() == m_Tag;
}

bool CCountry::CanAttackNatives(CUnit* unit)
{
  CProvince const* location = unit != nullptr ? unit->GetLocation() : nullptr;
  if (location == nullptr || unit->InCombat() || !(location->GetNativeSize() > CFixedPoint()))
    return false;
  // Natives may be attacked on unowned land or on our own, not on another country's.
  if (location->GetOwner().IsCountry() && location->GetOwner() != m_Tag)
    return false;
  return !unit->IsMoving() && !unit->IsRetreating();
}

CFixedPoint CCountry::CalcColonialPower()
{
  CFixedPoint const tenth = CFixedPoint::FromRaw(100);
  // With a modifier of 1, one explorer, no conquistador and two owner areas this starts at 0.01 +
  // 0.1 + 0.1 + 0.1 = 0.31.
  CFixedPoint power = CFixedPoint::FromRaw(10) + tenth * m_GlobalModifier.GetValue(MT_colonists) +
                      tenth * CFixedPoint(GetNumOfLeaders(LEADER_EXPLORER)) +
                      tenth * CFixedPoint(GetNumOfLeaders(LEADER_CONQUISTADOR)) +
                      CFixedPoint::FromRaw(50) * CFixedPoint(m_OwnerAreas.GetSize());
  // The halving is in whole numbers: of 5 cities, 3 ports are enough. A country without ports
  // can't pass this test and falls to the branch that sets the power to 0.
  if (m_nPorts > m_nCities / 2 && m_nCities > 2)
    power += CFixedPoint::FromRaw(200);
  else if (m_nPorts == 0)
    power = CFixedPoint();
  if (m_nColonies > 0 && m_nPorts > 0)
    power = power * CFixedPoint(2);
  // The cap at 1 comes after the doubling and the inland share. The 0.31 from above with the port
  // bonus is 0.51, doubled 1.02: capped to 1 without inland seas, but 0.51 at a ratio of 0.5.
  power = power * (ONE - m_InlandSeaRatio);
  return std::min(power, ONE);
}

CFixedPoint CCountry::GetOverseasIncomePercent()
{
  if (m_nPorts == 0)
    return CFixedPoint();
  // Each point of the modifier is worth 0.01: a blockaded share of 0.3 and a modifier of 10 give 1
  // - 0.3 + 0.1 = 0.8. The result can pass 1 but never falls below 0.
  CFixedPoint const percent =
      ONE - m_BlockadedShare + CFixedPoint::FromRaw(10) * m_GlobalModifier.GetValue(MT_overseas_income);
  return std::max(percent, CFixedPoint());
}
