// What a new game gives each country that its history does not say: inflation and stability by
// the start date, a court from the advisor pool, tolerance, prestige, the memory of its wars,
// a treasury, research by the years the start lies after 1453, open markets and opinions of
// the other countries, and its historical ideas. The forces, traditions and merchants follow
// in countrygenerationforces.cpp.
#include <algorithm>
#include <cmath>
#include <vector>

#include "game/country/country.h"
#include "game/country/countrydatabase.h"
#include "game/country/empire.h"
#include "game/diplomacy/diplomacy.h"
#include "game/diplomacy/diplomacystatus.h"
#include "game/diplomacy/relation.h"
#include "game/diplomacy/war.h"
#include "game/map/province.h"
#include "game/rules/advisor.h"
#include "game/rules/advisorpool.h"
#include "game/rules/culture.h"
#include "game/rules/defines.h"
#include "game/rules/gamelog.h"
#include "game/rules/government.h"
#include "game/rules/ideas.h"
#include "game/rules/religion.h"
#include "game/rules/technology.h"
#include "game/rules/technologystatus.h"
#include "game/state/gameplaysettings.h"
#include "game/state/gamestate.h"

namespace
{
// Elapsed years are counted from this year and research adds them back to it, so both must use the
// same one.
constexpr int REFERENCE_YEAR = 1453;
constexpr int INFLATION_NONE = 2;

// A count times its factor, rounded to three decimals as prestige adds it up.
CFixedPoint Rounded(int count, float factor)
{
  // Half a thousandth is added before the floor, so a product that falls just short in float is
  // not cut a step too low: 3 times 0.05 becomes 0.1505, then 150, then 0.15.
  float const value = std::floor((static_cast<float>(count) * factor + 0.0005f) * 1000.0f) / 1000.0f;
  return CFixedPoint(value);
}

int Months(CQRVDate const& date)
{
  return date.GetTotalMonths();
}

bool TakesPart(CWar const* war, CCountryTag const& tag)
{
  return war->IsAttacker(tag) || war->IsDefender(tag);
}

// The religion groups that hold religions (the null group aside).
int RealReligionGroups()
{
  int groups = 0;
  for (CReligionGroup const* group : CReligionDataBase::AccessInstance()->GetGroups())
    if (group != nullptr && group->GetIndex() != 0)
      ++groups;
  return groups;
}
} // namespace

// Whole months count as twelfths and days are ignored: the seventh month of 1500 gives 47 + 6/12 =
// 47.5. A start before 1453 gives a negative number.
CFixedPoint CCountry::GetStartElapsedYears(CQRVDate const& today)
{
  long long const year = YearNumber(today);
  return CFixedPoint(static_cast<int>(year - REFERENCE_YEAR)) +
         CFixedPoint(today.GetMonthOfYear() - 1) / CFixedPoint(12);
}

// The order of the steps matters: prestige counts the advisors of the court, ideas depend on the
// technology levels set by research, and the manpower taken for the army depends on the war
// exhaustion worked out with the war memory.
void CCountry::GenerateNonHistoricalAttributes()
{
  // The null country of "---" stands for no country: it gets nothing, and a save keeps nothing
  // of it that a loaded game could read back.
  CCurrentGameState* state = CCurrentGameState::GetInstance();
  if (state == nullptr || m_Tag.GetIndex() == 0)
    return;
  CQRVDate const today = state->GetDate();
  CFixedPoint const elapsed = GetStartElapsedYears(today);

  bool const noInflation = state->GetGamePlaySettings().GetValue(CGamePlaySettings::INFLATION) == INFLATION_NONE;
  m_Inflation = noInflation ? CFixedPoint()
                            : elapsed * CDefines::AccessInstance()->GetValue(COUNTRY_START_INFLATION_PER_YEAR);
  // Ends between -1 and 1: revolts cost one point however many there are, and being at war costs
  // another.
  m_Stability = CFixedPoint(1);
  if (m_nRevolts > 0)
    m_Stability -= CFixedPoint(1);
  if (m_bAtWar)
    m_Stability -= CFixedPoint(1);

  GenerateCourt();
  GenerateTolerance();
  GeneratePrestige();
  GenerateWarMemory(today);
  // Twice the tax income, but at least 50: an income of 30 gives 60, an income of 20 gives 50.
  ChangeTreasury(std::max(CFixedPoint(50), CFixedPoint(2) * GetTaxIncome()));
  GenerateResearch(elapsed);
  GenerateRelations();
  // Stands between research, which sets the levels, and the ideas, whose number is asked of the
  // technology.
  m_pTechnology->ApplyAllTechnologies();
  GenerateIdeas();
  GenerateTraditions(static_cast<int>(YearNumber(today)));
  GeneratePreferredUnits();

  // Listed in the order of the envoy types, because the loop uses one index for both this table
  // and m_Envoys.
  ModifierType const kinds[ENVOY_TYPE_COUNT] = {MT_colonists, MT_merchants, MT_missionaries, MT_spies, MT_diplomats};
  for (int type = 0; type < ENVOY_TYPE_COUNT; ++type)
    m_Envoys[type]->AddAmount(m_GlobalModifier.GetValue(kinds[type]));
  // The modifier is worked out before the maximum manpower, and the country then starts with its
  // manpower full.
  CalculateModifier();
  CalcMaxManpower();
  SetManpower(m_MaxManpower);

  // A country without land keeps all it was given above but gets no army, fleet or merchants.
  if (m_OwnedProvinces.IsEmpty())
    return;
  CFixedPoint raised = CreateHistoricalArmy();
  if (AllowedToBuildShips())
    CreateStartingFleet(GetHomeArea());
  // At war the army costs more manpower than it holds: 1.2 times plus 0.1 for each point of war
  // exhaustion. With exhaustion 2 the factor is 1.4, so 10 raised take 14.
  if (m_bAtWar)
    raised = raised * (CFixedPoint::FromRaw(1200) + CFixedPoint::FromRaw(100) * m_WarExhaustion);
  AddManpower(-raised);
  PlaceStartingMerchants();
}

// Each round asks for an available pool again and takes its most skilled advisor who lives in a
// province this country owns. The court may stay short of MAXIMUM_ADVISORS when no pool or no such
// advisor is left.
void CCountry::GenerateCourt()
{
  CCurrentGameState& state = CCurrentGameState::AccessInstance();
  CAdvisorManagement& pools = state.GetAdvisorManagement();
  while (m_Court.GetSize() < MAXIMUM_ADVISORS)
  {
    CAdvisorPool* pool = pools.GetAvailable(m_Tag);
    if (pool == nullptr)
      return;
    CAdvisor* best = nullptr;
    for (CAdvisor* advisor : *pool)
    {
      if (advisor == nullptr || advisor->GetSkill() <= 0)
        continue;
      CProvince const* home = state.GetProvince(advisor->GetLocation());
      if (home == nullptr || home->GetOwner() != m_Tag)
        continue;
      // Among equals the first in the pool is taken.
      if (best == nullptr || advisor->GetSkill() > best->GetSkill())
        best = advisor;
    }
    if (best == nullptr)
      return;
    // Done after the walk over the pool has ended, so the list does not change under the loop.
    // Once out of the pool, the advisor is not picked again in the next round.
    pools.RemoveAdvisor(best);
    AddAdvisor(best);
  }
}

void CCountry::GenerateTolerance()
{
  CReligionDataBase const* religions = CReligionDataBase::AccessInstance();
  int const inOwnGroup = m_pReligion != nullptr && m_pReligion->GetGroup() != nullptr
                             ? m_pReligion->GetGroup()->GetReligions().GetSize()
                             : 0;
  // A rule set of one group holding one faith has nothing to tolerate.
  if (RealReligionGroups() + inOwnGroup == 2)
    return;
  // The provinces are read here: the counts the knowledge refresh keeps are not made yet at the start.
  CCurrentGameState const& state = CCurrentGameState::AccessInstance();
  // One flag per religion, by its index. The lower bound of 0 keeps a negative count from turning
  // into a huge unsigned size.
  std::vector<bool> owned(static_cast<std::size_t>(std::max(religions->GetNumberOfReligions(), 0)), false);
  for (int id : m_OwnedProvinces)
    if (CProvince const* province = state.GetProvince(id); province != nullptr && province->GetReligion() != nullptr)
      if (int const index = province->GetReligion()->GetIndex(); index >= 0 && index < static_cast<int>(owned.size()))
        owned[static_cast<std::size_t>(index)] = true;
  // Index 0 is left as it is. A faith held by at least one owned province gets 5 and any other
  // gets -5, the country's own faith included.
  for (int index = 1; index < religions->GetNumberOfReligions() && index < m_Tolerance.GetSize(); ++index)
    m_Tolerance[index] = owned[static_cast<std::size_t>(index)] ? CFixedPoint(5) : CFixedPoint(-5);
}

// Replaces the old prestige instead of adding to it. An emperor with one revolt, three advisors
// and two royal marriages, and nothing else that counts, gets 0.2 - 0.05 + 0.03 + 0.04 = 0.22.
void CCountry::GeneratePrestige()
{
  CCurrentGameState const& state = CCurrentGameState::AccessInstance();
  CFixedPoint prestige;
  if (m_Tag.GetIndex() != 0 && state.GetEmpire().GetEmperor().GetIndex() == m_Tag.GetIndex())
    prestige += CFixedPoint::FromRaw(200);
  if (IsCuriaController())
    prestige += CFixedPoint::FromRaw(200);
  prestige -= Rounded(m_nRevolts, 0.05f);
  if (m_bSubject)
    prestige -= CFixedPoint::FromRaw(100);
  prestige += Rounded(m_Court.GetSize(), 0.01f);
  prestige += Rounded(m_AcceptedCultures.GetSize(), 0.01f);
  prestige += Rounded(m_nRoyalMarriages, 0.02f);
  prestige += Rounded(m_nCardinals, 0.05f);
  m_Prestige = prestige;
}

// Sets the date of the last war with each enemy and the war exhaustion. Exhaustion grows with the
// length of the current wars, or in peace fades with the time since the last one ended.
void CCountry::GenerateWarMemory(CQRVDate const& today)
{
  CCurrentGameState& state = CCurrentGameState::AccessInstance();
  // A last war dated after the start has not happened yet in this game, so its date is cleared.
  for (CDiplomacyStatus* status : m_Diplomacy)
    if (status->GetLastWar() > today)
      status->SetLastWar(CQRVDate());
  // Starting from today means that wars without a known start leave a length of 0 months and so no
  // exhaustion.
  CQRVDate earliestStart = today;
  for (CWar* war : state.GetCurrentWars())
  {
    if (!TakesPart(war, m_Tag))
      continue;
    CCountryList const& enemies = war->IsAttacker(m_Tag) ? war->GetDefenders() : war->GetAttackers();
    for (CCountryTag const& enemy : enemies)
      if (CDiplomacyStatus* status = GetRelation(enemy))
        status->SetLastWar(today);
    // A war with no dated history has no known start: it adds nothing to the reckoning.
    if (war->GetStartDate() != CQRVDate() && war->GetStartDate() < earliestStart)
      earliestStart = war->GetStartDate();
  }
  if (m_bAtWar)
  {
    // Each month adds 0.05, counted from the earliest of the current wars: 30 months give 1.5, and
    // the cap of 4 is reached after 80.
    CFixedPoint const exhaustion = CFixedPoint(Months(today) - Months(earliestStart)) * CFixedPoint::FromRaw(50);
    m_WarExhaustion = std::min(CFixedPoint(4), exhaustion);
    return;
  }
  CQRVDate latestEnd;
  for (CWar* war : state.GetPreviousWars())
    if (TakesPart(war, m_Tag) && war->GetEndDate() > latestEnd)
      latestEnd = war->GetEndDate();
  // Peace starts from 3 and loses 0.05 a month: 20 months after the last war 2 is left, and from
  // 60 months on it is 0.
  CFixedPoint const exhaustion =
      CFixedPoint(3) - CFixedPoint(Months(today) - Months(latestEnd)) * CFixedPoint::FromRaw(50);
  m_WarExhaustion = std::max(CFixedPoint(), exhaustion);
}

// The technology group's modifier stretches or shrinks the elapsed years. A start 47 years after
// 1453 with a modifier of 0.5 counts as the year 1476.5, and each table is then set to the level
// that year falls in.
void CCountry::GenerateResearch(CFixedPoint elapsed)
{
  CFixedPoint const reached = CFixedPoint(REFERENCE_YEAR) + elapsed * m_pTechnologyGroup->GetModifier();
  for (CTechnologyTable const* table : CTechnologyDataBase::AccessInstance()->GetTables())
  {
    int const levels = table->GetNumberOfLevels();
    // Levels are looked at in pairs, so the loop stops one short of the last. A table with fewer
    // than two levels is left untouched.
    for (int level = 0; level <= levels - 2; ++level)
    {
      CFixedPoint const from(table->GetTech(level)->GetAverageYear());
      CFixedPoint const to(table->GetTech(level + 1)->GetAverageYear());
      // A year exactly on the next level's year still belongs to the lower level, with its
      // research complete. The last pair also takes every later year, while a year not past the
      // first level's matches no pair and changes nothing.
      if (!(reached > from) || (level != levels - 2 && reached > to))
        continue;
      // The share of the way to the next level's year stands as research done towards it.
      CFixedPoint const span = to - from;
      // With levels at 1470 and 1490, the year 1476.5 gives 6.5 / 20 = 0.325 of the cost. Two
      // levels of the same year would divide by zero, so they give 0. In the last pair the share
      // can exceed 1.
      CFixedPoint const share = span > CFixedPoint() ? (reached - from) / span : CFixedPoint();
      m_pTechnology->SetProgress(table, share * m_pTechnology->GetCost(table, level));
      m_pTechnology->SetLevel(table, level, true);
      break;
    }
  }
}

// Walks the statuses by country index and does two separate things for each: opens a market where
// the countries are close enough, then works out the opinion from scratch, replacing the old
// value.
void CCountry::GenerateRelations()
{
  CCurrentGameState& state = CCurrentGameState::AccessInstance();
  CDiplomacy& registry = state.GetDiplomacy();
  CCountryDataBase const* database = CCountryDataBase::AccessInstance();
  CProvince const* capital = GetCapitalLocation();
  for (int index = 0; index < m_Diplomacy.GetSize(); ++index)
  {
    CCountry const* other = database->FindCountry(index);
    if (other == nullptr)
      continue;
    CDiplomacyStatus* status = m_Diplomacy[index];
    CProvince const* otherCapital = other->GetCapitalLocation();
    bool const hasLand = !other->m_OwnedProvinces.IsEmpty();
    bool const knowsCapital = otherCapital != nullptr && otherCapital->IsDiscoveredBy(m_Tag);
    bool const sameContinent = capital != nullptr && otherCapital != nullptr &&
                               capital->GetContinent() == otherCapital->GetContinent();
    // One of three grounds is enough: the same religion if the other has land, capitals on the
    // same continent, or a discovered capital. The test for an existing market prevents a second
    // one. The country itself is not excluded here, since that check comes further down.
    if (((hasLand && other->m_pReligion == m_pReligion) || sameContinent || knowsCapital) && !status->HasOpenMarket())
    {
      COpenMarket* market = new COpenMarket();
      market->Init(m_Tag, other->GetTag(), state.GetDate());
      status->SetOpenMarket(market);
      // The status and the registry are given the same market object, so both refer to one
      // relation.
      registry.AddActive(market, false);
    }

    // A country's opinion of itself is no relation: a save does not keep it, and a value set
    // here would make a loaded game vote and drift otherwise than the game it was saved from.
    if (other == this)
      continue;
    // The terms simply add up. An ally at peace with the same religion, culture and government and
    // no other ties gets 125 + 50 + 50 + 10 = 235. A country that has no land or whose capital is
    // undiscovered stays at 0.
    int value = 0;
    if (hasLand && knowsCapital)
    {
      if (status->IsLeadingUnion())
        value += 200;
      if (status->IsLesserInUnion())
        value += 200;
      if (status->IsLeadingVassal())
        value += 100;
      if (status->IsLesserInVassal())
        value += 100;
      if (status->HasRoyalMarriage())
        value += 50;
      // Both countries being at war is enough for the higher value; it need not be the same war.
      if (status->HasAlliance())
        value += m_bAtWar && other->m_bAtWar ? 200 : 125;
      if (!status->GetCasusBellis().IsEmpty())
        value -= 10;
      if (status->HasPermanentCasusBelli())
        value -= 50;
      // A truce is looked at only without a war, so the two penalties do not add up.
      if (status->GetWar() != nullptr)
        value -= 200;
      else if (status->HasTruce())
        value -= 100;
      CReligionGroup const* group = m_pReligion != nullptr ? m_pReligion->GetGroup() : nullptr;
      CReligionGroup const* otherGroup = other->m_pReligion != nullptr ? other->m_pReligion->GetGroup() : nullptr;
      // The same faith adds 50, another faith of the same group takes off 50, and one of a
      // different group takes off 100.
      if (other->m_pReligion == m_pReligion)
        value += 50;
      else
        value -= group == otherGroup ? 50 : 100;
      CCultureGroup const* culture = m_pPrimaryCulture != nullptr ? m_pPrimaryCulture->GetGroup() : nullptr;
      CCultureGroup const* otherCulture =
          other->m_pPrimaryCulture != nullptr ? other->m_pPrimaryCulture->GetGroup() : nullptr;
      // Unlike religion, a different culture within the same group still adds to the opinion.
      if (other->m_pPrimaryCulture == m_pPrimaryCulture)
        value += 50;
      else
        value += culture == otherCulture ? 25 : -25;
      // Two different governments also earn this when both are republican or neither is.
      if (other->m_pGovernment == m_pGovernment ||
          other->m_pGovernment->IsRepublicanName() == m_pGovernment->IsRepublicanName())
        value += 10;
    }
    // This floor lies outside the block above, so it also lifts an ally whose capital is
    // undiscovered from 0 to 10.
    if (status->HasAlliance())
      value = std::max(value, 10);
    status->SetValue(CFixedPoint(value));
  }
}

// Historical ideas go into the slots of the same number, up to the smallest of three counts: what
// technology allows, the ideas in the history and the slots. With 3 allowed and 8 in the history,
// the first 3 are set if there are slots for them.
void CCountry::GenerateIdeas()
{
  int const allowed = m_pTechnology->GetAllowedIdeas();
  for (int j = 0; j < allowed && j < m_HistoricalIdeas.GetSize() && j < m_Ideas.GetSize(); ++j)
  {
    CIdea const* idea = m_HistoricalIdeas[j];
    // Compares with the other slots, leaving out the one about to be filled. A match is logged
    // once and does not stop the idea from being set.
    for (int slot = 0; slot < m_Ideas.GetSize(); ++slot)
      if (slot != j && m_Ideas[slot] == idea)
      {
        Log(__FILE__, __LINE__, LOG_ERROR) << m_Tag.GetTag() << " has duplicate historical idea '"
                                           << idea->GetName().GetStdString() << "'" << std::endl;
        break;
      }
    m_Ideas[j] = idea;
  }
}
