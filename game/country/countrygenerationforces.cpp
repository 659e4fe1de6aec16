// The military and trading side of a new game's country: traditions (with the free buildings
// long known to its technology), the preferred unit types, the starting fleet in the home
// area's best port and the merchants it starts with in the centres of trade it knows.
#include <algorithm>
#include <vector>

#include "game/country/centeroftrade.h"
#include "game/country/country.h"
#include "game/country/leader.h"
#include "game/country/monarch.h"
#include "game/country/trademanagement.h"
#include "game/map/ownerarea.h"
#include "game/map/province.h"
#include "game/military/subunit.h"
#include "game/military/unit.h"
#include "game/rules/building.h"
#include "game/rules/culture.h"
#include "game/rules/defines.h"
#include "game/rules/gamelog.h"
#include "game/rules/subunitdefinition.h"
#include "game/rules/technology.h"
#include "game/rules/technologystatus.h"
#include "game/state/gamestate.h"

namespace
{
// The comparison in GenerateTraditions is strict: a building whose technology year is 1440 is
// given for nothing from 1451 on, not yet in 1450.
constexpr int FREE_BUILDING_YEARS = 10;

// Drops the fraction, so that the force limit which caps the starting fleet is a whole number of
// ships.
CFixedPoint Whole(CFixedPoint value)
{
  return CFixedPoint(value.GetTruncated());
}
} // namespace

// Works on local totals and stores them only at the end. The order matters: building bonuses are
// added first, then the leaders scale the sum, so a bonus is reduced by the leaders as much as the
// tradition the country began with.
void CCountry::GenerateTraditions(int year)
{
  // A country at war starts both sums from the same fixed raw value, and its stored traditions are
  // ignored and later overwritten.
  CFixedPoint army = m_bAtWar ? CFixedPoint::FromRaw(200) : m_ArmyTradition;
  CFixedPoint navy = m_bAtWar ? CFixedPoint::FromRaw(200) : m_NavyTradition;
  CCurrentGameState& state = CCurrentGameState::AccessInstance();
  CList<int> const owned = m_OwnedProvinces;
  for (int id : owned)
  {
    CProvince* province = state.GetProvince(id);
    if (province == nullptr)
      continue;
    for (CBuilding* building : CBuildingDataBase::AccessInstance()->GetBuildings())
    {
      if (building == nullptr)
        continue;
      // What the country has known for a decade stands built, unless it is a work of its own
      // kind (a manufactory, a fort, a capital's or a port's building where there is none).
      if (m_pTechnology->IsBuildingAvailable(building) && !province->HasBuilding(building) &&
          !province->IsColony() && !building->IsManufactory() && !building->IsOnlyInCapital() &&
          (!building->IsOnlyInPort() || province->HasPort()) &&
          !(building->GetValue(MT_fort_level) > CFixedPoint()) &&
          building->GetTechnologyYear() + FREE_BUILDING_YEARS < year)
        province->AddBuilding(building, false);
      // Tested after the grant above, so a building added a moment ago counts like one that
      // already stood. Each province adds its share again: three provinces with the same building
      // give three times five times its modifier.
      if (province->HasBuilding(building))
      {
        army += CFixedPoint(5) * building->GetValue(MT_army_tradition);
        navy += CFixedPoint(5) * building->GetValue(MT_navy_tradition);
      }
    }
  }
  // The ruler's own leader is left out of the scaling below. Without a ruler this is null, and the
  // loop has already dropped null leaders.
  CLeader const* rulersOwn = m_pCurrentMonarch != nullptr ? m_pCurrentMonarch->GetLeader() : nullptr;
  for (CLeader const* leader : m_ActiveLeaders)
  {
    if (leader == nullptr || leader == rulersOwn)
      continue;
    // The factors compound, one multiplication per leader: two army leaders who cannot explore
    // scale the army sum by raw 980 twice. An explorer's factor is half of that. Whoever is not an
    // army leader weighs on the navy sum.
    CFixedPoint const factor = leader->CanExplore() ? CFixedPoint::FromRaw(490) : CFixedPoint::FromRaw(980);
    if (leader->IsArmy())
      army *= factor;
    else
      navy *= factor;
  }
  SetArmyTradition(army);
  SetNavyTradition(navy);
}

// Fills the empty slots of m_PreferredUnitTypes in two passes, first from the country's historical
// units, then from whatever its technology offers. A filled slot is never replaced, so the first
// pass has priority. The slots must hold non-null pointers beforehand, since emptiness is judged
// by calling IsValid on them.
void CCountry::GeneratePreferredUnits()
{
  CList<CSubUnitDefinition const*> const& available = m_pTechnology->GetAvailableSubUnits();
  // The range test comes first because the type is used as an index into the slots.
  auto isFree = [&](CSubUnitDefinition const* definition) {
    int const type = definition->GetType();
    return type >= 0 && type < PREFERRED_UNIT_TYPES && !m_PreferredUnitTypes[type]->IsValid();
  };
  std::vector<CSubUnitDefinition const*> historical;
  for (CSubUnitDefinition const* definition : m_HistoricalUnits)
    historical.push_back(definition);
  // Walked from the back, so the last suitable entry of a type wins: with two available infantry
  // units listed, the later one takes the slot and the earlier one then finds it filled.
  for (auto it = historical.rbegin(); it != historical.rend(); ++it)
    if (*it != nullptr && (*it)->IsValid() && available.Contains(*it) && isFree(*it))
      m_PreferredUnitTypes[(*it)->GetType()] = *it;

  std::vector<CSubUnitDefinition const*> offered;
  for (CSubUnitDefinition const* definition : available)
    offered.push_back(definition);
  for (auto it = offered.rbegin(); it != offered.rend(); ++it)
  {
    CSubUnitDefinition const* definition = *it;
    if (definition == nullptr || !definition->IsValid())
      continue;
    // A unit with no valid technology group is open to everyone; otherwise the group must be the
    // country's own.
    CTechnologyGroup const* group = definition->GetTechnologyGroup();
    if (group != nullptr && group->IsValid() && group != m_pTechnologyGroup)
      continue;
    if (!isFree(definition))
      continue;
    m_PreferredUnitTypes[definition->GetType()] = definition;
    // Only infantry and cavalry are reported when they had to be filled from the general offer;
    // the other types are filled silently.
    if (definition->GetType() == SUBUNIT_INFANTRY || definition->GetType() == SUBUNIT_CAVALRY)
      Log(__FILE__, __LINE__, LOG_ERROR) << m_Tag.GetTag() << " had no default sub-unit defined for '"
                                         << definition->GetTypeName().GetStdString() << "' Assigning "
                                         << definition->GetKey().GetStdString() << std::endl;
  }
  if (!m_PreferredUnitTypes[SUBUNIT_INFANTRY]->IsValid() && m_Tag.IsCountry())
    Log(__FILE__, __LINE__, LOG_ERROR) << m_Tag.GetTag() << " can not find an infantry sub-unit for its '"
                                       << m_pTechnologyGroup->GetName().GetStdString() << "' technology group."
                                       << std::endl;
}

// Needs the preferred unit types to be settled, because they decide which ship is built for each
// place in the fleet. Without a home area, or when its best port is missing or has no harbour, the
// country gets no ships at all.
void CCountry::CreateStartingFleet(COwnerArea* home)
{
  CCurrentGameState& state = CCurrentGameState::AccessInstance();
  if (home == nullptr)
    return;
  // Must precede GetBestPort, so that the port chosen reflects the present state of the area.
  home->CalculateBestPort();
  CProvince* port = state.GetProvince(home->GetBestPort());
  if (port == nullptr || !port->HasPort())
    return;
  CFixedPoint const inland = CalcInlandSeaPortRatio();
  CFixedPoint weight;
  for (int id : m_OwnedProvinces)
    if (CProvince const* province = state.GetProvince(id); province != nullptr && province->HasPort())
      weight += province->GetBaseTax() * province->GetManpower();
  weight = weight / CFixedPoint(7);
  CFixedPoint const transports = weight / CFixedPoint(2);
  CFixedPoint const warships = weight * (CFixedPoint::FromRaw(500) + CFixedPoint::FromRaw(500) * inland);
  // With warships 6, transports 6, inland 0 and two owner areas, this gives 6 + 2 + 2 = 10 ships.
  // Then light is 3 and big is 3, so places 0 to 2 are big ships, 3 to 5 light ships and 6 to 9
  // transports.
  CFixedPoint ships = warships + warships / CFixedPoint(3) + CFixedPoint(m_OwnerAreas.GetSize());
  // The cap cuts the tail of that order, so transports go first: a limit of 4 leaves three big
  // ships and one light one.
  ships = std::min(ships, Whole(GetNavalForceLimit()));
  CFixedPoint const light = transports * (CFixedPoint(1) - inland) / CFixedPoint(2);

  int const galleys = (inland * warships).GetTruncated();
  int const fighting = warships.GetTruncated();
  // This is a position in the sequence, not a number of big ships, since galleys take the first
  // places: with galleys 2 and big 4, only places 2 and 3 are big ships.
  int const big = (warships - light).GetTruncated();
  CProvince* capital = GetCapitalLocation();
  CNavy* navy = nullptr;
  for (int k = 0; k < ships.GetTruncated(); ++k)
  {
    SubUnitType const type = k < galleys    ? SUBUNIT_GALLEY
                             : k < fighting ? (k < big ? SUBUNIT_BIG_SHIP : SUBUNIT_LIGHT_SHIP)
                                            : SUBUNIT_TRANSPORT;
    CSubUnitDefinition const* definition = m_PreferredUnitTypes[type];
    // The place is used up, not passed on to another type, so the fleet may end up smaller than
    // planned.
    if (!definition->IsValid())
      continue;
    // The navy is made with its first ship, so a country for which no ship type is valid does not
    // get an empty navy. Navy and ships draw from one running index, which keeps their numbers
    // apart.
    if (navy == nullptr)
    {
      navy = new CNavy();
      navy->Create(CID(CUnit::ID_TYPE, static_cast<uint32_t>(_nStartUnitIndex++)), CString());
      navy->SetName(GenerateUnitName(true));
      AddUnit(navy);
      navy->SetLocation(port);
    }
    CShip* ship = new CShip();
    ship->Create(CID(CUnit::ID_TYPE, static_cast<uint32_t>(_nStartUnitIndex++)), CString());
    // The one draw of a new game's set-up that a country makes: its ship names (code 11).
    ship->SetName(GenerateName(definition, capital, false));
    ship->SetSubUnitType(definition);
    ship->SetMorale(GetNavalMorale());
    ship->SetHome(capital);
    navy->AddSubUnit(ship);
  }
}

void CCountry::PlaceStartingMerchants()
{
  CCurrentGameState& state = CCurrentGameState::AccessInstance();
  CDefines const* defines = CDefines::AccessInstance();
  int const merchants = std::max(0, m_GlobalModifier.GetValue(MT_merchants).GetTruncated());
  // The highest level a country may start with, one step lower while its technology does not allow
  // a monopoly.
  int cap = defines->GetValue(ECONOMY_MONOPOLY_LEVEL).GetTruncated();
  if (!m_pTechnology->MayHaveMonopoly())
    --cap;
  int const places = defines->GetValue(ECONOMY_MERCHANT_PLACES).GetTruncated();
  CCultureGroup const* group = m_pPrimaryCulture != nullptr ? m_pPrimaryCulture->GetGroup() : nullptr;
  for (CCenterOfTrade* center : state.GetTradeManagement().GetCenters())
  {
    CProvince const* seat = center != nullptr ? center->GetLocation() : nullptr;
    if (seat == nullptr || !seat->IsDiscoveredBy(m_Tag))
      continue;
    bool const ownGroup = seat->GetCulture() != nullptr && seat->GetCulture()->GetGroup() == group;
    int wanted = 0;
    // A centre in the country's own province asks for at least three, even when the merchants
    // modifier is zero; the cap still applies. Abroad the modifier is a ceiling, so a country
    // without merchants places none.
    if (seat->GetOwner() == m_Tag)
      wanted = std::max(3, merchants);
    else if (m_nCities >= 4)
    {
      CCountry const* owner = seat->GetOwner().GetCountry();
      // From four cities on, a centre of the own culture group asks for two, but only if m_nCots
      // is above zero; one of another group asks for one if its owner is a neighbour. Smaller
      // countries reach only their own group's centres, with one at most, and only while m_nCots
      // is zero.
      int const share = ownGroup ? (m_nCots > 0 ? 2 : 0)
                                 : (owner != nullptr && owner->IsNeighbour(m_Tag) ? 1 : 0);
      wanted = std::min(merchants, share);
    }
    else
      wanted = ownGroup && m_nCots == 0 ? std::min(merchants, 1) : 0;
    int level = std::min(wanted, cap);
    if (level < 1)
      continue;
    // Cuts the level down to the places left: with 20 places and 18 taken, a level of 3 becomes 2,
    // and with 20 taken it becomes 0.
    if (level + center->GetTotalLevel() >= places)
      level = std::max(0, places - center->GetTotalLevel());
    CCoTMerchant* merchant = center->AccessMerchant(m_Tag);
    if (merchant == nullptr)
      continue;
    merchant->SetLevel(level);
    // The total is what the check above reads, so it is renewed at once for the next country that
    // places merchants here.
    center->CalculateTotalLevel();
  }
}
