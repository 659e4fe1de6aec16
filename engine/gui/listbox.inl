#pragma once
// The list-box templates' definitions: included by the files that instantiate them.

#include <algorithm>
#include <cmath>

#include "engine/foundation/log.h"
#include "engine/foundation/logcategories.h"
#include "engine/frame/mouse.h"
#include "engine/graphics/graphics.h"
#include "engine/graphics/object2d.h"
#include "engine/gui/gui.h"
#include "engine/gui/listbox.h"
#include "engine/gui/listboxtype.h"
#include "engine/gui/scrollbar.h"

namespace listboxdetail
{
inline void DetachChildren(C2dObject* object)
{
  while (CGraphicalObject* child = object->GetChildLink())
    child->DetachFromAll();
}
} // namespace listboxdetail

// ---- CListbox ----

template <class T>
CListbox<T>::CListbox(CGui& gui, CListboxType* type) : CGuiObject(type, &gui)
{
}

template <class T>
CListbox<T>::~CListbox()
{
  m_Choice.RemoveAll();
  CDeleteList::DeleteList(m_Items);
  for (T* item : m_Discarded)
    delete item;
}

template <class T>
std::vector<T*> CListbox<T>::Items() const
{
  std::vector<T*> items;
  items.reserve(static_cast<size_t>(m_Items.GetSize()));
  for (typename CList<T*>::Iterator it = m_Items.GetHead(); it.IsValid(); ++it)
    if (!it.IsRemoved())
      items.push_back(*it);
  return items;
}

template <class T>
void CListbox<T>::Discard(T* item)
{
  item->KillObject();
  CGui* gui = GetGui();
  if (gui != nullptr && gui->IsInPass())
    m_Discarded.push_back(item);
  else
    delete item;
}

template <class T>
void CListbox<T>::DeleteDiscarded()
{
  std::vector<T*> discarded;
  discarded.swap(m_Discarded);
  for (T* item : discarded)
    delete item;
}

template <class T>
void CListbox<T>::Add(T* item, bool refresh)
{
  m_Items.Append(item);
  m_Choice.Add(item, refresh);
  if (refresh)
    this->UpdateGraphics();
}

template <class T>
void CListbox<T>::Add(CList<T*> const& items)
{
  for (T* item : items)
  {
    m_Items.Append(item);
    m_Choice.Add(item, false);
  }
  this->UpdateGraphics();
}

template <class T>
void CListbox<T>::Insert(T* item, bool refresh)
{
  m_Items.Insert(item);
  m_Choice.Insert(item, refresh);
  if (refresh)
    this->UpdateGraphics();
}

template <class T>
void CListbox<T>::InsertBefore(T* item, typename CList<T*>::Iterator position, bool)
{
  T* const before = position.IsValid() ? *position : nullptr;
  m_Choice.InsertBefore(item, position, false);
  if (before != nullptr)
    m_Items.InsertBefore(item, before);
  else
    m_Items.Append(item);
}

template <class T>
void CListbox<T>::Remove(T* item, bool refresh)
{
  m_Choice.Remove(item, refresh);
  m_Items.Remove(item);
  if (refresh)
    this->UpdateGraphics();
}

template <class T>
void CListbox<T>::RemoveAll()
{
  m_Choice.RemoveAll();
  m_Items.RemoveAll();
  this->UpdateGraphics();
}

template <class T>
void CListbox<T>::DeleteAndRemoveAll()
{
  m_Choice.RemoveAll();
  std::vector<T*> const items = Items();
  m_Items.RemoveAll();
  for (T* item : items)
    Discard(item);
  if (GetGui() == nullptr || !GetGui()->IsInPass())
    DeleteDiscarded();
  this->UpdateGraphics();
}

// ---- CSimpleListbox ----

template <class T>
CSimpleListbox<T>::CSimpleListbox(CGraphics& graphics, CGui& gui, CString const& background, CVector2<short> position,
                                  CVector2<short> size, float, CString const&, int spacing, int border,
                                  EGuiOrientation orientation, CVector2<short>, CListboxType* type)
  : CListbox<T>(gui, type), m_fPriority(94.0f), m_Gui(gui), m_Graphics(graphics), m_Position(position),
    m_Size(size), m_nSpacing(spacing), m_nBorder(border), m_eOrientation(orientation)
{
  CPoint<int> const screen = graphics.GetResolution();
  m_nScreenWidth = screen.x;
  m_nScreenHeight = screen.y;
  m_pOrigin = new C2dObject(CVector2<unsigned short>(static_cast<unsigned short>(screen.x),
                                                     static_cast<unsigned short>(screen.y)));
  graphics.AppendToOrigo(m_pOrigin);
  m_pOrigin->SetPixelSize(size);
  if (!background.IsEmpty())
  {
    CString text;
    m_pBackground = graphics.CreateVisible2dObj(background, nullptr, false, text);
    if (m_pBackground == nullptr)
      gui.LogMissingOnce("sprite type", background);
    else
    {
      m_pBackground->SetSize(size);
      m_pBackground->MoveTo(CPoint<int>(0, 0));
      m_pBackground->SetState(1);
      m_pBackground->DetachFromAll();
      m_pBackground->AttachTo(m_pOrigin);
    }
  }
  m_fPriority = 94.0f;
  CSimpleListbox<T>::MoveTo(position);
}

template <class T>
CSimpleListbox<T>::~CSimpleListbox()
{
  if (m_bRegistered)
    m_Graphics.Detach2dCollisionObserver(m_pOrigin, *this);
  if (m_pBackground != nullptr)
  {
    m_pBackground->DetachFromAll();
    m_Graphics.Delete2dObject(m_pBackground, false);
  }
  listboxdetail::DetachChildren(m_pOrigin);
  m_pOrigin->DetachFromAll();
  m_Graphics.Delete2dObject(m_pOrigin, false);
}

template <class T>
CVector2<short> CSimpleListbox<T>::Anchored(CVector2<short> position) const
{
  int const w = m_nScreenWidth, h = m_nScreenHeight;
  int dx = 0, dy = 0;
  switch (m_eOrientation)
  {
  case UPPER_RIGHT:
    dx = w;
    break;
  case LOWER_LEFT:
    dy = h;
    break;
  case LOWER_RIGHT:
    dx = w;
    dy = h;
    break;
  case CENTER:
    dx = w / 2;
    dy = h / 2;
    break;
  case CENTER_UP:
    dx = w / 2;
    break;
  case CENTER_DOWN:
    dx = w / 2;
    dy = h;
    break;
  default:
    break;
  }
  return CVector2<short>(static_cast<short>(position.x + dx), static_cast<short>(position.y + dy));
}

template <class T>
void CSimpleListbox<T>::SetPriority(float priority)
{
  m_fPriority = priority;
  for (T* item : this->Items())
    item->SetPriority(priority + 0.1f);
}

template <class T>
void CSimpleListbox<T>::MoveTo(CVector2<short> position)
{
  m_Position = position;
  m_pOrigin->MoveTo(CPoint<int>(position.x + m_nScreenWidth / 2, position.y + m_nScreenHeight / 2));
}

template <class T>
void CSimpleListbox<T>::CenterTo(CVector2<short> position)
{
  int x = position.x, y = position.y;
  if (m_pBackground != nullptr)
  {
    CVector2<short> const size = m_pBackground->GetSize();
    x -= size.x / 2;
    y -= size.y / 2;
  }
  else if (!this->m_Items.IsEmpty())
  {
    CVector2<short> const size = GetSize();
    x -= size.x / 2;
    y -= size.y / 2;
  }
  this->MoveTo(CVector2<short>(static_cast<short>(x), static_cast<short>(y)));
}

template <class T>
CVector2<short> CSimpleListbox<T>::GetSize()
{
  std::vector<T*> const items = this->Items();
  if (items.empty())
    return CVector2<short>(0, 0);
  int height = 0;
  for (T* item : items)
    height += m_nSpacing + item->GetSize().y;
  return CVector2<short>(items.front()->GetSize().x, static_cast<short>(height));
}

template <class T>
void CSimpleListbox<T>::SetSize(CVector2<short> size)
{
  if (m_pBackground != nullptr)
    m_pBackground->SetSize(size);
  m_Size = size;
  m_pOrigin->SetPixelSize(size);
}

template <class T>
void CSimpleListbox<T>::Show()
{
  this->SetVisible(true);
  ShowBackground();
  for (T* item : this->Items())
    item->Show();
  m_pOrigin->Activate();
}

template <class T>
void CSimpleListbox<T>::Hide()
{
  this->SetVisible(false);
  for (T* item : this->Items())
    item->Hide();
  if (m_pBackground != nullptr)
    m_pBackground->Deactivate();
  m_pOrigin->Deactivate();
}

template <class T>
void CSimpleListbox<T>::ShowBackground()
{
  if (m_pBackground != nullptr)
    m_pBackground->Activate();
}

template <class T>
void CSimpleListbox<T>::KillObject()
{
  if (m_pBackground != nullptr)
  {
    m_pBackground->Deactivate();
    m_pBackground->DetachFromAll();
  }
  CGuiObject::KillObject();
  for (T* item : this->Items())
    item->KillObject();
}

template <class T>
void CSimpleListbox<T>::UpdateGraphics()
{
  CVector2<short> corner = Anchored(m_Position);
  if (m_eOrientation == CENTER_UP || m_eOrientation == CENTER_DOWN)
    corner = m_Position;
  corner.x = static_cast<short>(corner.x + m_nBorder);
  corner.y = static_cast<short>(corner.y + m_nBorder);
  std::vector<T*> const items = this->Items();
  for (T* item : items)
  {
    static_cast<TListboxItem*>(item)->Detach();
    item->AttachTo(m_pOrigin);
  }
  if (m_pBackground != nullptr)
  {
    m_pBackground->DetachFromAll();
    m_pBackground->AttachTo(m_pOrigin);
  }
  for (T* item : items)
  {
    corner.y = static_cast<short>(corner.y + m_nSpacing);
    item->MoveTo(corner);
    corner.y = static_cast<short>(corner.y + item->GetSize().y);
  }
}

template <class T>
void CSimpleListbox<T>::AttachTo(C2dObject* parent)
{
  m_pOrigin->DetachFromAll();
  m_pOrigin->AttachTo(parent != nullptr ? static_cast<CGraphicalObject*>(parent) : &m_Graphics.GetOrigo());
}

template <class T>
void CSimpleListbox<T>::MoveToFront() const
{
  if (m_pBackground != nullptr)
    m_Graphics.Move2dObjectToFront(m_pBackground, m_pOrigin);
  for (T* item : this->Items())
    item->MoveToFront();
  m_Gui.MoveToFront(this);
}

template <class T>
void CSimpleListbox<T>::MoveToBack() const
{
  if (m_pBackground != nullptr)
    m_Graphics.Move2dObjectToBack(m_pBackground, m_pOrigin);
  for (T* item : this->Items())
    item->MoveToBack();
  m_Gui.MoveToBack(this);
}

// ---- CFixedMaxSizeListbox ----

template <class T>
CFixedMaxSizeListbox<T>::CFixedMaxSizeListbox(CGraphics& graphics, CGui& gui, CString const& background,
                                              CVector2<short> position, CVector2<short> size, CString const& parent,
                                              CString const& scrollbarType, int border, EGuiOrientation orientation,
                                              CVector2<short> positionPair, CListboxType* type)
  : CSimpleListbox<T>(graphics, gui, background, position, size, 94.0f, parent, 0, border, orientation,
                      positionPair, type),
    m_ScrollGlue(*this, &CFixedMaxSizeListbox<T>::OnScrollbarvalueChange, nullptr, nullptr, nullptr), m_pType(type)
{
  if (!scrollbarType.IsEmpty())
  {
    m_pScrollbar = gui.CreateScrollbar(scrollbarType);
    if (m_pScrollbar != nullptr)
    {
      CPoint<int> const offset = type != nullptr ? type->GetScrollbarOffset() : CPoint<int>(0, 0);
      m_pScrollbar->Show();
      m_pScrollbar->SetSize(CVector2<short>(-1, size.y));
      m_pScrollbar->MoveTo(CVector2<short>(static_cast<short>(size.x + offset.x), static_cast<short>(offset.y)));
      m_pScrollbar->TScrollbar::Attach(&m_ScrollGlue);
      m_pScrollbar->Hide();
      m_pScrollbar->AttachTo(this->m_pOrigin);
      m_pScrollbar->SetValue(0.0f, true);
      m_pScrollbar->SetRange(CDiscreteRange(CFixedPoint(0), CFixedPoint(0), CFixedPoint(1)));
    }
  }
  if (type == nullptr || type->CheckMouseOver())
  {
    graphics.Attach2dCollisionObserver(this->m_pOrigin, *this);
    this->m_bRegistered = true;
  }
  MoveTo(position);
}

template <class T>
CFixedMaxSizeListbox<T>::~CFixedMaxSizeListbox()
{
  if (m_pScrollbar != nullptr && this->GetGui()->IsValid(m_pScrollbar))
  {
    m_pScrollbar->TScrollbar::Detach(&m_ScrollGlue);
    m_pScrollbar->Detach();
  }
}

template <class T>
bool CFixedMaxSizeListbox<T>::HasBar() const
{
  return m_pScrollbar != nullptr && this->GetGui()->IsValid(m_pScrollbar);
}

template <class T>
short CFixedMaxSizeListbox<T>::RowHeight(T* item)
{
  short const height = item->GetSize().y;
  if (height > 0)
    return height;
  if (!m_bLoggedFlatRow)
    Log(__FILE__, __LINE__, LogCategory::KELDANE_ERROR)
        << "List box \"" << this->GetName() << "\": a row of height " << height << " counts as 1 pixel high."
        << std::endl;
  m_bLoggedFlatRow = true;
  return 1;
}

template <class T>
void CFixedMaxSizeListbox<T>::UpdateRange()
{
  if (!HasBar())
    return;
  int const top = std::max(0, m_nAddedCount - m_nVisibleCount);
  m_pScrollbar->SetRange(CDiscreteRange(CFixedPoint(0), CFixedPoint(top), CFixedPoint(1)));
}

template <class T>
void CFixedMaxSizeListbox<T>::Add(T* item, bool refresh)
{
  ++m_nAddedCount;
  if (!m_bVariableSize)
  {
    m_nVisibleCount = static_cast<int>(static_cast<float>(this->m_Size.y) / static_cast<float>(RowHeight(item)));
    UpdateRange();
  }
  else if (m_nMaxItems != -1 && this->m_Items.GetSize() > m_nMaxItems)
  {
    // The list owns its rows: the dropped one is deleted, not let go.
    T* const oldest = this->m_Items.GetHeadData();
    Remove(oldest, true);
    this->Discard(oldest);
  }
  CListbox<T>::Add(item, refresh);
}

template <class T>
void CFixedMaxSizeListbox<T>::Insert(T* item, bool refresh)
{
  ++m_nAddedCount;
  CListbox<T>::Insert(item, refresh);
}

template <class T>
void CFixedMaxSizeListbox<T>::InsertBefore(T* item, typename CList<T*>::Iterator position, bool refresh)
{
  ++m_nAddedCount;
  CListbox<T>::InsertBefore(item, position, refresh);
}

template <class T>
void CFixedMaxSizeListbox<T>::Remove(T* item, bool refresh)
{
  --m_nAddedCount;
  CListbox<T>::Remove(item, refresh);
}

template <class T>
void CFixedMaxSizeListbox<T>::RemoveAll()
{
  m_nAddedCount = 0;
  CListbox<T>::RemoveAll();
}

template <class T>
void CFixedMaxSizeListbox<T>::DeleteAndRemoveAll()
{
  m_nAddedCount = 0;
  m_HiddenItems.RemoveAll();
  CListbox<T>::DeleteAndRemoveAll();
}

template <class T>
void CFixedMaxSizeListbox<T>::SetScrollbarToMax()
{
  if (HasBar())
    m_pScrollbar->SetValue(m_pScrollbar->GetMax(), true);
}

template <class T>
void CFixedMaxSizeListbox<T>::UseVariableSizeItems()
{
  m_bVariableSize = true;
  if (HasBar())
  {
    m_pScrollbar->SetValue(0.0f, true);
    m_pScrollbar->SetRange(CDiscreteRange(CFixedPoint(0), CFixedPoint(1), CFixedPoint(0.01f)));
  }
}

template <class T>
void CFixedMaxSizeListbox<T>::MoveTo(CVector2<short> position)
{
  CVector2<short> const anchored = this->Anchored(position);
  CSimpleListbox<T>::MoveTo(anchored);
}

template <class T>
void CFixedMaxSizeListbox<T>::Show()
{
  this->SetVisible(true);
  this->ShowBackground();
  for (TListboxItem* item : m_HiddenItems)
    item->Hide();
  if (HasBar())
  {
    if (!m_bVariableSize && m_pScrollbar->GetMax() >= 1.0f)
      m_pScrollbar->Show();
    m_pScrollbar->SetValue(m_pScrollbar->GetValue(), false);
  }
  this->m_pOrigin->Activate();
  UpdateGraphics();
}

template <class T>
void CFixedMaxSizeListbox<T>::Hide()
{
  CSimpleListbox<T>::Hide();
  if (HasBar())
    m_pScrollbar->Hide();
}

template <class T>
void CFixedMaxSizeListbox<T>::KillObject()
{
  CSimpleListbox<T>::KillObject();
  if (HasBar())
    m_pScrollbar->KillObject();
}

template <class T>
void CFixedMaxSizeListbox<T>::MoveToFront() const
{
  CSimpleListbox<T>::MoveToFront();
  if (m_pScrollbar != nullptr && this->GetGui()->IsValid(m_pScrollbar))
    m_pScrollbar->MoveToFront();
}

template <class T>
void CFixedMaxSizeListbox<T>::MoveToBack() const
{
  CSimpleListbox<T>::MoveToBack();
  if (m_pScrollbar != nullptr && this->GetGui()->IsValid(m_pScrollbar))
    m_pScrollbar->MoveToBack();
}

template <class T>
void CFixedMaxSizeListbox<T>::SetSize(CVector2<short> size)
{
  CSimpleListbox<T>::SetSize(size);
  if (HasBar())
    m_pScrollbar->SetSize(CVector2<short>(-1, size.y));
  m_nAddedCount = GetNumberOfElements();
  if (m_nAddedCount > 0)
  {
    if (!m_bVariableSize)
    {
      m_nVisibleCount = static_cast<int>(static_cast<float>(size.y) /
                                         static_cast<float>(RowHeight(this->m_Items.GetHeadData())));
      UpdateRange();
    }
    else if (m_nMaxItems != -1 && m_nMaxItems < this->m_Items.GetSize())
    {
      T* const oldest = this->m_Items.GetHeadData();
      Remove(oldest, true);
      this->Discard(oldest);
    }
  }
  UpdateGraphics();
}

template <class T>
void CFixedMaxSizeListbox<T>::Reattach()
{
  for (T* item : this->Items())
  {
    static_cast<TListboxItem*>(item)->Detach();
    item->AttachTo(this->m_pOrigin);
  }
  if (HasBar())
  {
    m_pScrollbar->Detach();
    m_pScrollbar->AttachTo(this->m_pOrigin);
  }
}

template <class T>
void CFixedMaxSizeListbox<T>::UpdateGraphics()
{
  if (m_bVariableSize)
    UpdateVariableLayout();
  else
    UpdateFixedLayout();
}

template <class T>
void CFixedMaxSizeListbox<T>::UpdateFixedLayout()
{
  std::vector<T*> const items = this->Items();
  if (items.empty())
  {
    // Nothing to scroll: the bar has no use (auto-hide).
    if (HasBar() && m_bAutoHideScrollbar)
      m_pScrollbar->Hide();
    return;
  }
  bool const bar = HasBar();
  if (bar)
  {
    m_pScrollbar->AttachTo(this->m_pOrigin);
    if (m_pScrollbar->GetMax() >= 1.0f)
    {
      if (this->IsVisible())
        m_pScrollbar->Show();
    }
    else
      m_pScrollbar->Hide();
  }
  int const first = bar && m_pScrollbar->IsVisible() ? static_cast<int>(m_pScrollbar->GetValue()) : 0;
  short const h = RowHeight(items.front());
  if (this->IsVisible())
  {
    CVector2<short> place(static_cast<short>(this->m_nBorder), static_cast<short>(this->m_nBorder));
    for (int i = 0; i < static_cast<int>(items.size()); ++i)
    {
      T* const item = items[static_cast<size_t>(i)];
      if (i >= first && i < first + m_nVisibleCount)
      {
        item->MoveTo(place);
        place.y = static_cast<short>(place.y + h);
        item->Show();
      }
      else
        item->Hide();
    }
  }
  Reattach();
}

template <class T>
void CFixedMaxSizeListbox<T>::UpdateVariableLayout()
{
  bool const bar = HasBar();
  if (bar)
    m_pScrollbar->AttachTo(this->m_pOrigin);
  m_HiddenItems.RemoveAll();
  std::vector<T*> const items = this->Items();
  if (items.empty())
  {
    if (bar && m_bAutoHideScrollbar)
      m_pScrollbar->Hide();
    return;
  }
  int total = 0;
  for (T* item : items)
    total += item->GetSize().y;
  float const v = bar ? m_pScrollbar->GetValue() : 0.0f;
  int const border = this->m_nBorder;
  int const height = this->m_Size.y;
  CVector2<short> place(static_cast<short>(border), static_cast<short>(border));
  if (total > height - border)
  {
    if (bar && this->IsVisible())
      m_pScrollbar->Show();
    float const offset = v * static_cast<float>(total - height + 2 * border);
    int top = 0;
    int shown = 0;
    for (T* item : items)
    {
      int const itemHeight = item->GetSize().y;
      if (static_cast<float>(top) < offset)
      {
        item->Hide();
        m_HiddenItems.Append(item);
      }
      else if (static_cast<float>(top) < offset + static_cast<float>(height - 2 * border))
      {
        item->MoveTo(place);
        item->Show();
        place.y = static_cast<short>(place.y + itemHeight);
        shown += itemHeight;
        // It would stick out at the bottom.
        if (shown > height - 2 * border)
          item->Hide();
      }
      else
      {
        item->Hide();
        m_HiddenItems.Append(item);
      }
      top += itemHeight;
    }
  }
  else
  {
    if (bar)
      m_pScrollbar->Hide();
    for (T* item : items)
    {
      item->MoveTo(place);
      place.y = static_cast<short>(place.y + item->GetSize().y);
      item->Show();
    }
  }
  Reattach();
}

template <class T>
bool CFixedMaxSizeListbox<T>::ProcessInput(CInputEvent& event, CMouse* mouse)
{
  if (event.GetType() != CInputEvent::MOUSE_EVENT || event.GetMouseButton() != CInputEvent::MOUSE_WHEEL ||
      !HasBar())
    return false;
  event.Take();
  CMouse* const source = mouse != nullptr ? mouse : event.GetMouse();
  if (this->m_Items.IsEmpty() || !this->IsVisible() || source == nullptr)
    return true;
  float const w = static_cast<float>(source->GetRelMouseWheel());
  float v = m_pScrollbar->GetValue();
  if (m_bVariableSize)
    v -= w / static_cast<float>(this->m_Choice.GetNoOfOptions());
  else
    v -= w * m_pScrollbar->GetStep();
  v = std::clamp(v, m_pScrollbar->GetMin(), m_pScrollbar->GetMax());
  m_pScrollbar->SetValue(v, true);
  return true;
}
