#pragma once
// Cfilelist is a persistent list of file names under one folder, such as a music play list:
// one "dir" string followed by any number of "file" strings. GetNextNumber walks the list round
// and round. Names come from data files and mods, so a name that would leave the data folder (an
// absolute path or a ".." step) is logged and left out.

#include "engine/foundation/array.h"
#include "engine/foundation/persistent.h"
#include "engine/foundation/string.h"

class Cfilelist : public CPersistent
{
public:
  Cfilelist() : _nCurrent(0) {}
  // Copies folder and names; the copy starts at index 0.
  Cfilelist(Cfilelist const& other) : CPersistent(other), _Files(other._Files), _Folder(other._Folder), _nCurrent(0) {}
  // Copies folder, names and the index.
  Cfilelist& operator=(Cfilelist const& other) = default;

  // "dir" reads the folder, "file" appends a name; other keys are skipped without a report.
  void ReadMember(CReader& reader, int token) override;

  // The folder followed directly by the i-th name; "" when there is no such name (or the join
  // would leave the folder).
  CString GetFileName(int i) const;
  // The next index, wrapping to 0 after the last: 1, 2, ..., n-1, 0, 1, ...
  int GetNextNumber();
  bool IsEmpty() const { return _Files.IsEmpty(); }
  int GetSize() const { return _Files.GetSize(); }
  int GetCurrent() const { return _nCurrent; }
  CString const& GetFolder() const { return _Folder; }

  // A path that stays inside the folder it is given for: relative, without ".." steps.
  static bool IsConfinedPath(CString const& path);

private:
  CArray<CString> _Files;
  CString _Folder;
  int _nCurrent; // the index GetNextNumber returned last
};
