// The country record on the large world of the save benchmark (worldgen large, 200 countries)
// a month after the sample start: one country's modifier rebuilt from all its sources, the
// countries taken in turn; the knowledge refresh of all 200; and the monthly pass of every
// country, with its 200 x 200 relations drifting (the orders it posts, bank loans and
// bankruptcies, executed untimed after each pass), also with 20 armies a country; the mercenary
// pool's day over the 2,000 provinces; one country's colonist destinations over them; the trade
// management's monthly and daily passes with every centre the world supports; one country's
// difficulty rating against all the others; last, a new game's generated attributes for all
// 200 countries. Each prints the synchronised generator's draw count and the state digest.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <memory>

#include "bench/rulesworld.h"
#include "engine/foundation/referenceobject.h"
#include "engine/foundation/system.h"
#include "engine/session/session.h"
#include "game/country/country.h"
#include "game/country/centeroftrade.h"
#include "game/country/countryhistory.h"
#include "game/country/empire.h"
#include "game/country/mercenarypool.h"
#include "game/country/trademanagement.h"
#include "game/map/province.h"
#include "game/military/subunit.h"
#include "game/military/unit.h"
#include "game/rules/subunitdefinition.h"
#include "game/rules/technology.h"
#include "game/rules/government.h"
#include "game/state/gamestate.h"
#include "tools/headless/headlessgame.h"

#ifndef COUNTRY_BENCH_DATA_FOLDER
#define COUNTRY_BENCH_DATA_FOLDER "data"
#endif
#ifndef COUNTRY_BENCH_WORLDGEN
#define COUNTRY_BENCH_WORLDGEN "worldgen"
#endif

namespace
{
constexpr int COUNTRIES = 200;

struct SWorld
{
  std::filesystem::path folder;
  std::unique_ptr<CHeadlessGame> game;
  bool started = false;
};

SWorld& World()
{
  static SWorld s_World = [] {
    SWorld world;
    world.folder = MakeLargeWorldFolder("country_bench", COUNTRY_BENCH_DATA_FOLDER, COUNTRY_BENCH_WORLDGEN, COUNTRIES);
    SHeadlessOptions options;
    options.dataFolder = world.folder.string();
    world.game = std::make_unique<CHeadlessGame>(options);
    world.started = !world.folder.empty() && world.game->Start();
    // Nothing here reads the journal: kept, the units' lines would fill it without bound.
    world.game->DropJournal();
    if (world.started)
      world.game->RunDays(31);
    return world;
  }();
  return s_World;
}

void BM_CalculateModifier(benchmark::State& state)
{
  SWorld& world = World();
  if (!world.started)
  {
    state.SkipWithError("the large world did not start");
    return;
  }
  CCurrentGameState& game = CCurrentGameState::AccessInstance();
  int index = 1;
  for (auto _ : state)
  {
    game.GetCountryAt(index)->CalculateModifier();
    index = index % COUNTRIES + 1;
  }
  std::printf("modifier: %s\n", world.game->Summary().c_str());
}

void BM_RefreshKnowledge(benchmark::State& state)
{
  SWorld& world = World();
  if (!world.started)
  {
    state.SkipWithError("the large world did not start");
    return;
  }
  CCurrentGameState& game = CCurrentGameState::AccessInstance();
  for (auto _ : state)
    for (int index = 1; index <= COUNTRIES; ++index)
      game.GetCountryAt(index)->RefreshKnowledge();
  std::printf("knowledge: %s\n", world.game->Summary().c_str());
}

void BM_CountriesMonthlyPass(benchmark::State& state)
{
  SWorld& world = World();
  if (!world.started)
  {
    state.SkipWithError("the large world did not start");
    return;
  }
  CCurrentGameState& game = CCurrentGameState::AccessInstance();
  for (auto _ : state)
  {
    for (int index = 1; index <= COUNTRIES; ++index)
      game.GetCountryAt(index)->MonthlyUpdate();
    state.PauseTiming();
    world.game->GetSession()->Update();
    state.ResumeTiming();
  }
  std::printf("monthly pass: %s\n", world.game->Summary().c_str());
}

// Each western country prefers the western levy (the generated world's countries prefer no
// infantry of their own); answers how many do.
int PreferTheLevy()
{
  CCurrentGameState& game = CCurrentGameState::AccessInstance();
  CSubUnitDefinition const* levy = CSubUnitDataBase::AccessInstance()->GetSubUnit("western_levy");
  int preferring = 0;
  for (int index = 1; index <= COUNTRIES; ++index)
  {
    CCountry* country = game.GetCountryAt(index);
    if (levy != nullptr && country->GetTechnologyGroup() == levy->GetTechnologyGroup())
    {
      country->SetSubunitTypePreferred(SUBUNIT_INFANTRY, levy);
      ++preferring;
    }
  }
  return preferring;
}

// The mercenary pool's day with every group open: each western country prefers the western
// levy, so each of its provinces with base tax draws; the pool is emptied untimed before each
// day, the worst case (a pool whose groups are full draws nothing and scans nothing).
void BM_MercenaryPoolDay(benchmark::State& state)
{
  SWorld& world = World();
  if (!world.started)
  {
    state.SkipWithError("the large world did not start");
    return;
  }
  CSubUnitDefinition const* levy = CSubUnitDataBase::AccessInstance()->GetSubUnit("western_levy");
  int const preferring = PreferTheLevy();
  CMercenaryGenerator* pool = CMercenaryGenerator::AccessInstance();
  int const before = CSystem::_nRandomCount;
  long long days = 0;
  for (auto _ : state)
  {
    state.PauseTiming();
    pool->Clear();
    state.ResumeTiming();
    pool->Update();
    ++days;
  }
  std::printf("mercenary pool day: %d countries prefer the levy, %lld draws a day, %d western offers; %s\n", preferring,
              days > 0 ? (CSystem::_nRandomCount - before) / days : 0,
              levy != nullptr ? pool->GetNoAvailableSubunit(levy->GetTechnologyGroup()) : 0, world.game->Summary().c_str());
}

// Every country's monthly pass with 20 armies of 3 regiments each at its capital (raised once,
// untimed): the upkeep and force limits walk them.
void BM_CountriesMonthlyPassWithUnits(benchmark::State& state)
{
  SWorld& world = World();
  if (!world.started)
  {
    state.SkipWithError("the large world did not start");
    return;
  }
  CCurrentGameState& game = CCurrentGameState::AccessInstance();
  static bool s_bRaised = false;
  if (!s_bRaised)
    PreferTheLevy();
  int units = 0;
  for (int index = 1; index <= COUNTRIES && !s_bRaised; ++index)
  {
    CCountry* country = game.GetCountryAt(index);
    CProvince* capital = country->GetCapitalLocation();
    CSubUnitDefinition const* infantry = country->GetSubunitTypePreferred(SUBUNIT_INFANTRY);
    if (capital == nullptr || !infantry->IsValid())
      continue;
    for (int i = 0; i < 20; ++i)
    {
      CArmy* army = new CArmy();
      army->Create(CReferenceObject::GetUniqueID(), CString());
      country->AddUnit(army);
      for (int j = 0; j < 3; ++j)
      {
        CRegiment* regiment = new CRegiment();
        regiment->Create(CReferenceObject::GetUniqueID(), CString());
        regiment->SetSubUnitType(infantry);
        regiment->SetHome(capital);
        regiment->SetMercenary(j == 2 && i % 4 == 0);
        army->AddSubUnit(regiment);
      }
      army->SetLocation(capital);
    }
    country->RefreshKnowledge();
  }
  s_bRaised = true;
  for (int index = 1; index <= COUNTRIES; ++index)
    units += game.GetCountryAt(index)->GetUnits()->GetSize();
  for (auto _ : state)
  {
    for (int index = 1; index <= COUNTRIES; ++index)
      game.GetCountryAt(index)->MonthlyUpdate();
    state.PauseTiming();
    world.game->GetSession()->Update();
    state.ResumeTiming();
  }
  std::printf("monthly pass with units: %d units; %s\n", units, world.game->Summary().c_str());
}

// The colonist destination test of one country over every province of the world.
void BM_ColonistDestinations(benchmark::State& state)
{
  SWorld& world = World();
  if (!world.started)
  {
    state.SkipWithError("the large world did not start");
    return;
  }
  CCurrentGameState& game = CCurrentGameState::AccessInstance();
  CCountry const* country = game.GetCountryAt(1);
  int destinations = 0;
  for (auto _ : state)
  {
    destinations = 0;
    for (int id = 1; id < game.GetMaxNumberOfProvinces(); ++id)
      destinations += country->IsPotentialColonistDestination(game.GetProvince(id)) ? 1 : 0;
    benchmark::DoNotOptimize(destinations);
  }
  std::printf("colonist destinations of %s: %d of %d provinces; %s\n", country->GetTag().GetTag(), destinations,
              game.GetMaxNumberOfProvinces() - 1, world.game->Summary().c_str());
}

// The first country rules a republic and wears the crown, so the throne is open every day.
void CrownARepublic(CCurrentGameState& game)
{
  CCountry* emperor = game.GetCountryAt(1);
  emperor->SetGovernment(CGovernmentDataBase::AccessInstance()->GetGovernment("republic"), false);
  game.GetEmpire().SetEmperor(emperor->GetTag(), false);
}

// A day of every country while seven computer electors weigh all 200 candidates: the
// republican emperor is voted out, so each day begins with the republic crowned again.
void BM_CountriesDayWithARepublicanEmperor(benchmark::State& state)
{
  SWorld& world = World();
  if (!world.started)
  {
    state.SkipWithError("the large world did not start");
    return;
  }
  CCurrentGameState& game = CCurrentGameState::AccessInstance();
  CEmpire& empire = game.GetEmpire();
  for (int index = 2; index <= 8; ++index)
    if (!empire.IsElector(game.GetCountryAt(index)->GetTag()))
      empire.AddElector(game.GetCountryAt(index)->GetTag(), false);
  for (auto _ : state)
  {
    state.PauseTiming();
    CrownARepublic(game);
    state.ResumeTiming();
    for (int index = 1; index <= COUNTRIES; ++index)
      game.GetCountryAt(index)->DailyUpdate();
  }
  std::printf("day with a republican emperor: emperor %s, %s\n", empire.GetEmperor().GetTag(),
              world.game->Summary().c_str());
  while (!empire.GetElectors().IsEmpty())
    empire.RemoveElector(CCountryTag(empire.GetElectors().GetHeadData()), false);
}

// Fifty years of a republican emperor whom nobody can outvote: re-elected and recorded every
// day. The save grows by one dated emperor change a day.
void BM_SaveAfterFiftyYearsOfARepublicanEmperor(benchmark::State& state)
{
  SWorld& world = World();
  if (!world.started)
  {
    state.SkipWithError("the large world did not start");
    return;
  }
  CCurrentGameState& game = CCurrentGameState::AccessInstance();
  std::filesystem::path const save = world.folder / "republican_emperor.qrv";
  for (auto _ : state)
  {
    CrownARepublic(game);
    game.Save(save.string().c_str());
    auto const before = std::filesystem::file_size(save);
    CQRVDate date = game.GetDate();
    for (int day = 0; day < 50 * 365; ++day)
    {
      date.AddDay();
      game.SetDate(date);
      for (int index = 1; index <= COUNTRIES; ++index)
        game.GetCountryAt(index)->DailyUpdate();
    }
    game.Save(save.string().c_str());
    auto const after = std::filesystem::file_size(save);
    std::printf("save after 50 years of a republican emperor: %ju bytes (%ju before, emperor %s, %d history "
                "entries); %s\n",
                static_cast<uintmax_t>(after), static_cast<uintmax_t>(before), game.GetEmperor().GetTag(),
                game.GetCountryAt(1)->GetHistory()->GetNumberOfEntries(), world.game->Summary().c_str());
  }
}

// Every centre the world supports, founded untimed as the monthly pass founds them over the
// years, and each landed country with up to three merchants in its capital's centre.
CTradeManagement& FilledTrade()
{
  CCurrentGameState& game = CCurrentGameState::AccessInstance();
  CTradeManagement& trade = game.GetTradeManagement();
  static bool s_bFilled = false;
  if (s_bFilled)
    return trade;
  s_bFilled = true;
  while (trade.GetCenters().GetSize() < trade.GetCentersNeeded())
  {
    int const before = trade.GetCenters().GetSize();
    trade.CreateSortedProvinceList();
    trade.AddNewCenter();
    if (trade.GetCenters().GetSize() == before)
      break;
  }
  trade.AssignAll();
  for (int index = 1; index <= COUNTRIES; ++index)
  {
    CCountry* country = game.GetCountryAt(index);
    CProvince* capital = country->GetCapitalLocation();
    CCenterOfTrade* center = capital != nullptr ? capital->GetCenterOfTrade() : nullptr;
    if (!IsRealCenter(center))
      continue;
    center->CalculateTotalLevel();
    int const free = CCenterOfTrade::Capacity() - center->GetTotalLevel();
    CCoTMerchant* own = center->AccessMerchant(country->GetTag());
    own->SetLevel(own->GetLevel() + std::min(3, std::max(0, free)));
  }
  return trade;
}

void BM_TradeMonthlyPass(benchmark::State& state)
{
  SWorld& world = World();
  if (!world.started)
  {
    state.SkipWithError("the large world did not start");
    return;
  }
  CTradeManagement& trade = FilledTrade();
  for (auto _ : state)
    trade.MonthlyUpdate();
  std::printf("trade monthly pass: %d centres; %s\n", trade.GetCenters().GetSize(), world.game->Summary().c_str());
}

// A day on which 20 merchants arrive (sent untimed before each day to the centres of their
// capitals): searches for rivals, competitions and placements draw.
void BM_TradeDailyPass(benchmark::State& state)
{
  SWorld& world = World();
  if (!world.started)
  {
    state.SkipWithError("the large world did not start");
    return;
  }
  CCurrentGameState& game = CCurrentGameState::AccessInstance();
  CTradeManagement& trade = FilledTrade();
  long long const before = CSystem::_nRandomCount;
  long long days = 0;
  int next = 1;
  for (auto _ : state)
  {
    state.PauseTiming();
    for (int sent = 0; sent < 20; ++sent, next = next % COUNTRIES + 1)
    {
      CProvince* capital = game.GetCountryAt(next)->GetCapitalLocation();
      CCenterOfTrade* center = capital != nullptr ? capital->GetCenterOfTrade() : nullptr;
      if (IsRealCenter(center))
        center->AccessMerchant(game.GetCountryAt(next)->GetTag())->AddEnroute(game.GetDate());
    }
    state.ResumeTiming();
    trade.DailyUpdate();
    ++days;
  }
  std::printf("trade daily pass: %d centres, %lld draws a day; %s\n", trade.GetCenters().GetSize(),
              days > 0 ? (CSystem::_nRandomCount - before) / days : 0, world.game->Summary().c_str());
}
// A new game's generated attributes for all 200 countries in index order, as the set-up runs
// them last. Each pass raises starting armies again: they are disbanded untimed before it.
void BM_GenerateAttributes(benchmark::State& state)
{
  SWorld& world = World();
  if (!world.started)
  {
    state.SkipWithError("the large world did not start");
    return;
  }
  CCurrentGameState& game = CCurrentGameState::AccessInstance();
  long long const before = CSystem::_nRandomCount;
  long long passes = 0;
  for (auto _ : state)
  {
    state.PauseTiming();
    for (int index = 1; index <= COUNTRIES; ++index)
    {
      CList<CUnit*> const units = *game.GetCountryAt(index)->GetUnits();
      for (CUnit* unit : units)
        game.DeleteUnit(unit);
    }
    state.ResumeTiming();
    for (int index = 1; index <= COUNTRIES; ++index)
      game.GetCountryAt(index)->GenerateNonHistoricalAttributes();
    ++passes;
  }
  std::printf("generation: %lld draws a pass; %s\n", passes > 0 ? (CSystem::_nRandomCount - before) / passes : 0,
              world.game->Summary().c_str());
}

// The set-up screen's hardest question: one country's difficulty rating, which rates every
// landed country's military, diplomacy and economy against all the others.
void BM_DifficultyRating(benchmark::State& state)
{
  SWorld& world = World();
  if (!world.started)
  {
    state.SkipWithError("the large world did not start");
    return;
  }
  CCountry* country = CCurrentGameState::AccessInstance().GetCountryAt(1);
  int rating = 0;
  for (auto _ : state)
  {
    rating = country->GetDifficultyRating();
    benchmark::DoNotOptimize(rating);
  }
  std::printf("difficulty rating of %s: %d, rank %d; %s\n", country->GetTag().GetTag(), rating,
              country->CalculateCurrentRank(), world.game->Summary().c_str());
}
} // namespace

BENCHMARK(BM_CalculateModifier)->Unit(benchmark::kMicrosecond);
// The target: all 200 countries' knowledge under 2 ms.
BENCHMARK(BM_RefreshKnowledge)->Unit(benchmark::kMillisecond);
// The target: the 200 countries' monthly pass under 5 ms.
// A fixed number of passes, so that the draw count and the digest printed after them are the
// same on every run and can be compared before and after a change.
BENCHMARK(BM_CountriesMonthlyPass)->Unit(benchmark::kMillisecond)->Iterations(40);
// The target: a day of the 200 countries with a republican emperor under 1 ms.
BENCHMARK(BM_CountriesDayWithARepublicanEmperor)->Unit(benchmark::kMillisecond);
// The target: the pool's day over the 2,000 provinces under 0.3 ms, with its draws.
BENCHMARK(BM_MercenaryPoolDay)->Unit(benchmark::kMicrosecond);
// The target: the 200 countries' monthly pass with 20 units each under 5 ms.
BENCHMARK(BM_CountriesMonthlyPassWithUnits)->Unit(benchmark::kMillisecond)->Iterations(40);
// The target: one country's colonist destination test over the 2,000 provinces under 5 ms.
BENCHMARK(BM_ColonistDestinations)->Unit(benchmark::kMillisecond);
// The targets: the trade management's monthly pass under 5 ms, its daily pass under 0.2 ms.
BENCHMARK(BM_TradeMonthlyPass)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TradeDailyPass)->Unit(benchmark::kMicrosecond);
// The target: one difficulty rating over the 200 countries under 10 ms.
BENCHMARK(BM_DifficultyRating)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SaveAfterFiftyYearsOfARepublicanEmperor)->Unit(benchmark::kSecond)->Iterations(1);
// The target: generation for all 200 countries under 50 ms. Last, as it changes the world.
BENCHMARK(BM_GenerateAttributes)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
  return RunBenchmarksOnLargeWorld(argc, argv, &World);
}
