#pragma once
// The movie's texture in the game window's OpenGL context, made once per movie and refilled
// with every frame. Each call makes the game window's context current for its work and
// restores the context that was current before.
#include <SDL2/SDL.h>

#include <cstdint>

namespace Halvik {

class CMovieScreen {
 public:
  CMovieScreen(SDL_Window* window, SDL_GLContext context, int width, int height);
  ~CMovieScreen();
  CMovieScreen(const CMovieScreen&) = delete;
  CMovieScreen& operator=(const CMovieScreen&) = delete;

  bool Ok() const { return mOk; }
  SDL_Window* Window() const { return mWindow; }

  // Copies a width x height RGBA picture (rows top down) into the texture.
  void Upload(const uint8_t* rgba);
  // Draws the texture over black, displayWidth x displayHeight centred in the window, with
  // the state of the Direct3D layer saved and restored around it; the caller presents.
  void Draw(float displayWidth, float displayHeight);

 private:
  SDL_Window* mWindow;
  SDL_GLContext mContext;
  int mWidth, mHeight;
  unsigned mTexture = 0;
  bool mOk = false;
};

}  // namespace Halvik
