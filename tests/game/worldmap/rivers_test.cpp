// River tracing and the river ribbons on maps the tests write, without a device: steps, the
// sea, junctions, loops and the map's edge, and the ribbon's texture coordinates and heights.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/foundation/lexer.h"
#include "game/map/map.h"
#include "game/worldmap/qrvmapcache.h"
#include "game/worldmap/rivers.h"
#include "tests/game/worldmap/mapfolder.h"

namespace
{
class CTokens : public ::testing::Environment
{
public:
  void TearDown() override { CLexer::DestroyTokens(); }
};
::testing::Environment* const g_Tokens = ::testing::AddGlobalTestEnvironment(new CTokens);

// A 12 x 8 land map (id 1) whose rightmost three columns are sea (id 2), rivers drawn in text:
// "s" a start, "j" a junction, a digit d a river pixel of value 2 + d.
struct SRiverMap
{
  explicit SRiverMap(std::vector<std::string> const& rivers) : folder("rivers", Land(rivers), " A~", 2)
  {
    for (int y = 0; y < static_cast<int>(rivers.size()); ++y)
      for (int x = 0; x < static_cast<int>(rivers[y].size()); ++x)
      {
        char const c = rivers[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)];
        if (c == 's')
          folder.SetRiver(x, y, 0);
        else if (c == 'j')
          folder.SetRiver(x, y, 1);
        else if (c >= '0' && c <= '9')
          folder.SetRiver(x, y, 2 + (c - '0'));
      }
    folder.Write();
    map = folder.Load();
    cache = std::make_unique<CQRVMapCache>(*map, CString());
    rivers_ = std::make_unique<CRiverManager>(nullptr, *map, *cache, nullptr);
  }
  static std::vector<std::string> Land(std::vector<std::string> const& rivers)
  {
    std::vector<std::string> rows;
    for (std::string const& row : rivers)
      rows.push_back(std::string(row.size() - 3, 'A') + "~~~");
    return rows;
  }
  std::vector<CPixel> Pixels(int river) const
  {
    std::vector<CPixel> pixels;
    for (SRiverPixel const& p : rivers_->GetRivers()[static_cast<std::size_t>(river)])
      pixels.push_back(p.pixel);
    return pixels;
  }

  CMapFolder folder;
  std::unique_ptr<CMap> map;
  std::unique_ptr<CQRVMapCache> cache;
  std::unique_ptr<CRiverManager> rivers_;
};

std::vector<CPixel> P(std::vector<std::pair<int, int>> const& points)
{
  std::vector<CPixel> pixels;
  for (auto const& [x, y] : points)
    pixels.emplace_back(x, y);
  return pixels;
}
}  // namespace

TEST(RiverTracing, StepsSeaJunctionsLoopsAndEdges)
{
  struct
  {
    char const* what;
    std::vector<std::string> rivers;
    std::vector<std::vector<CPixel>> traced;
  } const cases[] = {
      {"an L-step drops its corner pixel",
       {"............", "..s11.......", "....1.......", "....1.......", "............"},
       {P({{2, 1}, {3, 1}, {4, 2}, {4, 3}, {4, 4}})}},
      {"into the sea: the water pixel and one beyond",
       {"............", "......s1111.", "............"},
       {P({{6, 1}, {7, 1}, {8, 1}, {9, 1}, {10, 1}})}},
      {"a loop of river pixels is traced once and ends",
       {"............", ".s11........", "..11........", "............"},
       {P({{1, 1}, {2, 1}, {3, 2}, {2, 2}, {1, 2}})}},
      {"a junction and the pixel beyond; used once",
       {"............", ".s1j1.......", "...1........", "...s........", "............"},
       {P({{1, 1}, {2, 1}, {3, 1}, {4, 1}}), P({{3, 3}, {3, 2}, {3, 1}})}},
      {"the map's edge: nothing beyond it is a river",
       {"............", "s..........1", "............"},
       {P({{0, 1}})}},
  };
  for (auto const& c : cases)
  {
    SRiverMap const m(c.rivers);
    ASSERT_EQ(m.rivers_->GetRivers().size(), c.traced.size()) << c.what;
    for (std::size_t r = 0; r < c.traced.size(); ++r)
      EXPECT_EQ(m.Pixels(static_cast<int>(r)), c.traced[r]) << c.what << ", river " << r;
  }
}

TEST(RiverMesh, CoordinatesHeightsAndBox)
{
  SRiverMap const m({"............", "..s1111111..", "............"});
  ASSERT_EQ(m.rivers_->GetNumRivers(), 1);
  std::vector<SRiverVertex> const& v = m.rivers_->GetVertices()[0];
  // Seven samples of two vertices in the first segment, then each later segment repeats the
  // last pair and adds six more.
  int const segments = static_cast<int>(m.rivers_->GetRivers()[0].size()) - 1;
  ASSERT_EQ(static_cast<int>(v.size()), 14 + (segments - 1) * 14);
  for (int j = 0; j < 7; ++j)
  {
    EXPECT_FLOAT_EQ(v[2 * j].v0, static_cast<float>(j) / 14.0f) << j;
    EXPECT_FLOAT_EQ(v[2 * j + 1].v0, static_cast<float>(j) / 14.0f) << j;
    EXPECT_EQ(v[2 * j].u0, 1.0f);
    EXPECT_EQ(v[2 * j + 1].u0, 0.0f);
  }
  for (std::size_t i = 14; i < v.size(); ++i)
    EXPECT_EQ(v[i].v0, 0.5f) << i;
  for (SRiverVertex const& vertex : v)
    EXPECT_TRUE(std::isfinite(vertex.x) && std::isfinite(vertex.y) && std::isfinite(vertex.z));
  // Into the sea: the last vertices lie at the water's height.
  EXPECT_FLOAT_EQ(v.back().y, CRiverManager::WATER_HEIGHT);
  EXPECT_FLOAT_EQ(v[v.size() - 2].y, CRiverManager::WATER_HEIGHT);
  CRect<int> const& box = m.rivers_->GetBoxes()[0];
  EXPECT_EQ(box.GetLeft(), 2);
  EXPECT_EQ(box.GetTop(), 1);
  EXPECT_EQ(box.GetRight(), m.rivers_->GetRivers()[0].back().pixel.x);

  // The same map gives the same ribbon; a start alone gives no vertices.
  SRiverMap const again({"............", "..s1111111..", "............"});
  EXPECT_EQ(again.rivers_->GetVertices()[0].size(), v.size());
  EXPECT_EQ(again.rivers_->GetVertices()[0][5].x, v[5].x);
  SRiverMap const lone({"............", "....s.......", "............"});
  EXPECT_TRUE(lone.rivers_->GetVertices()[0].empty());
}
