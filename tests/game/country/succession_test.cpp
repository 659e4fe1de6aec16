// The country's day over the sample rules: loans that fall due, leaders' deaths, the ruler's
// death and what follows it (heirs, regencies, unions, claimants), the end of a regency, and
// the leader orders. Draws are scripted by setting the generator so that its next values are
// the ones a case needs.
#include "ruleworld.h"

#include <algorithm>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "engine/foundation/random.h"
#include "engine/session/commandfactory.h"
#include "engine/foundation/system.h"
#include "game/country/construction.h"
#include "game/country/countryhistory.h"
#include "game/country/empire.h"
#include "game/country/leader.h"
#include "game/country/loan.h"
#include "game/country/monarch.h"
#include "game/diplomacy/diplomacy.h"
#include "game/diplomacy/diplomacystatus.h"
#include "game/diplomacy/moneyactions.h"
#include "game/diplomacy/relation.h"
#include "game/diplomacy/war.h"
#include "game/rules/building.h"
#include "game/rules/government.h"
#include "game/state/commandinit.h"
#include "game/state/gameplaysettings.h"
#include "game/state/leaderorders.h"
#include "game/state/qrvai.h"
#include "tests/engine/foundation/scriptfixture.h"

namespace
{
using DrawTest = std::function<bool(int)>;

uint32_t Inverse(uint32_t a)
{
  uint32_t x = a;  // Newton's iteration doubles the correct low bits each step
  for (int i = 0; i < 5; ++i)
    x *= 2u - a * x;
  return x;
}

// The generator's next draw gives `first` and the draws after it pass the tests in order.
void ScriptDraws(int first, std::vector<DrawTest> const& then = {})
{
  for (uint32_t low = 0; low < 0x20000u; ++low)
  {
    uint32_t const next = (static_cast<uint32_t>(first) << 16) | (low & 0xFFFFu) | ((low >> 16) << 31);
    uint32_t state = next;
    bool fits = true;
    for (DrawTest const& test : then)
    {
      state = CRandom::Step(state);
      if (!test(static_cast<int>((state >> 16) & 0x7FFF)))
      {
        fits = false;
        break;
      }
    }
    if (fits)
    {
      CRandom::_Random = (next - 2531011u) * Inverse(214013u);
      return;
    }
  }
  FAIL() << "no generator state gives these draws";
}

DrawTest Mod(int modulus, int value)
{
  return [=](int draw) { return draw % modulus == value; };
}

DrawTest Below(int modulus, int bound)
{
  return [=](int draw) { return draw % modulus < bound; };
}

DrawTest Any()
{
  return [](int) { return true; };
}

CQRVDate Date(char const* text)
{
  return CQRVDate(CString(text));
}

CQRVDate DaysAfter(CQRVDate date, long long days)
{
  date += days * CGregorianDate::nMySecondsInDay;
  return date;
}

class CTestOpponent : public CQRVAI
{
public:
  using CQRVAI::CQRVAI;
};


class Succession : public RuleWorldTest
{
protected:
  std::string Countries() const override
  {
    std::string const names = " monarch_names = { \"Orvan #7\" = 10 \"Ysolde\" = -5 } leader_names = { \"Varn\" } }\n";
    return "AAA = {" + names + "BBB = {" + names + "CCC = {" + names + "DDD = {" + names;
  }

  void SetUp() override
  {
    RuleWorldTest::SetUp();
    CMonarch::SetHistoricalMonarchIndex(1);
    CLeader::SetHistoricalLeaderIndex(1);
    int province = 1;
    for (char const* tag : {"AAA", "BBB", "CCC"})
    {
      Country(tag).AddOwnedProvince(province++);
      Country(tag).SetGovernment(Government("monarchy"), false);
    }
  }

  void TearDown() override
  {
    RuleWorldTest::TearDown();
    m_Rulers.clear();
    m_Leaders.clear();
  }

  static CGovernment const* Government(char const* name)
  {
    return CGovernmentDataBase::AccessInstance()->GetGovernment(name);
  }

  // A ruler who took the throne on the date, as the history files it.
  CMonarch* Crown(char const* tag, CQRVDate const& accession, char const* name = "Orvan VIII")
  {
    m_Rulers.push_back(std::make_unique<CMonarch>());
    CMonarch* ruler = m_Rulers.back().get();
    ruler->SetName(name);
    ruler->SetHistoricalID();
    CQRVDate const today = State().GetDate();
    State().SetDate(accession);
    Country(tag).SetCurrentMonarch(ruler, true);
    State().SetDate(today);
    return ruler;
  }

  CLeader* Hire(char const* tag, CQRVDate const& activation)
  {
    m_Leaders.push_back(std::make_unique<CLeader>());
    CLeader* leader = m_Leaders.back().get();
    leader->SetName("Varn");
    Country(tag).AddLeader(leader, activation, false);
    return leader;
  }

  template <class R>
  R* Relate(char const* first, char const* second)
  {
    R* relation = new R();
    relation->Init(Tag(first), Tag(second), State().GetDate());
    State().GetDiplomacy().AddActive(relation, true);
    relation->OnEnable();
    Country(first).RefreshKnowledge();
    Country(second).RefreshKnowledge();
    return relation;
  }

  static void SetOption(int position, int value)
  {
    CArray<int> values;
    for (int i = 0; i <= position; ++i)
      values.Add(i == position ? value : 0);
    State().GetGamePlaySettings().SetValues(values);
  }

  static long long Draws() { return CSystem::_nRandomCount; }

  std::vector<CLeader*> Listed(char const* tag)
  {
    std::vector<CLeader*> leaders;
    for (CLeader* leader : Country(tag).GetActiveLeaders())
      leaders.push_back(leader);
    return leaders;
  }

  std::vector<std::unique_ptr<CMonarch>> m_Rulers;
  std::vector<std::unique_ptr<CLeader>> m_Leaders;
};
} // namespace

TEST_F(Succession, TheDeathThresholdGrowsWithTheReignAndTheDrawDecides)
{
  struct SCase
  {
    int years;
    int threshold;
  };
  // Reigns of 25, 40 and 60 years by whole years of the day numbers.
  for (SCase const& c : {SCase{25, 35}, SCase{40, 150}, SCase{60, 1170}})
    for (int const draw : {c.threshold - 1, c.threshold})
    {
      CMonarch* ruler = Crown("AAA", DaysAfter(State().GetDate(), -365LL * c.years));
      EXPECT_EQ(Country("AAA").GetRulerDeathThreshold(), c.threshold) << c.years;
      ScriptDraws(draw, {Below(1000, 810)});
      bool const dies = draw < c.threshold;
      EXPECT_EQ(Country("AAA").CheckMonarchDeath(), dies) << c.years << " years, draw " << draw;
      EXPECT_EQ(Country("AAA").GetCurrentMonarch(), ruler);
    }
}

TEST_F(Succession, NoDeathInTheFirstYearAndNoSecondDrawInARepublic)
{
  Crown("AAA", DaysAfter(State().GetDate(), -200));
  ScriptDraws(0);
  long long const before = Draws();
  EXPECT_FALSE(Country("AAA").CheckMonarchDeath());
  EXPECT_EQ(Draws(), before + 1);

  Country("BBB").SetGovernment(Government("republic"), false);
  Crown("BBB", Date("1440.1.1"));
  ScriptDraws(0);
  EXPECT_TRUE(Country("BBB").CheckMonarchDeath()) << "a new president";
  EXPECT_EQ(Draws(), before + 2);

  // A ruler whom no history names reigns from the year 1 and dies soon.
  Country("CCC").SetCurrentMonarch(nullptr, false);
  m_Rulers.push_back(std::make_unique<CMonarch>());
  Country("CCC").SetCurrentMonarch(m_Rulers.back().get(), false);
  EXPECT_GT(Country("CCC").GetRulerDeathThreshold(), 1100);
}

TEST_F(Succession, ALuckyCountrysSecondDrawOf990GivesARegencyThatEndsOnlyAfterThreeYears)
{
  Country("AAA").SetLucky(true);
  Crown("AAA", Date("1440.1.1"));
  ScriptDraws(0, {Mod(1000, 990)});
  EXPECT_FALSE(Country("AAA").CheckMonarchDeath());
  CMonarch const* regent = Country("AAA").GetCurrentMonarch();
  ASSERT_TRUE(regent->IsRegent());
  EXPECT_GE(regent->GetMilitarySkill(), 3) << "a lucky regent draws with +1";
  ASSERT_EQ(Country("AAA").GetPreviousMonarchs().GetSize(), 1);

  // The regency's draw: never up to the 1,095th day after the accession, daily after it.
  CQRVDate const accession = State().GetDate();
  State().SetDate(DaysAfter(accession, 1095));
  long long before = Draws();
  Country("AAA").DailyUpdate();
  EXPECT_EQ(Draws(), before);
  State().SetDate(DaysAfter(accession, 1096));
  ScriptDraws(1);
  before = Draws();
  Country("AAA").DailyUpdate();
  EXPECT_EQ(Draws(), before + 1);
  EXPECT_EQ(Country("AAA").GetCurrentMonarch(), regent);
  ScriptDraws(500, {Below(15, 10)});  // the name: Orvan (weight 10 of 15)
  Country("AAA").DailyUpdate();
  CMonarch const* heir = Country("AAA").GetCurrentMonarch();
  EXPECT_FALSE(heir->IsRegent());
  EXPECT_EQ(heir->GetName(), CString("Orvan IX")) << "after the earlier Orvan VIII";
  EXPECT_TRUE(Country("AAA").GetPreviousMonarchs().Contains(const_cast<CMonarch*>(regent)));
}

TEST_F(Succession, ClaimantsOfEqualScoreComeInIndexOrder)
{
  Crown("AAA", Date("1440.1.1"));
  Crown("BBB", Date("1440.1.1"), "Orvan IX");
  Crown("CCC", Date("1440.1.1"), "Orvan X");
  Relate<CRoyalMarriage>("AAA", "BBB");
  Relate<CRoyalMarriage>("AAA", "CCC");
  ASSERT_EQ(Country("AAA").GetNumOfRoyalMarriages(), 2);
  ScriptDraws(0, {Mod(1000, 975)});
  EXPECT_FALSE(Country("AAA").CheckMonarchDeath());
  EXPECT_TRUE(Country("AAA").GetCurrentMonarch()->IsRegent());
  EXPECT_EQ(CountLines("AAA: claimants BBB and CCC"), 1);
}

TEST_F(Succession, AComputerClaimantStartsTheWarOnceAndTheRegentRulesThroughIt)
{
  Crown("AAA", Date("1440.1.1"));
  Crown("BBB", Date("1440.1.1"), "Orvan IX");
  Crown("CCC", Date("1440.1.1"), "Orvan X");
  Relate<CRoyalMarriage>("AAA", "BBB");
  Relate<CRoyalMarriage>("AAA", "CCC");
  bool const ordersHere = CCommandFactory::FindPrototype(CCommand::CKey(KW_create_succession_war)) == nullptr;
  if (ordersHere)
    InitOrders();
  CTestOpponent opponent(Tag("AAA"));
  Country("AAA").SetAI(&opponent);
  ScriptDraws(0, {Mod(1000, 975)});
  EXPECT_FALSE(Country("AAA").CheckMonarchDeath());
  Country("AAA").SetAI(nullptr);
  CMonarch const* regent = Country("AAA").GetCurrentMonarch();
  ASSERT_TRUE(regent->IsRegent());
  EXPECT_EQ(CountLines("not fought"), 0);
  m_pSession->Update();  // the posted order runs on every machine
  int wars = 0;
  for (CWar const* war : State().GetCurrentWars())
    if (war->IsSuccessionWar() && war->GetSuccessionTarget() == Tag("AAA"))
    {
      ++wars;
      EXPECT_TRUE(war->IsAttacker(Tag("BBB")));
      EXPECT_TRUE(war->IsAttacker(Tag("AAA")));
      EXPECT_TRUE(war->IsDefender(Tag("CCC")));
    }
  EXPECT_EQ(wars, 1);
  ASSERT_TRUE(Country("AAA").IsAtWar());

  // Past three years of regency: while the war for the throne runs, no draw ends it.
  State().SetDate(DaysAfter(State().GetDate(), 1200));
  long long const before = Draws();
  Country("AAA").DailyUpdate();
  EXPECT_EQ(Draws(), before);
  EXPECT_EQ(Country("AAA").GetCurrentMonarch(), regent);
  if (ordersHere)
    DeInitOrders();
}

TEST_F(Succession, APersonalUnionSharesOneRulerWhoChangesWithTheSenior)
{
  CMonarch* senior = Crown("BBB", Date("1440.1.1"), "Orvan IX");
  Crown("AAA", Date("1440.1.1"));
  Relate<CRoyalMarriage>("AAA", "BBB");
  ScriptDraws(0, {Mod(1000, 960), Any()});
  EXPECT_FALSE(Country("AAA").CheckMonarchDeath());
  EXPECT_EQ(Country("AAA").GetCurrentMonarch(), senior);
  EXPECT_TRUE(Country("BBB").GetRelation(Tag("AAA"))->IsLeadingUnion());
  EXPECT_TRUE(Country("AAA").IsLesserInUnion());
  EXPECT_TRUE(Country("AAA").GetRelation(Tag("BBB"))->HasAlliance());
  EXPECT_FALSE(Country("AAA").GetRelation(Tag("BBB"))->HasRoyalMarriage()) << "the old reign's marriages end";
  EXPECT_EQ(Country("AAA").FindInauguration(senior, Country("AAA").GetHistory()), State().GetDate());

  // The lesser partner's ruler is the senior's: he does not die there.
  ScriptDraws(0);
  EXPECT_FALSE(Country("AAA").CheckMonarchDeath());
  EXPECT_EQ(Country("AAA").GetCurrentMonarch(), senior);

  // The senior's new ruler takes both thrones while relations hold.
  Country("BBB").CreateNewMonarch(nullptr);
  CMonarch const* next = Country("BBB").GetCurrentMonarch();
  EXPECT_NE(next, senior);
  EXPECT_EQ(Country("AAA").GetCurrentMonarch(), next);
  EXPECT_TRUE(Country("AAA").GetPreviousMonarchs().Contains(senior));

  // With relations below zero the union ends at his death and the lesser crowns its own.
  Country("BBB").ChangeRelation(Tag("AAA"), CFixedPoint(-50));
  Country("BBB").CreateNewMonarch(nullptr);
  EXPECT_NE(Country("AAA").GetCurrentMonarch(), Country("BBB").GetCurrentMonarch());
  EXPECT_FALSE(Country("AAA").GetRelation(Tag("BBB"))->HasUnion());
  EXPECT_FALSE(Country("AAA").IsLesserInUnion());
  EXPECT_TRUE(Country("AAA").GetPreviousMonarchs().Contains(const_cast<CMonarch*>(next)));
}

TEST_F(Succession, LeadersDieByYearsOfServiceOrOnTheirHistoricalDay)
{
  struct SCase
  {
    int years;
    int draw;     // -1: no draw is made
    bool dies;
  };
  Country("DDD").SetCurrentMonarch(nullptr, false);  // owns nothing: the ruler step draws nothing
  for (SCase const& c : {SCase{1, -1, false}, SCase{2, 0, true}, SCase{2, 1, false}, SCase{30, 10, true},
                         SCase{30, 11, false}})
  {
    CLeader* leader = Hire("DDD", DaysAfter(State().GetDate(), -365LL * c.years));
    if (c.draw >= 0)
      ScriptDraws(c.draw);
    long long const before = Draws();
    Country("DDD").DailyUpdate();
    EXPECT_EQ(Draws(), before + (c.draw >= 0 ? 1 : 0)) << c.years;
    EXPECT_EQ(Country("DDD").GetActiveLeaders().Contains(leader), !c.dies) << c.years << " " << c.draw;
    Country("DDD").RemoveLeader(leader);
  }

  SetOption(CGamePlaySettings::LEADER, 1);
  CLeader* historical = Hire("DDD", Date("1400.1.1"));
  historical->SetDeathDate(DaysAfter(State().GetDate(), 1));
  long long const before = Draws();
  Country("DDD").DailyUpdate();
  EXPECT_TRUE(Country("DDD").GetActiveLeaders().Contains(historical));
  State().SetDate(DaysAfter(State().GetDate(), 1));
  Country("DDD").DailyUpdate();
  EXPECT_FALSE(Country("DDD").GetActiveLeaders().Contains(historical)) << "on the death date itself";
  EXPECT_EQ(Draws(), before);
}

TEST_F(Succession, ADeathAmongSeveralLeadersTakesOnlyHisOwnDraw)
{
  // Each leader: years of service and whether his draw kills him (one-year men draw nothing).
  // The list is read in place up to the first death and from a copy after it: every draw is
  // taken once, in list order, and exactly the marked leaders go, wherever they stand.
  struct SLeader
  {
    int years;
    bool dies;
  };
  Country("DDD").SetCurrentMonarch(nullptr, false);
  std::vector<std::vector<SLeader>> const cases = {
      {{2, false}, {2, false}, {2, false}},
      {{1400, true}, {2, false}, {1400, false}},
      {{2, false}, {1, false}, {1400, true}, {2, false}},
      {{2, false}, {2, false}, {1400, true}},
      {{1400, true}, {1, false}, {1400, true}, {1400, false}, {1400, true}},
      {{1400, true}, {1400, true}, {1400, true}},
  };
  for (size_t index = 0; index < cases.size(); ++index)
  {
    std::vector<CLeader*> hired;
    std::vector<DrawTest> draws;
    for (SLeader const& l : cases[index])
    {
      hired.push_back(Hire("DDD", DaysAfter(State().GetDate(), -365LL * l.years)));
      int const chance = std::max(l.years - 20, 0) + 1;
      if (l.years > 1)
        draws.push_back(l.dies ? Below(9125, chance) : DrawTest([=](int draw) { return draw % 9125 >= chance; }));
    }
    ASSERT_FALSE(draws.empty());
    // The first draw: 0 kills any leader, 9124 spares any of these.
    ScriptDraws(cases[index][0].dies ? 0 : 9124, std::vector<DrawTest>(draws.begin() + 1, draws.end()));
    long long const before = Draws();
    Country("DDD").DailyUpdate();
    EXPECT_EQ(Draws(), before + static_cast<long long>(draws.size())) << index;
    std::vector<CLeader*> expected;
    for (size_t i = 0; i < hired.size(); ++i)
      if (!cases[index][i].dies)
        expected.push_back(hired[i]);
    std::vector<CLeader*> const kept = Listed("DDD");
    EXPECT_EQ(kept, expected) << index;
    for (CLeader* leader : kept)
      Country("DDD").RemoveLeader(leader);
  }

  // On their historical day: the second and the last of four, without a draw.
  SetOption(CGamePlaySettings::LEADER, 1);
  std::vector<CLeader*> hired;
  for (int i = 0; i < 4; ++i)
  {
    hired.push_back(Hire("DDD", Date("1400.1.1")));
    hired.back()->SetDeathDate(DaysAfter(State().GetDate(), i == 1 || i == 3 ? 0 : 1));
  }
  long long const before = Draws();
  Country("DDD").DailyUpdate();
  std::vector<CLeader*> const kept = Listed("DDD");
  EXPECT_EQ(kept, (std::vector<CLeader*>{hired[0], hired[2]}));
  EXPECT_EQ(Draws(), before);
}

TEST_F(Succession, ComputerLoansFallingDue)
{
  CQRVDate const today = State().GetDate();
  auto lend = [&](char const* lender, int amount) {
    CLoan* loan = new CLoan(lender != nullptr ? Tag(lender) : CCountryTag(), CID(), 5, amount, 0, false);
    loan->SetExpiryDate(today);
    Country("DDD").GetLoans().Append(loan);
    return loan;
  };
  lend(nullptr, 100);
  Country("DDD").DailyUpdate();
  EXPECT_TRUE(Country("DDD").GetLoans().IsEmpty()) << "a bank loan of the computer is gone";
  EXPECT_EQ(Country("DDD").GetTreasury(), CFixedPoint());

  // A friend's loan is repaid with amount + 1 given first.
  Country("DDD").ChangeRelation(Tag("AAA"), CFixedPoint(10));
  lend("AAA", 50);
  Country("DDD").DailyUpdate();
  EXPECT_EQ(Country("DDD").GetTreasury(), CFixedPoint(51));
  // The repayment is an order for later: the loan waits for it.
  for (CLoan* loan : Country("DDD").GetLoans())
    delete loan;
  Country("DDD").GetLoans().RemoveAll();

  // A lender with a claim is repaid only from twice the amount: nothing is given.
  Country("AAA").AddCasusBelli(Tag("DDD"));
  ASSERT_TRUE(Country("AAA").GetRelation(Tag("DDD"))->HasCasusBelli());
  lend("AAA", 50);
  Country("DDD").DailyUpdate();
  EXPECT_EQ(Country("DDD").GetTreasury(), CFixedPoint(51));
  for (CLoan* loan : Country("DDD").GetLoans())
    delete loan;
  Country("DDD").GetLoans().RemoveAll();
}

TEST_F(Succession, UnansweredRequestsLapseAfterThreeDays)
{
  CTestOpponent opponent(Tag("DDD"));
  Country("DDD").SetAI(&opponent);
  auto* request = new CInsultAction(Tag("AAA"), Tag("DDD"), State().GetDate());
  Country("DDD").AddIncommingAction(request);
  CQRVDate const stamped = State().GetDate();
  State().SetDate(DaysAfter(stamped, 3));
  Country("DDD").DailyUpdate();
  EXPECT_EQ(Country("DDD").GetIncommingActions().GetSize(), 1);
  State().SetDate(DaysAfter(stamped, 4));
  Country("DDD").DailyUpdate();
  EXPECT_TRUE(Country("DDD").GetIncommingActions().IsEmpty());
  Country("DDD").SetAI(nullptr);
}

TEST_F(Succession, LeaderOrdersRecruitAndConvertTheRuler)
{
  CCountry& country = Country("AAA");
  Crown("AAA", Date("1440.1.1"));
  country.SetArmyTradition(CFixedPoint(0.5f));
  country.SetNavyTradition(CFixedPoint(0.5f));
  CCreateLeaderCommand general(Tag("AAA"), LEADER_GENERAL);
  ASSERT_TRUE(general.IsValid()) << "a computer country needs no envoy";
  general.Execute();
  EXPECT_EQ(country.GetNumOfLeaders(LEADER_GENERAL), 1);
  EXPECT_EQ(country.GetArmyTradition(), CFixedPoint(0.4f));
  EXPECT_EQ(country.GetNavyTradition(), CFixedPoint(0.5f));
  EXPECT_EQ(country.GetActiveLeaders().GetTailData()->GetActivation(), State().GetDate());
  EXPECT_FALSE(CCreateLeaderCommand(Tag("AAA"), LEADER_EXPLORER).IsValid()) << "no idea allows exploring";
  // A peer's order names the kind in its leader block: one the game does not know, or none, is
  // no general.
  InitOrders();
  for (auto const& [block, valid] : {std::pair{"leader = { type = general }", true},
                                     std::pair{"leader = { type = wizard }", false}, std::pair{"leader = { }", false}})
  {
    SScriptInput input(std::string("create_leader = { country = \"AAA\" ") + block + " }\n");
    std::unique_ptr<CCommand> read(CCommandFactory::ReadCommand(*input.TextReader()));
    ASSERT_NE(read, nullptr) << block;
    EXPECT_EQ(read->IsValid(), valid) << block;
  }
  DeInitOrders();

  CConvertKingCommand convert(Tag("AAA"));
  ASSERT_TRUE(convert.IsValid());
  convert.Execute();
  CLeader* own = country.GetCurrentMonarch()->GetLeader();
  ASSERT_NE(own, nullptr);
  EXPECT_EQ(own->GetName(), CString("Orvan VIII"));
  EXPECT_TRUE(country.GetActiveLeaders().Contains(own));
  EXPECT_FALSE(CConvertKingCommand(Tag("AAA")).IsValid()) << "the ruler leads already";
  // The ruler's own general never dies of service: no draw is even made for him.
  own->SetActivation(DaysAfter(State().GetDate(), -365LL * 30));
  country.RemoveOwnedProvince(1);
  long long const before = Draws();
  for (int day = 0; day < 20; ++day)
    country.DailyUpdate();
  EXPECT_TRUE(country.GetActiveLeaders().Contains(own));
  EXPECT_EQ(Draws(), before);

  SetOption(CGamePlaySettings::LEADER, 1);
  for (int type = 0; type < LEADER_TYPE_COUNT; ++type)
    EXPECT_FALSE(country.CanRecruit(static_cast<LeaderType>(type))) << type;
}

// A computer country's ruler dies, the second draw (951) finds no plain heir at home and the
// realm goes to the one house married into it: land, cores, works under way and the vote pass
// on as an inheritance, which costs no reputation.
TEST_F(Succession, AnHeirByRoyalMarriageInheritsTheRealmWithoutReputation)
{
  CQRVDate const today = State().GetDate();
  for (int id : {1, 4})
  {
    m_Provinces[id]->SetOwner(Tag("AAA"), today, false);
    m_Provinces[id]->SetController(Tag("AAA"), today, false);
    m_Provinces[id]->SetCitySize(CFixedPoint(5000), false, true);
    m_Provinces[id]->AddAsCore(Tag("AAA"), false);
  }
  for (int id : {2, 5})
  {
    m_Provinces[id]->SetOwner(Tag("BBB"), today, false);
    m_Provinces[id]->SetController(Tag("BBB"), today, false);
    m_Provinces[id]->SetCitySize(CFixedPoint(5000), false, true);
  }
  Country("AAA").SetCapital(1, false);
  Country("BBB").SetCapital(2, false);
  auto* work = new CBuildingConstruction();
  work->SetBuilding(CBuildingDataBase::AccessInstance()->GetBuilding(CString("temple")));
  work->SetCountry(Tag("AAA"));
  work->SetDates(today, DaysAfter(today, 200));
  m_Provinces[4]->AddConstruction(work);
  State().GetEmpire().AddElector(Tag("AAA"), false);
  Crown("AAA", Date("1440.1.1"));
  Crown("BBB", Date("1440.1.1"), "Orvan IX");
  Relate<CRoyalMarriage>("AAA", "BBB");
  ASSERT_TRUE(State().IsControllerAI(Tag("AAA")));
  CFixedPoint const badboy = Country("BBB").GetBadboy();

  ScriptDraws(0, {Mod(1000, 951), Any()});  // the death, the succession, the heir
  Country("AAA").CheckMonarchDeath();
  for (int id : {1, 4})
  {
    EXPECT_EQ(m_Provinces[id]->GetOwner(), Tag("BBB")) << id;
    EXPECT_TRUE(m_Provinces[id]->IsCore(Tag("BBB"))) << "the heir claims what it inherited: " << id;
  }
  EXPECT_TRUE(Country("AAA").GetOwnedProvinces().IsEmpty());
  EXPECT_EQ(work->GetCountry(), Tag("BBB"));
  EXPECT_FALSE(State().GetEmpire().IsElector(Tag("AAA")));
  EXPECT_TRUE(State().GetEmpire().IsElector(Tag("BBB")));
  EXPECT_EQ(Country("BBB").GetBadboy(), badboy);
  EXPECT_FALSE(Country("BBB").GetRelation(Tag("AAA"))->HasRoyalMarriage());
}
