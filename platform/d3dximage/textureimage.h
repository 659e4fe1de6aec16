#pragma once
// Texture pixels as read from an image file, before any OpenGL upload: the raw data with
// its mip levels and cube faces, the Direct3D format and the OpenGL pixel format the upload
// uses. Level 0 is the image; each next level halves both sides (at least 1). Rows are
// stored top row first; a 32-bit pixel is the little-endian word 0xAARRGGBB (bytes blue,
// green, red, alpha).
//
// Image files come from mods and are untrusted: every reader checks the sizes, counts,
// pitches and packets its header announces against the real length of the data before it
// allocates or reads, and refuses a file that does not hold them (osExcept).
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/d3d9/d3d9types.h"

namespace Halvik {

struct MipRecord {
  size_t offset = 0;   // into the raw data
  uint32_t pitch = 0;  // bytes per row; for compressed data the bytes of the whole level
  int32_t width = 0, height = 0;
  bool present = false;
  bool uploaded = false;
};

struct TextureImage {
  static constexpr int kMaxLevels = 15;
  static constexpr int kMaxFaces = 6;
  // The largest side an image file may announce.
  static constexpr uint32_t kMaxSide = 8192;

  std::vector<uint8_t> raw;
  uint32_t width = 0, height = 0;  // the image's own size (the level description)
  Windows::D3DFORMAT format = Windows::D3DFMT_A8R8G8B8;
  uint32_t glInternal = 0, glFormat = 0, glType = 0;
  bool compressed = false;
  bool compressOnUpload = false;
  bool cube = false;
  int mipCount = 0;
  MipRecord mips[kMaxFaces][kMaxLevels];

  int Faces() const { return cube ? 6 : 1; }
  uint8_t* Level(int face, int level) { return raw.data() + mips[face][level].offset; }
  const uint8_t* Level(int face, int level) const { return raw.data() + mips[face][level].offset; }
  // Zero-filled raw data for the levels of width x height (all halvings when mipmaps),
  // each reserving its sides rounded up to 4; times six for a cube.
  void AllocRawData(int bytesPerPixel, uint32_t levelWidth, uint32_t levelHeight, bool mipmaps);
  // Sets the format with its OpenGL triple; false for a format outside the table.
  bool SetupFormat(Windows::D3DFORMAT d3dFormat);
};

struct ReadOptions {
  bool dxtSupported = false;     // DXT data may go to OpenGL compressed
  bool wantsDXT = false;         // the caller asked for a DXT format and the card has it
  bool infoOnly = false;         // only the header is wanted (mip levels -2)
  bool cubeUnsupported = false;  // cube textures were tested and found missing
  Windows::D3DCOLOR colourKey = 0;
};

// Each reader answers false when the data is not of its kind, throws osExcept for a file of
// its kind that is damaged, and true when the image was read.
bool ReadTextureFromDDSCompressed(const uint8_t* data, size_t size, const ReadOptions& options, TextureImage& image);
bool ReadTextureFromDDS(const uint8_t* data, size_t size, const ReadOptions& options, TextureImage& image);
bool ReadTextureFromTGA(const uint8_t* data, size_t size, const ReadOptions& options, TextureImage& image);
bool ReadTextureFromPNG(const uint8_t* data, size_t size, const ReadOptions& options, TextureImage& image);
bool ReadTextureFromBMP(const uint8_t* data, size_t size, const ReadOptions& options, TextureImage& image);
// Recognises the data and reads it with the right reader; throws when nothing reads it.
void ReadTextureImage(const uint8_t* data, size_t size, const ReadOptions& options, TextureImage& image);

bool IsDDS(const uint8_t* data, size_t size);
// Sixteen 32-bit pixels of one DXT1 block, rows top first.
void DecodeDXT1Block(const uint8_t block[8], uint32_t pixels[16]);
uint32_t NextPowerOfTwo(uint32_t n);

}  // namespace Halvik
