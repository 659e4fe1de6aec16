#pragma once
// The ledger's pie charts: a pie of slices with a heading and a legend of colour marks and
// texts, and the four pies of the player's provinces (religions, trade goods, cultures, cores).

#include <array>
#include <memory>
#include <vector>

#include "engine/foundation/color.h"
#include "engine/foundation/string.h"
#include "engine/foundation/vector.h"
#include "engine/gui/guiobject.h"
#include "engine/gui/piechartdata.h"

class C2dLineObject;
class C2dPieChart;
class CCountry;
class CGraphics;
class CGui;
class CInstantTextBox;
class CStatisticsLedger;

// A share of a pie before rounding: the name it is keyed by and its percent.
struct SLedgerShare
{
  CString name;
  float share = 0;
};

// Largest first; equal shares by name.
void SortLedgerShares(std::vector<SLedgerShare>& shares);

// Sorted shares as slices: up to eight each their own, of more the first seven and an eighth
// holding the rest under the other text; slice k takes palette entry k + firstColour, its value
// trunc(share + 0.5).
void AddLedgerShareSlices(CPieChartData& pie, std::vector<SLedgerShare> shares, std::vector<CColor> const& palette,
                          int firstColour, CString const& otherText);

// A religion's slice of n provinces among all: trunc(n / all × 100 + 0.5), at least 1.
int LedgerReligionShare(int provinces, int all);

// The culture shares of the country: p = trunc(fraction × 100) where p is at least 2, the
// shortfall from 100 added to the primary culture's.
std::vector<SLedgerShare> LedgerCultureShares(std::vector<SLedgerShare> const& fractions, CString const& primary);

// The four pies of the country's provinces. A country without provinces gets pies without
// slices.
CPieChartData LedgerReligionPie(CCountry& country);
CPieChartData LedgerProductionPie(CCountry& country, std::vector<CColor> const& palette);
CPieChartData LedgerCulturePie(CCountry& country, std::vector<CColor> const& palette);
CPieChartData LedgerProvincePie(CCountry& country);

// The page's four pies (religions, goods, cultures, cores): the radii are "pie_UL" less "pie_LR",
// the first pie stands "pie_UL" back from the screen's centre, the others a column and a row on.
struct SLedgerPieLayout
{
  CVector2<int> size;
  std::array<CVector2<int>, 4> at;
};
SLedgerPieLayout LedgerPieLayout(CPoint<int> screen, CPoint<int> upperLeft, CPoint<int> lowerRight);

class CPieChartLedgerGraphical : public CGuiObject
{
public:
  // The pie of the size (radii) at the position, whose centre the engine puts at (x, y + ry);
  // the heading 170 above the position, the legend 140 above it, a line per slice.
  CPieChartLedgerGraphical(CPieChartData* data, CGui& gui, CGraphics& graphics, CVector2<int> size,
                           CVector2<int> position, CStatisticsLedger* ledger);
  ~CPieChartLedgerGraphical() override;

  void SetHeaderName(CString const& text);

  bool ProcessInput(CInputEvent&, CMouse*) override { return false; }
  bool IsMouseOver(CVector2<float> const&) override { return true; }
  using CGuiObject::IsMouseOver;
  void Update(CMouse*) override {}
  void KillObject() override;
  void Show() override;
  void Hide() override;
  CString GetName() const override { return CString(); }
  virtual void InitPostRead() {}

  C2dPieChart* GetPie() const { return m_pPie; }
  std::vector<C2dLineObject*> const& GetMarks() const { return m_Marks; }
  std::vector<CInstantTextBox*> const& GetLegend() const { return m_Legend; }
  CInstantTextBox* GetHeading() const { return m_pHeading; }
  // "ledger: pie N CX CY RX RY" and the texts' places, with the positions option.
  void WritePositions(int index) const;

private:
  void Clear();

  CGui& m_Gui;
  CPieChartData* m_pData;
  C2dPieChart* m_pPie = nullptr;
  std::vector<C2dLineObject*> m_Marks;
  CGraphics& m_Graphics;
  CVector2<int> m_Size, m_Position;
  std::vector<CInstantTextBox*> m_Legend;
  CInstantTextBox* m_pHeading = nullptr;
  CString m_HeadingText;
  CStatisticsLedger* m_pLedger;
};
