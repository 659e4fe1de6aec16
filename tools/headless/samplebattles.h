#pragma once
// The battles of the sample save "save games/battles.qrv", staged on a started game of the
// sample data: Ossgard's army fights risen rebels in Ossgard (province 2) and Vardemark's fleet
// the pirates in the Western Sea (province 7), played until the land battle stands on its
// third day of fire; then a second army of Ossgard sets out from Vardholm (1) to join it. The
// devtool writes the save from it; the tests compare a straight run with one through the save.
#include <string>
#include <utility>
#include <vector>

class CHeadlessGame;
class CUnit;

// A unit of the country in the province, of the named sub-unit types and counts, at full
// morale; an army, or a navy when `navy`. Null when the country or the province is missing.
CUnit* NewSampleUnit(char const* tag, int province, std::vector<std::pair<char const*, int>> const& subUnits,
                     bool navy);

// False, with the reason, when the data lacks the sample's countries, unit types or provinces
// or the battles end too soon.
bool StageSampleBattles(CHeadlessGame& game, std::string& error);
