#pragma once
// The few units of a country that the king's later steps of one tick can act on, sifted out by
// the tick's first walk over all of them, so that those steps walk them alone, in the same
// order. What it reads is the game's (a unit's kind, place, exile and battle, a province's
// owner): only orders change it, and the orders the king posts run after the tick. The lists
// hold for one tick and are started afresh by the next.
// It keeps too the armies whose listing the fronts' first step sets right: those whose agent is
// gone or not running, or whose agent's list lacks them. That step and the sifting walk only
// move armies between agents, each move touching the moved army's own listing alone.

#include <vector>

#include "game/ai/aiagent.h"
#include "game/ai/aikinglistmembers.h"
#include "game/country/countrytag.h"
#include "game/map/province.h"
#include "game/military/unit.h"

class CKingUnitSieve
{
public:
  // Empties the lists for the units of the country, none sifted yet.
  void Start(CCountryTag const& country)
  {
    Clear();
    m_Country = country;
  }
  // Empties the lists, keeping their room; nothing sifted.
  void Clear()
  {
    m_bSifted = false;
    m_MayDisband.clear();
    m_Abroad.clear();
    m_InBattle.clear();
    m_Mislisted.clear();
    m_Members.Forget();
  }
  // Sifts the next unit of the country; `army` is the unit as an army, or null. Inline: the
  // walk that sifts asks it of every unit, most of which it keeps nowhere.
  void Take(CUnit& unit, CArmy const* army)
  {
    if (army == nullptr || unit.IsExiled())
      m_MayDisband.push_back(&unit);
    if (army == nullptr)
      return;
    // As the retrieval asks it: most armies stand in our own land.
    CProvince const* at = unit.GetLocation();
    if (at != nullptr && at->GetID() > 0 && at->GetOwner() != m_Country && at->GetOwner().IsCountry())
      m_Abroad.push_back(&unit);
    // No kind of unit answers it otherwise: asked without the table of virtual calls.
    if (unit.CUnit::InCombat())
      m_InBattle.push_back(&unit);
  }
  // After the walk's own step for the army: kept when its listing is to be set right. Inline,
  // as Take.
  void TakeListing(CUnit& unit)
  {
    if (IsMislisted(unit, m_Members))
      m_Mislisted.push_back(&unit);
  }
  // The walk changed a list of units (it gave a unit to an agent).
  void ListsChanged() { m_Members.Forget(); }
  // The walk has sifted every unit of the country.
  void Close() { m_bSifted = true; }
  // Whether a walk since Start sifted the country's units.
  bool IsSifted() const { return m_bSifted; }

  // The units that are no army or are exiled: the exiles and fleets one may disband.
  std::vector<CUnit*> const& MayDisband() const { return m_MayDisband; }
  // The armies standing in land that another country owns.
  std::vector<CUnit*> const& Abroad() const { return m_Abroad; }
  // The armies in battle.
  std::vector<CUnit*> const& InBattle() const { return m_InBattle; }

  // The armies whose agent is gone or not running, or missing from their agent's list.
  std::vector<CUnit*> const& Mislisted() const { return m_Mislisted; }
  // Whether an army's listing is to be set right: its agent is gone or not running, or the
  // agent's list lacks it. Without an agent it is left as it is.
  static bool IsMislisted(CUnit& unit, CListMembers& members)
  {
    CAIAgent* agent = unit.GetAgent();
    if (agent == nullptr)
      return false;
    if (agent->IsCancelled() || !agent->IsStarted())
      return true;
    CUnitList* list = agent->GetArmyList();
    return list != nullptr && !members.Holds(*list, &unit);
  }

  // Whether the lists are those the units give when sifted afresh.
  bool Matches(std::vector<CUnit*> const& units) const;

private:
  CCountryTag m_Country;
  bool m_bSifted = false;
  std::vector<CUnit*> m_MayDisband;
  std::vector<CUnit*> m_Abroad;
  std::vector<CUnit*> m_InBattle;
  std::vector<CUnit*> m_Mislisted;
  CListMembers m_Members;
};
