// What the computer opponents are told and with whose chance they answer, on the shipped world:
// a regiment or ship a construction finishes reaches its king and the subscribers the same day,
// created first and moved after; a hook draws from the generator of its agent's own country, and
// a draw with no opponent's generator is caught.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/foundation/random.h"
#include "engine/foundation/referenceobject.h"
#include "engine/session/session.h"
#include "game/ai/aiagent.h"
#include "game/ai/aisubscriber.h"
#include "game/country/construction.h"
#include "game/country/country.h"
#include "game/country/countrydatabase.h"
#include "game/map/province.h"
#include "game/military/unit.h"
#include "game/rules/religion.h"
#include "game/rules/subunitdefinition.h"
#include "game/state/airouter.h"
#include "game/state/gamestate.h"
#include "game/state/qrvai.h"
#include "tools/headless/headlessgame.h"

namespace
{
// Records the unit notices it hears, in order, and draws once in every war hook.
class CListener : public CAISubscriber
{
public:
  explicit CListener(CCountryTag const& country = CCountryTag()) : m_Country(country) {}
  CCountryTag GetDrawingCountry() const override { return m_Country; }
  bool WantTicks() const override { return false; }
  void NotifyArmyCreated(CArmy&) override { m_Heard.push_back(CAIRouter::NOTIFY_ARMY_CREATED); }
  void NotifyFleetCreated(CNavy&) override { m_Heard.push_back(CAIRouter::NOTIFY_FLEET_CREATED); }
  void NotifyArmyMoved(CArmy&) override { m_Heard.push_back(CAIRouter::NOTIFY_ARMY_MOVED); }
  void NotifyFleetMoved(CNavy&) override { m_Heard.push_back(CAIRouter::NOTIFY_FLEET_MOVED); }
  void NotifyWar(CCountry&, CCountry&) override { m_Draws.push_back(CQRVAI::Rand()); }

  CCountryTag m_Country;
  std::vector<int> m_Heard;
  std::vector<int> m_Draws;
};

class Notices : public ::testing::Test
{
protected:
  void SetUp() override
  {
    SHeadlessOptions options;
    options.dataFolder = PROJECT_SOURCE_DIR "/data";
    m_pGame = std::make_unique<CHeadlessGame>(options);
    ASSERT_TRUE(m_pGame->Start()) << m_pGame->Error();
    // What the start posted runs first.
    m_pGame->GetSession()->Update();
  }
  void TearDown() override
  {
    CQRVAI::HoldOrders(false);
    CQRVAI::DiscardHeldOrders();
    m_pGame.reset();
  }

  static CCurrentGameState& State() { return CCurrentGameState::AccessInstance(); }
  // The computer countries that own land, in index order.
  static std::vector<CCountry*> LandedComputers()
  {
    std::vector<CCountry*> found;
    for (int index = 1; index < State().GetMaxNumberOfCountries(); ++index)
      if (CCountry* country = State().GetCountryAt(index); country != nullptr && country->GetAI() != nullptr &&
                                                            country->GetTag().IsReal() &&
                                                            !country->GetOwnedProvinces().IsEmpty())
        found.push_back(country);
    return found;
  }
  // A province of a landed computer country, a port where asked.
  static CProvince* ComputerProvince(bool port)
  {
    for (CCountry* country : LandedComputers())
      for (int id : country->GetOwnedProvinces())
        if (CProvince* province = State().GetProvince(id); province != nullptr && (!port || province->HasPort()))
          return province;
    return nullptr;
  }
  static CSubUnitDefinition const* FirstDesign(bool ship)
  {
    for (CSubUnitDefinition const* type : CSubUnitDataBase::AccessInstance()->GetSubUnits())
      if (ship ? type->IsShip() : type->IsRegiment())
        return type;
    return nullptr;
  }

  std::unique_ptr<CHeadlessGame> m_pGame;
};
} // namespace

TEST_F(Notices, AUnitAConstructionFinishesReachesItsKingAndTheSubscribersThatDay)
{
  struct SCase
  {
    bool ship;
    std::vector<int> heard;
  };
  for (SCase const& c : {SCase{false, {CAIRouter::NOTIFY_ARMY_CREATED, CAIRouter::NOTIFY_ARMY_MOVED}},
                         SCase{true, {CAIRouter::NOTIFY_FLEET_CREATED, CAIRouter::NOTIFY_FLEET_MOVED}}})
  {
    SCOPED_TRACE(c.ship ? "ship" : "regiment");
    CProvince* province = ComputerProvince(c.ship);
    ASSERT_NE(province, nullptr);
    ASSERT_NE(FirstDesign(c.ship), nullptr);
    CListener listener;
    for (CAIRouter::ENotification type : {CAIRouter::NOTIFY_ARMY_CREATED, CAIRouter::NOTIFY_FLEET_CREATED,
                                          CAIRouter::NOTIFY_ARMY_MOVED, CAIRouter::NOTIFY_FLEET_MOVED})
      listener.Subscribe(type, false);

    CMilitaryConstruction construction;
    construction.SetUnit(FirstDesign(c.ship));
    CID const unitID = CReferenceObject::GetUniqueID();
    construction.SetID(unitID, CReferenceObject::GetUniqueID());
    construction.SetCountry(province->GetOwner());
    construction.SetLocation(province);
    construction.OnFinish();

    auto* unit = dynamic_cast<CUnit*>(CReferenceObject::GetObjectFromID(unitID));
    ASSERT_NE(unit, nullptr);
    EXPECT_EQ(unit->IsFleet(), c.ship);
    // The king has taken the unit into one of its agents before the day's opponent step.
    EXPECT_NE(unit->GetAgent(), nullptr);
    EXPECT_EQ(listener.m_Heard, c.heard);
  }
}

TEST_F(Notices, AHookDrawsFromTheGeneratorOfItsAgentsOwnCountry)
{
  std::vector<CCountry*> const computers = LandedComputers();
  ASSERT_GE(computers.size(), 3u);
  CCountry& a = *computers[0];
  CCountry& b = *computers[1];
  CCountry& drawer = *computers[2];
  CListener listener(drawer.GetTag());
  listener.Subscribe(CAIRouter::NOTIFY_WAR, false);
  CSimpleRandom expected = drawer.GetAI()->AccessRandom();
  int const machineDraws = CAIRandomScope::GetStrayDraws();
  // Inside another opponent's step too: the hook still draws from its own country's generator.
  {
    CAIRandomScope const other(*a.GetAI());
    CAIRouter::Notify(CAIRouter::NOTIFY_WAR, a.GetTag(), b.GetTag());
  }
  CAIRouter::Notify(CAIRouter::NOTIFY_WAR, b.GetTag(), a.GetTag());
  int const first = expected.GetInteger31();
  int const second = expected.GetInteger31();
  EXPECT_EQ(listener.m_Draws, (std::vector<int>{first, second}));
  EXPECT_EQ(CAIRandomScope::GetStrayDraws(), machineDraws);
}

TEST_F(Notices, ADrawOfAHookWhoseCountryNoOpponentPlaysIsCaught)
{
  std::vector<CCountry*> const computers = LandedComputers();
  ASSERT_GE(computers.size(), 2u);
  CListener listener;  // no country: no generator of its own
  listener.Subscribe(CAIRouter::NOTIFY_WAR, false);
  int const before = CAIRandomScope::GetStrayDraws();
  EXPECT_DEBUG_DEATH(CAIRouter::Notify(CAIRouter::NOTIFY_WAR, computers[0]->GetTag(), computers[1]->GetTag()),
                     "outside its own generator");
#ifdef NDEBUG
  EXPECT_EQ(CAIRandomScope::GetStrayDraws(), before + 1);
#else
  EXPECT_EQ(CAIRandomScope::GetStrayDraws(), before);  // the draw happened in the dead child
#endif
  // Outside every opponent's code the machine's own generator serves, and nothing is counted.
  int const counted = CAIRandomScope::GetStrayDraws();
  CQRVAI::Rand();
  EXPECT_EQ(CAIRandomScope::GetStrayDraws(), counted);
}

// The religion minister and the religion page read the tolerances the start gives: 5 for each
// faith of which the country owns a province, its own among them, -5 for the others.
TEST_F(Notices, AtTheStartACountryToleratesTheFaithsOfItsProvinces)
{
  CReligionDataBase const* religions = CReligionDataBase::AccessInstance();
  ASSERT_GT(religions->GetNumberOfReligions(), 2);
  int checked = 0;
  for (CCountry* country : LandedComputers())
  {
    std::vector<bool> owned(static_cast<std::size_t>(religions->GetNumberOfReligions()), false);
    for (int id : country->GetOwnedProvinces())
      if (CProvince const* province = State().GetProvince(id); province != nullptr && province->GetReligion() != nullptr)
        owned[static_cast<std::size_t>(province->GetReligion()->GetIndex())] = true;
    for (int index = 1; index < religions->GetNumberOfReligions(); ++index)
    {
      CReligion const* religion = religions->GetReligion(index);
      EXPECT_EQ(country->GetTolerance(religion), CFixedPoint(owned[static_cast<std::size_t>(index)] ? 5 : -5))
          << country->GetTag().GetTag() << " " << religion->GetName();
    }
    if (country->GetReligion() != nullptr && owned[static_cast<std::size_t>(country->GetReligion()->GetIndex())])
    {
      EXPECT_EQ(country->GetTolerance(country->GetReligion()), CFixedPoint(5));
      ++checked;
    }
  }
  EXPECT_GT(checked, 0);
}
