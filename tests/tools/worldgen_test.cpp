// worldgen world: the same folder for the same seed, a whole game folder, and a map whose
// rivers the game's river tracer can follow from every start into the sea; and each world it
// writes a start of the game takes without an error line, every country knowing its land and
// its neighbours, every province, country and people named.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <filesystem>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "tests/tools/toolrun.h"

namespace
{
namespace fs = std::filesystem;

// An 8- or 24-bit bottom-up bitmap as worldgen writes it, top row first.
struct SBitmap
{
  int width = 0, height = 0, bytes = 1;
  std::vector<uint8_t> pixels;
  explicit SBitmap(std::string const& file)
  {
    std::string const data = Contents(file);
    if (data.size() < 54)
      return;
    auto u32 = [&](std::size_t at) {
      return uint32_t(uint8_t(data[at])) | uint32_t(uint8_t(data[at + 1])) << 8 | uint32_t(uint8_t(data[at + 2])) << 16 |
             uint32_t(uint8_t(data[at + 3])) << 24;
    };
    uint32_t const offset = u32(10);
    width = int(u32(18));
    height = int(u32(22));
    bytes = (uint8_t(data[28]) | uint8_t(data[29]) << 8) / 8;
    std::size_t const row = (std::size_t(width) * bytes + 3) & ~std::size_t(3);
    for (int y = height - 1; y >= 0; --y)
      pixels.insert(pixels.end(), data.begin() + offset + row * y, data.begin() + offset + row * y + width * bytes);
  }
  int At(int x, int y) const
  {
    if (y < 0 || y >= height)
      return -1;
    x = (x % width + width) % width;
    std::size_t const at = (std::size_t(y) * width + x) * bytes;
    return bytes == 1 ? pixels[at] : pixels[at] | pixels[at + 1] << 8 | pixels[at + 2] << 16;
  }
};

std::map<std::string, std::string> Files(fs::path const& folder)
{
  std::map<std::string, std::string> files;
  for (auto const& entry : fs::recursive_directory_iterator(folder))
    if (entry.is_regular_file())
      files[fs::relative(entry.path(), folder).string()] = Contents(entry.path().string());
  return files;
}

int Count(std::string const& text, std::string const& part)
{
  int count = 0;
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
    ++count;
  return count;
}

class GeneratedWorld : public ::testing::Test
{
protected:
  static void SetUpTestSuite()
  {
    sRoot = fs::temp_directory_path() / ("worldgen-test-" + std::to_string(::getpid()));
    fs::remove_all(sRoot);
    for (char const* name : {"first", "second"})
      ASSERT_EQ(RunProgram("/tools/worldgen", "world '" + (sRoot / name).string() + "' 7").nStatus, 0);
  }
  static void TearDownTestSuite() { fs::remove_all(sRoot); }
  static fs::path Map(char const* name) { return sRoot / "first" / "map" / name; }
  static inline fs::path sRoot;
};
}

TEST_F(GeneratedWorld, TheSameSeedWritesTheSameFolderAWholeGameFolder)
{
  std::map<std::string, std::string> const first = Files(sRoot / "first"), second = Files(sRoot / "second");
  EXPECT_EQ(first.size(), second.size());
  for (auto const& [name, bytes] : first)
    EXPECT_TRUE(second.count(name) && second.at(name) == bytes) << name;
  for (char const* folder : {"gfx", "interface", "localisation", "sound", "common", "history/provinces", "map"})
    EXPECT_TRUE(fs::is_directory(sRoot / "first" / folder)) << folder;
  EXPECT_EQ(Contents((sRoot / "first" / "settings.txt").string()), Contents(PROJECT_SOURCE_DIR "/data/settings.txt"));

  std::string const definitions = Contents(Map("definition.csv").string());
  int const provinces = Count(definitions, "\n") - 1;
  EXPECT_GT(provinces, 450);
  EXPECT_LT(provinces, 560);
  std::string const defaultMap = Contents(Map("default.map").string());
  int const seaStart = std::stoi(defaultMap.substr(defaultMap.find("sea_starts = ") + 13));
  EXPECT_GT(seaStart - 1, 250) << "land provinces";
  EXPECT_LT(seaStart - 1, 330);
  std::string const positions = Contents(Map("positions.txt").string());
  EXPECT_EQ(Count(positions, "text_position"), provinces) << "every province has its positions";
  EXPECT_EQ(Count(positions, "city = "), seaStart - 1);
  std::string const names = Contents((sRoot / "first" / "localisation" / "worldprovinces.csv").string());
  EXPECT_EQ(Count(names, "\nPROV"), provinces);

  // 24 countries of distinct colours besides the rules' pseudo countries.
  std::set<std::string> colours;
  int countries = 0;
  for (auto const& entry : fs::directory_iterator(sRoot / "first" / "common" / "countries"))
    if (entry.path().filename().string().rfind("Land ", 0) == 0)
    {
      ++countries;
      std::string const text = Contents(entry.path().string());
      colours.insert(text.substr(0, text.find('\n')));
    }
  EXPECT_EQ(countries, 24);
  EXPECT_EQ(colours.size(), 24u);

  // A flag of its own for each of them and each pseudo country, not one colour filling it.
  std::set<std::string> flags;
  for (auto const& entry : fs::directory_iterator(sRoot / "first" / "gfx" / "flags"))
  {
    std::string const bytes = Contents(entry.path().string());
    ASSERT_EQ(bytes.size(), 18u + 32 * 32 * 4) << entry.path();
    int plain = 0;
    for (std::size_t at = 18; at < bytes.size(); at += 4)
      plain += bytes.compare(at, 4, bytes, 18, 4) == 0;
    EXPECT_LT(plain, 32 * 32) << entry.path();
    flags.insert(bytes);
  }
  EXPECT_GE(flags.size(), 27u);
  EXPECT_EQ(flags.size(), static_cast<std::size_t>(std::distance(fs::directory_iterator(sRoot / "first" / "gfx" / "flags"), {})));
}

TEST_F(GeneratedWorld, SeaAtTheTopAndBottomLandAcrossTheSeamOnceTerrainsAndALeftOutPatch)
{
  SBitmap const terrain(Map("terrain.bmp").string()), provinces(Map("provinces.bmp").string());
  ASSERT_EQ(terrain.width, 1536);
  ASSERT_EQ(terrain.height, 768);
  int const W = terrain.width, H = terrain.height;
  auto water = [&](int x, int y) { return terrain.At(x, y) == 253 || terrain.At(x, y) == 254; };
  int land = 0;
  for (int y = 0; y < 20; ++y)
    for (int x = 0; x < W; ++x)
      land += !water(x, y) + !water(x, H - 1 - y);
  EXPECT_EQ(land, 0) << "the top and bottom rows are sea";
  // The rows where land stands on both sides of the seam form one run.
  int runs = 0;
  bool previous = false;
  for (int y = 0; y < H; ++y)
  {
    bool const across = !water(0, y) && !water(W - 1, y);
    runs += across && !previous;
    previous = across;
  }
  EXPECT_EQ(runs, 1);
  std::set<int> used, patchProvinces;
  for (int y = 0; y < H; ++y)
    for (int x = 0; x < W; ++x)
    {
      used.insert(terrain.At(x, y));
      if (terrain.At(x, y) == 255)
        patchProvinces.insert(provinces.At(x, y));
    }
  for (int index : {0, 3, 10, 11, 12, 13, 14, 20, 30, 40, 50, 253, 254, 255})
    EXPECT_TRUE(used.count(index)) << "terrain colour " << index;
  EXPECT_EQ(patchProvinces.size(), 1u) << "the patch of colour 255 lies in one province";
  EXPECT_NE(Contents(Map("terrain.txt").string()).find("color = { 255 }"), std::string::npos);
  EXPECT_NE(Contents(Map("continent.txt").string()).find("lake = { "), std::string::npos);
}

// The tracer: from a start it moves to a river pixel east, west, south or north (never back),
// stops on water, and at its end may cross a junction pixel (1) onto another river.
TEST_F(GeneratedWorld, EveryRiverRunsDownhillFromItsStartIntoTheSea)
{
  SBitmap const rivers(Map("rivers.bmp").string()), terrain(Map("terrain.bmp").string()),
      topology(Map("topology.bmp").string());
  int const W = rivers.width, H = rivers.height;
  auto water = [&](int x, int y) { return terrain.At(x, y) == 253 || terrain.At(x, y) == 254; };
  auto river = [&](int x, int y) { return rivers.At(x, y) >= 2 && rivers.At(x, y) <= 12; };
  int starts = 0, junctions = 0;
  for (int y = 0; y < H; ++y)
    for (int x = 0; x < W; ++x)
    {
      int const v = rivers.At(x, y);
      if (v <= 12)
      {
        EXPECT_TRUE(x > 0 && y > 0 && x < W - 1 && y < H - 1) << "a river on the outer edge at " << x << "," << y;
      }
      junctions += v == 1;
      if (v != 0)
        continue;
      ++starts;
      int px = x, py = y, from = -1, width = 0, height = 255, steps = 0, turns = 0;
      bool sea = false, joined = false;
      int const moves[4][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
      while (!sea && steps < 5000)
      {
        int next = -1;
        for (int k = 0; k < 4 && next < 0; ++k)
          if ((k ^ 1) != from && river(px + moves[k][0], py + moves[k][1]))
            next = k;
        if (next < 0)
        {
          for (int k = 0; k < 4 && !joined; ++k)
            if (rivers.At(px + moves[k][0], py + moves[k][1]) == 1)
              joined = river(px + 2 * moves[k][0], py + 2 * moves[k][1]);
          break;
        }
        turns += from >= 0 && next != from;
        from = next;
        px += moves[next][0];
        py += moves[next][1];
        ++steps;
        EXPECT_GE(rivers.At(px, py), width) << "widths grow toward the mouth at " << px << "," << py;
        width = rivers.At(px, py);
        if (water(px, py))
          sea = terrain.At(px, py) == 254;
        else
        {
          EXPECT_LE(topology.At(px, py), height) << "downhill at " << px << "," << py;
          height = topology.At(px, py);
        }
      }
      EXPECT_TRUE(sea || joined) << "the river from " << x << "," << y << " ends at " << px << "," << py;
      EXPECT_GT(turns, 0) << "the river from " << x << "," << y << " has an L-step";
    }
  EXPECT_GE(starts, 15);
  EXPECT_LE(starts, 25);
  EXPECT_EQ(junctions, 2);
}

// The armed world is played as a real start: its seas are charted for the generated countries,
// the natives' coasts are not, every fifth coastal country may hire explorers, and a province
// costs about two weeks' march.
TEST(ArmedWorld, SeasChartedNativeCoastsUnknownExplorersAndAFifthOfTheMarchCost)
{
  fs::path const folder = fs::temp_directory_path() / ("worldgen-armed-" + std::to_string(::getpid()));
  fs::remove_all(folder);
  ASSERT_EQ(RunProgram("/tools/worldgen", "armed '" + folder.string() + "' 1 200").nStatus, 0);
  std::string const map = Contents((folder / "map" / "default.map").string());
  std::size_t const at = map.find("sea_starts = ");
  ASSERT_NE(at, std::string::npos);
  int const seaStart = std::stoi(map.substr(at + 13));
  int seas = 0, charted = 0, nativeCoasts = 0, unknown = 0;
  std::set<int> ports;
  std::istringstream positions(Contents((folder / "map" / "positions.txt").string()));
  int id = 0;
  for (std::string line; std::getline(positions, line);)
    if (line.find(" = {") != std::string::npos && std::isdigit(static_cast<unsigned char>(line[0])))
      id = std::stoi(line);
    else if (line.find("port = ") != std::string::npos)
      ports.insert(id);
  for (auto const& entry : fs::directory_iterator(folder / "history" / "provinces"))
  {
    std::string const text = Contents(entry.path().string());
    int const province = std::stoi(entry.path().filename().string());
    bool const known = text.find("discovered_by = western") != std::string::npos;
    if (province >= seaStart)
    {
      ++seas;
      charted += known ? 1 : 0;
      continue;
    }
    bool const native = text.find("owner = ") == std::string::npos;
    if (native && ports.count(province) > 0)
      ++nativeCoasts;
    if (!known)
    {
      ++unknown;
      EXPECT_TRUE(native && ports.count(province) > 0) << province << " is unknown but no native coast";
    }
  }
  EXPECT_GT(seas, 100);
  EXPECT_EQ(charted, seas);
  EXPECT_GT(nativeCoasts, 0);
  EXPECT_EQ(unknown, nativeCoasts);
  int explorers = 0;
  for (auto const& entry : fs::directory_iterator(folder / "history" / "countries"))
    explorers += Count(Contents(entry.path().string()), "sea_charts = yes");
  EXPECT_GT(explorers, 5);
  EXPECT_LT(explorers, 41) << "every fifth coastal country at most";
  std::string const terrain = Contents((folder / "map" / "terrain.txt").string());
  EXPECT_EQ(Count(terrain, "movement_cost = 0.200"), 4) << "plains, farmlands and the two seas";
  EXPECT_EQ(Count(terrain, "movement_cost = 1."), 0);
  fs::remove_all(folder);
}

namespace
{
// A generated folder's provinces: the id of each pixel (by the definitions' colours), each
// province's owner, what its history says discovered it and its culture.
struct SWorldFiles
{
  std::vector<int> ids;
  int width = 0, height = 0;
  std::map<int, std::string> owner, culture;
  std::map<int, std::set<std::string>> discoveredBy;

  explicit SWorldFiles(fs::path const& folder)
  {
    std::map<int, int> idOfColour;
    std::istringstream definitions(Contents((folder / "map" / "definition.csv").string()));
    std::string line;
    std::getline(definitions, line);
    while (std::getline(definitions, line))
    {
      std::vector<int> fields;
      std::istringstream row(line);
      for (std::string field; fields.size() < 4 && std::getline(row, field, ';');)
        fields.push_back(std::stoi(field));
      idOfColour[fields[1] << 16 | fields[2] << 8 | fields[3]] = fields[0];
    }
    SBitmap const provinces((folder / "map" / "provinces.bmp").string());
    width = provinces.width;
    height = provinces.height;
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x)
      {
        auto const found = idOfColour.find(provinces.At(x, y));
        ids.push_back(found == idOfColour.end() ? 0 : found->second);
      }
    for (auto const& entry : fs::directory_iterator(folder / "history" / "provinces"))
    {
      int const id = std::stoi(entry.path().filename().string());
      std::istringstream text(Contents(entry.path().string()));
      for (std::string row; std::getline(text, row);)
      {
        std::size_t const equals = row.find(" = ");
        if (equals == std::string::npos)
          continue;
        std::string const key = row.substr(0, equals), value = row.substr(equals + 3);
        if (key == "owner")
          owner[id] = value;
        else if (key == "culture")
          culture[id] = value;
        else if (key == "discovered_by")
          discoveredBy[id].insert(value);
      }
    }
  }

  // Provinces whose pixels touch east, west, north or south, x wrapping.
  std::map<int, std::set<int>> Neighbours() const
  {
    std::map<int, std::set<int>> neighbours;
    auto link = [&](int a, int b) {
      if (a > 0 && b > 0 && a != b)
      {
        neighbours[a].insert(b);
        neighbours[b].insert(a);
      }
    };
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x)
      {
        link(ids[y * width + x], ids[y * width + (x + 1) % width]);
        if (y + 1 < height)
          link(ids[y * width + x], ids[(y + 1) * width + x]);
      }
    return neighbours;
  }
};

// The keys of the text tables of a folder's localisation, with their English text.
std::map<std::string, std::string> TextTable(fs::path const& folder)
{
  std::map<std::string, std::string> keys;
  for (auto const& entry : fs::directory_iterator(folder / "localisation"))
  {
    std::istringstream text(Contents(entry.path().string()));
    for (std::string line; std::getline(text, line);)
      if (!line.empty() && line[0] != '#')
      {
        std::size_t const first = line.find(';');
        std::size_t const second = line.find(';', first + 1);
        keys[line.substr(0, first)] = line.substr(first + 1, second - first - 1);
      }
  }
  return keys;
}

struct SWorldKind
{
  char const* arguments;
};
SWorldKind const WORLDS[] = {{"world"}, {"large"}, {"armed"}};

class WorldStart : public ::testing::TestWithParam<SWorldKind>
{
protected:
  void SetUp() override
  {
    m_Folder = fs::temp_directory_path() /
               ("worldstart-" + std::string(GetParam().arguments) + "-" + std::to_string(::getpid()));
    fs::remove_all(m_Folder);
    std::string const seed = std::string(GetParam().arguments) == "world" ? " 7" : " 1 200";
    ASSERT_EQ(RunProgram("/tools/worldgen", std::string(GetParam().arguments) + " '" + m_Folder.string() + "'" + seed).nStatus, 0);
  }
  void TearDown() override { fs::remove_all(m_Folder); }
  fs::path m_Folder;
};
} // namespace

// Each country knows its own provinces and every province beside them, land or sea, and no
// more than that by name: the rest of the world is for it to find. A start of the world, every
// opponent running, logs no error line.
TEST_P(WorldStart, EachCountryKnowsItsLandAndItsNeighboursAndTheStartLogsNoError)
{
  SWorldFiles const files(m_Folder);
  std::map<int, std::set<int>> const neighbours = files.Neighbours();
  ASSERT_FALSE(files.owner.empty());
  std::set<std::string> countries;
  int unknownNeighbours = 0;
  for (auto const& [id, tag] : files.owner)
  {
    countries.insert(tag);
    auto known = [&](int province) {
      auto const found = files.discoveredBy.find(province);
      return found != files.discoveredBy.end() && found->second.count(tag) > 0;
    };
    EXPECT_TRUE(known(id)) << id << " is unknown to its owner " << tag;
    for (int neighbour : neighbours.at(id))
      unknownNeighbours += known(neighbour) ? 0 : 1;
  }
  EXPECT_EQ(unknownNeighbours, 0) << "neighbours of owned provinces unknown to the owner";
  // A province far from a country is not known to it by its tag.
  std::size_t byTag = 0;
  for (auto const& [id, tags] : files.discoveredBy)
    for (std::string const& tag : tags)
      byTag += countries.count(tag);
  EXPECT_LT(byTag, countries.size() * files.discoveredBy.size() / 4);

  SRun const start = RunProgram("/tools/headlessgame", "--days 0 --log '" + m_Folder.string() + "'");
  ASSERT_EQ(start.nStatus, 0) << start.Output.substr(0, 2000);
  std::vector<std::string> errors;
  for (std::string const& line : Lines(start.Output))
    if (line.rfind("65539 ", 0) == 0 && errors.size() < 20)
      errors.push_back(line);
  EXPECT_TRUE(errors.empty()) << ::testing::PrintToString(errors);
}

// The heights as the game reads the topology bitmap, in map units (a pixel is one unit wide).
float HeightUnits(int value)
{
  float const scale = (float(value) + 256.0f) / 730.0f;
  return scale * scale * 2.0f * (float(value) / 10.0f);
}

// Land rises and falls in slopes a player reads as hills and mountains, and nowhere as a wall:
// no step between land pixels side by side (x wrapping) is steeper than about one unit, but for
// a few beside the rivers' own beds, where a river falls through its valley. (Water lies at 0;
// the shore's drop to it is the shore strip's.)
TEST_P(WorldStart, HeightsRiseAsSlopesWithoutWalls)
{
  SBitmap const topology((m_Folder / "map" / "topology.bmp").string()), rivers((m_Folder / "map" / "rivers.bmp").string());
  ASSERT_GT(topology.width, 0);
  ASSERT_EQ(rivers.width, topology.width);
  int walls = 0, riverFalls = 0, slopes = 0, land = 0;
  float highest = 0.0f, worst = 0.0f;
  for (int y = 0; y < topology.height; ++y)
    for (int x = 0; x < topology.width; ++x)
    {
      float const here = HeightUnits(topology.At(x, y));
      land += topology.At(x, y) > 0;
      highest = std::max(highest, here);
      for (auto const& [nx, ny] : {std::pair{x + 1, y}, std::pair{x, y + 1}})
      {
        if (ny >= topology.height)
          continue;
        if (topology.At(x, y) == 0 || topology.At(nx, ny) == 0)
          continue;
        float const step = std::abs(here - HeightUnits(topology.At(nx, ny)));
        slopes += step >= 0.25f;
        if (step <= 1.25f)
          continue;
        bool const river = rivers.At(x, y) != 255 || rivers.At(nx, ny) != 255;
        (river ? riverFalls : walls) += 1;
        if (!river)
          worst = std::max(worst, step);
      }
    }
  EXPECT_EQ(walls, 0) << "steepest step away from the rivers " << worst;
  EXPECT_LT(riverFalls, 100);
  // Relief: high ground, and slopes on a good share of the land.
  EXPECT_GT(highest, 8.0f);
  EXPECT_GT(slopes, land / 50) << slopes << " slopes on " << land << " land pixels";
}

// Every province, country, culture, religion and technology group the world names is named in
// its text tables, in words a player reads, not keys.
TEST_P(WorldStart, ProvincesCountriesCulturesAndReligionsHaveNames)
{
  std::map<std::string, std::string> const text = TextTable(m_Folder);
  SWorldFiles const files(m_Folder);
  std::string const definitions = Contents((m_Folder / "map" / "definition.csv").string());
  int const provinces = Count(definitions, "\n") - 1;
  std::set<std::string> names;
  for (int id = 1; id <= provinces; ++id)
  {
    auto const found = text.find("PROV" + std::to_string(id));
    ASSERT_NE(found, text.end()) << id;
    std::string const& name = found->second;
    // Neither a key ("PROV108") nor the map's own label ("Land 108", "Sea 1890").
    EXPECT_EQ(name.find_first_of("0123456789"), std::string::npos) << id << " " << name;
    names.insert(name);
  }
  EXPECT_GT(names.size(), std::size_t(provinces) * 9 / 10) << "names seldom repeat";

  std::set<std::string> used;
  for (auto const& [id, culture] : files.culture)
    used.insert(culture);
  for (auto const& entry : fs::directory_iterator(m_Folder / "history" / "countries"))
  {
    std::istringstream history(Contents(entry.path().string()));
    for (std::string line; std::getline(history, line);)
      for (char const* key : {"primary_culture = ", "religion = ", "technology_group = "})
        if (line.rfind(key, 0) == 0)
          used.insert(line.substr(std::string(key).size()));
    std::string const tag = entry.path().filename().string().substr(0, 3);
    for (std::string const& key : {tag, tag + "_ADJ"})
    {
      auto const found = text.find(key);
      ASSERT_NE(found, text.end()) << key;
      EXPECT_NE(found->second, tag) << key;
    }
  }
  // The world's own peoples, a few bands of them.
  std::set<std::string> peoples;
  for (auto const& [id, culture] : files.culture)
    peoples.insert(culture);
  EXPECT_GE(peoples.size(), 4u);
  for (std::string const& key : used)
  {
    auto const found = text.find(key);
    ASSERT_NE(found, text.end()) << key;
    EXPECT_FALSE(found->second.empty()) << key;
  }
}

INSTANTIATE_TEST_SUITE_P(Worlds, WorldStart, ::testing::ValuesIn(WORLDS),
                         [](::testing::TestParamInfo<SWorldKind> const& info) { return std::string(info.param.arguments); });
