// devtool garrison TAG [data folder] [--load SAVE] [--script FILE] [--days N]: starts the game of
// a data folder (or a saved game) with no window and plays N days. After each day it prints the
// orders the country's opponent posted that day; after each day its garrison minister deployed,
// each owner area's target, need and strength and the garrison priority and regiments of the
// provinces the garrison defends there (priority above 0), most needy area first.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "game/ai/aigarrison.h"
#include "game/ai/aiking.h"
#include "game/country/country.h"
#include "game/country/countrydatabase.h"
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

bool IsNumber(std::string const& text)
{
  return !text.empty() && text.find_first_not_of("0123456789") == std::string::npos;
}

std::string UnitName(CUnitOrder const& order)
{
  return std::to_string(order.GetUnitRef().GetID().GetNumber());
}

void Watch(CCommand const& command)
{
  auto const* order = dynamic_cast<CPlayerOrder const*>(&command);
  if (order == nullptr || order->GetActingCountry() != g_Watched)
    return;
  std::string line;
  if (auto const* move = dynamic_cast<CMoveOrderCommand const*>(&command))
    line = "move_order unit " + UnitName(*move) + " to " + std::to_string(move->GetTarget());
  else if (auto const* cancel = dynamic_cast<CCancelMovementCommand const*>(&command))
    line = "cancel_movement unit " + UnitName(*cancel);
  else if (auto const* assault = dynamic_cast<CAssaultCommand const*>(&command))
    line = "assault unit " + UnitName(*assault);
  else if (auto const* create = dynamic_cast<CCreateUnitCommand const*>(&command))
    line = "create_unit " + std::to_string(create->GetNewID().GetNumber());
  else if (dynamic_cast<CTransferSubUnitCommand const*>(&command) != nullptr)
    line = "transfer_subunit";
  else if (dynamic_cast<CMergeCommand const*>(&command) != nullptr)
    line = "merge_units";
  else if (auto const* build = dynamic_cast<CConstructUnitCommand const*>(&command))
    line = std::string("buildunit ") + (build->GetType() != nullptr ? build->GetType()->GetName().GetCharPtr() : "?") +
           (build->GetMercenaryProvince() > 0 ? " hired" : "");
  else if (dynamic_cast<CCreateLeaderCommand const*>(&command) != nullptr)
    line = "create_leader";
  else if (dynamic_cast<CConvertKingCommand const*>(&command) != nullptr)
    line = "convert_king";
  else
    return;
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
  if (arguments.empty() || arguments[0].rfind("--", 0) == 0)
    return Usage();
  SHeadlessOptions options;
  options.dataFolder = DevDefaultDataFolder();
  std::string const letters = arguments[0];
  int days = 0;
  for (std::size_t i = 1; i < arguments.size(); ++i)
  {
    std::string const& argument = arguments[i];
    bool const hasValue = i + 1 < arguments.size();
    if (argument == "--days" && hasValue && IsNumber(arguments[i + 1]))
      days = std::atoi(arguments[++i].c_str());
    else if (argument == "--load" && hasValue)
      options.load = arguments[++i];
    else if (argument == "--script" && hasValue)
      options.script = arguments[++i];
    else if (i == 1 && argument.rfind("--", 0) != 0)
      options.dataFolder = argument;
    else
      return Usage();
  }
  CHeadlessGame game(options);
  if (!game.Start())
  {
    std::fprintf(stderr, "devtool garrison: %s\n", game.Error().c_str());
    return 1;
  }
  CCurrentGameState& state = CCurrentGameState::AccessInstance();
  CCountryTag const tag = CCountryDataBase::AccessInstance()->GetTag(CString(letters.c_str()));
  CCountry* country = tag.GetIndex() != 0 ? state.GetCountry(tag) : nullptr;
  CQRVAI* opponent = country != nullptr ? country->GetAI() : nullptr;
  CAIGarrisonMinister* garrison = opponent != nullptr && opponent->GetKing() != nullptr
                                      ? opponent->GetKing()->GetGarrisonMinister()
                                      : nullptr;
  if (garrison == nullptr)
  {
    std::fprintf(stderr, "devtool garrison: no computer country %s\n", letters.c_str());
    return 1;
  }
  g_Watched = tag;
  CAIAgent::SetOrderWatch(&Watch);
  for (int day = 0; day < days; ++day)
  {
    int const ticks = garrison->GetTickCount();
    game.RunDays(1);
    std::printf("%s\n", state.GetDate().GetQrvString().GetCharPtr());
    for (std::string const& order : g_Orders)
      std::printf("  order %s\n", order.c_str());
    g_Orders.clear();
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
