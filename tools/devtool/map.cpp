// devtool map [data folder] [x y]: loads the world map of a data folder (its "map" folder) and
// prints the terrains, the continents, every province's bounding box, adjacencies and naval
// index, its own continent and port, and the province at a pixel. Data errors go to standard error; the exit
// status is 1 when the map did not load or there were errors.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/foundation/exception.h"
#include "engine/foundation/lexer.h"
#include "engine/foundation/log.h"
#include "game/map/map.h"
#include "game/map/port.h"
#include "game/map/province.h"
#include "game/map/provincetemplate.h"
#include "game/rules/continent.h"
#include "game/rules/gamelog.h"
#include "game/rules/terrain.h"
#include "tools/devtool/devcommand.h"
#include "tools/devtool/devrun.h"

namespace
{
// Indexed by an adjacency's type, so the order of the names must follow the type values. The
// lookup masks the type with 3, which keeps the index within these four entries: type 2 prints
// river, and a type of 5 would print sea, since 5 & 3 is 1.
char const* const TYPES[] = {"plain", "sea", "river", "impassable"};

void Print(CMap const& map)
{
  std::printf("map %d x %d, provinces %d, sea from %d, naval count %d\n", map.GetWidth(), map.GetHeight(),
              map.GetMaxNumberOfProvinces(), map.GetSeaStart(), map.GetNavalCount());
  CList<CTerrain*> const terrains = map.GetTerrains().GetTerrainList();
  std::printf("terrains: %d\n", terrains.GetSize());
  for (auto it = terrains.GetHead(); it.IsValid(); ++it)
    std::printf("  %s\n", (*it)->GetTag().GetCharPtr());
  std::printf("continents: %d\n", map.GetContinents().GetContinents().GetSize());
  for (CContinent* continent : map.GetContinents().GetContinents())
  {
    // Each id brings its own leading space, so a continent without provinces prints as its tag and
    // a bare colon.
    std::string ids;
    for (auto it = continent->GetHead(); it.IsValid(); ++it)
      ids.append(" ").append(std::to_string(*it));
    std::printf("  %s:%s\n", continent->GetTag().GetCharPtr(), ids.c_str());
  }
  std::printf("provinces:\n");
  // Ids start at 0 here, and the loop relies on every id below the maximum having both a template
  // and a province record.
  for (int id = 0; id < map.GetMaxNumberOfProvinces(); ++id)
  {
    CProvinceTemplate const& province = *map.GetProvinceTemplate(id);
    // The line is left open on purpose: the continent and port are appended only where the
    // province has them, and the neighbours heading then starts the next line.
    std::printf("  %d %s%s%s box (%d,%d)-(%d,%d) pixels %d naval %d", id, province.IsLand() ? "land" : "sea",
                province.IsLake() ? " lake" : "", province.IsOnStrait() ? " strait" : "",
                province.GetBoundingBoxTopLeft().x, province.GetBoundingBoxTopLeft().y,
                province.GetBoundingBoxBottomRight().x, province.GetBoundingBoxBottomRight().y,
                province.GetPixels().GetSize(), province.GetNavalIndex());
    CProvince const& record = *map.GetProvince(id);
    if (CContinent const* continent = record.GetContinent())
      std::printf(" continent %s", continent->GetTag().GetCharPtr());
    if (CPort const* port = record.GetPort())
      std::printf(" port %d", port->GetSeaZone());
    std::printf("\n    neighbours:");
    for (int n = 0; n < province.GetNumberOfAdjacencies(); ++n)
    {
      // A plain neighbour prints as its bare id, any other with its type in brackets: neighbour 12
      // of type 1 through 7 gives "12(sea through 7)". A through value of 0 means there is none to
      // print.
      SAdjacency const& adjacency = province.GetAdjacency(n);
      std::printf(" %d", adjacency.neighbour);
      if (adjacency.type != ADJACENCY_PLAIN)
        std::printf("(%s", TYPES[adjacency.type & 3]);
      if (adjacency.through != 0)
        std::printf(" through %d", adjacency.through);
      if (adjacency.type != ADJACENCY_PLAIN)
        std::printf(")");
    }
    std::printf("\n");
  }
}

int Run(std::vector<std::string> const& arguments)
{
  DevRunOptions options;
  options.m_Usage = "[data folder] [x y]";
  // Room for the folder, x and y. Two arguments would fit this limit too, so that count has its
  // limit lowered to 0 below.
  options.m_nMaxArguments = 3;
  if (arguments.size() == 2)
    options.m_nMaxArguments = 0;  // a pixel needs both coordinates
  return RunOverDataFolder("map", arguments, options, nullptr,
                           [&arguments]
                           {
                             // The map belongs to this callback and is freed when it ends, so
                             // nothing taken from it may be kept afterwards.
                             std::unique_ptr<CMap> map = CMap::CreateFromFile((DevDataFolder(arguments) + "/map").c_str(), false);
                             Print(*map);
                             // With three arguments the first is the folder, so the coordinates
                             // are at positions 1 and 2.
                             if (arguments.size() == 3)
                             {
                               int const x = std::atoi(arguments[1].c_str()), y = std::atoi(arguments[2].c_str());
                               // A pixel for which no template comes back is reported as province
                               // -1.
                               CProvinceTemplate const* province = map->GetTemplateAt(x, y);
                               std::printf("pixel (%d, %d): province %d\n", x, y, province != nullptr ? province->GetID() : -1);
                             }
                           });
}

// Constructing this object adds the subcommand to the list that main searches by name and that the
// usage text prints.
DevCommand s_Map("map", "load a world map and print its terrains, continents, provinces and neighbours", &Run);
}
