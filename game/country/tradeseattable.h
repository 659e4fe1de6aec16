#pragma once
// The trade attachment's table of every kept place's distance to each seat, and of each place's
// seats by rising distance (the earlier seat first among equals). Row r holds place r's
// distances to the seats in their order and the seats' positions sorted by those distances.
//
// The seats change by a centre or two a month, mostly founded at the end of the list or removed
// from within it, so the table follows such a change by moving the kept columns and measuring
// only the new ones; any other change is measured whole.

#include "engine/foundation/fixedpoint.h"
#include "game/map/pixel.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

// A province's place for measuring distances: its mean pixel, when the map has its shape.
struct STradePlace
{
  CPixel pixel{0, 0};
  bool onMap = false;
};

class CTradeSeatTable
{
public:
  // Between two places, as the map measures: a province without a shape lies at distance 0 from
  // every other.
  static CFixedPoint Distance(STradePlace const& place, STradePlace const& seat, int mapWidth);

  // The table for the seats' places (each one of the places) over every place. Seats kept from
  // the last table keep their measured columns and their order in each row.
  void Follow(std::span<STradePlace const> places, std::span<STradePlace const* const> seats, int mapWidth);
  // The same table measured whole, without reading the kept one.
  void Measure(std::span<STradePlace const> places, std::span<STradePlace const* const> seats, int mapWidth);
  void Clear();

  // Whether the table was drawn up for exactly these seats over that many places and that width.
  bool IsFor(std::size_t places, std::span<STradePlace const* const> seats, int mapWidth) const;
  // By place index times the seats' number plus the seat's position; null when empty.
  CFixedPoint const* GetDistances() const { return m_Distances.empty() ? nullptr : m_Distances.data(); }
  // Laid out as the distances; null when empty or when the seats are too many to number in
  // 16 bits.
  std::uint16_t const* GetOrder() const { return m_Order.empty() ? nullptr : m_Order.data(); }

private:
  // Each kept seat's new position by its old one (-1 where taken out); returns the number of
  // leading new seats that were kept, the rest to be measured.
  std::size_t MatchKeptSeats(std::span<STradePlace const* const> seats, std::vector<std::ptrdiff_t>& moved) const;
  // Draws up the table with the first `kept` seats' columns and orders taken from the kept one.
  void Draw(std::span<STradePlace const> places, std::span<STradePlace const* const> seats, int mapWidth,
            std::size_t kept, std::vector<std::ptrdiff_t> const& moved);
  // Sorts the measured seats of a row (from `kept` on) into the kept ones, already sorted.
  void SortRow(std::uint16_t* order, std::size_t kept, std::size_t count, CFixedPoint const* distances);

  std::vector<STradePlace const*> m_Seats;  // as the table was drawn up for them
  std::size_t m_nPlaces = 0;
  int m_nMapWidth = 0;
  std::vector<CFixedPoint> m_Distances;
  std::vector<std::uint16_t> m_Order;
  // Room for the next table, swapped in when it is drawn up.
  std::vector<CFixedPoint> m_NextDistances;
  std::vector<std::uint16_t> m_NextOrder;
  std::vector<std::uint16_t> m_Merged;
  std::vector<std::ptrdiff_t> m_Moved;
};
