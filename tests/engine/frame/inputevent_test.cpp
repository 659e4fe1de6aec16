// Key events and their predicates against the live modifier state, and which key messages
// count as special.
#include "engine/frame/inputevent.h"
#include "engine/frame/mouse.h"

#include <gtest/gtest.h>

#include "tests/platform/win32/fakewindowbackend.h"

namespace {

// Modifier bits as the backend reports them; they are or-ed together when both keys are held.
constexpr uint32_t kShift = 0x0200;
constexpr uint32_t kControl = 0x1000;

// Each test gets a new backend, so modifiers set in one test do not reach the next.
class KeyEvents : public ::testing::Test
{
protected:
  CFakeWindowBackend backend;  // answers the modifier state
};

}  // namespace

TEST_F(KeyEvents, EmptyEventAndCharacterText)
{
  EXPECT_TRUE(CKeyEvent().IsEmpty());
  // A zero key code alone does not make an event empty; the message counts too.
  EXPECT_FALSE(CKeyEvent(0, 256).IsEmpty());
  EXPECT_EQ(CKeyEvent(65, 256), CKeyEvent(65, 256));
  // Equality covers the message as well: code 65 as a key-down (256) differs from code 65 as a
  // character (258).
  EXPECT_NE(CKeyEvent(65, 256), CKeyEvent(65, 258));
  EXPECT_TRUE(CKeyEvent(97, 258).IsCharMsg());
  EXPECT_TRUE(CKeyEvent(97, 258).IsUniCode());
  EXPECT_EQ(CKeyEvent(97, 258).GetString(), CString("a"));
  EXPECT_EQ(CKeyEvent(0x1E9, 258).GetString(), CString("\xE9")) << "the low byte";
  EXPECT_EQ(CKeyEvent(65, 256).GetString(), CString()) << "a key-down has no text";
}

TEST_F(KeyEvents, ArrowsInsertAndDeleteFollowTheModifiersHeldNow)
{
  // One row per modifier state. The left columns serve the right arrow too, as both arrows follow
  // the same rule; copy and paste are tried with Insert (45), del with Delete (46).
  struct SCase
  {
    uint32_t modifiers;
    bool left, leftControl, leftShift, copy, paste, del;
  };
  // The plain arrow needs both modifiers up, while Delete only minds Shift. With both held, the
  // Control and the Shift forms are true together, so callers can't treat them as exclusive and
  // the order of their checks matters.
  const SCase cases[] = {
    {0, true, false, false, false, false, true},
    {kControl, false, true, false, true, false, true},
    {kShift, false, false, true, false, true, false},
    {kShift | kControl, false, true, true, true, true, false},
  };
  for (SCase const& c : cases)
  {
    // The event carries no modifiers of its own; the predicates ask the backend at the time of the
    // call.
    backend.modifiers = c.modifiers;
    SCOPED_TRACE(c.modifiers);
    EXPECT_EQ(CKeyEvent(37, 256).IsLeft(), c.left);
    EXPECT_EQ(CKeyEvent(39, 256).IsRight(), c.left);
    EXPECT_EQ(CKeyEvent(37, 256).IsLeftAndControll(), c.leftControl);
    EXPECT_EQ(CKeyEvent(39, 256).IsRightAndControll(), c.leftControl);
    EXPECT_EQ(CKeyEvent(37, 256).IsLeftAndShift(), c.leftShift);
    EXPECT_EQ(CKeyEvent(39, 256).IsRightAndShift(), c.leftShift);
    EXPECT_EQ(CKeyEvent(45, 256).IsCopy(), c.copy);
    EXPECT_EQ(CKeyEvent(45, 256).IsPaste(), c.paste);
    EXPECT_EQ(CKeyEvent(46, 256).IsDelete(), c.del);
  }
}

TEST_F(KeyEvents, CharactersWithTheCodesOfEditingKeysAreNoEditingKeys)
{
  // With both modifiers held, a key-down of 37 or 45 would satisfy the Shift and Control
  // predicates, so only the character message can make them false.
  backend.modifiers = kShift | kControl;
  // As characters these codes are ordinary text: 37 is the percent sign, 39 the apostrophe and 46
  // the full stop. Taking them for editing keys would swallow typed input.
  for (int code : {35, 36, 37, 38, 39, 40, 45, 46, 16, 17, 19})
  {
    const CKeyEvent key(code, 258);
    EXPECT_FALSE(key.IsLeft() || key.IsRight() || key.IsUp() || key.IsDown() || key.IsHome() ||
                 key.IsEnd() || key.IsLeftAndControll() || key.IsRightAndControll() ||
                 key.IsLeftAndShift() || key.IsRightAndShift() || key.IsCopy() ||
                 key.IsPaste() || key.IsShift() || key.IsControl() || key.IsPause())
      << code;
    // Delete is refused while Shift is held, so the modifiers are dropped for this check;
    // otherwise it would pass for the wrong reason. They are put back for the next code.
    backend.modifiers = 0;
    EXPECT_FALSE(key.IsDelete()) << code;
    backend.modifiers = kShift | kControl;
  }
}

TEST_F(KeyEvents, SpecialKeys)
{
  struct SCase
  {
    int key;
    unsigned int message;
    uint32_t modifiers;
    bool special;
    char const* what;
  };
  // Tab is special both as key-down and as character, Escape only as key-down. The function keys
  // are tested at both ends, 112 and 135, and one step outside, 111 and 136. Insert counts only
  // with a modifier, when it means copy or paste, and Shift takes Delete out.
  const SCase cases[] = {
    {9, 256, 0, true, "Tab key-down"},
    {9, 258, 0, true, "Tab character"},
    {27, 256, 0, true, "Escape"},
    {27, 258, 0, false, "Escape's character"},
    {37, 256, 0, true, "left arrow"},
    {37, 256, kShift, true, "Shift+left"},
    {38, 256, 0, true, "up"},
    {40, 256, 0, true, "down"},
    {36, 256, 0, true, "Home"},
    {35, 256, 0, true, "End"},
    {33, 256, 0, true, "Page Up"},
    {34, 256, 0, true, "Page Down"},
    {112, 256, 0, true, "F1"},
    {135, 256, 0, true, "F24"},
    {136, 256, 0, false, "past F24"},
    {111, 256, 0, false, "below F1"},
    {16, 256, 0, true, "Shift"},
    {17, 256, 0, true, "Control"},
    {19, 256, 0, true, "Pause"},
    {46, 256, 0, true, "Delete"},
    {46, 256, kShift, false, "Shift+Delete"},
    {45, 256, 0, false, "plain Insert"},
    {45, 256, kControl, true, "Control+Insert"},
    {45, 256, kShift, true, "Shift+Insert"},
    {13, 256, 0, false, "Return key-down"},
    {8, 256, 0, false, "Backspace key-down"},
    {65, 256, 0, false, "a letter"},
    {37, 258, 0, false, "a character with the left arrow's code"},
    {0, 0, 0, false, "the empty event"},
  };
  for (SCase const& c : cases)
  {
    // Has to be set before the call, since the same key can be special or not by modifier alone,
    // as Insert and Delete show.
    backend.modifiers = c.modifiers;
    EXPECT_EQ(CInputEvent::IsSpecialKey(CKeyEvent(c.key, c.message)), c.special) << c.what;
  }
}

TEST_F(KeyEvents, InputEventsOfBothKinds)
{
  // A key event answers the mouse questions with null and 0, so callers may ask without looking at
  // the type first, but must check the pointer.
  const CInputEvent key(CKeyEvent(27, 256));
  EXPECT_EQ(key.GetType(), CInputEvent::KEY_EVENT);
  EXPECT_EQ(key.GetKeyEvent(), CKeyEvent(27, 256));
  EXPECT_EQ(key.GetMouse(), nullptr);
  EXPECT_EQ(key.GetMouseType(), 0);
  EXPECT_EQ(key.GetMouseButton(), 0);
  EXPECT_FALSE(key.IsTaken());

  CNullMouse device;
  CMouse* mouse = &device;
  // The event refers to the caller's device, which is declared earlier and so outlives it.
  CInputEvent wheel(mouse, CInputEvent::MOUSE_DOWN, CInputEvent::MOUSE_WHEEL);
  EXPECT_EQ(wheel.GetType(), CInputEvent::MOUSE_EVENT);
  EXPECT_TRUE(wheel.GetKeyEvent().IsEmpty());
  EXPECT_EQ(wheel.GetMouse(), mouse);
  // The literals pin the enumerators, MOUSE_DOWN at 3 and MOUSE_WHEEL at 4, so reordering them
  // fails here.
  EXPECT_EQ(wheel.GetMouseType(), 3);
  EXPECT_EQ(wheel.GetMouseButton(), 4);
  // Taking changes the event itself, which is why this one is not const.
  wheel.Take();
  EXPECT_TRUE(wheel.IsTaken());
}
