// devtool fleets on the sample world: Solmarine declares war on Vardemark, raises six warships
// and three transports at Solmara and hands its army to the transport minister for Vardholm,
// while the admiral blockades the strait. Solmara faces Vardemark's Eastmarch, so the king's
// front there has already sent that army across the border: it takes Vardholm overland. The
// same in two processes.
#include <gtest/gtest.h>

#include <string>

#include "tests/tools/toolrun.h"

TEST(DevtoolFleets, AnArmyIsShippedWithAnEscortAndLandsWhileTheStraitIsBlockaded)
{
  std::string const arguments =
      "fleets SOL --script '" PROJECT_SOURCE_DIR "/data/scripts/front.txt' --navy 6 3 --ship 1 --days 120";
  SRun const run = Devtool(arguments);
  SRun const twin = Devtool(arguments);
  ASSERT_EQ(run.nStatus, 0) << run.Output;
  EXPECT_EQ(run.Output, twin.Output);
  for (char const* part : {"army 14 shipped to 1 as an invasion", "order transport unit 14 target 1 invasion",
                           "army 14 on enemy land at 6", "army 14 on enemy land at 1", "  blockade of 7 ",
                           "transport minister: stop 8 capacity "})
    EXPECT_NE(run.Output.find(part), std::string::npos) << part;
  EXPECT_NE(Devtool("fleets XYZ").nStatus, 0);
  EXPECT_EQ(Devtool("fleets").nStatus, 2);
}
