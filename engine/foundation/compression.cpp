#include "engine/foundation/compression.h"

#include <bzlib.h>
#include <vector>

#include "engine/foundation/blob.h"

namespace {

const int kBlockSize = 9;   // 900 kB blocks
const int kWorkFactor = 30;

}  // namespace

bool CBzip::CompressBuffer(char* dest, unsigned int* destLength, char const* source,
                           unsigned int sourceLength)
{
  if (!dest || !destLength || (!source && sourceLength)) return false;
  static char empty = 0;  // the library refuses a null source even for no bytes
  if (!source) source = &empty;
  return BZ2_bzBuffToBuffCompress(dest, destLength, const_cast<char*>(source), sourceLength, kBlockSize,
                                  0, kWorkFactor) == BZ_OK;
}

bool CBzip::DecompressBuffer(char* dest, unsigned int* destLength, char const* source,
                             unsigned int sourceLength)
{
  if (!dest || !destLength || (!source && sourceLength)) return false;
  static char empty = 0;
  if (!source) source = &empty;
  return BZ2_bzBuffToBuffDecompress(dest, destLength, const_cast<char*>(source), sourceLength, 0, 0) == BZ_OK;
}

bool CZip::Compress(CBlob* source, CBlob* dest)
{
  if (!source || !dest) return false;
  unsigned long size = source->GetSize();
  if (size > 0xFFFFFFFFul) return false;
  // bzip2 never grows data by more than 1% plus 600 bytes, so a buffer of that size gives the
  // same result as the full output buffer whenever the output could fit into it.
  unsigned long long bound = static_cast<unsigned long long>(size) + size / 100 + 601;
  unsigned int room = static_cast<unsigned int>(bound < MAX_OUTPUT ? bound : MAX_OUTPUT);
  std::vector<char> buffer(room);
  unsigned int length = room;
  CBzip bzip;
  if (!bzip.CompressBuffer(buffer.data(), &length, source->GetData(), static_cast<unsigned int>(size)))
    return false;
  dest->Append(buffer.data(), length);
  return true;
}

bool CZip::DeCompress(CBlob* source, CBlob* dest)
{
  if (!source || !dest) return false;
  unsigned long size = source->GetSize();
  if (size == 0 || size > 0xFFFFFFFFul) return false;
  // The stream is decoded as one buffer-to-buffer call would (everything after the end of
  // the first stream is ignored), into a buffer that grows up to the output limit.
  bz_stream stream = {};
  if (BZ2_bzDecompressInit(&stream, 0, 0) != BZ_OK) return false;
  stream.next_in = source->GetData();
  stream.avail_in = static_cast<unsigned int>(size);
  std::vector<char> buffer;
  unsigned long room = size * 4 < 65536 ? 65536 : size * 4;
  if (room > MAX_OUTPUT) room = MAX_OUTPUT;
  buffer.resize(room);
  unsigned long produced = 0;
  bool ok = false;
  for (;;)
  {
    stream.next_out = buffer.data() + produced;
    stream.avail_out = static_cast<unsigned int>(buffer.size() - produced);
    int result = BZ2_bzDecompress(&stream);
    produced = buffer.size() - stream.avail_out;
    if (result == BZ_STREAM_END)
    {
      ok = true;
      break;
    }
    if (result != BZ_OK) break;
    if (stream.avail_out > 0) break;  // the input ended inside the stream
    if (buffer.size() >= MAX_OUTPUT) break;  // the output would not fit the limit
    unsigned long grown = buffer.size() * 2;
    buffer.resize(grown > MAX_OUTPUT ? MAX_OUTPUT : grown);
  }
  BZ2_bzDecompressEnd(&stream);
  if (!ok) return false;
  dest->Append(buffer.data(), produced);
  return true;
}
