#pragma once
// The set-up the world map benchmarks share: the benchmark graphics opened with a quiet logger
// and the map's object types read, the generated world written once per run into a temporary
// folder of its own, and one drawn map built per folder and kept for its frames.
#include <cstdint>
#include <memory>
#include <string>

#include "bench/benchgraphics.h"
#include "game/map/map.h"
#include "game/worldmap/graphicalmap.h"
#include "game/worldmap/qrvgraphics.h"
#include "game/worldmap/qrvmapcache.h"

namespace MapBench
{
// Opens the graphics of the benchmark `name` at the size given (its graphics stay null without a
// display or device), then reads the province object types, and the map's light type when
// withLight, and prepares them.
TBenchGraphics<CQRVGraphics>* OpenGraphics(char const* name, int width, int height, bool withLight);

// The map folder of the generated world ("worldgen world", seed 7), written on the first call
// into "<prefix>-world-<pid>" in the temporary folder and removed at exit.
std::string GeneratedMapFolder(char const* prefix);

// The device-side bytes of every quad's vertex and index buffers.
uint64_t QuadBytes(CProvinceManager& manager);

// One world built once per folder and kept for its frames.
struct SWorld
{
  std::unique_ptr<CMap> map;
  std::unique_ptr<CQRVMapCache> cache;
  std::unique_ptr<CQRVGraphicalMap> graphicalMap;
  double loadSeconds = 0.0;
  uint64_t bytes = 0;
};

// The world of `folder`, built on `graphics` when the folder differs from the last call's.
SWorld& World(CQRVGraphics& graphics, std::string const& folder);
}
