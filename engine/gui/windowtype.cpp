/*
 * Reads a window record with its nested child records, completes it from its ancestors, and builds
 * live widgets from it by child name. ReadMember fills the fields and files each child in
 * m_Children, which owns it, while m_Lists keeps only names by kind. InitPostRead must run before
 * widgets are made, because it settles the size that most Create methods pass on as the parent
 * area. Those methods find the record through ChildType, have it instantiate the widget, and most
 * then enter the result in the interface object's list.
 */
#include "engine/gui/windowtype.h"

#include <algorithm>

#include "engine/foundation/keywords.h"
#include "engine/foundation/log.h"
#include "engine/foundation/logcategories.h"
#include "engine/foundation/reader.h"
#include "engine/graphics/graphics.h"
#include "engine/gui/button3d.h"
#include "engine/gui/button3dtype.h"
#include "engine/gui/buttondrag.h"
#include "engine/gui/buttonstandard.h"
#include "engine/gui/buttontype.h"
#include "engine/gui/checkbox.h"
#include "engine/gui/gui3dobject.h"
#include "engine/gui/gui3dtype.h"
#include "engine/gui/icon.h"
#include "engine/gui/icontype.h"
#include "engine/gui/multispritebutton.h"
#include "engine/gui/fixedwindow.h"
#include "engine/gui/gui.h"
#include "engine/gui/editbox.h"
#include "engine/gui/editboxtype.h"
#include "engine/gui/instanttextbox.h"
#include "engine/gui/instanttextboxtype.h"
#include "engine/gui/resizeablewindow.h"
#include "engine/gui/scrollbar.h"
#include "engine/gui/scrollbartype.h"
#include "engine/gui/listboxtype.h"
#include "engine/gui/standardlistbox.h"
#include "engine/gui/overlappingelementsbox.h"
#include "engine/gui/overlappingelementsboxtype.h"
#include "engine/gui/textbox.h"
#include "engine/gui/textboxtype.h"

namespace
{
// Child keywords whose records do not exist yet: reported unexpected, as at the top level.
// Every child kind of a window now has its row.
bool IsLaterChildKeyword(int)
{
  return false;
}
} // namespace

CWindowType::CWindowType(CGraphics& graphics, CGui& gui)
  : m_pGraphics(&graphics), m_pGui(&gui), m_Required{KW_size, KW_position, KW_background, KW_verticalBorder,
                                                      KW_horizontalBorder}
{
}

CWindowType::~CWindowType()
{
  // A nested window record is deleted the same way, so its own children go with it.
  m_Children.ForEach([](CGuiType* child) { delete child; });
}

CPersistent* CWindowType::Create(CReader& reader, int token)
{
  if (token == KW_guiButtonType)
    return new CButtonType(*m_pGraphics, *m_pGui);
  return CFactory::Create(reader, token);
}

// Takes ownership of child, which is either filed in the registry or deleted here. With listed
// false the record is filed but kind is not touched.
void CWindowType::AddChild(CGuiType* child, std::vector<CString>* kind, bool listed, CReader& reader)
{
  // The name is part of the record, so the block has to be read before the child can be checked or
  // filed.
  reader.Read(*child);
  CString const name = child->GetName();
  if (!CTernary<CGuiType*>::CanHold(name))
  {
    Log(__FILE__, __LINE__, LogCategory::KELDANE_ERROR)
        << "Window record \"" << GetName() << "\": a child without a name in " << reader.GetFileName()
        << " is dropped." << std::endl;
    delete child;
    return;
  }
  // The lists are not touched on a replacement: the name keeps its first place in the order and
  // stays under the kind it was first listed as, and is not entered twice.
  if (CGuiType* held = m_Children.Get(name))
  {
    Log(__FILE__, __LINE__, LogCategory::KELDANE_ERROR)
        << "Window record \"" << GetName() << "\": a second child \"" << name << "\" replaces the first." << std::endl;
    delete held;
    m_Children.Add(name, child);
    return;
  }
  m_Children.Add(name, child);
  if (!listed)
    return;
  kind->push_back(name);
  m_Lists.order.push_back(name);
}

// Ownership passes only on true. An existing child wins here, whereas in AddChild the later record
// replaces the earlier one.
bool CWindowType::AdoptChildRecord(CGuiType* child)
{
  CString const name = child->GetName();
  if (!CTernary<CGuiType*>::CanHold(name) || m_Children.Get(name) != nullptr)
    return false;
  m_Children.Add(name, child);
  return true;
}

void CWindowType::ReadMember(CReader& reader, int token)
{
  // The token is mapped before the switch, so the cases and the base class both see the mapped
  // keyword.
  token = LayoutKeyword(reader, token);
  switch (token)
  {
  case KW_parent:
    reader.Read(m_Parent);
    break;
  case KW_background:
    reader.Read(m_Background);
    break;
  case KW_position:
    reader.Read(m_Position);
    break;
  case KW_size:
    reader.Read(m_Size);
    break;
  case KW_verticalScrollbar:
    reader.Read(m_VerticalScrollbar);
    break;
  case KW_horizontalScrollbar:
    reader.Read(m_HorizontalScrollbar);
    break;
  case KW_horizontalBorder:
    reader.Read(m_HorizontalBorder);
    break;
  case KW_verticalBorder:
    reader.Read(m_VerticalBorder);
    break;
  case KW_priority:
    reader.Read(m_fPriority);
    break;
  case KW_moveable:
    reader.Read(m_nMoveable);
    break;
  case KW_fullScreen:
    reader.Read(m_bFullScreen);
    break;
  case KW_orientation:
    reader.Read(m_OrientationText);
    break;
  case KW_upsound:
    reader.Read(m_ShowSound);
    break;
  case KW_downsound:
    reader.Read(m_HideSound);
    break;
  // Both keywords make the same record class; only the list the name goes into tells them apart.
  // The steps of AddChild are repeated here because the drag bar and the multi-sprite buttons are
  // listed differently.
  case KW_guiButtonType:
  case KW_multiSpriteButtonType:
  {
    auto* button = new CButtonType(*m_pGraphics, *m_pGui);
    // Read first: whether it is the drag bar depends on its name.
    reader.Read(*button);
    CString const name = button->GetName();
    if (!CTernary<CGuiType*>::CanHold(name))
    {
      Log(__FILE__, __LINE__, LogCategory::KELDANE_ERROR)
          << "Window record \"" << GetName() << "\": a child without a name in " << reader.GetFileName()
          << " is dropped." << std::endl;
      delete button;
      break;
    }
    // The comparison uses the background read so far, so the background key has to come before its
    // button in the block. A background inherited later, in InitPostRead, plays no part in this
    // test.
    bool const bar = name == m_Background;
    // As in AddChild, a replaced name keeps its list entries, but no log line is written.
    if (CGuiType* held = m_Children.Get(name))
    {
      delete held;
      m_Children.Add(name, button);
      break;
    }
    m_Children.Add(name, button);
    // A multi-sprite button is in its kind's list only.
    if (!bar && token == KW_multiSpriteButtonType)
      m_Lists.multiSpriteButtons.push_back(name);
    else if (!bar)
    {
      m_Lists.buttons.push_back(name);
      m_Lists.order.push_back(name);
    }
    break;
  }
  case KW_textBoxType:
    AddChild(new CTextBoxType(*m_pGraphics, *m_pGui), &m_Lists.textBoxes, true, reader);
    break;
  case KW_instantTextBoxType:
    AddChild(new CInstantTextBoxType(*m_pGraphics, *m_pGui), &m_Lists.instantTextBoxes, true, reader);
    break;
  case KW_editBoxType:
    AddChild(new CEditBoxType(*m_pGui), &m_Lists.editBoxes, true, reader);
    break;
  // A check box has no record class of its own: it is a button record listed under checkBoxes.
  case KW_checkboxType:
    AddChild(new CButtonType(*m_pGraphics, *m_pGui), &m_Lists.checkBoxes, true, reader);
    break;
  case KW_iconType:
    AddChild(new CQRIconType(*m_pGraphics, *m_pGui), &m_Lists.icons, true, reader);
    break;
  case KW_3dButtonType:
    AddChild(new C3DButtonType(*m_pGraphics, *m_pGui), &m_Lists.buttons3d, true, reader);
    break;
  case KW_threeDguiType:
    AddChild(new C3dGuiType(*m_pGraphics, *m_pGui), &m_Lists.objects3d, true, reader);
    break;
  // Nesting is recursive: the inner record reads its own block into its own registry and lists, so
  // its children's names do not clash with those of this window.
  case KW_windowType:
    AddChild(new CWindowType(*m_pGraphics, *m_pGui), &m_Lists.subWindows, true, reader);
    break;
  case KW_scrollbarType:
    AddChild(new CScrollbarType(*m_pGraphics, *m_pGui), &m_Lists.scrollbars, true, reader);
    break;
  case KW_listBoxType:
    AddChild(new CListboxType, &m_Lists.listboxes, true, reader);
    break;
  case KW_OverlappingElementsBoxType:
    AddChild(new COverlappingElementsBoxType, &m_Lists.overlappingBoxes, true, reader);
    break;
  default:
    if (IsLaterChildKeyword(token))
      CFactory::Create(reader, token);
    else
      CGuiType::ReadMember(reader, token);
  }
}

// Tells whether a required key still counts as unset. One zero coordinate is enough: a position of
// (0, 40) is missing although y was given. A token outside the five is reported as present.
bool CWindowType::Missing(int token) const
{
  switch (token)
  {
  case KW_size:
    return m_Size.x == 0 || m_Size.y == 0;
  case KW_position:
    return m_Position.x == 0 || m_Position.y == 0;
  case KW_background:
    return m_Background.IsEmpty();
  case KW_verticalBorder:
    return m_VerticalBorder.IsEmpty();
  case KW_horizontalBorder:
    return m_HorizontalBorder.IsEmpty();
  default:
    return false;
  }
}

// Copies a point whole, not by coordinate. A position of (0, 40) inheriting from (10, 20) becomes
// (10, 20), and the 40 is lost.
void CWindowType::CopyFrom(int token, CWindowType const& from)
{
  switch (token)
  {
  case KW_size:
    m_Size = from.m_Size;
    break;
  case KW_position:
    m_Position = from.m_Position;
    break;
  case KW_background:
    m_Background = from.m_Background;
    break;
  case KW_verticalBorder:
    m_VerticalBorder = from.m_VerticalBorder;
    break;
  case KW_horizontalBorder:
    m_HorizontalBorder = from.m_HorizontalBorder;
    break;
  default:
    break;
  }
}

void CWindowType::InitPostRead(Registry* registry)
{
  // The nested records first, against this record's own registry and then the ones around it.
  std::vector<CGuiType*> children;
  // The pointers are gathered first so that the children's own completion runs outside the walk
  // over the registry.
  m_Children.ForEach([&children](CGuiType* child) { children.push_back(child); });
  {
    CEnclosingRegistry const around(registry);
    // The children get this record's registry, so a parent named by a child is looked up among its
    // siblings first.
    for (CGuiType* child : children)
      child->InitPostRead(&m_Children);
  }

  auto anyMissing = [this] {
    return std::any_of(m_Required.begin(), m_Required.end(), [this](int token) { return Missing(token); });
  };
  // Without a registry, a missing key or a parent name the chain is not walked, but full screen
  // and orientation below are still applied.
  if (registry != nullptr && anyMissing() && !m_Parent.IsEmpty())
  {
    // The shared walk ends at a missing parent or a circle, with a log line.
    for (CGuiType* ancestor : GetParentChain(*registry))
    {
      auto* parent = dynamic_cast<CWindowType*>(ancestor);
      if (parent == nullptr)
        continue;
      // Only keys still missing are filled, so the nearest ancestor that has a value wins. If the
      // parent has a background but no size and the grandparent is 400 by 300, the background
      // comes from the parent and the size from the grandparent.
      for (int token : m_Required)
        if (Missing(token))
          CopyFrom(token, *parent);
      if (!anyMissing())
        break;
    }
  }
  // Applied after inheritance so that the screen size replaces a size read or inherited. The
  // resolution is taken once, at this point.
  if (m_bFullScreen)
    m_Size = m_pGraphics->GetResolution();
  // Orientation is not among the inherited keys: a record that leaves it out gets UPPER_LEFT,
  // whatever its parent says.
  m_eOrientation = GuiOrientationFromName(m_OrientationText);
}

// Finds a child record by name and checks that it is of class T. The parent is asked only when
// this record has no child of that name; a child here of another class hides the parent's and
// gives null.
template <class T>
T* CWindowType::ChildType(CString const& name)
{
  CGuiType* type = m_Children.Get(name);
  if (type == nullptr && !m_Parent.IsEmpty())
    if (auto* parent = dynamic_cast<CWindowType*>(m_pGui->GetGuiType(m_Parent)))
      type = parent->m_Children.Get(name);
  if (T* found = dynamic_cast<T*>(type))
    return found;
  // Names are remembered without their kind, so a name missed once as a text box is not logged
  // again when missed as a button.
  if (std::find(m_LoggedMissing.begin(), m_LoggedMissing.end(), name) == m_LoggedMissing.end())
  {
    m_LoggedMissing.push_back(name);
    Log(__FILE__, __LINE__, LogCategory::KELDANE_ERROR)
        << "Window record \"" << GetName() << "\": no child record \"" << name << "\" of that kind here or in its parent."
        << std::endl;
  }
  return nullptr;
}

// The pattern most Create methods follow: look up the record, instantiate it with this window's
// size as the area it is placed against, then enter the widget in the interface's list. A null
// from the lookup ends the call before anything is made.
CButtonStandard* CWindowType::CreateButtonStandard(CString const& name, C2dObject* parent)
{
  CButtonType* type = ChildType<CButtonType>(name);
  if (type == nullptr)
    return nullptr;
  CButtonStandard* button = type->InstantiateStandardButton(*m_pGraphics, *m_pGui, parent, CVector2<int>(m_Size.x, m_Size.y));
  m_pGui->AppendGuiObject(button);
  return button;
}

CButtonDrag* CWindowType::CreateButtonDrag(CString const& name, C2dObject* parent)
{
  CButtonType* type = ChildType<CButtonType>(name);
  if (type == nullptr)
    return nullptr;
  CButtonDrag* button = type->InstantiateButtonDrag(*m_pGraphics, *m_pGui, parent, CVector2<int>(m_Size.x, m_Size.y));
  m_pGui->AppendGuiObject(button);
  return button;
}

CButtonDragResizeable* CWindowType::CreateButtonDragResizeable(CString const& name)
{
  CButtonType* type = ChildType<CButtonType>(name);
  if (type == nullptr)
    return nullptr;
  // No 2D parent and a default-constructed size are passed here, where CreateButtonDrag passes its
  // parent and the window's size.
  CButtonDragResizeable* button = type->InstantiateButtonDragResizeable(*m_pGraphics, *m_pGui, nullptr, CVector2<int>());
  m_pGui->AppendGuiObject(button);
  return button;
}

CTextBox* CWindowType::CreateTextBox(CString const& name, C2dObject* parent)
{
  CTextBoxType* type = ChildType<CTextBoxType>(name);
  if (type == nullptr)
    return nullptr;
  CTextBox* box = type->Instantiate(*m_pGraphics, *m_pGui, parent, CVector2<int>(m_Size.x, m_Size.y));
  m_pGui->AppendGuiObject(box);
  return box;
}

CInstantTextBox* CWindowType::CreateInstantTextBox(CString const& name, C2dObject* parent)
{
  CInstantTextBoxType* type = ChildType<CInstantTextBoxType>(name);
  if (type == nullptr)
    return nullptr;
  CInstantTextBox* box = type->Instantiate(*m_pGui, parent, CVector2<int>(m_Size.x, m_Size.y));
  m_pGui->AppendGuiObject(box);
  return box;
}

CEditBox* CWindowType::CreateEditBox(CString const& name, C2dObject* parent)
{
  CEditBoxType* type = ChildType<CEditBoxType>(name);
  if (type == nullptr)
    return nullptr;
  CEditBox* box = type->Instantiate(*m_pGraphics, *m_pGui, parent, CVector2<int>(m_Size.x, m_Size.y));
  m_pGui->AppendGuiObject(box);
  return box;
}

CCheckBox* CWindowType::CreateCheckBox(CString const& name, C2dObject* parent)
{
  // Standard, drag, check box and multi-sprite buttons all come from CButtonType, so the lookup
  // does not tell them apart. The method called decides which widget is made, not the keyword the
  // record was read under.
  CButtonType* type = ChildType<CButtonType>(name);
  if (type == nullptr)
    return nullptr;
  CCheckBox* box = type->InstansiateCheckBox(*m_pGraphics, *m_pGui, parent, CVector2<int>(m_Size.x, m_Size.y));
  m_pGui->AppendGuiObject(box);
  return box;
}

CMultiSpriteButton* CWindowType::CreateMultiSpriteButton(CString const& name, C2dObject* parent)
{
  CButtonType* type = ChildType<CButtonType>(name);
  if (type == nullptr)
    return nullptr;
  // The area given is zero by zero, not the window's size, so a multi-sprite button is not placed
  // against the window's extent.
  CMultiSpriteButton* button = type->InstantiateMultiSpriteButton(*m_pGraphics, *m_pGui, parent, CVector2<int>(0, 0));
  m_pGui->AppendGuiObject(button);
  return button;
}

CQRIcon* CWindowType::CreateIcon(CString const& name, C2dObject* parent, CGraphicsSet& set)
{
  CQRIconType* type = ChildType<CQRIconType>(name);
  if (type == nullptr)
    return nullptr;
  CQRIcon* icon = type->Instantiate(*m_pGraphics, *m_pGui, set, parent, CVector2<int>(m_Size.x, m_Size.y));
  m_pGui->AppendGuiObject(icon);
  return icon;
}

C3DButton* CWindowType::Create3dButton(CString const& name, CGraphicsSet& set)
{
  C3DButtonType* type = ChildType<C3DButtonType>(name);
  if (type == nullptr)
    return nullptr;
  C3DButton* button = type->Instantiate(*m_pGraphics, *m_pGui, set);
  m_pGui->AppendGuiObject(button);
  return button;
}

C3dGuiObject* CWindowType::Create3dObject(CString const& name, C2dObject* parent)
{
  // Searches this registry directly instead of through ChildType, so there is no fallback to the
  // parent, and a failure is logged on each call instead of once per name.
  auto* type = dynamic_cast<C3dGuiType*>(m_Children.Get(name));
  if (type == nullptr)
  {
    Log(__FILE__, __LINE__, LogCategory::KELDANE_ERROR)
        << "Window record \"" << GetName() << "\": no 3D interface record \"" << name << "\"." << std::endl;
    return nullptr;
  }
  C3dGuiObject* object = type->Instantiate3dGuiType(*m_pGraphics, *m_pGui, parent);
  m_pGui->AppendGuiObject(object);
  return object;
}

CFixedWindow* CWindowType::CreateFixedWindow(CString const& name, C2dObject* parent, CGraphicsSet& set)
{
  CWindowType* type = ChildType<CWindowType>(name);
  if (type == nullptr)
    return nullptr;
  // This window's size becomes the parent size of the nested one, so the inner window is placed
  // inside the outer one and not against the screen.
  CFixedWindow* window = type->Instantiate(*m_pGraphics, *m_pGui, set, m_Size, parent);
  m_pGui->AppendGuiObject(window);
  return window;
}

// Only constructs the window. Entering it in the interface's list is left to the caller, as
// CreateFixedWindow does.
CFixedWindow* CWindowType::Instantiate(CGraphics& graphics, CGui& gui, CGraphicsSet& set, CPoint<int> parentSize,
                                       C2dObject* parent)
{
  return new CFixedWindow(this, graphics, gui, set, parentSize, parent);
}

CScrollbar* CWindowType::CreateScrollbar(CString const& name)
{
  CScrollbarType* type = ChildType<CScrollbarType>(name);
  if (type == nullptr)
    return nullptr;
  CScrollbar* bar = type->Instantiate(*m_pGraphics, *m_pGui);
  m_pGui->AppendGuiObject(bar);
  return bar;
}

CResizeableWindow* CWindowType::InstantiateResizeableWindow(CGraphics& graphics, CGui& gui)
{
  // The record holds int points and the window takes short ones. Coordinates must lie between
  // -32768 and 32767 to survive the cast; 70000 would arrive as 4464.
  auto cut = [](CPoint<int> const& p) { return CVector2<short>(static_cast<short>(p.x), static_cast<short>(p.y)); };
  // Like Instantiate, this does not enter the window in the interface's list. The buttons passed
  // exclude the drag bar, whose name goes in separately as the background.
  return new CResizeableWindow(this, graphics, gui, this, m_Background, cut(m_Position), cut(m_Size), m_Parent,
                               m_Lists.buttons, m_Lists.textBoxes, m_Lists.scrollbars, m_fPriority,
                               static_cast<unsigned short>(m_nMoveable), m_HorizontalBorder, m_VerticalBorder);
}

CStandardlistbox* CWindowType::CreateStandardListbox(CString const& name)
{
  CListboxType* type = ChildType<CListboxType>(name);
  if (type == nullptr)
    return nullptr;
  // The list box is returned as made, with no call here to enter it in the interface's list,
  // unlike the other Create methods.
  return type->InstantiateStandardListbox(*m_pGraphics, *m_pGui);
}

COverlappingElementsBox* CWindowType::CreateOverlappingElementsBox(CString const& name)
{
  COverlappingElementsBoxType* type = ChildType<COverlappingElementsBoxType>(name);
  if (type == nullptr)
    return nullptr;
  COverlappingElementsBox* box = type->Instantiate(*m_pGraphics, *m_pGui);
  // Entered through AddGuiObject, where the other methods that register their widget call
  // AppendGuiObject.
  m_pGui->AddGuiObject(box);
  return box;
}
