#include "game/country/tradeseattable.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "game/map/meanpixeldistance.h"

namespace
{
// A row's cells are taken in steps of this many: a seat founded mostly finds room in its row.
constexpr std::size_t ROW_STEP = 8;

// Exactly `count` cells, the first kept; the room grows by whole steps.
template <class T>
void Fit(std::vector<T>& cells, std::size_t count)
{
  if (count > cells.capacity())
    cells.reserve((count + ROW_STEP - 1) / ROW_STEP * ROW_STEP);
  cells.resize(count);
}
} // namespace

CFixedPoint CTradeSeatTable::Distance(STradePlace const& place, STradePlace const& seat, int mapWidth)
{
  if (!place.onMap || !seat.onMap)
    return CFixedPoint();
  return MeanPixelDistance(place.pixel, seat.pixel, mapWidth);
}

void CTradeSeatTable::Clear()
{
  m_Seats.clear();
  m_nPlaces = 0;
  m_nMapWidth = 0;
  m_Rows.clear();
  m_bNumbered = false;
  m_RowDistances.clear();
  m_RowOrder.clear();
  m_Merged.clear();
  m_Moved.clear();
}

bool CTradeSeatTable::IsFor(std::size_t places, std::span<STradePlace const* const> seats, int mapWidth) const
{
  return places == m_nPlaces && mapWidth == m_nMapWidth && std::ranges::equal(seats, m_Seats);
}

void CTradeSeatTable::Follow(std::span<STradePlace const> places, std::span<STradePlace const* const> seats,
                             int mapWidth)
{
  if (IsFor(places.size(), seats, mapWidth))
    return;
  if (places.size() != m_nPlaces || mapWidth != m_nMapWidth)
  {
    Measure(places, seats, mapWidth);
    return;
  }
  std::size_t const kept = MatchKeptSeats(seats, m_Moved);
  Draw(places, seats, mapWidth, kept, m_Moved);
}

void CTradeSeatTable::Measure(std::span<STradePlace const> places, std::span<STradePlace const* const> seats,
                              int mapWidth)
{
  m_Moved.assign(m_Seats.size(), -1);
  Draw(places, seats, mapWidth, 0, m_Moved);
}

std::size_t CTradeSeatTable::GetRoomBytes() const
{
  auto const room = [](auto const& cells) { return cells.capacity() * sizeof(cells[0]); };
  std::size_t bytes = room(m_Seats) + room(m_Rows) + room(m_RowDistances) + room(m_RowOrder) + room(m_Merged) +
                      room(m_Moved);
  for (SRow const& row : m_Rows)
    bytes += room(row.distances) + room(row.order);
  return bytes;
}

std::size_t CTradeSeatTable::MatchKeptSeats(std::span<STradePlace const* const> seats,
                                            std::vector<std::ptrdiff_t>& moved) const
{
  // The kept seats keep their order among themselves: then each row's kept order stays sorted,
  // the earlier seat first among equals. A seat met out of that order is measured again.
  moved.assign(m_Seats.size(), -1);
  std::size_t old = 0;
  std::size_t kept = 0;
  for (; kept < seats.size(); ++kept)
  {
    std::size_t found = old;
    while (found < m_Seats.size() && m_Seats[found] != seats[kept])
      ++found;
    if (found == m_Seats.size())
      break;
    moved[found] = static_cast<std::ptrdiff_t>(kept);
    old = found + 1;
  }
  return kept;
}

void CTradeSeatTable::Draw(std::span<STradePlace const> places, std::span<STradePlace const* const> seats,
                           int mapWidth, std::size_t kept, std::vector<std::ptrdiff_t> const& moved)
{
  std::size_t const count = seats.size();
  std::size_t const oldCount = m_Seats.size();
  bool const numbered = count <= UINT16_MAX;
  // Without a kept order the kept columns are sorted again with the measured ones.
  std::size_t const keptOrder = kept > 0 && m_bNumbered ? kept : 0;
  // Every old seat kept keeps its position too: the row's head is the old row.
  bool const whole = kept == oldCount;
  // Each row is redrawn in its own room, never beside a second copy of the table: the seats
  // grow over a game, and a copy or a reallocation of the whole would grow with them.
  m_Rows.resize(places.size());
  for (std::size_t row = 0; row < places.size(); ++row)
  {
    std::vector<CFixedPoint>& distances = m_Rows[row].distances;
    if (kept > 0 && !whole)
      m_RowDistances.assign(distances.begin(), distances.end());
    Fit(distances, count);
    if (kept > 0 && !whole)
      for (std::size_t seat = 0; seat < oldCount; ++seat)
        if (moved[seat] >= 0)
          distances[static_cast<std::size_t>(moved[seat])] = m_RowDistances[seat];
    for (std::size_t seat = kept; seat < count; ++seat)
      distances[seat] = Distance(places[row], *seats[seat], mapWidth);
    std::vector<std::uint16_t>& order = m_Rows[row].order;
    if (!numbered)
    {
      order.clear();
      continue;
    }
    std::size_t filled = 0;
    if (keptOrder > 0)
    {
      if (whole)
        filled = oldCount;
      else
      {
        m_RowOrder.assign(order.begin(), order.end());
        for (std::uint16_t const seat : m_RowOrder)
          if (moved[seat] >= 0)
            order[filled++] = static_cast<std::uint16_t>(moved[seat]);
      }
    }
    Fit(order, count);
    for (std::size_t seat = filled; seat < count; ++seat)
      order[seat] = static_cast<std::uint16_t>(seat);
    SortRow(order.data(), filled, count, distances.data());
  }
  m_Seats.assign(seats.begin(), seats.end());
  m_nPlaces = places.size();
  m_nMapWidth = mapWidth;
  m_bNumbered = numbered;
}

void CTradeSeatTable::SortRow(std::uint16_t* order, std::size_t kept, std::size_t count, CFixedPoint const* distances)
{
  auto const nearer = [distances](std::uint16_t a, std::uint16_t b) { return distances[a] < distances[b]; };
  // A seat or two founded into a sorted row: each goes after every seat not farther away.
  if (kept > 0 && count - kept <= 4)
  {
    for (std::size_t seat = kept; seat < count; ++seat)
    {
      std::uint16_t const measured = order[seat];
      std::uint16_t* const place = std::upper_bound(order, order + seat, measured, nearer);
      std::copy_backward(place, order + seat, order + seat + 1);
      *place = measured;
    }
    return;
  }
  std::stable_sort(order + kept, order + count, nearer);
  if (kept == 0 || kept == count)
    return;
  // The measured seats come after every kept one: among equals the kept seat stays first, as a
  // stable merge leaves it.
  m_Merged.resize(count);
  std::merge(order, order + kept, order + kept, order + count, m_Merged.data(), nearer);
  std::copy(m_Merged.begin(), m_Merged.end(), order);
}
