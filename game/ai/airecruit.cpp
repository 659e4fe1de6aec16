#include "game/ai/airecruit.h"

#include <algorithm>
#include <limits>
#include <optional>
#include <utility>
#include <vector>

#include "engine/foundation/prefetch.h"
#include "engine/foundation/referenceobject.h"
#include "game/ai/aiking.h"
#include "game/ai/aiwarzone.h"
#include "game/country/construction.h"
#include "game/country/country.h"
#include "game/country/countrydatabase.h"
#include "game/country/leader.h"
#include "game/country/mercenarypool.h"
#include "game/country/monarch.h"
#include "game/diplomacy/diplomacystatus.h"
#include "game/diplomacy/relationrow.h"
#include "game/map/landoffer.h"
#include "game/map/ownerarea.h"
#include "game/map/province.h"
#include "game/military/subunit.h"
#include "game/military/unit.h"
#include "game/military/unitlist.h"
#include "game/rules/defines.h"
#include "game/rules/ideas.h"
#include "game/rules/technologystatus.h"
#include "game/state/constructionorders.h"
#include "game/state/gamestate.h"
#include "game/state/leaderorders.h"
#include "game/state/qrvai.h"

namespace
{
CCountry* CountryOfTag(CCountryTag const& tag)
{
  return tag.GetIndex() > 0 ? tag.GetCountry() : nullptr;
}

CProvince* ProvinceOf(int id)
{
  CCurrentGameState const* state = CCurrentGameState::GetInstance();
  return state != nullptr && id > 0 && id < state->GetMaxNumberOfProvinces() ? state->GetProvince(id) : nullptr;
}

// Held inside the int range before truncation (a value that is not a number counts 0).
int Truncate(float value)
{
  if (!(value == value))
    return 0;
  return static_cast<int>(std::clamp(value, -1.0e9f, 1.0e9f));
}

// The regiments of the three land types among the country's units, from the sum the country
// keeps of its forces (added up again only after one of its sub-units or units changed).
int LandSubUnits(CCountry& country)
{
  return country.GetForces().LandSubUnits();
}

// Whether the country's status towards the tag holds a war: the war bit of its row's cell, side
// by side with the other countries' cells, or the status itself past the row's end.
bool AtWarWith(CCountry const& country, CCountryTag const& tag)
{
  if (SRelationCell const* cell = country.GetRelationCell(tag))
    return cell->Holds(SRelationCell::WAR);
  CDiplomacyStatus const* status = country.GetRelation(tag);
  return status != nullptr && status->GetWar() != nullptr;
}

// The sub-units of the kind among the country's units, kept as above.
int SubUnitsOfType(CCountry& country, SubUnitType type)
{
  return country.GetForces().count[type];
}

// The land force limit's bound: trunc(1.25 x the limit).
int RegimentBound(CCountry& country)
{
  return Truncate(1.25f * country.GetLandForceLimit().Get());
}

// The share of build cost a month of land upkeep costs: economy define 11 / 12.
float UpkeepShare()
{
  return CDefines::AccessInstance()->GetValue(ECONOMY_LAND_UPKEEP).Get() / 12.0f;
}

// A price no recruitment of the type falls below (CLeader::GetRecruitPrice: a base of 5 to 50,
// by the direct taxes, raised by the inflation and by the leaders of the type held), so that
// the taxes are summed only when the money could pay it: 5 while both stay within the bounds
// under which the price grows with its base (no fixed-point product wraps); no bound otherwise.
float LeastRecruitPrice(CCountry const& country, LeaderType type)
{
  int const leaders = country.GetNumOfLeaders(type);
  bool const usual = !(country.GetInflation() < CFixedPoint()) && !(country.GetInflation() > CFixedPoint(1000)) &&
                     leaders >= 0 && leaders <= 1000;
  return usual ? 5.0f : -std::numeric_limits<float>::infinity();
}

// The first buildable definition of the type in the list, else null.
template <class List>
CSubUnitDefinition const* FirstOfType(List const& list, SubUnitType type)
{
  for (CSubUnitDefinition const* definition : list)
    if (definition->GetType() == type)
      return definition;
  return nullptr;
}

// What our own orders cannot change, asked of a candidate only when the answer may matter and
// kept for the passes after: whether its area is a war zone (each area asked once) and the
// regiments it can raise. The facts of one recruitment at a time keep their room from one to
// the next (nothing of them is read after it).
class CCandidateFacts
{
public:
  CCandidateFacts(CCountry const& own, std::size_t candidates) : m_Own(own), m_Facts(KeptFacts()), m_Zones(KeptZones())
  {
    m_Facts.assign(candidates, SFacts());
    m_Zones.clear();
  }

  bool IsWarZone(std::size_t candidate, CProvince const& province)
  {
    signed char& known = m_Facts[candidate].warZone;
    if (known < 0)
      known = IsWarZone(province.GetOwnerArea()) ? 1 : 0;
    return known != 0;
  }

  bool IsBuildable(std::size_t candidate, CProvince const& province)
  {
    SFacts& known = m_Facts[candidate];
    if (known.buildable < 0)
    {
      CLandOffer offer;
      province.GetBuildableUnits(offer);
      for (CSubUnitDefinition const* definition : offer)
        if (definition->IsRegiment())
          known.regiments.Add(definition);
      known.buildable = known.regiments.empty() ? 0 : 1;
    }
    return known.buildable != 0;
  }

  // The regiments the candidate can raise, in the order of its buildable units.
  CLandOffer Regiments(std::size_t candidate, CProvince const& province)
  {
    return IsBuildable(candidate, province) ? m_Facts[candidate].regiments : CLandOffer();
  }

private:
  struct SFacts
  {
    signed char warZone = -1;  // -1 until asked
    signed char buildable = -1;
    CLandOffer regiments;  // read with `buildable`
  };
  using SZone = std::pair<COwnerArea const*, bool>;

  static std::vector<SFacts>& KeptFacts()
  {
    static std::vector<SFacts> facts;
    return facts;
  }
  static std::vector<SZone>& KeptZones()
  {
    static std::vector<SZone> zones;
    return zones;
  }

  bool IsWarZone(COwnerArea const* area)
  {
    if (area == nullptr)
      return false;
    auto const known = std::find_if(m_Zones.begin(), m_Zones.end(), [area](auto const& zone) { return zone.first == area; });
    if (known != m_Zones.end())
      return known->second;
    if (m_nAnyWar < 0)
      m_nAnyWar = HoldsAnyWar(m_Own) ? 1 : 0;
    bool const zone = IsWarZoneOf(*area, m_Own, m_nAnyWar != 0);
    m_Zones.emplace_back(area, zone);
    return zone;
  }

  CCountry const& m_Own;
  signed char m_nAnyWar = -1;
  std::vector<SFacts>& m_Facts;
  std::vector<SZone>& m_Zones;
};

// The candidates of one recruitment and those given a regiment in it, kept with their room
// from one recruitment to the next (each starts them empty).
struct SRecruitProvinces
{
  std::vector<CProvince*> candidates;
  std::vector<CProvince const*> received;

  static SRecruitProvinces& Emptied()
  {
    static SRecruitProvinces kept;
    kept.candidates.clear();
    kept.received.clear();
    return kept;
  }
};

// The sub-units of a country's armies and of its navies.
struct SSubUnitCounts
{
  int regiments = 0;
  int ships = 0;
};

// The sub-units of the country's armies and of its navies, counted in one walk over its unit
// block the first time either is asked (each record asked for a few units ahead).
class CSubUnitCounts
{
public:
  explicit CSubUnitCounts(CCountry& country) : m_Country(country) {}

  int Regiments() { return Counted().regiments; }
  int Ships() { return Counted().ships; }

private:
  static constexpr std::size_t FETCH_AHEAD = 4;

  SSubUnitCounts const& Counted()
  {
    if (m_bCounted)
      return m_Counts;
    m_bCounted = true;
    SSubUnitCounts& counts = m_Counts;
    std::vector<CUnit*> const& units = m_Country.UnitsInOrder();
    std::size_t const count = units.size();
    for (std::size_t i = 0; i < count; ++i)
    {
      if (i + FETCH_AHEAD < count)
      {
        CUnit const* ahead = units[i + FETCH_AHEAD];
        PrefetchMember(*ahead);
        PrefetchMember(static_cast<CList<CSubUnit*> const&>(*ahead));
      }
      CUnit const* unit = units[i];
      if (unit->IsArmy())
        counts.regiments += unit->GetNumSubUnits();
      else if (unit->IsNavy())
        counts.ships += unit->GetNumSubUnits();
    }
    return counts;
  }

  CCountry& m_Country;
  // Counted in place behind a flag: the optimiser took an optional's value for one it might
  // read unset.
  SSubUnitCounts m_Counts;
  bool m_bCounted = false;
};
} // namespace

CCountry* CAIRecruitMinister::Country() const
{
  return CountryOfTag(GetCountry());
}

void CAIRecruitMinister::Start()
{
  SetValue(9999.0f);
  CAIPlan::Start();
  Tick(1);
}

void CAIRecruitMinister::NotifyTick()
{
  Tick(1);
  CCountry* country = Country();
  if (IsStarted() && country != nullptr)
  {
    if (!country->AllowedToBuildShips())
      MaintainTrooplevels();
    else
      switch (m_nTicks % 3)
      {
      case 1: MaintainTrooplevels(); break;
      case 2: MaintainTPC(); break;
      default: MaintainFleet(); break;
      }
    ++m_nTicks;
  }
  RecruitLeaders();
}

int CAIRecruitMinister::Queued(SubUnitType type, bool skipSieges)
{
  CCountry* country = Country();
  if (country == nullptr)
    return 0;
  int count = 0;
  for (int id : country->GetOwnedProvinces())
  {
    // Most provinces raise nothing: their empty queue is read before the siege (held apart).
    CProvince const* province = ProvinceOf(id);
    if (province == nullptr || !province->HasConstruction() || (skipSieges && province->HasSiege()))
      continue;
    for (CConstruction* construction : province->GetConstructions())
      if (auto const* military = dynamic_cast<CMilitaryConstruction const*>(construction);
          military != nullptr && military->GetSubUnit() != nullptr && military->GetSubUnit()->GetType() == type)
        ++count;
  }
  return count;
}

void CAIRecruitMinister::QueuedLand(int (&queued)[3])
{
  queued[0] = queued[1] = queued[2] = 0;
  CCountry* country = Country();
  if (country == nullptr)
    return;
  for (int id : country->GetOwnedProvinces())
  {
    CProvince const* province = ProvinceOf(id);
    if (province == nullptr || !province->HasConstruction() || province->HasSiege())
      continue;
    for (CConstruction* construction : province->GetConstructions())
      if (auto const* military = dynamic_cast<CMilitaryConstruction const*>(construction);
          military != nullptr && military->GetSubUnit() != nullptr)
        switch (military->GetSubUnit()->GetType())
        {
        case SUBUNIT_INFANTRY: ++queued[0]; break;
        case SUBUNIT_CAVALRY: ++queued[1]; break;
        case SUBUNIT_ARTILLERY: ++queued[2]; break;
        default: break;
        }
  }
}

int CAIRecruitMinister::GetCurrentAmountofRegiments()
{
  CCountry* country = Country();
  if (country == nullptr)
    return 0;
  int queued[3];
  QueuedLand(queued);
  return LandSubUnits(*country) + queued[0] + queued[1] + queued[2];
}

int CAIRecruitMinister::GetDesiredAmountOfRegiments()
{
  CCountry* country = Country();
  return country != nullptr ? DesiredRegiments(RegimentBound(*country)) : 1;
}

int CAIRecruitMinister::DesiredRegiments(int bound)
{
  return DesiredRegiments(bound, IncomeWish());
}

int CAIRecruitMinister::DesiredRegiments(int bound, std::optional<int> wish)
{
  int const n = std::min(wish.value_or(bound), bound);
  return std::max(n, 1);
}

std::optional<int> CAIRecruitMinister::IncomeWish()
{
  CCountry* country = Country();
  CAIKing* king = GetKing();
  if (country == nullptr || king == nullptr)
    return 1;
  float const divisor = UpkeepShare() * country->GetBuildCost(SUBUNIT_INFANTRY, false).Get();
  // Without a positive price of upkeep only the bound holds.
  if (!(divisor > 0.0f))
    return std::nullopt;
  int n = Truncate(country->GetEstimatedMonthlyIncome().Get() * 0.3f / divisor);
  if (!king->IsPreparingWar() && !country->IsAtWar() && king->GetEnemyList().IsEmpty())
    n /= 4;
  return n;
}

void CAIRecruitMinister::Build(CSubUnitDefinition const* definition, CProvince* province, int mercenaryProvince)
{
  CCountry* country = Country();
  CAIKing* king = GetKing();
  if (definition == nullptr || province == nullptr || country == nullptr || king == nullptr)
    return;
  CID const unit = CReferenceObject::GetUniqueID();
  CID const subUnit = CReferenceObject::GetUniqueID();
  king->UseSpendableMoney(country->GetBuildCost(definition->GetType(), false).Get());
  Post(new CConstructUnitCommand(GetCountry(), definition, unit, subUnit, province->GetID(), mercenaryProvince));
}

void CAIRecruitMinister::MaintainTrooplevels()
{
  CCountry* country = Country();
  CAIKing* king = GetKing();
  if (country == nullptr || king == nullptr)
    return;
  if (country->GetBuildCost(SUBUNIT_INFANTRY, false).Get() > king->GetSpendableMoney())
    return;
  float const upkeepShare = UpkeepShare();
  // The queue and the force limit are read once: nothing here changes them.
  SubUnitType const landTypes[] = {SUBUNIT_INFANTRY, SUBUNIT_CAVALRY, SUBUNIT_ARTILLERY};
  int queued[3];
  QueuedLand(queued);
  int current = LandSubUnits(*country) + queued[0] + queued[1] + queued[2];
  int const bound = RegimentBound(*country);
  int desired = DesiredRegiments(bound);
  if (current > bound)
    return;
  float upkeep = country->GetLandMaintenance(CFixedPoint(1)).Get() + country->GetNavalMaintenance(CFixedPoint(1)).Get() +
                 country->GetLedger().GetThisMonthsExpense(EXPENSE_INTEREST).Get();
  for (int i = 0; i < 3; ++i)
    upkeep += country->GetBuildCost(landTypes[i], false).Get() * static_cast<float>(queued[i]) * upkeepShare;
  float const income = country->GetEstimatedMonthlyIncome().Get();
  // Upkeep over an income of 0 or less counts as too much.
  if (current > 0 && (income <= 0.0f || upkeep / income > 0.66f))
    return;

  int tries = country->GetOwnedProvinces().GetSize() / 5 + 1;
  // Whoever we fight or mean to fight sets the floor. Each pass below raises one regiment at
  // most: once the floor lies `tries` above what we have, a higher one changes nothing.
  // A war is held by both statuses of a pair (a war joins and leaves both sides at once), so
  // our own row's war bits stand for the others' statuses towards us, each a scattered read:
  // a country with no war, no war target and no enemy walks nothing.
  CCountryDataBase* countries = CCountryDataBase::AccessInstance();
  bool const anyFoe = country->IsAtWar() || king->IsPreparingWar() || !king->GetEnemyList().IsEmpty();
  for (int index = 1; anyFoe && index < countries->GetNumberOfCountries() && desired - current < tries; ++index)
  {
    CCountryTag const tag = countries->IDToTag(index);
    CCountry* other = CountryOfTag(tag);
    if (other == nullptr || other == country)
      continue;
    if (AtWarWith(*country, tag) || king->IsPreparingWarWith(tag) || king->GetEnemyList().Contains(tag))
    {
      int n = LandSubUnits(*other);
      n += n / 10;
      desired = std::max(desired, n);
    }
  }

  SRecruitProvinces& provinces = SRecruitProvinces::Emptied();
  std::vector<CProvince*>& candidates = provinces.candidates;
  for (int id : country->GetOwnedProvinces())
    if (CProvince* province = ProvinceOf(id);
        province != nullptr && province->GetController() == GetCountry() && !province->HasSiege() && !province->HasCombat())
      candidates.push_back(province);
  bool const warMode = king->IsPreparingWar() || country->IsAtWar();
  bool const atPeace = !country->IsAtWar();
  CMercenaryGenerator* mercenaries = CMercenaryGenerator::AccessInstance();
  CProvince const* capital = ProvinceOf(country->GetCapital());
  std::vector<CProvince const*>& received = provinces.received;
  // The pool as the regiments ordered in this pass will leave it: their orders are carried out
  // later, and each needs its recruits when it is.
  CFixedPoint manpower = country->GetManpower();
  CCandidateFacts facts(*country, candidates.size());
  while (current < desired && tries > 0)
  {
    --tries;
    bool const noManpower = manpower.GetTruncated() < 1;
    if (noManpower && (!warMode || mercenaries->IsRecruiting(GetCountry())))
      return;
    CProvince* best = nullptr;
    std::size_t bestCandidate = 0;
    float bestValue = 0.0f;
    std::size_t candidate = 0;
    for (CProvince* province : candidates)
    {
      std::size_t const index = candidate++;
      if (province->HasCombat())
        continue;
      float const tax = province->GetBaseTax().Get();
      COwnerArea const* area = province->GetOwnerArea();
      bool const sameContinent = capital != nullptr && province->GetContinent() == capital->GetContinent();
      bool const building = province->HasMilitaryConstruction();
      float const crowding = building ? 5.0f * static_cast<float>(province->GetConstructions().GetSize()) + 2.0f : 1.0f;
      bool const again = std::find(received.begin(), received.end(), province) != received.end();
      float const spread = area != nullptr ? static_cast<float>(area->GetProvinces().GetSize()) /
                                                 (0.2f * static_cast<float>(area->GetGarrisonStrength()) + 1.0f)
                                           : 1.0f;
      auto worth = [&](bool warZone) {
        float value = tax;
        if (warZone)
          value *= 2.0f;
        if (sameContinent)
          value *= 3.0f;
        if (atPeace && !building)
          value *= 10.0f;
        if (building)
          value /= crowding;
        if (again)
          value *= 0.5f;
        if (area != nullptr)
          value *= spread;
        return value;
      };
      auto wins = [&](float value) { return value > 0.0f && (best == nullptr || value > bestValue); };
      // The facts are asked only where the value may win: the penalty for raising no regiment
      // never lifts a value, so one that loses without it loses.
      if (!wins(worth(false)) && !wins(worth(true)))
        continue;
      float value = worth(facts.IsWarZone(index, *province));
      if (!wins(value))
        continue;
      if (!facts.IsBuildable(index, *province))
        value *= 0.001f;
      if (wins(value))
      {
        best = province;
        bestCandidate = index;
        bestValue = value;
      }
    }
    if (best == nullptr)
      return;

    CTechnologyStatus const* technology = country->GetTechnologyStatus();
    float const cavalry = technology != nullptr ? technology->GetCavalryFire().Get() + technology->GetCavalryShock().Get() : 0.0f;
    float const infantry = technology != nullptr ? technology->GetInfantryFire().Get() + technology->GetInfantryShock().Get() : 0.0f;
    // With neither valued, infantry.
    float const share = cavalry + infantry > 0.0f ? std::min(66.0f, 100.0f * cavalry / (cavalry + infantry)) : 0.0f;
    SubUnitType type = share > static_cast<float>(CQRVAI::Rand() % 100) ? SUBUNIT_CAVALRY : SUBUNIT_INFANTRY;
    if (CSubUnitDefinition const* artillery = country->GetSubunitTypePreferred(SUBUNIT_ARTILLERY);
        artillery != nullptr && artillery->IsValid() && CQRVAI::Rand() % 100 < 10)
      type = SUBUNIT_ARTILLERY;
    if (country->GetBuildCost(type, false).Get() > king->GetSpendableMoney())
      type = SUBUNIT_INFANTRY;
    if (country->GetBuildCost(type, false).Get() > king->GetSpendableMoney())
      return;

    CLandOffer const buildable = facts.Regiments(bestCandidate, *best);
    bool const merc = warMode && (buildable.empty() || noManpower);
    CTechnologyGroup const* group = country->GetTechnologyGroup();
    if (merc && !mercenaries->IsRecruiting(GetCountry()) && mercenaries->GetNoAvailableSubunit(group) > 0)
    {
      CSubUnitDefinition const* hired = mercenaries->GetBuildableSubUnit(group, type);
      if (hired == nullptr || !hired->IsValid())
        hired = mercenaries->GetBuildableSubUnit(group, SUBUNIT_INFANTRY);
      if (hired != nullptr && hired->IsValid())
      {
        CProvince const* offer = mercenaries->GetProvince(group);
        Build(hired, best, offer != nullptr ? offer->GetID() : 0);
        return;
      }
    }
    else if (!buildable.empty() && !noManpower)
    {
      received.push_back(best);
      CSubUnitDefinition const* definition = FirstOfType(buildable, type);
      Build(definition != nullptr ? definition : buildable.front(), best, 0);
      manpower -= CDefines::AccessInstance()->GetValue(MILITARY_REGIMENT_MANPOWER);
    }
    ++current;
  }
}

void CAIRecruitMinister::MaintainTPC()
{
  CCountry* country = Country();
  CAIKing* king = GetKing();
  if (country == nullptr || king == nullptr)
    return;
  if (country->GetBuildCost(SUBUNIT_TRANSPORT, false).Get() > king->GetSpendableMoney() || LandSubUnits(*country) == 0)
    return;
  int const wanted = Truncate(country->GetMaxManpower().Get() / 5.0f + 1.0f);
  int const have = SubUnitsOfType(*country, SUBUNIT_TRANSPORT) + Queued(SUBUNIT_TRANSPORT, false);
  if (have >= wanted)
    return;
  CProvince* best = nullptr;
  float bestValue = 0.0f;
  for (int id : country->GetOwnedProvinces())
  {
    CProvince* province = ProvinceOf(id);
    if (province == nullptr || province->GetController() != GetCountry() || province->HasSiege() ||
        province->HasCombat() || !province->HasPort())
      continue;
    float value = province->GetBaseTax().Get();
    if (province->IsCore(GetCountry()))
      value *= 5.0f;
    if (value > 0.0f && (best == nullptr || value > bestValue))
    {
      best = province;
      bestValue = value;
    }
  }
  if (best != nullptr)
    if (CSubUnitDefinition const* ship = FirstOfType(best->GetBuildableShips(), SUBUNIT_TRANSPORT))
      Build(ship, best, 0);
}

void CAIRecruitMinister::MaintainFleet()
{
  CCountry* country = Country();
  CAIKing* king = GetKing();
  if (country == nullptr || king == nullptr)
    return;
  // Too few regiments (those queued counted) for a quarter of the wish: the queue is walked
  // only when the standing ones alone fall short.
  int const land = LandSubUnits(*country);
  if (land == 0)
    return;
  // The wish is the income's, within the force limit's bound: the bound (a walk over the
  // provinces) is worked out only when the income's wish alone leaves land short of a quarter.
  std::optional<int> const wish = IncomeWish();
  if (!wish.has_value() || land < std::max(*wish, 1) / 4)
    if (int const quarter = DesiredRegiments(RegimentBound(*country), wish) / 4; land < quarter)
    {
      int queued[3];
      QueuedLand(queued);
      if (land + queued[0] + queued[1] + queued[2] < quarter)
        return;
    }
  SubUnitType type = SUBUNIT_BIG_SHIP;
  bool const galleys = country->CalcInlandSeaPortRatio() > CFixedPoint::FromRaw(750);
  if (galleys)
    type = SUBUNIT_GALLEY;
  else
  {
    CSubUnitDefinition const* light = country->GetSubunitTypePreferred(SUBUNIT_LIGHT_SHIP);
    if (CQRVAI::Rand() % 100 <= 49 && light != nullptr && light->IsValid())
      type = SUBUNIT_LIGHT_SHIP;
  }
  if (country->GetBuildCost(type, false).Get() > king->GetSpendableMoney())
    return;
  // The naval force limit walks the provinces too: asked only once a ship could be paid.
  int const naval = Truncate(country->GetNavalForceLimit().Get());
  int const limit = galleys ? naval : naval / 2;
  if (SubUnitsOfType(*country, type) + Queued(type, false) >= limit)
    return;
  CProvince* best = nullptr;
  float bestValue = 0.0f;
  for (int id : country->GetOwnedProvinces())
  {
    CProvince* province = ProvinceOf(id);
    if (province == nullptr || province->GetController() != GetCountry() || !province->IsCore(GetCountry()) ||
        province->HasSiege() || province->HasCombat() || !province->HasPort() || province->GetConstructions().GetSize() > 5)
      continue;
    float value = province->GetBaseTax().Get() * 5.0f;
    if (province->HasAdjacentEnemy(GetCountry()))
      value /= 10.0f;
    if (province->HasMilitaryConstruction())
      value /= 2.0f * static_cast<float>(province->GetConstructions().GetSize());
    if (value > 0.0f && (best == nullptr || value > bestValue))
    {
      best = province;
      bestValue = value;
    }
  }
  if (best != nullptr)
    if (CSubUnitDefinition const* ship = FirstOfType(best->GetBuildableShips(), type))
      Build(ship, best, 0);
}

void CAIRecruitMinister::Hire(LeaderType type)
{
  CCountry* country = Country();
  CAIKing* king = GetKing();
  if (country == nullptr || king == nullptr || !country->CanRecruit(type))
    return;
  if (king->GetSpendableMoney() <= LeastRecruitPrice(*country, type))
    return;
  float const price = CLeader::GetRecruitPrice(type, GetCountry()).Get();
  if (king->GetSpendableMoney() > price)
  {
    king->UseSpendableMoney(price);
    // The order CCountry::Recruit posts, through the opponents' post so that a split day
    // holds it like every other order of the step.
    Post(new CCreateLeaderCommand(GetCountry(), type));
  }
}

void CAIRecruitMinister::RecruitLeaders()
{
  CCountry* country = Country();
  CAIKing* king = GetKing();
  if (country == nullptr || king == nullptr)
    return;
  // Money at or below the least price of the kind: no hire of it can happen.
  auto const idle = [&](LeaderType type) { return king->GetSpendableMoney() <= LeastRecruitPrice(*country, type); };
  bool const atWar = country->IsAtWar();
  if (atWar)
  {
    CMonarch const* ruler = country->GetCurrentMonarch();
    if (ruler != nullptr && !ruler->IsMilitaryLeader() &&
        static_cast<float>(ruler->GetMilitarySkill()) > 10.0f * country->GetArmyTradition().Get() &&
        country->CanConvertRuler())
    {
      Post(new CConvertKingCommand(GetCountry()));  // CCountry::ConvertRuler's order, held
      return;
    }
  }
  // Money at or below the least price of every kind hires nobody, whatever the counts say:
  // most days, so the leaders, ideas and units are not walked for nothing.
  if (idle(LEADER_EXPLORER) && idle(LEADER_CONQUISTADOR) && idle(LEADER_GENERAL) && idle(LEADER_ADMIRAL))
    return;
  // CCountry::GetAmountOf's counts of every kind in one walk: an explorer or conquistador
  // hired below is no general or admiral.
  int leaders[LEADER_TYPE_COUNT] = {};
  for (CLeader const* leader : country->GetActiveLeaders())
    if (int const type = leader->GetType(); type >= 0 && type < LEADER_TYPE_COUNT)
      ++leaders[type];
  // The ships and regiments are counted only once a test reads them.
  CSubUnitCounts units(*country);
  bool mayExplore = false;
  for (CIdea const* idea : country->GetIdeas())
    mayExplore = mayExplore || (idea != nullptr && idea->MayExplore());
  if (mayExplore)
  {
    if (leaders[LEADER_EXPLORER] == 0 && units.Ships() >= 1 && country->GetNumOfPorts() >= 1)
      Hire(LEADER_EXPLORER);
    else if (country->GetOwnerAreaList().GetSize() > 1 && leaders[LEADER_CONQUISTADOR] == 0 && !atWar)
      Hire(LEADER_CONQUISTADOR);
  }
  int const generals = leaders[LEADER_GENERAL];
  int const admirals = leaders[LEADER_ADMIRAL];
  // Money at or below the least price (after the hire above) hires neither, whichever the
  // counts choose.
  if (idle(LEADER_GENERAL) && idle(LEADER_ADMIRAL))
    return;
  int const per = atWar ? 10 : 40;
  if (generals == 0 || generals < units.Regiments() / per)
    Hire(LEADER_GENERAL);
  else if ((admirals == 0 || admirals < units.Ships() / per) && country->GetNumOfPorts() > 0)
    Hire(LEADER_ADMIRAL);
}
