/*
 * Prepares three things for start-up: logging to files, the text of the localisation tables in one
 * blob, and a checksum over the data files. The log table is the shared state:
 * InstallStartupLoggers fills it and RemoveStartupLoggers empties it, so the two are called as a
 * pair. The other two ask CDirectorySettings where the base and mod folders lie, so the active mod
 * has to be settled before they run. JoinLocalisationTables reports through Log, which makes
 * logging the service to install first.
 */
#include "engine/frame/startupservices.h"

#include <string>
#include <vector>

#include "engine/foundation/exception.h"
#include "engine/foundation/file.h"
#include "engine/foundation/log.h"
#include "engine/foundation/logcategories.h"
#include "engine/foundation/loggers.h"
#include "engine/frame/directorysettings.h"
#include "engine/frame/version.h"
#include "platform/win32/path.h"

namespace
{
// The logger is owned by the table: it is created when the file opens, deleted on removal, and
// null in between or when opening failed.
struct SLogFile
{
  char const* name;
  CFileLogger* pLogger;
};

// In the order they are opened; only four categories have a file of their own, the other
// seven files stay empty.
SLogFile g_LogFiles[] = {
    {"game.log", nullptr},   {"ai.log", nullptr},      {"setup.log", nullptr},
    {"error.log", nullptr},  {"system.log", nullptr},  {"memory.log", nullptr},
    {"time.log", nullptr},   {"message.log", nullptr}, {"text.log", nullptr},
    {"random.log", nullptr}, {"system_error.log", nullptr},
};

// Runs each pattern against the base folder, the mod folder or both. An unmodded folder gives the
// base only, a replaced one the mod only, and any other action both. With files set, a pattern is
// one exact path; otherwise it is a folder scan.
void AddChecksumFolder(CVersion& version, int folder, std::vector<char const*> const& patterns, bool files)
{
  CDirectorySettings* folders = CDirectorySettings::AccessInstance();
  int const action = folders->GetModAction(folder);
  auto add = [&](CString const& directory) {
    for (char const* pattern : patterns)
    {
      if (files)
        version.AddFile(directory + pattern);
      else
        version.AddDirectory(directory + pattern);
    }
  };
  if (action != CDirectorySettings::REPLACE)
    add(folders->GetOriginalDirectory(folder));
  if (action != CDirectorySettings::NOT_MODDED)
    add(folders->GetModDirectory(folder));
}
} // namespace

std::string UserLogFolder()
{
  std::string folder;
  if (Halvik::hasUserDataPath())
    folder = std::string(Halvik::userDataPath()) + "logs/";
  else if (*Halvik::userCachePath() != '\0')
    folder = std::string(Halvik::userCachePath()) + "logs/";
  else
    return std::string();
  Halvik::CreatePathIfNeeded(folder.c_str());
  return folder;
}

void InstallStartupLoggers(std::function<void(char const*)> const& onFailure)
{
  CFilterLogger* filter = new CFilterLogger();
  std::string const folder = UserLogFolder();
  for (SLogFile& file : g_LogFiles)
  {
    // Without a log folder this path is never opened; it only gives onFailure a name to show.
    std::string const path = (folder.empty() ? std::string("(no user folder)/") : folder) + file.name;
    file.pLogger = nullptr;
    try
    {
      // A file that cannot be opened throws, and the empty handler below leaves the logger null,
      // so one bad file does not stop the others.
      if (!folder.empty())
        file.pLogger = new CFileLogger(new CDiscFile(path.c_str(), FILE_TYPE_TEXT, true, ""));
    }
    catch (CFileException const&)
    {
    }
    if (file.pLogger == nullptr && onFailure)
      onFailure(path.c_str());
  }
  CFilterLogger::SetDefault(new CDebugWindowLogger());
  // The second number is a position in g_LogFiles: 4 is system.log, 0 game.log, 10
  // system_error.log and 2 setup.log. Reordering that table silently redirects these categories.
  int const routes[][2] = {{LogCategory::KERNEL_RELEASE, 4}, {LogCategory::GAME, 0},
                           {LogCategory::KELDANE_ERROR, 10}, {LogCategory::SETUP, 2}};
  for (auto const& route : routes)
    if (CFileLogger* logger = g_LogFiles[route[1]].pLogger)
      CFilterLogger::SetLogger(route[0], logger);
  // Installed last, when the default and the routes are already in place.
  CLogger::SetInstance(filter);
}

void RemoveStartupLoggers()
{
  // The logger goes first, so that nothing is logged through it while its files are being deleted.
  CLogger::SetInstance(nullptr);
  for (SLogFile& file : g_LogFiles)
  {
    delete file.pLogger;
    file.pLogger = nullptr;
  }
  CFilterLogger::SetDefault(nullptr);
}

int JoinLocalisationTables(CBlob& joined, std::function<void(CString const&)> const& onUnreadable)
{
  CList<CString> const tables =
      CDirectorySettings::AccessInstance()->GetFileList(CDirectorySettings::LOCALISATION, ".csv");
  int count = 0;
  for (auto it = tables.GetHead(); it.IsValid(); ++it)
  {
    try
    {
      CDiscFile file(*it, FILE_TYPE_BINARY, false, "");
      CBlob bytes;
      file.ReadData(bytes);
      // The joined text ends at a zero byte: one table's would hide every later table.
      char const* data = bytes.GetSize() > 0 ? static_cast<char const*>(bytes.GetData()) : "";
      unsigned long length = 0;
      while (length < bytes.GetSize() && data[length] != '\0')
        ++length;
      if (length < bytes.GetSize())
        Log(__FILE__, __LINE__, LogCategory::KELDANE_ERROR) << "Localisation table " << *it << " holds a zero byte at "
                                                            << length << "; it is read up to there" << std::endl;
      joined.Append(data, length);
      // A last row without its line feed would run into the next table's first.
      if (length > 0 && data[length - 1] != '\n')
        joined.Append("\n", 1);
      // An empty table counts as read too, although it adds no text.
      ++count;
    }
    catch (CFileException const&)
    {
      // Tables joined before the failure stay in the blob when the exception goes on.
      if (!onUnreadable)
        throw;
      onUnreadable(*it);
    }
  }
  return count;
}

void AddDataChecksum(CVersion& version)
{
  // A folder scan does not descend, so each subfolder needs a pattern of its own.
  AddChecksumFolder(version, CDirectorySettings::COMMON,
                    {"\\*.txt", "\\countries\\*.txt", "\\technologies\\*.txt", "\\units\\*.txt"}, false);
  AddChecksumFolder(version, CDirectorySettings::EVENTS, {"\\*.txt"}, false);
  AddChecksumFolder(version, CDirectorySettings::HISTORY,
                    {"\\advisors\\*.txt", "\\countries\\*.txt", "\\diplomacy\\*.txt", "\\provinces\\*.txt",
                     "\\wars\\*.txt"},
                    false);
  // These are exact file names. Scanned as patterns without "*", they would take in every entry of
  // their folders.
  AddChecksumFolder(version, CDirectorySettings::MAP, {"\\default.map", "\\cache\\time"}, true);
}
