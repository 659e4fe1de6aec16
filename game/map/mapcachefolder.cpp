/*
 * Finds the folder for a map's caches, builds file paths in it and writes a cache file as a whole.
 * GetPath asks GetFolder anew on each call and passes an empty result on, so a caller tests one
 * string to learn that nothing can be kept. WriteReplacing takes a finished path and works through
 * the name that TemporaryFor gives.
 */
#include "game/map/mapcachefolder.h"

#include <unistd.h>

#include <cstdio>

#include "engine/frame/directorysettings.h"
#include "game/rules/gamelog.h"
#include "platform/win32/path.h"

namespace MapCacheFolder
{
CString GetFolder()
{
  // Never the working folder: a run from a checkout would write its caches into it.
  CString folder;
  // Both paths are joined to the next part without a separator, so each must already end with a
  // slash.
  if (Halvik::hasUserDataPath())
    folder = CString(Halvik::userDataPath()) + "cache/";
  else if (*Halvik::userCachePath() != '\0')
    folder = CString(Halvik::userCachePath());
  else
  {
    static bool logged = false;
    if (!logged)
      Log(__FILE__, __LINE__, LOG_ERROR) << "No user data or cache folder: the map's caches are not written."
                                         << std::endl;
    logged = true;
    return CString();
  }
  CDirectorySettings const* settings = CDirectorySettings::AccessInstance();
  // A loaded mod's name is one plain file name (the directory settings refuse any other).
  if (settings != nullptr && !settings->GetModName().IsEmpty())
    folder += CString("mod/") + settings->GetModName() + "/map/";
  else
    folder += "base/map/";
  Halvik::CreatePathIfNeeded(folder.GetCharPtr());
  return folder;
}

CString GetPath(CString const& fileName)
{
  CString const folder = GetFolder();
  return folder.IsEmpty() ? CString() : folder + fileName;
}

std::string TemporaryFor(std::string const& path)
{
  return path + "." + std::to_string(::getpid()) + ".tmp";
}

bool WriteReplacing(std::string const& path, std::string const& bytes)
{
  std::string const temporary = TemporaryFor(path);
  std::FILE* stream = std::fopen(temporary.c_str(), "wb");
  bool written = stream != nullptr && std::fwrite(bytes.data(), 1, bytes.size(), stream) == bytes.size();
  // The close comes first in the condition so that it runs even after a short write. It also
  // flushes buffered bytes, so a full disk may show only here.
  if (stream != nullptr)
    written = std::fclose(stream) == 0 && written;
  // The temporary file lies beside the target, so the rename stays within one file system.
  if (!written || std::rename(temporary.c_str(), path.c_str()) != 0)
  {
    std::remove(temporary.c_str());
    return false;
  }
  return true;
}
}
