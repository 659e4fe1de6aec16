#include "game/ai/aiministers.h"

#include "game/ai/aiking.h"
#include "game/military/unit.h"

