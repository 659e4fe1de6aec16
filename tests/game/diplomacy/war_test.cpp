/*
 * Checks a war's scoring, its two sides, its generated names, its history and its saved form
 * against small hand-built worlds. Tests set up countries and provinces through static CWarWorld
 * calls, open a war, act on it and read back scores, side lists, statuses between countries or
 * logged lines. The score tests call Refresh after provinces and ships are set up and before the
 * first score is read. The table of score cases builds a world for each case, while the other
 * tests get theirs from the fixture.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "game/map/province.h"
#include "game/military/unit.h"
#include "warworld.h"

namespace
{
// googletest builds a new fixture object for each test, so m_World and its log start anew each
// time.
class WarTest : public ::testing::Test
{
protected:
  static CCountryTag Tag(char const* letters) { return CWarWorld::Tag(letters); }
  // Log lines are pairs with the text in second. A line that holds the part twice still counts
  // once.
  int CountLines(std::string const& part) const
  {
    return static_cast<int>(std::count_if(m_World.m_pLogger->m_Lines.begin(), m_World.m_pLogger->m_Lines.end(),
                                          [&part](auto const& line) { return line.second.find(part) != std::string::npos; }));
  }

  CWarWorld m_World;
};

// Keeps the order of the list, so a comparison also checks who leads: the leader comes first. An
// empty side gives an empty string.
std::string Letters(CCountryList const& side)
{
  std::string text;
  for (CCountryTag const& tag : side)
    text += std::string(text.empty() ? "" : " ") + tag.GetTag();
  return text;
}

// setUp is a function and not a finished war because the table is built before any world exists.
// The loop makes a world first and then calls it.
struct SScoreCase
{
  char const* name;
  std::function<CWar*()> setUp;
  // The loop expects the negative of this value when the two tags are swapped, so one number
  // covers both directions.
  int attackerScore;  // of the first attacker against the first defender
};
} // namespace

// ---- the score

TEST(WarScoreTest, TheWarScoreWeighsBattlesOccupationAndBlockades)
{
  SScoreCase const cases[] = {
      {"three battles", [] {
         CWarWorld::Own(1, "AAA", 50);
         CWarWorld::Own(2, "BBB", 40);
         CWar* war = CWarWorld::War({"AAA"}, {"BBB"});
         for (int i = 0; i < 3; ++i)
           war->AddBattleResult(CWarWorld::Battle(true), true);
         return war;
       }, 3},
      {"thirty battles stop at 25", [] {
         // Thirty won battles would bring 30 points, but the battle part of the score is capped at
         // 25.
         CWarWorld::Own(1, "AAA", 50);
         CWarWorld::Own(2, "BBB", 40);
         CWar* war = CWarWorld::War({"AAA"}, {"BBB"});
         for (int i = 0; i < 30; ++i)
           war->AddBattleResult(CWarWorld::Battle(true), true);
         return war;
       }, 25},
      {"a battle of small losses counts its share", [] {
         CWarWorld::Own(1, "AAA", 50);
         CWarWorld::Own(2, "BBB", 40);
         CWar* war = CWarWorld::War({"AAA"}, {"BBB"});
         // (0.05 + 0.1) x 4 = 0.6 per battle: two lost, five won give 1.8, truncated to 1
         for (int i = 0; i < 5; ++i)
           war->AddBattleResult(CWarWorld::Battle(true, 50, 100), true);
         for (int i = 0; i < 2; ++i)
           war->AddBattleResult(CWarWorld::Battle(false, 50, 100), true);
         return war;
       }, 1},
      {"occupation both ways", [] {
         // The fourth argument names the holder where it is not the owner. Shares are taken of all
         // the owner's land: 45 + 5 = 50 for AAA and 30 + 4 + 6 = 40 for BBB. The attacker gains
         // 10 + 15 and loses 10, which leaves 15.
         CWarWorld::Own(1, "AAA", 45);
         CWarWorld::Own(3, "AAA", 5, "BBB");   // 100 x 5 / 50 = 10 for the defender
         CWarWorld::Own(2, "BBB", 30);
         CWarWorld::Own(4, "BBB", 4, "AAA");   // 100 x 4 / 40 = 10
         CWarWorld::Own(5, "BBB", 6, "AAA");   // 100 x 6 / 40 = 15
         return CWarWorld::War({"AAA"}, {"BBB"});
       }, 15},
      {"each occupier truncated apart", [] {
         // BBB owns 158 + 21 + 21 = 200. Each share of 10.5 is cut to 10 before the sum, so the
         // result is 20, where adding first would give 21. What CCC holds counts for AAA, the
         // leader of its side.
         CWarWorld::Own(1, "AAA", 50);
         CWarWorld::Own(6, "CCC", 10);
         CWarWorld::Own(2, "BBB", 158);
         CWarWorld::Own(4, "BBB", 21, "AAA");  // 10.5
         CWarWorld::Own(5, "BBB", 21, "CCC");  // 10.5
         return CWarWorld::War({"AAA", "CCC"}, {"BBB"});
       }, 20},
      {"a blockaded city is a point for the blockader", [] {
         // The flag alone is not the whole setup: the loop sees it and puts a ship of AAA into sea
         // 9, which the port opens on.
         CWarWorld::Own(1, "AAA", 50);
         CWarWorld::Own(2, "BBB", 40);
         CWarWorld::Province(2)->SetPortFor(9);
         CWarWorld::Province(2)->SetBlockaded(true);
         return CWarWorld::War({"AAA"}, {"BBB"});
       }, 1},
      {"occupation above 99 stops at 99", [] {
         // AAA holds 40 of 40, so the plain share would already be 100.
         CWarWorld::Own(1, "AAA", 50);
         CWarWorld::Own(2, "BBB", 40, "AAA");
         CWarWorld::Own(5, "DDD", 10, "BBB");  // a city the defender holds: no complete victory
         return CWarWorld::War({"AAA"}, {"BBB"});
       }, 99},
      {"a complete victory is 100", [] {
         // Both provinces of BBB are held by AAA, 44 of 44, and BBB holds nothing of anyone else,
         // so the limit of 99 does not apply.
         CWarWorld::Own(1, "AAA", 50);
         CWarWorld::Own(2, "BBB", 40, "AAA");
         CWarWorld::Own(4, "BBB", 4, "AAA");
         return CWarWorld::War({"AAA"}, {"BBB"});
       }, 100},
  };
  for (SScoreCase const& test : cases)
  {
    SCOPED_TRACE(test.name);
    // Must stand before setUp, which fills this world, and inside the loop, so that no case sees
    // the provinces or wars of the one before.
    CWarWorld world;
    CWar* war = test.setUp();
    CNavy* ship = nullptr;
    if (CWarWorld::Province(2)->IsBlockaded())
    {
      ship = new CNavy();
      ship->SetCountry(CWarWorld::Tag("AAA"));
      ship->SetLocation(CWarWorld::Province(9));
    }
    // Comes after setUp and the ship, so that the scores below are read from the finished setup.
    CWarWorld::Refresh();
    EXPECT_EQ(war->GetWarScore(CWarWorld::Tag("AAA"), CWarWorld::Tag("BBB")), test.attackerScore);
    EXPECT_EQ(war->GetWarScore(CWarWorld::Tag("BBB"), CWarWorld::Tag("AAA")), -test.attackerScore);
    // Deleting a null pointer does nothing, so cases without a ship need no check. The ship goes
    // while its world is still there.
    delete ship;
  }
}

TEST_F(WarTest, ANonLeaderIsScoredAloneAgainstTheEnemyLeadersPart)
{
  CWarWorld::Own(1, "AAA", 50);
  CWarWorld::Own(6, "CCC", 10);
  CWarWorld::Own(2, "BBB", 40, "CCC");
  CWar* war = CWarWorld::War({"AAA", "CCC"}, {"BBB"});
  // Brings BBB's land to 40 + 10 = 50 after the war was opened, so CCC's share is 80 and not 100.
  CWarWorld::Own(3, "BBB", 10);
  for (int i = 0; i < 3; ++i)
    war->AddBattleResult(CWarWorld::Battle(true), true);
  CWarWorld::Refresh();
  // No battles for a non-leader; CCC holds 40 of BBB's 50
  EXPECT_EQ(war->GetWarScore(Tag("CCC"), Tag("BBB")), 80);
  // The leader is scored for the whole side: the 80 that CCC holds plus 3 for the battles.
  EXPECT_EQ(war->GetWarScore(Tag("AAA"), Tag("BBB")), 83);
}

TEST_F(WarTest, TheScoreTextListsBattlesUpToFifteenAndSumsSixteen)
{
  CWarWorld::Own(1, "AAA", 50);
  CWarWorld::Own(2, "BBB", 40);
  CWarWorld::Own(4, "BBB", 4, "AAA");
  CWar* war = CWarWorld::War({"AAA"}, {"BBB"});
  // By the formula in the score cases (0.1 + 0.2) x 4 is 1.2, but a single battle brings at most
  // 1, hence +1.0. The lost battle gives (0.05 + 0.05) x 4 = 0.4 with a minus.
  war->AddBattleResult(CWarWorld::Battle(true, 100, 200, "Hill"), true);
  war->AddBattleResult(CWarWorld::Battle(false, 50, 50, "Ford"), true);
  CWarWorld::Refresh();
  std::string const lines = war->GetWarScoreDesc(Tag("AAA"), Tag("BBB")).GetStdString();
  // Province 4 is 4 of BBB's 44, or 9.09 percent, and shows as 9.0 because occupation is truncated
  // to whole points.
  EXPECT_EQ(lines, "+1.0%: BATTLE_OF Hill\n-0.4%: BATTLE_OF Ford\n+9.0%: " +
                       CWarWorld::Province(4)->GetName().GetStdString() + "\n")
      << lines;
  // Two battles and fourteen more make sixteen, one too many to be listed singly. The sum 1.0 -
  // 0.4 + 14 = 14.6 is shown as 14, and the sign of the argument picks the side it is told from.
  for (int i = 0; i < 14; ++i)
    war->AddBattleResult(CWarWorld::Battle(true), true);
  EXPECT_EQ(war->GetBattleScoreDesc(1).GetStdString(), "BATTLES_SCORE+14\n");
  EXPECT_EQ(war->GetBattleScoreDesc(-1).GetStdString(), "BATTLES_SCORE-14\n");
}

// ---- sides

TEST_F(WarTest, ANewcomerLeadsOnlyOverAComputerOrSubjectLeader)
{
  CWar* war = CWarWorld::War({"AAA"}, {"BBB"});
  // A leader controlled by the local player keeps first place, so CCC goes to the end of the list.
  CWarWorld::State().SetController(Tag("AAA"), CGameState::CONTROLLER_LOCAL);
  war->AddAttacker(Tag("CCC"), false, true);
  EXPECT_EQ(Letters(war->GetAttackers()), "AAA CCC");
  CWarWorld::State().SetController(Tag("AAA"), CGameState::CONTROLLER_AI);
  // BBB was not given to a player, so DDD is put in front of it and leads the defenders.
  war->AddDefender(Tag("DDD"), false, true);
  EXPECT_EQ(Letters(war->GetDefenders()), "DDD BBB");
  EXPECT_TRUE(CWarWorld::Status("DDD", "BBB").IsFightingWarTogether());
  // Joining ties the newcomer to both sides at once. That includes CCC, which itself came in after
  // the war had begun.
  EXPECT_EQ(CWarWorld::Status("DDD", "AAA").GetWar(), war);
  EXPECT_EQ(CWarWorld::Status("CCC", "DDD").GetWar(), war);
  EXPECT_TRUE(CWarWorld::Country("CCC")->GetCurrentAtWarWith().Contains(Tag("BBB")));
  // A country already in the side changes nothing.
  war->AddDefender(Tag("BBB"), true, true);
  EXPECT_EQ(Letters(war->GetDefenders()), "DDD BBB");
  // Joins with false as second argument are not recorded. The repeated join of BBB asks for a
  // record but leaves none, since the side did not change.
  EXPECT_FALSE(war->GetHistory().HasEntries());
}

TEST_F(WarTest, ASuccessionWarIsNeverLedByANewcomerAndEndsWithItsTarget)
{
  CWar* war = CWarWorld::War({"AAA", "DDD"}, {"BBB"});
  war->SetSuccessionTarget(Tag("DDD"));
  ASSERT_TRUE(war->IsSuccessionWar());
  // The same arguments put DDD in front in the test above. Here BBB keeps the lead because the war
  // has a succession target.
  war->AddDefender(Tag("CCC"), false, true);
  EXPECT_EQ(Letters(war->GetDefenders()), "BBB CCC");
  // Ends DDD's statuses with enemies and allies and, because DDD is the target, clears the target
  // as well. The true records the leave, which is the one entry expected below.
  war->RemoveAttacker(Tag("DDD"), true);
  EXPECT_FALSE(war->GetSuccessionTarget().IsCountry());
  EXPECT_FALSE(war->IsSuccessionWar());
  EXPECT_EQ(CWarWorld::Status("DDD", "BBB").GetWar(), nullptr);
  EXPECT_FALSE(CWarWorld::Status("DDD", "AAA").IsFightingWarTogether());
  EXPECT_EQ(war->GetHistory().GetNumberOfEntries(), 1);
}

TEST_F(WarTest, IllegalJoinsAndLeavesAreLoggedAndDone)
{
  CWar* first = CWarWorld::War({"AAA"}, {"BBB"}, "First");
  CWar* second = CWarWorld::War({"CCC"}, {"DDD"}, "Second");
  // AAA has no war with CCC yet, so it may join Second while it still fights in First.
  second->AddDefender(Tag("AAA"), false, false);
  EXPECT_FALSE(m_World.m_pLogger->Contains("Illegal"));
  // BBB now faces AAA in Second while their status names First. The clash is logged, the join goes
  // through and the status moves to Second, since a pair of countries refers to one war at a time.
  second->AddAttacker(Tag("BBB"), false, false);
  EXPECT_TRUE(m_World.m_pLogger->Contains(
      "Illegal AddAttacker:  BBB is already at war with AAA in First when attempted to be added to Second"));
  EXPECT_EQ(CWarWorld::Status("AAA", "BBB").GetWar(), second);
  // The status of the pair names Second by now, so leaving First is logged, and the status is
  // cleared all the same.
  first->RemoveAttacker(Tag("AAA"), false);
  EXPECT_TRUE(m_World.m_pLogger->Contains("Illegal RemoveAttacker:  AAA is not at war with BBB in First"));
  EXPECT_EQ(CWarWorld::Status("AAA", "BBB").GetWar(), nullptr);
  // A country not in the side still loses its relations to the enemies.
  second->RemoveDefender(Tag("EEE"), false);
  EXPECT_TRUE(m_World.m_pLogger->Contains("Illegal RemoveDefender:  EEE is not at war with CCC in Second"));
}

TEST_F(WarTest, OrdinalsMakeNamesUnique)
{
  // The text brings its own trailing space and is empty for 1, so a name template can put it
  // straight before the next word. 11 to 13 take th whatever their last digit, while 21, 22 and
  // 101 follow it.
  struct { int n; char const* text; } const cases[] = {
      {1, ""}, {2, "2nd "}, {3, "3rd "}, {4, "4th "}, {11, "11th "}, {12, "12th "}, {13, "13th "},
      {21, "21st "}, {22, "22nd "}, {101, "101st "}};
  CWarWorld::Texts("ST;st\nND;nd\nRD;rd\nTH;th\nAGRESSION_WAR_NAME;$ORDER$$FIRST$-$SECOND$ War\n"
                   "SUCCESSION_WAR_NAME;$ORDER$War of the $TARGET$ Succession\n");
  for (auto const& test : cases)
    EXPECT_EQ(CWar::GetOrderText(test.n).GetStdString(), test.text) << test.n;
  // The wars stay alive with their names, so equal sides give an equal base name and the order
  // rises until the name is free.
  CWar* first = CWarWorld::War({"AAA"}, {"BBB"}, "");
  first->GenerateName(false, false, false);
  CWar* second = CWarWorld::War({"AAA"}, {"BBB"}, "");
  second->GenerateName(false, false, false);
  CWar* third = CWarWorld::War({"AAA"}, {"BBB"}, "");
  third->GenerateName(false, false, false);
  EXPECT_TRUE(first->GetName().GetStdString().ends_with(" War")) << first->GetName().GetStdString();
  EXPECT_EQ(second->GetName().GetStdString(), "2nd " + first->GetName().GetStdString());
  EXPECT_EQ(third->GetName().GetStdString(), "3rd " + first->GetName().GetStdString());
  // A text without an order cannot be made unique: it is taken once every war was tried.
  CWarWorld::Texts("NORMAL_WAR_NAME;The Same War\n");
  CWar* same = CWarWorld::War({"AAA"}, {"BBB"}, "The Same War");
  CWar* again = CWarWorld::War({"AAA"}, {"BBB"}, "");
  again->GenerateName(false, false, true);
  EXPECT_EQ(same->GetName(), again->GetName());
}

// ---- history and battles

TEST_F(WarTest, RecordedBattlesAreOwnedByTheHistoryAndUnrecordedOnesChangeNothing)
{
  CWar* war = CWarWorld::War({"AAA"}, {"BBB"});
  CBattleResult* kept = CWarWorld::Battle(true);
  // With false the war does not take the battle, so the test still owns and deletes it. With true
  // the history owns it, and a delete here would free it twice.
  war->AddBattleResult(kept, false);
  EXPECT_EQ(war->GetBattleResults().GetSize(), 0);
  EXPECT_FALSE(war->GetHistory().HasEntries());
  delete kept;
  war->AddBattleResult(CWarWorld::Battle(true), true);
  EXPECT_EQ(war->GetBattleResults().GetSize(), 1);
  EXPECT_EQ(war->GetHistory().GetNumberOfEntries(), 1);
  // Only default-dated entries: no start date.
  CWar undated;
  CWarWorld::ReadInto(undated.GetHistory(), "name = \"Old\"\n");
  EXPECT_EQ(undated.GetStartDate(), CQRVDate());
}

TEST_F(WarTest, TheSavedFormComesBackWithSidesTargetAndBattles)
{
  CWar* war = CWarWorld::War({"AAA", "CCC"}, {"BBB"}, "The Long War");
  war->SetSuccessionTarget(Tag("CCC"));
  war->SetLastAction(CQRVDate(CString("1452.3.4")));
  // Joining and leaving puts the sides back as they were but records two entries, so the saved
  // form has a history to carry.
  war->AddAttacker(Tag("DDD"), true, false);
  war->RemoveAttacker(Tag("DDD"), true);
  std::string const text = CWarWorld::Written(*war);
  CWarWorld::State().RemoveSaveGameStatus();
  CWar copy;
  // Reading restores the relations as well: the original goes first.
  war->Disband();
  delete war;
  EXPECT_TRUE(CWarWorld::State().GetCurrentWars().IsEmpty());
  // The bad statements come last, so the name they are logged with has already been read. Both are
  // skipped, which is why the copy writes the same text as before.
  CWarWorld::ReadInto(copy, text + "bogus = 1\nattacker = QQQ\n");
  EXPECT_EQ(CWarWorld::Written(copy), text);
  EXPECT_EQ(Letters(copy.GetAttackers()), "AAA CCC");
  EXPECT_EQ(CWarWorld::Status("BBB", "CCC").GetWar(), &copy);
  EXPECT_TRUE(CWarWorld::Status("AAA", "CCC").IsFightingWarTogether());
  EXPECT_TRUE(m_World.m_pLogger->Contains("Unknown statement bogus in war -The Long War"));
  EXPECT_TRUE(m_World.m_pLogger->Contains("Unknown country tag for attacker QQQ in war - The Long War"));
  EXPECT_EQ(copy.GetHistory().GetNumberOfEntries(), 2);
  // Statuses point at this local war, so it is disbanded before it goes out of scope.
  copy.Disband();
}
