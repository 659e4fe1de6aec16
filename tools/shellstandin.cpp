// A stand-in game behind the shell's entry hooks. It opens the game window through the Win32
// functions and the game window's opening, clears it to a fixed colour every pass, and writes
// every Win32 message its window procedure receives as one line "msg <code> <wParam> <lParam>"
// (decimal code, hexadecimal parameters) to the log file. Escape posts the quit message, after
// which the shell runs the shut-down hook, which writes "shutdown".
//
//   shellstandin [--log FILE] [--size WIDTHxHEIGHT] [--fullscreen]
#include <epoxy/gl.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/shell/gamehooks.h"
#include "platform/shell/shellmain.h"
#include "platform/win32/keycodes.h"
#include "platform/win32/messagequeue.h"
#include "platform/win32/time.h"
#include "platform/win32/window.h"
#include "engine/foundation/programusage.h"

namespace {
std::FILE* gLog = stdout;
int gWidth = 640, gHeight = 480;
bool gFullscreen = false;
bool gQuitSeen = false;
Windows::HWND gWindow = nullptr;

void Line(const char* format, unsigned a = 0, unsigned b = 0, unsigned c = 0) {
  std::fprintf(gLog, format, a, b, c);
  std::fputc('\n', gLog);
  std::fflush(gLog);
}
}  // namespace

bool gameSystemInits() { return true; }

int gameMainEntryPoint() {
  gWindow = Windows::CreateWindowExA(0, "standin", "Shell stand-in", Windows::WS_VISIBLE, 0, 0,
                                     gWidth, gHeight, nullptr, nullptr, nullptr, nullptr);
  Halvik::TGameWindow* window = Halvik::getGameWindowWrapper();
  if (!window || !window->OpenOnAdapter(0, static_cast<float>(gWidth), static_cast<float>(gHeight),
                                        32, gFullscreen)) {
    std::fprintf(stderr, "shellstandin: the game window could not be opened\n");
    std::exit(2);
  }
  Windows::ShowWindow(gWindow, Windows::SW_SHOW);
  const ScreenState* now = window->GetNow();
  Line("ready %u %u %u", static_cast<unsigned>(now->mWide), static_cast<unsigned>(now->mHigh),
       now->mFullscreen ? 1u : 0u);
  return 0;
}

bool gameMainTick() {
  Windows::MSG msg;
  while (Windows::PeekMessageA(&msg, nullptr, 0, 0, Windows::PM_REMOVE)) {
    Windows::TranslateMessage(&msg);
    Windows::DispatchMessageA(&msg);
  }
  if (gQuitSeen) return false;
  glClearColor(0.0f, 0.5f, 1.0f, 1.0f);
  glClear(GL_COLOR_BUFFER_BIT);
  Halvik::presentScreen();
  Windows::Sleep(5);
  return true;
}

void gameMainShutdown() { Line("shutdown"); }

void gameSuspendedRender() {}

int getMaxVertexPrograms() { return 20; }

Windows::LRESULT gameWindProc(Windows::HWND, Windows::UINT message, Windows::WPARAM wParam,
                              Windows::LPARAM lParam) {
  Line("msg %u %x %x", message, static_cast<unsigned>(wParam), static_cast<unsigned>(lParam));
  if (message == Windows::WM_KEYDOWN && wParam == Windows::VK_ESCAPE) Windows::PostQuitMessage(0);
  if (message == Windows::WM_QUIT) gQuitSeen = true;
  return 0;
}

namespace {
SProgramUsage const kUsage{
    "shellstandin",
    {"shellstandin [--log FILE] [--size WIDTHxHEIGHT] [--fullscreen]"},
    {{"--log", "FILE", "write every window message the stand-in game gets to the file"},
     {"--size", "WIDTHxHEIGHT", "the window's size"},
     {"--fullscreen", "", "a full-screen window"},
     {"--help", "", "print this and exit"}}};
}  // namespace

int main(int argc, char** argv) {
  if (int const status = CheckProgramOptions(argc, argv, kUsage); status >= 0)
    return status;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--log") == 0 && i + 1 < argc) {
      gLog = std::fopen(argv[++i], "w");
      if (!gLog) {
        std::fprintf(stderr, "shellstandin: cannot write %s\n", argv[i]);
        return 2;
      }
    } else if (std::strcmp(argv[i], "--size") == 0 && i + 1 < argc) {
      if (std::sscanf(argv[++i], "%dx%d", &gWidth, &gHeight) != 2 || gWidth <= 0 || gHeight <= 0) {
        std::fprintf(stderr, "shellstandin: bad size %s\n", argv[i]);
        return 2;
      }
    } else if (std::strcmp(argv[i], "--fullscreen") == 0) {
      gFullscreen = true;
    } else {
      return ProgramUsageError(kUsage, std::string("unknown option ") + argv[i]);
    }
  }
  return ShellMain(argc, argv);
}
