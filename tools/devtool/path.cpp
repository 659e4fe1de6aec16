// devtool path --from A --to B [--navy] [--country TAG] [data folder]: loads the countries and
// the world map of a data folder (neighbour paths and naval distances included, through the
// user's map cache) and prints the route a unit takes from province A to province B: an army,
// or a fleet with --navy, of the country TAG (of no country without it). Every province counts
// as discovered by that country. An army's route is followed by the country's own route and its
// route over land only; a fleet's by the route over open sea and the naval distance.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/foundation/blob.h"
#include "engine/foundation/file.h"
#include "engine/foundation/reader.h"
#include "engine/foundation/system.h"
#include "engine/foundation/textlexer.h"
#include "engine/frame/directorysettings.h"
#include "game/country/country.h"
#include "game/country/countrydatabase.h"
#include "game/map/map.h"
#include "game/map/path.h"
#include "game/map/pathfind.h"
#include "game/map/province.h"
#include "game/map/provincetemplate.h"
#include "game/military/unit.h"
#include "tools/devtool/devcommand.h"
#include "tools/devtool/devrun.h"

namespace
{
void PrintRoute(char const* what, bool found, CPath const& path, CPathFind const& finder)
{
  std::printf("%s:", what);
  if (!found)
    std::printf(" none");
  for (auto it = path.GetHead(); it.IsValid(); ++it)
    std::printf(" %d", *it);
  std::printf(" (expanded %d)\n", finder.GetLastExpanded());
}

bool Number(std::string const& text, int& value)
{
  char* end = nullptr;
  long const parsed = std::strtol(text.c_str(), &end, 10);
  if (text.empty() || *end != 0 || parsed < 0 || parsed > 1 << 20)
    return false;
  value = static_cast<int>(parsed);
  return true;
}

int Run(std::vector<std::string> const& arguments)
{
  int from = -1, to = -1;
  bool navy = false;
  std::string country;
  std::vector<std::string> rest;
  bool bad = false;
  for (std::size_t i = 0; i < arguments.size(); ++i)
  {
    std::string const& arg = arguments[i];
    bool const hasValue = i + 1 < arguments.size();
    if (arg == "--from" && hasValue)
      bad |= !Number(arguments[++i], from);
    else if (arg == "--to" && hasValue)
      bad |= !Number(arguments[++i], to);
    else if (arg == "--country" && hasValue)
      country = arguments[++i];
    else if (arg == "--navy")
      navy = true;
    else if (!arg.empty() && arg[0] != '-')
      rest.push_back(arg);
    else
      bad = true;
  }
  DevRunOptions options;
  options.m_Usage = "--from A --to B [--navy] [--country TAG] [data folder]";
  // The countries file's own complaints say nothing about routes.
  options.m_bErrorsFail = false;
  bool failed = false;
  if (bad || from < 0 || to < 0)
    options.m_nMaxArguments = 0, rest.resize(1);
  int const status = RunOverDataFolder(
      "path", rest, options, nullptr,
      [&] {
        DevLoadCountries();
        CCountryTag tag;
        if (!country.empty())
        {
          tag = CCountryDataBase::AccessInstance()->GetTag(country.c_str());
          if (tag.GetIndex() == 0)
          {
            std::fprintf(stderr, "error: no country %s\n", country.c_str());
            failed = true;
            return;
          }
        }
        std::unique_ptr<CMap> map = CMap::CreateFromFile((DevDataFolder(rest) + "/map").c_str(), true);
        map->CreateTimeFile(); // a complete load with paths: the next one reads its caches
        if (from >= map->GetMaxNumberOfProvinces() || to >= map->GetMaxNumberOfProvinces())
        {
          std::fprintf(stderr, "error: the map has provinces 0 to %d\n", map->GetMaxNumberOfProvinces() - 1);
          failed = true;
          return;
        }
        for (CProvince* province : map->GetProvinces())
          province->SetDiscoveredBy(tag, true);
        CProvince const* start = map->GetProvince(from);
        CProvince const* end = map->GetProvince(to);
        // A unit of the country, by its own rules of access.
        std::unique_ptr<CUnit> unit(navy ? static_cast<CUnit*>(new CNavy()) : new CArmy());
        unit->SetCountry(tag);
        CPathFind finder;
        CPath path;
        bool found = finder.Find(unit.get(), start, end, &path);
        PrintRoute(navy ? "fleet" : "army", found, path, finder);
        path.RemoveAll();
        if (navy)
        {
          found = finder.FindSeaPath(start, end, &path);
          PrintRoute("sea", found, path, finder);
          std::printf("naval distance: %.3f\n", map->GetNavalDistance(from, to).GetRaw() / 1000.0);
        }
        else if (tag.GetIndex() != 0)
        {
          found = finder.Find(tag, start, end, &path);
          PrintRoute("country", found, path, finder);
          path.RemoveAll();
          found = finder.FindThroughLandOnly(tag, start, end, &path);
          PrintRoute("land only", found, path, finder);
        }
        std::printf("distance: %.3f\n", map->GetDistance(from, to).GetRaw() / 1000.0);
      },
      [] {
        CCountryDataBase::AccessInstance()->ReleaseCountries();
        CCountryDataBase::UninitialiseInstance();
      });
  return status == 0 && failed ? 1 : status;
}

DevCommand s_Path("path", "print the route of an army or a fleet between two provinces of a world map", &Run);
}
