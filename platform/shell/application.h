#pragma once
// The program's spine on the desktop: the process entry starts SDL, prepares the working
// folders, calls the game's entry point once and then repeats one pass at a time: dispatch one
// pending desktop event without waiting, or else, while the game is active, run one tick of
// the game. The loop itself never sleeps; the game's pass sleeps when its window is inactive.
// When a tick answers false the game's shut-down runs and the process ends with status 0.
// Closing the window, the desktop's quit request and Super+Q end the process at once with
// status 0 without the game's shut-down, as a desktop application's Quit does.
//
// Events reach the game through the view of the game window (Win32 messages); focus changes
// set `Halvik::gIsGameFrontmost`; minimising a full-screen game pauses its ticks and takes it
// to a temporary window until it is restored.
#include <SDL2/SDL.h>

#include <cstdint>

namespace Halvik {

// The game's side of the shell, called on the one thread.
struct SGameHooks {
  bool (*systemInits)() = nullptr;    // once at launch; false stops the start
  int (*mainEntryPoint)() = nullptr;  // the game's start-up
  bool (*mainTick)() = nullptr;       // one pass; false when the game has stopped
  void (*mainShutdown)() = nullptr;   // after the last pass
  void (*suspendedRender)() = nullptr;  // the window needs redrawing
};

// While true (before the game's entry) events get the desktop's own handling only.
extern bool gNormalEvents;
// Pauses (true) or resumes (false) the game's ticks.
void suspendGameThread(bool suspend);
bool IsGameActive();

class CShellApplication {
 public:
  // Runs the program. Returns only when the shell cannot start (no display, no user data
  // folder, the game's system initialisation refused), with the status to exit with; every
  // other road ends the process itself.
  static int Run(int argc, char** argv, const SGameHooks& hooks);
  static CShellApplication* getMain();

  // Routes one desktop event as the application does.
  void SendEvent(const SDL_Event& event);
  // Closes the game window and ends the process with status 0.
  [[noreturn]] void quitGameThread();
  // The desktop's termination: ends the process at once with status 0.
  [[noreturn]] void Terminate();

 private:
  explicit CShellApplication(const SGameHooks& hooks) : mHooks(hooks) {}
  int Launch(int argc, char** argv);
  [[noreturn]] void MainWinThreadProc();
  void RouteKey(const SDL_KeyboardEvent& key);
  void RouteWindowEvent(const SDL_WindowEvent& window);
  void WatchMouse();
  void WillHide();
  void DidUnhide();

  SGameHooks mHooks;
  bool mThreadDone = true;      // true before the game starts and after it ends
  bool mAppQuitThrown = false;  // quit request, checked before every pass
  bool mFullscreenTabbed = false;  // hidden while the game was full screen
  uint32_t mLastWatch = 0;      // SDL ticks of the last mouse watch
};

}  // namespace Halvik
