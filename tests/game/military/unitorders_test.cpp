// The unit orders on the sample map (land 1 to 6: 1 - 2, 1 - 6, 2 - 4 by sea through 7,
// 4 - 5, 5 - 6; seas 7 and 8; AAA owns 1 to 3, BBB 4 to 6): each order's checks against
// what a peer may send, the routes of move orders, the reorganisation orders, leaders and the
// deletion of units. Nothing here draws.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <tuple>
#include <typeinfo>
#include <vector>

#include "engine/foundation/keywords.h"
#include "engine/foundation/associativearray.h"
#include "engine/foundation/file.h"
#include "engine/foundation/reader.h"
#include "engine/foundation/ref.h"
#include "engine/foundation/textlexer.h"
#include "engine/foundation/writer.h"
#include "engine/frame/version.h"
#include "engine/session/commandfactory.h"
#include "engine/session/enetinit.h"
#include "engine/session/server.h"
#include "game/ai/aiking.h"
#include "game/country/leader.h"
#include "game/map/province.h"
#include "game/military/combat.h"
#include "game/military/organisationorders.h"
#include "game/military/subunit.h"
#include "game/military/unitorders.h"
#include "game/state/airouter.h"
#include "game/state/commandinit.h"
#include "game/state/gamecommand.h"
#include "game/state/leaderorders.h"
#include "tests/engine/session/netplay.h"
#include "tests/game/military/militaryworld.h"

namespace
{
// An agent listening to the unit notices the orders send, counting each kind.
class CUnitNoticeCounter : public CAIKing
{
public:
  CUnitNoticeCounter() : CAIKing(CCountryTag())
  {
    for (CAIRouter::ENotification type : {CAIRouter::NOTIFY_ARMY_CREATED, CAIRouter::NOTIFY_FLEET_CREATED,
                                          CAIRouter::NOTIFY_ARMY_DELETED, CAIRouter::NOTIFY_FLEET_DELETED})
      Subscribe(type);
  }
  void NotifyArmyCreated(CArmy&) override { ++m_nArmiesCreated; }
  void NotifyFleetCreated(CNavy&) override { ++m_nFleetsCreated; }
  void NotifyArmyDeleted(CArmy&) override { ++m_nArmiesDeleted; }
  void NotifyFleetDeleted(CNavy&) override { ++m_nFleetsDeleted; }
  void Reset() { m_nArmiesCreated = m_nFleetsCreated = m_nArmiesDeleted = m_nFleetsDeleted = 0; }

  int m_nArmiesCreated = 0;
  int m_nFleetsCreated = 0;
  int m_nArmiesDeleted = 0;
  int m_nFleetsDeleted = 0;
};

class UnitOrders : public ::testing::Test
{
protected:
  UnitOrders()
  {
    if (CCommandFactory::FindPrototype(CCommand::CKey(KW_move_order)) == nullptr)
      InitOrders();
  }
  ~UnitOrders() override
  {
    EXPECT_EQ(m_World.m_pLogger->TotalDraws(), 0);
    DeInitOrders();
  }

  // The order as a peer's bytes make it again.
  static std::unique_ptr<CCommand> OverTheWire(CCommand& command)
  {
    std::unique_ptr<CBlob> blob(CServer::SerializeCommand(command));
    CValueAssociativeArray<CString, void const*> context;
    return std::unique_ptr<CCommand>(CServer::ReadCommand(blob->GetData(), blob->GetSize(), context, CString("game")));
  }
  // Checked and executed as the session runs a received order; whether it was valid.
  static bool Run(CCommand&& command)
  {
    std::unique_ptr<CCommand> received = OverTheWire(command);
    EXPECT_NE(received, nullptr);
    if (received == nullptr || !received->IsValid())
      return false;
    received->ExecuteChecked();
    return true;
  }
  static std::vector<int> PathOf(CUnit const& unit)
  {
    std::vector<int> ids;
    for (int id : unit.GetPath())
      ids.push_back(id);
    return ids;
  }
  static std::vector<int> Strengths(CUnit const& unit)
  {
    std::vector<int> raws;
    for (CSubUnit const* subUnit : unit.GetSubUnits())
      raws.push_back(subUnit->GetStrength().GetRaw());
    return raws;
  }
  CLeader* NewLeader(char const* tag, LeaderType type, int fire)
  {
    CLeader* leader = new CLeader();
    leader->SetHistoricalID();
    leader->SetType(type);
    leader->SetFire(fire);
    CMilitaryWorld::Country(tag)->AddLeader(leader, CMilitaryWorld::State().GetDate(), false);
    CMilitaryWorld::Country(tag)->AdoptLeader(leader);
    return leader;
  }
  static bool Exists(CID const& id) { return CReferenceObject::GetObjectFromID(id) != nullptr; }

  CMilitaryWorld m_World;
  CUnitNoticeCounter m_Notices;
};
} // namespace

TEST_F(UnitOrders, MoveOrdersRefuseWhatNoScreenOffersAndExtendFromTheDestination)
{
  CArmy* army = m_World.NewUnit<CArmy>("AAA", 1, SUBUNIT_INFANTRY, 1);
  int const provinces = CMilitaryWorld::State().GetMaxNumberOfProvinces();
  for (int target : {0, -1, provinces, 1000000, 6})
    EXPECT_FALSE(Run(CMoveOrderCommand(army, target, true))) << target << ": outside the world, or BBB's land at peace";

  ASSERT_TRUE(Run(CMoveOrderCommand(army, 2, true)));
  EXPECT_EQ(PathOf(*army), std::vector<int>{2});
  CMilitaryWorld::StartWar("AAA", "BBB");
  // Checked from 1, where the unit stands; the leg is found from 2, its destination.
  ASSERT_TRUE(Run(CMoveOrderCommand(army, 6, false)));
  EXPECT_EQ(PathOf(*army), (std::vector<int>{2, 1, 6}));
  ASSERT_TRUE(Run(CMoveOrderCommand(army, 6, true)));
  EXPECT_EQ(PathOf(*army), std::vector<int>{6});
  ASSERT_TRUE(Run(CCancelMovementCommand(army)));
  EXPECT_TRUE(army->GetPath().IsEmpty());

  // Checked while the unit stood in 1, run once it stands in 2: the route starts from 2, not
  // from where the check found it; an order run without a check finds its own.
  CMoveOrderCommand checked(army, 6, true);
  ASSERT_TRUE(checked.IsValid());
  army->SetLocation(m_World.Province(2));
  checked.Execute();
  EXPECT_EQ(PathOf(*army), (std::vector<int>{1, 6}));
  army->SetLocation(m_World.Province(1));
  CMoveOrderCommand unchecked(army, 2, true);
  unchecked.Execute();
  EXPECT_EQ(PathOf(*army), std::vector<int>{2});
  ASSERT_TRUE(Run(CCancelMovementCommand(army)));

  // Without a `clear` key the order appends.
  SScriptInput input("unit = { id = " + std::to_string(army->GetID().GetNumber()) + " type = " +
                     std::to_string(army->GetID().GetType()) + " } province = 2 }");
  CMoveOrderCommand read;
  read.Read(*input.TextReader());
  EXPECT_FALSE(read.IsClear());
  EXPECT_EQ(read.GetTarget(), 2);

  // Posted before the unit was gone: refused.
  CCancelMovementCommand late(army);
  CMoveOrderCommand lateMove(army, 2, true);
  CMilitaryWorld::State().DeleteUnit(army);
  EXPECT_FALSE(Run(std::move(late)));
  EXPECT_FALSE(Run(std::move(lateMove)));
}

TEST_F(UnitOrders, AMoveOrderRefusedWhenPostedIsLoggedOnceWithItsReason)
{
  CNavy* fleet = m_World.NewUnit<CNavy>("AAA", 2, SUBUNIT_BIG_SHIP, 1);
  CSession session(CString("test"), CString("localhost"), SESSION_BASIC_LOCAL, 0, 0, 0, 0, CVersion());
  m_World.Province(7)->SetDiscoveredBy(CMilitaryWorld::Tag("AAA"), false);
  session.Post(new CMoveOrderCommand(fleet, 7, true));
  int lines = 0;
  for (auto const& line : m_World.m_pLogger->m_Lines)
    if (line.second.find("Order move_order refused when posted") != std::string::npos)
    {
      ++lines;
      EXPECT_NE(line.second.find("province 7, which AAA has not discovered"), std::string::npos) << line.second;
    }
  EXPECT_EQ(lines, 1);
  session.Update();
  EXPECT_TRUE(fleet->GetPath().IsEmpty()) << "the fleet stays in port";

  m_World.Province(7)->SetDiscoveredBy(CMilitaryWorld::Tag("AAA"), true);
  session.Post(new CMoveOrderCommand(fleet, 7, true));
  session.Update();
  EXPECT_EQ(PathOf(*fleet), std::vector<int>{7}) << "the same order once the sea is known";
}

TEST_F(UnitOrders, AssaultNeedsASiegeNotYetStormed)
{
  CArmy* army = m_World.NewUnit<CArmy>("AAA", 1, SUBUNIT_INFANTRY, 1);
  EXPECT_FALSE(Run(CAssaultCommand(army))) << "no siege";
}

TEST_F(UnitOrders, ConsolidatePoolsOnlyOneTypeAndMercenaryStatus)
{
  struct SCase
  {
    std::vector<SubUnitType> kinds;
    std::vector<bool> mercenary;
    std::vector<int> before, after;
  };
  SCase const cases[] = {
      {{SUBUNIT_INFANTRY, SUBUNIT_INFANTRY, SUBUNIT_INFANTRY}, {false, false, false}, {500, 700, 600}, {1000, 800}},
      {{SUBUNIT_INFANTRY, SUBUNIT_CAVALRY, SUBUNIT_INFANTRY}, {false, false, false}, {500, 700, 600}, {1000, 700, 100}},
      {{SUBUNIT_INFANTRY, SUBUNIT_INFANTRY}, {false, true}, {500, 700}, {500, 700}},
      {{SUBUNIT_INFANTRY, SUBUNIT_CAVALRY}, {false, false}, {500, 700}, {500, 700}},
      {{SUBUNIT_INFANTRY, SUBUNIT_INFANTRY, SUBUNIT_INFANTRY}, {false, false, false}, {1000, 300, 300}, {1000, 600}},
  };
  for (SCase const& c : cases)
  {
    CArmy* army = m_World.NewUnit<CArmy>("AAA", 1, SUBUNIT_INFANTRY, 0);
    for (size_t i = 0; i < c.kinds.size(); ++i)
    {
      CSubUnit* regiment = CMilitaryWorld::NewSubUnit(c.kinds[i], m_World.Province(1));
      regiment->SetMercenary(c.mercenary[i]);
      regiment->SetStrength(CFixedPoint::FromRaw(c.before[i]));
      army->AddSubUnit(regiment);
    }
    ASSERT_TRUE(Run(CConsolidateCommand(army)));
    EXPECT_EQ(Strengths(*army), c.after);
  }
}

TEST_F(UnitOrders, MergeTakesOneCountrysUnitsOfOneKindAndKeepsTheBetterLeader)
{
  CArmy* first = m_World.NewUnit<CArmy>("AAA", 1, SUBUNIT_INFANTRY, 2);
  CArmy* second = m_World.NewUnit<CArmy>("AAA", 1, SUBUNIT_CAVALRY, 1);
  CArmy* foreign = m_World.NewUnit<CArmy>("BBB", 1, SUBUNIT_INFANTRY, 1);
  CArmy* elsewhere = m_World.NewUnit<CArmy>("AAA", 2, SUBUNIT_INFANTRY, 1);
  CNavy* navy = m_World.NewUnit<CNavy>("AAA", 1, SUBUNIT_BIG_SHIP, 1);
  for (std::vector<CUnit*> const& refused :
       {std::vector<CUnit*>{first}, {first, foreign}, {first, navy}, {first, elsewhere}, {first, second, first}})
  {
    CList<CUnit*> units;
    for (CUnit* unit : refused)
      units.Append(unit);
    EXPECT_FALSE(Run(CMergeCommand(units))) << refused.size();
  }

  CLeader* mine = NewLeader("AAA", LEADER_GENERAL, 3);
  CLeader* theirs = NewLeader("AAA", LEADER_GENERAL, 3);
  first->SetLeader(mine);
  second->SetLeader(theirs);
  CID const secondID = second->GetID();
  CList<CUnit*> both;
  both.Append(first);
  both.Append(second);
  ASSERT_TRUE(Run(CMergeCommand(both)));
  EXPECT_FALSE(Exists(secondID));
  EXPECT_EQ(first->GetNumSubUnits(), 3);
  EXPECT_EQ(first->GetLeader(), mine) << "a tie keeps the receiver's leader";
  EXPECT_EQ(theirs->GetUnit(), nullptr);
  EXPECT_TRUE(CMilitaryWorld::Country("AAA")->GetActiveLeaders().Contains(theirs));

  // A better leader takes over; the displaced one stays with the country.
  CArmy* third = m_World.NewUnit<CArmy>("AAA", 1, SUBUNIT_INFANTRY, 1);
  third->SetLeader(theirs);
  theirs->SetFire(5);
  CList<CUnit*> again;
  again.Append(first);
  again.Append(third);
  ASSERT_TRUE(Run(CMergeCommand(again)));
  EXPECT_EQ(first->GetLeader(), theirs);
  EXPECT_EQ(mine->GetUnit(), nullptr);
}

// Merges in turn, longer and shorter, each against the plain rule: the receiver holds every
// regiment of the list and the rest are gone, whatever the merge before held.
TEST_F(UnitOrders, MergesInTurnEachPourOnlyTheirOwnList)
{
  struct SCase
  {
    std::vector<int> regiments;
    bool valid;
  };
  SCase const cases[] = {{{1, 2, 3, 1}, true}, {{2, 1}, true}, {{1}, false}, {{3, 1, 2}, true}, {{1, 1}, true}};
  CArmy* standing = m_World.NewUnit<CArmy>("AAA", 1, SUBUNIT_INFANTRY, 1);
  int const before = CMilitaryWorld::Country("AAA")->GetUnits()->GetSize();
  for (SCase const& c : cases)
  {
    CList<CUnit*> units;
    std::vector<CID> ids;
    int total = 0;
    for (int regiments : c.regiments)
    {
      CArmy* army = m_World.NewUnit<CArmy>("AAA", 2, SUBUNIT_INFANTRY, regiments);
      units.Append(army);
      ids.push_back(army->GetID());
      total += regiments;
    }
    EXPECT_EQ(Run(CMergeCommand(units)), c.valid) << c.regiments.size();
    CUnit* receiver = units.GetHeadData();
    EXPECT_EQ(receiver->GetNumSubUnits(), c.valid ? total : c.regiments.front()) << c.regiments.size();
    for (size_t i = 1; i < ids.size(); ++i)
      EXPECT_FALSE(Exists(ids[i])) << c.regiments.size() << " " << i;
    EXPECT_EQ(standing->GetNumSubUnits(), 1);
    CMilitaryWorld::State().DeleteUnit(receiver);
    EXPECT_EQ(CMilitaryWorld::Country("AAA")->GetUnits()->GetSize(), before) << c.regiments.size();
  }
}

// A merge checked, then what may come before it executes, then executed as the session does
// right after a check or plainly: each time what a fresh check would find then is what is
// poured, and no other merge's units.
TEST_F(UnitOrders, AMergePoursWhatItsOwnCheckFoundAndChecksAgainWhenExecutedPlainly)
{
  enum EBetween
  {
    NOTHING,
    OTHER_CHECKED,
    OTHER_REFUSED,
    OTHER_POURED,
    COPIED,
    SECOND_MOVED,
    SECOND_DELETED,
    FIRST_REFUSED_THEN_JOINED
  };
  struct SCase
  {
    EBetween between;
    bool checked;
    bool poured;
  };
  SCase const cases[] = {{NOTHING, true, true},          {NOTHING, false, true},       {OTHER_CHECKED, true, true},
                         {OTHER_REFUSED, true, true},    {OTHER_POURED, true, true},   {COPIED, true, true},
                         {SECOND_MOVED, false, false},   {SECOND_DELETED, false, false},
                         {FIRST_REFUSED_THEN_JOINED, false, true}};
  auto list = [](std::vector<CUnit*> const& units) {
    CList<CUnit*> listed;
    for (CUnit* unit : units)
      listed.Append(unit);
    return listed;
  };
  for (SCase const& c : cases)
  {
    int const at = c.between == FIRST_REFUSED_THEN_JOINED ? 1 : 2;
    CArmy* first = m_World.NewUnit<CArmy>("AAA", 2, SUBUNIT_INFANTRY, 1);
    CArmy* second = m_World.NewUnit<CArmy>("AAA", at, SUBUNIT_CAVALRY, 2);
    CArmy* otherFirst = m_World.NewUnit<CArmy>("AAA", 3, SUBUNIT_INFANTRY, 4);
    CArmy* otherSecond = m_World.NewUnit<CArmy>("AAA", 3, SUBUNIT_INFANTRY, 8);
    CID const secondID = second->GetID();
    CID const otherSecondID = otherSecond->GetID();
    CMergeCommand posted(list({first, second}));
    std::unique_ptr<CCommand> merge = OverTheWire(posted);
    ASSERT_NE(merge, nullptr);
    EXPECT_EQ(merge->IsValid(), c.between != FIRST_REFUSED_THEN_JOINED) << c.between;
    CMergeCommand other(list(c.between == OTHER_REFUSED ? std::vector<CUnit*>{otherFirst}
                                                        : std::vector<CUnit*>{otherFirst, otherSecond}));
    std::unique_ptr<CCommand> copy;
    switch (c.between)
    {
    case OTHER_CHECKED:
      EXPECT_TRUE(other.IsValid());
      break;
    case OTHER_REFUSED:
      EXPECT_FALSE(other.IsValid());
      break;
    case OTHER_POURED:
      ASSERT_TRUE(other.IsValid());
      other.ExecuteChecked();
      break;
    case COPIED:
      // The copy was not what the check found valid.
      copy.reset(merge->Clone(merge->GetSessionName()));
      merge.swap(copy);
      break;
    case SECOND_MOVED:
      second->SetLocation(m_World.Province(1));
      break;
    case SECOND_DELETED:
      CMilitaryWorld::State().DeleteUnit(second);
      break;
    case FIRST_REFUSED_THEN_JOINED:
      first->SetLocation(m_World.Province(1));
      break;
    default:
      break;
    }
    if (c.checked)
      merge->ExecuteChecked();
    else
      merge->Execute();
    EXPECT_EQ(first->GetNumSubUnits(), c.poured ? 3 : 1) << c.between;
    EXPECT_EQ(Exists(secondID), !c.poured && c.between != SECOND_DELETED) << c.between;
    bool const otherPoured = c.between == OTHER_POURED;
    EXPECT_EQ(otherFirst->GetNumSubUnits(), otherPoured ? 12 : 4) << c.between;
    EXPECT_EQ(Exists(otherSecondID), !otherPoured) << c.between;
    for (CID const& id : {first->GetID(), secondID, otherFirst->GetID(), otherSecondID})
      if (auto* unit = dynamic_cast<CUnit*>(CReferenceObject::GetObjectFromID(id)))
        CMilitaryWorld::State().DeleteUnit(unit);
  }
}

namespace
{
// An army of a class derived from CArmy: the orders must still find it as a unit.
class CDerivedArmy : public CArmy
{
};

// A merge of a unit with whatever a peer's id names.
class CMergeNaming : public CMergeCommand
{
public:
  CMergeNaming(CUnit* first, CID const& second)
  {
    m_Units.emplace_back(first);
    m_Units.emplace_back(second, CString());
  }
};

// Orders whose first id, of a unit or of a sub-unit, is whatever a peer sends.
class CMergeLedBy : public CMergeCommand
{
public:
  explicit CMergeLedBy(CID const& first) { m_Units.emplace_back(first, CString()); }
};
class CDisbandNaming : public CDisbandRegimentCommand
{
public:
  explicit CDisbandNaming(CID const& subUnit) { m_SubUnit = CRef<CSubUnit>(subUnit, CString()); }
};
} // namespace

// An id of a merge or a transfer stands for a unit exactly when it names one, of whatever class.
TEST_F(UnitOrders, OrdersFindUnitsOfEveryClassAndNothingElseUnderTheirIds)
{
  CArmy* first = m_World.NewUnit<CArmy>("AAA", 1, SUBUNIT_INFANTRY, 1);
  CSubUnit* regiment = first->GetSubUnits().GetHeadData();
  CLeader* leader = NewLeader("AAA", LEADER_GENERAL, 3);
  for (CID const& other : {leader->GetID(), regiment->GetID(), CID(4713, 99999)})
  {
    EXPECT_FALSE(Run(CMergeNaming(first, other))) << other.GetNumber();
    EXPECT_TRUE(Run(CTransferSubUnitCommand(other, regiment, false)));
    EXPECT_EQ(regiment->GetUnit(), first) << other.GetNumber();
  }

  CArmy* derived = m_World.NewUnit<CDerivedArmy>("AAA", 1, SUBUNIT_INFANTRY, 1);
  ASSERT_TRUE(Run(CTransferSubUnitCommand(derived->GetID(), regiment, false)));
  EXPECT_EQ(regiment->GetUnit(), derived);
  EXPECT_EQ(derived->GetNumSubUnits(), 2);
  CID const derivedID = derived->GetID();
  ASSERT_TRUE(Run(CMergeNaming(first, derivedID)));
  EXPECT_FALSE(Exists(derivedID));
  EXPECT_EQ(first->GetNumSubUnits(), 2);
}

// The country an order acts for is the owner of what its first id names when that is a unit
// (or, for a sub-unit's order, a sub-unit) of any class, else none: as a reference resolves it.
TEST_F(UnitOrders, TheActingCountryOwnsWhatTheFirstIdNamesWhenItIsOfTheOrdersKind)
{
  CArmy* army = m_World.NewUnit<CArmy>("AAA", 1, SUBUNIT_INFANTRY, 1);
  CArmy* derived = m_World.NewUnit<CDerivedArmy>("BBB", 4, SUBUNIT_CAVALRY, 1);
  CSubUnit* regiment = army->GetSubUnits().GetHeadData();
  CSubUnit* cavalry = derived->GetSubUnits().GetHeadData();
  CLeader* leader = NewLeader("AAA", LEADER_GENERAL, 3);
  auto actingOnArrival = [](CCommand& order) {
    std::unique_ptr<CCommand> received = OverTheWire(order);
    return dynamic_cast<CGameCommand&>(*received).GetActingCountry();
  };
  for (CID const& id : {army->GetID(), derived->GetID(), regiment->GetID(), cavalry->GetID(), leader->GetID(),
                        CID(4713, 99999), CID()})
  {
    CUnit const* unit = CRef<CUnit>(id, CString()).GetPtr();
    CSubUnit const* subUnit = CRef<CSubUnit>(id, CString()).GetPtr();
    CCountryTag const unitOwner = unit != nullptr ? unit->GetCountry() : CCountryTag();
    CCountryTag const subUnitOwner = subUnit != nullptr ? subUnit->GetCountry() : CCountryTag();
    CMergeLedBy merge(id);
    CDisbandNaming disband(id);
    EXPECT_EQ(merge.GetActingCountry(), unitOwner) << id.GetNumber();
    EXPECT_EQ(disband.GetActingCountry(), subUnitOwner) << id.GetNumber();
    EXPECT_EQ(actingOnArrival(merge), unitOwner) << id.GetNumber();
    EXPECT_EQ(actingOnArrival(disband), subUnitOwner) << id.GetNumber();
  }
  EXPECT_EQ(CMergeLedBy(derived->GetID()).GetActingCountry(), derived->GetCountry());
  EXPECT_EQ(CDisbandNaming(cavalry->GetID()).GetActingCountry(), derived->GetCountry());
  EXPECT_EQ(CMergeCommand().GetActingCountry(), CCountryTag());
}

TEST_F(UnitOrders, AMergedFleetHandsOverItsArmiesAndADeletedFleetTakesThemAlong)
{
  CNavy* receiver = m_World.NewUnit<CNavy>("AAA", 7, SUBUNIT_TRANSPORT, 1);
  CNavy* carrier = m_World.NewUnit<CNavy>("AAA", 7, SUBUNIT_TRANSPORT, 2);
  CArmy* a = m_World.NewUnit<CArmy>("AAA", 7, SUBUNIT_INFANTRY, 1);
  CArmy* b = m_World.NewUnit<CArmy>("AAA", 7, SUBUNIT_INFANTRY, 1);
  carrier->Load(a);
  carrier->Load(b);
  CList<CUnit*> fleets;
  fleets.Append(receiver);
  fleets.Append(carrier);
  ASSERT_TRUE(Run(CMergeCommand(fleets)));
  EXPECT_EQ(receiver->GetUnitsOnBoard().GetSize(), 2);
  EXPECT_EQ(a->GetLoadedOn(), receiver);
  EXPECT_EQ(b->GetLoadedOn(), receiver);
  EXPECT_EQ(m_Notices.m_nFleetsDeleted, 1);
  EXPECT_EQ(m_Notices.m_nArmiesDeleted, 0);

  m_Notices.Reset();
  CID const ids[] = {receiver->GetID(), a->GetID(), b->GetID()};
  CMilitaryWorld::State().DeleteUnit(receiver);
  for (CID const& id : ids)
    EXPECT_FALSE(Exists(id));
  EXPECT_EQ(m_Notices.m_nArmiesDeleted, 2);
  EXPECT_EQ(m_Notices.m_nFleetsDeleted, 1);

  // Natives go back into their province: 2.5 regiments are 25.0 of native size.
  CProvince* land = m_World.Province(1);
  land->SetNativeSize(CFixedPoint(3), false);
  CArmy* natives = m_World.NewUnit<CArmy>("NAT", 1, SUBUNIT_INFANTRY, 3);
  natives->GetSubUnits().GetTailData()->SetStrength(CFixedPoint::FromRaw(500));
  CMilitaryWorld::State().DeleteUnit(natives);
  EXPECT_EQ(land->GetNativeSize(), CFixedPoint(28));
}

TEST_F(UnitOrders, DisbandingLosesALeaderAtSeaAndReleasesOneOnLand)
{
  struct SCase
  {
    int province;
    bool navy;
    bool kept;
  };
  for (SCase const c : {SCase{7, true, false}, SCase{1, false, true}, SCase{2, true, true}})
  {
    CUnit* unit = c.navy ? static_cast<CUnit*>(m_World.NewUnit<CNavy>("AAA", c.province, SUBUNIT_BIG_SHIP, 1))
                         : m_World.NewUnit<CArmy>("AAA", c.province, SUBUNIT_INFANTRY, 1);
    CLeader* leader = NewLeader("AAA", c.navy ? LEADER_ADMIRAL : LEADER_GENERAL, 1);
    unit->SetLeader(leader);
    CID const id = unit->GetID();
    ASSERT_TRUE(Run(CDisbandCommand(unit))) << c.province;
    EXPECT_FALSE(Exists(id));
    EXPECT_EQ(CMilitaryWorld::Country("AAA")->GetActiveLeaders().Contains(leader), c.kept) << c.province;
    EXPECT_EQ(leader->GetUnit(), nullptr);
  }
}

// The reorganisation orders come back alike from their bytes, whose runs the reader takes in
// one step, from the text form and from bytes no writer produces (ids keyed "type"), which
// are read statement by statement: each reads back into the bytes it was written as.
TEST_F(UnitOrders, ReorganisationOrdersReadAlikeWhicheverWayTheirBytesAreTaken)
{
  CArmy* army = m_World.NewUnit<CArmy>("AAA", 1, SUBUNIT_INFANTRY, 2);
  CArmy* other = m_World.NewUnit<CArmy>("AAA", 1, SUBUNIT_CAVALRY, 1);
  CNavy* navy = m_World.NewUnit<CNavy>("AAA", 2, SUBUNIT_BIG_SHIP, 1);
  CArmy* foreign = m_World.NewUnit<CArmy>("BBB", 4, SUBUNIT_INFANTRY, 1);
  auto list = [](std::vector<CUnit*> const& units) {
    CList<CUnit*> out;
    for (CUnit* unit : units)
      out.Append(unit);
    return out;
  };
  CID const fresh(4713, 0x0A0A0A0Au);
  std::vector<std::unique_ptr<CCommand>> orders;
  for (bool navyFlag : {false, true})
    for (bool clientOnly : {false, true})
      orders.push_back(std::make_unique<CCreateUnitCommand>(CMilitaryWorld::Tag("AAA"), fresh, navyFlag ? 2 : -1,
                                                            navyFlag, clientOnly));
  for (bool clientOnly : {false, true})
    orders.push_back(std::make_unique<CTransferSubUnitCommand>(fresh, army->GetSubUnits().GetHeadData(), clientOnly));
  orders.push_back(std::make_unique<CTransferSubUnitCommand>(CID(), nullptr, false));
  for (std::vector<CUnit*> const& units : {std::vector<CUnit*>{}, {army}, {army, other}, {army, other, navy, foreign}})
    orders.push_back(std::make_unique<CMergeCommand>(list(units)));
  orders.push_back(std::make_unique<CReinforceCommand>(list({army, other})));
  orders.push_back(std::make_unique<CDisbandRegimentCommand>(other->GetSubUnits().GetHeadData()));

  auto bytes = [](CCommand& command) {
    std::unique_ptr<CBlob> blob(CServer::SerializeCommand(command));
    return blob == nullptr ? std::string() : std::string(blob->GetData(), blob->GetSize());
  };
  auto fromBytes = [](std::string const& data) {
    CValueAssociativeArray<CString, void const*> context;
    return std::unique_ptr<CCommand>(
        CServer::ReadCommand(data.data(), static_cast<uint32_t>(data.size()), context, CString("game")));
  };
  auto fromText = [](CCommand& command) {
    CBlob text;
    {
      CWriter writer(new CMemoryFile(&text, true, FILE_TYPE_TEXT));
      writer.Write(command.GetSpecificTokenType(), command);
    }
    CReader reader(new CTextLexer(new CMemoryFile(&text, false, FILE_TYPE_TEXT)), CString("game"));
    return std::unique_ptr<CCommand>(CCommandFactory::ReadCommand(reader));
  };
  std::string const idType = {static_cast<char>(KW_idtype), 0, static_cast<char>(TOKEN_EQUALS), 0};
  std::string const type = {static_cast<char>(KW_type), 0, static_cast<char>(TOKEN_EQUALS), 0};
  for (std::size_t i = 0; i < orders.size(); ++i)
  {
    CCommand& order = *orders[i];
    order.SetTickStamp(static_cast<uint16_t>(100 + i));
    order.SetIdentity(static_cast<uint32_t>(0xFFFFFF00u + i));
    std::string const written = bytes(order);
    ASSERT_FALSE(written.empty());
    std::string typed = written;
    for (std::size_t at = typed.find(idType); at != std::string::npos; at = typed.find(idType, at))
      typed.replace(at, idType.size(), type);
    std::vector<std::pair<char const*, std::unique_ptr<CCommand>>> reads;
    reads.emplace_back("bytes", fromBytes(written));
    reads.emplace_back("text", fromText(order));
    reads.emplace_back("ids keyed type", fromBytes(typed));
    for (auto const& [what, read] : reads)
    {
      SCOPED_TRACE(std::string(what) + " " + std::to_string(i));
      ASSERT_NE(read, nullptr);
      EXPECT_EQ(bytes(*read), written);
      EXPECT_EQ(read->GetSessionName(), CString("game"));
    }
  }
}

TEST_F(UnitOrders, SplittingCreatesAnEmptyUnitThatTransfersFill)
{
  CArmy* army = m_World.NewUnit<CArmy>("AAA", 1, SUBUNIT_INFANTRY, 2);
  CID const fresh = CReferenceObject::GetUniqueID();
  int const provinces = CMilitaryWorld::State().GetMaxNumberOfProvinces();
  struct SRefused
  {
    char const* tag;
    CID id;
    int province;
    char const* why;
  };
  for (SRefused const& c : {SRefused{"AAA", army->GetID(), 1, "a registered id"},
                            SRefused{"AAA", CID(43, 999), 1, "a fixed id"},
                            SRefused{"AAA", fresh, 0, "no province"},
                            SRefused{"AAA", fresh, provinces, "outside the world"},
                            SRefused{"AAA", fresh, 2, "no unit of the country there"},
                            SRefused{"BBB", fresh, 1, "no unit of the country there"},
                            SRefused{"---", fresh, 1, "no country"}})
    EXPECT_FALSE(Run(CCreateUnitCommand(CMilitaryWorld::Tag(c.tag), c.id, c.province, false, false))) << c.why;

  for (bool const forbidden : {true, false})
  {
    CRandom::SetForBidden(forbidden);
    CID const id = CReferenceObject::GetUniqueID();
    ASSERT_TRUE(Run(CCreateUnitCommand(CMilitaryWorld::Tag("AAA"), id, 1, false, false)));
    EXPECT_EQ(CRandom::IsForbidden(), forbidden);
    auto* split = dynamic_cast<CArmy*>(CReferenceObject::GetObjectFromID(id));
    ASSERT_NE(split, nullptr);
    EXPECT_EQ(split->GetLocation(), m_World.Province(1));
    EXPECT_TRUE(CMilitaryWorld::Country("AAA")->GetUnits()->Contains(split));
    EXPECT_FALSE(split->GetName().IsEmpty());
    EXPECT_EQ(split->GetNumSubUnits(), 0);
    ASSERT_TRUE(Run(CTransferSubUnitCommand(id, army->GetSubUnits().GetHeadData(), false)));
    EXPECT_EQ(CRandom::IsForbidden(), forbidden);
    EXPECT_EQ(split->GetNumSubUnits(), 1);
  }
  CRandom::SetForBidden(false);
  // Two splits found valid under one id before either runs: the first made, the second, run
  // without a check just before, finds the id taken.
  CID const shared = CReferenceObject::GetUniqueID();
  CCreateUnitCommand split(CMilitaryWorld::Tag("AAA"), shared, 1, false, false);
  std::unique_ptr<CCommand> made = OverTheWire(split);
  std::unique_ptr<CCommand> twice = OverTheWire(split);
  ASSERT_TRUE(made->IsValid());
  ASSERT_TRUE(twice->IsValid());
  made->ExecuteChecked();
  CReferenceObject const* once = CReferenceObject::GetObjectFromID(shared);
  ASSERT_NE(once, nullptr);
  twice->Execute();
  EXPECT_EQ(CReferenceObject::GetObjectFromID(shared), once);
  EXPECT_EQ(m_Notices.m_nArmiesCreated, 3);
  CMilitaryWorld::State().DeleteUnit(dynamic_cast<CUnit*>(CReferenceObject::GetObjectFromID(shared)));
  EXPECT_EQ(army->GetNumSubUnits(), 0) << "the last regiment gone, the unit stays";
  EXPECT_TRUE(CMilitaryWorld::Country("AAA")->GetUnits()->Contains(army));
  EXPECT_EQ(m_Notices.m_nArmiesCreated, 3);

  CArmy* foreign = m_World.NewUnit<CArmy>("BBB", 1, SUBUNIT_INFANTRY, 1);
  CNavy* navy = m_World.NewUnit<CNavy>("AAA", 2, SUBUNIT_BIG_SHIP, 1);
  CArmy* donor = m_World.NewUnit<CArmy>("AAA", 1, SUBUNIT_INFANTRY, 1);
  CArmy* away = m_World.NewUnit<CArmy>("AAA", 2, SUBUNIT_INFANTRY, 1);
  CSubUnit* regiment = donor->GetSubUnits().GetHeadData();
  // Accepted when posted (its target may be a split still to come), tested when it runs.
  for (CUnit* target : {static_cast<CUnit*>(foreign), static_cast<CUnit*>(navy), static_cast<CUnit*>(away)})
  {
    EXPECT_TRUE(Run(CTransferSubUnitCommand(target->GetID(), regiment, false)));
    EXPECT_EQ(donor->GetNumSubUnits(), 1);
    EXPECT_EQ(regiment->GetUnit(), donor);
  }
  EXPECT_TRUE(Run(CTransferSubUnitCommand(CID(4713, 99999), regiment, false))) << "no such unit";
  EXPECT_EQ(donor->GetNumSubUnits(), 1);
}

TEST_F(UnitOrders, AssigningALeaderTakesHimFromHisUnitAndOnlyOwnLeadersServe)
{
  CArmy* first = m_World.NewUnit<CArmy>("AAA", 1, SUBUNIT_INFANTRY, 1);
  CArmy* second = m_World.NewUnit<CArmy>("AAA", 1, SUBUNIT_INFANTRY, 1);
  CLeader* general = NewLeader("AAA", LEADER_GENERAL, 2);
  CLeader* admiral = NewLeader("AAA", LEADER_ADMIRAL, 2);
  CLeader* foreign = NewLeader("BBB", LEADER_GENERAL, 2);
  ASSERT_TRUE(Run(CAssignLeaderCommand(first, general)));
  EXPECT_EQ(first->GetLeader(), general);
  ASSERT_TRUE(Run(CAssignLeaderCommand(second, general)));
  EXPECT_EQ(second->GetLeader(), general);
  EXPECT_FALSE(first->HasLeader());
  EXPECT_FALSE(Run(CAssignLeaderCommand(first, foreign))) << "another country's leader";
  EXPECT_FALSE(Run(CAssignLeaderCommand(first, admiral))) << "an admiral for an army";
  ASSERT_TRUE(Run(CAssignLeaderCommand(second, nullptr)));
  EXPECT_FALSE(second->HasLeader());
  EXPECT_EQ(general->GetUnit(), nullptr);
}

TEST_F(UnitOrders, RenamesDisbandedRegimentsAndReinforcements)
{
  CArmy* army = m_World.NewUnit<CArmy>("AAA", 1, SUBUNIT_INFANTRY, 2);
  ASSERT_TRUE(Run(CRenameUnitCommand(army, CString("Old Guard"))));
  EXPECT_EQ(army->GetName(), CString("Old Guard"));
  // What the panel's edit box could not give: longer than its 250 characters, or with what
  // the fonts read as a colour, a flag or a line break.
  EXPECT_TRUE(Run(CRenameUnitCommand(army, CString(std::string(250, 'x').c_str()))));
  for (std::string const& name : {std::string(251, 'x'), std::string(200000, 'x'), std::string("\xA7RRed"),
                                 std::string("The @VAR"), std::string("two\nlines")})
    EXPECT_FALSE(Run(CRenameUnitCommand(army, CString(name.c_str())))) << name.substr(0, 20);
  EXPECT_EQ(army->GetName(), CString(std::string(250, 'x').c_str()));
  CSubUnit* regiment = army->GetSubUnits().GetHeadData();
  EXPECT_FALSE(Run(CRenameSubUnitCommand(regiment, CString("\xA7YFirst"))));
  ASSERT_TRUE(Run(CRenameSubUnitCommand(regiment, CString("First"))));
  EXPECT_EQ(regiment->GetName(), CString("First"));
  CID const regimentID = regiment->GetID();
  ASSERT_TRUE(Run(CDisbandRegimentCommand(regiment)));
  EXPECT_FALSE(Exists(regimentID));
  EXPECT_EQ(army->GetNumSubUnits(), 1);
  CList<CUnit*> units;
  units.Append(army);
  EXPECT_TRUE(Run(CReinforceCommand(units)));
  EXPECT_FALSE(Run(CReinforceCommand(CList<CUnit*>())));
}

// What the unit window checks before it offers a leader, a disband or a split is checked
// again when a peer's order runs: the window may have shown the button a moment earlier, and a
// peer may send what no window offered.
TEST_F(UnitOrders, LeaderDisbandAndSplitOrdersCheckAgainWhatTheUnitWindowChecked)
{
  CMilitaryWorld::StartWar("AAA", "BBB");
  CLeader* general = NewLeader("AAA", LEADER_GENERAL, 2);
  CLeader* admiral = NewLeader("AAA", LEADER_ADMIRAL, 2);
  CArmy* retreating = m_World.NewUnit<CArmy>("AAA", 1, SUBUNIT_INFANTRY, 1);
  retreating->SetRetreat(true);
  CArmy* invading = m_World.NewUnit<CArmy>("AAA", 5, SUBUNIT_INFANTRY, 1);
  CNavy* atSea = m_World.NewUnit<CNavy>("AAA", 7, SUBUNIT_TRANSPORT, 2);
  CArmy* aboard = m_World.NewUnit<CArmy>("AAA", 7, SUBUNIT_INFANTRY, 2);
  atSea->Load(aboard);
  CNavy* inPort = m_World.NewUnit<CNavy>("AAA", 2, SUBUNIT_BIG_SHIP, 1);
  CArmy* atHome = m_World.NewUnit<CArmy>("AAA", 1, SUBUNIT_INFANTRY, 2);
  // A battle in BBB's own province (held here, not fought: the fighting draws): its army is in
  // battle where no enemy rules.
  CLeader* theirs = NewLeader("BBB", LEADER_GENERAL, 2);
  CArmy* defender = m_World.NewUnit<CArmy>("BBB", 4, SUBUNIT_INFANTRY, 2);
  auto const battle = std::make_shared<CLandCombat>();
  defender->SetCombat(battle);
  ASSERT_TRUE(defender->InCombat());

  struct SLeaderCase
  {
    CUnit* unit;
    CLeader* leader;
    bool taken;
    char const* what;
  };
  for (SLeaderCase const& c : {SLeaderCase{retreating, general, false, "retreating"},
                               SLeaderCase{invading, general, false, "in a province its enemy controls"},
                               SLeaderCase{atSea, admiral, false, "a fleet at sea"},
                               SLeaderCase{aboard, general, false, "an army aboard"},
                               SLeaderCase{defender, theirs, false, "in battle"},
                               SLeaderCase{inPort, admiral, true, "a fleet in port"},
                               SLeaderCase{atHome, general, true, "an army at home"}})
  {
    EXPECT_EQ(MayChangeLeader(*c.unit), c.taken) << c.what;
    EXPECT_EQ(Run(CAssignLeaderCommand(c.unit, c.leader)), c.taken) << c.what;
    EXPECT_EQ(c.unit->GetLeader() == c.leader, c.taken) << c.what;
    // Nor is a leader taken away from one that may not change hands.
    c.unit->SetLeader(c.leader);
    EXPECT_EQ(Run(CAssignLeaderCommand(c.unit, nullptr)), c.taken) << c.what;
    EXPECT_EQ(c.unit->HasLeader(), !c.taken) << c.what;
    c.unit->SetLeader(nullptr);
  }

  // An army aboard is disbanded only once it is empty (what a reorganisation leaves); neither
  // a fleet carrying troops nor an army aboard has a unit split off, and no army is made at sea.
  EXPECT_FALSE(MayDisbandUnit(aboard));
  EXPECT_FALSE(Run(CDisbandCommand(aboard)));
  EXPECT_TRUE(Exists(aboard->GetID()));
  EXPECT_FALSE(Run(CDisbandCommand(defender))) << "in battle";
  EXPECT_FALSE(Run(CCreateUnitCommand(CMilitaryWorld::Tag("AAA"), CReferenceObject::GetUniqueID(), 7, true, false)))
      << "beside a fleet carrying troops";
  atSea->UnLoad(aboard);
  EXPECT_FALSE(Run(CCreateUnitCommand(CMilitaryWorld::Tag("AAA"), CReferenceObject::GetUniqueID(), 7, false, false)))
      << "an army at sea";
  CID const fleet = CReferenceObject::GetUniqueID();
  EXPECT_TRUE(Run(CCreateUnitCommand(CMilitaryWorld::Tag("AAA"), fleet, 7, true, false))) << "beside an empty fleet";
  EXPECT_TRUE(Exists(fleet));
  atSea->Load(aboard);
  while (aboard->GetNumSubUnits() > 0)
  {
    CSubUnit* regiment = aboard->GetSubUnits().GetHeadData();
    aboard->RemoveSubUnit(regiment);
    delete regiment;
  }
  CID const emptied = aboard->GetID();
  EXPECT_TRUE(Run(CDisbandCommand(aboard)));
  EXPECT_FALSE(Exists(emptied));
  EXPECT_FALSE(atSea->HasTroopsOn());
}

// A name comes as the edit boxes post it: trimmed, and never blank.
TEST_F(UnitOrders, RenamingTakesOnlyANameTrimmedAndNotBlank)
{
  CArmy* army = m_World.NewUnit<CArmy>("AAA", 1, SUBUNIT_INFANTRY, 1);
  ASSERT_TRUE(Run(CRenameUnitCommand(army, CString("Guard"))));
  CSubUnit* regiment = army->GetSubUnits().GetHeadData();
  ASSERT_TRUE(Run(CRenameSubUnitCommand(regiment, CString("Pikes"))));
  for (char const* name : {"", " ", "  Old Guard  ", "Old Guard ", "\tOld"})
  {
    EXPECT_FALSE(Run(CRenameUnitCommand(army, CString(name)))) << '"' << name << '"';
    EXPECT_FALSE(Run(CRenameSubUnitCommand(regiment, CString(name)))) << '"' << name << '"';
  }
  EXPECT_EQ(army->GetName(), CString("Guard"));
  EXPECT_EQ(regiment->GetName(), CString("Pikes"));
}

// A game of three machines: the host (1), AAA's player on machine 2 and BBB's on machine 3.
// Each machine issues ids of its own type, so the host takes a split's new unit from a peer
// only under an id of that peer's type that names nothing yet.
class NewUnitIds : public UnitOrders
{
protected:
  NewUnitIds()
  {
    for (auto const& [name, machine, tag] : {std::tuple{"second", 2, "AAA"}, std::tuple{"third", 3, "BBB"}})
    {
      CHuman human(name, machine);
      human.SetCountry(CMilitaryWorld::Tag(tag));
      CMilitaryWorld::State().AddHuman(human);
      CMilitaryWorld::State().SetController(CMilitaryWorld::Tag(tag), CGameState::CONTROLLER_REMOTE);
    }
    m_World.NewUnit<CArmy>("AAA", 1, SUBUNIT_INFANTRY, 1);
    m_World.NewUnit<CArmy>("BBB", 4, SUBUNIT_INFANTRY, 1);
  }
  static CID Of(uint32_t machine, uint32_t number) { return CID(CID::LAST_FIXED_TYPE + machine, number); }
  static CCreateUnitCommand* Split(char const* tag, CID const& id)
  {
    return new CCreateUnitCommand(CMilitaryWorld::Tag(tag), id, tag[0] == 'A' ? 1 : 4, false, false);
  }
};

TEST_F(NewUnitIds, EachPeerCreatesOnlyUnderItsOwnFreeIds)
{
  ASSERT_TRUE(Run(CCreateUnitCommand(CMilitaryWorld::Tag("AAA"), Of(2, 1), 1, false, false)));
  struct SCase
  {
    char const* what;
    char const* tag;
    CID id;
    bool fromTwo, fromThree;
  };
  for (SCase const& c : {SCase{"machine 2's fresh id", "AAA", Of(2, 2), true, false},
                         SCase{"machine 2's id already taken", "AAA", Of(2, 1), false, false},
                         SCase{"the host's id", "AAA", Of(1, 2), false, false},
                         SCase{"machine 3's id for machine 2's country", "AAA", Of(3, 2), false, false},
                         SCase{"machine 3's fresh id", "BBB", Of(3, 2), false, true},
                         SCase{"machine 2's id for machine 3's country", "BBB", Of(2, 2), false, false},
                         SCase{"a machine 0 id", "AAA", Of(0, 2), false, false},
                         SCase{"a fixed id", "AAA", CID(43, 2), false, false}})
  {
    std::unique_ptr<CCreateUnitCommand> order(Split(c.tag, c.id));
    std::unique_ptr<CCommand> received = OverTheWire(*order);
    ASSERT_NE(received, nullptr);
    EXPECT_EQ(received->IsAllowedFrom(2), c.fromTwo) << c.what;
    EXPECT_EQ(received->IsAllowedFrom(3), c.fromThree) << c.what;
  }
}

// Over a real host on 127.0.0.1, two bare peers (machines 2 and 3) send splits under their
// own ids and under each other's and the host's: only those of the sender's own run.
TEST_F(NewUnitIds, AHostOnTheNetworkRunsOnlyThePeersOwnIds)
{
  RegisterNetworkTransports();
  int const port = TestPort(11);
  CSession host(CString("host"), CString("127.0.0.1"), SESSION_BASIC_HOST, port, HOST_PEER_LIMIT, 0, 0, CVersion());
  CRawPeer second(port);
  CRawPeer third(port);
  std::vector<CRawPeer*> peers = {&second, &third};
  for (CRawPeer* peer : peers)
  {
    ASSERT_TRUE(PumpUntil(host, peers, [&] { return peer->m_bConnected; }));
    peer->SendControl(CServer::MESSAGE_CONNECTION_REQUEST, 0);
    ASSERT_TRUE(PumpUntil(host, peers, [&] {
      for (auto const& control : peer->Controls())
        if (control.first == CServer::MESSAGE_GAME_STATE)
          return true;
      return false;
    }));
  }
  uint32_t identities[2] = {1, 1};
  auto send = [&](int peer, CCommand* command) {
    command->SetIdentity(identities[peer]++);
    peers[static_cast<size_t>(peer)]->SendCommand(*command);
    delete command;
  };
  send(0, Split("AAA", Of(1, 7)));
  send(0, Split("AAA", Of(3, 7)));
  send(0, Split("AAA", Of(2, 7)));
  send(1, Split("BBB", Of(2, 8)));
  send(1, Split("BBB", Of(3, 8)));
  ASSERT_TRUE(PumpUntil(host, peers, [&] { return Exists(Of(2, 7)) && Exists(Of(3, 8)); }));
  auto refusals = [&](int machine) {
    std::string const line = "Command 870 refused from machine " + std::to_string(machine);
    int count = 0;
    for (auto const& logged : m_World.m_pLogger->m_Lines)
      count += logged.second.find(line) != std::string::npos ? 1 : 0;
    return count;
  };
  EXPECT_EQ(refusals(2), 2);
  EXPECT_EQ(refusals(3), 1);
  for (CID const& id : {Of(1, 7), Of(3, 7), Of(2, 8)})
    EXPECT_FALSE(Exists(id)) << id.GetType() << " " << id.GetNumber();
}

// Over a real host on 127.0.0.1: AAA's player orders a fleet to a sea AAA has not discovered.
// The host refuses the order on arrival with one line that names it and why.
TEST_F(NewUnitIds, AHostLogsAPeersOrderThatFailsItsChecksOnArrival)
{
  RegisterNetworkTransports();
  CNavy* fleet = m_World.NewUnit<CNavy>("AAA", 2, SUBUNIT_BIG_SHIP, 1);
  m_World.Province(7)->SetDiscoveredBy(CMilitaryWorld::Tag("AAA"), false);
  int const port = TestPort(15);
  CSession host(CString("host"), CString("127.0.0.1"), SESSION_BASIC_HOST, port, HOST_PEER_LIMIT, 0, 0, CVersion());
  CRawPeer peer(port);
  std::vector<CRawPeer*> peers = {&peer};
  ASSERT_TRUE(PumpUntil(host, peers, [&] { return peer.m_bConnected; }));
  peer.SendControl(CServer::MESSAGE_CONNECTION_REQUEST, 0);
  ASSERT_TRUE(PumpUntil(host, peers, [&] {
    for (auto const& control : peer.Controls())
      if (control.first == CServer::MESSAGE_GAME_STATE)
        return true;
    return false;
  }));
  CMoveOrderCommand order(fleet, 7, true);
  order.SetIdentity(1);
  peer.SendCommand(order);
  auto refusals = [&] {
    int count = 0;
    for (auto const& logged : m_World.m_pLogger->m_Lines)
      if (logged.second.find("Order move_order from machine 2 refused on arrival: ") != std::string::npos)
      {
        ++count;
        EXPECT_NE(logged.second.find("province 7, which AAA has not discovered"), std::string::npos) << logged.second;
      }
    return count;
  };
  ASSERT_TRUE(PumpUntil(host, peers, [&] { return refusals() > 0; }));
  PumpUntil(host, peers, [] { return false; }, 20);
  EXPECT_EQ(refusals(), 1);
  EXPECT_TRUE(fleet->GetPath().IsEmpty());
}

// A local session alone in the process receives a split, a transfer or a merge as the very
// object posted, made what its bytes would read back as; one of two local sessions receives
// the read-back. Both must receive the same orders and play the same game from them.
class PostedReorganisation : public ::testing::Test
{
protected:
  // One order to post, made in the world as it stands.
  using FOrder = std::function<CCommand*()>;
  struct SOutcome
  {
    std::vector<std::string> received; // per order: class, bytes, session name, sender
    std::vector<std::string> states;   // the units after each batch
    int posted = 0;                    // orders received as the object posted
  };

  static CCountryTag Tag(char const* letters) { return CMilitaryWorld::Tag(letters); }
  static CID Fresh(uint32_t number) { return CID(CID::LAST_FIXED_TYPE, number); }
  static CUnit* UnitAt(char const* tag, int index)
  {
    int i = 0;
    for (CUnit* unit : *CMilitaryWorld::Country(tag)->GetUnits())
      if (i++ == index)
        return unit;
    return nullptr;
  }
  static CUnit* Unit(CID const& id) { return dynamic_cast<CUnit*>(CReferenceObject::GetObjectFromID(id)); }
  static CList<CUnit*> Units(std::vector<CUnit*> const& units)
  {
    CList<CUnit*> list;
    for (CUnit* unit : units)
      list.Append(unit);
    return list;
  }

  static std::string Describe(CCommand& command)
  {
    std::unique_ptr<CBlob> blob(CServer::SerializeCommand(command));
    std::string text = typeid(command).name();
    text += " [" + (blob != nullptr ? std::string(blob->GetData(), blob->GetSize()) : std::string("unwritable")) + "] ";
    text += command.GetSessionName().GetStdString() + " " + std::to_string(command.GetSender()) + " " +
            std::to_string(command.GetRecipientAdress()) + " " + std::to_string(command.GetRecipientPort()) + " " +
            command.DescribeForLog().GetStdString();
    return text;
  }
  static std::string State()
  {
    std::string text;
    for (char const* tag : {"AAA", "BBB"})
      for (CUnit const* unit : *CMilitaryWorld::Country(tag)->GetUnits())
      {
        text += std::string(tag) + " " + std::to_string(unit->GetID().GetType()) + ":" +
                std::to_string(unit->GetID().GetNumber()) + (unit->IsArmy() ? " army " : " navy ") +
                unit->GetName().GetStdString() + " at " +
                std::to_string(unit->GetLocation() != nullptr ? unit->GetLocation()->GetID() : -1) + " {";
        for (CSubUnit const* subUnit : unit->GetSubUnits())
          text += " " + std::to_string(subUnit->GetID().GetNumber());
        text += " }\n";
      }
    return text;
  }

  // The batches posted in a fresh world, to a session alone or to the first of two, each
  // executed before the next is posted.
  static SOutcome Play(bool alone, std::vector<std::vector<FOrder>> const& batches)
  {
    SOutcome outcome;
    CMilitaryWorld world;
    if (CCommandFactory::FindPrototype(CCommand::CKey(KW_move_order)) == nullptr)
      InitOrders();
    world.NewUnit<CArmy>("AAA", 1, SUBUNIT_INFANTRY, 3);
    world.NewUnit<CArmy>("AAA", 1, SUBUNIT_CAVALRY, 1);
    world.NewUnit<CNavy>("AAA", 2, SUBUNIT_BIG_SHIP, 2);
    world.NewUnit<CNavy>("AAA", 2, SUBUNIT_TRANSPORT, 1);
    world.NewUnit<CArmy>("BBB", 4, SUBUNIT_INFANTRY, 1);
    world.NewUnit<CNavy>("BBB", 8, SUBUNIT_GALLEY, 1);
    {
      auto local = [](char const* name) {
        return std::make_unique<CSession>(CString(name), CString("localhost"), SESSION_BASIC_LOCAL, 0, 0, 0, 0,
                                          CVersion());
      };
      std::unique_ptr<CSession> session = local("game");
      std::unique_ptr<CSession> other = alone ? nullptr : local("other");
      for (std::vector<FOrder> const& batch : batches)
      {
        // Where each order the server keeps lay when posted, in order: the n-th received is
        // the n-th kept. Only that pairing tells the object posted from a read-back: a read-back
        // is made while its own order still lives, so it never takes that order's room, but it
        // may take the room of an earlier order already freed (and a refused order is freed at
        // once). The server keeps what passes the check it makes at posting, asked here first
        // in the same world.
        std::vector<std::uintptr_t> kept;
        for (FOrder const& make : batch)
        {
          CCommand* order = make();
          if (order->IsValid())
            kept.push_back(reinterpret_cast<std::uintptr_t>(order));
          session->Post(order);
        }
        session->GetServer()->Update(false);
        std::size_t index = 0;
        for (CCommand* command : session->GetServer()->Collect())
        {
          outcome.received.push_back(Describe(*command));
          if (index < kept.size() && reinterpret_cast<std::uintptr_t>(command) == kept[index])
            ++outcome.posted;
          ++index;
        }
        session->Update();
        outcome.states.push_back(State());
      }
    }
    DeInitOrders();
    return outcome;
  }
};

TEST_F(PostedReorganisation, ASessionAloneReceivesThePostedOrdersAsTheirBytesWouldReadBack)
{
  auto unit = [](char const* tag, int index) { return UnitAt(tag, index); };
  auto head = [](CUnit* unit) { return unit->GetSubUnits().GetHeadData(); };
  // A tag whose letters are not its index's reads back as its letters name it: another
  // country, or none (the letters are matched as the database files them).
  auto lettered = [](char const* letters, char const* indexOf) { return CCountryTag(letters, Tag(indexOf).GetIndex()); };
  std::vector<std::vector<FOrder>> const batches = {
      {
          []() { return new CCreateUnitCommand(Tag("AAA"), Fresh(1), 1, false, false); },
          [&]() { return new CTransferSubUnitCommand(Fresh(1), head(unit("AAA", 0)), false); },
          [&]() {
            return new CTransferSubUnitCommand(Fresh(1), unit("AAA", 0)->GetSubUnits().GetTailData(), true);
          },
          []() { return new CCreateUnitCommand(Tag("AAA"), Fresh(0xFFFFFFFFu), 2, true, true); },
          []() { return new CCreateUnitCommand(Tag("BBB"), Fresh(3), 8, true, false); },
          [&]() { return new CTransferSubUnitCommand(Fresh(3), head(unit("BBB", 1)), false); },
          [&]() { return new CCreateUnitCommand(lettered("aaa", "AAA"), Fresh(4), 1, false, false); },
          [&]() { return new CCreateUnitCommand(lettered("ZZZ", "AAA"), Fresh(5), 1, false, false); },
          [&]() { return new CCreateUnitCommand(lettered("BBB", "AAA"), Fresh(6), 1, false, false); },
          // Accepted when posted, tested when they run: no sub-unit, no target, a foreign one.
          []() { return new CTransferSubUnitCommand(CID(), nullptr, false); },
          [&]() { return new CTransferSubUnitCommand(CID(4713, 99999), head(unit("AAA", 1)), false); },
          [&]() {
            return new CTransferSubUnitCommand(unit("BBB", 0)->GetID(), head(unit("AAA", 1)), false);
          },
      },
      {
          [&]() { return new CMergeCommand(Units({unit("AAA", 1), Unit(Fresh(1))})); },
          [&]() { return new CMergeCommand(Units({unit("AAA", 2), unit("AAA", 3)})); },
          // Valid when posted, gone by its turn: the first merge took the split.
          [&]() { return new CMergeCommand(Units({unit("AAA", 0), Unit(Fresh(1))})); },
          // Posted twice: the second finds its units poured.
          [&]() { return new CMergeCommand(Units({Unit(Fresh(3)), unit("BBB", 1)})); },
          [&]() { return new CMergeCommand(Units({Unit(Fresh(3)), unit("BBB", 1)})); },
          [&]() { return new CTransferSubUnitCommand(Fresh(4), head(unit("AAA", 0)), false); },
      },
  };
  SOutcome const alone = Play(true, batches);
  SOutcome const read = Play(false, batches);
  EXPECT_EQ(alone.posted, static_cast<int>(alone.received.size()));
  EXPECT_EQ(read.posted, 0);
  EXPECT_EQ(alone.received, read.received);
  EXPECT_EQ(alone.states, read.states);
  ASSERT_EQ(read.states.size(), 2u);
  EXPECT_NE(read.states[0], read.states[1]) << "the merges ran";
}
