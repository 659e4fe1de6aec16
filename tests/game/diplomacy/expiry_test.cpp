/*
 * Checks what makes a relation leave the registry's active list: days passed, peace, a relation
 * value below zero or an end date. Each test starts relations in a sample world, sets the date or
 * value that matters, runs the expiry check on a pair's status and looks the relation up again. A
 * status has a direction, owner towards target, and some endings depend on which side is checked.
 * Tests that loop over cases clear the shared state first, so nothing carries over from the case
 * before.
 */
#include <gtest/gtest.h>

#include "game/state/gameplaysettings.h"
#include "relationsworld.h"

namespace
{
// Looks up the very relation that was started, so another one of the same kind between the pair
// would not count.
bool Listed(CRelation* relation)
{
  return CRelationsWorld::Registry().GetActiveRelations().Contains(relation);
}

// Every country's monthly check towards every other.
void MonthlyChecks()
{
  // Both directions of each pair are covered, so a relation that ends from one side only is still
  // reached.
  for (char const* owner : {"AAA", "BBB", "CCC"})
    for (char const* target : {"AAA", "BBB", "CCC"})
      CRelationsWorld::Status(owner, target).CheckExpirations();
}

// Rewrites all thirteen values on each call: the MONARCH one is 1 when on, and the others are 0
// either way.
void HistoricalRulers(bool on)
{
  CArray<int> values;
  for (int i = 0; i < 13; ++i)
    values.Add(i == CGamePlaySettings::MONARCH && on ? 1 : 0);
  CRelationsWorld::State().GetGamePlaySettings().SetValues(values);
}
} // namespace

TEST(RelationExpiry, TimedRelationsLastTheirDaysAndEndAtTheFirstCheckAfter)
{
  CRelationsWorld world;
  struct Case
  {
    char const* name;
    // A function rather than a finished relation, so that it starts only after the loop has
    // cleared the state.
    CRelation* (*make)();
    int days;
    // The last day still counts: a casus belli from 1450.1.1 holds 365 days later and is gone
    // after 366, while guarantees and warnings hold for 7300 days.
    bool inForce;
  } const cases[] = {
      {"guarantee on S + 7300", []() -> CRelation* { return CRelationsWorld::Start<CGuarantee>("AAA", "BBB", "1450.1.1"); }, 7300, true},
      {"guarantee on S + 7301", []() -> CRelation* { return CRelationsWorld::Start<CGuarantee>("AAA", "BBB", "1450.1.1"); }, 7301, false},
      {"warning on S + 7300", []() -> CRelation* { return CRelationsWorld::Start<CWarning>("AAA", "BBB", "1450.1.1"); }, 7300, true},
      {"warning on S + 7301", []() -> CRelation* { return CRelationsWorld::Start<CWarning>("AAA", "BBB", "1450.1.1"); }, 7301, false},
      {"casus belli on S + 365", []() -> CRelation* { return CRelationsWorld::Start<CCasusBelli>("AAA", "BBB", "1450.1.1"); }, 365, true},
      {"casus belli on S + 366", []() -> CRelation* { return CRelationsWorld::Start<CCasusBelli>("AAA", "BBB", "1450.1.1"); }, 366, false},
      {"royal marriage after a century", []() -> CRelation* { return CRelationsWorld::Start<CRoyalMarriage>("AAA", "BBB", "1450.1.1"); }, 36500, true},
      {"vassal after a century", []() -> CRelation* { return CRelationsWorld::Start<CVassal>("AAA", "BBB", "1450.1.1"); }, 36500, true},
  };
  for (Case const& c : cases)
  {
    CRelationsWorld::State().Clear();
    CRelation* relation = c.make();
    CRelationsWorld::State().SetDate(CRelationsWorld::DaysAfter("1450.1.1", c.days));
    MonthlyChecks();
    EXPECT_EQ(Listed(relation), c.inForce) << c.name;
  }
  // Relies on the vassal being the last case, since its state is still in place after the loop.
  EXPECT_TRUE(CRelationsWorld::Status("AAA", "BBB").HasDependency());
}

TEST(RelationExpiry, AGuaranteeEndsOnlyFromTheGuaranteedSide)
{
  CRelationsWorld world;
  CGuarantee* guarantee = CRelationsWorld::Start<CGuarantee>("AAA", "BBB", "1400.1.1");
  // Some 53 years have passed, far beyond the 7300 days, so only the side being checked can keep
  // the guarantee listed.
  CRelationsWorld::SetDate("1453.1.1");
  CRelationsWorld::Status("AAA", "BBB").CheckExpirations();
  EXPECT_TRUE(Listed(guarantee)) << "the guarantor's status leaves it";
  CRelationsWorld::Status("BBB", "AAA").CheckExpirations();
  EXPECT_FALSE(Listed(guarantee));
  EXPECT_FALSE(CRelationsWorld::Status("AAA", "BBB").HasFriendlyAgreement());
}

TEST(RelationExpiry, SubsidiesEndWhenTheReceiverIsAtPeace)
{
  CRelationsWorld world;
  CSubsidies* subsidies = CRelationsWorld::Start<CSubsidies>("AAA", "BBB");
  subsidies->SetAmount(5);
  // Leaves months to run, so that running out of time cannot be what ends the subsidies. No war is
  // started for BBB.
  subsidies->SetDuration(24);
  EXPECT_TRUE(CRelationsWorld::Status("AAA", "BBB").PaySubsidies());
  EXPECT_TRUE(CRelationsWorld::Status("BBB", "AAA").RecievesSubsidies());
  CRelationsWorld::Status("AAA", "BBB").CheckExpirations();
  EXPECT_FALSE(Listed(subsidies)) << "months remain, but the receiver made peace";
  EXPECT_FALSE(CRelationsWorld::Status("BBB", "AAA").HasSubsidies());
}

TEST(RelationExpiry, AnAllianceEndsBelowZeroUnlessADependencyBindsThePair)
{
  CRelationsWorld world;
  struct Case
  {
    char const* name;
    // Given in raw fixed point steps, where -1 is -0.001, to test the nearest value below zero.
    int rawValue;
    bool bound;
    bool inForce;
  } const cases[] = {
      {"at exactly 0", 0, false, true},
      {"at -0.001", -1, false, false},
      {"at -0.001 with a vassalage", -1, true, true},
  };
  for (Case const& c : cases)
  {
    CRelationsWorld::State().Clear();
    CAlliance* alliance = CRelationsWorld::Start<CAlliance>("AAA", "BBB");
    // Started with the countries the other way round from the alliance; the dependency protects
    // the pair all the same.
    if (c.bound)
      CRelationsWorld::Start<CVassal>("BBB", "AAA");
    // Set on AAA's status but checked from BBB's below, so the check must see the same value from
    // either side.
    CRelationsWorld::Status("AAA", "BBB").SetValue(CFixedPoint::FromRaw(c.rawValue));
    CRelationsWorld::Status("BBB", "AAA").CheckExpirations();  // either country's check
    EXPECT_EQ(Listed(alliance), c.inForce) << c.name;
    EXPECT_EQ(CRelationsWorld::Status("AAA", "BBB").HasAlliance(), c.inForce) << c.name;
  }
}

TEST(RelationExpiry, AUnionEndsOnItsEndDateOnlyUnderHistoricalRulers)
{
  CRelationsWorld world;
  struct Case
  {
    char const* name;
    bool historical;
    // Measured against the game date after Clear: an end date of 1453.5.30 already ends the union,
    // one of 1453.5.31 does not.
    char const* endDate;
    bool inForce;
  } const cases[] = {
      {"historical rulers, end date passed", true, "1450.1.1", false},
      {"historical rulers, on the end date", true, "1453.5.30", false},
      {"historical rulers, the day before the end date", true, "1453.5.31", true},
      {"historical rulers, no end date", true, nullptr, true},
      {"random rulers, end date passed", false, "1450.1.1", true},
  };
  for (Case const& c : cases)
  {
    CRelationsWorld::State().Clear();
    HistoricalRulers(c.historical);
    CUnion* personal = CRelationsWorld::Start<CUnion>("AAA", "BBB", "1400.1.1");
    if (c.endDate != nullptr)
      personal->SetEndDate(CRelationsWorld::Date(c.endDate));
    MonthlyChecks();
    EXPECT_TRUE(Listed(personal)) << c.name << ": the monthly check leaves unions alone";
    // Unions have a check of their own, so the monthly one has to run before it to show that it
    // ends none.
    CRelationsWorld::Status("BBB", "AAA").CheckUnionExpirations();
    EXPECT_EQ(Listed(personal), c.inForce) << c.name;
  }
  HistoricalRulers(false);
}

// The sample world lacks these message types, so the logged failure to find one serves as proof
// that the message was sent.
TEST(RelationExpiry, AnEndedAllianceIsToldToTheLocalPlayerByItsSide)
{
  CRelationsWorld world;
  struct Case
  {
    char const* player;
    char const* type;  // null: nobody is told
  } const cases[] = {{"BBB", "MILALLWEBAN"}, {"AAA", "MILALLBAN"}, {"CCC", nullptr}};
  for (Case const& c : cases)
  {
    CRelationsWorld::State().Clear();
    CRelationsWorld::State().SetPlayer(CRelationsWorld::Tag(c.player));
    // Emptied for each case, or a message logged for the previous player would count for this one.
    world.m_pLogger->m_Lines.clear();
    CRelationsWorld::Start<CAlliance>("AAA", "BBB");
    CRelationsWorld::Status("AAA", "BBB").SetValue(CFixedPoint(-5));
    CRelationsWorld::Status("BBB", "AAA").CheckExpirations();  // BBB's status: BBB is the owner
    // The third type is expected in no case; it catches a message meant for onlookers reaching CCC
    // or either ally.
    for (char const* type : {"MILALLWEBAN", "MILALLBAN", "MILALLBANOTHER"})
    {
      bool told = false;
      // The name must be followed by a line break or the end of the line; a bare prefix match
      // would take MILALLBANOTHER for MILALLBAN.
      for (auto const& line : world.m_pLogger->m_Lines)
        told = told || line.second.rfind(std::string("Failed to find message type: ") + type + "\n", 0) == 0 ||
               line.second == std::string("Failed to find message type: ") + type;
      EXPECT_EQ(told, c.type != nullptr && std::string(c.type) == type)
          << c.player << " " << type;
    }
  }
  CRelationsWorld::State().SetPlayer(CCountryTag());
}
