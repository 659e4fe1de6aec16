/*
 * Checks when the daily update ends a war by itself: after long idleness, unless a province is
 * occupied, or at once when a side is empty. The fixture sets up a one-against-one war with a
 * fixed last action, and each war test jumps to a chosen day and runs a single update. The last
 * test covers only the joining of country names.
 */
#include <gtest/gtest.h>

#include "game/map/province.h"
#include "warworld.h"

namespace
{
class WhitePeaceTest : public ::testing::Test
{
protected:
  WhitePeaceTest()
  {
    CWarWorld::Own(1, "AAA", 10);
    CWarWorld::Own(2, "BBB", 10);
    m_pWar = CWarWorld::War({"AAA"}, {"BBB"});
    // Idle days count from here, so RunDay's argument is the war's idle time.
    m_pWar->SetLastAction(CQRVDate(CString("1450.1.1")));
  }
  // The daily pass on the day `days` after the war's last action.
  void RunDay(int days)
  {
    CQRVDate date(CString("1450.1.1"));
    date += static_cast<long long>(days) * CQRVDate::nMySecondsInDay;
    CWarWorld::State().SetDate(date);
    CWarWorld::State().DailyUpdate();
  }
  static CGameState& State() { return CWarWorld::State(); }

  // Constructed before the constructor's body, whose static helpers work on this world's state.
  CWarWorld m_World;
  CWar* m_pWar;
};
} // namespace

TEST_F(WhitePeaceTest, AWarIdleForThreeYearsEndsAndMovesToTheOldWars)
{
  // One day short of 3 * 365 = 1095, so the war must survive this update.
  RunDay(1094);
  ASSERT_EQ(State().GetCurrentWars().GetSize(), 1);
  RunDay(1095);
  EXPECT_TRUE(State().GetCurrentWars().IsEmpty());
  ASSERT_EQ(State().GetPreviousWars().GetSize(), 1);
  EXPECT_EQ(State().GetPreviousWars().GetHeadData(), m_pWar);
  EXPECT_FALSE(m_pWar->IsActive());
  EXPECT_EQ(CWarWorld::Status("AAA", "BBB").GetWar(), nullptr);
  // Both leaving recorded on the day.
  EXPECT_EQ(m_pWar->GetHistory().GetNumberOfEntries(), 2);
}

TEST_F(WhitePeaceTest, AnOccupationKeepsAnIdleWarGoing)
{
  CWarWorld::Occupy(2, "AAA");
  RunDay(2000);
  EXPECT_EQ(State().GetCurrentWars().GetSize(), 1);
  // The occupation changes sides: now the defender holds the attacker's province.
  CWarWorld::Occupy(2, "BBB");
  CWarWorld::Occupy(1, "BBB");
  RunDay(2001);
  EXPECT_EQ(State().GetCurrentWars().GetSize(), 1);
  CWarWorld::Occupy(1, "AAA");
  RunDay(2002);
  EXPECT_TRUE(State().GetCurrentWars().IsEmpty());
}

TEST_F(WhitePeaceTest, AWarWithAnEmptySideEndsAtOnce)
{
  // Day 10 is far below 1095, so only the missing attacker can end the war.
  m_pWar->RemoveAttacker(CWarWorld::Tag("AAA"), true);
  RunDay(10);
  EXPECT_TRUE(State().GetCurrentWars().IsEmpty());
  EXPECT_TRUE(m_pWar->GetDefenders().IsEmpty());
}

TEST_F(WhitePeaceTest, ListsOfCountriesAreJoinedWithAnd)
{
  auto name = [](char const* tag) { return CWarWorld::Country(tag)->GetName().GetStdString(); };
  CCountryList list;
  list.Append(CWarWorld::Tag("AAA"));
  EXPECT_EQ(CGameState::MakeList(list).GetStdString(), name("AAA"));
  list.Append(CWarWorld::Tag("BBB"));
  EXPECT_EQ(CGameState::MakeList(list).GetStdString(), name("AAA") + " AND " + name("BBB"));
  list.Append(CWarWorld::Tag("CCC"));
  // The space stands before the comma, not after it.
  EXPECT_EQ(CGameState::MakeList(list).GetStdString(), name("AAA") + " ," + name("BBB") + " AND " + name("CCC"));
}
