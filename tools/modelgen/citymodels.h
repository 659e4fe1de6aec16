#pragma once
// The towns of the province panel: the positions files of the sample graphical cultures, the
// meshes of the kinds of object standing in them, and the edge-case towns of the city view's
// tests. Locators are written in the files' handedness: the elements [0][2] and [2][0] and the
// translation's z negated, which the city view turns back when it reads them.
#include <string>
#include <utility>
#include <vector>

namespace modelgen {

// A file to write: a path below the folder it goes to, and its bytes.
using CityFile = std::pair<std::string, std::string>;

// gfx/cityview/... of the data folder.
std::vector<CityFile> CityData();
// The fixture towns, below the city view tests' fixture folder.
std::vector<CityFile> CityFixtures();

}  // namespace modelgen
