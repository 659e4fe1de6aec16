#pragma once
// The city sizes a province records in play, each alone on its date: over centuries a city files
// its size every tenth year, and a point here costs twelve bytes where a history node and its
// slot in the parent's list cost forty-eight.
//
// A point stands among the top level's children as a node filed on its date would: after every
// child of an earlier date and after the children of its own date filed before it (its rank),
// so that its place is found again from the children's dates whatever was filed since.

#include <cstdint>
#include <vector>

#include "engine/foundation/fixedpoint.h"
#include "engine/foundation/gregoriandate.h"

class CCitySizeSeries
{
public:
  struct SPoint
  {
    // The day's count in the high bits, the rank in the low byte.
    uint32_t dayAndRank;
    CFixedPoint size;
    CFixedPoint previous;  // the size found when the point last ran forwards

    // The date's count (a whole day).
    int64_t GetCount() const { return CDate::nZeroPoint + static_cast<int64_t>(dayAndRank >> RANK_BITS) * COUNT_PER_DAY; }
    int GetRank() const { return static_cast<int>(dayAndRank & RANK_MASK); }
    void SetRank(int rank) { dayAndRank = (dayAndRank & ~RANK_MASK) | static_cast<uint32_t>(rank); }
  };

  // Whether a point can hold the date's count (a whole day) and the rank (else the size is
  // filed as a node).
  static bool Fits(int64_t count, int rank)
  {
    // Counts before the zero point are negative; a count so far from it that the difference
    // leaves 64 bits (a damaged year) fits no point.
    int64_t elapsed = 0;
    if (__builtin_sub_overflow(count, CDate::nZeroPoint, &elapsed))
      return false;
    return elapsed >= 0 && elapsed % COUNT_PER_DAY == 0 && elapsed / COUNT_PER_DAY < (int64_t(1) << (32 - RANK_BITS)) &&
           rank >= 0 && rank <= static_cast<int>(RANK_MASK);
  }
  // Appends a point that Fits; the points stay in filing order, which is date order.
  void Append(int64_t count, int rank, CFixedPoint size)
  {
    if (m_Points.size() == m_Points.capacity())
      m_Points.reserve(m_Points.size() + m_Points.size() / 4 + 4);  // a city adds one a decade
    uint32_t const day = static_cast<uint32_t>((count - CDate::nZeroPoint) / COUNT_PER_DAY);
    m_Points.push_back(SPoint{(day << RANK_BITS) | static_cast<uint32_t>(rank), size, CFixedPoint()});
  }
  void Clear() { std::vector<SPoint>().swap(m_Points); }

  bool IsEmpty() const { return m_Points.empty(); }
  int GetSize() const { return static_cast<int>(m_Points.size()); }
  SPoint& operator[](int index) { return m_Points[static_cast<size_t>(index)]; }
  SPoint const& operator[](int index) const { return m_Points[static_cast<size_t>(index)]; }
  SPoint const& Back() const { return m_Points.back(); }

private:
  static constexpr int RANK_BITS = 8;
  static constexpr uint32_t RANK_MASK = (uint32_t(1) << RANK_BITS) - 1;
  static constexpr int64_t COUNT_PER_DAY = CGregorianDate::nMySecondsInDay;  // a date counts microseconds
  std::vector<SPoint> m_Points;
};
