/*
 * Each writer opens an OutFile, builds the fixed header of its format as bytes in memory, writes
 * it in one call and then sends the pixels row by row. Row finds a source row from the pitch,
 * Put16 and Put32 fix the byte order of header numbers, and WriteRow24 handles packed three-byte
 * pixels. The PNG writer differs: libpng makes the stream and calls back into the same OutFile. A
 * step that fails ends the writer at once with kD3DFail, and OutFile's destructor then closes the
 * file.
 */
#include "platform/d3dximage/imagewriters.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include <png.h>

#include "platform/win32/debug.h"

namespace Windows {

namespace {

// A file opened for writing with "\" read as "/"; closed on every path out.
class OutFile {
 public:
  // The path is changed in a local copy, so the caller's string stays as it was. A failed open
  // leaves mFile null, which the writers test through Open() before the first Write.
  explicit OutFile(const char* path) {
    std::string local = path;
    for (char& c : local)
      if (c == '\\') c = '/';
    mFile = std::fopen(local.c_str(), "wb");
  }
  // The object owns the handle. Hand it on by reference, as WriteRow24 does, since a copy would
  // close the same handle again.
  ~OutFile() {
    if (mFile) std::fclose(mFile);
  }
  bool Open() const { return mFile != nullptr; }
  // A short write counts as failure. A size of 0 succeeds, because fwrite then returns 0.
  bool Write(const void* data, size_t size) { return std::fwrite(data, 1, size, mFile) == size; }

 private:
  FILE* mFile = nullptr;
};

// Bytes go out low first whatever the host's own order: 640 (0x0280) becomes 80 02. Bits above the
// lower 16 are dropped.
void Put16(std::vector<uint8_t>& out, uint32_t value) {
  out.push_back(uint8_t(value));
  out.push_back(uint8_t(value >> 8));
}
void Put32(std::vector<uint8_t>& out, uint32_t value) {
  Put16(out, value & 0xFFFF);
  Put16(out, value >> 16);
}

// The row number is widened before the multiplication, so the offset of a large image does not
// wrap at 32 bits.
const uint8_t* Row(const void* pixels, UINT pitch, UINT y) { return static_cast<const uint8_t*>(pixels) + size_t(y) * pitch; }

// A 24-bit row, with the first and third byte of each pixel exchanged when asked.
bool WriteRow24(OutFile& file, const uint8_t* row, UINT width, bool swap, std::vector<uint8_t>& scratch) {
  if (!swap) return file.Write(row, size_t(width) * 3);
  // The exchange is done in a copy because the caller's pixels are const. The scratch vector
  // belongs to the caller, so its memory is reused from row to row.
  scratch.assign(row, row + size_t(width) * 3);
  for (UINT x = 0; x < width; ++x) std::swap(scratch[3 * x], scratch[3 * x + 2]);
  return file.Write(scratch.data(), scratch.size());
}

}  // namespace

HRESULT SaveARGBToTGA(const char* path, UINT width, UINT height, UINT, const void* pixels, D3DFORMAT format,
                      UINT pitch, bool swap) {
  OutFile file(path);
  if (!file.Open()) return kD3DFail;
  const uint8_t bits = format == D3DFMT_R8G8B8 ? 24 : 32;
  // These 12 bytes, with image type 2 (uncompressed true colour) at index 2, are followed by
  // width, height, depth and descriptor, which makes the 18 bytes of a TGA header.
  std::vector<uint8_t> header = {0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0};
  Put16(header, width);
  Put16(header, height);
  header.push_back(bits);
  header.push_back(0);
  if (!file.Write(header.data(), header.size())) return kD3DFail;
  std::vector<uint8_t> scratch;
  for (UINT i = 0; i < height; ++i) {
    const bool ok = bits == 32 ? file.Write(Row(pixels, pitch, height - 1 - i), size_t(width) * 4)
                               : WriteRow24(file, Row(pixels, pitch, i), width, swap, scratch);
    if (!ok) return kD3DFail;
  }
  return 0;
}

HRESULT SaveARGBToDDS(const char* path, UINT width, UINT height, UINT, const void* pixels, D3DFORMAT format,
                      UINT pitch, bool swap) {
  OutFile file(path);
  if (!file.Open()) return kD3DFail;
  if (format != D3DFMT_R8G8B8 && format != D3DFMT_A8R8G8B8) {
    QLDX_Log(5, "Unrecognized pixel format while saving DDS. Please add handling.");
    return kD3DFail;
  }
  const bool wide = format == D3DFMT_A8R8G8B8;
  // Rows are packed without padding: 5 pixels take 20 bytes at 32 bits and 15 at 24.
  const uint32_t bits = wide ? 32 : 24, rowBytes = width * bits / 8;
  std::vector<uint8_t> header = {'D', 'D', 'S', ' '};
  Put32(header, 124);
  Put32(header, 0x82100F);
  Put32(header, height);
  Put32(header, width);
  Put32(header, rowBytes);
  Put32(header, 1);
  Put32(header, 1);
  // The fields so far take 32 bytes. These 44 zeros bring the header to 76, where the 32-byte
  // pixel format block must begin.
  header.resize(header.size() + 44, 0);
  Put32(header, 32);
  Put32(header, wide ? 0x41 : 0x40);
  Put32(header, wide ? 21 : 0);
  Put32(header, bits);
  Put32(header, 0x00FF0000);
  Put32(header, 0x0000FF00);
  Put32(header, 0x000000FF);
  Put32(header, wide ? 0xFF000000 : 0);
  Put32(header, 0x1000);
  // The last 16 zeros complete 128 bytes: the 4-byte mark and the 124 bytes announced after it.
  header.resize(header.size() + 16, 0);
  if (!file.Write(header.data(), header.size())) return kD3DFail;
  std::vector<uint8_t> scratch;
  for (UINT i = 0; i < height; ++i) {
    const bool ok = wide ? file.Write(Row(pixels, pitch, i), rowBytes)
                         : WriteRow24(file, Row(pixels, pitch, height - 1 - i), width, swap, scratch);
    if (!ok) return kD3DFail;
  }
  return 0;
}

HRESULT SaveARGBToBMP(const char* path, UINT width, UINT height, UINT, const void* pixels, bool) {
  OutFile file(path);
  if (!file.Open()) return kD3DFail;
  std::vector<uint8_t> header = {'B', 'M'};
  Put32(header, width * height * 4 + 54);
  Put32(header, 0);
  // The pixels begin at byte 54: 14 bytes of file header and 40 of info header. The 24 zeros added
  // below fill up those 40.
  Put32(header, 54);
  Put32(header, 40);
  Put32(header, width);
  Put32(header, height);
  Put16(header, 1);
  Put16(header, 32);
  header.resize(header.size() + 24, 0);
  if (!file.Write(header.data(), header.size())) return kD3DFail;
  // Rows of 4-byte pixels already end on the 4-byte boundary BMP demands, so no padding is
  // written. With height 0 the loop does not run, so height - 1 - i is never taken below zero.
  for (UINT i = 0; i < height; ++i)
    if (!file.Write(Row(pixels, width * 4, height - 1 - i), size_t(width) * 4)) return kD3DFail;
  return 0;
}

HRESULT SaveARGBToPNG(const char* path, UINT width, UINT height, const void* pixels, UINT pitch, bool swap) {
  // Empty input is refused before the open, so no file is created or emptied for it.
  if (width == 0 || height == 0 || pixels == nullptr) return kD3DFail;
  OutFile file(path);
  if (!file.Open()) return kD3DFail;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  if (png == nullptr) return kD3DFail;
  png_infop info = png_create_info_struct(png);
  if (info == nullptr) {
    png_destroy_write_struct(&png, nullptr);
    return kD3DFail;
  }
  // libpng reports a failed write by jumping back here.
  if (setjmp(png_jmpbuf(png))) {
    // png, info and file were all set before setjmp, so they are still valid after the jump and
    // the return closes the file.
    png_destroy_write_struct(&png, &info);
    return kD3DFail;
  }
  png_set_write_fn(
      png, &file,
      [](png_structp p, png_bytep data, png_size_t size) {
        // png_error does not return. It jumps to the setjmp above, which ends the whole write.
        if (!static_cast<OutFile*>(png_get_io_ptr(p))->Write(data, size)) png_error(p, "write failed");
      },
      nullptr);
  png_set_IHDR(png, info, width, height, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  // The pixels are blue, green, red, alpha in memory; swap asks for red first.
  if (!swap) png_set_bgr(png);
  // On writing, a filler tells libpng that each pixel in memory has a fourth byte to skip. It
  // depends on the colour type, so it follows png_set_IHDR.
  png_set_filler(png, 0, PNG_FILLER_AFTER);
  for (UINT y = 0; y < height; ++y) png_write_row(png, const_cast<png_bytep>(Row(pixels, pitch, y)));
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return 0;
}

}  // namespace Windows
