#pragma once
// The world's mercenary pool: for every technology group a short list of offers, each a
// province whose men serve as mercenaries for countries of that group. The pool fills itself a
// little every day (Update: at most one offer per group below OFFER_LIMIT, a weighted draw
// over the provinces that favours much manpower for little base tax), and a hire uses up the
// group's first offer (CreateMerc). Every machine runs both in the same order, so the lists
// stay alike; the recruiters (countries this machine has posted a hire for) are local.
//
// The pool is not saved: a loaded game starts from an empty pool. It lives from its first use
// to the end of the program; Clear empties it when a game is left.

#include <memory>
#include <vector>

#include "engine/foundation/list.h"
#include "game/country/countrytag.h"
#include "game/rules/subunitdefinition.h"

class CProvince;
class CTechnologyGroup;

class CMercenaryGenerator
{
public:
  static constexpr int OFFER_LIMIT = 12;

  static CMercenaryGenerator* AccessInstance();

  // At most one offer per technology group below the limit; nothing in the tutorial.
  void Update();
  int GetNoAvailableSubunit(CTechnologyGroup const* group) const;
  // The group's first offer; null when it has none.
  CProvince* GetProvince(CTechnologyGroup const* group) const;
  // The owner of the group's first offer prefers this definition of the kind; null without
  // offers.
  CSubUnitDefinition const* GetBuildableSubUnit(CTechnologyGroup const* group, SubUnitType type) const;
  // Uses up the first offer of the country's group, and the country recruits no more.
  void CreateMerc(CCountryTag const& tag);
  void AddRecruiter(CCountryTag const& tag);
  bool IsRecruiting(CCountryTag const& tag) const;
  // The changed flag, cleared.
  bool HasChanged();
  // No recruiters and no offers; the lists follow the technology groups known now.
  void Clear();

  // The score of a province: w = manpower / base tax x 100 + 1 (fixed point), k = the draw
  // modulo the whole part of w, the whole part of w / 4 + k.
  static int Score(CFixedPoint manpower, CFixedPoint baseTax, int draw);

private:
  CMercenaryGenerator();
  std::vector<CProvince*>* OffersOf(CTechnologyGroup const* group);
  std::vector<CProvince*> const* OffersOf(CTechnologyGroup const* group) const;

  std::vector<std::vector<CProvince*> > m_Offers;  // by technology group index; not owned
  CList<CCountryTag> m_Recruiters;
  bool m_bChanged;
  // The provinces of the last Update that passed the tests, by group, in map order.
  std::vector<std::vector<CProvince*> > m_Candidates;
  // The group each country's provinces offer for in the last Update (-1: none), by index.
  std::vector<int> m_GroupOfOwner;

  static std::unique_ptr<CMercenaryGenerator> _pInstance;
};
