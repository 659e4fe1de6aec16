// devtool actions TAG TAG [--date Y.M.D] [data folder]: starts the game of a data folder with
// no window on the date (the game's start date when none) and prints each diplomatic action the
// diplomacy screen would list from the first country towards the second: its keyword, name,
// description, request description, validity, selectability and the computer's acceptance.
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "engine/foundation/lexer.h"
#include "game/country/country.h"
#include "game/country/countrydatabase.h"
#include "game/diplomacy/diplomaticaction.h"
#include "game/state/gamestate.h"
#include "tools/devtool/devcommand.h"
#include "tools/headless/headlessgame.h"

namespace
{
int Usage()
{
  std::fprintf(stderr, "usage: devtool actions TAG TAG [--date Y.M.D] [data folder]\n");
  return 2;
}

// A text on one line: line feeds shown as "\n", colour bytes as "§".
std::string OneLine(CString const& text)
{
  std::string shown;
  for (char c : text.GetStdString())
  {
    if (c == '\n')
      shown += "\\n";
    else if (c == '\xA7')
      shown += "\xC2\xA7";
    else
      shown += c;
  }
  return shown;
}

int Run(std::vector<std::string> const& arguments)
{
  SHeadlessOptions options;
  options.dataFolder = DevDefaultDataFolder();
  std::vector<std::string> tags;
  for (std::size_t i = 0; i < arguments.size(); ++i)
  {
    std::string const& argument = arguments[i];
    if (argument == "--date" && i + 1 < arguments.size())
      options.startDate = arguments[++i];
    else if (argument.rfind("--", 0) == 0)
      return Usage();
    else if (tags.size() < 2)
      tags.push_back(argument);
    else if (i + 1 == arguments.size())
      options.dataFolder = argument;
    else
      return Usage();
  }
  if (tags.size() != 2)
    return Usage();
  CHeadlessGame game(options);
  if (!game.Start())
  {
    std::fprintf(stderr, "devtool actions: %s\n", game.Error().c_str());
    return 1;
  }
  CGameState const& state = CCurrentGameState::AccessInstance();
  CCountryDataBase const* database = CCountryDataBase::AccessInstance();
  CCountryTag const actorTag = database->GetTag(CString(tags[0].c_str()));
  CCountryTag const recipientTag = database->GetTag(CString(tags[1].c_str()));
  CCountry* actor = actorTag.IsCountry() ? state.GetCountry(actorTag) : nullptr;
  if (actor == nullptr || !recipientTag.IsCountry() || state.GetCountry(recipientTag) == nullptr ||
      actorTag == recipientTag)
  {
    std::fprintf(stderr, "devtool actions: %s and %s are not two countries of the game\n", tags[0].c_str(),
                 tags[1].c_str());
    return 1;
  }
  std::printf("date %s: actions of %s towards %s\n", state.GetDate().GetQrvString().GetCharPtr(), actorTag.GetTag(),
              recipientTag.GetTag());
  std::unique_ptr<CList<CDiplomaticAction*>> actions(actor->CreateDiplomaticActions(recipientTag));
  for (CDiplomaticAction* action : *actions)
  {
    std::printf("%s value %s: \"%s\"\n", CLexer::GetString(action->GetToken()).GetCharPtr(),
                action->GetValue() ? "yes" : "no", OneLine(action->GetName()).c_str());
    std::printf("  description: %s\n", OneLine(action->GetDescription()).c_str());
    std::printf("  request: %s\n", OneLine(action->GetRequestDescription()).c_str());
    std::printf("  valid %s, selectable %s, acceptance %d%s\n", action->IsValid() ? "yes" : "no",
                action->IsSelecable() ? "yes" : "no", action->GetAIAcceptance(),
                action->RequireAcceptance() ? "" : " (needs no answer)");
    delete action;
  }
  return 0;
}

DevCommand s_Actions("actions", "print the diplomatic actions one country may take towards another, with their texts",
                     &Run);
} // namespace
