#pragma once
// The trade attachment's table of every kept place's distance to each seat, and of each place's
// seats by rising distance (the earlier seat first among equals). Row r holds place r's
// distances to the seats in their order and the seats' positions sorted by those distances.
// Each row is kept apart: the table grows with the seats over a game, and a row at a time is
// all that moves when it does.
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
  // The place's distances by the seat's position; null without seats. The place is one of the
  // table's.
  CFixedPoint const* GetDistanceRow(std::size_t place) const
  {
    return m_Seats.empty() ? nullptr : m_Rows[place].distances.data();
  }
  // The place's seats' positions by rising distance; null without seats or when the seats are
  // too many to number in 16 bits.
  std::uint16_t const* GetOrderRow(std::size_t place) const
  {
    return m_Seats.empty() || !m_bNumbered ? nullptr : m_Rows[place].order.data();
  }
  // The bytes of storage the table holds, its working room included.
  std::size_t GetRoomBytes() const;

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
  bool m_bNumbered = false;  // the rows hold the seats' order
  // A row apiece: growing by a seat moves a row at a time, never the whole table.
  struct SRow
  {
    std::vector<CFixedPoint> distances;
    std::vector<std::uint16_t> order;
  };
  std::vector<SRow> m_Rows;
  // A kept row while its new row is drawn over it, room kept.
  std::vector<CFixedPoint> m_RowDistances;
  std::vector<std::uint16_t> m_RowOrder;
  std::vector<std::uint16_t> m_Merged;
  std::vector<std::ptrdiff_t> m_Moved;
};
