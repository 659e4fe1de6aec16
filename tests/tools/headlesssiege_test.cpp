// The sample saves of battles and sieges played by the headless game and the developer tool as
// processes of their own: two runs print the same lines, and the sieges' days show their rolls,
// the fort that gives up with its message, and the battles in the war.

#include "toolrun.h"

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>

namespace
{

std::string Save(char const* name)
{
  return " --load '" + std::string(PROJECT_SOURCE_DIR) + "/data/save games/" + name + "'";
}
} // namespace

TEST(HeadlessSiege, TheSampleSavesOfBattlesAndSiegesPlayAlikeInTwoRuns)
{
  struct SCase
  {
    char const* save;
    int days;
  };
  for (SCase const c : {SCase{"battles.qrv", 30}, SCase{"siege.qrv", 120}})
  {
    std::string const arguments = Save(c.save) + " --days " + std::to_string(c.days);
    SRun const first = Headless(arguments);
    SRun const second = Headless(arguments);
    ASSERT_EQ(first.nStatus, 0) << first.Output;
    EXPECT_EQ(first.Output, second.Output) << c.save;
    EXPECT_NE(first.Output.find("end date"), std::string::npos) << first.Output;
  }
}

TEST(HeadlessSiege, TheDevtoolFollowsASiegeToItsEndAndTheWarsShowTheirBattles)
{
  // The computer countries only answer: their garrisons would storm or lift the siege watched.
  SRun const siege = Devtool("siege" + Save("siege.qrv") + " --province 4 --days 120 --player VAR --idle-opponents");
  ASSERT_EQ(siege.nStatus, 0) << siege.Output;
  EXPECT_NE(siege.Output.find(" rolled status \""), std::string::npos) << siege.Output;
  EXPECT_NE(siege.Output.find("the siege is over"), std::string::npos) << siege.Output;
  EXPECT_NE(siege.Output.find("VAR controls 4"), std::string::npos) << siege.Output;
  EXPECT_NE(siege.Output.find("message SIEGEOVER VAR"), std::string::npos) << siege.Output;
  SRun const storm = Devtool("siege" + Save("siege.qrv") + " --province 1 --days 3 --idle-opponents");
  ASSERT_EQ(storm.nStatus, 0) << storm.Output;
  EXPECT_NE(storm.Output.find("assault dice"), std::string::npos) << storm.Output;

  // A month on, the land battle of Ossgard (2) is in the war.
  std::filesystem::path const folder = std::filesystem::temp_directory_path() / ("headlesssiege_" + std::to_string(getpid()));
  std::filesystem::create_directories(folder);
  std::string const later = (folder / "later.qrv").string();
  SRun const month = Headless(Save("siege.qrv") + " --days 30 --save '" + later + "'");
  ASSERT_EQ(month.nStatus, 0) << month.Output;
  SRun const wars = Devtool("wars --load '" + later + "'");
  std::filesystem::remove_all(folder);
  ASSERT_EQ(wars.nStatus, 0) << wars.Output;
  EXPECT_NE(wars.Output.find("\" at 2: attackers won"), std::string::npos) << wars.Output;
}

TEST(HeadlessSiege, APlayerWhoFoughtReadsTheBattleReportsAndTheJournalNamesEachCombat)
{
  // Six weeks: the land battle ends in June, the sea battle in July.
  SRun const run = Headless(Save("siege.qrv") + " --days 45 --player VAR --log");
  ASSERT_EQ(run.nStatus, 0) << run.Output;
  EXPECT_NE(run.Output.find("battle \"Battle of "), std::string::npos) << run.Output;
  EXPECT_NE(run.Output.find("siege \"Siege of "), std::string::npos) << run.Output;
  for (char const* report : {"message LANDBATTLEOVER VAR", "message NAVALBATTLEOVER"})
    EXPECT_NE(run.Output.find(report), std::string::npos) << report << "\n" << run.Output;
  std::size_t const land = run.Output.find("message LANDBATTLEOVER VAR");
  ASSERT_NE(land, std::string::npos);
  std::size_t const ours = run.Output.find("  OURINFSTART = ", land);
  std::size_t const result = run.Output.find("  RESULT = ", land);
  EXPECT_LT(ours, result) << "the values in their order";
  EXPECT_NE(run.Output.find("  CAPTURE = "), std::string::npos) << run.Output;
}

TEST(HeadlessSiege, TheDevtoolShowsAUnitAsThePlayerSeesIt)
{
  // Vardemark's army in the battle of Ossgard, with the beaten enemy standing beside it.
  SRun const army = Devtool("unit" + Save("siege.qrv") + " 5");
  ASSERT_EQ(army.nStatus, 0) << army.Output;
  for (char const* line : {"army 5 ", "  tooltip:\n    @VAR(", "    @TIR(", " (Men: ", " (Regiments: ", "  strength: ",
                           "  model: ", ", texture VAR_", "  regiment "})
    EXPECT_NE(army.Output.find(line), std::string::npos) << line << "\n" << army.Output;
  SRun const bad = Devtool("unit" + Save("siege.qrv") + " 999999");
  EXPECT_EQ(bad.nStatus, 1) << bad.Output;
  SRun const usage = Devtool("unit" + Save("siege.qrv"));
  EXPECT_EQ(usage.nStatus, 2) << usage.Output;
}
