/*
 * Turns backslashed map file names into slashed ones and asks the file system for a file's
 * modification time by them; seconds stays untouched when stat fails.
 */
#include "game/map/mapfiles.h"

#include <sys/stat.h>

#include "platform/win32/path.h"

std::string SlashedMapPath(CString const& path)
{
  std::string text = path.GetStdString();
  for (char& c : text)
    if (c == '\\')
      c = '/';
  return text;
}

bool MapFileModificationTime(CString const& path, long long& seconds)
{
  std::string const slashed = SlashedMapPath(path);
  struct stat info;
  if (::stat(Windows::GetFileSystemSuitablePath(slashed.c_str()), &info) != 0)
    return false;
  seconds = static_cast<long long>(info.st_mtime);
  return true;
}
