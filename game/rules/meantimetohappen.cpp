/*
 * Reads a base time and its conditional factors, and turns them into the chance of something
 * happening within a number of days. ReadTimeMember handles the keys both classes share and
 * returns false for what it can't use, which each ReadMember then passes to ReportUnknown.
 * GetChance scales the base time by the factors whose conditions hold in the scope; the weighted
 * variant multiplies that chance by its own factor.
 */
#include "game/rules/meantimetohappen.h"

#include <cstdint>
#include <limits>

#include "engine/foundation/keywords.h"
#include "engine/foundation/log.h"
#include "engine/foundation/portablemath.h"
#include "engine/foundation/reader.h"
#include "game/rules/gamelog.h"

namespace
{
// A count of units of the given length in days, held within the range of an int: a mod's
// "years = 9999999" must not overflow.
int ToDays(int count, int unit)
{
  // Multiplied in 64 bits, where two ints can't overflow: 9999999 years give 3649999635 days,
  // which is cut to 2147483647.
  int64_t days = static_cast<int64_t>(count) * unit;
  if (days > std::numeric_limits<int32_t>::max())
    return std::numeric_limits<int32_t>::max();
  if (days < std::numeric_limits<int32_t>::min())
    return std::numeric_limits<int32_t>::min();
  return static_cast<int>(days);
}
}

// With the factor at 1, a block that names none leaves the base time unchanged.
CMTTHModifier::CMTTHModifier() : m_Factor(1)
{
}

void CMTTHModifier::ReadMember(CReader& reader, int token)
{
  if (token == KW_factor)
    reader.Read(m_Factor);
  else
    CAndTrigger::ReadMember(reader, token);
}

CMeanTimeToHappen::~CMeanTimeToHappen()
{
  for (CMTTHModifier* modifier : m_Modifiers)
    delete modifier;
}

bool CMeanTimeToHappen::ReadTimeMember(CReader& reader, int token)
{
  int count = 0;
  switch (token)
  {
  case KW_days:
  // CAIMTTHChance takes `factor` as its weight before calling here, so for it this key does not
  // set the days.
  case KW_factor:
    reader.Read(count);
    m_nDays = count;
    return true;
  case KW_months:
    reader.Read(count);
    // Assigned, not added: "years = 1" followed by "months = 6" leaves 180 days, not 545.
    m_nDays = ToDays(count, 30);
    return true;
  case KW_years:
    reader.Read(count);
    m_nDays = ToDays(count, 365);
    return true;
  case KW_modifier:
    // A modifier without a block counts as unusable, so the caller logs and skips it like an
    // unknown key.
    if (!IsScriptBlockValue(reader))
      return false;
    {
      CMTTHModifier* modifier = new CMTTHModifier();
      m_Modifiers.Append(modifier);
      modifier->Read(reader);
    }
    return true;
  default:
    return false;
  }
}

void CMeanTimeToHappen::ReportUnknown(CReader& reader)
{
  Log(__FILE__, __LINE__, LOG_ERROR) << "unknown command '" << reader.GetKey().GetString() << "' for MTTH in file "
                                     << reader.GetFileName() << std::endl;
  reader.SkipToken();
}

void CMeanTimeToHappen::ReadMember(CReader& reader, int token)
{
  if (!ReadTimeMember(reader, token))
    ReportUnknown(reader);
}

// For a base of 180 days and one holding factor of 0.5, m is 90: the chance is 0.5 for 90 days and
// 0.75 for 180. The factors multiply in reading order, and as each product is rounded to single
// precision, another order could change the bits.
float CMeanTimeToHappen::GetChance(CEventScope& scope, int days) const
{
  float m = static_cast<float>(m_nDays);
  for (CMTTHModifier const* modifier : m_Modifiers)
    if (modifier->Evaluate(scope))
      m = m * modifier->GetFactor().Get();
  // Also keeps a zero m out of the division below.
  if (!(m > 0.0f))
    return 1.0f;
  // Our own exp and log: every machine must decide an event with the same bits.
  float const perDay = static_cast<float>(1.0 - PortableMath::Exp(PortableMath::Log(0.5) / static_cast<double>(m)));
  // The rounding to single precision has an effect: from a base of some 24 million days on, the
  // daily chance is too small to lower 1.0f, so the result is 0.
  float const stays = 1.0f - perDay;
  return static_cast<float>(
      1.0 - PortableMath::Exp(static_cast<double>(days) * PortableMath::Log(static_cast<double>(stays))));
}

// The weight must be tested first, as ReadTimeMember would take `factor` for a number of days.
void CAIMTTHChance::ReadMember(CReader& reader, int token)
{
  if (token == KW_factor)
    reader.Read(m_fFactor);
  else if (!ReadTimeMember(reader, token))
    ReportUnknown(reader);
}

// A weight above 1 can lift the result above 1: 10 times a chance of 0.5 gives 5. The method is
// not virtual, so a call through the base type gives the chance without the weight.
float CAIMTTHChance::GetChance(CEventScope& scope, int days) const
{
  return m_fFactor * CMeanTimeToHappen::GetChance(scope, days);
}
