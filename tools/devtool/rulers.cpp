// devtool rulers TAG [data folder] [--days N] [--idle-opponents]: starts the game of a data
// folder with no window, plays N days at the fastest speed and prints one country's rulers: the
// previous ones in the order they left the throne, the reigning one with his accession date and
// today's death threshold (in 32768ths a day), and the active leaders with their type, skills
// and years. --idle-opponents keeps the computer countries to answering requests.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "game/country/country.h"
#include "game/country/countrydatabase.h"
#include "game/country/leader.h"
#include "game/country/monarch.h"
#include "game/state/gamestate.h"
#include "tools/devtool/devcommand.h"
#include "tools/devtool/opponentwatch.h"
#include "tools/headless/headlessgame.h"

namespace
{
int Usage()
{
  std::fprintf(stderr, "usage: devtool rulers TAG [data folder] [--days N] [--idle-opponents]\n");
  return 2;
}

void PrintRuler(char const* what, CMonarch const& ruler)
{
  std::printf("%s \"%s\" adm %d dip %d mil %d%s%s%s\n", what, ruler.GetName().GetCharPtr(),
              ruler.GetAdministrativeSkill(), ruler.GetDiplomaticSkill(), ruler.GetMilitarySkill(),
              ruler.IsFemale() ? " female" : "", ruler.IsRegent() ? " regent" : "",
              ruler.IsMilitaryLeader() ? " leads in person" : "");
}

void Print(CCountry& country)
{
  for (CMonarch const* ruler : country.GetPreviousMonarchs())
    PrintRuler("previous", *ruler);
  CMonarch const& ruler = *country.GetCurrentMonarch();
  PrintRuler("ruler", ruler);
  int const threshold = country.GetRulerDeathThreshold();
  std::printf("accession %s death threshold %d\n", country.GetAccessionDate().GetQrvString().GetCharPtr(), threshold);
  long long const today = CCountry::YearNumber(CCountry::GetToday());
  for (CLeader const* leader : country.GetActiveLeaders())
    std::printf("leader \"%s\" %s fire %d shock %d manuever %d siege %d years %lld\n", leader->GetName().GetCharPtr(),
                CLeader::GetTypeKeyword(leader->GetType()) != nullptr ? CLeader::GetTypeKeyword(leader->GetType()) : "?",
                leader->GetFire(), leader->GetShock(), leader->GetManuever(), leader->GetSiege(),
                today - CCountry::YearNumber(leader->GetActivation()));
}

int Run(std::vector<std::string> const& arguments)
{
  if (arguments.empty() || arguments[0].rfind("--", 0) == 0)
    return Usage();
  SHeadlessOptions options;
  options.dataFolder = DevDefaultDataFolder();
  std::string const letters = arguments[0];
  int days = 0;
  for (std::size_t i = 1; i < arguments.size(); ++i)
  {
    std::string const& argument = arguments[i];
    if (argument == "--days" && i + 1 < arguments.size() && DevIsNumber(arguments[i + 1]))
      days = std::atoi(arguments[++i].c_str());
    else if (argument == "--idle-opponents")
      options.idleOpponents = true;
    else if (i == 1 && argument.rfind("--", 0) != 0)
      options.dataFolder = argument;
    else
      return Usage();
  }
  CHeadlessGame game(options);
  if (!DevStartGame(game, "rulers"))
    return 1;
  game.RunDays(days);
  CCurrentGameState& state = CCurrentGameState::AccessInstance();
  CCountryTag const tag = CCountryDataBase::AccessInstance()->GetTag(CString(letters.c_str()));
  CCountry* country = tag.GetIndex() != 0 ? state.GetCountry(tag) : nullptr;
  if (country == nullptr)
  {
    std::fprintf(stderr, "devtool rulers: no country %s\n", letters.c_str());
    return 1;
  }
  std::printf("date %s\n", state.GetDate().GetQrvString().GetCharPtr());
  Print(*country);
  return 0;
}

DevCommand s_Rulers("rulers", "start a data folder's game, play N days and print a country's rulers and leaders", &Run);
} // namespace
