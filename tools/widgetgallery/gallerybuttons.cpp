/*
 * Turns button and window records into live widgets and attaches observers that report through
 * GalleryLine. ShowGalleryButton chooses a drag handle, a track or a standard button by how the
 * record's name begins; ShowGalleryWindow makes a window, wires its buttons and hands it to
 * ShowGalleryChecks for the check boxes, icons and radio group. Widgets are given raw observer
 * pointers, so the observers are owned by function-local static lists that nothing here shortens.
 * ShowGalleryButton also enters buttons with a tooltip box in Watched, which WatchGalleryTooltips
 * compares with the last printed text.
 */
#include "tools/widgetgallery/gallerybuttons.h"

#include <memory>
#include <vector>

#include "engine/frame/mouse.h"
#include "engine/gui/buttondrag.h"
#include "engine/gui/buttonstandard.h"
#include "engine/gui/checkbox.h"
#include "engine/gui/icon.h"
#include "engine/gui/radiogroup.h"
#include "engine/gui/radiogrouptype.h"
#include "engine/gui/buttontype.h"
#include "engine/gui/fixedwindow.h"
#include "engine/gui/gui.h"
#include "engine/gui/textbox.h"
#include "engine/gui/track.h"
#include "engine/gui/windowtype.h"
#include "engine/graphics/graphicalobject.h"
#include "tools/widgetgallery/galleryidler.h"

namespace
{
// Prints the clicks of the buttons it is attached to.
class CClickPrinter : public CButtonObserver
{
public:
  // This notice carries no widget, so there is no name to print; the overload below does the
  // reporting.
  void OnClick() override {}
  void OnDrag() override {}
  void OnDown() override {}
  void OnUp() override {}
  void OnOver() override {}
  // The name comes from the argument and not from a member, which lets one printer serve all the
  // buttons of a window.
  void OnClick(CGuiObject* widget) override { GalleryLine("clicked " + widget->GetName().GetStdString()); }
};

// Moves its handle with the mouse while it is dragged, as a window follows its title bar.
class CDragFollower : public CButtonObserver
{
public:
  // Keeps a reference to the handle and the mouse pointer without owning either; both must exist
  // for as long as notices arrive.
  CDragFollower(CButtonDrag& handle, CMouse* mouse) : m_Handle(handle), m_pMouse(mouse) {}
  void OnDown() override
  {
    // The two positions taken at the press are the base for the moves that follow, so OnDown has
    // to come before OnClick.
    m_Grab = m_pMouse->GetAbsPos();
    m_Start = m_Handle.GetPosition();
    GalleryLine("drag " + Name() + " down");
  }
  void OnClick() override
  {
    // The target is the start plus the mouse's whole way since the press, not since the last
    // notice, so a skipped notice loses nothing. With the handle at (100, 50), grabbed at (210,
    // 60) and the mouse now at (215, 72), it goes to (105, 62).
    CPoint<int> const at = m_pMouse->GetAbsPos();
    CVector2<short> const to(static_cast<short>(m_Start.x + at.x - m_Grab.x),
                             static_cast<short>(m_Start.y + at.y - m_Grab.y));
    m_Handle.MoveToPosition(to);
    GalleryLine("drag " + Name() + " moved to " + std::to_string(to.x) + " " + std::to_string(to.y));
  }
  void OnUp() override { GalleryLine("drag " + Name() + " up"); }
  void OnDrag() override {}
  void OnOver() override {}

private:
  std::string Name() const { return m_Handle.GetName().GetStdString(); }
  CButtonDrag& m_Handle;
  CMouse* m_pMouse;
  // Mouse position at the press. Only its difference from a later mouse position is used, so it
  // need not share an origin with m_Start.
  CPoint<int> m_Grab;
  CVector2<short> m_Start;
};

// Hides and shows a sub-window at each click.
class CSubWindowToggle : public CButtonObserver
{
public:
  CSubWindowToggle(CFixedWindow& window, CString name) : m_Window(window), m_Name(std::move(name)) {}
  void OnClick() override
  {
    // Looked up by name at each click; a window without that sub-window ignores the click and
    // prints nothing.
    CFixedWindow* sub = m_Window.GetSubWindow(m_Name);
    if (sub == nullptr)
      return;
    if (sub->IsVisible())
      sub->Hide();
    else
      sub->Show();
    // Visibility is asked again after the switch, so the line tells the new state.
    GalleryLine("subwindow " + m_Name.GetStdString() + (sub->IsVisible() ? " shown" : " hidden"));
  }
  void OnDrag() override {}
  void OnDown() override {}
  void OnUp() override {}
  void OnOver() override {}

private:
  CFixedWindow& m_Window;
  CString m_Name;
};

// The observers outlive the widgets: they go at the program's end.
std::vector<std::unique_ptr<CButtonObserver>>& Observers()
{
  // Held by unique_ptr so that an observer's address stays the same when the vector grows; the
  // widgets keep using that address.
  static std::vector<std::unique_ptr<CButtonObserver>> observers;
  return observers;
}

// Prints the notices of the check boxes it is attached to, and a radio group's changes.
class CCheckPrinter : public CCheckBoxObserver, public CRadioButtonGroupObserver
{
public:
  // The group may be null for a check box printer, since only OnChanged reads it; a printer
  // attached to a radio group needs the real one.
  CCheckPrinter(std::string name, CRadioButtonGroup* group) : m_Name(std::move(name)), m_pGroup(group) {}
  void OnClick() override {}
  void OnDown() override { GalleryLine("check " + m_Name + " down"); }
  void OnUp() override { GalleryLine("check " + m_Name + " up"); }
  void OnSelected(TCheckBox*) override { GalleryLine("check " + m_Name + " selected"); }
  void OnChanged() override
  {
    // The cast gives null both for no selection and for a selected box that is not a CCheckBox;
    // either is printed as "none".
    auto* selected = dynamic_cast<CCheckBox*>(m_pGroup->GetSelected());
    GalleryLine("radio " + m_Name + " changed " +
                (selected != nullptr ? selected->GetName().GetStdString() : std::string("none")));
  }

private:
  std::string m_Name;
  CRadioButtonGroup* m_pGroup;
};

std::vector<std::unique_ptr<CCheckPrinter>>& CheckPrinters()
{
  static std::vector<std::unique_ptr<CCheckPrinter>> printers;
  return printers;
}

// The window's check boxes print their notices; its icons are tinted blue; a radio group
// record named after the window with "_radio" is shown with it, its boxes at the top level.
void ShowGalleryChecks(CGui& gui, CFixedWindow& window)
{
  for (CString const& name : window.GetCreator()->GetChildren().checkBoxes)
    if (CCheckBox* box = window.GetCheckbox(name))
    {
      // Each box gets its own printer because the down and up notices don't say which box they
      // come from.
      CheckPrinters().push_back(std::make_unique<CCheckPrinter>(name.GetStdString(), nullptr));
      box->Attach(CheckPrinters().back().get());
    }
  for (CString const& name : window.GetCreator()->GetChildren().icons)
    if (CQRIcon* icon = window.GetIcon(name))
      icon->SetModulateColor(CColor(0.4f, 0.4f, 1.0f, 1.0f));
  // A window named "options" looks for the record "options_radio".
  CString const groupName = CString((window.GetName().GetStdString() + "_radio").c_str());
  // A missing record or one of another type ends the work here, before a group is created.
  auto* record = dynamic_cast<CRadioButtonGroupType*>(gui.GetGuiType(groupName));
  if (record == nullptr)
    return;
  CRadioButtonGroup* group = gui.CreateRadioButtonGroup(groupName);
  if (group == nullptr)
    return;
  CheckPrinters().push_back(std::make_unique<CCheckPrinter>(groupName.GetStdString(), group));
  // The qualified name selects the Attach of the group's own observable base, the one that leads
  // to OnChanged.
  group->CRadioButtonGroupObservable::Attach(CheckPrinters().back().get());
  for (CString const& name : record->GetRadioButtons())
    if (auto* box = dynamic_cast<CCheckBox*>(group->GetCheckBox(name)))
      box->Show();
  group->Show();
}

// A button's tooltip box under watch. The box is not owned and may go away, so IsValid must be
// asked before it is used.
struct SWatched
{
  CGui* gui;
  CTextBox* box;
  std::string name;
  std::string shown;  // the text last printed; empty while hidden
};
std::vector<SWatched>& Watched()
{
  static std::vector<SWatched> watched;
  return watched;
}
} // namespace

void CGallerySound::Play(int id)
{
  GalleryLine("sound " + std::to_string(id));
}

// Prints the same line as the short overload; play type, volume and pan are dropped.
void CGallerySound::Play(int id, EPlayType, int, int)
{
  GalleryLine("sound " + std::to_string(id));
}

CGuiObject* ShowGalleryButton(CGui& gui, CGuiType* type, CMouse* mouse)
{
  auto* record = dynamic_cast<CButtonType*>(type);
  if (record == nullptr)
    return nullptr;
  std::string const name = record->GetName().GetStdString();
  // rfind with position 0 tests only the beginning of the name: "drag_bar" matches, "my_drag" does
  // not.
  if (name.rfind("drag", 0) == 0)
  {
    CButtonDrag* handle = gui.CreateButtonDrag(record->GetName());
    Observers().push_back(std::make_unique<CDragFollower>(*handle, mouse));
    handle->Attach(Observers().back().get());
    handle->Show();
    return handle;
  }
  // Made after the drag branch has returned, as drag handles report through CDragFollower; tracks
  // and standard buttons share this kind.
  Observers().push_back(std::make_unique<CClickPrinter>());
  if (name.rfind("track", 0) == 0)
  {
    CTrack* track = gui.CreateTrack(record->GetName());
    track->Attach(Observers().back().get());
    track->Show();
    return track;
  }
  CButtonStandard* button = gui.CreateButtonStandard(record->GetName());
  button->Attach(Observers().back().get());
  button->Show();
  // The printed text starts out empty, so a tooltip that is hidden at first prints nothing until
  // it appears.
  if (button->GetTooltipBox() != nullptr)
    Watched().push_back({&gui, button->GetTooltipBox(), name, std::string()});
  return button;
}

CGuiObject* ShowGalleryWindow(CGui& gui, CGuiType* type, CGraphicsSet& scene)
{
  if (dynamic_cast<CWindowType*>(type) == nullptr)
    return nullptr;
  // The window's 3D buttons and icons stand in the scene the gallery draws.
  CFixedWindow* window = gui.CreateFixedWindow(type->GetName(), scene);
  if (window == nullptr)
    return nullptr;
  // One printer is shared by the window's plain and 3D buttons.
  Observers().push_back(std::make_unique<CClickPrinter>());
  CButtonObserver* printer = Observers().back().get();
  for (CString const& name : window->GetCreator()->GetChildren().buttons)
    if (TButton* button = window->GetButton(name))
      button->Attach(printer);
  for (CString const& name : window->GetCreator()->GetChildren().buttons3d)
    if (TButton* button = window->GetButton(name))
      button->Attach(printer);
  // The toggle observer is added to the click printer, not put in its place, so a toggle button
  // listed in the record prints its click as well.
  if (TButton* toggle = window->GetButton(CString("window_toggle")))
  {
    Observers().push_back(std::make_unique<CSubWindowToggle>(*window, CString("window_inner")));
    toggle->Attach(Observers().back().get());
  }
  // This already shows the radio group and its boxes, while the window itself is left for the
  // caller to show.
  ShowGalleryChecks(gui, *window);
  return window;
}

void WatchGalleryTooltips()
{
  for (SWatched& watched : Watched())
  {
    if (!watched.gui->IsValid(watched.box))
      continue;
    // An inactive box counts as empty text. Going from empty to "Save" prints "Save", going back
    // prints "hidden", and an unchanged text prints nothing.
    std::string const now = watched.box->IsActive() ? watched.box->GetText().GetStdString() : std::string();
    if (now != watched.shown)
      GalleryLine("tooltip " + watched.name + " " + (now.empty() ? "hidden" : now));
    watched.shown = now;
  }
}
