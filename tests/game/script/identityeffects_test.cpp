// Effects on what a country is, on a province's attributes and on who holds a province, over the
// sample rules: two religion groups (solar: dawnfaith and duskfaith, the latter disabled until
// its date; sky: starwatch alone, annexable), the sample cultures, ideas, buildings and
// modifiers, four countries and seven provinces. Operations of classes not built here are seen
// through a recording operation set.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/foundation/blob.h"
#include "engine/foundation/system.h"
#include "engine/foundation/textdatabase.h"
#include "game/rules/building.h"
#include "game/rules/culture.h"
#include "game/rules/government.h"
#include "game/rules/ideas.h"
#include "game/rules/religion.h"
#include "game/rules/technology.h"
#include "game/rules/timedmodifier.h"
#include "game/rules/tradegoods.h"
#include "game/script/effectdesc.h"
#include "game/script/effectoperations.h"
#include "game/script/eventscope.h"
#include "game/script/provinceattributeeffects.h"
#include "game/script/upheavaleffects.h"
#include "tests/game/country/ruleworld.h"

namespace
{
// Each call as "<operation> <country or province> <number>".
class CRecordingOperations : public CEffectOperations
{
public:
  void CreateNativeUprising(CProvince& province, int strength) override { Note("natives", province, strength); }
  void CreatePirate(CProvince& province) override { Note("pirate", province, 0); }
  void CreateRevolt(CProvince& province, int regiments) override { Note("revolt", province, regiments); }
  void ChangeSiege(CProvince& province, int change) override { Note("siege", province, change); }
  // The number noted is the global draw count at the moment of the call, so a test can tell
  // whether the effect drew a random number before handing the colony over.
  void CompleteColonist(CCountry& country, CProvince& colony) override
  {
    Note("colonist " + std::string(country.GetTag().GetTag()), colony, CSystem::_nRandomCount);
  }
  void AddCenterOfTrade(CProvince& province) override { Note("cot", province, 1); }
  void RemoveCenterOfTrade(CProvince& province) override { Note("cot", province, 0); }
  // Elector calls have no province, so they skip Note and build their text here; 1 stands for
  // added and 0 for removed, as with the centres of trade.
  void AddElector(CCountry& country) override { m_Calls.push_back("elector " + std::string(country.GetTag().GetTag()) + " 1"); }
  void RemoveElector(CCountry& country) override { m_Calls.push_back("elector " + std::string(country.GetTag().GetTag()) + " 0"); }

  // Calls stay in the order they arrive. Tests compare the whole list, so a missing, extra or
  // reordered call fails just as a wrong number does.
  std::vector<std::string> m_Calls;

private:
  // Writes the operation, the province's ID and the number with single spaces between them: a
  // revolt of 3 regiments in province 3 becomes "revolt 3 3".
  void Note(std::string const& what, CProvince& province, int number)
  {
    m_Calls.push_back(what + " " + std::to_string(province.GetID()) + " " + std::to_string(number));
  }
};

// Common ground for the tests: provinces 1 to 4 follow dawnfaith, AAA (vardic) owns province 1 and
// BBB (tiranese) owns province 2. Effects are written as script text and run against a scope, then
// the world or the recorded calls are checked.
class IdentityEffectTest : public RuleWorldTest
{
protected:
  void SetUp() override
  {
    // The base comes first, because the lines below already look up provinces, countries,
    // religions and cultures.
    RuleWorldTest::SetUp();
    CEffectOperations::Install(&m_Operations);
    for (int id = 1; id <= 4; ++id)
      Province(id).SetReligion(Religion("dawnfaith"), false);
    Province(1).SetOwner(Tag("AAA"), State().GetDate(), false);
    Province(2).SetOwner(Tag("BBB"), State().GetDate(), false);
    Country("AAA").SetPrimaryCulture(Culture("vardic"), false);
    Country("BBB").SetPrimaryCulture(Culture("tiranese"), false);
    // Read after the setup, so that whatever the setup drew does not count against the effects.
    m_nDraws = CSystem::_nRandomCount;
  }
  void TearDown() override
  {
    // The installed pointer leads to a member of this fixture, so it is taken back before the
    // fixture is destroyed; otherwise later effects would call into a dead object.
    CEffectOperations::Install(nullptr);
    RuleWorldTest::TearDown();
  }

  // The result is dereferenced unchecked, so the ID must be one of the world's provinces. Numbers
  // such as 9999 belong in effect texts and scopes, not here.
  static CProvince& Province(int id) { return *State().GetProvince(id); }
  static CReligion* Religion(char const* name) { return CReligionDataBase::AccessInstance()->GetReligion(CString(name)); }
  static CCulture* Culture(char const* name) { return CCultureDataBase::AccessInstance()->GetCulture(CString(name)); }
  static CIdea const* Idea(char const* name) { return CIdeaDataBase::AccessInstance()->GetIdea(CString(name)); }

  // Turns effect text into an effect. Callers give the inside of a block without braces; the " }"
  // added here closes it for the reader, so "capital = 3" is read as "capital = 3 }".
  static std::unique_ptr<CEffect> Read(std::string const& text)
  {
    std::string const body = text + " }";
    CBlob blob;
    blob.Append(body.data(), static_cast<unsigned long>(body.size()));
    // The memory file is given the blob's address, so the blob is declared before the reader and
    // outlives it.
    CReader reader(new CTextLexer(new CMemoryFile(&blob, false, FILE_TYPE_TEXT)), "effects.txt");
    auto effect = std::make_unique<CEffect>();
    reader.Read(*effect);
    return effect;
  }
  // "---" makes a scope without a country, and province 0, the default, one without a province.
  static CEventScope Scope(char const* letters, int province = 0)
  {
    CEventScope scope;
    scope.SetCountry(Tag(letters));
    scope.SetProvince(province);
    return scope;
  }
  // The scope is taken by value, so draws made while executing do not show in the caller's scope.
  // Tests that compare generators call Execute on their own scope instead.
  static void Run(std::string const& text, CEventScope scope) { Read(text)->Execute(scope); }

  // Keeps the order of the province's list, so the expectations also fix the order in which cores
  // were added.
  std::vector<std::string> Cores(int id) const
  {
    std::vector<std::string> cores;
    for (CCountryTag const& tag : Province(id).GetCores())
      cores.push_back(tag.GetTag());
    return cores;
  }

  CRecordingOperations m_Operations;
  int m_nDraws = 0;
};

// How often the culture stands in the list.
int CountOf(CList<CCulture const*> const& list, CCulture const* culture)
{
  // Entries are compared by address: two cultures are the same when they are the same object from
  // the database.
  int count = 0;
  for (CCulture const* entry : list)
    count += entry == culture ? 1 : 0;
  return count;
}
} // namespace

TEST_F(IdentityEffectTest, CountryIdentityChangesWithTheirRules)
{
  CCountry& aaa = Country("AAA");
  Run("religion = starwatch government = republic technology_group = eastern primary_culture = ossmeri "
      "add_accepted_culture = kelvan add_accepted_culture = kelvan remove_accepted_culture = kelvan "
      "add_accepted_culture = this capital = 3 set_country_flag = reformed clr_country_flag = never_set "
      "religion = heretic government = no_such_government",
      Scope("AAA"));
  // The effects ran in text order, so the late `religion = heretic` and the unknown government had
  // their chance to overwrite these values and left them alone.
  EXPECT_EQ(aaa.GetReligion(), Religion("starwatch"));
  EXPECT_EQ(aaa.GetGovernment(), CGovernmentDataBase::AccessInstance()->GetGovernment(CString("republic")));
  EXPECT_EQ(aaa.GetTechnologyGroup(), CTechnologyDataBase::AccessInstance()->GetGroup(CString("eastern")));
  EXPECT_EQ(aaa.GetPrimaryCulture(), Culture("ossmeri"));
  // Listed twice, one removal takes the first, `this` names no culture here.
  EXPECT_EQ(CountOf(aaa.GetAcceptedCultures(), Culture("kelvan")), 1);
  // Two additions less one removal leave a single kelvan. The size also shows that the new primary
  // culture, ossmeri, was not put on the accepted list.
  EXPECT_EQ(aaa.GetAcceptedCultures().GetSize(), 1);
  EXPECT_EQ(aaa.GetCapital(), 3);
  EXPECT_TRUE(aaa.GetFlags().IsFlagSet(CString("reformed")));
  // Created cleared: a flag that exists and is not set.
  ASSERT_NE(aaa.GetFlags().Get(CString("never_set")), nullptr);
  EXPECT_FALSE(aaa.GetFlags().Get(CString("never_set"))->IsSet());

  // Capitals outside the map, and 0, leave none.
  for (char const* capital : {"capital = 0", "capital = -4", "capital = 8", "capital = 100000"})
  {
    // Starting from capital 2 makes the 0 below a result of the effect rather than a leftover. The
    // world has seven provinces, so 8 is the first number past its end.
    aaa.SetCapital(2, false);
    Run(capital, Scope("AAA"));
    EXPECT_EQ(aaa.GetCapital(), 0) << capital;
  }
  // A scope without a country changes nothing.
  Run("religion = duskfaith primary_culture = kelvan capital = 2", Scope("---"));
  EXPECT_EQ(Country("BBB").GetPrimaryCulture(), Culture("tiranese"));
}

TEST_F(IdentityEffectTest, IdeasFillTheFirstFreeSlotOnlyOnce)
{
  CCountry& aaa = Country("AAA");
  // The second bureaucracy is already held and the last name is unknown, so neither takes a slot:
  // slots 0 and 1 are filled and slot 2 stays free.
  Run("add_idea = bureaucracy add_idea = sea_charts add_idea = bureaucracy add_idea = no_such_idea", Scope("AAA"));
  // An assertion rather than an expectation, since slots 0 to 2 are indexed right after it.
  ASSERT_GE(aaa.GetIdeas().GetSize(), 3);
  EXPECT_EQ(aaa.GetIdeas()[0], Idea("bureaucracy"));
  EXPECT_EQ(aaa.GetIdeas()[1], Idea("sea_charts"));
  // A free slot holds an idea object that reports itself invalid, not a null pointer, so it can be
  // asked directly.
  EXPECT_FALSE(aaa.GetIdeas()[2]->IsValid());
  // Removal empties the slot in place: sea_charts stays in slot 1 and does not move up. Removing
  // liberators, which the country does not hold, changes nothing.
  Run("remove_idea = bureaucracy remove_idea = liberators", Scope("AAA"));
  EXPECT_FALSE(aaa.GetIdeas()[0]->IsValid());
  EXPECT_EQ(aaa.GetIdeas()[1], Idea("sea_charts"));
  // Every slot taken: a new idea finds no place.
  for (int slot = 0; slot < aaa.GetIdeas().GetSize(); ++slot)
    aaa.GetIdeas()[slot] = Idea("bureaucracy");
  Run("add_idea = liberators", Scope("AAA"));
  EXPECT_FALSE(aaa.HasIdea(Idea("liberators")));
}

TEST_F(IdentityEffectTest, TimedModifiersAddOneEachAndGoAllAtOnce)
{
  CCountry& bbb = Country("BBB");
  auto effect = Read("add_country_modifier = { name = plague duration = 30 colour = red } "
                     "add_country_modifier = { name = plague duration = 60 } "
                     "add_country_modifier = { name = no_such_modifier duration = 5 }");
  // Checked before Execute: the unknown name is reported while the text is being read.
  EXPECT_TRUE(m_pLogger->Contains("Unknown modifier-type 'no_such_modifier'."));
  CEventScope scope = Scope("BBB");
  effect->Execute(scope);
  // The same name twice gives two separate entries, and the unknown modifier gives none. The extra
  // `colour` key does not keep its block from working.
  ASSERT_EQ(bbb.GetTemporaryModifiers().GetSize(), 2);
  CQRVDate end = State().GetDate();
  // The entry added last is the one with 60 days, so the tail of the list must end 60 days from
  // today. The LL suffix keeps the product in 64 bits.
  end += 60LL * CQRVDate::nMySecondsInDay;
  EXPECT_EQ(bbb.GetTemporaryModifiers().GetTailData()->GetEndDate(), end);
  Run("remove_country_modifier = plague remove_country_modifier = no_such_one", Scope("BBB"));
  EXPECT_TRUE(bbb.GetTemporaryModifiers().IsEmpty());
  EXPECT_TRUE(m_pLogger->Contains("Unknown modifier-type 'no_such_one'."));

  // The second block has no duration and is still added, hence two entries.
  Run("add_province_modifier = { name = good_harvest duration = 10 } add_province_modifier = { name = good_harvest }",
      Scope("BBB", 2));
  EXPECT_EQ(Province(2).GetTemporaryModifiers().GetSize(), 2);
  Run("remove_province_modifier = good_harvest", Scope("BBB", 2));
  EXPECT_TRUE(Province(2).GetTemporaryModifiers().IsEmpty());
}

TEST_F(IdentityEffectTest, ElectorsAndCentresOfTradeReachTheirOperations)
{
  // Repeats are passed on each time; the effect does not ask whether the country is an elector
  // already.
  Run("elector = yes elector = yes elector = no cot = yes cot = no", Scope("AAA", 2));
  // Neither a country nor a province of this world: no call may be added to the list checked
  // below.
  Run("elector = yes cot = yes", Scope("---", 77));
  EXPECT_EQ(m_Operations.m_Calls,
            (std::vector<std::string>{"elector AAA 1", "elector AAA 1", "elector AAA 0", "cot 2 1", "cot 2 0"}));
}

TEST_F(IdentityEffectTest, CoresGoToTheCountryTheMarkNames)
{
  State().SetEmperor(Tag("CCC"), false);
  CEventScope root = Scope("AAA", 1);
  root.SetFromProvince(4);
  // Inside a switch to BBB: `this` is the event's own country, `from` the from-province.
  CEventScope inner = root;
  // Copying the scope and then changing the copy is how these tests switch scopes: the copy acts
  // on BBB and province 2 but still knows AAA as the event's own country.
  inner.SetCountry(Tag("BBB"));
  inner.SetProvince(2);
  Run("add_core = this add_core = from add_core = emperor add_core = 3 add_core = 0 add_core = 9999 add_core = -1",
      inner);
  // `this` and `emperor` name who gets a core on province 2: AAA, then CCC. `from` and a number
  // name the province instead, and BBB gets the core there; 0 means the scope's own province,
  // which puts BBB last here.
  EXPECT_EQ(Cores(2), (std::vector<std::string>{"AAA", "CCC", "BBB"}));
  EXPECT_EQ(Cores(4), (std::vector<std::string>{"BBB"}));
  EXPECT_EQ(Cores(3), (std::vector<std::string>{"BBB"}));

  // Twice, or a missing one removed: logged, nothing changes.
  Run("add_core = 3 remove_core = 5", inner);
  EXPECT_TRUE(m_pLogger->Contains("Failed to set prov 3 as core for BBB, it is allready core!"));
  EXPECT_TRUE(m_pLogger->Contains("Failed to remove prov 5 as core for BBB, it hasnt got it!"));
  EXPECT_EQ(Cores(3), (std::vector<std::string>{"BBB"}));

  // The mirror of the additions: AAA loses province 2, and BBB loses provinces 4 and 3. BBB keeps
  // its core on 2, as no 0 is given, and 9999 removes nothing.
  Run("remove_core = this remove_core = from remove_core = 3 remove_core = 9999", inner);
  EXPECT_EQ(Cores(2), (std::vector<std::string>{"CCC", "BBB"}));
  EXPECT_TRUE(Cores(4).empty());
  EXPECT_TRUE(Cores(3).empty());
  // A scope province outside the world changes nothing.
  Run("add_core = 0", Scope("AAA", 12345));
}

TEST_F(IdentityEffectTest, ProvinceNumbersAddWithinTheirBounds)
{
  struct SCase
  {
    char const* effect;
    // A pointer to the getter lets each row choose the attribute it checks, while the loop sets
    // all five to the row's starting value.
    CFixedPoint (CProvince::*get)() const;
    float before;
    double after;
  } const cases[] = {
      {"citysize = -5000", &CProvince::GetCitySize, 3000, 0},
      {"citysize = 2000000", &CProvince::GetCitySize, 3000, 999999},
      {"base_tax = 2", &CProvince::GetBaseTax, 3, 5},
      {"base_tax = -5", &CProvince::GetBaseTax, 3, 0},
      {"revolt_risk = 1.5", &CProvince::GetBaseRevoltRisk, 1, 2.5f},
      {"change_manpower = -0.5", &CProvince::GetManpower, 2, 1.5f},
      {"native_size = -9", &CProvince::GetNativeSize, 3, 0},
  };
  for (SCase const& c : cases)
  {
    CProvince& province = Province(3);
    province.SetCitySize(CFixedPoint(c.before), false, false);
    province.SetBaseTax(CFixedPoint(c.before), false);
    province.SetBaseRevoltRisk(CFixedPoint(c.before), false);
    province.SetManpower(CFixedPoint(c.before), false);
    province.SetNativeSize(CFixedPoint(c.before), false);
    Run(c.effect, Scope("AAA", 3));
    // Compared in raw thousandths, so 2.5 is 2500 with no rounding involved. The largest row,
    // 999999, is 999999000 raw and still fits an int32_t.
    EXPECT_EQ((province.*c.get)().GetRaw(), static_cast<int32_t>(c.after * 1000)) << c.effect;
  }
  Province(3).SetNativeFerocity(2, false);
  // Ferocity counts in whole numbers: 1.9 adds 1, so 2 + 3 + 1 = 6. Hostileness stops at 0 instead
  // of going negative.
  Run("native_ferocity = 3 native_hostileness = -4 native_ferocity = 1.9", Scope("AAA", 3));
  EXPECT_EQ(Province(3).GetNativeFerocity(), 6);
  EXPECT_EQ(Province(3).GetNativeHostileness(), 0);
}

TEST_F(IdentityEffectTest, CultureGoodsBuildingsFlagsAndDiscovery)
{
  CEventScope root = Scope("BBB", 2);
  CEventScope inner = root;
  inner.SetCountry(Tag("CCC"));
  inner.SetProvince(3);
  Run("culture = this trade_goods = gold add_building = temple set_province_flag = walls clr_province_flag = gates "
      "discover = yes hre = yes",
      inner);
  CProvince& three = Province(3);
  // `this` is the root's country BBB with its tiranese culture, although the scope has been
  // switched to CCC.
  EXPECT_EQ(three.GetCulture(), Culture("tiranese"));
  EXPECT_EQ(three.GetTradeGoods(), CTradeGoodsDataBase::AccessInstance()->GetTradeGoods(CString("gold")));
  CBuilding* temple = CBuildingDataBase::AccessInstance()->GetBuilding(CString("temple"));
  EXPECT_TRUE(three.HasBuilding(temple));
  EXPECT_TRUE(three.GetFlags().IsFlagSet(CString("walls")));
  ASSERT_NE(three.GetFlags().Get(CString("gates")), nullptr);
  EXPECT_FALSE(three.GetFlags().Get(CString("gates"))->IsSet());
  EXPECT_TRUE(three.IsInEmpire());
  // The parent scope's own country, not the switched one nor an owner.
  EXPECT_TRUE(three.IsDiscoveredBy(Tag("BBB")));
  EXPECT_FALSE(three.IsDiscoveredBy(Tag("CCC")));
  // Removing the temple a second time is harmless, and the unknown goods leave gold in place.
  Run("discover = no remove_building = temple remove_building = temple hre = no culture = kelvan "
      "trade_goods = no_such_goods add_building = no_such_building",
      inner);
  EXPECT_FALSE(three.IsDiscoveredBy(Tag("BBB")));
  EXPECT_FALSE(three.HasBuilding(temple));
  EXPECT_FALSE(three.IsInEmpire());
  EXPECT_EQ(three.GetCulture(), Culture("kelvan"));
  EXPECT_EQ(three.GetTradeGoods(), CTradeGoodsDataBase::AccessInstance()->GetTradeGoods(CString("gold")));

  // A parent scope with only a province: discovery stays with nobody.
  CEventScope provinceRoot = Scope("---", 1);
  CEventScope switched = provinceRoot;
  switched.SetProvince(4);
  Run("discover = yes", switched);
  EXPECT_FALSE(Province(4).IsDiscoveredBy(Tag("AAA")));
}

TEST_F(IdentityEffectTest, ReligionConvertsTheProvinceAndHereticsDrawOnlyAmongEnabledOthers)
{
  CReligion* dawn = Religion("dawnfaith");
  CReligion* dusk = Religion("duskfaith");
  CReligion* star = Religion("starwatch");
  ASSERT_FALSE(dusk->IsEnabled());
  int const dawnBelievers = dawn->GetAmount();

  // The only other religion of the group is not enabled: it stays, nothing drawn.
  CEventScope scope = Scope("AAA", 1);
  Run("religion = heretic", scope);
  EXPECT_EQ(Province(1).GetReligion(), dawn);
  EXPECT_EQ(dawn->GetAmount(), dawnBelievers);

  Run("enable_religion = duskfaith", Scope("---"));
  EXPECT_TRUE(dusk->IsEnabled());
  CEventScope drawing = Scope("AAA", 1);
  // Executed on the test's own scope, not through Run, so that the generator's advance can be
  // checked afterwards. With duskfaith as the sole candidate, the outcome does not depend on the
  // number drawn.
  Read("religion = heretic")->Execute(drawing);
  EXPECT_EQ(Province(1).GetReligion(), dusk);
  EXPECT_EQ(dusk->GetAmount(), 1);
  EXPECT_EQ(dawn->GetAmount(), dawnBelievers - 1);
  // One draw of the scope's generator.
  CEventScope fresh = Scope("AAA", 1);
  fresh.GetRandom().GetInteger();
  // Both scopes were built alike and `fresh` has drawn once by hand. Their next numbers agree if
  // the effect drew once as well.
  EXPECT_EQ(drawing.GetRandom().GetInteger(), fresh.GetRandom().GetInteger());

  // A group of one: the religion stays.
  Province(2).SetReligion(star, false);
  // A culture unlike the owner's, so that the handover of tiranese becomes visible. It happens
  // even though the heretic pick leaves the religion as it is.
  Province(2).SetCulture(Culture("kelvan"), false);
  int const starBelievers = star->GetAmount();
  Run("religion = heretic", Scope("BBB", 2));
  EXPECT_EQ(Province(2).GetReligion(), star);
  EXPECT_EQ(star->GetAmount(), starBelievers);
  // The annexable old religion hands the province its owner's primary culture first.
  EXPECT_EQ(Province(2).GetCulture(), Culture("tiranese"));
  Province(2).SetCulture(Culture("kelvan"), false);
  // The scope's country AAA is vardic, but the culture comes from BBB, the owner of province 2.
  Run("religion = dawnfaith", Scope("AAA", 2));
  EXPECT_EQ(Province(2).GetReligion(), dawn);
  EXPECT_EQ(Province(2).GetCulture(), Culture("tiranese"));
  // Not annexable: the culture stays.
  Run("religion = starwatch religion = no_such_faith", Scope("AAA", 2));
  EXPECT_EQ(Province(2).GetReligion(), star);
  EXPECT_EQ(Province(2).GetCulture(), Culture("tiranese"));
  // A scope province outside the world converts nothing.
  Run("religion = dawnfaith", Scope("AAA", 4000));
  // With a province number outside the world the effect does not fall back on the scope's country,
  // whose religion stays the null one.
  EXPECT_EQ(Country("AAA").GetReligion(), CNullReligion::GetNullReligion());
}

TEST_F(IdentityEffectTest, UpheavalsHandTheirOperationsWhatTheyNeed)
{
  Province(3).SetManpower(CFixedPoint(1.6f), false);
  Province(4).SetManpower(CFixedPoint(0.3f), false);
  // The revolt grows with manpower: 2 x 1.6 = 3.2 is noted as 3 regiments, and in province 4 below
  // 2 x 0.3 = 0.6 still brings 1. The pirate's 7 is not passed on, and without a siege the last
  // effect makes no call.
  Run("create_revolt = 2 create_native = 3 create_pirate = 7 change_siege = 20", Scope("AAA", 3));
  Run("create_revolt = 2", Scope("AAA", 4));
  // A siege moves only a besieged province.
  std::shared_ptr<CCombat> const siege(static_cast<CCombat*>(nullptr), [](CCombat*) {});  // alive while held
  // A shared pointer built with a deleter has a control block even around null, so it counts as
  // alive. Nothing may dereference it.
  Province(4).SetSiege(siege);
  Run("change_siege = 20 change_siege = -5", Scope("AAA", 4));
  Province(4).ResetSiege();
  Run("create_revolt = 1 change_siege = 1", Scope("AAA", 999));
  EXPECT_EQ(m_Operations.m_Calls, (std::vector<std::string>{"revolt 3 3", "natives 3 3", "pirate 3 0", "revolt 4 1",
                                                            "siege 4 20", "siege 4 -5"}));
}

TEST_F(IdentityEffectTest, ColoniesComeFromTheOwnerOfTheParentScopesProvince)
{
  CEventScope root = Scope("CCC", 2);
  CEventScope colony = root;
  colony.SetCountry(Tag("AAA"));
  colony.SetProvince(5);
  // The value plays no part: 3, 0 and -2 each give exactly one colonist.
  Run("create_colony = 3 create_colony = 0 create_colony = -2", colony);
  // The colonist is sent by BBB, owner of the root's province 2, not by the root's country CCC or
  // the switched AAA. The draw count equals that of the setup, so nothing was drawn before the
  // call.
  std::string const call = "colonist BBB 5 " + std::to_string(m_nDraws);
  EXPECT_EQ(m_Operations.m_Calls, (std::vector<std::string>{call, call, call}));
  // A parent scope without a province: no colonist.
  m_Operations.m_Calls.clear();
  // Has a country but no province, and so no owner to send the colonist; AAA itself does not step
  // in.
  CEventScope countryRoot = Scope("AAA");
  CEventScope inner = countryRoot;
  inner.SetProvince(5);
  Run("create_colony = 1", inner);
  EXPECT_TRUE(m_Operations.m_Calls.empty());
}

TEST_F(IdentityEffectTest, ControlAndOwnershipPassToTheNamedCountry)
{
  State().SetEmperor(Tag("DDD"), false);
  // The root has only a province: `this` is its owner (BBB).
  CEventScope root = Scope("---", 2);
  root.SetFromCountry(Tag("CCC"));
  CEventScope inner = root;
  inner.SetCountry(Tag("AAA"));
  inner.SetProvince(3);
  Run("change_controller = this", inner);
  EXPECT_EQ(Province(3).GetController(), Tag("BBB"));
  Run("change_controller = from", inner);
  EXPECT_EQ(Province(3).GetController(), Tag("CCC"));
  Run("change_controller = AAA", inner);
  EXPECT_EQ(Province(3).GetController(), Tag("AAA"));
  // Seceding moves both owner and controller. The controller was AAA until now, so the change to
  // DDD shows it is not left behind.
  Run("secede_province = emperor", inner);
  EXPECT_EQ(Province(3).GetOwner(), Tag("DDD"));
  EXPECT_EQ(Province(3).GetController(), Tag("DDD"));
  Run("secede_province = CCC", Scope("AAA", 4));
  EXPECT_EQ(Province(4).GetOwner(), Tag("CCC"));
  // None of the transfers above drew a random number.
  EXPECT_EQ(CSystem::_nRandomCount, m_nDraws);
}

namespace
{
// Each key's text shows its named values.
char const* const ECHO_TEXTS =
    "#CODE;ENGLISH\n"
    "GAIN;+\nLOSE;-\nBECOME;joins\nNOLONGER;leaves\n"
    "SIEGE_MINOR;minor\nSIEGE_AVERAGE;average\nSIEGE_MAJOR;major\n"
    "CHANGE_SIEGE;[$SIZE$ siege in $WHERE$]\n"
    "POLICY_CHANGE;[$DIRECTION$$VALUE$ towards $SLIDER$]\n"
    "centralization_left;Estates\ncentralization_right;Crown\n"
    "PCULTURE_CHANGE;[culture $NAME$ in $WHERE$]\n"
    "RELIGION_CHANGE_PROV;[$WHERE$ to $NEW$]\n"
    "HRE_STATUS;[$WHERE$ $DIRECTION$ empire]\n"
    "PROV1;@\nvardic;Vardic\ntiranese;Tiranese\nduskfaith;Dusk\ndawnfaith;Dawn\n";

// Replaces the game's texts with short templates that echo their values, so a description shows
// which key was chosen and what was put into it.
class EffectTextsTest : public IdentityEffectTest
{
protected:
  void SetUp() override
  {
    IdentityEffectTest::SetUp();
    CBlob blob;
    std::string const table = ECHO_TEXTS;
    blob.Append(table.data(), static_cast<unsigned long>(table.size()));
    CTextDatabase::InitFromBlob(blob, 1);
  }
  void TearDown() override
  {
    CTextDatabase::SetInstance(nullptr);
    IdentityEffectTest::TearDown();
  }
  // The description with the name of the scope's province in place of every "@".
  static std::string Describe(std::string const& text, CEventScope scope)
  {
    return Read(text)->GetCompleteDesc(scope).GetStdString();
  }
  static std::string At(std::string text)
  {
    // The table names province 1 "@", so the name put in may hold the very mark being replaced.
    // The search therefore resumes behind the inserted name; starting again at the same spot could
    // loop forever.
    std::string const name = EffectProvinceName(1).GetStdString();
    for (std::size_t at = text.find('@'); at != std::string::npos; at = text.find('@', at + name.size()))
      text.replace(at, 1, name);
    return text;
  }
};
} // namespace

TEST_F(EffectTextsTest, SiegeBandsPolicyEndsCultureAndTheEmpire)
{
  CEventScope const scope = Scope("AAA", 1);
  EXPECT_EQ(Describe("change_siege = 1", scope), "");  // no siege
  // A combat alive while held, with nothing behind it: the province only asks whether it lives.
  std::shared_ptr<CCombat> siege(static_cast<CCombat*>(nullptr), [](CCombat*) {});
  Province(1).SetSiege(siege);
  struct SCase
  {
    char const* effect;
    char const* text;
  } const cases[] = {
      {"change_siege = 1", "[minor siege in @]"},
      {"change_siege = 2", "[average siege in @]"},
      {"change_siege = 3", "[major siege in @]"},
      {"change_siege = -1", "[minor siege in @]"},
      {"change_siege = 4", "[NO_TEXT_FOR_KEY SIZE siege in @]"},
      {"centralization = -2", "[+2 towards Estates]"},
      {"centralization = 3", "[+3 towards Crown]"},
      {"centralization = 0", "[+0 towards Crown]"},
      {"culture = tiranese", "[culture Tiranese in @]"},
      {"culture = this", "[culture Vardic in @]"},  // the event country's primary culture
      {"hre = no", "[@ leaves empire]"},
      {"hre = yes", "[@ joins empire]"},
  };
  // Siege bands go by size without sign, so -1 reads like 1, and 4 has no band, which lets the
  // missing-key text through. Policy shows its sign as a direction: -2 becomes +2 towards the left
  // end, and 0 counts towards the right.
  for (SCase const& c : cases)
    EXPECT_EQ(Describe(c.effect, scope), At(c.text)) << c.effect;
  // Without a country of its own the event's country is the root province's owner.
  EXPECT_EQ(Describe("culture = this", Scope("---", 1)), At("[culture Vardic in @]"));
  Province(1).ResetSiege();
}

TEST_F(EffectTextsTest, TheHereticPickDescribedIsTheReligionTheProvinceGets)
{
  auto effect = Read("religion = heretic");
  // A group whose other religion is not enabled: the current one, nothing drawn.
  CEventScope scope = Scope("AAA", 1);
  // Keeps the generator as it was before describing. If the description drew nothing, the next
  // number of both scopes is the same.
  CEventScope const before = scope;
  EXPECT_EQ(effect->GetCompleteDesc(scope).GetStdString(), At("[@ to Dawn]"));
  EXPECT_EQ(scope.GetRandom().GetInteger(), CEventScope(before).GetRandom().GetInteger());

  Run("enable_religion = duskfaith", Scope("---"));
  for (int seed : {41, 3, 77})
  {
    // Each round converts the province to duskfaith, so the next one has to start from dawnfaith
    // again.
    Province(1).SetReligion(Religion("dawnfaith"), false);
    CEventScope drawing = Scope("AAA", 1);
    drawing.SetSeed(seed);
    drawing.ResetRandom();
    std::string const text = effect->GetCompleteDesc(drawing).GetStdString();
    // Holds the generator as the description left it, before the reset below returns `drawing` to
    // its seed for the execution.
    CEventScope described = drawing;
    drawing.ResetRandom();
    effect->Execute(drawing);
    EXPECT_EQ(Province(1).GetReligion(), Religion("duskfaith"));
    EXPECT_EQ(text, At("[@ to Dusk]"));
    // Describing and executing started from the same seed; equal next numbers mean they used the
    // same draws. A description that drew differently could announce another religion than the one
    // given.
    EXPECT_EQ(drawing.GetRandom().GetInteger(), described.GetRandom().GetInteger()) << seed;
  }
}
