#include "platform/win32/path.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <mutex>
#include <sys/stat.h>
#include <unordered_map>
#include <unistd.h>
#include <vector>

#include "platform/win32/codepage.h"
#include "platform/win32/debug.h"

namespace {

bool IsAscii(const std::string& text) {
  for (unsigned char c : text) {
    if (c >= 0x80) return false;
  }
  return true;
}

std::string Slashed(const char* path) {
  std::string out(path ? path : "");
  for (char& c : out) {
    if (c == '\\') c = '/';
  }
  return out;
}

bool Exists(const std::string& path) {
  struct stat info;
  return ::stat(path.c_str(), &info) == 0;
}

// The names of a folder searched for a folded spelling, in the order the system lists them.
// The same files are looked for again and again (a texture's ".dds" form before its ".tga",
// every time a sprite takes it), and each search would read the whole folder; a listing is
// used again while the folder is the same one, unchanged since. A folder changed in the last
// seconds is read afresh each time: its time stamp may not yet show a change made within the
// same tick.
struct SListing {
  dev_t device = 0;
  ino_t inode = 0;
  timespec changed{};
  std::vector<std::string> names;
};

std::mutex gListingsLock;
std::unordered_map<std::string, SListing>& Listings() {
  static std::unordered_map<std::string, SListing> listings;
  return listings;
}

constexpr time_t kSettledSeconds = 2;

// Replaces component by the first name of the folder equal to it in folded case; false when
// the folder holds none or cannot be read.
bool FindFolded(const std::string& folder, std::string& component) {
  struct stat info;
  if (::stat(folder.c_str(), &info) != 0) return false;
  std::lock_guard<std::mutex> lock(gListingsLock);
  SListing fresh;
  SListing* listing = nullptr;
  auto kept = Listings().find(folder);
  if (kept != Listings().end() && kept->second.device == info.st_dev && kept->second.inode == info.st_ino &&
      kept->second.changed.tv_sec == info.st_mtim.tv_sec && kept->second.changed.tv_nsec == info.st_mtim.tv_nsec) {
    listing = &kept->second;
  } else {
    DIR* dir = ::opendir(folder.c_str());
    if (!dir) return false;
    while (struct dirent* entry = ::readdir(dir)) fresh.names.emplace_back(entry->d_name);
    ::closedir(dir);
    fresh.device = info.st_dev;
    fresh.inode = info.st_ino;
    fresh.changed = info.st_mtim;
    timespec now{};
    ::clock_gettime(CLOCK_REALTIME, &now);
    listing = &fresh;
    if (now.tv_sec - info.st_mtim.tv_sec >= kSettledSeconds) listing = &(Listings()[folder] = std::move(fresh));
  }
  for (const std::string& name : listing->names)
    if (Halvik::NamesEqualFolded(name.c_str(), component.c_str())) {
      component = name;
      return true;
    }
  return false;
}

// Resolves one spelling of a path component by component; see Halvik::ResolvePath.
std::string ResolveSpelling(const std::string& path) {
  if (path.empty() || Exists(path)) return path;
  std::string resolved;
  size_t pos = 0;
  if (path[0] == '/') {
    resolved = "/";
    pos = 1;
  }
  bool lost = false;  // once a component matches nothing, the rest cannot exist either
  while (pos <= path.size()) {
    size_t next = path.find('/', pos);
    if (next == std::string::npos) next = path.size();
    std::string component = path.substr(pos, next - pos);
    bool last = next == path.size();
    if (!component.empty() && component != "." && component != ".." && !lost) {
      std::string candidate = resolved + component;
      if (!Exists(candidate)) {
        std::string folder = resolved.empty() ? "." : resolved;
        if (!FindFolded(folder, component)) lost = true;
      }
    }
    resolved += component;
    if (!last) resolved += '/';
    pos = next + 1;
  }
  return resolved;
}

std::string& DataFolderOverride() {
  static std::string path;
  return path;
}

}  // namespace

namespace Windows {

const char* const QLDXGameDataFolder = "QRV Data Files";

void ConvertBackslashToSlash(char* path) {
  if (!path) return;
  for (; *path; ++path) {
    if (*path == '\\') *path = '/';
  }
}

const char* GetFileSystemSuitablePath(const char* path) {
  // One buffer a thread: the start reads files on more than one thread at a time.
  thread_local char outPath[1024];
  if (!path) return path;
  std::string text(path);
  if (IsAscii(text)) return path;
  std::string converted = Halvik::Cp1252ToUtf8(text);
  if (converted.size() >= sizeof(outPath)) return path;
  std::memcpy(outPath, converted.c_str(), converted.size() + 1);
  return outPath;
}

void SetDataPath() {
  static bool bIsChanged = false;
  if (bIsChanged) return;
  bIsChanged = true;
  std::string folder = Halvik::dataFolderPath();
  if (::chdir(folder.c_str()) != 0) {
    QLDX_Log(15, "Cannot change directory into the data folder: %s", folder.c_str());
  }
}

FILE* fopen_fixed(const char* path, const char* mode) {
  if (!path || !mode) return nullptr;
  SetDataPath();
  std::string name = Slashed(path);
  if (!name.empty() && name.back() == '.') name.pop_back();
  std::string resolved = Halvik::ResolvePath(name.c_str());
  FILE* file = std::fopen(resolved.c_str(), mode);
  // A folder opens for reading but holds no bytes: its length reads as the largest offset.
  struct stat info;
  if (file && ::fstat(fileno(file), &info) == 0 && S_ISDIR(info.st_mode)) {
    std::fclose(file);
    errno = EISDIR;
    return nullptr;
  }
  return file;
}

DIR* opendir_fixed(const char* path) {
  if (!path) return nullptr;
  SetDataPath();
  std::string resolved = Halvik::ResolvePath(path);
  return ::opendir(resolved.c_str());
}

}  // namespace Windows

namespace Halvik {

static char gBundlePath[1024];
static std::string* gResourcesPath = nullptr;
static std::string* gUserDataPath = nullptr;
static std::string* gUserCachePath = nullptr;
static std::vector<char> gTempPath;

const char* bundlePath() {
  char exe[PATH_MAX];
  ssize_t length = ::readlink("/proc/self/exe", exe, sizeof(exe) - 1);
  std::string folder = "./";
  if (length > 0) {
    exe[length] = 0;
    std::string full(exe);
    size_t slash = full.rfind('/');
    if (slash != std::string::npos) folder = full.substr(0, slash + 1);
  }
  if (folder.size() >= sizeof(gBundlePath)) folder = "./";
  std::memcpy(gBundlePath, folder.c_str(), folder.size() + 1);
  return gBundlePath;
}

const char* resourcesPath() {
  if (!gResourcesPath) {
    std::string bundle = bundlePath();
    std::string resources = bundle + "resources";
    struct stat info;
    if (::stat(resources.c_str(), &info) == 0 && S_ISDIR(info.st_mode)) {
      gResourcesPath = new std::string(resources + "/");
    } else {
      gResourcesPath = new std::string(bundle);
    }
  }
  return gResourcesPath->c_str();
}

namespace {
// "<$variable or ~/homeFolder>/grandstrategy/", created when missing; empty when neither names
// an absolute folder or it cannot be created.
std::string UserFolder(const char* variable, const char* homeFolder) {
  std::string base;
  if (const char* xdg = std::getenv(variable); xdg && *xdg == '/') {
    base = xdg;
  } else if (const char* home = std::getenv("HOME"); home && *home == '/') {
    base = std::string(home) + homeFolder;
  } else {
    return std::string();
  }
  std::string path = base + "/grandstrategy";
  CreatePathIfNeeded(path.c_str());
  if (!Exists(path)) return std::string();
  return path + "/";
}
}  // namespace

const char* userDataPath() {
  if (gUserDataPath) return gUserDataPath->c_str();
  std::string path = UserFolder("XDG_DATA_HOME", "/.local/share");
  if (path.empty()) return ".";
  gUserDataPath = new std::string(path);
  return gUserDataPath->c_str();
}

bool hasUserDataPath() {
  return std::strcmp(userDataPath(), ".") != 0;
}

const char* userCachePath() {
  if (gUserCachePath) return gUserCachePath->c_str();
  std::string path = UserFolder("XDG_CACHE_HOME", "/.cache");
  if (path.empty()) return "";
  gUserCachePath = new std::string(path);
  return gUserCachePath->c_str();
}

void CreatePathIfNeeded(const char* path) {
  if (!path) return;
  std::string full = Slashed(path);
  if (Exists(ResolvePath(full.c_str()))) return;
  size_t pos = 0;
  while (pos < full.size()) {
    size_t next = full.find('/', pos);
    if (next == std::string::npos) next = full.size();
    if (next > pos) {
      std::string run = ResolvePath(full.substr(0, next).c_str());
      if (!Exists(run) && ::mkdir(run.c_str(), 0777) != 0 && errno != EEXIST) return;
    }
    pos = next + 1;
  }
}

const char* winToMacPath(char* path) {
  Windows::ConvertBackslashToSlash(path);
  return path;
}

const char* winToMacPathG(const char* path) {
  size_t length = path ? std::strlen(path) : 0;
  if (length + 1 > gTempPath.size()) gTempPath.resize(length + 11);
  if (path) std::memcpy(gTempPath.data(), path, length);
  gTempPath[length] = 0;
  return winToMacPath(gTempPath.data());
}

long filelength(FILE* file) {
  if (!file) return 0;
  // Only a regular file has a length: a folder or a device would give the largest offset.
  struct stat info;
  if (::fstat(fileno(file), &info) != 0 || !S_ISREG(info.st_mode)) return -1;
  long position = std::ftell(file);
  std::fseek(file, 0, SEEK_END);
  long length = std::ftell(file);
  std::fseek(file, position, SEEK_SET);
  return length;
}

void setDataFolderPath(const char* path) {
  DataFolderOverride() = path ? path : "";
}

std::string dataFolderPath() {
  if (!DataFolderOverride().empty()) return DataFolderOverride();
  return std::string(bundlePath()) + Windows::QLDXGameDataFolder;
}

std::string ResolvePath(const char* path) {
  std::string raw = Slashed(path);
  if (IsAscii(raw)) return ResolveSpelling(raw);
  // Names with letters beyond ASCII: the UTF-8 spelling first, then the bytes as written.
  std::string converted = ResolveSpelling(Halvik::Cp1252ToUtf8(raw));
  if (Exists(converted)) return converted;
  std::string asWritten = ResolveSpelling(raw);
  if (Exists(asWritten)) return asWritten;
  return converted;
}

bool NamesEqualFolded(const char* a, const char* b) {
  if (!a || !b) return a == b;
  for (;; ++a, ++b) {
    unsigned char ca = static_cast<unsigned char>(*a);
    unsigned char cb = static_cast<unsigned char>(*b);
    if (ca >= 'A' && ca <= 'Z') ca = static_cast<unsigned char>(ca + 32);
    if (cb >= 'A' && cb <= 'Z') cb = static_cast<unsigned char>(cb + 32);
    if (ca != cb) return false;
    if (ca == 0) return true;
  }
}

}  // namespace Halvik
