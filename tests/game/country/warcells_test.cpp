// The search for wars in a relation row, read in blocks of words, against a plain walk cell by
// cell, over rows around the block's length and wars at a block's edges.
#include <cstring>
#include <vector>

#include <gtest/gtest.h>

#include "game/country/warcells.h"

namespace
{
int PlainNext(std::vector<SRelationCell> const& cells, int index, int end)
{
  while (index < end && !cells[static_cast<size_t>(index)].Holds(SRelationCell::WAR))
    ++index;
  return index;
}

// A row whose cells hold everything but a war, with every byte of a cell set first (the spare
// byte included), then wars at the given indices.
std::vector<SRelationCell> Row(int length, std::vector<int> const& wars)
{
  std::vector<SRelationCell> cells(static_cast<size_t>(length));
  if (length > 0)
    std::memset(static_cast<void*>(cells.data()), 0xff, cells.size() * sizeof(SRelationCell));
  for (size_t i = 0; i < cells.size(); ++i)
  {
    cells[i].value = CFixedPoint::FromRaw(static_cast<int32_t>(i) * -7919);
    cells[i].holdings = static_cast<uint16_t>(0xffff & ~SRelationCell::WAR);
    cells[i].changed = true;
  }
  for (int war : wars)
    cells[static_cast<size_t>(war)].holdings |= SRelationCell::WAR;
  return cells;
}
} // namespace

TEST(WarCells, EveryStartFindsTheFirstWarAsTheWalkCellByCell)
{
  struct SCase
  {
    int length;
    std::vector<int> wars;
  };
  std::vector<SCase> const cases = {
      {0, {}},           {1, {}},           {1, {0}},          {15, {14}},        {16, {}},
      {16, {0}},         {16, {15}},        {17, {16}},        {31, {15, 16}},    {32, {31}},
      {33, {32}},        {48, {17, 47}},    {200, {}},         {200, {199}},      {200, {0, 63, 64, 130}},
      {205, {191, 192}}, {205, {204}},      {64, {1, 2, 3, 4}},
  };
  for (SCase const& c : cases)
  {
    std::vector<SRelationCell> const cells = Row(c.length, c.wars);
    for (int start = 0; start <= c.length; ++start)
      for (int end : {c.length, c.length / 2})
      {
        if (start > end)
          continue;
        EXPECT_EQ(WarCells::Next(cells.data(), start, end), PlainNext(cells, start, end))
            << "row of " << c.length << ", from " << start << " to " << end;
      }
  }
}
