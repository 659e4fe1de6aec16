// Country flags on a window over the generated world: the atlas built from the world's flag
// files and loaded again, the banners on the map, the interface shield, the unit-stack shield
// and the bitmap font's inline flags, read from frame and texture pixels.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "engine/foundation/blob.h"
#include "engine/foundation/file.h"
#include "engine/foundation/lexer.h"
#include "engine/foundation/log.h"
#include "engine/foundation/reader.h"
#include "engine/foundation/textlexer.h"
#include "engine/graphics/camera.h"
#include "engine/graphics/graphicsset.h"
#include "game/country/countrydatabase.h"
#include "game/country/countrytext.h"
#include "game/map/map.h"
#include "game/map/provincetemplate.h"
#include "game/map/stackunit.h"
#include "game/worldmap/flagatlas.h"
#include "game/worldmap/flagobject.h"
#include "game/worldmap/graphicalmap.h"
#include "game/worldmap/provinceinterface.h"
#include "game/worldmap/provinceobject.h"
#include "game/worldmap/qrvbitmapfont.h"
#include "game/worldmap/qrvcamera.h"
#include "game/worldmap/qrvgraphics.h"
#include "game/worldmap/shields.h"
#include "platform/d3d9/d3d9.h"
#include "platform/d3dxmath/d3dxmath.h"
#include "tests/engine/foundation/capturelogger.h"
#include "tests/game/worldmap/worldmapwindow.h"
#include "tools/gfxview/framepixels.h"

using namespace Windows;
namespace fs = std::filesystem;

namespace
{
// Shift 16 gives red, 8 green and 0 blue for a 0xAARRGGBB colour.
int Channel(unsigned int colour, int shift) { return static_cast<int>(colour >> shift & 0xFF); }
// Each channel is compared by itself and alpha is ignored, so a tolerance of 8 allows a difference
// of 8 in red, green and blue at once.
bool Near(unsigned int colour, unsigned int expected, int tolerance)
{
  for (int shift : {0, 8, 16})
    if (std::abs(Channel(colour, shift) - Channel(expected, shift)) > tolerance)
      return false;
  return true;
}
// The result is opaque and each channel is cut to a whole number. The factor must stay within 0 to
// 1: 200 x 1.5 = 300 would spill into the neighbouring channel.
unsigned int Scaled(unsigned int colour, float factor)
{
  unsigned int out = 0xFF000000u;
  for (int shift : {0, 8, 16})
    out |= static_cast<unsigned int>(static_cast<float>(Channel(colour, shift)) * factor) << shift;
  return out;
}
// Counts the lines that hold the text, at most one per line.
int Count(CCaptureLogger const& log, std::string const& text)
{
  int count = 0;
  for (auto const& line : log.m_Lines)
    count += line.second.find(text) != std::string::npos;
  return count;
}

// The colour in the middle of a 32-bit flag file (0xFFRRGGBB).
// The centre texel (0xFFRRGGBB) of an uncompressed 32-bit TGA; 0 when unreadable.
unsigned int TextureColour(std::string const& file, float s = 0.5f, float t = 0.5f)
{
  // Rows are taken in the order the file stores them, so t = 0 is the first stored row. Both s and
  // t should stay below 1: s = 1 would land on the first texel of the next row.
  std::ifstream in(file, std::ios::binary);
  std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // A TGA header is 18 bytes long; a shorter or unopened file has no size to read.
  if (bytes.size() < 18)
    return 0;
  // Width and height are 16-bit values with the low byte first.
  int const width = bytes[12] | bytes[13] << 8, height = bytes[14] | bytes[15] << 8;
  // The texels are taken to follow the header directly, with no image ID or colour map between. In
  // a 32 x 32 file the centre is texel 16 x 32 + 16 = 528, at byte 18 + 528 x 4 = 2130.
  std::size_t const at =
      18 + (static_cast<std::size_t>(t * static_cast<float>(height)) * width + static_cast<std::size_t>(s * static_cast<float>(width))) * 4;
  // Texels are stored blue, green, red, alpha. Alpha is forced to 0xFF, so a texel that was read
  // is never 0 and 0 can stand for failure, also when the position lies past the end of a cut-off
  // file.
  return at + 3 < bytes.size() ? 0xFF000000u | bytes[at + 2] << 16 | bytes[at + 1] << 8 | bytes[at] : 0;
}

// The flag file's texel at (s, t) of its width and height: where the atlas cell is read.
unsigned int FlagFileColour(std::string const& tag, float s = 0.5f, float t = 0.5f)
{
  // The path is relative, so the generated world's folder has to be the working folder.
  return TextureColour("gfx/flags/" + tag + ".tga", s, t);
}

// Every colour a flag file holds (0xFFRRGGBB).
std::set<unsigned int> FlagFileColours(std::string const& tag)
{
  // Samples a 32 x 32 grid at the texel centres, which reaches every texel of a flag of that size.
  // An unreadable file leaves a set holding just 0.
  std::set<unsigned int> colours;
  for (int y = 0; y < 32; ++y)
    for (int x = 0; x < 32; ++x)
      colours.insert(FlagFileColour(tag, (static_cast<float>(x) + 0.5f) / 32.0f, (static_cast<float>(y) + 0.5f) / 32.0f));
  return colours;
}

// The atlas texel (0xAARRGGBB) of a 32-bit atlas; 0 for another format.
unsigned int AtlasTexel(IDirect3DTexture9* texture, int x, int y)
{
  D3DSURFACE_DESC description{};
  texture->GetLevelDesc(0, &description);
  // The copy below takes four bytes a texel, which is right for this format and not for a
  // compressed one.
  if (description.Format != D3DFMT_A8R8G8B8)
    return 0;
  D3DLOCKED_RECT locked{};
  if (FAILED(texture->LockRect(0, &locked, nullptr, D3DLOCK_READONLY)))
    return 0;
  unsigned int texel = 0;
  // A row may take more bytes than its texels need, so rows are stepped by the pitch and not by
  // width x 4. The coordinates are not checked and must lie inside the texture.
  std::memcpy(&texel, static_cast<unsigned char const*>(locked.pBits) + y * locked.Pitch + x * 4, 4);
  texture->UnlockRect(0);
  return texel;
}

// The least a stack needs to show a shield: an army at rest, in no combat, with a country. It has
// no location, so the test places it on a province by hand.
class CStandingArmy : public TStackUnit
{
public:
  explicit CStandingArmy(CString tag) : m_Tag(tag) {}
  bool IsArmy() const override { return true; }
  bool IsNavy() const override { return false; }
  bool IsMoving() const override { return false; }
  bool IsRetreating() const override { return false; }
  bool InCombat() const override { return false; }
  bool IsAttacker() const override { return false; }
  CProvinceTemplate const* GetLocationTemplate() const override { return nullptr; }
  // The pointer leads into the object's own string and is good only while the army lives.
  char const* GetCountryLetters() const override { return m_Tag.GetCharPtr(); }

private:
  CString m_Tag;
};
} // namespace

// World, window and graphics are made once for the suite and shared by its tests. The atlas and
// the map are loaded by the first test that needs them and stay, so a test that changes shared
// files or objects has to put them back.
class FlagsOnScreen : public WorldMapWindowTest
{
protected:
  static void SetUpTestSuite()
  {
    // A failed ASSERT only leaves the function it stands in. The wrapper passes the failure on, so
    // the set-up does not go on without a world or a window.
    ASSERT_NO_FATAL_FAILURE(MakeWorld("/tmp/flagsguiXXXXXX"));
    ASSERT_NO_FATAL_FAILURE(OpenWindow("Flags test", true));
    CReader countries(new CTextLexer(CString("common/countries.txt")), "UNNAMED_SESSION");
    CCountryDataBase::AccessInstance()->InitFromFile(&countries);
    // The tests pick countries by fixed index, up to 13 as a starting point, so the generated
    // world must hold enough of them.
    ASSERT_GT(CCountryDataBase::AccessInstance()->GetNumberOfCountries(), 20);
    // The sample records: the banners' "StandardFlag", the shield "GFX_shield", the fonts.
    for (char const* file : {"interface/map.gfx", "interface/bitmapfonts.gfx"})
    {
      CReader reader(new CTextLexer(CString(file)), "UNNAMED_SESSION");
      sGraphics->Read(reader);
    }
    // Reading a record only describes the type; the two types the tests draw are then made ready
    // for the device.
    sGraphics->GetType(CString(CQRVGraphics::_StandardFlagType))->InitForDevice(*sGraphics);
    sGraphics->GetSpriteType(CString("GFX_shield"))->InitForDevice(*sGraphics);
    // The cache lies below the world's own temporary root, so a stored atlas from elsewhere cannot
    // be picked up.
    fs::create_directories(sRoot / "cache" / "flags");
    sGraphics->GetFlagTexturemap().SetCacheFolder(CString((sRoot / "cache" / "flags").string() + "/"));
  }
  static void TearDownTestSuite()
  {
    CloseWindow();
    CCountryDataBase::AccessInstance()->ReleaseCountries();
    CCountryDataBase::UninitialiseInstance();
    RemoveWorld();
  }
  // A built count of 0 means no atlas has been loaded yet. Later calls do nothing, which lets a
  // test run alone or after others.
  static void EnsureAtlas()
  {
    if (sGraphics->GetFlagTexturemap().GetBuiltCount() == 0)
      sGraphics->LoadFlagTextures();
  }
  // The atlas comes first, then the map if none is loaded. Callers wrap the call in
  // ASSERT_NO_FATAL_FAILURE, since a failed load here only returns from this function.
  static void EnsureMap()
  {
    EnsureAtlas();
    if (sGraphicalMap == nullptr)
    {
      ASSERT_NO_FATAL_FAILURE(LoadMap());
    }
  }
  static CCountryTag Country(int index) { return CCountryDataBase::AccessInstance()->IDToTag(index); }
  // The colour of the atlas cell of a country, at a point of the cell (0..1 each way).
  static unsigned int CellColour(int index, float s, float t)
  {
    // The cell's corner is a fraction of the whole atlas, so s and t are first scaled down to one
    // cell. For country 2 on a 16 x 16 grid and s = 0.5, (1/16 + 0.5/16) x 64 x 16 = 96, the
    // middle of the second 64-pixel cell.
    CFlagTexturemap const& atlas = sGraphics->GetFlagTexturemap();
    CVector2<float> const cell = atlas.GetFlag(index);
    CVector2<int> const grid = atlas.GetMatrixDimesions();
    return AtlasTexel(atlas.GetTexture(), static_cast<int>((cell.x + s / static_cast<float>(grid.x)) * 64.0f * grid.x),
                      static_cast<int>((cell.y + t / static_cast<float>(grid.y)) * 64.0f * grid.y));
  }
  // A land province well inside the map, for objects standing on it.
  static CProvinceInterface* InlandProvince(int skip)
  {
    for (CProvinceInterface* province : sGraphicalMap->GetProvinceManager().GetProvinces())
    {
      if (province == nullptr || province->GetTemplate() == nullptr || province->GetProvinceObject() == nullptr ||
          !province->GetProvinceObject()->IsLand())
        continue;
      CPixel const& centre = province->GetTemplate()->GetMeanPixel();
      // The skip count stands last in the condition, so it drops only for provinces that pass the
      // other checks: 0 picks the first of them and 3 the fourth.
      if (centre.x > 300 && centre.x < 1200 && centre.y > 250 && centre.y < 550 && skip-- == 0)
        return province;
    }
    // Reached when too few provinces qualify; the callers assert on it.
    return nullptr;
  }
  void DrawObjects(CQRVCamera& camera)
  {
    Draw(camera, CMapRenderingOptions::MODE_TERRAIN, true, CQRVGraphicalMap::OPTION_OBJECTS, 0.0);
  }
  // A point of an object's own space in the render space of the last frame.
  static CVector3<float> Placed(CMatrix4<float> const& m, float x, float y, float z)
  {
    // The point is a row vector multiplied from the left, with the translation in row 3. No w is
    // worked out, so this suits placement matrices and not a projection.
    return CVector3<float>(x * m.m[0][0] + y * m.m[1][0] + z * m.m[2][0] + m.m[3][0],
                           x * m.m[0][1] + y * m.m[1][1] + z * m.m[2][1] + m.m[3][1],
                           x * m.m[0][2] + y * m.m[1][2] + z * m.m[2][2] + m.m[3][2]);
  }
};

TEST_F(FlagsOnScreen, AtlasHoldsEveryFlagAndLoadsTheSecondTime)
{
  CCaptureLogger* log = new CCaptureLogger();
  CLogger::SetInstance(log);
  CFlagTexturemap& atlas = sGraphics->GetFlagTexturemap();
  int const n = CCountryDataBase::AccessInstance()->GetNumberOfCountries();
  // Run once on the freshly built atlas and once on the loaded one, so both ways must give the
  // same picture. The ASSERT inside only leaves the lambda, hence the wrapper at the calls.
  auto check = [&](char const* run) {
    ASSERT_NE(atlas.GetTexture(), nullptr) << run;
    CVector2<int> const grid = CFlagTexturemap::GridSize(n);
    EXPECT_EQ(atlas.GetMatrixDimesions().x, grid.x) << run;
    EXPECT_EQ(atlas.GetMatrixDimesions().y, grid.y) << run;
    D3DSURFACE_DESC description{};
    atlas.GetTexture()->GetLevelDesc(0, &description);
    EXPECT_EQ(static_cast<int>(description.Width), grid.x * 64) << run;
    EXPECT_EQ(static_cast<int>(description.Height), grid.y * 64) << run;
    // Country 1 in the top-left cell, every country in its own; the spare cells white.
    EXPECT_TRUE(Near(AtlasTexel(atlas.GetTexture(), 32, 20), FlagFileColour(Country(1).GetTag(), 0.5f, 20.0f / 64.0f), 2)) << run;
    // Starts at 1 because entry 0 has no flag file. The sample lies above the middle, at 0.3,
    // where a cell copied upside down would show the row at 0.7 instead.
    for (int k = 1; k < n; ++k)
      EXPECT_TRUE(Near(CellColour(k, 0.5f, 0.3f), FlagFileColour(Country(k).GetTag(), 0.5f, 0.3f), 2))
          << run << " " << Country(k).GetTag() << std::hex << " " << CellColour(k, 0.5f, 0.3f);
    // Country k sits in cell k - 1, so the flags fill cells 0 to n - 2 and the spare ones begin at
    // n - 1.
    for (int cell = n - 1; cell < grid.x * grid.y; ++cell)
      EXPECT_EQ(AtlasTexel(atlas.GetTexture(), (cell % grid.x) * 64 + 32, (cell / grid.x) * 64 + 32), 0xFFFFFFFFu)
          << run << " spare cell " << cell;
  };
  // This load has to meet an empty cache folder to be a rebuild. Tests run in the order they are
  // written, so this one stands before those that call EnsureAtlas.
  sGraphics->LoadFlagTextures();
  EXPECT_TRUE(atlas.WasRebuilt());
  // The progress text differs between building and loading, which gives a second sign of the way
  // taken.
  EXPECT_EQ(sGraphics->GetLastLoadText(), GetLocalisedText(CString("PROC_FLAGS")));
  ASSERT_NO_FATAL_FAILURE(check("built"));
  EXPECT_TRUE(fs::exists(sRoot / "cache" / "flags" / "flagfiles.dds"));
  std::ifstream index(sRoot / "cache" / "flags" / "flagfiles.txt");
  std::string names((std::istreambuf_iterator<char>(index)), std::istreambuf_iterator<char>());
  // Searching backwards from position 0 can only match at the very start, so this is a test for a
  // prefix. The names follow the database order, each with a space after it.
  EXPECT_EQ(names.rfind("REB.tga NAT.tga PIR.tga AAA.tga ", 0), 0u) << names;

  // Nothing changed since the first call, so the stored files are used.
  sGraphics->LoadFlagTextures();
  EXPECT_FALSE(atlas.WasRebuilt());
  EXPECT_EQ(sGraphics->GetLastLoadText(), GetLocalisedText(CString("LOAD_FLAGS")));
  ASSERT_NO_FATAL_FAILURE(check("loaded"));
  EXPECT_EQ(Count(*log, "Missing flag for "), 0);
  EXPECT_EQ(Count(*log, "Could not"), 0);
  CLogger::SetInstance(nullptr);
}

TEST_F(FlagsOnScreen, BrokenAndMissingFlagsAndAnUnwritableCache)
{
  CCaptureLogger* log = new CCaptureLogger();
  CLogger::SetInstance(log);
  std::string const broken = Country(5).GetTag(), missing = Country(6).GetTag();
  // Both originals are kept outside the flag folder, because the later tests read the same files
  // and need them back.
  fs::copy_file("gfx/flags/" + broken + ".tga", sRoot / "broken.tga");
  fs::copy_file("gfx/flags/" + missing + ".tga", sRoot / "missing.tga");
  // Truncated and replaced by text: the file exists and has a time, so the up-to-date check
  // accepts it, but it cannot be decoded.
  std::ofstream("gfx/flags/" + broken + ".tga", std::ios::trunc) << "not an image";
  fs::remove("gfx/flags/" + missing + ".tga");
  fs::create_directories(sRoot / "cache" / "broken");
  {
    // An atlas and a cache folder of its own, so the one shared through sGraphics keeps its sound
    // flags.
    CFlagTexturemap atlas(64, 64);
    atlas.SetCacheFolder(CString((sRoot / "cache" / "broken").string() + "/"));
    atlas.CreatTexturesFromDisc(CString("gfx\\flags"), CCountryDataBase::AccessInstance(), *sGraphics);
    EXPECT_TRUE(atlas.WasRebuilt());
    // An undecodable file and an absent one are reported in the same words, once each.
    EXPECT_EQ(Count(*log, "Missing flag for " + broken), 1);
    EXPECT_EQ(Count(*log, "Missing flag for " + missing), 1);
    CVector2<float> const cell = atlas.GetFlag(5);
    CVector2<int> const grid = atlas.GetMatrixDimesions();
    // Adding 32 to the corner gives the middle of the 64-pixel cell. The broken flag leaves its
    // cell white, like a spare one.
    EXPECT_EQ(AtlasTexel(atlas.GetTexture(), static_cast<int>(cell.x * 64.0f * grid.x) + 32,
                         static_cast<int>(cell.y * 64.0f * grid.y) + 32),
              0xFFFFFFFFu);
    // The undecodable file is older than the index: loaded next time; the missing one rebuilds
    // every start.
    EXPECT_TRUE(atlas.NeedsUpdade(CString("gfx\\flags")));
    fs::copy_file(sRoot / "missing.tga", "gfx/flags/" + missing + ".tga");
    // The copy carries the present time, which is later than the index and would itself ask for a
    // rebuild. Set to the index's time it counts as older, so what remains is the broken file, and
    // that alone does not rebuild.
    fs::last_write_time("gfx/flags/" + missing + ".tga", fs::last_write_time(sRoot / "cache" / "broken" / "flagfiles.txt"));
    EXPECT_FALSE(atlas.NeedsUpdade(CString("gfx\\flags")));
  }
  {
    // A cache folder that cannot be written: logged, the atlas in memory used.
    std::ofstream(sRoot / "cache" / "file") << "x";
    // The cache path runs through a regular file, so nothing can be created below it, whoever runs
    // the test.
    CFlagTexturemap atlas(64, 64);
    atlas.SetCacheFolder(CString((sRoot / "cache" / "file").string() + "/"));
    atlas.CreatTexturesFromDisc(CString("gfx\\flags"), CCountryDataBase::AccessInstance(), *sGraphics);
    EXPECT_NE(atlas.GetTexture(), nullptr);
    EXPECT_EQ(Count(*log, "Could not save the flag atlas"), 1);
    // The index is written only after the atlas was saved. The other way round, an index could
    // declare a missing or old atlas current.
    EXPECT_EQ(Count(*log, "Could not write the flag index"), 0) << "no index vouches for an atlas not saved";
    EXPECT_TRUE(Near(AtlasTexel(atlas.GetTexture(), 32, 20), FlagFileColour(Country(1).GetTag(), 0.5f, 20.0f / 64.0f), 2));
  }
  {
    // A rebuild over a sound atlas and index whose new atlas cannot be saved (as when the
    // start is cut short while saving it): the old index is gone, so the next start rebuilds
    // rather than take the old atlas for the new flags.
    fs::path const folder = sRoot / "cache" / "resaved";
    fs::create_directories(folder);
    CFlagTexturemap first(64, 64);
    first.SetCacheFolder(CString(folder.string() + "/"));
    first.CreatTexturesFromDisc(CString("gfx\\flags"), CCountryDataBase::AccessInstance(), *sGraphics);
    // The starting point must be sound, or the rebuild further down would prove nothing.
    ASSERT_FALSE(first.NeedsUpdade(CString("gfx\\flags")));
    // The atlas is saved by way of a file of this name; a directory in its place makes the save
    // fail while the folder itself stays writable.
    fs::create_directories(folder / "flagfiles.dds.tmp");
    std::string const changed = "gfx/flags/" + std::string(Country(1).GetTag()) + ".tga";
    fs::file_time_type const before = fs::last_write_time(changed);
    // Five seconds later than the index makes the flag newer, so the second atlas has to rebuild.
    fs::last_write_time(changed, fs::last_write_time(folder / "flagfiles.txt") + std::chrono::seconds(5));
    CFlagTexturemap second(64, 64);
    second.SetCacheFolder(CString(folder.string() + "/"));
    second.CreatTexturesFromDisc(CString("gfx\\flags"), CCountryDataBase::AccessInstance(), *sGraphics);
    // The log covers the whole test: one failure comes from the unwritable folder above and one
    // from here.
    EXPECT_EQ(Count(*log, "Could not save the flag atlas"), 2);
    EXPECT_FALSE(fs::exists(folder / "flagfiles.txt"));
    EXPECT_TRUE(second.WasRebuilt());
    EXPECT_TRUE(second.NeedsUpdade(CString("gfx\\flags")));
    fs::remove_all(folder / "flagfiles.dds.tmp");
    // The flag belongs to the shared world, so its old time is put back.
    fs::last_write_time(changed, before);
  }
  // Overwriting has to be allowed here because the broken file is still in place; the missing
  // flag's copy above had nothing to replace.
  fs::copy_file(sRoot / "broken.tga", "gfx/flags/" + broken + ".tga", fs::copy_options::overwrite_existing);
  CLogger::SetInstance(nullptr);
}

TEST_F(FlagsOnScreen, BannerShowsTheOwnersFlagAndRipplesAtTheFreeEnd)
{
  ASSERT_NO_FATAL_FAILURE(EnsureMap());
  sGraphicalMap->SetDisplayWindow(&m_Window);
  // The province is the first inland one. The stack shield's test takes the fourth, so the two do
  // not stand on each other.
  CProvinceInterface* province = InlandProvince(0);
  ASSERT_NE(province, nullptr);
  int const owner = 7;
  province->SetFlag(Country(owner), *sGraphicalMap);
  CFlagObject* flag = province->GetFlag();
  ASSERT_NE(flag, nullptr);
  EXPECT_EQ(flag->GetCountry().GetIndex(), owner);
  EXPECT_EQ(province->GetOwnerTag().GetIndex(), owner);
  // Setting it again replaces the banner.
  province->SetFlag(Country(owner), *sGraphicalMap);
  // The earlier pointer belongs to the replaced banner, so it is fetched again before any further
  // use.
  flag = province->GetFlag();
  EXPECT_EQ(sGraphicalMap->GetObjectSet().Get3dObjects().count(flag), 1u);

  // The sample record has no size: 4 x 3; a size block is read as x and y.
  auto* standard = dynamic_cast<CFlagType*>(sGraphics->GetType(CString(CQRVGraphics::_StandardFlagType)));
  ASSERT_NE(standard, nullptr);
  EXPECT_EQ(standard->GetSizeX(), 4.0f);
  EXPECT_EQ(standard->GetSizeY(), 3.0f);
  EXPECT_EQ(standard->GetVertexCount(), CFlagType::VERTICES);
  {
    // This type is only read and never drawn, so it is not made ready for the device. The blob is
    // declared before the reader and so outlives it.
    std::string const text = "objectTypes = { flagType = { name = \"SquareFlag\" size = { x = 2 y = 2 } } }\n";
    CBlob blob;
    blob.Append(text.data(), static_cast<unsigned long>(text.size()));
    CReader reader(new CTextLexer(new CMemoryFile(&blob, false, FILE_TYPE_TEXT)), "UNNAMED_SESSION");
    sGraphics->Read(reader);
    auto* square = dynamic_cast<CFlagType*>(sGraphics->GetType(CString("SquareFlag")));
    ASSERT_NE(square, nullptr);
    EXPECT_EQ(square->GetSizeX(), 2.0f);
    EXPECT_EQ(square->GetSizeY(), 2.0f);
  }

  // The time: unchanged by a step of 0, which moves the cursor.
  flag->AdvanceTime(0.0f);
  EXPECT_EQ(flag->GetAnimationTime(), 0.0f);
  // One step has been taken since the banner was made, and the cursor counts it although no time
  // passed.
  EXPECT_EQ(flag->GetFactorCursor(), 1);
  // The lower bound lies just below zero, so a factor may be zero or slightly negative.
  for (float factor : flag->GetFactors())
  {
    EXPECT_GE(factor, -0.01f);
    EXPECT_LT(factor, 9.98f);
  }

  CMapPoint const& city = province->GetTemplate()->GetCityPosition();
  CQRVCamera camera(*sGraphics);
  camera.SetHeight(40.0f);
  // The banner's cloth runs from 0 to 4 along x, so a focus two units along from the city brings
  // its middle near the centre of the view.
  camera.Set2dFocus(CVector2<float>(city.x + 2.0f, city.y + 1.0f));
  DrawObjects(camera);
  ASSERT_NE(sGraphicalMap->GetSetsDrawn() & 1u, 0u);
  // Read after drawing and kept as a copy; the later samples use it too, since the banner stays
  // where it is.
  CMatrix4<float> const placed = flag->GetAbsoluteMatrix();
  unsigned int const colour = FlagFileColour(Country(owner).GetTag());
  // Takes a point in the banner's own space, places it with the matrix and reads the frame's
  // colour there, a little in front of the cloth.
  auto sample = [&](float x, float y) { return ColourOf(Placed(placed, x, y, 0.01f)); };
  // Height 2.75 is halfway between the cloth's edges at 1.625 and 3.875. The two points lie at a
  // tenth and nine tenths of the width, where the ripple weight is about 3 and 206 of 255.
  unsigned int const nearPole = sample(0.4f, 2.75f), freeEnd = sample(3.6f, 2.75f);
  // Beside the pole the cloth is still, in the flag's colour as the effect shades it.
  EXPECT_TRUE(Near(nearPole, Scaled(colour, 0.85f), 10)) << std::hex << nearPole << " for " << colour;
  // The sum of three channels, started at white's 765 so that any pixel can lower it.
  int darkest = 3 * 255;
  // These heights lie below the cloth's lower edge at 1.625, so only the pole can be dark here.
  // The pole is thin, so a strip of x around 0 is searched instead of trusting one pixel.
  for (float y : {0.8f, 1.0f, 1.2f, 1.4f})
    for (float x = -0.05f; x < 0.15f; x += 0.01f)
    {
      unsigned int const pole = sample(x, y);
      darkest = std::min(darkest, Channel(pole, 16) + Channel(pole, 8) + Channel(pole, 0));
    }
  EXPECT_LT(darkest, 60) << "the black pole";
  Screenshot("flags-banner.xwd");

  float const before = flag->GetAnimationTime();
  // The clock is watched instead of counting steps, so the loop ends once half a unit of banner
  // time has passed, however much each step adds.
  while (flag->GetAnimationTime() < before + 0.5f)
    flag->AdvanceTime(0.1f);
  DrawObjects(camera);
  unsigned int const nearPoleLater = sample(0.4f, 2.75f), freeEndLater = sample(3.6f, 2.75f);
  // The same two points in a later frame: beside the pole every channel stays within 3, while at
  // the free end at least one must move by more.
  EXPECT_TRUE(Near(nearPoleLater, nearPole, 3)) << std::hex << nearPole << " " << nearPoleLater;
  EXPECT_FALSE(Near(freeEndLater, freeEnd, 3)) << std::hex << freeEnd << " " << freeEndLater;
}

TEST_F(FlagsOnScreen, ShieldCutsTheFlagByTheMaskInsideTheOverlay)
{
  ASSERT_NO_FATAL_FAILURE(EnsureAtlas());
  auto* type = dynamic_cast<CMaskedSpriteType*>(sGraphics->GetSpriteType(CString("GFX_shield")));
  ASSERT_NE(type, nullptr);
  EXPECT_EQ(type->GetMaskSize().x, 48);
  EXPECT_EQ(type->GetMaskSize().y, 40);
  EXPECT_EQ(type->GetTextureSize().x, 64);
  // The offset centres the mask on the texture: (64 - 48) / 2 = 8 across and (64 - 40) / 2 = 12
  // down.
  EXPECT_EQ(type->MaskOffset().x, 8);
  EXPECT_EQ(type->MaskOffset().y, 12);
  // Flag and overlay both count: a point is transparent only where neither shows. Texture point
  // (32, 32) less the offset (8, 12) is mask pixel (24, 20), the middle of 48 x 40, while (1, 1)
  // is kept by the overlay alone.
  struct
  {
    short x, y;
    bool transparent;
  } const points[] = {
      {32, 32, false},  // the mask's centre: the flag
      {4, 4, true},     // mask pixel (0, 0) is clear, so is the overlay there
      {60, 20, true},   // beside the mask: the overlay's clear inside
      {63, 20, false},  // beside the mask: the overlay's frame
      {1, 1, false},    // the frame's corner, mask (0, 0) clear
  };
  for (auto const& p : points)
    EXPECT_EQ(type->TransparenteAt(CVector2<short>(p.x, p.y), 0), p.transparent) << p.x << ", " << p.y;
  // The point less the shield's position is the place within the shield. (0, 50) misses, so the
  // left border does not count; (1, 63) hits in the last row; (64, 50) lies past the width of 64.
  EXPECT_FALSE(type->IntersectAt(CVector2<unsigned short>(100, 150), CVector2<short>(100, 100), 1.0f));
  EXPECT_TRUE(type->IntersectAt(CVector2<unsigned short>(101, 163), CVector2<short>(100, 100), 1.0f));
  EXPECT_FALSE(type->IntersectAt(CVector2<unsigned short>(164, 150), CVector2<short>(100, 100), 1.0f));

  CString text;
  auto* shield = dynamic_cast<CShieldObject*>(sGraphics->CreateVisible2dObj(CString("GFX_shield"), nullptr, false, text));
  ASSERT_NE(shield, nullptr);
  // No "SWE" among the generated countries: the no-country entry, cell 0.
  EXPECT_EQ(shield->GetCountry().GetIndex(), CCountryDataBase::AccessInstance()->GetTag("SWE").GetIndex());
  int const country = 9;
  // The custom value is the country's index, and setting it changes the flag the shield shows.
  shield->SetCustomValue(country);
  EXPECT_EQ(shield->GetCustomValue(), country);
  shield->Activate();
  shield->MoveTo(CPoint<int>(200, 100));
  // Draws the 2D objects alone on cleared black, so a pixel the shield leaves clear reads as
  // black.
  auto frame = [&]() {
    sGraphics->BeginScene(false);
    sGraphics->GetDevice()->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF000000u, 1.0f, 0);
    sGraphics->Render2dObjectsToScreen(false);
    sGraphics->EndScene();
  };
  // Coordinates count from the shield's corner; 200 and 100 must match the MoveTo above.
  auto pixel = [&](int x, int y) { return PixelAt(sGraphics->GetDevice(), CPoint<int>(kWidth, kHeight), CPoint<int>(200 + x, 100 + y)); };
  frame();
  EXPECT_TRUE(Near(pixel(32, 30), FlagFileColour(Country(country).GetTag()), 8)) << std::hex << pixel(32, 30);
  EXPECT_TRUE(Near(pixel(0, 30), 0xFFD2AA28u, 8)) << "the frame " << std::hex << pixel(0, 30);
  // Less the offset, this is mask pixel (1, 1): inside the mask's rectangle but cut away by its
  // shape.
  EXPECT_TRUE(Near(pixel(9, 13), 0xFF000000u, 8)) << "outside the mask's ellipse " << std::hex << pixel(9, 13);
  EXPECT_STREQ(type->GetLastTechnique(), "tec0");
  Screenshot("flags-shield.xwd");
  // The disabled look greys the flag.
  shield->SetState(4);
  // The look is chosen when drawing, so the technique and the pixels are read after a new frame.
  frame();
  EXPECT_STREQ(type->GetLastTechnique(), "disable");
  unsigned int const grey = pixel(32, 30);
  // Only red and blue are compared; in a grey they are equal, here up to 3 for rounding.
  EXPECT_LE(std::abs(Channel(grey, 16) - Channel(grey, 0)), 3) << std::hex << grey;
  // The graphics set is shared, and a shield left in it would still be there for the tests that
  // follow.
  sGraphics->Delete2dObject(shield, false);
}

TEST_F(FlagsOnScreen, StackShieldShowsOverTheUnitPoint)
{
  ASSERT_NO_FATAL_FAILURE(EnsureMap());
  CProvinceInterface* province = InlandProvince(3);
  ASSERT_NE(province, nullptr);
  CProvinceTemplate& place = *province->GetTemplate();
  int const country = 11;
  // A local object whose address goes into the province's stack, so it has to be taken out again
  // before the test ends.
  CStandingArmy army(Country(country).GetString());
  place.AddToStack(&army);
  auto* mapShield = dynamic_cast<CMapStackShield*>(place.GetShield(&army));
  ASSERT_NE(mapShield, nullptr) << "the map's template graphics made the shield";
  CShield3dObject* shield = mapShield->GetObject();
  // Shields are kept in the flag set, apart from the object set that holds the banners.
  EXPECT_EQ(sGraphicalMap->GetFlagSet().Get3dObjects().count(shield), 1u);
  EXPECT_EQ(shield->GetCountry().GetIndex(), country);
  EXPECT_TRUE(shield->HasRetreatTexture());

  CPixel const& unit = place.GetUnitPoint();
  CQRVCamera camera(*sGraphics);
  camera.SetHeight(40.0f);
  camera.Set2dFocus(CVector2<float>(static_cast<float>(unit.x), static_cast<float>(unit.y)));
  // Set by hand before the frame, so that finding it false afterwards proves a shield was drawn in
  // this very frame.
  gNoShieldsYetInThisFrame = true;
  DrawObjects(camera);
  EXPECT_FALSE(gNoShieldsYetInThisFrame) << "the first shield of the frame flushed";
  // The flag faces the camera: the view's rotation at the shield's position.
  CMatrix4<float> facing = shield->GetAbsoluteMatrix();
  CMatrix4<float> const& view = m_Window.GetCamera().GetViewMatrix();
  // Rows 0 to 2 come from the view and row 3, the position, stays the shield's own. The sample
  // point is then placed the way the turned flag is drawn.
  for (int row = 0; row < 3; ++row)
    for (int column = 0; column < 4; ++column)
      facing.m[row][column] = view.m[row][column];
  unsigned int const seen = ColourOf(Placed(facing, 0.0f, 0.5f, 0.0f));
  EXPECT_TRUE(Near(seen, FlagFileColour(Country(country).GetTag()), 8)) << std::hex << seen;
  Screenshot("flags-stack.xwd");

  // The retreat look, and the alpha test it switches on is given back.
  shield->SetSuperState(2);
  DrawObjects(camera);
  EXPECT_TRUE(shield->DrewRetreatLook());
  // Starts at 1, so a query that left it untouched would fail the check instead of passing it.
  DWORD alphaTest = 1;
  sGraphics->GetDevice()->GetRenderState(D3DRS_ALPHATESTENABLE, &alphaTest);
  EXPECT_EQ(alphaTest, 0u);
  place.RemoveFromStack(&army);
  // After the removal the pointer serves only as a key to look up and is not followed.
  EXPECT_EQ(sGraphicalMap->GetFlagSet().Get3dObjects().count(shield), 0u);
}

TEST_F(FlagsOnScreen, BitmapFontDrawsTheFlagInline)
{
  ASSERT_NO_FATAL_FAILURE(EnsureAtlas());
  auto* font = dynamic_cast<CQRVBitmapFont*>(sGraphics->GetFont(CString("Sample_BitmapFont")));
  ASSERT_NE(font, nullptr) << "every bitmap font is the game's";
  // The flag of a country none of whose colours the text itself draws, so that every pixel of
  // a flag colour is the flag's.
  std::set<unsigned int> textColours, colours;
  // Reads the current colour set by reference. While the set is empty no pixel matches, so the
  // first call of found only gathers the text's colours.
  auto onFlag = [&](unsigned int pixel) {
    return std::any_of(colours.begin(), colours.end(), [&](unsigned int colour) { return Near(pixel, colour, 8); });
  };
  auto found = [&](CString const& text) {
    IDirect3DDevice9* device = sGraphics->GetDevice();
    sGraphics->BeginScene(false);
    device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF000000u, 1.0f, 0);
    // The screen frame a text is drawn in: x right, y up, the origin at the centre.
    D3DXMATRIX identity, projection;
    D3DXMatrixIdentity(&identity);
    // One unit is one pixel. The depth range of -2 to 2 takes in text drawn at depth 0.
    D3DXMatrixOrthoLH(&projection, static_cast<float>(kWidth), static_cast<float>(kHeight), -2.0f, 2.0f);
    device->SetTransform(D3DTS_WORLD, &identity);
    device->SetTransform(D3DTS_VIEW, &identity);
    device->SetTransform(D3DTS_PROJECTION, &projection);
    // The text is flat and carries its own colours, so depth, lighting and the facing of its
    // triangles must not hide or shade it.
    device->SetRenderState(D3DRS_ZENABLE, 0);
    device->SetRenderState(D3DRS_LIGHTING, 0);
    device->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
    CVector2<int> screen(0, 0);
    font->RenderToScreen(text, FONT_FORMAT_CENTRE, GUI_CENTER, CRect<int>(), CVector2<int>(0, 0), screen);
    sGraphics->EndScene();
    std::vector<unsigned int> const frame = Frame();
    int hits = 0;
    // Only a block of 80 x 60 pixels round the centre is searched, where the centred text stands.
    for (int y = kHeight / 2 - 30; y < kHeight / 2 + 30; ++y)
      for (int x = kWidth / 2 - 40; x < kWidth / 2 + 40; ++x)
      {
        unsigned int const pixel = frame[static_cast<std::size_t>(y) * kWidth + x];
        hits += onFlag(pixel);
        // Black is the cleared background and not a colour of the text; alpha is left out of the
        // test.
        if ((pixel & 0xFFFFFFu) != 0)
          textColours.insert(pixel);
      }
    return hits;
  };
  // Has to run before the country is chosen: it fills textColours with what the plain text draws,
  // edge shades included.
  found(CString("x"));
  int country = 13;
  // Tries countries from 13 upwards and stops at the first whose flag shares no colour with the
  // text. If none does, colours still holds the last flag tried, so the assertion below fails
  // before an index past the end is used.
  for (int const n = CCountryDataBase::AccessInstance()->GetNumberOfCountries(); country < n; ++country)
  {
    colours = FlagFileColours(Country(country).GetTag());
    if (std::none_of(textColours.begin(), textColours.end(), onFlag))
      break;
  }
  ASSERT_FALSE(std::any_of(textColours.begin(), textColours.end(), onFlag)) << "a flag apart from the text's colours";
  // An "@" and the country's tag inside a text stand for its flag, which is drawn in the line
  // before the x.
  int const withFlag = found(CString("@") + Country(country).GetTag() + " x");
  Screenshot("flags-font.xwd");
  // 23 x 11 pixels, less those where the scaled flag blends two of its colours.
  EXPECT_GE(withFlag, 23 * 11 * 3 / 4);
  // Allows one more column and row than 23 x 11, for pixels that the edges only touch.
  EXPECT_LE(withFlag, 24 * 12);
  // The same colours are looked for without the flag, which shows the hits above came from the
  // flag and not from the letter.
  EXPECT_EQ(found(CString("x")), 0);
}

TEST_F(FlagsOnScreen, BitmapFontDrawsTheGoldIconAfterASum)
{
  auto* font = dynamic_cast<CQRVBitmapFont*>(sGraphics->GetFont(CString("Sample_BitmapFont")));
  ASSERT_NE(font, nullptr);
  unsigned int const gold = TextureColour("gfx/interface/icon_gold.tga");
  // TextureColour answers 0 for a file it cannot read, and black could not be told from the
  // background either.
  ASSERT_NE(gold, 0u);
  // The pixels of the coin's colour, and where they stand, for a text centred on the screen.
  auto drawn = [&](CString const& text, int& left) {
    IDirect3DDevice9* device = sGraphics->GetDevice();
    sGraphics->BeginScene(false);
    device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF000000u, 1.0f, 0);
    D3DXMATRIX identity, projection;
    D3DXMatrixIdentity(&identity);
    D3DXMatrixOrthoLH(&projection, static_cast<float>(kWidth), static_cast<float>(kHeight), -2.0f, 2.0f);
    device->SetTransform(D3DTS_WORLD, &identity);
    device->SetTransform(D3DTS_VIEW, &identity);
    device->SetTransform(D3DTS_PROJECTION, &projection);
    device->SetRenderState(D3DRS_ZENABLE, 0);
    device->SetRenderState(D3DRS_LIGHTING, 0);
    device->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
    CVector2<int> screen(0, 0);
    font->RenderToScreen(text, FONT_FORMAT_CENTRE, GUI_CENTER, CRect<int>(), CVector2<int>(0, 0), screen);
    sGraphics->EndScene();
    std::vector<unsigned int> const frame = Frame();
    int hits = 0;
    // Starts at the right border, so it stays there when no pixel matches and any hit lowers it.
    left = kWidth;
    for (int y = kHeight / 2 - 30; y < kHeight / 2 + 30; ++y)
      for (int x = kWidth / 2 - 60; x < kWidth / 2 + 60; ++x)
        if (Near(frame[static_cast<std::size_t>(y) * kWidth + x], gold, 8))
        {
          ++hits;
          left = std::min(left, x);
        }
    return hits;
  };
  int left = 0;
  // The byte 0xA4 in a text draws the coin. It stands last in the literal because a hex escape
  // would swallow any hex digit that followed it.
  int const coin = drawn(CString("12\xA4"), left);
  Screenshot("flags-gold.xwd");
  // A coin of about 15 pixels across, drawn after the digits (the right part of the text).
  EXPECT_GE(coin, 60);
  EXPECT_LE(coin, 15 * 15);
  // The whole text is centred, digits and coin together, so a coin after the digits begins near
  // the middle or to its right. One drawn first would begin further left.
  EXPECT_GT(left, kWidth / 2 - 10) << "after the digits";
  int none = 0;
  // The digits alone give no hit, so the coin's colour does not come from the font.
  EXPECT_EQ(drawn(CString("12"), none), 0);
}
