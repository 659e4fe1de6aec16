/*
 * Holds one movie picture as a texture in the given OpenGL context and draws it as a centred
 * rectangle with the fixed-function pipeline. The constructor allocates the texture, Upload
 * refills it and Draw paints whatever was uploaded last. Each of them, like the destructor, holds
 * a CCurrentContext while it works, so callers may have another context current.
 */
#include "platform/shell/moviescreen.h"

#include <epoxy/gl.h>

namespace Halvik {

namespace {

// Makes a context current for a while and restores the one before.
class CCurrentContext {
 public:
  CCurrentContext(SDL_Window* window, SDL_GLContext context)
      : mWindow(SDL_GL_GetCurrentWindow()), mContext(SDL_GL_GetCurrentContext()) {
    if (mContext != context) SDL_GL_MakeCurrent(window, context);
  }
  ~CCurrentContext() {
    // When no context was current before, there is nothing to go back to and the new one stays
    // current.
    if (mContext && mContext != SDL_GL_GetCurrentContext()) SDL_GL_MakeCurrent(mWindow, mContext);
  }

 private:
  SDL_Window* mWindow;
  SDL_GLContext mContext;
};

}  // namespace

CMovieScreen::CMovieScreen(SDL_Window* window, SDL_GLContext context, int width, int height)
    : mWindow(window), mContext(context), mWidth(width), mHeight(height) {
  CCurrentContext current(mWindow, mContext);
  // Errors left by earlier calls are cleared first, so that mOk tells only about making this
  // texture.
  while (glGetError() != GL_NO_ERROR) {
  }
  glGenTextures(1, &mTexture);
  glBindTexture(GL_TEXTURE_2D, mTexture);
  // The default minifying filter expects mipmaps; with the single level made here the texture
  // would be incomplete and not sampled.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  // The null pointer only reserves storage; the contents are undefined until the first Upload.
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
  glBindTexture(GL_TEXTURE_2D, 0);
  mOk = glGetError() == GL_NO_ERROR;
}

CMovieScreen::~CMovieScreen() {
  CCurrentContext current(mWindow, mContext);
  glDeleteTextures(1, &mTexture);
}

void CMovieScreen::Upload(const uint8_t* rgba) {
  CCurrentContext current(mWindow, mContext);
  glPushClientAttrib(GL_CLIENT_PIXEL_STORE_BIT);
  GLint bound = 0;
  glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
  // With an unpack buffer bound, OpenGL would take rgba as an offset into that buffer instead of a
  // memory address.
  glBindBuffer(GL_PIXEL_UNPACK_BUFFER, 0);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
  glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
  glPixelStorei(GL_UNPACK_SKIP_ROWS, 0);
  glPixelStorei(GL_UNPACK_SKIP_PIXELS, 0);
  glBindTexture(GL_TEXTURE_2D, mTexture);
  glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, mWidth, mHeight, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
  glBindTexture(GL_TEXTURE_2D, GLuint(bound));
  glPopClientAttrib();
}

void CMovieScreen::Draw(float displayWidth, float displayHeight) {
  CCurrentContext current(mWindow, mContext);
  int w = 0, h = 0;
  SDL_GL_GetDrawableSize(mWindow, &w, &h);
  // The attribute stack covers neither the program nor the framebuffer binding, so these are read
  // here and set again by hand at the end.
  GLint program = 0, framebuffer = 0;
  glGetIntegerv(GL_CURRENT_PROGRAM, &program);
  glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &framebuffer);
  glPushAttrib(GL_ALL_ATTRIB_BITS);
  glUseProgram(0);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glViewport(0, 0, w, h);
  glDisable(GL_SCISSOR_TEST);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_STENCIL_TEST);
  glDisable(GL_BLEND);
  glDisable(GL_LIGHTING);
  glDisable(GL_CULL_FACE);
  glDisable(GL_ALPHA_TEST);
  glDisable(GL_FOG);
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  glClearColor(0, 0, 0, 1);
  glClear(GL_COLOR_BUFFER_BIT);
  glMatrixMode(GL_TEXTURE);
  glPushMatrix();
  glLoadIdentity();
  glMatrixMode(GL_PROJECTION);
  glPushMatrix();
  glLoadIdentity();
  // The origin is the top left corner with y growing downwards, so the picture's first row, at
  // texture coordinate 0, lands at the top.
  glOrtho(0, w, h, 0, -1, 1);
  glMatrixMode(GL_MODELVIEW);
  glPushMatrix();
  glLoadIdentity();
  glActiveTexture(GL_TEXTURE0);
  glEnable(GL_TEXTURE_2D);
  glBindTexture(GL_TEXTURE_2D, mTexture);
  glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
  // A picture 1440 wide in a 1280 wide window gives left = 640 - 720 = -80, which cuts 80 pixels
  // from each side.
  const float left = float(w) / 2 - displayWidth / 2, top = float(h) / 2 - displayHeight / 2;
  glBegin(GL_QUADS);
  glTexCoord2f(0, 0);
  glVertex2f(left, top);
  glTexCoord2f(1, 0);
  glVertex2f(left + displayWidth, top);
  glTexCoord2f(1, 1);
  glVertex2f(left + displayWidth, top + displayHeight);
  glTexCoord2f(0, 1);
  glVertex2f(left, top + displayHeight);
  glEnd();
  glBindTexture(GL_TEXTURE_2D, 0);
  glMatrixMode(GL_MODELVIEW);
  glPopMatrix();
  glMatrixMode(GL_PROJECTION);
  glPopMatrix();
  glMatrixMode(GL_TEXTURE);
  glPopMatrix();
  glPopAttrib();
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, GLuint(framebuffer));
  glUseProgram(GLuint(program));
}

}  // namespace Halvik
