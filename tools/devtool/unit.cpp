// devtool unit [data folder] --load SAVE ID: loads a saved game with no window and prints how
// the unit of that id shows itself to the player: its tooltip, its strength text, its avatar's
// model (and an army's texture), and the description of each of its regiments or ships.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "game/military/subunit.h"
#include "game/military/unit.h"
#include "game/state/tooltip.h"
#include "tools/devtool/devcommand.h"
#include "tools/devtool/devrun.h"
#include "tools/headless/headlessgame.h"

namespace
{
int Usage()
{
  std::fprintf(stderr, "usage: devtool unit [data folder] --load SAVE ID\n");
  return 2;
}

bool IsNumber(std::string const& text)
{
  return !text.empty() && text.find_first_not_of("0123456789") == std::string::npos;
}

void PrintIndented(CString const& text)
{
  std::string const lines = text.GetStdString();
  std::size_t start = 0;
  while (start < lines.size())
  {
    std::size_t end = lines.find('\n', start);
    if (end == std::string::npos)
      end = lines.size();
    std::printf("    %s\n", lines.substr(start, end - start).c_str());
    start = end + 1;
  }
}

int Run(std::vector<std::string> const& arguments)
{
  SHeadlessOptions options;
  options.dataFolder = DevDefaultDataFolder();
  long id = -1;
  for (std::size_t i = 0; i < arguments.size(); ++i)
  {
    std::string const& argument = arguments[i];
    if (argument == "--load" && i + 1 < arguments.size())
      options.load = std::filesystem::absolute(arguments[++i]).string();  // the game works in its data folder
    else if (IsNumber(argument) && id < 0 && argument.size() < 10)
      id = std::atol(argument.c_str());
    else if (i == 0 && argument.rfind("--", 0) != 0)
      options.dataFolder = argument;
    else
      return Usage();
  }
  if (options.load.empty() || id < 0)
    return Usage();
  CHeadlessGame game(options);
  if (!game.Start())
  {
    std::fprintf(stderr, "devtool unit: %s\n", game.Error().c_str());
    return 1;
  }
  CUnit* unit = DevFindUnit(static_cast<unsigned>(id));
  if (unit == nullptr)
  {
    std::fprintf(stderr, "devtool unit: no unit %ld\n", id);
    return 1;
  }
  std::printf("%s %ld \"%s\" of %s\n", unit->IsArmy() ? "army" : "navy", id, unit->GetName().GetCharPtr(),
              unit->GetCountry().GetTag());
  std::printf("  tooltip:\n");
  PrintIndented(unit->GetTooltip(unit->GetLocation()).m_Instant);
  std::printf("  strength: %s\n", unit->GetVisualStrength().GetCharPtr());
  std::printf("  model: %s", unit->GetAvatarModelName().GetCharPtr());
  if (unit->IsArmy())
    std::printf(", texture %s", unit->GetAvatarTextureName().GetCharPtr());
  std::printf("\n");
  for (CSubUnit const* subUnit : unit->GetSubUnits())
  {
    std::printf("  %s %u:\n", subUnit->IsShip() ? "ship" : "regiment", subUnit->GetID().GetNumber());
    PrintIndented(subUnit->GetDescription());
  }
  return 0;
}

DevCommand s_Unit("unit", "load a saved game and print a unit's tooltip, strength text and sub-unit descriptions",
                  &Run);
} // namespace
