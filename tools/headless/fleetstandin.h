#pragma once
// The tools' stand-in for the king's adoption of units in a war: every unit of a computer
// country that no agent holds goes to its admiral (fleets) or its king (armies). The units a new
// game raises before the opponents start wait without an agent until then. The developer tool
// and the opponents' benchmark use it to watch fleets play on a headless game.

class CAIKing;
class CCountry;

// The units handed over.
int AdoptIdleUnits(CAIKing& king, CCountry& country);
