#pragma once
// CDefines holds the numeric constants of the rules: 84 fixed-point values in four sections
// (economy 32, military 32, diplomacy 7, country 13). Every value has a built-in default;
// "defines.txt" overrides them by position, section by section:
//
//   economy = { 0.2 -0.01 6 }     # economy defines 0 to 2; 3 to 31 keep their defaults
//
// A list longer than its section is read and its surplus dropped; a section given twice
// starts again from position 0; any other key is passed over (its block whole). The file is
// read once at start-up, before any rule database, and the values never change afterwards.
//
// Values that the rules divide by or take a remainder by (the cardinal death roll, the
// distance unit of colonist costs, the provinces per centre of trade, missionary and unit
// build durations) are held at 1 or more, with a log line, whatever the file says.

#include <memory>

#include "engine/foundation/array.h"
#include "engine/foundation/fixedpoint.h"
#include "engine/foundation/persistent.h"
#include "engine/foundation/string.h"

enum CountryDefines : int
{
  COUNTRY_ADVISOR_SERVICE_YEARS = 0,       // years an advisor serves before he may die of age
  COUNTRY_ADVISOR_POOL_YEARS = 1,          // years after which an advisor leaves the pool
  COUNTRY_CULTURE_LOSS_SHARE = 2,          // share below which an accepted culture is lost
  COUNTRY_CULTURE_ACCEPT_SHARE = 3,        // share from which a culture becomes accepted
  COUNTRY_RULER_DEATH_BASE = 4,            // ruler death check: base risk term
  COUNTRY_BASE_BADBOY_LIMIT = 5,           // the `badboy_limit` value is added
  COUNTRY_START_INFLATION_PER_YEAR = 6,    // per year of the start date after 1453
  COUNTRY_CORE_LOSS_YEARS = 7,             // years after which a core not held is lost (50)
  COUNTRY_CORE_GAIN_YEARS = 8,             // years held before the owner gains a core (25)
  COUNTRY_RULER_DEATH_IN_COMBAT = 9,       // added to the risk term while leading in combat
  COUNTRY_RESEARCH_BONUS_PER_LEVEL = 10,   // per level a country of the same group is ahead
  COUNTRY_RESEARCH_BONUS_MAX = 11,         // upper bound of that bonus
  COUNTRY_CITY_BASE_GROWTH = 12,           // base growth of a city
  COUNTRY_DEFINES_COUNT = 13
};

enum EconomyDefines : int
{
  ECONOMY_ADVISOR_COST_PER_SKILL = 0,      // monthly
  ECONOMY_MERCHANT_STAGNATION = 1,         // set when a merchant arrives
  ECONOMY_MONOPOLY_LEVEL = 2,              // also the merchants one country may place
  ECONOMY_MERCHANT_PLACES = 3,             // total places of a centre of trade
  ECONOMY_UNUSED_4 = 4,                    // not read by the game
  ECONOMY_PROVINCES_PER_COT = 5,           // divisor; at least 1
  ECONOMY_GOLD_INFLATION_SHARE = 6,        // gold share of income above which gold inflates
  ECONOMY_GOLD_INFLATION = 7,              // inflation per unit of gold share above that
  ECONOMY_BANKRUPTCY_YEARS = 8,
  ECONOMY_WAR_TAX_MONTHS = 9,
  ECONOMY_MIN_LOAN_INTEREST = 10,          // percent
  ECONOMY_LAND_UPKEEP = 11,                // yearly, per unit of build cost
  ECONOMY_NAVAL_UPKEEP = 12,               // yearly, per unit of build cost
  ECONOMY_MERCHANT_COST = 13,
  ECONOMY_MERCHANT_DAYS_PER_DISTANCE = 14,
  ECONOMY_MERCHANT_PLACEMENT_CHANCE = 15,
  ECONOMY_MERCHANT_COMPETE_CHANCE = 16,
  ECONOMY_PROVINCE_SALE_PRICE = 17,        // price at 100% of the sale slider
  ECONOMY_MANUFACTORY_INCOME = 18,         // shown in a manufactory's description
  ECONOMY_COLONIST_COST = 19,
  ECONOMY_COLONIST_DISTANCE_UNIT = 20,     // divisor; at least 1
  ECONOMY_COLONIST_DAYS_PER_DISTANCE = 21,
  ECONOMY_COLONISATION_CHANCE = 22,
  ECONOMY_MISSIONARY_COST = 23,
  ECONOMY_MISSIONARY_DAYS = 24,            // divisor of progress; at least 1
  ECONOMY_MISSIONARY_DAYS_PER_DISTANCE = 25,
  ECONOMY_CAPITAL_MOVE_STABILITY = 26,
  ECONOMY_CAPITAL_MOVE_COST = 27,
  ECONOMY_COT_FOUND_VALUE = 28,            // value the present centre must reach first
  ECONOMY_COT_PROTECTED_VALUE = 29,        // above it one's own centre may not be destroyed
  ECONOMY_COT_FOUND_COST = 30,
  ECONOMY_COT_DESTROY_PRESTIGE = 31,
  ECONOMY_DEFINES_COUNT = 32
};

// 13 to 19 and 20 to 26 are indexed by unit type (infantry, cavalry, artillery, big ship,
// light ship, galley, transport).
enum MilitaryDefines : int
{
  MILITARY_GARRISON_PER_FORT_LEVEL = 0,
  MILITARY_ASSAULT_GARRISON_DAMAGE = 1,
  MILITARY_ASSAULT_BESIEGER_DAMAGE = 2,
  MILITARY_ASSAULT_NO_BREACH_BONUS = 3,
  MILITARY_REGIMENT_MANPOWER = 4,
  MILITARY_MAX_MANPOWER_FACTOR = 5,
  MILITARY_SPEED_INFANTRY = 6,
  MILITARY_SPEED_NO_INFANTRY = 7,
  MILITARY_SPEED_ARTILLERY = 8,
  MILITARY_SPEED_BIG_SHIPS = 9,
  MILITARY_SPEED_LIGHT_SHIPS = 10,
  MILITARY_SPEED_GALLEYS = 11,
  MILITARY_SPEED_TRANSPORTS = 12,
  MILITARY_BUILD_COST_FIRST = 13,          // + unit type
  MILITARY_BUILD_TIME_FIRST = 20,          // + unit type; days, divisor; at least 1
  MILITARY_MERCENARY_UPKEEP = 27,
  MILITARY_LAND_REINFORCE = 28,
  MILITARY_NAVAL_REPAIR = 29,
  MILITARY_BATTLE_TRADITION = 30,
  MILITARY_LEADER_TRADITION_COST = 31,
  MILITARY_DEFINES_COUNT = 32
};

enum DiplomacyDefines : int
{
  DIPLOMACY_DEFENDER_COST = 0,
  DIPLOMACY_BRIBE_FAILED_PRESTIGE = 1,
  DIPLOMACY_BRIBE_PRESTIGE = 2,
  DIPLOMACY_BRIBE_BASE_PRICE = 3,
  DIPLOMACY_BRIBE_HOME_DISCOUNT = 4,
  DIPLOMACY_BRIBE_PRICE_PER_CHANGE = 5,
  DIPLOMACY_CARDINAL_DEATH_ROLL = 6,       // modulus; at least 1
  DIPLOMACY_DEFINES_COUNT = 7
};

class CDefines : public CPersistent
{
public:
  // Every value at its default.
  CDefines();

  // The singleton, made with the defaults on the first call. Inline: rules read it throughout
  // the day.
  static CDefines* AccessInstance() { return _pInstance ? _pInstance.get() : MakeInstance(); }
  // Deletes it; the next AccessInstance makes a fresh one with the defaults.
  static void UninitialiseInstance();

  // Reads the file of the path with a reader named "UNNAMED_SESSION"; throws CFileException
  // when it cannot be opened.
  void Init(CString const& path);
  // The four section keys; anything else is passed over.
  void ReadMember(CReader& reader, int token) override;

  // The value at a position of a section; 0 for a position outside it.
  CFixedPoint GetValue(CountryDefines index) const { return At(m_Country, index); }
  CFixedPoint GetValue(EconomyDefines index) const { return At(m_Economy, index); }
  CFixedPoint GetValue(MilitaryDefines index) const { return At(m_Military, index); }
  CFixedPoint GetValue(DiplomacyDefines index) const { return At(m_Diplomacy, index); }
  // The built-in default of a position (for the developer tool's report of overrides).
  static CFixedPoint GetDefault(CountryDefines index);
  static CFixedPoint GetDefault(EconomyDefines index);
  static CFixedPoint GetDefault(MilitaryDefines index);
  static CFixedPoint GetDefault(DiplomacyDefines index);

private:
  static CFixedPoint At(CArray<CFixedPoint> const& section, int index)
  {
    return index >= 0 && index < section.GetSize() ? section[index] : CFixedPoint();
  }
  // Holds the divisors at 1 or more.
  void ClampDivisors();

  CArray<CFixedPoint> m_Economy;    // 32
  CArray<CFixedPoint> m_Military;   // 32
  CArray<CFixedPoint> m_Diplomacy;  // 7
  CArray<CFixedPoint> m_Country;    // 13

  static CDefines* MakeInstance();
  static std::unique_ptr<CDefines> _pInstance;
};
