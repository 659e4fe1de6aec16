#pragma once
// bzip2 compression of buffers and blobs. CBzip calls the library buffer to buffer (block
// size 9, verbosity 0, work factor 30; decompression in the normal memory mode). CZip
// compresses a whole blob into another: the result is the same as through one output
// buffer of 100,000,000 bytes (output that would not fit fails), but the buffer is only as
// large as the data needs.

class CBlob;

class CBzip
{
public:
  // destLength holds the room at dest on entry and the length written on return; true when
  // the library reports success.
  bool CompressBuffer(char* dest, unsigned int* destLength, char const* source,
                      unsigned int sourceLength);
  bool DecompressBuffer(char* dest, unsigned int* destLength, char const* source,
                        unsigned int sourceLength);
};

class CZip
{
public:
  // The most bytes either direction may produce.
  static constexpr unsigned long MAX_OUTPUT = 100000000;

  // Compresses all bytes of source and appends the result to dest; false, dest unchanged,
  // when bzip2 fails.
  bool Compress(CBlob* source, CBlob* dest);
  // Decompresses one bzip2 stream at the start of source and appends the bytes to dest;
  // false, dest unchanged, for data that is not bzip2, is cut short or would decompress to
  // more than MAX_OUTPUT bytes.
  bool DeCompress(CBlob* source, CBlob* dest);
};
