// A country's knowledge, relations, subjects and cores over the drawn map of the province
// tests:
//
//   1122      ids 1 to 4 are land, 5 is the sea zone
//   1122
//   3345
//   3345
#include "tests/game/map/provinceworld.h"

#include <functional>
#include <vector>

#include "game/diplomacy/diplomacy.h"
#include "game/diplomacy/diplomacystatus.h"
#include "game/diplomacy/relation.h"
#include "game/rules/defines.h"

namespace
{
// Fixed-point values count in thousandths, so Raw(417) is 0.417 and Raw(1) is the smallest step,
// used to go just past a limit.
CFixedPoint Raw(int thousandths)
{
  return CFixedPoint::FromRaw(thousandths);
}

CQRVDate Date(char const* text)
{
  return CQRVDate(CString(text));
}

// The day count is a long long so that the product for spans such as 50 * 365 days is not computed
// in int. The date is taken by value, leaving the caller's unchanged.
CQRVDate DaysAfter(CQRVDate date, long long days)
{
  date += days * CQRVDate::nMySecondsInDay;
  return date;
}

// Three countries start with the same culture and religion, and provinces 1 to 4 are cities
// without an owner; a test changes just what it needs to differ.
class Knowledge : public ProvinceWorld
{
protected:
  void SetUp() override
  {
    ProvinceWorld::SetUp();
    for (char const* tag : {"AAA", "BBB", "CCC"})
      SetCountry(tag, "swedish", "catholic");
    for (int id = 1; id <= 4; ++id)
      Province(id).SetCitySize(CFixedPoint(5000), false, false);
  }
  void TearDown() override
  {
    // Relations put in force by Start are still registered here, so they are cleared while the
    // countries they refer to exist.
    State().GetDiplomacy().Clear();
    ProvinceWorld::TearDown();
  }

  // A status has a direction: it is what owner's row holds about target. The reverse entry is a
  // separate object, which is why many tests look at both.
  static CDiplomacyStatus& Status(char const* owner, char const* target)
  {
    return *Country(owner).GetRelation(Tag(target));
  }

  // A relation of the kind between the two, put in force as the game does.
  template <class R>
  static R* Start(char const* first, char const* second)
  {
    // The order of the tags carries meaning: the first is the overlord of a vassal, the giver of a
    // guarantee and the proposer of a marriage. Init must come before AddActive and OnEnable,
    // since it supplies the two parties and the start date.
    R* relation = new R();
    relation->Init(Tag(first), Tag(second), State().GetDate());
    State().GetDiplomacy().AddActive(relation, false);
    relation->OnEnable();
    return relation;
  }

  // Both statuses of the pair hold a war. Nothing reads a war's record here, so any address
  // stands in for one.
  void StartWar(char const* a, char const* b)
  {
    CWar* war = reinterpret_cast<CWar*>(&m_WarStandIn);
    Status(a, b).SetWar(war);
    Status(b, a).SetWar(war);
    // Each country derives its at-war flag and its list of enemies from its own row, so both are
    // updated, and only after both war pointers stand.
    Country(a).UpdateWarStatus();
    Country(b).UpdateWarStatus();
  }

  // The date on which the province's history says the country took it.
  void OwnSince(int id, char const* tag, char const* date)
  {
    Own(id, tag);
    // Own changes the present owner; this dated entry is what gives the ownership an age. A
    // province given by Own alone counts as one the country always had.
    History(Province(id)).AddDated(KW_owner, Date(date)).tag = Tag(tag);
  }

  // AAA owns two cores: 17 base tax of its primary culture (swedish), `french` of french.
  CCountry& CoresOfTwoCultures(int french)
  {
    // Both provinces are owned cores, so the shares follow from base tax alone: with french = 3
    // the other culture has 3 / 20 = 0.15, with french = 5 it has 5 / 22, about 0.227.
    Own(1, "AAA");
    Own(3, "AAA");
    Province(1).SetBaseTax(CFixedPoint(17), false);
    Province(3).SetBaseTax(CFixedPoint(french), false);
    Province(1).SetCulture(Culture("swedish"), false);
    Province(3).SetCulture(Culture("french"), false);
    Province(1).AddAsCore(Tag("AAA"), false);
    Province(3).AddAsCore(Tag("AAA"), false);
    return Country("AAA");
  }

  // Only its address is used. As a member it outlives every status that points at it during a
  // test.
  int m_WarStandIn = 0;
};
} // namespace

// ---- relations

TEST_F(Knowledge, RelationProgressFollowsItsStepsInOrder)
{
  CCountry& a = Country("AAA");
  SetCountry("BBB", "french", "catholic");  // another culture group: no +0.01
  int const catholic = Religion("catholic")->GetIndex();
  // The tolerance column balances the badboy cost: 60 x 0.025 = 1.5, less 1.5, is 0. Had the gain
  // been cut to 0.417 before the cost came off, that row would end below zero, so it also pins the
  // order of the steps.
  struct SCase
  {
    char const* name;
    int badboy;     // thousandths
    int tolerance;  // whole: x 0.025 is added
    int value;      // the relation now, thousandths
    int expected;
  } const cases[] = {
      {"badboy 10 costs nothing", 10000, 0, 0, 0},
      {"badboy 10.001 costs 0.5", 10001, 20, 0, 0},
      {"badboy 20.001 costs 1.5", 20001, 60, 0, 0},
      {"at 100 a gain stays", 0, 8, 100000, 200},
      {"above 100 a gain is lost", 0, 8, 100001, 0},
      {"above 100 a loss stays", 0, -8, 150000, -200},
      {"cut to 0.417", 0, 40, 0, 417},
      {"and to -0.417", 0, -40, 0, -417},
      {"cut before the limit of 100", 0, 40, 150000, 0},
  };
  for (SCase const& test : cases)
  {
    // All three inputs are written for every row, so no row depends on what the one before it
    // left.
    a.SetBadboy(Raw(test.badboy));
    a.GetTolerance()[catholic] = CFixedPoint(test.tolerance);
    Status("AAA", "BBB").SetValue(Raw(test.value));
    EXPECT_EQ(a.GetRelationProgress(Tag("BBB")), Raw(test.expected)) << test.name;
  }
}

TEST_F(Knowledge, ComputerOverlordsAndVassalsGrowCloseWhateverElseHolds)
{
  CCountry& a = Country("AAA");
  SetCountry("BBB", "french", "catholic");
  int const catholic = Religion("catholic")->GetIndex();
  // AAA is the overlord and BBB the vassal. Both are run by the computer at first, which the extra
  // 2 requires.
  Start<CVassal>("AAA", "BBB");  // +0.25 for the dependency
  ASSERT_TRUE(Country("BBB").IsVassal());
  a.GetTolerance()[catholic] = CFixedPoint(-22);  // -0.55
  // -0.55 + 0.25 = -0.30, and with the extra 2 it is 1.70, below the floor of 2 for such a pair.
  EXPECT_EQ(a.GetRelationProgress(Tag("BBB")), CFixedPoint(2)) << "-0.3 + 2 is raised to 2";
  a.GetTolerance()[catholic] = CFixedPoint(2);  // +0.05
  // 0.05 + 0.25 + 2 = 2.30, well above 0.417, so the usual cut does not apply to the extra 2.
  EXPECT_EQ(a.GetRelationProgress(Tag("BBB")), Raw(2300));
  // BBB's own tolerance was never changed, so just the dependency and the extra remain: 0.25 + 2.
  EXPECT_EQ(Country("BBB").GetRelationProgress(Tag("AAA")), Raw(2250)) << "from the vassal's side too";
  // BBB becomes a human player. The extra 2 disappears for AAA as well, leaving 0.05 + 0.25 =
  // 0.30.
  State().SetController(Tag("BBB"), CGameState::CONTROLLER_LOCAL);
  EXPECT_EQ(a.GetRelationProgress(Tag("BBB")), Raw(300)) << "a human on either side";
}

TEST_F(Knowledge, AChangeOfRelationWritesOneValueToBothSides)
{
  Status("AAA", "BBB").SetValue(CFixedPoint(10));
  Status("BBB", "AAA").SetValue(CFixedPoint(30));
  // The caller's own value is the base: 10 + 5 = 15 replaces BBB's 30, which is neither added nor
  // averaged. The second change would reach 15 + 235 = 250 and stops at 200 on both sides.
  Country("AAA").ChangeRelation(Tag("BBB"), CFixedPoint(5));
  EXPECT_EQ(Status("AAA", "BBB").GetValue(), CFixedPoint(15));
  EXPECT_EQ(Status("BBB", "AAA").GetValue(), CFixedPoint(15));
  Country("AAA").ChangeRelation(Tag("BBB"), CFixedPoint(235));
  EXPECT_EQ(Status("AAA", "BBB").GetValue(), CFixedPoint(200));
  EXPECT_EQ(Status("BBB", "AAA").GetValue(), CFixedPoint(200));
}

TEST_F(Knowledge, FriendsAreItselfUnionsVassalsAccessAndAlliesAtWar)
{
  CCountry& a = Country("AAA");
  EXPECT_TRUE(a.IsFriend(Tag("AAA")));
  // The alliance is kept in a variable so that it can be ended below while the war goes on, which
  // shows that war without an alliance does not make a friend.
  CAlliance* alliance = Start<CAlliance>("AAA", "BBB");
  EXPECT_FALSE(a.IsFriend(Tag("BBB"))) << "an ally at peace";
  StartWar("AAA", "CCC");
  EXPECT_TRUE(a.IsFriend(Tag("BBB"))) << "an ally while at war";
  State().GetDiplomacy().EndRelation(alliance);
  EXPECT_FALSE(a.IsFriend(Tag("BBB")));
  Status("AAA", "BBB").SetMilitaryAccess(true);
  EXPECT_TRUE(a.IsFriend(Tag("BBB"))) << "its access in the other";
  EXPECT_FALSE(Country("BBB").IsFriend(Tag("AAA"))) << "access is one way";

  // Access is withdrawn first, so the friendship checked next can come only from the vassalage.
  Status("AAA", "BBB").SetMilitaryAccess(false);
  Start<CVassal>("AAA", "BBB");
  EXPECT_TRUE(a.IsFriend(Tag("BBB"))) << "its vassal";
  EXPECT_FALSE(Country("BBB").IsFriend(Tag("AAA"))) << "but not the other way";
  Start<CUnion>("CCC", "BBB");
  EXPECT_TRUE(Country("CCC").IsFriend(Tag("BBB")));
  EXPECT_TRUE(Country("BBB").IsFriend(Tag("CCC"))) << "a union either way";
}

// Every answer is asked before each change, so a kept answer that a change fails to renew
// shows; each change alters at least one answer, or the step would prove nothing.
TEST_F(Knowledge, KeptFriendshipsFollowEveryChangeTheyRead)
{
  std::vector<char const*> const tags = {"AAA", "BBB", "CCC"};
  // Asks all nine ordered pairs, including each country about itself. Each kept answer is compared
  // with one worked out anew, and the whole set is returned so that the caller can tell whether a
  // step changed anything.
  auto answers = [&] {
    std::vector<bool> kept;
    for (char const* owner : tags)
      for (char const* other : tags)
      {
        bool const friendly = Country(owner).IsFriend(Tag(other));
        EXPECT_EQ(friendly, Country(owner).IsFriendAfresh(Tag(other))) << owner << " of " << other;
        kept.push_back(friendly);
      }
    return kept;
  };
  CAlliance* alliance = nullptr;
  CVassal* vassal = nullptr;
  CUnion* personalUnion = nullptr;
  CWar* war = reinterpret_cast<CWar*>(&m_WarStandIn);
  struct SStep
  {
    char const* name;
    std::function<void()> change;
  };
  // The steps run in this order and build on each other: a relation started by one is ended by a
  // later one. They capture the pointers by reference, so they see values assigned after this list
  // is built.
  std::vector<SStep> const steps = {
      {"a war beside an ally", [&] { StartWar("AAA", "CCC"); }},
      {"the alliance ends", [&] { State().GetDiplomacy().EndRelation(alliance); }},
      {"fighting together", [&] { Status("BBB", "AAA").SetFightingWarTogether(true); }},
      {"no longer together", [&] { Status("BBB", "AAA").SetFightingWarTogether(false); }},
      {"access granted", [&] { Status("BBB", "CCC").SetMilitaryAccess(true); }},
      {"access withdrawn", [&] { Status("BBB", "CCC").SetMilitaryAccess(false); }},
      {"a vassal", [&] { vassal = Start<CVassal>("CCC", "BBB"); }},
      {"the vassal freed", [&] { State().GetDiplomacy().EndRelation(vassal); }},
      {"a union", [&] { personalUnion = Start<CUnion>("BBB", "AAA"); }},
      {"the union ends", [&] { State().GetDiplomacy().EndRelation(personalUnion); }},
      {"an ally again", [&] { alliance = Start<CAlliance>("CCC", "BBB"); }},
      {"the war ends",
       [&] {
         Status("AAA", "CCC").SetWar(nullptr);
         Status("CCC", "AAA").SetWar(nullptr);
         Country("AAA").UpdateWarStatus();
         Country("CCC").UpdateWarStatus();
       }},
      {"a war for the other", [&] {
         // Both rows hold the war, but only CCC's war status is updated. CCC is now BBB's ally, so
         // its own at-war flag is enough to alter an answer.
         Status("CCC", "AAA").SetWar(war);
         Status("AAA", "CCC").SetWar(war);
         Country("CCC").UpdateWarStatus();
       }},
      {"the status cleared", [&] { Status("BBB", "CCC").Clear(); }},
  };
  // The alliance exists before the first round of answers, so the first step, the war, is what
  // turns the ally into a friend.
  alliance = Start<CAlliance>("AAA", "BBB");
  std::vector<bool> before = answers();
  for (SStep const& step : steps)
  {
    step.change();
    std::vector<bool> const after = answers();
    EXPECT_NE(after, before) << step.name << " changes no answer";
    before = after;
  }
}

TEST_F(Knowledge, AccessIsGivenAtSeaInNobodysLandToRebelsAndWithEnemiesAndFriends)
{
  // Province 5 is the sea zone and province 3 stays without an owner; neither needs any treaty.
  Own(1, "AAA");
  Own(2, "BBB");
  CCountry& a = Country("AAA");
  EXPECT_TRUE(a.HaveAccess(&Province(5))) << "sea";
  EXPECT_TRUE(a.HaveAccess(&Province(3))) << "no owner";
  EXPECT_TRUE(a.HaveAccess(&Province(1))) << "its own";
  EXPECT_FALSE(a.HaveAccess(&Province(2))) << "a stranger's";
  EXPECT_TRUE(Country("REB").HaveAccess(&Province(2))) << "rebels";
  Status("AAA", "BBB").SetMilitaryAccess(true);
  EXPECT_TRUE(a.HaveAccess(&Province(2))) << "with access";
  // Access is withdrawn again so that the later answers rest on control and war alone.
  Status("AAA", "BBB").SetMilitaryAccess(false);
  // A stranger's province held by BBB: closed until BBB is an enemy.
  Own(4, "CCC");
  Province(4).SetController(Tag("BBB"), State().GetDate(), false);
  EXPECT_FALSE(a.HaveAccess(&Province(4))) << "a stranger's held by a stranger";
  Province(1).SetController(Tag("CCC"), State().GetDate(), false);
  EXPECT_TRUE(a.HaveAccess(&Province(1))) << "its own held by a stranger";
  // Control of province 1 returns to AAA before the next case, so each expectation depends on one
  // change at a time.
  Province(1).SetController(Tag("AAA"), State().GetDate(), false);
  Province(4).SetController(Tag("AAA"), State().GetDate(), false);
  EXPECT_TRUE(a.HaveAccess(&Province(4))) << "a stranger's it holds";
  // BBB holds CCC's province again before the war starts. Its owner is still a stranger, so the
  // access found below comes from the controller being an enemy.
  Province(4).SetController(Tag("BBB"), State().GetDate(), false);
  StartWar("AAA", "BBB");
  EXPECT_TRUE(a.HaveAccess(&Province(2))) << "an enemy's";
  EXPECT_TRUE(a.HaveAccess(&Province(4))) << "held by an enemy";
  EXPECT_TRUE(Country("BBB").HaveAccess(&Province(1))) << "the other side's too";
}

TEST_F(Knowledge, ADiplomatIsEnRouteUpToItsArrivalDay)
{
  CCountry& a = Country("AAA");
  // The date passed is the departure; the arrival falls one month later.
  a.AddDiplomatEnroute(Tag("BBB"), Date("1500.1.1"));
  EXPECT_EQ(a.GetDiplomatArrival(Tag("BBB")), Date("1500.2.1"));
  // The arrival day itself still counts as en route, and the day after does not. CCC, to which
  // nobody was sent, gives false as well.
  State().SetDate(Date("1500.2.1"));
  EXPECT_TRUE(a.HasDiplomatEnroute(Tag("BBB")));
  State().SetDate(Date("1500.2.2"));
  EXPECT_FALSE(a.HasDiplomatEnroute(Tag("BBB")));
  EXPECT_FALSE(a.HasDiplomatEnroute(Tag("CCC")));
}

TEST_F(Knowledge, ACasusBelliIsListedAndNeverAgainstItself)
{
  CCountry& a = Country("AAA");
  // The request against itself is dropped without an error and registers no relation, so the claim
  // found below stems from the second call alone.
  a.AddCasusBelli(Tag("AAA"));
  EXPECT_TRUE(State().GetDiplomacy().GetActiveRelations().IsEmpty());
  a.AddCasusBelli(Tag("BBB"));
  ASSERT_EQ(Status("AAA", "BBB").GetCasusBellis().GetSize(), 1);
  CCasusBelli const* claim = Status("AAA", "BBB").GetCasusBellis().GetHeadData();
  EXPECT_EQ(claim->GetFirst(), Tag("AAA"));
  EXPECT_EQ(claim->GetStartDate(), State().GetDate());
  // The status and the diplomacy's active list refer to the same object, not to copies. The
  // const_cast merely fits the element type of the list.
  EXPECT_TRUE(State().GetDiplomacy().GetActiveRelations().Contains(const_cast<CCasusBelli*>(claim)));
  // The claim belongs to the country that holds it; the target gets nothing in return.
  EXPECT_FALSE(Status("BBB", "AAA").HasCasusBelli());
}

// ---- war status and knowledge

TEST_F(Knowledge, TheWarStatusListsTheEnemiesAndDatesTheWar)
{
  CCountry& a = Country("AAA");
  // The update at peace gives a base line: no enemies and no desperation, so the later values are
  // due to the war.
  a.UpdateWarStatus();
  EXPECT_FALSE(a.IsAtWar());
  EXPECT_TRUE(a.GetCurrentAtWarWith().IsEmpty());
  EXPECT_EQ(a.CalcDesperation(), CFixedPoint());
  StartWar("AAA", "CCC");
  EXPECT_TRUE(a.IsAtWar());
  ASSERT_EQ(a.GetCurrentAtWarWith().GetSize(), 1);
  EXPECT_EQ(a.GetCurrentAtWarWith().GetHeadData(), Tag("CCC"));
  EXPECT_EQ(Status("AAA", "CCC").GetLastWar(), State().GetDate());
  // No core lies in an owner area: nothing is held of a total counted as 1.
  EXPECT_EQ(a.CalcDesperation(), CFixedPoint(1));
}

TEST_F(Knowledge, TheWarStatusFindsEveryEnemyWhereverItStandsInTheRow)
{
  // The row is read in blocks of four cells and the rest one by one: enemies at the block's
  // first and last cells and in the rest, alone and together, are all listed in index order.
  struct SCase
  {
    // Tags must be written in country index order, because the expected list is built from them as
    // they stand and compared with the order found in the row.
    std::vector<char const*> enemies;
  };
  std::vector<SCase> const cases = {
      {{"AAA"}}, {{"CCC"}}, {{"REB"}}, {{"NAT"}}, {{"AAA", "CCC", "NAT"}}, {{"CCC", "REB"}}, {{"AAA", "CCC", "REB", "NAT"}},
  };
  CWar* war = reinterpret_cast<CWar*>(&m_WarStandIn);
  for (SCase const& c : cases)
  {
    // Every enemy used by any case is cleared in both directions first, so one left from the
    // previous case cannot appear in this list.
    for (char const* other : {"AAA", "CCC", "REB", "NAT"})
    {
      Status("BBB", other).SetWar(nullptr);
      Status(other, "BBB").SetWar(nullptr);
    }
    for (char const* enemy : c.enemies)
    {
      Status("BBB", enemy).SetWar(war);
      Status(enemy, "BBB").SetWar(war);
    }
    CCountry& b = Country("BBB");
    b.UpdateWarStatus();
    std::vector<CCountryTag> listed;
    for (CCountryTag const& tag : b.GetCurrentAtWarWith())
      listed.push_back(tag);
    std::vector<CCountryTag> expected;
    for (char const* enemy : c.enemies)
      expected.push_back(Tag(enemy));
    EXPECT_EQ(listed, expected) << c.enemies.size() << " enemies, first " << c.enemies.front();
    EXPECT_TRUE(b.IsAtWar());
  }
  for (char const* other : {"AAA", "CCC", "REB", "NAT"})
  {
    Status("BBB", other).SetWar(nullptr);
    Status(other, "BBB").SetWar(nullptr);
  }
}

TEST_F(Knowledge, NeighboursAreTheOwnersAcrossEveryBorderInTheOrderMet)
{
  // Province 1 borders 2 and 3, and province 3 borders 1 and 4. Owning both 1 and 3 therefore
  // makes AAA its own neighbour and brings it to the border of province 4.
  Own(1, "AAA");
  Own(3, "AAA");
  Own(2, "BBB");
  CCountry& a = Country("AAA");
  a.RefreshKnowledge();
  EXPECT_TRUE(a.IsNeighbour(Tag("AAA"))) << "its own provinces touch";
  EXPECT_TRUE(a.IsNeighbour(Tag("BBB")));
  EXPECT_FALSE(a.IsNeighbour(Tag("CCC"))) << "province 4 has no owner";
  EXPECT_EQ(a.GetNeighbours().GetSize(), 2);
  EXPECT_EQ(a.GetNumOfCities(), 2);
  // Province 3 touches 4, so giving 4 an owner adds a neighbour, but only once the knowledge is
  // refreshed.
  Own(4, "CCC");
  a.RefreshKnowledge();
  EXPECT_TRUE(a.IsNeighbour(Tag("CCC")));
  EXPECT_EQ(a.GetNeighbours().GetSize(), 3) << "rebuilt, not appended";
  // AAA keeps province 1 alone. Both of its land neighbours now belong to BBB, which is still
  // listed once.
  Province(3).SetOwner(Tag("BBB"), CQRVDate(), false);
  a.RefreshKnowledge();
  EXPECT_FALSE(a.IsNeighbour(Tag("CCC"))) << "province 1 touches only 2 and 3";
  EXPECT_FALSE(a.IsNeighbour(Tag("AAA")));
  EXPECT_EQ(a.GetNeighbours().GetSize(), 1);
  EXPECT_EQ(a.GetNumOfCities(), 1);
}

// The compact indexes walked by the daily weighing follow the list over borders gained and
// lost, and are emptied with it when the country is cleared for another game.
TEST_F(Knowledge, NeighbourIndexesFollowTheListOverEveryChange)
{
  // Rebuilds the index list from the tags in list order, so the comparison below catches a wrong
  // order as well as a missing or stale entry.
  auto listed = [](CCountry& country) {
    std::vector<int32_t> indexes;
    for (CCountryTag const& tag : country.GetNeighbours())
      indexes.push_back(tag.GetIndex());
    return indexes;
  };
  struct SCase
  {
    char const* owners[4];  // of provinces 1 to 4; "" leaves one without an owner
    std::size_t neighbours; // of AAA
  };
  // In the fourth row AAA holds 1 and 3: province 1 meets BBB and AAA, province 3 meets AAA and
  // CCC, which makes three different neighbours. Rows that lose borders follow rows that gain
  // them, so leftovers would show.
  SCase const cases[] = {
      {{"AAA", "", "", ""}, 0},
      {{"AAA", "BBB", "", ""}, 1},
      {{"AAA", "BBB", "CCC", ""}, 2},
      {{"AAA", "BBB", "AAA", "CCC"}, 3},
      {{"AAA", "CCC", "AAA", "BBB"}, 3},  // the same countries met in another order
      {{"AAA", "BBB", "BBB", "BBB"}, 1},  // borders lost
      {{"AAA", "AAA", "AAA", "AAA"}, 1},
      {{"", "", "", ""}, 0},
  };
  // The second pass repeats everything on countries that have been cleared, so anything that Clear
  // left behind would disturb it.
  for (int game = 0; game < 2; ++game)
  {
    for (SCase const& c : cases)
    {
      for (int id = 1; id <= 4; ++id)
        Province(id).SetOwner(*c.owners[id - 1] != 0 ? Tag(c.owners[id - 1]) : CCountryTag(), CQRVDate(), false);
      for (char const* tag : {"AAA", "BBB", "CCC"})
      {
        CCountry& country = Country(tag);
        country.RefreshKnowledge();
        EXPECT_EQ(country.GetNeighbourIndices(), listed(country)) << tag << " in game " << game << ", 1 owned by " << c.owners[0];
      }
      EXPECT_EQ(Country("AAA").GetNeighbourIndices().size(), c.neighbours) << "1 owned by " << c.owners[0];
    }
    for (char const* tag : {"AAA", "BBB", "CCC"})
    {
      // Clear has to empty the list and the indexes together; if only one were emptied, the two
      // would disagree until the next refresh.
      Country(tag).Clear();
      EXPECT_TRUE(Country(tag).GetNeighbourIndices().empty()) << tag;
      EXPECT_EQ(Country(tag).GetNeighbours().GetSize(), 0) << tag;
    }
  }
}

TEST_F(Knowledge, TreatiesFillTheListsAndCounters)
{
  // AAA is in turn an ally, the overlord of CCC, guaranteed by BBB and married on CCC's proposal,
  // so the marriage counter is tested from the receiving side.
  Start<CAlliance>("AAA", "BBB");
  Start<CVassal>("AAA", "CCC");
  Start<CGuarantee>("BBB", "AAA");
  Start<CRoyalMarriage>("CCC", "AAA");
  Status("AAA", "BBB").SetEmbargoing(true);
  CCountry& a = Country("AAA");
  a.RefreshKnowledge();
  ASSERT_EQ(a.GetAllies().GetSize(), 1);
  EXPECT_EQ(a.GetAllies().GetHeadData(), Tag("BBB"));
  ASSERT_EQ(a.GetGuarantees().GetSize(), 1);
  EXPECT_EQ(a.GetGuarantees().GetHeadData(), Tag("BBB"));
  EXPECT_EQ(a.GetNumOfAllies(), 1);
  EXPECT_EQ(a.GetNumOfVassals(), 1);
  EXPECT_EQ(a.GetNumOfRoyalMarriages(), 1);
  EXPECT_EQ(a.GetNumOfTradeEmbargoes(), 1);
  EXPECT_EQ(a.GetNumOfUnions(), 0);
  // Each country records its own casus belli when it refreshes, so the embargoed BBB must be
  // refreshed before its claim against AAA can be seen.
  Country("BBB").RefreshKnowledge();
  EXPECT_TRUE(Country("BBB").GetGuarantees().IsEmpty()) << "the guarantor is not guaranteed";
  EXPECT_TRUE(Status("BBB", "AAA").HasPermanentCasusBelli()) << "against the country embargoing it";
  EXPECT_FALSE(Status("AAA", "BBB").HasPermanentCasusBelli());
}

TEST_F(Knowledge, APermanentCasusBelliComesOfHeldCoresAndOfBadboyAboveTheLimit)
{
  Own(1, "BBB");
  Province(1).AddAsCore(Tag("AAA"), false);
  CCountry& a = Country("AAA");
  // The limit is read from the country instead of being written as a number, and the test then
  // sits exactly on it and 0.001 above it.
  CFixedPoint const limit = Country("CCC").GetBadboyLimit();
  Country("CCC").SetBadboy(limit);
  a.RefreshKnowledge();
  EXPECT_TRUE(Status("AAA", "BBB").HasPermanentCasusBelli()) << "BBB holds its core";
  EXPECT_FALSE(Status("AAA", "CCC").HasPermanentCasusBelli()) << "badboy exactly at the limit";
  Country("CCC").SetBadboy(limit + Raw(1));
  a.RefreshKnowledge();
  // A badboy above the limit gives a claim to others besides AAA, but BBB learns of it in its own
  // refresh.
  Country("BBB").RefreshKnowledge();
  EXPECT_TRUE(Status("AAA", "CCC").HasPermanentCasusBelli());
  EXPECT_TRUE(Status("BBB", "CCC").HasPermanentCasusBelli());
  // With its core back in its own hands AAA has no reason left against BBB, and the refresh must
  // withdraw the old claim instead of only adding new ones.
  Province(1).SetOwner(Tag("AAA"), CQRVDate(), false);
  a.RefreshKnowledge();
  EXPECT_FALSE(Status("AAA", "BBB").HasPermanentCasusBelli()) << "rebuilt";
}

// ---- subjects and marriages

TEST_F(Knowledge, TheLastDependencyInIndexOrderNamesTheOverlord)
{
  // The vassalage is started before the union, yet CCC is named: the later country in index order
  // wins, not the later treaty.
  Start<CVassal>("CCC", "BBB");
  Start<CUnion>("AAA", "BBB");
  CCountry& b = Country("BBB");
  EXPECT_TRUE(b.IsVassal());
  EXPECT_TRUE(b.IsLesserInUnion());
  EXPECT_TRUE(b.IsSubject());
  EXPECT_EQ(b.GetOverlord(), Tag("CCC"));
  EXPECT_FALSE(Country("CCC").IsSubject());
  Country("CCC").RefreshKnowledge();
  EXPECT_EQ(Country("CCC").GetNumOfVassals(), 1);
}

TEST_F(Knowledge, ANewReignEndsOnlyTheMarriagesItsCountryProposed)
{
  // AAA proposes one marriage and receives the other, so the two differ only in who comes first.
  // Ending the first must clear both statuses and leave a single active relation.
  Start<CRoyalMarriage>("AAA", "BBB");
  Start<CRoyalMarriage>("CCC", "AAA");
  Country("AAA").BreakOldRoyalMarriages();
  EXPECT_FALSE(Status("AAA", "BBB").HasRoyalMarriage());
  EXPECT_FALSE(Status("BBB", "AAA").HasRoyalMarriage());
  EXPECT_TRUE(Status("AAA", "CCC").HasRoyalMarriage());
  EXPECT_EQ(State().GetDiplomacy().GetActiveRelations().GetSize(), 1);
}

// ---- cores and cultures

TEST_F(Knowledge, ACityBecomesACoreTheUpdateAfterItsYearsHaveRunOut)
{
  OwnSince(1, "AAA", "1475.1.1");
  OwnSince(2, "AAA", "1475.1.1");
  Province(2).SetCitySize(CFixedPoint(500), false, false);  // a colony never
  Own(3, "AAA");                                           // nor a province it always had
  CCountry& a = Country("AAA");
  // The 25 years are counted as 25 * 365 = 9125 days, not by calendar date. On the last of them
  // the province is not yet a core; one day more is needed.
  CQRVDate const due = DaysAfter(Date("1475.1.1"), 25 * 365);
  State().SetDate(due);
  a.UpdateCores(false);
  EXPECT_FALSE(Province(1).IsCore(Tag("AAA"))) << "25 years to the day";
  State().SetDate(DaysAfter(due, 1));
  a.UpdateCores(false);
  EXPECT_TRUE(Province(1).IsCore(Tag("AAA")));
  EXPECT_TRUE(a.GetCoreProvinces().Contains(1));
  EXPECT_FALSE(Province(2).IsCore(Tag("AAA")));
  EXPECT_FALSE(Province(3).IsCore(Tag("AAA")));
  // The new core is also written to the province's history, where later updates can find its date.
  EXPECT_EQ(History(Province(1)).Last().token, KW_add_core);
}

TEST_F(Knowledge, ACoreLeftAloneIsLostFiftyYearsAfterTheLatestClaim)
{
  OwnSince(1, "AAA", "1400.1.1");
  Province(1).AddAsCore(Tag("AAA"), false);
  // The latest claim decides: the ownership dates from 1400 but the core from 1410, so the 50
  // years run from 1410.
  History(Province(1)).AddDated(KW_add_core, Date("1410.1.1")).tag = Tag("AAA");
  Own(1, "BBB");
  Own(3, "AAA");  // a country without land keeps its cores
  Province(1).SetCulture(Culture("french"), false);
  CCountry& a = Country("AAA");
  a.AddPrestige(CFixedPoint(1));
  CQRVDate const due = DaysAfter(Date("1410.1.1"), 50 * 365);

  // The case that loses the core must come last, because nothing in the loop gives it back. The
  // two french rows differ only in whether BBB is a vassal.
  struct SCase
  {
    char const* name;
    char const* culture;
    bool vassal;
    bool lost;
  } const cases[] = {
      {"its own culture group", "danish", false, false},
      {"held by its vassal", "french", true, false},
      {"a stranger of another group", "french", false, true},
  };
  for (SCase const& test : cases)
  {
    Province(1).SetCulture(Culture(test.culture), false);
    CVassal* vassal = test.vassal ? Start<CVassal>("AAA", "BBB") : nullptr;
    // The date is set back to the due day for each case, then moved one day on, so both sides of
    // the limit are tested every time.
    State().SetDate(due);
    a.UpdateCores(false);
    EXPECT_TRUE(Province(1).IsCore(Tag("AAA"))) << test.name << ": on the day itself";
    State().SetDate(DaysAfter(due, 1));
    a.UpdateCores(false);
    EXPECT_EQ(!Province(1).IsCore(Tag("AAA")), test.lost) << test.name;
    // The vassalage ends with its case, so that BBB is a stranger again in the next one.
    if (vassal != nullptr)
      State().GetDiplomacy().EndRelation(vassal);
  }
  // Prestige began at 1 and ends at 0.75: one lost core costs 0.25, and the two cases that kept it
  // cost nothing.
  EXPECT_EQ(a.GetPrestige(), Raw(750));
  EXPECT_FALSE(a.GetCoreProvinces().Contains(1));
}

TEST_F(Knowledge, ARecentWarRenewsTheClaim)
{
  Province(1).AddAsCore(Tag("AAA"), false);
  Own(1, "BBB");
  Own(3, "AAA");
  Province(1).SetCulture(Culture("french"), false);
  // The last war with the present owner counts as a claim. In 1500 it is 40 years old and keeps
  // the core; at 50 * 365 + 1 days it no longer does.
  Status("AAA", "BBB").SetLastWar(Date("1460.1.1"));
  State().SetDate(Date("1500.1.1"));
  Country("AAA").UpdateCores(false);
  EXPECT_TRUE(Province(1).IsCore(Tag("AAA")));
  State().SetDate(DaysAfter(Date("1460.1.1"), 50 * 365 + 1));
  Country("AAA").UpdateCores(false);
  EXPECT_FALSE(Province(1).IsCore(Tag("AAA")));
}

TEST_F(Knowledge, ACultureBetweenItsTwoSharesIsNeitherGainedNorLost)
{
  // Cores: 17 of the primary culture, 3 (15 %) of another.
  CCountry& a = CoresOfTwoCultures(3);
  EXPECT_EQ(a.GetCultureFraction(Culture("french")), Raw(150));
  // The two fractions treat the primary culture differently: this one leaves out its owned cores,
  // while the nation fraction below counts them, 17 / 20 = 0.85.
  EXPECT_EQ(a.GetCultureFraction(Culture("swedish")), CFixedPoint()) << "owned cores of the primary culture do not count";
  EXPECT_EQ(a.GetNationCultureFraction(Culture("swedish")), Raw(850));
  a.UpdateCultures(false);
  EXPECT_FALSE(a.IsAcceptedCulture(Culture("french"))) << "below 0.2";
  // The share is still 0.15. Accepted by hand, the culture stays, since it is lost only below 0.1
  // and gained only from 0.2; between the two the update keeps whatever it finds.
  a.AddAcceptedCulture(Culture("french"), false);
  a.UpdateCultures(false);
  EXPECT_TRUE(a.IsAcceptedCulture(Culture("french"))) << "not below 0.1";
  Province(3).SetBaseTax(CFixedPoint(5), false);  // 5 of 22
  // The culture is removed first, so that the update has to add it by itself at 5 / 22, about
  // 0.227.
  a.RemAcceptedCulture(Culture("french"), false);
  a.UpdateCultures(false);
  EXPECT_TRUE(a.IsAcceptedCulture(Culture("french"))) << "from 0.2";
  a.AddAcceptedCulture(Culture("danish"), false);
  a.UpdateCultures(false);
  EXPECT_FALSE(a.IsAcceptedCulture(Culture("danish"))) << "no core of it";
}

TEST_F(Knowledge, OneUpdateDropsAndGainsCulturesByTheSameCores)
{
  // Cores: 17 of the primary culture, 5 (5 of 22) of another; a third culture has none.
  CCountry& a = CoresOfTwoCultures(5);
  // Danish has a share of 0 and french one of about 0.227, so a single call has to drop the first
  // and add the second.
  a.AddAcceptedCulture(Culture("danish"), false);
  a.UpdateCultures(false);
  EXPECT_FALSE(a.IsAcceptedCulture(Culture("danish"))) << "no core of it";
  EXPECT_TRUE(a.IsAcceptedCulture(Culture("french"))) << "from 0.2";
  // Its nation share of 17 / 22 is far above 0.2, so the share alone would qualify it.
  EXPECT_FALSE(a.IsAcceptedCulture(Culture("swedish"))) << "the primary culture is never added";
}

TEST_F(Knowledge, TheVerifyFormMendsCoresButLeavesCulturesAlone)
{
  OwnSince(1, "AAA", "1400.1.1");
  CCountry& a = Country("AAA");
  a.AddAcceptedCulture(Culture("danish"), false);
  a.AddPrestige(CFixedPoint(1));
  // BBB owns the province, its culture is of another group and there was no war, so AAA has
  // nothing that upholds this core. Province 1 is the opposite: long owned, but not a core.
  Province(2).AddAsCore(Tag("AAA"), false);
  Own(2, "BBB");
  Province(2).SetCulture(Culture("french"), false);
  // With true the culture is reported as an error and kept, while UpdateCores reports each wrong
  // core and also corrects it.
  a.UpdateCultures(true);
  a.UpdateCores(true);
  EXPECT_TRUE(a.IsAcceptedCulture(Culture("danish")));
  EXPECT_TRUE(Province(1).IsCore(Tag("AAA")));
  EXPECT_FALSE(Province(2).IsCore(Tag("AAA")));
  // An ordinary update takes 0.25 prestige for a lost core; here province 2 is lost as a core
  // without that price.
  EXPECT_EQ(a.GetPrestige(), CFixedPoint(1)) << "no prestige lost in verify mode";
  EXPECT_EQ(CountErrors("Accepted culture given, even if not enough cores"), 1);
  EXPECT_EQ(CountErrors("AAA has #1 specified as non-core"), 1);
  EXPECT_EQ(CountErrors("AAA has #2 specified as core but has not been in a war nor owned it the last 25 years."), 1);
}
