/*
 * Turns the token after an effect's key into the value or mark that the effect keeps. The number,
 * yes/no and string bases share one helper for `this` and `from`, while the diplomatic base reads
 * its own marks and resolves them to a country later, once a scope is known.
 */
#include "game/script/effectleaves.h"

#include "engine/foundation/keywords.h"
#include "game/country/countrydatabase.h"
#include "game/script/eventscope.h"
#include "game/script/scriptnumber.h"
#include "game/script/scriptworld.h"

namespace
{
// Clears both marks, then sets the one the token names; true when it named one.
bool TakeMark(CToken const& token, bool& isThis, bool& isFrom)
{
  isThis = token.Match(KW_this);
  isFrom = !isThis && token.Match(KW_from);
  return isThis || isFrom;
}
}

void CValueEffect::Assign(CToken const& token)
{
  // Cleared first so that a mark leaves the value at 0 and nothing from an earlier Assign
  // survives.
  m_Value = CFixedPoint();
  if (!TakeMark(token, m_bThis, m_bFrom))
    m_Value = ScriptNumberToFixed(token.GetFloat());
}

void CIntEffect::Assign(CToken const& token)
{
  m_Value = CFixedPoint();
  if (!TakeMark(token, m_bThis, m_bFrom))
    m_Value = ScriptIntegerToFixed(token.GetInt());
}

void CBoolEffect::Assign(CToken const& token)
{
  TakeMark(token, m_bThis, m_bFrom);
  // `this` and `from` are not `yes`, so a marked effect holds false.
  m_bValue = token.Match(KW_yes);
}

void CStringEffect::Assign(CToken const& token)
{
  TakeMark(token, m_bThis, m_bFrom);
  // The text is kept even when it names a mark: for `from`, both m_bFrom and the string are set.
  m_Value = CString(token.GetString(), token.GetLength());
}

void CFlagEffect::Assign(CToken const& token)
{
  m_Value = CString(token.GetString(), token.GetLength());
}

void CDiplomaticEffect::Assign(CToken const& token)
{
  // Earlier marks stay: the reader assigns once.
  if (token.Match(KW_this))
    m_bThis = true;
  else if (token.Match(KW_from))
    m_bFrom = true;
  else if (token.Match(KW_emperor))
    m_bEmperor = true;
  else
    m_Tag = CCountryDataBase::AccessInstance()->GetTag(CString(token.GetString(), token.GetLength()));
}

// Marks can add up over several assignments, so the order of these tests decides: `this`, then
// `from`, then `emperor`, then the tag.
CCountryTag CDiplomaticEffect::GetTarget(CEventScope& scope) const
{
  if (m_bThis)
    return scope.GetParentTargetCountry();
  if (m_bFrom)
    return scope.GetFromCountry();
  if (m_bEmperor)
    return CScriptWorld::GetEmperor();
  return m_Tag;
}
