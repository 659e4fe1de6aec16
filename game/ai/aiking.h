#pragma once
// The root agent of a country's computer opponent. It keeps the lists every other agent reads
// (armies, fleets, owned provinces, war targets, enemies and threats), the country's AI money
// and pools of people, and a store of requests by which plans ask for resources. It alone
// deletes agents: every killed agent is queued once on its kill list and deleted when the
// king's tick has run, so no walk of the router or of a child list ever meets a freed agent.
//
// Start builds the ministers (transport minister and admiral first, then foreign, financial,
// expansion, builder, spy, religion, recruit and garrison) and hands the country's units out;
// the king then ticks daily. Its military steps (aikingfronts.cpp, aikingarmies.cpp,
// aikingoffensive.cpp) keep the war fronts along each hostile border, balance regiments
// between the fronts and the garrison, bring stray armies home, leave hopeless battles,
// invade by sea, keep an explorer out and march on enemies no front reaches.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/foundation/id.h"
#include "game/ai/aiagent.h"
#include "game/ai/airequest.h"
#include "game/country/countrytag.h"

class CAIAdmiral;
class CSubUnit;
class CAIBuilder;
class CAIExpansionMinister;
class CAIExploreSeaZonePlan;
class CAIFinancialMinister;
class CAIForeignMinister;
class CAIGarrisonMinister;
class CAIRecruitMinister;
class CAIReligionMinister;
class CAISpyMinister;
class CAITransportMinister;
class CFront;
class CKingUnitSieve;
class COwnerArea;

// A country with the value it was given (a war target).
struct CCountryFloat
{
  CCountryTag tag;
  float value = 0.0f;
};

class CAIKing : public CAIAgent
{
public:
  static constexpr AIResourceType RESOURCE_BARRACK = AI_RESOURCE_BARRACK;
  static constexpr AIResourceType RESOURCE_PORT = AI_RESOURCE_PORT;

  explicit CAIKing(CCountryTag const& country);
  // The queued agents are deleted first, then the tree; the requests still stored go too.
  ~CAIKing() override;

  CAIKing* GetKing() override { return this; }
  bool IsKing() const override { return true; }
  CString GetName() const override { return CString("King"); }
  // Started only: the tree's day, then the requests of every kind whose handling is due; the
  // agents killed meanwhile are deleted.
  void Update() override;
  // The daily bookkeeping (see aiking.cpp), re-armed for the next day.
  void NotifyTick() override;
  // The opponent owns the king: killing it only forgets its rejections.
  void Kill() override;
  void Start() override;
  void Cleanup() override;
  void NotifyProvinceOwnerChanged(CCountry* previous, CProvince& province) override;
  // Our war: the garrison gives back every army outside the capital, the fronts are redone.
  void NotifyWar(CCountry& a, CCountry& b) override;
  // Our last war ended: the fronts are redone (and so dissolved).
  void NotifyPeace(CCountry& a, CCountry& b) override;
  // A province of ours, or taken by us, changed hands: the fronts are redone unless one is busy.
  void NotifyProvinceControllerChanged(CCountry& country, CProvince& province) override;
  void NotifyArmyFinishedCombat(CArmy& army) override;
  void NotifyArmyMoved(CArmy& army) override;
  void NotifyFleetFinishedCombat(CNavy& navy) override;
  void NotifyFleetMoved(CNavy& navy) override;

  // Queues the agent for deletion, once.
  void KillMe(CAIAgent& agent);
  bool IsQueuedForDeletion(CAIAgent const& agent) const;
  int GetKillListSize() const { return m_KillList.GetSize(); }
  void DeleteKilledAgents();

  // --- money (set by the opponent's planning; no lower bound)
  float GetSpendableMoney() const { return m_fSpendableMoney; }
  void SetSpendableMoney(float money) { m_fSpendableMoney = money; }
  void UseSpendableMoney(float money) { m_fSpendableMoney -= money; }
  float GetLongtermMoney() const { return m_fLongtermMoney; }
  void SetLongtermMoney(float money) { m_fLongtermMoney = money; }
  void UseLongtermMoney(float money) { m_fLongtermMoney -= money; }

  // --- pools; an addition marks pending requests of the kind for handling
  float GetManPower() const override { return m_fManPower; }
  // Never above the country's manpower.
  void AddManPower(float amount) override;
  void RemoveManPower(float amount) override { m_fManPower -= amount; }
  float GetColonists() const override { return m_fColonists; }
  void AddColonists(float amount) override;
  void RemoveColonists(float amount) override { m_fColonists -= amount; }
  float GetDiplomats() const override { return m_fDiplomats; }
  void AddDiplomats(float amount) override;
  void RemoveDiplomats(float amount) override { m_fDiplomats -= amount; }
  float GetMerchants() const override { return m_fMerchants; }
  void AddMerchants(float amount) override;
  void RemoveMerchants(float amount) override { m_fMerchants -= amount; }

  // --- units and provinces
  CUnitList* GetArmyList() override { return &m_Armies; }
  bool AssignArmy(CArmy& army) override;
  void DetachArmy(CArmy& army) override;
  CUnitList* GetFleetList() override { return &m_Fleets; }
  bool AssignFleet(CNavy& navy) override;
  void DetachFleet(CNavy& navy) override;
  // Both are the owned provinces.
  CProvinceList* GetPortList() override { return &m_OwnedProvinces; }
  CProvinceList* GetBarrackList() override { return &m_OwnedProvinces; }
  void AddBarrack(CProvince& province) override { NotifyAvailableProvince(province); }
  void AddPortA(CProvince& province) override { NotifyAvailableProvince(province); }
  // Nothing leaves the list: whether the province is still the king's.
  bool RemoveBarrack(CProvince& province) override;
  bool RemovePort(CProvince& province) override;
  void NotifyAvailableProvince(CProvince& province);
  CProvinceList const& GetOwnedProvinces() const { return m_OwnedProvinces; }
  CList<CFront*>& GetFrontList() { return m_Fronts; }
  // Some front of the king lies in the owner area.
  bool HasFrontsInArea(COwnerArea const* area) const;
  CList<CID>& GetArmiesBeingCreated() { return m_ArmiesBeingCreated; }

  // --- unit services of the other agents, by the orders a player posts
  // An empty army of the country with that id in the province (create_unit).
  void CreateArmyProperly(CID const& id, CProvince* province);
  // An empty fleet of the country with that id in the province (create_unit).
  void CreateFleetProperly(CID const& id, CProvince* province);
  // The admiral's attack fleet for a province, or null.
  CNavy* RequestAttackFleet(int province);
  // A new id, its army ordered in the province and listed as being created, so that the next
  // tick hands it to the king.
  CID CreateNewArmy(int province, CCountry* country);
  // The sub-unit counts for the unit of that id from now on (the counts change at once) and
  // moves there when the transfer order runs.
  void AssignSubUnitProperly(CID const& id, CSubUnit* subUnit);
  // A front asks for divisions sent to the province; the regiments sent. Each army of the
  // province's area is weighed once per call.
  virtual int RequestDivisions(int count, CFront& front, int province);
  // Hands the army to the transport minister to be shipped to the province: 0 taken, 1 there
  // already, 2 the minister cannot take it, 3 no shipping now (no minister, or the army cannot
  // move).
  virtual int Transport(CArmy& army, int province, bool invasion);
  // An island's worth for landing on it: its war value x 100.
  virtual float CalcIslandValue(CProvince const& province) const;
  // The regiments a declaration of war needs against the area: half (toward zero) of those
  // standing there of countries the king prepares war against, at least 1; 0 for no area.
  int CalcDoWDivNeed(COwnerArea const* area);
  CAIGarrisonMinister* GetGarrisonMinister() const { return m_pGarrison; }
  CAIRecruitMinister* GetRecruitMinister() const { return m_pRecruit; }
  CAITransportMinister* GetTransportMinister() const { return m_pTransport; }
  CAIAdmiral* GetAdmiral() const { return m_pAdmiral; }
  CAIForeignMinister* GetForeignMinister() const { return m_pForeign; }
  CAIExpansionMinister* GetExpansionMinister() const { return m_pExpansion; }
  CAISpyMinister* GetSpyMinister() const { return m_pSpy; }
  // The current exploration and overland attack plans.
  CAIPlan* GetExplorationPlan() const { return m_pExplorationPlan; }
  CAIPlan* GetOverlandAttackPlan() const { return m_pOverlandPlan; }
  int GetExploreCountdown() const { return m_nExploreCountdown; }
  int GetOverlandCountdown() const { return m_nOverlandCountdown; }
  int GetLastExploreTarget() const { return m_nLastExploreTarget; }

  // --- the military steps of the tick, in their order (public for the tests and tools)
  // Those given the tick's sieve walk only the units it kept for them; UpdateUnitBuilds, the
  // first to walk them all, sifts them into it. Without one each walks all units.

  // Forms fronts over the provinces facing an enemy, moves drifted ones, merges and ends them.
  void UpdateFronts(CKingUnitSieve const* sieve = nullptr);
  // Hands the king's armies out, then moves regiments between fronts and the garrison.
  void BalanceArmies();
  // Armies standing in a neutral or allied country's land are brought home.
  void RetrieveArmies(CKingUnitSieve const* sieve = nullptr);
  void PlanInvasions();
  void ManageExploration();
  void ManageOverlandAttacks();
  // Our armies in a battle they cannot win move to the best neighbour.
  void CheckForRetreats(CKingUnitSieve const* sieve = nullptr);
  // Exiled units march home or are disbanded; without a port, idle fleets go at peace. One
  // unit disbanded a day at most.
  void DisbandExiled(CKingUnitSieve const* sieve = nullptr);
  // Units without an agent: armies to the king, fleets to the admiral.
  void UpdateUnitBuilds(CKingUnitSieve* sieve = nullptr);

  // --- invasion measures
  // The invasions a transport capacity carries at once: 4 from 41, 3 from 21, 2 from 11, 1
  // above 0.
  static int MaxInvasions(int capacity);
  // The enemy port an invasion should land in, or null: candidates of that many regiments, the
  // capacity, the invasions under way and the home port (0 without a home area).
  CProvince* FindInvasionTarget(int candidateRegiments, int capacity, int current, int homePort);
  // The regiments an invasion of the province needs; 0 without an owner area.
  int CalcInvasionAreaDivNeed(CProvince& province);
  float CalcInvasionDefenseVal(CArmy const* army, bool here) const;
  static float CalcInvasionDistanceModifier(CProvince const& a, CProvince const& b);

  // --- war preparation, enemies and threats
  void PrepareWar(CCountryTag const& tag, float value);
  void CancelPrepareWar(CCountryTag const& tag);
  CCountryFloat* GetWarTarget(CCountryTag const& tag)
  {
    for (CCountryFloat* target : m_WarTargets)
      if (target->tag.GetIndex() == tag.GetIndex())
        return target;
    return nullptr;
  }
  bool IsPreparingWarWith(CCountryTag const& tag) { return GetWarTarget(tag) != nullptr; }
  bool IsPreparingWar() const { return !m_WarTargets.IsEmpty(); }
  CList<CCountryFloat*> const& GetWarTargets() const { return m_WarTargets; }
  CCountryList const& GetEnemyList() const { return m_Enemies; }
  CCountryList const& GetThreatList() const { return m_Threats; }
  // Rebuilt every tick.
  void RebuildEnemies();
  // Asks whether the country is at war and answers false in every case.
  bool FindAllyInNeed();

  // --- requests
  virtual void RequestDiplomats(CAIPlan& plan, float amount);
  virtual void RequestColonists(CAIPlan& plan, float amount);
  virtual void RequestManPower(CAIPlan& plan, float amount);
  virtual void RequestMerchants(CAIPlan& plan, float amount);
  virtual void RequestArmy(CAIPlan& plan, float value, CProvince* province, LeaderType leader);
  virtual void RequestFleet(CAIPlan& plan, float value, int capacity, CProvince* province, LeaderType leader);
  virtual void RequestBarrack(CAIPlan& plan, CProvince* province);
  virtual void RequestPort(CAIPlan& plan, CProvince* province);
  // The plan's pending requests are cancelled and it leaves the owner lists (started only).
  virtual void CancelMyRequests(CAIPlan& plan);
  // The plan now holds a resource of the type that it may be asked to yield.
  virtual void AddResourceOwner(AIResourceType type, CAIPlan& plan);
  void RemoveResourceOwner(AIResourceType type, CAIPlan& plan);
  void AddRequest(AIResourceType type, CAIRequest* request, bool handleNow);
  void AddValueRequest(CAIPlan& plan, AIResourceType type, float amount, bool handleNow);
  void HandleRequest(AIResourceType type);
  void HandleFleetOverflow();
  void GiveToClosestAdmiral(CNavy& navy);
  bool HasPendingRequests(AIResourceType type) const { return !m_Requests[type].IsEmpty(); }
  CAIRequestList const& GetRequests(AIResourceType type) const { return m_Requests[type]; }
  CList<CAIPlan*> const& GetResourceOwners(AIResourceType type) const { return m_Owners[type]; }
  bool IsHandlingDue(AIResourceType type) const { return m_bHandle[type]; }

protected:
  // The king's current plans, as the tick's steps keep them.
  void SetExplorationPlan(CAIPlan* plan) { m_pExplorationPlan = plan; }
  void SetOverlandAttackPlan(CAIPlan* plan) { m_pOverlandPlan = plan; }

private:
  // RebuildEnemies' walk over the roster, into the fresh lists.
  void WeighEnemies();
  // UpdateFronts' first step over those units, in their order (defined where it is used).
  template <class Units>
  void SetListingsRight(Units const& units);
  // FindInvasionTarget with the candidates' regiments asked of a callable, only once a port's
  // need is weighed against them (defined where PlanInvasions uses it).
  template <class Regiments>
  CProvince* FindInvasionTargetAsked(Regiments&& candidateRegiments, int capacity, int current, int homePort);
  // The new minister under the king, listed and started.
  template <class Minister>
  Minister* Appoint();
  void MarkHandling(AIResourceType type);
  // The pool of a people request's type.
  float& PoolOf(AIResourceType type);
  void ReplaceTransportMinister();
  // A front ended: its armies to the king, off the list, cancelled (the kill list deletes it).
  void EndFront(CFront& front);
  // A new front under the king for the owner area.
  CFront* OpenFront(COwnerArea* area);
  // Of two fronts the one with fewer regiments is taken over by the other: the survivor.
  CFront* MergeFronts(CFront& a, CFront& b);
  // The current exploration plan cancelled, killed and forgotten.
  void EndExplorationPlan();
  // Hands out the king's armies: the first step of BalanceArmies. Whether any was handed (a
  // walk that handed none hands none again until fronts, garrison or armies change).
  bool HandOutArmies();
  void DropSettledWarTargets();

  float m_fSpendableMoney = 0.0f;
  float m_fLongtermMoney = 0.0f;
  int m_nOverlandCountdown = 0;
  CList<CCountryFloat*> m_WarTargets;  // owned
  CCountryList m_Enemies;
  CCountryList m_Threats;
  std::vector<uint8_t> m_EnemyMarks;  // RebuildEnemies' marks by country index, kept for their room
  std::vector<int> m_MarkedEnemies;   // the indexes RebuildEnemies marked, kept for their room
  // The neighbours WeighEnemies found hostile enough to weigh, and what it read to find them:
  // they stand while the cells' hostile count, the row and the neighbour list are the same.
  struct SHostileNeighbours
  {
    std::uint64_t hostileChanges = 0;  // SRelationCell::s_nHostileChanges when found; 0: none found
    void const* cells = nullptr;
    int cellCount = 0;
    std::size_t neighbourEnd = 0;
    std::vector<int32_t> neighbours;  // the neighbour indexes walked
    std::vector<int> hostile;         // those below the bound or past the row, in their order
  };
  SHostileNeighbours m_HostileNeighbours;
  std::vector<CCountryTag> m_FreshEnemies;  // RebuildEnemies' lists before they replace the kept ones
  std::vector<CCountryTag> m_FreshThreats;
  std::vector<CCountryTag> m_ListedEnemies;  // what m_Enemies and m_Threats hold, in order
  std::vector<CCountryTag> m_ListedThreats;
  CAIForeignMinister* m_pForeign = nullptr;  // the ministers are children of the king
  CAIGarrisonMinister* m_pGarrison = nullptr;
  CAITransportMinister* m_pTransport = nullptr;
  CAIFinancialMinister* m_pFinancial = nullptr;
  CAISpyMinister* m_pSpy = nullptr;
  CAIExpansionMinister* m_pExpansion = nullptr;
  CAIReligionMinister* m_pReligion = nullptr;
  CAIRecruitMinister* m_pRecruit = nullptr;
  CAIBuilder* m_pBuilder = nullptr;
  CAIPlan* m_pExplorationPlan = nullptr;  // not owned
  CAIPlan* m_pOverlandPlan = nullptr;     // not owned
  CAIExploreSeaZonePlan* m_pSpareExplorePlan = nullptr;  // owned; never started
  int m_nLastExploreTarget = 0;
  int m_nExploreCountdown = 0;
  CAIAgentList m_KillList;  // owned
  CAIRequestList m_Requests[AI_RESOURCE_TYPES];  // owned
  CList<CAIPlan*> m_Owners[AI_RESOURCE_TYPES];   // lowest priority first; not owned
  bool m_bOwnerWalk = false;
  float m_fColonists = 0.0f;
  float m_fManPower = 0.0f;
  float m_fDiplomats = 0.0f;
  float m_fMerchants = 0.0f;
  CUnitList m_Armies;  // not owned
  CUnitList m_Fleets;  // not owned
  CProvinceList m_OwnedProvinces;  // not owned
  CAIAdmiral* m_pAdmiral = nullptr;  // a child of the king
  CList<CFront*> m_Fronts;           // not owned
  CList<CID> m_ArmiesBeingCreated;
  bool m_bHandle[AI_RESOURCE_TYPES] = {};
};
