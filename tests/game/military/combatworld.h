#pragma once
// The military world with what battles need: wars between its countries (in the game state's
// current wars), weapons technology for every kind, and helpers that place armies and navies
// and run the combat manager's days.

#include <string>

#include "engine/foundation/system.h"
#include "game/diplomacy/diplomacystatus.h"
#include "game/military/combat.h"
#include "game/military/combatant.h"
#include "game/military/combatmanager.h"
#include "game/rules/technology.h"
#include "game/rules/technologystatus.h"
#include "tests/game/military/militaryworld.h"

class CCombatWorld : public CMilitaryWorld
{
public:
  CCombatWorld() : m_Weapons(1)
  {
    SScriptInput input(
        "infantry_fire = 0.5\ninfantry_shock = 0.5\ncavalry_fire = 0.5\ncavalry_shock = 1.0\n"
        "artillery_fire = 1.0\nartillery_shock = 0.2\nbigship_fire = 1.0\nbigship_shock = 1.0\n"
        "lightship_fire = 1.0\nlightship_shock = 1.0\ngalley_fire = 1.0\ngalley_shock = 1.0\n"
        "transport_fire = 0.2\ntransport_shock = 0.2\n");
    m_Weapons.Read(*input.TextReader());
    for (char const* tag : {"AAA", "BBB", "REB", "PIR"})
      Country(tag)->GetTechnologyStatus()->ApplyTechnology(&m_Weapons);
    CSystem::_nSeed = 7;
    CSystem::_nRandomCount = 0;
    CRandom::SynchronisedSeed();
  }

  ~CCombatWorld() { Manager().Clear(); }

  static CCombatManager& Manager() { return State().GetCombatManager(); }

  // An army of `foot` infantry and `horse` cavalry.
  CArmy* Army(char const* tag, int province, int foot, int horse = 0)
  {
    CArmy* army = NewUnit<CArmy>(tag, province, SUBUNIT_INFANTRY, foot);
    for (int i = 0; i < horse; ++i)
      army->AddSubUnit(NewSubUnit(SUBUNIT_CAVALRY, Province(province)));
    return army;
  }

  // Runs the manager's day until no combat is left or the days are spent; the days run.
  static int RunDays(int days)
  {
    int day = 0;
    while (day < days && !Manager().GetCombats().IsEmpty())
    {
      Manager().DailyUpdate(nullptr);
      State().DeleteQueuedUnits();
      ++day;
    }
    return day;
  }

  static std::shared_ptr<CCombat> Battle(CProvince* province) { return province->GetCombat(); }

  CTechnology m_Weapons;
};
