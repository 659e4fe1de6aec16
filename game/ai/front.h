#pragma once
// A war front: the plan through which a computer opponent fights a land war along one stretch
// of border. The king makes it for a connected group of provinces that border enemy land,
// hands it armies, merges fronts and ends them; the front then ticks every one or two days on
// its own. Each tick settles the armies it was given, plans their deployment over its
// provinces (frontdeployment.cpp), storms the sieges it leads and launches offensives into
// the enemy provinces next to it (frontoffensive.cpp). It acts only by posting orders: moves,
// cancelled moves, new armies, transfers, merges and assaults; each is checked again when it
// runs, and the front reads the game afresh on its next tick.
//
// Every province of a front names it in its `front` field while it belongs to it; the field
// is cleared whenever the province leaves, the front is cleaned up or deleted. Nothing of a
// front is saved.

#include <cstdint>
#include <string>

#include "engine/foundation/id.h"
#include "engine/foundation/list.h"
#include "game/ai/aiplan.h"
#include "game/ai/unitprov.h"
#include "game/country/countrytag.h"
#include "game/military/unitlist.h"

class CFrontProvince;
class COwnerArea;
class CSubUnit;

// A country and a count (the front counts enemy provinces by controller).
struct CCountryValue
{
  CCountryTag tag;
  int count = 0;
};

class CFront : public CAIPlan
{
public:
  static constexpr int PLAN_KIND = 12;
  static constexpr float NO_DIVISIONS_RATIO = 10000.0f;

  explicit CFront(CAIKing& king);
  // The records still held are deleted; their provinces no longer name the front.
  ~CFront() override;

  // A front made under the king, started, listed and given the owner area: what the king's
  // war code does before it appends provinces and assigns armies.
  static CFront* Open(CAIKing& king, COwnerArea* area);

  int GetPlanType() const override { return PLAN_KIND; }
  bool IsMilitaryPlan() const override { return true; }
  bool IsFront() const override { return true; }
  CString GetName() const override { return CString("Front"); }

  // Plan value 1000, the first tick tomorrow.
  void Start() override;
  // Busy while the tick runs; the next tick in one or two days.
  void NotifyTick() override;
  // Off the king's list, every province let go, every record and reserve dropped.
  void Cleanup() override;
  // Off the king's list as well: a front is deleted only by the king's kill list.
  void Kill() override;
  void NotifyAgentCanceled(CAIAgent& child) override { DestroySubAgent(child); }
  // Takes over another front of the same country: its provinces, live reserves and armies;
  // the other front is cancelled.
  void JoinFront(CFront& other);

  // --- provinces
  // A record for the province is appended and the province names this front; an existing
  // record is returned as it is.
  CFrontProvince* AddProvince(CProvince& province);
  // How many times a province was made to name a front, by any front: the only way one comes
  // to name a front (every other change lets go of it).
  static std::uint64_t GetNamings();
  // The record goes and the province no longer names this front; whether there was one.
  bool RemoveProvince(int province);
  CList<CFrontProvince*> const& GetProvinces() const { return m_Provinces; }
  int GetNumberOfProvinces() const { return m_Provinces.GetSize(); }

  // --- armies
  CUnitList* GetArmyList() override { return &m_Armies; }
  // A moving army not retreating whose destination is outside the front is stopped first.
  bool AssignArmy(CArmy& army) override;
  void DetachArmy(CArmy& army) override;
  // A new id whose empty army the king orders in the province; pending until the next tick.
  CID CreateNewArmy(int province, CCountry* country);
  // Deferred by days >= 1; else ordered now and recorded until it takes effect. The result
  // of the move (0 posted, 1 there, 2 unreachable, 3 cannot move); 0 when deferred.
  int MoveArmy(CArmy& army, int province, int days);
  void SetMoving(CUnit& unit, int province, int days);
  // The deferred or recorded target, else the unit's own destination while it moves.
  CProvince* GetFinalDestination(CUnit const& unit) const;

  // --- queries
  CFrontProvince* GetFrontProvince(int province) const;
  // The province borders, over a passable adjacency, owned land whose area controller is an
  // enemy that the front's country may enter.
  bool IsFrontProvince(int province) const;
  bool EnemiesPresent(int province) const;
  bool IsPassiveAgainst(CCountryTag const& tag) const;
  int GetNrOfArmies(int province) const;
  int GetNrOfDivs(int province) const;
  int CalcTotalDivs() const;
  int CalcTotalDivsHere() const;
  // Enemy divisions over the front's sub-units; 10000 without sub-units.
  float GetCurrentForceRatio() const;
  int CalcTotalEnemyDivs();
  // The controller most often met across the front's borders; the null tag for none.
  CCountryTag CalcMainEnemy() const;
  // CalcTotalEnemyDivs and then CalcMainEnemy's answer, from one walk over the borders.
  CCountryTag CalcEnemyDivsAndMainEnemy();
  CUnit* GetLeastNeededArmy() const;
  COwnerArea* GetOwnerArea() const;
  bool IsInOwnerArea(COwnerArea const* area) const;
  void SetOwnerArea(COwnerArea* area);
  // The provinces' names joined by "-".
  std::string GetFrontName() const;

  // --- state the king and the tools read
  bool IsBusy() const { return m_bBusy; }
  int GetEnemyDivisions() const { return m_nEnemyDivs; }
  bool IsFacingHuman() const { return m_bFacingHuman; }
  int GetTickCount() const { return m_nTicks; }
  int GetOffensiveCounter() const { return m_nOffensives; }
  bool IsOffensiveHeld() const { return m_bHoldOffensive; }
  CList<CFrontProvince*> const& GetTargets() const { return m_Targets; }
  CList<CID> const& GetReserveIds() const { return m_Reserves; }
  bool IsReserve(CUnit const& unit) const;
  CList<int> const& GetRearProvinces() const { return m_Rear; }
  CList<SUnitProv*> const& GetDeferredMoves() const { return m_Moves; }
  CList<CID> const& GetPendingArmies() const { return m_PendingArmies; }

  // --- the rules' numbers
  // The divisions a front of that many sub-units over that many provinces asks for.
  static int DivisionsToAsk(int subUnits, int provinces);
  // The force ratio an offensive needs after that many offensives.
  static float NeededRatio(int offensives, bool sharedOrRebel);
  // The strength of a list of sub-units at the province (a float sum).
  static float CalcStrengthFactor(CList<CSubUnit*> const& subUnits, bool unused, bool morale, CProvince* province,
                                  bool crossing);

  // --- the tick's steps (public for the tests)
  int MainLoop();
  void UpdateMoves();
  void PlanDeployment();
  void AllocateReserves();
  void BalanceArmies(CFrontProvince& record);
  void CheckForAssaults();
  void LaunchOffensive();
  CArmy* GetBestArmyForAttack(CFrontProvince& source, CFrontProvince& target, CUnitList const& committed);

private:
  CCountry* OwnCountry() const;
  bool IsAllied(CCountryTag const& tag) const;
  bool IsEnemyTag(CCountryTag const& tag) const;
  // Whether an army counts as rested enough: its average morale over the country's land
  // morale is at least the share (any army is rested while the land morale is 0 or below).
  bool IsRested(CUnit const& unit, float share) const;
  float MoraleRatio(CUnit const& unit) const;
  void CalcFromProvinces(CFrontProvince& record, CList<CFrontProvince*>& sources, CList<CFrontProvince*>& visited,
                         float totalEnemyStrength, int free, int depth);
  // The redistribution towards one province of the front.
  void Reinforce(CFrontProvince& target, int free, float totalEnemyStrength);
  void PlaceIdleArmy(CUnit& army);
  void DeleteTargets();
  void JoinSieges();
  CFrontProvince* FindTarget(int province) const;

  CList<CFrontProvince*> m_Provinces;  // owned
  bool m_bBusy = false;
  CList<SUnitProv*> m_Moves;  // owned, at most one per army
  CUnitList m_Armies;
  CList<CID> m_Reserves;
  int m_nOffensives = 0;  // never reset
  int m_nRequestDelay = 0;
  int m_nEnemyDivs = 0;
  CList<CFrontProvince*> m_Targets;  // owned
  bool m_bHoldOffensive = false;
  // The owner area the front was made for, while it lives: areas vanish as controllers change.
  COwnerArea const* MadeForArea() const;
  COwnerArea* m_pOwnerArea = nullptr;  // not owned; may be gone, asked through MadeForArea
  unsigned long long m_nOwnerAreaSerial = 0;
  bool m_bFacingHuman = false;
  bool m_bPlannedOnce = false;
  int m_nTicks = 0;
  CList<int> m_Rear;
  CList<CID> m_PendingArmies;
};
