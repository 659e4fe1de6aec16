// The surf's vertices of one piece: its kind's corners around the piece's pixel relative to the
// quad centre, at the water's height, with the texture table and the corner offsets its kind
// takes.
#include <gtest/gtest.h>

#include "game/worldmap/beachmanager.h"

TEST(WavePieces, CornersOffsetsAndTextureByKind)
{
  struct
  {
    char const* what;
    int kind;
    float ax, az, bx, bz;
    SWaveVertex expected[4];
  } const cases[] = {
      {"kind 0 at the centre", 0, 0, 0, 0, 0,
       {{-0.5f, 0.31f, 0, 0, 0}, {-0.5f, 0.31f, 1, 0, 1}, {0.5f, 0.31f, 1, 1, 1}, {0.5f, 0.31f, 0, 1, 0}}},
      {"kind 0: A moves corner 0, B corner 3", 0, 0.1f, 0.2f, -0.1f, 0.3f,
       {{-0.4f, 0.31f, 0.2f, 0, 0}, {-0.5f, 0.31f, 1, 0, 1}, {0.5f, 0.31f, 1, 1, 1}, {0.4f, 0.31f, 0.3f, 1, 0}}},
      {"kind 3: A corner 0, B corner 1, the turned table", 3, 0.1f, 0, 0, 0.2f,
       {{-0.4f, 0.31f, 0, 1, 0}, {0.5f, 0.31f, 0.2f, 0, 0}, {0.5f, 0.31f, 1, 0, 1}, {0.5f, 0.31f, 1, 1, 1}}},
      {"kind 5: A moves corners 0 and 1", 5, 0.1f, 0.1f, 9, 9,
       {{0.6f, 0.31f, 0.1f, 1, 0}, {0.6f, 0.31f, 0.1f, 0, 0}, {-0.5f, 0.31f, 1, 0, 1}, {0.5f, 0.31f, 1, 1, 1}}},
      {"kind 29: its own table", 29, 0, 0, 0, 0,
       {{0, 0.31f, 0.5f, 0, 0}, {-0.5f, 0.31f, 1, 0, 0.5f}, {-1, 0.31f, 1, 0.5f, 0.75f}, {-0.25f, 0.31f, 0.25f, 0.5f, 0}}},
  };
  for (auto const& c : cases)
  {
    SWavePiece const piece{CPixel(125, 75), c.kind, c.ax, c.az, c.bx, c.bz};
    SWaveVertex out[4];
    // The quad of pixel (125, 75) has its centre there.
    WriteWaveVertices(piece, 125.0f, 75.0f, out);
    for (int n = 0; n < 4; ++n)
    {
      EXPECT_NEAR(out[n].x, c.expected[n].x, 1e-6f) << c.what << " corner " << n;
      EXPECT_EQ(out[n].y, 0.31f) << c.what;
      EXPECT_NEAR(out[n].z, c.expected[n].z, 1e-6f) << c.what << " corner " << n;
      EXPECT_EQ(out[n].u, c.expected[n].u) << c.what << " corner " << n;
      EXPECT_EQ(out[n].v, c.expected[n].v) << c.what << " corner " << n;
    }
  }
  // A piece elsewhere sits where its pixel lies from the centre.
  SWaveVertex out[4];
  WriteWaveVertices(SWavePiece{CPixel(130, 70), 0}, 125.0f, 75.0f, out);
  EXPECT_EQ(out[0].x, 4.5f);
  EXPECT_EQ(out[0].z, -5.0f);
}
