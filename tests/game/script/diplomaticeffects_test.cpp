// Effects between countries over the state world's AAA, BBB and CCC: opinion, casus belli,
// alliances, marriages, war and the revolution's target, the operations handed what the
// released countries, inheritance and a new tag need (through a recording set), the merchant
// picks and further events with their scopes.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

#include "engine/foundation/blob.h"
#include "engine/foundation/system.h"
#include "engine/foundation/textdatabase.h"
#include "game/country/centeroftrade.h"
#include "game/country/trademanagement.h"
#include "game/diplomacy/diplomacystatus.h"
#include "game/map/province.h"
#include "game/script/diplomaticeffects.h"
#include "game/script/effect.h"
#include "game/script/effectoperations.h"
#include "game/script/eventmanager.h"
#include "tests/game/map/testmap.h"
#include "tests/game/script/conditionworld.h"

namespace
{
// Stands in for the operations the effects reach through CEffectOperations and writes each call
// down as one line of text instead of carrying it out. A test can then compare tags, arguments and
// call order in a single vector. The world stays as it was: after a recorded "inherit AAA BBB",
// BBB still owns its province 2.
class CRecordingOperations : public CEffectOperations
{
public:
  void Inherit(CCountry& heir, CCountryTag const& target) override { Note("inherit", heir.GetTag(), target); }
  // The ids keep the order of the list handed in and are not sorted, so a change in the order in
  // which an effect collects provinces shows up in the text.
  void ReleaseCountry(CCountryTag const& target, CList<int> const& provinces) override
  {
    std::string call = std::string("release ") + target.GetTag();
    for (int id : provinces)
      call += " " + std::to_string(id);
    m_Calls.push_back(call);
  }
  void ReleaseVassal(CCountry& country, CCountryTag const& vassal) override { Note("vassal", country.GetTag(), vassal); }
  void ChangeTag(CCountry& country, CCountryTag const& tag) override { Note("tag", country.GetTag(), tag); }

  std::vector<std::string> m_Calls;

private:
  // The acting country comes first and the one acted on second, as in "inherit AAA BBB" for heir
  // and target.
  void Note(char const* what, CCountryTag const& one, CCountryTag const& two)
  {
    m_Calls.push_back(std::string(what) + " " + one.GetTag() + " " + two.GetTag());
  }
};

//   map:  .2.      AAA owns 1 and 3, BBB owns 2
//         314
//         .5.
class DiplomaticEffectTest : public ::testing::Test
{
protected:
  DiplomaticEffectTest() : m_Map({".2.", "314", ".5."}, "012345", 5)
  {
    // The members are built before this body runs, so the world and its map are there to take
    // owners. Only owners are set; a test that needs controllers sets them itself.
    Province(1).SetOwner(Tag("AAA"), State().GetDate(), false);
    Province(3).SetOwner(Tag("AAA"), State().GetDate(), false);
    Province(2).SetOwner(Tag("BBB"), State().GetDate(), false);
    CEffectOperations::Install(&m_Operations);
  }
  ~DiplomaticEffectTest() override
  {
    // This body runs before the members are destroyed, so the installed pointer is withdrawn while
    // m_Operations still exists. The event manager and the seed source outlive the fixture too,
    // and events read by one test would otherwise reach the next.
    CEffectOperations::Install(nullptr);
    CEventManager::UninitialiseInstance();
    CEventManager::SetOptionSeedSource(nullptr);
  }

  static CCurrentGameState& State() { return CConditionWorld::State(); }
  static CProvince& Province(int id) { return *State().GetProvince(id); }
  static CCountryTag Tag(char const* letters) { return CConditionWorld::Tag(letters); }
  static CDiplomacyStatus& Status(char const* owner, char const* target)
  {
    return *CConditionWorld::Country(owner)->GetRelation(Tag(target));
  }
  // Reads the text as the body of a root effect, which the added "}" closes. The scope comes by
  // value, so a caller can hand the same one to several runs.
  static void Run(std::string const& text, CEventScope scope)
  {
    auto effect = std::make_unique<CEffect>();
    CConditionWorld::ReadObject(*effect, text + " }");
    effect->Execute(scope);
  }

  // Members are built in this order and destroyed in reverse, so the world is there before the map
  // and the recording set and outlasts both.
  CConditionWorld m_World;
  CTestMap m_Map;
  CRecordingOperations m_Operations;
};
} // namespace

TEST_F(DiplomaticEffectTest, RelationSetsBothOpinionsFromTheTargets)
{
  // The two opinions start apart so that the result tells which one was the base. From BBB's 180,
  // adding 50 gives 230, cut to 200; from AAA's -30 it would give 20.
  Status("BBB", "AAA").SetValue(CFixedPoint(180));
  Status("AAA", "BBB").SetValue(CFixedPoint(-30));
  Run("relation = { who = BBB value = 50 }", CConditionWorld::Scope("AAA"));
  EXPECT_EQ(Status("BBB", "AAA").GetValue(), CFixedPoint(200));
  EXPECT_EQ(Status("AAA", "BBB").GetValue(), CFixedPoint(200));
  // Without a value the scope country's opinion copies the target's.
  Status("CCC", "AAA").SetValue(CFixedPoint(-12));
  Run("relation = { who = CCC }", CConditionWorld::Scope("AAA"));
  EXPECT_EQ(Status("AAA", "CCC").GetValue(), CFixedPoint(-12));
  EXPECT_EQ(Status("CCC", "AAA").GetValue(), CFixedPoint(-12));
  // `this` reads the outermost scope: inside a switch to BBB it is AAA.
  Run("BBB = { relation = { who = this value = -25.4 } }", CConditionWorld::Scope("AAA"));
  // Raw numbers count thousandths, so 25400 is 25.4 and the expected opinion is 174.6. The
  // fraction of the script's value must survive.
  EXPECT_EQ(Status("BBB", "AAA").GetValue(), CFixedPoint(200) - CFixedPoint::FromRaw(25400));
}

TEST_F(DiplomaticEffectTest, TreatiesClaimsAndTheRevolutionTarget)
{
  CEventScope const aaa = CConditionWorld::Scope("AAA");
  Run("casus_belli = AAA", aaa);
  EXPECT_FALSE(Status("AAA", "AAA").HasCasusBelli());
  // The two effects point in opposite directions: casus_belli gives the scope's country a claim on
  // BBB, while add_casus_belli gives CCC one on AAA. The check that AAA has none on CCC catches an
  // effect that sets both sides.
  Run("casus_belli = BBB add_casus_belli = CCC", aaa);
  EXPECT_TRUE(Status("AAA", "BBB").HasCasusBelli());
  EXPECT_TRUE(Status("CCC", "AAA").HasCasusBelli());
  EXPECT_FALSE(Status("AAA", "CCC").HasCasusBelli());
  // No answer is asked.
  Run("create_alliance = BBB", aaa);
  EXPECT_TRUE(Status("AAA", "BBB").HasAlliance());
  // A declaration through an event costs no stability.
  CFixedPoint const stability = CConditionWorld::Country("AAA")->GetStability();
  // AAA holds no casus belli against CCC here, as checked above, and its stability must still be
  // the same after the declaration.
  Run("war = CCC", aaa);
  EXPECT_EQ(CConditionWorld::Country("AAA")->GetStability(), stability);
  Run("set_revolution_target = this", CConditionWorld::Scope("---", 2));  // the province's owner
  EXPECT_EQ(State().GetRevolutionTarget(), Tag("BBB"));
}

TEST_F(DiplomaticEffectTest, TheOperationsGetTheResolvedCountries)
{
  // Both calls are only recorded, so AAA keeps its tag and land and can serve as the scope country
  // for the runs below.
  Run("inherit = BBB change_tag = CCC", CConditionWorld::Scope("AAA"));
  // BBB's cores AAA owns, in core order; none owned releases nothing.
  CConditionWorld::Country("BBB")->GetCoreProvinces().Append(3);
  // The cores stand in the order 3, 2, 1. AAA owns 3 and 1 while 2 is BBB's own, which gives
  // "release BBB 3 1". They go straight into the country's list and not through the province's
  // AddAsCore, so the test empties that list itself at the end.
  CConditionWorld::Country("BBB")->GetCoreProvinces().Append(2);
  CConditionWorld::Country("BBB")->GetCoreProvinces().Append(1);
  Run("release = BBB release = CCC", CConditionWorld::Scope("AAA"));
  // No possible vassal: an unknown tag reads as random, which finds none and draws nothing.
  CEventScope scope = CConditionWorld::Scope("AAA");
  CEventScope const before = scope;
  Run("release_vassal = ZZZ release_vassal = BBB", scope);
  EXPECT_EQ(scope.GetRandom().GetInteger(), CEventScope(before).GetRandom().GetInteger());
  // The whole list is compared, so absent calls count as well: no "release CCC", since CCC has no
  // cores, and no "vassal" line.
  EXPECT_EQ(m_Operations.m_Calls, (std::vector<std::string>{"inherit AAA BBB", "tag AAA CCC", "release BBB 3 1"}));
  CConditionWorld::Country("BBB")->GetCoreProvinces().RemoveAll();
}

TEST_F(DiplomaticEffectTest, MerchantsOfTheCentreInTheScopesProvince)
{
  State().GetTradeManagement().AddCenter(&Province(2), false);
  CCenterOfTrade* center = Province(2).GetCenterOfTrade();
  ASSERT_NE(center, nullptr);
  auto record = [&](char const* letters) { return center->AccessMerchant(Tag(letters)); };
  ASSERT_NE(record("AAA"), nullptr);
  record("AAA")->SetLevel(2);
  record("BBB")->SetLevel(1);
  // Only the parent target's and the from-country's merchants: random picks no one.
  CEventScope scope = CConditionWorld::Scope("AAA", 2);
  scope.SetFromCountry(Tag("BBB"));
  Run("send_merchant = random remove_merchant = random", scope);
  EXPECT_EQ(record("AAA")->GetNumberEnroute() + record("BBB")->GetNumberEnroute(), 0);
  EXPECT_EQ(record("AAA")->GetLevel(), 2);
  // Here `this` is AAA and `from` is BBB. BBB's one merchant goes with the first removal, 1 to 0,
  // and the second finds none, so the level stays at 0 instead of turning to -1.
  Run("send_merchant = this remove_merchant = from remove_merchant = from", scope);
  EXPECT_EQ(record("AAA")->GetNumberEnroute(), 1);
  EXPECT_EQ(record("BBB")->GetLevel(), 0);  // never below none
  // CCC placed: random takes it.
  record("CCC")->SetLevel(1);
  // CCC is now the one candidate besides the two excluded countries, so the result is certain
  // whatever is drawn.
  Run("remove_merchant = random", scope);
  EXPECT_EQ(record("CCC")->GetLevel(), 0);
  State().GetTradeManagement().RemoveCenter(&Province(2), false);
}

TEST_F(DiplomaticEffectTest, FurtherEventsFireOnTheirOwnScope)
{
  // The process id in the name keeps test processes running side by side from writing to the same
  // file.
  std::filesystem::path const file =
      std::filesystem::temp_directory_path() / ("further_" + std::to_string(::getpid()) + ".txt");
  // The stream is a temporary, destroyed at the end of this statement. That flushes and closes the
  // file before the event manager reads it.
  std::ofstream(file) << "country_event = { id = 21 title = \"T\" desc = \"D\" option = { } }\n"
                         "province_event = { id = 22 title = \"T\" desc = \"D\" option = { } }\n";
  CEventManager::AccessInstance()->ReadEventFile(CString(file.string().c_str()));
  std::filesystem::remove(file);
  // A constant seed makes each run alike. The fixture's destructor takes the source out again.
  CEventManager::SetOptionSeedSource([] { return 1U; });
  // A province event's scope (no country) switching to BBB fires 21 for BBB; 99 is no event.
  CEventScope province = CConditionWorld::Scope("---", 1);
  Run("BBB = { country_event = 21 country_event = 99 } province_event = 22", province);
  auto const& firings = CEventManager::AccessInstance()->GetFirings();
  // Three events are asked for but two are recorded, as 99 is unknown. This must be an ASSERT
  // because the lines below index the vector.
  ASSERT_EQ(firings.size(), 2U);
  EXPECT_EQ(firings[0].event, 21);
  EXPECT_EQ(firings[0].country, Tag("BBB"));
  EXPECT_EQ(firings[1].event, 22);
  EXPECT_EQ(firings[1].province, 1);
}

TEST_F(DiplomaticEffectTest, NoCountryOwnCountryAndProvincesOutsideTheWorldHarmNothing)
{
  int const draws = CSystem::_nRandomCount;
  // Twelve scopes in all: no country or one of two, each with no province (0), one on the map (1)
  // and two ids outside it (-5 and 99).
  for (char const* letters : {"---", "AAA", "BBB"})
    for (int province : {0, 1, -5, 99})
      Run("casus_belli = this add_casus_belli = from relation = { who = ZZZ value = 500 } war = this "
          "create_alliance = this create_marriage = from create_alliance = ZZZ set_revolution_target = ZZZ "
          "inherit = this release = from release_vassal = random send_merchant = random remove_merchant = this "
          "country_event = 1 province_event = -4",
          CConditionWorld::Scope(letters, province));
  // The random picks above find no candidates, and an empty choice must not use up a draw.
  EXPECT_EQ(CSystem::_nRandomCount, draws);
  // No treaty with itself or with no country.
  EXPECT_FALSE(Status("AAA", "AAA").HasAlliance());
  EXPECT_FALSE(Status("BBB", "BBB").HasAlliance());
  EXPECT_FALSE(Status("AAA", "---").HasAlliance());
}

TEST_F(DiplomaticEffectTest, DescriptionsNameTheTargetsTheExecutionTakes)
{
  // Each text is a bracketed mark around its variables, so a description shows which key was used
  // and which country went into which variable.
  std::string const table =
      "#CODE;ENGLISH\nNONE;nobody\n"
      "GAIN_CB;[cb $WHO$]\nREV_GAIN_CB;[$ACTIVE$ cb on $PASSIVE$]\nRELATION_CHANGE;[$PASSIVE$-$ACTIVE$ $MUCH$]\n"
      "WAR_EFFECT;[war $WHO$]\nALLIANCE_EFFECT;[ally $WHO$]\nSETREVOLUTIONTARGET_EFFECT;[revolution $WHO$]\n"
      "RELEASE_VASSAL_EFFECT;[vassal $TARGET$]\nSEND_MERCHANT_EFFECT;[$WHO$ to $WHERE$]\n"
      "SPAWN_EVENT;[then $WHICH$]\nT21;Title of $COUNTRY$\n";
  CBlob blob;
  blob.Append(table.data(), static_cast<unsigned long>(table.size()));
  CTextDatabase::InitFromBlob(blob, 1);
  // The table has no entries for the countries, so the expected texts ask GetName as well instead
  // of spelling out a name.
  auto name = [](char const* letters) { return Tag(letters).GetName().GetStdString(); };
  auto describe = [](std::string const& text, CEventScope scope) {
    auto effect = std::make_unique<CEffect>();
    CConditionWorld::ReadObject(*effect, text + " }");
    return effect->GetCompleteDesc(scope).GetStdString();
  };
  int const draws = CSystem::_nRandomCount;
  CEventScope const aaa = CConditionWorld::Scope("AAA");
  struct SCase
  {
    std::string text;
    std::string desc;
  } const cases[] = {
      {"casus_belli = BBB add_casus_belli = CCC", "[cb " + name("BBB") + "][" + name("CCC") + " cb on " + name("AAA") + "]"},
      {"relation = { who = BBB value = -25.4 } relation = { who = BBB value = 10 }",
       "[" + name("BBB") + "-" + name("AAA") + " -25][" + name("BBB") + "-" + name("AAA") + " 10]"},
      {"war = CCC create_alliance = BBB", "[war " + name("CCC") + "][ally " + name("BBB") + "]"},
      {"set_revolution_target = XXX set_revolution_target = BBB", "[revolution nobody][revolution " + name("BBB") + "]"},
      {"release_vassal = random release_vassal = BBB", "[vassal " + name("BBB") + "]"},  // no possible vassal
      {"send_merchant = random remove_merchant = from", ""},  // no centre, no from-country
  };
  // Describing does not execute, so the cases can share one scope in any order. The relation's
  // value is written whole, -25.4 as -25, although execution applies the fraction.
  for (SCase const& c : cases)
    EXPECT_EQ(describe(c.text, aaa), c.desc) << c.text;

  // An event's title as its window writes it for the running scope; an unknown id binds nothing.
  std::filesystem::path const file =
      std::filesystem::temp_directory_path() / ("spawn_" + std::to_string(::getpid()) + ".txt");
  std::ofstream(file) << "country_event = { id = 21 title = \"T21\" desc = \"D\" option = { } }\n";
  CEventManager::AccessInstance()->ReadEventFile(CString(file.string().c_str()));
  std::filesystem::remove(file);
  EXPECT_EQ(describe("country_event = 21", aaa), "[then Title of " + name("AAA") + "]");
  // Asked after the known event, so a title left bound from that one would show up in this text.
  std::string const unknown = describe("country_event = 1234", aaa);
  EXPECT_EQ(unknown.find("[then "), 0U);
  EXPECT_EQ(unknown.find("Title"), std::string::npos) << unknown;
  EXPECT_EQ(CSystem::_nRandomCount, draws);
  // The text table is shared by the whole process, so it is taken out before other tests run.
  CTextDatabase::SetInstance(nullptr);
}

TEST_F(DiplomaticEffectTest, APossibleVassalIsReleasedWithItsCoresButTheCapital)
{
  // CCC holds no land, its capital is AAA's 1 and it has cores on 1 and 3: AAA may release it.
  CEffectOperations::Install(nullptr);
  CCountry& aaa = *CConditionWorld::Country("AAA");
  CCountry& ccc = *CConditionWorld::Country("CCC");
  // Province 1 is the capital of both countries and a core of CCC, which makes it the one core
  // that must not change hands. Province 3 is the ordinary case.
  aaa.SetCapital(1);
  ccc.SetCapital(1);
  Province(1).SetController(Tag("AAA"), State().GetDate(), false);
  Province(3).SetController(Tag("AAA"), State().GetDate(), false);
  Province(1).AddAsCore(Tag("CCC"), false);
  Province(3).AddAsCore(Tag("CCC"), false);
  // Exactly one candidate makes the random release below predictable. With none, the run would do
  // nothing and the later checks would fail with no hint of the cause.
  ASSERT_EQ(aaa.GetPossibleVassals().GetSize(), 1);
  CFixedPoint const badboy = aaa.GetBadboy();
  Run("release_vassal = ZZZ", CConditionWorld::Scope("AAA"));  // random: the only one
  EXPECT_EQ(Province(3).GetOwner(), Tag("CCC"));
  EXPECT_EQ(Province(1).GetOwner(), Tag("AAA"));  // the capital stays
  EXPECT_EQ(aaa.GetBadboy(), badboy - CFixedPoint(1));  // no religion that may be annexed
  EXPECT_NE(Status("AAA", "CCC").GetDependency(), nullptr);
  EXPECT_EQ(Status("AAA", "CCC").GetValue(), CFixedPoint(200));
  EXPECT_EQ(Status("CCC", "AAA").GetValue(), CFixedPoint(200));
  // No longer landless: nothing more to release.
  Run("release_vassal = CCC", CConditionWorld::Scope("AAA"));
  // A second release would lower the value once more, so an unchanged number shows that nothing
  // happened.
  EXPECT_EQ(aaa.GetBadboy(), badboy - CFixedPoint(1));
  Province(1).RemoveAsCore(Tag("CCC"), false);
  Province(3).RemoveAsCore(Tag("CCC"), false);
  CEffectOperations::Install(&m_Operations);
}
