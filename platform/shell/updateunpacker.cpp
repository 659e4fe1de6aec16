/*
 * Unpacks a zip archive over the install folder and removes the archive only when the whole run
 * succeeded. TryUpdateUnpackedFiles opens the archive and the root folder and hands both to
 * CUnpacker, which walks the entries once, writing files as it meets them and holding links back
 * until the walk is over. Folders are reached through descriptors, one component at a time from
 * the root, while full path strings serve the length check and the log. Some failures pass over
 * one entry and others end the walk, but each marks the run as failed. Files already written then
 * stay, and the next run writes them again.
 */
#include "platform/shell/updateunpacker.h"

#include <dirent.h>
#include <fcntl.h>
#include <minizip/unzip.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <utility>
#include <vector>

#include "platform/win32/debug.h"
#include "platform/win32/path.h"
#include "platform/win32/window.h"

namespace Halvik {

namespace {

constexpr size_t kMaxArchivePath = 2048;
constexpr size_t kMaxEntryName = 1023;
constexpr size_t kMaxComponent = 255;
constexpr size_t kMaxTargetPath = 4095;
constexpr size_t kBlockSize = 16384;

const char* const kPrefix = "UpdatedFiles.zip file exists in bundle resources, but ";

// An open folder descriptor, closed with its holder.
class CFolder {
 public:
  explicit CFolder(int fd = -1) : mFd(fd) {}
  ~CFolder() {
    if (mFd >= 0) ::close(mFd);
  }
  // The source is left at -1, so a descriptor is closed by one holder only.
  CFolder(CFolder&& other) noexcept : mFd(std::exchange(other.mFd, -1)) {}
  CFolder& operator=(CFolder&& other) noexcept {
    if (this != &other) {
      if (mFd >= 0) ::close(mFd);
      mFd = std::exchange(other.mFd, -1);
    }
    return *this;
  }
  int Fd() const { return mFd; }
  bool Ok() const { return mFd >= 0; }

 private:
  int mFd;
};

// Empty parts are dropped, so "a//b/" gives "a" and "b", and an empty path gives no parts.
std::vector<std::string> Split(const std::string& path) {
  std::vector<std::string> parts;
  size_t start = 0;
  while (start <= path.size()) {
    const size_t slash = path.find('/', start);
    const size_t end = slash == std::string::npos ? path.size() : slash;
    if (end > start) parts.push_back(path.substr(start, end - start));
    if (slash == std::string::npos) break;
    start = slash + 1;
  }
  return parts;
}

// Why a relative path may not be used inside the root, or null when it may: absolute, a ".."
// step, or a component over the limit.
const char* RefusedPath(const std::string& path) {
  if (!path.empty() && path[0] == '/') return "an absolute path";
  // Whole components are compared, so a name such as "a..b" is allowed. A "." step passes here and
  // is skipped by OpenFolders.
  for (const std::string& part : Split(path)) {
    if (part == "..") return "a '..' step";
    if (part.size() > kMaxComponent) return "a name over 255 bytes";
  }
  return nullptr;
}

// Opens (making it when missing) every folder of parts below the root, never following a
// link; an invalid folder when one is a link or not a folder.
CFolder OpenFolders(int root, const std::vector<std::string>& parts, bool create) {
  // Opens a second descriptor for the root, so that closing the returned folder leaves the
  // caller's root open. With no parts the result is the root itself.
  CFolder folder(::openat(root, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  for (const std::string& part : parts) {
    if (!folder.Ok()) break;
    if (part == ".") continue;
    // The result is not looked at because the open below decides: it fails when the folder is
    // missing, is a link or is something other than a folder.
    if (create) ::mkdirat(folder.Fd(), part.c_str(), 0755);  // an existing folder stays
    // O_NOFOLLOW guards only the last component of a path, which is why each call is given a
    // single name. The new folder is opened relative to the old one before the assignment closes
    // the old one.
    folder = CFolder(::openat(folder.Fd(), part.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
  }
  return folder;
}

// Removes what is at name in the folder, a folder with its contents, following no link.
bool RemoveItem(int folder, const char* name) {
  struct stat info;
  // Something already absent counts as removed.
  if (::fstatat(folder, name, &info, AT_SYMLINK_NOFOLLOW) != 0) return errno == ENOENT;
  if (!S_ISDIR(info.st_mode)) return ::unlinkat(folder, name, 0) == 0;
  const int fd = ::openat(folder, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) return false;
  // On success the stream owns fd and closedir closes it; only the failure branch has to close it
  // directly.
  DIR* dir = ::fdopendir(fd);
  if (!dir) {
    ::close(fd);
    return false;
  }
  bool ok = true;
  while (dirent* entry = ::readdir(dir)) {
    if (std::strcmp(entry->d_name, ".") == 0 || std::strcmp(entry->d_name, "..") == 0) continue;
    // The call stands before "&& ok" so that the remaining items are still removed after one has
    // failed.
    ok = RemoveItem(::dirfd(dir), entry->d_name) && ok;
  }
  ::closedir(dir);
  return ::unlinkat(folder, name, AT_REMOVEDIR) == 0 && ok;
}

// The link's target as a path relative to the root, or false when it leaves the root.
bool LinkTargetInsideRoot(const std::vector<std::string>& linkFolder, const std::string& target,
                          std::vector<std::string>& resolved) {
  // The target is resolved by name only, starting from the folder that holds the link. For a link
  // in a/b, "../c" resolves to a/c, while "../../../c" runs out of folders to leave and is
  // refused.
  if (target.empty() || target[0] == '/') return false;
  resolved = linkFolder;
  for (const std::string& part : Split(target)) {
    if (part == ".") continue;
    if (part == "..") {
      if (resolved.empty()) return false;
      resolved.pop_back();
    } else {
      resolved.push_back(part);
    }
  }
  return true;
}

// A link entry read during the walk and made after it. By then the archive's files are in place,
// and no later entry finds one of its folders replaced by a link from the same archive.
struct SLink {
  std::vector<std::string> folder;  // below the root
  std::string name;
  std::string target;
  std::string path;  // for the log
};

// Works on the zip's current entry, which Run moves forward and the other methods read. It owns
// neither the zip nor the root descriptor; the caller closes both after Run.
class CUnpacker {
 public:
  CUnpacker(unzFile zip, int root, std::string rootPath) : mZip(zip), mRoot(root), mRootPath(std::move(rootPath)) {}

  bool Run() {
    if (unzGoToFirstFile(mZip) != UNZ_OK) return Fail("unzGoToFirstFile() returns error! Can't install updates.");
    for (;;) {
      // A false result comes with mFailed already set, so stopping here cannot look like success.
      if (!Entry()) break;
      const int next = unzGoToNextFile(mZip);
      if (next == UNZ_END_OF_LIST_OF_FILE) break;
      if (next != UNZ_OK) {
        Fail("unzGoToNextFile() returns error! Can't install updates.");
        break;
      }
    }
    // Links collected so far are made even after a failure; the run still returns false.
    for (const SLink& link : mLinks) MakeLink(link);
    return !mFailed;
  }

 private:
  bool Fail(const char* what) {
    QLDX_Log(15, "%s%s", kPrefix, what);
    mFailed = true;
    return false;
  }
  // Returns nothing, unlike Fail, so that the caller decides whether the walk goes on with the
  // next entry.
  void FailFor(const char* what, const std::string& path) {
    QLDX_Log(15, "%s%s for file '%s'! Can't install updates.", kPrefix, what, path.c_str());
    mFailed = true;
  }

  // One entry; false stops the entry loop.
  bool Entry() {
    unz_file_info info;
    char name[kMaxEntryName + 2] = {};
    const int got = unzGetCurrentFileInfo(mZip, &info, name, sizeof name, nullptr, 0, nullptr, 0);
    if (got != UNZ_OK) return Fail("unzGetCurrentFileInfo() returns error! Can't install updates.");
    const std::string entry = name;
    if (info.size_filename > kMaxEntryName) {
      FailFor("an entry name is over 1,023 bytes", entry);
      return true;
    }
    // These folders hold macOS metadata added by the archiver; they are passed over without
    // counting as a failure.
    if (entry.find("__MACOSX/") != std::string::npos) return true;
    if (const char* why = RefusedPath(entry)) {
      FailFor((std::string("refused the entry: ") + why).c_str(), entry);
      return true;
    }
    // "a/b/c.txt" splits into "a/b" and "c.txt". A folder entry "a/b/" leaves the file name empty
    // and is finished once OpenFolders has made its folders.
    const size_t slash = entry.rfind('/');
    const std::string folderPart = slash == std::string::npos ? "" : entry.substr(0, slash);
    const std::string fileName = slash == std::string::npos ? entry : entry.substr(slash + 1);
    const std::string target = mRootPath + folderPart + "/" + fileName;
    if (target.size() > kMaxTargetPath) {
      FailFor("refused the entry: a path over 4,095 bytes", entry);
      return true;
    }
    const std::vector<std::string> folders = Split(folderPart);
    CFolder folder = OpenFolders(mRoot, folders, true);
    if (!folder.Ok()) {
      FailFor("cannot make a folder (or it is a link)", target);
      return true;
    }
    if (fileName.empty()) return true;  // a folder entry

    // The upper 16 bits of the external attributes hold the Unix mode when the archive was made on
    // such a system. 0xA1FF has both bits of 0xA000 and is a link; 0x81ED (a regular file, 0755)
    // has only one of them and is written as a file, with the owner-execute bit 0100 set.
    const unsigned mode = unsigned(info.external_fa >> 16);
    if ((mode & 0xA000u) == 0xA000u) return ReadLink(folders, fileName, target);
    return WriteFile(folder.Fd(), fileName, target, (mode & 0100u) != 0);
  }

  bool WriteFile(int folder, const std::string& name, const std::string& target, bool executable) {
    if (unzOpenCurrentFile(mZip) != UNZ_OK) return Fail("unzOpenCurrentFile() returns error! Can't install updates.");
    struct stat info;
    if (::fstatat(folder, name.c_str(), &info, AT_SYMLINK_NOFOLLOW) == 0) {
      // The open below refuses links, so an existing one is removed to make way for a regular
      // file. A read-only file is given owner write permission for the same reason: it could not
      // be opened for writing otherwise.
      if (S_ISLNK(info.st_mode)) ::unlinkat(folder, name.c_str(), 0);  // the link itself, never its target
      else if (S_ISREG(info.st_mode) && !(info.st_mode & S_IWUSR))
        ::fchmodat(folder, name.c_str(), (info.st_mode & 07777) | S_IWUSR, 0);
    }
    // The mode 0644 applies only to a file created here; an existing one is emptied and keeps its
    // permissions.
    const int fd = ::openat(folder, name.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd < 0) {
      unzCloseCurrentFile(mZip);
      QLDX_Log(15, "%sfopen() returns error for file '%s'! Can't install updates.", kPrefix, target.c_str());
      mFailed = true;
      return false;
    }
    std::vector<char> block(kBlockSize);
    for (;;) {
      // Gives the number of bytes unpacked, 0 at the end of the entry and a negative number on an
      // error.
      const int read = unzReadCurrentFile(mZip, block.data(), unsigned(block.size()));
      if (read < 0) {
        FailFor("unzReadCurrentFile() returns error", target);
        break;
      }
      if (read == 0) break;
      // A short count, as on a full disk, is treated as a failure of this entry; the walk
      // continues with the next.
      if (::write(fd, block.data(), size_t(read)) != read) {
        FailFor("fwrite() returns error", target);
        break;
      }
    }
    // Owner-executable entries are programs: everyone may run them, only the owner change them.
    if (executable) ::fchmod(fd, 0755);
    ::close(fd);
    // minizip reports a checksum mismatch only on closing, after the entry was read to its end.
    // The bad file is on disk by then, but the failure keeps the archive for another try.
    if (unzCloseCurrentFile(mZip) == UNZ_CRCERROR) FailFor("unzReadCurrentFile() returns error", target);
    return true;
  }

  bool ReadLink(const std::vector<std::string>& folders, const std::string& name, const std::string& target) {
    if (unzOpenCurrentFile(mZip) != UNZ_OK) {
      FailFor("unzOpenCurrentFile() returns error", target);
      return false;
    }
    std::vector<char> block(kBlockSize);
    // The content of a link entry is its target path. A single read takes up to 16384 bytes of it,
    // and an entry without content adds no link.
    const int read = unzReadCurrentFile(mZip, block.data(), unsigned(block.size()));
    unzCloseCurrentFile(mZip);
    if (read < 0) {
      FailFor("unzReadCurrentFile() returns error", target);
      return false;
    }
    if (read > 0) mLinks.push_back(SLink{folders, name, std::string(block.data(), size_t(read)), target});
    return true;
  }

  void MakeLink(const SLink& link) {
    auto fail = [&] {
      QLDX_Log(15, "%screating symlink from '%s' to '%s' fails! Can't install updates.", kPrefix, link.path.c_str(),
               link.target.c_str());
      mFailed = true;
    };
    std::vector<std::string> resolved;
    // symlinkat stops at a zero byte, so a target holding one would be checked in one form and
    // created in another. An empty result means the link points at the root itself, which is
    // refused as well.
    if (std::memchr(link.target.data(), 0, link.target.size()) ||
        !LinkTargetInsideRoot(link.folder, link.target, resolved) || resolved.empty()) {
      QLDX_Log(15, "%srefused the link '%s' to '%s': it leaves the install folder! Can't install updates.", kPrefix,
               link.path.c_str(), link.target.c_str());
      mFailed = true;
      return;
    }
    CFolder folder = OpenFolders(mRoot, link.folder, true);
    if (!folder.Ok()) return fail();
    // symlinkat does not replace anything, so whatever has the name goes first, even a folder with
    // its contents. If the removal fails, the link calls below fail too and report it.
    RemoveItem(folder.Fd(), link.name.c_str());
    if (::symlinkat(link.target.c_str(), folder.Fd(), link.name.c_str()) == 0) return;
    // Make the target as an empty file, then try once more.
    const std::vector<std::string> targetFolders(resolved.begin(), resolved.end() - 1);
    CFolder targetFolder = OpenFolders(mRoot, targetFolders, false);
    if (targetFolder.Ok()) {
      // There is no O_TRUNC, so a target that already exists keeps its content. Missing folders on
      // the way to the target are not created.
      const int fd = ::openat(targetFolder.Fd(), resolved.back().c_str(), O_WRONLY | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0644);
      if (fd >= 0) ::close(fd);
    }
    if (::symlinkat(link.target.c_str(), folder.Fd(), link.name.c_str()) != 0) fail();
  }

  unzFile mZip;
  int mRoot;
  // Ends with "/" and serves messages and the length check; files are opened through mRoot.
  std::string mRootPath;
  std::vector<SLink> mLinks;
  // Once set it stays set, so a later success cannot hide an earlier failure.
  bool mFailed = false;
};

}  // namespace

EUpdateResult TryUpdateUnpackedFiles(const char* dataFolder) {
  return TryUpdateUnpackedFiles(dataFolder, resourcesPath(), bundlePath());
}

EUpdateResult TryUpdateUnpackedFiles(const char* dataFolder, const std::string& resourcesFolder,
                                     const std::string& installRoot) {
  const std::string archive = resourcesFolder + "UpdatedFiles.zip";
  struct stat info;
  if (::stat(archive.c_str(), &info) != 0) return EUpdateResult::kNoArchive;
  // Tested before the archive is opened, so in the wrong place nothing is unpacked and the archive
  // stays.
  if (dataFolder && *dataFolder && ::stat((installRoot + dataFolder).c_str(), &info) != 0)
    return EUpdateResult::kNoDataFolder;

  // A path over the limit is not opened and is reported like an unreadable archive.
  unzFile zip = archive.size() <= kMaxArchivePath ? unzOpen64(archive.c_str()) : nullptr;
  if (!zip) {
    QLDX_Log(15, "%sis not a correct zip file! Can't install updates.", kPrefix);
    return EUpdateResult::kUnreadable;
  }
  // Only the success of this call matters, as a test that the archive can be read; the values are
  // not used.
  unz_global_info global;
  if (unzGetGlobalInfo(zip, &global) != UNZ_OK) {
    QLDX_Log(15, "%sunzGetGlobalInfo() returns error! Can't install updates.", kPrefix);
    unzClose(zip);
    return EUpdateResult::kUnreadable;
  }
  const int root = ::open(installRoot.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  // Stays false when the root cannot be opened, so that case also reaches the message box and
  // kFailed.
  bool installed = false;
  if (root >= 0) {
    std::string rootPath = installRoot;
    if (rootPath.empty() || rootPath.back() != '/') rootPath += '/';
    CUnpacker unpacker(zip, root, rootPath);
    installed = unpacker.Run();
    ::close(root);
  } else {
    QLDX_Log(15, "%sthe install folder '%s' cannot be opened! Can't install updates.", kPrefix, installRoot.c_str());
  }
  unzClose(zip);
  if (!installed) {
    Windows::MessageBoxA(nullptr,
                         "There has been a problem updating game files. Check qldx.log text file for detailed "
                         "problem description. The attempt to install the files will be repeated at every game "
                         "startup until the problem is gone.",
                         "Problem updating game files!", Windows::MB_OK);
    return EUpdateResult::kFailed;
  }
  // Deleting the archive marks the update as done: the next start finds none and returns
  // kNoArchive.
  std::remove(archive.c_str());
  return EUpdateResult::kInstalled;
}

}  // namespace Halvik
