// What the commands that play a computer country day by day share: their command line
// (TAG [data folder] [--load SAVE] [--script FILE] [--days N] and the command's own options),
// the game started with no window, the country's opponent looked up, and the lines for the
// orders its agents post.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "tools/headless/headlessgame.h"

class CCommand;
class CCountry;
class CCountryTag;
class CQRVAI;
class CUnitOrder;

// Digits only, at least one.
bool DevIsNumber(std::string const& text);

struct SOpponentArguments
{
  std::string m_Letters;  // the country's tag
  SHeadlessOptions m_Options;
  int m_nDays = 0;
};

// Takes the command's own option at arguments[i], moving i past its values; false when it is
// none of them.
using OpponentOptionFunction = std::function<bool(std::vector<std::string> const& arguments, std::size_t& i)>;

// Reads the command line into parsed; false when it is bad (the caller prints its usage).
bool DevReadOpponentArguments(std::vector<std::string> const& arguments, SOpponentArguments& parsed,
                              OpponentOptionFunction const& ownOption = {});

// Starts the game; false after printing "devtool NAME: error" when it cannot.
bool DevStartGame(CHeadlessGame& game, char const* name);

// The running game's country of those letters (tag and country; country null when the game has
// none) and its opponent; null when there is none.
CQRVAI* DevFindOpponent(std::string const& letters, CCountryTag& tag, CCountry*& country);

// Prints "devtool NAME: no computer country TAG" and answers the exit status 1.
int DevNoComputerCountry(char const* name, std::string const& letters);

// The line for the unit orders every such command prints: moves (ending " new" when
// markClear and the move clears the path), cancelled moves, new units, transfers and merges;
// empty for any other order.
std::string DevUnitOrderLine(CCommand const& command, bool markClear);

// The number of the unit an order is for, as text.
std::string DevUnitName(CUnitOrder const& order);

// Prints each line as "  order LINE" and empties lines.
void DevPrintOrders(std::vector<std::string>& lines);
