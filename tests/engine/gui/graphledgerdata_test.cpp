// Ledger graphs as plain data: the bounds over every curve, the grid they widen to, and the
// points scaled into the drawing area with y growing downward.
#include <gtest/gtest.h>

#include <vector>

#include "engine/gui/graphledgerdata.h"

namespace
{
CGraphLedgerCurve Curve(std::vector<CPoint<int>> const& points, char const* name = "curve")
{
  CArray<CPoint<int>> data;
  for (CPoint<int> const& p : points)
    data.Add(p);
  return CGraphLedgerCurve(data, CColor(1, 0, 0, 1), name);
}
}  // namespace

TEST(GraphLedgerData, BoundsWidenToTheGridAndPointsScaleIntoTheArea)
{
  CGraphLedgerData graph(400, 300);
  graph.AddCurve(Curve({{1, -3}, {4, 13}}, "first"));
  graph.AddCurve(Curve({{10, 0}, {2, 5}}, "second"));
  EXPECT_EQ(graph.GetMinX(), 1);
  EXPECT_EQ(graph.GetMaxX(), 10);
  EXPECT_EQ(graph.GetMinY(), -3);
  EXPECT_EQ(graph.GetMaxY(), 13);
  graph.AddCurve(Curve({{1, -4}, {13, 16}}, "corners"));  // the grid's own corners
  graph.AdjustData();
  EXPECT_EQ(graph.GetGridMinY(), -4);
  EXPECT_EQ(graph.GetGridMaxY(), 16);
  EXPECT_EQ(graph.GetGridMinX(), 1);
  EXPECT_EQ(graph.GetGridMaxX(), 13);
  CArray<CPoint<int>> const& corners = graph.GetCurves()[2].GetScreenPoints();
  ASSERT_EQ(corners.GetSize(), 2);
  EXPECT_EQ(corners[0], CPoint<int>(0, 300));
  EXPECT_EQ(corners[1], CPoint<int>(400, 0));
  // (4, 13): x 3/12 of 400, y 300 - 17/20 of 300 = 45 (floats, cut toward zero).
  EXPECT_EQ(graph.GetCurves()[0].GetScreenPoints()[1], CPoint<int>(100, 45));
  EXPECT_EQ(graph.GetCurves()[1].GetName(), CString("second"));
  // A second adjustment appends the screen points again.
  graph.AdjustData();
  EXPECT_EQ(graph.GetCurves()[2].GetScreenPoints().GetSize(), 4);
}

TEST(GraphLedgerData, GridBoundsAreMultiplesOfFourAroundTheData)
{
  struct SCase
  {
    int minY, maxY, minX, maxX;
    int gridMinY, gridMaxY, gridMaxX;
  } const cases[] = {
    {6, 6, 0, 4, 4, 8, 4},   {7, 7, 0, 5, 4, 8, 8},  {8, 8, 2, 2, 8, 8, 2},
    {-1, 1, -5, -3, -4, 4, -1}, {-8, -5, 10, 11, -8, -4, 14},
  };
  for (SCase const& c : cases)
  {
    CGraphLedgerData graph(100, 100);
    graph.AddCurve(Curve({{c.minX, c.minY}, {c.maxX, c.maxY}}));
    graph.AdjustData();
    EXPECT_EQ(graph.GetGridMinY(), c.gridMinY) << c.minY;
    EXPECT_EQ(graph.GetGridMaxY(), c.gridMaxY) << c.maxY;
    EXPECT_EQ(graph.GetGridMinX(), c.minX);
    EXPECT_EQ(graph.GetGridMaxX(), c.gridMaxX) << c.minX << " to " << c.maxX;
  }
}

TEST(GraphLedgerData, EmptyCurvesAndEmptyRangesStayHarmless)
{
  CGraphLedgerData graph(200, 100);
  graph.AddCurve(Curve({}));  // no points: the bounds wait for the first points
  graph.AddCurve(Curve({{5, 8}}));
  EXPECT_EQ(graph.GetMinX(), 5);
  EXPECT_EQ(graph.GetMinY(), 8);
  graph.AdjustData();
  // One point: an empty x range and an empty y range put it at the low edges.
  EXPECT_EQ(graph.GetGridMaxX(), 5);
  ASSERT_EQ(graph.GetCurves()[1].GetScreenPoints().GetSize(), 1);
  EXPECT_EQ(graph.GetCurves()[1].GetScreenPoints()[0], CPoint<int>(0, 100));
  EXPECT_TRUE(graph.GetCurves()[0].GetScreenPoints().IsEmpty());
  graph.AddHorizontalNames("1500");
  graph.AddVerticalNames("0");
  graph.AddVerticalNames("10");
  EXPECT_EQ(graph.GetHorizontalNames().GetSize(), 1);
  EXPECT_EQ(graph.GetVerticalNames()[1], CString("10"));
}
