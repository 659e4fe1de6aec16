// The desktop mouse over a recording window backend: polls against the platform pointer,
// button and wheel messages, observers, sensitivities and the cursor table.
#include "engine/frame/mouse.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/foundation/log.h"
#include "engine/foundation/system.h"
#include "platform/win32/cursor.h"
#include "platform/win32/window.h"
#include "tests/platform/win32/fakewindowbackend.h"

namespace {

// Keeps each log line as the category number, a space and the text, and drops the other two
// arguments, so a test can compare a message with one string such as "3 Error loading cursor:
// ...".
class CRecordingLogger : public CLogger
{
public:
  void Log(int category, CString const&, int, CString const& text) override
  {
    lines.push_back(std::to_string(category) + " " + text.GetStdString());
  }
  std::vector<std::string> lines;
};

// Every notification of the five observables, as text.
class CObserverLog : public CMouseButtonPressedObserver,
                     public CMouseButtonReleasedObserver,
                     public CMouseDoubleClickObserver,
                     public CMouseMovedObserver,
                     public CMouseWheelObserver
{
public:
  // Reads three entries, so p must point to at least three points. A left press at (10,20) comes
  // out as "(10,20)(-1,-1)(-1,-1)": slots for left, right and middle, with (-1,-1) for a button
  // that did not act.
  static std::string Points(CPoint<int>* p)
  {
    std::string text;
    for (int i = 0; i < 3; ++i)
      text += "(" + std::to_string(p[i].x) + "," + std::to_string(p[i].y) + ")";
    return text;
  }
  void OnMouseButtonPressed(CPoint<int>* p) override { seen.push_back("pressed " + Points(p)); }
  void OnMouseButtonReleased(CPoint<int>* p) override { seen.push_back("released " + Points(p)); }
  void OnMouseDoubleClick(CPoint<int>* p) override { seen.push_back("double " + Points(p)); }
  void OnMouseMoved(CPoint<int> p) override
  {
    seen.push_back("moved (" + std::to_string(p.x) + "," + std::to_string(p.y) + ")");
  }
  void OnMouseWheel(int steps) override { seen.push_back("wheel " + std::to_string(steps)); }
  std::vector<std::string> seen;
};

// An 8 x 8 static cursor file in 24-bit colour.
std::vector<uint8_t> CursorFile()
{
  std::vector<uint8_t> b;
  auto u16 = [&b](uint32_t v) { b.push_back(uint8_t(v)); b.push_back(uint8_t(v >> 8)); };
  auto u32 = [&b](uint32_t v) { for (int i = 0; i < 4; ++i) b.push_back(uint8_t(v >> (8 * i))); };
  const int n = 8;
  // A colour row takes 8 * 3 = 24 bytes, already a multiple of four. A mask row needs one byte for
  // 8 pixels but is padded to four, which gives n * 4 = 32 bytes in all.
  const uint32_t colourBytes = n * n * 3, maskBytes = n * 4;
  // The directory header: a reserved zero, type 2 for a cursor (1 would be an icon) and one image.
  u16(0); u16(2); u16(1);
  b.push_back(n); b.push_back(n); b.push_back(0); b.push_back(0);
  u16(1); u16(1);
  // The size of the image data: 40 header bytes + 192 colour bytes + 32 mask bytes = 264. It has
  // to agree with what is pushed below.
  u32(40 + colourBytes + maskBytes);
  // The image starts right after the 6-byte header and the single 16-byte entry, so at offset 22.
  u32(22);
  // The bitmap header gives twice the height, 16 for 8 rows, because the colour rows and the mask
  // rows are stacked in one image.
  u32(40); u32(n); u32(2 * n); u16(1); u16(24); u32(0); u32(0); u32(0); u32(0); u32(0); u32(0);
  for (uint32_t i = 0; i < colourBytes; ++i) b.push_back(0x40);
  for (uint32_t i = 0; i < maskBytes; ++i) b.push_back(0);
  return b;
}

// Each test gets a new fake backend, one window in it and a mouse limited to 1024 x 768. The mouse
// is built as a member, before SetUp creates the window, and is given a null window.
class DesktopMouse : public ::testing::Test
{
protected:
  void SetUp() override
  {
    hwnd = Windows::CreateWindowExA(0, "t", "t", 0, 0, 0, 640, 480, nullptr, nullptr, nullptr,
                                    nullptr);
    // PointerAt writes through lastWindow, so a test must not go on without it.
    ASSERT_NE(backend.lastWindow, nullptr);
    logger = new CRecordingLogger;
    CLogger::SetInstance(logger);
  }
  void TearDown() override
  {
    Windows::DestroyWindow(hwnd);
    CLogger::SetInstance(nullptr);
    // The folder name stays empty in tests that write no cursor file, and then there is nothing to
    // remove.
    if (!folder.empty()) std::system(("rm -rf '" + folder + "'").c_str());
  }
  // Moves the platform's pointer without telling the mouse. The mouse learns of it at its next
  // Refresh() poll.
  void PointerAt(int x, int y)
  {
    backend.lastWindow->mouseX = x;
    backend.lastWindow->mouseY = y;
  }
  // Puts the delta in the upper 16 bits, where the wheel message carries it. The shift is done
  // unsigned because the delta may be negative: -120 becomes 0xFF880000.
  static int WheelParam(int delta) { return static_cast<int>(static_cast<uint32_t>(delta) << 16); }
  std::string WriteCursor(char const* name)
  {
    // The first call makes the folder and later calls reuse it, so a test that builds other paths
    // from folder must call WriteCursor first.
    if (folder.empty())
    {
      char pattern[] = "/tmp/mousetestXXXXXX";
      folder = mkdtemp(pattern);
    }
    const std::string path = folder + "/" + name;
    const std::vector<uint8_t> bytes = CursorFile();
    std::FILE* file = std::fopen(path.c_str(), "wb");
    std::fwrite(bytes.data(), 1, bytes.size(), file);
    std::fclose(file);
    return path;
  }

  // Declared before the mouse, so it is built earlier and destroyed later than the mouse.
  CFakeWindowBackend backend;
  Windows::HWND hwnd = nullptr;
  CRecordingLogger* logger = nullptr;
  std::string folder;
  CWindowsMouse mouse{nullptr, false, 0, 0, 1024, 768};
};

}  // namespace

TEST_F(DesktopMouse, StartsAsConstructed)
{
  // The third and fourth arguments are the starting position, the last two the limits it is
  // clamped to.
  CWindowsMouse placed(nullptr, true, 7, 9, 100, 50);
  EXPECT_EQ(placed.GetTrackedPos(), CPoint<int>(7, 9));
  EXPECT_TRUE(placed.IsFullScreen());
  // The starting value 5 lies outside the range 1 to 4 that SetSensitivity accepts, so once it has
  // been changed the setter cannot bring it back.
  EXPECT_EQ(placed.GetSensitivity(), 5);
  EXPECT_EQ(placed.GetCursor(), CMouse::CURSOR_NORMAL);
  EXPECT_FALSE(placed.IsPressedLeft() || placed.IsPressedRight() || placed.IsPressedMiddle());
  EXPECT_FALSE(placed.KeyInput());
  EXPECT_EQ(placed.GetRelMouseWheel(), 0);
  EXPECT_EQ(placed.GetAbsMouseWheel(), 0);
}

TEST_F(DesktopMouse, PollFindsMovementFromThePlatformPointerAndClampsTheTrackedPosition)
{
  CObserverLog log;
  // CObserverLog has five observer bases, and the cast chooses which of the Attach overloads is
  // meant. Attached for movement alone, the log stays free of button and wheel entries.
  mouse.Attach(static_cast<CMouseMovedObserver*>(&log));
  PointerAt(-5, 20);
  EXPECT_TRUE(mouse.Refresh());
  // The relative movement is the pointer minus the tracked position before clamping: (-5,20) -
  // (0,0). The sum is then clamped, which turns x = -5 into 0.
  EXPECT_EQ(mouse.GetRelPos(), CPoint<int>(-5, 20));
  EXPECT_EQ(mouse.GetTrackedPos(), CPoint<int>(0, 20));
  // The pointer stays outside: every poll measures from the clamped position again.
  EXPECT_TRUE(mouse.Refresh());
  EXPECT_EQ(mouse.GetRelPos(), CPoint<int>(-5, 0));
  EXPECT_EQ(mouse.GetTrackedPos(), CPoint<int>(0, 20));
  // Observers are given the pointer's own position, neither the relative movement nor the clamped
  // one. The second entry would otherwise read (-5,0) or (0,20).
  EXPECT_EQ(log.seen, (std::vector<std::string>{"moved (-5,20)", "moved (-5,20)"}));

  PointerAt(2000, 900);
  EXPECT_TRUE(mouse.Refresh());
  // Both limits are inclusive: the tracked position may be exactly 1024 and 768.
  EXPECT_EQ(mouse.GetTrackedPos(), CPoint<int>(1024, 768));
  EXPECT_EQ(mouse.GetAbsPos(), CPoint<int>(2000, 900)) << "the pointer as the platform has it";
  // Put the pointer where the tracked position was clamped, so that the difference is zero and the
  // poll reports no movement.
  PointerAt(1024, 768);
  EXPECT_FALSE(mouse.Refresh()) << "no movement, no notification";
  EXPECT_EQ(mouse.GetRelPos(), CPoint<int>(0, 0));
  // Two polls at (-5,20) and one at (2000,900). The poll without movement added nothing.
  EXPECT_EQ(log.seen.size(), 3u);
  mouse.Detach(static_cast<CMouseMovedObserver*>(&log));
}

TEST_F(DesktopMouse, ButtonMessagesSetButtonsAndTellTheObserversWhichButtonActed)
{
  CObserverLog log;
  mouse.Attach(static_cast<CMouseButtonPressedObserver*>(&log));
  mouse.Attach(static_cast<CMouseButtonReleasedObserver*>(&log));
  mouse.Attach(static_cast<CMouseDoubleClickObserver*>(&log));
  // The position as a button message packs it: x in the lower 16 bits, y in the upper 16.
  const int at = 10 | (20 << 16);
  // A message with the button state expected after it and the notification it must cause. The
  // steps run in order on one mouse, so each state builds on the step before.
  struct SStep
  {
    int message;
    bool left, right, middle;
    char const* seen;
  };
  // The three buttons go down one after another, are double clicked while held and are then
  // released. A double click leaves the state as it was, and a release clears its own button while
  // the others stay down.
  const SStep steps[] = {
    {513, true, false, false, "pressed (10,20)(-1,-1)(-1,-1)"},
    {516, true, true, false, "pressed (-1,-1)(10,20)(-1,-1)"},
    {519, true, true, true, "pressed (-1,-1)(-1,-1)(10,20)"},
    {515, true, true, true, "double (10,20)(-1,-1)(-1,-1)"},
    {518, true, true, true, "double (-1,-1)(10,20)(-1,-1)"},
    {521, true, true, true, "double (-1,-1)(-1,-1)(10,20)"},
    {514, false, true, true, "released (10,20)(-1,-1)(-1,-1)"},
    {517, false, false, true, "released (-1,-1)(10,20)(-1,-1)"},
    {520, false, false, false, "released (-1,-1)(-1,-1)(10,20)"},
  };
  for (SStep const& step : steps)
  {
    // Emptied before each step, so the comparison below also fails if a message notifies twice or
    // reaches a second kind of observer.
    log.seen.clear();
    EXPECT_TRUE(mouse.Refresh(step.message, 0, at)) << step.message;
    EXPECT_EQ(mouse.IsPressedLeft(), step.left) << step.message;
    EXPECT_EQ(mouse.IsPressedRight(), step.right) << step.message;
    EXPECT_EQ(mouse.IsPressedMiddle(), step.middle) << step.message;
    EXPECT_EQ(log.seen, std::vector<std::string>{step.seen}) << step.message;
    EXPECT_TRUE(mouse.KeyInput());
  }
  // KeyInput tells whether a button or wheel message came since the last poll. Messages set it and
  // Refresh() without arguments resets it.
  mouse.Refresh();
  EXPECT_FALSE(mouse.KeyInput()) << "the poll clears the flag";

  // Coordinates are unsigned 16-bit halves.
  log.seen.clear();
  // The upper half 0xFFFF must give y = 65535. Read as signed it would be -1, the value that marks
  // a button that did not act.
  mouse.Refresh(513, 0, static_cast<int>(0xFFFF0001u));
  EXPECT_EQ(log.seen, std::vector<std::string>{"pressed (1,65535)(-1,-1)(-1,-1)"});
}

TEST_F(DesktopMouse, WindowFrameAndOtherMessagesChangeNothing)
{
  // One mouse takes all of these in turn, so a change left behind by one message would also show
  // in the checks after the next.
  for (int message : {161, 162, 164, 167, 169, 512, 257, 0})
  {
    EXPECT_FALSE(mouse.Refresh(message, 0, 0)) << message;
    EXPECT_FALSE(mouse.IsPressedLeft()) << message;
    EXPECT_FALSE(mouse.KeyInput()) << message;
  }
}

TEST_F(DesktopMouse, WheelStepsRoundUpInMagnitudeWithTheSinglePrecisionTenth)
{
  struct SCase
  {
    int delta, steps;
  };
  // The float nearest to 0.1 is slightly larger than a tenth, so 10 times it lies just above 1 and
  // rounds up to 2, and 120 gives 13 instead of 12. The product must be kept in more than single
  // precision: rounded to a float it would be exactly 12. Negative deltas round away from zero:
  // -32768 gives -3276.8 and so -3277.
  for (SCase c : {SCase{120, 13}, SCase{-120, -13}, SCase{20, 3}, SCase{2, 1}, SCase{-1, -1},
                  SCase{0, 0}, SCase{-32768, -3277}, SCase{10, 2}})
    EXPECT_EQ(CWindowsMouse::WheelSteps(c.delta), c.steps) << c.delta;
}

TEST_F(DesktopMouse, WheelStepsLastThroughOnePollAndAddUp)
{
  CObserverLog log;
  mouse.Attach(static_cast<CMouseWheelObserver*>(&log));
  // A delta of -120 makes -13 steps, by the rounding checked in the test above.
  EXPECT_TRUE(mouse.Refresh(522, WheelParam(-120), 0));
  EXPECT_TRUE(mouse.KeyInput());
  EXPECT_EQ(mouse.GetRelMouseWheel(), -13);
  mouse.Refresh();
  // The steps outlive the poll that follows the message, so code that runs after that poll can
  // still read them.
  EXPECT_EQ(mouse.GetRelMouseWheel(), -13) << "the first poll keeps the steps";
  mouse.Refresh();
  EXPECT_EQ(mouse.GetRelMouseWheel(), 0) << "the second clears them";
  mouse.Refresh(522, WheelParam(20), 0);
  // The absolute count is a running sum that polls do not clear: -13 + 3 = -10.
  EXPECT_EQ(mouse.GetAbsMouseWheel(), -10);
  // The wheel sensitivity is a factor applied when the counts are read, so it also changes steps
  // already taken: -10 * 3 = -30 and 3 * 3 = 9.
  mouse.SetWheelSensitivity(3);
  EXPECT_EQ(mouse.GetAbsMouseWheel(), -30);
  EXPECT_EQ(mouse.GetRelMouseWheel(), 9);
  EXPECT_FALSE(mouse.IsPressedLeft() || mouse.IsPressedRight() || mouse.IsPressedMiddle());
  EXPECT_EQ(log.seen, (std::vector<std::string>{"wheel -13", "wheel 3"}));
}

TEST_F(DesktopMouse, SensitivityTakesOnlyOneToFour)
{
  mouse.SetSensitivity(3);
  // A value out of range is dropped, not clamped: 5 and 100 do not become 4, and 0 and -1 do not
  // become 1.
  for (int ignored : {5, 0, -1, 100}) mouse.SetSensitivity(ignored);
  EXPECT_EQ(mouse.GetSensitivity(), 3);
  mouse.SetSensitivity(1);
  EXPECT_EQ(mouse.GetSensitivity(), 1);
}

TEST_F(DesktopMouse, SetAbsolutePositionClampsToTheConstraint)
{
  // The constraint is the largest allowed position, with zero as the lower limit. Each axis is
  // clamped by itself: -4 becomes 0 and 250 becomes 200.
  mouse.SetConstraint(CPoint<int>(300, 200));
  mouse.SetAbsolutePosition(CPoint<int>(-4, 250));
  EXPECT_EQ(mouse.GetTrackedPos(), CPoint<int>(0, 200));
  mouse.SetAbsolutePosition(CPoint<int>(12, 13));
  EXPECT_EQ(mouse.GetTrackedPos(), CPoint<int>(12, 13));
}

TEST_F(DesktopMouse, CursorsLoadByIndexAndABadFileGivesTheDefaultArrow)
{
  // The place in this list is the cursor's index in the table, so an entry that cannot be loaded
  // still takes up its slot and the cursors after it do not move up.
  CArray<CString> files;
  files.Add(CString(WriteCursor("normal.cur").c_str()));
  files.Add(CString((folder + "/missing.ani").c_str()));
  // An empty name also ends in the default arrow but logs nothing, which is why a single line is
  // expected below.
  files.Add(CString());
  files.Add(CString(WriteCursor("cant_move.cur").c_str()));
  mouse.LoadCursors(files);
  EXPECT_NE(mouse.GetCursorHandle(0), nullptr);
  EXPECT_EQ(mouse.GetCursorHandle(1), nullptr) << "the default arrow is null here";
  EXPECT_EQ(mouse.GetCursorHandle(2), nullptr);
  EXPECT_NE(mouse.GetCursorHandle(3), nullptr);
  // Both files hold the same bytes, yet each load gives a handle of its own.
  EXPECT_NE(mouse.GetCursorHandle(3), mouse.GetCursorHandle(0));
  for (int i = 4; i < CMouse::MAX_CURSORS; ++i) EXPECT_EQ(mouse.GetCursorHandle(i), nullptr);
  ASSERT_EQ(logger->lines.size(), 1u);
  // The message goes out under category 3, and its line break is part of the text.
  EXPECT_EQ(logger->lines[0], "3 Error loading cursor: " + folder + "/missing.ani\n");
}

TEST_F(DesktopMouse, TheArrowIsAppliedOnEveryCallOtherCursorsOnlyWhenTheyChange)
{
  CArray<CString> files;
  files.Add(CString(WriteCursor("normal.cur").c_str()));
  files.Add(CString(WriteCursor("busy.cur").c_str()));
  files.Add(CString(WriteCursor("cant_move.cur").c_str()));
  mouse.LoadCursors(files);
  Windows::HCURSOR other = mouse.GetCursorHandle(1);
  // Reads the global that holds the cursor now shown on the platform side, which can differ from
  // what mouse.GetCursor() remembers.
  auto shown = [] { return reinterpret_cast<Windows::HCURSOR>(Halvik::gCurrentQLDXCursor); };

  mouse.SetCursor(CMouse::CURSOR_CANT_MOVE);
  EXPECT_EQ(shown(), mouse.GetCursorHandle(2));
  EXPECT_EQ(mouse.GetCursor(), CMouse::CURSOR_CANT_MOVE);
  // Showing a different cursor behind the mouse's back reveals whether the next SetCursor call
  // reaches the platform or stops at the remembered value.
  Windows::SetCursor(other);  // something else shows a cursor meanwhile
  mouse.SetCursor(CMouse::CURSOR_CANT_MOVE);
  EXPECT_EQ(shown(), other) << "asking again for cursor 2 shows nothing";

  mouse.SetCursor(CMouse::CURSOR_NORMAL);
  EXPECT_EQ(shown(), mouse.GetCursorHandle(0));
  // The same interference as above, now with the arrow: here the repeated request must get through
  // and replace the foreign cursor.
  Windows::SetCursor(other);
  mouse.SetCursor(CMouse::CURSOR_NORMAL);
  EXPECT_EQ(shown(), mouse.GetCursorHandle(0)) << "cursor 0 is shown again";

  // One value beyond the table and one before it. The remembered cursor must stay as it was, since
  // the value serves as an index.
  mouse.SetCursor(static_cast<CMouse::MOUSE_CURSOR>(16));
  mouse.SetCursor(static_cast<CMouse::MOUSE_CURSOR>(-1));
  EXPECT_EQ(mouse.GetCursor(), CMouse::CURSOR_NORMAL) << "values outside the table are ignored";
  // The shown cursor is a global that outlives this test, so it is reset before the next one.
  Windows::SetCursor(nullptr);
}

TEST(NullMouse, AnswersZeroWhateverItIsTold)
{
  CNullMouse mouse;
  mouse.SetAbsolutePosition(CPoint<int>(5, 6));
  EXPECT_EQ(mouse.GetAbsPos(), CPoint<int>(0, 0));
  // The message that presses the left button on the desktop mouse changes nothing here and reports
  // that nothing happened.
  EXPECT_FALSE(mouse.Refresh(513, 0, 0));
  EXPECT_FALSE(mouse.IsPressedLeft());
  EXPECT_FALSE(mouse.Refresh());
  EXPECT_EQ(mouse.GetAbsMouseWheel(), 0);
  EXPECT_FALSE(mouse.KeyInput());
}

TEST(NullMouse, TheNullSystemHandsOutNullMice)
{
  CNullSystem system;
  // The caller owns the mouse that CreateMouse returns and must delete it.
  CMouse* mouse = system.CreateMouse(nullptr, false);
  ASSERT_NE(mouse, nullptr);
  EXPECT_NE(dynamic_cast<CNullMouse*>(mouse), nullptr);
  delete mouse;
}
