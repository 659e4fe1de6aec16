#include "game/map/mapcachefolder.h"

#include <unistd.h>

#include "engine/frame/directorysettings.h"
#include "game/rules/gamelog.h"
#include "platform/win32/path.h"

namespace MapCacheFolder
{
CString GetFolder()
{
  // Never the working folder: a run from a checkout would write its caches into it.
  CString folder;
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
}
