// Any bytes read in the binary encoding, as a peer could send them, into a save-like object
// tree: every id, length and payload must be checked against what is left.
#include <cstddef>
#include <cstdint>
#include <string>

#include "tests/engine/foundation/scriptobjects.h"

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* data, size_t size)
{
  SScriptInput input(std::string(reinterpret_cast<char const*>(data), size));
  SWorld world;
  auto reader = input.BinaryReader();
  reader->Read(world);
  reader->GetErrors();
  WriteWith(true, [&](CWriter& w) { w.WriteTopLevelList(world); });
  return 0;
}
