// The economy and military values of a province, read from its state and its modifier sum: the
// settlement class and sizes, incomes, revolt risk, fort, attrition and supply, and the weights
// by which opponents and peace offers judge it. None of them changes the province.
#include "game/map/province.h"

#include <algorithm>
#include <cassert>
#include <cstring>

#include "game/country/centeroftrade.h"
#include "game/country/country.h"
#include "game/diplomacy/diplomacystatus.h"
#include "game/map/map.h"
#include "game/map/provincetemplate.h"
#include "game/military/unitlist.h"
#include "game/rules/building.h"
#include "game/rules/defines.h"
#include "game/rules/technologystatus.h"
#include "game/rules/tradegoods.h"
#include "game/state/gamestate.h"

namespace
{
CFixedPoint const ZERO(0);
CFixedPoint const ONE(1);

// Tax and manpower apply this twice, to the factor and to the product. With the product alone
// floored, a base of -2 and a factor of -0.5 would multiply into an income of 1.
CFixedPoint AtLeastZero(CFixedPoint value)
{
  return value < ZERO ? ZERO : value;
}

// The controller's country: the owner's when both tags are the same (index and letters, all
// that CountryOf reads), without a second lookup.
CCountry* ControllerCountry(CCountryTag const& controller, CCountryTag const& owner, CCountry* ownerCountry)
{
  // When index or letters differ the controller is looked up on its own, so the result is the same
  // as CountryOf(controller) either way; the comparison saves work and decides nothing.
  bool const same = controller.GetIndex() == owner.GetIndex() &&
                    std::memcmp(controller.GetTag(), owner.GetTag(), 4) == 0;
  return same ? ownerCountry : CProvince::CountryOf(controller);
}

// A null country gives a default value, so the sums below need no test of their own for a province
// without owner or controller.
CFixedPoint GlobalValue(CCountry const* country, ModifierType type)
{
  return country != nullptr ? country->GetGlobalModifier().GetValue(type) : CFixedPoint();
}

// Production size of a city grows by 1 over this many inhabitants above the city size.
constexpr int CITY_GROWTH_RANGE = 200000;
// Supply-limit multipliers, by the relation of the army's country to the province.
constexpr int SUPPLY_OWN = 5;
constexpr int SUPPLY_ALLIED_OR_ACCESS = 4;
// Also given when the controller's own relation to the army's country shows an alliance, even if
// the relation read from the other side does not.
constexpr int SUPPLY_CONTROLLER = 3;
// Reached by a country with none of the relations above while the province is besieged; with no
// siege either, the multiplier is 1.
constexpr int SUPPLY_BESIEGED = 2;
} // namespace

// ---- settlement and sizes

bool CProvince::HasSettlement() const
{
  // The raw fixed-point number is compared, so SETTLEMENT_RAW is in raw units and not in whole
  // inhabitants like CITY_SIZE.
  return m_CitySize.GetRaw() >= SETTLEMENT_RAW;
}

bool CProvince::IsColony() const
{
  return HasSettlement() && m_CitySize < CFixedPoint(CITY_SIZE);
}

// A size of exactly CITY_SIZE is already a city. A province without settlement is neither city nor
// colony, so !IsCity() does not mean colony, nor !IsColony() city.
bool CProvince::IsCity() const
{
  return HasSettlement() && !IsColony();
}

int CProvince::GetColonyLevel() const
{
  // One level for each full tenth of the city size: at 37% the ratio times ten is 3.7, which
  // truncates to 3. Below a tenth the level is still 1, so a product with it does not vanish.
  int const level = (m_CitySize / CFixedPoint(CITY_SIZE) * CFixedPoint(10)).GetTruncated();
  return std::max(1, level);
}

bool CProvince::HasNatives() const
{
  return m_NativeSize > ZERO;
}

CFixedPoint CProvince::GetProductionSize() const
{
  // Between 1 and 2 for a city: 100000 inhabitants above the city size give 1.5, and from 200000
  // above it on the size stays at 2.
  if (IsCity())
    return ONE + std::min(ONE, (m_CitySize - CFixedPoint(CITY_SIZE)) / CFixedPoint(CITY_GROWTH_RANGE));
  // A colony gains raw 100 for each colony level and is capped at 1, the size at which a city
  // begins.
  if (IsColony())
    return std::min(ONE, CFixedPoint(GetColonyLevel()) * CFixedPoint::FromRaw(100));
  // An unsettled province counts as size 1. Trade value and manpower therefore still work for it,
  // while GetProductionIncome rules it out by its own settlement test.
  return ONE;
}

CFixedPoint CProvince::GetManpowerBaseFactor() const
{
  return GetProductionSize() / CFixedPoint(8);
}

// ---- income

bool CProvince::IsTaxedOverseas() const
{
  return IsTaxedOverseas(CountryOf(m_Owner), CountryOf(m_Controller));
}

bool CProvince::IsTaxedOverseas(CCountry const* owner, CCountry const* controller) const
{
  // Away from the area of the owner's capital and off the continent of the controller's capital.
  CProvince const* ownerCapital = owner != nullptr ? owner->GetCapitalLocation() : nullptr;
  CProvince const* controllerCapital = controller != nullptr ? controller->GetCapitalLocation() : nullptr;
  // A missing country or capital on either side makes the answer false, so the overseas bonus is
  // withheld when the location cannot be judged.
  return ownerCapital != nullptr && controllerCapital != nullptr && IsOutsideAreaOf(ownerCapital) &&
         m_pContinent != controllerCapital->GetContinent();
}

// Looks up both countries and passes them on. Callers that already hold them can use the overload
// below and save the lookups, as long as they pass exactly the countries of the current owner and
// controller.
CFixedPoint CProvince::GetCurrentTaxIncome() const
{
  CCountry* const owner = CountryOf(m_Owner);
  return GetCurrentTaxIncome(owner, ControllerCountry(m_Controller, m_Owner, owner));
}

CFixedPoint CProvince::GetCurrentTaxIncome(CCountry const* owner, CCountry const* controller) const
{
  // Another pointer would silently bring in a different country's modifiers. The check exists only
  // in builds where assert is active.
  assert(owner == CountryOf(m_Owner) && controller == CountryOf(m_Controller));
  // No 1 is added here, unlike the trade and manpower factors.
  CFixedPoint factor = m_Modifier.GetValue(MT_local_tax_modifier) + GlobalValue(controller, MT_global_tax_modifier);
  // A zero bonus adds nothing: the two capitals are looked up only when it counts.
  CFixedPoint const overseas = GlobalValue(controller, MT_overseas_income);
  if (overseas != ZERO && IsTaxedOverseas(owner, controller))
    factor += overseas;
  // With base tax 5, a flat bonus of 1 and a factor of 0.5 the income is 3. With no percentage
  // modifiers at all the factor, and so the income, is 0 whatever the base tax.
  return AtLeastZero((m_BaseTax + m_Modifier.GetValue(MT_tax_income)) * AtLeastZero(factor));
}

CFixedPoint CProvince::GetTradeValue() const
{
  return GetTradeValue(CountryOf(m_Controller));
}

CFixedPoint CProvince::GetTradeValue(CCountry const* controller) const
{
  assert(controller == CountryOf(m_Controller));
  // The floor covers size times price alone. The flat trade income and the factor come afterwards
  // and are not floored, so negative modifiers can still take the result below zero. Trade goods
  // must be set, as the pointer is used directly.
  CFixedPoint const base = std::max(ZERO, GetProductionSize() * m_pTradeGoods->GetCurrentPrice());
  CFixedPoint const factor = ONE + m_Modifier.GetValue(MT_local_trade_income_modifier) +
                             GlobalValue(controller, MT_global_trade_income_modifier);
  // Size 1.5 at a price of 10 with a flat bonus of 1 and modifiers of 0.2 gives (15 + 1) x 1.2 =
  // 19.2.
  return (base + m_Modifier.GetValue(MT_trade_income)) * factor;
}

CFixedPoint CProvince::GetProductionIncome() const
{
  return GetProductionIncome(CountryOf(m_Controller));
}

CFixedPoint CProvince::GetProductionIncome(CCountry* controller) const
{
  assert(controller == CountryOf(m_Controller));
  if (!HasSettlement())
    return ZERO;
  // Gold ignores price, trade modifiers and the controller's efficiency: a city earns from 40 up
  // to 80 by its production size, even if no controlling country is found. Other goods earn
  // nothing without one.
  if (m_pTradeGoods->IsGoldType())
    return GetProductionSize() * CFixedPoint(40);
  return controller != nullptr ? GetTradeValue(controller) * controller->GetProductionEfficiency() : ZERO;
}

CFixedPoint CProvince::GetTradeImportance() const
{
  CCountry* owner = CountryOf(m_Owner);
  // The negative value marks a province whose owner is no country.
  if (owner == nullptr)
    return CFixedPoint(-1);
  CFixedPoint importance = CFixedPoint::FromRaw(100) + GetProductionSize();
  // Ten for each unit of distance: the farther the province lies from its centre of trade, the
  // more it weighs. The location is tested because a centre may have none.
  if (IsRealCenter(m_pCenterOfTrade) && m_pCenterOfTrade->GetLocation() != nullptr)
    importance += CFixedPoint(10) * GetDistance(m_pCenterOfTrade->GetLocation());
  return importance + CFixedPoint(3) * owner->GetTradeEfficiency();
}

CFixedPoint CProvince::GetExportDuties() const
{
  return GetExportDuties(CountryOf(m_Owner));
}

CFixedPoint CProvince::GetExportDuties(CCountry* owner) const
{
  assert(owner == CountryOf(m_Owner));
  // An occupied or besieged province pays nothing, so owner and controller are the same from here
  // on and the owner's trade efficiency applies.
  if (owner == nullptr || m_Controller != m_Owner || IsUnderSiege())
    return ZERO;
  // A city brings 11 to 12 before efficiency, a smaller province its colony level. An unsettled
  // one takes the second branch as well and counts as level 1.
  CFixedPoint const base = IsCity() ? CFixedPoint(10) + GetProductionSize() : CFixedPoint(GetColonyLevel());
  return base * owner->GetTradeEfficiency();
}

CFixedPoint CProvince::GetHarborFees() const
{
  // Three per merchant placed in the province's centre of trade; none while occupied or besieged.
  if (m_Controller != m_Owner || IsUnderSiege() || !IsRealCenter(m_pCenterOfTrade))
    return ZERO;
  return CFixedPoint(3 * m_pCenterOfTrade->GetTotalLevel());
}

CFixedPoint CProvince::GetManufactoryIncome() const
{
  // An invalid manufactory does not end the search, so a later valid one can still earn: 12 if the
  // province's trade goods suit it, otherwise 6.
  for (int i = 0; i < m_Buildings.GetSize(); ++i)
  {
    CBuilding const* building = m_Buildings[i];
    // The plain flag first: most slots hold no manufactory, and IsValid is a virtual call.
    if (!building->IsManufactory() || !building->IsValid())
      continue;
    // Only the first manufactory in building order earns.
    return CFixedPoint(building->IsBonus(m_pTradeGoods) ? 12 : 6);
  }
  return ZERO;
}

CFixedPoint CProvince::GetCurrentManpowerIncome() const
{
  return GetCurrentManpowerIncome(CountryOf(m_Owner));
}

// Manpower takes the global modifier of the owner, whereas tax, trade and production go by the
// controller. In an occupied province the two are different countries.
CFixedPoint CProvince::GetCurrentManpowerIncome(CCountry const* owner) const
{
  assert(owner == CountryOf(m_Owner));
  CFixedPoint const factor = AtLeastZero(ONE + m_Modifier.GetValue(MT_local_manpower_modifier) +
                                         GlobalValue(owner, MT_global_manpower_modifier));
  // Manpower 8 at production size 1 gives 8 / 8 = 1; a flat bonus of 1 makes it 2, and modifiers
  // of 0.5 make it 3.
  return AtLeastZero((m_Manpower * GetManpowerBaseFactor() + m_Modifier.GetValue(MT_local_manpower)) * factor);
}

// Cache hints for the fields the income methods start from; they change no result. PrefetchValues
// reads the modifier and the building list itself, so it gains when these lines have already
// arrived.
void CProvince::PrefetchRecord() const
{
  m_Modifier.PrefetchRecord();
  __builtin_prefetch(&m_Buildings);
  __builtin_prefetch(&m_CitySize);
  __builtin_prefetch(&m_Controller);
  __builtin_prefetch(&m_pContinent);
  __builtin_prefetch(&m_pOwnerArea);
}

void CProvince::PrefetchValues() const
{
  // The local modifiers that the tax, manpower and trade formulas read. A modifier added to those
  // formulas but left out here costs time, not correctness.
  for (ModifierType const type : {MT_tax_income, MT_local_tax_modifier, MT_local_manpower, MT_local_manpower_modifier,
                                  MT_trade_income, MT_local_trade_income_modifier})
    m_Modifier.PrefetchValue(type);
  // The slots are pointers: a 64-byte line holds eight.
  for (int i = 0; i < m_Buildings.GetSize(); i += 8)
    __builtin_prefetch(&m_Buildings[i]);
}

// ---- risk and military

CFixedPoint CProvince::GetPureRevoltRisk() const
{
  // The sum can be negative and leaves out the minimum risk, which GetRevoltRisk applies.
  return m_BaseRevoltRisk + GlobalValue(CountryOf(m_Controller), MT_global_revolt_risk) +
         m_Modifier.GetValue(MT_local_revolt_risk);
}

CFixedPoint CProvince::GetRevoltRisk() const
{
  // The minimum is a floor and not an addition: with a minimum of 5, a pure risk of 2 becomes 5
  // and one of 7 stays 7.
  return std::max(GetPureRevoltRisk(), m_Modifier.GetValue(MT_minimum_revolt_risk));
}

int CProvince::GetFortLevel() const
{
  return m_Modifier.GetValue(MT_fort_level).GetTruncated();
}

int CProvince::GetMaxAttrition() const
{
  return m_Modifier.GetValue(MT_max_attrition).GetTruncated();
}

CFixedPoint CProvince::GetAppliedAttrition(CCountryTag const& tag) const
{
  CFixedPoint attrition = m_Modifier.GetValue(MT_attrition);
  // Winter hurts only the enemies of the owner.
  if (m_pCurrentWinter != nullptr)
  {
    CCountry const* country = CountryOf(tag);
    // The modifier sum is treated as already holding the winter's attrition, so it is taken off
    // again here. A tag without a country counts as no enemy and is spared too.
    if (country == nullptr || !country->IsEnemy(m_Owner))
      attrition -= m_pCurrentWinter->GetValue(MT_attrition);
  }
  return attrition;
}

int CProvince::GetSupplyAccess(CCountryTag const& tag, char const** key) const
{
  CCountry const* country = CountryOf(tag);
  CCountry const* controller = CountryOf(m_Controller);
  CDiplomacyStatus const* toController = country != nullptr ? country->GetRelation(m_Controller) : nullptr;
  CDiplomacyStatus const* fromController = controller != nullptr ? controller->GetRelation(tag) : nullptr;
  // All the conditions are evaluated while the table is built, before a row is chosen, so each one
  // needs its own null test. The rows stand in order of precedence.
  struct SRow
  {
    bool holds;
    char const* key;
    int factor;
  } const rows[] = {
      {tag == m_Owner && tag == m_Controller, "SUPPLY_OWNER", SUPPLY_OWN},
      {toController != nullptr && toController->HasAlliance(), "SUPPLY_ALLIED", SUPPLY_ALLIED_OR_ACCESS},
      {toController != nullptr && toController->HasMilitaryAccess(), "SUPPLY_ACCESS", SUPPLY_ALLIED_OR_ACCESS},
      {tag == m_Controller, "SUPPLY_CONTROLLER", SUPPLY_CONTROLLER},
      {fromController != nullptr && fromController->HasAlliance(), "SUPPLY_CONTROLLER_ALLIANCE", SUPPLY_CONTROLLER},
      {IsUnderSiege(), "SUPPLY_SIEGE", SUPPLY_BESIEGED},
  };
  // The first row that holds decides. A controller who is not the owner keeps 3 during a siege and
  // does not drop to 2, and an owner whose province is occupied gets 5 from no row.
  for (SRow const& row : rows)
    if (row.holds)
    {
      if (key != nullptr)
        *key = row.key;
      return row.factor;
    }
  // The key is cleared so that the caller does not keep an old text beside the plain multiplier of
  // 1.
  if (key != nullptr)
    *key = nullptr;
  return 1;
}

CFixedPoint CProvince::GetTechnologySupplyLimit(CCountryTag const& tag)
{
  CCountry const* country = CountryOf(tag);
  return country != nullptr && country->GetTechnologyStatus() != nullptr ? country->GetTechnologyStatus()->GetSupplyLimit()
                                                                          : CFixedPoint();
}

CFixedPoint CProvince::GetSupplyLimit(CCountryTag const& tag) const
{
  // A supply modifier of 0.5, allied access and a technology limit of 1 give 1.5 x 4 x 2 = 12.
  return (ONE + m_Modifier.GetValue(MT_supply_limit)) * CFixedPoint(GetSupplyAccess(tag, nullptr)) *
         (ONE + GetTechnologySupplyLimit(tag));
}

CFixedPoint CProvince::GetGarrisonFraction() const
{
  int const fort = GetFortLevel();
  // Without a fort the divisor would be zero; such a province counts as fully garrisoned.
  if (fort == 0)
    return ONE;
  return m_Garrison / (CFixedPoint(fort) * CDefines::AccessInstance()->GetValue(MILITARY_GARRISON_PER_FORT_LEVEL));
}

bool CProvince::NeedWaitForGarrison(CCountryTag const& tag) const
{
  // Asked for a country other than the controller, the answer is no. A garrison exactly at the
  // threshold still waits.
  return tag == m_Controller && GetGarrisonFraction() <= CFixedPoint::FromRaw(500);
}

bool CProvince::IsBadAttritionProv(CCountryTag const&) const
{
  return false;
}

bool CProvince::HasNavalAccessFrom(CCountry&, int) const
{
  return true;
}

// ---- weights

int CProvince::GetWarValue() const
{
  CCountry const* owner = CountryOf(m_Owner);
  if (owner == nullptr)
    return 1;
  int value = 2;
  if (!IsColony())
  {
    // Each part is truncated before the sum. Tax 5.9, manpower 3.9 and fort 2 give 5 + 3 + 1 + 2 =
    // 11, or 21 with a centre of trade. Colonies keep the flat 2, but an unsettled province is no
    // colony and is counted here.
    value = m_BaseTax.GetTruncated() + m_Manpower.GetTruncated() + 1 + GetFortLevel();
    if (m_bCenterOfTradeLocation)
      value += 10;
  }
  // Integer halving, so 21 becomes 10. The floor of 1 below keeps a province from being worth
  // nothing.
  if (IsOverseasFrom(owner))
    value /= 2;
  return std::max(1, value);
}

CFixedPoint CProvince::GetOccupationValue(int total) const
{
  // Keeps the division below from a zero total. Otherwise the result is a percentage: a war value
  // of 11 out of 44 gives 25.
  if (total <= 0)
    return ONE;
  return CFixedPoint(GetWarValue()) / CFixedPoint(total) * CFixedPoint(100);
}

CFixedPoint CProvince::GetPeaceCost(CCountryTag const& tag) const
{
  return CFixedPoint(IsCore(tag) ? GetWarValue() * 2 : GetWarValue());
}

// Visits the neighbours in template order and stops at the first for which the test returns true.
// A test that returns false throughout turns this into a plain walk, which the list and the winter
// count below rely on.
template <class Test>
bool CProvince::AnyNeighbour(bool passableOnly, Test test) const
{
  CCurrentGameState const* state = CCurrentGameState::GetInstance();
  if (m_pTemplate == nullptr || state == nullptr)
    return false;
  int const count = m_pTemplate->GetNumberOfAdjacencies();
  int const provinces = state->GetMaxNumberOfProvinces();
  for (int i = 0; i < count; ++i)
  {
    SAdjacency const& adjacency = m_pTemplate->GetAdjacency(i);
    // Ids of 0 or less, or beyond the province count, are passed over before the lookup; the test
    // then gets a reference, so a null province is skipped too.
    if ((passableOnly && adjacency.type == ADJACENCY_IMPASSABLE) || adjacency.neighbour <= 0 ||
        adjacency.neighbour >= provinces)
      continue;
    if (CProvince const* neighbour = state->GetProvince(adjacency.neighbour); neighbour != nullptr && test(*neighbour))
      return true;
  }
  return false;
}

// The pointers refer to provinces of the game state and are not owned by the list. A neighbour
// listed twice in the template appears twice.
std::vector<CProvince const*> CProvince::GetNeighbourProvinces(bool passableOnly) const
{
  std::vector<CProvince const*> neighbours;
  AnyNeighbour(passableOnly, [&](CProvince const& neighbour) {
    neighbours.push_back(&neighbour);
    return false;
  });
  return neighbours;
}

bool CProvince::HasNeighbourControlledBy(CCountryTag const& tag) const
{
  // Impassable borders count here, unlike in IsAdjacentToControlled, so the two can differ for the
  // same tag.
  return AnyNeighbour(false, [&](CProvince const& neighbour) { return neighbour.GetController() == tag; });
}

int CProvince::CountWinterNeighbours() const
{
  int inWinter = 0;
  AnyNeighbour(false, [&](CProvince const& neighbour) {
    inWinter += neighbour.IsWinter() ? 1 : 0;
    return false;
  });
  return inWinter;
}

int CProvince::GetStrategicValue() const
{
  int value = IsOwnersCapital() ? 6 : 1;
  bool landNeighbour = false;
  for (CProvince const* neighbour : GetNeighbourProvinces(true))
  {
    if (!neighbour->IsLand())
      continue;
    landNeighbour = true;
    // Unowned land counts as foreign as well, if its owner index differs. A province that is no
    // capital and has four land neighbours, two of them foreign, is worth 1 + 2 = 3.
    if (neighbour->GetOwner().GetIndex() != m_Owner.GetIndex())
      ++value;
  }
  // An island without a crossing.
  if (!landNeighbour)
    ++value;
  return value;
}

bool CProvince::IsFrontProvince(bool withUnits) const
{
  if (!m_Owner.IsCountry())
    return false;
  CCountryTag const controller = m_Controller;
  // Over the kept list of passable land neighbours: the same provinces the template's passable
  // borders lead to, without the template and the sea ones.
  for (CProvince const* neighbour : GetPassableLandNeighbours())
  {
    if (!neighbour->GetOwner().IsCountry())
      continue;
    CCountry const* theirs = CountryOf(neighbour->GetController());
    // Enmity is judged between the two controllers, not the owners, so an occupied province faces
    // the enemies of its occupier.
    if (theirs == nullptr || !theirs->IsEnemy(controller))
      continue;
    // Any unit in the neighbouring province will do, whatever its country.
    if (!withUnits || !neighbour->GetUnits().IsEmpty())
      return true;
  }
  return false;
}

// ---- neighbours

bool CProvince::IsAdjacentToOwned(CCountryTag const& tag) const
{
  return AnyPassableNeighbour([&](CProvince const& neighbour) { return neighbour.GetOwner() == tag; });
}

bool CProvince::IsAdjacentToControlled(CCountryTag const& tag) const
{
  return AnyPassableNeighbour([&](CProvince const& neighbour) { return neighbour.GetController() == tag; });
}

bool CProvince::IsAdjacentToOwnedOrControlled(CCountryTag const& tag) const
{
  return AnyPassableNeighbour(
      [&](CProvince const& neighbour) { return neighbour.GetOwner() == tag || neighbour.GetController() == tag; });
}

bool CProvince::HasAdjacentEnemy(CCountryTag const& tag) const
{
  CCountry const* country = CountryOf(tag);
  if (country == nullptr)
    return false;
  // The tag's own provinces are ruled out before the relation is asked. A tag without a country
  // has no enemies and has already returned false.
  return AnyPassableNeighbour([&](CProvince const& neighbour) {
    return neighbour.GetController() != tag && country->IsEnemy(neighbour.GetController());
  });
}

CFixedPoint CProvince::GetDistance(int id) const
{
  // Without a map the result is a default value and not an error, as it is for a null province in
  // the overload below.
  return CMap::_pMap != nullptr ? CMap::_pMap->GetDistance(m_nID, id) : CFixedPoint();
}

CFixedPoint CProvince::GetDistance(CProvince const* province) const
{
  return province != nullptr ? GetDistance(province->GetID()) : CFixedPoint();
}

CFixedPoint CProvince::GetNavalDistance(int id) const
{
  return CMap::_pMap != nullptr ? CMap::_pMap->GetNavalDistance(m_nID, id) : CFixedPoint();
}
