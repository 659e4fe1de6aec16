// Colonists and missionaries on a row of six land provinces and a sea: chance, cost and reach of
// a colonist, the colony's arrival by the draws it makes, the natives' and rebels' risings, the
// two orders with what a peer may send, the walk over long paths, the colonist that passes to
// another country and the saved colonist.
#include "ruleworld.h"

#include "engine/foundation/random.h"
#include "engine/foundation/system.h"
#include "engine/foundation/writer.h"
#include "game/country/centeroftrade.h"
#include "game/country/construction.h"
#include "game/country/trademanagement.h"
#include "game/diplomacy/diplomacystatus.h"
#include "game/map/ownerarea.h"
#include "game/map/provincetemplate.h"
#include "game/rules/culture.h"
#include "game/rules/religion.h"
#include "game/script/effectoperations.h"
#include "game/state/colonyorders.h"
#include "tests/engine/foundation/scriptfixture.h"
#include "tests/game/map/testmap.h"

namespace
{
class CRisings : public CEffectOperations
{
public:
  void CreateNativeUprising(CProvince& province, int strength) override
  {
    m_Calls.push_back("natives " + std::to_string(province.GetID()) + " " + std::to_string(strength));
  }
  void CreateRevolt(CProvince& province, int regiments) override
  {
    m_Calls.push_back("revolt " + std::to_string(province.GetID()) + " " + std::to_string(regiments));
  }
  std::vector<std::string> m_Calls;
};

// A generator state whose next draws satisfy the test, found by stepping the generator.
template <class Wanted>
uint32_t SeedFor(Wanted wanted)
{
  for (uint32_t seed = 1; seed < 10000000; ++seed)
  {
    uint32_t const first = CRandom::Step(seed);
    uint32_t const second = CRandom::Step(first);
    if (wanted(static_cast<int>((first >> 16) & 0x7FFF), static_cast<int>((second >> 16) & 0x7FFF)))
      return seed;
  }
  return 0;
}

int Draws()
{
  return CSystem::_nRandomCount;
}

class ColonistTest : public RuleWorldTest
{
protected:
  void SetUp() override
  {
    // Provinces 1 to 6 in a row of land, 7 the sea along it.
    m_pMap = std::make_unique<CTestMap>(std::vector<std::string>{"123456", "777777"}, "01234567", 7);
    RuleWorldTest::SetUp();
    CEffectOperations::Install(&m_Risings);
    for (int id = 1; id < PROVINCES; ++id)
    {
      Province(id).SetName(CString(("P" + std::to_string(id)).c_str()));
      Province(id).SetDiscoveredBy(Tag("AAA"), true);
      Province(id).SetReligion(Religion("dawnfaith"), false);
      Province(id).SetCulture(Culture("vardic"), false);
    }
    CCountry& country = Country("AAA");
    country.SetReligion(Religion("dawnfaith"), false);
    country.SetPrimaryCulture(Culture("vardic"), false);
    Own(1, "AAA");
    Province(1).SetCitySize(CFixedPoint(5000), false, false);
    country.SetCapital(1);
    // The capital's owner area: the capital alone, without a port.
    ASSERT_NE(Province(1).GetOwnerArea(), nullptr);
    ASSERT_EQ(Province(1).GetOwnerArea()->GetSize(), 1);
    country.ChangeTreasury(CFixedPoint(1000));
    country.AddEnvoy(ENVOY_COLONIST, CFixedPoint(2));
    country.AddEnvoy(ENVOY_MISSIONARY, CFixedPoint(2));
    State().SetPlayer(Tag("AAA"));
    State().SetController(Tag("AAA"), CCurrentGameState::CONTROLLER_LOCAL);
  }

  void TearDown() override
  {
    for (int id = 0; id < PROVINCES; ++id)
      Province(id).DeleteConstructions();
    CEffectOperations::Install(nullptr);
    State().SetPlayer(CCountryTag());
    RuleWorldTest::TearDown();
    m_pMap.reset();
  }

  static CProvince& Province(int id) { return *State().GetProvince(id); }
  static CReligion* Religion(char const* name) { return CReligionDataBase::AccessInstance()->GetReligion(CString(name)); }
  static CCulture* Culture(char const* name) { return CCultureDataBase::AccessInstance()->GetCulture(CString(name)); }

  static void Own(int id, char const* tag)
  {
    Province(id).SetOwner(Tag(tag), State().GetDate(), false);
    Province(id).SetController(Tag(tag), State().GetDate(), false);
  }

  // A colonist of the country arriving today in the province, drawing after the seed.
  CColonyConstruction* Arrive(char const* tag, int id, uint32_t seed, bool autoWin = false)
  {
    auto* colonist = new CColonyConstruction();
    colonist->SetCountry(Tag(tag));
    if (autoWin)
      colonist->SetAutoWin();
    colonist->SetFrom(&Province(1));
    colonist->SetDates(State().GetDate(), State().GetDate());
    Province(id).AddConstruction(colonist);
    CRandom::_Random = seed;
    m_nDraws = Draws();
    colonist->OnFinish();
    Province(id).RemoveConstruction(colonist);
    delete colonist;
    return nullptr;
  }

  static CFixedPoint Relation(char const* a, char const* b) { return Country(a).GetRelation(Tag(b))->GetValue(); }

  std::unique_ptr<CTestMap> m_pMap;
  CRisings m_Risings;
  int m_nDraws = 0;
};

TEST_F(ColonistTest, ChanceAndCostFollowFaithCultureDistanceAndTheGameOption)
{
  CCountry const& country = Country("AAA");
  // Same religion, culture and group: 0.35 + 0.15.
  EXPECT_EQ(country.GetColonistChance(&Province(3)), CFixedPoint(0.5f));
  Province(3).SetCulture(Culture("kelvan"), false);
  EXPECT_EQ(country.GetColonistChance(&Province(3)), CFixedPoint(0.45f));
  Province(3).SetCulture(Culture("tiranese"), false);
  Province(3).SetReligion(Religion("starwatch"), false);
  EXPECT_EQ(country.GetColonistChance(&Province(3)), CFixedPoint(0.35f));

  // The capital's area has no port: nothing outside it is reachable, and that counts 3.
  EXPECT_EQ(country.GetEffectiveDistanceFromCapital(&Province(3)), CFixedPoint(2000));
  EXPECT_EQ(country.GetColonistCost(&Province(3)), CFixedPoint(150));
  EXPECT_EQ(country.GetColonistTime(&Province(3)), 1201);
  EXPECT_EQ(country.GetMissionaryTime(&Province(3)), 720 + 4000);
  EXPECT_FALSE(country.IsInRange(&Province(3), CFixedPoint(1)));
  // Within the area the straight distance counts, below the unit here: factor 1.
  Province(1).GetOwnerArea()->AddProvince(&Province(3));
  Province(3).SetOwnerArea(Province(1).GetOwnerArea());
  EXPECT_EQ(country.GetColonistCost(&Province(3)), CFixedPoint(50));
  EXPECT_EQ(country.GetColonistTime(&Province(3)), 1);

  CArray<int> options;
  for (int value : {0, 0, 0, 1, 0, 1})
    options.Add(value);
  State().GetGamePlaySettings().SetValues(options);
  EXPECT_EQ(country.GetColonistCost(&Province(3)), CFixedPoint());
  EXPECT_EQ(country.GetMissionaryCost(&Province(3)), CFixedPoint());
}

TEST_F(ColonistTest, AnInlandProvinceNeedsANeighbouringCityAndTheReasonsSayWhy)
{
  CCountry& country = Country("AAA");
  // No province has a sea zone for a port: only the neighbour of a city of ours qualifies.
  EXPECT_TRUE(country.IsPotentialColonistDestination(&Province(2)));
  EXPECT_FALSE(country.IsPotentialColonistDestination(&Province(3)));
  EXPECT_EQ(country.GetNoColonistReason(&Province(3)), CString("NOPORTOTHERCONTINENT"));
  EXPECT_FALSE(country.IsPotentialColonistDestination(&Province(7)));
  Own(4, "BBB");
  EXPECT_EQ(country.GetNoColonistReason(&Province(4)), CString("NOTOWN"));
  Province(2).SetDiscoveredBy(Tag("AAA"), false);
  // The reasons know neither discovery nor the capital's area: no port city has it in range.
  EXPECT_FALSE(country.CanPlaceColonist(&Province(2)));
  EXPECT_EQ(country.GetNoColonistReason(&Province(2)), CString("TOFARAWAYTOCOLONISE"));
  Province(2).SetDiscoveredBy(Tag("AAA"), true);
  EXPECT_TRUE(country.CanPlaceColonist(&Province(2)));
  country.UseEnvoy(ENVOY_COLONIST);
  country.UseEnvoy(ENVOY_COLONIST);
  EXPECT_FALSE(country.CanPlaceColonist(&Province(2)));
  EXPECT_EQ(country.GetNoColonistReason(&Province(2)), CString("NOCOLONISTS"));
}

TEST_F(ColonistTest, ASuccessfulColonistSettlesTakesTheLandAndAngersEveryNeighbour)
{
  Own(3, "BBB");
  Own(5, "BBB");
  Province(4).SetBaseTax(CFixedPoint(4), false);
  Province(4).SetCulture(Culture("tiranese"), false);
  Province(4).SetReligion(Religion("starwatch"), false);
  CFixedPoint const prestige = Country("AAA").GetPrestige();
  // Chance 0.35 here: a draw of 0 mod 100 succeeds.
  Arrive("AAA", 4, SeedFor([](int first, int) { return first % 100 == 0; }));
  EXPECT_EQ(Draws() - m_nDraws, 1);
  EXPECT_EQ(Province(4).GetOwner(), Tag("AAA"));
  EXPECT_EQ(Province(4).GetCitySize(), CFixedPoint(100));
  EXPECT_EQ(Province(4).GetCulture(), Culture("vardic"));
  EXPECT_EQ(Province(4).GetReligion(), Religion("dawnfaith"));
  EXPECT_EQ(Country("AAA").GetPrestige() - prestige, CFixedPoint(0.04f));
  EXPECT_EQ(Relation("AAA", "BBB"), CFixedPoint(-2));
  EXPECT_EQ(m_Idler.m_Messages, std::vector<std::string>{"COLSUCCESS AAA"});

  // Into its own colony: settlers only.
  CFixedPoint const before = Country("AAA").GetPrestige();
  Arrive("AAA", 4, SeedFor([](int first, int) { return first % 100 == 0; }));
  EXPECT_EQ(Province(4).GetCitySize(), CFixedPoint(200));
  EXPECT_EQ(Country("AAA").GetPrestige(), before);

  // An auto-win colonist still draws, succeeds and tells nobody.
  m_Idler.m_Messages.clear();
  Arrive("AAA", 6, SeedFor([](int first, int) { return first % 100 == 99; }), true);
  EXPECT_EQ(Draws() - m_nDraws, 1);
  EXPECT_EQ(Province(6).GetOwner(), Tag("AAA"));
  EXPECT_TRUE(m_Idler.m_Messages.empty());
}

TEST_F(ColonistTest, ANewColonyJoinsTheCentreOfTradeThatSuitsIt)
{
  Own(3, "BBB");
  State().GetTradeManagement().AddCenter(&Province(3), false);
  CCenterOfTrade* centre = Province(3).GetCenterOfTrade();
  ASSERT_NE(centre, nullptr);
  ASSERT_NE(Province(4).GetCenterOfTrade(), centre);
  Arrive("AAA", 4, SeedFor([](int first, int) { return first % 100 == 0; }));
  ASSERT_EQ(Province(4).GetOwner(), Tag("AAA"));
  EXPECT_EQ(Province(4).GetCenterOfTrade(), centre);
  EXPECT_TRUE(centre->GetProvinces().Contains(&Province(4)));
}

TEST_F(ColonistTest, AFailedColonistTestsTheNativesOnlyWhereUnitsOrAnOwnerAre)
{
  Province(4).SetNativeSize(CFixedPoint(5), false);
  Province(4).SetNativeHostileness(5, false);
  // Fails (99 is never below 50); then 3 mod 20 is below a hostility of 5, mod 200 it is not.
  uint32_t const fails = SeedFor([](int first, int second) { return first % 100 == 99 && second % 20 == 3 && second % 200 >= 5; });
  Arrive("AAA", 4, fails);
  EXPECT_EQ(Draws() - m_nDraws, 1);
  EXPECT_TRUE(m_Risings.m_Calls.empty());
  EXPECT_EQ(m_Idler.m_Messages, std::vector<std::string>{"COLFAIL AAA"});

  // Its own colony: the natives are tested, a human's ten times as often as a computer's.
  Own(4, "AAA");
  Province(4).SetCitySize(CFixedPoint(100), false, false);
  Arrive("AAA", 4, fails);
  EXPECT_EQ(Draws() - m_nDraws, 2);
  EXPECT_EQ(m_Risings.m_Calls, std::vector<std::string>{"natives 4 1"});
  State().SetController(Tag("AAA"), CCurrentGameState::CONTROLLER_AI);
  Arrive("AAA", 4, fails);
  EXPECT_EQ(Draws() - m_nDraws, 2);
  EXPECT_EQ(m_Risings.m_Calls.size(), 1u);
}

TEST_F(ColonistTest, MissionariesConvertOrRaiseRebelsByBaseTax)
{
  CCountry& country = Country("AAA");
  Province(1).SetReligion(Religion("starwatch"), false);
  Province(1).SetCulture(Culture("tiranese"), false);
  // No modifiers: chance 0.01; a cost modifier below -1 is held at 0.
  EXPECT_EQ(country.GetMissionaryChance(&Province(1)), CFixedPoint(0.01f));
  EXPECT_EQ(country.GetMissionaryCost(&Province(1)), CFixedPoint(100));
  EXPECT_TRUE(country.CanPlaceMissionary(&Province(1)));

  struct SCase
  {
    char const* religion;
    int tax;
    int draw;             // the draw mod 100
    char const* culture;  // afterwards
    char const* religionAfter;
    char const* rising;   // empty for none
  } const cases[] = {
      {"starwatch", 2, 0, "vardic", "dawnfaith", ""},      // annex flag: culture too
      {"duskfaith", 2, 0, "tiranese", "dawnfaith", ""},    // no annex flag: culture kept
      {"duskfaith", 2, 1, "tiranese", "duskfaith", "revolt 1 1"},
      {"duskfaith", 6, 1, "tiranese", "duskfaith", "revolt 1 3"},
  };
  for (SCase const& c : cases)
  {
    SCOPED_TRACE(std::string(c.religion) + " " + std::to_string(c.tax) + " " + std::to_string(c.draw));
    m_Risings.m_Calls.clear();
    Province(1).SetReligion(Religion(c.religion), false);
    Province(1).SetCulture(Culture("tiranese"), false);
    Province(1).SetBaseTax(CFixedPoint(c.tax), false);
    CMissionaryConstruction missionary;
    missionary.SetCountry(Tag("AAA"));
    missionary.SetLocation(&Province(1));
    int const wanted = c.draw;
    CRandom::_Random = SeedFor([wanted](int first, int) { return first % 100 == wanted; });
    int const draws = Draws();
    missionary.OnFinish();
    EXPECT_EQ(Draws() - draws, 1);
    EXPECT_EQ(Province(1).GetCulture(), Culture(c.culture));
    EXPECT_EQ(Province(1).GetReligion(), Religion(c.religionAfter));
    EXPECT_EQ(m_Risings.m_Calls, *c.rising ? std::vector<std::string>{c.rising} : std::vector<std::string>{});
  }

  // Converted meanwhile: the draw is made, nothing else.
  m_Idler.m_Messages.clear();
  Province(1).SetReligion(Religion("dawnfaith"), false);
  CMissionaryConstruction late;
  late.SetCountry(Tag("AAA"));
  late.SetLocation(&Province(1));
  int const draws = Draws();
  late.OnFinish();
  EXPECT_EQ(Draws() - draws, 1);
  EXPECT_TRUE(m_Idler.m_Messages.empty());
}

TEST_F(ColonistTest, TheOrdersRecheckWhatTheirSendersTestAndPay)
{
  CCountry& country = Country("AAA");
  CSendColonistCommand outside(Tag("AAA"), nullptr);
  SScriptInput text("country = AAA location = 99");
  outside.Read(*text.TextReader());
  EXPECT_FALSE(outside.IsValid());
  EXPECT_FALSE(CSendColonistCommand(Tag("AAA"), &Province(3)).IsValid());  // out of reach

  CSendColonistCommand colonist(Tag("AAA"), &Province(2));
  ASSERT_TRUE(colonist.IsValid());
  colonist.Execute();
  EXPECT_EQ(country.GetTreasury(), CFixedPoint(850));  // 50 x 3: out of the capital's area
  EXPECT_EQ(country.GetAmountOfEnvoys(ENVOY_COLONIST), CFixedPoint(1));
  ASSERT_EQ(country.GetCurrentColonists().GetSize(), 1);
  EXPECT_EQ(country.GetCurrentColonists().GetHeadData()->GetLocation(), &Province(2));
  EXPECT_FALSE(colonist.IsValid());  // a colonist under way
  country.UseEnvoy(ENVOY_COLONIST);
  Province(2).DeleteConstructions();
  EXPECT_TRUE(country.GetCurrentColonists().IsEmpty());
  EXPECT_FALSE(colonist.IsValid());  // no colonist left

  // A missionary only where the country holds a city of another faith.
  Province(1).SetReligion(Religion("duskfaith"), false);
  Own(5, "BBB");
  Province(5).SetCitySize(CFixedPoint(2000), false, false);
  Province(5).SetReligion(Religion("duskfaith"), false);
  EXPECT_FALSE(CSendMissionaryCommand(Tag("AAA"), &Province(5)).IsValid());
  country.ChangeTreasury(CFixedPoint(100) - country.GetTreasury());
  CSendMissionaryCommand missionary(Tag("AAA"), &Province(1));
  ASSERT_TRUE(missionary.IsValid());
  missionary.Execute();
  EXPECT_EQ(country.GetTreasury(), CFixedPoint());
  EXPECT_EQ(country.GetAmountOfEnvoys(ENVOY_MISSIONARY), CFixedPoint(1));
  ASSERT_EQ(Province(1).GetConstructions().GetSize(), 1);
  EXPECT_EQ(Province(1).GetConstructions().GetHeadData()->GetFinishedDate().GetTotalDays() -
                State().GetDate().GetTotalDays(),
            720);
  EXPECT_FALSE(missionary.IsValid());
}

TEST_F(ColonistTest, AColonistPassingToAnotherCountryMovesListsAndIsSavedWithItsSource)
{
  auto* colonist = new CColonyConstruction();
  colonist->SetCountry(Tag("AAA"));
  colonist->SetFrom(&Province(1));
  CQRVDate finish = State().GetDate();
  finish += 30LL * CQRVDate::nMySecondsInDay;
  colonist->SetDates(State().GetDate(), finish);
  Province(2).AddConstruction(colonist);
  ASSERT_EQ(Country("AAA").GetCurrentColonists().GetSize(), 1);
  Province(2).HandConstructionsTo(Tag("BBB"));
  EXPECT_TRUE(Country("AAA").GetCurrentColonists().IsEmpty());
  ASSERT_EQ(Country("BBB").GetCurrentColonists().GetSize(), 1);

  std::string const saved = WriteWith(false, [&](CWriter& writer) { writer.WriteTopLevelList(Province(2)); }, -1);
  EXPECT_NE(saved.find("from=1"), std::string::npos) << saved;
  Province(2).DeleteConstructions();
  EXPECT_TRUE(Country("BBB").GetCurrentColonists().IsEmpty());
  SScriptInput input(saved);
  Province(2).Read(*input.TextReader());
  ASSERT_EQ(Province(2).GetConstructions().GetSize(), 1);
  auto const* read = static_cast<CColonyConstruction const*>(Province(2).GetConstructions().GetHeadData());
  EXPECT_EQ(read->GetFrom(), &Province(1));
  EXPECT_EQ(read->GetCountry(), Tag("BBB"));
  EXPECT_EQ(Country("BBB").GetCurrentColonists().GetSize(), 1);
  EXPECT_EQ(WriteWith(false, [&](CWriter& writer) { writer.WriteTopLevelList(Province(2)); }, -1), saved);
}

TEST_F(ColonistTest, TheRangeStopsAtTheFirstNearPortAndAnswersAsTheNearestOfAll)
{
  // AAA's ports are 2, beside the capital, and 4, an area of its own: each reaches what the other
  // cannot. Each province is asked at factors from nothing to beyond the unreachable distance, as
  // the ports become cities, are blockaded and are lost, against the nearest open port city.
  CCountry& country = Country("AAA");
  for (int id : {2, 4})
    Own(id, "AAA");
  for (int id : {2, 4})
    Province(id).SetPortFor(7);
  auto nearest = [&](CProvince const* province) {
    CFixedPoint best(99999);
    for (int id : country.GetOwnedProvinces())
    {
      CProvince const* base = State().GetProvince(id);
      if (base->IsCity() && base->HasPort() && !base->IsBlockaded())
        best = std::min(best, country.GetEffectiveDistance(base, province));
    }
    return best;
  };
  int inRange = 0;
  int outOfRange = 0;
  auto compare = [&](char const* step) {
    for (CFixedPoint factor : {CFixedPoint(), CFixedPoint::FromRaw(1), CFixedPoint(1), CFixedPoint(20), CFixedPoint(100000)})
      for (int id = 1; id < PROVINCES; ++id)
      {
        bool const expected = nearest(&Province(id)) <= country.GetColonialRange() * factor;
        EXPECT_EQ(country.IsInRange(&Province(id), factor), expected) << step << ", province " << id << ", factor "
                                                                      << factor.GetRaw();
        (expected ? inRange : outOfRange) += 1;
      }
  };
  compare("no port city");
  for (int id : {2, 4})
    Province(id).SetCitySize(CFixedPoint(CProvince::CITY_SIZE), false, false);
  compare("two port cities");
  Province(2).SetBlockaded(true);
  compare("2 blockaded");
  Province(4).SetBlockaded(true);
  compare("both blockaded");
  Province(2).SetBlockaded(false);
  Own(2, "BBB");
  compare("2 lost");
  Province(4).SetBlockaded(false);
  compare("4 open again");
  EXPECT_GT(inRange, 0);
  EXPECT_GT(outOfRange, 0);
}

TEST(ColonistWalk, StepsEquallyAndStandsAtTheEndOfPathsLongerThanAHundred)
{
  struct SCase
  {
    int percent, entries, segment;
    float fraction;
  } const cases[] = {
      {30, 4, 1, 0.2f}, {0, 4, 0, 0.0f}, {99, 4, 3, 0.96f}, {50, 150, 149, 1.0f}, {50, 250, 249, 1.0f}, {50, 1, 0, 0.0f},
  };
  for (SCase const& c : cases)
  {
    SColonistWalk const walk = WalkAt(c.percent, c.entries, 0, 0.0f);
    EXPECT_EQ(walk.segment, c.segment) << c.percent << " " << c.entries;
    EXPECT_FLOAT_EQ(walk.fraction, c.fraction) << c.percent << " " << c.entries;
  }
  // Never back within a segment.
  EXPECT_FLOAT_EQ(WalkAt(26, 4, 1, 0.5f).fraction, 0.5f);
}
} // namespace
