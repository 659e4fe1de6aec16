/*
 * Feeds mouse, wheel, key and text input straight into a CGameOpenGLView and compares the messages
 * it leaves in the game's queue with exact lists. CFakeHost stands between the view and the
 * system: it supplies the size, scale and keyboard state, and records cursor and full-screen
 * requests. Drain() takes the posted messages out in order, so a test reads the outcome of one
 * step before starting the next. The queue and gIsGameFrontmost are shared by the whole process,
 * so the fixture resets both around each test. The code page conversions are tested on their own,
 * without a view.
 */
#include "platform/shell/glview.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/shell/textconversion.h"
#include "platform/win32/messagequeue.h"

using namespace Halvik;
using Windows::MSG;

namespace {

// A host with a fixed 640 x 480 view. Cursor requests are kept as words in the order they arrive,
// so a test can check both which call was made and which came first.
class CFakeHost : public TViewHost {
 public:
  bool IsKeyWindow() const override { return key; }
  void ViewSize(float& w, float& h) const override {
    w = 640;
    h = 480;
  }
  void SetArrowCursor() override { cursors.push_back("arrow"); }
  void SetDesktopCursor(HDesktopCursor) override { cursors.push_back("device"); }
  void ShowSystemCursor(bool show) override { cursors.push_back(show ? "show" : "hide"); }
  void ToggleFullscreen() override { ++toggles; }
  // Changes the point in place. With the default scale of 1 view points and back buffer pixels are
  // the same, so most expected positions can be read directly from the input.
  void ToBackBuffer(float& x, float& y) const override {
    x *= scale;
    y *= scale;
  }

  float scale = 1;
  bool key = true;
  int toggles = 0;
  std::vector<std::string> cursors;
};

struct SMessage {
  unsigned message;
  uint32_t wParam;
  int32_t lParam;
  bool operator==(const SMessage&) const = default;
};
// Lets GoogleTest print a readable list when a comparison fails. It is found through SMessage's
// namespace, so it must stay beside the type. The stream goes back to decimal at the end, or later
// numbers in the same output would appear in hexadecimal.
std::ostream& operator<<(std::ostream& out, const SMessage& m) {
  return out << "{" << m.message << ", 0x" << std::hex << m.wParam << ", 0x" << m.lParam << std::dec << "}";
}

// Removes messages until the queue is empty, without filtering by window or message number. Each
// one must be addressed to the game's pseudo handle. The parameters are narrowed to 32 bits so
// that they compare with the tables' literals.
std::vector<SMessage> Drain() {
  std::vector<SMessage> out;
  MSG msg;
  while (Windows::PeekMessageA(&msg, nullptr, 0, 0, Windows::PM_REMOVE)) {
    EXPECT_EQ(msg.hwnd, Windows::GameWindowPseudoHandle());
    out.push_back({msg.message, static_cast<uint32_t>(msg.wParam), static_cast<int32_t>(msg.lParam)});
  }
  return out;
}

class ViewInput : public ::testing::Test {
 protected:
  void SetUp() override {
    // Messages left by an earlier test would otherwise head this test's first list.
    Drain();
    gIsGameFrontmost = true;
  }
  void TearDown() override { gIsGameFrontmost = false; }
  // The view is built from a reference to the host, so the host must be declared first: members
  // are constructed in order of declaration and destroyed in reverse.
  CFakeHost host;
  CGameOpenGLView view{host};
};

}  // namespace

// The point is cut to whole numbers and packed with y in the upper half: 10.7 and 20.2 become 10
// and 20, so 0x0014000A. A press or release sends a move (512) and then its own message. The move
// already carries the new button state, 1 on the press and 0 on the release.
TEST_F(ViewInput, ClickPostsAMoveWithThePreviousButtonsThenTheButton) {
  view.MouseDown(10.7f, 20.2f, 1, false);
  view.MouseUp(10.7f, 20.2f);
  EXPECT_EQ(Drain(), (std::vector<SMessage>{{512, 1, 0x0014000A}, {513, 1, 0x0014000A},
                                            {512, 0, 0x0014000A}, {514, 0, 0x0014000A}}));
  // The second click of a double click.
  view.MouseDown(10, 20, 2, false);
  // The third argument is the click count; 2 turns the press from 513 into 515. Element 0 is the
  // move that comes before it.
  EXPECT_EQ(Drain()[1], (SMessage{515, 1, 0x0014000A}));
}

// MouseUp() is not told about Control, so the view has to remember that the press counted as the
// right button. The release then gives 517, and the next move carries no button. A second click
// with Control gives 518 in place of 516.
TEST_F(ViewInput, ControlClickIsTheRightButtonPressAndRelease) {
  view.MouseDown(1, 2, 1, true);
  view.MouseUp(1, 2);
  view.MouseMoved(3, 4);
  EXPECT_EQ(Drain(), (std::vector<SMessage>{{512, 2, 0x00020001}, {516, 2, 0x00020001},
                                            {512, 0, 0x00020001}, {517, 0, 0x00020001},
                                            {512, 0, 0x00040003}}));
  view.MouseDown(1, 2, 2, true);
  EXPECT_EQ(Drain()[1].message, 518u);
}

// Unlike the left button, these presses and releases send no move first. The wheel value is
// multiplied by 20, cut towards zero and put in the upper half of wParam: -1.5 gives -30, or
// 0xFFE2; 0.04 gives 0.8 and so 0, still posted; 1.0 gives 20, or 0x14.
TEST_F(ViewInput, OtherButtonsAndTheWheel) {
  view.RightMouseDown(5, 6);
  view.MouseMoved(5, 6);
  view.RightMouseUp(5, 6);
  view.OtherMouseDown(5, 6);
  view.MouseMoved(5, 6);
  view.OtherMouseUp(5, 6);
  view.ScrollWheel(-1.5f);
  view.ScrollWheel(0.04f);
  view.ScrollWheel(1.0f);
  EXPECT_EQ(Drain(), (std::vector<SMessage>{{516, 2, 0x60005}, {512, 2, 0x60005}, {517, 0, 0x60005},
                                            {519, 16, 0x60005}, {512, 16, 0x60005}, {520, 0, 0x60005},
                                            {522, 0xFFE20000u, 0}, {522, 0, 0}, {522, 0x140000, 0}}));
}

// A move is posted in all five cases. When the mouse is not the game's, the position is replaced
// by the view's centre: 320 is 0x140 and 240 is 0xF0, giving 0x00F00140. The owned case keeps 100,
// 50 as 0x00320064.
TEST_F(ViewInput, TheMouseIsTheGamesOnlyInFrontInsideAndWithTheKeyboard) {
  struct {
    const char* rule;
    bool frontmost, key;
    float x, y;
    int32_t lParam;
    bool owned;
  } cases[] = {{"inside", true, true, 100, 50, 0x00320064, true},
               {"outside", true, true, 700, 50, 0x00F00140, false},
               {"negative", true, true, -3, 50, 0x00F00140, false},
               {"another program in front", false, true, 100, 50, 0x00F00140, false},
               {"window without the keyboard", true, false, 100, 50, 0x00F00140, false}};
  for (const auto& c : cases) {
    gIsGameFrontmost = c.frontmost;
    host.key = c.key;
    host.cursors.clear();
    view.MouseMoved(c.x, c.y);
    EXPECT_EQ(Drain(), (std::vector<SMessage>{{512, 0, c.lParam}})) << c.rule;
    EXPECT_EQ(view.OwnMouse(), c.owned) << c.rule;
    if (!c.owned) {
      EXPECT_EQ(host.cursors.front(), "arrow") << c.rule;
    }
  }
}

// Two separate flags decide whether the system cursor shows, and either one is enough to keep it.
// Clearing the first leaves the device's cursor, clearing the second as well hides it, and setting
// the first again shows it while the second is still off.
TEST_F(ViewInput, SystemCursorFollowsBothWishes) {
  int device = 0;
  // The address of a local serves as a cursor handle; the fake host ignores its value.
  view.SetCursor(&device);
  view.MouseMoved(10, 10);
  host.cursors.clear();
  view.SetCursorVisible(false);
  EXPECT_EQ(host.cursors, (std::vector<std::string>{"device"})) << "the device still wants it";
  host.cursors.clear();
  view.SetCursorVisibleDX(false);
  EXPECT_EQ(host.cursors, (std::vector<std::string>{"hide"}));
  host.cursors.clear();
  view.SetCursorVisible(true);
  EXPECT_EQ(host.cursors, (std::vector<std::string>{"show"}));
  Drain();
}

TEST_F(ViewInput, PointPacking) {
  // A negative x becomes 0, leaving y = 3 in the upper half. Without that, the sign bits of x
  // would overwrite y.
  EXPECT_EQ(CGameOpenGLView::PackPoint(-5, 3), 0x00030000);
  // 70000 is 0x11170, so its top bit runs into the half that holds y. A value too large for 32
  // bits, such as 1e10, gives -1.
  EXPECT_EQ(CGameOpenGLView::PackPoint(70000, 0), 70000) << "x is not masked to 16 bits";
  EXPECT_EQ(CGameOpenGLView::PackPoint(1e10f, 0), -1);
}

// The rows run in order on one view and share its modifier state, so they cannot be reordered
// freely. After "Shift alone" has posted 16, the next row with Shift held does not post it again.
// A key-down posts the character (258) if there is one, then newly pressed modifiers, then the key
// (256); a release posts 257 without a character. Keypad digits are 96 plus the digit, so 5 is
// 101, while function and navigation keys post no character.
TEST_F(ViewInput, KeysPostCharacterModifiersThenKey) {
  const uint32_t shift = kShiftKeyMask, pad = kNumericPadKeyMask;
  struct {
    const char* rule;
    uint32_t k, c, flags;
    bool down;
    std::vector<SMessage> expected;
  } cases[] = {
      {"Shift alone", 0, 0, shift, true, {{256, 16, 0}}},
      {"a with Shift held", 'a', 'A', shift, true, {{258, 'A', 0}, {256, 'A', 0}}},
      {"a released", 'a', 'a', shift, false, {{257, 'A', 0}}},
      {"Shift released", 0, 0, 0, true, {{257, 16, 0}}},
      {"keypad 5 types '5'", '5', '5', pad, true, {{258, '5', 0}, {256, 101, 0}}},
      {"keypad minus is not Insert", '-', '-', pad, true, {{258, '-', 0}, {256, 109, 0}}},
      {"keypad plus", '+', '+', pad, true, {{258, '+', 0}, {256, 107, 0}}},
      {"keypad point", '.', '.', pad, true, {{258, '.', 0}, {256, 110, 0}}},
      {"F13 has no key", kF1FunctionKey + 12, kF1FunctionKey + 12, 0, true, {}},
      {"Page Down", kPageDownFunctionKey, kPageDownFunctionKey, 0, true, {{256, 34, 0}}},
      {"F1", kF1FunctionKey, kF1FunctionKey, 0, true, {{256, 112, 0}}},
      {"Backspace", 127, 127, 0, true, {{258, 8, 0}, {256, 8, 0}}},
      {"Return", 13, 13, 0, true, {{258, 13, 0}, {256, 13, 0}}},
      {"Help is Insert", kHelpFunctionKey, kHelpFunctionKey, 0, true, {{256, 45, 0}}},
      {"semicolon is its OEM key", ';', ';', 0, true, {{258, ';', 0}, {256, 186, 0}}},
      // Punctuation's key-downs name the key that types it, never the navigation key whose
      // code equals the character.
      {"point is not Delete", '.', '.', 0, true, {{258, '.', 0}, {256, 190, 0}}},
      {"minus is not Insert", '-', '-', 0, true, {{258, '-', 0}, {256, 189, 0}}},
      {"grave is not keypad 0", '`', '`', 0, true, {{258, '`', 0}, {256, 192, 0}}},
      {"brace is not F12", '{', '{', 0, true, {{258, '{', 0}, {256, 219, 0}}},
      {"Shift held", 0, 0, shift, true, {{256, 16, 0}}},
      {"dollar is not Home", '$', '$', shift, true, {{258, '$', 0}, {256, '4', 0}}},
      {"hash is not End", '#', '#', shift, true, {{258, '#', 0}, {256, '3', 0}}},
      {"percent is not left", '%', '%', shift, true, {{258, '%', 0}, {256, '5', 0}}},
      {"its key ignoring Shift", '4', '$', shift, true, {{258, '$', 0}, {256, '4', 0}}},
      {"Shift let go", 0, 0, 0, true, {{257, 16, 0}}},
      {"Control and Alt together", 'x', 'x', kControlKeyMask | kAlternateKeyMask, true,
       {{258, 'x', 0}, {256, 17, 0}, {256, 18, 0}, {256, 'X', 0}}},
  };
  for (const auto& c : cases) {
    // A row with no key code is a change of modifiers alone.
    if (c.k == 0) view.FlagsChanged(c.flags);
    else view.HandleKey(c.k, c.c, c.down, c.flags);
    EXPECT_EQ(Drain(), c.expected) << c.rule;
  }
}

// Three key-downs without a release are what a held key's repeat looks like, and they toggle once.
// The release makes the shortcut ready again. None of these events, releases included, may reach
// the game's queue.
TEST_F(ViewInput, SuperFTogglesOncePerPress) {
  for (int repeat = 0; repeat < 3; ++repeat) view.HandleKey('f', 'f', true, kCommandKeyMask);
  EXPECT_EQ(host.toggles, 1);
  view.HandleKey('f', 'f', false, kCommandKeyMask);
  view.HandleKey('f', 'f', true, kCommandKeyMask);
  EXPECT_EQ(host.toggles, 2);
  EXPECT_TRUE(Drain().empty());
}

TEST(TextConversion, CodePage1252AndUtf8) {
  EXPECT_EQ(Cp1252ToUtf8("Caf\xE9 \x80"), "Caf\xC3\xA9 \xE2\x82\xAC");
  // Zero is the answer for a character the code page lacks, for empty text and for a sequence that
  // breaks off, as the lone 0xC3 does.
  struct {
    const char* utf8;
    uint8_t byte;
  } cases[] = {{"a", 'a'}, {"\xC3\xA9", 0xE9}, {"\xE2\x82\xAC", 0x80}, {"\xE2\x84\xA2", 0x99},
               {"\xE4\xB8\xAD", 0}, {"", 0}, {"\xC3", 0}};
  for (const auto& c : cases) EXPECT_EQ(Utf8FirstCharToCp1252(c.utf8), c.byte) << c.utf8;
  // Whole texts: what the code page lacks (a CJK character, an emoji) and stray bytes drop out.
  struct {
    const char* utf8;
    std::string cp1252;
  } texts[] = {{"h\xC3\xA9llo w\xC3\xB6rld", "h\xE9llo w\xF6rld"},
               {"a\xE4\xB8\xAD\xF0\x9F\x98\x80" "b", "ab"},
               {"\xC3" "x\x80y", "xy"},
               {"", ""}};
  // After a bad byte, reading resumes at the very next one: a 0xC3 without its second byte is
  // dropped but the x behind it is kept. The literals are split because a hexadecimal escape would
  // otherwise take in a following b as another digit.
  for (const auto& t : texts) EXPECT_EQ(Utf8ToCp1252(t.utf8), t.cp1252) << t.utf8;
}

TEST_F(ViewInput, TypedTextPostsOneCharacterEach) {
  // The byte 0xE9 must arrive as 0xE9; widened as a signed char it would become 0xFFFFFFE9. Typed
  // text posts characters without key-downs.
  view.TypeText("\xE9" "a");
  EXPECT_EQ(Drain(), (std::vector<SMessage>{{258, 0xE9, 0}, {258, 'a', 0}}));
}

TEST_F(ViewInput, PointsAreSentInTheBackBuffersPixels) {
  // A 640 x 480 view over a back buffer twice its size: every point doubles, and a pointer
  // outside the view is reported at the back buffer's centre.
  host.scale = 2;
  view.MouseDown(10, 20, 1, false);
  view.MouseUp(10, 20);
  view.RightMouseDown(5, 6);
  // An x of -1 is outside the view, so the centre 320, 240 is used and doubled to 640, 480. The
  // right button is still down, and the move keeps saying so.
  view.MouseMoved(-1, 6);
  EXPECT_EQ(Drain(), (std::vector<SMessage>{{512, 1, 0x00280014}, {513, 1, 0x00280014}, {512, 0, 0x00280014},
                                            {514, 0, 0x00280014}, {516, 2, 0x000C000A},
                                            {512, 2, int32_t(640 | 480 << 16)}}));
}
