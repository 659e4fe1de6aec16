// Compressed blobs from peers: decompressing any bytes either succeeds or fails and leaves the
// destination as it was; whatever decompresses packs and unpacks again to the same bytes.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "engine/foundation/blob.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  CBlob source;
  source.Append(data, static_cast<unsigned long>(size));
  CBlob dest;
  dest.Append(static_cast<unsigned char>(7));
  CZip zip;
  if (!zip.DeCompress(&source, &dest)) {
    if (dest.GetSize() != 1) std::abort();
    return 0;
  }
  CBlob plain = dest.GetSection(1, dest.GetSize());
  CBlob packed, back;
  if (!zip.Compress(&plain, &packed) || !zip.DeCompress(&packed, &back) || !(back == plain)) std::abort();
  return 0;
}
