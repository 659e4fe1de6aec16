#pragma once
// The province history files, read on the load workers. Reading one file changes only the
// history it reads into and the log (the rule tables it looks names up in are only read), so
// each file is read into a history of its own on a worker with its log lines kept, and the
// calling thread takes the histories over in file order, replaying each file's lines as it
// does: histories and log are those of reading the files one after another on that thread.
// A file stays on the calling thread, read in its turn, when its province has another file (the
// reads of one history follow each other) or when it holds an advisor (see CAdvisorsLeftOut).

#include <functional>
#include <vector>

#include "engine/foundation/string.h"

class CProvinceHistory;

namespace ProvinceHistoryFiles
{
struct SFile
{
  CString path;
  int id = 0;
  CProvinceHistory** history = nullptr;  // the province's slot: a history read elsewhere replaces it
};

// Reads one file into the history and logs what it read; throws as reading does.
using ReadFile = std::function<void(CProvinceHistory& history, CString const& path, int id)>;

// Reads every file with `read`. A read that throws ends the whole: the histories before it
// stand read, its own as far as it came, the later ones as they were.
void ReadAll(std::vector<SFile> const& files, ReadFile const& read);
}
