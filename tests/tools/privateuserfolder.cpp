// Every test process of the tools gets a user folder of its own, gone when it ends: the
// programs it starts keep their settings and map caches there, so test cases running side by
// side never rebuild or read each other's caches, and none reads the developer's own.

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

namespace
{
struct SPrivateUserFolder
{
  std::filesystem::path folder;

  SPrivateUserFolder()
  {
    folder = std::filesystem::temp_directory_path() / ("grandstrategy-test-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    ::setenv("XDG_DATA_HOME", folder.c_str(), 1);
    ::setenv("XDG_CACHE_HOME", folder.c_str(), 1);
  }
  ~SPrivateUserFolder()
  {
    std::error_code error;
    std::filesystem::remove_all(folder, error);
  }
};

SPrivateUserFolder const g_UserFolder;
} // namespace
