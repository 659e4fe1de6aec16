/*
 * Remembers for each sea id whether its template is a lake, in one static table that grows with
 * the highest id asked.
 */
#include "game/ai/aiopenseas.h"

#include <cstdint>
#include <vector>

#include "game/map/provincetemplate.h"

namespace
{
struct SOpenSeas
{
  int version = -1;
  std::vector<CProvinceTemplate const*> read;  // by id: the template the answer was read from
  std::vector<uint8_t> open;
};
} // namespace

bool IsOpenSea(int id, CProvinceTemplate const& shape)
{
  static SOpenSeas seas;
  int const version = CProvinceTemplate::GetAdjacencyVersion();
  if (seas.version != version)
  {
    // Forgetting the templates is enough: the answers in open count only while read names the same
    // template.
    seas.read.assign(seas.read.size(), nullptr);
    seas.version = version;
  }
  // A negative id has no place in the table, so it is answered directly.
  if (id < 0)
    return !shape.IsLake();
  auto const at = static_cast<std::size_t>(id);
  if (at >= seas.read.size())
  {
    seas.read.resize(at + 1, nullptr);
    seas.open.resize(at + 1, 0);
  }
  if (seas.read[at] != &shape)
  {
    seas.open[at] = shape.IsLake() ? 0 : 1;
    seas.read[at] = &shape;
  }
  return seas.open[at] != 0;
}
