// The computer opponent's own steps on the sample world: which countries step, the answers to
// requests by the opponent's own draws, maintenance and war taxes, the investment sliders, the
// money kept back for a court, the king's manpower requests, old ships and mercenaries at
// peace, the pairing of leaders with units, the ideas of a portless country and the policies
// of a month that changes the government. Orders are counted by holding them, as the game state does for a split day, and
// executed by the session where their effect is checked.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/foundation/random.h"
#include "engine/session/session.h"
#include "game/ai/aiking.h"
#include "game/ai/aiplan.h"
#include "game/country/country.h"
#include "game/country/countrydatabase.h"
#include "game/country/distributionsetting.h"
#include "game/country/leader.h"
#include "game/country/policy.h"
#include "game/diplomacy/diplomaticaction.h"
#include "game/diplomacy/war.h"
#include "game/map/province.h"
#include "game/military/subunit.h"
#include "game/military/unit.h"
#include "game/rules/advisor.h"
#include "game/rules/advisortype.h"
#include "game/rules/government.h"
#include "game/rules/ideas.h"
#include "game/rules/modifiervaluation.h"
#include "game/rules/subunitdefinition.h"
#include "game/state/gamestate.h"
#include "game/state/opponentstats.h"
#include "game/state/qrvai.h"
#include "tests/engine/foundation/scriptfixture.h"
#include "tools/headless/headlessgame.h"

namespace
{
// A request whose acceptance the test sets; the answer it was given is kept when the opponent
// copies it into its command.
class CFixedRequest : public CDiplomaticAction
{
public:
  CFixedRequest(CCountryTag const& actor, CCountryTag const& recipient, int acceptance, bool needsAnswer,
                std::vector<int>& answers)
      : CDiplomaticAction(actor, recipient, CCurrentGameState::AccessInstance().GetDate(), REQUEST, true),
        m_nAcceptance(acceptance), m_bNeedsAnswer(needsAnswer), m_Answers(answers)
  {
  }
  void Execute() override {}
  bool IsValid() override { return true; }
  int GetToken() const override { return 0; }
  CDiplomaticAction* Clone() const override
  {
    m_Answers.push_back(GetType());
    return new CFixedRequest(*this);
  }
  int GetAIAcceptance() override { return m_nAcceptance; }
  bool RequireAcceptance() const override { return m_bNeedsAnswer; }
  CString GetTag() const override { return "TEST"; }

private:
  CFixedRequest(CFixedRequest const&) = default;
  int m_nAcceptance;
  bool m_bNeedsAnswer;
  std::vector<int>& m_Answers;
};

class CTestPlan : public CAIPlan
{
public:
  using CAIPlan::CAIPlan;
  int GetPlanType() const override { return 0; }
};

// A seed whose first 31-bit draw is `draw` mod 100.
unsigned int SeedDrawing(int draw)
{
  for (unsigned int seed = 1;; ++seed)
  {
    CSimpleRandom random;
    random.Seed(seed);
    if (random.GetInteger31() % 100 == draw)
      return seed;
  }
}

class Opponents : public ::testing::Test
{
protected:
  void SetUp() override
  {
    SHeadlessOptions options;
    options.dataFolder = PROJECT_SOURCE_DIR "/data";
    m_pGame = std::make_unique<CHeadlessGame>(options);
    ASSERT_TRUE(m_pGame->Start()) << m_pGame->Error();
  }
  void TearDown() override
  {
    CQRVAI::HoldOrders(false);
    CQRVAI::DiscardHeldOrders();
    m_pGame.reset();
  }

  static CCurrentGameState& State() { return CCurrentGameState::AccessInstance(); }
  static CCountryTag Tag(char const* letters) { return CCountryDataBase::AccessInstance()->GetTag(letters); }
  static CCountry* Country(char const* letters) { return Tag(letters).GetCountry(); }
  static CQRVAI* Opponent(char const* letters) { return Country(letters)->GetAI(); }
  // A computer country that owns land, or null.
  static CCountry* LandedCountry(bool withPort)
  {
    for (int index = 1; index < State().GetMaxNumberOfCountries(); ++index)
      if (CCountry* country = State().GetCountryAt(index);
          country != nullptr && country->GetAI() != nullptr && !country->GetOwnedProvinces().IsEmpty() &&
          country->GetTag().IsReal() && (country->GetNumOfPorts() > 0) == withPort)
        return country;
    return nullptr;
  }
  // The orders a step posts, counted and dropped.
  template <class Step>
  static int OrdersOf(Step step)
  {
    CQRVAI::HoldOrders(true);
    step();
    CQRVAI::HoldOrders(false);
    int const posted = CQRVAI::GetHeldOrders();
    CQRVAI::DiscardHeldOrders();
    return posted;
  }
  // The orders posted so far, executed.
  void Run() { m_pGame->GetSession()->Update(); }
  // The first regiment or ship design of the database.
  static CSubUnitDefinition const* FirstDesign(bool ship)
  {
    for (CSubUnitDefinition const* type : CSubUnitDataBase::AccessInstance()->GetSubUnits())
      if (ship ? type->IsShip() : type->IsRegiment())
        return type;
    return nullptr;
  }
  // `count` new sub-units of the design, raised at `home`, added to the unit.
  static void AddSubUnits(CUnit& unit, CSubUnitDefinition const* type, int count, CProvince* home, bool mercenary)
  {
    for (int i = 0; i < count; ++i)
    {
      CSubUnit* subUnit = type->IsRegiment() ? static_cast<CSubUnit*>(new CRegiment()) : new CShip();
      subUnit->Create(CUnit::GetNextID(), "");
      subUnit->SetSubUnitType(type);
      subUnit->SetHome(home);
      subUnit->SetMercenary(mercenary);
      unit.AddSubUnit(subUnit);
    }
  }
  static CWar* StartWar(CCountry& a, CCountry& b)
  {
    CWar* war = new CWar();
    war->SetName("War");
    State().GetCurrentWars().Append(war);
    war->AddAttacker(a.GetTag(), false, false);
    war->AddDefender(b.GetTag(), false, false);
    a.UpdateWarStatus();
    b.UpdateWarStatus();
    return war;
  }

  std::unique_ptr<CHeadlessGame> m_pGame;
};
} // namespace

TEST_F(Opponents, OnlyLandedRealCountriesTakeTheDailyStepWhileThePiratesStillPlanMonthly)
{
  CCountry* landed = LandedCountry(true);
  ASSERT_NE(landed, nullptr);
  CCountry* pirates = Country("PIR");
  ASSERT_NE(pirates, nullptr);
  ASSERT_NE(pirates->GetAI(), nullptr);
  CAIKing* king = pirates->GetAI()->GetKing();
  // Landless: nothing at all.
  king->SetSpendableMoney(12345.0f);
  pirates->GetAI()->DailyUpdate();
  pirates->GetAI()->MonthlyUpdate();
  EXPECT_EQ(king->GetSpendableMoney(), 12345.0f);
  // With land: no daily step for a pseudo country, but its monthly planning runs.
  int const id = landed->GetOwnedProvinces().GetHeadData();
  pirates->AddOwnedProvince(id);
  pirates->GetAI()->DailyUpdate();
  EXPECT_EQ(king->GetSpendableMoney(), 12345.0f);
  pirates->GetAI()->MonthlyUpdate();
  EXPECT_NE(king->GetSpendableMoney(), 12345.0f);
  pirates->RemoveOwnedProvince(id);
  // A real landed country's day sets its money.
  CAIKing* own = landed->GetAI()->GetKing();
  own->SetSpendableMoney(12345.0f);
  landed->GetAI()->DailyUpdate();
  EXPECT_NE(own->GetSpendableMoney(), 12345.0f);
}

TEST_F(Opponents, RequestsAreAnsweredByTheOpponentsOwnDrawAndTheListIsEmptied)
{
  CCountry* recipient = LandedCountry(true);
  ASSERT_NE(recipient, nullptr);
  CCountryTag const actor = Tag("PIR");
  struct SCase
  {
    int acceptance;
    bool needsAnswer;
    int type;  // as it arrives
    int draw;
    std::vector<int> answers;
  };
  std::vector<SCase> const cases = {
      {100, true, CDiplomaticAction::DECLINED, 0, {}},   // already answered: dropped unanswered
      {100, false, CDiplomaticAction::REQUEST, 0, {}},   // needs no answer: dropped
      {0, true, CDiplomaticAction::REQUEST, 0, {CDiplomaticAction::DECLINED}},
      {100, true, CDiplomaticAction::REQUEST, 99, {CDiplomaticAction::ACCEPTED}},
      {50, true, CDiplomaticAction::REQUEST, 49, {CDiplomaticAction::ACCEPTED}},
      {50, true, CDiplomaticAction::REQUEST, 50, {CDiplomaticAction::DECLINED}},
  };
  for (SCase const& c : cases)
  {
    std::vector<int> answers;
    auto* request = new CFixedRequest(actor, recipient->GetTag(), c.acceptance, c.needsAnswer, answers);
    request->SetType(c.type);
    recipient->AddIncommingAction(request);
    recipient->GetAI()->AccessRandom().Seed(SeedDrawing(c.draw));
    EXPECT_EQ(OrdersOf([&] { recipient->GetAI()->AnswerRequests(); }), static_cast<int>(c.answers.size()))
        << c.acceptance << " draw " << c.draw;
    EXPECT_EQ(answers, c.answers) << c.acceptance << " draw " << c.draw;
    EXPECT_TRUE(recipient->GetIncommingActions().IsEmpty());
  }
}

TEST_F(Opponents, MaintenanceFollowsWarAndWarTaxesWaitBelowOneHundred)
{
  CCountry* country = LandedCountry(true);
  CCountry* enemy = nullptr;
  for (int index = 1; index < State().GetMaxNumberOfCountries() && enemy == nullptr; ++index)
    if (CCountry* other = State().GetCountryAt(index);
        other != nullptr && other != country && other->GetTag().IsReal() && !other->GetOwnedProvinces().IsEmpty())
      enemy = other;
  ASSERT_NE(country, nullptr);
  ASSERT_NE(enemy, nullptr);
  CQRVAI* opponent = country->GetAI();
  struct SCase
  {
    float slider;
    bool war;
    int orders;
    float result;
  };
  // Land slider 0.5 at war: both to 1; 1 at peace: both to 0.25; 0.25 at peace: nothing.
  for (SCase const& c : {SCase{1.0f, false, 1, 0.25f}, SCase{0.25f, false, 0, 0.25f}, SCase{0.5f, true, 1, 1.0f},
                         SCase{1.0f, true, 0, 1.0f}})
  {
    if (c.war != country->IsAtWar())
    {
      if (c.war)
        StartWar(*country, *enemy);
      else
        ASSERT_FALSE(c.war) << "the cases go from peace to war once";
    }
    country->SetMaintenanceSlidersFromCommand(CFixedPoint(c.slider), CFixedPoint(c.slider));
    EXPECT_EQ(OrdersOf([&] { opponent->SetMaintenance(); }), c.orders) << c.slider << (c.war ? " war" : " peace");
    opponent->SetMaintenance();
    Run();
    EXPECT_EQ(country->GetLandMaintenanceSlider(), CFixedPoint(c.result)) << c.slider;
    EXPECT_EQ(country->GetNavalMaintenanceSlider(), CFixedPoint(c.result)) << c.slider;
  }
  ASSERT_TRUE(country->IsAtWar());
  ASSERT_TRUE(country->CanTakeWartaxes());
  country->ChangeTreasury(CFixedPoint(100) - country->GetTreasury());
  EXPECT_EQ(OrdersOf([&] { opponent->TakeWarTaxes(); }), 0) << "exactly 100 takes none";
  country->ChangeTreasury(CFixedPoint(-1));
  opponent->TakeWarTaxes();
  Run();
  EXPECT_TRUE(country->HasWartaxes());
}

TEST_F(Opponents, AboveTheReserveOneTechnologyTakesEveryShareAndASmallChangePostsNothing)
{
  CCountry* country = LandedCountry(true);
  ASSERT_NE(country, nullptr);
  CQRVAI* opponent = country->GetAI();
  country->ChangeTreasury(CFixedPoint(100000));
  opponent->SetSliders();
  Run();
  CArray<CDistributionSetting*> const& settings = country->GetDistribution();
  ASSERT_GT(settings.GetSize(), 2);
  EXPECT_EQ(settings[0]->GetValue(), CFixedPoint()) << "treasury";
  EXPECT_EQ(settings[1]->GetValue(), CFixedPoint()) << "stability";
  int whole = 0;
  for (int i = 2; i < settings.GetSize(); ++i)
    if (settings[i]->GetValue() == CFixedPoint(1))
      ++whole;
    else
      EXPECT_EQ(settings[i]->GetValue(), CFixedPoint()) << i;
  EXPECT_EQ(whole, 1);
  EXPECT_EQ(OrdersOf([&] { opponent->SetSliders(); }), 0) << "nothing changed";
  // A share 0.01 off is no change either; 0.011 is.
  settings[1]->SetValue(CFixedPoint::FromRaw(10));
  EXPECT_EQ(OrdersOf([&] { opponent->SetSliders(); }), 0);
  settings[1]->SetValue(CFixedPoint::FromRaw(11));
  EXPECT_EQ(OrdersOf([&] { opponent->SetSliders(); }), 1);
}

// A player's country pays its court every month and the computer's pays nothing: the money
// kept back for the rest of the year holds the court only for the former, at what each advisor
// costs that country.
TEST_F(Opponents, TheSpendableMoneyKeepsTheCourtBackOnlyForAPlayersCountry)
{
  CCountry* country = LandedCountry(true);
  ASSERT_NE(country, nullptr);
  CQRVAI* opponent = country->GetAI();
  std::vector<std::unique_ptr<CAdvisor>> court;
  for (int skill : {1, 3, 6})
  {
    court.push_back(std::make_unique<CAdvisor>());
    court.back()->SetType(CAdvisorTypeDataBase::AccessInstance()->GetAdvisorType(1));
    court.back()->SetSkill(skill);
    country->AddAdvisor(court.back().get());
  }
  country->ChangeTreasury(CFixedPoint(1000));
  opponent->DetermineSpendableMoney(false);
  float const computers = opponent->GetKing()->GetSpendableMoney();
  State().SetController(country->GetTag(), CGameState::CONTROLLER_LOCAL);
  float fees = 0.0f;
  for (CAdvisor const* advisor : country->GetCourt())
    if (advisor != nullptr && advisor->IsValid())
      fees += advisor->GetMonthlyCost(country->GetTag()).Get();
  ASSERT_GT(fees, 0.0f);
  opponent->DetermineSpendableMoney(false);
  int const months = 13 - State().GetDate().GetMonthOfYear();
  EXPECT_NEAR(computers - opponent->GetKing()->GetSpendableMoney(), static_cast<float>(months) * fees, 0.01f);
  for (auto const& advisor : court)
    country->RemoveAdvisor(advisor.get());
}

TEST_F(Opponents, AManpowerRequestTakesWhatThePoolHolds)
{
  CCountry* country = LandedCountry(true);
  ASSERT_NE(country, nullptr);
  CAIKing* king = country->GetAI()->GetKing();
  ASSERT_TRUE(king->IsStarted());
  country->SetManpower(CFixedPoint(6));
  king->AddManPower(5.0f);
  auto* plan = new CTestPlan(*king);
  plan->Create(*king);
  king->AddAgent(*plan);
  plan->Start();
  plan->SetValue(2.0f);
  king->RequestManPower(*plan, 8.0f);
  EXPECT_TRUE(king->IsHandlingDue(AI_RESOURCE_MANPOWER) == false) << "the pool cannot serve it whole";
  king->HandleRequest(AI_RESOURCE_MANPOWER);
  ASSERT_NE(plan->GetRequest(AI_RESOURCE_MANPOWER), nullptr);
  EXPECT_FLOAT_EQ(plan->GetRequest(AI_RESOURCE_MANPOWER)->GetValue(), 3.0f);
  EXPECT_FLOAT_EQ(king->GetManPower(), 0.0f);
  // The pool never grows past the country's manpower.
  king->AddManPower(10.0f);
  EXPECT_FLOAT_EQ(king->GetManPower(), 6.0f);
  // A plan that dies cancels its request; the next handling deletes it.
  plan->Cancel();
  EXPECT_EQ(plan->GetRequest(AI_RESOURCE_MANPOWER), nullptr);
  king->HandleRequest(AI_RESOURCE_MANPOWER);
  EXPECT_TRUE(king->GetRequests(AI_RESOURCE_MANPOWER).IsEmpty());
  king->DeleteKilledAgents();
}

TEST_F(Opponents, AtPeaceOneOldShipGoesAMonthAndEveryMercenaryAtOnce)
{
  CCountry* country = LandedCountry(true);
  ASSERT_NE(country, nullptr);
  CQRVAI* opponent = country->GetAI();
  CSubUnitDataBase* types = CSubUnitDataBase::AccessInstance();
  CSubUnitDefinition const* regimentType = FirstDesign(false);
  CSubUnitDefinition const* oldShip = FirstDesign(true);
  ASSERT_NE(regimentType, nullptr);
  ASSERT_NE(oldShip, nullptr);
  // A newer design of the same kind, preferred now.
  auto* newShip = new CSubUnitDefinition(CString("test_newer_ship"), types->GetNextIndex());
  types->AddSubUnit(newShip);
  {
    SScriptInput input(std::string("type = ") + CSubUnitDefinition::GetTypeKeyword(oldShip->GetType()) + "\n");
    newShip->Read(*input.TextReader());
  }
  ASSERT_EQ(newShip->GetType(), oldShip->GetType());
  country->SetSubunitTypePreferred(newShip->GetType(), newShip);
  CProvince* home = country->GetCapitalLocation();
  ASSERT_NE(home, nullptr);
  auto subUnits = [&](CUnit* unit, CSubUnitDefinition const* type, int count, bool mercenary) {
    AddSubUnits(*unit, type, count, home, mercenary);
    unit->Create(CUnit::GetNextID(), "");
    country->AddUnit(unit);
    unit->SetLocation(home);
  };
  subUnits(new CNavy(), oldShip, 3, false);
  subUnits(new CArmy(), regimentType, 3, true);
  EXPECT_EQ(OrdersOf([&] { opponent->ScuttleOldShips(); }), 1);
  EXPECT_EQ(OrdersOf([&] { opponent->DisbandMercenaries(); }), 3);
  opponent->GetKing()->PrepareWar(Tag("PIR") == country->GetTag() ? Tag("REB") : LandedCountry(false) != nullptr
                                                                                    ? LandedCountry(false)->GetTag()
                                                                                    : Tag("REB"),
                                  1.0f);
  EXPECT_EQ(OrdersOf([&] { opponent->ScuttleOldShips(); }), 0) << "preparing war";
  EXPECT_EQ(OrdersOf([&] { opponent->DisbandMercenaries(); }), 0) << "preparing war";
}

namespace
{
// The pairing as plainly as it reads: every free leader weighed against every free unit of his
// kind, the pairs from the best down, each leader and unit taken out of the free lists.
std::map<CUnit*, CLeader*> PlainPairing(CCountry& country, CAIPlan const* exploring)
{
  std::vector<CUnit*> units;
  for (CUnit* unit : *country.GetUnits())
    if (!unit->InCombat())
      units.push_back(unit);
  struct SPair
  {
    CLeader* leader;
    CUnit* unit;
    float score;
  };
  std::vector<SPair> pairs;
  std::vector<CLeader*> leaders;
  for (CLeader* leader : country.GetActiveLeaders())
  {
    if (leader == nullptr || (leader->GetUnit() != nullptr && leader->GetUnit()->InCombat()) ||
        leader->GetType() == LEADER_CONQUISTADOR || leader->GetType() == LEADER_EXPLORER ||
        (leader->GetUnit() != nullptr && !(leader->GetUnit()->GetCountry() == country.GetTag())))
      continue;
    for (CUnit* unit : units)
    {
      if (unit->IsNavy() != leader->IsNavy() ||
          (exploring != nullptr && unit->IsNavy() && unit->GetAgent() == static_cast<CAIAgent const*>(exploring)))
        continue;
      float score = unit->GetTotalStrength().Get() * static_cast<float>(leader->GetShock() + leader->GetFire());
      if (unit->GetLeader() == leader)
        score *= 1.2f;
      if (score > 0.0f)
        pairs.push_back({leader, unit, score});
    }
    leaders.push_back(leader);
  }
  std::stable_sort(pairs.begin(), pairs.end(), [](SPair const& a, SPair const& b) { return a.score > b.score; });
  std::map<CUnit*, CLeader*> paired;
  for (SPair const& pair : pairs)
  {
    auto leader = std::find(leaders.begin(), leaders.end(), pair.leader);
    auto unit = std::find(units.begin(), units.end(), pair.unit);
    if (leader == leaders.end() || unit == units.end())
      continue;
    paired[pair.unit] = pair.leader;
    leaders.erase(leader);
    units.erase(unit);
  }
  return paired;
}
} // namespace

TEST_F(Opponents, LeadersArePairedWithUnitsAsThePlainBestFirstPairingDoesThroughChanges)
{
  CCountry* country = LandedCountry(true);
  ASSERT_NE(country, nullptr);
  CQRVAI* opponent = country->GetAI();
  CProvince* home = country->GetCapitalLocation();
  ASSERT_NE(home, nullptr);
  CSubUnitDefinition const* regimentType = FirstDesign(false);
  CSubUnitDefinition const* shipType = FirstDesign(true);
  ASSERT_NE(regimentType, nullptr);
  ASSERT_NE(shipType, nullptr);
  auto addUnit = [&](CUnit* unit, CSubUnitDefinition const* type, int count) {
    AddSubUnits(*unit, type, count, home, false);
    unit->Create(CUnit::GetNextID(), "");
    country->AddUnit(unit);
    unit->SetLocation(home);
    return unit;
  };
  auto addLeader = [&](LeaderType type, int shock, int fire) {
    CLeader* leader = new CLeader();
    leader->SetHistoricalID();
    leader->SetType(type);
    leader->SetShock(shock);
    leader->SetFire(fire);
    country->AddLeader(leader, State().GetDate(), false);
    country->AdoptLeader(leader);
    return leader;
  };
  // Each change, then the pairing: the leaders the orders gave each unit are the plain ones.
  auto pairAndCheck = [&](char const* change) {
    std::map<CUnit*, CLeader*> const expected = PlainPairing(*country, opponent->GetKing()->GetExplorationPlan());
    int moved = 0;
    for (auto const& [unit, leader] : expected)
      moved += unit->GetLeader() != leader ? 1 : 0;
    EXPECT_EQ(OrdersOf([&] { opponent->AssignLeaders(); }), moved) << change;
    opponent->AssignLeaders();
    Run();
    for (auto const& [unit, leader] : expected)
      EXPECT_EQ(unit->GetLeader(), leader) << change;
  };
  // More armies than generals, equal strengths and skills among them (drawn-up order decides).
  CUnit* small = addUnit(new CArmy(), regimentType, 1);
  addUnit(new CArmy(), regimentType, 3);
  addUnit(new CArmy(), regimentType, 3);
  addUnit(new CArmy(), regimentType, 5);
  CLeader* good = addLeader(LEADER_GENERAL, 4, 4);
  addLeader(LEADER_GENERAL, 2, 2);
  addLeader(LEADER_GENERAL, 2, 2);
  pairAndCheck("the first pairing");
  // A better general and a stronger army: the kept leaders' 1.2 weighs against them.
  addUnit(new CArmy(), regimentType, 6);
  addLeader(LEADER_GENERAL, 5, 5);
  pairAndCheck("a stronger army and a better general");
  // Fleets and admirals, an explorer that never pairs, and no skill at all.
  addUnit(new CNavy(), shipType, 2);
  addUnit(new CNavy(), shipType, 4);
  addLeader(LEADER_ADMIRAL, 3, 1);
  addLeader(LEADER_EXPLORER, 6, 6);
  addLeader(LEADER_GENERAL, 0, 0);
  pairAndCheck("fleets, admirals, an explorer and an unskilled general");
  // More generals than armies, and the weakest army grown: the best ones change places.
  for (int i = 0; i < 4; ++i)
    addLeader(LEADER_GENERAL, 1 + i, 1);
  AddSubUnits(*small, regimentType, 7, home, false);
  pairAndCheck("more generals than armies");
  EXPECT_NE(good->GetUnit(), nullptr);
}

TEST_F(Opponents, APortlessCountryNeverTakesAnExplorationIdea)
{
  CCountry* country = LandedCountry(false);
  if (country == nullptr)
    GTEST_SKIP() << "the sample world has no portless computer country";
  CQRVAI* opponent = country->GetAI();
  ASSERT_GT(country->GetFreeIdeasSlots(), 0);
  for (unsigned int seed = 1; seed <= 20; ++seed)
  {
    int const before = country->GetCurrentAmountOfIdeas();
    opponent->AccessRandom().Seed(seed);
    opponent->AddSomeIdeas();
    Run();
    for (CIdea const* idea : country->GetIdeas())
      EXPECT_FALSE(idea->IsValid() && idea->MayExplore()) << idea->GetKey().GetStdString();
    // Undo the idea so that every seed chooses afresh.
    if (country->GetCurrentAmountOfIdeas() > before)
      country->GetIdeas()[before] = CNullIdea::GetNullIdea();
  }
}

// The monthly step posts a bank loan for a country in debt from inside the day's tick: with the
// day split one opponent a frame, the loan still executes only after the day's last opponent,
// as when all step in one frame (else the later opponents would read the lent money).
TEST_F(Opponents, ALoanTheMonthlyStepTakesWaitsForEveryOpponentOfASplitDay)
{
  CCountry* debtor = LandedCountry(true);
  ASSERT_NE(debtor, nullptr);
  ASSERT_TRUE(debtor->CanTakeBankLoan());
  debtor->ChangeTreasury(CFixedPoint(-100000) - debtor->GetTreasury());
  int const loans = debtor->GetCurrentNumberOfBankLoans();
  // The month's last day.
  CQRVDate last = State().GetDate();
  for (CQRVDate next = last;; last = next)
  {
    next.AddDay();
    if (next.GetMonthOfYear() != last.GetMonthOfYear())
      break;
  }
  State().SetDate(last);
  CGameState::SetAIStepsPerFrame(1);
  int frames = 0;
  while (State().GetDate().GetMonthOfYear() == last.GetMonthOfYear() && frames++ < 100)
    m_pGame->Frame(0.001f);
  ASSERT_GT(State().GetComputerOpponentQueueSize(), 1);
  while (State().GetComputerOpponentQueueSize() > 0 && frames++ < 100000)
  {
    m_pGame->Frame(0.001f);
    EXPECT_EQ(debtor->GetCurrentNumberOfBankLoans(), loans);
  }
  // The next frame executes what the day posted, the loan first.
  m_pGame->Frame(0.001f);
  CGameState::SetAIStepsPerFrame(0);
  EXPECT_EQ(debtor->GetCurrentNumberOfBankLoans(), loans + 1);
}

TEST_F(Opponents, AMonthThatChangesTheGovernmentLeavesThePoliciesAloneSoNoOrderIsRefused)
{
  // What the start posted runs first; then a computer country back under the monarchy its
  // history gave it, free to move a policy: its government step and its policy step would
  // each post an order.
  Run();
  CCountry* country = LandedCountry(true);
  ASSERT_NE(country, nullptr);
  country->SetGovernment(CGovernmentDataBase::AccessInstance()->GetGovernment(CString("monarchy")), false);
  country->SetLastPolicyChange(State().GetDate());
  ASSERT_EQ(OrdersOf([&] { country->GetAI()->ImproveGovernment(); }), 1);
  ASSERT_EQ(OrdersOf([&] { country->GetAI()->ChangePolicies(); }), 1);
  CGovernment const* before = country->GetGovernment();
  std::vector<int> positions;
  for (CPolicy const* policy : country->GetPolicies())
    positions.push_back(policy->GetPosition());
  int const refused = COpponentStats::Access().refused;
  CQRVAI::HoldOrders(true);
  country->GetAI()->MonthlyUpdate();
  CQRVAI::HoldOrders(false);
  CQRVAI::ReleaseHeldOrders();
  Run();
  EXPECT_NE(country->GetGovernment(), before);
  EXPECT_FALSE(country->CanChangePolicy()) << "the new government starts the policy clock";
  for (int i = 0; i < country->GetPolicies().GetSize(); ++i)
    EXPECT_EQ(country->GetPolicies()[i]->GetPosition(), positions[static_cast<std::size_t>(i)]) << i;
  EXPECT_EQ(COpponentStats::Access().refused, refused);
  // The next month keeps its form: the policy clock decides alone.
  EXPECT_EQ(OrdersOf([&] { country->GetAI()->ImproveGovernment(); }), 0);
}

// The month's policy step values the positions on the country terms its government step
// gathered (or on its own when that step stopped before it valued anything): for every computer
// country and a table of stabilities it moves the policy a step of its own would.
TEST_F(Opponents, ThePolicyStepOnTheGovernmentStepsFactsMovesAsOnItsOwn)
{
  Run();
  auto const positions = [](CCountry const& country) {
    std::vector<int> held;
    for (CPolicy const* policy : country.GetPolicies())
      held.push_back(policy->GetPosition());
    return held;
  };
  // The positions the step's order leaves, then the country as it was.
  auto const moved = [&](CCountry& country, auto const& step) {
    std::vector<int> const before = positions(country);
    country.SetLastPolicyChange(State().GetDate());
    CQRVAI::HoldOrders(true);
    step();
    CQRVAI::HoldOrders(false);
    CQRVAI::ReleaseHeldOrders();
    Run();
    std::vector<int> const after = positions(country);
    for (int i = 0; i < country.GetPolicies().GetSize(); ++i)
      country.GetPolicies()[i]->SetPosition(before[static_cast<std::size_t>(i)]);
    country.SetLastPolicyChange(State().GetDate());
    country.CalculateModifier();
    return after;
  };
  int compared = 0;
  int movedAny = 0;
  for (int index = 1; index < State().GetMaxNumberOfCountries(); ++index)
  {
    CCountry* country = State().GetCountryAt(index);
    if (country == nullptr || country->GetAI() == nullptr || country->GetOwnedProvinces().IsEmpty() ||
        !country->GetTag().IsReal())
      continue;
    for (int stability : {-2, 0, 3})
    {
      // The government step stops before valuing at a stability below 0.
      if (CFixedPoint const above = country->GetStability() - CFixedPoint(stability); above > CFixedPoint())
        country->DecreaseStability(above);
      else
        country->IncreaseStability(-above);
      ASSERT_EQ(country->GetStability(), CFixedPoint(stability));
      country->CalculateModifier();
      std::vector<int> const before = positions(*country);
      std::vector<int> const alone = moved(*country, [&] { country->GetAI()->ChangePolicies(); });
      std::vector<int> const shared = moved(*country, [&] {
        std::optional<SCountryValuationFacts> countryTerms;
        country->GetAI()->ImproveGovernment(countryTerms);
        CQRVAI::DiscardHeldOrders();  // the government stays: only the policies are compared
        country->GetAI()->ChangePolicies(countryTerms);
      });
      EXPECT_EQ(shared, alone) << country->GetTag().GetTag() << " stability " << stability;
      ++compared;
      movedAny += alone != before ? 1 : 0;
    }
  }
  EXPECT_GT(compared, 0);
  EXPECT_GT(movedAny, 0) << "no step moved a policy: the comparison shows nothing";
}
