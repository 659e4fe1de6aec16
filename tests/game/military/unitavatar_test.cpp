// How units show themselves: the tooltip of an army and of a fleet in harbour, the men an army
// shows, the model its avatar asks for (ships by their guns, rebels and natives by the land they
// stand in), a ship's turning and the advance of a rebuilt movement arrow.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "game/country/leader.h"
#include "game/map/graphicalculture.h"
#include "game/map/natives.h"
#include "game/map/provincetemplate.h"
#include "game/map/visiblepath.h"
#include "game/rules/technology.h"
#include "game/rules/technologystatus.h"
#include "game/military/unitgraphics.h"
#include "game/state/qrvidler.h"
#include "tests/game/military/militaryworld.h"

namespace
{
// gtest builds a fresh fixture for each test, so each one starts with its own m_World. The game
// state, the countries and the ship types are reached through static functions of CMilitaryWorld
// instead of through this member.
class UnitAvatarTest : public ::testing::Test
{
protected:
  CMilitaryWorld m_World;
};

// Builds the heading line that the tooltip tests expect above a unit's counts. The leader is
// dereferenced unchecked, so the unit passed in must have one. The closing newline is part of the
// expected text.
std::string Head(CUnit const& unit)
{
  return "@" + unit.GetCountry().GetString().GetStdString() + "(" + unit.GetCountry().GetName().GetStdString() +
         ") - " + unit.GetName().GetStdString() + " (" + unit.GetLeader()->GetName().GetStdString() + ")\n";
}
} // namespace

TEST_F(UnitAvatarTest, AnArmysTooltipListsTheArmiesWithItAndAHarboursFleetsListTheHarbour)
{
  CArmy* army = m_World.NewUnit<CArmy>("AAA", 2, SUBUNIT_INFANTRY, 2);
  army->AddSubUnit(CMilitaryWorld::NewSubUnit(SUBUNIT_CAVALRY, m_World.Province(2)));
  // The tail is the cavalry regiment just added. Raw values are thousandths, so 500 is half a
  // regiment, or 500 men, and the two infantry regiments stay at their full 2,000.
  army->GetSubUnits().GetTailData()->SetStrength(CFixedPoint::FromRaw(500));
  CNavy* fleet = m_World.NewUnit<CNavy>("AAA", 2, SUBUNIT_BIG_SHIP, 2);
  fleet->AddSubUnit(CMilitaryWorld::NewSubUnit(SUBUNIT_TRANSPORT, m_World.Province(2)));
  CNavy* second = m_World.NewUnit<CNavy>("BBB", 2, SUBUNIT_GALLEY, 1);

  // Cavalry is counted first and infantry second: 500 and 2,000 men, then 1 and 2 regiments. The
  // third figure stays 0 because the army has no regiment of another kind.
  std::string const armyText = Head(*army) + " (UV_MANPOWER 500 / 2,000 / 0)\n (UV_REGIMENTS 1 / 2 / 0)\n";
  EXPECT_EQ(army->GetTooltip(nullptr).m_Instant.GetStdString(), armyText) << "no fleet in the army's tooltip";
  // The fleet asked comes first, then the other one in the harbour, although it belongs to another
  // country. Of the four counts, big ships fill the first, galleys the third and transports the
  // fourth.
  std::string const fleets = Head(*fleet) + " (UV_SHIPS 2 / 0 / 0 / 1)\n" + Head(*second) + " (UV_SHIPS 0 / 0 / 1 / 0)\n";
  EXPECT_EQ(fleet->GetTooltip(nullptr).m_Instant.GetStdString(), fleets) << "the harbour's fleets, no army";

  // At sea a fleet with troops on board says how many regiments it carries; the army is not listed.
  CNavy* transport = m_World.NewUnit<CNavy>("AAA", 7, SUBUNIT_TRANSPORT, 2);
  CArmy* troops = m_World.NewUnit<CArmy>("AAA", 7, SUBUNIT_INFANTRY, 3);
  // Loading is what adds the "- #3" to the fleet's line: the number counts the three regiments of
  // the army on board, not the armies.
  transport->Load(troops);
  EXPECT_EQ(transport->GetTooltip(nullptr).m_Instant.GetStdString(), Head(*transport) + " (UV_SHIPS 0 / 0 / 0 / 2) - #3\n");
  transport->UnLoad(troops);
}

TEST_F(UnitAvatarTest, AnArmyShowsItsMenWithoutAbbreviation)
{
  struct SCase
  {
    std::vector<int> strengths;  // thousandths of a full regiment
    char const* shown;
  };
  // Each row sums its regiments in thousandths and shows the sum as men. 1000 + 1000 + 5 gives
  // 2,005, which also checks that the zeros after the separator are kept, and 150 full regiments
  // must read 150,000 with no shortened form.
  for (SCase const& c : {SCase{{950}, "950"}, SCase{{1000, 1000, 5}, "2,005"}, SCase{{1000, 1000, 50}, "2,050"},
                         SCase{{1000, 1000, 500}, "2,500"}, SCase{std::vector<int>(150, 1000), "150,000"}})
  {
    CArmy* army = m_World.NewUnit<CArmy>("AAA", 1, SUBUNIT_INFANTRY, static_cast<int>(c.strengths.size()));
    int i = 0;
    // The army was made with one regiment per entry of strengths, so the running index stays
    // within the vector.
    for (CSubUnit* regiment : army->GetSubUnits())
      regiment->SetStrength(CFixedPoint::FromRaw(c.strengths[i++]));
    EXPECT_EQ(army->GetVisualStrength(), CString(c.shown));
    // The army is removed before the next row, so the rows do not pile up armies in province 1.
    CMilitaryWorld::State().DeleteUnit(army);
  }
}

TEST_F(UnitAvatarTest, TheAvatarsModelComesFromTheGunsTheOwnerOrTheLandTheUnitStandsIn)
{
  CSubUnitDefinition const* frigate = CMilitaryWorld::AddType("frigate", "type = big_ship\nbase_cannons = 20\n");
  CSubUnitDefinition const* hulk = CMilitaryWorld::AddType("hulk", "type = transport\nbase_cannons = 0\n");
  // The fleet starts with no ships, so its model depends on the types set below and not on a
  // default ship.
  CNavy* fleet = m_World.NewUnit<CNavy>("AAA", 7, SUBUNIT_TRANSPORT, 0);
  // The one ship with guns stands in the middle and is outnumbered, so neither the first ship, the
  // last one nor the commonest type could give the expected answer by chance.
  for (CSubUnitDefinition const* type : {hulk, frigate, hulk})
  {
    CSubUnit* ship = CMilitaryWorld::NewSubUnit(SUBUNIT_TRANSPORT, m_World.Province(7));
    // The type set here replaces the one the ship was made with, so the frigate counts by its 20
    // guns even though it was created as a transport.
    ship->SetSubUnitType(type);
    fleet->AddSubUnit(ship);
  }
  EXPECT_EQ(fleet->GetAvatarModelName(), CString("frigate"));
  CNavy* cogs = m_World.NewUnit<CNavy>("AAA", 7, SUBUNIT_TRANSPORT, 0);
  CSubUnit* plain = CMilitaryWorld::NewSubUnit(SUBUNIT_TRANSPORT, m_World.Province(7));
  plain->SetSubUnitType(hulk);
  cogs->AddSubUnit(plain);
  EXPECT_EQ(cogs->GetAvatarModelName(), CString("cog")) << "no ship with guns";

  auto cultures = std::make_unique<SScriptInput>("westerngfx indiangfx\n");
  // release() gives up ownership of the reader, so this function no longer frees it. The Read
  // calls further down merely borrow theirs for the length of the call.
  CGraphicalCultureTypeDataBase::AccessInstance()->InitFromFile(cultures->TextReader().release());
  {
    SScriptInput owner("graphical_culture = westerngfx\n");
    CMilitaryWorld::Country("BBB")->Read(*owner.TextReader());
  }
  CTechnology level(2);
  {
    SScriptInput sprites("sprite_level = 2\n");
    level.Read(*sprites.TextReader());
  }
  // The culture read above gives the model name its first half and the applied technology its
  // sprite level: westerngfx and 2 make "westerngfx_2".
  CMilitaryWorld::Country("BBB")->GetTechnologyStatus()->ApplyTechnology(&level);
  // The rebels' own country gets no culture or technology here, so the expected name can come only
  // from the land they stand in, province 4.
  CArmy* rebels = m_World.NewUnit<CArmy>("REB", 4, SUBUNIT_INFANTRY, 1);
  EXPECT_EQ(rebels->GetAvatarModelName(), CString("westerngfx_2")) << "the province owner's look";
  CArmy* own = m_World.NewUnit<CArmy>("BBB", 1, SUBUNIT_INFANTRY, 1);
  EXPECT_EQ(own->GetAvatarModelName(), CString("westerngfx_2"));
  // The texture is named by the country's tag where the model is named by its culture; both end in
  // the same sprite level.
  EXPECT_EQ(own->GetAvatarTextureName(), CString("BBB_2"));

  CNativeType natives(CString("forest_tribes"), 1);
  {
    SScriptInput look("graphics = indiangfx\n");
    natives.Read(*look.TextReader());
  }
  // The template is given the address of a local object. It must be taken off again before the
  // test ends, or the province would point at a destroyed native type.
  m_World.Province(5)->GetTemplate()->SetNativeType(&natives);
  CArmy* tribe = m_World.NewUnit<CArmy>("NAT", 5, SUBUNIT_INFANTRY, 1);
  EXPECT_EQ(tribe->GetAvatarModelName(), CString("indiangfx_1"));
  m_World.Province(5)->GetTemplate()->SetNativeType(nullptr);
  // Drops the cultures loaded above, so that they do not carry over into later tests of the same
  // process.
  CGraphicalCultureTypeDataBase::UninitialiseInstance();
}

TEST_F(UnitAvatarTest, AShipTurnsAtOneRadianASecondAndAStoredArrowStateIsSpentBelowAHundred)
{
  CNavy* fleet = m_World.NewUnit<CNavy>("AAA", 7, SUBUNIT_BIG_SHIP, 1);
  // For a ship this sets the heading to turn towards, not the heading itself; UpdateAvatar does
  // the turning.
  fleet->SetAvatarYRotate(3.1415927f);
  EXPECT_EQ(fleet->GetAvatarRotation(), 0.0f) << "a ship turns frame by frame";
  // 31 frames of 0.1 seconds at one radian a second make 3.1 radians. The target is about 0.04
  // further, less than the 0.1 a frame would add, so the ship rests there instead of swinging past
  // it.
  for (int frame = 0; frame < 31; ++frame)
    fleet->UpdateAvatar(0.1f, false);
  EXPECT_NEAR(fleet->GetAvatarRotation(), 3.1f, 1e-4f);
  for (int frame = 0; frame < 5; ++frame)
    fleet->UpdateAvatar(0.1f, false);
  EXPECT_NEAR(fleet->GetAvatarRotation(), 3.1f, 1e-4f) << "the last 0.04 is less than a frame's turn";
  // The new target is 3.1 radians away, far more than one frame's turn, so an unchanged heading
  // can only be due to the zoom flag.
  fleet->SetAvatarYRotate(0.0f);
  fleet->UpdateAvatar(0.1f, true);
  EXPECT_NEAR(fleet->GetAvatarRotation(), 3.1f, 1e-4f) << "no turning while the map is zoomed out";

  CArmy* army = m_World.NewUnit<CArmy>("AAA", 1, SUBUNIT_INFANTRY, 1);
  army->SetAvatarYRotate(1.0f);
  EXPECT_EQ(army->GetAvatarRotation(), 1.0f) << "an army turns at once";
  // One arrow part is worth 100 steps. 250 holds two whole parts, which are dropped, and 50 of the
  // next. Taking the advance also clears the stored state, so a second call returns 0.
  army->SetArrowState(250);
  EXPECT_EQ(army->TakeArrowAdvance(), 50);
  EXPECT_EQ(army->GetArrowState(), 0);
  EXPECT_EQ(army->TakeArrowAdvance(), 0);
}

namespace
{
// The drawn side as a record: which figure was made for which model, where it was put, what it
// plays and whether it was hidden.
class CRecordingUnitGraphics : public TUnitGraphics
{
public:
  CGraphicalObject* CreateFigure(CUnit& unit) override
  {
    calls.push_back("create " + unit.GetAvatarModelName().GetStdString());
    // Stand-ins for figures: distinct addresses the unit only hands back.
    return reinterpret_cast<CGraphicalObject*>(&m_Figures[m_nMade++ % 8]);
  }
  void DeleteFigure(CUnit&, CGraphicalObject*) override { calls.push_back("delete"); }
  void SetAnimation(CGraphicalObject*, CString const& animation) override
  {
    calls.push_back("play " + animation.GetStdString());
  }
  void SetYRotate(CGraphicalObject*, float angle) override { calls.push_back("turn " + std::to_string(angle)); }
  void Show(CGraphicalObject*, bool shown) override { calls.push_back(shown ? "show" : "hide"); }
  // Coordinates are cut to whole numbers, as in the helpers that build the expected texts, so
  // differences within one unit do not matter. The height is not recorded.
  void Place(CGraphicalObject*, CProvince const& province, CVector3<float> const& at) override
  {
    calls.push_back("place " + std::to_string(province.GetID()) + " " + std::to_string(static_cast<int>(at.x)) +
                    " " + std::to_string(static_cast<int>(at.z)));
  }
  void Update(CUnit&, bool zoomedOut) override { calls.push_back(zoomedOut ? "zoomed out" : "zoomed in"); }
  // Only the east-west direction counts: 1 when the target has the larger x, otherwise -1, equal
  // values included. Nothing is recorded, so asking for a heading leaves no trace in the calls.
  float GetHeading(CVector3<float> const& from, CVector3<float> const& to) const override
  {
    return to.x > from.x ? 1.0f : -1.0f;
  }

  // Writes each leg as province:start-end. Legs and provinces are walked in step, so there must be
  // a province for each leg, and each leg needs at least one point. A new arrow starts empty,
  // hence the reset of the state.
  CMultipartArrow* CreateArrow(CUnit&, SArrowLegs const& legs) override
  {
    std::string call = "arrow";
    std::size_t leg = 0;
    for (CList<CVector3<float>> const& points : legs.legs)
      call += " " + std::to_string(legs.provinces[leg++]->GetID()) + ":" + Point(points.GetHeadData()) + "-" +
              Point(points.GetTailData());
    calls.push_back(call + (legs.amphibious ? " straight" : ""));
    // The recorded text holds just the end points of a leg, so the legs are kept for tests that
    // look at the points between.
    lastLegs = legs.legs;
    state = 0;
    return reinterpret_cast<CMultipartArrow*>(&m_Arrow);
  }
  void DeleteArrow(CUnit&, CMultipartArrow*) override { calls.push_back("delete arrow"); }
  // Steps add up without a limit at 100; the sum falls back to 0 when a part is taken down or a
  // new arrow is made.
  void AdvanceArrow(CMultipartArrow*, int steps) override
  {
    state += steps;
    calls.push_back("advance " + std::to_string(steps));
  }
  void ShowArrow(CMultipartArrow*) override { calls.push_back("show arrow"); }
  int GetArrowState(CMultipartArrow const*) const override { return state; }
  void TakeDownArrowPart(CMultipartArrow*) override
  {
    state = 0;
    calls.push_back("take down");
  }
  // An owner passed along means that the unit holds on to the marker, which the record notes as
  // "kept". Without an owner the marker is merely put down in the province.
  CGraphicalObject* CreateProjection(CUnit* owner, CProvince const& province, CString const& type,
                                     CVector3<float> const& at) override
  {
    calls.push_back(type.GetStdString() + " " + std::to_string(province.GetID()) + " " + Point(at) +
                    (owner != nullptr ? " kept" : ""));
    return reinterpret_cast<CGraphicalObject*>(&m_Marker);
  }
  void PlaceMarker(CGraphicalObject*, CProvince const& province, CVector3<float> const& at) override
  {
    calls.push_back("marker " + std::to_string(province.GetID()) + " " + Point(at));
  }
  void DeleteMarker(CUnit&, CGraphicalObject*) override { calls.push_back("delete marker"); }

  static std::string Point(CVector3<float> const& at)
  {
    return std::to_string(static_cast<int>(at.x)) + "," + std::to_string(static_cast<int>(at.z));
  }

  // Calls are held in the order they came, so comparing the list checks the sequence as well as
  // the content.
  std::vector<std::string> calls;
  CList<CList<CVector3<float>>> lastLegs;
  // One state serves whichever arrow was made last, so a test that reads it should have a single
  // arrow in play.
  int state = 0;

private:
  long m_Arrow = 0, m_Marker = 0;
  // Eight addresses are handed out in turn, so the ninth figure shares the address of the first.
  // They point at plain numbers and must never be used as real figures.
  long m_Figures[8] = {};
  int m_nMade = 0;
};

// An owner that does nothing. The tests need its address alone, since a unit with no graphics
// owner is given no figure.
class CFigureOwner : public CQRVIdler
{
public:
  void Idle() override {}
  void InitInput(CMouse*, CKeyBoard*) override {}
  void RestoreDeviceObjects() override {}
  void FreeDeviceObjects() override {}
  CSession* GetSession() override { return nullptr; }
  void ShowInfoDialog(CString const&, CString const&, CString const&) override {}
};

class UnitFigureTest : public UnitAvatarTest
{
protected:
  UnitFigureTest() { TUnitGraphics::SetInstance(&m_Graphics); }
  // This body runs while m_Graphics and m_Owner still exist. They are destroyed before m_World,
  // which belongs to the base class, so both pointers are cleared here and the world's teardown
  // cannot reach a destroyed recorder through them.
  ~UnitFigureTest() override
  {
    CMilitaryWorld::State().SetGraphicsOwner(nullptr);
    TUnitGraphics::SetInstance(nullptr);
  }

  // The unit takes its figure as the running game gives one to every unit at its start.
  template <class Unit>
  Unit* Shown(char const* tag, int province, SubUnitType kind)
  {
    Unit* unit = m_World.NewUnit<Unit>(tag, province, kind, 1);
    unit->SetGraphicsOwner(&m_Owner);
    unit->InitialiseAvatar();
    return unit;
  }
  // The template stores unit places relative to the province's centre, so the centre is added. The
  // centre's y is the map's second axis, which is z in space.
  std::string Place(int id, UNIT_STACK stack) const
  {
    CProvinceTemplate const* shape = m_World.Province(id)->GetTemplate();
    CVector3<float> const at = shape->GetUnitPosition(stack);
    return "place " + std::to_string(id) + " " + std::to_string(static_cast<int>(at.x + shape->GetCenter().x)) + " " +
           std::to_string(static_cast<int>(at.z + shape->GetCenter().y));
  }
  // Hands over the calls and leaves the record empty, so the next expectation sees just what
  // happened since. Calling it and ignoring the result discards the calls of the set-up.
  std::vector<std::string> Take()
  {
    std::vector<std::string> calls;
    calls.swap(m_Graphics.calls);
    return calls;
  }

  CRecordingUnitGraphics m_Graphics;
  CFigureOwner m_Owner;
};

using Calls = std::vector<std::string>;
} // namespace

TEST_F(UnitFigureTest, OnlyAShownUnitGetsAFigureWhichStandsAtItsPlaceAndGoesWithTheUnit)
{
  CArmy* hidden = m_World.NewUnit<CArmy>("AAA", 1, SUBUNIT_INFANTRY, 1);
  hidden->InitialiseAvatar();
  EXPECT_EQ(hidden->GetAvatar(), nullptr) << "no figure without a screen";

  CArmy* army = Shown<CArmy>("AAA", 1, SUBUNIT_INFANTRY);
  ASSERT_NE(army->GetAvatar(), nullptr);
  EXPECT_EQ(Take(), (Calls{"create _1", "turn 3.141593"}));
  army->SetLocation(m_World.Province(1));
  EXPECT_EQ(Take(), Calls{Place(1, STACK_STANDING)}) << "a standing army at the standing place";
  army->InitialiseAvatar();
  EXPECT_EQ(Take(), (Calls{"hide", "delete", "create _1", "turn 3.141593"})) << "a new figure replaces the old";

  // Marching, the figure walks at the moving place, turned towards the next province; stopped,
  // it idles at the standing place facing its rest.
  CPath path;
  path.Append(2);
  // The first three calls are pinned and later ones are left open. The size is asserted before the
  // indexing, because a missing call would otherwise read past the end of the list.
  army->AddMovement(path, true);
  Calls const marching = Take();
  ASSERT_GE(marching.size(), 3u);
  EXPECT_EQ(marching[0], "play walk");
  EXPECT_EQ(marching[1], Place(1, STACK_MOVING));
  // The recorder's heading is 1 or -1 by comparing x, so the expected turn repeats that comparison
  // on the unit points of the two provinces.
  EXPECT_EQ(marching[2], "turn " + std::to_string(m_World.Province(2)->GetTemplate()->GetUnitPoint().x >
                                                           m_World.Province(1)->GetTemplate()->GetUnitPoint().x
                                                       ? 1.0f
                                                       : -1.0f))
      << "towards the next province";
  army->CancelMovement();
  Calls const stopped = Take();
  ASSERT_GE(stopped.size(), 3u);
  EXPECT_EQ((Calls{stopped[0], stopped[1], stopped[2]}), (Calls{"play idle", Place(1, STACK_STANDING), "turn 3.141593"}));

  army->UpdateAvatar(0.1f, true);
  EXPECT_EQ(Take(), Calls{"zoomed out"}) << "the frame hands the zoom to the figure";
  CMilitaryWorld::State().DeleteUnit(army);
  EXPECT_EQ(Take(), Calls{"delete"}) << "the unit's figure goes with it";
}

TEST_F(UnitFigureTest, AnArmyOnItsFleetAndAFleetInPortAreHidden)
{
  CArmy* army = Shown<CArmy>("AAA", 7, SUBUNIT_INFANTRY);
  Take();
  // No fleet carries this army, yet it is hidden: standing in a sea province is enough. Its figure
  // is still placed.
  army->SetLocation(m_World.Province(7));
  EXPECT_EQ(Take(), (Calls{"hide", Place(7, STACK_STANDING)})) << "an army standing at sea";

  CNavy* fleet = Shown<CNavy>("AAA", 2, SUBUNIT_BIG_SHIP);
  // A fleet rests at 3.926991 radians, five quarters of pi, where an army rests at pi.
  EXPECT_EQ(Take(), (Calls{"create carrack", "turn 3.926991"}));
  fleet->SetLocation(m_World.Province(2));
  // The port's position is already in map coordinates, so no centre is added to it, unlike the
  // standing and moving places that Place() works out.
  CMapPoint const& port = m_World.Province(2)->GetTemplate()->GetPortPosition();
  EXPECT_EQ(Take(), (Calls{"place 2 " + std::to_string(static_cast<int>(port.x)) + " " +
                               std::to_string(static_cast<int>(port.y)),
                           "hide"}))
      << "a fleet in port lies at the port, and the harbour shows it";
}

TEST_F(UnitFigureTest, ASelectedArmysArrowRunsAlongItsRouteFillsAsItMarchesAndKeepsItsProgressDeselected)
{
  CArmy* army = Shown<CArmy>("BBB", 4, SUBUNIT_INFANTRY);
  army->SetLocation(m_World.Province(4));
  CPath path;
  path.Append(5);
  path.Append(6);
  army->AddMovement(path, true);
  Take();
  EXPECT_EQ(army->GetMovementArrow(), nullptr) << "no arrow while the army is not selected";

  // Selected: one part per leg, each from the leg's first pixel in the province it starts in,
  // and the ring at the army's moving place.
  army->SetSelected(true);
  // Setting the flag alone draws nothing; OnSelect builds the arrow and the ring.
  army->OnSelect(nullptr);
  Calls const selected = Take();
  ASSERT_GE(selected.size(), 3u);
  std::string legs = "arrow";
  CProvince const* from = m_World.Province(4);
  // Follows the route 4 to 5 to 6. Each leg's path belongs to the province it starts in and is
  // looked up by the neighbour it leads to, so from must move on after each leg.
  for (int id : {5, 6})
  {
    CProvinceTemplate const* shape = from->GetTemplate();
    CArray<CPixel> const& pixels = shape->GetVisiblePath(shape->GetNeighbourIndex(id))->GetPixels();
    legs += " " + std::to_string(from->GetID()) + ":" + CRecordingUnitGraphics::Point(pixels[0].GetSpacePos()) + "-" +
            CRecordingUnitGraphics::Point(pixels[pixels.GetSize() - 1].GetSpacePos());
    from = m_World.Province(id);
  }
  CVector3<float> const moving = army->GetAvatarPlace(*m_World.Province(4));
  // "advance 0" appears because a newly built arrow is moved on by the stored state even when
  // nothing has been marched yet.
  EXPECT_EQ(selected, (Calls{legs, "advance 0", "show arrow",
                             "selection_projection 4 " + CRecordingUnitGraphics::Point(moving) + " kept"}));

  // Each day fills the leading part by the day's share; arrival fills it to its end and takes
  // it down.
  for (int day = 0; day < 40 && army->GetPath().GetSize() == 2; ++day)
    army->ProgressMovementOneDay();
  Calls const marched = Take();
  EXPECT_NE(std::find(marched.begin(), marched.end(), "take down"), marched.end());
  auto const advances = std::count_if(marched.begin(), marched.end(),
                                      [](std::string const& call) { return call.rfind("advance ", 0) == 0; });
  // At least one advance comes from a day's march and one from filling the part to its end on
  // arrival.
  EXPECT_GE(advances, 2);
  EXPECT_EQ(m_Graphics.state, 0) << "the next part starts empty";

  // A day on the second leg, then deselected: the arrow's state is kept and the arrow rebuilt
  // from it on the next selection, less whole parts.
  army->ProgressMovementOneDay();
  int const progress = m_Graphics.state;
  ASSERT_GT(progress, 0);
  Take();
  army->SetSelected(false);
  army->OnDeSelect();
  EXPECT_EQ(Take(), (Calls{"delete arrow", "delete marker"}));
  EXPECT_EQ(army->GetArrowState(), progress);
  // Two whole parts are added on top of the real progress. As with 250 above, the hundreds are
  // dropped: a progress of 30 would be stored as 230 and come back as 30.
  army->SetArrowState(progress + 200);
  army->SetSelected(true);
  army->OnSelect(nullptr);
  Calls const again = Take();
  ASSERT_GE(again.size(), 2u);
  // The first leg is done, so the rebuilt arrow begins in province 5, not where the march started.
  EXPECT_EQ(again[0].rfind("arrow 5:", 0), 0u) << again[0];
  EXPECT_EQ(again[1], "advance " + std::to_string(m_Graphics.state));
  army->SetSelected(false);
  army->OnDeSelect();
  CMilitaryWorld::State().DeleteUnit(army);
}

TEST_F(UnitFigureTest, AnArrowKeepsToOneSideOfTheSeamAndAnArmyBoardingAFleetGetsOneStraightPart)
{
  // Eastmarch (6) borders Vardholm (1) across the east-west seam of the 64 pixels wide map.
  CArmy* crossing = Shown<CArmy>("BBB", 6, SUBUNIT_INFANTRY);
  crossing->SetLocation(m_World.Province(6));
  CPath west;
  west.Append(1);
  crossing->AddMovement(west, true);
  // The legs are asked for directly, so the army need not be selected and no arrow has to be
  // drawn.
  SArrowLegs const seam = crossing->GetArrowLegs();
  ASSERT_EQ(seam.legs.GetSize(), 1);
  // Starting from the first point makes the first comparison zero. After that, a wrap from x 63 to
  // 0 would show up as a jump of 63 against the allowed 2.
  float previous = seam.legs.GetHeadData().GetHeadData().x;
  for (CVector3<float> const& point : seam.legs.GetHeadData())
  {
    EXPECT_LE(std::abs(point.x - previous), 2.0f) << "no jump across the map";
    previous = point.x;
  }
  // previous now holds the last point. The route must run on past the edge of the map; wrapped
  // round, it would end near x 0 instead.
  EXPECT_GT(previous, 60.0f) << "Vardholm's side lies beyond the east edge";
  CMilitaryWorld::State().DeleteUnit(crossing);

  CNavy* fleet = Shown<CNavy>("AAA", 7, SUBUNIT_TRANSPORT);
  fleet->SetLocation(m_World.Province(7));
  CArmy* army = Shown<CArmy>("AAA", 2, SUBUNIT_INFANTRY);
  army->SetLocation(m_World.Province(2));
  CPath path;
  path.Append(7);
  army->AddMovement(path, true);
  army->SetSelected(true);
  Take();
  // BuildArrows is called directly, so the first recorded call is the arrow itself. Going aboard
  // ignores the pixel path between the provinces and draws from the land's unit point to the sea's
  // centre.
  army->BuildArrows();
  Calls const boarding = Take();
  ASSERT_FALSE(boarding.empty());
  CProvinceTemplate const* land = m_World.Province(2)->GetTemplate();
  CProvinceTemplate const* sea = m_World.Province(7)->GetTemplate();
  EXPECT_EQ(boarding[0], "arrow 2:" + CRecordingUnitGraphics::Point(land->GetUnitPoint().GetSpacePos()) + "-" +
                             CRecordingUnitGraphics::Point(sea->GetCenter().GetSpacePos()) + " straight");
  ASSERT_EQ(m_Graphics.lastLegs.GetSize(), 1);
  EXPECT_EQ(m_Graphics.lastLegs.GetHeadData().GetSize(), 4) << "start, 15 %, half way, end";

  army->AttachProjectionObjectToProvince(m_World.Province(5), CString("legal_selection_projection"));
  EXPECT_EQ(Take(), Calls{"legal_selection_projection 5 " +
                          CRecordingUnitGraphics::Point(army->GetPositionFor(m_World.Province(5)))})
      << "the unit keeps no hold on it";
  army->SetSelected(false);
  army->OnDeSelect();
  CMilitaryWorld::State().DeleteUnit(army);
  CMilitaryWorld::State().DeleteUnit(fleet);
}

TEST_F(UnitFigureTest, InBattleTheFigureAndTheRingTakeTheAttackersPlaceAndAfterItTheStandingOne)
{
  CArmy* army = Shown<CArmy>("AAA", 1, SUBUNIT_INFANTRY);
  army->SetLocation(m_World.Province(1));
  army->SetSelected(true);
  army->OnSelect(nullptr);
  Take();
  CProvinceTemplate const* shape = m_World.Province(1)->GetTemplate();
  // The stored place is relative to the province's centre. It is made absolute here because the
  // ring's call is compared by its point, while Place() returns the finished text for the figure.
  CVector3<float> attacking = shape->GetUnitPosition(STACK_ATTACKING);
  attacking.x += static_cast<float>(shape->GetCenter().x);
  attacking.z += static_cast<float>(shape->GetCenter().y);
  army->OnCombatStart(true);
  // An attacker turns to 0.6283185 radians, a fifth of pi. The figure is moved before the ring
  // here, whereas after the battle the ring goes first.
  EXPECT_EQ(Take(), (Calls{"play fire", "turn " + std::to_string(0.6283185f), Place(1, STACK_ATTACKING),
                           "marker 1 " + CRecordingUnitGraphics::Point(attacking)}));
  army->OnCombatEnd();
  Calls const after = Take();
  ASSERT_GE(after.size(), 4u);
  EXPECT_EQ((Calls{after[0], after[1], after[2], after[3]}),
            (Calls{"play idle", "turn 3.141593",
                   "marker 1 " + CRecordingUnitGraphics::Point(army->GetAvatarPlace(*m_World.Province(1))),
                   Place(1, STACK_STANDING)}));
  army->SetSelected(false);
  army->OnDeSelect();
  CMilitaryWorld::State().DeleteUnit(army);
}
