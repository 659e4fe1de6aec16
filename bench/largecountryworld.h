#pragma once
// A data folder of the sample rules with the generated large world (`worldgen large`) in place
// of its own map and a countries file of the given number of countries (AAA, AAB, ...): the
// world of the save and country benchmarks. Empty when worldgen fails.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

inline std::filesystem::path MakeLargeCountryWorld(char const* name, char const* dataFolder, char const* worldgen,
                                                   int countries)
{
  namespace fs = std::filesystem;
  fs::path const folder = fs::temp_directory_path() / (std::string(name) + "_" + std::to_string(::getpid()));
  fs::remove_all(folder);
  fs::create_directories(folder);
  fs::copy(fs::path(dataFolder) / "common", folder / "common", fs::copy_options::recursive);
  std::string const command = std::string("'") + worldgen + "' large '" + folder.string() + "' 1 " +
                              std::to_string(countries) + " > /dev/null";
  if (std::system(command.c_str()) != 0)
    return fs::path();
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
