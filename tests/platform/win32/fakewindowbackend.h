/*
 * Stands in for the desktop by hooking itself into the layer for as long as a backend object
 * lives. A test constructs the backend, sets the answers it should give, calls the layer, then
 * reads what was recorded. Windows and cursors made through it stay reachable by pointer, so their
 * state can be inspected afterwards. Only one backend should exist at a time, because construction
 * and destruction both replace the installed pointer.
 */
#pragma once
// A window backend and game window that record what the Win32 layer asks of them, for tests
// that run without a desktop.
#include <string>
#include <vector>

#include "platform/win32/window.h"

class CFakeGameWindow : public Halvik::TGameWindow {
 public:
  bool OpenOnAdapter(uint32_t, float, float, int32_t, bool, int32_t, bool, int32_t, bool) override {
    return true;
  }
  bool IsFullscreen() const override { return fullscreen; }
  const ScreenState* GetNow() const override { return &now; }
  uint32_t GetDisplay() const override { return 0; }
  int32_t GetWidth() const override { return width; }
  int32_t GetHeight() const override { return height; }
  bool ShowIt(bool show) override {
    calls.push_back(show ? "show" : "hide");
    // In full screen the call is recorded but visible stays unchanged and the answer is true. In a
    // window the answer is the previous visibility, so a first show returns false and a second
    // returns true.
    if (fullscreen) return true;
    const bool was = visible;
    visible = show;
    return was;
  }
  void PrepareForReset() override {}
  void StartTemporaryWindowedMode() override { calls.push_back("start temporary"); }
  void DoneTemporaryWindowedMode() override { calls.push_back("done temporary"); }
  void UnhideOpenGL() override {}
  void Close() override { calls.push_back("close"); }
  void Present() override {}
  bool GetFrame(Windows::RECT&) const override { return false; }
  void GetMousePosition(int32_t& x, int32_t& y) const override { x = mouseX; y = mouseY; }
  // The two cursor wishes are stored separately; setting one never changes the other.
  void SetCursorVisible(bool v) override { wantVisible = v; }
  bool CursorVisible() const override { return wantVisible; }
  void SetCursorVisibleDX(bool v) override { wantVisibleDX = v; }
  bool CursorVisibleDX() const override { return wantVisibleDX; }
  void SetCursor(Halvik::HDesktopCursor) override {}
  bool CanUseBigCursors() const override { return true; }

  ScreenState now;
  int32_t width = 0, height = 0, mouseX = 0, mouseY = 0;
  bool fullscreen = false, visible = false, wantVisible = true, wantVisibleDX = true;
  std::vector<std::string> calls;
};

class CFakeWindowBackend : public Halvik::TWindowBackend {
 public:
  struct SMadeCursor {
    int32_t width, height, hotX, hotY;
    std::vector<uint8_t> rgba;
  };

  CFakeWindowBackend() { Halvik::InstallWindowBackend(this); }
  // Uninstalls first, so the layer no longer holds this object when its cursors are deleted.
  // Windows are not deleted here.
  ~CFakeWindowBackend() override {
    Halvik::InstallWindowBackend(nullptr);
    for (SMadeCursor* cursor : cursors) delete cursor;
  }

  Halvik::TGameWindow* CreateGameWindow(int32_t width, int32_t height, const char* name,
                                        uint32_t) override {
    auto* window = new CFakeGameWindow;
    window->width = width;
    window->height = height;
    // The name must not be null, since it is assigned to a std::string. lastName and lastWindow
    // describe the latest window only.
    lastName = name;
    lastWindow = window;
    return window;
  }
  int RunAlert(const char* caption, const char* text, const char* defaultButton,
               const char* alternateButton, const char* otherButton) override {
    // One string per alert, with "-" for a null button: caption A, text B and a single button OK
    // give "A|B|OK|-|-". Caption and text must not be null.
    alerts.push_back(std::string(caption) + "|" + text + "|" + (defaultButton ? defaultButton : "-") +
                     "|" + (alternateButton ? alternateButton : "-") + "|" +
                     (otherButton ? otherButton : "-"));
    return alertAnswer;
  }
  void ProcessEventsForMs(uint32_t) override {}
  void GetKeys(uint8_t map[16]) override {
    for (int i = 0; i < 16; ++i) map[i] = keyMap[i];
  }
  uint32_t GetCurrentKeyModifiers() override { return modifiers; }
  Halvik::HDesktopCursor CreateDesktopCursor(const uint8_t* rgba, int32_t width, int32_t height,
                                             int32_t hotX, int32_t hotY) override {
    // Copies the pixels at four bytes each, so a 32x32 cursor holds 4096 bytes and the caller's
    // buffer may go afterwards. The cast widens the product before it is multiplied.
    auto* cursor = new SMadeCursor{width, height, hotX, hotY,
                                   std::vector<uint8_t>(rgba, rgba + size_t(width) * height * 4)};
    cursors.push_back(cursor);
    return cursor;
  }
  void SetDesktopCursor(Halvik::HDesktopCursor cursor) override {
    // The handle must come from CreateDesktopCursor above or be null; a null is recorded as well.
    shown.push_back(static_cast<SMadeCursor*>(cursor));
  }
  // Only counts. The cursor itself lives until the backend is destroyed, so a test can still read
  // it after its release.
  void ReleaseDesktopCursor(Halvik::HDesktopCursor) override { ++released; }
  int32_t VideoMemoryMegs() override { return 0; }
  // displays starts as null and must be set before anything asks for the display services.
  Halvik::TDisplayServices& DisplayServices() override { return *displays; }

  // One bit per key: code 56 sets bit 0 of byte 7. Codes must lie in 0 to 127 to stay inside the
  // 16 bytes, and no method here lets a key go again.
  void Hold(int keyCode) { keyMap[keyCode >> 3] |= uint8_t(1 << (keyCode & 7)); }

  std::string lastName;
  CFakeGameWindow* lastWindow = nullptr;
  std::vector<std::string> alerts;
  int alertAnswer = 1;
  uint8_t keyMap[16] = {};
  uint32_t modifiers = 0;
  std::vector<SMadeCursor*> cursors;
  std::vector<SMadeCursor*> shown;
  int released = 0;
  Halvik::TDisplayServices* displays = nullptr;
};
