// devtool colonise TAG [data folder]: starts the game of a data folder with no window and
// prints, for every province, what a colonist and a missionary of the country would meet:
// whether it is a destination, the chance, cost, time, effective distance from the capital and
// the reason the screens would show.
#include <cstdio>
#include <string>
#include <vector>

#include "game/country/country.h"
#include "game/country/countrydatabase.h"
#include "game/map/province.h"
#include "game/state/gamestate.h"
#include "tools/devtool/devcommand.h"
#include "tools/headless/headlessgame.h"

namespace
{
int Usage()
{
  std::fprintf(stderr, "usage: devtool colonise TAG [data folder]\n");
  return 2;
}

// Prints two lines with the same fields in the same order, one per kind of envoy, so that they can
// be compared or filtered by their first word. The figures are printed for provinces that are no
// destination too, which lets the reason be read beside them.
void PrintProvince(CCountry const& country, CProvince const& province)
{
  // Kept in a string of its own because both lines show it. The other texts are temporaries, which
  // live until the end of their printf call, so their character pointers are valid just there.
  std::string const distance = CString(country.GetEffectiveDistanceFromCapital(&province), 1).GetStdString();
  std::printf("colonist %d %s destination %s chance %s cost %s time %d distance %s reason \"%s\"\n", province.GetID(),
              province.GetName().GetCharPtr(), country.IsPotentialColonistDestination(&province) ? "yes" : "no",
              CString(country.GetColonistChance(&province), 2).GetCharPtr(),
              CString(country.GetColonistCost(&province), 1).GetCharPtr(), country.GetColonistTime(&province),
              distance.c_str(), country.GetNoColonistReason(&province).GetCharPtr());
  std::printf("missionary %d %s destination %s chance %s cost %s time %d distance %s reason \"%s\"\n", province.GetID(),
              province.GetName().GetCharPtr(), country.IsPotentialMissionaryDestination(&province) ? "yes" : "no",
              CString(country.GetMissionaryChance(&province), 2).GetCharPtr(),
              CString(country.GetMissionaryCost(&province), 1).GetCharPtr(), country.GetMissionaryTime(&province),
              distance.c_str(), country.GetNoMissionaryChance(&province).GetCharPtr());
}

int Run(std::vector<std::string> const& arguments)
{
  // Takes one or two arguments, the first of which must not look like an option.
  if (arguments.empty() || arguments.size() > 2 || arguments[0].rfind("--", 0) == 0)
    return Usage();
  SHeadlessOptions options;
  options.dataFolder = arguments.size() == 2 ? arguments[1] : DevDefaultDataFolder();
  CHeadlessGame game(options);
  if (!game.Start())
  {
    std::fprintf(stderr, "devtool colonise: %s\n", game.Error().c_str());
    return 1;
  }
  CCurrentGameState& state = CCurrentGameState::AccessInstance();
  // The tag is looked up after Start() has succeeded, as the country comes from the running game.
  CCountryTag const tag = CCountryDataBase::AccessInstance()->GetTag(arguments[0].c_str());
  // A tag the database does not know and a known tag without a country in this game both end as
  // null, and so in the same message below.
  CCountry const* country = tag.IsCountry() ? state.GetCountry(tag) : nullptr;
  if (country == nullptr)
  {
    std::fprintf(stderr, "devtool colonise: no country %s\n", arguments[0].c_str());
    return 1;
  }
  // The values that belong to the country and not to a province are printed once, ahead of the
  // list.
  std::printf("date %s country %s capital %d treasury %s colonists %s missionaries %s range %s\n",
              state.GetDate().GetQrvString().GetCharPtr(), tag.GetTag(), country->GetCapital(),
              CString(country->GetTreasury(), 1).GetCharPtr(),
              CString(country->GetAmountOfEnvoys(ENVOY_COLONIST), 2).GetCharPtr(),
              CString(country->GetAmountOfEnvoys(ENVOY_MISSIONARY), 2).GetCharPtr(),
              CString(country->GetColonialRange(), 1).GetCharPtr());
  // Ids start at 1 and the maximum is exclusive; ids without a province are skipped. With a
  // maximum of 5 and no province 3, provinces 1, 2 and 4 are printed, which makes six lines.
  for (int id = 1; id < state.GetMaxNumberOfProvinces(); ++id)
    if (CProvince const* province = state.GetProvince(id))
      PrintProvince(*country, *province);
  return 0;
}

// Nothing else here calls Run; the command reaches it through the pointer handed over in this
// object.
DevCommand s_Colonise("colonise",
                      "start a data folder's game and print each province's colonist and missionary chance, cost, "
                      "time, distance and reason for one country",
                      &Run);
} // namespace
