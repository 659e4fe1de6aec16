// Battles on the large world with the sample rules: one day of the combat manager over 100
// land battles of 30 regiments a side and 20 naval battles of 60 ships a side (target: under
// 1 ms), and whole days of the game with 3,000 units of which 40 battles' worth fight (target:
// 300 days a second). The battles are against the rebels and the pirates, every country's
// enemies. Each prints the synchronised generator's draw count and the state digest.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <fstream>
#include <memory>
#include <vector>

#include "bench/rulesworld.h"
#include "engine/foundation/random.h"
#include "game/country/country.h"
#include "game/country/countrydatabase.h"
#include "game/map/province.h"
#include "game/military/combat.h"
#include "game/military/combatmanager.h"
#include "game/military/subunit.h"
#include "game/military/unit.h"
#include "game/rules/subunitdefinition.h"
#include "game/state/gamestate.h"
#include "tools/headless/headlessgame.h"

#ifndef COMBAT_BENCH_DATA_FOLDER
#define COMBAT_BENCH_DATA_FOLDER "data"
#endif
#ifndef COMBAT_BENCH_WORLDGEN
#define COMBAT_BENCH_WORLDGEN "worldgen"
#endif

namespace
{
struct SWorld
{
  std::filesystem::path folder;
  std::unique_ptr<CHeadlessGame> game;
};

SWorld& World()
{
  static SWorld s_World;
  static bool const s_bMade = [] {
    s_World.folder = MakeLargeWorldFolder("combat_bench", COMBAT_BENCH_DATA_FOLDER, COMBAT_BENCH_WORLDGEN, 200);
    if (s_World.folder.empty())
      return false;
    std::ofstream(s_World.folder / "common" / "countries.txt", std::ios::app) << "REB = { }\nPIR = { }\n";
    SHeadlessOptions options;
    options.dataFolder = s_World.folder.string();
    s_World.game = std::make_unique<CHeadlessGame>(options);
    if (!s_World.game->Start())
    {
      std::fprintf(stderr, "combat_bench: %s\n", s_World.game->Error().c_str());
      s_World.game.reset();
      return false;
    }
    return true;
  }();
  (void)s_bMade;
  return s_World;
}

CCurrentGameState& State()
{
  return CCurrentGameState::AccessInstance();
}

CCountryTag Tag(char const* letters)
{
  return CCountryDataBase::AccessInstance()->GetTag(letters);
}

// A unit of `count` sub-units of the type, steadfast so that its battle lasts.
template <class Unit>
Unit* NewUnit(CCountryTag const& tag, CProvince* location, char const* type, int count, CFixedPoint morale)
{
  CSubUnitDefinition const* definition = CSubUnitDataBase::AccessInstance()->GetSubUnit(type);
  Unit* unit = new Unit();
  unit->Create(CUnit::GetNextID(), "");
  tag.GetCountry()->AddUnit(unit);
  for (int i = 0; i < count; ++i)
  {
    CSubUnit* subUnit = definition->IsRegiment() ? static_cast<CSubUnit*>(new CRegiment()) : new CShip();
    subUnit->Create(CUnit::GetNextID(), "");
    subUnit->SetSubUnitType(definition);
    subUnit->SetHome(location);
    subUnit->SetMorale(morale);
    unit->AddSubUnit(subUnit);
  }
  unit->SetLocation(location);
  return unit;
}

std::vector<CProvince*> Provinces(bool land, int count)
{
  std::vector<CProvince*> found;
  for (int id = 1; id < State().GetMaxNumberOfProvinces() && static_cast<int>(found.size()) < count; ++id)
    if (CProvince* province = State().GetProvince(id);
        province != nullptr && province->IsLand() == land && province->GetOwner().IsCountry() == land &&
        province->GetTemplate() != nullptr && !province->HasCombat())
      found.push_back(province);
  return found;
}

// Battles in the first free provinces: `land` of `regiments` a side, `naval` of `ships` a side.
std::vector<CUnit*> StartBattles(int land, int regiments, int naval, int ships)
{
  std::vector<CUnit*> units;
  CCombatManager& manager = State().GetCombatManager();
  CFixedPoint const steadfast(50);
  for (CProvince* province : Provinces(true, land))
  {
    units.push_back(NewUnit<CArmy>(province->GetOwner(), province, "pikemen", regiments, steadfast));
    units.push_back(NewUnit<CArmy>(Tag("REB"), province, "militia", regiments, steadfast));
    manager.NewUnitArrived(units.back(), province);
  }
  for (CProvince* province : Provinces(false, naval))
  {
    units.push_back(NewUnit<CNavy>(Tag("AAA"), province, "carrack", ships, steadfast));
    units.push_back(NewUnit<CNavy>(Tag("PIR"), province, "galley", ships, steadfast));
    manager.NewUnitArrived(units.back(), province);
  }
  return units;
}

void EndBattles(std::vector<CUnit*> const& units)
{
  State().GetCombatManager().Clear();
  for (CUnit* unit : units)
    if (CReferenceObject::GetObjectFromID(unit->GetID(), CString()) == unit)
      State().DeleteUnit(unit);
}

void Report(char const* name, CHeadlessGame& game)
{
  std::printf("%s: %s, %d combats\n", name, game.Summary().c_str(), State().GetCombatManager().GetCombats().GetSize());
}

void BM_BattleDay(benchmark::State& state)
{
  SWorld& world = World();
  if (world.game == nullptr)
  {
    state.SkipWithError("the large world did not start");
    return;
  }
  CCombatManager& manager = State().GetCombatManager();
  std::vector<CUnit*> units = StartBattles(100, 30, 20, 60);
  int const battles = manager.GetCombats().GetSize();
  for (auto _ : state)
  {
    CRandom::SetForBidden(false);
    manager.DailyUpdate(nullptr);
    if (manager.GetCombats().GetSize() < battles)
    {
      // Battles are fought to their end: a fresh set keeps the count.
      state.PauseTiming();
      EndBattles(units);
      State().DeleteQueuedUnits();
      units = StartBattles(100, 30, 20, 60);
      state.ResumeTiming();
    }
  }
  state.counters["battles"] = battles;
  Report("battle day", *world.game);
  EndBattles(units);
}

void BM_LargeWorldDaysWithBattles(benchmark::State& state)
{
  SWorld& world = World();
  if (world.game == nullptr)
  {
    state.SkipWithError("the large world did not start");
    return;
  }
  std::vector<CUnit*> units = StartBattles(30, 20, 10, 20);
  // Idle armies at home make up the 3,000 units.
  std::vector<CProvince*> const homes = Provinces(true, 2000);
  for (int i = 0; static_cast<int>(units.size()) < 3000 && !homes.empty(); ++i)
  {
    CProvince* home = homes[static_cast<size_t>(i) % homes.size()];
    units.push_back(NewUnit<CArmy>(home->GetOwner(), home, "pikemen", 3, CFixedPoint(1)));
  }
  constexpr int DAYS = 10;
  for (auto _ : state)
    world.game->RunDays(DAYS);
  state.counters["days/s"] =
      benchmark::Counter(static_cast<double>(state.iterations() * DAYS), benchmark::Counter::kIsRate);
  state.counters["units"] = static_cast<double>(units.size());
  Report("large world with battles", *world.game);
  EndBattles(units);
}

BENCHMARK(BM_BattleDay)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LargeWorldDaysWithBattles)->Unit(benchmark::kMillisecond);

SWorld& WorldForMain()
{
  return World();
}
} // namespace

int main(int argc, char** argv)
{
  return RunBenchmarksOnLargeWorld(argc, argv, &WorldForMain);
}
