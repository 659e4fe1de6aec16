// The animated model format without a device: the text form's keys, the binary cache written
// and read back, caches refused whole, models refused for drawing, the cache's path rules,
// and the small-avatar repository's generated declarations and country textures.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/foundation/blob.h"
#include "engine/foundation/file.h"
#include "engine/foundation/log.h"
#include "engine/foundation/reader.h"
#include "engine/foundation/system.h"
#include "engine/foundation/textlexer.h"
#include "engine/frame/platformsystem.h"
#include "engine/graphics/mvlaobject.h"
#include "engine/graphics/mvlareader.h"
#include "engine/graphics/mvlatype.h"
#include "engine/graphics/smallavatarrepository.h"
#include "platform/win32/path.h"

namespace
{
namespace fs = std::filesystem;

// Collects the text of each line. The fixture makes a new one for each test, so a message found
// here was logged during that test.
class CRecordingLogger : public CLogger
{
public:
  void Log(int, CString const&, int, CString const& text) override { lines.push_back(text.GetStdString()); }
  bool Has(std::string const& part) const
  {
    for (std::string const& line : lines)
      if (line.find(part) != std::string::npos)
        return true;
    return false;
  }
  std::vector<std::string> lines;
};

// Two frames of one triangle; the first carries the locator "muzzle" as a translation.
std::string TwoFrameModel(std::string const& texture = "gfx\\anims\\unit.tga")
{
  // The second frame differs from the first in z and in the order of its indices, { 2 1 0 }. The
  // different order is what shows which frame's triangles the cache keeps. The locator matrix is
  // written row by row, with the translation 5, 6, 7 in the last row.
  return "mvla = {\n textureFile = \"" + texture +
         "\"\n speed = 10\n EffectStartFrame = 1\n"
         " frame = {\n  noOfTriangles = 1\n  indices = { 0 1 2 }\n"
         "  vertices = { 1 2 3 0 0 0 1 0.5 0.25  4 5 6 0 0 1 0 1 1  7 8 9 0 1 0 0 0 0 }\n"
         "  locatorname = \"muzzle\"\n  locatormatrix = { 1 0 0 0 0 1 0 0 0 0 1 0 5 6 7 1 }\n }\n"
         " frame = {\n  noOfTriangles = 1\n  indices = { 2 1 0 }\n"
         "  vertices = { 1 2 4 0 0 0 1 0.5 0.25  4 5 7 0 0 1 0 1 1  7 8 10 0 1 0 0 0 0 }\n"
         "  locatorname = \"muzzle\"\n  locatormatrix = { 1 0 0 0 0 1 0 0 0 0 1 0 5 6 8 1 }\n }\n}\n";
}

// A model of one frame with the given block body.
std::string OneFrame(std::string const& body)
{
  // The body goes in unchecked, so a test can leave out keys or give wrong ones.
  return "mvla = {\n speed = 10\n frame = {\n" + body + "\n }\n}\n";
}

void Save(std::string const& path, std::string const& bytes)
{
  // Binary mode keeps the bytes as they are. The unnamed stream closes at the end of the
  // statement, so the file can be read back as soon as the function returns.
  std::ofstream(path, std::ios::binary) << bytes;
}

std::string Load(std::string const& path)
{
  // A file that cannot be opened gives an empty string, which is why callers check the size before
  // they look at single bytes.
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

unsigned Word(std::string const& bytes, size_t at)
{
  // Reads 16 bits with the low byte first: 0x42 0x00 gives 66. The casts keep bytes of 0x80 and
  // above from turning negative. The range is not checked.
  return static_cast<unsigned char>(bytes[at]) | static_cast<unsigned char>(bytes[at + 1]) << 8;
}

// Compares all but the triangle indices, because the cache does not keep them for each frame.
// Tests that need the indices compare them separately.
void ExpectSameModel(CMvlaReader const& a, CMvlaReader const& b)
{
  EXPECT_EQ(a.GetTextureName(), b.GetTextureName());
  EXPECT_EQ(a.GetTimePerFrame(), b.GetTimePerFrame());
  EXPECT_EQ(a.GetEffectStartTime(), b.GetEffectStartTime());
  // A different number of frames ends the comparison here, before the loop can index past the end
  // of the shorter model.
  ASSERT_EQ(a.GetFrames().GetSize(), b.GetFrames().GetSize());
  for (int f = 0; f < a.GetFrames().GetSize(); ++f)
  {
    SCOPED_TRACE(f);
    CMvlaFrame const& x = *a.GetFrames()[f];
    CMvlaFrame const& y = *b.GetFrames()[f];
    EXPECT_EQ(x.GetVertices(), y.GetVertices());
    EXPECT_EQ(x.GetNoOfTriangles(), y.GetNoOfTriangles());
    EXPECT_EQ(x.GetLocators(), y.GetLocators());
  }
}
} // namespace

// Each test runs in a fresh folder that stands for the data folder: model paths are relative.
class MvlaFiles : public ::testing::Test
{
protected:
  static void SetUpTestSuite()
  {
    Windows::SetDataPath();  // once, before the tests move the working folder
    CSystem::SetInstance(new CMSWIN_DX_System);
  }
  static void TearDownTestSuite() { CSystem::Destroy(); }
  void SetUp() override
  {
    // Remembered because the working folder belongs to the whole process and has to be put back
    // after the test.
    m_Previous = fs::current_path();
    m_Folder = fs::temp_directory_path() / ("mvla_test_" + std::to_string(::getpid()));
    // Clears what an earlier run with the same process id may have left behind.
    fs::remove_all(m_Folder);
    fs::create_directories(m_Folder / "gfx" / "anims");
    fs::current_path(m_Folder);
    m_pLog = new CRecordingLogger();  // owned by the log from now on
    CLogger::SetInstance(m_pLog);
  }
  void TearDown() override
  {
    // The log gives up its recorder here, so m_pLog must not be used after this call.
    CLogger::SetInstance(nullptr);
    // The working folder is moved back first, so that the folder being removed is not the current
    // one.
    fs::current_path(m_Previous);
    fs::remove_all(m_Folder);
    // A repository installed by one test would otherwise still be there in the next.
    CSmallAvatarRepository::UninitialiseInstance();
  }
  fs::path m_Previous, m_Folder;
  CRecordingLogger* m_pLog = nullptr;
};

TEST_F(MvlaFiles, TheCacheReadsBackWhatTheTextGaveElementForElement)
{
  Save("unit.mvla", TwoFrameModel());
  CMvlaReader text;
  // There is no cache yet, so this load reads the text and leaves unit.mvlab beside it.
  ASSERT_TRUE(LoadMvlaModel(text, "unit.mvla"));
  ASSERT_TRUE(fs::exists("unit.mvlab")) << "the first text read writes the cache";
  ASSERT_EQ(text.GetFrames().GetSize(), 2);
  CMvlaFrame& first = *text.GetFrames()[0];
  EXPECT_EQ(first.GetNoOfVertices(), 3);
  ASSERT_TRUE(first.HasLocator("muzzle"));
  EXPECT_EQ(first.GetLocator("muzzle").GetTranslation(), CVector3<float>(5, 6, 7)) << "rows as written";

  CMvlaReader cached;
  // Reads the cache directly and not through LoadMvlaModel, so the result cannot come from the
  // text.
  ASSERT_TRUE(cached.ReadBinFile("unit.mvlab"));
  ExpectSameModel(text, cached);
  // The cache keeps the first frame's triangles for every frame.
  EXPECT_EQ(cached.GetFrames()[1]->GetIndices(), first.GetIndices());

  // A valid cache wins over a changed text.
  Save("unit.mvla", OneFrame("noOfTriangles = 0"));
  // The new text has a single frame, so a result of two frames can only come from the cache. An
  // edited model therefore shows no change while a valid cache lies beside it.
  CMvlaReader again;
  ASSERT_TRUE(LoadMvlaModel(again, "unit.mvla"));
  EXPECT_EQ(again.GetFrames().GetSize(), 2);
}

TEST_F(MvlaFiles, ABadCacheIsRefusedWholeAndWrittenAgainFromTheText)
{
  Save("unit.mvla", TwoFrameModel());
  {
    CMvlaReader reader;
    ASSERT_TRUE(LoadMvlaModel(reader, "unit.mvla"));
  }
  // The cache as written serves as the pattern: the bad files are made from it, and the rewritten
  // file has to match it byte for byte.
  std::string const good = Load("unit.mvlab");
  ASSERT_GT(good.size(), 40u);
  std::string wrongHeader = good;
  wrongHeader[8] = 5;  // 66, 1, 5
  std::string moreMatricesThanNames = good;
  // The first frame record follows the names: one name "muzzle" (2 + 6 + 1 bytes).
  size_t const names = 24 + Word(good, 22) + 1 + 2 * Word(good, 12);
  // The names begin after the 24-byte header, the texture name with its zero byte and the 16-bit
  // indices: 24 + 18 + 1 + 2 x 3 = 49. The name count takes 2 bytes and "muzzle" 9, which puts the
  // first frame record at 60.
  size_t const record = names + 2 + 9;
  // Confirms that the sum above really leads to the name count before a byte is changed by it.
  ASSERT_EQ(Word(good, names), 1u);
  // The record opens with its number of matrices. It now claims two while there is only one name.
  moreMatricesThanNames[record] = 2;
  struct
  {
    char const* name;
    std::string bytes;
  } const bad[] = {{"header 66 1 5", wrongHeader},
                   {"cut before its last frame", good.substr(0, good.size() - 5)},
                   {"cut inside the header", good.substr(0, 14)},
                   {"more matrices than names", moreMatricesThanNames}};
  for (auto const& c : bad)
  {
    SCOPED_TRACE(c.name);
    Save("unit.mvlab", c.bytes);
    CMvlaReader reader;
    EXPECT_FALSE(reader.ReadBinFile("unit.mvlab"));
    // The same reader is used for the next load, so a refused cache must leave no frames or
    // texture name behind in it.
    EXPECT_EQ(reader.GetFrames().GetSize(), 0) << "nothing read into the model";
    EXPECT_EQ(reader.GetTextureName(), CString());
    ASSERT_TRUE(LoadMvlaModel(reader, "unit.mvla"));
    EXPECT_EQ(reader.GetFrames().GetSize(), 2) << "read from the text";
    // Equal bytes also show that nothing of the refused file finds its way into the new one.
    EXPECT_EQ(Load("unit.mvlab"), good) << "and the cache written again";
  }
}

TEST_F(MvlaFiles, CacheLayoutWithoutLocatorsAndWithoutTexture)
{
  Save("bare.mvla", OneFrame("noOfTriangles = 1\n indices = { 0 1 2 }\n vertices = { 0 0 0 0 0 0 0 0 0 "
                             "1 0 0 0 0 0 0 0 0 0 1 0 0 0 0 0 0 0 }"));
  CMvlaReader reader;
  ASSERT_TRUE(LoadMvlaModel(reader, "bare.mvla"));
  std::string const bytes = Load("bare.mvlab");
  ASSERT_GE(bytes.size(), 24u);
  EXPECT_EQ(bytes.substr(0, 4), "MVLA");
  EXPECT_EQ(Word(bytes, 4), 66u);
  EXPECT_EQ(Word(bytes, 6), 1u);
  EXPECT_EQ(Word(bytes, 8), 4u);
  EXPECT_EQ(Word(bytes, 10), 1u) << "F";
  EXPECT_EQ(Word(bytes, 12), 3u) << "I";
  EXPECT_EQ(Word(bytes, 14), 1u) << "T";
  EXPECT_EQ(Word(bytes, 22), 0u) << "N = 0";
  EXPECT_EQ(bytes[24], '\0') << "and one zero byte";
  // The 24-byte header and the lone zero byte of the empty texture name make 25, and three 16-bit
  // indices add 6.
  size_t const names = 25 + 6;
  EXPECT_EQ(Word(bytes, names), 0u) << "L = 0";
  EXPECT_EQ(Word(bytes, names + 2), 0u) << "k = 0";
  // V counts floats and not vertices: 3 vertices of 9 numbers are 27. The three words from 31 to
  // 36 are followed by 27 x 4 bytes, so the file is 145 bytes long.
  EXPECT_EQ(Word(bytes, names + 4), 27u) << "V";
  EXPECT_EQ(bytes.size(), names + 6 + 27 * 4);
  CMvlaReader back;
  ASSERT_TRUE(back.ReadBinFile("bare.mvlab"));
  // A file without names or matrices is a valid cache, and reading it gives a frame with no
  // locators.
  EXPECT_TRUE(back.GetFrames()[0]->GetLocators().empty());
  EXPECT_EQ(back.GetTextureName(), CString());
}

TEST_F(MvlaFiles, LocatorKeysAndANestedBlockReadAsWritten)
{
  std::string const vertices = "vertices = { 0 0 0 0 0 0 0 0 0 1 0 0 0 0 0 0 0 0 0 1 0 0 0 0 0 0 0 }";
  // A matrix belongs to the name read last. The second one after "a" replaces the first, and "b"
  // starts an entry of its own.
  Save("flat.mvla", OneFrame("noOfTriangles = 1\n indices = { 0 1 2 }\n " + vertices +
                             "\n locatorname = \"a\"\n locatormatrix = { 1 0 0 0 0 1 0 0 0 0 1 0 1 1 1 1 }"
                             "\n locatormatrix = { 1 0 0 0 0 1 0 0 0 0 1 0 2 2 2 1 }"
                             "\n locatorname = \"b\"\n locatormatrix = { 1 0 0 0 0 1 0 0 0 0 1 0 3 3 3 1 }"));
  // The inner block fills the frame it stands in instead of starting a new model, so the keys
  // after it carry on with the same frame.
  Save("nested.mvla", OneFrame("noOfTriangles = 1\n mvla = {\n indices = { 0 1 2 }\n " + vertices +
                               "\n locatorname = \"a\"\n locatormatrix = { 1 0 0 0 0 1 0 0 0 0 1 0 1 1 1 1 }"
                               "\n locatormatrix = { 1 0 0 0 0 1 0 0 0 0 1 0 2 2 2 1 } }"
                               "\n locatorname = \"b\"\n locatormatrix = { 1 0 0 0 0 1 0 0 0 0 1 0 3 3 3 1 }"));
  CMvlaReader flat, nested;
  ASSERT_TRUE(LoadMvlaModel(flat, "flat.mvla", false));
  ASSERT_TRUE(LoadMvlaModel(nested, "nested.mvla", false));
  CMvlaFrame& frame = *flat.GetFrames()[0];
  ASSERT_EQ(frame.GetLocators().size(), 2u);
  EXPECT_EQ(frame.GetLocator("a").GetTranslation(), CVector3<float>(2, 2, 2)) << "the second matrix kept";
  EXPECT_EQ(frame.GetLocator("b").GetTranslation(), CVector3<float>(3, 3, 3));
  ExpectSameModel(flat, nested);
  // ExpectSameModel leaves the indices out, so they are compared here.
  EXPECT_EQ(flat.GetFrames()[0]->GetIndices(), nested.GetFrames()[0]->GetIndices());
}

TEST_F(MvlaFiles, ModelsThatCannotBeDrawnAreRefusedAndLogged)
{
  // Three vertices, so the valid indices are 0 to 2. In the cases below index 3 is the first one
  // too high, and two triangles would need six indices where three are given.
  std::string const three = "vertices = { 0 0 0 0 0 0 0 0 0 1 0 0 0 0 0 0 0 0 0 1 0 0 0 0 0 0 0 }";
  struct
  {
    char const* name;
    std::string text;
    char const* logged;
  } const cases[] = {
    {"frames of unequal vertex counts",
     "mvla = { speed = 1 frame = { noOfTriangles = 1 indices = { 0 1 2 } " + three +
       " } frame = { vertices = { 0 0 0 0 0 0 0 0 0 } } }",
     "vertices"},
    {"an index past the frame's end", OneFrame("noOfTriangles = 1 indices = { 0 1 3 } " + three), "index 3"},
    {"fewer indices than triangles", OneFrame("noOfTriangles = 2 indices = { 0 1 2 } " + three), "triangles"},
    {"no frames", "mvla = { speed = 1 }", "no frames"},
  };
  for (auto const& c : cases)
  {
    SCOPED_TRACE(c.name);
    // A valid cache wins over the text, so one left from an earlier case would hide the text under
    // test. The log is emptied for a like reason: a message has to come from this case.
    fs::remove("bad.mvlab");
    m_pLog->lines.clear();
    Save("bad.mvla", c.text);
    CMvlaReader reader;
    EXPECT_FALSE(LoadMvlaModel(reader, "bad.mvla"));
    // A refused model leaves the reader empty and not half filled.
    EXPECT_EQ(reader.GetFrames().GetSize(), 0);
    EXPECT_TRUE(m_pLog->Has("refused")) << "logged";
    EXPECT_TRUE(m_pLog->Has(c.logged));
  }
}

TEST_F(MvlaFiles, NoCacheForCountsAboveSixteenBitsNorOutsideTheDataFolder)
{
  // 7,282 vertices: 65,538 floats in one frame.
  std::string big = "mvla = { speed = 1 frame = { noOfTriangles = 1 indices = { 0 1 2 } vertices = { ";
  // 7,282 x 9 = 65,538 is just above the 65,535 that a 16-bit count can hold; one vertex less
  // would give 65,529 and fit. Cut to 16 bits, the count would be stored as 2.
  for (int i = 0; i < 7282 * 9; ++i)
    big += "0 ";
  big += "} } }";
  Save("big.mvla", big);
  CMvlaReader reader;
  ASSERT_TRUE(LoadMvlaModel(reader, "big.mvla"));
  EXPECT_FALSE(fs::exists("big.mvlab")) << "a truncated count would make a corrupt cache win";
  EXPECT_TRUE(m_pLog->Has("65535"));
  EXPECT_EQ(reader.GetFrames()[0]->GetNoOfVertices(), 7282) << "the text's model is used";

  // The folder has to exist, because the system walks through "inner" before it follows the "..".
  fs::create_directories("inner");
  Save("outside.mvla", TwoFrameModel());
  // Both paths lead back to a file inside the data folder. The ".." alone is enough to refuse the
  // cache, with either kind of slash.
  for (char const* path : {"inner/../outside.mvla", "inner\\..\\outside.mvla"})
  {
    CMvlaReader outside;
    EXPECT_TRUE(LoadMvlaModel(outside, path));
    // Asks for the cache outright, so the refusal is seen in the result and not only in the file
    // that is absent.
    EXPECT_FALSE(WriteMvlaCache(outside, path));
    EXPECT_FALSE(fs::exists("outside.mvlab")) << path;
  }
  // A full path gets no cache, even though it points into the current data folder.
  std::string const absolute = (m_Folder / "outside.mvla").string();
  CMvlaReader outside;
  EXPECT_TRUE(LoadMvlaModel(outside, absolute));
  EXPECT_FALSE(fs::exists("outside.mvlab"));

  // A cache that cannot be created is skipped: the model still loads.
  Save("locked.mvla", TwoFrameModel());
  // A folder with the cache's name makes it impossible to open a file there for writing.
  fs::create_directories("locked.mvlab");
  CMvlaReader locked;
  EXPECT_TRUE(LoadMvlaModel(locked, "locked.mvla"));
  EXPECT_EQ(locked.GetFrames().GetSize(), 2);
  EXPECT_TRUE(fs::is_directory("locked.mvlab"));
}

TEST_F(MvlaFiles, FramesWithOtherLocatorNamesGetNoCache)
{
  // Both frames have one locator each, so the counts agree and only the names differ. The file
  // stores its names once for the whole model, so frame 2's matrix would come back under "a".
  std::string const three = "vertices = { 0 0 0 0 0 0 0 0 0 1 0 0 0 0 0 0 0 0 0 1 0 0 0 0 0 0 0 }";
  Save("mixed.mvla", "mvla = { speed = 1 frame = { noOfTriangles = 1 indices = { 0 1 2 } " + three +
                       " locatorname = \"a\" locatormatrix = { 1 0 0 0 0 1 0 0 0 0 1 0 1 1 1 1 } }"
                       " frame = { " + three +
                       " locatorname = \"b\" locatormatrix = { 1 0 0 0 0 1 0 0 0 0 1 0 1 1 1 1 } } }");
  CMvlaReader reader;
  ASSERT_TRUE(LoadMvlaModel(reader, "mixed.mvla"));
  EXPECT_FALSE(fs::exists("mixed.mvlab")) << "the cache pairs matrices with the first frame's names";
}

TEST_F(MvlaFiles, TheColourMaskNameFollowsTheTextureName)
{
  // The first ".tga" becomes "_col" and then "or.tga" is added at the end. "unit.tga" turns into
  // "unit_col" and so "unit_color.tga". "flag.dds" has nothing to replace and only gets the
  // ending.
  EXPECT_EQ(CMvlaObject::ColorMaskName("unit.tga"), CString("unit_color.tga"));
  EXPECT_EQ(CMvlaObject::ColorMaskName("flag.dds"), CString("flag.ddsor.tga"));
  EXPECT_EQ(CMvlaObject::ColorMaskName("a.tga.tga"), CString("a_col.tgaor.tga")) << "only the first";
}

TEST_F(MvlaFiles, TheRepositoryDeclaresOneTypePerModelFileAndMapsCountryTextures)
{
  // The files hold a single letter and are no valid models. The declarations are made from the
  // file names alone.
  for (char const* file : {"hussar_walk.mvla", "hussar_idle.mvla", "bad\"name.mvla", "FRA.dds", "SWE.dds",
                           "notes.txt"})
    Save(std::string("gfx/anims/") + file, "x");
  // Names are written between quotes in the declarations. A quote or a line break inside one would
  // end or split the string, so such files are left out.
  Save("gfx/anims/line\nbreak.mvla", "x");
  CSmallAvatarRepository::SetInstance(new CSmallAvatarRepository());
  CSmallAvatarRepository* repository = CSmallAvatarRepository::AccessInstance();
  repository->ReadFromFolder("gfx\\anims\\", nullptr);
  ASSERT_NE(repository->GetDeclarations(), nullptr);
  CBlob const& blob = *repository->GetDeclarations();
  std::string const text(blob.GetData(), blob.GetSize());
  // The entries come sorted by name, idle before walk, although the walk file was saved first. The
  // two backslashes before each file are the folder's own closing one and the one added by the
  // declaration.
  EXPECT_EQ(text, "\nobjectTypes = {\n"
                  "\nanimatedType ={ \n\nname = \"hussar_idle\"\nxfile = \"gfx\\anims\\\\hussar_idle.mvla\"\n}\n"
                  "\nanimatedType ={ \n\nname = \"hussar_walk\"\nxfile = \"gfx\\anims\\\\hussar_walk.mvla\"\n}\n"
                  "\n}\n");
  EXPECT_TRUE(m_pLog->Has("bad\"name.mvla")) << "skipped and logged";
  EXPECT_TRUE(m_pLog->Has("line\nbreak.mvla"));

  // The folder comes without its closing backslash here, and the paths still have exactly one
  // before the file name.
  repository->ReadTexturesFromFolder("gfx\\anims", nullptr);
  EXPECT_EQ(repository->GetTextureForCountry("FRA"), CString("gfx\\anims\\FRA.dds"));
  EXPECT_EQ(repository->GetTextureForCountry("SWE"), CString("gfx\\anims\\SWE.dds"));
  EXPECT_EQ(repository->GetTextureForCountry("ENG"), CString());
  // FRA and SWE come from the folder, and the question about ENG added the third. Asking therefore
  // changes the map, and the count depends on the lookups made before it.
  EXPECT_EQ(repository->GetTextures().size(), 3u) << "an unknown name leaves an empty entry";
}

TEST_F(MvlaFiles, TheNullRepositoryStandsInAndASecondInstallDeletesTheFirst)
{
  Save("gfx/anims/hussar_walk.mvla", "x");
  Save("gfx/anims/FRA.dds", "x");
  CSmallAvatarRepository::UninitialiseInstance();
  CSmallAvatarRepository* null = CSmallAvatarRepository::AccessInstance();
  ASSERT_NE(dynamic_cast<CNullSmallAvatarRepository*>(null), nullptr);
  null->ReadFromFolder("gfx\\anims\\", nullptr);
  null->ReadTexturesFromFolder("gfx\\anims\\", nullptr);
  EXPECT_EQ(null->GetDeclarations(), nullptr);
  EXPECT_EQ(null->GetTextureForCountry("FRA"), CString());

  // Static because a local class cannot use an automatic variable of the function around it.
  static int deleted = 0;
  struct CCounted : CSmallAvatarRepository
  {
    ~CCounted() override { ++deleted; }
  };
  CSmallAvatarRepository::SetInstance(new CCounted());
  // Installing takes ownership: the first repository is deleted as the second replaces it. A
  // pointer obtained from AccessInstance earlier is no longer valid after that.
  CSmallAvatarRepository::SetInstance(new CCounted());
  EXPECT_EQ(deleted, 1);
  CSmallAvatarRepository::UninitialiseInstance();
  EXPECT_EQ(deleted, 2);
}
