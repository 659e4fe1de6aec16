// How units show themselves: the tooltip of an army and of a fleet in harbour, the men an army
// shows, the model its avatar asks for (ships by their guns, rebels and natives by the land they
// stand in), a ship's turning and the advance of a rebuilt movement arrow.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "game/country/leader.h"
#include "game/map/graphicalculture.h"
#include "game/map/natives.h"
#include "game/map/provincetemplate.h"
#include "game/rules/technology.h"
#include "game/rules/technologystatus.h"
#include "tests/game/military/militaryworld.h"

namespace
{
class UnitAvatarTest : public ::testing::Test
{
protected:
  CMilitaryWorld m_World;
};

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
  army->GetSubUnits().GetTailData()->SetStrength(CFixedPoint::FromRaw(500));
  CNavy* fleet = m_World.NewUnit<CNavy>("AAA", 2, SUBUNIT_BIG_SHIP, 2);
  fleet->AddSubUnit(CMilitaryWorld::NewSubUnit(SUBUNIT_TRANSPORT, m_World.Province(2)));
  CNavy* second = m_World.NewUnit<CNavy>("BBB", 2, SUBUNIT_GALLEY, 1);

  std::string const armyText = Head(*army) + " (UV_MANPOWER 500 / 2,000 / 0)\n (UV_REGIMENTS 1 / 2 / 0)\n";
  EXPECT_EQ(army->GetTooltip(nullptr).m_Instant.GetStdString(), armyText) << "no fleet in the army's tooltip";
  std::string const fleets = Head(*fleet) + " (UV_SHIPS 2 / 0 / 0 / 1)\n" + Head(*second) + " (UV_SHIPS 0 / 0 / 1 / 0)\n";
  EXPECT_EQ(fleet->GetTooltip(nullptr).m_Instant.GetStdString(), fleets) << "the harbour's fleets, no army";

  // At sea a fleet with troops on board says how many regiments it carries; the army is not listed.
  CNavy* transport = m_World.NewUnit<CNavy>("AAA", 7, SUBUNIT_TRANSPORT, 2);
  CArmy* troops = m_World.NewUnit<CArmy>("AAA", 7, SUBUNIT_INFANTRY, 3);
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
  for (SCase const& c : {SCase{{950}, "950"}, SCase{{1000, 1000, 5}, "2,005"}, SCase{{1000, 1000, 50}, "2,050"},
                         SCase{{1000, 1000, 500}, "2,500"}, SCase{std::vector<int>(150, 1000), "150,000"}})
  {
    CArmy* army = m_World.NewUnit<CArmy>("AAA", 1, SUBUNIT_INFANTRY, static_cast<int>(c.strengths.size()));
    int i = 0;
    for (CSubUnit* regiment : army->GetSubUnits())
      regiment->SetStrength(CFixedPoint::FromRaw(c.strengths[i++]));
    EXPECT_EQ(army->GetVisualStrength(), CString(c.shown));
    CMilitaryWorld::State().DeleteUnit(army);
  }
}

TEST_F(UnitAvatarTest, TheAvatarsModelComesFromTheGunsTheOwnerOrTheLandTheUnitStandsIn)
{
  CSubUnitDefinition const* frigate = CMilitaryWorld::AddType("frigate", "type = big_ship\nbase_cannons = 20\n");
  CSubUnitDefinition const* hulk = CMilitaryWorld::AddType("hulk", "type = transport\nbase_cannons = 0\n");
  CNavy* fleet = m_World.NewUnit<CNavy>("AAA", 7, SUBUNIT_TRANSPORT, 0);
  for (CSubUnitDefinition const* type : {hulk, frigate, hulk})
  {
    CSubUnit* ship = CMilitaryWorld::NewSubUnit(SUBUNIT_TRANSPORT, m_World.Province(7));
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
  CMilitaryWorld::Country("BBB")->GetTechnologyStatus()->ApplyTechnology(&level);
  CArmy* rebels = m_World.NewUnit<CArmy>("REB", 4, SUBUNIT_INFANTRY, 1);
  EXPECT_EQ(rebels->GetAvatarModelName(), CString("westerngfx_2")) << "the province owner's look";
  CArmy* own = m_World.NewUnit<CArmy>("BBB", 1, SUBUNIT_INFANTRY, 1);
  EXPECT_EQ(own->GetAvatarModelName(), CString("westerngfx_2"));
  EXPECT_EQ(own->GetAvatarTextureName(), CString("BBB_2"));

  CNativeType natives(CString("forest_tribes"), 1);
  {
    SScriptInput look("graphics = indiangfx\n");
    natives.Read(*look.TextReader());
  }
  m_World.Province(5)->GetTemplate()->SetNativeType(&natives);
  CArmy* tribe = m_World.NewUnit<CArmy>("NAT", 5, SUBUNIT_INFANTRY, 1);
  EXPECT_EQ(tribe->GetAvatarModelName(), CString("indiangfx_1"));
  m_World.Province(5)->GetTemplate()->SetNativeType(nullptr);
  CGraphicalCultureTypeDataBase::UninitialiseInstance();
}

TEST_F(UnitAvatarTest, AShipTurnsAtOneRadianASecondAndAStoredArrowStateIsSpentBelowAHundred)
{
  CNavy* fleet = m_World.NewUnit<CNavy>("AAA", 7, SUBUNIT_BIG_SHIP, 1);
  fleet->SetAvatarYRotate(3.1415927f);
  EXPECT_EQ(fleet->GetAvatarRotation(), 0.0f) << "a ship turns frame by frame";
  for (int frame = 0; frame < 31; ++frame)
    fleet->UpdateAvatar(0.1f, false);
  EXPECT_NEAR(fleet->GetAvatarRotation(), 3.1f, 1e-4f);
  for (int frame = 0; frame < 5; ++frame)
    fleet->UpdateAvatar(0.1f, false);
  EXPECT_NEAR(fleet->GetAvatarRotation(), 3.1f, 1e-4f) << "the last 0.04 is less than a frame's turn";
  fleet->SetAvatarYRotate(0.0f);
  fleet->UpdateAvatar(0.1f, true);
  EXPECT_NEAR(fleet->GetAvatarRotation(), 3.1f, 1e-4f) << "no turning while the map is zoomed out";

  CArmy* army = m_World.NewUnit<CArmy>("AAA", 1, SUBUNIT_INFANTRY, 1);
  army->SetAvatarYRotate(1.0f);
  EXPECT_EQ(army->GetAvatarRotation(), 1.0f) << "an army turns at once";
  army->SetArrowState(250);
  EXPECT_EQ(army->TakeArrowAdvance(), 50);
  EXPECT_EQ(army->GetArrowState(), 0);
  EXPECT_EQ(army->TakeArrowAdvance(), 0);
}
