#pragma once
// Carries a computer country's armies across the sea. Each day it works out, per sea zone where
// armies embark (a stop), how many regiments wait there and how much transport capacity is at
// hand, sends fleets where capacity is missing, splits armies and fleets so that they fit, loads
// the armies, sails them to the sea zone beside their target and lands them; an invasion gets an
// escort borrowed from the admiral. An army whose crossing is done or can no longer be done goes
// back to the king. The armies' target, invasion flag and staging province are saved game state:
// the minister changes them only by the host's transport order and keeps its own copy meanwhile.

#include <vector>

#include "engine/foundation/id.h"
#include "engine/foundation/list.h"
#include "game/ai/aiplan.h"
#include "game/ai/unitprov.h"
#include "game/military/unitlist.h"

// One embarkation sea zone of the day.
struct CTransportStop
{
  int province = 0;
  int capacity = 0;  // transports of the minister's fleets at or bound for the zone
  int demand = 0;    // regiments of the minister's armies that embark here
};

// An army being split off, with the crossing it is to get.
struct SCreatingArmyStructure
{
  CID id;
  int target = 0;
  bool invasion = false;
  bool operator==(SCreatingArmyStructure const& other) const { return id == other.id; }
};

class CAITransportMinister : public CAIPlan
{
public:
  using CAIPlan::CAIPlan;
  ~CAITransportMinister() override;

  void NotifyTick() override;
  void NotifyArmyMoved(CArmy& army) override;
  void NotifyFleetMoved(CNavy& navy) override;
  void Cleanup() override;
  void Start() override;
  bool IsTransport() const override { return true; }
  void NotifyAgentFinished(CAIAgent&) override {}
  void NotifyAgentCanceled(CAIAgent&) override {}
  CUnitList* GetArmyList() override { return &m_Armies; }
  bool AssignArmy(CArmy& army) override;
  void DetachArmy(CArmy& army) override;
  bool AcceptFleets() override { return true; }
  CUnitList* GetFleetList() override { return &m_Fleets; }
  bool AssignFleet(CNavy& navy) override;
  void DetachFleet(CNavy& navy) override;
  void ForgetUnit(CUnit& unit) override;
  int GetPlanType() const override { return 6; }
  bool IsMilitaryPlan() const override { return true; }
  CString GetName() const override { return CString("Transport Minister"); }

  // Whether the army can be shipped to the target with the fleets at hand.
  bool CanAccept(CArmy& army, int target);
  // What the king's hand-over does: the army's crossing is set and the minister takes it.
  bool Carry(CArmy& army, int target, bool invasion);
  // Whether a fleet could sail between the sea zones of two provinces (a land province's is its
  // load zone): the same zone, or zones that a sea path joins.
  bool HasSeaRoute(int from, int to) const;
  int GetCurrentInvasions() const;
  bool IsInvading(int province) const;
  bool IsInvadingArea(COwnerArea const* area) const;
  // Its armies, then its fleets, go back to the king.
  void ReturnUnits();

  // --- the day's work, in order (NotifyTick runs them all)
  void MainLoop();

  // --- what the day's work reads
  // The first sea neighbour of a land province; 0 otherwise.
  static int LoadZone(int province);
  // The province the unit was sent to today, or its final destination while moving; 0 if none.
  int RecordedDestination(CUnit const& unit) const;
  // The army's crossing as the minister last set it.
  int TargetOf(CArmy const& army) const;
  bool IsInvasionOf(CArmy const& army) const;
  bool IsLoading(CNavy const& navy) const;
  bool IsUnloading(CNavy const& navy) const;
  bool ShouldReturnToBase(CNavy& navy);
  bool ShouldReturnAttackFleet(CUnit const& escort) const;
  int GetBaseClosestTo(CNavy const& navy) const;
  int FindTransportFleet() const;
  // A new fleet takes `n` transports and a share of the escorts; the old one sails on.
  void SplitFleet(CNavy& navy, int n);
  void TryMergeInProv(CNavy& navy);

  CList<CTransportStop*> const& GetStops() const { return m_Stops; }
  CTransportStop const* GetStop(int province) const;
  CList<CUnit*> const& GetEscorts() const { return m_Escorts; }
  CList<CID> const& GetFleetsBeingCreated() const { return m_FleetsBeingCreated; }
  CList<SCreatingArmyStructure> const& GetArmiesBeingCreated() const { return m_ArmiesBeingCreated; }

private:
  struct STransportCopy
  {
    CID army;
    int target = 0;
    bool invasion = false;
    int staging = 0;
  };

  CCountry* Own() const;
  void SetTransport(CArmy& army, int target, bool invasion, int staging);
  STransportCopy const* CopyOf(CArmy const& army) const;
  void GiveBack(CArmy& army);
  void GiveBackOnBoard(CNavy& navy);
  int MoveArmy(CArmy& army, int province);
  int MoveFleetTo(CNavy& navy, int province);
  void SetRecord(CUnit const& unit, int province);
  SUnitProv* RecordOf(CUnit const& unit) const;
  void ClearRecords();
  CTransportStop* StopAt(int province, bool make);
  int ZoneOf(CUnit const& fleet) const;
  bool RouteOpen(int from, int to) const;
  bool IsEscort(CUnit const& unit) const { return m_Escorts.Contains(const_cast<CUnit*>(&unit)); }
  void AdoptCreated();
  void CheckRoutes();
  void CountCapacity();
  void HandleArmies();
  void HandleLoadedArmy(CArmy& army, int target, std::vector<CArmy*>& giveBack);
  void HandleArmyOnLand(CArmy& army, int target, std::vector<CArmy*>& giveBack);
  void SupplyStops();
  void BoardArmies();

  CList<CTransportStop*> m_Stops;   // owned
  CList<SUnitProv*> m_Moves;        // owned
  CUnitList m_Armies;               // not owned
  CUnitList m_Fleets;               // not owned
  CList<CUnit*> m_Escorts;          // not owned
  CList<CID> m_FleetsBeingCreated;
  CList<SCreatingArmyStructure> m_ArmiesBeingCreated;
  std::vector<STransportCopy> m_Copies;
};
