// The texts of the diplomatic actions over an echo table: names, request descriptions and
// descriptions as tables per class, the diplomat check, the precedence of the intricate rules,
// the stability lines of a declaration and a call, and that texts change and draw nothing.
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "engine/foundation/blob.h"
#include "engine/foundation/system.h"
#include "engine/foundation/textdatabase.h"
#include "game/country/envoy.h"
#include "game/diplomacy/moneyactions.h"
#include "game/diplomacy/subjectactions.h"
#include "game/diplomacy/tradeactions.h"
#include "game/diplomacy/treatyactions.h"
#include "game/rules/government.h"
#include "declarationworld.h"

namespace
{
using W = CWarActionsWorld;

// Keys with values echo them; every other key shows itself.
char const* const kEcho =
    "ENROUTE;[ENROUTE $DATE$]\n"
    "SENDGIFTTITLE;[SENDGIFTTITLE $COST$]\n"
    "SENDGIFTNEWDESC;[SENDGIFTNEWDESC $COUNTRY$ $COST$]\n"
    "DECWARREQDESC;[DECWARREQDESC $COUNTRY$]\n"
    "CALLNEWDESC;[CALLNEWDESC $COUNTRY$]\n"
    "ALLIANCENEWDESC;[ALLIANCENEWDESC $COUNTRY$]\n"
    "MAR_THEY_SUBJ;[MAR_THEY_SUBJ $LORD$]\n"
    "BREAKRMDESCR;[BREAKRMDESCR $COUNTRY$]\n"
    "";

// Builds the world, echo table and diplomats that every test here starts from, and checks on the
// way out that nothing drew a random number. Expected strings follow from the table: a key with a
// value comes back in brackets with its variables filled in, while any other key comes back bare.
class ActionTextsTest : public ::testing::Test
{
protected:
  ActionTextsTest()
  {
    CBlob blob;
    std::string const table = kEcho;
    blob.Append(table.data(), static_cast<unsigned long>(table.size()));
    CTextDatabase::InitFromBlob(blob, 1);
    W::Country("AAA")->AddEnvoy(ENVOY_DIPLOMAT, CFixedPoint(2));
    // Taken last, so that draws made while building the world, the table and the envoys don't
    // count. Whatever a test body does afterwards does count, its setup calls included.
    m_nDraws = CSystem::_nRandomCount;
  }
  ~ActionTextsTest() override
  {
    // A non-fatal check, so the text database is still released below when it fails. The members,
    // m_World among them, are destroyed only after this body.
    EXPECT_EQ(CSystem::_nRandomCount, m_nDraws) << "texts draw nothing";
    CTextDatabase::SetInstance(nullptr);
  }

  // These helpers are static so that the captureless lambdas in the case tables can call them.
  static CCountryTag A() { return W::Tag("AAA"); }
  static CCountryTag B() { return W::Tag("BBB"); }
  static CQRVDate Today() { return W::State().GetDate(); }

  // As a member it is built before the constructor's body runs, which already needs the country
  // AAA to exist.
  W m_World;
  int m_nDraws = 0;
};

// Turns the text into a std::string, so that comparisons go by content and a failure prints both
// sides.
std::string S(CString const& text)
{
  return text.GetStdString();
}
} // namespace

TEST_F(ActionTextsTest, NamesAndRequestDescriptionsPerClass)
{
  // Each case makes a fresh action, since a shared one would carry changes over. In the expected
  // texts a hex escape ends at the first character that is no hex digit: \xA7R and \xA7W work as
  // written, but a letter from A to F placed there would be swallowed into the escape.
  struct Case
  {
    std::function<CDiplomaticAction*()> make;
    char const* name;
    char const* request;
  } const cases[] = {
      {[] { return new CAllianceAction(A(), B(), Today()); }, "ALLIANCETITLE", "[ALLIANCENEWDESC BBB]"},
      {[] {
         auto* a = new CAllianceAction(A(), B(), Today());
         // The constructor takes no flag for this, so the value set to false turns the offer into
         // a cancellation, with its own title and request text.
         a->SetValue(false);
         return a;
       },
       "CANCELALIANCETITLE", "BREAKALLIANCENEWDESC"},
      {[] { return new CRoyalMarriageAction(A(), B(), Today(), true); }, "MARREQTITLE", "MARNEWDESC"},
      {[] { return new CRoyalMarriageAction(A(), B(), Today(), false); }, "BREAKRMTITLE", "BREAKMARNEWDESC"},
      {[] { return new CDeclareWarAction(A(), B(), false, Today()); }, "WARTITLE",
       "[DECWARREQDESC BBB]\n\xA7R-2: \xA7WSTABHIT_FROM_NO_CB\n\xA7R-1: \xA7WSTABHIT_FROM_SAME_RELIGION_GROUP\n"},
      {[] { return new CRequestPeaceAction(A(), B(), Today()); }, "PEACETITLE", ""},
      {[] { return new CEmbargoAction(A(), B(), Today(), false); }, "REVOKEEMBARGOTITLE", "REVOKEEMBARGONEWDESC"},
      {[] { return new CGuaranteeAction(A(), B(), Today()); }, "GUARANTTITLE", "GUARANTNEWDESC"},
      {[] { return new CSendWarningAction(A(), B(), Today()); }, "WARNTITLE", "WARNNEWDESC"},
      {[] { return new CInsultAction(A(), B(), Today()); }, "INSULTTITLE", "INSULTNEWDESC"},
      {[] { return new CClaimThroneAction(A(), B(), Today()); }, "CLAIMTITLE", "CLAIMNEWDESC"},
      {[] { return new CDemandAnnexationAction(A(), B(), Today()); }, "ANNEXTITLE", "ANNEXNEWDESC"},
      {[] { return new CVassalAction(A(), B(), Today()); }, "VASSALTITLE", "VASSALNEWDESC"},
      {[] { return new CMilitaryAccessAction(A(), B(), Today()); }, "MILACCTITLE", "MILACCNEWDESC"},
      {[] { return new COfferMilitaryAccessAction(A(), B(), Today()); }, "OFFERMILACCTITLE", "OFFERMILACCNEWDESC"},
      {[] { return new CTradeAgreementAction(A(), B(), Today()); }, "TRADETITLE", "TRADENEWDESC"},
      {[] { return new CWarSubsidy(A(), B(), Today(), true, 12, 5); }, "WAR_SUBSIDIESTITLE", ""},
      {[] { return new CWarSubsidy(A(), B(), Today(), false, 12, 5); }, "WARSUB_CANCELTITLE", "CANCELWARSUBDESC"},
      {[] { return new CMarkedOpenedAction(A(), B(), Today(), true); }, "OPENMARKETTITLE", "OPEN_MARKET_DESC"},
      {[] { return new COfferLoan(A(), B(), 100, 5, 12, Today()); }, "OFFERLOANTITLE", "OFFER_LOAN_REQ_DESCR"},
      {[] { return new CSellProvince(A(), B(), Today(), 50, 1); }, "SELLPROVTITLE", "SELLPROV_REQDESC"},
      {[] { return new CCallAllyAction(A(), B(), W::Tag("CCC"), Today()); }, "CALLTITLE", "[CALLNEWDESC BBB]"},
  };
  for (Case const& c : cases)
  {
    std::unique_ptr<CDiplomaticAction> action(c.make());
    EXPECT_EQ(S(action->GetName()), c.name);
    EXPECT_EQ(S(action->GetRequestDescription()), c.request) << c.name;
    // An answered action shows the texts of its request.
    std::unique_ptr<CDiplomaticAction> answer(action->Clone());
    answer->SetType(CDiplomaticAction::ACCEPTED);
    EXPECT_EQ(S(answer->GetName()), c.name);
    EXPECT_EQ(S(answer->GetRequestDescription()), c.request) << c.name;
    // The table holds no descriptions, so the answer is compared with the request itself, both
    // asked in the same state of the world.
    EXPECT_EQ(S(answer->GetDescription()), S(action->GetDescription())) << c.name;
  }
  // The gift stands outside the table because its texts carry a price known only at run time. The
  // expected text is built from the action's own price, so a change of the price leaves the test
  // valid.
  CSendGiftAction gift(A(), B(), Today());
  std::string const cost = S(CString(gift.GetPrice(), 1));
  EXPECT_EQ(S(gift.GetName()), "[SENDGIFTTITLE " + cost + "]");
  EXPECT_EQ(S(gift.GetRequestDescription()), "[SENDGIFTNEWDESC BBB " + cost + "]");
}

TEST_F(ActionTextsTest, TheDiplomatCheckComesFirst)
{
  // One action object serves all the steps below: its description is worked out at each call, so
  // it follows the changes to the country.
  CAllianceAction alliance(A(), B(), Today());
  EXPECT_EQ(S(alliance.GetDescription()), "OFFERALLIANCEDESC");
  CCountry* a = W::Country("AAA");
  // AddEnvoy adds to the count, so the amount held is taken off and one put back: with 2 held, -2
  // + 1 = -1 leaves exactly 1.
  a->AddEnvoy(ENVOY_DIPLOMAT, -a->GetAmountOfEnvoys(ENVOY_DIPLOMAT) + CFixedPoint(1));
  EXPECT_EQ(S(alliance.GetDescription()), "OFFERALLIANCEDESC") << "one diplomat is enough";
  // One raw unit is a thousandth, so 0.999 of a diplomat is left, the nearest value below the
  // limit.
  a->AddEnvoy(ENVOY_DIPLOMAT, CFixedPoint::FromRaw(-1));
  EXPECT_EQ(S(alliance.GetDescription()), "NODIPLOMATS");
  CQRVDate arrival = Today();
  arrival += 10LL * CQRVDate::nMySecondsInDay;
  // The count is still 0.999, yet the text changes from NODIPLOMATS to the arrival date: a
  // diplomat under way is told before a lack of diplomats.
  W::Status("AAA", "BBB").SendDiplomat(arrival);
  EXPECT_EQ(S(alliance.GetDescription()), "[ENROUTE " + S(arrival.GetLongQRVString()) + "]");
  // The loan, the subsidy, the sale and the open market skip it.
  EXPECT_EQ(S(COfferLoan(A(), B(), 100, 5, 12, Today()).GetDescription()), "OFFER_LOAN_DESCR");
  // Asked while AAA has 0.999 diplomats and one under way to BBB, so either check would show if it
  // were made.
  EXPECT_EQ(S(CMarkedOpenedAction(A(), B(), Today(), true).GetDescription()), "MARKETOPEN");
}

TEST_F(ActionTextsTest, DescriptionsTakeTheFirstRuleThatHolds)
{
  // A null setup means the case runs on the reset world alone. The action is made after the setup,
  // so it sees the finished state.
  struct Case
  {
    char const* name;
    std::function<void()> setup;
    std::function<CDiplomaticAction*()> make;
    char const* description;
  } const cases[] = {
      {"alliance at war beats subject",
       [] {
         // Both rules hold here and the war is told; the next case keeps only the vassalage and
         // gets SUBJECT.
         W::Start<CVassal>("OOO", "AAA");
         W::Declare("AAA", "BBB");
       },
       [] { return new CAllianceAction(A(), B(), Today()); }, "WEWAR"},
      {"a subject's alliance", [] { W::Start<CVassal>("OOO", "AAA"); },
       [] { return new CAllianceAction(A(), B(), Today()); }, "SUBJECT"},
      {"a trade cancelled in war", [] { W::Declare("AAA", "BBB"); },
       [] {
         auto* trade = new CTradeAgreementAction(A(), B(), Today());
         trade->SetValue(false);
         return trade;
       },
       "CANCELTRADEDESC"},
      {"their guarantee", [] { W::Start<CGuarantee>("BBB", "AAA"); },
       [] { return new CGuaranteeAction(A(), B(), Today()); }, "THEYGUARANT"},
      {"our guarantee", [] { W::Start<CGuarantee>("AAA", "BBB"); },
       [] { return new CGuaranteeAction(A(), B(), Today()); }, "HASGUARANT"},
      {"a vassal's marriage at war", [] {
         // The same state as in the first case, but for a marriage the order is reversed: being a
         // subject is told before the war.
         W::Start<CVassal>("OOO", "AAA");
         W::Declare("AAA", "BBB");
       },
       [] { return new CRoyalMarriageAction(A(), B(), Today(), true); }, "SUBJECT"},
      {"marriage to a subject", [] { W::Start<CVassal>("OOO", "BBB"); },
       [] { return new CRoyalMarriageAction(A(), B(), Today(), true); }, "[MAR_THEY_SUBJ OOO]"},
      {"a marriage broken", nullptr, [] { return new CRoyalMarriageAction(A(), B(), Today(), false); },
       "[BREAKRMDESCR BBB]"},
      {"war at stability -2", [] { W::Country("AAA")->IncreaseStability(CFixedPoint(-2)); },
       [] { return new CDeclareWarAction(A(), B(), false, Today()); }, "WARDESC"},
      {"war at -2.001", [] { W::Country("AAA")->IncreaseStability(CFixedPoint::FromRaw(-2001)); },
       [] { return new CDeclareWarAction(A(), B(), false, Today()); }, "NO_WAR_CHAOS"},
      {"war on the rebels", nullptr, [] { return new CDeclareWarAction(A(), W::Tag("REB"), false, Today()); },
       "NO_REBELS"},
      {"a vassal on its overlord", [] { W::Start<CVassal>("BBB", "AAA"); },
       [] { return new CDeclareWarAction(A(), B(), false, Today()); }, "WARDESC"},
      {"a vassal on another", [] { W::Start<CVassal>("OOO", "AAA"); },
       [] { return new CDeclareWarAction(A(), B(), false, Today()); }, "NO_WAR_ON_OTHERS_AS_VASSAL"},
      {"a separate peace", [] {
         // AAA and BBB join a war that CCC and DDD lead, so they are enemies without leading. The
         // war must be declared first, as WarOf finds it through the status between the two
         // leaders.
         W::Declare("CCC", "DDD");
         W::WarOf("CCC", "DDD")->AddAttacker(A(), false, false);
         W::WarOf("CCC", "DDD")->AddDefender(B(), false, false);
       },
       [] { return new CRequestPeaceAction(A(), B(), Today()); }, "NO_SEPARATE_PEACE"},
      {"a peace between leaders", [] { W::Declare("AAA", "BBB"); },
       [] { return new CRequestPeaceAction(A(), B(), Today()); }, "DECWARDESC"},
      {"vassalage at exactly 190", [] {
         W::Start<CRoyalMarriage>("AAA", "BBB");
         W::Start<CAlliance>("AAA", "BBB");
         // Set after the relations have started, so that the value is exactly 190 whatever
         // starting them did to it. The limit itself is enough.
         W::Status("AAA", "BBB").SetValue(CFixedPoint(190));
       },
       [] { return new CVassalAction(A(), B(), Today()); }, "VASSALDESC"},
      {"annexation too soon", [] {
         W::Start<CVassal>("AAA", "BBB");
         W::Status("AAA", "BBB").SetValue(CFixedPoint(190));
       },
       [] { return new CDemandAnnexationAction(A(), B(), Today()); }, "ANNEXINVALID"},
      {"annexation at 189.999, the vassal at war", [] {
         W::Start<CVassal>("AAA", "BBB");
         W::Status("AAA", "BBB").SetValue(CFixedPoint::FromRaw(189999));
         // The value is 189.999, a thousandth below that of the case before, and the vassalage is
         // just as new, yet the war is the reason told.
         W::Declare("BBB", "CCC");
       },
       [] { return new CDemandAnnexationAction(A(), B(), Today()); }, "THEYATWAR"},
      {"a gift one cent too dear", nullptr, [] { return new CSendGiftAction(A(), B(), Today()); }, "SENDGIFTNOCASH"},
      {"a gift paid in full",
       [] {
         // The reset leaves the treasury at 0, so adding the price makes it equal to the price,
         // which is just enough.
         W::Country("AAA")->ChangeTreasury(CSendGiftAction(A(), B(), Today()).GetPrice());
       },
       [] { return new CSendGiftAction(A(), B(), Today()); }, "SENDGIFTDESC"},
  };
  for (Case const& c : cases)
  {
    W::State().Clear();
    // IncreaseStability and ChangeTreasury add to what is there, so each takes the negative of the
    // current amount to reach 0. Only then does a setup's -2 or -2.001 become the stability
    // itself.
    W::Country("AAA")->IncreaseStability(-W::Country("AAA")->GetStability());
    W::Country("AAA")->ChangeTreasury(-W::Country("AAA")->GetTreasury());
    // Without a whole diplomat the diplomat check would answer before the rules under test.
    W::Country("AAA")->AddEnvoy(ENVOY_DIPLOMAT, CFixedPoint(2));
    // A status belongs to an ordered pair, so both directions are set to 0; otherwise a 190 from
    // one case could reach the next.
    for (char const* tag : {"AAA", "BBB", "CCC", "DDD", "OOO"})
      for (char const* other : {"AAA", "BBB", "CCC", "DDD", "OOO"})
        W::Status(tag, other).SetValue(CFixedPoint());
    if (c.setup)
      c.setup();
    // Run after the setup, and also for cases without one, so that the subject status matches the
    // relations of this case and not those of the case before.
    for (char const* tag : {"AAA", "BBB", "CCC", "DDD", "OOO"})
      W::Country(tag)->UpdateSubjectStatus();
    // The default date calls the diplomat home, as Declare does; one still under way would hide
    // every other description.
    W::Status("AAA", "BBB").SendDiplomat(CQRVDate());
    std::unique_ptr<CDiplomaticAction> action(c.make());
    EXPECT_EQ(S(action->GetDescription()), c.description) << c.name;
  }
}

TEST_F(ActionTextsTest, StabilityLinesFollowTheRequests)
{
  // Nothing costs: the declaration's request ends with a lone line feed.
  CDeclareWarAction free(A(), B(), true, Today());
  EXPECT_EQ(S(free.GetRequestDescription()), "[DECWARREQDESC BBB]\n");
  // Only the third argument differs from the declaration above, and two lines appear, each ending
  // in its own line feed.
  CDeclareWarAction costly(A(), B(), false, Today());
  EXPECT_EQ(S(costly.GetRequestDescription()),
            "[DECWARREQDESC BBB]\n\xA7R-2: \xA7WSTABHIT_FROM_NO_CB\n\xA7R-1: \xA7WSTABHIT_FROM_SAME_RELIGION_GROUP\n");
  // AAA attacks CCC; a call from the attacker carries BBB's lines, one from the defender none.
  W::Declare("AAA", "CCC");
  CCallAllyAction fromAttacker(A(), B(), W::Tag("CCC"), Today());
  EXPECT_EQ(S(fromAttacker.GetRequestDescription()),
            "[CALLNEWDESC BBB]\n\xA7R-1: \xA7WSTABHIT_FROM_SAME_RELIGION_GROUP\n");
  // The same war seen from the other side: CCC calls BBB against AAA. No stability lines follow,
  // and the text ends without a line feed, unlike that of a free declaration.
  CCallAllyAction fromDefender(W::Tag("CCC"), B(), A(), Today());
  EXPECT_EQ(S(fromDefender.GetRequestDescription()), "[CALLNEWDESC BBB]");
  // A called country with nothing to pay: no lines, no line feed.
  W::Country("BBB")->SetReligion(CNullReligion::GetNullReligion(), false);
  // The call made earlier is asked again: without the shared religion the -1 line is gone, so the
  // lines are worked out when asked and not when the action is made.
  EXPECT_EQ(S(fromAttacker.GetRequestDescription()), "[CALLNEWDESC BBB]");
  W::Country("BBB")->SetReligion(&m_World.m_Faith, false);
}
