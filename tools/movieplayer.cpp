// Plays movie files in a game window the way the game's start does.
//   movieplayer [--fullscreen] [--size W H] FILE...
// Prints, per file, 1 when it ran to its end, 0 when a click skipped it, and "not opened"
// when it cannot be read.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "platform/shell/movieplayer.h"
#include "platform/shell/sdlbackend.h"
#include "platform/win32/window.h"
#include "engine/foundation/programusage.h"

namespace {
SProgramUsage const kUsage{
    "movieplayer",
    {"movieplayer [--fullscreen] [--size W H] FILE..."},
    {{"--fullscreen", "", "play in a full-screen window"},
     {"--size", "W H", "the window's size"},
     {"--help", "", "print this and exit"}}};
}  // namespace

int main(int argc, char** argv) {
  if (int const status = CheckProgramOptions(argc, argv, kUsage); status >= 0)
    return status;
  bool fullscreen = false;
  int width = 1024, height = 768;
  int first = 1;
  for (; first < argc && argv[first][0] == '-'; ++first) {
    if (std::strcmp(argv[first], "--fullscreen") == 0) {
      fullscreen = true;
    } else if (std::strcmp(argv[first], "--size") == 0 && first + 2 < argc) {
      width = std::atoi(argv[++first]);
      height = std::atoi(argv[++first]);
    } else {
      break;
    }
  }
  if (first >= argc || width <= 0 || height <= 0) {
    return ProgramUsageError(kUsage, "no movie file, or a bad size");
  }
  if (SDL_Init(SDL_INIT_VIDEO) != 0) {
    std::fprintf(stderr, "movieplayer: no display: %s\n", SDL_GetError());
    return 1;
  }
  Halvik::CSdlWindowBackend backend;
  Halvik::InstallWindowBackend(&backend);
  Windows::HWND hwnd = Windows::CreateWindowExA(0, "movieplayer", "Movie player", Windows::WS_VISIBLE, 0, 0, width,
                                                height, nullptr, nullptr, nullptr, nullptr);
  Halvik::TGameWindow* window = Halvik::getGameWindowWrapper();
  if (!hwnd || !window || !window->OpenOnAdapter(0, float(width), float(height), 32, fullscreen)) {
    std::fprintf(stderr, "movieplayer: cannot open the window\n");
    return 1;
  }
  int status = 0;
  for (int i = first; i < argc; ++i) {
    std::unique_ptr<Halvik::MoviePlayer> player(Halvik::MoviePlayer::CreateMoviePlayer());
    if (player->openFile(argv[i]) > 0) {
      std::printf("%s: %d\n", argv[i], player->play(31));
      std::fflush(stdout);
    } else {
      std::printf("%s: not opened\n", argv[i]);
      status = 1;
    }
  }
  Windows::DestroyWindow(hwnd);
  Halvik::InstallWindowBackend(nullptr);
  SDL_Quit();
  return status;
}
