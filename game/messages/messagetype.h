#pragma once
// A message type decides how messages of its kind reach the player: a line in the message log,
// a text on the map, a pop-up, a pop-up that pauses a game played alone. The types are read from
// "interface\messagetypes_custom.txt" (the player's own switches) and "interface\messagetypes.txt"
// into the message handler, which owns them; every message of a type refers to the one object.
// The name is also the stem of the type's text keys ("_LOG", "_MAP", "_SETUP").

#include "engine/foundation/persistent.h"
#include "engine/foundation/string.h"

enum EMessagePopupType : int
{
  POPUP_DEFAULT = 0,
  POPUP_END_OF_LAND_COMBAT = 1,
  POPUP_END_OF_NAVAL_COMBAT = 2,
  POPUP_NEW_COLONY = 3
};

class CMessageType : public CPersistent
{
public:
  explicit CMessageType(CString const& name) : m_Name(name) {}

  // The six switches, one per line: log, onmap, popup, idle, option, pausepopup.
  void WriteMembers(CWriter& writer) override;
  // Each switch as yes or no; any other key is a reader error.
  void ReadMember(CReader& reader, int token) override;

  CString const& GetName() const { return m_Name; }
  CString const& GetKey() const { return m_Name; }
  bool IsLog() const { return m_bLog; }
  bool IsOnMap() const { return m_bOnMap; }
  bool IsPopup() const { return m_bPopup; }
  bool IsIdle() const { return m_bIdle; }
  bool IsPausePopup() const { return m_bPausePopup; }
  bool IsOption() const { return m_bOption; }
  void SetSwitches(bool log, bool onMap, bool popup, bool pausePopup);

  // Set by the senders that want a special layout, never read from or written to the files.
  EMessagePopupType m_ePopupType = POPUP_DEFAULT;

private:
  bool m_bOnMap = false;
  bool m_bLog = true;
  bool m_bPopup = false;
  bool m_bIdle = false;  // carried in the files; nothing consults it
  bool m_bPausePopup = false;
  CString m_Name;
  bool m_bOption = false;  // the pop-up offers two answers
};

// What every unregistered name gives: "NULL_MESSAGE", log only.
class CNullMessageType : public CMessageType
{
public:
  // Made on first use; lives for the process.
  static CNullMessageType* GetType();

private:
  CNullMessageType() : CMessageType("NULL_MESSAGE") {}
};
