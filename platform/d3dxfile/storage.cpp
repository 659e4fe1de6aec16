/*
 * Implements byte streams that can be stacked: a file stream at the bottom and, for tagged files,
 * a converter that owns it and xors the data passing through. SOpen builds the stack, and
 * createDecompressor decides from the first bytes whether a converter is needed. Operations a
 * stream does not override throw notSupported, which includes tell and seek on a converter. The
 * key advances with each byte, so enciphered data has to be handled in order from its start.
 */
#include "platform/d3dxfile/storage.h"

#include <cstdlib>
#include <cstring>
#include <limits>

namespace Halvik {

size_t SStream::read(void*, size_t, size_t*) { throw notSupported(); }
size_t SStream::write(const void*, size_t, size_t*) { throw notSupported(); }
int64_t SStream::size() { throw notSupported(); }
int64_t SStream::tell() { throw notSupported(); }
void SStream::seek(int64_t, bool) { throw notSupported(); }

void SStream::readToMemory(void** data, size_t* size, size_t extra) {
  int64_t length = this->size();
  if (length < 0) length = 0;
  if (size) *size = size_t(length);
  // Checked before adding, because the sum could wrap and give a block that is too small.
  if (uint64_t(length) > std::numeric_limits<size_t>::max() - extra) throw outOfMemory();
  void* block = std::malloc(size_t(length) + extra);
  if (!block) throw outOfMemory();
  *data = block;
  // Reading starts at the stream's present position. The extra bytes are left unset for the caller
  // to fill.
  read(block, size_t(length));
}

SFile::~SFile() {
  if (mFile) std::fclose(mFile);
}

void SFile::open_posix(const char* path, char mode) {
  const char* cmode = mode == 'r' ? "rb" : mode == 'w' ? "wb" : mode == 'a' ? "ab" : nullptr;
  if (!cmode) throw openFailure();
  mFile = std::fopen(path, cmode);
  if (!mFile) throw openFailure();
  // A converter placed on top uses this flag in init to choose between writing and reading its
  // header.
  mWrite = mode != 'r';
}

size_t SFile::read(void* buffer, size_t n, size_t* count) {
  if (!mFile) throw noStream();
  size_t got = std::fread(buffer, 1, n, mFile);
  if (count) *count = got;
  return got;
}

size_t SFile::write(const void* buffer, size_t n, size_t* count) {
  if (!mFile) throw noStream();
  size_t put = std::fwrite(buffer, 1, n, mFile);
  if (count) *count = put;
  return put;
}

int64_t SFile::tell() {
  if (!mFile) throw noStream();
  return std::ftell(mFile);
}

void SFile::seek(int64_t offset, bool absolute) {
  if (!mFile) throw noStream();
  std::fseek(mFile, long(offset), absolute ? SEEK_SET : SEEK_CUR);
}

int64_t SFile::size() {
  if (!mFile) throw noStream();
  long at = std::ftell(mFile);
  std::fseek(mFile, 0, SEEK_END);
  long end = std::ftell(mFile);
  // Goes back to the former position, so asking for the size does not disturb reading.
  std::fseek(mFile, at, SEEK_SET);
  return end;
}

SStreamConverter::~SStreamConverter() {
  // The wrapped stream belongs to the converter once init has stored it; callers must not delete
  // it themselves.
  delete mStream;
  std::free(mTemp);
}

int64_t SStreamConverter::size() {
  if (!mStream) throw noStream();
  // The 4 bytes of the tag are not counted: a 100-byte file reports 96.
  int64_t s = mStream->size() - 4;
  return s < 0 ? 0 : s;
}

void SStreamConverter::init(SStream* stream) {
  mStream = stream;
  if (!stream) return;
  mWrite = stream->writing();
  if (mWrite) {
    writeHeader();
  } else {
    readHeader();
  }
}

void SStreamConverter::readHeader() {
  if (!mStream) throw noStream();
  uint8_t tag[4];
  mStream->read(tag, 4);
}

void SStreamConverter::setupTemp(size_t n) {
  if (n > size_t(std::numeric_limits<int32_t>::max())) throw outOfMemory();
  // The buffer only grows. The negative starting size makes even a request for 0 bytes allocate
  // once.
  if (mTempSize >= int32_t(n)) return;
  // The result is kept apart until checked, so on failure mTemp still holds the old block for the
  // destructor.
  void* grown = std::realloc(mTemp, n ? n : 1);
  if (!grown) throw outOfMemory();
  mTemp = static_cast<uint8_t*>(grown);
  mTempSize = int32_t(n);
}

SStream* SStreamConverter::createDecompressor(SStream* stream) {
  uint8_t tag[4];
  size_t got = 0;
  stream->read(tag, 4, &got);
  // The rewind serves both outcomes: an untagged stream is returned from its start, and a tagged
  // one has its tag consumed again by readHeader within init.
  stream->seek(0, true);
  if (got < 4 || std::memcmp(tag, kCryptTag, 4) != 0) return stream;
  auto* crypt = new SimpleStreamCrypt();
  crypt->init(stream);
  return crypt;
}

// A byte-wise xor with a linear congruential key stream: the same transform both ways.
uint8_t SimpleStreamCrypt::NextKey() {
  // Unsigned arithmetic wraps at 32 bits, which both directions rely on to get the same keys.
  mState = mState * 1664525u + 1013904223u;
  return uint8_t(mState >> 24);
}

size_t SimpleStreamCrypt::read(void* buffer, size_t n, size_t* count) {
  if (!mStream) throw noStream();
  setupTemp(n);
  size_t got = mStream->read(mTemp, n, count);
  auto* out = static_cast<uint8_t*>(buffer);
  // Only the bytes received advance the key, so a short read leaves it in step with the stream.
  for (size_t i = 0; i < got; ++i) out[i] = uint8_t(mTemp[i] ^ NextKey());
  return got;
}

size_t SimpleStreamCrypt::write(const void* buffer, size_t n, size_t* count) {
  if (!mStream) throw noStream();
  setupTemp(n);
  const auto* in = static_cast<const uint8_t*>(buffer);
  for (size_t i = 0; i < n; ++i) mTemp[i] = uint8_t(in[i] ^ NextKey());
  return mStream->write(mTemp, n, count);
}

void SimpleStreamCrypt::writeHeader() {
  if (!mStream) throw noStream();
  // The tag goes directly to the wrapped stream without using a key, so createDecompressor can
  // recognise it and the first data byte gets the first key.
  mStream->write(kCryptTag, 4);
}

SStream* SOpen(const char* path, char mode, bool decipher) {
  auto* file = new SFile();
  try {
    file->open_posix(path, mode);
  } catch (const std::exception&) {
    delete file;
    throw std::exception();
  }
  // In other modes decipher has no effect and the plain file is returned.
  if (mode == 'r' && decipher) return SStreamConverter::createDecompressor(file);
  return file;
}

}  // namespace Halvik
