// Pirates, native uprisings, the rebels' march and the orders that seize and burn colonies,
// attack natives and conquer, on the sample map (land 1 to 6: 1 - 2, 1 - 6, 2 - 4 by sea
// through 7, 4 - 5, 5 - 6; ports 2 onto 7, 5 and 6 onto 8; AAA owns 1 to 3, BBB 4 to 6).
#include <gtest/gtest.h>

#include <cstdlib>
#include <set>

#include <memory>
#include <string>
#include <vector>

#include "engine/foundation/associativearray.h"
#include "engine/foundation/keywords.h"
#include "engine/session/commandfactory.h"
#include "engine/session/server.h"
#include "game/map/natives.h"
#include "game/map/provincetemplate.h"
#include "game/rules/religion.h"
#include "game/state/colonyorders.h"
#include "engine/frame/version.h"
#include "engine/session/session.h"
#include "game/state/commandinit.h"
#include "game/state/qrvidler.h"
#include "tests/game/military/militaryworld.h"

namespace
{
// The machine that runs the calendar: a local session behind an idler.
class CCalendarIdler : public CQRVIdler
{
public:
  CCalendarIdler()
      : m_Session(CString("test"), CString("localhost"), SESSION_BASIC_LOCAL, 0, 0, 0, 0, CVersion())
  {
  }
  void Idle() override {}
  void InitInput(CMouse*, CKeyBoard*) override {}
  void RestoreDeviceObjects() override {}
  void FreeDeviceObjects() override {}
  CSession* GetSession() override { return &m_Session; }
  void ShowInfoDialog(CString const&, CString const&, CString const&) override {}

  CSession m_Session;
};

class Upheaval : public ::testing::Test
{
protected:
  Upheaval()
  {
    if (CCommandFactory::FindPrototype(CCommand::CKey(KW_seize_colony)) == nullptr)
      InitOrders();
  }
  ~Upheaval() override { DeInitOrders(); }

  static bool Run(CCommand&& command)
  {
    std::unique_ptr<CBlob> blob(CServer::SerializeCommand(command));
    CValueAssociativeArray<CString, void const*> context;
    std::unique_ptr<CCommand> received(
        CServer::ReadCommand(blob->GetData(), blob->GetSize(), context, CString("game")));
    if (received == nullptr || !received->IsValid())
      return false;
    received->Execute();
    return true;
  }

  // The province's natives rise as militia.
  CNativeType* Natives(int province)
  {
    m_Natives = std::make_unique<CNativeType>(CString("testnatives"), 0);
    SScriptInput input("unit = militia }");
    m_Natives->Read(*input.TextReader());
    m_World.Province(province)->GetTemplate()->SetNativeType(m_Natives.get());
    return m_Natives.get();
  }
  static CReligion* Faith(bool annex)
  {
    static CReligion* const open = [] {
      auto* religion = new CReligion(nullptr, 0, CString("openfaith"));
      SScriptInput input("annex = yes }");
      religion->Read(*input.TextReader());
      return religion;
    }();
    static CReligion* const closed = new CReligion(nullptr, 1, CString("closedfaith"));
    return annex ? open : closed;
  }
  static CFixedPoint Thousandths(int raw) { return CFixedPoint::FromRaw(raw); }

  CMilitaryWorld m_World;
  std::unique_ptr<CNativeType> m_Natives;
};
} // namespace

TEST_F(Upheaval, PirateLimitAndUprisingChances)
{
  for (auto [ports, limit] : {std::pair{250, 2500}, std::pair{50, 1000}, std::pair{0, 1000}})
    EXPECT_EQ(CGameState::PirateLimitFor(ports), Thousandths(limit)) << ports;
  struct SCase
  {
    int hostileness, ferocity, chance;
  };
  for (SCase const c : {SCase{9, 3, 25}, SCase{2, 1, -1}, SCase{4, 1, 1}, SCase{0, 0, -4}})
    EXPECT_EQ(CGameState::NativeUprisingChance(c.hostileness, c.ferocity), c.chance) << c.hostileness;
}

TEST_F(Upheaval, NativesRiseByTheirSizeAndComeBackWhenTheArmyGoes)
{
  Natives(1);
  CProvince* province = m_World.Province(1);
  struct SCase
  {
    int sizeRaw;
    std::vector<int> regiments;
  };
  for (SCase const& c : {SCase{25000, {1000, 1000, 500}}, SCase{50, {100}}})
  {
    province->SetNativeSize(Thousandths(c.sizeRaw), false);
    CUnit* army = CMilitaryWorld::State().CreateNativeUprising(province, true, 1);
    ASSERT_NE(army, nullptr);
    std::vector<int> strengths;
    for (CSubUnit const* regiment : army->GetSubUnits())
      strengths.push_back(regiment->GetStrength().GetRaw());
    EXPECT_EQ(strengths, c.regiments);
    EXPECT_EQ(army->GetCountry(), CMilitaryWorld::Tag("NAT"));
    EXPECT_EQ(province->GetNativeSize(), CFixedPoint());
    EXPECT_FALSE(m_World.m_pLogger->Contains("NATIVERISING")) << "nobody plays AAA";
    CMilitaryWorld::State().DeleteUnit(army);
  }
  EXPECT_EQ(province->GetNativeSize(), Thousandths(1000)) << "0.1 of strength back as 1.0";
}

TEST_F(Upheaval, TheMonthlyPassDrawsOncePerSettledNativeProvince)
{
  Natives(2);
  m_World.Province(2)->SetNativeSize(CFixedPoint(5), false);
  m_World.Province(2)->SetNativeHostileness(9, false);
  m_World.Province(2)->SetNativeFerocity(3, false);
  m_World.Province(8)->SetNativeSize(CFixedPoint(5), false);  // a sea zone: no owner
  int const before = m_World.m_pLogger->Draws(19);
  for (int month = 0; month < 12; ++month)
    CMilitaryWorld::State().MonthlyUpdate();
  EXPECT_EQ(m_World.m_pLogger->Draws(19) - before, 12);
}

TEST_F(Upheaval, SeizingAndBurningColoniesCostBadboyByLevelAndFaith)
{
  CMilitaryWorld::StartWar("AAA", "BBB");
  CCountry* aaa = CMilitaryWorld::Country("AAA");
  CCountry* bbb = CMilitaryWorld::Country("BBB");
  aaa->SetReligion(Faith(false), false);
  struct SCase
  {
    bool burn;
    int citySize;
    bool annexable;
    bool humanActor, humanVictim;
    int actorRaw, victimRaw;  // badboy after, from 0.5 each
  };
  SCase const cases[] = {
      {false, 450, false, true, true, 900, 100},
      {false, 450, false, false, false, 500, 500},
      {false, 450, false, true, false, 900, 500},
      {false, 5000, true, true, true, 1500, 0},
      {true, 900, false, false, false, 1400, 500},
  };
  for (SCase const& c : cases)
  {
    CProvince* province = m_World.Province(5);
    province->SetOwner(bbb->GetTag(), CMilitaryWorld::State().GetDate(), false);
    province->SetController(aaa->GetTag(), CMilitaryWorld::State().GetDate(), false);
    province->SetCitySize(CFixedPoint(c.citySize), false, false);
    bbb->SetReligion(Faith(c.annexable), false);
    bbb->SetCapital(4);
    aaa->SetBadboy(Thousandths(500));
    bbb->SetBadboy(Thousandths(500));
    CMilitaryWorld::State().SetController(aaa->GetTag(),
                                          c.humanActor ? CGameState::CONTROLLER_LOCAL : CGameState::CONTROLLER_AI);
    CMilitaryWorld::State().SetController(bbb->GetTag(),
                                          c.humanVictim ? CGameState::CONTROLLER_REMOTE : CGameState::CONTROLLER_AI);
    CArmy* army = m_World.NewUnit<CArmy>("AAA", 5, SUBUNIT_INFANTRY, 1);
    if (c.burn)
      ASSERT_TRUE(Run(CBurnColonyCommand(army))) << c.citySize;
    else
      ASSERT_TRUE(Run(CSeizeColonyCommand(army))) << c.citySize;
    EXPECT_EQ(aaa->GetBadboy(), Thousandths(c.actorRaw)) << c.citySize << " burn " << c.burn;
    EXPECT_EQ(bbb->GetBadboy(), Thousandths(c.victimRaw)) << c.citySize << " burn " << c.burn;
    EXPECT_EQ(province->GetOwner().GetString(), c.burn ? "---" : "AAA");
    CMilitaryWorld::State().DeleteUnit(army);
  }
}

TEST_F(Upheaval, ACapitalIsNeverSeizedButMayBeBurntAndNativesOnlyInFreeOrOwnLand)
{
  CMilitaryWorld::StartWar("AAA", "BBB");
  CProvince* capital = m_World.Province(4);
  CCountry* bbb = CMilitaryWorld::Country("BBB");
  bbb->SetCapital(4);
  capital->SetController(CMilitaryWorld::Tag("AAA"), CMilitaryWorld::State().GetDate(), false);
  capital->SetCitySize(CFixedPoint(300), false, false);
  CArmy* army = m_World.NewUnit<CArmy>("AAA", 4, SUBUNIT_INFANTRY, 1);
  EXPECT_FALSE(Run(CSeizeColonyCommand(army)));
  EXPECT_TRUE(Run(CBurnColonyCommand(army)));

  Natives(5);
  m_World.Province(5)->SetNativeSize(CFixedPoint(2), false);
  CArmy* visitor = m_World.NewUnit<CArmy>("AAA", 5, SUBUNIT_INFANTRY, 1);
  EXPECT_FALSE(Run(CAttackNativesCommand(visitor))) << "BBB's land";
  m_World.Province(5)->SetOwner(CMilitaryWorld::Tag("AAA"), CMilitaryWorld::State().GetDate(), false);
  EXPECT_TRUE(Run(CAttackNativesCommand(visitor)));
  EXPECT_EQ(m_World.Province(5)->GetNativeSize(), CFixedPoint());

  int const provinces = CMilitaryWorld::State().GetMaxNumberOfProvinces();
  for (int id : {0, -1, provinces})
    EXPECT_FALSE(Run(CConquerProvinceCommand(id, CMilitaryWorld::Tag("AAA")))) << id;
  EXPECT_FALSE(Run(CConquerProvinceCommand(6, CCountryTag())));
  EXPECT_TRUE(Run(CConquerProvinceCommand(6, CMilitaryWorld::Tag("AAA"))));
  EXPECT_EQ(m_World.Province(6)->GetOwner().GetString(), "AAA");
}

TEST_F(Upheaval, RebelsMarchToTheBestNeighbourAndPiratesAvoidTheHomeContinent)
{
  // A rebel army in 1 (rebel controlled): 2 and 6 are its land neighbours. 6 is a core of a
  // landless country, so it wins whatever the draws.
  CCountryTag const reb = CMilitaryWorld::Tag("REB");
  m_World.Province(1)->SetController(reb, CMilitaryWorld::State().GetDate(), false);
  m_World.Province(6)->AddAsCore(CMilitaryWorld::Tag("PIR"), false);
  CArmy* rebels = m_World.NewUnit<CArmy>("REB", 1, SUBUNIT_INFANTRY, 1);
  CGameState::SeedUnsynchronised(5);
  CCalendarIdler idler;
  CMilitaryWorld::State().SetGraphicsOwner(&idler);
  ASSERT_TRUE(CMilitaryWorld::State().IsCalendarMachine());
  // The daily pass, with the synchronised generator forbidden as the tick has it.
  CRandom::SetForBidden(true);
  CMilitaryWorld::State().DailyUpdate();
  CRandom::SetForBidden(false);
  EXPECT_TRUE(m_World.m_pLogger->Contains("move_order REB unit " + std::to_string(rebels->GetID().GetNumber()) +
                                          " to 6 replace"));
  CMilitaryWorld::State().SetGraphicsOwner(nullptr);

  // No target while every port is on its owner's capital's continent or its sea zone is busy.
  CMilitaryWorld::Country("AAA")->SetCapital(1);
  CMilitaryWorld::Country("BBB")->SetCapital(4);
  EXPECT_EQ(CMilitaryWorld::State().GetBestPirateTarget() != nullptr,
            m_World.Province(1)->GetContinent() == nullptr || m_World.Province(1)->GetContinent() != m_World.Province(2)->GetContinent());
}

// A window draws the process-wide rand() for its sounds and particles before and between
// days; the rebels' choice between two equal neighbours comes from the calendar machine's own
// generator, so a window game marches as a headless replay of its seed does.
TEST_F(Upheaval, TheRebelsChoiceDoesNotHangOnWhatTheWindowDrewFromRand)
{
  CCountryTag const reb = CMilitaryWorld::Tag("REB");
  m_World.Province(1)->SetController(reb, CMilitaryWorld::State().GetDate(), false);
  CArmy* rebels = m_World.NewUnit<CArmy>("REB", 1, SUBUNIT_INFANTRY, 1);
  std::string const order = "move_order REB unit " + std::to_string(rebels->GetID().GetNumber()) + " to ";
  auto target = [&](unsigned int seed, int particles) {
    CGameState::SeedUnsynchronised(seed);
    for (int i = 0; i < particles; ++i)
      static_cast<void>(std::rand());
    m_World.m_pLogger->m_Lines.clear();
    CRandom::SetForBidden(true);
    CMilitaryWorld::State().DailyUpdate();
    CRandom::SetForBidden(false);
    for (auto const& line : m_World.m_pLogger->m_Lines)
      if (line.second.find(order) != std::string::npos)
        return std::atoi(line.second.c_str() + line.second.find(order) + order.size());
    return 0;
  };
  CCalendarIdler idler;
  CMilitaryWorld::State().SetGraphicsOwner(&idler);
  ASSERT_TRUE(CMilitaryWorld::State().IsCalendarMachine());
  std::set<int> chosen;
  for (unsigned int seed = 1; seed <= 12; ++seed)
  {
    int const alone = target(seed, 0);
    EXPECT_EQ(target(seed, 997), alone) << seed;
    chosen.insert(alone);
  }
  EXPECT_EQ(chosen, (std::set<int>{2, 6})) << "both neighbours score alike: the draw decides";
  CMilitaryWorld::State().SetGraphicsOwner(nullptr);
}

TEST_F(Upheaval, PiratesRaidRichOverseasPortsOffFreeSeasAndNeverTheSameSeaTwiceRunning)
{
  // AAA (capital 3 on the western continent) holds Eastmarch (6, its port onto 8) overseas and
  // BBB (capital 5 on the eastern one) Ossgard (2, onto 7); Eastmarch is much the richer. Nobody
  // holds 1 and 4, so neither port hangs on its owner's capital by land or strait.
  CGameState& state = CMilitaryWorld::State();
  auto give = [&](int id, char const* tag) {
    CCountryTag const holder = tag != nullptr ? CMilitaryWorld::Tag(tag) : CCountryTag();
    m_World.Province(id)->SetOwner(holder, state.GetDate(), false);
    m_World.Province(id)->SetController(holder, state.GetDate(), false);
  };
  CMilitaryWorld::Country("AAA")->SetCapital(3);
  CMilitaryWorld::Country("BBB")->SetCapital(5);
  give(1, nullptr);
  give(4, nullptr);
  give(6, "AAA");
  give(2, "BBB");
  ASSERT_NE(m_World.Province(3)->GetContinent(), nullptr);
  ASSERT_NE(m_World.Province(3)->GetContinent(), m_World.Province(6)->GetContinent());
  ASSERT_NE(m_World.Province(6)->GetOwnerArea(), m_World.Province(3)->GetOwnerArea());
  ASSERT_NE(m_World.Province(2)->GetOwnerArea(), m_World.Province(5)->GetOwnerArea());
  for (int id = 1; id <= 6; ++id)
    m_World.Province(id)->SetCitySize(CFixedPoint(5000), false, false);
  m_World.Province(6)->SetBaseTax(CFixedPoint(40), false);
  m_World.Province(2)->SetBaseTax(CFixedPoint(10), false);
  CGameState::SeedUnsynchronised(3);
  auto target = [&] {
    CProvince const* sea = state.GetBestPirateTarget();
    return sea != nullptr ? sea->GetID() : 0;
  };
  EXPECT_EQ(target(), 8);

  // A colony of level 4 is no prize, one of level 5 is.
  for (auto [size, sea] : {std::pair{450, 7}, std::pair{500, 8}})
  {
    m_World.Province(6)->SetCitySize(CFixedPoint(size), false, false);
    EXPECT_EQ(target(), sea) << size;
  }
  m_World.Province(6)->SetCitySize(CFixedPoint(5000), false, false);

  // Five units in the port share its score, (40 + 0..9) / 5 below Ossgard's 10 + 0..9, armies
  // as well as ships; a unit at sea keeps the pirates off that sea.
  {
    std::vector<CUnit*> guards;
    for (int i = 0; i < 5; ++i)
      guards.push_back(i < 3 ? static_cast<CUnit*>(m_World.NewUnit<CArmy>("AAA", 6, SUBUNIT_INFANTRY, 1))
                             : m_World.NewUnit<CNavy>("AAA", 6, SUBUNIT_BIG_SHIP, 1));
    for (int i = 0; i < 20; ++i)
      EXPECT_EQ(target(), 7);
    for (CUnit* unit : guards)
      state.DeleteUnit(unit);
  }
  CNavy* patrol = m_World.NewUnit<CNavy>("BBB", 8, SUBUNIT_BIG_SHIP, 1);
  EXPECT_EQ(target(), 7);
  CNavy* second = m_World.NewUnit<CNavy>("AAA", 7, SUBUNIT_LIGHT_SHIP, 1);
  EXPECT_EQ(target(), 0);
  state.DeleteUnit(second);
  state.DeleteUnit(patrol);

  // At home (the capital's area and continent) a port is never a target.
  give(6, "BBB");
  EXPECT_EQ(target(), 7);
  give(2, "AAA");
  EXPECT_EQ(target(), 0);
  give(6, "AAA");
  give(2, "BBB");

  // The daily pass on the calendar machine: none while the pirates' fleet is at its limit (one
  // ship for so few ports); then about six days in a hundred, each time off the best sea not
  // raided lately, so Eastmarch's sea first, then Ossgard's, then none.
  CCalendarIdler idler;
  state.SetGraphicsOwner(&idler);
  // The daily pass, with the synchronised generator forbidden as the tick has it.
  auto passDay = [&] {
    CRandom::SetForBidden(true);
    state.DailyUpdate();
    CRandom::SetForBidden(false);
  };
  EXPECT_EQ(state.GetPirateLimit(), CFixedPoint(1));
  CNavy* fleet = m_World.NewUnit<CNavy>("PIR", 3, SUBUNIT_BIG_SHIP, 1);
  for (int i = 0; i < 400; ++i)
    passDay();
  EXPECT_TRUE(state.GetRecentPirateTargets().IsEmpty());
  state.DeleteUnit(fleet);
  int days = 0;
  for (; days < 4000 && state.GetRecentPirateTargets().GetSize() < 2; ++days)
    passDay();
  ASSERT_EQ(state.GetRecentPirateTargets().GetSize(), 2) << days;
  EXPECT_GT(days, 2);
  EXPECT_EQ(state.GetRecentPirateTargets().GetHeadData(), 8);
  EXPECT_EQ(state.GetRecentPirateTargets().GetTailData(), 7);
  EXPECT_EQ(target(), 0);
  for (int i = 0; i < 400; ++i)
    passDay();
  EXPECT_EQ(state.GetRecentPirateTargets().GetSize(), 2);
  state.SetGraphicsOwner(nullptr);
}
