/*
 * Turns mouse and key input into the state of a button and into calls on its observers.
 * ProcessInput works from events, Update then settles the state against the mouse as it is now,
 * and UpdateInner does the whole job by polling instead. They share m_eState: a click is a left
 * release that finds BUTTON_DOWN, and handling it leaves that state, so the same press cannot
 * click twice. Both updates end in ActivateCurrentState, which a subclass supplies to show the
 * result.
 */
#include "engine/gui/button.h"

#include "engine/frame/mouse.h"

CString const TButton::_Empty;

void CButton::Enable()
{
  // Only the disabled state is replaced: resetting a button that is down would make its release
  // miss the click.
  if (m_eState == BUTTON_DISABLED)
    m_eState = BUTTON_UP;
}

bool CButton::ProcessInput(CInputEvent& event, CMouse*)
{
  if (m_eState != BUTTON_DISABLED)
  {
    if (event.GetType() == CInputEvent::MOUSE_EVENT)
    {
      if (IsMouseOver())
      {
        CInputEvent::EMouseButton const button = event.GetMouseButton();
        switch (event.GetMouseType())
        {
        case CInputEvent::MOUSE_DOWN:
          if (button == CInputEvent::MOUSE_LEFT)
          {
            m_eState = BUTTON_DOWN;
            NotifyDowned();
            event.Take();
          }
          else if (button == CInputEvent::MOUSE_RIGHT)
          {
            m_nRightPressed = 1;
            event.Take();
          }
          break;
        case CInputEvent::MOUSE_UP:
          // A release on a button that was not pressed on it is nobody's.
          if (button == CInputEvent::MOUSE_LEFT && m_eState == BUTTON_DOWN)
          {
            // The state changes before the observers are called, so one that asks GetState sees
            // the button released.
            m_eState = BUTTON_OVER;
            NotifyClicked();
            NotifyClicked(this);
            NotifyUpped();
            OnClick();
            event.Take();
          }
          else if (button == CInputEvent::MOUSE_RIGHT && m_nRightPressed == 1)
          {
            m_nRightPressed = 0;
            NotifyRightClick(this);
            event.Take();
          }
          break;
        case CInputEvent::MOUSE_DOUBLECLICK:
          // Up, not down: the release that ends the double click finds no press and adds no
          // further click.
          m_eState = BUTTON_UP;
          NotifyDblClick();
          NotifyDblClick(this);
          OnClick();
          event.Take();
          break;
        default:
          break;
        }
      }
    }
    else if (!m_Shortcut.IsEmpty() && !event.GetKeyEvent().IsEmpty() && event.GetKeyEvent() == m_Shortcut)
    {
      // The shortcut clicks without changing the state or sounding.
      NotifyClicked();
      NotifyClicked(this);
      event.Take();
    }
  }
  if (IsVisible() && IsExclusive())
    event.Take();
  return event.IsTaken();
}

void CButton::Update(CMouse* mouse)
{
  if (m_eState != BUTTON_DISABLED)
  {
    if (IsMouseOver())
    {
      if (m_eState == BUTTON_DOWN)
        NotifyDowned();
      else if (!m_bHeld)
        m_eState = BUTTON_OVER;
    }
    else if (!m_bHeld)
    {
      // A pressed button stays down off the button while left is held, so coming back and letting
      // go still clicks.
      if (m_eState == BUTTON_OVER)
        m_eState = BUTTON_UP;
      else if (m_eState == BUTTON_DOWN && !mouse->IsPressedLeft())
        m_eState = BUTTON_UP;
      if (m_nRightPressed != 0 && !mouse->IsPressedRight())
        m_nRightPressed = 0;
    }
  }
  ActivateCurrentState(mouse);
}

void CButton::UpdateInner(CMouse* mouse)
{
  if (m_eState != BUTTON_DISABLED)
  {
    if (IsMouseOver())
    {
      if (!mouse->IsPressedLeft() && m_eState == BUTTON_DOWN)
      {
        m_eState = BUTTON_OVER;
        NotifyClicked();
      }
      if (mouse->IsPressedLeft())
      {
        m_eState = BUTTON_DOWN;
        NotifyDowned();
      }
      if (!mouse->IsPressedLeft() && !mouse->IsPressedMiddle() && !mouse->IsPressedRight())
        m_eState = BUTTON_OVER;
    }
    else
    {
      // Sent on every pass with the mouse elsewhere, not just on leaving, so observers must accept
      // repeats.
      NotifyUpped();
      m_eState = BUTTON_UP;
    }
  }
  ActivateCurrentState(mouse);
}
