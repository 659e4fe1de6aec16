// Any text read as a save-like object tree, then written and read again in both encodings:
// the reader must keep its place and never crash, over-read or overflow.
#include <cstddef>
#include <cstdint>
#include <string>

#include "tests/engine/foundation/scriptobjects.h"

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* data, size_t size)
{
  SScriptInput input(std::string(reinterpret_cast<char const*>(data), size));
  SWorld world;
  {
    auto reader = input.TextReader();
    reader->Read(world);
    reader->GetErrors();
  }
  for (bool binary : {false, true})
  {
    SScriptInput again(WriteWith(binary, [&](CWriter& w) { w.WriteTopLevelList(world); }));
    SWorld copy;
    auto reader = binary ? again.BinaryReader() : again.TextReader();
    reader->Read(copy);
  }
  return 0;
}
