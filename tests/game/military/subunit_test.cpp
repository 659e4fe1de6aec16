// Regiments and ships: strength and morale bounds, a day's damage, morale recovery, the
// strength texts and the saved block.
#include <gtest/gtest.h>

#include "engine/foundation/keywords.h"
#include "tests/game/military/militaryworld.h"

namespace
{
// Exercises single sub-units by setting state and reading it back, with rows of cases where
// several values matter. Plain regiments and ships are built on the stack, while those that need a
// type and a home come from CMilitaryWorld::NewSubUnit and are deleted by the test. Damage takes
// two steps: TakeDamage gathers it, and ApplyDamage takes it off and returns the loss.
class SubUnitTest : public ::testing::Test
{
protected:
  // Built anew for each test, because googletest creates a fresh fixture object every time.
  CMilitaryWorld m_World;
};

// Inputs and expected values pass through the same float conversion, so both sides of a comparison
// round alike.
CFixedPoint Fixed(float value)
{
  return CFixedPoint(value);
}
} // namespace

TEST_F(SubUnitTest, StrengthIsHeldToAFullSubUnitMoraleOnlyFromBelow)
{
  CRegiment regiment;
  regiment.SetStrength(Fixed(1.2f));
  EXPECT_EQ(regiment.GetStrength(), CFixedPoint(1));
  regiment.SetStrength(Fixed(-0.1f));
  EXPECT_EQ(regiment.GetStrength(), CFixedPoint(0));
  regiment.SetMorale(CFixedPoint(-1));
  EXPECT_EQ(regiment.GetMorale(), CFixedPoint(0));
  // The setter has no upper bound; the cap comes from the maximum passed to AdjustMorale.
  regiment.SetMorale(Fixed(7.5f));
  EXPECT_EQ(regiment.GetMorale(), Fixed(7.5f));
}

TEST_F(SubUnitTest, ADaysDamageIsAppliedAtOnceAndCountsMenForRegiments)
{
  struct
  {
    float strength, pending;
    bool dies, canFight;
    // The loss is the smaller of strength and pending damage, in men for a regiment (0.4 gives
    // 400) and as a fraction for a ship. Damage equal to the strength, 0.5 against 0.5, does not
    // count as dying, yet leaves a sub-unit that cannot fight.
    CFixedPoint regimentLoss, shipLoss;
  } const cases[] = {
      {0.4f, 0.6f, true, false, CFixedPoint(400), Fixed(0.4f)},
      {0.5f, 0.5f, false, false, CFixedPoint(500), Fixed(0.5f)},
      {1.0f, 0.25f, false, true, CFixedPoint(250), Fixed(0.25f)},
  };
  for (auto const& c : cases)
  {
    CRegiment regiment;
    CShip ship;
    for (CSubUnit* subUnit : {static_cast<CSubUnit*>(&regiment), static_cast<CSubUnit*>(&ship)})
    {
      subUnit->SetStrength(Fixed(c.strength));
      subUnit->SetMorale(CFixedPoint(1));
      // Two halves show that hits add up; their morale damage totals 1.5 against a morale of 1.
      subUnit->TakeDamage(Fixed(c.pending / 2), Fixed(0.75f));
      subUnit->TakeDamage(Fixed(c.pending / 2), Fixed(0.75f));
      EXPECT_EQ(subUnit->GetStrength(), Fixed(c.strength)) << "nothing changes before the day ends";
      EXPECT_EQ(subUnit->WillDieFromDamage(), c.dies) << c.strength;
    }
    EXPECT_EQ(regiment.ApplyDamage(), c.regimentLoss) << c.strength;
    EXPECT_EQ(ship.ApplyDamage(), c.shipLoss) << c.strength;
    for (CSubUnit* subUnit : {static_cast<CSubUnit*>(&regiment), static_cast<CSubUnit*>(&ship)})
    {
      EXPECT_EQ(subUnit->CanFight(), c.canFight) << c.strength;
      EXPECT_EQ(subUnit->GetMorale(), CFixedPoint(0)) << "morale loss is capped by the morale";
      EXPECT_EQ(subUnit->GetPendingStrengthDamage(), CFixedPoint(0));
      EXPECT_EQ(subUnit->ApplyDamage(), CFixedPoint(0)) << "the pending damage is emptied";
    }
  }
}

TEST_F(SubUnitTest, MoraleRecoversAThirdOfTheMaximumAndNeverPassesIt)
{
  struct
  {
    // From 0.2 with a maximum of 2 the gain is 0.6; the same gain from 1.5 would reach 2.1, so it
    // stops at 2. A morale already above the maximum, 2.5, is brought down to it.
    float from, to;
  } const cases[] = {{1.5f, 2.0f}, {0.2f, 0.8f}, {2.5f, 2.0f}, {2.0f, 2.0f}};
  for (auto const& c : cases)
  {
    CRegiment regiment;
    regiment.SetMorale(Fixed(c.from));
    regiment.AdjustMorale(CFixedPoint(2));
    EXPECT_EQ(regiment.GetMorale(), Fixed(c.to)) << c.from;
  }
}

TEST_F(SubUnitTest, StrengthTextsShowMenAndHullPercentages)
{
  struct
  {
    float strength;
    char const* text;
  } const men[] = {{1.0f, "1,000"}, {0.999f, "999"}, {0.05f, "50"}, {12.005f, "12,005"}, {3.05f, "3,050"},
                   {125.0f, "125K"}};
  for (auto const& c : men)
    EXPECT_EQ(CRegiment::GetVisualStrength(Fixed(c.strength)), CString(c.text)) << c.strength;
  CShip ship;
  ship.SetStrength(Fixed(0.333f));
  EXPECT_EQ(ship.GetVisualStrength(), CString("33%"));
  ship.SetStrength(CFixedPoint(1));
  EXPECT_EQ(ship.GetVisualStrength(), CString("100%"));
}

TEST_F(SubUnitTest, OnlyTransportsCarryAndTheLastTargetResolvesByItsId)
{
  CSubUnit* cog = CMilitaryWorld::NewSubUnit(SUBUNIT_TRANSPORT, m_World.Province(1));
  CSubUnit* carrack = CMilitaryWorld::NewSubUnit(SUBUNIT_BIG_SHIP, m_World.Province(1));
  EXPECT_EQ(cog->GetTPC(), 1);
  EXPECT_EQ(carrack->GetTPC(), 0);
  EXPECT_EQ(cog->GetLastTarget(), nullptr);
  cog->SetLastTarget(carrack);
  EXPECT_EQ(cog->GetLastTarget(), carrack);
  // Deleted before the cog, so that the lookup runs against a target that no longer exists.
  delete carrack;
  EXPECT_EQ(cog->GetLastTarget(), nullptr) << "a target that is gone";
  delete cog;
}

TEST_F(SubUnitTest, TheSavedBlockNamesItsTypeHomeAndMercenaryFlag)
{
  CSubUnit* regiment = CMilitaryWorld::NewSubUnit(SUBUNIT_CAVALRY, m_World.Province(2));
  regiment->SetMercenary(true);
  regiment->SetStrength(Fixed(0.75f));
  std::string const written = WriteWith(false, [&](CWriter& writer) { writer.Write(KW_regiment, *regiment); });
  EXPECT_NE(written.find("home=2"), std::string::npos) << written;
  EXPECT_NE(written.find("type=\"knights\""), std::string::npos) << written;
  EXPECT_NE(written.find("mercenary=yes"), std::string::npos) << written;
  delete regiment;

  struct
  {
    char const* block;
    // A missing mercenary entry reads as false, and home 4000 resolves to no province.
    bool mercenary, home, knownType;
  } const cases[] = {
      {"type = knights home = 2 mercenary = no", false, true, true},
      {"type = knights home = 4000", false, false, true},
      {"type = dragoons mercenary = yes", true, false, false},
  };
  for (auto const& c : cases)
  {
    SScriptInput input(c.block);
    std::unique_ptr<CReader> reader = input.TextReader();
    CRegiment read;
    read.Read(*reader);
    EXPECT_EQ(read.IsMercenary(), c.mercenary) << c.block;
    EXPECT_EQ(read.GetHome() != nullptr, c.home) << c.block;
    // An unknown type name still gives a type object that can be asked, but it is not valid.
    EXPECT_EQ(read.GetSubUnitType()->IsValid(), c.knownType) << c.block;
    std::string const again = WriteWith(false, [&](CWriter& writer) { read.WriteMembers(writer); });
    EXPECT_EQ(again.find("home") != std::string::npos, c.home) << "no home is written for none: " << again;
  }
}
