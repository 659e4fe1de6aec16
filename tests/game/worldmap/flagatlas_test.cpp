// The flag atlas's grid, cells and out-of-date rules, the banners' cloth and ripple step and the
// shields' techniques, without a device.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <functional>
#include <fstream>
#include <string>

#include "engine/foundation/blob.h"
#include "engine/foundation/file.h"
#include "engine/foundation/lexer.h"
#include "engine/foundation/log.h"
#include "engine/foundation/reader.h"
#include "engine/foundation/system.h"
#include "engine/foundation/textlexer.h"
#include "engine/frame/directorysettings.h"
#include "engine/frame/platformsystem.h"
#include "game/country/countrydatabase.h"
#include "game/worldmap/flagatlas.h"
#include "game/worldmap/flagobject.h"
#include "game/worldmap/shields.h"
#include "tests/engine/foundation/capturelogger.h"

namespace fs = std::filesystem;

namespace
{
// The text passes through blob, memory file, lexer and reader into the country database singleton,
// so a test needs no file on disc. Each call is to be paired with ReleaseCountries.
void ReadCountries(std::string const& text)
{
  // Declared before the reader, so it is destroyed after it; the memory file is given the blob's
  // address.
  CBlob blob;
  blob.Append(text.data(), static_cast<unsigned long>(text.size()));
  CReader reader(new CTextLexer(new CMemoryFile(&blob, false, FILE_TYPE_TEXT)), "UNNAMED_SESSION");
  CCountryDataBase::AccessInstance()->InitFromFile(&reader);
}

// The countries are released through the instance, so that step must come before the instance
// itself is dropped.
void ReleaseCountries()
{
  CCountryDataBase::AccessInstance()->ReleaseCountries();
  CCountryDataBase::UninitialiseInstance();
  CLexer::DestroyTokens();
}

// Counts log lines, not occurrences: a line holding the text twice adds one.
int Lines(CCaptureLogger const& log, std::string const& text)
{
  int count = 0;
  for (auto const& line : log.m_Lines)
    count += line.second.find(text) != std::string::npos;
  return count;
}
} // namespace

TEST(FlagAtlasGrid, SizesFollowTheCountryCount)
{
  // Each size is a power of two, and there are as many columns as rows or twice as many. The grid
  // is not simply the smallest that fits: 65 countries need 64 cells, yet get 16 x 8 rather than 8
  // x 8. No countries still give one cell, so neither side is ever zero here.
  struct
  {
    int countries, columns, rows;
  } const cases[] = {{0, 1, 1},  {1, 1, 1},   {3, 2, 1},   {4, 2, 2},    {5, 4, 2},    {10, 4, 4},
                     {28, 8, 4}, {64, 8, 8},  {65, 16, 8}, {70, 16, 8},  {205, 16, 16}, {250, 16, 16},
                     {256, 16, 16}, {257, 32, 16}, {676, 32, 32}};
  for (auto const& c : cases)
  {
    CVector2<int> const grid = CFlagTexturemap::GridSize(c.countries);
    EXPECT_EQ(grid.x, c.columns) << c.countries;
    EXPECT_EQ(grid.y, c.rows) << c.countries;
    // Every country but the no-country entry has a cell.
    EXPECT_GE(grid.x * grid.y, c.countries - 1) << c.countries;
  }
}

TEST(FlagAtlasGrid, CellsCountRowByRowFromTheTopLeft)
{
  // LayoutCells sets up the grid alone, so cells can be asked for without a texture or a device.
  CFlagTexturemap atlas(64, 64);
  atlas.LayoutCells(250);
  EXPECT_EQ(atlas.GetMatrixDimesions().x, 16);
  EXPECT_EQ(atlas.GetMatrixDimesions().y, 16);
  // A country's cell is its index less one, and the no-country entry 0 shares the first cell with
  // country 1. Index 249 takes cell 248 = 15 x 16 + 8, so column 8 of row 15, which gives u = 8/16
  // and v = 15/16.
  struct
  {
    int index;
    float u, v;
  } const cases[] = {{0, 0.0f, 0.0f}, {1, 0.0f, 0.0f}, {2, 1.0f / 16.0f, 0.0f}, {16, 15.0f / 16.0f, 0.0f},
                     {17, 0.0f, 1.0f / 16.0f}, {249, 8.0f / 16.0f, 15.0f / 16.0f}};
  for (auto const& c : cases)
  {
    CVector2<float> const cell = atlas.GetFlag(c.index);
    EXPECT_FLOAT_EQ(cell.x, c.u) << c.index;
    EXPECT_FLOAT_EQ(cell.y, c.v) << c.index;
  }
}

TEST(FlagAtlasGrid, AnIndexPastTheBuiltCountAnswersTheLastCellOnce)
{
  CCaptureLogger* log = new CCaptureLogger();
  CLogger::SetInstance(log);
  CFlagTexturemap atlas(64, 64);
  // Before any build: one cell, and no division by an empty grid.
  EXPECT_EQ(atlas.GetMatrixDimesions().x, 1);
  EXPECT_EQ(atlas.GetMatrixDimesions().y, 1);
  EXPECT_EQ(atlas.GetTexture(), nullptr);
  EXPECT_FLOAT_EQ(atlas.GetFlag(7).x, 0.0f);

  atlas.LayoutCells(10);  // 4 x 4: cells 9 to 15 are spare, so white
  // With 10 countries the valid indices are 0 to 9, so 10 is the first one outside. A negative
  // index is treated like one that is too high. The last cell of 4 x 4 is column 3, row 3, hence
  // 3/4 both ways.
  for (int index : {10, 11, 5000, -1})
  {
    CVector2<float> const cell = atlas.GetFlag(index);
    EXPECT_FLOAT_EQ(cell.x, 0.75f) << index;
    EXPECT_FLOAT_EQ(cell.y, 0.75f) << index;
  }
  // Index 9 is the last valid one: cell 8 = 2 x 4 + 0, the start of row 2, so v = 2/4.
  EXPECT_FLOAT_EQ(atlas.GetFlag(9).x, 0.0f);
  EXPECT_FLOAT_EQ(atlas.GetFlag(9).y, 0.5f);
  // Five lookups were out of range, counting index 7 before the layout, but the message stands in
  // the log one time, so a bad index asked for every frame cannot flood it.
  EXPECT_EQ(Lines(*log, "No flag cell for country index"), 1);
  CLogger::SetInstance(nullptr);
}

// SetUp builds a state that needs no rebuild: three countries, their flags 100 seconds older than
// the index, an index naming all three and an atlas file. A test then changes one thing and asks
// NeedsUpdate.
class FlagAtlasUpToDate : public ::testing::Test
{
protected:
  void SetUp() override
  {
    // mkdtemp writes the chosen name over the X characters, so the pattern has to be a writable
    // array and not a string literal.
    char pattern[] = "/tmp/flagatlasXXXXXX";
    m_Root = mkdtemp(pattern);
    fs::create_directories(m_Root / "flags");
    fs::create_directories(m_Root / "cache");
    ReadCountries("AAA = { }\nBBB = { }\nCCC = { }\n");
    for (char const* name : {"AAA.tga", "BBB.tga", "CCC.tga"})
      Touch(m_Root / "flags" / name, -100);
    m_Atlas.SetCacheFolder(CString((m_Root / "cache").string() + "/"));
    WriteIndex("AAA.tga BBB.tga CCC.tga ");
    // The atlas file holds a single letter and still counts as present: the check does not decode
    // it.
    Touch(m_Root / "cache" / "flagfiles.dds", 0);
  }
  // The error code overload keeps a failed removal from throwing out of the teardown.
  void TearDown() override
  {
    ReleaseCountries();
    std::error_code error;
    fs::remove_all(m_Root, error);
  }

  // The file, written when missing, with its time set seconds from the index's time.
  void Touch(fs::path const& path, int seconds)
  {
    // Writing sets the file's time to now, so the time is set afterwards. The temporary stream is
    // closed at the end of its statement, before that happens.
    if (!fs::exists(path))
      std::ofstream(path) << "x";
    fs::last_write_time(path, kIndexTime + std::chrono::seconds(seconds));
  }
  void WriteIndex(std::string const& text)
  {
    std::ofstream(m_Root / "cache" / "flagfiles.txt") << text;
    fs::last_write_time(m_Root / "cache" / "flagfiles.txt", kIndexTime);
  }
  bool NeedsUpdate() { return m_Atlas.NeedsUpdade(CString((m_Root / "flags").string())); }

  // An hour back, so that files stamped a second later than the index still lie in the past. It is
  // fixed for the life of the fixture object, also when SetUp runs again.
  fs::file_time_type const kIndexTime = fs::file_time_type::clock::now() - std::chrono::hours(1);
  fs::path m_Root;
  CFlagTexturemap m_Atlas{64, 64};
};

TEST_F(FlagAtlasUpToDate, StoredAtlasIsUsedUntilSomethingChanged)
{
  EXPECT_FALSE(NeedsUpdate());
  // Names in another order, other white space: the same set.
  WriteIndex("CCC.tga\nAAA.tga  BBB.tga");
  EXPECT_FALSE(NeedsUpdate());
  // A flag of the same second as the index is older.
  Touch(m_Root / "flags" / "BBB.tga", 0);
  // The comparison is strict: a flag of the index's own time is not newer. One second more is
  // enough, as the next test shows.
  EXPECT_FALSE(NeedsUpdate());
}

TEST_F(FlagAtlasUpToDate, EachChangeRebuilds)
{
  // The lambdas capture by reference and read m_Root when they run, not when the table is built.
  // That matters because SetUp makes a new folder for each case.
  struct
  {
    char const* what;
    std::function<void()> change;
  } const cases[] = {
      {"no index", [&] { fs::remove(m_Root / "cache" / "flagfiles.txt"); }},
      {"no atlas", [&] { fs::remove(m_Root / "cache" / "flagfiles.dds"); }},
      {"a flag touched after the index", [&] { Touch(m_Root / "flags" / "CCC.tga", 1); }},
      {"a flag missing", [&] { fs::remove(m_Root / "flags" / "AAA.tga"); }},
      {"a name the index lacks", [&] { WriteIndex("AAA.tga BBB.tga DDD.tga "); }},
      {"a new country", [&] { WriteIndex("AAA.tga BBB.tga "); }},
      {"a name twice", [&] { WriteIndex("AAA.tga AAA.tga BBB.tga CCC.tga "); }},
  };
  for (auto const& c : cases)
  {
    c.change();
    EXPECT_TRUE(NeedsUpdate()) << c.what;
    // The fixture is rebuilt by hand so that no case sees the change of the one before it. The
    // SetUp after the last case is matched by the TearDown the test framework calls.
    TearDown();
    SetUp();
  }
}

TEST_F(FlagAtlasUpToDate, ExpectedNamesFollowTheDatabase)
{
  std::vector<CString> const names = CFlagTexturemap::ExpectedNames(*CCountryDataBase::AccessInstance());
  // Three records give three names, so the no-country entry adds none. The size is asserted
  // because the lines below index into the vector.
  ASSERT_EQ(names.size(), 3u);
  EXPECT_EQ(names[0].GetStdString(), "AAA.tga");
  EXPECT_EQ(names[2].GetStdString(), "CCC.tga");
  // Without a mod the flag files lie in the folder given.
  EXPECT_EQ(CFlagTexturemap::FlagFilePath(CString("gfx\\flags"), CString("AAA.tga")).GetStdString(),
            "gfx\\flags/AAA.tga");
}

TEST(FlagCloth, GeometryFollowsTheSize)
{
  // The cloth is not sy high in general: at 4 x 3 it spans 3.875 - 1.625 = 2.25, at 2 x 2 it spans
  // 4 - 2 = 2.
  struct
  {
    float sx, sy, bottom, top;
  } const cases[] = {{4.0f, 3.0f, 1.625f, 3.875f}, {2.0f, 2.0f, 2.0f, 4.0f}};
  for (auto const& c : cases)
  {
    std::vector<SFlagClothVertex> const cloth = FlagClothVertices(c.sx, c.sy);
    // Two rows of 40 vertices: 0 to 39 are the lower edge and 40 to 79 the upper, each running
    // from the pole to the free end.
    ASSERT_EQ(cloth.size(), 80u);
    EXPECT_FLOAT_EQ(cloth[0].x, 0.0f);
    EXPECT_FLOAT_EQ(cloth[39].x, c.sx);
    EXPECT_FLOAT_EQ(cloth[0].y, c.bottom) << c.sx;
    EXPECT_FLOAT_EQ(cloth[40].y, c.top) << c.sx;
    // Row 0 is the lower edge at v = 1.
    EXPECT_FLOAT_EQ(cloth[0].v, 1.0f);
    EXPECT_FLOAT_EQ(cloth[40].v, 0.0f);
  }
  // The ripple weight: 0 at the pole, 255 at the free end, 28 a third of the way.
  std::vector<SFlagClothVertex> const cloth = FlagClothVertices(4.0f, 3.0f);
  EXPECT_EQ(cloth[0].color, 0u);
  // Column 13 of 39 is a third of the way. A straight ramp would give 85 there; 28 is 255 x (1/3)²
  // = 28.3 cut to a whole number, so the cloth near the pole hardly moves.
  EXPECT_EQ(cloth[13].color, 28u);
  EXPECT_EQ(cloth[39].color, 255u);
  EXPECT_EQ(cloth[79].color, 255u);

  std::vector<unsigned short> const indices = FlagClothIndices();
  // 40 columns make 39 quads of two triangles, 39 x 6 = 234 indices. The last quad is 78, 38, 39,
  // 39, 79, 78, which is why the list ends with 78.
  ASSERT_EQ(indices.size(), 234u);
  std::vector<unsigned short> const first(indices.begin(), indices.begin() + 6);
  EXPECT_EQ(first, (std::vector<unsigned short>{40, 0, 1, 1, 41, 40}));
  EXPECT_EQ(indices.back(), 78);
}

TEST(FlagRipple, AngleStaysInOneTurn)
{
  // The angle is the fraction of dt / factor in degrees: 0.1 / 9 = 0.0111 of a turn, cut to 4. A
  // negative quotient wraps upwards, so -0.25 becomes 270, and a factor of 0 answers 0. Where the
  // quotient is huge, degrees is -1 and only the range is checked.
  struct
  {
    float dt, factor;
    int degrees;
  } const cases[] = {
      {0.5f, 1.0f, 180},     {0.1f, 9.0f, 4},     {0.0f, 5.0f, 0},  {0.25f, -1.0f, 270},
      {1.0f, 0.0f, 0},       {3.0f, 1.0f, 0},     {0.1f, 1e-30f, -1}, {1e30f, 1e-30f, -1},
  };
  for (auto const& c : cases)
  {
    int const angle = FlagRippleAngle(c.dt, c.factor);
    EXPECT_GE(angle, 0) << c.dt << " / " << c.factor;
    EXPECT_LT(angle, 360) << c.dt << " / " << c.factor;
    if (c.degrees >= 0)
    {
      EXPECT_EQ(angle, c.degrees) << c.dt << " / " << c.factor;
    }
  }
}

TEST(MaskedShield, StatesChooseTheirTechnique)
{
  // States 2, 3 and 4 have a look of their own; the other listed ones, 5 included, fall back to
  // "tec0".
  struct
  {
    int state;
    char const* technique;
  } const cases[] = {{0, "tec0"}, {1, "tec0"}, {2, "down"}, {3, "over"}, {4, "disable"}, {5, "tec0"}};
  for (auto const& c : cases)
    EXPECT_STREQ(CMaskedSpriteType::TechniqueOf(c.state), c.technique) << c.state;
}

// A mod that extends or replaces the graphics folder: where the flag files are read and where
// index and atlas go.
class FlagAtlasMod : public ::testing::Test
{
protected:
  void SetUp() override
  {
    // The flag paths are relative, so the test moves into its own folder and must remember where
    // to return.
    m_Previous = fs::current_path();
    char pattern[] = "/tmp/flagatlasmodXXXXXX";
    m_Root = mkdtemp(pattern);
    fs::current_path(m_Root);
    ::setenv("XDG_DATA_HOME", (m_Root / "user").c_str(), 1);
    // The system is replaced after the working folder and XDG_DATA_HOME are changed, so whatever
    // it looks up from them belongs to this test.
    CSystem::Destroy();
    CSystem::SetInstance(new CMSWIN_DX_System);
    // BBB exists in the base folder and in the mod, AAA in the base folder alone. That difference
    // lets the tests tell a fallback from a replacement.
    for (char const* path : {"gfx/flags/AAA.tga", "gfx/flags/BBB.tga", "mod/m/gfx/flags/BBB.tga"})
    {
      fs::create_directories(fs::path(path).parent_path());
      std::ofstream(path) << "x";
    }
    CDirectorySettings::Init();
  }
  // The working folder is restored before the tree is deleted, so the process is never left
  // standing in a removed directory.
  void TearDown() override
  {
    CDirectorySettings::Deinit();
    CSystem::Destroy();
    fs::current_path(m_Previous);
    std::error_code error;
    fs::remove_all(m_Root, error);
  }
  static std::string FlagFile(char const* name)
  {
    // Separators are made uniform, so the tests compare which folder was chosen and not how it was
    // joined.
    std::string path = CFlagTexturemap::FlagFilePath(CString("gfx\\flags"), CString(name)).GetStdString();
    std::replace(path.begin(), path.end(), '\\', '/');
    return path;
  }

  fs::path m_Previous, m_Root;
};

TEST_F(FlagAtlasMod, ExtendingModGivesItsOwnFlagsAndItsOwnCache)
{
  CFlagTexturemap atlas(64, 64);
  EXPECT_EQ(FlagFile("BBB.tga"), "gfx/flags/BBB.tga");
  EXPECT_NE(atlas.GetIndexPath().GetStdString().find("/cache/base/map/flagfiles.txt"), std::string::npos)
      << atlas.GetIndexPath().GetStdString();

  // The temporary stream is closed at the end of the statement, so the mod file is complete when
  // LoadMod reads it.
  std::ofstream("mod/m.mod") << "name = \"M\"\nextend = \"gfx\"\n";
  ASSERT_TRUE(CDirectorySettings::AccessInstance()->LoadMod("m"));
  // BBB now comes from the mod, while AAA, which the mod lacks, still resolves to the base folder.
  // The atlas object was made before the mod was loaded, yet its paths follow the mod, so they are
  // worked out when asked for.
  EXPECT_EQ(FlagFile("BBB.tga"), "mod/m/gfx/flags/BBB.tga");
  EXPECT_EQ(FlagFile("AAA.tga"), "gfx/flags/AAA.tga");
  EXPECT_NE(atlas.GetIndexPath().GetStdString().find("/cache/mod/m/map/flagfiles.txt"), std::string::npos)
      << atlas.GetIndexPath().GetStdString();
  EXPECT_NE(atlas.GetAtlasPath().GetStdString().find("/cache/mod/m/map/flagfiles.dds"), std::string::npos);
}

TEST_F(FlagAtlasMod, ReplacingModReadsOnlyItsOwnFlags)
{
  std::ofstream("mod/m.mod") << "name = \"M\"\nreplace = \"gfx\"\n";
  ASSERT_TRUE(CDirectorySettings::AccessInstance()->LoadMod("m"));
  // The mod has no AAA file, but its folder is still the one named: a replaced folder has no
  // fallback to the base one.
  EXPECT_EQ(FlagFile("AAA.tga"), "mod/m/gfx/flags/AAA.tga");
  EXPECT_EQ(FlagFile("BBB.tga"), "mod/m/gfx/flags/BBB.tga");
}
