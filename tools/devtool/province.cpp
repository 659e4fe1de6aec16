// devtool province [data folder] [--start D] [--days N] ID...: starts the game of a data folder
// with no window (history up to the start date, then N days played at the fastest speed) and
// prints, for each province id, its owner and controller, continent and port, the countries
// that have discovered it, and the player's terra incognita and fog of war over it.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "game/country/country.h"
#include "game/map/port.h"
#include "game/map/province.h"
#include "game/map/provincetemplate.h"
#include "game/rules/continent.h"
#include "game/state/gamestate.h"
#include "tools/devtool/devcommand.h"
#include "tools/headless/headlessgame.h"

namespace
{
int Usage()
{
  std::fprintf(stderr, "usage: devtool province [data folder] [--start Y.M.D] [--days N] ID...\n");
  return 2;
}

bool IsNumber(std::string const& text)
{
  return !text.empty() && text.find_first_not_of("0123456789") == std::string::npos;
}

void Print(CProvince const& province)
{
  CContinent const* continent = province.GetContinent();
  CPort const* port = province.GetPort();
  std::printf("%d %s: owner %s controller %s continent %s port %d\n", province.GetID(), province.GetName().GetCharPtr(),
              province.GetOwner().GetTag(), province.GetController().GetTag(),
              continent != nullptr ? continent->GetTag().GetCharPtr() : "none", port != nullptr ? port->GetSeaZone() : 0);
  std::string known;
  CGameState const& state = CCurrentGameState::AccessInstance();
  for (int index = 1; index < state.GetMaxNumberOfCountries(); ++index)
    if (CCountry const* country = state.GetCountryAt(index); country != nullptr && province.IsDiscoveredBy(country->GetTag()))
      known += std::string(" ") + country->GetTag().GetTag();
  std::printf("  discovered by:%s\n", known.empty() ? " nobody" : known.c_str());
  CProvinceTemplate const* shape = province.GetTemplate();
  std::printf("  terra incognita %s fog %s\n", shape != nullptr && shape->IsTerraIncognita() ? "yes" : "no",
              province.HasFOW() ? "yes" : "no");
}

int Run(std::vector<std::string> const& arguments)
{
  SHeadlessOptions options;
  options.dataFolder = DevDefaultDataFolder();
  int days = 0;
  std::vector<int> ids;
  for (std::size_t i = 0; i < arguments.size(); ++i)
  {
    std::string const& argument = arguments[i];
    if (argument == "--start" && i + 1 < arguments.size())
      options.startDate = arguments[++i];
    else if (argument == "--days" && i + 1 < arguments.size() && IsNumber(arguments[i + 1]))
      days = std::atoi(arguments[++i].c_str());
    else if (IsNumber(argument))
      ids.push_back(std::atoi(argument.c_str()));
    else if (i == 0 && argument.rfind("--", 0) != 0)
      options.dataFolder = argument;
    else
      return Usage();
  }
  if (ids.empty())
    return Usage();
  CHeadlessGame game(options);
  if (!game.Start())
  {
    std::fprintf(stderr, "devtool province: %s\n", game.Error().c_str());
    return 1;
  }
  game.RunDays(days);
  std::printf("date %s\n", CCurrentGameState::AccessInstance().GetDate().GetQrvString().GetCharPtr());
  CGameState const& state = CCurrentGameState::AccessInstance();
  for (int id : ids)
  {
    if (id <= 0 || id >= state.GetMaxNumberOfProvinces())
    {
      std::fprintf(stderr, "devtool province: no province %d\n", id);
      return 1;
    }
    Print(*state.GetProvince(id));
  }
  return 0;
}

DevCommand s_Province("province", "start a data folder's game and print provinces: owner, continent, port, discoveries",
                      &Run);
} // namespace
