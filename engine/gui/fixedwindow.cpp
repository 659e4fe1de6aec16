/*
 * Builds a window from its record, keeps the parts in name tables and passes show, hide, sound,
 * scope and kill on to them. The parts hang from one root object, so moving the root moves the
 * whole window. Beside the tables stand lists of names, which fix the order in which ForEachShown
 * and KillWindow go through the parts. The mouse stored by ProcessInput and UpdateInner is what
 * the drag bar's callbacks, WindowDown and WindowMoved, later work from. Objects attached after
 * construction are kept in lists of their own and can be dropped again without being destroyed.
 */
#include "engine/gui/fixedwindow.h"

#include <algorithm>

#include "engine/foundation/log.h"
#include "engine/foundation/logcategories.h"
#include "engine/frame/mouse.h"
#include "engine/frame/sound.h"
#include "engine/graphics/graphics.h"
#include "engine/graphics/object2d.h"
#include "engine/gui/button3d.h"
#include "engine/gui/buttondrag.h"
#include "engine/gui/buttonstandard.h"
#include "engine/gui/checkbox.h"
#include "engine/gui/editbox.h"
#include "engine/gui/gui3dobject.h"
#include "engine/gui/icon.h"
#include "engine/gui/multispritebutton.h"
#include "engine/gui/gui.h"
#include "engine/gui/instanttextbox.h"
#include "engine/gui/scrollbar.h"
#include "engine/gui/standardlistbox.h"
#include "engine/gui/overlappingelementsbox.h"
#include "engine/gui/textbox.h"
#include "engine/gui/windowtype.h"

namespace
{
CVector2<unsigned short> ScreenSize(CGraphics& graphics)
{
  return CVector2<unsigned short>(static_cast<unsigned short>(graphics.GetResolution().x),
                                  static_cast<unsigned short>(graphics.GetResolution().y));
}

// Takes every child off the object, so that deleting it leaves no child pointing at it.
void DetachChildren(C2dObject* object)
{
  // Each pass asks for the child link again, because DetachFromAll changes the list; the loop ends
  // when no child is left.
  while (CGraphicalObject* child = object->GetChildLink())
    child->DetachFromAll();
}

CVector2<short> Oriented(EGuiOrientation orientation, CVector2<short> position, CPoint<int> parentSize)
{
  CVector2<int> const at = PlaceByOrientation(orientation, CVector2<int>(position.x, position.y),
                                              CVector2<int>(parentSize.x, parentSize.y));
  return CVector2<short>(static_cast<short>(at.x), static_cast<short>(at.y));
}
} // namespace

CFixedWindow::CFixedWindow(CWindowType* creator, CGraphics& graphics, CGui& gui, CGraphicsSet& set,
                           CPoint<int> parentSize, C2dObject* parent)
  : TWindow(creator, gui), m_pGraphics(&graphics), m_pCreator(creator), m_Background(creator->GetBackground()),
    m_DragGlue(*this, &CFixedWindow::WindowMoved, &CFixedWindow::WindowDown, nullptr, nullptr, nullptr, nullptr,
               nullptr, nullptr, nullptr),
    m_nMovable(static_cast<unsigned short>(creator->GetMoveable())), m_eOrientation(creator->GetOrientation()),
    m_pSet(&set), m_Size(creator->GetSize()), m_ParentSize(parentSize)
{
  m_pRoot = new C2dObject(ScreenSize(graphics));
  graphics.AppendToOrigo(m_pRoot);
  if (!creator->GetShowSoundName().IsEmpty())
    m_nShowSound = CSound::GetIdFromName(creator->GetShowSoundName(), true);
  if (!creator->GetHideSoundName().IsEmpty())
    m_nHideSound = CSound::GetIdFromName(creator->GetHideSoundName(), true);
  m_Position = CVector2<short>(static_cast<short>(creator->GetPosition().x), static_cast<short>(creator->GetPosition().y));

  // The children hang from a provisional object until the root is placed.
  C2dObject provisional(ScreenSize(graphics));
  // The drag bar is made before the other parts, because CheckComponentBoundaries measures them
  // against it and does nothing while there is none.
  if (!m_Background.IsEmpty())
  {
    m_pDragBar = creator->CreateButtonDrag(m_Background, &provisional);
    if (m_pDragBar != nullptr)
      m_pDragBar->SetSize(CVector2<short>(static_cast<short>(m_Size.x), static_cast<short>(m_Size.y)));
  }
  CWindowType::SChildren const& lists = creator->GetChildren();
  for (CString const& name : lists.scrollbars)
    if (CScrollbar* bar = creator->CreateScrollbar(name))
    {
      bar->Show();
      bar->AttachTo(&provisional);
      CheckComponentBoundaries(bar);
      m_Scrollbars.Add(name, bar);
      m_ScrollbarNames.push_back(name);
      bar->Hide();
    }
  for (CString const& name : lists.icons)
    if (CQRIcon* icon = creator->CreateIcon(name, &provisional, set))
    {
      CheckComponentBoundaries(icon);
      m_Icons.Add(name, icon);
      m_IconNames.push_back(name);
    }
  for (CString const& name : lists.objects3d)
    if (C3dGuiObject* object = creator->Create3dObject(name, &provisional))
    {
      m_Objects3d.Add(name, object);
      m_Object3dNames.push_back(name);
    }
  for (CString const& name : lists.buttons)
    if (CButtonStandard* button = creator->CreateButtonStandard(name, &provisional))
    {
      CheckComponentBoundaries(button);
      m_Buttons.Add(name, button);
      m_ButtonNames.push_back(name);
    }
  for (CString const& name : lists.multiSpriteButtons)
    if (CMultiSpriteButton* button = creator->CreateMultiSpriteButton(name, &provisional))
    {
      CheckComponentBoundaries(button);
      // Kept in the same table as the standard buttons, so a lookup by name finds both kinds, but
      // under a name list of its own, which ForEachShown does not visit.
      m_Buttons.Add(name, button);
      m_MultiSpriteNames.push_back(name);
    }
  for (CString const& name : lists.textBoxes)
    if (CTextBox* box = creator->CreateTextBox(name, &provisional))
    {
      CheckComponentBoundaries(box);
      m_TextBoxes.Add(name, box);
      m_TextBoxNames.push_back(name);
    }
  // Instant text boxes and edit boxes share m_TextFields; their getters tell them apart by
  // dynamic_cast. A null field, when none was created, is skipped.
  auto addField = [&](CString const& name, CGuiObject* field) {
    if (field == nullptr)
      return;
    CheckComponentBoundaries(field);
    m_TextFields.Add(name, field);
    m_TextFieldNames.push_back(name);
  };
  for (CString const& name : lists.instantTextBoxes)
    addField(name, creator->CreateInstantTextBox(name, &provisional));
  for (CString const& name : lists.buttons3d)
    if (C3DButton* button = creator->Create3dButton(name, set))
    {
      CheckComponentBoundaries(button);
      m_Buttons3d.Add(name, button);
      m_Button3dNames.push_back(name);
    }
  for (CString const& name : lists.editBoxes)
    addField(name, creator->CreateEditBox(name, &provisional));
  for (CString const& name : lists.checkBoxes)
    if (CCheckBox* box = creator->CreateCheckBox(name, &provisional))
    {
      m_CheckBoxes.Add(name, box);
      m_CheckBoxNames.push_back(name);
    }
  if (m_pDragBar != nullptr)
  {
    m_pDragBar->Attach(&m_DragGlue);
    m_pDragBar->SetIsWindow(true, this);
    m_pDragBar->MoveToPosition(CVector2<short>(0, 0));
  }
  for (CString const& name : lists.listboxes)
    if (CStandardlistbox* box = creator->CreateStandardListbox(name))
    {
      box->AttachTo(&provisional);
      m_Listboxes.Add(name, box);
      m_ListboxNames.push_back(name);
    }
  for (CString const& name : lists.overlappingBoxes)
    if (COverlappingElementsBox* box = creator->CreateOverlappingElementsBox(name))
    {
      box->AttachTo(&provisional);
      m_OverlappingBoxes.Add(name, box);
      m_OverlappingBoxNames.push_back(name);
    }
  for (CString const& name : lists.subWindows)
    if (CFixedWindow* window = creator->CreateFixedWindow(name, &provisional, set))
    {
      m_SubWindows[name.GetStdString()] = window;
      m_SubWindowNames.push_back(name);
    }

  // The record's position is relative to the orientation's anchor. From here on m_Position holds
  // the placed value; MoveToOriented repeats the conversion for later positions.
  MoveTo(Oriented(m_eOrientation, m_Position, m_ParentSize));
  if (parent != nullptr)
  {
    m_pRoot->DetachFromAll();
    m_pRoot->AttachTo(parent);
    m_bNested = true;
  }
  if (m_pDragBar != nullptr)
    m_pDragBar->AttachTo(m_pRoot);
  // Only parts named in the record's order move from the provisional object to the root and enter
  // m_Children, and MoveToGuiFront later follows this same order. A name without a part is
  // skipped. Sub-windows go through CFixedWindow::AttachTo, which also marks them as nested.
  for (CString const& name : lists.order)
    if (CGuiObject* child = FindChild(name))
    {
      if (auto* window = dynamic_cast<CFixedWindow*>(child))
        window->AttachTo(m_pRoot);
      else
        child->AttachTo(m_pRoot);
      m_Children.push_back(child);
    }
  // Whatever was not listed must not keep pointing at the provisional object.
  DetachChildren(&provisional);
  m_pRoot->SetPixelSize(CVector2<short>(static_cast<short>(m_Size.x), static_cast<short>(m_Size.y)));
}

CFixedWindow::~CFixedWindow()
{
  // The interface may have dropped the drag bar already, so the pointer is checked with IsValid
  // before the glue is detached.
  if (m_pDragBar != nullptr && GetGui()->IsValid(m_pDragBar))
    m_pDragBar->Detach(&m_DragGlue);
  DetachChildren(m_pRoot);
  m_pRoot->DetachFromAll();
  m_pGraphics->Delete2dObject(m_pRoot, false);
}

// Looks through the tables in a fixed order and returns the first hit, so a name shared by a
// scrollbar and an icon gives the scrollbar. The result is null when no table has the name. The
// constructor uses it to turn the record's order into parts, and HasGUIObject to test membership.
CGuiObject* CFixedWindow::FindChild(CString const& name)
{
  if (CScrollbar* bar = m_Scrollbars.Get(name))
    return bar;
  if (CButtonStandard* button = m_Buttons.Get(name))
    return button;
  if (CTextBox* box = m_TextBoxes.Get(name))
    return box;
  if (CGuiObject* field = m_TextFields.Get(name))
    return field;
  if (C3DButton* button = m_Buttons3d.Get(name))
    return button;
  if (CQRIcon* icon = m_Icons.Get(name))
    return icon;
  if (CGuiObject* attached = m_AttachedByName.Get(name))
    return attached;
  if (CStandardlistbox* box = m_Listboxes.Get(name))
    return box;
  if (COverlappingElementsBox* box = m_OverlappingBoxes.Get(name))
    return box;
  if (CCheckBox* box = m_CheckBoxes.Get(name))
    return box;
  auto const sub = m_SubWindows.find(name.GetStdString());
  if (sub != m_SubWindows.end())
    return sub->second;
  return m_Objects3d.Get(name);
}

// Calls f on the parts kind by kind, and within a kind in the order of its list. Names are looked
// up afresh, so one whose entry is gone is skipped. The drag bar and the multi-sprite buttons are
// not visited, which is why Hide deals with both itself. f must not add to or remove from these
// lists, since they are being iterated.
template <class F>
void CFixedWindow::ForEachShown(F f)
{
  for (CString const& name : m_ScrollbarNames)
    if (CScrollbar* bar = m_Scrollbars.Get(name))
      f(bar);
  for (CString const& name : m_ButtonNames)
    if (CButtonStandard* button = m_Buttons.Get(name))
      f(button);
  for (CString const& name : m_TextBoxNames)
    if (CTextBox* box = m_TextBoxes.Get(name))
      f(box);
  for (CString const& name : m_TextFieldNames)
    if (CGuiObject* field = m_TextFields.Get(name))
      f(field);
  for (CString const& name : m_SubWindowNames)
  {
    auto const sub = m_SubWindows.find(name.GetStdString());
    if (sub != m_SubWindows.end())
      f(sub->second);
  }
  for (CString const& name : m_Button3dNames)
    if (C3DButton* button = m_Buttons3d.Get(name))
      f(button);
  for (CString const& name : m_IconNames)
    if (CQRIcon* icon = m_Icons.Get(name))
      f(icon);
  for (CGuiObject* object : m_Attached)
    f(object);
  for (CString const& name : m_ListboxNames)
    if (CStandardlistbox* box = m_Listboxes.Get(name))
      f(box);
  for (CString const& name : m_OverlappingBoxNames)
    if (COverlappingElementsBox* box = m_OverlappingBoxes.Get(name))
      f(box);
  for (CString const& name : m_CheckBoxNames)
    if (CCheckBox* box = m_CheckBoxes.Get(name))
      f(box);
  for (CString const& name : m_Object3dNames)
    if (C3dGuiObject* object = m_Objects3d.Get(name))
      f(object);
}

bool CFixedWindow::ProcessInput(CInputEvent& event, CMouse* mouse)
{
  m_pMouse = mouse;
  // A visible exclusive window marks every event that reaches it as taken, whatever its type.
  if (IsVisible() && IsExclusive())
    event.Take();
  return event.IsTaken();
}

void CFixedWindow::UpdateInner(CMouse* mouse)
{
  m_pMouse = mouse;
  // Refreshed on each update with a mouse, so WindowMoved measures a step from the last update and
  // not from the start of the drag.
  if (mouse != nullptr)
    m_LastMouse = mouse->GetAbsPos();
}

void CFixedWindow::Show()
{
  SetVisible(true);
  if (m_pDragBar != nullptr)
    m_pDragBar->Show();
  ForEachShown([](CGuiObject* child) { child->Show(); });
  // Shown children hang from the root again: their screen places count from now.
  m_pRoot->UpdateAbsoluteMatrix();
  // An id of -1 plays nothing. Sub-windows shown above test their own id and play their own sound.
  if (m_nShowSound != -1 && IsSoundEnabled())
    CSound::AccessInstance()->Play(m_nShowSound);
}

void CFixedWindow::Hide()
{
  SetVisible(false);
  NotifyValueChange();
  if (m_pDragBar != nullptr)
    m_pDragBar->Hide();
  ForEachShown([](CGuiObject* child) { child->Hide(); });
  for (CString const& name : m_MultiSpriteNames)
    if (CButtonStandard* button = m_Buttons.Get(name))
      button->Hide();
  if (m_nHideSound != -1 && IsSoundEnabled())
    CSound::AccessInstance()->Play(m_nHideSound);
}

// Does what Show does except for the sub-windows: they are skipped, so that they neither appear
// nor play a show sound, and are then sent Hide, which also hides what they contain.
void CFixedWindow::ShowWithSubWindowsHidden()
{
  SetVisible(true);
  if (m_pDragBar != nullptr)
    m_pDragBar->Show();
  ForEachShown([this](CGuiObject* child) {
    if (!IsSubWindow(child))
      child->Show();
  });
  m_pRoot->UpdateAbsoluteMatrix();
  if (m_nShowSound != -1 && IsSoundEnabled())
    CSound::AccessInstance()->Play(m_nShowSound);
  HideAllSubWindows();
}

bool CFixedWindow::IsSubWindow(CGuiObject const* child) const
{
  for (auto const& [name, sub] : m_SubWindows)
    if (sub == child)
      return true;
  return false;
}

void CFixedWindow::HideAllSubWindows()
{
  for (CString const& name : m_SubWindowNames)
  {
    auto const sub = m_SubWindows.find(name.GetStdString());
    if (sub != m_SubWindows.end())
      sub->second->Hide();
  }
}

CString CFixedWindow::GetName() const
{
  return m_Name.IsEmpty() ? TWindow::GetName() : m_Name;
}

void CFixedWindow::AttachTo(C2dObject* parent)
{
  // The root is taken off its old parent first. A null parent hangs it from the graphics origin
  // and clears the nested mark, so FollowScreen moves the window again.
  m_pRoot->DetachFromAll();
  m_pRoot->AttachTo(parent != nullptr ? static_cast<CGraphicalObject*>(parent) : &m_pGraphics->GetOrigo());
  m_bNested = parent != nullptr;
}

void CFixedWindow::SetScope(CString const& scope)
{
  if (m_pDragBar != nullptr)
    m_pDragBar->SetScope(scope);
  ForEachShown([&scope](CGuiObject* child) { child->SetScope(scope); });
}

void CFixedWindow::SetEnableSound(bool enabled)
{
  TWindow::SetEnableSound(enabled);
  if (m_pDragBar != nullptr)
    m_pDragBar->SetEnableSound(enabled);
  ForEachShown([enabled](CGuiObject* child) { child->SetEnableSound(enabled); });
}

// Raises the parts one after another, so those raised later end up in front: objects attached
// afterwards lie over the record's own parts. Each part then raises what it contains.
void CFixedWindow::MoveToGuiFront()
{
  for (CGuiObject* child : m_Children)
  {
    GetGui()->MoveToFront(child);
    child->MoveToGuiFront();
  }
  for (CGuiObject* object : m_Attached)
  {
    GetGui()->MoveToFront(object);
    object->MoveToGuiFront();
  }
}

void CFixedWindow::MoveToFront() const
{
  m_pRoot->DetachFromAll();
  m_pGraphics->AppendToOrigo(m_pRoot);
  // The children's screen places follow the new parent now, not at the next frame's drawing:
  // a caller may read them (or hit them) before the window is drawn again.
  m_pRoot->UpdateAbsoluteMatrix();
  const_cast<CFixedWindow*>(this)->MoveToGuiFront();
}

void CFixedWindow::MoveToBack() const
{
  m_pRoot->DetachFromAll();
  // Runs backwards because each call puts its object rearmost: with A, B, C the calls are C, B, A,
  // which leaves A at the back and the order among them intact. The record's parts follow the
  // attached objects and so end up behind them.
  for (auto it = m_Attached.rbegin(); it != m_Attached.rend(); ++it)
    GetGui()->MoveToBack(*it);
  for (auto it = m_Children.rbegin(); it != m_Children.rend(); ++it)
    GetGui()->MoveToBack(*it);
  m_pGraphics->AppendToOrigo(m_pRoot);
  m_pGraphics->Move2dObjectToBack(m_pRoot, nullptr);
}

// Looks the object up by its name and then compares addresses, so a foreign object that shares its
// name with a part is not accepted. Sub-windows are asked in turn, so the search reaches nested
// levels too.
bool CFixedWindow::HasGUIObject(CGuiObject* object)
{
  if (object == nullptr)
    return false;
  CString const name = object->GetName();
  if (FindChild(name) == object || object == m_pDragBar)
    return true;
  for (auto const& [name2, window] : m_SubWindows)
    if (window->HasGUIObject(object))
      return true;
  return false;
}

void CFixedWindow::MoveTo(CVector2<short> position)
{
  m_Position = position;
  // The root carries only the offset: its own centring cancels.
  CVector2<unsigned short> const centring = m_pRoot->GetScreenSize();
  // Half the root's screen size is added to each coordinate: at 1024 by 768, position (100, 50)
  // moves the root to (612, 434), while m_Position keeps (100, 50).
  m_pRoot->MoveTo(CPoint<int>(position.x + centring.x / 2, position.y + centring.y / 2));
}

// Shifts the window by as much as its anchor point moves when the screen changes. If the anchor
// goes from (800, 0) to (1024, 0), a window at x 650 goes to 874, so a place reached by dragging
// keeps its distance from the anchor. A nested window hangs from its parent and is left as it is.
void CFixedWindow::FollowScreen(CPoint<int> screen)
{
  if (m_bNested || screen == m_ParentSize)
    return;
  CVector2<short> const zero(0, 0);
  CVector2<short> const before = Oriented(m_eOrientation, zero, m_ParentSize);
  CVector2<short> const after = Oriented(m_eOrientation, zero, screen);
  m_ParentSize = screen;
  MoveTo(CVector2<short>(static_cast<short>(m_Position.x + after.x - before.x),
                         static_cast<short>(m_Position.y + after.y - before.y)));
}

void CFixedWindow::MoveToOriented(CVector2<short> position)
{
  MoveTo(Oriented(m_eOrientation, position, m_ParentSize));
}

void CFixedWindow::MoveToAlternate(CPoint<int> position)
{
  m_Position = CVector2<short>(static_cast<short>(position.x), static_cast<short>(position.y));
  m_pRoot->MoveTo(position);
}

CVector2<short> CFixedWindow::GetScreenPosition()
{
  // Read from the absolute matrix, so the offsets of parent objects count. The sign of y is turned
  // because it grows upwards there and downwards on the screen.
  CVector3<float> const at = m_pRoot->GetAbsoluteMatrix().GetTranslation();
  return CVector2<short>(static_cast<short>(at.x), static_cast<short>(-at.y));
}

CVector2<short> CFixedWindow::GetSize()
{
  if (m_pDragBar != nullptr)
    return m_pDragBar->GetSize();
  return CVector2<short>(static_cast<short>(m_Size.x), static_cast<short>(m_Size.y));
}

void CFixedWindow::SetSize(CVector2<short> const& size)
{
  if (m_pDragBar != nullptr)
    m_pDragBar->SetSize(size);
  m_Size = CPoint<int>(size.x, size.y);
}

// Covers fewer kinds than FindChild: scrollbars, icons, check boxes, list boxes, overlapping boxes
// and 3D objects are not found here and have getters of their own.
CGuiObject* CFixedWindow::GetGuiObject(CString const& name)
{
  if (CButtonStandard* button = m_Buttons.Get(name))
    return button;
  if (C3DButton* button = m_Buttons3d.Get(name))
    return button;
  if (CTextBox* box = m_TextBoxes.Get(name))
    return box;
  if (CGuiObject* field = m_TextFields.Get(name))
    return field;
  auto const sub = m_SubWindows.find(name.GetStdString());
  if (sub != m_SubWindows.end())
    return sub->second;
  return m_AttachedByName.Get(name);
}

TButton* CFixedWindow::GetButton(CString const& name)
{
  if (CButtonStandard* button = m_Buttons.Get(name))
    return button;
  return m_Buttons3d.Get(name);
}

CQRIcon* CFixedWindow::GetIcon(CString const& name)
{
  return m_Icons.Get(name);
}

CCheckBox* CFixedWindow::GetCheckbox(CString const& name)
{
  return m_CheckBoxes.Get(name);
}

C3dGuiObject* CFixedWindow::Get3dObject(CString const& name)
{
  return m_Objects3d.Get(name);
}

CTextBox* CFixedWindow::GetTextBox(CString const& name)
{
  return m_TextBoxes.Get(name);
}

CInstantTextBox* CFixedWindow::GetInstantTextBox(CString const& name)
{
  return dynamic_cast<CInstantTextBox*>(m_TextFields.Get(name));
}

CEditBox* CFixedWindow::GetEditBox(CString const& name)
{
  // m_TextFields also holds instant text boxes; the name of one gives null here, as does an absent
  // name.
  return dynamic_cast<CEditBox*>(m_TextFields.Get(name));
}

CScrollbar* CFixedWindow::GetScrollbar(CString const& name)
{
  return m_Scrollbars.Get(name);
}

CFixedWindow* CFixedWindow::GetSubWindow(CString const& name)
{
  // A find, not an indexing: an absent name must not enter the table.
  auto const sub = m_SubWindows.find(name.GetStdString());
  if (sub != m_SubWindows.end())
    return sub->second;
  Log(__FILE__, __LINE__, LogCategory::KELDANE_ERROR)
      << "Warning: Atempt to access nonexistant subwindow " << name << " in window 2 " << TWindow::GetName()
      << std::endl;
  return nullptr;
}

void CFixedWindow::AttachSubWindow(CString const& name, CFixedWindow* window)
{
  // A window registered in itself would make Show and KillWindow recurse without end, and a name
  // already taken would push its first window out of the table. Only the tables change here; the
  // window's root keeps its parent.
  if (window == nullptr || window == this || m_SubWindows.count(name.GetStdString()) != 0)
    return;
  m_SubWindows[name.GetStdString()] = window;
  m_SubWindowNames.push_back(name);
}

CFixedWindow* CFixedWindow::CreateSubWindow(CString const& type, CString const& name)
{
  CFixedWindow* window = m_pCreator != nullptr ? m_pCreator->CreateFixedWindow(type, m_pRoot, *m_pSet) : nullptr;
  if (window == nullptr)
    return nullptr;
  window->SetName(name);
  // The replacement is created first, so a failed creation leaves the old window in place. The
  // kill has to come before the table entry is written, or it would hit the new window.
  KillFixedWindow(name);
  m_SubWindows[name.GetStdString()] = window;
  return window;
}

// Kills the window, then removes it from the table, the name list and m_Children. After KillWindow
// the pointer is only compared, not followed. An unknown name does nothing.
void CFixedWindow::KillFixedWindow(CString const& name)
{
  auto const sub = m_SubWindows.find(name.GetStdString());
  if (sub == m_SubWindows.end())
    return;
  CFixedWindow* window = sub->second;
  window->KillWindow();
  m_SubWindows.erase(sub);
  std::erase_if(m_SubWindowNames, [&name](CString const& n) { return n == name; });
  std::erase(m_Children, window);
}

// Sub-windows are killed through the table and not the name list, so those made by CreateSubWindow
// are reached as well. The lists and tables are read after TWindow::KillObject, so that call must
// not destroy the window on the spot.
void CFixedWindow::KillWindow()
{
  TWindow::KillObject();
  for (CString const& name : m_ScrollbarNames)
    if (CScrollbar* bar = m_Scrollbars.Get(name))
      bar->KillObject();
  for (auto const& [name, window] : m_SubWindows)
    window->KillWindow();
  for (CString const& name : m_ButtonNames)
    if (CButtonStandard* button = m_Buttons.Get(name))
      button->KillObject();
  for (CString const& name : m_MultiSpriteNames)
    if (CButtonStandard* button = m_Buttons.Get(name))
      button->KillObject();
  for (CString const& name : m_TextBoxNames)
    if (CTextBox* box = m_TextBoxes.Get(name))
      box->KillObject();
  for (CString const& name : m_TextFieldNames)
    if (CGuiObject* field = m_TextFields.Get(name))
      field->KillObject();
  for (CString const& name : m_Button3dNames)
    if (C3DButton* button = m_Buttons3d.Get(name))
      button->KillObject();
  for (CString const& name : m_IconNames)
    if (CQRIcon* icon = m_Icons.Get(name))
      icon->KillObject();
  for (CGuiObject* object : m_Attached)
    object->KillObject();
  for (CString const& name : m_ListboxNames)
    if (CStandardlistbox* box = m_Listboxes.Get(name))
      box->KillObject();
  for (CString const& name : m_OverlappingBoxNames)
    if (COverlappingElementsBox* box = m_OverlappingBoxes.Get(name))
      box->KillObject();
  for (CString const& name : m_CheckBoxNames)
    if (CCheckBox* box = m_CheckBoxes.Get(name))
      box->KillObject();
  for (CString const& name : m_Object3dNames)
    if (C3dGuiObject* object = m_Objects3d.Get(name))
      object->KillObject();
  if (m_pDragBar != nullptr)
    m_pDragBar->KillObject();
}

void CFixedWindow::AttachObject(CString const& name, CGuiObject* object)
{
  if (object == nullptr)
    return;
  // m_AttachedNames and m_Attached run in parallel: entry i of one belongs to entry i of the
  // other, so a change to one has to be made to both. The name table beside them serves lookups.
  m_AttachedNames.push_back(name);
  m_AttachedByName.Add(name, object);
  m_Attached.push_back(object);
  object->AttachTo(m_pRoot);
}

// Moves the first entry of that name to the end of both lists, so that it is visited and raised
// last: reattaching A in A, B, C gives B, C, A. The name table keeps its pairs and is not touched.
void CFixedWindow::ReAttachObject(CString const& name)
{
  for (size_t i = 0; i < m_AttachedNames.size() && i < m_Attached.size(); ++i)
    if (m_AttachedNames[i] == name)
    {
      CGuiObject* object = m_Attached[i];
      m_AttachedNames.erase(m_AttachedNames.begin() + static_cast<std::ptrdiff_t>(i));
      m_Attached.erase(m_Attached.begin() + static_cast<std::ptrdiff_t>(i));
      m_AttachedNames.push_back(name);
      m_Attached.push_back(object);
      object->AttachTo(m_pRoot);
      return;
    }
}

void CFixedWindow::DeAttachedObjects()
{
  m_AttachedNames.clear();
  m_AttachedByName.RemoveAll();
  m_Attached.clear();
}

void CFixedWindow::DetachObject(CGuiObject* object)
{
  auto const at = std::find(m_Attached.begin(), m_Attached.end(), object);
  if (object == nullptr || at == m_Attached.end())
    return;
  size_t const index = static_cast<size_t>(at - m_Attached.begin());
  m_Attached.erase(at);
  if (index < m_AttachedNames.size())
    m_AttachedNames.erase(m_AttachedNames.begin() + static_cast<std::ptrdiff_t>(index));
  // The name table rebuilt in attaching order answers for a shared name as it did before.
  m_AttachedByName.RemoveAll();
  for (size_t i = 0; i < m_AttachedNames.size() && i < m_Attached.size(); ++i)
    m_AttachedByName.Add(m_AttachedNames[i], m_Attached[i]);
}

void CFixedWindow::RemoveAttachedObjects()
{
  // A copy is needed because DeAttachedObjects empties m_Attached. The window lets go of the
  // objects before they are killed, so its lists hold no pointer to a killed one.
  std::vector<CGuiObject*> const attached = m_Attached;
  DeAttachedObjects();
  for (CGuiObject* object : attached)
  {
    object->Hide();
    object->KillObject();
  }
}

// Only reports; the part is kept wherever it lies. The test takes the part's position alone and
// lets the edge itself pass: in a window 200 wide, x 200 is accepted and x 201 is logged. Without
// a drag bar there is no size to compare with.
void CFixedWindow::CheckComponentBoundaries(CGuiObject* child)
{
  if (m_pDragBar == nullptr || child == nullptr)
    return;
  CVector2<short> const at = child->GetPosition();
  CVector2<short> const size = m_pDragBar->GetSize();
  if (at.x > size.x || at.y > size.y)
    Log(__FILE__, __LINE__, LogCategory::KELDANE_ERROR)
        << " Illegal object boundaries with x: " << at.x << " and y: " << at.y << " in a window with size x: " << size.x
        << " and y: " << size.y << std::endl;
}

void CFixedWindow::WindowDown()
{
  if (m_pMouse != nullptr)
    m_LastMouse = m_pMouse->GetAbsPos();
}

void CFixedWindow::WindowMoved()
{
  if (m_nMovable == 0 || m_pMouse == nullptr)
    return;
  CPoint<int> const now = m_pMouse->GetAbsPos();
  // (0, 0) counts as no earlier mouse place; the first step is then zero instead of a jump.
  if (m_LastMouse == CPoint<int>(0, 0))
    m_LastMouse = now;
  // Kept at 0 on the left and top; nothing limits the right or the bottom.
  short x = static_cast<short>(m_Position.x + now.x - m_LastMouse.x);
  short y = static_cast<short>(m_Position.y + now.y - m_LastMouse.y);
  // With the window at x 100 and the mouse going from 300 to 180, x comes to -20 and is set to 0.
  if (x <= 0)
    x = 0;
  if (y <= 0)
    y = 0;
  m_LastMouse = now;
  MoveTo(CVector2<short>(x, y));
}

CStandardlistbox* CFixedWindow::GetListbox(CString const& name)
{
  return m_Listboxes.Get(name);
}

COverlappingElementsBox* CFixedWindow::GetOverlappingElementsBox(CString const& name)
{
  return m_OverlappingBoxes.Get(name);
}
