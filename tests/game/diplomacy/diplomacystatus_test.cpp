/*
 * Checks what one country's status towards another keeps and reports: a clamped relation value, a
 * truce, claims, flags and the treaties that the registry starts and ends. Each test builds a
 * world first, changes statuses through Start or a setter, and then queries one or both directions
 * of a pair. A treaty such as a guarantee shows in both statuses, while a claim, a flag or a war
 * pointer counts for one direction only. The last test compares these queries with the compact
 * holding bits that have to mirror them.
 */
#include <gtest/gtest.h>

#include "relationsworld.h"

namespace
{
// CWar is the wars' own type; a status only stores and tests the pointer.
CWar* SomeWar()
{
  // The address of a static int serves as a war that is not null and is the same on every call. It
  // must never be dereferenced, as no CWar lies behind it.
  static int war = 0;
  return reinterpret_cast<CWar*>(&war);
}
} // namespace

TEST(DiplomacyStatus, EveryCountryHoldsOneClearedStatusPerCountryOfTheDatabase)
{
  CRelationsWorld world;
  CCountry* country = CRelationsWorld::Country("BBB");
  // The list also has a slot for the empty tag and one for the country itself, so a tag's index
  // can be used directly as the position in it.
  ASSERT_EQ(country->GetDiplomacy().GetSize(), 4);  // "---", AAA, BBB, CCC
  for (int index = 0; index < 4; ++index)
    EXPECT_EQ(country->GetDiplomacy()[index]->GetTarget().GetIndex(), index);
  // There are four slots, so index 9 must give null and not reach past the end.
  EXPECT_EQ(country->GetRelation(CCountryTag("ZZZ", 9)), nullptr) << "an index outside the database";

  CDiplomacyStatus& status = CRelationsWorld::Status("BBB", "CCC");
  status.SetValue(CFixedPoint(30));
  status.SetEmbargoing(true);
  status.SetLastWar(CRelationsWorld::Date("1450.1.1"));
  CRelationsWorld::Start<CAlliance>("BBB", "CCC");
  // The reference taken before this call is read again after it, so Clear has to empty the
  // statuses in place and not replace them.
  country->Clear();
  EXPECT_EQ(status.GetValue(), CFixedPoint());
  EXPECT_FALSE(status.IsEmbargoing());
  EXPECT_FALSE(status.HasAlliance());
  EXPECT_FALSE(status.HasTruce());
  EXPECT_EQ(status.GetTarget().GetIndex(), CRelationsWorld::Tag("CCC").GetIndex()) << "the target stays";
}

TEST(DiplomacyStatus, TheRelationValueIsClampedToPlusMinus200)
{
  CRelationsWorld world;
  // Raw values are thousandths: 200001 is 200.001, just past the limit, and -1 is -0.001, which
  // must not be rounded to zero.
  struct Case
  {
    char const* name;
    CFixedPoint value;
    CFixedPoint kept;
  } const cases[] = {
      {"200 is kept", CFixedPoint(200), CFixedPoint(200)},
      {"200.001 gives 200", CFixedPoint::FromRaw(200001), CFixedPoint(200)},
      {"-250 gives -200", CFixedPoint(-250), CFixedPoint(-200)},
      {"-200.001 gives -200", CFixedPoint::FromRaw(-200001), CFixedPoint(-200)},
      {"-0.001 is kept", CFixedPoint::FromRaw(-1), CFixedPoint::FromRaw(-1)},
  };
  CDiplomacyStatus& status = CRelationsWorld::Status("AAA", "BBB");
  for (Case const& c : cases)
  {
    status.SetValue(c.value);
    EXPECT_EQ(status.GetValue(), c.kept) << c.name;
  }
}

// The truce covers days 0 to 1824 after the last war, and day 1825, five years of 365 days, is the
// first without it. A current war suppresses it, and a last war dated after today gives none.
TEST(DiplomacyStatus, ATruceLastsFrom1825DaysAfterTheLastWar)
{
  CRelationsWorld world;
  CDiplomacyStatus& status = CRelationsWorld::Status("AAA", "BBB");
  struct Case
  {
    char const* name;
    int daysAfterWar;
    bool atWar;
    bool truce;
  } const cases[] = {
      {"on the last day of war", 0, false, true},
      {"1824 days after", 1824, false, true},
      {"1825 days after", 1825, false, false},
      {"at war again", 10, true, false},
      {"a last war still to come", -1, false, false},
  };
  for (Case const& c : cases)
  {
    status.SetLastWar(CRelationsWorld::Date("1450.3.1"));
    status.SetWar(c.atWar ? SomeWar() : nullptr);
    CQRVDate today = CRelationsWorld::Date("1450.3.1");
    // The cast makes the product 64 bits wide before it is added. With -1 the date moves back, to
    // the day before the last war.
    today += static_cast<long long>(c.daysAfterWar) * CQRVDate::nMySecondsInDay;
    CRelationsWorld::State().SetDate(today);
    EXPECT_EQ(status.HasTruce(), c.truce) << c.name;
  }
  status.SetWar(nullptr);
  status.SetLastWar(CQRVDate());
  // Puts today near the start of the calendar, so the great age of an unset date is not what
  // denies the truce.
  CRelationsWorld::SetDate("1.1.2");
  EXPECT_FALSE(status.HasTruce()) << "the default date is no war";
}

// All cases are seen from AAA's status towards BBB. The two answers are not opposites: an open
// market or a warning is neither friendly nor hostile. Direction matters for access and claims,
// where only AAA's own count, but a guarantee given by BBB is friendly to AAA too.
TEST(DiplomacyStatus, FriendlyAndHostileAgreements)
{
  CRelationsWorld world;
  struct Case
  {
    char const* name;
    // A plain function pointer, which works because none of the lambdas captures anything.
    void (*make)();
    bool friendly;
    bool hostile;
  } const cases[] = {
      {"nothing", [] {}, false, false},
      {"alliance", [] { CRelationsWorld::Start<CAlliance>("AAA", "BBB"); }, true, false},
      {"royal marriage", [] { CRelationsWorld::Start<CRoyalMarriage>("BBB", "AAA"); }, true, false},
      {"trade agreement", [] { CRelationsWorld::Start<CTradeAgreement>("AAA", "BBB"); }, true, false},
      {"vassal of the target", [] { CRelationsWorld::Start<CVassal>("BBB", "AAA"); }, true, false},
      {"union leader", [] { CRelationsWorld::Start<CUnion>("AAA", "BBB"); }, true, false},
      {"guaranteed by the target", [] { CRelationsWorld::Start<CGuarantee>("BBB", "AAA"); }, true, false},
      {"paying subsidies", [] { CRelationsWorld::Start<CSubsidies>("AAA", "BBB"); }, true, false},
      {"own military access", [] { CRelationsWorld::Status("AAA", "BBB").SetMilitaryAccess(true); }, true, false},
      {"the target's military access only", [] { CRelationsWorld::Status("BBB", "AAA").SetMilitaryAccess(true); },
       false, false},
      {"open market", [] { CRelationsWorld::Start<COpenMarket>("AAA", "BBB"); }, false, false},
      {"warning", [] { CRelationsWorld::Start<CWarning>("AAA", "BBB"); }, false, false},
      {"war", [] { CRelationsWorld::Status("AAA", "BBB").SetWar(SomeWar()); }, false, true},
      {"timed casus belli", [] { CRelationsWorld::Start<CCasusBelli>("AAA", "BBB"); }, false, true},
      {"the target's casus belli only", [] { CRelationsWorld::Start<CCasusBelli>("BBB", "AAA"); }, false, false},
      {"permanent casus belli", [] { CRelationsWorld::Status("AAA", "BBB").SetPermanentCasusBelli(true); }, false,
       true},
      {"embargo", [] { CRelationsWorld::Status("AAA", "BBB").SetEmbargoing(true); }, false, true},
  };
  for (Case const& c : cases)
  {
    // Removes the treaty, war pointer and flags of the previous case, which would otherwise count
    // in this one.
    CRelationsWorld::State().Clear();
    c.make();
    CDiplomacyStatus const& status = CRelationsWorld::Status("AAA", "BBB");
    EXPECT_EQ(status.HasFriendlyAgreement(), c.friendly) << c.name;
    EXPECT_EQ(status.HasHostileAgreement(), c.hostile) << c.name;
  }
}

TEST(DiplomacyStatus, TwoSidedRelationsFillBothStatusesAndDirectionsAreTold)
{
  CRelationsWorld world;
  CGuarantee* guarantee = CRelationsWorld::Start<CGuarantee>("AAA", "BBB");
  CWarning* warning = CRelationsWorld::Start<CWarning>("BBB", "AAA");
  CUnion* personal = CRelationsWorld::Start<CUnion>("AAA", "CCC");
  CDiplomacyStatus& ab = CRelationsWorld::Status("AAA", "BBB");
  CDiplomacyStatus& ba = CRelationsWorld::Status("BBB", "AAA");
  // Both statuses point to the same object. The direction comes from who started it: AAA gave the
  // guarantee, so AAA is guaranteeing and BBB is guaranteed.
  EXPECT_EQ(ab.GetGuarantee(), guarantee);
  EXPECT_EQ(ba.GetGuarantee(), guarantee);
  EXPECT_TRUE(ab.IsGuaranting());
  EXPECT_TRUE(ba.IsGuaranteed());
  EXPECT_TRUE(ba.IsWarning());
  EXPECT_TRUE(ab.IsWarned());
  EXPECT_EQ(ab.GetWarning(), warning);
  EXPECT_TRUE(CRelationsWorld::Status("AAA", "CCC").IsLeadingUnion());
  EXPECT_TRUE(CRelationsWorld::Status("CCC", "AAA").IsLesserInUnion());
  // Unions and vassalages both count as a dependency, but the query for the one must not answer
  // for the other.
  EXPECT_FALSE(CRelationsWorld::Status("CCC", "AAA").IsLesserInVassal());
  // Reading the flag also clears it, so a caller that needs the answer twice has to keep it.
  EXPECT_TRUE(CRelationsWorld::Status("CCC", "AAA").HasChanged());
  EXPECT_FALSE(CRelationsWorld::Status("CCC", "AAA").HasChanged()) << "read once";

  CRelationsWorld::Registry().EndRelation(personal);
  EXPECT_FALSE(CRelationsWorld::Status("AAA", "CCC").HasDependency());
  EXPECT_FALSE(CRelationsWorld::Status("CCC", "AAA").HasDependency());
  // Three relations were started and the union was ended, which leaves the guarantee and the
  // warning.
  EXPECT_EQ(CRelationsWorld::Registry().GetActiveRelations().GetSize(), 2);
}

// Each side may open a market with the other, but a status returns only one of them. Ending the
// first must therefore not empty a status that shows the second.
TEST(DiplomacyStatus, TwoOpenMarketsOfOnePairEndOneAtATime)
{
  CRelationsWorld world;
  COpenMarket* first = CRelationsWorld::Start<COpenMarket>("AAA", "BBB");
  COpenMarket* second = CRelationsWorld::Start<COpenMarket>("BBB", "AAA");
  CRelationsWorld::Registry().EndRelation(first);
  EXPECT_EQ(CRelationsWorld::Status("AAA", "BBB").GetOpenMarket(), second) << "the other market stays";
  CRelationsWorld::Registry().EndRelation(second);
  EXPECT_FALSE(CRelationsWorld::Status("AAA", "BBB").HasOpenMarket());
}

TEST(DiplomacyStatus, SpendingCasusBelliEmptiesTheListAndTheRegistry)
{
  CRelationsWorld world;
  CRelationsWorld::Start<CCasusBelli>("AAA", "BBB");
  CRelationsWorld::Start<CCasusBelli>("AAA", "BBB");
  CRelationsWorld::Start<CAlliance>("AAA", "CCC");
  CDiplomacyStatus& status = CRelationsWorld::Status("AAA", "BBB");
  // The permanent claim is a flag and not a relation in the registry, so spending the timed claims
  // must leave it set.
  status.SetPermanentCasusBelli(true);
  ASSERT_EQ(status.GetCasusBellis().GetSize(), 2);
  status.UseCasusBelli();
  EXPECT_TRUE(status.GetCasusBellis().IsEmpty());
  EXPECT_TRUE(status.HasPermanentCasusBelli());
  // Two claims and an alliance were started, and spending removes both claims at once, so one
  // relation is left.
  ASSERT_EQ(CRelationsWorld::Registry().GetActiveRelations().GetSize(), 1) << "the spent claims are gone";
  EXPECT_EQ(CRelationsWorld::Registry().GetActiveRelations().GetHeadData()->GetToken(), KW_alliance);
}

namespace
{
// The monthly drift reads the holding bits of a status's cell, never its members: every bit of
// every status of the world agrees with the member's own query.
void ExpectHoldingsAgree(char const* step)
{
  // Nine ordered pairs, each country towards itself included, with twelve bits each make 108
  // comparisons at every step.
  for (char const* owner : {"AAA", "BBB", "CCC"})
    for (char const* target : {"AAA", "BBB", "CCC"})
    {
      CDiplomacyStatus const& status = CRelationsWorld::Status(owner, target);
      SRelationCell const& cell = status.GetCell();
      struct Bit
      {
        char const* name;
        // The mask of one bit in the cell. The claim bit stands for timed claims only, so it is
        // compared with the list and not with HasCasusBelli.
        uint16_t holding;
        bool member;
      } const bits[] = {
          {"royal marriage", SRelationCell::ROYAL_MARRIAGE, status.HasRoyalMarriage()},
          {"dependency", SRelationCell::DEPENDENCY, status.HasDependency()},
          {"embargo", SRelationCell::EMBARGO, status.IsEmbargoing()},
          {"war", SRelationCell::WAR, status.GetWar() != nullptr},
          {"guarantee", SRelationCell::GUARANTEE, status.GetGuarantee() != nullptr},
          {"trade agreement", SRelationCell::TRADE_AGREEMENT, status.HasTradeAgreement()},
          {"military access", SRelationCell::MILITARY_ACCESS, status.HasMilitaryAccess()},
          {"timed casus belli", SRelationCell::CASUS_BELLI, !status.GetCasusBellis().IsEmpty()},
          {"subsidies", SRelationCell::SUBSIDIES, status.HasSubsidies()},
          {"warning", SRelationCell::WARNING, status.GetWarning() != nullptr},
          {"alliance", SRelationCell::ALLIANCE, status.HasAlliance()},
          {"open market", SRelationCell::OPEN_MARKET, status.HasOpenMarket()},
      };
      for (Bit const& bit : bits)
        EXPECT_EQ(cell.Holds(bit.holding), bit.member) << step << ": " << owner << " towards " << target << ", " << bit.name;
    }
}
} // namespace

// The bits are a second record of what the members hold, so each way of changing a status has to
// update them: starting and ending treaties, spending claims, setters, reading a save and
// clearing. A path that forgot them would let the monthly drift work from old facts.
TEST(DiplomacyStatus, TheDriftsHoldingBitsFollowEveryTreatyClaimAndFlag)
{
  CRelationsWorld world;
  CAlliance* alliance = CRelationsWorld::Start<CAlliance>("AAA", "BBB");
  CRoyalMarriage* marriage = CRelationsWorld::Start<CRoyalMarriage>("BBB", "CCC");
  CTradeAgreement* trade = CRelationsWorld::Start<CTradeAgreement>("CCC", "AAA");
  CVassal* vassal = CRelationsWorld::Start<CVassal>("AAA", "CCC");
  CGuarantee* guarantee = CRelationsWorld::Start<CGuarantee>("BBB", "AAA");
  CSubsidies* subsidies = CRelationsWorld::Start<CSubsidies>("CCC", "BBB");
  CWarning* warning = CRelationsWorld::Start<CWarning>("AAA", "BBB");
  COpenMarket* market = CRelationsWorld::Start<COpenMarket>("BBB", "AAA");
  CRelationsWorld::Start<CCasusBelli>("AAA", "BBB");
  CCasusBelli* second = CRelationsWorld::Start<CCasusBelli>("AAA", "BBB");
  CRelationsWorld::Status("CCC", "BBB").SetWar(SomeWar());
  CRelationsWorld::Status("BBB", "CCC").SetEmbargoing(true);
  CRelationsWorld::Status("CCC", "AAA").SetMilitaryAccess(true);
  ExpectHoldingsAgree("all started");

  // One claim is still held, so the bit must stay set. Clearing it whenever any claim ends would
  // fail here.
  CRelationsWorld::Registry().EndRelation(second);
  ExpectHoldingsAgree("one of two claims ended");
  CRelationsWorld::Status("AAA", "BBB").UseCasusBelli();
  ExpectHoldingsAgree("the claims spent");
  CRelationsWorld::ReadInto(CRelationsWorld::Status("BBB", "CCC"), "value = 5.000\n");
  // Reading sets members without going through the setters used above, so the bits need to be
  // brought up to date on this path too.
  CRelationsWorld::ReadInto(CRelationsWorld::Status("AAA", "CCC"), "trade_refusal = yes\nmilitary_access = yes\n");
  ExpectHoldingsAgree("flags read from a save");
  // The list type is written out because the elements are pointers to different classes, from
  // which no common type would be deduced.
  for (CRelation* relation : std::initializer_list<CRelation*>{alliance, marriage, trade, vassal, guarantee, subsidies,
                                                               warning, market})
    CRelationsWorld::Registry().EndRelation(relation);
  // War and access are not relations of the registry, so ending the relations does not reach them
  // and they are taken back by hand.
  CRelationsWorld::Status("CCC", "BBB").SetWar(nullptr);
  CRelationsWorld::Status("CCC", "AAA").SetMilitaryAccess(false);
  ExpectHoldingsAgree("all ended");

  CRelationsWorld::Start<CAlliance>("BBB", "CCC");
  CRelationsWorld::Status("CCC", "BBB").SetValue(CFixedPoint(-20));
  // Clears while an alliance and a value of -20 are still in place, so the bits and the value must
  // be reset without any EndRelation.
  CRelationsWorld::State().Clear();
  ExpectHoldingsAgree("the next game");
  EXPECT_EQ(CRelationsWorld::Status("CCC", "BBB").GetValue(), CFixedPoint());
}
