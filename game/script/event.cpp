/*
 * Reads an event block with its options and answers for it: whether it holds in a scope, how
 * likely it is, and what an option does. The reader hands over one key at a time; blocks go on to
 * the trigger, mean time and option objects, and unknown option keys are read as effects.
 * Execution and description go through the option at an index to its effect list.
 */
#include "game/script/event.h"

#include "engine/foundation/keywords.h"
#include "engine/foundation/reader.h"
#include "game/script/eventscope.h"

// ---- options ----

void CEventOption::ReadMember(CReader& reader, int token)
{
  switch (token)
  {
  case KW_name:
    m_Name = CString(reader.GetValue().GetString(), reader.GetValue().GetLength());
    reader.SkipToken();
    break;
  case KW_ai_chance:
    if (IsScriptBlockValue(reader))
      m_AIChance.Read(reader);
    else
      reader.SkipToken();
    break;
  default:
    m_Effects.ReadMember(reader, token);
    break;
  }
}

void CEventOption::Execute(CEventScope& scope)
{
  m_Effects.Execute(scope);
}

CString CEventOption::GetDesc(CEventScope& scope)
{
  return m_Effects.GetCompleteDesc(scope);
}

float CEventOption::GetAIChance(CEventScope& scope) const
{
  return m_AIChance.GetChance(scope, 1);
}

// ---- events ----

CEvent::~CEvent()
{
  for (int i = 0; i < m_Options.GetSize(); ++i)
    delete m_Options[i];
  m_Options.RemoveAll();
}

void CEvent::ReadMember(CReader& reader, int token)
{
  bool const block = IsScriptBlockValue(reader);
  // These three are read as blocks; a single value in their place is passed over, leaving the
  // event without that part.
  if (!block && (token == KW_trigger || token == KW_mean_time_to_happen || token == KW_option))
  {
    reader.SkipToken();
    return;
  }
  switch (token)
  {
  case KW_id:
    reader.Read(m_nNumber);
    Create(CID(ID_TYPE, static_cast<uint32_t>(m_nNumber)), CString());
    break;
  case KW_trigger:
    m_Trigger.Read(reader);
    break;
  case KW_mean_time_to_happen:
    m_MeanTimeToHappen.Read(reader);
    break;
  case KW_option:
  {
    CEventOption* option = new CEventOption();
    // Added before it is read, so the destructor still frees it if reading throws.
    m_Options.Add(option);
    option->Read(reader);
    break;
  }
  case KW_title:
    m_Title = CString(reader.GetValue().GetString(), reader.GetValue().GetLength());
    reader.SkipToken();
    break;
  case KW_desc:
    m_Desc = CString(reader.GetValue().GetString(), reader.GetValue().GetLength());
    reader.SkipToken();
    break;
  case KW_is_triggered_only:
    // A value other than yes leaves the event open to the manager's regular draws.
    m_bTriggeredOnly = reader.GetValue().Match(KW_yes);
    reader.SkipToken();
    break;
  default:
    reader.SkipToken();
    break;
  }
}

bool CEvent::IsValid(CEventScope& scope) const
{
  return m_Trigger.Evaluate(scope);
}

float CEvent::GetChance(CEventScope& scope, int days) const
{
  return m_MeanTimeToHappen.GetChance(scope, days);
}

void CEvent::Execute(CEventScope& scope, int option) const
{
  // An index such as -1, or one equal to the number of options, is ignored.
  if (option >= 0 && option < m_Options.GetSize())
    m_Options[option]->Execute(scope);
}

CString CEvent::GetEffectDescription(CEventScope& scope, int option) const
{
  if (option < 0 || option >= m_Options.GetSize())
    return CString();
  return m_Options[option]->GetDesc(scope);
}
