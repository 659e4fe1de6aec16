// A mod's positions file: any bytes read over the sample map leave every point and number of
// every province finite and on the map's scale, and the map goes on reading.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include <sanitizer/lsan_interface.h>
#include <unistd.h>

#include "engine/foundation/log.h"
#include "game/map/map.h"
#include "game/map/provincetemplate.h"

namespace
{
namespace fs = std::filesystem;

fs::path& Folder()
{
  static fs::path s_Folder;
  return s_Folder;
}

CMap& Map()
{
  static CMap* s_pMap = [] {
    CLogger::SetInstance(nullptr);
    Folder() = fs::temp_directory_path() / ("positions-fuzz-" + std::to_string(::getpid()));
    fs::remove_all(Folder());
    fs::copy(fs::path(PROJECT_SOURCE_DIR) / "data" / "map", Folder(), fs::copy_options::recursive);
    std::atexit([] { fs::remove_all(Folder()); });
    return CMap::CreateFromFile(CString(Folder().string()), false).release();
  }();
  return *s_pMap;
}

bool Sound(float value)
{
  return std::isfinite(value) && std::fabs(value) <= 1.0e7f;
}

bool Sound(CMapPoint const& point)
{
  return Sound(point.x) && Sound(point.y);
}
}  // namespace

// The map is loaded before the first input: it lives for the whole run, and the leak check must not
// count it.
extern "C" int LLVMFuzzerInitialize(int*, char***)
{
  __lsan_disable();
  Map();
  __lsan_enable();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* data, size_t size)
{
  CMap& map = Map();
  std::ofstream(Folder() / "positions.txt", std::ios::binary | std::ios::trunc)
      .write(reinterpret_cast<char const*>(data), static_cast<std::streamsize>(size));
  map.ReadPositions();
  for (int id = 1; id < map.GetMaxNumberOfProvinces(); ++id)
  {
    CProvinceTemplate& province = *map.GetProvinceTemplate(id);
    if (!Sound(province.GetCityPosition()) || !Sound(province.GetPortPosition()) ||
        !Sound(province.GetTradePosition()) || !Sound(province.GetManufactoryPosition()) ||
        !Sound(province.GetTextPosition()) || !Sound(province.GetPortRotation()) ||
        !Sound(province.GetTextRotation()) || !Sound(province.GetTextScale()) || !Sound(province.GetCityNudge()) ||
        !Sound(province.GetTradeNudge()) || !Sound(province.GetManufactoryNudge()))
      std::abort();
  }
  return 0;
}
