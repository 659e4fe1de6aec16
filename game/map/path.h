#pragma once
// A movement path: the province ids a unit passes, from the first province after its start to
// its destination, in order.

#include "engine/foundation/list.h"

class CPath : public CList<int>
{
};
