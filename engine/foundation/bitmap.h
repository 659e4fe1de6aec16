#pragma once
// CBitmap holds an uncompressed image in memory: rows at pitch intervals, row 0 the top row of
// the image. It loads Windows bitmap files (the 14-byte file header, the 40-byte information
// header, 1, 8, 16 or 24 bits per pixel, uncompressed or run-length encoded 8-bit data) through a
// CFile; 8-bit pixels keep their palette index. The world map's bitmaps come from mods, so every
// size, depth and offset in a file is checked against the file before anything is allocated or
// copied; a bad file is logged and refused. Blank bitmaps are made for the border drawing.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/foundation/largebuffer.h"

class CFile;

// The information header of the BMP format, little-endian in the file, in this order.
struct SBitmapInfoHeader
{
  uint32_t biSize = 0;
  int32_t biWidth = 0;
  int32_t biHeight = 0;
  uint16_t biPlanes = 0;
  uint16_t biBitCount = 0;
  uint32_t biCompression = 0;
  uint32_t biSizeImage = 0;
  int32_t biXPelsPerMeter = 0;
  int32_t biYPelsPerMeter = 0;
  uint32_t biClrUsed = 0;
  uint32_t biClrImportant = 0;
};

class CBitmap
{
public:
  static constexpr int FILE_HEADER_SIZE = 14;
  static constexpr int INFO_HEADER_SIZE = 40;
  // Largest side and pixel buffer a file may ask for; the biggest map bitmaps are far below.
  static constexpr int32_t MAX_SIDE = 32768;
  static constexpr int64_t MAX_BUFFER_BYTES = int64_t(1) << 28;

  // A blank bitmap of depth 8, 16, 24 or 32; another depth logs "Illegal bitdepth" and leaves it
  // without pixels. The buffer holds pitch * height + 7 bytes, pitch = width * bytes per pixel.
  CBitmap(int width, int height, int depth);
  // An empty bitmap filled from a BMP file with CreateBitmap; check IsLoaded for the result.
  explicit CBitmap(CFile* file);
  virtual ~CBitmap();

  CBitmap(CBitmap const&) = delete;
  CBitmap& operator=(CBitmap const&) = delete;

  // Checks the file's headers against the file, then loads the pixels into a fresh buffer of
  // (pitch + 7) * height + 7 bytes.
  virtual bool CreateBitmap(CFile* file);
  // Address of pixel (x, y): buffer + y * pitch + x * bytes per pixel. Unchecked: the caller
  // passes a pixel inside the image. Inline: the map's load reads millions of pixels with it.
  unsigned char const* GetBuffer(int x, int y) const
  {
    return _pPixels.Get() + static_cast<int64_t>(y) * _nPitch + static_cast<int64_t>(x) * _nBytesPerPixel;
  }
  unsigned char* GetMemPointer(int x, int y)
  {
    return _pPixels.Get() + static_cast<int64_t>(y) * _nPitch + static_cast<int64_t>(x) * _nBytesPerPixel;
  }
  // Writes a BMP file of depth 8, 16 or 24 (any other depth as 24), rows padded to 4 bytes.
  virtual bool Save(CFile* file);
  // Reads a BMP file into `buffer` with rows `pitch` bytes apart (-1: the bitmap's own pitch, or
  // the file row size when that is below 1). A buffer other than the bitmap's own must hold
  // pitch * height bytes for the file's height.
  virtual bool Load(CFile* file, unsigned char* buffer, int pitch);
  // Frees the pixels and creates the bitmap again from the file.
  virtual bool Reload(CFile* file);

  // Sets pitch * height + 7 bytes of the buffer to 0.
  void Clear();

  // Reads the file and information headers into `info`; an image size of 0 is filled in. The
  // file is set back to its start. False when a header is missing or the file is not "BM".
  static bool GetBitmapInfo(CFile* file, SBitmapInfoHeader* info);

  int GetWidth() const { return _nWidth; }
  int GetHeight() const { return _nHeight; }
  int GetBytesPerPixel() const { return _nBytesPerPixel; }
  int GetDepth() const { return _nDepth; }
  int GetColorCount() const { return _nColorCount; }
  int GetPitch() const { return _nPitch; }
  int GetFileRowSize() const { return _nFileRowSize; }
  int64_t GetBufferSize() const { return _nBufferSize; }
  bool HasPixels() const { return static_cast<bool>(_pPixels); }
  bool IsLoaded() const { return _bLoaded; }

private:
  bool LoadBytes(unsigned char const* bytes, size_t size, unsigned char* buffer, int pitch);
  // The rows of an uncompressed file of 8 bits or more, from the read position just after the
  // headers, into the buffer (allocated for them).
  bool ReadRows(CFile* file, SBitmapInfoHeader const& info, int fileRowSize, size_t skip);
  void SetFormat(SBitmapInfoHeader const& info, int bytesPerPixel, int fileRowSize);
  void Allocate(int64_t bytes);
  void FreePixels();

  int _nWidth = 0;         // pixels
  int _nHeight = 0;        // pixels
  int _nBytesPerPixel = 0; // bytes of one pixel in memory (1-bit files take one byte per pixel)
  int _nDepth = 0;         // bits per pixel of the image
  int _nColorCount = 0;    // colours of the depth; for a loaded bitmap the file's colours used
  int _nPitch = 0;         // bytes from one memory row to the next
  int _nFileRowSize = 0;   // bytes of one row in the file, a multiple of 4
  CLargeBuffer _pPixels;
  int64_t _nBufferSize = 0; // bytes owned in _pPixels
  bool _bLoaded = false;    // the last CreateBitmap succeeded
};
