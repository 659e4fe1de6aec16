/*
 * Computes the checksum that goes into a version, either in the current working folder or over a
 * named data folder. The second way enters the folder, sets up the system and directory settings
 * the sum needs, and afterwards destroys both, including a system the caller had.
 */
#include "game/state/gameversion.h"

#include <filesystem>

#include "engine/foundation/system.h"
#include "engine/frame/directorysettings.h"
#include "engine/frame/platformsystem.h"
#include "engine/frame/startupservices.h"
#include "engine/frame/version.h"

void AddGameDataChecksum(CVersion& version)
{
  AddDataChecksum(version);
  // Added as unsigned, where overflow wraps; signed overflow would be undefined.
  version.SetDataValue(
      static_cast<int32_t>(static_cast<uint32_t>(version.GetData()) + static_cast<uint32_t>(GAME_CHECKSUM_CONSTANT)));
}

bool MakeGameVersionOver(char const* folder, CVersion& version)
{
  version = CVersion(CString(GAME_VERSION_NAME));
  std::error_code failure;
  std::filesystem::path const here = std::filesystem::current_path(failure);
  std::filesystem::current_path(folder, failure);
  if (failure)
    return false;
  if (dynamic_cast<CMSWIN_DX_System*>(CSystem::AccessInstance()) == nullptr)
  {
    CSystem::Destroy();
    CSystem::SetInstance(new CMSWIN_DX_System);
  }
  if (CDirectorySettings::AccessInstance() == nullptr)
    CDirectorySettings::Init();
  AddGameDataChecksum(version);
  CDirectorySettings::Deinit();
  CSystem::Destroy();
  std::filesystem::current_path(here, failure);
  return true;
}
