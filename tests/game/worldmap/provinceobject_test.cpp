// Which pixels a land province's picking mesh covers: its own plus a rim into the adjoining
// water, the rim wrapping across the seam and stopping at the top and bottom rows.
#include "game/worldmap/provinceobject.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>

#include "engine/foundation/lexer.h"
#include "game/map/map.h"
#include "game/worldmap/qrvmapcache.h"
#include "tests/game/worldmap/mapfolder.h"

namespace fs = std::filesystem;

namespace
{
class CTokens : public ::testing::Environment
{
public:
  void TearDown() override { CLexer::DestroyTokens(); }
};
::testing::Environment* const g_Tokens = ::testing::AddGlobalTestEnvironment(new CTokens);

// A on the top row at the seam (column 11 of row 1 is land of B, the rest of column 11 sea),
// I a single-pixel island, C inland inside B; O is sea.
std::vector<std::string> const Rows = {
    "AAAAOOOOOOOO", //
    "AAAAOOOOOOOB", //
    "OOOOOOOIOOOO", //
    "OBBBBBOOOOOO", //
    "OBCCCBOOOOOO", //
    "OBBBBBOOOOOO", //
    "OOOOOOOOOOOO", //
    "OOOOOOOOOOOO", //
};
char const* const Ids = " ABCIO";

class ProvinceMesh : public ::testing::Test
{
protected:
  ProvinceMesh() : m_Folder("provincemesh", Rows, Ids, 5)
  {
    m_Folder.Write();
    fs::create_directories(m_Folder.Root() / "cache");
    m_pMap = m_Folder.Load();
    m_pCache = std::make_unique<CQRVMapCache>(*m_pMap, CString((m_Folder.Root() / "cache" / "map.bin").string()));
  }

  // The province's pixels relative to its first pixel, which is its position.
  std::vector<CPixel> MeshOf(char province, CPixel& position) const
  {
    CArray<CPixel> pixels;
    bool first = true;
    for (int y = 0; y < static_cast<int>(Rows.size()); ++y)
      for (int x = 0; x < static_cast<int>(Rows[0].size()); ++x)
        if (Rows[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)] == province) {
          if (first)
            position = CPixel(x, y);
          first = false;
          pixels.Add(CPixel(x, y) - position);
        }
    m_nOwn = pixels.GetSize();
    return ProvinceMeshPixels(pixels, position, *m_pCache);
  }
  static bool Holds(std::vector<CPixel> const& pixels, CPixel const& p)
  {
    return std::find(pixels.begin(), pixels.end(), p) != pixels.end();
  }

  CMapFolder m_Folder;
  std::unique_ptr<CMap> m_pMap;
  std::unique_ptr<CQRVMapCache> m_pCache;
  mutable int m_nOwn = 0;
};
}  // namespace

TEST_F(ProvinceMesh, InlandProvinceCoversExactlyItsPixels)
{
  CPixel position;
  std::vector<CPixel> const mesh = MeshOf('C', position);
  EXPECT_EQ(position, CPixel(2, 4));
  EXPECT_EQ(mesh, (std::vector<CPixel>{CPixel(0, 0), CPixel(1, 0), CPixel(2, 0)}));
}

TEST_F(ProvinceMesh, SinglePixelIslandGetsFourSidesAndFourDiagonals)
{
  CPixel position;
  std::vector<CPixel> const mesh = MeshOf('I', position);
  EXPECT_EQ(mesh, (std::vector<CPixel>{CPixel(1, 0), CPixel(-1, 0), CPixel(0, 1), CPixel(0, -1), CPixel(1, 1),
                                        CPixel(-1, 1), CPixel(1, -1), CPixel(-1, -1), CPixel(0, 0)}));
}

TEST_F(ProvinceMesh, RimWrapsAcrossTheSeamAndStopsAtTheTopRow)
{
  CPixel position;
  std::vector<CPixel> const mesh = MeshOf('A', position);
  EXPECT_EQ(position, CPixel(0, 0));
  ASSERT_EQ(m_nOwn, 8);
  // Right side 2, left side only on row 0 (column 11 of row 1 is land), below 4, one diagonal.
  EXPECT_EQ(static_cast<int>(mesh.size()), 8 + 2 + 1 + 4 + 1);
  EXPECT_TRUE(Holds(mesh, CPixel(-1, 0))) << "the water of column 11 across the seam";
  EXPECT_FALSE(Holds(mesh, CPixel(-1, 1))) << "land across the seam is no rim";
  EXPECT_FALSE(Holds(mesh, CPixel(-1, 2))) << "no diagonal without both water sides";
  EXPECT_TRUE(Holds(mesh, CPixel(4, 2)));
  for (CPixel const& p : mesh)
    EXPECT_GE(p.y + position.y, 0) << "nothing above the top row";
  // Own pixels come last, in their order.
  EXPECT_EQ(mesh[8], CPixel(0, 0));
  EXPECT_EQ(mesh.back(), CPixel(3, 1));
}

// The sphere test that spares the triangles of meshes a picking ray cannot meet.
TEST(ProvinceMeshSphere, ARayMeetsTheSphereOnlyWhereItPassesWithinItsRadiusAhead)
{
  struct SCase
  {
    CVector3<float> origin, direction;
    bool meets;
    char const* what;
  };
  CVector3<float> const centre(10.0f, 0.0f, 10.0f);
  SCase const cases[] = {
      {{10.0f, 50.0f, 10.0f}, {0.0f, -1.0f, 0.0f}, true, "straight down through the centre"},
      {{14.9f, 50.0f, 10.0f}, {0.0f, -3.0f, 0.0f}, true, "down just inside the rim, a long direction"},
      {{15.2f, 50.0f, 10.0f}, {0.0f, -1.0f, 0.0f}, false, "down just outside the rim"},
      {{10.0f, 50.0f, 10.0f}, {0.0f, 1.0f, 0.0f}, false, "away from the sphere"},
      {{11.0f, 1.0f, 10.0f}, {0.0f, 1.0f, 0.0f}, true, "from inside, outwards"},
      {{0.0f, 30.0f, 0.0f}, {1.0f, -3.0f, 1.0f}, true, "slanting onto the centre"},
      {{0.0f, 30.0f, 0.0f}, {-1.0f, -3.0f, -1.0f}, false, "slanting away"},
  };
  for (SCase const& c : cases)
    EXPECT_EQ(CProvinceObject::RayMeetsSphere(c.origin, c.direction, centre, 5.0f), c.meets) << c.what;
}
