#pragma once
// A scope target: the token of a script file that names another scope relative to the
// current one. It is a country tag, a province id, or one of the target words "this",
// "from", "owner", "controller", "emperor", "revolution_target", "overlord", "capital_scope",
// "sea_zone", "ally" and "local_enemy". Scope-switching conditions and effects hold one, made
// from the key of their block, and resolve it against the scope they run in (GetScope).
//
// Resolving never touches the given scope except that "ally" and "local_enemy" draw one
// number from its generator to pick among their candidates. Only an empty candidate list and
// a token that names no target give a scope that is not valid; every other target gives a
// valid scope whatever it resolves to.

#include <cstdint>

#include "engine/foundation/token.h"
#include "game/country/countrytag.h"

class CEventScope;

class CEventTarget
{
public:
  // A token whose number is not 0 is a province; else a word that is no keyword (or a quoted
  // text) is looked up as a country tag; a keyword is resolved by GetScope.
  explicit CEventTarget(CToken const& token);

  // A copy of the scope switched to the target.
  CEventScope GetScope(CEventScope& scope) const;

  // Whether a key names a target of a known kind, decided by the key alone (no game state is
  // asked): a tag the country database holds at an index other than 0, a number, or a target
  // word. The condition and effect readers open a scope block exactly for these keys.
  static bool NamesTarget(CToken const& token);

  CToken const& GetToken() const { return m_Token; }
  int32_t GetProvince() const { return m_nProvince; }
  CCountryTag const& GetTag() const { return m_Tag; }

private:
  // Picks one of the candidates with the scope's generator; false (nothing drawn) when none.
  static bool Pick(CList<CCountryTag> const& candidates, CEventScope& scope, CEventScope& result);

  CToken m_Token;          // the key the target was made from
  int32_t m_nProvince = 0; // a province given by its id
  CCountryTag m_Tag;       // a country given by its tag; "---" otherwise
};
