#include "engine/frame/frameinput.h"

#include "engine/frame/mouse.h"

void AppendFrameInputEvents(CMouse& mouse, CList<CInputEvent>& events)
{
  if (mouse.Refresh())
    events.Append(CInputEvent(&mouse, CInputEvent::MOUSE_MOVED, CInputEvent::MOUSE_LEFT));
  // The poll has just cleared the desktop mouse's flag; another device may still hold it.
  if (mouse.KeyInput())
    events.Append(CInputEvent(&mouse, CInputEvent::MOUSE_BUTTON_INPUT, CInputEvent::MOUSE_LEFT));
  events.Append(CInputEvent(CKeyEvent()));
}
