// devtool siege [data folder] --load SAVE --province P [--days N] [--player TAG]
// [--idle-opponents]: loads a saved
// game with no window and plays it day by day, printing the siege of province P after each day:
// the day counter and total days, whether the day rolled, the status of the roll, the garrison,
// the defenders' morale, the breaches, the siege result, the assault and its dice, and the
// assault odds; then how it ended and the messages the player (TAG) received.
// --idle-opponents keeps the computer countries to answering requests.
// devtool siege [data folder] --sample SAVE: writes the sample save of sieges, staged during
// the Border War.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "game/country/countrydatabase.h"
#include "game/map/province.h"
#include "game/military/combatant.h"
#include "game/military/combatmanager.h"
#include "game/military/siegecombat.h"
#include "game/state/gamestate.h"
#include "tools/devtool/devcommand.h"
#include "tools/devtool/opponentwatch.h"
#include "tools/headless/headlessgame.h"
#include "tools/headless/samplesiege.h"

namespace
{
int Usage()
{
  std::fprintf(stderr, "usage: devtool siege [data folder] --load SAVE --province P [--days N] [--player TAG]"
                       " [--idle-opponents]\n"
                       "       devtool siege [data folder] --sample SAVE\n");
  return 2;
}

void PrintSiege(CSiegeCombat const& siege, bool rolled)
{
  CCombatant const& besiegers = *siege.GetAttacker();
  std::string countries;
  for (CCountryTag const& tag : besiegers.GetParticipatingCountries())
    countries += std::string(" ") + tag.GetTag();
  std::printf("%s siege of %d by%s: day %d total %d%s status \"%s\" garrison %d morale %s breach %d result %d",
              CCurrentGameState::AccessInstance().GetDate().GetQrvString().GetCharPtr(), siege.GetLocation()->GetID(),
              countries.c_str(), siege.GetDay(), siege.GetTotalDays(), rolled ? " rolled" : "",
              siege.GetSiegeStatus().GetCharPtr(), siege.GetGarrison(), siege.GetDefenderMorale().ToText().GetCharPtr(),
              siege.GetBreach(), siege.GetSiegeResult());
  if (siege.IsAssault())
    std::printf(" assault dice %d %d", besiegers.GetDiceRoll(), siege.GetDefender()->GetDiceRoll());
  std::printf(" odds %s strength %s losses %s\n", siege.GetAssaultOdds().ToText().GetCharPtr(),
              besiegers.GetUnits().GetTotalStrength().ToText().GetCharPtr(), besiegers.GetLosses().ToText().GetCharPtr());
}

int MakeSample(CHeadlessGame& game, std::string const& path)
{
  std::string error;
  if (!StageSampleSiege(game, error))
  {
    std::fprintf(stderr, "devtool siege: %s\n", error.c_str());
    return 1;
  }
  for (std::shared_ptr<CCombat> const& combat : CCurrentGameState::AccessInstance().GetCombatManager().GetCombats())
    if (auto const* siege = dynamic_cast<CSiegeCombat const*>(combat.get()))
      PrintSiege(*siege, false);
    else
      std::printf("%s in %d\n", combat->GetCombatType() == COMBAT_NAVAL ? "naval battle" : "land battle",
                  combat->GetLocation()->GetID());
  if (!game.Save(path))
  {
    std::fprintf(stderr, "devtool siege: cannot write %s\n", path.c_str());
    return 1;
  }
  std::printf("saved %s\n", path.c_str());
  return 0;
}

int Run(std::vector<std::string> const& arguments)
{
  SHeadlessOptions options;
  options.dataFolder = DevDefaultDataFolder();
  int days = 1;
  int province = 0;
  std::string sample;
  std::string player;
  for (std::size_t i = 0; i < arguments.size(); ++i)
  {
    std::string const& argument = arguments[i];
    if (argument == "--load" && i + 1 < arguments.size())
      options.load = std::filesystem::absolute(arguments[++i]).string();
    else if (argument == "--sample" && i + 1 < arguments.size())
      sample = std::filesystem::absolute(arguments[++i]).string();  // the game works in its data folder
    else if (argument == "--province" && i + 1 < arguments.size() && DevIsNumber(arguments[i + 1]))
      province = std::atoi(arguments[++i].c_str());
    else if (argument == "--days" && i + 1 < arguments.size() && DevIsNumber(arguments[i + 1]))
      days = std::atoi(arguments[++i].c_str());
    else if (argument == "--player" && i + 1 < arguments.size())
      player = arguments[++i];
    else if (argument == "--idle-opponents")
      options.idleOpponents = true;
    else if (i == 0 && argument.rfind("--", 0) != 0)
      options.dataFolder = argument;
    else
      return Usage();
  }
  if (sample.empty() == (options.load.empty() || province == 0))
    return Usage();
  if (!sample.empty())
    options.startDate = SAMPLE_SIEGE_START;
  CHeadlessGame game(options);
  if (!DevStartGame(game, "siege"))
    return 1;
  if (!sample.empty())
    return MakeSample(game, sample);
  CGameState& state = CCurrentGameState::AccessInstance();
  if (!player.empty())
  {
    CCountryTag const tag = CCountryDataBase::AccessInstance()->GetTag(CString(player.c_str()));
    if (!tag.IsCountry())
    {
      std::fprintf(stderr, "devtool siege: no country %s\n", player.c_str());
      return 1;
    }
    // The messages of a siege go to the local player.
    state.SetPlayer(tag);
  }
  if (province <= 0 || province >= state.GetMaxNumberOfProvinces() || state.GetProvince(province) == nullptr)
  {
    std::fprintf(stderr, "devtool siege: no province %d\n", province);
    return 1;
  }
  CProvince const& location = *state.GetProvince(province);
  std::shared_ptr<CCombat> const combat = location.GetSiege();
  auto const* siege = dynamic_cast<CSiegeCombat const*>(combat.get());
  if (siege == nullptr)
  {
    std::printf("no siege in %d %s\n", province, location.GetName().GetCharPtr());
    return 0;
  }
  std::size_t const journal = game.Journal().size();
  PrintSiege(*siege, false);
  for (int day = 0; day < days; ++day)
  {
    // A day rolled when the count went round (or a roll moved the result).
    int const result = siege->GetSiegeResult();
    int const counter = siege->GetDay();
    game.RunDays(1);
    if (location.GetSiege() != combat)
    {
      // The day it fell: by a roll when the count went round, else by the storm.
      PrintSiege(*siege, !siege->IsAssault() && counter == CSiegeCombat::ROLL_DAYS - 1);
      std::printf("%s: the siege is over after %d days; %s controls %d; besiegers' losses %s\n",
                  state.GetDate().GetQrvString().GetCharPtr(), siege->GetTotalDays(), location.GetController().GetTag(),
                  province, siege->GetAttacker()->GetLosses().ToText().GetCharPtr());
      break;
    }
    bool const rolled = !siege->IsAssault() && counter == CSiegeCombat::ROLL_DAYS - 1 && siege->GetDay() == 0;
    PrintSiege(*siege, rolled || result != siege->GetSiegeResult());
  }
  for (std::size_t i = journal; i < game.Journal().size(); ++i)
    if (game.Journal()[i].rfind("message ", 0) == 0)
      std::printf("%s\n", game.Journal()[i].c_str());
  return 0;
}

DevCommand s_Siege("siege", "load a saved game and print a siege day by day: counter, roll, status, garrison, odds",
                   &Run);
} // namespace
