// The trade attachment's seat table, followed through changes of the seats, against the table
// measured whole: the same distances and, row by row, the same seats by rising distance with
// the earlier seat first among equals.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <vector>

#include "game/country/tradeseattable.h"

namespace
{
// Places on a small grid so that many distances are equal, some off the map (at distance 0 from
// every other), and two on the same pixel.
std::vector<STradePlace> Places(std::size_t count)
{
  std::vector<STradePlace> places(count);
  unsigned state = 7;
  for (std::size_t index = 0; index < count; ++index)
  {
    state = state * 1103515245u + 12345u;
    places[index].pixel = CPixel(static_cast<int>((state >> 16) % 9), static_cast<int>((state >> 8) % 5));
    places[index].onMap = index % 7 != 3;
  }
  places[11].pixel = places[5].pixel;
  places[11].onMap = places[5].onMap = true;
  return places;
}

std::vector<STradePlace const*> SeatsAt(std::vector<STradePlace> const& places, std::vector<int> const& ids)
{
  std::vector<STradePlace const*> seats;
  for (int id : ids)
    seats.push_back(&places[static_cast<std::size_t>(id)]);
  return seats;
}

void ExpectSameTable(CTradeSeatTable const& followed, std::vector<STradePlace> const& places,
                     std::vector<STradePlace const*> const& seats, int mapWidth, char const* step)
{
  CTradeSeatTable fresh;
  fresh.Measure(places, seats, mapWidth);
  ASSERT_TRUE(followed.IsFor(places.size(), seats, mapWidth)) << step;
  for (std::size_t row = 0; row < places.size(); ++row)
  {
    CFixedPoint const* distances = fresh.GetDistanceRow(row);
    std::uint16_t const* order = fresh.GetOrderRow(row);
    ASSERT_EQ(followed.GetDistanceRow(row) == nullptr, distances == nullptr) << step;
    ASSERT_EQ(followed.GetOrderRow(row) == nullptr, order == nullptr) << step;
    if (seats.empty())
    {
      EXPECT_EQ(distances, nullptr) << step;
      continue;
    }
    for (std::size_t seat = 0; seat < seats.size(); ++seat)
    {
      EXPECT_EQ(followed.GetDistanceRow(row)[seat], distances[seat]) << step << ", row " << row << ", seat " << seat;
      EXPECT_EQ(followed.GetOrderRow(row)[seat], order[seat]) << step << ", row " << row << ", rank " << seat;
    }
    // The fresh table itself: each row by rising distance, the earlier seat first among equals.
    for (std::size_t rank = 0; rank < seats.size(); ++rank)
    {
      EXPECT_EQ(distances[order[rank]],
                CTradeSeatTable::Distance(places[row], *seats[order[rank]], mapWidth)) << step;
      if (rank == 0)
        continue;
      EXPECT_TRUE(distances[order[rank - 1]] < distances[order[rank]] ||
                  (distances[order[rank - 1]] == distances[order[rank]] && order[rank - 1] < order[rank]))
          << step << ", row " << row << ", rank " << rank;
    }
  }
}
} // namespace

TEST(TradeSeatTable, AFollowedTableIsTheTableMeasuredWhole)
{
  std::vector<STradePlace> const places = Places(40);
  std::vector<STradePlace> const fewerPlaces = Places(25);
  struct SStep
  {
    char const* name;
    std::vector<int> seats;
    int mapWidth = 8;
    bool fewer = false;
  };
  SStep const steps[] = {
      {"no seat", {}},
      {"a first seat", {3}},
      {"a seat founded", {3, 5}},
      {"two founded, one on the same pixel as another", {3, 5, 11, 20}},
      {"the same seats again", {3, 5, 11, 20}},
      {"one removed within", {3, 11, 20}},
      {"the first removed", {11, 20}},
      {"a removed seat founded again at the end", {11, 20, 3}},
      {"removed and founded at once", {20, 3, 30, 31}},
      {"the seats in another order", {31, 3, 20, 30}},
      {"a seat put in within", {31, 3, 12, 20, 30}},
      {"the last removed", {31, 3, 12, 20}},
      {"every seat another", {0, 1, 2, 4, 6, 7, 8, 9, 10}},
      {"many founded at once", {0, 1, 2, 4, 6, 7, 8, 9, 10, 13, 14, 15, 16, 17, 18, 19, 21, 22}},
      {"every other removed", {0, 2, 6, 8, 10, 14, 16, 18, 22}},
      {"a narrower map", {0, 2, 6, 8, 10, 14, 16, 18, 22}, 5},
      {"fewer places", {0, 2, 6, 8, 10, 14, 16, 18, 22}, 5, true},
      {"a seat founded over fewer places", {0, 2, 6, 8, 10, 14, 16, 18, 22, 24}, 5, true},
      {"every seat removed", {}},
      {"seats again after none", {5, 11, 3}},
  };
  CTradeSeatTable table;
  for (SStep const& step : steps)
  {
    std::vector<STradePlace> const& over = step.fewer ? fewerPlaces : places;
    std::vector<STradePlace const*> const seats = SeatsAt(over, step.seats);
    table.Follow(over, seats, step.mapWidth);
    ExpectSameTable(table, over, seats, step.mapWidth, step.name);
  }
  table.Clear();
  EXPECT_FALSE(table.IsFor(places.size(), SeatsAt(places, {5, 11, 3}), 5));
  EXPECT_EQ(table.GetDistanceRow(0), nullptr);
  EXPECT_EQ(table.GetOrderRow(0), nullptr);
}

// The seats grow over a game by a centre or two a month: the table's storage follows the largest
// table it held (one copy of its cells, a few cells' step and the record of each row, and a
// row's working room), however many times it is drawn up again.
TEST(TradeSeatTable, ItsRoomStaysOneTableAsSeatsAreFoundedAndRemoved)
{
  std::vector<STradePlace> const places = Places(300);
  std::size_t const cellBytes = sizeof(CFixedPoint) + sizeof(std::uint16_t);
  CTradeSeatTable table;
  std::vector<int> ids;
  std::size_t mostSeats = 0;
  auto const follow = [&](char const* step) {
    std::vector<STradePlace const*> const seats = SeatsAt(places, ids);
    table.Follow(places, seats, 8);
    ExpectSameTable(table, places, seats, 8, step);
    mostSeats = std::max(mostSeats, seats.size());
    std::size_t const tableBytes = places.size() * mostSeats * cellBytes;
    // The seats' list, the moves and a row in working room: some bytes per seat; each row's
    // record and room to its next step of cells: some bytes per place.
    std::size_t const workingBytes = 64 * mostSeats + 128 * places.size();
    EXPECT_LE(table.GetRoomBytes(), tableBytes + workingBytes) << step << " with " << seats.size() << " seats";
  };
  for (int id = 0; id < 120; ++id)
  {
    ids.push_back(id);
    follow("founded one by one");
  }
  for (int id = 120; id < 200; id += 8)
  {
    for (int founded = id; founded < id + 8; ++founded)
      ids.push_back(founded);
    follow("founded eight at once");
  }
  ids.erase(ids.begin() + 10, ids.begin() + 20);
  ids.push_back(250);
  follow("ten removed within and one founded");
  ids.resize(40);
  follow("most seats removed");
  ids.push_back(260);
  follow("one founded after");
}
