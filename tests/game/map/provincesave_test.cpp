// The province block of a saved game: a round trip that gives the same bytes, what an empty
// value leaves out, the reading rules (whole natives, religion counts, the empire flag), and a
// block from an untrusted host whose every bad id is logged and dropped.
#include <gtest/gtest.h>

#include <memory>

#include "game/rules/timedmodifier.h"
#include "tests/game/map/provinceworld.h"

namespace
{
// Each test fills or picks a province of ProvinceWorld, turns it into its saved text with Block
// and feeds text back with ReadBlock, often into the province that Fresh gives for the same id.
// Comparing the text before and after checks writer and reader together. Province 2 starts without
// an owner, so tests that need an empty province begin there.
class ProvinceSaveTest : public ProvinceWorld
{
protected:
  // Three provinces that hold every kind of value the block carries.
  void FillThree()
  {
    CProvince& city = Province(1);
    // Owner and controller differ, so a reader that lost the controller line would fall back to
    // the owner, and the second write would show AAA in place of BBB.
    Own(1, "AAA");
    city.SetController(Tag("BBB"), CQRVDate(), false);
    city.AddAsCore(Tag("AAA"), false);
    city.AddAsCore(Tag("CCC"), false);
    city.SetCulture(Culture("swedish"), false);
    city.SetReligion(Religion("catholic"), false);
    city.SetCapitalName("Holmen", false);
    city.SetCitySize(CFixedPoint(25000), false, false);
    city.SetBaseTax(CFixedPoint(5.5f), false);
    city.SetManpower(CFixedPoint(3), false);
    city.SetBaseRevoltRisk(CFixedPoint(1), false);
    city.AddToEmpire(false);
    city.SetTradeGoods(Goods("grain"), false);
    city.AddBuilding(Building("fort"), false);
    city.AddBuilding(Building("mill"), false);
    city.SetDiscoveredBy(Tag("AAA"), true);
    city.SetDiscoveredBy(Tag("CCC"), true);
    city.SetWinterLevel(2);
    city.GetFlags().SetFlag("walled");
    city.AddTemporaryModifier(new CTimedModifier(Static("plague"), CQRVDate(CString("1501.3.4"))));
    // The fort counts once the sum is rebuilt: its garrison is held to its size.
    city.SetGarrison(CFixedPoint(1500));

    CProvince& colony = Province(3);
    Own(3, "CCC");
    colony.SetCitySize(CFixedPoint(450), false, false);
    colony.SetReligion(Religion("sunni"), false);
    // A whole number is needed here: reading drops the fraction of a native size, so 3.5 would
    // come back as 3 and the second block would differ from the first.
    colony.SetNativeSize(CFixedPoint(4), false);
    colony.SetNativeFerocity(2, false);
    colony.SetNativeHostileness(7, false);
    colony.SetTradeGoods(Goods("gold"), false);

    // The sea zone keeps only what every block carries.
    Province(5).SetName("Grey Sea");
  }
};

TEST_F(ProvinceSaveTest, WriteReadWriteOfThreeProvincesGivesTheSameBytes)
{
  FillThree();
  for (int id : {1, 3, 5})
  {
    std::string const first = Block(Province(id));
    CProvince& fresh = Fresh(id);
    ReadBlock(fresh, first);
    // Equal text shows that reading loses nothing the writer wrote. A value the writer itself
    // leaves out goes unseen here, which is why another test looks for the keys of province 1 by
    // name.
    EXPECT_EQ(Block(fresh), first) << "province " << id;
  }
  EXPECT_EQ(CountErrors(""), 0);
}

TEST_F(ProvinceSaveTest, TheBinaryFormCarriesTheSameBlock)
{
  FillThree();
  for (int id : {1, 3, 5})
  {
    std::string const bytes =
        WriteWith(true, [&](CWriter& writer) { writer.WriteTopLevelList(Province(id)); }, -1);
    CProvince& fresh = Fresh(id);
    // The reader is declared after the input it comes from, so it is destroyed before it.
    SScriptInput input(bytes);
    std::unique_ptr<CReader> reader = input.BinaryReader();
    fresh.Read(*reader);
    // Both sides are compared as text, so the binary form need only carry the same values,
    // whatever its own layout.
    EXPECT_EQ(Block(fresh), Block(Province(id))) << "province " << id;
  }
  EXPECT_EQ(CountErrors(""), 0) << DumpLog();
}

TEST_F(ProvinceSaveTest, BlockKeepsTheOrderAndTheFormsOfItsKeys)
{
  FillThree();
  std::string const text = Block(Province(1));
  std::vector<std::string> const order = {"flags=", "name=", "owner=\"AAA\"", "controller=\"BBB\"", "core=\"AAA\"",
                                          "core=\"CCC\"", "culture=swedish", "religion=catholic", "capital=\"Holmen\"",
                                          "citysize=25000.000", "garrison=1500.000", "base_tax=5.500", "manpower=3.000",
                                          "revolt_risk=1.000", "hre=yes", "trade_goods=grain", "fort=yes", "mill=yes",
                                          "discovery_dates=", "discovery_religion_dates=", "discovered_by=",
                                          "winter=2", "modifier="};
  size_t at = 0;
  for (std::string const& key : order)
  {
    // Each search starts behind the previous match, so a key that stands too early is not found.
    // The ASSERT has to stop the test then: npos plus the 6 letters of "flags=" would wrap round
    // to 5, and the following searches would start from a meaningless place.
    size_t const found = text.find(key, at);
    ASSERT_NE(found, std::string::npos) << key << " missing or out of order in\n" << text;
    at = found + key.size();
  }
  EXPECT_NE(text.find("\"AAA\" \"CCC\""), std::string::npos) << text;
  // Province 1 has neither natives nor a looting, so their keys must be absent and not written as
  // zero.
  EXPECT_EQ(text.find("native_size"), std::string::npos);
  EXPECT_EQ(text.find("looted"), std::string::npos);
}

TEST_F(ProvinceSaveTest, EmptyValuesAreLeftOutButDiscoveredByAlwaysWritten)
{
  CProvince& empty = Province(2);
  std::string const text = Block(empty);
  // The search text begins with a line break and ends with "=", so a short word such as "core" or
  // "hre" matches only as a whole key at the start of a line, not inside a longer key or a value.
  for (char const* absent : {"owner", "controller", "core", "culture", "religion", "capital", "citysize", "garrison",
                             "base_tax", "manpower", "revolt_risk", "hre", "trade_goods", "history", "native_size",
                             "looted", "winter", "modifier"})
    EXPECT_EQ(text.find("\n" + std::string(absent) + "="), std::string::npos) << absent << " in\n" << text;
  EXPECT_NE(text.find("discovered_by={"), std::string::npos) << text;

  CProvince& fresh = Fresh(2);
  ReadBlock(fresh, text);
  EXPECT_FALSE(fresh.GetOwner().IsCountry());
  EXPECT_FALSE(fresh.GetController().IsCountry());
  EXPECT_EQ(fresh.GetBaseTax(), CFixedPoint(0));
}

TEST_F(ProvinceSaveTest, AnOwnerOfXXXWritesNoOwnerLine)
{
  Province(2).SetOwner(CCountryTag("XXX", 0), CQRVDate(), false);
  // The bare word is searched for, without "=", so no form of an owner line can slip through.
  EXPECT_EQ(Block(Province(2)).find("owner"), std::string::npos);
}

TEST_F(ProvinceSaveTest, NativesAreWrittenWithThreeDecimalsAndReadAsWholeNatives)
{
  // The value 3.5 tells truncation from rounding: the block keeps 3.500, but the reader gives 3,
  // where rounding would give 4.
  Province(4).SetNativeSize(CFixedPoint(3.5f), false);
  std::string const text = Block(Province(4));
  EXPECT_NE(text.find("native_size=3.500"), std::string::npos) << text;
  CProvince& fresh = Fresh(4);
  ReadBlock(fresh, text);
  EXPECT_EQ(fresh.GetNativeSize(), CFixedPoint(3));
}

TEST_F(ProvinceSaveTest, ABattleInAProvinceWithoutNativesWritesZeroNatives)
{
  // The pointer is null, yet the shared pointer owns a control block with a count of 1, and the
  // deleter does nothing. Code that asks for the count sees a living combat, while code that tests
  // the pointer sees none.
  std::shared_ptr<CCombat> const battle(static_cast<CCombat*>(nullptr), [](CCombat*) {});  // a combat alive while held
  Province(4).SetCombat(battle);
  // The text must be taken before ResetCombat, since a province with neither natives nor a battle
  // writes no native lines.
  std::string const text = Block(Province(4));
  Province(4).ResetCombat();
  // One search over three joined lines also fixes their order and that nothing stands between
  // them.
  EXPECT_NE(text.find("native_size=0.000\nnative_hostileness=0\nnative_ferocity=0"), std::string::npos) << text;
}

TEST_F(ProvinceSaveTest, ReadingHreNoLeavesTheProvinceOutsideTheEmpire)
{
  // The province is outside the empire to begin with, so this first read shows that the key alone
  // does not add it; the value decides.
  ReadBlock(Province(2), "hre = no\n");
  EXPECT_FALSE(Province(2).IsInEmpire());
  ReadBlock(Province(2), "hre = yes\n");
  EXPECT_TRUE(Province(2).IsInEmpire());
}

TEST_F(ProvinceSaveTest, ALootedProvinceComesBackLootedAndWrittenAgain)
{
  // This date is 31 days before today, well inside the time a looting lasts, so the reread
  // province must still count as looted.
  Province(2).SetLooted(CQRVDate(CString("1499.12.1")), true);
  std::string const text = Block(Province(2));
  EXPECT_NE(text.find("looted=\"1499.12.1\""), std::string::npos) << text;
  CProvince& fresh = Fresh(2);
  ReadBlock(fresh, text);
  EXPECT_EQ(fresh.GetLootedDate(), CQRVDate(CString("1499.12.1")));
  EXPECT_TRUE(fresh.IsLooted());
  EXPECT_EQ(Block(fresh), text);

  // Today is 1500.1.1: the looting of 1499.7.6 is 179 days ago, that of 1499.7.5 180.
  struct SCase
  {
    char const* date;
    bool looted;
  };
  // A looting therefore holds while fewer than 180 days have passed, and one of today, at 0 days,
  // counts as well. The block carries only the date; whether the province is looted follows from
  // it on reading.
  for (SCase const& c : {SCase{"1499.7.6", true}, SCase{"1499.7.5", false}, SCase{"1500.1.1", true}})
  {
    CProvince& other = Fresh(2);
    ReadBlock(other, std::string("looted=\"") + c.date + "\"\n");
    EXPECT_EQ(other.IsLooted(), c.looted) << c.date;
  }
}

TEST_F(ProvinceSaveTest, ReadingAnOwnerFillsTheCountriesListsAndACoreTwiceIsLoggedOnce)
{
  // The lower case "aaa" must find the country AAA. The second core line for BBB adds nothing: the
  // list stays at one entry and the repeat is logged.
  ReadBlock(Province(2), "owner = \"aaa\"\ncore = \"BBB\"\ncore = \"BBB\"\n");
  EXPECT_EQ(Province(2).GetOwner(), Tag("AAA"));
  EXPECT_EQ(Province(2).GetController(), Tag("AAA"));  // an owner without controller controls
  EXPECT_TRUE(Country("AAA").GetOwnedProvinces().Contains(2));
  EXPECT_TRUE(Country("AAA").GetControlledProvinces().Contains(2));
  EXPECT_EQ(Province(2).GetCores().GetSize(), 1);
  EXPECT_TRUE(Country("BBB").GetCoreProvinces().Contains(2));
  EXPECT_EQ(CountErrors("it is allready core!"), 1);
  EXPECT_TRUE(History(Province(2)).IsEmpty());  // reading records nothing
}

TEST_F(ProvinceSaveTest, EveryBadIdOfAHostileBlockIsLoggedAndDropped)
{
  CProvince& province = Province(2);
  // Valid values are set first, so that a dropped line can be told from one that clears the field:
  // each of these three must survive its bad counterpart below.
  province.SetCulture(Culture("danish"), false);
  province.SetReligion(Religion("protestant"), false);
  province.SetTradeGoods(Goods("cloth"), false);
  // Taken after the province turned protestant. If the reader took the old religion off before
  // looking up the new one, this count would be one lower after the read.
  int const protestants = Religion("protestant")->GetAmount();
  ReadBlock(province,
            "owner = \"ZZZ\"\n"
            "controller = \"QQQ\"\n"
            "core = \"YYY\"\n"
            "culture = martian\n"
            "religion = sunworship\n"
            "trade_goods = spice\n"
            "winter = 7\n"
            "discovery_dates = { 1400.1.1 1410.1.1 1420.1.1 1430.1.1 }\n"
            "discovery_religion_dates = { banana 1450.1.1 }\n"
            "discovered_by = { \"ZZZ\" \"CCC\" }\n"
            "modifier = { modifier = \"nothing\" date = \"1600.1.1\" }\n"
            "looted = \"never\"\n"
            "colony_construction = { id = 3 }\n"
            "unknownbuilding = yes\n"
            "citysize = -40\n"
            "base_tax = 2\n");
  EXPECT_FALSE(province.GetOwner().IsCountry());
  EXPECT_FALSE(province.GetController().IsCountry());
  EXPECT_EQ(province.GetCores().GetSize(), 0);
  EXPECT_EQ(province.GetCulture(), Culture("danish"));
  EXPECT_EQ(province.GetReligion(), Religion("protestant"));
  EXPECT_EQ(Religion("protestant")->GetAmount(), protestants);
  EXPECT_EQ(province.GetTradeGoods(), Goods("cloth"));
  EXPECT_EQ(province.GetWinterLevel(), 0);
  CTechnologyDataBase* technology = CTechnologyDataBase::AccessInstance();
  // The groups are fetched by index below, up to 2, so a different count must end the test here.
  // With three groups the first three dates find a place and the fourth, 1430.1.1, is logged.
  ASSERT_EQ(technology->GetNumberOfGroups(), 3);  // the null group first
  EXPECT_EQ(province.GetDiscoverDate(technology->GetGroup(0)), CQRVDate(CString("1400.1.1")));
  EXPECT_EQ(province.GetDiscoverDate(technology->GetGroup(2)), CQRVDate(CString("1420.1.1")));
  // A bad date still uses up its place in the list: "banana" falls to the first religion, which
  // stays undiscovered, and 1450.1.1 goes to catholic, the second. Closing the gap would shift the
  // later dates to the wrong religions.
  EXPECT_EQ(province.GetReligionDiscoverDate(Religion("noreligion")), CQRVDate::EndOfTime());
  EXPECT_EQ(province.GetReligionDiscoverDate(Religion("catholic")), CQRVDate(CString("1450.1.1")));
  EXPECT_TRUE(province.IsDiscoveredBy(Tag("CCC")));
  // The unknown ZZZ must not be recorded under the empty tag either.
  EXPECT_FALSE(province.IsDiscoveredBy(CCountryTag()));
  EXPECT_EQ(province.GetTemporaryModifiers().GetSize(), 0);
  EXPECT_EQ(province.GetLootedDate(), CQRVDate());
  // A negative city size ends as 0. The list of expected log lines below makes no demand about it.
  EXPECT_EQ(province.GetCitySize(), CFixedPoint(0));
  EXPECT_EQ(province.GetBaseTax(), CFixedPoint(2));  // reading goes on after every bad line
  // The count must be exactly one, so a bad value that is reported twice fails as well as one that
  // is passed over.
  for (char const* logged : {"owner = 'ZZZ'", "controller = 'QQQ'", "core = 'YYY'", "culture = 'martian'",
                             "religion = 'sunworship'", "trade_goods = 'spice'", "winter = '7'",
                             "discovery_dates = '1430.1.1'", "discovery_religion_dates = 'banana'",
                             "discovered_by = 'ZZZ'", "modifier = ", "looted = 'never'", "colony_construction"})
    EXPECT_EQ(CountErrors(logged), 1) << logged << DumpLog();
  EXPECT_EQ(CountErrors("unknownbuilding"), 0);  // other keys are passed over silently
}

TEST_F(ProvinceSaveTest, AnUnknownKeyWithABlockValueIsSkippedWhole)
{
  // The braces hold keys that the province knows. A reader that skipped only the key would take
  // them as its own, and manpower behind the block shows that reading resumes after the closing
  // brace.
  ReadBlock(Province(2), "mystery = { base_tax = 9 owner = \"AAA\" }\nmanpower = 4\n");
  EXPECT_EQ(Province(2).GetBaseTax(), CFixedPoint(0));
  EXPECT_FALSE(Province(2).GetOwner().IsCountry());
  EXPECT_EQ(Province(2).GetManpower(), CFixedPoint(4));
}

TEST_F(ProvinceSaveTest, ABuildingKeyWithAnyValueButYesRemovesTheBuilding)
{
  // The fort has to stand before the read, otherwise its absence afterwards would prove nothing.
  Province(2).AddBuilding(Building("fort"), false);
  ReadBlock(Province(2), "fort = no\nmill = yes\n");
  EXPECT_FALSE(Province(2).HasBuilding(Building("fort")));
  EXPECT_TRUE(Province(2).HasBuilding(Building("mill")));
}
} // namespace
