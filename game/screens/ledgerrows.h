#pragma once
// The ledger's row layout: groups of lines (a heading, then label and value pairs) set out in
// columns that wrap when a column is full, and the technology page built with it.

#include <vector>

#include "engine/foundation/string.h"
#include "engine/foundation/vector.h"
#include "engine/gui/guiobject.h"

class CCountry;
class CGraphics;
class CGui;
class CInstantTextBox;
class CStatisticsLedger;

// One group: the layout types of its heading and of its items, the heading, and the label and
// value texts alternately.
struct SRowLedgerData
{
  CString headingType, itemType, heading;
  std::vector<CString> items;
};

// A box of the layout: its type, text, top-left screen place and width (a heading the column's,
// a label up to its value, a value up to the next column).
struct SRowLedgerBox
{
  CString type, text;
  CVector2<int> at;
  int width = 0;
};

// The boxes of the groups from the top-left position: a line per heading and per pair, the
// value at the item's x + valueWidth − 30; after a pair whose line passes the height the next
// column begins, columnWidth further right.
std::vector<SRowLedgerBox> LayoutLedgerRows(std::vector<SRowLedgerData> const& groups, CVector2<int> position,
                                            int height, int columnWidth, int lineHeight, int valueWidth);

// The five technology groups of the country (land, trade, naval, production, government).
std::vector<SRowLedgerData> TechnologyRows(CCountry& country);

// A fixed-point value's thousandths / 10, truncated, with "%": 0.355 gives "35%".
CString LedgerPercent(int64_t raw);

// The localised "LEDGER_YES" or "LEDGER_NO".
CString GetYesOrNo(bool yes);

class CRowLedgerGraphics : public CGuiObject
{
public:
  // Lays the boxes out (the column width the heading type's width + 75, the line its height)
  // and shows them.
  CRowLedgerGraphics(std::vector<SRowLedgerData> groups, CGui& gui, CGraphics& graphics, CVector2<int> size,
                     CVector2<int> position, CStatisticsLedger* ledger);
  ~CRowLedgerGraphics() override;

  bool ProcessInput(CInputEvent&, CMouse*) override { return false; }
  bool IsMouseOver(CVector2<float> const&) override { return true; }
  using CGuiObject::IsMouseOver;
  void Update(CMouse*) override {}
  void KillObject() override;
  void Show() override;
  void Hide() override;
  // The table's name: no code tells the ledger's elements apart by name.
  CString GetName() const override { return CString("GraphicalTableLedger"); }
  virtual void InitPostRead() {}

  std::vector<CInstantTextBox*> const& GetBoxes() const { return m_Boxes; }

private:
  void CreateText();

  CGui& m_Gui;
  std::vector<SRowLedgerData> m_Groups;
  CGraphics& m_Graphics;
  CVector2<int> m_Size, m_Position;
  std::vector<CInstantTextBox*> m_Boxes;
  CStatisticsLedger* m_pLedger;
};
