/*
 * Lays the options of a choice out as a line of rows hung from one 2D origin object.
 * UpdateGraphics works out the step between rows, moves the rows and ends in Restack, which resets
 * their drawing order. Update restacks again and then lifts the row under the mouse. The origin
 * carries the box's place on screen, so moving the box leaves the rows' own offsets alone.
 */
#include "engine/gui/overlappingelementsbox.h"

#include "engine/graphics/graphics.h"
#include "engine/graphics/object2d.h"
#include "engine/gui/gui.h"
#include "engine/gui/overlappingelementsboxtype.h"
#include "engine/gui/standardlistbox.h"

namespace
{
// Adds a half and cuts off the fraction, so for values from zero up 30.4 gives 30 and 30.5 gives
// 31.
int Round(float x)
{
  return static_cast<int>(x + 0.5f);
}
} // namespace

COverlappingElementsBox::COverlappingElementsBox(CGraphics& graphics, CGui& gui, CPoint<int> position,
                                                 CPoint<int> size, EGuiOrientation orientation, CPoint<int>,
                                                 COverlappingElementsBoxType* type)
  : TOverlappingElementsBox<CStandardlistboxItem>(gui, type, position, size, orientation, type),
    m_Graphics(graphics), m_Gui(gui), m_nAlignment(type != nullptr ? type->GetFormat() : ALIGN_LEFT)
{
  CPoint<int> const screen = graphics.GetResolution();
  m_pOrigin = new C2dObject(CVector2<unsigned short>(static_cast<unsigned short>(screen.x),
                                                     static_cast<unsigned short>(screen.y)));
  graphics.AppendToOrigo(m_pOrigin);
  m_pOrigin->SetPixelSize(CVector2<short>(static_cast<short>(size.x), static_cast<short>(size.y)));
  MoveTo(CVector2<short>(static_cast<short>(position.x), static_cast<short>(position.y)));
}

COverlappingElementsBox::~COverlappingElementsBox()
{
  m_Choice.RemoveAll();
  // Goes by the origin's own child links, since the option list is already empty. The rows may
  // outlive the box and must not stay hung from a deleted origin.
  while (CGraphicalObject* child = m_pOrigin->GetChildLink())
    child->DetachFromAll();
  m_pOrigin->DetachFromAll();
  m_Graphics.Delete2dObject(m_pOrigin, false);
}

void COverlappingElementsBox::Restack()
{
  for (CStandardlistboxItem* item : m_Choice.GetOptions())
  {
    static_cast<TListboxItem*>(item)->Detach();
    item->AttachTo(m_pOrigin);
  }
}

void COverlappingElementsBox::Update(CMouse*)
{
  // Puts the row lifted on the last call back in its place first. With rows A, B, C and the mouse
  // on A the order is B, C, A; moving to B then gives A, C, B.
  Restack();
  CGuiObject* const under = m_Gui.GetObjectUnderMouse();
  if (under == nullptr)
    return;
  for (CStandardlistboxItem* item : m_Choice.GetOptions())
    if (item->HasGUIObject(under))
    {
      static_cast<TListboxItem*>(item)->Detach();
      item->AttachTo(m_pOrigin);
      return;
    }
}

void COverlappingElementsBox::Show()
{
  SetVisible(true);
  for (CStandardlistboxItem* item : m_Choice.GetOptions())
    item->Show();
  m_pOrigin->Activate();
  // Needs the visible flag set above: UpdateGraphics returns at once for a hidden box, so rows
  // added while it was hidden get their places here.
  UpdateGraphics();
}

void COverlappingElementsBox::Hide()
{
  SetVisible(false);
  for (CStandardlistboxItem* item : m_Choice.GetOptions())
    item->Hide();
  m_pOrigin->Deactivate();
}

void COverlappingElementsBox::AttachTo(C2dObject* parent)
{
  m_pOrigin->DetachFromAll();
  m_pOrigin->AttachTo(parent != nullptr ? static_cast<CGraphicalObject*>(parent) : &m_Graphics.GetOrigo());
}

bool COverlappingElementsBox::HasGUIObject(CGuiObject* object)
{
  if (object == this)
    return true;
  for (CStandardlistboxItem* item : m_Choice.GetOptions())
    if (item->HasGUIObject(object))
      return true;
  return false;
}

void COverlappingElementsBox::UpdateGraphics()
{
  CList<CStandardlistboxItem*>& items = m_Choice.GetOptions();
  if (items.IsEmpty() || !IsVisible())
    return;
  int const n = items.GetSize();
  float const width = static_cast<float>(m_Size.x);
  float const first = static_cast<float>(items.GetHeadData()->GetSize().x);
  int const spacing = m_pType != nullptr ? m_pType->GetSpacing() : 1;
  float const roomy = first + static_cast<float>(spacing);
  float const squeezed = (width - first) / static_cast<float>(n);
  // The smaller step wins. With width 200, first row 50 and spacing 2, roomy is 52. Five rows give
  // squeezed 150 / 5 = 30, so they stand at 0, 30, 60, 90 and 120 and overlap; two rows give 75
  // and keep 52.
  float const step = squeezed < roomy ? squeezed : roomy;
  int start = 0;
  // For two rows at step 52 in a width of 200, right gives 200 - 104 = 96 and centre 100 - 52 =
  // 48; left stays at 0.
  if (m_nAlignment == ALIGN_RIGHT)
    start = m_Size.x - Round(static_cast<float>(n) * step);
  else if (m_nAlignment == ALIGN_CENTRE)
    start = static_cast<int>(static_cast<float>(m_Size.x / 2) - static_cast<float>(Round(static_cast<float>(n) * step)) / 2.0f);
  int i = 0;
  for (CStandardlistboxItem* item : items)
  {
    item->MoveTo(CVector2<short>(static_cast<short>(start + Round(static_cast<float>(i) * step)), 0));
    ++i;
  }
  Restack();
}

void COverlappingElementsBox::MoveTo(CVector2<short> position)
{
  CPoint<int> const screen = m_Graphics.GetResolution();
  m_Position = CPoint<int>(position.x, position.y);
  // m_Position keeps the caller's coordinates and the origin alone gets the half-screen shift: on
  // a 1024 by 768 screen (10, 20) becomes (522, 404).
  m_pOrigin->MoveTo(CPoint<int>(position.x + screen.x / 2, position.y + screen.y / 2));
}
