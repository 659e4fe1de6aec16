// devtool wars [--date Y.M.D | --load SAVE] [data folder]: starts the game of a data folder with
// no window on the date (the game's start date when none), or loads a saved game, and prints
// every current and previous war: its name, sides, battles and the score of each side's leader
// against the other with its text.
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "game/diplomacy/war.h"
#include "game/map/province.h"
#include "game/military/battleresult.h"
#include "game/state/gamestate.h"
#include "tools/devtool/devcommand.h"
#include "tools/headless/headlessgame.h"

namespace
{
// Starts a game without a window, from a date or a saved game, and prints the wars its state
// holds, the current ones before the previous ones. Run reads the arguments into the options, and
// only after a successful start does it take the game state and pass each war to PrintWar, which
// uses Side for the country lists and PrintScore for the scores. The exit code is 2 for bad
// arguments, 1 when the game does not start and 0 otherwise, even if there are no wars.
int Usage()
{
  std::fprintf(stderr, "usage: devtool wars [--date Y.M.D | --load SAVE] [data folder]\n");
  return 2;
}

// Joins the tags with single spaces, so AAA and BBB give "AAA BBB"; an empty side gives "-" to
// keep the printed line readable.
std::string Side(CCountryList const& side)
{
  std::string text;
  for (CCountryTag const& tag : side)
    text += std::string(text.empty() ? "" : " ") + tag.GetTag();
  return text.empty() ? "-" : text;
}

// The score text indented under its line.
void PrintScore(CWar const& war, CCountryTag const& a, CCountryTag const& b)
{
  std::printf("  score %s against %s: %d\n", a.GetTag(), b.GetTag(), war.GetWarScore(a, b));
  std::string const text = war.GetWarScoreDesc(a, b).GetStdString();
  std::string::size_type start = 0;
  // An empty text prints nothing, and a line end at the very end adds no blank line: for "a\nb\n"
  // start goes 0, 2, 4 and stops at the size.
  while (start < text.size())
  {
    std::string::size_type const end = text.find('\n', start);
    std::printf("    %s\n", text.substr(start, end == std::string::npos ? std::string::npos : end - start).c_str());
    if (end == std::string::npos)
      break;
    start = end + 1;
  }
}

void PrintWar(CWar const& war, char const* kind)
{
  // The strings made for this call live until printf returns, so their character pointers stay
  // valid.
  std::printf("%s war \"%s\": attackers %s, defenders %s, start %s, last action %s\n", kind,
              war.GetName().GetCharPtr(), Side(war.GetAttackers()).c_str(), Side(war.GetDefenders()).c_str(),
              war.GetStartDate().GetQrvString().GetCharPtr(), war.GetLastAction().GetQrvString().GetCharPtr());
  if (war.GetSuccessionTarget().IsCountry())
    std::printf("  succession of %s\n", war.GetSuccessionTarget().GetTag());
  for (int i = 0; i < war.GetBattleResults().GetSize(); ++i)
  {
    CBattleResult const& battle = *war.GetBattleResults()[i];
    // Won or lost is told from the attacker's side, and the attacker's losses come first: "losses
    // 300 of 5000 against 700 of 4000". A battle without a location shows 0.
    std::printf("  battle \"%s\" at %d: attackers %s, losses %d of %d against %d of %d\n", battle.GetName().GetCharPtr(),
                battle.GetLocation() != nullptr ? battle.GetLocation()->GetID() : 0, battle.WasWin() ? "won" : "lost",
                battle.GetAttacker().GetLosses(), battle.GetAttacker().GetTotalEngaged(), battle.GetDefender().GetLosses(),
                battle.GetDefender().GetTotalEngaged());
  }
  // The war itself decides this, not the kind label. The first country of each list serves as its
  // leader, so both lists must have one; the score is printed from either side.
  if (war.IsActive())
  {
    PrintScore(war, war.GetAttackers().GetHeadData(), war.GetDefenders().GetHeadData());
    PrintScore(war, war.GetDefenders().GetHeadData(), war.GetAttackers().GetHeadData());
  }
}

int Run(std::vector<std::string> const& arguments)
{
  SHeadlessOptions options;
  options.dataFolder = DevDefaultDataFolder();
  for (std::size_t i = 0; i < arguments.size(); ++i)
  {
    std::string const& argument = arguments[i];
    // An option without its value matches no branch and ends in Usage. The folder is accepted only
    // as the last argument, and a repeated option keeps its last value.
    if (argument == "--date" && i + 1 < arguments.size())
      options.startDate = arguments[++i];
    else if (argument == "--load" && i + 1 < arguments.size())
      options.load = std::filesystem::absolute(arguments[++i]).string();  // the game works in its data folder
    else if (argument.rfind("--", 0) != 0 && i + 1 == arguments.size())
      options.dataFolder = argument;
    else
      return Usage();
  }
  CHeadlessGame game(options);
  if (!game.Start())
  {
    std::fprintf(stderr, "devtool wars: %s\n", game.Error().c_str());
    return 1;
  }
  CGameState const& state = CCurrentGameState::AccessInstance();
  std::printf("date %s: %d current, %d previous wars\n", state.GetDate().GetQrvString().GetCharPtr(),
              state.GetCurrentWars().GetSize(), state.GetPreviousWars().GetSize());
  for (CWar const* war : state.GetCurrentWars())
    PrintWar(*war, "current");
  for (CWar const* war : state.GetPreviousWars())
    PrintWar(*war, "previous");
  return 0;
}

DevCommand s_Wars("wars", "start a data folder's game and print its wars, battles and war scores", &Run);
} // namespace
