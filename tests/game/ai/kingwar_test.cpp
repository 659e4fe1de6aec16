// The king at war on the sample map (land 1 - 2, 1 - 6, 2 - 4 across the strait 7, 4 - 5,
// 5 - 6; the island 3 reached by sea only; ports in 2, 5 and 6). Orders are noted as the
// agents post them, then the session runs them, where each is checked again.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "game/ai/aikingsearange.h"
#include "game/ai/aikingunitsieve.h"
#include "game/ai/ailandattack.h"
#include "game/ai/front.h"
#include "game/diplomacy/diplomacystatus.h"
#include "game/diplomacy/relation.h"
#include "game/map/alliedarea.h"
#include "game/map/ownerarea.h"
#include "game/military/combat.h"
#include "game/military/combatant.h"
#include "game/military/combatmanager.h"
#include "game/military/organisationorders.h"
#include "game/military/unitorders.h"
#include "game/state/qrvai.h"
#include "tests/game/ai/agents.h"
#include "tests/game/ai/aiworld.h"

namespace
{
struct SOrder
{
  std::string kind;
  CUnit const* unit = nullptr;
  int province = 0;
};

std::vector<SOrder> g_Orders;

void Watch(CCommand const& order)
{
  auto* command = const_cast<CCommand*>(&order);
  if (auto* move = dynamic_cast<CMoveOrderCommand*>(command))
    g_Orders.push_back({"move", move->GetUnitRef().GetPtr(), move->GetTarget()});
  else if (auto* cancel = dynamic_cast<CCancelMovementCommand*>(command))
    g_Orders.push_back({"cancel", cancel->GetUnitRef().GetPtr(), 0});
  else if (auto* disband = dynamic_cast<CDisbandCommand*>(command))
    g_Orders.push_back({"disband", disband->GetUnitRef().GetPtr(), 0});
  else
    g_Orders.push_back({"other", nullptr, 0});
}

// A king whose island values and current exploration plan a case sets.
class CWarKing : public CTestKing
{
public:
  using CTestKing::CTestKing;
  using CAIKing::SetExplorationPlan;
  float CalcIslandValue(CProvince const&) const override { return m_fIslandValue; }
  float m_fIslandValue = 100.0f;
};

class KingWar : public ::testing::Test
{
protected:
  void SetUp() override
  {
    g_Orders.clear();
    CAIAgent::SetOrderWatch(&Watch);
  }
  void TearDown() override
  {
    CAIAgent::SetOrderWatch(nullptr);
    g_Orders.clear();
  }

  // Holders as CAIWorld::Hold gives them, with the areas built as a game start builds them.
  void Hold(std::string const& holders)
  {
    m_World.Hold(holders);
    COwnerArea::InitAllOwnerAreas();
    CAlliedArea::RebuildAlliedAreas();
  }
  // An army whose sub-units the opponent counts, held by the agent (none: nobody).
  CArmy* Army(char const* tag, int province, int count, CAIAgent* agent = nullptr)
  {
    CArmy* army = m_World.NewUnit<CArmy>(tag, province, count);
    for (CSubUnit* subUnit : army->GetSubUnits())
      subUnit->SetMorale(subUnit->GetDefaultMorale());
    army->SetAICounts();
    if (agent != nullptr)
      agent->AssignArmy(*army);
    return army;
  }
  static int Count(std::string const& kind, CUnit const* unit = nullptr)
  {
    int count = 0;
    for (SOrder const& order : g_Orders)
      count += order.kind == kind && (unit == nullptr || order.unit == unit) ? 1 : 0;
    return count;
  }
  static int MovedTo(CUnit const* unit)
  {
    int to = 0;
    for (SOrder const& order : g_Orders)
      if (order.kind == "move" && order.unit == unit)
        to = order.province;
    return to;
  }
  CFront* FrontOf(int province) const { return m_World.Province(province)->GetFront(); }
  // Whether AAA's province should hold a front: a land neighbour's holder is an enemy it is
  // not allied with and whose land it may enter, each asked afresh.
  bool FacesByThePlainRule(int province) const
  {
    CCountry* own = CAIWorld::Country("AAA");
    bool faces = false;
    for (CProvince* neighbour : m_World.Province(province)->GetPassableLandNeighbours())
    {
      CCountryTag const holder = neighbour->GetAreaController();
      CDiplomacyStatus const* status = own->GetRelation(holder);
      faces = faces || (holder != own->GetTag() && own->IsEnemy(holder) && (status == nullptr || !status->HasAlliance()) &&
                        own->HaveAccess(neighbour));
    }
    return faces;
  }
  // The wars of a pass: those of the last pass end, then AAA attacks each enemy.
  void EndWars()
  {
    for (CWar* war : m_Wars)
      CAIWorld::EndWar(war);
    m_Wars.clear();
  }
  void StartWars(std::vector<char const*> const& enemies)
  {
    for (char const* enemy : enemies)
      m_Wars.push_back(CAIWorld::StartWar("AAA", enemy));
  }
  std::vector<CWar*> m_Wars;

  CAIWorld m_World;
  CWarKing m_King{CAIWorld::Tag("AAA")};
};
} // namespace

TEST_F(KingWar, FrontsFormOverTheBorderTakeItsArmiesAndGoAtPeace)
{
  // AAA holds 1, 2, 4 and 6, BBB holds 5: 4 and 6 face it, 1 and 2 stand behind.
  Hold("AA-ABA");
  CWar* war = CAIWorld::StartWar("AAA", "BBB");
  CArmy* atBorder = Army("AAA", 4, 3, &m_King);
  CArmy* behind = Army("AAA", 1, 2, &m_King);
  m_King.UpdateFronts();

  ASSERT_EQ(m_King.GetFrontList().GetSize(), 2) << "4 and 6 are no neighbours: a front each";
  ASSERT_NE(FrontOf(4), nullptr);
  ASSERT_NE(FrontOf(6), nullptr);
  EXPECT_NE(FrontOf(4), FrontOf(6));
  EXPECT_EQ(FrontOf(1), nullptr);
  EXPECT_EQ(FrontOf(2), nullptr);
  EXPECT_EQ(atBorder->GetAgent(), FrontOf(4)) << "the army standing in a front province";
  EXPECT_EQ(behind->GetAgent(), FrontOf(6)) << "an army beside a front province, held by no front";
  for (int id : {4, 6})
    EXPECT_NE(FrontOf(id)->GetFrontProvince(id), nullptr);

  // A second pass changes nothing.
  m_King.UpdateFronts();
  EXPECT_EQ(m_King.GetFrontList().GetSize(), 2);

  CAIWorld::EndWar(war);
  m_King.UpdateFronts();
  EXPECT_TRUE(m_King.GetFrontList().IsEmpty());
  for (int id : {4, 6})
    EXPECT_EQ(FrontOf(id), nullptr);
  EXPECT_EQ(atBorder->GetAgent(), &m_King);
  EXPECT_EQ(behind->GetAgent(), &m_King);
  EXPECT_EQ(m_King.GetKillListSize(), 2) << "both fronts go through the kill list";
  m_King.DeleteKilledAgents();
}

TEST_F(KingWar, EachNeighboursHolderIsWeighedByItsOwnRelationOnEveryPass)
{
  // AAA holds 1, 4 and 6 in two areas, {1, 6} and {4}; 2 (beside 1 and 4) is CCC's or BBB's,
  // 5 (beside 4 and 6) is BBB's. One pass walks both areas and meets each holder more than
  // once; the passes run one after the other, each after a change of wars, alliance or 2's
  // holder that turns some answers.
  Hold("AC-ABA");
  struct SCase
  {
    std::vector<char const*> enemies;
    bool alliedWithB;
    char const* holderOfTwo;
    std::vector<int> fronts;
  };
  std::vector<SCase> const cases = {
      {{}, false, "CCC", {}},
      {{"BBB"}, false, "CCC", {4, 6}},
      {{"CCC"}, false, "CCC", {1, 4}},
      {{"BBB", "CCC"}, false, "CCC", {1, 4, 6}},
      {{"BBB", "CCC"}, true, "CCC", {1, 4}},
      {{"BBB"}, false, "BBB", {1, 4, 6}},
      {{"BBB"}, true, "BBB", {}},
      {{"CCC"}, true, "CCC", {1, 4}},
      {{}, false, "CCC", {}},
  };
  CAlliance alliance;
  for (std::size_t row = 0; row < cases.size(); ++row)
  {
    SCase const& one = cases[row];
    EndWars();
    CAIWorld::Country("AAA")->GetRelation(CAIWorld::Tag("BBB"))->SetAlliance(one.alliedWithB ? &alliance : nullptr);
    m_World.Province(2)->SetOwner(CAIWorld::Tag(one.holderOfTwo), CAIWorld::State().GetDate(), false);
    m_World.Province(2)->SetController(CAIWorld::Tag(one.holderOfTwo), CAIWorld::State().GetDate(), false);
    COwnerArea::InitAllOwnerAreas();
    CAlliedArea::RebuildAlliedAreas();
    StartWars(one.enemies);
    m_King.UpdateFronts();
    std::vector<int> fronts;
    for (int id : {1, 4, 6})
      if (FrontOf(id) != nullptr && m_King.GetFrontList().Contains(FrontOf(id)))
        fronts.push_back(id);
    EXPECT_EQ(fronts, one.fronts) << "case " << row;
  }
  EndWars();
  CAIWorld::Country("AAA")->GetRelation(CAIWorld::Tag("BBB"))->SetAlliance(nullptr);
  m_King.UpdateFronts();
  m_King.DeleteKilledAgents();
}

TEST_F(KingWar, AWalkLongerThanItsLookAheadFindsTheFrontsThePlainRuleFinds)
{
  // AAA holds five or six of the land provinces, so the walk over them runs past the few it
  // reads ahead; holders, occupiers, wars and an alliance change from pass to pass. After each
  // pass one of our provinces holds our front exactly when a land neighbour's holder is an
  // enemy we are not allied with and whose land we may enter, each asked afresh here.
  struct SCase
  {
    char const* owners;       // provinces 1 to 7, as Hold reads them
    char const* controllers;  // the same, where an occupier holds the land
    std::vector<char const*> enemies;
    bool alliedWithB;
  };
  std::vector<SCase> const cases = {
      {"AAAAAB-", "AAAAAB-", {"BBB"}, false},
      {"AAAAAC-", "AAAAAC-", {"BBB"}, false},
      {"AAAAAC-", "AAAAAC-", {"CCC"}, false},
      {"ABAAAA-", "ABAAAA-", {"BBB"}, false},
      {"ABAAAA-", "ABAAAA-", {"BBB"}, true},
      {"AAAAAA-", "AAABAA-", {"BBB"}, false},
      {"AAAAAA-", "AAAAAB-", {"BBB", "CCC"}, false},
      {"AAAAAA-", "AAACAA-", {"BBB", "CCC"}, true},
      {"AAAAAA-", "AAAAAA-", {"BBB"}, false},
      {"AAAABA-", "AAAABA-", {"BBB"}, false},
  };
  CCountry* own = CAIWorld::Country("AAA");
  CAlliance alliance;
  for (std::size_t row = 0; row < cases.size(); ++row)
  {
    SCase const& one = cases[row];
    EndWars();
    own->GetRelation(CAIWorld::Tag("BBB"))->SetAlliance(one.alliedWithB ? &alliance : nullptr);
    m_World.Hold(one.owners);
    for (int id = 1; one.controllers[id - 1] != '\0'; ++id)
      if (char const letter = one.controllers[id - 1]; letter != '-')
      {
        std::string const holder(3, letter);
        m_World.Province(id)->SetController(CAIWorld::Tag(holder.c_str()), CAIWorld::State().GetDate(), false);
      }
    COwnerArea::InitAllOwnerAreas();
    CAlliedArea::RebuildAlliedAreas();
    StartWars(one.enemies);
    m_King.UpdateFronts();
    std::vector<int> walked;
    for (CAlliedArea const* area : own->GetAlliedAreaList())
      for (COwnerArea const* member : area->GetAreas())
        for (CProvince const* province : member->GetProvinceArray())
          walked.push_back(province->GetID());
    ASSERT_GE(walked.size(), 5u) << "case " << row;
    for (int id : walked)
    {
      bool const faces = FacesByThePlainRule(id);
      bool const held = FrontOf(id) != nullptr && m_King.GetFrontList().Contains(FrontOf(id));
      EXPECT_EQ(held, faces) << "case " << row << ", province " << id;
    }
  }
  EndWars();
  own->GetRelation(CAIWorld::Tag("BBB"))->SetAlliance(nullptr);
  m_King.UpdateFronts();
  m_King.DeleteKilledAgents();
}

TEST_F(KingWar, FrontsFollowEachChangeOfControlWarAndSiegeAsThePlainRuleDoes)
{
  // The areas are built once; then each step changes one thing a province's quiet mark was
  // weighed by (a neighbour's controller, a war, a siege and its silent end) or something it was
  // not (the island 3), and the fronts after the next pass must be the plain rule's, asked
  // afresh. AAA holds 1, 2, 4 and 6, BBB holds 5; AAA starts at war with CCC, who holds none.
  Hold("AA-ABA");
  StartWars({"CCC"});
  CArmy* besieger = nullptr;
  auto control = [&](int id, char const* tag) {
    m_World.Province(id)->SetController(CAIWorld::Tag(tag), CAIWorld::State().GetDate(), false);
    CAlliedArea::RebuildAlliedAreas();
  };
  struct SStep
  {
    char const* what;
    std::function<void()> change;
    std::vector<int> fronts;
  };
  std::vector<SStep> const steps = {
      {"the first pass", [] {}, {}},
      {"nothing changed", [] {}, {}},
      {"5 taken by an enemy", [&] { control(5, "CCC"); }, {4, 6}},
      {"5 given back", [&] { control(5, "BBB"); }, {}},
      {"the island changes hands", [&] { control(3, "CCC"); }, {}},
      {"2 rises in revolt", [&] { control(2, "REB"); }, {1, 4}},
      {"2 taken back", [&] { control(2, "AAA"); }, {}},
      {"war with its holder", [&] { StartWars({"BBB"}); }, {4, 6}},
      {"our army besieges 5",
       [&] {
         besieger = Army("AAA", 5, 2);
         CAIWorld::State().GetCombatManager().CreateCombat(m_World.Province(5), COMBAT_SIEGE, besieger, nullptr);
         EXPECT_EQ(m_World.Province(5)->GetAreaController(), CAIWorld::Tag("AAA"));
       },
       {}},
      {"the siege ends unannounced",
       [&] {
         CAIWorld::State().GetCombatManager().Clear();
         EXPECT_EQ(m_World.Province(5)->GetAreaController(), CAIWorld::Tag("BBB"));
       },
       {4, 6}},
      {"peace with all", [&] { EndWars(); }, {}},
      {"2 taken by an enemy", [&] { StartWars({"CCC"}); control(2, "CCC"); }, {1, 4}},
  };
  for (SStep const& step : steps)
  {
    step.change();
    m_King.UpdateFronts();
    std::vector<int> fronts;
    for (int id : {1, 2, 4, 6})
    {
      bool const faces = FacesByThePlainRule(id);
      bool const held = FrontOf(id) != nullptr && m_King.GetFrontList().Contains(FrontOf(id));
      EXPECT_EQ(held, faces) << step.what << ", province " << id;
      if (held)
        fronts.push_back(id);
    }
    EXPECT_EQ(fronts, step.fronts) << step.what;
  }
  EndWars();
  m_King.UpdateFronts();
  m_King.DeleteKilledAgents();
  if (besieger != nullptr)
    CAIWorld::State().DeleteUnit(besieger);
}

// Without fronts of ours a pass walks only the loud provinces, or none, while no province has
// been made to name a front since the last pass. Each step changes what that rests on (another
// king's front naming our provinces, or land that is not ours) or keeps two provinces loud
// without a front (facing an ally), then lets them face. After each pass the fronts are the
// plain rule's and no province of ours is left naming the other king's front, as a full walk
// leaves them.
TEST_F(KingWar, PassesOverQuietLandWithoutFrontsEndAsTheFullWalk)
{
  Hold("AA-ABA");
  CCountry* own = CAIWorld::Country("AAA");
  CWarKing stranger(CAIWorld::Tag("CCC"));
  CFront* foreign = CFront::Open(stranger, nullptr);
  CAlliance alliance;
  auto name = [&](std::vector<int> const& ids) {
    for (int id : ids)
      foreign->AddProvince(*m_World.Province(id));
  };
  auto ally = [&](bool allied) { own->GetRelation(CAIWorld::Tag("BBB"))->SetAlliance(allied ? &alliance : nullptr); };
  struct SStep
  {
    char const* what;
    std::function<void()> change;
    std::vector<int> fronts;
    std::vector<int> foreign;  // the provinces the other king's front holds after the pass
  };
  std::vector<SStep> const steps = {
      {"the first pass", [] {}, {}, {}},
      {"nothing changed", [] {}, {}, {}},
      {"the other front names 2", [&] { name({2}); }, {}, {}},
      {"nothing changed since", [] {}, {}, {}},
      {"it names 1, 6 and the island 3", [&] { name({1, 6, 3}); }, {}, {3}},
      {"war with an ally", [&] { ally(true); StartWars({"BBB"}); }, {}, {3}},
      {"the war goes on", [] {}, {}, {3}},
      {"the alliance ends", [&] { ally(false); }, {4, 6}, {3}},
      {"peace", [&] { EndWars(); }, {}, {3}},
      {"the other front names 4", [&] { name({4}); }, {}, {3}},
      {"at war again with the ally", [&] { ally(true); StartWars({"BBB"}); }, {}, {3}},
      {"the other front names 6, facing the ally", [&] { name({6}); }, {}, {3}},
  };
  for (SStep const& step : steps)
  {
    step.change();
    m_King.UpdateFronts();
    std::vector<int> fronts;
    for (int id : {1, 2, 4, 6})
    {
      bool const held = FrontOf(id) != nullptr && m_King.GetFrontList().Contains(FrontOf(id));
      EXPECT_EQ(held, FacesByThePlainRule(id)) << step.what << ", province " << id;
      EXPECT_TRUE(FrontOf(id) == nullptr || held) << step.what << ", province " << id;
      if (held)
        fronts.push_back(id);
    }
    EXPECT_EQ(fronts, step.fronts) << step.what;
    std::vector<int> named;
    for (int id = 1; id <= 6; ++id)
      if (foreign->GetFrontProvince(id) != nullptr)
        named.push_back(id);
    EXPECT_EQ(named, step.foreign) << step.what;
  }
  EndWars();
  ally(false);
  m_King.UpdateFronts();
  m_King.DeleteKilledAgents();
  stranger.DeleteKilledAgents();
}

TEST_F(KingWar, ArmiesMissingFromTheirAgentsListOrWithAGoneAgentAreListedOnceByTheirHolder)
{
  // No war: the pass only sets the armies' lists right. The king's list lost two of its
  // armies; a cancelled front holds a third, which comes home between them.
  Hold("AA-ABA");
  CArmy* kept = Army("AAA", 1, 1, &m_King);
  CArmy* lostFirst = Army("AAA", 1, 1, &m_King);
  CFront* gone = CFront::Open(m_King, m_World.Province(6)->GetOwnerArea());
  CArmy* homecoming = Army("AAA", 6, 1, gone);
  CArmy* lostLast = Army("AAA", 2, 1, &m_King);
  m_King.GetArmyList()->Remove(lostFirst);
  m_King.GetArmyList()->Remove(lostLast);
  gone->Cancel();
  m_King.UpdateFronts();
  auto listed = [&](CArmy* army) {
    int count = 0;
    for (CUnit* unit : *m_King.GetArmyList())
      count += unit == army ? 1 : 0;
    return count;
  };
  for (CArmy* army : {kept, lostFirst, homecoming, lostLast})
  {
    EXPECT_EQ(army->GetAgent(), &m_King);
    EXPECT_EQ(listed(army), 1) << army->GetLocation()->GetID();
  }
  EXPECT_EQ(m_King.GetArmyList()->GetSize(), 4);
  // A second pass changes nothing.
  m_King.UpdateFronts();
  EXPECT_EQ(m_King.GetArmyList()->GetSize(), 4);
  m_King.DeleteKilledAgents();
}

// As above on a long list, which is read differently: every army missing from the king's
// twenty is listed once, and a second pass changes nothing.
TEST_F(KingWar, ArmiesMissingFromALongListAreListedOnceEach)
{
  Hold("AA-ABA");
  std::vector<CArmy*> armies;
  for (int count = 0; count < 20; ++count)
    armies.push_back(Army("AAA", 1 + count % 2, 1, &m_King));
  for (int lost : {0, 9, 19})
    m_King.GetArmyList()->Remove(armies[static_cast<std::size_t>(lost)]);
  ASSERT_EQ(m_King.GetArmyList()->GetSize(), 17);
  for (int pass = 0; pass < 2; ++pass)
  {
    m_King.UpdateFronts();
    EXPECT_EQ(m_King.GetArmyList()->GetSize(), 20) << "pass " << pass;
    for (CArmy* army : armies)
    {
      int listed = 0;
      for (CUnit* unit : *m_King.GetArmyList())
        listed += unit == army ? 1 : 0;
      EXPECT_EQ(listed, 1) << "pass " << pass;
    }
  }
}

// Armies of the king and two agents of its own, made in each row's order (which the pass walks
// them in) and some left off their agent's list, the second agent gone in some rows. After the
// pass every army is listed once, by its own agent's list only, and a gone agent's are the king's.
TEST_F(KingWar, EachArmyIsListedOnceByItsOwnAgentInWhateverOrderTheAgentsComeIn)
{
  Hold("AA-ABA");
  static CJournal journal;
  struct SCase
  {
    char const* agents;  // K the king, A and B the agents, N nobody, one letter an army
    std::vector<std::size_t> lost;
    bool secondGone;
  };
  std::vector<SCase> const cases = {
      {"KAAK", {}, false},  {"KABK", {3}, false},   {"AABB", {1, 3}, false}, {"ABAB", {0}, false},
      {"BBAA", {2}, false}, {"KBBA", {1}, true},    {"BKB", {2}, true},      {"ABBA", {3}, true},
      {"BAAB", {}, true},   {"KKAB", {0, 3}, false}, {"NKAN", {1}, false},   {"ANBK", {0, 3}, true},
  };
  // Each row twice: the armies' builds then the fronts' pass over all units, and the same two
  // steps through the tick's sieve, which must leave the same lists in the same order.
  for (SCase const& row : cases)
  {
    std::vector<std::vector<std::size_t>> listings[2];
    for (bool const sifted : {false, true})
    {
      auto* first = (new CTestAgent(m_King, "A", journal))->Under(m_King);
      auto* second = (new CTestAgent(m_King, "B", journal))->Under(m_King);
      auto agentOf = [&](char letter) -> CAIAgent* {
        return letter == 'K' ? static_cast<CAIAgent*>(&m_King) : letter == 'A' ? first : letter == 'B' ? second : nullptr;
      };
      std::vector<CArmy*> armies;
      for (char const* letter = row.agents; *letter != 0; ++letter)
        armies.push_back(Army("AAA", 1 + static_cast<int>(armies.size()) % 2, 1, agentOf(*letter)));
      for (std::size_t lost : row.lost)
        agentOf(row.agents[lost])->GetArmyList()->Remove(armies[lost]);
      if (row.secondGone)
        second->Cancel();
      CKingUnitSieve sieve;
      sieve.Start(m_King.GetCountry());
      m_King.UpdateUnitBuilds(sifted ? &sieve : nullptr);
      m_King.UpdateFronts(sifted ? &sieve : nullptr);
      std::string const what = std::string(row.agents) + (sifted ? " sifted" : "");
      for (std::size_t at = 0; at < armies.size(); ++at)
      {
        char const letter = row.agents[at];
        CAIAgent* owner = (letter == 'B' && row.secondGone) || letter == 'N' ? &m_King : agentOf(letter);
        EXPECT_EQ(armies[at]->GetAgent(), owner) << what << ", army " << at;
        for (CAIAgent* agent : {static_cast<CAIAgent*>(&m_King), static_cast<CAIAgent*>(first),
                                static_cast<CAIAgent*>(second)})
        {
          int listed = 0;
          for (CUnit* unit : *agent->GetArmyList())
            listed += unit == armies[at] ? 1 : 0;
          EXPECT_EQ(listed, agent == owner ? 1 : 0) << what << ", army " << at;
        }
      }
      for (CAIAgent* agent : {static_cast<CAIAgent*>(&m_King), static_cast<CAIAgent*>(first)})
      {
        std::vector<std::size_t> order;
        for (CUnit* unit : *agent->GetArmyList())
          order.push_back(static_cast<std::size_t>(std::find(armies.begin(), armies.end(), unit) - armies.begin()));
        listings[sifted ? 1 : 0].push_back(order);
      }
      for (CArmy* army : armies)
        CAIWorld::State().DeleteUnit(army);
      first->Kill();
      second->Kill();
      m_King.DeleteKilledAgents();
    }
    EXPECT_EQ(listings[0], listings[1]) << row.agents;
  }
}

// Two long lists whose armies come in turn: each list is asked again after the other was
// read, which outgrows the members read so far, and the last army of each is missing.
TEST_F(KingWar, ArmiesOfTwoLongListsAskedInTurnAreListedOnceEach)
{
  Hold("AA-ABA");
  CJournal journal;
  CAIAgent* agent = (new CTestAgent(m_King, "a", journal))->Under(m_King);
  std::vector<CArmy*> armies;
  for (int count = 0; count < 80; ++count)
    armies.push_back(Army("AAA", 1 + count % 2, 1, count % 2 == 0 ? static_cast<CAIAgent*>(&m_King) : agent));
  m_King.GetArmyList()->Remove(armies[78]);
  agent->GetArmyList()->Remove(armies[79]);
  // Through the tick's sieve, as the tick walks them.
  CKingUnitSieve sieve;
  sieve.Start(m_King.GetCountry());
  m_King.UpdateUnitBuilds(&sieve);
  EXPECT_EQ(sieve.Mislisted(), (std::vector<CUnit*>{armies[78], armies[79]}));
  m_King.UpdateFronts(&sieve);
  for (CArmy* army : armies)
  {
    int listed = 0;
    for (CUnit* unit : *army->GetAgent()->GetArmyList())
      listed += unit == army ? 1 : 0;
    EXPECT_EQ(listed, 1);
  }
  EXPECT_EQ(m_King.GetArmyList()->GetSize(), 40);
  EXPECT_EQ(agent->GetArmyList()->GetSize(), 40);
  agent->Cancel();
  m_King.UpdateFronts();
  m_King.DeleteKilledAgents();
}

TEST_F(KingWar, EveryArmyEndsListedOnceByItsRunningAgentWhateverTheLengthsOfTheLists)
{
  // Three agents beside the king hold lists of different lengths, all read before the pass
  // mends any. Some armies are missing from their agent's list, some are listed by another
  // agent as well, and an agent may have been cancelled. After the pass every army (of every
  // case so far) is listed exactly once by its agent, which runs; the strays stay where they
  // were listed.
  Hold("AA-ABA");
  struct SCase
  {
    std::vector<int> counts;                      // armies of the king and agents 1 to 3
    std::vector<std::pair<int, int>> lost;        // (agent, army) left out of the agent's list
    std::vector<std::pair<int, int>> strays;      // (agent, army) listed by the next agent too
    int cancelled;                                // an agent cancelled before the pass; 0: none
  };
  std::vector<SCase> const cases = {
      {{2, 3, 12, 9}, {}, {}, 0},
      {{2, 3, 12, 9}, {{2, 0}, {2, 11}, {3, 4}}, {}, 0},
      {{2, 3, 12, 9}, {{1, 1}, {2, 5}, {0, 0}}, {{2, 3}, {3, 0}}, 0},
      {{2, 3, 12, 9}, {{0, 1}, {3, 8}}, {{1, 0}}, 2},
      {{1, 1, 1, 20}, {{3, 0}, {3, 19}, {1, 0}}, {{3, 7}}, 1},
      {{0, 9, 0, 10}, {{1, 8}, {3, 9}, {3, 0}}, {{1, 2}, {3, 3}}, 3},
  };
  CJournal journal;
  std::vector<CArmy*> all;
  for (std::size_t row = 0; row < cases.size(); ++row)
  {
    SCase const& one = cases[row];
    std::vector<CAIAgent*> agents = {&m_King};
    for (char const* name : {"a", "b", "c"})
      agents.push_back((new CTestAgent(m_King, name, journal))->Under(m_King));
    std::vector<std::vector<CArmy*>> armies(agents.size());
    for (std::size_t agent = 0; agent < agents.size(); ++agent)
      for (int count = 0; count < one.counts[agent]; ++count)
        armies[agent].push_back(Army("AAA", 1 + count % 2, 1, agents[agent]));
    for (auto [agent, army] : one.lost)
      agents[static_cast<std::size_t>(agent)]->GetArmyList()->Remove(armies[static_cast<std::size_t>(agent)][static_cast<std::size_t>(army)]);
    std::vector<std::pair<CUnitList*, CArmy*>> strays;
    for (auto [agent, army] : one.strays)
    {
      CUnitList* other = agents[static_cast<std::size_t>(agent % 3 + 1)]->GetArmyList();
      other->Append(armies[static_cast<std::size_t>(agent)][static_cast<std::size_t>(army)]);
      if (agent % 3 + 1 != one.cancelled)
        strays.emplace_back(other, armies[static_cast<std::size_t>(agent)][static_cast<std::size_t>(army)]);
    }
    if (one.cancelled > 0)
      agents[static_cast<std::size_t>(one.cancelled)]->Cancel();
    for (std::vector<CArmy*> const& held : armies)
      all.insert(all.end(), held.begin(), held.end());
    m_King.UpdateFronts();
    auto listed = [](CUnitList const& list, CArmy const* army) {
      int count = 0;
      for (CUnit const* unit : list)
        count += unit == army ? 1 : 0;
      return count;
    };
    for (CArmy* army : all)
    {
      CAIAgent* agent = army->GetAgent();
      ASSERT_NE(agent, nullptr) << "case " << row;
      EXPECT_TRUE(agent->IsStarted() && !agent->IsCancelled()) << "case " << row;
      EXPECT_EQ(listed(*agent->GetArmyList(), army), 1) << "case " << row;
    }
    for (std::size_t nth = 0; nth < armies[static_cast<std::size_t>(one.cancelled)].size() && one.cancelled > 0; ++nth)
      EXPECT_EQ(armies[static_cast<std::size_t>(one.cancelled)][nth]->GetAgent(), &m_King) << "case " << row;
    for (auto [list, army] : strays)
      EXPECT_EQ(listed(*list, army), 1) << "case " << row;
    // The next case starts with the king holding every army so far.
    for (std::size_t agent = 1; agent < agents.size(); ++agent)
      agents[agent]->Cancel();
    m_King.UpdateFronts();
    m_King.DeleteKilledAgents();
  }
}

TEST_F(KingWar, AFrontOutlivingItsTimeIsDissolvedOnThatTick)
{
  Hold("AA-ABA");
  CAIWorld::StartWar("AAA", "BBB");
  CArmy* army = Army("AAA", 4, 3, &m_King);
  m_King.UpdateFronts();
  CFront* front = FrontOf(4);
  ASSERT_NE(front, nullptr);
  CQRVAI::HoldOrders(true);
  while (front->GetTickCount() < 8640)
    front->NotifyTick();
  m_King.UpdateFronts();
  EXPECT_EQ(FrontOf(4), front) << "8,640 ticks: kept";
  front->NotifyTick();
  ASSERT_EQ(front->GetTickCount(), 8641);
  m_King.UpdateFronts();
  CQRVAI::HoldOrders(false);
  CQRVAI::DiscardHeldOrders();
  EXPECT_FALSE(m_King.GetFrontList().Contains(front));
  EXPECT_TRUE(m_King.IsQueuedForDeletion(*front));
  // Formed afresh on the same pass, as the province still faces the enemy: the army went back
  // to the king and on to the new front.
  ASSERT_NE(FrontOf(4), nullptr);
  EXPECT_NE(FrontOf(4), front);
  EXPECT_EQ(army->GetAgent(), FrontOf(4));
  m_King.DeleteKilledAgents();
}

TEST_F(KingWar, TwoFrontsBesideANewlyThreatenedProvinceMergeIntoTheStronger)
{
  // AAA holds 1, 4 and 6, BBB holds 2 and 5. Front A holds 6; front B holds 4, and the fallen
  // province 2 still names it. Province 1 now faces BBB in 2 and borders both fronts: 6 comes
  // first among its neighbours, so A is the first front.
  struct SCase
  {
    int regimentsA, regimentsB;
    bool aSurvives;
  } const cases[] = {{5, 3, true}, {3, 5, false}, {4, 4, false}};
  Hold("AB-ABA");
  CAIWorld::StartWar("AAA", "BBB");
  for (SCase const& c : cases)
  {
    CFront* a = CFront::Open(m_King, m_World.Province(6)->GetOwnerArea());
    CFront* b = CFront::Open(m_King, m_World.Province(4)->GetOwnerArea());
    a->AddProvince(*m_World.Province(6));
    b->AddProvince(*m_World.Province(4));
    m_World.Province(2)->SetFront(b);
    CArmy* withA = Army("AAA", 6, c.regimentsA, a);
    CArmy* withB = Army("AAA", 4, c.regimentsB, b);
    m_King.UpdateFronts();
    CFront* survivor = c.aSurvives ? a : b;
    CFront* gone = c.aSurvives ? b : a;
    EXPECT_TRUE(m_King.GetFrontList().Contains(survivor)) << c.regimentsA << " : " << c.regimentsB;
    EXPECT_FALSE(m_King.GetFrontList().Contains(gone)) << c.regimentsA << " : " << c.regimentsB;
    EXPECT_TRUE(m_King.IsQueuedForDeletion(*gone));
    for (int id : {1, 4, 6})
      EXPECT_EQ(FrontOf(id), survivor) << "province " << id;
    EXPECT_EQ(withA->GetAgent(), survivor);
    EXPECT_EQ(withB->GetAgent(), survivor);
    // Cleared for the next case.
    m_World.Province(2)->SetFront(nullptr);
    survivor->Cancel();
    m_King.DeleteKilledAgents();
    for (CUnit* unit : CUnitList(*CAIWorld::Country("AAA")->GetUnits()))
      CAIWorld::State().DeleteUnit(unit);
  }
}

TEST_F(KingWar, AHopelessBattleIsLeftAndTheArmiesComingInStop)
{
  // BBB attacks AAA's army in 4; a second AAA army of one regiment marches in from 2 and
  // counts on our side. Even dice: 8 against 3 regiments (and strength) is hopeless.
  Hold("AA-ABA");
  CAIWorld::StartWar("AAA", "BBB");
  struct SCase
  {
    int theirs, ours;
    bool retreat;
  } const cases[] = {{8, 2, true}, {6, 2, false}, {2, 4, false}};
  for (SCase const& c : cases)
  {
    g_Orders.clear();
    CArmy* defender = Army("AAA", 4, c.ours, &m_King);
    CArmy* attacker = Army("BBB", 4, c.theirs);
    CArmy* coming = Army("AAA", 2, 1, &m_King);
    CPath path;
    path.Append(4);
    coming->AddMovement(path, true);
    auto combat = CAIWorld::State().GetCombatManager().CreateCombat(m_World.Province(4), COMBAT_LAND, attacker, defender);
    ASSERT_NE(combat, nullptr);
    combat->GetAttacker()->SetDiceRoll(5);
    combat->GetDefender()->SetDiceRoll(5);
    m_King.CheckForRetreats();
    if (c.retreat)
    {
      EXPECT_EQ(MovedTo(defender), 2) << "our own province, where our army stands";
      EXPECT_EQ(Count("cancel", coming), 1);
    }
    else
      EXPECT_TRUE(g_Orders.empty()) << c.theirs << " against " << c.ours;
    CAIWorld::State().GetCombatManager().Clear();
    for (CUnit* unit : std::vector<CUnit*>{defender, attacker, coming})
      CAIWorld::State().DeleteUnit(unit);
  }
}

TEST_F(KingWar, InvasionRules)
{
  struct SCapacity
  {
    int capacity, invasions;
  } const capacities[] = {{0, 0}, {1, 1}, {10, 1}, {11, 2}, {20, 2}, {21, 3}, {40, 3}, {41, 4}, {100, 4}};
  for (SCapacity const& c : capacities)
    EXPECT_EQ(CAIKing::MaxInvasions(c.capacity), c.invasions) << c.capacity;

  // AAA holds 1 and 2, BBB 4, 5 and 6: the ports 5 and 6 face AAA across the sea.
  Hold("AA-BBB");
  CAIWorld::StartWar("AAA", "BBB");
  m_King.RebuildEnemies();
  // BBB regiments of strength s each in 5 count 2s apiece locally and as threat: the need is
  // the nearest (halves to even), 1 or 2 made 3, below 1 made 1.
  struct SNeed
  {
    int regiments;
    float strength;
    int need;
  } const needs[] = {{1, 0.0f, 1}, {1, 0.25f, 1}, {1, 0.5f, 3}, {1, 0.75f, 3}, {1, 1.0f, 3}, {2, 1.0f, 4}, {3, 0.75f, 4}};
  for (SNeed const& c : needs)
  {
    CArmy* army = Army("BBB", 5, c.regiments);
    for (CSubUnit* subUnit : army->GetSubUnits())
      subUnit->SetStrength(CFixedPoint(c.strength));
    EXPECT_EQ(m_King.CalcInvasionAreaDivNeed(*m_World.Province(5)), c.need) << c.regiments << " x " << c.strength;
    CAIWorld::State().DeleteUnit(army);
  }
  EXPECT_EQ(m_King.CalcInvasionAreaDivNeed(*m_World.Province(7)), 0) << "a sea: no owner area";

  // 6 borders 1, which AAA controls: never a target. 5 is.
  EXPECT_EQ(m_King.FindInvasionTarget(3, 10, 0, 2), m_World.Province(5));
  EXPECT_EQ(m_King.FindInvasionTarget(0, 10, 0, 2), nullptr) << "need 1 above the candidates' 0";
  EXPECT_EQ(m_King.FindInvasionTarget(3, 0, 0, 2), m_World.Province(5)) << "need 1 / 2 = 0 fits no capacity";
  // Without a home area the naval distance is measured from province 0.
  EXPECT_EQ(m_King.FindInvasionTarget(3, 10, 0, 0), m_World.Province(5));
}

TEST_F(KingWar, NoExplorerAndNoneToHireEndsTheRunningPlan)
{
  Hold("AA-ABA");
  auto* plan = new CAILandAttackPlan(m_King);  // any plan stands for the exploration plan
  plan->Create(m_King, 7);
  m_King.AddAgent(*plan);
  plan->Start();
  m_King.SetExplorationPlan(plan);
  m_King.ManageExploration();
  EXPECT_EQ(m_King.GetExplorationPlan(), nullptr);
  EXPECT_TRUE(plan->IsCancelled());
  EXPECT_TRUE(m_King.IsQueuedForDeletion(*plan));
  m_King.DeleteKilledAgents();
}

TEST_F(KingWar, TheExplorationRangeAnswersAsTheCountrysRangeAsItsPortsChange)
{
  // AAA holds 1, 2, 4 and 6, with ports in 2 and 6; each province is asked at factors from
  // nothing to far beyond any distance, as the ports are cities, blockaded or lost.
  Hold("AA-ABA");
  CCountry* own = CAIWorld::Country("AAA");
  CFixedPoint const factors[] = {CFixedPoint(), CFixedPoint::FromRaw(1), CFixedPoint::FromRaw(1250), CFixedPoint(1),
                                 CFixedPoint(20), CFixedPoint(100000)};
  int inRange = 0;
  int outOfRange = 0;
  auto compare = [&](char const* step) {
    for (CFixedPoint factor : factors)
    {
      CSeaRange const range(*own, factor);
      for (int id = 1; id < CAIWorld::State().GetMaxNumberOfProvinces(); ++id)
      {
        CProvince const* province = m_World.Province(id);
        bool const expected = own->IsInRange(province, factor);
        EXPECT_EQ(range.Holds(province), expected) << step << ", province " << id << ", factor " << factor.GetRaw();
        (expected ? inRange : outOfRange) += 1;
      }
    }
  };
  compare("no city");
  for (int id : {2, 6})
    m_World.Province(id)->SetCitySize(CFixedPoint(CProvince::CITY_SIZE), false, false);
  compare("two port cities");
  m_World.Province(6)->SetBlockaded(true);
  compare("6 blockaded");
  m_World.Province(2)->SetBlockaded(true);
  compare("both blockaded");
  m_World.Province(6)->SetBlockaded(false);
  Hold("AA-ABB");
  compare("6 lost");
  EXPECT_GT(inRange, 0);
  EXPECT_GT(outOfRange, 0);
}

TEST_F(KingWar, AnOverlandPlanMarchesAndStopsWhenItShouldNot)
{
  // AAA holds 1, 2 and 4, BBB 5 and 6; CCC stands aside.
  Hold("AA-ABB");
  CWar* war = CAIWorld::StartWar("AAA", "BBB");
  auto* plan = new CAILandAttackPlan(m_King);
  plan->Create(m_King, 5);
  m_King.AddAgent(*plan);
  plan->Start();
  CArmy* marching = Army("AAA", 4, 2, plan);
  CArmy* there = Army("AAA", 5, 1, plan);
  plan->NotifyTick();
  EXPECT_EQ(MovedTo(marching), 5);
  EXPECT_EQ(Count("move", there), 0) << "already at the target";
  EXPECT_EQ(plan->GetTickCountdown(), 8);

  EXPECT_TRUE(plan->ShouldGoOn()) << "held by an enemy, 3 regiments against none";
  CArmy* defenders = Army("BBB", 5, 4);
  EXPECT_FALSE(plan->ShouldGoOn()) << "3 regiments against 4";
  CAIWorld::State().DeleteUnit(defenders);
  CAIWorld::EndWar(war);
  EXPECT_FALSE(plan->ShouldGoOn()) << "held by a country at peace with us";
  CAIWorld::StartWar("AAA", "BBB");
  plan->DetachArmy(*marching);
  plan->DetachArmy(*there);
  EXPECT_FALSE(plan->ShouldGoOn()) << "no army left";

  plan->AssignArmy(*marching);
  plan->Cancel();
  EXPECT_EQ(marching->GetAgent(), &m_King) << "the armies go back to the king";
  m_King.DeleteKilledAgents();
}

TEST_F(KingWar, AnOverlandSearchThatFindsNothingWaitsThirtyToFiftyNineDays)
{
  // AAA's only enemy holds the island 3, which no land path reaches.
  Hold("AAC---");
  CAIWorld::Country("AAA")->SetCapital(1);
  CAIWorld::StartWar("AAA", "CCC");
  for (int attempt = 0; attempt < 20; ++attempt)
  {
    m_King.ManageOverlandAttacks();
    EXPECT_GE(m_King.GetOverlandCountdown(), 30);
    EXPECT_LE(m_King.GetOverlandCountdown(), 59);
    EXPECT_EQ(m_King.GetOverlandAttackPlan(), nullptr);
    while (m_King.GetOverlandCountdown() > 1)
      m_King.ManageOverlandAttacks();
  }
}

TEST_F(KingWar, ExilesAndFleetsWithoutAPortAreDisbandedOneADay)
{
  // AAA holds only 1, which has no port. Its exiled armies stand on the island 3, from which
  // an army reaches 1 by sea; no army reaches the lake 9.
  Hold("A-----");
  CCountry* aaa = CAIWorld::Country("AAA");
  CArmy* first = Army("AAA", 3, 1, &m_King);
  CArmy* second = Army("AAA", 3, 1, &m_King);
  first->SetExiled(true);
  second->SetExiled(true);
  CNavy* fleet = m_World.NewUnit<CNavy>("AAA", 7, 1);
  aaa->SetCapital(9);
  m_King.DisbandExiled();
  ASSERT_EQ(g_Orders.size(), 1u) << "one unit a day";
  EXPECT_EQ(Count("disband", first), 1) << "no path home";
  m_World.Run();

  aaa->SetCapital(1);
  g_Orders.clear();
  m_King.DisbandExiled();
  ASSERT_EQ(g_Orders.size(), 2u);
  EXPECT_EQ(MovedTo(second), 1) << "a path home: it marches";
  EXPECT_EQ(Count("disband", fleet), 1) << "a fleet without a port";

  // At war nothing is disbanded.
  m_World.Run();
  g_Orders.clear();
  CAIWorld::StartWar("AAA", "BBB");
  m_King.DisbandExiled();
  EXPECT_TRUE(g_Orders.empty());
}

TEST_F(KingWar, TheTicksSieveKeepsTheUnitsEachStepActsOnAndTheStepsPostAsOverAllUnits)
{
  // AAA's armies stand at home in 1, in 4, in 5 and exiled on the island 3, one more in 6 in
  // a battle with BBB's; a fleet lies in the strait 7. The holders, the exile and the battle
  // change from case to case, the land both at war and at peace.
  struct SCase
  {
    char const* holders;
    bool exiled, battle, war;
  } const cases[] = {
      {"AA-BBB", false, false, false}, {"AA-BBB", true, false, false}, {"AA-BBB", false, true, true},
      {"AA-B-A", true, true, false},   {"AB-AAA", true, false, false}, {"A-----", false, true, false},
  };
  CCountry* aaa = CAIWorld::Country("AAA");
  for (SCase const& c : cases)
  {
    std::string const what = std::string(c.holders) + (c.exiled ? " exiled" : "") + (c.battle ? " battle" : "") +
                             (c.war ? " war" : "");
    Hold(c.holders);
    aaa->SetCapital(1);
    CWar* war = c.war ? CAIWorld::StartWar("AAA", "BBB") : nullptr;
    std::vector<CUnit*> const units{Army("AAA", 1, 1, &m_King), Army("AAA", 4, 1, &m_King), Army("AAA", 5, 1, &m_King),
                                    Army("AAA", 3, 1, &m_King), Army("AAA", 6, 2, &m_King),
                                    m_World.NewUnit<CNavy>("AAA", 7, 1)};
    units[3]->SetExiled(c.exiled);
    CArmy* enemy = Army("BBB", 6, 6);
    if (c.battle)
    {
      ASSERT_NE(CAIWorld::State().GetCombatManager().CreateCombat(m_World.Province(6), COMBAT_LAND, enemy,
                                                                  units[4]->GetArmy()),
                nullptr);
    }
    // The plain rules of the steps' first tests, over all of the country's units.
    std::vector<CUnit*> mayDisband, abroad, inBattle;
    for (CUnit* unit : aaa->UnitsInOrder())
    {
      CProvince const* at = unit->GetLocation();
      if (!unit->IsArmy() || unit->IsExiled())
        mayDisband.push_back(unit);
      if (unit->IsArmy() && at != nullptr && at->GetID() > 0 && at->GetOwner() != aaa->GetTag() &&
          at->GetOwner().IsCountry())
        abroad.push_back(unit);
      if (unit->IsArmy() && unit->InCombat())
        inBattle.push_back(unit);
    }
    // The steps over all units, then over those a sifting first walk kept.
    m_King.UpdateUnitBuilds();
    auto post = [&](CKingUnitSieve const* sieve) {
      g_Orders.clear();
      m_King.DisbandExiled(sieve);
      m_King.RetrieveArmies(sieve);
      m_King.CheckForRetreats(sieve);
      std::vector<std::string> posted;
      for (SOrder const& order : g_Orders)
        posted.push_back(order.kind + " " + std::to_string(order.province) + " " +
                         std::to_string(std::find(units.begin(), units.end(), order.unit) - units.begin()));
      return posted;
    };
    std::vector<std::string> const plain = post(nullptr);
    CKingUnitSieve sieve;
    sieve.Start(aaa->GetTag());
    m_King.UpdateUnitBuilds(&sieve);
    ASSERT_TRUE(sieve.IsSifted()) << what;
    EXPECT_EQ(sieve.MayDisband(), mayDisband) << what;
    EXPECT_EQ(sieve.Abroad(), abroad) << what;
    EXPECT_EQ(sieve.InBattle(), inBattle) << what;
    EXPECT_TRUE(sieve.Matches(aaa->UnitsInOrder())) << what;
    EXPECT_EQ(post(&sieve), plain) << what;
    EXPECT_FALSE(plain.empty()) << what << ": each case has a step that acts";
    sieve.Clear();
    EXPECT_FALSE(sieve.IsSifted());
    EXPECT_TRUE(sieve.MayDisband().empty() && sieve.Abroad().empty() && sieve.InBattle().empty());
    g_Orders.clear();
    CAIWorld::State().GetCombatManager().Clear();
    for (CUnit* unit : units)
      CAIWorld::State().DeleteUnit(unit);
    CAIWorld::State().DeleteUnit(enemy);
    if (war != nullptr)
      CAIWorld::EndWar(war);
  }
}

TEST_F(KingWar, DivisionRequestsWeighEachArmyOnceAndStopWhenNothingIsSent)
{
  Hold("AA-ABA");
  CAIWorld::StartWar("AAA", "BBB");
  m_King.UpdateFronts();
  CFront* front = FrontOf(6);
  ASSERT_NE(front, nullptr);
  // An army the opponent counts no regiment of sends nothing, and the call ends.
  Army("AAA", 6, 1, front);
  CArmy* empty = m_World.NewUnit<CArmy>("AAA", 2, 2);
  EXPECT_EQ(m_King.RequestDivisions(3, *front, 6), 0);
  EXPECT_EQ(MovedTo(empty), 6);
  // Two of three asked: the army of 2 goes, the army of 3 would not fit.
  g_Orders.clear();
  CArmy* two = Army("AAA", 1, 2, &m_King);
  CArmy* three = Army("AAA", 2, 3, &m_King);
  EXPECT_EQ(m_King.RequestDivisions(2, *front, 6), 2);
  EXPECT_EQ(two->GetAgent(), front);
  EXPECT_EQ(MovedTo(two), 6);
  EXPECT_EQ(three->GetAgent(), &m_King);
}

TEST_F(KingWar, TheKingsArmiesGoToTheFrontsOfTheirAreaOnceOverEveryAlliedArea)
{
  // AAA holds 1 and 6, the island 3 and, beyond the unheld 2, 4: three allied areas, the
  // island's without a front. The king has no garrison, so every area's pass ends after
  // handing out: the first hands out all it can, the others find nothing more to hand.
  Hold("A-AABA");
  CAIWorld::StartWar("AAA", "BBB");
  m_King.UpdateFronts();
  ASSERT_NE(FrontOf(4), nullptr);
  ASSERT_NE(FrontOf(6), nullptr);
  ASSERT_EQ(CAIWorld::Country("AAA")->GetAlliedAreaList().GetSize(), 3);
  CArmy* onFront = Army("AAA", 4, 2, &m_King);
  CArmy* behind = Army("AAA", 1, 2, &m_King);
  CArmy* island = Army("AAA", 3, 2, &m_King);
  m_King.BalanceArmies();
  EXPECT_EQ(onFront->GetAgent(), FrontOf(4));
  EXPECT_EQ(behind->GetAgent(), FrontOf(6)) << "the front of its area takes it";
  EXPECT_EQ(island->GetAgent(), &m_King) << "no front and no garrison: it stays";
  EXPECT_EQ(m_King.GetArmyList()->GetSize(), 1);
  // An army the king takes later is handed out on the next balance.
  CArmy* late = Army("AAA", 6, 1, &m_King);
  m_King.BalanceArmies();
  EXPECT_EQ(late->GetAgent(), FrontOf(6));
  EXPECT_EQ(island->GetAgent(), &m_King);
}
