// The graph pages' axis labels and curves over series the test writes: the grid by fours, the
// time and value labels, the zero spans widened, and a country without a series left out. Then
// the four key sets over the sample world as the test moves its provinces, discoveries,
// relations and wars.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/foundation/color.h"
#include "game/country/country.h"
#include "game/country/countrydatabase.h"
#include "game/diplomacy/diplomacystatus.h"
#include "game/diplomacy/war.h"
#include "game/map/province.h"
#include "game/state/gamestate.h"
#include "tools/headless/headlessgame.h"
#include "engine/gui/graphledgerdata.h"
#include "game/screens/ledgergraphpages.h"
#include "game/screens/statisticsledger.h"
#include "game/state/graphstatistics.h"

namespace
{
std::vector<std::string> Texts(CArray<CString> const& names)
{
  std::vector<std::string> texts;
  for (CString const& name : names)
    texts.push_back(name.GetStdString());
  return texts;
}

// One curve of the values from the first year on, labelled.
CGraphLedgerData Graph(std::vector<int> const& values, int firstYear)
{
  CGraphStatistics series;
  for (size_t i = 0; i < values.size(); ++i)
    series.AddDataByKey(CString("VAR"), values[i], firstYear + static_cast<int>(i));
  CGraphLedgerData data(640, 400);
  FillLedgerGraph(data, series, {{CString("VAR"), CString("Vardemark")}}, {CColor(1, 1, 1, 1)});
  return data;
}

TEST(LedgerGraph, LabelsFollowTheGridByFours)
{
  struct
  {
    std::vector<int> values;
    int firstYear;
    int gridMin, gridMax;
    std::vector<std::string> time, value;
  } const cases[] = {
      {{17, 17, 17, 17, 17, 17, 17, 17}, 1453, 16, 20, {"1455", "1457", "1459", "1461"}, {"20", "15", "10", "5"}},
      {{5, 10, 15, 20, 25, 30, 35, 39}, 1453, 4, 40, {"1455", "1457", "1459", "1461"}, {"40", "30", "20", "10"}},
      {{50, 12}, 1453, 12, 52, {"1454", "1455", "1456", "1457"}, {"52", "39", "26", "13"}},
      // One year only: the time labels from a span of 4.
      {{9}, 1501, 8, 12, {"1502", "1503", "1504", "1505"}, {"12", "9", "6", "3"}},
      // All zeros: the value labels from a top of 4.
      {{0, 0, 0}, 1500, 0, 0, {"1501", "1502", "1503", "1504"}, {"4", "3", "2", "1"}},
  };
  for (auto const& c : cases)
  {
    CGraphLedgerData const data = Graph(c.values, c.firstYear);
    EXPECT_EQ(data.GetGridMinY(), c.gridMin) << c.values.front();
    EXPECT_EQ(data.GetGridMaxY(), c.gridMax) << c.values.front();
    EXPECT_EQ(Texts(data.GetVerticalNames()), c.time) << c.values.front();
    EXPECT_EQ(Texts(data.GetHorizontalNames()), c.value) << c.values.front();
  }
  EXPECT_EQ(LedgerGraphNumber(50.0f * 0.75f), "37.5");
  EXPECT_EQ(LedgerGraphNumber(50.0f * 0.25f), "12.5");
  EXPECT_EQ(LedgerGraphNumber(100.0f * 0.75f), "75");
}

TEST(LedgerGraph, CurvesComeFromTheSeriesOfTheirKeysInTheColourOfTheirPlace)
{
  CGraphStatistics series;
  for (int year = 1453; year <= 1460; ++year)
  {
    series.AddDataByKey(CString("VAR"), 5 * (year - 1452) - (year == 1460 ? 1 : 0), year);
    series.AddDataByKey(CString("OSS"), 8, year);
    series.AddDataByKey(CString("KEL"), 28, year);
  }
  std::vector<CColor> const palette = {CColor(1, 1, 1, 1), CColor(1, 0, 0, 1), CColor(1, 1, 0, 1)};
  CGraphLedgerData data(640, 400);
  // "NEW" has no series of its own: no curve; KEL keeps the colour of its place.
  FillLedgerGraph(data, series,
                  {{CString("VAR"), CString("Vardemark")}, {CString("NEW"), CString("Newland")},
                   {CString("KEL"), CString("Kelmark")}, {CString("OSS"), CString("Ossmeria")}},
                  {palette[0], palette[1], palette[2], CColor(0, 1, 1, 1)});
  ASSERT_EQ(data.GetCurves().GetSize(), 3);
  EXPECT_EQ(data.GetCurves()[0].GetName(), CString("Vardemark"));
  EXPECT_EQ(data.GetCurves()[1].GetName(), CString("Kelmark"));
  float r = 0, g = 0, b = 0, a = 0;
  data.GetCurves()[1].GetColour().Get(r, g, b, a);
  EXPECT_EQ(std::vector<float>({r, g, b}), std::vector<float>({1, 1, 0}));
  // VAR's income 5 ... 39 in 1453-1460 on a 640 x 400 area.
  std::vector<std::pair<int, int>> points;
  for (CPoint<int> const& p : data.GetCurves()[0].GetScreenPoints())
    points.emplace_back(p.x, p.y);
  EXPECT_EQ(points, (std::vector<std::pair<int, int>>{
                        {0, 388}, {80, 333}, {160, 277}, {240, 222}, {320, 166}, {400, 111}, {480, 55}, {560, 11}}));
  EXPECT_EQ(data.GetCurves()[2].GetScreenPoints()[0].y, 355);
  EXPECT_EQ(data.GetCurves()[1].GetScreenPoints()[0].y, 133);
}
}  // namespace

// ---- the key sets over the sample world, whose provinces, discoveries, relations and wars the
// tests move. At the start Vardemark (VAR) owns 1 and 6, Ossmeria 2, Kelvar 3, Tirenza 4 and
// Solmarine 5; VAR is allied to Ossmeria and married into Kelvar.
namespace
{
class LedgerKeySets : public ::testing::Test
{
protected:
  void SetUp() override
  {
    SHeadlessOptions options;
    options.idleOpponents = true;
    options.dataFolder = PROJECT_SOURCE_DIR "/data";
    options.startDate = "1500.1.1";
    m_pGame = std::make_unique<CHeadlessGame>(options);
    ASSERT_TRUE(m_pGame->Start()) << m_pGame->Error();
    State().SetPlayer(Tag("VAR"));
    ASSERT_TRUE(CProvince::s_bTI) << "capitals are known only where discovered";
  }
  void TearDown() override { m_pGame.reset(); }

  static CCurrentGameState& State() { return CCurrentGameState::AccessInstance(); }
  static CCountryTag Tag(char const* letters) { return CCountryDataBase::AccessInstance()->GetTag(letters); }
  static CCountry& Country(char const* letters) { return *Tag(letters).GetCountry(); }
  // The provinces to the country, its capital the first of them; every country's borders are
  // counted again, as the daily refresh does.
  static void Give(char const* letters, std::vector<int> const& provinces)
  {
    for (int id : provinces)
    {
      State().GetProvince(id)->SetOwner(Tag(letters), State().GetDate(), false);
      State().GetProvince(id)->SetController(Tag(letters), State().GetDate(), false);
    }
    Country(letters).SetCapital(provinces.front());
    for (int i = 0; i < State().GetMaxNumberOfCountries(); ++i)
      if (CCountry* country = State().GetCountryAt(i))
        country->RefreshKnowledge();
  }
  static void Discover(int id, bool known) { State().GetProvince(id)->SetDiscoveredBy(Tag("VAR"), known); }
  static std::vector<std::string> Keys(int set)
  {
    std::vector<std::string> tags;
    for (SLedgerGraphKey const& key : LedgerGraphKeys(set))
    {
      tags.push_back(key.first.GetStdString());
      EXPECT_EQ(key.second, Tag(key.first.GetCharPtr()).GetName()) << "the curve takes the country's name";
    }
    return tags;
  }
  static CWar* StartWar(char const* attacker, char const* defender)
  {
    CWar* war = new CWar();
    war->SetName("War");
    State().GetCurrentWars().Append(war);
    war->AddAttacker(Tag(attacker), false, false);
    war->AddDefender(Tag(defender), false, false);
    Country(attacker).UpdateWarStatus();
    Country(defender).UpdateWarStatus();
    return war;
  }

  std::unique_ptr<CHeadlessGame> m_pGame;
};

using Tags = std::vector<std::string>;

TEST_F(LedgerKeySets, NeighboursFollowTheBordersInListOrder)
{
  // Province 1 borders 2, 6 and 7; 2 borders 3, 4 and 7; 6 borders 5 and 8.
  struct
  {
    char const* owner;
    std::vector<int> provinces;
    Tags keys;
  } const steps[] = {
      {nullptr, {}, {"VAR", "OSS", "SOL"}},
      // A country of no border so far comes in at its place in the list, before Ossmeria.
      {"PAP", {7}, {"VAR", "PAP", "OSS", "SOL"}},
      {"KEL", {8}, {"VAR", "PAP", "OSS", "KEL", "SOL"}},
      // Solmarine's only province to Tirenza: Solmarine goes, Tirenza borders 6.
      {"TIR", {5}, {"VAR", "PAP", "OSS", "KEL", "TIR"}},
      // Ossmeria's to the player: Ossmeria goes; the borders of 2 are the player's own.
      {"VAR", {2}, {"VAR", "PAP", "KEL", "TIR"}},
  };
  for (auto const& step : steps)
  {
    if (step.owner != nullptr)
      Give(step.owner, step.provinces);
    EXPECT_EQ(Keys(LEDGER_GRAPH_NEIGHBOURS), step.keys) << (step.owner != nullptr ? step.owner : "start");
  }
}

TEST_F(LedgerKeySets, TheLargestWithADiscoveredCapitalComeFirstAndTheLaterOfEqualSize)
{
  // At the start the player has not discovered Kelvar's capital 3 nor Solmarine's 5.
  EXPECT_EQ(Keys(LEDGER_GRAPH_LARGEST), (Tags{"VAR", "TIR", "OSS"}));
  Discover(3, true);
  Discover(5, true);
  EXPECT_EQ(Keys(LEDGER_GRAPH_LARGEST), (Tags{"VAR", "SOL", "TIR", "KEL", "OSS"})) << "one province each";
  Give("KEL", {3, 7, 8});
  Give("TIR", {4, 9});
  EXPECT_EQ(Keys(LEDGER_GRAPH_LARGEST), (Tags{"VAR", "KEL", "TIR", "SOL", "OSS"})) << "the player not among them";
  // Tirenza's capital unknown: gone, however large.
  Discover(4, false);
  EXPECT_EQ(Keys(LEDGER_GRAPH_LARGEST), (Tags{"VAR", "KEL", "SOL", "OSS"}));
}

TEST_F(LedgerKeySets, FriendsAndEnemiesAreTheLandedCountriesOfTheirRelations)
{
  CCountry& player = Country("VAR");
  EXPECT_EQ(Keys(LEDGER_GRAPH_FRIENDS), (Tags{"VAR", "OSS", "KEL"})) << "the alliance and the royal marriage";
  player.GetRelation(Tag("TIR"))->SetMilitaryAccess(true);
  EXPECT_EQ(Keys(LEDGER_GRAPH_FRIENDS), (Tags{"VAR", "OSS", "KEL", "TIR"}));
  // A friend without land draws no curve.
  Give("OSS", {3});
  EXPECT_EQ(Keys(LEDGER_GRAPH_FRIENDS), (Tags{"VAR", "OSS", "TIR"}));

  EXPECT_EQ(Keys(LEDGER_GRAPH_ENEMIES), (Tags{"VAR"})) << "no war: the player alone";
  StartWar("VAR", "SOL");
  StartWar("PAP", "VAR");
  EXPECT_EQ(Keys(LEDGER_GRAPH_ENEMIES), (Tags{"VAR", "SOL"})) << "the landless enemy left out";
  Give("PAP", {9});
  EXPECT_EQ(Keys(LEDGER_GRAPH_ENEMIES), (Tags{"VAR", "PAP", "SOL"}));
  EXPECT_EQ(Keys(LEDGER_GRAPH_FRIENDS), (Tags{"VAR", "OSS", "TIR"})) << "a war is no friendship";
}
}  // namespace
