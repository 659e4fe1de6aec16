// The advisor pools: the monthly top-up, the weighted choice of the home province, migration
// out of pool 0, the cut-off at a new game's start, the save block, and the advisor entries of
// province histories.
#include "tests/game/rules/advisorworld.h"

#include <functional>
#include <vector>

#include "game/state/gameplaysettings.h"

namespace
{
// AAA owns province 1 and BBB province 2, both in western, while eastern and steppe own nothing.
// The figures expected in the tests rest on this layout.
class AdvisorPoolTest : public AdvisorWorldTest
{
protected:
  void SetUp() override
  {
    AdvisorWorldTest::SetUp();
    SetGroup("AAA", "western");
    SetGroup("BBB", "western");
    // A province's weight in the draw is 1 plus the whole part of its base tax: 4.9 gives 1 + 4 =
    // 5 entries, 0.5 gives 1 + 0 = 1.
    Give(1, "AAA", 4.9);
    Give(2, "BBB", 0.5);
  }
  static int PoolSize(char const* group) { return Pools().GetAvailable(Group(group)->GetIndex())->GetSize(); }
  // Builds the whole list of 13 settings each time, so every setting but ADVISOR goes to 0 whether
  // the mode is switched on or off.
  static void HistoricalMode(bool on)
  {
    CArray<int> values;
    for (int i = 0; i < 13; ++i)
      values.Add(i == CGamePlaySettings::ADVISOR && on ? 1 : 0);
    State().GetGamePlaySettings().SetValues(values);
  }
};
} // namespace

TEST_F(AdvisorPoolTest, AGroupIsToppedUpToThreePlusThreePerLandedCountryCourtsIncluded)
{
  // Advisors at court count as much as those in the pool: 3 + 1 at the courts and 2 waiting make
  // 6, against 3 + 3 * 2 landed countries = 9.
  for (int i = 0; i < 3; ++i)
    Country("AAA").AddAdvisor(MakeAdvisor(1, "1450.1.1"));
  Country("BBB").AddAdvisor(MakeAdvisor(2, "1450.1.1"));
  Pools().AddAdvisor(MakeAdvisor(1, "1450.1.1"));
  Pools().AddAdvisor(MakeAdvisor(2, "1450.1.1"));
  ASSERT_EQ(PoolSize("western"), 2);
  State().SetController(Tag("AAA"), CGameState::CONTROLLER_LOCAL);

  Pools().MonthlyUpdate();
  EXPECT_EQ(PoolSize("western"), 5);  // 9 wanted, 6 present
  EXPECT_EQ(Pools().GetAvailable(0)->GetSize(), 0);
  // Groups that own nothing find no province for any of their three.
  EXPECT_EQ(CountLines("Unable to find location for new advisor in eastern"), 3);
  // No landed country still leaves a target of 3 + 3 * 0 = 3, and a failed try does not end the
  // group's turn: each of the three logs its own line.
  EXPECT_EQ(CountLines("Unable to find location for new advisor in steppe"), 3);
  // Each newcomer is recorded in its province's history and announced to the player's group.
  int recorded = 0;
  // The draw may put a newcomer in either home, so both histories are searched. Each arrival is
  // expected as a block of its own, dated today and holding just the advisor entry.
  for (int id : {1, 2})
    for (int i = 0; i < m_Provinces[id]->GetHistory().GetNumberOfEntries(); ++i)
    {
      TProvinceHistoryNode const* block = m_Provinces[id]->GetHistory().GetEntry(i);
      recorded += block->GetNumberOfEntries() == 1 && block->GetEntry(0)->GetToken() == KW_advisor &&
                  block->GetDate() == State().GetDate();
    }
  EXPECT_EQ(recorded, 3);
  int announced = 0;
  for (std::string const& message : m_Idler.m_Messages)
    announced += message == "ADVISOR_ARRIVED_PROV AAA" || message == "ADVISOR_ARRIVED_TECH AAA";
  EXPECT_EQ(announced, 3);

  // Full: the next month adds nobody.
  Pools().MonthlyUpdate();
  EXPECT_EQ(PoolSize("western"), 5);
}

TEST_F(AdvisorPoolTest, HistoricalModeAndAWorldWithoutTypesMakeNoAdvisorAndDrawNothingForIt)
{
  HistoricalMode(true);
  // The generator is one synchronised sequence, so a draw made for nothing would shift each later
  // result. Counting draws catches that even when the pool stays empty.
  int before = Draws();
  Pools().MonthlyUpdate();
  EXPECT_EQ(PoolSize("western"), 0);
  EXPECT_EQ(Draws(), before);
  HistoricalMode(false);

  // An empty text source acts as a type file without entries. The shared database stays empty
  // after this test, and the base SetUp reads the types again when it finds none.
  CBlob blob;
  CReader reader(new CTextLexer(new CMemoryFile(&blob, false, FILE_TYPE_TEXT)), "UNNAMED_SESSION");
  CAdvisorTypeDataBase::AccessInstance()->InitFromFile(&reader);
  before = Draws();
  Pools().MonthlyUpdate();
  EXPECT_EQ(PoolSize("western"), 0);
  EXPECT_EQ(Draws(), before);
  EXPECT_EQ(CountLines("No advisor types: no new advisors this month"), 1);
}

TEST_F(AdvisorPoolTest, AProvinceStandsOncePlusOncePerWholeUnitOfBaseTax)
{
  // With 5 + 1 = 6 entries the draw wraps round: 6 falls on entry 0, province 1, and 11 on entry
  // 5, province 2, as the remainder by 6.
  struct SCase
  {
    int draw;
    int province;
  } const cases[] = {{0, 1}, {4, 1}, {5, 2}, {6, 1}, {11, 2}};  // 5 entries of 1, then 1 of 2
  for (SCase const& test : cases)
  {
    NextDrawIs(test.draw);
    int const before = Draws();
    CProvince const* chosen = Pools().DetermineLocation(Group("western"));
    ASSERT_NE(chosen, nullptr);
    EXPECT_EQ(chosen->GetID(), test.province) << test.draw;
    EXPECT_EQ(Draws() - before, 1);
  }
  int const before = Draws();
  EXPECT_EQ(Pools().DetermineLocation(Group("eastern")), nullptr);
  EXPECT_EQ(Draws(), before);
}

TEST_F(AdvisorPoolTest, OnlyPoolZeroMigratesToTheOwnersGroup)
{
  Give(3, "CCC");  // no technology group: pool 0
  CAdvisor* waiting = MakeAdvisor(3, "1450.1.1");
  CAdvisor* settled = MakeAdvisor(1, "1450.1.1");
  Pools().AddAdvisor(waiting);
  Pools().AddAdvisor(settled);
  ASSERT_TRUE(Pools().GetAvailable(0)->Contains(waiting));
  SetGroup("CCC", "eastern");
  // Province 1 now belongs to an eastern country, yet settled stays in western: an advisor outside
  // pool 0 does not follow its home's new owner.
  Give(1, "CCC");
  Pools().MigrateAdvisors();
  EXPECT_TRUE(Pools().GetAvailable(Group("eastern")->GetIndex())->Contains(waiting));
  EXPECT_FALSE(Pools().GetAvailable(0)->Contains(waiting));
  EXPECT_TRUE(Pools().GetAvailable(Group("western")->GetIndex())->Contains(settled));
  EXPECT_TRUE(Pools().IsAvailable(settled));
  Pools().RemoveAdvisor(settled);
  EXPECT_FALSE(Pools().IsAvailable(settled));
}

// Each pool keeps hiring entries beside its advisors. After each step they must equal a list built
// anew from the advisors in pool order, so an entry that is stale, missing or out of place fails
// the step that caused it.
TEST_F(AdvisorPoolTest, TheHiringEntriesFollowEveryChangeOfThePoolsAndOfTheirAdvisors)
{
  Give(3, "CCC");  // no technology group: pool 0
  CAdvisor* first = MakeAdvisor(1, "1450.1.1");
  CAdvisor* second = MakeAdvisor(2, "1453.1.1");
  CAdvisor* third = MakeAdvisor(1, "1452.6.1");
  CAdvisor* waiting = MakeAdvisor(3, "1452.1.1");
  CAdvisor* dying = MakeAdvisor(2, "1451.1.1");
  dying->SetDeathDate(CQRVDate(CString("1453.5.1")));
  struct SStep
  {
    char const* what;
    // The steps run in this order on the same pools and build on one another: province 2 goes to
    // AAA and later back to BBB, and the death step turns historical mode off again, without which
    // the top-up would add nobody.
    std::function<void()> change;
  } const steps[] = {
      {"added", [&] { for (CAdvisor* advisor : {first, second, third, waiting, dying}) Pools().AddAdvisor(advisor); }},
      {"listed twice", [&] { Pools().AddAdvisor(first); }},
      {"removed from the middle", [&] { Pools().RemoveAdvisor(second); }},
      {"re-dated in a pool", [&] { third->SetDate(CQRVDate(CString("1440.1.1"))); }},
      {"moved in a pool", [&] { first->SetLocation(2); }},
      {"home conquered", [&] { Give(2, "AAA"); }},
      {"moved nowhere", [&] { first->SetLocation(9999); }},
      {"home lost again", [&] { Give(2, "BBB"); }},
      {"re-read in a pool", [&] { ReadText(*third, "date = \"1453.2.1\""); }},
      {"migrated", [&] { SetGroup("CCC", "western"); Pools().MigrateAdvisors(); }},
      {"died", [&] { HistoricalMode(true); Pools().CheckDeaths(); HistoricalMode(false); }},
      {"topped up", [&] { Pools().MonthlyUpdate(); }},
      {"hired at the head", [&] { Pools().RemoveAdvisor(*Pools().GetAvailable(Group("western")->GetIndex())->GetHead()); }},
      {"cleared", [&] { Pools().Clear(); }},
      {"refilled", [&] { Pools().AddAdvisor(second); }},
  };
  for (SStep const& step : steps)
  {
    step.change();
    for (int i = 0; i < Pools().GetNumberOfPools(); ++i)
    {
      CAdvisorPool& pool = *Pools().GetAvailable(i);
      std::vector<CAdvisor::SHireEntry> fresh;
      for (CAdvisor* advisor : pool)
        fresh.push_back(CAdvisor::HireEntryOf(advisor));
      EXPECT_TRUE(pool.GetHireEntries() == fresh) << step.what << " pool " << i;
    }
  }
  EXPECT_FALSE(Pools().IsAvailable(dying));
  // Clearing empties the pools, so the one advisor left is the one the last step put back.
  EXPECT_EQ(PoolSize("western"), 1);
}

TEST_F(AdvisorPoolTest, TheStartCutsOffOldAdvisorsByAgeOrInHistoricalModeByDeathDate)
{
  CAdvisor* old = MakeAdvisor(1, "1423.1.1");     // 30 years
  CAdvisor* young = MakeAdvisor(1, "1424.1.1");   // 29 years
  CAdvisor* dying = MakeAdvisor(1, "1450.1.1");
  dying->SetDeathDate(State().GetDate());          // dies today: stays
  CAdvisor* dead = MakeAdvisor(1, "1450.1.1");
  dead->SetDeathDate(CQRVDate(CString("1453.5.29")));
  for (CAdvisor* advisor : {old, young, dying, dead})
    Pools().AddAdvisor(advisor);
  Pools().CutOfOldAdvisors();
  EXPECT_FALSE(Pools().IsAvailable(old));
  EXPECT_TRUE(Pools().IsAvailable(young));
  EXPECT_TRUE(Pools().IsAvailable(dying));
  // The death date counts without historical mode too: this advisor is far below the age limit,
  // but its death date has passed.
  EXPECT_FALSE(Pools().IsAvailable(dead));

  Pools().Clear();
  HistoricalMode(true);
  for (CAdvisor* advisor : {old, young, dying, dead})
    Pools().AddAdvisor(advisor);
  Pools().CutOfOldAdvisors();
  EXPECT_TRUE(Pools().IsAvailable(old));
  EXPECT_TRUE(Pools().IsAvailable(dying));
  EXPECT_FALSE(Pools().IsAvailable(dead));
}

TEST_F(AdvisorPoolTest, TheSaveBlockNamesAdvisorsByIdAndSkipsUnknownGroupsWhole)
{
  CAdvisor* first = MakeAdvisor(1, "1450.1.1", 2);
  CAdvisor* second = MakeAdvisor(2, "1450.1.1");
  Pools().AddAdvisor(first);
  Pools().AddAdvisor(second);
  std::string const saved = Written(Pools());
  // Clearing drops the advisors from the pools but does not destroy them, as the fixture owns
  // them; their ids can therefore still be found on reading.
  Pools().Clear();
  ReadText(Pools(), saved);
  EXPECT_EQ(Written(Pools()), saved);
  EXPECT_EQ(*Pools().GetAvailable(Group("western")->GetIndex())->GetHead(), first);
  EXPECT_EQ(first->GetModifier().GetValue(MT_global_tax_modifier), CFixedPoint(0.04f));

  Pools().Clear();
  // The unknown id 999999 stands before second in the same block, so second too is held back until
  // ResolveSaved, though its own id is known.
  ReadText(Pools(), "atlantean = { advisor = { id = " + std::to_string(first->GetID().GetNumber()) +
                        " type = 39 } }\nwestern = { advisor = { id = 999999 type = 39 } advisor = { id = " +
                        std::to_string(second->GetID().GetNumber()) + " type = 39 } }");
  EXPECT_EQ(CountLines("'atlantean' names no technology group"), 1);
  EXPECT_FALSE(Pools().IsAvailable(first));
  // An id that names nothing waits for the load's end, then is dropped.
  EXPECT_FALSE(Pools().IsAvailable(second));
  Pools().ResolveSaved();
  EXPECT_EQ(PoolSize("western"), 1);
  EXPECT_TRUE(Pools().IsAvailable(second));
}

TEST_F(AdvisorPoolTest, AHistoryAdvisorEntryJoinsThePoolsForwardsAndLeavesThemBackwards)
{
  CProvinceHistory history(*m_Provinces[1]);
  ReadText(history, "1600.1.1 = { base_tax = 3 }\nadvisor = { name = \"Tove\" type = treasurer skill = 2 location = 1 "
                    "date = \"1600.2.1\" }");
  ASSERT_EQ(history.GetNumberOfEntries(), 2);
  TProvinceHistoryNode const* entry = history.GetEntry(1);
  EXPECT_EQ(entry->GetToken(), KW_advisor);
  EXPECT_EQ(entry->GetDate(), CQRVDate(CString("1600.1.1")));  // the date of the block before it
  CAdvisorChange const* change = dynamic_cast<CAdvisorChange const*>(entry);
  ASSERT_NE(change, nullptr);
  CAdvisor* advisor = change->GetAdvisor();
  EXPECT_TRUE(advisor->IsCreated());  // no id in the record: the next historical one
  // Forwards adds the advisor to the pools and backwards takes it out, so the change can be
  // undone. The cast is needed because the history hands out its entries as const.
  const_cast<CAdvisorChange*>(change)->Execute(true);
  EXPECT_TRUE(Pools().IsAvailable(advisor));
  const_cast<CAdvisorChange*>(change)->Execute(false);
  EXPECT_FALSE(Pools().IsAvailable(advisor));
  EXPECT_NE(Written(history).find("advisor={"), std::string::npos);
}
