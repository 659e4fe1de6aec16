// One declaration of war on the large world (worldgen large) with 250 countries and 50
// alliances: the declaration, its stability cost, the claims and the calls to arms of both
// sides. Each run declares between another pair; the war is disbanded untimed afterwards.
// Prints the synchronised generator's draw count and the state digest.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <memory>

#include "bench/rulesworld.h"
#include "game/country/country.h"
#include "game/diplomacy/diplomacy.h"
#include "game/diplomacy/relation.h"
#include "game/diplomacy/war.h"
#include "game/diplomacy/waractions.h"
#include "game/state/gamestate.h"
#include "tools/headless/headlessgame.h"

#ifndef DECLARATION_BENCH_DATA_FOLDER
#define DECLARATION_BENCH_DATA_FOLDER "data"
#endif
#ifndef DECLARATION_BENCH_WORLDGEN
#define DECLARATION_BENCH_WORLDGEN "worldgen"
#endif

namespace
{
constexpr int COUNTRIES = 250;
constexpr int ALLIANCES = 50;

// The world every run shares: the data folder made for it, the game running on that folder, and
// whether the game came up. started has to be checked before the game is used.
struct SWorld
{
  std::filesystem::path folder;
  std::unique_ptr<CHeadlessGame> game;
  bool started = false;
};

// Builds the world inside a static's initialiser, so the first call pays for it and later calls
// return the same object. A failed start is kept too and not tried again.
SWorld& World()
{
  static SWorld s_World = [] {
    SWorld world;
    world.folder = MakeLargeWorldFolder("declaration_bench", DECLARATION_BENCH_DATA_FOLDER,
                                        DECLARATION_BENCH_WORLDGEN, COUNTRIES);
    SHeadlessOptions options;
    options.dataFolder = world.folder.string();
    world.game = std::make_unique<CHeadlessGame>(options);
    // With an empty folder path the && stops before Start, so started stays false and no alliances
    // are made.
    world.started = !world.folder.empty() && world.game->Start();
    if (world.started)
    {
      world.game->RunDays(1);
      CGameState& state = CCurrentGameState::AccessInstance();
      // Pairs of allies: 1 and 2, 3 and 4, ...; the declarations run between neighbouring pairs.
      for (int k = 0; k < ALLIANCES; ++k)
      {
        auto* alliance = new CAlliance();
        // Index 0 is skipped: k = 0 joins countries 1 and 2, k = 49 joins 99 and 100. The
        // remaining countries get no alliance here.
        alliance->Init(state.GetCountryAt(2 * k + 1)->GetTag(), state.GetCountryAt(2 * k + 2)->GetTag(),
                       state.GetDate());
        state.GetDiplomacy().AddActive(alliance);
        alliance->OnEnable();
      }
    }
    return world;
  }();
  return s_World;
}

// Undoes one declaration so that the next starts without its war. The war leaves the list before
// it is deleted, or the list would keep a dangling pointer. Clearing the pending requests also
// keeps the next count of calls from including this one's.
void EndWar(CWar* war)
{
  CGameState& state = CCurrentGameState::AccessInstance();
  war->Disband();
  state.GetCurrentWars().Remove(war);
  delete war;
  state.GetDiplomacy().GetPendingRequests().Clear();
  for (int index = 1; index < state.GetMaxNumberOfCountries(); ++index)
    if (CCountry* country = state.GetCountryAt(index))
      country->ClearIncomingActions();
}

void BM_Declaration(benchmark::State& state)
{
  SWorld& world = World();
  if (!world.started)
  {
    state.SkipWithError("the large world did not start");
    return;
  }
  CGameState& game = CCurrentGameState::AccessInstance();
  int pair = 0;
  int calls = 0;
  for (auto _ : state)
  {
    CCountryTag const actor = game.GetCountryAt(2 * pair + 1)->GetTag();
    // The first country of the next pair, wrapping at the end: pair 0 sets country 1 against 3,
    // pair 49 sets 99 against 1.
    CCountryTag const recipient = game.GetCountryAt(2 * ((pair + 1) % ALLIANCES) + 1)->GetTag();
    CDeclareWarAction declaration(actor, recipient, false, game.GetDate());
    declaration.Execute();
    state.PauseTiming();
    // Read before EndWar, which empties this list.
    calls = game.GetDiplomacy().GetPendingRequests().GetRequests().GetSize();
    // Relies on the war just declared being at the list's tail.
    EndWar(game.GetCurrentWars().GetTailData());
    pair = (pair + 1) % ALLIANCES;
    state.ResumeTiming();
  }
  state.counters["calls"] = calls;
  std::printf("declaration: %d countries, %d alliances, %d calls the last time; %s\n", COUNTRIES, ALLIANCES, calls,
              world.game->Summary().c_str());
}
} // namespace

BENCHMARK(BM_Declaration)->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv)
{
  return RunBenchmarksOnLargeWorld(argc, argv, &World);
}
