#pragma once
// The large generated world of the map benchmarks: worldgen writes it once per run into a
// fresh temporary folder, and the map's caches go to a user data folder of the run's own
// (set before anything asks for it), so every cold load really starts without caches.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace LargeWorld
{
inline std::filesystem::path const& Folder()
{
  static std::filesystem::path const folder = [] {
    std::filesystem::path const root =
        std::filesystem::temp_directory_path() / ("largeworld-" + std::to_string(::getpid()));
    std::filesystem::remove_all(root);
    std::filesystem::create_directories(root / "user");
    ::setenv("XDG_DATA_HOME", (root / "user").c_str(), 1);
    std::string const command = std::string("'") + WORLDGEN_PATH + "' large '" + (root / "world").string() + "'";
    if (std::system(command.c_str()) != 0)
      std::fprintf(stderr, "worldgen failed: %s\n", command.c_str());
    std::atexit([] {
      std::error_code error;
      std::filesystem::remove_all(std::filesystem::temp_directory_path() /
                                      ("largeworld-" + std::to_string(::getpid())),
                                  error);
    });
    return root;
  }();
  return folder;
}

// The world's map folder.
inline std::string MapFolder()
{
  return (Folder() / "world" / "map").string();
}

// Empties the map caches of the run's user data folder.
inline void RemoveCaches()
{
  std::error_code error;
  std::filesystem::remove_all(Folder() / "user" / "grandstrategy" / "cache", error);
}
}
