/*
 * Builds small BMP files byte by byte in memory, loads them through CBitmap and compares the
 * stored pixels, sizes and log lines with worked-out values. MakeBmp writes the headers with Put16
 * and Put32, SMemory turns the bytes into a readable file, and Row lifts stored bytes into vectors
 * that gtest can compare and print. File rows run from the bottom up and are padded to four bytes,
 * while the bitmap's rows run from the top down without padding, so most expected arrays are in
 * the opposite order to the data. Later tests cover refused files, blank bitmaps, saving and a
 * map-sized image.
 */
#include "tests/engine/foundation/capturelogger.h"
#include "engine/foundation/bitmap.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "engine/foundation/blob.h"
#include "engine/foundation/file.h"
#include "engine/foundation/log.h"

namespace
{
// Catches what the loader logs, so that a test can check the reason for a refusal and not just the
// refusal.
class BitmapTest : public ::testing::Test
{
protected:
  // The logger writes through a pointer to m_Lines, so TearDown must uninstall it while the
  // fixture still exists.
  void SetUp() override { CLogger::SetInstance(new CCaptureLogger(&m_Lines)); }
  void TearDown() override { CLogger::SetInstance(nullptr); }

  // Searches for a part of a line, because the stored lines carry a "category:" prefix and may
  // hold more text than the test names.
  bool Logged(char const* text) const
  {
    for (std::string const& line : m_Lines)
      if (line.find(text) != std::string::npos)
        return true;
    return false;
  }

  // Grows through the whole test; a test that checks several cases clears it between them.
  std::vector<std::string> m_Lines;
};

// Stores the low 16 bits, low byte first; 40 becomes 0x28, 0x00. The vector must already reach at
// + 1, since nothing is resized here.
void Put16(std::vector<unsigned char>& b, size_t at, uint32_t v)
{
  b[at] = static_cast<unsigned char>(v);
  b[at + 1] = static_cast<unsigned char>(v >> 8);
}
void Put32(std::vector<unsigned char>& b, size_t at, uint32_t v)
{
  // Put16 drops the upper bits of v, so the low half needs no mask. 1101 (0x44D) becomes 4D 04 00
  // 00.
  Put16(b, at, v);
  Put16(b, at + 2, v >> 16);
}

// A BMP file: the two headers, `gap` bytes (a colour table or a longer header), then `data`.
std::vector<unsigned char> MakeBmp(int32_t width, int32_t height, int bitCount, int compression,
                                   std::vector<unsigned char> const& data, size_t gap = 0)
{
  // Zero fill leaves the header fields not set below, such as the image size, at 0.
  std::vector<unsigned char> b(54 + gap, 0);
  b[0] = 'B';
  b[1] = 'M';
  Put32(b, 2, static_cast<uint32_t>(b.size() + data.size()));
  // The pixel offset moves with the gap, whereas the info header's own length stays 40 whatever
  // the gap is.
  Put32(b, 10, static_cast<uint32_t>(54 + gap));
  Put32(b, 14, 40);
  // The cast keeps the bit pattern of a negative width or height, so such headers can be built
  // too.
  Put32(b, 18, static_cast<uint32_t>(width));
  Put32(b, 22, static_cast<uint32_t>(height));
  Put16(b, 26, 1);
  Put16(b, 28, static_cast<uint32_t>(bitCount));
  Put32(b, 30, static_cast<uint32_t>(compression));
  b.insert(b.end(), data.begin(), data.end());
  return b;
}

// Holds the bytes and a file reading them. The file is given the address of the blob, so blob must
// be declared first: it is then built before the file and destroyed after it.
struct SMemory
{
  explicit SMemory(std::vector<unsigned char> const& bytes)
  {
    // The file is already built over the empty blob at this point; the bytes arrive afterwards.
    blob.Append(bytes.data(), static_cast<unsigned long>(bytes.size()));
  }
  CBlob blob;
  CMemoryFile file{&blob, false, FILE_TYPE_BINARY};
};

// The count is in bytes, not pixels, and may run across several rows because they lie without
// gaps.
std::vector<unsigned char> Row(const unsigned char* pixel, int count) { return {pixel, pixel + count}; }
} // namespace

TEST_F(BitmapTest, TwentyFourBitRowsDropTheirPaddingAndStandTopRowFirst)
{
  // Width 5: file rows of 16 bytes (15 pixel bytes and one of padding), memory pitch 15.
  int const width = 5, height = 2;
  std::vector<unsigned char> data;
  for (int fileRow = 0; fileRow < height; ++fileRow)
  {
    // File row 0 is the bottom of the image: with height 2 it carries image row 1.
    int imageRow = height - 1 - fileRow;
    for (int x = 0; x < width; ++x)
      data.insert(data.end(), {static_cast<unsigned char>(x), static_cast<unsigned char>(imageRow), 0xEE});
    data.push_back(0xAA); // padding, never stored
  }
  SMemory memory(MakeBmp(width, height, 24, 0, data));
  CBitmap bitmap(&memory.file);
  ASSERT_TRUE(bitmap.IsLoaded());
  EXPECT_EQ(bitmap.GetPitch(), 15);
  EXPECT_EQ(bitmap.GetFileRowSize(), 16);
  EXPECT_EQ(bitmap.GetDepth(), 24);
  EXPECT_EQ(bitmap.GetBytesPerPixel(), 3);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
    {
      // Each pixel names its own column and row, so a flipped image, a shifted row or a stored
      // 0xAA padding byte gives a mismatch.
      unsigned char const expected[] = {static_cast<unsigned char>(x), static_cast<unsigned char>(y), 0xEE};
      EXPECT_EQ(Row(bitmap.GetBuffer(x, y), 3), Row(expected, 3)) << x << "," << y;
    }
}

TEST_F(BitmapTest, PixelDataStartsAtTheOffsetTheFileHeaderGives)
{
  // An 8-bit file with its 1,024-byte colour table, and a 24-bit file with a longer header.
  std::vector<unsigned char> indexes = {1, 2, 3, 0, 4, 5, 6, 0};
  // The gap is zero-filled, so a loader that started right after the headers would read zeros
  // instead of the indexes.
  SMemory palette(MakeBmp(3, 2, 8, 0, indexes, 1024));
  CBitmap eight(&palette.file);
  ASSERT_TRUE(eight.IsLoaded());
  // The first file row, 1 2 3 and a pad byte, is the lower image row.
  unsigned char const top[] = {4, 5, 6}, bottom[] = {1, 2, 3};
  EXPECT_EQ(Row(eight.GetBuffer(0, 0), 3), Row(top, 3));
  EXPECT_EQ(Row(eight.GetBuffer(0, 1), 3), Row(bottom, 3));

  std::vector<unsigned char> pixel = {10, 20, 30, 0};
  // The gap of 84 puts the pixel at offset 138, although the info header still gives its length as
  // 40.
  SMemory longHeader(MakeBmp(1, 1, 24, 0, pixel, 84));
  CBitmap wide(&longHeader.file);
  ASSERT_TRUE(wide.IsLoaded());
  EXPECT_EQ(Row(wide.GetBuffer(0, 0), 3), Row(pixel.data(), 3));
}

TEST_F(BitmapTest, RunLengthDataFillsRowsFromTheBottom)
{
  // In pairs: three pixels of 7, end of row, two pixels of 9, end of bitmap.
  SMemory memory(MakeBmp(3, 2, 8, 1, {3, 7, 0, 0, 2, 9, 0, 1}));
  CBitmap bitmap(&memory.file);
  ASSERT_TRUE(bitmap.IsLoaded());
  // The top row's third pixel is never written by the data and must read 0.
  unsigned char const bottom[] = {7, 7, 7}, top[] = {9, 9, 0};
  EXPECT_EQ(Row(bitmap.GetBuffer(0, 1), 3), Row(bottom, 3));
  EXPECT_EQ(Row(bitmap.GetBuffer(0, 0), 3), Row(top, 3));
}

TEST_F(BitmapTest, RunLengthAbsoluteRunsDeltasAndOverlongRunsStayInside)
{
  // Bottom row: an absolute run of 3 bytes and its pad byte, the end of the row; a delta of one
  // to the right; a run of 255 that must be cut at the row's end; a delta far above the top and
  // a run there that must go nowhere; the end.
  std::vector<unsigned char> rle = {0, 3, 1, 2, 3, 0xFF, 0, 0, 0, 2, 1, 0, 255, 5, 0, 2, 0, 200, 4, 6, 0, 1};
  SMemory memory(MakeBmp(4, 3, 8, 1, rle));
  CBitmap bitmap(&memory.file);
  ASSERT_TRUE(bitmap.IsLoaded());
  // The delta moves from x 0 to x 1, so the run of 255 fives fills x 1 to 3 of the middle row and
  // stops. The value 6 belongs to the run placed 200 rows higher and may not show up anywhere.
  unsigned char const bottom[] = {1, 2, 3, 0}, middle[] = {0, 5, 5, 5}, top[] = {0, 0, 0, 0};
  EXPECT_EQ(Row(bitmap.GetBuffer(0, 2), 4), Row(bottom, 4));
  EXPECT_EQ(Row(bitmap.GetBuffer(0, 1), 4), Row(middle, 4));
  EXPECT_EQ(Row(bitmap.GetBuffer(0, 0), 4), Row(top, 4));
}

TEST_F(BitmapTest, OneBitPixelsAreUnpackedToOneBytePerPixel)
{
  // Width 10: file rows of 4 bytes; bits most significant first.
  std::vector<unsigned char> data = {0b10100000, 0b01000000, 0, 0, 0b11111111, 0b11000000, 0, 0};
  // The first file row holds bits 10100000 01, giving pixels 1 and 0 in that order; the other six
  // bits of its second byte are past the width. The second file row is the top of the image.
  SMemory memory(MakeBmp(10, 2, 1, 0, data));
  CBitmap bitmap(&memory.file);
  ASSERT_TRUE(bitmap.IsLoaded());
  unsigned char const top[] = {1, 1, 1, 1, 1, 1, 1, 1, 1, 1}, bottom[] = {1, 0, 1, 0, 0, 0, 0, 0, 0, 1};
  EXPECT_EQ(Row(bitmap.GetBuffer(0, 0), 10), Row(top, 10));
  EXPECT_EQ(Row(bitmap.GetBuffer(0, 1), 10), Row(bottom, 10));
}

TEST_F(BitmapTest, BadFilesAreRefusedWithALogLine)
{
  // Two rows of two pixels, each padded to 4 bytes, make 8 data bytes and a file of 62.
  std::vector<unsigned char> good = MakeBmp(2, 2, 8, 0, std::vector<unsigned char>(8, 1));
  // Overwrites one 32-bit header field in a copy of the good file, so each refusal has a single
  // cause. Offset 10 is the pixel offset, 18 the width, 22 the height and 30 the compression.
  auto patched = [&](size_t at, uint32_t value) {
    std::vector<unsigned char> b = good;
    Put32(b, at, value);
    return b;
  };
  struct Case { char const* name; std::vector<unsigned char> bytes; char const* log; };
  std::vector<unsigned char> notBm = good;
  notBm[0] = 'X';
  // Ends with an end-of-row mark where 0, 1 should close the bitmap.
  std::vector<unsigned char> rleTruncated = MakeBmp(2, 2, 8, 1, {2, 1, 0, 0});
  std::vector<unsigned char> rleOnDeep = MakeBmp(2, 2, 24, 1, {2, 1, 0, 1});
  std::vector<unsigned char> thirtyTwo = MakeBmp(1, 1, 32, 0, {1, 2, 3, 4});
  // With height 3 the file would need 12 data bytes and has 8. Offset 1000 lies past its 62 bytes,
  // and offset 20 points into the headers.
  Case const cases[] = {
    {"not BM", notBm, "Attempting to load an illegal bitmap-type with a corrupt header."},
    {"32 bits", thirtyTwo, "We do not support bitdepth at 32"},
    {"width 0", patched(18, 0), "Illegal bitmap size"},
    {"negative height", patched(22, static_cast<uint32_t>(-2)), "Illegal bitmap size"},
    {"huge width", patched(18, 0x7FFFFFFF), "Illegal bitmap size"},
    {"offset past the end", patched(10, 1000), "outside the file"},
    {"offset inside the headers", patched(10, 20), "outside the file"},
    {"rows missing", patched(22, 3), "shorter than its header says"},
    {"run-length without end mark", rleTruncated, "ends before its end mark"},
    {"run-length at 24 bits", rleOnDeep, "Run-length encoded bitmap"},
  };
  for (Case const& c : cases)
  {
    // Without this a line from an earlier case could satisfy the check: three cases expect the
    // same "Illegal bitmap size".
    m_Lines.clear();
    SMemory memory(c.bytes);
    CBitmap bitmap(&memory.file);
    EXPECT_FALSE(bitmap.IsLoaded()) << c.name;
    EXPECT_TRUE(Logged(c.log)) << c.name;
  }

  // Cut-off headers and unknown compressions fail as well.
  for (size_t size : {size_t(0), size_t(13), size_t(30)})
  {
    // 13 bytes are one short of the 14-byte file header; 30 bytes end inside the info header.
    SMemory memory(std::vector<unsigned char>(good.begin(), good.begin() + static_cast<long>(size)));
    EXPECT_FALSE(CBitmap(&memory.file).IsLoaded()) << size;
  }
  // Compression 3 is neither the plain 0 nor the run-length 1 used by the files that load.
  SMemory bitfields(patched(30, 3));
  EXPECT_FALSE(CBitmap(&bitfields.file).IsLoaded());
}

TEST_F(BitmapTest, LoadIntoTheBitmapsOwnBufferIsCheckedAgainstItsSize)
{
  // Four pixels of room against a file of sixteen. The pointer passed to Load is the bitmap's own,
  // so its size is known and can be checked.
  CBitmap small(2, 2, 8);
  SMemory memory(MakeBmp(4, 4, 8, 0, std::vector<unsigned char>(16, 3)));
  EXPECT_FALSE(small.Load(&memory.file, small.GetMemPointer(0, 0), 4));
  EXPECT_TRUE(Logged("does not fit"));

  std::vector<unsigned char> external(4 * 4, 0);
  SMemory again(MakeBmp(4, 4, 8, 0, std::vector<unsigned char>(16, 3)));
  // This bitmap has no rows, yet the load succeeds because the pixels go to the caller's vector.
  // The caller must supply enough room, here 4 * 4 bytes.
  CBitmap loader(8, 0, 8);
  EXPECT_TRUE(loader.Load(&again.file, external.data(), 4));
  EXPECT_EQ(external, std::vector<unsigned char>(16, 3));
}

TEST_F(BitmapTest, GetBitmapInfoFillsTheImageSizeAndRewinds)
{
  // MakeBmp leaves the image size at 0, so the 24 expected below has to be worked out: 5 bytes
  // padded to 8, times 3 rows.
  SMemory memory(MakeBmp(5, 3, 8, 0, std::vector<unsigned char>(24, 0)));
  SBitmapInfoHeader info;
  ASSERT_TRUE(CBitmap::GetBitmapInfo(&memory.file, &info));
  EXPECT_EQ(info.biWidth, 5);
  EXPECT_EQ(info.biHeight, 3);
  EXPECT_EQ(info.biBitCount, 8);
  EXPECT_EQ(info.biSizeImage, 8u * 3u);
  // The position must be back at 0 so that the same file can then be loaded from its start.
  EXPECT_EQ(memory.file.GetPosition(), 0);
}

TEST_F(BitmapTest, BlankBitmaps)
{
  struct Case { int depth, bytes, colours; };
  // The colour count is 2 to the power of the depth; for 32 bits that does not fit an int, and 0
  // is expected.
  Case const cases[] = {{8, 1, 256}, {16, 2, 65536}, {24, 3, 16777216}, {32, 4, 0}};
  for (Case const& c : cases)
  {
    CBitmap bitmap(7, 3, c.depth);
    EXPECT_EQ(bitmap.GetPitch(), 7 * c.bytes);
    EXPECT_EQ(bitmap.GetColorCount(), c.colours);
    EXPECT_EQ(bitmap.GetBufferSize(), 7 * c.bytes * 3 + 7);
    // One whole row and two pixels: at 24 bits, 21 + 6 = 27 bytes.
    EXPECT_EQ(bitmap.GetMemPointer(2, 1) - bitmap.GetMemPointer(0, 0), 7 * c.bytes + 2 * c.bytes);
  }
  // A constructor cannot return a failure, so an unsupported depth shows as a bitmap without
  // pixels and a log line.
  CBitmap odd(4, 4, 12);
  EXPECT_FALSE(odd.HasPixels());
  EXPECT_TRUE(Logged("Illegal bitdepth"));

  CBitmap cleared(3, 3, 24);
  // 27 bytes are exactly 3 rows of 3 pixels of 3 bytes, as the pitch has no padding.
  std::memset(cleared.GetMemPointer(0, 0), 0x55, 27);
  cleared.Clear();
  EXPECT_EQ(Row(cleared.GetBuffer(0, 0), 27), std::vector<unsigned char>(27, 0));
}

TEST_F(BitmapTest, SavedBitmapsReadBack)
{
  // Width 5 gives rows of 5, 10 and 15 bytes at the lower depths, so saving has to add padding
  // that loading drops again.
  for (int depth : {8, 16, 24, 32})
  {
    CBitmap source(5, 3, depth);
    int const bytes = depth / 8;
    // The formula gives each byte of the image its own value, up to 64 + 8 + 3 = 75, so swapped
    // rows, columns or channels are noticed.
    for (int y = 0; y < 3; ++y)
      for (int x = 0; x < 5; ++x)
        for (int i = 0; i < bytes; ++i)
          source.GetMemPointer(x, y)[i] = static_cast<unsigned char>(x * 16 + y * 4 + i);

    CBlob blob;
    {
      // The inner scope ends the writing file before the blob is opened for reading.
      CMemoryFile out(&blob, true, FILE_TYPE_BINARY);
      ASSERT_TRUE(source.Save(&out));
    }
    CMemoryFile in(&blob, false, FILE_TYPE_BINARY);
    CBitmap copy(&in);
    ASSERT_TRUE(copy.IsLoaded()) << depth;
    int const kept = depth == 32 ? 3 : bytes; // 32-bit bitmaps are saved as 24 bits
    EXPECT_EQ(copy.GetDepth(), depth == 32 ? 24 : depth);
    for (int y = 0; y < 3; ++y)
      for (int x = 0; x < 5; ++x)
        EXPECT_EQ(Row(copy.GetBuffer(x, y), kept), Row(source.GetBuffer(x, y), kept)) << depth << " " << x << "," << y;
  }
}

TEST_F(BitmapTest, MapSizedBitmapsReadEveryRowIntoPlace)
{
  // Megabytes of pixels take the buffer of whole pages, read row by row straight from the
  // file: every pixel must still land where it belongs, the padding of every row skipped
  // (width 1101: 3303 pixel bytes and one of padding), and the bytes past the rows zero.
  int const width = 1101, height = 700;
  int const fileRow = 3304;
  // Filling with 0xAA first leaves that value in the padding byte of each row.
  std::vector<unsigned char> data(static_cast<size_t>(fileRow) * height, 0xAA);
  for (int row = 0; row < height; ++row)
    for (int x = 0; x < width; ++x)
    {
      int const y = height - 1 - row;
      unsigned char* pixel = data.data() + static_cast<size_t>(row) * fileRow + static_cast<size_t>(x) * 3;
      pixel[0] = static_cast<unsigned char>(x);
      pixel[1] = static_cast<unsigned char>(y);
      // The first two bytes repeat after 256, so this one carries the higher bits: x 300, y 600
      // gives 44, 88 and 1 + 2 * 16 = 33.
      pixel[2] = static_cast<unsigned char>((x >> 8) + (y >> 8) * 16);
    }
  SMemory memory(MakeBmp(width, height, 24, 0, data, 12));
  CBitmap bitmap(&memory.file);
  ASSERT_TRUE(bitmap.IsLoaded());
  ASSERT_EQ(bitmap.GetPitch(), width * 3);
  // Mismatches are counted and checked once, as a failed expectation for each of 770,700 pixels
  // would flood the output.
  int wrong = 0;
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
    {
      unsigned char const* pixel = bitmap.GetBuffer(x, y);
      wrong += pixel[0] != static_cast<unsigned char>(x) || pixel[1] != static_cast<unsigned char>(y) ||
               pixel[2] != static_cast<unsigned char>((x >> 8) + (y >> 8) * 16);
    }
  EXPECT_EQ(wrong, 0);
  // One row past the last, so this address may be used just for the tail bytes counted below.
  unsigned char const* end = bitmap.GetBuffer(0, height);
  int64_t const tail = bitmap.GetBufferSize() - static_cast<int64_t>(width) * 3 * height;
  ASSERT_GE(tail, 7);
  for (int64_t i = 0; i < tail; ++i)
    ASSERT_EQ(end[i], 0) << i;

  // The same file cut short inside its last row is refused, and leaves no pixels behind.
  std::vector<unsigned char> cut = MakeBmp(width, height, 24, 0, data, 12);
  // Ten bytes take the padding byte and nine pixel bytes from the last file row, so pixels are
  // really missing after 699 good rows.
  cut.resize(cut.size() - 10);
  SMemory shorter(cut);
  CBitmap refused(&shorter.file);
  EXPECT_FALSE(refused.IsLoaded());
  EXPECT_FALSE(refused.HasPixels());
}
