#pragma once
// The king's ministers, the admiral and the transport minister. Each is built, listed and
// started by the king. The builder, the expansion, financial and religion ministers have their
// own files, as have the admiral, the transport minister, the garrison and recruit ministers
// and the foreign and spy ministers.

#include "game/ai/aiadmiral.h"
#include "game/ai/aibuilder.h"
#include "game/ai/aiexpansion.h"
#include "game/ai/aifinancial.h"
#include "game/ai/aiforeign.h"
#include "game/ai/aigarrison.h"
#include "game/ai/aiplan.h"
#include "game/ai/airecruit.h"
#include "game/ai/aireligion.h"
#include "game/ai/aispy.h"
#include "game/ai/aitransport.h"
