/*
 * Builds a window out of a background, four borders, content widgets and two scroll bars, and
 * derives their places from the window's position, the background's size, the scroll offsets and
 * the widgets' original places. A move, a resize or a scroll ends in the same two steps: MoveTo
 * puts the parts at screen positions, then CutContent trims the content and decides which scroll
 * bars show. The order matters, because CutContent reads the positions back from the widgets.
 * Drags arrive through observer glue while UpdateInner polls the handles; it then records the
 * mouse position from which the next pass measures its movement.
 */
#include "engine/gui/resizeablewindow.h"

#include <algorithm>

#include "engine/frame/mouse.h"
#include "engine/graphics/graphics.h"
#include "engine/graphics/object2d.h"
#include "engine/gui/buttondrag.h"
#include "engine/gui/buttonstandard.h"
#include "engine/gui/gui.h"
#include "engine/gui/scrollbar.h"
#include "engine/gui/textbox.h"
#include "engine/gui/windowtype.h"

namespace
{
constexpr float kPriority = 94.0f;
constexpr short kBorderReach = 6;   // the borders stand this far outside the background
constexpr short kBarInset = 50;     // the scroll bars stand this far inside the far edges
constexpr short kScreenMargin = 5;  // the window stays this far from the screen's far edges

// Coordinates are added up as int and narrowed here, so a sum has to lie within the range of short
// to come through unchanged.
short Short(int value)
{
  return static_cast<short>(value);
}

unsigned short Outside(int amount)
{
  // A widget that ends inside an edge gives a negative amount, which has to become 0 before the
  // cast: -5 would otherwise turn into a cut of 65531 pixels.
  return static_cast<unsigned short>(std::max(amount, 0));
}
} // namespace

CResizeableWindow::CResizeableWindow(CGuiType* type, CGraphics& graphics, CGui& gui, CWindowType* creator,
                                     CString const& background, CVector2<short> position, CVector2<short> size,
                                     CString const&, std::vector<CString> const& buttons,
                                     std::vector<CString> const& textBoxes, std::vector<CString> const& scrollbars,
                                     float priority, unsigned short movable, CString const& horizontalBorder,
                                     CString const& verticalBorder)
  : TWindow(type, gui), m_pGraphics(&graphics), m_pCreator(creator),
    m_MoveGlue(*this, &CResizeableWindow::WindowClicked, &CResizeableWindow::WindowDown, &CResizeableWindow::WindowUp,
               &CResizeableWindow::WindowMoved, nullptr, nullptr, nullptr, nullptr, nullptr),
    m_HorizontalGlue(*this, &CResizeableWindow::ChangeScrollbarValue, nullptr, nullptr, nullptr),
    m_VerticalGlue(*this, &CResizeableWindow::VericalScrollbarValueChanged, nullptr, nullptr, nullptr),
    m_ResizeGlue(*this, nullptr, nullptr, &CResizeableWindow::WindowUp, &CResizeableWindow::WindowResized, nullptr,
                 nullptr, nullptr, nullptr, nullptr),
    m_HorizontalBorderName(horizontalBorder), m_VerticalBorderName(verticalBorder), m_Position(position),
    m_InitialSize(size), m_fPriority(priority), m_nMovable(movable), m_ButtonNames(buttons),
    m_TextBoxNames(textBoxes), m_ScrollbarNames(scrollbars)
{
  CPoint<int> const screen = graphics.GetResolution();
  // The root is as large as the screen and belongs to the window, whose destructor deletes it.
  m_pRoot = new C2dObject(CVector2<unsigned short>(static_cast<unsigned short>(screen.x),
                                                   static_cast<unsigned short>(screen.y)));

  // A handle that could not be made stays null, and the code below tests for that before it uses
  // one.
  m_pBackground = creator->CreateButtonDragResizeable(background);
  m_pTopBorder = creator->CreateButtonDragResizeable(horizontalBorder);
  m_pRightBorder = creator->CreateButtonDragResizeable(verticalBorder);
  m_pLeftBorder = creator->CreateButtonDragResizeable(verticalBorder);
  m_pBottomBorder = creator->CreateButtonDragResizeable(horizontalBorder);

  // A button named like the background or a border is one of them, not content.
  m_ButtonNames.erase(std::remove_if(m_ButtonNames.begin(), m_ButtonNames.end(),
                                     [&](CString const& name) {
                                       return name == background || name == horizontalBorder ||
                                              name == verticalBorder;
                                     }),
                      m_ButtonNames.end());
  // A name for which no widget is made goes into neither the table nor the list. The table answers
  // lookups by name and the list serves the passes over the widgets, so a widget added here has to
  // enter both.
  for (CString const& name : m_ButtonNames)
    if (CButtonStandard* button = creator->CreateButtonStandard(name, nullptr))
    {
      m_Buttons.Add(name, button);
      m_ButtonList.push_back(button);
    }
  for (CString const& name : m_TextBoxNames)
    if (CTextBox* box = creator->CreateTextBox(name, nullptr))
    {
      box->Activate();
      m_TextBoxes.Add(name, box);
      m_TextBoxList.push_back(box);
    }

  if (m_pBackground != nullptr)
  {
    m_pBackground->Attach(&m_MoveGlue);
    m_pBackground->SetIsWindow(true, this);
    // GetSize answers with the background's size from here on, so the background needs the
    // record's size before the first layout.
    m_pBackground->SetSize(size.x, size.y);
  }
  // Resizing starts from these two borders alone. The top and left ones get no glue, which is why
  // the destructor has nothing to detach from them.
  for (CButtonDragResizeable* border : {m_pRightBorder, m_pBottomBorder})
    if (border != nullptr)
      border->Attach(&m_ResizeGlue);
  // The window's polling alone sets the handles' drag state.
  for (CButtonDragResizeable* handle : {m_pBackground, m_pRightBorder, m_pBottomBorder})
    if (handle != nullptr)
      handle->SetHeld(true);

  // Both bars exist before either is given a value: its notice moves and sizes both.
  m_pHorizontal = creator->CreateScrollbar(CString("Scroll"));
  m_pVertical = creator->CreateScrollbar(CString("Scroll2"));
  CVector2<short> const now = GetSize();
  if (m_pHorizontal != nullptr)
  {
    // The range is the window's own width to begin with; a successful resize replaces it with the
    // part of the content that does not fit, if there is one.
    m_pHorizontal->SetRange(CDiscreteRange(CFixedPoint(0), CFixedPoint(int(now.x)), CFixedPoint(1)));
    m_pHorizontal->Attach(&m_HorizontalGlue);
    m_pHorizontal->SetValue(0.0f, true);
  }
  if (m_pVertical != nullptr)
  {
    m_pVertical->SetRange(CDiscreteRange(CFixedPoint(0), CFixedPoint(int(now.y)), CFixedPoint(1)));
    m_pVertical->Attach(&m_VerticalGlue);
    m_pVertical->SetValue(0.0f, true);
  }

  // These calls reach the parts without further checks of order, so they come after all parts are
  // made. Being made from a constructor, they run this class's own versions. MoveTo has to precede
  // CutContent, which measures the widgets where they stand.
  SetPriority(kPriority);
  MoveTo(m_Position);
  CutContent();
}

CResizeableWindow::~CResizeableWindow()
{
  // Parts still listed outlive the window: they must not call its glue.
  CGui* gui = GetGui();
  // The interface's list may have deleted a part before the window goes, so the pointer is checked
  // against the list before it is followed.
  if (m_pBackground != nullptr && gui->IsValid(m_pBackground))
    m_pBackground->Detach(&m_MoveGlue);
  for (CButtonDragResizeable* border : {m_pRightBorder, m_pBottomBorder})
    if (border != nullptr && gui->IsValid(border))
      border->Detach(&m_ResizeGlue);
  if (m_pHorizontal != nullptr && gui->IsValid(m_pHorizontal))
    m_pHorizontal->Detach(&m_HorizontalGlue);
  if (m_pVertical != nullptr && gui->IsValid(m_pVertical))
    m_pVertical->Detach(&m_VerticalGlue);
  m_pGraphics->Delete2dObject(m_pRoot, false);
}

template <class F>
void CResizeableWindow::ForEachBar(F f)
{
  for (CScrollbar* bar : {m_pHorizontal, m_pVertical})
    if (bar != nullptr)
      f(*bar);
}

std::vector<CButtonDragResizeable*> CResizeableWindow::Borders() const
{
  std::vector<CButtonDragResizeable*> borders;
  for (CButtonDragResizeable* border : {m_pTopBorder, m_pBottomBorder, m_pRightBorder, m_pLeftBorder})
    if (border != nullptr)
      borders.push_back(border);
  return borders;
}

std::vector<CResizeableWindow::SContent> CResizeableWindow::Content()
{
  // The entries are copies of the geometry at this moment. MoveTo makes them out of date, so
  // callers take a new list whenever they need one.
  std::vector<SContent> content;
  for (CButtonStandard* button : m_ButtonList)
    content.push_back({button, button->GetPosition(), button->GetSize()});
  for (CTextBox* box : m_TextBoxList)
    content.push_back({box, box->GetPosition(), box->GetSize()});
  return content;
}

CVector2<short> CResizeableWindow::GetSize()
{
  // The background holds the current size, and no second copy is kept in step with it. The
  // record's size stands in when there is no background; such a window cannot be resized.
  return m_pBackground != nullptr ? m_pBackground->GetSize() : m_InitialSize;
}

// ---- Placement ----

void CResizeableWindow::MoveTo(CVector2<short> p)
{
  m_Position = p;
  CVector2<short> const size = GetSize();
  short const w = size.x, h = size.y;
  for (CButtonStandard* button : m_ButtonList)
  {
    // The offsets count against the direction of the content: with the window at 100, an original
    // place of 20 and an offset of 30, the button goes to 90, which is 10 pixels left of the
    // window's edge and is cut there.
    CVector2<short> const home = button->GetOriginalPosition();
    button->MoveTo(CVector2<short>(Short(p.x + home.x - m_nHorizontalOffset), Short(p.y + home.y - m_nVerticalOffset)));
  }
  for (CTextBox* box : m_TextBoxList)
  {
    CVector2<short> const home = box->GetOriginalPosition();
    box->MoveTo(CVector2<short>(Short(p.x + home.x - m_nHorizontalOffset), Short(p.y + home.y - m_nVerticalOffset)));
  }
  // The bars take no part in the scrolling. With the window at y 100 and 300 high, the horizontal
  // bar stands at y 350.
  if (m_pHorizontal != nullptr)
    m_pHorizontal->MoveTo(CVector2<short>(p.x, Short(p.y + h - kBarInset)));
  if (m_pVertical != nullptr)
    m_pVertical->MoveTo(CVector2<short>(Short(p.x + w - kBarInset), p.y));
  if (m_pBackground != nullptr)
    m_pBackground->MoveTo(p);
  if (m_pTopBorder != nullptr)
    m_pTopBorder->MoveTo(CVector2<short>(Short(p.x - kBorderReach), Short(p.y - kBorderReach)));
  if (m_pBottomBorder != nullptr)
    m_pBottomBorder->MoveTo(CVector2<short>(Short(p.x - kBorderReach), Short(p.y + h)));
  if (m_pRightBorder != nullptr)
    m_pRightBorder->MoveTo(CVector2<short>(Short(p.x + w), Short(p.y - kBorderReach)));
  if (m_pLeftBorder != nullptr)
    m_pLeftBorder->MoveTo(CVector2<short>(Short(p.x - kBorderReach), Short(p.y - kBorderReach)));
}

bool CResizeableWindow::IsHorizontalScrollbarNeeded()
{
  int const X = m_Position.x, w = GetSize().x;
  // Content that just touches an edge still fits: in a window from 100 to 300, a widget ending at
  // 300 needs no bar and one ending at 301 does. The near edge is tested too, so the bar stays
  // when the content has been scrolled past it.
  for (SContent const& c : Content())
    if (c.position.x < X || c.position.x + c.size.x > X + w)
      return true;
  return false;
}

bool CResizeableWindow::IsVerticalScrollbarNeeded()
{
  int const Y = m_Position.y, h = GetSize().y;
  for (SContent const& c : Content())
    if (c.position.y < Y || c.position.y + c.size.y > Y + h)
      return true;
  return false;
}

int CResizeableWindow::GetMinimumHorizontalCanvasSize()
{
  // The start values lie beyond usual screen positions, so the first widget replaces both. Widgets
  // from 20 to 120 and from 150 to 400 give 380. Without content the result is -64000, which
  // WindowResized treats as content that fits.
  int largest = -32000, smallest = 32000;
  for (SContent const& c : Content())
  {
    largest = std::max(largest, c.position.x + c.size.x);
    smallest = std::min(smallest, int(c.position.x));
  }
  return largest - smallest;
}

// Scrolling shifts both ends by the same amount, so the extent does not depend on the present
// offset.
int CResizeableWindow::GetMinimumVerticalCanvasSize()
{
  int largest = -32000, smallest = 32000;
  for (SContent const& c : Content())
  {
    largest = std::max(largest, c.position.y + c.size.y);
    smallest = std::min(smallest, int(c.position.y));
  }
  return largest - smallest;
}

void CResizeableWindow::CutContent()
{
  // A hidden window keeps its bars hidden; Show brings back those the content needs.
  bool const shown = IsVisible();
  if (m_pHorizontal != nullptr)
  {
    if (shown && IsHorizontalScrollbarNeeded())
      m_pHorizontal->Show();
    else
      m_pHorizontal->Hide();
  }
  if (m_pVertical != nullptr)
  {
    if (shown && IsVerticalScrollbarNeeded())
      m_pVertical->Show();
    else
      m_pVertical->Hide();
  }
  int const X = m_Position.x, Y = m_Position.y;
  CVector2<short> const size = GetSize();
  int const w = size.x, h = size.y;
  for (SContent const& c : Content())
  {
    // In a window from 100 to 300, a widget at 250 that is 80 wide gets a right cut of 30, and its
    // left amount of -150 becomes 0.
    unsigned short const right = Outside(c.position.x + c.size.x - (X + w));
    unsigned short const bottom = Outside(c.position.y + c.size.y - (Y + h));
    unsigned short const left = Outside(X - c.position.x);
    unsigned short const top = Outside(Y - c.position.y);
    // The amounts are passed on even when all four are 0, so that a cut from an earlier layout
    // does not stay on a widget that is inside again.
    if (auto* button = dynamic_cast<CButtonStandard*>(c.widget))
      button->CutContent(right, bottom, left, top);
    else if (auto* box = dynamic_cast<CTextBox*>(c.widget))
      box->CutContent(right, bottom, left, top);
  }
  // A size of -1 leaves that dimension of the bar as it is. The bar's SetSize announces no value,
  // so this does not lead back into the scroll handlers below.
  if (m_pHorizontal != nullptr)
    m_pHorizontal->SetSize(CVector2<short>(Short(w - 40), -1));
  if (m_pVertical != nullptr)
    m_pVertical->SetSize(CVector2<short>(-1, Short(h - 40)));
  // The extra 10 pixels cover the corners: for a window at x 100 that is 200 wide, the border
  // starts at 94 and ends at 304.
  if (m_pTopBorder != nullptr)
    m_pTopBorder->SetSize(Short(w + 10), 5);
  if (m_pBottomBorder != nullptr)
    m_pBottomBorder->SetSize(Short(w + 10), 5);
  if (m_pRightBorder != nullptr)
    m_pRightBorder->SetSize(5, Short(h + 10));
  if (m_pLeftBorder != nullptr)
    m_pLeftBorder->SetSize(5, Short(h + 10));
}

// ---- Scrolling, moving and resizing ----

void CResizeableWindow::ChangeScrollbarValue()
{
  if (m_pHorizontal == nullptr)
    return;
  // The fraction is dropped, so a value of 12.7 scrolls by 12 whole pixels.
  m_nHorizontalOffset = Short(static_cast<int>(m_pHorizontal->GetValue()));
  MoveTo(m_Position);
  CutContent();
}

void CResizeableWindow::VericalScrollbarValueChanged()
{
  if (m_pVertical == nullptr)
    return;
  // MoveTo applies both offsets, so the horizontal scroll position is kept while this one changes.
  m_nVerticalOffset = Short(static_cast<int>(m_pVertical->GetValue()));
  MoveTo(m_Position);
  CutContent();
}

void CResizeableWindow::WindowMoved()
{
  // A resize in progress takes precedence over a move, and one pass carries out one step at most,
  // since several handles can report the same mouse movement.
  if (m_bResizing || m_bMovedInPass)
    return;
  m_bMovedInPass = true;
  if (m_nMovable == 0 || m_pMouse == nullptr)
    return;
  CPoint<int> const at = m_pMouse->GetAbsPos();
  // The position 0, 0 stands for no earlier mouse position. Taking the present one makes the first
  // difference 0, so the window does not jump to the mouse.
  if (m_LastMouse.x == 0 && m_LastMouse.y == 0)
    m_LastMouse = at;
  CPoint<int> const screen = m_pGraphics->GetResolution();
  short x = Short(m_Position.x + (at.x - m_LastMouse.x));
  short y = Short(m_Position.y + (at.y - m_LastMouse.y));
  // The limits hold the window's top left corner, not its far side: on a screen 800 wide, x goes
  // up to 795. The lower limit of 0 is applied last and so wins.
  x = std::min<short>(x, Short(screen.x - kScreenMargin));
  y = std::min<short>(y, Short(screen.y - kScreenMargin));
  m_Position = CVector2<short>(std::max<short>(x, 0), std::max<short>(y, 0));
  MoveTo(m_Position);
  CutContent();
}

void CResizeableWindow::WindowResized()
{
  // Set before the test of the pass: the background is polled first and may have used up this
  // pass, but the flag then makes it give way in the next one. WindowUp clears it.
  m_bResizing = true;
  if (m_bMovedInPass)
    return;
  m_bMovedInPass = true;
  if (m_pMouse == nullptr)
    return;
  CPoint<int> const at = m_pMouse->GetAbsPos();
  if (m_LastMouse.x == 0 && m_LastMouse.y == 0)
    m_LastMouse = at;
  // Both axes follow the mouse whichever of the two borders is dragged.
  int const dx = at.x - m_LastMouse.x, dy = at.y - m_LastMouse.y;
  CVector2<short> const size = GetSize();
  int const w = size.x + dx, h = size.y + dy;
  CPoint<int> const screen = m_pGraphics->GetResolution();
  // The new size is taken as a whole or not at all: if one axis breaks its limit, the other does
  // not change either. On a screen 800 wide with the window at x 100, a width of 694 passes and
  // 695 does not.
  if (w > m_nMinimumWidth && h > m_nMinimumHeight && m_Position.x + w < screen.x - kScreenMargin &&
      m_Position.y + h < screen.y - kScreenMargin && m_pBackground != nullptr)
  {
    // This comes before the placement below, which reads the size from the background.
    m_pBackground->SetSize(Short(w), Short(h));
    auto range = [](int maximum) { return CDiscreteRange(CFixedPoint(0), CFixedPoint(maximum), CFixedPoint(1)); };
    if (m_pVertical != nullptr)
    {
      m_pVertical->SetRange(range(h));
      int const canvas = GetMinimumVerticalCanvasSize();
      // Content 500 high in a window 300 high gives a range of 0 to 200, just the part that does
      // not fit. Content that fits gives the window's own height.
      m_pVertical->SetRange(range(canvas > h ? canvas - h : h));
    }
    if (m_pHorizontal != nullptr)
    {
      int const canvas = GetMinimumHorizontalCanvasSize();
      m_pHorizontal->SetRange(range(canvas > w ? canvas - w : w));
    }
  }
  MoveTo(m_Position);
  CutContent();
}

void CResizeableWindow::UpdateInner(CMouse* mouse)
{
  // The handlers called during the polling read the mouse from here. Without a mouse the handles
  // are not polled and the last position is kept.
  m_pMouse = mouse;
  // The handles report their drags against the mouse position of the previous pass.
  if (mouse != nullptr)
  {
    if (m_pBackground != nullptr)
      m_pBackground->UpdateInner(mouse);
    for (CButtonDragResizeable* border : {m_pRightBorder, m_pBottomBorder})
      if (border != nullptr)
        border->UpdateInner(mouse);
    m_LastMouse = mouse->GetAbsPos();
  }
  // Opens the next pass for one new move or resize.
  m_bMovedInPass = false;
}

// ---- The widget ----

void CResizeableWindow::SetPriority(float priority)
{
  m_fPriority = priority;
  TWindow::SetPriority(priority);
  // The fractions put the parts in a fixed order: at 94 the background has 94, the borders 94.01,
  // the content 94.1 and the scroll bars 94.2.
  for (CButtonStandard* button : m_ButtonList)
    button->SetPriority(priority + 0.1f);
  for (CTextBox* box : m_TextBoxList)
    box->SetPriority(priority + 0.1f);
  ForEachBar([priority](CScrollbar& bar) { bar.SetPriority(priority + 0.2f); });
  if (m_pBackground != nullptr)
    m_pBackground->SetPriority(priority);
  for (CButtonDragResizeable* border : Borders())
    border->SetPriority(priority + 0.01f);
}

void CResizeableWindow::Show()
{
  SetVisible(true);
  if (m_pBackground != nullptr)
    m_pBackground->Show();
  for (CButtonStandard* button : m_ButtonList)
    button->Show();
  for (CTextBox* box : m_TextBoxList)
    box->Show();
  for (CButtonDragResizeable* border : Borders())
    border->Show();
  // The scroll bars are not shown directly: CutContent decides on them, and it needs the visible
  // flag set above to show any.
  CutContent();
}

void CResizeableWindow::Hide()
{
  SetVisible(false);
  // Sent after the flag has changed, so an observer that asks finds the window already hidden.
  NotifyValueChange();
  if (m_pBackground != nullptr)
    m_pBackground->Hide();
  for (CButtonStandard* button : m_ButtonList)
    button->Hide();
  for (CTextBox* box : m_TextBoxList)
    box->Hide();
  for (CButtonDragResizeable* border : Borders())
    border->Hide();
  ForEachBar([](CScrollbar& bar) { bar.Hide(); });
}

void CResizeableWindow::KillWindow()
{
  // The parts are entries of their own in the interface's list, so killing the window alone would
  // leave them there.
  TWindow::KillObject();
  for (CButtonStandard* button : m_ButtonList)
    button->KillObject();
  for (CTextBox* box : m_TextBoxList)
    box->KillObject();
  if (m_pBackground != nullptr)
    m_pBackground->KillObject();
  ForEachBar([](CScrollbar& bar) { bar.KillObject(); });
  for (CButtonDragResizeable* border : Borders())
    border->KillObject();
}

CGuiObject* CResizeableWindow::GetGuiObject(CString const& name)
{
  // Buttons are searched first, so a button hides a text box of the same name.
  if (CButtonStandard* button = m_Buttons.Get(name))
    return button;
  return m_TextBoxes.Get(name);
}

TButton* CResizeableWindow::GetButton(CString const& name)
{
  return m_Buttons.Get(name);
}
