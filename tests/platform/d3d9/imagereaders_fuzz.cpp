// Image files from mods through every reader, with and without compressed-texture support
// and as a header-only read: nothing may read or write outside its buffers.
#include <cstddef>
#include <cstdint>

#include "platform/d3dximage/osexcept.h"
#include "platform/d3dximage/textureimage.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  for (int mode = 0; mode < 3; ++mode) {
    Halvik::ReadOptions options;
    options.dxtSupported = mode == 1;
    options.infoOnly = mode == 2;
    options.colourKey = 0xFF00FF00;
    Halvik::TextureImage image;
    try {
      Halvik::ReadTextureImage(data, size, options, image);
    } catch (const Halvik::osExcept&) {
    }
  }
  return 0;
}
