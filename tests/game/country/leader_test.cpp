/*
 * Rolls, ages, writes and reads back CLeader objects against a country database that the fixture
 * rebuilds for each test with one country, ABC. Random results are not compared with fixed values;
 * the test counts the draws taken and checks the bounds of the skills. The text tests close the
 * block themselves before handing it to a reader. Reading an id can move a static counter, so they
 * rely on the start value set before them.
 */
#include "countryfixture.h"
#include "engine/foundation/random.h"
#include "engine/foundation/system.h"
#include "engine/foundation/writer.h"
#include "game/country/leader.h"
#include "game/country/monarch.h"

namespace
{
class LeaderTest : public CountryDataBaseTest
{
protected:
  void SetUp() override
  {
    CountryDataBaseTest::SetUp();
    CReferenceObject::TotalInit(0, 0);
    // The counter is static and outlives a test; starting from 1 keeps the 31 expected after
    // reading id 30 independent of test order.
    CLeader::SetHistoricalLeaderIndex(1);
    Build("ABC = { }\n");
    m_Tag = CCountryDataBase::AccessInstance()->GetTag("ABC");
  }

  static CQRVDate Date(char const* text) { return CQRVDate(CString(text)); }

  CCountryTag m_Tag;
};
} // namespace

TEST_F(LeaderTest, SkillRollsStayWithinTheirBoundsAndMakeTheStatedDraws)
{
  struct Case
  {
    char const* strength;
    bool lucky;
    LeaderType type;
    int fixedDraws;  // draws before the points: the strength steps and the 50 % draw
    // Both bounds are inclusive. For strength 100 without luck the whole call takes 23 to 33
    // draws: 11 fixed ones and 12 to 22 for points.
    int pointsLow;
    int pointsHigh;
  };
  Case const cases[] = {
      {"0", false, LEADER_GENERAL, 1, 1, 2},
      {"1", false, LEADER_GENERAL, 1, 1, 2},
      {"100", false, LEADER_GENERAL, 11, 12, 22},
      {"100", true, LEADER_ADMIRAL, 11, 14, 24},
      {"35", false, LEADER_CONQUISTADOR, 5, 4, 9},
  };
  for (Case const& c : cases)
  {
    CCountry* country = m_Tag.GetCountry();
    country->SetLucky(c.lucky);
    for (int round = 0; round < 50; ++round)
    {
      CLeader leader;
      leader.SetType(c.type);
      CFixedPoint strength;
      CFixedPoint::FromText(c.strength, strength);
      // The count runs on across calls, so nothing else that draws may come between this reading
      // and the one after GenerateRandomStats.
      int const before = CSystem::_nRandomCount;
      leader.GenerateRandomStats(m_Tag, strength);
      int const points = CSystem::_nRandomCount - before - c.fixedDraws;
      EXPECT_GE(points, c.pointsLow) << c.strength;
      EXPECT_LE(points, c.pointsHigh) << c.strength;
      for (int skill : {leader.GetFire(), leader.GetShock(), leader.GetManuever()})
      {
        EXPECT_GE(skill, 0);
        EXPECT_LE(skill, 6);
      }
      EXPECT_LE(leader.GetSiege(), leader.IsNavy() ? 0 : 1) << "points raise siege to 1 at most; admirals have none";
    }
  }
}

TEST_F(LeaderTest, OldAndDeadLeadersAreCutOffButTheRulersOwnSurvivesAge)
{
  CCountry* country = m_Tag.GetCountry();
  CLeader young, old, dead, dying, rulersOwn;
  dead.SetDeathDate(Date("1443.1.1"));
  dying.SetDeathDate(Date("1444.1.1"));
  country->AddLeader(&young, Date("1440.1.1"), false);
  country->AddLeader(&old, Date("1418.1.1"), false);
  country->AddLeader(&dead, Date("1440.1.1"), false);
  country->AddLeader(&dying, Date("1440.1.1"), false);
  CMonarch* ruler = new CMonarch();
  // The monarch and the country's list share this pointer. Starting in 1400, the leader has served
  // 44 years, longer than the one removed after 26, so the link to the ruler is what spares him.
  ruler->SetLeader(new CLeader());
  country->SetCurrentMonarch(ruler, false);
  country->AddLeader(ruler->GetLeader(), Date("1400.1.1"), false);

  country->CutOffOldLeaders(Date("1444.1.1"));
  CList<CLeader*> const& kept = country->GetActiveLeaders();
  EXPECT_TRUE(kept.Contains(&young));
  EXPECT_FALSE(kept.Contains(&old)) << "26 years of service";
  EXPECT_FALSE(kept.Contains(&dead));
  EXPECT_TRUE(kept.Contains(&dying)) << "a leader whose death date is the cut-off date stays";
  EXPECT_TRUE(kept.Contains(ruler->GetLeader())) << "the ruler's own general is spared by age";
  country->SetCurrentMonarch(nullptr, false);
  delete ruler;
}

TEST_F(LeaderTest, ABlockWithoutDatesWritesNoneAndAnUnknownTypeKeepsThePreviousOne)
{
  CLeader leader;
  leader.SetName("Varn");
  leader.SetType(LEADER_EXPLORER);
  leader.SetFire(3);
  CBlob blob;
  {
    // The inner scope destroys the writer before the blob is read, so no pending output is missed.
    CWriter writer(new CMemoryFile(&blob, true, FILE_TYPE_TEXT));
    leader.WriteMembers(writer);
  }
  std::string const text(blob.GetData(), blob.GetSize());
  EXPECT_EQ(text.find("activation"), std::string::npos);
  EXPECT_EQ(text.find("death_date"), std::string::npos);
  EXPECT_EQ(text.find("id"), std::string::npos) << "no id for a leader without one";
  EXPECT_NE(text.find("explorer"), std::string::npos);

  CLeader copy;
  CBlob in;
  // WriteMembers leaves the block open, hence the closing brace. The second type line follows the
  // written explorer, which shows that an unknown word leaves the earlier value in place.
  std::unique_ptr<CReader> reader(ReaderOver(text + "type = marshal\nrank = 4\nid = { id = 30 idtype = 38 }\n}\n", in));
  reader->Read(copy);
  EXPECT_EQ(copy.GetType(), LEADER_EXPLORER);
  EXPECT_TRUE(m_pLogger->Contains("unknown leader-type 'marshal'", 65539));
  EXPECT_EQ(copy.GetFire(), 3);
  EXPECT_EQ(CLeader::GetHistoricalLeaderIndex(), 31) << "a read id raises the counter past it";
  // CID takes the idtype first and the number second, the reverse of the text.
  EXPECT_EQ(CReferenceObject::GetObjectFromID(CID(38, 30)), &copy);
}

TEST_F(LeaderTest, IdsTheCounterCannotPassLeaveItAlone)
{
  struct Case
  {
    char const* number;
    int counter;
  };
  // The counter becomes the id plus one where that fits an int: 2147483646 gives 2147483647, while
  // one more would overflow and is ignored. 0 would give 1, where the counter already stands.
  Case const cases[] = {{"2147483646", 2147483647}, {"2147483647", 1}, {"4294967295", 1}, {"0", 1}};
  for (Case const& c : cases)
  {
    CLeader::SetHistoricalLeaderIndex(1);
    CLeader leader;
    CBlob in;
    std::unique_ptr<CReader> reader(ReaderOver(std::string("id = { id = ") + c.number + " idtype = 38 }\n}\n", in));
    reader->Read(leader);
    EXPECT_EQ(CLeader::GetHistoricalLeaderIndex(), c.counter) << c.number;
  }
}

TEST_F(LeaderTest, TypesScoresAndPrices)
{
  struct Case
  {
    LeaderType type;
    bool army;
    bool explore;
  };
  for (Case const& c : {Case{LEADER_GENERAL, true, false}, Case{LEADER_ADMIRAL, false, false},
                        Case{LEADER_CONQUISTADOR, true, true}, Case{LEADER_EXPLORER, false, true}})
  {
    CLeader leader;
    leader.SetType(c.type);
    EXPECT_EQ(leader.IsArmy(), c.army) << c.type;
    EXPECT_EQ(leader.IsNavy(), !c.army) << c.type;
    EXPECT_EQ(leader.CanExplore(), c.explore) << c.type;
  }
  CLeader leader;
  leader.SetFire(1);
  leader.SetSiege(2);
  leader.SetShock(3);
  leader.SetManuever(4);
  // In the order of the setters the terms are 1 x 2, 2 x 4, 3 x 2 and 4 x 1, together 20.
  EXPECT_EQ(leader.GetEvaluationScore(), CFixedPoint(2 + 8 + 6 + 4));
  EXPECT_EQ(CLeader::GetTypeKeyword(4), nullptr);
  // Direct taxes come with the revenue rules; without them the base is the lowest, 5.
  EXPECT_EQ(CLeader::GetRecruitPrice(LEADER_GENERAL, m_Tag), CFixedPoint(5));
}
