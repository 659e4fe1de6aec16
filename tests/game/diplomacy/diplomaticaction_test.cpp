// Diplomatic actions: the factory and the command's forms, the road of a request and its
// answer (diplomat, incoming lists, the pending request an answer must match), the treaties'
// execution and the computer's acceptance.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <tuple>

#include "engine/session/server.h"
#include "game/diplomacy/diplomaticactioncommand.h"
#include "game/diplomacy/moneyactions.h"
#include "game/diplomacy/subjectactions.h"
#include "game/diplomacy/tradeactions.h"
#include "game/diplomacy/treatyactions.h"
#include "game/diplomacy/waractions.h"
#include "game/state/qrvai.h"
#include "relationsworld.h"

namespace
{
// The form test below runs through this list, so an action is covered by its round trip only if
// its keyword stands here.
int const kActionKeywords[] = {KW_royal_marriage,  KW_declarewar,  KW_requestpeace,   KW_allianceaction,
                               KW_embargoaction,   KW_tradeagreementaction,         KW_annexationaction,
                               KW_vassalaction,    KW_guaranteeaction,              KW_warningaction,
                               KW_milaccess,       KW_offermilaccess, KW_insultaction, KW_giftaction,
                               KW_claimaction,     KW_callaction,  KW_offerloan,      KW_warsubsidy,
                               KW_sellprov,        KW_open_market};

CQRVDate Today()
{
  return CRelationsWorld::State().GetDate();
}

// Callers pass a clone or a released pointer, so the command has the action to itself.
std::unique_ptr<CDiplomaticActionCommand> Command(CDiplomaticAction* action)
{
  return std::make_unique<CDiplomaticActionCommand>(action);
}

// Executes the action as the session would: IsValid, then Execute; false when refused.
bool Send(CDiplomaticAction const& action)
{
  // Working on a clone leaves the caller's action as it was, and the tests can send the same
  // request again or build its answer from it.
  auto command = Command(action.Clone());
  if (!command->IsValid())
    return false;
  command->Execute();
  return true;
}

// An answer is the request with another type. It keeps the actor, the recipient, the date and the
// terms, and these are what a waiting request is matched by.
std::unique_ptr<CDiplomaticAction> Answer(CDiplomaticAction const& request, int type)
{
  std::unique_ptr<CDiplomaticAction> answer(request.Clone());
  answer->SetType(type);
  return answer;
}

// The message key the local player was told (the test world has no message types, so the
// handler logs each one it cannot find).
std::string ToldKey(CCaptureLogger const& logger)
{
  std::string const prefix = "Failed to find message type: ";
  std::string told;
  // Later matches overwrite earlier ones, so the last message wins, and the result is empty if
  // none was logged. The rfind with position 0 only tests whether the line starts with the prefix.
  for (auto const& line : logger.m_Lines)
    if (line.second.rfind(prefix, 0) == 0)
    {
      told = line.second.substr(prefix.size());
      while (!told.empty() && (told.back() == '\n' || told.back() == ' '))
        told.pop_back();
    }
  return told;
}

int Incoming(char const* letters)
{
  return CRelationsWorld::Country(letters)->GetIncommingActions().GetSize();
}

// Counts requests that still wait for an answer. A one-sided action such as a guarantee enters the
// recipient's incoming list but never this one.
int Pending()
{
  return CRelationsWorld::Registry().GetPendingRequests().GetRequests().GetSize();
}
} // namespace

// Every keyword goes through the factory, gets values that differ from a fresh action and is sent
// through the server's binary form and back.
TEST(DiplomaticActionForms, EachOfTheTwentyKeywordsMakesItsClassAndTravelsInTheBinaryForm)
{
  CRelationsWorld world;
  for (int keyword : kActionKeywords)
  {
    CDiplomaticAction* action = CRelationsWorld::Country("AAA")->CreateDiplomaticAction(keyword, CRelationsWorld::Tag("BBB"), false);
    // The factory returns the shared null object, not a null pointer, for a keyword it doesn't
    // know, so this is the check for failure.
    ASSERT_NE(action, &CNullDiplomaticAction::_Null) << keyword;
    EXPECT_EQ(action->GetToken(), keyword);
    EXPECT_FALSE(action->GetValue());
    action->SetDate(CRelationsWorld::Date("1453.4.2"));
    action->SetType(CDiplomaticAction::DECLINED);
    // Loans and sales carry extra fields. They are filled so that a field lost in the binary form
    // shows up in the comparison.
    if (auto* loan = dynamic_cast<COfferLoan*>(action))
    {
      loan->SetAmount(300);
      loan->SetIntrest(4);
      loan->SetDuration(24);
    }
    if (auto* sale = dynamic_cast<CSellProvince*>(action))
      sale->SetProvince(2);
    CDiplomaticActionCommand command(action);
    std::unique_ptr<CBlob> blob(CServer::SerializeCommand(command));
    CValueAssociativeArray<CString, void const*> context;
    std::unique_ptr<CCommand> back(CServer::ReadCommand(blob->GetData(), static_cast<uint32_t>(blob->GetSize()), context,
                                                        CString("test")));
    auto* read = dynamic_cast<CDiplomaticActionCommand*>(back.get());
    ASSERT_NE(read, nullptr) << keyword;
    EXPECT_EQ(read->GetAction()->GetToken(), keyword);
    // Comparing the written text covers all written fields at once, whatever the action's class.
    EXPECT_EQ(CRelationsWorld::Written(*read), CRelationsWorld::Written(command)) << keyword;
    EXPECT_NE(CRelationsWorld::Written(command).find("actor=\"AAA\""), std::string::npos);
  }
  // KW_alliance names the treaty itself, while the proposal uses KW_allianceaction.
  EXPECT_EQ(CCountry::CreateEmptyAction(KW_alliance), &CNullDiplomaticAction::_Null) << "a relation is no action";
}

TEST(DiplomaticActionForms, AnUnknownOrNullActionIsVoidAndTheSharedNullNeverEntersAList)
{
  CRelationsWorld world;
  CDiplomaticActionCommand prototype;
  EXPECT_FALSE(prototype.IsValid());
  // No action answers to this key, so the command keeps a null action with token 0. Executing it
  // must reach nobody, although the text names a recipient.
  CRelationsWorld::ReadInto(prototype, "friendship = { actor = AAA recipient = BBB }\n");
  EXPECT_EQ(prototype.GetAction()->GetToken(), 0);
  prototype.Execute();
  EXPECT_EQ(Incoming("BBB"), 0);

  CRelationsWorld::Country("BBB")->AddIncommingAction(&CNullDiplomaticAction::_Null);
  EXPECT_EQ(Incoming("BBB"), 0);
  std::unique_ptr<CCommand> copy(prototype.Clone(CString("s")));
  EXPECT_NE(static_cast<CDiplomaticActionCommand*>(copy.get())->GetAction(), &CNullDiplomaticAction::_Null)
      << "a copy holds a null of its own";

  // Seven is no request, refusal or acceptance, so the command must be refused before it executes.
  CAllianceAction bad(CRelationsWorld::Tag("AAA"), CRelationsWorld::Tag("BBB"), Today());
  bad.SetType(7);
  EXPECT_FALSE(Send(bad)) << "types run 0 to 2";
  CAllianceAction self(CRelationsWorld::Tag("AAA"), CRelationsWorld::Tag("AAA"), Today());
  EXPECT_FALSE(Send(self));
}

// Follows one request from sending to answer. The steps depend on their order: an answer is void
// before the request, wrong answers must leave it waiting, and the right one works exactly once.
TEST(DiplomaticActionRoad, ARequestSendsADiplomatAndWaitsUntilItsFirstAnswer)
{
  CRelationsWorld world;
  CCountryTag const a = CRelationsWorld::Tag("AAA");
  CCountryTag const b = CRelationsWorld::Tag("BBB");
  CAllianceAction request(a, b, Today());
  // An answer still names AAA as its actor, but the country that acts by sending it is the
  // recipient, BBB.
  EXPECT_EQ(Command(request.Clone())->GetActingCountry(), a);
  EXPECT_EQ(Command(Answer(request, CDiplomaticAction::ACCEPTED).release())->GetActingCountry(), b);
  EXPECT_FALSE(Send(*Answer(request, CDiplomaticAction::ACCEPTED))) << "nothing was proposed yet";

  ASSERT_TRUE(Send(request));
  EXPECT_TRUE(CRelationsWorld::Country("AAA")->HasDiplomatEnroute(b));
  EXPECT_EQ(Incoming("BBB"), 1);
  EXPECT_EQ(Pending(), 1);
  EXPECT_FALSE(Send(request)) << "a second request the same day: the diplomat is still on the way";

  // Matching needs the same date and the same direction. Neither attempt may use up the request,
  // since the true answer below still has to find it.
  CAllianceAction forged(a, b, CRelationsWorld::Date("1453.5.1"));
  EXPECT_FALSE(Send(*Answer(forged, CDiplomaticAction::ACCEPTED))) << "another date answers nothing";
  CAllianceAction other(b, a, Today());
  EXPECT_FALSE(Send(*Answer(other, CDiplomaticAction::ACCEPTED))) << "the countries turned round";

  std::unique_ptr<CDiplomaticAction> accepted = Answer(request, CDiplomaticAction::ACCEPTED);
  EXPECT_TRUE(Send(*accepted)) << "an answer is never refused for the diplomat en route";
  EXPECT_TRUE(CRelationsWorld::Status("AAA", "BBB").HasAlliance());
  EXPECT_EQ(Incoming("AAA"), 1) << "the answer lands with the actor";
  EXPECT_EQ(Pending(), 0);
  EXPECT_FALSE(Send(*accepted)) << "the first answer consumed the request";
}

TEST(DiplomaticActionRoad, AForgedFieldChangesNothingAndANewerRequestReplacesTheOlder)
{
  CRelationsWorld world;
  CCountryTag const a = CRelationsWorld::Tag("AAA");
  CCountryTag const b = CRelationsWorld::Tag("BBB");
  // An offer must be covered by the lender's treasury, and 1000 is enough for the 200 lent here.
  CRelationsWorld::Country("AAA")->ChangeTreasury(CFixedPoint(1000));  // the lender's means
  COfferLoan offer(a, b, 200, 5, 12, Today());
  auto command = Command(offer.Clone());
  // CreateCommand gives the loan its id, which the offer built above doesn't have yet.
  std::unique_ptr<CCommand> posted(offer.CreateCommand());
  auto* sent = static_cast<CDiplomaticActionCommand*>(posted.get());
  ASSERT_TRUE(sent->IsValid());
  sent->Execute();
  auto const* pending = static_cast<COfferLoan const*>(CRelationsWorld::Registry().GetPendingRequests().GetRequests().GetHeadData());
  EXPECT_FALSE(pending->GetLoanID().IsNull()) << "sent with a new loan id";
  // Kept by value, because the second offer will replace the pending request that the pointer
  // leads to.
  CID const firstId = pending->GetLoanID();

  // The clone has the right id, date and countries, so the amount of 100000 against the offered
  // 200 is the only thing that can make it fail.
  std::unique_ptr<CDiplomaticAction> larger(pending->Clone());
  static_cast<COfferLoan*>(larger.get())->SetAmount(100000);
  larger->SetType(CDiplomaticAction::ACCEPTED);
  EXPECT_FALSE(Send(*larger)) << "the terms must be those offered";

  // A newer offer of the class between the two replaces the waiting one.
  CRelationsWorld::Status("AAA", "BBB").SendDiplomat(CRelationsWorld::Date("1453.1.1"));
  std::unique_ptr<CCommand> again(offer.CreateCommand());
  ASSERT_TRUE(static_cast<CDiplomaticActionCommand*>(again.get())->IsValid());
  again->Execute();
  EXPECT_EQ(Pending(), 1);
  EXPECT_FALSE(static_cast<COfferLoan const*>(CRelationsWorld::Registry().GetPendingRequests().GetRequests().GetHeadData())
                   ->GetLoanID() == firstId)
      << "a loan offer sent twice has a new id each time";

  // Amounts from peers.
  struct Case
  {
    // Amount and duration must be above zero, while interest may be zero but not negative.
    int amount, interest, duration;
    bool valid;
  } const cases[] = {{200, 5, 12, true}, {0, 5, 12, false}, {-5, 5, 12, false}, {200, -1, 12, false}, {200, 0, 12, true},
                     {200, 5, 0, false}};
  for (Case const& c : cases)
  {
    COfferLoan loan(a, b, c.amount, c.interest, c.duration, Today());
    EXPECT_EQ(loan.IsValid(), c.valid) << c.amount << " " << c.interest << " " << c.duration;
  }
  // The tuples list the amount first, but the constructor takes the duration before the amount.
  for (auto [amount, duration, valid] : {std::tuple{10, 6, true}, std::tuple{0, 6, false}, std::tuple{10, 0, false}})
    EXPECT_EQ(CWarSubsidy(a, b, Today(), true, duration, amount).IsValid(), valid) << amount << " " << duration;
}

// The seller must be both owner and controller. The valid sale comes first, so each later refusal
// has a single cause: the id, the price or the occupation.
TEST(DiplomaticActionRoad, ASaleNeedsAProvinceTheSellerOwnsAndHolds)
{
  CRelationsWorld world;
  CCountryTag const a = CRelationsWorld::Tag("AAA");
  CCountryTag const b = CRelationsWorld::Tag("BBB");
  CProvince* province = CRelationsWorld::State().GetProvince(2);
  ASSERT_NE(province, nullptr);
  province->SetOwner(a, Today(), false);
  province->SetController(a, Today(), false);
  EXPECT_TRUE(CSellProvince(a, b, Today(), 50, 2).IsValid());
  EXPECT_FALSE(CSellProvince(a, b, Today(), 50, -1).IsValid()) << "a negative id would be conquered";
  EXPECT_FALSE(CSellProvince(a, b, Today(), 50, 99).IsValid());
  EXPECT_FALSE(CSellProvince(a, b, Today(), -3, 2).IsValid()) << "no negative price";
  province->SetController(b, Today(), false);
  EXPECT_FALSE(CSellProvince(a, b, Today(), 50, 2).IsValid()) << "occupied";
  EXPECT_EQ(CSellProvince(a, b, Today(), 50, 2).GetTag(), "SELLPROV");
}

// Each row starts from cleared standing, sends the action and, for types 1 and 2, its answer. A
// broken marriage, for example, is done with the request alone and costs 30 opinion both ways,
// 0.010 prestige and one point of stability.
TEST(DiplomaticActionTreaties, EachCaseChangesStandingAsItShould)
{
  CRelationsWorld world;
  CCountryTag const a = CRelationsWorld::Tag("AAA");
  CCountryTag const b = CRelationsWorld::Tag("BBB");
  // The local player is the actor, so the messages are those the actor hears, such as MILALLWEBAN
  // for his own breach.
  CRelationsWorld::State().SetPlayer(a);
  enum Setup
  {
    NONE,
    ALLIED,
    MARRIED
  };
  struct Case
  {
    char const* name;
    Setup setup;
    int keyword;
    bool value;
    // 0 sends only the action itself, 1 declines it and 2 accepts it.
    int type;
    int relation;       // AAA's opinion of BBB after
    int prestige;       // thousandths
    int stability;      // AAA's change
    bool allied, married, guaranteed, warned;
    char const* told;   // the key the actor's player hears
  } const cases[] = {
      {"alliance accepted", NONE, KW_allianceaction, true, 2, 15, 10, 0, true, false, false, false, "MILALLACCEPT"},
      {"alliance declined", NONE, KW_allianceaction, true, 1, -5, 0, 0, false, false, false, false, "MILALLREJECT"},
      {"alliance broken", ALLIED, KW_allianceaction, false, 0, -80, -10, 0, false, false, false, false, "MILALLWEBAN"},
      {"marriage accepted", NONE, KW_royal_marriage, true, 2, 25, 10, 0, false, true, false, false, "ROYMARACCEPT"},
      {"marriage declined", NONE, KW_royal_marriage, true, 1, -10, -50, 0, false, false, false, false, "ROYMARREJECT"},
      {"marriage broken", MARRIED, KW_royal_marriage, false, 0, -30, -10, -1, false, false, false, false,
       "ROYMARWEBREAK"},
      {"guarantee", NONE, KW_guaranteeaction, true, 0, 0, 0, 0, false, false, true, false, "WEGUARAT"},
      {"warning", NONE, KW_warningaction, true, 0, 0, 0, 0, false, false, false, true, "WEWARN"},
  };
  for (Case const& c : cases)
  {
    CRelationsWorld::State().Clear();
    CCountry* actor = CRelationsWorld::Country("AAA");
    // Adding the negative of the present prestige brings it to zero, so the table can hold plain
    // results. Stability is compared as a difference instead.
    actor->AddPrestige(-actor->GetPrestige());
    CFixedPoint const stability = actor->GetStability();
    CRelationsWorld::Status("AAA", "BBB").SetValue(CFixedPoint());
    CRelationsWorld::Status("BBB", "AAA").SetValue(CFixedPoint());
    if (c.setup == ALLIED)
      CRelationsWorld::Start<CAlliance>("AAA", "BBB");
    if (c.setup == MARRIED)
      CRelationsWorld::Start<CRoyalMarriage>("AAA", "BBB");
    std::unique_ptr<CDiplomaticAction> action(actor->CreateDiplomaticAction(c.keyword, b, c.value));
    // The request and its answer are both made from this action, so they share the date that
    // matching needs.
    action->SetDate(Today());
    // ToldKey reads the whole log, so a key from the row before could pass for one of this row.
    world.m_pLogger->m_Lines.clear();
    if (c.type == 0)
      ASSERT_TRUE(Send(*action)) << c.name;
    else
    {
      // A failed request ends the test here, because its answer would have nothing to match.
      ASSERT_TRUE(Send(*action)) << c.name << ": the request";
      EXPECT_TRUE(Send(*Answer(*action, c.type))) << c.name << ": the answer";
    }
    EXPECT_EQ(CRelationsWorld::Status("AAA", "BBB").GetValue(), CFixedPoint(c.relation)) << c.name;
    EXPECT_EQ(CRelationsWorld::Status("BBB", "AAA").GetValue(), CFixedPoint(c.relation)) << c.name << ": both ways";
    EXPECT_EQ(actor->GetPrestige().GetRaw(), c.prestige) << c.name;
    EXPECT_EQ(actor->GetStability() - stability, CFixedPoint(c.stability)) << c.name;
    EXPECT_EQ(CRelationsWorld::Status("AAA", "BBB").HasAlliance(), c.allied) << c.name;
    EXPECT_EQ(CRelationsWorld::Status("AAA", "BBB").HasRoyalMarriage(), c.married) << c.name;
    EXPECT_EQ(CRelationsWorld::Status("AAA", "BBB").IsGuaranting(), c.guaranteed) << c.name;
    EXPECT_EQ(CRelationsWorld::Status("AAA", "BBB").IsWarning(), c.warned) << c.name;
    EXPECT_EQ(ToldKey(*world.m_pLogger), c.told) << c.name;
  }
  CRelationsWorld::State().SetPlayer(CCountryTag());
}

TEST(DiplomaticActionTreaties, AnAcceptedProposalToBreakChangesNothingAndTheOneSidedNeedNoAnswer)
{
  CRelationsWorld world;
  CCountryTag const a = CRelationsWorld::Tag("AAA");
  CCountryTag const b = CRelationsWorld::Tag("BBB");
  CRelationsWorld::Start<CRoyalMarriage>("AAA", "BBB");
  CRoyalMarriageAction breakUp(a, b, Today(), false);
  breakUp.SetType(CDiplomaticAction::ACCEPTED);
  // Executed directly, without the IsValid that Send asks first, to show that the execution itself
  // leaves the marriage alone.
  breakUp.Execute();
  EXPECT_TRUE(CRelationsWorld::Status("AAA", "BBB").HasRoyalMarriage());
  EXPECT_FALSE(breakUp.RequireAcceptance());

  ASSERT_TRUE(Send(CGuaranteeAction(a, b, Today())));
  EXPECT_EQ(Pending(), 0) << "a guarantee waits for no answer";
  // The guarantee from AAA already joins the pair, and that bars one in the other direction as
  // well.
  EXPECT_FALSE(CGuaranteeAction(b, a, Today()).IsValid()) << "none either way";
  std::unique_ptr<CDiplomaticAction> guarantee(CGuaranteeAction(a, b, Today()).Clone());
  guarantee->SetType(CDiplomaticAction::ACCEPTED);
  EXPECT_FALSE(Send(*guarantee)) << "an answer nobody asked for";
}

TEST(DiplomaticActionAcceptance, TheComputerWeighsRequestsByTheirFormulas)
{
  CRelationsWorld world;
  CCountryTag const a = CRelationsWorld::Tag("AAA");
  CCountryTag const b = CRelationsWorld::Tag("BBB");
  // Sets BBB's opinion of AAA, because the recipient is the one who weighs the request.
  auto value = [](int v) {
    CRelationsWorld::Status("BBB", "AAA").SetValue(CFixedPoint(v));
  };
  // Both capitals in one province (the test has no map): the two lie no distance apart, where
  // countries without capitals would be the unreachable 2,000.
  CRelationsWorld::Country("AAA")->SetCapital(1);
  CRelationsWorld::Country("BBB")->SetCapital(1);
  CAllianceAction alliance(a, b, Today());
  // The test countries share religion, culture and government, border nobody and own nothing:
  // +15 and +20 to every alliance.
  value(-101);
  // Below -100 the answer is a flat zero. At -100 the formula starts to count, as checked further
  // down.
  EXPECT_EQ(alliance.GetAIAcceptance(), 0);
  value(200);
  // The 400 is the opinion of 200 raised by 200. In whole numbers 400 / 12 is 33, 33 + 15 is 48,
  // 48 / 20 is 2, and 2 + 20 gives 22.
  EXPECT_EQ(alliance.GetAIAcceptance(), (400 / 12 + 15) / 20 + 20) << "a human asking a country with no common neighbour";
  CQRVAI opponent(a);
  CRelationsWorld::Country("AAA")->SetAI(&opponent);
  // With an AI set for the asker the sum isn't divided, so 33 + 15 + 20 gives 68.
  EXPECT_EQ(alliance.GetAIAcceptance(), 400 / 12 + 15 + 20) << "a computer asking: no division";
  value(-100);
  EXPECT_EQ(alliance.GetAIAcceptance(), 100 / 12 + 15 + 20) << "at -100 it starts from 8";
  CRelationsWorld::Start<CVassal>("AAA", "BBB");
  // The bonus for the vassal's overlord lifts 43 to 1042, so an alliance has no upper limit of 99
  // as the marriage and the market below have.
  EXPECT_EQ(alliance.GetAIAcceptance(), 100 / 12 + 15 + 20 + 999) << "to one's own vassal";
  // The opponent is a local that is destroyed before the world, so the country must not keep its
  // address.
  CRelationsWorld::Country("AAA")->SetAI(nullptr);

  CRoyalMarriageAction marriage(a, b, Today(), true);
  value(200);
  EXPECT_EQ(marriage.GetAIAcceptance(), 99);
  value(-200);
  EXPECT_EQ(marriage.GetAIAcceptance(), 0 + 10 + 20 + 5) << "no claim, one culture group, one religion";

  CMarkedOpenedAction market(a, b, Today(), true);
  EXPECT_EQ(market.GetAIAcceptance(), 25) << "0 + 25 for the same culture";
  value(200);
  EXPECT_EQ(market.GetAIAcceptance(), 99) << "clamped to 99";
  // These actions take effect without consent, so their acceptance must be zero.
  for (int keyword : {KW_declarewar, KW_embargoaction, KW_guaranteeaction, KW_warningaction, KW_insultaction,
                      KW_giftaction, KW_claimaction, KW_warsubsidy})
  {
    std::unique_ptr<CDiplomaticAction> action(CRelationsWorld::Country("AAA")->CreateDiplomaticAction(keyword, b, true));
    EXPECT_FALSE(action->RequireAcceptance()) << keyword;
    EXPECT_EQ(action->GetAIAcceptance(), 0) << keyword;
  }
}

TEST(DiplomaticActionAcceptance, DeclaringWarAndDemandingAnnexationHaveTheirThresholds)
{
  CRelationsWorld world;
  CCountryTag const a = CRelationsWorld::Tag("AAA");
  CCountryTag const b = CRelationsWorld::Tag("BBB");
  CCountry* actor = CRelationsWorld::Country("AAA");
  // Three diplomats make sure that a lack of envoys is not what blocks the declaration.
  actor->AddEnvoy(ENVOY_DIPLOMAT, CFixedPoint(3));
  CDeclareWarAction war(a, b, false, Today());
  // Taking away 2 plus the present stability ends at -2 whatever the start was: from 1, 1 - 3 is
  // -2.
  actor->DecreaseStability(CFixedPoint(2) + actor->GetStability());
  ASSERT_EQ(actor->GetStability(), CFixedPoint(-2));
  EXPECT_TRUE(war.IsSelecable()) << "at stability -2";
  actor->DecreaseStability(CFixedPoint::FromRaw(1));
  ASSERT_EQ(actor->GetStability().GetRaw(), -2001);
  EXPECT_FALSE(war.IsSelecable()) << "at -2.001";

  CVassal* vassalage = CRelationsWorld::Start<CVassal>("AAA", "BBB", "1443.6.1");
  CRelationsWorld::Status("AAA", "BBB").SetValue(CFixedPoint(190));
  CDemandAnnexationAction annex(a, b, Today());
  CRelationsWorld::SetDate("1453.5.30");
  CQRVDate const start = vassalage->GetStartDate();
  // Counted from the start date the vassalage itself reports. Exactly 3650 days are still too few,
  // and the next day is the first that allows the demand.
  CQRVDate day3650 = start;
  day3650 += 3650LL * CQRVDate::nMySecondsInDay;
  CRelationsWorld::State().SetDate(day3650);
  EXPECT_FALSE(annex.IsSelecable()) << "on the 3650th day";
  day3650.AddDay();
  CRelationsWorld::State().SetDate(day3650);
  EXPECT_TRUE(annex.IsSelecable()) << "after 3650 days";
}

TEST(DiplomaticActionAnswers, AComputerOpponentAnswersItsRequestsAndEmptiesItsList)
{
  CRelationsWorld world;
  CCountryTag const a = CRelationsWorld::Tag("AAA");
  CCountryTag const b = CRelationsWorld::Tag("BBB");
  // An opinion of -200 lies below the -100 where an alliance starts to count, so the answer is
  // certain to be a refusal.
  CRelationsWorld::Status("BBB", "AAA").SetValue(CFixedPoint(-200));
  ASSERT_TRUE(Send(CAllianceAction(a, b, Today())));
  EXPECT_FALSE(Send(CGuaranteeAction(a, b, Today()))) << "AAA's diplomat is on the way";
  // Another country sends the guarantee, because AAA's only journey is taken. BBB then holds one
  // action that needs an answer and one that doesn't, and both must leave its list.
  ASSERT_TRUE(Send(CGuaranteeAction(CRelationsWorld::Tag("CCC"), b, Today())));
  ASSERT_EQ(Incoming("BBB"), 2);
  CQRVAI opponent(b);
  CRelationsWorld::Country("BBB")->SetAI(&opponent);
  // The count of synchronised draws is compared before and after, so answering may not use that
  // random source.
  int32_t const drawsBefore = CSystem::_nRandomCount;
  // Only posts the answer. The pending request stays until the session's Update executes the
  // command.
  opponent.AnswerRequests();
  CRelationsWorld::Country("BBB")->SetAI(nullptr);
  EXPECT_EQ(Incoming("BBB"), 0);
  EXPECT_EQ(CSystem::_nRandomCount, drawsBefore) << "no synchronised draw";
  world.m_pSession->Update();
  EXPECT_EQ(Pending(), 0) << "the answer travelled as a command and consumed the request";
  EXPECT_FALSE(CRelationsWorld::Status("AAA", "BBB").HasAlliance()) << "acceptance 0 is always declined";
  // The refusal itself is delivered to AAA as an incoming action.
  EXPECT_EQ(Incoming("AAA"), 1);
}
