#include "engine/gui/graphledgerdata.h"

#include <algorithm>
#include <cstdint>

namespace
{
// Grid steps are 4: remainders taken from the low two bits of the two's-complement value, so
// negative values round the same way as positive ones. Unsigned, so that the bounds of the
// integer range wrap rather than overflow.
int RoundDownTo4(int value)
{
  uint32_t const bits = static_cast<uint32_t>(value);
  return static_cast<int>(bits - (bits & 3u));
}
int RoundUpTo4(int value)
{
  uint32_t const bits = static_cast<uint32_t>(value);
  return static_cast<int>(bits + ((4u - (bits & 3u)) & 3u));
}

// Where value lies from low (0) to high (1), in floats; 0 for an empty range.
float Fraction(int value, int low, int high)
{
  int64_t const range = static_cast<int64_t>(high) - low;
  if (range == 0)
    return 0.0f;
  return static_cast<float>(static_cast<int64_t>(value) - low) / static_cast<float>(range);
}

// The whole part toward zero, kept inside the integers.
int Whole(float value)
{
  return static_cast<int>(std::clamp(value, -2147483648.0f, 2147483520.0f));
}
}  // namespace

void CGraphLedgerData::AddCurve(CGraphLedgerCurve const& curve)
{
  bool const first = std::all_of(m_Curves.begin(), m_Curves.end(),
                                 [](CGraphLedgerCurve const& c) { return c.GetPoints().IsEmpty(); });
  m_Curves.Add(curve);
  CArray<CPoint<int>> const& points = curve.GetPoints();
  if (points.IsEmpty())
    return;
  if (first)
  {
    m_nMaxX = m_nMinX = points[0].x;
    m_nMaxY = m_nMinY = points[0].y;
  }
  for (CPoint<int> const& p : points)
  {
    m_nMaxX = std::max(m_nMaxX, p.x);
    m_nMinX = std::min(m_nMinX, p.x);
    m_nMaxY = std::max(m_nMaxY, p.y);
    m_nMinY = std::min(m_nMinY, p.y);
  }
}

void CGraphLedgerData::AdjustData()
{
  m_nGridMinY = RoundDownTo4(m_nMinY);
  m_nGridMaxY = RoundUpTo4(m_nMaxY);
  m_nGridMinX = m_nMinX;
  uint32_t const span = static_cast<uint32_t>(m_nMaxX) - static_cast<uint32_t>(m_nMinX);
  m_nGridMaxX = static_cast<int>(static_cast<uint32_t>(m_nMaxX) + ((4u - (span & 3u)) & 3u));
  float const width = static_cast<float>(m_nWidth), height = static_cast<float>(m_nHeight);
  for (CGraphLedgerCurve& curve : m_Curves)
    for (CPoint<int> const& p : curve.GetPoints())
    {
      // Upward in the data is upward on the screen: y counts from the area's bottom.
      int const x = Whole(Fraction(p.x, m_nGridMinX, m_nGridMaxX) * width);
      int const y = Whole(height - Fraction(p.y, m_nGridMinY, m_nGridMaxY) * height);
      curve.AddScreenPoint(CPoint<int>(x, y));
    }
}
