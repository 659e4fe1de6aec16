// Base64 text from peers: decoding any bytes either appends the decoded bytes or fails
// cleanly, and good text survives a round trip.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "engine/foundation/blob.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  CString text(reinterpret_cast<const char*>(data), static_cast<int>(size));
  CBlob blob;
  if (blob.AppendBase64(text)) {
    CBlob again;
    if (!again.AppendBase64(blob.GetBase64()) || !(again == blob)) std::abort();
  } else if (blob.GetSize() != 0) {
    std::abort();
  }
  return 0;
}
