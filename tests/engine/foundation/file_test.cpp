// Disc, buffered and memory files: byte reading with line counting, push-back, the end of
// the input, folder creation on writing, and the errors.
#include "engine/foundation/file.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <memory>
#include <sstream>
#include <string>
#include <unistd.h>

#include "engine/foundation/blob.h"
#include "platform/win32/path.h"

namespace {

// Filled in by SetUp before the first test runs. The helpers use it to reach the files directly,
// while the classes under test get names relative to the data folder.
std::string gFolder;

// The data folder of the process: a temporary folder the file layer moves into.
class FolderEnvironment : public ::testing::Environment {
 public:
  void SetUp() override {
    char pattern[] = "/tmp/filetestXXXXXX";
    gFolder = ::mkdtemp(pattern);
    Halvik::setDataFolderPath(gFolder.c_str());
  }
  void TearDown() override {
    // Leaves the temporary folder first, so the process does not stand in a folder that is being
    // deleted.
    std::filesystem::current_path("/");
    std::filesystem::remove_all(gFolder);
  }
};
// The initializer runs before main, which registers the environment in time. GoogleTest takes
// ownership of it, so nothing here deletes it.
const auto* const gEnvironment = ::testing::AddGlobalTestEnvironment(new FolderEnvironment);

void Put(const std::string& relative, const std::string& bytes) {
  std::filesystem::path path = std::filesystem::path(gFolder) / relative;
  std::filesystem::create_directories(path.parent_path());
  // The stream is a temporary: it is closed at the end of this statement, so the bytes are on disc
  // before a test opens the file.
  std::ofstream(path, std::ios::binary) << bytes;
}

std::string Contents(const std::string& relative) {
  std::ifstream in(std::filesystem::path(gFolder) / relative, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

CBlob BlobOf(const std::string& bytes) {
  CBlob blob;
  blob.Append(bytes.data(), static_cast<unsigned long>(bytes.size()));
  return blob;
}

// The same reading rules hold for every stream.
class ReadingTest : public ::testing::TestWithParam<int> {
 protected:
  std::unique_ptr<CFile> Open(const std::string& bytes) {
    switch (GetParam()) {
      case 0:
        Put("read.txt", bytes);
        return std::make_unique<CDiscFile>(CString("read.txt"), false);
      case 1:
        Put("read.txt", bytes);
        return std::make_unique<CBufferedInputDiscFile>(CString("read.txt"), false);
      default:
        // The memory file is given a pointer to the blob, so the blob lives in the fixture, which
        // outlasts the file a test holds. A second call to Open in one test would change the bytes
        // under the first file.
        m_Blob = BlobOf(bytes);
        return std::make_unique<CMemoryFile>(&m_Blob, false, FILE_TYPE_TEXT);
    }
  }
  CBlob m_Blob;
};

TEST_P(ReadingTest, LinesAdvanceAfterTheNewline) {
  auto file = Open("a\nb");
  EXPECT_EQ(file->Get(), 'a');
  EXPECT_EQ(file->GetLineNo(), 1);
  EXPECT_EQ(file->Get(), '\n');
  // A newline still belongs to the line it ends. The number rises only when the next character is
  // read, so 'b' is the first to report 2, and meeting the end adds nothing.
  EXPECT_EQ(file->GetLineNo(), 1);
  EXPECT_EQ(file->Get(), 'b');
  EXPECT_EQ(file->GetLineNo(), 2);
  EXPECT_EQ(file->Get(), -1);
  EXPECT_EQ(file->GetLineNo(), 2);
  EXPECT_FALSE(file->IsValid());
}

TEST_P(ReadingTest, UnGetReturnsTheLastCharacterOnceMore) {
  auto file = Open("x\ny");
  EXPECT_EQ(file->Get(), 'x');
  file->UnGet('x');
  EXPECT_EQ(file->Get(), 'x');
  EXPECT_EQ(file->Get(), '\n');
  file->UnGet('\n');
  EXPECT_EQ(file->GetLineNo(), 0);
  EXPECT_EQ(file->Get(), '\n');
  EXPECT_EQ(file->GetLineNo(), 1);
  EXPECT_EQ(file->Get(), 'y');
  EXPECT_EQ(file->GetLineNo(), 2);
}

TEST_P(ReadingTest, HighBytesAreNegativeAnd0xFFLooksLikeTheEnd) {
  auto file = Open("\xE9\xFFz");
  // Bytes come back as signed chars: 0xE9 is 233 - 256 = -23, and 0xFF is -1, the same value as
  // the end. Only IsValid tells the two apart.
  EXPECT_EQ(file->Get(), -23);
  EXPECT_EQ(file->Get(), -1);
  EXPECT_TRUE(file->IsValid());
  EXPECT_EQ(file->Get(), 'z');
}

std::string StreamName(const ::testing::TestParamInfo<int>& info) {
  static const char* const names[] = {"Disc", "Buffered", "Memory"};
  return names[info.param];
}

INSTANTIATE_TEST_SUITE_P(Streams, ReadingTest, ::testing::Values(0, 1, 2), StreamName);

TEST(BufferedFile, ValidUntilAReadRunsPastTheEnd) {
  // Exactly one buffer of 2,048 bytes. Taking the last byte must not count as the end; only the
  // read after it does.
  Put("full.bin", std::string(2048, 'f'));
  CBufferedInputDiscFile full(CString("full.bin"), FILE_TYPE_BINARY, false, CString());
  for (int i = 0; i < 2048; ++i) ASSERT_EQ(full.Get(), 'f');
  EXPECT_TRUE(full.IsValid());
  EXPECT_EQ(full.Get(), -1);
  EXPECT_FALSE(full.IsValid());

  // The last byte of a short file is a 0xFF: it still belongs to the input.
  Put("ten.bin", std::string(9, 't') + "\xff");
  CBufferedInputDiscFile ten(CString("ten.bin"), false);
  for (int i = 0; i < 9; ++i) ten.Get();
  EXPECT_TRUE(ten.IsValid());
  // This -1 is the tenth byte, so the file stays valid. The next -1 comes from reading past the
  // end.
  EXPECT_EQ(ten.Get(), -1);
  EXPECT_TRUE(ten.IsValid());
  EXPECT_EQ(ten.Get(), -1);
  EXPECT_FALSE(ten.IsValid());
  EXPECT_EQ(ten.Get(), -1);
  EXPECT_FALSE(ten.IsValid());
  EXPECT_EQ(ten.GetSize(), 0);
}

// Reads of a given length and of the rest are served from the buffer and its refills alike,
// after bytes taken one at a time, and the end is reported, never filled in.
TEST(BufferedFile, ReadsTakeExactBytesAcrossRefills) {
  std::string bytes;
  // The letters step by 7 through 26, so neighbouring bytes differ and a read that starts one byte
  // off is noticed. A buffer is not a multiple of 26 either, so a repeated or skipped refill shows
  // as well.
  for (int i = 0; i < 5000; ++i) bytes += static_cast<char>('a' + (i * 7) % 26);
  Put("long.bin", bytes);
  // The lengths sit around the edges: 3 + 2045 ends exactly with the first buffer and 3 + 2046
  // takes one byte of the next, while 10 + 4990 ends with the file and 10 + 4991 asks for one byte
  // too many.
  struct SCase {
    int before, length;
    bool read;
  } const cases[] = {{0, 5000, true},  {3, 2045, true},  {3, 2046, true}, {2048, 2048, true},
                     {10, 4990, true}, {10, 4991, false}, {4999, 2, false}, {0, 0, true}};
  for (SCase const& c : cases) {
    CBufferedInputDiscFile file(CString("long.bin"), FILE_TYPE_BINARY, false, CString());
    for (int i = 0; i < c.before; ++i) ASSERT_EQ(file.Get(), bytes[static_cast<size_t>(i)]);
    std::string got(static_cast<size_t>(c.length), '\0');
    EXPECT_EQ(file.Read(got.data(), c.length), c.read) << c.before << " " << c.length;
    if (!c.read) {
      EXPECT_FALSE(file.IsValid());
      continue;
    }
    EXPECT_EQ(got, bytes.substr(static_cast<size_t>(c.before), static_cast<size_t>(c.length)));
    size_t const next = static_cast<size_t>(c.before + c.length);
    if (next < bytes.size()) {
      // The byte after the block shows that Read left the position right behind what it delivered.
      EXPECT_EQ(file.Get(), bytes[next]);
    }
  }
  // Covers a fresh file, a buffer just used up (2048), one byte left (4999) and nothing left
  // (5000). The last still succeeds and gives an empty blob.
  for (int before : {0, 1, 2048, 4999, 5000}) {
    CBufferedInputDiscFile file(CString("long.bin"), FILE_TYPE_BINARY, false, CString());
    for (int i = 0; i < before; ++i) file.Get();
    CBlob rest;
    EXPECT_TRUE(file.ReadData(rest));
    EXPECT_EQ(std::string(rest.GetData(), rest.GetSize()), bytes.substr(static_cast<size_t>(before)));
  }
}

TEST(MemoryFile, PositionPassesTheEndOnceAndReadsNeedEveryByte) {
  CBlob blob = BlobOf("abc");
  CMemoryFile file(&blob, false, FILE_TYPE_BINARY);
  EXPECT_TRUE(file.IsBinary());
  char buffer[4] = {};
  EXPECT_TRUE(file.Read(buffer, 0));
  // Four bytes are asked of three: the read fails as a whole and the position stays at 0, so the
  // following reads start at 'a'.
  EXPECT_FALSE(file.Read(buffer, 4));
  EXPECT_EQ(file.GetPosition(), 0);
  EXPECT_TRUE(file.Read(buffer, 2));
  EXPECT_EQ(std::string(buffer, 2), "ab");
  EXPECT_EQ(file.Get(), 'c');
  EXPECT_TRUE(file.IsValid());
  EXPECT_EQ(file.Get(), -1);
  // The failed Get moves the position to 4, one past the three bytes, and the file is no longer
  // valid. Reset brings both back.
  EXPECT_EQ(file.GetPosition(), 4);
  EXPECT_FALSE(file.IsValid());
  EXPECT_TRUE(file.Reset());
  EXPECT_EQ(file.Get(), 'a');
}

TEST(MemoryFile, WritesAppendToTheBlob) {
  CBlob blob;
  CMemoryFile file(&blob, true, FILE_TYPE_TEXT);
  file.WriteString(CString("ab"));
  // Written as four bytes, low byte first: 258 is 0x0102, giving 02 01 00 00. With "ab", the byte
  // 7 and "xyz" that makes 2 + 4 + 1 + 3 = 10.
  file.WriteULong(258);
  file.WriteByte(7);
  file.WriteData("xyz", 3);
  file.WriteData(nullptr, 0);
  EXPECT_EQ(file.GetPosition(), 10);
  EXPECT_EQ(std::string(blob.GetData(), blob.GetSize()), std::string("ab\x02\x01\x00\x00\x07xyz", 10));
  EXPECT_FALSE(file.Flush());
  EXPECT_FALSE(file.SeekStart(0));

  CBlob copy;
  // A reader has its own position and starts at 0, although the writer over the same blob stands
  // at 10.
  CMemoryFile reader(&blob, false, FILE_TYPE_BINARY);
  EXPECT_TRUE(reader.ReadData(copy));
  EXPECT_TRUE(copy == blob);
  EXPECT_EQ(reader.GetPosition(), 10);
}

TEST(MemoryFile, NeedsABlob) {
  try {
    CMemoryFile file(nullptr, false, FILE_TYPE_BINARY);
    FAIL() << "no exception";
  } catch (CFileException const& e) {
    EXPECT_EQ(e.GetDescription(), CString("Could not open file Memfile"));
  }
}

TEST(DiscFile, WritingCreatesTheFoldersOfThePath) {
  {
    // The inner scope closes the file before its contents are checked. The backslash separates
    // folders, so "save games" is created on the way.
    CDiscFile file(CString("save games\\my game.txt"), true);
    file.WriteString(CString("date=1453.5.30\n"));
    EXPECT_TRUE(file.Flush());
  }
  EXPECT_EQ(Contents("save games/my game.txt"), "date=1453.5.30\n");
  {
    // The doubled slash counts as one separator and leaves no folder with an empty name.
    CDiscFile file(CString("a//b/c.txt"), FILE_TYPE_BINARY, true, CString());
    file.WriteULong(0x01020304);
    file.WriteByte(0xFF);
    file.WriteData("", 0);
  }
  EXPECT_TRUE(std::filesystem::is_directory(gFolder + "/a/b"));
  EXPECT_EQ(Contents("a/b/c.txt"), std::string("\x04\x03\x02\x01\xFF", 5));
  // A folder that exists in another case is reused, not doubled.
  { CDiscFile file(CString("SAVE GAMES\\Other.txt"), true); }
  EXPECT_TRUE(std::filesystem::exists(gFolder + "/save games/Other.txt"));
  EXPECT_FALSE(std::filesystem::exists(gFolder + "/SAVE GAMES"));
  // The last file name is kept as the caller wrote it, with its case and backslashes, not as the
  // path that was found on disc.
  EXPECT_EQ(s_LastFile, CString("SAVE GAMES\\Other.txt"));
}

TEST(DiscFile, SizeDoesNotMoveTheReadingPosition) {
  Put("map/default.map", "provinces");
  // The name differs from the stored one in case and separator and must still find it.
  CDiscFile file(CString("Map\\Default.map"), FILE_TYPE_BINARY, false, CString());
  EXPECT_EQ(file.Get(), 'p');
  EXPECT_EQ(file.GetSize(), 9);
  EXPECT_EQ(file.Get(), 'r');
  char rest[7];
  EXPECT_TRUE(file.Read(rest, 7));
  EXPECT_EQ(std::string(rest, 7), "ovinces");
  EXPECT_TRUE(file.IsValid());
  // Two single bytes and seven more used up all nine, which left the file valid. Asking for one
  // more fails and ends that, until Reset makes the whole file readable again.
  EXPECT_FALSE(file.Read(rest, 1));
  EXPECT_FALSE(file.IsValid());
  EXPECT_TRUE(file.Reset());
  CBlob all;
  EXPECT_TRUE(file.ReadData(all));
  EXPECT_EQ(std::string(all.GetData(), all.GetSize()), "provinces");
  EXPECT_NE(file.GetFilePointer(), nullptr);
}

TEST(DiscFile, AFileWithoutALengthReadsAsNothing) {
  // A device opens for reading but has no length: it must not size a blob of every byte.
  std::filesystem::create_directories(gFolder + "/map");
  std::filesystem::create_symlink("/dev/null", gFolder + "/map/device.map");
  CDiscFile file(CString("Map\\Device.map"), FILE_TYPE_BINARY, false, CString());
  EXPECT_EQ(file.GetSize(), -1);
  CBlob bytes;
  // Old content shows that a failed ReadData empties the blob rather than leaving stale bytes in
  // it.
  bytes.Append("old", 3);
  EXPECT_FALSE(file.ReadData(bytes));
  EXPECT_EQ(bytes.GetSize(), 0u);
}

TEST(DiscFile, MissingFilesThrowWithTheirName) {
  for (int buffered = 0; buffered < 2; ++buffered) {
    try {
      if (buffered)
        CBufferedInputDiscFile file(CString("events\\none.txt"), false);
      else
        CDiscFile file(CString("events\\none.txt"), false);
      FAIL() << "no exception";
    } catch (CFileException const& e) {
      EXPECT_EQ(e.GetDescription(), CString("Could not open file: events\\none.txt"));
      // The name is recorded even though the file could not be opened.
      EXPECT_EQ(s_LastFile, CString("events\\none.txt"));
    }
  }
}

TEST(DiscFile, WideTextRoundTrip) {
  {
    CDiscFile file(CString("wide.txt"), FILE_TYPE_WIDE_TEXT, true, CString());
    file.WriteString(CString("K\xF6ln \x80"));
  }
  // Two bytes of byte order mark, then six characters of two bytes each, high byte first: 14 in
  // all. The byte 0x80 is the euro sign in Windows-1252 and becomes 20 AC. The length is given
  // because the text contains zero bytes.
  EXPECT_EQ(Contents("wide.txt"), std::string("\xFE\xFF\x00K\x00\xF6\x00l\x00n\x00 \x20\xAC", 14));
  CDiscFile file(CString("wide.txt"), FILE_TYPE_WIDE_TEXT, false, CString());
  CBlob blob;
  EXPECT_TRUE(file.ReadString(blob));
  EXPECT_EQ(blob.GetDataString(), CString("K\xF6ln \x80"));
}

}  // namespace
