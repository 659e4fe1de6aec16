#pragma once
// The one sequence every table page of the ledger follows: the title, the headers, the data
// filled by the page's row filler, the page's sort, the rectangles, the frame read from the
// layout's "ledger_UL" and "ledger_LR", the table element, and the graph frames hidden. A page
// gives its definition; its row filler reads the game and makes no widget, so a page's rows are
// tested without a window.

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "engine/foundation/string.h"
#include "engine/foundation/vector.h"
#include "engine/gui/tableledgerdata.h"

class CGui;

struct SLedgerColumn
{
  CString header;            // a localisation key, or the picture name of a picture header
  bool picture = false;
  bool literal = false;      // the header is a text already, shown as written
  CVector4<int> headerRect;  // left, top, right, bottom, relative to the table's offset
  CVector4<int> cellRect;    // the first row's cell
};

struct SLedgerTableDefinition
{
  char const* titleKey = "";
  std::vector<SLedgerColumn> columns;
  CString scope;
  // The column sorted by without a remembered choice.
  int defaultSortColumn = 0;
  // Fills the rows from the game state.
  std::function<void(CTableLedgerData&)> fill;
  // Frame changes of a page: a wider and a lower table, a shorter one, the small scroll bar.
  int wider = 0, lower = 0, shorter = 0;
  bool smallScrollbar = false;
  // A cell rectangle after the columns' (a left edge of 0 and above): its left edge ends the rows'
  // click area in place of the last column's.
  std::optional<CVector4<int>> endCell;
};

// Columns of the common extents: headers (left, 0, right, 30); the first column's cell
// (left, 30, right, 60), every further one's (left, 60, right, 90).
std::vector<SLedgerColumn> ExtentColumns(std::vector<std::pair<char const*, std::pair<int, int>>> const& columns);

// The localised header texts (a picture header keeps its name) and the table made from them,
// with its scope, filled by the definition's filler; not sorted.
std::unique_ptr<CTableLedgerData> MakeLedgerTable(SLedgerTableDefinition const& definition);

// The table's frame on a screen of that size.
struct SLedgerFrame
{
  CVector2<int> size;
  CVector2<int> offset;
};
// Empty, with one log line per missing type, when the layout lacks "ledger_UL" or "ledger_LR".
std::optional<SLedgerFrame> LedgerFrame(CGui& gui, CPoint<int> resolution, SLedgerTableDefinition const& definition);

// The localised text of a key in the settings' text format.
CString LedgerText(char const* key);
