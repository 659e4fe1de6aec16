// Province objects on a real device: the game's type factory reads the two records, land
// meshes get two faces a pixel (32-bit indices on a large province) and are hit by a ray from
// above unless they are off screen, sea objects are never hit, and the records' absence is
// reported.
#include "game/worldmap/provinceobject.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "engine/foundation/blob.h"
#include "engine/foundation/exception.h"
#include "engine/foundation/lexer.h"
#include "engine/foundation/file.h"
#include "engine/foundation/textlexer.h"
#include "engine/foundation/reader.h"
#include "engine/foundation/system.h"
#include "engine/frame/graphicssettings.h"
#include "engine/frame/platformsystem.h"
#include "engine/graphics/graphicsprobe.h"
#include "engine/graphics/graphicsset.h"
#include "game/map/map.h"
#include "game/worldmap/qrvgraphics.h"
#include "game/worldmap/qrvmapcache.h"
#include "platform/d3d9/d3d9.h"
#include "platform/d3d9/prefs.h"
#include "platform/d3dxmesh/d3dxmesh.h"
#include "platform/shell/sdlbackend.h"
#include "platform/win32/window.h"
#include "tests/game/worldmap/mapfolder.h"

namespace
{
namespace fs = std::filesystem;
// The window and the graphics settings both take their size from here, so they stay equal.
constexpr int kWidth = 320, kHeight = 240;

class CWindowedSettings : public CGraphicsSettings
{
public:
  CWindowedSettings()
  {
    SetFullscreen(false);
    SetSize(CPoint<int>(kWidth, kHeight));
    _nMultisampling = 0;
  }
};

// Parses text from memory through the text lexer and reader. The blob is declared before the
// reader and so is destroyed after it, which matters because the memory file points at it.
void ReadText(CPersistent& object, std::string const& text)
{
  CBlob blob;
  blob.Append(text.data(), static_cast<unsigned long>(text.size()));
  CReader reader(new CTextLexer(new CMemoryFile(&blob, false, FILE_TYPE_TEXT)), "UNNAMED_SESSION");
  object.Read(reader);
}

// The faces and the index width of a mesh.
int Faces(CProvinceObject const& object) { return static_cast<int>(object.GetMesh()->GetNumFaces()); }
bool WideIndices(CProvinceObject const& object)
{
  Windows::IDirect3DIndexBuffer9* indices = nullptr;
  object.GetMesh()->GetIndexBuffer(&indices);
  Windows::D3DINDEXBUFFER_DESC desc{};
  indices->GetDesc(&desc);
  return desc.Format == Windows::D3DFMT_INDEX32;
}

// All pixels of one id in a map folder's id grid, relative to the first one.
CArray<CPixel> PixelsOf(std::vector<std::string> const& rows, char id, CPixel& position)
{
  // Rows are scanned top to bottom and left to right, and the first match becomes the origin. For
  // C that is (2, 3), with offsets (0, 0), (1, 0) and (2, 0). If the id is absent the result is
  // empty and position keeps its old value.
  CArray<CPixel> pixels;
  bool first = true;
  for (int y = 0; y < static_cast<int>(rows.size()); ++y)
    for (int x = 0; x < static_cast<int>(rows[0].size()); ++x)
      if (rows[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)] == id) {
        if (first)
          position = CPixel(x, y);
        first = false;
        pixels.Add(CPixel(x, y) - position);
      }
  return pixels;
}

// One window and one device serve every test of the suite, so whatever a test reads into the
// graphics is still there for the next.
class ProvinceObjects : public ::testing::Test
{
protected:
  static void SetUpTestSuite()
  {
    ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError();
    Halvik::Prefs::me().setDefaultsFilename(PROJECT_SOURCE_DIR "/platform/d3d9/defaults.plist");
    Halvik::InstallWindowBackend(&Backend());
    CSystem::SetInstance(new CMSWIN_DX_System);
    char pattern[] = "/tmp/provinceobjectXXXXXX";
    sFolder = mkdtemp(pattern);
    sPrevious = fs::current_path();
    fs::current_path(sFolder);
    sWindow = Windows::CreateWindowExA(0, "test", "Province objects", Windows::WS_VISIBLE, 0, 0, kWidth, kHeight,
                                       nullptr, nullptr, nullptr, nullptr);
    // The probe is a local that the settings know only by pointer. It is needed during Init and
    // unset right after, so no pointer to it survives this function.
    CD3dGraphicsProbe probe;
    CGraphicsSettings::SetProbe(&probe);
    sSettings = new CWindowedSettings();
    sSettings->Init();
    CGraphicsSettings::SetProbe(nullptr);
    sGraphics = new CQRVGraphics(sWindow, *sSettings);
  }
  // Releases in dependency order: the graphics go before the settings and window they were built
  // from, and the working directory is left before it is removed.
  static void TearDownTestSuite()
  {
    delete sGraphics;
    delete sSettings;
    Windows::DestroyWindow(sWindow);
    Halvik::InstallWindowBackend(nullptr);
    CSystem::Destroy();
    CLexer::DestroyTokens();
    fs::current_path(sPrevious);
    fs::remove_all(sFolder);
  }
  static Halvik::CSdlWindowBackend& Backend()
  {
    // A function-local static is built on first use and outlives the tests, so the installed
    // pointer stays valid until the teardown replaces it with null.
    static Halvik::CSdlWindowBackend backend{std::function<void(const SDL_Event&)>()};
    return backend;
  }
  // Reads the records once for the shared graphics. Each test that needs them calls this itself,
  // so it also works when run alone or in another order.
  static void ReadTypes()
  {
    if (sGraphics->GetType(CString("Provinces")) == nullptr) {
      ReadText(*sGraphics, "objectTypes = {\n  provinceType = { name = \"Provinces\" }\n"
                           "  provinceWaterType = { name = \"ProvinceWater\" }\n}\n");
      sGraphics->InitGraphics();
    }
  }
  static std::unique_ptr<CQRVMapCache> CacheOf(CMap const& map, CMapFolder const& folder)
  {
    fs::create_directories(folder.Root() / "cache");
    return std::make_unique<CQRVMapCache>(map, CString((folder.Root() / "cache" / "map.bin").string()));
  }

  static inline Windows::HWND sWindow = nullptr;
  static inline CWindowedSettings* sSettings = nullptr;
  static inline CQRVGraphics* sGraphics = nullptr;
  static inline fs::path sFolder, sPrevious;
};

std::vector<std::string> const Rows = {
    "OOOOOOOOOOOO", //
    "OOOOOOOIOOOO", //
    "OBBBBBOOOOOO", //
    "OBCCCBOOOOOO", //
    "OBBBBBOOOOOO", //
    "OOOOOOOOOOOO", //
};
}  // namespace

// First: before the records are read the start-up check refuses the interface files.
TEST_F(ProvinceObjects, AAMissingRecordIsReportedAndItsFactoryGivesNull)
{
  // GoogleTest runs the cases in the order they are defined unless told to shuffle. Once another
  // case has read the records, the shared graphics cannot show their absence any more.
  if (sGraphics->GetType(CString("Provinces")) != nullptr)
    GTEST_SKIP() << "the records were read by an earlier case";
  EXPECT_THROW(sGraphics->CheckMapTypes(), CFileException);
  CMapFolder folder("provinceobject-missing", Rows, " BCIO", 4);
  folder.Write();
  std::unique_ptr<CMap> map = folder.Load();
  std::unique_ptr<CQRVMapCache> cache = CacheOf(*map, folder);
  CGraphicsSet set;
  CPixel position;
  CArray<CPixel> const pixels = PixelsOf(Rows, 'C', position);
  EXPECT_EQ(sGraphics->CreateProvince(CString("Provinces"), set, pixels, position, *cache, 3, false), nullptr);
  EXPECT_EQ(sGraphics->CreateProvinceWater(CString("ProvinceWater"), set, CPixel(8, 4), 4), nullptr);
  // A factory that gives null must not leave a half-made object in the set either.
  EXPECT_TRUE(set.Get3dObjects().empty());
  ReadTypes();
  EXPECT_NO_THROW(sGraphics->CheckMapTypes());
}

TEST_F(ProvinceObjects, LandMeshesHaveTwoFacesAPixelAndSeaObjectsAreNeverHit)
{
  ReadTypes();
  CMapFolder folder("provinceobject-small", Rows, " BCIO", 4);
  folder.Write();
  std::unique_ptr<CMap> map = folder.Load();
  std::unique_ptr<CQRVMapCache> cache = CacheOf(*map, folder);
  CGraphicsSet set;
  // These counters are shared by all objects of a class, so the test compares with the values at
  // its start instead of with zero.
  int const land = CProvinceObject::_nNumber, sea = CProvinceWaterObject::_nNumber;

  CPixel position;
  CArray<CPixel> const inland = PixelsOf(Rows, 'C', position);
  CProvinceObject* c = sGraphics->CreateProvince(CString("Provinces"), set, inland, position, *cache, 2, false);
  ASSERT_NE(c, nullptr);
  ASSERT_NE(c->GetMesh(), nullptr);
  // Three pixels at two faces each make 6. With land all round, nothing is added at the edge.
  EXPECT_EQ(Faces(*c), 2 * 3);
  EXPECT_FALSE(WideIndices(*c));
  EXPECT_TRUE(c->IsLand());
  EXPECT_EQ(c->GetProvinceID(), 2);
  // The origin is the first pixel found by the scan, not the middle of the province.
  EXPECT_EQ(c->GetOrigo(), CPixel(2, 3));
  EXPECT_EQ(set.Get3dObjects().count(c), 1u);

  CArray<CPixel> const island = PixelsOf(Rows, 'I', position);
  CProvinceObject* i = sGraphics->CreateProvince(CString("Provinces"), set, island, position, *cache, 3, false);
  ASSERT_NE(i, nullptr);
  // A coast adds the ring of neighbouring pixels: 1 + 8 = 9 pixels, two faces each, make 18.
  EXPECT_EQ(Faces(*i), 18);

  CProvinceWaterObject* o = sGraphics->CreateProvinceWater(CString("ProvinceWater"), set, CPixel(9, 4), 4);
  ASSERT_NE(o, nullptr);
  EXPECT_FALSE(o->IsLand());
  // Pixel x becomes world x and pixel y becomes world z; the height of a sea object is 0.3.
  EXPECT_EQ(o->GetRelativeMatrix().GetTranslation(), CVector3<float>(9.0f, 0.3f, 4.0f));
  set.MaintainConstraints();
  CMatrix4<float> view;
  // The view holds the negated camera position, so the camera stands at (9.5, 50, 4.5), straight
  // above the middle of pixel (9, 4). The ray is aimed at the object, and the -1 below is still
  // the answer.
  view.SetTranslation(CVector3<float>(-9.5f, -50.0f, -4.5f));
  CVector3<float> hit;
  EXPECT_EQ(o->IntersectDistance(CVector2<float>(0, 0), view, CVector3<float>(0, -1, 0), hit, false), -1.0f);
  o->RenderPlain();  // the marker quad on the device, no crash without a frame's state

  EXPECT_EQ(CProvinceObject::_nNumber, land + 2);
  EXPECT_EQ(CProvinceWaterObject::_nNumber, sea + 1);
  // The set deletes its objects here, so c, i and o dangle from now on; only the counters may be
  // looked at afterwards.
  set.DeleteAndRemoveAll();
  EXPECT_EQ(CProvinceObject::_nNumber, land);
  EXPECT_EQ(CProvinceWaterObject::_nNumber, sea);
}

TEST_F(ProvinceObjects, ALargeProvinceTakes32BitIndicesAndIsHitAtItsCentreWhenOnScreen)
{
  ReadTypes();
  // 100 x 120 = 12,000 land pixels in a sea.
  CMapFolder folder("provinceobject-large", 140, 130, 3, 2, 2);
  // The 140 x 130 map leaves sea on all four sides of the rectangle, so its mesh gets a complete
  // coastal ring.
  folder.Fill(1, 20, 5, 120, 125);
  folder.Write();
  std::unique_ptr<CMap> map = folder.Load();
  std::unique_ptr<CQRVMapCache> cache = CacheOf(*map, folder);
  CArray<CPixel> pixels;
  CPixel const position(70, 65);
  // The loops must cover the same rectangle as Fill, x from 20 to 119 and y from 5 to 124. The
  // origin is a middle pixel this time, so offsets run from (-50, -60) to (49, 59).
  for (int y = 5; y < 125; ++y)
    for (int x = 20; x < 120; ++x)
      pixels.Add(CPixel(x, y) - position);
  CGraphicsSet set;
  CProvinceObject* p = sGraphics->CreateProvince(CString("Provinces"), set, pixels, position, *cache, 1, false);
  ASSERT_NE(p, nullptr);
  ASSERT_NE(p->GetMesh(), nullptr);
  // The ring adds two sides of 100, two of 120 and four corners: 12000 + 444 = 12444 pixels, or
  // 24888 faces.
  EXPECT_EQ(Faces(*p), 2 * (12000 + 2 * 100 + 2 * 120 + 4));
  EXPECT_TRUE(WideIndices(*p));
  set.MaintainConstraints();

  // From 50 above the centre straight down.
  CMatrix4<float> view;
  view.SetTranslation(CVector3<float>(-70.5f, -50.0f, -65.5f));
  CVector3<float> hit;
  float const distance = p->IntersectDistance(CVector2<float>(0, 0), view, CVector3<float>(0, -1, 0), hit, false);
  // The camera is 50 up and looks straight down, so the distance is what remains above the terrain
  // height of the centre pixel.
  EXPECT_NEAR(distance, 50.0f - cache->GetHeight(70, 65), 0.01f);
  // The hit is relative to the province's origin: 70.5 - 70 = 0.5, and likewise 65.5 - 65 in z.
  EXPECT_NEAR(hit.x, 0.5f, 0.01f);
  EXPECT_NEAR(hit.z, 0.5f, 0.01f);
  // The last visibility test said off screen: no hit however the ray runs.
  p->SetInFrustum(false);
  // This is the very ray that hit a moment ago, so only the frustum flag can have turned the
  // answer into -1.
  EXPECT_EQ(p->IntersectDistance(CVector2<float>(0, 0), view, CVector3<float>(0, -1, 0), hit, false), -1.0f);
  // Beside the province the ray meets nothing.
  p->SetInFrustum(true);
  // The flag is set again first, or it would cause the miss by itself. The camera is now at x =
  // 135, beyond the land that ends at 120 and the one-pixel ring around it.
  view.SetTranslation(CVector3<float>(-135.0f, -50.0f, -65.5f));
  EXPECT_EQ(p->IntersectDistance(CVector2<float>(0, 0), view, CVector3<float>(0, -1, 0), hit, false), -1.0f);
}
