#pragma once
// A unit sent somewhere by an agent: the unit's id, the destination and the date it is due.

#include "engine/foundation/id.h"
#include "game/state/qrvdate.h"

class CUnit;

struct SUnitProv
{
  // Due the given number of days after today's game date.
  SUnitProv(CUnit const& unit, int province, int days);

  // The unit, or null once it no longer exists.
  CUnit* GetUnit() const;

  CID m_Unit;
  int m_nProvince = 0;
  CQRVDate m_Date;
};
