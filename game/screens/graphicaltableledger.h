#pragma once
// The table of a ledger page: a header (a text or an icon per column), the rows that fit from
// the scroll bar's value down (texts, shields, pictures, buttons) and a vertical scroll bar. A
// click on a header sorts the table by that column in the order opposite to the current one and
// remembers the choice for the page; a click on a row hands the row's first cell to the ledger;
// the wheel scrolls. The rectangles are relative to the table's offset, the screen pixel of its
// top-left corner; a collision area of the table's size there brings it the mouse.

#include <utility>
#include <vector>

#include "engine/foundation/string.h"
#include "engine/foundation/vector.h"
#include "engine/gui/guiobject.h"
#include "engine/gui/scrollbarobserver.h"
#include "engine/gui/tableledgerdata.h"

class C2dObject;
class CGraphics;
class CGraphicsSet;
class CGui;
class CInstantTextBox;
class CScrollbar;
class CStatisticsLedger;

class CGraphicalTableLedger : public CGuiObject
{
public:
  // The data stays the window's. Builds the header, the scroll bar and the first print and
  // appends itself to the interface.
  CGraphicalTableLedger(CTableLedgerData* data, CGui& gui, CGraphics& graphics, std::vector<CVector4<int>> headers,
                        std::vector<CVector4<int>> cells, CGraphicsSet& set, CVector2<int> size, CVector2<int> offset,
                        CStatisticsLedger* ledger);
  ~CGraphicalTableLedger() override;

  bool ProcessInput(CInputEvent& event, CMouse* mouse) override;
  // The area that takes the table's clicks lies over its icons; an icon under it stays the
  // object under the mouse, so header icons and flags answer their tooltips.
  bool OnCollideWithMouseLine() override;
  bool IsMouseOver(CVector2<float> const&) override { return true; }
  using CGuiObject::IsMouseOver;
  void Update(CMouse* mouse) override;
  void KillObject() override;
  void Show() override;
  void Hide() override;
  CString GetName() const override { return m_Name; }
  virtual void InitPostRead() {}
  virtual std::vector<CVector4<int>> const& GetItemPosition() const { return m_Cells; }
  virtual std::vector<CVector4<int>> const& GetHeaderPosition() const { return m_Headers; }
  virtual std::vector<CVector4<int>> const& GetRealHeaderPosition() const { return m_RealHeaders; }

  // Prints the visible rows; ClearText removes them.
  void CreatPrintText();
  void ClearText();
  // The scroll bar's observer: the rows are printed anew on the next update.
  void ScrollbarChange();
  // The bar at (16, 300) beside the table.
  void SetScrollbarSmall();

  CScrollbar* GetScrollbar() const { return m_pScrollbar; }
  C2dObject* GetCollisionArea() const { return m_pArea; }
  int GetVisibleRows() const { return m_nVisibleRows; }
  int GetContentHeight() const { return m_nContentHeight; }
  CVector2<int> GetOffset() const { return m_Offset; }
  CVector2<int> GetSize() const { return m_Size; }
  std::vector<CInstantTextBox*> const& GetHeaderTexts() const { return m_HeaderTexts; }
  std::vector<CInstantTextBox*> const& GetCellTexts() const { return m_CellTexts; }
  std::vector<CGuiObject*> const& GetCellWidgets() const { return m_CellWidgets; }
  std::vector<CGuiObject*> const& GetHeaderIcons() const { return m_HeaderIcons; }
  std::vector<std::pair<CVector4<int>, CTableLedgerItem>> const& GetRowAreas() const { return m_RowAreas; }
  // The first row printed; the shield spacing of a cell of that many shields of that width.
  int GetFirstRow() const { return m_nFirstRow; }
  static float ShieldSpacing(int shieldWidth, int count, int cellWidth);

private:
  // A free text box of the type at the place, in front; null without the type.
  CInstantTextBox* Text(char const* type, CString const& text, CVector2<int> at, int width, int height);
  void PrintShields(CTableLedgerItem const& cell, CVector4<int> const& rect, int y);
  void WritePositions() const;

  bool m_bPrintRequest = false;
  CString m_Name;
  CGui& m_Gui;
  CTableLedgerData* m_pData;
  std::vector<CInstantTextBox*> m_HeaderTexts;
  std::vector<CGuiObject*> m_HeaderIcons;
  std::vector<CInstantTextBox*> m_CellTexts;
  std::vector<CGuiObject*> m_CellWidgets;
  CGraphics& m_Graphics;
  C2dObject* m_pArea = nullptr;
  std::vector<CVector4<int>> m_Headers, m_RealHeaders, m_Cells;
  std::vector<std::pair<CVector4<int>, CTableLedgerItem>> m_RowAreas;
  CGraphicsSet& m_Set;
  CVector2<int> m_Size, m_Offset;
  CScrollbar* m_pScrollbar = nullptr;
  int m_nContentHeight = 0;
  int m_nVisibleRows = 0;
  CScrollbarObserverGlue<CGraphicalTableLedger> m_ScrollGlue;
  CStatisticsLedger* m_pLedger;
  int m_nFirstRow = 0;
  bool m_bKilled = false;
};
