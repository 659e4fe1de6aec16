// The two DDS readers: one keeps the file's data for OpenGL (compressed DXT blocks and the
// uncompressed layouts OpenGL takes), one decodes for cards without compressed textures.
#include <epoxy/gl.h>

#include <algorithm>
#include <cstring>

#include "platform/d3dximage/osexcept.h"
#include "platform/d3dximage/textureimage.h"

namespace Halvik {

using namespace Windows;

namespace {

constexpr uint32_t DDSD_CAPS = 0x1, DDSD_PITCH = 0x8, DDSD_MIPMAPCOUNT = 0x20000;
constexpr uint32_t DDSCAPS_COMPLEX = 0x8, DDSCAPS_MIPMAP = 0x400000, DDSCAPS2_CUBEMAP = 0x200;
constexpr uint32_t DDPF_ALPHAPIXELS = 0x1, DDPF_RGB = 0x40, DDPF_BUMPDUDV = 0x80000;
// The four-byte signature and the 124-byte header; the pixel data starts here.
constexpr size_t kHeaderEnd = 128;

uint32_t U32(const uint8_t* p) { return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24; }

// The header fields as read, except mipCount and faces, which ReadHeader works out. Loops use
// mipCount, because mipMapCount is the file's unchecked number.
struct Header {
  uint32_t flags, height, width, pitch, mipMapCount, pfFlags, fourCC, bitCount, masks[4], caps, caps2;
  int mipCount;  // levels to read
  int faces;
};

// Reads the header and the level and face counts shared by both readers.
Header ReadHeader(const uint8_t* data, size_t size, const ReadOptions& options, TextureImage& image) {
  // Offsets below count from behind the signature. The header size is read before the length is
  // tested, so the caller must pass at least eight bytes; IsDDS asks for more than that.
  const uint8_t* h = data + 4;
  const uint32_t headerSize = U32(h);
  if (headerSize != 124) THROW_OS_EXCEPT_CODE("bad file", headerSize);
  if (size < kHeaderEnd) THROW_OS_EXCEPT("bad file");
  Header r{};
  r.flags = U32(h + 4);
  r.height = U32(h + 8);
  r.width = U32(h + 12);
  r.pitch = U32(h + 16);
  r.mipMapCount = U32(h + 24);
  r.pfFlags = U32(h + 76);
  r.fourCC = U32(h + 80);
  r.bitCount = U32(h + 84);
  // The order is red, green, blue, alpha, which MaskedPixels relies on.
  for (int i = 0; i < 4; ++i) r.masks[i] = U32(h + 88 + 4 * i);
  r.caps = U32(h + 104);
  r.caps2 = U32(h + 108);
  if (r.width == 0 || r.height == 0 || r.width > TextureImage::kMaxSide || r.height > TextureImage::kMaxSide)
    THROW_OS_EXCEPT("bad image size");
  // Further levels are read only when all four flags agree. A stated count of 0 then becomes 1,
  // and a count above kMaxLevels is cut to it, so it can index the level tables.
  r.mipCount = 1;
  if ((r.flags & DDSD_CAPS) && (r.flags & DDSD_MIPMAPCOUNT) && (r.caps & DDSCAPS_COMPLEX) && (r.caps & DDSCAPS_MIPMAP))
    r.mipCount = int(std::clamp<uint32_t>(r.mipMapCount, 1, TextureImage::kMaxLevels));
  r.faces = 1;
  image.cube = false;
  if ((r.flags & DDSD_CAPS) && (r.caps & DDSCAPS_COMPLEX) && (r.caps2 & DDSCAPS2_CUBEMAP)) {
    if (options.cubeUnsupported) THROW_OS_EXCEPT("Cube Textures not supported.");
    image.cube = true;
    r.faces = 6;
  }
  image.width = r.width;
  image.height = r.height;
  return r;
}

// Halves a side but never reaches 0, so a 4x1 image goes on as 2x1 and 1x1.
uint32_t Half(uint32_t n) { return n / 2 ? n / 2 : 1; }

// A 32-bit layout described by its channel masks (code 0): the pixels are repacked as
// 0xAARRGGBB, which every reader here keeps. Without an alpha channel (no alpha flag or
// mask) alpha becomes 255; a mask of no whole byte reads as 0.
class MaskedPixels {
 public:
  explicit MaskedPixels(const Header& h) {
    // Both the flag and a non-zero mask are needed; with either one lacking, the shift becomes -1
    // and Repack fills in 255.
    const bool alpha = (h.pfFlags & DDPF_ALPHAPIXELS) && h.masks[3];
    for (int c = 0; c < 4; ++c) mShift[c] = ShiftOf(c == 3 && !alpha ? 0 : h.masks[c]);
    // These shifts are already the target layout, so callers can leave the pixels alone.
    mIdentity = mShift[0] == 16 && mShift[1] == 8 && mShift[2] == 0 && mShift[3] == 24;
  }
  bool Identity() const { return mIdentity; }
  // Works in place, one 32-bit pixel at a time, and leaves any padding behind a row untouched.
  // With red in the lowest byte, then green, then blue and no alpha, 0x00302010 becomes
  // 0xFF102030.
  void Repack(uint8_t* rows, uint32_t width, uint32_t height, uint32_t pitch) const {
    for (uint32_t y = 0; y < height; ++y) {
      uint8_t* p = rows + size_t(y) * pitch;
      for (uint32_t x = 0; x < width; ++x, p += 4) {
        uint32_t v;
        std::memcpy(&v, p, 4);
        auto channel = [&](int c, uint32_t absent) { return mShift[c] < 0 ? absent : (v >> mShift[c]) & 0xFF; };
        const uint32_t out = channel(3, 0xFF) << 24 | channel(0, 0) << 16 | channel(1, 0) << 8 | channel(2, 0);
        std::memcpy(p, &out, 4);
      }
    }
  }

 private:
  // Accepts only a full byte on a byte boundary: 0x00FF0000 gives 16, while 0 and 0x0F00 give -1.
  static int ShiftOf(uint32_t mask) {
    for (int shift = 0; shift <= 24; shift += 8)
      if (mask == 0xFFu << shift) return shift;
    return -1;
  }
  int mShift[4];  // red, green, blue, alpha; -1: absent
  bool mIdentity;
};

bool IsMasked32(const Header& h) { return h.fourCC == 0 && (h.pfFlags & DDPF_RGB) && h.bitCount == 32; }

}  // namespace

// The length is tested first, so the signature and header size are read only when they are there.
bool IsDDS(const uint8_t* data, size_t size) {
  return size > 20 && std::memcmp(data, "DDS ", 4) == 0 && U32(data + 4) == 124;
}

// Returns false for a layout it does not take, but by then ReadHeader has already set the image's
// size and cube flag. The switch sets either blockSize or bitsPerPixel, and the one that is not 0
// decides how levels are measured below.
bool ReadTextureFromDDSCompressed(const uint8_t* data, size_t size, const ReadOptions& options, TextureImage& image) {
  const Header h = ReadHeader(data, size, options, image);
  uint32_t blockSize = 0, bitsPerPixel = 0;
  image.compressed = false;
  switch (h.fourCC) {
    case D3DFMT_DXT1:
      image.format = D3DFMT_DXT1, image.glInternal = GL_COMPRESSED_RGB_S3TC_DXT1_EXT, blockSize = 8;
      break;
    case D3DFMT_DXT3:
      image.format = D3DFMT_DXT3, image.glInternal = GL_COMPRESSED_RGBA_S3TC_DXT3_EXT, blockSize = 16;
      break;
    case D3DFMT_DXT5:
      image.format = D3DFMT_DXT5, image.glInternal = GL_COMPRESSED_RGBA_S3TC_DXT5_EXT, blockSize = 16;
      break;
    case D3DFMT_A8R8G8B8:
      image.SetupFormat(D3DFMT_A8R8G8B8), bitsPerPixel = 32;
      break;
    case 0:
      if (h.pfFlags & DDPF_RGB) {
        if (h.bitCount == 24) {
          image.SetupFormat(D3DFMT_R8G8B8), bitsPerPixel = 24;
        } else if (h.bitCount == 32) {
          image.SetupFormat(D3DFMT_A8R8G8B8), bitsPerPixel = 32;
        } else if (h.bitCount == 16 && h.masks[0] == 0x0F00 && h.masks[1] == 0x00F0 && h.masks[2] == 0x000F &&
                   h.masks[3] == 0xF000) {
          image.SetupFormat(D3DFMT_A4R4G4B4), bitsPerPixel = 16;
        } else {
          return false;
        }
      } else if ((h.pfFlags & DDPF_BUMPDUDV) && h.bitCount == 16 && h.masks[0] == 0x00FF && h.masks[1] == 0xFF00) {
        image.format = 60;  // D3DFMT_V8U8
        image.glInternal = GL_LUMINANCE8_ALPHA8, image.glFormat = GL_LUMINANCE_ALPHA, image.glType = GL_UNSIGNED_BYTE;
        bitsPerPixel = 16;
      } else {
        return false;
      }
      break;
    default:
      return false;
  }
  // OpenGL's compressed uploads name only an internal format, so the pixel format and type are
  // zeroed.
  if (blockSize) {
    image.compressed = true;
    image.glFormat = image.glType = 0;
  }
  if (options.infoOnly) return true;
  // Every level of every face must lie inside the file before anything is kept.
  const size_t available = size - kHeaderEnd;
  // Counted from the end of the header, which is also where image.raw starts. All levels of one
  // face come before the next face.
  size_t offset = 0;
  MipRecord levels[TextureImage::kMaxFaces][TextureImage::kMaxLevels] = {};
  for (int face = 0; face < h.faces; ++face) {
    uint32_t w = h.width, ht = h.height;
    for (int i = 0; i < h.mipCount; ++i) {
      MipRecord& m = levels[face][i];
      m.width = int32_t(w);
      m.height = int32_t(ht);
      m.present = true;
      m.offset = offset;
      size_t bytes;
      if (blockSize) {
        // For compressed levels the pitch holds the size of the whole level, not of a row: 10x6 in
        // DXT1 is 3 * 2 blocks of 8 bytes, 48.
        m.pitch = ((w + 3) / 4) * ((ht + 3) / 4) * blockSize;
        bytes = m.pitch;
      } else {
        const uint32_t rowBytes = w * bitsPerPixel / 8;
        m.pitch = rowBytes;
        // The header's pitch describes the top level only; the smaller levels are taken as tightly
        // packed.
        if (i == 0 && (h.flags & DDSD_PITCH)) {
          if (h.pitch < rowBytes) THROW_OS_EXCEPT_CODE("bad file", h.pitch);  // rows would overlap
          m.pitch = h.pitch;
        }
        // The last row may lack its padding: four rows of 15 bytes at pitch 16 need 63 bytes,
        // though the next level starts 64 further on.
        bytes = size_t(m.pitch) * (ht - 1) + rowBytes;
      }
      // offset can already lie past the end because of that padding, so it is compared first;
      // otherwise the subtraction would wrap.
      if (offset > available || bytes > available - offset) THROW_OS_EXCEPT("bad file: levels beyond the end of the data");
      offset += blockSize ? bytes : size_t(m.pitch) * ht;
      w = Half(w);
      ht = Half(ht);
    }
  }
  image.raw.assign(data + kHeaderEnd, data + size);
  // Repacking is done on the copy in image.raw, since the caller's data is const, and level by
  // level because each has its own offset and pitch.
  if (IsMasked32(h)) {
    const MaskedPixels masked(h);
    if (!masked.Identity())
      for (int face = 0; face < h.faces; ++face)
        for (int i = 0; i < h.mipCount; ++i) {
          const MipRecord& m = levels[face][i];
          masked.Repack(image.raw.data() + m.offset, uint32_t(m.width), uint32_t(m.height), m.pitch);
        }
  }
  std::memcpy(image.mips, levels, sizeof levels);
  image.mipCount = h.mipCount;
  return true;
}

// A block is two 16-bit 5-6-5 colours, low byte first, then one byte of four 2-bit palette indices
// for each row. Pixels come out as 0xAARRGGBB, row by row.
void DecodeDXT1Block(const uint8_t block[8], uint32_t pixels[16]) {
  const uint32_t c0 = block[0] | block[1] << 8, c1 = block[2] | block[3] << 8;
  auto channels = [](uint32_t c, uint32_t rgb[3]) {
    // Channels are widened by shifting alone, so a full 31 becomes 248 and a full 63 becomes 252.
    rgb[0] = ((c >> 11) & 0x1F) << 3;
    rgb[1] = ((c >> 5) & 0x3F) << 2;
    rgb[2] = (c & 0x1F) << 3;
  };
  uint32_t a[3], b[3];
  channels(c0, a);
  channels(c1, b);
  uint32_t palette[4];
  auto pack = [](uint32_t alpha, uint32_t r, uint32_t g, uint32_t bl) { return alpha << 24 | r << 16 | g << 8 | bl; };
  palette[0] = pack(255, a[0], a[1], a[2]);
  palette[1] = pack(255, b[0], b[1], b[2]);
  // The order of the two colours selects the mode. If the first is larger, the palette has two
  // blends in thirds, all opaque: red 248 and 0 give 165 and 82. Otherwise it has one even blend
  // and a fully transparent entry.
  if (c0 > c1) {
    palette[2] = pack(255, (2 * a[0] + b[0]) / 3, (2 * a[1] + b[1]) / 3, (2 * a[2] + b[2]) / 3);
    palette[3] = pack(255, (a[0] + 2 * b[0]) / 3, (a[1] + 2 * b[1]) / 3, (a[2] + 2 * b[2]) / 3);
  } else {
    palette[2] = pack(255, (a[0] + b[0]) / 2, (a[1] + b[1]) / 2, (a[2] + b[2]) / 2);
    palette[3] = pack(0, 0, 255, 255);
  }
  // The lowest two bits belong to the leftmost pixel: index byte 0xE4 picks entries 0, 1, 2, 3
  // from left to right.
  for (int row = 0; row < 4; ++row)
    for (int column = 0; column < 4; ++column) pixels[row * 4 + column] = palette[(block[4 + row] >> (2 * column)) & 3];
}

bool ReadTextureFromDDS(const uint8_t* data, size_t size, const ReadOptions& options, TextureImage& image) {
  const Header h = ReadHeader(data, size, options, image);
  uint32_t code = h.fourCC;
  if (code == 0 && (h.pfFlags & DDPF_RGB) && h.bitCount == 32) code = D3DFMT_A8R8G8B8;
  // An info request is answered for all four codes, but of the compressed ones only DXT1 gets past
  // the check further down.
  if (code != D3DFMT_DXT1 && code != D3DFMT_DXT3 && code != D3DFMT_DXT5 && code != D3DFMT_A8R8G8B8) return false;
  image.compressed = false;
  image.SetupFormat(D3DFMT_A8R8G8B8);
  if (options.infoOnly) return true;
  const size_t available = size - kHeaderEnd;
  const uint8_t* pixels = data + kHeaderEnd;
  if (code == D3DFMT_A8R8G8B8) {
    if (size_t(h.width) * h.height * 4 > available) THROW_OS_EXCEPT("bad file: pixels beyond the end of the data");
    image.AllocRawData(4, h.width, h.height, false);
    image.mipCount = 1;
    // Only the top level of the first face is filled for uncompressed data, so the other faces are
    // marked as having none.
    for (int face = 1; face < image.Faces(); ++face) image.mips[face][0].present = false;
    std::memcpy(image.Level(0, 0), pixels, size_t(h.width) * h.height * 4);
    if (IsMasked32(h)) {
      const MaskedPixels masked(h);
      if (!masked.Identity()) masked.Repack(image.Level(0, 0), h.width, h.height, uint32_t(image.mips[0][0].pitch));
    }
    image.mips[0][0].present = true;
    return true;
  }
  if (code != D3DFMT_DXT1) THROW_OS_EXCEPT_CODE("Unknown DDS format", code);
  // The blocks of every level must be in the file before the decode buffer is made.
  size_t needed = 0;
  for (int face = 0; face < h.faces; ++face) {
    uint32_t w = h.width, ht = h.height;
    for (int i = 0; i < h.mipCount; ++i) {
      // Counts blocks by the same rule as the decode loop. A 64x64 level takes 16 * 16 * 8 = 2048
      // bytes, the 32x32 one below it 512.
      needed += size_t(std::max(1u, w / 4)) * std::max(1u, ht / 4) * 8;
      w = Half(w);
      ht = Half(ht);
    }
  }
  if (needed > available) THROW_OS_EXCEPT("bad file: blocks beyond the end of the data");
  image.AllocRawData(4, h.width, h.height, h.mipCount > 1);
  // Keeps the smaller of the allocated and the stored level counts, so neither the records nor the
  // file's levels are overrun.
  image.mipCount = std::min(image.mipCount, h.mipCount);
  // Runs on through levels and faces without being reset, so the loops must visit the blocks in
  // file order.
  const uint8_t* at = pixels;
  for (int face = 0; face < h.faces; ++face) {
    for (int i = 0; i < image.mipCount; ++i) {
      MipRecord& m = image.mips[face][i];
      m.present = true;
      const uint32_t w = uint32_t(m.width), ht = uint32_t(m.height);
      const uint32_t across = std::max(1u, w / 4), down = std::max(1u, ht / 4);
      uint8_t* level = image.Level(face, i);
      for (uint32_t by = 0; by < down; ++by)
        for (uint32_t bx = 0; bx < across; ++bx, at += 8) {
          uint32_t block[16];
          DecodeDXT1Block(at, block);
          // A level smaller than a block still uses a whole one: for 2x2, only 4 of the 16 decoded
          // pixels are copied.
          for (uint32_t y = 0; y < 4 && 4 * by + y < ht; ++y)
            for (uint32_t x = 0; x < 4 && 4 * bx + x < w; ++x)
              std::memcpy(level + size_t(4 * by + y) * m.pitch + size_t(4 * bx + x) * 4, &block[y * 4 + x], 4);
        }
    }
  }
  return true;
}

}  // namespace Halvik
