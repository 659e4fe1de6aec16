// The interface object's input pass on a real window: the order in which widgets see keys,
// what stays in the caller's list, Tab and the focus rules, the sweep of killed widgets, and
// handlers that add, move, kill and clear widgets in the middle of a pass.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "guiwindow.h"

namespace
{
using namespace guitest;
using Lines = std::vector<std::string>;

class InputPass : public GuiWindow
{
protected:
  // The key codes left in the list, in order (mouse events as -type).
  static std::vector<int> Left(CList<CInputEvent> const& events)
  {
    std::vector<int> left;
    for (CInputEvent const& event : events)
      left.push_back(event.GetType() == CInputEvent::KEY_EVENT ? event.GetKeyEvent().GetKey() : -event.GetMouseType());
    return left;
  }
  CInputEvent Mouse(CInputEvent::EMouseEventType type)
  {
    return CInputEvent(&mouse, type, CInputEvent::MOUSE_LEFT);
  }
};

TEST_F(InputPass, LaterWidgetsSeeKeysFirstAndMoveToBackMakesThemLast)
{
  CProbe* a = Probe("A");
  Probe("B");
  CProbe* c = Probe("C");
  struct
  {
    char const* what;
    std::function<void()> change;
    Lines keys;
  } const cases[] = {
      {"made later, in front", [] {}, {"C key 1", "B key 1", "A key 1"}},
      {"C moved to the back", [&] { gui->MoveToBack(c); }, {"B key 1", "A key 1", "C key 1"}},
      {"A moved to the front", [&] { gui->MoveToFront(a); }, {"A key 1", "B key 1", "C key 1"}},
      {"a widget not listed moves nothing", [&] { gui->MoveToFront(nullptr); }, {"A key 1", "B key 1", "C key 1"}},
  };
  for (auto const& c : cases)
  {
    c.change();
    Lines const seen = Keys({1});
    EXPECT_EQ(Only(seen, "key"), c.keys) << c.what;
    // Updates follow the same order.
    Lines updates = c.keys;
    for (std::string& line : updates)
      line = line.substr(0, 1) + " update";
    EXPECT_EQ(Only(seen, "update"), updates) << c.what;
  }
}

TEST_F(InputPass, TakenEventsLeaveTheListAndUntakenOnesKeepTheirPlace)
{
  CProbe* taker = Probe("T");
  taker->takesKey = 'a';
  CProbe* hidden = Probe("H");
  hidden->takesKey = 'b';
  hidden->Hide();
  CList<CInputEvent> events;
  events.Append(CInputEvent(CKeyEvent('x', CKeyEvent::CHAR_MESSAGE)));
  events.Append(CInputEvent(CKeyEvent('a', CKeyEvent::CHAR_MESSAGE)));
  events.Append(Mouse(CInputEvent::MOUSE_DOWN));
  events.Append(CInputEvent(CKeyEvent('b', CKeyEvent::CHAR_MESSAGE)));
  CInputEvent early(CKeyEvent('y', CKeyEvent::CHAR_MESSAGE));
  early.Take();
  events.Append(early);
  Hover({});
  Pass(events);
  EXPECT_EQ(Left(events), (std::vector<int>{'x', -CInputEvent::MOUSE_DOWN, 'b'}))
      << "a hidden widget takes nothing; an event taken before the pass goes";
  EXPECT_EQ(Only(TakeJournal(), "H "), Lines{}) << "a hidden widget gets neither events nor updates";
}

TEST_F(InputPass, TabMovesTheFocusTowardsTheFrontAndWraps)
{
  CProbe* b = Probe("B");
  CProbe* a = Probe("A");
  Probe("plain");
  a->focusable = b->focusable = true;
  gui->SetFocus(b);
  TakeJournal();
  struct
  {
    char const* what;
    CGuiObject* focus;
    Lines focusLines;
  } const steps[] = {
      {"from B to A in front of it", a, {"B loses focus", "A gets focus"}},
      {"from the front back to B", b, {"A loses focus", "B gets focus"}},
  };
  for (auto const& step : steps)
  {
    CList<CInputEvent> events;
    events.Append(CInputEvent(CKeyEvent(9, CKeyEvent::KEY_DOWN_MESSAGE)));
    Pass(events);
    EXPECT_TRUE(events.IsEmpty()) << step.what << ": a Tab that moves the focus is taken";
    EXPECT_EQ(gui->GetFocus(), step.focus) << step.what;
    EXPECT_EQ(Only(TakeJournal(), "focus"), step.focusLines) << step.what;
  }

  // The only widget able to take the focus holds it: Tab is not taken.
  a->focusable = false;
  CList<CInputEvent> events;
  events.Append(CInputEvent(CKeyEvent(9, CKeyEvent::KEY_DOWN_MESSAGE)));
  Pass(events);
  EXPECT_EQ(Left(events), std::vector<int>{9});
  EXPECT_EQ(gui->GetFocus(), b);
  // Nothing able to take it at all.
  b->focusable = false;
  gui->SetFocus(a);
  EXPECT_FALSE(gui->AdvanceFocus());
  EXPECT_EQ(gui->GetFocus(), a);
}

TEST_F(InputPass, AnUntakenMouseEventWithTheLeftButtonHeldDropsTheFocus)
{
  CProbe* holder = Probe("F");
  struct
  {
    bool left;
    bool takenByWidget;
    bool keeps;
  } const cases[] = {{false, false, true}, {true, true, true}, {true, false, false}};
  for (auto const& c : cases)
  {
    gui->SetFocus(holder);
    mouse.left = c.left;
    holder->takesMouse = c.takenByWidget;
    Hover({holder});
    CList<CInputEvent> events;
    events.Append(Mouse(CInputEvent::MOUSE_MOVED));
    Pass(events);
    EXPECT_EQ(gui->GetFocus() == holder, c.keeps) << c.left << c.takenByWidget;
    EXPECT_EQ(events.IsEmpty(), c.takenByWidget) << "the rule takes nothing";
    EXPECT_EQ(gui->GetObjectUnderMouse(), holder);
  }
  EXPECT_EQ(Only(TakeJournal(), "loses focus").back(), "F loses focus");
}

TEST_F(InputPass, TheRequestNearestTheBackWinsAndALockedHolderKeepsTheFocus)
{
  CProbe* back = Probe("back");
  CProbe* front = Probe("front");
  back->TakeFocus();
  front->TakeFocus();
  Keys({});
  EXPECT_EQ(gui->GetFocus(), back);

  // Locked, it keeps the focus against a request; the request is spent.
  back->LockFocus();
  front->TakeFocus();
  Keys({});
  EXPECT_EQ(gui->GetFocus(), back);
  EXPECT_FALSE(front->CheckWantFocus());
  // Unlocked, the next request is granted.
  back->UnLockFocus();
  front->TakeFocus();
  Keys({});
  EXPECT_EQ(gui->GetFocus(), front);

  // A widget never shown asks in vain; a holder asking again gets the focus afresh.
  CProbe* hidden = Probe("hidden");
  hidden->Hide();
  hidden->TakeFocus();
  front->TakeFocus();
  TakeJournal();
  EXPECT_EQ(Only(Keys({}), "focus"), (Lines{"front loses focus", "front gets focus"}));
  EXPECT_EQ(gui->GetFocus(), front);
}

TEST_F(InputPass, KilledWidgetsAreDeletedByTheNextPass)
{
  int const before = gui_obj_count;
  CProbe* a = Probe("A");
  Probe("B")->SetPriority(3.5f);
  a->SetPriority(-7.0f);
  EXPECT_FLOAT_EQ(gui->GetHigestPriority(), 3.5f);
  gui->SetFocus(a);
  gui->KillAll();
  EXPECT_EQ(gui->GetObjectCount(), 2) << "killing only marks";
  CList<CInputEvent> events;
  events.Append(CInputEvent(CKeyEvent('q', CKeyEvent::CHAR_MESSAGE)));
  Pass(events);
  EXPECT_EQ(gui->GetObjectCount(), 0);
  EXPECT_EQ(gui->GetFocus(), nullptr) << "a swept holder loses the focus";
  EXPECT_FLOAT_EQ(gui->GetHigestPriority(), -1.0f);
  EXPECT_EQ(gui_obj_count, before);
  EXPECT_EQ(Left(events), std::vector<int>{'q'});
}

TEST_F(InputPass, AClickHandlerThatClearsTheObjectsEndsThePassForEveryWidget)
{
  CProbe* behind = Probe("behind");
  CProbe* button = Probe("button");
  behind->focusable = true;
  behind->TakeFocus();
  Keys({});
  ASSERT_EQ(gui->GetFocus(), behind);
  behind->TakeFocus();
  CProbe* replacement = nullptr;
  int deleted = 0;
  behind->onDelete = button->onDelete = [&deleted] { ++deleted; };
  button->onInput = [&](CInputEvent& event) {
    if (event.GetType() != CInputEvent::MOUSE_EVENT)
      return;
    event.Take();
    gui->ClearObjects();
    EXPECT_EQ(deleted, 0) << "the handler still runs on its widget";
    replacement = Probe("new screen");
  };
  Hover({button, behind});
  TakeJournal();
  CList<CInputEvent> events;
  events.Append(Mouse(CInputEvent::MOUSE_DOWN));
  events.Append(CInputEvent(CKeyEvent(9, CKeyEvent::KEY_DOWN_MESSAGE)));
  events.Append(CInputEvent(CKeyEvent('z', CKeyEvent::CHAR_MESSAGE)));
  Pass(events);
  EXPECT_EQ(TakeJournal(), Lines{"button mouse 3"}) << "no event, update or focus after the clear";
  EXPECT_EQ(deleted, 2) << "deleted at the pass's end";
  EXPECT_EQ(gui->GetFocus(), nullptr);
  EXPECT_EQ(gui->GetObjects(), std::vector<CGuiObject*>{replacement});
  EXPECT_EQ(Left(events), (std::vector<int>{9, 'z'})) << "the rules still see the rest; Tab moves nothing";
  // The next pass reaches the new screen.
  EXPECT_EQ(Only(Keys({'k'}), "key"), Lines{"new screen key 107"});
}

TEST_F(InputPass, HandlersThatAddMoveAndKillWidgetsMidPassMeetOneStableWalk)
{
  CProbe* last = Probe("last");
  CProbe* middle = Probe("middle");
  CProbe* first = Probe("first");
  CProbe* added = nullptr;
  first->onInput = [&](CInputEvent& event) {
    if (event.GetKeyEvent().GetKey() != 'm')
      return;
    added = Probe("added");        // in front: not offered this event
    middle->KillObject();          // skipped from now on
    gui->MoveToBack(first);        // not offered this event again
    gui->MoveToFront(last);        // taken out behind the walk: not reached twice
  };
  Lines const seen = Keys({'m', 'n'});
  EXPECT_EQ(Only(seen, "key 109"), (Lines{"first key 109"})) << "then last has moved out of the walk";
  EXPECT_EQ(Only(seen, "key 110"), (Lines{"last key 110", "added key 110", "first key 110"}))
      << "the next event walks the new order";
  EXPECT_EQ(Only(seen, "middle"), Lines{}) << "a killed widget gets nothing more";
  EXPECT_EQ(gui->GetObjectCount(), 4);
  Keys({});
  EXPECT_EQ(gui->GetObjects(), (std::vector<CGuiObject*>{last, added, first}));
}

TEST_F(InputPass, MouseEventsGoToTheWidgetsUnderTheMouseFrontMostFirst)
{
  CProbe* low = Probe("low");
  CProbe* top = Probe("top");
  CProbe* away = Probe("away");
  low->takesMouse = true;
  (void)away;
  Hover({low, top});
  CList<CInputEvent> events;
  events.Append(Mouse(CInputEvent::MOUSE_DOWN));
  Pass(events);
  EXPECT_EQ(Only(TakeJournal(), "mouse"), (Lines{"top mouse 3", "low mouse 3"}));
  EXPECT_TRUE(events.IsEmpty());
  EXPECT_EQ(gui->GetObjectUnderMouse(), top) << "the front-most hit is the object under the mouse";
  EXPECT_TRUE(top->WasMouseOver());
  EXPECT_FALSE(away->WasMouseOver());

  // The widget under the mouse deleted: the pointer goes with it.
  delete top;
  EXPECT_EQ(gui->GetObjectUnderMouse(), nullptr);
  EXPECT_FALSE(gui->IsValid(top));
}

TEST_F(InputPass, ALaterMouseEventOfThePassSeesTheRecordsAHandlerChanged)
{
  // The pass checks the mouse once and reuses the check for its mouse events until a record
  // changes: here the first event's handler takes the lower widget's record away and moves
  // the other to the back, and the second event must see both.
  CProbe* low = Probe("low");
  CProbe* top = Probe("top");
  int seen = 0;
  top->onInput = [&](CInputEvent&) {
    if (++seen == 1)
    {
      graphics->Detach2dCollisionObserver(&low->Flat(), *low);
      gui->MoveToBack(top);
    }
  };
  Hover({low, top});
  CList<CInputEvent> events;
  events.Append(Mouse(CInputEvent::MOUSE_MOVED));
  events.Append(Mouse(CInputEvent::MOUSE_MOVED));
  Pass(events);
  EXPECT_EQ(Only(TakeJournal(), "mouse"), (Lines{"top mouse 1", "low mouse 1", "top mouse 1"}));
  graphics->Attach2dCollisionObserver(&low->Flat(), *low);
}

TEST_F(InputPass, TheSingleKeyFormAndTheFrameEventsOfferEveryWidgetOneKey)
{
  CProbe* probe = Probe("P");
  probe->takesKey = 27;
  gui->HandelInput(&mouse, nullptr, CKeyEvent(27, CKeyEvent::KEY_DOWN_MESSAGE));
  EXPECT_EQ(Only(TakeJournal(), "key"), Lines{"P key 27"});
  // A frame without input: one empty key event, offered and left.
  CList<CInputEvent> events;
  events.Append(CInputEvent(CKeyEvent()));
  Pass(events);
  EXPECT_EQ(Only(TakeJournal(), "key"), Lines{"P key 0"});
  EXPECT_EQ(Left(events), std::vector<int>{0});
}
} // namespace
