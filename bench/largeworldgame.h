#pragma once
// What the screens' benchmarks on the large generated world share: the world given the
// sample data's interface, pictures and texts, and the tag of its first country.
#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "game/country/countrydatabase.h"

namespace LargeWorldGame
{
inline void CopySampleParts(std::filesystem::path const& world)
{
  std::filesystem::path const sample = std::filesystem::path(PROJECT_SOURCE_DIR) / "data";
  for (char const* part : {"localisation", "interface", "gfx"})
  {
    std::filesystem::remove_all(world / part);
    std::filesystem::copy(sample / part, world / part, std::filesystem::copy_options::recursive);
  }
}

// The first country of the world's history files ("TAG - Name.txt"), once the databases are read.
inline CCountryTag FirstCountry(std::filesystem::path const& world)
{
  std::vector<std::string> names;
  for (auto const& entry : std::filesystem::directory_iterator(world / "history" / "countries"))
    names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return CCountryDataBase::AccessInstance()->GetTag(names.empty() ? "---" : names.front().substr(0, 3).c_str());
}
} // namespace LargeWorldGame
