#include "game/state/gameversion.h"

#include "engine/frame/startupservices.h"
#include "engine/frame/version.h"

void AddGameDataChecksum(CVersion& version)
{
  AddDataChecksum(version);
  version.SetDataValue(
      static_cast<int32_t>(static_cast<uint32_t>(version.GetData()) + static_cast<uint32_t>(GAME_CHECKSUM_CONSTANT)));
}
