// Rebel-held provinces changing hands: a defection to the neighbour that wants the province
// most once the rebels have held it for the whole period, and countries made from rebel-held
// core cities only after it.
#include <gtest/gtest.h>

#include "game/map/provincetemplate.h"
#include "game/map/revolts.h"
#include "tests/game/map/provinceworld.h"

namespace
{
class RevoltsTest : public ProvinceWorld
{
protected:
  void SetUp() override
  {
    ProvinceWorld::SetUp();
    for (int id = 1; id <= 4; ++id)
    {
      Province(id).SetCitySize(CFixedPoint(2000), false, false);
      for (char const* tag : {"AAA", "BBB", "CCC"})
        Province(id).SetDiscoveredBy(Tag(tag), true);
    }
  }
  // The rebels took the province on that date.
  void HeldByRebels(int id, char const* since)
  {
    History(Province(id)).AddDated(KW_controller, CQRVDate(CString(since))).tag = Tag("REB");
    Province(id).SetController(Tag("REB"), CQRVDate(), false);
  }
  void Today(char const* date) { State().SetDate(CQRVDate(CString(date))); }
};
} // namespace

TEST_F(RevoltsTest, ARebelProvinceDefectsAtTheEndOfThePeriodToTheFirstOfEqualNeighbours)
{
  // Vardholm (1) of AAA, its capital elsewhere, between the equal neighbours BBB and CCC.
  CProvinceTemplate const* shape = Province(1).GetTemplate();
  ASSERT_GE(shape->GetNumberOfAdjacencies(), 2);
  int const first = shape->GetNeighbour(0), second = shape->GetNeighbour(1);
  ASSERT_TRUE(first >= 2 && first <= 4 && second >= 2 && second <= 4);
  Own(1, "AAA");
  for (int id = 2; id <= 4; ++id)
    Own(id, id == first ? "BBB" : id == second ? "CCC" : "AAA");
  Country("AAA").SetCapital(2 + 3 + 4 - first - second);
  HeldByRebels(1, "1500.1.1");

  Today("1502.12.31");  // 1,094 days on: too early
  CRevoltManager::AccessInstance()->DefectProvince(&Province(1));
  EXPECT_EQ(Province(1).GetOwner(), Tag("AAA"));
  Today("1503.1.1");  // exactly 1,095 days
  CRevoltManager::AccessInstance()->DefectProvince(&Province(1));
  EXPECT_EQ(Province(1).GetOwner(), Tag("BBB")) << "equal scores: the first in adjacency order";
  EXPECT_EQ(Province(1).GetController(), Tag("BBB"));
}

TEST_F(RevoltsTest, RebelHeldCoreCitiesBecomeTheirCountryOnlyAfterThePeriod)
{
  // CCC owns nothing and has cores on the rebel-held cities 1 and 3 of AAA.
  Own(1, "AAA");
  Own(3, "AAA");
  Own(2, "AAA");
  Country("AAA").SetCapital(2);
  for (int id : {1, 3})
  {
    Province(id).AddAsCore(Tag("CCC"), false);
    HeldByRebels(id, "1500.1.1");
  }
  // No neighbour may take them: their only other owner is AAA itself.
  Own(4, "AAA");

  Today("1503.1.1");
  CRevoltManager::AccessInstance()->CreateCountriesFromRevolts(&Country("AAA"), false);
  EXPECT_EQ(Province(1).GetOwner(), Tag("AAA")) << "held exactly the period: no country yet";
  EXPECT_TRUE(Country("CCC").GetOwnedProvinces().IsEmpty());

  Today("1503.1.2");
  CRevoltManager::AccessInstance()->CreateCountriesFromRevolts(&Country("AAA"), true);
  EXPECT_EQ(Province(1).GetOwner(), Tag("CCC"));
  EXPECT_EQ(Province(3).GetOwner(), Tag("CCC"));
  EXPECT_EQ(Province(3).GetController(), Tag("CCC"));
  EXPECT_EQ(Province(2).GetOwner(), Tag("AAA")) << "the capital stays";
}
