/*
 * Checks the province template without a real map or screen: small maps are drawn as rows of
 * letters, and shields are headless objects whose position can be read back. The first tests ask
 * about neighbours, islands and lakes, then how a province's pixels give its mean, centre and
 * anchor points. The stack tests follow units as their state flags change and the template is told
 * with ChangeStack, which decides their stack, slot and shield. The last ones compare the written
 * positions with a golden file and install counting graphics. That installed instance is shared by
 * all tests, so it must be taken out again.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/foundation/lexer.h"
#include "game/map/provincetemplate.h"
#include "game/map/stackunit.h"
#include "game/map/templategraphics.h"
#include "testmap.h"

namespace
{
// 40 x 30: land A and B side by side in the north-west, sea T in the north-east (touching A
// across the seam), island C in sea S, which fills the rest.
std::vector<std::string> MainRows()
{
  std::vector<std::string> rows(30, std::string(40, 'S'));
  // Both ends of a range are included, so 0 to 9 fills ten columns. Rows are addressed first, as
  // rows[y][x].
  auto fill = [&rows](char c, int left, int top, int right, int bottom) {
    for (int y = top; y <= bottom; ++y)
      for (int x = left; x <= right; ++x)
        rows[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)] = c;
  };
  fill('A', 0, 0, 9, 14);
  fill('B', 10, 0, 19, 14);
  fill('T', 30, 0, 39, 9);
  fill('C', 26, 18, 31, 23);
  return rows;
}

// Each value is the letter's place in the key string " ABCST" given to CTestMap, so the two must
// change together. The land provinces come before the sea ones: passing S as the third argument
// makes both S and T sea. Id 0 is kept free, because GetNeighbour answers 0 for no neighbour.
enum { A = 1, B = 2, C = 3, S = 4, T = 5 };

// GoogleTest runs TearDown once, after the last test, so the lexer's tokens live through the whole
// run. The framework owns the registered object, and nothing here may delete it.
class CKeywordRelease : public ::testing::Environment
{
public:
  void TearDown() override { CLexer::DestroyTokens(); }
};
::testing::Environment* const g_pKeywordRelease = ::testing::AddGlobalTestEnvironment(new CKeywordRelease);
}

TEST(ProvinceTemplate, AdjacencyQueries)
{
  CTestMap map(MainRows(), " ABCST", S);
  CProvinceTemplate& a = map.Province(A);
  EXPECT_TRUE(a.IsLand());
  EXPECT_FALSE(map.Province(S).IsLand());
  EXPECT_TRUE(a.IsAdjacent(T)) << "across the east-west seam";
  EXPECT_FALSE(map.Province(B).IsAdjacent(T));
  // An index off either end gives 0 instead of reading outside the list; the reverse lookup of a
  // province that is no neighbour gives -1.
  EXPECT_EQ(a.GetNeighbour(-1), 0);
  EXPECT_EQ(a.GetNeighbour(a.GetNumberOfAdjacencies()), 0);
  EXPECT_EQ(a.GetNeighbourIndex(C), -1);

  int const count = a.GetNumberOfAdjacencies();
  // The added record differs from the existing one in type and value, so the type still being
  // plain below shows that the first record wins and is not overwritten.
  a.AddAdjacency(SAdjacency{ADJACENCY_SEA, B, 9});
  EXPECT_EQ(a.GetNumberOfAdjacencies(), count) << "a second record of one neighbour is not added";
  int const toB = a.GetNeighbourIndex(B);
  EXPECT_EQ(a.GetAdjacency(toB).type, ADJACENCY_PLAIN);
  // Changing the record in place closes the border to movement only: B remains a neighbour, and
  // the border with S is untouched.
  a.SetAdjacency(toB, ADJACENCY_IMPASSABLE, 0);
  EXPECT_TRUE(a.IsAdjacent(B));
  EXPECT_FALSE(a.IsMoveAdjacent(B));
  EXPECT_TRUE(a.IsMoveAdjacent(S));
}

TEST(ProvinceTemplate, IslandsAndLakes)
{
  CTestMap map(MainRows(), " ABCST", S);
  struct Case
  {
    char const* rule;
    int id;
    bool island, lake;
  } const cases[] = {
      {"land with a land neighbour is no island", A, false, false},
      {"land whose neighbours are all sea is an island", C, true, false},
      {"sea with a sea neighbour is no lake", S, false, false},
      {"sea is never an island", T, false, false},
  };
  // A fails as an island because B is land, although its other neighbours are sea. S fails as a
  // lake because it borders T.
  for (Case const& c : cases)
  {
    EXPECT_EQ(map.Province(c.id).IsIsland(), c.island) << c.rule;
    EXPECT_EQ(map.Province(c.id).IsLake(), c.lake) << c.rule;
  }
  // T borders the sea S, so by its neighbours alone it is no lake. The mark overrides that for sea
  // but has no effect on land.
  map.Province(T).SetLake(true);
  map.Province(A).SetLake(true);
  EXPECT_TRUE(map.Province(T).IsLake()) << "the lake mark makes any sea a lake";
  EXPECT_FALSE(map.Province(A).IsLake()) << "land is never a lake";

  CTestMap enclosed({"AAA", "ASA", "AAA"}, " AS", 2);
  EXPECT_TRUE(enclosed.Province(2).IsLake()) << "sea whose neighbours are all land";
  CTestMap alone({"A.S"}, " AS", 2);
  EXPECT_TRUE(alone.Province(1).IsIsland()) << "land without neighbours";
  EXPECT_TRUE(alone.Province(2).IsLake()) << "sea without neighbours";
}

TEST(ProvinceTemplate, AKeptLakeAnswerFollowsTheAdjacencies)
{
  // Two seas, each enclosed by land: lakes, asked twice (the second answer is the kept one).
  CTestMap map({"AAAAA", "ASAUA", "AAAAA"}, " ASU", 2);
  CProvinceTemplate& s = map.Province(2);
  // The rest depends on the two seas having no contact at the start.
  ASSERT_FALSE(s.IsAdjacent(3));
  for (int ask = 0; ask < 2; ++ask)
  {
    EXPECT_TRUE(s.IsLake()) << ask;
    EXPECT_TRUE(map.Province(3).IsLake()) << ask;
  }
  // The record is added to one side only, so province 3 knows nothing of it and keeps its answer.
  // For s the kept answer must be dropped; if it were not, IsLake would go on saying true.
  s.AddAdjacency(SAdjacency{ADJACENCY_SEA, 3, 0});
  EXPECT_FALSE(s.IsLake()) << "a sea neighbour now";
  EXPECT_TRUE(map.Province(3).IsLake()) << "its own neighbours have not changed";
  s.SetLake(true);
  EXPECT_TRUE(s.IsLake()) << "the mark still makes it one";
}

TEST(ProvinceTemplate, AKeptIslandAnswerFollowsTheAdjacencies)
{
  // Islands C and D in sea S, asked twice (the second answer is the kept one); then C gains a
  // land neighbour, and loses it to an impassable border, which still counts as a neighbour.
  CTestMap map({"SSSSSSS", "SCSSSDS", "SSSSSSS"}, " CDS", 3);
  CProvinceTemplate& c = map.Province(1);
  for (int ask = 0; ask < 2; ++ask)
  {
    EXPECT_TRUE(c.IsIsland()) << ask;
    EXPECT_TRUE(map.Province(2).IsIsland()) << ask;
  }
  c.AddAdjacency(SAdjacency{ADJACENCY_SEA, 2, 0});
  EXPECT_FALSE(c.IsIsland()) << "a land neighbour now";
  EXPECT_TRUE(map.Province(2).IsIsland()) << "its own neighbours have not changed";
  // This goes through SetAdjacency, the other way to change a neighbour. Only movement is barred
  // by the impassable type, so the island rule still counts the land behind it.
  c.SetAdjacency(c.GetNeighbourIndex(2), ADJACENCY_IMPASSABLE, 0);
  EXPECT_FALSE(c.IsIsland()) << "an impassable land neighbour is still one";
}

TEST(ProvinceTemplate, CentreIsTheScanFirstPixelNearestTheIntegerMean)
{
  struct Case
  {
    char const* rule;
    std::vector<CPixel> pixels;
    CPixel mean, center;
  } const cases[] = {
      {"the mean truncates", {{2, 2}, {3, 2}, {3, 3}}, {2, 2}, {2, 2}},
      {"a tie keeps the earlier pixel", {{2, 5}, {4, 5}}, {3, 5}, {2, 5}},
      {"a ring's centre is its first pixel nearest the mean", {{5, 5}, {7, 5}, {5, 7}, {7, 7}}, {6, 6}, {5, 5}},
      {"a mean x of 0 gives (1, 1)", {{0, 5}, {0, 7}}, {1, 1}, {1, 1}},
      {"a mean y of 0 gives (1, 1)", {{4, 0}, {6, 0}}, {1, 1}, {1, 1}},
      {"no pixels give (1, 1)", {}, {1, 1}, {1, 1}},
  };
  // Worked through for the first row: x sums to 8 and y to 7 over three pixels, so both means
  // truncate to 2. In the ring row the mean is (6, 6), all four pixels are equally far from it,
  // and the first one added is the centre; the order of AddPixel therefore matters.
  for (Case const& c : cases)
  {
    CProvinceTemplate province(7, 0u);
    for (CPixel const& pixel : c.pixels)
      province.AddPixel(pixel);
    province.ReAlignPixels();
    EXPECT_EQ(province.GetMeanPixel(), c.mean) << c.rule;
    EXPECT_EQ(province.GetCenter(), c.center) << c.rule;
    // Until they are moved, the unit point and the port stand on the centre and the text two rows
    // above it.
    EXPECT_EQ(province.GetUnitPoint(), c.center) << c.rule;
    EXPECT_EQ(static_cast<CPixel>(province.GetPortPosition()), c.center) << c.rule;
    EXPECT_EQ(province.GetTextPosition(), CMapPoint(CPixel(c.center.x, c.center.y - 2))) << c.rule;
  }

  CProvinceTemplate province(7, 0u);
  province.AddPixel(CPixel(10, 4));
  province.AddPixel(CPixel(12, 6));
  province.ReAlignPixels();
  // The mean of the two pixels is (11, 5), so (10, 4) is kept as (-1, -1).
  EXPECT_EQ(province.GetPixels()[0], CPixel(-1, -1)) << "pixels are kept relative to the mean";

  // On a map 64 pixels wide: a province with pixels in the first and the last column and none
  // in the middle one lies across the seam, its mean and centre on the side of the most pixels
  // and its pixels continuous across it.
  struct SeamCase
  {
    char const* rule;
    std::vector<CPixel> pixels;
    CPixel mean, center, lastPixel;
  } const seam[] = {
      {"most west: the east pixel counts a width west", {{0, 5}, {1, 5}, {2, 6}, {63, 5}}, {1, 5}, {1, 5}, {-2, 0}},
      {"most east: the west pixel counts a width east", {{0, 5}, {61, 5}, {62, 5}, {63, 5}}, {62, 5}, {62, 5}, {1, 0}},
      {"a band over the middle column is no crossing", {{0, 5}, {32, 5}, {63, 5}}, {31, 5}, {32, 5}, {32, 0}},
      {"the last column alone is no crossing", {{62, 5}, {63, 5}}, {62, 5}, {62, 5}, {1, 0}},
  };
  // In the second row the pixel at 0 counts as 64, so the mean is 250 / 4, cut to 62; a plain mean
  // would give 46, far from every pixel. In the first row the pixel at 63 counts as -1, which is
  // -2 from the mean at 1. The middle column is 32, and a pixel there in the third row keeps the
  // plain mean, 95 / 3 cut to 31.
  for (SeamCase const& c : seam)
  {
    CProvinceTemplate across(7, 0u);
    for (CPixel const& pixel : c.pixels)
      across.AddPixel(pixel);
    across.ReAlignPixels(64);
    EXPECT_EQ(across.GetMeanPixel(), c.mean) << c.rule;
    EXPECT_EQ(across.GetCenter(), c.center) << c.rule;
    EXPECT_EQ(across.GetPixels()[across.GetPixels().GetSize() - 1], c.lastPixel) << c.rule;
  }
  province.ClearLoadTime();
  EXPECT_TRUE(province.GetPixels().IsEmpty());
}

namespace
{
// A unit whose state is set by hand. Changing a flag does not tell the template, so a test has to
// call ChangeStack afterwards, or set the flag before AddToStack. The location is only pointed at
// and must outlive the unit's use.
class CFakeUnit : public TStackUnit
{
public:
  CFakeUnit(bool army, CProvinceTemplate const* location) : m_bArmy(army), m_pLocation(location) {}

  bool IsArmy() const override { return m_bArmy; }
  bool IsNavy() const override { return !m_bArmy; }
  bool IsMoving() const override { return moving; }
  bool IsRetreating() const override { return retreating; }
  bool InCombat() const override { return combat; }
  bool IsAttacker() const override { return attacker; }
  CProvinceTemplate const* GetLocationTemplate() const override { return m_pLocation; }
  char const* GetCountryLetters() const override { return "SWE"; }

  bool moving = false;
  bool retreating = false;
  bool combat = false;
  bool attacker = false;

private:
  bool m_bArmy;
  CProvinceTemplate const* m_pLocation;
};

CHeadlessShield const* Shield(CProvinceTemplate const& province, CFakeUnit& unit)
{
  // Gives null when the unit has no shield or one of another kind. Callers that follow the pointer
  // directly must use it only for a unit that holds a slot.
  return dynamic_cast<CHeadlessShield const*>(province.GetShield(&unit));
}

void ExpectNear(CVector3<float> const& actual, CVector3<float> const& expected, char const* what)
{
  EXPECT_NEAR(actual.x, expected.x, 1e-5f) << what;
  EXPECT_NEAR(actual.y, expected.y, 1e-5f) << what;
  EXPECT_NEAR(actual.z, expected.z, 1e-5f) << what;
}
}

class ProvinceStacks : public ::testing::Test
{
protected:
  // The map is declared before the two references because members are set up in the order of
  // declaration, and both refer into it.
  ProvinceStacks() : map(MainRows(), " ABCST", S), land(map.Province(A)), sea(map.Province(S))
  {
    // The unit point is moved off the centre before the positions are calculated, as they are
    // taken from it. The sea keeps its unit point on the centre.
    land.SetUnitPoint(land.GetCenter() + CPixel(2, 1));
    land.CalculateUnitPositions();
    sea.CalculateUnitPositions();
    for (int i = 0; i < 8; ++i)
      armies.push_back(std::make_unique<CFakeUnit>(true, &land));
  }

  CTestMap map;
  CProvinceTemplate& land;
  CProvinceTemplate& sea;
  std::vector<std::unique_ptr<CFakeUnit>> armies;
};

TEST_F(ProvinceStacks, StackPositionsStandAroundTheUnitPoint)
{
  // Positions are relative to the centre, with the map's y as z. From the unit point at (2, 1),
  // standing lies (+1.2, -1.2) away, attacking (-0.8, -0.8) and defending (+0.8, +0.8).
  ExpectNear(land.GetUnitPosition(STACK_MOVING), {2.0f, 0.0f, 1.0f}, "moving");
  ExpectNear(land.GetUnitPosition(STACK_STANDING), {3.2f, 0.0f, -0.2f}, "standing");
  ExpectNear(land.GetUnitPosition(STACK_ATTACKING), {1.2f, 0.0f, 0.2f}, "attacking");
  ExpectNear(land.GetUnitPosition(STACK_DEFENDING), {2.8f, 0.0f, 1.8f}, "defending");

  land.AddToStack(armies[0].get());
  // Slot 0 adds 1 to z, which takes -0.2 to 0.8, and an army's shield hangs at height 4.5, a
  // fleet's at 2.5.
  ExpectNear(Shield(land, *armies[0])->GetTranslation(), {3.2f, 4.5f, 0.8f}, "army in slot 0 of the standing stack");
  EXPECT_EQ(Shield(land, *armies[0])->GetCountryTag(), CString("SWE"));
  CFakeUnit fleet(false, &sea);
  sea.AddToStack(&fleet);
  ExpectNear(Shield(sea, fleet)->GetTranslation(), {1.2f, 2.5f, -0.2f}, "navy in slot 0 of the standing stack");
  // The fleet is a local object, so it is taken out before it ends; the sea would otherwise hold a
  // pointer to a dead unit.
  sea.RemoveFromStack(&fleet);
  EXPECT_EQ(sea.GetShield(&fleet), nullptr);
}

TEST_F(ProvinceStacks, SevenShieldsAStackAndCompactionOnTheNextChange)
{
  for (auto& army : armies)
    land.AddToStack(army.get());
  for (int slot = 0; slot < 7; ++slot)
    EXPECT_EQ(land.GetSlotUnit(STACK_STANDING, slot), armies[static_cast<std::size_t>(slot)].get());
  UNIT_STACK stack;
  EXPECT_TRUE(land.GetStack(armies[7].get(), stack));
  EXPECT_EQ(stack, STACK_STANDING);
  EXPECT_EQ(land.GetShield(armies[7].get()), nullptr) << "an eighth unit has a stack but no shield";

  // Removing a unit only empties its slot. The hole is closed when the stack is next laid out,
  // here when army 0 leaves it for the moving stack.
  land.RemoveFromStack(armies[2].get());
  EXPECT_EQ(land.GetSlotUnit(STACK_STANDING, 2), nullptr) << "slots keep their places";
  EXPECT_EQ(land.GetSlotUnit(STACK_STANDING, 3), armies[3].get());
  ExpectNear(Shield(land, *armies[3])->GetTranslation(), land.GetUnitPosition(STACK_STANDING) + CProvinceTemplate::_FlagOffsets[3] + CVector3<float>(0, 4.5f, 0), "slot 3");

  armies[0]->moving = true;
  land.ChangeStack(armies[0].get());
  EXPECT_EQ(land.GetSlotUnit(STACK_MOVING, 0), armies[0].get());
  // Armies 0 and 2 are gone and the others close up. Army 7 still belongs to the stack but gets no
  // slot from this, although two are free now; it would have to be added again.
  CFakeUnit* const expected[7] = {armies[1].get(), armies[3].get(), armies[4].get(), armies[5].get(),
                                  armies[6].get(), nullptr, nullptr};
  for (int slot = 0; slot < 7; ++slot)
    EXPECT_EQ(land.GetSlotUnit(STACK_STANDING, slot), expected[slot]) << "slot " << slot;
  ExpectNear(Shield(land, *armies[3])->GetTranslation(), land.GetUnitPosition(STACK_STANDING) + CProvinceTemplate::_FlagOffsets[1] + CVector3<float>(0, 4.5f, 0), "moved forward to slot 1");
}

// Every pattern of taken slots: the lay-out closes the holes keeping the shields' order, and
// every shield then stands at its new slot's position (armies and fleets on their own offsets).
TEST_F(ProvinceStacks, LayOutClosesEveryPatternOfHolesInOrder)
{
  int constexpr slots = CProvinceTemplate::SLOTS_PER_STACK;
  std::vector<std::unique_ptr<CFakeUnit>> units;
  // Units 1 and 4 are fleets and the rest armies, so closing the holes moves both kinds through
  // different slots.
  for (int i = 0; i < slots; ++i)
    units.push_back(std::make_unique<CFakeUnit>(i % 3 != 1, &sea));
  // Bit n of the pattern says whether the unit of slot n stays. Pattern 22, binary 0010110, keeps
  // units 1, 2 and 4, which must end in slots 0, 1 and 2.
  for (int pattern = 0; pattern < 1 << slots; ++pattern)
  {
    sea.ClearStacks();
    for (auto& unit : units)
      sea.AddToStack(unit.get());
    std::vector<CFakeUnit*> kept;
    for (int slot = 0; slot < slots; ++slot)
      if ((pattern >> slot & 1) != 0)
        kept.push_back(units[static_cast<std::size_t>(slot)].get());
      else
        sea.RemoveFromStack(units[static_cast<std::size_t>(slot)].get());
    // The lay-out is called directly because the removals leave their holes open.
    sea.SetFlagPositions(STACK_STANDING);
    for (int slot = 0; slot < slots; ++slot)
    {
      std::size_t const at = static_cast<std::size_t>(slot);
      CFakeUnit* const expected = at < kept.size() ? kept[at] : nullptr;
      // The test has to stop on a wrong unit, since the shield of the expected one is followed
      // just below.
      ASSERT_EQ(sea.GetSlotUnit(STACK_STANDING, slot), expected) << "pattern " << pattern << " slot " << slot;
      if (expected == nullptr)
        continue;
      bool const army = expected->IsArmy();
      // The table holds seven offsets for armies and then seven for fleets: in slot 2 an army uses
      // entry 2 and a fleet entry 9.
      CVector3<float> const offset = CProvinceTemplate::_FlagOffsets[army ? slot : 7 + slot];
      CVector3<float> const position =
          sea.GetUnitPosition(STACK_STANDING) + offset + CVector3<float>(0, army ? 4.5f : 2.5f, 0);
      EXPECT_EQ(Shield(sea, *expected)->GetTranslation(), position) << "pattern " << pattern << " slot " << slot;
    }
  }
}

TEST_F(ProvinceStacks, StateChangesPickTheStack)
{
  CFakeUnit& army = *armies[0];
  land.AddToStack(&army);
  struct Case
  {
    bool moving, combat, attacker, retreating;
    UNIT_STACK stack;
    int superState;
  } const cases[] = {
      {true, false, false, false, STACK_MOVING, 1},
      {true, false, false, true, STACK_MOVING, 2},
      {false, true, true, false, STACK_ATTACKING, 1},
      {true, true, false, false, STACK_DEFENDING, 1},
      {false, false, false, false, STACK_STANDING, 1},
  };
  // One unit goes through the rows in turn. The first two rows keep it in the same stack, so
  // ChangeStack must refresh the shield's state from 1 to 2 even when the stack stays the same.
  // The fourth row has both moving and combat set, and combat wins.
  for (Case const& c : cases)
  {
    army.moving = c.moving;
    army.combat = c.combat;
    army.attacker = c.attacker;
    army.retreating = c.retreating;
    land.ChangeStack(&army);
    UNIT_STACK stack;
    ASSERT_TRUE(land.GetStack(&army, stack));
    EXPECT_EQ(stack, c.stack);
    EXPECT_EQ(land.GetSlotUnit(c.stack, 0), &army);
    EXPECT_EQ(Shield(land, army)->GetSuperState(), c.superState);
  }
}

TEST_F(ProvinceStacks, AFullStackTakesTheShieldAndAFleetInPortHasNone)
{
  for (int i = 0; i < 7; ++i)
  {
    // The flag is set before the unit is added, so it goes straight into the moving stack, and
    // seven of them fill it.
    armies[static_cast<std::size_t>(i)]->moving = true;
    land.AddToStack(armies[static_cast<std::size_t>(i)].get());
  }
  CFakeUnit& late = *armies[7];
  land.AddToStack(&late);
  ASSERT_NE(land.GetShield(&late), nullptr);
  // The unit holds a shield in the standing stack at this point. The move gives up that slot
  // although the new stack has none to offer.
  late.moving = true;
  land.ChangeStack(&late);
  UNIT_STACK stack;
  ASSERT_TRUE(land.GetStack(&late, stack));
  EXPECT_EQ(stack, STACK_MOVING);
  EXPECT_EQ(land.GetShield(&late), nullptr) << "moved into a full stack, the unit loses its shield";
  EXPECT_EQ(land.GetSlotUnit(STACK_STANDING, 0), nullptr);

  // A fleet located in a land province is in port: it gets no stack at all, unlike the eighth
  // army, which has a stack without a shield.
  CFakeUnit fleet(false, &land);
  land.AddToStack(&fleet);
  EXPECT_FALSE(land.GetStack(&fleet, stack));
  EXPECT_EQ(land.GetShield(&fleet), nullptr);

  CFakeUnit stranger(true, &land);
  land.ChangeStack(&stranger);
  land.RemoveFromStack(&stranger);
  EXPECT_FALSE(land.GetStack(&stranger, stack)) << "a unit the template does not know is passed over";

  // Added again once a slot is free, the unit gets its shield back; a second add keeps one.
  land.RemoveFromStack(armies[0].get());
  // The freed slot is in the moving stack, where this unit already belongs. The first call finds
  // it a slot; the second must not take another one, which the count below checks.
  land.AddToStack(&late);
  land.AddToStack(&late);
  EXPECT_NE(land.GetShield(&late), nullptr);
  int slotsOfLate = 0;
  for (int slot = 0; slot < 7; ++slot)
    slotsOfLate += land.GetSlotUnit(STACK_MOVING, slot) == &late ? 1 : 0;
  EXPECT_EQ(slotsOfLate, 1);

  // Clearing forgets the units themselves and not only their slots, so GetStack no longer knows
  // them.
  land.ClearStacks();
  EXPECT_FALSE(land.GetStack(armies[0].get(), stack));
  EXPECT_EQ(land.GetSlotUnit(STACK_MOVING, 0), nullptr);
}

TEST(ProvinceTemplate, PositionsEntriesOnlyForMovedAnchors)
{
  CTestMap map(MainRows(), " ABCST", S);
  CProvinceTemplate& a = map.Province(A);
  // The port counts as a change only for a coastal province, so without this call the port values
  // set below would not matter.
  a.SetCoastal();
  // The second decimals are there for the rounding check at the end: 3.14 becomes 3.1 and 5.96
  // becomes 6.0.
  a.GetCityPosition() = CMapPoint(3.14f, 5.96f);
  a.GetCityNudge() = 0.5f;
  a.SetUnitPoint(a.GetCenter() + CPixel(1, 0));
  a.GetPortPosition() = CMapPoint(9.25f, 14.75f);
  a.GetPortRotation() = 1.5f;
  a.GetTradePosition() = CMapPoint(2.0f, 2.0f);
  a.GetManufactoryNudge() = -0.25f;
  a.GetTextRotation() = 0.3f;
  // Not coastal: a moved port alone is no change.
  map.Province(C).GetPortPosition() = CMapPoint(1.0f, 1.0f);
  // A sea zone with only its text moved.
  map.Province(S).GetTextPosition() = CMapPoint(20.04f, 25.0f);

  std::string text;
  // Starts at 1 because id 0 is no province. PositionsEntry is more than a query, as it changes
  // the template's positions, so the rounding can be checked only after this loop.
  for (int id = 1; id < map.GetMaxNumberOfProvinces(); ++id)
    text += map.Province(id).PositionsEntry();
  std::string const golden = SourceGolden("positions.txt");
  EXPECT_EQ(text, golden);
  EXPECT_EQ(a.GetCityPosition(), CMapPoint(3.1f, 6.0f)) << "writing rounds the positions in place";
}

namespace
{
// Graphics that count their shields and answer a sloping terrain: height = x + 10 y.
class CRecordingGraphics : public TTemplateGraphics
{
public:
  // The template gets a raw pointer and gives it back through DeleteShield, which frees it, so the
  // two counts show whether each shield made was also returned.
  TStackShield* CreateShield(CProvinceTemplate&, TStackUnit& unit) override
  {
    ++created;
    return new CHeadlessShield(unit.GetCountryLetters());
  }
  void DeleteShield(TStackShield* shield) override
  {
    ++deleted;
    delete shield;
  }
  // The slope differs in x and y, so swapped coordinates give a different height.
  float GetExactTopology(float x, float y) const override { return x + 10.0f * y; }

  int created = 0;
  int deleted = 0;
};
}

TEST(ProvinceTemplate, InstalledGraphicsMakeTheShieldsAndGiveTheHeights)
{
  CRecordingGraphics graphics;
  // Installed before the map exists and left in place until the map has ended, because the
  // templates ask it for heights and return their shields to it.
  TTemplateGraphics::SetInstance(&graphics);
  {
    CTestMap map(MainRows(), " ABCST", S);
    CProvinceTemplate& land = map.Province(A);
    CPixel const unit = land.GetUnitPoint();
    land.CalculateUnitPositions();
    float const x = static_cast<float>(unit.x);
    float const y = static_cast<float>(unit.y);
    EXPECT_FLOAT_EQ(land.GetUnitPosition(STACK_MOVING).y, x + 10.0f * y);
    // Each stack asks for the height at its own place, not at the unit point. For a unit point at
    // (4, 7), moving gives 4 + 70 = 74, while standing gives 5.2 + 58 = 63.2.
    EXPECT_FLOAT_EQ(land.GetUnitPosition(STACK_STANDING).y, (x + 1.2f) + 10.0f * (y - 1.2f));
    EXPECT_FLOAT_EQ(land.GetUnitPosition(STACK_ATTACKING).y, (x - 0.8f) + 10.0f * (y - 0.8f));
    EXPECT_FLOAT_EQ(land.GetUnitPosition(STACK_DEFENDING).y, (x + 0.8f) + 10.0f * (y + 0.8f));
    map.Province(S).CalculateUnitPositions();
    EXPECT_EQ(map.Province(S).GetUnitPosition(STACK_STANDING).y, 0.0f) << "the sea is flat";

    CFakeUnit first(true, &land);
    CFakeUnit second(true, &land);
    land.AddToStack(&first);
    land.AddToStack(&second);
    // One shield is returned here. The other stays on purpose until the map leaves the inner
    // scope, where the template's destructor has to return it.
    land.RemoveFromStack(&first);
    EXPECT_EQ(graphics.created, 2);
    EXPECT_EQ(graphics.deleted, 1);
  }
  EXPECT_EQ(graphics.deleted, 2) << "the template's end takes its shields off the map";
  // The graphics object is local, so the shared pointer to it must be cleared before the test
  // returns; later tests also need the headless shields back. An ASSERT that failed above would
  // leave the function early and skip this.
  TTemplateGraphics::SetInstance(nullptr);
}
