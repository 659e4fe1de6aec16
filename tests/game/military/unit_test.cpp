// Armies and navies: a fresh unit, leaders, armies on fleets, spent sub-units, the owner,
// unit lists with their weighted totals, the selection, and deletion by the game state.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "game/country/leader.h"
#include "game/military/forcesserial.h"
#include "game/state/qrvidler.h"
#include "tests/game/military/militaryworld.h"

namespace
{
class UnitTest : public ::testing::Test
{
protected:
  CMilitaryWorld m_World;
};

// A battle as a unit sees it: alive while the test holds it.
std::shared_ptr<CCombat> MakeBattle()
{
  return std::shared_ptr<CCombat>(static_cast<CCombat*>(nullptr), [](CCombat*) {});
}

class CSelectionIdler : public CQRVIdler
{
public:
  void Idle() override {}
  void InitInput(CMouse*, CKeyBoard*) override {}
  void RestoreDeviceObjects() override {}
  void FreeDeviceObjects() override {}
  CSession* GetSession() override { return nullptr; }
  void ShowInfoDialog(CString const&, CString const&, CString const&) override {}
};

// A selectable object of any kind that records its calls.
class CRecordingSelectable : public CSelectable
{
public:
  CRecordingSelectable(int type, std::vector<std::string>* calls, char const* name)
      : m_nType(type), m_pCalls(calls), m_Name(name)
  {
  }
  int GetType() const override { return m_nType; }
  bool IsSelectable() const override { return true; }
  CToolTip GetTooltip(CProvince*) override { return CToolTip(); }
  void OnSelect(CSelectionList*) override { m_pCalls->push_back("select " + m_Name); }
  void OnDeSelect() override { m_pCalls->push_back("deselect " + m_Name); }
  void PerformAction(CProvince*, bool) override { m_pCalls->push_back("action " + m_Name); }
  CString GetName() const override { return m_Name.c_str(); }

private:
  int m_nType;
  std::vector<std::string>* m_pCalls;
  std::string m_Name;
};
} // namespace

TEST_F(UnitTest, AFreshArmyStandsNowhereForNobody)
{
  CArmy army;
  EXPECT_EQ(army.GetName(), CString("NoNameDefined"));
  EXPECT_EQ(army.GetCountry(), CCountryTag());
  EXPECT_FALSE(army.HasLeader());
  EXPECT_EQ(army.GetLeader(), CNullLeader::GetNullLeader());
  EXPECT_TRUE(army.GetPath().IsEmpty());
  EXPECT_EQ(army.GetMovementProgress(), CFixedPoint(0));
  EXPECT_FALSE(army.IsMoving() || army.InCombat() || army.InSiege() || army.IsLoaded());
  EXPECT_EQ(army.GetType(), 0);
  EXPECT_EQ(CNavy().GetType(), 1);
  EXPECT_EQ(army.GetAverageMorale(), CFixedPoint(0)) << "no sub-units";
}

TEST_F(UnitTest, LeadersLeadOneUnitOfTheirKind)
{
  CArmy* first = m_World.NewUnit<CArmy>("AAA", 1, SUBUNIT_INFANTRY, 1);
  CArmy* second = m_World.NewUnit<CArmy>("AAA", 1, SUBUNIT_INFANTRY, 1);
  CLeader general, admiral;
  admiral.SetType(LEADER_ADMIRAL);
  EXPECT_FALSE(first->CanSetLeader(&admiral));
  EXPECT_TRUE(first->CanSetLeader(&general));
  first->SetLeader(&general);
  EXPECT_EQ(general.GetUnit(), first);
  EXPECT_TRUE(first->CanSetLeader(&general)) << "the leader it has";
  EXPECT_FALSE(second->CanSetLeader(&general)) << "a leader of another army";
  second->SetLeader(&general);  // callers ask first; the leader moves all the same
  EXPECT_FALSE(first->HasLeader());
  EXPECT_EQ(general.GetUnit(), second);
  second->SetLeader(nullptr);
  EXPECT_EQ(general.GetUnit(), nullptr);
}


// Each row starts from a leader or none and sets another, none, or the null leader itself: the
// unit ends with the leader set (the null one for none), which leads it, and the one it had lets
// go of it, whichever way the call goes.
TEST_F(UnitTest, SettingALeaderOrNoneLeavesOnlyTheNewLeaderBoundToTheUnit)
{
  CArmy* army = m_World.NewUnit<CArmy>("AAA", 1, SUBUNIT_INFANTRY, 1);
  CLeader first, second;
  CLeader* const none = CNullLeader::GetNullLeader();
  struct SCase
  {
    CLeader* before;
    CLeader* set;
  };
  for (SCase const& row : {SCase{none, nullptr}, SCase{none, none}, SCase{none, &first}, SCase{&first, nullptr},
                           SCase{&first, none}, SCase{&first, &second}, SCase{&first, &first}})
  {
    army->SetLeader(row.before);
    ASSERT_EQ(army->GetLeader(), row.before);
    army->SetLeader(row.set);
    CLeader const* const expected = row.set != nullptr ? row.set : none;
    SCOPED_TRACE(testing::Message() << "from " << (row.before == none ? "none" : "a leader") << " to "
                                    << (row.set == nullptr ? "null" : row.set == none ? "none" : "a leader"));
    EXPECT_EQ(army->GetLeader(), expected);
    EXPECT_EQ(army->HasLeader(), expected != none);
    EXPECT_EQ(first.GetUnit(), expected == &first ? army : nullptr);
    EXPECT_EQ(second.GetUnit(), expected == &second ? army : nullptr);
    army->SetLeader(nullptr);
  }
}
TEST_F(UnitTest, AFleetTakesArmiesOfItsOwnerUpToItsTransportCapacity)
{
  CNavy* fleet = m_World.NewUnit<CNavy>("AAA", 7, SUBUNIT_TRANSPORT, 10);
  CArmy* aboard = m_World.NewUnit<CArmy>("AAA", 7, SUBUNIT_INFANTRY, 6);
  CArmy* four = m_World.NewUnit<CArmy>("AAA", 1, SUBUNIT_INFANTRY, 4);
  CArmy* five = m_World.NewUnit<CArmy>("AAA", 1, SUBUNIT_INFANTRY, 5);
  CArmy* foreign = m_World.NewUnit<CArmy>("BBB", 4, SUBUNIT_INFANTRY, 1);
  EXPECT_EQ(fleet->GetTPC(), 10);
  fleet->Load(aboard);
  EXPECT_TRUE(aboard->IsLoaded());
  EXPECT_EQ(fleet->GetUsedTPC(), 6);
  EXPECT_TRUE(fleet->CanLoad(four));
  EXPECT_FALSE(fleet->CanLoad(five));
  EXPECT_FALSE(fleet->CanLoad(foreign));
  std::shared_ptr<CCombat> battle = MakeBattle();
  fleet->SetCombat(battle);
  EXPECT_TRUE(fleet->InCombat());
  EXPECT_FALSE(fleet->CanLoad(four)) << "not while it fights";
  battle.reset();
  EXPECT_FALSE(fleet->InCombat()) << "the battle is over once nobody holds it";

  // The armies on board go where the fleet goes; in port they land.
  fleet->SetLocation(m_World.Province(8));
  EXPECT_EQ(aboard->GetLocation(), m_World.Province(8));
  EXPECT_TRUE(aboard->IsLoaded());
  fleet->SetLocation(m_World.Province(2));
  EXPECT_EQ(aboard->GetLocation(), m_World.Province(2));
  EXPECT_FALSE(aboard->IsLoaded());
  EXPECT_FALSE(fleet->HasTroopsOn());
}

TEST_F(UnitTest, SpentSubUnitsGoExceptAnArmysDuringABattle)
{
  CArmy* army = m_World.NewUnit<CArmy>("AAA", 1, SUBUNIT_INFANTRY, 3);
  CNavy* fleet = m_World.NewUnit<CNavy>("AAA", 7, SUBUNIT_BIG_SHIP, 3);
  for (CUnit* unit : {static_cast<CUnit*>(army), static_cast<CUnit*>(fleet)})
  {
    unit->GetSubUnits().GetHeadData()->SetStrength(CFixedPoint(0));
    unit->GetSubUnits().GetTailData()->SetStrength(CFixedPoint::FromRaw(1));  // just able to fight
  }
  army->DeleteEmptySubUnits(true);
  fleet->DeleteEmptySubUnits(true);
  EXPECT_EQ(army->GetNumSubUnits(), 3);
  EXPECT_EQ(fleet->GetNumSubUnits(), 2);
  army->DeleteEmptySubUnits(false);
  EXPECT_EQ(army->GetNumSubUnits(), 2);
}

TEST_F(UnitTest, TheOwnerPassesToTheSubUnitsAndOnlyRealCountriesAreExiled)
{
  CArmy* army = m_World.NewUnit<CArmy>("AAA", 1, SUBUNIT_INFANTRY, 2);
  EXPECT_EQ(army->GetSubUnits().GetHeadData()->GetCountry(), CMilitaryWorld::Tag("AAA"));
  EXPECT_EQ(army->GetSubUnits().GetHeadData()->GetUnit(), army);
  army->SetExiled(true);
  EXPECT_TRUE(army->IsExiled());
  army->SetCountry(CMilitaryWorld::Tag("REB"));
  EXPECT_EQ(army->GetSubUnits().GetTailData()->GetCountry(), CMilitaryWorld::Tag("REB"));
  army->SetExiled(true);
  EXPECT_FALSE(army->IsExiled());
}

TEST_F(UnitTest, ListTotalsWeighUnitsBySizeAndTruncateEnemyStrengths)
{
  CArmy* one = m_World.NewUnit<CArmy>("AAA", 1, SUBUNIT_INFANTRY, 1);
  CArmy* three = m_World.NewUnit<CArmy>("AAA", 2, SUBUNIT_CAVALRY, 3);
  for (CSubUnit* subUnit : three->GetSubUnits())
    subUnit->SetMorale(CFixedPoint(2));
  CUnitList list;
  EXPECT_EQ(list.GetAverageMorale(), CFixedPoint(0));
  EXPECT_FALSE(list.IsValidOpponent(one)) << "an empty list accepts no opponent";
  list.Append(one);
  list.Append(three);
  EXPECT_EQ(list.GetAverageMorale(), CFixedPoint(1.75f));
  EXPECT_EQ(list.GetTotalSize(), 4);
  EXPECT_EQ(list.GetCount(SUBUNIT_CAVALRY), 3);
  EXPECT_EQ(list.GetTotal(SUBUNIT_CAVALRY), CFixedPoint(3));
  EXPECT_EQ(list.GetTotalNumOfRegiments(), 4);

  CArmy* big = m_World.NewUnit<CArmy>("REB", 4, SUBUNIT_INFANTRY, 3);
  CArmy* small = m_World.NewUnit<CArmy>("REB", 4, SUBUNIT_INFANTRY, 2);
  big->GetSubUnits().GetTailData()->SetStrength(CFixedPoint(0.6f));
  small->GetSubUnits().GetTailData()->SetStrength(CFixedPoint(0.7f));
  CUnitList rebels;
  rebels.Append(big);
  rebels.Append(small);
  rebels.Append(one);
  EXPECT_EQ(rebels.GetEnemyUnitSize(CMilitaryWorld::Tag("AAA")), 3) << "2.6 and 1.7 count 2 and 1";
  EXPECT_EQ(rebels.GetEnemyPower(CMilitaryWorld::Tag("AAA")), 5);
}

TEST_F(UnitTest, TheSelectionKeepsOneKindAndDeselectsInOrder)
{
  std::vector<std::string> calls;
  CRecordingSelectable first(CSelectable::SELECTABLE_ARMY, &calls, "first");
  CRecordingSelectable second(CSelectable::SELECTABLE_ARMY, &calls, "second");
  CRecordingSelectable province(CSelectable::SELECTABLE_PROVINCE, &calls, "province");
  CSelectionList selection;
  EXPECT_TRUE(selection.CanSelect(&province));
  selection.Select(&first);
  EXPECT_TRUE(first.IsSelected());
  EXPECT_FALSE(selection.CanSelect(&first)) << "already selected";
  EXPECT_FALSE(selection.CanSelect(&province));
  EXPECT_TRUE(selection.CanSelect(&second));
  selection.Select(&second);
  selection.PerformAction(nullptr, false);
  selection.DeselectAll();
  EXPECT_FALSE(first.IsSelected() || second.IsSelected());
  EXPECT_EQ(calls, (std::vector<std::string>{"select first", "select second", "action first", "action second",
                                             "deselect first", "deselect second"}));

  // The idler's selection takes only the player's own units.
  CSelectionIdler idler;
  CMilitaryWorld::State().SetPlayer(CMilitaryWorld::Tag("AAA"));
  CArmy* mine = m_World.NewUnit<CArmy>("AAA", 1, SUBUNIT_INFANTRY, 1);
  CArmy* theirs = m_World.NewUnit<CArmy>("BBB", 4, SUBUNIT_INFANTRY, 1);
  mine->SetGraphicsOwner(&idler);
  theirs->SetGraphicsOwner(&idler);
  idler.Select(theirs);
  idler.Select(mine);
  EXPECT_EQ(idler.GetSelection().GetSize(), 1);
  EXPECT_TRUE(mine->IsSelected());
  idler.DeselectAll();
  EXPECT_TRUE(idler.GetSelection().IsEmpty());
  CMilitaryWorld::State().SetPlayer(CCountryTag());
}

TEST_F(UnitTest, DeletingAFleetDeletesItsArmiesAndAQueuedUnitGoesOnce)
{
  CCurrentGameState& state = CMilitaryWorld::State();
  CCountry* country = CMilitaryWorld::Country("AAA");
  CNavy* fleet = m_World.NewUnit<CNavy>("AAA", 7, SUBUNIT_TRANSPORT, 4);
  CArmy* first = m_World.NewUnit<CArmy>("AAA", 7, SUBUNIT_INFANTRY, 2);
  CArmy* second = m_World.NewUnit<CArmy>("AAA", 7, SUBUNIT_INFANTRY, 2);
  CArmy* ashore = m_World.NewUnit<CArmy>("AAA", 1, SUBUNIT_INFANTRY, 1);
  fleet->Load(first);
  fleet->Load(second);
  CLeader admiral;
  admiral.SetType(LEADER_ADMIRAL);
  fleet->SetLeader(&admiral);
  CID const ids[] = {fleet->GetID(), first->GetID(), second->GetID()};
  ASSERT_EQ(country->GetUnits()->GetSize(), 4);
  state.DeleteUnit(fleet);
  EXPECT_EQ(country->GetUnits()->GetSize(), 1);
  for (CID const& id : ids)
    EXPECT_EQ(CReferenceObject::GetObjectFromID(id), nullptr);
  EXPECT_EQ(m_World.Province(7)->GetUnits().GetSize(), 0);
  EXPECT_EQ(admiral.GetUnit(), nullptr) << "the leader is free again";

  CID const ashoreId = ashore->GetID();
  state.DeleteUnitNextUpdate(ashore);
  state.DeleteUnitNextUpdate(ashore);
  EXPECT_EQ(country->GetUnits()->GetSize(), 1) << "not before the day's passes end";
  state.DeleteQueuedUnits();
  EXPECT_EQ(country->GetUnits()->GetSize(), 0);
  EXPECT_EQ(CReferenceObject::GetObjectFromID(ashoreId), nullptr);
  EXPECT_EQ(state.GetUnitsToDeleteCount(), 0);
  EXPECT_TRUE(m_World.Province(1)->GetUnits().IsEmpty());
}

namespace
{
// What the opponent sees of some armies: each one's counted sub-units by their place in the
// armies' starting order, and the army each sub-unit names (a, b, c or -).
std::string DescribeView(std::vector<CArmy*> const& armies, std::vector<CSubUnit*> const& all)
{
  std::string text;
  for (std::size_t i = 0; i < armies.size(); ++i)
  {
    text += std::string(i == 0 ? "" : " ") + static_cast<char>('a' + i) + ":";
    for (CSubUnit const* subUnit : armies[i]->GetAISubUnits())
      text += std::to_string(std::find(all.begin(), all.end(), subUnit) - all.begin()) + ",";
    text += "#" + std::to_string(armies[i]->GetNumAISubUnits());
  }
  text += " named:";
  for (CSubUnit const* subUnit : all)
  {
    auto const at = std::find(armies.begin(), armies.end(), subUnit->GetAIUnit());
    text += at == armies.end() ? '-' : static_cast<char>('a' + (at - armies.begin()));
  }
  return text;
}

// Three armies of 3, 2 and 1 regiments, their regiments in that order, and with `eager` a
// sub-unit counted in an army of no country, which makes every count copy, as counts always did.
struct SThreeArmies
{
  SThreeArmies(CMilitaryWorld& world, bool eager)
      : armies{world.NewUnit<CArmy>("AAA", 1, SUBUNIT_INFANTRY, 3), world.NewUnit<CArmy>("AAA", 1, SUBUNIT_INFANTRY, 2),
               world.NewUnit<CArmy>("AAA", 1, SUBUNIT_INFANTRY, 1)},
        loose(CMilitaryWorld::NewSubUnit(SUBUNIT_INFANTRY, world.Province(1)))
  {
    for (CArmy* army : armies)
      for (CSubUnit* subUnit : army->GetSubUnits())
        all.push_back(subUnit);
    if (eager)
      anchor.AddAISubUnit(loose);
  }
  ~SThreeArmies() { delete loose; }
  SThreeArmies(SThreeArmies const&) = delete;
  SThreeArmies& operator=(SThreeArmies const&) = delete;

  std::vector<CArmy*> armies;
  std::vector<CSubUnit*> all;
  CArmy anchor;
  CSubUnit* loose;
};

// The opponent's day on three armies: counted, the real armies changed under the count, a
// regiment moved by the opponent, cleared, and a second day. With `eager` a sub-unit counted
// elsewhere makes every count copy, as counts always did; otherwise they share their army's list.
std::vector<std::string> OpponentsDay(CMilitaryWorld& world, bool eager)
{
  SThreeArmies three(world, eager);
  std::vector<CArmy*> const& armies = three.armies;
  std::vector<CSubUnit*> const& all = three.all;
  CArmy* a = armies[0];
  CArmy* b = armies[1];
  CArmy* c = armies[2];
  std::vector<std::string> views;
  for (CArmy* army : armies)
    army->SetAICounts();
  EXPECT_EQ(c->IsAIViewShared(), !eager);
  views.push_back(DescribeView(armies, all));
  // The real armies change: the count keeps what it started with.
  b->RemoveSubUnit(all[4]);
  a->AddSubUnit(all[4]);
  views.push_back(DescribeView(armies, all));
  // The opponent moves c's regiment into b's count.
  CSubUnit* planned = all[5];
  if (CUnit* from = planned->GetAIUnit())
    from->RemoveAISubUnit(planned);
  b->AddAISubUnit(planned);
  views.push_back(DescribeView(armies, all));
  for (CArmy* army : armies)
    army->ClearAICounts();
  views.push_back(DescribeView(armies, all));
  three.anchor.ClearAICounts();
  // A second day counts afresh.
  a->SetAICounts();
  views.push_back(DescribeView(armies, all));
  a->ClearAICounts();
  return views;
}
} // namespace

TEST_F(UnitTest, TheOpponentsCountIsTheSameWhetherShownOnTheArmysListOrCopied)
{
  int const links = CSubUnit::CountAILinks();
  std::vector<std::string> const copied = OpponentsDay(m_World, true);
  EXPECT_EQ(CSubUnit::CountAILinks(), links) << "every link undone";
  std::vector<std::string> const shared = OpponentsDay(m_World, false);
  EXPECT_EQ(CSubUnit::CountAILinks(), links);
  EXPECT_EQ(shared, copied);
  std::vector<std::string> const expected = {
      "a:0,1,2,#3 b:3,4,#2 c:5,#1 named:aaabbc",
      "a:0,1,2,#3 b:3,4,#2 c:5,#1 named:aaabbc", // the count is the one taken at its start
      "a:0,1,2,#3 b:3,4,5,#3 c:#0 named:aaabbb", // the move is the opponent's own
      "a:#0 b:#0 c:#0 named:------",
      "a:0,1,2,4,#4 b:#0 c:#0 named:aaa-a-",     // a now holds four of them
  };
  EXPECT_EQ(copied, expected);
}

// An army's access where its own country controls the province is the country's access, as
// elsewhere: in peace and war, at home, in the other side's land and in land it holds there;
// an undiscovered province of its own stays closed without an explorer, whom it alone opens to.
TEST_F(UnitTest, AnArmysAccessIsItsCountrysAccessInEveryDiscoveredProvinceItsCountryControls)
{
  CArmy* army = m_World.NewUnit<CArmy>("AAA", 1, SUBUNIT_INFANTRY, 1);
  CCountry* country = CMilitaryWorld::Country("AAA");
  CLeader explorer;
  explorer.SetType(LEADER_EXPLORER);
  auto const checkAll = [&](char const* situation)
  {
    SCOPED_TRACE(situation);
    for (int id = 1; id <= 6; ++id)
    {
      SCOPED_TRACE(id);
      EXPECT_EQ(army->HaveAccess(m_World.Province(id)), country->HaveAccess(m_World.Province(id)));
    }
  };
  checkAll("peace");
  army->SetLeader(&explorer);
  checkAll("peace, led by an explorer");
  army->SetLeader(nullptr);
  m_World.Province(5)->SetController(CMilitaryWorld::Tag("AAA"), CMilitaryWorld::State().GetDate(), false);
  checkAll("peace, the other's province held");
  m_World.StartWar("AAA", "BBB");
  m_World.Province(2)->SetController(CMilitaryWorld::Tag("BBB"), CMilitaryWorld::State().GetDate(), false);
  checkAll("war, provinces held by either side");

  CProvince* home = m_World.Province(3);
  home->SetDiscoveredBy(CMilitaryWorld::Tag("AAA"), false);
  EXPECT_TRUE(country->HaveAccess(home));
  EXPECT_FALSE(army->HaveAccess(home));
  army->SetLeader(&explorer);
  EXPECT_TRUE(army->HaveAccess(home));
  army->SetLeader(nullptr);
}

namespace
{
// Every sub-unit of the armies in list order and, after a bar, each army's view.
std::string DescribeArmies(std::vector<CArmy*> const& armies, std::vector<CSubUnit*> const& all)
{
  auto const indexOf = [&all](CSubUnit const* subUnit)
  { return std::to_string(std::find(all.begin(), all.end(), subUnit) - all.begin()); };
  std::string text;
  for (CArmy const* army : armies)
  {
    text += "[";
    for (CSubUnit const* subUnit : army->GetSubUnits())
      text += indexOf(subUnit) + (subUnit->GetUnit() == army ? "," : "?,");
    text += "|";
    for (CSubUnit const* subUnit : army->GetAISubUnits())
      text += indexOf(subUnit) + (subUnit->GetAIUnit() == army ? "," : "?,");
    text += "]";
  }
  return text + " links " + std::to_string(CSubUnit::CountAILinks());
}

// Moves between three armies, counted by the opponent (with a copy forced or left shared) or
// not, either by RemoveSubUnit and AddSubUnit or by TakeSubUnit; what the armies hold after each.
std::vector<std::string> MovesBetweenArmies(CMilitaryWorld& world, bool counted, bool eager, bool take)
{
  SThreeArmies three(world, eager);
  std::vector<CArmy*> const& armies = three.armies;
  std::vector<CSubUnit*> const& all = three.all;
  if (counted)
    for (CArmy* army : armies)
      army->SetAICounts();
  int const country = armies.front()->GetCountry().GetIndex();
  // Moved on here, the serial stands at the last one handed out: how far it moves below
  // counts the moves of every country's serial from now on, whatever the armies' raising did.
  CForcesSerial::Advance(country);
  uint64_t const serial = CForcesSerial::Get(country);
  struct SMove
  {
    int from;
    int subUnit;
    int to;
  };
  // Heads, a middle and a tail, into a unit that was empty, and one that stays where it was.
  SMove const moves[] = {{0, 0, 1}, {0, 2, 2}, {1, 4, 2}, {2, 5, 0}, {0, 1, 0}, {1, 3, 2}, {1, 0, 2}};
  std::vector<std::string> states;
  for (SMove const& move : moves)
  {
    CArmy* from = armies[static_cast<size_t>(move.from)];
    CArmy* to = armies[static_cast<size_t>(move.to)];
    CSubUnit* subUnit = all[static_cast<size_t>(move.subUnit)];
    if (take)
      to->TakeSubUnit(*from, subUnit);
    else
    {
      from->RemoveSubUnit(subUnit);
      to->AddSubUnit(subUnit);
    }
    states.push_back(DescribeArmies(armies, all));
  }
  states.push_back("serial +" + std::to_string(CForcesSerial::Get(country) - serial));
  for (CArmy* army : armies)
    army->ClearAICounts();
  three.anchor.ClearAICounts();
  states.push_back(DescribeArmies(armies, all));
  return states;
}
} // namespace

// Taking a sub-unit leaves the armies, the opponent's views and the links as the two calls do.
TEST_F(UnitTest, TakingASubUnitIsRemovingItAndAddingIt)
{
  for (bool const counted : {false, true})
    for (bool const eager : {false, true})
    {
      SCOPED_TRACE(testing::Message() << (counted ? "counted" : "not counted") << (eager ? ", copied" : ""));
      std::vector<std::string> const twoCalls = MovesBetweenArmies(m_World, counted, eager, false);
      EXPECT_EQ(MovesBetweenArmies(m_World, counted, eager, true), twoCalls);
      if (counted && !eager)
      {
        EXPECT_EQ(twoCalls.front(), "[1,2,|0,1,2,][3,4,0,|3,4,][5,|5,] links 5") << "the first move copies both";
      }
    }
}

namespace
{
// Pours between three armies, counted by the opponent (with a copy forced or left shared) or
// not, either sub-unit by sub-unit from the giver's head or all at once; after each, what the
// armies hold, each sub-unit's country and type, and how far the forces serial moved.
std::vector<std::string> PoursBetweenArmies(CMilitaryWorld& world, bool counted, bool eager, bool atOnce)
{
  SThreeArmies three(world, eager);
  std::vector<CArmy*> const& armies = three.armies;
  std::vector<CSubUnit*> const& all = three.all;
  CArmy* other = world.NewUnit<CArmy>("BBB", 2, SUBUNIT_INFANTRY, 2);
  std::vector<CArmy*> const everyArmy = {armies[0], armies[1], armies[2], other};
  std::vector<CSubUnit*> everySubUnit = all;
  for (CSubUnit* subUnit : other->GetSubUnits())
    everySubUnit.push_back(subUnit);
  if (counted)
    for (CArmy* army : everyArmy)
      army->SetAICounts();
  int const country = armies.front()->GetCountry().GetIndex();
  // Moved on here, the serial stands at the last one handed out: how far it moves below
  // counts the moves of every country's serial from now on, whatever the armies' raising did.
  CForcesSerial::Advance(country);
  uint64_t const serial = CForcesSerial::Get(country);
  // Into an army that holds some, into an emptied one, from an emptied one, from another
  // country's army, and everything back into the first.
  std::pair<int, int> const pours[] = {{1, 0}, {2, 1}, {1, 0}, {1, 2}, {3, 2}, {0, 2}, {2, 0}};
  std::vector<std::string> states;
  for (auto const& [from, to] : pours)
  {
    // The armies counted in their countries' kept sums, so that a pour must drop their own
    // sums, and move the serial where it changes a country's total.
    for (CArmy* army : everyArmy)
      if (CCountry* owner = army->GetCountry().GetCountry())
        owner->GetForces();
    if (states.empty())
      all[3]->SetSubUnitType(nullptr);
    CArmy* giver = everyArmy[static_cast<size_t>(from)];
    CArmy* taker = everyArmy[static_cast<size_t>(to)];
    if (atOnce)
      taker->TakeAllSubUnits(*giver);
    else
      while (!giver->IsEmpty())
        taker->TakeSubUnit(*giver, giver->GetHeadData());
    std::string state = DescribeArmies(everyArmy, everySubUnit) + " owners ";
    for (CSubUnit const* subUnit : everySubUnit)
      state += std::to_string(subUnit->GetCountry().GetIndex()) + (subUnit->GetSubUnitType() != nullptr ? "," : "?,");
    states.push_back(state + " serial +" + std::to_string(CForcesSerial::Get(country) - serial));
  }
  for (CArmy* army : everyArmy)
    army->ClearAICounts();
  three.anchor.ClearAICounts();
  states.push_back(DescribeArmies(everyArmy, everySubUnit));
  CMilitaryWorld::State().DeleteUnit(other);
  return states;
}
} // namespace

// Pouring a whole army leaves the armies, the views, the links, the owners and the serial as
// taking its sub-units one by one from its head does.
TEST_F(UnitTest, PouringAnArmyIsTakingEachSubUnitFromItsHead)
{
  for (bool const counted : {false, true})
    for (bool const eager : {false, true})
    {
      SCOPED_TRACE(testing::Message() << (counted ? "counted" : "not counted") << (eager ? ", copied" : ""));
      std::vector<std::string> const oneByOne = PoursBetweenArmies(m_World, counted, eager, false);
      EXPECT_EQ(PoursBetweenArmies(m_World, counted, eager, true), oneByOne);
    }
  CArmy* army = m_World.NewUnit<CArmy>("AAA", 1, SUBUNIT_INFANTRY, 2);
  auto const heldBy = [](CArmy const& unit)
  {
    std::vector<CSubUnit*> held;
    for (CSubUnit* subUnit : unit.GetSubUnits())
      held.push_back(subUnit);
    return held;
  };
  std::vector<CSubUnit*> const held = heldBy(*army);
  army->TakeAllSubUnits(*army);
  EXPECT_EQ(heldBy(*army), held) << "poured into itself";
}

// Views copied and cleared day after day, of armies that grow and shrink between the days,
// each hold just their army's sub-units: the kept nodes bring nothing of an earlier day.
TEST_F(UnitTest, EachDaysCopiedViewsHoldOnlyThatDaysSubUnits)
{
  int const links = CSubUnit::CountAILinks();
  std::vector<CArmy*> const armies = {m_World.NewUnit<CArmy>("AAA", 1, SUBUNIT_INFANTRY, 4),
                                      m_World.NewUnit<CArmy>("AAA", 1, SUBUNIT_INFANTRY, 1)};
  CArmy anchor;
  CSubUnit* loose = CMilitaryWorld::NewSubUnit(SUBUNIT_INFANTRY, m_World.Province(1));
  anchor.AddAISubUnit(loose);
  // Per day: regiments given from the first army to the second, then regiments raised in it.
  struct SDay
  {
    int given;
    int raised;
  };
  SDay const days[] = {{0, 0}, {3, 0}, {0, 5}, {2, 0}, {0, 0}};
  for (SDay const& day : days)
  {
    SCOPED_TRACE(testing::Message() << "given " << day.given << ", raised " << day.raised);
    for (int i = 0; i < day.given; ++i)
    {
      CSubUnit* given = armies[0]->GetSubUnits().GetHeadData();
      armies[0]->RemoveSubUnit(given);
      armies[1]->AddSubUnit(given);
    }
    for (int i = 0; i < day.raised; ++i)
      armies[0]->AddSubUnit(CMilitaryWorld::NewSubUnit(SUBUNIT_INFANTRY, m_World.Province(1)));
    for (CArmy* army : armies)
      army->SetAICounts();
    for (CArmy* army : armies)
    {
      ASSERT_FALSE(army->IsAIViewShared());
      std::vector<CSubUnit*> own;
      std::vector<CSubUnit*> view;
      for (CSubUnit* subUnit : army->GetSubUnits())
        own.push_back(subUnit);
      for (CSubUnit* subUnit : army->GetAISubUnits())
        view.push_back(subUnit);
      EXPECT_EQ(view, own);
      for (CSubUnit const* subUnit : view)
        EXPECT_EQ(subUnit->GetAIUnit(), army);
    }
    for (CArmy* army : armies)
      army->ClearAICounts();
    for (CArmy* army : armies)
      EXPECT_EQ(army->GetNumAISubUnits(), 0);
  }
  anchor.ClearAICounts();
  delete loose;
  EXPECT_EQ(CSubUnit::CountAILinks(), links);
}

namespace
{
// The strength and the transport capacity summed afresh.
std::pair<CFixedPoint, int> SumOfTotals(CUnit const& unit)
{
  std::pair<CFixedPoint, int> sum;
  for (CSubUnit const* subUnit : unit.GetSubUnits())
  {
    sum.first += subUnit->GetStrength();
    sum.second += subUnit->GetTPC();
  }
  return sum;
}
} // namespace

// The kept total strength and transport capacity of each army, read after every change to its
// sub-units: a changed strength or type, a day's damage, sub-units taken from either end,
// moved, spent, deleted and added.
TEST_F(UnitTest, TheTotalsFollowEveryChangeOfTheSubUnits)
{
  SThreeArmies three(m_World, false);
  std::vector<CArmy*> const& armies = three.armies;
  std::vector<CSubUnit*> const& all = three.all;
  CArmy* a = armies[0];
  CArmy* b = armies[1];
  CArmy* c = armies[2];
  struct SChange
  {
    char const* what;
    std::function<void()> apply;
  };
  SChange const changes[] = {
      {"a strength set", [&all] { all[1]->SetStrength(CFixedPoint::FromRaw(400)); }},
      {"the same strength again", [&all] { all[1]->SetStrength(CFixedPoint::FromRaw(400)); }},
      {"a day's damage",
       [&all] {
         all[3]->TakeDamage(CFixedPoint::FromRaw(250), CFixedPoint());
         all[3]->ApplyDamage();
       }},
      {"the tail taken", [a, b, &all] { b->TakeSubUnit(*a, all[2]); }},
      {"the head taken", [a, c, &all] { c->TakeSubUnit(*a, all[0]); }},
      {"a middle one taken", [b, c, &all] { c->TakeSubUnit(*b, all[4]); }},
      {"removed and added",
       [b, c, &all] {
         b->RemoveSubUnit(all[2]);
         c->AddSubUnit(all[2]);
       }},
      {"a moved one's strength", [&all] { all[0]->SetStrength(CFixedPoint::FromRaw(10)); }},
      {"a spent one deleted",
       [c, &all] {
         all[5]->SetStrength(CFixedPoint());
         c->DeleteEmptySubUnits(false);
       }},
      {"a new one", [this, a] { a->AddSubUnit(CMilitaryWorld::NewSubUnit(SUBUNIT_INFANTRY, m_World.Province(1))); }},
      {"a new transport",
       [this, a] { a->AddSubUnit(CMilitaryWorld::NewSubUnit(SUBUNIT_TRANSPORT, m_World.Province(1))); }},
      {"a type changed", [&all] { all[4]->SetSubUnitType(CMilitaryWorld::Type(SUBUNIT_TRANSPORT)); }},
  };
  auto const kept = [](CArmy const& army) { return std::make_pair(army.GetTotalStrength(), army.GetTPC()); };
  for (SChange const& change : changes)
  {
    for (CArmy const* army : armies)
      EXPECT_EQ(kept(*army), SumOfTotals(*army)) << "before " << change.what;
    change.apply();
    for (CArmy const* army : armies)
      EXPECT_EQ(kept(*army), SumOfTotals(*army)) << change.what;
  }
  EXPECT_EQ(c->GetTotalStrength(), CFixedPoint::FromRaw(2010)) << "one at 0.01 and two whole";
  EXPECT_EQ(c->GetTPC(), 1) << "the changed one";
  EXPECT_EQ(a->GetTPC(), 1) << "the new transport";
  c->TakeAllSubUnits(*a);
  for (CArmy const* army : {a, c})
    EXPECT_EQ(kept(*army), SumOfTotals(*army)) << "all poured";
  EXPECT_EQ(c->GetTPC(), 2) << "the two transports together";
}
