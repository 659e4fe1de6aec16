/*
 * Converts script numbers to 32-bit thousandths and logs those that do not fit. Readers keep a
 * CScriptStatement alive while they hand over a value; a failed conversion asks the innermost one,
 * through s_pCurrent, for the key and file to report.
 */
#include "game/script/scriptnumber.h"

#include <cmath>
#include <cstdint>
#include <limits>

#include "engine/foundation/reader.h"
#include "game/rules/gamelog.h"

namespace
{
CScriptStatement* s_pCurrent = nullptr;
}

CScriptStatement::CScriptStatement(CReader const& reader) : m_Reader(reader), m_pOuter(s_pCurrent)
{
  s_pCurrent = this;
}

CScriptStatement::~CScriptStatement()
{
  // Restoring the outer mark is right only if marks end in reverse order of creation, which holds
  // for local variables.
  s_pCurrent = m_pOuter;
}

CString CScriptStatement::Describe()
{
  if (s_pCurrent == nullptr)
    return "a value outside any file";
  return CString("key '") + s_pCurrent->m_Reader.GetKey().GetString() + "' in file " + s_pCurrent->m_Reader.GetFileName();
}

namespace
{
// The value a number that cannot be held is held as, with the line that says so.
template <class Number>
CFixedPoint HeldAs(Number number, int32_t raw)
{
  Log(__FILE__, __LINE__, LOG_ERROR) << "The number " << number << " does not fit a fixed-point value at "
                                     << CScriptStatement::Describe() << "; it is held as " << CFixedPoint::FromRaw(raw).ToText()
                                     << std::endl;
  return CFixedPoint::FromRaw(raw);
}
}

CFixedPoint ScriptIntegerToFixed(int number)
{
  // The product is formed in 64 bits because 2,147,484 x 1000 = 2,147,484,000 already exceeds the
  // 32-bit maximum of 2,147,483,647.
  int64_t const raw = static_cast<int64_t>(number) * 1000;
  if (raw > std::numeric_limits<int32_t>::max() || raw < std::numeric_limits<int32_t>::min())
    return HeldAs(number, raw > 0 ? std::numeric_limits<int32_t>::max() : std::numeric_limits<int32_t>::min());
  return CFixedPoint::FromRaw(static_cast<int32_t>(raw));
}

CFixedPoint ScriptNumberToFixed(float number)
{
  float const shifted = number + 0.0005f;
  float const scaled = std::floor(shifted * 1000.0f);
  // 2^31 is the first float beyond the range; every float below it converts exactly.
  constexpr float LIMIT = 2147483648.0f;
  // The range test precedes the cast, which is undefined for a float outside the range. A nan
  // fails both comparisons and so reaches HeldAs.
  if (scaled >= -LIMIT && scaled < LIMIT)
    return CFixedPoint::FromRaw(static_cast<int32_t>(scaled));
  return HeldAs(number, std::isnan(scaled) ? 0
                        : scaled > 0     ? std::numeric_limits<int32_t>::max()
                                         : std::numeric_limits<int32_t>::min());
}
