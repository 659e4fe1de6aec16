/*
 * Turns Windows cursor files into desktop cursors and keeps track of the current one.
 * QLDX_LoadCursor picks the static or animated class from the first four bytes; both read images
 * through LoadCursorFromStream, which checks and decodes .cur data and hands RGBA rows to the
 * window backend. Set stores the object in gCurrentQLDXCursor, and Tick shows the image due. The
 * objects own their desktop cursors, and a load must succeed before Set has any effect.
 */
#include "platform/win32/cursor.h"

#include <cstring>

#include "platform/win32/path.h"

namespace Halvik {

QLDX_Cursor* gCurrentQLDXCursor = nullptr;

namespace {

// Largest cursor side the reader accepts; larger sizes are refused, never allocated.
constexpr int32_t kMaxCursorSide = 256;

bool ReadBytes(std::FILE* stream, void* data, size_t size) {
  return std::fread(data, 1, size, stream) == size;
}
bool ReadU16(std::FILE* stream, uint16_t& value) {
  uint8_t b[2];
  if (!ReadBytes(stream, b, 2)) return false;
  value = static_cast<uint16_t>(b[0] | (b[1] << 8));
  return true;
}
bool ReadU32(std::FILE* stream, uint32_t& value) {
  uint8_t b[4];
  if (!ReadBytes(stream, b, 4)) return false;
  // The top byte is widened to unsigned first, because 0x80 shifted left by 24 does not fit a
  // signed int.
  value = b[0] | (b[1] << 8) | (b[2] << 16) | (static_cast<uint32_t>(b[3]) << 24);
  return true;
}

struct SDirectoryEntry {
  uint8_t width, height;
  int16_t hotX, hotY;
  uint32_t imageOffset;
};

struct SBitmap {
  int32_t width = 0, height = 0;  // height of the colour part (half the header's height)
  int32_t bits = 0;
  std::vector<uint8_t> palette;   // 256 x (blue, green, red, reserved) for 8 bits
  std::vector<uint8_t> colour;    // bottom-up rows, padded
  std::vector<uint8_t> mask;      // bottom-up rows, padded
  size_t colourStride = 0, maskStride = 0;
};

bool ReadBitmap(std::FILE* stream, SBitmap& bitmap) {
  uint32_t headerSize, width, height, imageSize, xRes, yRes, used, important, compression;
  uint16_t planes, bits;
  if (!ReadU32(stream, headerSize) || !ReadU32(stream, width) || !ReadU32(stream, height) ||
      !ReadU16(stream, planes) || !ReadU16(stream, bits) || !ReadU32(stream, compression) ||
      !ReadU32(stream, imageSize) || !ReadU32(stream, xRes) || !ReadU32(stream, yRes) ||
      !ReadU32(stream, used) || !ReadU32(stream, important))
    return false;
  // As signed numbers, a top-down image's negative height and any value from 0x80000000 up fall
  // below zero, where the range tests refuse them.
  const int32_t w = static_cast<int32_t>(width), h = static_cast<int32_t>(height);
  if (headerSize != 40 || planes != 1 || compression != 0 || xRes != 0 || yRes != 0) return false;
  if (bits != 8 && bits != 24 && bits != 32) return false;
  // Bottom-up images only; the colour rows and the mask rows together make the height.
  if (w <= 0 || w > kMaxCursorSide || h <= 0 || h % 2 != 0 || h / 2 > kMaxCursorSide)
    return false;
  bitmap.width = w;
  bitmap.height = h / 2;
  bitmap.bits = bits;
  if (bits == 8) {
    bitmap.palette.resize(256 * 4);
    if (!ReadBytes(stream, bitmap.palette.data(), bitmap.palette.size())) return false;
  }
  // Rows end on a 4-byte boundary: 10 pixels of 24 bits take 30 bytes, and (30 + 3) & ~3 gives 32.
  bitmap.colourStride = (static_cast<size_t>(w) * bits / 8 + 3) & ~size_t{3};
  // Mask rows hold one bit per pixel, padded to 32 bits.
  bitmap.maskStride = ((static_cast<size_t>(w) + 31) / 32) * 4;
  bitmap.colour.resize(bitmap.colourStride * bitmap.height);
  bitmap.mask.resize(bitmap.maskStride * bitmap.height);
  return ReadBytes(stream, bitmap.colour.data(), bitmap.colour.size()) &&
         ReadBytes(stream, bitmap.mask.data(), bitmap.mask.size());
}

void DecodeBitmap(const SBitmap& bitmap, const SDirectoryEntry& entry, SCursorImage& image) {
  image.width = entry.width ? entry.width : 256;
  image.height = entry.height ? entry.height : 256;
  image.hotX = entry.hotX;
  image.hotY = entry.hotY;
  image.rgba.assign(static_cast<size_t>(image.width) * image.height * 4, 0);
  // A directory size that disagrees with the image leaves the pixels outside it transparent.
  const int32_t rows = std::min(image.height, bitmap.height);
  const int32_t columns = std::min(image.width, bitmap.width);
  for (int32_t k = 0; k < rows; ++k) {
    const uint8_t* source = bitmap.colour.data() + bitmap.colourStride * k;
    const uint8_t* mask = bitmap.mask.data() + bitmap.maskStride * k;
    // Source rows run bottom-up, so row k lands k rows above the last: in a 32-row image, row 0
    // fills row 31. When the bitmap is shorter than the directory says, the top rows are the ones
    // left transparent.
    uint8_t* destination = image.rgba.data() + static_cast<size_t>(image.height - 1 - k) * image.width * 4;
    for (int32_t x = 0; x < columns; ++x) {
      const uint8_t* bgr;
      if (bitmap.bits == 8) bgr = bitmap.palette.data() + source[x] * 4;
      else bgr = source + x * (bitmap.bits / 8);
      uint8_t* pixel = destination + x * 4;
      pixel[0] = bgr[2];
      pixel[1] = bgr[1];
      pixel[2] = bgr[0];
      // Mask bits run from the high bit down: pixel 10 is bit 5 of byte 1. A set bit makes the
      // pixel transparent.
      const bool transparent = (mask[x >> 3] >> (7 - (x & 7))) & 1;
      pixel[3] = transparent ? 0 : 255;
    }
  }
}

}  // namespace

// The image is written only by the last step, so refused data leaves it untouched. On success the
// stream stands after the last image read, and a caller with more to read must seek for itself.
bool ReadCursorImage(std::FILE* stream, SCursorImage& image) {
  const long start = std::ftell(stream);
  if (start < 0) return false;
  uint16_t reserved, type, count;
  if (!ReadU16(stream, reserved) || !ReadU16(stream, type) || !ReadU16(stream, count)) return false;
  if (reserved != 0 || type != 2 || count < 1 || count > 256) return false;
  std::vector<SDirectoryEntry> entries(count);
  for (auto& entry : entries) {
    uint8_t colours, reservedByte;
    uint16_t hotX, hotY;
    uint32_t imageSize;
    if (!ReadBytes(stream, &entry.width, 1) || !ReadBytes(stream, &entry.height, 1) ||
        !ReadBytes(stream, &colours, 1) || !ReadBytes(stream, &reservedByte, 1) ||
        !ReadU16(stream, hotX) || !ReadU16(stream, hotY) || !ReadU32(stream, imageSize) ||
        !ReadU32(stream, entry.imageOffset))
      return false;
    entry.hotX = static_cast<int16_t>(hotX);
    entry.hotY = static_cast<int16_t>(hotY);
  }
  // Every image is checked; only the first is shown.
  SBitmap first;
  for (size_t i = 0; i < entries.size(); ++i) {
    // Image offsets count from the start of the .cur data, not of the file, so a cursor embedded
    // in an animated file resolves correctly.
    const long offset = start + static_cast<long>(entries[i].imageOffset);
    if (offset < start || std::fseek(stream, offset, SEEK_SET) != 0) return false;
    SBitmap bitmap;
    if (!ReadBitmap(stream, bitmap)) return false;
    if (i == 0) first = std::move(bitmap);
  }
  DecodeBitmap(first, entries[0], image);
  return true;
}

HDesktopCursor LoadCursorFromStream(std::FILE* stream) {
  TWindowBackend* backend = GetWindowBackend();
  SCursorImage image;
  if (!backend || !ReadCursorImage(stream, image)) return nullptr;
  return backend->CreateDesktopCursor(image.rgba.data(), image.width, image.height, image.hotX,
                                      image.hotY);
}

}  // namespace Halvik

using Halvik::gCurrentQLDXCursor;

namespace {
void ShowDesktopCursor(Halvik::HDesktopCursor cursor) {
  if (Halvik::TWindowBackend* backend = Halvik::GetWindowBackend())
    backend->SetDesktopCursor(cursor);
}
void ReleaseDesktopCursor(Halvik::HDesktopCursor cursor) {
  Halvik::TWindowBackend* backend = Halvik::GetWindowBackend();
  if (backend && cursor) backend->ReleaseDesktopCursor(cursor);
}
}  // namespace

QLDX_Cursor::~QLDX_Cursor() {
  if (gCurrentQLDXCursor == this) gCurrentQLDXCursor = nullptr;
}

QLDX_StaticCursor::~QLDX_StaticCursor() {
  if (gCurrentQLDXCursor == this) gCurrentQLDXCursor = nullptr;
  ReleaseDesktopCursor(mCursor);
}

void QLDX_StaticCursor::Set() {
  if (!mCursor) return;
  gCurrentQLDXCursor = this;
  ShowDesktopCursor(mCursor);
}

void QLDX_StaticCursor::Tick() {
  if (mCursor) ShowDesktopCursor(mCursor);
}

bool QLDX_StaticCursor::LoadFromStream(std::FILE* stream) {
  // The old desktop cursor goes first. A failed load therefore leaves mCursor null, and Set and
  // Tick do nothing.
  ReleaseDesktopCursor(mCursor);
  mCursor = Halvik::LoadCursorFromStream(stream);
  return mCursor != nullptr;
}

QLDX_AnimatedCursor::~QLDX_AnimatedCursor() {
  if (gCurrentQLDXCursor == this) gCurrentQLDXCursor = nullptr;
  Release();
}

void QLDX_AnimatedCursor::Release() {
  for (Halvik::HDesktopCursor frame : mFrames) ReleaseDesktopCursor(frame);
  mFrames.clear();
  mSequence.clear();
  mRates.clear();
}

void QLDX_AnimatedCursor::Set() {
  if (mFrames.empty()) return;
  gCurrentQLDXCursor = this;
  // The start time and mCycleStart must be reset together, since FrameAt measures mCycleStart on
  // the clock that begins at mStartTime. Calling Set on the cursor already shown restarts its
  // animation.
  mStartTime = std::chrono::steady_clock::now();
  mCycleStart = 0;
  Tick();
}

void QLDX_AnimatedCursor::Tick() {
  if (mFrames.empty()) return;
  const auto elapsed = std::chrono::duration_cast<std::chrono::milliseconds>(
      std::chrono::steady_clock::now() - mStartTime);
  const uint32_t t = elapsed.count() > 0 ? static_cast<uint32_t>(elapsed.count()) : 0;
  const int32_t frame = FrameAt(t);
  if (frame >= 0) ShowDesktopCursor(mFrames[frame]);
}

int32_t QLDX_AnimatedCursor::FrameAt(uint32_t t) {
  if (mFrames.empty() || mCycleLength == 0 || mStepCount <= 0) return -1;
  // With a cycle of 1000 ms, a cycle start of 2000 and t = 3250, r is 250 and the cycle start
  // moves to 3000. Keeping the start near t lets the unsigned subtraction stay right when the
  // 32-bit count wraps after about 49.7 days, provided calls continue in between.
  const uint32_t r = (t - mCycleStart) % mCycleLength;
  mCycleStart = t - r;
  // One jiffy is 50/3 ms, so 250 ms gives 15 jiffies. The product is taken in 64 bits because r
  // times 3 may exceed 32.
  uint32_t j = static_cast<uint32_t>(uint64_t{r} * 3 / 50);
  int32_t step = -1;
  if (!mRates.empty()) {
    // Each passed step takes its rate off j: with rates 10 and 20, j = 15 passes step 0, leaves 5,
    // and stops at step 1.
    for (int32_t i = 0; i < mStepCount; ++i) {
      const uint32_t rate = static_cast<uint32_t>(mRates[i]);
      if (rate >= j) {
        step = i;
        break;
      }
      j -= rate;
    }
    if (step < 0) return -1;
  } else {
    // The divisor is not 0 here: without rates, LoadFromStream refuses a display rate of 0 as a
    // cycle of 0. A rate of 6 puts jiffy 15 in step 2.
    step = static_cast<int32_t>(j / static_cast<uint32_t>(mDisplayRate));
    if (step >= mStepCount) step = mStepCount - 1;
  }
  return mSequence.empty() ? step : mSequence[step];
}

bool QLDX_AnimatedCursor::LoadFromStream(std::FILE* stream) {
  using Halvik::HDesktopCursor;
  Release();
  mStepCount = 0;
  mCycleLength = 0;
  // Refusals go through this, so no half-loaded cursor remains: with the frames released, Set and
  // Tick return at once.
  auto fail = [this] {
    Release();
    mStepCount = 0;
    mCycleLength = 0;
    return false;
  };
  auto readId = [stream](char id[4]) { return std::fread(id, 1, 4, stream) == 4; };
  auto readU32 = [stream](uint32_t& value) {
    uint8_t b[4];
    if (std::fread(b, 1, 4, stream) != 4) return false;
    value = b[0] | (b[1] << 8) | (b[2] << 16) | (static_cast<uint32_t>(b[3]) << 24);
    return true;
  };
  // Values are added as they are read rather than reserved from count, so a huge step count in a
  // short file fails at the end of the data instead of asking for the memory.
  auto readArray = [&readU32](std::vector<int32_t>& values, int32_t count) {
    values.clear();
    for (int32_t i = 0; i < count; ++i) {
      uint32_t value;
      if (!readU32(value)) return false;
      values.push_back(static_cast<int32_t>(value));
    }
    return true;
  };

  char id[4];
  uint32_t size;
  if (!readId(id) || std::memcmp(id, "RIFF", 4) != 0 || !readU32(size) || !readId(id) ||
      std::memcmp(id, "ACON", 4) != 0)
    return fail();
  if (!readId(id) || std::memcmp(id, "anih", 4) != 0 || !readU32(size)) return fail();
  uint32_t header[9];
  for (uint32_t& value : header)
    if (!readU32(value)) return fail();
  const uint32_t frameCount = header[1], stepCount = header[2], displayRate = header[7];
  // Bit 0 of the flags marks frames stored as icon or cursor data; without it they are raw
  // bitmaps, which LoadCursorFromStream cannot read.
  if ((header[8] & 1) == 0) return fail();
  if (stepCount > 0x7FFFFFFF) return fail();
  mStepCount = static_cast<int32_t>(stepCount);
  mDisplayRate = static_cast<int32_t>(displayRate);

  bool listRead = false;
  // These chunks may come in any order, and unknown ones are skipped by their size. The loop ends
  // when no further four-byte name can be read.
  while (readId(id)) {
    if (!readU32(size)) return fail();
    const long dataStart = std::ftell(stream);
    if (std::memcmp(id, "LIST", 4) == 0) {
      if (!readId(id) || std::memcmp(id, "fram", 4) != 0) return fail();
      for (uint32_t i = 0; i < frameCount; ++i) {
        uint32_t iconSize;
        if (!readId(id) || std::memcmp(id, "icon", 4) != 0 || !readU32(iconSize)) return fail();
        const long iconStart = std::ftell(stream);
        HDesktopCursor frame = Halvik::LoadCursorFromStream(stream);
        if (!frame) return fail();
        // The frame joins mFrames at once, so that a later failure releases it with the others.
        mFrames.push_back(frame);
        // Subchunks are padded to an even size.
        const long next = iconStart + static_cast<long>(iconSize) + (iconSize & 1);
        if (std::fseek(stream, next, SEEK_SET) != 0) return fail();
      }
      listRead = true;
    } else if (std::memcmp(id, "seq ", 4) == 0) {
      if (!readArray(mSequence, mStepCount)) return fail();
    } else if (std::memcmp(id, "rate", 4) == 0) {
      if (!readArray(mRates, mStepCount)) return fail();
    }
    // Chunks are padded to an even size; the next one starts after the padding.
    const long next = dataStart + static_cast<long>(size) + (size & 1);
    // A chunk of 5 bytes whose data starts at 100 is followed by one at 106, no matter how much of
    // it was read.
    if (dataStart < 0 || std::fseek(stream, next, SEEK_SET) != 0) return fail();
  }
  if (!listRead) return fail();

  // Refuse what could not be shown: no frames, no steps, a cycle of 0, or a step or sequence
  // entry past the frames.
  const int32_t frames = static_cast<int32_t>(mFrames.size());
  if (frames == 0 || mStepCount == 0) return fail();
  for (int32_t frame : mSequence)
    if (frame < 0 || frame >= frames) return fail();
  if (mSequence.empty() && mStepCount > frames) return fail();
  uint64_t jiffies = 0;
  if (!mRates.empty()) {
    for (int32_t rate : mRates) jiffies += static_cast<uint32_t>(rate);
  } else {
    jiffies = uint64_t{stepCount} * displayRate;
  }
  // For example, 30 jiffies last 500 ms. Rounding down keeps the jiffy computed in FrameAt below
  // the full count, so a step is found for each time in the cycle.
  const uint64_t length = jiffies * 50 / 3;
  if (length == 0 || length > 0xFFFFFFFFu) return fail();
  mCycleLength = static_cast<uint32_t>(length);
  return true;
}

QLDX_Cursor* QLDX_LoadCursor(const char* path) {
  if (!path) return nullptr;
  std::FILE* file = Windows::fopen_fixed(path, "rb");
  if (!file) return nullptr;
  char magic[4];
  QLDX_Cursor* result = nullptr;
  if (std::fread(magic, 1, 4, file) == 4) {
    std::rewind(file);
    if (std::memcmp(magic, "RIFF", 4) == 0 || std::memcmp(magic, "RIFX", 4) == 0) {
      auto* cursor = new QLDX_AnimatedCursor;
      if (cursor->LoadFromStream(file)) result = cursor;
      else delete cursor;
    } else {
      auto* cursor = new QLDX_StaticCursor;
      if (cursor->LoadFromStream(file)) result = cursor;
      else delete cursor;
    }
  }
  std::fclose(file);
  return result;
}

namespace Windows {

// The handle is the QLDX_Cursor pointer itself and SetCursor casts it back, so only handles made
// from such an object may be passed there.
HCURSOR LoadCursorFromFileA(const char* path) {
  return reinterpret_cast<HCURSOR>(QLDX_LoadCursor(path));
}

HCURSOR SetCursor(HCURSOR cursor) {
  // Read before Set replaces it. The comparison below also keeps repeated calls with the same
  // cursor from restarting its animation.
  QLDX_Cursor* previous = gCurrentQLDXCursor;
  auto* wanted = reinterpret_cast<QLDX_Cursor*>(cursor);
  if (wanted && wanted != previous) wanted->Set();
  return reinterpret_cast<HCURSOR>(previous);
}

}  // namespace Windows
