// Area paths on the sample map under both cost rules, the rules themselves and their memo of one
// tick, the search for many targets, the kept copy of the areas' layout, the area table, the allied areas after captures, splits
// and a load, and the opponents of a game gone after it is cleared.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "game/ai/areagraph.h"
#include "game/ai/areapath.h"
#include "game/ai/areatable.h"
#include "game/diplomacy/diplomacystatus.h"
#include "game/map/alliedarea.h"
#include "game/map/ownerarea.h"
#include "game/state/airouter.h"
#include "game/state/qrvai.h"
#include "tests/game/ai/agents.h"
#include "tests/game/ai/aiworld.h"
#include "tests/game/map/plainheap.h"

namespace
{
class Areas : public ::testing::Test
{
protected:
  CAIWorld m_World;

  COwnerArea* AreaOf(int id) const { return m_World.Province(id)->GetOwnerArea(); }

  // The chain as the first province of each area: "6 5"; "none" when there is no path.
  std::string Path(int from, int to, CAreaCostCallback&& rule) const
  {
    CList<COwnerArea*> chain;
    if (!COwnerArea::FindBestPath(*AreaOf(from), *AreaOf(to), rule, chain))
      return "none";
    std::string text;
    for (COwnerArea const* area : chain)
      text += (text.empty() ? "" : " ") + std::to_string(area->GetProvinces().GetHeadData()->GetID());
    return text;
  }

  // Each allied area holds one owner area, which points back at it, and its country lists it.
  static void ExpectOneAlliedAreaPerOwnerArea()
  {
    int areas = 0;
    for (COwnerArea* area : COwnerArea::GetAllAreas())
    {
      ++areas;
      CAlliedArea* allied = area->GetAlliedArea();
      ASSERT_NE(allied, nullptr);
      EXPECT_EQ(allied->GetAreas().GetSize(), 1);
      EXPECT_TRUE(allied->IsPart(area));
      EXPECT_EQ(allied->GetSize(), area->GetSize());
      EXPECT_TRUE(allied->GetCountry()->GetAlliedAreaList().Contains(allied));
      EXPECT_EQ(allied->CalcAreaLeader(CAIWorld::Tag("CCC")), CAIWorld::Tag("CCC"));
    }
    EXPECT_EQ(CAlliedArea::GetNumberOfAlliedAreas(), areas);
  }
};
} // namespace

TEST_F(Areas, TheCheapestChainOfAreasUnderEitherRule)
{
  // AAA holds 1 and the island 3, BBB 2, CCC 4, DDD 5, EEE 6: every province an area.
  m_World.Hold("ABACDE");
  COwnerArea::InitAllOwnerAreas();
  CCountryTag const aaa = CAIWorld::Tag("AAA");
  struct SCase
  {
    int from;
    int to;
    bool military;
    char const* war;  // a country AAA goes to war with first (wars accumulate)
    char const* chain;
  } const cases[] = {
      {1, 1, true, nullptr, ""},
      {1, 5, true, nullptr, "6 5"},
      {1, 4, true, nullptr, "2 4"},
      {1, 5, false, nullptr, "none"},
      {1, 6, false, nullptr, "none"},
      // The target closed to AAA is entered from an open area two steps away.
      {1, 5, false, "EEE", "6 5"},
      {1, 6, false, nullptr, "6"},
      {1, 4, false, "BBB", "2 4"},
  };
  for (SCase const& c : cases)
  {
    if (c.war != nullptr)
      CAIWorld::StartWar("AAA", c.war);
    std::string const chain = c.military ? Path(c.from, c.to, CMilAccessAreaCostCallback(aaa))
                                         : Path(c.from, c.to, CAccessAreaCostCallback(aaa));
    EXPECT_EQ(chain, c.chain) << c.from << " to " << c.to << (c.military ? " military" : " access") << " war "
                              << (c.war != nullptr ? c.war : "none");
  }
  // The path search adds the chain at the head of what the list already held.
  CList<COwnerArea*> chain;
  chain.Append(AreaOf(3));
  CMilAccessAreaCostCallback rule(aaa);
  ASSERT_TRUE(COwnerArea::FindBestPath(*AreaOf(1), *AreaOf(5), rule, chain));
  EXPECT_EQ(chain.GetSize(), 3);
  EXPECT_EQ(chain.GetTailData(), AreaOf(3));
}

TEST_F(Areas, TheCostRules)
{
  m_World.Hold("ABACDE");
  COwnerArea::InitAllOwnerAreas();
  CCountryTag const aaa = CAIWorld::Tag("AAA");
  CMilAccessAreaCostCallback military(aaa);
  CAccessAreaCostCallback access(aaa);
  COwnerArea empty;
  EXPECT_EQ(military.Cost(*AreaOf(1)), 1.0f) << "may enter: its own land";
  EXPECT_EQ(military.Cost(*AreaOf(6)), 2.0f) << "may not enter";
  EXPECT_EQ(military.Cost(empty), -1.0f);
  EXPECT_EQ(access.Cost(*AreaOf(1)), 1.0f);
  EXPECT_EQ(access.Cost(*AreaOf(6)), -1.0f);
  EXPECT_EQ(access.Cost(empty), -1.0f);
  CAIWorld::StartWar("AAA", "EEE");
  EXPECT_EQ(military.Cost(*AreaOf(6)), 1.0f) << "may enter: at war";
  EXPECT_EQ(access.Cost(*AreaOf(6)), 1.0f);
  // Land held by a country that owns nothing there: no real owner.
  m_World.Province(5)->SetOwner(CCountryTag(), CAIWorld::State().GetDate(), false);
  EXPECT_EQ(AreaOf(5)->GetOwner(), CAIWorld::Tag("DDD"));
  EXPECT_EQ(military.Cost(*AreaOf(5)), -1.0f);
}

TEST_F(Areas, TheSteadyRuleAnswersAsTheRuleAndTheSearchFindsEachTargetsChain)
{
  m_World.Hold("ABACDE");
  COwnerArea::InitAllOwnerAreas();
  CCountryTag const aaa = CAIWorld::Tag("AAA");
  CAIWorld::StartWar("AAA", "EEE");
  // Land held by a country that does not own it: a combination kept apart from those of
  // provinces held by their owners.
  m_World.Province(5)->SetOwner(CCountryTag(), CAIWorld::State().GetDate(), false);
  CMilAccessAreaCostCallback rule(aaa);
  CSteadyMilAccessAreaCostCallback steady(aaa);
  COwnerArea empty;
  EXPECT_EQ(steady.Cost(empty), -1.0f);
  // Asked twice: the second answer comes from what the first found.
  for (int pass = 0; pass < 2; ++pass)
    for (COwnerArea* area : COwnerArea::GetAllAreas())
      EXPECT_EQ(steady.Cost(*area), rule.Cost(*area)) << area->GetProvinces().GetHeadData()->GetID();
  // One search for many targets (the start and a target twice among them) gives each the
  // chain a search for it alone finds.
  std::vector<COwnerArea*> const targets{AreaOf(5), AreaOf(1), AreaOf(4), AreaOf(5), AreaOf(3)};
  std::vector<CList<COwnerArea*>> paths;
  std::vector<bool> found;
  FindBestAreaPaths(*AreaOf(1), targets, steady, paths, found);
  ASSERT_EQ(paths.size(), targets.size());
  for (std::size_t i = 0; i < targets.size(); ++i)
  {
    CList<COwnerArea*> alone;
    bool const reached = COwnerArea::FindBestPath(*AreaOf(1), *targets[i], rule, alone);
    EXPECT_EQ(found[i], reached) << i;
    EXPECT_EQ(paths[i].GetSize(), alone.GetSize()) << i;
    for (auto a = paths[i].GetHead(), b = alone.GetHead(); a.IsValid() && b.IsValid(); ++a, ++b)
      EXPECT_EQ(*a, *b) << i;
  }
}

TEST_F(Areas, TheKeptLayoutGivesThePlainSearchsChainsAsTheAreasAndTheirProvincesChange)
{
  // Every country's steady search from every area to every area (the start and a repeat among
  // them) against the plain search over the areas themselves, after each change: the kept
  // layout must follow areas made, merged, split and gone, a new head of an area and a game
  // cleared, and what it keeps of the first provinces must follow their owners, controllers
  // and places in the empire, which change no area.
  CQRVDate const date = CAIWorld::State().GetDate();
  auto const control = [&](int id, char const* letters) { m_World.Province(id)->SetController(CAIWorld::Tag(letters), date, true); };
  struct SStep
  {
    char const* what;
    std::function<void()> change;
  };
  std::vector<SNeighbourArea> cut;  // the borders a step takes away, for the next to give back
  std::vector<SStep> const steps{
      {"the areas built", [&] {
         m_World.Hold("ABACDE");
         COwnerArea::InitAllOwnerAreas();
         CAIWorld::StartWar("AAA", "EEE");
       }},
      {"BBB takes 1, joining its areas", [&] { control(1, "BBB"); }},
      {"AAA takes 2, BBB's area shrinks", [&] { control(2, "AAA"); }},
      {"AAA takes 6, then 5", [&] {
         control(6, "AAA");
         control(5, "AAA");
       }},
      {"5 owned by nobody, still held by AAA", [&] { m_World.Province(5)->SetOwner(CCountryTag(), date, false); }},
      {"6 joins the empire", [&] { m_World.Province(6)->AddToEmpire(false); }},
      {"AAA's own 3 joins the empire", [&] { m_World.Province(3)->AddToEmpire(false); }},
      {"EEE takes 2, the head of AAA's area", [&] { control(2, "EEE"); }},
      {"BBB takes 6 from the middle: AAA's area splits", [&] { control(6, "BBB"); }},
      {"3 leaves the empire", [&] { m_World.Province(3)->RemoveFromEmpire(false); }},
      {"DDD takes 4 and 1", [&] {
         control(4, "DDD");
         control(1, "DDD");
       }},
      {"EEE owns 1, DDD still holds it", [&] { m_World.Province(1)->SetOwner(CAIWorld::Tag("EEE"), date, false); }},
      {"BBB owns 3, AAA still holds it", [&] { m_World.Province(3)->SetOwner(CAIWorld::Tag("BBB"), date, false); }},
      {"the game cleared and held anew", [&] {
         CAIWorld::State().Clear();
         m_World.Hold("AACABB");
         COwnerArea::InitAllOwnerAreas();
       }},
      {"2 owned by nobody, still held by AAA", [&] { m_World.Province(2)->SetOwner(CCountryTag(), date, false); }},
      {"BBB's own 5 joins the empire", [&] { m_World.Province(5)->AddToEmpire(false); }},
      // AAA's 1 - 2 - 4 still borders BBB's 5 - 6 through 4 - 5: no border comes or goes.
      {"BBB takes 1, the head of AAA's area, and nothing else changes", [&] { control(1, "BBB"); }},
      // Borders alone, as a mod's adjacency may add them.
      {"CCC's 3 borders BBB's area", [&] {
         AreaOf(3)->ModifyNeighbourCount(AreaOf(5), 1);
         AreaOf(5)->ModifyNeighbourCount(AreaOf(3), 1);
       }},
      {"that border gone again", [&] {
         AreaOf(3)->ModifyNeighbourCount(AreaOf(5), -1);
         AreaOf(5)->ModifyNeighbourCount(AreaOf(3), -1);
       }},
      // No chain of borders joins 3 to the rest: a search from either side waits for the others.
      {"CCC's 3 cut off from every area", [&] {
         cut.clear();
         for (SNeighbourArea const& neighbour : AreaOf(3)->GetNeighbours())
           cut.push_back(neighbour);
         for (SNeighbourArea const& neighbour : cut)
         {
           AreaOf(3)->ModifyNeighbourCount(neighbour.pArea, -neighbour.nBorders);
           neighbour.pArea->ModifyNeighbourCount(AreaOf(3), -neighbour.nBorders);
         }
       }},
      {"its borders back", [&] {
         for (SNeighbourArea const& neighbour : cut)
         {
           AreaOf(3)->ModifyNeighbourCount(neighbour.pArea, neighbour.nBorders);
           neighbour.pArea->ModifyNeighbourCount(AreaOf(3), neighbour.nBorders);
         }
       }},
      // AAA enters BBB's sea for 1, its land for 2: the first province's land flag tells them apart.
      {"BBB's sea 7 heads CCC's area, put there by hand", [&] {
         m_World.Province(7)->SetOwner(CAIWorld::Tag("BBB"), date, false);
         m_World.Province(7)->SetController(CAIWorld::Tag("BBB"), date, false);
         COwnerArea* area = AreaOf(3);
         area->AddProvince(m_World.Province(7));
         area->RemoveProvince(m_World.Province(3));
       }},
  };
  auto const chain = [](auto const& path, bool reached) {
    std::string text = reached ? "" : "none";
    for (COwnerArea const* area : path)
      text += " " + std::to_string(area->GetProvinces().GetHeadData()->GetID());
    return text;
  };
  for (SStep const& step : steps)
  {
    step.change();
    std::vector<COwnerArea*> targets = COwnerArea::GetAllAreas();
    ASSERT_FALSE(targets.empty()) << step.what;
    // The copy itself: each area's first province, land flag and neighbours in their order.
    CAreaGraph* graph = CAreaGraph::Take();
    ASSERT_NE(graph, nullptr) << step.what;
    for (COwnerArea const* area : targets)
    {
      int const index = graph->IndexOf(area);
      ASSERT_GE(index, 0) << step.what;
      CAreaGraph::SArea const& kept = graph->At(static_cast<std::uint32_t>(index));
      CProvince const* first = area->GetProvinces().GetHeadData();
      EXPECT_EQ(graph->FirstAt(static_cast<std::uint32_t>(index)), first) << step.what << ": area of " << first->GetID();
      EXPECT_EQ(kept.land != 0, first->IsLand()) << step.what;
      EXPECT_EQ(kept.held, CSteadyMilAccessAreaCostCallback::HeldSlotOf(first, first->IsLand()))
          << step.what << ": area of " << first->GetID();
      std::vector<COwnerArea*> neighbours;
      for (std::uint32_t i = 0; i < kept.count; ++i)
        neighbours.push_back(graph->AreaAt(graph->Neighbours()[kept.begin + i]));
      std::vector<COwnerArea*> listed;
      for (SNeighbourArea const& neighbour : area->GetNeighbours())
        listed.push_back(neighbour.pArea);
      EXPECT_EQ(neighbours, listed) << step.what << ": area of " << first->GetID();
    }
    graph->Release();
    targets.push_back(targets.front());
    for (char const* letters : {"AAA", "BBB", "CCC", "DDD", "EEE"})
    {
      CMilAccessAreaCostCallback plain(CAIWorld::Tag(letters));
      CSteadyMilAccessAreaCostCallback steady(CAIWorld::Tag(letters));
      for (COwnerArea* from : COwnerArea::GetAllAreas())
      {
        std::vector<CList<COwnerArea*>> expected, paths;
        std::vector<bool> reached, found;
        FindBestAreaPaths(*from, targets, plain, expected, reached);
        FindBestAreaPaths(*from, targets, steady, paths, found);
        // The chains as vectors, under either rule, name the same areas in the same order.
        std::vector<std::vector<COwnerArea*>> plainSteps, steadySteps;
        std::vector<bool> plainFound, steadyFound;
        FindBestAreaSteps(*from, targets, plain, plainSteps, plainFound);
        FindBestAreaSteps(*from, targets, steady, steadySteps, steadyFound);
        ASSERT_EQ(plainSteps.size(), targets.size());
        ASSERT_EQ(steadySteps.size(), targets.size());
        for (std::size_t i = 0; i < targets.size(); ++i)
        {
          std::string const to = step.what + std::string(": ") + letters + " from " +
                                 std::to_string(from->GetProvinces().GetHeadData()->GetID()) + " to " +
                                 std::to_string(targets[i]->GetProvinces().GetHeadData()->GetID());
          EXPECT_EQ(chain(paths[i], found[i]), chain(expected[i], reached[i])) << to;
          EXPECT_EQ(chain(plainSteps[i], plainFound[i]), chain(expected[i], reached[i])) << to << " in steps";
          EXPECT_EQ(chain(steadySteps[i], steadyFound[i]), chain(expected[i], reached[i])) << to << " in steady steps";
        }
        // One target at a time: searches that end with nodes still waiting, before the next.
        for (COwnerArea* to : targets)
        {
          FindBestAreaPaths(*from, {to}, plain, expected, reached);
          FindBestAreaPaths(*from, {to}, steady, paths, found);
          EXPECT_EQ(chain(paths[0], found[0]), chain(expected[0], reached[0]))
              << step.what << ": " << letters << " from " << from->GetProvinces().GetHeadData()->GetID() << " alone to "
              << to->GetProvinces().GetHeadData()->GetID();
        }
      }
    }
  }
}

TEST_F(Areas, TheSteadyRuleReadsTheLandFlagAgainOnceAnotherProvinceHeadsTheArea)
{
  m_World.Hold("ABACDE");
  COwnerArea::InitAllOwnerAreas();
  CCountryTag const aaa = CAIWorld::Tag("AAA");
  CCountryTag const eee = CAIWorld::Tag("EEE");
  // The sea 7 held by EEE, as its land 6: at peace AAA enters the land for 2, the sea for 1.
  CQRVDate const date = CAIWorld::State().GetDate();
  m_World.Province(7)->SetOwner(eee, date, false);
  m_World.Province(7)->SetController(eee, date, false);
  CMilAccessAreaCostCallback rule(aaa);
  COwnerArea probe;
  probe.AddProvince(m_World.Province(6));
  EXPECT_EQ(CSteadyMilAccessAreaCostCallback(aaa).Cost(probe), 2.0f);
  // Another memo of the rule, which first meets EEE's land elsewhere: the probe, now headed by
  // the sea, is no longer that combination.
  probe.RemoveProvince(m_World.Province(6));
  probe.AddProvince(m_World.Province(7));
  ASSERT_EQ(rule.Cost(probe), 1.0f);
  CSteadyMilAccessAreaCostCallback steady(aaa);
  ASSERT_EQ(steady.Cost(*AreaOf(6)), 2.0f);
  EXPECT_EQ(steady.Cost(probe), 1.0f) << "the land flag of the former head";
}

namespace
{
// Costs by area, as a table: any rule the search may be given.
class CTableCost : public CAreaCostCallback
{
public:
  std::map<COwnerArea const*, float> costs;
  float Cost(COwnerArea& area) override { return costs.at(&area); }
};

// The search written out plainly: one area at a time settled at its first offer, the goal
// entered from a second area whatever its cost, the plain heap's order. Each target's chain
// as indexes into `areas`, "none" when unreached.
std::vector<std::string> PlainAreaPaths(std::vector<std::unique_ptr<COwnerArea>> const& areas, COwnerArea* from,
                                        std::vector<COwnerArea*> const& targets, CTableCost& cost)
{
  struct SNode
  {
    float key;
    COwnerArea* area;
    SNode const* parent;
  };
  std::map<COwnerArea const*, int> indexOf;
  for (std::size_t i = 0; i < areas.size(); ++i)
    indexOf[areas[i].get()] = static_cast<int>(i);
  std::vector<std::string> chains(targets.size(), "none");
  std::vector<std::unique_ptr<SNode>> nodes;
  std::set<COwnerArea const*> settled{from};
  auto reach = [&](COwnerArea* area, SNode const* parent) {
    std::string chain = std::to_string(indexOf[area]);
    for (SNode const* step = parent; step != nullptr; step = step->parent)
      chain = std::to_string(indexOf[step->area]) + " " + chain;
    for (std::size_t i = 0; i < targets.size(); ++i)
      if (targets[i] == area && chains[i] == "none")
        chains[i] = chain;
  };
  for (std::size_t i = 0; i < targets.size(); ++i)
    if (targets[i] == from)
      chains[i] = "";
  TPlainHeap<SNode> heap;
  for (SNeighbourArea const& neighbour : from->GetNeighbours())
  {
    float const c = cost.Cost(*neighbour.pArea);
    if (c < 0.0f || !settled.insert(neighbour.pArea).second)
      continue;
    nodes.push_back(std::make_unique<SNode>(SNode{c, neighbour.pArea, nullptr}));
    heap.Push(nodes.back().get());
    reach(neighbour.pArea, nullptr);
  }
  auto unreached = [&] {
    for (std::string const& chain : chains)
      if (chain == "none")
        return true;
    return false;
  };
  while (unreached())
  {
    SNode const* node = heap.Pop();
    if (node == nullptr)
      break;
    for (SNeighbourArea const& neighbour : node->area->GetNeighbours())
    {
      if (!settled.insert(neighbour.pArea).second)
        continue;
      reach(neighbour.pArea, node);
      float const c = cost.Cost(*neighbour.pArea);
      if (c < 0.0f)
        continue;
      nodes.push_back(std::make_unique<SNode>(SNode{node->key + c, neighbour.pArea, node}));
      heap.Push(nodes.back().get());
    }
  }
  return chains;
}
} // namespace

TEST(AreaSearch, FindsTheChainsOfThePlainSearchOverTiedCostsClosedAreasAndRepeatedTargets)
{
  // Worlds of areas bordering at random, costing 0, 1 or 2 or closed: the many equal costs
  // make the order in which a node's neighbours are offered decide most chains.
  std::uint32_t seed = 12345;
  auto next = [&seed](std::uint32_t range) {
    seed = seed * 1103515245u + 12345u;
    return (seed >> 16) % range;
  };
  for (int world = 0; world < 60; ++world)
  {
    std::size_t const count = 20 + next(60);
    std::vector<std::unique_ptr<COwnerArea>> areas;
    for (std::size_t i = 0; i < count; ++i)
      areas.push_back(std::make_unique<COwnerArea>());
    for (std::size_t i = 0; i < count; ++i)
      for (int border = 0; border < 3; ++border)
      {
        std::size_t const j = next(4) == 0 ? next(static_cast<std::uint32_t>(count)) : (i + 1 + next(5)) % count;
        if (j != i && areas[i]->FindNeighbour(areas[j].get()) == nullptr)
        {
          areas[i]->ModifyNeighbourCount(areas[j].get(), 1);
          areas[j]->ModifyNeighbourCount(areas[i].get(), 1);
        }
      }
    CTableCost cost;
    float const choices[] = {1.0f, 1.0f, 2.0f, 2.0f, 0.0f, -1.0f};
    for (auto const& area : areas)
      cost.costs[area.get()] = choices[next(6)];
    COwnerArea* from = areas[next(static_cast<std::uint32_t>(count))].get();
    std::vector<COwnerArea*> targets;
    for (int t = 0, wanted = 1 + static_cast<int>(next(6)); t < wanted; ++t)
      targets.push_back(areas[next(static_cast<std::uint32_t>(count))].get());
    targets.push_back(targets.front());
    std::vector<std::string> const expected = PlainAreaPaths(areas, from, targets, cost);
    std::vector<CList<COwnerArea*>> paths;
    std::vector<bool> found;
    FindBestAreaPaths(*from, targets, cost, paths, found);
    ASSERT_EQ(paths.size(), targets.size());
    for (std::size_t i = 0; i < targets.size(); ++i)
    {
      std::string chain = found[i] ? "" : "none";
      for (COwnerArea const* step : paths[i])
        for (std::size_t k = 0; k < count; ++k)
          if (areas[k].get() == step)
            chain += (chain.empty() ? "" : " ") + std::to_string(k);
      EXPECT_EQ(chain, expected[i]) << "world " << world << " target " << i;
    }
  }
}

TEST(AreaTable, KeepsEveryAreasValueAsItGrowsInALaneOrWithoutAndIgnoresMarksOfTablesGone)
{
  std::vector<COwnerArea> areas(3000);
  auto fill = [&areas](CAreaTable<int>& table, int base) {
    bool added = false;
    for (std::size_t i = 0; i < areas.size(); ++i)
    {
      table.Find(&areas[i], &added) = base + static_cast<int>(i);
      EXPECT_TRUE(added) << i;
    }
  };
  auto expect = [&areas](CAreaTable<int>& table, int base) {
    bool added = true;
    for (std::size_t i = 0; i < areas.size(); ++i)
    {
      EXPECT_EQ(table.Find(&areas[i], &added), base + static_cast<int>(i)) << i;
      EXPECT_FALSE(added) << i;
    }
  };
  {
    CAreaTable<int> first(0);
    fill(first, 1);
    {
      // Made while lane 0 is taken, the second table keeps its own values: neither sees the
      // other's.
      CAreaTable<int> nested(0);
      CAreaTable<int> other(1);
      fill(nested, 10000);
      fill(other, 20000);
      expect(first, 1);
      expect(nested, 10000);
      expect(other, 20000);
    }
    expect(first, 1);
  }
  // The marks of the tables gone are stale: the areas are new to a table of the lane.
  CAreaTable<int> later(0);
  fill(later, 30000);
  expect(later, 30000);
  CAreaTable<int> none(-1);
  fill(none, 40000);
  expect(none, 40000);
}

TEST(AreaSet, HoldsItsAreasInALaneOrWithoutBesideTablesAndIgnoresMarksOfSetsGone)
{
  std::vector<COwnerArea> areas(3000);
  // Every `step`th area joins the set once.
  auto fill = [&areas](CAreaSet& set, std::size_t step) {
    for (std::size_t i = 0; i < areas.size(); i += step)
    {
      EXPECT_TRUE(set.Insert(&areas[i])) << i;
      EXPECT_FALSE(set.Insert(&areas[i])) << i;
    }
  };
  auto expect = [&areas](CAreaSet const& set, std::size_t step) {
    for (std::size_t i = 0; i < areas.size(); ++i)
      EXPECT_EQ(set.Contains(&areas[i]), step > 0 && i % step == 0) << i;
  };
  {
    CAreaSet first(0);
    fill(first, 2);
    {
      // Made while lane 0 is taken, and while a table takes lane 1: each keeps its own areas.
      CAreaSet nested(0);
      CAreaTable<int> table(1);
      CAreaSet other(1);
      fill(nested, 3);
      table.Find(&areas[1]) = 7;
      fill(other, 1);
      expect(first, 2);
      expect(nested, 3);
      expect(other, 1);
      EXPECT_EQ(table.Find(&areas[1]), 7);
    }
    expect(first, 2);
  }
  CAreaSet later(0);
  expect(later, 0);
  fill(later, 5);
  expect(later, 5);
  CAreaSet none(-1);
  fill(none, 1);
  expect(none, 1);
}

TEST_F(Areas, AlliedAreasFollowCapturesAndSplitsAndAreBuiltAtALoad)
{
  // AAA's 5 - 6 - 1 - 2 is one area; BBB holds 4.
  m_World.Hold("AA-BAA");
  COwnerArea::InitAllOwnerAreas();
  EXPECT_EQ(CAlliedArea::GetNumberOfAlliedAreas(), 0) << "a read or a replay leaves them to the set-up";
  CAIWorld::State().SetUpGame(false);
  ExpectOneAlliedAreaPerOwnerArea();
  EXPECT_EQ(CAIWorld::Country("AAA")->GetAlliedAreaList().GetSize(), 1);

  // BBB takes 1 from the middle: AAA's area splits in two, BBB gains a second area.
  CQRVDate const date = CAIWorld::State().GetDate();
  m_World.Province(1)->SetController(CAIWorld::Tag("BBB"), date, true);
  ExpectOneAlliedAreaPerOwnerArea();
  EXPECT_EQ(CAIWorld::Country("AAA")->GetAlliedAreaList().GetSize(), 2);
  EXPECT_EQ(CAIWorld::Country("BBB")->GetAlliedAreaList().GetSize(), 2);
  CList<CProvince*> provinces;
  provinces.Append(m_World.Province(3));
  AreaOf(5)->GetAlliedArea()->BuildProvinceList(provinces);
  EXPECT_EQ(provinces.GetSize(), 2);
  EXPECT_FALSE(provinces.Contains(m_World.Province(3)));

  // AAA takes 1 back and 4 too: one area again, BBB's areas and allied areas gone.
  m_World.Province(1)->SetController(CAIWorld::Tag("AAA"), date, true);
  m_World.Province(4)->SetController(CAIWorld::Tag("AAA"), date, true);
  ExpectOneAlliedAreaPerOwnerArea();
  EXPECT_EQ(CAIWorld::Country("AAA")->GetAlliedAreaList().GetSize(), 1);
  EXPECT_TRUE(CAIWorld::Country("BBB")->GetAlliedAreaList().IsEmpty());

  CAIWorld::State().Clear();
  EXPECT_EQ(CAlliedArea::GetNumberOfAlliedAreas(), 0);
  EXPECT_TRUE(CAIWorld::Country("AAA")->GetAlliedAreaList().IsEmpty());
}

TEST_F(Areas, AClearedGameLeavesNoOpponentAgentOrSubscriber)
{
  int const alive = CAIAgent::GetAliveCount();
  CJournal journal;
  for (int game = 0; game < 2; ++game)
  {
    m_World.Hold("AABBAA");
    CAIWorld::State().StartAI();
    CCountry* country = CAIWorld::Country(game == 0 ? "AAA" : "BBB");
    ASSERT_NE(country->GetAI(), nullptr);
    CAIKing* king = country->GetAI()->GetKing();
    // The kings start with their opponents, subscribed to four kinds each; their admirals hear
    // of fleet moves.
    ASSERT_TRUE(king->IsStarted());
    int const kings = CAIRouter::CountSubscribers();
    int started = 0;
    for (int i = 0; i < CAIWorld::State().GetNumberOfComputerOpponents(); ++i)
      started += CAIWorld::State().GetComputerOpponent(i)->GetKing()->IsStarted() ? 1 : 0;
    EXPECT_EQ(kings, 5 * started);
    CTestAgent* agent = (new CTestAgent(*king, std::string("game ") + std::to_string(game), journal))->Under(*king);
    agent->Subscribe(CAIRouter::NOTIFY_WAR);
    agent->Subscribe(CAIRouter::NOTIFY_PEACE);
    EXPECT_EQ(CAIRouter::CountSubscribers(), kings + 2);
    journal.clear();
    CAIRouter::Notify(CAIRouter::NOTIFY_WAR, CAIWorld::Tag("AAA"), CAIWorld::Tag("BBB"));
    EXPECT_EQ(journal, CJournal{"game " + std::to_string(game) + " war"});
    // Back to the menu.
    CAIWorld::State().Clear();
    EXPECT_EQ(CAIRouter::CountSubscribers(), 0);
    EXPECT_EQ(CAIRouter::GetListSize(CAIRouter::NOTIFY_WAR), 0);
    EXPECT_EQ(CAIAgent::GetAliveCount(), alive);
  }
}

TEST_F(Areas, AWarZoneIsAnAreaWhoseOwnerFightsTheOwnerOfANeighbourAreaOrOfOneOfItsProvinces)
{
  // The rule as the statuses give it, asked of every area after each step.
  auto const fights = [](CCountry const& owner, CCountryTag const& other) {
    CDiplomacyStatus const* status = other.IsCountry() ? owner.GetRelation(other) : nullptr;
    return status != nullptr && status->GetWar() != nullptr;
  };
  auto const plain = [&](COwnerArea const& area) {
    CCountryTag const tag = area.GetOwner();
    CCountry const* owner = tag.IsCountry() ? tag.GetCountry() : nullptr;
    if (owner == nullptr)
      return false;
    for (SNeighbourArea const& entry : area.GetNeighbours())
      if (fights(*owner, entry.pArea->GetOwner()))
        return true;
    for (CProvince const* province : area.GetProvinceArray())
      if (fights(*owner, province->GetOwner()))
        return true;
    return false;
  };
  // AAA holds 1, 2 and 6 and the island 3; BBB holds 4 and CCC 5.
  m_World.Hold("AAABCA");
  COwnerArea::InitAllOwnerAreas();
  auto const expect = [&](char const* when, int warZones) {
    int found = 0;
    for (char const* letters : {"AAA", "BBB", "CCC", "DDD"})
      for (COwnerArea const* area : CAIWorld::Country(letters)->GetOwnerAreaList())
      {
        EXPECT_EQ(area->IsWarZone(), plain(*area)) << when << ", " << letters << "'s area of "
                                                   << area->GetProvinceArray().front()->GetID();
        found += area->IsWarZone() ? 1 : 0;
      }
    EXPECT_EQ(found, warZones) << when;
  };
  expect("at peace", 0);
  CWar* border = CAIWorld::StartWar("AAA", "CCC");
  expect("at war across the border of 5", 2);
  CWar* far = CAIWorld::StartWar("AAA", "BBB");
  expect("and with BBB too, whose area lies across the crossing from 2", 3);
  CAIWorld::EndWar(border);
  CAIWorld::EndWar(far);
  expect("after the peace", 0);
  // DDD owns 2, which AAA holds: the war reaches AAA's area through the province's owner.
  m_World.Province(2)->SetOwner(CAIWorld::Tag("DDD"), CAIWorld::State().GetDate(), false);
  CWar* owner = CAIWorld::StartWar("DDD", "AAA");
  expect("at war with the owner of a province held", 1);
  CAIWorld::EndWar(owner);
  CAIWorld::StartWar("BBB", "CCC");
  expect("at war elsewhere", 2);
}
