#pragma once
// The map's ";"-separated tables (province definitions, adjacencies) cut into rows of cells:
// a cell ends at ";" or at the end of its line; carriage returns are dropped. Bytes pass
// through unchanged.

#include <vector>

#include "engine/foundation/string.h"

// Every row of the file; throws CFileException when it cannot be opened.
std::vector<std::vector<CString>> ReadCellRows(CString const& path);
