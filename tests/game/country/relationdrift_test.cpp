// The monthly drift of relations over the sample rules: every land owner's relation moves by
// half its progress, alike on both sides and without a draw; lapsed claims and alliances end;
// countries of one faith open their markets.
#include "ruleworld.h"

#include "engine/foundation/system.h"
#include "game/diplomacy/diplomacy.h"
#include "game/diplomacy/diplomacystatus.h"
#include "game/diplomacy/relation.h"
#include "game/rules/religion.h"

namespace
{
class RelationDrift : public RuleWorldTest
{
protected:
  void SetUp() override
  {
    RuleWorldTest::SetUp();
    CReligion* dawn = CReligionDataBase::AccessInstance()->GetReligion("dawnfaith");
    CReligion* star = CReligionDataBase::AccessInstance()->GetReligion("starwatch");
    int province = 1;
    for (char const* tag : {"AAA", "BBB", "CCC"})
    {
      Country(tag).AddOwnedProvince(province++);
      Country(tag).SetReligion(CString(tag) == "CCC" ? star : dawn, false);
    }
  }

  static CDiplomacyStatus& Status(char const* owner, char const* target)
  {
    return *Country(owner).GetRelation(Tag(target));
  }
};
} // namespace

TEST_F(RelationDrift, RelationsMoveAlikeOnBothSidesWithoutADraw)
{
  Country("BBB").AddPrestige(CFixedPoint(1));  // +0.1 towards BBB
  Status("AAA", "CCC").SetValue(CFixedPoint(-7));
  Status("CCC", "AAA").SetValue(CFixedPoint(-7));
  long long const draws = CSystem::_nRandomCount;
  for (char const* tag : {"AAA", "BBB", "CCC", "DDD"})
    Country(tag).MonthlyUpdate();
  EXPECT_EQ(CSystem::_nRandomCount, draws);
  for (char const* a : {"AAA", "BBB", "CCC", "DDD"})
    for (char const* b : {"AAA", "BBB", "CCC", "DDD"})
      EXPECT_EQ(Status(a, b).GetValue(), Status(b, a).GetValue()) << a << " " << b;
  EXPECT_GT(Status("AAA", "BBB").GetValue(), CFixedPoint());
  EXPECT_LT(Status("AAA", "CCC").GetValue(), CFixedPoint(-7)) << "another faith of another group";
}

TEST_F(RelationDrift, TheMonthEndsLapsedClaimsAndOpensMarketsOfOneFaith)
{
  CDiplomacy& registry = State().GetDiplomacy();
  CCasusBelli* claim = new CCasusBelli();
  claim->Init(Tag("AAA"), Tag("CCC"), CQRVDate(CString("1452.5.1")));
  registry.AddActive(claim, false);
  claim->OnEnable();
  CAlliance* alliance = new CAlliance();
  alliance->Init(Tag("AAA"), Tag("BBB"), CQRVDate(CString("1453.1.1")));
  registry.AddActive(alliance, false);
  alliance->OnEnable();
  Status("AAA", "BBB").SetValue(CFixedPoint(-50));
  Country("AAA").MonthlyUpdate();
  EXPECT_FALSE(Status("AAA", "CCC").HasCasusBelli()) << "a claim lasts 365 days";
  EXPECT_FALSE(Status("BBB", "AAA").HasAlliance()) << "its first country's opinion is below 0";
  EXPECT_TRUE(Status("AAA", "BBB").HasOpenMarket());
  EXPECT_FALSE(Status("BBB", "AAA").HasOpenMarket()) << "each side opens its own";
  EXPECT_FALSE(Status("AAA", "CCC").HasOpenMarket());
  int markets = 0;
  for (CRelation* relation : registry.GetActiveRelations())
    if (dynamic_cast<COpenMarket*>(relation) != nullptr)
    {
      ++markets;
      EXPECT_EQ(relation->GetFirst(), Tag("AAA"));
    }
  EXPECT_EQ(markets, 2) << "towards BBB and towards itself";
  Country("AAA").MonthlyUpdate();
  EXPECT_EQ(registry.GetActiveRelations().GetSize(), 2) << "once";
}

// The drift works out a religion's terms once a month and keeps them for the other countries of
// that religion: each pair still moves by half the progress the pair alone gives, whichever faith
// and group came before it in the month.
TEST_F(RelationDrift, EachPairMovesByItsOwnProgressWhateverFaithCameBefore)
{
  CReligionDataBase const* religions = CReligionDataBase::AccessInstance();
  CReligion* dawn = religions->GetReligion("dawnfaith");
  CReligion* dusk = religions->GetReligion("duskfaith");
  CReligion* star = religions->GetReligion("starwatch");
  ASSERT_NE(dusk, nullptr);
  Country("DDD").AddOwnedProvince(4);
  Country("BBB").SetReligion(dusk, false);  // the same group, another faith
  Country("DDD").SetReligion(star, false);  // the second country of CCC's faith
  CArray<CFixedPoint>& tolerance = Country("AAA").GetTolerance();
  tolerance[dawn->GetIndex()] = CFixedPoint(2);
  tolerance[dusk->GetIndex()] = CFixedPoint::FromRaw(-1230);
  tolerance[star->GetIndex()] = CFixedPoint::FromRaw(4560);
  Country("DDD").AddPrestige(CFixedPoint::FromRaw(-770));
  Status("AAA", "DDD").SetValue(CFixedPoint(-3));
  Status("DDD", "AAA").SetValue(CFixedPoint(-3));

  char const* const others[] = {"BBB", "CCC", "DDD"};
  CFixedPoint before[3];
  for (int i = 0; i < 3; ++i)
    before[i] = Status("AAA", others[i]).GetValue();
  Country("AAA").MonthlyUpdate();
  for (int i = 0; i < 3; ++i)
  {
    int32_t const progress = Country("AAA").GetRelationProgress(Tag(others[i])).GetRaw();
    EXPECT_EQ(Status("AAA", others[i]).GetValue().GetRaw(), before[i].GetRaw() + progress / 2) << others[i];
  }
}
