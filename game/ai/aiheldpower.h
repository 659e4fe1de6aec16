#pragma once
// A country's military power as the kings read it within one hold of the opponents' orders.
// Working it out walks every unit of the country; only orders change it, and orders wait for
// the hold's end, so within a hold it is worked out once a country and shared by every king.
// Outside a hold it is read live.

#include "engine/foundation/fixedpoint.h"

class CCountry;

CFixedPoint HeldMilitaryPower(CCountry& country);
