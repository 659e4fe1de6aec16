#pragma once
// The process-wide services that start-up brings up before the application exists, shared by
// the game's start and the headless data check so that both read a data folder alike: the
// eleven log files with their four routes, the localisation tables joined into the text
// database, and the data checksum over the files that must agree between machines.

#include <functional>
#include <string>

#include "engine/foundation/blob.h"
#include "engine/foundation/string.h"

class CVersion;

// The folder the logs go to, ending with "/", created when missing: "logs/" in the user's data
// folder, else in the user's cache folder (the rule of the map caches); empty without either.
// Never the data folder, which may be read-only or shared by several users.
std::string UserLogFolder();

// Opens the eleven files of UserLogFolder() (game, ai, setup, error, system, memory, time, message,
// text, random, system_error), routes Kernel Release, Game, Keldane Error and Setup to theirs
// and everything else to the debug output, and installs the filter as the logger. A file that
// cannot be created is told to onFailure (its path) and its route stays empty; without a log
// folder every file is told so.
void InstallStartupLoggers(std::function<void(char const*)> const& onFailure = {});
// Removes the logger and closes the files.
void RemoveStartupLoggers();

// Every localisation table of the folder (the base game's the mod does not shadow, then the
// mod's) appended to one blob in that order. A table that cannot be read is told to
// onUnreadable; without one the file exception goes on to the caller. Answers the tables read.
int JoinLocalisationTables(CBlob& joined, std::function<void(CString const&)> const& onUnreadable = {});

// Adds the data files to the version's data value: per folder the base files unless the mod
// replaces the folder, and the mod's files when the folder is modded (common, events, history
// by pattern; the map file and the map cache stamp).
void AddDataChecksum(CVersion& version);
