/*
 * Merges two folder listings as the mod action decides: base files alone, mod files alone, or both
 * with mod names hiding equal base names. Without a system the list comes back empty.
 */
#include "engine/frame/interfacefiles.h"

#include <algorithm>
#include <string>
#include <vector>

#include "engine/foundation/system.h"
#include "engine/frame/directorysettings.h"

namespace
{
std::vector<std::string> LowerSorted(CList<CString> const& names)
{
  std::vector<std::string> result;
  for (CList<CString>::Iterator it = names.GetHead(); it; it++)
  {
    CString name = *it;
    name.ToLower();
    result.push_back(name.GetStdString());
  }
  // The binary search in ListInterfaceFiles relies on this order, and lower-casing first makes
  // that search ignore case.
  std::sort(result.begin(), result.end());
  return result;
}
} // namespace

CList<CString> ListInterfaceFiles(CDirectorySettings const& settings, CString const& suffix)
{
  CList<CString> paths;
  CSystem* system = CSystem::AccessInstance();
  if (system == nullptr)
    return paths;
  int const folder = CDirectorySettings::INTERFACE;
  int const action = settings.GetModAction(folder);
  std::vector<std::string> mod;
  // For an unmodded folder the list stays empty, so it hides no base name and adds no path below.
  if (action != CDirectorySettings::NOT_MODDED)
    mod = LowerSorted(system->GetFileNames(settings.GetModDirectory(folder), suffix));
  if (action != CDirectorySettings::REPLACE)
  {
    CString const base = settings.GetOriginalDirectory(folder);
    for (std::string const& name : LowerSorted(system->GetFileNames(base, suffix)))
      if (!std::binary_search(mod.begin(), mod.end(), name))
        paths.Append(base + "/" + CString(name));
  }
  for (std::string const& name : mod)
    paths.Append(settings.GetModDirectory(folder) + "/" + CString(name));
  return paths;
}
