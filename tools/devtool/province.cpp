// devtool province [data folder] [--start D | --load F] [--days N] [--player TAG] [--prefer TAG TYPE]...
//                 [--place army|navy TAG ID]... [--set-revolt-risk ID=RISK]... [--tooltip MODE ID]...
//                 [--describe ID]... ID...:
// starts the game of a data folder with no window (history up to the start date), makes unit
// types the preferred ones of their kind for countries (as the change of preferred unit does),
// places the units asked for (one regiment or ship of the country's preferred type each, in
// the order given), sets base revolt risks, plays N days at the fastest speed and prints, for each
// province id, its owner and controller, continent and port, the countries that have
// discovered it, the player's terra incognita and fog of war over it, its units in order of
// arrival and of display, the ships in its port, its blockade, and the unit types it offers.
// With revolt risks set, the revolts, defections and new countries of those days are printed
// first. --tooltip prints the map tooltip of a province in a map mode (0 to 5, or "all") and
// --describe its five descriptions, as the player (--player) sees them, then its trade values
// (centre of trade, distance to its seat, trade importance, harbour fees); the colour codes and
// the money sign are shown escaped.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "engine/foundation/random.h"
#include "game/country/centeroftrade.h"
#include "game/country/country.h"
#include "game/country/countrydatabase.h"
#include "game/military/subunit.h"
#include "game/military/unit.h"
#include "game/rules/subunitdefinition.h"
#include "game/map/port.h"
#include "game/map/province.h"
#include "game/map/provincetemplate.h"
#include "game/rules/continent.h"
#include "game/state/gamestate.h"
#include "game/state/tooltip.h"
#include "tools/devtool/devcommand.h"
#include "tools/headless/headlessgame.h"

namespace
{
int Usage()
{
  std::fprintf(stderr, "usage: devtool province [data folder] [--start Y.M.D | --load FILE] [--days N] [--player TAG]\n"
                       "                        [--prefer TAG TYPE]...\n"
                       "                        [--place army|navy TAG ID]... [--set-revolt-risk ID=RISK]...\n"
                       "                        [--tooltip MODE|all ID]... [--describe ID]... [ID...]\n");
  return 2;
}

bool IsNumber(std::string const& text)
{
  return !text.empty() && text.find_first_not_of("0123456789") == std::string::npos;
}

struct SPlacement
{
  bool navy = false;
  std::string tag;
  int province = 0;
};

std::string UnitList(CUnitList const& units)
{
  std::string text;
  for (CUnit const* unit : units)
    text += std::string(" ") + unit->GetLogName().GetCharPtr();
  return text.empty() ? " none" : text;
}

std::string TypeList(CList<CSubUnitDefinition const*> const& types)
{
  std::string text;
  for (CSubUnitDefinition const* type : types)
    text += std::string(" ") + type->GetKey().GetCharPtr();
  return text.empty() ? " none" : text;
}

// A province id of the map; told on the error stream when not.
bool IsProvince(int id)
{
  if (id > 0 && id < CCurrentGameState::AccessInstance().GetMaxNumberOfProvinces())
    return true;
  std::fprintf(stderr, "devtool province: no province %d\n", id);
  return false;
}

// The unit type becomes the country's preferred one of its kind.
bool Prefer(std::string const& tagName, std::string const& typeName)
{
  CCountryTag const tag = CCountryDataBase::AccessInstance()->GetTag(tagName.c_str());
  CCountry* country = tag.IsCountry() ? CCurrentGameState::AccessInstance().GetCountry(tag) : nullptr;
  CSubUnitDefinition const* type = CSubUnitDataBase::AccessInstance()->GetSubUnit(CString(typeName.c_str()));
  if (country == nullptr || type == nullptr)
    return false;
  country->SetSubunitTypePreferred(type->GetType(), type);
  return true;
}

// One regiment or ship of the country's preferred type, standing in the province.
bool Place(SPlacement const& placement)
{
  CGameState& state = CCurrentGameState::AccessInstance();
  CCountryTag const tag = CCountryDataBase::AccessInstance()->GetTag(placement.tag.c_str());
  CCountry* country = tag.IsCountry() ? state.GetCountry(tag) : nullptr;
  if (country == nullptr || placement.province <= 0 || placement.province >= state.GetMaxNumberOfProvinces())
    return false;
  SubUnitType const kind = placement.navy ? SUBUNIT_BIG_SHIP : SUBUNIT_INFANTRY;
  CSubUnitDefinition const* type = country->GetSubunitTypePreferred(kind);
  CUnit* unit = placement.navy ? static_cast<CUnit*>(new CNavy()) : new CArmy();
  unit->Create(CUnit::GetNextID(), CString());
  country->AddUnit(unit);
  CSubUnit* subUnit = placement.navy ? static_cast<CSubUnit*>(new CShip()) : new CRegiment();
  subUnit->Create(CUnit::GetNextID(), CString());
  subUnit->SetSubUnitType(type != nullptr ? type : CNullSubUnitDefinition::GetNullSubUnitDefinition());
  unit->AddSubUnit(subUnit);
  unit->SetLocation(state.GetProvince(placement.province));
  return true;
}

void PrintUnits(CProvince const& province)
{
  std::printf("  units:%s\n", UnitList(province.GetUnits()).c_str());
  std::printf("  shown:%s\n", UnitList(province.GetVisibleUnits()).c_str());
  if (CPort const* port = province.GetPort())
    std::printf("  in port:%s\n", UnitList(*port).c_str());
  std::printf("  blockaded %s\n", province.IsBlockaded() ? "yes" : "no");
  std::printf("  offers units:%s\n", TypeList(province.GetBuildableUnits()).c_str());
  std::printf("  offers ships:%s\n", TypeList(province.GetBuildableShips()).c_str());
}

void Print(CProvince const& province)
{
  CContinent const* continent = province.GetContinent();
  CPort const* port = province.GetPort();
  std::printf("%d %s: owner %s controller %s continent %s port %d\n", province.GetID(), province.GetName().GetCharPtr(),
              province.GetOwner().GetTag(), province.GetController().GetTag(),
              continent != nullptr ? continent->GetTag().GetCharPtr() : "none", port != nullptr ? port->GetSeaZone() : 0);
  std::string known;
  CGameState const& state = CCurrentGameState::AccessInstance();
  for (int index = 1; index < state.GetMaxNumberOfCountries(); ++index)
    if (CCountry const* country = state.GetCountryAt(index); country != nullptr && province.IsDiscoveredBy(country->GetTag()))
      known += std::string(" ") + country->GetTag().GetTag();
  std::printf("  discovered by:%s\n", known.empty() ? " nobody" : known.c_str());
  CProvinceTemplate const* shape = province.GetTemplate();
  std::printf("  terra incognita %s fog %s\n", shape != nullptr && shape->IsTerraIncognita() ? "yes" : "no",
              province.HasFOW() ? "yes" : "no");
  PrintUnits(province);
}

// The text with its inline codes shown: "\xA7" before a colour letter, "\xA4" for the money
// sign; every line indented.
std::string Shown(CString const& text)
{
  std::string shown = "  ";
  for (char const c : std::string(text.GetCharPtr()))
  {
    if (c == '\xA7')
      shown += "\\xA7";
    else if (c == '\xA4')
      shown += "\\xA4";
    else if (c == '\n')
      shown += "\n  ";
    else
      shown += c;
  }
  return shown;
}

void PrintTooltip(CProvince const& province, int mode)
{
  CToolTip const tooltip = province.GetMapTooltip(mode, false);
  std::printf("%d %s tooltip, map mode %d\n instant:\n%s\n delayed:\n%s\n", province.GetID(),
              province.GetName().GetCharPtr(), mode, Shown(tooltip.m_Instant).c_str(), Shown(tooltip.m_Delayed).c_str());
}

void PrintDescriptions(CProvince const& province, CCountryTag const& player)
{
  std::pair<char const*, CString> const descriptions[] = {
      {"production income", province.GetProductionIncomeDescription()},
      {"tax income", province.GetCurrentTaxIncomeDescription()},
      {"supply limit", province.GetSupplyLimitDescription(player)},
      {"revolt risk", province.GetRevoltRiskDescription()},
      {"maximum attrition", province.GetMaxAttritionDescription()},
  };
  std::printf("%d %s descriptions\n", province.GetID(), province.GetName().GetCharPtr());
  for (auto const& [name, text] : descriptions)
    std::printf(" %s:\n%s\n", name, Shown(text).c_str());
  // The importance counts ten per unit of distance to the seat of the province's centre.
  CCenterOfTrade const* center = province.GetCenterOfTrade();
  CProvince const* seat = IsRealCenter(center) ? center->GetLocation() : nullptr;
  std::printf(" trade:\n  centre %d distance %s importance %s harbour fees %s export duties %s\n",
              seat != nullptr ? seat->GetID() : 0,
              (seat != nullptr ? province.GetDistance(seat) : CFixedPoint()).ToText().GetCharPtr(),
              province.GetTradeImportance().ToText().GetCharPtr(), province.GetHarborFees().ToText().GetCharPtr(),
              province.GetExportDuties().ToText().GetCharPtr());
}

int Run(std::vector<std::string> const& arguments)
{
  SHeadlessOptions options;
  options.dataFolder = DevDefaultDataFolder();
  int days = 0;
  std::vector<int> ids;
  std::vector<SPlacement> placements;
  std::vector<std::pair<int, int>> risks;
  std::vector<std::pair<int, int>> tooltips;  // (mode, province); mode -1: every mode
  std::vector<int> described;
  std::string player;
  std::vector<std::pair<std::string, std::string>> preferences;  // (country, unit type)
  for (std::size_t i = 0; i < arguments.size(); ++i)
  {
    std::string const& argument = arguments[i];
    if (argument == "--place" && i + 3 < arguments.size() && IsNumber(arguments[i + 3]) &&
        (arguments[i + 1] == "army" || arguments[i + 1] == "navy"))
    {
      placements.push_back({arguments[i + 1] == "navy", arguments[i + 2], std::atoi(arguments[i + 3].c_str())});
      i += 3;
    }
    else if (argument == "--set-revolt-risk" && i + 1 < arguments.size() && arguments[i + 1].find('=') != std::string::npos)
    {
      std::string const& pair = arguments[++i];
      std::string const id = pair.substr(0, pair.find('=')), risk = pair.substr(pair.find('=') + 1);
      if (!IsNumber(id) || !IsNumber(risk))
        return Usage();
      risks.emplace_back(std::atoi(id.c_str()), std::atoi(risk.c_str()));
    }
    else if (argument == "--tooltip" && i + 2 < arguments.size() && IsNumber(arguments[i + 2]) &&
             (IsNumber(arguments[i + 1]) || arguments[i + 1] == "all"))
    {
      tooltips.emplace_back(arguments[i + 1] == "all" ? -1 : std::atoi(arguments[i + 1].c_str()),
                            std::atoi(arguments[i + 2].c_str()));
      i += 2;
    }
    else if (argument == "--describe" && i + 1 < arguments.size() && IsNumber(arguments[i + 1]))
      described.push_back(std::atoi(arguments[++i].c_str()));
    else if (argument == "--prefer" && i + 2 < arguments.size())
    {
      preferences.emplace_back(arguments[i + 1], arguments[i + 2]);
      i += 2;
    }
    else if (argument == "--player" && i + 1 < arguments.size())
      player = arguments[++i];
    else if (argument == "--start" && i + 1 < arguments.size())
      options.startDate = arguments[++i];
    else if (argument == "--load" && i + 1 < arguments.size())
      options.load = arguments[++i];
    else if (argument == "--days" && i + 1 < arguments.size() && IsNumber(arguments[i + 1]))
      days = std::atoi(arguments[++i].c_str());
    else if (IsNumber(argument))
      ids.push_back(std::atoi(argument.c_str()));
    else if (i == 0 && argument.rfind("--", 0) != 0)
      options.dataFolder = argument;
    else
      return Usage();
  }
  if (ids.empty() && tooltips.empty() && described.empty())
    return Usage();
  // The revolts are told in the generator's trace.
  options.trace = !risks.empty();
  CHeadlessGame game(options);
  if (!game.Start())
  {
    std::fprintf(stderr, "devtool province: %s\n", game.Error().c_str());
    return 1;
  }
  CGameState& state = CCurrentGameState::AccessInstance();
  if (!player.empty())
  {
    CCountryTag const tag = CCountryDataBase::AccessInstance()->GetTag(player.c_str());
    if (!tag.IsCountry() || state.GetCountry(tag) == nullptr)
    {
      std::fprintf(stderr, "devtool province: no country %s\n", player.c_str());
      return 1;
    }
    state.SetPlayer(tag);
  }
  for (auto const& [country, type] : preferences)
    if (!Prefer(country, type))
    {
      std::fprintf(stderr, "devtool province: %s cannot prefer %s\n", country.c_str(), type.c_str());
      return 1;
    }
  for (SPlacement const& placement : placements)
    if (!Place(placement))
    {
      std::fprintf(stderr, "devtool province: cannot place a unit of %s in %d\n", placement.tag.c_str(), placement.province);
      return 1;
    }
  for (auto const& [id, risk] : risks)
  {
    if (!IsProvince(id))
      return 1;
    state.GetProvince(id)->SetBaseRevoltRisk(CFixedPoint(risk), false);
  }
  bool const logging = CRandom::IsLogging();
  if (!risks.empty())
    CRandom::SetLogging(true);
  game.RunDays(days);
  CRandom::SetLogging(logging);
  if (!risks.empty())
    for (std::string const& line : game.Journal())
      if (line.find("Revolt in ") != std::string::npos || line.find("DEFECT") != std::string::npos ||
          line.find("INDEPENDANCE") != std::string::npos)
        std::printf("%s\n", line.c_str());
  std::printf("date %s\n", CCurrentGameState::AccessInstance().GetDate().GetQrvString().GetCharPtr());
  for (int id : ids)
  {
    if (!IsProvince(id))
      return 1;
    Print(*state.GetProvince(id));
  }
  for (auto const& [mode, id] : tooltips)
  {
    if (!IsProvince(id))
      return 1;
    for (int each = mode < 0 ? 0 : mode; each <= (mode < 0 ? 5 : mode); ++each)
      PrintTooltip(*state.GetProvince(id), each);
  }
  for (int id : described)
  {
    if (!IsProvince(id))
      return 1;
    PrintDescriptions(*state.GetProvince(id), state.GetPlayer());
  }
  return 0;
}

DevCommand s_Province("province", "start a data folder's game and print provinces: owner, continent, port, discoveries",
                      &Run);
} // namespace
