// devtool march [data folder] [--load SAVE] --unit ID --to P [--days N]: starts the game of a
// data folder (or a saved game) with no window, finds the unit's route to province P as the
// move order will, hands it over, and plays N days (default 30) at the fastest speed. Each day
// prints where the unit stands, its progress on the leg, the leg's cost and the estimated
// arrival, the fleet it is aboard, its strength (attrition) and the day's draws of the
// synchronised generator.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/foundation/system.h"
#include "game/country/country.h"
#include "game/map/path.h"
#include "game/map/pathfind.h"
#include "game/map/province.h"
#include "game/military/unit.h"
#include "game/state/gamestate.h"
#include "tools/devtool/devcommand.h"
#include "tools/devtool/devrun.h"
#include "tools/headless/headlessgame.h"

namespace
{
// Returns 2 so that a caller can return the call itself; failures after the arguments were
// accepted return 1 instead.
int Usage()
{
  std::fprintf(stderr, "usage: devtool march [data folder] [--load SAVE] --unit ID --to P [--days N]\n");
  return 2;
}

// Accepts one to nine digits and no sign. The largest value, 999999999, fits a 32-bit int, so the
// atoi calls that follow this check cannot overflow.
bool IsNumber(std::string const& text)
{
  return !text.empty() && text.size() < 10 && text.find_first_not_of("0123456789") == std::string::npos;
}

// The raw value counts thousandths: 1500 becomes 1.5.
double Value(CFixedPoint value)
{
  return value.GetRaw() / 1000.0;
}

std::string Place(CProvince const* province)
{
  return province == nullptr ? std::string("nowhere")
                             : std::to_string(province->GetID()) + " " + province->GetName().GetStdString();
}

// Builds one output line from several pieces. The caller supplies the number of draws, because it
// has to be measured around the day's run.
void PrintDay(CUnit const& unit, int day, int draws)
{
  std::printf("day %d %s: in %s", day, CCurrentGameState::AccessInstance().GetDate().GetQrvString().GetCharPtr(),
              Place(unit.GetLocation()).c_str());
  // The next province, leg cost and arrival are asked for only while the unit is moving.
  if (unit.IsMoving())
    std::printf(", next %s, progress %.3f of %.3f (%d%%), arrives %s", Place(unit.GetNextTarget()).c_str(),
                Value(unit.GetMovementProgress()), Value(unit.GetNextTargetCost()), unit.GetLegPercentage(),
                unit.GetEstimatedArrival().GetQrvString().GetCharPtr());
  else
    std::printf(", standing");
  if (CArmy const* army = unit.GetArmy(); army != nullptr && army->IsLoaded())
    std::printf(", aboard fleet %u", army->GetLoadedOn()->GetID().GetNumber());
  // A unit without a location gets a supply of 0, as the limit is read from the province it stands
  // in.
  CProvince const* location = unit.GetLocation();
  std::printf(", strength %.3f, morale %.3f, supply %.3f, attrition %.3f, draws %d\n", Value(unit.GetTotalStrength()),
              Value(unit.GetAverageMorale()),
              location != nullptr ? Value(location->GetSupplyLimit(unit.GetCountry())) : 0.0,
              Value(unit.GetAttritionLevel()), draws);
}

int Run(std::vector<std::string> const& arguments)
{
  SHeadlessOptions options;
  options.dataFolder = DevDefaultDataFolder();
  int days = 30;
  // The value -1 marks an option that was not given; IsNumber lets no negative number through, so
  // the two cannot be confused.
  int unitNumber = -1;
  int target = -1;
  for (std::size_t i = 0; i < arguments.size(); ++i)
  {
    // The folder is accepted only as the first argument. An option whose value is missing or not a
    // number matches no branch and ends in the usage text, for example "--days x".
    std::string const& argument = arguments[i];
    bool const hasValue = i + 1 < arguments.size();
    if (argument == "--load" && hasValue)
      options.load = arguments[++i];
    else if (argument == "--days" && hasValue && IsNumber(arguments[i + 1]))
      days = std::atoi(arguments[++i].c_str());
    else if (argument == "--unit" && hasValue && IsNumber(arguments[i + 1]))
      unitNumber = std::atoi(arguments[++i].c_str());
    else if (argument == "--to" && hasValue && IsNumber(arguments[i + 1]))
      target = std::atoi(arguments[++i].c_str());
    else if (i == 0 && argument.rfind("--", 0) != 0)
      options.dataFolder = argument;
    else
      return Usage();
  }
  if (unitNumber < 0 || target < 0)
    return Usage();
  CHeadlessGame game(options);
  if (!game.Start())
  {
    std::fprintf(stderr, "devtool march: %s\n", game.Error().c_str());
    return 1;
  }
  CGameState const& state = CCurrentGameState::AccessInstance();
  CUnit* unit = DevFindUnit(static_cast<unsigned>(unitNumber));
  if (unit == nullptr)
  {
    std::fprintf(stderr, "devtool march: no unit %d\n", unitNumber);
    return 1;
  }
  // The upper bound is known only once the game has started. A target of 0 passes the earlier
  // usage check and is turned down here.
  if (target <= 0 || target >= state.GetMaxNumberOfProvinces())
  {
    std::fprintf(stderr, "devtool march: no province %d\n", target);
    return 1;
  }
  // The id is copied because the unit pointer may not outlive a day; after each day the unit is
  // looked up again by this number.
  CID const id = unit->GetID();
  std::printf("%s %u \"%s\" of %s, speed %.3f, from %s\n", unit->IsArmy() ? "army" : "navy", id.GetNumber(),
              unit->GetName().GetCharPtr(), unit->GetCountry().GetTag(), Value(unit->GetMovementSpeed()),
              Place(unit->GetLocation()).c_str());
  CPathFind finder;
  CPath path;
  // Finding no route counts as an answer and not as a failure, so the exit status is 0.
  if (!finder.Find(unit, unit->GetLocation(), state.GetProvince(target), &path))
  {
    std::printf("no route to %s\n", Place(state.GetProvince(target)).c_str());
    return 0;
  }
  std::printf("route:");
  for (int province : path)
    std::printf(" %d", province);
  std::printf(" (estimated %d)\n", unit->GetEstimatedMovementTime(unit->GetLocation(), state.GetProvince(target)));
  // The path goes straight to the unit before the first day runs, so day 1 already includes
  // marching.
  unit->AddMovement(path, true);
  // Day 0 shows the state before any time passes, and with "--days 0" it is the only day line.
  PrintDay(*unit, 0, 0);
  for (int day = 1; day <= days; ++day)
  {
    // The counter keeps running across days, so the day's draws are a difference: 500 before and
    // 537 after print 37.
    int const before = CSystem::_nRandomCount;
    game.RunDays(1);
    // The unit may have been disbanded or lost.
    unit = DevFindUnit(id.GetNumber());
    // Leaving the loop instead of returning still prints the game's summary.
    if (unit == nullptr)
    {
      std::printf("day %d: the unit is gone\n", day);
      break;
    }
    PrintDay(*unit, day, CSystem::_nRandomCount - before);
  }
  std::printf("%s\n", game.Summary().c_str());
  return 0;
}

DevCommand s_March("march", "start a game, hand a unit a route and print its march day by day", &Run);
} // namespace
