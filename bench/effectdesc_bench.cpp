// One event option of a dozen effects, scope switches and random kinds described on the sample
// world, 10,000 times, each on a scope whose generator was reset: microseconds per description,
// and the text database's key count after the first and after the last (equal: every
// formatted value enters the database once). Target: under 50 us a description. Prints the
// synchronised generator's draw count and the state digest, which describing leaves alone.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "engine/foundation/blob.h"
#include "engine/foundation/textdatabase.h"
#include "engine/foundation/textlexer.h"
#include "engine/foundation/file.h"
#include "engine/foundation/reader.h"
#include "game/country/countrydatabase.h"
#include "game/script/effect.h"
#include "game/script/eventscope.h"
#include "game/state/gamestate.h"
#include "tools/headless/headlessgame.h"

#ifndef EFFECTDESC_BENCH_DATA_FOLDER
#define EFFECTDESC_BENCH_DATA_FOLDER "data"
#endif

namespace
{
char const* const OPTION =
    "treasury = -25 prestige = 0.05 stability = 1 manpower = 2 inflation = 0.5 "
    "OSS = { treasury = 10 prestige = -0.01 } "
    "random_owned = { base_tax = 1 citysize = 200 } "
    "any_neighbor_country = { badboy = 1 } "
    "random_country = { war_exhaustion = 0.5 } "
    "capital_scope = { revolt_risk = 1 } "
    "elector = yes set_country_flag = benched }";

void LoadTexts()
{
  CBlob joined;
  for (auto const& entry : std::filesystem::directory_iterator(std::filesystem::path(EFFECTDESC_BENCH_DATA_FOLDER) / "localisation"))
  {
    if (entry.path().extension() != ".csv")
      continue;
    std::ifstream in(entry.path(), std::ios::binary);
    std::string const text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    joined.Append(text.data(), static_cast<unsigned long>(text.size()));
  }
  CTextDatabase::InitFromBlob(joined, 1);
}

void BM_DescribeOption(benchmark::State& state)
{
  SHeadlessOptions options;
  options.dataFolder = EFFECTDESC_BENCH_DATA_FOLDER;
  CHeadlessGame game(options);
  if (!game.Start())
  {
    state.SkipWithError(game.Error().c_str());
    return;
  }
  LoadTexts();
  std::string const text = OPTION;
  CBlob blob;
  blob.Append(text.data(), static_cast<unsigned long>(text.size()));
  CReader reader(new CTextLexer(new CMemoryFile(&blob, false, FILE_TYPE_TEXT)), "bench.txt");
  CEffect option;
  reader.Read(option);
  CEventScope scope;
  scope.SetCountry(CCountryDataBase::AccessInstance()->GetTag(CString("VAR")));
  scope.SetDate(CCurrentGameState::AccessInstance().GetDate());
  scope.SetSeed(1234);
  std::string const before = game.Summary();
  scope.ResetRandom();
  std::size_t const first = option.GetCompleteDesc(scope).GetStdString().size();
  int const keysAfterFirst = CTextDatabase::AccessInstance()->GetNoOfKeys();
  for (auto _ : state)
  {
    scope.ResetRandom();
    benchmark::DoNotOptimize(option.GetCompleteDesc(scope));
  }
  int const keysAfterLast = CTextDatabase::AccessInstance()->GetNoOfKeys();
  std::printf("description of %zu characters; text keys after the first %d, after the last %d\n", first,
              keysAfterFirst, keysAfterLast);
  std::printf("before: %s\nafter:  %s\n", before.c_str(), game.Summary().c_str());
  CTextDatabase::SetInstance(nullptr);
}
} // namespace

BENCHMARK(BM_DescribeOption)->Unit(benchmark::kMicrosecond)->Iterations(10000);
BENCHMARK_MAIN();
