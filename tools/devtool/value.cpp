// devtool value [data folder] --country TAG [--province ID]: starts the game of a data folder as
// the headless driver does, the country taken as this machine's player, and prints what the
// computer opponents read: for each building its three values (even, for the country, for the
// province) and its AI quality at the country's capital; for each religion the two values of its
// country set and its worth to the country; for each spy action against the province (the
// capital by default) its cost, success and discovery chances, whether it may be done and
// wanted, and the dialog text.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "game/country/country.h"
#include "game/country/countrydatabase.h"
#include "game/map/province.h"
#include "game/rules/building.h"
#include "game/rules/religion.h"
#include "game/rules/spies.h"
#include "game/state/gamestate.h"
#include "tools/devtool/devcommand.h"
#include "tools/devtool/devrun.h"
#include "tools/headless/headlessgame.h"

namespace
{
int Usage()
{
  std::fprintf(stderr, "usage: devtool value [data folder] --country TAG [--province ID]\n");
  return 2;
}

std::string Text(CFixedPoint value)
{
  return value.ToText().GetStdString();
}

// One line per line of the text, indented.
void PrintIndented(CString const& text)
{
  std::string const lines = text.GetStdString();
  std::size_t start = 0;
  while (start <= lines.size())
  {
    std::size_t const end = lines.find('\n', start);
    std::printf("    %s\n", lines.substr(start, end == std::string::npos ? std::string::npos : end - start).c_str());
    if (end == std::string::npos)
      break;
    start = end + 1;
  }
}

void Print(CCountryTag const& tag, CProvince const* province)
{
  std::printf("buildings (even, country, province, ai quality):\n");
  for (CBuilding* building : CBuildingDataBase::AccessInstance()->GetBuildings())
  {
    building->CalculateAIQuality();
    std::printf("  %s %s %s %s %.3f\n", building->GetKey().GetCharPtr(), Text(building->GetQualityEven(tag)).c_str(),
                Text(building->GetQualityFor(tag)).c_str(), Text(building->GetQualityFor(province)).c_str(),
                static_cast<double>(building->GetAIQuality()));
  }
  std::printf("religions (country set even, country set for the country, worth):\n");
  for (CReligion const* religion : CReligionDataBase::AccessInstance()->GetReligions())
    std::printf("  %s %s %s %s\n", religion->GetKey().GetCharPtr(), Text(religion->GetGlobalModifier().GetQualityEven(tag)).c_str(),
                Text(religion->GetGlobalModifier().GetQualityFor(tag)).c_str(), Text(religion->GetQualityFor(tag)).c_str());
  if (province == nullptr)
  {
    std::printf("spy actions: no province\n");
    return;
  }
  std::printf("spy actions against %d %s:\n", province->GetID(), province->GetName().GetCharPtr());
  for (CSpyAction const* action : CSpyActionDataBase::AccessInstance()->GetSpyActions())
  {
    std::printf("  %s cost %d success %d discovery %d can do %s ai %s\n", action->GetKey().GetCharPtr(), action->GetCost(tag),
                action->GetSuccessChance(tag, *province), action->GetDiscoverChance(tag, *province),
                action->CanDo(tag, *province) ? "yes" : "no", action->GoodForAI(tag, *province) ? "yes" : "no");
    PrintIndented(action->GetDesc(tag, *province));
  }
}

int Run(std::vector<std::string> const& arguments)
{
  SHeadlessOptions options;
  options.dataFolder = DevDefaultDataFolder();
  std::string letters;
  int provinceId = 0;
  for (std::size_t i = 0; i < arguments.size(); ++i)
  {
    std::string const& argument = arguments[i];
    if (argument == "--country" && i + 1 < arguments.size())
      letters = arguments[++i];
    else if (argument == "--province" && i + 1 < arguments.size())
      provinceId = std::atoi(arguments[++i].c_str());
    else if (i == 0 && argument.rfind("--", 0) != 0)
      options.dataFolder = argument;
    else
      return Usage();
  }
  if (letters.empty())
    return Usage();
  CHeadlessGame game(options);
  if (!game.Start())
  {
    std::fprintf(stderr, "devtool value: %s\n", game.Error().c_str());
    return 1;
  }
  DevLoadTexts();
  CGameState& state = CCurrentGameState::AccessInstance();
  CCountryTag const tag = CCountryDataBase::AccessInstance()->GetTag(CString(letters.c_str()));
  CCountry* country = tag.GetIndex() != 0 ? state.GetCountry(tag) : nullptr;
  if (country == nullptr)
  {
    std::fprintf(stderr, "devtool value: no country %s\n", letters.c_str());
    return 1;
  }
  CProvince const* province = country->GetCapitalLocation();
  if (provinceId != 0)
  {
    if (provinceId < 0 || provinceId >= state.GetMaxNumberOfProvinces())
    {
      std::fprintf(stderr, "devtool value: no province %d\n", provinceId);
      return 1;
    }
    province = state.GetProvince(provinceId);
  }
  state.SetPlayer(tag);
  Print(tag, province);
  return 0;
}

DevCommand s_Value("value", "start the game; what the computer opponents make of buildings, religions and spy actions",
                   &Run);
} // namespace
