#include "game/country/tradeseattable.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "game/map/meanpixeldistance.h"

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
  m_Distances.clear();
  m_Order.clear();
  m_NextDistances.clear();
  m_NextOrder.clear();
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
  std::size_t const keptOrder = kept > 0 && !m_Order.empty() ? kept : 0;
  m_NextDistances.resize(places.size() * count);
  m_NextOrder.resize(numbered ? places.size() * count : 0);
  for (std::size_t row = 0; row < places.size(); ++row)
  {
    CFixedPoint* const distances = m_NextDistances.data() + row * count;
    // Every old seat kept keeps its position too: the row's head is the old row.
    bool const whole = kept == oldCount;
    if (kept > 0)
    {
      CFixedPoint const* const from = m_Distances.data() + row * oldCount;
      if (whole)
        std::copy(from, from + oldCount, distances);
      else
        for (std::size_t seat = 0; seat < oldCount; ++seat)
          if (moved[seat] >= 0)
            distances[moved[seat]] = from[seat];
    }
    for (std::size_t seat = kept; seat < count; ++seat)
      distances[seat] = Distance(places[row], *seats[seat], mapWidth);
    if (!numbered)
      continue;
    std::uint16_t* const order = m_NextOrder.data() + row * count;
    std::size_t filled = 0;
    if (keptOrder > 0)
    {
      std::span<std::uint16_t const> const from = std::span(m_Order).subspan(row * oldCount, oldCount);
      if (whole)
        filled = static_cast<std::size_t>(std::copy(from.begin(), from.end(), order) - order);
      else
        for (std::uint16_t const seat : from)
          if (moved[seat] >= 0)
            order[filled++] = static_cast<std::uint16_t>(moved[seat]);
    }
    for (std::size_t seat = filled; seat < count; ++seat)
      order[seat] = static_cast<std::uint16_t>(seat);
    SortRow(order, filled, count, distances);
  }
  m_Distances.swap(m_NextDistances);
  m_Order.swap(m_NextOrder);
  m_Seats.assign(seats.begin(), seats.end());
  m_nPlaces = places.size();
  m_nMapWidth = mapWidth;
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
