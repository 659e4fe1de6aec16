#pragma once
// The sample world for the route and naval-distance tests: two countries (AAA, BBB) and the
// pseudo-country PIR, the sample map loaded with its neighbour paths and naval distances, and
// every province discovered by AAA. The map caches go to a user data folder of the test
// process's own, so that tests running side by side never share a cache.
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/foundation/blob.h"
#include "engine/foundation/file.h"
#include "engine/foundation/id.h"
#include "engine/foundation/lexer.h"
#include "engine/foundation/reader.h"
#include "engine/foundation/textlexer.h"
#include "game/country/countrydatabase.h"
#include "game/map/map.h"
#include "game/map/province.h"
#include "tests/game/map/mapunits.h"

namespace PathWorld
{
// The process's own user data folder; set before the first cache path is asked for.
inline std::filesystem::path const& UserFolder()
{
  static std::filesystem::path const folder = [] {
    std::filesystem::path const path =
        std::filesystem::temp_directory_path() / ("pathworld-" + std::to_string(::getpid()));
    std::filesystem::remove_all(path);
    std::filesystem::create_directories(path);
    ::setenv("XDG_DATA_HOME", path.c_str(), 1);
    std::atexit([] {
      std::error_code error;
      std::filesystem::remove_all(std::filesystem::temp_directory_path() / ("pathworld-" + std::to_string(::getpid())),
                                  error);
    });
    return path;
  }();
  return folder;
}

inline std::filesystem::path CacheFolder()
{
  return UserFolder() / "grandstrategy" / "cache" / "base" / "map";
}
}

class CPathWorld
{
public:
  explicit CPathWorld(std::string const& mapFolder = PROJECT_SOURCE_DIR "/data/map")
  {
    PathWorld::UserFolder();
    std::string const countries = "AAA = { }\nBBB = { }\nPIR = { }\n";
    CBlob blob;
    blob.Append(countries.data(), static_cast<unsigned long>(countries.size()));
    CReader reader(new CTextLexer(new CMemoryFile(&blob, false, FILE_TYPE_TEXT)), "UNNAMED_SESSION");
    CCountryDataBase::AccessInstance()->InitFromFile(&reader);
    Load(mapFolder);
  }
  ~CPathWorld()
  {
    m_pMap.reset();
    CCountryDataBase::AccessInstance()->ReleaseCountries();
    CCountryDataBase::UninitialiseInstance();
    CLexer::DestroyTokens();
  }

  // (Re)loads the map, every province discovered by AAA.
  void Load(std::string const& mapFolder, bool pixelLists = true)
  {
    m_pMap.reset();
    m_pMap = CMap::CreateFromFile(CString(mapFolder.c_str()), true, pixelLists);
    for (CProvince* province : m_pMap->GetProvinces())
      province->SetDiscoveredBy(Tag("AAA"), true);
  }

  static CCountryTag Tag(char const* letters) { return CCountryDataBase::AccessInstance()->GetTag(letters); }
  CProvince* Province(int id) const { return m_pMap->GetProvince(id); }

  std::unique_ptr<CMap> m_pMap;
};
