// Scroll bars on a real window: values on the grid and their notices, the end buttons held
// against a clock the test steps, the slider dragged and the track clicked through the input
// pass, the locks, the records' inheritance and repairs; slider groups keeping their total;
// the resizeable window's scrolling, cutting, resizing and priorities.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/frame/keyboard.h"
#include "engine/gui/buttondrag.h"
#include "engine/gui/buttonstandard.h"
#include "engine/gui/fixedwindow.h"
#include "engine/gui/radioscrollbargroup.h"
#include "engine/gui/resizeablewindow.h"
#include "engine/gui/scrollbar.h"
#include "engine/gui/scrollbartype.h"
#include "engine/gui/track.h"
#include "guiwindow.h"
#include "steppedclock.h"
#include "testsprites.h"

namespace
{
using namespace guitest;
using Lines = std::vector<std::string>;

// Writes each notice of the bars it is attached to.
class CNotices : public CScrollbarObserver
{
public:
  void OnValueChange() override { lines.push_back("change"); }
  void OnValueSet(TScrollbar*, CFixedPoint value) override { lines.push_back("set " + value.ToText().GetStdString()); }
  Lines Take()
  {
    Lines taken;
    taken.swap(lines);
    return taken;
  }
  Lines lines;
};

// The sample button is 64 x 24: a horizontal bar 300 wide at (0, 100) has its decrease button
// at 0, its track from 64, its increase button at 236 and 108 pixels of travel.
std::string const kRecords = R"(guitypes = {
  scrollbarType = {
    name = "across"
    slider = "thumb" track = "strip" leftButton = "less" rightButton = "more"
    position = { x = 0 y = 100 } size = { x = 300 y = 24 }
    minValue = 0 maxValue = 10 stepSize = 1 startValue = 3
    horizontal = 1 lockable = yes
    guiButtonType = { name = "thumb" quadTextureSprite = "GFX_test_button" }
    guiButtonType = { name = "strip" quadTextureSprite = "GFX_test_strip" }
    guiButtonType = { name = "less" quadTextureSprite = "GFX_test_button" }
    guiButtonType = { name = "more" quadTextureSprite = "GFX_test_button" }
  }
  scrollbarType = { name = "down" parent = "across" position = { x = 10 y = 10 } size = { x = 24 y = 200 } horizontal = 0 }
  scrollbarType = { name = "thirds" parent = "across" stepSize = 3 startValue = 9 horizontal = 1 }
  scrollbarType = { name = "long" parent = "across" maxValue = 1000 startValue = 0.001 horizontal = 1 }
  scrollbarType = { name = "stepless" parent = "across" stepSize = -2 }
  scrollbarType = { name = "empty" parent = "across" minValue = 5 maxValue = 5 startValue = 5 horizontal = 1 }
  scrollbarType = { name = "held_free" parent = "across" lockable = no horizontal = 1 }
  scrollbarType = { name = "loop_a" parent = "loop_b" }
  scrollbarType = { name = "loop_b" parent = "loop_a" }
  scrollbarType = { name = "partless" slider = "nothing" track = "nothing" leftButton = "nothing" rightButton = "nothing"
                    stepSize = 1 maxValue = 1 }
  scrollbargroupType = {
    name = "pair"
    priority = 5
    radioScrollbar = "ten" radioScrollbar = "" radioScrollbar = "missing" radioScrollbar = "four"
    scrollbarType = { name = "ten" parent = "across" slider = "thumb" track = "strip" leftButton = "less" rightButton = "more" size = { x = 24 y = 200 } maxValue = 10 stepSize = 1 }
    scrollbarType = { name = "four" parent = "across" slider = "thumb" track = "strip" leftButton = "less" rightButton = "more" size = { x = 24 y = 200 } maxValue = 4 stepSize = 1 }
  }
  scrollbargroupType = {
    name = "three"
    parent = "pair"
    radioScrollbar = "a" radioScrollbar = "b" radioScrollbar = "c"
    scrollbarType = { name = "a" parent = "across" slider = "thumb" track = "strip" leftButton = "less" rightButton = "more" size = { x = 24 y = 200 } maxValue = 10 stepSize = 1 }
    scrollbarType = { name = "b" parent = "across" slider = "thumb" track = "strip" leftButton = "less" rightButton = "more" size = { x = 24 y = 200 } maxValue = 10 stepSize = 1 }
    scrollbarType = { name = "c" parent = "across" slider = "thumb" track = "strip" leftButton = "less" rightButton = "more" size = { x = 24 y = 200 } maxValue = 10 stepSize = 1 }
  }
  windowType = {
    name = "pane"
    position = { x = 20 y = 20 } size = { x = 200 y = 150 }
    background = "pane_back" horizontalBorder = "pane_edge" verticalBorder = "pane_side"
    guiButtonType = { name = "pane_back" quadTextureSprite = "GFX_test_strip" }
    guiButtonType = { name = "pane_edge" quadTextureSprite = "GFX_test_strip" }
    guiButtonType = { name = "pane_side" quadTextureSprite = "GFX_test_strip" }
    guiButtonType = { name = "inside" quadTextureSprite = "GFX_test_button" position = { x = 10 y = 10 } }
    guiButtonType = { name = "past_right" quadTextureSprite = "GFX_test_button" position = { x = 156 y = 40 } }
    scrollbarType = { name = "Scroll" parent = "across" slider = "thumb" track = "strip" leftButton = "less" rightButton = "more" size = { x = 100 y = 24 } maxValue = 1 stepSize = 1
                      horizontal = 1 }
    scrollbarType = { name = "Scroll2" parent = "across" slider = "thumb" track = "strip" leftButton = "less" rightButton = "more" size = { x = 24 y = 100 } maxValue = 1 stepSize = 1 }
  }
  windowType = {
    name = "holder"
    position = { x = 10 y = 10 } size = { x = 300 y = 200 }
    scrollbarType = { name = "held" parent = "across" slider = "thumb" track = "strip" leftButton = "less" rightButton = "more" size = { x = 200 y = 24 } maxValue = 1 stepSize = 1
                      horizontal = 1 }
  }
}
)";

class Scrollbars : public GuiWindow
{
protected:
  static void SetUpTestSuite()
  {
    GuiWindow::SetUpTestSuite();
    InstallSteppedSystem();
    ReadTestSpritesAndStrip(*sGraphics);
  }
  void SetUp() override
  {
    GuiWindow::SetUp();
    gNow = 0.0;
    std::unique_ptr<CReader> reader(ReaderOf(kRecords));
    gui->Read(*reader);
    ASSERT_TRUE(reader->IsOk()) << reader->GetErrors().GetCharPtr();
    gui->InitGUI();
  }
  void TearDown() override
  {
    for (CScrollbar* bar : watched)
      if (gui->IsValid(bar))
        bar->Detach(&notices);
    GuiWindow::TearDown();
  }
  // A shown bar of the record whose notices go to the journal.
  CScrollbar* Bar(char const* name)
  {
    CScrollbar* bar = gui->CreateScrollbar(CString(name));
    if (bar == nullptr)
      return nullptr;
    bar->Show();
    bar->Attach(&notices);
    watched.push_back(bar);
    return bar;
  }
  void Frame(CList<CInputEvent>& events) { DrawAndPass(*graphics, *gui, mouse, events, kWidth, kHeight); }
  void Frame()
  {
    CList<CInputEvent> none;
    Frame(none);
  }
  void Press(CPoint<int> at)
  {
    mouse.at = at;
    Frame();
    mouse.left = true;
    CList<CInputEvent> events;
    events.Append(CInputEvent(&mouse, CInputEvent::MOUSE_DOWN, CInputEvent::MOUSE_LEFT));
    Frame(events);
  }
  void Release()
  {
    mouse.left = false;
    CList<CInputEvent> events;
    events.Append(CInputEvent(&mouse, CInputEvent::MOUSE_UP, CInputEvent::MOUSE_LEFT));
    Frame(events);
  }

  CNotices notices;
  std::vector<CScrollbar*> watched;
};

TEST_F(Scrollbars, EndButtonsStepTowardsTheirEndAndEveryChangeIsToldSetThenChange)
{
  CScrollbar* across = Bar("across");
  CScrollbar* down = Bar("down");
  ASSERT_NE(across, nullptr);
  ASSERT_NE(down, nullptr);
  EXPECT_FLOAT_EQ(across->GetValue(), 3.0f);
  // The negative step, and the first of the circle (its partner then takes its step).
  EXPECT_EQ(logger->Count("stepSize"), 2) << "the records whose step stays unset or negative";

  across->IncClicked();
  EXPECT_FLOAT_EQ(across->GetValue(), 4.0f);
  EXPECT_EQ(notices.Take(), (Lines{"set 4.000", "change"}));
  // The vertical bar's increase button stands at the top: it lowers the value.
  down->IncClicked();
  EXPECT_FLOAT_EQ(down->GetValue(), 2.0f);
  EXPECT_EQ(notices.Take(), (Lines{"set 2.000", "change"}));
  down->DecClicked();
  EXPECT_FLOAT_EQ(down->GetValue(), 3.0f);
  EXPECT_TRUE(down->WasChanged());
  EXPECT_FALSE(down->WasChanged());

  // On the grid 0, 3, 6, 9 a step up from 9 gives the maximum, off the grid; values set snap
  // to the grid, a tie to the lower point.
  CScrollbar* thirds = Bar("thirds");
  thirds->IncClicked();
  EXPECT_FLOAT_EQ(thirds->GetValue(), 10.0f);
  struct
  {
    float set, value;
  } const snaps[] = {{10.5f, 9.0f}, {4.5f, 3.0f}, {7.4f, 6.0f}, {-3.0f, 0.0f}};
  for (auto const& snap : snaps)
  {
    thirds->SetValue(snap.set, false);
    EXPECT_FLOAT_EQ(thirds->GetValue(), snap.value) << snap.set;
  }
}

// Shift held, as the interface's keyboard of the last pass tells it.
class CShiftKeyBoard : public CNullKeyBoard
{
public:
  bool IsShiftDown() override { return true; }
};

TEST_F(Scrollbars, WithShiftAStepIsAHundredthAndSnapsBackYetStillTells)
{
  CScrollbar* bar = Bar("down");
  bar->WasChanged();
  CShiftKeyBoard shift;
  CList<CInputEvent> none;
  gui->HandelInput(&mouse, &shift, none);
  bar->DecClicked();
  EXPECT_FLOAT_EQ(bar->GetValue(), 3.0f) << "3.01 snaps back to 3";
  EXPECT_EQ(notices.Take(), (Lines{"set 3.000", "change"}));
  EXPECT_TRUE(bar->WasChanged());
}

TEST_F(Scrollbars, SetValueAndSetRangeNotifyAndMarkAsTheRecordsSay)
{
  CScrollbar* across = Bar("across");
  CScrollbar* down = Bar("down");
  // A horizontal bar finds its value again from the slider's place: two notices, and marked
  // as the user's even when not asked; a vertical bar once, unmarked.
  across->SetValue(7.0f, false);
  EXPECT_EQ(notices.Take(), (Lines{"set 7.000", "change", "set 7.000", "change"}));
  EXPECT_TRUE(across->WasChanged());
  EXPECT_FALSE(across->WasChanged());
  down->SetValue(7.0f, false);
  EXPECT_EQ(notices.Take(), (Lines{"set 7.000", "change"}));
  EXPECT_FALSE(down->WasChanged());

  // A range below the value clamps it silently.
  down->SetRange(CDiscreteRange(CFixedPoint(0), CFixedPoint(4), CFixedPoint(1)));
  EXPECT_FLOAT_EQ(down->GetValue(), 4.0f);
  EXPECT_TRUE(notices.Take().empty());
  EXPECT_FALSE(down->WasChanged());
  EXPECT_FLOAT_EQ(down->GetMax(), 4.0f);

  // The records' repairs: a step that is not positive is 1; an empty span keeps the slider at
  // the start of the travel (right after the decrease button).
  CScrollbar* stepless = Bar("stepless");
  EXPECT_FLOAT_EQ(stepless->GetStep(), 1.0f);
  CScrollbar* empty = Bar("empty");
  empty->SetValue(5.0f, true);
  EXPECT_FLOAT_EQ(empty->GetValue(), 5.0f);
  EXPECT_EQ(empty->GetSliderButton()->GetPosition().x, 64);
  // A record in a circle of parents ends its climb with a log line; a missing part makes no bar.
  EXPECT_GE(logger->Count("in a circle"), 1);
  EXPECT_EQ(gui->CreateScrollbar(CString("partless")), nullptr);
  EXPECT_EQ(logger->Count("no button record \"nothing\""), 1);
}

// A record's start value off its range, or no number, is brought onto the range when the bar
// is made, so the slider never shows it; one inside stays as it is, not snapped.
TEST_F(Scrollbars, AStartValueOffTheRangeOrNoNumberIsBroughtOntoItWhenTheBarIsMade)
{
  struct SCase
  {
    char const* start;
    float value;
  } const cases[] = {{"99", 50.0f}, {"-99", -50.0f}, {"-inf", -50.0f}, {"inf", 50.0f}, {"nan", -50.0f}, {"12.5", 12.5f}};
  std::string text = "guitypes = {\n";
  for (size_t i = 0; i < std::size(cases); ++i)
    text += "scrollbarType = { name = \"start" + std::to_string(i) + "\" parent = \"across\" minValue = -50 maxValue = 50 startValue = " +
            cases[i].start + " horizontal = 1 }\n";
  text += "}\n";
  std::unique_ptr<CReader> reader(ReaderOf(text));
  gui->Read(*reader);
  ASSERT_TRUE(reader->IsOk()) << reader->GetErrors().GetCharPtr();
  gui->InitGUI();
  for (size_t i = 0; i < std::size(cases); ++i)
  {
    CScrollbar* bar = Bar(("start" + std::to_string(i)).c_str());
    ASSERT_NE(bar, nullptr) << cases[i].start;
    EXPECT_FLOAT_EQ(bar->GetValue(), cases[i].value) << cases[i].start;
  }
}

TEST_F(Scrollbars, AHeldEndButtonRepeatsFasterTheLongerItIsHeldAndOnceMoreOnRelease)
{
  CScrollbar* bar = Bar("long");
  ASSERT_NE(bar, nullptr);
  bar->SetValue(0.0f, false);
  notices.Take();
  // The increase button covers (236, 100) to (300, 124).
  Press(CPoint<int>(250, 110));
  EXPECT_EQ(bar->GetIncButton()->GetState(), BUTTON_DOWN);
  float last = bar->GetValue();
  EXPECT_FLOAT_EQ(last, 0.0f) << "the press itself does not step";
  std::vector<int> steps;
  for (int frame = 1; frame <= 60; ++frame)
  {
    gNow = frame / 60.0;
    Frame();
    steps.push_back(int(bar->GetValue() - last + 0.5f));
    last = bar->GetValue();
  }
  for (int frame = 1; frame <= 60; ++frame)
  {
    double const held = frame / 60.0;
    int const made = steps[size_t(frame - 1)];
    if (held <= 0.15)
      EXPECT_EQ(made, 0) << "at " << held << " s";
    else
      EXPECT_GE(made, 1) << "at " << held << " s";
  }
  EXPECT_EQ(steps.back(), 6) << "near the end of the second";
  Release();
  EXPECT_FLOAT_EQ(bar->GetValue(), last + 1.0f) << "the click of the release";
  // After the release nothing repeats.
  gNow += 1.0;
  Frame();
  EXPECT_FLOAT_EQ(bar->GetValue(), last + 1.0f);
}

TEST_F(Scrollbars, TheSliderFollowsTheDraggedMouseAndTheTrackJumps)
{
  CScrollbar* bar = Bar("across");
  // The slider stands at 64 + 108 x 3 / 10 = 96; grab it and move the mouse along.
  EXPECT_EQ(bar->GetSliderButton()->GetPosition().x, 96);
  Press(CPoint<int>(100, 110));
  struct
  {
    int x;
    float value;
    char const* what;
  } const drags[] = {
      {64 + 54, 5.0f, "half the travel"},
      {64 + 11, 1.0f, "a tenth, snapped"},
      {59, 0.0f, "5 pixels before the track"},
      {65, 0.0f, "the first pixel of the travel"},
      {64 + 107, 10.0f, "the last whole pixel"},
      {290, 10.0f, "past the far end"},
  };
  for (auto const& drag : drags)
  {
    mouse.at = CPoint<int>(drag.x, 110);
    Frame();
    EXPECT_FLOAT_EQ(bar->GetValue(), drag.value) << drag.what;
  }
  EXPECT_EQ(bar->GetSliderButton()->GetPosition().x, 64 + 108);
  Release();

  // A click on the track's free part (past the slider's 64 pixels) jumps there.
  bar->SetValue(0.0f, false);
  mouse.at = CPoint<int>(64 + 86, 110);
  Press(mouse.at);
  Release();
  EXPECT_FLOAT_EQ(bar->GetValue(), 8.0f);
  bar->DisallowJumps();
  Press(CPoint<int>(64 + 100, 110));
  Release();
  EXPECT_FLOAT_EQ(bar->GetValue(), 8.0f) << "no jumps";
}

TEST_F(Scrollbars, LocksStopTheUserAndOnlyTheirOwnUnlockingFreesThem)
{
  CScrollbar* bar = Bar("across");
  bar->Lock();
  EXPECT_TRUE(bar->IsLocked());
  bar->IncClicked();
  EXPECT_FLOAT_EQ(bar->GetValue(), 3.0f) << "locked: the button changes nothing";
  bar->SetValue(6.0f, false);
  EXPECT_FLOAT_EQ(bar->GetValue(), 6.0f) << "the program still can";
  bar->SliderDblClicked();
  EXPECT_FALSE(bar->IsLocked()) << "a lockable bar unlocks on a double click";
  bar->SliderDblClicked();
  EXPECT_TRUE(bar->IsLocked());
  bar->PermaLock();
  bar->SliderDblClicked();
  EXPECT_TRUE(bar->IsLocked()) << "permanently locked";
  bar->PeramUnlock();
  EXPECT_FALSE(bar->IsLocked());
  // A bar that is not lockable ignores the double click.
  CScrollbar* plain = Bar("held_free");
  ASSERT_NE(plain, nullptr);
  plain->Lock();
  plain->SliderDblClicked();
  EXPECT_TRUE(plain->IsLocked());
  EXPECT_EQ(gui->CreateScrollbar(CString("holder")), nullptr) << "not a scroll bar record";
}

TEST_F(Scrollbars, SizesLayThePartsOutAgainFromTheOriginCorner)
{
  CScrollbar* bar = Bar("across");
  bar->MoveTo(CVector2<short>(0, 100));
  CVector2<short> const before = bar->GetIncButton()->GetPosition();
  bar->SetSize(CVector2<short>(-1, -1));
  bar->SetSize(CVector2<short>(300, 24));
  EXPECT_EQ(bar->GetIncButton()->GetPosition().x, before.x) << "the same size changes nothing";
  EXPECT_EQ(bar->GetIncButton()->GetPosition().y, before.y);
  bar->SetSize(CVector2<short>(200, -1));
  EXPECT_EQ(bar->GetIncButton()->GetPosition().x, 136);
  EXPECT_EQ(bar->GetIncButton()->GetPosition().y, 0) << "against the origin object";
  EXPECT_EQ(bar->GetPosition().y, 100) << "the stored position stays";
  // The slider keeps to the bar, not twice its position below it.
  EXPECT_EQ(bar->GetSliderButton()->GetPosition().y, 0);
  bar->SetSize(CVector2<short>(-5, -1));
  EXPECT_EQ(bar->GetSize().x, 40);
}

TEST_F(Scrollbars, AWindowMakesShowsAndKillsItsScrollBars)
{
  CFixedWindow* window = gui->CreateFixedWindow(CString("holder"));
  ASSERT_NE(window, nullptr);
  CScrollbar* bar = window->GetScrollbar(CString("HELD"));
  ASSERT_NE(bar, nullptr);
  EXPECT_FALSE(bar->IsVisible());
  window->Show();
  EXPECT_TRUE(bar->IsVisible());
  EXPECT_TRUE(bar->GetSliderButton()->IsVisible());
  window->Hide();
  EXPECT_FALSE(bar->GetIncButton()->IsVisible());
  EXPECT_EQ(window->GetScrollbar(CString("none")), nullptr);
  window->KillWindow();
  EXPECT_TRUE(bar->IsKilled());
  EXPECT_TRUE(bar->GetTrackButton()->IsKilled());
}

// ---- Slider groups ----

TEST_F(Scrollbars, ASliderGroupHandsItsTotalOutAndKeepsIt)
{
  auto* pair = dynamic_cast<CRadioScrollBarGroup*>(gui->CreateRadioScrollbarGroup(CString("pair")));
  ASSERT_NE(pair, nullptr);
  // Half of 10 and half of 4; the missing name takes no index.
  EXPECT_EQ(pair->GetBarCount(), 2);
  EXPECT_EQ(pair->GetConstraint().GetSum(), CFixedPoint(7));
  EXPECT_FLOAT_EQ(pair->GetScrollBarValue(CString("ten")), 4.0f);
  EXPECT_FLOAT_EQ(pair->GetScrollBarValue(CString("four")), 3.0f);
  EXPECT_EQ(pair->GetScrollbar(CString("FOUR")), pair->GetScrollbar(CString("four")));
  EXPECT_EQ(pair->GetScrollbar(CString("missing")), nullptr);
  EXPECT_EQ(pair->GetScrollbar(CString("four"))->GetConstrainedValue(), 1);
  EXPECT_FLOAT_EQ(pair->GetPriority(), 5.0f);

  auto* three = dynamic_cast<CRadioScrollBarGroup*>(gui->CreateRadioScrollbarGroup(CString("three")));
  ASSERT_NE(three, nullptr);
  EXPECT_FLOAT_EQ(three->GetPriority(), 5.0f) << "the parent's priority";
  auto values = [three] {
    std::string text;
    for (char const* name : {"a", "b", "c"})
      text += std::to_string(int(three->GetScrollBarValue(CString(name)))) + " ";
    return text;
  };
  EXPECT_EQ(values(), "5 5 5 ");
  // A move of one bar is one pass over the bars: each other bar is set once.
  CNotices third;
  TScrollbar* c = three->GetScrollbar(CString("c"));
  c->Attach(&third);
  three->GetScrollbar(CString("a"))->SetValue(CFixedPoint(9), true);
  EXPECT_EQ(values(), "9 3 3 ");
  EXPECT_EQ(third.Take(), (Lines{"set 3.000", "change"}));
  three->GetScrollbar(CString("b"))->SetValue(CFixedPoint(5), true);
  EXPECT_EQ(values(), "8 5 2 ");
  c->Detach(&third);
}

// ---- The resizeable window ----

class Resizeable : public Scrollbars
{
protected:
  void SetUp() override
  {
    Scrollbars::SetUp();
    window = gui->CreateResizeableWindow(CString("pane"));
    ASSERT_NE(window, nullptr);
    window->Show();
  }
  // One drag of the right border from where it is by (dx, dy), a pass per step.
  void DragRightBorder(int dx, int dy, int steps)
  {
    CVector2<short> const border = window->GetRightBorder()->GetPosition();
    CPoint<int> at(border.x + 2, border.y + 10);
    Press(at);
    for (int i = 1; i <= steps; ++i)
    {
      mouse.at = CPoint<int>(at.x + dx * i / steps, at.y + dy * i / steps);
      Frame();
    }
    Release();
  }
  CResizeableWindow* window = nullptr;
};

TEST_F(Resizeable, ContentOutsideShowsTheBarsAndScrollsWithThem)
{
  // "past_right" is 64 wide at x 156 of a window 200 wide: 20 pixels outside.
  EXPECT_TRUE(window->IsHorizontalScrollbarNeeded());
  EXPECT_FALSE(window->IsVerticalScrollbarNeeded());
  EXPECT_TRUE(window->GetHorizontalScrollbar()->IsVisible());
  EXPECT_FALSE(window->GetVerticalScrollbar()->IsVisible());
  EXPECT_EQ(window->GetMinimumHorizontalCanvasSize(), 156 + 64 - 10);

  TButton* inside = window->GetButton(CString("inside"));
  ASSERT_NE(inside, nullptr);
  EXPECT_EQ(inside->GetPosition().y, 20 + 10);
  window->GetVerticalScrollbar()->SetValue(30.0f, true);
  EXPECT_EQ(inside->GetPosition().y, 20 + 10 - 30) << "the content 30 pixels up";
  EXPECT_TRUE(window->IsVerticalScrollbarNeeded()) << "and now across the top edge";
  EXPECT_EQ(window->GetButton(CString("pane_back")), nullptr) << "the background is not content";

  // The bars stand inside the far edges and follow the window; so do the borders.
  EXPECT_EQ(window->GetHorizontalScrollbar()->GetPosition().y, 20 + 150 - 50);
  EXPECT_EQ(window->GetRightBorder()->GetPosition().x, 20 + 200);
  window->Hide();
  EXPECT_FALSE(window->GetHorizontalScrollbar()->IsVisible());
  EXPECT_FALSE(window->GetRightBorder()->IsVisible());
  window->Show();
  EXPECT_TRUE(window->GetHorizontalScrollbar()->IsVisible());
}

TEST_F(Resizeable, DraggingTheRightBorderResizesWithinTheLimits)
{
  DragRightBorder(40, 0, 4);
  EXPECT_EQ(window->GetSize().x, 240);
  EXPECT_EQ(window->GetRightBorder()->GetPosition().x, 20 + 240);
  EXPECT_FALSE(window->IsResizing()) << "the release ends it";

  struct
  {
    int dx;
    char const* what;
  } const refused[] = {{-100, "140 wide"}, {55, "within 5 pixels of the right edge"}};
  for (auto const& drag : refused)
  {
    DragRightBorder(drag.dx, 0, 1);
    EXPECT_EQ(window->GetSize().x, 240) << drag.what;
    EXPECT_EQ(window->GetPosition().x, 20) << drag.what;
    EXPECT_EQ(window->GetRightBorder()->GetPosition().x, 20 + 240) << drag.what;
  }
  // Still repositioned: the border stands at the edge it kept.
  EXPECT_EQ(window->GetRightBorder()->GetPosition().x, 20 + 240);
}

TEST_F(Resizeable, PrioritiesFollowTheWindowsAndKillingTakesEveryPart)
{
  EXPECT_FLOAT_EQ(window->GetPriority(), 94.0f);
  EXPECT_FLOAT_EQ(window->GetButton(CString("inside"))->GetPriority(), 94.1f);
  EXPECT_FLOAT_EQ(window->GetHorizontalScrollbar()->GetPriority(), 94.2f);
  EXPECT_FLOAT_EQ(window->GetBackground()->GetPriority(), 94.0f);
  EXPECT_FLOAT_EQ(window->GetTopBorder()->GetPriority(), 94.01f);
  window->KillWindow();
  for (CGuiObject* part : std::vector<CGuiObject*>{window->GetBackground(), window->GetHorizontalScrollbar(),
                                                   window->GetVerticalScrollbar(), window->GetLeftBorder(),
                                                   window->GetButton(CString("past_right"))})
    EXPECT_TRUE(part->IsKilled());
  // The next pass deletes them all: no part is left to call the window.
  Frame();
}
} // namespace
