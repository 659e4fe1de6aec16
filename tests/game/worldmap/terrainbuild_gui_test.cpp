// The terrain build on a real device, on maps the test writes: the quads' vertex and index
// containers are locked and read back. Land pixels give four vertices and six indices in their
// terrain's and their province's list, edges of terrains and province borders are marked,
// neighbour cut corners are filled, provinces spill into the quad beside, decoration and the
// surface off the map are placed, and two builds of one map agree byte for byte.
#include "game/worldmap/provincemanager.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/foundation/blob.h"
#include "engine/foundation/exception.h"
#include "engine/foundation/file.h"
#include "engine/foundation/lexer.h"
#include "engine/foundation/reader.h"
#include "engine/foundation/system.h"
#include "engine/foundation/textlexer.h"
#include "engine/frame/graphicssettings.h"
#include "engine/frame/platformsystem.h"
#include "engine/graphics/graphicsprobe.h"
#include "engine/graphics/graphicsset.h"
#include "game/map/loadworkers.h"
#include "game/map/map.h"
#include "game/map/provincetemplate.h"
#include "game/worldmap/borders.h"
#include "game/worldmap/provinceinterface.h"
#include "game/worldmap/provinceobject.h"
#include "game/worldmap/qrvcamera.h"
#include "game/worldmap/provincetexel.h"
#include "game/worldmap/qrvgraphics.h"
#include "game/worldmap/qrvmapcache.h"
#include "platform/d3d9/d3d9.h"
#include "platform/d3d9/prefs.h"
#include "platform/d3dxmath/d3dxmath.h"
#include "platform/d3dxmesh/d3dxmesh.h"
#include "platform/shell/sdlbackend.h"
#include "platform/win32/window.h"
#include "tests/game/worldmap/mapfolder.h"
#include "tests/privateuserfolder.h"

namespace
{
namespace fs = std::filesystem;
// The window in SetUpTestSuite and the size in CWindowedSettings both come from these two values,
// so change them together here and not at one of the places of use.
constexpr int kWidth = 320, kHeight = 240;

// The map cache folder of this process (the load writes the caches' stamp), never the
// developer's own.
SPrivateUserFolder const g_UserFolder("terrainbuild-user");

// Graphics settings for a small window without multisampling. The base's setters take the mode and
// the size; the sample count is written straight to the inherited field.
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

// Lets a persistent object read itself from a string, through the reader and text lexer that would
// otherwise read a file. The memory file is given the blob's address, so the blob is declared
// before the reader and outlives it.
void ReadText(CPersistent& object, std::string const& text)
{
  CBlob blob;
  blob.Append(text.data(), static_cast<unsigned long>(text.size()));
  CReader reader(new CTextLexer(new CMemoryFile(&blob, false, FILE_TYPE_TEXT)), "UNNAMED_SESSION");
  object.Read(reader);
}

// Plains carry a model on every pixel, hills a model of density 0.
std::string const DecoratedTerrains = "plains = { color = { 1 } objects = { rock = 1.0 } }\n"
                                      "hills = { color = { 2 } objects = { stone = 0 } }\n"
                                      "left_out = { color = { 255 } }\n"
                                      "ocean = { color = { 254 } is_water = yes }\n";

// A model of one triangle.
std::string const TriangleModel = "mvla = {\n\ttextureFile = \"rock.dds\"\n\tspeed = 10\n\tframes = 1\n"
                                  "\tframe = {\n\t\tnoOfTriangles = 1\n\t\tnoOfVertices = 3\n"
                                  "\t\tindices = { 0 1 2 }\n\t\tvertices = { 1 2 3 0 0 1 0 0.25 0.75\n"
                                  "\t\t\t0 0 1 0 0 1 0 1 0\n\t\t\t1 0 0 0 0 1 0 0 1 }\n\t}\n}\n";

// Writes the same one-triangle model under each name, into the folder where the build looks for
// decoration models. Call it before CreateMeshes. Each stream is a temporary that closes at the
// end of its statement, so the file is complete when the build reads it.
void WriteModels(CMapFolder const& folder, std::vector<std::string> const& names)
{
  fs::path const models = folder.Root() / "map" / "terrain" / "mapobjects";
  fs::create_directories(models);
  for (std::string const& name : names)
    std::ofstream(models / (name + ".mvla")) << TriangleModel;
}

// What one build holds; destroyed manager first, then the sets, the cache and the map.
struct SBuild
{
  // The manager is made from the map and the three sets and works with the cache, and the cache is
  // made from the map. Members are destroyed in reverse order of declaration, so one moved above
  // something it uses would outlive it.
  std::unique_ptr<CMap> map;
  std::unique_ptr<CQRVMapCache> cache;
  CGraphicsSet objects, arrows, meshes;
  std::unique_ptr<CProvinceManager> manager;
};

// Copies a container's whole vertex buffer out as elements of T. A container without a buffer,
// such as that of a quad with no terrain, gives an empty vector. The worker tests call it with
// uint8_t to compare raw bytes whatever the vertex type.
template <class T>
std::vector<T> VerticesOf(CPrimitivesContainer& container)
{
  std::vector<T> result;
  if (container.GetVertexBuffer() == nullptr)
    return result;
  Windows::D3DVERTEXBUFFER_DESC desc{};
  container.GetVertexBuffer()->GetDesc(&desc);
  // The count comes from the buffer's size in bytes and not from the container's own count, so the
  // tests also notice spare room: 30 land pixels give 120 vertices of 40 bytes, a buffer of 4,800
  // bytes. If the lock gives null, the elements keep their initial values.
  result.resize(desc.Size / sizeof(T));
  void* data = container.LockVertices();
  if (data != nullptr)
    std::memcpy(result.data(), data, result.size() * sizeof(T));
  container.UnlockVertices();
  return result;
}

// The indices and their width.
std::vector<uint32_t> IndicesOf(CPrimitivesContainer& container, bool* wide = nullptr)
{
  // Both widths are widened to 32 bits, so lists can be compared whatever their format. Without an
  // index buffer the function returns before it writes to wide, so callers preset that flag to the
  // opposite of what they expect.
  std::vector<uint32_t> result;
  if (container.GetIndexBuffer() == nullptr)
    return result;
  Windows::D3DINDEXBUFFER_DESC desc{};
  container.GetIndexBuffer()->GetDesc(&desc);
  bool const isWide = desc.Format == Windows::D3DFMT_INDEX32;
  if (wide != nullptr)
    *wide = isWide;
  void const* data = container.LockIndices();
  // The number of indices follows from the format: a buffer of 12 bytes holds six 16-bit indices
  // but three 32-bit ones.
  std::size_t const count = desc.Size / (isWide ? 4 : 2);
  for (std::size_t i = 0; data != nullptr && i < count; ++i)
    result.push_back(isWide ? static_cast<uint32_t const*>(data)[i] : static_cast<uint16_t const*>(data)[i]);
  container.UnlockIndices();
  return result;
}

// The first vertex of the group drawn for a pixel centre (quad-local), by its upper-left
// corner, or -1. Whole pixels and every cut but the upper left start at that corner.
int GroupAt(std::vector<SProvinceVertex> const& vertices, float x, float z)
{
  // Groups are four vertices long, so the search steps by four. The bound is written as v + 3 <
  // size because size - 3 would wrap round for an empty vector. Comparing floats for equality
  // works here since whole and half coordinates of this size are exact: pixel 3 in the quad
  // centred on 25 lies at -22, and its corner at -22.5.
  for (std::size_t v = 0; v + 3 < vertices.size(); v += 4)
    if (vertices[v].x == x - 0.5f && vertices[v].z == z - 0.5f)
      return static_cast<int>(v);
  return -1;
}

// The window, settings and graphics are shared by the tests of a suite because they are static;
// the map, cache and manager are made afresh by each test. Nothing a test does to the shared
// graphics is undone before the next one runs.
class TerrainBuild : public ::testing::Test
{
protected:
  // GoogleTest runs this once for each suite name. TerrainBuild and its alias QuadVisibility are
  // two names for one fixture class, so the setup runs again after the first suite's teardown, and
  // the static members have to bear being assigned twice.
  static void SetUpTestSuite()
  {
    ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError();
    Halvik::Prefs::me().setDefaultsFilename(PROJECT_SOURCE_DIR "/platform/d3d9/defaults.plist");
    Halvik::InstallWindowBackend(&Backend());
    CSystem::SetInstance(new CMSWIN_DX_System);
    // mkdtemp writes the final name into its argument, so the pattern has to be a writable array
    // and not a pointer to a literal.
    char pattern[] = "/tmp/terrainbuildXXXXXX";
    sFolder = mkdtemp(pattern);
    sPrevious = fs::current_path();
    // Relative paths now resolve inside the temporary folder. The old directory is kept in
    // sPrevious so that the teardown can go back to it.
    fs::current_path(sFolder);
    sWindow = Windows::CreateWindowExA(0, "test", "Terrain build", Windows::WS_VISIBLE, 0, 0, kWidth, kHeight, nullptr,
                                       nullptr, nullptr, nullptr);
    // The probe is a local whose address is handed to a static setter. It has to be registered
    // before Init, and the pointer is set back to null afterwards because the probe dies with this
    // function.
    CD3dGraphicsProbe probe;
    CGraphicsSettings::SetProbe(&probe);
    sSettings = new CWindowedSettings();
    sSettings->Init();
    CGraphicsSettings::SetProbe(nullptr);
    sGraphics = new CQRVGraphics(sWindow, *sSettings);
    // The two object types are read into the graphics before InitGraphics is called; keep that
    // order.
    ReadText(*sGraphics, "objectTypes = {\n  provinceType = { name = \"Provinces\" }\n"
                         "  provinceWaterType = { name = \"ProvinceWater\" }\n}\n");
    sGraphics->InitGraphics();
  }
  static void TearDownTestSuite()
  {
    // Teardown goes against the order of setup: the graphics were made from the settings and the
    // window, so they go first, and the window is destroyed while its backend is still installed.
    delete sGraphics;
    delete sSettings;
    Windows::DestroyWindow(sWindow);
    Halvik::InstallWindowBackend(nullptr);
    CSystem::Destroy();
    CLexer::DestroyTokens();
    // The process leaves the temporary folder before the folder is removed, so the current
    // directory stays a valid one for whatever runs next.
    fs::current_path(sPrevious);
    fs::remove_all(sFolder);
  }
  static Halvik::CSdlWindowBackend& Backend()
  {
    // A static local, made on the first call and destroyed at program exit, so the pointer given
    // to InstallWindowBackend stays valid through both suites. Its event callback is an empty
    // function.
    static Halvik::CSdlWindowBackend backend{std::function<void(const SDL_Event&)>()};
    return backend;
  }
  // The map of the folder, its cache and the provinces; the meshes too unless told not to.
  static std::unique_ptr<SBuild> Build(CMapFolder const& folder, bool meshes = true)
  {
    // The order of calls is fixed: the cache needs the map, PrepareBuild needs the cache,
    // CreateProvinces comes after it, and the meshes come last. With meshes false it stops after
    // CreateProvinces, for tests that take the next step themselves, be it to catch its exception
    // or to leave the terrain unbuilt.
    auto build = std::make_unique<SBuild>();
    build->map = folder.Load();
    fs::create_directories(folder.Root() / "cache");
    build->cache =
        std::make_unique<CQRVMapCache>(*build->map, CString((folder.Root() / "cache" / "map.bin").string()));
    build->manager =
        std::make_unique<CProvinceManager>(*sGraphics, *build->map, build->objects, build->arrows, build->meshes);
    build->manager->PrepareBuild(*build->cache);
    build->manager->CreateProvinces();
    if (meshes)
    {
      build->manager->CreateMeshes();
      // CreateMeshes alone leaves the quads' terrain unbuilt until they come into view. No camera
      // is used here, so the terrain of every quad is built by hand.
      for (int q = 0; q < build->manager->GetNumQuads(); ++q)
        build->manager->BuildQuadTerrain(q);
    }
    return build;
  }

  static inline Windows::HWND sWindow = nullptr;
  static inline CWindowedSettings* sSettings = nullptr;
  static inline CQRVGraphics* sGraphics = nullptr;
  static inline fs::path sFolder, sPrevious;
};

// Two land provinces side by side (A = 1, B = 2) in the sea (3); one hills pixel in A.
std::vector<std::string> const TwoProvinces = {
    "~~~~~~~~~~~~~~~~", //
    "~~~~~~~~~~~~~~~~", //
    "~~AAAAABBBBB~~~~", //
    "~~AAAAABBBBB~~~~", //
    "~~AAAAABBBBB~~~~", //
    "~~~~~~~~~~~~~~~~", //
    "~~~~~~~~~~~~~~~~", //
    "~~~~~~~~~~~~~~~~", //
    "~~~~~~~~~~~~~~~~", //
    "~~~~~~~~~~~~~~~~", //
};
} // namespace

// The low four bits each name a cut corner, and where several are set one wins: 2 over 8, 8 over 4
// and 1, and 4 over 1. So 8 | 4 | 1 gives NO_UPPER_RIGHT. The bits 0x10 and 0x20 concern a
// neighbour's cut and leave the pixel itself whole.
TEST(PixelType, CutCornerFlagsChooseOneCornerByPriority)
{
  struct SCase
  {
    unsigned int flags;
    STerrainPoint::PIXEL_TYPE type;
  };
  SCase const cases[] = {
      {0, STerrainPoint::WHOLE},
      {0x10, STerrainPoint::WHOLE},
      {0x20, STerrainPoint::WHOLE},
      {1, STerrainPoint::NO_LOWER_RIGHT},
      {4, STerrainPoint::NO_LOWER_LEFT},
      {4 | 1, STerrainPoint::NO_LOWER_LEFT},
      {8 | 4 | 1, STerrainPoint::NO_UPPER_RIGHT},
      {2 | 8, STerrainPoint::NO_UPPER_LEFT},
      {2 | 0x10, STerrainPoint::NO_UPPER_LEFT},
  };
  for (SCase const& c : cases)
    EXPECT_EQ(PixelTypeOf(c.flags), c.type) << "flags " << c.flags;
}

TEST_F(TerrainBuild, LandPixelsGiveFourVerticesAndSixIndicesInTheirListsWithEdgesAndBorders)
{
  // A letter's place in the legend is its province id: A is 1, B is 2 and ~ is 3. Both provinces
  // are 5 x 3 pixels, 30 land pixels in all.
  CMapFolder folder("terrainbuild-two", TwoProvinces, " AB~", 3);
  // One pixel of A becomes hills, which leaves 29 plains pixels and puts a terrain edge between it
  // and its neighbours.
  folder.SetTerrain(4, 3, CMapFolder::HILLS);
  folder.Write();
  std::unique_ptr<SBuild> build = Build(folder);
  CProvinceManager& manager = *build->manager;
  ASSERT_EQ(manager.GetNumQuads(), 1);
  SProvincesQuad& quad = manager.AccessQuad(0);

  std::vector<SProvinceVertex> const vertices = VerticesOf<SProvinceVertex>(quad.vertices);
  EXPECT_EQ(vertices.size(), 4u * 30u) << "four 40-byte vertices a land pixel";
  ASSERT_EQ(manager.GetNumTerrains(), 4);
  EXPECT_EQ(IndicesOf(*quad.terrainIndices[0]).size(), 6u * 29u) << "plains";
  // Starts as true so that the check for false shows that IndicesOf found a buffer and set the
  // flag.
  bool wide = true;
  EXPECT_EQ(IndicesOf(*quad.terrainIndices[1], &wide).size(), 6u) << "hills";
  EXPECT_FALSE(wide) << "a small quad's terrain lists are 16-bit";
  ASSERT_EQ(quad.provinces.size(), 3u) << "A, B and the sea have their origin here";
  // The ids run parallel to quad.provinces. The sea's slot holds 0 in place of its id 3, which
  // marks it as a province without land to draw.
  EXPECT_EQ(quad.provinceIds, (std::vector<int>{1, 2, 0}));
  for (int j = 0; j < 2; ++j)
  {
    std::vector<uint32_t> const indices = IndicesOf(*quad.provinceIndices[static_cast<std::size_t>(j)], &wide);
    EXPECT_EQ(indices.size(), 6u * 15u) << "province " << j + 1;
    EXPECT_FALSE(wide);
    // An index list draws vertices from the quad's shared buffer, so the test follows each index
    // to its vertex: one index pointing into the other province's group would show the wrong
    // texel.
    for (uint32_t index : indices)
      ASSERT_EQ(vertices[index].u1, ProvinceTexel(j + 1).x) << "province " << j + 1 << " draws its own texel";
  }

  // Pixel (3, 3) of A: its right neighbour is hills. Quad centre (25, 25).
  int const left = GroupAt(vertices, 3 - 25, 3 - 25);
  // This has to be an ASSERT: a result of -1 cast to size_t would index far past the end of the
  // vector.
  ASSERT_GE(left, 0);
  SProvinceVertex const& corner = vertices[static_cast<std::size_t>(left)];
  // The atlas has columns a quarter wide, so mask 1 gives u0 = 1 x 0.25.
  EXPECT_EQ(corner.u0, 0.25f) << "edge mask 1: atlas column 1";
  EXPECT_EQ(corner.v0, 0.25f) << "row 0, upper corner at the high v";
  // The group's first vertex is the corner shared with the pixel up and to the left, and it takes
  // that pixel's height: pixel (3, 3) reads the height at (2, 2).
  EXPECT_EQ(corner.y, build->cache->GetHeight(2, 2));
  CVector2<float> const texel = ProvinceTexel(1);
  EXPECT_EQ(corner.u1, texel.x);
  EXPECT_EQ(corner.v1, texel.y);
  // Pixel (6, 3) of A beside plains of B: no edge.
  int const beside = GroupAt(vertices, 6 - 25, 3 - 25);
  ASSERT_GE(beside, 0);
  // Without an edge the mask is 0 and u0 = 0 x 0.25, while the row, and with it v0, is the same as
  // above. Only a change of terrain counts as an edge here, not a change of province.
  EXPECT_EQ(vertices[static_cast<std::size_t>(beside)].u0, 0.0f);
  EXPECT_EQ(vertices[static_cast<std::size_t>(beside)].v0, 0.25f);

  // Border pixels: those of A and B that touch the other, never those that touch only sea.
  std::set<std::pair<int, int>> border;
  for (uint32_t index : IndicesOf(quad.borderIndices))
  {
    // Rounding the index down to a multiple of four gives the first vertex of its group: index 27
    // leads to vertex 24. That corner lies half a pixel before the centre, so x = -19.5 becomes
    // -19, and adding the quad's centre of 25 gives pixel 6. The set folds a group's six indices
    // into one entry.
    SProvinceVertex const& v = vertices[index / 4 * 4];
    border.insert({static_cast<int>(v.x + 0.5f) + 25, static_cast<int>(v.z + 0.5f) + 25});
  }
  // A covers columns 2 to 6 and B columns 7 to 11, so the last column of one and the first of the
  // other make the border. The outer rows and columns touch only the sea and must stay out.
  std::set<std::pair<int, int>> const expected = {{6, 2}, {6, 3}, {6, 4}, {7, 2}, {7, 3}, {7, 4}};
  EXPECT_EQ(border, expected);

  // Both provinces touch the sea: their templates are coastal, as is the sea.
  EXPECT_TRUE(build->map->GetProvinceTemplate(1)->IsCoastalLand());
  std::vector<SShoreVertex> const shore = VerticesOf<SShoreVertex>(quad.beach);
  EXPECT_FALSE(shore.empty());
  EXPECT_EQ(manager.GetBeachManager()->GetWaves(0).empty(), false);
}

TEST_F(TerrainBuild, NeighbourCutCornersAreFilledInThePixelsOwnTerrain)
{
  // A and B meet on a diagonal, which the cache cuts.
  std::vector<std::string> const rows = {
      "~~~~~~~~~~~~~~~~", //
      "~~~~~~~~~~~~~~~~", //
      "~~AAAAABBBBB~~~~", //
      "~~AAAABBBBBB~~~~", //
      "~~AAABBBBBBB~~~~", //
      "~~AABBBBBBBB~~~~", //
      "~~~~~~~~~~~~~~~~", //
      "~~~~~~~~~~~~~~~~", //
  };
  CMapFolder folder("terrainbuild-diagonal", rows, " AB~", 3);
  folder.Write();
  std::unique_ptr<SBuild> build = Build(folder);
  SProvincesQuad& quad = build->manager->AccessQuad(0);
  std::vector<SProvinceVertex> const vertices = VerticesOf<SProvinceVertex>(quad.vertices);
  CQRVMapCache const& cache = *build->cache;
  int checked = 0;
  // Covers the land rows 2 to 5 and the land columns 2 to 11; everything outside them is sea.
  for (int y = 2; y < 6; ++y)
    for (int x = 2; x < 12; ++x)
    {
      // The low four bits are the pixel's own cut corners and 0x30 the two bits for a cut
      // neighbour on either side. Pixels that are cut themselves, or have no cut neighbour, are
      // not what this test is about.
      unsigned int const f = cache.GetFlags(x, y);
      if ((f & 0x0F) != 0 || (f & 0x30) == 0)
        continue;
      // Drawn whole, and the neighbour's cut corner gets one more group in this pixel's colour.
      int const dx = (f & CQRVMapCache::RIGHT_NEIGHBOUR_CUT) ? 1 : -1;
      int const own = GroupAt(vertices, static_cast<float>(x - 25), static_cast<float>(y - 25));
      ASSERT_GE(own, 0) << x << ", " << y;
      // The third and fourth vertices of a whole pixel's group differ in z; that is how the test
      // tells a whole pixel from a cut one.
      EXPECT_NE(vertices[static_cast<std::size_t>(own) + 2].z, vertices[static_cast<std::size_t>(own) + 3].z)
          << "whole at " << x << ", " << y;
      std::set<float> texels;
      int groups = 0;
      for (std::size_t v = 0; v + 3 < vertices.size(); v += 4)
      {
        // A filling need not start at its pixel's upper-left corner, so GroupAt can't be relied on
        // to find it. The mean of a group's first three vertices serves instead: three different
        // corners of a unit square average to a point 1/6 from its centre on both axes, well
        // inside the half-pixel bounds tested below.
        float const cx = (vertices[v].x + vertices[v + 1].x + vertices[v + 2].x) / 3.0f;
        float const cz = (vertices[v].z + vertices[v + 1].z + vertices[v + 2].z) / 3.0f;
        if (cx > x + dx - 25.5f && cx < x + dx - 24.5f && cz > y - 25.5f && cz < y - 24.5f)
        {
          ++groups;
          texels.insert(vertices[v].u1);
        }
      }
      // A set of two texels shows that both provinces are drawn in the neighbour's pixel; the
      // count of groups then rules out a filling added twice, which the set would hide.
      EXPECT_EQ(texels, (std::set<float>{ProvinceTexel(build->map->GetProvinceID(x, y)).x,
                                         ProvinceTexel(build->map->GetProvinceID(x + dx, y)).x}))
          << "the neighbour's own cut pixel and the filling in this pixel's province";
      EXPECT_EQ(groups, 2) << "the neighbour's cut pixel and the filling at " << x + dx << ", " << y;
      ++checked;
    }
  // Without this the test would pass on a cache that cuts nothing, as the loop would then skip
  // each pixel.
  EXPECT_GT(checked, 0) << "the diagonal gives neighbour cuts";
}

TEST_F(TerrainBuild, ProvincesSpillIntoTheQuadBesideOnlyPastTwentyPixels)
{
  // 200 x 60: quads 5 x 2. A (origin in quad 1) reaches 21 pixels left of quad 1 and right of
  // it; B (origin in quad 2) reaches exactly 20 past both sides.
  CMapFolder folder("terrainbuild-spill", 200, 60, 4, 3, 3);
  // The right and bottom bounds are exclusive: A covers x 29 to 120 and y 5 to 14, 92 x 10 pixels.
  // Quad 1 spans x 50 to 99, so A reaches 21 pixels past it on both sides. B covers x 80 to 169
  // around quad 2's 100 to 149, which is 20 on both sides and just too little.
  folder.Fill(1, 29, 5, 121, 15);
  folder.Fill(2, 80, 20, 170, 31);
  folder.SetTerrainText(DecoratedTerrains);
  folder.Write();
  WriteModels(folder, {"rock", "stone"});
  std::unique_ptr<SBuild> build = Build(folder);
  CProvinceManager& manager = *build->manager;
  ASSERT_EQ(manager.GetQuadsX(), 5);
  ASSERT_EQ(manager.GetQuadsY(), 2);
  // A quad lists the quads whose provinces reach into it, not the ones its own provinces reach. A
  // starts in quad 1, so quads 0 and 2 name quad 1, and B's spill appears nowhere.
  for (int q = 0; q < manager.GetNumQuads(); ++q)
  {
    std::vector<int> const expected = q == 0 || q == 2 ? std::vector<int>{1} : std::vector<int>{};
    EXPECT_EQ(manager.GetQuad(q).neighbourQuads, expected) << "quad " << q;
  }
  // Quad 0 holds no origin: its matrix and decoration, but no terrain.
  SProvincesQuad& empty = manager.AccessQuad(0);
  EXPECT_TRUE(empty.provinces.empty());
  EXPECT_EQ(empty.vertices.GetVertexBuffer(), nullptr);
  // Row 3 of the matrix is the translation, here the quad's centre. Quads are 50 pixels wide, so
  // quad 0 is centred on 25; quad 7 is column 2 of row 1, centred on 2 x 50 + 25 = 125 and 50 + 25
  // = 75.
  EXPECT_EQ(empty.absoluteWorld.m[3][0], 25.0f);
  EXPECT_EQ(empty.absoluteWorld.m[3][2], 25.0f);
  EXPECT_EQ(manager.GetQuad(7).absoluteWorld.m[3][0], 125.0f);
  EXPECT_EQ(manager.GetQuad(7).absoluteWorld.m[3][2], 75.0f);
  // Decoration goes to the quad its pixel lies in, unlike terrain, which goes to the quad of the
  // province's origin. A's columns 29 to 49 lie in quad 0, 21 of them in 10 rows, with a rock on
  // each pixel.
  EXPECT_EQ(empty.mapObjects.size(), 21u * 10u) << "A's plains pixels in quad 0";
  // A is meshed whole in quad 1.
  EXPECT_EQ(VerticesOf<SProvinceVertex>(manager.AccessQuad(1).vertices).size(), 4u * 92u * 10u);
}

TEST_F(TerrainBuild, DecorationStandsOnEveryEligiblePixelAndTheSurfaceOffTheMapIsOneLayer)
{
  CMapFolder folder("terrainbuild-decoration", TwoProvinces, " AB~", 3);
  folder.SetTerrainText(DecoratedTerrains);
  for (int x = 8; x < 12; ++x)
    folder.SetTerrain(x, 4, CMapFolder::HILLS); // density 0
  // The pixel stays plains land, so the river alone keeps the rock off it.
  folder.SetRiver(3, 3, 99);                    // a river pixel
  for (int y = 6; y < 10; ++y)
    for (int x = 12; x < 16; ++x)
      folder.SetTerrain(x, y, CMapFolder::LEFT_OUT);
  folder.Write();
  WriteModels(folder, {"rock", "stone"});
  std::unique_ptr<SBuild> build = Build(folder);
  CProvinceManager& manager = *build->manager;
  SProvincesQuad& quad = manager.AccessQuad(0);

  // The stone is in the table although its density of 0 places none: a model is registered for
  // being named by a terrain.
  ASSERT_EQ(manager.GetMapObjectNames().GetSize(), 2);
  EXPECT_EQ(manager.GetMapObjectNames()[0], CString("rock"));
  // 30 land pixels less the four hills pixels and the river pixel leave 25.
  EXPECT_EQ(quad.mapObjects.size(), 30u - 4u - 1u) << "plains pixels but the river's";
  std::set<std::pair<int, int>> placed;
  for (SOneMapObject const& object : quad.mapObjects)
  {
    EXPECT_EQ(object.model, 0);
    // The translation is relative to the quad's centre, so adding 25 gives the map pixel back: -23
    // + 25 = 2.
    placed.insert({static_cast<int>(object.matrix.m[3][0]) + 25, static_cast<int>(object.matrix.m[3][2]) + 25});
    int const x = static_cast<int>(object.matrix.m[3][0]) + 25, y = static_cast<int>(object.matrix.m[3][2]) + 25;
    EXPECT_EQ(object.matrix.m[3][1], build->cache->GetHeight(x, y));
    EXPECT_EQ(object.matrix.m[1][1], 1.0f) << "turned about y only";
  }
  EXPECT_EQ(placed.count({3, 3}), 0u);
  EXPECT_EQ(placed.count({2, 2}), 1u) << ::testing::PrintToString(placed);

  // The model's first frame, mirrored in x, its v turned over.
  std::vector<SShoreVertex> const model = VerticesOf<SShoreVertex>(*manager.GetMapObjectMeshes()[0]);
  ASSERT_EQ(model.size(), 3u);
  // The file gives x = 1, u = 0.25 and v = 0.75. Mirroring turns x into -1, u is kept, and v
  // becomes 1 - 0.75 = 0.25, so the equal u and v below come about in different ways.
  EXPECT_EQ(model[0].x, -1.0f);
  EXPECT_EQ(model[0].y, 2.0f);
  EXPECT_EQ(model[0].z, 3.0f);
  EXPECT_EQ(model[0].ny, 1.0f);
  EXPECT_EQ(model[0].u, 0.25f);
  EXPECT_EQ(model[0].v, 0.25f);

  // The 4 x 4 square left off the map lies low: one layer at 1.0, merged into one rectangle.
  std::vector<CVector3<float>> const surface = VerticesOf<CVector3<float>>(quad.pti);
  // One rectangle takes four corners and two triangles. Drawn pixel by pixel, the square would
  // take 16 x 4 = 64 vertices, so the count shows that the merging worked.
  EXPECT_EQ(surface.size(), 4u);
  for (CVector3<float> const& v : surface)
    EXPECT_EQ(v.y, 1.0f);
  EXPECT_EQ(IndicesOf(quad.pti).size(), 6u);
}

TEST_F(TerrainBuild, AMissingModelStopsTheBuildNamingItsFile)
{
  CMapFolder folder("terrainbuild-nomodel", TwoProvinces, " AB~", 3);
  folder.SetTerrainText(DecoratedTerrains);
  folder.Write();
  // The stone's file is left unwritten. The hills name it with density 0, so the test also shows
  // that a model nobody places must still exist.
  WriteModels(folder, {"rock"});
  // The meshes are held back because CreateMeshes is the call that throws; inside Build the
  // exception would escape before the try block.
  std::unique_ptr<SBuild> build = Build(folder, false);
  try
  {
    build->manager->CreateMeshes();
    // Reached when nothing was thrown. Without it the test would pass silently.
    ADD_FAILURE() << "no exception";
  }
  catch (CFileException const& e)
  {
    EXPECT_NE(e.GetDescription().GetStdString().find("stone.mvla"), std::string::npos) << e.GetInfo();
  }
}

TEST_F(TerrainBuild, TwoBuildsOfOneMapAgree)
{
  CMapFolder folder("terrainbuild-twice", 200, 60, 4, 3, 3);
  folder.Fill(1, 29, 5, 121, 15);
  folder.Fill(2, 80, 20, 170, 31);
  folder.SetTerrainText(DecoratedTerrains);
  folder.Write();
  WriteModels(folder, {"rock", "stone"});
  // Both builds are alive at once and made one after the other in one process, so state carried
  // over from the first, such as the position in a sequence of random draws, would show up as a
  // difference.
  std::unique_ptr<SBuild> first = Build(folder);
  std::unique_ptr<SBuild> second = Build(folder);
  for (int q = 0; q < first->manager->GetNumQuads(); ++q)
  {
    SProvincesQuad& a = first->manager->AccessQuad(q);
    SProvincesQuad& b = second->manager->AccessQuad(q);
    std::vector<SProvinceVertex> const va = VerticesOf<SProvinceVertex>(a.vertices),
                                       vb = VerticesOf<SProvinceVertex>(b.vertices);
    ASSERT_EQ(va.size(), vb.size());
    // The data pointer of an empty vector may be null, which memcmp must not be given even for
    // zero bytes. Quads without terrain do come by here.
    if (!va.empty())
    {
      EXPECT_EQ(std::memcmp(va.data(), vb.data(), va.size() * sizeof(SProvinceVertex)), 0) << "quad " << q;
    }
    EXPECT_EQ(IndicesOf(a.borderIndices), IndicesOf(b.borderIndices));
    // The shores are compared by size here; the test of coasts and decorations further down
    // compares their bytes.
    EXPECT_EQ(VerticesOf<SShoreVertex>(a.beach).size(), VerticesOf<SShoreVertex>(b.beach).size());
    ASSERT_EQ(a.mapObjects.size(), b.mapObjects.size());
    for (std::size_t i = 0; i < a.mapObjects.size(); ++i)
      EXPECT_EQ(std::memcmp(&a.mapObjects[i], &b.mapObjects[i], sizeof(SOneMapObject)), 0) << "quad " << q;
  }
}

// The province objects' shapes and the quads' forests are read on the load workers: one worker
// and eight give the same objects (pixels, picking mesh, bounding sphere) and the same trees.
TEST_F(TerrainBuild, OneWorkerAndEightBuildTheSameObjectsAndTrees)
{
  CMapFolder folder("terrainbuild-workers", 240, 110, 8, 6, 7);
  // Later fills overwrite earlier ones. The shapes are chosen to differ: province 1 is made of two
  // rectangles, province 4 lies at both ends of the map, and province 5 is 2 x 1 pixels, since the
  // right and bottom bounds are exclusive.
  folder.Fill(1, 10, 10, 70, 50);
  folder.Fill(1, 30, 50, 45, 90);
  folder.Fill(2, 70, 5, 130, 60);
  folder.Fill(3, 130, 30, 200, 100);
  folder.Fill(4, 0, 70, 25, 105);
  folder.Fill(4, 225, 70, 240, 105);  // across the seam
  folder.Fill(5, 150, 5, 152, 6);     // a province of two pixels
  folder.Fill(6, 80, 70, 120, 100);   // a sea beside the land
  for (int y = 0; y < 110; ++y)
    for (int x = 0; x < 240; ++x)
    {
      // Heights run from 20 to 109 and change from pixel to pixel, so a worker that read the wrong
      // pixel would give a different vertex or tree.
      folder.SetHeight(x, y, (x * 7 + y * 13) % 90 + 20);
      bool const land = (x >= 10 && x < 70 && y >= 10 && y < 50) || (x >= 130 && x < 200 && y >= 30 && y < 100);
      // Forest covers three pixels in five within alternate blocks of 20 x 20, which gives the
      // woods many edges and gaps. The four palette indices 10 to 13 belong to one terrain in the
      // text below.
      if (land && (x + 2 * y) % 5 < 3 && (x / 20 + y / 20) % 2 == 0)
        folder.SetTerrain(x, y, 10 + (x + y) % 4);
    }
  folder.SetTerrainText("plains = { color = { 1 } }\n"
                        "forest = { color = { 10 11 12 13 } tree = \"leaftree\" }\n"
                        "ocean = { color = { 254 } is_water = yes }\n");
  folder.Write();
  // Appended after Write, which has to have written the map file first, and before Build loads the
  // folder. Opening it without the append mode would throw away the settings already in it.
  std::ofstream(folder.MapFile("default.map"), std::ios::app) << "tree_definition = \"trees.txt\"\n";
  std::ofstream(folder.MapFile("trees.txt")) << "leaftree = { texture = \"leaftree.dds\" tree_density = 0.6 }\n";
  // The thread count is a global setting, so it is set before the load starts and put back to 0
  // afterwards for the tests that follow. The trees are a step of their own that Build leaves out.
  auto build = [&](int threads) {
    LoadWorkers::SetThreadCount(threads);
    std::unique_ptr<SBuild> made = Build(folder);
    made->manager->CreateProvinceTrees();
    LoadWorkers::SetThreadCount(0);
    return made;
  };
  std::unique_ptr<SBuild> one = build(1), eight = build(8);

  int objects = 0;
  for (int id = 1; id < 8; ++id)
  {
    CProvinceInterface* a = one->manager->GetProvince(id);
    CProvinceInterface* b = eight->manager->GetProvince(id);
    // Ids without a province have to be missing from both builds; the ASSERT also covers b, which
    // is dereferenced after a check of a alone.
    ASSERT_EQ(a == nullptr, b == nullptr) << id;
    if (a == nullptr)
      continue;
    auto* first = dynamic_cast<CProvinceObject*>(a->GetProvinceObject());
    auto* second = dynamic_cast<CProvinceObject*>(b->GetProvinceObject());
    ASSERT_EQ(first == nullptr, second == nullptr) << id;
    // The cast gives null for a province whose object is of another class, as with the seas 6 and
    // 7. Only the land provinces 1 to 5 reach the count below.
    if (first == nullptr)
      continue;
    ++objects;
    std::span<CPixel const> const own = first->GetOwnPixels(), other = second->GetOwnPixels();
    // This form of std::equal takes both ends of both ranges, so a difference in length counts as
    // unequal and nothing is read past the end.
    EXPECT_TRUE(std::equal(own.begin(), own.end(), other.begin(), other.end())) << id;
    ASSERT_NE(first->GetMesh(), nullptr) << id;
    ASSERT_NE(second->GetMesh(), nullptr) << id;
    Windows::DWORD const vertices = first->GetMesh()->GetNumVertices();
    ASSERT_EQ(vertices, second->GetMesh()->GetNumVertices()) << id;
    void* p = nullptr;
    void* q = nullptr;
    // The lock returns an HRESULT, where zero and above mean success. Both meshes stay locked
    // until the sphere is computed, as p is valid only until the unlock.
    ASSERT_GE(first->GetMesh()->LockVertexBuffer(0, &p), 0);
    ASSERT_GE(second->GetMesh()->LockVertexBuffer(0, &q), 0);
    EXPECT_EQ(std::memcmp(p, q, vertices * sizeof(Windows::D3DXVECTOR3)), 0) << id;
    // The sphere made with the object is the one of its mesh's corners, to the bit.
    Windows::D3DXVECTOR3 centre;
    float radius = 0.0f;
    Windows::D3DXComputeBoundingSphere(static_cast<Windows::D3DXVECTOR3 const*>(p), vertices,
                                       sizeof(Windows::D3DXVECTOR3), &centre, &radius);
    first->GetMesh()->UnlockVertexBuffer();
    second->GetMesh()->UnlockVertexBuffer();
    for (CProvinceObject const* object : {first, second})
    {
      // Comparing bytes is stricter than comparing floats: 0.0 and -0.0 are equal as numbers but
      // differ here.
      EXPECT_EQ(std::memcmp(&object->GetSphereCentre(), &centre, sizeof centre), 0) << id;
      EXPECT_EQ(object->GetSphereRadius(), radius) << id;
    }
    EXPECT_GT(radius, 0.0f) << id;
  }
  EXPECT_EQ(objects, 5) << "every land province has its object";

  int trees = 0;
  for (int q = 0; q < one->manager->GetNumQuads(); ++q)
  {
    SProvincesQuad const& a = one->manager->AccessQuad(q);
    SProvincesQuad const& b = eight->manager->AccessQuad(q);
    EXPECT_EQ(a.treeLookup, b.treeLookup) << "quad " << q;
    EXPECT_EQ(a.treeClasses, b.treeClasses) << "quad " << q;
    ASSERT_EQ(a.treePositions.size(), b.treePositions.size()) << "quad " << q;
    for (std::size_t t = 0; t < a.treePositions.size(); ++t)
    {
      ASSERT_EQ(a.treePositions[t].size(), b.treePositions[t].size()) << "quad " << q;
      for (std::size_t local = 0; local < a.treePositions[t].size(); ++local)
      {
        std::vector<CVector3<float>> const& x = a.treePositions[t][local];
        std::vector<CVector3<float>> const& y = b.treePositions[t][local];
        ASSERT_EQ(x.size(), y.size()) << "quad " << q;
        // Keeps the null data pointer of an empty vector away from memcmp.
        if (!x.empty())
        {
          EXPECT_EQ(std::memcmp(x.data(), y.data(), x.size() * sizeof(CVector3<float>)), 0) << "quad " << q;
        }
      }
    }
    EXPECT_EQ(a.treeCount, b.treeCount) << "quad " << q;
    trees += a.treeCount;
  }
  // The comparisons above would also hold for two builds without a single tree, so the total has
  // to show that there was something to compare.
  EXPECT_GT(trees, 1000) << "the forests grew trees";
}

// The quads' coasts, decorations, surfaces off the map and trees are read on the load workers
// in batches of quads: one worker and eight give the same shores, waves, coastal flags, models
// and trees (the same draws), surfaces and count of pixels without terrain, over several batches
// (one worker reads fewer quads a batch than eight).
TEST_F(TerrainBuild, OneWorkerAndEightBuildTheSameCoastsDecorationsSurfacesAndTrees)
{
  CMapFolder folder("terrainbuild-scan", 650, 550, 8, 6, 7);
  folder.Fill(1, 10, 10, 140, 120);
  folder.Fill(2, 140, 10, 300, 90);
  folder.Fill(3, 200, 150, 640, 540);
  folder.Fill(4, 0, 250, 60, 380);
  folder.Fill(4, 420, 20, 450, 140);  // across the seam
  folder.Fill(5, 60, 300, 62, 301);   // a province of two pixels
  folder.Fill(6, 40, 120, 150, 180);  // a second sea, under province 1
  for (int y = 0; y < 550; ++y)
    for (int x = 0; x < 650; ++x)
    {
      folder.SetHeight(x, y, (x * 7 + y * 13) % 90 + 20);
      // Hills are tested first and win where both patterns meet; forest takes what is left. The
      // left-out block, the unclaimed pixels and the river further down are set afterwards and so
      // overwrite this pattern.
      if ((x / 17 + y / 13) % 3 == 0)
        folder.SetTerrain(x, y, CMapFolder::HILLS);
      else if ((x / 20 + y / 20) % 2 == 0 && (x + 2 * y) % 5 < 3)
        folder.SetTerrain(x, y, 10 + (x + y) % 4);
    }
  for (int y = 200; y < 230; ++y)
    for (int x = 300; x < 340; ++x)
      folder.SetTerrain(x, y, CMapFolder::LEFT_OUT);
  // Steps along a diagonal from (20, 30) to (410, 381). Steps 0 to 9 fall in province 1 and steps
  // 18 to 39 in province 3, so 32 of the 40 pixels lie on land, more than the 20 that the check
  // below has to exceed.
  for (int k = 0; k < 40; ++k)
    folder.SetTerrain(20 + 10 * k, 30 + 9 * k, 7);  // no terrain claims palette index 7
  for (int x = 100; x < 130; ++x)
    folder.SetRiver(x, 50, 99);
  // Hills carry two models with densities of their own and share the rock with the plains, so a
  // change in the order of terrains, models or pixels would change the random draws and with them
  // the placed objects.
  folder.SetTerrainText("plains = { color = { 1 } objects = { rock = 0.5 } }\n"
                        "hills = { color = { 2 } objects = { stone = 0.25 rock = 0.5 } }\n"
                        "forest = { color = { 10 11 12 13 } tree = \"leaftree\" }\n"
                        "left_out = { color = { 255 } }\n"
                        "ocean = { color = { 254 } is_water = yes }\n");
  folder.Write();
  std::ofstream(folder.MapFile("default.map"), std::ios::app) << "tree_definition = \"trees.txt\"\n";
  std::ofstream(folder.MapFile("trees.txt")) << "leaftree = { texture = \"leaftree.dds\" tree_density = 0.6 }\n";
  WriteModels(folder, {"rock", "stone"});
  auto build = [&](int threads) {
    LoadWorkers::SetThreadCount(threads);
    std::unique_ptr<SBuild> made = Build(folder);
    made->manager->CreateProvinceTrees();
    LoadWorkers::SetThreadCount(0);
    return made;
  };
  // Two workers read the quads in batches of 64, each put in place while the next is read;
  // eight read them in one batch. (The draws' check below draws from both.)
  for (int threads : {2, 8})
  {
    SCOPED_TRACE(threads);
    // Both builds are made anew for each thread count, because the check of the random numbers
    // moves both generators on.
    std::unique_ptr<SBuild> one = build(1), eight = build(threads);
    CProvinceManager& a = *one->manager;
    CProvinceManager& b = *eight->manager;
    // The map needs at least 13 x 11 = 143 quads of 50 pixels to cover it, more than two batches
    // of 64.
    ASSERT_GT(a.GetNumQuads(), 128) << "more than one batch";
    EXPECT_GT(a.GetPixelsWithoutTerrain(), 20) << "more than are logged";
    EXPECT_EQ(b.GetPixelsWithoutTerrain(), a.GetPixelsWithoutTerrain());
    // The next number from two generators that started alike agrees if both have been drawn from
    // equally often. This catches a surplus draw that placed nothing and so left no trace in the
    // quads.
    EXPECT_EQ(b.GetRandom().GetNumber(), a.GetRandom().GetNumber()) << "as many draws";
    for (int id = 1; id < 8; ++id)
    {
      CProvinceTemplate const* x = one->map->GetProvinceTemplate(id);
      CProvinceTemplate const* y = eight->map->GetProvinceTemplate(id);
      ASSERT_EQ(x == nullptr, y == nullptr) << id;
      if (x == nullptr)
        continue;
      EXPECT_EQ(x->IsCoastalLand(), y->IsCoastalLand()) << id;
      EXPECT_EQ(x->IsCoastalSea(), y->IsCoastalSea()) << id;
    }
    EXPECT_TRUE(one->map->GetProvinceTemplate(1)->IsCoastalLand());
    EXPECT_TRUE(one->map->GetProvinceTemplate(6)->IsCoastalSea());

    std::size_t objects = 0, waves = 0, shore = 0, surface = 0;
    int trees = 0;
    for (int q = 0; q < a.GetNumQuads(); ++q)
    {
      SProvincesQuad& x = a.AccessQuad(q);
      SProvincesQuad& y = b.AccessQuad(q);
      ASSERT_EQ(x.mapObjects.size(), y.mapObjects.size()) << "quad " << q;
      for (std::size_t i = 0; i < x.mapObjects.size(); ++i)
        EXPECT_EQ(std::memcmp(&x.mapObjects[i], &y.mapObjects[i], sizeof(SOneMapObject)), 0) << "quad " << q;
      objects += x.mapObjects.size();
      EXPECT_EQ(a.GetBeachManager()->GetWaves(q), b.GetBeachManager()->GetWaves(q)) << "quad " << q;
      waves += a.GetBeachManager()->GetWaves(q).size();
      // The shore and the surface off the map are the same kind of container with different
      // vertices. Reading both as bytes lets one loop compare them, and the address of the first
      // then tells which total the size belongs to.
      for (auto [first, second] : {std::pair{&x.beach, &y.beach}, std::pair{&x.pti, &y.pti}})
      {
        std::vector<uint8_t> const vx = VerticesOf<uint8_t>(*first), vy = VerticesOf<uint8_t>(*second);
        EXPECT_EQ(vx, vy) << "quad " << q;
        EXPECT_EQ(IndicesOf(*first), IndicesOf(*second)) << "quad " << q;
        (first == &x.beach ? shore : surface) += vx.size();
      }
      EXPECT_EQ(x.treeLookup, y.treeLookup) << "quad " << q;
      EXPECT_EQ(x.treeClasses, y.treeClasses) << "quad " << q;
      EXPECT_EQ(x.treePositions.size(), y.treePositions.size()) << "quad " << q;
      // The size check above is an EXPECT and does not stop the test, so the loop is bounded by
      // both sizes.
      for (std::size_t t = 0; t < x.treePositions.size() && t < y.treePositions.size(); ++t)
        EXPECT_TRUE(x.treePositions[t] == y.treePositions[t]) << "quad " << q;
      EXPECT_EQ(x.treeCount, y.treeCount) << "quad " << q;
      trees += x.treeCount;
    }
    // These totals show that each kind of content was really there, since two empty builds would
    // pass the comparisons too.
    EXPECT_GT(trees, 10000);
    EXPECT_GT(objects, 1000u);
    EXPECT_GT(waves, 100u);
    EXPECT_GT(shore, 0u);
    EXPECT_GT(surface, 0u);
  }
}

TEST_F(TerrainBuild, ProvinceTableKeepsIdsAndRefusesIdsPastTheColourTexture)
{
  // Land province 3 has no pixel: its entry is null and the sea keeps its id.
  CMapFolder folder("terrainbuild-gap", TwoProvinces, " ABC~", 4);
  // The legend gives C the id 3, but no C appears in the rows, so the sea moves up to id 4.
  folder.Write();
  std::unique_ptr<SBuild> build = Build(folder, false);
  std::vector<CProvinceInterface*> const& provinces = build->manager->GetProvinces();
  // The table is indexed by id: entries 0 to 4, with null for the unused id 0 and for province 3.
  // Closing the gap would shift the sea to entry 3 and break each lookup by id.
  ASSERT_EQ(provinces.size(), 5u);
  EXPECT_EQ(provinces[0], nullptr);
  EXPECT_EQ(provinces[3], nullptr);
  ASSERT_NE(provinces[4], nullptr);
  EXPECT_EQ(provinces[4]->GetTemplate()->GetID(), 4);
  EXPECT_FALSE(provinces[4]->GetProvinceObject()->IsLand());
  EXPECT_EQ(provinces[1]->GetPrimaryColor(), build->map->GetProvinceTemplate(1)->GetDefinitionColour());

  // One id more than may be drawn, on a map of just 8 x 8 pixels: the refusal depends on the
  // number of ids, not on how many of them have pixels.
  CMapFolder many("terrainbuild-many", 8, 8, MAX_DRAWN_PROVINCE_IDS + 1, 2, 3);
  many.Write();
  // The steps of Build are written out here so that the throw can be tied to CreateProvinces and
  // nothing before it.
  auto big = std::make_unique<SBuild>();
  big->map = many.Load();
  big->cache = std::make_unique<CQRVMapCache>(*big->map, CString());
  big->manager = std::make_unique<CProvinceManager>(*sGraphics, *big->map, big->objects, big->arrows, big->meshes);
  big->manager->PrepareBuild(*big->cache);
  EXPECT_THROW(big->manager->CreateProvinces(), CFileException);
}

TEST_F(TerrainBuild, LargeQuadsGetWideTerrainProvinceAndBorderIndices)
{
  // 134 x 134 pixels of A around a block of B: past 65,536 vertices in one quad.
  CMapFolder folder("terrainbuild-large", 140, 140, 4, 3, 3);
  // 134 x 134 = 17,956 pixels take 71,824 vertices, past the 65,536 that 16-bit indices can reach.
  // B replaces 16 of A's pixels and leaves the total as it is.
  folder.Fill(1, 3, 3, 137, 137);
  folder.Fill(2, 60, 60, 64, 64);
  folder.Write();
  std::unique_ptr<SBuild> build = Build(folder);
  SProvincesQuad& quad = build->manager->AccessQuad(4);
  ASSERT_EQ(quad.provinceIds.size(), quad.provinces.size());
  // Every pixel, and the fillings of the cut corners around B.
  std::size_t const vertexCount = VerticesOf<SProvinceVertex>(quad.vertices).size();
  EXPECT_GE(vertexCount, 4u * 134u * 134u);
  std::size_t total = 0;
  for (std::size_t j = 0; j < quad.provinces.size(); ++j)
  {
    // Skips the slot without land to draw, marked with id 0.
    if (quad.provinceIds[j] == 0)
      continue;
    bool wide = false;
    std::vector<uint32_t> const indices = IndicesOf(*quad.provinceIndices[j], &wide);
    // B has just 16 pixels and a short list, yet it must be wide too: the width follows from the
    // number of vertices in the quad's shared buffer, not from the length of the list.
    EXPECT_TRUE(wide) << "province " << quad.provinceIds[j];
    total += indices.size();
    for (uint32_t index : indices)
      ASSERT_LT(index, vertexCount);
  }
  // Each group of four vertices belongs to one province and takes six indices, so the lists
  // together hold 6/4 of the vertex count. The fillings count as well, which is why the formula
  // starts from the buffer and not from the pixels.
  EXPECT_EQ(total, 6u * vertexCount / 4u);
  bool wide = false;
  std::vector<uint32_t> const plains = IndicesOf(*quad.terrainIndices[0], &wide);
  EXPECT_TRUE(wide);
  EXPECT_EQ(plains.size(), 6u * vertexCount / 4u);
  // Shows that the 32-bit format is really needed: this index would be cut short in 16 bits.
  EXPECT_GT(*std::max_element(plains.begin(), plains.end()), 65535u);
  wide = false;
  std::vector<uint32_t> const border = IndicesOf(quad.borderIndices, &wide);
  EXPECT_TRUE(wide);
  // The ring around a 4 x 4 block is 6 x 6 - 4 x 4 = 20 pixels, corners included, and B's outer
  // pixels are 16 less the inner 4, which is 12. The upper bound leaves room for four more groups.
  EXPECT_GE(border.size(), 6u * (20u + 12u)) << "the ring of A around B and B's outer pixels";
  EXPECT_LE(border.size(), 6u * (20u + 12u + 4u));
  EXPECT_GT(*std::max_element(border.begin(), border.end()), 65535u);
}

TEST_F(TerrainBuild, TheSampleDecorationModelsLoad)
{
  CMapFolder folder("terrainbuild-sample", TwoProvinces, " AB~", 3);
  folder.SetTerrainText("plains = { color = { 1 } objects = { farmhouse = 0.02 haystack = 0.05 } }\n"
                        "hills = { color = { 2 } objects = { hill_rock = 0.04 } }\n"
                        "ocean = { color = { 254 } is_water = yes }\n");
  folder.Write();
  // The models come from the project's own data folder and have to be in place before Build reads
  // them.
  fs::copy(PROJECT_SOURCE_DIR "/data/map/terrain", folder.Root() / "map" / "terrain", fs::copy_options::recursive);
  std::unique_ptr<SBuild> build = Build(folder);
  CProvinceManager& manager = *build->manager;
  // The terrains name three different models: farmhouse, haystack and hill_rock.
  ASSERT_EQ(manager.GetMapObjectMeshes().GetSize(), 3);
  // A texture handle of -1 stands for none; the next check makes sure that the handle also leads
  // to a texture.
  EXPECT_NE(manager.GetMapObjectTexture(), -1);
  EXPECT_NE(sGraphics->GetTextureHandler().GetTexture(manager.GetMapObjectTexture()), nullptr);
  for (CPrimitivesContainer* mesh : manager.GetMapObjectMeshes().GetVector())
  {
    EXPECT_GT(mesh->GetNumVertices(), 0);
    EXPECT_GT(mesh->GetNumPrimitives(), 0);
  }
}

TEST_F(TerrainBuild, ALandPixelWithoutTerrainIsLeftOut)
{
  CMapFolder folder("terrainbuild-noterrain", TwoProvinces, " AB~", 3);
  folder.SetTerrain(4, 3, 7); // a palette index no terrain claims
  folder.Write();
  std::unique_ptr<SBuild> build = Build(folder);
  EXPECT_EQ(build->manager->GetPixelsWithoutTerrain(), 1);
  SProvincesQuad& quad = build->manager->AccessQuad(0);
  std::vector<SProvinceVertex> const vertices = VerticesOf<SProvinceVertex>(quad.vertices);
  // The pixel is missing from the vertices as well as from its province's list: 29 groups in place
  // of 30, and 14 of A's 15 pixels in the list.
  EXPECT_EQ(vertices.size(), 4u * 29u);
  EXPECT_EQ(GroupAt(vertices, 4 - 25, 3 - 25), -1);
  EXPECT_EQ(IndicesOf(*quad.provinceIndices[0]).size(), 6u * 14u);
}

// The frame's quad visibility over the spill map (200 x 60, quads 5 x 2).
using QuadVisibility = TerrainBuild;

TEST_F(QuadVisibility, WrapsAtTheSeamDrawsSpilledQuadsOnceAndRunsOnlyWhenTheCameraMoves)
{
  CMapFolder folder("terrainbuild-visibility", 200, 60, 4, 3, 3);
  folder.Fill(1, 29, 5, 121, 15);
  folder.Fill(2, 80, 20, 170, 31);
  folder.Write();
  std::unique_ptr<SBuild> build = Build(folder);
  CProvinceManager& manager = *build->manager;
  CQRVCamera camera(CPoint<int>(1024, 768));
  camera.SetHeight(20.0f);
  camera.Set2dPosition(CVector2<float>(10.0f, 10.0f));
  // The lists of quads expected below hold for this size of the culled area. If the camera's
  // figures change, the test stops here and not with a puzzling list.
  ASSERT_EQ(camera.GetCullingWidth(), 123);
  ASSERT_EQ(camera.GetCullingHeight(), 140);

  EXPECT_TRUE(manager.UpdateQuadVisibility(camera, nullptr));
  // Column 0 by itself; column 3 (the east edge) and column 4 (past it) across the seam; and
  // quad 1 because A reaches from it into quad 0, never twice.
  EXPECT_EQ(manager.GetVisibleQuads(), (std::deque<int>{0, 1, 3, 4, 5, 8, 9}));
  EXPECT_EQ(manager.GetQuadsRendered(), 7);
  // Quad 3 is centred on 175, which is 165 east of the camera at 10. One map width of 200 less
  // gives -35, the nearer way round the seam.
  EXPECT_EQ(manager.GetQuad(3).world.m[3][0], 175.0f - 10.0f - 200.0f) << "drawn west of the camera";
  // For a pure translation the inverse has the same numbers with their signs turned.
  EXPECT_EQ(manager.GetQuad(3).inverseWorld.m[3][0], -(175.0f - 10.0f - 200.0f));
  // Rows do not wrap in this check: the centre at 25 less the camera's 10 gives 15.
  EXPECT_EQ(manager.GetQuad(0).world.m[3][2], 15.0f);
  EXPECT_TRUE(manager.GetQuad(1).inFrustum);
  EXPECT_FALSE(manager.GetQuad(2).inFrustum);
  EXPECT_TRUE(manager.GetProvince(1)->GetProvinceObject()->GetInFrustum()) << "A's origin quad is drawn";
  EXPECT_FALSE(manager.GetProvince(2)->GetProvinceObject()->GetInFrustum()) << "B's is not";

  // The first update returned true because it ran a pass. With the camera unmoved, further calls
  // return false and the count of passes stays at 1.
  for (int frame = 0; frame < 100; ++frame)
    EXPECT_FALSE(manager.UpdateQuadVisibility(camera, nullptr));
  EXPECT_EQ(manager.GetVisibilityPasses(), 1) << "a still camera";
  manager.OnResetDevice();
  EXPECT_TRUE(manager.UpdateQuadVisibility(camera, nullptr));
  EXPECT_EQ(manager.GetVisibilityPasses(), 2) << "a device reset asks for one more";

  // Further east the seam's quads drop out and the middle comes in.
  camera.Set2dPosition(CVector2<float>(100.0f, 10.0f));
  EXPECT_TRUE(manager.UpdateQuadVisibility(camera, nullptr));
  EXPECT_EQ(manager.GetVisibleQuads(), (std::deque<int>{1, 2, 6, 7}));
  EXPECT_TRUE(manager.GetProvince(2)->GetProvinceObject()->GetInFrustum());
  // Ids outside the table give null and not an access past its end. This map has ids 0 to 3, so 4
  // is the first one past it, and 0 lies in the table without a province.
  EXPECT_EQ(manager.GetProvince(0), nullptr);
  EXPECT_EQ(manager.GetProvince(-1), nullptr);
  EXPECT_EQ(manager.GetProvince(4), nullptr) << "past the table";
}

TEST_F(QuadVisibility, TerrainIsBuiltOnFirstViewAsAtLoadAndTheQuadsOutOfViewLongestGo)
{
  CMapFolder folder("terrainbuild-ondemand", 200, 60, 4, 3, 3);
  folder.Fill(1, 29, 5, 121, 15);
  folder.Fill(2, 80, 20, 170, 31);
  folder.SetTerrain(40, 10, CMapFolder::LEFT_OUT);  // one pixel of A left off the map
  folder.Write();
  // The reference: the same folder with the terrain of every quad built at once. The second build
  // stops early, and CreateMeshes is called by hand so that its terrain has to wait for a view.
  std::unique_ptr<SBuild> whole = Build(folder);
  std::unique_ptr<SBuild> build = Build(folder, false);
  CProvinceManager& manager = *build->manager;
  manager.CreateMeshes();
  EXPECT_EQ(manager.GetBuiltTerrainQuads(), 0);
  EXPECT_TRUE(manager.GetQuad(0).vertices.IsEmpty());
  // B, wholly on the map, keeps no copy of its pixels: its picking object holds them. A's
  // object lacks the pixel left off the map, so A's quad keeps a copy.
  std::vector<int> copied;
  for (int q = 0; q < manager.GetNumQuads(); ++q)
  {
    SProvincesQuad const& quad = manager.GetQuad(q);
    for (std::size_t j = 0; j < quad.provinces.size(); ++j)
    {
      CProvinceTemplate const* province = quad.provinces[j]->GetTemplate();
      std::vector<CPixel> const& pixels = province->GetPixels().GetVector();
      // landPixels runs parallel to quad.provinces. An empty entry for a land province means that
      // its picking object has the full list, and the other branch checks just that.
      if (!quad.landPixels[j].empty())
      {
        copied.push_back(province->GetID());
        EXPECT_EQ(quad.landPixels[j], pixels);
      }
      else if (province->IsLand())
      {
        auto const* object = dynamic_cast<CProvinceObject const*>(quad.provinces[j]->GetProvinceObject());
        ASSERT_NE(object, nullptr);
        std::span<CPixel const> const own = object->GetOwnPixels();
        // The lengths must be compared first, and with an ASSERT, because the std::equal that
        // follows takes just the start of the second range and would read past a shorter one.
        ASSERT_EQ(own.size(), pixels.size()) << province->GetID();
        EXPECT_TRUE(std::equal(own.begin(), own.end(), pixels.begin())) << province->GetID();
      }
    }
  }
  EXPECT_EQ(copied, std::vector<int>{1});
  // A's object holds its pixels in their order without the one left off the map.
  for (int q = 0; q < manager.GetNumQuads(); ++q)
  {
    SProvincesQuad const& quad = manager.GetQuad(q);
    for (std::size_t j = 0; j < quad.provinces.size(); ++j)
      if (CProvinceTemplate const* province = quad.provinces[j]->GetTemplate(); province->GetID() == 1)
      {
        std::vector<CPixel> onMap;
        // Pixels are stored relative to the province's mean pixel, so the mean is added to get the
        // place on the map before comparing it with (40, 10).
        for (CPixel const& p : province->GetPixels().GetVector())
          if (p + province->GetMeanPixel() != CPixel(40, 10))
            onMap.push_back(p);
        // Exactly one pixel was filtered out. Otherwise the comparison below could pass on a list
        // that had lost nothing.
        ASSERT_EQ(onMap.size() + 1, province->GetPixels().GetVector().size());
        auto const* object = dynamic_cast<CProvinceObject const*>(quad.provinces[j]->GetProvinceObject());
        ASSERT_NE(object, nullptr);
        std::span<CPixel const> const own = object->GetOwnPixels();
        EXPECT_TRUE(std::equal(own.begin(), own.end(), onMap.begin(), onMap.end()));
      }
  }
  // Adds up the waves of all quads. The count is taken before any terrain is built, so the check
  // at the end shows that neither building nor rebuilding a quad adds to it.
  auto waveCount = [&] {
    std::size_t n = 0;
    for (int q = 0; q < manager.GetNumQuads(); ++q)
      n += manager.GetBeachManager()->GetWaves(q).size();
    return n;
  };
  std::size_t const waves = waveCount();
  // One quad that has left the view may keep its terrain; the others that left lose theirs in the
  // update that moves the view on.
  manager.SetKeptTerrainQuads(1);

  // Every quad in view has exactly the meshes a build of the whole map gives.
  auto sameAsWhole = [&](char const* when) {
    // An ASSERT inside a lambda leaves just the lambda, so after a failure here the rest of the
    // test still runs. The views are named in the messages for that reason too.
    for (int q : manager.GetVisibleQuads())
    {
      SProvincesQuad& a = manager.AccessQuad(q);
      SProvincesQuad& b = whole->manager->AccessQuad(q);
      ASSERT_TRUE(a.terrainBuilt) << when << " quad " << q;
      std::vector<SProvinceVertex> const va = VerticesOf<SProvinceVertex>(a.vertices),
                                         vb = VerticesOf<SProvinceVertex>(b.vertices);
      ASSERT_EQ(va.size(), vb.size()) << when << " quad " << q;
      if (!va.empty())
      {
        EXPECT_EQ(std::memcmp(va.data(), vb.data(), va.size() * sizeof(SProvinceVertex)), 0) << when << " quad " << q;
      }
      for (std::size_t t = 0; t < a.terrainIndices.size(); ++t)
        EXPECT_EQ(IndicesOf(*a.terrainIndices[t]), IndicesOf(*b.terrainIndices[t])) << when << " quad " << q;
      for (std::size_t j = 0; j < a.provinceIndices.size(); ++j)
        EXPECT_EQ(IndicesOf(*a.provinceIndices[j]), IndicesOf(*b.provinceIndices[j])) << when << " quad " << q;
      EXPECT_EQ(IndicesOf(a.borderIndices), IndicesOf(b.borderIndices)) << when << " quad " << q;
      EXPECT_EQ(a.provinceIds, b.provinceIds) << when << " quad " << q;
    }
  };
  auto builtOutOfView = [&] {
    int n = 0;
    for (int q = 0; q < manager.GetNumQuads(); ++q)
      if (manager.GetQuad(q).terrainBuilt && !manager.GetQuad(q).inFrustum)
        ++n;
    return n;
  };
  CQRVCamera camera(CPoint<int>(1024, 768));
  camera.SetHeight(20.0f);
  camera.Set2dPosition(CVector2<float>(10.0f, 10.0f));
  ASSERT_TRUE(manager.UpdateQuadVisibility(camera, nullptr));
  // A copy and not a reference, since the next update fills the manager's list anew.
  std::deque<int> const west = manager.GetVisibleQuads();
  EXPECT_EQ(manager.GetBuiltTerrainQuads(), static_cast<int>(west.size())) << "only the quads in view";
  sameAsWhole("first view");

  // East of the first view: one quad of the old view stays beside the new one, the rest go.
  camera.Set2dPosition(CVector2<float>(100.0f, 10.0f));
  ASSERT_TRUE(manager.UpdateQuadVisibility(camera, nullptr));
  std::deque<int> const east = manager.GetVisibleQuads();
  ASSERT_NE(east, west);
  // With the lists of the visibility test, seven quads are built in the west. Moving east shows 1,
  // 2, 6 and 7, and one of the six that left is kept, so five remain built.
  EXPECT_EQ(manager.GetBuiltTerrainQuads(), static_cast<int>(east.size()) + 1);
  EXPECT_EQ(builtOutOfView(), 1);
  for (int q : west)
    if (!manager.GetQuad(q).terrainBuilt)
    {
      // Dropping a quad has to empty its containers as well as clear its flag, or the memory would
      // stay in use.
      EXPECT_TRUE(manager.GetQuad(q).vertices.IsEmpty()) << "quad " << q;
      EXPECT_TRUE(manager.GetQuad(q).borderIndices.IsEmpty()) << "quad " << q;
    }
  sameAsWhole("second view");

  // Back west: the dropped quads are built again, the same as before.
  camera.Set2dPosition(CVector2<float>(10.0f, 10.0f));
  ASSERT_TRUE(manager.UpdateQuadVisibility(camera, nullptr));
  sameAsWhole("back west");
  EXPECT_EQ(builtOutOfView(), 1);
  EXPECT_EQ(waveCount(), waves) << "a rebuild adds no waves";
  // Some quads have by now been built twice. Equal counts show that a rebuild does not count its
  // pixels again.
  EXPECT_EQ(manager.GetPixelsWithoutTerrain(), whole->manager->GetPixelsWithoutTerrain());
}

TEST_F(TerrainBuild, LoadBuildsTheWorldStampsTheCachesAndDropsTheRiverStarts)
{
  CMapFolder folder("terrainbuild-load", TwoProvinces, " AB~", 3);
  folder.Write();
  auto build = std::make_unique<SBuild>();
  build->map = folder.Load();
  std::error_code error;
  // The stamp is removed first so that finding it after the load proves that the load wrote it.
  // The overload with an error code does not throw.
  fs::remove(build->map->GetTimeFile().GetStdString(), error);
  fs::create_directories(folder.Root() / "cache");
  build->cache = std::make_unique<CQRVMapCache>(*build->map, CString((folder.Root() / "cache" / "map.bin").string()));
  // On flat ground the normal would be straight up from the start, and the later check could not
  // tell a kept normal from a lost one.
  ASSERT_NE(build->cache->GetLowerRightNormal(3, 3), CVector3<float>(0.0f, 1.0f, 0.0f)) << "a slope to lose";
  build->manager = std::make_unique<CProvinceManager>(*sGraphics, *build->map, build->objects, build->arrows,
                                                      build->meshes);
  // Load runs the whole sequence that Build spells out, PrepareBuild and CreateProvinces included,
  // but leaves the quads' terrain unbuilt. BuildQuadTerrain below then works on the loaded manager
  // as it does after Build.
  build->manager->Load(nullptr, build->cache.get());
  CProvinceManager& manager = *build->manager;
  EXPECT_EQ(manager.GetMapCache(), build->cache.get());
  EXPECT_EQ(manager.GetProvinces().size(), 4u);
  EXPECT_EQ(manager.GetBuiltTerrainQuads(), 0) << "terrain waits for the view";
  manager.BuildQuadTerrain(0);
  EXPECT_EQ(VerticesOf<SProvinceVertex>(manager.AccessQuad(0).vertices).size(), 4u * 30u);
  EXPECT_TRUE(fs::exists(build->map->GetTimeFile().GetStdString())) << "the caches are stamped as current";
  EXPECT_TRUE(build->cache->GetRiverStarts().empty());
  EXPECT_NE(build->cache->GetLowerRightNormal(3, 3), CVector3<float>(0.0f, 1.0f, 0.0f)) << "normals kept";
  EXPECT_EQ(sGraphics->GetLastLoadText(), CString("MAP_PROPERLY_INIT"));
}

// With a device the border bytes are filled on another thread while the load makes the border
// texture: they are those of a border manager made without one, on one worker or eight.
TEST_F(TerrainBuild, BorderFillBesideItsTextureGivesTheBytesOfOneMadeWithoutADevice)
{
  CMapFolder folder("terrainbuild-borders", 240, 110, 8, 6, 7);
  folder.Fill(1, 10, 10, 70, 50);
  folder.Fill(2, 70, 5, 130, 60);
  folder.Fill(3, 130, 30, 200, 100);
  folder.Fill(4, 0, 70, 25, 105);
  folder.Fill(4, 225, 70, 240, 105);  // across the seam
  folder.Fill(6, 80, 70, 120, 100);   // a sea beside the land
  folder.Write();
  for (int threads : {1, 8})
  {
    SCOPED_TRACE(threads);
    LoadWorkers::SetThreadCount(threads);
    auto build = std::make_unique<SBuild>();
    build->map = folder.Load();
    fs::create_directories(folder.Root() / "cache");
    build->cache =
        std::make_unique<CQRVMapCache>(*build->map, CString((folder.Root() / "cache" / "map.bin").string()));
    build->manager =
        std::make_unique<CProvinceManager>(*sGraphics, *build->map, build->objects, build->arrows, build->meshes);
    build->manager->Load(nullptr, build->cache.get());
    // The reference is made by one worker in both turns of the loop, so the count under test
    // affects just the manager's own border bytes.
    LoadWorkers::SetThreadCount(1);
    CBorderManager const plain(nullptr, *build->map, *build->cache);
    CBorderManager const& drawn = *build->manager->GetBorderManager();
    // The loops take their bounds from the plain manager and use them for both, so the sizes have
    // to agree before any byte is read.
    ASSERT_EQ(drawn.GetWidth(), plain.GetWidth());
    ASSERT_EQ(drawn.GetHeight(), plain.GetHeight());
    int differing = 0, borders = 0;
    for (int y = 0; y < plain.GetHeight(); ++y)
      for (int x = 0; x < plain.GetWidth(); ++x)
      {
        // Differences are counted and checked once after the loops, so a broken fill gives one
        // failure and not one for each pixel.
        for (int byte = 0; byte < 4; ++byte)
          differing += drawn.GetByte(x, y, byte) != plain.GetByte(x, y, byte) ? 1 : 0;
        differing += drawn.IsChanged(x, y) != plain.IsChanged(x, y) ? 1 : 0;
        // Counts the pixels whose first byte is set. Two managers without any borders would agree
        // as well, and this rules that out.
        borders += plain.GetByte(x, y, 0) != 0 ? 1 : 0;
      }
    EXPECT_EQ(differing, 0);
    EXPECT_GT(borders, 100) << "the provinces meet";
    LoadWorkers::SetThreadCount(0);
  }
}
