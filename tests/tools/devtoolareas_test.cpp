// devtool areas on the sample world: each country's one area and its allied area, the borders
// it counts, and its chains of areas, closed at peace under the access rule and open at a
// price under the military access rule.
#include <gtest/gtest.h>

#include <string>

#include "tests/tools/toolrun.h"

TEST(DevtoolAreas, TheSampleCountriesAreasAlliedAreasAndPaths)
{
  SRun const run = Devtool("areas VAR '" PROJECT_SOURCE_DIR "/data'");
  ASSERT_EQ(run.nStatus, 0) << run.Output;
  for (char const* line : {"owner areas of VAR: 1\n", "area VAR:1 provinces 1 6; best port 6; borders OSS:2 x1 SOL:5 x1\n",
                           "allied areas of VAR: 1\n", "allied area of 2 provinces: VAR:1\n",
                           "path VAR:1 -> SOL:5: access none; military access SOL:5\n",
                           "path VAR:1 -> TIR:4: access none; military access OSS:2 TIR:4\n"})
    EXPECT_NE(run.Output.find(line), std::string::npos) << line << run.Output;
  EXPECT_NE(Devtool("areas XYZ '" PROJECT_SOURCE_DIR "/data'").nStatus, 0);
  EXPECT_EQ(Devtool("areas").nStatus, 2);
}
