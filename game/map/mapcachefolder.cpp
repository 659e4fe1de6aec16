#include "game/map/mapcachefolder.h"

#include "engine/frame/directorysettings.h"
#include "platform/win32/path.h"

namespace MapCacheFolder
{
CString GetFolder()
{
  CString folder = CString(Halvik::userDataPath()) + "cache/";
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
  return GetFolder() + fileName;
}
}
