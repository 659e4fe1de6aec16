#pragma once
// The tools' stand-in for the king's forming of war fronts: while a computer country is at war
// and its king holds no front, each of its owner areas that borders the enemy gets a front
// over the provinces facing it, with the country's armies standing in that area. The developer
// tool and the opponents' benchmark use it to watch fronts play on a headless game.
#include <functional>

class CAIKing;
class CCountry;
class CFront;

// The fronts formed, each told to the sink as it is made.
int OpenFrontsAtWar(CCountry& country, CAIKing& king, std::function<void(CFront&)> const& formed = {});
