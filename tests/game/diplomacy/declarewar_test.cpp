// Declaring war: the stability cost as a table, one declaration among guarantors, warners, an
// overlord, allies and a defender of the faith, and the calls to arms answered both ways.
#include <gtest/gtest.h>

#include <functional>

#include "engine/foundation/textdatabase.h"
#include "game/country/monarch.h"
#include "game/rules/government.h"
#include "game/rules/ideas.h"
#include "declarationworld.h"

namespace
{
using W = CWarActionsWorld;

CQRVDate Today()
{
  return W::State().GetDate();
}

std::string Lines(CString const& reason)
{
  // The colour bytes shown as letters: "R-5: WKEY\n".
  std::string text = reason.GetStdString();
  // Only the marker byte \xA7 is dropped. The colour letter after it stays in the text, which is
  // why the expected lines begin with R.
  std::string shown;
  for (char c : text)
    if (c != '\xA7')
      shown += c;
  return shown;
}
} // namespace

// One world serves all the cases, so the loop first undoes what the previous case changed.
// GetStabilityHit returns the sum and writes one line per rule into the reason, so comparing the
// whole text also fixes the order of the rules.
TEST(StabilityHit, RulesAddUpInTheirOrder)
{
  W world;
  CReligion other(&world.m_Group, 1, "otherfaith");
  CIdea religious(nullptr, "crusade", 0);
  CIdea governmental(nullptr, "liberty", 1);
  CIdea tolerant(nullptr, "tolerance", 2);
  W::ReadInto(religious, "cb_on_religious_enemies = yes\n");
  W::ReadInto(governmental, "cb_on_government_enemies = yes\n");
  W::ReadInto(tolerant, "no_religion_penalty = yes\n");
  CGovernment republic("republic", 0);
  CGovernment monarchy("monarchy", 1);
  W::ReadInto(republic, "republican_name = yes\n");
  CCountry* a = W::Country("AAA");
  CCountry* b = W::Country("BBB");
  // Costs are read against a base of 3: 2 for the missing claim and 1 for the shared religion
  // group. A relation of 100 adds nothing, 150 adds 1 and 150.001 adds 2. A subject's war on its
  // overlord adds 3, a claim or joining an ally takes away the 2, and the tolerance idea takes
  // away the 1.
  struct Case
  {
    char const* name;
    std::function<void()> setup;
    bool joining;
    int cost;
    // Null leaves the text unchecked, while an empty string demands that no line at all was
    // written.
    char const* lines;
  } const cases[] = {
      {"nothing but the missing claim and the faith", nullptr, false, 3,
       "R-2: WSTABHIT_FROM_NO_CB\nR-1: WSTABHIT_FROM_SAME_RELIGION_GROUP\n"},
      {"the nineteen points",
       [] {
         // The points are 5 for the truce, 2 for the relation of 180, 5 for access, 2 for no
         // claim, 1 for the faith, 1 for the marriage and 3 for the vassal, together 19.
         W::Start<CVassal>("AAA", "BBB");
         W::Start<CRoyalMarriage>("AAA", "BBB");
         W::Status("AAA", "BBB").SetMilitaryAccess(true);
         W::Status("AAA", "BBB").SetValue(CFixedPoint(180));
         W::Status("AAA", "BBB").SetLastWar(Today());
       },
       false, 19,
       "R-5: WSTABHIT_FROM_TRUCE\nR-2: WSTABHIT_FROM_GREAT_RELATION\nR-5: WSTABHIT_FROM_MIL_ACCESS\n"
       "R-2: WSTABHIT_FROM_NO_CB\nR-1: WSTABHIT_FROM_SAME_RELIGION_GROUP\nR-1: WSTABHIT_FROM_ROYAL_MARRIAGE\n"
       "R-3: WSTABHIT_FROM_OUR_VASSAL\n"},
      {"relation 100", [] { W::Status("AAA", "BBB").SetValue(CFixedPoint(100)); }, false, 3, nullptr},
      {"relation 150", [] { W::Status("AAA", "BBB").SetValue(CFixedPoint(150)); }, false, 4, nullptr},
      {"relation 150.001", [] { W::Status("AAA", "BBB").SetValue(CFixedPoint::FromRaw(150001)); }, false, 5, nullptr},
      {"a casus belli", [] { W::Country("AAA")->AddCasusBelli(W::Tag("BBB")); }, false, 1, nullptr},
      {"joining an ally", nullptr, true, 1, "R-1: WSTABHIT_FROM_SAME_RELIGION_GROUP\n"},
      {"a subject declaring", [] { W::Start<CVassal>("BBB", "AAA"); }, false, 6, nullptr},
      {"a religious enemy, the idea allows it",
       [&] {
         // The new religion lies outside AAA's group, which removes the 1 for the faith. The idea
         // then waives the 2 for the missing claim, so 3 falls to 0. The case without the idea
         // stays at 2.
         b->SetReligion(&other, false);
         a->GetIdeas().Add(&religious);
       },
       false, 0, ""},
      {"a religious enemy without the idea", [&] { b->SetReligion(&other, false); }, false, 2, nullptr},
      {"a government enemy, the idea allows it",
       [&] {
         // A republic facing a monarchy counts as a government enemy, so the idea waives the 2 and
         // the faith's 1 is left. With two republics the governments don't differ and the full 3
         // stays.
         a->SetGovernment(&republic, false);
         b->SetGovernment(&monarchy, false);
         a->GetIdeas().Add(&governmental);
       },
       false, 1, nullptr},
      {"both republics: no waiver",
       [&] {
         a->SetGovernment(&republic, false);
         b->SetGovernment(&republic, false);
         a->GetIdeas().Add(&governmental);
       },
       false, 3, nullptr},
      {"tolerance", [&] { a->GetIdeas().Add(&tolerant); }, false, 2, nullptr},
  };
  // Taken before the loop, since some cases replace it and both countries must get it back.
  CGovernment const* government = a->GetGovernment();
  for (Case const& c : cases)
  {
    // The treaties and the claim from AddCasusBelli have no reset line of their own below, so they
    // depend on this Clear. If the claim survived, a subject declaring would cost 4 instead of 6.
    W::State().Clear();
    W::Status("AAA", "BBB").SetMilitaryAccess(false);
    W::Status("AAA", "BBB").SetValue(CFixedPoint());
    W::Status("AAA", "BBB").SetLastWar(CQRVDate());
    a->SetReligion(&world.m_Faith, false);
    b->SetReligion(&world.m_Faith, false);
    a->SetGovernment(government, false);
    b->SetGovernment(government, false);
    a->GetIdeas().RemoveAll();
    // Calling an empty std::function throws, so the cases with a null setup are skipped here.
    if (c.setup)
      c.setup();
    CDeclareWarAction declaration(W::Tag("AAA"), W::Tag("BBB"), false, Today());
    CString reason;
    EXPECT_EQ(declaration.GetStabilityHit(reason, c.joining), CFixedPoint(c.cost)) << c.name;
    if (c.lines != nullptr)
    {
      EXPECT_EQ(Lines(reason), c.lines) << c.name;
    }
    // With the third argument true the cost is waived whatever the setup was: the hit is zero and
    // no reason is written, even in the case of nineteen points. Copying the action drops the
    // waiver, so it holds only for an object built with it.
    CDeclareWarAction const free(W::Tag("AAA"), W::Tag("BBB"), true, Today());
    CString none;
    EXPECT_EQ(free.GetStabilityHit(none, false), CFixedPoint()) << c.name;
    EXPECT_TRUE(none.IsEmpty()) << c.name;
    EXPECT_FALSE(CDeclareWarAction(free).HasNoStabilityCost()) << "a copy keeps no waiver";
  }
  // The ideas and governments are locals declared after world and are destroyed before it. The
  // countries were given their addresses, so they must let go of them while the objects still
  // exist.
  a->GetIdeas().RemoveAll();
  a->SetGovernment(government, false);
  b->SetGovernment(government, false);
}

// A single declaration sets off every rule at once, and the checks then go through the war's
// sides, the price AAA pays, the calls, the claims and the ties that end. The roles overlap on
// purpose: GGG both guarantees and warns, and VVV guarantees while being a vassal.
TEST(DeclareWar, OneDeclarationAmongFriendsAndEnemies)
{
  W world;
  W::Human("AAA");
  W::State().SetPlayer(W::Tag("AAA"));
  // Starting from 0, this leaves one point above the floor of -3. The cost of 3 therefore can't be
  // paid in full and its overflow becomes visible.
  W::Country("AAA")->IncreaseStability(CFixedPoint(-2));
  // BBB: under OOO, in union under AAA, guaranteed by GGG (which warned AAA) and by VVV (a
  // vassal of FFF), allied to DDD; AAA allied to CCC and warned by WWW.
  W::Start<CVassal>("OOO", "BBB");
  W::Start<CUnion>("AAA", "BBB");
  W::Start<CVassal>("FFF", "VVV");
  W::Start<CGuarantee>("GGG", "BBB");
  W::Start<CGuarantee>("VVV", "BBB");
  W::Start<CWarning>("GGG", "AAA");
  W::Start<CWarning>("WWW", "AAA");
  W::Start<CAlliance>("AAA", "CCC");
  W::Start<CAlliance>("BBB", "DDD");
  W::Start<CRoyalMarriage>("BBB", "CCC");
  // FFF, overlord of the guarantor VVV, gains a claim on AAA below but receives no call.
  world.m_Faith.SetDefender(W::Tag("FFF"));
  // This is BBB's status towards AAA, the reverse of the one in the cost table, so it adds nothing
  // to the price. It is here to show that war ends the access.
  W::Status("BBB", "AAA").SetMilitaryAccess(true);
  // One loan comes from the victim and one from an ally. Only the victim's is cancelled by the
  // war, so the list must shrink to CCC's loan.
  W::Country("AAA")->GetLoans().Append(new CLoan(W::Tag("BBB"), CID(), 5, 100, 12, false));
  W::Country("AAA")->GetLoans().Append(new CLoan(W::Tag("CCC"), CID(), 5, 100, 12, false));

  ASSERT_TRUE(W::Declare("AAA", "BBB"));

  CWar* war = W::WarOf("AAA", "BBB");
  ASSERT_NE(war, nullptr);
  EXPECT_EQ(W::State().GetCurrentWars().GetSize(), 1);
  // Each side has one member because a declaration only calls the others. They join when they
  // accept, as the CallToArms tests show.
  EXPECT_EQ(war->GetAttackers().GetSize(), 1);
  EXPECT_EQ(war->GetDefenders().GetSize(), 1);
  EXPECT_TRUE(war->IsAttacker(W::Tag("AAA")));
  EXPECT_TRUE(war->IsDefender(W::Tag("BBB")));
  // Stability -2, cost 3: -3, overflow 2 as badboy for a human, then 2 for no casus belli.
  EXPECT_EQ(W::Country("AAA")->GetStability(), CFixedPoint(-3));
  EXPECT_EQ(W::Country("AAA")->GetBadboy(), CFixedPoint(4));
  EXPECT_EQ(W::Status("AAA", "BBB").GetValue(), CFixedPoint(-100));
  EXPECT_EQ(W::Status("AAA", "CCC").GetValue(), CFixedPoint(-25)) << "married to the victim";
  EXPECT_EQ(W::Status("AAA", "OOO").GetValue(), CFixedPoint(-100)) << "the victim's overlord";
  // Each called once: the guarantor that also warned, the other warner, the overlord, both
  // sides' allies; never the vassal guarantor.
  for (char const* called : {"GGG", "WWW", "OOO", "CCC", "DDD"})
    EXPECT_EQ(W::CallsTo(called), 1) << called;
  EXPECT_EQ(W::CallsTo("VVV"), 0);
  EXPECT_EQ(W::CallsTo("FFF"), 0);
  // The list of called countries belongs to the action that was executed, so it is fetched from
  // BBB's incoming actions. The token is compared before the cast because the list holds actions
  // of different classes.
  CDeclareWarAction const* executed = nullptr;
  for (CDiplomaticAction const* action : W::Country("BBB")->GetIncommingActions())
    if (action->GetToken() == KW_declarewar)
      executed = static_cast<CDeclareWarAction const*>(action);
  ASSERT_NE(executed, nullptr);
  CList<CCountryTag> const& called = executed->GetCalled();
  // Only the guarantor and the warner are recorded here. OOO, CCC and DDD were called once each as
  // well, yet they don't appear in this list.
  ASSERT_EQ(called.GetSize(), 2);
  EXPECT_TRUE(called.Contains(W::Tag("GGG")) && called.Contains(W::Tag("WWW")));
  // GGG holds one claim as guarantor and one as warner, although it was called only once. VVV, a
  // vassal, gets neither a claim nor a call.
  EXPECT_EQ(W::Status("GGG", "AAA").GetCasusBellis().GetSize(), 2);
  EXPECT_EQ(W::Status("VVV", "AAA").GetCasusBellis().GetSize(), 0);
  for (char const* holder : {"WWW", "FFF"})
    EXPECT_TRUE(W::Status(holder, "AAA").HasCasusBelli()) << holder;
  // The union between the two enemies ends in both statuses, while BBB's vassalage to OOO is
  // untouched.
  EXPECT_FALSE(W::Status("AAA", "BBB").HasDependency());
  EXPECT_FALSE(W::Status("BBB", "AAA").HasDependency());
  EXPECT_TRUE(W::Status("BBB", "OOO").HasDependency());
  EXPECT_FALSE(W::Status("BBB", "AAA").HasMilitaryAccess());
  ASSERT_EQ(W::Country("AAA")->GetLoans().GetSize(), 1);
  EXPECT_EQ(W::Country("AAA")->GetLoans().GetHeadData()->GetLender(), W::Tag("CCC"));
  EXPECT_NE(world.Told().find("WEDECLWAR"), std::string::npos) << world.Told();
  world.m_Faith.SetDefender(CCountryTag());
}

// BBB is the victim and also the country whose warning AAA ignored. The warning still gives its
// claim, but the call it would cause has the same caller and recipient.
TEST(DeclareWar, AVictimThatHadWarnedGainsAClaimAndCallsNobody)
{
  W world;
  W::Start<CWarning>("BBB", "AAA");
  ASSERT_TRUE(W::Declare("AAA", "BBB"));
  EXPECT_TRUE(W::Status("BBB", "AAA").HasCasusBelli());
  EXPECT_EQ(W::CallsTo("BBB"), 0) << "a call to itself is void";
}

// Badboy depends on who declares, on a claim and on the opinion of the victim. In thousandths, 666
// is a third of the 2000 a human pays without a claim, rounded down, and 1333 is a third of 4000.
TEST(DeclareWar, BadboyAndMessageByWhoDeclares)
{
  struct Case
  {
    char const* name;
    bool human;
    bool casusBelli;
    bool bothHuman;
    int opinion;
    char const* player;
    int badboy;  // thousandths
    // Also in thousandths: 10 means a prestige of 0.010, gained here only by the two cases with a
    // claim.
    int prestige;
    char const* told;
  } const cases[] = {
      {"a computer liking its victim", false, false, false, 150, "BBB", 1333, 0, "DECLWAR"},
      {"a computer without a claim", false, false, false, 0, "CCC", 666, 0, ""},
      {"a human with a claim", true, true, false, 0, "AAA", 1000, 10, "WEDECLWAR"},
      {"two humans, a claim", true, true, true, 0, "AAA", 0, 10, "WEDECLWAR"},
  };
  for (Case const& c : cases)
  {
    // A new world for each case starts badboy and prestige from zero, so the totals can be
    // compared directly.
    W world;
    if (c.human)
      W::Human("AAA");
    if (c.bothHuman)
      W::Human("BBB");
    W::State().SetPlayer(W::Tag(c.player));
    W::Status("AAA", "BBB").SetValue(CFixedPoint(c.opinion));
    if (c.casusBelli)
      W::Country("AAA")->AddCasusBelli(W::Tag("BBB"));
    ASSERT_TRUE(W::Declare("AAA", "BBB")) << c.name;
    EXPECT_EQ(W::Country("AAA")->GetBadboy(), CFixedPoint::FromRaw(c.badboy)) << c.name;
    EXPECT_EQ(W::Country("AAA")->GetPrestige(), CFixedPoint::FromRaw(c.prestige)) << c.name;
    EXPECT_FALSE(W::Status("AAA", "BBB").HasCasusBelli()) << c.name << ": used up";
    std::string const told = world.Told();
    // WEDECLWAR contains DECLWAR, so this one search finds either key. For CCC, who has no part in
    // the war, it must find nothing.
    EXPECT_EQ(told.find("DECLWAR") != std::string::npos, *c.told != 0) << c.name << ": " << told;
    if (*c.told != 0)
    {
      EXPECT_NE(told.find(c.told), std::string::npos) << c.name << ": " << told;
    }
    EXPECT_FALSE(W::Declare("AAA", "BBB")) << "at war already";
  }
}

// CCC is allied to both sides and owes BBB money, so its acceptance must break the other alliance
// and cancel the loan as well as add it to the attackers.
TEST(CallToArms, AcceptedJoinsTheSideAndChargesAnAttacker)
{
  W world;
  W::Start<CAlliance>("AAA", "CCC");
  W::Start<CAlliance>("CCC", "BBB");
  W::Country("CCC")->GetLoans().Append(new CLoan(W::Tag("BBB"), CID(), 5, 100, 12, false));
  ASSERT_TRUE(W::Declare("AAA", "BBB"));
  CWar* war = W::WarOf("AAA", "BBB");
  // Names the caller, the called, the enemy and the day. It is built by hand to equal the call the
  // declaration sent, since an answer is accepted only for a waiting request.
  CCallAllyAction const call(W::Tag("AAA"), W::Tag("CCC"), W::Tag("BBB"), Today());
  // Read after the declaration, so the difference below contains only what the answer gave the
  // caller: 0.020, against 0.050 for CCC.
  CFixedPoint const before = W::Country("AAA")->GetPrestige();
  ASSERT_TRUE(W::Answer(call, CDiplomaticAction::ACCEPTED));
  EXPECT_TRUE(war->IsAttacker(W::Tag("CCC")));
  EXPECT_EQ(war->GetAttackers().GetHeadData(), W::Tag("AAA")) << "no stronger newcomer";
  EXPECT_EQ(W::Country("AAA")->GetPrestige() - before, CFixedPoint::FromRaw(20));
  EXPECT_EQ(W::Country("CCC")->GetPrestige(), CFixedPoint::FromRaw(50));
  EXPECT_FALSE(W::Status("CCC", "BBB").HasAlliance());
  EXPECT_TRUE(W::Country("CCC")->GetLoans().IsEmpty());
  // A joining attacker's own claim waives the missing casus belli: only the faith costs.
  EXPECT_EQ(W::Country("CCC")->GetStability(), CFixedPoint(-1));
  EXPECT_FALSE(W::Status("CCC", "BBB").HasCasusBelli());
  EXPECT_EQ(W::Status("BBB", "CCC").GetValue(), CFixedPoint(-100));
  EXPECT_FALSE(W::Answer(call, CDiplomaticAction::ACCEPTED)) << "one answer only";
}

TEST(CallToArms, TheCallersOverlordMayLeadAndADefenderPaysNothing)
{
  W world;
  W::Start<CVassal>("DDD", "BBB");
  ASSERT_TRUE(W::Declare("AAA", "BBB"));
  CWar* war = W::WarOf("AAA", "BBB");
  ASSERT_EQ(W::CallsTo("DDD"), 1);
  // The 2 is the accepted answer, the type that the treaty tests also use for their accepted
  // cases.
  ASSERT_TRUE(W::Answer(CCallAllyAction(W::Tag("BBB"), W::Tag("DDD"), W::Tag("AAA"), Today()), 2));
  // The first entry of a side is its leader. DDD was added after BBB and yet stands first, unlike
  // CCC in the test before, which left AAA at the head.
  EXPECT_EQ(war->GetDefenders().GetHeadData(), W::Tag("DDD"));
  // The attacker that joined in the previous test lost a point of stability. A country joining the
  // defenders keeps its 0.
  EXPECT_EQ(W::Country("DDD")->GetStability(), CFixedPoint());
}

// Declining costs the same whether or not the two were allied: opinion, prestige and a claim for
// the caller. Only the message depends on the alliance, so both passes share all checks but the
// last.
TEST(CallToArms, DeclinedCostsAndTellsOnlyWhenAnAllianceBreaks)
{
  for (bool const allied : {true, false})
  {
    W world;
    W::State().SetPlayer(W::Tag("AAA"));
    if (allied)
      W::Start<CAlliance>("AAA", "CCC");
    ASSERT_TRUE(W::Declare("AAA", "BBB"));
    CCallAllyAction const call(W::Tag("AAA"), W::Tag("CCC"), W::Tag("BBB"), Today());
    // Without an alliance the declaration sends CCC no call, and an answer with no waiting request
    // would be refused. The test therefore executes the call itself and deletes the command it was
    // given.
    if (!allied)
    {
      // A call from a stranger: sent as the declaration would send it.
      CCommand* command = CCallAllyAction(call).CreateCommand();
      command->Execute();
      delete command;
    }
    // The declaration has already told the player things. Remembering the length lets the check
    // below search only the text added by the answer.
    std::size_t const toldBefore = world.Told().size();
    ASSERT_TRUE(W::Answer(call, CDiplomaticAction::DECLINED)) << allied;
    EXPECT_EQ(W::Status("CCC", "AAA").GetValue(), CFixedPoint(-50));
    EXPECT_EQ(W::Status("BBB", "AAA").GetValue(), CFixedPoint(-90)) << "-100 for the war, +10";
    EXPECT_TRUE(W::Status("AAA", "CCC").HasCasusBelli());
    EXPECT_FALSE(W::Status("AAA", "CCC").HasAlliance());
    EXPECT_EQ(W::Country("CCC")->GetPrestige(), CFixedPoint::FromRaw(-250));
    EXPECT_EQ(W::WarOf("CCC", "BBB"), nullptr);
    std::string const told = world.Told().substr(toldBefore);
    EXPECT_EQ(told.find("MILALLDISHONOUR") != std::string::npos, allied) << told;
  }
}

// The calls to arms the pending requests hold for the country.
static int PendingCallsTo(char const* tag)
{
  int calls = 0;
  // Answered calls leave this list, so the count falls to zero once nothing waits. The && binds
  // tighter than the ?:, which makes both comparisons together the condition.
  for (CDiplomaticAction const* request : W::State().GetDiplomacy().GetPendingRequests().GetRequests())
    calls += request->GetToken() == KW_callaction && request->GetRecipient() == W::Tag(tag) ? 1 : 0;
  return calls;
}

// The two calls share caller, recipient and date and differ only in the enemy. The second must not
// replace the first, as a newer loan offer replaces an older one, and each answer must find the
// war it names.
TEST(CallToArms, TwoWarsOnOneDayGiveTwoCallsThatAreAnsweredApart)
{
  W world;
  W::Start<CAlliance>("AAA", "CCC");
  ASSERT_TRUE(W::Declare("AAA", "BBB"));
  ASSERT_TRUE(W::Declare("AAA", "DDD"));
  EXPECT_EQ(W::CallsTo("CCC"), 2);
  EXPECT_EQ(PendingCallsTo("CCC"), 2) << "one call for each war";
  for (char const* enemy : {"BBB", "DDD"})
    ASSERT_TRUE(W::Answer(CCallAllyAction(W::Tag("AAA"), W::Tag("CCC"), W::Tag(enemy), Today()),
                          CDiplomaticAction::ACCEPTED))
        << enemy;
  EXPECT_TRUE(W::WarOf("AAA", "BBB")->IsAttacker(W::Tag("CCC")));
  EXPECT_TRUE(W::WarOf("AAA", "DDD")->IsAttacker(W::Tag("CCC")));
  EXPECT_EQ(PendingCallsTo("CCC"), 0);
}

// With opponents running, the call must be answered within a day even if CCC owns no province.
// Without them nobody answers, and the daily pass has to decline the call once its time is over.
TEST(CallToArms, NoCallWaitsPastItsDays)
{
  struct Case
  {
    char const* name;
    bool opponents;  // the calendar machine runs the computer opponents
    bool landless;
  } const cases[] = {{"a landless country's opponent answers", true, true},
                     {"a call nobody answers is declined", false, false}};
  for (Case const& c : cases)
  {
    SCOPED_TRACE(c.name);
    W world;
    W::State().GetProvince(1)->SetOwner(W::Tag("AAA"), Today(), false);
    W::State().GetProvince(2)->SetOwner(W::Tag("BBB"), Today(), false);
    if (!c.landless)
      W::State().GetProvince(3)->SetOwner(W::Tag("CCC"), Today(), false);
    W::Start<CAlliance>("AAA", "CCC");
    if (c.opponents)
      W::State().StartAI();
    ASSERT_TRUE(W::Declare("AAA", "BBB"));
    ASSERT_EQ(PendingCallsTo("CCC"), 1);
    W::State().SetGamespeed(4);
    int days = 0;
    // The limit of ten days ends the loop when a call is never answered, so the test fails on the
    // checks below instead of running on.
    while (PendingCallsTo("CCC") > 0 && days < 10)
    {
      // Small frames are run until the date differs, which makes each round of the outer loop one
      // game day.
      CQRVDate const day = Today();
      while (Today() == day)
        world.Frame(0.001f);
      world.m_pSession->Update();  // the orders the day's pass posted
      ++days;
    }
    EXPECT_EQ(PendingCallsTo("CCC"), 0);
    EXPECT_LE(days, c.opponents ? 1 : 4) << "answered on its first day, or declined after its three";
    // An opponent may accept or decline, so with opponents either result passes. Without them the
    // outcome is fixed: CCC stays out and AAA gains a claim on it.
    bool const joined = W::WarOf("AAA", "BBB")->IsAttacker(W::Tag("CCC"));
    if (!c.opponents)
    {
      EXPECT_FALSE(joined);
      EXPECT_TRUE(W::Status("AAA", "CCC").HasCasusBelli()) << "the decline's claim";
      EXPECT_TRUE(world.m_pLogger->Contains("no answer in time, declined"));
    }
    else
      EXPECT_TRUE(joined || W::Status("AAA", "CCC").HasCasusBelli()) << "answered one way or the other";
  }
}

TEST(CallToArms, TheComputersAcceptance)
{
  struct Case
  {
    char const* name;
    std::function<void()> setup;
    char const* caller;
    char const* versus;
    int expected;  // -1: the months term alone
  } const cases[] = {
      {"no war with the enemy", nullptr, "AAA", "DDD", 0},
      {"against a human with badboy",
       [] {
         W::Human("BBB");
         // One thousandth, the smallest step above zero, is enough badboy for the full 100.
         W::Country("BBB")->SetBadboy(CFixedPoint::FromRaw(1));
       },
       "AAA", "BBB", 100},
      {"a guarantor calls", [] { W::Start<CGuarantee>("AAA", "CCC"); }, "AAA", "BBB", 100},
      {"the overlord calls", [] { W::Start<CVassal>("AAA", "CCC"); }, "AAA", "BBB", 100},
      // A stranger's call weighs today's months: about 726 in 1453 (intended).
      {"a stranger attacking", nullptr, "AAA", "BBB", -1},
      {"a stranger defending", nullptr, "BBB", "AAA", -1 - 40},
  };
  for (Case const& c : cases)
  {
    W world;
    if (c.setup)
      c.setup();
    ASSERT_TRUE(W::Declare("AAA", "BBB"));
    // Declaring without a claim gave AAA badboy. Clearing it keeps that out of the acceptance,
    // above all where BBB calls against AAA.
    W::Country("AAA")->SetBadboy(CFixedPoint());
    CCallAllyAction call(W::Tag(c.caller), W::Tag("CCC"), W::Tag(c.versus), Today());
    // Twelve months a year make 17436 for 1453, and 17436 / 24 is 726 in whole numbers.
    int const months = Today().GetTotalMonths() / 24;
    // The table's -1 - 40 arrives here as -41 and stands for the months plus 40, the extra a
    // defending caller gets. Other values are taken as they are.
    int const expected = c.expected == -1 ? months : c.expected == -41 ? months + 40 : c.expected;
    EXPECT_EQ(call.GetAIAcceptance(), expected) << c.name;
  }
}
