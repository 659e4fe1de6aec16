/*
 * Keeps one record of the context last made current, and sends every change through MakeCurrent so
 * that the record, the cached SDL handle and the change counter move together.
 * EnsureCurrentContext compares against that record to skip needless switches, while
 * SetSharedContext switches for as long as it takes to read the driver's limits. Error polling
 * stands apart from this: QuickErrorCheck thins out the calls to getGLErrors_, which empties the
 * OpenGL queue.
 */
#include "platform/d3d9/glcontext.h"

#include <epoxy/gl.h>
#include <GL/glu.h>

#include <cmath>
#include <cstdio>
#include <cstring>

#include "platform/win32/debug.h"

namespace Halvik {

float openGLVersion = 0;
int32_t largestTextureSide = 0;
int32_t gQuickErrorCheckCount = 0;

namespace {

GLContext* gCurrentContext = nullptr;
SDL_GLContext gCurrentCGLContext = nullptr;
GLContext* gSharedContext = nullptr;
uint64_t gMakeCurrentCount = 0;

void MakeCurrent(GLContext* context) {
  ++gMakeCurrentCount;
  if (context)
    SDL_GL_MakeCurrent(context->window, context->context);
  else
    SDL_GL_MakeCurrent(nullptr, nullptr);
  gCurrentContext = context;
  // Read back from SDL rather than copied from the argument: after a failed switch the handle
  // differs from the wanted one, so the next EnsureCurrentContext tries again.
  gCurrentCGLContext = SDL_GL_GetCurrentContext();
}

}  // namespace

GLContext* GetCurrentContext() { return gCurrentContext; }
SDL_GLContext GetLocalContext() { return gCurrentCGLContext; }
void SetCurrentContext(GLContext* context) { MakeCurrent(context); }

void EnsureCurrentContext(GLContext* context) {
  const SDL_GLContext wanted = context ? context->context : nullptr;
  // The record alone is not enough: asking SDL as well notices a switch that did not go through
  // MakeCurrent.
  if (context == gCurrentContext && wanted == gCurrentCGLContext &&
      SDL_GL_GetCurrentContext() == wanted)
    return;
  MakeCurrent(context);
}

void UseSharedContext() { SetCurrentContext(gSharedContext); }
GLContext* GetSharedContext() { return gSharedContext; }
uint64_t MakeCurrentCount() { return gMakeCurrentCount; }

bool FitsLargestTexture(uint32_t width, uint32_t height) {
  return largestTextureSide <= 0 || (width <= uint32_t(largestTextureSide) && height <= uint32_t(largestTextureSide));
}

float ParseOpenGLVersion(const char* versionText) {
  char digits[33] = {};
  size_t n = 0;
  // Copying stops at the first character that is neither digit nor dot: "4.6.0 Core" leaves
  // "4.6.0", of which sscanf reads 4.6. A null text, or one that starts with a letter, gives 0.
  // The limit of 32 keeps the last byte of digits as terminator.
  while (versionText && n < 32 &&
         ((versionText[n] >= '0' && versionText[n] <= '9') || versionText[n] == '.')) {
    digits[n] = versionText[n];
    ++n;
  }
  float version = 0;
  std::sscanf(digits, "%f", &version);
  return std::roundf(version * 10) / 10;
}

void SetSharedContext(GLContext* context) {
  GLContext* previous = gCurrentContext;
  gSharedContext = context;
  SetCurrentContext(context);
  if (context) {
    openGLVersion = ParseOpenGLVersion(reinterpret_cast<const char*>(glGetString(GL_VERSION)));
    QLDX_Log(20, "GlVersion %f", openGLVersion);
    GLint largest = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &largest);
    largestTextureSide = largest;
    const GLubyte* vendor = glGetString(GL_VENDOR);
    QLDX_Log(20, "Driver vendor: '%s'", vendor ? reinterpret_cast<const char*>(vendor) : "");
  }
  SetCurrentContext(previous);
}

uint32_t getGLErrors_(const char* label, const char* file, int line) {
  if (!SDL_GL_GetCurrentContext()) return 0;
  GLenum error = glGetError();
  // An invalid operation as the first answer ends the check with 0 and without a log line.
  if (error == GL_NO_ERROR || error == GL_INVALID_OPERATION) return 0;
  const GLenum first = error;
  int logged = 0;
  while (error != GL_NO_ERROR) {
    if (error == GL_INVALID_OPERATION) {
      // A queue that answers "invalid operation" twice running is a context that is gone.
      if (glGetError() == GL_INVALID_OPERATION) return GL_INVALID_OPERATION;
    }
    const char* text = reinterpret_cast<const char*>(gluErrorString(error));
    if (logged == 0)
      QLDX_Log(15, "gl has err %s (0x%05X) from %s (%s:%d)", text ? text : "", error,
               label ? label : "", sourceFileBaseName(file), line);
    else
      QLDX_Log(15, "... and %s (0x%05X)", text ? text : "", error);
    ++logged;
    error = glGetError();
    if (logged > 10 && error == GL_INVALID_OPERATION) break;
  }
  return first;
}

void QuickErrorCheck(const char* label) {
  // The label logged belongs to the call that reached 1,000; the error itself may come from any
  // OpenGL call since the queue was last emptied.
  if (++gQuickErrorCheckCount >= 1000) {
    gQuickErrorCheckCount = 0;
    getGLErrors_(label, __FILE__, __LINE__);
  }
}

}  // namespace Halvik
