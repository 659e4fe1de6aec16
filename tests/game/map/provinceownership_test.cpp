// Owner, controller and cores of a province: the countries' lists kept in step, what is
// recorded in history, the prestige of a lost capital, how a siege's winner settles control,
// and the history queries behind nationalism.
#include <gtest/gtest.h>

#include <functional>

#include "tests/game/map/provinceworld.h"

namespace
{
// Adds no set-up of its own, so each test starts from the bare world and gives out the provinces
// it needs, usually with Own, which sets owner and controller and leaves the history empty.
class ProvinceOwnershipTest : public ProvinceWorld
{
protected:
  // Asks the state each time, so it follows a test that moves the date.
  CQRVDate Today() const { return State().GetDate(); }
};

// The refusal covers ownership only. Rebels may still control a province, as the siege tests
// further down show.
TEST_F(ProvinceOwnershipTest, PseudoCountriesNeverOwn)
{
  Own(1, "AAA");
  for (char const* tag : {"REB", "NAT", "PIR"})
  {
    // A tag the database does not know as a country is built from its letters with index 0, so the
    // refusal must work from the letters as well.
    CCountryTag const pseudo = CCountryDataBase::AccessInstance()->GetTag(tag).IsCountry()
                                   ? Tag(tag)
                                   : CCountryTag(tag, 0);
    // Recording is switched on, so the empty history checked after the loop shows that the refusal
    // comes before anything is written.
    Province(1).SetOwner(pseudo, Today(), true);
    EXPECT_EQ(Province(1).GetOwner(), Tag("AAA")) << tag;
  }
  EXPECT_TRUE(History(Province(1)).IsEmpty());
  EXPECT_TRUE(Country("AAA").GetOwnedProvinces().Contains(1));
  EXPECT_FALSE(Country("REB").GetOwnedProvinces().Contains(1));
}

// SetOwner takes the province off the old owner's list and puts it on the new one's, but leaves
// the controller alone. AAA therefore still controls what BBB now owns.
TEST_F(ProvinceOwnershipTest, OwnerChangeMovesTheProvinceBetweenListsAndRecordsOnlyARealChange)
{
  Own(1, "AAA");
  Province(1).SetOwner(Tag("AAA"), Today(), true);
  EXPECT_TRUE(History(Province(1)).IsEmpty());  // the same owner again records nothing
  Province(1).SetOwner(Tag("BBB"), Today(), true);
  EXPECT_FALSE(Country("AAA").GetOwnedProvinces().Contains(1));
  EXPECT_TRUE(Country("BBB").GetOwnedProvinces().Contains(1));
  EXPECT_EQ(Province(1).GetController(), Tag("AAA"));  // control stays with the occupier
  ASSERT_EQ(History(Province(1)).Tokens(), std::vector<int>{KW_owner});
  EXPECT_EQ(History(Province(1)).Last().GetCountry(), Tag("BBB"));
  EXPECT_EQ(History(Province(1)).Last().GetDate(), Today());

  // A country that changes its tag keeps its own lists.
  Province(1).SetOwner(Tag("CCC"), Today(), false, true);
  EXPECT_TRUE(Country("BBB").GetOwnedProvinces().Contains(1));
  EXPECT_FALSE(Country("CCC").GetOwnedProvinces().Contains(1));
}

// What is kept of the provinces' hands (the access searches' first provinces) is read again
// once the version moves: it must move on every change of owner (index or letters), controller
// or place in the empire, and it stays put when nothing changes.
TEST_F(ProvinceOwnershipTest, TheHandsVersionMovesOnEveryChangeOfOwnerControllerOrEmpire)
{
  // The steps start from a province that AAA both owns and controls, and each goes on from where
  // the one before it left off. Moving a row changes what the later rows mean.
  Own(1, "AAA");
  struct SStep
  {
    char const* what;
    std::function<void()> change;
    // Half of the rule is that the version stays put: repeated or refused changes must not move
    // it, or whatever is kept would be read again for nothing.
    bool moves;
  } const steps[] = {
      {"the same owner again", [&] { Province(1).SetOwner(Tag("AAA"), Today(), false); }, false},
      {"the same controller again", [&] { Province(1).SetController(Tag("AAA"), Today(), false); }, false},
      {"a new owner, the controller stays", [&] { Province(1).SetOwner(Tag("BBB"), Today(), false); }, true},
      {"a new controller", [&] { Province(1).SetController(Tag("CCC"), Today(), true); }, true},
      {"a pseudo-country refused as owner", [&] { Province(1).SetOwner(CCountryTag("REB", 0), Today(), false); }, false},
      {"owned by nobody", [&] { Province(1).SetOwner(CCountryTag(), Today(), false); }, true},
      {"the placeholder's letters at the same index", [&] { Province(1).SetOwner(CCountryTag("XXX", 0), Today(), false); }, true},
      {"into the empire", [&] { Province(1).AddToEmpire(false); }, true},
      {"into the empire again", [&] { Province(1).AddToEmpire(false); }, false},
      {"out of the empire", [&] { Province(1).RemoveFromEmpire(false); }, true},
      {"out of the empire again", [&] { Province(1).RemoveFromEmpire(false); }, false},
      {"a conquest", [&] { Province(2).SetController(Tag("BBB"), Today(), true); }, true},
      {"the province cleared", [&] { Province(1).Clear(); }, true},
  };
  for (SStep const& step : steps)
  {
    // The version belongs to the class, not to one province, which is why the step on province 2
    // is seen here too. Only a difference is checked, not by how much it moved.
    unsigned const before = CProvince::GetHandsVersion();
    step.change();
    EXPECT_EQ(CProvince::GetHandsVersion() != before, step.moves) << step.what;
  }
}

// Nobody owns province 2 at first, so taking control also makes BBB its owner and enters it in
// both lists. The history gets the controller entry alone, so ownership gained this way cannot be
// read from an owner entry.
TEST_F(ProvinceOwnershipTest, ControllerOfAnUnownedProvinceBecomesItsOwnerWithoutAnOwnerEntry)
{
  Province(2).SetController(Tag("BBB"), Today(), true);
  EXPECT_EQ(Province(2).GetOwner(), Tag("BBB"));
  EXPECT_TRUE(Country("BBB").GetOwnedProvinces().Contains(2));
  EXPECT_TRUE(Country("BBB").GetControlledProvinces().Contains(2));
  EXPECT_EQ(History(Province(2)).Tokens(), std::vector<int>{KW_controller});
}

// The flag that records the change also decides the penalty, so replaying history does not charge
// a country again for a capital lost in the past.
TEST_F(ProvinceOwnershipTest, TakingTheCapitalCostsPrestigeOnlyWhenRecorded)
{
  Own(1, "AAA");
  Country("AAA").SetCapital(1);
  Province(1).SetController(Tag("BBB"), Today(), false);  // history replay
  EXPECT_EQ(Country("AAA").GetPrestige(), CFixedPoint(0));
  // Control goes back to AAA first, because the penalty falls only when the capital passes out of
  // its owner's hands.
  Province(1).SetController(Tag("AAA"), Today(), false);
  Province(1).SetController(Tag("BBB"), Today(), true);  // play
  EXPECT_EQ(Country("AAA").GetPrestige(), CFixedPoint::FromRaw(-200));
  // Passing from one occupier to another costs the owner nothing more.
  Province(1).SetController(Tag("CCC"), Today(), true);
  // Still -200 and not -400: the capital was already lost when CCC took it from BBB.
  EXPECT_EQ(Country("AAA").GetPrestige(), CFixedPoint::FromRaw(-200));
}

// Conquest changes both hands and leaves AAA with empty lists. The controller is recorded before
// the owner; as AAA still owns the province at that point, taking control does not settle
// ownership and the owner gets an entry of its own.
TEST_F(ProvinceOwnershipTest, ConquestHandsOverOwnerAndController)
{
  Own(1, "AAA");
  Province(1).Conquer(Tag("BBB"), Today(), true);
  EXPECT_EQ(Province(1).GetOwner(), Tag("BBB"));
  EXPECT_EQ(Province(1).GetController(), Tag("BBB"));
  EXPECT_TRUE(Country("AAA").GetOwnedProvinces().IsEmpty());
  EXPECT_TRUE(Country("AAA").GetControlledProvinces().IsEmpty());
  EXPECT_EQ(History(Province(1)).Tokens(), (std::vector<int>{KW_controller, KW_owner}));
}

// Four calls are made with recording on, but only two change anything, and only those two appear
// in the history at the end.
TEST_F(ProvinceOwnershipTest, CoresAreKeptOnceAndFailuresOnlyLogged)
{
  Province(1).AddAsCore(Tag("AAA"), true);
  Province(1).AddAsCore(Tag("AAA"), true);
  EXPECT_EQ(Province(1).GetCores().GetSize(), 1);
  EXPECT_TRUE(Country("AAA").GetCoreProvinces().Contains(1));
  // The text is matched as it is logged, spelling included, so a change of the message has to be
  // made here as well. The count of 1 also shows that the first, successful call logged nothing.
  EXPECT_EQ(CountErrors("Failed to set prov 1 as core for AAA, it is allready core!"), 1);
  Province(1).RemoveAsCore(Tag("BBB"), true);
  EXPECT_EQ(CountErrors("Failed to remove prov 1 as core for BBB, it hasnt got it!"), 1);
  Province(1).RemoveAsCore(Tag("AAA"), true);
  EXPECT_FALSE(Province(1).IsCore(Tag("AAA")));
  EXPECT_FALSE(Country("AAA").GetCoreProvinces().Contains(1));
  EXPECT_EQ(History(Province(1)).Tokens(), (std::vector<int>{KW_add_core, KW_remove_core}));
}

// --- settling control after a siege

TEST_F(ProvinceOwnershipTest, NativesBurnAColonyByTheirStrength)
{
  Own(3, "AAA");
  Province(3).SetCitySize(CFixedPoint(500), false, false);
  // The natives' strengths add up to 1 + 1 + 0.5 = 2.5 and cost the colony 250 of its 500 people,
  // 100 for each point. Counting the 4 of AAA's army too would have wiped the colony out.
  CMapTestArmy a(Tag("NAT"), CFixedPoint(1)), b(Tag("NAT"), CFixedPoint(1)), c(Tag("NAT"), CFixedPoint(0.5f)),
      mine(Tag("AAA"), CFixedPoint(4));
  for (CUnit* unit : {&a, &b, &c, &mine})
    unit->SetLocation(&Province(3));
  // Naming the natives as winners settles the matter at once: the colony burns, the owner keeps
  // what is left, and the three native armies are listed for deletion.
  Province(3).SetBestOccupier(Tag("NAT"));
  EXPECT_EQ(Province(3).GetCitySize(), CFixedPoint(250));
  EXPECT_EQ(Province(3).GetOwner(), Tag("AAA"));
  EXPECT_EQ(State().GetUnitsToDeleteCount(), 3);  // the natives go home, the colonists stay
}

// Strength 5 costs 5 x 100 = 500 people, exactly the whole colony, so this is the edge at which a
// settlement ends. Owner and controller are then both cleared.
TEST_F(ProvinceOwnershipTest, NativesWhoDestroyAColonyTakeItBackToItsFirstCultureAndReligion)
{
  Own(3, "AAA");
  Province(3).SetCitySize(CFixedPoint(500), false, false);
  CRecordingHistory& history = History(Province(3));
  history.AddTopLevel(KW_culture).culture = Culture("french");
  history.AddTopLevel(KW_religion).religion = Religion("sunni");
  history.AddTopLevel(KW_culture).culture = Culture("danish");  // only the first counts
  // The current culture and religion differ from both the first and the later history entries, so
  // the values found afterwards can only come from the first ones.
  Province(3).SetCulture(Culture("swedish"), false);
  Province(3).SetReligion(Religion("catholic"), false);
  CMapTestArmy natives(Tag("NAT"), CFixedPoint(5));
  CMapTestNavy fleet(Tag("AAA"), CFixedPoint(1));
  natives.SetLocation(&Province(3));
  fleet.SetLocation(&Province(3));
  Province(3).SetBestOccupier(Tag("NAT"));
  EXPECT_FALSE(Province(3).HasSettlement());
  EXPECT_FALSE(Province(3).GetOwner().IsCountry());
  EXPECT_FALSE(Province(3).GetController().IsCountry());
  EXPECT_FALSE(Country("AAA").GetOwnedProvinces().Contains(3));
  EXPECT_EQ(Province(3).GetCulture(), Culture("french"));
  EXPECT_EQ(Province(3).GetReligion(), Religion("sunni"));
  // With the colony gone, AAA's navy is listed for deletion along with the natives; in the test
  // before, AAA's army stayed because the colony survived.
  EXPECT_EQ(State().GetUnitsToDeleteCount(), 2);  // the natives and the navy
  // The loss is recorded: owner, controller, culture, religion.
  std::vector<int> const tokens = history.Tokens();
  // Only the last four entries are compared, because the test put entries of its own into this
  // history beforehand.
  std::vector<int> const recorded(tokens.end() - 4, tokens.end());
  EXPECT_EQ(recorded, (std::vector<int>{KW_owner, KW_controller, KW_culture, KW_religion}));
}

// Rebels who beat an occupier do not keep the province: control returns to the owner AAA and the
// rebel army is listed for deletion.
TEST_F(ProvinceOwnershipTest, RebelsTakingAnOccupiedProvinceHandItToItsOwner)
{
  Own(1, "AAA");
  Province(1).SetController(Tag("BBB"), Today(), false);
  CMapTestArmy rebels(Tag("REB"), CFixedPoint(3));
  rebels.SetLocation(&Province(1));
  Province(1).SetBestOccupier(Tag("REB"));
  EXPECT_EQ(Province(1).GetController(), Tag("AAA"));
  EXPECT_EQ(State().GetUnitsToDeleteCount(), 1);
}

// Against the owner the rebels do keep control, while ownership stays with AAA. No army is needed
// here, as the winner is passed in by tag.
TEST_F(ProvinceOwnershipTest, RebelsTakeAProvinceTheOwnerHolds)
{
  Own(1, "AAA");
  Province(1).SetBestOccupier(Tag("REB"));
  EXPECT_EQ(Province(1).GetController(), Tag("REB"));
  EXPECT_EQ(Province(1).GetOwner(), Tag("AAA"));
}

// The outcome depends on whom the winner is fighting. At war with the occupier but not the owner,
// CCC frees the province for AAA; at war with both, it keeps the province; at peace with the
// occupier, it changes nothing.
TEST_F(ProvinceOwnershipTest, WhoHoldsTheProvinceAfterASiege)
{
  // Owner AAA; the controller before the siege, the wars, the winner; who controls afterwards.
  struct SCase
  {
    char const* name;
    char const* controller;
    std::vector<std::pair<char const*, char const*>> wars;
    char const* winner;
    char const* expected;
  } const cases[] = {
      {"an enemy of the owner occupies", "AAA", {{"AAA", "BBB"}}, "BBB", "BBB"},
      {"an ally of the owner gives it back", "BBB", {{"AAA", "BBB"}, {"CCC", "BBB"}}, "CCC", "AAA"},
      {"a winner at peace with the occupier changes nothing", "BBB", {{"AAA", "BBB"}}, "CCC", "BBB"},
      {"a winner at war with both keeps it", "BBB", {{"AAA", "BBB"}, {"CCC", "BBB"}, {"CCC", "AAA"}}, "CCC", "CCC"},
      {"the owner retakes it", "BBB", {{"AAA", "BBB"}}, "AAA", "AAA"},
  };
  for (SCase const& test : cases)
  {
    // Wars outlast a row, so they are cleared first; otherwise CCC's wars from the fourth row
    // would still count in the fifth. Own then takes back whatever control the last winner gained.
    for (char const* tag : {"AAA", "BBB", "CCC"})
      Country(tag).GetCurrentAtWarWith().RemoveAll();
    Own(1, "AAA");
    // The starting controller is set without a record and before the wars are declared, so that
    // the call to SetBestOccupier alone decides the result.
    Province(1).SetController(Tag(test.controller), Today(), false);
    for (auto const& war : test.wars)
      DeclareWar(war.first, war.second);
    Province(1).SetBestOccupier(Tag(test.winner));
    EXPECT_EQ(Province(1).GetController(), Tag(test.expected)) << test.name;
    // Winning a siege moves control only; in every row the owner stays AAA.
    EXPECT_EQ(Province(1).GetOwner(), Tag("AAA")) << test.name;
  }
}

// --- history queries

TEST_F(ProvinceOwnershipTest, NationalismFollowsARecentConquestWithoutACore)
{
  State().SetDate(CQRVDate(CString("1510.6.1")));
  CRecordingHistory& history = History(Province(1));
  history.AddTopLevel(KW_owner).tag = Tag("AAA");
  history.AddDated(KW_owner, CQRVDate(CString("1500.6.1"))).tag = Tag("BBB");
  Own(1, "BBB");
  Province(1).SetCitySize(CFixedPoint(5000), false, false);
  EXPECT_EQ(Province(1).FindLastOwnerChange(&Province(1).GetHistory(), Tag("BBB")), CQRVDate(CString("1500.6.1")));
  // Both owner entries count, the one at the start of history as well as the dated one.
  EXPECT_EQ(Province(1).GetAmountOfRecentOwnerChanges(&Province(1).GetHistory()), 2);
  EXPECT_EQ(Province(1).GetNationalism(), 20);
  Province(1).AddAsCore(Tag("BBB"), false);
  EXPECT_EQ(Province(1).GetNationalism(), 0);
}

// The single owner entry has no date of its own, so it is counted as an owner but not as a
// conquest. Nationalism stays at 0 even though AAA has no core here.
TEST_F(ProvinceOwnershipTest, AnOwnerOnlyAtTheStartOfHistoryMeansNoNationalism)
{
  History(Province(1)).AddTopLevel(KW_owner).tag = Tag("AAA");
  Own(1, "AAA");
  Province(1).SetCitySize(CFixedPoint(5000), false, false);
  EXPECT_EQ(Province(1).GetAmountOfRecentOwnerChanges(&Province(1).GetHistory()), 1);
  EXPECT_EQ(Province(1).GetNationalism(), 0);
  // A tag the history never mentions gives the default date.
  EXPECT_EQ(Province(1).FindLastOwnerChange(&Province(1).GetHistory(), Tag("CCC")), CQRVDate());
}

// The search runs from the newest entry back: CCC in 1495 and BBB in 1490 are counted, then the
// entry without an owner in 1480 ends it. AAA at the start is never reached, so the result is 2.
TEST_F(ProvinceOwnershipTest, RecentOwnerChangesStopAtTheNewestLossOfAnOwner)
{
  CRecordingHistory& history = History(Province(1));
  history.AddTopLevel(KW_owner).tag = Tag("AAA");
  history.AddDated(KW_owner, CQRVDate(CString("1480.1.1"))).tag = CCountryTag();
  history.AddDated(KW_owner, CQRVDate(CString("1490.1.1"))).tag = Tag("BBB");
  history.AddDated(KW_owner, CQRVDate(CString("1495.1.1"))).tag = Tag("CCC");
  EXPECT_EQ(Province(1).GetAmountOfRecentOwnerChanges(&Province(1).GetHistory()), 2);
}

TEST_F(ProvinceOwnershipTest, HistoryQueriesFindTheNewestMatchingEntry)
{
  CRecordingHistory& history = History(Province(1));
  // AAA's core is added twice, in 1450 and again in 1480, with other kinds of entries in between.
  // The query must return 1480, so a search that stopped at the oldest match would fail.
  history.AddDated(KW_add_core, CQRVDate(CString("1450.1.1"))).tag = Tag("AAA");
  history.AddDated(KW_controller, CQRVDate(CString("1460.1.1"))).tag = Tag("BBB");
  SHistoryNode& built = history.AddDated(KW_building, CQRVDate(CString("1470.1.1")));
  built.building = Building("fort");
  // Building entries also record removals, so the flag has to say that this one was built.
  built.built = true;
  history.AddDated(KW_add_core, CQRVDate(CString("1480.1.1"))).tag = Tag("AAA");
  TProvinceHistoryNode const* top = &Province(1).GetHistory();
  EXPECT_EQ(Province(1).FindWhenCoreAdded(top, Tag("AAA")), CQRVDate(CString("1480.1.1")));
  EXPECT_EQ(Province(1).FindLastControllerChange(top, Tag("BBB")), CQRVDate(CString("1460.1.1")));
  EXPECT_EQ(Province(1).FindBuildingYear(top, Building("fort")), CQRVDate(CString("1470.1.1")));
  // No entry mentions a mill, so the query returns the default date; callers have to tell that
  // apart from a real year.
  EXPECT_EQ(Province(1).FindBuildingYear(top, Building("mill")), CQRVDate());
}
} // namespace
