/*
 * Draws a sortable, scrollable table from ledger data, with one 2D area lying over it to take the
 * mouse. CreatPrintText makes the widgets for the rows from the scroll bar's value down and
 * records a click rectangle per row; ProcessInput tests the mouse against these and the header
 * rectangles, then sorts, passes a cell to the ledger or scrolls. CreatPrintText only appends, so
 * ClearText must run before each rebuild. A sort rebuilds at once, while a scroll clears the rows
 * and leaves the rebuild to the next Update. m_Headers and m_Cells are relative to the table;
 * m_Offset is added when something is placed or recorded.
 */
#include "game/screens/graphicaltableledger.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/foundation/constrainedvalue.h"
#include "engine/foundation/fixedpoint.h"
#include "engine/frame/mouse.h"
#include "engine/graphics/graphics.h"
#include "engine/graphics/object2d.h"
#include "engine/gui/buttonstandard.h"
#include "engine/gui/gui.h"
#include "engine/gui/icon.h"
#include "engine/gui/instanttextbox.h"
#include "engine/gui/scrollbar.h"
#include "game/screens/statisticsledger.h"
#include "game/state/gamestate.h"

namespace
{
constexpr char const* kScrollbarType = "standardlistbox_slider";
constexpr char const* kShieldType = "MarketShield";
constexpr char const* kFlagScope = "ledger_flags";

// The rectangle is left, top, right, bottom. Its edges do not count, so a point on the border
// shared by two neighbouring headers hits neither.
bool StrictlyInside(CPoint<int> const& point, CVector4<int> const& rect)
{
  return rect.x < point.x && point.x < rect.z && rect.y < point.y && point.y < rect.w;
}

// w is the bottom edge, not a height: a rectangle (0, 10, 50, 30) is 20 high.
int Height(CVector4<int> const& rect) { return rect.w - rect.y; }

// Changes only a to z. Other bytes, such as accented letters, pass through as they are, whatever
// the locale.
CString Upper(CString const& text)
{
  std::string upper = text.GetStdString();
  std::transform(upper.begin(), upper.end(), upper.begin(), [](unsigned char c) {
    return static_cast<char>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
  });
  return CString(upper.c_str());
}
}  // namespace

// Null data gives a table without rows or columns, and a null ledger is allowed too. The
// rectangles in headers and cells are one per column; rows reuse the cell rectangles further down.
CGraphicalTableLedger::CGraphicalTableLedger(CTableLedgerData* data, CGui& gui, CGraphics& graphics,
                                             std::vector<CVector4<int>> headers, std::vector<CVector4<int>> cells,
                                             CGraphicsSet& set, CVector2<int> size, CVector2<int> offset,
                                             CStatisticsLedger* ledger)
  : CGuiObject(nullptr, &gui), m_Name("GraphicalTableLedger"), m_Gui(gui), m_pData(data), m_Graphics(graphics),
    m_Headers(std::move(headers)), m_Cells(std::move(cells)), m_Set(set), m_Size(size), m_Offset(offset),
    m_ScrollGlue(*this, &CGraphicalTableLedger::ScrollbarChange, nullptr, nullptr, nullptr), m_pLedger(ledger)
{
  // The area covers the table: its top-left at the offset, the table's size. A plain 2D
  // object is picked in the pixel rectangle at (tx, -ty) of its translation, which MoveTo
  // gives as the position less half the screen: the half screen is added back.
  CPoint<int> const screen = graphics.GetResolution();
  m_pArea = new C2dObject(CVector2<unsigned short>(static_cast<unsigned short>(screen.x),
                                                   static_cast<unsigned short>(screen.y)));
  graphics.AppendToOrigo(m_pArea);
  m_pArea->SetPixelSize(CVector2<short>(static_cast<short>(size.x), static_cast<short>(size.y)));
  // On a 1024 by 768 screen an offset of (50, 60) is passed as (562, 444); less half the screen
  // that is (50, 60) again.
  m_pArea->MoveTo(CPoint<int>(offset.x + screen.x / 2, offset.y + screen.y / 2));

  int const rows = m_pData != nullptr ? m_pData->GetSortedRows().GetSize() : 0;
  int const headerHeight = m_Headers.empty() ? 0 : Height(m_Headers.front());
  int const rowHeight = m_Cells.empty() ? 0 : Height(m_Cells.front());
  m_nContentHeight = headerHeight + rowHeight * rows;
  // A table 330 high with a 30 high header and 20 high rows shows (330 - 30) / 20 = 15 rows. A row
  // height of 0, as when there are no cells, must not reach the division.
  m_nVisibleRows = rowHeight > 0 ? (size.y - headerHeight) / rowHeight : 0;

  m_pScrollbar = gui.CreateScrollbar(CString(kScrollbarType));
  if (m_pScrollbar != nullptr)
  {
    m_pScrollbar->SetValue(0.0f, false);
    m_pScrollbar->SetSize(CVector2<short>(16, 400));
    m_pScrollbar->MoveTo(CVector2<short>(static_cast<short>(size.x + offset.x + 35), static_cast<short>(offset.y)));
    m_pScrollbar->Show();
    // The bar's value is the index of the first row drawn: 40 rows with 15 visible give a range of
    // 0 to 25. When all rows fit the bar is hidden, and its range is still 0 to 1 so that the
    // maximum stays above the minimum.
    int surplus = rows - m_nVisibleRows;
    if (surplus < 1)
    {
      m_pScrollbar->Hide();
      surplus = 1;
    }
    m_pScrollbar->SetRange(CDiscreteRange(CFixedPoint(0), CFixedPoint(surplus), CFixedPoint(1)));
    // Attached last, so setting the value and range above does not reach ScrollbarChange while the
    // table is half built.
    m_pScrollbar->Attach(&m_ScrollGlue);
  }

  int const columns = m_pData != nullptr ? m_pData->GetHeaders().GetSize() : 0;
  // Columns beyond the shorter of the two lists, headers in the data or header rectangles, are not
  // drawn.
  for (int i = 0; i < columns && i < static_cast<int>(m_Headers.size()); ++i)
  {
    CTableLedgerData::SHeader const& header = m_pData->GetHeaders()[i];
    CVector4<int> const& rect = m_Headers[i];
    int indent = 0;
    if (header.bPicture)
      if (CQRIcon* icon = gui.CreateIcon(header.picture, set))
      {
        icon->Show();
        icon->MoveTo(CVector2<short>(static_cast<short>(rect.x + offset.x), static_cast<short>(rect.y + offset.y)));
        icon->SetScope(Upper(m_pData->GetScope() + header.picture));
        m_HeaderIcons.push_back(icon);
        // The header's text starts to the right of its picture.
        indent = icon->GetSize().x;
      }
    // A header without text still gets its text box, placed far off the screen.
    CVector2<int> const at = header.text.IsEmpty() ? CVector2<int>(-10000, -10000)
                                                   : CVector2<int>(rect.x + offset.x + indent, rect.y + offset.y);
    if (CInstantTextBox* text = Text("TableHeaderText", header.text, at, rect.z - rect.x, Height(rect)))
      m_HeaderTexts.push_back(text);
    // Added for each column even if its icon or text could not be made, so the index here is the
    // column number that ProcessInput looks up.
    m_RealHeaders.emplace_back(rect.x + offset.x, rect.y + offset.y, rect.z + offset.x, rect.w + offset.y);
  }

  CreatPrintText();

  m_Graphics.Attach2dCollisionObserver(m_pArea, *this);
  m_pArea->Activate();
  SetVisible(true);
  gui.AppendGuiObject(this);
  // The area goes in front of the parts just created so that it gets the mouse, and the ledger's
  // keys go in front of the area so that it does not cover them.
  m_Graphics.Move2dObjectToFront(m_pArea, nullptr);
  if (m_pLedger != nullptr)
    m_pLedger->MoveKeysToFront();
}

CGraphicalTableLedger::~CGraphicalTableLedger()
{
  // The parts are the interface's, killed with KillObject; only the area is this element's.
  m_Graphics.Detach2dCollisionObserver(m_pArea, *this);
  m_Graphics.Delete2dObject(m_pArea, false);
}

// Returns null when the type cannot be created; callers then store nothing, so the text lists hold
// no null entries.
CInstantTextBox* CGraphicalTableLedger::Text(char const* type, CString const& text, CVector2<int> at, int width,
                                             int height)
{
  CInstantTextBox* box = m_Gui.CreateInstantTextBox(CString(type));
  if (box == nullptr)
    return nullptr;
  box->SetMaxWidth(width);
  box->SetMaxHeight(height);
  box->ChangeString(text);
  box->MoveTo(at);
  box->Show();
  box->MoveToFront();
  return box;
}

// Shields stand side by side while they fit into the cell less 10 pixels, and overlap otherwise.
// In a cell 100 wide, 4 shields of 20 need 80 and keep a spacing of 20; 8 need 160, so the spacing
// becomes 90 / 9 = 10.
float CGraphicalTableLedger::ShieldSpacing(int shieldWidth, int count, int cellWidth)
{
  float spacing = static_cast<float>(shieldWidth);
  if (shieldWidth * count > cellWidth - 10)
    spacing = static_cast<float>(cellWidth - 10) / static_cast<float>(count + 1);
  return spacing;
}

void CGraphicalTableLedger::PrintShields(CTableLedgerItem const& cell, CVector4<int> const& rect, int y)
{
  CArray<int> const& countries = cell.GetFlagIds();
  float spacing = 0.0f;
  float advance = 0.0f;
  for (int i = 0; i < countries.GetSize(); ++i)
  {
    CQRIcon* icon = m_Gui.CreateIcon(CString(kShieldType), m_Set);
    if (icon == nullptr)
      return;
    icon->Show();
    icon->SetCustomValue(countries[i]);
    icon->SetScope(CString(kFlagScope));
    m_CellWidgets.push_back(icon);
    // The spacing depends on the icon's width, which is known only once the first one exists.
    if (i == 0)
      spacing = ShieldSpacing(icon->GetSize().x, countries.GetSize(), rect.z - rect.x);
    icon->MoveTo(CVector2<short>(static_cast<short>(rect.x + m_Offset.x + static_cast<int>(advance)),
                                 static_cast<short>(y + m_Offset.y - 8)));
    // The fraction is dropped at each step, not carried on: a spacing of 12.5 places the shields
    // at 0, 12, 24 and 36.
    advance = std::trunc(advance + spacing);
  }
}

// Makes the widgets of the visible rows and their click rectangles. It removes nothing, so calling
// it twice without ClearText would draw the rows double.
void CGraphicalTableLedger::CreatPrintText()
{
  if (m_pData == nullptr || m_Cells.empty())
    return;
  CArray<CTableLedgerData::Row> const& rows = m_pData->GetSortedRows();
  float const value = m_pScrollbar != nullptr ? m_pScrollbar->GetValue() : 0.0f;
  // Rounds the bar's value to the nearest row, so 2.5 starts at row 3. The limit matters because
  // the bar's range reaches 1 even for an empty table; at the limit no row is drawn.
  m_nFirstRow = std::min(static_cast<int>(value + 0.5f), rows.GetSize());
  int const rowHeight = Height(m_Cells.front());
  // Only the left and right edges and the height come from the cell rectangles; the top of a row
  // comes from this running y.
  int y = m_Cells.front().y;
  CVector4<int> const& lastRect = m_Cells.back();
  for (int r = m_nFirstRow; r < rows.GetSize(); ++r)
  {
    CTableLedgerData::Row const& row = rows[r];
    bool clickable = false;
    size_t current = 0;
    for (int c = 0; c < row.GetSize(); ++c)
    {
      CTableLedgerItem const& cell = row[c];
      CVector4<int> const& rect = m_Cells[current];
      if (cell.IsMultiple())
        PrintShields(cell, rect, y);
      else
      {
        int indent = 0;
        // A flag id of -1 means that the cell has no flag.
        if (cell.GetFlagId() != -1)
          if (CQRIcon* shield = m_Gui.CreateIcon(CString(kShieldType), m_Set))
          {
            shield->Show();
            shield->SetScope(CString(kFlagScope));
            shield->SetCustomValue(cell.GetFlagId());
            m_CellWidgets.push_back(shield);
            shield->MoveTo(CVector2<short>(static_cast<short>(rect.x + m_Offset.x), static_cast<short>(y + m_Offset.y - 8)));
            indent = shield->GetSize().x;
          }
        if (!cell.GetPicture().IsEmpty())
        {
          // Buttons and icons are kept through their common base, so ClearText, Show and Hide
          // treat them alike.
          CGuiObject* picture = nullptr;
          CVector2<short> pictureSize(0, 0);
          CVector2<short> const at(static_cast<short>(rect.x + m_Offset.x), static_cast<short>(y + m_Offset.y));
          if (cell.IsButton())
          {
            if (CButtonStandard* button = m_Gui.CreateButtonStandard(cell.GetPicture()))
            {
              button->Show();
              button->MoveTo(at);
              pictureSize = button->GetSize();
              picture = button;
            }
          }
          else if (CQRIcon* icon = m_Gui.CreateIcon(cell.GetPicture(), m_Set))
          {
            icon->Show();
            icon->MoveTo(at);
            pictureSize = icon->GetSize();
            picture = icon;
          }
          if (picture != nullptr)
          {
            m_CellWidgets.push_back(picture);
            indent = pictureSize.x;
          }
        }
        // One click area per row, made at its first cell that is not a group of shields. That cell
        // is copied along and is what the ledger receives on a click anywhere in the area; shield
        // groups to its left lie outside.
        if (!clickable)
        {
          // The last column lies outside the row's click area.
          clickable = true;
          m_RowAreas.emplace_back(CVector4<int>(rect.x + m_Offset.x, y + m_Offset.y, lastRect.x + m_Offset.x,
                                                y + m_Offset.y + Height(rect)),
                                  cell);
        }
        // A later column's text stands 4 pixels in, clear of a long text before it.
        int const inset = c > 0 && indent == 0 ? 4 : 0;
        // The width is cut to end 3 pixels before the column's right edge: in a column 100 wide, a
        // later cell without a picture starts 4 in and gets 93.
        if (CInstantTextBox* text = Text("TableItemText", cell.GetData(),
                                         CVector2<int>(rect.x + m_Offset.x + indent + inset, y + m_Offset.y),
                                         rect.z - rect.x - 3 - inset, Height(rect)))
          m_CellTexts.push_back(text);
      }
      // A row with more cells than there are rectangles draws the surplus cells in the last one.
      if (current + 1 < m_Cells.size())
        ++current;
    }
    y += rowHeight;
    // Tested after a row is drawn, so the first row appears even in a table too low for it. In a
    // table 330 high with 20 high rows, y = 310 still allows a row and y = 330 ends the loop.
    if (m_Size.y < y + rowHeight)
      break;
  }
  WritePositions();
}

// Prints where headers, rows and texts stand, as left, top, width and height, when the ledger asks
// for it. It runs at the end of each CreatPrintText, so the output follows scrolling and sorting.
void CGraphicalTableLedger::WritePositions() const
{
  if (m_pLedger == nullptr || !m_pLedger->WritesPositions())
    return;
  for (size_t i = 0; i < m_RealHeaders.size(); ++i)
  {
    CVector4<int> const& r = m_RealHeaders[i];
    std::printf("ledger: header %d %d %d %d %d\n", static_cast<int>(i), r.x, r.y, r.z - r.x, r.w - r.y);
  }
  for (auto const& [r, cell] : m_RowAreas)
    std::printf("ledger: row %d %d %d %d %s\n", r.x, r.y, r.z - r.x, r.w - r.y, cell.GetKey().GetCharPtr());
  auto text = [](CInstantTextBox* box) {
    CVector2<short> const at = box->GetPositionAtScreen();
    std::printf("ledger: text %d %d %d %d %s\n", at.x, at.y, box->GetMaxWidth(), box->GetMaxHeight(),
                box->GetString().GetCharPtr());
  };
  for (CInstantTextBox* box : m_HeaderTexts)
    if (!box->GetString().IsEmpty())
      text(box);
  for (CInstantTextBox* box : m_CellTexts)
    text(box);
  // Flushed so that the lines are out at once even when the output is buffered by a pipe or file.
  std::fflush(stdout);
}

// Drops everything that belongs to rows and keeps the headers. The click rectangles must go as
// well, or clicks would still hit rows no longer drawn.
void CGraphicalTableLedger::ClearText()
{
  for (CInstantTextBox* box : m_CellTexts)
  {
    box->Hide();
    box->KillObject();
  }
  for (CGuiObject* widget : m_CellWidgets)
  {
    widget->KillObject();
    widget->Hide();
  }
  m_CellTexts.clear();
  m_CellWidgets.clear();
  m_RowAreas.clear();
}

// Only clears and leaves a request; several changes before the next Update cost one rebuild. In
// between the table has no rows and no row takes a click.
void CGraphicalTableLedger::ScrollbarChange()
{
  ClearText();
  m_bPrintRequest = true;
}

// Changes the bar's height from 400 to 300 at the same place. The range stays, since it counts
// rows and not pixels.
void CGraphicalTableLedger::SetScrollbarSmall()
{
  if (m_pScrollbar == nullptr)
    return;
  m_pScrollbar->SetSize(CVector2<short>(16, 300));
  m_pScrollbar->MoveTo(CVector2<short>(static_cast<short>(m_Size.x + m_Offset.x + 35), static_cast<short>(m_Offset.y)));
}

void CGraphicalTableLedger::Update(CMouse*)
{
  if (!m_bPrintRequest)
    return;
  CreatPrintText();
  // The new widgets were moved to the front when created, so Show must restore the order with the
  // area above them.
  Show();
  m_bPrintRequest = false;
}

// True means that the event was used, and it has then been taken. Headers are tested before rows,
// and a click that hits neither is left for others.
bool CGraphicalTableLedger::ProcessInput(CInputEvent& event, CMouse* mouse)
{
  if (event.GetType() != CInputEvent::MOUSE_EVENT || !IsMouseOver() || mouse == nullptr)
    return false;
  CPoint<int> const at = mouse->GetAbsPos();
  if (event.GetMouseButton() == CInputEvent::MOUSE_LEFT && event.GetMouseType() == CInputEvent::MOUSE_DOWN)
  {
    for (size_t i = 0; i < m_RealHeaders.size(); ++i)
      if (StrictlyInside(at, m_RealHeaders[i]))
      {
        if (m_pData == nullptr)
          return false;
        // One order for the whole table: a new column also reverses it.
        CString const column = m_pData->GetColumnHeader(static_cast<int>(i));
        bool const ascending = !m_pData->IsAscending();
        m_pData->SortByColumns(column, ascending);
        int const page = m_pLedger != nullptr ? m_pLedger->GetPage() : 0;
        // The game state keeps the choice by page, with page 0 when there is no ledger.
        CCurrentGameState::AccessInstance().SetLastSortColumn(page, column, ascending);
        if (m_pLedger != nullptr)
          m_pLedger->Trace("ledger sort %d %s %s", page, column.GetCharPtr(), ascending ? "ascending" : "descending");
        // The bar is not touched, so after a sort the table still starts at the same row number,
        // now with other rows.
        ClearText();
        CreatPrintText();
        Show();
        event.Take();
        return true;
      }
    for (auto const& [rect, cell] : m_RowAreas)
      if (StrictlyInside(at, rect))
      {
        // A copy, because cell refers into m_RowAreas, which would be emptied if handling the
        // click clears or kills this table.
        CTableLedgerItem const item = cell;
        event.Take();
        if (m_pLedger != nullptr)
          m_pLedger->KeyHasBeenClicked(item, mouse);
        return true;
      }
    return false;
  }
  if (event.GetMouseButton() == CInputEvent::MOUSE_WHEEL && event.GetMouseType() == CInputEvent::MOUSE_DOWN)
  {
    // A hidden bar means that all rows fit, so there is nothing to scroll.
    if (m_pScrollbar == nullptr || !m_pScrollbar->IsVisible())
      return false;
    // A positive wheel movement lowers the value and so scrolls up: from 5 with a step of 1, a
    // movement of 1 gives 4. At either end the clamp holds the value.
    float const value = std::clamp(m_pScrollbar->GetValue() - static_cast<float>(mouse->GetRelMouseWheel()) *
                                                                  m_pScrollbar->GetStep(),
                                   m_pScrollbar->GetMin(), m_pScrollbar->GetMax());
    m_pScrollbar->SetValue(value, true);
    event.Take();
    return true;
  }
  return false;
}

// Lets the table's own icons stay the object under the mouse although the area covers them. The
// object below has to be read before the base call, which may replace it.
bool CGraphicalTableLedger::OnCollideWithMouseLine()
{
  // The records are told back to front, the area last: what was found under it this pass is
  // the icon below the pointer.
  CGuiObject* const below = GetGui() != nullptr ? GetGui()->GetObjectUnderMouse() : nullptr;
  bool const hit = CGuiObject::OnCollideWithMouseLine();
  auto const ours = [below](std::vector<CGuiObject*> const& widgets) {
    return std::find(widgets.begin(), widgets.end(), below) != widgets.end();
  };
  // Only icons and pictures of this table are put back; anything else under the area stays covered
  // by it.
  if (below != nullptr && (ours(m_HeaderIcons) || ours(m_CellWidgets)))
    GetGui()->SetObjectUnderMouse(below);
  return hit;
}

// The order of the calls is the stacking order: texts and icons lowest, then the area, then the
// scroll bar, which would otherwise lie under the area, and the ledger's keys on top.
void CGraphicalTableLedger::Show()
{
  SetVisible(true);
  auto front = [](CGuiObject* object) {
    object->Show();
    object->MoveToFront();
  };
  for (CInstantTextBox* box : m_HeaderTexts)
    front(box);
  for (CInstantTextBox* box : m_CellTexts)
    front(box);
  for (CGuiObject* widget : m_CellWidgets)
    front(widget);
  for (CGuiObject* icon : m_HeaderIcons)
    front(icon);
  m_Graphics.Move2dObjectToFront(m_pArea, nullptr);
  // Moved forward without a Show call, because the constructor hides the bar when all rows fit.
  if (m_pScrollbar != nullptr)
    m_Gui.MoveToFront(m_pScrollbar);
  if (m_pLedger != nullptr)
    m_pLedger->MoveKeysToFront();
}

void CGraphicalTableLedger::Hide()
{
  SetVisible(false);
  for (CInstantTextBox* box : m_HeaderTexts)
    box->Hide();
  for (CInstantTextBox* box : m_CellTexts)
    box->Hide();
  for (CGuiObject* widget : m_CellWidgets)
    widget->Hide();
}

void CGraphicalTableLedger::KillObject()
{
  // Makes a second call harmless, as the parts may be killed only once and their pointers are
  // dropped below.
  if (m_bKilled)
    return;
  m_bKilled = true;
  CGuiObject::KillObject();
  SetVisible(false);
  for (CInstantTextBox* box : m_CellTexts)
    box->KillObject();
  for (CGuiObject* widget : m_CellWidgets)
    widget->KillObject();
  for (CGuiObject* icon : m_HeaderIcons)
    icon->KillObject();
  m_CellTexts.clear();
  m_CellWidgets.clear();
  m_HeaderIcons.clear();
  m_RowAreas.clear();
  if (m_pScrollbar != nullptr)
  {
    // The glue is a member of this element, so the bar must let go of it before the element ends.
    m_pScrollbar->Detach(&m_ScrollGlue);
    m_pScrollbar->KillObject();
    // Null from here on, which the other methods check before they use the bar.
    m_pScrollbar = nullptr;
  }
  for (CInstantTextBox* box : m_HeaderTexts)
    box->KillObject();
  m_HeaderTexts.clear();
  m_Graphics.Detach2dCollisionObserver(m_pArea, *this);
  // The area is only taken out of the scene here; the destructor deletes it, so m_pArea stays
  // valid until then.
  m_pArea->DetachFromAll();
}
