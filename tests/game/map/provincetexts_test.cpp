// The province's map tooltip in every map mode and its five descriptions, compared as byte
// strings (0xA7 colour codes, 0xA4 money sign, "@" flags). Keys without a text print as
// themselves; the few texts with values are installed.
#include <gtest/gtest.h>

#include <string>

#include "engine/foundation/localisationtable.h"
#include "engine/foundation/random.h"
#include "engine/foundation/textdatabase.h"
#include "game/country/centeroftrade.h"
#include "game/diplomacy/diplomacystatus.h"
#include "game/diplomacy/relation.h"
#include "game/map/ownerarea.h"
#include "game/map/port.h"
#include "game/map/provincetemplate.h"
#include "game/state/statedigest.h"
#include "game/state/tooltip.h"
#include "tests/game/map/provinceworld.h"

namespace
{
// Each row is a key and its text, with $...$ marks the province replaces by values. These three
// are the only keys whose filled-in numbers or dates the tests need to read.
char const TEXTS[] = "OL_COT_DESC;total $TOTAL$ ours $NUM$ drawing $VALUE$\n"
                     "OL_ENROUTE_COT_DESC;$NUM$ on the way, first $DATE$\n"
                     "PROV_PROD_EFF;efficiency $VALUE$\n";

class ProvinceTextsTest : public ProvinceWorld
{
protected:
  void SetUp() override
  {
    ProvinceWorld::SetUp();
    CTextDatabase::SetInstance(new CTextDatabase(CTable(CString(TEXTS), 1), 1));
    // Slot 0 is a filler so that the index is the province id, which runs from 1 to 5 in the
    // loops.
    char const* const names[] = {"", "Vardholm", "Ossgard", "Kelwood", "Tirena", "Open Sea"};
    for (int id = 1; id <= 5; ++id)
      Province(id).SetName(names[id]);
    // Tooltips are drawn through the eyes of the player, so AAA must be the player and must know
    // all five provinces. An unknown province answers TERRA_INCOGNITA in modes 0 to 5 and would
    // hide everything the other tests compare.
    State().SetPlayer(Tag("AAA"));
    for (int id = 1; id <= 5; ++id)
      Province(id).SetDiscoveredBy(Tag("AAA"), true);
  }
  void TearDown() override
  {
    // Tests hang areas and centres of trade on the provinces that are locals of the test body and
    // are gone by now. The pointers are cleared before the base class takes the world down, so
    // nothing can follow them.
    for (int id = 1; id <= 5; ++id)
    {
      Province(id).SetOwnerArea(nullptr);
      Province(id).SetCenterOfTrade(nullptr);
    }
    State().SetPlayer(CCountryTag());
    // This is a static that outlives the fixture, and the diplomacy test turns it off, so it goes
    // back to true for whichever test runs next.
    CProvince::s_bTI = true;
    CTextDatabase::SetInstance(nullptr);
    ProvinceWorld::TearDown();
  }

  // Returns just the part shown at once, for a map in play; tests that need the delayed part or
  // the setup screen call GetMapTooltip themselves.
  std::string Instant(int id, int mode) { return Province(id).GetMapTooltip(mode, false).m_Instant.GetCharPtr(); }
  static std::string Name(char const* tag) { return Tag(tag).GetName().GetCharPtr(); }
  // A city of the country.
  void City(int id, char const* tag)
  {
    Own(id, tag);
    Province(id).SetCitySize(CFixedPoint(2000), false, false);
    // Recalculated last, when owner and size are both in place, so that the modifier reflects
    // them. Tests that add a building or change the size afterwards have to call it again.
    Province(id).CalculateModifier();
  }
};
} // namespace

TEST_F(ProvinceTextsTest, AnUndiscoveredProvinceShowsOnlyTerraIncognitaInPlayAndItsNameOnTheSetupScreen)
{
  City(1, "BBB");
  Province(1).SetDiscoveredBy(Tag("AAA"), false);
  for (int mode = 0; mode <= 5; ++mode)
  {
    CToolTip const tooltip = Province(1).GetMapTooltip(mode, false);
    EXPECT_EQ(std::string(tooltip.m_Instant.GetCharPtr()), "TERRA_INCOGNITA") << mode;
    EXPECT_EQ(std::string(tooltip.m_Delayed.GetCharPtr()), "TI_DESC") << mode;
  }
  // Province 1 is still unknown to AAA here; passing true is enough to bring back the name, the
  // owner and the flag. Owner and controller are the same, so one flag stands in the brackets.
  EXPECT_EQ(std::string(Province(1).GetMapTooltip(0, true).m_Instant.GetCharPtr()),
            "Vardholm (" + Name("BBB") + ") - ( @BBB)");
}

TEST_F(ProvinceTextsTest, EachMapModeShowsItsSection)
{
  City(1, "BBB");
  City(2, "BBB");
  // The controller now differs from the owner, which is why province 2 shows two flags in modes 0
  // and 1, controller first: @CCC/@BBB.
  Province(2).SetController(Tag("CCC"), CQRVDate(), false);
  // Level 3 prints SEVERE_WINTER and level 2, set on the sea zone below, prints NORMAL_WINTER,
  // both in mode 0 and not in mode 1.
  Province(3).SetWinterLevel(3);
  Province(5).SetWinterLevel(2);
  Province(1).AddBuilding(Building("fort"), false);
  Province(1).CalculateModifier();
  Province(1).SetReligion(Religion("catholic"), false);
  Province(2).SetReligion(Religion("catholic"), false);
  SetCountry("BBB", "swedish", "catholic");
  // Set after the country's religion, so that province and state differ: mode 2 then adds the
  // PROVIRO_SREL line. Province 1 shares the catholic faith of BBB and gets no such line.
  Province(2).SetReligion(Religion("sunni"), false);
  // Only province 1 joins, which lets mode 3 be checked with the PROVIRO_EMPIRE line and, on
  // province 2, without it.
  Province(1).AddToEmpire(false);
  std::string const bbb = " (" + Name("BBB") + ")";
  std::string const catholic = Religion("catholic")->GetName().GetCharPtr();
  std::string const sunni = Religion("sunni")->GetName().GetCharPtr();
  // Flags follow the name of owned land in modes 0 and 1. Modes 4 and 6 carry no fort line, and
  // mode 5 drops it too for the unowned province 3, where there is no country to relate to.
  struct SCase
  {
    int id, mode;
    std::string instant;
  } const cases[] = {
      {1, 0, "Vardholm" + bbb + " - ( @BBB)\nFORT_LEVEL: 2"},
      {2, 0, "Ossgard" + bbb + " - ( @CCC/@BBB)\nFORT_LEVEL: none"},
      {2, 1, "Ossgard" + bbb + " - ( @CCC/@BBB)\nFORT_LEVEL: none"},
      {3, 0, "Kelwood\nSEVERE_WINTER\nFORT_LEVEL: none"},
      {3, 1, "Kelwood\nFORT_LEVEL: none"},
      {1, 2, "Vardholm" + bbb + "\nPROVIRO_REL: " + catholic + "\nFORT_LEVEL: 2"},
      {2, 2, "Ossgard" + bbb + "\nPROVIRO_REL: " + sunni + "\nPROVIRO_SREL: " + catholic + "\nFORT_LEVEL: none"},
      {1, 3, "Vardholm" + bbb + "\nPROVIRO_EMPIRE\nFORT_LEVEL: 2"},
      {2, 3, "Ossgard" + bbb + "\nFORT_LEVEL: none"},
      {1, 4, "Vardholm" + bbb},
      {1, 5, "Vardholm" + bbb + "\n " + Name("BBB") + ": NEUTRAL\nFORT_LEVEL: 2"},
      {3, 5, "Kelwood"},
      {1, 6, "Vardholm" + bbb},
      // A sea zone: its name, and its winter in terrain mode; never a fort.
      {5, 0, "Open Sea\nNORMAL_WINTER"},
      {5, 1, "Open Sea"},
      {5, 2, "Open Sea"},
      {5, 3, "Open Sea"},
      {5, 4, "Open Sea"},
      {5, 5, "Open Sea"},
  };
  for (SCase const& c : cases)
    EXPECT_EQ(Instant(c.id, c.mode), c.instant) << "province " << c.id << ", mode " << c.mode;
}

TEST_F(ProvinceTextsTest, TheDiplomacyLineNamesTheFirstRelationThatHolds)
{
  City(1, "BBB");
  // The relation is taken from the player's side, AAA towards BBB, because the line tells how the
  // owner stands to the player.
  CDiplomacyStatus* relation = Country("AAA").GetRelation(Tag("BBB"));
  ASSERT_NE(relation, nullptr);
  std::string const head = "Vardholm (" + Name("BBB") + ")\n " + Name("BBB") + ": ";
  EXPECT_EQ(Instant(1, 5), head + "NEUTRAL\nFORT_LEVEL: none");
  CAlliance alliance;
  relation->SetAlliance(&alliance);
  EXPECT_EQ(Instant(1, 5), head + "ALLIEDWITHTHEM\nFORT_LEVEL: none");
  // The alliance stays set, so two conditions hold at once and the order of the checks decides the
  // text. With the alliance tested first, the line would still read ALLIEDWITHTHEM.
  relation->SetFightingWarTogether(true);
  EXPECT_EQ(Instant(1, 5), head + "OURWARALLY\nFORT_LEVEL: none") << "a war fought together comes before the alliance";
  relation->SetFightingWarTogether(false);

  // An observer (no player) on a map without terra incognita: no relation, no range, no fault.
  State().SetPlayer(CCountryTag());
  // With no player there is no country whose discoveries could count, so terra incognita is
  // switched off to get past that check and reach the sections themselves.
  CProvince::s_bTI = false;
  EXPECT_EQ(Instant(1, 5), head + "NEUTRAL\nFORT_LEVEL: none");
  EXPECT_EQ(Instant(3, 1), "Kelwood\nFORT_LEVEL: none");
}

TEST_F(ProvinceTextsTest, UnownedLandShowsTheRangeFromTheNearestOpenPortCityOrAHomeNeighbour)
{
  // AAA: the capital and port city Tirena (4) on the sea 5, and Ossgard (2) beside Vardholm (1).
  City(2, "AAA");
  City(4, "AAA");
  Country("AAA").SetCapital(4);
  // Tirena becomes the port city that distances are measured from; blockading it in the later
  // cases closes it and leaves no starting point.
  Province(4).SetPortFor(5);
  COwnerArea home, away;
  // The test map has no positions: the map distance is 0, within a range of 0.
  ASSERT_EQ(Province(4).GetDistance(&Province(1)), CFixedPoint());
  // The line reads distance/range <= place. An open port gives 0, which is within the range of 0,
  // so the number is yellow (Y). With the port shut the distance stays at 99999, above 0, and
  // turns red (R). It is still printed while a neighbour at home can be named, and vanishes when
  // neither port nor neighbour qualifies.
  struct SCase
  {
    char const* what;
    COwnerArea* homeArea;       // of the capital (and of Vardholm, so the distance stays the map's)
    COwnerArea* neighbourArea;  // of Ossgard
    bool blockaded;
    std::string line;
  } const cases[] = {
      {"no areas: the port city", nullptr, nullptr, false,
       "\nLEDGER_COLONIAL_RANGE: \xA7Y" "0\xA7W/0 <= Tirena\n"},
      {"a neighbour at home names the line", &home, &home, false,
       "\nLEDGER_COLONIAL_RANGE: \xA7Y" "0\xA7W/0 <= Ossgard\n"},
      {"no open port city: 99999, past the range", &home, &home, true, "\nLEDGER_COLONIAL_RANGE: \xA7R" "99999\xA7W/0 <= Ossgard\n"},
      {"a neighbour in another area", &home, &away, true, ""},
      {"a null area matches no other", nullptr, nullptr, true, ""},
  };
  for (SCase const& c : cases)
  {
    // All three areas and the blockade are set in every round, so a case cannot inherit a value
    // from the one before.
    Province(4).SetOwnerArea(c.homeArea);
    Province(1).SetOwnerArea(c.homeArea);
    Province(2).SetOwnerArea(c.neighbourArea);
    Province(4).SetBlockaded(c.blockaded);
    EXPECT_EQ(Instant(1, 1), "Vardholm" + c.line + "\nFORT_LEVEL: none") << c.what;
  }
  EXPECT_EQ(Instant(2, 1), "Ossgard (" + Name("AAA") + ") - ( @AAA)\nFORT_LEVEL: none") << "owned land: no range";
}

TEST_F(ProvinceTextsTest, TradeModeShowsTheCentreAndThePlayersMerchants)
{
  City(1, "BBB");
  EXPECT_EQ(Instant(1, 4), "Vardholm (" + Name("BBB") + ")") << "outside every centre: name and owner";
  // The centre stands in Ossgard (2) but serves Vardholm (1), so the tooltip must print the
  // centre's province and not the one pointed at.
  CCenterOfTrade center(&Province(2));
  Province(1).SetCenterOfTrade(&center);
  CToolTip tooltip = Province(1).GetMapTooltip(4, false);
  EXPECT_EQ(std::string(tooltip.m_Instant.GetCharPtr()), "Vardholm (" + Name("BBB") + ") - PROVIRO_COT Ossgard");
  // No merchant is on the way yet, so the second text is left out altogether rather than shown
  // with a count of 0.
  EXPECT_EQ(std::string(tooltip.m_Delayed.GetCharPtr()), "total 0.00 ours 0 drawing 0.00");

  CCoTMerchant* own = center.AccessMerchant(Tag("AAA"));
  own->SetLevel(2);
  // Raw values are thousandths: 1250 is 1.25, the number that appears after "drawing". The level
  // of 2 set above appears after "ours".
  own->AddValue(CFixedPoint::FromRaw(1250));
  CQRVDate const arrival(CString("1500.3.4"));
  // The earlier arrival goes in first and is the date the text names, while both arrivals count
  // towards the 2 on the way.
  own->AddEnroute(arrival);
  own->AddEnroute(CQRVDate(CString("1500.5.1")));
  tooltip = Province(1).GetMapTooltip(4, false);
  EXPECT_EQ(std::string(tooltip.m_Delayed.GetCharPtr()),
            "total 0.00 ours 2 drawing 1.25\n2 on the way, first " + std::string(arrival.GetLongQRVString().GetCharPtr()));
  own->DeleteEnroute();
}

TEST_F(ProvinceTextsTest, ProductionIncomeNamesTheGoodsOrTheGoldAndOnlyTheFirstManufactory)
{
  City(1, "AAA");
  // City() left 2000 people; with 1000 the gold brings the 40.00 expected below. Gold has no
  // efficiency line, so the total repeats the same number.
  Province(1).SetCitySize(CFixedPoint(1000), false, false);
  Province(1).SetTradeGoods(Goods("gold"), false);
  Province(1).CalculateModifier();
  EXPECT_EQ(std::string(Province(1).GetProductionIncomeDescription().GetCharPtr()),
            "PROV_PROD_GOLD \xA7Y" "40.00\xA4\xA7W\nPROV_PROD_TOTAL \xA7Y" "40.00\xA4\xA7W\n");

  // Cloth under a mill and a weaver: the mill comes first and earns 6, not the weaver's 12.
  Province(1).SetTradeGoods(Goods("cloth"), false);
  Province(1).AddBuilding(Building("mill"), false);
  Province(1).AddBuilding(Building("weaver"), false);
  Province(1).CalculateModifier();
  // The trade value, income and efficiency come from the game's own getters, so the test does not
  // depend on the price of cloth. The fixed number is the 6.00 of the mill.
  CString const value(Province(1).GetTradeValue(), 2);
  // GetProductionIncome does not contain the manufactory's earnings, so the 6 is added here to
  // reach the total the text prints.
  CString const total(Province(1).GetProductionIncome() + CFixedPoint(6), 2);
  CString const efficiency(Country("AAA").GetProductionEfficiency().Get() * 100.0f, 2);
  std::string const mill = Building("mill")->GetName().GetCharPtr();
  EXPECT_EQ(std::string(Province(1).GetProductionIncomeDescription().GetCharPtr()),
            std::string("PROV_PROD_GOODS \xA7Y") + value.GetCharPtr() + "\xA4\xA7W\nefficiency \xA7G" +
                efficiency.GetCharPtr() + "\xA7W\n" + mill + " \xA7Y" "6.00\xA4\xA7W\nPROV_PROD_TOTAL \xA7Y" +
                total.GetCharPtr() + "\xA4\xA7W\n");
}

TEST_F(ProvinceTextsTest, TaxIncomeAlwaysShowsBothBaseLinesAndTheWholeBaseTax)
{
  Own(1, "AAA");
  // 4900 thousandths is 4.9 and prints as 4: the base tax is cut, not rounded. The second round
  // shows that a tax of 0 still prints its line.
  for (auto const& [tax, shown] : {std::pair<int, char const*>{4900, "4"}, {0, "0"}})
  {
    Province(1).SetBaseTax(CFixedPoint::FromRaw(tax), false);
    Province(1).CalculateModifier();
    std::string const text = Province(1).GetCurrentTaxIncomeDescription().GetCharPtr();
    EXPECT_EQ(text.substr(0, text.find('\n')), std::string("BASE ") + shown);
    // The other lines are searched for, not compared as a whole. The newline in front proves that
    // the text starts a line of its own, even though its value is zero.
    EXPECT_NE(text.find("\nBASE \xA7Y" "0%\xA7W\n"), std::string::npos) << text;
    EXPECT_NE(text.find("\nDIRECT_TAX \xA7G" "0.0%\xA7W DIRECT_TAX2\n"), std::string::npos) << text;
  }
}

TEST_F(ProvinceTextsTest, SupplyLimitShowsTheRowOfTheCalculation)
{
  Own(1, "AAA");
  Province(1).AddTemporaryModifier(Static("supply_depot"), 30);
  // Relations are kept per direction, so the alliance is set on AAA's side and on BBB's, and both
  // have to be undone later.
  CDiplomacyStatus* toAAA = Country("BBB").GetRelation(Tag("AAA"));
  ASSERT_NE(toAAA, nullptr);
  CAlliance alliance;
  Country("AAA").GetRelation(Tag("BBB"))->SetAlliance(&alliance);
  toAAA->SetAlliance(&alliance);
  std::string const base = "BASE 1.3\n";
  std::string const technology = "FROM_TECHNOLOGY: x1.00\n";
  struct SCase
  {
    char const* tag;
    std::string access;
    int factor;
  } const cases[] = {
      {"AAA", "SUPPLY_OWNER x5\n", 5},  // whatever its alliances
      {"BBB", "SUPPLY_ALLIED x4\n", 4},
      {"CCC", "", 1},
  };
  for (SCase const& c : cases)
  {
    // Text and number are checked for the same country, so the description cannot drift from the
    // calculation: for the owner, base 1.3 with x5 must give a limit of 6.5.
    EXPECT_EQ(std::string(Province(1).GetSupplyLimitDescription(Tag(c.tag)).GetCharPtr()), base + c.access + technology)
        << c.tag;
    EXPECT_EQ(Province(1).GetSupplyLimit(Tag(c.tag)), CFixedPoint::FromRaw(1300) * CFixedPoint(c.factor)) << c.tag;
  }
  // At war with the controller and no siege: no access line; then access through the controller.
  Country("AAA").GetRelation(Tag("BBB"))->SetAlliance(nullptr);
  // The alliance is gone on both sides before the war starts, so the x4 seen further down can come
  // from military access alone.
  toAAA->SetAlliance(nullptr);
  DeclareWar("AAA", "BBB");
  EXPECT_EQ(std::string(Province(1).GetSupplyLimitDescription(Tag("BBB")).GetCharPtr()), base + technology);
  toAAA->SetMilitaryAccess(true);
  EXPECT_EQ(std::string(Province(1).GetSupplyLimitDescription(Tag("BBB")).GetCharPtr()),
            base + "SUPPLY_ACCESS x4\n" + technology);
  // Base 1.3 times the access factor 4 is 5.2, or 5200 thousandths.
  EXPECT_EQ(Province(1).GetSupplyLimit(Tag("BBB")), CFixedPoint::FromRaw(5200));
}

TEST_F(ProvinceTextsTest, RevoltRiskShowsBaseLocalNationalismAndTheMinimum)
{
  Own(1, "AAA");
  Province(1).SetReligion(Religion("catholic"), false);
  Province(1).CalculateModifier();
  std::string const minimum = CModifier::GetDefinition(MT_minimum_revolt_risk)->GetName().GetCharPtr();
  std::string const local = Province(1).GetModifier().GetDescriptionFor(MT_local_revolt_risk, CFixedPoint(1)).GetCharPtr();
  // An empty text here would let the comparison below pass without any local lines being shown.
  ASSERT_FALSE(local.empty());
  EXPECT_EQ(std::string(Province(1).GetRevoltRiskDescription().GetCharPtr()),
            local + minimum + ": \xA7Y" "0.00%\xA7W\n")
      << "no base risk, no nationalism: the minimum right after the local lines";

  // Taken from AAA ten years ago by BBB, which has no core: nationalism lasts until 1520.
  History(Province(1)).AddDated(KW_owner, CQRVDate(CString("1480.1.1"))).tag = Tag("AAA");
  History(Province(1)).AddDated(KW_owner, CQRVDate(CString("1490.1.1"))).tag = Tag("BBB");
  Own(1, "BBB");
  Province(1).SetBaseRevoltRisk(CFixedPoint::FromRaw(500), false);
  Province(1).CalculateModifier();
  // Checked before the text, so that a wrong number of years fails here and not as a puzzling
  // difference between long strings.
  ASSERT_EQ(Province(1).GetNationalism(), 20);
  CQRVDate ends(CString("1490.1.1"));
  // 10950 days are 30 years of 365 days, which leads from 1490 to 1520. Ten of them have passed,
  // which leaves the 20 asserted above.
  ends += 10950LL * CQRVDate::nMySecondsInDay;
  // Read again after the recalculation, because nationalism now adds to the local revolt risk and
  // the earlier text no longer fits.
  std::string const withNationalism = Province(1).GetModifier().GetDescriptionFor(MT_local_revolt_risk, CFixedPoint(1)).GetCharPtr();
  EXPECT_EQ(std::string(Province(1).GetRevoltRiskDescription().GetCharPtr()),
            "BASE\xA7R+0.50\xA7W\n" + withNationalism + "\n(NATIONALISM_LASTS " + ends.GetLongQRVString().GetCharPtr() + ")\n" +
                minimum + ": \xA7Y" "0.00%\xA7W\n");
}

TEST_F(ProvinceTextsTest, TextsChangeNothingAndDrawNothing)
{
  City(1, "BBB");
  City(4, "AAA");
  Province(4).SetPortFor(5);
  // The setup mixes foreign, own, occupied and unowned land with a port and a centre of trade, so
  // that the calls below run through many branches of the texts.
  Province(2).SetController(Tag("CCC"), CQRVDate(), false);
  CCenterOfTrade center(&Province(1));
  Province(3).SetCenterOfTrade(&center);
  // Any draw would move the generator's state, and any write to the game would show in the digest.
  // Both are taken before the calls and compared after them; the texts themselves are thrown away.
  uint32_t const random = CRandom::_Random;
  uint32_t const digest = GameStateDigest(State());
  for (int id = 1; id <= 5; ++id)
  {
    for (int mode = 0; mode <= 6; ++mode)
    {
      Province(id).GetMapTooltip(mode, false);
      Province(id).GetMapTooltip(mode, true);
    }
    Province(id).GetTooltip(nullptr);
    Province(id).GetProductionIncomeDescription();
    Province(id).GetCurrentTaxIncomeDescription();
    Province(id).GetSupplyLimitDescription(Tag("AAA"));
    Province(id).GetRevoltRiskDescription();
    Province(id).GetMaxAttritionDescription();
  }
  EXPECT_EQ(CRandom::_Random, random);
  EXPECT_EQ(GameStateDigest(State()), digest);
}
