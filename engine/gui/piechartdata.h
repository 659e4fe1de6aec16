#pragma once
// The data behind a ledger pie: slices of a colour, a legend name and a weight (the pages give
// whole percentages), in drawing and legend order, and the total the page meant them to fill.
// The pie draws nothing; its layout reads this.

#include <vector>

#include "engine/foundation/color.h"
#include "engine/foundation/string.h"

struct SPieSlice
{
  SPieSlice(CColor const& colour, CString const& name, int value) : colour(colour), name(name), value(value) {}

  CColor colour;
  CString name;
  int value;
};

class CPieChartData
{
public:
  explicit CPieChartData(int total) : m_nTotal(total) {}

  void AddSlice(SPieSlice const& slice) { m_Slices.push_back(slice); }
  std::vector<SPieSlice> const& GetSlices() const { return m_Slices; }
  int GetTotal() const { return m_nTotal; }

private:
  std::vector<SPieSlice> m_Slices;
  int m_nTotal;
};
