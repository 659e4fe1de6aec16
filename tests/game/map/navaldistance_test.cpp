/*
 * Loads the sample world from a private copy of the map folder and checks the naval distance
 * table, the cache file that holds it and the stamp that decides whether the caches still count.
 * The tests change contents, sizes and modification times of files, reload, and read the outcome
 * from NeedsUpdate, the search counters and the distances. A load that reports zero searches has
 * taken its table from the cache. Cache files stay in place from one reload to the next, so what a
 * test finds depends on the loads and stamps before it.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <utime.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>

#include "game/map/loadworkers.h"

#include "game/map/provincetemplate.h"
#include "tests/game/map/pathworld.h"

namespace fs = std::filesystem;

// The sample world's naval nodes: the ports of 2 (onto 7), 5 and 6 (onto 8), then the open sea
// zones 7 and 8; the lake 9 has none.
namespace
{
class NavalDistances : public ::testing::Test
{
protected:
  void SetUp() override
  {
    // Process id and test name keep tests that run at the same time apart. A folder left by an
    // earlier run with the same id is removed first, because the copy does not overwrite and would
    // fail on existing files.
    m_Folder = fs::temp_directory_path() / ("navaltest-" + std::to_string(::getpid()) + "-" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(m_Folder);
    fs::copy(fs::path(PROJECT_SOURCE_DIR) / "data" / "map", m_Folder, fs::copy_options::recursive);
    // Has to come before the world is built, or its first load could find the caches and the stamp
    // of the test before.
    fs::remove_all(PathWorld::CacheFolder());
    m_pWorld = std::make_unique<CPathWorld>(m_Folder.string());
  }
  void TearDown() override
  {
    m_pWorld.reset();
    fs::remove_all(m_Folder);
  }

  CMap& Map() { return *m_pWorld->m_pMap; }
  void Reload() { m_pWorld->Load(m_Folder.string()); }
  // Whole seconds, the unit SetTime writes, so that a time read from one file can be given to
  // another and compare as equal; -1 means the file could not be examined.
  static long long Time(fs::path const& path)
  {
    struct stat info;
    return ::stat(path.c_str(), &info) == 0 ? static_cast<long long>(info.st_mtime) : -1;
  }
  static void SetTime(fs::path const& path, long long seconds)
  {
    struct utimbuf times{static_cast<time_t>(seconds), static_cast<time_t>(seconds)};
    ASSERT_EQ(::utime(path.c_str(), &times), 0) << path;
  }
  fs::path Cache() const { return PathWorld::CacheFolder() / "navaldist.bin"; }
  // Every cache file's bytes by name.
  static std::map<std::string, std::string> CacheFiles()
  {
    // The map sorts by name, so two snapshots compare equal whatever order the directory is listed
    // in.
    std::map<std::string, std::string> files;
    for (auto const& entry : fs::directory_iterator(PathWorld::CacheFolder()))
    {
      std::ifstream stream(entry.path(), std::ios::binary);
      files[entry.path().filename().string()] =
          std::string(std::istreambuf_iterator<char>(stream), std::istreambuf_iterator<char>());
    }
    return files;
  }
  // The stamp lies in the same folder and goes too, so this load has nothing to read back and
  // computes everything.
  void ReloadCold()
  {
    fs::remove_all(PathWorld::CacheFolder());
    Reload();
  }
  // Covers the files whose times are weighed against the stamp. A time below the stamp's makes
  // them all older, which leaves the contents as the only thing that can call for an update.
  void AgeDependencies(long long seconds)
  {
    for (char const* name : {"default.map", "positions.txt", "terrain.txt", "provinces.bmp", "terrain.bmp",
                             "definition.csv", "adjacencies.csv", "topology.bmp"})
      SetTime(m_Folder / name, seconds);
  }
  fs::path Stamp() const { return PathWorld::CacheFolder() / "time"; }

  fs::path m_Folder;
  std::unique_ptr<CPathWorld> m_pWorld;
};
}

TEST_F(NavalDistances, TableIsSymmetricAndZeroWithoutASeaPath)
{
  ASSERT_EQ(Map().GetNavalCount(), 5);
  EXPECT_TRUE(Map().NeedsUpdate()) << "no stamp yet";
  int const nodes[] = {2, 5, 6, 7, 8};
  for (int a : nodes)
    for (int b : nodes)
    {
      EXPECT_EQ(Map().GetNavalDistance(a, b), Map().GetNavalDistance(b, a)) << a << " " << b;
      if (a == b)
        EXPECT_EQ(Map().GetNavalDistance(a, b), CFixedPoint()) << a;
      else
        EXPECT_GT(Map().GetNavalDistance(a, b), CFixedPoint()) << a << " " << b;
    }
  // Along the route 7, 8, 6 the distance sums the centre distances of its steps.
  EXPECT_EQ(Map().GetNavalDistance(2, 6).GetRaw(),
            (Map().GetDistance(2, 7) + Map().GetDistance(7, 8) + Map().GetDistance(8, 6)).GetRaw());
  EXPECT_EQ(Map().GetNavalDistance(1, 7), CFixedPoint()) << "a land province without a port";
  EXPECT_EQ(Map().GetNavalDistance(9, 8), CFixedPoint()) << "the lake has no node";
  // Every id, within the map or not, has the node its template names: none gives 0, and the
  // nodes' pairs are those above.
  int const provinces = Map().GetMaxNumberOfProvinces();
  // Starts at -1 and includes the count itself, so ids on both sides of the map's range are asked
  // as well; those may have no template, hence the null tests before the naval indices are read.
  for (int a = -1; a <= provinces; ++a)
    for (int b = -1; b <= provinces; ++b)
    {
      CProvinceTemplate const* first = Map().GetProvinceTemplate(a);
      CProvinceTemplate const* second = Map().GetProvinceTemplate(b);
      bool const nodes = first != nullptr && second != nullptr && first->GetNavalIndex() >= 0 && second->GetNavalIndex() >= 0;
      if (!nodes)
        EXPECT_EQ(Map().GetNavalDistance(a, b), CFixedPoint()) << a << " " << b;
      else
        EXPECT_EQ(Map().GetNavalDistance(a, b) > CFixedPoint(), first->GetNavalIndex() != second->GetNavalIndex())
            << a << " " << b;
    }
  // 32 bytes of digest and 25 entries of 4 bytes make the 132 that the rebuild test looks for.
  EXPECT_EQ(fs::file_size(Cache()), 32u + 4u * 5 * 5) << "the map's digest, then the table";
}

TEST_F(NavalDistances, CacheIsReusedUntilADependencyChanges)
{
  CFixedPoint const distance = Map().GetNavalDistance(2, 6);
  EXPECT_GT(Map().GetNavalSearches(), 0);
  // A load does not leave a stamp by itself, so without this call NeedsUpdate would still be true
  // after the reload below.
  Map().CreateTimeFile();
  EXPECT_EQ(fs::file_size(Stamp()), 32u) << "the map's digest";
  long long const stamp = Time(Stamp());
  // Every dependency as old as the stamp: an equal time is not newer.
  for (char const* name : {"default.map", "positions.txt", "terrain.txt", "provinces.bmp", "terrain.bmp",
                           "definition.csv", "adjacencies.csv", "topology.bmp"})
    SetTime(m_Folder / name, stamp);
  Reload();
  EXPECT_FALSE(Map().NeedsUpdate());
  EXPECT_EQ(Map().GetNavalSearches(), 0) << "read from the cache";
  EXPECT_EQ(Map().GetNavalDistance(2, 6), distance);

  // Rivers and continents are hashed into the stamp but are no dependencies.
  SetTime(m_Folder / "rivers.bmp", stamp + 100);
  SetTime(m_Folder / "continent.txt", stamp + 100);
  Reload();
  EXPECT_FALSE(Map().NeedsUpdate());

  // Only the time moves, not the content: the searches run again and must arrive at the same
  // distance.
  SetTime(m_Folder / "adjacencies.csv", stamp + 100);
  Reload();
  EXPECT_TRUE(Map().NeedsUpdate());
  EXPECT_GT(Map().GetNavalSearches(), 0);
  EXPECT_EQ(Map().GetNavalDistance(2, 6), distance);
}

TEST_F(NavalDistances, ACacheOfTheWrongSizeOrAnotherMapIsRebuilt)
{
  CFixedPoint const distance = Map().GetNavalDistance(5, 7);
  Map().CreateTimeFile();
  long long const stamp = Time(Stamp());
  // With the dependencies older, the stamp stays valid through the reloads that follow, so a
  // refusal there comes from the cache file's own size or digest.
  for (char const* name : {"default.map", "positions.txt", "terrain.txt", "provinces.bmp", "terrain.bmp",
                           "definition.csv", "adjacencies.csv", "topology.bmp"})
    SetTime(m_Folder / name, stamp - 10);

  // The right size is 132: 128 bytes lack one entry, 136 have one too many, and 16 do not even
  // hold the digest. Each pass starts from the good file the pass before wrote anew.
  for (std::uintmax_t size : {std::uintmax_t{32 + 96}, std::uintmax_t{32 + 104}, std::uintmax_t{16}})
  {
    fs::resize_file(Cache(), size);
    Reload();
    EXPECT_FALSE(Map().NeedsUpdate());
    EXPECT_GT(Map().GetNavalSearches(), 0) << size << " bytes are not used";
    EXPECT_EQ(Map().GetNavalDistance(5, 7), distance);
    EXPECT_EQ(fs::file_size(Cache()), 132u) << "written anew";
  }

  // A table of the right size that another map left in the folder while the stamp still
  // vouched for this one (a game loading another map of the data folder at the same time).
  {
    // Opening for input as well as output keeps the old contents; only the 32 digest bytes change
    // and the size stays 132. The block closes the stream, so the bytes are on file before the
    // reload.
    std::fstream stream(Cache(), std::ios::binary | std::ios::in | std::ios::out);
    stream.seekp(0);
    stream << std::string(32, 'x');
  }
  Reload();
  EXPECT_FALSE(Map().NeedsUpdate());
  EXPECT_GT(Map().GetNavalSearches(), 0) << "another map's table is not used";
  EXPECT_EQ(Map().GetNavalDistance(5, 7), distance);
  EXPECT_EQ(fs::file_size(Cache()), 132u) << "written anew";

  // A stamp that records the sum of other map files (the folder served another map last).
  std::ofstream(Stamp(), std::ios::binary | std::ios::trunc) << "abcd";
  // Writing has renewed the stamp's time. Setting it back leaves the contents as the only
  // difference from the valid stamp.
  SetTime(Stamp(), stamp);
  Reload();
  EXPECT_TRUE(Map().NeedsUpdate());
  fs::remove(Stamp());
  Reload();
  EXPECT_TRUE(Map().NeedsUpdate()) << "no stamp";
}

TEST_F(NavalDistances, SeaZonesWithoutASeaPathBetweenThemStayZero)
{
  // An impassable border between the two seas splits them.
  std::ofstream(m_Folder / "adjacencies.csv", std::ios::binary | std::ios::trunc)
      << "From;To;Type;Through;Comment\n2;4;sea;7;x\n7;8;impassable;0;x\n-1;-1;;-1;\n";
  // The port of 2 opens onto 7 and those of 5 and 6 onto 8, so closing 7 to 8 also cuts 2 off from
  // 6, while 2 to 7 and 5 to 6 do not use that border.
  Reload();
  EXPECT_EQ(Map().GetNavalDistance(7, 8), CFixedPoint());
  EXPECT_EQ(Map().GetNavalDistance(2, 6), CFixedPoint());
  EXPECT_GT(Map().GetNavalDistance(2, 7), CFixedPoint());
  EXPECT_GT(Map().GetNavalDistance(5, 6), CFixedPoint()) << "both ports open onto 8";
}

TEST_F(NavalDistances, OneAndFourLoadThreadsWriteTheSameCaches)
{
  LoadWorkers::SetThreadCount(1);
  ReloadCold();
  int const searches = Map().GetNavalSearches();
  EXPECT_EQ(Map().GetNavalSearchesRun(), searches) << "one thread runs nothing ahead";
  std::map<std::string, std::string> const single = CacheFiles();
  LoadWorkers::SetThreadCount(4);
  ReloadCold();
  // Set back before the checks, so that a failed assertion cannot leave four threads to later
  // tests.
  LoadWorkers::SetThreadCount(0);
  EXPECT_EQ(Map().GetNavalSearches(), searches);
  EXPECT_GT(Map().GetNavalSearchesRun(), searches) << "pairs run ahead that an earlier route filled";
  ASSERT_EQ(single.size(), 11u) << "nine path caches, the distances and the geography";
  EXPECT_EQ(CacheFiles(), single);
}

TEST_F(NavalDistances, TheStampRecordsTheFilesContentsNotTheirByteSum)
{
  Map().CreateTimeFile();
  long long const stamp = Time(Stamp());
  // Ports 5 and 6 trade places: the same bytes in another order, the files older than the stamp.
  std::string text;
  {
    std::ifstream stream(m_Folder / "positions.txt", std::ios::binary);
    text.assign(std::istreambuf_iterator<char>(stream), std::istreambuf_iterator<char>());
  }
  std::size_t const five = text.find("\n5 = {"), six = text.find("\n6 = {");
  ASSERT_NE(five, std::string::npos);
  ASSERT_NE(six, std::string::npos);
  // Each match starts at the newline, so one further is the digit. Swapping the two digits gives
  // each port the other's entry while length and byte sum stay the same.
  std::swap(text[five + 1], text[six + 1]);
  std::ofstream(m_Folder / "positions.txt", std::ios::binary | std::ios::trunc) << text;
  AgeDependencies(stamp - 10);
  Reload();
  EXPECT_TRUE(Map().NeedsUpdate());
  EXPECT_GT(Map().GetNavalSearches(), 0);
  EXPECT_FALSE(fs::exists(Stamp())) << "no stamp vouches for caches being rewritten";
  // Taken after a reload that found the old map's files in the folder. The cold load below had
  // none to find, so equal bytes show that nothing old was kept.
  std::map<std::string, std::string> const rebuilt = CacheFiles();
  ReloadCold();
  EXPECT_EQ(CacheFiles(), rebuilt) << "the caches of the swapped map, not the old map's";

  // A complete load stamps again, and the next load reads its caches.
  Map().CreateTimeFile();
  AgeDependencies(Time(Stamp()) - 10);
  Reload();
  EXPECT_FALSE(Map().NeedsUpdate());
  EXPECT_EQ(Map().GetNavalSearches(), 0);
}
