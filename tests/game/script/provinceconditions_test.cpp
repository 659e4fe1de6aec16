// Conditions on provinces, their owners, neighbours and units, and on cultures, religions,
// government, the empire and the revolution, read from texts and asked in scopes of the
// sample rules and map; their tooltip lines byte for byte (no localisation is loaded, so every
// key shows as itself); and that asking draws nothing and changes nothing.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>

#include "engine/foundation/system.h"
#include "game/country/empire.h"
#include "game/rules/building.h"
#include "game/rules/culture.h"
#include "game/rules/papacy.h"
#include "game/rules/religion.h"
#include "game/rules/staticmodifier.h"
#include "game/rules/tradegoods.h"
#include "engine/foundation/writer.h"
#include "tests/engine/foundation/scriptfixture.h"
#include "tests/game/script/provinceconditionworld.h"

namespace
{
#define MET "(\xA7G*\xA7W)"
#define UNMET "(\xA7R*\xA7W)"

struct SCase
{
  char const* text;
  char const* country;  // "---" for none
  int province;         // 0 for none
  bool holds;
};

class ProvinceConditionsTest : public ProvinceConditionTest
{
protected:
  void SetUp() override
  {
    ProvinceConditionTest::SetUp();
    CProvince& one = Province(1);
    one.SetCitySize(CFixedPoint::FromRaw(5000000), false, false);
    Province(2).SetCitySize(CFixedPoint::FromRaw(5000001), false, false);
    Province(3).SetNativeFerocity(3, false);
    Province(4).SetNativeFerocity(4, false);
    one.GetFlags().SetFlag("harvest");
    one.AddBuilding(CBuildingDataBase::AccessInstance()->GetBuilding("temple"), false);
    one.SetTradeGoods(CTradeGoodsDataBase::AccessInstance()->GetTradeGoods("grain"), false);
    one.AddTemporaryModifier(CStaticModifierDataBase::AccessInstance()->GetStaticModifier("luck"), 30);
    one.AddToEmpire(false);
    one.SetContinent(m_pMap->GetContinent("westmark"));
    one.AddAsCore(Tag("BBB"), false);
    Province(2).AddAsCore(Tag("AAA"), false);
    Province(2).SetPortFor(7);
    for (int id = 1; id <= 6; ++id)
      Province(id).SetReligion(Religion(id == 5 ? "starwatch" : "dawnfaith"), false);
    Province(4).SetCulture(CCultureDataBase::AccessInstance()->GetCulture("tiranese"), false);
    Country("AAA").SetPrimaryCulture(CCultureDataBase::AccessInstance()->GetCulture("vardic"), false);
    Country("AAA").AddAcceptedCulture(CCultureDataBase::AccessInstance()->GetCulture("kelvan"), false);
    Country("AAA").SetReligion(Religion("dawnfaith"), false);
    Country("BBB").SetReligion(Religion("starwatch"), false);
    Religion("dawnfaith")->SetDefender(Tag("AAA"));
    Religion("dawnfaith")->Enable();
    Province(5).SetDiscoveredBy(Tag("AAA"), true);
    State().GetEmpire().SetEmperor(Tag("AAA"), false);
    State().GetEmpire().AddElector(Tag("BBB"), false);
    // Three galleys at a tenth of their strength; six regiments of infantry at half, BBB's
    // besieging army in AAA's province 1.
    AddUnit<CNavy>("AAA", 2, "galley", 3, 0.1f);
    AddUnit<CArmy>("AAA", 1, "militia", 6, 0.5f);
    m_pSiege = AddUnit<CArmy>("BBB", 1, "militia", 1, 1.0f);
    m_pSiege->SetSiege(m_Combat);
    m_pSiege->SetCombat(m_Combat);
  }

  static CReligion* Religion(char const* name) { return CReligionDataBase::AccessInstance()->GetReligion(CString(name)); }

  static std::string SaveBlocks()
  {
    std::string text;
    for (char const* letters : {"AAA", "BBB"})
      text += WriteWith(false, [&](CWriter& writer) { Country(letters).WriteMembers(writer); });
    for (int id = 1; id <= 6; ++id)
      text += WriteWith(false, [&](CWriter& writer) { State().GetProvince(id)->WriteMembers(writer); });
    return text;
  }

  CArmy* m_pSiege = nullptr;
  // A stand-in for the combat a unit takes part in (never looked into).
  int m_nCombat = 0;
  std::shared_ptr<CCombat> m_Combat{reinterpret_cast<CCombat*>(&m_nCombat), [](CCombat*) {}};
};

SCase const CASES[] = {
    // No province in the scope: the state, size and risk conditions fail before comparing.
    {"is_colony = no", "AAA", 0, false},
    {"port = no", "AAA", 0, false},
    {"has_siege = no", "AAA", 0, false},
    {"hre = no", "AAA", 0, false},
    {"cot = no", "AAA", 0, false},
    {"native_size = 0", "AAA", 0, false},
    {"is_colony = no", "AAA", 1, true},
    {"port = yes", "AAA", 2, true},
    {"port = yes", "AAA", 1, false},
    {"hre = yes", "AAA", 1, true},
    {"cot = no", "AAA", 1, true},
    // Strict comparisons of sizes.
    {"citysize = 5000", "AAA", 1, false},
    {"citysize = 5000", "AAA", 2, true},
    {"native_ferocity = 3", "AAA", 3, false},
    {"native_ferocity = 3", "AAA", 4, true},
    {"native_hostileness = 0", "AAA", 4, false},
    {"province_id = 2", "AAA", 2, true},
    {"province_id = this", "AAA", 0, true},
    // Flags, modifiers, buildings, goods, continents.
    {"has_province_flag = harvest", "AAA", 1, true},
    {"has_province_flag = HARVEST", "AAA", 1, true},
    {"has_province_flag = never_set", "AAA", 1, false},
    {"has_province_modifier = luck", "AAA", 1, true},
    {"has_province_modifier = luck", "AAA", 2, false},
    {"has_building = temple", "AAA", 1, true},
    {"has_building = marketplace", "AAA", 1, false},
    {"has_building = no_such_building", "AAA", 1, false},
    {"trade_goods = grain", "AAA", 1, true},
    {"trade_goods = no_such_goods", "AAA", 1, false},
    {"continent = westmark", "AAA", 1, true},
    {"continent = Westmark", "AAA", 1, false},
    {"continent = eastreach", "AAA", 1, false},
    // Owners, controllers and cores.
    {"owns = 1", "AAA", 0, true},
    {"owns = 4", "AAA", 0, false},
    {"owns = 3", "---", 0, true},  // no owner, no country
    {"controls = 2", "AAA", 0, true},
    {"owned_by = AAA", "BBB", 1, true},
    {"owned_by = AAA", "AAA", 0, false},
    {"owned_by = this", "AAA", 1, true},
    {"controlled_by = BBB", "AAA", 4, true},
    {"is_core = 2", "AAA", 0, true},   // a number: that province, the scope's country
    {"is_core = 2", "AAA", 1, true},
    {"is_core = BBB", "AAA", 1, true}, // a tag: the scope's province, that country
    {"is_core = BBB", "AAA", 2, false},
    {"is_core = XXX", "BBB", 1, true}, // no country: the scope's own
    {"is_core = this", "BBB", 1, true},
    {"is_core = this", "AAA", 1, false},
    {"has_discovered = 5", "AAA", 0, true},
    {"has_discovered = 6", "AAA", 0, false},
    {"is_papal_controller = yes", "---", 0, true},
    {"is_papal_controller = yes", "AAA", 0, false},
    // Neighbours: 3 has no owner, so only owned neighbours count.
    {"any_neighbor_province = { }", "AAA", 1, true},
    {"any_neighbor_province = { owned_by = CCC }", "AAA", 1, true},
    {"any_neighbor_province = { owned_by = BBB }", "AAA", 1, false},
    {"any_neighbor_province = { owned_by = BBB }", "AAA", 2, true},
        {"any_neighbor_province = { province_id = 2 }", "AAA", 1, true},
    {"has_empty_adjacent_province = no", "AAA", 1, false},  // a sea and owned land around
    {"has_empty_adjacent_province = yes", "AAA", 2, true},  // 3 has no owner
    {"has_empty_adjacent_province = no", "AAA", 2, true},
    // Units standing in the province.
    {"units_in_province = 2", "AAA", 1, true},
    {"units_in_province = 3", "AAA", 1, false},
    {"galleys_in_province = 3", "AAA", 2, true},
    {"galleys_in_province = 4", "AAA", 2, false},
    {"infantry_in_province = 7", "AAA", 1, true},
    {"unit_in_battle = yes", "AAA", 1, false},  // only BBB fights in AAA's province
    {"unit_in_siege = no", "AAA", 1, true},
    {"unit_has_leader = yes", "AAA", 1, false},
    // Cultures and religions.
    {"primary_culture = vardic", "AAA", 4, true},  // the country's, never the province's
    {"primary_culture = tiranese", "AAA", 4, false},
    {"accepted_culture = kelvan", "AAA", 0, true},
    {"accepted_culture = vardic", "AAA", 0, false},
    {"culture_group = highland", "AAA", 0, true},
    {"culture_group = coastal", "AAA", 0, false},
    {"religion = dawnfaith", "BBB", 4, true},   // the province's religion, not its owner's
    {"religion = starwatch", "BBB", 0, true},
    {"religion = starwatch", "BBB", 4, false},
    {"religion_group = sky", "BBB", 5, true},
    {"religion = no_such_faith", "AAA", 0, false},
    {"is_religion_enabled = dawnfaith", "AAA", 0, true},
    {"num_of_religion = { religion = dawnfaith value = 5 }", "AAA", 0, true},
    {"num_of_religion = { value = 6 religion = dawnfaith other = 1 }", "AAA", 0, false},
    {"defender_of_faith = yes", "AAA", 0, true},
    {"defender_of_faith = no", "BBB", 0, true},
    {"is_emperor = yes", "AAA", 0, true},
    {"is_emperor = yes", "BBB", 0, false},
    {"elector = yes", "BBB", 0, true},
    {"elector = no", "AAA", 0, true},
    {"num_of_electors = 0", "CCC", 0, true},
    {"num_of_electors = 2", "CCC", 0, false},
    {"revolution_target_exists = no", "AAA", 0, true},
    {"is_revolution_target = no", "AAA", 0, true},
};

} // namespace

TEST_F(ProvinceConditionsTest, EachConditionHoldsAsItsRuleSays)
{
  for (SCase const& c : CASES)
    EXPECT_EQ(Holds(c.text, Scope(c.country, c.province)), c.holds) << c.text << " in " << c.country << " " << c.province;
}

TEST_F(ProvinceConditionsTest, AskingDrawsNothingAndChangesNothing)
{
  int const draws = CSystem::_nRandomCount;
  std::string const before = SaveBlocks();
  for (SCase const& c : CASES)
  {
    CEventScope scope = Scope(c.country, c.province);
    auto condition = Condition(c.text);
    condition->Evaluate(scope);
    condition->BuildToolTip(scope, false, 0);
    condition->BuildToolTip(scope, true, 1);
  }
  EXPECT_EQ(CSystem::_nRandomCount, draws);
  EXPECT_EQ(SaveBlocks(), before);
  // A question never enters a flag name it does not know.
  EXPECT_EQ(Province(1).GetFlags().Get("never_set"), nullptr);
}

TEST_F(ProvinceConditionsTest, InsideANeighbourBlockTheNeighbourIsTheProvince)
{
  CEventScope scope = Scope("AAA", 1);
  EXPECT_TRUE(Condition("any_neighbor_province = { province_id = 2 }")->Evaluate(scope));
  EXPECT_EQ(scope.GetProvince(), 1);
  // A province whose neighbours all lack an owner fails whatever the block says.
  for (int id = 1; id <= 6; ++id)
    if (id != 3)
      Province(id).SetOwner(Tag("---"), State().GetDate(), false);
  EXPECT_FALSE(Holds("any_neighbor_province = { }", Scope("AAA", 1)));
}

TEST_F(ProvinceConditionsTest, CentreOfTradeSeatsOnly)
{
  int centre = 0;
  CProvince& one = Province(1);
  one.SetCenterOfTrade(reinterpret_cast<CCenterOfTrade*>(&centre));
  EXPECT_FALSE(Holds("cot = yes", Scope("AAA", 1)));  // in a centre's area, seat elsewhere
  EXPECT_TRUE(Holds("cot = no", Scope("AAA", 1)));
  one.SetCenterOfTradeLocation(true);
  EXPECT_TRUE(Holds("cot = yes", Scope("AAA", 1)));
  one.SetCenterOfTradeLocation(false);
  one.SetCenterOfTrade(nullptr);
}

TEST_F(ProvinceConditionsTest, TheMarksReadTheParentTarget)
{
  // `culture_group = this`: the parent target's province's culture (tiranese, coastal) wins
  // over its country's (vardic, highland).
  CEventScope outer = Scope("AAA", 4);
  CEventScope inner = Scope("BBB");
  inner.SetParent(&outer);
  EXPECT_FALSE(Condition("culture_group = this")->Evaluate(inner));  // BBB's null culture
  Country("BBB").SetPrimaryCulture(CCultureDataBase::AccessInstance()->GetCulture("solmarin"), false);
  EXPECT_TRUE(Condition("culture_group = this")->Evaluate(inner));
  EXPECT_FALSE(Condition("religion = this")->Evaluate(inner));  // dawnfaith against starwatch
  // `has_discovered = from`: whether the from-country knows the scope's province.
  CEventScope fromAAA = Scope("BBB", 5);
  fromAAA.SetFromCountry(Tag("AAA"));
  EXPECT_TRUE(Condition("has_discovered = from")->Evaluate(fromAAA));
  fromAAA.SetProvince(6);
  EXPECT_FALSE(Condition("has_discovered = from")->Evaluate(fromAAA));
}

TEST_F(ProvinceConditionsTest, NamesThatBindNothing)
{
  auto modifier = Condition("has_province_modifier = nosuch");
  EXPECT_EQ(CountLines("Unknown modifier 'nosuch' referred to in has_province_modifier trigger."), 1);
  for (int id = 0; id <= 6; ++id)
  {
    CEventScope scope = Scope("AAA", id);
    EXPECT_FALSE(modifier->Evaluate(scope));
  }
  // Integers compared in fixed point saturate at the 32-bit range, with the statement named.
  EXPECT_TRUE(Holds("not = { citysize = 3000000 }", Scope("AAA", 2)));
  EXPECT_EQ(CountLines("The number 3000000 does not fit a fixed-point value at key 'citysize'"), 1);
}

TEST_F(ProvinceConditionsTest, LinesAreGoldenByteForByte)
{
  struct SLines
  {
    char const* text;
    int province;
    char const* lines;
  };
  // No localisation: the provinces show their text keys.
  SLines const LINES[] = {
      {"is_colony = no", 1, MET "PROV1IS_NOT_A_COLONY\n"},
      {"not = { is_colony = no }", 1, UNMET "PROV1IS_A_COLONY\n"},
      {"port = yes", 2, MET "HAVE_A_PORT_INPROV2\n"},
      {"not = { port = yes }", 2, UNMET "HAVE_NOT_A_INPROV2\n"},
      {"has_siege = no", 1, MET "HAVE_NOT_SIEGE_INPROV1\n"},
      {"hre = yes", 1, MET "IS_PART_OF_HRE\n"},
      {"has_province_flag = harvest", 1, MET "HAVE_PROVINCE_FLAGharvest\n"},
      {"has_province_modifier = nosuch", 1, UNMET "HAVE_THE_PROVINCE_MODIFIERnosuch\n"},
      {"has_building = no_such_building", 1, UNMET "HAVE_A_X_INY\n"},
      {"continent = Westmark", 1, UNMET "PROV1IS_ON_THE_CONTINETWestmark\n"},
      {"citysize = 5000", 2, MET "CITY_LARGER_THAN5000\n"},
      {"not = { native_ferocity = 3 }", 4, UNMET "NATIVE_FEROCITY_SMALLER_THAN3\n"},
      {"province_id = 4", 1, UNMET "PROVINCE_ISPROV4\n"},
      {"owns = 4", 0, UNMET "OWNSPROV4\n"},
      {"is_core = 2", 1, MET "HAVE_CORE_INPROV2\n"},
      {"any_neighbor_province = { owned_by = CCC }", 1, MET "HAVE_AT_LEST_ONE_OWNED_NEIGHBORING_PROVINCE\n" UNMET "OWNSCCC\n"},
      {"galleys_in_province = 3", 2, MET "HAVE_MORE_THAN_GALLEYS_IN\n"},
      {"units_in_province = 2", 1, MET "HAVE_MORE_UNITS_IN_THAN2\n"},
      {"not = { unit_in_battle = yes }", 1, MET "HAVE_NO_UNITS_IN_BATTLE\n"},
      {"elector = no", 0, MET "ISNT_ELECTOR\n"},
      {"not = { elector = no }", 0, UNMET "IS_ELECTOR\n"},
      {"is_emperor = yes", 0, MET "IS_EMPEROR\n"},
      {"num_of_electors = 0", 0, MET "HAVE_MORE_ELECTORS_THAN0\n"},
      {"religion = no_such_faith", 0, ""},
      {"religion = this", 0, ""},
      {"is_religion_enabled = no_such_faith", 0, ""},
  };
  for (SLines const& l : LINES)
    EXPECT_EQ(Lines(l.text, Scope("AAA", l.province)), std::string(l.lines)) << l.text;
}

TEST_F(ProvinceConditionsTest, ThePapalControllerIsThePapacysCuria)
{
  SScriptInput input("controller = \"AAA\" }");
  input.TextReader()->Read(State().GetPapacy());
  EXPECT_TRUE(Holds("is_papal_controller = yes", Scope("AAA", 0)));
  EXPECT_FALSE(Holds("is_papal_controller = yes", Scope("---", 0)));
  State().GetPapacy().Clear();
  EXPECT_TRUE(Holds("is_papal_controller = yes", Scope("---", 0)));
}
