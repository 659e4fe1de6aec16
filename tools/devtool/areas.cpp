// devtool areas TAG [data folder]: starts the game of a data folder as the headless driver does
// and prints the country's owner areas (provinces, best port, landlocked, borders with each
// neighbouring area), its allied areas, and the chain of areas from its home area to every
// other country's area under the access rule and the military access rule. Areas are kept on
// every machine alike, so the lines are the same wherever the game runs.
#include <cstdio>
#include <string>
#include <vector>

#include "game/ai/areapath.h"
#include "game/country/country.h"
#include "game/country/countrydatabase.h"
#include "game/map/alliedarea.h"
#include "game/map/ownerarea.h"
#include "game/map/province.h"
#include "game/state/gamestate.h"
#include "tools/devtool/devcommand.h"
#include "tools/headless/headlessgame.h"

namespace
{
int FirstId(COwnerArea const& area)
{
  return area.GetProvinces().IsEmpty() ? 0 : area.GetProvinces().GetHeadData()->GetID();
}

std::string Name(COwnerArea const& area)
{
  return std::string(area.GetOwner().GetTag()) + ":" + std::to_string(FirstId(area));
}

std::string Chain(COwnerArea& from, COwnerArea& to, CAreaCostCallback& rule)
{
  CList<COwnerArea*> chain;
  if (!COwnerArea::FindBestPath(from, to, rule, chain))
    return "none";
  std::string text;
  for (COwnerArea const* area : chain)
    text.append(text.empty() ? "" : " ").append(Name(*area));
  return text;
}

void PrintAreas(CCountry& country)
{
  std::printf("owner areas of %s: %d\n", country.GetTag().GetTag(), country.GetOwnerAreaList().GetSize());
  for (COwnerArea const* area : country.GetOwnerAreaList())
  {
    std::printf("area %s provinces", Name(*area).c_str());
    for (CProvince const* province : area->GetProvinces())
      std::printf(" %d", province->GetID());
    std::printf("; best port %d%s; borders", area->GetBestPort(), area->IsLandlocked() ? ", landlocked" : "");
    for (SNeighbourArea const& neighbour : area->GetNeighbours())
      std::printf(" %s x%d", Name(*neighbour.pArea).c_str(), neighbour.nBorders);
    std::printf("\n");
  }
  std::printf("allied areas of %s: %d\n", country.GetTag().GetTag(), country.GetAlliedAreaList().GetSize());
  for (CAlliedArea const* allied : country.GetAlliedAreaList())
  {
    std::printf("allied area of %d provinces:", allied->GetSize());
    for (COwnerArea const* area : allied->GetAreas())
      std::printf(" %s", Name(*area).c_str());
    std::printf("\n");
  }
}

void PrintPaths(CCountry& country)
{
  COwnerArea* home = country.GetHomeArea();
  if (home == nullptr)
  {
    std::printf("no home area\n");
    return;
  }
  CAccessAreaCostCallback access(country.GetTag());
  CMilAccessAreaCostCallback military(country.GetTag());
  for (COwnerArea* area : COwnerArea::GetAllAreas())
  {
    if (area->GetOwner() == country.GetTag())
      continue;
    std::printf("path %s -> %s: access %s; military access %s\n", Name(*home).c_str(), Name(*area).c_str(),
                Chain(*home, *area, access).c_str(), Chain(*home, *area, military).c_str());
  }
}

int Run(std::vector<std::string> const& arguments)
{
  if (arguments.empty() || arguments.size() > 2)
  {
    std::fprintf(stderr, "usage: devtool areas TAG [data folder]\n");
    return 2;
  }
  SHeadlessOptions options;
  options.dataFolder = arguments.size() > 1 ? arguments[1] : DevDefaultDataFolder();
  CHeadlessGame game(options);
  if (!game.Start())
  {
    std::fprintf(stderr, "devtool areas: %s\n", game.Error().c_str());
    return 1;
  }
  CCountryTag const tag = CCountryDataBase::AccessInstance()->GetTag(CString(arguments[0].c_str()));
  CCountry* country = tag.GetIndex() != 0 ? CCurrentGameState::AccessInstance().GetCountry(tag) : nullptr;
  if (country == nullptr)
  {
    std::fprintf(stderr, "devtool areas: no country %s\n", arguments[0].c_str());
    return 1;
  }
  PrintAreas(*country);
  PrintPaths(*country);
  return 0;
}

DevCommand s_Areas("areas", "start the game and print a country's owner and allied areas and its area paths", &Run);
} // namespace
