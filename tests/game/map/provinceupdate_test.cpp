// The province's day and month: the winter draw, looting, city growth and abandoned
// settlements, control handed back after a war, the garrison and the revolt risk's decay.
#include <gtest/gtest.h>

#include "engine/foundation/random.h"
#include "game/country/construction.h"
#include "game/map/provincetemplate.h"
#include "tests/game/map/provinceworld.h"

namespace
{
// Runs each test on a fresh ProvinceWorld and guards the random generator. The tests set a date,
// call a daily or monthly pass themselves, and then compare the province's values and the changes
// in its recorded history.
class ProvinceUpdateTest : public ProvinceWorld
{
protected:
  void SetUp() override
  {
    // The base comes first, so the state saved is the one the test body starts from.
    ProvinceWorld::SetUp();
    m_nSavedState = CRandom::_Random;
  }
  void TearDown() override
  {
    // The generator's state is a static that outlives the fixture. Without this, the seeds written
    // by the winter test would carry over into whichever test runs next in the same process.
    CRandom::_Random = m_nSavedState;
    ProvinceWorld::TearDown();
  }
  // Takes year.month.day. The tests call the update passes themselves after moving the date.
  void Today(char const* date) { State().SetDate(CQRVDate(CString(date))); }
  // The next draw of the generator, reduced as the winter reduces it.
  static int NextWinterRoll() { return static_cast<int>((CRandom::Step(CRandom::_Random) >> 16) & 0x7FFF) % 20; }
  // Counts over the whole history since SetUp. The setup calls therefore pass false for recording,
  // so that a count of 1 can only come from the pass under test.
  static int Tokens(CProvince& province, int token)
  {
    int count = 0;
    for (int t : History(province).Tokens())
      count += t == token ? 1 : 0;
    return count;
  }

  uint32_t m_nSavedState = 1;
};
} // namespace

TEST_F(ProvinceUpdateTest, WinterRisesByTheDrawAndNeverPastTheSeverity)
{
  CProvince& province = Province(1);
  province.GetTemplate()->SetWinterSeverity(2);
  province.SetWinterLevel(2);
  province.IncreaseWinter();
  EXPECT_EQ(province.GetWinterLevel(), 2) << "severity 2 never reaches level 3";

  // December, severity 3, two neighbours in winter: c = 9 + 1 + 1 + 2 = 13.
  province.GetTemplate()->SetWinterSeverity(3);
  CProvinceTemplate const* shape = province.GetTemplate();
  // The 2 in the sum c stands for two wintry neighbours, so the map must give at least that many.
  ASSERT_GE(shape->GetNumberOfAdjacencies(), 2);
  for (int i = 0; i < shape->GetNumberOfAdjacencies(); ++i)
    Province(shape->GetNeighbour(i)).SetWinterLevel(i < 2 ? 1 : 0);
  Today("1500.12.1");
  int rises = 0, stays = 0;
  // Writing the state directly makes each of the 199 runs repeatable.
  for (uint32_t seed = 1; seed < 200; ++seed)
  {
    CRandom::_Random = seed * 7919u;
    province.SetWinterLevel(1);
    // Read before DetermineWinter, whose own draw moves the generator on.
    int const roll = NextWinterRoll();
    province.DetermineWinter();
    // Rolls run from 0 to 19, so 13 of 20 raise the level: a roll of 12 takes it from 1 to 2, a
    // roll of 13 leaves it at 1.
    EXPECT_EQ(province.GetWinterLevel(), roll <= 12 ? 2 : 1) << "roll " << roll;
    (roll <= 12 ? rises : stays) += 1;
  }
  // Both outcomes must have come up, or the loop would have checked one side of the threshold
  // only.
  EXPECT_GT(rises, 0);
  EXPECT_GT(stays, 0);
}

TEST_F(ProvinceUpdateTest, InAprilWinterAlwaysStepsDownAndAProvinceWithoutWinterDrawsNothing)
{
  CProvince& province = Province(1);
  province.GetTemplate()->SetWinterSeverity(3);
  Today("1500.4.1");
  // No seed is set here, so the drop may not hang on a particular draw: 3 goes to 2, 2 to 1 and 1
  // to 0.
  for (int level = 3; level >= 1; --level)
  {
    province.SetWinterLevel(level);
    province.DetermineWinter();
    EXPECT_EQ(province.GetWinterLevel(), level - 1);
  }
  province.GetTemplate()->SetWinterSeverity(0);
  // A draw would change the generator's state, so an equal state afterwards shows that none was
  // taken.
  uint32_t const before = CRandom::_Random;
  province.DetermineWinter();
  EXPECT_EQ(CRandom::_Random, before) << "no severity, no draw";
}

TEST_F(ProvinceUpdateTest, ALootedProvinceStaysLootedThrough179Days)
{
  Today("1500.1.1");
  // SetLooted without arguments stamps the current date, so the date has to be set before it. From
  // 1500.1.1, June 29 is 179 days on and June 30 is 180, the first day without looting.
  Province(1).SetLooted();
  struct SCase
  {
    char const* date;
    bool looted;
  } const cases[] = {{"1500.6.29", true}, {"1500.6.30", false}};
  for (SCase const& c : cases)
  {
    Today(c.date);
    Province(1).UpdateLooted();
    EXPECT_EQ(Province(1).IsLooted(), c.looted) << c.date;
  }
}

// The game's daily walk calls a province's pass only where it has work: where it says it has
// none, the pass leaves looting, control and constructions as they were.
TEST_F(ProvinceUpdateTest, AProvinceWithoutDailyWorkIsLeftAsThePassWouldLeaveIt)
{
  // Who holds province 1. BBB is the holder in the three cases other than OWN; they differ in
  // whether a war is on and whether AAA still owns the province.
  enum EControl { OWN, OCCUPIED_AT_WAR, OCCUPIED_AT_PEACE, OWNERLESS_HELD };
  struct SCase
  {
    char const* what;
    char const* lootedOn;  // SetLooted's date (null: never looted), then UpdateLooted
    char const* today;     // the date the pass runs on, set after the looting
    bool staleLooted;      // the looted state written as the opposite of what UpdateLooted gave
    EControl control;
    bool construction;
    // The answer expected of HasDailyWork. True does not promise a change: an enemy's occupation
    // counts as work on each day of the war, though the pass leaves the occupier in place.
    bool work;
  } const cases[] = {
      {"own, never looted", nullptr, "1500.1.1", false, OWN, false, false},
      {"looted, still within its days", "1500.1.1", "1500.6.29", false, OWN, false, false},
      {"looted, its days over: the state turns", "1500.1.1", "1500.6.30", false, OWN, false, true},
      {"looted long ago, already cleared", "1499.1.1", "1500.6.30", false, OWN, false, false},
      {"marked looted while the date says otherwise", "1499.1.1", "1500.1.1", true, OWN, false, true},
      {"marked not looted while the date says looted", "1500.1.1", "1500.1.2", true, OWN, false, true},
      {"occupied by an enemy at war", nullptr, "1500.1.1", false, OCCUPIED_AT_WAR, false, true},
      {"occupied by a former enemy", nullptr, "1500.1.1", false, OCCUPIED_AT_PEACE, false, true},
      {"held by a country, owned by none", nullptr, "1500.1.1", false, OWNERLESS_HELD, false, false},
      {"a construction under way", nullptr, "1500.1.1", false, OWN, true, true},
  };
  for (SCase const& c : cases)
  {
    CProvince& province = Province(1);
    // The cases share province 1, so owner, controller, wars and looting are all put back before
    // each one. This also undoes the ownerless case.
    Own(1, "AAA");
    Country("AAA").GetCurrentAtWarWith().RemoveAll();
    Country("BBB").GetCurrentAtWarWith().RemoveAll();
    // A default date with false wipes the looting date left by the case before.
    province.SetLooted(CQRVDate(), false);
    if (c.lootedOn != nullptr)
    {
      Today(c.lootedOn);
      province.SetLooted();
    }
    Today(c.today);
    if (c.lootedOn != nullptr && !c.staleLooted)
    {
      // Looted on the given day and updated daily until yesterday.
      CQRVDate yesterday = State().GetDate();
      // The date moves by seconds, so a negative day's worth steps back one day. For the pass on
      // 1500.6.30 the state is updated on 1500.6.29, still looted, which leaves the turn to the
      // pass under test.
      yesterday += -CQRVDate::nMySecondsInDay;
      State().SetDate(yesterday);
      province.UpdateLooted();
      Today(c.today);
    }
    if (c.staleLooted)
    {
      // First lets the date decide, then writes the opposite under the same date. Looted on
      // 1499.1.1 and seen on 1500.1.1 gives false, so true is written.
      province.UpdateLooted();
      province.SetLooted(province.GetLootedDate(), !province.IsLooted());
    }
    if (c.control == OCCUPIED_AT_WAR)
      DeclareWar("AAA", "BBB");
    if (c.control == OCCUPIED_AT_WAR || c.control == OCCUPIED_AT_PEACE)
      province.SetController(Tag("BBB"), CQRVDate(), false);
    if (c.control == OWNERLESS_HELD)
    {
      // An empty tag means no owner. With no owner to hand control back to, BBB's hold is not
      // work.
      province.SetOwner(CCountryTag(), CQRVDate(), false);
      province.SetController(Tag("BBB"), CQRVDate(), false);
    }
    if (c.construction)
    {
      auto* construction = new CBuildingConstruction();
      construction->SetBuilding(Building("mill"));
      // The end lies ten years ahead, so the building cannot be finished by the pass below.
      construction->SetDates(State().GetDate(), CQRVDate(CString("1510.1.1")));
      province.AddConstruction(construction);
    }

    // Asked before DailyUpdate, since the pass may do the very work the answer is about.
    EXPECT_EQ(province.HasDailyWork(CProvince::LootedLimit()), c.work) << c.what;
    bool const looted = province.IsLooted();
    CCountryTag const controller = province.GetController();
    province.DailyUpdate();
    if (!c.work)
    {
      EXPECT_EQ(province.IsLooted(), looted) << c.what;
      EXPECT_EQ(province.GetController(), controller) << c.what;
    }
    province.DeleteConstructions();
  }
  Country("AAA").GetCurrentAtWarWith().RemoveAll();
  Country("BBB").GetCurrentAtWarWith().RemoveAll();
}

TEST_F(ProvinceUpdateTest, AnOwnerlessSettlementKeepsACityOrGoes)
{
  // March 1501 does not open a decade, so the single city size entry expected below comes from the
  // change of size.
  Today("1501.3.1");
  Province(1).SetCitySize(CFixedPoint(5000), false, false);
  Province(2).SetCitySize(CFixedPoint(500), false, false);
  Province(1).MonthlyUpdate();
  Province(2).MonthlyUpdate();
  // A city of 5000 is cut to 1000, the smallest city, while a settlement of 500 is below that and
  // vanishes.
  EXPECT_EQ(Province(1).GetCitySize(), CFixedPoint(1000));
  EXPECT_EQ(Province(2).GetCitySize(), CFixedPoint());
  EXPECT_EQ(Tokens(Province(1), KW_citysize), 1);
  EXPECT_EQ(Tokens(Province(2), KW_citysize), 1);
}

TEST_F(ProvinceUpdateTest, AnOwnedSettlementBelowTheMinimumIsAbandoned)
{
  Today("1501.3.1");
  Own(1, "AAA");
  // FromRaw counts thousandths: this is a size of 0.5, not 500, and so below the least settlement
  // of 0.999.
  Province(1).SetCitySize(CFixedPoint::FromRaw(500), false, false);
  Province(1).MonthlyUpdate();
  EXPECT_EQ(Province(1).GetOwner(), CCountryTag());
  EXPECT_EQ(Province(1).GetController(), CCountryTag());
  EXPECT_EQ(Tokens(Province(1), KW_owner), 1);
  EXPECT_EQ(Tokens(Province(1), KW_controller), 1);
}

TEST_F(ProvinceUpdateTest, CitySizesAreRecordedOnTheFirstDayOfADecade)
{
  Own(1, "AAA");
  Province(1).SetCitySize(CFixedPoint(2000), false, false);
  // The first day of a year, but not of a decade, so nothing is recorded.
  Today("1505.1.1");
  Province(1).MonthlyUpdate();
  EXPECT_EQ(Tokens(Province(1), KW_citysize), 0);
  Today("1500.1.1");
  Province(1).MonthlyUpdate();
  EXPECT_EQ(Tokens(Province(1), KW_citysize), 1);
  // Two monthly passes have run by now, and the check sees their growth together.
  EXPECT_GT(Province(1).GetCitySize(), CFixedPoint(2000)) << "the city grew";
}

TEST_F(ProvinceUpdateTest, ControlReturnsOnceTheWarIsOverAndAFortlessProvinceHoldsNoGarrison)
{
  Own(1, "AAA");
  DeclareWar("AAA", "BBB");
  Province(1).SetController(Tag("BBB"), CQRVDate(), false);
  Province(1).DailyUpdate();
  EXPECT_EQ(Province(1).GetController(), Tag("BBB")) << "still at war";
  // DeclareWar fills both countries' lists, so both are emptied to make peace.
  Country("AAA").GetCurrentAtWarWith().RemoveAll();
  Country("BBB").GetCurrentAtWarWith().RemoveAll();
  Province(1).DailyUpdate();
  EXPECT_EQ(Province(1).GetController(), Tag("AAA"));
  EXPECT_EQ(Tokens(Province(1), KW_controller), 1);
  // There is no fort here, so the 500 men are refused and the garrison stays 0.
  Province(1).SetGarrison(CFixedPoint(500));
  EXPECT_EQ(Province(1).GetGarrison(), CFixedPoint());
  Province(1).InitGarrison();
  EXPECT_EQ(Province(1).GetGarrison(), CFixedPoint());
}

TEST_F(ProvinceUpdateTest, TheBaseRevoltRiskFallsByATwelfthAMonth)
{
  Province(1).SetBaseRevoltRisk(CFixedPoint(1), false);
  Province(1).MonthlyUpdate();
  // Written in the same fixed-point arithmetic as the values, so the rounding of 1/12 is the same
  // on both sides: about 0.917 is left.
  EXPECT_EQ(Province(1).GetBaseRevoltRisk(), CFixedPoint(1) - CFixedPoint(1) / CFixedPoint(12));
  // A risk of 0.05 is less than the monthly step of about 0.083 and ends at 0, not below. It also
  // shows that the step is fixed: losing a twelfth of itself would leave about 0.046.
  Province(2).SetBaseRevoltRisk(CFixedPoint::FromRaw(50), false);
  Province(2).MonthlyUpdate();
  EXPECT_EQ(Province(2).GetBaseRevoltRisk(), CFixedPoint());
}
