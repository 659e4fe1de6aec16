// The province block of a saved game.
#include "game/map/province.h"

#include "engine/foundation/reader.h"
#include "engine/foundation/writer.h"

void CProvince::WriteMembers(CWriter&) {}

void CProvince::ReadMember(CReader& reader, int) { reader.SkipToken(); }
