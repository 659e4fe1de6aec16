/*
 * Builds input events and classifies key messages. The arrow, Insert and Delete predicates combine
 * the stored key code with the modifier state read at the call, so the same event can answer
 * differently later. IsSpecialKey joins these predicates into one test.
 */
#include "engine/frame/inputevent.h"

#include "platform/win32/keycodes.h"

namespace {
// The live state: the high bit of the Win32 key state.
bool IsHeld(int virtualKey)
{
  return (Windows::GetKeyState(virtualKey) & 0x8000) != 0;
}
bool ShiftHeld() { return IsHeld(Windows::VK_SHIFT); }
bool ControlHeld() { return IsHeld(Windows::VK_CONTROL); }
}  // namespace

CString CKeyEvent::GetString() const
{
  if (!IsCharMsg()) return CString();
  return CString(static_cast<char>(m_nKey & 0xFF));
}

// IsKey refuses character messages because the codes overlap: 37 and 39 are the arrows as virtual
// keys, but the percent sign and the apostrophe as characters.
bool CKeyEvent::IsLeft() const { return IsKey(37) && !ControlHeld() && !ShiftHeld(); }
bool CKeyEvent::IsRight() const { return IsKey(39) && !ControlHeld() && !ShiftHeld(); }
bool CKeyEvent::IsLeftAndControll() const { return IsKey(37) && ControlHeld(); }
bool CKeyEvent::IsRightAndControll() const { return IsKey(39) && ControlHeld(); }
bool CKeyEvent::IsLeftAndShift() const { return IsKey(37) && ShiftHeld(); }
bool CKeyEvent::IsRightAndShift() const { return IsKey(39) && ShiftHeld(); }
bool CKeyEvent::IsCopy() const { return IsKey(45) && ControlHeld(); }
bool CKeyEvent::IsPaste() const { return IsKey(45) && ShiftHeld(); }
bool CKeyEvent::IsDelete() const { return IsKey(46) && !ShiftHeld(); }

CInputEvent::CInputEvent(CKeyEvent const& key)
  : m_KeyEvent(key),
    m_nType(KEY_EVENT),
    m_pMouse(nullptr),
    m_eMouseType(MOUSE_NONE),
    m_eMouseButton(MOUSE_NO_BUTTON),
    m_bTaken(false)
{
}

CInputEvent::CInputEvent(CMouse* mouse, EMouseEventType type, EMouseButton button)
  : m_KeyEvent(),
    m_nType(MOUSE_EVENT),
    m_pMouse(mouse),
    m_eMouseType(type),
    m_eMouseButton(button),
    m_bTaken(false)
{
}

bool CInputEvent::IsSpecialKey(CKeyEvent const& key)
{
  // Tab is tested first because its character message counts as special too.
  if (key.IsTab()) return true;
  // Needed because some predicates below ignore the message kind: an exclamation mark has code 33
  // like Page Up, and the letter p has 112 like F1.
  if (key.IsCharMsg()) return false;
  return key.IsDown() || key.IsUp() || key.IsLeft() || key.IsRight() || key.IsCopy() ||
         key.IsDelete() || key.IsHome() || key.IsLeftAndControll() || key.IsLeftAndShift() ||
         key.IsRightAndShift() || key.IsShift() || key.IsControl() || key.IsPaste() ||
         key.IsPause() || key.IsRightAndControll() || key.IsEnd() || key.IsEscape() ||
         key.IsFunctionKey() || key.IsPageDown() || key.IsPageUp();
}
