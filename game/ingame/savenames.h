#pragma once
// The names of the save page: a saved game's row caption and the name proposed for a new save.

#include "engine/foundation/string.h"

class CQRVDate;

// The file name cut before its first ".qrv" (the whole name when it holds none).
CString SaveRowCaption(CString const& file);
// The country's name with its first blank made "_", followed by the date in dash form
// (1805_03_05), with "mp_" in front in a network game. Characters a save name may not hold
// become "_", so the proposal always saves.
CString ProposedSaveName(CString const& country, CQRVDate const& date, bool multiplayer);
