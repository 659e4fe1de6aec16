// The border cells of maps the tests write, without a device: which sides carry province and
// country borders, the corner-cut rule, the cells an update redraws, the batched texel quads
// against one quad a cell, and the water-border quad across the seam.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/foundation/lexer.h"
#include "game/country/countrytag.h"
#include "game/map/loadworkers.h"
#include "game/map/map.h"
#include "game/map/province.h"
#include "game/map/provincetemplate.h"
#include "game/state/qrvdate.h"
#include "game/worldmap/borders.h"
#include "game/worldmap/qrvmapcache.h"
#include "tests/game/worldmap/mapfolder.h"

namespace
{
class CTokens : public ::testing::Environment
{
public:
  void TearDown() override { CLexer::DestroyTokens(); }
};
::testing::Environment* const g_Tokens = ::testing::AddGlobalTestEnvironment(new CTokens);

// "A" to "D" are land (ids 1 to 4), "~" and "=" sea (5 and 6).
struct SFixture
{
  explicit SFixture(std::vector<std::string> const& rows) : folder("borders", rows, " ABCD~=", 5)
  {
    folder.Write();
    map = folder.Load();
    cache = std::make_unique<CQRVMapCache>(*map, CString());
    borders = std::make_unique<CBorderManager>(nullptr, *map, *cache);
  }
  void Own(int id, int country) { map->GetProvince(id)->SetOwner(CCountryTag("AAA", country), CQRVDate(), false); }
  CRect<int> Whole() const { return CRect<int>(1, 1, borders->GetWidth() - 2, borders->GetHeight() - 2); }

  CMapFolder folder;
  std::unique_ptr<CMap> map;
  std::unique_ptr<CQRVMapCache> cache;
  std::unique_ptr<CBorderManager> borders;
};

constexpr int RIGHT = 1, LEFT = 2, BELOW = 4, ABOVE = 8;

// The texels a list of texel quads covers, by (column, row), with their colours.
std::map<std::pair<int, int>, uint32_t> Texels(std::vector<STexelVertex> const& vertices, float flipY)
{
  std::map<std::pair<int, int>, uint32_t> texels;
  for (std::size_t q = 0; q + 6 <= vertices.size(); q += 6)
  {
    float const left = vertices[q].x, right = vertices[q + 1].x, top = vertices[q].y;
    EXPECT_EQ(vertices[q + 2].y, top + 1.0f);
    int const row = static_cast<int>(flipY - top);
    for (int i = 0; i < 1 << 14; ++i)
      if (static_cast<float>(i) + 0.5f >= left && static_cast<float>(i) + 0.5f < right)
      {
        EXPECT_TRUE(texels.emplace(std::make_pair(i, row), vertices[q].colour).second) << "texel drawn twice";
      }
  }
  return texels;
}
}  // namespace

TEST(BorderBitmap, ProvinceBitsOnlyBetweenProvincesOfOneKind)
{
  SFixture f({"AAAABBBB", //
              "AAAABBBB", //
              "AAAABBBB", //
              "~~~~====", //
              "~~~~====", //
              "~~~~===="});
  CBorderManager const& b = *f.borders;
  EXPECT_EQ(b.GetWidth(), 9);
  EXPECT_EQ(b.GetHeight(), 7);
  struct
  {
    int x, y, bits;
    char const* what;
  } const cases[] = {
      {3, 1, RIGHT, "land beside land"},     {4, 1, LEFT, "land beside land, the other side"},
      {3, 3, RIGHT, "sea beside sea"},       {4, 4, LEFT, "sea beside sea, the other side"},
      {1, 2, 0, "land above sea"},           {1, 3, 0, "sea below land"},
      {2, 1, 0, "inside one province"},
  };
  for (auto const& c : cases)
  {
    EXPECT_EQ(b.GetByte(c.x, c.y, CBorderManager::PROVINCE), c.bits) << c.what;
    EXPECT_EQ(b.GetByte(c.x, c.y, CBorderManager::SHADE), 64) << c.what;
    EXPECT_EQ(b.GetByte(c.x, c.y, CBorderManager::COUNTRY), 0) << c.what;
  }
}

TEST(BorderBitmap, CountryBitsBetweenLandOfOtherOwnersOnly)
{
  SFixture f({"AAAABBBB", //
              "AAAABBBB", //
              "CCCCBBBB", //
              "CCCC~~~~", //
              "~~~~~~~~", //
              "~~~~~~~~"});
  f.Own(1, 1), f.Own(2, 2), f.Own(3, 1);
  CBorderManager& b = *f.borders;
  b.UpdateBitmap(CBorderManager::UPDATE_COUNTRY, {f.Whole()}, false);
  struct
  {
    int x, y, province, country;
    char const* what;
  } const cases[] = {
      {3, 1, RIGHT | BELOW, RIGHT, "A beside B"}, {4, 1, LEFT, LEFT, "B beside A"},
      {3, 2, RIGHT | ABOVE, RIGHT, "C beside B"},
      {1, 1, BELOW, 0, "A above C, one owner"}, {5, 2, 0, 0, "B above the sea"}, {5, 3, 0, 0, "the sea below B"},
  };
  for (auto const& c : cases)
  {
    EXPECT_EQ(b.GetByte(c.x, c.y, CBorderManager::PROVINCE), c.province) << c.what;
    EXPECT_EQ(b.GetByte(c.x, c.y, CBorderManager::COUNTRY), c.country) << c.what;
  }
  // A new owner for C: its border with B goes, one with A comes.
  f.Own(3, 2);
  b.UpdateBitmap(CBorderManager::UPDATE_COUNTRY, {f.Whole()}, false);
  EXPECT_EQ(b.GetByte(3, 2, CBorderManager::COUNTRY), ABOVE);
  EXPECT_EQ(b.GetByte(1, 1, CBorderManager::COUNTRY), BELOW);
  EXPECT_EQ(b.GetByte(1, 2, CBorderManager::COUNTRY), ABOVE);
}

TEST(BorderBitmap, NoBitTowardsANeighbourWhoseCutMeetsTheSide)
{
  // A staircase diagonal between A and B gives cut corners.
  SFixture f({"BBBBBBBBBB", //
              "BBBBBBBBBB", //
              "BBBBBAAAAA", //
              "BBBBAAAAAA", //
              "BBBAAAAAAA", //
              "BBAAAAAAAA", //
              "AAAAAAAAAA", //
              "AAAAAAAAAA"});
  CBorderManager const& b = *f.borders;
  struct SNeighbour
  {
    int dx, dy, bit, mask;
  };
  SNeighbour const neighbours[] = {{1, 0, RIGHT, 0x0E}, {-1, 0, LEFT, 0x0B}, {0, 1, BELOW, 0x0A}, {0, -1, ABOVE, 0x0F}};
  int checked = 0, cut = 0;
  for (int y = 1; y <= b.GetHeight() - 3; ++y)
    for (int x = 1; x <= b.GetWidth() - 3; ++x)
      for (SNeighbour const& n : neighbours)
      {
        int const nx = x + n.dx, ny = y + n.dy;
        if (f.map->GetProvinceID(x, y) == f.map->GetProvinceID(nx, ny))
          continue;
        if ((f.cache->GetFlags(nx, ny) & n.mask) == 0)
          continue;
        ++checked;
        EXPECT_EQ(b.GetByte(x, y, CBorderManager::PROVINCE) & n.bit, 0) << x << "," << y << " side " << n.bit;
      }
  for (int y = 1; y <= b.GetHeight() - 3; ++y)
    for (int x = 1; x <= b.GetWidth() - 3; ++x)
      cut += (b.GetByte(x, y, CBorderManager::DIAGONAL) & 7) == 1 || (b.GetByte(x, y, CBorderManager::DIAGONAL) & 7) == 2;
  EXPECT_GT(checked, 0);
  EXPECT_GT(cut, 0) << "cells on a cut corner carry code 1 or 2";
}

TEST(BorderBitmap, UpdateDrawsMarkedCellsInsideTheWidenedRectanglesOnly)
{
  SFixture f({"AAAABBBB", //
              "AAAABBBB", //
              "CCCCBBBB", //
              "CCCC~~~~", //
              "~~~~~~~~", //
              "~~~~~~~~"});
  CBorderManager& b = *f.borders;
  // Every cell starts marked; the update of one rectangle takes the marks of it widened by a
  // column each side and leaves the rest.
  b.UpdateTexture(CBorderManager::UPDATE_COUNTRY, {CRect<int>(3, 2, 2, 2)});
  EXPECT_EQ(b.GetUpdateCellsDrawn(), 2 * 4);
  for (int y = 0; y < b.GetHeight(); ++y)
    for (int x = 0; x < b.GetWidth(); ++x)
    {
      bool const inside = y >= 2 && y < 4 && x >= 2 && x <= 5;
      EXPECT_EQ(b.IsChanged(x, y), !inside) << x << "," << y;
    }
  b.UpdateTexture(CBorderManager::UPDATE_COUNTRY, {CRect<int>(3, 2, 2, 2)});
  EXPECT_EQ(b.GetUpdateCellsDrawn(), 0) << "nothing marked is left there";

  // Before a game has started every texel drawn has green 64, whatever the shade (province A
  // is undiscovered, so the bitmap's shade is raised).
  f.map->GetProvinceTemplate(1)->SetTerraIncognita(true);
  b.UpdateBitmap(CBorderManager::UPDATE_SHADE, {f.Whole()}, false);
  EXPECT_GT(b.GetByte(2, 1, CBorderManager::SHADE), 64);
  b.UpdateTexture(CBorderManager::UPDATE_SHADE, {f.Whole()});
  ASSERT_FALSE(b.GetHeadlessDrawn().empty());
  for (STexelVertex const& v : b.GetHeadlessDrawn())
    EXPECT_EQ(v.colour >> 8 & 0xFF, 64u);
  // Without the terra-incognita shade the fog shade counts missing neighbours: the last row's
  // lookup below the map is one, and reads nothing outside it.
  CBorderManager::s_bTI = false;
  b.UpdateBitmap(CBorderManager::UPDATE_SHADE, {f.Whole()}, false);
  CBorderManager::s_bTI = true;
  EXPECT_EQ(b.GetByte(2, 2, CBorderManager::SHADE), 64);
  EXPECT_EQ(b.GetByte(2, b.GetHeight() - 2, CBorderManager::SHADE), 54);

  // An owner change: the cells whose country bits changed are drawn, all within the rectangle
  // widened by one column.
  b.UpdateTexture(0, {CRect<int>(0, 0, b.GetWidth(), b.GetHeight())});
  f.Own(1, 1), f.Own(2, 2);
  CRect<int> const area(2, 1, 4, 2);
  b.UpdateBorders(CBorderManager::UPDATE_COUNTRY, {area}, false);
  EXPECT_GT(b.GetUpdateCellsDrawn(), 0);
  std::map<std::pair<int, int>, uint32_t> const drawn = Texels(b.GetHeadlessDrawn(), static_cast<float>(b.GetTextureHeight() - 1));
  for (auto const& [cell, colour] : drawn)
  {
    EXPECT_TRUE(cell.first >= area.GetLeft() - 1 && cell.first <= area.GetRight() && cell.second >= area.GetTop() &&
                cell.second < area.GetBottom())
        << cell.first << "," << cell.second;
    EXPECT_EQ(colour, b.UpdateColour(cell.first, cell.second));
  }
}

TEST(BorderBitmap, BatchedTexelsMatchOneQuadACell)
{
  // Rows of runs and single cells, more quads than one draw takes.
  std::map<std::pair<int, int>, uint32_t> cells;
  CTexelBatch batch(nullptr, 1023.0f);
  for (int y = 0; y < 12; ++y)
    for (int x = 0; x < 4000; ++x)
    {
      uint32_t const colour = (x / (y + 1)) % 2 != 0 ? 0x4000u : 0x4000u | static_cast<uint32_t>(x % 16) << 4;
      cells[{x, y}] = colour;
      batch.Add(x, y, colour);
    }
  batch.Flush();
  EXPECT_EQ(Texels(batch.GetDrawn(), 1023.0f), cells);
  std::size_t const quads = batch.GetDrawn().size() / 6;
  EXPECT_GT(quads, static_cast<std::size_t>(CTexelBatch::MAX_QUADS));
  EXPECT_EQ(batch.GetDrawCalls(), static_cast<int>((quads + CTexelBatch::MAX_QUADS - 1) / CTexelBatch::MAX_QUADS));

  // A whole map's first update: one draw, not one a cell.
  SFixture f({"AAAABBBB", "AAAABBBB", "~~~~====", "~~~~===="});
  f.borders->UpdateTexture(31, {f.Whole()});
  EXPECT_EQ(f.borders->GetUpdateDrawCalls(), 1);
}

TEST(WaterBorderQuad, WrapsAcrossTheSeam)
{
  // Map 1537 cells wide (a 1536 map), texture 2048 x 1024, culling 200 x 100.
  struct
  {
    float px;
    int cullingWidth;
    EBorderWrap wrap;
    char const* what;
  } const cases[] = {
      {700.0f, 200, EBorderWrap::NONE, "inside"},
      {1500.0f, 200, EBorderWrap::EAST, "across the right edge"},
      {50.0f, 200, EBorderWrap::WEST, "across the left edge"},
      {700.0f, 4000, EBorderWrap::WEST, "wider than the map"},
  };
  for (auto const& c : cases)
  {
    SWaterBorderQuad const q = MakeWaterBorderQuad(c.px, 300.0f, c.cullingWidth, 100, 1537, 2048, 1024);
    EXPECT_EQ(q.wrap, c.wrap) << c.what;
    for (SScreenVertex const& v : q.vertices)
      if (q.wrap != EBorderWrap::NONE || &v < q.vertices + 6)
      {
        EXPECT_FLOAT_EQ(v.y, 0.31f) << c.what;
      }
    if (c.wrap == EBorderWrap::EAST)
    {
      EXPECT_EQ(q.vertices[6].u, 0.0f);
      EXPECT_EQ(q.vertices[6].x, q.vertices[2].x) << "the wrap quad begins where the main quad ends";
      EXPECT_FLOAT_EQ(q.vertices[8].x, static_cast<float>(c.cullingWidth / 2));
    }
    else if (c.wrap == EBorderWrap::WEST)
    {
      EXPECT_FLOAT_EQ(q.vertices[8].u, 1537.0f / 2048.0f) << c.what;
      EXPECT_FLOAT_EQ(q.vertices[6].x, -static_cast<float>(c.cullingWidth / 2)) << c.what;
      EXPECT_EQ(q.vertices[8].x, q.vertices[0].x) << c.what;
    }
    else
      for (int i = 6; i < 12; ++i)
        EXPECT_EQ(q.vertices[i].x, 0.0f);
  }
}

// A map large enough for the passes to run in bands of rows on several workers: every byte and
// every changed mark must be the one a single thread makes.
TEST(BorderBitmap, BandsOnWorkersGiveTheBytesOfOneThread)
{
  std::vector<std::string> rows;
  char const palette[] = "ABCD~=";
  for (int y = 0; y < 480; ++y)
  {
    std::string row;
    for (int x = 0; x < 640; ++x)
      row += palette[((x * 7 + y * 13) / 50 + (x / 31) * (y / 29) + (x + y) % 3 / 2) % 6];
    rows.push_back(row);
  }
  struct SBuilt
  {
    std::vector<uint8_t> first;  // the fill's bytes, then the update's
    std::vector<bool> second;    // the changed marks after each
    std::vector<uint8_t> refilled;
  };
  // The union of two equal rectangles takes the one-cell-at-a-time path in the map's order.
  auto build = [&](int threads, bool twice = false, bool full = false) {
    LoadWorkers::SetThreadCount(threads);
    auto f = std::make_unique<SFixture>(rows);
    f->Own(1, 1), f->Own(2, 2), f->Own(3, 1), f->Own(4, 3);
    std::vector<uint8_t> bytes;
    std::vector<bool> changed;
    CBorderManager& b = *f->borders;
    auto take = [&] {
      for (int y = 0; y < b.GetHeight(); ++y)
        for (int x = 0; x < b.GetWidth(); ++x)
        {
          for (int byte = 0; byte < 4; ++byte)
            bytes.push_back(b.GetByte(x, y, byte));
          changed.push_back(b.IsChanged(x, y));
        }
    };
    take();
    b.UpdateTexture(0, {f->Whole()});
    std::deque<CRect<int>> rects{f->Whole()};
    if (twice)
      rects.push_back(f->Whole());
    b.UpdateBitmap(CBorderManager::UPDATE_COUNTRY | CBorderManager::UPDATE_SHADE, rects, full);
    take();
    // A fill over the updated bitmap clears every band again: it gives the first fill's bytes.
    SBuilt built{bytes, changed, {}};
    b.FillBitmap();
    for (int y = 0; y < b.GetHeight(); ++y)
      for (int x = 0; x < b.GetWidth(); ++x)
        for (int byte = 0; byte < 4; ++byte)
          built.refilled.push_back(b.GetByte(x, y, byte));
    return built;
  };
  auto const one = build(1);
  auto const many = build(8);
  auto const cellByCell = build(8, true);
  auto const full = build(8, false, true);
  LoadWorkers::SetThreadCount(0);
  int countries = 0, marks = 0, cuts = 0;
  for (std::size_t i = one.first.size() / 2 + 2; i < one.first.size(); i += 4)
    countries += one.first[i] != 0 ? 1 : 0;
  // The fill's cut diagonals (codes 1 and 2), which are applied cell by cell in the map's order.
  for (std::size_t i = 3; i < one.first.size() / 2; i += 4)
    cuts += (one.first[i] & 7) == 1 || (one.first[i] & 7) == 2 ? 1 : 0;
  EXPECT_GT(cuts, 100);
  for (std::size_t i = one.second.size() / 2; i < one.second.size(); ++i)
    marks += one.second[i] ? 1 : 0;
  EXPECT_GT(countries, 1000);
  EXPECT_GT(marks, 1000);
  EXPECT_TRUE(one.first == many.first);
  EXPECT_TRUE(one.second == many.second);
  EXPECT_TRUE(one.first == cellByCell.first);
  EXPECT_TRUE(one.second == cellByCell.second);
  std::vector<uint8_t> const filled(one.first.begin(), one.first.begin() + static_cast<long>(one.first.size() / 2));
  EXPECT_TRUE(one.refilled == filled);
  EXPECT_TRUE(many.refilled == filled);
  // A full update, which drops the passes' own marks, writes the same bytes and marks every cell.
  EXPECT_TRUE(one.first == full.first);
  EXPECT_EQ(std::count(full.second.begin() + static_cast<std::ptrdiff_t>(full.second.size() / 2), full.second.end(), false), 0);
}
