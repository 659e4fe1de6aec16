// The drawn map's data cache made on a thread of its own gives the same cache, the same map.bin
// and the same log lines, at the same place, as one made in place, at a first and a later start.
#include "game/app/mapcacheload.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>

#include "engine/foundation/lexer.h"
#include "engine/foundation/logcapture.h"
#include "game/map/map.h"
#include "game/worldmap/qrvmapcache.h"
#include "tests/game/worldmap/mapfolder.h"
#include "tests/privateuserfolder.h"

namespace fs = std::filesystem;

namespace
{
SPrivateUserFolder const g_UserFolder("mapcacheload-user");

// The map's keywords go with the last test, as at the game's shut-down.
class CTokens : public ::testing::Environment
{
public:
  void TearDown() override { CLexer::DestroyTokens(); }
};
::testing::Environment* const g_Tokens = ::testing::AddGlobalTestEnvironment(new CTokens);

// Land, a river with two starts and two seas.
std::vector<std::string> const Rows = {
    "CCCCCCDDDDDD", //
    "CAAAABBBBDDD", //
    "CAAABBBBBDDD", //
    "CCAABBBBDDDD", //
    "CCCCCCDDDDDD", //
};

// What a start sees of one cache: its data, the file it leaves and what it logs.
struct SStart
{
  CQRVMapCache::ESource source = CQRVMapCache::CALCULATED;
  std::vector<float> heights;
  std::vector<uint8_t> flags, water;
  std::vector<CPixel> rivers;
  std::vector<uint8_t> file;
  std::vector<std::string> log;
};

SStart Record(std::function<std::unique_ptr<CQRVMapCache>()> const& make, CMapFolder const& folder,
              fs::path const& file)
{
  SStart start;
  std::vector<SCapturedLogLine> lines;
  {
    CThreadLogCapture capture(lines);
    std::unique_ptr<CQRVMapCache> cache = make();
    start.source = cache->GetSource();
    start.heights.assign(cache->GetHeights(),
                         cache->GetHeights() + cache->GetGridWidth() * cache->GetGridHeight());
    for (int y = -1; y <= folder.GetHeight(); ++y)
      for (int x = -1; x <= folder.GetWidth(); ++x)
      {
        start.flags.push_back(cache->GetFlags(x, y));
        start.water.push_back(cache->IsWater(x, y));
      }
    start.rivers = cache->GetRiverStarts();
  } // a calculated map.bin is on disc once the cache is gone
  for (SCapturedLogLine const& line : lines)
    start.log.push_back(line.text.GetStdString());
  std::ifstream in(file, std::ios::binary);
  start.file.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return start;
}
} // namespace

TEST(MapCacheLoad, TheCacheMadeAlongsideIsTheCacheMadeInPlace)
{
  CMapFolder folder("mapcacheload-" + std::to_string(::getpid()), Rows, " ABCD", 3);
  folder.SetRiver(2, 2, 0);
  folder.SetRiver(6, 2, 0);
  folder.SetHeight(3, 1, 40);
  folder.Write();
  fs::path const file = folder.Root() / "cache" / "map.bin";
  fs::create_directories(file.parent_path());
  std::unique_ptr<CMap> map = folder.Load();
  CString const name(file.string());

  // A first start calculates and writes map.bin, a later one reads it.
  for (CQRVMapCache::ESource const source : {CQRVMapCache::CALCULATED, CQRVMapCache::READ})
  {
    if (source == CQRVMapCache::CALCULATED)
      fs::remove(file);
    SStart const inPlace = Record(
        [&] { return std::make_unique<CQRVMapCache>(*map, name, CQRVMapCache::WRITE_IN_BACKGROUND); }, folder, file);
    if (source == CQRVMapCache::CALCULATED)
      fs::remove(file);
    SStart const alongside = Record(
        [&] {
          CMapCacheLoad load(*map, name);
          return load.Take();
        },
        folder, file);
    EXPECT_EQ(inPlace.source, source);
    EXPECT_EQ(alongside.source, source);
    EXPECT_EQ(alongside.heights, inPlace.heights) << source;
    EXPECT_EQ(alongside.flags, inPlace.flags) << source;
    EXPECT_EQ(alongside.water, inPlace.water) << source;
    EXPECT_EQ(alongside.rivers.size(), 2u) << source;
    EXPECT_TRUE(alongside.rivers == inPlace.rivers) << source;
    EXPECT_FALSE(alongside.file.empty()) << source;
    EXPECT_EQ(alongside.file, inPlace.file) << source;
    EXPECT_FALSE(alongside.log.empty()) << source;
    EXPECT_EQ(alongside.log, inPlace.log) << source;
  }
}

TEST(MapCacheLoad, ANotTakenCacheIsWaitedFor)
{
  CMapFolder folder("mapcacheload-left-" + std::to_string(::getpid()), Rows, " ABCD", 3);
  folder.Write();
  fs::path const file = folder.Root() / "cache" / "map.bin";
  fs::create_directories(file.parent_path());
  std::unique_ptr<CMap> map = folder.Load();
  {
    std::vector<SCapturedLogLine> lines;
    CThreadLogCapture capture(lines);
    CMapCacheLoad load(*map, CString(file.string()));
  }
  // The thread and the cache's own writer ended with the object: the file is whole.
  EXPECT_EQ(CQRVMapCache(*map, CString(file.string())).GetSource(), CQRVMapCache::READ);
}
