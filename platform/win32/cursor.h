#pragma once
// Mouse cursors read from Windows cursor files: static cursors (.cur) and animated cursors
// (RIFF "ACON", .ani). A file becomes a layer cursor holding one desktop cursor per image,
// made by the window backend from top-down RGBA rows; the current layer cursor is shown by the
// game window's view, which calls its `Tick` on every mouse update so that an animated cursor
// shows the frame due by its step rates (jiffies of 1/60 second). Cursor files come from data
// folders and mods: every count, size and offset is checked and a bad file is refused.
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <vector>

#include "platform/win32/types.h"
#include "platform/win32/window.h"

namespace Halvik {

// One decoded cursor image.
struct SCursorImage {
  int32_t width = 0, height = 0;  // pixels
  int32_t hotX = 0, hotY = 0;     // hot spot, pixels from the top left
  std::vector<uint8_t> rgba;      // top-down rows of red, green, blue, alpha
};

// Reads .cur data from the stream's position: the header and every directory entry and image
// are checked, the first entry's image is decoded. False for any malformed or short data.
bool ReadCursorImage(std::FILE* stream, SCursorImage& image);
// A desktop cursor made from .cur data at the stream's position, or null.
HDesktopCursor LoadCursorFromStream(std::FILE* stream);

}  // namespace Halvik

// The abstract layer cursor.
class QLDX_Cursor {
 public:
  virtual ~QLDX_Cursor();
  // Makes this the current cursor and shows it.
  virtual void Set() = 0;
  // Shows the image due now.
  virtual void Tick() {}
};

class QLDX_StaticCursor : public QLDX_Cursor {
 public:
  ~QLDX_StaticCursor() override;
  void Set() override;
  void Tick() override;
  // Replaces the cursor by .cur data read at the stream's position; true when one was made.
  bool LoadFromStream(std::FILE* stream);

 private:
  Halvik::HDesktopCursor mCursor = nullptr;
};

class QLDX_AnimatedCursor : public QLDX_Cursor {
 public:
  ~QLDX_AnimatedCursor() override;
  void Set() override;
  void Tick() override;
  // Reads a whole RIFF "ACON" file from the stream's position; true when it can be shown.
  bool LoadFromStream(std::FILE* stream);
  // The frame due t milliseconds after `Set`; moves the cycle start along.
  int32_t FrameAt(uint32_t t);
  uint32_t CycleLength() const { return mCycleLength; }
  int32_t FrameCount() const { return static_cast<int32_t>(mFrames.size()); }

 private:
  void Release();

  std::vector<Halvik::HDesktopCursor> mFrames;  // one desktop cursor per frame
  int32_t mStepCount = 0;
  std::vector<int32_t> mSequence;  // frame per step; empty when the file has none
  std::vector<int32_t> mRates;     // jiffies per step; empty when the file has none
  uint32_t mCycleStart = 0;        // milliseconds since `Set`
  int32_t mDisplayRate = 0;        // jiffies per step without rates
  uint32_t mCycleLength = 0;       // milliseconds
  std::chrono::steady_clock::time_point mStartTime;
};

namespace Halvik {
// The current layer cursor, or null.
extern QLDX_Cursor* gCurrentQLDXCursor;
}  // namespace Halvik

// Opens the file and reads it as an animated cursor when it begins "RIFF" or "RIFX", else as
// a static one. Null when it cannot be opened, is shorter than 4 bytes or is refused.
QLDX_Cursor* QLDX_LoadCursor(const char* path);

namespace Windows {
HCURSOR LoadCursorFromFileA(const char* path);
// Makes the cursor current unless it already is; answers the cursor current before. A null
// argument changes nothing.
HCURSOR SetCursor(HCURSOR cursor);
}  // namespace Windows
