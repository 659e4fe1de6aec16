/*
 * Reads and writes BMP files and holds their pixels in one buffer with the top row first and no
 * padding between rows. Every load first passes the headers through CheckLayout, and later steps
 * do arithmetic on sizes and offsets without testing them again. CreateBitmap then reads plain 8,
 * 16 and 24-bit rows straight into the buffer, while 1-bit and run-length files are read whole and
 * go through LoadBytes, which also serves Load into a caller's buffer. BMP rows run bottom-up, so
 * each path that reads or writes pixels flips them.
 */
#include "engine/foundation/bitmap.h"

#include <climits>
#include <cstring>
#include <vector>

#include "engine/foundation/file.h"
#include "engine/foundation/log.h"
#include "engine/foundation/logcategories.h"

namespace
{
constexpr int HEADERS_SIZE = CBitmap::FILE_HEADER_SIZE + CBitmap::INFO_HEADER_SIZE;
constexpr uint32_t BI_RGB = 0;
constexpr uint32_t BI_RLE8 = 1;

// Built byte by byte, so neither the alignment of p nor the byte order of the machine matters.
uint16_t Read16(unsigned char const* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }
uint32_t Read32(unsigned char const* p)
{
  // Each byte is widened to unsigned before its shift; as a plain int, a top byte of 0x80 or more
  // would be shifted into the sign bit.
  return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) | (static_cast<uint32_t>(p[2]) << 16) |
         (static_cast<uint32_t>(p[3]) << 24);
}
void Put16(unsigned char* p, uint32_t v)
{
  p[0] = static_cast<unsigned char>(v);
  p[1] = static_cast<unsigned char>(v >> 8);
}
void Put32(unsigned char* p, uint32_t v)
{
  // Put16 keeps only the low 16 bits of what it gets, so v needs no mask: 0x12345678 is stored as
  // 78 56 34 12.
  Put16(p, v);
  Put16(p + 2, v >> 16);
}

// Reads 40 bytes from p, which the caller must have there. Width and height are signed in the
// format, so a negative height arrives here as such and is left for CheckLayout to turn away.
void ParseInfoHeader(unsigned char const* p, SBitmapInfoHeader& info)
{
  info.biSize = Read32(p);
  info.biWidth = static_cast<int32_t>(Read32(p + 4));
  info.biHeight = static_cast<int32_t>(Read32(p + 8));
  info.biPlanes = Read16(p + 12);
  info.biBitCount = Read16(p + 14);
  info.biCompression = Read32(p + 16);
  info.biSizeImage = Read32(p + 20);
  info.biXPelsPerMeter = static_cast<int32_t>(Read32(p + 24));
  info.biYPelsPerMeter = static_cast<int32_t>(Read32(p + 28));
  info.biClrUsed = Read32(p + 32);
  info.biClrImportant = Read32(p + 36);
}

// Bytes per pixel in memory for a supported bit count, else 0. 1-bit pixels are unpacked to one
// byte each (0 or 1) so that every pixel has its own address.
int BytesPerPixel(int bitCount)
{
  switch (bitCount)
  {
  case 1:
  case 8: return 1;
  case 16: return 2;
  case 24: return 3;
  // A 32-bit file ends here as unsupported, although the constructor can make a 32-bit bitmap in
  // memory.
  default: return 0;
  }
}

// Rows in the file are padded to a multiple of four bytes. A 24-bit row 5 pixels wide has 15 bytes
// and takes 16; a 1-bit row 33 pixels wide needs two 32-bit groups and takes 8.
int FileRowSize(int bitCount, int width)
{
  if (bitCount == 1)
    return ((width + 31) / 32) * 4;
  return (width * BytesPerPixel(bitCount) + 3) & ~3;
}

// The whole file, from its start. Reading it at once lets every offset and size be checked
// against the real length before a byte of pixel data is used. The bytes are not zeroed first:
// the read fills every one of them.
struct SFileBytes
{
  std::unique_ptr<unsigned char[]> data;
  size_t size = 0;
};

bool ReadWholeFile(CFile* file, SFileBytes& bytes)
{
  int size = file->GetSize();
  // This also stops a negative size, which would become a huge count in the cast to size_t below.
  if (size <= 0)
    return false;
  if (!file->Reset())
    file->SeekStart(0);
  bytes.data.reset(new unsigned char[static_cast<size_t>(size)]);
  bytes.size = static_cast<size_t>(size);
  // After a failed read the contents are undefined, so callers must drop the bytes when this
  // returns false.
  return file->Read(bytes.data.get(), size);
}

// What the headers of a file say, checked against the file. Fails with a log line.
struct SLayout
{
  SBitmapInfoHeader info;
  int bytesPerPixel = 0;
  // With the padding, unlike a row in memory.
  int fileRowSize = 0;
  size_t dataOffset = 0;
};

// `head` holds the file's first min(fileSize, HEADERS_SIZE) bytes.
bool CheckLayout(unsigned char const* head, size_t fileSize, SLayout& layout)
{
  if (fileSize < static_cast<size_t>(CBitmap::FILE_HEADER_SIZE))
  {
    Log(__FILE__, __LINE__, LogCategory::SYSTEM_DEBUG) << "Bitmap file ends inside its file header." << std::endl;
    return false;
  }
  // The length tests come before the bytes they cover: head holds no more than the file does, so
  // the magic is looked at only once the file header is known to be there.
  if (head[0] != 'B' || head[1] != 'M')
  {
    Log(__FILE__, __LINE__, LogCategory::SYSTEM_DEBUG) << "Attempting to load an illegal bitmap-type with a corrupt header." << std::endl;
    return false;
  }
  if (fileSize < static_cast<size_t>(HEADERS_SIZE))
  {
    Log(__FILE__, __LINE__, LogCategory::SYSTEM_DEBUG) << "Bitmap file ends inside its information header." << std::endl;
    return false;
  }
  SBitmapInfoHeader& info = layout.info;
  ParseInfoHeader(head + CBitmap::FILE_HEADER_SIZE, info);
  if (info.biCompression != BI_RGB && info.biCompression != BI_RLE8)
    return false;
  layout.bytesPerPixel = BytesPerPixel(info.biBitCount);
  if (layout.bytesPerPixel == 0)
  {
    Log(__FILE__, __LINE__, LogCategory::SYSTEM_DEBUG) << "We do not support bitdepth at " << info.biBitCount << std::endl;
    return false;
  }
  // Zero and negative sides stop here, and with them top-down files, which store a negative
  // height. Everything after this may count on bottom-up rows and on sides within MAX_SIDE when it
  // multiplies them.
  if (info.biWidth < 1 || info.biWidth > CBitmap::MAX_SIDE || info.biHeight < 1 || info.biHeight > CBitmap::MAX_SIDE)
  {
    Log(__FILE__, __LINE__, LogCategory::SYSTEM_DEBUG) << "Illegal bitmap size " << info.biWidth << "x" << info.biHeight << std::endl;
    return false;
  }
  if (info.biCompression == BI_RLE8 && info.biBitCount != 8)
  {
    Log(__FILE__, __LINE__, LogCategory::SYSTEM_DEBUG) << "Run-length encoded bitmap with bitdepth " << info.biBitCount << std::endl;
    return false;
  }
  layout.fileRowSize = FileRowSize(info.biBitCount, info.biWidth);
  // The pixel data starts where the file header says, at every depth: files with a longer
  // information header or a colour table put it further on.
  layout.dataOffset = Read32(head + 10);
  // Both bounds guard unsigned subtractions: the lower one the count of bytes CreateBitmap skips
  // after the headers, the upper one the room left for pixels. An offset equal to the file size
  // passes here and leaves no pixel bytes.
  if (layout.dataOffset < static_cast<size_t>(HEADERS_SIZE) || layout.dataOffset > fileSize)
  {
    Log(__FILE__, __LINE__, LogCategory::SYSTEM_DEBUG) << "Bitmap pixel data offset " << layout.dataOffset << " lies outside the file." << std::endl;
    return false;
  }
  // Only uncompressed data has a size known in advance: a 24-bit image of 3x2 has rows of 12 bytes
  // and needs 24. Run-length data is checked by DecodeRle8 as it goes.
  if (info.biCompression == BI_RGB)
  {
    uint64_t needed = static_cast<uint64_t>(layout.fileRowSize) * static_cast<uint64_t>(info.biHeight);
    if (needed > fileSize - layout.dataOffset)
    {
      Log(__FILE__, __LINE__, LogCategory::SYSTEM_DEBUG) << "Bitmap data is shorter than its header says: " << (fileSize - layout.dataOffset)
                                            << " of " << needed << " bytes." << std::endl;
      return false;
    }
  }
  return true;
}

// Decodes pairs of bytes from pos on until the end mark, the only way to a true result. Pixels
// written before the data runs out stay in the buffer. The caller guarantees pos <= size, and each
// step checks the remaining bytes before moving pos, so size - pos cannot wrap.
bool DecodeRle8(unsigned char const* bytes, size_t size, size_t pos, unsigned char* buffer, int64_t pitch, int width,
                int height)
{
  int64_t x = 0;
  int64_t y = height - 1; // file rows run bottom-up
  auto put = [&](unsigned char value) {
    // Pixels outside the image are dropped, but x still moves on, so a run that is too long is cut
    // at the row's end and does not wrap into the next row.
    if (x >= 0 && x < width && y >= 0 && y < height)
      buffer[y * pitch + x] = value;
    ++x;
  };
  for (;;)
  {
    if (size - pos < 2)
      break;
    unsigned char count = bytes[pos];
    unsigned char value = bytes[pos + 1];
    pos += 2;
    if (count > 0)
    {
      // A run: the bytes 3, 7 give three pixels of value 7.
      for (int i = 0; i < count; ++i)
        put(value);
      continue;
    }
    if (value == 0)
    {
      // Count 0 with value 0 ends the row. The next file row lies above this one, hence y goes
      // down.
      x = 0;
      --y;
    }
    else if (value == 1)
      return true;
    else if (value == 2)
    {
      if (size - pos < 2)
        break;
      // A jump: the next two bytes say how far to go right and up. The pixels passed over are not
      // written and keep what the buffer held.
      x += bytes[pos];
      y -= bytes[pos + 1];
      pos += 2;
    }
    else
    {
      if (size - pos < value)
        break;
      // Values from 3 up announce that many literal pixels. An odd number is followed by a padding
      // byte: 0, 3, a, b, c, pad moves pos by six in all. A missing pad at the very end of the
      // data is accepted here, and the loop then stops for lack of an end mark.
      for (int i = 0; i < value; ++i)
        put(bytes[pos + i]);
      pos += value;
      if ((value & 1) && pos < size)
        ++pos;
    }
  }
  Log(__FILE__, __LINE__, LogCategory::SYSTEM_DEBUG) << "Run-length bitmap data ends before its end mark." << std::endl;
  return false;
}
} // namespace

CBitmap::CBitmap(int width, int height, int depth)
{
  switch (depth)
  {
  case 8: _nBytesPerPixel = 1; _nColorCount = 256; break;
  case 16: _nBytesPerPixel = 2; _nColorCount = 65536; break;
  case 24: _nBytesPerPixel = 3; _nColorCount = 16777216; break;
  case 32: _nBytesPerPixel = 4; _nColorCount = 0; break;
  default:
    Log(__FILE__, __LINE__, LogCategory::SYSTEM_DEBUG) << "Illegal bitdepth" << std::endl;
    return;
  }
  // The switch has already set the pixel size and colour count, so a refused size clears them
  // again and nothing is allocated.
  if (width < 0 || height < 0 || static_cast<int64_t>(width) * _nBytesPerPixel * height > MAX_BUFFER_BYTES)
  {
    Log(__FILE__, __LINE__, LogCategory::SYSTEM_DEBUG) << "Illegal bitmap size " << width << "x" << height << std::endl;
    _nBytesPerPixel = 0;
    _nColorCount = 0;
    return;
  }
  _nWidth = width;
  _nHeight = height;
  _nDepth = depth;
  _nPitch = width * _nBytesPerPixel;
  // The row size in a file, padded to four bytes, while rows in memory are not: 5 pixels at 24
  // bits give a pitch of 15 and a file row of 16.
  _nFileRowSize = (_nPitch + 3) & ~3;
  Allocate(static_cast<int64_t>(_nPitch) * height + 7);
}

// The result is dropped here; _bLoaded keeps it.
CBitmap::CBitmap(CFile* file) { CreateBitmap(file); }

CBitmap::~CBitmap() = default;

void CBitmap::Allocate(int64_t bytes)
{
  // Zeroed, so that pixels a run-length file skips read as 0 rather than as stale memory.
  _pPixels = CLargeBuffer(static_cast<size_t>(bytes));
  // Clear and LoadBytes measure against this size, so it must change together with the buffer.
  _nBufferSize = bytes;
}

void CBitmap::FreePixels()
{
  _pPixels.Reset();
  _nBufferSize = 0;
}

void CBitmap::Clear()
{
  if (!_pPixels)
    return;
  // A bitmap loaded from a file has a larger buffer than this, but its rows are packed at _nPitch,
  // so this span covers every pixel. The minimum below keeps the write inside the buffer.
  int64_t bytes = static_cast<int64_t>(_nPitch) * _nHeight + 7;
  std::memset(_pPixels.Get(), 0, static_cast<size_t>(bytes < _nBufferSize ? bytes : _nBufferSize));
}

// Reads from the file's current position and checks nothing beyond the two magic bytes. The file
// is rewound on success and failure alike, and info is written only on success.
bool CBitmap::GetBitmapInfo(CFile* file, SBitmapInfoHeader* info)
{
  unsigned char header[HEADERS_SIZE];
  bool ok = file->Read(header, FILE_HEADER_SIZE) && header[0] == 'B' && header[1] == 'M' &&
            file->Read(header + FILE_HEADER_SIZE, INFO_HEADER_SIZE);
  if (ok)
  {
    ParseInfoHeader(header + FILE_HEADER_SIZE, *info);
    if (info->biSizeImage == 0)
    {
      uint32_t width = static_cast<uint32_t>(info->biWidth);
      uint32_t height = static_cast<uint32_t>(info->biHeight);
      info->biSizeImage = info->biBitCount == 1 ? ((width + 3) / 8) * height : ((width + 3) & ~3u) * height;
    }
  }
  if (!file->Reset())
    file->SeekStart(0);
  return ok;
}

bool CBitmap::CreateBitmap(CFile* file)
{
  // The old image is given up before the new file is looked at, so a file that fails its checks
  // leaves no pixels behind.
  _bLoaded = false;
  _nWidth = _nHeight = _nPitch = 0;
  FreePixels();
  int const fileSize = file->GetSize();
  unsigned char head[HEADERS_SIZE] = {};
  int const headSize = fileSize < HEADERS_SIZE ? fileSize : HEADERS_SIZE;
  if (fileSize > 0)
  {
    if (!file->Reset())
      file->SeekStart(0);
  }
  // The size test comes first so that a negative headSize never reaches Read.
  if (fileSize <= 0 || !file->Read(head, headSize))
  {
    Log(__FILE__, __LINE__, LogCategory::SYSTEM_DEBUG) << "Could not read bitmap file " << file->GetFileName() << std::endl;
    return false;
  }
  SLayout layout;
  if (!CheckLayout(head, static_cast<size_t>(fileSize), layout))
    return false;

  // Rows are packed without padding. LoadBytes and ReadRows take their row distance from _nPitch,
  // so it has to be set before either of them runs.
  int pitch = layout.bytesPerPixel * layout.info.biWidth;
  int64_t bufferBytes = (static_cast<int64_t>(pitch) + 7) * layout.info.biHeight + 7;
  if (bufferBytes > MAX_BUFFER_BYTES)
  {
    Log(__FILE__, __LINE__, LogCategory::SYSTEM_DEBUG) << "Bitmap of " << layout.info.biWidth << "x" << layout.info.biHeight << " is too large." << std::endl;
    return false;
  }
  _nPitch = pitch;
  if (layout.info.biCompression == BI_RGB && layout.info.biBitCount >= 8)
  {
    // Uncompressed rows are read straight into their place, with no copy of the file between.
    Allocate(bufferBytes);
    _pPixels.Populate(); // every row is read in
    // The format is recorded only once all rows are in; if a read fails, width and height stay 0
    // and the buffer is released.
    _bLoaded = ReadRows(file, layout.info, layout.fileRowSize, layout.dataOffset - HEADERS_SIZE);
    if (_bLoaded)
      SetFormat(layout.info, layout.bytesPerPixel, layout.fileRowSize);
    else
      FreePixels();
    return _bLoaded;
  }
  SFileBytes bytes;
  if (!ReadWholeFile(file, bytes))
  {
    Log(__FILE__, __LINE__, LogCategory::SYSTEM_DEBUG) << "Could not read bitmap file " << file->GetFileName() << std::endl;
    return false;
  }
  Allocate(bufferBytes);
  // A pitch of -1 makes LoadBytes use the _nPitch set above. It checks the headers anew, this time
  // on the bytes of the whole file.
  _bLoaded = LoadBytes(bytes.data.get(), bytes.size, _pPixels.Get(), -1);
  return _bLoaded;
}

bool CBitmap::ReadRows(CFile* file, SBitmapInfoHeader const& info, int fileRowSize, size_t skip)
{
  // The read position is just after the headers: what lies before the pixels (a longer header,
  // a colour table) and the padding after each row are read past. CheckLayout has held the
  // sizes against the file's length, so a read that fails here means the file changed.
  unsigned char scratch[4096];
  auto pass = [&](size_t bytes) {
    // Skips by reading in pieces of at most 4096 bytes: 5000 bytes take reads of 4096 and 904. A
    // count of 0 succeeds without a read, as for rows that have no padding.
    for (size_t step; bytes > 0; bytes -= step)
    {
      step = bytes < sizeof scratch ? bytes : sizeof scratch;
      if (!file->Read(scratch, static_cast<int>(step)))
        return false;
    }
    return true;
  };
  int const rowBytes = _nPitch;
  bool read = pass(skip);
  // File rows run bottom-up.
  for (int row = 0; read && row < info.biHeight; ++row)
    read = file->Read(_pPixels.Get() + static_cast<int64_t>(info.biHeight - 1 - row) * _nPitch, rowBytes) &&
           pass(static_cast<size_t>(fileRowSize - rowBytes));
  if (!read)
  {
    Log(__FILE__, __LINE__, LogCategory::SYSTEM_DEBUG) << "Could not read bitmap file " << file->GetFileName() << std::endl;
    return false;
  }
  return true;
}

// Leaves _nPitch alone, as the row distance belongs to the buffer and not to the file.
void CBitmap::SetFormat(SBitmapInfoHeader const& info, int bytesPerPixel, int fileRowSize)
{
  _nBytesPerPixel = bytesPerPixel;
  _nDepth = info.biBitCount;
  _nWidth = info.biWidth;
  _nHeight = info.biHeight;
  _nFileRowSize = fileRowSize;
  // The header's count is unsigned 32-bit, so it is capped to fit an int. A 0 in the header is
  // kept as 0.
  _nColorCount = info.biClrUsed > static_cast<uint32_t>(INT_MAX) ? INT_MAX : static_cast<int>(info.biClrUsed);
}

// Decodes into the caller's buffer, yet the format fields of this object are overwritten with
// those of the file. On a pitch of -1, see LoadBytes.
bool CBitmap::Load(CFile* file, unsigned char* buffer, int pitch)
{
  SFileBytes bytes;
  if (!ReadWholeFile(file, bytes))
  {
    Log(__FILE__, __LINE__, LogCategory::SYSTEM_DEBUG) << "Could not read bitmap file " << file->GetFileName() << std::endl;
    return false;
  }
  return LoadBytes(bytes.data.get(), bytes.size, buffer, pitch);
}

bool CBitmap::LoadBytes(unsigned char const* bytes, size_t size, unsigned char* buffer, int pitch)
{
  SLayout layout;
  if (!CheckLayout(bytes, size, layout))
    return false;
  SBitmapInfoHeader const& info = layout.info;
  SetFormat(info, layout.bytesPerPixel, layout.fileRowSize);

  int const rowBytes = _nWidth * _nBytesPerPixel;
  // With no pitch given, the rows follow the object's own pitch if it has one, else they are
  // padded to four bytes.
  if (pitch == -1)
    pitch = _nPitch >= 1 ? _nPitch : (rowBytes + 3) & ~3;
  if (!buffer || pitch < rowBytes)
  {
    Log(__FILE__, __LINE__, LogCategory::SYSTEM_DEBUG) << "No room for a bitmap row of " << rowBytes << " bytes." << std::endl;
    return false;
  }
  // A load into our own buffer is checked against its size; another buffer is the caller's promise.
  int64_t needed = static_cast<int64_t>(pitch) * (_nHeight - 1) + rowBytes;
  unsigned char* own = _pPixels.Get();
  // The last row needs only its own bytes: three rows of 15 at a pitch of 16 need 2 * 16 + 15 =
  // 47. The room is counted from buffer, which may point into the middle of the pixels.
  if (own && buffer >= own && buffer < own + _nBufferSize && needed > (own + _nBufferSize) - buffer)
  {
    Log(__FILE__, __LINE__, LogCategory::SYSTEM_DEBUG) << "Bitmap of " << _nWidth << "x" << _nHeight << " does not fit its buffer." << std::endl;
    return false;
  }

  if (info.biCompression == BI_RLE8)
    return DecodeRle8(bytes, size, layout.dataOffset, buffer, pitch, _nWidth, _nHeight);

  unsigned char const* source = bytes + layout.dataOffset;
  // The source moves by padded file rows and the target by the pitch, so the two distances may
  // differ.
  for (int row = 0; row < _nHeight; ++row, source += layout.fileRowSize)
  {
    unsigned char* target = buffer + static_cast<int64_t>(_nHeight - 1 - row) * pitch;
    if (_nDepth == 1)
    {
      // The highest bit is the leftmost pixel: x = 10 is in byte 1, shifted right by 5.
      for (int x = 0; x < _nWidth; ++x)
        target[x] = (source[x >> 3] >> (7 - (x & 7))) & 1;
    }
    else
      std::memcpy(target, source, static_cast<size_t>(rowBytes));
  }
  return true;
}

bool CBitmap::Reload(CFile* file)
{
  FreePixels();
  return CreateBitmap(file);
}

bool CBitmap::Save(CFile* file)
{
  if (!_pPixels || _nWidth < 1 || _nHeight < 1)
    return false;
  // 1-bit pixels already take a byte each in memory and are saved as 8-bit; 32-bit ones are saved
  // as 24-bit.
  int const outDepth = (_nDepth == 1 || _nDepth == 8) ? 8 : _nDepth == 16 ? 16 : 24;
  int const outBytes = outDepth / 8;
  int const rowSize = (_nWidth * outBytes + 3) & ~3;

  unsigned char header[HEADERS_SIZE] = {};
  header[0] = 'B';
  header[1] = 'M';
  Put32(header + 2, static_cast<uint32_t>(HEADERS_SIZE + static_cast<int64_t>(rowSize) * _nHeight));
  // The pixels follow the headers at once, the smallest offset CheckLayout accepts. Header fields
  // not set here stay 0, which for the compression means BI_RGB.
  Put32(header + 10, HEADERS_SIZE);
  unsigned char* info = header + FILE_HEADER_SIZE;
  Put32(info, INFO_HEADER_SIZE);
  Put32(info + 4, static_cast<uint32_t>(_nWidth));
  Put32(info + 8, static_cast<uint32_t>(_nHeight));
  Put16(info + 12, 1);
  Put16(info + 14, static_cast<uint32_t>(outDepth));
  Put32(info + 24, 2834);
  Put32(info + 28, 2834);
  file->WriteData(header, HEADERS_SIZE);

  // A pixel keeps its first bytes in memory order: a 32-bit pixel loses its fourth byte.
  int const copied = _nBytesPerPixel < outBytes ? _nBytesPerPixel : outBytes;
  // Zeroed once and reused: the loop writes only the pixel bytes, so the padding at the end stays
  // 0 in every row.
  std::vector<unsigned char> row(static_cast<size_t>(rowSize), 0);
  // From the last row to the first, giving the bottom-up order the loaders expect.
  for (int y = _nHeight - 1; y >= 0; --y)
  {
    for (int x = 0; x < _nWidth; ++x)
      std::memcpy(row.data() + x * outBytes, GetBuffer(x, y), static_cast<size_t>(copied));
    file->WriteData(row.data(), static_cast<unsigned long>(rowSize));
  }
  return true;
}
