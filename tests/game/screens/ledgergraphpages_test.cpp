// The graph pages' axis labels and curves over series the test writes: the grid by fours, the
// time and value labels, the zero spans widened, and a country without a series left out.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/foundation/color.h"
#include "engine/gui/graphledgerdata.h"
#include "game/screens/ledgergraphpages.h"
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
