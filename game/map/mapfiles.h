#pragma once

// The map's data and cache files are named as the data files name them, with '\' between folders;
// these helpers give the names the file system takes.

#include <string>

#include "engine/foundation/string.h"

// The name with every '\' turned into '/', for the file layer's fopen.
std::string SlashedMapPath(CString const& path);

// The modification time in whole seconds; false when the file cannot be examined.
bool MapFileModificationTime(CString const& path, long long& seconds);
