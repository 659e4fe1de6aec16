// devtool garrison on the sample world: Vardemark's garrison adopts its army, ranks its
// provinces (the border with Eastmarch above the capital) and marches the army there; its
// recruit minister hires a leader. The same in two processes.
#include <gtest/gtest.h>

#include <string>

#include "tests/tools/toolrun.h"

TEST(DevtoolGarrison, TheGarrisonRanksItsProvincesAndMarchesTheSameInTwoProcesses)
{
  SRun const run = Devtool("garrison VAR --days 12");
  SRun const twin = Devtool("garrison VAR --days 12");
  ASSERT_EQ(run.nStatus, 0) << run.Output;
  EXPECT_EQ(run.Output, twin.Output);
  for (char const* part : {"garrison: ticks 2 armies 1 regiments 1", "  area 1 (2 provinces): target 1 need 0 strength 1",
                           "    province 6 priority 110.000", "  order move_order unit ", " to 6\n",
                           "  order create_leader"})
    EXPECT_NE(run.Output.find(part), std::string::npos) << part << run.Output;
  EXPECT_NE(Devtool("garrison XYZ").nStatus, 0);
  EXPECT_EQ(Devtool("garrison").nStatus, 2);
}
