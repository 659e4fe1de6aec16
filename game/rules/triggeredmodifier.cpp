#include "game/rules/triggeredmodifier.h"

#include "engine/foundation/keywords.h"
#include "engine/foundation/reader.h"
#include "game/script/eventscope.h"

void CTriggeredModifier::ReadMember(CReader& reader, int token)
{
  if (token == KW_trigger && IsScriptBlockValue(reader))
    m_Trigger.Read(reader);
  else
    CStaticModifier::ReadMember(reader, token);
}

bool CTriggeredModifier::IsValid(CCountryTag const& country) const
{
  CEventScope scope;
  scope.SetCountry(country);
  return m_Trigger.Evaluate(scope);
}

void CTriggeredModifierDataBase::InitFromFile(CReader* reader)
{
  m_Table.DeleteEntries();
  ReadRuleEntries(*reader, m_Table, [](CString const& name, int) { return new CTriggeredModifier(name); });
  LogRuleEntriesByPosition("TriggeredModifier #", m_Table);
}
