#pragma once
// The data behind a ledger line graph: curves of integer points with a colour and a name, the
// axis labels, the bounds over every point, and the points scaled into a drawing area on a
// grid whose y range and x span are multiples of 4. Screen y grows downward: the grid's top
// lies at 0 and its bottom at the area's height. The graph draws nothing; the graph page reads
// it.

#include "engine/foundation/array.h"
#include "engine/foundation/color.h"
#include "engine/foundation/string.h"
#include "engine/foundation/vector.h"

class CGraphLedgerCurve
{
public:
  // No screen points yet.
  CGraphLedgerCurve(CArray<CPoint<int>> const& points, CColor const& colour, CString const& name)
      : m_Points(points), m_Colour(colour), m_Name(name)
  {
  }

  CArray<CPoint<int>> const& GetPoints() const { return m_Points; }
  CArray<CPoint<int>> const& GetScreenPoints() const { return m_ScreenPoints; }
  void AddScreenPoint(CPoint<int> const& point) { m_ScreenPoints.Add(point); }
  CColor const& GetColour() const { return m_Colour; }
  CString const& GetName() const { return m_Name; }

private:
  CArray<CPoint<int>> m_Points;        // the data
  CArray<CPoint<int>> m_ScreenPoints;  // pixels in the drawing area, filled by AdjustData
  CColor m_Colour;
  CString m_Name;
};

class CGraphLedgerData
{
public:
  // The drawing area in pixels.
  CGraphLedgerData(int width, int height) : m_nWidth(width), m_nHeight(height) {}

  // Appends a copy and widens the bounds to its points; the first points seen set them.
  void AddCurve(CGraphLedgerCurve const& curve);
  void AddHorizontalNames(CString const& name) { m_HorizontalNames.Add(name); }
  void AddVerticalNames(CString const& name) { m_VerticalNames.Add(name); }
  // Widens the bounds to the grid and appends every curve's screen points (once per call). An
  // empty grid range puts every point at the range's low edge.
  void AdjustData();

  CArray<CGraphLedgerCurve> const& GetCurves() const { return m_Curves; }
  CArray<CString> const& GetVerticalNames() const { return m_VerticalNames; }
  CArray<CString> const& GetHorizontalNames() const { return m_HorizontalNames; }
  int GetMaxX() const { return m_nMaxX; }
  int GetMinX() const { return m_nMinX; }
  int GetMaxY() const { return m_nMaxY; }
  int GetMinY() const { return m_nMinY; }
  int GetGridMaxY() const { return m_nGridMaxY; }
  int GetGridMinY() const { return m_nGridMinY; }
  int GetGridMaxX() const { return m_nGridMaxX; }
  int GetGridMinX() const { return m_nGridMinX; }

private:
  CArray<CGraphLedgerCurve> m_Curves;  // in the order added
  CArray<CString> m_VerticalNames;
  CArray<CString> m_HorizontalNames;
  int m_nMaxX = 0, m_nMinX = 0, m_nMaxY = 0, m_nMinY = 0;  // over every point
  int m_nWidth, m_nHeight;                                 // pixels
  int m_nGridMaxY = 0, m_nGridMinY = 0, m_nGridMaxX = 0, m_nGridMinX = 0;
};
