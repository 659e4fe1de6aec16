// devtool diplomacy on the sample world: after the sample's first year Vardemark is at war with
// Solmarine, which holds half its land; its foreign minister names why no other war may be
// weighed, and prices its surrender (Eastmarch ceded, a little gold). The same in two processes.
#include <gtest/gtest.h>

#include <string>

#include "tests/tools/toolrun.h"

TEST(DevtoolDiplomacy, TheMinisterShowsItsWarValuesProposalAndTermsTheSameInTwoProcesses)
{
  SRun const run = Devtool("diplomacy VAR --days 400");
  SRun const twin = Devtool("diplomacy VAR --days 400");
  ASSERT_EQ(run.nStatus, 0) << run.Output;
  EXPECT_EQ(run.Output, twin.Output);
  for (char const* part : {"1454.7.4 VAR: diplomats ", " at war\n", "country OSS war value -1 (war exhaustion)",
                           "war target --- value 0.000", "best proposal: PEACE to SOL value 51.000 (sent)",
                           "enemy SOL war score -33 occupied 0% (ours 50%)", "  terms: offering provinces 6 gold "})
    EXPECT_NE(run.Output.find(part), std::string::npos) << part << run.Output;
  EXPECT_NE(Devtool("diplomacy XYZ").nStatus, 0);
  EXPECT_EQ(Devtool("diplomacy").nStatus, 2);
}
