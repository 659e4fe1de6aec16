// devtool battle [data folder] --load SAVE --province P [--days N]: loads a saved game with no
// window and plays it day by day, printing the battle in province P after each day: its phase
// and day, each side's die and modifiers, the rows of a land battle (or a naval side's
// positioning), the strength and losses of each side; then whether it ended.
// devtool battle [data folder] --sample SAVE: writes the sample save of battles: a land battle
// against rebels on its third day of fire and a naval battle against pirates.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "game/country/country.h"
#include "game/country/countrydatabase.h"
#include "game/map/province.h"
#include "game/military/combat.h"
#include "game/military/combatant.h"
#include "game/military/combatmanager.h"
#include "game/military/subunit.h"
#include "game/military/unit.h"
#include "game/rules/subunitdefinition.h"
#include "game/rules/terrain.h"
#include "game/state/gamestate.h"
#include "tools/devtool/devcommand.h"
#include "tools/headless/headlessgame.h"
#include "tools/headless/samplebattles.h"

namespace
{
// Returns 2 for a malformed command line, which a calling script can tell from the 1 that Run and
// MakeSample return when a well-formed command fails.
int Usage()
{
  std::fprintf(stderr, "usage: devtool battle [data folder] --load SAVE --province P [--days N]\n"
                       "       devtool battle [data folder] --sample SAVE\n");
  return 2;
}

// Accepts digits only, so an empty text, a sign or a decimal point fails: "30" passes, "-3" and
// "1.5" do not. Run tests a value with this before std::atoi, which would turn text that is not a
// number into 0 without a word.
bool IsNumber(std::string const& text)
{
  return !text.empty() && text.find_first_not_of("0123456789") == std::string::npos;
}

char const* SubUnitLetter(CSubUnit const* subUnit)
{
  // The subunit's type number indexes this array, so the letters must stand in the order of the
  // type numbers. A number outside the array gives "?" instead of a read past its end.
  static char const* const LETTERS[SUBUNIT_TYPE_COUNT] = {"I", "C", "A", "B", "L", "G", "T"};
  int const type = subUnit->GetSubUnitType()->GetType();
  return type >= 0 && type < SUBUNIT_TYPE_COUNT ? LETTERS[type] : "?";
}

// Empty slots are left out, but each subunit keeps its slot number, so gaps in the line stay
// visible: subunits in slots 0 and 2 print as "0:" and "2:", each followed by the type letter and
// the strength with no space between.
void PrintRow(char const* name, CLandCombatant const& side, bool front)
{
  std::string row;
  // LAST_SLOT is itself a valid slot, hence the <= in the loop.
  for (int slot = 0; slot <= CLandCombatant::LAST_SLOT; ++slot)
  {
    CSubUnit const* subUnit = front ? side.GetFrontLine(slot) : side.GetBack(slot);
    if (subUnit == nullptr)
      continue;
    row.append(" ").append(std::to_string(slot)).append(":").append(SubUnitLetter(subUnit));
    row += subUnit->GetStrength().ToText().GetCharPtr();
  }
  std::printf("    %s%s\n", name, row.empty() ? " empty" : row.c_str());
}

// Prints what both kinds of combatant share, then finds by dynamic_cast whether the side is a land
// one, with rows and a reserve, or a naval one, with a positioning. A side of neither kind ends
// after the modifiers.
void PrintSide(char const* name, CCombatant const& side)
{
  std::string countries;
  for (CCountryTag const& tag : side.GetParticipatingCountries())
    countries += std::string(" ") + tag.GetTag();
  std::printf("  %s%s: units %d strength %s losses %s die %d modifiers", name, countries.c_str(),
              side.GetUnits().GetSize(), side.GetUnits().GetTotalStrength().ToText().GetCharPtr(),
              side.GetLosses().ToText().GetCharPtr(), side.GetDiceRoll());
  // The + flag keeps the sign on bonuses too, so a modifier of 2 reads "+2" and one of -1 reads
  // "-1".
  for (CCombatModifier const& modifier : side.GetModifers())
    std::printf(" %s %+d", modifier.GetKey().GetCharPtr(), modifier.GetValue());
  std::printf("\n");
  if (auto const* land = dynamic_cast<CLandCombatant const*>(&side))
  {
    PrintRow("front", *land, true);
    PrintRow("back ", *land, false);
    std::printf("    reserve %d\n", land->GetReserve().GetSize());
  }
  else if (auto const* naval = dynamic_cast<CNavalCombatant const*>(&side))
    std::printf("    positioning %s\n", naval->GetPositioning().ToText().GetCharPtr());
}

// A phase other than PHASE_SHOCK is printed as "fire", and a combat type other than COMBAT_NAVAL
// as "land". The terrain may be null and then reads "none".
void PrintBattle(CCombat const& battle)
{
  CTerrain const* terrain = battle.GetTerrain();
  std::printf("%s %s: %s day %d terrain %s\n", CCurrentGameState::AccessInstance().GetDate().GetQrvString().GetCharPtr(),
              battle.GetCombatType() == COMBAT_NAVAL ? "naval" : "land",
              battle.GetPhase() == PHASE_SHOCK ? "shock" : "fire", battle.GetDay(),
              terrain != nullptr ? terrain->GetTag().GetCharPtr() : "none");
  std::printf("  \"%s\": %s\n", battle.GetName().GetCharPtr(), battle.GetPhaseName().GetCharPtr());
  PrintSide("attacker", *battle.GetAttacker());
  PrintSide("defender", *battle.GetDefender());
}

// Needs a started game, since it stages the battles in the running state. The battles are printed
// before the save is written, so the output shows them even when writing fails.
int MakeSample(CHeadlessGame& game, std::string const& path)
{
  std::string error;
  if (!StageSampleBattles(game, error))
  {
    std::fprintf(stderr, "devtool battle: %s\n", error.c_str());
    return 1;
  }
  for (std::shared_ptr<CCombat> const& combat : CCurrentGameState::AccessInstance().GetCombatManager().GetCombats())
    PrintBattle(*combat);
  if (!game.Save(path))
  {
    std::fprintf(stderr, "devtool battle: cannot write %s\n", path.c_str());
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
  // An option that lacks its value, or has one that is not a number where a number is needed,
  // matches no branch and ends in the usage text. The data folder is accepted only as the first
  // argument.
  for (std::size_t i = 0; i < arguments.size(); ++i)
  {
    std::string const& argument = arguments[i];
    if (argument == "--load" && i + 1 < arguments.size())
      options.load = std::filesystem::absolute(arguments[++i]).string();
    else if (argument == "--sample" && i + 1 < arguments.size())
      sample = std::filesystem::absolute(arguments[++i]).string();  // the game works in its data folder
    else if (argument == "--province" && i + 1 < arguments.size() && IsNumber(arguments[i + 1]))
      province = std::atoi(arguments[++i].c_str());
    else if (argument == "--days" && i + 1 < arguments.size() && IsNumber(arguments[i + 1]))
      days = std::atoi(arguments[++i].c_str());
    else if (i == 0 && argument.rfind("--", 0) != 0)
      options.dataFolder = argument;
    else
      return Usage();
  }
  // The two modes exclude each other: the test refuses a command line that has both --sample and a
  // complete --load with --province, and one that has neither. Province 0 counts as not given.
  if (sample.empty() == (options.load.empty() || province == 0))
    return Usage();
  CHeadlessGame game(options);
  if (!game.Start())
  {
    std::fprintf(stderr, "devtool battle: %s\n", game.Error().c_str());
    return 1;
  }
  if (!sample.empty())
    return MakeSample(game, sample);
  CGameState const& state = CCurrentGameState::AccessInstance();
  // The range is checked before the lookup; valid ids run from 1 to one below
  // GetMaxNumberOfProvinces().
  if (province <= 0 || province >= state.GetMaxNumberOfProvinces() || state.GetProvince(province) == nullptr)
  {
    std::fprintf(stderr, "devtool battle: no province %d\n", province);
    return 1;
  }
  CProvince const& location = *state.GetProvince(province);
  // This shared pointer keeps the battle alive after the province lets go of it, so the final
  // losses can still be read once it is over.
  std::shared_ptr<CCombat> battle = location.GetCombat();
  if (battle == nullptr)
  {
    std::printf("no battle in %d %s\n", province, location.GetName().GetCharPtr());
    return 0;
  }
  // The state before the first day is printed as well, so --days 3 gives up to four blocks and
  // --days 0 gives one.
  PrintBattle(*battle);
  for (int day = 0; day < days; ++day)
  {
    game.RunDays(1);
    // Comparing with the battle held here catches both a province left without a battle and one
    // where a new battle has taken the place of the old.
    if (location.GetCombat() != battle)
    {
      std::printf("%s: the battle is over; losses: attacker %s, defender %s\n",
                  state.GetDate().GetQrvString().GetCharPtr(), battle->GetAttacker()->GetLosses().ToText().GetCharPtr(),
                  battle->GetDefender()->GetLosses().ToText().GetCharPtr());
      return 0;
    }
    PrintBattle(*battle);
  }
  return 0;
}

DevCommand s_Battle("battle", "load a saved game and print a battle day by day: phase, dice, modifiers, rows, losses",
                    &Run);
} // namespace
