#pragma once
// A country's technology status: its level and accumulated research in every table, and the
// best of every value over all the levels it has reached (the CTechnology part), which the
// rest of the game reads as the country's technology.
//
// Research is priced per level: 250 points per year between the two levels' average years,
// more for levels after 1453, divided by the technology group's divisor, scaled by the
// country's size and modifiers, and dearer when the level below lies in the future
// (GetCost). UpdateResearch adds points and gains at most one level per call.
//
// Saved under the country's `technology` key, one statement per table in table order:
//   land_tech = { 3 12.500 }
// A level read from a save (from a peer too) is held to the table's levels, with a log line.

#include "engine/foundation/array.h"
#include "engine/foundation/fixedpoint.h"
#include "game/rules/technology.h"

class CCountry;

// What the price of research depends on besides the levels' years.
struct STechnologyCostFacts
{
  CFixedPoint groupDivisor;   // the technology group's modifier
  int cities = 0;             // the country's number of cities
  CFixedPoint costModifier;   // the table's cost modifier plus `technology_cost`
  int currentYear = 0;        // the game date's day number / 365
};

class CTechnologyStatus : public CTechnology
{
public:
  // Every level 0, every progress 0, the effects cleared.
  explicit CTechnologyStatus(CCountry* country);

  // Inline: the spread of research reads every land owner's levels for each country.
  int GetLevel(CTechnologyTable const* table) const
  {
    int const slot = SlotOf(table);
    return slot < 0 ? 0 : m_Levels[slot];
  }
  // Stores the level only (held to the table); the caller rebuilds the effects. With record
  // set the owner's history also gets the change, dated today.
  void SetLevel(CTechnologyTable const* table, int level, bool record);
  CFixedPoint GetProgress(CTechnologyTable const* table) const;
  void SetProgress(CTechnologyTable const* table, CFixedPoint progress);
  // The level is the table's last.
  bool IsMaxed(CTechnologyTable const* table) const;
  // Levels and progress 0; the effects stay.
  void ResetLevels();
  // Every progress times the factor.
  void ResetResearch(CFixedPoint factor);

  // The cost of going from the level to the next; a negative level means the current one;
  // 0 when there is no next level.
  CFixedPoint GetCost(CTechnologyTable const* table, int level) const;
  // The same for given facts; GetCost takes them from the owner and the game date.
  CFixedPoint GetCost(CTechnologyTable const* table, int level, STechnologyCostFacts const& facts) const;
  STechnologyCostFacts GetCostFacts(CTechnologyTable const* table) const;
  // The level's average year minus the current year.
  int GetYearsAhead(CTechnologyTable const* table, int level) const;
  // The cost factor of the country's number of cities, 0.5 to 2.
  CFixedPoint GetSizeModifier() const;
  // Adds the investment; true when a level was gained.
  bool UpdateResearch(CTechnologyTable const* table, CFixedPoint investment);

  // The floor of every effect: nothing enabled, values 0, sprite level 1.
  void ClearEffects();
  // Takes the better of each value of the level.
  void ApplyTechnology(CTechnology const* level);
  // The effects of every level reached, from the levels.
  void ApplyAllTechnologies();

  void WriteMembers(CWriter& writer) override;
  void ReadMember(CReader& reader, int token) override;

  CCountry* GetCountry() const { return m_pCountry; }

private:
  // The table's slot in the arrays, or -1 for a table they do not cover.
  int SlotOf(CTechnologyTable const* table) const
  {
    if (table == nullptr || table->GetIndex() < 0 || table->GetIndex() >= m_Levels.GetSize())
      return -1;
    return table->GetIndex();
  }

  CArray<int> m_Levels;             // by table index
  CArray<CFixedPoint> m_Progress;   // by table index
  CCountry* m_pCountry;             // the owner; not owned
};

// The size factor of a number of cities (exposed for the tables of the tests and tooltips).
CFixedPoint GetTechnologySizeFactor(int cities);
