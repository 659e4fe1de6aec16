// The flag atlas on a real device (run under xvfb-run): rebuilt from 205 and 676 countries'
// flag files (32 x 32, one colour each) and loaded again from the stored atlas. Targets: a
// rebuild under 1 s, a load under 50 ms (times reported under Mesa's software rasteriser); the
// rebuild draws one quad a flag (draw calls pass/fail).
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "bench/mapbench.h"
#include "engine/foundation/blob.h"
#include "engine/foundation/file.h"
#include "engine/foundation/reader.h"
#include "engine/foundation/textlexer.h"
#include "game/country/countrydatabase.h"
#include "game/worldmap/flagatlas.h"
#include "game/worldmap/qrvgraphics.h"

namespace fs = std::filesystem;

namespace
{
// Opened once and held through a pointer that is never deleted, so the device outlasts every
// benchmark. A failed opening shows as a null graphics member, which Atlas checks.
TBenchGraphics<CQRVGraphics>& Graphics()
{
  static TBenchGraphics<CQRVGraphics>* const graphics = MapBench::OpenGraphics("flagatlas_bench", 1024, 768, false);
  return *graphics;
}

std::string Tag(int index)
{
  // Counts in base 26 with the last letter fastest: 0 gives AAA, 27 gives ABB, 675 gives AZZ and
  // 676 gives BAA. Tags repeat only from 17,576 on.
  std::string tag = "AAA";
  tag[0] = static_cast<char>('A' + index / 676 % 26);
  tag[1] = static_cast<char>('A' + index / 26 % 26);
  tag[2] = static_cast<char>('A' + index % 26);
  return tag;
}

// countries - 1 flag files and their countries in the database; the folder holding "flags"
// and "cache".
fs::path MakeCountries(int countries)
{
  // Every call makes a new folder, and the library may call a benchmark several times while it
  // settles the iteration count, so all folders are remembered for removal at exit.
  static std::vector<fs::path> made;
  // mkdtemp writes the final name over the X's, so this must be a writable array and not a pointer
  // to a literal.
  char pattern[] = "/tmp/flagatlasbenchXXXXXX";
  fs::path const root = mkdtemp(pattern);
  made.push_back(root);
  // The static makes the exit handler register once. It is registered after the vector above was
  // constructed, so it runs before that vector is destroyed and can still read it.
  static bool const cleaned = [] {
    std::atexit([] {
      CCountryDataBase::AccessInstance()->ReleaseCountries();
      std::error_code error;
      for (fs::path const& folder : made)
        fs::remove_all(folder, error);
    });
    return true;
  }();
  (void)cleaned;
  fs::create_directories(root / "flags");
  fs::create_directories(root / "cache");
  std::string list;
  for (int i = 0; i < countries - 1; ++i)
  {
    list += Tag(i) + " = { }\n";
    std::vector<unsigned char> tga = {0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 32, 0, 32, 0, 32, 0x28};
    // Each product wraps at 256: flag 40 gets the bytes 24, 8 and 136 from 280, 520 and 1160.
    // Flags 256 apart share a colour.
    for (int p = 0; p < 32 * 32; ++p)
      tga.insert(tga.end(), {static_cast<unsigned char>(i * 7), static_cast<unsigned char>(i * 13),
                             static_cast<unsigned char>(i * 29), 255});
    // The temporary stream closes at the end of this statement, so the file is complete before the
    // atlas reads it.
    std::ofstream(root / "flags" / (Tag(i) + ".tga"), std::ios::binary)
        .write(reinterpret_cast<char const*>(tga.data()), static_cast<std::streamsize>(tga.size()));
  }
  // Drops the countries of the previous call, so that the database holds those of this list and
  // the flag count matches.
  CCountryDataBase::AccessInstance()->ReleaseCountries();
  // The reader works on this blob through a pointer, so the blob is declared first and destroyed
  // after it.
  CBlob blob;
  blob.Append(list.data(), static_cast<unsigned long>(list.size()));
  CReader reader(new CTextLexer(new CMemoryFile(&blob, false, FILE_TYPE_TEXT)), "UNNAMED_SESSION");
  CCountryDataBase::AccessInstance()->InitFromFile(&reader);
  return root;
}

void Atlas(benchmark::State& state, bool rebuild)
{
  TBenchGraphics<CQRVGraphics>& graphics = Graphics();
  if (graphics.graphics == nullptr)
  {
    state.SkipWithError("no display or device");
    return;
  }
  int const countries = static_cast<int>(state.range(0));
  fs::path const root = MakeCountries(countries);
  CString const flags((root / "flags").string());
  CFlagTexturemap atlas(64, 64);
  atlas.SetCacheFolder(CString((root / "cache").string() + "/"));
  // Untimed first build into an empty cache folder. It stores the atlas that the load case then
  // reads, and supplies the draw call count checked at the end.
  atlas.CreatTexturesFromDisc(flags, CCountryDataBase::AccessInstance(), *graphics.graphics);
  int const draws = atlas.GetLastDrawCalls();
  for (auto _ : state)
  {
    // Without its index file the stored atlas cannot be loaded, which forces the rebuild. The
    // removal is timed along with it.
    if (rebuild)
      fs::remove(root / "cache" / CFlagTexturemap::INDEX_FILE);
    atlas.CreatTexturesFromDisc(flags, CCountryDataBase::AccessInstance(), *graphics.graphics);
    // Guards against timing the wrong path: a rebuild that was served from the cache, or a load
    // that had to rebuild, fails the benchmark.
    if (atlas.WasRebuilt() != rebuild)
    {
      state.SkipWithError(rebuild ? "the atlas was loaded" : "the atlas was rebuilt");
      break;
    }
  }
  CVector2<int> const grid = atlas.GetMatrixDimesions();
  // The digest here is made from the grid's sides alone: 26 x 26 would give 26 * 131 + 26 = 3432,
  // printed as 00000d68.
  std::printf("%s %d countries: %d x %d cells, %d draw calls (%s); draws 0, digest %08x\n",
              rebuild ? "rebuild" : "load", countries, grid.x, grid.y, draws,
              draws == countries - 1 ? "one a flag" : "FAIL: one a flag expected",
              static_cast<unsigned int>(grid.x * 131 + grid.y));
  state.counters["draw_calls"] = draws;
  // One flag file fewer than the argument was written, so 205 must give 204 draw calls.
  if (draws != countries - 1)
    state.SkipWithError("not one draw call a flag");
}

void BM_FlagAtlasRebuild(benchmark::State& state) { Atlas(state, true); }
void BM_FlagAtlasLoad(benchmark::State& state) { Atlas(state, false); }
} // namespace

BENCHMARK(BM_FlagAtlasRebuild)->Arg(205)->Arg(676)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FlagAtlasLoad)->Arg(205)->Arg(676)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
