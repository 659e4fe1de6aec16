#pragma once
// The naval commander of a computer country. It sorts the fleets it is given into base, attack,
// blockade and transport fleets, keeps one home base, reshuffles ships so that each role has
// fleets of the right size and mix, opens blockades of the sea zones that matter in a war, hunts
// enemy fleets, answers raids on the coast and sends worn fleets home. It acts only by the orders
// a player gives: moves, merges, ship transfers, new empty fleets and disbanding.

#include "engine/foundation/id.h"
#include "engine/foundation/list.h"
#include "game/ai/aiagent.h"

class CAINavalBlockadePlan;
class CCountry;
class CSubUnit;

// A sea zone worth blockading and how much.
struct CAIProtectArea
{
  CProvince* province = nullptr;  // not owned
  float importance = 0.0f;
  bool operator==(CAIProtectArea const& other) const;
};

class CAIAdmiral : public CAIPeon
{
public:
  using CAIPeon::CAIPeon;
  ~CAIAdmiral() override;

  void NotifyTick() override;
  void NotifyFleetMoved(CNavy& navy) override;
  void Cleanup() override;
  void Start() override;
  CString GetName() const override { return CString("Admiral"); }
  // The admiral keeps no armies: the king's answer.
  bool AssignArmy(CArmy& army) override;
  bool AcceptFleets() override { return true; }
  CUnitList* GetFleetList() override { return &m_Fleets; }
  // Refused before the start; then filed by role.
  bool AssignFleet(CNavy& navy) override;
  void DetachFleet(CNavy& navy) override;
  void ForgetUnit(CUnit& unit) override;
  CAIAdmiral* GetAdmiral() { return this; }
  bool IsAdmiral() const { return true; }

  // --- what other agents ask
  // The attack fleet with ships nearest to the province by sea (+10 with a weak ship), or null.
  CNavy* RequestAttackFleet(int province);
  // The same among the blockade fleets, else an attack fleet.
  CNavy* RequestExploreFleet(int province);
  // Attack (and base) fleets sent against the enemy fleets in the province.
  void ScrambleAttackFleet(int province, bool withBaseFleets);
  // The plan moves to a more important sea zone, or is cancelled when nothing is worth it.
  void CheckReassign(CAINavalBlockadePlan* plan);

  // --- the tick's steps, in tick order
  void ComputeBase();
  void EvacuatePorts();
  void BuildProtectList();
  void DetermineNeeds();
  void SortFleets();
  void UpdateBlockades();
  void MoveExtraFleetsToBase();
  void BuildAttackFleets();
  void UpdateAttack();
  void MaintainFleets();

  // --- measures
  // (cannons + hull) x strength, and x morale / the owner's naval morale when morale counts
  // (a naval morale of 0 or below counts as 1).
  static float ShipValue(CSubUnit const& ship, bool morale);
  static bool HasWeakShips(CUnit const& fleet);
  // At least a weak ship per 8 ships: a fleet of fewer than 8 always has many.
  static bool HasManyWeakShips(CUnit const& fleet);
  static float WellFormedValue(int heavy, int light);
  // Importance of a sea zone for this admiral's country (0 when nothing is at stake).
  float ImportanceOf(CProvince const& sea) const;
  // 0 when orders were posted; 3 when an enemy at sea outguns the fleet leaving port.
  int MoveFleetSafely(CNavy& navy, CProvince& province);

  CList<int> const& GetBases() const { return m_Bases; }
  CList<CAIProtectArea> const& GetProtectList() const { return m_ProtectList; }
  CList<int> const& GetTargetProvinces() const { return m_TargetProvinces; }
  CList<CUnit*> const& GetBaseFleets() const { return m_BaseFleets; }
  CList<CUnit*> const& GetAttackFleets() const { return m_AttackFleets; }
  CList<CUnit*> const& GetBlockadeFleets() const { return m_BlockadeFleets; }
  CList<CUnit*> const& GetTransportFleets() const { return m_TransportFleets; }
  int GetShipsPerAttackFleet() const { return m_nShipsPerAttackFleet; }
  int GetSurplusShips() const { return m_nSurplusShips; }
  int GetAttackFleetsNeeded() const { return m_nAttackFleetsNeeded; }
  int GetBlockadeFleetsNeeded() const { return m_nBlockadeFleetsNeeded; }
  CList<CID> const& GetFleetsBeingCreated() const { return m_FleetsBeingCreated; }

protected:
  CCountry* Own() const;
  bool InPort(CUnit const& unit) const;
  float OwnPower(CUnit const& fleet, bool morale) const;
  float EnemyPower(CUnitList const& units, bool morale) const;
  float EnemyPowerOf(CUnit const& fleet, bool morale) const;
  CUnit* BaseFleetAt(int province) const;
  bool HasBaseFleetAt(int province) const;
  int ClosestBase(CUnit const& fleet) const;
  int BaseClosestTo(int province) const;
  int ClosestPortTo(int province) const;
  int HomeBestPort() const;
  CSubUnit* BestShipToHandOver(CUnit const& fleet, bool allowLight, bool forAttack) const;
  void MoveShip(CSubUnit* ship, CUnit& to);
  void CreateEmptyFleet(int province);
  void MergeIntoBaseFleet(CUnit& fleet, CUnit& baseFleet);
  void Forget(CUnit& fleet);
  void AdoptCreatedFleets();
  void BuildTransportFleets();
  void BuildBlockadeFleets();
  CUnit* ExtraShips(CUnit const& fleet, bool wantLight) const;
  float ExtraShipsRadius(float formedStrength) const;
  void ReinforceFrom(CUnit& fleet, CUnit& baseFleet);
  bool AttemptAttack(CNavy& fleet, CUnitList const& units, bool morale);
  bool AttackAdjacent(CNavy& fleet);
  bool ProbeAdjacent(CNavy& fleet);
  bool HuntMajorFleet(CNavy& fleet);
  void AddProtectArea(CProvince& sea);

  CList<int> m_TargetProvinces;
  CUnitList m_Fleets;               // not owned
  CList<CUnit*> m_BaseFleets;       // not owned
  CList<CUnit*> m_AttackFleets;     // not owned
  CList<CUnit*> m_BlockadeFleets;   // not owned
  CList<CUnit*> m_TransportFleets;  // not owned
  int m_nShipsPerAttackFleet = 1;
  int m_nSurplusShips = 0;
  int m_nAttackFleetsNeeded = 0;
  int m_nBlockadeFleetsNeeded = 0;
  CList<int> m_Bases;
  CList<CAIProtectArea> m_ProtectList;
  CUnit* m_pMergingFleet = nullptr;  // not owned
  // Empty fleets ordered by the admiral, taken in once they exist.
  CList<CID> m_FleetsBeingCreated;
};
