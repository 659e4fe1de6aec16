// The computer opponents' worst cases on the large world (worldgen large, 200 countries).
// A day of the armed world (worldgen armed, 200 countries, every opponent playing): 365 days,
// each timed as its tick (the daily update with the combat manager and the orders of the day
// before) and its opponents' steps, one opponent a frame so that each step is timed alone.
// Targets: a day under 2 ms on average, no step over 10 ms. Prints the mean and the 99th
// percentile of both parts, the slowest step, the opponents' report line, the draw count and
// the state digest. Each benchmark makes and ends its own game: the process holds one game at
// a time, as the game's start clears the state of the last one with the rules it has loaded.
// A day at war: the armed world with ten wars of neighbouring computer countries declared
// before the first day, 365 days each timed whole (its tick and every opponent step, one a
// frame). Target: still under 2 ms a day on average. Prints the mean and the 99th percentile,
// the slowest step, the opponents' report line (battles, sieges won, provinces taken), the draw
// count and the state digest.
// A front plan at war: on the armed world ten pairs of neighbouring countries go to war, and
// each warring country's fronts are formed over the borders (the tools' stand-in for the
// king's war code); for 60 days each front's deployment and offensive is planned once more
// after the day and timed alone (thread CPU time), its orders dropped. Target: the slowest plan under 2 ms.
// Prints the fronts, the plans, the mean and slowest plan, the draw count and the digest.
// A garrison deployment: the same ten wars; for 60 days every computer country's garrison
// deploys once more after the day, timed alone (thread CPU time), its orders dropped. Target:
// the slowest deployment under 5 ms. Prints the deployments, the mean and the slowest, the
// draw count and the digest.
// Minister choices: on the armed world just started, every computer country's builder choice
// (every building in every province it controls) and expansion evaluation (every province of
// the world), each call timed alone. Target: under 1 ms each. Prints the slowest and the mean
// of both, the candidates listed, the draw count and the state digest.
// Diplomacy: the same ten wars; for 30 days every computer country's foreign minister weighs
// every country as its tick does (the access needs, then the war-time proposals with their
// peace terms, or the peace-time ones with a war evaluation of every country) and its spy
// minister scores every action in every province of its targets, each call timed alone
// (thread CPU time) with the opponent's generator, its orders and proposals dropped. Target:
// the slowest of each under 2 ms. Prints both, the draw count and the digest.
// A century: a hundred years of the armed world with every country an opponent, whole days
// as the headless game plays them. At years 1, 50 and 100 it prints the resident memory (now
// and its peak since the last checkpoint, both before the save), the save's size and the
// battle records the wars keep: their number, their bytes in memory (the records, the history
// changes that own them, their names) and their bytes in the save. Targets: the peak of years
// 51-100 is under 10 % above that of years 2-50, and the records in memory take no more than
// they take saved. Prints the opponents' report line, the
// draw count and the state digest. Minutes long: a filter of "Century" runs it alone.
// Area change: 10,000 changes of a random land province's controller to the controller of one
// of its land neighbours, each as play makes it (recorded, so the allied areas are rebuilt
// after it), on a fixed sequence of the benchmark's own generator. Target: under 100 µs a
// change. Prints the areas and allied areas left, the synchronised generator's draw count and
// the state digest.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <random>
#include <vector>

#include "bench/rulesworld.h"
#include "game/ai/aibuilder.h"
#include "game/ai/aiexpansion.h"
#include "game/ai/aigarrison.h"
#include "game/ai/aiking.h"
#include "game/ai/aiministers.h"
#include "game/military/unit.h"
#include "game/ai/front.h"
#include "game/country/country.h"
#include "engine/session/session.h"
#include "game/diplomacy/diplomaticactioncommand.h"
#include "game/diplomacy/war.h"
#include "game/diplomacy/warhistory.h"
#include "game/military/battleresult.h"
#include "game/diplomacy/waractions.h"
#include "game/map/alliedarea.h"
#include "game/map/ownerarea.h"
#include "game/map/province.h"
#include "game/map/provincetemplate.h"
#include "game/state/gamestate.h"
#include "game/state/opponentstats.h"
#include "game/state/qrvai.h"
#include "tools/headless/headlessgame.h"

#ifndef AI_BENCH_DATA_FOLDER
#define AI_BENCH_DATA_FOLDER "data"
#endif
#ifndef AI_BENCH_WORLDGEN
#define AI_BENCH_WORLDGEN "worldgen"
#endif

namespace
{
constexpr int COUNTRIES = 200;
constexpr int CHANGES = 10000;

struct SWorld
{
  std::filesystem::path folder;
  std::unique_ptr<CHeadlessGame> game;
  bool started = false;
  std::vector<CProvince*> land;  // land provinces with a land neighbour
};

// The large world (worldgen large, 200 countries) started in a folder of its own, with its land
// provinces that have a land neighbour. Its game is the process's only one while it lives: the
// benchmark that starts it ends it (EndLargeWorld) before the next benchmark starts another.
void StartLargeWorld(SWorld& world)
{
  world.folder = MakeLargeWorldFolder("ai_bench", AI_BENCH_DATA_FOLDER, AI_BENCH_WORLDGEN, COUNTRIES);
  SHeadlessOptions options;
  options.dataFolder = world.folder.string();
  world.game = std::make_unique<CHeadlessGame>(options);
  world.started = !world.folder.empty() && world.game->Start();
  CGameState& state = CCurrentGameState::AccessInstance();
  for (int id = 1; world.started && id < state.GetMaxNumberOfProvinces(); ++id)
  {
    CProvince* province = state.GetProvince(id);
    if (province == nullptr || !province->IsLand() || province->GetTemplate() == nullptr)
      continue;
    CProvinceTemplate const* shape = province->GetTemplate();
    for (int i = 0; i < shape->GetNumberOfAdjacencies(); ++i)
      if (CProvince* neighbour = state.GetProvince(shape->GetNeighbour(i)); neighbour != nullptr && neighbour->IsLand())
      {
        world.land.push_back(province);
        break;
      }
  }
}

void EndLargeWorld(SWorld& world)
{
  world.game.reset();
  if (!world.folder.empty())
    std::filesystem::remove_all(world.folder);
}

// One change: the province goes to a land neighbour's controller.
void ChangeController(std::mt19937& generator, std::vector<CProvince*> const& land)
{
  CGameState& state = CCurrentGameState::AccessInstance();
  CProvince* province = land[generator() % land.size()];
  CProvinceTemplate const* shape = province->GetTemplate();
  std::vector<CProvince*> neighbours;
  for (int i = 0; i < shape->GetNumberOfAdjacencies(); ++i)
    if (CProvince* neighbour = state.GetProvince(shape->GetNeighbour(i)); neighbour != nullptr && neighbour->IsLand())
      neighbours.push_back(neighbour);
  CProvince* from = neighbours[generator() % neighbours.size()];
  province->SetController(from->GetController(), state.GetDate(), true);
}

double Seconds(std::chrono::steady_clock::time_point since)
{
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

double Percentile99(std::vector<double> values)
{
  if (values.empty())
    return 0.0;
  std::sort(values.begin(), values.end());
  return values[std::min(values.size() - 1, values.size() * 99 / 100)];
}

double Mean(std::vector<double> const& values)
{
  double sum = 0.0;
  for (double value : values)
    sum += value;
  return values.empty() ? 0.0 : sum / static_cast<double>(values.size());
}

// One day of the armed world split as the opponents' benchmarks time it: the tick (the frame
// that executes the day and the orders held from the day before), then every opponent step
// alone until the queue is empty; the slowest step so far is kept.
struct SDaySplit
{
  std::vector<double> ticks, combat, opponents;
  double slowest = 0.0;

  void Run(CHeadlessGame& game)
  {
    CGameState& world = CCurrentGameState::AccessInstance();
    long long const before = world.GetDate().GetJulianDay();
    double const combatBefore = world.GetCombatSeconds();
    auto const start = std::chrono::steady_clock::now();
    while (world.GetDate().GetJulianDay() == before)
      game.Frame(1.0f);
    ticks.push_back(Seconds(start));
    combat.push_back(world.GetCombatSeconds() - combatBefore);
    double spent = 0.0;
    while (world.GetComputerOpponentQueueSize() > 0)
    {
      auto const step = std::chrono::steady_clock::now();
      world.ProcessAI();
      double const seconds = Seconds(step);
      slowest = std::max(slowest, seconds);
      spent += seconds;
    }
    opponents.push_back(spent);
  }
};

// The armed world (worldgen armed, 200 countries) started in a folder of its own; null when it
// cannot be made or started.
std::unique_ptr<CHeadlessGame> StartArmedWorld(char const* name, std::filesystem::path& folder)
{
  folder = MakeLargeWorldFolder(name, AI_BENCH_DATA_FOLDER, AI_BENCH_WORLDGEN, COUNTRIES, "armed");
  SHeadlessOptions options;
  options.dataFolder = folder.string();
  auto game = std::make_unique<CHeadlessGame>(options);
  if (folder.empty() || !game->Start())
    return nullptr;
  return game;
}

void BM_ArmedWorldDay(benchmark::State& state)
{
  constexpr int DAYS = 365;
  std::filesystem::path folder;
  auto game = StartArmedWorld("ai_bench_armed", folder);
  if (game == nullptr)
  {
    state.SkipWithError("the armed world did not start");
    return;
  }
  CGameState::SetAIStepsPerFrame(1);
  SDaySplit days;
  for (auto _ : state)
    for (int day = 0; day < DAYS; ++day)
      days.Run(*game);
  CGameState::SetAIStepsPerFrame(0);
  std::vector<double> const& ticks = days.ticks;
  std::vector<double> const& opponents = days.opponents;
  std::printf("armed day: %d days, tick %.3f ms mean %.3f ms p99, opponents %.3f ms mean %.3f ms p99, day %.3f ms "
              "mean (target 2); slowest opponent step %.3f ms (target 10); %s; %s\n",
              static_cast<int>(ticks.size()), Mean(ticks) * 1e3, Percentile99(ticks) * 1e3, Mean(opponents) * 1e3,
              Percentile99(opponents) * 1e3, (Mean(ticks) + Mean(opponents)) * 1e3, days.slowest * 1e3,
              COpponentStats::Line().c_str(), game->Summary().c_str());
  game.reset();
  std::filesystem::remove_all(folder);
}

// This thread's CPU time: a plan is timed without the other processes of a loaded machine.
double ThreadSeconds()
{
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

// Up to `wars` wars between computer countries whose home areas touch; the kings at war.
std::vector<CAIKing*> StartNeighbourWars(CHeadlessGame& game, int wars)
{
  CGameState& state = CCurrentGameState::AccessInstance();
  std::vector<CCountry*> taken;
  std::vector<CAIKing*> kings;
  auto isTaken = [&](CCountry* country) { return std::find(taken.begin(), taken.end(), country) != taken.end(); };
  for (int index = 1; index < state.GetMaxNumberOfCountries() && static_cast<int>(kings.size()) < 2 * wars; ++index)
  {
    CCountry* country = state.GetCountryAt(index);
    COwnerArea* home = country != nullptr ? country->GetHomeArea() : nullptr;
    if (home == nullptr || country->GetAI() == nullptr || isTaken(country))
      continue;
    for (SNeighbourArea const& neighbour : home->GetNeighbours())
    {
      CCountry* other = state.GetCountry(neighbour.pArea->GetOwner());
      if (other == nullptr || other == country || other->GetAI() == nullptr || isTaken(other) || !other->GetTag().IsReal())
        continue;
      game.GetSession()->Post(new CDiplomaticActionCommand(new CDeclareWarAction(country->GetTag(), other->GetTag(), true,
                                                                                  state.GetDate())),
                              false);
      taken.push_back(country);
      taken.push_back(other);
      kings.push_back(country->GetAI()->GetKing());
      kings.push_back(other->GetAI()->GetKing());
      break;
    }
  }
  return kings;
}

// A year at war: ten wars of neighbouring computer countries on the armed world, declared
// before the first day, then each day split as in BM_ArmedWorldDay (the frame that executes
// the day, then one opponent step at a time until the queue is empty). The kings form fronts,
// march, retreat, besiege and plan invasions and overland attacks as they do in play.
void BM_DayAtWar(benchmark::State& state)
{
  constexpr int DAYS = 365;
  std::filesystem::path folder;
  auto game = StartArmedWorld("ai_bench_atwar", folder);
  if (game == nullptr)
  {
    state.SkipWithError("the armed world did not start");
    return;
  }
  CGameState& world = CCurrentGameState::AccessInstance();
  std::vector<CAIKing*> const kings = StartNeighbourWars(*game, 10);
  CGameState::SetAIStepsPerFrame(1);
  std::vector<double> days;
  double slowest = 0.0;
  int fronts = 0;
  for (auto _ : state)
    for (int day = 0; day < DAYS; ++day)
    {
      long long const before = world.GetDate().GetJulianDay();
      auto const start = std::chrono::steady_clock::now();
      while (world.GetDate().GetJulianDay() == before)
        game->Frame(1.0f);
      while (world.GetComputerOpponentQueueSize() > 0)
      {
        auto const step = std::chrono::steady_clock::now();
        world.ProcessAI();
        slowest = std::max(slowest, Seconds(step));
      }
      days.push_back(Seconds(start));
      for (CAIKing* king : kings)
        fronts = std::max(fronts, king->GetFrontList().GetSize());
    }
  CGameState::SetAIStepsPerFrame(0);
  int atWar = 0;
  for (CAIKing* king : kings)
    atWar += king->GetCountry().GetCountry()->IsAtWar() ? 1 : 0;
  std::printf("day at war: %zu kings, %d still at war, at most %d fronts a king, %d days, day %.3f ms mean %.3f ms p99 "
              "(target 2); slowest opponent step %.3f ms; %s; %s\n",
              kings.size(), atWar, fronts, static_cast<int>(days.size()), Mean(days) * 1e3, Percentile99(days) * 1e3,
              slowest * 1e3, COpponentStats::Line().c_str(), game->Summary().c_str());
  game.reset();
  std::filesystem::remove_all(folder);
}

void BM_SlowestFrontPlan(benchmark::State& state)
{
  constexpr int DAYS = 60;
  std::filesystem::path folder;
  auto game = StartArmedWorld("ai_bench_fronts", folder);
  if (game == nullptr)
  {
    state.SkipWithError("the armed world did not start");
    return;
  }
  std::vector<CAIKing*> const kings = StartNeighbourWars(*game, 10);
  int fronts = 0;
  std::vector<CFront*> seen;  // the fronts the kings formed in their own steps
  std::vector<double> plans;
  for (auto _ : state)
    for (int day = 0; day < DAYS; ++day)
    {
      game->RunDays(1);
      for (CAIKing* king : kings)
      {
        CCountry* country = king->GetCountry().GetCountry();
        for (CFront* front : king->GetFrontList())
          if (std::find(seen.begin(), seen.end(), front) == seen.end())
          {
            seen.push_back(front);
            ++fronts;
          }
        country->GetUnits()->SetAICounts();
        CList<CFront*> const list = king->GetFrontList();
        for (CFront* front : list)
        {
          CQRVAI::HoldOrders(true);
          double const start = ThreadSeconds();
          front->PlanDeployment();
          front->LaunchOffensive();
          plans.push_back(ThreadSeconds() - start);
          CQRVAI::HoldOrders(false);
          CQRVAI::DiscardHeldOrders();
        }
        country->GetUnits()->ClearAICounts();
      }
    }
  double const slowest = plans.empty() ? 0.0 : *std::max_element(plans.begin(), plans.end());
  int atWar = 0;
  for (CAIKing* king : kings)
    atWar += king->GetCountry().GetCountry()->IsAtWar() ? 1 : 0;
  std::printf("front plans: %zu kings, %d still at war, %d fronts, %zu plans, %.3f ms mean, slowest %.3f ms (target 2); %s; %s\n",
              kings.size(), atWar, fronts, plans.size(), Mean(plans) * 1e3, slowest * 1e3, COpponentStats::Line().c_str(),
              game->Summary().c_str());
  game.reset();
  std::filesystem::remove_all(folder);
}

// The slowest admiral tick and transport tick: ten wars of neighbours on the armed world, every
// unit adopted by its country's agents, the armies of each country at war handed to its
// transport minister bound for the enemy's capital. Each day, after the game's own day, every
// warring country's admiral and minister tick once more (their orders held and dropped, their
// countdowns kept), timed in thread CPU time.
void BM_SlowestFleetTicks(benchmark::State& state)
{
  constexpr int DAYS = 60;
  std::filesystem::path folder;
  auto game = StartArmedWorld("ai_bench_fleets", folder);
  if (game == nullptr)
  {
    state.SkipWithError("the armed world did not start");
    return;
  }
  CGameState& world = CCurrentGameState::AccessInstance();
  for (int index = 1; index < world.GetMaxNumberOfCountries(); ++index)
    if (CCountry* country = world.GetCountryAt(index); country != nullptr && country->GetAI() != nullptr)
    {
      // The king's own adoption, as its step runs it: counted sub-units, its own generator.
      CAIRandomScope const scope(*country->GetAI());
      country->GetUnits()->ClearAICounts();
      country->GetUnits()->SetAICounts();
      country->GetAI()->GetKing()->UpdateUnitBuilds();
      country->GetUnits()->ClearAICounts();
    }
  std::vector<CAIKing*> const kings = StartNeighbourWars(*game, 10);
  game->RunDays(1);
  int shipped = 0;
  for (CAIKing* king : kings)
  {
    CCountry* country = king->GetCountry().GetCountry();
    CAITransportMinister* minister = king->GetTransportMinister();
    int target = 0;
    for (int index = 1; index < world.GetMaxNumberOfCountries() && target == 0; ++index)
      if (CCountry* other = world.GetCountryAt(index); other != nullptr && other != country && country->IsEnemy(other->GetTag()) &&
                                                       other->GetTag().IsReal() &&
                                                       CAITransportMinister::LoadZone(other->GetCapital()) > 0)
        target = other->GetCapital();
    if (minister == nullptr || target == 0)
      continue;
    country->GetUnits()->SetAICounts();
    CUnitList const units = *country->GetUnits();
    for (CUnit* unit : units)
      if (CArmy* army = unit->GetArmy())
        shipped += minister->Carry(*army, target, true) ? 1 : 0;
    country->GetUnits()->ClearAICounts();
  }
  std::vector<double> admirals, transports;
  for (auto _ : state)
    for (int day = 0; day < DAYS; ++day)
    {
      game->RunDays(1);
      for (CAIKing* king : kings)
      {
        CCountry* country = king->GetCountry().GetCountry();
        country->GetUnits()->SetAICounts();
        CQRVAI::HoldOrders(true);
        if (CAIAdmiral* admiral = king->GetAdmiral())
        {
          int const countdown = admiral->GetTickCountdown();
          double const start = ThreadSeconds();
          admiral->NotifyTick();
          admirals.push_back(ThreadSeconds() - start);
          admiral->Tick(countdown);
        }
        if (CAITransportMinister* minister = king->GetTransportMinister())
        {
          int const countdown = minister->GetTickCountdown();
          double const start = ThreadSeconds();
          minister->NotifyTick();
          transports.push_back(ThreadSeconds() - start);
          minister->Tick(countdown);
        }
        CQRVAI::HoldOrders(false);
        CQRVAI::DiscardHeldOrders();
        country->GetUnits()->ClearAICounts();
      }
    }
  auto slowest = [](std::vector<double> const& times) { return times.empty() ? 0.0 : *std::max_element(times.begin(), times.end()); };
  std::printf("fleet ticks: %zu kings, %d armies shipped out, admiral %.3f ms mean, slowest %.3f ms; transport %.3f ms mean, "
              "slowest %.3f ms (targets 2); %s; %s\n",
              kings.size(), shipped, Mean(admirals) * 1e3, slowest(admirals) * 1e3, Mean(transports) * 1e3,
              slowest(transports) * 1e3, COpponentStats::Line().c_str(), game->Summary().c_str());
  game.reset();
  std::filesystem::remove_all(folder);
}

// The slowest garrison deployment: the armed world with ten wars of neighbours, every
// computer country's garrison deploying once more after each of 60 days (its orders held and
// dropped), in thread CPU time.
void BM_SlowestGarrisonDeployment(benchmark::State& state)
{
  constexpr int DAYS = 60;
  std::filesystem::path folder;
  auto game = StartArmedWorld("ai_bench_garrisons", folder);
  if (game == nullptr)
  {
    state.SkipWithError("the armed world did not start");
    return;
  }
  StartNeighbourWars(*game, 10);
  CGameState& world = CCurrentGameState::AccessInstance();
  std::vector<double> deployments;
  int areas = 0;
  for (auto _ : state)
    for (int day = 0; day < DAYS; ++day)
    {
      game->RunDays(1);
      for (int index = 1; index < world.GetMaxNumberOfCountries(); ++index)
      {
        CCountry* country = world.GetCountryAt(index);
        CQRVAI* opponent = country != nullptr ? country->GetAI() : nullptr;
        CAIKing* king = opponent != nullptr ? opponent->GetKing() : nullptr;
        CAIGarrisonMinister* garrison = king != nullptr ? king->GetGarrisonMinister() : nullptr;
        if (garrison == nullptr || country->GetOwnedProvinces().IsEmpty())
          continue;
        country->GetUnits()->SetAICounts();
        CQRVAI::HoldOrders(true);
        double const start = ThreadSeconds();
        garrison->DeployArmies();
        deployments.push_back(ThreadSeconds() - start);
        CQRVAI::HoldOrders(false);
        CQRVAI::DiscardHeldOrders();
        country->GetUnits()->ClearAICounts();
        areas += static_cast<int>(garrison->GetNeedList().size());
      }
    }
  double const slowest = deployments.empty() ? 0.0 : *std::max_element(deployments.begin(), deployments.end());
  std::printf("garrison deployments: %zu, %d areas, %.3f ms mean, slowest %.3f ms (target 5); %s; %s\n",
              deployments.size(), areas, Mean(deployments) * 1e3, slowest * 1e3, COpponentStats::Line().c_str(),
              game->Summary().c_str());
  game.reset();
  std::filesystem::remove_all(folder);
}

// The minister of that kind among the king's children, or null.
template <class Minister>
Minister* MinisterOf(CAIKing& king)
{
  for (int i = 0; i < king.GetNumberOfChildren(); ++i)
    if (auto* minister = dynamic_cast<Minister*>(king.GetChild(i)))
      return minister;
  return nullptr;
}

void BM_MinisterChoices(benchmark::State& state)
{
  std::filesystem::path folder;
  auto game = StartArmedWorld("ai_bench_ministers", folder);
  if (game == nullptr)
  {
    state.SkipWithError("the armed world did not start");
    return;
  }
  CGameState& world = CCurrentGameState::AccessInstance();
  std::vector<double> choices, evaluations;
  long long candidates = 0;
  int chosen = 0;
  for (auto _ : state)
    for (int index = 1; index < world.GetMaxNumberOfCountries(); ++index)
    {
      CCountry* country = world.GetCountryAt(index);
      CQRVAI* opponent = country != nullptr ? country->GetAI() : nullptr;
      CAIKing* king = opponent != nullptr ? opponent->GetKing() : nullptr;
      CAIBuilder* builder = king != nullptr ? MinisterOf<CAIBuilder>(*king) : nullptr;
      CAIExpansionMinister* expansion = king != nullptr ? MinisterOf<CAIExpansionMinister>(*king) : nullptr;
      if (builder == nullptr || expansion == nullptr)
        continue;
      CProvince* province = nullptr;
      CBuilding* building = nullptr;
      float value = 0.0f;
      auto start = std::chrono::steady_clock::now();
      chosen += builder->ChooseBuilding(province, building, value) ? 1 : 0;
      choices.push_back(Seconds(start));
      start = std::chrono::steady_clock::now();
      expansion->EvaluateList();
      evaluations.push_back(Seconds(start));
      candidates += expansion->GetTargets().GetSize();
    }
  std::printf("minister choices: %zu countries, builder choice %.3f ms slowest %.3f ms mean (%d chose), expansion "
              "evaluation %.3f ms slowest %.3f ms mean (%lld candidates) (target 1 each); %s\n",
              choices.size(), *std::max_element(choices.begin(), choices.end()) * 1e3, Mean(choices) * 1e3, chosen,
              *std::max_element(evaluations.begin(), evaluations.end()) * 1e3, Mean(evaluations) * 1e3, candidates,
              game->Summary().c_str());
  game.reset();
  std::filesystem::remove_all(folder);
}

// The foreign and spy ministers' evaluations: the armed world with ten wars of neighbours,
// every computer country weighed after each of 30 days, each call timed alone.
void BM_SlowestDiplomacy(benchmark::State& state)
{
  constexpr int DAYS = 30;
  std::filesystem::path folder;
  auto game = StartArmedWorld("ai_bench_diplomacy", folder);
  if (game == nullptr)
  {
    state.SkipWithError("the armed world did not start");
    return;
  }
  StartNeighbourWars(*game, 10);
  CGameState& world = CCurrentGameState::AccessInstance();
  std::vector<double> foreign, access, spies;
  int proposals = 0;
  int chosen = 0;
  for (auto _ : state)
    for (int day = 0; day < DAYS; ++day)
    {
      game->RunDays(1);
      for (int index = 1; index < world.GetMaxNumberOfCountries(); ++index)
      {
        CCountry* country = world.GetCountryAt(index);
        CQRVAI* opponent = country != nullptr ? country->GetAI() : nullptr;
        CAIKing* king = opponent != nullptr ? opponent->GetKing() : nullptr;
        CAIForeignMinister* minister = king != nullptr ? king->GetForeignMinister() : nullptr;
        CAISpyMinister* spy = king != nullptr ? king->GetSpyMinister() : nullptr;
        if (minister == nullptr || spy == nullptr || country->GetOwnedProvinces().IsEmpty())
          continue;
        CAIRandomScope scope(*opponent);
        CQRVAI::HoldOrders(true);
        double start = ThreadSeconds();
        minister->RebuildAccessNeeded();
        access.push_back(ThreadSeconds() - start);
        if (country->IsAtWar())
          minister->GetBestWarProposal();
        else
          minister->GetBestPeaceProposal();
        foreign.push_back(ThreadSeconds() - start);
        proposals += minister->GetBestProposal() != nullptr ? 1 : 0;
        minister->ClearBestProposal();
        CSpyAction* action = nullptr;
        CProvince* province = nullptr;
        float score = 0.0f;
        start = ThreadSeconds();
        spy->ChooseAction(action, province, score);
        spies.push_back(ThreadSeconds() - start);
        chosen += action != nullptr ? 1 : 0;
        CQRVAI::HoldOrders(false);
        CQRVAI::DiscardHeldOrders();
      }
    }
  auto slowest = [](std::vector<double> const& values) {
    return values.empty() ? 0.0 : *std::max_element(values.begin(), values.end());
  };
  std::printf("diplomacy: %zu evaluations, foreign minister %.3f ms mean, slowest %.3f ms (access needs %.3f ms mean, "
              "slowest %.3f ms; %d proposals); spy minister %.3f ms mean, slowest %.3f ms (%d chose) (target 2 each); %s\n",
              foreign.size(), Mean(foreign) * 1e3, slowest(foreign) * 1e3, Mean(access) * 1e3, slowest(access) * 1e3,
              proposals, Mean(spies) * 1e3,
              slowest(spies) * 1e3, chosen, game->Summary().c_str());
  game.reset();
  std::filesystem::remove_all(folder);
}

void BM_AreaChangeWithAlliedRebuild(benchmark::State& state)
{
  SWorld world;
  StartLargeWorld(world);
  if (!world.started || world.land.empty())
  {
    EndLargeWorld(world);
    state.SkipWithError("the large world did not start");
    return;
  }
  std::mt19937 generator(1);
  std::clock_t const begin = std::clock();
  for (auto _ : state)
    for (int change = 0; change < CHANGES; ++change)
      ChangeController(generator, world.land);
  double const cpu = static_cast<double>(std::clock() - begin) / CLOCKS_PER_SEC;
  state.SetItemsProcessed(state.iterations() * CHANGES);
  std::printf("area changes: %d a run over %zu land provinces, %.1f us CPU a change (target 100); %zu areas, %d "
              "allied areas; %s\n",
              CHANGES, world.land.size(), cpu * 1e6 / static_cast<double>(state.iterations() * CHANGES),
              COwnerArea::GetAllAreas().size(), CAlliedArea::GetNumberOfAlliedAreas(), world.game->Summary().c_str());
  EndLargeWorld(world);
}

// A decade: ten years of the armed world with every country an opponent, each day split as in
// BM_ArmedWorldDay into its tick (the combat manager's part of it apart) and its opponents'
// steps, one opponent at a time (the same game as all at once). Targets: the decade under 15 s,
// a day with the opponents under 2 ms on average, the combat manager under 0.5 ms a day.
void BM_Decade(benchmark::State& state)
{
  constexpr int DAYS = 10 * 365;
  std::filesystem::path folder;
  auto game = StartArmedWorld("ai_bench_decade", folder);
  if (game == nullptr)
  {
    state.SkipWithError("the armed world did not start");
    return;
  }
  CGameState& world = CCurrentGameState::AccessInstance();
  CGameState::SetAIStepsPerFrame(1);
  SDaySplit days;
  auto const begin = std::chrono::steady_clock::now();
  for (auto _ : state)
    for (int day = 0; day < DAYS; ++day)
      days.Run(*game);
  double const decade = Seconds(begin);
  CGameState::SetAIStepsPerFrame(0);
  int units = 0, regiments = 0;
  for (int index = 1; index < world.GetMaxNumberOfCountries(); ++index)
    if (CCountry* country = world.GetCountryAt(index))
      for (CUnit const* unit : *country->GetUnits())
      {
        ++units;
        if (unit->IsArmy())
          regiments += unit->GetSubUnits().GetSize();
      }
  std::vector<double> const& ticks = days.ticks;
  std::printf("decade: %d days in %.1f s (target 15), %.0f days/s; tick %.3f ms mean %.3f ms p99, of it the combat "
              "manager %.3f ms mean %.3f ms p99 (target 0.5), opponents %.3f ms mean %.3f ms p99, day %.3f ms mean "
              "(target 2); slowest opponent step %.3f ms; %d units, %d regiments; %s; %s\n",
              static_cast<int>(ticks.size()), decade, static_cast<double>(ticks.size()) / decade, Mean(ticks) * 1e3,
              Percentile99(ticks) * 1e3, Mean(days.combat) * 1e3, Percentile99(days.combat) * 1e3,
              Mean(days.opponents) * 1e3, Percentile99(days.opponents) * 1e3,
              (Mean(ticks) + Mean(days.opponents)) * 1e3, days.slowest * 1e3, units, regiments,
              COpponentStats::Line().c_str(), game->Summary().c_str());
  game.reset();
  std::filesystem::remove_all(folder);
}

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

// The bytes of every "battle = { ... }" block of a saved game's text, braces counted.
long SavedBattleBytes(std::string const& text, long& blocks)
{
  long bytes = 0;
  blocks = 0;
  for (size_t at = text.find("battle"); at != std::string::npos; at = text.find("battle", at + 1))
  {
    if (at > 0 && (std::isalnum(static_cast<unsigned char>(text[at - 1])) != 0 || text[at - 1] == '_'))
      continue;
    size_t open = text.find_first_not_of(" \t", at + 6);
    if (open == std::string::npos || text[open] != '=')
      continue;
    open = text.find_first_not_of(" \t\r\n", open + 1);
    if (open == std::string::npos || text[open] != '{')
      continue;
    int depth = 0;
    size_t end = open;
    for (; end < text.size(); ++end)
      if (text[end] == '{')
        ++depth;
      else if (text[end] == '}' && --depth == 0)
        break;
    bytes += static_cast<long>(end + 1 - at);
    ++blocks;
    at = end;
  }
  return bytes;
}

struct SCenturyPoint
{
  long rssKilobytes = 0;
  long peakKilobytes = 0;
  long saveBytes = 0;
  long records = 0;
  long memoryBytes = 0;
  long savedBytes = 0;
};

// The peak resident memory starts again from what is resident now.
void ResetPeak()
{
  std::ofstream("/proc/self/clear_refs") << "5";
}

// The memory is read before the save, whose text in memory would count as the game's; the
// peak then starts again, so that each checkpoint's peak is that of the years since the last.
SCenturyPoint CenturyPoint(CHeadlessGame& game, int year, std::filesystem::path const& save)
{
  SCenturyPoint point;
  std::error_code error;
  point.rssKilobytes = StatusKilobytes("VmRSS");
  point.peakKilobytes = StatusKilobytes("VmHWM");
  if (game.Save(save.string()))
  {
    std::ifstream in(save, std::ios::binary);
    std::string const text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    point.saveBytes = static_cast<long>(text.size());
    long blocks = 0;
    point.savedBytes = SavedBattleBytes(text, blocks);
  }
  std::filesystem::remove(save, error);
  ResetPeak();
  CGameState& world = CCurrentGameState::AccessInstance();
  // A record (its name inside when short), the history change that owns it, the war's
  // pointer to it, and a longer name's heap block rounded up to 16 bytes as the allocator
  // gives it, with the allocator's 16 bytes of each block.
  constexpr long BLOCK = 16;
  auto block = [](long bytes) { return (bytes + BLOCK - 1) / BLOCK * BLOCK + BLOCK; };
  long const each = block(sizeof(CBattleResult)) + block(sizeof(CBattleResultChange)) + static_cast<long>(sizeof(CBattleResult*));
  for (CList<CWar*> const* wars : {&world.GetCurrentWars(), &world.GetPreviousWars()})
    for (CWar* war : *wars)
      for (CBattleResult const* result : war->GetBattleResults())
      {
        ++point.records;
        long const name = result->GetName().GetSize();
        point.memoryBytes += each + (name > 15 ? block(name + 1) : 0);
      }
  std::printf("century year %d: rss %ld kB, peak since the last %ld kB, save %ld bytes; battle records %ld, %ld bytes in memory, "
              "%ld bytes saved\n",
              year, point.rssKilobytes, point.peakKilobytes, point.saveBytes, point.records, point.memoryBytes,
              point.savedBytes);
  std::fflush(stdout);
  return point;
}

void BM_Century(benchmark::State& state)
{
  constexpr int YEARS = 100;
  std::filesystem::path folder;
  auto game = StartArmedWorld("ai_bench_century", folder);
  if (game == nullptr)
  {
    state.SkipWithError("the armed world did not start");
    return;
  }
  game->DropJournal();
  std::filesystem::path const save = folder / "century.qrv";
  SCenturyPoint middle, last;
  auto const begin = std::chrono::steady_clock::now();
  for (auto _ : state)
    for (int year = 1; year <= YEARS; ++year)
    {
      game->RunDays(365);
      if (year == 1 || year == YEARS / 2 || year == YEARS)
      {
        SCenturyPoint const point = CenturyPoint(*game, year, save);
        if (year == YEARS / 2)
          middle = point;
        last = point;
      }
    }
  double const growth =
      middle.peakKilobytes > 0 ? 100.0 * static_cast<double>(last.peakKilobytes - middle.peakKilobytes) / middle.peakKilobytes : 0;
  double const recordShare = last.savedBytes > 0 ? static_cast<double>(last.memoryBytes) / last.savedBytes : 0;
  state.counters["peak growth %"] = growth;
  state.counters["records memory/saved"] = recordShare;
  std::printf("century: %.0f s; peak %ld kB in years 2-%d, %ld kB in years %d-%d: %+.1f %% (target under 10); battle "
              "records %ld, memory %.2f x their saved size (target at most 1); %s; %s\n",
              Seconds(begin), middle.peakKilobytes, YEARS / 2, last.peakKilobytes, YEARS / 2 + 1, YEARS, growth, last.records,
              recordShare, COpponentStats::Line().c_str(), game->Summary().c_str());
  game.reset();
  std::filesystem::remove_all(folder);
}
} // namespace

BENCHMARK(BM_ArmedWorldDay)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_DayAtWar)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_SlowestFrontPlan)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_SlowestFleetTicks)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_SlowestGarrisonDeployment)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_MinisterChoices)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_SlowestDiplomacy)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_AreaChangeWithAlliedRebuild)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_Decade)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_Century)->Unit(benchmark::kSecond)->Iterations(1);

int main(int argc, char** argv)
{
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
