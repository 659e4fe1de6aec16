// The end-of-game chronicle of a large history: a copy of the sample rules over a world this
// benchmark writes, 1,500 provinces each changing hands, buildings and faith every twenty
// years over four centuries, a country of 30 monarchs with a reform in every reign, and 100
// wars it fought. Each iteration gathers the reigns, merges them and writes every paragraph,
// as the end of a game does once; the target is under a second.

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "game/country/monarch.h"
#include "game/state/chronicle.h"
#include "game/state/gamestate.h"
#include "tools/headless/headlessgame.h"

#ifndef CHRONICLE_BENCH_DATA_FOLDER
#define CHRONICLE_BENCH_DATA_FOLDER "data"
#endif

namespace fs = std::filesystem;

namespace
{
// The reign and war lengths come from integer divisions of YEARS, so MONARCHS and WARS must not
// exceed it: 400 / 500 would give 0 and start them all in 1400.
constexpr int PROVINCES = 1500;
constexpr int MONARCHS = 30;
constexpr int WARS = 100;
constexpr int FIRST_YEAR = 1400;
constexpr int YEARS = 400;

void WriteWorld(fs::path const& data)
{
  fs::path const history = data / "history";
  // The sample's own provinces and wars are removed so that only generated ones remain there. The
  // countries folder is kept, and just the VAR file is written into it.
  for (fs::path const& folder : {history / "provinces", history / "wars"})
  {
    fs::remove_all(folder);
    fs::create_directories(folder);
  }
  for (int id = 1; id <= PROVINCES; ++id)
  {
    std::ofstream out(history / "provinces" / (std::to_string(id) + " - Land" + std::to_string(id) + ".txt"));
    char const* first = id % 2 == 0 ? "VAR" : "TIR";
    out << "owner = " << first << "\ncontroller = " << first << "\nculture = vardic\nreligion = dawnfaith\n";
    // The offset spreads the changes over the years, yet each province gets 20 entries: id 7 runs
    // from 1407 to 1787, id 19 from 1419 to 1799.
    for (int year = FIRST_YEAR + id % 20, step = 0; year < FIRST_YEAR + YEARS; year += 20, ++step)
    {
      out << year << ".3.1 = {\n\towner = " << (step % 2 == 0 ? "TIR" : "VAR") << "\n";
      // Steps 0 and 1 add a weavery, then a temple; steps 2 and 3 take away the temple, then the
      // weavery. The pattern repeats after 12 steps.
      out << "\t" << (step % 3 == 0 ? "weavery" : "temple") << " = " << (step % 4 < 2 ? "yes" : "no") << "\n";
      out << "\treligion = " << (step % 2 == 0 ? "starwatch" : "dawnfaith") << "\n}\n";
    }
  }
  std::ofstream country(history / "countries" / "VAR - Vardemark.txt");
  country << "government = monarchy\nprimary_culture = vardic\nreligion = dawnfaith\ntechnology_group = western\n"
             "capital = 2\n";
  // 400 / 30 gives 13, so the last monarch starts in 1777 and keeps the 23 years that remain.
  int const reign = YEARS / MONARCHS;
  for (int i = 0; i < MONARCHS; ++i)
  {
    int const year = FIRST_YEAR + i * reign;
    country << year << ".1.1 = { monarch = { name = \"King " << i + 1 << "\" DIP = 3 ADM = 3 MIL = 3 } }\n";
    // The reform falls inside the reign, as 2 is less than 13. Government and religion alternate
    // from the opposite of the header's values, so each reform changes both. The capital goes from
    // 2 to 60 in even ids, which must stay within PROVINCES.
    country << year + 2 << ".1.1 = { government = " << (i % 2 == 0 ? "republic" : "monarchy")
            << " centralization = " << (i % 5) - 2 << " religion = " << (i % 2 == 0 ? "starwatch" : "dawnfaith")
            << " capital = " << 2 + 2 * i << " }\n";
  }
  for (int i = 0; i < WARS; ++i)
  {
    // A war starts every 4 years and lasts two, so none overlap: the first runs from 1400 to 1402,
    // the last from 1796 to 1798.
    int const year = FIRST_YEAR + i * (YEARS / WARS);
    std::ofstream war(history / "wars" / ("war " + std::to_string(i) + ".txt"));
    war << "name = \"War " << i + 1 << "\"\n" << year << ".3.1 = { add_attacker = VAR add_defender = TIR }\n"
        << year + 2 << ".3.1 = { rem_attacker = VAR rem_defender = TIR }\n";
  }
}

class CChronicleWorld
{
public:
  CChronicleWorld()
  {
    // The process id keeps simultaneous runs apart. A folder left behind under the same id is
    // cleared before the copy.
    m_Scratch = fs::temp_directory_path() / ("chronicle_bench_" + std::to_string(::getpid()));
    fs::remove_all(m_Scratch);
    fs::create_directories(m_Scratch);
    // The world is written over a copy, so the source data is never changed, and it must be
    // complete before the game starts.
    fs::copy(CHRONICLE_BENCH_DATA_FOLDER, m_Scratch / "data", fs::copy_options::recursive);
    WriteWorld(m_Scratch / "data");
    SHeadlessOptions options;
    options.dataFolder = (m_Scratch / "data").string();
    options.provinces = PROVINCES + 1;
    options.country = "VAR";
    // The start, 1800.1.1, lies after the last entry written (1799.3.1), so the whole generated
    // history is past.
    options.startDate = std::to_string(FIRST_YEAR + YEARS) + ".1.1";
    options.startGiven = true;
    options.idleOpponents = true;
    m_pGame = std::make_unique<CHeadlessGame>(options);
    m_bStarted = m_pGame->Start() && m_pGame->RunSetup();
  }
  ~CChronicleWorld()
  {
    // The game is destroyed before its folder is deleted. Left to the member's own destruction, it
    // would outlive the folder.
    m_pGame.reset();
    fs::remove_all(m_Scratch);
  }
  bool m_bStarted = false;

private:
  fs::path m_Scratch;
  std::unique_ptr<CHeadlessGame> m_pGame;
};

void BM_GatherAndWriteTheChronicle(benchmark::State& state)
{
  CChronicleWorld world;
  if (!world.m_bStarted)
  {
    state.SkipWithError("the generated world did not start");
    return;
  }
  std::size_t characters = 0;
  std::size_t reigns = 0;
  for (auto _ : state)
  {
    // Merging works on the records in place, so each iteration gathers a new chronicle instead of
    // merging one twice.
    CChronicle chronicle = BuildChronicle();
    for (auto& [id, record] : chronicle)
      record.MergeData();
    // Reset in each iteration, so the counters give the totals of one chronicle, not the sum of
    // three.
    characters = 0;
    reigns = 0;
    for (SReign const& reign : GetChronicleReigns())
    {
      CMonarch const& monarch = *reign.m_pMonarch;
      characters += static_cast<std::size_t>(chronicle[monarch.GetID().GetNumber()]
                                                 .GetString(monarch.GetName(), CString("King"), false, false)
                                                 .GetSize());
      ++reigns;
    }
    benchmark::DoNotOptimize(characters);
  }
  state.counters["reigns"] = static_cast<double>(reigns);
  state.counters["characters"] = static_cast<double>(characters);
}
BENCHMARK(BM_GatherAndWriteTheChronicle)->Unit(benchmark::kMillisecond)->Iterations(3);
} // namespace

BENCHMARK_MAIN();
