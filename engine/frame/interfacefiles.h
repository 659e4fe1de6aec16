#pragma once
// The files of the interface folder that the start-up reads in turn (sprite definitions,
// layouts): the names ending in a suffix, lower-cased, the base folder's in ascending order
// and then the mod's, a base name left out when the mod has the same lower-cased name.

#include "engine/foundation/list.h"
#include "engine/foundation/string.h"

class CDirectorySettings;

// "<folder>/<lower-cased name>" paths, base files first.
CList<CString> ListInterfaceFiles(CDirectorySettings const& settings, CString const& suffix);
