#pragma once
// The sieges of the sample save "save games/siege.qrv", staged on a game of the sample data
// started during the Border War (Vardemark against Tirenza): Vardemark's army besieges Tirena
// (province 4, held by ninety men), Tirenza's storms Vardholm (province 1), a land battle in
// Ossgard (province 2) stands a day or two from its end and galleys fight in the Western Sea
// (province 7) for some weeks more. The
// devtool writes the save from it; the tests compare a straight run with one through the save.
#include <string>

class CHeadlessGame;

// The start date of the game the sieges are staged on.
inline constexpr char const* SAMPLE_SIEGE_START = "1451.6.1";
// The staged days: the assault is under way when they end.
inline constexpr int SAMPLE_SIEGE_DAYS = 3;

// False, with the reason, when the data lacks the sample's war, countries, unit types or forts,
// or a combat ended before the save.
bool StageSampleSiege(CHeadlessGame& game, std::string& error);
