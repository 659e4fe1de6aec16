#pragma once
// A user folder of the test process's own, gone when it ends: the game's settings and map
// caches go there (XDG_DATA_HOME and XDG_CACHE_HOME), so tests running side by side never read
// each other's caches, and none reads the developer's own.
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

struct SPrivateUserFolder
{
  std::filesystem::path folder;

  explicit SPrivateUserFolder(std::string const& stem)
      : folder(std::filesystem::temp_directory_path() / (stem + "-" + std::to_string(::getpid())))
  {
    std::filesystem::create_directories(folder);
    ::setenv("XDG_DATA_HOME", folder.c_str(), 1);
    ::setenv("XDG_CACHE_HOME", folder.c_str(), 1);
  }
  ~SPrivateUserFolder()
  {
    std::error_code error;
    std::filesystem::remove_all(folder, error);
  }
  SPrivateUserFolder(SPrivateUserFolder const&) = delete;
  SPrivateUserFolder& operator=(SPrivateUserFolder const&) = delete;
};
