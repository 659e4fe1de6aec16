#pragma once
// The large world of the simulation benchmarks: a data folder in the temporary folder holding
// the sample rules (common/ of the data folder) with `worldgen large` in place of their world,
// and a countries list of that many three-letter tags. An empty path when worldgen fails.

#include <unistd.h>

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

// The kind "armed" is the large world with native land, a second faith, islands, a fortress and a
// general per country: its own countries' list and histories are kept.
inline std::filesystem::path MakeLargeWorldFolder(std::string const& name, std::string const& dataFolder,
                                                  std::string const& worldgen, int countries,
                                                  std::string const& kind = "large")
{
  namespace fs = std::filesystem;
  fs::path const folder = fs::temp_directory_path() / (name + "_" + std::to_string(::getpid()));
  fs::remove_all(folder);
  fs::create_directories(folder);
  fs::copy(fs::path(dataFolder) / "common", folder / "common", fs::copy_options::recursive);
  // A game of an earlier benchmark works in its data folder, removed since: the shell would
  // complain that it cannot find the folder it starts in.
  std::error_code moved;
  fs::current_path(fs::temp_directory_path(), moved);
  std::string const command =
      "'" + worldgen + "' " + kind + " '" + folder.string() + "' 1 " + std::to_string(countries) + " > /dev/null";
  if (std::system(command.c_str()) != 0)
    return fs::path();
  if (kind == "armed")
    return folder;
  std::ofstream list(folder / "common" / "countries.txt");
  for (int i = 0; i < countries; ++i)
  {
    std::string tag = "AAA";
    tag[0] = static_cast<char>('A' + i / 676 % 26);
    tag[1] = static_cast<char>('A' + i / 26 % 26);
    tag[2] = static_cast<char>('A' + i % 26);
    list << tag << " = { }\n";
  }
  return folder;
}

// A benchmark program's main over a large world made once: runs the benchmarks, ends the game
// before its folder goes, then removes the folder.
template <class W>
int RunBenchmarksOnLargeWorld(int argc, char** argv, W& (*world)())
{
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  std::filesystem::path const folder = world().folder;
  world().game.reset();
  if (!folder.empty())
    std::filesystem::remove_all(folder);
  benchmark::Shutdown();
  return 0;
}
