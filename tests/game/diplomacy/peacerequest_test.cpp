// Peace requests: accepted terms carried out in their order, offered terms, releases, the
// annexation's badboy, a declined better offer, and answers that come too late or name land
// that changed hands.
#include <gtest/gtest.h>

#include "game/country/ledger.h"
#include "game/country/monarch.h"
#include "game/map/province.h"
#include "declarationworld.h"

namespace
{
using W = CWarActionsWorld;

CQRVDate Today()
{
  return W::State().GetDate();
}

CProvince* Province(int id)
{
  return W::State().GetProvince(id);
}

// With no controller given, the owner controls the province too; a different one makes it occupied
// land.
void Own(int id, char const* owner, char const* controller = nullptr)
{
  Province(id)->SetOwner(W::Tag(owner), Today(), false);
  Province(id)->SetController(W::Tag(controller != nullptr ? controller : owner), Today(), false);
}

CRequestPeaceAction Request(char const* actor, char const* recipient, CPeaceOffer const& terms)
{
  return CRequestPeaceAction(W::Tag(actor), W::Tag(recipient), terms, Today());
}

// Sent, then answered.
bool Peace(CRequestPeaceAction const& request, int type)
{
  // Badboy never falls below 0: both start with some to lose.
  for (char const* tag : {"AAA", "BBB"})
    W::Country(tag)->SetBadboy(CFixedPoint(10));
  // The answer is given only if the request could be sent, so false means that one of the two
  // steps was refused.
  return W::Send(request) && W::Answer(request, type);
}
} // namespace

// One peace touches money, land, a core, a vassal and trade at once, and each result is checked
// against what was prepared. The badboy figures rest on Peace setting both countries to 10 first:
// one province ceded makes 11 for the taker and 9 for the giver.
TEST(PeaceRequest, DemandedTermsRunInTheirOrder)
{
  W world;
  Own(1, "AAA");
  Own(2, "BBB");
  Own(3, "BBB", "AAA");  // occupied by the winner
  Own(4, "CCC");
  Own(5, "BBB");
  Province(4)->AddAsCore(W::Tag("BBB"), false);
  Province(3)->AddAsCore(W::Tag("AAA"), false);
  W::Start<CVassal>("BBB", "DDD");
  W::Status("BBB", "AAA").SetEmbargoing(true);
  ASSERT_TRUE(W::Declare("AAA", "BBB"));
  CWar* war = W::WarOf("AAA", "BBB");
  W::Country("AAA")->RefreshKnowledge();
  W::Country("BBB")->RefreshKnowledge();
  // Prestige is compared with its value after the declaration, so whatever the start of the war
  // did to it is left out.
  CFixedPoint const prestigeA = W::Country("AAA")->GetPrestige();
  CPeaceOffer terms;
  terms.SetIsDemanding(true);
  terms.SetGold(50);
  terms.AddProvince(Province(3));
  terms.AddCoreClaim(Province(4));
  terms.AddVassalToCancel(W::Tag("DDD"));
  terms.AddVassalToCancel(W::Tag("CCC"));  // not BBB's vassal: skipped
  ASSERT_TRUE(Peace(Request("AAA", "BBB", terms), CDiplomaticAction::ACCEPTED));

  EXPECT_EQ(W::Country("AAA")->GetLedger().GetIncome(INCOME_SPOILS), CFixedPoint(50));
  EXPECT_EQ(W::Country("BBB")->GetLedger().GetExpense(EXPENSE_PEACE), CFixedPoint(50));
  EXPECT_EQ(Province(3)->GetOwner(), W::Tag("AAA"));
  EXPECT_EQ(W::Country("AAA")->GetBadboy(), CFixedPoint(11));
  EXPECT_EQ(W::Country("BBB")->GetBadboy(), CFixedPoint(9));
  // A core regained: +0.01; the renounced core: -0.01 for the giver; the freed vassal -0.05.
  EXPECT_EQ(W::Country("AAA")->GetPrestige() - prestigeA, CFixedPoint::FromRaw(10));
  EXPECT_FALSE(Province(4)->IsCore(W::Tag("BBB")));
  EXPECT_FALSE(W::Status("BBB", "DDD").HasDependency());
  // In thousandths, -10 for the renounced core and -50 for the freed vassal make -60.
  EXPECT_EQ(W::Country("BBB")->GetPrestige(), CFixedPoint::FromRaw(-60));
  EXPECT_FALSE(W::Status("BBB", "AAA").IsEmbargoing());
  EXPECT_TRUE(W::Status("BBB", "AAA").HasOpenMarket());
  // Both leaders: both sides leave; the war waits for the daily pass to be moved.
  EXPECT_FALSE(war->IsActive());
  EXPECT_TRUE(W::State().GetCurrentWars().Contains(war));
  // The lookup by the two tags finds no war once both have left, though the war object still
  // stands in the current list.
  EXPECT_EQ(W::WarOf("AAA", "BBB"), nullptr);
  EXPECT_FALSE(W::Answer(Request("AAA", "BBB", terms), CDiplomaticAction::ACCEPTED)) << "answered already";
}

// The demanding flag stays off, so the country that sends the request gives up the land. The
// badboy figures are those of a demanded peace with the roles turned round.
TEST(PeaceRequest, OfferedTermsMakeTheActorTheLoser)
{
  W world;
  Own(1, "AAA");
  Own(2, "AAA");
  Own(3, "BBB");
  ASSERT_TRUE(W::Declare("AAA", "BBB"));
  CPeaceOffer terms;
  terms.AddProvince(Province(2));
  ASSERT_TRUE(Peace(Request("AAA", "BBB", terms), CDiplomaticAction::ACCEPTED));
  EXPECT_EQ(Province(2)->GetOwner(), W::Tag("BBB"));
  EXPECT_EQ(W::Country("AAA")->GetBadboy(), CFixedPoint(9));
  EXPECT_EQ(W::Country("BBB")->GetBadboy(), CFixedPoint(11));
}

TEST(PeaceRequest, LandThatChangedHandsIsNotCededAgain)
{
  W world;
  Own(1, "AAA");
  Own(2, "BBB", "AAA");
  Own(3, "BBB");
  ASSERT_TRUE(W::Declare("AAA", "BBB"));
  CPeaceOffer terms;
  terms.SetIsDemanding(true);
  terms.AddProvince(Province(2));
  terms.AddCoreClaim(Province(3));  // BBB holds no core there
  CRequestPeaceAction const request = Request("AAA", "BBB", terms);
  // Sent directly and not through Peace, because the province has to change owner between the
  // request and its answer.
  ASSERT_TRUE(W::Send(request));
  Own(2, "CCC");  // sold on meanwhile
  W::Country("BBB")->SetBadboy(CFixedPoint(10));
  // The answer still succeeds: a term that can no longer be met is dropped with a log line and
  // does not make the acceptance fail.
  ASSERT_TRUE(W::Answer(request, CDiplomaticAction::ACCEPTED));
  EXPECT_EQ(Province(2)->GetOwner(), W::Tag("CCC"));
  EXPECT_EQ(W::Country("BBB")->GetBadboy(), CFixedPoint(10)) << "nothing ceded";
  EXPECT_EQ(W::Country("BBB")->GetPrestige(), CFixedPoint()) << "no core renounced";
  EXPECT_TRUE(world.m_pLogger->Contains("no longer belongs to a giver"));
}

// CCC owns nothing at first and has only its cores on BBB's land. Its release hands those
// provinces over, gives it a ruler and ties it to the victor by an alliance.
TEST(PeaceRequest, AReleasedCountryTakesItsCores)
{
  W world;
  Own(1, "AAA");
  Own(2, "BBB");
  for (int id : {3, 4, 5})
  {
    Own(id, "BBB");
    Province(id)->AddAsCore(W::Tag("CCC"), false);
  }
  // BBB's capital lies on 2, where CCC has no core, so the giver keeps it after the release.
  W::Country("BBB")->SetCapital(2);
  W::Country("CCC")->SetCapital(3);
  ASSERT_TRUE(W::Declare("AAA", "BBB"));
  W::Country("BBB")->RefreshKnowledge();
  ASSERT_TRUE(W::Country("CCC")->GetOwnedProvinces().IsEmpty());
  CFixedPoint const prestigeA = W::Country("AAA")->GetPrestige();
  // From 50 the release lifts this to 200, the top of the range a status value is kept in.
  W::Status("AAA", "CCC").SetValue(CFixedPoint(50));
  CPeaceOffer terms;
  terms.SetIsDemanding(true);
  terms.AddCountryToRelease(W::Tag("CCC"));
  terms.AddCountryToRelease(W::Tag("DDD"));  // no core of DDD: not eligible
  ASSERT_TRUE(Peace(Request("AAA", "BBB", terms), CDiplomaticAction::ACCEPTED));
  EXPECT_EQ(W::Country("AAA")->GetPrestige() - prestigeA, CFixedPoint::FromRaw(-60 + 50));
  // 10 from Peace, less 1 for each of the three provinces handed over.
  EXPECT_EQ(W::Country("BBB")->GetBadboy(), CFixedPoint(7));
  EXPECT_TRUE(W::Status("AAA", "CCC").HasAlliance());
  EXPECT_FALSE(W::Status("AAA", "DDD").HasAlliance());
  EXPECT_EQ(W::Status("AAA", "CCC").GetValue(), CFixedPoint(200));
  // The released country exists: its cores, a capital among them and a ruler of its own.
  for (int id : {3, 4, 5})
  {
    EXPECT_EQ(Province(id)->GetOwner(), W::Tag("CCC")) << id;
    EXPECT_EQ(Province(id)->GetController(), W::Tag("CCC")) << id;
  }
  EXPECT_EQ(W::Country("CCC")->GetOwnedProvinces().GetSize(), 3);
  EXPECT_EQ(W::Country("CCC")->GetCapitalLocation(), Province(3));
  EXPECT_TRUE(W::Country("CCC")->GetCurrentMonarch()->IsValid());
  EXPECT_EQ(Province(2)->GetOwner(), W::Tag("BBB")) << "the giver keeps the rest";
}

// The same annexation run three times: the 10 set by Peace grows by 5, 2 or 0. The third case has
// the core as well, so the step from 2 to 0 is due to the kind of war alone.
TEST(PeaceRequest, AnnexationBadboyByCoreAndRevolution)
{
  struct Case
  {
    char const* name;
    bool capitalIsCore;
    bool revolution;
    int badboy;
  } const cases[] = {{"a stranger's land", false, false, 5},
                     {"our core as its capital", true, false, 2},
                     {"a revolutionary war", true, true, 0}};
  for (Case const& c : cases)
  {
    W world;
    Own(1, "AAA");
    Own(2, "BBB");
    W::Country("BBB")->SetCapital(2);
    if (c.capitalIsCore)
      Province(2)->AddAsCore(W::Tag("AAA"), false);
    W::Country("AAA")->AddCasusBelli(W::Tag("BBB"));
    ASSERT_TRUE(W::Declare("AAA", "BBB"));
    // The flag is set the way a save would set it, by reading one statement into the running war.
    if (c.revolution)
      W::ReadInto(*W::WarOf("AAA", "BBB"), "revolutionary_war = yes\n");
    CPeaceOffer terms;
    terms.SetIsDemanding(true);
    terms.SetIsAnnex(true);
    ASSERT_TRUE(Peace(Request("AAA", "BBB", terms), CDiplomaticAction::ACCEPTED)) << c.name;
    EXPECT_EQ(W::Country("AAA")->GetBadboy(), CFixedPoint(10 + c.badboy)) << c.name;
  }
}

// The two runs differ in the better flag alone: declining costs BBB one point of stability in the
// first and none in the second.
TEST(PeaceRequest, DecliningBetterTermsCostsStability)
{
  for (bool const better : {true, false})
  {
    W world;
    Own(1, "AAA");
    Own(2, "BBB");
    ASSERT_TRUE(W::Declare("AAA", "BBB"));
    CPeaceOffer terms;
    terms.SetIsDemanding(true);
    terms.SetGold(10);
    if (better)
    {
      // Read as a save or a peer writes it.
      CWarActionsWorld::ReadInto(terms, "demand = yes\nbetter = yes\ntreasury = 10\n");
    }
    CFixedPoint const before = W::Country("BBB")->GetStability();
    ASSERT_TRUE(Peace(Request("AAA", "BBB", terms), CDiplomaticAction::DECLINED));
    EXPECT_EQ(before - W::Country("BBB")->GetStability(), CFixedPoint(better ? 1 : 0)) << better;
    EXPECT_NE(W::WarOf("AAA", "BBB"), nullptr) << "still at war";
  }
}

// Two requests cross. BBB's white peace is accepted first and ends the war, so the older demand
// for 30 gold has nothing left to settle: its answer is refused and no spoils are booked.
TEST(PeaceRequest, AnAnswerAfterTheWarEndedDoesNothing)
{
  W world;
  Own(1, "AAA");
  Own(2, "BBB");
  ASSERT_TRUE(W::Declare("AAA", "BBB"));
  CPeaceOffer terms;
  terms.SetIsDemanding(true);
  terms.SetGold(30);
  CRequestPeaceAction const request = Request("AAA", "BBB", terms);
  ASSERT_TRUE(W::Send(request));
  ASSERT_TRUE(Peace(Request("BBB", "AAA", CPeaceOffer()), CDiplomaticAction::ACCEPTED)) << "a white peace first";
  EXPECT_FALSE(W::Answer(request, CDiplomaticAction::ACCEPTED));
  EXPECT_EQ(W::Country("AAA")->GetLedger().GetIncome(INCOME_SPOILS), CFixedPoint());
}

// Asks for the computer's verdict without sending the request. The demand for 5000 gold, at 25
// gold a point, is priced at 200 and so lies above 100. The two rows without gold and with land
// differ only in the time passed: two months give 0, twelve give 100.
TEST(PeaceRequest, TheComputersAcceptance)
{
  struct Case
  {
    char const* name;
    bool landless;
    int gold;
    int monthsLater;
    int exhaustion;
    int expected;
  } const cases[] = {
      {"the asker owns nothing", true, 0, 12, 6, 0},
      {"a demand priced above 100", false, 5000, 12, 6, 0},
      {"an even war too young", false, 0, 2, 6, 0},
      {"a white peace to a weary country", false, 0, 12, 6, 100},
  };
  for (Case const& c : cases)
  {
    W world;
    if (!c.landless)
      Own(1, "AAA");
    Own(2, "BBB");
    // Cities on both sides: nobody has won outright.
    for (int id : {1, 2})
      Province(id)->SetCitySize(CFixedPoint(5000), false, true);
    ASSERT_TRUE(W::Declare("AAA", "BBB"));
    for (char const* tag : {"AAA", "BBB"})
      W::Country(tag)->RefreshKnowledge();
    CQRVDate later = Today();
    // Months count as 31 days, so twelve of them, 372 days, pass a full year whatever the starting
    // date; two make 62 days.
    later += static_cast<long long>(c.monthsLater) * 31 * CQRVDate::nMySecondsInDay;
    W::State().SetDate(later);
    W::Country("BBB")->AddWarExhaustion(CFixedPoint(c.exhaustion));
    CPeaceOffer terms;
    terms.SetIsDemanding(c.gold > 0);
    terms.SetGold(c.gold);
    CRequestPeaceAction request = Request("AAA", "BBB", terms);
    EXPECT_EQ(request.GetAIAcceptance(), c.expected) << c.name;
  }
}

TEST(PeaceRequest, AUnionPeaceSharesTheWinnersRuler)
{
  for (bool const union_ : {true, false})
  {
    W world;
    Own(1, "AAA");
    Own(2, "BBB");
    Own(3, "DDD");
    for (char const* tag : {"AAA", "DDD"})
      W::Country(tag)->CreateNewMonarch(nullptr);
    auto* war = new CWar();
    W::State().GetCurrentWars().Append(war);
    war->SetSuccessionTarget(W::Tag("DDD"));
    war->AddAttacker(W::Tag("AAA"), true, false);
    war->AddAttacker(W::Tag("CCC"), true, false);
    war->AddDefender(W::Tag("BBB"), true, false);
    ASSERT_TRUE(war->IsSuccessionWar());
    // Both rulers are noted before the peace, because the checks below look for the very same
    // objects and not for equal ones.
    CMonarch* ruler = W::Country("AAA")->GetCurrentMonarch();
    CMonarch* former = W::Country("DDD")->GetCurrentMonarch();
    CPeaceOffer terms;
    terms.SetIsDemanding(true);
    terms.SetUnion(union_);
    ASSERT_TRUE(Peace(Request("AAA", "BBB", terms), CDiplomaticAction::ACCEPTED)) << union_;
    if (union_)
    {
      EXPECT_EQ(W::Country("DDD")->GetCurrentMonarch(), ruler) << "one ruler for both";
      EXPECT_TRUE(W::Country("DDD")->GetPreviousMonarchs().Contains(former));
      EXPECT_TRUE(W::Status("AAA", "DDD").IsLeadingUnion());
      EXPECT_EQ(W::Country("AAA")->GetPrestige(), CFixedPoint::FromRaw(400));
    }
    else
      EXPECT_EQ(W::Country("AAA")->GetPrestige(), CFixedPoint::FromRaw(-500)) << "both leaders, no union";
    // The world's end frees each ruler once (the sanitizers watch).
  }
}
