// The empire of princes over a small game: the vote, the preferences that decide it, the
// dismantling test and its end, the princes' modifier, the history that moves the electors and
// the daily election of a republican emperor.
#include "ruleworld.h"

#include <algorithm>

#include "engine/foundation/keywords.h"
#include "game/country/countryhistory.h"
#include "game/country/empire.h"
#include "game/country/monarch.h"
#include "game/diplomacy/diplomacystatus.h"
#include "game/rules/government.h"
#include "game/rules/religion.h"

namespace
{
// Drives the empire through the shared game state: each test sets electors, relations, governments
// or occupations directly, triggers one election, preference, dismantling or daily update, and
// reads back the emperor, the country histories and the messages recorded by m_Idler. Five
// countries stand ready with one province apiece, which is also the capital, so province ids and
// tags can be used interchangeably. A tag of index 0 stands for no country, and that is how an
// empty throne and a missing preference are recognised.
class EmpireTest : public RuleWorldTest
{
protected:
  // The order here sets the country indices, and the tie between CCC and DDD in the vote test is
  // decided by it.
  std::string Countries() const override { return "AAA = { }\nBBB = { }\nCCC = { }\nDDD = { }\nEEE = { }\n"; }

  void SetUp() override
  {
    RuleWorldTest::SetUp();
    // Province n + 1 belongs to the n-th country and is its capital.
    char const* const tags[] = {"AAA", "BBB", "CCC", "DDD", "EEE"};
    for (int i = 0; i < 5; ++i)
      Give(i + 1, tags[i]);
  }

  // Owner and controller are set together, so the province does not count as occupied. The capital
  // is set just when the country has none (0), so a further province would not move it.
  void Give(int id, char const* tag)
  {
    CProvince* province = m_Provinces[id];
    province->SetOwner(Tag(tag), State().GetDate(), false);
    province->SetController(Tag(tag), State().GetDate(), false);
    if (Country(tag).GetCapital() == 0)
      Country(tag).SetCapital(id, false);
  }

  static CEmpire& Empire() { return State().GetEmpire(); }
  // The elector's relation towards the candidate.
  static void Relation(char const* elector, char const* candidate, int value)
  {
    // The value is set, not added, so a later call with 0 undoes an earlier one with 150.
    Country(elector).GetRelation(Tag(candidate))->SetValue(CFixedPoint(value));
  }
  // A std::string makes EXPECT_EQ compare the letters and print them on failure.
  static std::string Letters(CCountryTag const& tag) { return tag.GetTag(); }
};
} // namespace

// Each elector's vote weighs 100 and the sitting emperor gets 0.5 on top. That half point breaks a
// tie in his favour but cannot outweigh one more vote: two votes make 200 against his 100.5.
TEST_F(EmpireTest, VotesOfTheElectorsDecideAndTheEmperorWinsATie)
{
  struct SCase
  {
    std::vector<std::pair<char const*, char const*>> votes;  // elector, the country it favours
    char const* favourite;
  } const cases[] = {
      {{{"CCC", "AAA"}, {"DDD", "AAA"}, {"EEE", "BBB"}}, "AAA"},  // 200 against 100.5
      {{{"CCC", "AAA"}, {"DDD", "BBB"}}, "BBB"},                // 100.5 against 100
      {{{"CCC", "DDD"}, {"DDD", "CCC"}}, "CCC"},                // equal challengers: the lower index
  };
  for (SCase const& test : cases)
  {
    // Drops the electors of the case before, who would otherwise vote again in this one.
    Empire().Clear();
    // BBB is the sitting emperor in each case. In the last one nobody favours him, so the half
    // point does not reach the challengers' 100.
    Empire().SetEmperor(Tag("BBB"), false);
    for (auto const& [elector, favoured] : test.votes)
    {
      Empire().AddElector(Tag(elector), false);
      Relation(elector, favoured, 150);
    }
    EXPECT_EQ(Letters(Empire().GetCurrentFavorite()), test.favourite);
    // Relations are held by the countries and are put back by hand: CCC's 150 towards AAA from the
    // first case would otherwise compete with its 150 towards DDD in the third.
    for (auto const& [elector, favoured] : test.votes)
      Relation(elector, favoured, 0);
  }
}

TEST_F(EmpireTest, AnElectorWhoseCandidatesAreAllBarredLeavesTheThroneEmptyUnrecordedAndUnannounced)
{
  // Every landed candidate rules a republic, so every elector prefers "---".
  CGovernment const* republic = CGovernmentDataBase::AccessInstance()->GetGovernment("republic");
  ASSERT_NE(republic, nullptr);
  // The whole test rests on this government barring its country from the throne, so it is checked
  // before use.
  ASSERT_TRUE(republic->IsRepublicanName());
  for (char const* tag : {"AAA", "BBB", "CCC", "DDD", "EEE"})
    Country(tag).SetGovernment(republic, false);
  Empire().AddElector(Tag("CCC"), false);
  Empire().AddElector(Tag("DDD"), false);
  // AAA becomes the local player, whose view of the winner's capital decides whether an election
  // is announced.
  State().SetController(Tag("AAA"), CGameState::CONTROLLER_LOCAL);
  int const historyBefore = Country("BBB").GetHistory()->GetNumberOfEntries();
  Empire().ElectNewEmperor();
  // Index 0 is the empty tag: the election ran and seated nobody.
  EXPECT_EQ(Empire().GetEmperor().GetIndex(), 0);
  EXPECT_EQ(Country("BBB").GetHistory()->GetNumberOfEntries(), historyBefore);
  EXPECT_TRUE(m_Idler.m_Messages.empty());
  // A monarchy among them wins and is recorded and announced to the player who sees its capital.
  Country("BBB").SetGovernment(CGovernmentDataBase::AccessInstance()->GetGovernment("monarchy"), false);
  // Province 2 is BBB's capital. Without this discovery the crowning would be recorded but not
  // announced.
  m_Provinces[2]->SetDiscoveredBy(Tag("AAA"), true);
  Empire().ElectNewEmperor();
  EXPECT_EQ(Letters(Empire().GetEmperor()), "BBB");
  EXPECT_EQ(Country("BBB").GetHistory()->GetNumberOfEntries(), historyBefore + 1);
  // The whole list is compared, so this also shows that the first election added no message.
  EXPECT_EQ(m_Idler.m_Messages, std::vector<std::string>{"EMPEROR BBB"});
}

// The preference is worked out by DeterminePreferredForEmperor and kept until the next call, so
// each change of controller or faith below is followed by a new call before the result is read.
TEST_F(EmpireTest, ElectorsPreferThemselvesWhenHumanAndNeverAnotherFaithsCountry)
{
  Empire().AddElector(Tag("CCC"), false);
  // A remote player counts as human too. CCC then chooses itself in spite of its relation of 200
  // with AAA.
  State().SetController(Tag("CCC"), CGameState::CONTROLLER_REMOTE);
  Relation("CCC", "AAA", 200);
  Country("CCC").DeterminePreferredForEmperor();
  EXPECT_EQ(Letters(Country("CCC").GetPreferredForEmperor()), "CCC");

  // With the computer in control the same relation decides, and AAA wins.
  State().SetController(Tag("CCC"), CGameState::CONTROLLER_AI);
  Country("CCC").DeterminePreferredForEmperor();
  EXPECT_EQ(Letters(Country("CCC").GetPreferredForEmperor()), "AAA");
  // A faith of another group bars the strongest candidate; a country not an elector has no vote.
  CReligionDataBase* religions = CReligionDataBase::AccessInstance();
  Country("CCC").SetReligion(religions->GetReligion("dawnfaith"), false);
  Country("AAA").SetReligion(religions->GetReligion("starwatch"), false);
  Country("CCC").DeterminePreferredForEmperor();
  // Just the barred country is excluded here; which of the others CCC falls back on is left open.
  EXPECT_NE(Letters(Country("CCC").GetPreferredForEmperor()), "AAA");
  // DDD was not added as an elector, so it ends with the empty tag.
  Country("DDD").DeterminePreferredForEmperor();
  EXPECT_EQ(Country("DDD").GetPreferredForEmperor().GetIndex(), 0);
}

// The conditions are met one at a time, so each refusal has a single cause left. AAA is itself an
// elector and holds its own capital from the start, which leaves the capitals of BBB and CCC to be
// taken.
TEST_F(EmpireTest, DismantlingNeedsTheEmperorsSeatAndEveryElectorsCapitalInFriendlyHands)
{
  Empire().SetEmperor(Tag("BBB"), false);
  Empire().AddElector(Tag("CCC"), false);
  Empire().AddElector(Tag("AAA"), false);
  EXPECT_FALSE(Country("AAA").CanDismantleHRE()) << "the emperor's capital is the emperor's";
  // Province 2 is the emperor's seat. From here on the capital of CCC, province 3, is what stands
  // in the way.
  m_Provinces[2]->SetController(Tag("AAA"), State().GetDate(), false);
  EXPECT_FALSE(Country("AAA").CanDismantleHRE()) << "an elector's capital held by a neutral third";
  m_Provinces[3]->SetController(Tag("DDD"), State().GetDate(), false);
  EXPECT_FALSE(Country("AAA").CanDismantleHRE()) << "still a neutral";
  m_Provinces[3]->SetController(Tag("AAA"), State().GetDate(), false);
  EXPECT_TRUE(Country("AAA").CanDismantleHRE());
  EXPECT_FALSE(Country("BBB").CanDismantleHRE()) << "never the emperor";

  // Gives the dismantling member provinces to release; the count and the flag checked below would
  // otherwise hold before it ran.
  for (int id : {1, 2, 4})
    m_Provinces[id]->AddToEmpire(false);
  Empire().PerformDismantle();
  EXPECT_EQ(Empire().GetEmperor().GetIndex(), 0);
  EXPECT_TRUE(Empire().GetElectors().IsEmpty());
  EXPECT_EQ(Empire().GetNumberOfMemberProvinces(), 0);
  EXPECT_FALSE(m_Provinces[2]->IsInEmpire());
  // The electors were added with false and filed nothing, so the single entry comes from the
  // dismantling.
  EXPECT_EQ(Country("CCC").GetHistory()->GetNumberOfEntries(), 1) << "the elector's removal is recorded";
}

TEST_F(EmpireTest, ThePrincesModifierScalesWithCapitalsInTheEmpireAndStaysWithoutItsDefinition)
{
  Empire().SetEmperor(Tag("AAA"), false);
  for (int id : {1, 2, 3})
    m_Provinces[id]->AddToEmpire(false);
  // Four provinces are now members, but three of them are capitals, so the number of princes is 3.
  m_Provinces[6]->AddToEmpire(false);  // no country's capital
  EXPECT_EQ(Empire().GetNumberOfPrinces(), 3);
  Empire().SetPrincesModifier();
  EXPECT_EQ(Empire().GetPrincesModifier().GetValue(MT_prestige), CFixedPoint()) << "no such modifier: unchanged";
  // Three princes at 0.002 give 0.006, which is a raw value of 6 in thousandths.
  AddStaticModifiers("states_in_hre = { prestige = 0.002 }\n");
  Empire().SetPrincesModifier();
  EXPECT_EQ(Empire().GetPrincesModifier().GetValue(MT_prestige), CFixedPoint::FromRaw(6));
  // Both sums are rebuilt so that they take in the princes' modifier just set.
  Country("AAA").CalculateModifier();
  Country("BBB").CalculateModifier();
  // Subtracting BBB's prestige cancels whatever both countries receive alike. What remains is the
  // emperor's share: the princes' 0.006 plus the value of the emperor role, which counts as zero
  // when the rules define no such role.
  EXPECT_EQ(Country("AAA").GetGlobalModifier().GetValue(MT_prestige) -
                Country("BBB").GetGlobalModifier().GetValue(MT_prestige),
            CFixedPoint::FromRaw(6) + (CStaticModifierDataBase::AccessInstance()->GetRole(SM_emperor) != nullptr
                                           ? CStaticModifierDataBase::AccessInstance()->GetRole(SM_emperor)->GetValue(MT_prestige)
                                           : CFixedPoint()));
}

TEST_F(EmpireTest, ElectorHistoryMovesTheElectorateBothWaysAndSavedFlagsRejoinIt)
{
  CElectorChange no(Country("CCC"));
  // The entry says that CCC is not a member: executing it forwards takes CCC out of the
  // electorate, and executing it backwards puts it in again.
  no.AssignMember(false);
  Empire().AddElector(Tag("CCC"), false);
  no.Execute(true);
  EXPECT_FALSE(Empire().IsElector(Tag("CCC")));
  no.Execute(false);
  EXPECT_TRUE(Empire().IsElector(Tag("CCC")));
  // The country's own answer must agree with the empire's list, for a member as for a stranger.
  EXPECT_TRUE(Country("CCC").IsElector());
  EXPECT_FALSE(Country("DDD").IsElector());
}

TEST_F(EmpireTest, ARepublicanOrLandlessEmperorIsElectedAgainEveryDayAndAMonarchIsNot)
{
  // CCC is the sole elector and favours BBB, so it is the change of government below that costs
  // BBB the throne, not a lack of support.
  Empire().AddElector(Tag("CCC"), false);
  Relation("CCC", "BBB", 150);
  Empire().SetEmperor(Tag("BBB"), false);
  // A ruler crowned today: an empty throne would be filled, and he cannot die in his first year.
  CMonarch ruler;
  Country("BBB").SetCurrentMonarch(&ruler, true);
  int const before = Country("BBB").GetHistory()->GetNumberOfEntries();
  Country("BBB").DailyUpdate();
  EXPECT_EQ(Country("BBB").GetHistory()->GetNumberOfEntries(), before) << "a monarch keeps the throne unasked";
  Country("BBB").SetGovernment(CGovernmentDataBase::AccessInstance()->GetGovernment("republic"), false);
  Country("BBB").DailyUpdate();
  EXPECT_NE(Letters(Empire().GetEmperor()), "BBB") << "a republic cannot be chosen";
  // A landless emperor: the throne is open every day; with no other candidate it stays empty.
  Empire().SetEmperor(Tag("DDD"), false);
  // Province 4 was all DDD had, so the emperor is now without land.
  m_Provinces[4]->SetOwner(Tag("AAA"), State().GetDate(), false);
  Country("DDD").DailyUpdate();
  EXPECT_NE(Letters(Empire().GetEmperor()), "DDD");
  // The ruler is a local variable, so the country has to let go of him before he goes out of
  // scope.
  Country("BBB").SetCurrentMonarch(nullptr, false);
}

// A republic reigning with no elector to vote it out is elected again every day, and announced
// every day, yet its history holds the one crowning it had.
TEST_F(EmpireTest, ARepublicanEmperorElectedDailyForAYearFilesNoFurtherEmperor)
{
  Country("BBB").SetGovernment(CGovernmentDataBase::AccessInstance()->GetGovernment("republic"), false);
  CMonarch ruler;
  Country("BBB").SetCurrentMonarch(&ruler, true);
  // With true the crowning is filed in the history, which gives the one entry that the year below
  // must not add to.
  Empire().SetEmperor(Tag("BBB"), true);
  State().SetController(Tag("AAA"), CGameState::CONTROLLER_LOCAL);
  // Makes the daily announcements visible to the player; their number is what proves that the
  // elections took place.
  m_Provinces[2]->SetDiscoveredBy(Tag("AAA"), true);
  // The history is two levels deep: dated blocks that each hold changes. The changes are counted
  // by their token, so other kinds of entries in the same block do not matter.
  auto const emperorEntries = [] {
    int count = 0;
    for (CHistoryEntry const* block : Country("BBB").GetHistory()->GetEntries())
      for (CHistoryEntry const* change : block->GetEntries())
        count += change->GetToken() == KW_emperor ? 1 : 0;
    return count;
  };
  ASSERT_EQ(emperorEntries(), 1);
  for (int day = 0; day < 365; ++day)
  {
    // The date moves on before each update, so every election falls on a day of its own and a
    // repeated entry could not hide behind a shared date.
    CQRVDate date = State().GetDate();
    date.AddDay();
    State().SetDate(date);
    Country("BBB").DailyUpdate();
  }
  EXPECT_EQ(Letters(Empire().GetEmperor()), "BBB");
  EXPECT_EQ(emperorEntries(), 1);
  // One announcement a day shows that the election ran 365 times, so the single history entry is
  // not the result of elections that did not happen.
  EXPECT_EQ(std::count(m_Idler.m_Messages.begin(), m_Idler.m_Messages.end(), std::string("EMPEROR BBB")), 365);
  Country("BBB").SetCurrentMonarch(nullptr, false);
}
