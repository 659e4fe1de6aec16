#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "game/map/loadworkers.h"
#include "game/map/mapgeographycache.h"
#include "game/map/provincetemplate.h"
#include "tests/game/map/pathworld.h"

namespace fs = std::filesystem;

namespace
{
// What the load derives from the province bitmap, in one text per map: pixel counts, boxes and
// neighbours in order.
std::string Geography(CMap const& map)
{
  std::ostringstream text;
  for (int id = 0; id < map.GetMaxNumberOfProvinces(); ++id)
  {
    CProvinceTemplate const& province = *map.GetProvinceTemplate(id);
    text << id << ": " << province.GetPixels().GetSize() << " (" << province.GetBoundingBoxTopLeft().x << ","
         << province.GetBoundingBoxTopLeft().y << ")-(" << province.GetBoundingBoxBottomRight().x << ","
         << province.GetBoundingBoxBottomRight().y << ")";
    for (int n = 0; n < province.GetNumberOfAdjacencies(); ++n)
      text << " " << province.GetNeighbour(n) << "/" << static_cast<int>(province.GetAdjacency(n).type) << "/"
           << province.GetAdjacency(n).through;
    text << "\n";
  }
  return text.str();
}

// Where the load places each province: mean, centre and the anchors that start there, then
// its geography without the pixel count.
std::string Placement(CMap const& map)
{
  auto point = [](CPixel const& pixel) {
    std::ostringstream text;
    text << "(" << pixel.x << "," << pixel.y << ")";
    return text.str();
  };
  std::string text;
  for (int id = 0; id < map.GetMaxNumberOfProvinces(); ++id)
  {
    CProvinceTemplate& province = *map.GetProvinceTemplate(id);
    text += std::to_string(id) + ": " + point(province.GetMeanPixel()) + point(province.GetCenter()) +
            point(province.GetUnitPoint()) + point(static_cast<CPixel>(province.GetCityPosition())) +
            point(static_cast<CPixel>(province.GetPortPosition())) + "\n";
  }
  std::string const geography = Geography(map);
  for (std::size_t at = 0; at < geography.size();)
  {
    std::size_t const end = geography.find('\n', at);
    std::size_t const box = geography.find(" (", at);
    text += geography.substr(box, end + 1 - box);
    at = end + 1;
  }
  return text;
}

std::string Bytes(fs::path const& path)
{
  std::ifstream stream(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(stream), std::istreambuf_iterator<char>());
}

void SetBytes(fs::path const& path, std::string const& bytes)
{
  std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

class MapGeographyCacheTest : public ::testing::Test
{
protected:
  void SetUp() override
  {
    fs::remove_all(PathWorld::CacheFolder());
    m_pWorld = std::make_unique<CPathWorld>();
    Map().CreateTimeFile(); // as every complete load does: the stamp vouches for the caches
  }
  CMap& Map() { return *m_pWorld->m_pMap; }
  void Reload(bool pixelLists = true)
  {
    m_pWorld->Load(PROJECT_SOURCE_DIR "/data/map", pixelLists);
    Map().CreateTimeFile();
  }
  static fs::path File() { return PathWorld::CacheFolder() / "geography.bin"; }

  std::unique_ptr<CPathWorld> m_pWorld;
};
}

TEST_F(MapGeographyCacheTest, AWarmLoadTakesTheCacheAndGivesTheColdLoadsGeography)
{
  EXPECT_FALSE(Map().GeographyWasCached());
  ASSERT_TRUE(fs::exists(File()));
  for (auto const& entry : fs::directory_iterator(PathWorld::CacheFolder()))
    EXPECT_NE(entry.path().extension(), ".tmp") << entry.path() << ": no temporary file is left";
  std::string const cold = Geography(Map());
  std::string const written = Bytes(File());
  Reload();
  EXPECT_TRUE(Map().GeographyWasCached());
  EXPECT_EQ(Geography(Map()), cold);
  EXPECT_EQ(Bytes(File()), written);
}

TEST_F(MapGeographyCacheTest, ADamagedOrForeignCacheIsComputedAgainAndRewritten)
{
  std::string const cold = Geography(Map());
  std::string const good = Bytes(File());
  ASSERT_GT(good.size(), 100u);
  std::string const digest = Map().GetMapDigest();
  // A file of this map's digest and right checksum whose first province has one pixel more:
  // it is not the bitmap's geography.
  SMapGeography wrongCounts;
  ASSERT_TRUE(MapGeographyCache::Read(File().string(), digest, Map().GetMaxNumberOfProvinces(), wrongCounts));
  ++wrongCounts.provinces[1].pixels;

  struct SCase
  {
    char const* name;
    std::function<void()> damage;
  } const cases[] = {
      {"empty", [] { SetBytes(File(), ""); }},
      {"truncated", [&] { SetBytes(File(), good.substr(0, good.size() / 2)); }},
      {"one byte longer", [&] { SetBytes(File(), good + "x"); }},
      {"a flipped byte", [&] {
         std::string bytes = good;
         bytes[bytes.size() / 2] = static_cast<char>(bytes[bytes.size() / 2] ^ 0x40);
         SetBytes(File(), bytes);
       }},
      {"another map's digest",
       [&] { ASSERT_TRUE(MapGeographyCache::Write(File().string(), std::string(32, 'x'), wrongCounts)); }},
      {"counts not of the bitmap", [&] { ASSERT_TRUE(MapGeographyCache::Write(File().string(), digest, wrongCounts)); }},
      {"missing", [] { fs::remove(File()); }},
  };
  for (SCase const& test : cases)
  {
    SCOPED_TRACE(test.name);
    test.damage();
    Reload();
    EXPECT_FALSE(Map().GeographyWasCached());
    EXPECT_EQ(Geography(Map()), cold);
    EXPECT_EQ(Bytes(File()), good);
    Reload();
    EXPECT_TRUE(Map().GeographyWasCached());
  }
}

// A load that keeps no pixel lists places every province as one that keeps them: from the
// cache with no list at all, and from the bitmap's lists when the cache is not of it.
TEST_F(MapGeographyCacheTest, ALoadWithoutPixelListsPlacesTheProvincesAsOneWithThem)
{
  std::string const cold = Geography(Map());
  std::string const placed = Placement(Map());
  std::string const good = Bytes(File());
  Reload(false);
  EXPECT_TRUE(Map().GeographyWasCached());
  EXPECT_EQ(Placement(Map()), placed);
  for (int id = 0; id < Map().GetMaxNumberOfProvinces(); ++id)
    EXPECT_EQ(Map().GetProvinceTemplate(id)->GetPixels().GetSize(), 0) << id;

  SMapGeography wrongCounts;
  ASSERT_TRUE(MapGeographyCache::Read(File().string(), Map().GetMapDigest(), Map().GetMaxNumberOfProvinces(), wrongCounts));
  ++wrongCounts.provinces[1].pixels;
  ASSERT_TRUE(MapGeographyCache::Write(File().string(), Map().GetMapDigest(), wrongCounts));
  Reload(false);
  EXPECT_FALSE(Map().GeographyWasCached());
  EXPECT_EQ(Geography(Map()), cold);
  EXPECT_EQ(Placement(Map()), placed);
  EXPECT_EQ(Bytes(File()), good);
}

// The pixel scan of the adjacencies runs on the load workers: with one worker or many, every
// province has the same neighbours in the same order.
TEST_F(MapGeographyCacheTest, TheAdjacencyScanGivesTheSameOrderOnAnyNumberOfWorkers)
{
  std::vector<std::string> geographies;
  for (int threads : {1, 8, 3})
  {
    LoadWorkers::SetThreadCount(threads);
    fs::remove(File());
    Reload();
    EXPECT_FALSE(Map().GeographyWasCached());
    geographies.push_back(Geography(Map()));
  }
  LoadWorkers::SetThreadCount(0);
  EXPECT_GT(std::count(geographies[0].begin(), geographies[0].end(), '/'), 40);
  EXPECT_EQ(geographies[1], geographies[0]);
  EXPECT_EQ(geographies[2], geographies[0]);
}

TEST(MapGeographyCacheFile, RefusesWhatItCannotVouchFor)
{
  fs::path const path = PathWorld::UserFolder() / "geography-file.bin";
  SMapGeography geography;
  geography.provinces.resize(3);
  geography.provinces[1] = {12, 1, 2, 5, 6, {2}};
  geography.provinces[2] = {4, 5, 2, 7, 4, {1}};
  std::string const digest(32, 'd');
  ASSERT_TRUE(MapGeographyCache::Write(path.string(), digest, geography));
  SMapGeography read;
  ASSERT_TRUE(MapGeographyCache::Read(path.string(), digest, 3, read));
  ASSERT_EQ(read.provinces.size(), 3u);
  EXPECT_EQ(read.provinces[1].pixels, 12);
  EXPECT_EQ(read.provinces[2].neighbours, std::vector<int32_t>{1});
  EXPECT_FALSE(MapGeographyCache::Read(path.string(), digest, 4, read)) << "another province count";
  EXPECT_FALSE(MapGeographyCache::Read(path.string(), std::string(32, 'e'), 3, read)) << "another map";
  // A neighbour outside the map, in a file whose checksum holds, is refused too.
  geography.provinces[2].neighbours = {7};
  ASSERT_TRUE(MapGeographyCache::Write(path.string(), digest, geography));
  EXPECT_FALSE(MapGeographyCache::Read(path.string(), digest, 3, read));
  EXPECT_FALSE(MapGeographyCache::Write("", digest, geography));
  fs::remove(path);
}

// The sample map with its first province reaching across the seam (columns 60 to 63 of its
// rows painted in its colour): placed on the west side, where most of its pixels lie, whether
// the load lists the pixels or takes the cache without them.
TEST(MapGeographySeam, AProvinceAcrossTheSeamIsPlacedAlikeWithAndWithoutPixelLists)
{
  fs::remove_all(PathWorld::CacheFolder());
  fs::path const folder = PathWorld::UserFolder() / "seammap";
  fs::remove_all(folder);
  fs::copy(PROJECT_SOURCE_DIR "/data/map", folder, fs::copy_options::recursive);
  std::string bitmap = Bytes(folder / "provinces.bmp");
  ASSERT_GE(bitmap.size(), 54u + 64 * 32 * 3);
  uint32_t const offset = uint8_t(bitmap[10]) | uint8_t(bitmap[11]) << 8;
  for (int y = 8; y < 18; ++y)
    for (int x = 60; x < 64; ++x)
    {
      std::size_t const at = offset + std::size_t(31 - y) * 64 * 3 + std::size_t(x) * 3;
      bitmap[at] = char(40), bitmap[at + 1] = char(40), bitmap[at + 2] = char(200); // blue, green, red
    }
  SetBytes(folder / "provinces.bmp", bitmap);
  std::string listed;
  {
    CPathWorld world(folder.string());
    CProvinceTemplate const& across = *world.m_pMap->GetProvinceTemplate(1);
    EXPECT_GE(across.GetMeanPixel().x, 1);
    EXPECT_LT(across.GetMeanPixel().x, 10) << "the west side, not the middle of the map";
    EXPECT_LT(across.GetCenter().x, 10);
    world.m_pMap->CreateTimeFile();
    listed = Placement(*world.m_pMap);
    world.Load(folder.string(), false);
    EXPECT_TRUE(world.m_pMap->GeographyWasCached());
    EXPECT_EQ(Placement(*world.m_pMap), listed);
  }
  fs::remove_all(folder);
}

namespace
{
// The bitmap with each row repeated: the same map, that many times as tall.
std::string Stretched(std::string const& bitmap, int times)
{
  auto get = [&](std::size_t at) {
    return uint32_t(uint8_t(bitmap[at])) | uint32_t(uint8_t(bitmap[at + 1])) << 8 |
           uint32_t(uint8_t(bitmap[at + 2])) << 16 | uint32_t(uint8_t(bitmap[at + 3])) << 24;
  };
  auto put = [](std::string& bytes, std::size_t at, uint32_t value) {
    for (int i = 0; i < 4; ++i)
      bytes[at + static_cast<std::size_t>(i)] = static_cast<char>(value >> (8 * i));
  };
  uint32_t const offset = get(10), height = get(22);
  std::size_t const rowBytes = (bitmap.size() - offset) / height;
  std::string out = bitmap.substr(0, offset);
  for (uint32_t row = 0; row < height; ++row)
    for (int i = 0; i < times; ++i)
      out += bitmap.substr(offset + row * rowBytes, rowBytes);
  put(out, 22, height * static_cast<uint32_t>(times));
  put(out, 34, static_cast<uint32_t>(out.size() - offset));
  put(out, 2, static_cast<uint32_t>(out.size()));
  return out;
}
}

// A map taller than one band of rows: the pixel table's owners are set in bands on the load
// workers, and every band counts: each province of the sample map stretched eight times as
// tall has eight times its pixels, in a box eight times as tall, on one worker or several.
TEST(MapGeographyBands, ATallMapCountsEveryRowOnAnyNumberOfWorkers)
{
  fs::remove_all(PathWorld::CacheFolder());
  fs::path const folder = PathWorld::UserFolder() / "tallmap";
  fs::remove_all(folder);
  fs::copy(PROJECT_SOURCE_DIR "/data/map", folder, fs::copy_options::recursive);
  std::vector<int> pixels;
  std::vector<int> tops;
  {
    CPathWorld world(folder.string());
    for (int id = 0; id < world.m_pMap->GetMaxNumberOfProvinces(); ++id)
    {
      pixels.push_back(world.m_pMap->GetProvinceTemplate(id)->GetPixels().GetSize());
      tops.push_back(world.m_pMap->GetProvinceTemplate(id)->GetBoundingBoxTopLeft().y);
    }
  }
  int const times = 8;
  for (char const* name : {"provinces.bmp", "rivers.bmp", "terrain.bmp", "topology.bmp"})
    SetBytes(folder / name, Stretched(Bytes(folder / name), times));
  std::vector<std::string> geographies;
  for (int threads : {1, 6})
  {
    LoadWorkers::SetThreadCount(threads);
    fs::remove_all(PathWorld::CacheFolder());
    CPathWorld world(folder.string());
    ASSERT_EQ(world.m_pMap->GetHeight(), 32 * times);
    ASSERT_EQ(world.m_pMap->GetMaxNumberOfProvinces(), static_cast<int>(pixels.size()));
    for (int id = 0; id < world.m_pMap->GetMaxNumberOfProvinces(); ++id)
    {
      CProvinceTemplate const& province = *world.m_pMap->GetProvinceTemplate(id);
      EXPECT_EQ(province.GetPixels().GetSize(), pixels[static_cast<std::size_t>(id)] * times) << id;
      if (pixels[static_cast<std::size_t>(id)] > 0)
      {
        EXPECT_EQ(province.GetBoundingBoxTopLeft().y, tops[static_cast<std::size_t>(id)] * times) << id;
      }
    }
    geographies.push_back(Geography(*world.m_pMap));
  }
  LoadWorkers::SetThreadCount(0);
  EXPECT_EQ(geographies[1], geographies[0]);
  fs::remove_all(folder);
}
