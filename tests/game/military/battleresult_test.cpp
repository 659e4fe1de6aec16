// Battle results: the written order of a side, the loss ratio, losses as percentages in the
// history files of wars, the outcome's spellings and the inversion.
#include <gtest/gtest.h>

#include "engine/foundation/writer.h"
#include "game/military/battleresult.h"
#include "tests/game/military/militaryworld.h"

namespace
{
class BattleResultTest : public ::testing::Test
{
protected:
  CMilitaryWorld m_World;
};

std::string Saved(CPersistent& object)
{
  // The writer lives in a scope of its own, so that it is finished and destroyed before the blob's
  // bytes are copied out.
  CBlob blob;
  {
    CWriter writer(new CMemoryFile(&blob, true, FILE_TYPE_TEXT));
    object.WriteMembers(writer);
  }
  return std::string(static_cast<char const*>(blob.GetData()), blob.GetSize());
}

template <class T>
void ReadText(T& object, std::string const& text)
{
  SScriptInput input(text);
  object.Read(*input.TextReader());
}
} // namespace

TEST_F(BattleResultTest, ASideWritesWhatItEngagedInItsFixedOrderThenItsLosses)
{
  CBattleSide side;
  // Infantry is entered before cavalry, yet cavalry must be written first: the order comes from
  // the side's own list and not from the calls.
  side.SetEngaged(SUBUNIT_INFANTRY, 10000);
  side.SetEngaged(SUBUNIT_CAVALRY, 2000);
  side.SetLosses(3000);
  std::string const text = Saved(side);
  EXPECT_LT(text.find("cavalry"), text.find("infantry"));
  EXPECT_LT(text.find("infantry"), text.find("losses"));
  // All kinds engaged count together: 3000 / (10000 + 2000) = 0.25.
  EXPECT_EQ(side.GetLossRatio(), CFixedPoint::FromRaw(250));
  CBattleSide nothing;
  // Losses without anyone engaged must give a ratio of 0 instead of a division by zero.
  nothing.SetLosses(50);
  EXPECT_EQ(nothing.GetLossRatio(), CFixedPoint());
}

TEST_F(BattleResultTest, HistoryLossesArePercentagesOfWhatWasEngagedBeforeThem)
{
  struct SCase
  {
    bool saveGame;
    char const* text;
    int losses;
  };
  // Fifteen per cent of 12000 is 1800. The percentage is turned into men at the moment it is read,
  // so losses written first find nobody engaged and become 0. In a saved game the number is
  // already a count and stays 15.
  for (SCase const c : {SCase{false, "infantry = 10000 cavalry = 2000 losses = 15", 1800},
                        SCase{false, "losses = 15 infantry = 10000 cavalry = 2000", 0},
                        SCase{true, "infantry = 10000 cavalry = 2000 losses = 15", 15}})
  {
    CCurrentGameState& state = CMilitaryWorld::State();
    if (c.saveGame)
    {
      // Only a load marks the game as a saved one: read an empty save to get there.
      SScriptInput input("");
      state.Load(*input.TextReader());
    }
    CBattleSide side;
    ReadText(side, c.text);
    EXPECT_EQ(side.GetLosses(), c.losses) << c.text;
    // The state is not part of the side, so the mark is taken off before the next case.
    state.RemoveSaveGameStatus();
  }
}

TEST_F(BattleResultTest, AResultReadsItsOutcomeSpellingsAndInvertsBackToItself)
{
  // Both "win" and "yes" count as a victory; a result that gives no outcome is not a win.
  for (auto const& [text, won] : std::vector<std::pair<std::string, bool>>{
           {"result = win", true}, {"result = yes", true}, {"result = no", false}, {"name = \"X\"", false}})
  {
    CBattleResult result;
    ReadText(result, text);
    EXPECT_EQ(result.WasWin(), won) << text;
  }
  CBattleResult result;
  ReadText(result, "name = \"Ardmoor\" location = 2 result = yes attacker = { infantry = 5000 losses = 700 } "
                   "defender = { cavalry = 3000 losses = 20 } bogus = 3");
  EXPECT_EQ(result.GetLocation(), m_World.Province(2));
  EXPECT_EQ(result.GetName(), CString("Ardmoor"));
  std::string const original = Saved(result);
  // Inverting swaps the two sides along with the outcome, so the attacker now has the former
  // defender's 3000 cavalry.
  result.Invert();
  EXPECT_FALSE(result.WasWin());
  EXPECT_EQ(result.GetAttacker().GetEngaged(SUBUNIT_CAVALRY), 3000);
  result.Invert();
  // Comparing the written text covers every member that is saved, not just those asked for above.
  EXPECT_EQ(Saved(result), original);
  EXPECT_TRUE(m_World.m_pLogger->Contains("Unknown statement bogus in battleresult."));

  CBattleResult nowhere;
  ReadText(nowhere, "name = \"Lost\" result = no");
  EXPECT_EQ(nowhere.GetLocation(), nullptr);
  EXPECT_EQ(Saved(nowhere).find("location"), std::string::npos) << "a result without a place writes none";
}
