// Runs gfxview's mesh page in a real window on the virtual display, moves the real mouse over
// it with xdotool and reads what it picked and the lit colour of the frame under the mouse.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "tests/tools/gfxviewrun.h"

namespace
{
using namespace gfxviewrun;

// The colour printed with the pick of the type, or -1 when there is none.
long PickedColour(std::string const& output, std::string const& type)
{
  std::string const start = "picked " + type + " at ";
  size_t at = output.find(start);
  if (at == std::string::npos)
    return -1;
  size_t colon = output.find(": ", at);
  return std::strtol(output.c_str() + colon + 2, nullptr, 16);
}
} // namespace

TEST(Gfxview, TheMeshPagePicksTheNearerCubeUnderTheRealMouse)
{
  CGfxview view({"--page", "mesh", "--frames", "0", "--size", "320x240", PROJECT_SOURCE_DIR "/data"});
  ASSERT_TRUE(view.spawned);
  ASSERT_TRUE(view.WaitFor("mesh page ready")) << view.Output() << view.Errors();
  std::string id = CommandOutput("xdotool search --sync --name gfxview | head -n1");
  while (!id.empty() && (id.back() == '\n' || id.back() == ' '))
    id.pop_back();
  ASSERT_FALSE(id.empty());
  std::string geometry = CommandOutput("xdotool getwindowgeometry --shell " + id);
  int x = 0, y = 0;
  std::sscanf(geometry.c_str() + geometry.find("X="), "X=%d", &x);
  std::sscanf(geometry.c_str() + geometry.find("Y="), "Y=%d", &y);

  // Above the red cube only the blue one behind it is met; in the middle both are, and the
  // red one is nearer.
  ASSERT_EQ(std::system(("xdotool mousemove --sync " + std::to_string(x + 160) + " " + std::to_string(y + 80)).c_str()), 0);
  ASSERT_TRUE(view.WaitFor("picked BlueCube")) << view.Output();
  ASSERT_EQ(std::system(("xdotool mousemove --sync " + std::to_string(x + 160) + " " + std::to_string(y + 120)).c_str()), 0);
  ASSERT_TRUE(view.WaitFor("picked RedCube")) << view.Output();
  EXPECT_EQ(view.Stop(), 0) << view.Errors();

  std::string output = view.Output();
  long red = PickedColour(output, "RedCube"), blue = PickedColour(output, "BlueCube");
  // Lit faces: well above the dark backdrop, in the cube's own colour.
  EXPECT_GT((red >> 16) & 0xFF, 0x50) << std::hex << red;
  EXPECT_GT((red >> 16) & 0xFF, 2 * (red & 0xFF)) << std::hex << red;
  EXPECT_GT(blue & 0xFF, 0x50) << std::hex << blue;
  EXPECT_GT(blue & 0xFF, 2 * ((blue >> 16) & 0xFF)) << std::hex << blue;
  // Both cube types are listed with the other 3D types of the sample definitions.
  EXPECT_NE(output.find("  RedCube ("), std::string::npos);
  EXPECT_NE(output.find("  BlueCube ("), std::string::npos);
}

TEST(Gfxview, TheTextPageShowsColourCodesInItsLabelAndARisingMapText)
{
  CGfxview view({"--page", "text", "--frames", "0", "--size", "640x480", PROJECT_SOURCE_DIR "/data"});
  ASSERT_TRUE(view.spawned);
  ASSERT_TRUE(view.WaitFor("text page ready")) << view.Output() << view.Errors();
  std::string const output = view.Output();
  int width = 0, height = 0, red = 0, yellow = 0;
  ASSERT_EQ(std::sscanf(output.c_str() + output.find("text page ready"), "text page ready: label %dx%d red %d yellow %d",
                        &width, &height, &red, &yellow),
            4)
    << output;
  // The label holds its text and the frame's border; R's red glyphs lie inside it, the map
  // text's yellow above the cube.
  EXPECT_GT(width, 100);
  EXPECT_EQ(height, 19 + 2 * 6);
  EXPECT_GT(red, 30);
  EXPECT_GT(yellow, 30);
  EXPECT_EQ(view.Stop(), 0) << view.Errors();
  EXPECT_NE(output.find("  Sample_BitmapFont"), std::string::npos);
}

TEST(Gfxview, TheEffectsPageDrawsTheArrowWalkedAndAhead)
{
  CGfxview view({"--page", "effects", "--frames", "0", "--size", "320x240", PROJECT_SOURCE_DIR "/data"});
  ASSERT_TRUE(view.spawned);
  ASSERT_TRUE(view.WaitFor("effects page ready")) << view.Output() << view.Errors();
  std::string const output = view.Output();
  unsigned int walked = 0, ahead = 0;
  ASSERT_EQ(std::sscanf(output.c_str() + output.find("effects page ready"), "effects page ready: walked %X ahead %X",
                        &walked, &ahead),
            2)
    << output;
  // The walked part in the arrow type's second colour, the rest in its first.
  EXPECT_EQ(walked, 0xE63C28u) << std::hex << walked;
  EXPECT_EQ(ahead, 0x28C83Cu) << std::hex << ahead;
}

TEST(Gfxview, TheModelsPageShowsTheThreePosesOfTheSampleFigure)
{
  CGfxview view({"--page", "models", "--frames", "0", "--size", "640x480", PROJECT_SOURCE_DIR "/data"});
  ASSERT_TRUE(view.spawned);
  ASSERT_TRUE(view.WaitFor("models page ready")) << view.Output() << view.Errors();
  std::string const output = view.Output();
  int figures = 0, smoke = 0;
  ASSERT_EQ(std::sscanf(output.c_str() + output.find("models page ready"), "models page ready: figures %d smoke %d",
                        &figures, &smoke),
            2)
    << output;
  EXPECT_GT(figures, 1000);
  EXPECT_EQ(view.Stop(), 0) << view.Errors();
}

TEST(Gfxview, TheShadowsPageDarkensTheGroundUnderACube)
{
  CGfxview view({"--page", "shadows", "--frames", "0", "--size", "320x240", PROJECT_SOURCE_DIR "/data"});
  ASSERT_TRUE(view.spawned);
  ASSERT_TRUE(view.WaitFor("shadows page ready")) << view.Output() << view.Errors();
  std::string const output = view.Output();
  unsigned int shadow = 0, beside = 0;
  ASSERT_EQ(std::sscanf(output.c_str() + output.find("shadows page ready"), "shadows page ready: shadow %X beside %X",
                        &shadow, &beside),
            2)
    << output;
  // The same lit ground: in the shadow every channel is lower.
  for (int shift : {16, 8, 0})
    EXPECT_LT((shadow >> shift) & 0xFF, (beside >> shift) & 0xFF) << std::hex << shadow << " " << beside;
  EXPECT_NE(beside, 0u) << "the ground is drawn";
  EXPECT_EQ(view.Stop(), 0) << view.Errors();
}
