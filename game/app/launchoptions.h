#pragma once
// What the program's command line asks of the start and of the running game: the game to
// launch (a date and a country; empty for the first bookmark and its first country) and the
// smoke options of the window tests: a speed to run at from the first frame, a number of
// frames after which the game quits with status 0, a screenshot of the last frame and the
// screen positions of the player's units and the provinces after the first frame (and of every
// named widget the first frame it is shown), request dialogs, messages of the given types sent
// to the player and console lines on the first frame, and a save game at the end. A saved game
// (a file and the country to play) replaces the date and country; the trace writes a line per
// selection change and per order posted or executed. The nudge tool replaces the game.

#include <string>
#include <vector>

struct SLaunchOptions
{
  std::string date;     // "Y.M.D"; empty: the first bookmark's
  std::string country;  // a tag; empty: the first bookmark's first country
  int speed = -1;       // 0 .. 4 unpaused from the first frame; -1: paused at the start
  int frames = -1;      // quit after this many in-game frames; -1: never
  std::string screenshot;
  bool positions = false;
  std::vector<std::string> dialogs;  // a request dialog with each of these countries on the first frame
  std::vector<std::string> messages;  // message types sent to the player at the first frame, in order
  std::vector<std::string> console;  // console lines typed on the first frame, in order
  std::string save;                  // a save game written before the quit of --frames
  std::string load;         // a saved game's file; empty: a new game
  std::string loadCountry;  // the country the saved game is played as
  bool trace = false;
  bool frameTimes = false;           // each frame's times on stdout (the frame benchmark reads them)
  bool nudge = false;                // the map-object nudge tool in place of the game
  std::string nudgeCountry;          // the country that discovers the map for it; empty: the default
  std::string script;                // a file of orders posted on their days (as the headless game's)
  std::string until;                 // "Y.M.D": the game pauses once its date reaches this day
  // A network game on 127.0.0.1 set up by commands: hosted at a port for a number of players
  // (itself included), or joined at the host's port under a name; the country is that of
  // --new-game, whose date the host gives every machine.
  int hostPort = 0;
  int players = 1;
  int joinPort = 0;
  std::string name;
  bool IsNetworkGame() const { return hostPort > 0 || joinPort > 0; }
  // The multiplayer menu's test options: the address a hosted game listens on in place of
  // every interface, and the network a scan probes (the text up to its last ".").
  std::string bind;
  std::string scanNetwork;

  // Any game or smoke option starts the game at once; without them the program opens the menu.
  bool SkipsMenu() const
  {
    return !date.empty() || speed >= 0 || frames >= 0 || !screenshot.empty() || positions || !dialogs.empty() ||
           !messages.empty() || !console.empty() || !save.empty() || !load.empty() || frameTimes ||
           !script.empty() || nudge || !until.empty() || IsNetworkGame();
  }

  // Reads the options from the arguments that follow the program's name and the data folder
  // (any order); false with a message for an unknown or incomplete option.
  bool Parse(int argc, char** argv, std::string& dataFolder, std::string& error);
};
