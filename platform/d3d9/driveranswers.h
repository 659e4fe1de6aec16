#pragma once
// What the OpenGL driver told about an adapter, kept for the process. Each question needs a
// context, and a context of its own costs a hidden window and a driver context; the start asks
// the same questions twice (the display probe, then the game's device), and the driver's
// answers do not change while the process runs. The layer's preferences are applied to these
// answers at every question, so a changed preference still counts.
#include <cstdint>
#include <string>

namespace Halvik {

struct SDriverAnswers {
  bool known = false;        // the answers below were read
  bool accelerated = false;  // an accelerated context could be made
  int32_t textureUnits = 0;  // GL_MAX_TEXTURE_UNITS
  int32_t clipPlanes = 0;    // GL_MAX_CLIP_PLANES
  std::string renderer;      // GL_RENDERER
  std::string version;       // GL_VERSION
  std::string extensions;    // GL_EXTENSIONS
};

// The answers of the adapter (by its number), empty until filled in.
SDriverAnswers& DriverAnswers(uint32_t adapter);

}  // namespace Halvik
