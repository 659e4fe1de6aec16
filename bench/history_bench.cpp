// Four centuries of the generated world (200 countries, 2,000 provinces, the sample rules) with
// no window: memory and the save must grow with what happens, not with the days. At 1, 100 and
// 400 years it prints the resident memory (now and at its peak), the save's size and the
// histories' changes by key; at the end the peak against the first year's memory (to stay
// under 1.2) and the save against the first year's (under 4), the draw count and the digest.
// The four centuries take minutes: they are run by hand (the argument is the number of years).

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>

#include "engine/foundation/lexer.h"
#include "game/country/country.h"
#include "game/country/countryhistory.h"
#include "game/map/province.h"
#include "game/map/provincehistory.h"
#include "game/state/gamestate.h"
#include "tools/headless/headlessgame.h"

#ifndef HISTORY_BENCH_DATA_FOLDER
#define HISTORY_BENCH_DATA_FOLDER "data"
#endif

namespace
{
constexpr int DAYS_PER_YEAR = 365;

// A line of /proc/self/status in kB ("VmRSS", "VmHWM"); 0 when it cannot be read.
long StatusKilobytes(char const* key)
{
  std::ifstream status("/proc/self/status");
  std::string line;
  std::string const prefix = std::string(key) + ":";
  while (std::getline(status, line))
    if (line.compare(0, prefix.size(), prefix) == 0)
      return std::stol(line.substr(prefix.size()));
  return 0;
}

void CountChanges(CHistoryEntry const& node, std::map<std::string, long>& counts)
{
  for (CHistoryEntry const* entry : node.GetEntries())
  {
    if (entry->HasEntries())
      CountChanges(*entry, counts);
    else
      ++counts[CLexer::GetString(entry->GetToken()).GetStdString()];
  }
}

struct SCheckpoint
{
  long rssKilobytes = 0;
  long peakKilobytes = 0;
  long saveBytes = 0;
};

SCheckpoint Report(CHeadlessGame& game, int years, std::filesystem::path const& save)
{
  SCheckpoint point;
  game.Save(save.string());
  std::error_code error;
  point.saveBytes = static_cast<long>(std::filesystem::file_size(save, error));
  std::filesystem::remove(save, error);
  point.rssKilobytes = StatusKilobytes("VmRSS");
  point.peakKilobytes = StatusKilobytes("VmHWM");
  std::map<std::string, long> counts;
  CCurrentGameState& state = CCurrentGameState::AccessInstance();
  for (int index = 1; index < state.GetMaxNumberOfCountries(); ++index)
    if (CCountry* country = state.GetCountryAt(index))
      CountChanges(*country->GetHistory(), counts);
  for (int id = 1; id < state.GetMaxNumberOfProvinces(); ++id)
    if (CProvince* province = state.GetProvince(id))
      if (CProvinceHistory* history = GetOwnProvinceHistory(*province))
      {
        CountChanges(*history, counts);
        if (!history->GetCitySizes().IsEmpty())
          counts["citysize"] += history->GetCitySizes().GetSize();
      }
  std::printf("year %d: rss %ld kB, peak %ld kB, save %ld bytes; changes:", years, point.rssKilobytes,
              point.peakKilobytes, point.saveBytes);
  for (auto const& [key, count] : counts)
    std::printf(" %s %ld", key.c_str(), count);
  std::printf("\n");
  std::fflush(stdout);
  return point;
}

void BM_FourCenturiesOfTheGeneratedWorld(benchmark::State& state)
{
  int const years = static_cast<int>(state.range(0));
  std::filesystem::path const save =
      std::filesystem::temp_directory_path() / ("history_bench_" + std::to_string(::getpid()) + ".qrv");
  for (auto _ : state)
  {
    SHeadlessOptions options;
    options.dataFolder = HISTORY_BENCH_DATA_FOLDER;
    options.generatedCountries = 200;
    options.generatedProvinces = 2000;
    auto game = std::make_unique<CHeadlessGame>(options);
    if (!game->Start())
    {
      state.SkipWithError(game->Error().c_str());
      return;
    }
    game->DropJournal();
    SCheckpoint first;
    SCheckpoint last;
    for (int year = 1; year <= years; ++year)
    {
      game->RunDays(DAYS_PER_YEAR);
      if (year == 1 || year == 100 || year == years)
      {
        last = Report(*game, year, save);
        if (year == 1)
          first = last;
      }
    }
    double const peak = first.rssKilobytes > 0 ? static_cast<double>(last.peakKilobytes) / first.rssKilobytes : 0;
    double const growth = first.saveBytes > 0 ? static_cast<double>(last.saveBytes) / first.saveBytes : 0;
    state.counters["peak/first year rss"] = peak;
    state.counters["save/first year save"] = growth;
    std::printf("after %d years: peak rss %.2f x the first year's (target under 1.2), save %.2f x (target under 4)\n",
                years, peak, growth);
    std::printf("generated world: %s after %d days\n", game->Summary().c_str(), game->DaysRun());
  }
}
} // namespace

// Ten years first: a quick look (a filter of "/10" runs it alone), then the four centuries.
BENCHMARK(BM_FourCenturiesOfTheGeneratedWorld)->Arg(10)->Arg(400)->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK_MAIN();
