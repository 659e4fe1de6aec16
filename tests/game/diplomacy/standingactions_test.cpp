// The actions over trade, passage, subjects and money: what each (class, value, type) changes
// (opinion, flags, relations, prestige, badboy, stability, bookings) and whom it tells; the
// gift's draws; the loan's life; the sale.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <utility>
#include <string>

#include "engine/foundation/random.h"
#include "engine/foundation/system.h"
#include "game/country/ledger.h"
#include "game/country/loan.h"
#include "game/diplomacy/diplomaticactioncommand.h"
#include "game/diplomacy/moneyactions.h"
#include "game/diplomacy/subjectactions.h"
#include "game/diplomacy/tradeactions.h"
#include "game/diplomacy/treatyactions.h"
#include "relationsworld.h"

namespace
{
CQRVDate Today()
{
  return CRelationsWorld::State().GetDate();
}

// Runs an action as a command; an invalid one is not executed and gives false. The command gets a
// clone, so the caller's action can be sent or answered again.
bool Send(CDiplomaticAction const& action)
{
  CDiplomaticActionCommand command(action.Clone());
  if (!command.IsValid())
    return false;
  command.Execute();
  return true;
}

// An answer is the request itself with its type changed to ACCEPTED or DECLINED, and it goes
// through the same validity check.
bool Answer(CDiplomaticAction const& request, int type)
{
  std::unique_ptr<CDiplomaticAction> answer(request.Clone());
  answer->SetType(type);
  return Send(*answer);
}

// The test world knows no message types, so a message meant for the player leaves a log line
// naming its key. The first such line gives the result; an empty string means that the player was
// told nothing.
std::string ToldKey(CCaptureLogger const& logger)
{
  std::string const prefix = "Failed to find message type: ";
  std::string told;
  for (auto const& line : logger.m_Lines)
    if (line.second.rfind(prefix, 0) == 0)
    {
      told = line.second.substr(prefix.size());
      while (!told.empty() && (told.back() == '\n' || told.back() == ' '))
        told.pop_back();
      break;  // the action's own message comes first (a stability drop tells of itself after)
    }
  return told;
}

CFixedPoint Opinion(char const* owner, char const* target)
{
  return CRelationsWorld::Status(owner, target).GetValue();
}

// Brings the shared world back to its starting point between cases. Prestige, badboy and stability
// are each changed by the negative of their present value, which lands them on 0.
void Reset()
{
  CRelationsWorld::State().Clear();
  for (char const* owner : {"AAA", "BBB", "CCC"})
  {
    CCountry* country = CRelationsWorld::Country(owner);
    country->AddPrestige(-country->GetPrestige());
    country->AddBadboy(-country->GetBadboy());
    country->IncreaseStability(-country->GetStability());
    // The targets include the owner, because an embargo changes AAA's opinion of itself as well.
    for (char const* target : {"AAA", "BBB", "CCC"})
    {
      CRelationsWorld::Status(owner, target).SetValue(CFixedPoint());
      CRelationsWorld::Status(owner, target).SetEmbargoing(false);
      CRelationsWorld::Status(owner, target).SetMilitaryAccess(false);
      // A default date clears the last diplomat sent, so the next case can send to the same
      // country on the same day.
      CRelationsWorld::Status(owner, target).SendDiplomat(CQRVDate());
    }
  }
}
} // namespace

TEST(StandingActions, EachCaseChangesWhatItShouldAndTellsTheActor)
{
  CRelationsWorld world;
  CCountryTag const a = CRelationsWorld::Tag("AAA");
  CCountryTag const b = CRelationsWorld::Tag("BBB");
  // Messages go to the player, so AAA has to be the player for ToldKey to find what the actor is
  // told.
  CRelationsWorld::State().SetPlayer(a);
  // The ground for a vassal request: a marriage, an alliance and an opinion of 190 both ways. A
  // refusal takes 30 off, down to 160.
  auto courted = [] {
    CRelationsWorld::Start<CRoyalMarriage>("AAA", "BBB");
    CRelationsWorld::Start<CAlliance>("AAA", "BBB");
    CRelationsWorld::Status("AAA", "BBB").SetValue(CFixedPoint(190));
    CRelationsWorld::Status("BBB", "AAA").SetValue(CFixedPoint(190));
  };
  // One row is one action of AAA towards BBB. The opinion is a change from what the setup left,
  // while prestige, badboy and stability are final figures, which Reset has started at 0. The
  // value is true to propose or do a thing and false to end it. A null setup or a null last check
  // is skipped.
  struct Case
  {
    char const* name;
    std::function<void()> setup;
    int keyword;
    bool value;
    int type;       // 0: sent alone; 1 or 2: sent, then answered so
    int opinion;    // the change of AAA's opinion of BBB
    int prestige;   // thousandths
    int badboy;
    int stability;
    char const* told;
    std::function<bool()> holds;  // what else must hold after
  } const cases[] = {
      {"trade accepted", nullptr, KW_tradeagreementaction, true, 2, 20, 10, 0, 0, "ACTRAWITHUS",
       [] { return CRelationsWorld::Status("BBB", "AAA").HasTradeAgreement(); }},
      {"trade declined", nullptr, KW_tradeagreementaction, true, 1, -20, 0, 0, 0, "DETRAWITHUS", nullptr},
      {"trade ended", [] { CRelationsWorld::Start<CTradeAgreement>("AAA", "BBB"); }, KW_tradeagreementaction, false, 0,
       -25, -10, 0, 0, "WEBRKTRADE", [] { return !CRelationsWorld::Status("AAA", "BBB").HasTradeAgreement(); }},
      // All three share one religion: -10 more to BBB, to CCC and to AAA itself.
      {"embargo", nullptr, KW_embargoaction, true, 0, -35, 0, 0, 0, "OWNTRADEREFUSAL",
       [] {
         // The -35 towards BBB is -25 for the embargo and -10 for the shared religion; between AAA
         // and CCC the -10 stands alone, in both directions.
         return CRelationsWorld::Status("AAA", "BBB").IsEmbargoing() && Opinion("AAA", "CCC") == CFixedPoint(-10) &&
                Opinion("CCC", "AAA") == CFixedPoint(-10);
       }},
      {"embargo lifted", [] { CRelationsWorld::Status("AAA", "BBB").SetEmbargoing(true); }, KW_embargoaction, false, 0,
       15, 0, 0, 0, "OWNTRADEALLOW", [] { return !CRelationsWorld::Status("AAA", "BBB").IsEmbargoing(); }},
      {"access granted", nullptr, KW_milaccess, true, 2, 10, 0, 0, 0, "ACCMILUS",
       [] { return CRelationsWorld::Status("AAA", "BBB").HasMilitaryAccess(); }},
      {"access refused between computers", nullptr, KW_milaccess, true, 1, 0, 0, 0, 0, "DECMILUS", nullptr},
      {"access given up", [] { CRelationsWorld::Status("AAA", "BBB").SetMilitaryAccess(true); }, KW_milaccess, false,
       0, -20, 0, 0, 0, "WECANMIL", [] { return !CRelationsWorld::Status("AAA", "BBB").HasMilitaryAccess(); }},
      {"offer taken", nullptr, KW_offermilaccess, true, 2, 10, 0, 0, 0, "OFFACCMILUS",
       [] { return CRelationsWorld::Status("BBB", "AAA").HasMilitaryAccess(); }},
      {"offer declined", nullptr, KW_offermilaccess, true, 1, -10, 0, 0, 0, "OFFDECMILUS", nullptr},
      {"offer withdrawn",
       [] {
         // Access is open both ways here, and withdrawing the offer has to close both.
         CRelationsWorld::Status("BBB", "AAA").SetMilitaryAccess(true);
         CRelationsWorld::Status("AAA", "BBB").SetMilitaryAccess(true);
       },
       KW_offermilaccess, false, 0, 0, 0, 0, 0, "WECANMIL",
       [] {
         return !CRelationsWorld::Status("BBB", "AAA").HasMilitaryAccess() &&
                !CRelationsWorld::Status("AAA", "BBB").HasMilitaryAccess();
       }},
      {"vassal accepted", courted, KW_vassalaction, true, 2, 0, 20, 0, 0, "VASALLACCEPT",
       [] { return CRelationsWorld::Status("AAA", "BBB").IsLeadingVassal(); }},
      {"vassal declined", courted, KW_vassalaction, true, 1, -30, 0, 0, 0, "VASALLREJECT", nullptr},
      {"overlord lets go", [] { CRelationsWorld::Start<CVassal>("AAA", "BBB", "1400.1.1"); }, KW_vassalaction, false, 0,
       -50, -20, 0, 0, "WEVASALLBREAK", [] { return !CRelationsWorld::Status("AAA", "BBB").HasDependency(); }},
      {"vassal breaks free", [] { CRelationsWorld::Start<CVassal>("BBB", "AAA", "1400.1.1"); }, KW_vassalaction, false,
       0, -150, -20, 2, -3, "WEVASALLBREAK",
       [] { return !CRelationsWorld::Country("AAA")->IsSubject(); }},
      {"annexation refused to a computer", [] { CRelationsWorld::Start<CVassal>("AAA", "BBB", "1400.1.1"); },
       KW_annexationaction, true, 1, 0, 0, 0, 0, "ANNEXREJECT", nullptr},
      {"throne claimed",
       [] {
         CRelationsWorld::Start<CRoyalMarriage>("AAA", "BBB");
         CRelationsWorld::Start<CRoyalMarriage>("AAA", "CCC");
       },
       KW_claimaction, true, 0, -25, 20, 1, 0, "WECLAIM",
       [] {
         // The claim is on BBB's throne, yet AAA's opinion of CCC, also joined to it by marriage,
         // falls by 25 too. The casus belli is AAA's, against BBB.
         return Opinion("AAA", "CCC") == CFixedPoint(-25) && CRelationsWorld::Status("AAA", "BBB").HasCasusBelli();
       }},
      {"insult", nullptr, KW_insultaction, true, 0, -50, -10, 0, 0, "WEINSU",
       [] {
         // The insulted country gains the casus belli, and the one that insults gains none.
         return CRelationsWorld::Status("BBB", "AAA").HasCasusBelli() && !CRelationsWorld::Status("AAA", "BBB").HasCasusBelli();
       }},
      {"open market refused", nullptr, KW_open_market, true, 1, 0, 0, 0, 0, "MARKETOPENEDREJECT",
       [] { return !CRelationsWorld::Status("BBB", "AAA").HasOpenMarket(); }},
      {"open market opened", nullptr, KW_open_market, true, 2, 0, 0, 0, 0, "MARKETOPENEDACCEPT",
       [] { return CRelationsWorld::Status("BBB", "AAA").HasOpenMarket(); }},
  };
  for (Case const& c : cases)
  {
    Reset();
    if (c.setup)
      c.setup();
    CCountry* actor = CRelationsWorld::Country("AAA");
    // Read after the setup, so an opinion that the setup puts at 190 is not taken for a change.
    CFixedPoint const before = Opinion("AAA", "BBB");
    std::unique_ptr<CDiplomaticAction> action(actor->CreateDiplomaticAction(c.keyword, b, c.value));
    action->SetDate(Today());
    // Cleared right before sending, or the first line found could belong to the setup or to an
    // earlier case.
    world.m_pLogger->m_Lines.clear();
    ASSERT_TRUE(Send(*action)) << c.name;
    if (c.type != 0)
    {
      ASSERT_TRUE(Answer(*action, c.type)) << c.name;
    }
    EXPECT_EQ(Opinion("AAA", "BBB") - before, CFixedPoint(c.opinion)) << c.name;
    EXPECT_EQ(actor->GetPrestige().GetRaw(), c.prestige) << c.name;
    EXPECT_EQ(actor->GetBadboy(), CFixedPoint(c.badboy)) << c.name;
    EXPECT_EQ(actor->GetStability(), CFixedPoint(c.stability)) << c.name;
    EXPECT_EQ(ToldKey(*world.m_pLogger), c.told) << c.name;
    if (c.holds)
    {
      EXPECT_TRUE(c.holds()) << c.name;
    }
  }
  // A refused market is told to the asker only.
  Reset();
  CRelationsWorld::State().SetPlayer(b);
  CMarkedOpenedAction market(a, b, Today(), true);
  ASSERT_TRUE(Send(market));
  // The request may have left a message for BBB; only what the refusal tells counts here.
  world.m_pLogger->m_Lines.clear();
  ASSERT_TRUE(Answer(market, CDiplomaticAction::DECLINED));
  EXPECT_EQ(ToldKey(*world.m_pLogger), "");
  CRelationsWorld::State().SetPlayer(CCountryTag());
}

TEST(StandingActions, AGiftDrawsTwiceAndAlwaysCostsItsPrice)
{
  CRelationsWorld world;
  CCountryTag const a = CRelationsWorld::Tag("AAA");
  CCountryTag const b = CRelationsWorld::Tag("BBB");
  CSendGiftAction gift(a, b, Today());
  // Without cities both factors are their floor 0.2: 0.2 x 0.2 = 0.04, raised to 0.33.
  EXPECT_EQ(gift.GetPrice(), CFixedPoint::FromRaw(6600));
  int32_t const draws = CSystem::_nRandomCount;
  // Random draws have to be allowed before the gift is carried out, because Execute draws from the
  // synchronised generator.
  CRandom::SetForBidden(false);
  gift.Execute();
  EXPECT_EQ(CSystem::_nRandomCount, draws + 2) << "two synchronised draws";
  // A ruler of no skill: the gain a x (b x 0.2) is a whole multiple of 0.2 within 0 .. 24 x 0.4.
  int const raw = Opinion("AAA", "BBB").GetRaw();
  // For example, a = 3 and b = 2 give 3 x 0.4 = 1.2, raw 1200, which 200 divides without
  // remainder.
  EXPECT_EQ(raw % 200, 0) << raw;
  EXPECT_GE(raw, 0);
  EXPECT_LE(raw, 9600);
}

// The loan exists as an object from the moment the offer is sent and is found by its ID.
// Acceptance hands it to the borrower; a refusal, or a second offer in place of the first,
// destroys it.
TEST(StandingActions, ALoanLivesFromItsOfferToItsAnswer)
{
  CRelationsWorld world;
  CCountryTag const a = CRelationsWorld::Tag("AAA");
  CCountryTag const b = CRelationsWorld::Tag("BBB");
  CCountry* borrower = CRelationsWorld::Country("BBB");
  for (int type : {CDiplomaticAction::ACCEPTED, CDiplomaticAction::DECLINED})
  {
    Reset();
    // The lender's means: an offer beyond them is refused.
    CRelationsWorld::Country("AAA")->ChangeTreasury(CFixedPoint(1000) - CRelationsWorld::Country("AAA")->GetTreasury());
    int const loans = borrower->GetLoans().GetSize();
    COfferLoan offer(a, b, 120, 5, 24, Today());
    std::unique_ptr<CCommand> sent(offer.CreateCommand());
    ASSERT_TRUE(sent->IsValid());
    sent->Execute();
    // The answer is made from the queued request, because that is the one whose loan ID is known
    // to the registry.
    auto const* waiting =
        static_cast<COfferLoan const*>(CRelationsWorld::Registry().GetPendingRequests().GetRequests().GetHeadData());
    CID const id = waiting->GetLoanID();
    ASSERT_NE(dynamic_cast<CLoan*>(CReferenceObject::GetObjectFromID(id)), nullptr) << "the offer made the loan";
    // A clone, because it is sent a second time below, after the request has been settled and
    // waiting may no longer point to anything.
    std::unique_ptr<CDiplomaticAction> answer(waiting->Clone());
    answer->SetType(type);
    ASSERT_TRUE(Send(*answer));
    if (type == CDiplomaticAction::ACCEPTED)
    {
      EXPECT_EQ(borrower->GetLoans().GetSize(), loans + 1);
      EXPECT_EQ(borrower->GetPrestige().GetRaw(), -20);
    }
    else
    {
      EXPECT_EQ(borrower->GetLoans().GetSize(), loans);
      EXPECT_EQ(CReferenceObject::GetObjectFromID(id), nullptr) << "a declined offer leaves no loan";
    }
    EXPECT_FALSE(Send(*answer)) << "a stray second answer";
  }
  // An offer replaced before its answer takes its loan along.
  Reset();
  CRelationsWorld::Country("AAA")->ChangeTreasury(CFixedPoint(1000) - CRelationsWorld::Country("AAA")->GetTreasury());
  COfferLoan first(a, b, 50, 3, 12, Today());
  std::unique_ptr<CCommand> one(first.CreateCommand());
  one->Execute();
  CID const gone = static_cast<COfferLoan const*>(CRelationsWorld::Registry().GetPendingRequests().GetRequests().GetHeadData())
                       ->GetLoanID();
  // The first offer used AAA's diplomat to BBB; clearing the date lets the second go out on the
  // same day and take the first one's place.
  CRelationsWorld::Status("AAA", "BBB").SendDiplomat(CQRVDate());
  std::unique_ptr<CCommand> two(first.CreateCommand());
  two->Execute();
  EXPECT_EQ(CReferenceObject::GetObjectFromID(gone), nullptr);
}

// The same sale is refused once and then accepted. The refusal leaves the province with AAA; the
// acceptance hands it to BBB and costs the seller 0.01 prestige.
TEST(StandingActions, ASaleConquersTheProvinceForThePrice)
{
  CRelationsWorld world;
  CCountryTag const a = CRelationsWorld::Tag("AAA");
  CCountryTag const b = CRelationsWorld::Tag("BBB");
  CProvince* province = CRelationsWorld::State().GetProvince(2);
  province->SetOwner(a, Today(), false);
  province->SetController(a, Today(), false);
  CSellProvince sale(a, b, Today(), 40, 2);
  ASSERT_TRUE(Send(sale));
  // The player is now the buyer, so the log shows what BBB is told and not what AAA is.
  CRelationsWorld::State().SetPlayer(b);
  world.m_pLogger->m_Lines.clear();
  ASSERT_TRUE(Answer(sale, CDiplomaticAction::DECLINED));
  EXPECT_EQ(ToldKey(*world.m_pLogger), "") << "a refusal is told to the seller only";
  EXPECT_EQ(province->GetOwner(), a);
  CRelationsWorld::Status("AAA", "BBB").SendDiplomat(CQRVDate());
  ASSERT_TRUE(Send(sale));
  ASSERT_TRUE(Answer(sale, CDiplomaticAction::ACCEPTED));
  // The log was not cleared after the refusal, but that left no such message, so the first one
  // found is the sale's.
  EXPECT_EQ(ToldKey(*world.m_pLogger), "SELLPROV");
  EXPECT_EQ(province->GetOwner(), b);
  EXPECT_EQ(CRelationsWorld::Country("AAA")->GetPrestige().GetRaw(), -10);
  CRelationsWorld::State().SetPlayer(CCountryTag());
}

// Amounts come from peers: an offer or a grant is taken only within what a fixed-point
// treasury holds and what the payer has, when it is sent and again when the loan is taken;
// nothing refused moves money.
TEST(StandingActions, LoansAndSubsidiesStayWithinThePayersMeansAndTheRange)
{
  CRelationsWorld world;
  CCountryTag const a = CRelationsWorld::Tag("AAA");
  CCountryTag const b = CRelationsWorld::Tag("BBB");
  CCountry* lender = CRelationsWorld::Country("AAA");
  CCountry* borrower = CRelationsWorld::Country("BBB");
  // Sets both treasuries to exact sums by adding the difference to what is there.
  auto treasuries = [&](int first, int second) {
    lender->ChangeTreasury(CFixedPoint(first) - lender->GetTreasury());
    borrower->ChangeTreasury(CFixedPoint(second) - borrower->GetTreasury());
  };
  // The lender has 500, so 500 passes and 501 fails. In thousandths 3294968 would be 3294968000,
  // more than the 2147483647 a signed 32-bit number holds, so the plain amount has to be judged
  // before it is converted. An interest of -1 or 101 and a term of 0 or 1201 months fail although
  // the lender could pay the 100.
  struct SCase
  {
    int amount, interest, months;
    bool valid;
  } const loans[] = {
      {500, 5, 24, true},      {501, 5, 24, false},       {3294968, 0, 12, false}, {2147483, 0, 12, false},
      {2147483647, 0, 12, false}, {0, 5, 24, false},     {-1, 5, 24, false},      {100, 101, 24, false},
      {100, -1, 24, false},    {100, 5, 1201, false},     {100, 5, 0, false},
  };
  for (SCase const& c : loans)
  {
    Reset();
    treasuries(500, 0);
    EXPECT_EQ(COfferLoan(a, b, c.amount, c.interest, c.months, Today()).IsValid(), c.valid) << c.amount;
  }
  // A borrower whose treasury would pass the range refuses nothing less than the range's end.
  Reset();
  treasuries(500, 2147000);
  // 2147000 + 500 = 2147500, past the 2147483.647 a treasury can hold. The lender does have the
  // 500, so it is the borrower's side that fails.
  EXPECT_FALSE(COfferLoan(a, b, 500, 5, 24, Today()).IsValid());

  // Offered within the lender's means, taken once it has spent them: refused, nothing moves.
  Reset();
  treasuries(500, 0);
  std::unique_ptr<CCommand> sent(COfferLoan(a, b, 400, 5, 24, Today()).CreateCommand());
  ASSERT_TRUE(sent->IsValid());
  sent->Execute();
  auto const* waiting =
      static_cast<COfferLoan const*>(CRelationsWorld::Registry().GetPendingRequests().GetRequests().GetHeadData());
  ASSERT_NE(waiting, nullptr);
  // The lender drops to 100 after its offer of 400 was queued, so the check made at sending no
  // longer holds.
  treasuries(100, 0);
  EXPECT_FALSE(Answer(*waiting, CDiplomaticAction::ACCEPTED));
  EXPECT_EQ(lender->GetTreasury(), CFixedPoint(100));
  EXPECT_EQ(borrower->GetTreasury(), CFixedPoint());
  // The refused acceptance left the request in the queue, so it can still be declined.
  EXPECT_TRUE(Answer(*waiting, CDiplomaticAction::DECLINED));

  // The computer weighs the size and the lender's means before a free loan's interest.
  Reset();
  treasuries(500, 1000);
  EXPECT_EQ(COfferLoan(a, b, 400, 0, 24, Today()).GetAIAcceptance(), 100);
  EXPECT_EQ(COfferLoan(a, b, 3294968, 0, 24, Today()).GetAIAcceptance(), 0);
  EXPECT_EQ(COfferLoan(a, b, 600, 0, 24, Today()).GetAIAcceptance(), 0) << "more than the lender has";
  // With 5000 the lender can pay the 2000, which leaves the borrower's 1000 as the reason for the
  // 0.
  treasuries(5000, 1000);
  EXPECT_EQ(COfferLoan(a, b, 2000, 0, 24, Today()).GetAIAcceptance(), 0) << "more than the borrower can carry";

  // A month's subsidy: what the payer has (its monthly income is none here).
  for (auto const& [amount, valid] : {std::pair{500, true}, std::pair{501, false}, std::pair{3294968, false},
                                      std::pair{2147483, false}, std::pair{2147483647, false}, std::pair{0, false}})
  {
    Reset();
    treasuries(500, 0);
    // 500 is the payer's whole treasury and passes, one more does not. The twelve months are not
    // multiplied in, or 500 a month would need 6000.
    EXPECT_EQ(CWarSubsidy(a, b, Today(), true, 12, amount).IsValid(), valid) << amount;
  }
  // 10 a month is well within the payer's means, so the refusal comes from the 1201 months.
  EXPECT_FALSE(CWarSubsidy(a, b, Today(), true, 1201, 10).IsValid());
}
