#pragma once
// The input vocabulary between the window procedure and the idlers. The window procedure
// turns every mouse button, wheel, key-down and character message into a device update and
// one CInputEvent handed to the current idler, which collects them in a list for its frame,
// appends its per-frame events and offers the list to its consumers. CKeyEvent is the value
// of one key message: the Win32 virtual-key code of a key-down (256) or the character code of
// a character message (258). Its predicates read the live key state of the platform
// (Shift, Control) at the moment they run, not the state when the message came.

#include "engine/foundation/string.h"

class CMouse;

class CKeyEvent
{
public:
  static constexpr unsigned int KEY_DOWN_MESSAGE = 256;
  static constexpr unsigned int CHAR_MESSAGE = 258;

  // The empty event (0, 0).
  CKeyEvent() : m_nKey(0), m_nMessage(0) {}
  CKeyEvent(int key, unsigned int message) : m_nKey(key), m_nMessage(message) {}

  bool operator==(CKeyEvent const& other) const
  {
    return m_nKey == other.m_nKey && m_nMessage == other.m_nMessage;
  }
  bool operator!=(CKeyEvent const& other) const { return !(*this == other); }
  bool IsEmpty() const { return m_nKey == 0 && m_nMessage == 0; }

  int GetKey() const { return m_nKey; }
  unsigned int GetMessage() const { return m_nMessage; }

  bool IsCharMsg() const { return m_nMessage == CHAR_MESSAGE; }
  bool IsUniCode() const { return m_nMessage == CHAR_MESSAGE; }
  // A character event as one character (the key's low byte); otherwise the empty text.
  CString GetString() const;

  // Keys that answer for either kind of message.
  bool IsTab() const { return m_nKey == 9; }
  bool IsEscape() const { return m_nKey == 27; }
  bool IsPageUp() const { return m_nKey == 33; }
  bool IsPageDown() const { return m_nKey == 34; }
  bool IsFunctionKey() const { return static_cast<unsigned int>(m_nKey) - 112u < 24u; }

  // Key-down events only.
  bool IsDown() const { return IsKey(40); }
  bool IsUp() const { return IsKey(38); }
  bool IsHome() const { return IsKey(36); }
  bool IsEnd() const { return IsKey(35); }
  bool IsShift() const { return IsKey(16); }
  bool IsControl() const { return IsKey(17); }
  bool IsPause() const { return IsKey(19); }
  // Arrows alone, with Control or with Shift held.
  bool IsLeft() const;
  bool IsRight() const;
  bool IsLeftAndControll() const;
  bool IsRightAndControll() const;
  bool IsLeftAndShift() const;
  bool IsRightAndShift() const;
  // Control+Insert, Shift+Insert, Delete without Shift.
  bool IsCopy() const;
  bool IsPaste() const;
  bool IsDelete() const;

private:
  bool IsKey(int key) const { return m_nKey == key && !IsCharMsg(); }

  int m_nKey;              // virtual-key code or character code
  unsigned int m_nMessage; // 256 key down, 258 character, 0 in the empty event
};

class CInputEvent
{
public:
  enum EType
  {
    MOUSE_EVENT = 0,
    KEY_EVENT = 1,
  };
  enum EMouseEventType
  {
    MOUSE_NONE = 0,
    MOUSE_MOVED = 1,         // the poll found movement
    MOUSE_BUTTON_INPUT = 2,  // a button or wheel message came since the last poll
    MOUSE_DOWN = 3,          // a button was pressed; also every wheel turn
    MOUSE_UP = 4,
    MOUSE_DOUBLECLICK = 5,
  };
  enum EMouseButton
  {
    MOUSE_NO_BUTTON = 0,
    MOUSE_LEFT = 1,
    MOUSE_RIGHT = 2,
    MOUSE_MIDDLE = 3,
    MOUSE_WHEEL = 4,
  };

  // A key event, not taken.
  explicit CInputEvent(CKeyEvent const& key);
  // A mouse event of the device, with an empty key event, not taken.
  CInputEvent(CMouse* mouse, EMouseEventType type, EMouseButton button);

  int GetType() const { return m_nType; }
  CKeyEvent const& GetKeyEvent() const { return m_KeyEvent; }
  CMouse* GetMouse() const { return m_pMouse; }
  EMouseEventType GetMouseType() const { return m_eMouseType; }
  EMouseButton GetMouseButton() const { return m_eMouseButton; }

  // A receiver that consumes the event takes it; later receivers skip it.
  void Take() { m_bTaken = true; }
  bool IsTaken() const { return m_bTaken; }

  // The navigation, editing, function and modifier key-downs, and Tab in either kind of
  // message. Return and Backspace key-downs are not special: they arrive as characters.
  static bool IsSpecialKey(CKeyEvent const& key);

private:
  CKeyEvent m_KeyEvent;          // empty for a mouse event
  int m_nType;                   // EType
  CMouse* m_pMouse;              // the device of a mouse event; not owned
  EMouseEventType m_eMouseType;  // MOUSE_NONE for a key event
  EMouseButton m_eMouseButton;   // MOUSE_NO_BUTTON for a key event
  bool m_bTaken;
};
