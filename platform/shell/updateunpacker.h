#pragma once
// Installs an update an updater left in the resources: "UpdatedFiles.zip" is unpacked over
// the folder that contains the program (entry names are paths relative to it, "/" between
// folders), with its folders, owner-executable bits and symbolic links, and deleted once
// everything was installed. When anything fails the archive stays, a message box says so,
// and the next start tries again.
//
// The archive is outside input and is confined to the install root: names that are absolute,
// hold a ".." step or exceed the working limits are refused, as are links whose targets
// leave the root; folders and files are reached one component at a time without following
// links, so nothing already in the root can lead a write outside it; executables get 0755.
#include <string>

namespace Halvik {

enum class EUpdateResult {
  kNoArchive,   // nothing to install
  kNoDataFolder,  // the data folder is not beside the program: not our installation
  kUnreadable,  // not a zip archive: logged, archive kept, no message box
  kInstalled,   // installed, archive deleted
  kFailed,      // something failed: logged, message box shown, archive kept
};

// The program's form: the archive in resourcesPath(), installed over bundlePath().
// dataFolder names the folder that must exist beside the program; null or empty skips that test.
EUpdateResult TryUpdateUnpackedFiles(const char* dataFolder);
// The same over explicit folders (both ending with "/").
EUpdateResult TryUpdateUnpackedFiles(const char* dataFolder, const std::string& resourcesFolder,
                                     const std::string& installRoot);

}  // namespace Halvik
