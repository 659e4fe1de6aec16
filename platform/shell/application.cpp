#include "platform/shell/application.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/shell/gamewindow.h"
#include "platform/shell/sdlbackend.h"
#include "platform/shell/textconversion.h"
#include "platform/shell/updatecheck.h"
#include "platform/shell/updateunpacker.h"
#include "platform/win32/debug.h"
#include "platform/win32/messagequeue.h"
#include "platform/win32/path.h"
#include "platform/win32/time.h"
#include "platform/win32/window.h"

namespace Halvik {

bool gNormalEvents = true;

namespace {

bool gGameActive = true;
CShellApplication* gAppDelegate = nullptr;
CSdlWindowBackend* gBackend = nullptr;

CGameWindow* GameWindow() { return dynamic_cast<CGameWindow*>(getGameWindowWrapper()); }

// The OpenGL library is held from the start to the end of the process (see Launch).
bool gGlLibraryHeld = false;

// Gives the held OpenGL library back, then ends SDL.
void QuitSdl() {
  if (gGlLibraryHeld) SDL_GL_UnloadLibrary();
  gGlLibraryHeld = false;
  SDL_Quit();
}

// Events of other windows (alerts run their own loop) are not the game's.
bool IsGameWindowEvent(CGameWindow* window, uint32_t windowID) {
  return window && window->Window() &&
         (windowID == 0 || SDL_GetWindowID(window->Window()) == windowID);
}

// The folders listed under "dataDirs" in the resource "defaults.plist", in order.
std::vector<std::string> DefaultDataDirs(const std::string& plistPath) {
  std::vector<std::string> folders;
  std::ifstream file(plistPath);
  if (!file) return folders;
  std::stringstream text;
  text << file.rdbuf();
  const std::string plist = text.str();
  const size_t key = plist.find("<key>dataDirs</key>");
  if (key == std::string::npos) return folders;
  const size_t open = plist.find("<array>", key);
  const size_t close = plist.find("</array>", key);
  if (open == std::string::npos || close == std::string::npos || close < open) return folders;
  for (size_t at = plist.find("<string>", open); at != std::string::npos && at < close;
       at = plist.find("<string>", at)) {
    at += 8;
    const size_t end = plist.find("</string>", at);
    if (end == std::string::npos || end > close) break;
    folders.push_back(plist.substr(at, end - at));
  }
  return folders;
}

// The desktop's key character of a key event, ignoring modifiers: printable keys their
// character, other keys the private-use function-key characters.
uint32_t KeyCharacter(const SDL_Keysym& keysym, bool& numericPad) {
  numericPad = false;
  const SDL_Scancode sc = keysym.scancode;
  if (sc >= SDL_SCANCODE_F1 && sc <= SDL_SCANCODE_F12) return kF1FunctionKey + (sc - SDL_SCANCODE_F1);
  if (sc >= SDL_SCANCODE_F13 && sc <= SDL_SCANCODE_F24)
    return kF1FunctionKey + 12 + (sc - SDL_SCANCODE_F13);
  if (sc >= SDL_SCANCODE_KP_1 && sc <= SDL_SCANCODE_KP_9) {
    numericPad = true;
    return '1' + (sc - SDL_SCANCODE_KP_1);
  }
  switch (sc) {
    case SDL_SCANCODE_KP_0: numericPad = true; return '0';
    case SDL_SCANCODE_KP_PERIOD: numericPad = true; return '.';
    case SDL_SCANCODE_KP_DIVIDE: numericPad = true; return '/';
    case SDL_SCANCODE_KP_MULTIPLY: numericPad = true; return '*';
    case SDL_SCANCODE_KP_MINUS: numericPad = true; return '-';
    case SDL_SCANCODE_KP_PLUS: numericPad = true; return '+';
    case SDL_SCANCODE_KP_EQUALS: numericPad = true; return '=';
    case SDL_SCANCODE_KP_ENTER: case SDL_SCANCODE_RETURN: return 13;
    case SDL_SCANCODE_TAB: return 9;
    case SDL_SCANCODE_ESCAPE: return 27;
    case SDL_SCANCODE_BACKSPACE: return 127;
    case SDL_SCANCODE_DELETE: return kDeleteFunctionKey;
    case SDL_SCANCODE_INSERT: return kInsertFunctionKey;
    case SDL_SCANCODE_HOME: return kHomeFunctionKey;
    case SDL_SCANCODE_END: return kEndFunctionKey;
    case SDL_SCANCODE_PAGEUP: return kPageUpFunctionKey;
    case SDL_SCANCODE_PAGEDOWN: return kPageDownFunctionKey;
    case SDL_SCANCODE_UP: return kUpArrowFunctionKey;
    case SDL_SCANCODE_DOWN: return kDownArrowFunctionKey;
    case SDL_SCANCODE_LEFT: return kLeftArrowFunctionKey;
    case SDL_SCANCODE_RIGHT: return kRightArrowFunctionKey;
    case SDL_SCANCODE_PRINTSCREEN: return kPrintScreenFunctionKey;
    case SDL_SCANCODE_SCROLLLOCK: return kScrollLockFunctionKey;
    case SDL_SCANCODE_PAUSE: return kPauseFunctionKey;
    case SDL_SCANCODE_HELP: return kHelpFunctionKey;
    case SDL_SCANCODE_APPLICATION: case SDL_SCANCODE_MENU: return kMenuFunctionKey;
    default: break;
  }
  // Character keys of any layout carry their character; SDL's other keys lie far above.
  if (keysym.sym >= 32 && keysym.sym != 127 && keysym.sym < static_cast<SDL_Keycode>(kUpArrowFunctionKey))
    return static_cast<uint32_t>(keysym.sym);
  return 0;
}

bool IsModifierKey(SDL_Scancode sc) {
  return (sc >= SDL_SCANCODE_LCTRL && sc <= SDL_SCANCODE_RGUI) || sc == SDL_SCANCODE_CAPSLOCK ||
         sc == SDL_SCANCODE_NUMLOCKCLEAR || sc == SDL_SCANCODE_MODE;
}

}  // namespace

void suspendGameThread(bool suspend) { gGameActive = !suspend; }
bool IsGameActive() { return gGameActive; }

CShellApplication* CShellApplication::getMain() { return gAppDelegate; }

int CShellApplication::Run(int argc, char** argv, const SGameHooks& hooks) {
  static CShellApplication application(hooks);
  return application.Launch(argc, argv);
}

int CShellApplication::Launch(int argc, char** argv) {
  const char* program = argc > 0 && argv[0] ? argv[0] : "shell";
  if (!std::getenv("SDL_VIDEODRIVER") && !std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) {
    std::fprintf(stderr, "%s: no display: neither DISPLAY nor WAYLAND_DISPLAY is set\n", program);
    return 1;
  }
  SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
  if (SDL_Init(SDL_INIT_VIDEO) != 0) {
    std::fprintf(stderr, "%s: no display: %s\n", program, SDL_GetError());
    return 1;
  }
  // The OpenGL library stays loaded for the process. SDL loads it with each OpenGL window and
  // unloads it with the last one, so the start's display probes (a hidden window each, one
  // after the other) would otherwise load and initialise the driver anew every time. A failure
  // here is left to the first window, which reports it.
  gGlLibraryHeld = SDL_GL_LoadLibrary(nullptr) == 0;
  gAppDelegate = this;
  static CSdlWindowBackend backend([](const SDL_Event& event) {
    if (gAppDelegate) gAppDelegate->SendEvent(event);
  });
  gBackend = &backend;
  InstallWindowBackend(&backend);

  Windows::initPerformanceCounter();
  if (mHooks.systemInits && !mHooks.systemInits()) {
    QLDX_Log(15, "Exception thrown in [applicationDidFinishLaunching]");
    std::fprintf(stderr, "%s: the game's system initialisation failed\n", program);
    QuitSdl();
    return 1;
  }
  mThreadDone = true;
  mAppQuitThrown = false;
  beginOSAccess();  // the main thread holds the application lock from here on
  MainWinThreadProc();
}

void CShellApplication::MainWinThreadProc() {
  TryUpdateUnpackedFiles(Windows::QLDXGameDataFolder);
  // A stale city-view texture of older data folders breaks the view; it is made again.
  std::remove((std::string(bundlePath()) + Windows::QLDXGameDataFolder +
               "/gfx/cityview/objects/common/vegetation.dds")
                  .c_str());
  CUpdateCheck().checkForUpdates();
  mThreadDone = false;

  const std::string userData = userDataPath();
  if (chdir(userData.c_str()) != 0) {
    std::fprintf(stderr,
                 "Failed to set base data directory (%s), err %d. Probably have funny characters "
                 "in a directory name on disk somewhere along the way\n",
                 userData.c_str(), errno);
    // The game never started: this is a failed start, not a quit.
    QuitSdl();
    std::exit(1);
  }
  (void)chdir((std::string(bundlePath()) + "Data").c_str());
  for (const std::string& folder : DefaultDataDirs(std::string(resourcesPath()) + "defaults.plist"))
    CreatePathIfNeeded(folder.c_str());

  gNormalEvents = false;
  if (mHooks.mainEntryPoint) mHooks.mainEntryPoint();

  Windows::clearWindowMessages();
  SDL_PumpEvents();
  SDL_FlushEvents(SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP);
  mLastWatch = SDL_GetTicks();

  while (!mAppQuitThrown) {
    WatchMouse();
    SDL_Event event;
    if (SDL_PollEvent(&event)) {
      SendEvent(event);
    } else if (gGameActive) {
      if (mHooks.mainTick && !mHooks.mainTick()) break;
    }
  }
  if (mHooks.mainShutdown) mHooks.mainShutdown();
  quitGameThread();
}

void CShellApplication::quitGameThread() {
  mThreadDone = true;
  if (TGameWindow* window = getGameWindowWrapper())
    Windows::CloseWindow(reinterpret_cast<Windows::HWND>(window));
  QuitSdl();
  std::exit(0);
}

void CShellApplication::Terminate() {
  endOSAccess();
  QuitSdl();  // gives the desktop its display mode back
  std::exit(0);
}

void CShellApplication::WatchMouse() {
  // The one-second watch: re-reads pointer and modifiers that events may have missed.
  const uint32_t now = SDL_GetTicks();
  if (now - mLastWatch < 1000) return;
  mLastWatch = now;
  CGameWindow* window = GameWindow();
  if (!window || !window->Window()) return;
  int32_t x = 0, y = 0;
  window->ViewMousePosition(x, y);
  window->View().WatchMouse(static_cast<float>(x), static_cast<float>(y),
                            DesktopModifierFlags(SDL_GetModState()));
}

void CShellApplication::SendEvent(const SDL_Event& event) {
  if (event.type == SDL_QUIT) Terminate();
  if (gNormalEvents) return;  // the desktop's own handling: nothing for the game yet
  CGameWindow* window = GameWindow();
  switch (event.type) {
    case SDL_MOUSEMOTION: {
      if (!IsGameWindowEvent(window, event.motion.windowID)) return;
      const uint32_t state = event.motion.state;
      // Dragging with only the middle button reports nothing.
      if ((state & SDL_BUTTON_MMASK) && !(state & (SDL_BUTTON_LMASK | SDL_BUTTON_RMASK))) return;
      window->View().MouseMoved(static_cast<float>(event.motion.x), static_cast<float>(event.motion.y));
      return;
    }
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      if (!IsGameWindowEvent(window, event.button.windowID)) return;
      CGameOpenGLView& view = window->View();
      const float x = static_cast<float>(event.button.x), y = static_cast<float>(event.button.y);
      const bool down = event.type == SDL_MOUSEBUTTONDOWN;
      if (event.button.button == SDL_BUTTON_LEFT) {
        if (down) view.MouseDown(x, y, event.button.clicks, (SDL_GetModState() & KMOD_CTRL) != 0);
        else view.MouseUp(x, y);
      } else if (event.button.button == SDL_BUTTON_RIGHT) {
        if (down) view.RightMouseDown(x, y);
        else view.RightMouseUp(x, y);
      } else {
        if (down) view.OtherMouseDown(x, y);
        else view.OtherMouseUp(x, y);
      }
      return;
    }
    case SDL_MOUSEWHEEL: {
      // The window hands every wheel event to its view, wherever the pointer is.
      if (!window || !window->Window()) return;
      float delta = event.wheel.preciseY;
      if (event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) delta = -delta;
      window->View().ScrollWheel(delta);
      return;
    }
    case SDL_KEYDOWN:
    case SDL_KEYUP:
      RouteKey(event.key);
      return;
    case SDL_TEXTINPUT: {
      CGameWindow* window = GameWindow();
      if (window && window->Window()) window->View().TypeText(Utf8ToCp1252(event.text.text));
      return;
    }
    case SDL_WINDOWEVENT:
      RouteWindowEvent(event.window);
      return;
    default:
      return;
  }
}

void CShellApplication::RouteKey(const SDL_KeyboardEvent& key) {
  CGameWindow* window = GameWindow();
  if (!window || !window->Window()) return;
  CGameOpenGLView& view = window->View();
  const bool down = key.type == SDL_KEYDOWN;
  uint32_t flags = DesktopModifierFlags(key.keysym.mod);
  if (IsModifierKey(key.keysym.scancode)) {
    view.FlagsChanged(flags);
    return;
  }
  bool numericPad = false;
  const uint32_t k = KeyCharacter(key.keysym, numericPad);
  if (numericPad) flags |= kNumericPadKeyMask;

  // Typed text arrives as its own text events (dead keys and compose included); a key press
  // types only the controls an edit field acts on. The keypad keeps typing from its key press,
  // its own text event dropped.
  uint32_t c = 0;
  if (down) {
    if (numericPad) {
      c = k;
      SDL_Event next;
      if (SDL_PeepEvents(&next, 1, SDL_PEEKEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) == 1 &&
          next.type == SDL_TEXTINPUT)
        SDL_PeepEvents(&next, 1, SDL_GETEVENT, SDL_TEXTINPUT, SDL_TEXTINPUT);
    } else if (k == 13 || k == 127 || k == 9 || k == 27) {
      c = k;
    } else if ((flags & kControlKeyMask) && k >= 'a' && k <= 'z') {
      c = k & 0x1F;  // Control+letter types its control character
    }
  }

  if (flags & kCommandKeyMask) {
    if (key.keysym.scancode == SDL_SCANCODE_TAB) {
      if (window->IsFullscreen()) {
        if (down && !key.repeat) SDL_MinimizeWindow(window->Window());
        return;
      }
    } else if (k != 0 && k < 128 &&
               std::strchr(GameWrapperString("passthroughCommands"), static_cast<int>(k))) {
      // The desktop's menu equivalents; Quit is the only one.
      if (down && k == 'q') Terminate();
      return;
    }
  }
  if (k != 0) view.HandleKey(k, c, down, flags);
}

void CShellApplication::RouteWindowEvent(const SDL_WindowEvent& event) {
  CGameWindow* window = GameWindow();
  if (!IsGameWindowEvent(window, event.windowID)) return;
  switch (event.event) {
    case SDL_WINDOWEVENT_FOCUS_GAINED:
      gIsGameFrontmost = true;
      break;
    case SDL_WINDOWEVENT_FOCUS_LOST:
      gIsGameFrontmost = false;
      break;
    case SDL_WINDOWEVENT_ENTER:
    case SDL_WINDOWEVENT_LEAVE: {
      int32_t x = 0, y = 0;
      window->ViewMousePosition(x, y);
      window->View().MouseMoved(static_cast<float>(x), static_cast<float>(y));
      break;
    }
    case SDL_WINDOWEVENT_MINIMIZED:
      WillHide();
      break;
    case SDL_WINDOWEVENT_RESTORED:
      DidUnhide();
      break;
    case SDL_WINDOWEVENT_EXPOSED:
      if (mHooks.suspendedRender) mHooks.suspendedRender();
      break;
    case SDL_WINDOWEVENT_CLOSE:
      Terminate();
    default:
      break;
  }
}

void CShellApplication::WillHide() {
  CGameWindow* window = GameWindow();
  if (!window || !window->IsFullscreen()) return;
  suspendGameThread(true);
  window->SetApplicationHidden(true);
  window->StartTemporaryWindowedMode();
  mFullscreenTabbed = true;
}

void CShellApplication::DidUnhide() {
  if (!mFullscreenTabbed) return;
  if (CGameWindow* window = GameWindow()) {
    window->SetApplicationHidden(false);
    window->DoneTemporaryWindowedMode();
  }
  suspendGameThread(false);
  mFullscreenTabbed = false;
}

}  // namespace Halvik
