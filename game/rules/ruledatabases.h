#pragma once
// Loading and releasing every rule database in the fixed start-up order. The order matters
// where one file names entries of another (the technology file adds modifier kinds that every
// later set has; trade goods name buildings), and it fixes the ids of the keywords the
// databases register, which the binary script encoding carries between machines.
//
// Start-up calls LoadRuleDataBases before the countries and the map, and LoadRuleDataBasesAfterMap
// after the map; shut-down calls UnloadRuleDataBases. Each file is taken from the common data
// folder of the base game or of the active mod (CDirectorySettings). A file that cannot be
// opened throws CFileException, logged here as "File exception:\n" and its text, and passed on;
// any other exception is logged as "Unknown error while loading files!\n" and passed on.
// Loading again after UnloadRuleDataBases gives the same rules.

#include <memory>

#include "engine/foundation/reader.h"
#include "engine/foundation/string.h"

// A reader named "UNNAMED_SESSION" on a file of the common folder ("defines.txt"); throws
// CFileException when it cannot be opened.
std::unique_ptr<CReader> OpenRuleFile(CString const& fileName);
// The path OpenRuleFile reads: the mod's copy when the mod replaces the common folder or
// extends it and holds the file, else the base game's.
CString GetRuleFilePath(CString const& fileName);

// The game constants ("defines.txt"), read before graphics and the databases.
void LoadDefines();
// Modifier definitions, technology phase 1, static and event modifiers, ..., technology phase 2,
// the message types and the advisor types (none when the folder has no "advisortypes.txt").
void LoadRuleDataBases();
// Triggered modifiers (their conditions may name provinces and countries), the spy actions,
// the bookmarks, then the events of the events folders (game/script/eventmanager.h).
void LoadRuleDataBasesAfterMap();
// The bookmarks of "bookmarks.txt" (they name countries); none when the folder has no such file.
void LoadBookmarks();
// Releases every rule database and the modifier definitions, in the shut-down order.
void UnloadRuleDataBases();
