/*
 * Reads the command line in one pass from left to right, then rejects combinations that cannot go
 * together. A repeated option with a single value keeps the last one, while dialogs, messages and
 * console lines add up. The pass stops at the first error, with the fields read before it already
 * set.
 */
#include "game/app/launchoptions.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace
{
// Accepts a decimal number only when it fills the whole text: "12x" stops at the x and fails, and
// an empty text leaves end at its start. A number too big for long comes back clamped to the limit
// of long, which the range test rejects. On failure value keeps its old content.
bool ReadNumber(char const* text, int low, int high, int& value)
{
  char* end = nullptr;
  long const number = std::strtol(text, &end, 10);
  if (end == text || *end != 0 || number < low || number > high)
    return false;
  value = static_cast<int>(number);
  return true;
}
} // namespace

bool SLaunchOptions::Parse(int argc, char** argv, std::string& dataFolder, std::string& error)
{
  for (int i = 1; i < argc; ++i)
  {
    // An argument that matches no option becomes the data folder; a second such argument is an
    // error, as is an unmatched one starting with "--".
    std::string const option = argv[i];
    bool const hasValue = i + 1 < argc;
    // Needs two more arguments. With "--new-game" followed by just one, i + 2 equals argc, the
    // branch is passed over and the option ends up reported as incomplete.
    if (option == "--new-game" && i + 2 < argc)
    {
      date = argv[++i];
      country = argv[++i];
    }
    else if (option == "--speed" && hasValue)
    {
      // The comma expression stores the message and then yields false as the return value.
      if (!ReadNumber(argv[++i], 0, 4, speed))
        return error = "--speed takes 0 to 4", false;
    }
    else if (option == "--frames" && hasValue)
    {
      if (!ReadNumber(argv[++i], 0, 100000000, frames))
        return error = "--frames takes a count", false;
    }
    else if (option == "--screenshot" && hasValue)
      screenshot = argv[++i];
    else if (option == "--message" && hasValue)
      messages.push_back(argv[++i]);
    else if (option == "--positions")
      positions = true;
    else if (option == "--dialog" && hasValue)
      dialogs.push_back(argv[++i]);
    else if (option == "--console" && hasValue)
      console.push_back(argv[++i]);
    else if (option == "--save" && hasValue)
      save = argv[++i];
    else if (option == "--load" && i + 2 < argc)
    {
      load = argv[++i];
      loadCountry = argv[++i];
    }
    else if (option == "--trace")
      trace = true;
    else if (option == "--frame-times")
      frameTimes = true;
    else if (option == "--nudge")
    {
      // The next argument is looked at before it is consumed: "SWE" is taken as the country, while
      // "data" has four letters and is left for the next turn of the loop as the data folder.
      nudge = true;
      // An optional country tag: three capitals or digits (a data folder is never one).
      if (hasValue && std::strlen(argv[i + 1]) == 3 &&
          std::all_of(argv[i + 1], argv[i + 1] + 3, [](char c) { return (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'); }))
        nudgeCountry = argv[++i];
    }
    else if (option == "--script" && hasValue)
      script = argv[++i];
    else if (option == "--until" && hasValue)
      until = argv[++i];
    else if (option == "--host" && hasValue)
    {
      if (!ReadNumber(argv[++i], 1, 65535, hostPort))
        return error = "--host takes a port", false;
    }
    else if (option == "--players" && hasValue)
    {
      if (!ReadNumber(argv[++i], 1, 64, players))
        return error = "--players takes a count", false;
    }
    else if (option == "--join" && hasValue)
    {
      if (!ReadNumber(argv[++i], 1, 65535, joinPort))
        return error = "--join takes a port", false;
    }
    else if (option == "--name" && hasValue)
      name = argv[++i];
    else if (option == "--bind" && hasValue)
      bind = argv[++i];
    else if (option == "--scan-network" && hasValue)
      scanNetwork = argv[++i];
    else if (option.rfind("--", 0) == 0 || !dataFolder.empty())
      return error = "unknown or incomplete option " + option, false;
    else
      dataFolder = option;
  }
  // Ports are read in the range 1 to 65535 and default to 0, so above zero means the option was
  // given.
  if (hostPort > 0 && joinPort > 0)
    return error = "--host and --join exclude each other", false;
  if (IsNetworkGame() && !load.empty())
    return error = "a network game starts with --new-game", false;
  if (hostPort > 0 && joinPort > 0)
    return error = "--host and --join exclude each other", false;
  if (IsNetworkGame() && !load.empty())
    return error = "a network game starts with --new-game", false;
  return true;
}
