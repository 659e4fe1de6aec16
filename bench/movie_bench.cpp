// The intro movie player's per-frame work on a 1024 x 576 movie (MJPEG, made into the build
// folder at start): decoding and converting a frame to RGBA, uploading it into the reused
// texture, and the three together with the draw. Target: under 10 ms a frame. Run under
// xvfb-run (the upload and draw need the game window's OpenGL context).
#include <SDL2/SDL.h>
#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include <cstdio>
#include <memory>
#include <string>

#include "platform/shell/gamewindow.h"
#include "platform/shell/moviedecoder.h"
#include "platform/shell/moviescreen.h"
#include "platform/shell/sdlbackend.h"
#include "platform/win32/window.h"
#include "tools/moviegen/moviewriter.h"

namespace {

const std::string kMoviePath = MOVIE_BENCH_FOLDER "/movie_bench_1024x576.mov";

struct SScreen {
  Halvik::CSdlWindowBackend backend;
  Halvik::CGameWindow* window = nullptr;
  std::unique_ptr<Halvik::CMovieScreen> screen;
  bool Open() {
    if (SDL_Init(SDL_INIT_VIDEO) != 0) return false;
    Halvik::InstallWindowBackend(&backend);
    Windows::CreateWindowExA(0, "bench", "movie_bench", Windows::WS_VISIBLE, 0, 0, 1024, 576, nullptr, nullptr,
                             nullptr, nullptr);
    window = dynamic_cast<Halvik::CGameWindow*>(Halvik::getGameWindowWrapper());
    if (!window || !window->OpenOnAdapter(0, 1024, 576, 32, false, 0, false, 0, false)) return false;
    screen = std::make_unique<Halvik::CMovieScreen>(window->Window(), window->Context(), 1024, 576);
    return screen->Ok();
  }
};

SScreen* Screen() {
  static SScreen* screen = [] {
    auto* s = new SScreen;
    return s->Open() ? s : nullptr;
  }();
  return screen;
}

// The next frame, starting over at the end.
void Next(Halvik::CMovieDecoder& movie) {
  if (!movie.NextFrame()) {
    movie.Rewind();
    movie.NextFrame();
  }
  movie.TakeSamples();
}

void DecodeAndConvert(benchmark::State& state) {
  Halvik::CMovieDecoder movie;
  if (!movie.Open(kMoviePath)) return state.SkipWithError("cannot open the movie");
  for (auto _ : state) {
    Next(movie);
    benchmark::DoNotOptimize(movie.Picture()[0]);
  }
}

void Upload(benchmark::State& state) {
  SScreen* screen = Screen();
  Halvik::CMovieDecoder movie;
  if (!screen || !movie.Open(kMoviePath)) return state.SkipWithError("no window or movie");
  Next(movie);
  for (auto _ : state) {
    screen->screen->Upload(movie.Picture());
    glFinish();
  }
}

void WholeFrame(benchmark::State& state) {
  SScreen* screen = Screen();
  Halvik::CMovieDecoder movie;
  if (!screen || !movie.Open(kMoviePath)) return state.SkipWithError("no window or movie");
  for (auto _ : state) {
    Next(movie);
    screen->screen->Upload(movie.Picture());
    screen->screen->Draw(1024, 576);
    glFinish();
  }
}

BENCHMARK(DecodeAndConvert)->Unit(benchmark::kMillisecond);
BENCHMARK(Upload)->Unit(benchmark::kMillisecond);
BENCHMARK(WholeFrame)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  SMovieLayout layout;
  layout.width = 1024;
  layout.height = 576;
  layout.framesPerSecond = 25;
  layout.seconds = 4;
  layout.colours = {{200, 40, 40}, {40, 200, 40}, {40, 40, 200}, {200, 200, 40}};
  layout.sampleRate = 22050;
  layout.pattern = true;
  layout.quality = 4;
  std::string error;
  if (!WriteMovie(kMoviePath, layout, &error)) {
    std::fprintf(stderr, "movie_bench: cannot write %s: %s\n", kMoviePath.c_str(), error.c_str());
    return 1;
  }
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
