#pragma once
// Writing a file the player would lose: the bytes go whole to a temporary file beside the
// target (its name plus ".tmp"), are flushed to the disc, and only then renamed over the target.
// A crash, a full disc or a folder that refuses the temporary file leaves the old file whole.

#include <cstddef>
#include <string>

#include "engine/foundation/string.h"

// False when any step fails: the target is then untouched and the failure names the step, the
// path and the system's reason. The path is a game path (folders folded to their real case).
bool WriteFileReplacing(CString const& path, char const* data, size_t size, std::string& failure);
