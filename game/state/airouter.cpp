#include "game/state/airouter.h"

void CAIRouter::Notify(ENotification, CCountryTag const&, CCountryTag const&) {}

void CAIRouter::Notify(ENotification, CCountry*, CProvince*) {}

void CAlliedArea::RebuildAlliedAreas() {}

int CAIRouter::s_UnitNotices[UNIT_NOTICE_COUNT] = {};

void CAIRouter::ResetUnitNotices()
{
  for (int& count : s_UnitNotices)
    count = 0;
}
