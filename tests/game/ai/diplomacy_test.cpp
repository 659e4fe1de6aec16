// The foreign and spy ministers on the sample world (Vardemark the emperor in 1, allied to
// Ossmeria in 2; Kelvar in 3, Ossmeria's vassal married into Vardemark; Tirenza in 4;
// Solmarine in 5 with a claim on Vardemark, which holds Eastmarch 6 beside it). Every country
// knows every capital here. Draws come from the minister's opponent, seeded by each case.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "game/ai/aiforeign.h"
#include "game/ai/aiking.h"
#include "game/ai/aispy.h"
#include "game/country/country.h"
#include "game/country/countrydatabase.h"
#include "game/diplomacy/diplomacy.h"
#include "game/diplomacy/diplomacystatus.h"
#include "game/diplomacy/diplomaticactioncommand.h"
#include "game/diplomacy/peaceoffer.h"
#include "game/diplomacy/relation.h"
#include "game/diplomacy/tradeactions.h"
#include "game/diplomacy/treatyactions.h"
#include "game/diplomacy/war.h"
#include "game/diplomacy/waractions.h"
#include "game/country/controlledsum.h"
#include "game/country/monarch.h"
#include "game/map/province.h"
#include "game/map/provincemodifier.h"
#include "game/rules/modifiertypes.h"
#include "game/rules/government.h"
#include "game/rules/religion.h"
#include "game/rules/spies.h"
#include "game/rules/technology.h"
#include "game/state/gameplaysettings.h"
#include "game/state/gamestate.h"
#include "game/state/opponentstats.h"
#include "game/state/qrvai.h"
#include "tests/game/ai/aiworld.h"
#include "tools/headless/headlessgame.h"

namespace
{
class Diplomacy : public ::testing::Test
{
protected:
  void SetUp() override { Restart(); }
  void TearDown() override
  {
    m_pScope.reset();
    CQRVAI::HoldOrders(false);
    CQRVAI::DiscardHeldOrders();
    m_pGame.reset();
  }

  // A fresh sample game, every capital known to all, the generator of `drawer` seeded.
  void Restart(char const* drawer = "VAR")
  {
    m_pScope.reset();
    m_pGame.reset();
    SHeadlessOptions options;
    options.dataFolder = PROJECT_SOURCE_DIR "/data";
    m_pGame = std::make_unique<CHeadlessGame>(options);
    ASSERT_TRUE(m_pGame->Start()) << m_pGame->Error();
    for (int id = 1; id <= 6; ++id)
      for (char const* tag : {"VAR", "OSS", "KEL", "TIR", "SOL"})
        Province(id)->SetDiscoveredBy(Tag(tag), true);
    Opponent(drawer).AccessRandom().Seed(12345);
    m_pScope = std::make_unique<CAIRandomScope>(Opponent(drawer));
  }

  static CCurrentGameState& State() { return CCurrentGameState::AccessInstance(); }
  static CCountryTag Tag(char const* letters) { return CCountryDataBase::AccessInstance()->GetTag(letters); }
  static CCountry* Country(char const* letters) { return Tag(letters).GetCountry(); }
  static CQRVAI& Opponent(char const* letters) { return *Country(letters)->GetAI(); }
  static CAIKing& King(char const* letters) { return *Opponent(letters).GetKing(); }
  static CAIForeignMinister& Foreign(char const* letters) { return *King(letters).GetForeignMinister(); }
  static CAISpyMinister& Spy(char const* letters) { return *King(letters).GetSpyMinister(); }
  static CProvince* Province(int id) { return State().GetProvince(id); }
  static CDiplomacyStatus& Relation(char const* a, char const* b) { return *Country(a)->GetRelation(Tag(b)); }
  static void Human(char const* letters) { State().SetController(Tag(letters), CGameState::CONTROLLER_LOCAL); }
  static void SetEnvoys(char const* letters, EnvoyType type, CFixedPoint amount)
  {
    CCountry& country = *Country(letters);
    country.AddEnvoy(type, amount - country.GetAmountOfEnvoys(type));
  }
  static void SetStability(char const* letters, int value)
  {
    CCountry& country = *Country(letters);
    CFixedPoint const change = CFixedPoint(value) - country.GetStability();
    if (change > CFixedPoint())
      country.IncreaseStability(change);
    else
      country.DecreaseStability(CFixedPoint() - change);
  }
  static void MakeSuperBadboy(char const* letters)
  {
    Human(letters);
    Country(letters)->SetBadboy(Country(letters)->GetBadboyLimit() + CFixedPoint(1));
  }
  // The sample plays at aggressiveness 1.
  static void SetAggressiveness(int value)
  {
    CArray<int> options = State().GetGamePlaySettings().GetValues();
    options[CGamePlaySettings::AIAGGRESSIVENESS] = value;
    State().GetGamePlaySettings().SetValues(options);
  }
  static CReligion* Religion(char const* name) { return CReligionDataBase::AccessInstance()->GetReligion(CString(name)); }
  static void Give(int id, char const* owner, char const* controller)
  {
    Province(id)->SetOwner(Tag(owner), State().GetDate(), false);
    Province(id)->SetController(Tag(controller), State().GetDate(), false);
  }
  template <class R>
  static void Bond(char const* first, char const* second)
  {
    R* relation = new R();
    relation->Init(Tag(first), Tag(second), State().GetDate());
    State().GetDiplomacy().AddActive(relation, false);
    relation->OnEnable();
  }
  static CWar* StartWar(char const* a, char const* b) { return CAIWorld::StartWar(a, b); }
  // The country (Vardemark unless named, with its capital's id) with spies, money and direct
  // taxes far above any spy action's cost.
  static void FundSpies(char const* letters = "VAR", int capital = 1)
  {
    SetEnvoys(letters, ENVOY_SPY, CFixedPoint(3));
    King(letters).SetSpendableMoney(10000.0f);
    Country(letters)->ChangeTreasury(CFixedPoint(10000));
    auto& modifier = const_cast<CProvinceModifier&>(Province(capital)->GetModifier());
    modifier.SetValue(MT_direct_tax_percentage, CFixedPoint(100000));
    ControlledSum::ProvinceChanged(*Province(capital));
  }

  std::unique_ptr<CHeadlessGame> m_pGame;
  std::unique_ptr<CAIRandomScope> m_pScope;
};

TEST_F(Diplomacy, OnlyHumansAboveTheirLimitAreSuperBadboys)
{
  CCountry& sol = *Country("SOL");
  sol.SetBadboy(sol.GetBadboyLimit() + CFixedPoint(1));
  EXPECT_FALSE(sol.IsSuperBadboy()) << "a computer country never is one";
  Human("SOL");
  EXPECT_TRUE(sol.IsSuperBadboy());
  sol.SetBadboy(sol.GetBadboyLimit());
  EXPECT_FALSE(sol.IsSuperBadboy()) << "at the limit is not above it";
}

// Vardemark weighs Solmarine, on which it holds a permanent claim; each case changes one
// thing and says whether the war may still be weighed.
TEST_F(Diplomacy, WarIsWeighedOnlyWhenEveryConditionHolds)
{
  struct SCase
  {
    char const* name;
    std::function<void()> change;
    bool weighed;
  };
  auto setControlled = [](int controlled, int owned) {
    CCountry& sol = *Country("SOL");
    sol.GetOwnedProvinces().RemoveAll();
    sol.GetControlledProvinces().RemoveAll();
    for (int i = 0; i < owned; ++i)
      sol.GetOwnedProvinces().Append(5);
    for (int i = 0; i < controlled; ++i)
      sol.GetControlledProvinces().Append(5);
  };
  std::vector<SCase> const cases = {
      {"as the sample stands", [] {}, true},
      {"stability -1 against a computer country", [] { SetStability("VAR", -1); }, false},
      {"stability -1 against a super bad boy", [] { SetStability("VAR", -1); MakeSuperBadboy("SOL"); }, true},
      {"stability -3 against a super bad boy", [] { SetStability("VAR", -3); MakeSuperBadboy("SOL"); }, false},
      {"war exhaustion above 0.1", [] { Country("VAR")->AddWarExhaustion(CFixedPoint(1)); }, false},
      {"target controls 2 of the 9 provinces it owns", [&] { setControlled(2, 9); }, true},
      {"target controls 1 of the 8 provinces it owns", [&] { setControlled(1, 8); }, false},
      {"royal marriage at aggressiveness 0",
       [] {
         Bond<CRoyalMarriage>("VAR", "SOL");
         SetAggressiveness(0);
       },
       true},
      {"royal marriage at aggressiveness 1", [] { Bond<CRoyalMarriage>("VAR", "SOL"); }, false},
      {"a revolution target elsewhere, we a monarchy", [] { State().SetRevolutionTarget(Tag("TIR"), false); }, false},
      {"a revolution target elsewhere, we a republic",
       [] {
         State().SetRevolutionTarget(Tag("TIR"), false);
         Country("VAR")->SetGovernment(CGovernmentDataBase::AccessInstance()->GetGovernment(CString("republic")), false);
       },
       true},
      {"the emperor without a permanent claim on a prince", [] { Relation("VAR", "SOL").SetPermanentCasusBelli(false); },
       false},
  };
  for (SCase const& c : cases)
  {
    Restart();
    Relation("VAR", "SOL").SetPermanentCasusBelli(true);
    c.change();
    char const* failed = nullptr;
    float const value = Foreign("VAR").EvaluateWar(Tag("SOL"), &failed);
    EXPECT_EQ(failed == nullptr, c.weighed) << c.name << ": " << (failed != nullptr ? failed : "weighed") << " " << value;
    if (!c.weighed)
    {
      EXPECT_EQ(value, -1.0f) << c.name;
    }
  }
}

// Without a reason asked for, the conditions that read little are tried first: the value and
// the draw must be those of the walk through every condition, for every target.
TEST_F(Diplomacy, AWarRuledOutCheaplyIsValuedAsByEveryCondition)
{
  struct SCase
  {
    char const* name;
    std::function<void()> change;
  };
  auto technology = [](char const* letters, char const* group) {
    Country(letters)->SetTechnologyGroup(CTechnologyDataBase::AccessInstance()->GetGroup(CString(group)), false);
  };
  auto republic = [] {
    Country("VAR")->SetGovernment(CGovernmentDataBase::AccessInstance()->GetGovernment(CString("republic")), false);
  };
  std::vector<SCase> const cases = {
      {"as the sample stands", [] {}},
      {"Solmarine of another technology group", [&] { technology("SOL", "eastern"); }},
      {"we of another technology group", [&] { technology("VAR", "steppe"); }},
      {"Solmarine controls 1 of the 8 provinces it owns",
       [] {
         CCountry& sol = *Country("SOL");
         sol.GetOwnedProvinces().RemoveAll();
         sol.GetControlledProvinces().RemoveAll();
         for (int i = 0; i < 8; ++i)
           sol.GetOwnedProvinces().Append(5);
         sol.GetControlledProvinces().Append(5);
       }},
      {"a revolution target elsewhere, we a monarchy", [] { State().SetRevolutionTarget(Tag("TIR"), false); }},
      {"a revolution target elsewhere, we a republic",
       [&] {
         State().SetRevolutionTarget(Tag("TIR"), false);
         republic();
       }},
      {"Solmarine the revolution target", [] { State().SetRevolutionTarget(Tag("SOL"), false); }},
      {"war exhaustion above 0.1", [] { Country("VAR")->AddWarExhaustion(CFixedPoint(1)); }},
      {"stability -1 against a super bad boy", [] { SetStability("VAR", -1); MakeSuperBadboy("SOL"); }},
      {"at aggressiveness 2", [] { SetAggressiveness(2); }},
  };
  int ruledOut = 0;
  int weighed = 0;
  for (SCase const& c : cases)
  {
    Restart();
    Relation("VAR", "SOL").SetPermanentCasusBelli(true);
    c.change();
    CAIForeignMinister& minister = Foreign("VAR");
    for (char const* target : {"OSS", "KEL", "TIR", "SOL"})
    {
      bool const cheaply = minister.WarRuledOutCheaply(Tag(target));
      Opponent("VAR").AccessRandom().Seed(7);
      float const quick = minister.EvaluateWar(Tag(target));
      int const quickDraw = CQRVAI::Rand();
      Opponent("VAR").AccessRandom().Seed(7);
      char const* failed = nullptr;
      float const plain = minister.EvaluateWar(Tag(target), &failed);
      int const plainDraw = CQRVAI::Rand();
      EXPECT_EQ(quick, plain) << c.name << ", " << target << ": " << (failed != nullptr ? failed : "weighed");
      EXPECT_EQ(quickDraw, plainDraw) << c.name << ", " << target;
      if (cheaply)
      {
        EXPECT_NE(failed, nullptr) << c.name << ", " << target << ": ruled out but weighed";
      }
      ruledOut += cheaply ? 1 : 0;
      weighed += failed == nullptr ? 1 : 0;
    }
  }
  EXPECT_GT(ruledOut, 0) << "no case takes the short way";
  EXPECT_GT(weighed, 0) << "no case is weighed";
}

TEST_F(Diplomacy, AWarTargetIsConsideredAsItsFullEvaluationDecides)
{
  struct SCase
  {
    char const* name;
    std::function<void()> change;
  };
  std::vector<SCase> const cases = {
      {"as the sample stands", [] {}},
      {"war exhaustion of exactly 0.1", [] { Country("VAR")->AddWarExhaustion(CFixedPoint(0.1)); }},
      {"war exhaustion above 0.1", [] { Country("VAR")->AddWarExhaustion(CFixedPoint(1)); }},
      {"stability -3", [] { SetStability("VAR", -3); }},
  };
  // The target, its value, the preparation and the next draw after considering Solvang, or
  // after choosing by its full evaluation.
  auto outcome = [this](SCase const& c, bool full) {
    Restart();
    Relation("VAR", "SOL").SetPermanentCasusBelli(true);
    c.change();
    CAIForeignMinister& minister = Foreign("VAR");
    King("VAR").PrepareWar(Tag("SOL"), 141.0f);
    minister.SetWarTarget(Tag("SOL"), 10.0f);
    Opponent("VAR").AccessRandom().Seed(7);
    if (full)
      minister.ChooseWarTarget(Tag("SOL"), minister.EvaluateWar(Tag("SOL")));
    else
      minister.ConsiderWarTarget(Tag("SOL"));
    return std::make_tuple(std::string(minister.GetWarTarget().GetTag()), minister.GetWarTargetValue(),
                           King("VAR").IsPreparingWarWith(Tag("SOL")), CQRVAI::Rand());
  };
  for (SCase const& c : cases)
    EXPECT_EQ(outcome(c, false), outcome(c, true)) << c.name;
}

TEST_F(Diplomacy, FaithHalvesOrDoublesTheDesire)
{
  Relation("VAR", "SOL").SetPermanentCasusBelli(true);
  CCountry& sol = *Country("SOL");
  sol.SetReligion(Religion("dawnfaith"), false);
  float const same = Foreign("VAR").GetWarDesire(Tag("SOL"));
  sol.SetReligion(Religion("duskfaith"), false);
  float const group = Foreign("VAR").GetWarDesire(Tag("SOL"));
  sol.SetReligion(Religion("starwatch"), false);
  float const other = Foreign("VAR").GetWarDesire(Tag("SOL"));
  ASSERT_GT(group, 0.0f);
  EXPECT_FLOAT_EQ(same, group * 0.5f) << "the same religion";
  EXPECT_FLOAT_EQ(other, group * 2.0f) << "a religion of another group";
}

TEST_F(Diplomacy, WarTargetChangesOnlyForMoreThanFortyMore)
{
  CAIForeignMinister& minister = Foreign("VAR");
  CAIKing& king = King("VAR");
  struct SCase
  {
    char const* name;
    float value;
    char const* target;
  };
  for (SCase const c : {SCase{"40 more than none", 40.0f, "---"}, SCase{"41 more than none", 41.0f, "SOL"}})
  {
    minister.SetWarTarget(CCountryTag(), 0.0f);
    minister.ChooseWarTarget(Tag("SOL"), c.value);
    EXPECT_STREQ(minister.GetWarTarget().GetTag(), c.target) << c.name;
  }
  for (SCase const c : {SCase{"40 more keeps the target", 140.0f, "TIR"}, SCase{"41 more switches", 141.0f, "SOL"}})
  {
    minister.SetWarTarget(Tag("TIR"), 100.0f);
    minister.ChooseWarTarget(Tag("SOL"), c.value);
    EXPECT_STREQ(minister.GetWarTarget().GetTag(), c.target) << c.name;
  }
  king.PrepareWar(Tag("SOL"), 141.0f);
  minister.ChooseWarTarget(Tag("SOL"), -1.0f);
  EXPECT_FALSE(king.IsPreparingWarWith(Tag("SOL"))) << "a war out of the question is no longer prepared";
  EXPECT_STREQ(minister.GetWarTarget().GetTag(), "---");
}

TEST_F(Diplomacy, ThePeaceTimeWalkPricesEveryMarriageThatCouldWinAndKeepsNoPowerPastItsEnd)
{
  CAIForeignMinister& minister = Foreign("VAR");
  CCountryTag const var = Tag("VAR");
  CCountryTag const oss = Tag("OSS");
  // OSS is the only country VAR knows.
  for (char const* other : {"SOL", "KEL", "TIR"})
    Country(other)->GetCapitalLocation()->SetDiscoveredBy(var, false);
  SetEnvoys("VAR", ENVOY_DIPLOMAT, CFixedPoint(3));
  CQRVDate const today = State().GetDate();
  CRoyalMarriageAction marriage(var, oss, today, true);
  ASSERT_TRUE(marriage.IsSelecable());
  float const value = static_cast<float>(100 - 25 * Country("VAR")->GetNumOfRoyalMarriages() -
                                         minister.GetSpamPenalty(oss) + marriage.GetAIAcceptance());
  struct SCase
  {
    char const* name;
    float before;  // the best proposal before the walk
    char const* best;
  };
  for (SCase const c : {SCase{"a marriage one above the best", value - 1.0f, "RM"},
                        SCase{"a marriage as good as the best", value, "WARN"},
                        SCase{"no marriage could beat the best", value + 100.0f, "WARN"}})
  {
    minister.ClearBestProposal();
    minister.Propose(new CSendWarningAction(var, oss, today), c.before);
    minister.GetBestPeaceProposal();
    ASSERT_NE(minister.GetBestProposal(), nullptr) << c.name;
    if (std::string(c.best) == "RM")
    {
      EXPECT_TRUE(minister.GetBestProposal()->GetTag() == CString("RM")) << c.name;
      EXPECT_GE(minister.GetBestValue(), value) << c.name;
    }
    else
    {
      EXPECT_EQ(minister.GetBestValue(), c.before) << c.name;
    }
  }
  minister.ClearBestProposal();

  // A walk that weighs a war on SOL reads the powers.
  Country("SOL")->GetCapitalLocation()->SetDiscoveredBy(var, true);
  Relation("VAR", "SOL").SetPermanentCasusBelli(true);
  Country("VAR")->CalcMaxManpower();
  CMonarch& ruler = *Country("VAR")->GetCurrentMonarch();
  ruler.SetMilitarySkill(1);
  float const weaker = minister.GetStrengthRatio(Tag("SOL"));
  minister.GetBestPeaceProposal();
  minister.ClearBestProposal();
  ruler.SetMilitarySkill(9);
  EXPECT_GT(minister.GetStrengthRatio(Tag("SOL")), weaker) << "the powers are read again after the walk";
}

// The walk prices an alliance before it makes and checks the action: it is proposed exactly when
// a selectable one beats the best proposal, as an action made and asked first would be.
TEST_F(Diplomacy, ThePeaceTimeWalkProposesAnAllianceExactlyWhenASelectableOneBeatsTheBest)
{
  CAIForeignMinister& minister = Foreign("VAR");
  CCountryTag const var = Tag("VAR");
  CCountryTag const oss = Tag("TIR");
  for (char const* other : {"SOL", "OSS", "KEL"})
    Country(other)->GetCapitalLocation()->SetDiscoveredBy(var, false);
  Country("TIR")->GetCapitalLocation()->SetDiscoveredBy(var, true);
  // An alliance is weighed only with a country VAR thinks no worse of than neutral.
  Relation("VAR", "TIR").SetValue(CFixedPoint(0));
  SetEnvoys("VAR", ENVOY_DIPLOMAT, CFixedPoint(3));
  // Married already: no marriage is offered beside the alliance.
  Bond<CRoyalMarriage>("VAR", "TIR");
  CQRVDate const today = State().GetDate();
  auto plain = [&] {
    CAllianceAction alliance(var, oss, today);
    int const acceptance = alliance.GetAIAcceptance();
    bool const offered = alliance.IsSelecable() && acceptance != 0;
    return std::make_pair(offered, static_cast<float>(200 - 50 * Country("VAR")->GetNumOfAllies() -
                                                      minister.GetSpamPenalty(oss) + acceptance));
  };
  struct SCase
  {
    char const* name;
    std::function<void()> change;
    float above;  // the best proposal before the walk, above the alliance's value
  };
  SCase const cases[] = {
      // Capitals on two continents: a computer country refuses an ally not its neighbour.
      {"apart, one below", [] {}, -1.0f},
      {"one continent, one below",
       [] {
         Country("TIR")->GetCapitalLocation()->SetContinent(Country("VAR")->GetCapitalLocation()->GetContinent());
       },
       -1.0f},
      {"as good as the alliance", [] {}, 0.0f},
      {"warm opinions, one below", [] { Relation("TIR", "VAR").SetValue(CFixedPoint(200)); }, -1.0f},
      {"warm opinions, as good", [] {}, 0.0f},
      {"a bare opinion, one below", [] { Relation("TIR", "VAR").SetValue(CFixedPoint(-101)); }, -1.0f},
      {"allied already", [] { Bond<CAlliance>("VAR", "TIR"); }, -1000.0f},
  };
  for (SCase const& c : cases)
  {
    c.change();
    auto const [offered, value] = plain();
    minister.ClearBestProposal();
    minister.Propose(new CSendWarningAction(var, oss, today), value + c.above);
    minister.GetBestPeaceProposal();
    ASSERT_NE(minister.GetBestProposal(), nullptr) << c.name;
    bool const allied = minister.GetBestProposal()->GetTag() == CString("ALLIANCE");
    EXPECT_EQ(allied, offered && c.above < 0.0f) << c.name;
    if (allied)
    {
      EXPECT_EQ(minister.GetBestValue(), value) << c.name;
    }
  }
  minister.ClearBestProposal();
}

// The walk skips an alliance or a trade agreement whose bound cannot beat the best proposal, so
// each bound must hold above the acceptance itself for every pair, whatever the opinions, bonds
// and threats (the kings weigh theirs over the days run at the end).
TEST_F(Diplomacy, TheAllianceAndTradeBoundsHoldAboveEveryAcceptance)
{
  char const* const tags[] = {"VAR", "OSS", "KEL", "TIR", "SOL"};
  auto check = [&](char const* when) {
    CQRVDate const today = State().GetDate();
    for (char const* actor : tags)
      for (char const* recipient : tags)
      {
        if (std::string(actor) == recipient)
          continue;
        CAllianceAction alliance(Tag(actor), Tag(recipient), today);
        CTradeAgreementAction trade(Tag(actor), Tag(recipient), today);
        EXPECT_GE(CAllianceAction::GetAIAcceptanceBound(Tag(actor), Tag(recipient)), alliance.GetAIAcceptance())
            << when << " " << actor << recipient;
        EXPECT_GE(CTradeAgreementAction::GetAIAcceptanceBound(Tag(actor), Tag(recipient)), trade.GetAIAcceptance())
            << when << " " << actor << recipient;
      }
  };
  auto opinions = [&](int value) {
    for (char const* a : tags)
      for (char const* b : tags)
        if (std::string(a) != b)
          Relation(a, b).SetValue(CFixedPoint(value));
  };
  check("as the sample starts");
  for (int opinion : {-200, -101, -100, -50, 0, 99, 150, 200})
  {
    opinions(opinion);
    check(("opinion " + std::to_string(opinion)).c_str());
  }
  Bond<CRoyalMarriage>("VAR", "SOL");
  Bond<CRoyalMarriage>("TIR", "OSS");
  Bond<CTradeAgreement>("SOL", "TIR");
  Bond<CTradeAgreement>("VAR", "KEL");
  Bond<CVassal>("SOL", "TIR");
  check("marriages, agreements and a vassal");
  Country("TIR")->SetReligion(Religion("starwatch"), false);
  check("another faith");
  m_pScope.reset();
  m_pGame->RunDays(90);
  m_pScope = std::make_unique<CAIRandomScope>(Opponent("VAR"));
  check("after 90 days of play");
}

TEST_F(Diplomacy, TickWithoutADiplomatSendsAndWeighsNothing)
{
  Relation("VAR", "SOL").SetPermanentCasusBelli(true);
  SetEnvoys("VAR", ENVOY_DIPLOMAT, CFixedPoint(0.999));
  CQRVAI::HoldOrders(true);
  Foreign("VAR").NotifyTick();
  EXPECT_EQ(CQRVAI::GetHeldOrders(), 0);
  EXPECT_STREQ(Foreign("VAR").GetWarTarget().GetTag(), "---");
  EXPECT_FALSE(King("VAR").IsPreparingWar());
  int const next = Foreign("VAR").GetTickCountdown();
  EXPECT_GE(next, 10);
  EXPECT_LE(next, 24);
}

std::vector<std::string> g_Posted;

void Note(CCommand const& command)
{
  auto const* order = dynamic_cast<CDiplomaticActionCommand const*>(&command);
  CDiplomaticAction* action = order != nullptr ? order->GetAction() : nullptr;
  g_Posted.push_back(action != nullptr ? std::string(action->GetTag().GetCharPtr()) + " " + action->GetRecipient().GetTag()
                                       : std::string("other"));
}

// The king prepares a war on Kelvar, on its island where no border needs manning (and whose
// capital the minister does not know, so it does not weigh that war again): the tick's one
// order attacks it, by claiming its throne (we are married into it and hold no claim) while
// more than two diplomats are in stock, else by declaring war; no proposal goes with it.
TEST_F(Diplomacy, TheTickAttacksTheKingsFirstTargetOnceTheGarrisonIsReady)
{
  struct SCase
  {
    CFixedPoint diplomats;
    char const* order;
  };
  for (SCase const c : {SCase{CFixedPoint(3), "CLAIM KEL"}, SCase{CFixedPoint(2), "WAR KEL"}})
  {
    Restart();
    Province(3)->SetDiscoveredBy(Tag("VAR"), false);
    King("VAR").PrepareWar(Tag("KEL"), 100.0f);
    SetEnvoys("VAR", ENVOY_DIPLOMAT, c.diplomats);
    g_Posted.clear();
    CAIAgent::SetOrderWatch(&Note);
    CQRVAI::HoldOrders(true);
    Foreign("VAR").NotifyTick();
    CQRVAI::HoldOrders(false);
    CQRVAI::DiscardHeldOrders();
    CAIAgent::SetOrderWatch(nullptr);
    EXPECT_EQ(g_Posted, std::vector<std::string>{c.order}) << c.diplomats.Get() << " diplomats";
    EXPECT_EQ(Foreign("VAR").GetBestProposal(), nullptr) << "nothing outlives the tick";
  }
}

TEST_F(Diplomacy, HumansCostEveryProposalForTwoYearsAfterADiplomat)
{
  CAIForeignMinister& minister = Foreign("VAR");
  CQRVDate const today = State().GetDate();
  EXPECT_EQ(minister.GetSpamPenalty(Tag("SOL")), 0) << "a computer country";
  Human("SOL");
  struct SCase
  {
    int monthsAgo;
    int penalty;
  };
  for (SCase const c : {SCase{0, 240}, SCase{1, 230}, SCase{23, 10}, SCase{24, 0}, SCase{100, 0}})
  {
    CQRVDate sent = today;
    sent.AddMonths(-c.monthsAgo);
    Relation("VAR", "SOL").SendDiplomat(sent);
    EXPECT_EQ(minister.GetSpamPenalty(Tag("SOL")), c.penalty) << c.monthsAgo << " months ago";
  }
}

// Proposals live only while they are the best of the tick.
class CCountedAction : public CTradeAgreementAction
{
public:
  explicit CCountedAction(int& alive) : CTradeAgreementAction(CCountryTag(), CCountryTag(), CQRVDate()), m_Alive(alive)
  {
    ++m_Alive;
  }
  ~CCountedAction() override { --m_Alive; }
  int& m_Alive;
};

TEST_F(Diplomacy, TheMinisterOwnsItsProposals)
{
  CAIForeignMinister& minister = Foreign("VAR");
  int alive = 0;
  minister.Propose(new CCountedAction(alive), 120.0f);
  CDiplomaticAction* first = minister.GetBestProposal();
  minister.Propose(new CCountedAction(alive), 120.0f);
  EXPECT_EQ(minister.GetBestProposal(), first) << "equal values keep the earlier";
  EXPECT_EQ(alive, 1) << "the one not kept is destroyed at once";
  minister.Propose(new CCountedAction(alive), 999.0f);
  EXPECT_NE(minister.GetBestProposal(), first);
  EXPECT_EQ(alive, 1) << "a replaced best is destroyed";
  EXPECT_EQ(minister.GetBestValue(), 999.0f);
  minister.ClearBestProposal();
  EXPECT_EQ(alive, 0);
}

TEST_F(Diplomacy, PercOccupiedRoundsHalvesToEven)
{
  CCountry& var = *Country("VAR");
  EXPECT_EQ(CAIForeignMinister::PercOccupied(*Country("TIR")), 0);
  // Vardemark owns 1 and 6; one of two occupied is 50 %; no provinces is 0.
  Give(6, "VAR", "SOL");
  EXPECT_EQ(CAIForeignMinister::PercOccupied(var), 50);
  // 1 of 8 is 12.5 %: to the even 12.
  for (int id : {2, 3, 4, 5})
    Give(id, "VAR", "VAR");
  var.GetOwnedProvinces().Append(1);
  var.GetOwnedProvinces().Append(2);
  ASSERT_EQ(var.GetOwnedProvinces().GetSize(), 8);
  EXPECT_EQ(CAIForeignMinister::PercOccupied(var), 12);
  var.GetOwnedProvinces().RemoveAll();
  EXPECT_EQ(CAIForeignMinister::PercOccupied(var), 0);
}

// Vardemark has lost a war on Solmarine, which holds Vardemark's core Eastmarch and owns a
// province that is a Vardemark core.
TEST_F(Diplomacy, SuingForPeaceSpendsTheBudgetOnClaimsProvincesThenGold)
{
  auto setUp = [this](bool occupied) {
    Restart();
    Give(6, "VAR", occupied ? "SOL" : "VAR");
    Give(4, "SOL", "SOL");
    Province(4)->AddAsCore(Tag("VAR"), false);
    StartWar("SOL", "VAR");
    Country("VAR")->ChangeTreasury(CFixedPoint(1000) - Country("VAR")->GetTreasury());
  };
  setUp(false);
  CPeaceOffer offer = Foreign("VAR").SurrenderTerms(Tag("SOL"), -30);
  EXPECT_FALSE(offer.IsDemanding());
  ASSERT_EQ(offer.GetCoreClaims().GetSize(), 1) << "budget 6: our claim renounced first";
  EXPECT_EQ(offer.GetCoreClaims().GetHeadData()->GetID(), 4);
  EXPECT_TRUE(offer.GetProvinces().IsEmpty()) << "ceding needs a budget above 10";

  Province(4)->RemoveAsCore(Tag("VAR"), false);
  offer = Foreign("VAR").SurrenderTerms(Tag("SOL"), -30);
  EXPECT_TRUE(offer.GetCoreClaims().IsEmpty());
  EXPECT_EQ(offer.GetGold(), 150) << "without claims, 25 gold a point";
  Country("VAR")->ChangeTreasury(CFixedPoint(99.5) - Country("VAR")->GetTreasury());
  EXPECT_EQ(Foreign("VAR").SurrenderTerms(Tag("SOL"), -30).GetGold(), 99) << "at most the treasury, truncated";

  // Half of our provinces occupied: budget 18, the claim then the occupied province.
  setUp(true);
  offer = Foreign("VAR").SurrenderTerms(Tag("SOL"), -30);
  EXPECT_EQ(offer.GetCoreClaims().GetSize(), 1);
  ASSERT_EQ(offer.GetProvinces().GetSize(), 1);
  EXPECT_EQ(offer.GetProvinces().GetHeadData()->GetID(), 6);
}

// The terms on one line: provinces taken, claims renounced, vassalage, gold.
std::string Describe(CPeaceOffer const& offer)
{
  std::string text;
  for (CProvince const* province : offer.GetProvinces())
    text += " take " + std::to_string(province->GetID());
  for (CProvince const* province : offer.GetCoreClaims())
    text += " claim " + std::to_string(province->GetID());
  if (offer.GetBecomeVassal())
    text += " vassal";
  if (offer.GetGold() > 0)
    text += " gold " + std::to_string(offer.GetGold());
  return text;
}

// Vardemark has won against Kelvar, which owns Eastmarch (held by Vardemark) beside its
// capital; a demand takes what the budget of score + 20 pays for, never the capital.
TEST_F(Diplomacy, DemandsTakeClaimsAndVassalageBeforeProvincesWhenBothAreInTheEmpire)
{
  auto demand = [this](bool kelvarInEmpire, int score) {
    Restart();
    Give(6, "KEL", "VAR");
    if (!kelvarInEmpire)
      State().GetEmpire().RemoveMemberProvince(Province(3));
    StartWar("VAR", "KEL");
    CPeaceOffer const offer = Foreign("VAR").DemandTerms(Tag("KEL"), score);
    EXPECT_TRUE(offer.IsDemanding());
    EXPECT_FALSE(offer.GetProvinces().Contains(Province(3))) << "never the enemy's capital";
    EXPECT_EQ(Province(6)->GetWarValue(), 4) << "taking Eastmarch costs 8";
    EXPECT_EQ(offer.GetVassalCost(Tag("KEL")), 24);
    return Describe(offer);
  };
  // Score 4, budget 24; the emperor asks for Kelvar's whole treasury (49) first.
  EXPECT_EQ(demand(true, 4), " vassal gold 49") << "inside the empire vassalage comes first and uses the budget up";
  EXPECT_EQ(demand(false, 4), " take 6 gold 49") << "outside, the conquest first leaves too little for vassalage";
  EXPECT_EQ(demand(true, 40), " take 6 vassal gold 49") << "a budget of 60 pays for both";
}

TEST_F(Diplomacy, AVassalInItsOverlordsWarMakesNoPeaceOfItsOwn)
{
  // Kelvar (Ossmeria's vassal) holds nothing of its own: Vardemark occupies it whole, so alone
  // it would be annexed.
  Give(3, "KEL", "VAR");
  CWar* war = StartWar("VAR", "OSS");
  war->AddDefender(Tag("KEL"), false, false);
  Country("KEL")->UpdateWarStatus();
  SetEnvoys("VAR", ENVOY_DIPLOMAT, CFixedPoint(5));
  CAIForeignMinister& minister = Foreign("VAR");
  minister.ClearBestProposal();
  minister.GetBestWarProposal();
  auto* peace = dynamic_cast<CRequestPeaceAction*>(minister.GetBestProposal());
  EXPECT_TRUE(peace == nullptr || !(peace->GetRecipient() == Tag("KEL"))) << "only the overlord makes peace";
  minister.ClearBestProposal();
  minister.ConsiderPeace(Tag("KEL"));
  peace = dynamic_cast<CRequestPeaceAction*>(minister.GetBestProposal());
  ASSERT_NE(peace, nullptr) << "asked directly, the annexation is still there";
  EXPECT_TRUE(peace->GetPeaceTerms().IsAnnex());
  EXPECT_EQ(minister.GetBestValue(), 99999.0f);
  minister.ClearBestProposal();
}

// Tirenza (in 4) spies only on its own continent, where Solmarine (in 5, in union under
// Tirenza) lies and Vardemark's capital does not.
TEST_F(Diplomacy, SpiesGoOnlyAgainstEnemiesOnTheirContinent)
{
  CAISpyMinister& spy = Spy("TIR");
  EXPECT_FALSE(spy.IsTarget(Tag("SOL"))) << "no reason to hurt it";
  Relation("TIR", "SOL").SetValue(CFixedPoint(-101));
  Relation("TIR", "VAR").SetValue(CFixedPoint(-150));
  Give(6, "VAR", "VAR");
  EXPECT_TRUE(spy.IsTarget(Tag("SOL"))) << "an opinion below -100 of a neighbour";
  EXPECT_FALSE(spy.IsTarget(Tag("VAR"))) << "a capital on another continent";
  EXPECT_FALSE(Spy("SOL").IsTarget(Tag("TIR"))) << "never our overlord";
  StartWar("TIR", "KEL");
  EXPECT_FALSE(spy.IsTarget(Tag("SOL"))) << "at war, only countries at war with us";
  StartWar("TIR", "SOL");
  EXPECT_TRUE(spy.IsTarget(Tag("SOL")));

  struct SCase
  {
    int badboy;
    int opinion;
    int noise;
  };
  for (SCase const c : {SCase{0, 0, 100}, SCase{3, -20, 135}, SCase{0, 150, 1}, SCase{0, 100, 1}})
  {
    Country("SOL")->SetBadboy(CFixedPoint(c.badboy));
    Relation("TIR", "SOL").SetValue(CFixedPoint(c.opinion));
    EXPECT_EQ(spy.GetNoise(Tag("SOL")), c.noise) << "badboy " << c.badboy << " opinion " << c.opinion;
  }
}

// Vardemark, made pagan, spies on Kelvar, on which the king prepares a war.
TEST_F(Diplomacy, APaganSpiesOnlyInPaganProvinces)
{
  Country("VAR")->SetReligion(Religion("starwatch"), false);
  King("VAR").PrepareWar(Tag("KEL"), 100.0f);
  FundSpies();
  ASSERT_GT(Country("VAR")->GetDirectTaxes(), CFixedPoint(80));
  ASSERT_TRUE(Spy("VAR").IsTarget(Tag("KEL")));
  CSpyAction* action = nullptr;
  CProvince* province = nullptr;
  float score = 0.0f;
  Spy("VAR").ChooseAction(action, province, score);
  EXPECT_EQ(province, nullptr) << "Kelvar is of the dawn faith";
  Province(3)->SetReligion(Religion("starwatch"), false);
  Spy("VAR").ChooseAction(action, province, score);
  ASSERT_NE(province, nullptr);
  EXPECT_EQ(province->GetID(), 3);
  // The tick draws its next countdown, then chooses as above: the same seed, the same choice.
  Opponent("VAR").AccessRandom().Seed(99);
  CQRVAI::Rand();
  Spy("VAR").ChooseAction(action, province, score);
  ASSERT_NE(action, nullptr);
  Opponent("VAR").AccessRandom().Seed(99);
  CQRVAI::HoldOrders(true);
  Spy("VAR").NotifyTick();
  EXPECT_EQ(CQRVAI::GetHeldOrders(), 1) << "one spy sent";
  EXPECT_EQ(King("VAR").GetSpendableMoney(), 10000.0f - static_cast<float>(action->GetCost(Tag("VAR"))))
      << "paid from the spendable money";
}

// Kelvar, alone on its island, borders nobody: only a war or the king's preparation makes it a
// target, and the walk over the countries must still reach it then. Opinion alone never does.
TEST_F(Diplomacy, ATargetBeyondTheBordersIsWeighedOnlyForAWarOrItsPreparation)
{
  enum class EReason
  {
    NONE,
    HATRED,
    PREPARATION,
    WAR
  };
  struct SCase
  {
    EReason reason;
    bool target;
  };
  for (SCase const c : {SCase{EReason::NONE, false}, SCase{EReason::HATRED, false}, SCase{EReason::PREPARATION, true},
                        SCase{EReason::WAR, true}})
  {
    Restart();
    ASSERT_FALSE(Country("VAR")->IsNeighbour(Tag("KEL")));
    FundSpies();
    switch (c.reason)
    {
    case EReason::NONE: break;
    case EReason::HATRED: Relation("VAR", "KEL").SetValue(CFixedPoint(-200)); break;
    case EReason::PREPARATION: King("VAR").PrepareWar(Tag("KEL"), 100.0f); break;
    case EReason::WAR: StartWar("VAR", "KEL"); break;
    }
    int const reason = static_cast<int>(c.reason);
    ASSERT_EQ(Spy("VAR").IsTarget(Tag("KEL")), c.target) << "reason " << reason;
    CSpyAction* action = nullptr;
    CProvince* province = nullptr;
    float score = 0.0f;
    Spy("VAR").ChooseAction(action, province, score);
    if (!c.target)
      continue;
    ASSERT_NE(province, nullptr) << "reason " << reason;
    EXPECT_EQ(province->GetController(), Tag("KEL")) << "reason " << reason;
  }
}

// Ossmeria borders Vardemark, its ally, which neither fights nor prepares war on it: the
// choice reads the neighbour's relation cell and controller before its status, and after every
// change must still spy exactly where the full test finds a target.
TEST_F(Diplomacy, ANeighbourIsSpiedOnWhileHatedOrABadboyPlayerAndNeverWhileAllied)
{
  ASSERT_TRUE(Country("VAR")->IsNeighbour(Tag("OSS")));
  ASSERT_TRUE(Relation("VAR", "OSS").HasAlliance());
  FundSpies();
  CAlliance* alliance = Relation("VAR", "OSS").GetAlliance();
  struct SStep
  {
    char const* change;
    std::function<void()> apply;
    bool target;
  };
  std::vector<SStep> const steps = {
      {"allied", [] {}, false},
      {"hated while allied", [] { Relation("VAR", "OSS").SetValue(CFixedPoint(-150)); }, false},
      {"no longer allied", [] { Relation("VAR", "OSS").SetAlliance(nullptr); }, true},
      {"an opinion of -100", [] { Relation("VAR", "OSS").SetValue(CFixedPoint(-100)); }, false},
      {"an opinion of -101", [] { Relation("VAR", "OSS").SetValue(CFixedPoint(-101)); }, true},
      {"liked", [] { Relation("VAR", "OSS").SetValue(CFixedPoint(0)); }, false},
      {"a player above the limit", [] { MakeSuperBadboy("OSS"); }, true},
      {"allied again", [alliance] { Relation("VAR", "OSS").SetAlliance(alliance); }, false},
      {"a computer again, no longer allied",
       [] {
         State().SetController(Tag("OSS"), CGameState::CONTROLLER_AI);
         Relation("VAR", "OSS").SetAlliance(nullptr);
       },
       false},
  };
  CCountryDataBase const* countries = CCountryDataBase::AccessInstance();
  for (SStep const& step : steps)
  {
    step.apply();
    ASSERT_EQ(Spy("VAR").IsTarget(Tag("OSS")), step.target) << step.change;
    bool anyTarget = false;
    for (int index = 1; index < countries->GetNumberOfCountries(); ++index)
      anyTarget = anyTarget || Spy("VAR").IsTarget(countries->IDToTag(index));
    CSpyAction* action = nullptr;
    CProvince* province = nullptr;
    float score = 0.0f;
    Spy("VAR").ChooseAction(action, province, score);
    ASSERT_EQ(province != nullptr, anyTarget) << step.change;
    ASSERT_EQ(anyTarget, step.target) << step.change << ": Ossmeria the only one";
    if (province != nullptr)
    {
      EXPECT_EQ(province->GetController(), Tag("OSS")) << step.change;
    }
  }
  Relation("VAR", "OSS").SetAlliance(alliance);
}

// The spy minister's choice against the plain walk: every country index in order, the full
// target test, and each affordable action scored in every province with the tick's draws.
// Solmarine's capital is moved onto Vardemark's continent, so that a hated Solmarine (a
// neighbour, listed with the borders) and a Kelvar the king prepares war on or fights (listed
// after them, at a lower index) are both targets, and the draws go to them in index order.
TEST_F(Diplomacy, TheSpyChoiceIsThePlainWalkOverEveryCountryInIndexOrder)
{
  struct SChoice
  {
    CSpyAction* action = nullptr;
    CProvince* province = nullptr;
    float score = 0.0f;
    int targets = 0;
  };
  auto plain = [] {
    SChoice best;
    CCountry* us = Country("VAR");
    CAISpyMinister& spy = Spy("VAR");
    CCountryDataBase const* countries = CCountryDataBase::AccessInstance();
    float const budget = 2.0f * us->GetDirectTaxes().Get();
    for (int index = 1; index < countries->GetNumberOfCountries(); ++index)
    {
      CCountryTag const tag = countries->IDToTag(index);
      if (!spy.IsTarget(tag))
        continue;
      ++best.targets;
      CCountry* them = tag.GetCountry();
      int const noise = spy.GetNoise(tag);
      for (CSpyAction* candidate : CSpyActionDataBase::AccessInstance()->GetSpyActions())
      {
        float const cost = static_cast<float>(candidate->GetCost(Tag("VAR")));
        if (cost > budget || cost > King("VAR").GetSpendableMoney())
          continue;
        std::vector<int> ids;
        if (!candidate->IsOnlyInCapital())
          for (int id : them->GetOwnedProvinces())
            ids.push_back(id);
        else if (them->GetCapital() > 0)
          ids.push_back(them->GetCapital());
        for (int id : ids)
        {
          CProvince* target = Province(id);
          if (target == nullptr || target->GetController() != tag || !target->IsDiscovered(Tag("VAR")) ||
              !us->CanSendSpy(candidate, target) || !candidate->GoodForAI(Tag("VAR"), *target))
            continue;
          float const score = target->GetBaseTax().Get() +
                              static_cast<float>(CQRVAI::Rand() % noise + candidate->GetSuccessChance(Tag("VAR"), *target));
          if (score > best.score)
            best = {candidate, target, score, best.targets};
        }
      }
    }
    return best;
  };
  FundSpies();
  Give(6, "VAR", "VAR");
  Country("VAR")->RefreshKnowledge();
  ASSERT_TRUE(Country("VAR")->IsNeighbour(Tag("SOL")));
  ASSERT_FALSE(Country("VAR")->IsNeighbour(Tag("KEL")));
  ASSERT_LT(Tag("KEL").GetIndex(), Tag("SOL").GetIndex());
  Province(5)->SetContinent(Province(1)->GetContinent());
  struct SStep
  {
    char const* change;
    std::function<void()> apply;
    int targets;
  };
  std::vector<SStep> const steps = {
      {"nobody to hurt", [] {}, 0},
      {"Solmarine hated", [] { Relation("VAR", "SOL").SetValue(CFixedPoint(-150)); }, 1},
      {"war prepared on Kelvar", [] { King("VAR").PrepareWar(Tag("KEL"), 100.0f); }, 2},
      {"Ossmeria no longer allied and hated",
       [] {
         Relation("VAR", "OSS").SetAlliance(nullptr);
         Relation("VAR", "OSS").SetValue(CFixedPoint(-150));
       },
       3},
      {"at war with Kelvar alone", [] { StartWar("VAR", "KEL"); }, 1},
      {"at war with Solmarine too", [] { StartWar("VAR", "SOL"); }, 2},
  };
  for (SStep const& step : steps)
  {
    step.apply();
    for (unsigned seed : {7u, 12345u, 99u})
    {
      Opponent("VAR").AccessRandom().Seed(seed);
      SChoice const expected = plain();
      ASSERT_EQ(expected.targets, step.targets) << step.change;
      Opponent("VAR").AccessRandom().Seed(seed);
      SChoice chosen;
      Spy("VAR").ChooseAction(chosen.action, chosen.province, chosen.score);
      EXPECT_EQ(chosen.action, expected.action) << step.change << ", seed " << seed;
      EXPECT_EQ(chosen.province, expected.province) << step.change << ", seed " << seed;
      EXPECT_EQ(chosen.score, expected.score) << step.change << ", seed " << seed;
      int const next = CQRVAI::Rand();
      Opponent("VAR").AccessRandom().Seed(seed);
      plain();
      EXPECT_EQ(CQRVAI::Rand(), next) << step.change << ", seed " << seed << ": as many draws";
    }
  }
}
} // namespace

// Vardemark fights Tirenza, which its armies reach only through Solmarine, and asks nothing of
// the war's trade (it embargoes Tirenza already). The war has been quiet for 30 months and
// Vardemark, worn out (war exhaustion 60), offers white peace: that offer, not Solmarine's
// passage (worth far more points), is the tick's one diplomat, and Tirenza takes it.
TEST_F(Diplomacy, AQuietWarIsOfferedPeaceBeforePassageIsAskedAndEnds)
{
  auto setUp = [this](bool fresh) {
    Restart();
    CWar* war = new CWar();
    war->SetName("War");
    State().GetCurrentWars().Append(war);
    // A recorded start is today's: too young a war for an even score to bring an offer.
    war->AddAttacker(Tag("VAR"), fresh, false);
    war->AddDefender(Tag("TIR"), fresh, false);
    Country("VAR")->UpdateWarStatus();
    Country("TIR")->UpdateWarStatus();
    // Quiet for 30 months: well short of the three years that end a war by themselves.
    CQRVDate quiet = State().GetDate();
    quiet -= 900LL * CQRVDate::nMySecondsInDay;
    war->SetLastAction(quiet);
    Relation("VAR", "TIR").SetEmbargoing(true);
    Country("VAR")->ChangeRelation(Tag("SOL"), CFixedPoint(150));
    Country("VAR")->AddWarExhaustion(CFixedPoint(60));
    ASSERT_LE(Country("VAR")->CalcCapacityForWar(), 50) << "an even score with this capacity is a white peace";
    SetEnvoys("VAR", ENVOY_DIPLOMAT, CFixedPoint(5));
    Foreign("VAR").RebuildAccessNeeded();
    ASSERT_EQ(Foreign("VAR").GetAccessNeeded().GetSize(), 1);
    ASSERT_STREQ(Foreign("VAR").GetAccessNeeded().GetHeadData().GetTag(), "SOL");
  };
  auto best = [this]() {
    CAIForeignMinister& minister = Foreign("VAR");
    minister.ClearBestProposal();
    minister.GetBestWarProposal();
    CDiplomaticAction const* action = minister.GetBestProposal();
    std::string const text = action != nullptr ? std::string(action->GetTag().GetCharPtr()) + " " +
                                                     action->GetRecipient().GetTag()
                                               : std::string("none");
    float const value = minister.GetBestValue();
    minister.ClearBestProposal();
    return std::make_pair(text, value);
  };

  setUp(true);
  auto const passage = best();
  EXPECT_EQ(passage.first, "MILACC SOL") << "no peace to offer yet: the passage is asked";
  EXPECT_GT(passage.second, 100.0f);
  // Each tick finds the needs anew, and the walk asks what the last rebuild found: the
  // passage granted, then taken back.
  Relation("VAR", "SOL").SetMilitaryAccess(true);
  Foreign("VAR").RebuildAccessNeeded();
  EXPECT_TRUE(Foreign("VAR").GetAccessNeeded().IsEmpty());
  EXPECT_NE(best().first, "MILACC SOL");
  Relation("VAR", "SOL").SetMilitaryAccess(false);
  EXPECT_NE(best().first, "MILACC SOL") << "not asked again before the needs are found";
  Foreign("VAR").RebuildAccessNeeded();
  EXPECT_EQ(best(), passage);

  setUp(false);
  EXPECT_EQ(best(), std::make_pair(std::string("PEACE TIR"), 51.0f)) << "Tirenza's one province + 50";

  // The tick sends the offer; Tirenza's opponent answers it on its day and the war is over.
  int const ended = COpponentStats::Access().warsEnded;
  g_Posted.clear();
  CAIAgent::SetOrderWatch(&Note);
  Foreign("VAR").NotifyTick();
  CAIAgent::SetOrderWatch(nullptr);
  EXPECT_EQ(g_Posted, std::vector<std::string>{"PEACE TIR"});
  m_pScope.reset();
  // The diplomat travels first; the answer follows on the recipient's day.
  for (int day = 0; day < 60 && Relation("VAR", "TIR").GetWar() != nullptr; ++day)
    m_pGame->RunDays(1);
  EXPECT_EQ(Relation("VAR", "TIR").GetWar(), nullptr) << "the white peace was accepted";
  EXPECT_EQ(COpponentStats::Access().warsEnded, ended + 1);
}
