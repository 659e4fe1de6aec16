/*
 * Plays a movie in the game window, timed by SDL's performance counter. openFile makes the decoder
 * and works out the drawn size, show makes the texture screen and hides the cursor, and play runs
 * a loop that queues sound, draws a frame when it is due and handles one event per turn. play and
 * showPoster call show themselves, so only openFile has to come first. The base class's methods do
 * nothing, and its openFile and play answer -1.
 */
#include "platform/shell/movieplayer.h"

#include <algorithm>
#include <vector>

#include "platform/shell/application.h"
#include "platform/shell/gamewindow.h"
#include "platform/shell/moviedecoder.h"
#include "platform/shell/moviescreen.h"
#include "platform/win32/debug.h"
#include "platform/win32/window.h"

namespace Halvik {

int MoviePlayer::openFile(const char*) { return -1; }
void MoviePlayer::hideDesktop(bool) {}
void MoviePlayer::show() {}
void MoviePlayer::showPoster() {}
int MoviePlayer::play(uint32_t) { return -1; }
void MoviePlayer::sizeChanged() {}

MoviePlayer* MoviePlayer::CreateMoviePlayer() { return new RealMoviePlayer(); }

namespace {

CGameWindow* GameWindow() { return dynamic_cast<CGameWindow*>(getGameWindowWrapper()); }

}  // namespace

RealMoviePlayer::RealMoviePlayer() = default;

// Deleting the screen makes its context current to free the texture, so the game window and its
// context must still exist here.
RealMoviePlayer::~RealMoviePlayer() {
  for (; mCursorHides > 0; --mCursorHides) SDL_ShowCursor(SDL_ENABLE);
  if (mAudio) SDL_CloseAudioDevice(mAudio);
  mScreen.reset();
  mMovie.reset();
}

// The new movie replaces the old one only after it has opened; a failed open leaves the members as
// they were.
int RealMoviePlayer::openFile(const char* path) {
  auto movie = std::make_unique<CMovieDecoder>();
  if (!path || !movie->Open(path)) {
    QLDX_Log(15, "Cannot open the movie '%s': %s", path ? path : "", movie->Error().c_str());
    return 0;
  }
  mMovie = std::move(movie);
  mMovieWidth = float(mMovie->Width());
  mMovieHeight = float(mMovie->Height());
  float height = mMovieHeight;
  if (CGameWindow* window = GameWindow(); window && window->Window()) {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(window->Window(), &w, &h);
    if (h > 0) height = float(h);
  }
  mDisplayHeight = height;
  // The movie's proportions are kept: 640 x 480 in a drawable 1080 high gives 640 / 480 * 1080 =
  // 1440 wide.
  mDisplayWidth = mMovieWidth / mMovieHeight * height;
  return 1;
}

void RealMoviePlayer::show() {
  CGameWindow* window = GameWindow();
  if (!mScreen && mMovie && window && window->Window() && window->Context()) {
    mFullScreen = window->IsFullscreen();
    sizeChanged();
    auto screen = std::make_unique<CMovieScreen>(window->Window(), window->Context(), mMovie->Width(), mMovie->Height());
    if (!screen->Ok()) {
      QLDX_Log(15, "Cannot make the movie's texture");
      return;
    }
    mScreen = std::move(screen);
  }
  // Hiding only at a count of zero keeps repeated calls, as from showPoster and then play, from
  // hiding the cursor twice.
  if (mScreen && mCursorHides == 0) {
    SDL_ShowCursor(SDL_DISABLE);
    ++mCursorHides;
    SDL_RaiseWindow(mScreen->Window());
  }
}

void RealMoviePlayer::showPoster() {
  if (mMovie && mMovie->Rewind() && mMovie->NextFrame()) {
    show();
    if (mScreen) {
      DrawFrame(mMovie->FrameTime());
      SDL_GL_SwapWindow(mScreen->Window());
    }
    return;
  }
  show();
}

// Needs both the movie and the screen; the callers check them first.
void RealMoviePlayer::DrawFrame(double time) {
  mScreen->Upload(mMovie->Picture());
  mScreen->Draw(mDisplayWidth, mDisplayHeight);
  if (mFrameDrawn) mFrameDrawn(time);
}

void RealMoviePlayer::PumpOneEvent() {
  // The layer's current context is kept across the desktop's event handling.
  SDL_Window* window = SDL_GL_GetCurrentWindow();
  SDL_GLContext context = SDL_GL_GetCurrentContext();
  SDL_Event event;
  // Taking one event per call lets play see a press and its release on separate turns, even when
  // both are already queued. Draining the queue here would lose a quick click.
  if (SDL_PollEvent(&event)) {
    if (event.type == SDL_MOUSEBUTTONDOWN) mMouseDown = true;
    else if (event.type == SDL_MOUSEBUTTONUP) mMouseDown = false;
    if (CShellApplication* application = CShellApplication::getMain()) application->SendEvent(event);
  }
  if (context && SDL_GL_GetCurrentContext() != context) SDL_GL_MakeCurrent(window, context);
}

int RealMoviePlayer::play(uint32_t skipMask) {
  if (mMovie) mMovie->Rewind();
  show();
  if (!mScreen) return -1;
  mSkipFlags = 0;
  mMouseDown = false;

  if (mMovie->HasAudio() && !mAudio && (SDL_WasInit(SDL_INIT_AUDIO) || SDL_InitSubSystem(SDL_INIT_AUDIO) == 0)) {
    SDL_AudioSpec want{}, have{};
    want.freq = mMovie->SampleRate();
    want.format = AUDIO_S16SYS;
    want.channels = uint8_t(mMovie->Channels());
    want.samples = 1024;
    // With no changes allowed, SDL converts to the device's own format itself, so the decoder's
    // samples can be queued as they are.
    mAudio = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (!mAudio) QLDX_Log(15, "The movie plays without sound: %s", SDL_GetError());
  }
  if (mAudio) {
    SDL_ClearQueuedAudio(mAudio);
    SDL_PauseAudioDevice(mAudio, 0);
  }

  // Frames are shown when the clock reaches their time; the movie ends when its last frame
  // has been shown for the rest of the movie's duration.
  const uint64_t frequency = SDL_GetPerformanceFrequency();
  const uint64_t start = SDL_GetPerformanceCounter();
  auto clock = [&] { return double(SDL_GetPerformanceCounter() - start) / double(frequency); };
  bool haveFrame = mMovie->NextFrame();
  bool shown = false;
  double lastFrameTime = 0;
  int result = 1;
  for (;;) {
    if (mAudio) {
      const std::vector<int16_t> samples = mMovie->TakeSamples();
      if (!samples.empty()) SDL_QueueAudio(mAudio, samples.data(), uint32_t(samples.size() * sizeof(int16_t)));
    } else {
      // Without a device the samples are still taken, or they would pile up in the decoder for the
      // whole movie.
      mMovie->TakeSamples();
    }
    const double now = clock();
    // A turn draws at most one frame. Late frames are not dropped: the wait at the loop's end is
    // skipped while the next one is already due.
    if (haveFrame && mMovie->FrameTime() <= now) {
      lastFrameTime = mMovie->FrameTime();
      DrawFrame(lastFrameTime);
      SDL_GL_SwapWindow(mScreen->Window());
      shown = true;
      haveFrame = mMovie->NextFrame();
    }
    PumpOneEvent();
    // With a duration of 10 s and a last frame at 9.96 s, that frame stays until 10 s. An unknown
    // duration of 0 ends the movie as soon as the last frame is drawn.
    if (!haveFrame && (!shown || now >= std::max(mMovie->Duration(), lastFrameTime))) break;  // the end
    // The press stores the mask and a later turn with the button up finds it; a mask of 0 arms
    // nothing, so clicks then have no effect.
    if (mMouseDown) mSkipFlags |= skipMask;
    if (!mMouseDown && (mSkipFlags & skipMask)) {
      result = 0;
      break;
    }
    if (!(haveFrame && mMovie->FrameTime() <= clock())) SDL_Delay(1);
  }
  if (mAudio) {
    SDL_PauseAudioDevice(mAudio, 1);
    SDL_ClearQueuedAudio(mAudio);
  }
  return result;
}

}  // namespace Halvik
