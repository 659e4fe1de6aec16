// Effect descriptions over an echo localisation table whose texts print their named values:
// the number formats, the keyed changes, how pieces, scope switches and multiple targets join,
// the country and province texts, a "*" text hiding its line, and that a description names the
// targets the execution then picks while changing no game state and drawing nothing from the
// synchronised generator.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/foundation/blob.h"
#include "engine/foundation/system.h"
#include "engine/foundation/textdatabase.h"
#include "game/country/trademanagement.h"
#include "game/map/province.h"
#include "game/script/effect.h"
#include "game/script/effectdesc.h"
#include "tests/game/map/testmap.h"
#include "tests/game/script/conditionworld.h"

namespace
{
// Each key's text is the key and its named values; the direction words are signs.
char const* const ECHO_TABLE =
    "#CODE;ENGLISH\n"
    "GAIN;+\nLOSE;-\nBECOME;becomes\nNOLONGER;leaves\n"
    "SIEGE_MINOR;minor\nSIEGE_AVERAGE;average\nSIEGE_MAJOR;major\n"
    "TREASURY_EFFECT;[treasury $DIRECTION$$VALUE$ in $WHERE$]\n"
    "STABILITY_EFFECT;[stability $DIRECTION$$VALUE$ in $WHERE$]\n"
    "INFLATION_EFFECT;[inflation $DIRECTION$$VALUE$]\n"
    "COT_CHANGE;[cot $DIRECTION$ in $WHERE$]\n"
    "BASE_TAX;[tax $DIRECTION$$VALUE$ in $WHERE$]\n"
    "PRESTIGE_EFFECT;[prestige $DIRECTION$$VALUE$]\n"
    "ARMYTRADITION_EFFECT;[army $DIRECTION$$VALUE$]\n"
    "MANPOWER_EFFECT;[manpower $DIRECTION$$VALUE$]\n"
    "LOAN_SIZE;[loans $SIZE$]\n"
    "BECOME_ELECTOR;[elector]\nLOSE_ELECTOR;[no elector]\n"
    "NEW_CORE_EFFECT;[core $NEW$]\nNEW_CORE_EFFECT_EMPEROR;[emperor core $NEW$]\nLOSE_CORE_EFFECT;[no core $LOSE$]\n"
    "PCULTURE_CHANGE;[culture $NAME$ in $WHERE$]\n"
    "CREATE_REVOLT;[revolt $SIZE$ in $WHERE$]\n"
    "HRE_STATUS;[$WHERE$ $DIRECTION$ empire]\n"
    "NATIVE_SIZE;[natives $DIRECTION$$VALUE$]\n"
    "RELIGION_CHANGE_PROV;[$WHERE$ to $NEW$]\n"
    "TAG_CHANGE;[we become $NEW$]\n"
    ;

class EffectDescTest : public ::testing::Test
{
protected:
  EffectDescTest() : m_Map({".2.", "314", ".5."}, "012345", 5)
  {
    CBlob blob;
    std::string const table = ECHO_TABLE;
    blob.Append(table.data(), static_cast<unsigned long>(table.size()));
    CTextDatabase::InitFromBlob(blob, 1);
    CCountryTag const aaa = CConditionWorld::Tag("AAA");
    Province(1).SetOwner(aaa, State().GetDate(), false);
    Province(3).SetOwner(aaa, State().GetDate(), false);
    Province(2).SetOwner(CConditionWorld::Tag("BBB"), State().GetDate(), false);
    m_nDraws = CSystem::_nRandomCount;
  }
  ~EffectDescTest() override
  {
    // Descriptions draw from the scope's generator only.
    EXPECT_EQ(CSystem::_nRandomCount, m_nDraws);
    CTextDatabase::SetInstance(nullptr);
  }

  static CCurrentGameState& State() { return CConditionWorld::State(); }
  static CProvince& Province(int id) { return *State().GetProvince(id); }
  static std::unique_ptr<CEffect> Read(std::string const& text)
  {
    auto effect = std::make_unique<CEffect>();
    CConditionWorld::ReadObject(*effect, text + " }");
    return effect;
  }
  static std::string Describe(std::string const& text, CEventScope scope)
  {
    return Read(text)->GetCompleteDesc(scope).GetStdString();
  }
  static std::string Name(char const* letters) { return CConditionWorld::Tag(letters).GetName().GetStdString(); }
  // A province's name as the texts show it.
  static std::string Where(int id) { return EffectProvinceName(id).GetStdString(); }

  CConditionWorld m_World;
  CTestMap m_Map;
  int m_nDraws = 0;
};
} // namespace

TEST_F(EffectDescTest, NumbersFormatThroughSinglePrecision)
{
  struct SCase
  {
    double value;
    EEffectNumberFormat format;
    char const* text;
  } const cases[] = {
      {50, EFFECT_TWO_DECIMALS, "50.00"},  {-0.5, EFFECT_TWO_DECIMALS, "0.50"}, {0.005, EFFECT_TWO_DECIMALS, "0.00"},
      {0.05, EFFECT_HUNDREDTHS, "5.00"},   {-1, EFFECT_HUNDREDTHS, "100.00"},  {2.5, EFFECT_PLAIN, "2.5"},
      {-2, EFFECT_PLAIN, "-2"},            {1500000, EFFECT_PLAIN, "1.5e+06"}, {2000000, EFFECT_PLAIN, "2e+06"},
      {-25.4, EFFECT_NO_DECIMALS, "-25"},  {1, EFFECT_MEN, "1,000"},           {2.5, EFFECT_MEN, "2,500"},
      {150, EFFECT_MEN, "150K"},           {0.5, EFFECT_MEN, "500"},           {-3, EFFECT_MEN, "-3000"},
  };
  for (SCase const& c : cases)
    EXPECT_EQ(FormatEffectNumber(CFixedPoint(c.value), c.format).GetStdString(), c.text) << c.value;
}

TEST_F(EffectDescTest, KeyedChangesBindValueDirectionAndWhere)
{
  std::string const nowhere = Where(0);
  CEventScope const aaa = CConditionWorld::Scope("AAA");
  struct SCase
  {
    char const* effect;
    std::string text;
  } const cases[] = {
      {"treasury = -50", "[treasury -50.00 in " + nowhere + "]"},
      {"treasury = 0.005", "[treasury +0.00 in " + nowhere + "]"},
      {"stability = -1", "[stability --1 in " + nowhere + "]"},
      {"inflation = 0", "[inflation +0.00]"},
      {"treasury = this", "[treasury +0.00 in " + nowhere + "]"},
      {"prestige = 0.05", "[prestige +5.00]"},
      {"army_tradition = -0.1", "[army -10.00]"},
      {"manpower = 150", "[manpower +150K]"},
      {"manpower = -2", "[manpower --2000]"},
      {"loan_size = 7", "[loans 7]"},
      {"elector = no", "[no elector]"},
      // Pieces join with nothing between; flags say nothing.
      {"treasury = 100 set_country_flag = x stability = 1",
       "[treasury +100.00 in " + nowhere + "][stability +1 in " + nowhere + "]"},
  };
  for (SCase const& c : cases)
    EXPECT_EQ(Describe(c.effect, aaa), c.text) << c.effect;
  CEventScope province = CConditionWorld::Scope("---", 2);
  EXPECT_EQ(Describe("cot = yes base_tax = 2000000 hre = no native_size = -2", province),
            "[cot + in " + Where(2) + "][tax +2e+06 in " + Where(2) + "][" + Where(2) + " leaves empire][natives -200.00]");
}

TEST_F(EffectDescTest, SwitchesAndMultipleTargetsGiveTheirHeaders)
{
  CEventScope const aaa = CConditionWorld::Scope("AAA");
  std::string const where = "in " + Where(0) + "]";
  // A header only before a block that says something; a province switch has none.
  EXPECT_EQ(Describe("BBB = { set_country_flag = x }", aaa), "");
  EXPECT_EQ(Describe("BBB = { treasury = 1 }", aaa), "(" + Name("BBB") + "): [treasury +1.00 " + where);
  EXPECT_EQ(Describe("2 = { base_tax = 1 }", aaa), "[tax +1 in " + Where(2) + "]");
  // any_country: every entry but the scope's own, index 0 too, the header even when the block
  // says nothing.
  EXPECT_EQ(Describe("any_country = { set_country_flag = x }", aaa),
            "(" + CConditionWorld::Tag("---").GetName().GetStdString() + "): (" + Name("BBB") + "): (" + Name("CCC") +
                "): ");
  // any_owned: no header, in the country's province order.
  EXPECT_EQ(Describe("any_owned = { base_tax = 1 }", aaa), "[tax +1 in " + Where(1) + "][tax +1 in " + Where(3) + "]");
  // A random kind without candidates describes nothing and draws nothing.
  CEventScope ccc = CConditionWorld::Scope("CCC");
  CEventScope const before = ccc;
  EXPECT_EQ(Read("random_owned = { base_tax = 1 }")->GetCompleteDesc(ccc), CString());
  EXPECT_EQ(ccc.GetRandom().GetInteger(), CEventScope(before).GetRandom().GetInteger());
}

TEST_F(EffectDescTest, ADescriptionNamesWhatTheExecutionThenDoes)
{
  // Describe, reset, execute: the province the description names is the one that grows.
  auto effect = Read("random_owned = { base_tax = 1 } random_country = { treasury = 1 }");
  for (int seed : {41, 7, 1234})
  {
    CEventScope scope = CConditionWorld::Scope("AAA");
    scope.SetSeed(seed);
    scope.ResetRandom();
    std::string const text = effect->GetCompleteDesc(scope).GetStdString();
    scope.ResetRandom();
    CFixedPoint const taxes[] = {Province(1).GetBaseTax(), Province(3).GetBaseTax()};
    effect->Execute(scope);
    int const grown = Province(1).GetBaseTax() != taxes[0] ? 1 : 3;
    EXPECT_NE(text.find("[tax +1 in " + Where(grown) + "]"), std::string::npos) << seed << ": " << text;
  }
  // Describing changes nothing of the game.
  CFixedPoint const tax = Province(1).GetBaseTax();
  CFixedPoint const treasury = CConditionWorld::Country("AAA")->GetTreasury();
  CEventScope scope = CConditionWorld::Scope("AAA");
  Read("any_owned = { base_tax = 5 } treasury = 100 add_core = 4")->GetCompleteDesc(scope);
  EXPECT_EQ(Province(1).GetBaseTax(), tax);
  EXPECT_EQ(CConditionWorld::Country("AAA")->GetTreasury(), treasury);
}

TEST_F(EffectDescTest, EveryRandomPickDescribedIsThePickExecuted)
{
  // Describe, reset, execute on several seeds: the province whose tax grows and the country
  // whose treasury grows are the ones the description names, and the description leaves the
  // scope's generator where the execution leaves it.
  CCountry* const aaa = CConditionWorld::Country("AAA");
  aaa->GetAllies().Append(CConditionWorld::Tag("BBB"));
  aaa->GetAllies().Append(CConditionWorld::Tag("CCC"));
  Province(4).SetDiscoveredBy(CConditionWorld::Tag("AAA"), true);
  State().GetTradeManagement().AddCenter(&Province(2), false);
  State().GetTradeManagement().AddCenter(&Province(4), false);
  char const* const effects[] = {
      // A random country has no header: its provinces name it.
      "random_country = { treasury = 1 any_owned = { base_tax = 1 } }",
      "random_owned = { base_tax = 1 }",
      "random_neighbor_province = { base_tax = 1 }",
      "random_empty_neighbor_province = { base_tax = 1 }",
      "random_center_of_trade = { base_tax = 1 }",
      // One pick of the ally, and the pick after it one draw on, as when executed.
      "ally = { treasury = 1 } random_owned = { base_tax = 1 }",
  };
  for (char const* text : effects)
  {
    int grown = 0;  // executions that raised a province's tax
    for (int seed : {41, 7, 1234, 99, 5})
    {
      auto effect = Read(text);
      CEventScope scope = CConditionWorld::Scope("AAA", 1);
      scope.SetSeed(seed);
      scope.ResetRandom();
      std::string const description = effect->GetCompleteDesc(scope).GetStdString();
      CEventScope described = scope;
      scope.ResetRandom();
      CFixedPoint taxes[5];
      for (int id = 1; id <= 4; ++id)
        taxes[id] = Province(id).GetBaseTax();
      CFixedPoint treasuries[4];
      for (int index = 0; index < 4; ++index)
        treasuries[index] = State().GetCountryAt(index)->GetTreasury();
      effect->Execute(scope);
      EXPECT_EQ(scope.GetRandom().GetInteger(), described.GetRandom().GetInteger()) << text << " " << seed;
      for (int id = 1; id <= 4; ++id)
        if (Province(id).GetBaseTax() != taxes[id] && ++grown)
        {
          EXPECT_NE(description.find("[tax +1 in " + Where(id) + "]"), std::string::npos)
              << text << " " << seed << ": " << description;
        }
      for (int index = 0; index < 4; ++index)
        if (CCountry* country = State().GetCountryAt(index);
            country->GetTreasury() != treasuries[index] && description[0] == '(')
        {
          EXPECT_EQ(description.rfind("(" + country->GetTag().GetName().GetStdString() + "): [treasury", 0), 0U)
              << text << " " << seed << ": " << description;
        }
      EXPECT_FALSE(description.empty()) << text;
    }
    EXPECT_GT(grown, 0) << text;
  }
  State().GetTradeManagement().RemoveCenter(&Province(2), false);
  State().GetTradeManagement().RemoveCenter(&Province(4), false);
  aaa->GetAllies().RemoveAll();
}

TEST_F(EffectDescTest, ProvinceTextsChooseTheirNames)
{
  CEventScope scope = CConditionWorld::Scope("AAA", 2);
  scope.SetFromProvince(3);
  Province(2).SetManpower(CFixedPoint(1.6), false);
  EXPECT_EQ(Describe("add_core = emperor add_core = from add_core = 1 remove_core = from", scope),
            "[emperor core " + Where(2) + "][core " + Where(3) + "][core " + Where(1) + "][no core " + Where(3) + "]");
  EXPECT_EQ(Describe("create_revolt = 2", scope), "[revolt 3 in " + Where(2) + "]");
}

TEST_F(EffectDescTest, ATagChangeNamesTheNewCountry)
{
  EXPECT_EQ(Describe("change_tag = BBB", CConditionWorld::Scope("AAA")), "[we become " + Name("BBB") + "]");
}

TEST_F(EffectDescTest, AStarTextHidesItsLine)
{
  CBlob blob;
  std::string const table = "#CODE;ENGLISH\nTREASURY_EFFECT;*\nSTABILITY_EFFECT;[stability $VALUE$]\n";
  blob.Append(table.data(), static_cast<unsigned long>(table.size()));
  CTextDatabase::InitFromBlob(blob, 1);
  EXPECT_EQ(Describe("treasury = 5 stability = 2 BBB = { treasury = 1 }", CConditionWorld::Scope("AAA")),
            "[stability 2]");
}
