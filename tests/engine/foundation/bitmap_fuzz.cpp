// Feeds arbitrary bytes to the BMP loader: every size, offset and run in a mod's bitmap is
// untrusted, so no input may read or write outside the file or the pixel buffer.
#include <cstddef>
#include <cstdint>

#include "engine/foundation/bitmap.h"
#include "engine/foundation/blob.h"
#include "engine/foundation/file.h"

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* data, size_t size)
{
  CBlob blob;
  blob.Append(data, static_cast<unsigned long>(size));
  CMemoryFile file(&blob, false, FILE_TYPE_BINARY);

  SBitmapInfoHeader info;
  CBitmap::GetBitmapInfo(&file, &info);

  CBitmap bitmap(&file);
  if (bitmap.IsLoaded())
  {
    // Touch the last pixel so that a buffer too small for the image shows.
    volatile unsigned char last = *bitmap.GetBuffer(bitmap.GetWidth() - 1, bitmap.GetHeight() - 1);
    (void)last;
  }

  // Loading again into a small blank bitmap must be refused, never overrun it.
  CBitmap small(4, 4, 8);
  file.Reset();
  small.Load(&file, small.GetMemPointer(0, 0), -1);
  return 0;
}
