// The garrison minister on the sample map, under a king that runs no ministers of its own.
// Nobody in this world is played by the computer, so every neighbour counts as a human (threat
// 200). Orders are held while the minister works, counted, then run by the session so that
// their effect can be checked.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <numeric>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "game/ai/aigarrison.h"
#include "game/ai/aiwarzone.h"
#include "game/ai/front.h"
#include "game/diplomacy/diplomacystatus.h"
#include "game/diplomacy/relation.h"
#include "game/map/alliedarea.h"
#include "game/map/ownerarea.h"
#include "game/map/provincetemplate.h"
#include "game/military/combatmanager.h"
#include "game/military/siegecombat.h"
#include "game/military/subunit.h"
#include "game/rules/modifier.h"
#include "game/rules/modifiertypes.h"
#include "game/state/qrvai.h"
#include "tests/game/ai/agents.h"
#include "tests/game/ai/aiworld.h"

namespace
{
// A king whose island values a test sets.
class CIslandKing : public CTestKing
{
public:
  using CTestKing::CTestKing;
  float CalcIslandValue(CProvince const& province) const override
  {
    return m_fIsland >= 0.0f ? m_fIsland : CAIKing::CalcIslandValue(province);
  }
  float m_fIsland = -1.0f;
};

class Garrison : public ::testing::Test
{
protected:
  void TearDown() override
  {
    CQRVAI::HoldOrders(false);
    CQRVAI::DiscardHeldOrders();
  }

  // AAA holds the provinces the letters give, its capital in the first of them; the areas are
  // built and the minister made under the king, started.
  CAIGarrisonMinister* Setup(std::string const& holders, int capital)
  {
    m_World.Hold(holders);
    CAIWorld::Country("AAA")->SetCapital(capital);
    COwnerArea::InitAllOwnerAreas();
    CAlliedArea::BuildAlliedAreas();
    m_pGarrison = new CAIGarrisonMinister(m_King);
    m_pGarrison->Create(m_King);
    m_King.AddAgent(*m_pGarrison);
    m_pGarrison->Start();
    return m_pGarrison;
  }
  CArmy* Army(char const* tag, int province, int count)
  {
    CArmy* army = m_World.NewUnit<CArmy>(tag, province, count);
    army->SetAICounts();
    if (std::string(tag) == "AAA" && m_pGarrison != nullptr)
      m_pGarrison->AssignArmy(*army);
    return army;
  }
  COwnerArea* Area(int province) { return m_World.Province(province)->GetOwnerArea(); }
  template <class Step>
  int Orders(Step step)
  {
    CQRVAI::HoldOrders(true);
    step();
    CQRVAI::HoldOrders(false);
    int const posted = CQRVAI::GetHeldOrders();
    CQRVAI::ReleaseHeldOrders();
    m_World.Run();
    return posted;
  }
  // Armies of the country in the province and their sizes.
  std::multiset<int> Sizes(int province)
  {
    std::multiset<int> sizes;
    for (CUnit* unit : m_World.Province(province)->GetUnits())
      if (unit->IsArmy())
        sizes.insert(unit->GetNumSubUnits());
    return sizes;
  }

  std::map<int, CStaticModifier> m_Forts;  // outlives the world, whose provinces point at them
  CAIWorld m_World;
  CIslandKing m_King{CAIWorld::Tag("AAA")};
  CAIGarrisonMinister* m_pGarrison = nullptr;
};
} // namespace

TEST_F(Garrison, ABorderWithAHumanOutranksTheInlandAndTheCapitalLeads)
{
  Setup("AA-AB-", 1);
  m_pGarrison->FindNeighborProvs();
  ASSERT_EQ(m_pGarrison->GetNeighbors().GetSize(), 1);
  CNeighborInfo const& bbb = *m_pGarrison->GetNeighbors().GetHeadData();
  EXPECT_EQ(bbb.country, CAIWorld::Tag("BBB"));
  EXPECT_EQ(bbb.threat, 200.0f) << "not played by the computer";
  EXPECT_GE(bbb.borders, 1);
  float const border = m_pGarrison->CalcProvincePrio(m_World.Province(4));
  EXPECT_GE(static_cast<int>(border), static_cast<int>(2.0f * bbb.borders + 200.0f));
  EXPECT_FLOAT_EQ(m_World.Province(4)->GetGarrisonPriority(), std::floor((border + 0.0005f) * 1000.0f) / 1000.0f);
  float const capital = m_pGarrison->CalcProvincePrio(m_World.Province(1));
  float const inland = m_pGarrison->CalcProvincePrio(m_World.Province(2));
  EXPECT_GE(capital, 100.0f);
  EXPECT_LT(inland, capital);
  EXPECT_LT(capital, border);
  EXPECT_EQ(m_pGarrison->GetThreatLevel(CAIWorld::Country("AAA")), 0.0f) << "ourselves";
  EXPECT_EQ(m_pGarrison->GetThreatLevel(nullptr), 0.0f);
}

TEST_F(Garrison, EveryNeighbourRecordCarriesItsOwnCountrysThreatAsTheWorldChanges)
{
  // AAA holds 1 and 5: BBB borders it at 2, EEE at 6 and CCC at 4 (three records, more than
  // the walk fetches ahead).
  Setup("ABDCAE", 1);
  CQRVAI bbb(CAIWorld::Tag("BBB"));
  CQRVAI ccc(CAIWorld::Tag("CCC"));
  CQRVAI eee(CAIWorld::Tag("EEE"));
  auto const threats = [&] {
    m_pGarrison->FindNeighborProvs();
    std::map<std::string, float> found;
    for (CNeighborInfo const* record : m_pGarrison->GetNeighbors())
    {
      EXPECT_EQ(record->threat, m_pGarrison->GetThreatLevel(record->country.GetCountry())) << record->country.GetTag();
      found[record->country.GetTag()] = record->threat;
    }
    return found;
  };
  struct SCase
  {
    char const* change;
    void (*apply)();
    std::map<std::string, float> threats;
  };
  SCase const cases[] = {
      {"humans all", [] {}, {{"BBB", 200.0f}, {"CCC", 200.0f}, {"EEE", 200.0f}}},
      {"computers all", [] {}, {{"BBB", 0.0f}, {"CCC", 0.0f}, {"EEE", 0.0f}}},
      {"BBB at war", [] { CAIWorld::StartWar("BBB", "DDD"); }, {{"BBB", 50.0f}, {"CCC", 0.0f}, {"EEE", 0.0f}}},
      {"CCC claims us",
       [] { CAIWorld::Country("CCC")->GetRelation(CAIWorld::Tag("AAA"))->SetPermanentCasusBelli(true); },
       {{"BBB", 50.0f}, {"CCC", 100.0f}, {"EEE", 0.0f}}},
      {"EEE played", [] { CAIWorld::Country("EEE")->SetAI(nullptr); }, {{"BBB", 50.0f}, {"CCC", 100.0f}, {"EEE", 200.0f}}},
  };
  for (SCase const& next : cases)
  {
    if (std::string(next.change) == "computers all")
      for (CQRVAI* opponent : {&bbb, &ccc, &eee})
        opponent->GetCountry().GetCountry()->SetAI(opponent);
    next.apply();
    EXPECT_EQ(threats(), next.threats) << next.change;
  }
  for (char const* tag : {"BBB", "CCC"})
    CAIWorld::Country(tag)->SetAI(nullptr);
}

TEST_F(Garrison, AProvinceShutInByImpassableBordersScoresNothingUntilOneOpens)
{
  Setup("AA-AB-", 1);
  m_pGarrison->FindNeighborProvs();
  CProvince* border = m_World.Province(4);
  float const open = m_pGarrison->CalcProvincePrio(border);
  ASSERT_GT(open, 0.0f);
  CProvinceTemplate* shape = border->GetTemplate();
  std::vector<EAdjacencyType> types;
  for (int i = 0; i < shape->GetNumberOfAdjacencies(); ++i)
  {
    types.push_back(shape->GetAdjacency(i).type);
    shape->SetAdjacency(i, ADJACENCY_IMPASSABLE, shape->GetAdjacency(i).through);
  }
  EXPECT_EQ(m_pGarrison->CalcProvincePrio(border), 0.0f) << "every border impassable";
  for (int i = 0; i < shape->GetNumberOfAdjacencies(); ++i)
    shape->SetAdjacency(i, types[static_cast<std::size_t>(i)], shape->GetAdjacency(i).through);
  EXPECT_EQ(m_pGarrison->CalcProvincePrio(border), open) << "open again";
}

TEST_F(Garrison, NeighbourRecordsFollowTheOwnersFromOneDeploymentToTheNext)
{
  // AAA holds 1 and 5: BBB borders it at 2, CCC at 4 and twice at 6.
  Setup("AB-CAC", 1);
  auto const borders = [&] {
    std::map<std::string, int> found;
    for (CNeighborInfo const* record : m_pGarrison->GetNeighbors())
      found[record->country.GetTag()] = record->borders;
    return found;
  };
  m_pGarrison->FindNeighborProvs();
  EXPECT_EQ(borders(), (std::map<std::string, int>{{"BBB", 1}, {"CCC", 3}}));

  // 2 goes to DDD and 4 to BBB: the records are built again, and each province's priority is
  // what a minister that never saw the old owners finds.
  m_World.Hold("AD-BAC");
  COwnerArea::InitAllOwnerAreas();
  CAlliedArea::BuildAlliedAreas();
  m_pGarrison->FindNeighborProvs();
  EXPECT_EQ(borders(), (std::map<std::string, int>{{"BBB", 1}, {"CCC", 2}, {"DDD", 1}}));
  auto* fresh = new CAIGarrisonMinister(m_King);
  fresh->Create(m_King);
  m_King.AddAgent(*fresh);
  fresh->Start();
  fresh->FindNeighborProvs();
  for (int id : {1, 5})
  {
    float const priority = m_pGarrison->CalcProvincePrio(m_World.Province(id));
    EXPECT_EQ(priority, fresh->CalcProvincePrio(m_World.Province(id))) << id;
    EXPECT_GE(priority, 200.0f) << id << " borders a human";
  }
}

TEST_F(Garrison, KeptBordersAnswerAsFreshlyCountedOnesUntilAnOwnerOrAnAdjacencyChanges)
{
  // AAA holds 1 and 5: BBB borders it at 2, CCC at 4 and twice at 6.
  Setup("AB-CAC", 1);
  // Every record and the priorities of our provinces, each asked twice (the reads count).
  auto const deploy = [&](CAIGarrisonMinister& minister) {
    minister.FindNeighborProvs();
    std::vector<float> priorities;
    for (int id : {1, 5, 1, 5})
      priorities.push_back(minister.CalcProvincePrio(m_World.Province(id)));
    std::vector<std::string> records;
    for (CNeighborInfo const* record : minister.GetNeighbors())
      records.push_back(std::string(record->country.GetTag()) + " borders " + std::to_string(record->borders) +
                        " uses " + std::to_string(record->uses) + " threat " + std::to_string(record->threat));
    return std::make_pair(records, priorities);
  };
  auto const sameAsFresh = [&](char const* when) {
    auto* fresh = new CAIGarrisonMinister(m_King);
    fresh->Create(m_King);
    m_King.AddAgent(*fresh);
    fresh->Start();
    EXPECT_EQ(deploy(*m_pGarrison), deploy(*fresh)) << when;
  };
  sameAsFresh("first count");
  sameAsFresh("kept");
  // An ally's threat never counts: asked again each time.
  CAlliance alliance;
  CAIWorld::Country("AAA")->GetRelation(CAIWorld::Tag("BBB"))->SetAlliance(&alliance);
  sameAsFresh("allied with BBB");
  CAIWorld::Country("AAA")->GetRelation(CAIWorld::Tag("BBB"))->SetAlliance(nullptr);
  sameAsFresh("the alliance ended");
  CProvinceTemplate* five = m_World.Province(5)->GetTemplate();
  CProvinceTemplate* six = m_World.Province(6)->GetTemplate();
  ASSERT_GE(five->GetNeighbourIndex(6), 0);
  five->SetAdjacency(five->GetNeighbourIndex(6), ADJACENCY_IMPASSABLE, 0);
  six->SetAdjacency(six->GetNeighbourIndex(5), ADJACENCY_IMPASSABLE, 0);
  sameAsFresh("5 and 6 no longer meet");
  std::vector<std::string> const records = deploy(*m_pGarrison).first;
  EXPECT_EQ(std::count_if(records.begin(), records.end(), [](std::string const& record) { return record.rfind("CCC borders 2 ", 0) == 0; }), 1);
  m_World.Hold("AD-BAC");
  COwnerArea::InitAllOwnerAreas();
  CAlliedArea::BuildAlliedAreas();
  sameAsFresh("2 to DDD, 4 to BBB");
  sameAsFresh("kept again");
}

TEST_F(Garrison, AnAreaWithNothingToScoreDefendsItsFirstProvinceAtTen)
{
  // At war, the home area's only province held by a front scores 0.
  Setup("---AB-", 4);
  CAIWorld::StartWar("AAA", "BBB");
  CFront::Open(m_King, Area(4))->AddProvince(*m_World.Province(4));
  m_pGarrison->DeployArmies();
  EXPECT_EQ(m_World.Province(4)->GetGarrisonPriority(), 10.0f);
  EXPECT_EQ(Area(4)->GetGarrisonTarget(), 1) << "a home area holds one at least";
}

TEST_F(Garrison, AnOutlyingAreaIsMannedOnlyWhileHomeIsCalm)
{
  // Province 3 reaches land over a crossing, so it is no island: its island value is never
  // asked, and the lone province is manned by one regiment while home is calm.
  Setup("A-A---", 1);
  ASSERT_FALSE(m_World.Province(3)->GetTemplate()->IsIsland());
  ASSERT_NE(Area(1), Area(3));
  CArmy* guard = Army("AAA", 1, 1);  // home is manned: calm
  for (float value : {39.0f, 40.0f})
  {
    m_King.m_fIsland = value;
    m_pGarrison->DeployArmies();
    EXPECT_EQ(Area(3)->GetGarrisonTarget(), 1) << value;
    EXPECT_EQ(Area(1)->GetGarrisonTarget(), 1);
  }
  // Not calm (the home area stands empty) and no core there: nothing for it.
  m_pGarrison->DetachArmy(*guard);
  guard->SetAgent(nullptr);
  COwnerArea* outlying = Area(3);
  CAIWorld::Country("AAA")->GetOwnerAreaList().Remove(outlying);
  CAIWorld::Country("AAA")->GetOwnerAreaList().Append(outlying);  // after the home area
  m_pGarrison->DeployArmies();
  EXPECT_EQ(Area(3)->GetGarrisonTarget(), 0);
  // A core there keeps it manned only in a war zone or at home: still nothing.
  m_World.Province(3)->AddAsCore(CAIWorld::Tag("AAA"), false);
  m_pGarrison->DeployArmies();
  EXPECT_EQ(Area(3)->GetGarrisonTarget(), 0);
}

TEST_F(Garrison, AnAreaBesideAWarTargetAsksForItsFirstSuchNeighboursDivisions)
{
  // AAA holds 1 (home) and 5 apart: 1 borders BBB at 2 and CCC at 6, 5 borders CCC at 6 only.
  // BBB stands with 6 regiments, CCC with 8: half of them each, the target's area asks for.
  Setup("AB--AC", 1);
  ASSERT_NE(Area(1), Area(5));
  Army("BBB", 2, 6);
  Army("CCC", 6, 8);
  // The plain walk: an area beside a target asks for what its first such neighbour holds; with
  // any target beside us, an area beside none halves its own (its target of 0 at 5, 1 at home).
  auto const expected = [&](COwnerArea* area, std::set<std::string> const& targets) {
    int const own = area == Area(1) ? 1 : 0;
    for (SNeighbourArea const& next : area->GetNeighbours())
      if (targets.count(next.pArea->GetOwner().GetTag()) != 0)
        return std::max(own, m_King.CalcDoWDivNeed(next.pArea));
    bool beside = false;
    for (COwnerArea* ours : {Area(1), Area(5)})
      for (SNeighbourArea const& next : ours->GetNeighbours())
        beside = beside || targets.count(next.pArea->GetOwner().GetTag()) != 0;
    return beside ? own / 2 : own;
  };
  std::vector<std::set<std::string>> const cases = {
      {}, {"BBB"}, {"CCC"}, {"BBB", "CCC"}, {"DDD"}, {"DDD", "CCC"}, {},
  };
  std::set<std::string> preparing;
  for (std::set<std::string> const& targets : cases)
  {
    for (std::string const& tag : preparing)
      m_King.CancelPrepareWar(CAIWorld::Tag(tag.c_str()));
    for (std::string const& tag : targets)
      m_King.PrepareWar(CAIWorld::Tag(tag.c_str()), 1.0f);
    preparing = targets;
    m_pGarrison->DeployArmies();
    std::string const named = std::accumulate(targets.begin(), targets.end(), std::string(), [](std::string a, std::string const& b) {
      return a + b + " ";
    });
    EXPECT_EQ(Area(1)->GetGarrisonNeed(), expected(Area(1), targets)) << named;
    EXPECT_EQ(Area(5)->GetGarrisonNeed(), expected(Area(5), targets)) << named;
    if (targets.size() == 2 && targets.count("BBB") != 0)
    {
      // Which of 1's neighbours comes first tells.
      EXPECT_EQ(m_King.CalcDoWDivNeed(Area(2)), 3);
      EXPECT_EQ(m_King.CalcDoWDivNeed(Area(6)), 4);
    }
  }
}

TEST_F(Garrison, ASingleAreaReleasesNoSurplus)
{
  Setup("AA----", 1);
  CArmy* army = Army("AAA", 1, 12);
  EXPECT_EQ(Orders([&] { m_pGarrison->DeployArmies(); }), 0);
  EXPECT_EQ(Area(1)->GetGarrisonTarget(), 1);
  EXPECT_EQ(Area(1)->GetGarrisonStrength(), 12);
  EXPECT_EQ(Area(1)->GetGarrisonNeed(), -11);
  EXPECT_EQ(army->GetNumAISubUnits(), 12);
}

TEST_F(Garrison, SurplusIsCutToExactCountsAndTheHomeAreaTakesTen)
{
  Setup("A--A--", 1);
  ASSERT_NE(Area(1), Area(4));
  ASSERT_EQ(CAIWorld::Country("AAA")->GetOwnerAreaList().GetSize(), 2);
  Army("AAA", 1, 1);  // home is manned: calm
  CArmy* army = Army("AAA", 4, 15);
  int const posted = Orders([&] { m_pGarrison->DeployArmies(); });
  // Cut to the area's surplus of 14 (one new army), then to the home area's 10 (another).
  EXPECT_EQ(army->GetNumAISubUnits(), 10) << "counted at once";
  EXPECT_GE(posted, 2 + 5 + 1) << "two create_unit, five transfer_subunit, a move";
  EXPECT_EQ(m_pGarrison->GetPendingArmies().GetSize(), 2);
  EXPECT_EQ(army->GetNumSubUnits(), 10);
  EXPECT_EQ(Sizes(4), (std::multiset<int>{1, 4, 10}));
  EXPECT_TRUE(army->IsMoving());
  EXPECT_EQ(army->GetFinalDestination(), m_World.Province(1)) << "the home area's first priority";
  EXPECT_EQ(Area(4)->GetGarrisonNeed(), -14 + 10);
  EXPECT_EQ(Area(4)->GetGarrisonTarget(), 1);
  // The next tick adopts the two new armies, each id once.
  m_pGarrison->NotifyTick();
  EXPECT_TRUE(m_pGarrison->GetPendingArmies().IsEmpty());
  EXPECT_EQ(m_pGarrison->GetArmyList()->GetSize(), 4);
}

TEST_F(Garrison, TheSurplusGivesUpTheArmiesAFreshSearchFindsLeastNeeded)
{
  // Area 4 holds 6 regiments against a target of 1: the least needed army goes whole (3 of
  // the 5), then the next is cut to the 2 left. The worn army stands first in the list but
  // weighs more, so the fresh one goes first; the home army is not weighed for area 4.
  Setup("A--A--", 1);
  Army("AAA", 1, 1);  // home is manned: calm
  CArmy* worn = Army("AAA", 4, 3);
  CArmy* fresh = Army("AAA", 4, 3);
  for (CArmy* army : {worn, fresh})
    for (CSubUnit* subUnit : army->GetAISubUnits())
      subUnit->SetMorale(subUnit->GetDefaultMorale());
  for (CSubUnit* subUnit : worn->GetAISubUnits())
    subUnit->SetMorale(subUnit->GetDefaultMorale() * 0.5f);
  CUnitList none;
  ASSERT_EQ(m_pGarrison->GetLeastNeededArmy(Area(4), none), fresh);
  Orders([&] { m_pGarrison->DeployArmies(); });
  EXPECT_EQ(fresh->GetNumAISubUnits(), 3) << "given up whole";
  EXPECT_EQ(worn->GetNumAISubUnits(), 2) << "cut to what is left";
}

// The outlying area 4 holds armies of the sizes given, each with the share of its full morale
// given, in the order adopted, against a target of 1; home holds one of ours and a foreign army
// of our list. Each area counts only our armies standing in it, and the surplus gives up the
// armies a walk of the whole list finds least needed, one after another (ties go to the first
// in the list; the first army's wear counts as much as any other's), whole until the last is cut.
struct SOutlyingArmy
{
  int size = 0;
  float morale = 1.0f;
};

class GarrisonAreaLayouts : public Garrison, public ::testing::WithParamInterface<std::vector<SOutlyingArmy>>
{
};

TEST_P(GarrisonAreaLayouts, EachAreaWeighsOnlyTheListsArmiesStandingInItInListOrder)
{
  Setup("A--A--", 1);
  Army("AAA", 1, 1);  // home is manned: calm
  CArmy* foreign = Army("BBB", 1, 4);
  m_pGarrison->AssignArmy(*foreign);
  std::vector<CArmy*> outlying;
  int present = 0;
  for (SOutlyingArmy const& kind : GetParam())
  {
    outlying.push_back(Army("AAA", 4, kind.size));
    present += kind.size;
    for (CSubUnit* subUnit : outlying.back()->GetAISubUnits())
      subUnit->SetMorale(subUnit->GetDefaultMorale() * kind.morale);
  }
  // The plain walk's choices: whole while the surplus lasts, the last one cut to what is left.
  std::map<CUnit const*, int> kept;
  CUnitList given;
  for (int surplus = present - 1; surplus > 0;)
  {
    CUnit* unit = m_pGarrison->GetLeastNeededArmy(Area(4), given);
    ASSERT_NE(unit, nullptr);
    kept[unit] = std::min(surplus, unit->GetNumAISubUnits());
    surplus -= unit->GetNumAISubUnits();
    given.Append(unit);
  }
  Orders([&] { m_pGarrison->DeployArmies(); });
  EXPECT_EQ(Area(1)->GetGarrisonStrength(), 1) << "the foreign army does not count";
  EXPECT_EQ(Area(4)->GetGarrisonStrength(), present);
  for (std::size_t place = 0; place < outlying.size(); ++place)
  {
    auto const found = kept.find(outlying[place]);
    int const expected = found != kept.end() ? found->second : GetParam()[place].size;
    EXPECT_EQ(outlying[place]->GetNumAISubUnits(), expected) << "the army of " << GetParam()[place].size << " adopted " << place;
  }
  // The foreign army leaves the minister before the king goes (its own country has none).
  m_pGarrison->DetachArmy(*foreign);
  foreign->SetAgent(nullptr);
}

INSTANTIATE_TEST_SUITE_P(Sizes, GarrisonAreaLayouts,
                         ::testing::Values(std::vector<SOutlyingArmy>{{3}, {5}}, std::vector<SOutlyingArmy>{{5}, {3}},
                                           std::vector<SOutlyingArmy>{{2}, {2}, {4}}, std::vector<SOutlyingArmy>{{1}, {6}, {2}}));
// Worn armies first, last and between fresh ones: a worn first army must lose to a fresh one.
INSTANTIATE_TEST_SUITE_P(Wear, GarrisonAreaLayouts,
                         ::testing::Values(std::vector<SOutlyingArmy>{{3, 0.5f}, {3}}, std::vector<SOutlyingArmy>{{3}, {3, 0.5f}},
                                           std::vector<SOutlyingArmy>{{2, 0.4f}, {2, 0.7f}, {4}},
                                           std::vector<SOutlyingArmy>{{1, 0.2f}, {6}, {2, 0.9f}},
                                           std::vector<SOutlyingArmy>{{4, 0.3f}, {1, 0.3f}}));

TEST_F(Garrison, TheSurplusWeighsItsArmiesPlacesAsAFreshWalkOfTheirNeighbours)
{
  // The outlying area at 4 gives up its surplus: the priority of the army's place is asked
  // again there. The records and that priority are those of a minister that walks the home
  // province once and 4 twice, before and after 5 changes hands.
  Setup("AB-AC-", 1);
  ASSERT_NE(Area(1), Area(4));
  Army("AAA", 1, 1);  // home is manned: calm
  CArmy* army = Army("AAA", 4, 15);
  auto const records = [](CAIGarrisonMinister const& minister) {
    std::vector<std::string> found;
    for (CNeighborInfo const* record : minister.GetNeighbors())
      found.push_back(std::string(record->country.GetTag()) + " borders " + std::to_string(record->borders) + " uses " +
                      std::to_string(record->uses) + " threat " + std::to_string(record->threat));
    return found;
  };
  auto const sameAsWalked = [&](char const* when) {
    Orders([&] { m_pGarrison->DeployArmies(); });
    EXPECT_EQ(army->GetNumAISubUnits(), 14) << when << ": the surplus was cut";
    float const kept = m_World.Province(4)->GetGarrisonPriority();
    auto* fresh = new CAIGarrisonMinister(m_King);
    fresh->Create(m_King);
    m_King.AddAgent(*fresh);
    fresh->Start();
    fresh->FindNeighborProvs();
    for (int id : {1, 4, 4})
      fresh->CalcProvincePrio(m_World.Province(id));
    EXPECT_EQ(records(*m_pGarrison), records(*fresh)) << when;
    EXPECT_FALSE(records(*fresh).empty()) << when;
    EXPECT_EQ(kept, m_World.Province(4)->GetGarrisonPriority()) << when;
  };
  sameAsWalked("first deployment");
  // The army marches home: it leaves the minister, and a new one stands at 4.
  m_pGarrison->DetachArmy(*army);
  army->SetAgent(nullptr);
  army = Army("AAA", 4, 15);
  m_World.Hold("AB-AB-");
  COwnerArea::InitAllOwnerAreas();
  CAlliedArea::BuildAlliedAreas();
  sameAsWalked("5 to BBB");
}

TEST_F(Garrison, TheFirstTickMergesAndTheSecondDeploys)
{
  Setup("AA----", 1);
  Army("AAA", 1, 2);
  Army("AAA", 1, 3);
  EXPECT_EQ(Orders([&] { m_pGarrison->NotifyTick(); }), 1) << "merge_units";
  EXPECT_EQ(Sizes(1), (std::multiset<int>{5}));
  EXPECT_EQ(m_pGarrison->GetTickCount(), 1);
  EXPECT_TRUE(m_pGarrison->GetNeedList().empty()) << "no deployment yet";
  int const days = m_pGarrison->GetTickCountdown();
  EXPECT_TRUE(days >= 1 && days <= 5) << days;
  for (CUnit* unit : *m_pGarrison->GetArmyList())
  {
    unit->ClearAICounts();  // as the opponent's next day begins
    unit->SetAICounts();
  }
  Orders([&] { m_pGarrison->NotifyTick(); });
  EXPECT_EQ(m_pGarrison->GetNeedList().size(), 1u);
  EXPECT_EQ(Area(1)->GetGarrisonStrength(), 5);
}

// Each province's standing armies join the first of them in the list (the last adopted), one
// order per province; armies on the march join only those bound where they are bound.
TEST_F(Garrison, TheMergeTickJoinsArmiesOnlyWithThoseStandingOrMarchingAlike)
{
  Setup("AA-A--", 1);
  Army("AAA", 1, 1);
  CArmy* leadsAtHome = Army("AAA", 1, 4);
  Army("AAA", 2, 2);
  Army("AAA", 2, 8);
  CArmy* leadsNext = Army("AAA", 2, 16);
  CArmy* lone = Army("AAA", 4, 32);
  CArmy* bound = Army("AAA", 4, 128);
  CArmy* marching = Army("AAA", 4, 64);
  Orders([&] {
    EXPECT_EQ(m_pGarrison->MoveUnit(*marching, *m_World.Province(1), 0), CAIAgent::MOVE_POSTED);
    EXPECT_EQ(m_pGarrison->MoveUnit(*bound, *m_World.Province(1), 0), CAIAgent::MOVE_POSTED);
  });
  ASSERT_TRUE(marching->IsMoving() && bound->IsMoving() && !lone->IsMoving());
  // The marching army leads in province 4: the standing one there is left for a later tick.
  EXPECT_EQ(Orders([&] { m_pGarrison->NotifyTick(); }), 3);
  EXPECT_EQ(Sizes(1), (std::multiset<int>{5}));
  EXPECT_EQ(Sizes(2), (std::multiset<int>{26}));
  EXPECT_EQ(leadsAtHome->GetNumSubUnits(), 5);
  EXPECT_EQ(leadsNext->GetNumSubUnits(), 26);
  EXPECT_EQ(lone->GetNumSubUnits(), 32);
}

TEST_F(Garrison, AWinningSiegeIsStormedOnce)
{
  Setup("---AB-", 4);
  CAIWorld::StartWar("AAA", "BBB");
  CStaticModifier& fort = m_Forts[5];
  fort.SetValue(MT_fort_level, CFixedPoint(2));
  m_World.Province(5)->AddTemporaryModifier(&fort, 100000);
  m_World.Province(5)->SetGarrison(CFixedPoint());
  CArmy* army = Army("AAA", 5, 3);
  CAIWorld::State().GetCombatManager().NewUnitArrived(army, m_World.Province(5));
  auto siege = std::dynamic_pointer_cast<CSiegeCombat>(m_World.Province(5)->GetSiege());
  ASSERT_NE(siege, nullptr);
  ASSERT_GE(siege->GetAssaultOdds(), CFixedPoint::FromRaw(1330));
  EXPECT_EQ(Orders([&] { m_pGarrison->CheckForAssaults(); }), 1) << "assault";
  EXPECT_TRUE(siege->IsAssault());
  EXPECT_EQ(Orders([&] { m_pGarrison->CheckForAssaults(); }), 0) << "already storming";
}

TEST_F(Garrison, ReadinessForWarNeedsAMannedBorder)
{
  Setup("---AB-", 4);
  EXPECT_TRUE(m_pGarrison->AreWeReadyForWarWith(CAIWorld::Tag("CCC"))) << "no border with it";
  EXPECT_FALSE(m_pGarrison->AreWeReadyForWarWith(CAIWorld::Tag("BBB"))) << "nobody on the border";
  Army("AAA", 4, 1);
  EXPECT_TRUE(m_pGarrison->AreWeReadyForWarWith(CAIWorld::Tag("BBB")));
}

TEST_F(Garrison, ReadinessForWarCountsTheBordersAWalkOfTheWholeMapFinds)
{
  // AAA holds 1 and 4, BBB 5 and 6; control moves about, to a province of BBB's as well. The
  // bordering provinces and the manned ones among them are those a walk of every province finds
  // that we control.
  Setup("A--ABB", 1);
  CCountryTag const bbb = CAIWorld::Tag("BBB");
  auto const walked = [&] {
    int bordering = 0;
    int manned = 0;
    for (int id = 1; id <= 6; ++id)
    {
      CProvince const* province = m_World.Province(id);
      if (province->GetController() != CAIWorld::Tag("AAA") || !province->IsAdjacentToOwnedOrControlled(bbb))
        continue;
      ++bordering;
      manned += province->GetUnits().GetTotalLandStrength() > CFixedPoint() ? 1 : 0;
    }
    return bordering == 0 ? 1 : (manned == 0 ? 0 : -1);  // -1: the areas decide
  };
  auto const control = [this](int id, char const* tag) {
    m_World.Province(id)->SetController(CAIWorld::Tag(tag), CAIWorld::State().GetDate(), false);
  };
  struct SStep
  {
    char const* change;
    std::function<void()> apply;
  };
  std::vector<SStep> const steps = {
      {"as owned", [] {}},
      {"1 lost to CCC", [&] { control(1, "CCC"); }},
      {"4 lost to BBB", [&] { control(4, "BBB"); }},
      {"5 taken by us", [&] { control(5, "AAA"); }},
      {"4 back", [&] { control(4, "AAA"); }},
      {"5 lost again, 1 back", [&] {
         control(5, "BBB");
         control(1, "AAA");
       }},
  };
  for (SStep const& step : steps)
  {
    step.apply();
    int const expected = walked();
    if (expected >= 0)
    {
      EXPECT_EQ(m_pGarrison->AreWeReadyForWarWith(bbb), expected == 1) << step.change;
    }
  }
  Army("AAA", 4, 1);
  for (SStep const& step : steps)
  {
    step.apply();
    int const expected = walked();
    if (expected >= 0)
    {
      EXPECT_EQ(m_pGarrison->AreWeReadyForWarWith(bbb), expected == 1) << step.change << ", 4 manned";
    }
  }
}

TEST_F(Garrison, ForcesForTheKingAreCutFromTheNearestArmy)
{
  Setup("AA----", 1);
  CArmy* army = Army("AAA", 1, 5);
  CUnitList taken;
  EXPECT_EQ(Orders([&] { m_pGarrison->RequestForces(2, 2, &taken); }), 1 + 3);
  ASSERT_EQ(taken.GetSize(), 1);
  EXPECT_EQ(taken.GetHeadData(), army);
  EXPECT_EQ(army->GetNumAISubUnits(), 2);
  EXPECT_EQ(army->GetNumSubUnits(), 2);
  EXPECT_EQ(Sizes(1), (std::multiset<int>{2, 3}));
  m_pGarrison->RequestForces(2, 2, nullptr);  // nowhere to put them: nothing
  CUnitList all;
  Orders([&] { m_pGarrison->RequestForces(9, 2, &all); });
  EXPECT_EQ(all.GetSize(), 1) << "only the army that was not adopted yet";
}

TEST_F(Garrison, AWarZoneWithoutAWalkAnswersAsTheWalkAsWarsComeAndGo)
{
  // AAA's two areas: 1 - 2 beside BBB's 4 over the crossing, and 6 beside nobody's 5.
  Setup("AA-B-A", 1);
  CCountry& own = *CAIWorld::Country("AAA");
  auto const compare = [&](char const* when, bool anyWar) {
    EXPECT_EQ(HoldsAnyWar(own), anyWar) << when;
    for (COwnerArea* area : own.GetOwnerAreaList())
      EXPECT_EQ(IsWarZoneOf(*area, own, HoldsAnyWar(own)), area->IsWarZone()) << when;
  };
  compare("at peace", false);
  CWar* war = CAIWorld::StartWar("AAA", "BBB");
  compare("at war", true);
  EXPECT_TRUE(Area(1)->IsWarZone() || Area(6)->IsWarZone()) << "the war reaches an area";
  CAIWorld::EndWar(war);
  compare("after the peace", false);
  CAIWorld::StartWar("CCC", "DDD");
  compare("at war elsewhere", false);
}
