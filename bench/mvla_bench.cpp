// Loading an animated model of 2,000 vertices and 30 frames: from its text form (the script
// reader over long float lists) and from its binary cache (bulk reads sized from the counts).
// The cache is meant to load in a fifth of the text's time or less. No device is needed.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/foundation/system.h"
#include "engine/frame/platformsystem.h"
#include "engine/graphics/mvlareader.h"
#include "engine/graphics/mvlatype.h"
#include "platform/win32/path.h"

namespace
{
namespace fs = std::filesystem;
constexpr int kVertices = 2000, kFrames = 30;

// The model in a fresh folder made the working folder: text and cache side by side.
struct SModelFiles
{
  SModelFiles()
  {
    Windows::SetDataPath();
    CSystem::SetInstance(new CMSWIN_DX_System);
    folder = fs::temp_directory_path() / ("mvla_bench_" + std::to_string(::getpid()));
    fs::create_directories(folder);
    fs::current_path(folder);
    std::string text = "mvla = {\n textureFile = \"gfx\\anims\\unit.dds\"\n speed = 10\n";
    char number[32];
    for (int f = 0; f < kFrames; ++f)
    {
      text += " frame = {\n  noOfTriangles = " + std::to_string(kVertices / 3) + "\n  indices = { ";
      if (f == 0)
        for (int i = 0; i < kVertices / 3 * 3; ++i)
          text += std::to_string(i) + " ";
      text += "}\n  vertices = { ";
      for (int v = 0; v < kVertices; ++v)
        for (int k = 0; k < 9; ++k)
        {
          std::snprintf(number, sizeof number, "%.6f ", 0.001f * float(v * 9 + k) + 0.01f * float(f));
          text += number;
        }
      text += "}\n  locatorname = \"mvl_cannon_locator_1\"\n"
              "  locatormatrix = { 1 0 0 0 0 1 0 0 0 0 1 0 1.5 2 0.25 1 }\n }\n";
    }
    text += "}\n";
    std::ofstream("unit.mvla") << text;
    CMvlaReader reader;
    LoadMvlaModel(reader, "unit.mvla");
  }
  ~SModelFiles()
  {
    fs::current_path(fs::temp_directory_path());
    fs::remove_all(folder);
  }
  fs::path folder;
};

SModelFiles& Files()
{
  static SModelFiles files;
  return files;
}

void BM_MvlaFromText(benchmark::State& state)
{
  Files();
  for (auto _ : state)
  {
    CMvlaReader reader;
    bool read = reader.ReadTextFile("unit.mvla");
    benchmark::DoNotOptimize(read);
    if (reader.GetFrames().GetSize() != kFrames)
      state.SkipWithError("the text did not read");
  }
  state.counters["frames"] = kFrames;
  state.counters["vertices"] = kVertices;
}
BENCHMARK(BM_MvlaFromText)->Unit(benchmark::kMillisecond);

void BM_MvlaFromCache(benchmark::State& state)
{
  Files();
  for (auto _ : state)
  {
    CMvlaReader reader;
    bool read = reader.ReadBinFile("unit.mvlab");
    benchmark::DoNotOptimize(read);
    if (reader.GetFrames().GetSize() != kFrames)
      state.SkipWithError("the cache did not read");
  }
  state.counters["frames"] = kFrames;
  state.counters["vertices"] = kVertices;
}
BENCHMARK(BM_MvlaFromCache)->Unit(benchmark::kMillisecond);
} // namespace

BENCHMARK_MAIN();
