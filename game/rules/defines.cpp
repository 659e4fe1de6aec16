/*
 * Fills four sections of fixed-point constants from default tables, lets a file overwrite them by
 * position, then raises the divisors that came out too small. The constructor must fill the
 * sections first, because the clamping indexes them directly without a bounds check. The default
 * tables stay unchanged, so GetDefault still gives the built-in value after a file has been read.
 */
#include "game/rules/defines.h"

#include "engine/foundation/keywords.h"
#include "engine/foundation/log.h"
#include "engine/foundation/reader.h"
#include "engine/foundation/textlexer.h"
#include "game/rules/gamelog.h"

std::unique_ptr<CDefines> CDefines::_pInstance;

namespace
{
// The defaults in thousandths, position by position.
int32_t const ECONOMY_DEFAULTS[] = {100,  -10,  6000,  20000, 100000, 35000,  400,    3,      5000,   12000, 5000,
                                    100,  25,   10000, 250,   350,    500,    0,      6000,   50000,  400000,
                                    600,  350,  100000, 720000, 2000, 4000,   1000000, 500000, 300000, 500000, 200};
// Position 20, the first build time, holds 60000, which is 60 days; position 13, the first build
// cost, holds 9000, which is 9.
int32_t const MILITARY_DEFAULTS[] = {1000000, 100,    10,     4000,   1000,   2000,   1000,   1500,
                                     750,     1000,   1500,   750,    1000,   9000,   21000,  30000,
                                     50000,   20000,  10000,  12000,  60000,  90000,  120000, 365000,
                                     180000,  180000, 180000, 2000,   50,     100,    300,    200};
int32_t const DIPLOMACY_DEFAULTS[] = {1000000, 10, 10, 50000, 10000, 5000, 3000000};
int32_t const COUNTRY_DEFAULTS[] = {20000, 30000, 100, 200, 10000, 30000, 100, 50000, 25000, 100000, 125, 100000, 30};

// These tie each table's length to its enum, so adding a define without a default stops the build.
// They check the count only; the order has to be kept by hand.
static_assert(sizeof(ECONOMY_DEFAULTS) / sizeof(int32_t) == ECONOMY_DEFINES_COUNT);
static_assert(sizeof(MILITARY_DEFAULTS) / sizeof(int32_t) == MILITARY_DEFINES_COUNT);
static_assert(sizeof(DIPLOMACY_DEFAULTS) / sizeof(int32_t) == DIPLOMACY_DEFINES_COUNT);
static_assert(sizeof(COUNTRY_DEFAULTS) / sizeof(int32_t) == COUNTRY_DEFINES_COUNT);

// Appends, so the section must be empty: a second call would put the defaults behind the existing
// values instead of replacing them.
template <size_t N>
void FillDefaults(CArray<CFixedPoint>& section, int32_t const (&defaults)[N])
{
  for (int32_t raw : defaults)
    section.Add(CFixedPoint::FromRaw(raw));
}

template <size_t N>
CFixedPoint DefaultAt(int32_t const (&defaults)[N], int index)
{
  // The sign is tested before the cast, since a negative index would turn into a huge unsigned
  // number. A position outside the table gives 0.
  return index >= 0 && static_cast<size_t>(index) < N ? CFixedPoint::FromRaw(defaults[index]) : CFixedPoint();
}

// A value the rules divide by: held at 1 or more.
void ClampDivisor(CArray<CFixedPoint>& section, int index, char const* section_name)
{
  CFixedPoint const one(1);
  // A value of exactly 1 stays; 0.5, 0 and negative values are all replaced by 1.
  if (section[index] >= one)
    return;
  Log(__FILE__, __LINE__, LOG_ERROR) << "defines: " << section_name << " define " << index << " of "
                                     << CString(section[index]) << " is used as a divisor; taken as 1" << std::endl;
  section[index] = one;
}
}

CDefines::CDefines()
{
  FillDefaults(m_Economy, ECONOMY_DEFAULTS);
  FillDefaults(m_Military, MILITARY_DEFAULTS);
  FillDefaults(m_Diplomacy, DIPLOMACY_DEFAULTS);
  FillDefaults(m_Country, COUNTRY_DEFAULTS);
}

CDefines* CDefines::MakeInstance()
{
  // Assigning frees an instance that is already there, along with the values read into it.
  // AccessInstance calls this only when there is none.
  _pInstance = std::make_unique<CDefines>();
  return _pInstance.get();
}

void CDefines::UninitialiseInstance()
{
  _pInstance.reset();
}

void CDefines::Init(CString const& path)
{
  CReader reader(new CTextLexer(path), "UNNAMED_SESSION");
  Read(reader);
  // Runs after the whole file, because a section may come twice and the later one could bring back
  // a value that is too small.
  ClampDivisors();
}

void CDefines::ReadMember(CReader& reader, int token)
{
  switch (token)
  {
  case KW_country:
    reader.ReadUniformIntoArray(m_Country);
    return;
  case KW_economy:
    reader.ReadUniformIntoArray(m_Economy);
    return;
  case KW_military:
    reader.ReadUniformIntoArray(m_Military);
    return;
  case KW_diplomacy:
    reader.ReadUniformIntoArray(m_Diplomacy);
    return;
  default:
    // Passed over whole: the lines of an unknown block are not sections.
    reader.SkipToken();
    return;
  }
}

void CDefines::ClampDivisors()
{
  ClampDivisor(m_Diplomacy, DIPLOMACY_CARDINAL_DEATH_ROLL, "diplomacy");
  ClampDivisor(m_Economy, ECONOMY_PROVINCES_PER_COT, "economy");
  ClampDivisor(m_Economy, ECONOMY_COLONIST_DISTANCE_UNIT, "economy");
  ClampDivisor(m_Economy, ECONOMY_MISSIONARY_DAYS, "economy");
  // Seven unit types fill positions 20 to 26. Position 27 is the mercenary upkeep, which is no
  // divisor and may stay below 1, so the loop must not reach it.
  for (int type = 0; type < 7; ++type)
    ClampDivisor(m_Military, MILITARY_BUILD_TIME_FIRST + type, "military");
}

CFixedPoint CDefines::GetDefault(CountryDefines index)
{
  // The enum type of the argument picks the overload and with it the table; a plain int would not
  // compile.
  return DefaultAt(COUNTRY_DEFAULTS, index);
}

CFixedPoint CDefines::GetDefault(EconomyDefines index)
{
  return DefaultAt(ECONOMY_DEFAULTS, index);
}

CFixedPoint CDefines::GetDefault(MilitaryDefines index)
{
  return DefaultAt(MILITARY_DEFAULTS, index);
}

CFixedPoint CDefines::GetDefault(DiplomacyDefines index)
{
  return DefaultAt(DIPLOMACY_DEFAULTS, index);
}
