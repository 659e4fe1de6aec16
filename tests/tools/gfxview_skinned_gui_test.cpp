// Runs gfxview's skinned page in a real window on the virtual display: the arm at rest, bent
// through the device's blending and bent in software, read back from the screen; then again
// with no blend matrices in the layer's preferences, everything drawn in software alike.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "tests/game/app/gamerun.h"
#include "tests/tools/gfxviewrun.h"

namespace
{
namespace fs = std::filesystem;

struct SReady
{
  int hardware = -1, software = -1, differ = -1, blended = -1;
};

SReady Ready(std::string const& output)
{
  SReady r;
  size_t const at = output.find("skinned page ready");
  if (at != std::string::npos)
    std::sscanf(output.c_str() + at, "skinned page ready: hardware %d software %d differ %d blended %d", &r.hardware,
                &r.software, &r.differ, &r.blended);
  return r;
}

// The arms' white pixels on the screen: the leftmost arm (at rest) and the two to its right.
struct SArms
{
  int restTop = 1 << 20, restBottom = -1, bentTop = 1 << 20, bentBottom = -1;
};

SArms ArmsOf(gamerun::SScreenshot const& shot)
{
  int left = shot.width;
  for (int y = 0; y < shot.height; ++y)
    for (int x = 0; x < shot.width; ++x)
      if (shot.CountWhite(x, y, x, y + 1) > 0)
        left = std::min(left, x);
  SArms arms;
  for (int y = 0; y < shot.height; ++y)
    for (int x = left; x < shot.width; ++x)
    {
      if (shot.CountWhite(x, y, x, y + 1) == 0)
        continue;
      // The rest arm is 24 units (240 pixels) long; the bent ones start 320 pixels further.
      bool const rest = x < left + 280;
      (rest ? arms.restTop : arms.bentTop) = std::min(rest ? arms.restTop : arms.bentTop, y);
      (rest ? arms.restBottom : arms.bentBottom) = std::max(rest ? arms.restBottom : arms.bentBottom, y);
    }
  return arms;
}

void ExpectBentAboveTheRestRow(gamerun::SScreenshot const& shot)
{
  SArms const arms = ArmsOf(shot);
  ASSERT_GE(arms.restBottom, 0) << "no arm on the screen";
  ASSERT_GE(arms.bentBottom, 0);
  // The rest arm is a straight bar one unit (ten pixels) thick.
  EXPECT_LE(arms.restBottom - arms.restTop, 12);
  // The near half stays on the rest row; the far half stands twelve units above it.
  EXPECT_NEAR(arms.bentBottom, arms.restBottom, 3);
  EXPECT_NEAR(arms.restTop - arms.bentTop, 120, 6);
}
} // namespace

TEST(GfxviewSkinned, TheArmBendsAlikeThroughBlendingAndInSoftware)
{
  fs::path const preferences = fs::path(std::getenv("XDG_DATA_HOME")) / "grandstrategy" / "preferences.plist";
  fs::remove(preferences);
  for (bool const noBlending : {false, true})
  {
    SCOPED_TRACE(noBlending ? "MaxVertexBlendMatrices 0" : "the device's blending");
    if (noBlending)
    {
      fs::create_directories(preferences.parent_path());
      std::ofstream(preferences) << "<?xml version=\"1.0\"?>\n<plist version=\"1.0\"><dict><key>debug</key><dict>"
                                    "<key>MaxVertexBlendMatrices</key><string>0</string></dict></dict></plist>\n";
    }
    gfxviewrun::CGfxview view({"--page", "skinned", "--frames", "0", "--size", "1024x768", PROJECT_SOURCE_DIR "/data"});
    ASSERT_TRUE(view.spawned);
    ASSERT_TRUE(view.WaitFor("skinned page ready")) << view.Output() << view.Errors();
    SReady const ready = Ready(view.Output());
    ASSERT_GE(ready.blended, 0) << view.Output();
    EXPECT_EQ(ready.blended, noBlending ? 0 : 1) << "the containers drawn through the device's blending";
    EXPECT_GT(ready.hardware, 1000);
    EXPECT_GT(ready.software, 1000);
    EXPECT_LE(ready.differ, ready.hardware / 100) << "the two paths draw the same picture";
    ExpectBentAboveTheRestRow(gamerun::TakeScreenshot(fs::path(view.folder) / "shot.xwd"));
    EXPECT_EQ(view.Stop(), 0) << view.Errors();
  }
  fs::remove(preferences);
}
