#pragma once
// Which OpenGL context the layer made current, and the one context shared by the game window,
// render targets and textures. A context here is a window with its SDL OpenGL context; the
// game window's record is handed over as the shared context when the device opens the window.
// OpenGL errors are only logged: at chosen points (getGLErrors) and, in operations that run
// often, once every 1,000 calls through one shared counter (QuickErrorCheck).
#include <SDL2/SDL.h>

#include <cstdint>

#include "platform/d3dximage/osexcept.h"

namespace Halvik {

struct GLContext {
  SDL_Window* window = nullptr;
  SDL_GLContext context = nullptr;
};

// The context last made current through SetCurrentContext (null when none).
GLContext* GetCurrentContext();
// The SDL context current on the thread, as read right after the last change.
SDL_GLContext GetLocalContext();
// Makes the context current (null: none), on every call.
void SetCurrentContext(GLContext* context);
// Makes the context current only when it is not already the current one; the draw path
// uses it so that a frame of draws does not switch contexts once per call.
void EnsureCurrentContext(GLContext* context);
void UseSharedContext();
GLContext* GetSharedContext();
// Records the shared context, reads the driver's version and vendor with it current, and
// makes the previous context current again.
void SetSharedContext(GLContext* context);
// Makes the shared context current for a scope and gives the previous one back.
class SharedContextScope {
 public:
  SharedContextScope() : mPrevious(GetCurrentContext()) { EnsureCurrentContext(GetSharedContext()); }
  ~SharedContextScope() { EnsureCurrentContext(mPrevious); }
  SharedContextScope(const SharedContextScope&) = delete;
  SharedContextScope& operator=(const SharedContextScope&) = delete;

 private:
  GLContext* mPrevious;
};
// How many times a context was really made current (the state-update benchmark reads it).
uint64_t MakeCurrentCount();

// The driver's OpenGL version rounded to one decimal (2.06 gives 2.1); 0 before the first
// shared context.
extern float openGLVersion;
// The driver's largest texture side, read with the first shared context; 0 before it.
extern int32_t largestTextureSide;
// Whether a texture of these sides fits the driver (true while the side is not known yet): a
// texture beyond it is refused when made, as a device refuses one beyond its caps, instead of
// being allocated and then left empty by the driver.
bool FitsLargestTexture(uint32_t width, uint32_t height);
// The leading version number of a GL_VERSION text, rounded to one decimal.
float ParseOpenGLVersion(const char* versionText);

// Drains and logs the OpenGL error queue; the first error found, or 0.
uint32_t getGLErrors_(const char* label, const char* file, int line);
#define getGLErrors(label) ::Halvik::getGLErrors_((label), __FILE__, __LINE__)
// Counts one call of a frequent operation; every 1,000th call polls the errors.
void QuickErrorCheck(const char* label);
extern int32_t gQuickErrorCheckCount;

}  // namespace Halvik
