// CGui: construction and destruction, the layout files and the registry, widgets made by name
// and the live-widget list. The input pass and the focus are in guiinput.cpp.
#include "engine/gui/gui.h"

#include <algorithm>

#include "engine/foundation/keywords.h"
#include "engine/foundation/log.h"
#include "engine/foundation/logcategories.h"
#include "engine/foundation/reader.h"
#include "engine/graphics/graphics.h"
#include "engine/gui/buttondrag.h"
#include "engine/gui/buttonstandard.h"
#include "engine/gui/buttontype.h"
#include "engine/gui/button3d.h"
#include "engine/gui/button3dtype.h"
#include "engine/gui/checkbox.h"
#include "engine/gui/icon.h"
#include "engine/gui/icontype.h"
#include "engine/gui/radiogroup.h"
#include "engine/gui/radiogrouptype.h"
#include "engine/gui/dropdownmenutype.h"
#include "engine/gui/fixedwindow.h"
#include "engine/gui/editbox.h"
#include "engine/gui/editboxtype.h"
#include "engine/gui/guiobject.h"
#include "engine/gui/instanttextbox.h"
#include "engine/gui/instanttextboxtype.h"
#include "engine/gui/guitype.h"
#include "engine/gui/layouttype.h"
#include "engine/gui/positiontype.h"
#include "engine/gui/radioscrollbargroup.h"
#include "engine/gui/resizeablewindow.h"
#include "engine/gui/scrollbar.h"
#include "engine/gui/scrollbartype.h"
#include "engine/gui/listboxtype.h"
#include "engine/gui/overlappingelementsbox.h"
#include "engine/gui/overlappingelementsboxtype.h"
#include "engine/gui/textbox.h"
#include "engine/gui/textboxtype.h"
#include "engine/gui/textbuffer.h"
#include "engine/gui/track.h"
#include "engine/gui/windowtype.h"

// Points at the CGui constructed last; null before the first one and after that last one is
// destroyed.
CGui* CGui::_pGui = nullptr;

namespace
{
// Names both the layout record CreateTextBox falls back on and the built-in record used when the
// layout has none.
char const* const DEFAULT_TEXT_BOX = "defaultTextBox";
char const* const MISSING_TEXT_BOX = "ERROR: The textbox didn't exist";
} // namespace

// A newly built interface takes over the static pointer even if another still exists, which is why
// the destructor checks it before clearing.
CGui::CGui(CGraphics& graphics, CGUISettings& settings) : m_Graphics(graphics), m_Settings(settings)
{
  m_NullSet.SetIsNull();
  _pGui = this;
}

// The order matters: widgets are killed while every widget and record still exists, then unlisted,
// then deleted, and the records go last.
CGui::~CGui()
{
  // Widgets go before the records they were made from.
  for (CGuiObject* object : GetObjects())
    object->KillObject();
  m_pFocus = nullptr;
  m_pObjectUnderMouse = nullptr;
  // Read afresh after the kills, because a KillObject may itself have changed the list.
  std::vector<CGuiObject*> const widgets = GetObjects();
  // The list is emptied before any delete, so a destructor that reaches ForgetObject finds no
  // entry and only the doomed list is left to correct.
  m_Widgets.RemoveAll();
  m_Present.clear();
  ++m_nListVersion;
  // Appended rather than assigned: widgets that a ClearObjects during a pass left waiting may
  // still be here and must be deleted too.
  m_Doomed.insert(m_Doomed.end(), widgets.begin(), widgets.end());
  DeleteDoomed();
  m_Types.ForEach([](CGuiType* type) { delete type; });
  m_Types.RemoveAll();
  // This record never enters m_Types, so the walk above does not reach it. It is null when no text
  // box ever needed it.
  delete m_pPlainTextBoxType;
  if (_pGui == this)
    _pGui = nullptr;
}

// ---- Layout files ----

void CGui::ReadMember(CReader& reader, int token)
{
  // Only the record list is read here; the token of any other member is skipped.
  if (token != KW_guitypes)
  {
    reader.SkipToken();
    return;
  }
  CList<CGuiType*> read;
  reader.Read(read, *this);

  // Within the block the later of two records of one name is kept.
  CTernary<CGuiType*> block;
  // The table answers whether a name was already seen, while this vector holds the survivors in
  // reading order. For records A, B, A the first A is deleted and B, A remain. The table is of the
  // same kind as m_Types, so names that are equal there are equal here, and no held record can be
  // deleted twice below.
  std::vector<CGuiType*> kept;
  for (CGuiType* type : read)
  {
    // A name the table cannot hold could never be looked up, so the record is deleted here instead
    // of being left without an owner.
    if (!CTernary<CGuiType*>::CanHold(type->GetName()))
    {
      Log(__FILE__, __LINE__, LogCategory::KELDANE_ERROR)
          << "A layout record without a name in " << reader.GetFileName() << " is dropped." << std::endl;
      delete type;
      continue;
    }
    if (CGuiType* earlier = block.Get(type->GetName()))
    {
      Log(__FILE__, __LINE__, LogCategory::KELDANE_ERROR)
          << "Two layout records \"" << type->GetName() << "\" in one block of " << reader.GetFileName()
          << ": the later is kept." << std::endl;
      // Taken out of the vector before it is deleted, so the passes below never touch a freed
      // record.
      kept.erase(std::find(kept.begin(), kept.end(), earlier));
      delete earlier;
    }
    block.Add(type->GetName(), type);
    kept.push_back(type);
  }

  // A record of an earlier block (or file) gives way to the new one of its name.
  for (CGuiType* type : kept)
    if (CGuiType* held = m_Types.Get(type->GetName()))
      delete held;
  // At this point the table still holds pointers to the records just deleted. Nothing may look up
  // a name until the Adds have put the new records in their place.
  m_Types.Lock();
  for (CGuiType* type : kept)
    m_Types.Add(type->GetName(), type);
  m_Types.Unlock();
}

// Makes the empty record for a layout keyword; the reader then fills it and ReadMember takes it
// over. The switch goes by what LayoutKeyword returns, not by the raw token. A new kind of record
// needs a case here, otherwise it falls through to the base factory.
CPersistent* CGui::Create(CReader& reader, int token)
{
  switch (LayoutKeyword(reader, token))
  {
  case KW_guiButtonType:
    return new CButtonType(m_Graphics, *this);
  case KW_radioButtonGroupType:
    return new CRadioButtonGroupType(m_Graphics, *this);
  case KW_3dButtonType:
    return new C3DButtonType(m_Graphics, *this);
  case KW_iconType:
    return new CQRIconType(m_Graphics, *this);
  case KW_dropDownMenuType:
    return new CDropDownMenuType(m_Graphics, *this);
  case KW_windowType:
    return new CWindowType(m_Graphics, *this);
  case KW_textBoxType:
    return new CTextBoxType(m_Graphics, *this);
  case KW_instantTextBoxType:
    return new CInstantTextBoxType(m_Graphics, *this);
  case KW_editBoxType:
    return new CEditBoxType(*this);
  case KW_positionType:
    return new CPositionType;
  case KW_layout:
    return new CLayoutType;
  case KW_scrollbarType:
    return new CScrollbarType(m_Graphics, *this);
  case KW_scrollbargroupType:
    return new CRadioScrollbarGroupType(m_Graphics, *this);
  case KW_listBoxType:
    return new CListboxType;
  case KW_OverlappingElementsBoxType:
    return new COverlappingElementsBoxType;
  default:
    return CFactory::Create(reader, token);
  }
}

// The key joins kind and name, so one name missing both as an edit box record and as an instant
// text box record is logged once for each. An empty name is not logged at all.
void CGui::LogMissingOnce(char const* what, CString const& name)
{
  if (name.IsEmpty() || !m_LoggedMissing.insert(std::string(what) + ":" + name.GetStdString()).second)
    return;
  Log(__FILE__, __LINE__, LogCategory::KELDANE_ERROR)
      << "No " << what << " \"" << name << "\": the interface goes on without it." << std::endl;
}

std::vector<CGuiType*> CGui::GetTypes()
{
  // The tree walks its names in ascending order, letters folded.
  std::vector<CGuiType*> types;
  m_Types.ForEach([&types](CGuiType* type) { types.push_back(type); });
  return types;
}

// Must run after the layout files are read, since records complete themselves from others they
// find by name in m_Types. The visits go in name order, not in order of dependency, so a record
// may be completed before the one it refers to.
void CGui::InitGUI()
{
  // A copy: records completing each other must not change what is visited.
  for (CGuiType* type : GetTypes())
    type->InitPostRead(&m_Types);
}

// The creators below pass the result straight to a dynamic_cast, so a name without a record and a
// record of another kind both end as null and are treated alike.
CGuiType* CGui::GetGuiType(CString const& name)
{
  return m_Types.Get(name);
}

// ---- Widgets by name ----

CTextBoxType* CGui::PlainTextBoxType()
{
  // Built at the first need and reused afterwards. It stays out of m_Types, so GetGuiType does not
  // find it and InitGUI does not complete it; hence the InitPostRead call here.
  if (m_pPlainTextBoxType == nullptr)
  {
    m_pPlainTextBoxType = new CTextBoxType(m_Graphics, *this);
    m_pPlainTextBoxType->SetName(CString(DEFAULT_TEXT_BOX));
    m_pPlainTextBoxType->InitPostRead(&m_Types);
  }
  return m_pPlainTextBoxType;
}

// Unlike the other creators that look up a record, this one does not give up when the record is
// missing: the caller gets a substitute box that shows the missing name on the screen.
CTextBox* CGui::CreateTextBox(CString const& name)
{
  CVector2<int> const screen(m_Graphics.GetResolution().x, m_Graphics.GetResolution().y);
  if (CTextBoxType* type = dynamic_cast<CTextBoxType*>(GetGuiType(name)))
  {
    CTextBox* box = type->Instantiate(m_Graphics, *this, nullptr, screen);
    AddGuiObject(box);
    return box;
  }
  Log(__FILE__, __LINE__, LogCategory::KELDANE_ERROR) << "No text box record \"" << name << "\"." << std::endl;
  // A default record from the layout files wins over the built-in one, so the layout decides how
  // the error text looks.
  CTextBoxType* fallback = dynamic_cast<CTextBoxType*>(GetGuiType(CString(DEFAULT_TEXT_BOX)));
  if (fallback == nullptr)
    fallback = PlainTextBoxType();
  CTextBox* box = fallback->Instantiate(m_Graphics, *this, nullptr, screen);
  box->ChangeString(CString(MISSING_TEXT_BOX) + name);
  AddGuiObject(box);
  return box;
}

// Null when the record is missing, logged only the first time for each name, so a caller may ask
// repeatedly without filling the log.
CEditBox* CGui::CreateEditBox(CString const& name)
{
  auto* type = dynamic_cast<CEditBoxType*>(GetGuiType(name));
  if (type == nullptr)
  {
    LogMissingOnce("edit box record", name);
    return nullptr;
  }
  CEditBox* box = type->Instantiate(m_Graphics, *this, nullptr,
                                    CVector2<int>(m_Graphics.GetResolution().x, m_Graphics.GetResolution().y));
  AddGuiObject(box);
  return box;
}

// Reports a missing record once, as CreateEditBox does, but hands over a zero parent size instead
// of the resolution.
CInstantTextBox* CGui::CreateInstantTextBox(CString const& name)
{
  auto* type = dynamic_cast<CInstantTextBoxType*>(GetGuiType(name));
  if (type == nullptr)
  {
    LogMissingOnce("instant text box record", name);
    return nullptr;
  }
  CInstantTextBox* box = type->Instantiate(*this, nullptr, CVector2<int>(0, 0));
  AddGuiObject(box);
  return box;
}

// One kind of record serves four widgets: standard button, drag button, track and check box. The
// creator called decides which is made, and each failed lookup is logged again.
CButtonType* CGui::ButtonType(CString const& name)
{
  if (CButtonType* type = dynamic_cast<CButtonType*>(GetGuiType(name)))
    return type;
  Log(__FILE__, __LINE__, LogCategory::KELDANE_ERROR) << "No button record \"" << name << "\"." << std::endl;
  return nullptr;
}

CButtonStandard* CGui::CreateButtonStandard(CString const& name)
{
  CButtonType* type = ButtonType(name);
  if (type == nullptr)
    return nullptr;
  CVector2<int> const screen(m_Graphics.GetResolution().x, m_Graphics.GetResolution().y);
  CButtonStandard* button = type->InstantiateStandardButton(m_Graphics, *this, nullptr, screen);
  AddGuiObject(button);
  return button;
}

// Passes a zero parent size where the other three button creators pass the screen resolution.
CButtonDrag* CGui::CreateButtonDrag(CString const& name)
{
  CButtonType* type = ButtonType(name);
  if (type == nullptr)
    return nullptr;
  CButtonDrag* button = type->InstantiateButtonDrag(m_Graphics, *this, nullptr, CVector2<int>(0, 0));
  AddGuiObject(button);
  return button;
}

CTrack* CGui::CreateTrack(CString const& name)
{
  CButtonType* type = ButtonType(name);
  if (type == nullptr)
    return nullptr;
  CVector2<int> const screen(m_Graphics.GetResolution().x, m_Graphics.GetResolution().y);
  CTrack* track = type->InstantiateTrack(m_Graphics, *this, nullptr, screen);
  AddGuiObject(track);
  return track;
}

CCheckBox* CGui::CreateCheckBox(CString const& name)
{
  CButtonType* type = ButtonType(name);
  if (type == nullptr)
    return nullptr;
  CVector2<int> const screen(m_Graphics.GetResolution().x, m_Graphics.GetResolution().y);
  CCheckBox* box = type->InstansiateCheckBox(m_Graphics, *this, nullptr, screen);
  AddGuiObject(box);
  return box;
}

// The group is made without a parent object or a parent size, unlike the single buttons.
CRadioButtonGroup* CGui::CreateRadioButtonGroup(CString const& name)
{
  auto* type = dynamic_cast<CRadioButtonGroupType*>(GetGuiType(name));
  if (type == nullptr)
  {
    Log(__FILE__, __LINE__, LogCategory::KELDANE_ERROR) << "No radio group record \"" << name << "\"." << std::endl;
    return nullptr;
  }
  CRadioButtonGroup* group = type->Instantiate(m_Graphics, *this);
  AddGuiObject(group);
  return group;
}

C3DButton* CGui::Create3dButton(CString const& name, CGraphicsSet& set)
{
  auto* type = dynamic_cast<C3DButtonType*>(GetGuiType(name));
  if (type == nullptr)
  {
    Log(__FILE__, __LINE__, LogCategory::KELDANE_ERROR) << "No 3D button record \"" << name << "\"." << std::endl;
    return nullptr;
  }
  C3DButton* button = type->Instantiate(m_Graphics, *this, set);
  AddGuiObject(button);
  return button;
}

CQRIcon* CGui::CreateIcon(CString const& name, CGraphicsSet& set)
{
  auto* type = dynamic_cast<CQRIconType*>(GetGuiType(name));
  if (type == nullptr)
  {
    Log(__FILE__, __LINE__, LogCategory::KELDANE_ERROR) << "No icon record \"" << name << "\"." << std::endl;
    return nullptr;
  }
  CVector2<int> const screen(m_Graphics.GetResolution().x, m_Graphics.GetResolution().y);
  CQRIcon* icon = type->Instantiate(m_Graphics, *this, set, nullptr, screen);
  AddGuiObject(icon);
  return icon;
}

// The window comes back hidden, at the top level, and placed against the current resolution, so
// the caller has to show it. It is listed only after Instantiate, which puts it ahead of any child
// listed while it was being built.
CFixedWindow* CGui::CreateFixedWindow(CString const& name, CGraphicsSet& set)
{
  auto* type = dynamic_cast<CWindowType*>(GetGuiType(name));
  if (type == nullptr)
  {
    Log(__FILE__, __LINE__, LogCategory::KELDANE_ERROR) << "No window record \"" << name << "\"." << std::endl;
    return nullptr;
  }
  CFixedWindow* window = type->Instantiate(m_Graphics, *this, set, m_Graphics.GetResolution(), nullptr);
  AddGuiObject(window);
  return window;
}

CScrollbar* CGui::CreateScrollbar(CString const& name)
{
  auto* type = dynamic_cast<CScrollbarType*>(GetGuiType(name));
  if (type == nullptr)
  {
    Log(__FILE__, __LINE__, LogCategory::KELDANE_ERROR) << "No scroll bar record \"" << name << "\"." << std::endl;
    return nullptr;
  }
  CScrollbar* bar = type->Instantiate(m_Graphics, *this);
  AddGuiObject(bar);
  return bar;
}

TRadioScrollBarGroup* CGui::CreateRadioScrollbarGroup(CString const& name)
{
  auto* type = dynamic_cast<CRadioScrollbarGroupType*>(GetGuiType(name));
  if (type == nullptr)
  {
    Log(__FILE__, __LINE__, LogCategory::KELDANE_ERROR) << "No slider group record \"" << name << "\"." << std::endl;
    return nullptr;
  }
  CRadioScrollBarGroup* group = type->Instantiate(m_Graphics, *this);
  AddGuiObject(group);
  return group;
}

// Uses the same kind of record as CreateFixedWindow; only the instantiating method differs.
CResizeableWindow* CGui::CreateResizeableWindow(CString const& name)
{
  auto* type = dynamic_cast<CWindowType*>(GetGuiType(name));
  if (type == nullptr)
  {
    Log(__FILE__, __LINE__, LogCategory::KELDANE_ERROR) << "No window record \"" << name << "\"." << std::endl;
    return nullptr;
  }
  CResizeableWindow* window = type->InstantiateResizeableWindow(m_Graphics, *this);
  // In front of its parts: it drives its handles in the pass before they are updated.
  AddGuiObject(window);
  return window;
}

// The name is ignored. The buffer is not a listed widget, so this object does not delete it: it
// belongs to the caller. Buffers made here are all given the same clipboard.
CTextBuffer* CGui::CreateTextBuffer(CString const&)
{
  return new CTextBuffer(m_Clipboard, m_Graphics.GetFont(CString("fps")));
}

// ---- The live-widget list ----

CGui::Entry CGui::FindEntry(CGuiObject const* object) const
{
  // A removed entry can still be met while walking, so each walk over the list tests IsRemoved
  // before it reads the widget. When nothing matches, the empty entry returned tests false in the
  // callers' conditions.
  for (Entry it = m_Widgets.GetHead(); it.IsValid(); ++it)
    if (!it.IsRemoved() && *it == object)
      return it;
  return Entry();
}

// Compares the address only and never reads through it, so it may be asked about a widget that has
// already been deleted. Widgets waiting in m_Doomed count as invalid.
bool CGui::IsValid(CGuiObject const* object) const
{
  return object != nullptr && m_Present.count(object) != 0;
}

// A copy, so that callers can kill widgets, and thereby change the list, while they go through it.
std::vector<CGuiObject*> CGui::GetObjects() const
{
  std::vector<CGuiObject*> objects;
  for (Entry it = m_Widgets.GetHead(); it.IsValid(); ++it)
    if (!it.IsRemoved())
      objects.push_back(*it);
  return objects;
}

int CGui::GetObjectCount() const
{
  int count = 0;
  for (Entry it = m_Widgets.GetHead(); it.IsValid(); ++it)
    count += it.IsRemoved() ? 0 : 1;
  return count;
}

// Takes ownership: the widget is deleted with the interface or by ClearObjects unless it leaves
// through ForgetObject first. The newest widget stands at the head, and adding a listed one again
// moves it there.
void CGui::AddGuiObject(CGuiObject* object)
{
  if (object == nullptr)
    return;
  // One entry per widget: a second would delete it twice.
  if (Entry entry = FindEntry(object))
    m_Widgets.Remove(entry);
  m_Widgets.Insert(object);
  m_Present.insert(object);
  // Raised whenever the list's content or order changes, here and in the methods below; code that
  // alters the list must keep doing so.
  ++m_nListVersion;
}

// The entry is replaced, not moved, so the widget pointer is read out before the removal. An
// object that is not listed changes nothing, not even the version.
void CGui::MoveToFront(CGuiObject const* object)
{
  if (Entry entry = FindEntry(object))
  {
    CGuiObject* widget = *entry;
    m_Widgets.Remove(entry);
    m_Widgets.Insert(widget);
    ++m_nListVersion;
  }
}

// The counterpart at the other end: Append puts the widget at the tail, behind all others.
void CGui::MoveToBack(CGuiObject const* object)
{
  if (Entry entry = FindEntry(object))
  {
    CGuiObject* widget = *entry;
    m_Widgets.Remove(entry);
    m_Widgets.Append(widget);
    ++m_nListVersion;
  }
}

// The result is -1 for an empty list; priorities 0.5 and 2 give 2. Nothing below -1 is ever
// returned.
float CGui::GetHigestPriority()
{
  float highest = -1.0f;
  for (Entry it = m_Widgets.GetHead(); it.IsValid(); ++it)
    if (!it.IsRemoved())
      highest = std::max(highest, (*it)->GetPriority());
  return highest;
}

// Does not itself unlist or delete the widgets, which is what sets it apart from ClearObjects.
void CGui::KillAll()
{
  for (CGuiObject* object : GetObjects())
    object->KillObject();
}

// Empties the interface in one of two ways. During a pass the widgets are unlisted and killed, but
// their deletion waits; outside a pass they are deleted at once, without a KillObject call.
void CGui::ClearObjects()
{
  m_Graphics.Clear3dCollisionObservers();
  m_Graphics.Clear2dCollisionObservers();
  m_bCleared = true;
  m_pFocus = nullptr;
  m_pObjectUnderMouse = nullptr;
  std::vector<CGuiObject*> const widgets = GetObjects();
  if (m_bInPass)
  {
    // A handler of this pass may still be running on one of them.
    for (Entry it = m_Widgets.GetHead(); it.IsValid(); ++it)
      if (!it.IsRemoved())
        m_Widgets.Remove(it);
    // Cleared before the kills, so IsValid already answers false for all of these widgets while
    // their KillObject runs.
    m_Present.clear();
    ++m_nListVersion;
    for (CGuiObject* object : widgets)
    {
      object->KillObject();
      // The memory stays until DeleteDoomed runs, so a handler still on the call stack can return
      // into its widget.
      m_Doomed.push_back(object);
    }
    return;
  }
  m_Widgets.RemoveAll();
  m_Present.clear();
  ++m_nListVersion;
  m_Doomed.insert(m_Doomed.end(), widgets.begin(), widgets.end());
  DeleteDoomed();
}

void CGui::DeleteDoomed()
{
  // One at a time: a widget's destructor may delete another doomed one, which then leaves
  // the list through ForgetObject.
  while (!m_Doomed.empty())
  {
    // Popped before the delete, so the destructor's own ForgetObject cannot meet this entry again.
    // With A, B, C doomed, C goes first; if its destructor deletes A, only B is left for the next
    // round.
    CGuiObject* object = m_Doomed.back();
    m_Doomed.pop_back();
    delete object;
  }
}

// Removes every reference the interface keeps to the widget without deleting it, so it can be
// called from a widget's destruction.
void CGui::ForgetObject(CGuiObject* object)
{
  if (m_pObjectUnderMouse == object)
    m_pObjectUnderMouse = nullptr;
  if (m_pFocus == object)
    m_pFocus = nullptr;
  if (Entry entry = FindEntry(object))
  {
    m_Widgets.Remove(entry);
    m_Present.erase(object);
    ++m_nListVersion;
  }
  // Outside the condition because a doomed widget is no longer listed. Without this line
  // DeleteDoomed would delete it a second time.
  std::erase(m_Doomed, object);
}

// As with the groups, the box is made without a parent or a parent size, and a missing record is
// logged at every call.
COverlappingElementsBox* CGui::CreateOverlappingElementsBox(CString const& name)
{
  auto* type = dynamic_cast<COverlappingElementsBoxType*>(GetGuiType(name));
  if (type == nullptr)
  {
    Log(__FILE__, __LINE__, LogCategory::KELDANE_ERROR)
        << "No overlapping elements box record \"" << name << "\"." << std::endl;
    return nullptr;
  }
  COverlappingElementsBox* box = type->Instantiate(m_Graphics, *this);
  AddGuiObject(box);
  return box;
}
