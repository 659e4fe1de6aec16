// devtool event ID [--country TAG | --province ID] [--from TAG] [data folder]: starts the game
// of the data folder as the headless driver does and prints the event of that id as read: its
// kind, title and description keys, condition tree, mean time to happen with its modifiers, and
// each option's name, computer weight and effect tree. On a scope (the given country or
// province; else the first country with land whose condition holds, or the first with land, for
// a country event, the first owned land province for a province event; --from names the country
// the chain of events came from) it prints whether the condition holds and its tooltip, the
// chance for two days, the title and description texts, and each option's text and effect
// description.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "game/country/country.h"
#include "game/country/countrydatabase.h"
#include "game/map/province.h"
#include "game/script/event.h"
#include "game/script/eventmanager.h"
#include "game/script/eventscope.h"
#include "game/script/eventtext.h"
#include "game/state/gamestate.h"
#include "tools/devtool/devcommand.h"
#include "tools/devtool/devrun.h"
#include "tools/devtool/scripttree.h"
#include "tools/headless/headlessgame.h"

namespace
{
struct SEventOptions
{
  int id = 0;
  std::string country;
  std::string from;
  int province = 0;
  std::string dataFolder = DevDefaultDataFolder();
};

bool ParseArguments(std::vector<std::string> const& arguments, SEventOptions& options)
{
  std::vector<std::string> positional;
  for (std::size_t i = 0; i < arguments.size(); ++i)
  {
    std::string const& argument = arguments[i];
    bool const hasValue = i + 1 < arguments.size();
    if (argument == "--country" && hasValue)
      options.country = arguments[++i];
    else if (argument == "--from" && hasValue)
      options.from = arguments[++i];
    else if (argument == "--province" && hasValue)
      options.province = std::atoi(arguments[++i].c_str());
    else if (argument.rfind("--", 0) == 0)
      return false;
    else
      positional.push_back(argument);
  }
  if (positional.empty() || positional.size() > 2)
    return false;
  char* end = nullptr;
  options.id = static_cast<int>(std::strtol(positional[0].c_str(), &end, 10));
  if (end == positional[0].c_str() || *end != 0)
    return false;
  if (positional.size() > 1)
    options.dataFolder = positional[1];
  return true;
}

// The scope the event is shown on; false when the given country or province is none.
bool MakeScope(SEventOptions const& options, CEvent& event, bool provinceEvent, CEventScope& scope)
{
  CCurrentGameState& state = CCurrentGameState::AccessInstance();
  scope.SetDate(state.GetDate());
  if (!options.from.empty())
  {
    scope.SetFromCountry(CCountryDataBase::AccessInstance()->GetTag(CString(options.from.c_str())));
    if (!scope.GetFromCountry().IsCountry())
      return false;
  }
  if (!options.country.empty())
  {
    scope.SetCountry(CCountryDataBase::AccessInstance()->GetTag(CString(options.country.c_str())));
    return scope.GetCountry().IsCountry();
  }
  if (options.province != 0)
  {
    scope.SetProvince(options.province);
    return state.GetProvince(options.province) != nullptr;
  }
  if (provinceEvent)
  {
    for (int id = 1; id < CEventManager::LandProvinceEnd(); ++id)
      if (CProvince* province = state.GetProvince(id); province != nullptr && province->GetOwner().IsCountry())
      {
        scope.SetProvince(id);
        return true;
      }
    return false;
  }
  CCountryTag first;
  for (int index = 1; index < state.GetMaxNumberOfCountries(); ++index)
    if (CCountry* country = state.GetCountryAt(index); country != nullptr && !country->GetOwnedProvinces().IsEmpty())
    {
      scope.SetCountry(country->GetTag());
      if (event.IsValid(scope))
        return true;
      if (!first.IsCountry())
        first = country->GetTag();
    }
  scope.SetCountry(first);
  return first.IsCountry();
}

void PrintEvent(CEvent& event, bool provinceEvent)
{
  std::printf("event %d %s\n", event.GetNumber(), provinceEvent ? "province" : "country");
  std::printf("title %s\ndesc %s\ntriggered only %s\n", event.GetTitle().GetStdString().c_str(),
              event.GetDesc().GetStdString().c_str(), event.IsTriggeredOnly() ? "yes" : "no");
  std::printf("trigger:\n");
  PrintConditionTree(event.GetTrigger(), 1);
  CMeanTimeToHappen const& time = event.GetMeanTimeToHappen();
  std::printf("mean time to happen: %d days\n", time.GetDays());
  for (CMTTHModifier const* modifier : time.GetModifiers())
  {
    std::printf("  modifier factor %s:\n", modifier->GetFactor().ToText().GetStdString().c_str());
    PrintConditionTree(*modifier, 2);
  }
  CArray<CEventOption*> const& options = event.GetOptions();
  for (int i = 0; i < options.GetSize(); ++i)
  {
    std::printf("option %d %s\n", i, options[i]->GetName().GetStdString().c_str());
    PrintEffectTree(options[i]->GetEffects(), 2);
  }
}

void PrintOnScope(CEvent& event, CEventScope& scope)
{
  std::printf("scope: country %s province %d date %s\n", scope.GetCountry().GetTag(), scope.GetProvince(),
              scope.GetDate().GetQrvString().GetStdString().c_str());
  std::printf("valid %s\nchance in 2 days %.6f\n", event.IsValid(scope) ? "yes" : "no",
              static_cast<double>(event.GetChance(scope, 2)));
  std::printf("trigger tooltip:\n%s", event.GetTrigger().BuildToolTip(scope, false, 1).GetStdString().c_str());
  std::printf("title text: %s\n", GetEventString(scope, event.GetTitle()).GetStdString().c_str());
  std::printf("desc text: %s\n", GetEventString(scope, event.GetDesc()).GetStdString().c_str());
  CArray<CEventOption*> const& options = event.GetOptions();
  for (int i = 0; i < options.GetSize(); ++i)
  {
    std::printf("option %d: %s (weight %.3f)\n", i, GetEventString(scope, options[i]->GetName()).GetStdString().c_str(),
                static_cast<double>(options[i]->GetAIChance(scope)));
    // Described as its tooltip is: the scope's generator back at its seed first.
    CEventScope described(scope);
    described.SetParent(&described);
    described.ResetRandom();
    std::printf("  effects: %s\n", event.GetEffectDescription(described, i).GetStdString().c_str());
  }
}

int Run(std::vector<std::string> const& arguments)
{
  SEventOptions options;
  if (!ParseArguments(arguments, options))
  {
    std::fprintf(stderr, "usage: devtool event ID [--country TAG | --province ID] [--from TAG] [data folder]\n");
    return 2;
  }
  SHeadlessOptions game;
  game.dataFolder = options.dataFolder;
  CHeadlessGame headless(game);
  if (!headless.Start())
  {
    std::fprintf(stderr, "devtool event: %s\n", headless.Error().c_str());
    return 1;
  }
  DevLoadTexts();
  CEventManager* manager = CEventManager::AccessInstance();
  CEvent* event = manager->FindEvent(options.id);
  if (event == nullptr)
  {
    std::fprintf(stderr, "devtool event: no event %d\n", options.id);
    return 1;
  }
  bool const provinceEvent = manager->IsProvinceEvent(event);
  PrintEvent(*event, provinceEvent);
  CEventScope scope;
  if (!MakeScope(options, *event, provinceEvent, scope))
  {
    std::fprintf(stderr, "devtool event: no such country or province\n");
    return 1;
  }
  PrintOnScope(*event, scope);
  return 0;
}

DevCommand s_Event("event", "print an event as read: condition, mean time, options and their effects on a scope", &Run);
} // namespace
