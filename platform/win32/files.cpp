/*
 * Carries Win32 file calls over to POSIX ones. SetDataPath runs before ResolvePath because
 * relative names are looked up from the working directory.
 */
#include "platform/win32/files.h"

#include <cerrno>
#include <cstdio>
#include <string>
#include <sys/stat.h>

#include "platform/win32/path.h"

namespace Windows {

BOOL DeleteFileA(const char* path) {
  if (!path) return FALSE_;
  SetDataPath();
  std::string resolved = Halvik::ResolvePath(path);
  return std::remove(resolved.c_str()) == 0 ? TRUE_ : FALSE_;
}

BOOL SetFileAttributesA(const char*, DWORD) {
  return FALSE_;
}

BOOL CreateDirectoryA(const char* path, void*) {
  if (!path) return FALSE_;
  SetDataPath();
  std::string resolved = Halvik::ResolvePath(path);
  struct stat info;
  // A plain file of this name answers false without trying mkdir; EEXIST below covers a name that
  // appears between the two calls.
  if (::stat(resolved.c_str(), &info) == 0) return S_ISDIR(info.st_mode) ? TRUE_ : FALSE_;
  return ::mkdir(resolved.c_str(), 0777) == 0 || errno == EEXIST ? TRUE_ : FALSE_;
}

}  // namespace Windows
