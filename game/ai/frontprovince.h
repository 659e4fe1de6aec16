#pragma once
// A war front's record of one province: one of the front's own provinces, or a target (an
// enemy-held province bordering the front). It holds the armies on the province's side of the
// border (defenders) and those sent against it (attackers), the figures a deployment plan
// computes for it, and the two powers an offensive compares. The lists point at units they do
// not own; the front owns the records.

#include "engine/foundation/list.h"
#include "game/country/countrytag.h"
#include "game/military/unitlist.h"

class CProvince;

class CFrontProvince
{
public:
  explicit CFrontProvince(int province = 0);

  // Every list emptied and every value and flag cleared; the province stays.
  void Reset();
  // The most planned sub-units the front puts here: 1.25 x the supply limit, truncated.
  int GetMaximum(CCountryTag const& country) const;
  // The strength of the defenders (retreating ones left out) at the province.
  float GetDefendingPower(bool morale) const;
  // The strength of the attackers (retreating ones left out), less a tenth for each that
  // stands across a sea or river crossing.
  float GetAttackingPower(bool morale) const;
  // Attacking over defending power: 0 without attacking power, 1,000,000 without defence.
  float GetForceRatio() const;
  // The province, or null for an id outside the world.
  CProvince* GetProvince() const;
  int GetID() const { return m_nProvince; }

  int m_nProvince = 0;
  // Own province: planned sub-units of the front's armies standing or heading here. Target:
  // regiments of the enemy armies in it when it was made.
  int m_nDivisions = 0;
  // Own province: planned sub-units of own and allied units standing still here.
  int m_nFriendlyDivisions = 0;
  float m_fStrength = 0.0f;
  // Target: its rank in the offensive. Own province: while sources are ranked, its enemy-held
  // neighbours.
  int m_nValue = 0;
  float m_fAdjacentEnemyStrength = 0.0f;
  float m_fFortValue = 0.0f;
  float m_fThreat = 0.0f;
  bool m_bIsolated = false;
  bool m_bNextToIsolated = false;
  CUnitList m_Defenders;
  CList<CFrontProvince*> m_FrontNeighbours;  // not owned
  int m_nDepth = 0;
  CUnitList m_Attackers;
  bool m_bEnough = false;
  bool m_bShared = false;
  bool m_bQuiet = false;
};
