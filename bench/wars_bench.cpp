// Wars on the large world (worldgen large, 250 countries): the war score of a ten-country war
// (five against five) over the whole map, with each side holding a share of the other's land;
// and the whole history replayed from 1399 to 1820 and back with 300 generated wars in it, each
// with two dated blocks and a battle. Prints the synchronised generator's draw count and the
// state digest.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>

#include "bench/rulesworld.h"
#include "engine/foundation/system.h"
#include "game/country/country.h"
#include "game/diplomacy/war.h"
#include "game/map/province.h"
#include "game/state/gamestate.h"
#include "game/state/historydatabase.h"
#include "game/state/statedigest.h"
#include "tools/headless/headlessgame.h"

#ifndef WARS_BENCH_DATA_FOLDER
#define WARS_BENCH_DATA_FOLDER "data"
#endif
#ifndef WARS_BENCH_WORLDGEN
#define WARS_BENCH_WORLDGEN "worldgen"
#endif

namespace
{
constexpr int COUNTRIES = 250;
constexpr int WARS = 300;

struct SWorld
{
  std::filesystem::path folder;
  std::unique_ptr<CHeadlessGame> game;
  bool started = false;
  CWar* war = nullptr;  // in the game's current wars
  int provinces = 0;
};

CGameState& State()
{
  return CCurrentGameState::AccessInstance();
}

// The countries that own land, in index order.
std::vector<CCountry*> Landed()
{
  std::vector<CCountry*> landed;
  for (int index = 1; index < State().GetMaxNumberOfCountries(); ++index)
    if (CCountry* country = State().GetCountryAt(index); country != nullptr && !country->GetOwnedProvinces().IsEmpty())
      landed.push_back(country);
  return landed;
}

// Every third province of each side is held by the first country of the other side.
CWar* MakeWar(std::vector<CCountry*> const& landed)
{
  CWar* war = new CWar();
  war->SetName("Benchmark War");
  State().GetCurrentWars().Append(war);
  for (int i = 0; i < 5; ++i)
    war->AddAttacker(landed[i]->GetTag(), false, false);
  for (int i = 5; i < 10; ++i)
    war->AddDefender(landed[i]->GetTag(), false, false);
  for (int i = 0; i < 10; ++i)
  {
    CCountryTag const occupier = landed[i < 5 ? 5 : 0]->GetTag();
    int n = 0;
    CList<int> const owned = landed[i]->GetOwnedProvinces();
    for (int id : owned)
      if (n++ % 3 == 0)
        State().GetProvince(id)->SetController(occupier, State().GetDate(), false);
  }
  for (CCountry* country : landed)
    country->RefreshKnowledge();
  return war;
}

// War files between neighbours in the tag order, begun and ended between 1400 and 1819.
void WriteWarFiles(std::filesystem::path const& folder, std::vector<CCountry*> const& landed)
{
  std::filesystem::create_directories(folder / "history" / "wars");
  for (int i = 0; i < WARS; ++i)
  {
    CCountry const* a = landed[static_cast<size_t>(i) % landed.size()];
    CCountry const* b = landed[static_cast<size_t>(i + 1) % landed.size()];
    int const year = 1400 + (i * 7) % 400;
    std::ofstream file(folder / "history" / "wars" / ("war" + std::to_string(i) + ".txt"));
    file << "name = \"War " << i << "\"\n"
         << year << ".3.1 = { add_attacker = " << a->GetTag().GetTag() << " add_defender = " << b->GetTag().GetTag()
         << "\n battle = { name = \"Field " << i << "\" result = yes attacker = { infantry = 5000 losses = 10 }"
         << " defender = { infantry = 4000 losses = 20 } } }\n"
         << year + 1 + i % 15 << ".6.1 = { rem_attacker = " << a->GetTag().GetTag()
         << " rem_defender = " << b->GetTag().GetTag() << " }\n";
  }
}

SWorld& World()
{
  static SWorld s_World = [] {
    SWorld world;
    world.folder = MakeLargeWorldFolder("wars_bench", WARS_BENCH_DATA_FOLDER, WARS_BENCH_WORLDGEN, COUNTRIES);
    SHeadlessOptions options;
    options.dataFolder = world.folder.string();
    world.game = std::make_unique<CHeadlessGame>(options);
    world.started = !world.folder.empty() && world.game->Start();
    if (world.started)
    {
      std::vector<CCountry*> const landed = Landed();
      world.started = landed.size() >= 10;
      if (world.started)
      {
        world.war = MakeWar(landed);
        WriteWarFiles(world.folder, landed);
      }
      world.provinces = State().GetMaxNumberOfProvinces();
    }
    return world;
  }();
  return s_World;
}

void BM_WarScore(benchmark::State& state)
{
  SWorld& world = World();
  if (!world.started)
  {
    state.SkipWithError("the large world did not start");
    return;
  }
  CCountryTag const a = world.war->GetAttackers().GetHeadData();
  CCountryTag const b = world.war->GetDefenders().GetHeadData();
  int score = 0;
  for (auto _ : state)
  {
    score = world.war->GetWarScore(a, b);
    benchmark::DoNotOptimize(score);
  }
  state.counters["score"] = score;
  std::printf("war score %s against %s over %d provinces: %d; draws %d digest %08x\n", a.GetTag(), b.GetTag(),
              world.provinces, score, CSystem::_nRandomCount, GameStateDigest(State()));
}

void BM_HistoryReplay(benchmark::State& state)
{
  SWorld& world = World();
  if (!world.started)
  {
    state.SkipWithError("the large world did not start");
    return;
  }
  // A fresh database with the generated wars, at the first year of the span.
  CHistoryDataBase* history = CHistoryDataBase::AccessInstance();
  history->LoadDatabase();
  CQRVDate const first(CString("1399.1.1"));
  CQRVDate const last(CString("1820.1.1"));
  history->Execute(CQRVDate::InitTime(), CQRVDate::StartOfTime());
  history->Execute(CQRVDate::StartOfTime(), first);
  int active = 0;
  for (auto _ : state)
  {
    history->Execute(first, last);
    history->Execute(last, first);
    active += history->GetActiveWars().GetSize();
  }
  history->Execute(first, last);
  std::printf("replay 1399-1820 and back: %d wars, %d replay entries, %d active at the end; draws %d digest %08x\n",
              history->GetActiveWars().GetSize() + history->GetInactiveWars().GetSize(),
              history->GetWarsExecution().GetNumberOfEntries(), history->GetActiveWars().GetSize(),
              CSystem::_nRandomCount, GameStateDigest(State()));
  benchmark::DoNotOptimize(active);
}
} // namespace

BENCHMARK(BM_WarScore)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_HistoryReplay)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
  return RunBenchmarksOnLargeWorld(argc, argv, &World);
}
