// The computer opponents' worth of a modifier set, of a religion and of a building: the
// arithmetic over given facts, the facts gathered from a real country and province, and that
// asking draws nothing and changes nothing. Also the research level recorded in the history.
#include <functional>

#include <gtest/gtest.h>

#include "engine/foundation/system.h"
#include "game/country/countryhistory.h"
#include "game/rules/building.h"
#include "game/rules/modifiervaluation.h"
#include "game/rules/religion.h"
#include "game/rules/technology.h"
#include "game/rules/technologystatus.h"
#include "game/state/statedigest.h"
#include "tests/game/country/ruleworld.h"

namespace
{
CFixedPoint Thousandths(int32_t raw)
{
  return CFixedPoint::FromRaw(raw);
}

CModifier SetOf(std::initializer_list<std::pair<ModifierType, CFixedPoint>> values)
{
  CModifier set;
  for (auto const& [type, value] : values)
    set.SetValue(type, value);
  return set;
}

class ModifierValuationTest : public RuleWorldTest
{
protected:
  // A country of 10 provinces, 4 of them of its state religion.
  static SCountryValuationFacts Mixed()
  {
    SCountryValuationFacts facts;
    facts.ownedProvinces = 10;
    facts.religionProvinces = 4;
    return facts;
  }
  static SCountryValuationFacts Uniform()
  {
    SCountryValuationFacts facts;
    facts.ownedProvinces = 10;
    facts.religionProvinces = 10;
    return facts;
  }
  static SProvinceValuationFacts Fort(int strategicValue)
  {
    SProvinceValuationFacts facts;
    facts.strategicValue = strategicValue;
    return facts;
  }
};

TEST_F(ModifierValuationTest, WeightsAndTermsFollowTheKindAndTheCountry)
{
  SCountryValuationFacts atBadboy = Uniform();
  atBadboy.badboy = CFixedPoint(10);
  atBadboy.badboyLimit = CFixedPoint(20);
  SCountryValuationFacts powers = Uniform();
  powers.tradePower = Thousandths(500);
  powers.landPower = Thousandths(400);
  powers.stability = CFixedPoint(3);
  struct SCase
  {
    char const* name;
    CModifier set;
    SCountryValuationFacts facts;
    CFixedPoint even;
    CFixedPoint forCountry;
  };
  SCase const cases[] = {
      // Revolt risk counts only where other religions live; its term ignores the size.
      {"revolt risk, mixed", SetOf({{MT_local_revolt_risk, CFixedPoint(5)}}), Mixed(), Thousandths(750), Thousandths(500)},
      {"revolt risk, uniform", SetOf({{MT_local_revolt_risk, CFixedPoint(5)}}), Uniform(), CFixedPoint(), Thousandths(500)},
      {"nothing", CModifier(), Mixed(), CFixedPoint(), CFixedPoint()},
      {"badboy lowered", SetOf({{MT_badboy, CFixedPoint(-1)}}), atBadboy, Thousandths(500), CFixedPoint(1000)},
      {"badboy lowered, clean record", SetOf({{MT_badboy, CFixedPoint(-1)}}), Uniform(), CFixedPoint(), CFixedPoint()},
      {"badboy raised", SetOf({{MT_badboy, CFixedPoint(2)}}), atBadboy, CFixedPoint(-1), CFixedPoint(-1)},
      {"build cost", SetOf({{MT_build_cost, Thousandths(-100)}}), Uniform(), CFixedPoint(1), Thousandths(-100)},
      // A plain cost kind x 20, a percent one negated; the colonial range is percent.
      {"minimum revolt risk", SetOf({{MT_minimum_revolt_risk, CFixedPoint(1)}}), Uniform(), Thousandths(500), CFixedPoint(20)},
      {"land attrition", SetOf({{MT_land_attrition, Thousandths(100)}}), Uniform(), Thousandths(500), CFixedPoint(-2)},
      {"range", SetOf({{MT_range, Thousandths(500)}}), Uniform(), Thousandths(500), CFixedPoint(-10)},
      // The mean of the weights: trade power 0.5 and 1 for the stability cost.
      {"two kinds", SetOf({{MT_trade_efficiency, Thousandths(10)}, {MT_stability_cost, CFixedPoint(-20)}}), powers,
       Thousandths(750), Thousandths(500) + Thousandths(200)},
      {"army tradition", SetOf({{MT_army_tradition, Thousandths(10)}}), powers, Thousandths(400), Thousandths(1200)},
      {"stability investment at 3", SetOf({{MT_stability_investment, CFixedPoint(1)}}), powers, CFixedPoint(), CFixedPoint()},
  };
  for (SCase const& entry : cases)
  {
    EXPECT_EQ(entry.set.QualityEven(entry.facts), entry.even) << entry.name;
    EXPECT_EQ(entry.set.QualityForCountry(entry.facts), entry.forCountry) << entry.name;
  }
}

// The valuations walk only the span of a set; a set rebuilt value by value from GetValue
// holds the same values, so it must be valued the same after every kind of change, including
// those that leave zeros inside the span (a lowered value, a subtracted set, a scaled slider).
TEST_F(ModifierValuationTest, ASetIsValuedAsItsValuesRebuiltAfterEveryChange)
{
  auto const rebuilt = [](CModifier const& set) {
    CModifier copy;
    for (int type = 0; type < CModifier::GetNumberOfDefinitions(); ++type)
      copy.SetValue(static_cast<ModifierType>(type), set.GetValue(static_cast<ModifierType>(type)));
    return copy;
  };
  SCountryValuationFacts facts = Mixed();
  facts.tradePower = Thousandths(500);
  facts.productionPower = Thousandths(300);
  SProvinceValuationFacts const fort = Fort(4);
  CModifier const low = SetOf({{MT_local_revolt_risk, CFixedPoint(2)}, {MT_trade_efficiency, Thousandths(20)}});
  CModifier const high = SetOf({{MT_army_tradition, Thousandths(10)}, {MT_build_cost, Thousandths(-100)}});
  CModifier set;
  std::function<void(CModifier&)> const changes[] = {
      [&](CModifier& m) { m += low; },
      [&](CModifier& m) { m += high; },
      [&](CModifier& m) { m.SetValue(MT_local_revolt_risk, CFixedPoint()); },
      [&](CModifier& m) { m -= high; },
      [&](CModifier& m) { m.SetValue(MT_stability_cost, CFixedPoint(-3)); },
      [&](CModifier& m) { m.AssignScaled(high, CFixedPoint(2)); },
      [&](CModifier& m) { m.AddScaledValues(low, CFixedPoint(-1)); },
      [&](CModifier& m) { m *= CFixedPoint(); },
      [&](CModifier& m) { m += m; },
      [&](CModifier& m) { m.ClearValues(); },
      [&](CModifier& m) { m.SetValue(MT_production_efficiency, Thousandths(50)); },
  };
  int step = 0;
  for (auto const& change : changes)
  {
    change(set);
    CModifier const plain = rebuilt(set);
    EXPECT_EQ(set.QualityEven(facts), plain.QualityEven(facts)) << "step " << step;
    EXPECT_EQ(set.QualityForCountry(facts), plain.QualityForCountry(facts)) << "step " << step;
    EXPECT_EQ(set.QualityForProvince(fort), plain.QualityForProvince(fort)) << "step " << step;
    ++step;
  }
}

TEST_F(ModifierValuationTest, AWeightedValuationEqualsTheValuationOfTheWeightedCopy)
{
  SCountryValuationFacts powers = Mixed();
  powers.tradePower = Thousandths(500);
  powers.landPower = Thousandths(400);
  powers.productionPower = Thousandths(300);
  // A compact set, as an advisor keeps one: its values end with its last kind.
  CModifier compact;
  compact.AssignScaledCompact(SetOf({{MT_trade_efficiency, Thousandths(20)}, {MT_land_morale, Thousandths(50)}}),
                              CFixedPoint(3));
  CModifier const sets[] = {
      CModifier(),
      compact,
      SetOf({{MT_local_revolt_risk, CFixedPoint(5)}, {MT_global_tax_modifier, Thousandths(40)}}),
      SetOf({{MT_badboy, CFixedPoint(-1)}, {MT_range, Thousandths(500)}, {MT_build_cost, Thousandths(-100)}}),
      SetOf({{MT_army_tradition, Thousandths(10)}, {MT_stability_cost, CFixedPoint(-20)}}),
  };
  // Weights of every kind, none, some, a product below the resolution (0.06 x 0.01), and a
  // short set that reads 0 beyond its end.
  CModifier everywhere;
  for (int type = 0; type < CModifier::GetNumberOfDefinitions(); ++type)
    everywhere.SetValue(static_cast<ModifierType>(type), Thousandths(1500));
  CModifier const weights[] = {
      everywhere,
      CModifier(),
      SetOf({{MT_trade_efficiency, Thousandths(10)}, {MT_badboy, CFixedPoint(2)}, {MT_range, CFixedPoint(1)}}),
      SetOf({{MT_local_revolt_risk, CFixedPoint(1)}, {MT_army_tradition, CFixedPoint(3)}}),
  };
  CModifier shortWeights;
  shortWeights.AssignScaledCompact(SetOf({{MT_local_revolt_risk, CFixedPoint(2)}}), CFixedPoint(1));
  CModifier const* const allWeights[] = {&weights[0], &weights[1], &weights[2], &weights[3], &shortWeights};
  int index = 0;
  for (CModifier const& set : sets)
  {
    for (CModifier const* weight : allWeights)
    {
      CModifier copy;
      copy = set;
      copy *= *weight;
      EXPECT_EQ(set.WeightedQualityForCountry(*weight, powers), copy.QualityForCountry(powers)) << index;
      ++index;
    }
  }
  // Not all of them 0: the table tells the terms apart.
  EXPECT_NE(sets[1].WeightedQualityForCountry(everywhere, powers), CFixedPoint());
  EXPECT_NE(sets[3].WeightedQualityForCountry(weights[2], powers), CFixedPoint());
}

TEST_F(ModifierValuationTest, AProvinceCountsItsFortWhateverTheValuesAndTruncatesSmallTerms)
{
  EXPECT_EQ(CModifier().QualityForProvince(Fort(4)), CFixedPoint(4));
  // -0.1 x 0.001 lies below the resolution: nothing; -2 x 0.001 is -0.002.
  EXPECT_EQ(SetOf({{MT_build_cost, Thousandths(-100)}}).QualityForProvince(Fort(4)), CFixedPoint(4));
  EXPECT_EQ(SetOf({{MT_build_cost, CFixedPoint(-2)}}).QualityForProvince(Fort(4)), CFixedPoint(4) - Thousandths(2));
  EXPECT_EQ(SetOf({{MT_fort_level, CFixedPoint(3)}}).QualityForProvince(Fort(4)), CFixedPoint(4));
  // Tax by base tax; navy terms cut to a hundredth where ports are fewer than half the cities.
  SProvinceValuationFacts rich = Fort(0);
  rich.baseTax = CFixedPoint(5);
  rich.cities = 6;
  rich.ports = 2;
  EXPECT_EQ(SetOf({{MT_local_tax_modifier, Thousandths(100)}}).QualityForProvince(rich), CFixedPoint(10));
  EXPECT_EQ(SetOf({{MT_navy_tradition, Thousandths(500)}}).QualityForProvince(rich), CFixedPoint(1));
  rich.ports = 3;
  EXPECT_EQ(SetOf({{MT_navy_tradition, Thousandths(500)}}).QualityForProvince(rich), CFixedPoint(100));
}

TEST_F(ModifierValuationTest, ReligionWeighsItsShareCardinalsAndTheCapital)
{
  CReligion* papal = CReligionDataBase::AccessInstance()->GetReligion("dawnfaith");
  CReligion* other = CReligionDataBase::AccessInstance()->GetReligion("starwatch");
  ASSERT_TRUE(papal != nullptr && papal->CanPlayWithPapacy());
  ASSERT_TRUE(other != nullptr && !other->CanPlayWithPapacy());
  EXPECT_EQ(papal->CombineQuality(CFixedPoint(2), 5, 10, 3, true), Thousandths(62200));
  EXPECT_EQ(other->CombineQuality(CFixedPoint(2), 5, 10, 3, false), Thousandths(1100));
  // No provinces: the share is the quotient by zero.
  EXPECT_EQ(other->CombineQuality(CFixedPoint(2), 0, 0, 0, false), Thousandths(98));
}

TEST_F(ModifierValuationTest, RealCountriesAndProvincesAreAskedWithoutChangingTheGame)
{
  CCountry& country = Country("AAA");
  for (int id = 1; id <= 3; ++id)
    m_Provinces[id]->SetOwner(Tag("AAA"), State().GetDate(), false);
  m_Provinces[2]->SetBaseTax(CFixedPoint(4), false);
  country.SetCapital(2);
  country.SetBadboy(CFixedPoint(10));
  country.CalculateModifier();
  CFixedPoint const limit = country.GetBadboyLimit();
  ASSERT_GT(limit, CFixedPoint());

  uint32_t const digest = GameStateDigest(State());
  int const draws = CSystem::_nRandomCount;
  CModifier const lowerBadboy = SetOf({{MT_badboy, CFixedPoint(-1)}});
  EXPECT_EQ(lowerBadboy.GetQualityFor(Tag("AAA")), CFixedPoint(-1) * (CFixedPoint(-2000) * (CFixedPoint(10) / limit)));
  EXPECT_EQ(lowerBadboy.GetQualityEven(Tag("AAA")), CFixedPoint(10) / limit);
  // A tag of no country and a province of no owner read every owner fact as 0.
  EXPECT_EQ(lowerBadboy.GetQualityFor(CCountryTag()), CFixedPoint());
  CModifier const taxes = SetOf({{MT_local_tax_modifier, Thousandths(100)}, {MT_trade_income, CFixedPoint(1)}});
  CProvince const* capital = m_Provinces[2];
  EXPECT_EQ(taxes.GetQualityFor(capital), CFixedPoint(8) + country.GetTradeEfficiency() +
                                                CFixedPoint(capital->GetStrategicValue()));
  CProvince const* unowned = m_Provinces[5];
  EXPECT_EQ(taxes.GetQualityFor(unowned), CFixedPoint(2) * unowned->GetBaseTax() + CFixedPoint(unowned->GetStrategicValue()));
  // The valuation for the country reads no direct taxes: the facts for it leave them out.
  CModifier everything;
  for (int type = 0; type < CModifier::GetNumberOfDefinitions(); ++type)
    everything.SetValue(static_cast<ModifierType>(type), Thousandths(700));
  SCountryValuationFacts const full = SCountryValuationFacts::Of(Tag("AAA"));
  SCountryValuationFacts const forTerms = SCountryValuationFacts::ForCountryTerms(Tag("AAA"));
  EXPECT_EQ(full.directTaxes, country.GetDirectTaxes());
  EXPECT_EQ(forTerms.directTaxes, CFixedPoint());
  EXPECT_EQ(everything.QualityForCountry(forTerms), everything.QualityForCountry(full));
  EXPECT_EQ(everything.GetQualityFor(Tag("AAA")), everything.QualityForCountry(full));
  SCountryValuationFacts taxed = Mixed();
  taxed.directTaxes = CFixedPoint(1000);
  EXPECT_EQ(everything.QualityForCountry(taxed), everything.QualityForCountry(Mixed()));
  EXPECT_NE(everything.QualityEven(taxed), everything.QualityEven(Mixed()));  // where they count
  CReligion const* religion = CReligionDataBase::AccessInstance()->GetReligion("duskfaith");
  religion->GetQualityFor(Tag("AAA"));
  EXPECT_EQ(CSystem::_nRandomCount, draws);
  EXPECT_EQ(GameStateDigest(State()), digest);
}

TEST_F(ModifierValuationTest, BuildingsAreWorthTheirValueAtThePlayersCapital)
{
  CCountry& country = Country("AAA");
  m_Provinces[2]->SetOwner(Tag("AAA"), State().GetDate(), false);
  country.SetCapital(2);
  State().SetPlayer(Tag("AAA"));
  CBuildingDataBase* buildings = CBuildingDataBase::AccessInstance();
  int forts = 0;
  for (CBuilding* building : buildings->GetBuildings())
  {
    building->CalculateAIQuality();
    EXPECT_EQ(building->GetAIQuality(), building->GetQualityFor(m_Provinces[2]).Get()) << building->GetKey().GetStdString();
    forts += building->IsFort() ? 1 : 0;
  }
  // The null building is worth the capital's strategic value alone.
  EXPECT_EQ(buildings->GetBuilding(0)->GetAIQuality(), static_cast<float>(m_Provinces[2]->GetStrategicValue()));
  EXPECT_GT(forts, 0);
  State().SetPlayer(CCountryTag());
}

TEST_F(ModifierValuationTest, ARecordedLevelEntersTheHistoryToday)
{
  CCountry& country = Country("AAA");
  CTechnologyTable const* table = CTechnologyDataBase::AccessInstance()->GetTable("land_tech");
  ASSERT_NE(table, nullptr);
  country.GetTechnologyStatus()->SetLevel(table, 1, false);
  EXPECT_FALSE(country.GetHistory()->HasEntries());
  country.GetTechnologyStatus()->SetLevel(table, 2, true);
  EXPECT_EQ(country.GetTechnologyStatus()->GetLevel(table), 2);
  ASSERT_TRUE(country.GetHistory()->HasEntries());
  CHistoryEntry* last = country.GetHistory()->GetEntries().GetTailData();
  EXPECT_EQ(last->GetDate(), State().GetDate());
  // A change alone on its date stands without a block of its own.
  CHistoryEntry* entry = last->HasEntries() ? last->GetEntries().GetTailData() : last;
  CCountryHistoryEntry* change = entry->GetCountryHistoryEntry();
  ASSERT_NE(dynamic_cast<CTechnologyChange*>(change), nullptr);
  // Replaying the entry gives the recorded level back.
  country.GetTechnologyStatus()->SetLevel(table, 0, false);
  change->Execute(true);
  EXPECT_EQ(country.GetTechnologyStatus()->GetLevel(table), 2);
}
} // namespace
