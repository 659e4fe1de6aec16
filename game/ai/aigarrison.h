#pragma once
// The garrison minister: a computer country's home guard. It holds the armies that belong to
// no front and no other plan. Every one to five days it either merges the armies that stand or
// march together or, on the other ticks, deploys: it ranks every owned province by how much
// it needs defending (the priority the fronts read too), decides how many regiments each
// connected block of owned land (owner area) should hold, splits armies to hand out exact
// regiment counts, marches them to the provinces that need them, sends the surplus to the
// areas in need, and storms the sieges it is winning. It also answers the king (the armies
// nearest a province) and the foreign minister (whether a border is manned for war).
//
// It acts only through orders (cancelled moves, moves, new armies, transfers, merges and
// assaults), each checked again when it runs. Its chance comes from the opponent's own
// generator. Nothing of it is saved.

#include <cstdint>
#include <span>
#include <utility>
#include <vector>

#include "engine/foundation/id.h"
#include "engine/foundation/list.h"
#include "game/ai/aiplan.h"
#include "game/country/countrytag.h"
#include "game/map/pathfind.h"
#include "game/map/steadypathfind.h"
#include "game/military/unitlist.h"

class CCountry;
class CFront;
class COwnerArea;
class CProvince;
class CUnit;

// A foreign country that owns land next to ours, as the latest deployment found it.
struct CNeighborInfo
{
  CCountryTag country;
  float threat = 0.0f;
  int borders = 0;  // adjacencies from our provinces to that country's
  int uses = 0;     // reads by the province priority
  CCountry* holder = nullptr;  // the country of the tag, while the control serial stands
};

class CAIKing;

class CAIGarrisonMinister : public CAIPlan
{
public:
  static constexpr int PLAN_KIND = 12;

  using CAIPlan::CAIPlan;
  ~CAIGarrisonMinister() override;

  int GetPlanType() const override { return PLAN_KIND; }
  bool IsMilitaryPlan() const override { return true; }
  bool IsGarrison() const override { return true; }
  CString GetName() const override { return CString("Garrison Minister"); }

  // Plan value 100, the first tick tomorrow.
  void Start() override;
  void NotifyTick() override;
  void NotifyAgentFinished(CAIAgent&) override {}
  void NotifyAgentCanceled(CAIAgent&) override {}

  CUnitList* GetArmyList() override { return &m_Armies; }
  // A moving army not retreating is stopped first.
  bool AssignArmy(CArmy& army) override;
  void DetachArmy(CArmy& army) override;
  bool AcceptFleets() override { return true; }
  CUnitList* GetFleetList() override { return &m_Fleets; }
  // Fleets are kept, never moved.
  bool AssignFleet(CNavy& navy) override;
  void DetachFleet(CNavy& navy) override;

  // A new id whose empty army the king orders in the province; adopted on the next tick.
  CID CreateNewArmy(int province, CCountry* owner);
  // Without keepCapital every army goes to the king; with it, those outside our capital.
  void ReturnUnits(bool keepCapital);

  // --- what the king and the foreign minister ask
  // The nearest army in the allied area of the province, if it can get there.
  CUnit* GetClosestArmy(int province, CUnitList* exclude);
  // Armies nearest the province, split to hand over exactly that many regiments, appended to
  // taken.
  void RequestForces(int regiments, int province, CUnitList* taken);
  bool AreWeReadyForWarWith(CCountryTag const& tag);

  // --- the steps (public for the tests and tools)
  float GetThreatLevel(CCountry* country);
  void FindNeighborProvs();
  float CalcProvincePrio(CProvince* province);
  void DeployArmies();
  CUnit* GetLeastNeededArmy(COwnerArea* area, CUnitList& exclude);
  void CheckForAssaults();
  void MergeArmies();
  void FindProvinceArmies(CUnitList* out, CUnitList* candidates, int province, bool withMarching, bool ownInProvince);

  int GetTickCount() const { return m_nTicks; }
  // The records of the latest deployment, in the order found (valid until the next one).
  CList<CNeighborInfo const*> const& GetNeighbors() const;
  CList<CID> const& GetPendingArmies() const { return m_PendingArmies; }
  // The owner areas of the latest deployment, by need (highest first), and each area's
  // defended provinces by priority (the tools show them).
  std::vector<COwnerArea*> const& GetNeedList() const { return m_NeedList; }

private:
  CCountry* OwnCountry() const;
  void DeleteNeighbors();
  // Whether the records' neighbours and borders are those of the country's land as it is: no
  // owner anywhere and no adjacency changed since they were counted, over the same provinces.
  bool AreBordersKnown(CCountry& own) const;
  // The records anew, a neighbour and its borders each, their threats still to be read.
  void CountBorders(CCountry& own);
  // The record of the country with that tag's index, or null: a country has one record at most.
  CNeighborInfo* FindNeighbor(CCountryTag const& country);
  // A province's priority as the walk of its neighbours found it, to be given again within the
  // deployment of its area (nothing a priority reads changes while orders are only posted):
  // the score before the neighbours' threats, what comes after them, and the records whose
  // threat counted (their places in m_Neighbors, in m_KeptThreats).
  struct SKeptPriority
  {
    int province = 0;
    float base = 0.0f;
    bool homeFront = false;  // a front of the home area holds it: the score is cleared
    bool warPrep = false;
    bool frontNext = false;
    int firstThreat = 0;
    int threats = 0;
  };
  // CalcProvincePrio; with keep (within a deployment), its parts are appended to the kept ones
  // and the fronts' areas are those the deployment read.
  float Prioritise(CProvince* province, bool keep);
  void ReadFrontAreas(CAIKing& king);
  // The record's threat as a priority reads it (the reads count).
  static int ReadThreat(CNeighborInfo& record);
  static float FinishPriority(CProvince& province, SKeptPriority const& parts, int topThreat);
  // The kept priority of the province (kept ones sorted by province), else CalcProvincePrio.
  float PriorityAgain(CProvince* province);
  // GetLeastNeededArmy; with standing (within a deployment: the armies of the list standing in
  // the area, in its order), only those are weighed and their places answer from the kept
  // priorities.
  // Excluded tells the armies not to weigh.
  template <class Excluded>
  CUnit* LeastNeededArmy(COwnerArea* area, Excluded const& excluded, std::span<CUnit* const> const* standing);
  // Moves the army's last AI sub-units to a new army in its province until it keeps `keep`
  // (never fewer than one).
  void SplitDownTo(CUnit& unit, int keep);

  int m_nTicks = 0;
  CUnitList m_Armies;  // not owned
  CUnitList m_Fleets;  // not owned
  std::vector<CNeighborInfo> m_Neighbors;  // in one block: a deployment reads them often
  // By a country's tag index, its record's place in m_Neighbors plus one (0: none). A country
  // borders on tens of neighbours, and every province asks after each of its own.
  std::vector<int> m_NeighborPlace;
  mutable CList<CNeighborInfo const*> m_NeighborView;  // GetNeighbors' list of them
  // What the records were counted from: the owner and adjacency versions (-1: nothing), and
  // our provinces in their order.
  int m_nBordersOwnerVersion = -1;
  int m_nBordersAdjacencyVersion = -1;
  std::vector<int> m_BordersOwned;
  // The control serial under which the records' holders were read (they are read again when
  // it moves or the records are counted anew).
  std::uint64_t m_nHoldersSerial = 0;
  bool m_bHoldersKnown = false;
  // The king's fronts with their owner areas, as a priority reads them (one search of each
  // front's provinces in place of one per neighbour).
  std::vector<std::pair<CFront const*, COwnerArea const*>> m_FrontAreas;
  // The deployment's armies by area: the list's where they stand (by the place of the area in
  // our list), the shipped ones where they go.
  std::vector<std::pair<std::size_t, CUnit*>> m_StandingPlaces;
  // The list's armies standing in our areas, area after area and in list order within one, an
  // area's from m_StandingFrom[place] to m_StandingFrom[place + 1]; ours of them likewise.
  std::vector<CUnit*> m_Standing;
  std::vector<std::size_t> m_StandingFrom;
  std::vector<CUnit*> m_OwnStanding;
  std::vector<std::size_t> m_OwnFrom;
  std::vector<std::pair<COwnerArea const*, CUnit*>> m_ShippedArmies;
  // By the place of the area in our list, its first bordering area owned by a war target.
  std::vector<COwnerArea*> m_PreparedNext;
  std::vector<char> m_AreaInWar;  // a deployment's scratch: each area's war-zone answer
  std::vector<COwnerArea*> m_WarZones;  // a deployment's scratch: our areas in a war zone
  std::vector<CUnit*> m_Sent;  // a deployment's scratch: the armies sent within the area
  // The area's armies not to offer as surplus, and the surplus offered to an area in need.
  std::vector<CUnit*> m_Excluded;
  std::vector<CUnit*> m_Offered;
  std::vector<SKeptPriority> m_KeptPriorities;  // of the area being deployed
  std::vector<int> m_KeptThreats;
  CList<CID> m_PendingArmies;
  // Sorted in place as the deployment finds each area's need; not owned. Side by side: the
  // surplus walk asks it for every army offered.
  std::vector<COwnerArea*> m_NeedList;
  // A deployment's: the area's provinces to defend by priority.
  std::vector<CProvince*> m_Defended;
  // The deployment's searches (DeployArmies).
  CPathFind m_ReachSearch;
  CSteadySafePathFind m_SafeSearch;
};
