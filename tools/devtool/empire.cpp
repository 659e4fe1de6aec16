// devtool empire [data folder]: starts the game of a data folder with no window and prints the
// empire of princes: its member provinces, the princes (countries whose capital is a member),
// the emperor, each elector with the country it prefers, the votes and the favourite.
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "game/country/country.h"
#include "game/country/empire.h"
#include "game/map/province.h"
#include "game/state/gamestate.h"
#include "tools/devtool/devcommand.h"
#include "tools/headless/headlessgame.h"

namespace
{
int Usage()
{
  std::fprintf(stderr, "usage: devtool empire [data folder]\n");
  return 2;
}

void PrintEmpire()
{
  CCurrentGameState& state = CCurrentGameState::AccessInstance();
  CEmpire& empire = state.GetEmpire();
  std::printf("members:");
  for (int id = 0; id < state.GetMaxNumberOfProvinces(); ++id)
    if (empire.IsMember(id))
      std::printf(" %d", id);
  std::printf("\nprinces %d:", empire.GetNumberOfPrinces());
  for (int index = 1; index < state.GetMaxNumberOfCountries(); ++index)
  {
    CCountry* country = state.GetCountryAt(index);
    if (country != nullptr && !country->GetOwnedProvinces().IsEmpty() && empire.IsMember(country->GetCapital()))
      std::printf(" %s", country->GetTag().GetTag());
  }
  std::printf("\nemperor %s\n", empire.GetEmperor().GetTag());
  // The votes as the count gives them: 0.5 to the reigning emperor, 100 per landed elector.
  std::map<std::string, float> votes;
  if (empire.GetEmperor().IsCountry())
    votes[empire.GetEmperor().GetTag()] += 0.5f;
  for (CCountryTag const& tag : empire.GetElectors())
  {
    CCountry* elector = state.GetCountry(tag);
    if (elector == nullptr)
      continue;
    bool const landed = !elector->GetOwnedProvinces().IsEmpty();
    elector->DeterminePreferredForEmperor();
    std::printf("elector %s prefers %s%s\n", tag.GetTag(), elector->GetPreferredForEmperor().GetTag(),
                landed ? "" : " (no land: no vote)");
    if (landed)
      votes[elector->GetPreferredForEmperor().GetTag()] += 100.0f;
  }
  for (auto const& [tag, score] : votes)
    std::printf("score %s %.1f\n", tag.c_str(), static_cast<double>(score));
  std::printf("favourite %s\n", empire.GetCurrentFavorite().GetTag());
}

int Run(std::vector<std::string> const& arguments)
{
  SHeadlessOptions options;
  options.dataFolder = DevDefaultDataFolder();
  if (arguments.size() > 1 || (arguments.size() == 1 && arguments[0].rfind("--", 0) == 0))
    return Usage();
  if (arguments.size() == 1)
    options.dataFolder = arguments[0];
  CHeadlessGame game(options);
  if (!game.Start())
  {
    std::fprintf(stderr, "devtool empire: %s\n", game.Error().c_str());
    return 1;
  }
  std::printf("date %s\n", CCurrentGameState::AccessInstance().GetDate().GetQrvString().GetCharPtr());
  PrintEmpire();
  return 0;
}

DevCommand s_Empire("empire", "start a data folder's game and print the empire: members, princes, electors, the favourite",
                    &Run);
} // namespace
