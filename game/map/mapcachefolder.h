#pragma once
// The map's caches (neighbour paths, and whatever else the map computes once and reads back)
// live in the user's own data folder, not beside the map: the data folder may be read-only,
// and two mods with different maps must not share one cache. The folder is
// "<user data folder>/cache/base/map/" without a mod and "<user data folder>/cache/mod/<mod
// name>/map/" with one; it is created on first use. Without a usable user data folder the
// caches go to the user's cache folder ("<cache folder>/base/map/" ...); without either they
// are not kept at all (one log line says so).

#include <string>

#include "engine/foundation/string.h"

namespace MapCacheFolder
{
// The folder of the active mod (ends with "/"); empty when there is none.
CString GetFolder();
// The path of a cache file in it; empty when there is no folder.
CString GetPath(CString const& fileName);
// The temporary file a cache is written to before it is renamed over the path: of this process
// alone, since another game loading a map at the same time writes to the same names.
std::string TemporaryFor(std::string const& path);
// Writes the bytes to the path's temporary file and renames it over the path, so that a write
// cut short never leaves half a file; false, with no temporary file left, when either fails.
// The path is opened as it stands (a file system path of this program's own spelling).
bool WriteReplacing(std::string const& path, std::string const& bytes);
}
