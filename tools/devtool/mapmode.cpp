// devtool mapmode political|frontend|diplomatic|religion|trade|empire [data folder] [--player TAG]:
// starts the game of a data folder with no window (history up to the start date) and prints
// the two map colours (fill, stripes; 0xAARRGGBB) the map mode gives every province, as the
// player sees them. Without a player every province counts as discovered.
#include <cstdio>
#include <string>
#include <vector>

#include "game/country/countrydatabase.h"
#include "game/map/mapcolours.h"
#include "game/map/province.h"
#include "game/state/gamestate.h"
#include "tools/devtool/devcommand.h"
#include "tools/headless/headlessgame.h"

namespace
{
int Usage()
{
  std::fprintf(stderr,
               "usage: devtool mapmode political|frontend|diplomatic|religion|trade|empire [data folder] "
               "[--player TAG]\n");
  return 2;
}

int Run(std::vector<std::string> const& arguments)
{
  EMapColourRule rule = EMapColourRule::POLITICAL;
  if (arguments.empty() || !MapColourRuleByName(arguments[0].c_str(), rule))
    return Usage();
  SHeadlessOptions options;
  options.dataFolder = DevDefaultDataFolder();
  std::string player;
  for (std::size_t i = 1; i < arguments.size(); ++i)
  {
    if (arguments[i] == "--player" && i + 1 < arguments.size())
      player = arguments[++i];
    else if (arguments[i].rfind("--", 0) == 0)
      return Usage();
    else
      options.dataFolder = arguments[i];
  }
  CHeadlessGame game(options);
  if (!game.Start())
  {
    std::fprintf(stderr, "devtool mapmode: %s\n", game.Error().c_str());
    return 1;
  }
  CCurrentGameState& state = CCurrentGameState::AccessInstance();
  CCountryTag tag;
  if (!player.empty())
  {
    tag = CCountryDataBase::AccessInstance()->GetTag(player.c_str());
    if (!tag.IsCountry())
    {
      std::fprintf(stderr, "devtool mapmode: no country %s\n", player.c_str());
      return 1;
    }
    state.SetPlayer(tag);
  }
  bool const terraIncognita = CProvince::s_bTI;
  if (player.empty())
    CProvince::s_bTI = false;
  std::printf("date %s player %s\n", state.GetDate().GetQrvString().GetCharPtr(), player.empty() ? "none" : player.c_str());
  for (int id = 1; id < state.GetMaxNumberOfProvinces(); ++id)
    if (CProvince const* province = state.GetProvince(id))
    {
      SMapColours const colours = ProvinceMapColours(rule, *province, tag, tag);
      std::printf("province %d owner %s primary 0x%08X secondary 0x%08X\n", id, province->GetOwner().GetTag(),
                  colours.primary, colours.secondary);
    }
  CProvince::s_bTI = terraIncognita;
  return 0;
}

DevCommand s_MapMode("mapmode", "start a data folder's game and print every province's two map-mode colours", &Run);
}  // namespace
