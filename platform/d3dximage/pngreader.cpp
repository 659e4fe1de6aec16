// PNG through libpng: any PNG becomes 32-bit pixels in a power-of-two texture, with the
// colour key turned transparent.
#include <png.h>

#include <csetjmp>
#include <cstring>
#include <vector>

#include "platform/d3dximage/osexcept.h"
#include "platform/d3dximage/textureimage.h"

namespace Halvik {

namespace {

// A read position over bytes that the caller owns. ReadBytes checks before it advances, so at
// never passes size and size - at cannot wrap.
struct Source {
  const uint8_t* data;
  size_t size, at;
};

void ReadBytes(png_structp png, png_bytep out, png_size_t length) {
  auto* source = static_cast<Source*>(png_get_io_ptr(png));
  if (length > source->size - source->at) png_error(png, "read past the end of the data");
  std::memcpy(out, source->data + source->at, length);
  source->at += length;
}

// Warnings are dropped and decoding goes on.
void Warn(png_structp, png_const_charp) {}
// libpng requires that an error handler does not return, so this jumps back to the setjmp in
// ReadTextureFromPNG, which then reports a damaged file.
void Fail(png_structp png, png_const_charp) { png_longjmp(png, 1); }

// The most a deflate stream can expand (about 1,032 to 1), so a header that announces more
// pixels than the file could hold is refused before the pixels are allocated.
constexpr size_t kDeflateExpansion = 1100;

}  // namespace

bool ReadTextureFromPNG(const uint8_t* data, size_t size, const ReadOptions& options, TextureImage& image) {
  // Only a missing signature answers false, which lets ReadTextureImage try the next reader. From
  // here on, trouble is thrown.
  if (size < 8 || png_sig_cmp(data, 0, 8) != 0) return false;
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, Fail, Warn);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  if (!info) {
    png_destroy_read_struct(&png, nullptr, nullptr);
    THROW_OS_EXCEPT("png: no memory");
  }
  Source source{data, size, 0};
  std::vector<png_bytep> rows;
  bool ok = false;
  uint32_t width = 0, height = 0;
  const char* problem = "png: damaged file";
  if (setjmp(png_jmpbuf(png)) == 0) {
    png_set_read_fn(png, &source, ReadBytes);
    // A side above kMaxSide makes png_read_info fail, before the size is used for anything.
    png_set_user_limits(png, TextureImage::kMaxSide, TextureImage::kMaxSide);
    png_set_chunk_malloc_max(png, 8u << 20);
    png_read_info(png, info);
    width = png_get_image_width(png, info);
    height = png_get_image_height(png, info);
    // An 8192 x 8192 image needs 268,435,456 bytes as 32-bit pixels, so a file under 244,033 bytes
    // is refused here.
    if (size_t(width) * height * 4 > size * kDeflateExpansion) {
      problem = "png: image larger than the file can hold";
    } else {
      image.width = width;
      image.height = height;
      image.cube = false;
      image.compressed = false;
      image.SetupFormat(Windows::D3DFMT_A8R8G8B8);
      if (options.wantsDXT) {
        // SetupFormat has just set glInternal, so this replacement must come after it.
        image.glInternal = 0x83F1;  // GL_COMPRESSED_RGBA_S3TC_DXT1_EXT: OpenGL compresses at upload
        image.compressOnUpload = true;
      }
      if (options.infoOnly) {
        ok = true;
      } else {
        // These steps bring each PNG kind to four bytes per pixel: palettes and low depths are
        // expanded, 16 bits cut to 8, grey spread to three channels, blue put first, and alpha 255
        // added where the image has none.
        png_set_expand(png);
        png_set_strip_16(png);
        png_set_gray_to_rgb(png);
        png_set_bgr(png);
        png_set_filler(png, 0xFF, PNG_FILLER_AFTER);
        png_set_interlace_handling(png);
        // The row size asked for next includes the conversions only after this call. It must match
        // exactly, because libpng writes the rows straight into the level.
        png_read_update_info(png, info);
        if (png_get_rowbytes(png, info) != size_t(width) * 4) {
          problem = "png: unexpected row layout";
        } else {
          // A 100 x 60 image gets a 128 x 64 level with a pitch of 512. The part outside the image
          // stays zero, and image.width and height keep 100 and 60.
          image.AllocRawData(4, NextPowerOfTwo(width), NextPowerOfTwo(height), false);
          MipRecord& level = image.mips[0][0];
          rows.resize(height);
          for (uint32_t y = 0; y < height; ++y) rows[y] = image.Level(0, 0) + size_t(y) * level.pitch;
          png_read_image(png, rows.data());
          png_read_end(png, nullptr);
          level.present = true;
          ok = true;
        }
      }
    }
  }
  // libpng's structures are released before the throw below, which would otherwise leave without
  // freeing them.
  png_destroy_read_struct(&png, &info, nullptr);
  if (!ok) THROW_OS_EXCEPT(problem);
  if (options.infoOnly) return true;
  // The colour key: every pixel equal to it becomes transparent black.
  MipRecord& level = image.mips[0][0];
  // Alpha takes part in the comparison: key 0xFFFF00FF matches opaque magenta only. With key 0
  // nothing changes, as a matching pixel is zero already.
  for (int32_t y = 0; y < level.height; ++y) {
    uint8_t* row = image.Level(0, 0) + size_t(y) * level.pitch;
    for (int32_t x = 0; x < level.width; ++x) {
      uint32_t pixel;
      std::memcpy(&pixel, row + 4 * x, 4);
      if (pixel == options.colourKey) std::memset(row + 4 * x, 0, 4);
    }
  }
  return true;
}

}  // namespace Halvik
