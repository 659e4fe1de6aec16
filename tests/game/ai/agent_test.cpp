// Agents: day countdowns, the locked walk of a tree whose children cancel and add siblings, the
// router's order and its walks while subscribers leave, the kill list, units given and refused,
// moves by posted orders, and the king taking a computer country's new army.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "game/ai/aiking.h"
#include "game/state/airouter.h"
#include "game/state/qrvai.h"
#include "tests/game/ai/agents.h"
#include "tests/game/ai/aiworld.h"

namespace
{
// The king and the agents under it write to m_Journal and live in m_World, so m_King stands last:
// members are destroyed in reverse order, and the king goes before what it refers to.
class Agents : public ::testing::Test
{
protected:
  CAIWorld m_World;
  CJournal m_Journal;
  CTestKing m_King{CAIWorld::Tag("AAA")};

  // A null parent means directly under the king. The pointer returned does not own the agent: it
  // stays in the tree, which deletes it, so a test deletes one by hand only to see what that does.
  CTestAgent* Agent(char const* name, CAIAgent* parent = nullptr)
  {
    return (new CTestAgent(m_King, name, m_Journal))->Under(parent != nullptr ? *parent : m_King);
  }
  CTestPlan* Plan(char const* name, CAIAgent* parent = nullptr)
  {
    return (new CTestPlan(m_King, name, m_Journal))->Under(parent != nullptr ? *parent : m_King);
  }
  void War() { CAIRouter::Notify(CAIRouter::NOTIFY_WAR, CAIWorld::Tag("AAA"), CAIWorld::Tag("BBB")); }
};
} // namespace

TEST_F(Agents, ACountdownFiresOnceWhenItReachesZeroAndNeverFromZero)
{
  CTestAgent* agent = Agent("a");
  // A countdown of 1 runs out on the first update. The second update finds it at zero and must
  // stay silent, so the journal holds one entry, not two.
  agent->Tick(1);
  m_King.Update();
  m_King.Update();
  EXPECT_EQ(m_Journal, CJournal{"a tick"});
  m_Journal.clear();
  agent->Tick(0);
  for (int day = 0; day < 3; ++day)
    m_King.Update();
  EXPECT_TRUE(m_Journal.empty());
  // Two updates take 3 down to 1 without a tick, and the third reaches 0 and fires.
  agent->Tick(3);
  for (int day = 0; day < 2; ++day)
    m_King.Update();
  EXPECT_TRUE(m_Journal.empty()) << "two of three days";
  m_King.Update();
  EXPECT_EQ(m_Journal, CJournal{"a tick"});
}

TEST_F(Agents, AnAgentNotStartedDoesNotCountDownButItsChildrenDo)
{
  // Created and listed by hand instead of through Agent(), so that it sits in the king's tree
  // without having been started.
  CTestAgent* idle = new CTestAgent(m_King, "idle", m_Journal);
  idle->Create(m_King);
  m_King.AddAgent(*idle);
  CTestAgent* child = Agent("child", idle);
  idle->Tick(1);
  child->Tick(1);
  m_King.Update();
  EXPECT_EQ(m_Journal, CJournal{"child tick"});
  // The walk passed through the idle agent to reach its child, yet left the idle agent's own
  // countdown at 1.
  EXPECT_EQ(idle->GetTickCountdown(), 1);
}

TEST_F(Agents, TheTreeWalkRunsEveryChildOnceWhileSiblingsAreCancelledAndAdded)
{
  // The counter is static and covers more than this test's agents, so only the difference from
  // this starting value means anything.
  int const alive = CAIAgent::GetAliveCount();
  CTestAgent* first = Agent("first");
  CTestAgent* cancelled = Agent("cancelled");
  CTestAgent* last = Agent("last");
  for (CTestAgent* agent : {first, cancelled, last})
    agent->Tick(1);
  // This runs inside the king's walk, while the next sibling is still ahead. The new agent joins
  // the end of the children with one day to go, so the same walk reaches it and it ticks today.
  first->m_Action = [&] {
    cancelled->Cancel();
    Agent("added")->Tick(1);
  };
  m_King.Update();
  EXPECT_EQ(m_Journal, (CJournal{"first tick", "last tick", "added tick"}));
  EXPECT_EQ(m_King.GetNumberOfChildren(), 3);
  EXPECT_EQ(m_King.GetKillListSize(), 0) << "deleted at the end of the king's update";
  // Four agents were made and one was deleted by the update, which leaves three more than at the
  // start.
  EXPECT_EQ(CAIAgent::GetAliveCount(), alive + 3);
}

TEST_F(Agents, KillingTwiceQueuesOnceAndTheKingDeletesAtTheEndOfItsUpdate)
{
  int const deleted = CAIAgent::GetDeletedCount();
  CTestAgent* agent = Agent("a");
  Agent("child", agent);
  // Kill takes the agent out of its parent's children at once but only queues it for deletion. The
  // second call must find it queued already, since a second entry would have it deleted twice.
  agent->Kill();
  agent->Kill();
  EXPECT_EQ(m_King.GetKillListSize(), 1);
  EXPECT_EQ(m_King.GetNumberOfChildren(), 0) << "a killed agent is nobody's child";
  m_King.Update();
  EXPECT_EQ(m_King.GetKillListSize(), 0);
  // Only the agent was on the kill list. Its child was never queued and is deleted along with it,
  // hence two.
  EXPECT_EQ(CAIAgent::GetDeletedCount(), deleted + 2) << "with its child";
}

TEST_F(Agents, PlansHearFirstThenTheOtherAgentsInSubscriptionOrder)
{
  // The plan subscribes last on purpose: hearing first must come from being a plan and not from
  // its place in the list.
  CTestAgent* a = Agent("A");
  CTestAgent* b = Agent("B");
  CTestPlan* plan = Plan("P");
  a->Subscribe(CAIRouter::NOTIFY_WAR);
  b->Subscribe(CAIRouter::NOTIFY_WAR);
  plan->Subscribe(CAIRouter::NOTIFY_WAR);
  War();
  EXPECT_EQ(m_Journal, (CJournal{"P war", "A war", "B war"}));

  // A unit's own agent first, then the type's list.
  CArmy* army = m_World.NewUnit<CArmy>("AAA", 1, 1);
  // B never subscribes to army moves. It hears of this one only because the army names it as its
  // agent.
  army->SetAgent(b);
  a->Subscribe(CAIRouter::NOTIFY_ARMY_MOVED);
  m_Journal.clear();
  CAIRouter::NotifyArmyMoved(army);
  EXPECT_EQ(m_Journal, (CJournal{"B moved", "A moved"}));
}

// A type's list that is empty, emptied, or filled only by the unit's own agent as it hears:
// each event reaches exactly the subscribers listed when the list walk starts.
TEST_F(Agents, AnEmptyListIsPassedAndOneFilledByTheUnitsAgentIsWalked)
{
  CTestAgent* a = Agent("A");
  CTestAgent* b = Agent("B");
  CArmy* army = m_World.NewUnit<CArmy>("AAA", 1, 1);
  army->SetAgent(b);
  CAIRouter::NotifyArmyMoved(army);
  EXPECT_EQ(m_Journal, CJournal{"B moved"}) << "nobody listed";
  // B hears as the army's agent before the type's list is looked at, so a subscription made in its
  // hook still counts for the event under way.
  b->m_Action = [&] { a->Subscribe(CAIRouter::NOTIFY_ARMY_MOVED); };
  m_Journal.clear();
  CAIRouter::NotifyArmyMoved(army);
  EXPECT_EQ(m_Journal, (CJournal{"B moved", "A moved"})) << "listed by the agent's hook";
  // An agent's action runs for one event only. If B's earlier action were still in place, it would
  // list A again at each later move, and the last event below would reach A too.
  a->m_Action = [&] { a->Unsubscribe(CAIRouter::NOTIFY_ARMY_MOVED); };
  m_Journal.clear();
  CAIRouter::NotifyArmyMoved(army);
  EXPECT_EQ(m_Journal, (CJournal{"B moved", "A moved"})) << "leaving as it hears";
  EXPECT_EQ(CAIRouter::GetListSize(CAIRouter::NOTIFY_ARMY_MOVED), 0) << "its cleared entry removed";
  m_Journal.clear();
  CAIRouter::NotifyArmyMoved(army);
  EXPECT_EQ(m_Journal, CJournal{"B moved"}) << "emptied";
}

TEST_F(Agents, SubscribersLeavingDuringAWalkAreSkippedAndNoOtherIsMissed)
{
  // Four subscribers, so that one leaves at its own turn, one is deleted while still ahead in the
  // walk, and D shows that the walk goes on past the hole.
  CTestAgent* a = Agent("A");
  CTestAgent* b = Agent("B");
  CTestAgent* c = Agent("C");
  CTestAgent* d = Agent("D");
  for (CTestAgent* agent : {a, b, c, d})
    agent->Subscribe(CAIRouter::NOTIFY_WAR);
  // A leaves its own type, B deletes C outright (the sanitizer build sees any call into it).
  a->m_Action = [&] { a->Unsubscribe(CAIRouter::NOTIFY_WAR); };
  b->m_Action = [&] { delete c; };
  War();
  EXPECT_EQ(m_Journal, (CJournal{"A war", "B war", "D war"}));
  EXPECT_EQ(CAIRouter::GetListSize(CAIRouter::NOTIFY_WAR), 2) << "the cleared entries removed by the walk";
  m_Journal.clear();
  War();
  EXPECT_EQ(m_Journal, (CJournal{"B war", "D war"}));
  // Unsubscribing what was never subscribed is harmless; leaving clears every entry.
  a->Unsubscribe(CAIRouter::NOTIFY_PEACE);
  // B now has two entries, because subscribing again adds another. Deleting B has to clear both,
  // or the next event would call into a deleted agent.
  b->Subscribe(CAIRouter::NOTIFY_WAR);
  b->Kill();
  m_King.DeleteKilledAgents();
  m_Journal.clear();
  War();
  EXPECT_EQ(m_Journal, CJournal{"D war"});
}

TEST_F(Agents, UnitsAreGivenInOrderUntilTheFirstRefusal)
{
  CTestAgent* giver = Agent("giver");
  CTestAgent* receiver = Agent("receiver");
  CArmy* first = m_World.NewUnit<CArmy>("AAA", 1, 1);
  CArmy* second = m_World.NewUnit<CArmy>("AAA", 1, 1);
  // The order of assignment matters. The first army is assigned last, yet the expectations below
  // need it to be offered before the second, so that its refusal comes while the second is still
  // waiting.
  ASSERT_TRUE(giver->AssignArmy(*second));
  ASSERT_TRUE(giver->AssignArmy(*first));
  receiver->m_pRefused = first;
  EXPECT_FALSE(CAIAgent::GiveUnits(*receiver, giver->GetArmyList()));
  EXPECT_EQ(first->GetAgent(), giver);
  EXPECT_EQ(second->GetAgent(), giver) << "nothing given after the refusal";
  EXPECT_TRUE(receiver->m_Armies.IsEmpty());

  receiver->m_pRefused = nullptr;
  // Each unit the receiver takes is let go by the giver and leaves its m_Armies. A copy keeps the
  // list being walked from shrinking underneath the walk.
  CUnitList const held = giver->m_Armies;
  EXPECT_TRUE(CAIAgent::GiveUnits(*receiver, &held));
  EXPECT_EQ(second->GetAgent(), receiver);
  EXPECT_TRUE(giver->m_Armies.IsEmpty()) << "the former agent let them go";
  // Nothing goes to an agent not started, or a cancelled one.
  receiver->Cleanup();
  EXPECT_FALSE(CAIAgent::GiveUnit(*receiver, *first));
}

TEST_F(Agents, AKilledAgentHandsItsUnitsToTheStartedKingAndADeletedOneLetsThemGo)
{
  // A killed agent's units go to the king only when he is started, so this has to come before the
  // kill.
  m_King.Start();
  CTestAgent* agent = Agent("a");
  CArmy* army = m_World.NewUnit<CArmy>("AAA", 1, 1);
  CArmy* rejected = m_World.NewUnit<CArmy>("AAA", 1, 1);
  agent->AssignArmy(*army);
  agent->AddManPower(0.0f);
  agent->RejectUnit(*rejected);
  EXPECT_TRUE(rejected->GetRejectingAgents().Contains(agent));
  // No king's update follows, so the handover and the withdrawn rejection are both effects of Kill
  // itself and do not wait for the deletion.
  agent->Kill();
  EXPECT_EQ(army->GetAgent(), &m_King);
  EXPECT_TRUE(m_King.GetArmyList()->Contains(army));
  EXPECT_FALSE(rejected->GetRejectingAgents().Contains(agent));

  CTestAgent* keeper = Agent("keeper");
  keeper->AssignArmy(*army);
  keeper->RejectUnit(*rejected);
  CAIWorld::State().DeleteUnit(rejected);  // the keeper's rejections forget it
  EXPECT_TRUE(keeper->GetRejectedUnits().IsEmpty());
  keeper->AssignBarrack(*m_World.Province(1));  // the province names its barrack's keeper
  // Deleted outright, without Kill, the agent hands nothing over: the army ends with no agent
  // although the king is started.
  delete keeper;
  EXPECT_EQ(army->GetAgent(), nullptr);
  EXPECT_EQ(m_World.Province(1)->GetAIKing(), nullptr);
}

TEST_F(Agents, MovesArePostedAsOrdersAndAPathLeftEmptyStopsTheUnit)
{
  // One letter for each province, counted from 1: AAA holds 1, 2, 5 and 6, and BBB holds 3 and 4.
  // The way from 1 to 5 therefore has to keep to AAA's own land.
  m_World.Hold("AABBAA");
  CTestAgent* agent = Agent("a");
  CArmy* army = m_World.NewUnit<CArmy>("AAA", 1, 1);
  agent->AssignArmy(*army);
  EXPECT_EQ(agent->MoveUnit(*army, *m_World.Province(1), 0), CAIAgent::MOVE_NOTHING_TO_DO);
  EXPECT_EQ(agent->MoveUnit(*army, *m_World.Province(4), 0), CAIAgent::MOVE_UNREACHABLE) << "BBB's land at peace";
  CPath path;
  EXPECT_EQ(agent->MoveUnit(*army, *m_World.Province(5), path, 0), CAIAgent::MOVE_POSTED);
  EXPECT_EQ(path.GetSize(), 2);
  // MoveUnit only posts an order. The army is seen moving once the world has run the posted
  // orders.
  m_World.Run();
  ASSERT_TRUE(army->IsMoving());
  EXPECT_EQ(army->GetFinalDestination(), m_World.Province(5));

  // The army is under way to this same province. With 2 as the last argument no path is left, and
  // the answer is that there is nothing to do, but an order that stops the army is still posted.
  EXPECT_EQ(agent->MoveUnit(*army, *m_World.Province(5), 2), CAIAgent::MOVE_NOTHING_TO_DO);
  m_World.Run();
  EXPECT_FALSE(army->IsMoving()) << "cancel_movement posted";
  EXPECT_EQ(army->GetAgent(), agent);
  EXPECT_TRUE(agent->m_Armies.Contains(army));

  // Two armies standing together merge by order; one elsewhere stays out.
  CArmy* other = m_World.NewUnit<CArmy>("AAA", 1, 2);
  CArmy* away = m_World.NewUnit<CArmy>("AAA", 2, 1);
  CUnitList list;
  list.Append(other);
  list.Append(away);
  // With no list there is nothing to merge with, so the call fails and posts nothing to wait for.
  EXPECT_FALSE(agent->MergeTheseUnits(*away, nullptr, true));
  EXPECT_TRUE(agent->MergeTheseUnits(*army, &list, true));
  EXPECT_EQ(list.GetSize(), 1);
  // The ids are taken before the orders run, because a merge leaves one army of the two. Looking
  // them up afterwards avoids a pointer to a unit that is gone; an id without a unit is passed
  // over.
  CID const ids[] = {army->GetID(), other->GetID()};
  m_World.Run();
  int largest = 0;
  for (CID const& id : ids)
    if (auto* unit = dynamic_cast<CUnit*>(CReferenceObject::GetObjectFromID(id)))
      largest = std::max(largest, unit->GetNumSubUnits());
  // One subunit from the first army and two from the other make three, whichever of the two armies
  // survives.
  EXPECT_EQ(largest, 3) << "merge_units posted";
}

TEST_F(Agents, ANewArmyOfAComputerCountryGoesToItsKingOnlyWhileTheKingIsStarted)
{
  m_World.Hold("AABBAA");
  CAIWorld::State().StartAI();
  CQRVAI* opponent = CAIWorld::Country("AAA")->GetAI();
  ASSERT_NE(opponent, nullptr);
  // This is the king of the opponent that StartAI gave the country, not the fixture's m_King,
  // which plays no part here.
  CAIKing* king = opponent->GetKing();
  ASSERT_TRUE(king->IsStarted()) << "the opponent starts its king";
  CArmy* army = m_World.NewUnit<CArmy>("AAA", 1, 1);
  CAIRouter::NotifyArmyCreated(army);
  EXPECT_EQ(army->GetAgent(), king);
  EXPECT_TRUE(king->GetArmyList()->Contains(army));
  // Deleted, it leaves the king before the list hears of it.
  CAIWorld::State().DeleteUnit(army);
  EXPECT_TRUE(king->GetArmyList()->IsEmpty());
  // Once cleaned up, the king no longer counts as started, so the same notice leaves the next army
  // without an agent.
  king->Cleanup();
  CArmy* late = m_World.NewUnit<CArmy>("AAA", 1, 1);
  CAIRouter::NotifyArmyCreated(late);
  EXPECT_EQ(late->GetAgent(), nullptr);
}

TEST_F(Agents, PlansAreNamedByKindAndNestedPlansShareTheirRoot)
{
  CTestPlan* plan = Plan("p");
  // The kinds are chosen at the edges: 0 and 83 have names of their own, while 84 and -1 lie just
  // outside and must fall back to the undefined name instead of reading past the names.
  for (auto const& [kind, name] : {std::pair{83, "_CAI_TRADE_RIVAL_"}, std::pair{84, "_CAI_PLAN_UNDEFINED_"},
                                   std::pair{-1, "_CAI_PLAN_UNDEFINED_"}, std::pair{0, "_CAI_PLAN_GATHERARMIES_"},
                                   std::pair{12, "_CAI_PLAN_DEFEND_"}, std::pair{81, "_CAI_PLAN_AIR_AIRBORNE_ASSULT_"}})
  {
    plan->m_nKind = kind;
    EXPECT_EQ(plan->GetName().GetStdString(), name) << kind;
  }

  CTestPlan* inner = Plan("inner", plan);
  CTestPlan* innermost = Plan("innermost", inner);
  CTestAgent* peon = Agent("peon", innermost);
  // The chain is plan, inner, innermost, peon, and then this plan. The peon is a plain agent, so
  // the search for the root stops below it.
  CTestPlan* underPeon = Plan("under a peon", peon);
  EXPECT_EQ(innermost->GetRootPlan(), plan);
  EXPECT_EQ(underPeon->GetRootPlan(), underPeon) << "only a plan parent passes its root on";
  plan->SetValue(5.0f);
  // The nested plan's own 9 is ignored: its priority is its root's 5. Against the other root's 4
  // that compares as 1 one way round and 0 the other.
  innermost->SetValue(9.0f);
  EXPECT_EQ(innermost->GetPriority(), 5.0f);
  underPeon->SetValue(4.0f);
  EXPECT_EQ(innermost->Compare(*underPeon), 1.0f);
  EXPECT_EQ(underPeon->Compare(*innermost), 0.0f);

  CArmy* army = m_World.NewUnit<CArmy>("AAA", 1, 1);
  innermost->RejectUnit(*army);
  EXPECT_TRUE(plan->HasRejectedUnit(*army)) << "kept by the root";
  EXPECT_TRUE(army->GetRejectingAgents().Contains(plan));

  // A plan that requested nothing still asks the king to cancel its requests, once per kill.
  inner->Kill();
  EXPECT_EQ(m_King.m_nCancelledRequests, 1);
  // Only the killed plan is queued. The plan, the peon and the last plan below it are deleted as
  // part of its subtree.
  EXPECT_EQ(m_King.GetKillListSize(), 1);
  EXPECT_TRUE(plan->GetRejectedUnits().IsEmpty()) << "a nested plan clears its root's rejections";
  m_King.DeleteKilledAgents();
  EXPECT_EQ(plan->GetNumberOfChildren(), 0);
}

TEST_F(Agents, ACancelledChildCancelsTheStartedPlanAboveIt)
{
  CTestPlan* outer = Plan("outer");
  CTestPlan* plan = Plan("plan", outer);
  CTestAgent* child = Agent("child", plan);
  // Only the child is cancelled by hand. The cancellation climbs through both started plans, and
  // the outer one leaves the king's children and is queued, taking the rest with it.
  child->Cancel();
  EXPECT_TRUE(plan->IsCancelled());
  EXPECT_TRUE(outer->IsCancelled());
  EXPECT_TRUE(m_King.IsQueuedForDeletion(*outer));
  EXPECT_EQ(m_King.GetNumberOfChildren(), 0);
  m_King.DeleteKilledAgents();
}

// Outside a walk a leaving subscriber's entry goes at once (a peaceful world's war list is
// walked seldom); the order of the others and a second subscription of the same agent stay.
TEST_F(Agents, ASubscriberLeavingOutsideAWalkFreesItsEntryAtOnce)
{
  CTestAgent* a = Agent("A");
  CTestAgent* b = Agent("B");
  CTestAgent* c = Agent("C");
  for (CTestAgent* agent : {a, b, c, a})
    agent->Subscribe(CAIRouter::NOTIFY_WAR);
  // A is listed at both ends, and one call removes only its first entry. The order goes from A, B,
  // C, A to B, C, A.
  a->Unsubscribe(CAIRouter::NOTIFY_WAR);
  EXPECT_EQ(CAIRouter::GetListSize(CAIRouter::NOTIFY_WAR), 3);
  War();
  EXPECT_EQ(m_Journal, (CJournal{"B war", "C war", "A war"}));
  b->Kill();
  m_King.DeleteKilledAgents();
  EXPECT_EQ(CAIRouter::GetListSize(CAIRouter::NOTIFY_WAR), 2);
  m_Journal.clear();
  War();
  EXPECT_EQ(m_Journal, (CJournal{"C war", "A war"}));
}

namespace
{
std::string Names(CAIAgent const& parent)
{
  std::string names;
  // The children are read by index, so taken-out ones must not show up as holes. The cast is
  // unchecked: call this only for a parent whose children are all CTestAgent.
  for (int index = 0; index < parent.GetNumberOfChildren(); ++index)
    names += static_cast<CTestAgent const*>(parent.GetChild(index))->m_Name;
  return names;
}

// A king with the children a, b and c, each due the next day.
struct SDay
{
  // Declared before the king because his agents write to it, so it must outlive them.
  CJournal journal;
  CTestKing king{CAIWorld::Tag("AAA")};
  // These pointers do not own the agents. An entry stays after its agent has been cancelled and
  // deleted by the king's update, so use it only while that agent is known to live.
  std::map<char, CTestAgent*> agents;

  SDay()
  {
    for (char const name : {'a', 'b', 'c'})
      Make(name, king);
  }
  CTestAgent* Make(char name, CAIAgent& parent)
  {
    CTestAgent* agent = (new CTestAgent(king, std::string(1, name), journal))->Under(parent);
    // Due in one day: an agent made before the update ticks in it, and one made by another agent's
    // tick is still reached by the walk under way.
    agent->Tick(1);
    return agents[name] = agent;
  }
};
} // namespace

// One day's walk over the king's children while a tick changes the tree: the agents that tick,
// in order, and the children left. A child taken out during the walk is skipped and leaves the
// count at once; one added is reached the same day.
TEST_F(Agents, TheDaysWalkKeepsItsOrderWhateverATickDoesToTheTree)
{
  struct SCase
  {
    char const* name;
    char ticking;  // the agent whose tick acts
    std::function<void(SDay&)> action;
    CJournal ticks;
    std::string childrenAfter;
  };
  // The name is captured by value, because the returned action runs long after this call has
  // ended.
  auto cancel = [](char who) { return [who](SDay& day) { day.agents[who]->Cancel(); }; };
  std::vector<SCase> const cases = {
      {"a later sibling cancelled", 'a', cancel('b'), {"a tick", "c tick"}, "ac"},
      {"an agent cancels itself", 'b', cancel('b'), {"a tick", "b tick", "c tick"}, "ac"},
      {"an earlier sibling cancelled", 'c', cancel('a'), {"a tick", "b tick", "c tick"}, "bc"},
      {"two siblings cancelled", 'a',
       [](SDay& day) {
         // Cancelled from the back, so that the walk has to pass two holes in a row and then finds
         // the end of the children.
         day.agents['c']->Cancel();
         day.agents['b']->Cancel();
       },
       {"a tick"}, "a"},
      {"a sibling added", 'a', [](SDay& day) { day.Make('d', day.king); }, {"a tick", "b tick", "c tick", "d tick"}, "abcd"},
      {"a child added under the ticking agent", 'a', [](SDay& day) { day.Make('g', *day.agents['a']); },
       {"a tick", "g tick", "b tick", "c tick"}, "abc"},
      {"an earlier sibling taken out and listed again", 'b',
       [](SDay& day) {
         // By now a has ticked and its countdown is at zero. Listed again it stands behind c, and
         // only with the new countdown does it tick a second time the same day.
         day.king.RemoveAgent(*day.agents['a']);
         day.king.AddAgent(*day.agents['a']);
         day.agents['a']->Tick(1);
       },
       {"a tick", "b tick", "c tick", "a tick"}, "bca"},
      {"the children read by index with a hole", 'a',
       [](SDay& day) {
         // The walk is still going on when the children are read. Index 1 must already give c, and
         // index 2 must lie outside like -1.
         day.agents['b']->Cancel();
         day.journal.push_back(Names(day.king) + " " + std::to_string(day.king.GetNumberOfChildren()));
         bool const outside = day.king.GetChild(-1) == nullptr && day.king.GetChild(2) == nullptr;
         day.journal.push_back(outside ? "none outside" : "some outside");
       },
       {"a tick", "ac 2", "none outside", "c tick"}, "ac"},
      {"a grandchild cancels its parent", 'a',
       [](SDay& day) {
         CTestAgent* parent = day.agents['a'];
         // The new agent is reached right after a's own tick and then cancels the parent whose
         // children are being walked. The king's walk must still go on to b and c.
         day.Make('g', *parent)->m_Action = [parent] { parent->Cancel(); };
       },
       {"a tick", "g tick", "b tick", "c tick"}, "bc"},
  };
  int const alive = CAIAgent::GetAliveCount();
  for (SCase const& c : cases)
  {
    {
      // Each case gets its own king and agents in an inner scope, so that they are all gone before
      // the count of living agents is compared.
      SDay day;
      day.agents[c.ticking]->m_Action = [&] { c.action(day); };
      day.king.Update();
      EXPECT_EQ(day.journal, c.ticks) << c.name;
      EXPECT_EQ(Names(day.king), c.childrenAfter) << c.name;
      EXPECT_EQ(day.king.GetKillListSize(), 0) << c.name;
      day.journal.clear();
      // The second update shows that no countdown was left running and that nothing taken out the
      // day before is still reached.
      day.king.Update();
      EXPECT_TRUE(day.journal.empty()) << c.name << ": nothing due the next day";
    }
    EXPECT_EQ(CAIAgent::GetAliveCount(), alive) << c.name << ": every agent deleted with its king";
  }
}
