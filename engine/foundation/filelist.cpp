/*
 * Reads a folder and a run of file names and hands them back as joined paths. ReadMember checks
 * each text before storing it, and GetFileName checks the join again. GetNextNumber moves only the
 * index, which callers pass to GetFileName.
 */
#include "engine/foundation/filelist.h"

#include "engine/foundation/keywords.h"
#include "engine/foundation/log.h"
#include "engine/foundation/logcategories.h"
#include "engine/foundation/reader.h"

namespace
{
}

bool Cfilelist::IsConfinedPath(CString const& path)
{
  std::string const& text = path.GetStdString();
  if (!text.empty() && (text[0] == '/' || text[0] == '\\'))
    return false;
  // Rejects "c:x" as well as "c:\x", since a drive letter alone already leaves the folder.
  if (text.size() >= 2 && text[1] == ':')
    return false;
  // Every step between separators must be something other than "..".
  size_t start = 0;
  while (start <= text.size())
  {
    size_t end = text.find_first_of("/\\", start);
    if (end == std::string::npos)
      end = text.size();
    // Compares the whole step, so "a/../b" fails while "a..b" and "..." pass.
    if (text.compare(start, end - start, "..") == 0)
      return false;
    start = end + 1;
  }
  return true;
}

void Cfilelist::ReadMember(CReader& reader, int token)
{
  if (token != KW_dir && token != KW_file)
  {
    reader.SkipToken();
    return;
  }
  CString text;
  reader.Read(text, false);
  if (!IsConfinedPath(text))
  {
    Log(__FILE__, __LINE__, LogCategory::KELDANE_ERROR) << "File list entry leaves its folder: \"" << text << "\" in file: \""
                                           << reader.GetFileName() << "\"." << std::endl;
    return;
  }
  if (token == KW_dir)
    _Folder = text;
  else
    _Files.Add(text);
}

CString Cfilelist::GetFileName(int i) const
{
  if (i < 0 || i >= _Files.GetSize())
    return CString("");
  // Folder and name are joined as they stand, so check the join as well ("." and "./x").
  CString path = _Folder + _Files[i];
  return IsConfinedPath(path) ? path : CString("");
}

int Cfilelist::GetNextNumber()
{
  // Three names give 1, 2, 0; an empty list stays at 0, for which GetFileName answers "".
  _nCurrent = _nCurrent + 1 < _Files.GetSize() ? _nCurrent + 1 : 0;
  return _nCurrent;
}
