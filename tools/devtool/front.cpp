// devtool front TAG [data folder] [--load SAVE] [--script FILE] [--days N]: starts the game of a
// data folder (or a saved game) with no window and plays N days. The king forms its fronts
// itself; should it hold none while the country is at war, each of its owner areas that
// borders the enemy still gets one over the provinces facing it. After each day it prints the
// orders the opponents posted that day, then for each front its provinces (divisions,
// strength, threat, maximum), its targets with their force ratios, its reserves and rear
// provinces, and its armies with where they head (moving, in battle, besieging); then the
// king's invasions, its overland attack and its exploration.
#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "game/ai/aiking.h"
#include "game/ai/ailandattack.h"
#include "game/ai/ainavalplans.h"
#include "game/ai/aitransport.h"
#include "game/ai/front.h"
#include "game/ai/frontprovince.h"
#include "game/country/country.h"
#include "game/map/ownerarea.h"
#include "game/map/province.h"
#include "game/military/organisationorders.h"
#include "game/military/unit.h"
#include "game/military/unitorders.h"
#include "game/state/gamestate.h"
#include "game/state/qrvai.h"
#include "tools/devtool/devcommand.h"
#include "tools/devtool/opponentwatch.h"
#include "tools/headless/headlessgame.h"

namespace
{
std::vector<std::string> g_Orders;

int Usage()
{
  std::fprintf(stderr, "usage: devtool front TAG [data folder] [--load SAVE] [--script FILE] [--days N]\n");
  return 2;
}

void Watch(CCommand const& command)
{
  std::string line = DevUnitOrderLine(command, true);
  if (line.empty())
  {
    if (auto const* assault = dynamic_cast<CAssaultCommand const*>(&command))
      line = "assault unit " + DevUnitName(*assault);
    else
      line = "other order";
  }
  g_Orders.push_back(line);
}

void PrintFront(CFront const& front)
{
  CCountryTag const tag = front.GetCountry();
  std::printf("front %s: ticks %d offensives %d enemy divisions %d ratio %.3f main enemy %s%s%s\n",
              front.GetFrontName().c_str(), front.GetTickCount(), front.GetOffensiveCounter(), front.GetEnemyDivisions(),
              front.GetCurrentForceRatio(), front.CalcMainEnemy().GetTag(), front.IsFacingHuman() ? " facing a human" : "",
              front.IsOffensiveHeld() ? " offensive held" : "");
  // Printed after the opponent's step, which counts sub-units only while it runs: the
  // regiments stand for the divisions.
  CUnitList const& armies = *const_cast<CFront&>(front).GetArmyList();
  for (CFrontProvince const* record : front.GetProvinces())
  {
    int divisions = 0;
    for (CUnit const* unit : armies)
      if (unit->GetLocation() != nullptr && unit->GetLocation()->GetID() == record->GetID() &&
          front.GetFinalDestination(*unit) == nullptr)
        divisions += unit->GetNumSubUnits();
    std::printf("  province %d divisions %d strength %.3f threat %.3f maximum %d\n", record->GetID(), divisions,
                record->m_fStrength, record->m_fThreat, record->GetMaximum(tag));
  }
  for (CFrontProvince const* target : front.GetTargets())
    std::printf("  target %d divisions %d value %d attackers %d ratio %.3f\n", target->GetID(), target->m_nDivisions,
                target->m_nValue, target->m_Attackers.GetSize(), target->GetForceRatio());
  std::printf("  reserves");
  for (CID const& id : front.GetReserveIds())
    std::printf(" %u", id.GetNumber());
  std::printf("; rear");
  for (int id : front.GetRearProvinces())
    std::printf(" %d", id);
  std::printf("\n");
  for (CUnit const* unit : *const_cast<CFront&>(front).GetArmyList())
  {
    CProvince const* heading = front.GetFinalDestination(*unit);
    std::printf("  army %u regiments %d at %d", unit->GetID().GetNumber(), unit->GetNumSubUnits(),
                unit->GetLocation() != nullptr ? unit->GetLocation()->GetID() : 0);
    if (heading != nullptr)
      std::printf(" to %d", heading->GetID());
    std::printf("%s%s%s\n", unit->IsMoving() ? " moving" : "", unit->InCombat() ? " in battle" : "",
                unit->InSiege() ? " besieging" : "");
  }
}

// The king's invasions (armies the transport minister ships to a landing), its overland
// attack and its exploration.
void PrintOffensives(CAIKing& king)
{
  if (CAITransportMinister* minister = king.GetTransportMinister())
    for (CUnit* unit : *minister->GetArmyList())
      if (CArmy const* army = unit->GetArmy(); army != nullptr && minister->IsInvasionOf(*army))
        std::printf("invasion of %d: army %u regiments %d at %d%s\n", minister->TargetOf(*army),
                    unit->GetID().GetNumber(), unit->GetNumSubUnits(),
                    unit->GetLocation() != nullptr ? unit->GetLocation()->GetID() : 0, army->IsLoaded() ? " aboard" : "");
  if (auto* plan = dynamic_cast<CAILandAttackPlan*>(king.GetOverlandAttackPlan()))
  {
    std::printf("overland attack on %d:", plan->GetTargetProvince());
    for (CUnit const* unit : *plan->GetArmyList())
      std::printf(" army %u regiments %d at %d%s", unit->GetID().GetNumber(), unit->GetNumSubUnits(),
                  unit->GetLocation() != nullptr ? unit->GetLocation()->GetID() : 0, unit->IsMoving() ? " moving" : "");
    std::printf("\n");
  }
  else if (king.GetOverlandCountdown() > 0)
    std::printf("overland attack: next search in %d days\n", king.GetOverlandCountdown());
  if (auto* plan = dynamic_cast<CAIExploreSeaZonePlan*>(king.GetExplorationPlan()))
    std::printf("exploring %d with %d fleets\n", plan->GetTargetProvince(), plan->GetFleetList()->GetSize());
}

int Run(std::vector<std::string> const& arguments)
{
  SOpponentArguments parsed;
  if (!DevReadOpponentArguments(arguments, parsed))
    return Usage();
  std::string const& letters = parsed.m_Letters;
  int const days = parsed.m_nDays;
  CHeadlessGame game(parsed.m_Options);
  if (!DevStartGame(game, "front"))
    return 1;
  CCurrentGameState& state = CCurrentGameState::AccessInstance();
  CCountryTag tag;
  CCountry* country = nullptr;
  CQRVAI* opponent = DevFindOpponent(letters, tag, country);
  if (opponent == nullptr || opponent->GetKing() == nullptr)
    return DevNoComputerCountry("front", letters);
  CAIAgent::SetOrderWatch(&Watch);
  // The king forms its fronts in its own step of the day; those it did not hold yesterday are new.
  std::vector<CFront*> held;
  for (int day = 0; day < days; ++day)
  {
    game.RunDays(1);
    CList<CFront*> const today = opponent->GetKing()->GetFrontList();
    for (CFront* front : today)
      if (std::find(held.begin(), held.end(), front) == held.end())
        std::printf("front formed: %s\n", front->GetFrontName().c_str());
    held.clear();
    for (CFront* front : today)
      held.push_back(front);
    std::printf("%s\n", state.GetDate().GetQrvString().GetCharPtr());
    DevPrintOrders(g_Orders);
    CList<CFront*> const fronts = opponent->GetKing()->GetFrontList();
    for (CFront* front : fronts)
      PrintFront(*front);
    PrintOffensives(*opponent->GetKing());
  }
  CAIAgent::SetOrderWatch(nullptr);
  std::printf("%s\n", game.Summary().c_str());
  return 0;
}

DevCommand s_Front("front", "play a war day by day and print a computer country's fronts and their orders", &Run);
} // namespace
