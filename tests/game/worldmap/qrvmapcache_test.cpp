// The map's data cache on maps the tests write: what it calculates (heights, corner cuts, river
// starts, water), when it reads map.bin back and when it throws a file away.
#include "game/worldmap/qrvmapcache.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <functional>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "engine/foundation/lexer.h"
#include "game/map/loadworkers.h"
#include "game/map/map.h"
#include "tests/game/worldmap/mapfolder.h"
#include "tests/privateuserfolder.h"

namespace fs = std::filesystem;

namespace
{
SPrivateUserFolder const g_UserFolder("mapcache-user");

// The map's keywords go with the last test, as at the game's shut-down.
class CTokens : public ::testing::Environment
{
public:
  void TearDown() override { CLexer::DestroyTokens(); }
};
::testing::Environment* const g_Tokens = ::testing::AddGlobalTestEnvironment(new CTokens);

// Three land provinces (A, B, C) and two seas (D, E): A and B meet on a diagonal, C holds a
// river with three starts and a square of the left-out terrain colour; one sea pixel stands
// high alone.
std::vector<std::string> const FixtureRows = {
    "DDDDDDDDEEEEEEEE", //
    "DDDDDDDDEEEEEEEE", //
    "DDAAAAABBBBBEEEE", //
    "DDAAAABBBBBBEEEE", //
    "DDAAABBBBBBBEEEE", //
    "DDAABBBBBBBBEEEE", //
    "DDCCCCCCCCCCEEEE", //
    "DDCCCCCCCCCCEEEE", //
    "DDDDDDDDEEEEEEEE", //
    "DDDDDDDDEEEEEEEE", //
};

class MapCache : public ::testing::Test
{
protected:
  MapCache() : m_Folder("mapcache-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()),
                        FixtureRows, " ABCDE", 4)
  {
    for (int x = 5; x < 10; ++x)
      m_Folder.SetRiver(x, 6, 2);
    m_Folder.SetRiver(9, 6, 0);
    m_Folder.SetRiver(3, 7, 0);
    m_Folder.SetRiver(5, 7, 0);
    for (int y = 6; y < 8; ++y)
      for (int x = 7; x < 9; ++x)
        m_Folder.SetTerrain(x, y, CMapFolder::LEFT_OUT);
    m_Folder.SetHeight(0, 0, 30);
    m_Folder.SetHeight(15, 0, 50);
    m_Folder.SetHeight(15, 9, 70);
    m_Folder.SetHeight(13, 8, 100);
    m_Folder.Write();
    m_CacheFile = m_Folder.Root() / "cache" / "map.bin";
    fs::create_directories(m_CacheFile.parent_path());
  }

  std::unique_ptr<CQRVMapCache> Open(CMap const& map) const
  {
    return std::make_unique<CQRVMapCache>(map, CString(m_CacheFile.string()));
  }
  std::vector<uint8_t> CacheBytes() const
  {
    std::ifstream in(m_CacheFile, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  void WriteCache(std::vector<uint8_t> const& bytes) const
  {
    std::ofstream(m_CacheFile, std::ios::binary)
        .write(reinterpret_cast<char const*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  }
  static void Poke(std::vector<uint8_t>& bytes, std::size_t at, uint32_t value)
  {
    for (int i = 0; i < 4; ++i)
      bytes[at + static_cast<std::size_t>(i)] = static_cast<uint8_t>(value >> (8 * i));
  }

  CMapFolder m_Folder;
  fs::path m_CacheFile;
};

uint64_t const Vertices = 17 * 11;
}

TEST_F(MapCache, CalculatedAndWrittenAtTheFirstStartThenRead)
{
  auto map = m_Folder.Load();
  std::unique_ptr<CQRVMapCache> first = Open(*map);
  EXPECT_EQ(first->GetSource(), CQRVMapCache::CALCULATED);
  EXPECT_EQ(CQRVMapCache::Get(), first.get());
  std::vector<uint8_t> const written = CacheBytes();
  ASSERT_EQ(written.size(), 32 + 17 * Vertices + 8 * 3) << "32 + 17 (W + 1)(H + 1) + 8R";
  EXPECT_EQ(std::string(written.begin(), written.begin() + 12), std::string("MAP_CACHE\0\0\0", 12));
  EXPECT_EQ(written[12], 2);
  EXPECT_EQ(written[16], 3);
  EXPECT_TRUE(fs::exists(first->GetKeyFileName().GetStdString()));
  EXPECT_EQ(first->GetFileSize(3), written.size());

  // The normals the terrain asks for are the file's, bit for bit (they are worked out again
  // from the heights, not read back).
  int sloped = 0;
  for (int j = 0; j < 11; ++j)
    for (int i = 0; i < 17; ++i)
    {
      float stored[3];
      std::memcpy(stored, written.data() + 28 + 4 * Vertices + 12 * static_cast<std::size_t>(j * 17 + i), 12);
      CVector3<float> const asked = first->GetLowerRightNormal(i, j);
      EXPECT_TRUE(asked.x == stored[0] && asked.y == stored[1] && asked.z == stored[2]) << i << "," << j;
      sloped += asked.y < 1.0f ? 1 : 0;
    }
  EXPECT_GT(sloped, 0) << "the map has slopes";

  std::unique_ptr<CQRVMapCache> second = Open(*map);
  EXPECT_EQ(second->GetSource(), CQRVMapCache::READ);
  EXPECT_EQ(CQRVMapCache::Get(), second.get());
  for (int j = 0; j < 11; ++j)
    for (int i = 0; i < 17; ++i)
    {
      EXPECT_EQ(second->GetHeight(i, j), first->GetHeight(i, j)) << i << "," << j;
      CVector3<float> const a = first->GetLowerRightNormal(i, j), b = second->GetLowerRightNormal(i, j);
      EXPECT_TRUE(a.x == b.x && a.y == b.y && a.z == b.z) << i << "," << j;
    }
  for (int y = 0; y < 10; ++y)
    for (int x = 0; x < 16; ++x)
    {
      EXPECT_EQ(second->GetFlags(x, y), first->GetFlags(x, y)) << x << "," << y;
      EXPECT_EQ(second->IsWater(x, y), first->IsWater(x, y)) << x << "," << y;
    }
  EXPECT_EQ(second->GetRiverStarts(), first->GetRiverStarts());
  second->WriteFile();
  EXPECT_EQ(CacheBytes(), written) << "the same bytes written back";
  first.reset();
  EXPECT_EQ(CQRVMapCache::Get(), second.get()) << "only the last cache clears the pointer";
  second.reset();
  EXPECT_EQ(CQRVMapCache::Get(), nullptr);

  // The game's own cache goes to the map cache folder of the active mod.
  CQRVMapCache const inFolder;
  EXPECT_EQ(inFolder.GetFileName().GetStdString(), (g_UserFolder.folder / "grandstrategy/cache/base/map/map.bin").string());
  EXPECT_TRUE(fs::exists(inFolder.GetFileName().GetStdString()));
}

// Every damaged or foreign file is thrown away, recalculated and rewritten whole, and nothing
// past a file's end is read (the sanitiser sees to that).
TEST_F(MapCache, DamagedOrForeignFilesAreRecalculatedAndRewritten)
{
  auto map = m_Folder.Load();
  Open(*map);
  std::vector<uint8_t> const good = CacheBytes();
  std::size_t const riverField = 20 + 4 + 4 * Vertices + 4 + 12 * Vertices;
  struct SCase
  {
    char const* name;
    std::function<void(std::vector<uint8_t>&)> damage;
  } const cases[] = {
      {"header 2, 2 in place of 2, 3", [](std::vector<uint8_t>& b) { Poke(b, 16, 2); }},
      {"another magic", [](std::vector<uint8_t>& b) { b[3] = 'X'; }},
      {"cut inside the flags", [](std::vector<uint8_t>& b) { b.resize(b.size() - 40); }},
      {"cut inside the header", [](std::vector<uint8_t>& b) { b.resize(10); }},
      {"R = 2^31", [riverField](std::vector<uint8_t>& b) { Poke(b, riverField, 0x80000000u); }},
      {"R one too many", [riverField](std::vector<uint8_t>& b) { Poke(b, riverField, 4); }},
      {"height length of another map", [](std::vector<uint8_t>& b) { Poke(b, 20, 4 * 16 * 11); }},
      {"normal length of another map",
       [](std::vector<uint8_t>& b) { Poke(b, 24 + 4 * Vertices, 12 * Vertices + 12); }},
      {"a byte too many", [](std::vector<uint8_t>& b) { b.push_back(0); }},
      {"a river start outside the map", [riverField](std::vector<uint8_t>& b) { Poke(b, riverField + 4, 16); }},
      {"empty", [](std::vector<uint8_t>& b) { b.clear(); }},
  };
  for (SCase const& c : cases)
  {
    std::vector<uint8_t> bytes = good;
    c.damage(bytes);
    WriteCache(bytes);
    std::unique_ptr<CQRVMapCache> cache = Open(*map);
    EXPECT_EQ(cache->GetSource(), CQRVMapCache::CALCULATED) << c.name;
    EXPECT_EQ(CacheBytes(), good) << c.name;
    EXPECT_EQ(cache->GetRiverStarts().size(), 3u) << c.name;
  }
  EXPECT_FALSE(fs::exists(m_CacheFile.string() + ".tmp"));
}

TEST_F(MapCache, AMapFileNewerThanTheCacheOrAnotherMapsKeyForcesACalculation)
{
  float before = 0.0f;
  {
    auto map = m_Folder.Load();
    before = Open(*map)->GetHeight(3, 3);
  }
  // Touched only: the contents are the same, the time says the cache may be stale.
  fs::last_write_time(m_CacheFile, fs::last_write_time(m_Folder.MapFile("terrain.bmp")) - std::chrono::seconds(5));
  {
    auto map = m_Folder.Load();
    EXPECT_EQ(Open(*map)->GetSource(), CQRVMapCache::CALCULATED);
    EXPECT_EQ(Open(*map)->GetSource(), CQRVMapCache::READ);
  }
  // Another height in the map while the cache looks newer than every file (another program
  // stamped the folder after the edit): the key tells.
  m_Folder.SetHeight(3, 3, 200);
  m_Folder.Write();
  fs::last_write_time(m_CacheFile, fs::last_write_time(m_Folder.MapFile("topology.bmp")) + std::chrono::seconds(5));
  auto map = m_Folder.Load();
  std::unique_ptr<CQRVMapCache> cache = Open(*map);
  EXPECT_EQ(cache->GetSource(), CQRVMapCache::CALCULATED);
  CQRVMapCache const fresh(*map, CString());
  EXPECT_NE(cache->GetHeight(3, 3), before);
  EXPECT_EQ(cache->GetHeight(3, 3), fresh.GetHeight(3, 3));
  // A missing key is as stale as a wrong one.
  fs::remove(cache->GetKeyFileName().GetStdString());
  EXPECT_EQ(Open(*map)->GetSource(), CQRVMapCache::CALCULATED);
}

TEST_F(MapCache, HeightsAtTheEdgesAndWhereTheTerrainIsLeftOut)
{
  auto map = m_Folder.Load();
  std::unique_ptr<CQRVMapCache> cache = Open(*map);
  auto t = [&](int x, int y) { return map->GetTopology(CPixel(x, y)); };
  int const W = 16, H = 10;
  ASSERT_GT(t(15, 0), t(0, 0));
  for (int j = 1; j < H; ++j)
    EXPECT_EQ(cache->GetHeights()[j * 17 + W], cache->GetHeights()[j * 17]) << "right column repeats the left, row " << j;
  EXPECT_EQ(cache->GetHeights()[W], t(W - 1, 0));
  EXPECT_EQ(cache->GetHeights()[H * 17 + W], t(W - 1, H - 1));
  EXPECT_EQ(cache->GetHeights()[0], t(0, 0));
  EXPECT_EQ(cache->GetHeights()[1], (t(0, 0) + t(1, 0)) * 0.5f);
  // Vertex (7, 6) has only left-out pixels around it; its neighbours count theirs.
  EXPECT_EQ(cache->GetHeight(7, 6), 0.0f);
  EXPECT_EQ(cache->GetHeight(6, 6), t(6, 6)) << "two left out, two counted";
  EXPECT_FLOAT_EQ(cache->GetHeight(3, 6), t(3, 6));
  EXPECT_GT(t(3, 6), 0.0f);
  // A vertex whose first three samples and the pixels left of and above it are flat sea
  // starts again from its own pixel.
  EXPECT_EQ(cache->GetHeight(13, 8), t(13, 8));
  EXPECT_GT(t(13, 8), 0.0f);
  EXPECT_EQ(cache->GetHeight(1, 2), (t(2, 2) + t(2, 3)) / 4.0f);
}

TEST_F(MapCache, TopologyWrapsAcrossTheSeamAndClampsAtTheTopAndBottom)
{
  auto map = m_Folder.Load();
  std::unique_ptr<CQRVMapCache> cache = Open(*map);
  EXPECT_EQ(cache->GetTopology(2.5f, 3.5f), cache->GetHeight(3, 4)) << "a position on a vertex";
  EXPECT_FLOAT_EQ(cache->GetTopology(3.0f, 3.5f), (cache->GetHeight(3, 4) + cache->GetHeight(4, 4)) * 0.5f);
  struct
  {
    float x, y, sameAsX, sameAsY;
  } const cases[] = {
      {15.75f, 3.25f, -0.25f, 3.25f}, {-3.0f, 2.5f, 13.0f, 2.5f},   {47.5f, 5.0f, -0.5f, 5.0f},
      {4.0f, -9.0f, 4.0f, -0.5f},     {4.0f, 30.0f, 4.0f, 9.5f},    {-0.5f, -0.5f, 15.5f, -0.5f},
      {15.5f, 9.5f, -0.5f, 9.5f},     {-100.0f, 100.0f, 12.0f, 9.5f},
  };
  for (auto const& c : cases)
    EXPECT_EQ(cache->GetTopology(c.x, c.y), cache->GetTopology(c.sameAsX, c.sameAsY)) << c.x << "," << c.y;
  EXPECT_EQ(cache->GetHeight(-1, 4), cache->GetHeight(15, 4));
  EXPECT_EQ(cache->GetHeight(3, -5), cache->GetHeight(3, 0));
  EXPECT_EQ(cache->GetHeight(3, 50), cache->GetHeight(3, 10));
}

TEST_F(MapCache, CornerCutsAlongTheDiagonalButNotAgainstTheSea)
{
  auto map = m_Folder.Load();
  std::unique_ptr<CQRVMapCache> cache = Open(*map);
  // B pixels whose left, upper-left and upper neighbours are A.
  for (auto const& pixel : {CPixel(6, 3), CPixel(5, 4), CPixel(4, 5)})
  {
    EXPECT_EQ(cache->GetFlags(pixel.x, pixel.y) & 0x0F, CQRVMapCache::CUT_UPPER_LEFT) << pixel.x << "," << pixel.y;
    EXPECT_NE(cache->GetFlags(pixel.x - 1, pixel.y) & CQRVMapCache::RIGHT_NEIGHBOUR_CUT, 0) << pixel.x << "," << pixel.y;
  }
  // A's corner pixel has the sea D to the left, upper-left and above: land against sea is not cut.
  EXPECT_EQ(cache->GetFlags(2, 2), 0);
  EXPECT_EQ(cache->GetFlags(1, 2), 0);
  int cuts = 0;
  for (int y = 0; y < 10; ++y)
    for (int x = 0; x < 16; ++x)
    {
      int const low = cache->GetFlags(x, y) & 0x0F;
      EXPECT_TRUE(low == 0 || low == 1 || low == 2 || low == 4 || low == 8) << "one corner at most";
      cuts += low != 0;
    }
  EXPECT_GE(cuts, 3);
  EXPECT_EQ(cache->GetFlags(6, -1), 0);
  EXPECT_EQ(cache->GetFlags(6 + 16, 3), cache->GetFlags(6, 3)) << "x wraps";
}

TEST(MapCacheEdges, PixelsOfTheOutermostRowsAndColumnsAreNeverCut)
{
  // The diagonal reaches the top row (6, 0) and the bottom row (1, 5): only inner pixels are cut.
  CMapFolder folder("mapcache-edges", {"AAAAAABB", "AAAAABBB", "AAAABBBB", "AAABBBBB", "AABBBBBB", "ABBBBBBB"}, " AB",
                    3);
  folder.Write();
  auto map = folder.Load();
  CQRVMapCache cache(*map, CString());
  EXPECT_EQ(cache.GetSource(), CQRVMapCache::CALCULATED);
  for (auto const& pixel : {CPixel(5, 1), CPixel(4, 2), CPixel(3, 3), CPixel(2, 4)})
    EXPECT_EQ(cache.GetFlags(pixel.x, pixel.y) & 0x0F, CQRVMapCache::CUT_UPPER_LEFT) << pixel.x << "," << pixel.y;
  for (int x = 0; x < 8; ++x)
  {
    EXPECT_EQ(cache.GetFlags(x, 0) & 0x0F, 0) << x;
    EXPECT_EQ(cache.GetFlags(x, 5) & 0x0F, 0) << x;
  }
  for (int y = 0; y < 6; ++y)
  {
    EXPECT_EQ(cache.GetFlags(0, y) & 0x0F, 0) << y;
    EXPECT_EQ(cache.GetFlags(7, y) & 0x0F, 0) << y;
  }
}

TEST_F(MapCache, RiverStartsInRowOrderAndFreedWithTheNormals)
{
  auto map = m_Folder.Load();
  std::unique_ptr<CQRVMapCache> cache = Open(*map);
  std::vector<CPixel> const expected = {CPixel(9, 6), CPixel(3, 7), CPixel(5, 7)};
  EXPECT_EQ(cache->GetRiverStarts(), expected);
  float const height = cache->GetHeight(3, 6);
  uint8_t const flags = cache->GetFlags(6, 3);
  cache->FreeData();
  EXPECT_TRUE(cache->GetRiverStarts().empty());
  CVector3<float> const up = cache->GetLowerRightNormal(3, 3);
  EXPECT_TRUE(up.x == 0.0f && up.y == 1.0f && up.z == 0.0f);
  EXPECT_EQ(cache->GetHeight(3, 6), height);
  EXPECT_EQ(cache->GetFlags(6, 3), flags);
  EXPECT_FALSE(cache->WriteFile()) << "freed data is not written";
  CVector3<float> const outside = cache->GetLowerRightNormal(-1, 400);
  EXPECT_EQ(outside.y, 1.0f);
}

// The water mask is sized by the map: a world twice as wide as the old fixed mask answers every
// pixel, wraps x and counts everything above and below the map as water.
TEST(MapCacheWater, TheLargeWorldsSizeIsAnsweredEverywhere)
{
  int const W = 4096, H = 2048;
  CMapFolder folder("mapcache-water", W, H, 4, 2, 2);
  folder.Fill(1, 3000, 100, W, 1900); // land across the seam
  folder.Fill(1, 0, 100, 1000, 1900);
  folder.Fill(3, 200, 200, 300, 300); // a sea inside the land
  folder.Write();
  auto map = folder.Load();
  fs::create_directories(folder.Root() / "cache");
  CString const file((folder.Root() / "cache" / "map.bin").string());
  CQRVMapCache cache(*map, file);
  // Read back, the mask is built again from the map, in bands of words on the load workers.
  CQRVMapCache const read(*map, file);
  ASSERT_EQ(read.GetSource(), CQRVMapCache::READ);
  auto expected = [](int x, int y) {
    bool const land = y >= 100 && y < 1900 && (x >= 3000 || x < 1000);
    bool const lake = x >= 200 && x < 300 && y >= 200 && y < 300;
    return !land || lake;
  };
  int wrong = 0, wrongRead = 0;
  for (int y = 0; y < H; ++y)
    for (int x = 0; x < W; ++x)
    {
      wrong += cache.IsWater(x, y) != expected(x, y);
      wrongRead += read.IsWater(x, y) != expected(x, y);
    }
  EXPECT_EQ(wrong, 0);
  EXPECT_EQ(wrongRead, 0);
  EXPECT_FALSE(cache.IsWater(-1, 500)) << "x wraps";
  EXPECT_FALSE(cache.IsWater(W + 10, 500));
  EXPECT_TRUE(cache.IsWater(500, -1));
  EXPECT_TRUE(cache.IsWater(500, H));
  EXPECT_FALSE(cache.IsWater(2 * W - 1, 1899));
}

// map.bin's normals are worked out in bands of rows on the load workers: one worker and eight
// write the same bytes, and across the bands' edges every stored normal is still the one the
// terrain asks for.
TEST(MapCacheWorkers, OneWorkerAndEightWriteTheSameNormals)
{
  int const W = 37, H = 203;
  CMapFolder folder("mapcache-workers", W, H, 4, 2, 2);
  folder.Fill(1, 5, 3, 30, 190);
  for (int y = 0; y < H; ++y)
    for (int x = 0; x < W; ++x)
      folder.SetHeight(x, y, (x * 11 + y * y * 3) % 200);
  folder.Write();
  fs::create_directories(folder.Root() / "cache");
  fs::path const file = folder.Root() / "cache" / "map.bin";
  auto map = folder.Load();
  auto written = [&](int threads) {
    LoadWorkers::SetThreadCount(threads);
    fs::remove(file);
    auto cache = std::make_unique<CQRVMapCache>(*map, CString(file.string()));
    LoadWorkers::SetThreadCount(0);
    EXPECT_EQ(cache->GetSource(), CQRVMapCache::CALCULATED);
    std::ifstream in(file, std::ios::binary);
    return std::make_pair(std::move(cache),
                          std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()));
  };
  auto [first, one] = written(1);
  auto [second, eight] = written(8);
  ASSERT_EQ(one.size(), first->GetFileSize(first->GetRiverStarts().size()));
  EXPECT_TRUE(one == eight);
  std::size_t const vertices = static_cast<std::size_t>(W + 1) * (H + 1);
  int wrong = 0, sloped = 0;
  for (int j = 0; j <= H; ++j)
    for (int i = 0; i <= W; ++i)
    {
      float stored[3];
      std::memcpy(stored, eight.data() + 28 + 4 * vertices + 12 * (static_cast<std::size_t>(j) * (W + 1) + i), 12);
      CVector3<float> const asked = second->GetLowerRightNormal(i, j);
      wrong += !(asked.x == stored[0] && asked.y == stored[1] && asked.z == stored[2]);
      sloped += asked.y < 1.0f;
    }
  EXPECT_EQ(wrong, 0);
  EXPECT_GT(sloped, W * H / 2);
}

// The heights, corner cuts, river starts and water are worked out in bands of rows on the load
// workers: on a mosaic of diagonal province edges, land and sea, one worker and eight write the
// same file and answer the same water.
TEST(MapCacheWorkers, OneWorkerAndEightCalculateTheSameMosaic)
{
  int const W = 41, H = 203;
  CMapFolder folder("mapcache-mosaic", W, H, 6, 4, 1);
  uint32_t random = 12345;
  for (int y = 0; y < H; ++y)
    for (int x = 0; x < W; ++x)
    {
      // Falling edges, rising edges, then single pixels of any province.
      random = random * 1103515245u + 12345u;
      int const stripe = y < 70 ? (x + y) / 6 : y < 140 ? (x - y + 6 * H) / 6 : static_cast<int>(random >> 16);
      folder.Fill(1 + stripe % 5, x, y, x + 1, y + 1);
      folder.SetHeight(x, y, (x * 31 + y * 17) % 250);
      folder.SetRiver(x, y, (x * y) % 17 == 0 ? 0 : 255);
    }
  // One-pixel bumps of land into land, whose lower corners are cut, across the bands' edges.
  std::vector<std::string> const bumps[2] = {{"LCCC", "LCCC", "LLLL"}, {"CCCL", "CCCL", "LLLL"}};
  for (int k = 0; k < 8; ++k)
    for (int row = 0; row < 3; ++row)
      for (int column = 0; column < 4; ++column)
      {
        int const x = 2 + (k % 4) * 9 + column, y = (k < 4 ? 127 : 190) + row;
        int const id = bumps[k % 2][static_cast<std::size_t>(row)][static_cast<std::size_t>(column)] == 'C' ? 1 : 2;
        folder.Fill(id, x, y, x + 1, y + 1);
      }
  folder.Write();
  fs::create_directories(folder.Root() / "cache");
  fs::path const file = folder.Root() / "cache" / "map.bin";
  auto map = folder.Load();
  auto written = [&](int threads) {
    LoadWorkers::SetThreadCount(threads);
    fs::remove(file);
    auto cache = std::make_unique<CQRVMapCache>(*map, CString(file.string()));
    LoadWorkers::SetThreadCount(0);
    EXPECT_EQ(cache->GetSource(), CQRVMapCache::CALCULATED);
    std::ifstream in(file, std::ios::binary);
    return std::make_pair(std::move(cache),
                          std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()));
  };
  auto [first, one] = written(1);
  auto [second, eight] = written(8);
  EXPECT_TRUE(one == eight);
  EXPECT_EQ(first->GetRiverStarts(), second->GetRiverStarts());
  EXPECT_GT(first->GetRiverStarts().size(), 200u);
  EXPECT_TRUE(std::is_sorted(first->GetRiverStarts().begin(), first->GetRiverStarts().end(),
                             [](CPixel const& a, CPixel const& b) { return a.y != b.y ? a.y < b.y : a.x < b.x; }));
  int cuts[4] = {}, water = 0, differ = 0;
  for (int y = 0; y < H; ++y)
    for (int x = 0; x < W; ++x)
    {
      uint8_t const flags = first->GetFlags(x, y);
      for (int bit = 0; bit < 4; ++bit)
        cuts[bit] += (flags >> bit) & 1;
      water += first->IsWater(x, y);
      differ += first->IsWater(x, y) != second->IsWater(x, y);
    }
  for (int bit = 0; bit < 4; ++bit)
    EXPECT_GT(cuts[bit], 0) << "corner " << bit << " is cut somewhere";
  EXPECT_GT(water, 0);
  EXPECT_LT(water, W * H);
  EXPECT_EQ(differ, 0);
}

// The game's cache writes a calculated map.bin on a thread: a cache made at once after it waits
// for the write and reads the file, which holds the bytes of a write made before returning,
// however soon the first cache frees its load-time data.
TEST_F(MapCache, AFileWrittenOnAThreadIsWaitedForAndHoldsTheSameBytes)
{
  auto map = m_Folder.Load();
  Open(*map).reset();
  std::vector<uint8_t> const direct = CacheBytes();
  fs::remove(m_CacheFile);
  auto background = std::make_unique<CQRVMapCache>(*map, CString(m_CacheFile.string()), CQRVMapCache::WRITE_IN_BACKGROUND);
  EXPECT_EQ(background->GetSource(), CQRVMapCache::CALCULATED);
  background->FreeData();
  std::unique_ptr<CQRVMapCache> next = Open(*map);
  EXPECT_EQ(next->GetSource(), CQRVMapCache::READ);
  EXPECT_TRUE(CacheBytes() == direct);
  background.reset();
  next.reset();

  // Without its key (a write cut short before the key went last) the file is not taken.
  fs::remove(m_CacheFile.string() + ".key");
  EXPECT_EQ(Open(*map)->GetSource(), CQRVMapCache::CALCULATED);
  EXPECT_FALSE(fs::exists(m_CacheFile.string() + ".tmp"));
}
