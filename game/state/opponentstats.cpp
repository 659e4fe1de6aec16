/*
 * Keeps one set of counters for the whole process and turns it into a single line of text. Callers
 * raise the counters through the shared reference, and a separate test tells them whether a tag
 * belongs to a computer country.
 */
#include "game/state/opponentstats.h"

#include "game/country/countrytag.h"
#include "game/state/gamestate.h"

SOpponentStats& COpponentStats::Access()
{
  static SOpponentStats stats;
  return stats;
}

// Assigns over the same object, so references handed out earlier stay valid and read zero.
void COpponentStats::Clear()
{
  Access() = SOpponentStats();
}

// Without a running game the answer is false; the tag is checked before the state is asked about
// its controller.
bool COpponentStats::IsComputer(CCountryTag const& tag)
{
  CCurrentGameState const* state = CCurrentGameState::GetInstance();
  return state != nullptr && tag.GetIndex() > 0 && tag.IsReal() && state->IsControllerAI(tag);
}

std::string COpponentStats::Line()
{
  SOpponentStats const& s = Access();
  std::string line = "opponents";
  // Appends one pair with its leading space, such as " loans=2".
  auto field = [&line](char const* name, int value) { line += std::string(" ") + name + "=" + std::to_string(value); };
  field("advisors", s.advisors);
  field("leaders_hired", s.leadersHired);
  field("leaders_assigned", s.leadersAssigned);
  field("ideas", s.ideas);
  field("buildings", s.buildings);
  field("regiments", s.regiments);
  field("ships", s.ships);
  field("wars_declared", s.warsDeclared);
  field("wars_ended", s.warsEnded);
  field("battles", s.battles);
  field("sieges_won", s.siegesWon);
  field("provinces_taken", s.provincesTaken);
  field("armies_shipped", s.armiesShipped);
  field("colonists", s.colonists);
  field("colonies_grown", s.coloniesGrown);
  field("missionaries", s.missionaries);
  field("conversions", s.conversions);
  field("merchants", s.merchants);
  field("spies", s.spies);
  field("loans", s.loans);
  field("orders", s.orders);
  field("refused", s.refused);
  return line;
}
