// The coast tests of a land pixel on maps the tests write: which shore pieces and wave pieces
// the water around it gives, in order, and the offsets they carry.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/foundation/lexer.h"
#include "game/map/map.h"
#include "game/worldmap/provincemanager.h"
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

// "A" is land (id 1), "~" sea (id 2).
struct SCase
{
  std::string name;
  std::vector<std::string> rows;
  CPixel pixel;
  std::vector<int> shoreKinds;
  std::vector<int> waveKinds;
  std::vector<CPixel> wavePixels; // checked when given
};

struct SCoast
{
  SBeachPieces pieces;
  std::vector<SWavePiece> waves;
  int added = 0;
};

SCoast TestPixel(std::vector<std::string> const& rows, CPixel pixel, std::vector<std::pair<CPixel, int>> heights = {})
{
  CMapFolder folder("coaststrips", rows, " A~", 2);
  for (auto const& [at, height] : heights)
    folder.SetHeight(at.x, at.y, height);
  folder.Write();
  std::unique_ptr<CMap> map = folder.Load();
  CQRVMapCache const cache(*map, CString());
  SCoast coast;
  coast.added = AddCoastPieces(cache, pixel.x, pixel.y, 1, coast.pieces, coast.waves);
  return coast;
}

std::vector<std::string> const Island = {
    "~~~~~~~~", //
    "~~~~~~~~", //
    "~~~~~~~~", //
    "~~~A~~~~", //
    "~~~~~~~~", //
    "~~~~~~~~", //
    "~~~~~~~~", //
};
} // namespace

TEST(CoastStrips, WaterAroundAPixelGivesItsPiecesInOrder)
{
  std::vector<SCase> const cases = {
      {"water on all eight sides",
       Island,
       CPixel(3, 3),
       {2, 3, 0, 1, 7, 6, 5, 4},
       {9, 2, 16, 23, 35, 37, 29, 31, 47, 49, 41, 43},
       {CPixel(3, 4), CPixel(3, 2), CPixel(4, 3), CPixel(2, 3), CPixel(2, 2), CPixel(2, 2), CPixel(4, 2),
        CPixel(4, 2), CPixel(2, 4), CPixel(2, 4), CPixel(4, 4), CPixel(4, 4)}},
      {"water only diagonally up-left",
       {
           "~~~~~~~~", //
           "~~~~~~~~", //
           "~~~~AAA~", //
           "~~~AAAA~", //
           "~~~AAAA~", //
           "~~~~~~~~", //
           "~~~~~~~~", //
       },
       CPixel(4, 3),
       {},
       {39},
       {CPixel(3, 2)}},
      {"water below only",
       {
           "~~~~~~~~", //
           "~~~~~~~~", //
           "~AAAAAA~", //
           "~AAAAAA~", //
           "~AAA~AA~", //
           "~~~~~~~~", //
       },
       CPixel(4, 3),
       {2},
       {8},
       {CPixel(4, 4)}},
      {"water below, on both lower diagonals and both sides",
       {
           "~~~~~~~~", //
           "~~AAA~~~", //
           "~~~A~~~~", //
           "~~~~~~~~", //
           "~~~~~~~~", //
       },
       CPixel(3, 2),
       {2, 0, 1, 5, 4},
       {9, 47, 50, 41, 44},
       {}},
      {"inland", {"~~~~~~", "~AAAA~", "~AAAA~", "~AAAA~", "~~~~~~"}, CPixel(2, 2), {}, {}, {}},
  };
  for (SCase const& c : cases)
  {
    SCoast const coast = TestPixel(c.rows, c.pixel);
    std::vector<int> shore, waves;
    for (SBeachPiece const& piece : coast.pieces.pieces)
    {
      shore.push_back(piece.kind);
      EXPECT_EQ(piece.pixel, c.pixel) << c.name;
      EXPECT_EQ(piece.provinceId, 1) << c.name;
    }
    for (SWavePiece const& wave : coast.waves)
      waves.push_back(wave.kind);
    EXPECT_EQ(shore, c.shoreKinds) << c.name;
    EXPECT_EQ(waves, c.waveKinds) << c.name;
    EXPECT_EQ(coast.added, static_cast<int>(c.shoreKinds.size())) << c.name;
    for (std::size_t i = 0; i < c.wavePixels.size() && i < coast.waves.size(); ++i)
      EXPECT_EQ(coast.waves[i].pixel, c.wavePixels[i]) << c.name << " wave " << i;
  }
}

TEST(CoastStrips, PieceTotalsCountFourAndSixASideThreeAndThreeACorner)
{
  SCoast const coast = TestPixel(Island, CPixel(3, 3));
  EXPECT_EQ(coast.pieces.vertexTotal, 4 * 4 + 4 * 3);
  EXPECT_EQ(coast.pieces.indexTotal, 4 * 6 + 4 * 3);
}

TEST(CoastStrips, OffsetsFollowTheHeightsAroundThePixel)
{
  // A low island (topology 0): every kind that takes only the positive or negative part of a
  // height gets zero offsets.
  SCoast const low = TestPixel(Island, CPixel(3, 3), {{CPixel(3, 3), 0}});
  for (SWavePiece const& wave : low.waves)
  {
    EXPECT_EQ(wave.offsetAX, 0.0f) << wave.kind;
    EXPECT_EQ(wave.offsetAZ, 0.0f) << wave.kind;
    EXPECT_EQ(wave.offsetBX, 0.0f) << wave.kind;
    EXPECT_EQ(wave.offsetBZ, 0.0f) << wave.kind;
  }
  // A high island: the wave below takes (-a, a, b, b) of the positive lower corner heights.
  CMapFolder folder("coaststrips-high", Island, " A~", 2);
  folder.Write();
  std::unique_ptr<CMap> map = folder.Load();
  CQRVMapCache const cache(*map, CString());
  SBeachPieces pieces;
  std::vector<SWavePiece> waves;
  AddCoastPieces(cache, 3, 3, 1, pieces, waves);
  ASSERT_FALSE(waves.empty());
  float const a = std::max(cache.GetHeight(2, 3), 0.0f), b = std::max(cache.GetHeight(3, 3), 0.0f);
  ASSERT_GT(a + b, 0.0f) << "the island stands above the sea";
  EXPECT_EQ(waves[0].kind, 9);
  EXPECT_EQ(waves[0].offsetAX, -a);
  EXPECT_EQ(waves[0].offsetAZ, a);
  EXPECT_EQ(waves[0].offsetBX, b);
  EXPECT_EQ(waves[0].offsetBZ, b);
}

TEST(CoastStrips, RowsOutsideTheMapAreWater)
{
  // Land on the top row meets the water above the map (one strip and the surf of a straight
  // coast); the seam joins the last column to the first, so land at column 0 has land on its
  // left and no corner pieces.
  SCoast const top = TestPixel({"AA~~~AA", "AA~~~AA", "~~~~~~~"}, CPixel(0, 0));
  std::vector<int> shore;
  for (SBeachPiece const& piece : top.pieces.pieces)
    shore.push_back(piece.kind);
  EXPECT_EQ(shore, (std::vector<int>{3}));
  ASSERT_EQ(top.waves.size(), 1u);
  EXPECT_EQ(top.waves[0].kind, 0);
}
