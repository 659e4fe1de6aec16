// The desktop keyboard's two flag tables, fed by messages and polled against the platform key
// state of a recording window backend, and the shortcut names.
#include "engine/frame/keyboard.h"

#include <gtest/gtest.h>

#include "engine/foundation/system.h"
#include "tests/platform/win32/fakewindowbackend.h"

namespace {

constexpr uint32_t kControl = 0x1000;
constexpr int kDesktopKeyA = 0;  // the desktop key code of the A key

class DesktopKeyBoard : public ::testing::Test
{
protected:
  CFakeWindowBackend backend;
  // Declared after the backend, so it is built once the backend exists and destroyed before it.
  CWindowsKeyBoard keyboard{nullptr};
};

}  // namespace

TEST_F(DesktopKeyBoard, KeyDownAndCharacterMessagesMarkTheirCodePressedAndHeld)
{
  // One key-down sets the code in both tables, held and pressed. Asking does not clear the mark:
  // the second pressed query still answers true.
  EXPECT_TRUE(keyboard.Refresh(256, 65, 0));
  EXPECT_TRUE(keyboard.IsKeyDown(65));
  EXPECT_TRUE(keyboard.IsKeyPressed(65));
  EXPECT_TRUE(keyboard.IsKeyPressed(65, false));
  EXPECT_TRUE(keyboard.Refresh(258, 97, 0));
  EXPECT_TRUE(keyboard.IsKeyPressed(97)) << "a character marks its character code";
  EXPECT_FALSE(keyboard.IsShiftDown());

  // Other messages also return true, so the result does not tell whether a key was marked.
  for (int message : {257, 512, 513, 0})
  {
    EXPECT_TRUE(keyboard.Refresh(message, 66, 0));
    EXPECT_FALSE(keyboard.IsKeyDown(66)) << message;
  }
  // The table ends at code 255; 256 and -1 lie just outside it on either side.
  EXPECT_TRUE(keyboard.Refresh(256, 256, 0));
  EXPECT_TRUE(keyboard.Refresh(256, -1, 0));
  EXPECT_FALSE(keyboard.IsKeyDown(256)) << "codes beyond the table are ignored";
  EXPECT_FALSE(keyboard.IsKeyPressed(1000));
}

TEST_F(DesktopKeyBoard, PollForgetsPressesAndKeepsOnlyKeysThePlatformStillHolds)
{
  keyboard.Refresh(256, 65, 0);  // A
  keyboard.Refresh(258, 97, 0);  // its character
  keyboard.Refresh(256, 17, 0);  // Control
  keyboard.Refresh(256, 27, 0);  // Escape
  // The platform is told desktop code 0 while the table holds 65, so the poll has to translate
  // between the two codes.
  backend.Hold(kDesktopKeyA);
  backend.modifiers = kControl;

  // Without arguments Refresh polls: it clears all presses and drops held codes that the platform
  // no longer confirms. Here A and Control survive, Escape and 97 do not.
  EXPECT_TRUE(keyboard.Refresh());
  EXPECT_FALSE(keyboard.IsKeyPressed(65));
  EXPECT_FALSE(keyboard.IsKeyPressed(17));
  EXPECT_TRUE(keyboard.IsKeyDown(65));
  EXPECT_TRUE(keyboard.IsControlDown()) << "Control stays held while the platform says so";
  EXPECT_FALSE(keyboard.IsKeyDown(27)) << "Escape was released";
  EXPECT_FALSE(keyboard.IsKeyDown(97)) << "code 97 is the keypad 1, not held";

  // Control is answered by the modifier state and A by its own key, so clearing the modifiers
  // releases Control alone.
  backend.modifiers = 0;
  keyboard.Refresh();
  EXPECT_FALSE(keyboard.IsControlDown());
  EXPECT_TRUE(keyboard.IsKeyDown(65));
  // A key the platform holds but no message announced is not made held by the poll.
  EXPECT_FALSE(keyboard.IsKeyDown(66));
  EXPECT_TRUE(keyboard.GetLastPressed().IsEmpty());
}

TEST_F(DesktopKeyBoard, ShiftIsCode16)
{
  keyboard.Refresh(256, 16, 0);
  EXPECT_TRUE(keyboard.IsShiftDown());
  EXPECT_FALSE(keyboard.IsControlDown());
}

TEST_F(DesktopKeyBoard, ShortcutNames)
{
  struct SCase
  {
    char const* name;
    CKeyEvent event;
  };
  // Names are case-sensitive, so "enter" is unknown and gives the empty event, as F9 and UP do. A
  // single character gives a character event with its own code; byte 0xE9 is read as a signed
  // char, 233 - 256 = -23.
  const SCase cases[] = {
    {"RIGHT", CKeyEvent(39, 256)},   {"LEFT", CKeyEvent(37, 256)},
    {"ESCAPE", CKeyEvent(27, 256)},  {"SPACE", CKeyEvent(32, 258)},
    {"ENTER", CKeyEvent(13, 258)},   {"PAGE_UP", CKeyEvent(33, 256)},
    {"PAGE_DOWN", CKeyEvent(34, 256)}, {"F1", CKeyEvent(112, 256)},
    {"F8", CKeyEvent(119, 256)},     {"F9", CKeyEvent()},
    {"enter", CKeyEvent()},          {"x", CKeyEvent(120, 258)},
    {"X", CKeyEvent(88, 258)},       {"\xE9", CKeyEvent(-23, 258)},
    {"", CKeyEvent()},               {"UP", CKeyEvent()},
  };
  for (SCase const& c : cases) EXPECT_EQ(keyboard.GetEventFromName(CString(c.name)), c.event) << c.name;
}

TEST(NullKeyBoard, AnswersFalseAndTheEmptyEvent)
{
  CNullSystem system;
  CKeyBoard* keyboard = system.CreateKeyBoard();
  // Stops the test on a null or foreign keyboard before the pointer is used below.
  ASSERT_NE(dynamic_cast<CNullKeyBoard*>(keyboard), nullptr);
  // False here, where the desktop keyboard returns true for the same message.
  EXPECT_FALSE(keyboard->Refresh(256, 65, 0));
  EXPECT_FALSE(keyboard->IsKeyDown(65));
  EXPECT_FALSE(keyboard->IsKeyPressed(65));
  EXPECT_TRUE(keyboard->GetEventFromName(CString("ENTER")).IsEmpty());
  // The caller owns the keyboard that CreateKeyBoard returned.
  delete keyboard;
}
