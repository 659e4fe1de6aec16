#pragma once
// The events every idler appends to its frame's input list after the window messages of the
// pass, before it hands the list to the interface: a moved event when the poll finds the mouse
// moved, a button-input event when a button or wheel message came since the poll, and always
// one empty key event, so that every live widget is offered a key event once a frame.

#include "engine/foundation/list.h"
#include "engine/frame/inputevent.h"

class CMouse;

// Polls the mouse (Refresh) and appends the frame's events in that order.
void AppendFrameInputEvents(CMouse& mouse, CList<CInputEvent>& events);
