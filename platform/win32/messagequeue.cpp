/*
 * Keeps one mutex-guarded queue that posting calls fill at the back and PeekMessageA reads from
 * the front; DispatchMessageA never touches it and works only on the record it is given.
 */
#include "platform/win32/messagequeue.h"

#include <deque>
#include <mutex>

namespace Windows {

namespace {
// Function-local statics: the queue exists before any code of the program posts to it.
std::deque<tagMSG>& Queue() {
  static std::deque<tagMSG> gWindowMessageQ;
  return gWindowMessageQ;
}
std::mutex& QueueMutex() {
  static std::mutex gQueueMutex;
  return gQueueMutex;
}
}  // namespace

void addWindowMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  tagMSG record{hwnd, message, wParam, lParam, 0, {0, 0}};
  std::lock_guard<std::mutex> lock(QueueMutex());
  Queue().push_back(record);
}

void PostQuitMessage(int) { addWindowMessage(nullptr, WM_QUIT, 0, 0); }

BOOL PeekMessageA(LPMSG msg, HWND, UINT, UINT, UINT removeFlags) {
  // Held across the empty test, copy and removal, so the record removed is the one copied.
  std::lock_guard<std::mutex> lock(QueueMutex());
  if (Queue().empty()) return 0;
  if (msg) *msg = Queue().front();
  if (removeFlags == PM_REMOVE) Queue().pop_front();
  return 1;
}

void clearWindowMessages() {
  std::lock_guard<std::mutex> lock(QueueMutex());
  if (!Queue().empty()) Queue().pop_front();
}

BOOL TranslateMessage(const MSG*) { return 0; }

LRESULT DispatchMessageA(const MSG* msg) {
  // A weak function without a definition has a null address, so it must be tested before the call.
  if (!msg || !gameWindProc) return 0;
  return gameWindProc(msg->hwnd, msg->message, msg->wParam, msg->lParam);
}

}  // namespace Windows
