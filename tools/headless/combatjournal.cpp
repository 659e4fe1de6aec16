#include "tools/headless/combatjournal.h"

#include <memory>
#include <utility>

#include "game/military/combat.h"
#include "game/military/combatmanager.h"
#include "game/state/gamestate.h"

namespace
{
// The combats of the day before with the phase each was in.
std::vector<std::pair<std::weak_ptr<CCombat>, CombatPhase>> s_Seen;
} // namespace

void ResetCombatJournal()
{
  s_Seen.clear();
}

void NoteCombats(std::vector<std::string>& journal)
{
  CCurrentGameState& state = CCurrentGameState::AccessInstance();
  std::string const date = state.GetDate().GetQrvString().GetStdString();
  std::vector<std::pair<std::weak_ptr<CCombat>, CombatPhase>> seen;
  for (std::shared_ptr<CCombat> const& combat : state.GetCombatManager().GetCombats())
  {
    bool known = false;
    bool changed = false;
    // The same combat shares its owner with the listed one; comparing the owners locks
    // nothing, and a combat ended since, whatever its address, has an owner of its own.
    for (auto const& entry : s_Seen)
      if (!entry.first.owner_before(combat) && !combat.owner_before(entry.first))
      {
        known = true;
        changed = entry.second != combat->GetPhase();
      }
    bool const siege = combat->GetCombatType() == COMBAT_SIEGE;
    if (!known && siege)
      journal.push_back("siege \"" + combat->GetName().GetStdString() + "\" " + date);
    else if (!siege && (!known || changed))
      journal.push_back("battle \"" + combat->GetName().GetStdString() + "\": " + combat->GetPhaseName().GetStdString() +
                        " " + date);
    seen.emplace_back(combat, combat->GetPhase());
  }
  s_Seen = std::move(seen);
}
