/*
 * Carries out the window layer's requests through SDL2 and, for video memory, GLX. Display queries
 * turn SDL's modes into SDisplayMode values, and BestMode() chooses among them by a score. The
 * keyboard side translates SDL's scancodes and modifier bits into the desktop's numbering by a
 * table built once. Alerts become SDL message boxes, or a printed line while the test seam is on.
 * ProcessEventsForMs() takes events off SDL's queue and hands them to the dispatcher given at
 * construction.
 */
#include "platform/shell/sdlbackend.h"

#include <epoxy/glx.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/shell/gamewindow.h"
#include "platform/shell/textconversion.h"

namespace Halvik {

namespace {

SDisplayMode FromSdl(const SDL_DisplayMode& mode) {
  SDisplayMode result;
  result.width = mode.w;
  result.height = mode.h;
  // Colour depth as stored: 32 for 8-bit channels in 4 bytes.
  result.bitsPerPixel = SDL_BYTESPERPIXEL(mode.format) * 8;
  result.refreshRate = mode.refresh_rate;
  result.stretched = false;  // SDL modes carry no stretched property
  return result;
}

// Desktop key code (ANSI layout numbering) -> up to two SDL scancodes.
struct SKeyCodeMap {
  // Indexed by desktop key code. Codes without a key keep SDL_SCANCODE_UNKNOWN in both places,
  // which GetKeys() passes over.
  SDL_Scancode codes[128][2];
  SKeyCodeMap() {
    for (auto& pair : codes) pair[0] = pair[1] = SDL_SCANCODE_UNKNOWN;
    // A second scancode lets two physical keys report one code: either Shift sets 56, and the
    // right one sets 60 as well.
    auto set = [this](int code, SDL_Scancode a, SDL_Scancode b = SDL_SCANCODE_UNKNOWN) {
      codes[code][0] = a;
      codes[code][1] = b;
    };
    const char* letters = "asdfhgzxcv";  // key codes 0-9
    // SDL numbers the letter scancodes A to Z without gaps, so the distance from 'a' is enough:
    // code 2 is 'd', 3 past SDL_SCANCODE_A.
    for (int i = 0; i < 10; ++i) set(i, SDL_Scancode(SDL_SCANCODE_A + (letters[i] - 'a')));
    set(10, SDL_SCANCODE_NONUSBACKSLASH);
    const char* row = "bqweryt";  // 11-17
    for (int i = 0; i < 7; ++i) set(11 + i, SDL_Scancode(SDL_SCANCODE_A + (row[i] - 'a')));
    set(18, SDL_SCANCODE_1); set(19, SDL_SCANCODE_2); set(20, SDL_SCANCODE_3);
    set(21, SDL_SCANCODE_4); set(22, SDL_SCANCODE_6); set(23, SDL_SCANCODE_5);
    set(24, SDL_SCANCODE_EQUALS); set(25, SDL_SCANCODE_9); set(26, SDL_SCANCODE_7);
    set(27, SDL_SCANCODE_MINUS); set(28, SDL_SCANCODE_8); set(29, SDL_SCANCODE_0);
    set(30, SDL_SCANCODE_RIGHTBRACKET); set(31, SDL_SCANCODE_O); set(32, SDL_SCANCODE_U);
    set(33, SDL_SCANCODE_LEFTBRACKET); set(34, SDL_SCANCODE_I); set(35, SDL_SCANCODE_P);
    set(36, SDL_SCANCODE_RETURN); set(37, SDL_SCANCODE_L); set(38, SDL_SCANCODE_J);
    set(39, SDL_SCANCODE_APOSTROPHE); set(40, SDL_SCANCODE_K); set(41, SDL_SCANCODE_SEMICOLON);
    set(42, SDL_SCANCODE_BACKSLASH); set(43, SDL_SCANCODE_COMMA); set(44, SDL_SCANCODE_SLASH);
    set(45, SDL_SCANCODE_N); set(46, SDL_SCANCODE_M); set(47, SDL_SCANCODE_PERIOD);
    set(48, SDL_SCANCODE_TAB); set(49, SDL_SCANCODE_SPACE); set(50, SDL_SCANCODE_GRAVE);
    set(51, SDL_SCANCODE_BACKSPACE); set(53, SDL_SCANCODE_ESCAPE);
    set(55, SDL_SCANCODE_LGUI, SDL_SCANCODE_RGUI); set(56, SDL_SCANCODE_LSHIFT, SDL_SCANCODE_RSHIFT);
    set(57, SDL_SCANCODE_CAPSLOCK); set(58, SDL_SCANCODE_LALT, SDL_SCANCODE_RALT);
    set(59, SDL_SCANCODE_LCTRL, SDL_SCANCODE_RCTRL); set(60, SDL_SCANCODE_RSHIFT);
    set(61, SDL_SCANCODE_RALT); set(62, SDL_SCANCODE_RCTRL);
    set(65, SDL_SCANCODE_KP_PERIOD); set(67, SDL_SCANCODE_KP_MULTIPLY);
    set(69, SDL_SCANCODE_KP_PLUS); set(71, SDL_SCANCODE_NUMLOCKCLEAR);
    set(75, SDL_SCANCODE_KP_DIVIDE); set(76, SDL_SCANCODE_KP_ENTER);
    set(78, SDL_SCANCODE_KP_MINUS); set(81, SDL_SCANCODE_KP_EQUALS);
    // SDL places keypad 0 after keypad 9, so adding the digit to a base would go wrong. The
    // desktop codes have a gap too: 82 to 89 are the digits 0 to 7, while 8 and 9 are 91 and 92.
    const SDL_Scancode keypad[10] = {SDL_SCANCODE_KP_0, SDL_SCANCODE_KP_1, SDL_SCANCODE_KP_2,
                                     SDL_SCANCODE_KP_3, SDL_SCANCODE_KP_4, SDL_SCANCODE_KP_5,
                                     SDL_SCANCODE_KP_6, SDL_SCANCODE_KP_7, SDL_SCANCODE_KP_8,
                                     SDL_SCANCODE_KP_9};
    for (int i = 0; i < 8; ++i) set(82 + i, keypad[i]);
    set(91, keypad[8]); set(92, keypad[9]);
    set(96, SDL_SCANCODE_F5); set(97, SDL_SCANCODE_F6); set(98, SDL_SCANCODE_F7);
    set(99, SDL_SCANCODE_F3); set(100, SDL_SCANCODE_F8); set(101, SDL_SCANCODE_F9);
    set(103, SDL_SCANCODE_F11); set(105, SDL_SCANCODE_F13);
    // The keys a PC keyboard has in place of F14-F16.
    set(106, SDL_SCANCODE_F16, SDL_SCANCODE_PAUSE); set(107, SDL_SCANCODE_F14, SDL_SCANCODE_PRINTSCREEN);
    set(109, SDL_SCANCODE_F10); set(110, SDL_SCANCODE_APPLICATION); set(111, SDL_SCANCODE_F12);
    set(113, SDL_SCANCODE_F15, SDL_SCANCODE_SCROLLLOCK); set(114, SDL_SCANCODE_INSERT, SDL_SCANCODE_HELP);
    set(115, SDL_SCANCODE_HOME); set(116, SDL_SCANCODE_PAGEUP); set(117, SDL_SCANCODE_DELETE);
    set(118, SDL_SCANCODE_F4); set(119, SDL_SCANCODE_END); set(120, SDL_SCANCODE_F2);
    set(121, SDL_SCANCODE_PAGEDOWN); set(122, SDL_SCANCODE_F1); set(123, SDL_SCANCODE_LEFT);
    set(124, SDL_SCANCODE_RIGHT); set(125, SDL_SCANCODE_DOWN); set(126, SDL_SCANCODE_UP);
  }
};

}  // namespace

uint32_t DesktopModifierFlags(uint16_t mod) {
  uint32_t flags = 0;
  // SDL's KMOD masks used here cover the left and right keys together, so either one sets the
  // flag.
  if (mod & KMOD_SHIFT) flags |= kShiftKeyMask;
  if (mod & KMOD_CTRL) flags |= kControlKeyMask;
  if (mod & KMOD_ALT) flags |= kAlternateKeyMask;
  if (mod & KMOD_GUI) flags |= kCommandKeyMask;
  return flags;
}

bool CSdlDisplayServices::BestMode(uint32_t display, int32_t bits, int32_t width, int32_t height,
                                   int32_t refreshRate, bool mustBeStretched, SDisplayMode& mode) {
  // FromSdl() marks no mode as stretched, so such a request can find no match.
  if (mustBeStretched) return false;
  const std::vector<SDisplayMode> modes = DisplayModes(display);
  // The smallest mode that holds the size, then the closest depth and refresh rate; failing
  // that, the largest mode.
  const SDisplayMode* best = nullptr;
  // Size outweighs the rest through the factor 1000. Asked for 1024 x 768 at 32 bits, the same
  // size at 16 bits scores 100, while 1152 x 864 at 32 bits scores (128 + 96) * 1000 = 224000. The
  // score is meant for modes at least as large as the request, as the loop below ensures; a
  // smaller one would count as negative distance.
  auto score = [&](const SDisplayMode& m) {
    long s = (long(m.width) - width) + (long(m.height) - height);
    s = s * 1000 + (m.bitsPerPixel == bits ? 0 : 100);
    if (refreshRate) s += std::abs(m.refreshRate - refreshRate);
    return s;
  };
  for (const SDisplayMode& m : modes) {
    if (m.width < width || m.height < height) continue;
    // A mode whose rate SDL does not know (0) stays in the running, but its score grows by the
    // whole rate asked for, so an exact match of the same size and depth beats it.
    if (refreshRate && m.refreshRate && m.refreshRate != refreshRate) continue;
    // The strict comparison keeps the earlier mode on a tie. The pointer refers into the local
    // list, so the mode is copied out before the return.
    if (!best || score(m) < score(*best)) best = &m;
  }
  // The fallback to the largest mode is for callers that left the rate open; with a rate given and
  // nothing fitting, the answer is false and the caller's mode stays as it was.
  if (!best && refreshRate == 0) {
    for (const SDisplayMode& m : modes)
      if (!best || long(m.width) * m.height > long(best->width) * best->height) best = &m;
  }
  if (!best) return false;
  mode = *best;
  return true;
}

bool CSdlDisplayServices::CurrentMode(uint32_t display, SDisplayMode& mode) {
  SDL_DisplayMode current;
  // SDL answers the desktop's own mode here, even while a full-screen window has switched the
  // display to another.
  if (SDL_GetDesktopDisplayMode(static_cast<int>(display), &current) != 0) return false;
  mode = FromSdl(current);
  return true;
}

std::vector<SDisplayMode> CSdlDisplayServices::DisplayModes(uint32_t display) {
  std::vector<SDisplayMode> modes;
  // SDL reports failure as a negative count, which skips the loop and gives an empty list.
  const int count = SDL_GetNumDisplayModes(static_cast<int>(display));
  for (int i = 0; i < count; ++i) {
    SDL_DisplayMode mode;
    if (SDL_GetDisplayMode(static_cast<int>(display), i, &mode) == 0) modes.push_back(FromSdl(mode));
  }
  return modes;
}

bool CSdlDisplayServices::ProbePixelFormat(const ScreenState& state) {
  // An OpenGL window is made only over a pixel format that meets the attributes, so the window
  // answers; a context on it (costly with a software renderer, multisampled above all) would
  // tell no more about the format.
  ApplyPixelFormatAttributes(state, true);
  // SDL reads the OpenGL attributes when it creates the window, so they have to be set before this
  // call.
  SDL_Window* window = SDL_CreateWindow("", 0, 0, 16, 16, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
  if (!window) return false;
  SDL_DestroyWindow(window);
  return true;
}

CSdlWindowBackend::CSdlWindowBackend(std::function<void(const SDL_Event&)> dispatcher)
    : mDispatcher(std::move(dispatcher)) {}

TGameWindow* CSdlWindowBackend::CreateGameWindow(int32_t width, int32_t height, const char* name,
                                                 uint32_t style) {
  // The backend keeps no pointer to the window and does not delete it.
  return new CGameWindow(width, height, name, style);
}

namespace {
bool gAlertsAnsweredByDefault = false;
}  // namespace

void SetAlertsAnsweredByDefault(bool on) { gAlertsAnsweredByDefault = on; }

int CSdlWindowBackend::RunAlert(const char* caption, const char* text, const char* defaultButton,
                                const char* alternateButton, const char* otherButton) {
  const char* seam = std::getenv("QLDX_ANSWER_ALERTS");
  if (gAlertsAnsweredByDefault || (seam && std::strcmp(seam, "1") == 0)) {
    // A button that was not given prints as "-", so the line keeps its three places: "alert: Quit
    // | Sure? | Yes / No / -".
    auto shown = [](const char* button) { return button ? Cp1252ToUtf8(button) : std::string("-"); };
    std::printf("alert: %s | %s | %s / %s / %s\n", Cp1252ToUtf8(caption ? caption : "").c_str(),
                Cp1252ToUtf8(text ? text : "").c_str(), shown(defaultButton).c_str(), shown(alternateButton).c_str(),
                shown(otherButton).c_str());
    // Flushed at once so that a test reading the output through a pipe sees the line while the
    // program still runs.
    std::fflush(stdout);
    // The same value as the id the default button has in the message box below.
    return 1;
  }
  const std::string title = Cp1252ToUtf8(caption), message = Cp1252ToUtf8(text);
  // The button records point into these strings until the box closes. A fixed array keeps them in
  // place, where a growing vector could move them and leave the pointers dangling.
  std::string titles[3];
  SDL_MessageBoxButtonData buttons[3];
  int count = 0;
  auto add = [&](const char* label, int id, Uint32 flags) {
    // A missing label takes no slot, so the buttons in use stay together at the front and count
    // tells SDL how many there are.
    if (!label) return;
    titles[count] = Cp1252ToUtf8(label);
    buttons[count] = SDL_MessageBoxButtonData{flags, id, titles[count].c_str()};
    ++count;
  };
  add(defaultButton, 1, SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT);
  add(alternateButton, 0, 0);
  add(otherButton, -1, SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT);
  TGameWindow* game = getGameWindowWrapper();
  // With no game window, or one of another class, the cast gives null and the box opens without a
  // parent.
  auto* window = dynamic_cast<CGameWindow*>(game);
  SDL_MessageBoxData data{SDL_MESSAGEBOX_INFORMATION, window ? window->Window() : nullptr,
                          title.c_str(), message.c_str(), count, buttons, nullptr};
  int answer = 2;  // outside the answers: the alert could not be shown
  if (SDL_ShowMessageBox(&data, &answer) != 0) return 2;
  return answer;
}

void CSdlWindowBackend::ProcessEventsForMs(uint32_t ms) {
  // Drops clicks made before the wait began. SDL takes a range of event types here, and button
  // down and button up are neighbours; motion and wheel events stay queued.
  SDL_FlushEvents(SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP);
  // The difference of unsigned ticks stays right when the tick counter wraps.
  const Uint32 start = SDL_GetTicks();
  // Waits for events rather than spinning: the time is the desktop's, not this core's.
  for (Uint32 elapsed = 0;; elapsed = SDL_GetTicks() - start) {
    SDL_Event event;
    // With ms at 0 this is 0 from the start, so one event at most is polled and the loop ends
    // without waiting. Without a dispatcher, events are taken and dropped.
    const int remaining = elapsed < ms ? int(ms - elapsed) : 0;
    if ((remaining > 0 ? SDL_WaitEventTimeout(&event, remaining) : SDL_PollEvent(&event)) && mDispatcher)
      mDispatcher(event);
    // Checked after the dispatch, so the time a handler takes counts towards the wait.
    if (SDL_GetTicks() - start >= ms) break;
  }
}

void CSdlWindowBackend::GetKeys(uint8_t keyMap[16]) {
  static const SKeyCodeMap map;
  int count = 0;
  const Uint8* state = SDL_GetKeyboardState(&count);
  std::memset(keyMap, 0, 16);
  for (int code = 0; code < 128; ++code) {
    for (SDL_Scancode scancode : map.codes[code]) {
      // SDL's state array has count entries, so the scancode is checked against it before the
      // lookup.
      if (scancode != SDL_SCANCODE_UNKNOWN && scancode < count && state[scancode])
        keyMap[code >> 3] |= static_cast<uint8_t>(1 << (code & 7));
    }
  }
}

uint32_t CSdlWindowBackend::GetCurrentKeyModifiers() {
  const SDL_Keymod mod = SDL_GetModState();
  uint32_t result = 0;
  // The bit layout differs from that of DesktopModifierFlags(), and the GUI keys are not reported:
  // Shift with Ctrl gives 0x1200.
  if (mod & KMOD_SHIFT) result |= 0x0200;
  if (mod & KMOD_ALT) result |= 0x0800;
  if (mod & KMOD_CTRL) result |= 0x1000;
  return result;
}

HDesktopCursor CSdlWindowBackend::CreateDesktopCursor(const uint8_t* rgba, int32_t width,
                                                      int32_t height, int32_t hotX, int32_t hotY) {
  // The surface borrows the caller's pixels without copying them, in rows of width * 4 bytes with
  // no padding. RGBA32 means the byte order R, G, B, A in memory on any processor. The cast is
  // there because SDL's parameter is not const; the pixels are just read.
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(
      const_cast<uint8_t*>(rgba), width, height, 32, width * 4, SDL_PIXELFORMAT_RGBA32);
  if (!surface) return nullptr;
  SDL_Cursor* cursor = SDL_CreateColorCursor(surface, hotX, hotY);
  // The finished cursor does not need the surface, which is freed whether or not the cursor could
  // be made.
  SDL_FreeSurface(surface);
  return cursor;
}

void CSdlWindowBackend::SetDesktopCursor(HDesktopCursor cursor) {
  auto* sdlCursor = static_cast<SDL_Cursor*>(cursor);
  // A null cursor leaves the present one in place, and setting the one already shown is skipped.
  if (sdlCursor && SDL_GetCursor() != sdlCursor) SDL_SetCursor(sdlCursor);
}

void CSdlWindowBackend::ReleaseDesktopCursor(HDesktopCursor cursor) {
  if (cursor) SDL_FreeCursor(static_cast<SDL_Cursor*>(cursor));
}

int32_t CSdlWindowBackend::VideoMemoryMegs() {
  // Mesa's renderer query; only an accelerated renderer counts, as on every platform.
  const char* driver = SDL_GetCurrentVideoDriver();
  // The GLX calls below need an X11 display and a current context. Without them the answer is 0,
  // as for each failure further down.
  if (!driver || std::strcmp(driver, "x11") != 0 || !SDL_GL_GetCurrentContext()) return 0;
  Display* display = glXGetCurrentDisplay();
  // The extension is checked first because libepoxy ends the process when a function it cannot
  // resolve is called.
  if (!display || !epoxy_has_glx_extension(display, DefaultScreen(display), "GLX_MESA_query_renderer"))
    return 0;
  unsigned int accelerated = 0, megabytes = 0;
  if (!glXQueryCurrentRendererIntegerMESA(GLX_RENDERER_ACCELERATED_MESA, &accelerated) ||
      !accelerated)
    return 0;
  // Mesa gives this value in megabytes already, so it needs no conversion.
  if (!glXQueryCurrentRendererIntegerMESA(GLX_RENDERER_VIDEO_MEMORY_MESA, &megabytes)) return 0;
  return static_cast<int32_t>(megabytes);
}

}  // namespace Halvik
