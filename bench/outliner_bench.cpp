// One pass of the outliner with every kind ticked, for a country of the large generated world
// given 300 provinces and 100 armies and navies, in a 1024x768 window (run under xvfb-run).
// The pass recollects every kind's set and refreshes every row; nothing changes between
// passes, as in most frames of a running game. Reported, not judged: the target is a pass
// under 1 ms.
#include <SDL2/SDL.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>
#include <filesystem>
#include <functional>
#include <memory>

#include "engine/foundation/random.h"
#include "game/app/launchgame.h"
#include "game/country/country.h"
#include "game/country/countrydatabase.h"
#include "game/map/province.h"
#include "game/military/unit.h"
#include "game/screens/outliner.h"
#include "game/state/gamestate.h"
#include "largeworld.h"
#include "largeworldgame.h"
#include "tests/game/screens/gamewindow.h"

namespace
{
namespace fs = std::filesystem;
constexpr int kWidth = 1024, kHeight = 768;
constexpr int kProvinces = 300, kUnits = 100;

struct SWorld
{
  gamewindow::SGameWindow game;
  std::unique_ptr<gamewindow::CStillIdler> idler;
  CCountry* country = nullptr;
  int provinces = 0, units = 0;
};

// The world launched for its first country, which then owns 300 provinces and 100 units.
SWorld* World()
{
  static SWorld* world = [] {
    auto* w = new SWorld;
    CCountryTag tag;
    std::string const failed =
        LargeWorldGame::Launch("Outliner bench", kWidth, kHeight,
                               {"interface/bitmapfonts.gfx", "interface/gallery.gfx", "interface/ingame.gfx"},
                               {"interface/outliner.gui"}, w->game, w->idler, tag);
    if (!failed.empty())
    {
      std::fprintf(stderr, "%s\n", failed.c_str());
      w->idler.reset();
      return w;
    }
    CCurrentGameState& state = CCurrentGameState::AccessInstance();
    CRandom::SetForBidden(false);
    w->country = tag.GetCountry();
    for (int id = 1; id < state.GetMaxNumberOfProvinces() && w->country->GetOwnedProvinces().GetSize() < kProvinces; ++id)
      if (CProvince* province = state.GetProvince(id); province != nullptr && province->HasSettlement())
        if (!(province->GetOwner() == tag))
        {
          province->SetOwner(tag, state.GetDate(), false);
          province->SetController(tag, state.GetDate(), false);
        }
    if (w->country->GetOwnedProvinces().IsEmpty())
    {
      w->idler.reset();
      return w;
    }
    CProvince* home = state.GetProvince(w->country->GetOwnedProvinces().GetHeadData());
    for (int n = w->country->GetUnits()->GetSize(); n < kUnits; ++n)
    {
      CUnit* unit = n % 4 == 3 ? static_cast<CUnit*>(new CNavy()) : new CArmy();
      unit->Create(CID(CID::LAST_FIXED_TYPE + 1, 500000 + n), CString());
      unit->SetName(w->country->GenerateUnitName(unit->IsNavy()));
      w->country->AddUnit(unit);
      unit->SetLocation(home);
    }
    CRandom::SetForBidden(true);
    CList<int>& kinds = *CSettings::AccessInstance()->GetVisibleOutlinerTypes();
    kinds.RemoveAll();
    for (int kind = 1; kind <= 15; ++kind)
      kinds.Append(kind);
    w->provinces = w->country->GetOwnedProvinces().GetSize();
    w->units = w->country->GetUnits()->GetSize();
    return w;
  }();
  return world;
}

void BM_OutlinerPass(benchmark::State& run)
{
  SWorld* world = World();
  if (world->idler == nullptr)
  {
    run.SkipWithError("no world or no window");
    return;
  }
  COutLiner outliner;
  if (!outliner.IsShown())
  {
    run.SkipWithError("the outliner did not open");
    return;
  }
  outliner.Update();
  for (auto _ : run)
    outliner.Update();
  run.counters["provinces"] = world->provinces;
  run.counters["units"] = world->units;
  run.counters["rows"] = outliner.GetList()->GetOptions().GetSize();
}
BENCHMARK(BM_OutlinerPass)->Unit(benchmark::kMicrosecond);
} // namespace

BENCHMARK_MAIN();
