#pragma once
// The agents of a computer opponent: a tree rooted in the country's king (aiking.h). Each agent
// may hold units, barracks and ports and pools of resources, wakes on its own countdown of days
// and may subscribe to the router's notifications. It changes the game only by posting the
// orders a player would post.
//
// Life cycle: constructed, Create(parent) sets the parent, the parent's AddAgent lists it,
// Start makes it tick. Finish and Cancel end it and clean its subtree up; Kill hands its
// holdings back to the king and queues it on the king's kill list, which deletes it at the end
// of the king's tick. No agent is ever deleted any other way while the tree runs, so a walk of
// the router or of a child list never meets a freed agent. Child lists are walked locked:
// children cancelled during the walk are only marked, children added are reached. The children
// lie in one array (the daily walk reads every agent's), a child removed while locked left as
// a hole until the walk ends.

#include <vector>

#include "engine/foundation/list.h"
#include "game/ai/aisubscriber.h"
#include "game/country/countrytag.h"
#include "game/map/path.h"
#include "game/military/unitlist.h"

class CAIAgent;
class CAIKing;
class CAIMinister;
class CAIPlan;
class CArmy;
class CCommand;
class CNavy;
class CProvince;
class CSession;
class CUnit;

using CAIAgentList = CList<CAIAgent*>;
using CProvinceList = CList<CProvince*>;

class CAIAgent : public CAISubscriber
{
public:
  CAIAgent();
  // Destroys the children, leaves the country's units it held without an agent, forgets its
  // rejections and every province that named it.
  ~CAIAgent() override;
  CAIAgent(CAIAgent const&) = delete;
  CAIAgent& operator=(CAIAgent const&) = delete;

  // Agents alive in the process and agents deleted so far.
  static int GetAliveCount();
  static int GetDeletedCount();

  // Never registered: both do nothing.
  bool Create() override { return true; }
  bool Create(CID const&, CString) override { return false; }
  bool WantTicks() const final { return m_bStarted; }
  // Its own countdown, then each child's update, in order, over a locked list.
  void Update() override;

  CCountryTag const& GetCountry() const { return m_Country; }
  CCountryTag GetDrawingCountry() const override { return m_Country; }
  bool IsStarted() const { return m_bStarted; }
  bool IsCancelled() const { return m_bCancelled; }
  bool IsFinished() const { return m_bFinished; }
  CAIAgent* GetParent() const { return m_pParent; }
  // The live children in order (a child removed during a locked walk is no longer counted).
  int GetNumberOfChildren() const;
  CAIAgent* GetChild(int index) const;
  // Plans subscribe at the head, so they hear of an event before the other agents.
  void Subscribe(CAIRouter::ENotification type);
  using CAISubscriber::Subscribe;

  // --- the tree and its life cycle
  virtual void Create(CAIAgent& parent);
  virtual void Cleanup();
  virtual void Kill();
  virtual void Shutdown() { Cancel(); }
  virtual void Start() { m_bStarted = true; }
  virtual void Finish();
  virtual void Cancel();
  virtual int ChargeUnit(CUnit& unit, CProvince& province, int stopShort);
  virtual CArmy* TrySplitArmy(CArmy& army) { return &army; }
  virtual CNavy* TrySplitFleet(CNavy& navy) { return &navy; }
  virtual CUnit* TrySplitUnit(CUnit& unit) { return &unit; }
  virtual CAIKing* GetKing() = 0;
  virtual bool IsKing() const { return false; }
  virtual bool IsPlan() const { return false; }
  virtual CAIPlan* GetPlan() { return nullptr; }
  virtual CString GetName() const { return CString("Agent"); }
  virtual CAIMinister* GetMinister() { return nullptr; }
  virtual bool IsMinister() const { return false; }
  virtual bool IsFront() const { return false; }
  virtual bool IsGarrison() const { return false; }
  virtual bool IsTransport() const { return false; }
  virtual void AddAgent(CAIAgent& child);
  virtual void RemoveAgent(CAIAgent& child);
  virtual void ProposePlan(CAIPlan*) {}
  virtual void DestroySubAgent(CAIAgent& child);
  virtual bool CheckForRetreat() { return false; }
  virtual void NotifyAgentFinished(CAIAgent& child) { DestroySubAgent(child); }
  virtual void NotifyAgentCanceled(CAIAgent& child) { DestroySubAgent(child); }
  virtual void NotifyDiplomatSent(int) {}
  virtual void NotifyDiplomatNotSent(int) {}
  virtual void NotifyColonistSent(int) {}
  virtual void NotifyColonistNotSent(int) {}
  virtual void NotifyTraderSent(int) {}
  virtual void NotifyTraderNotSent(int) {}
  virtual void NotifyMerchantSent(int) {}
  virtual void NotifyMerchantNotSent(int) {}
  virtual void NotifyManufacturyStarted(int) {}
  virtual void NotifyManufacturyCancelled(int) {}
  virtual void NotifyPlanValueChanged(CAIPlan&) {}

  // --- resource pools
  virtual float GetManPower() const { return 0.0f; }
  virtual void AddManPower(float) {}
  virtual void RemoveManPower(float) {}
  virtual float GetColonists() const { return 0.0f; }
  virtual void AddColonists(float) {}
  virtual void RemoveColonists(float) {}
  virtual float GetDiplomats() const { return 0.0f; }
  virtual void AddDiplomats(float) {}
  virtual void RemoveDiplomats(float) {}
  virtual float GetMerchants() const { return 0.0f; }
  virtual void AddMerchants(float) {}
  virtual void RemoveMerchants(float) {}

  // --- units refused (newest first); each unit lists the agents that refused it
  virtual void RejectUnit(CUnit& unit);
  virtual void ClearRejectionList();
  virtual bool HasRejectedUnit(CUnit& unit);
  virtual void RemoveRejection(CUnit& unit);
  virtual void AddRejection(CUnit& unit);
  CUnitList const& GetRejectedUnits() const { return m_RejectedUnits; }
  // A unit going away: only this agent's own list forgets it.
  void ForgetRejectedUnit(CUnit& unit) { m_RejectedUnits.Remove(&unit); }
  // A unit going away that still named this agent: its army and fleet lists drop it (the
  // unit's kind is no longer known while it is destroyed). Agents with more lists drop it there.
  virtual void ForgetUnit(CUnit& unit);

  // --- units, barracks and ports held
  virtual bool AcceptArmyOverflow() { return false; }
  virtual CUnitList* GetArmyList() { return nullptr; }
  virtual bool AssignArmy(CArmy&) { return false; }
  virtual void DetachArmy(CArmy&) {}
  virtual bool AcceptFleets() { return false; }
  virtual CUnitList* GetFleetList() { return nullptr; }
  virtual bool AssignFleet(CNavy&) { return false; }
  virtual void DetachFleet(CNavy&) {}
  virtual CProvinceList* GetBarrackList() { return nullptr; }
  virtual void AddBarrack(CProvince&) {}
  virtual bool RemoveBarrack(CProvince&) { return false; }
  virtual CProvinceList* GetPortList() { return nullptr; }
  virtual void AddPortA(CProvince&) {}
  virtual bool RemovePort(CProvince&) { return false; }

  // The unit becomes this agent's (its former agent lets it go), at the head of the army or
  // fleet list; a cancelled or finished agent takes nothing. Whether the unit is now held.
  bool AcceptUnit(CUnit& unit);
  // The receiver's AssignArmy / AssignFleet; false when it is not started.
  static bool GiveUnit(CAIAgent& receiver, CUnit& unit);
  // In list order, stopping at the first refusal: whether every unit was taken.
  static bool GiveUnits(CAIAgent& receiver, CUnitList const* units);
  void AssignBarrack(CProvince& province);
  void AssignPort(CProvince& province);
  void GiveBarrack(CAIAgent& receiver, CProvince& province);
  void GivePort(CAIAgent& receiver, CProvince& province);
  void GiveBarracks(CAIAgent& receiver, CProvinceList const* provinces);
  void GivePorts(CAIAgent& receiver, CProvinceList const* provinces);
  void GiveManPower(CAIAgent& receiver, float amount);
  void GiveColonists(CAIAgent& receiver, float amount);
  void GiveDiplomats(CAIAgent& receiver, float amount);
  void GiveMerchants(CAIAgent& receiver, float amount);

  // --- movement, by the orders a player posts
  enum EMoveResult
  {
    MOVE_POSTED = 0,
    MOVE_NOTHING_TO_DO = 1,
    MOVE_UNREACHABLE = 2,
    MOVE_CANNOT_MOVE_NOW = 3
  };
  // Posts the move orders along a safe path, less its last stopShort provinces (a path left
  // empty stops the unit instead). The path found is left in `path`.
  int MoveUnit(CUnit& unit, CProvince& province, CPath& path, int stopShort);
  int MoveUnit(CUnit& unit, CProvince& province, int stopShort);
  int MoveFleet(CNavy& navy, CProvince& province, int stopShort);
  // A moving unit that can move has its movement cancelled; it stays this agent's.
  void StopUnit(CUnit& unit);
  // The units of the list standing with the unit join it in one merge order; a front's unit
  // leaves this agent unless `keep`. Whether any unit joined.
  bool MergeTheseUnits(CUnit& unit, CUnitList* units, bool keep);
  // The same for a group already gathered: its head is the unit, the others stand with it.
  bool MergeGroup(CList<CUnit*> const& group, bool keep);

  // Where agents post their orders: the game's session (nothing without one).
  static void Post(CCommand* order);
  // A tool's view of every order an agent posts, just before it goes (null: none).
  using OrderWatch = void (*)(CCommand const& order);
  static void SetOrderWatch(OrderWatch watch);

protected:
  // The tag the agent acts for (the king's, for peons).
  void SetCountry(CCountryTag const& tag) { m_Country = tag; }
  // Names the agent as the province's keeper (its barrack's, port's or king's).
  void KeepProvince(CProvince& province);
  // The first child not removed during a locked walk, or null.
  CAIAgent* FirstChild() const;
  // Removes the child's first live entry; whether there was one.
  bool UnlinkChild(CAIAgent& child);

private:
  // Takes the units of the country that name this agent as theirs from it (to the receiver,
  // or to none).
  void HandUnitsTo(CAIAgent* receiver);
  // Each child's update in order, over the locked list.
  void UpdateChildren();
  void ForgetRejections();
  // A front's unit that joins another leaves this agent, unless `keep`.
  void LeaveFrontOnMerge(CUnit& other, bool keep);

  // What the daily walk reads first, beside the countdown: one cache line with it in most agents.
  bool m_bStarted = false;
  bool m_bChildrenLocked = false;     // a walk of the children runs
  bool m_bCancelled = false;
  bool m_bFinished = false;
  std::vector<CAIAgent*> m_Children;  // owned, in order; null: removed during a walk
  int m_nChildHoles = 0;              // the null entries
  bool m_bKeptProvince = false;   // a province may name it: its destructor looks for them
  CCountryTag m_Country;
  CAIAgent* m_pParent = nullptr;  // not owned
  CUnitList m_RejectedUnits;      // not owned
};

// An agent that knows its king and acts for the king's country.
class CAIPeon : public CAIAgent
{
public:
  explicit CAIPeon(CAIKing& king);
  CAIKing* GetKing() override { return m_pKing; }

private:
  CAIKing* m_pKing;  // not owned
};

class CAIMinister : public CAIPeon
{
public:
  using CAIPeon::CAIPeon;
  bool IsMinister() const override { return true; }
  CAIMinister* GetMinister() override { return this; }
  virtual CAIAgent* GetGeneral() { return nullptr; }
  virtual bool IsGeneral() const { return false; }
  virtual CAIAgent* GetAdmiral() { return nullptr; }
  virtual bool IsAdmiral() const { return false; }
};
