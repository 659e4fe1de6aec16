/*
 * Drives the Win32-style window calls against a fake backend, which records the window name, the
 * alerts and the calls made on the window. The open window is state shared across the process, so
 * a test that creates one closes it before it ends. The backend must exist before a window is
 * created.
 */
#include "platform/win32/window.h"

#include <gtest/gtest.h>

#include "fakewindowbackend.h"

using namespace Windows;

namespace {
HWND Create(const char* name = "game") {
  return CreateWindowExA(0, "class", name, WS_VISIBLE, 0, 0, 800, 622, nullptr, nullptr, nullptr,
                         nullptr);
}
}  // namespace

TEST(Win32Window, OneGameWindowAtATime) {
  EXPECT_EQ(Create(), nullptr) << "no backend, no window";
  CFakeWindowBackend backend;
  HWND first = Create();
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(reinterpret_cast<Halvik::TGameWindow*>(first), Halvik::getGameWindowWrapper());
  // The first window is still open, so creation is refused, and lastName below shows that the
  // backend never took the second name.
  EXPECT_EQ(Create("second"), nullptr);
  EXPECT_EQ(backend.lastName, "game");
  RECT rect;
  EXPECT_EQ(GetWindowRect(first, &rect), 1);
  EXPECT_EQ(rect.right, 800);
  EXPECT_EQ(rect.bottom, 622);
  CFakeGameWindow* window = backend.lastWindow;
  window->mouseX = 5;
  window->mouseY = 10;
  POINT point;
  EXPECT_EQ(GetCursorPos(&point), 1);
  EXPECT_EQ(point.y, 10);
  EXPECT_EQ(DestroyWindow(first), 1);
  EXPECT_EQ(Halvik::getGameWindowWrapper(), nullptr);
  // Destroying the first window freed the single place, so creation works again.
  HWND again = Create();
  EXPECT_NE(again, nullptr);
  CloseWindow(again);
}

TEST(Win32Window, ShowWindowCommands) {
  CFakeWindowBackend backend;
  HWND hwnd = Create();
  CFakeGameWindow* window = backend.lastWindow;
  EXPECT_EQ(ShowWindow(hwnd, SW_SHOW), 0) << "answers whether it was visible";
  EXPECT_EQ(ShowWindow(hwnd, SW_RESTORE), 1);
  EXPECT_EQ(ShowWindow(hwnd, SW_MINIMIZE), 1);
  // The answer describes the state before the call: minimizing made the window count as not
  // visible, hence 0 here and 1 for the next command.
  EXPECT_EQ(ShowWindow(hwnd, SW_SHOWDEFAULT), 0);
  window->calls.clear();
  EXPECT_EQ(ShowWindow(hwnd, SW_SHOWNORMAL), 1) << "unsupported command";
  EXPECT_TRUE(window->calls.empty());
  window->fullscreen = true;
  EXPECT_EQ(ShowWindow(hwnd, SW_HIDE), 1);
  CloseWindow(hwnd);
}

TEST(Win32Window, ShowCursorCountsAndSetsTheWish) {
  CFakeWindowBackend backend;
  HWND hwnd = Create();
  // The counter starts at 0 and runs -1, -2, -1, 0, so the test leaves it as it found it.
  EXPECT_EQ(ShowCursor(0), -1);
  EXPECT_FALSE(backend.lastWindow->wantVisible);
  EXPECT_EQ(ShowCursor(0), -2);
  EXPECT_EQ(ShowCursor(1), -1);
  EXPECT_TRUE(backend.lastWindow->wantVisible) << "the wish follows the flag, not the counter";
  EXPECT_EQ(ShowCursor(1), 0);
  CloseWindow(hwnd);
}

TEST(Win32Window, MessageBoxAnswers) {
  CFakeWindowBackend backend;
  HWND hwnd = Create();
  CFakeGameWindow* window = backend.lastWindow;
  // Starts from a hidden cursor, so a message box that left the wish switched on would show in the
  // last check of the loop.
  window->wantVisible = false;
  struct {
    UINT type;
    int alert;  // 1 default, 0 alternate, -1 other
    int expected;
    const char* buttons;
  } cases[] = {{MB_YESNO, 0, IDNO, "Yes|No|-"},           {MB_YESNO, 1, IDYES, "Yes|No|-"},
               {MB_YESNOCANCEL, -1, IDCANCEL, "Yes|No|Cancel"}, {0x30, 1, IDOK, "OK|-|-"},
               {MB_OK, 5, 0, "OK|-|-"},                   {2, 1, IDOK, "unsupported|-|-"}};
  for (const auto& c : cases) {
    // The alert's answer picks the result: 1 gives yes or OK, 0 gives no, -1 gives cancel, and an
    // answer with no button, such as 5, gives 0.
    backend.alertAnswer = c.alert;
    backend.alerts.clear();
    window->calls.clear();
    EXPECT_EQ(MessageBoxA(hwnd, "%s %d text", "caption", c.type), c.expected) << c.type;
    ASSERT_EQ(backend.alerts.size(), 1u);
    // The text reaches the alert with its percent signs intact, so it is not treated as a format
    // string.
    EXPECT_EQ(backend.alerts[0], std::string("caption|%s %d text|") + c.buttons);
    EXPECT_EQ(window->calls, (std::vector<std::string>{"start temporary", "done temporary"}));
    EXPECT_FALSE(window->wantVisible) << "the cursor wish is restored";
  }
  CloseWindow(hwnd);
}

TEST(Win32Window, FixedAnswers) {
  EXPECT_EQ(SetRect(nullptr, 1, 2, 3, 4), 0);
  RECT rect;
  EXPECT_EQ(SetRect(&rect, 1, 2, 3, 4), 1);
  EXPECT_EQ(rect.bottom, 4);
  EXPECT_EQ(GetSystemMetrics(0), 0);
  EXPECT_EQ(GetDesktopWindow(), reinterpret_cast<HWND>(intptr_t{-5}));
  EXPECT_EQ(GetForegroundWindow(), nullptr);
  EXPECT_EQ(LoadCursorA(nullptr, "arrow"), nullptr);
  EXPECT_EQ(DefWindowProcA(nullptr, 2, 0, 0), 0);
}
