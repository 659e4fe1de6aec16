// The province record: its defaults and the reset between games, the clamping setters and what
// they file in history, the believer counts of religions, and the capital name.
#include <gtest/gtest.h>

#include "game/rules/timedmodifier.h"
#include "tests/game/map/provinceworld.h"

namespace
{
// Adds nothing to ProvinceWorld but a suite name of its own; Province(n), Own, Tag, History and
// the rule lookups all come from that base.
class ProvinceTest : public ProvinceWorld
{
};

TEST_F(ProvinceTest, ANewProvinceIsEmptyAndSizedFromTheDatabases)
{
  CProvince& province = Province(2);
  EXPECT_EQ(province.GetID(), 2);
  EXPECT_TRUE(province.IsLand());
  EXPECT_FALSE(Province(5).IsLand());
  EXPECT_FALSE(province.GetOwner().IsCountry());
  // Unset culture, religion and trade goods are objects whose IsValid is false, not null pointers,
  // so callers may follow the pointer without a null check.
  EXPECT_FALSE(province.GetCulture()->IsValid());
  EXPECT_FALSE(province.GetReligion()->IsValid());
  EXPECT_FALSE(province.GetTradeGoods()->IsValid());
  EXPECT_EQ(province.GetType(), 2);
  // The end of time stands for "not discovered": every real date is earlier, so the first
  // discovery always counts as a move to an earlier date.
  EXPECT_EQ(province.GetDiscoverDate(CTechnologyDataBase::AccessInstance()->GetGroup(1)), CQRVDate::EndOfTime());
  // A null group is answered like one that has not found the province, not followed.
  EXPECT_EQ(province.GetDiscoverDate(nullptr), CQRVDate::EndOfTime());
  for (CBuilding* building : CBuildingDataBase::AccessInstance()->GetBuildings())
    EXPECT_FALSE(province.HasBuilding(building));
}

TEST_F(ProvinceTest, ClearReturnsToTheEmptyStateAndKeepsTheBelieverCounts)
{
  CProvince& province = Province(2);
  Own(2, "AAA");
  province.AddAsCore(Tag("AAA"), true);
  province.SetReligion(Religion("catholic"), false);
  province.SetCitySize(CFixedPoint(3000), false, false);
  province.SetCapitalName("Hamn", false);
  province.AddBuilding(Building("fort"), false);
  province.SetWinterLevel(3);
  province.SetDiscoveredBy(Tag("BBB"), true);
  province.AddTemporaryModifier(new CTimedModifier(Static("plague"), CQRVDate(CString("1600.1.1"))));
  // Read after SetReligion, so the count already includes this province; Clear must give that one
  // believer back, which is why one less is expected below.
  int const catholics = Religion("catholic")->GetAmount();
  province.Clear();
  EXPECT_FALSE(province.GetOwner().IsCountry());
  EXPECT_EQ(province.GetCores().GetSize(), 0);
  EXPECT_FALSE(province.GetReligion()->IsValid());
  EXPECT_EQ(Religion("catholic")->GetAmount(), catholics - 1);
  EXPECT_EQ(province.GetCitySize(), CFixedPoint(0));
  // Clear drops "Hamn", and with no capital name of its own the province answers with its name
  // again.
  EXPECT_EQ(province.GetCapitalName(), province.GetName());
  EXPECT_FALSE(province.HasBuilding(Building("fort")));
  EXPECT_EQ(province.GetWinterLevel(), 0);
  EXPECT_FALSE(province.IsDiscoveredBy(Tag("BBB")));
  EXPECT_EQ(province.GetTemporaryModifiers().GetSize(), 0);
  EXPECT_TRUE(History(province).IsEmpty());
  EXPECT_EQ(province.GetModifier().GetValue(MT_local_revolt_risk), CFixedPoint(0));
}

TEST_F(ProvinceTest, SetReligionMovesOneBelieverBetweenReligions)
{
  CReligion* catholic = Religion("catholic");
  CReligion* protestant = Religion("protestant");
  // The checks are relative to these counts, so believers elsewhere do not matter. Provinces 1 and
  // 2 must start with neither religion: province 1 takes catholic to a + 1 and, on converting,
  // back to a, while protestant goes to b + 1.
  int const a = catholic->GetAmount(), b = protestant->GetAmount();
  Province(1).SetReligion(catholic, false);
  Province(1).SetReligion(protestant, false);
  EXPECT_EQ(catholic->GetAmount(), a);
  EXPECT_EQ(protestant->GetAmount(), b + 1);
  Province(1).SetReligion(protestant, false);  // the same again changes nothing
  EXPECT_EQ(protestant->GetAmount(), b + 1);
  Province(2).SetReligion(catholic, false);
  Province(2).SetReligion(protestant, false);
  EXPECT_EQ(catholic->GetAmount(), a);
  EXPECT_EQ(protestant->GetAmount(), b + 2);
}

TEST_F(ProvinceTest, ClampingSettersStoreZeroForNegativesAndRecordTheStoredValue)
{
  CProvince& province = Province(1);
  // Values to clamp away from: a value set again as it was records nothing.
  province.SetBaseTax(CFixedPoint(1), false);
  province.SetManpower(CFixedPoint(1), false);
  province.SetBaseRevoltRisk(CFixedPoint(1), false);
  province.SetNativeSize(CFixedPoint(1), false);
  province.SetNativeFerocity(1, false);
  province.SetNativeHostileness(1, false);
  // Each negative is clamped to 0, which differs from the 1 set above, so each of the six calls is
  // a change and files one entry.
  province.SetBaseTax(CFixedPoint(-3), true);
  province.SetManpower(CFixedPoint(-1), true);
  province.SetBaseRevoltRisk(CFixedPoint(-2), true);
  province.SetNativeSize(CFixedPoint(-4), true);
  province.SetNativeFerocity(-5, true);
  province.SetNativeHostileness(-6, true);
  EXPECT_EQ(province.GetBaseTax(), CFixedPoint(0));
  EXPECT_EQ(province.GetManpower(), CFixedPoint(0));
  EXPECT_EQ(province.GetBaseRevoltRisk(), CFixedPoint(0));
  EXPECT_EQ(province.GetNativeSize(), CFixedPoint(0));
  EXPECT_EQ(province.GetNativeFerocity(), 0);
  EXPECT_EQ(province.GetNativeHostileness(), 0);
  CRecordingHistory const& history = History(province);
  // Tokens come in the order of the calls, so moving a setter above means moving its token here.
  // The first round, made without the flag, adds none.
  EXPECT_EQ(history.Tokens(), (std::vector<int>{KW_base_tax, KW_manpower, KW_revolt_risk, KW_native_size,
                                                KW_native_ferocity, KW_native_hostileness}));
  // The setters take no date; the entry gets the current date of the game state.
  EXPECT_EQ(history.Last().GetDate(), State().GetDate());
}

TEST_F(ProvinceTest, SettersWithoutTheFlagRecordNothing)
{
  CProvince& province = Province(1);
  province.SetBaseTax(CFixedPoint(3), false);
  province.SetCulture(Culture("french"), false);
  province.SetTradeGoods(Goods("grain"), false);
  province.AddBuilding(Building("fort"), false);
  province.AddToEmpire(false);
  province.SetCitySize(CFixedPoint(100), false, false);
  EXPECT_TRUE(History(province).IsEmpty());
  // French was set silently above, so danish is a real change and is filed.
  province.SetCulture(Culture("danish"), true);
  province.RemoveFromEmpire(true);  // a member already: joining again would record nothing
  province.RemoveBuilding(Building("fort"), true);
  EXPECT_EQ(History(province).Tokens(), (std::vector<int>{KW_culture, KW_hre, KW_building}));
  // Building and removing share the token KW_building; only IsBuilt tells them apart.
  EXPECT_FALSE(History(province).Last().IsBuilt());
}

TEST_F(ProvinceTest, CapitalNameFallsBackToTheProvinceName)
{
  Province(1).SetName("Eastmark");
  EXPECT_EQ(Province(1).GetCapitalName(), CString("Eastmark"));
  // A name set for the capital wins over the province name, which stays as it was.
  Province(1).SetCapitalName("Kastel", false);
  EXPECT_EQ(Province(1).GetCapitalName(), CString("Kastel"));
}

TEST_F(ProvinceTest, WinterLevelIsHeldToItsRange)
{
  Province(1).SetWinterLevel(9);
  EXPECT_EQ(Province(1).GetWinterLevel(), 3);
  // Out-of-range levels go to the nearest end and are not ignored: were -1 ignored, the level
  // would still be 3 from the call before.
  Province(1).SetWinterLevel(-1);
  EXPECT_EQ(Province(1).GetWinterLevel(), 0);
  EXPECT_FALSE(Province(1).IsWinter());
}

TEST_F(ProvinceTest, WithoutAFactoryAProvinceKeepsTheNullHistory)
{
  // The factory is static, shared by all provinces, so it is taken away before this one is made.
  CProvince::SetHistoryFactory(nullptr);
  CProvince province(1);
  province.SetBaseTax(CFixedPoint(2), true);
  // The flag was true, yet the null history keeps nothing: recording into it is allowed and has no
  // effect.
  EXPECT_TRUE(province.AccessHistory().IsEmpty());
  EXPECT_EQ(province.GetHistory().GetNumberOfEntries(), 0);
  // A saved history block is passed over whole.
  ReadBlock(province, "history = { base_tax = 7 owner = \"AAA\" }\nmanpower = 3\n");
  // The owner inside the block is not applied, while the manpower after it is, so reading resumed
  // just past the closing brace.
  EXPECT_FALSE(province.GetOwner().IsCountry());
  EXPECT_EQ(province.GetManpower(), CFixedPoint(3));
  // A factory installed later takes over.
  CProvince::SetHistoryFactory(&MakeRecordingHistory);
  // The same province now records, so the factory is consulted after construction too. The tax
  // must differ from the 2 set before, as an equal value would file nothing.
  province.SetBaseTax(CFixedPoint(4), true);
  EXPECT_FALSE(province.AccessHistory().IsEmpty());
}
} // namespace
