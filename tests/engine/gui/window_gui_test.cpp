// Windows from layout records on a real window: inheritance and placement as a table over
// fixture records, the listing and lookup of children, sub-windows, the drag bar driven by
// the input pass, the show and hide sounds through a recording player, the boundary check,
// and the drop-down record.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/frame/sound.h"
#include "engine/gui/buttondrag.h"
#include "engine/gui/buttonobserver.h"
#include "engine/gui/buttonstandard.h"
#include "engine/gui/dropdownmenutype.h"
#include "engine/gui/editbox.h"
#include "engine/gui/fixedwindow.h"
#include "engine/gui/instanttextbox.h"
#include "engine/gui/textbox.h"
#include "engine/gui/windowtype.h"
#include "guiwindow.h"
#include "testsprites.h"

namespace
{
using namespace guitest;

// Ids in the order they were played. The list outlives a single test, so SetUp empties it.
std::vector<std::string> gSounds;
// Stands in for the sound player and notes ids instead of playing them. The using line keeps the
// other Play overloads of the base visible, which the override would otherwise hide.
class CRecordingSound : public CNullSound
{
public:
  using CNullSound::Play;
  void Play(int id) override { gSounds.push_back(std::to_string(id)); }
};

// The sample sprite is 64 x 24: the drag bar of every window below, sized to its window.
std::string const kRecords = R"(guitypes = {
  windowType = {
    name = "base" position = { x = 30 y = 40 } size = { x = 200 y = 150 } background = "bar"
    guiButtonType = { name = "bar" quadTextureSprite = "GFX_test_button" }
    guiButtonType = { name = "inherited_button" quadTextureSprite = "GFX_test_button" }
  }
  windowType = { name = "middle" parent = "base" position = { x = 5 y = 6 } }
  windowType = { name = "leaf" parent = "middle" size = { x = 0 y = 10 } }
  windowType = { name = "zero_x" parent = "base" position = { x = 0 y = 100 } }
  windowType = { name = "zero_x_alone" position = { x = 0 y = 100 } }
  windowType = { name = "ping" parent = "pong" }
  windowType = { name = "pong" parent = "ping" }
  windowType = { name = "c1" parent = "c2" }
  windowType = { name = "c2" parent = "c3" }
  windowType = { name = "c3" parent = "c1" }
  windowType = { name = "whole" fullScreen = yes size = { x = 10 y = 10 } }
  windowType = { name = "lower_case" orientation = "center" position = { x = 7 y = 8 } }
  windowType = { name = "corner" orientation = "LOWER_RIGHT" position = { x = -200 y = -100 } }
  windowType = {
    name = "panel" position = { x = 10 y = 20 } size = { x = 100 y = 80 } background = "bar"
    upsound = "test_show" downsound = "test_hide"
    guiButtonType = { name = "bar" quadTextureSprite = "GFX_test_button" }
    guiButtonType = { name = "ok" quadTextureSprite = "GFX_test_button" position = { x = 100 y = 80 } }
    guiButtonType = { name = "wide" quadTextureSprite = "GFX_test_button" position = { x = 101 y = 0 } }
    guiButtonType = { name = "tall" quadTextureSprite = "GFX_test_button" position = { x = 0 y = 81 } }
    textBoxType = { name = "label" maxWidth = 50 maxHeight = 10 position = { x = 1 y = 1 } }
    windowType = {
      name = "inner" position = { x = 5 y = 5 } size = { x = 50 y = 40 }
      windowType = {
        name = "innermost" position = { x = 1 y = 1 } size = { x = 20 y = 20 }
        guiButtonType = { name = "deep" quadTextureSprite = "GFX_test_button" position = { x = 1 y = 1 } }
      }
    }
    windowType = { name = "other" position = { x = 30 y = 5 } size = { x = 20 y = 20 } }
  }
  windowType = {
    name = "fields" size = { x = 100 y = 80 }
    instantTextBoxType = { name = "value" font = "nofont" position = { x = 2 y = 2 } maxWidth = 50 maxHeight = 10 }
    editBoxType = { name = "entry" font = "nofont" position = { x = 2 y = 20 } size = { x = 60 y = 20 } }
  }
  editBoxType = { name = "free_entry" font = "nofont" position = { x = 3 y = 4 } size = { x = 60 y = 20 } }
  instantTextBoxType = { name = "free_value" font = "nofont" position = { x = 5 y = 6 } maxWidth = 50 maxHeight = 10 }
  windowType = { name = "still" parent = "panel" moveable = 0 }
  windowType = { name = "child_of_base" parent = "base" }
  dropDownMenuType = { name = "menu_base" position = { x = 3 y = 4 } size = { x = 5 y = 6 } background = "b" }
  dropDownMenuType = { name = "menu" parent = "menu_base" position = { x = 10 y = 0 } orientation = "center" }
  dropDownMenuType = { name = "menu_plain" }
}
)";

// Fixture for windows built from kRecords. The sprites are read once for all its tests; the
// records, the sound names and the recording player are set up again for each test.
class Windows : public GuiWindow
{
protected:
  static void SetUpTestSuite()
  {
    // A static function of the same name hides the base's, so it has to be called here, and first,
    // because sGraphics is used right after it.
    GuiWindow::SetUpTestSuite();
    ReadTestSprites(*sGraphics);
  }
  void SetUp() override
  {
    GuiWindow::SetUp();
    gSounds.clear();
    CSound::SetInstance(new CRecordingSound);
    // Starting from an empty table leaves 3 and 4 as the ids of the two names below. They are
    // registered before the records that use them are read.
    CSound::ClearNames();
    CSound::AddNameIdRelation(CString("test_show"), 3);
    CSound::AddNameIdRelation(CString("test_hide"), 4);
    std::unique_ptr<CReader> reader(ReaderOf(kRecords));
    gui->Read(*reader);
    ASSERT_TRUE(reader->IsOk()) << reader->GetErrors().GetCharPtr();
    gui->InitGUI();
  }
  void TearDown() override
  {
    // The base goes first, so that whatever its teardown still hides or kills finds a player in
    // place.
    GuiWindow::TearDown();
    CSound::SetInstance(nullptr);
  }
  // Gives null when the name is unknown or belongs to a record of another kind.
  CWindowType* Type(char const* name) { return dynamic_cast<CWindowType*>(gui->GetGuiType(CString(name))); }
  // Draws before it hands over the events, so a click is judged by where things stand in this very
  // frame.
  void Frame(CList<CInputEvent>& events) { DrawAndPass(*graphics, *gui, mouse, events, kWidth, kHeight); }
  void Frame()
  {
    CList<CInputEvent> none;
    Frame(none);
  }
  void Press(bool down)
  {
    // The button state is set before the event is passed, so an object that asks the mouse and one
    // that reads the event see the same thing. Each press or release takes a whole frame.
    mouse.left = down;
    CList<CInputEvent> events;
    events.Append(CInputEvent(&mouse, down ? CInputEvent::MOUSE_DOWN : CInputEvent::MOUSE_UP, CInputEvent::MOUSE_LEFT));
    Frame(events);
  }
};

TEST_F(Windows, RecordsInheritAndPlaceByTheirCorner)
{
  // A pair with a zero in either coordinate is dropped as a whole: "leaf" gives a height of 10 but
  // ends with 150, and "zero_x" gives y 100 but ends with 40. "middle" has its own position and
  // takes only the size from "base".
  struct
  {
    char const* name;
    CPoint<int> position, size;
  } const records[] = {
      {"middle", {5, 6}, {200, 150}},
      {"leaf", {5, 6}, {200, 150}},              // the middle lacks a size too: the grandparent's
      {"zero_x", {30, 40}, {200, 150}},          // a zero coordinate counts as missing
      {"zero_x_alone", {0, 100}, {0, 0}},        // without a parent it stays
      {"ping", {0, 0}, {0, 0}},                  // two naming each other end the walk
      {"c1", {0, 0}, {0, 0}},                    // so does a circle of three
      {"whole", {0, 0}, {kWidth, kHeight}},      // fullScreen, whatever the size
  };
  for (auto const& r : records)
  {
    CWindowType* type = Type(r.name);
    ASSERT_NE(type, nullptr) << r.name;
    EXPECT_EQ(type->GetPosition(), r.position) << r.name;
    EXPECT_EQ(type->GetSize(), r.size) << r.name;
  }
  // Neither "leaf" nor "middle" names a background, so this one comes from two levels up.
  EXPECT_EQ(Type("leaf")->GetBackground().GetStdString(), "bar");
  EXPECT_EQ(logger->Count("lead back in a circle"), 5) << "ping, pong, c1, c2, c3: one line each";
  // Orientation words are matched by case: "center" is not recognised and the default stays.
  EXPECT_EQ(Type("lower_case")->GetOrientation(), UPPER_LEFT);

  // LOWER_RIGHT from (-200, -100) in a parent of 1024 x 768.
  std::unique_ptr<CFixedWindow> corner(Type("corner")->Instantiate(*graphics, *gui, gui->GetNullGraphicsSet(),
                                                                    CPoint<int>(1024, 768), nullptr));
  // The offset counts from the parent's lower right corner: 1024 - 200 = 824 and 768 - 100 = 668.
  // This window was made by its type and not through the gui, so the test's unique_ptr deletes it.
  EXPECT_EQ(corner->GetPosition(), (CVector2<short>(824, 668)));
}

TEST_F(Windows, ChildrenAreListedFoundAndTheBackgroundIsTheDragBar)
{
  CFixedWindow* window = gui->CreateFixedWindow(CString("panel"));
  ASSERT_NE(window, nullptr);
  CWindowType::SChildren const& lists = Type("panel")->GetChildren();
  // The record has four buttons; "bar" is named as the background and becomes the drag bar, which
  // leaves "ok", "wide" and "tall".
  EXPECT_EQ(lists.buttons.size(), 3u) << "the background is in no list";
  // Three buttons, the label and the two sub-windows directly inside. What lies within "inner"
  // counts for "inner" alone.
  EXPECT_EQ(lists.order.size(), 6u);
  ASSERT_NE(window->GetDragBar(), nullptr);
  // The bar can be reached through GetDragBar but not by its name.
  EXPECT_EQ(window->GetButton(CString("bar")), nullptr);
  EXPECT_EQ(window->GetChildren().size(), 6u);
  EXPECT_NE(window->GetButton(CString("OK")), nullptr) << "names ignore case";
  EXPECT_NE(window->GetTextBox(CString("label")), nullptr);
  // The general lookup returns the very object the typed one does, while a typed lookup passes
  // over a matching name of another kind, as "ok" shows below.
  EXPECT_EQ(window->GetGuiObject(CString("label")), window->GetTextBox(CString("label")));
  EXPECT_EQ(window->GetTextBox(CString("ok")), nullptr);

  // Sub-windows: an absent name warns each time and enters nothing.
  CFixedWindow* inner = window->GetSubWindow(CString("inner"));
  ASSERT_NE(inner, nullptr);
  EXPECT_EQ(window->GetSubWindow(CString("absent")), nullptr);
  EXPECT_EQ(window->GetSubWindow(CString("absent")), nullptr);
  EXPECT_EQ(logger->Count("Atempt to access nonexistant subwindow absent in window 2 panel"), 2);
  // Show and Hide go through the children, so an entry left behind by the failed lookups would
  // come up here. The count is still 6 afterwards.
  window->Show();
  window->Hide();
  EXPECT_EQ(window->GetChildren().size(), 6u);

  // Found two levels down; the killed sub-window is skipped by Show and Hide.
  CGuiObject* deep = inner->GetSubWindow(CString("innermost"))->GetButton(CString("deep"));
  ASSERT_NE(deep, nullptr);
  // The search goes down through "inner" and "innermost" to reach the button.
  EXPECT_TRUE(window->HasGUIObject(deep));
  EXPECT_FALSE(window->HasGUIObject(nullptr));
  // Killing only marks the sub-window at this point. The object is still there, which is why its
  // pointer can be asked below.
  window->KillFixedWindow(CString("inner"));
  EXPECT_TRUE(inner->IsKilled());
  // The button itself was not touched, but the search no longer enters a killed sub-window.
  EXPECT_FALSE(window->HasGUIObject(deep));
  window->Show();
  EXPECT_FALSE(inner->IsVisible());
  EXPECT_TRUE(window->GetSubWindow(CString("other"))->IsVisible());
  window->KillFixedWindow(CString("inner"));  // a second time: nothing

  // A child record taken from the parent record; one its chain lacks is logged once.
  CFixedWindow* derived = gui->CreateFixedWindow(CString("child_of_base"));
  EXPECT_NE(derived->GetDragBar(), nullptr) << "the parent's background and its record";
  EXPECT_EQ(Type("child_of_base")->CreateButtonStandard(CString("nowhere"), nullptr), nullptr);
  EXPECT_EQ(Type("child_of_base")->CreateButtonStandard(CString("nowhere"), nullptr), nullptr);
  // Two failed requests give one line, unlike the sub-window lookup above, which warns at each
  // call.
  EXPECT_EQ(logger->Count("no child record \"nowhere\""), 1);
  // The record is found in the parent's children. The button made from it belongs to no window, so
  // it has to be killed by itself further down.
  CButtonStandard* borrowed = Type("child_of_base")->CreateButtonStandard(CString("inherited_button"), nullptr);
  EXPECT_NE(borrowed, nullptr);

  // Killing the window kills everything it made.
  int const before = gui_obj_count;
  window->KillWindow();
  derived->KillWindow();
  borrowed->KillObject();
  // Killed objects are removed by a frame, so the counts are read only after one has run.
  Frame();
  EXPECT_LT(gui_obj_count, before);
  EXPECT_EQ(gui->GetObjectCount(), 0) << "no child outlives its window";
}

TEST_F(Windows, InstantTextAndEditBoxChildrenAreFoundShownAndKilledWithTheirWindow)
{
  CFixedWindow* window = gui->CreateFixedWindow(CString("fields"));
  ASSERT_NE(window, nullptr);
  CWindowType::SChildren const& lists = Type("fields")->GetChildren();
  // Each kind has its own list in the type, while the window keeps both children together.
  EXPECT_EQ(lists.instantTextBoxes.size(), 1u);
  EXPECT_EQ(lists.editBoxes.size(), 1u);
  EXPECT_EQ(window->GetChildren().size(), 2u);
  CInstantTextBox* value = window->GetInstantTextBox(CString("value"));
  CEditBox* entry = window->GetEditBox(CString("entry"));
  ASSERT_NE(value, nullptr);
  ASSERT_NE(entry, nullptr);
  // Both ways of asking lead to one object, so each child exists once and not once for each kind
  // of lookup.
  EXPECT_EQ(window->GetGuiObject(CString("value")), value);
  EXPECT_EQ(window->GetGuiObject(CString("entry")), entry);
  EXPECT_EQ(window->GetEditBox(CString("value")), nullptr) << "another kind";
  EXPECT_EQ(window->GetTextBox(CString("entry")), nullptr);
  EXPECT_TRUE(window->HasGUIObject(entry));
  window->Show();
  EXPECT_TRUE(value->IsVisible());
  EXPECT_TRUE(entry->IsVisible());
  window->Hide();
  EXPECT_FALSE(entry->IsVisible());
  window->KillWindow();
  // The frame carries out the removal. The window was killed alone, so a count of 0 shows that its
  // children went with it.
  Frame();
  EXPECT_EQ(gui->GetObjectCount(), 0) << "no child outlives its window";
}

TEST_F(Windows, FreeEditAndInstantTextBoxesComeFirstAndAMissingRecordIsLoggedOnce)
{
  // Reading the records in SetUp may have logged lines; the counts below are about this test
  // alone.
  logger->lines.clear();
  CEditBox* entry = gui->CreateEditBox(CString("free_entry"));
  ASSERT_NE(entry, nullptr);
  // A new object enters at the front of the list, so the one created last is found first, as the
  // instant box shows next.
  EXPECT_EQ(gui->GetObjects().front(), entry);
  EXPECT_EQ(entry->GetPositionAtScreen(), (CVector2<short>(3, 4)));
  CInstantTextBox* value = gui->CreateInstantTextBox(CString("free_value"));
  ASSERT_NE(value, nullptr);
  EXPECT_EQ(gui->GetObjects().front(), value);
  EXPECT_EQ(gui->GetObjects().size(), 2u);
  // The second round repeats every request, so the counts below tell a line logged once from one
  // logged at each failure.
  for (int twice = 0; twice < 2; ++twice)
  {
    EXPECT_EQ(gui->CreateEditBox(CString("NoSuch")), nullptr);
    EXPECT_EQ(gui->CreateInstantTextBox(CString("NoSuch")), nullptr);
    EXPECT_EQ(gui->CreateEditBox(CString("free_value")), nullptr) << "a record of another kind";
  }
  // Six failed requests leave three lines. "NoSuch" is logged once as an edit box and once as an
  // instant box, so the kind counts as well as the name.
  EXPECT_EQ(logger->Count("No edit box record \"NoSuch\""), 1);
  EXPECT_EQ(logger->Count("No instant text box record \"NoSuch\""), 1);
  EXPECT_EQ(logger->Count("No edit box record \"free_value\""), 1);
  // The failed requests added nothing to the list.
  EXPECT_EQ(gui->GetObjects().size(), 2u);
  entry->KillObject();
  value->KillObject();
  Frame();
}

TEST_F(Windows, ChildrenBeyondTheBarAreLoggedAndKept)
{
  // Drops what SetUp logged, so the counts start with the creation of this window.
  logger->lines.clear();
  CFixedWindow* window = gui->CreateFixedWindow(CString("panel"));
  // The window is 100 x 80: "ok" at (100, 80) is inside, "wide" at x 101 and "tall" at y 81
  // are not.
  EXPECT_EQ(logger->Count("Illegal object boundaries"), 2);
  EXPECT_EQ(logger->Count("Illegal object boundaries with x: 101 and y: 0 in a window with size x: 100 and y: 80"), 1);
  EXPECT_EQ(logger->Count("with x: 0 and y: 81"), 1);
  EXPECT_EQ(window->GetSize(), (CVector2<short>(100, 80)));
  // The line is a warning only; the button is created and can be found.
  EXPECT_NE(window->GetButton(CString("wide")), nullptr);
}

TEST_F(Windows, TheBarDragsTheWindowClampedAtZeroAndOnlyWhenMovable)
{
  struct
  {
    char const* record;
    int dx;
    CVector2<short> at;
  } const drags[] = {
      {"panel", -30, {0, 20}},     // from x 10, 30 to the left: kept at 0
      {"panel", 500, {510, 20}},   // no limit on the right
      {"still", 40, {10, 20}},     // not movable
  };
  // The window starts at x 10 and follows the mouse by dx: 10 + 500 = 510, while 10 - 30 = -20 is
  // held at 0. "still" has the place and the bar of "panel", so only its moveable = 0 keeps it at
  // 10. The mouse stays at y 25, so y never changes.
  for (auto const& d : drags)
  {
    CFixedWindow* window = gui->CreateFixedWindow(CString(d.record));
    window->Show();
    mouse.at = CPoint<int>(20, 25);  // on the bar at (10, 20)
    // A frame with the mouse in place and no button down comes first, so the pass has the bar
    // under the mouse before the press.
    Frame();
    Press(true);
    // Moved while the button is still held. The frame that follows carries the drag out, and the
    // release comes only after it.
    mouse.at = CPoint<int>(20 + d.dx, 25);
    Frame();
    Press(false);
    EXPECT_EQ(window->GetPosition(), d.at) << d.record << " " << d.dx;
    window->KillWindow();
    // Removes the window before the next round. All of them open at the same place, and one left
    // over could take the mouse meant for the next.
    Frame();
  }
}

TEST_F(Windows, AShownWindowsChildrenStandAtTheirPlaceBeforeItIsDrawnAndTakeClicksThere)
{
  // Drawn hidden for a while first, then shown and brought to the front in one frame.
  CFixedWindow* window = gui->CreateFixedWindow(CString("panel"));
  Frame();
  Frame();
  // Showing has to place the children by itself, because the first check below reads the button
  // with no frame in between.
  window->Show();
  window->MoveToFront();
  TButton* ok = window->GetButton(CString("ok"));
  // The window's place plus the child's own, which gives (110, 100).
  CVector2<short> const placed(10 + 100, 20 + 80);
  EXPECT_EQ(ok->GetPositionAtScreen(), placed) << "read before the window is drawn";
  Frame();
  EXPECT_EQ(ok->GetPositionAtScreen(), placed) << "and where it is drawn";
  // A click at the place read takes the button.
  struct SClicks : CButtonObserver
  {
    int count = 0;
    void OnClick() override { ++count; }
    void OnDrag() override {}
    void OnDown() override {}
    void OnUp() override {}
    void OnOver() override {}
  } clicks;
  ok->Attach(&clicks);
  // Four pixels inside the button and so outside the window's 100 x 80 area: the click must reach
  // a child that lies beyond its window's edge.
  mouse.at = CPoint<int>(placed.x + 4, placed.y + 4);
  Frame();
  // A click is a press and a release over the same button, each in its own frame. The observer
  // counts one for the pair.
  Press(true);
  Press(false);
  EXPECT_EQ(clicks.count, 1);
  // The observer is a local, while the window and its button are still alive at this point.
  ok->Detach(&clicks);
  window->KillWindow();
  Frame();
}

TEST_F(Windows, ShowingWithSubWindowsHiddenLeavesWhatShowThenHideAllSubWindowsLeaves)
{
  // One window shown then its sub-windows hidden, one shown with them hidden: the same
  // children shown, at the same places once shown (a never-shown child is placed at its
  // showing, not before).
  CFixedWindow* apart = gui->CreateFixedWindow(CString("panel"));
  // Both windows come from one record and stand at the same place, so their positions can be
  // compared directly.
  CFixedWindow* together = gui->CreateFixedWindow(CString("panel"));
  apart->Show();
  apart->HideAllSubWindows();
  together->ShowWithSubWindowsHidden();
  Frame();
  // Lists visibility and place of a window and what it holds, in a fixed order, so that two
  // windows can be compared as wholes. For "panel" that makes eight entries: the window, three for
  // the names, three for "inner" and its contents, and "other".
  auto state = [](CFixedWindow* window) {
    std::vector<std::pair<bool, CVector2<short>>> seen{{window->IsVisible(), window->GetPosition()}};
    // "ok" and "OK" find the same button, as names ignore case, so it is listed twice for both
    // windows.
    for (char const* name : {"ok", "OK", "label"})
      if (CGuiObject* child = window->GetGuiObject(CString(name)))
        seen.emplace_back(child->IsVisible(), child->GetPositionAtScreen());
    for (char const* name : {"inner", "other"})
    {
      CFixedWindow* sub = window->GetSubWindow(CString(name));
      seen.emplace_back(sub->IsVisible(), sub->GetPosition());
      // "other" has no such sub-window and adds only its own entry.
      if (CFixedWindow* innermost = sub->GetSubWindow(CString("innermost")))
      {
        seen.emplace_back(innermost->IsVisible(), innermost->GetPosition());
        CGuiObject* deep = innermost->GetButton(CString("deep"));
        // A hidden button's position is replaced by an empty one, because the two ways of showing
        // may leave different values there until it is shown.
        seen.emplace_back(deep->IsVisible(), deep->IsVisible() ? deep->GetPositionAtScreen() : CVector2<short>());
      }
    }
    return seen;
  };
  EXPECT_EQ(state(together), state(apart));
  // Equal states could also come from two windows that are both wrong, so the expected result is
  // checked on one of them: the window shown, its sub-window not.
  EXPECT_TRUE(together->IsVisible());
  EXPECT_FALSE(together->GetSubWindow(CString("inner"))->IsVisible());
  for (CFixedWindow* window : {apart, together})
  {
    // From the outside in: "inner" was hidden together with its contents, and each level is shown
    // by its own call.
    window->GetSubWindow(CString("inner"))->Show();
    window->GetSubWindow(CString("inner"))->GetSubWindow(CString("innermost"))->Show();
  }
  Frame();
  CFixedWindow* innermost = together->GetSubWindow(CString("inner"))->GetSubWindow(CString("innermost"));
  // Makes sure that the comparison below includes the button's real position, which the snapshot
  // reads only when it is visible.
  EXPECT_TRUE(innermost->GetButton(CString("deep"))->IsVisible());
  EXPECT_EQ(state(together), state(apart)) << "a sub-window shown afterwards";
  apart->KillWindow();
  together->KillWindow();
  Frame();
}

TEST_F(Windows, ShowAndHidePlayTheirSoundsUnlessSoundIsOff)
{
  CFixedWindow* window = gui->CreateFixedWindow(CString("panel"));
  window->Show();
  window->Hide();
  // Exactly two entries: upsound gives 3 on showing and downsound 4 on hiding. Creating the window
  // and showing its children and sub-windows add none.
  EXPECT_EQ(gSounds, (std::vector<std::string>{"3", "4"}));
  // Emptied, so that the check below sees only what is played after sound is turned off.
  gSounds.clear();
  window->SetEnableSound(false);
  window->Show();
  window->Hide();
  EXPECT_TRUE(gSounds.empty());
  EXPECT_FALSE(window->GetButton(CString("ok"))->IsSoundEnabled()) << "passed on to the children";
}

TEST_F(Windows, ADropDownRecordInheritsItsPlacement)
{
  struct
  {
    char const* name;
    CPoint<int> position;
    EGuiOrientation orientation;
  } const records[] = {{"menu", {3, 4}, UPPER_LEFT}, {"menu_plain", {0, 0}, UPPER_LEFT}};
  for (auto const& r : records)
  {
    // Also checks the kind: the cast gives null if the record was read as something other than a
    // drop-down.
    auto* type = dynamic_cast<CDropDownMenuType*>(gui->GetGuiType(CString(r.name)));
    ASSERT_NE(type, nullptr) << r.name;
    EXPECT_EQ(type->GetPosition(), r.position) << r.name;
    EXPECT_EQ(type->GetOrientation(), r.orientation) << r.name;
  }
  auto* menu = dynamic_cast<CDropDownMenuType*>(gui->GetGuiType(CString("menu")));
  // "menu" states neither a size nor a background, so both come from "menu_base".
  EXPECT_EQ(menu->GetSize(), CPoint<int>(5, 6));
  EXPECT_EQ(menu->GetBackground().GetStdString(), "b");
}
} // namespace
