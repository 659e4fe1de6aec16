/*
 * Keeps a modifier together with its end date and saves the modifier by name, looking the pointer
 * up again on loading.
 */
#include "game/rules/timedmodifier.h"

#include "engine/foundation/keywords.h"
#include "engine/foundation/reader.h"
#include "engine/foundation/writer.h"
#include "game/rules/staticmodifier.h"

bool CTimedModifier::IsInForce(CQRVDate const& today) const
{
  // Compares whole days with the end day included: an end on day 100 holds on day 100 and fails on
  // day 101.
  return m_EndDate.GetJulianDay() >= today.GetJulianDay();
}

void CTimedModifier::WriteMembers(CWriter& writer)
{
  if (m_pModifier != nullptr)
    writer.Write(KW_modifier, m_pModifier->GetKey());
  writer.Write(KW_date, m_EndDate);
}

void CTimedModifier::ReadMember(CReader& reader, int token)
{
  switch (token)
  {
  case KW_modifier:
  {
    CString name;
    reader.Read(name);
    // The static modifiers must be loaded before this lookup.
    m_pModifier = CStaticModifierDataBase::AccessInstance()->GetStaticModifier(name);
    return;
  }
  case KW_date:
    // A date block; a bare date text is taken too, and nothing else may swallow the lines
    // that follow.
    if (reader.GetValue().Match(TOKEN_OPEN_BRACE))
      reader.Read(m_EndDate);
    else
      m_EndDate.SetFromString(CString(reader.GetValue().GetString()));
    return;
  default:
    reader.SkipToken();
    return;
  }
}
