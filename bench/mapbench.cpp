/*
 * Sets up the graphics, generated map data and drawn world that several benchmarks work on.
 * OpenGraphics silences logging and feeds the graphics an object type description composed in
 * memory. GeneratedMapFolder runs the world generator as a child process and yields a map path,
 * which World turns into a map, its cache and a drawn map. World holds one world at a time and
 * records its build time and its buffer size from QuadBytes.
 */
#include "bench/mapbench.h"

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "engine/foundation/blob.h"
#include "engine/foundation/file.h"
#include "engine/foundation/log.h"
#include "engine/foundation/reader.h"
#include "engine/foundation/textlexer.h"

namespace MapBench
{
namespace
{
class CQuietLogger : public CLogger
{
public:
  using CLogger::Log;
  // Drops the message; the using line above keeps the base class's other Log overloads visible,
  // which this override would otherwise hide.
  void Log(int, CString const&, int, CString const&) override {}
};

// A buffer the container has not created counts as zero bytes.
uint64_t BufferBytes(CPrimitivesContainer& container)
{
  uint64_t bytes = 0;
  if (container.GetVertexBuffer() != nullptr)
  {
    Windows::D3DVERTEXBUFFER_DESC desc{};
    container.GetVertexBuffer()->GetDesc(&desc);
    bytes += desc.Size;
  }
  if (container.GetIndexBuffer() != nullptr)
  {
    Windows::D3DINDEXBUFFER_DESC desc{};
    container.GetIndexBuffer()->GetDesc(&desc);
    bytes += desc.Size;
  }
  return bytes;
}
}  // namespace

TBenchGraphics<CQRVGraphics>* OpenGraphics(char const* name, int width, int height, bool withLight)
{
  auto* opened = new TBenchGraphics<CQRVGraphics>(width, height);
  // On failure the logger stays as it was and no types are read; callers test the graphics member
  // for null.
  if (!opened->OpenGraphics(name))
    return opened;
  CLogger::SetInstance(new CQuietLogger());
  std::string types = "objectTypes = {\n  provinceType = { name = \"Provinces\" }\n"
                      "  provinceWaterType = { name = \"ProvinceWater\" }\n}\n";
  if (withLight)
    types += "lightTypes = { lightType = { name = \"MapSetLight\" light = \"DirectionalLight\" } }\n";
  CBlob blob;
  blob.Append(types.data(), static_cast<unsigned long>(types.size()));
  CReader reader(new CTextLexer(new CMemoryFile(&blob, false, FILE_TYPE_TEXT)), "UNNAMED_SESSION");
  opened->graphics->Read(reader);
  opened->graphics->InitGraphics();
  return opened;
}

std::string GeneratedMapFolder(char const* prefix)
{
  // Made before the exit handler is registered, so it outlives the handler.
  static std::filesystem::path root;
  // The initialiser runs once per process, so only the first call's prefix counts. With prefix
  // "mapdetail" and process 4321 the result ends in mapdetail-world-4321/map.
  static std::string const folder = [prefix] {
    root = std::filesystem::temp_directory_path() / (std::string(prefix) + "-world-" + std::to_string(::getpid()));
    std::filesystem::remove_all(root);
    std::string const command = std::string("'") + WORLDGEN_PATH + "' world '" + root.string() + "' 7 > /dev/null";
    if (std::system(command.c_str()) != 0)
      std::fprintf(stderr, "worldgen failed: %s\n", command.c_str());
    std::atexit([] {
      // The error_code overload keeps a failed removal from throwing during exit.
      std::error_code error;
      std::filesystem::remove_all(root, error);
    });
    return (root / "map").string();
  }();
  return folder;
}

uint64_t QuadBytes(CProvinceManager& manager)
{
  uint64_t bytes = 0;
  for (int q = 0; q < manager.GetNumQuads(); ++q)
  {
    SProvincesQuad& quad = manager.AccessQuad(q);
    bytes += BufferBytes(quad.vertices) + BufferBytes(quad.borderIndices) + BufferBytes(quad.beach) +
             BufferBytes(quad.pti);
    for (auto& list : quad.terrainIndices)
      bytes += BufferBytes(*list);
    for (auto& list : quad.provinceIndices)
      bytes += BufferBytes(*list);
  }
  return bytes;
}

// The reference is to one static object: asking for another folder replaces the world that earlier
// callers still refer to.
SWorld& World(CQRVGraphics& graphics, std::string const& folder)
{
  static std::string current;
  static SWorld world;
  if (current != folder)
  {
    // The drawn map uses the map and its cache to its end: it goes first.
    world.graphicalMap.reset();
    world.cache.reset();
    // Member-wise assignment would replace the map first, hence the two resets above.
    world = SWorld();
    world.map = CMap::CreateFromFile(CString(folder.c_str()), false);
    world.cache = std::make_unique<CQRVMapCache>(
        *world.map, CString((std::filesystem::path(folder).parent_path() / "map.bin").string()));
    // Times only the drawn map's construction; loading the map and making its cache are already
    // done.
    auto const start = std::chrono::steady_clock::now();
    world.graphicalMap = std::make_unique<CQRVGraphicalMap>(graphics, *world.map, world.cache.get());
    world.loadSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    world.bytes = QuadBytes(world.graphicalMap->GetProvinceManager());
    current = folder;
  }
  return world;
}
}  // namespace MapBench
