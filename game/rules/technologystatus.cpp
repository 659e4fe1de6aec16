/*
 * Keeps a country's level and progress per technology table, prices the next level, and folds the
 * levels reached into one set of effects. Points enter through UpdateResearch, which asks GetCost
 * for the price and applies a gained level at once. SetLevel, ResetLevels and ReadMember change
 * the stored levels alone, so ApplyAllTechnologies has to run after them before the effects match.
 * Every change of a level calls ResearchSpread::Touch. The tooltip text of a level,
 * CTechnology::GetEffectDesc, also lives here because it compares the level with a status.
 */
#include "game/rules/technologystatus.h"

#include <cstdio>

#include "engine/foundation/log.h"
#include "engine/foundation/reader.h"
#include "engine/foundation/text.h"
#include "engine/foundation/writer.h"
#include "engine/frame/settings.h"
#include "game/country/country.h"
#include "game/country/countrydatabase.h"
#include "game/country/countryhistory.h"
#include "game/country/countrytag.h"
#include "game/country/researchspread.h"
#include "game/rules/building.h"
#include "game/rules/gamelog.h"
#include "game/rules/government.h"
#include "game/rules/modifier.h"
#include "game/rules/ruletext.h"
#include "game/rules/subunitdefinition.h"
#include "game/script/trigger.h"
#include "game/state/gamestate.h"

namespace
{
// Research cost per year between two levels, and the year after which levels cost more.
int const COST_PER_YEAR = 250;
int const COST_BASE_YEAR = 1453;

// Thousandths, indexed by the number of cities: 3 cities give 700, a factor of 0.7.
int32_t const SMALL_SIZE_FACTORS[8] = {500, 500, 600, 700, 750, 800, 900, 950};

// Integer division with no leap days, so day 547500 is year 1500. Level years are compared with
// this count, not with a calendar year.
int CurrentYear()
{
  return static_cast<int>(CCurrentGameState::AccessInstance().GetDate().GetJulianDay() / 365);
}

CTechnologyDataBase const* Technologies()
{
  return CTechnologyDataBase::AccessInstance();
}

CString FilledText(char const* key, char const* name, CString const& value)
{
  CText text = CCreateText(__FILE__, __LINE__)(key);
  text.Set(name, value);
  return text.GetString(CSettings::AccessInstance()->GetTextFormatCondition());
}

// Output beyond 63 characters is cut by snprintf, so formats must stay short.
CString Formatted(char const* format, double value)
{
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, format, value);
  return CString(buffer);
}
}

// Up to 7 cities the table decides; from 8 on the factor is cities / 8, with the part above 1 cut
// to a tenth. So 8 cities give 1, 16 give 1 + 1 * 0.1 = 1.1, and 88 give 1 + 10 * 0.1 = 2, the
// ceiling.
CFixedPoint GetTechnologySizeFactor(int cities)
{
  CFixedPoint const one(1);
  CFixedPoint factor = cities >= 0 && cities <= 7 ? CFixedPoint::FromRaw(SMALL_SIZE_FACTORS[cities])
                                                  : CFixedPoint(cities) / CFixedPoint(8);
  if (factor > one)
    factor = one + (factor - one) * CFixedPoint::FromRaw(100);
  // A negative count skips the table and yields a negative quotient, which this floor lifts to
  // 0.5.
  if (factor < CFixedPoint::FromRaw(500))
    factor = CFixedPoint::FromRaw(500);
  if (factor > CFixedPoint(2))
    factor = CFixedPoint(2);
  return factor;
}

// Both arrays get one slot per table known now and must stay the same length, since SlotOf checks
// its index against m_Levels only. A table registered later has no slot and reads as level 0. The
// country may be null.
CTechnologyStatus::CTechnologyStatus(CCountry* country) : CTechnology(0), m_pCountry(country)
{
  for (int i = 0; i < Technologies()->GetNumberOfTechnologies(); ++i)
  {
    m_Levels.Add(0);
    m_Progress.Add(CFixedPoint());
  }
  ClearEffects();
  ResearchSpread::Touch();
}

void CTechnologyStatus::SetLevel(CTechnologyTable const* table, int level, bool record)
{
  int slot = SlotOf(table);
  if (slot < 0)
    return;
  // An empty table has last = -1, so even level 0 is logged and held at 0.
  int const last = table->GetNumberOfLevels() - 1;
  if (level < 0 || level > last)
  {
    int const held = level < 0 || last < 0 ? 0 : last;
    Log(__FILE__, __LINE__, LOG_ERROR) << "technology level " << level << " of " << table->GetKey()
                                       << " is outside the table; taken as " << held << std::endl;
    level = held;
  }
  // The old level is taken before the overwrite, so that the history call below can be told
  // whether anything changed.
  int const before = m_Levels[slot];
  m_Levels[slot] = level;
  ResearchSpread::Touch();
  if (record && m_pCountry != nullptr)
  {
    CTechnologyChange* change = new CTechnologyChange(*m_pCountry, table);
    change->AssignMember(level);
    m_pCountry->AddHistoryIfNew(change, level == before);
  }
}

CFixedPoint CTechnologyStatus::GetProgress(CTechnologyTable const* table) const
{
  int slot = SlotOf(table);
  return slot < 0 ? CFixedPoint() : m_Progress[slot];
}

void CTechnologyStatus::SetProgress(CTechnologyTable const* table, CFixedPoint progress)
{
  int slot = SlotOf(table);
  if (slot >= 0)
    m_Progress[slot] = progress;
}

// Also true for a null table and for one without levels, where 0 >= -1; callers can then skip it
// as having nothing to research.
bool CTechnologyStatus::IsMaxed(CTechnologyTable const* table) const
{
  return table == nullptr || GetLevel(table) >= table->GetNumberOfLevels() - 1;
}

// The effects keep the old levels' values until ApplyAllTechnologies rebuilds them.
void CTechnologyStatus::ResetLevels()
{
  for (int i = 0; i < m_Levels.GetSize(); ++i)
  {
    m_Levels[i] = 0;
    m_Progress[i] = CFixedPoint();
  }
  ResearchSpread::Touch();
}

void CTechnologyStatus::ResetResearch(CFixedPoint factor)
{
  for (CFixedPoint& progress : m_Progress)
    progress *= factor;
}

// Positive when the level's year is still to come. An invalid table or level also gives 0, the
// same as a level that is exactly on time.
int CTechnologyStatus::GetYearsAhead(CTechnologyTable const* table, int level) const
{
  if (table == nullptr || level < 0 || level >= table->GetNumberOfLevels())
    return 0;
  return table->GetTech(level)->GetAverageYear() - CurrentYear();
}

CFixedPoint CTechnologyStatus::GetSizeModifier() const
{
  return GetTechnologySizeFactor(m_pCountry != nullptr ? m_pCountry->GetNumOfCities() : 0);
}

// Without a country or a group the null group's divisor of 0.01 applies, which makes research a
// hundred times dearer and keeps the divisor from being zero.
STechnologyCostFacts CTechnologyStatus::GetCostFacts(CTechnologyTable const* table) const
{
  STechnologyCostFacts facts;
  CTechnologyGroup const* group = m_pCountry != nullptr ? m_pCountry->GetTechnologyGroup() : nullptr;
  if (group == nullptr)
    group = CNullTechnologyGroup::GetNullTechnologyGroup();
  facts.groupDivisor = group->GetModifier();
  facts.cities = m_pCountry != nullptr ? m_pCountry->GetNumOfCities() : 0;
  if (m_pCountry != nullptr && table != nullptr)
  {
    CModifier const& modifiers = m_pCountry->GetGlobalModifier();
    facts.costModifier = modifiers.GetValue(table->GetCostModifier()) + modifiers.GetValue(MT_technology_cost);
  }
  facts.currentYear = CurrentYear();
  return facts;
}

CFixedPoint CTechnologyStatus::GetCost(CTechnologyTable const* table, int level) const
{
  return GetCost(table, level, GetCostFacts(table));
}

// The facts replace the country and the date, but a negative level is still looked up in this
// status. Example: from 1450 to 1460 costs 250 * 10 = 2500; 1460 is 7 years past 1453, so times
// 1.042 gives 2605; a divisor of 0.8 makes it 3256.25 before size and modifiers.
CFixedPoint CTechnologyStatus::GetCost(CTechnologyTable const* table, int level, STechnologyCostFacts const& facts) const
{
  if (table == nullptr)
    return CFixedPoint();
  if (level < 0)
    level = GetLevel(table);
  // Guards the read of level + 1 below; it also catches a table without levels.
  if (level >= table->GetNumberOfLevels() - 1)
    return CFixedPoint();
  CFixedPoint const one(1);
  int const from = table->GetTech(level)->GetAverageYear();
  int const to = table->GetTech(level + 1)->GetAverageYear();
  CFixedPoint cost = CFixedPoint(COST_PER_YEAR) * CFixedPoint(to - from);
  if (to > COST_BASE_YEAR)
    cost = cost * (one + CFixedPoint::FromRaw(6) * CFixedPoint(to - COST_BASE_YEAR));
  cost = cost / facts.groupDivisor;
  cost = cost * GetTechnologySizeFactor(facts.cities);
  cost = cost * (one + facts.costModifier);
  if (level > 0)
  {
    // How far the level below the held one lies in the future.
    int const ahead = table->GetTech(level - 1)->GetAverageYear() - facts.currentYear;
    // A fifth more per year: a lower level 5 years in the future doubles the cost. Level 0 has
    // none below it and never pays this.
    if (ahead > 0)
      cost = cost * (one + CFixedPoint::FromRaw(200) * CFixedPoint(ahead));
  }
  return cost;
}

// The surplus is kept: 2600 points plus 1000 against a cost of 2605 gain the level and leave 995.
// If that would pay for another level too, it waits for the next call.
bool CTechnologyStatus::UpdateResearch(CTechnologyTable const* table, CFixedPoint investment)
{
  int slot = SlotOf(table);
  if (slot < 0)
    return false;
  CFixedPoint const cost = GetCost(table, -1);
  m_Progress[slot] += investment;
  // At the last level the cost is 0, so only IsMaxed stops the level from running past the table.
  // The points are still added there.
  if (m_Progress[slot] < cost || IsMaxed(table))
    return false;
  m_Progress[slot] -= cost;
  ++m_Levels[slot];
  ResearchSpread::Touch();
  // Applying just the new level is enough, because effects only ever rise and the earlier levels
  // are already in.
  ApplyTechnology(table->GetTech(m_Levels[slot]));
  return true;
}

// Flags are zeroed in place, so the arrays keep the sizes the constructor gave them. Levels and
// progress are untouched.
void CTechnologyStatus::ClearEffects()
{
  m_nAllowedIdeas = 0;
  m_nSpriteLevel = 1;
  for (CFixedPoint& value : m_Values)
    value = CFixedPoint();
  for (bool& permission : m_Permissions)
    permission = false;
  m_SubUnits.RemoveAll();
  for (uint8_t& flag : m_Buildings)
    flag = 0;
  for (uint8_t& flag : m_Governments)
    flag = 0;
}

// Merges by maximum or by switching on, so order and repetition do not matter, but nothing is ever
// taken back. After a level is lowered, only ClearEffects followed by a full pass gives the right
// result. A negative value in a level never gets past the floor of 0.
void CTechnologyStatus::ApplyTechnology(CTechnology const* level)
{
  if (level == nullptr)
    return;
  // The index is checked against this status's own flags as well, as they may have been sized at
  // another time than the level's.
  if (CBuildingDataBase::HasInstance())
    for (CBuilding const* building : CBuildingDataBase::AccessInstance()->GetBuildings())
      if (level->IsBuildingAvailable(building) && building->GetIndex() < m_Buildings.GetSize())
        m_Buildings[building->GetIndex()] = 1;
  if (CGovernmentDataBase::HasInstance())
    for (CGovernment const* government : CGovernmentDataBase::AccessInstance()->GetGovernments())
      if (level->IsGovernmentAvailable(government) && government->GetIndex() < m_Governments.GetSize())
        m_Governments[government->GetIndex()] = 1;
  if (level->GetAllowedIdeas() > m_nAllowedIdeas)
    m_nAllowedIdeas = level->GetAllowedIdeas();
  if (level->GetSpriteLevel() > m_nSpriteLevel)
    m_nSpriteLevel = level->GetSpriteLevel();
  for (int i = 0; i < PERMISSION_COUNT; ++i)
    if (level->HasPermission(static_cast<EPermission>(i)))
      m_Permissions[i] = true;
  for (int i = 0; i < VALUE_COUNT; ++i)
    if (level->GetValue(static_cast<EValue>(i)) > m_Values[i])
      m_Values[i] = level->GetValue(static_cast<EValue>(i));
  for (CSubUnitDefinition const* unit : level->GetAvailableSubUnits())
    if (!m_SubUnits.Contains(unit))
      m_SubUnits.Append(unit);
}

void CTechnologyStatus::ApplyAllTechnologies()
{
  ClearEffects();
  for (CTechnologyTable const* table : Technologies()->GetTables())
  {
    int const reached = GetLevel(table);
    // The second bound covers an empty table, whose reached level is 0 although there is no level
    // to fetch.
    for (int level = 0; level <= reached && level < table->GetNumberOfLevels(); ++level)
      ApplyTechnology(table->GetTech(level));
  }
}

void CTechnologyStatus::WriteMembers(CWriter& writer)
{
  for (CTechnologyTable const* table : Technologies()->GetTables())
  {
    writer.WriteLabel(table->GetKeyword());
    writer.WriteTokenType(TOKEN_OPEN_BRACE);
    writer.Write(CToken(GetLevel(table)));
    if (!writer.IsBinary())
      writer.WriteTokenType(TOKEN_BLANK);
    writer.Write(CToken(GetProgress(table)));
    writer.WriteTokenType(TOKEN_CLOSE_BRACE);
    writer.WriteTokenType(TOKEN_NEWLINE);
  }
}

// A key that names a table and has a block as its value is a saved level; anything else goes to
// the base class as an ordinary key of a level.
void CTechnologyStatus::ReadMember(CReader& reader, int token)
{
  CTechnologyTable const* table = Technologies()->GetTable(GetStatementName(reader));
  if (table == nullptr || !IsScriptBlockValue(reader))
  {
    CTechnology::ReadMember(reader, token);
    return;
  }
  CArray<CFixedPoint> values;
  values.Add(CFixedPoint());
  values.Add(CFixedPoint());
  reader.ReadUniformIntoArray(values);
  // The order is that of WriteMembers, level then progress. The level arrives as fixed point and
  // is truncated; recording is off, so loading adds no history entry.
  SetLevel(table, values[0].GetTruncated(), false);
  SetProgress(table, values[1]);
}

// Only the four compared values are set against the country's status, and only gains are shown.
// Permissions, buildings and governments are listed even if the country already has them.
CString CTechnology::GetEffectDesc(CCountryTag const& tag) const
{
  CCountry const* country = CCountryDataBase::AccessInstance()->FindCountry(tag.GetIndex());
  CTechnologyStatus const* status = country != nullptr ? country->GetTechnologyStatus() : nullptr;
  // Stands in for a missing country or status, so that each value is compared with 0.
  CTechnologyStatus const none(nullptr);
  if (status == nullptr)
    status = &none;
  CString text;
  if (m_nAllowedIdeas > 0)
    text += GetRuleText("NEW_IDEA");
  char const* const permissionKeys[PERMISSION_COUNT] = {"MAY_MONOPOLY", "MAY_MERCHANTS", "MAY_BLOCKADE",
                                                        "MAY_LOWER_N_ATTRITION"};
  for (int i = 0; i < PERMISSION_COUNT; ++i)
    if (m_Permissions[i])
      text += GetRuleText(permissionKeys[i]);
  if (GetColonialRange() > CFixedPoint())
    text += GetRuleText("LEDGER_COLONIAL_RANGE") + ": " + CString(GetColonialRange(), 0) + "\n";
  struct SCompared
  {
    EValue value;
    char const* key;
    char const* format;
    double scale;
  };
  // Efficiencies are fractions shown as whole percent: a gain of 0.05 prints as +5%. Morale prints
  // unscaled with two decimals.
  SCompared const compared[] = {{VALUE_TRADE_EFFICIENCY, "TRADE_EFF", "%+.f%%", 100.0},
                                {VALUE_PRODUCTION_EFFICIENCY, "PROD_EFF", "%+.f%%", 100.0},
                                {VALUE_LAND_MORALE, "LAND_MORALE_INCREASED", "%+.2f", 1.0},
                                {VALUE_NAVAL_MORALE, "NAVAL_MORALE_INCREASED", "%+.2f", 1.0}};
  for (SCompared const& c : compared)
  {
    CFixedPoint const difference = GetValue(c.value) - status->GetValue(c.value);
    if (difference > CFixedPoint())
      text += FilledText(c.key, "VALUE", Formatted(c.format, difference.Get() * c.scale));
  }
  CTechnologyGroup const* group = country != nullptr ? country->GetTechnologyGroup() : nullptr;
  for (CSubUnitDefinition const* unit : m_SubUnits)
  {
    CTechnologyGroup const* restriction = unit->GetTechnologyGroup();
    // A unit tied to the null group counts as unrestricted. Without a country, group is null and
    // every unit tied to a real group is left out.
    if (restriction != nullptr && restriction->IsValid() && restriction != group)
      continue;
    text += FilledText("ENABLES", "WHICH", unit->GetName());
  }
  if (CBuildingDataBase::HasInstance())
    for (CBuilding const* building : CBuildingDataBase::AccessInstance()->GetBuildings())
      if (IsBuildingAvailable(building))
        text += FilledText("NEW_BUILDING", "WHICH", building->GetName());
  if (CGovernmentDataBase::HasInstance())
    for (CGovernment const* government : CGovernmentDataBase::AccessInstance()->GetGovernments())
      if (IsGovernmentAvailable(government))
        text += FilledText("NEW_GOVERNMENT", "WHICH", government->GetName());
  return text;
}
