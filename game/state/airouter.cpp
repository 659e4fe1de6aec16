#include "game/state/airouter.h"

void CAIRouter::Notify(ENotification, CCountryTag const&, CCountryTag const&) {}

void CAlliedArea::RebuildAlliedAreas() {}
void COwnerArea::NotifyControllerChanged(CProvince*, CCountryTag const&, CCountryTag const&) {}
