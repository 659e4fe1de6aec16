// devtool fleets TAG [data folder] [--load SAVE] [--script FILE] [--days N] [--ship TARGET]
// [--navy WARSHIPS TRANSPORTS]:
// starts the game of a data folder (or a saved game) with no window and plays N days of a
// computer country's fleets. --ship hands the country's armies to its transport minister bound
// for TARGET (an invasion when an enemy holds it), as the king's hand-over does in a war; --navy
// raises a fleet of that many warships and transports in its first port before the first day, and
// the country knows every sea zone. After
// each day it prints the orders the country's agents posted that day, then the admiral's base,
// its fleets by role, its protect list and its blockade and exploration plans, and the transport
// minister's stops with capacity and demand, its armies and fleets, and the country's sieges. Units no agent holds go to
// the admiral (fleets) and the king (armies) each day first, as the king's adoption of new
// units does in a war.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "game/ai/aiking.h"
#include "game/ai/aiministers.h"
#include "game/ai/ainavalplans.h"
#include "game/country/country.h"
#include "game/map/province.h"
#include "game/military/organisationorders.h"
#include "game/military/subunit.h"
#include "game/military/transportorder.h"
#include "game/military/unit.h"
#include "game/military/unitorders.h"
#include "game/rules/subunitdefinition.h"
#include "game/state/gamecommand.h"
#include "game/state/gamestate.h"
#include "game/state/opponentstats.h"
#include "game/state/qrvai.h"
#include "tools/devtool/devcommand.h"
#include "tools/devtool/opponentwatch.h"
#include "tools/headless/headlessgame.h"

namespace
{
std::vector<std::string> g_Orders;
CCountryTag g_Tag;

int Usage()
{
  std::fprintf(stderr, "usage: devtool fleets TAG [data folder] [--load SAVE] [--script FILE] [--days N] [--ship TARGET] "
               "[--navy WARSHIPS TRANSPORTS]\n");
  return 2;
}

// The lines for the orders only this command prints; empty for any other.
std::string OwnOrderLine(CCommand const& command)
{
  if (auto const* disband = dynamic_cast<CDisbandCommand const*>(&command))
    return "disband_unit unit " + DevUnitName(*disband);
  if (auto const* transport = dynamic_cast<CSetTransportCommand const*>(&command))
    return "transport unit " + DevUnitName(*transport) + " target " + std::to_string(transport->GetTargetProvince()) +
           (transport->IsInvasion() ? " invasion" : "");
  return {};
}

void Watch(CCommand const& command)
{
  auto const* order = dynamic_cast<CGameCommand const*>(&command);
  if (order == nullptr || order->GetActingCountry() != g_Tag)
    return;
  std::string line = DevUnitOrderLine(command, true);
  if (line.empty())
    line = OwnOrderLine(command);
  if (!line.empty())
    g_Orders.push_back(line);
}

int Id(CProvince const* province)
{
  return province != nullptr ? province->GetID() : 0;
}

void PrintUnit(char const* kind, CUnit const& unit)
{
  std::printf("  %s %u ships %d at %d", kind, unit.GetID().GetNumber(), unit.GetNumSubUnits(), Id(unit.GetLocation()));
  if (unit.IsMoving())
    std::printf(" to %d", Id(unit.GetFinalDestination()));
  if (CNavy const* navy = unit.GetNavy(); navy != nullptr && navy->GetTPC() > 0)
    std::printf(" capacity %d used %d", navy->GetTPC(), navy->GetUsedTPC());
  std::printf("\n");
}

void PrintRole(char const* kind, CList<CUnit*> const& fleets)
{
  for (CUnit const* fleet : fleets)
    PrintUnit(kind, *fleet);
}

void PrintAdmiral(CAIAdmiral& admiral)
{
  std::printf("admiral: base");
  for (int base : admiral.GetBases())
    std::printf(" %d", base);
  std::printf("; ships per attack fleet %d, attack fleets needed %d, blockade fleets needed %d, surplus %d\n",
              admiral.GetShipsPerAttackFleet(), admiral.GetAttackFleetsNeeded(), admiral.GetBlockadeFleetsNeeded(),
              admiral.GetSurplusShips());
  PrintRole("base fleet", admiral.GetBaseFleets());
  PrintRole("attack fleet", admiral.GetAttackFleets());
  PrintRole("blockade fleet", admiral.GetBlockadeFleets());
  PrintRole("transport fleet", admiral.GetTransportFleets());
  std::printf("  protect");
  for (CAIProtectArea const& area : admiral.GetProtectList())
    std::printf(" %d (%.1f)", Id(area.province), area.importance);
  std::printf("\n");
  for (int i = 0; i < admiral.GetNumberOfChildren(); ++i)
    if (auto* plan = dynamic_cast<CAINavalBlockadePlan*>(admiral.GetChild(i)))
    {
      std::printf("  blockade of %d value %.1f\n", plan->GetProvinceID(), plan->GetValue());
      for (CUnit const* fleet : *plan->GetFleetList())
        PrintUnit("  blockading fleet", *fleet);
    }
}

void PrintExplorers(CAIKing& king)
{
  for (int i = 0; i < king.GetNumberOfChildren(); ++i)
    if (auto* plan = dynamic_cast<CAIExploreSeaZonePlan*>(king.GetChild(i)))
    {
      std::printf("exploring %d value %.3f%s\n", plan->GetTargetProvince(), plan->GetValue(),
                  plan->AtDestination() ? " arrived" : "");
      for (CUnit const* fleet : *plan->GetFleetList())
        PrintUnit("explorer", *fleet);
    }
}

void PrintMinister(CAITransportMinister& minister)
{
  std::printf("transport minister:");
  for (CTransportStop const* stop : minister.GetStops())
    std::printf(" stop %d capacity %d demand %d;", stop->province, stop->capacity, stop->demand);
  std::printf("\n");
  for (CUnit const* unit : *minister.GetArmyList())
  {
    CArmy const* army = unit->GetArmy();
    std::printf("  army %u regiments %d at %d target %d%s%s", unit->GetID().GetNumber(), unit->GetNumSubUnits(),
                Id(unit->GetLocation()), minister.TargetOf(*army), minister.IsInvasionOf(*army) ? " invasion" : "",
                army->IsLoaded() ? " aboard" : "");
    if (unit->IsMoving())
      std::printf(" to %d", Id(unit->GetFinalDestination()));
    std::printf("\n");
  }
  for (CUnit const* fleet : *minister.GetFleetList())
    PrintUnit("fleet", *fleet);
  for (CUnit const* fleet : minister.GetEscorts())
    PrintUnit("escort", *fleet);
}

// The first unit type of the kind.
CSubUnitDefinition const* TypeOf(SubUnitType kind)
{
  for (CSubUnitDefinition const* type : CSubUnitDataBase::AccessInstance()->GetSubUnits())
    if (type != nullptr && type->GetType() == kind)
      return type;
  return nullptr;
}

// A fleet of warships and transports in the country's first port: what its shipyards would build.
void RaiseNavy(CCountry& country, int heavy, int transports)
{
  CCurrentGameState& state = CCurrentGameState::AccessInstance();
  CProvince* port = nullptr;
  for (int id : country.GetOwnedProvinces())
    if (CProvince* province = state.GetProvince(id); province != nullptr && province->HasPort() && port == nullptr)
      port = province;
  if (port == nullptr)
    return;
  auto* navy = new CNavy();
  navy->Create(CUnit::GetNextID(), "");
  navy->SetName(country.GenerateUnitName(true));
  country.AddUnit(navy);
  for (int i = 0; i < heavy + transports; ++i)
  {
    CSubUnitDefinition const* type = TypeOf(i < heavy ? SUBUNIT_BIG_SHIP : SUBUNIT_TRANSPORT);
    if (type == nullptr)
      continue;
    auto* ship = new CShip();
    ship->Create(CUnit::GetNextID(), "");
    ship->SetSubUnitType(type);
    ship->SetCountry(country.GetTag());
    ship->SetHome(port);
    ship->SetMorale(ship->GetDefaultMorale());
    navy->AddSubUnit(ship);
  }
  navy->SetLocation(port);
  // Its captains know the seas of the map.
  for (int id = 1; id < state.GetMaxNumberOfProvinces(); ++id)
    if (CProvince* sea = state.GetProvince(id); sea != nullptr && !sea->IsLand())
      sea->SetDiscoveredBy(country.GetTag(), true);
  std::printf("fleet %u raised at %d: %d warships, %d transports\n", navy->GetID().GetNumber(), port->GetID(), heavy,
              transports);
}

// The country's armies go to its minister with the target, as the king hands them over.
void Ship(CAIKing& king, CCountry& country, int target)
{
  CAITransportMinister* minister = king.GetTransportMinister();
  if (minister == nullptr)
    return;
  CProvince const* goal = target > 0 && target < CCurrentGameState::AccessInstance().GetMaxNumberOfProvinces()
                              ? CCurrentGameState::AccessInstance().GetProvince(target)
                              : nullptr;
  bool const invasion = goal != nullptr && country.IsEnemy(goal->GetController());
  // The opponent counts sub-units only while it runs: counted for the hand-over.
  country.GetUnits()->ClearAICounts();
  country.GetUnits()->SetAICounts();
  CUnitList const units = *country.GetUnits();
  for (CUnit* unit : units)
    if (CArmy* army = unit->GetArmy(); army != nullptr && !army->IsLoaded())
    {
      bool const taken = minister->Carry(*army, target, invasion);
      std::printf("army %u %s to %d%s\n", army->GetID().GetNumber(), taken ? "shipped" : "refused", target,
                  invasion ? " as an invasion" : "");
    }
  country.GetUnits()->ClearAICounts();
}

int Run(std::vector<std::string> const& arguments)
{
  int ship = 0;
  int heavy = 0;
  int transports = 0;
  auto const ownOption = [&](std::vector<std::string> const& words, std::size_t& i)
  {
    if (words[i] == "--ship" && i + 1 < words.size() && DevIsNumber(words[i + 1]))
      ship = std::atoi(words[++i].c_str());
    else if (words[i] == "--navy" && i + 2 < words.size() && DevIsNumber(words[i + 1]) && DevIsNumber(words[i + 2]))
    {
      heavy = std::atoi(words[++i].c_str());
      transports = std::atoi(words[++i].c_str());
    }
    else
      return false;
    return true;
  };
  SOpponentArguments parsed;
  if (!DevReadOpponentArguments(arguments, parsed, ownOption))
    return Usage();
  std::string const& letters = parsed.m_Letters;
  int const days = parsed.m_nDays;
  CHeadlessGame game(parsed.m_Options);
  if (!DevStartGame(game, "fleets"))
    return 1;
  CCurrentGameState& state = CCurrentGameState::AccessInstance();
  CCountry* country = nullptr;
  CQRVAI* opponent = DevFindOpponent(letters, g_Tag, country);
  CAIKing* king = opponent != nullptr ? opponent->GetKing() : nullptr;
  if (king == nullptr || king->GetAdmiral() == nullptr)
    return DevNoComputerCountry("fleets", letters);
  if (heavy + transports > 0)
    RaiseNavy(*country, heavy, transports);
  CAIAgent::SetOrderWatch(&Watch);
  bool shipped = false;
  // The king takes the units raised here into its agents in its own step of the day.
  for (int day = 0; day < days; ++day)
  {
    game.RunDays(1);
    // Once the minister has its fleets from the admiral.
    if (ship != 0 && !shipped && king->GetTransportMinister() != nullptr &&
        !king->GetTransportMinister()->GetFleetList()->IsEmpty())
    {
      Ship(*king, *country, ship);
      shipped = true;
    }
    std::printf("%s\n", state.GetDate().GetQrvString().GetCharPtr());
    DevPrintOrders(g_Orders);
    if (CAIAdmiral* admiral = king->GetAdmiral())
      PrintAdmiral(*admiral);
    PrintExplorers(*king);
    if (CAITransportMinister* minister = king->GetTransportMinister())
      PrintMinister(*minister);
    // Armies on enemy land: landed, and besieging once their siege has begun.
    for (CUnit const* unit : *country->GetUnits())
      if (CProvince const* at = unit->GetLocation(); unit->IsArmy() && at != nullptr && at->IsLand() &&
                                                     country->IsEnemy(at->GetController()))
        std::printf("army %u on enemy land at %d%s\n", unit->GetID().GetNumber(), at->GetID(),
                    unit->InSiege() ? " besieging" : "");
  }
  CAIAgent::SetOrderWatch(nullptr);
  std::printf("%s\n", COpponentStats::Line().c_str());
  std::printf("%s\n", game.Summary().c_str());
  return 0;
}

DevCommand s_Fleets("fleets", "play a computer country's fleets day by day: roles, blockades, transports and their orders",
                    &Run);
} // namespace
