/*
 * Checks the order, removal and dispatch of queued window messages. Messages are added at the
 * back, read or removed at the front by PeekMessageA, and passed by DispatchMessageA to the
 * gameWindProc defined here, which records them. The queue and the record list outlive a single
 * test, so each test calls Drain first.
 */
#include "platform/win32/messagequeue.h"

#include <gtest/gtest.h>

#include <vector>

using namespace Windows;

namespace {
std::vector<MSG> gDispatched;
void Drain() {
  // A null record still removes the front message, so this runs until the queue is empty without
  // dispatching anything.
  while (PeekMessageA(nullptr, nullptr, 0, 0, PM_REMOVE)) {
  }
  gDispatched.clear();
}
}  // namespace

// The program's window procedure; posting from inside it must not deadlock the queue.
LRESULT gameWindProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  // Recorded before the quit message is posted, so the list follows the order of dispatch.
  gDispatched.push_back(MSG{hwnd, message, wParam, lParam, 0, {0, 0}});
  if (message == WM_KEYDOWN && wParam == 27) PostQuitMessage(5);
  // The result depends on the message, so a caller can tell that its own message's result came
  // back.
  return static_cast<LRESULT>(message) + 1;
}

TEST(MessageQueue, PeekRemovesOnlyWithExactlyTheRemoveFlag) {
  Drain();
  addWindowMessage(GameWindowPseudoHandle(), WM_MOUSEMOVE, 1, 0x0014000A);
  addWindowMessage(GameWindowPseudoHandle(), WM_LBUTTONDOWN, 1, 0x0014000A);
  MSG msg{};
  // 3 contains the bit of PM_REMOVE but must not remove, so the flags are compared as a whole. The
  // removing flag is tried further down, once the message has been seen to stay.
  for (UINT flags : {0u, 3u, 2u}) {
    ASSERT_EQ(PeekMessageA(&msg, nullptr, 0, 0, flags), 1) << flags;
    EXPECT_EQ(msg.message, WM_MOUSEMOVE) << "flags " << flags << " must keep the record";
  }
  EXPECT_EQ(msg.hwnd, GameWindowPseudoHandle());
  EXPECT_EQ(msg.time, 0u);
  EXPECT_EQ(msg.pt.x, 0);
  // A null record with PM_REMOVE discards the front record and still answers 1.
  EXPECT_EQ(PeekMessageA(nullptr, nullptr, 0, 0, PM_REMOVE), 1);
  ASSERT_EQ(PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE), 1);
  EXPECT_EQ(msg.message, WM_LBUTTONDOWN);
  EXPECT_EQ(PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE), 0);
}

TEST(MessageQueue, QuitIsQueuedBehindEarlierMessagesAndDispatchedLikeAnyOther) {
  Drain();
  addWindowMessage(GameWindowPseudoHandle(), WM_KEYDOWN, 27, 0);
  addWindowMessage(GameWindowPseudoHandle(), WM_KEYUP, 27, 0);
  MSG msg;
  std::vector<LRESULT> results;
  // WM_QUIT doesn't end this loop, since PeekMessageA returns 1 for it as well; only an empty
  // queue does. That is how the quit message posted during the first dispatch is reached.
  while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
    TranslateMessage(&msg);
    results.push_back(DispatchMessageA(&msg));
  }
  // Two messages were added and the third was posted by gameWindProc on key 27.
  ASSERT_EQ(gDispatched.size(), 3u);
  EXPECT_EQ(gDispatched[0].message, WM_KEYDOWN);
  EXPECT_EQ(gDispatched[1].message, WM_KEYUP);
  // Posted from inside the procedure, behind the key-up; the exit code is not kept.
  EXPECT_EQ(gDispatched[2].hwnd, nullptr);
  EXPECT_EQ(gDispatched[2].message, WM_QUIT);
  EXPECT_EQ(gDispatched[2].wParam, 0u);
  EXPECT_EQ(gDispatched[2].lParam, 0);
  // DispatchMessageA hands back what gameWindProc returned, here the message number plus one.
  EXPECT_EQ(results[0], LRESULT{WM_KEYDOWN + 1});
}

TEST(MessageQueue, ClearDropsOnlyTheFrontRecord) {
  Drain();
  clearWindowMessages();  // empty: nothing happens
  // Three records tell the removal of one apart from the removal of all: after one clear, the
  // second and third must still arrive in order.
  for (UINT code : {WM_MOUSEMOVE, WM_LBUTTONDOWN, WM_LBUTTONUP})
    addWindowMessage(nullptr, code, 0, 0);
  clearWindowMessages();
  MSG msg;
  ASSERT_EQ(PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE), 1);
  EXPECT_EQ(msg.message, WM_LBUTTONDOWN);
  ASSERT_EQ(PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE), 1);
  EXPECT_EQ(msg.message, WM_LBUTTONUP);
  EXPECT_EQ(PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE), 0);
}
