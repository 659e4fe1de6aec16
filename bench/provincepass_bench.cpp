// The provinces' per-frame pass of the running game's map on the large generated world, in a
// window (run under xvfb-run): every province's interface is updated once a pass (texts, which
// unit figures show, banner, siege and loot smoke, owner), with 500 armies of the first country
// standing over its land as figures, as the running game makes them. Near the ground and zoomed
// out (the figures turned to shields). Every province counts as in view. Target: 2 ms a pass; reported with the draw count and
// digest of the game state, which the pass leaves as it found it.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <memory>
#include <string>

#include "bench/largeworldgame.h"
#include "engine/foundation/system.h"
#include "game/country/country.h"
#include "game/map/province.h"
#include "game/military/unit.h"
#include "game/state/statedigest.h"
#include "game/worldmap/graphicalmap.h"
#include "game/worldmap/provinceinterface.h"
#include "game/worldmap/provinceobject.h"
#include "game/worldmap/qrvgraphics.h"
#include "game/worldmap/unitavatars.h"
#include "game/worldmap/unitfigures.h"

namespace
{
constexpr int kWidth = 1024, kHeight = 768;
constexpr int kArmies = 500;
constexpr double kTargetMs = 2.0;

struct SWorld
{
  gamewindow::SGameWindow game;
  std::unique_ptr<gamewindow::CStillIdler> idler;
  std::unique_ptr<CQRVGraphicalMap> map;
  std::string error;
  int figures = 0;
};

SWorld* World()
{
  static SWorld* world = [] {
    auto* w = new SWorld;
    CCountryTag tag;
    w->error = LargeWorldGame::Launch("Province pass bench", kWidth, kHeight,
                                      {"interface/bitmapfonts.gfx", "interface/map.gfx", "interface/cities.gfx",
                                       "interface/effects.gfx"},
                                      {}, w->game, w->idler, tag);
    if (!w->error.empty())
      return w;
    // The figures' models, as the program's start-up reads them.
    auto* repository = new CQRVSmallAvatarRepository();
    CSmallAvatarRepository::SetInstance(repository);
    repository->ReadFromFolder(CString("gfx\\anims\\"), w->game.graphics.get());
    repository->ReadTexturesFromFolder(CString("gfx\\anims\\"), w->game.graphics.get());
    CCountry* country = tag.GetCountry();
    if (w->game.application->GetMapModel() == nullptr || country == nullptr || country->GetOwnedProvinces().IsEmpty())
    {
      w->error = "no map or the first country owns no land";
      return w;
    }
    // The drawn map on the window's graphics.
    w->map = std::make_unique<CQRVGraphicalMap>(*w->game.graphics, *w->game.application->GetMapModel());
    CQRVGraphicalMap* map = w->map.get();
    map->InitialiseFlags();
    CRandom::SetForBidden(false);
    auto province = country->GetOwnedProvinces().GetHead();
    for (int i = 0; i < kArmies; ++i)
    {
      if (!province.IsValid())
        province = country->GetOwnedProvinces().GetHead();
      auto* army = new CArmy();
      country->AddUnit(army);
      army->SetLocation(CCurrentGameState::AccessInstance().GetProvince(*province));
      ++province;
    }
    InitialiseUnitFigures();
    CRandom::SetForBidden(true);
    w->figures = static_cast<int>(map->GetUnitGraphics().GetNumberOfFigures());
    return w;
  }();
  return world;
}

void BM_ProvincePass(benchmark::State& run)
{
  SWorld* world = World();
  if (!world->error.empty())
  {
    run.SkipWithError(world->error.c_str());
    return;
  }
  bool const zoomedOut = run.range(0) != 0;
  CQRVGraphicalMap& map = *world->map;
  CProvinceManager& manager = map.GetProvinceManager();
  CCurrentGameState& state = CCurrentGameState::AccessInstance();
  // Every province counts as in view, the worst case: the camera culls none.
  int inView = 0;
  for (CProvinceInterface* province : manager.GetProvinces())
    if (province != nullptr && province->GetProvinceObject() != nullptr)
    {
      province->GetProvinceObject()->Activate();
      province->GetProvinceObject()->SetInFrustum(true);
      inView += province->GetProvinceObject()->GetInFrustum() ? 1 : 0;
    }
  int const draws = CSystem::_nRandomCount;
  uint32_t const digest = GameStateDigest(state);
  long passes = 0;
  auto const start = std::chrono::steady_clock::now();
  for (auto _ : run)
  {
    for (CProvinceInterface* province : manager.GetProvinces())
      if (province != nullptr && province->GetTemplate() != nullptr)
        province->Update(*world->game.graphics, map.GetObjectSet(), map, zoomedOut);
    ++passes;
  }
  double const ms =
      std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count() / double(passes);
  std::printf("province pass, %s: %.3f ms (target %.1f ms), %d provinces in view, %d figures; draws %d digest %08x, "
              "after the passes draws %d digest %08x\n",
              zoomedOut ? "zoomed out" : "near", ms, kTargetMs, inView, world->figures, draws,
              digest, CSystem::_nRandomCount, GameStateDigest(state));
  run.counters["ms_per_pass"] = ms;
  run.counters["figures"] = world->figures;
  run.counters["in_view"] = inView;
}
BENCHMARK(BM_ProvincePass)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
} // namespace

BENCHMARK_MAIN();
