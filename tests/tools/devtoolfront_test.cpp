// devtool front on the sample world: Solmarine declares war on Vardemark over the saved game of
// the sample forces; the king's front over Solmara faces Eastmarch and sends its army across,
// the same in two processes.
#include <gtest/gtest.h>

#include <string>

#include "tests/tools/toolrun.h"

TEST(DevtoolFront, AFrontFormsFacesTheEnemyAndAttacksTheSameInTwoProcesses)
{
  std::string const arguments = "front SOL --load '" PROJECT_SOURCE_DIR "/data/save games/forces.qrv' --script '" PROJECT_SOURCE_DIR
                                "/data/scripts/front.txt' --days 20";
  SRun const run = Devtool(arguments);
  SRun const twin = Devtool(arguments);
  ASSERT_EQ(run.nStatus, 0) << run.Output;
  EXPECT_EQ(run.Output, twin.Output);
  for (char const* part : {"front Solmara: ticks ", "main enemy VAR", "  target 6 ", "  order move_order unit ", " to 6\n"})
    EXPECT_NE(run.Output.find(part), std::string::npos) << part << run.Output;
  EXPECT_NE(Devtool("front XYZ").nStatus, 0);
  EXPECT_EQ(Devtool("front").nStatus, 2);
}
