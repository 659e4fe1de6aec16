#pragma once
// The root agent of a country's computer opponent. It holds the country's pools and the units
// no other agent took, and it alone deletes agents: every killed agent is queued once on its
// kill list and deleted when the king's daily update has run the whole tree, so no walk of the
// router or of a child list ever meets a freed agent.
//
// Here the king does the framework's part only: the kill list, the pools, the units it holds
// and the hooks its plans call (requests and resource holders, which hold nothing yet).

#include "game/ai/aiagent.h"

class CAIPlan;

enum AIResourceType
{
  AI_RESOURCE_MANPOWER = 0,
  AI_RESOURCE_COLONISTS = 1,
  AI_RESOURCE_DIPLOMATS = 2,
  AI_RESOURCE_MERCHANTS = 3,
  AI_RESOURCE_ARMY = 4,
  AI_RESOURCE_FLEET = 5,
  AI_RESOURCE_BARRACK = 6,
  AI_RESOURCE_PORT = 7,
  AI_RESOURCE_TYPES = 8
};

class CAIKing : public CAIAgent
{
public:
  static constexpr AIResourceType RESOURCE_BARRACK = AI_RESOURCE_BARRACK;
  static constexpr AIResourceType RESOURCE_PORT = AI_RESOURCE_PORT;

  explicit CAIKing(CCountryTag const& country);
  // The queued agents are deleted first, then the tree.
  ~CAIKing() override;

  CAIKing* GetKing() override { return this; }
  bool IsKing() const override { return true; }
  CString GetName() const override { return CString("King"); }
  // The tree's day, then the agents killed meanwhile are deleted.
  void Update() override;
  // The opponent owns the king: killing it only forgets its rejections.
  void Kill() override;

  // Queues the agent for deletion, once.
  void KillMe(CAIAgent& agent);
  bool IsQueuedForDeletion(CAIAgent const& agent) const;
  int GetKillListSize() const { return m_KillList.GetSize(); }
  void DeleteKilledAgents();

  // The plan's pending requests and the resources it holds are given up.
  virtual void CancelMyRequests(CAIPlan&) {}
  // The plan now holds a resource of the type that it may be asked to yield.
  virtual void AddResourceOwner(AIResourceType, CAIPlan&) {}

  float GetManPower() const override { return m_fManPower; }
  void AddManPower(float amount) override { m_fManPower += amount; }
  void RemoveManPower(float amount) override { m_fManPower -= amount; }
  float GetColonists() const override { return m_fColonists; }
  void AddColonists(float amount) override { m_fColonists += amount; }
  void RemoveColonists(float amount) override { m_fColonists -= amount; }
  float GetDiplomats() const override { return m_fDiplomats; }
  void AddDiplomats(float amount) override { m_fDiplomats += amount; }
  void RemoveDiplomats(float amount) override { m_fDiplomats -= amount; }
  float GetMerchants() const override { return m_fMerchants; }
  void AddMerchants(float amount) override { m_fMerchants += amount; }
  void RemoveMerchants(float amount) override { m_fMerchants -= amount; }

  CUnitList* GetArmyList() override { return &m_Armies; }
  bool AssignArmy(CArmy& army) override;
  void DetachArmy(CArmy& army) override;
  CUnitList* GetFleetList() override { return &m_Fleets; }
  bool AssignFleet(CNavy& navy) override;
  void DetachFleet(CNavy& navy) override;

private:
  CAIAgentList m_KillList;  // owned
  float m_fColonists = 0.0f;
  float m_fManPower = 0.0f;
  float m_fDiplomats = 0.0f;
  float m_fMerchants = 0.0f;
  CUnitList m_Armies;  // not owned
  CUnitList m_Fleets;  // not owned
};
