/*
 * Checks that the digest of a list of map files changes with their bytes, their order and whether
 * each could be opened, but not with the number of load workers or the piece size's split among
 * them. The fixture writes small files into a temporary folder named after the process, and its
 * Digest helper opens them, has them digested and closes them again. Tests compare digests with
 * each other, so no expected value is written down.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "game/map/loadworkers.h"
#include "game/map/mapfiledigest.h"

namespace fs = std::filesystem;

namespace
{
class MapFileDigestTest : public ::testing::Test
{
protected:
  void SetUp() override
  {
    m_Folder = fs::temp_directory_path() / ("mapfiledigest-" + std::to_string(::getpid()));
    fs::remove_all(m_Folder);
    fs::create_directories(m_Folder);
  }
  void TearDown() override
  {
    // The worker count lives outside the fixture. Resetting it here also covers a test that a
    // failed ASSERT ends early.
    LoadWorkers::SetThreadCount(0);
    fs::remove_all(m_Folder);
  }
  void Write(char const* name, std::string const& bytes)
  {
    // The temporary stream is destroyed at the end of the statement, so the bytes are on file
    // before Digest opens it.
    std::ofstream(m_Folder / name, std::ios::binary | std::ios::trunc) << bytes;
  }
  // The digest of the named files ("" for a file that could not be opened).
  std::string Digest(std::vector<std::string> const& names, std::size_t piece = MapFileDigest::PIECE_BYTES)
  {
    std::vector<std::FILE*> files;
    for (std::string const& name : names)
      files.push_back(name.empty() ? nullptr : std::fopen((m_Folder / name).c_str(), "rb"));
    std::string const digest = MapFileDigest::Compute("test format", files, piece);
    for (std::FILE* file : files)
      if (file != nullptr)
        std::fclose(file);
    return digest;
  }
  static std::string Bytes(std::size_t size)
  {
    std::string bytes(size, '\0');
    // Gives 0, 16, 32, 49 and so on, repeating only after 2048 bytes, so the 1000-byte pieces
    // differ from one another.
    for (std::size_t i = 0; i < size; ++i)
      bytes[i] = static_cast<char>((i * 131) >> 3);
    return bytes;
  }

  fs::path m_Folder;
};
}

TEST_F(MapFileDigestTest, EveryByteOfEveryPieceCountsAndThreadsDoNot)
{
  // Three pieces of 1000 bytes and a short fourth; a small file beside it.
  std::string const big = Bytes(3100);
  Write("big", big);
  Write("small", "abc");
  LoadWorkers::SetThreadCount(1);
  std::string const single = Digest({"big", "small"}, 1000);
  ASSERT_EQ(single.size(), 32u);
  for (int threads : {2, 8})
  {
    LoadWorkers::SetThreadCount(threads);
    EXPECT_EQ(Digest({"big", "small"}, 1000), single) << threads << " threads";
  }
  // A changed byte in the first piece, on a piece's edge, and in the short last piece; the file
  // one byte longer or shorter.
  for (std::size_t at : {std::size_t{0}, std::size_t{999}, std::size_t{1000}, std::size_t{3099}})
  {
    std::string changed = big;
    // Each round starts from the intact bytes and flips one bit, so a single byte accounts for the
    // new digest. Offsets 999 and 1000 lie on either side of the first piece's end.
    changed[at] = static_cast<char>(changed[at] ^ 1);
    Write("big", changed);
    EXPECT_NE(Digest({"big", "small"}, 1000), single) << "byte " << at;
  }
  Write("big", big + "x");
  EXPECT_NE(Digest({"big", "small"}, 1000), single);
  Write("big", big.substr(0, 3000));
  EXPECT_NE(Digest({"big", "small"}, 1000), single) << "a whole piece fewer";
  // Writing the first bytes again brings the first digest back: content counts, not the rewriting.
  Write("big", big);
  EXPECT_EQ(Digest({"big", "small"}, 1000), single);
}

TEST_F(MapFileDigestTest, OrderAndMissingFilesCountAndTheStreamsAreNotMoved)
{
  Write("a", "first file");
  Write("b", "second file");
  Write("empty", "");
  std::string const ab = Digest({"a", "b"});
  EXPECT_NE(Digest({"b", "a"}), ab) << "the same files in another order";
  EXPECT_NE(Digest({"a", "b", "empty"}), ab);
  EXPECT_NE(Digest({"a", "b", ""}), ab);
  EXPECT_NE(Digest({"a", "b", ""}), Digest({"a", "b", "empty"})) << "a file not opened is no empty file";
  // The same 21 bytes in one file instead of 10 and 11 in two, so the boundary between files must
  // count.
  Write("joined", "first filesecond file");
  EXPECT_NE(Digest({"joined"}), ab) << "the files' bytes joined";

  std::FILE* stream = std::fopen((m_Folder / "a").c_str(), "rb");
  ASSERT_NE(stream, nullptr);
  ASSERT_EQ(std::fgetc(stream), 'f');
  MapFileDigest::Compute("test format", {stream});
  EXPECT_EQ(std::fgetc(stream), 'i') << "the stream reads on from where it was";
  std::fclose(stream);
}
