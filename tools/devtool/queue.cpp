// devtool queue [data folder] [--days N] [--script F] [--load F]: starts the game of a data folder
// with no window (or a saved game), posts the script's commands, plays N days at the fastest
// speed and prints each province's constructions (kind, what, country, start and finish dates,
// progress), then the mercenary pool's offers per technology group.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "game/country/construction.h"
#include "game/country/mercenarypool.h"
#include "game/map/province.h"
#include "game/rules/technology.h"
#include "game/state/gamestate.h"
#include "tools/devtool/devcommand.h"
#include "tools/headless/headlessgame.h"

namespace
{
int Usage()
{
  std::fprintf(stderr, "usage: devtool queue [data folder] [--days N] [--script FILE] [--load FILE]\n");
  return 2;
}

bool IsNumber(std::string const& text)
{
  return !text.empty() && text.find_first_not_of("0123456789") == std::string::npos;
}

void PrintOffers()
{
  CMercenaryGenerator const* pool = CMercenaryGenerator::AccessInstance();
  CTechnologyDataBase const* technology = CTechnologyDataBase::AccessInstance();
  for (int index = 1; index < technology->GetNumberOfGroups(); ++index)
  {
    CTechnologyGroup const* group = technology->GetGroup(index);
    std::printf("offers %s %d", group->GetKey().GetCharPtr(), pool->GetNoAvailableSubunit(group));
    if (CProvince const* first = pool->GetProvince(group))
      std::printf(" first %d %s", first->GetID(), first->GetName().GetCharPtr());
    std::printf("\n");
  }
}

int Run(std::vector<std::string> const& arguments)
{
  SHeadlessOptions options;
  options.dataFolder = DevDefaultDataFolder();
  int days = 0;
  for (std::size_t i = 0; i < arguments.size(); ++i)
  {
    std::string const& argument = arguments[i];
    if (argument == "--days" && i + 1 < arguments.size() && IsNumber(arguments[i + 1]))
      days = std::atoi(arguments[++i].c_str());
    else if (argument == "--script" && i + 1 < arguments.size())
      options.script = arguments[++i];
    else if (argument == "--load" && i + 1 < arguments.size())
      options.load = arguments[++i];
    else if (i == 0 && argument.rfind("--", 0) != 0)
      options.dataFolder = argument;
    else
      return Usage();
  }
  CHeadlessGame game(options);
  if (!game.Start())
  {
    std::fprintf(stderr, "devtool queue: %s\n", game.Error().c_str());
    return 1;
  }
  game.RunDays(days);
  CGameState const& state = CCurrentGameState::AccessInstance();
  std::printf("date %s\n", state.GetDate().GetQrvString().GetCharPtr());
  for (int id = 1; id < state.GetMaxNumberOfProvinces(); ++id)
  {
    CProvince const* province = state.GetProvince(id);
    if (province == nullptr || province->GetConstructions().IsEmpty())
      continue;
    std::printf("%d %s:\n", id, province->GetName().GetCharPtr());
    for (CConstruction const* construction : province->GetConstructions())
      std::printf("  %s\n", DescribeConstruction(*construction).GetCharPtr());
  }
  PrintOffers();
  return 0;
}

DevCommand s_Queue("queue", "start a data folder's game and print the construction queues and the mercenary offers",
                   &Run);
} // namespace
