// devtool garrison TAG [data folder] [--load SAVE] [--script FILE] [--days N]: starts the game of
// a data folder (or a saved game) with no window and plays N days. After each day it prints the
// orders the country's opponent posted that day; after each day its garrison minister deployed,
// each owner area's target, need and strength and the garrison priority and regiments of the
// provinces the garrison defends there (priority above 0), most needy area first.
#include <cstdio>
#include <string>
#include <vector>

#include "game/ai/aigarrison.h"
#include "game/ai/aiking.h"
#include "game/country/country.h"
#include "game/map/ownerarea.h"
#include "game/map/province.h"
#include "game/military/organisationorders.h"
#include "game/military/unit.h"
#include "game/military/unitorders.h"
#include "game/state/constructionorders.h"
#include "game/state/gamestate.h"
#include "game/state/leaderorders.h"
#include "game/state/playerorder.h"
#include "game/state/qrvai.h"
#include "tools/devtool/devcommand.h"
#include "tools/devtool/opponentwatch.h"
#include "tools/headless/headlessgame.h"

namespace
{
std::vector<std::string> g_Orders;
CCountryTag g_Watched;

int Usage()
{
  std::fprintf(stderr, "usage: devtool garrison TAG [data folder] [--load SAVE] [--script FILE] [--days N]\n");
  return 2;
}

// The lines for the orders only this command prints; empty for any other.
std::string OwnOrderLine(CCommand const& command)
{
  if (auto const* assault = dynamic_cast<CAssaultCommand const*>(&command))
    return "assault unit " + DevUnitName(*assault);
  if (auto const* build = dynamic_cast<CConstructUnitCommand const*>(&command))
    return std::string("buildunit ") + (build->GetType() != nullptr ? build->GetType()->GetName().GetCharPtr() : "?") +
           (build->GetMercenaryProvince() > 0 ? " hired" : "");
  if (dynamic_cast<CCreateLeaderCommand const*>(&command) != nullptr)
    return "create_leader";
  if (dynamic_cast<CConvertKingCommand const*>(&command) != nullptr)
    return "convert_king";
  return {};
}

void Watch(CCommand const& command)
{
  auto const* order = dynamic_cast<CPlayerOrder const*>(&command);
  if (order == nullptr || order->GetActingCountry() != g_Watched)
    return;
  std::string line = DevUnitOrderLine(command, false);
  if (line.empty())
    line = OwnOrderLine(command);
  if (!line.empty())
    g_Orders.push_back(line);
}

void PrintGarrison(CAIGarrisonMinister& garrison)
{
  std::printf("garrison: ticks %d armies %d regiments %d neighbours %d\n", garrison.GetTickCount(),
              garrison.GetArmyList()->GetSize(), garrison.GetArmyList()->GetTotalSize(), garrison.GetNeighbors().GetSize());
  for (COwnerArea* area : garrison.GetNeedList())
  {
    CList<CProvince*> const& provinces = area->GetProvinces();
    std::printf("  area %d (%d provinces): target %d need %d strength %d\n",
                provinces.IsEmpty() ? 0 : provinces.GetHeadData()->GetID(), provinces.GetSize(), area->GetGarrisonTarget(),
                area->GetGarrisonNeed(), area->GetGarrisonStrength());
    for (CProvince const* province : provinces)
      if (province->GetGarrisonPriority() > 0.0f)
        std::printf("    province %d priority %.3f regiments %d\n", province->GetID(), province->GetGarrisonPriority(),
                    province->GetGarrisonRegiments());
  }
}

int Run(std::vector<std::string> const& arguments)
{
  SOpponentArguments parsed;
  if (!DevReadOpponentArguments(arguments, parsed))
    return Usage();
  std::string const& letters = parsed.m_Letters;
  int const days = parsed.m_nDays;
  CHeadlessGame game(parsed.m_Options);
  if (!DevStartGame(game, "garrison"))
    return 1;
  CCurrentGameState& state = CCurrentGameState::AccessInstance();
  CCountryTag tag;
  CCountry* country = nullptr;
  CQRVAI* opponent = DevFindOpponent(letters, tag, country);
  CAIGarrisonMinister* garrison = opponent != nullptr && opponent->GetKing() != nullptr
                                      ? opponent->GetKing()->GetGarrisonMinister()
                                      : nullptr;
  if (garrison == nullptr)
    return DevNoComputerCountry("garrison", letters);
  g_Watched = tag;
  CAIAgent::SetOrderWatch(&Watch);
  for (int day = 0; day < days; ++day)
  {
    int const ticks = garrison->GetTickCount();
    game.RunDays(1);
    std::printf("%s\n", state.GetDate().GetQrvString().GetCharPtr());
    DevPrintOrders(g_Orders);
    // A deployment ran when the count went from odd to even.
    if (garrison->GetTickCount() != ticks && garrison->GetTickCount() % 2 == 0)
      PrintGarrison(*garrison);
  }
  CAIAgent::SetOrderWatch(nullptr);
  std::printf("%s\n", game.Summary().c_str());
  return 0;
}

DevCommand s_Garrison("garrison", "play days and print a computer country's garrison: areas, priorities and orders", &Run);
} // namespace
