#pragma once
// What the computer countries did, counted as the game executes their orders and events, so
// every machine counts alike: the report's "opponents" line. Not saved; emptied with the game.

#include <string>

struct SOpponentStats
{
  int advisors = 0;
  int leadersHired = 0;     // leaders recruited, a ruler made general among them
  int leadersAssigned = 0;  // leaders given a command they did not hold
  int ideas = 0;
  int buildings = 0;
  int regiments = 0;
  int ships = 0;
  int warsDeclared = 0;
  int warsEnded = 0;
  int battles = 0;
  int siegesWon = 0;
  int provincesTaken = 0;
  int armiesShipped = 0;
  int colonists = 0;
  int coloniesGrown = 0;
  int missionaries = 0;
  int conversions = 0;
  int merchants = 0;
  int spies = 0;
  int loans = 0;    // bank loans taken
  int orders = 0;   // computer orders whose turn to execute came
  int refused = 0;  // of them, refused at execution
};

class CCountryTag;

class COpponentStats
{
public:
  static SOpponentStats& Access();
  static void Clear();
  // Whether the tag names a country the computer plays.
  static bool IsComputer(CCountryTag const& tag);
  // "opponents advisors=N leaders_hired=N ..." in the fields' order.
  static std::string Line();
};
