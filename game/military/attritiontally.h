#pragma once
// What an army's attrition weighs in a province, gathered once for its country's monthly unit
// pass in place of once for every army: the land strength standing there and the province's
// terms for the country (its attrition, the country's attrition factor, the supply limit and
// the most attrition it allows). A country's armies often stand together.
//
// The pass changes its own armies' strengths, and the tally takes each change as a difference:
// fixed-point sums wrap, so the kept strength equals the fresh sum bit for bit. The terms stay
// as they are through the pass except where an army loots (the province's modifier is rebuilt):
// the province is then gathered again.

#include <vector>

#include "engine/foundation/fixedpoint.h"
#include "game/country/countrytag.h"

class CProvince;

class CAttritionTally
{
public:
  struct STerms
  {
    CFixedPoint landStrength; // of every army in the province, any owner's
    CFixedPoint attrition;    // the province's, winter included for an enemy of the owner
    CFixedPoint factor;       // 1 + the country's land attrition modifier
    CFixedPoint supply;       // the supply limit for the country, truncated to whole regiments
    CFixedPoint maximum;      // the province's maximum attrition
  };

  // The terms as they stand now, without a tally.
  static STerms Gather(CProvince const* province, CCountryTag const& tag);

  // The terms of the province for the country: gathered on the first question, then kept.
  STerms const& Get(CProvince const* province, CCountryTag const& tag);
  // An army of the province changed its strength by this much; nothing for a province not asked yet.
  void AddStrength(CProvince const* province, CFixedPoint change);
  // Something not reported changed in the province: its next question gathers again.
  void Forget(CProvince const* province);

private:
  struct SEntry
  {
    CProvince const* province;
    CCountryTag tag;
    STerms terms;
  };

  // Few provinces a pass: a linear search costs less than the walk of units it replaces.
  std::vector<SEntry> m_Entries;
};
