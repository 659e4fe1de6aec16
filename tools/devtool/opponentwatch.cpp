/*
 * Gives commands that follow one computer country their shared steps: reading the command line,
 * starting the game, finding the opponent and turning its orders into text.
 * DevReadOpponentArguments fills the options for the game, and DevFindOpponent reads the current
 * game state, so it has to come after a successful DevStartGame. DevUnitOrderLine words a single
 * command, and DevPrintOrders writes a batch of such lines and empties it.
 */
#include "tools/devtool/opponentwatch.h"

#include <cstdio>
#include <cstdlib>

#include "game/country/country.h"
#include "game/country/countrydatabase.h"
#include "game/military/organisationorders.h"
#include "game/military/unitorders.h"
#include "game/state/gamestate.h"
#include "tools/devtool/devcommand.h"

bool DevIsNumber(std::string const& text)
{
  return !text.empty() && text.find_first_not_of("0123456789") == std::string::npos;
}

bool DevReadOpponentArguments(std::vector<std::string> const& arguments, SOpponentArguments& parsed,
                              OpponentOptionFunction const& ownOption)
{
  // The tag must come first, so "--days 5 TAG" is refused just as an empty command line is.
  if (arguments.empty() || arguments[0].rfind("--", 0) == 0)
    return false;
  parsed.m_Options.dataFolder = DevDefaultDataFolder();
  parsed.m_Letters = arguments[0];
  for (std::size_t i = 1; i < arguments.size(); ++i)
  {
    std::string const& argument = arguments[i];
    bool const hasValue = i + 1 < arguments.size();
    // A missing or non-numeric value fails this test and, unless ownOption takes it, ends in the
    // final return false; "--days -3" is refused because the minus sign is no digit.
    if (argument == "--days" && hasValue && DevIsNumber(arguments[i + 1]))
      parsed.m_nDays = std::atoi(arguments[++i].c_str());
    else if (argument == "--load" && hasValue)
      parsed.m_Options.load = arguments[++i];
    else if (argument == "--script" && hasValue)
      parsed.m_Options.script = arguments[++i];
    else if (ownOption && ownOption(arguments, i))
      continue;
    else if (i == 1 && argument.rfind("--", 0) != 0)
      parsed.m_Options.dataFolder = argument;
    else
      return false;
  }
  return true;
}

bool DevStartGame(CHeadlessGame& game, char const* name)
{
  if (game.Start())
    return true;
  std::fprintf(stderr, "devtool %s: %s\n", name, game.Error().c_str());
  return false;
}

CQRVAI* DevFindOpponent(std::string const& letters, CCountryTag& tag, CCountry*& country)
{
  tag = CCountryDataBase::AccessInstance()->GetTag(CString(letters.c_str()));
  // Index 0 means the letters named no country. Both out parameters are set even when the result
  // is null, so the caller can tell an unknown country from one without an opponent.
  country = tag.GetIndex() != 0 ? CCurrentGameState::AccessInstance().GetCountry(tag) : nullptr;
  return country != nullptr ? country->GetAI() : nullptr;
}

int DevNoComputerCountry(char const* name, std::string const& letters)
{
  std::fprintf(stderr, "devtool %s: no computer country %s\n", name, letters.c_str());
  return 1;
}

std::string DevUnitName(CUnitOrder const& order)
{
  return std::to_string(order.GetUnitRef().GetID().GetNumber());
}

std::string DevUnitOrderLine(CCommand const& command, bool markClear)
{
  if (auto const* move = dynamic_cast<CMoveOrderCommand const*>(&command))
    return "move_order unit " + DevUnitName(*move) + " to " + std::to_string(move->GetTarget()) +
           (markClear && move->IsClear() ? " new" : "");
  if (auto const* cancel = dynamic_cast<CCancelMovementCommand const*>(&command))
    return "cancel_movement unit " + DevUnitName(*cancel);
  if (auto const* create = dynamic_cast<CCreateUnitCommand const*>(&command))
    return "create_unit " + std::to_string(create->GetNewID().GetNumber());
  if (dynamic_cast<CTransferSubUnitCommand const*>(&command) != nullptr)
    return "transfer_subunit";
  if (dynamic_cast<CMergeCommand const*>(&command) != nullptr)
    return "merge_units";
  // Callers can test for empty text to skip commands that are not unit orders.
  return {};
}

void DevPrintOrders(std::vector<std::string>& lines)
{
  for (std::string const& line : lines)
    std::printf("  order %s\n", line.c_str());
  lines.clear();
}
