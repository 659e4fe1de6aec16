/*
 * Loads the sample world from a private copy of its folder and checks what the map answers about
 * provinces, geography, ports and positions, and how broken input fails or is logged. The folder
 * tests first edit the copied text or bitmaps, then load, so a load sees the files as they stand
 * at that moment. A log capture is created before the step whose lines it counts. The thread count
 * of the load workers is shared by the whole process, so the tests that set it put it back to 0.
 * The port and pixel distance tests need neither folder nor map.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <utility>
#include <vector>

#include "engine/foundation/bitmap.h"
#include "engine/foundation/exception.h"
#include "engine/foundation/file.h"
#include "game/map/loadworkers.h"
#include "game/map/map.h"
#include "game/map/maptree.h"
#include "game/map/meanpixeldistance.h"
#include "game/map/port.h"
#include "game/map/province.h"
#include "game/map/provincetemplate.h"
#include "game/rules/gamelog.h"
#include "game/rules/terrain.h"
#include "tests/game/map/mapunits.h"
#include "tests/game/rules/tablefixture.h"

namespace fs = std::filesystem;

namespace
{
// A copy of the sample map folder that a test may break.
class MapFolder : public ::testing::Test
{
protected:
  void SetUp() override
  {
    // The process id and the test's name keep test processes that run side by side out of each
    // other's folder.
    m_Folder = fs::temp_directory_path() / ("maptest-" + std::to_string(::getpid()) + "-" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // A run that stopped before TearDown may have left a folder of this name, and the copy below
    // would fail on files that already exist.
    fs::remove_all(m_Folder);
    fs::copy(fs::path(PROJECT_SOURCE_DIR) / "data" / "map", m_Folder, fs::copy_options::recursive);
  }
  void TearDown() override { fs::remove_all(m_Folder); }

  std::unique_ptr<CMap> Load() { return CMap::CreateFromFile(CString(m_Folder.string()), false); }

  std::string ReadText(char const* name)
  {
    // Binary mode keeps every byte as it is, which matters because the bitmaps are read through
    // here as well. A file that cannot be opened gives an empty string.
    std::ifstream in(m_Folder / name, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }
  void WriteText(char const* name, std::string const& text)
  {
    // The stream is a temporary, so the file is flushed and closed when this statement ends, and a
    // load that follows reads the whole text.
    std::ofstream(m_Folder / name, std::ios::binary) << text;
  }
  void Replace(char const* name, std::string const& from, std::string const& to)
  {
    // Only the first occurrence is changed. If the text is not found, the assertion leaves this
    // helper alone: the test is marked as failed but runs on with the file unchanged.
    std::string text = ReadText(name);
    std::size_t const at = text.find(from);
    ASSERT_NE(at, std::string::npos) << from;
    WriteText(name, text.replace(at, from.size(), to));
  }
  // Whether the load fails with a message holding the text.
  void ExpectFailure(std::string const& part)
  {
    try
    {
      Load();
      ADD_FAILURE() << "the map loaded; expected a failure naming " << part;
    }
    catch (CFileException const& error)
    {
      EXPECT_NE(error.GetInfo().GetStdString().find(part), std::string::npos) << error.GetInfo().GetStdString();
    }
    // A failed load must leave no half-built map behind: both global pointers have to be null
    // again, or the next load in the same test would start from remains.
    EXPECT_EQ(CMap::_pMap, nullptr);
    EXPECT_EQ(TMapGeometry::AccessInstance(), nullptr);
  }

  // Counts lines, not occurrences: a line that holds the part twice adds one.
  static int Count(std::vector<std::string> const& lines, std::string const& part)
  {
    int count = 0;
    for (std::string const& line : lines)
      count += line.find(part) != std::string::npos ? 1 : 0;
    return count;
  }

  fs::path m_Folder;
};
}

TEST_F(MapFolder, SampleWorldProvincesByIdColourAndPixel)
{
  CLogCapture log;
  auto map = Load();
  // Ids run from 0 to 9. Those from the sea start on are water: here 7 and 8 are open seas and 9
  // is a lake.
  ASSERT_EQ(map->GetMaxNumberOfProvinces(), 10);
  EXPECT_EQ(map->GetSeaStart(), 7);
  EXPECT_EQ(map->GetWidth(), 64);
  EXPECT_EQ(map->GetHeight(), 32);
  EXPECT_EQ(CMap::_pMap, map.get());
  for (int id = 0; id < 10; ++id)
    EXPECT_EQ(map->GetProvince(id)->GetID(), id);
  EXPECT_EQ(map->GetProvinceFromColor(40, 200, 40), 2);
  // A colour that no definition lists gives province 0, whereas black, checked below, gives no
  // province at all (-1, and a null template).
  EXPECT_EQ(map->GetProvinceFromColor(1, 2, 3), 0);
  EXPECT_EQ(map->GetProvinceID(15, 12), 2);
  // Only x wraps: 64 + 15 comes back to column 15 on a map 64 wide, while the rows -1 and 32 lie
  // outside a map 32 high and give null.
  EXPECT_EQ(map->GetProvinceID(64 + 15, 12), 2) << "x wraps";
  EXPECT_EQ(map->GetProvinceID(35, 18), -1) << "black separator";
  EXPECT_EQ(map->GetTemplateAt(35, 18), nullptr);
  EXPECT_EQ(map->GetTemplateAt(3, -1), nullptr);
  EXPECT_EQ(map->GetTemplateAt(3, 32), nullptr);
  EXPECT_EQ(map->GetTemplateAt(-1, 10)->GetID(), 6) << "x wraps across the seam";

  // The unlisted colour belongs to province 0, which borders the sea around it.
  CProvinceTemplate const& none = *map->GetProvinceTemplate(0);
  EXPECT_EQ(none.GetPixels().GetSize(), 16);
  EXPECT_EQ(map->GetTemplateAt(25, 27), &none);
  EXPECT_TRUE(map->GetProvinceTemplate(7)->IsAdjacent(0));

  CProvinceTemplate const& two = *map->GetProvinceTemplate(2);
  // The top left corner is inside the box and the bottom right is one past it: province 2 spans
  // columns 10 to 21 and rows 8 to 17, so 12 by 10 pixels.
  EXPECT_EQ(two.GetBoundingBoxTopLeft().x, 10);
  EXPECT_EQ(two.GetBoundingBoxTopLeft().y, 8);
  EXPECT_EQ(two.GetBoundingBoxBottomRight().x, 22);
  EXPECT_EQ(two.GetBoundingBoxBottomRight().y, 18);

  // 10 is one past the last id. The lookup falls back to province 0 instead of null and logs the
  // error, once for this one call.
  EXPECT_EQ(map->GetProvince(10), map->GetProvince(0));
  EXPECT_EQ(Count(log.Lines(LOG_ERROR), "Province 10 referenced but does nor exist"), 1);
  EXPECT_EQ(Count(log.Lines(LOG_ERROR), "Terrain bitmap has invalid color"), 0);
  EXPECT_GT(map->GetTotalSeconds(), 0.0);

  ASSERT_EQ(map->GetTreeList().GetSize(), 2);
  EXPECT_EQ(map->GetTreeList()[1], map->GetTree("pinetree"));
  EXPECT_EQ(map->GetTree("pinetree")->GetTexture(), "pinetree.dds");
  EXPECT_FLOAT_EQ(map->GetTree("pinetree")->GetDensity(), 0.25f);
  EXPECT_EQ(map->GetTree("oak"), nullptr);
  EXPECT_EQ(Count(log.Lines(LOG_SETUP), "Tree #1 name = pinetree with texture pinetree.dds added."), 1);
}

// A game that draws nothing frees the province and terrain bitmaps after the load's pixel
// scans: every pixel (and the wrapped and outside ones) still gives the id and terrain the
// bitmaps gave, from the pixel table; the combats' terrain draws read them.
TEST_F(MapFolder, PixelLookupsWithoutTheDrawingBitmapsGiveTheBitmapsAnswers)
{
  auto lookups = [](CMap const& map) {
    // Terrains by tag: another load has terrains of its own.
    std::vector<std::pair<int, std::string>> seen;
    // Both loops go one step past each edge, so the list holds 66 x 34 = 2244 entries for the 64 x
    // 32 map: the wrapped columns -1 and 64 and the outside rows -1 and 32 are compared too.
    for (int y = -1; y <= map.GetHeight(); ++y)
      for (int x = -1; x <= map.GetWidth(); ++x)
      {
        CTerrain const* terrain = map.GetTerrain(CPixel(x, y));
        seen.emplace_back(map.GetProvinceID(x, y), terrain != nullptr ? terrain->GetTag().GetStdString() : "none");
      }
    return seen;
  };
  auto drawn = Load();
  auto const fromBitmaps = lookups(*drawn);
  // Two equal lists prove little if the sample lacks the special cases, so these lines first make
  // sure that an unlisted colour, a black pixel and a pixel with a terrain are among those
  // compared.
  EXPECT_EQ(drawn->GetProvinceID(25, 27), 0) << "the unlisted colour";
  EXPECT_EQ(drawn->GetProvinceID(35, 18), -1) << "black separator";
  ASSERT_NE(drawn->GetTerrain(CPixel(15, 12)), nullptr);
  drawn->ReleaseDrawingBitmaps();
  EXPECT_EQ(lookups(*drawn), fromBitmaps) << "released after the load";
  // Heights are not kept in the pixel table: after the release the topology reads 0 at a pixel
  // where a map with its bitmaps gives more than 0.
  EXPECT_EQ(drawn->GetTopology(CPixel(15, 12)), 0.0f);
  // The map is reachable through one global pointer, so the first goes before the second is
  // loaded. The list taken from it holds ids and tag strings, no pointers into the map, and stays
  // valid.
  drawn.reset();

  auto undrawn = CMap::CreateFromFile(CString(m_Folder.string()), false, false, false);
  EXPECT_EQ(lookups(*undrawn), fromBitmaps) << "released inside the load";
}

TEST_F(MapFolder, SampleWorldGeography)
{
  auto map = Load();
  // The return type is spelled out because a lambda would otherwise deduce a plain value and copy
  // the whole template at each call.
  auto province = [&map](int id) -> CProvinceTemplate const& { return *map->GetProvinceTemplate(id); };
  // 1 and 6 touch only across the seam.
  EXPECT_TRUE(province(1).IsAdjacent(6));
  EXPECT_TRUE(province(6).IsAdjacent(1));
  // The strait 2 - 4 through 7, which pixels do not give; the impassable border 2 - 3.
  ASSERT_TRUE(province(2).IsAdjacent(4));
  // GetNeighbourIndex turns a province id into the place of that neighbour in this province's own
  // adjacency list. The assertion above makes sure that there is one before the index is used.
  SAdjacency const& strait = province(2).GetAdjacency(province(2).GetNeighbourIndex(4));
  EXPECT_EQ(strait.type, ADJACENCY_SEA);
  EXPECT_EQ(strait.through, 7);
  EXPECT_EQ(province(4).GetAdjacency(province(4).GetNeighbourIndex(2)).through, 7);
  EXPECT_TRUE(province(7).IsOnStrait());
  EXPECT_TRUE(province(2).IsAdjacent(3));
  // An impassable border stays in the adjacency list with its own type: the two provinces still
  // count as neighbours, and only the question about movement is answered with no.
  EXPECT_FALSE(province(2).IsMoveAdjacent(3));
  EXPECT_EQ(province(3).GetAdjacency(province(3).GetNeighbourIndex(2)).type, ADJACENCY_IMPASSABLE);
  // The lake: land all round and in the continent "lake".
  EXPECT_TRUE(province(9).IsLake());
  EXPECT_EQ(map->GetContinentOf(9)->GetTag(), CString("lake"));
  EXPECT_EQ(map->GetContinentOf(4)->GetTag(), CString("eastreach"));

  // Ports first in file order, then the open seas by id; 4 has no sea within reach.
  struct Naval
  {
    // An index of -1 means no place in the naval numbering, and sea zone 0 means no port. The
    // ports of 2, 5 and 6 take 0 to 2 and the seas 7 and 8 take 3 and 4, which makes the naval
    // count of 5 below. Seas have an index but no port, and the lake has neither.
    int id, index, seaZone;
  } const naval[] = {{2, 0, 7}, {5, 1, 8}, {6, 2, 8}, {7, 3, 0}, {8, 4, 0}, {4, -1, 0}, {9, -1, 0}, {1, -1, 0}};
  for (Naval const& n : naval)
  {
    EXPECT_EQ(province(n.id).GetNavalIndex(), n.index) << n.id;
    EXPECT_EQ(province(n.id).GetSeaZoneForPort(), n.seaZone) << n.id;
    EXPECT_EQ(map->GetPort(n.id) != nullptr, n.seaZone != 0) << n.id;
  }
  EXPECT_EQ(map->GetPort(2)->GetSeaZone(), 7);
  // The province itself knows its continent and owns its harbour.
  EXPECT_EQ(map->GetProvince(4)->GetContinent(), map->GetContinent("eastreach"));
  EXPECT_EQ(map->GetProvince(3)->GetContinent(), map->GetContinent("westmark"));
  EXPECT_EQ(map->GetProvince(2)->GetPort(), map->GetPort(2));
  EXPECT_EQ(map->GetProvince(4)->GetPort(), nullptr);
  EXPECT_EQ(map->GetNavalCount(), 5);

  EXPECT_TRUE(map->IsTropical(4));
  EXPECT_EQ(map->GetWinter(2), 1);
  EXPECT_EQ(map->GetWinter(6), 3);
  // An id beyond the map's provinces gives 0.
  EXPECT_EQ(map->GetWinter(99), 0);

  EXPECT_EQ(map->GetTopology(CPixel(-1, 5)), 0.0f);
  EXPECT_GT(map->GetTopology(CPixel(15, 12)), 0.0f);
  EXPECT_EQ(map->GetRiver(CPixel(15, 15)), 2);
  EXPECT_EQ(map->GetRiver(CPixel(16, 15)), 255);
  EXPECT_EQ(map->GetPixelFromPosition(CVector2<float>(10, 10)), CPixel(0, 0)) << "no view";
}

TEST_F(MapFolder, DistanceWrapsAcrossTheSeam)
{
  auto map = Load();
  // Centres of 1 (x 0..9) and 6 (x 54..63) lie 54 - 4 = 50 apart directly, 14 across the seam.
  int const c1 = map->GetProvinceTemplate(1)->GetCenter().x, c6 = map->GetProvinceTemplate(6)->GetCenter().x;
  int const dy = map->GetProvinceTemplate(1)->GetCenter().y - map->GetProvinceTemplate(6)->GetCenter().y;
  // With both centres on one row the distance is the gap in x alone, so the expected value needs
  // no square root. Raw distances are in thousandths of a pixel, hence the factor 1000.
  ASSERT_EQ(dy, 0);
  EXPECT_EQ(map->GetDistance(1, 6).GetRaw(), (64 - (c6 - c1)) * 1000);
  EXPECT_EQ(map->GetDistance(6, 1).GetRaw(), map->GetDistance(1, 6).GetRaw());
  EXPECT_EQ(map->GetDistance(1, 1).GetRaw(), 0);
}

// The distance in thousandths is the floor of (d + 0.0005) x 1000, across the seam too: whole
// distances, the largest of the map, and pairs whose thousandths end near a boundary.
TEST(MeanPixelDistance, IsTheFloorOfTheRoundedThousandths)
{
  int const width = 5632;
  struct SCase
  {
    // Half the width is 2816, and only a gap above it goes round the seam: 2816 stays, while 2817
    // becomes 2815 and must give the same distance as the case with 2815. Columns 17 and 5611 are
    // 5594 apart, which becomes 38.
    CPixel a;
    CPixel b;
  } const cases[] = {{{0, 0}, {0, 0}},        {{0, 0}, {3, 4}},          {{10, 7}, {7, 3}},
                     {{0, 0}, {1, 1}},        {{5, 5}, {6, 7}},          {{0, 0}, {2815, 2047}},
                     {{0, 0}, {2816, 2047}},  {{0, 0}, {2817, 2047}},    {{5631, 100}, {0, 100}},
                     {{100, 0}, {5500, 999}}, {{1234, 567}, {4321, 1765}}, {{17, 2000}, {5611, 3}}};
  for (SCase const& c : cases)
  {
    int dx = std::abs(c.a.x - c.b.x);
    if (dx > width / 2)
      dx = width - dx;
    int const dy = c.a.y - c.b.y;
    double const d = std::sqrt(static_cast<double>(dx) * dx + static_cast<double>(dy) * dy);
    // For one step in x and y, d is 1.41421, adding 0.0005 gives 1.41471, and the floor of 1414.71
    // is 1414.
    int const expected = static_cast<int>(std::floor((d + 0.0005) * 1000.0));
    EXPECT_EQ(MeanPixelDistance(c.a, c.b, width).GetRaw(), expected) << c.a.x << "," << c.a.y << " " << c.b.x << "," << c.b.y;
    EXPECT_EQ(MeanPixelDistance(c.b, c.a, width).GetRaw(), expected);
  }
  // Fixed numbers check the result apart from the formula above: a 3-4-5 triangle gives 5000.5
  // before the floor, so 5000, and columns 5631 and 0 are one pixel apart.
  EXPECT_EQ(MeanPixelDistance({0, 0}, {3, 4}, width).GetRaw(), 5000);
  EXPECT_EQ(MeanPixelDistance({5631, 100}, {0, 100}, width).GetRaw(), 1000);
}

TEST_F(MapFolder, BrokenDefinitionFailsTheLoad)
{
  struct Case
  {
    char const* from;
    char const* to;
    // Each case changes one setting and names a part of the message it must cause. With ten
    // provinces, sea_starts is refused at 0 and at 11, while 10 still loads as a map without seas,
    // which a later test checks.
    char const* message;
  } const cases[] = {
      {"max_provinces = 10", "max_provinces = 0", "max_provinces"},
      {"max_provinces = 10", "max_provinces = -3", "max_provinces"},
      {"sea_starts = 7", "sea_starts = 11", "sea_starts"},
      {"sea_starts = 7", "sea_starts = 0", "sea_starts"},
      {"sea_starts = 7", "sea_starts = {", "default.map"},
      {"terrain = \"terrain.bmp\"", "terrain = \"../map/terrain.bmp\"", "leaves the map folder"},
      {"terrain = \"terrain.bmp\"", "terrain = \"/etc/passwd\"", "leaves the map folder"},
      {"terrain = \"terrain.bmp\"", "terrain = \"provinces.bmp\"", "bits per pixel"},
      {"rivers = \"rivers.bmp\"", "rivers = \"small.bmp\"", "size of the province bitmap"},
      {"definitions = \"definition.csv\"", "definitions = \"missing.csv\"", "missing.csv"},
      {"provinces = \"provinces.bmp\"", "provinces = \"definition.csv\"", "definition.csv"},
  };
  {
    // This bitmap is 32 x 32 against a map of 64 x 32, so it is well formed and only its width is
    // wrong. The block ends the file object's life before a load opens the file.
    CBitmap small(32, 32, 8);
    CDiscFile file(CString((m_Folder / "small.bmp").string()), FILE_TYPE_BINARY, true, "wb");
    small.Save(&file);
  }
  std::string const original = ReadText("default.map");
  for (Case const& c : cases)
  {
    SCOPED_TRACE(c.to);
    CLogCapture log;
    // Each case starts again from the original text; otherwise the breaks would pile up and an
    // earlier one could cause the failure.
    WriteText("default.map", original);
    Replace("default.map", c.from, c.to);
    ExpectFailure(c.message);
  }
}

// The bitmaps are read side by side; of several broken ones the load names the one it checks
// first (provinces, rivers, terrain, topology), and fails the same on one load worker.
TEST_F(MapFolder, OfSeveralBrokenBitmapsTheFirstCheckedNamesTheFailure)
{
  struct Case
  {
    std::vector<std::pair<char const*, char const*>> changes;
    // The message follows the load's order of checks, not the order of the changes: in the fourth
    // case topology is changed first, yet the missing rivers file is the one named.
    char const* message;
  } const cases[] = {
      {{{"provinces.bmp", "gone_provinces.bmp"}, {"rivers.bmp", "gone_rivers.bmp"}}, "gone_provinces.bmp"},
      {{{"rivers.bmp", "gone_rivers.bmp"}, {"topology.bmp", "gone_topology.bmp"}}, "gone_rivers.bmp"},
      {{{"terrain = \"terrain.bmp\"", "terrain = \"provinces.bmp\""}, {"topology.bmp", "small.bmp"}},
       "bits per pixel"},
      {{{"topology.bmp", "small.bmp"}, {"rivers.bmp", "gone_rivers.bmp"}}, "gone_rivers.bmp"},
      {{{"topology.bmp", "gone_topology.bmp"}}, "gone_topology.bmp"},
  };
  {
    CBitmap small(32, 32, 8);
    CDiscFile file(CString((m_Folder / "small.bmp").string()), FILE_TYPE_BINARY, true, "wb");
    small.Save(&file);
  }
  std::string const original = ReadText("default.map");
  for (int threads : {1, 8})
    for (Case const& c : cases)
    {
      SCOPED_TRACE(std::string(c.message) + " on " + std::to_string(threads) + " threads");
      // One worker reads the bitmaps one after another, while eight may finish them in any order;
      // the reported failure must be the same.
      LoadWorkers::SetThreadCount(threads);
      CLogCapture log;
      WriteText("default.map", original);
      for (auto const& [from, to] : c.changes)
        Replace("default.map", from, to);
      ExpectFailure(c.message);
    }
  // 0 ends the fixed setting and lets the load workers choose their own count again.
  LoadWorkers::SetThreadCount(0);
  // And the map still loads whole afterwards.
  WriteText("default.map", original);
  EXPECT_GT(Load()->GetWidth(), 0);
}

TEST_F(MapFolder, DefinitionsDuplicateAndMissingColours)
{
  // 3 takes 2's colour: every lookup finds 2, listed first; 3 is left without pixels.
  Replace("definition.csv", "3;40;40;200", "3;40;200;40");
  auto map = Load();
  EXPECT_EQ(map->GetProvinceFromColor(40, 200, 40), 2);
  // The row of province 3 is kept together with its colour; only the search by colour settles on
  // province 2.
  EXPECT_EQ(map->GetColour(3), map->GetColour(2));
  EXPECT_EQ(map->GetProvinceTemplate(3)->GetPixels().GetSize(), 0);
  // The 16 pixels that were unlisted from the start are joined by the 96 that carry province 3's
  // old colour, 112 in all.
  EXPECT_EQ(map->GetProvinceTemplate(0)->GetPixels().GetSize(), 16 + 96) << "3's old colour is unlisted now";
}

TEST_F(MapFolder, OutOfRangeIdsInTablesAreLoggedAndSkipped)
{
  std::string const adjacencies = ReadText("adjacencies.csv");
  std::size_t const end = adjacencies.find("-1;-1");
  // The new rows go in front of the row -1;-1, which this test takes as the end of the table.
  // Three of them are bad: 99 and 10 are no provinces, and -5 is no province to pass through. The
  // fourth is good.
  WriteText("adjacencies.csv", adjacencies.substr(0, end) + "\n1;99;sea;0;x\n1;3;sea;-5;x\n10;1;river;0;x\n" +
                                   "1;3;river;0;x\n" + adjacencies.substr(end));
  WriteText("climate.txt", "tropical = { 99 -1 1 }\nsevere_winter = { 10 }\nunknown = { 2 }\n");
  WriteText("positions.txt", ReadText("positions.txt") + "99 = { city = { x = 1 y = 1 } }\n-4 = { }\n");
  WriteText("continent.txt", ReadText("continent.txt") + "far = { 99 -2 3 }\n");
  CLogCapture log;
  auto map = Load();
  std::vector<std::string> const errors = log.Lines(LOG_ERROR);
  EXPECT_EQ(Count(errors, "names no province; skipped"), 3);
  EXPECT_EQ(Count(errors, "Climate names province"), 3);
  EXPECT_EQ(Count(errors, "Positions name province"), 2);
  // The positions give 2 (99 and -4), the climate 3 (99, -1 and 10) and the continents 2 (99 and
  // -2). The adjacency rows have a message of their own, counted above.
  EXPECT_EQ(Count(errors, "which does not exist; skipped"), 2 + 3 + 2);
  EXPECT_EQ(Count(errors, "Province #3 assigned to multiple continents."), 1);
  // Id 1 stands in the same list as 99 and -1: a bad id is skipped alone and the rest of its list
  // still counts.
  EXPECT_TRUE(map->IsTropical(1));
  // The one good new row adds a river crossing between 1 and 3, which do not touch.
  CProvinceTemplate const& one = *map->GetProvinceTemplate(1);
  ASSERT_TRUE(one.IsAdjacent(3));
  EXPECT_EQ(one.GetAdjacency(one.GetNeighbourIndex(3)).type, ADJACENCY_RIVER);
  // The added continent "far" also claims province 3. That is logged, and the province stays with
  // the continent it had.
  EXPECT_EQ(map->GetContinentOf(3)->GetTag(), CString("westmark"));
}

TEST_F(MapFolder, InvalidTerrainPixelsAreLoggedOneLineEach)
{
  // Without the ocean type every sea, black and unlisted pixel has an index no terrain claims.
  std::string const terrains = ReadText("terrain.txt");
  // This cuts the text from the ocean entry to its end, so anything listed after ocean would go
  // too.
  WriteText("terrain.txt", terrains.substr(0, terrains.find("\nocean = {")));
  CLogCapture log;
  auto map = Load();
  // The sum is 1392 of the map's 64 x 32 = 2048 pixels, with one log line for each and no merging
  // of neighbours.
  EXPECT_EQ(Count(log.Lines(LOG_ERROR), "Terrain bitmap has invalid color at <"), 670 + 682 + 16 + 24);
  EXPECT_EQ(Count(log.Lines(LOG_ERROR), "Terrain bitmap has invalid color at <0, 0>."), 1);
}

namespace
{
// Joins the names of the ships in the port's list order, so that one short string shows the whole
// order.
std::string Order(CPort const& port)
{
  std::string order;
  for (CUnit const* ship : port)
    order += ship->GetName().GetCharPtr();
  return order;
}

// The test owns the ship; the port is only handed a plain pointer when the ship enters.
std::unique_ptr<CMapTestNavy> Ship(char const* name, CCountryTag const& tag)
{
  auto ship = std::make_unique<CMapTestNavy>(tag, CFixedPoint(1));
  ship->SetName(CString(name));
  return ship;
}
}

TEST(Port, SelectingStepsThroughThePlayersShips)
{
  CCountryTag const player("AAA", 1), other("BBB", 2);
  CPort port(7);
  EXPECT_EQ(port.Select(player), nullptr);
  EXPECT_FALSE(port.IsSelectable()) << "an empty harbour";
  auto a = Ship("A", player), f = Ship("F", other), b = Ship("B", player);
  port.Enter(a.get());
  EXPECT_EQ(port.Select(player), a.get());
  EXPECT_EQ(Order(port), "A") << "one ship: the list stays";
  port.Enter(f.get());
  port.Enter(b.get());
  // Selecting returns one of the player's ships and moves it to the front: first B, which gives
  // BAF, then A, which gives ABF. The other country's ship stays in the list but is passed over.
  EXPECT_EQ(port.Select(player), b.get());
  EXPECT_EQ(Order(port), "BAF");
  EXPECT_EQ(port.Select(player), a.get());
  EXPECT_EQ(Order(port), "ABF");
  port.Leave(f.get());
  EXPECT_EQ(Order(port), "AB");
  EXPECT_EQ(port.GetSeaZone(), 7);
  EXPECT_EQ(port.GetType(), CSelectable::SELECTABLE_PORT);
  EXPECT_EQ(port.GetName(), CString("port"));
}

TEST(Port, AnEmptyPortShowsThePortText)
{
  CPort port(7);
  EXPECT_EQ(port.GetTooltip(nullptr).m_Instant, CString("PORT"));
}

TEST_F(MapFolder, PositionsAreWrittenWholeAtOneDecimalAndAReadOnlyFileIsKept)
{
  auto map = Load();
  ASSERT_NE(map, nullptr);
  // A city moved off its centre pixel is written; its position is rounded to one decimal.
  CProvinceTemplate& one = *map->GetProvinceTemplate(1);
  // GetCityPosition returns a reference, so this changes the template itself, and the uneven
  // offsets take the position off the one-decimal grid that the file uses.
  one.GetCityPosition() = CMapPoint(one.GetCityPosition().x + 1.23f, one.GetCityPosition().y + 1.04f);
  ASSERT_TRUE(map->WritePositions());
  std::string const first = ReadText("positions.txt");
  ASSERT_TRUE(map->WritePositions());
  EXPECT_EQ(ReadText("positions.txt"), first) << "a second save writes the same bytes";
  EXPECT_FALSE(fs::exists(m_Folder / "positions.txt.tmp"));
  float const x = one.GetCityPosition().x, y = one.GetCityPosition().y;
  // Ten times a position with one decimal is a whole number: 12.3 gives 123 and passes, while
  // 12.34 would give 123.4 against 123 and fail.
  EXPECT_FLOAT_EQ(x * 10.0f, std::floor(x * 10.0f + 0.5f)) << "rounded in memory too";
  EXPECT_FLOAT_EQ(y * 10.0f, std::floor(y * 10.0f + 0.5f));
  char expected[96];
  std::snprintf(expected, sizeof expected, "\n1 = {\n\tcity = { x = %.1f y = %.1f }\n", x, y);
  EXPECT_NE(first.find(expected), std::string::npos) << expected << "\n" << first.substr(0, 300);

  // A file made read-only stays as it was, whoever runs the tool.
  fs::permissions(m_Folder / "positions.txt", fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  // With the city moved, a write that went through in spite of the permissions would change the
  // bytes, and the comparison below would show it.
  one.GetCityPosition().x += 1.0f;
  CLogCapture log;
  EXPECT_FALSE(map->WritePositions());
  EXPECT_EQ(Count(log.Lines(LOG_ERROR), "is read-only"), 1);
  EXPECT_EQ(ReadText("positions.txt"), first);
  fs::permissions(m_Folder / "positions.txt", fs::perms::owner_write, fs::perm_options::add);
}

TEST_F(MapFolder, NonFiniteNumbersInPositionsAreRefusedNamingFileAndProvince)
{
  // The three refused values are the port of 2, whose two bad coordinates count once, and the
  // rotation and city of 4. 1e30 is a finite number but far off the map, so it gets the same
  // refusal.
  WriteText("positions.txt", "2 = {\n\tport = { x = nan y = nan }\n}\n4 = {\n\tport = { x = 35.0 y = 17.9 }\n"
                             "\tport_rotation = inf\n\tcity = { x = 1e30 y = 3 }\n}\n");
  CLogCapture log;
  auto map = Load();
  std::vector<std::string> const errors = log.Lines(LOG_ERROR);
  EXPECT_EQ(Count(errors, "is no finite number on the map; refused"), 3);
  EXPECT_EQ(Count(errors, "The port of province 2"), 1);
  EXPECT_EQ(Count(errors, "The port_rotation of province 4"), 1);
  EXPECT_EQ(Count(errors, "The city of province 4"), 1);
  EXPECT_EQ(Count(errors, "positions.txt # 2"), 1) << "the file and line of the port";
  CProvinceTemplate& two = *map->GetProvinceTemplate(2);
  EXPECT_TRUE(std::isfinite(two.GetPortPosition().x));
  // A refusal covers one value, not the block: the port of province 4 is kept although its
  // rotation and city are refused.
  EXPECT_FLOAT_EQ(map->GetProvinceTemplate(4)->GetPortPosition().x, 35.0f) << "the sound values are kept";
  EXPECT_TRUE(std::isfinite(map->GetProvinceTemplate(4)->GetPortRotation()));
}

TEST_F(MapFolder, DefinitionsWithoutProvincesFailAndAMapWithoutSeasSaysSo)
{
  std::string const definitions = ReadText("definition.csv");
  {
    CLogCapture log;
    WriteText("definition.csv", "");
    ExpectFailure("lists no province");
    // A file with only the header must fail like an empty one: the header does not count as a
    // province.
    WriteText("definition.csv", "province;red;green;blue;name;x\n");
    ExpectFailure("lists no province");
  }
  {
    // Without its header the first row is a province like the others, and the log says so.
    CLogCapture log;
    WriteText("definition.csv", definitions.substr(definitions.find('\n') + 1));
    auto map = Load();
    EXPECT_EQ(map->GetProvinceFromColor(200, 40, 40), 1);
    EXPECT_EQ(Count(log.Lines(LOG_ERROR), "has no header row"), 1);
  }
  WriteText("definition.csv", definitions);
  {
    CLogCapture log;
    // With ids 0 to 9, a sea start of 10 leaves no id for a sea. It is the highest value the load
    // accepts, and it is logged, not refused.
    Replace("default.map", "sea_starts = 7", "sea_starts = 10");
    auto map = Load();
    EXPECT_EQ(Count(log.Lines(LOG_ERROR), "the map has no seas"), 1);
  }
}

// The load's pixel scans run in bands of rows on the load workers: the pixel lists, boxes,
// alignments and adjacencies are those of one thread and of one scan along the rows. The
// sample bitmaps stacked ten times over make a map of several bands whose provinces reach
// across band edges.
TEST_F(MapFolder, ProvincesLoadAsOneRowScanGivesThemOnAnyNumberOfThreads)
{
  for (char const* name : {"provinces.bmp", "terrain.bmp", "rivers.bmp", "topology.bmp"})
  {
    std::string bytes = ReadText(name);
    // Reads a four-byte number from the bitmap header, lowest byte first, as the BMP format stores
    // it. The cast to unsigned char keeps bytes above 127 from turning negative and spoiling the
    // higher bits.
    auto field = [&bytes](std::size_t at) {
      uint32_t value = 0;
      for (int i = 3; i >= 0; --i)
        value = (value << 8) | static_cast<unsigned char>(bytes[at + static_cast<std::size_t>(i)]);
      return value;
    };
    auto setField = [&bytes](std::size_t at, uint32_t value) {
      for (int i = 0; i < 4; ++i)
        bytes[at + static_cast<std::size_t>(i)] = static_cast<char>((value >> (8 * i)) & 0xff);
    };
    int const times = 10;
    std::size_t const offset = field(10);
    std::string const rows = bytes.substr(offset);
    // The header must agree with the longer data: height at byte 22, file size at 2 and image size
    // at 34. The height goes from 32 to 320. Whole rows with their padding are repeated, so the
    // row length stays as it was.
    setField(22, field(22) * times);
    bytes.resize(offset);
    for (int i = 0; i < times; ++i)
      bytes += rows;
    setField(2, static_cast<uint32_t>(bytes.size()));
    setField(34, static_cast<uint32_t>(rows.size() * times));
    WriteText(name, bytes);
  }

  // Loads the map with the thread count set at that moment and writes down each province's box,
  // centre, neighbours and pixels in list order, so comparing two strings also compares the order.
  auto describe = [this] {
    std::ostringstream text;
    auto map = Load();
    EXPECT_GT(map->GetHeight(), 128) << "several bands of rows";
    for (int id = 0; id < map->GetMaxNumberOfProvinces(); ++id)
    {
      CProvinceTemplate const& province = *map->GetProvinceTemplate(id);
      text << id << " box " << province.GetBoundingBoxTopLeft().x << "," << province.GetBoundingBoxTopLeft().y << " "
           << province.GetBoundingBoxBottomRight().x << "," << province.GetBoundingBoxBottomRight().y << " mean "
           << province.GetMeanPixel().x << "," << province.GetMeanPixel().y << " centre " << province.GetCenter().x
           << "," << province.GetCenter().y << " neighbours";
      for (int n = 0; n < province.GetNumberOfAdjacencies(); ++n)
        text << " " << province.GetNeighbour(n);
      text << " pixels";
      for (CPixel const& pixel : province.GetPixels())
        text << " " << pixel.x << "," << pixel.y;
      text << "\n";
    }
    return text.str();
  };
  LoadWorkers::SetThreadCount(1);
  std::string const one = describe();
  LoadWorkers::SetThreadCount(6);
  std::string const many = describe();
  // The blank after "pixels" is written only when a pixel follows, so this fails if all lists are
  // empty and the two texts would agree about nothing.
  EXPECT_NE(one.find(" pixels "), std::string::npos);
  EXPECT_EQ(one, many);

  // And they are those of one scan along the rows: each list in row order, each box the
  // extent of the province's pixels (the lists hold them about the mean, unwrapped).
  auto map = Load();
  LoadWorkers::SetThreadCount(0);
  int const width = map->GetWidth();
  std::vector<std::vector<CPixel>> scanned(static_cast<std::size_t>(map->GetMaxNumberOfProvinces()));
  // Rows form the outer loop, so each list grows in row order: its first pixel has the lowest y
  // and its last the highest, which the box below relies on. Black pixels have no template and are
  // left out.
  for (int y = 0; y < map->GetHeight(); ++y)
    for (int x = 0; x < width; ++x)
      if (CProvinceTemplate const* owner = map->GetTemplateAt(x, y))
        scanned[static_cast<std::size_t>(owner->GetID())].emplace_back(x, y);
  for (int id = 1; id < map->GetMaxNumberOfProvinces(); ++id)
  {
    CProvinceTemplate const& province = *map->GetProvinceTemplate(id);
    std::vector<CPixel> const& expected = scanned[static_cast<std::size_t>(id)];
    ASSERT_EQ(province.GetPixels().GetSize(), static_cast<int>(expected.size())) << id;
    if (expected.empty())
      continue;
    int left = width, right = 0, top = expected.front().y, bottom = expected.back().y + 1;
    for (std::size_t i = 0; i < expected.size(); ++i)
    {
      // Stored pixels are relative to the mean pixel, and adding it back can give an x outside the
      // map for a province across the seam. The double remainder wraps that: at width 64, -1
      // becomes 63.
      CPixel const listed = province.GetPixels()[static_cast<int>(i)] + province.GetMeanPixel();
      ASSERT_EQ(((listed.x % width) + width) % width, expected[i].x) << id << " pixel " << i;
      ASSERT_EQ(listed.y, expected[i].y) << id << " pixel " << i;
      left = std::min(left, expected[i].x);
      right = std::max(right, expected[i].x + 1);
    }
    // The expected box comes from wrapped columns, so a province with pixels on both sides of the
    // seam gets a box from 0 to the full width.
    EXPECT_EQ(province.GetBoundingBoxTopLeft(), CPoint<int>(left, top)) << id;
    EXPECT_EQ(province.GetBoundingBoxBottomRight(), CPoint<int>(right, bottom)) << id;
  }
}
