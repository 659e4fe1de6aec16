// Buttons on a real window: the state machine as event sequences played through the input
// pass (real sprites under a test mouse), the hover tooltip against a clock the test steps,
// the button record's inheritance and checks, the drag button and the track.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "engine/frame/sound.h"
#include "engine/graphics/graphicalobject.h"
#include "engine/graphics/textsprite.h"
#include "engine/gui/buttondrag.h"
#include "engine/gui/buttonstandard.h"
#include "engine/gui/buttontype.h"
#include "engine/gui/fixedwindow.h"
#include "engine/gui/instanttextbox.h"
#include "engine/gui/textbox.h"
#include "engine/gui/track.h"
#include "guiwindow.h"
#include "steppedclock.h"
#include "testsprites.h"

namespace
{
using namespace guitest;
using Lines = std::vector<std::string>;

// The journal of what the buttons tell: each notification, each sound played.
Lines gJournal;
// Stands in for the real sound output, so that a sound shows up in the journal in its place among
// the notifications.
class CRecordingSound : public CNullSound
{
public:
  using CNullSound::Play;
  // The using-declaration above matters: without it this override would hide the base's other Play
  // overloads from callers of this class.
  void Play(int id) override { gJournal.push_back("sound " + std::to_string(id)); }
};

// Receives the notifications through the glue, as a screen does.
class CScreen
{
public:
  // The members without an argument write a bare word and the ...With ones add the widget's name,
  // so one click heard through a full glue gives two lines, "click" and "click press_me".
  void Click() { gJournal.push_back("click"); }
  void Down() { gJournal.push_back("down"); }
  void Up() { gJournal.push_back("up"); }
  void Drag() { gJournal.push_back("drag"); }
  void Over() { gJournal.push_back("over"); }
  void DblClick() { gJournal.push_back("dbl"); }
  void ClickWith(CGuiObject* w) { gJournal.push_back("click " + w->GetName().GetStdString()); }
  void RightWith(CGuiObject* w) { gJournal.push_back("right " + w->GetName().GetStdString()); }
  void DblWith(CGuiObject* w) { gJournal.push_back("dbl " + w->GetName().GetStdString()); }
};

// Adds a right button the test sets by hand. Position and left button come from CTestMouse.
class CTwoButtonMouse : public CTestMouse
{
public:
  bool IsPressedRight() override { return right; }
  bool right = false;
};

// SetUp ties these ids to the record's names "test_click" and "test_down", which is why the
// journals below read "sound 7" and "sound 8".
constexpr int kClickSound = 7, kDownSound = 8;
CPoint<int> const kOn(110, 105), kOff(300, 200);  // the sample button covers (100, 100) to (164, 124)

// The three buttons share one position, so kOn lies on whichever of them a test makes. Only
// "press_me" has sounds and a shortcut, and "drag_me" has a tooltip box but no texts for it.
std::string const kRecords = R"(guitypes = {
  textBoxType = { name = "tip_box" maxWidth = 100 maxHeight = 20 }
  guiButtonType = {
    name = "press_me"
    quadTextureSprite = "GFX_test_button"
    position = { x = 100 y = 100 }
    clicksound = "test_click"
    downsound = "test_down"
    shortcut = "b"
    tooltip = "tip_box"
    tooltipText = "TIP"
    delayedTooltipText = "MORE"
  }
  guiButtonType = { name = "drag_me" quadTextureSprite = "GFX_test_button" position = { x = 100 y = 100 }
                    tooltip = "tip_box" }
  guiButtonType = { name = "track_me" quadTextureSprite = "GFX_test_button" position = { x = 100 y = 100 }
                    tooltip = "tip_box" tooltipText = "TIP" delayedTooltipText = "MORE" }
}
)";

// Fixture for all the tests here. Each test gets a clock at 0, an empty journal, the recording
// sound and the records above already loaded; it makes its widgets itself and plays frames through
// Frame().
class Buttons : public GuiWindow
{
protected:
  static void SetUpTestSuite()
  {
    // The base set-up goes first because the test sprites are then read into the suite's
    // sGraphics.
    GuiWindow::SetUpTestSuite();
    InstallSteppedSystem();
    ReadTestSprites(*sGraphics);
  }
  void SetUp() override
  {
    GuiWindow::SetUp();
    // The clock and the journal are globals that outlive a test: the tooltip test leaves the clock
    // at 3.0, and the next hover has to count from 0.
    gNow = 0.0;
    gJournal.clear();
    CSound::SetInstance(new CRecordingSound);
    // The names are registered before Load, so they are known by the time the records that mention
    // them are read and initialised. Clearing first keeps relations from an earlier test out.
    CSound::ClearNames();
    CSound::AddNameIdRelation(CString("test_click"), kClickSound);
    CSound::AddNameIdRelation(CString("test_down"), kDownSound);
    Load(kRecords);
  }
  void TearDown() override
  {
    // The recording sound stays installed until the base tear-down is over, so whatever runs
    // during it still finds the same sound instance.
    GuiWindow::TearDown();
    CSound::SetInstance(nullptr);
  }

  // Reads more records into the gui and initialises them; tests call it again for records of their
  // own. The fatal check needs a void function and leaves only Load, before InitGUI. When that
  // happens in SetUp, gtest skips the test body.
  void Load(std::string const& records)
  {
    std::unique_ptr<CReader> reader(ReaderOf(records));
    gui->Read(*reader);
    ASSERT_TRUE(reader->IsOk()) << reader->GetErrors().GetCharPtr();
    gui->InitGUI();
  }
  // A shown button of the record, its notifications going to the journal.
  template <class T>
  T* Watch(T* button)
  {
    // T has to be a TButton, since the pointer is also kept in watched for TearDownWatched.
    button->Attach(&glue);
    button->Show();
    watched.push_back(button);
    return button;
  }
  // One draw and one input pass. Events a widget takes are removed from the list, so what remains
  // in it afterwards is what nobody wanted; the tests count on this.
  void Frame(CList<CInputEvent>& events) { DrawAndPass(*graphics, *gui, mouse, events, kWidth, kHeight); }
  void Frame()
  {
    CList<CInputEvent> none;
    Frame(none);
  }
  // The event is given only the address of the fixture's mouse and the button. Where the mouse is
  // and what is held must be set on the mouse itself before the frame that plays the event.
  CInputEvent Mouse(CInputEvent::EMouseEventType type, CInputEvent::EMouseButton button = CInputEvent::MOUSE_LEFT)
  {
    return CInputEvent(&mouse, type, button);
  }
  // Swapping empties the global journal as it is read, so the next check sees only what came after
  // this call.
  Lines TakeJournal()
  {
    Lines taken;
    taken.swap(gJournal);
    return taken;
  }
  void TearDownWatched()
  {
    // The glue and the screen are members of the fixture, so buttons that are still alive are
    // taken off the glue before it goes. Buttons a test has already killed are passed over by the
    // IsValid check.
    for (TButton* button : watched)
      if (gui->IsValid(button))
        button->Detach(&glue);
  }

  // Declared before the glue, which is initialised with it: members are built in the order of
  // declaration.
  CScreen screen;
  // The order of the pointers is click, down, up, drag, over, double click, then the three that
  // receive the widget. Any of them may be null, as the sprite state test shows.
  CButtonObserverGlue<CScreen> glue{screen,
                                    &CScreen::Click,
                                    &CScreen::Down,
                                    &CScreen::Up,
                                    &CScreen::Drag,
                                    &CScreen::Over,
                                    &CScreen::DblClick,
                                    &CScreen::ClickWith,
                                    &CScreen::RightWith,
                                    &CScreen::DblWith};
  std::vector<TButton*> watched;
  CTwoButtonMouse mouse;
};

// One frame of a sequence: where the mouse is, which buttons are held, the events.
struct SStep
{
  // Position and held buttons describe the mouse during the frame, after the step's events have
  // happened: a press step has left = true, a release step left = false next to its MOUSE_UP.
  CPoint<int> at;
  bool left = false;
  bool right = false;
  std::vector<CInputEvent> events;
};

// All cases run on one button, one after the other. Each plays its steps frame by frame and then
// compares three things: the whole journal in order, the final state, and the number of events
// left over.
TEST_F(Buttons, TheStateMachineFollowsTheEventSequences)
{
  using E = CInputEvent;
  CButtonStandard* button = Watch(gui->CreateButtonStandard(CString("press_me")));
  ASSERT_NE(button, nullptr);
  ASSERT_NE(button->AccessSprite(), nullptr);
  auto M = [this](E::EMouseEventType type, E::EMouseButton b = E::MOUSE_LEFT) { return Mouse(type, b); };
  // The character is the shortcut in the "press_me" record, so the same key event serves the
  // shortcut case and the disabled ones.
  E const key(CKeyEvent('b', CKeyEvent::CHAR_MESSAGE));
  struct
  {
    char const* what;
    // Runs after the reset, for cases that need the button disabled, exclusive or held.
    std::function<void()> setup;
    std::vector<SStep> steps;
    // A press held past its frame is expected as two "down" lines and one "sound 8". Pressed and
    // released within a single frame, as in the double click case, it gives one "down" and no down
    // sound, because the button is no longer down at the update.
    Lines journal;
    // The state after the last step's frame.
    EButtonState state;
    // Summed over all steps. In the first case the press is taken and the release off the button
    // is not, which gives 1. In the disabled case the press, the key and the release are all left,
    // which gives 3; making the button exclusive brings that to 0.
    int untaken;
  } const cases[] = {
      {"press, move off, release elsewhere: no click, up after the next update",
       [] {},
       {{kOn, true, false, {M(E::MOUSE_DOWN)}}, {kOff, true, false, {}}, {kOff, false, false, {M(E::MOUSE_UP)}}},
       {"down", "down", "sound 8"},
       BUTTON_UP,
       1},
      {"press, off and back on, release on it: one click, over",
       [] {},
       {{kOn, true, false, {M(E::MOUSE_DOWN)}}, {kOff, true, false, {}}, {kOn, true, false, {}}, {kOn, false, false, {M(E::MOUSE_UP)}}},
       {"down", "down", "sound 8", "down", "click", "click press_me", "up", "sound 7", "over"},
       BUTTON_OVER,
       0},
      {"a release without a press on it does nothing and is not taken",
       [] {},
       {{kOn, false, false, {M(E::MOUSE_UP)}}},
       {"over"},
       BUTTON_OVER,
       1},
      {"a double click: down, click, two double-click notices, OnClick again; the last release is nobody's",
       [] {},
       {{kOn, true, false, {M(E::MOUSE_DOWN), M(E::MOUSE_UP), M(E::MOUSE_DOUBLECLICK), M(E::MOUSE_UP)}}},
       {"down", "click", "click press_me", "up", "sound 7", "dbl", "dbl press_me", "sound 7", "over"},
       BUTTON_OVER,
       1},
      {"a right double click counts as a double click",
       [] {},
       {{kOn, false, false, {M(E::MOUSE_DOUBLECLICK, E::MOUSE_RIGHT)}}},
       {"dbl", "dbl press_me", "sound 7", "over"},
       BUTTON_OVER,
       0},
      {"a right press and release on it is a right click; the state stays",
       [] {},
       {{kOn, false, true, {M(E::MOUSE_DOWN, E::MOUSE_RIGHT)}}, {kOn, false, false, {M(E::MOUSE_UP, E::MOUSE_RIGHT)}}},
       {"over", "right press_me"},
       BUTTON_OVER,
       0},
      {"the wheel and the middle button are nobody's",
       [] {},
       {{kOn, false, false, {M(E::MOUSE_DOWN, E::MOUSE_WHEEL), M(E::MOUSE_DOWN, E::MOUSE_MIDDLE)}}},
       {"over"},
       BUTTON_OVER,
       2},
      {"disabled: takes nothing, sends nothing",
       [button] { button->Disable(); },
       {{kOn, true, false, {M(E::MOUSE_DOWN), key}}, {kOn, false, false, {M(E::MOUSE_UP)}}},
       {},
       BUTTON_DISABLED,
       3},
      {"disabled, visible and exclusive: takes every event, sends nothing",
       [button] {
         button->Disable();
         button->SetExclusive(true);
       },
       {{kOn, true, false, {M(E::MOUSE_DOWN), key}}, {kOn, false, false, {M(E::MOUSE_UP)}}},
       {},
       BUTTON_DISABLED,
       0},
      {"the shortcut clicks without a sound or a change of state",
       [] {},
       {{kOff, false, false, {key}}},
       {"click", "click press_me"},
       BUTTON_UP,
       0},
      {"a held button keeps its state under the mouse but still clicks",
       [button] { button->SetHeld(true); },
       {{kOn, false, false, {}}, {kOn, true, false, {M(E::MOUSE_DOWN)}}, {kOn, false, false, {M(E::MOUSE_UP)}},
        {kOff, false, false, {}}},
       {"down", "down", "sound 8", "click", "click press_me", "up", "sound 7", "over"},
       BUTTON_OVER,
       0},
  };
  for (auto const& c : cases)
  {
    // Each case starts from an up button with the mouse away.
    button->SetHeld(false);
    // Undoes what earlier cases set up. Held and exclusive are flags apart from the state, so
    // SetState alone would not clear them.
    button->SetExclusive(false);
    button->Enable();
    button->SetState(BUTTON_UP);
    mouse.at = kOff;
    mouse.left = mouse.right = false;
    // A frame with the mouse away lets the button settle in the up state. Whatever the reset
    // itself sent is then thrown out of the journal.
    Frame();
    TakeJournal();
    // Called after the journal was emptied, so anything the setup sends counts as part of the
    // case: disabling the button has to be silent for the empty journals to match.
    c.setup();
    int untaken = 0;
    for (SStep const& step : c.steps)
    {
      mouse.at = step.at;
      mouse.left = step.left;
      mouse.right = step.right;
      // The pass removes events from the list it is given, so each step's events are copied from
      // the const table into a list of their own.
      CList<CInputEvent> events;
      for (CInputEvent const& event : step.events)
        events.Append(event);
      Frame(events);
      // Leftovers are dropped here, not carried into the next step, so an untaken event is counted
      // once.
      untaken += events.GetSize();
    }
    EXPECT_EQ(TakeJournal(), c.journal) << c.what;
    EXPECT_EQ(button->GetState(), c.state) << c.what;
    EXPECT_EQ(untaken, c.untaken) << c.what;
  }
  TearDownWatched();
}

// First compares the sprite's frame with the button's state through a held button, then sends
// notices through a glue that has a single member set.
TEST_F(Buttons, TheSpriteShowsTheStateFrameAndTheGlueIgnoresNullMembers)
{
  CButtonStandard* button = Watch(gui->CreateButtonStandard(CString("press_me")));
  struct
  {
    std::function<void()> change;
    // Sprite frames by state: 1 up, 2 down, 3 over, 4 disabled. The first step changes nothing and
    // shows the frame of a new button.
    unsigned short frame;
  } const steps[] = {
      {[] {}, 1},
      {[button] { button->SetState(BUTTON_DOWN); }, 2},
      {[button] { button->SetState(BUTTON_OVER); }, 3},
      {[button] { button->Disable(); }, 4},
      {[button] { button->Enable(); }, 1},
  };
  // Held, the button keeps the state it is given.
  button->SetHeld(true);
  // The mouse is off the button on purpose. A button that is not held goes back to up there, as in
  // the first case of the state machine test, and steps 2 and 3 would not last until the
  // comparison.
  mouse.at = kOff;
  mouse.left = true;
  for (auto const& step : steps)
  {
    step.change();
    Frame();
    // Compared after a frame has been drawn, on both sides: the state the sprite was given and the
    // one the button says it should have.
    EXPECT_EQ(button->AccessSprite()->GetState(), step.frame);
    EXPECT_EQ(button->GetSpriteState(), step.frame);
  }

  // A glue with only the click member: the others do nothing.
  CButtonObserverGlue<CScreen> onlyClick(screen, &CScreen::Click, nullptr, nullptr, nullptr, nullptr, nullptr,
                                         nullptr, nullptr, nullptr);
  // The full glue is taken off first; otherwise it would write its own lines beside those of the
  // new one.
  button->Detach(&glue);
  button->Attach(&onlyClick);
  TakeJournal();
  // This meets the null down member and the next call the null click-with-widget member. Only the
  // third call reaches a member that is set, hence the single "click".
  button->NotifyDowned();
  button->NotifyClicked(button);
  button->NotifyClicked();
  EXPECT_EQ(TakeJournal(), Lines{"click"});
  // The glue is a local and ends with this test, before the button does, so it must be detached
  // here. The fixture's glue is already off, which makes TearDownWatched unnecessary.
  button->Detach(&onlyClick);
}

// Time moves only when gNow is set, so every hover length below is exact: the clock is set first
// and a frame then lets the button look at it.
TEST_F(Buttons, TheTooltipShowsAfterHalfASecondAndTheDelayedTextAfterTwo)
{
  CButtonStandard* button = Watch(gui->CreateButtonStandard(CString("press_me")));
  CTextBox* box = button->GetTooltipBox();
  ASSERT_NE(box, nullptr);
  // The mouse comes over at 0: the clock starts.
  mouse.at = kOn;
  Frame();
  struct
  {
    // Clock time, which here equals the hover time since the mouse arrived at 0. The entry at
    // exactly 2.0 still expects "TIP": the delayed text needs more than two seconds.
    double at;
    bool shown;
    char const* text;
  } const hover[] = {{0.4, false, ""}, {0.6, true, "TIP"}, {2.0, true, "TIP"}, {2.1, true, "MORE"}};
  for (auto const& h : hover)
  {
    gNow = h.at;
    Frame();
    // Being shown is read from IsActive. IsVisible is no use for it, as it stays false even while
    // the tip is up.
    EXPECT_EQ(box->IsActive(), h.shown) << h.at;
    if (h.shown)
    {
      EXPECT_EQ(box->GetText().GetStdString(), h.text) << h.at;
    }
    EXPECT_FALSE(box->IsVisible()) << "the box is never picked";
  }
  // Leaving hides it; the next hover counts from 0 again.
  mouse.at = kOff;
  // The clock still stands at 2.1 from the last hover entry, so the mouse leaves and comes back at
  // 2.1 and the new hover counts from there: 2.4 is 0.3 s in.
  Frame();
  EXPECT_FALSE(box->IsActive());
  mouse.at = kOn;
  Frame();
  gNow = 2.4;
  Frame();
  EXPECT_FALSE(box->IsActive()) << "0.3 s into the new hover";
  // Pressing hides it as well.
  gNow = 3.0;
  // At 3.0 the second hover is 0.9 s old, past the half second, so the tip is up again and there
  // is something for the press to hide.
  Frame();
  EXPECT_TRUE(box->IsActive());
  mouse.left = true;
  CList<CInputEvent> press;
  press.Append(Mouse(CInputEvent::MOUSE_DOWN));
  Frame(press);
  EXPECT_FALSE(box->IsActive());
  TearDownWatched();
}

TEST_F(Buttons, AWidgetMadeWhereAnotherWasFreedHasItsOwnSerial)
{
  // The allocator hands a freed widget's block to the next one of its size: only the serial
  // tells the two apart.
  unsigned long long last = 0;
  // Making and deleting one button after another gives the allocator its chance to hand out the
  // same block. The serials must still rise strictly, and with last starting at 0 the first one
  // has to be above 0.
  for (int round = 0; round < 4; ++round)
  {
    CButtonStandard* button = gui->CreateButtonStandard(CString("press_me"));
    EXPECT_GT(button->GetSerial(), last) << "round " << round;
    last = button->GetSerial();
    delete button;
    // Gives the gui a pass to finish with the deleted button and its tooltip box before the next
    // round.
    Frame();
  }
}

// Counts live gui objects instead of following pointers, so a tooltip box left behind by any kind
// of button shows up as a number that does not come back to its start.
TEST_F(Buttons, EveryButtonKillsItsTooltipBoxWithItself)
{
  // The count is taken relative to what the window already holds before the first widget is made.
  int const before = gui_obj_count;
  for (int round = 0; round < 3; ++round)
  {
    // A rebuilt row of each kind with a tooltip.
    std::vector<CGuiObject*> row = {gui->CreateButtonStandard(CString("press_me")),
                                    gui->CreateButtonDrag(CString("drag_me")),
                                    gui->CreateTrack(CString("track_me"))};
    // The resizeable drag button is made through its record type, unlike the other three, which
    // come from the gui's Create calls. It is therefore added to the gui by hand below, so that
    // the pass deals with it once it is killed.
    auto* type = dynamic_cast<CButtonType*>(gui->GetGuiType(CString("track_me")));
    CButtonDragResizeable* handle =
        type->InstantiateButtonDragResizeable(*graphics, *gui, nullptr, CVector2<int>(kWidth, kHeight));
    gui->AddGuiObject(handle);
    row.push_back(handle);
    // Every widget has a box of its own even though all the records name the same "tip_box": 4 + 4
    // = 8.
    EXPECT_EQ(gui_obj_count, before + 8) << "four widgets and four boxes";
    for (CGuiObject* widget : row)
      widget->KillObject();
    // Killing takes effect with the pass, so the count is compared after a frame.
    Frame();
    EXPECT_EQ(gui_obj_count, before) << "round " << round;
  }
  // A button deleted without being killed (a window's own table) takes its box along too.
  CButtonStandard* button = gui->CreateButtonStandard(CString("press_me"));
  delete button;
  // The box of a directly deleted button is also gone only after a frame.
  Frame();
  EXPECT_EQ(gui_obj_count, before);
}

TEST_F(Buttons, RecordsInheritFromTheirParentChainAndPlaceByTheirOrientation)
{
  // Lines logged while SetUp read its records are dropped, so the counts below belong to this
  // Load.
  logger->lines.clear();
  Load(R"(guitypes = {
    guiButtonType = { name = "base" quadTextureSprite = "GFX_test_button" tooltipText = "BASE_TIP" }
    guiButtonType = { name = "middle" parent = "base" delayedTooltipText = "MIDDLE_MORE" }
    guiButtonType = { name = "leaf" parent = "middle" position = { x = 5 y = 6 } }
    guiButtonType = { name = "orphan" parent = "no_such" quadTextureSprite = "GFX_test_button" }
    guiButtonType = { name = "untipped" parent = "plain" }
    guiButtonType = { name = "plain" quadTextureSprite = "GFX_test_button" }
    guiButtonType = { name = "loner" quadTextureSprite = "GFX_test_button" }
    guiButtonType = { name = "ping" parent = "pong" }
    guiButtonType = { name = "pong" parent = "ping" quadTextureSprite = "GFX_test_button" }
    guiButtonType = { name = "fonts" quadTextureSprite = "GFX_test_button" buttonFont = "first" origo = "second" }
    guiButtonType = { name = "fonts2" quadTextureSprite = "GFX_test_button" origo = "first" buttonFont = "second" }
    guiButtonType = { name = "centred" quadTextureSprite = "GFX_test_button" orientation = "CENTER"
                      position = { x = 10 y = 20 } format = left }
    guiButtonType = { name = "lower" quadTextureSprite = "GFX_test_button" orientation = "centre"
                      position = { x = 10 y = 20 } format = middle }
  })");
  // What each record holds once its parents are applied. "untipped" stands before its parent
  // "plain" in the text, so the order of the records must not matter. "ping" gets its sprite from
  // "pong" although the two name each other.
  struct
  {
    char const* name;
    char const* sprite;
    // A record that names a parent but finds no text along the chain gets the "Please add" texts,
    // even if that parent does not exist ("orphan"). One without a parent, like "loner", keeps
    // empty texts.
    char const* tip;
    char const* more;
  } const records[] = {
      {"leaf", "GFX_test_button", "BASE_TIP", "MIDDLE_MORE"},
      {"middle", "GFX_test_button", "BASE_TIP", "MIDDLE_MORE"},
      {"untipped", "GFX_test_button", "Please add Text", "Please add Text To the delayTooltip"},
      {"orphan", "GFX_test_button", "Please add Text", "Please add Text To the delayTooltip"},
      {"loner", "GFX_test_button", "", ""},
      {"ping", "GFX_test_button", "Please add Text", "Please add Text To the delayTooltip"},
  };
  for (auto const& r : records)
  {
    auto* type = dynamic_cast<CButtonType*>(gui->GetGuiType(CString(r.name)));
    ASSERT_NE(type, nullptr) << r.name;
    EXPECT_EQ(type->GetSprite().GetStdString(), r.sprite) << r.name;
    EXPECT_EQ(type->GetTooltipText().GetStdString(), r.tip) << r.name;
    EXPECT_EQ(type->GetDelayedTooltipText().GetStdString(), r.more) << r.name;
  }
  auto* leaf = dynamic_cast<CButtonType*>(gui->GetGuiType(CString("leaf")));
  EXPECT_EQ(leaf->GetPosition(), CPoint<int>(5, 6)) << "a position is never inherited";
  // The missing parent is logged, yet "orphan" remains a usable record with its own sprite, as the
  // table above checks.
  EXPECT_EQ(logger->Count("no parent record \"no_such\""), 1);
  EXPECT_EQ(logger->Count("lead back in a circle"), 2) << "ping and pong, once each";

  auto* fonts = dynamic_cast<CButtonType*>(gui->GetGuiType(CString("fonts")));
  auto* fonts2 = dynamic_cast<CButtonType*>(gui->GetGuiType(CString("fonts2")));
  // Both keys fill the same font field, so only their order in the record decides: "second" is
  // written under origo in one record and under buttonFont in the other.
  EXPECT_EQ(fonts->GetFont().GetStdString(), "second") << "the later of buttonFont and origo";
  EXPECT_EQ(fonts2->GetFont().GetStdString(), "second");

  // CENTER in a parent 101 wide and 60 high: 50 to the right and 30 down; "centre" is no word.
  auto* centred = dynamic_cast<CButtonType*>(gui->GetGuiType(CString("centred")));
  auto* lower = dynamic_cast<CButtonType*>(gui->GetGuiType(CString("lower")));
  EXPECT_EQ(centred->GetFormat(), FONT_FORMAT_LEFT);
  EXPECT_EQ(lower->GetFormat(), FONT_FORMAT_CENTRE) << "an unknown format word leaves centre";
  // These two are made straight from the record and not added to the gui, so the test owns them.
  // The last argument is the parent size the orientation works with.
  std::unique_ptr<CButtonStandard> a(centred->InstantiateStandardButton(*graphics, *gui, nullptr, CVector2<int>(101, 60)));
  std::unique_ptr<CButtonStandard> b(lower->InstantiateStandardButton(*graphics, *gui, nullptr, CVector2<int>(101, 60)));
  // x is 101 / 2 = 50, rounded down, plus the record's 10; y is 60 / 2 = 30 plus 20. The unknown
  // word adds nothing, so the other button stays at the plain (10, 20).
  EXPECT_EQ(a->GetPositionAtScreen(), (CVector2<short>(60, 50)));
  EXPECT_EQ(b->GetPositionAtScreen(), (CVector2<short>(10, 20)));
}

// A record that cannot be drawn still gives a button, not null. The test calls on it what would
// normally reach the sprite and then checks that the mouse passes it by.
TEST_F(Buttons, ARecordWithNothingToDrawIsLoggedOnceAndItsButtonsAreInert)
{
  logger->lines.clear();
  Load(R"(guitypes = {
    guiButtonType = { name = "ghost" quadTextureSprite = "GFX_no_such" position = { x = 100 y = 100 } }
    guiButtonType = { name = "blank" buttonText = "words" position = { x = 100 y = 100 } }
  })");
  EXPECT_EQ(logger->Count("no sprite type \"GFX_no_such\""), 1);
  EXPECT_EQ(logger->Count("\"blank\" has neither a sprite nor a caption with a font"), 1);
  // The records' faults have been logged while loading. From here on any line would come from
  // making or using the buttons.
  logger->lines.clear();
  // "ghost" is made twice, to check that a second button of the same record does not log either.
  for (char const* name : {"ghost", "blank", "ghost"})
  {
    CButtonStandard* button = Watch(gui->CreateButtonStandard(CString(name)));
    ASSERT_NE(button, nullptr) << name;
    EXPECT_EQ(button->AccessSprite(), nullptr) << name;
    // Everything that would touch a sprite is safe, and the button is never under the mouse.
    button->SetText(CString("x"), nullptr);
    button->SetFrame(2);
    button->SetAlpha(0.5f);
    button->CutContent(1, 1, 0, 0);
    button->MoveTo(CVector2<short>(100, 100));
    button->ChangeSprite(CString("GFX_no_such"));
    // The point would hit these buttons if they had a sprite of the sample size at their position.
    mouse.at = kOn;
    mouse.left = true;
    CList<CInputEvent> press;
    press.Append(Mouse(CInputEvent::MOUSE_DOWN));
    Frame(press);
    // The press is still in the list: an inert button takes nothing, and it is not put down
    // either.
    EXPECT_EQ(press.GetSize(), 1) << name;
    EXPECT_EQ(button->GetState(), BUTTON_UP) << name;
    // Killed so that the buttons do not pile up at the same place; the next frame clears it away,
    // and the frame after the loop the last one.
    button->KillObject();
  }
  // gtest evaluates the streamed message only when the check fails, that is when there is at least
  // one line, so front() is not called on an empty list.
  EXPECT_TRUE(logger->lines.empty()) << "nothing more is logged when buttons are made: " << logger->lines.front();
  Frame();
  // A sprite named later makes the inert button drawn.
  CButtonStandard* button = Watch(gui->CreateButtonStandard(CString("ghost")));
  button->ChangeSprite(CString("GFX_test_button"));
  ASSERT_NE(button->AccessSprite(), nullptr);
  mouse.at = kOn;
  // The loop left the mouse button held; it has to be let go for the button to come to the over
  // state.
  mouse.left = false;
  Frame();
  EXPECT_EQ(button->GetState(), BUTTON_OVER);
  TearDownWatched();
}

TEST_F(Buttons, ACaptionAloneIsTextDrawnWithTheFontThatTakesTheMouse)
{
  // The font is read only if the graphics do not have it yet. The run-time caption test does the
  // same, so either of them can run alone or first.
  if (graphics->GetFont(CString("Sample_BitmapFont")) == nullptr)
  {
    CReader fonts(new CTextLexer(CString("interface/bitmapfonts.gfx")), "UNNAMED_SESSION");
    graphics->Read(fonts);
    ASSERT_TRUE(fonts.IsOk()) << fonts.GetErrors().GetStdString();
    graphics->InitGraphics();
  }
  Load(R"(guitypes = {
    guiButtonType = { name = "caption" buttonText = "OK" buttonFont = "Sample_BitmapFont"
                      position = { x = 100 y = 100 } size = { x = 64 y = 24 } }
    guiButtonType = { name = "centred_caption" buttonText = "OK" buttonFont = "Sample_BitmapFont"
                      orientation = "CENTER" position = { x = 10 y = 20 } size = { x = 64 y = 24 } }
  })");
  CButtonStandard* button = Watch(gui->CreateButtonStandard(CString("caption")));
  // A caption with a font but no sprite is drawn by this class. With both a sprite and a font the
  // button gets a CTextSprite, as the run-time caption test checks.
  auto* text = dynamic_cast<CInstantTextObject*>(button->AccessSprite());
  ASSERT_NE(text, nullptr) << "the caption is drawn straight with the font";
  EXPECT_EQ(text->GetText().GetStdString(), "OK");
  EXPECT_EQ(text->GetMaxWidth(), 64) << "in the button's size";
  mouse.at = kOff;
  Frame();
  EXPECT_GE(text->GetRenderCount(), 1) << "drawn while shown";

  // Its box takes the mouse: a press and a release on it click the button.
  TakeJournal();
  mouse.at = kOn;
  mouse.left = true;
  CList<CInputEvent> press;
  press.Append(Mouse(CInputEvent::MOUSE_DOWN));
  Frame(press);
  EXPECT_EQ(button->GetState(), BUTTON_DOWN);
  mouse.left = false;
  CList<CInputEvent> release;
  release.Append(Mouse(CInputEvent::MOUSE_UP));
  Frame(release);
  Lines const journal = TakeJournal();
  // Only the click line is looked for; the order of the notices around it is the state machine
  // test's matter.
  EXPECT_NE(std::find(journal.begin(), journal.end(), "click caption"), journal.end());

  // A new caption reaches the text object.
  button->SetText(CString("Cancel"), nullptr);
  // Read through the pointer taken earlier: the new caption goes into the existing object and does
  // not replace it.
  EXPECT_EQ(text->GetText().GetStdString(), "Cancel");

  // The font places the text by the orientation as it draws: the object keeps the record's
  // position, moved or not, so the orientation is never applied twice.
  CButtonStandard* centred = Watch(gui->CreateButtonStandard(CString("centred_caption")));
  ASSERT_NE(centred->AccessSprite(), nullptr);
  EXPECT_EQ(centred->AccessSprite()->GetScreenPosition(), (CVector2<float>(10, 20)));
  centred->MoveTo(CVector2<short>(30, 40));
  EXPECT_EQ(centred->AccessSprite()->GetScreenPosition(), (CVector2<float>(30, 40)));

  // A window's caption is placed from the window's root, which it follows when the window moves
  // (it was built on an object the window drops once it stands).
  Load(R"(guitypes = {
    windowType = { name = "captioned" position = { x = 200 y = 150 } size = { x = 100 y = 60 }
      guiButtonType = { name = "inner_caption" buttonText = "OK" buttonFont = "Sample_BitmapFont"
                        position = { x = 10 y = 20 } size = { x = 64 y = 24 } } }
  })");
  CFixedWindow* window = gui->CreateFixedWindow(CString("captioned"));
  ASSERT_NE(window, nullptr);
  auto* inner = dynamic_cast<CButtonStandard*>(window->GetButton(CString("inner_caption")));
  ASSERT_NE(inner, nullptr);
  ASSERT_NE(inner->AccessSprite(), nullptr);
  window->Show();
  Frame();
  // Both readings follow a drawn frame, and only their difference is compared. The window goes
  // from (200, 150) to (230, 190), so the caption has to move by 30 and 40.
  CVector2<float> const before = inner->AccessSprite()->GetScreenPosition();
  window->MoveTo(CVector2<short>(230, 190));
  Frame();
  CVector2<float> const after = inner->AccessSprite()->GetScreenPosition();
  EXPECT_EQ(after.x - before.x, 30.0f);
  EXPECT_EQ(after.y - before.y, 40.0f);
  window->KillWindow();
  TearDownWatched();
}

// A caption given at run time (an event's option, a pop-up's answer) to a button whose record
// names a font but no caption: the button is drawn again with the caption over its frames, where
// the button stands inside its window, moved or not.
TEST_F(Buttons, ACaptionSetAtRunTimeIsDrawnOnAButtonMadeWithoutOne)
{
  if (graphics->GetFont(CString("Sample_BitmapFont")) == nullptr)
  {
    CReader fonts(new CTextLexer(CString("interface/bitmapfonts.gfx")), "UNNAMED_SESSION");
    graphics->Read(fonts);
    ASSERT_TRUE(fonts.IsOk()) << fonts.GetErrors().GetStdString();
    graphics->InitGraphics();
  }
  Load(R"(guitypes = {
    windowType = { name = "answers" position = { x = 100 y = 60 } size = { x = 160 y = 120 }
      guiButtonType = { name = "late_caption" quadTextureSprite = "GFX_test_button"
                        buttonFont = "Sample_BitmapFont" position = { x = 10 y = 20 } } }
  })");
  CFixedWindow* window = gui->CreateFixedWindow(CString("answers"));
  ASSERT_NE(window, nullptr);
  auto* button = dynamic_cast<CButtonStandard*>(window->GetButton(CString("late_caption")));
  ASSERT_NE(button, nullptr);
  window->Show();
  mouse.at = kOff;
  Frame();
  // The record has a sprite and a font but no caption, and that is already enough for a text
  // sprite. The button can take a caption later without being made again.
  auto* caption = dynamic_cast<CTextSprite*>(button->AccessSprite());
  ASSERT_NE(caption, nullptr) << "a text sprite waiting for its caption";
  // The window's (100, 60) plus the button's (10, 20).
  EXPECT_EQ(caption->GetScreenPosition(), (CVector2<float>(110, 80)));

  // Moved down the window, as a pop-up's button row is, then given its caption: clicked at once,
  // before a frame is drawn, it is where it stands.
  button->MoveTo(CVector2<short>(10, 60));
  button->SetText(CString("Good"), nullptr);
  // The same object as before, so the caption pointer stays good for the checks that follow.
  EXPECT_EQ(button->AccessSprite(), caption);
  EXPECT_EQ(caption->GetText().GetStdString(), "Good");
  Frame();
  // MoveTo counts from the window: 100 + 10 and 60 + 60. Setting the caption must not put the
  // button back at its record's position.
  EXPECT_EQ(caption->GetScreenPosition(), (CVector2<float>(110, 120)));
  // The size remains that of the button sprite and does not shrink or grow to the text.
  EXPECT_EQ(caption->GetSize(), CVector2<short>(64, 24));

  // It still takes the mouse where it is drawn: a press and a release on it click it.
  button->Attach(&glue);
  TakeJournal();
  // Inside the button's new place, (110, 120) to (174, 144), and below its old one, which ended at
  // y = 104. A button still hit where it was made would miss this press.
  mouse.at = CPoint<int>(140, 130);
  mouse.left = true;
  CList<CInputEvent> press;
  press.Append(Mouse(CInputEvent::MOUSE_DOWN));
  Frame(press);
  mouse.left = false;
  CList<CInputEvent> release;
  release.Append(Mouse(CInputEvent::MOUSE_UP));
  Frame(release);
  Lines const journal = TakeJournal();
  EXPECT_NE(std::find(journal.begin(), journal.end(), "click late_caption"), journal.end());
  button->Detach(&glue);

  // A second caption goes to the same text sprite.
  button->SetText(CString("Bad"), nullptr);
  EXPECT_EQ(button->AccessSprite(), caption);
  EXPECT_EQ(caption->GetText().GetStdString(), "Bad");
  window->KillWindow();

  // A record without a font is made over the plain sprite; a font given with the caption makes
  // it again over a text sprite, where the button stands.
  Load(R"(guitypes = {
    guiButtonType = { name = "no_font" quadTextureSprite = "GFX_test_button" position = { x = 100 y = 100 } }
  })");
  CButtonStandard* plain = Watch(gui->CreateButtonStandard(CString("no_font")));
  ASSERT_NE(plain->AccessSprite(), nullptr);
  EXPECT_EQ(dynamic_cast<CTextSprite*>(plain->AccessSprite()), nullptr);
  Frame();
  plain->SetText(CString("AI"), graphics->GetFont(CString("Sample_BitmapFont")));
  // The sprite is fetched again because giving a font replaces the plain one; a pointer kept from
  // before SetText must not be used.
  auto* late = dynamic_cast<CTextSprite*>(plain->AccessSprite());
  ASSERT_NE(late, nullptr);
  EXPECT_EQ(late->GetText().GetStdString(), "AI");
  Frame();
  EXPECT_EQ(late->GetScreenPosition(), (CVector2<float>(100, 100)));
  TearDownWatched();
}

// Follows a drag from press to release. A drag button tells its movement through the click notice,
// so the expected journal says "click" for each move.
TEST_F(Buttons, ADragButtonReportsEveryFrameThePositionChangedAndHoldsTheKeys)
{
  CButtonDrag* handle = Watch(gui->CreateButtonDrag(CString("drag_me")));
  ASSERT_NE(handle, nullptr);
  // The box is made although the record has no tooltip text, and it starts hidden.
  EXPECT_EQ(handle->GetTooltipBox()->IsActive(), false);
  mouse.at = kOn;
  Frame();
  EXPECT_EQ(handle->GetState(), BUTTON_UP) << "the over state does not outlast the pass";
  EXPECT_EQ(handle->AccessSprite()->GetState(), 1);
  TakeJournal();

  mouse.left = true;
  CList<CInputEvent> press;
  press.Append(Mouse(CInputEvent::MOUSE_DOWN));
  Frame(press);
  EXPECT_EQ(handle->GetState(), BUTTON_DRAGGING);
  EXPECT_EQ(handle->AccessSprite()->GetState(), 2);
  EXPECT_EQ(TakeJournal(), Lines{"down"});
  struct
  {
    // Relative to where the mouse was in the frame before.
    CPoint<int> by;
    // What counts is a change since the last frame, not the distance from the press: (-5, 3)
    // brings the mouse back to its starting point and is still reported, while (0, 0) is not.
    bool notice;
  } const moves[] = {{{5, -3}, true}, {{0, 0}, false}, {{-5, 3}, true}, {{40, 0}, true}, {{0, 0}, false}};
  for (auto const& move : moves)
  {
    mouse.at = CPoint<int>(mouse.at.x + move.by.x, mouse.at.y + move.by.y);
    CList<CInputEvent> events;
    // 'q' is no shortcut of any record here, so only the drag can be the reason it disappears from
    // the list.
    events.Append(CInputEvent(CKeyEvent('q', CKeyEvent::CHAR_MESSAGE)));
    Frame(events);
    EXPECT_TRUE(events.IsEmpty()) << "keys are taken while dragging";
    EXPECT_EQ(TakeJournal(), move.notice ? Lines{"click"} : Lines{}) << move.by.x << " " << move.by.y;
  }
  // Released on it: the update ends the drag.
  mouse.left = false;
  CList<CInputEvent> release;
  release.Append(Mouse(CInputEvent::MOUSE_UP));
  Frame(release);
  // The moves add up to (40, 0), which puts the mouse at (150, 105), still on the button: dragging
  // reports movement but leaves the button at its place. The release itself gives "up" and no
  // further click.
  EXPECT_EQ(TakeJournal(), Lines{"up"});
  EXPECT_EQ(handle->GetState(), BUTTON_UP);

  // The button's MoveTo leaves it; MoveToPosition moves it.
  handle->MoveTo(CVector2<short>(10, 10));
  EXPECT_EQ(handle->GetPosition(), (CVector2<short>(100, 100)));
  handle->MoveToPosition(CVector2<short>(10, 10));
  EXPECT_EQ(handle->GetPosition(), (CVector2<short>(10, 10)));
  TearDownWatched();
}

// The same frame numbers as for a standard button, here reached through real input and not by
// setting the state.
TEST_F(Buttons, ATracksFrameFollowsItsStateAndItsTooltipShows)
{
  CTrack* track = Watch(gui->CreateTrack(CString("track_me")));
  ASSERT_NE(track, nullptr);
  EXPECT_EQ(track->AccessSprite()->GetState(), 1) << "a new track";
  mouse.at = kOn;
  mouse.left = true;
  CList<CInputEvent> press;
  press.Append(Mouse(CInputEvent::MOUSE_DOWN));
  Frame(press);
  EXPECT_EQ(track->AccessSprite()->GetState(), 2) << "pressed";
  mouse.left = false;
  CList<CInputEvent> release;
  release.Append(Mouse(CInputEvent::MOUSE_UP));
  Frame(release);
  EXPECT_EQ(track->AccessSprite()->GetState(), 3) << "hovered";
  // The mouse has been on the track since the clock stood at 0, so 0.7 is past the half second.
  gNow = 0.7;
  Frame();
  EXPECT_TRUE(track->GetTooltipBox()->IsActive());
  EXPECT_EQ(track->GetTooltipBox()->GetText().GetStdString(), "TIP");
  track->Disable();
  // One frame after disabling, both the sprite's frame and the hidden tooltip are in place, with
  // the mouse still on the track.
  Frame();
  EXPECT_EQ(track->AccessSprite()->GetState(), 4) << "disabled";
  EXPECT_FALSE(track->GetTooltipBox()->IsActive());
  track->MoveTo(CVector2<short>(100, 40));
  // Unlike the drag button, a track is moved by MoveTo, and the new position can be read without a
  // frame in between.
  EXPECT_EQ(track->GetPositionAtScreen(), (CVector2<short>(100, 40)));
  TearDownWatched();
}
} // namespace
