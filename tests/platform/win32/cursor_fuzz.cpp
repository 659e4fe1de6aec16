// Cursor files come from data folders and mods: any bytes must be refused or read, never
// crash or read out of bounds.
#include <cstdint>
#include <cstdio>
#include <vector>

#include "platform/win32/cursor.h"

namespace {
// Answers each display query with failure or an empty list, so no screen is needed.
class CNoDisplays : public Halvik::TDisplayServices {
 public:
  bool BestMode(uint32_t, int32_t, int32_t, int32_t, int32_t, bool, Halvik::SDisplayMode&) override {
    return false;
  }
  bool CurrentMode(uint32_t, Halvik::SDisplayMode&) override { return false; }
  std::vector<Halvik::SDisplayMode> DisplayModes(uint32_t) override { return {}; }
  bool ProbePixelFormat(const ScreenState&) override { return false; }
};

// Stands in for the window system. Cursor creation and release do real work here; the other calls
// do nothing or return fixed values.
class CCountingBackend : public Halvik::TWindowBackend {
 public:
  Halvik::TGameWindow* CreateGameWindow(int32_t, int32_t, const char*, uint32_t) override {
    return nullptr;
  }
  int RunAlert(const char*, const char*, const char*, const char*, const char*) override { return 0; }
  void ProcessEventsForMs(uint32_t) override {}
  void GetKeys(uint8_t map[16]) override {
    for (int i = 0; i < 16; ++i) map[i] = 0;
  }
  uint32_t GetCurrentKeyModifiers() override { return 0; }
  Halvik::HDesktopCursor CreateDesktopCursor(const uint8_t* rgba, int32_t width, int32_t height,
                                             int32_t, int32_t) override {
    // Touch every pixel so that a short image shows up under the address sanitizer.
    uint32_t sum = 0;
    // The cast comes first, so the product is computed in size_t and not in 32 bits.
    for (size_t i = 0; i < size_t(width) * height * 4; ++i) sum += rgba[i];
    // The sum becomes the handle: the pixel reads get a use, and a cursor that is never released
    // stays on the heap, where a leak checker can find it.
    return new uint32_t(sum);
  }
  void SetDesktopCursor(Halvik::HDesktopCursor) override {}
  // The cast must name the type allocated in CreateDesktopCursor.
  void ReleaseDesktopCursor(Halvik::HDesktopCursor cursor) override {
    delete static_cast<uint32_t*>(cursor);
  }
  int32_t VideoMemoryMegs() override { return 0; }
  Halvik::TDisplayServices& DisplayServices() override { return mDisplays; }

 private:
  CNoDisplays mDisplays;
};
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // Static, so the installed pointer stays valid from one input to the next.
  static CCountingBackend backend;
  Halvik::InstallWindowBackend(&backend);
  // Keeps a buffer of length zero away from fmemopen.
  if (size == 0) return 0;
  // fmemopen wants a modifiable buffer and the input is const.
  std::vector<uint8_t> copy(data, data + size);
  if (std::FILE* stream = fmemopen(copy.data(), copy.size(), "rb")) {
    Halvik::SCursorImage image;
    Halvik::ReadCursorImage(stream, image);
    std::fclose(stream);
  }
  // The same bytes go through the animated loader on a stream of its own, so it starts at the
  // first byte.
  if (std::FILE* stream = fmemopen(copy.data(), copy.size(), "rb")) {
    QLDX_AnimatedCursor cursor;
    if (cursor.LoadFromStream(stream)) {
      // Steps of 37 reach varied points within the frames, and times far past the end of a short
      // cycle.
      for (uint32_t t = 0; t < 5000; t += 37) cursor.FrameAt(t);
    }
    std::fclose(stream);
  }
  return 0;
}
