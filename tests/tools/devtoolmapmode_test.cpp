// devtool mapmode on the sample world: every province's two colours; the player's own
// provinces in the diplomatic look; a bad mode or player refused.
#include <gtest/gtest.h>

#include <string>

#include "tests/tools/toolrun.h"

TEST(DevtoolMapMode, PoliticalAndDiplomaticColoursOfTheSampleWorld)
{
  SRun const political = Devtool("mapmode political '" PROJECT_SOURCE_DIR "/data'");
  ASSERT_EQ(political.nStatus, 0) << political.Output;
  for (char const* line : {"date 1453.5.30 player none\n", "province 1 owner VAR primary 0xFF1E46A0 secondary 0xFF1E46A0\n",
                           "province 7 owner --- primary 0x99999999 secondary 0x99999999\n"})
    EXPECT_NE(political.Output.find(line), std::string::npos) << line << political.Output;
  SRun const diplomatic = Devtool("mapmode diplomatic --player VAR '" PROJECT_SOURCE_DIR "/data'");
  ASSERT_EQ(diplomatic.nStatus, 0) << diplomatic.Output;
  EXPECT_NE(diplomatic.Output.find("province 1 owner VAR primary 0xFF00E500"), std::string::npos) << diplomatic.Output;
  EXPECT_EQ(Devtool("mapmode terrain").nStatus, 2);
  EXPECT_EQ(Devtool("mapmode political --player XYZ '" PROJECT_SOURCE_DIR "/data'").nStatus, 1);
}
