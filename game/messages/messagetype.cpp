/*
 * Saves and loads a message type's switches: WriteMembers emits each under its own keyword, and
 * ReadMember sends the same keywords through ReadSwitch, so a new switch needs a line in both.
 */
#include "game/messages/messagetype.h"

#include "engine/foundation/keywords.h"
#include "engine/foundation/reader.h"
#include "engine/foundation/writer.h"

namespace
{
void ReadSwitch(CReader& reader, bool& value)
{
  CToken& token = reader.GetValue();
  // A word that is neither yes nor no is reported and leaves the switch at its previous value.
  if (token.Match(KW_yes))
    value = true;
  else if (token.Match(KW_no))
    value = false;
  else
    reader.ReportUnexpected();
}
} // namespace

void CMessageType::WriteMembers(CWriter& writer)
{
  writer.Write(KW_log, m_bLog);
  writer.Write(KW_onmap, m_bOnMap);
  writer.Write(KW_popup, m_bPopup);
  writer.Write(KW_idle, m_bIdle);
  writer.Write(KW_option, m_bOption);
  writer.Write(KW_pausepopup, m_bPausePopup);
}

void CMessageType::ReadMember(CReader& reader, int token)
{
  switch (token)
  {
  case KW_log: ReadSwitch(reader, m_bLog); break;
  case KW_onmap: ReadSwitch(reader, m_bOnMap); break;
  case KW_popup: ReadSwitch(reader, m_bPopup); break;
  case KW_idle: ReadSwitch(reader, m_bIdle); break;
  case KW_option: ReadSwitch(reader, m_bOption); break;
  case KW_pausepopup: ReadSwitch(reader, m_bPausePopup); break;
  default:
    reader.ReportUnexpected();
    break;
  }
}

// Idle and option are not parameters, so they keep what the files or the defaults gave them.
void CMessageType::SetSwitches(bool log, bool onMap, bool popup, bool pausePopup)
{
  m_bLog = log;
  m_bOnMap = onMap;
  m_bPopup = popup;
  m_bPausePopup = pausePopup;
}

CNullMessageType* CNullMessageType::GetType()
{
  static CNullMessageType s_Type;
  return &s_Type;
}
