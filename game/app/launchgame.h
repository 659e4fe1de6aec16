#pragma once
// A game launched without the menu: the history applied to the launch date, then the setup
// orders posted on a local "Launch" session (the player, the player's country, the game-play
// options, the seed and the start), then the running game's idler built over the started game.
// The front end launches through the same idler builder, and is built beside it.

#include "engine/foundation/string.h"

class CCountryTag;
class CFrontEnd;
class CNudgeIdler;
class CInGameIdler;
class CMultiplayerConfiguration;
class CQRVApplication;
class CQRVDate;
class CQRVGraphics;
class CQRVGui;
struct SNetworkSetupOptions;

// The first bookmark of the bookmark database and its first country; false when there is none.
bool FirstBookmark(CQRVDate& date, CCountryTag& country);

// Replaces the application's session by a local "Launch" session, posts the setup orders on it
// and runs it until the start order has executed. False (with the reason) when the country is
// unknown or the game did not start.
bool LaunchGame(CQRVApplication& application, CQRVDate const& date, CCountryTag const& country, int seed,
                CString& error);

// The same for a saved game (a file of the data folder, or absolute) played as the country: the
// load order first, as the setup page's saved-game tab posts it, then the player and the start.
bool LaunchSavedGame(CQRVApplication& application, CString const& path, CCountryTag const& country, int seed,
                     CString& error);

// The same for a network game on 127.0.0.1 set up by commands (hosted or joined, as the
// options say): the application's session becomes the network session; the host posts the
// launch date. False (with the reason) when the session cannot open or the game did not start.
bool LaunchNetworkGame(CQRVApplication& application, SNetworkSetupOptions const& options, CString& error);

// The running game's idler for the application's started game, alone (not multiplayer).
CInGameIdler* CreateInGameIdler(CQRVApplication& application);
// The same on the given graphics and interface, over the network game of the configuration
// when multiplayer.
CInGameIdler* CreateInGameIdler(CQRVGraphics& graphics, CQRVGui& gui, CQRVApplication& application, bool multiplayer,
                                CMultiplayerConfiguration& configuration);

// The front end over the application's world: the menu of the program's start and of the
// return from a game.
CFrontEnd* CreateFrontEnd(CQRVApplication& application);
// The map-object nudge tool in place of the game; tag: the country that discovers the map.
CNudgeIdler* CreateNudgeIdler(CQRVApplication& application, CString const& tag);
CNudgeIdler* CreateNudgeIdler(CQRVGraphics& graphics, CQRVGui& gui, CQRVApplication& application, CString const& tag);
