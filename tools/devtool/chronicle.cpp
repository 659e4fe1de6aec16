// devtool chronicle TAG [data folder] [--start Y.M.D | --load SAVE] [--days N]: starts the game
// (at 1453.5.30 unless told; or a saved game) with TAG as the player, plays N days and prints
// the chronicle of the country's reigns: per monarch a line "reign "NAME" START END" and the
// reign's paragraph as the end of the game writes it.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "game/country/country.h"
#include "game/country/monarch.h"
#include "game/rules/government.h"
#include "game/state/chronicle.h"
#include "game/state/gamestate.h"
#include "tools/devtool/devcommand.h"
#include "tools/devtool/opponentwatch.h"
#include "tools/headless/headlessgame.h"

namespace
{
int Usage()
{
  std::fprintf(stderr, "usage: devtool chronicle TAG [data folder] [--start Y.M.D | --load SAVE] [--days N]\n");
  return 2;
}

int Run(std::vector<std::string> const& arguments)
{
  // The tag has to come first; an option in its place is refused, so "--days 10 TAG" gives the
  // usage text.
  if (arguments.empty() || arguments[0].rfind("--", 0) == 0)
    return Usage();
  SHeadlessOptions options;
  options.dataFolder = DevDefaultDataFolder();
  options.country = arguments[0];
  options.startGiven = true;
  int days = 0;
  // Starts at 1 because the tag is already taken. A data folder is accepted only directly after
  // it.
  for (std::size_t i = 1; i < arguments.size(); ++i)
  {
    std::string const& argument = arguments[i];
    bool const hasValue = i + 1 < arguments.size();
    if (argument == "--days" && hasValue && DevIsNumber(arguments[i + 1]))
      days = std::atoi(arguments[++i].c_str());
    else if (argument == "--start" && hasValue && options.load.empty())
      options.startDate = arguments[++i];
    else if (argument == "--load" && hasValue && options.startDate == SHeadlessOptions().startDate)
      options.load = arguments[++i];
    else if (i == 1 && argument.rfind("--", 0) != 0)
      options.dataFolder = argument;
    else
      return Usage();
  }
  CHeadlessGame game(options);
  if (!DevStartGame(game, "chronicle"))
    return 1;
  // A game set up by commands has to go through its setup before days are run; other games skip
  // this step.
  if (game.IsSetUpByCommands() && !game.RunSetup())
  {
    std::fprintf(stderr, "devtool chronicle: %s\n", game.Error().c_str());
    return 1;
  }
  // Without --days this runs 0 days, and the chronicle shows the game as it stands after the
  // start.
  game.RunDays(days);
  CCurrentGameState& state = CCurrentGameState::AccessInstance();
  // The country is taken from the state's player, not looked up from the tag again; index 0 stands
  // for no country.
  CCountry* country = state.GetPlayer().GetIndex() != 0 ? state.GetCountry(state.GetPlayer()) : nullptr;
  if (country == nullptr)
  {
    std::fprintf(stderr, "devtool chronicle: no country %s\n", arguments[0].c_str());
    return 1;
  }
  std::printf("date %s\n", state.GetDate().GetQrvString().GetCharPtr());
  CChronicle chronicle = BuildChronicle();
  // The reference matters: MergeData has to change the records held in the chronicle, because
  // GetString is called on those same records below.
  for (auto& [id, record] : chronicle)
    record.MergeData();
  for (SReign const& reign : GetChronicleReigns())
  {
    CMonarch const& monarch = *reign.m_pMonarch;
    std::printf("reign \"%s\" %s %s\n", monarch.GetName().GetCharPtr(), reign.m_Start.GetQrvString().GetCharPtr(),
                reign.m_End.GetQrvString().GetCharPtr());
    // The title comes from the government the country has now, also for earlier reigns, and is
    // empty when there is no government. The monarch's sex picks the form.
    CString const title = country->GetGovernment() != nullptr ? country->GetGovernment()->GetRulerTitle(monarch.IsFemale())
                                                              : CString();
    // The monarch's id number joins a reign to its record in the chronicle.
    CString const paragraph =
        chronicle[monarch.GetID().GetNumber()].GetString(monarch.GetName(), title, monarch.IsFemale(), monarch.IsRegent());
    // Passed as an argument and not as the format, so a percent sign in the text prints as it is.
    // No line feed is added here, so line ends come from the paragraph itself.
    std::printf("%s", paragraph.GetCharPtr());
  }
  return 0;
}

DevCommand s_Chronicle("chronicle", "start a game with a country as the player and print its chronicle of reigns", &Run);
} // namespace
