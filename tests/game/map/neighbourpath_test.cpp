/*
 * Checks the pixel paths from provinces to their neighbours, the costs of those paths, the cache
 * files they are kept in and the lines logged on the way. Small maps are drawn as rows of letters,
 * and CalculatePaths or NeighbourPaths::CalculateAll fills the visible paths, by search when
 * recompute is true and from acceptable cache files when it is false. The results are held against
 * expected pixels, a plainly written version of the search rule, or another run with a different
 * thread count. The cache folder is shared by the whole run, so tests that read caches write them
 * first. The logger and the thread count are global too, and tests that change them set them back
 * at the end.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <fstream>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "engine/foundation/lexer.h"
#include "game/map/loadworkers.h"
#include "game/map/mapcachefolder.h"
#include "game/map/provincetemplate.h"
#include "game/map/visiblepath.h"
#include "game/map/neighbourpathsearch.h"
#include "tests/engine/foundation/capturelogger.h"
#include "plainheap.h"
#include "testmap.h"

namespace
{
// The caches go to a user data folder of the test's own.
class CCacheEnvironment : public ::testing::Environment
{
public:
  void SetUp() override
  {
    // An array and not a pointer to a literal, because mkdtemp writes the final name into it.
    char folder[] = "/tmp/neighbourpathXXXXXX";
    ASSERT_NE(mkdtemp(folder), nullptr);
    m_Folder = folder;
    // Environments are set up before the first test runs, so the variable is in place before a map
    // asks for its cache files.
    setenv("XDG_DATA_HOME", folder, 1);
  }
  void TearDown() override
  {
    CLexer::DestroyTokens();
    std::system(("rm -rf " + m_Folder).c_str());
  }

private:
  std::string m_Folder;
};
::testing::Environment* const g_pCacheEnvironment = ::testing::AddGlobalTestEnvironment(new CCacheEnvironment);

// Computes the paths and costs of every province, as the map load does.
void CalculatePaths(CTestMap& map, bool recompute)
{
  // Ids start at 1. The costs are summed from a path's pixels, so they can only follow the paths
  // of the same province. Run on one thread in id order, this also serves as the reference for the
  // load's own pass.
  for (int id = 1; id < map.GetMaxNumberOfProvinces(); ++id)
  {
    map.Province(id).CalculateNeighborPaths(recompute);
    map.Province(id).CalculatePathCosts();
  }
}

CVisiblePath& PathTo(CTestMap& map, int from, int to)
{
  CProvinceTemplate& province = map.Province(from);
  // Visible paths lie in the order of the adjacencies, so the neighbour's index finds its path
  // too.
  int const index = province.GetNeighbourIndex(to);
  EXPECT_GE(index, 0);
  return *province.GetVisiblePath(index);
}

bool Touches(CTestMap& map, CVisiblePath const& path, int id)
{
  for (CPixel const& pixel : path.GetPixels())
  {
    // A pixel of no province has no template and counts as touching nothing.
    CProvinceTemplate const* owner = map.GetTemplateAt(pixel.x, pixel.y);
    if (owner != nullptr && owner->GetID() == id)
      return true;
  }
  return false;
}

// Every step is one of the eight, x wrapping across the seam.
void ExpectConnected(CTestMap& map, CVisiblePath const& path)
{
  CArray<CPixel> const& pixels = path.GetPixels();
  for (int i = 1; i < pixels.GetSize(); ++i)
  {
    int dx = std::abs(pixels[i].x - pixels[i - 1].x);
    // On a map 12 wide a step from x 11 to x 0 differs by 11, which counts as 1. There is no such
    // rule for y, so a jump from the top row to the bottom one fails.
    if (dx == map.GetWidth() - 1)
      dx = 1;
    EXPECT_LE(dx, 1) << "step " << i;
    EXPECT_LE(std::abs(pixels[i].y - pixels[i - 1].y), 1) << "step " << i;
  }
}

// Ids as CTestMap gives them: a letter's place in the map's id string. S is 4 only where that
// string is " ABCS"; the coast test has its sea at 2.
enum { A = 1, B = 2, C = 3, S = 4 };
}

TEST(NeighbourPaths, LandPathsRunThroughBothProvincesAtTerrainCost)
{
  // The third argument is the first id that is sea. With A as 1 and B as 2, a 3 makes both of them
  // land.
  CTestMap map({"AAAAAABBBBBB", "AAAAAABBBBBB", "AAAAAABBBBBB"}, " AB", 3);
  for (int y = 0; y < 3; ++y)
    map.SetTerrain(7, y, map.Terrains().GetTerrain("hills"));
  map.Province(A).AddAdjacency(SAdjacency{ADJACENCY_PLAIN, 9, 0});
  CalculatePaths(map, true);
  EXPECT_TRUE(PathTo(map, A, 9).GetPixels().IsEmpty()) << "a neighbour id the map does not know";
  CVisiblePath& path = PathTo(map, A, B);
  ASSERT_FALSE(path.GetPixels().IsEmpty());
  EXPECT_EQ(path.GetPixels()[0], map.Province(A).GetUnitPoint());
  EXPECT_EQ(path.GetPixels().GetTailData(), map.Province(B).GetUnitPoint());
  ExpectConnected(map, path);
  // A's centre (2, 1) to B's (8, 1) along the row: seven pixels, one of them hills (the hills
  // fill their column, so the path must cross them).
  EXPECT_EQ(path.GetPixels().GetSize(), 7);
  EXPECT_EQ(path.GetCost(), CFixedPoint(9));
}

TEST(NeighbourPaths, ThirdLandIsNeverEnteredAndSeaCostsTheLandPathDear)
{
  // A and B do not touch; a crossing joins them. The way round through the sea is the only
  // one, the way through C is closed.
  CTestMap map({"SAAAACCCCBBBBS", "SAAAACCCCBBBBS", "SAAAACCCCBBBBS", "SSSSSSSSSSSSSS"}, " ABCS", S);
  // A and B share no border, so the crossing is entered by hand on both sides, and before the
  // computation, which makes one path for each adjacency.
  map.Province(A).AddAdjacency(SAdjacency{ADJACENCY_SEA, B, S});
  map.Province(B).AddAdjacency(SAdjacency{ADJACENCY_SEA, A, S});
  CalculatePaths(map, true);
  CVisiblePath& path = PathTo(map, A, B);
  ASSERT_FALSE(path.GetPixels().IsEmpty());
  EXPECT_FALSE(Touches(map, path, C));
  EXPECT_TRUE(Touches(map, path, S));
  ExpectConnected(map, path);

  // With a strip of A's own round C, 200 a sea pixel keeps the path on land.
  CTestMap strip({"SAAAAAAAABBBBS", "SAAAACCCCBBBBS", "SAAAACCCCBBBBS", "SSSSSSSSSSSSSS"}, " ABCS", S);
  // In the top row A ends at x 8 and B starts at x 9, so here the two are neighbours without an
  // added crossing.
  CalculatePaths(strip, true);
  ASSERT_FALSE(PathTo(strip, A, B).GetPixels().IsEmpty());
  EXPECT_FALSE(Touches(strip, PathTo(strip, A, B), S));
  EXPECT_FALSE(Touches(strip, PathTo(strip, A, B), C));
}

TEST(NeighbourPaths, CoastsMeetTheSeaAtThePort)
{
  CTestMap map({"AAAAAA", "AAAAAA", "SSSSSS", "SSSSSS", "SSSSSS"}, " AS", 2);
  CProvinceTemplate& land = map.Province(A);
  // The fractions are cut off and not rounded: 4.6 and 1.2 give pixel (4, 1), in the land row next
  // to the sea. The port has to be set before the paths are computed.
  land.GetPortPosition() = CMapPoint(4.6f, 1.2f);
  CalculatePaths(map, true);
  CVisiblePath& out = PathTo(map, A, 2);
  ASSERT_FALSE(out.GetPixels().IsEmpty());
  EXPECT_EQ(out.GetPixels()[0], CPixel(4, 1)) << "land to sea starts at the port";
  EXPECT_EQ(out.GetPixels().GetTailData(), map.Province(2).GetUnitPoint());
  // Pixel 0 is the port and lies on land, so the check for sea starts at 1.
  for (int i = 1; i < out.GetPixels().GetSize(); ++i)
    EXPECT_FALSE(map.GetTemplateAt(out.GetPixels()[i].x, out.GetPixels()[i].y)->IsLand());
  CVisiblePath& in = PathTo(map, 2, A);
  ASSERT_FALSE(in.GetPixels().IsEmpty());
  EXPECT_EQ(in.GetPixels()[0], map.Province(2).GetUnitPoint());
  EXPECT_EQ(in.GetPixels().GetTailData(), CPixel(4, 1)) << "sea to land ends at the port";
  ExpectConnected(map, in);
}

TEST(NeighbourPaths, PathsWrapAcrossTheSeamButNotTheTopAndBottom)
{
  // A and B touch only across the seam; the way through S would cost 200 a pixel.
  CTestMap map({"AAAASSSSBBBB", "AAAASSSSBBBB", "AAAASSSSBBBB"}, " ABCS", S);
  // A holds x 0 to 3 and B x 8 to 11, so the short way steps from 0 to 11.
  CalculatePaths(map, true);
  CVisiblePath& path = PathTo(map, A, B);
  ASSERT_FALSE(path.GetPixels().IsEmpty());
  EXPECT_FALSE(Touches(map, path, S));
  ExpectConnected(map, path);

  // A in the top row and B in the bottom row: the path goes down through the sea.
  CTestMap rows({"AAAAAA", "SSSSSS", "SSSSSS", "BBBBBB"}, " ABCS", S);
  // The two rows lie at opposite edges, so the crossing is added by hand. A path that jumped from
  // the top edge to the bottom one would touch no sea and fail below.
  rows.Province(A).AddAdjacency(SAdjacency{ADJACENCY_SEA, B, S});
  CalculatePaths(rows, true);
  ASSERT_FALSE(PathTo(rows, A, B).GetPixels().IsEmpty());
  EXPECT_TRUE(Touches(rows, PathTo(rows, A, B), S));
  ExpectConnected(rows, PathTo(rows, A, B));
}

TEST(NeighbourPaths, ARiverOnTheNeighboursSideMakesAPlainBorderARiverCrossing)
{
  // river is the value painted on one pixel, before is the type of A's border with B ahead of the
  // computation, and afterAtoB is the type it must have afterwards.
  struct Case
  {
    char const* rule;
    int river;
    EAdjacencyType before, afterAtoB;
  } const cases[] = {
      {"a river value of 253 or less is a river", 253, ADJACENCY_PLAIN, ADJACENCY_RIVER},
      {"254 is no river", 254, ADJACENCY_PLAIN, ADJACENCY_PLAIN},
      {"a sea crossing keeps its type", 0, ADJACENCY_SEA, ADJACENCY_SEA},
      {"an impassable border keeps its type", 0, ADJACENCY_IMPASSABLE, ADJACENCY_IMPASSABLE},
  };
  for (Case const& c : cases)
  {
    CTestMap map({"AAAAAABBBBBB", "AAAAAABBBBBB", "AAAAAABBBBBB"}, " AB", 3);
    map.SetRiver(7, 1, c.river); // a pixel of B on the path between the centres
    // Computing the paths may rewrite the type, so the starting type has to be in place before it.
    map.Province(A).SetAdjacency(map.Province(A).GetNeighbourIndex(B), c.before, 0);
    CalculatePaths(map, true);
    EXPECT_EQ(map.Province(A).GetAdjacency(map.Province(A).GetNeighbourIndex(B)).type, c.afterAtoB) << c.rule;
    // Each direction has an adjacency of its own. A river pixel counts only when it lies on the
    // neighbour's side, so A's type can change while B's stays plain.
    EXPECT_EQ(map.Province(B).GetAdjacency(map.Province(B).GetNeighbourIndex(A)).type, ADJACENCY_PLAIN)
        << c.rule << ": the river pixel is B's own";
  }
}

TEST(NeighbourPaths, PixelsWithoutTerrainAreLoggedAndNeverEntered)
{
  // The logger is questioned only while it is installed; keep such checks ahead of the
  // SetInstance(nullptr) at the end.
  CCaptureLogger* logger = new CCaptureLogger;
  CLogger::SetInstance(logger);
  CTestMap map({"AAAAAABBBBBB", "AAAAAABBBBBB", "AAAAAABBBBBB"}, " AB", 3);
  for (int y = 0; y < 3; ++y)
  {
    // B spans x 6 to 11. Closing column 6 blocks the direct way and column 11 the way across the
    // seam, so B's centre is cut off from A on both sides.
    map.SetTerrain(6, y, nullptr);
    map.SetTerrain(11, y, nullptr); // and across the seam
  }
  CalculatePaths(map, true);
  EXPECT_TRUE(logger->Contains("WARNING: Pixel without terrain found at 6 1", 65539));
  EXPECT_TRUE(PathTo(map, A, B).GetPixels().IsEmpty()) << "a goal that cannot be reached leaves an empty path";
  EXPECT_EQ(PathTo(map, A, B).GetCost(), CFixedPoint(0));
  CLogger::SetInstance(nullptr);
}

TEST(NeighbourPaths, TheLoadLogsInProvinceOrderWhateverTheThreadCount)
{
  // Every province meets pixels without terrain on its way to its neighbours. Run 0 is one
  // province after the other on this thread; runs 1 and 2 are the load's pass.
  std::vector<std::string> const rows = {"AAAABBBBCCCCDDDD", "AAAABBBBCCCCDDDD", "AAAABBBBCCCCDDDD"};
  std::vector<std::vector<std::string>> logs;
  std::vector<std::vector<CArray<CPixel>>> pixels;
  for (int threads : {0, 1, 4})
  {
    LoadWorkers::SetThreadCount(threads);
    // The lines go to a vector of the test's own, so they can still be compared after the logger
    // has been replaced.
    std::vector<std::string> lines;
    CLogger::SetInstance(new CCaptureLogger(&lines));
    CTestMap map(rows, " ABCD", 5);
    // These are the last columns of A, B, C and D. Only the middle row is closed, so the paths can
    // still go round through the rows above and below.
    for (int x : {3, 7, 11, 15})
      map.SetTerrain(x, 1, nullptr);
    if (threads == 0)
      CalculatePaths(map, true);
    else
      NeighbourPaths::CalculateAll(map, true);
    CLogger::SetInstance(nullptr);
    logs.push_back(lines);
    pixels.emplace_back();
    for (int id = 1; id <= 4; ++id)
      for (int i = 0; i < map.Province(id).GetNumberOfVisiblePaths(); ++i)
        pixels.back().push_back(map.Province(id).GetVisiblePath(i)->GetPixels());
  }
  LoadWorkers::SetThreadCount(0);
  // Keeps the comparisons from passing on empty logs.
  ASSERT_GE(logs[0].size(), 4u);
  EXPECT_EQ(logs[1], logs[0]);
  EXPECT_EQ(logs[2], logs[0]);
  EXPECT_EQ(pixels[1], pixels[0]);
  EXPECT_EQ(pixels[2], pixels[0]);
}

TEST(NeighbourPaths, ClearingOnlyTheTouchedCellsGivesTheSameResults)
{
  std::vector<std::string> rows(24, std::string(40, 'S'));
  // The ten upper rows are land: x / 14 gives A for x 0 to 13, B for 14 to 27 and C for 28 to 39.
  // The other fourteen rows stay sea.
  for (int y = 0; y < 10; ++y)
    for (int x = 0; x < 40; ++x)
      rows[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)] = "ABC"[x / 14];
  CTestMap once(rows, " ABCS", S);
  CPixelTable onceTable;
  ASSERT_TRUE(onceTable.Build(once));
  // This one object serves all provinces in turn, so a cell it failed to clear after one search
  // would disturb a later one. The other map gets a new object for each province.
  CNeighbourPathSearch shared(once, onceTable);
  CTestMap whole(rows, " ABCS", S);
  CPixelTable wholeTable;
  ASSERT_TRUE(wholeTable.Build(whole));
  for (int id = 1; id <= S; ++id)
  {
    // The geometry is a global, so it has to be switched to the map in hand before each
    // computation. Recompute is true on both sides, which keeps the second map from taking its
    // pixels out of a cache file.
    TMapGeometry::SetInstance(&once);
    once.Province(id).CalculateNeighborPaths(true, shared);
    TMapGeometry::SetInstance(&whole);
    CNeighbourPathSearch fresh(whole, wholeTable, true);
    whole.Province(id).CalculateNeighborPaths(true, fresh);
    for (int i = 0; i < once.Province(id).GetNumberOfAdjacencies(); ++i)
      EXPECT_EQ(once.Province(id).GetVisiblePath(i)->GetPixels(), whole.Province(id).GetVisiblePath(i)->GetPixels());
  }
}

namespace
{
// A file that cannot be opened gives an empty string, the same as an empty file.
std::string CacheBytes(CProvinceTemplate const& province)
{
  std::ifstream stream(province.GetPathCacheFile().GetStdString(), std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(stream), std::istreambuf_iterator<char>());
}

void WriteCache(CProvinceTemplate const& province, std::string const& bytes)
{
  std::ofstream stream(province.GetPathCacheFile().GetStdString(), std::ios::binary | std::ios::trunc);
  stream << bytes;
}

// Lowest byte first: 1000 becomes E8 03 00 00. The cast to unsigned comes before the shift, so -1
// gives four FF bytes.
std::string Int32(int32_t value)
{
  std::string out;
  for (int shift = 0; shift < 32; shift += 8)
    out.push_back(static_cast<char>((static_cast<uint32_t>(value) >> shift) & 0xFF));
  return out;
}

// 30 by 20 pixels, 600 in all, which the bad cache cases count on. In the twelve upper rows A has
// x 0 to 7, B 8 to 13 and C 14 to 19; the rest is sea.
std::vector<std::string> ReferenceRows()
{
  std::vector<std::string> rows(20, std::string(30, 'S'));
  for (int y = 0; y < 12; ++y)
    for (int x = 0; x < 20; ++x)
      rows[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)] = x < 8 ? 'A' : (x < 14 ? 'B' : 'C');
  return rows;
}
}

TEST(NeighbourPaths, ACacheRoundTripGivesTheSamePixelsAndCosts)
{
  CTestMap computed(ReferenceRows(), " ABCS", S);
  computed.SetTerrain(9, 5, computed.Terrains().GetTerrain("hills"));
  CalculatePaths(computed, true);
  // Five slots for four provinces, so that the id is the index; slot 0 stays empty.
  std::vector<std::vector<CArray<CPixel>>> pixels(5);
  std::vector<std::vector<CFixedPoint>> costs(5);
  for (int id = 1; id <= S; ++id)
    for (int i = 0; i < computed.Province(id).GetNumberOfAdjacencies(); ++i)
    {
      pixels[static_cast<std::size_t>(id)].push_back(computed.Province(id).GetVisiblePath(i)->GetPixels());
      costs[static_cast<std::size_t>(id)].push_back(computed.Province(id).GetVisiblePath(i)->GetCost());
    }
  // Read back on a fresh map (costs are recomputed from the pixels); that the file is used at
  // all shows in ABadCacheIsLoggedDiscardedAndComputedAgain's empty records.
  CCaptureLogger* logger = new CCaptureLogger;
  CLogger::SetInstance(logger);
  CTestMap read(ReferenceRows(), " ABCS", S);
  // The cache holds pixels and no costs. The same hills are needed here because the costs are
  // summed from this map's terrain.
  read.SetTerrain(9, 5, read.Terrains().GetTerrain("hills"));
  CalculatePaths(read, false);
  EXPECT_FALSE(logger->Contains("Path cache"));
  CLogger::SetInstance(nullptr);
  for (int id = 1; id <= S; ++id)
  {
    // Stops the test on a wrong number of paths, since the loop below uses the same index on both
    // lists.
    ASSERT_EQ(read.Province(id).GetNumberOfVisiblePaths(), static_cast<int>(pixels[static_cast<std::size_t>(id)].size()));
    for (int i = 0; i < read.Province(id).GetNumberOfAdjacencies(); ++i)
    {
      EXPECT_EQ(read.Province(id).GetVisiblePath(i)->GetPixels(), pixels[static_cast<std::size_t>(id)][static_cast<std::size_t>(i)]);
      EXPECT_EQ(read.Province(id).GetVisiblePath(i)->GetCost(), costs[static_cast<std::size_t>(id)][static_cast<std::size_t>(i)]);
    }
  }
}

// Every map of one data folder writes its paths to the same file names; a file of another
// map (another game loading it at the same time, or a load that stopped half way) is refused
// even where its neighbour counts fit this map.
TEST(NeighbourPaths, AnotherMapsPathCacheIsNotUsed)
{
  // One flat list in order of id and then adjacency, so two maps of the same rows can be compared
  // whole.
  auto pixelsOf = [](CTestMap& map) {
    std::vector<CArray<CPixel>> pixels;
    for (int id = 1; id <= S; ++id)
      for (int i = 0; i < map.Province(id).GetNumberOfAdjacencies(); ++i)
        pixels.push_back(map.Province(id).GetVisiblePath(i)->GetPixels());
    return pixels;
  };
  std::vector<CArray<CPixel>> plainPixels;
  {
    CTestMap plain(ReferenceRows(), " ABCS", S);
    // The digest is written into the cache files, so it has to be set before the paths are
    // computed.
    plain.SetCacheDigest(std::string(32, 'p'));
    CalculatePaths(plain, true);
    plainPixels = pixelsOf(plain);
  }
  {
    CTestMap hilly(ReferenceRows(), " ABCS", S);
    hilly.SetTerrain(9, 5, hilly.Terrains().GetTerrain("hills"));
    hilly.SetCacheDigest(std::string(32, 'h'));
    // Writes over plain's files, so from here on they carry the digest of h's.
    CalculatePaths(hilly, true);
    ASSERT_NE(pixelsOf(hilly), plainPixels) << "the hill moves a path, so a foreign file would show";
  }
  CCaptureLogger* logger = new CCaptureLogger;
  CLogger::SetInstance(logger);
  CTestMap plain(ReferenceRows(), " ABCS", S);
  plain.SetCacheDigest(std::string(32, 'p'));
  // With false the files are tried first. The rows and so the neighbour counts are the same, which
  // leaves the digest to tell that the files belong to another map.
  CalculatePaths(plain, false);
  EXPECT_TRUE(logger->Contains("written for another map"));
  CLogger::SetInstance(nullptr);
  EXPECT_EQ(pixelsOf(plain), plainPixels);
}

TEST(NeighbourPaths, ABadCacheIsLoggedDiscardedAndComputedAgain)
{
  CTestMap reference(ReferenceRows(), " ABCS", S);
  CalculatePaths(reference, true);
  CProvinceTemplate& b = reference.Province(B);
  std::string const good = CacheBytes(b);
  // The layout the cases below rely on: a 4 byte digest length, the digest, then for each
  // adjacency a 4 byte pixel count followed by 8 bytes a pixel, x before y. Header, count and a
  // single pixel would take 16 bytes, so a longer file has more than that to cut.
  ASSERT_GT(good.size(), 16u);
  int const records = b.GetNumberOfAdjacencies();
  // The test map's digest is empty: the file starts with its length, 0.
  std::string const header = Int32(0);
  ASSERT_EQ(good.substr(0, 4), header);
  std::string const body = good.substr(4);
  // The shortest well-formed file: the header and a count of 0 for each adjacency.
  std::string const empty = [records, &header] {
    std::string bytes = header;
    for (int i = 0; i < records; ++i)
      bytes += Int32(0);
    return bytes;
  }();
  // The bytes replace B's cache file, and used tells whether the load must accept them. The cut at
  // 8 + 8 times the first path's size falls right behind the first record: 4 bytes of header, 4 of
  // count, then the pixels. The count of 601 is one more than the map's 600 pixels and brings all
  // its 4808 bytes along, so the file's length alone does not rule that record out.
  struct Case
  {
    char const* rule;
    std::string bytes;
    bool used;
  } const cases[] = {
      {"records of no pixels are empty paths", empty, true},
      {"a file cut inside a record", good.substr(0, good.size() - 3), false},
      {"a file cut before the last record", good.substr(0, 8 + 8 * static_cast<std::size_t>(b.GetVisiblePath(0)->GetPixels().GetSize())), false},
      {"a count beyond the bytes left", header + Int32(1000) + body.substr(4), false},
      {"a count beyond the map's area", header + Int32(30 * 20 + 1) + std::string(8 * 601, '\0'), false},
      {"a negative count", header + Int32(-1) + body.substr(4), false},
      {"a pixel outside the map", empty.substr(8) + Int32(1) + Int32(30) + Int32(0), false},
      {"bytes after the last record", good + Int32(0), false},
      {"an empty file for a province with neighbours", "", false},
      {"another map's digest", Int32(32) + std::string(32, 'x') + body, false},
      {"a digest longer than the file", Int32(1000) + body, false},
  };
  for (Case const& c : cases)
  {
    CCaptureLogger* logger = new CCaptureLogger;
    CLogger::SetInstance(logger);
    CTestMap map(ReferenceRows(), " ABCS", S);
    WriteCache(map.Province(B), c.bytes);
    map.Province(B).CalculateNeighborPaths(false);
    map.Province(B).CalculatePathCosts();
    EXPECT_EQ(logger->Contains("is not used", 65539), !c.used) << c.rule;
    CLogger::SetInstance(nullptr);
    for (int i = 0; i < records; ++i)
    {
      CVisiblePath const& path = *map.Province(B).GetVisiblePath(i);
      if (c.used)
      {
        // A search would have found pixels for these neighbours, so empty paths prove that the
        // file itself was used.
        EXPECT_TRUE(path.GetPixels().IsEmpty()) << c.rule;
        EXPECT_EQ(path.GetCost(), CFixedPoint(0)) << c.rule;
      }
      else
        EXPECT_EQ(path.GetPixels(), b.GetVisiblePath(i)->GetPixels()) << c.rule;
    }
    // An accepted file stays as it was, while a refused one is replaced by the result of the new
    // search, which equals the good bytes.
    EXPECT_EQ(CacheBytes(map.Province(B)), c.used ? c.bytes : good) << c.rule << ": a recomputed cache is written anew";
    // b and the case's own province share one file name, so this puts the good file back for the
    // next case.
    WriteCache(b, good);
  }
}

namespace
{
// The search's rule written out plainly: nodes that point at their parents, the plain heap, the
// visited marks in a plain array and every pixel's owner and terrain asked of the map.
CArray<CPixel> PlainRulePath(CTestMap& map, CProvinceTemplate const& from, int index)
{
  struct SNode
  {
    CPixel pixel;
    float key;
    SNode const* parent;
  };
  // The heap and the parent links hold pointers to the nodes. A deque leaves its elements where
  // they are when it grows at the end; a vector would move them.
  std::deque<SNode> nodes;
  TPlainHeap<SNode const> heap;
  CProvinceTemplate const& to = *map.GetProvinceTemplate(from.GetAdjacency(index).neighbour);
  bool const land = from.IsLand();
  bool const landToSea = land && !to.IsLand();
  // Between land and sea the land end is the port: the start when leaving land, the goal when
  // arriving from sea. Land to land and sea to sea run from centre to centre.
  CPixel const start = landToSea ? static_cast<CPixel>(from.GetPortPosition()) : from.GetUnitPoint();
  CPixel const goal = to.IsLand() && !land ? static_cast<CPixel>(to.GetPortPosition()) : to.GetUnitPoint();
  int const width = map.GetWidth(), height = map.GetHeight();
  std::vector<char> visited(static_cast<std::size_t>(width * height), 0);
  auto mark = [&](CPixel const& p) { visited[static_cast<std::size_t>(p.y * width + p.x)] = 1; };
  // The order matters: among equal keys it decides which pixel was pushed first, and a pixel keeps
  // the parent that reached it first. Another order can give another path of equal standing.
  CPixel const steps[8] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}, {1, -1}, {-1, -1}, {1, 1}, {-1, 1}};
  nodes.push_back(SNode{start, 0.0f, nullptr});
  heap.Push(&nodes.back());
  mark(start);
  while (SNode const* node = heap.Pop())
  {
    if (node->pixel == goal)
    {
      // The parent links lead from the goal back to the start, so the pixels are gathered
      // backwards and then turned round.
      std::vector<CPixel> reversed;
      for (SNode const* at = node; at != nullptr; at = at->parent)
        reversed.push_back(at->pixel);
      CArray<CPixel> pixels;
      for (auto it = reversed.rbegin(); it != reversed.rend(); ++it)
        pixels.Add(*it);
      return pixels;
    }
    for (CPixel const& step : steps)
    {
      // Adding the width before the remainder keeps x from going negative: at x 0 a step of -1
      // lands on width - 1. y is not wrapped and is refused outside the map.
      CPixel n((node->pixel.x + step.x + width) % width, node->pixel.y + step.y);
      if (n.y < 0 || n.y >= height || visited[static_cast<std::size_t>(n.y * width + n.x)] != 0)
        continue;
      CProvinceTemplate const* owner = map.GetTemplateAt(n.x, n.y);
      // Closes the land of a third province only. A third province's sea and pixels of no province
      // may be entered, at the costs below.
      if (owner != nullptr && owner != &from && owner != &to && owner->IsLand())
        continue;
      CTerrain const* terrain = map.GetTerrain(n);
      if (terrain == nullptr)
        continue;
      float cost = terrain->GetMovementCost().Get();
      // From land to sea, sea is almost free at 0.01, land costs its terrain and a pixel of no
      // province 200, so the path leaves land early. In the other cases a pixel of no province, or
      // one not of the start's kind, costs 200.
      if (landToSea)
        cost = owner == nullptr ? 200.0f : (!owner->IsLand() ? 0.01f : cost);
      else if (owner == nullptr || owner->IsLand() != land)
        cost = 200.0f;
      // The goal is free, so a port on land does not charge a path from the sea the 200 for the
      // wrong kind.
      if (n == goal)
        cost = 0.0f;
      float const dx = static_cast<float>(goal.x - n.x), dy = static_cast<float>(goal.y - n.y);
      // The parent's key already holds its own estimate, so the estimates add up along a path.
      // With a goal three pixels to the right and a cost of 1, the first step has 1 + 0 + 1.5 * 2
      // = 4, the second 1 + 4 + 1.5 = 6.5 and the goal 0 + 6.5 + 0 = 6.5. The estimate is added in
      // double and the sum narrowed once to float; rounding otherwise could make or break ties.
      float const key =
          static_cast<float>(cost + node->key + 1.5 * std::sqrt(static_cast<double>(dx * dx + dy * dy)));
      nodes.push_back(SNode{n, key, node});
      heap.Push(&nodes.back());
      // Marked when pushed and not when popped, so a pixel enters the heap once and a cheaper way
      // found later does not replace its parent.
      mark(n);
    }
  }
  // The heap ran empty before the goal came up: an unreachable goal gives an empty path, as in the
  // search itself.
  return CArray<CPixel>();
}
}

// Many equal keys (flat land and sea of one cost, symmetric layouts, hills and gaps between
// provinces) and paths across the seam: every path the search finds, with its node store and
// its queue reused from search to search, is the plain rule's pixel for pixel.
TEST(NeighbourPaths, EveryPathIsThePlainRulesPath)
{
  // A fixed seed, so a path that fails turns up again on the next run.
  std::mt19937 generator(5);
  // The place in the string is the id: A to J are land, 1 to 10, and s to w are sea, 11 to 15.
  // Place 0 is the blank for no province.
  std::string const ids = " ABCDEFGHIJstuvw";
  int const seaStart = 11;
  std::vector<std::string> rows(36, std::string(56, ' '));
  // Provinces grown from scattered seeds, a few pixels of no province left between them.
  std::vector<CPixel> seeds;
  for (std::size_t i = 1; i < ids.size(); ++i)
    seeds.emplace_back(static_cast<int>(generator() % 56), static_cast<int>(generator() % 36));
  for (int y = 0; y < 36; ++y)
    for (int x = 0; x < 56; ++x)
    {
      std::size_t best = 0;
      int bestDistance = 1 << 30;
      for (std::size_t i = 0; i < seeds.size(); ++i)
      {
        // The shorter way round the seam: on 56 columns, x 2 and x 54 are 4 apart. This lets
        // provinces grow across the seam, so that paths have to cross it.
        int const dx = std::min(std::abs(seeds[i].x - x), 56 - std::abs(seeds[i].x - x));
        int const dy = seeds[i].y - y;
        if (dx * dx + dy * dy < bestDistance)
        {
          bestDistance = dx * dx + dy * dy;
          best = i;
        }
      }
      // About one pixel in forty stays blank. Seed 0 belongs to id 1, hence best + 1.
      if (generator() % 40 != 0)
        rows[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)] = ids[best + 1];
    }
  CTestMap map(rows, ids, seaStart);
  CTerrain* hills = map.Terrains().GetTerrain("hills");
  // Pixels of no province get plains because one without terrain is never entered, and the cost of
  // 200 for them would go untested. About one land pixel in five becomes hills.
  for (int y = 0; y < 36; ++y)
    for (int x = 0; x < 56; ++x)
      if (map.GetTemplateAt(x, y) == nullptr)
        map.SetTerrain(x, y, map.Terrains().GetTerrain("plains"));
      else if (map.GetTemplateAt(x, y)->IsLand() && generator() % 5 == 0)
        map.SetTerrain(x, y, hills);
  // Built once the terrain is final. The one search object then serves all pairs, so something
  // left over from one path would show as a difference in a later one.
  CPixelTable table;
  ASSERT_TRUE(table.Build(map));
  CNeighbourPathSearch search(map, table);
  int paths = 0, longPaths = 0;
  for (int id = 1; id < map.GetMaxNumberOfProvinces(); ++id)
  {
    CProvinceTemplate const& from = map.Province(id);
    for (int i = 0; i < from.GetNumberOfAdjacencies(); ++i)
    {
      CVisiblePath path;
      search.Search(from, i, path);
      EXPECT_EQ(path.GetPixels(), PlainRulePath(map, from, i)) << "#" << id << " to #" << from.GetNeighbour(i);
      ++paths;
      longPaths += path.GetPixels().GetSize() > 10 ? 1 : 0;
    }
  }
  // Guards against a layout with too few neighbours or only short paths, on which the comparison
  // would prove little.
  EXPECT_GT(paths, 40);
  EXPECT_GT(longPaths, 10);
}

// The load's pass reads the cache files on workers: with one file refused, the lines logged,
// the paths and their costs are those of one province after the other on this thread.
TEST(NeighbourPaths, TheLoadReadsTheCachesAsOneProvinceAfterTheOther)
{
  {
    // The map goes away at the end of the block, but its cache files stay for the runs below.
    CTestMap written(ReferenceRows(), " ABCS", S);
    CalculatePaths(written, true);
  }
  std::vector<std::vector<std::string>> logs;
  std::vector<std::vector<CArray<CPixel>>> pixels;
  std::vector<std::vector<CFixedPoint>> costs;
  for (int threads : {0, 1, 4})
  {
    LoadWorkers::SetThreadCount(threads);
    std::vector<std::string> lines;
    CLogger::SetInstance(new CCaptureLogger(&lines));
    CTestMap map(ReferenceRows(), " ABCS", S);
    // A digest length of 0 and no records, which is refused for a province that has neighbours. It
    // is written again for each run, because the run before replaced the refused file with a good
    // one.
    WriteCache(map.Province(B), Int32(0));
    if (threads == 0)
      CalculatePaths(map, false);
    else
      NeighbourPaths::CalculateAll(map, false);
    CLogger::SetInstance(nullptr);
    logs.push_back(lines);
    pixels.emplace_back();
    costs.emplace_back();
    for (int id = 1; id <= S; ++id)
      for (int i = 0; i < map.Province(id).GetNumberOfVisiblePaths(); ++i)
      {
        pixels.back().push_back(map.Province(id).GetVisiblePath(i)->GetPixels());
        costs.back().push_back(map.Province(id).GetVisiblePath(i)->GetCost());
      }
  }
  LoadWorkers::SetThreadCount(0);
  int refused = 0;
  for (std::string const& line : logs[0])
    refused += line.find("is not used") != std::string::npos ? 1 : 0;
  // Exactly one refusal, B's, shows that the other provinces' files were accepted and the runs did
  // read caches.
  EXPECT_EQ(refused, 1);
  ASSERT_FALSE(pixels[0].empty());
  for (std::size_t run = 1; run < logs.size(); ++run)
  {
    EXPECT_EQ(logs[run], logs[0]) << run;
    EXPECT_EQ(pixels[run], pixels[0]) << run;
    EXPECT_EQ(costs[run], costs[0]) << run;
  }
}
