/*
 * Builds cursor files byte by byte, loads them through QLDX_LoadCursor and inspects the result,
 * either on the cursor object or in what reached the fake window backend. The builders stack:
 * Bitmap makes one image, Cur puts images behind a directory, and Ani packs one-image Cur files
 * into a RIFF list. Layout structs steer them, and their defaults describe a file that loads, so a
 * test changes just the fields it is about. The fixture gives a case its own folder, and the test
 * deletes the cursors it loads.
 */
#include "platform/win32/cursor.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "fakewindowbackend.h"

namespace {

using Bytes = std::vector<uint8_t>;

// Low byte first on any host, as the file formats require: 0x1234 becomes 34 12. Higher bits are
// dropped.
void U16(Bytes& b, uint32_t v) {
  b.push_back(uint8_t(v));
  b.push_back(uint8_t(v >> 8));
}
void U32(Bytes& b, uint32_t v) {
  for (int i = 0; i < 4; ++i) b.push_back(uint8_t(v >> (8 * i)));
}
// Copies exactly four characters without a terminator, which is why "seq " needs its trailing
// space.
void Id(Bytes& b, const char* id) { b.insert(b.end(), id, id + 4); }

struct SImageLayout {
  int size = 32;
  int bits = 24;
  int hotX = 3, hotY = 5;
  uint32_t planes = 1, compression = 0, xRes = 0;
  int heightOverride = 0;  // 0: twice the size
};

// The bitmap of a cursor image: pixel (x, y) from the top has colour (x, y, 7); the mask bit of
// the top-left pixel is set (transparent).
Bytes Bitmap(const SImageLayout& layout) {
  Bytes b;
  const int n = layout.size;
  U32(b, 40);
  U32(b, n);
  // The colour rows and the mask rows are stacked in one bitmap, so a cursor of 32 rows states a
  // height of 64.
  U32(b, layout.heightOverride ? layout.heightOverride : 2 * n);
  U16(b, layout.planes);
  U16(b, layout.bits);
  U32(b, layout.compression);
  U32(b, 0);
  U32(b, layout.xRes);
  U32(b, 0);
  U32(b, 0);
  U32(b, 0);
  // Entry i is stored as blue 7, green i, red 255 - i and a spare byte, so a pixel's colour tells
  // which index it had.
  if (layout.bits == 8)
    for (int i = 0; i < 256; ++i) {
      b.push_back(7);
      b.push_back(uint8_t(i));
      b.push_back(uint8_t(255 - i));
      b.push_back(0);
    }
  for (int k = 0; k < n; ++k) {  // bottom-up
    const int y = n - 1 - k;
    // Rows are padded to a multiple of four bytes counted from their own start.
    size_t rowStart = b.size();
    for (int x = 0; x < n; ++x) {
      if (layout.bits == 8) {
        // The index is the column alone, so 8-bit images look the same in all rows.
        b.push_back(uint8_t(x));
      } else {
        b.push_back(7);
        b.push_back(uint8_t(y));
        b.push_back(uint8_t(x));
        // Neither 0 nor 255, so an alpha of 255 after loading must come from the mask and not from
        // this byte.
        if (layout.bits == 32) b.push_back(0x55);
      }
    }
    while ((b.size() - rowStart) % 4) b.push_back(0);
  }
  for (int k = 0; k < n; ++k) {
    const int y = n - 1 - k;
    // One bit per pixel, rounded up to 32 bits: 4 bytes for 8 or 32 pixels, 8 bytes for 48.
    Bytes row(((n + 31) / 32) * 4, 0);
    // The highest bit is the leftmost pixel.
    if (y == 0) row[0] = 0x80;
    b.insert(b.end(), row.begin(), row.end());
  }
  return b;
}

Bytes Cur(const std::vector<SImageLayout>& images, uint16_t type = 2, uint16_t reserved = 0) {
  Bytes b;
  U16(b, reserved);
  U16(b, type);
  U16(b, static_cast<uint32_t>(images.size()));
  std::vector<Bytes> bitmaps;
  // The header takes 6 bytes and a directory entry 16, so with three images the first bitmap
  // begins at 6 + 48 = 54.
  uint32_t offset = 6 + 16 * static_cast<uint32_t>(images.size());
  for (const SImageLayout& layout : images) {
    bitmaps.push_back(Bitmap(layout));
    b.push_back(uint8_t(layout.size));
    b.push_back(uint8_t(layout.size));
    b.push_back(0);
    b.push_back(0);
    // In a cursor file the hot spot takes the place of the planes and bit count that an icon entry
    // has.
    U16(b, layout.hotX);
    U16(b, layout.hotY);
    U32(b, static_cast<uint32_t>(bitmaps.back().size()));
    U32(b, offset);
    offset += static_cast<uint32_t>(bitmaps.back().size());
  }
  // Must keep the order of the directory, because the offsets were added up in that order.
  for (const Bytes& bitmap : bitmaps) b.insert(b.end(), bitmap.begin(), bitmap.end());
  return b;
}

// Rates count jiffies of 1/60 second: the default 6 is 100 ms a step. An empty sequence or rates
// vector leaves its chunk out of the file.
struct SAniSpec {
  uint32_t frames = 4, steps = 4, displayRate = 6, flags = 1;
  std::vector<uint32_t> sequence, rates;
  const char* listType = "fram";
  const char* riff = "RIFF";
  bool infoFirst = false;
};

Bytes Ani(const SAniSpec& layout) {
  Bytes b;
  Id(b, layout.riff);
  // The total length stays 0, and the tests below load such files, so the loader does not depend
  // on it.
  U32(b, 0);
  Id(b, "ACON");
  if (layout.infoFirst) {
    Id(b, "LIST");
    U32(b, 4);
    Id(b, "INFO");
  }
  Id(b, "anih");
  U32(b, 36);
  // Nine values of four bytes make the 36 announced above. The first repeats that size; the last
  // two are the rate and the flags.
  for (uint32_t v : {36u, layout.frames, layout.steps, 0u, 0u, 0u, 0u, layout.displayRate, layout.flags})
    U32(b, v);
  auto chunk = [&b](const char* id, const std::vector<uint32_t>& values) {
    Id(b, id);
    // The length counts bytes and not values, and leaves out the eight bytes of the chunk's own
    // header.
    U32(b, static_cast<uint32_t>(values.size() * 4));
    for (uint32_t v : values) U32(b, v);
  };
  if (!layout.rates.empty()) chunk("rate", layout.rates);
  if (!layout.sequence.empty()) chunk("seq ", layout.sequence);
  Bytes list;
  Id(list, layout.listType);
  for (uint32_t i = 0; i < layout.frames; ++i) {
    SImageLayout image;
    image.size = 8;
    // Gives the frames different hot spots.
    image.hotX = static_cast<int>(i);
    Bytes cur = Cur({image});
    Id(list, "icon");
    // An 8 by 8 frame takes 22 + 40 + 192 + 32 = 286 bytes. That is even, so no RIFF padding byte
    // is needed after it.
    U32(list, static_cast<uint32_t>(cur.size()));
    list.insert(list.end(), cur.begin(), cur.end());
  }
  Id(b, "LIST");
  U32(b, static_cast<uint32_t>(list.size()));
  b.insert(b.end(), list.begin(), list.end());
  return b;
}

class CursorFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/cursortestXXXXXX";
    // mkdtemp writes the final name into the array, so a string literal could not be passed.
    ASSERT_NE(mkdtemp(pattern), nullptr);
    folder = pattern;
  }
  void TearDown() override {
    std::string command = "rm -rf '" + folder + "'";
    ASSERT_EQ(std::system(command.c_str()), 0);
  }
  std::string Write(const Bytes& bytes, const char* name = "cursor.cur") {
    const std::string path = folder + "/" + name;
    std::FILE* file = std::fopen(path.c_str(), "wb");
    std::fwrite(bytes.data(), 1, bytes.size(), file);
    std::fclose(file);
    return path;
  }
  // Animated files get the same .cur name, so the kind must be told from the contents. The caller
  // owns the result, which is null when the file is refused.
  QLDX_Cursor* Load(const Bytes& bytes) { return QLDX_LoadCursor(Write(bytes).c_str()); }

  CFakeWindowBackend backend;
  std::string folder;
};

}  // namespace

TEST_F(CursorFiles, StaticCursorKeepsSizeHotSpotColoursAndMask) {
  for (int bits : {8, 24, 32}) {
    SImageLayout layout;
    layout.bits = bits;
    QLDX_Cursor* cursor = Load(Cur({layout}));
    ASSERT_NE(cursor, nullptr) << bits;
    const auto* made = backend.cursors.back();
    EXPECT_EQ(made->width, 32);
    EXPECT_EQ(made->height, 32);
    EXPECT_EQ(made->hotX, 3);
    EXPECT_EQ(made->hotY, 5);
    auto pixel = [made](int x, int y) { return &made->rgba[(size_t(y) * 32 + x) * 4]; };
    EXPECT_EQ(pixel(0, 0)[3], 0) << "mask bit 1 is transparent";
    // The column and row differ, and row 20 counted from the bottom would be 11, so swapped axes
    // or a flipped image would show.
    const uint8_t* p = pixel(9, 20);
    EXPECT_EQ(p[3], 255);
    if (bits == 8) {
      EXPECT_EQ(p[0], 255 - 9);  // palette entry 9: blue 7, green 9, red 246
      EXPECT_EQ(p[1], 9);
      EXPECT_EQ(p[2], 7);
    } else {
      EXPECT_EQ(p[0], 9) << "red from the third byte, rows top-down";
      EXPECT_EQ(p[1], 20);
      EXPECT_EQ(p[2], 7);
    }
    delete cursor;
  }
}

TEST_F(CursorFiles, EveryEntryIsCheckedButOnlyTheFirstIsUsed) {
  SImageLayout first, second, third;
  second.size = 16;
  second.hotX = 1;
  third.size = 48;
  QLDX_Cursor* cursor = Load(Cur({first, second, third}));
  ASSERT_NE(cursor, nullptr);
  EXPECT_EQ(backend.cursors.back()->width, 32);
  EXPECT_EQ(backend.cursors.back()->hotX, 3);
  delete cursor;
  // 16 bits per pixel is not accepted, and the file is refused although its first image is still
  // good.
  third.bits = 16;
  EXPECT_EQ(Load(Cur({first, second, third})), nullptr) << "a bad third image refuses the file";
}

TEST_F(CursorFiles, MalformedStaticCursorsAreRefused) {
  SImageLayout good;
  // Applies one change to a copy of the good layout, so a row differs from an accepted file in one
  // respect.
  auto with = [good](auto change) {
    SImageLayout layout = good;
    change(layout);
    return Cur({layout});
  };
  const Bytes whole = Cur({good});
  // The whole file is 22 + 40 + 3072 + 128 = 3262 bytes, so half of it ends among the colour rows.
  const Bytes truncated(whole.begin(), whole.begin() + static_cast<long>(whole.size() / 2));
  Bytes farOffset = Cur({good});
  farOffset[6 + 12] = 0xFF;  // image offset past the end
  struct {
    const char* rule;
    Bytes bytes;
  } cases[] = {
      {"icon type", Cur({good}, 1)},
      {"reserved not 0", Cur({good}, 2, 1)},
      {"no entries", Cur({})},
      {"16 bits per pixel", with([](SImageLayout& s) { s.bits = 16; })},
      {"compressed", with([](SImageLayout& s) { s.compression = 1; })},
      {"two planes", with([](SImageLayout& s) { s.planes = 2; })},
      {"resolution set", with([](SImageLayout& s) { s.xRes = 72; })},
      {"odd height", with([](SImageLayout& s) { s.heightOverride = 63; })},
      {"short read", truncated},
      {"offset past the end", farOffset},
      {"too short", Bytes{0, 0, 2}},
  };
  for (const auto& c : cases) {
    QLDX_Cursor* cursor = Load(c.bytes);
    EXPECT_EQ(cursor, nullptr) << c.rule;
    // Deleting null does nothing; this frees a cursor that was loaded against expectation.
    delete cursor;
  }
  EXPECT_EQ(QLDX_LoadCursor((folder + "/missing.cur").c_str()), nullptr);
}

TEST_F(CursorFiles, AnimatedCursorStepsByDisplayRateOrSequence) {
  SAniSpec layout;
  // The cast also gives null for a static cursor, so the assertion covers both a refused file and
  // one of the wrong kind.
  auto* cursor = dynamic_cast<QLDX_AnimatedCursor*>(Load(Ani(layout)));
  ASSERT_NE(cursor, nullptr);
  EXPECT_EQ(cursor->FrameCount(), 4);
  // Four steps of 6 jiffies are 24/60 second, 400 ms. Times wrap at that length: 1234 is 34 ms
  // into a cycle, still frame 0.
  EXPECT_EQ(cursor->CycleLength(), 400u);
  const struct {
    uint32_t t;
    int32_t frame;
  } plain[] = {{0, 0}, {99, 0}, {100, 1}, {250, 2}, {399, 3}, {400, 0}, {1234, 0}};
  for (const auto& c : plain) EXPECT_EQ(cursor->FrameAt(c.t), c.frame) << c.t;
  delete cursor;

  // The sequence maps steps to frames: 150 ms is in step 1, which shows frame 2.
  layout.sequence = {3, 2, 1, 0};
  cursor = dynamic_cast<QLDX_AnimatedCursor*>(Load(Ani(layout)));
  ASSERT_NE(cursor, nullptr);
  EXPECT_EQ(cursor->FrameAt(0), 3);
  EXPECT_EQ(cursor->FrameAt(150), 2);
  EXPECT_EQ(cursor->FrameAt(399), 0);
  delete cursor;
}

TEST_F(CursorFiles, AnimatedCursorWithRates) {
  SAniSpec layout;
  layout.frames = 2;
  layout.steps = 2;
  // Ten and twenty jiffies make 30/60 second, a cycle of 500 ms, and the second step begins after
  // about 167 ms. These rates apply in place of the default display rate.
  layout.rates = {10, 20};
  auto* cursor = dynamic_cast<QLDX_AnimatedCursor*>(Load(Ani(layout)));
  ASSERT_NE(cursor, nullptr);
  EXPECT_EQ(cursor->CycleLength(), 500u);
  EXPECT_EQ(cursor->FrameAt(100), 0);
  EXPECT_EQ(cursor->FrameAt(200), 1) << "12 jiffies in: the second step";
  EXPECT_EQ(cursor->FrameAt(700), 1) << "the next cycle";
  delete cursor;
}

TEST_F(CursorFiles, MalformedAnimatedCursorsAreRefused) {
  auto with = [](auto change) {
    SAniSpec layout;
    change(layout);
    return Ani(layout);
  };
  struct {
    const char* rule;
    Bytes bytes;
  } cases[] = {
      {"RIFX", with([](SAniSpec& s) { s.riff = "RIFX"; })},
      {"list of another type", with([](SAniSpec& s) { s.listType = "INFO"; })},
      {"first chunk not anih", with([](SAniSpec& s) { s.infoFirst = true; })},
      {"frames not icon data", with([](SAniSpec& s) { s.flags = 0; })},
      {"display rate 0", with([](SAniSpec& s) { s.displayRate = 0; })},
      {"sequence past the frames", with([](SAniSpec& s) { s.sequence = {0, 1, 2, 4}; })},
      {"more steps than frames", with([](SAniSpec& s) { s.steps = 5; })},
      {"rates all 0", with([](SAniSpec& s) { s.rates = {0, 0, 0, 0}; })},
      {"more frames announced than held", with([](SAniSpec& s) {
         s.frames = 4;
         // Two steps do not exceed the frame count, so the rule on more steps than frames does not
         // refuse this file first.
         s.steps = 2;
       })},
  };
  // The last case announces 4 frames and holds 4; make it hold fewer.
  Bytes& lastCase = cases[std::size(cases) - 1].bytes;
  // Skips the RIFF id, its length, the ACON id, the anih id and length, and the first header
  // value, 24 bytes in all, to reach the low byte of the frame count.
  lastCase[4 + 4 + 4 + 8 + 4] = 9;  // anih frame count 9
  for (const auto& c : cases) {
    QLDX_Cursor* cursor = Load(c.bytes);
    EXPECT_EQ(cursor, nullptr) << c.rule;
    delete cursor;
  }
}

TEST_F(CursorFiles, SetCursorMakesCurrentOnceAndDestroyingClearsIt) {
  QLDX_Cursor* first = Load(Cur({SImageLayout{}}));
  SAniSpec layout;
  QLDX_Cursor* animated = Load(Ani(layout));
  ASSERT_NE(first, nullptr);
  ASSERT_NE(animated, nullptr);
  auto handle = [](QLDX_Cursor* c) { return reinterpret_cast<Windows::HCURSOR>(c); };
  // Forgets whatever loading may have recorded, so the counts below start at zero.
  backend.shown.clear();
  EXPECT_EQ(Windows::SetCursor(handle(first)), nullptr);
  EXPECT_EQ(Halvik::gCurrentQLDXCursor, first);
  EXPECT_EQ(backend.shown.size(), 1u);
  EXPECT_EQ(Windows::SetCursor(handle(first)), handle(first));
  EXPECT_EQ(backend.shown.size(), 1u) << "the current cursor is not set again";
  // Null returns the current cursor and leaves it current, so the next call still gets first as
  // the previous one.
  EXPECT_EQ(Windows::SetCursor(nullptr), handle(first));
  EXPECT_EQ(Halvik::gCurrentQLDXCursor, first);
  EXPECT_EQ(Windows::SetCursor(handle(animated)), handle(first));
  EXPECT_EQ(Halvik::gCurrentQLDXCursor, animated);
  // Destroying the current cursor must clear the global pointer, or it would point to freed
  // memory. The first cursor is no longer current and can be deleted afterwards.
  delete animated;
  EXPECT_EQ(Halvik::gCurrentQLDXCursor, nullptr);
  delete first;
}
