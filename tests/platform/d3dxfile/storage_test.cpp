// The layer's streams: opening, sizes and positions, and the enciphered form recognised by
// its tag and read back to the bytes written.
#include "platform/d3dxfile/storage.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

using namespace Halvik;

namespace {

// The process number keeps test programs that run at the same time out of each other's files.
std::string TempPath(const char* name) {
  return std::string(TEST_BINARY_DIR) + "/storage_" + std::to_string(getpid()) + "_" + name;
}

// The ASSERT ends this helper alone; a file that could not be made shows up again when the test
// opens it.
void WritePlain(const std::string& path, const std::string& bytes) {
  FILE* f = std::fopen(path.c_str(), "wb");
  ASSERT_NE(f, nullptr);
  std::fwrite(bytes.data(), 1, bytes.size(), f);
  std::fclose(f);
}

// The tag is not written here: it comes from the layer, and the raw reading in the first test
// checks for it. The crypt object is gone when this returns, before the file is opened again.
void WriteEnciphered(const std::string& path, const std::string& bytes) {
  auto* file = new SFile();
  file->open_posix(path.c_str(), 'w');
  SimpleStreamCrypt crypt;
  crypt.init(file);
  crypt.write(bytes.data(), bytes.size());
}

std::string ReadAll(SStream* s) {
  void* data = nullptr;
  size_t size = 0;
  // The block comes from the stream and is freed here with free, after its bytes have been copied
  // out.
  s->readToMemory(&data, &size, 1);
  std::string out(static_cast<char*>(data), size);
  std::free(data);
  return out;
}

}  // namespace

TEST(Storage, OpeningPlainShortAndTaggedFiles) {
  EXPECT_THROW(SOpen("/nonexistent/model.x", 'r', true), std::exception);
  SFile f;
  EXPECT_THROW(f.open_posix("/nonexistent/never-touched", 'x'), openFailure);

  const std::string plain = TempPath("plain"), tiny = TempPath("tiny"), tagged = TempPath("tagged");
  WritePlain(plain, "xof 0303txt 0032 plain");
  // Three bytes, one short of the tag: the file must be taken as plain and not fail while the tag
  // is looked for.
  WritePlain(tiny, "yrc");
  const std::string secret(5000, 'q');
  WriteEnciphered(tagged, secret + "end");

  std::unique_ptr<SStream> p(SOpen(plain.c_str(), 'r', true));
  EXPECT_NE(dynamic_cast<SFile*>(p.get()), nullptr);
  // Looking for the tag reads the start of the file, so the position has to be put back to 0.
  EXPECT_EQ(p->tell(), 0);
  EXPECT_EQ(ReadAll(p.get()), "xof 0303txt 0032 plain");
  // True counts from the start, false from where the stream stands. Two reads give x and o, one
  // step back leads to o again.
  p->seek(0, true);
  char c;
  p->read(&c, 1);
  p->read(&c, 1);
  p->seek(-1, false);
  p->read(&c, 1);
  EXPECT_EQ(c, 'o');

  std::unique_ptr<SStream> t(SOpen(tiny.c_str(), 'r', true));
  EXPECT_NE(dynamic_cast<SFile*>(t.get()), nullptr);

  // With false the tag is not acted on, so the bytes come as they lie on disk.
  std::unique_ptr<SStream> raw(SOpen(tagged.c_str(), 'r', false));
  std::string stored = ReadAll(raw.get());
  EXPECT_EQ(stored.substr(0, 4), "yrcs");
  EXPECT_NE(stored.substr(4), secret + "end");  // enciphered on disk

  std::unique_ptr<SStream> d(SOpen(tagged.c_str(), 'r', true));
  EXPECT_NE(dynamic_cast<SimpleStreamCrypt*>(d.get()), nullptr);
  // 5003 bytes: the size leaves out the four of the tag.
  EXPECT_EQ(d->size(), int64_t(secret.size() + 3));
  EXPECT_EQ(ReadAll(d.get()), secret + "end");
  // An enciphered stream can't tell its position, unlike a plain one.
  EXPECT_THROW(d->tell(), notSupported);
  std::remove(plain.c_str());
  std::remove(tiny.c_str());
  std::remove(tagged.c_str());
}

TEST(Storage, EncipheredReadInPiecesMatchesOneRead) {
  const std::string path = TempPath("pieces");
  std::string bytes;
  // 7 and 256 have no common factor, so each byte value turns up, zero included.
  for (int i = 0; i < 3000; ++i) bytes += char(i * 7);
  WriteEnciphered(path, bytes);
  std::unique_ptr<SStream> s(SOpen(path.c_str(), 'r', true));
  std::string back(bytes.size(), '\0');
  size_t at = 0, got = 0;
  // Pieces of 1, 10 and 1000 bytes, then the 1989 left of 3000. The cipher has to go on from where
  // the last piece ended, in the middle of whatever unit it works in.
  for (size_t step : {1u, 10u, 1000u, 5000u}) {
    s->read(back.data() + at, std::min(step, bytes.size() - at), &got);
    at += got;
  }
  EXPECT_EQ(at, bytes.size());
  EXPECT_EQ(back, bytes);
  // The base class supports nothing by itself, and a crypt stream without a file under it refuses
  // to read; the two throw different exceptions.
  SStream bare;
  EXPECT_THROW(bare.size(), notSupported);
  SimpleStreamCrypt unbound;
  EXPECT_THROW(unbound.read(back.data(), 1), noStream);
  std::remove(path.c_str());
}
