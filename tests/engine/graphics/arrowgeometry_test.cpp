// The movement arrow's geometry without a device: the ribbon sampled on the spline through a
// leg, the skipped leading spans, the fill steps and the transparent start, the lift over the
// ground, the shortened last leg and the head.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/graphics/arrowgeometry.h"

namespace
{
using namespace ArrowGeometry;

CList<CVector3<float>> Leg(std::initializer_list<CVector3<float>> points)
{
  CList<CVector3<float>> leg;
  for (CVector3<float> const& p : points)
    leg.Append(p);
  return leg;
}

// A leg of n points one unit apart along +z from the origin.
CList<CVector3<float>> Straight(int n)
{
  CList<CVector3<float>> leg;
  for (int i = 0; i < n; ++i)
    leg.Append(CVector3<float>(0.0f, 0.0f, static_cast<float>(i)));
  return leg;
}

struct SRibbon
{
  CArray<CVector3<float>> positions;
  CArray<CVector2<float>> coordinates;
};

SRibbon Build(CList<CVector3<float>> const& leg, int firstSpan, float width = 0.5f,
              HeightFunction height = [](float, float) { return 0.0f; }, CVector3<float> origin = {})
{
  SRibbon ribbon;
  CalculateSegmentCubicSpline(leg, origin, height, ribbon.positions, ribbon.coordinates, width, 4.0f, firstSpan);
  return ribbon;
}
}  // namespace

TEST(ArrowGeometry, EachSpanAppendsFivePairsAndLeadingSpansCanBeSkipped)
{
  struct
  {
    int points, firstSpan, vertices;
  } const cases[] = {{3, 0, 20}, {2, 0, 10}, {1, 0, 0}, {0, 0, 0}, {4, 1, 30}, {4, 2, 20}, {4, 3, 10}, {4, 9, 0}};
  for (auto const& c : cases)
  {
    SRibbon ribbon = Build(Straight(c.points), c.firstSpan);
    EXPECT_EQ(ribbon.positions.GetSize(), c.vertices) << c.points << " points, first span " << c.firstSpan;
    EXPECT_EQ(ribbon.coordinates.GetSize(), c.vertices);
  }
  // Spans after the first begin with the previous pair again; the first appended pair is new
  // even when span 0 was skipped, since nothing was there to repeat.
  SRibbon whole = Build(Straight(3), 0);
  EXPECT_EQ(whole.positions[10], whole.positions[8]);
  EXPECT_EQ(whole.positions[11], whole.positions[9]);
  SRibbon skipped = Build(Straight(4), 2);
  EXPECT_FLOAT_EQ(skipped.positions[0].z, 1.0f);  // span 1 starts at the second point
  EXPECT_NE(skipped.positions[2], skipped.positions[0]);
  EXPECT_EQ(skipped.positions[10], skipped.positions[8]);
}

TEST(ArrowGeometry, AStraightLegAlongZHasUOneOnTheMinusXEdgeAtTheLiftOverFlatGround)
{
  SRibbon ribbon = Build(Straight(3), 0, 0.5f);
  for (int i = 0; i < ribbon.positions.GetSize(); ++i)
  {
    CVector3<float> const& p = ribbon.positions[i];
    EXPECT_FLOAT_EQ(p.y, 0.6f) << i;
    EXPECT_NEAR(p.x, i % 2 == 0 ? -0.25f : 0.25f, 1e-6f) << i;
    EXPECT_EQ(ribbon.coordinates[i].x, i % 2 == 0 ? 1.0f : 0.0f) << i;
    EXPECT_EQ(ribbon.coordinates[i].y, 0.5f);
  }
  // The spline passes through the points: the first and last samples lie on them.
  EXPECT_NEAR(ribbon.positions[0].z, 0.0f, 1e-6f);
  EXPECT_NEAR(ribbon.positions[19].z, 2.0f, 1e-6f);
}

TEST(ArrowGeometry, TheRibbonStandsAboveTheHigherEdgeRelativeToTheOrigin)
{
  // The ground rises towards +x; the origin moves the leg but not the heights asked.
  std::vector<std::pair<float, float>> asked;
  HeightFunction slope = [&asked](float x, float z) {
    asked.emplace_back(x, z);
    return x;
  };
  CVector3<float> const origin(10.0f, 0.0f, 20.0f);
  SRibbon ribbon = Build(Leg({{10, 0, 20}, {10, 0, 21}}), 0, 2.0f, slope, origin);
  ASSERT_EQ(ribbon.positions.GetSize(), 10);
  ASSERT_EQ(asked.size(), 10u);
  EXPECT_FLOAT_EQ(asked[0].first, 9.0f);   // +side (-x) edge first
  EXPECT_FLOAT_EQ(asked[1].first, 11.0f);  // then the -side edge
  EXPECT_FLOAT_EQ(asked[0].second, 20.0f);
  for (int i = 0; i < ribbon.positions.GetSize(); ++i)
  {
    EXPECT_FLOAT_EQ(ribbon.positions[i].y, 11.6f) << i;
    EXPECT_NEAR(ribbon.positions[i].x, i % 2 == 0 ? -1.0f : 1.0f, 1e-6f);
  }
  // Heights are still asked for skipped spans.
  asked.clear();
  SRibbon none = Build(Leg({{10, 0, 20}, {10, 0, 21}}), 5, 2.0f, slope, origin);
  EXPECT_EQ(none.positions.GetSize(), 0);
  EXPECT_EQ(asked.size(), 10u);
}

TEST(ArrowGeometry, PointsAtOneGroundPositionKeepTheSideBeforeAndGiveNoNaN)
{
  SRibbon ribbon = Build(Leg({{0, 0, 0}, {0, 0, 1}, {0, 5, 1}, {0, 0, 1}, {0, 0, 2}}), 0);
  ASSERT_EQ(ribbon.positions.GetSize(), 40);
  for (int i = 0; i < ribbon.positions.GetSize(); ++i)
  {
    EXPECT_TRUE(std::isfinite(ribbon.positions[i].x) && std::isfinite(ribbon.positions[i].z)) << i;
    EXPECT_NEAR(std::fabs(ribbon.positions[i].x), 0.25f, 1e-5f) << i;
  }
  SRibbon still = Build(Leg({{3, 0, 3}, {3, 0, 3}}), 0);
  for (int i = 0; i < still.positions.GetSize(); ++i)
    EXPECT_TRUE(std::isfinite(still.positions[i].x)) << i;
}

TEST(ArrowGeometry, StepColoursPairVerticesAndHideTheFirstPartsStart)
{
  int steps = 0;
  CArray<int> first = StepColours(20, true, steps);
  EXPECT_EQ(steps, 10);
  CArray<int> later = StepColours(20, false, steps);
  for (int i = 0; i < 20; ++i)
  {
    unsigned int const f = static_cast<unsigned int>(first[i]), l = static_cast<unsigned int>(later[i]);
    EXPECT_EQ(f >> 24, i < 12 ? 0u : 255u) << i;
    EXPECT_EQ(l >> 24, 255u) << i;
    EXPECT_EQ(f & 0xFFu, static_cast<unsigned int>(i / 2)) << i;
    EXPECT_EQ(f & 0xFFu, l & 0xFFu);
  }
  // From 512 vertices on, a step spans more pairs so the steps stay within a byte.
  CArray<int> many = StepColours(1024, false, steps);
  EXPECT_EQ(steps, 1 + 1022 / 6);
  EXPECT_EQ(many[7] & 0xFF, 1);
  EXPECT_EQ(many[8] & 0xFF, 2);
}

TEST(ArrowGeometry, TheLastLegLosesItsLastPointOnlyWhenItHasThree)
{
  CList<CVector3<float>> leg = Leg({{0, 0, 0}, {0, 0, 10}, {0, 0, 20}, {0, 0, 30}});
  ShortenLastLeg(leg);
  ASSERT_EQ(leg.GetSize(), 3);
  EXPECT_FLOAT_EQ((*leg.GetIteratorAt(1)).z, 13.0f);  // 0.3 x 20 + 0.7 x 10
  EXPECT_FLOAT_EQ(leg.GetTailData().z, 20.0f);
  for (int n : {2, 1, 0})
  {
    CList<CVector3<float>> shorter = Straight(n);
    ShortenLastLeg(shorter);
    EXPECT_EQ(shorter.GetSize(), n);
  }
}

TEST(ArrowGeometry, TheHeadPointsTwoWidthsAheadFromHalfAUnitInsideTheMinusSideEdge)
{
  // The end of a ribbon of width 0.5 along +z: +side vertex at x -0.25, -side at +0.25.
  CArray<CVector3<float>> vertices;
  CArray<CArray<CVector2<float>>> coordinates;
  ASSERT_TRUE(Head(CVector3<float>(-0.25f, 0.6f, 2.0f), CVector3<float>(0.25f, 0.6f, 2.0f), 0.5f, vertices, coordinates));
  ASSERT_EQ(vertices.GetSize(), 6);
  CVector3<float> const base(-0.25f, 0.6f, 2.0f);
  EXPECT_EQ(vertices[0], base);
  EXPECT_EQ(vertices[4], base);
  EXPECT_EQ(vertices[2], CVector3<float>(-0.25f, 0.6f, 3.0f));
  EXPECT_EQ(vertices[5], vertices[2]);
  EXPECT_EQ(vertices[1], CVector3<float>(-0.75f, 0.6f, 2.0f));
  EXPECT_EQ(vertices[3], CVector3<float>(0.75f, 0.6f, 2.0f));
  for (int i = 0; i < 6; ++i)
  {
    EXPECT_FLOAT_EQ(vertices[i].y, 0.6f);
    EXPECT_EQ(coordinates[i].GetSize(), 2);
  }
  EXPECT_EQ(coordinates[2][0], CVector2<float>(0.85f, 1.0f));
  EXPECT_EQ(coordinates[3][0], CVector2<float>(0.15f, 0.0f));
  CArray<CVector3<float>> none;
  EXPECT_FALSE(Head(base, base, 0.5f, none, coordinates));
  EXPECT_EQ(none.GetSize(), 0);
}
