/*
 * Rows of a list box, each standing for one fixed window that the interface object may clear
 * before the row itself dies. For that reason the row's methods reach the window through one
 * validity check and do nothing, or return a zero size or position, once it is gone. The list box
 * inherits its layout and scrolling and adds only what has to reach into the rows, namely widget
 * lookup and scope.
 */
#include "engine/gui/standardlistbox.h"

#include "engine/gui/fixedwindow.h"
#include "engine/gui/gui.h"
#include "engine/gui/listbox.inl"

// The header declares these three extern, so their member bodies from listbox.inl are generated
// here, and other users of the header link against them.
template class CListbox<CStandardlistboxItem>;
template class CSimpleListbox<CStandardlistboxItem>;
template class CFixedMaxSizeListbox<CStandardlistboxItem>;

CStandardlistboxItem::CStandardlistboxItem(CGui& gui, CGraphicsSet& set, CString const& layout)
  : m_Gui(gui), m_pWindow(gui.CreateFixedWindow(layout, set))
{
}

CStandardlistboxItem::~CStandardlistboxItem()
{
  // In a destructor the virtual call runs this class's version; a derived row's override is no
  // longer reachable.
  KillObject();
}

CFixedWindow* CStandardlistboxItem::Live() const
{
  // The window may be gone already when the interface object was cleared first.
  return m_pWindow != nullptr && m_Gui.IsValid(m_pWindow) ? m_pWindow : nullptr;
}

void CStandardlistboxItem::KillObject()
{
  if (CFixedWindow* window = Live())
    window->KillWindow();
  // Forgetting the pointer makes a second kill harmless, such as the destructor's after an
  // explicit one.
  m_pWindow = nullptr;
}

void CStandardlistboxItem::MoveTo(CVector2<short> position)
{
  if (CFixedWindow* window = Live())
    window->MoveTo(position);
}

CVector2<short> CStandardlistboxItem::GetSize()
{
  CFixedWindow* window = Live();
  return window != nullptr ? window->GetSize() : CVector2<short>(0, 0);
}

CVector2<short> CStandardlistboxItem::GetPosition()
{
  CFixedWindow* window = Live();
  return window != nullptr ? window->GetPosition() : CVector2<short>(0, 0);
}

void CStandardlistboxItem::Show()
{
  // Set even without a window, so IsShown tells what was last asked for.
  m_bVisible = true;
  if (CFixedWindow* window = Live())
    window->Show();
}

void CStandardlistboxItem::Hide()
{
  m_bVisible = false;
  if (CFixedWindow* window = Live())
    window->Hide();
}

void CStandardlistboxItem::AttachTo(C2dObject* parent)
{
  if (CFixedWindow* window = Live())
    window->AttachTo(parent);
}

bool CStandardlistboxItem::HasGUIObject(CGuiObject* object)
{
  CFixedWindow* window = Live();
  return window != nullptr && window->HasGUIObject(object);
}

void CStandardlistboxItem::SetScope(CString const& scope)
{
  if (CFixedWindow* window = Live())
    window->SetScope(scope);
}

CStandardlistbox::CStandardlistbox(CGraphics& graphics, CGui& gui, CString const& background, CVector2<short> position,
                                   CVector2<short> size, CString const& parent, CString const& scrollbarType,
                                   int border, EGuiOrientation orientation, CVector2<short> positionPair,
                                   CListboxType* type)
  : CFixedMaxSizeListbox<CStandardlistboxItem>(graphics, gui, background, position, size, parent, scrollbarType,
                                               border, orientation, positionPair, type)
{
  if (m_pBackground != nullptr)
    m_pBackground->SetSize(size);
}

bool CStandardlistbox::HasGUIObject(CGuiObject* object)
{
  if (object == this)
    return true;
  for (CStandardlistboxItem* item : Items())
    if (item->HasGUIObject(object))
      return true;
  return false;
}

void CStandardlistbox::SetScope(CString const& scope)
{
  CGuiObject::SetScope(scope);
  // Reaches the rows held at the time of the call.
  for (CStandardlistboxItem* item : Items())
    item->SetScope(scope);
}
