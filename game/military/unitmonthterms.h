#pragma once
// What a country's monthly unit pass needs of the country, looked up once for the pass in place
// of once for every unit or regiment: the owner, whether the game runs, the reinforcement's
// terms, the morale the troops recover to and whether the units' log is kept. Nothing the
// pass does changes them; Debug builds compare them with fresh ones for every unit.

#include <cstring>

#include "engine/foundation/fixedpoint.h"
#include "game/country/countrytag.h"

class CCountry;
class CCurrentGameState;

struct SUnitMonthTerms
{
  CCountryTag tag;
  CCountry* owner = nullptr;            // tag's country; none for an unknown tag
  CCurrentGameState* state = nullptr;
  bool started = false;                 // a game state whose game has started
  bool exempt = false;                  // pirates take no attrition
  bool logged = false;                  // the units' log is kept
  CFixedPoint reinforceShare;           // the define's share at the land upkeep slider
  CFixedPoint reinforceFactor;          // 1 + the owner's reinforcement speed
  CFixedPoint landMorale;
  CFixedPoint mercenaryMorale;          // the technology's, with the upkeep's share of it
  CFixedPoint navalMorale;

  // The terms of the country as they stand now.
  static SUnitMonthTerms Gather(CCountryTag const& tag);
  // The terms are those of the unit's owner: the same tag, letters and all.
  bool Fits(CCountryTag const& owner) const
  {
    return owner == tag && std::memcmp(owner.GetTag(), tag.GetTag(), 4) == 0;
  }
  bool operator==(SUnitMonthTerms const& other) const;
};
