/*
 * Adds a condition to a static modifier: ReadMember splits the trigger from the modifier keys, and
 * IsValid evaluates it afresh for one country on each call.
 */
#include "game/rules/triggeredmodifier.h"

#include "engine/foundation/keywords.h"
#include "engine/foundation/reader.h"
#include "game/script/eventscope.h"
#include "game/state/gamestate.h"

void CTriggeredModifier::ReadMember(CReader& reader, int token)
{
  // A trigger whose value is not a script block goes to the base class like any other key.
  if (token == KW_trigger && IsScriptBlockValue(reader))
    m_Trigger.Read(reader);
  else
    CStaticModifier::ReadMember(reader, token);
}

bool CTriggeredModifier::IsValid(CCountryTag const& country) const
{
  CEventScope scope;
  scope.SetCountry(country);
  // Conditions on the date ("year") ask the day the check is made.
  if (CCurrentGameState const* state = CCurrentGameState::GetInstance())
    scope.SetDate(state->GetDate());
  // With no game state the scope carries the country but no date set here.
  return m_Trigger.Evaluate(scope);
}

void CTriggeredModifierDataBase::InitFromFile(CReader* reader)
{
  m_Table.DeleteEntries();
  ReadRuleEntries(*reader, m_Table, [](CString const& name, int) { return new CTriggeredModifier(name); });
  LogRuleEntriesByPosition("TriggeredModifier #", m_Table);
}
