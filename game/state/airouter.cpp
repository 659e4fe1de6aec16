#include "game/state/airouter.h"

void CAIRouter::Notify(ENotification, CCountryTag const&, CCountryTag const&) {}

void CAIRouter::Notify(ENotification, CCountry*, CProvince*) {}

void CAlliedArea::RebuildAlliedAreas() {}
