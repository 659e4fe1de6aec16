/*
 * Takes the announcement of a recruited unit and does nothing with it.
 */
#include "game/military/recruitarrival.h"

void AnnounceRecruitedUnit(CUnit*, CProvince*) {}
