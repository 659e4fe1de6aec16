// Discovery of a province: the mark and the dates of groups and religions, the owner's capital
// found with it, the monthly spread by the game's delays, the switches, the fog of war, and the
// history entry that discovers and goes back; and the map refreshes a province asks for.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "game/map/provincehistory.h"
#include "game/messages/message.h"
#include "game/messages/messagehandler.h"
#include "game/messages/messagetype.h"
#include "game/map/provincetemplate.h"
#include "game/rules/continent.h"
#include "game/state/qrvidler.h"
#include "tests/engine/foundation/scriptfixture.h"
#include "tests/game/map/provinceworld.h"

namespace
{
class CRefreshIdler : public CQRVIdler
{
public:
  void Idle() override {}
  void InitInput(CMouse*, CKeyBoard*) override {}
  void RestoreDeviceObjects() override {}
  void FreeDeviceObjects() override {}
  CSession* GetSession() override { return nullptr; }
  void ShowInfoDialog(CString const&, CString const&, CString const&) override {}
  void SetNeedsUpdate(unsigned flags, int id) override { m_Refreshes.emplace_back(flags, id); }
  void AddDiscoveredProvince(CProvince* province) override { m_Spread.push_back(province->GetID()); }
  void DetermineFogOfWar() override { ++m_nFogPasses; }
  void LogMessage(CMessage const& message) override
  {
    m_Messages.push_back(message.GetType()->GetName().GetStdString() + " " + message.GetTagOne().GetTag() + " " +
                         message.GetTagTwo().GetTag() + " " + std::to_string(message.GetProvince()->GetID()));
  }

  std::vector<std::pair<unsigned, int>> m_Refreshes;
  std::vector<std::string> m_Messages;
  std::vector<int> m_Spread;
  int m_nFogPasses = 0;
};

class ProvinceDiscovery : public ProvinceWorld
{
protected:
  void SetUp() override
  {
    ProvinceWorld::SetUp();
    for (char const* tag : {"AAA", "BBB", "CCC"})
    {
      SetCountry(tag, "swedish", "catholic");
      Country(tag).SetTechnologyGroup(Western(), false);
    }
    Own(1, "AAA");
    Own(3, "BBB");
    Own(4, "BBB");
    Country("BBB").SetCapital(4);
  }
  void TearDown() override
  {
    for (int id = 0; id <= 5; ++id)
      Province(id).SetGraphicsOwner(nullptr);
    State().GetGamePlaySettings().SetValues(CArray<int>());
    State().SetPlayer(CCountryTag());
    CProvince::s_bTI = true;
    CProvince::s_bFOW = true;
    ProvinceWorld::TearDown();
  }
  static CTechnologyGroup const* Western() { return CTechnologyDataBase::AccessInstance()->GetGroup("western"); }
  static CTechnologyGroup const* Eastern() { return CTechnologyDataBase::AccessInstance()->GetGroup("eastern"); }
  static void SetSpreadOptions(int land, int sea)
  {
    CArray<int> options;
    for (int i = 0; i < CGamePlaySettings::OPTION_COUNT; ++i)
      options.Add(i == CGamePlaySettings::SPREAD1 ? land : i == CGamePlaySettings::SPREAD2 ? sea : 0);
    State().GetGamePlaySettings().SetValues(options);
  }
  static int Discoveries(CProvince& province)
  {
    std::vector<int> const tokens = History(province).Tokens();
    return static_cast<int>(std::count(tokens.begin(), tokens.end(), KW_discovered_by));
  }
  static CQRVDate Date(char const* text) { return CQRVDate(CString(text)); }
};

TEST_F(ProvinceDiscovery, DiscoveringMarksTheCountryAndMovesItsDatesOnlyEarlier)
{
  Province(2).Discover(Tag("AAA"), Date("1500.1.1"), true, false);
  Province(2).Discover(Tag("AAA"), Date("1450.1.1"), true, false);
  EXPECT_TRUE(Province(2).IsDiscovered(Tag("AAA")));
  EXPECT_FALSE(Province(2).IsDiscovered(Tag("CCC")));
  EXPECT_EQ(Discoveries(Province(2)), 1);  // the second time it was known already
  EXPECT_EQ(Province(2).GetDiscoverDate(Western()), Date("1450.1.1"));
  EXPECT_EQ(Province(2).GetReligionDiscoverDate(Religion("catholic")), Date("1450.1.1"));

  // A later date moves nothing unless forced.
  Province(2).ChangeDiscoverDate(Western(), Date("1600.1.1"), false);
  EXPECT_EQ(Province(2).GetDiscoverDate(Western()), Date("1450.1.1"));
  Province(2).ChangeDiscoverDate(Western(), Date("1600.1.1"), true);
  EXPECT_EQ(Province(2).GetDiscoverDate(Western()), Date("1600.1.1"));
  EXPECT_EQ(Province(2).GetDiscoverDate(Eastern()), CQRVDate::EndOfTime());

  // A tag outside the world marks nothing.
  Province(2).Discover(CCountryTag(), Date("1500.1.1"), true, false);
  EXPECT_EQ(Discoveries(Province(2)), 1);
}

TEST_F(ProvinceDiscovery, AForeignProvinceShowsTheWayToItsOwnersCapital)
{
  Province(3).Discover(Tag("AAA"), Date("1500.1.1"), true, false);
  EXPECT_TRUE(Province(3).IsDiscovered(Tag("AAA")));
  EXPECT_TRUE(Province(4).IsDiscovered(Tag("AAA")));
  EXPECT_EQ(Discoveries(Province(4)), 1);
  // The capital itself, and an unowned province, lead nowhere further.
  Province(4).Discover(Tag("CCC"), Date("1500.1.1"), false, false);
  Province(2).Discover(Tag("CCC"), Date("1500.1.1"), false, false);
  EXPECT_FALSE(Province(3).IsDiscovered(Tag("CCC")));
}

TEST_F(ProvinceDiscovery, SpreadFollowsTheDelaysOfTheGame)
{
  struct SCase
  {
    int id;             // 2 is land, 5 the sea
    int land, sea;      // the two options
    char const* known;  // since when the group knows the province
    char const* today;
    bool spreads;
  } const cases[] = {
      {2, 0, 1, "1400.1.1", "1424.12.31", false},
      {2, 0, 1, "1400.1.1", "1425.1.1", true},
      {2, 1, 0, "1400.1.1", "1425.1.1", false},  // 50 years on land
      {2, 4, 0, "1250.1.1", "1450.1.1", true},   // 200
      {2, 9, 0, "1400.1.1", "1449.12.31", false}, // an unknown option is 50
      {5, 0, 3, "1400.1.1", "1425.1.1", false},  // a sea zone waits 100 years
      {5, 0, 3, "1400.1.1", "1500.1.1", true},
  };
  for (SCase const& c : cases)
  {
    CProvince& province = Province(c.id);
    province.Clear();
    SetSpreadOptions(c.land, c.sea);
    State().SetDate(Date(c.today));
    province.ChangeDiscoverDate(Western(), Date(c.known), true);
    province.SpreadDiscoveries(false);
    std::string const what = std::to_string(c.id) + " " + c.known + " " + c.today;
    EXPECT_EQ(province.IsDiscovered(Tag("AAA")), c.spreads) << what;
    // BBB and CCC of the same group: BBB has land, CCC has none and never learns.
    EXPECT_EQ(province.IsDiscovered(Tag("BBB")), c.spreads) << what;
    EXPECT_FALSE(province.IsDiscovered(Tag("CCC"))) << what;
  }
}

TEST_F(ProvinceDiscovery, SpreadPassesOverTheCountriesThatKnowTheProvinceAlready)
{
  SetSpreadOptions(0, 0);
  State().SetDate(Date("1425.1.1"));
  using Tags = std::vector<char const*>;
  for (Tags const& known : {Tags{}, Tags{"AAA"}, Tags{"BBB"}, Tags{"AAA", "BBB"}, Tags{"CCC"}})
  {
    CProvince& province = Province(2);
    province.Clear();
    province.ChangeDiscoverDate(Western(), Date("1400.1.1"), true);
    std::string what;
    for (char const* tag : known)
    {
      province.SetDiscoveredBy(Tag(tag), true);
      what += std::string(tag) + " ";
    }
    province.SpreadDiscoveries(false);
    // Whoever knew it still does; of the others, the countries with land learn it.
    EXPECT_TRUE(province.IsDiscovered(Tag("AAA"))) << what;
    EXPECT_TRUE(province.IsDiscovered(Tag("BBB"))) << what;
    EXPECT_EQ(province.IsDiscovered(Tag("CCC")), what == "CCC ") << what;
  }
}

// The month's pass reads the countries once: a country that gains land or changes its group
// during the pass is weighed as it now stands, and the religion still carries the discovery.
TEST_F(ProvinceDiscovery, ASpreadInTheMonthsPassSeesLandAndGroupsChangedDuringIt)
{
  SetSpreadOptions(0, 0);
  State().SetDate(Date("1425.1.1"));
  CProvince& province = Province(2);
  auto spreadFromWestern = [&] {
    province.Clear();
    province.ChangeDiscoverDate(Western(), Date("1400.1.1"), true);
    province.SpreadDiscoveries(false);
  };
  CProvince::CSpreadPass const pass;
  spreadFromWestern();
  EXPECT_TRUE(province.IsDiscovered(Tag("AAA")));
  EXPECT_FALSE(province.IsDiscovered(Tag("CCC")));  // no land yet

  Own(0, "CCC");
  Country("AAA").SetTechnologyGroup(Eastern(), false);
  spreadFromWestern();
  EXPECT_TRUE(province.IsDiscovered(Tag("CCC")));
  EXPECT_FALSE(province.IsDiscovered(Tag("AAA")));  // no longer of the western group
  EXPECT_TRUE(province.IsDiscovered(Tag("BBB")));

  // Only the religion is old enough: every country of it learns, whatever its group.
  province.Clear();
  province.ChangeDiscoverDate(Religion("catholic"), Date("1370.1.1"), true);
  province.SpreadDiscoveries(false);
  for (char const* tag : {"AAA", "BBB", "CCC"})
    EXPECT_TRUE(province.IsDiscovered(Tag(tag))) << tag;
}

TEST_F(ProvinceDiscovery, KnownSinceTheStartOfTimeCountsFromTheEraAndTheReligionSpreadsToo)
{
  SetSpreadOptions(0, 0);
  State().SetDate(Date("1500.1.1"));  // later than the era's date, which the discovery keeps
  Province(2).ChangeDiscoverDate(Western(), CQRVDate::StartOfTime(), true);
  Province(2).SpreadDiscoveries(true);
  EXPECT_TRUE(Province(2).IsDiscovered(Tag("AAA")));
  CQRVDate const religion = Province(2).GetReligionDiscoverDate(Religion("catholic"));
  EXPECT_EQ(religion.GetQrvString(), CString("1478.1.1"));

  // Along the religion: twice the delay, and it teaches the group its date.
  Province(5).ChangeDiscoverDate(Religion("catholic"), Date("1400.1.1"), true);
  State().SetDate(Date("1449.12.31"));
  Province(5).SpreadDiscoveries(false);
  EXPECT_FALSE(Province(5).IsDiscovered(Tag("AAA")));
  State().SetDate(Date("1450.1.1"));
  Province(5).SpreadDiscoveries(false);
  EXPECT_TRUE(Province(5).IsDiscovered(Tag("AAA")));
  EXPECT_EQ(Province(5).GetDiscoverDate(Western()), Date("1400.1.1"));
}

TEST_F(ProvinceDiscovery, ThePlayersDiscoveriesReachTheMap)
{
  CRefreshIdler idler;
  for (int id = 0; id <= 5; ++id)
    Province(id).SetGraphicsOwner(&idler);
  State().SetPlayer(Tag("AAA"));
  for (int id = 1; id <= 5; ++id)
    Province(id).UpdateTerraIncognita();
  EXPECT_EQ(Province(1).GetTemplate()->IsTerraIncognita(), !Province(1).IsDiscovered(Tag("AAA")));
  EXPECT_TRUE(Province(2).GetTemplate()->IsTerraIncognita());

  // The player hears of it: a message naming the province, both tags the discoverer.
  SScriptInput types("DISCOVER = { }\n");
  CMessageHandler::AccessInstance()->InitTypes(types.TextReader().release());
  State().SetGraphicsOwner(&idler);
  CMessageHandler::AccessInstance()->Enable();
  Province(2).Discover(Tag("AAA"), Date("1500.1.1"), false, true);
  EXPECT_FALSE(Province(2).GetTemplate()->IsTerraIncognita());
  EXPECT_EQ(idler.m_Refreshes, (std::vector<std::pair<unsigned, int>>{{4, 2}}));
  EXPECT_EQ(idler.m_nFogPasses, 1);
  // Someone else's discovery leaves the player's map alone and tells the player nothing.
  Province(5).Discover(Tag("BBB"), Date("1500.1.1"), false, true);
  EXPECT_EQ(idler.m_Refreshes.size(), 1u);
  // A discovery without its message (the start of play) is silent too.
  Province(0).Discover(Tag("AAA"), Date("1500.1.1"), false, false);
  EXPECT_EQ(idler.m_Messages, std::vector<std::string>{"DISCOVER AAA AAA 2"});
  CMessageHandler::UninitialiseInstance();
  State().SetGraphicsOwner(nullptr);

  // The monthly spread names what the player learnt; the start of play does not.
  SetSpreadOptions(0, 0);
  State().SetDate(Date("1500.1.1"));
  Province(5).ChangeDiscoverDate(Western(), Date("1400.1.1"), true);
  Province(5).SpreadDiscoveries(false);
  EXPECT_EQ(idler.m_Spread, std::vector<int>{5});

  // Forgetting shows terra incognita again.
  Province(2).UnDiscover(Tag("AAA"));
  EXPECT_TRUE(Province(2).GetTemplate()->IsTerraIncognita());
  EXPECT_FALSE(Province(2).IsDiscovered(Tag("AAA")));
}

TEST_F(ProvinceDiscovery, FogAndTheTwoSwitches)
{
  CRefreshIdler idler;
  Province(2).SetGraphicsOwner(&idler);
  Province(2).FOW(true);
  Province(2).FOW(true);
  EXPECT_TRUE(Province(2).HasFOW());
  EXPECT_EQ(idler.m_Refreshes, (std::vector<std::pair<unsigned, int>>{{2, 2}}));  // only a change
  CProvince::s_bFOW = false;
  EXPECT_FALSE(Province(2).HasFOW());
  CProvince::s_bTI = false;
  EXPECT_TRUE(Province(2).IsDiscovered(Tag("CCC")));
  EXPECT_FALSE(Province(2).IsDiscoveredBy(Tag("CCC")));
}

TEST_F(ProvinceDiscovery, TheHistoryEntryDiscoversAndGoingBackRestores)
{
  Province(2).Discover(Tag("BBB"), Date("1400.1.1"), false, false);
  struct SCase
  {
    char const* value;
    bool marks;  // a country's tag, not a group's name
  } const cases[] = {{"AAA", true}, {"BBB", true}, {"eastern", false}};
  for (SCase const& c : cases)
  {
    CTechnologyGroup const* group = c.marks ? Western() : Eastern();
    CQRVDate const before = Province(2).GetDiscoverDate(group);
    bool const known = Province(2).IsDiscoveredBy(Tag(c.value));
    CDiscoverChange change(Province(2));
    CToken value{CString(c.value)};
    change.AssignMember(value);
    change.SetJustOurDate(Date("1300.1.1"));
    change.Execute(true);
    EXPECT_EQ(Province(2).GetDiscoverDate(group), Date("1300.1.1")) << c.value;
    if (c.marks)
    {
      EXPECT_TRUE(Province(2).IsDiscoveredBy(Tag(c.value))) << c.value;
    }
    change.Execute(false);
    EXPECT_EQ(Province(2).GetDiscoverDate(group), before) << c.value;
    EXPECT_EQ(Province(2).IsDiscoveredBy(Tag(c.value)), known) << c.value;
  }
}

TEST_F(ProvinceDiscovery, OwnerAndControllerChangesAskForTheirRefreshes)
{
  CRefreshIdler idler;
  Province(2).SetGraphicsOwner(&idler);
  Province(2).SetOwner(Tag("CCC"), Date("1500.1.1"), false);  // takes the control with it
  EXPECT_EQ(idler.m_Refreshes, (std::vector<std::pair<unsigned, int>>{{1, 2}, {256, 0}, {1, 2}, {256, 0}}));
  idler.m_Refreshes.clear();
  Province(2).SetController(Tag("CCC"), Date("1500.1.1"), false);
  Province(2).SetOwner(Tag("CCC"), Date("1500.1.1"), false);
  EXPECT_TRUE(idler.m_Refreshes.empty());
}

TEST_F(ProvinceDiscovery, AProvinceOnAnotherContinentThanTheCapitalLiesOverseas)
{
  CContinent westmark("westmark");
  CContinent eastreach("eastreach");
  // 4 borders 2 and 3, not the capital 1: an area of its own.
  Own(4, "AAA");
  Country("AAA").SetCapital(1);
  Province(1).SetContinent(&westmark);
  Province(4).SetContinent(&eastreach);
  Province(4).SetBaseTax(CFixedPoint(4), false);
  Province(4).CalculateModifier();
  EXPECT_EQ(Province(4).GetModifier().GetValue(MT_diplomats), CFixedPoint(1));  // the overseas role
  Province(4).SetContinent(&westmark);
  Province(4).CalculateModifier();
  EXPECT_EQ(Province(4).GetModifier().GetValue(MT_diplomats), CFixedPoint()) << "the capital's continent";
  // 2 joins it to the capital's area: on another continent, still not overseas.
  Province(4).SetContinent(&eastreach);
  Own(2, "AAA");
  Province(4).CalculateModifier();
  EXPECT_EQ(Province(4).GetModifier().GetValue(MT_diplomats), CFixedPoint()) << "the capital's area";
  Province(1).SetContinent(nullptr);
  Province(4).SetContinent(nullptr);
}
} // namespace
