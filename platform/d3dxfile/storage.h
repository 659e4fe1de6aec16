#pragma once
// The layer's small stream library: a stream interface, a file stream, a base for streams
// that transform a wrapped stream, and an enciphered stream recognised by its 4-byte tag.
// SOpen opens a path for reading (deciphering a tagged file when asked) or writing.
// Every failure is an exception.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <exception>

namespace Halvik {

struct noStream : std::exception {};
struct outOfMemory : std::exception {};
struct openFailure : std::exception {};
struct notSupported : std::exception {};

class SStream {
 public:
  virtual ~SStream() = default;
  virtual size_t read(void* buffer, size_t n, size_t* count = nullptr);
  virtual size_t write(const void* buffer, size_t n, size_t* count = nullptr);
  virtual int64_t size();
  virtual int64_t tell();
  virtual void seek(int64_t offset, bool absolute);
  // Reads the whole stream into a malloc'd block of size + extra bytes (freed with free).
  void readToMemory(void** data, size_t* size, size_t extra);
  bool writing() const { return mWrite; }

 protected:
  uint8_t mWrite = 0;
};

class SFile : public SStream {
 public:
  ~SFile() override;
  void open_posix(const char* path, char mode);
  size_t read(void* buffer, size_t n, size_t* count = nullptr) override;
  size_t write(const void* buffer, size_t n, size_t* count = nullptr) override;
  int64_t size() override;
  int64_t tell() override;
  void seek(int64_t offset, bool absolute) override;

 private:
  std::FILE* mFile = nullptr;
};

class SStreamConverter : public SStream {
 public:
  ~SStreamConverter() override;
  int64_t size() override;
  virtual void init(SStream* stream);
  virtual void readHeader();
  virtual void writeHeader() {}
  void setupTemp(size_t n);
  // A tagged stream comes back wrapped in its decipherer, which then owns it; any other
  // stream comes back unchanged, at its start.
  static SStream* createDecompressor(SStream* stream);

 protected:
  SStream* mStream = nullptr;
  uint8_t* mTemp = nullptr;
  int32_t mTempSize = -2;
};

class SimpleStreamCrypt : public SStreamConverter {
 public:
  size_t read(void* buffer, size_t n, size_t* count = nullptr) override;
  size_t write(const void* buffer, size_t n, size_t* count = nullptr) override;
  void writeHeader() override;

 private:
  uint32_t mState = 0x5EED1234;  // the key stream's start
  uint8_t NextKey();
};

constexpr uint8_t kCryptTag[4] = {'y', 'r', 'c', 's'};

// Owned by the caller. Throws std::exception when the file does not open.
SStream* SOpen(const char* path, char mode, bool decipher);

}  // namespace Halvik
