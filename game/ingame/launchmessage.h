#pragma once
// The program's --message TYPE: one message of the type sent to the player through the message
// handler, as its usual sender would, so that a window test sees its pop-up, map text or log
// line at once. It concerns the player's capital; the colony types carry the colony pop-up's
// values and the handler's province action, the battle types a flag of each side.

#include "engine/foundation/string.h"

// The id of the province the message concerns; 0 when none.
int SendLaunchMessage(CString const& type);
