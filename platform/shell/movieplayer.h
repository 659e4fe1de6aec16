#pragma once
// The intro movie player. The game makes one per movie, opens a file, plays it to its end or
// until the player clicks, and deletes it. `RealMoviePlayer` draws in the game window: black,
// the movie centred at the window's height (a movie wider than the window is cut at the
// sides), its frames converted into one reused texture and shown when their time has come,
// its sound resampled to an SDL audio device. The cursor is hidden while it plays and shown
// again once for every hide when the player is deleted. Only a mouse click skips: a press
// arms the skip, the release ends the movie; keys never skip.
#include <SDL2/SDL.h>

#include <cstdint>
#include <functional>
#include <memory>

namespace Halvik {

class MoviePlayer {
 public:
  // What skips a movie: bits of the mask `play` takes (the game passes all, 31).
  static constexpr uint32_t kSkipMouse = 1, kSkipEscape = 2, kSkipReturn = 4, kSkipSpace = 8,
                            kSkipOtherKey = 16;

  virtual ~MoviePlayer() = default;
  // 1 when the movie at path (relative to the working directory) was opened, 0 otherwise.
  virtual int openFile(const char* path);
  virtual void hideDesktop(bool hide);
  virtual void show();
  virtual void showPoster();
  // Plays from the beginning: 1 when the movie ran to its end, 0 when skipped, -1 when it
  // cannot be shown.
  virtual int play(uint32_t skipMask);
  virtual void sizeChanged();

  // A new RealMoviePlayer; the caller owns it.
  static MoviePlayer* CreateMoviePlayer();

 protected:
  float mMinimumScale = 0;
  float mMaximumScale = 0;
  bool mScaling = false;  // the optional scaling is never switched on
};

class CMovieDecoder;
class CMovieScreen;

class RealMoviePlayer : public MoviePlayer {
 public:
  RealMoviePlayer();
  ~RealMoviePlayer() override;

  int openFile(const char* path) override;
  void show() override;
  void showPoster() override;
  int play(uint32_t skipMask) override;

  // Called after each frame is drawn and before it is shown, with the frame's time (seconds);
  // the window's back buffer holds the frame then.
  void SetFrameDrawnHook(std::function<void(double time)> hook) { mFrameDrawn = std::move(hook); }
  float DisplayWidth() const { return mDisplayWidth; }
  float DisplayHeight() const { return mDisplayHeight; }
  int CursorHides() const { return mCursorHides; }

 private:
  void DrawFrame(double time);
  void PumpOneEvent();

  std::unique_ptr<CMovieDecoder> mMovie;
  std::unique_ptr<CMovieScreen> mScreen;  // the texture and the window it draws in
  uint32_t mSkipFlags = 0;
  bool mMouseDown = false;
  bool mFullScreen = false;
  float mMovieWidth = 0, mMovieHeight = 0;
  float mDisplayWidth = 0, mDisplayHeight = 0;
  int mCursorHides = 0;
  SDL_AudioDeviceID mAudio = 0;
  std::function<void(double)> mFrameDrawn;
};

}  // namespace Halvik
