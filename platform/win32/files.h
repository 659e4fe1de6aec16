#pragma once
// The Win32 file calls the engine makes. Paths are taken as the rest of the layer takes
// them (path.h): relative to the data folder, "\" as separator, case folded where a path
// does not exist as written.
#include "platform/win32/types.h"

namespace Windows {

// Removes the file; true on success.
BOOL DeleteFileA(const char* path);
// Attributes have no meaning here: does nothing and returns false.
BOOL SetFileAttributesA(const char* path, DWORD attributes);
// Creates one folder (permissions 0777); true when it was created or already exists
// (under any case of its name).
BOOL CreateDirectoryA(const char* path, void* securityAttributes);

}  // namespace Windows
